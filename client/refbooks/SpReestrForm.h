#pragma once
// The editor and chooser of the books whose rows form a forest by Parent_ID: the registers and
// sub-registers, the departments, the budget accounts, the land categories. A row's register
// (Reestr_ID, or Main_ID in books without it) is the key of the top row of its branch.
#include "client/refbooks/SpDataModule.h"
#include "ui/OrmelForm.h"

#include <memory>

class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
class TClientDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBTreeList;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSpReestrFrm : public ui::TOrmelForm, public ISpWindow {
public:
    explicit TSpReestrFrm(QWidget* AParent = nullptr);
    ~TSpReestrFrm() override;

    bool Init(
        const QString& ACaption, int ASpID, bool AForChoose, bool ACanReestrChoose, bool ACanPodReestrChoose, db::TDataSet* ACDS);

    db::TClientDataSet* CDS = nullptr;
    QString SpTableName;
    // the register and the parent of the row about to be added: 0 makes it a register, a top row
    int32_t Reestr_ID = 0, Parent_ID = 0;
    bool IsEvent = false, ForChoose = false, CanReestrChoose = false, CanpodReestrChoose = false, CanEditMode = false;

    ui::TOrmelDBTreeList* Tree = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *NameDBEdit = nullptr, *FullNameDBEdit = nullptr, *LiteraDbEdit = nullptr;
    QLabel *LiteraLabel = nullptr, *UrFizLabel = nullptr;
    ui::TOrmelDataEditor* UrFizDBEdit = nullptr;
    QPushButton *UrFizChooseBtn = nullptr, *UrFizClearBtn = nullptr;
    QPushButton *AddBtn = nullptr, *AddChildBtn = nullptr, *DelBtn = nullptr, *OkBtn = nullptr, *SaveBtn = nullptr,
                *CancelBtn = nullptr, *CloseBtn = nullptr;

    // The add and choose buttons by the current row (the module calls it after every scroll).
    void CanReestrChooseCheck();
    void AddBtnClick(); // a row beside the current one
    void AddChildBtnClick(); // a row under it
    void InsertTreeRow();
    // Deletes the selected branches with all their descendants after one question.
    bool DelBtnClick();
    bool OkBtnClick(); // "ВЫБРАТЬ"
    bool SaveBtnClick(); // "Запомнить"
    bool CancelBtnClick(); // "Отменить"
    // The row's subject: chosen in the subjects' list ("Выбрать из справочника"), or cleared ("Удалить
    // ссылку на субъекта"); only while the book may be changed.
    bool ChooseUrFiz();
    bool ClearUrFiz();
    // Esc in an editor while a new row is not posted: the row is dropped.
    bool EscapeNewRow();
    bool Modified() const;
    bool NewRowPending() const { return FNewRow; }

    bool SpVisible() const override { return isVisible(); }
    bool SpFlag(const QString& AName) const override;
    void SpRun(const QString& AMember) override;
    void SpFocus(const QString& AEditor) override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    QString RegisterField() const; // Reestr_ID, or Main_ID
    int32_t CurrentInt(const char* AField) const;
    void SetKodEditable(bool AEditable);
    void UpdateActions();
    bool FNewRow = false;
    std::unique_ptr<db::TDataSource> FSource;
    std::unique_ptr<TSpWindowRegistration> FRegistration;
};

} // namespace ormel::client::refbooks

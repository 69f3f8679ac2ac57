#pragma once
// The records of changes of an object or subject as the register keeps them: the date, the content,
// the official's special remarks, a note and the basis document of each change.
#include "client/objects/DetailRuleWindow.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDocEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::objects {

class TCurrentDialog;

class T_ChangesFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public TDetailRuleWindow {
public:
    explicit T_ChangesFrm(QWidget* AParent = nullptr);
    ~T_ChangesFrm() override;

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, forms::TCardForm* ACard, int AInitDocID, db::TDataSet* ADocsCDS,
        int AMode, int AReestr);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    // The editors and buttons by mode, rows and right (AfterAdd: a row just added counts as allowed).
    void CanEdit(bool AfterAdd);
    int Mode() const { return FMode; }

    db::TDataSet* DocsCDS = nullptr; // the card's documents
    db::TDataSet* ChangesDocsLinkCDS = nullptr; // the document links of the current record
    int InitDocID = 0, NewID = 0;
    bool AdmWithSp = false;
    forms::TCardForm* CardForm = nullptr;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *Panel1 = nullptr, *EditPanel = nullptr;
    ui::TOrmelDataEditor *DatDBEdit = nullptr, *ContentDBEdit = nullptr, *RemarkDBEdit = nullptr, *PrimDBEdit = nullptr;
    ui::TOrmelDocEdit* DocEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    db::TDataSource *DS = nullptr, *ChangesDocsLinkDS = nullptr;

    void AddBtnClick();
    void DelBtnClick();
    void SaveExitBtnClick();
    void ExitBtnClick();

    void RefreshCommands(const QString&) override { CanEdit(false); }
    void SetValue(const QString&, const Variant&) override { }

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    std::unique_ptr<TCurrentDialog> FCurrent;
    int FMode = 0;
};

} // namespace ormel::client::objects

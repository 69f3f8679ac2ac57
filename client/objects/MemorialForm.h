#pragma once
// The monument records of a property object: periods in which it is a monument of historic or
// cultural significance of a category, with its number in the register of monuments and its name.
#include "client/objects/DetailRuleWindow.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QAction;
class QLabel;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBCheckBox;
class TOrmelDBLookupComboBox;
class TOrmelDocEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::objects {

class TCurrentDialog;

class T_MemorialFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public TDetailRuleWindow {
public:
    explicit T_MemorialFrm(QWidget* AParent = nullptr);
    ~T_MemorialFrm() override;

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    int Mode() const { return FMode; }

    db::TDataSet* DocsCDS = nullptr;
    int NewID = 0, InitDocID = 0;
    bool AdmWithSp = false;
    forms::TCardForm* CardForm = nullptr;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *EditPanel = nullptr, *BtnPanel = nullptr;
    ui::TOrmelDataEditor *RegNumDBEdit = nullptr, *NameEdit = nullptr, *PrimEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* MemorialKatDBLEdit = nullptr;
    ui::TOrmelDBCheckBox *IsReligiousEdit = nullptr, *IsEnsembleEdit = nullptr;
    ui::TOrmelDocEdit* DocEdit = nullptr;
    QLabel* MemorialKatLabel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr, *MemorialKatBtn = nullptr;
    QAction* actMemorialKat = nullptr;
    db::TDataSource *DS = nullptr, *CDSDS = nullptr;

    // The category book: a choice for the current row in the edit modes, else only to look.
    void actMemorialKatExecute();
    void AddBtnClick();
    void DelBtnClick();
    void SaveExitBtnClick();
    void ExitBtnClick();

    void RefreshCommands(const QString&) override { RefreshControls(false); }
    void SetValue(const QString&, const Variant&) override { }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, int Reestr, int OldID, int AMode, db::TDataSet* ADocsCDS,
        int AInitDocID, forms::TCardForm* ACard);
    void RefreshControls(bool AfterAdd);
    bool RowAllowed(int AKat) const;
    std::unique_ptr<TCurrentDialog> FCurrent;
    int FMode = 0;
};

} // namespace ormel::client::objects

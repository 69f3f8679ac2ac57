#pragma once
// The periods in which an object or subject belongs to a sub-register of its register. The one valid
// today is its current sub-register, which decides its register category and so its numbering.
#include "client/objects/DetailRuleWindow.h"
#include "core/DateTime.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>
#include <vector>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDocEdit;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::objects {

class TCurrentDialog;

class T_PodReestrFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public TDetailRuleWindow {
public:
    explicit T_PodReestrFrm(QWidget* AParent = nullptr);
    ~T_PodReestrFrm() override;

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void InitDetail(db::TDataSet* ACDS, db::TDataSet* ACDS_, forms::TCardForm* ACard, int AMode, int AOldCDSID, int AReestr,
        db::TDataSet* ADocsCDS);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);

    // A row for the card, unposted; InitPodReestr_ID proposed as its sub-register.
    void AddNewRecord();
    // The period a new row fills: the gap after the last begun period and before the first future one.
    // The callers start both at 0 and take a value only when it is above 0.
    void CalcDatesForNewValue(TDateTime& OutBD, TDateTime& OutED);
    // The same over periods (0: no date), newest begin first, for the day AToday.
    struct TPeriod {
        double Beg = 0, End = 0;
    };
    static void CalcDatesForPeriods(const std::vector<TPeriod>& ARows, double AToday, double& OutBD, double& OutED);
    void RefreshControls(bool AForce = false);
    int Mode() const { return FMode; }

    db::TDataSet* _DocsCDS = nullptr;
    int NewID = 0, InitPodReestr_ID = 0;
    bool AdmWithSp = false;
    forms::TCardForm* CardForm = nullptr;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *EditPanel = nullptr, *BtnPanel = nullptr;
    ui::TOrmelDataEditor *ReestrDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* PodReestrDBLEditTree = nullptr;
    ui::TOrmelDocEdit* DocEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SaveExitBtn = nullptr, *ExitBtn = nullptr;
    db::TDataSource *DS = nullptr, *CDSDS = nullptr;

    // The register tree of the card's register, deleted rows too; the chosen sub-register goes into the row.
    bool actPodReestrExecute();
    // The editor's list narrowed to the card's register while it has the focus; leaving it refuses a
    // sub-register that may not be chosen.
    void PodReestrDBLEditTreeEnter();
    void PodReestrDBLEditTreeExit();

    // the form's own copy of the register book: the editor's list and the chooser's tree
    std::unique_ptr<TOrmelClientDataSet> SpReestrCDS;
    db::TDataSource* SpPodReestrDS = nullptr;
    QPushButton* actPodReestr = nullptr;

    void AddBtnClick();
    void DelBtnClick();
    void SaveExitBtnClick();
    void ExitBtnClick();

    void RefreshCommands(const QString&) override { RefreshControls(); }
    Variant Value(const QString& AName) const override;
    void SetValue(const QString& AName, const Variant& AValue) override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::unique_ptr<TCurrentDialog> FCurrent;
    bool RowAllowed(int APodReestr, bool AShowMessage) const;
    void FilterBook(bool AWithDeleted);
    void UnfilterBook();
    Variant FPodReestrAtEnter;

    int FMode = 0;
};

} // namespace ormel::client::objects

#pragma once
// The financial results of an organisation (T_BalansFrm, alias "Balans"): one value per indicator,
// period and year, grouped by year, period, category and section. Values are typed only in the wizard
// (TBalansMasterFrm, "Мастер заполнения"), which lists every indicator of one period and year, sums the
// ordinary indicators into their section and category totals and warns before saving totals that do not
// match.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/forms/DialogDecl.h"

#include <QColor>
#include <memory>

class QCheckBox;
class QMenu;

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDocEdit;
} // namespace ormel::ui

namespace ormel::client::details {

// A total row whose value and computed total differ by this much or more is a mismatch.
inline constexpr double kBalansTotalTolerance = 0.00001;
// The background of a total cell whose value is not its computed total.
inline const QColor kBalansMismatchColor = QColor(0xFF, 0x95, 0x95);

// The lines of the mismatch question: one for every section or category total whose value differs from
// its computed total ("  - показатель "<name>" <value> - <total>\r\n"); empty when all match.
QString BalansMismatchLines(db::TDataSet& ARows);
// The hint of a total row whose value does not match, empty otherwise.
QString BalansMismatchHint(db::TDataSet& ARows);
// The value differs from its computed total enough to be painted (any difference of the two sums).
bool BalansTotalDiffers(db::TDataSet& ARows);

class T_BalansFrm : public TTimeSlicedForm {
public:
    explicit T_BalansFrm(QWidget* AParent = nullptr);
    ~T_BalansFrm() override;
    static const TTimeSlicedDecl& Decl();
    // Natural persons and entrepreneurs keep no financial results.
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;

    void RefreshBalansControls() { CanEdit(false); }
    // The wizard over this form's values; the controls follow what it wrote.
    void MasterBtnClick();
    void BalansBtnClick();

    QPushButton *MasterBtn = nullptr, *BalansBtn = nullptr;
    ui::TOrmelDBLookupComboBox *BalansEdit = nullptr, *PeriodEdit = nullptr;
    ui::TOrmelDataEditor *GodEdit = nullptr, *SummaEdit = nullptr, *PrimEdit = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("BalansEdit"); }

private:
    bool FFormRegistered = false;
};

class TBalansMasterFrm : public forms::TDialogForm {
public:
    explicit TBalansMasterFrm(QWidget* AParent = nullptr);
    ~TBalansMasterFrm() override;
    static const forms::TDialogDecl& Declaration();

    // Over the subject, its values (the card's working copy), the mode, the register and the card's
    // documents (the header's document is chosen among them).
    bool Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AMode, int AReestr, db::TDataSet* ADocCDS);

    db::TDataSet* MasterCDS() const;
    db::TDataSet* SpMasterCDS() const;
    bool ViewMode() const { return Mode == 1 || Mode == 7; }
    // The grid's indicators for the header's period and year; false (and nothing changed) while the grid
    // holds changes not saved yet.
    bool LoadPeriod();
    // The total row's computed total into its value (the popup menu's item).
    void TakeAutoSum();
    QString TakeAutoSumCaption() const;
    void DocChooseClick();
    void DocDeleteClick();
    // "Выполнить": the totals check, the header's checks, then the values into the card's rows.
    bool Save();

    int Mode = 1, NewID = 0, InitDocOsnID = 0, Reestr = 0;
    db::TDataSet *CDS = nullptr, *CDS_ = nullptr, *DocCDS = nullptr;

    ui::TOrmelDBLookupComboBox* PeriodEdit = nullptr;
    ui::TOrmelDataEditor *GodEdit = nullptr, *DocEdit = nullptr, *SummaEdit = nullptr, *PrimEdit = nullptr;
    QPushButton *DocChooseBtn = nullptr, *DocDeleteBtn = nullptr;
    QCheckBox* ReplaceDocCB = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* TakeAutoSumItem = nullptr;

protected:
    bool OkBtnClick() override { return Save(); }
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void RowPosted();
    void RefreshDocStr();
    std::unique_ptr<TOrmelClientDataSet> FMaster, FRows;
    std::unique_ptr<db::TDataSource> FRowsDS;
    bool FLoading = false, FRecalc = false;
};

} // namespace ormel::client::details

#pragma once
// The journal of payment operations: imports and the automatic runs of accruals, penalties and
// distribution, newest first, with their protocols, the rollback of an operation and a choose mode.
// Opened modally over a working copy of the operations dataset by the journal opener.
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QStatusBar;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::payments {

class TUPlatOperFrm : public ui::TOrmelForm {
public:
    explicit TUPlatOperFrm(QWidget* AParent = nullptr);
    ~TUPlatOperFrm() override;

    // The journal opener's contract.
    bool InitJournal(QString ACaption, int AReestr, int AInitID, int AOperator, QString AWhereSQL, QString ANewFilterStr,
        bool AForChoose, db::TDataSet* ADataSet);
    bool Init(
        int AUnpReestr, db::TDataSet* ACDS, bool AForChoose, const QString& AFilterStr, const QString& AWhereSQL, int AInitID);
    Variant WindowValue(const QString& AName) const;

    int UnpReestr = 0;
    db::TDataSet* CDS = nullptr;
    bool ForChoose = false, ChangeFlag = false;
    QString FilterStr, KBKLabel, WhereSQL;

    QPushButton *FilterBtn = nullptr, *ClearFilterBtn = nullptr, *RefreshBtn = nullptr, *PrintBtn = nullptr, *ExportBtn = nullptr,
                *OtkatBtn = nullptr, *ChooseBtn = nullptr, *ExitBtn = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel *StatusCountPanel = nullptr, *StatusFilterPanel = nullptr;
    // the current operation's panel
    QLabel *UserNameLabel = nullptr, *DatOperLabel = nullptr, *PlatOperTypeLabel = nullptr, *DatLabel = nullptr,
           *IsIndividualLabel = nullptr, *FileNameLabel = nullptr, *PeriodLabel = nullptr, *EndPeriodLabel = nullptr,
           *PrimLabel = nullptr, *StateLabel = nullptr, *ThemeLabel = nullptr, *ArNameLabel = nullptr, *SubjLabel = nullptr;
    QPushButton *ArBtn = nullptr, *SubjBtn = nullptr;

    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText);
    void Refresh();
    void RecordCount();
    void OtkatClick();
    void ChooseClick();
    void ShowCurrent();

private:
    std::unique_ptr<db::TDataSource> FDS;
    bool FColumnsApplied = false;
    QString FBaseSQL; // the list's text before any condition of the window
};

} // namespace ormel::client::payments

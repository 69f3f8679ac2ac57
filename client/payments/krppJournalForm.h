#pragma once
// The capital-repair payment journal: the documents of contributions received from the operators,
// typed in by hand while nothing of them is distributed, then distributed onto premises and taken
// back only by the two runs of the capital-repair block. Opened modally by the journal opener.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::payments {

class TkrppJournalFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit TkrppJournalFrm(QWidget* AParent = nullptr);
    ~TkrppJournalFrm() override;

    bool InitSingly(int KrReestr, int InitID, bool ForChoose, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS);
    // Prepares the window and applies the first filter; true when a filter was applied.
    bool Init(
        int AkrReestr, db::TDataSet* ACDS, int AInitID, bool AForChoose, const QString& AWhereSQL, const QString& ANewFilterStr);
    void CanEdit();

    // State.
    int krReestr = 0;
    db::TDataSet* CDS = nullptr;
    bool ForChoose = false, CanEditMode = false, ReadOnlyFlag = false;
    datasets::IOwningWindow* Old_Frm = nullptr;
    QString FilterSTR;

    // Components.
    QPushButton *FilterBtn = nullptr, *ClearFilterBtn = nullptr, *RefreshBtn = nullptr, *ExportBtn = nullptr,
                *ReturnBtn = nullptr, *AutoPlatBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr,
                *ExitBtn = nullptr, *krSpSubjSprBtn = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel *StatusCountPanel = nullptr, *StatusFilterPanel = nullptr;
    ui::TOrmelDataEditor *PlatNumDBEdit = nullptr, *DatDBEdit = nullptr, *SummaDBEdit = nullptr, *OSummaDBEdit = nullptr,
                         *PrimDBEdit = nullptr, *OnDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *krSpSubjDBLEdit = nullptr, *krSpNPTypeDBLEdit = nullptr;

    bool HasUnsavedChanges() const;
    bool AskSaveBeforeRun();
    int SelectedRowCount() const;

    // Commands.
    void RecordCount();
    void Refresh();
    bool Save();
    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText);
    void FilterBtnClick();
    void ClearFilterBtnClick();
    void AddBtnClick();
    void DelBtnClick();
    void AutoPlatClick();
    void ReturnClick();
    void ExportBtnClick(int AFormat);
    void ChooseOperatorClick();
    // The premises the current document was distributed to.
    void ShowObjectsClick();

    bool CloseQuery() override;

    // IOwningWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;

protected:
    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void BindEditors();
    std::unique_ptr<db::TDataSource> FDS;
    std::unique_ptr<TOrmelClientDataSet> FOperKinds;
    bool FColumnsApplied = false;
};

} // namespace ormel::client::payments

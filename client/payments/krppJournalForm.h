#pragma once
// The capital-repair payment journal: the documents of contributions received from the operators,
// typed in by hand while nothing of them is distributed, then distributed onto premises and taken
// back only by the two runs of the capital-repair block. Opened modally by the journal opener.
#include "client/datamodule/OwningWindows.h"
#include "client/payments/PayJournalBase.h"

#include <QString>
#include <memory>

class QPushButton;
class QWidget;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::payments {

class TkrppJournalFrm : public TPayJournalBase, public datasets::IOwningWindow {
public:
    explicit TkrppJournalFrm(QWidget* AParent = nullptr);
    ~TkrppJournalFrm() override;

    bool InitSingly(int KrReestr, int InitID, bool ForChoose, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS);
    // Prepares the window and applies the first filter; true when a filter was applied.
    bool Init(
        int AkrReestr, db::TDataSet* ACDS, int AInitID, bool AForChoose, const QString& AWhereSQL, const QString& ANewFilterStr);
    void CanEdit() override;

    // State.
    int krReestr = 0;
    datasets::IOwningWindow* Old_Frm = nullptr;

    // Components.
    QPushButton *ReturnBtn = nullptr, *AutoPlatBtn = nullptr, *AddBtn = nullptr, *DelBtn = nullptr, *SaveBtn = nullptr,
                *ExitBtn = nullptr, *krSpSubjSprBtn = nullptr;
    ui::TOrmelDataEditor *PlatNumDBEdit = nullptr, *DatDBEdit = nullptr, *SummaDBEdit = nullptr, *OSummaDBEdit = nullptr,
                         *PrimDBEdit = nullptr, *OnDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *krSpSubjDBLEdit = nullptr, *krSpNPTypeDBLEdit = nullptr;

    // Commands.
    bool Save() override;
    bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText) override;
    void FilterBtnClick() override;
    void AddBtnClick();
    void DelBtnClick();
    void AutoPlatClick();
    void ReturnClick();
    void ExportBtnClick(int AFormat) override;
    void ChooseOperatorClick();
    // The premises the current document was distributed to.
    void ShowObjectsClick();

    // IOwningWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;

protected:
    void SetupColumns() override;

private:
    void BindEditors();
    std::unique_ptr<TOrmelClientDataSet> FOperKinds;
};

} // namespace ormel::client::payments

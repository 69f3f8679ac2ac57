#pragma once
// The windows a dataset rule belongs to. Each open card or sub-form registers under its reference
// name ("Tek_DocFrm", "Tek_KFrm") while it is shown; a rule asks for its window and runs only while
// that window is there, visible, and (where the rule says) listening to dataset events.
#include "db/DataSet.h"

#include <QString>
#include <map>
#include <vector>

namespace ormel::client::datasets {

class IOwningWindow {
public:
    virtual ~IOwningWindow() = default;
    virtual bool Visible() const = 0;
    virtual bool IsEvent() const = 0; // the window reacts to dataset events now
    // A Boolean member the rules read by name ("IsUser"); false when the window has none.
    virtual bool Flag(const QString& AName) const = 0;
    // Focuses the editor of that name with its whole text selected; unknown names are ignored.
    virtual void FocusEditor(const QString& AName) = 0;
    // Runs the window's command refresh of that name ("CanEdit", "CanReports", "SetCheck").
    virtual void RefreshCommands(const QString& AName) = 0;
    // A member the rules read by name: a value ("Uroven", "Reestr") and a dataset ("CDS"); Null and
    // null when the window has none.
    virtual Variant Value(const QString&) const { return {}; }
    virtual db::TDataSet* DataSet(const QString&) { return nullptr; }
    // The editor of that name takes no input now; it shows on the window.
    virtual bool EditorReadOnly(const QString&) const { return false; }
    virtual bool EditorVisible(const QString&) const { return true; }
    // The first page of the window's pages made current.
    virtual void ShowFirstPage() { }
    // A member the rules set by name ("MustCorrectLNazn", "InitPodReestr_ID"); ignored when the window has none.
    virtual void SetValue(const QString&, const Variant&) { }
    // The window's pages by name ("ArObjTab"): the current one, whether a page's tab shows, and making one current.
    virtual QString CurrentPage() const { return {}; }
    virtual bool PageVisible(const QString&) const { return false; }
    virtual void ShowPage(const QString&) { }
    // Presses a button of the window through its click handler ("CreateBtn").
    virtual void PressButton(const QString&) { }
    // Saves a contract card without drawing or giving back its numbers and without the question about
    // a missing tenant (a move of its finances saves it so); false when it did not save, or is no such card.
    virtual bool SaveKeepingNumbers() { return false; }
    // A card's detail form of that alias ("AppartADP") when it has one that takes rule requests.
    virtual IOwningWindow* DetailWindow(const QString&) { return nullptr; }
};

// The object-tree card ("Tek_CardFrm") with the tree of an object and its embedded card.
class IObjectTreeWindow : public IOwningWindow {
public:
    // The dataset behind the tree grid.
    virtual const db::TDataSet* TreeDataSet() const = 0;
    // The card shown again for the current tree row, chosen by its register.
    virtual void ReInitCard(int32_t AMode, const Variant& AReestr, int32_t ANewID) = 0;
    // False when the embedded card of the current row refuses to close.
    virtual bool BeforeTreeScroll() = 0;
};

// An address form ("Tek_AdrFrm", "Tek_AdrExFrm", "Tek_AdrFIASFrm") and its card's main-address
// record.
class IAddressWindow : public IOwningWindow {
public:
    // The ID of the address row that is the card's main address; 0 when there is none.
    virtual int32_t MainAddressID() const = 0;
    // The row becomes the main address: its values are copied and its ID kept.
    virtual void TakeMainAddress(const db::TDataSet& ARow) = 0;
    virtual void ClearMainAddress() = 0; // the ID becomes 0
    virtual void MainAddressChanged() = 0;
};

// The accruals detail form ("Tek_UNachPlatFrm") as its operation rules use it.
class IAccrualsWindow : public IOwningWindow {
public:
    // The card's main dataset, and the one whose checks the form marks done.
    virtual db::TDataSet* CardDataSet() = 0;
    virtual db::TDataSet* CheckDataSet() = 0;
    // The register keeps its accounts by contract (set by the checks for the row).
    virtual void SetUNPAr(bool AValue) = 0;
    virtual bool UNPAr() const = 0;
    virtual bool WithKBK() const = 0;
    virtual QString KBKLabel() const = 0;
    virtual void SetAfterAppend(bool AValue) = 0;
    virtual void SetNeedRefreshCard(bool AValue) = 0;
    // The form shows its period panel for this main kind and operation type.
    virtual bool PeriodPanelVisible(int32_t AMainKind, int32_t AUNPType) const = 0;
    // The form accepts the date of an actual opening balance.
    virtual bool CheckSaldoDat(TDateTime ADat) const = 0;
    // Asks which penalty accruals a saved change needs recalculated and shows its notice.
    virtual void CheckNeedRecalcPenja() = 0;
    // The "Администрирование поступлений проведено" check box: shown and not ticked.
    virtual bool DoneUNachPlatOpen() const = 0;
    // A change of state over many rows is running, and whether its question was asked already.
    virtual bool MultiChangingState() const = 0;
    virtual bool MultiChangingStateAsked() const = 0;
    virtual void SetMultiChangingStateAsked(bool AValue) = 0;
    // Moves the rows of AOldSubj (0: every row) to another subject; false when nothing moved.
    virtual bool ChangeSubj(int /*AOldSubj*/, int /*ANewSubj*/, const QString& /*ANewSubjName*/, bool /*AIsMust*/)
    {
        return false;
    }
};

// The check-list form of a card: it ticks its marks from the rows again after a rule changed them.
class IChecksWindow {
public:
    virtual ~IChecksWindow() = default;
    virtual void SetChecks() = 0;
};

// A window whose document links show a document's number, type and date: they follow a document
// saved elsewhere.
class IDocLinksWindow {
public:
    virtual ~IDocLinksWindow() = default;
    // The display texts of the basis-document links that name the document.
    virtual void RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc)
        = 0;
};

// The auction form ("Tek_AuctionFrm"): its datasets are "CDS_", "_BidderCDS" and "_DocsLinkCDS".
class IAuctionWindow : public IOwningWindow, public IDocLinksWindow { };

// An attribute form of a card, the Frm of its attribute dataset.
class IAttributeWindow : public IOwningWindow {
public:
    // The form is being updated by another attribute form of the card.
    virtual bool IsSyncMode() const = 0;
    virtual void SetSyncMode(bool AValue) = 0;
    // The attribute forms of the same card, this one among them.
    virtual std::vector<IAttributeWindow*> AttributesFrmList() = 0;
    virtual db::TDataSet* CDS_() = 0;
    // The attribute definitions the form shows.
    virtual db::TDataSet* SpCDS() = 0;
    virtual bool PeriodPanelVisible() const = 0;
    // The next record number of the kind.
    virtual int32_t GetNewRecID(int32_t AKind) = 0;
    // A new row of the kind and reference entry, current and in insert.
    virtual void AddNewRecord(int32_t AKind, int32_t ASp_ID) = 0;
    virtual void CalcEndDatForCost() = 0;
    virtual void CalcAllEndDatForCost() = 0;
};

class TOwningWindows {
public:
    // The window becomes the reference; the one it hides is returned (null: no window is the reference now).
    // Windows close in any order, so each takes itself out with Unregister and the reference falls back to the
    // latest one still open.
    IOwningWindow* Register(const QString& AReference, IOwningWindow* AWindow);
    void Unregister(const QString& AReference, IOwningWindow* AWindow);
    // A window that goes: under every name it was made current, and as any dataset's form.
    void UnregisterEverywhere(IOwningWindow* AWindow);
    IOwningWindow* Find(const QString& AReference) const;
    void Clear()
    {
        FWindows.clear();
        FForms.clear();
    }
    // The form a working dataset serves (its Frm), set by the form for its dataset; null clears it.
    void RegisterForm(const db::TDataSet& ADataSet, IOwningWindow* AWindow);
    IOwningWindow* FormOf(const db::TDataSet& ADataSet) const;

private:
    std::map<QString, std::vector<IOwningWindow*>> FWindows; // the latest last
    std::map<const db::TDataSet*, IOwningWindow*> FForms;
};

// The gate of a window's rule: the reference is set, the window visible, with isEvent its IsEvent
// on, and the dataset's controls enabled (rows filled by code pass no window rule). Null when closed.
IOwningWindow* GateWindow(const TOwningWindows& AWindows, const QString& AReference, const db::TDataSet& ADataSet,
    bool AIsEvent = true, bool AControls = true);
// The same gate of a window already found (a dataset's Frm).
IOwningWindow* GateWindow(IOwningWindow* AWindow, const db::TDataSet& ADataSet, bool AIsEvent = true, bool AControls = true);

} // namespace ormel::client::datasets

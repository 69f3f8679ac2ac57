#pragma once
// The lease cards as the contract rules reach them: the property and land lease cards
// ("Tek_ArCardFrm", "Tek_LArCardFrm") and the contract-block cards with their tree
// ("Tek_ArendaCardFrm", "Tek_LArendaCardFrm").
#include "client/datamodule/OwningWindows.h"
#include "core/DateTime.h"

namespace ormel::client::datasets {

// A lease card. Its editors are named by the field they edit ("BegDat", "SpKBK_ID"); the card
// focuses the one on its current page.
class ILeaseCardWindow : public IOwningWindow {
public:
    virtual db::TDataSet* CardDataSet() = 0; // the card's contract
    virtual db::TDataSet* OutDataSet() = 0; // the list the card was opened from; null when none
    virtual void SetIsEvent(bool AValue) = 0;
    virtual int32_t Mode() const = 0;
    virtual int32_t Reestr() const = 0; // the register of the card's settings
    virtual int32_t SysQueryID() const = 0;
    virtual void SetSysQueryID(int32_t AValue) = 0;
    virtual bool IsMena() const = 0; // exchange mode
    // Pages by name ("MainTab", "ZalogMainTab", "NPMainTab"); an empty name is the first page.
    virtual bool PageVisible(const QString& APage) const = 0;
    virtual void ShowPage(const QString& APage) = 0;
    virtual bool EditorVisible(const QString& AField) const = 0;
    virtual QString KBKLabel() const = 0; // the caption of the KBK field
    // The card recalculates before the credit payment parameters are edited.
    virtual void SetNeedRecalcCardBeforeCreditPayParamsFrm() = 0;
    // The marks the accruals form's "Администрирование поступлений проведено" reads and sets; null when none.
    virtual db::TDataSet* ChecksForUNachPlatAdmin() { return nullptr; }
    // The latest publication date of the contract's documents; 1 January 1900 without one.
    virtual TDateTime PublicationDocDate() { return TDateTime::EncodeDate(1900, 1, 1); }
};

// A contract-block card: a contract with its supplementary agreements in a tree, and the
// embedded card of the tree's current row.
class ILeaseBlockWindow : public IOwningWindow {
public:
    virtual db::TDataSet* TreeDataSet() = 0; // the dataset behind the tree
    virtual bool BeforeTreeScroll() = 0; // false: the embedded card may not close
    virtual void ReInitCard() = 0; // event-driven, full, no mode change, nothing added
};

} // namespace ormel::client::datasets

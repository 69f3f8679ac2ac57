#pragma once
// The auctions and tenders of a lease right (T_AuctionFrm, alias "Auction") on the contract cards' page
// and on an object's or a plot's card (the object's own auctions, then its contracts' ones only shown):
// an auction's purpose, dates, prices and way of sale, the step, advance and cut-off price that follow
// its start price, its number unique among the auctions of the record, and its bidders (a new one not
// admitted until its advance is paid). The rows' checks on posting are the data module's.
#include "client/leases/ArDetailForms.h"

#include "core/Variant.h"

#include <QStringList>

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::leases {

// The sums of one auction row as its editors change them.
struct TAuctionSums {
    Variant StartSum, StepPercent, StepSum, AdvancePercent, AdvanceSum, CutSum;
    // The start price entered: the step (rounded to whole units, halves to even) and advance from their
    // percentages (empty ones take the defaults); the cut-off price of a sale by public offer.
    void StartSumChanged(double AAdvancePercent, double AStepPercent, bool APublicOffer, double ACutPercent);
    void AdvancePercentChanged(); // the advance from its percentage
    void AdvanceSumChanged(); // the percentage from the advance
    void StepSumChanged();
    void StepPercentChanged(); // the step from its percentage (not rounded)
};

// The refusal of an auction number among the others of the record, empty when it is free.
QString AuctionNumberRefusal(const QString& ANumber, const QStringList& AOthers);

class T_AuctionFrm : public TArDetailForm {
public:
    explicit T_AuctionFrm(QWidget* AParent = nullptr);
    ~T_AuctionFrm() override;

    // A contract card's auctions are its main contract's; any other card's are its record's own.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // A contract's auction (`Linked`) is only shown: its editors and bidder buttons stay off.
    void RefreshControls() override;

    ui::TOrmelDataEditor *AuctionNumDBEdit = nullptr, *DatDBEdit = nullptr, *LotNumDBEdit = nullptr, *YearsDBEdit = nullptr,
                         *StartSumDBEdit = nullptr, *StepPercentDBEdit = nullptr, *StepSumDBEdit = nullptr,
                         *AdvancePercentDBEdit = nullptr, *AdvanceSumDBEdit = nullptr, *CutSumDBEdit = nullptr,
                         *AdvanceDatDBEdit = nullptr, *RequestBegDatDBEdit = nullptr, *RequestEndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *PravoDBLEdit = nullptr, *WayToSellDBLEdit = nullptr, *StateDBLEdit = nullptr;
    ui::TOrmelGrid* BidderGrid = nullptr;
    QPushButton *AddBidderBtn = nullptr, *DelBidderBtn = nullptr;
    db::TDataSet* BidderCDS = nullptr; // the current auction's bidders
    // "_BidderCDS": the bidders, as the object cards' print asks for them
    db::TDataSet* DataSet(const QString& AName) override { return AName == QLatin1String("_BidderCDS") ? BidderCDS : nullptr; }
    double AdvanceSumPercent = 20, StepSumPercent = 5, AuctionCutCostPercent = 50;

    // A bidder of the current auction, not admitted until its advance is paid; false without an auction or key.
    bool AddBidder();
    // Leaving the number: a number another auction of the record has is refused and cleared.
    bool CheckAuctionNumber();
    void ApplySums(void (TAuctionSums::*AChange)());

protected:
    const char* DataSetName() const override { return "AuctionCDS_"; }
    void ApplyColumns() override;
    void AfterOpen() override;
    void FillNewRow() override;
    void MirrorToCard() override { }
    bool CopiedWithContract() const override { return false; }
    bool OwnRow() const override;

private:
    void InitOnRecord(forms::TCardForm& ACard, int AMode);
    bool LinkedRow() const;
    void HookSums();
    void OpenBidders(); // the current auction's bidders
    int FBiddersOf = -1;
    bool PublicOffer() const;
    forms::TCardForm* FHost = nullptr; // the card the rows are saved with
    bool FOnRecord = false; // on a card other than a contract's
};

} // namespace ormel::client::leases

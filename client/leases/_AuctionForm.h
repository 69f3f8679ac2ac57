#pragma once
// The auctions and tenders of a lease right (T_AuctionFrm, alias "Auction") on the contract cards' page
// and on an object's or a plot's card (the object's own auctions, then its contracts' ones only shown):
// an auction's purpose, dates, prices and way of sale, the step, advance and cut-off price that follow
// its start price, its number unique among the auctions of the record, and its bidders (a new one not
// admitted until its advance is paid). The rows' checks on posting are the data module's.
#include "client/leases/ArDetailForms.h"
#include "client/services/core/StateAuctionSite.h"

#include "core/Variant.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QLineEdit;
class QModelIndex;
class QStyleOptionViewItem;
class QTabWidget;

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::services {
class IServiceWindow;
struct TChooseDocument;
} // namespace ormel::client::services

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

// A bidder's three flags kept consistent as the user sets one of them, with what they rest on.
enum class TBidderFlag { Winner, Deny, Recall };
struct TBidderFlags {
    bool Winner = false, Deny = false, Recall = false;
    bool HasPlatDat = false, HasReason = false;
    bool ClearReason = false, FocusPlatDat = false; // what the change asks of the row and the editors
    // AAsk puts a question with its buttons (true for the first) or, without buttons, a warning.
    using TAsk = std::function<bool(const QString& AText, const QStringList& AButtons)>;
    void Changed(TBidderFlag AFlag, bool AOn, const TAsk& AAsk);
    void ReasonChanged(); // a reason for refusal set
    void PlatDatChanged(bool AHas);
};

// The refusal of an auction number among the others of the record, empty when it is free.
QString AuctionNumberRefusal(const QString& ANumber, const QStringList& AOthers);

inline constexpr const char* kStateAuctionHost = ORMEL_STATE_AUCTION_HOST;
// The book whose entries the auction rights may be given for.
inline constexpr const char* kPurposeRights = "SpAuctionPravo";

class T_AuctionFrm : public TArDetailForm, public datasets::IDocLinksWindow {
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
                         *AdvanceDatDBEdit = nullptr, *RequestBegDatDBEdit = nullptr, *RequestEndDatDBEdit = nullptr,
                         *AmountStepsDBEdit = nullptr, *ExcessPercentDBEdit = nullptr, *RequestConsiderDatDBEdit = nullptr,
                         *AuctioneerDBEdit = nullptr, *PrimDBEdit = nullptr;
    // the inspection's procedure is written only where an inspection is possible
    ui::TOrmelDataEditor *PossibilityInspectionDBCheckBox = nullptr, *InspectionProcedureDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *PravoDBLEdit = nullptr, *WayToSellDBLEdit = nullptr, *StateDBLEdit = nullptr;
    ui::TOrmelDBLookupComboBox *StateReasonDBLEdit = nullptr, *SellerDBLEdit = nullptr, *ConsiderResDBLEdit = nullptr;
    ui::TOrmelDBLookupComboBox* ComDBLEdit = nullptr; // the commission, its list narrowed for the card's register
    QPushButton* ComSprBtn = nullptr;
    // the appraiser and the organiser, typed as a subject code or chosen; the appraisal document
    ui::TOrmelDataEditor *StartSumCompIDDBEdit = nullptr, *StartSumCompDBEdit = nullptr, *OrganizerIDDBEdit = nullptr,
                         *OrganizerNameDBEdit = nullptr, *StartSumNDocDBEdit = nullptr, *StartSumDDocDBEdit = nullptr,
                         *OrganizerNDocDBEdit = nullptr, *OrganizerDDocDBEdit = nullptr, *URLDBEdit = nullptr;
    QPushButton *StartSumCompBtn = nullptr, *OrganizerBtn = nullptr, *StartSumDocBtn = nullptr, *StartSumDocDelBtn = nullptr,
                *OrganizerDocBtn = nullptr, *OrganizerDocDelBtn = nullptr;
    QPushButton *DocOsnBtn = nullptr, *DocOsnDelBtn = nullptr, *URLBtn = nullptr;
    QPushButton *PravoSprBtn = nullptr, *WayToSellSprBtn = nullptr, *StateSprBtn = nullptr, *StateReasonSprBtn = nullptr,
                *SellerSprBtn = nullptr, *ConsiderResSprBtn = nullptr;
    QLineEdit *DocOsnEdit = nullptr, *ObjCountEdit = nullptr; // the base documents; "Кол-во об-ов"
    QTabWidget* PageControl = nullptr;
    QWidget *GeneralTab = nullptr, *BidderTab = nullptr, *DocTab = nullptr;
    ui::TOrmelGrid* BidderGrid = nullptr;
    QPushButton *AddBidderBtn = nullptr, *DelBidderBtn = nullptr;
    // the bidder and its representative, typed as a subject code or chosen; the representative's document
    ui::TOrmelDataEditor *RequestNumDBEdit = nullptr, *RequestDatDBEdit = nullptr, *BidderNumDBEdit = nullptr,
                         *BidderRegNumDBEdit = nullptr, *PlatNumDBEdit = nullptr, *PlatDatDBEdit = nullptr,
                         *FinalSumDBEdit = nullptr, *BidderPrimDBEdit = nullptr, *ScoreDBEdit = nullptr,
                         *IsWinnerDBCheckBox = nullptr, *IsDenyDBCheckBox = nullptr, *IsRecallRequestDBCheckBox = nullptr;
    ui::TOrmelDBLookupComboBox *PlatDocTypeDBLEdit = nullptr, *DiscReasonDBLEdit = nullptr;
    QPushButton *PlatDocTypeSprBtn = nullptr, *DiscReasonSprBtn = nullptr;
    TBidderFlags::TAsk AskBidderFlag; // the flags' questions (a test answers them)
    ui::TOrmelDataEditor *BidderIDDBEdit = nullptr, *BidderNameDBEdit = nullptr, *EnvoyIDDBEdit = nullptr,
                         *EnvoyNameDBEdit = nullptr, *EnvoyNDocDBEdit = nullptr, *EnvoyDDocDBEdit = nullptr;
    QPushButton *BidderBtn = nullptr, *EnvoyBtn = nullptr, *EnvoyDocBtn = nullptr, *EnvoyDocDelBtn = nullptr;
    db::TDataSource* BidderDS = nullptr;
    db::TDataSet* BidderCDS = nullptr; // the current auction's bidders
    db::TDataSet* _DocsCDS = nullptr; // the current auction's own documents
    db::TDataSet* _DocsLinkCDS = nullptr; // its base-document links
    std::unique_ptr<services::IServiceWindow> _DocFrm; // the documents sub-form of the tab "Документы"
    // The documents form the rules acted on before the user entered the auction's; it is current again when
    // the user leaves them.
    QPointer<QObject> Old_DocFrm;
    // What the rows' rules ask for: the auctions, the bidders, the base-document links, the documents.
    db::TDataSet* DataSet(const QString& AName) override;
    double AdvanceSumPercent = 20, StepSumPercent = 5, AuctionCutCostPercent = 50;
    int InitDocID = 0; // the card's current document, preselected when a document is chosen
    // The user's auction rights are given per purpose: an auction of a purpose without the right is only
    // shown, and such a purpose cannot be chosen.
    bool AdmWithSP = false;
    // May the user work with auctions of the purpose? AShowMessage tells the user when not.
    bool PurposeAllowed(int ASpAuctionPravoID, bool AShowMessage) const;

    // A bidder of the current auction, not admitted until its advance is paid; false without an auction or key.
    bool AddBidder();
    // Leaving the number: a number another auction of the record has is refused and cleared.
    bool CheckAuctionNumber();
    void ApplySums(void (TAuctionSums::*AChange)());

    // The tab "Документы": the documents sub-form over the current auction's own documents, read-only without
    // an auction or on a contract's one; made on the first call, initialised again with AReInit or another mode.
    void CreateDocTab(bool ReInit);
    // A document of the auction saved: its base-document link shows its new number, date and type.
    void RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc) override;
    // "Выбрать из списка": a subject from the subjects register into the row's AIDField and its name; false when
    // nothing was chosen.
    bool ChooseSubject(db::TDataSet* ARows, const char* AIDField, const char* ANameField);
    // A typed subject code: its full name into ANameField, an empty code empties it; false for a code refused.
    bool SubjectCodeEntered(db::TDataSet* ARows, const char* ANameField, Variant& ACode, QString& AError);
    // The base documents chosen among the card's documents (several with UseMultiDocs), or their links taken away.
    void ChooseDocOsn();
    // The commission chosen in the commissions book; false when nothing was chosen.
    bool ChooseCommission();
    void DelDocOsn();
    // The appraisal or the representative's document chosen among the card's documents, or taken away.
    void ChooseRowDoc(db::TDataSet* ARows, const char* APrefix);
    void DelRowDoc(db::TDataSet* ARows, const char* APrefix);
    // The link of the auction's lot on the state auction site, opened in the browser; an empty one is asked for.
    bool URLBtnClick();
    // The system's "open" of a link (a test answers it).
    std::function<bool(const QString&)> OpenUrl;
    // The objects of the card's contract, else 1.
    int ObjCount() const;
    // A contract's auctions are grey.
    void GridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);
    // The winner green, a withdrawn application maroon, a bidder not admitted red.
    void BidderGridCustomDrawCell(const QModelIndex& AIndex, QStyleOptionViewItem& AOption);

protected:
    const char* DataSetName() const override { return "AuctionCDS_"; }
    void ApplyColumns() override;
    void AfterOpen() override;
    void FillNewRow() override;
    void BeforeOpenRows() override;
    void MirrorToCard() override { }
    bool CopiedWithContract() const override { return false; }
    bool OwnRow() const override;
    bool DeleteConfirmed() override; // "Удалить аукцион" asks first

private:
    void InitOnRecord(forms::TCardForm& ACard, int AMode);
    void LearnPurposeRights(int AReestr); // AdmWithSP for the mode the form works in
    int FRightsReestr = 0;
    bool CurrentPurposeAllowed() const; // a new auction's purpose is asked when it is chosen
    bool RowEditable(db::TDataSet* ARows) const; // an auction's or a bidder's row may be changed
    // The edits of the auction, its bidders and documents posted; false, with the refusal shown, when one fails.
    bool PostPendingEdits();
    int FTab = 0; // the tab shown before a change
    bool FTabReverting = false;
    bool LinkedRow() const;
    void HookSums();
    void HookBidderFlags();
    TBidderFlags BidderFlags() const;
    void StoreBidderFlags(const TBidderFlags& AFlags);
    void OpenBidders(); // the current auction's bidders
    void OpenDocs(); // the current auction's documents and base-document links
    void RefreshDocOsnText();
    // The auction's documents form is the current one only while the user is in it; leaving posts its rows.
    void DocFocusChanged(QWidget* AOld, QWidget* ANow);
    QMetaObject::Connection FDocFocus;
    void ChooseAmongCardDocs(services::TChooseDocument& AArgs);
    void SprBtnClick(ui::TOrmelDBLookupComboBox* AEditor, const char* ABook, const char* ATable, const QString& ACaption);
    int FDocsOf = -1, FDocFrmMode = -1, FDocFrmAuction = -1;
    QWidget* FDocHost = nullptr; // the documents tab's content
    int FBiddersOf = -1;
    bool PublicOffer() const;
    forms::TCardForm* FHost = nullptr; // the card the rows are saved with
    forms::TCardForm* RowsCard() const override { return FHost; }
    bool FOnRecord = false; // on a card other than a contract's
};

} // namespace ormel::client::leases

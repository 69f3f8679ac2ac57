#pragma once
// The property-lease card: one contract, supplementary agreement or subordinate contract of a contract
// register (lease, pledge, tax-potential card), in the modes of every card. Its components are declared
// (ArCardForm.cpp); the code here is the card's own: the register and words of its kind, the new row's
// chain and counter number, the copy for the next contract, the control states (ArCardStates.h), the
// editors' rules and the save sequence in one server call.
#include "client/datamodule/LeaseWindows.h"
#include "client/forms/CardForm.h"
#include "client/leases/ArCardStates.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/SprCommonRecord.h"
#include "core/DateTime.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QLabel;
class QTabWidget;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDBMemo;
class TOrmelDockPanel;
} // namespace ormel::ui

namespace ormel::client::leases {

class T_DogAuctionInfoFrm;
class TCopyDogAuctionInfoFrm;
class TArObjExpressFrm;
class TArSubjExpressFrm;
class TContractSpisForm;
class T_ArObjFrm;
class T_ArSumFrm;
class T_ArFormulaFrm;

// What the property and the land contract tables differ in, for the rules both cards share.
struct TContractTable {
    const char* KindField; // the contract kind (its register)
    const char* MainKindField; // the main contract's kind mirrored on the row
    const char* KindBook; // the kinds' reference book
    const char* KindList; // its client dataset (the KBK of a kind)
    const char* CounterGet; // server methods of the kinds' number counters
    const char* CounterGiveBack;
    int TaxQuery = 0, PledgeQuery = 0; // system queries of the tax-potential and pledge layouts
    const char* PostfixConst; // the next contract's number postfix and its special-conditions template flag
    const char* OsobConst;
    const char* KuratorConst;
    const char* RegInfoConst; // the state-registration group
    const char* TypeList; // the contract types offered by UseForDS / UseForDog; none: all of them
    std::vector<int> NoFactEndDat; // registers without a vacating date
    QStringList Copied; // the fields a copy takes from the contract it copies
    // the default state of a new row, and the main contract's summary an agreement carries
    int (*DefState)(int AReestr, bool AForDS);
    bool (*FillCommon)(db::TDataSet* ADataSet, services::tSprCommonRecord& ARecord, bool AShowMessage);
    void (*SetSummary)(db::TDataSet* ADataSet, const services::tSprCommonRecord& ARecord);
    std::vector<int> NoPeriodEnd; // registers without a planned end and a termination date
    int NoBlockBegin = 0; // the register whose block start is not shown
    bool Land = false; // the land-lease card's control states
};

class TArCardFrm : public forms::TCardForm, public datasets::ILeaseCardWindow, public datasets::IDocLinksWindow {
public:
    explicit TArCardFrm(QWidget* AParent = nullptr);
    ~TArCardFrm() override;
    virtual const TContractTable& Table() const;
    static const TContractTable& LeaseTable(); // a lease contract's, as Table() gives it
    static const forms::TCardDecl& Declaration();
    // The reads of a lease contract's opening on its row, looked at or edited, that need nothing of the card
    // (services::RegisterReadsBeforeMaking): its layouts, its register's claim mark, its kind's pages, its
    // claims mark and its scheme's credit mark, as the opening makes them.
    static std::vector<services::TSqlRead> ReadsBeforeMaking(db::TDataSet* ARow, int AReestr, int AMenuItemID, int AMode);
    // The pages both contract cards declare alike: the general pages of a pledge and of a tax-potential
    // contract (with the card's type field and list), and the payments page.
    static forms::TNode PledgeMainPage();
    // ATypeEditor: the name the card's type editor goes by (the land card's is its own)
    static forms::TNode TaxPotentialMainPage(const char* ATypeField, const char* ATypeList, const char* ATypeEditor);
    static forms::TNode PaymentsPage(bool ALand); // a land card's accruals page is LNachPlatTab
    // its sub-pages: sums, base month, initial period, rates, credits
    static forms::TNode PlannedSumsPage(bool ALand);
    static forms::TNode OtherPage(); // classification, flags and events
    static forms::TNode CoefficientsPage(); // the coefficients and their formulas
    static forms::TNode ObjectsPage(); // the contract's objects and those it passes on

    // Opens the current row of MainCDS (or a new row) in mode AMode for register AReestr; false when the
    // card refuses (no right to add, a re-issued contract the user leaves alone, no new key).
    bool Init(db::TDataSet* MainCDS, db::TDataSet* ReestrCDS, int AReestr, int AReestrMenuItem, int AMode, bool ShowButtons,
        bool CanEditCard, int NewMainID, int NewParentID, int IsDopSogl, bool ReInit, bool AddNext, db::TDataSet* BuildCDS,
        bool AddInGroup);
    // Saves the card: True when there was nothing to save or all went to the server in one call.
    bool Save(bool AllowGenNum, bool AllowCheckArName);
    // The layout follows the register the card's settings are for.
    void ArCardFrmOrmelPropertiesReestrChange(ui::TOrmelFormProperties& AProps);
    // The control states of the mode, the rights, the state, the lock and the closing.
    using TCardForm::ReInitCanCard;
    void ReInitCanCard(bool FullReInit, int NewParentID);
    // What the control-state routine was given and what it answered at its last run.
    const TArCardStates& States() const { return FStates; }

    // The number of the next contract of a chain: the postfix moved to the end once ("12", "-1" ->
    // "12-1"; "12-1" stays); a postfix "НЕТ" leaves the number as it is.
    static QString NextDogNum(const QString& ADogNum, const QString& APostfix);
    // The refusal of a years value, empty when it is accepted (an empty text is).
    static QString YearsRefusal(const QString& AText);
    // The register a contract added in AReestr goes to: 176 is 154; over an object's card, 154 for an
    // object in state 5; over a building's contracts page or an object card of register 1, 21 or 61 the first
    // of 161, 131, 159, 132 the user may add in (AReestr when none); else AResolve's answer.
    struct TAddOrigin {
        bool FromObjectCard = false, FromBuilding = false;
        int ObjectState = 0, ObjectReestr = 0;
    };
    static int AddReestr(
        int AReestr, const TAddOrigin& AOrigin, const std::function<bool(int)>& AMayAdd, const std::function<int(int)>& AResolve);
    // The state change the user may make now (rights, and the checks of making a contract actual).
    bool CanChangeState(int ANewState);

    // The editors' supporting rules, also called by the neighbouring windows.
    void SetKBKFromDogType(int Kind, bool Force); // the kind's KBK, when none is set or when forced
    void RefreshKBKVisibility();
    void RecalcPlanEndDatFromYears(const Variant& ANewBegDat);
    void RefreshMenaFlags(); // the exchange flags; the card re-enables itself when they changed
    bool CanChangePredArenda();
    // The contract's history ("История"): its previous and later contracts in the contract list, and the
    // link to the previous one chosen or cut (saved with the card).
    QMenu* PredArendaMenu = nullptr;
    QAction *PredArendaItem = nullptr, *AllPredArendaItem = nullptr, *NextArendaItem = nullptr, *AllNextArendaItem = nullptr,
            *ChoosePredArendaItem = nullptr, *ClearPredArendaItem = nullptr;
    void PredArendaMenuPopup();
    void PredArendaItemClick();
    void AllPredArendaItemClick();
    void NextArendaItemClick();
    void AllNextArendaItemClick();
    void ChoosePredArendaItemClick();
    void ClearPredArendaItemClick();
    // The contract list of the card's kind on the rows of AWhereSQL (a test answers it); true when a row was
    // chosen (then in the choice record).
    std::function<bool(int AInitID, bool AChoose, const QString& AWhereSQL, const QString& AFilterStr)> ShowContractList;
    bool HasCategoryNumber();
    // Is a category number to be produced now? Asks the user for a signed main contract without a number whose
    // kind is numbered by category.
    bool AskAutoNumber();
    // After a save: the category number reserved (the row given ANewState unless 0) and saved with the contract,
    // else given back.
    void TakeCategoryNumber(int ANewState);
    bool IsWithoutMoneyDog();
    void SetNeedDeleteNumber(bool AValue); // the number shown struck out while it is to be released
    // The "X" beside the number: a category number is marked to be released by the next save, any other
    // number is cleared at once.
    void DelDogNumBtnClick();
    // The number the user typed: a duplicate is reported, a number above the kind's counter may raise it,
    // and a draft with a number may become actual. The value itself is never refused.
    virtual void DogNumDbEditPropertiesValidate(Variant& AValue, QString& AError, bool& AValid);
    // The number editors take the colour of the contract's claims (DogNumColor: the edit colour when
    // no claim names it).
    void RefreshDogNumColor();
    QColor DogNumColor;
    // The instalment button shows for a credit scheme of a main contract; its "Tag" property holds the
    // credit flag.
    void RefreshCreditPanel();
    QWidget* UNPThremeCreditPanel = nullptr; // the instalment button's panel; its "Tag" the credit flag
    // After a validated KBK or one chosen in its book: the accruals page is built and, when the contract has
    // accruals or payments, the user is told those keep their KBK.
    void AfterKBKChanged();
    // The KBK book with its history for the general page's (actKBK) or the pledge page's (actZKBK) editor;
    // a choice only outside the viewing modes.
    QAction *actKBK = nullptr, *actZKBK = nullptr;
    QPushButton *KBKBtn = nullptr, *zKBKBtn = nullptr;
    void ChooseKBK(ui::TOrmelDBLookupComboBox* AEditor);
    // The one-table books of the tax-potential page's type, archive reason, kind of ownership and kind of right
    // and of a land card's type, each by its button; a choice is written only in an editing mode.
    QPushButton *npArTypeBtn = nullptr, *npArhReasonBtn = nullptr, *npVidSobBtn = nullptr, *npHozVedBtn = nullptr,
                *ArTypeBtn = nullptr;
    void MakeBookActions();
    void SetBMSumPeriod(TDateTime ADate);
    // 0: the scheme the editor shows; a contract whose scheme changes needs its receipts administered again
    void SetUNPThremeToDog(int SchemeID);
    // The contract is marked as needing its receipts administered (a re-accrual), where the register keeps
    // that mark; AForce marks a contract that is not actual too.
    void MarkReceipts(bool AForce = false);
    // After a kind change the accruals follow the new kind's default scheme: the latest scheme row takes
    // it, or a first row is added with it. A kind without a default, and an agreement or subordinate
    // contract (they share their main contract's rows), keep the scheme they have.
    void SetKindUNPThreme(int AKind);
    // A state change from or to an actual or archived state marks the receipts, forced.
    void MarkStateReceipts(int AOld, int ANew);
    // A scheme row of the card's document from today on, shown as the current scheme.
    void AddUNPThremeRow(int SchemeID);
    // The scheme rows of the contract (all its versions), opened for the record's Main_ID when they are not;
    // the scheme editor is bound to them, so a choice lands in the row the payments read.
    db::TDataSet* UNPThremeCDS();
    db::TDataSet* UNPThremeDataSet(); // made when missing, not read
    db::TClientDataSet* UNPThremeToRead(); // that dataset given its contract, when AfterInit will read it
    std::unique_ptr<db::TDataSource> UNPThremeDS;
    // After a save: the rows the server may have written for the block read again (a land continuation).
    virtual void RefreshContinuationRows() { }
    // A main contract being edited without scheme rows gets one, so the editor has a row to write to: its
    // own scheme (AOwnScheme, as it was before the empty history was read), else its kind's.
    void AddDefaultUNPThremeRow(int AOwnScheme);
    // The scheme button: the schemes by period where the department keeps them, else the schemes book.
    void actUNPThreme();
    // A new record: 0 the add button, 1 a new contract, 2 an agreement of the current one, 3 a subordinate one.
    void AddContract(int AddKind);

    // The pages' detail forms, made the first time their page is shown (ReInit: only re-initialised
    // when made already); the objects page's caption counts the objects.
    void CreateArObjTab(bool ReInit);
    void CreateArSubjTab(bool ReInit);
    void CreateArSumTab(bool ReInit);
    // the accruals and payments of the contract (a land card's: CreateLNachPlatTab)
    virtual void CreateUNachPlatTab(bool ReInit);
    void CreateDocTab(bool ReInit);
    void CreateComTab(bool ReInit);
    void CreateKoefTab(bool ReInit);
    void CreatePoluchTab(bool ReInit);
    void CreateOtherTab(bool ReInit);
    void CreateAuctionTab(bool ReInit);
    void CreateServitudeTab(bool ReInit); // only where the encumbrances form is in the program
    // The contract's claims: the claims register's list under its docking alias "Isk", where the program has it.
    void CreateIskTab(bool ReInit);
    void CreateArBaseMSTab(bool ReInit);
    void CreatePenjaKTab(bool ReInit);
    void CreateUVKTab(bool ReInit);
    void CreateArCreditSumTab(bool ReInit);
    void SetObjTabCaption();
    // The base month's sum of the card's date from the server ("Расчет!"), and that sum into the base-month rows
    // ("В документ").
    void BMSumCalcBtnClick();
    void BMSumInDocBtnClick();
    // The card's planned payment: "Расчет" computes the sum of the calculation date (today without one) into
    // the card, "В документ" moves it into a new row of the planned-sum list, "Авторасчет сумм за периоды в
    // документ" runs the list's calculation over all periods. Each asks about the card's unsaved changes first.
    void ArCalcSumBtnClick();
    void ArInDogSumBtnClick();
    void AutoSumBtnClick();
    // The initial-use sum: "Очистить" empties it with its moment and period, "Расчет!" has the server compute it
    // for the main contract (after the unsaved changes are asked about).
    void FullBegSumClearBtnClick();
    void FullBegSumCalcBtnClick();
    // A sum typed on the card: marked as typed by hand, the other sum and the date filled when empty.
    void CardSumTyped(const char* AOther, bool& AMark, const Variant& AValue);
    bool SavedOrGoingOn(int AAnswer);
    // The main object or subject changed: the tax-potential list is read again; the main object's auction
    // may be taken over.
    void OsnObjChanged();
    void OsnSubjChanged();
    // The object's owners of today (balance holders and owners) give a card without subjects its first
    // subject, and the contract its kind of right and of ownership.
    void AddObjOwnerAsArSubj(int AObjID);
    // The number of the contract's objects changed: the objects page's caption says it.
    void ObjCountChanged();
    int GetObjCount(); // the contract row's ObjCount, 0 without a row
    // The leased area of the parts of premises (register 164): from the objects page while it holds unsaved
    // rows, else once from the server; the express panel's area says whether the contract's area matches it.
    void SetTekPartsS();
    void ShowTekPartsS(); // the express panel's area against TekPartsS
    void ShowLeasedArea(); // the area the saved objects give, shown unlogged: it is not stored
    // The main object in short on the general page (made once, initialised again on every call).
    void CreateExpressArObjForm();
    QWidget* ArObjExpressPanel = nullptr;
    TArObjExpressFrm* ArObjExpressFrm = nullptr;
    // The main subject in short on the general page, beside the main object (made once, initialised again on
    // every call); shown to a user who may view the subjects.
    void CreateExpressArSubjForm();
    // A new contract opened over an object's (a land card: a plot's) card takes that object as its main object.
    void AddObjectOfOpenCard();
    // A new contract opened over a subject's card takes that subject as its tenant, unless the subject owes.
    void AddSubjectOfOpenCard();
    // Before a tax-potential card's next one: the card goes to the archive with its end and reason and is
    // saved; false when the user cancels or the save fails.
    bool ArchiveBeforeNextCard(db::TDataSet* ADataSet);
    // The opening's own steps the property and the land card share: the log of the opening and the main
    // subject's missing data, at the first opening.
    void LogOpeningAndCheckSubject();
    QWidget* ArSubjExpressPanel = nullptr;
    QWidget *npArObjExpressPanel = nullptr, *npArSubjExpressPanel = nullptr; // a tax-potential card's twins
    TArSubjExpressFrm* ArSubjExpressFrm = nullptr;
    // The latest held auction of the main object for the kind: when some of the contract's subjects, sums or
    // accruals are missing, the choice of what to take over is offered (ApplyAuctionInfo).
    void CheckAuctionImport();
    void ApplyAuctionInfo();
    T_DogAuctionInfoFrm& AuctionInfoFrm(); // made once for the card
    // "Импорт информации из аукциона/торгов": the result of the auction current on the card's auctions page,
    // with the envoy's document; nothing without the page.
    void Operation_AuctionInfoClick();
    // "Импорт информации из аукциона/торгов объекта": the main object's latest held auction.
    void Operation_AuctionInfoObjClick() { ApplyAuctionInfo(); }
    TCopyDogAuctionInfoFrm& CopyAuctionInfoFrm(); // made once for the card
    int TekNPID = 0; // the contract the tax-potential list was filled for
    // "Налоговый потенциал НИ": the other table's tax-potential records sharing the contract's main subject or
    // standing on its main object (a lease card: the plots under it; a land card: the premises on it), read
    // again when another record is shown or the main object or subject changed.
    void CreateNPTab();
    bool NPPageAllowed(int AReestr) const; // the constant EnableNPForm and the listed register's view right
    QWidget *NPTab = nullptr, *NPGDFormDisplay = nullptr;
    TContractSpisForm* NalogFrm = nullptr;
    db::TDataSet* NalogCDS = nullptr; // the list's rows (a lease card: land records)

    // The lock in force today (the row's CardIsLocked "Y"): the state and end dates, the parties and the
    // objects stay as they are while it holds.
    bool CardIsLocked() const;
    // Shows CardLockedPanel with the reason exactly while the card is locked; whether it is.
    bool CheckCardLock();
    // The lock periods of the contract ("Блокировки карточки"); saved with the card.
    void NCardLockClick();
    void cxButton1Click() { NCardLockClick(); }
    QWidget* CardLockedPanel = nullptr;
    QLabel *CardLockedCaption = nullptr, *CardLockReasonLabel = nullptr;
    QPushButton* cxButton1 = nullptr; // "Блокировки"

    // The operations menu "Операции" (AutoBtn), the only menu a plug-in can extend, and the list plug-in
    // actions are made in; both live and die with the card.
    QPushButton* AutoBtn = nullptr;
    // "Операции" on the tax-potential and pledge main pages
    QPushButton *npOperationsBtn = nullptr, *zOperationsBtn = nullptr;
    // Hidden unless a plug-in shows them: the attached files and the operations protocol.
    QPushButton *FilesBtn = nullptr, *UserOperBtn = nullptr;
    QMenu* OperationPopupMenu = nullptr;
    QWidget* PluginOperationMenu() const override;
    // The menu of the tax-potential and pledge main pages (npOperationPopupMenu on the land-lease card).
    QMenu* NPandZOperationPopupMenu = nullptr;
    // Appends the operations both cards offer to a menu, by name in the card's order ("-" a separator).
    void AddOperationItems(QMenu* AMenu, const QStringList& ANames);
    // The shared items' states as a menu drops down: files and protocol by their view rights, the audit for
    // the grand administrator only.
    void OperationPopupMenuPopup();
    // "Добавить как... (прочие доходы)": inside a block card, a contract of another form (sale, exchange,
    // gift) added into the block; one item per such register the user may add in, built once per card.
    QMenu* NAddAsOther = nullptr;
    void BuildAddAsOtherMenu();
    void AddAsOtherItemClick(int AReestr);
    void NPandZOperationPopupMenuPopup();
    void RefreshOperationItems(QMenu* AMenu);
    // The auction items of the menu: the card's own auction outside exchanges and auction purchases (any
    // register on the land card), the object's only when its auction dialog, read unseen, finds one and the
    // card is no pledge card (opened from the pledges' system query: 7; 30 on the land card).
    struct TAuctionItems {
        bool Card = false, Object = false;
    };
    TAuctionItems AuctionItemsOffered();
    void IoLogObjItemClick(); // the land-lease card's "Информационный обмен"
    void FilesItemClick();
    void FilesBtnClick();
    void ProtocolItemClick();
    void AuditItemClick();
    void AssignmentRightsWizardItemClick(); // the wizard over the subjects page's rows
    // "Переуступка права" is offered where the contract's kind allows reassigning rights, and runs only in an
    // editing mode for a user with the register's right 38. The drop-down, the card's button, the subjects
    // page's "Смена субъекта права" and the wizard's entry all ask here.
    bool ReassignRightsOffered() const;
    bool MayReassignRights(bool AShowMessage = false) const;
    // The instalment parameters ("Рассрочка") from the latest publication date of the contract's documents
    // (GetPublicationDocDate; 1 January 1900 without one).
    void CreditPayParamsBtnClick();
    TDateTime GetPublicationDocDate();
    // The check marks the accruals administration reads and marks: the main contract's (an agreement's
    // Main_ID), opened on first use and saved with the card.
    db::TDataSet* GetChecksCDSForUNachPlatAdmin();
    // An agreement's copy of its main contract's marks; null until the administration first asked for it.
    db::TDataSet* DogChecksCDS() { return DetailDataSet(QStringLiteral("DogChecks")); }
    QPushButton* CreditPayParamsBtn = nullptr;

    // A document saved elsewhere: the classification's basis and exclusion links and rows, and the accruals'
    // links to it, show its new number, type and date.
    void RefreshDocsLinkDisplayStr(int32_t ADocID, const QString& ANDoc, const Variant& ADocType, const Variant& ADDoc) override;

    // ILeaseCardWindow
    db::TDataSet* CardDataSet() override { return CDS; }
    db::TDataSet* OutDataSet() override { return OutCDS; }
    void SetIsEvent(bool AValue) override { FIsEventOn = AValue; }
    int32_t Mode() const override { return TCardForm::Mode(); }
    int32_t Reestr() const override;
    int32_t SysQueryID() const override { return FSysQueryID; }
    void SetSysQueryID(int32_t AValue) override { FSysQueryID = AValue; }
    bool IsMena() const override { return FIsMena; }
    bool PageVisible(const QString& APage) const override;
    void ShowPage(const QString& APage) override;
    bool EditorVisible(const QString& AName) const override;
    QString KBKLabel() const override { return FKBKLabel; }
    db::TDataSet* ChecksForUNachPlatAdmin() override { return GetChecksCDSForUNachPlatAdmin(); }
    TDateTime PublicationDocDate() override { return GetPublicationDocDate(); }
    QLabel* KBKLabel2 = nullptr; // the land card's KBK caption: the payments register's own word for it
    void SetNeedRecalcCardBeforeCreditPayParamsFrm() override { NeedRecalcCardBeforeCreditPayParamsFrm = true; }
    // the window the rules reach, answered once for both of its faces
    bool Visible() const override { return TCardForm::Visible(); }
    bool IsEvent() const override { return TCardForm::IsEvent() && FIsEventOn; }
    bool Flag(const QString& AName) const override { return TCardForm::Flag(AName); }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;
    // the contract's name in the genitive ("DocNameRod") for the windows that name it
    Variant Value(const QString& AName) const override
    {
        return AName == QLatin1String("DocNameRod") ? Variant(DocWords().Rod) : TCardForm::Value(AName);
    }
    // The contract, a detail dataset by its alias, or by the card's own name for it ("ArObjCDS_", "KCDS_").
    db::TDataSet* DataSet(const QString& AName) override;
    bool EditorReadOnly(const QString& AName) const override;
    void ShowFirstPage() override { TCardForm::ShowFirstPage(); }
    void PressButton(const QString& AName) override { TCardForm::PressButton(AName); }
    bool SaveKeepingNumbers() override { return Save(false, false); }

    // The card's state (the names its rules and the neighbouring windows read).
    db::TDataSet* OutCDS = nullptr;
    int ReestrMenuItem = 0;
    bool AddInGroup = false, AddNext = false, IsManualFlag = false, NeedCreateNP = false;
    bool IsManualSum = false; // the land card's actual sum typed by hand (the lease card's mark is IsManualFlag)
    bool NeedRecalcCardBeforeCreditPayParamsFrm = false, IsAssignmentRightsWizard = false;
    // The card as the service layer sees a lease card; from its first opening the open card of its kind.
    services::ILeaseCard& AsLeaseCard() { return *FAsLeaseCard; }
    void TakeOpenCardSlot();
    bool IsWithFrom = false;
    int UNPReestr = 0, UNPMainReestr = 0;
    int SpravId = 0, GeneratedDogNum = 0;
    bool FIsNeedDeleteNumber = false;
    int NewSimpleNumber = 0, NewSpDogTypeCategoryNC_ID = 0;
    double TekPartsS = -1;
    // the card's words for what it holds: its name, and that in the genitive and the accusative
    struct TDocWords {
        QString Name, Rod, Vin;
    };
    const TDocWords& DocWords() const;
    services::tSprCommonRecord TekArCommonInfoRec;

    // MainTab
    QWidget *PeriodBox = nullptr, *UstRegPanel = nullptr, *DogGroupBox = nullptr, *DescriptPanel = nullptr,
            *EndReasonPanel = nullptr, *UNPThremePanel = nullptr;
    QLabel* IsClosedLabel = nullptr;
    ui::TOrmelDataEditor *KodDBEdit = nullptr, *DogNumDbEdit = nullptr, *DogDatDBEdit = nullptr, *StrahDatDBEdit = nullptr,
                         *TehDatDBEdit = nullptr, *UstRegNumDBEdit = nullptr, *UstRegDatDBEdit = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr, *PlanEndDatDBEdit = nullptr, *FactEndDatDBEdit = nullptr,
                         *YearsDBEdit = nullptr, *DogBegDatDbEdit = nullptr, *DogPlanEndDatDbEdit = nullptr,
                         *DogEndDatDBEdit = nullptr, *DeliveryDatDBEdit = nullptr, *PredArendaDBEdit = nullptr,
                         *TekArLgotSumDBEdit = nullptr, *CreateDatDBEdit = nullptr, *LDolgDBEdit = nullptr,
                         *ArSumDBEdit = nullptr, *ArLgotSumDBEdit = nullptr, *ArDatSumDBEdit = nullptr,
                         *ArBegDatSumDbEdit = nullptr, *ArEndDatSumDBEdit = nullptr, *ArTextSumDbEdit = nullptr,
                         *ArSTextSumDbEdit = nullptr;
    QWidget* ArSumPanel = nullptr; // the card's planned payment on the payments page
    QPushButton *ArCalcSumBtn = nullptr, *ArInDogSumBtn = nullptr, *AutoSumBtn = nullptr;
    ui::TOrmelDBLookupComboBox *ArDogTypeDBLEdit = nullptr, *StateDBLEdit = nullptr, *ArTypeDBLEdit = nullptr,
                               *ArFormDBLEdit = nullptr, *NaprDbLEdit = nullptr, *KBKDBLEdit = nullptr, *NaznDBLEdit = nullptr,
                               *ArhReasonDBLEdit = nullptr, *KuratorDBLEdit = nullptr, *UNPThremeDBLEdit = nullptr;
    ui::TOrmelDBMemo *DescriptDBEdit = nullptr, *TekDescriptDBEdit = nullptr, *OsobDBEdit = nullptr, *PrimDBEdit = nullptr,
                     *EndReasonDBEdit = nullptr;
    QPushButton* npPredArendaBtn = nullptr;
    QPushButton *PredArendaBtn = nullptr, *DelDogNumBtn = nullptr, *AssignmentRightsBtn = nullptr, *UNPThremeBtn = nullptr;
    QLabel *YearsLabel = nullptr, *PlanEndDatLabel = nullptr;
    // Right-clicking "Добавить": a new contract, an agreement to this one, a subordinate contract (hidden).
    QMenu* ArendaPopupMenu = nullptr;
    void ArendaPopupMenuPopup();
    void AssignmentRightsBtnClick(); // the assignment of the contract to another tenant
    // ZalogMainTab, NPMainTab
    QWidget *ZalogMainTab = nullptr, *NPMainTab = nullptr, *MainPlatTab = nullptr, *ArObjTab = nullptr, *ArSubjTab = nullptr;
    QWidget* MainArSumTab = nullptr;
    QWidget *DocTab = nullptr, *ComTab = nullptr, *KoefTab = nullptr, *OtherTab = nullptr, *AuctionTab = nullptr,
            *IskTab = nullptr;
    QTabWidget* PlatPageControl = nullptr; // of MainPlatTab
    QTabWidget* ArSumPageControl = nullptr; // of MainArSumTab
    QWidget *ArSumTab = nullptr, *BaseMonthSumTab = nullptr, *ArFullBegSumTab = nullptr, *PenjaKTab = nullptr, *UVKTab = nullptr,
            *ArCreditSumTab = nullptr, *ServitudeTab = nullptr, *IskGDFormDisplay = nullptr;
    QWidget *ArObjFromGroup = nullptr, *ArObjFromGDFormDisplay = nullptr;
    QWidget *FGDFormDisplay = nullptr, *BaseMSGDFormDisplay = nullptr, *PenjaKGDFormDisplay = nullptr,
            *UVKGDFormDisplay = nullptr, *ArCreditSumGDFormDisplay = nullptr, *ServitudeGDFormDisplay = nullptr;
    ui::TOrmelDataEditor *BMSumEdit = nullptr, *BMSumDatEdit = nullptr, *BMSumBegDatEdit = nullptr, *BMSumEndDatEdit = nullptr,
                         *FullBegSumDBEdit = nullptr, *FullSumBegDatDBEdit = nullptr, *FullSumEndDatDBEdit = nullptr,
                         *FullBegTextSumDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* BegMomentDBLEdit = nullptr;
    QPushButton *BMSumCalcBtn = nullptr, *BMSumInDocBtn = nullptr, *FullBegSumClearBtn = nullptr, *FullBegSumCalcBtn = nullptr;
    QWidget *PoluchTab = nullptr, *UNachPlatTab = nullptr, *LNachPlatTab = nullptr; // the lease's or the land's
    QWidget *ArObjGDFormDisplay = nullptr, *ArSubjGDFormDisplay = nullptr, *ArSumGDFormDisplay = nullptr,
            *ARNachPlatGDFormDisplay = nullptr, *LArNachPlatGDFormDisplay = nullptr, *DocGDFormDisplay = nullptr,
            *ComGDFormDisplay = nullptr, *KGDFormDisplay = nullptr, *ClassificationGDFormDisplay = nullptr,
            *AuctionGDFormDisplay = nullptr, *PoluchGDFormDisplay = nullptr, *ChecksGDFormDisplay = nullptr,
            *DatesGDFormDisplay = nullptr; // Tag 1 once made
    QWidget *ClassificationPanel = nullptr, *ChecksPanel = nullptr, *DatesPanel = nullptr; // of OtherTab
    // The pages' forms the card's code reaches, each kept where its page makes it (null before, and once it
    // is gone).
    QPointer<T_ArObjFrm> ArObjFrm, ArObjFromFrm;
    QPointer<T_ArSumFrm> ArSumFrm;
    QPointer<T_ArFormulaFrm> ArFFrm;
    QPointer<ui::TOrmelCustomForm> KFrm, PenjaKFrm, UVKFrm, ServitudeFrm, ChecksFrm, UNachPlatFrm, ComFrm, PoluchFrm,
        ClassificationFrm;
    ui::TOrmelDataEditor *zDogNumDbEdit = nullptr, *zDogDatDBEdit = nullptr, *zDeliveryDatDBEdit = nullptr,
                         *zCreateDatDBEdit = nullptr, *zIPNameDBEdit = nullptr, *zUstRegNumDBEdit = nullptr,
                         *zUstRegDatDBEdit = nullptr, *zBegDatDBEdit = nullptr, *zEndDatDBEdit = nullptr,
                         *zPlanEndDatDBEdit = nullptr, *zYearsDBEdit = nullptr, *npDogNum = nullptr, *npDogDat = nullptr,
                         *npUstRegNumDBEdit = nullptr, *npUstRegDatDBEdit = nullptr, *npBegDatDBEdit = nullptr,
                         *npEndDatDBEdit = nullptr, *npCreateDatDBEdit = nullptr, *npPredArendaDBEdit = nullptr,
                         *npKodDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *zStateDBLEdit = nullptr, *zKBKDBLEdit = nullptr, *npStateDBLEdit = nullptr,
                               *npArtypeDBLEdit = nullptr, *npArhReasonDBLEdit = nullptr, *npVidSobDBLEdit = nullptr,
                               *npHozVedDBLEdit = nullptr;
    ui::TOrmelDBMemo *zOsobDBEdit = nullptr, *zEndReasonDBEdit = nullptr, *zPrimDbEdit = nullptr, *npDescriptDBEdit = nullptr,
                     *npEndReasonDBEdit = nullptr, *npPrimDBEdit = nullptr;

protected:
    // A card of another contract table on its own declaration (the land-lease card).
    // The card of another table builds its form itself (its members are set up after this
    // constructor) and then calls SetUpCard.
    TArCardFrm(const forms::TCardDecl& ADecl, QWidget* AParent);
    void SetUpCard(); // the buttons, hints and signals of the built form
    // The part of an opening both cards share once the register and the mode are known: the add
    // right, the chain of a new row, the skeleton's opening with the events held.
    bool OpenCard(db::TDataSet* ADataSet, int AReestr, int AMode, int AReestrMenuItem, bool ShowButtons, bool CanEditCard,
        bool ReInit, int IsDopSogl);
    int KindOf() const; // the row's contract kind
    // Editors whose field the dataset has not show nothing (a pledge page's field on a lease list).
    void UnbindMissingDataFields(db::TDataSet* ADataSet);
    int GroupOfCurrent() const { return FGroupOfCurrent; }
    void SetGroupOfCurrent(int AGroup) { FGroupOfCurrent = AGroup; }
    // Draws a number from the kind's counter into DogNum; a failed draw leaves DogNum alone.
    void DrawCounterNumber();
    void GiveBackCounterNumber();
    // The card going away: a counter number it still holds goes back to its kind's counter. Each card's
    // destructor runs it while the card is still of its own table (the base's would reach the lease counter);
    // it acts once.
    void FormDestroy();
    void HookEditors();
    void HookLookupLists();
    virtual void HookOwnEditors() { }
    void OfferState(int AState, int ABelow, const QString& AQuestion);
    // Opens the card again on its own dataset in another mode (the chain of a new row given).
    virtual void ReOpen(int AMode, int ANewMainID, int ANewParentID, int AIsDopSogl);
    // A kind change may refuse the contract's objects; the finding, empty when they may stay.
    virtual QString KindObjectsRefusal(int AKind);
    bool CardLocked() const override { return CardIsLocked(); }
    virtual bool KBKAlwaysFromKind(int /*AKind*/) const { return false; }
    // Whether a copy takes its source's commission decisions.
    virtual bool CopyTakesCommissions() const { return true; }
    QList<int> ContractObjects(int AMainID); // the objects of the contract, the page's rows when it is made
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterCopy(const QHash<QString, Variant>& AOld) override;
    void AfterInit() override;
    std::vector<services::TOpeningRead> OpeningReads() override;
    // the read of the kind's hiding of the parties' and objects' pages; the register stands for a row without a kind
    services::TSqlRead KindPagesRead(int AReestr) const;
    static services::TSqlRead KindPagesReadOf(const TContractTable& ATable, db::TDataSet* ARow, int AReestr);
    std::optional<services::TSqlRead> CreditSchemeRead() const; // none without a scheme
    static std::optional<services::TSqlRead> CreditSchemeReadOf(const Variant& AScheme);
    int RowReestr() const; // the register of the card's row, the card's own without one
    // What may re-initialise the card while it opens comes before its pages are made: a copy's pages copy their
    // rows once, and a re-initialisation after that would read them afresh.
    virtual void BeforePagesCreated() { }
    void AfterReInitCanCard(bool AFullReInit) override;

    void SaveBtnClick() override;
    void PrintBtnClick() override;
    // After the save button saved the card, before it closes.
    virtual void AfterSaveBtnSave() { }
    void CancelBtnClick() override;
    void EditBtnClick() override;
    void AddBtnClick() override;
    void DelBtnClick() override;
    void AddAsBtnClick() override;
    void SwitchMode(int AMode) override;

protected:
    // The words of the card's register; a claim's words once its kind is read, which the opening's reads ahead
    // answer when the words are first wanted while it opens.
    void SetDocWords();
    std::optional<services::TSqlRead> PretensionRead() const; // none once the words are known
    static services::TSqlRead PretensionReadOf(int AReestr);
    void CreateCurrentPage();
    void CreatePage(QWidget* APage, QWidget* APanel, const QString& AAlias, bool AReInit);
    // The mode a page's form is given, by its alias: the card's, a copy (4) counting as 2 while the forms are
    // re-initialised.
    virtual int DetailFormMode(const QString& AAlias, bool AReInit);
    void ReInitSubForm(const QString& AAlias) override { InitPageForm(AAlias, true, nullptr); }
    ui::TOrmelCustomForm* InitPageForm(const QString& AAlias, bool AReInit, QWidget* APanel);
    int FOwnMode = 0; // the card's mode while a page's form initialises in its own (0: none does)
    void KeepPageForm(const QString& AAlias, ui::TOrmelCustomForm* AForm);
    // The form the card keeps for a page's alias; any other page's form as the card registered it.
    ui::TOrmelCustomForm* PageForm(const QString& AAlias) const;
    // The member keeping a page's plain form, by its alias (null for a page whose form is not kept so).
    static QPointer<ui::TOrmelCustomForm> TArCardFrm::*KeptForm(const QString& AAlias);
    // The form of a page (or of a payments sub-page) by the pages' table; false for a page without one.
    bool CreatePageOf(QWidget* APage, bool AReInit);
    // The further pages' visibility: their tables' view rights and the kind of the contract.
    void RefreshDetailPages(int AReestr);
    void ApplyContractKindLayout();
    void SetPeriodFieldsByReestr();

    // the editors' rules (their OnValidate)
    virtual void YearsValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void PlanEndDatValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void DogDatValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void BegDatValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void EndDatValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void StateValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void KindValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void RegDatValidate(Variant& AValue, QString& AError, bool& AValid);
    void PledgeRegDatValidate(Variant& AValue, QString& AError, bool& AValid);
    virtual void DeliveryDatValidate(Variant& AValue, QString& AError, bool& AValid);

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

    TArCardStates FStates;
    int FSysQueryID = 0, FNewParentID = 0, FNewMainID = 0, FIsDopSogl = 0, FGroupOfCurrent = 0, FObjCountOfCurrent = 0;
    mutable TDocWords FDocWords;
    mutable std::optional<int> FPretensionReestr; // the register whose claim mark the words still wait for
    bool FIsMena = false, FIsEventOn = true, FHooked = false, FStateMarked = false, FKindMarked = false;
    bool FSwitchedTo164 = false;
    QString FKBKLabel;
    T_DogAuctionInfoFrm* FAuctionInfoFrm = nullptr;
    TCopyDogAuctionInfoFrm* FCopyAuctionInfoFrm = nullptr;
    void InitAuctionInfo();
    // What the dialog's ticked boxes take over into the pages' rows (nothing is saved).
    void ImportAuctionInfo(T_DogAuctionInfoFrm& ADlg);
    ui::TOrmelDockPanel* FIskPanel = nullptr; // made when the claims page is first shown

protected:
    QHash<ui::TOrmelDataEditor*, QString> FDeclaredFields;
    int FCopiedMainID = 0; // the copied contract's block, whose scheme rows the copy takes
    QHash<QString, Variant> FNewRowValues; // the new row as its own steps left it, before a copy filled it

private:
    std::unique_ptr<services::ILeaseCard> FAsLeaseCard;
    services::TOpenCardSlot<services::ILeaseCard> FOpenCardSlot;
    bool FDestroyed = false;
};

} // namespace ormel::client::leases

#pragma once
// The filter windows of contracts, subjects, claims, the large-family queue and the payment journal:
// each one its declaration (criteria, linked tables) on TCriteriaFilterFrm and the rules of its own.
// Registered by name with their Init(RM), the register-tree item; the dispatcher picks them by the
// register's query kind.
#include "client/filters/framework/CriteriaFilterForm.h"
#include "client/plugins/PluginObject.h"
#include "shared/catalogue/DocsKeyKind.h"

#include <QPointer>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QToolButton;

namespace ormel::client::plugins {
class TPluginFilterFormHost;
}

namespace ormel::client::filters {

class T_FilterPluginFrm;

// What the documents part puts before its criteria: the documents of the listed card's kind, since the
// claims and the queue cards are numbered apart from the objects, subjects and contracts.
inline constexpr const char* kSharedCardDocs = "Docs.KeyKind = 0 and ";
inline constexpr const char* kClaimDocs = "Docs.KeyKind = 11 and ";
static_assert(shared::dkkShared == 0 && shared::dkkClaim == 11);

// A pair of memos that a nested window fills: the condition and its phrase.
struct TSpecialCondition {
    ui::TOrmelMemo* SQLMemo = nullptr;
    ui::TOrmelMemo* StrMemo = nullptr;
    QString SQL() const;
    QString Str() const;
    void Clear();
};

// The group of a special condition on a tab: the phrase shown, the condition kept out of sight ("More" + AStem +
// "SQLMemo"/"StrMemo"), the button that opens the window building it and the one that clears it.
QGroupBox* AddSpecialConditionGroup(
    QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton, const QString& AStem);
// The same group with its components named as the window names them and the build button's own caption.
struct TSpecialConditionNames {
    const char* SQLMemo;
    const char* StrMemo;
    const char* BuildBtn;
    const char* ClearBtn;
    const char* BuildCaption = "Построить особые условия фильтрации";
};
QGroupBox* AddSpecialConditionGroup(QWidget* APage, const QString& ACaption, TSpecialCondition& APair, QPushButton*& AButton,
    const TSpecialConditionNames& ANames);

// The object filter windows (their library stands on this one) as builders of a contract window's conditions
// on its objects: the window of AClass on the tree item AItem in its mode for contracts; its condition and
// phrase when it closed with OK. The program sets it; unset, the objects' button does nothing.
using TObjectConditionRun = std::function<bool(const QString& AClass, const QString& AItem, QString& AWhere, QString& AStr)>;
void SetObjectConditionRun(TObjectConditionRun ARun);

// An embedded part of a contract window that the object filters' library makes (address, documents, commissions,
// events, the operations journal, encumbrances): made by kind the first time its tab is shown, it gives its
// conditions and their phrase. The program sets the maker; unset, the window has no such parts.
class IEmbeddedFilterPart {
public:
    virtual ~IEmbeddedFilterPart() = default;
    virtual QWidget* Widget() = 0;
    virtual void Clear(bool AFullClear) = 0;
    virtual QString BuildFilterSQL(QString& AFilterStr) = 0;
    // The host's moments: shown and hidden, and its register. The address part keeps the shared town,
    // street and district lists in step with its choices only while shown, and gives them back when hidden;
    // the register decides its extra fields. The other parts need none of them.
    virtual void Shown() { }
    virtual void Hidden() { }
    virtual void SetReestr(int /*AReestr*/) { }
    // The register-tree item a part's lists follow (the classification's categories).
    virtual void SetReestrItem(const services::TReestrMenuItem& /*AItem*/) { }
    // What the host's Exists over the part's rows takes from the part: the presence operator and the date
    // the rows must be in force on (the classification's category operator and its on-date); none by default.
    virtual QString ExistsOperator() const { return {}; }
    virtual TDateTime OnDate() const { return TDateTime(); }
};
// The payments part (accruals with their payments, and debts): told the window's register, the
// payments register and a payment scheme (0 any), it gives the conditions on the accruals, the debt's whole condition and the
// operator of the accruals' Exists.
class IEmbeddedPaymentsPart : public IEmbeddedFilterPart {
public:
    virtual void SetUNPReestr(int AReestr, int AUNPReestr, int AUNPThreme) = 0;
    virtual void BuildPaymentsSQL(QString& AAccruals, QString& ADebts, QString& AFilterStr) = 0;
    QString ExistsOperator() const override = 0;
};
using TEmbeddedPartMaker = std::function<std::unique_ptr<IEmbeddedFilterPart>(const QString& AKind, QWidget* AParent)>;
void SetEmbeddedPartMaker(TEmbeddedPartMaker AMaker);

// Where an embedded part goes: its kind (the maker's), its tab, the host group's name and caption, and the
// part of the build its conditions join (none: the window builds it itself).
struct TEmbeddedPartDecl {
    const char* Kind;
    const char* Tab;
    const char* Host;
    const char* Caption;
    const char* Part;
};

// The embedded parts of one window: host groups after their tabs' criteria; a part is made the first
// time its tab is shown while the window is visible, cleared with the window and built into its part.
// A part never made adds nothing.
class TEmbeddedParts {
public:
    ~TEmbeddedParts();
    void AddHosts(TCriteriaFilterFrm& AWindow, std::vector<TEmbeddedPartDecl> ADecls);
    void MakeShown(TCriteriaFilterFrm& AWindow);
    void Clear(bool AFullClear);
    void Build(TBuildState& AState) const;
    IEmbeddedFilterPart* Part(const QString& AKind) const;
    QWidget* Host(const QString& AKind) const;
    // The window's show and hide passed on to every part made; a part made while the window is shown
    // learns it at once.
    void Shown();
    void Hidden();
    // The register a part of AKind is told, now and when it is made.
    void SetReestr(const QString& AKind, int AReestr);
    // Told of each part just made (a window's first settings of it).
    std::function<void(const QString& AKind, IEmbeddedFilterPart& APart)> Made;

private:
    std::vector<TEmbeddedPartDecl> FDecls;
    std::map<QString, QWidget*> FHosts;
    std::map<QString, std::unique_ptr<IEmbeddedFilterPart>> FParts;
    std::map<QString, int> FReestrs;
    // The parts in the order they were made: shown in it, hidden the other way round, so that the shared
    // lists get back what the first of them found.
    std::vector<QString> FMade;
};

// How a picker of special conditions is prepared: cleared fully first; the payments register a
// payment-journal builder is told.
struct TPickerOptions {
    bool FullClear = false;
    int UNPReestr = 0;
};
// Opens the filter window of AClass on the tree item AWorkName as a picker of another window's special
// conditions (no free SQL, no saving): a window of this library made here, any other through the window
// registry. Its own condition and phrase when it closed with OK; false when cancelled or unknown.
bool RunSpecialPicker(QWidget* AOwner, const QString& AClass, const QString& AWorkName, QString& AWhere, QString& AStr,
    const TPickerOptions& AOptions = {});
bool RunSpecialPicker(QWidget* AOwner, TSpecialCondition& APair, const QString& AClass, const QString& AWorkName,
    const TPickerOptions& AOptions = {});
// The accruals each with the latest state of its payment identifier (the payments part's Exists table).
QString AccrualsTable();

// What a window's special-condition buttons run (the picker above); a test may stand in for it.
using TSubFilterRun = std::function<bool(const QString& AClass, const QString& AWorkName, QString& AWhere, QString& AStr)>;
// Runs ARun for the window of AClass on AWorkName; its condition and phrase fill APair when it answered.
void BuildSpecialCondition(const TSubFilterRun& ARun, TSpecialCondition& APair, const QString& AClass, const QString& AWorkName);

// A button beside a criterion that fills it by a choice: from the criterion's own reference book (its
// entry ticked), or with Subject from the subjects' list (the chosen subject's name); with NameBook the
// chosen entry's name of that book becomes the criterion's text, with IDItem the ID of the record chosen
// in the register of that tree item ("sUrFiz", "sLandTable", "sAppart") becomes its value.
struct TBookPicker {
    const char* Criterion;
    const char* Action;
    const char* Caption = ""; // the book window's caption
    bool Subject = false;
    const char* NameBook = nullptr;
    const char* IDItem = nullptr;
};
void AddBookPickers(TCriteriaFilterFrm& AForm, std::initializer_list<TBookPicker> APickers);

// The payment-documents journal (query kind 10).
class TUppJournalFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TUppJournalFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM);
    // As the contract and subject windows' builder of conditions on receipts.
    void PrepareAsBuilder(int AUNPReestr);
    int UNPReestr = 0;
    QString KBKLabel;
    bool ForBuilder = false;

protected:
    void SetClearDefaults() override;
    QString ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const override;
    bool RowTakesPart(const TCriterionDecl& ARow) const override;
    QString PhraseCaption(const TCriterionDecl& ARow) const override;
    void showEvent(QShowEvent* AEvent) override;
};

// The contract windows' shared rules: the tax-potential tab, the previous and follow-up contracts, the
// special conditions built in nested windows.
class TContractFilterFrm : public TCriteriaFilterFrm {
public:
    TContractFilterFrm(const TFilterDecl& ADecl, QWidget* AParent);
    TSpecialCondition MorePredArenda, MoreNextArenda, MoreArSubj, MorePPJournal, MoreIsk, MoreArObj;
    QPushButton *PredArendaFilterBtn = nullptr, *NextArendaFilterBtn = nullptr, *UrFizFilterBtn = nullptr,
                *PPJournalFilterBtn = nullptr, *IskFilterBtn = nullptr, *ObjFilterBtn = nullptr;
    QCheckBox* ShowFirstDogForGroupCB = nullptr;
    // What the two quick-search groups cover, over the window ("Быстрый поиск").
    QWidget* QuickFilterAboutFrm = nullptr;
    QToolButton* QAboutBtn = nullptr;
    void QAboutBtnClick();
    bool TaxPotential() const { return FTaxPotential; }
    // The payments register of the window's register (210 before Init).
    int UNPReestr = 210;
    // The caption of the budget code criterion: payments register 210's (its label lbKBK).
    QString KBKLabel;
    // The payments part told the register, the payments register and the one ticked scheme (else 0).
    void UNPThremeDBEditPropertiesChange();
    // The group check box's long hint stays while the mouse is over it.
    void ShowFirstDogForGroupCBMouseEnter();
    void ShowFirstDogForGroupCBMouseLeave();
    // A chain mode left blank is the first again.
    void SubObjEditExit();

protected:
    void PrepareForReestr() override;
    bool RowTakesPart(const TCriterionDecl& ARow) const override;
    void BuildOwnConditions(TBuildState& AState) override;
    void BuildAfterSubqueries(TBuildState& AState) override;
    QString ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const override;
    // The rates offer the penalty and %УВ rates (level 10), the coefficients those of the object's level (2);
    // both and the attributes are the register item's.
    int ListLevel(const QString& ACriterion) const override;
    bool ListPerItem(const QString& ACriterion) const override;
    void ClearOwn(bool AFullClear) override;
    void SetClearDefaults() override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    // The previous or follow-up contract's Exists (rules of the previous and next contract).
    QString ChainContractText(bool ANext, const QString& APart, TBuildState& AState) const;
    virtual const char* ContractTable() const = 0;
    // The formula of the objects (an Exists over them for "Отсутствует") and the closing yes/no rows.
    void BuildFormulaCondition(TBuildState& AState);
    void BuildFlags(TBuildState& AState);
    virtual void RunNestedWindow(TSpecialCondition& APair, const QString& AClass, const QString& AWorkName);
    // The object window's conditions on the objects of the contract: the premises' (Appart) or the plots' (Land).
    void RunObjectFilter();
    void AddObjectConditions(TBuildState& AState, const char* AObjectTable);
    void AddQuickFilterAbout();
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    // The accruals that meet the payments part's conditions, and its debt conditions on the contract.
    void BuildPaymentsConditions(TBuildState& AState, bool ADebts);
    TEmbeddedParts FEmbedded;
    bool FTaxPotential = false;
    // The rows the register item or the system constants hide: they add nothing to the filter.
    std::set<QString> FHiddenRows;
    // With AConstantsOnly the system constants' rules alone (a window without a register item).
    void ApplyRowRules(bool APledge, bool AConstantsOnly);
    bool RowShown(const QString& AName) const { return !FHiddenRows.count(AName); }
    // The embedded part's own options of its Exists (the classification's).
    void SubqueryOptions(const TExistsDecl& AQuery, QString& APresence, TDateTime& AOnDate) const override;
};

// Property lease and other incomes, pledges, tax potential (query kinds 5, 6, 7).
class TArendaFilterFrm : public TContractFilterFrm {
public:
    explicit TArendaFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM) { return TCriteriaFilterFrm::Init(RM); }

protected:
    const char* ContractTable() const override { return "Arenda"; }
    QString QuickFilterSQL(const QString& AText) const override;
};

// Land lease (query kinds 8, 9, 30).
class TLArendaFilterFrm : public TContractFilterFrm {
public:
    explicit TLArendaFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM) { return TCriteriaFilterFrm::Init(RM); }

protected:
    const char* ContractTable() const override { return "LArenda"; }
    QString QuickFilterSQL(const QString& AText) const override;
    void BuildAfterSubqueries(TBuildState& AState) override;
};

// Subjects (query kind 4).
class TUrFizFilterFrm : public TCriteriaFilterFrm, public plugins::IPluginFaceForm {
public:
    explicit TUrFizFilterFrm(QWidget* AParent = nullptr);
    ~TUrFizFilterFrm() override;
    bool Init(int RM);
    // The filter plug-ins' side: a page of their own before "SQL", the window shown for their special
    // conditions, its own condition and phrase (IOPFilterForm).
    T_FilterPluginFrm* CreateNewTab(const QString& ACaption, bool AShowExistsPanel);
    int ShowForSpecialFilteringConditions();
    plugins::TPluginFilterFormHost* PluginHost() const { return FPluginHost.get(); }
    IOPUnknown* PluginFace() override;
    QCheckBox *WithHistEdit = nullptr, *WithPaspHist = nullptr;
    TSpecialCondition MoreArenda, MoreLArenda, MorePPJournal, MoreCMC, MoreIsk, MoreOwnerSubj, MoreBalObj, MoreMZK, MoreMIK,
        MoreTEObj;
    QPushButton *ArendaFilterBtn = nullptr, *LMDButton1 = nullptr, *PPJournalFilterBtn = nullptr, *CMCFilterBtn = nullptr,
                *IskFilterBtn = nullptr, *UrFizFilterBtn = nullptr, *BalObjFilterBtn = nullptr, *MZKFilterBtn = nullptr,
                *MIKFilterBtn = nullptr, *LMDButton5 = nullptr;
    QMenu* ChooseBalObjPM = nullptr;
    QAction *ChooseObjPM_Appart = nullptr, *ChooseObjPM_Land = nullptr;
    // The register the objects' special conditions were built in: 80 premises, 20 land.
    int BalObjReestr = 80;
    QCheckBox *CMCIsApplicantEdit = nullptr, *CMCApplicantIsOsnEdit = nullptr, *CMCIsFamilyEdit = nullptr,
              *CMCFamilyIsOsnEdit = nullptr;
    // The quick search's help panel and its button.
    QWidget* QuickFilterAboutFrm = nullptr;
    QPushButton *QAboutBtn = nullptr, *CloseQuickFilterAboutBtn = nullptr;
    // What the special-condition buttons run: the picker windows; a test may stand in for them.
    TSubFilterRun RunSubFilter;
    // The payments register the accruals must belong to ("БЛОК"; 0 any), kept in the client's settings.
    QComboBox* UNPReestrDBEdit = nullptr;
    int UNPReestr() const;
    void SetUNPReestr(int AUNPReestr);
    // The short window's values copied over ("Полный фильтр").
    void ExtInit(const QString& AName, const QString& AINN);
    // Builds one block of special conditions in the window of AClass on the tree item AWorkName.
    void BuildSpecial(TSpecialCondition& APair, const QString& AClass, const QString& AWorkName);
    // The objects' special conditions in the premises (80) or the land (20) window.
    void BuildBalObjSpecial(int AReestr);

protected:
    void PrepareForReestr() override;
    bool RowTakesPart(const TCriterionDecl& ARow) const override;
    void BuildOwnConditions(TBuildState& AState) override;
    void BuildAfterSubqueries(TBuildState& AState) override;
    QString ColumnFor(const TCriterionDecl& ARow, const QString& AOperator) const override;
    QString QuickFilterSQL(const QString& AText) const override;
    // The sub-registers of the ticked registers, else of the item's.
    QString TreeListFilter(const QString& ACriterion) const override;
    void SetClearDefaults() override;
    void ClearOwn(bool AFullClear) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;

    void FinishComposedWhere(QString& AWhere) override;

private:
    void FillUNPReestrs();
    TEmbeddedParts FEmbedded;
    // The queue's presence and its four check boxes kept in step as the user changes one of them.
    void CMCSwitched(QObject* ASender);
    bool MultiHist() const;
    std::unique_ptr<plugins::TPluginFilterFormHost> FPluginHost;
};

// The short subject search (its own small window; "Полный фильтр" leads to the full one).
class TUrFizFilter2Frm : public TCriteriaFilterFrm {
public:
    explicit TUrFizFilter2Frm(QWidget* AParent = nullptr);
    bool Init(int RM) { return TCriteriaFilterFrm::Init(RM); }
    QPushButton* FullFilterBtn = nullptr;
    QPointer<QWidget> InitCardFrm; // set by the dispatcher before every showing
    void SetAskingCard(QWidget* ACard) override { InitCardFrm = ACard; }
    void FullFilterBtnClick();
    void SetUrFizFieldsForNew();

protected:
    void BuildOwnConditions(TBuildState& AState) override;
};

// The claims register (query kind 11).
class TIskReestrFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TIskReestrFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM) { return TCriteriaFilterFrm::Init(RM); }
    QCheckBox* VeryImpCheck = nullptr;
    TSpecialCondition MoreRespondent, MorePlaintiff, MoreThirdSide, MoreArenda, MoreObj;
    QPushButton *SubjFilterBtn = nullptr, *PlaintiffFilterBtn = nullptr, *ThirdSideFilterBtn = nullptr,
                *ArendaFilterBtn = nullptr, *ObjFilterBtn = nullptr;
    QAction *ChooseObjPM_Appart = nullptr, *ChooseObjPM_Land = nullptr;
    int DogReestr = 115; // the register of the contracts the special condition was built for (115 lease, 170 land)
    int ObjReestr = 80; // the register the object's special condition was built in: 80 premises, 82 land
    // What the object's buttons run (the plain picker); a test may stand in for it.
    TSubFilterRun RunSubFilter;
    // The embedded parts made so far (the claim's address, the object's address, the documents).
    IEmbeddedFilterPart* EmbeddedPart(const QString& AKind) const { return FEmbedded.Part(AKind); }

protected:
    void BuildOwnConditions(TBuildState& AState) override;
    void BuildAfterSubqueries(TBuildState& AState) override;
    QString QuickFilterSQL(const QString& AText) const override;
    void ClearOwn(bool AFullClear) override;
    void showEvent(QShowEvent* AEvent) override;
    void hideEvent(QHideEvent* AEvent) override;
    void PrepareForReestr() override;
    TEmbeddedParts FEmbedded;
};

// The large-family queue (query kind 12).
class TCMCFilterFrm : public TCriteriaFilterFrm {
public:
    explicit TCMCFilterFrm(QWidget* AParent = nullptr);
    bool Init(int RM) { return InitKind(RM, 0, true); }
    // On a tree item for one queue kind (0 any): with ACanHideReestr the kind and group criteria are hidden.
    bool InitKind(int RM, int KindID, bool CanHideReestr);
    int SpCMCKindID = 0;
    TSpecialCondition MoreCitizen, MoreObj, CMCStageMoreObj;
    QPushButton *UrFizFilterBtn = nullptr, *ObjFilterBtn = nullptr, *CMCStageObjFilterBtn = nullptr;
    QAction *ChooseObjPM_Appart = nullptr, *ChooseObjPM_Land = nullptr, *MenuItem1 = nullptr, *MenuItem2 = nullptr;
    // The registers the object and the stage-object special conditions were built in: 80 premises, 82 land.
    int ObjReestr = 80, CMCStageObjReestr = 80;
    TSubFilterRun RunSubFilter;
    void BuildSpecial(TSpecialCondition& APair, const QString& AClass, const QString& AWorkName);
    void BuildObjSpecial(bool AStage, int AReestr);

protected:
    void PrepareForReestr() override;
    bool RowTakesPart(const TCriterionDecl& ARow) const override;
    void SetClearDefaults() override;
    void ClearOwn(bool AFullClear) override;
    void BuildOwnConditions(TBuildState& AState) override;

private:
    bool FKindShown = true;
    bool FCanHideReestr = true;
};

// The condition of the age criterion of the queue: the applicant's and the spouse's age against A years
// at the date (empty: the current date); a card without a spouse is judged by the applicant alone.
QString CitizenAgeCondition(const QString& AOperator, int AYears, const QDate& AAt);

} // namespace ormel::client::filters

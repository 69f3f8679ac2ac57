// The reference books a dataset's lookups read, opened before the dataset opens: most only once
// the main window is made, some always; the reference-book module opens a book when it is asked for.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace ormel::client::datasets {

namespace {

// Entries are filled by position and the defaults keep them short: {"SpBankCDS"} is a plain book,
// {"SpRaiCDS", true} also opens its details, and {"rUsersCDS", false, true} is a module dataset
// without them.
struct TBook {
    const char* Name;
    bool Details = false; // its nested details opened too
    // Chooses where the name is looked up: ModuleDataSet when true, AEnv.RefBook when false. A
    // name marked the wrong way is sought in the wrong place.
    bool Module = false; // a dataset of the data module itself, not a reference book
};

// One row describes one handler: the name it is registered under, the datasets it serves, when it
// acts, and the books it opens. The strings are kept as bare pointers, so they must be literals or
// otherwise outlive the table.
struct TOpening {
    const char* Handler;
    // Datasets whose lookups read the same books share a row; each of them is linked to the row's
    // one handler.
    std::vector<const char*> DataSets;
    bool Always; // false: only once the main window is made
    std::vector<TBook> Books;
};

// Adding a row is all a new opening needs, as both registration steps walk the whole table. Books
// are opened in the order written. The vectors are built during static initialization, so
// registration must not run from another file's static initializer.
const TOpening kOpenings[] = {
    {"AppartCDSBeforeOpen", {"AppartCDS"}, true,
        {{"SpPomTypeCDS"}, {"SpPomKindCDS"}, {"SpAdrTypeCDS"}, {"SpGorodCDS"}, {"SpRaiCDS"}, {"SpStreetCDS"}, {"SpStateCDS"},
            {"SpReestrCDS"}, {"SpArhReasonCDS"}, {"SpZonaCDS"}, {"SpNpCDS"}, {"SpAreaCDS"}, {"SpKvartalCDS"}, {"SpKatBuildCDS_"},
            {"SpHozVedCDS"}}},
    {"LandCDSBeforeOpen", {"LandCDS"}, true,
        {{"SpStateCDS"}, {"SpReestrCDS"}, {"SpArhReasonCDS"}, {"SpAdrTypeCDS"}, {"SpGorodCDS"}, {"SpRaiCDS"}, {"SpStreetCDS"},
            {"SpKvartalCDS"}, {"SpZonaCDS"}, {"SpKatZemCDS"}, {"SpNpCDS"}, {"SpAreaCDS"}, {"SpHozVedCDS"}}},
    {"BuildCDSBeforeOpen", {"BuildCDS"}, true,
        {{"SpAdrTypeCDS"}, {"SpGorodCDS"}, {"SpRaiCDS"}, {"SpStreetCDS"}, {"SpNpCDS"}, {"SpAreaCDS"}, {"SpKatBuildCDS_"}}},
    {"AppartLandCDSBeforeOpen", {"AppartLandCDS"}, true, {{"SpHozVedCDS"}}},
    {"ApPartsCDSBeforeOpen", {"ApPartsCDS"}, false, {{"SpPartsNameCDS"}, {"SpReestrCDS"}}},
    {"IncomeForecastCDSBeforeOpen", {"IncomeForecastCDS"}, true, {{"SpIncomeForecastCDS", true}}},
    {"KoefCDS_BeforeOpen", {"KoefCDS_", "_KoefCDS", "_LKoefCDS", "LKoefCDS_", "_OwnerKaznaLKoefCDS", "_OwnerKaznaKoefCDS"}, false,
        {{"SpKoefCDS"}, {"SpKoefOtherCDS"}}},
    {"_PartsKoefCDSBeforeOpen", {"_PartsKoefCDS", "__PartsKoefCDS"}, false, {{"SpKoefCDS"}}},
    {"PartsCDS_BeforeOpen", {"PartsCDS_", "_PartsCDS"}, false,
        {{"SpPartsNameCDS"}, {"SpPartsTypeHarCDS"}, {"SpPartsTypeCDS"}, {"SpNaznCDS"}}},
    {"CodeCDS_BeforeOpen", {"CodeCDS_"}, false, {{"SpCodeCDS"}}},
    {"ClassificationCDS_BeforeOpen", {"ClassificationCDS_"}, false, {{"SpClassificationCDS"}}},
    {"DatesCDS_BeforeOpen", {"DatesCDS_"}, true, {{"SpDateNameCDS"}}},
    {"ChecksCDS_BeforeOpen", {"ChecksCDS_"}, false, {{"SpCheckNameCDS"}}},
    {"TransferGNGCDSBeforeOpen", {"TransferGNGCDS"}, true,
        {{"SpTransferGNGTypeCDS"}, {"SpTransferGNGStateCDS", true}, {"SpRaiCDS", true}}},
    {"OwnersCDS_BeforeOpen", {"OwnersCDS_", "OwnerKaznaCDS_", "DistributionObjCMCCDS"}, false,
        {{"SpOwnerTypeCDS"}, {"SpVidSobCDS"}, {"SpHozVedCDS"}, {"SpFamilyCDS"}, {"SpOwnerEndReasonCDS"}, {"buhSpKOSGUCDS"}}},
    {"UrFizCDSBeforeOpen", {"UrFizCDS"}, true,
        {{"SpAdrTypeCDS"}, {"SpGorodCDS"}, {"SpRaiCDS"}, {"SpPlatRaiCDS"}, {"SpStreetCDS"}, {"SpStateCDS"}, {"SpReestrCDS"},
            {"SpVidDCDS"}, {"SpVidSobCDS"}, {"SpOrgFCDS"}, {"SpArhReasonCDS"}, {"SpPaspTypeCDS"}, {"SpBankrotCDS"}, {"SpNpCDS"},
            {"SpAreaCDS"}, {"SpDolgReasonCDS"}, {"SpBankrotStateCDS"}}},
    {"TelCDS_BeforeOpen", {"TelCDS_"}, false, {{"SpTelTypeCDS"}, {"SpTelVladCDS"}}},
    {"BalansCDS_BeforeOpen", {"BalansCDS_"}, false, {{"SpBalansCDS"}, {"SpBalansPeriodCDS"}}},
    {"BankCDS_BeforeOpen", {"BankCDS_"}, false, {{"SpBankCDS"}}},
    {"BankrotMainCDS_BeforeOpen", {"BankrotMainCDS_"}, false, {{"SpBankrotStateCDS"}}},
    {"_BankrotStepCDSBeforeOpen", {"_BankrotStepCDS"}, false, {{"SpBankrotCDS"}}},
    {"_RepresentativeCDSBeforeOpen", {"_RepresentativeCDS", "_LRepresentativeCDS"}, false, {{"SpRepresentativeTypeCDS"}}},
    {"buhTransCDS_BeforeOpen", {"buhTransCDS_"}, true, {{"SpKBKCDS", true}, {"buhSpTransCDS", true}, {"buhSpAccountCDS", true}}},
    {"ArSubjCDS_BeforeOpen", {"ArSubjCDS_", "LArSubjCDS_"}, false,
        {{"SpSubjTypeCDS"}, {"SpGorodCDS"}, {"SpStreetCDS"}, {"SpRaiCDS"}, {"SpKvartalCDS"}, {"SpLNaznCDS"}, {"SpLKNaznCDS"},
            {"SpNpCDS"}}},
    {"ComCDS_BeforeOpen", {"ComCDS_"}, false, {{"SpQTypeCDS"}}},
    {"CardLockCDSBeforeOpen", {"CardLockCDS"}, true, {{"SpCardLockReasonCDS"}, {"rUsersCDS", false, true}}},
    {"IskCDSBeforeOpen", {"IskCDS"}, false,
        {{"SpIskStateCDS"}, {"SpIskKatCDS"}, {"SpIskNameCDS"}, {"SpIskResultCDS"}, {"ConstCDS", false, true}}},
    {"_IskEtapCardCDSBeforeOpen", {"_IskEtapCardCDS"}, false,
        {{"SpIskEtapCDS"}, {"SpSudCDS"}, {"SpSudFIOCDS"}, {"SpDocTypeCDS"}, {"SpIskNameCDS"}, {"SpSudResultCDS"},
            {"rUsersCDS", false, true}}},
    {"CitizensManyChildrenCDSBeforeOpen", {"CitizensManyChildrenCDS", "CMCCardRNProtocolCDS"}, true,
        {{"SpCMCReasonInCDS"}, {"SpCMCReasonOutCDS"}, {"SpCMCKatLgotCDS"}, {"SpCMCIncomingWayCDS"}, {"SpCMCDocCompletenessCDS"},
            {"SpCMCRequestFormCDS"}, {"SpCMCKindCDS"}}},
    {"CMCApplicantCDSBeforeOpen", {"CMCApplicantCDS"}, true, {{"SpCMCReasonOutCDS", true}}},
    {"FamilyCDS_BeforeOpen", {"FamilyCDS_"}, false, {{"SpFamilyCDS"}}},
    {"zkPlanCDSBeforeOpen", {"zkPlanCDS"}, true, {{"zkSpReestrCDS", true}, {"zkSpPlanStateCDS", true}}},
    {"zkMainCDSBeforeOpen", {"zkMainCDS"}, true,
        {{"zkPlanCDS", true, true}, {"zkSpFormCDS", true}, {"zkSpKatCDS", true}, {"zkSpPlanDurationCDS", true},
            {"zkSpResultCDS", true}, {"zkSpStateCDS", true}, {"zkSpNoticeTypeCDS", true}, {"zkSpToolsMeasureCDS", true},
            {"SpMonthCDS", true}}},
    {"zkViolationCDSBeforeOpen", {"zkViolationCDS"}, true, {{"zkSpViolationCDS", true}}},
    {"zkPrescriptCDSBeforeOpen", {"zkPrescriptCDS"}, true, {{"zkSpPrescriptCDS", true}, {"zkSpPrescriptTypeCDS", true}}},
    {"zkEtapCDSBeforeOpen", {"zkEtapCDS"}, true, {{"zkSpEtapCDS", true}, {"zkSpEtapResultCDS", true}}},
    {"zkCrossOrgCDSBeforeOpen", {"zkCrossOrgCDS"}, true, {{"zkSpCrossOrgCDS", true}}},
    {"SpReportsCDSBeforeOpen", {"SpReportsCDS"}, false,
        {{"SpReportThemeCDS"}, {"SpFormatReportCDS"}, {"SpProcBeforeReportCDS"}, {"SpProcAfterReportCDS"}}},
    {"ConstCDSBeforeOpen", {"ConstCDS"}, false, {{"SpConstTypeCDS"}}},
    {"RepObjCDSBeforeOpen", {"RepObjCDS"}, false, {{"SpRepObjCDS"}}},
    {"UserOperCDS_BeforeOpen", {"UserOperCDS_", "ioLogObjCDS_"}, false,
        {{"rUsersCDS", false, true}, {"SpStateCDS"}, {"SpUserOperTypeCDS"}}},
    {"SpMenuCDSBeforeOpen", {"SpMenuCDS"}, true, {{"SpMenuGroupCDS"}}},
    {"rUsersCDSBeforeOpen", {"rUsersCDS"}, true, {{"SpUserOtdelCDS"}, {"SpMenuGroupCDS"}}},
    {"CardsCDSBeforeOpen", {"CardsCDS"}, true, {{"SpCardsTypeCDS"}}},
    {"DescCDS_BeforeOpen", {"DescCDS_"}, true, {{"SpPartsTypeHarCDS"}}},
    {"UNachPlatCDS_BeforeOpen", {"UNachPlatCDS_", "UserLogsCDS"}, false,
        {{"SpUNPStateCDS"}, {"SpUNPTypeCDS"}, {"SpUNPReestrCDS"}, {"SpPlatDocTypeCDS"}, {"SpPeriodCDS"}, {"buhSpTransCDS"}}},
    {"UPlatOperCDSBeforeOpen", {"UPlatOperCDS", "krPlatOperCDS", "krFixOperCDS"}, true,
        {{"SpUNPStateCDS", true}, {"SpPeriodCDS", true}, {"SpUNPThremeCDS", true}}},
    {"UNPThremeCDSBeforeOpen", {"UNPThremeCDS"}, false, {{"SpUNPThremeCDS"}}},
    {"UPPJournalCDSBeforeOpen", {"UPPJournalCDS"}, false, {{"SpPlatStateCDS"}, {"SpPlatDocTypeCDS"}, {"SpRaiCDS"}}},
    {"UPPDistribCDSBeforeOpen", {"UPPDistribCDS"}, false,
        {{"SpUNPStateCDS"}, {"SpUNPTypeCDS"}, {"SpUNPReestrCDS"}, {"SpPlatDocTypeCDS"}}},
    {"UppJournalUvCDSBeforeOpen", {"UppJournalUvCDS"}, false, {{"SpKBKCDS"}}},
    {"FormulaImpCDSBeforeOpen", {"FormulaImpCDS"}, true, {{"SpPlatStateCDS", true}}},
    {"krNachPlatCDS_BeforeOpen", {"krNachPlatCDS_"}, true,
        {{"krSpReestrCDS"}, {"krSpSubjCDS"}, {"krSpNPTypeCDS"}, {"SpPeriodCDS"}}},
    {"krppJournalCDSBeforeOpen", {"krppJournalCDS"}, false, {{"krSpReestrCDS"}, {"krSpSubjCDS"}}},
    {"krSourceDocCDSBeforeOpen", {"krSourceDocCDS", "krSourceDocRevisionCDS"}, true, {{"krSpSourceDocCDS", true}}},
};

// A dataset of the data module opened when closed; one the server cannot give stays closed.
db::TDataSet* ModuleDataSet(TRuleEnvironment& AEnv, const char* AName)
{
    // The try covers finding the dataset as well as opening it. A failure of either kind becomes
    // null, which the caller skips, so one unavailable dataset does not keep the remaining books
    // or the dataset being opened from going ahead.
    try {
        db::TDataSet& ds = AEnv.DataSets.ClientDataSet(L(AName));
        // A dataset that is already open is left as it is, with its rows and position; opening is
        // asked for only when it is closed.
        if (!ds.Active())
            ds.Open();
        return &ds;
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Left out of the lists above while their lookups read a column the book does not give yet (an open
// book would make the dataset fail to open): SpPolCDS (UrFizCDS, FamilyCDS_), SpBalansCategoryCDS and
// SpBalansRazdelCDS (BalansCDS_).

template <size_t I> void OpenLookupBooks(TRuleEnvironment& AEnv, db::TDataSet&)
{
    // A handler receives just the environment and the dataset, with no place for a table row, so
    // the row number comes as a template argument and each row gets a function of its own. The
    // dataset stays unnamed because the row already says what to open.
    const TOpening& o = kOpenings[I];
    // For BankCDS_, whose row says false, SpBankCDS is requested only when SprBeforeOpen is set.
    // For DatesCDS_, whose row says true, SpDateNameCDS is requested either way.
    if (!(o.Always || (AEnv.SprBeforeOpen)))
        return;
    // The opening happens in the initializer of the if; the condition decides only about nested
    // details. A book with Details false is thus still opened although the condition fails. For
    // zkPlanCDS in the zkMainCDS row, both marks are true: ModuleDataSet opens it, then
    // OpenDetailDataSets opens its details, provided it is active.
    for (const TBook& b : o.Books)
        if (db::TDataSet* book = b.Module ? ModuleDataSet(AEnv, b.Name) : AEnv.RefBook(L(b.Name));
            book && book->Active() && b.Details)
            OpenDetailDataSets(book);
}

// The fold over the comma operator makes one Handler call per index, in table order, and creates
// the matching OpenLookupBooks for each. A runtime loop could not do this, since the row number
// has to be a compile-time constant.
template <size_t... I> void RegisterOpenings(TRuleRegistry& ARegistry, std::index_sequence<I...>)
{
    (ARegistry.Handler(kOpenings[I].Handler, &OpenLookupBooks<I>), ...);
}

} // namespace

// Works in two passes: first every row's function is registered under its handler name, then the
// datasets are linked to those names.
void RegisterReferenceOpenRules(TRuleRegistry& ARegistry)
{
    // The number of indexes is taken from the array's own extent, so it follows the table without
    // a count to maintain by hand.
    RegisterOpenings(ARegistry, std::make_index_sequence<std::extent_v<decltype(kOpenings)>>());
    // The row of KoefCDS_BeforeOpen lists six datasets and so makes six On calls, all naming the
    // same handler. A plain loop is enough in this pass because only strings are needed.
    for (const TOpening& o : kOpenings)
        for (const char* ds : o.DataSets)
            ARegistry.On(ds, deBeforeOpen, o.Handler);
}

} // namespace ormel::client::datasets

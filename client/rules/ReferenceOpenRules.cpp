// The reference books a dataset's lookups read, opened before the dataset opens: most only once
// the main window is made, some always; the reference-book module opens a book when it is asked for.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace ormel::client::datasets {

namespace {

struct TBook {
    const char* Name;
    bool Details = false; // its nested details opened too
};

struct TOpening {
    const char* Handler;
    std::vector<const char*> DataSets;
    bool Always; // false: only once the main window is made
    std::vector<TBook> Books;
};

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
};

template <size_t I> void OpenLookupBooks(TRuleEnvironment& AEnv, db::TDataSet&)
{
    const TOpening& o = kOpenings[I];
    if (!(o.Always || (AEnv.SprBeforeOpen)))
        return;
    for (const TBook& b : o.Books)
        if (db::TDataSet* book = AEnv.RefBook(L(b.Name)); book && book->Active() && b.Details)
            OpenDetailDataSets(book);
}

template <size_t... I> void RegisterOpenings(TRuleRegistry& ARegistry, std::index_sequence<I...>)
{
    (ARegistry.Handler(kOpenings[I].Handler, &OpenLookupBooks<I>), ...);
}

} // namespace

void RegisterReferenceOpenRules(TRuleRegistry& ARegistry)
{
    RegisterOpenings(ARegistry, std::make_index_sequence<std::extent_v<decltype(kOpenings)>>());
    for (const TOpening& o : kOpenings)
        for (const char* ds : o.DataSets)
            ARegistry.On(ds, deBeforeOpen, o.Handler);
}

} // namespace ormel::client::datasets

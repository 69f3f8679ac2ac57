/*
 * Keeps the server's fixed tables of data providers, of per-field write rules and of query
 * parameter types, and answers look-ups in them. The tables are compile-time constants; the first
 * look-up by name builds one shared index of pointers into them, and later look-ups read that
 * index without changing it. Names match without regard to case, and a name that is not found
 * gives a null pointer, the default flags or an empty string, not an error. Beside the single
 * look-ups, one function lists the fields of a provider that differ from the default: it first
 * gathers the marks the client's data sets put on their fields, then lays the server's own rows
 * over them, so the server's row wins wherever both speak of a field.
 */
#include "server/catalogue/ProviderCatalogue.h"

#include "shared/catalogue/Catalogue.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace ormel::server {

namespace {

// The leased objects and their formulas: a contract's save cascades into them and refreshes them.
constexpr db::TProviderOptions kLeaseObjectOptions
    = db::poCascadeDeletes | db::poCascadeUpdates | db::poAllowMultiRecordUpdates | db::poAutoRefresh | kDefaultProviderOptions;

// In the order of the module's components. The query of a provider named <stem>Prov is <stem>Qry.
constexpr std::array kProviders {
    // The handlers of providers without a Handler here are rows of server/handlers (by provider name).
    TProviderRow {"SpStateProv", "SpStateQry"},
    // The accounts; the login window reads its user list before log-in, so the query never reads the password.
    TProviderRow {"rUsersProv", "rUsersQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, "rUsersProvBeforeUpdateRecord",
        db::TUpdateMode::upWhereKeyOnly},
    TProviderRow {"rUserGroupsProv", "rUserGroupsQry"},
    TProviderRow {"rUserRightsProv", "rUserRightsQry"},
    TProviderRow {"Adm_UserRightsProv", "Adm_UserRightsQry"},
    TProviderRow {"AdmSpTypeProv", "AdmSpTypeQry"},
    TProviderRow {"AdmSpCategoryProv", "AdmSpCategoryQry"},
    // the rights the user's groups hold and the bases and registers of the user's rights
    TProviderRow {"rUserRightsFromGroupProv", "rUserRightsFromGroupQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"rUserRightsBaseReestrProv", "rUserRightsBaseReestrQry", db::poReadOnly | kDefaultProviderOptions},
    // a card's change log and the outside exchange's log of it: written by the server and the exchange
    TProviderRow {"UserOperProv", "UserOperQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"ioLogObjProv", "ioLogObjQry", db::poReadOnly | kDefaultProviderOptions},
    // the registers of the configuration's nodes; every record of every register
    TProviderRow {"SpMenuReestrProv", "SpMenuReestrQry"},
    TProviderRow {.Provider = "AllReestrProv",
        .Query = "AllReestrQry",
        .Options = db::poReadOnly | kDefaultProviderOptions,
        .ViewRightsField = "JointSpReestr_ID"},
    TProviderRow {"SpUserOtdelProv", "SpUserOtdelQry"},
    TProviderRow {"SpUserOperTypeProv", "SpUserOperTypeQry"},
    TProviderRow {"SpTelTypeProv", "SpTelTypeQry"},
    TProviderRow {"SpTelVladProv", "SpTelVladQry"},
    TProviderRow {"SpDocNaprProv", "SpDocNaprQry"},
    TProviderRow {"SpWallMaterialProv", "SpWallMaterialQry"},
    // the object card
    TProviderRow {.Provider = "AppartProv", .Query = "AppartQry", .ViewRightsField = "SpReestr_ID"},
    TProviderRow {.Provider = "LandProv", .Query = "LandQry", .ViewRightsField = "SpReestr_ID"},
    TProviderRow {.Provider = "BuildProv", .Query = "BuildQry", .ViewQueryKind = 14},
    TProviderRow {.Provider = "CardsProv", .Query = "CardsQry", .ViewRightsField = "SpCardsType_ID", .SprCardsFields = true},
    // premises and land plots in one list; the cards write them
    TProviderRow {.Provider = "AppartLandProv", .Query = "AppartLandQry", .ViewRightsField = "SpReestr_ID"},
    TProviderRow {"_PartsKoefProv", "_PartsKoefQry"},
    TProviderRow {"_PartsNaznProv", "_PartsNaznQry"},
    TProviderRow {"_PartsDescProv", "_PartsDescQry"},
    TProviderRow {"TransferenceEstateProv_", "TransferenceEstateQry_"},
    TProviderRow {"_TransferedEstateProv", "_TransferedEstateQry"},
    TProviderRow {.Provider = "RegRosreestrProv", .Query = "RegRosreestrQry", .ViewQueryKind = 18},
    TProviderRow {.Provider = "TransferGNGProv", .Query = "TransferGNGQry", .ViewQueryKind = 15},
    TProviderRow {"CostProv_", "CostQry_"},
    TProviderRow {"AdrProv_", "AdrQry_"},
    TProviderRow {"ComProv_", "ComQry_"},
    TProviderRow {"CodeProv_", "CodeQry_"},
    TProviderRow {"HistProv_", "HistQry_"},
    TProviderRow {"PictProv", "PictQry"},
    TProviderRow {"ZonaProv_", "ZonaQry_"},
    TProviderRow {"SpPolProv", "SpPolQry"},
    TProviderRow {"DescProv_", "DescQry_"},
    TProviderRow {"PaspProv", "PaspQry"},
    TProviderRow {"NaznProv", "NaznQry"},
    TProviderRow {"KatZemProv_", "KatZemQry_"},
    TProviderRow {"ObjDoljaProv_", "ObjDoljaQry_"},
    TProviderRow {"AppartADPProv", "AppartADPQry"},
    TProviderRow {"CardLockProv", "CardLockQry"},
    TProviderRow {"CreateDocsInLinkProv", "CreateDocsInLinkQry"},
    TProviderRow {"NReestrProv_", "NReestrQry_"},
    TProviderRow {"OwnerKaznaProv_", "OwnerKaznaQry_"},
    TProviderRow {"OwnersProv_", "OwnersQry_"},
    TProviderRow {"_OwnersDLProv", "_OwnersDLQry"},
    TProviderRow {"_OwnerKznDLProv", "_OwnerKznDLQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereAll, nullptr, "OwnersDocsLink"},
    TProviderRow {"_OwnerKznDOLProv", "_OwnerKznDOLQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereAll, nullptr, "OwnersDocsOutLink"},
    TProviderRow {"_OwnerKaznaKoefProv", "_OwnerKaznaKoefQry"},
    TProviderRow {"_OwnerKaznaLKoefProv", "_OwnerKaznaLKoefQry"},
    TProviderRow {"_OwnerKaznaLNaznProv", "_OwnerKaznaLNaznQry"},
    TProviderRow {"_OwnerKaznaArSumProv", "_OwnerKaznaArSumQry"},
    TProviderRow {"_OwnerKaznaLArSumProv", "_OwnerKaznaLArSumQry"},
    TProviderRow {"_OwnerKznServitProv", "_OwnerKznServitQry"},
    TProviderRow {"ClassificationProv_", "ClassificationQry_"},
    TProviderRow {"ChecksProv_", "ChecksQry_"},
    TProviderRow {"PodReestrProv_", "PodReestrQry_"},
    TProviderRow {"KaznaProv_", "KaznaQry_"},
    TProviderRow {"DatesProv_", "DatesQry_"},
    TProviderRow {"ClassificationDLProv", "ClassificationDLQry"},
    TProviderRow {"ClassificationDOLProv", "ClassificationDOLQry"},
    // changes with their document links (nested), an object's land plots, transfers' objects, report objects,
    // a group's attributes and the register's panels
    TProviderRow {
        "ChangesProv_", "ChangesQry_", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, "ChangesProv_BeforeUpdateRecord"},
    TProviderRow {"_ChangesDLProv", "_ChangesDLQry", kDefaultProviderOptions, "OrmelDB", "ChangesQry_", "Key_ID=ID",
        "ChangesProv_BeforeUpdateRecord"},
    TProviderRow {"ObjLandProv", "ObjLandQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions, "OrmelDB", nullptr,
        nullptr, "ObjLandProvBeforeUpdateRecord"},
    TProviderRow {"_ObjTransferGNGProv", "_ObjTransferGNGQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr,
        "_ObjTransferGNGProvBeforeUpdateRecord", db::TUpdateMode::upWhereAll, nullptr, "ObjTransferGNG"},
    TProviderRow {"SpAttributeProv", "SpAttributeQry"},
    TProviderRow {"ReestrDockLinksProv", "ReestrDockLinks"},
    // the resettlement rows of a house, computed by the database and never written
    TProviderRow {"ResettlementProv", "ResettlementQry", db::poReadOnly | kDefaultProviderOptions},
    // The object tree and its information rows only show cards: the tree card writes them through the
    // card's own providers (a reference book's handler on them would check and write another table).
    TProviderRow {"TreeProv_", "TreeQry_", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"ObjInfoProv_", "ObjInfoQry_", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"DogAuctionInfoProv", "DogAuctionInfoQry"},
    // Notices and their receipts are written by their members only: a district's handler on them would
    // delete a district's history and rights by a notice's id.
    TProviderRow {"UserLogsProv", "UserLogsQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"CloseInfoMonitorProv", "CloseInfoMonitorQry", db::poReadOnly | kDefaultProviderOptions},
    // the configuration
    TProviderRow {"cfgSettingsProv", "cfgSettingsQry"},
    TProviderRow {"ConstProv", "ConstQry"},
    TProviderRow {"SpConstTypeProv", "SpConstTypeQry"},
    TProviderRow {"cfgSpAttributeGroupsProv", "cfgSpAttributeGroupsQry"},
    TProviderRow {"cfgSpAttributesInGroupProv", "cfgSpAttributesInGroupQry"},
    TProviderRow {"AttributeProv", "AttributeQry"},
    // the session user's saved filters, whatever user the client names
    TProviderRow {"SavedFilterProv", "SavedFilterQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereAll, "Key_ID"},
    // The layouts of the user's forms, grids and tree lists; written by its handler only.
    TProviderRow {"UserStorageProv", "UserStorageQry", db::poPropagateChanges, "OrmelDB", nullptr, nullptr,
        "UserStorageProvBeforeUpdateRecord", db::TUpdateMode::upWhereKeyOnly, "User_ID"},
    // the cards' dock and tab layouts per register and node (0: the whole register); the user's sizes
    // on top of them are the session user's
    TProviderRow {"DockLayoutsProv", "DockLayoutsQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly, nullptr, "design.DockLayouts"},
    TProviderRow {"UserDockLayoutsProv", "UserDockLayoutsQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr,
        "UserDockLayoutsProvBeforeUpdateRecord", db::TUpdateMode::upWhereKeyOnly, "User_ID"},
    TProviderRow {"PageLayoutsProv", "PageLayoutsQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly, nullptr, "design.PageLayouts"},
    TProviderRow {"PageLayoutsDefProv", "PageLayoutsDefQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly, nullptr, "design.PageLayoutsDef"},
    TProviderRow {"cfgSpDefFilterProv", "cfgSpDefFilterQry"},
    // the session user's own default filters, whatever user the client names
    TProviderRow {"cfgDefFilterProv", "cfgDefFilterQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereAll, "User_ID"},
    TProviderRow {"_cfgDefFilterProv", "_cfgDefFilterQry"},
    TProviderRow {"cfgSpMoreFieldsProv", "cfgSpMoreFieldsQry"},
    TProviderRow {"cfgSpMoreFieldsItemsProv", "cfgSpMoreFieldsItemsQry"},
    TProviderRow {"SpMenuGroupProv", "SpMenuGroupQry"},
    TProviderRow {"SpMenuProv", "SpMenuQry"},
    // the register tree, its register types and the kinds of queries and tables, as the client reads them
    TProviderRow {"cfgSysReestrMenuProv", "cfgSysReestrMenuQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"cfgSpTypeProv", "cfgSpTypeQry"},
    TProviderRow {"SpQueryNameProv", "SpQueryNameQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpTableNameProv", "SpTableNameQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpReestrMenuProv", "SpReestrMenuQry"},
    TProviderRow {"ProfileReestrMenuProv", "ProfileReestrMenuQry"},
    TProviderRow {"SpProfileProv", "SpProfileQry"},
    TProviderRow {"_SpTypeIDListProv", "_SpTypeIDListQry"},
    // reference books of objects, subjects and documents
    TProviderRow {"SpTransferGNGStateProv", "SpTransferGNGStateQry"},
    TProviderRow {"SpAdrTypeProv", "SpAdrTypeQry"},
    TProviderRow {"SpStreetProv", "SpStreetQry"},
    TProviderRow {"SpOrgFProv", "SpOrgFQry"},
    TProviderRow {"SpVidSobProv", "SpVidSobQry"},
    TProviderRow {"SpRegOsnProv", "SpRegOsnQry"},
    TProviderRow {"SpDocTypeProv", "SpDocTypeQry"},
    TProviderRow {"SpCostProv", "SpCostQry"},
    TProviderRow {"SpBalansCategoryProv", "SpBalansCategoryQry"},
    TProviderRow {"SpBalansProv", "SpBalansQry"},
    TProviderRow {"SpBalansRazdelProv", "SpBalansRazdelQry"},
    TProviderRow {"SpBankProv", "SpBankQty"},
    TProviderRow {"SpHozVedProv", "SpHozVedQry"},
    TProviderRow {"SpOwnerTypeProv", "SpOwnerTypeQry"},
    TProviderRow {"SpPomTypeProv", "SpPomTypeQry"},
    TProviderRow {"SpQTypeProv", "SpQTypeQry"},
    TProviderRow {"SpNaprProv", "SpNaprQry"},
    TProviderRow {"SpEdIzmProv", "SpEdIzmQry"},
    TProviderRow {"SpCodeProv", "SpCodeQry"},
    TProviderRow {"SpSubjTypeProv", "SpSubjTypeQry"},
    TProviderRow {"SpRepresentativeTypeProv", "SpRepresentativeTypeQry"},
    TProviderRow {"SpDocUrovenProv", "SpDocUrovenQry"},
    TProviderRow {"SpDocIstProv", "SpDocIstQry"},
    TProviderRow {"SpPoluchTypeProv", "SpPoluchTypeQry"},
    TProviderRow {"SpArhReasonProv", "SpArhReasonQry"},
    TProviderRow {"SpOperStatusProv", "SpOperStatusCDS"},
    TProviderRow {"SpLKNaznProv", "SpLKNaznQry"},
    TProviderRow {"SpPaspTypeProv", "SpPaspTypeQry"},
    TProviderRow {"SpPaspOrgProv", "SpPaspOrgQry"},
    TProviderRow {"SpMainNPTypeProv", "SpMainNPTypeQry"},
    TProviderRow {"SpStreetPrefixProv", "SpStreetPrefixQry"},
    TProviderRow {"SpKoefOtherProv", "SpKoefOtherQry"},
    TProviderRow {"SpGorodPrefixProv", "SpGorodPrefixQry"},
    TProviderRow {"SpDocNameProv", "SpDocNameQry"},
    TProviderRow {"SpBankrotProv", "SpBankrotQry"},
    TProviderRow {"SpPartsTypeProv", "SpPartsTypeQry"},
    TProviderRow {"SpAreaProv", "SpAreaQry"},
    TProviderRow {"SpPomKindProv", "SpPomKindQry"},
    TProviderRow {"SpCreateReasonProv", "SpCreateReasonQry"},
    TProviderRow {"SpBankrotStateProv", "SpBankrotStateQry"},
    TProviderRow {"SpDocStateProv", "SpDocStateQry"},
    TProviderRow {"SpDocPrimProv", "SpDocPrimQry"},
    TProviderRow {"SpKatZemProv", "SpKatZemQry"},
    TProviderRow {"SpBaseProv", "SpBaseQry"},
    TProviderRow {"SpLocationProv", "SpLocationQry"},
    TProviderRow {"SpOtherInfoProv", "SpOtherInfoQry"},
    TProviderRow {"SpDateNameProv", "SpDateNameQry"},
    TProviderRow {"SpCheckNameProv", "SpCheckNameQry"},
    TProviderRow {"SpBegMomentProv", "SpBegMomentQry"},
    TProviderRow {"SpCardLockReasonProv", "SpCardLockReasonQry"},
    TProviderRow {"SpCardsTypeProv", "SpCardsTypeQry"},
    TProviderRow {"SpNaznPrimProv", "SpNaznPrimQry"},
    TProviderRow {"SpGorodProv", "SpGorodQry"},
    TProviderRow {"_SpGorodKProv", "_SpGorodKQry"},
    TProviderRow {"SpRaiProv", "SpRaiQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_SpRaiKProv", "_SpRaiKQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"SpNaznProv", "spNaznQry"},
    TProviderRow {"_SpNaznKProv", "_SpNaznKQry"},
    TProviderRow {"SpVidDProv", "SpVidDQry"},
    TProviderRow {"_spVidDKProv", "_spVidDKQry"},
    TProviderRow {"SpKoefProv", "SpKoefQry"},
    TProviderRow {"_SpKoefKProv", "_SpKoefKQry"},
    TProviderRow {"SpNpProv", "SpNPQry"},
    TProviderRow {"_SpNPKProv", "_SpNPKQry"},
    TProviderRow {"SpPlanStructProv", "SpPlanStructQry"},
    TProviderRow {"SpKatBuildProv", "SpKatBuildQry_"},
    TProviderRow {"_SpKatBuildKProv", "_SpKatBuildK"},
    TProviderRow {"SpClassificationProv", "SpClassificationQry"},
    TProviderRow {"SpClassificationCategoryProv", "SpClassificationCategoryQry"},
    TProviderRow {"SpBuildYearProv", "SpBuildYearQry"},
    TProviderRow {"SpServitudeReasonProv", "SpServitudeReasonQry"},
    TProviderRow {"SpKatBuildYearProv", "SpKatBuildYearQry_"},
    TProviderRow {"_SpKatBuildYearKProv", "_SpKatBuildYearKQry"},
    TProviderRow {"SpReestrCategoryProv", "SpReestrCategoryQry"},
    TProviderRow {"_SpReestrCategoryBaseProv", "_SpReestrCategoryBaseQry"},
    TProviderRow {"SpReestrCategoryNumProv", "SpReestrCategoryNumQry"},
    TProviderRow {"SpReestrProv", "SpReestrQry"},
    // the sub-registers (the registers' rows that belong to a register): a list to choose from; the
    // registers' book writes them, with its checks
    TProviderRow {"SpPodReestrProv", "SpPodReestrQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpPartsNameProv", "SpPartsNameQry"},
    TProviderRow {"_SpPartsNameKProv", "_SpPartsNameKQry"},
    TProviderRow {"_SpPartsNameMinProv", "_SpPartsNameMinQry"},
    TProviderRow {"_SpPartsNameBazProv", "_SpPartsNameBazQry"},
    TProviderRow {"SpPartsTypeHarProv", "SpPartsTypeHarQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_SpPartsHarProv", "_SpPartsHarQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"__SpPartsHarKProv", "__SpPartsHarKQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"SpOKTMOProv", "SpOKTMOQry"},
    TProviderRow {"SpMonthProv", "SpMonthQry"},
    // The address register's editor sends its own texts; nothing is written through it.
    TProviderRow {"FIASCustomQryProv", "FIASCustomQry", db::poReadOnly | db::poAllowCommandText | db::poUseQuoteChar, "FIASDB"},
    TProviderRow {"SpDataTypeProv", "SpDataTypeQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpColumnKindProv", "SpColumnKindQry", db::poReadOnly | kDefaultProviderOptions},
    // Leases, pledges and land leases with their details and reference books; the parts of leased
    // objects are a list only.
    TProviderRow {.Provider = "ArendaProv", .Query = "ArendaQry", .ViewRightsField = "SpArDogType_ID;MainSpArDogType_ID"},
    TProviderRow {.Provider = "LArendaProv", .Query = "LArendaQry", .ViewRightsField = "SpLArDogType_ID;MainSpLArDogType_ID"},
    TProviderRow {.Provider = "ZalogProv", .Query = "ZalogQry", .ViewRightsField = "SpArDogType_ID;MainSpArDogType_ID"},
    TProviderRow {.Provider = "LZalogProv", .Query = "LZalogQry", .ViewRightsField = "SpLArDogType_ID;MainSpLArDogType_ID"},
    // the tax potentials of property and of land plots: a row per object of the card
    TProviderRow {.Provider = "NalogProv", .Query = "NalogQry", .ViewRightsField = "SpArDogType_ID"},
    TProviderRow {.Provider = "LNalogProv", .Query = "LNalogQry", .ViewRightsField = "SpLArDogType_ID"},
    TProviderRow {"ArObjProv_", "ArObjQry_", kLeaseObjectOptions},
    TProviderRow {"PartsProv_", "PartsQry_"},
    TProviderRow {"_ArObjDoljaProv", "_ArObjDoljaQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_LKoefProv", "_LKoefQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_NaznProv", "_NaznQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_KoefProv", "_KoefQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_ZonaProv", "_ZonaQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_ArObjFProv", "_ArObjFQry", kLeaseObjectOptions},
    TProviderRow {"__PNaznProv", "__PNaznQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"__PKoefProv", "__PKoefQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"__PDescProv", "__PDescQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_ANaznProv", "_ANaznQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_SubArProv", "_SubArQry"},
    TProviderRow {"ArSubjProv_", "ArSubjQry_"},
    TProviderRow {"LArSubjProv_", "LArSubjQry_"},
    TProviderRow {"_LSubArProv", "_LSubArQry"},
    TProviderRow {"FormulaProv", "FormulaQry"},
    // the formula's coefficients and documents, nested in its rows and also read on their own
    TProviderRow {"_FKoefProv", "_FKoefQry", kDefaultProviderOptions, "OrmelDB", "FormulaQry", "Key_ID=ID"},
    TProviderRow {"_FDocsProv", "_FDocsQry", kDefaultProviderOptions, "OrmelDB", "FormulaQry", "Formula_ID=ID"},
    // contract credits, auctions' bidders and documents, objects' parts and descriptions, servitudes, import schemes
    TProviderRow {"ArCreditSumProv_", "ArCreditSumQry_", db::poAllowMultiRecordUpdates | kDefaultProviderOptions, "OrmelDB",
        nullptr, nullptr, "ArCreditSumProv_BeforeUpdateRecord"},
    TProviderRow {"_ArCreditPeriodProv", "_ArCreditPeriodQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions, "OrmelDB",
        nullptr, nullptr, "ArCreditSumProv_BeforeUpdateRecord"},
    TProviderRow {"_AuctionBidderProv", "_AuctionBidderQry"},
    TProviderRow {"_AuctionDLProv", "_AuctionDLQry"},
    TProviderRow {"_AuctionDocsProv", "_AuctionDocsQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"_PartsProv", "_PartsQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"ArServitudeProv", "ArServitudeQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr,
        "ArServitudeProvBeforeUpdateRecord"},
    TProviderRow {"FormulaImpProv", "FormulaImpQRY"},
    TProviderRow {"_FKoefImpProv", "_FKoefImpQry"},
    TProviderRow {"AuctionProv_", "AuctionQry_"},
    TProviderRow {"ArPoluchProv_", "ArPoluchQry_"},
    TProviderRow {"ArSumProv_", "ArSumQry_"},
    TProviderRow {"KoefProv_", "KoefQry_"},
    TProviderRow {"ArBaseMSProv", "ArBaseMSQry"},
    TProviderRow {"ArFormulaProv", "ArFormulaQry"},
    TProviderRow {"RegRosreestrDogProv", "RegRosreestrDogQry"},
    TProviderRow {"ArhDocsOutLinkProv", "ArhDocsOutLinkQry"},
    TProviderRow {"LKoefProv_", "LKoefQry_"},
    TProviderRow {"LArSumProv_", "LArSumQry_"},
    TProviderRow {"LArNpSumProv_", "LArNPSumQry_"},
    TProviderRow {"LNaznProv_", "LNaznQry_"},
    TProviderRow {"SpArTypeProv", "SpArTypeQry"},
    TProviderRow {"SpArFormProv", "SpArFormQry"},
    TProviderRow {"SpArDogTypeProv", "SpArDogTypeQry"},
    // both contract-kind books as one read-only list
    TProviderRow {"SpAllArDogTypeProv", "SpAllArDogTypeQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpComProv", "SpComQry"},
    TProviderRow {"SpArendaPrimProv", "SpArendaPrimQry"},
    TProviderRow {"SpEndReasonProv", "SpEndReasonQry"},
    TProviderRow {"SpOsobProv", "SpOsobQry"},
    TProviderRow {"SpOwnerEndReasonProv", "SpOwnerEndReasonQry"},
    TProviderRow {"SpAuctionPravoProv", "SpAuctionPravoQry"},
    TProviderRow {"SpAuctionStateProv", "SpAuctionStateQry"},
    TProviderRow {"SpAuctionStateReasonProv", "SpAuctionStateReasonQry"},
    TProviderRow {"SpAuctionWayToSellProv", "SpAuctionWayToSellQry"},
    TProviderRow {"SpDogTypeCategoryProv", "SpDogTypeCategoryQry"},
    TProviderRow {"SpDogTypeCategoryNumProv", "SpDogTypeCategoryNumQry"},
    TProviderRow {"SpCheckDogNumProv", "SpCheckDogNumQry"},
    TProviderRow {"SpLArDogTypeProv", "SpLArDogTypeQry"},
    TProviderRow {"SpLNaznProv", "SpLNaznQry"},
    TProviderRow {"_SpLNaznKProv", "_SpLNaznKQry"},
    TProviderRow {"SpLZNaznProv", "SpLZNaznQry"},
    TProviderRow {"_SpLZNaznKProv", "_SpLZNaznKQry"},
    TProviderRow {"SpLZNaznNlgProv", "SpLZNaznNlgQry"},
    TProviderRow {"_SpLZNaznNlgKProv", "_SpLZNaznNlgKQry"},
    TProviderRow {"SpLZNazn1Prov", "SpLZNazn1Qry"},
    TProviderRow {"_SpLZNazn1KProv", "_SpLZNazn1KQry"},
    TProviderRow {"SpZonaProv", "SpZonaQry"},
    TProviderRow {"_SpZonaKProv", "_SpZonaKQry"},
    TProviderRow {"SpKvartalNaznProv", "SpKvartalNaznQry"},
    TProviderRow {"SpKvartalProv", "SpKvartalQry"},
    TProviderRow {"_SpKvartalNaznKProv", "_SpKvartalNaznKQry"},
    TProviderRow {"SpLComNaznProv", "SpLComNaznQry"},
    TProviderRow {"SpLOblNaznProv", "SpLOblNaznQry"},
    TProviderRow {"SpLBegMomentProv", "SpLBegMomentQry"},
    TProviderRow {"SpLArTypeProv", "SpLArTypeQry"},
    TProviderRow {"SpLLimitationProv", "SpLLimitationQry"},
    TProviderRow {"SpLEndReasonProv", "SpLEndReasonQry"},
    TProviderRow {"SpLOsobProv", "SpLOsobQry"},
    TProviderRow {"SpLArendaPrimProv", "SpLArendaPrimQry"},
    TProviderRow {"_SpZonaNaznKProv", "_SpZonaNaznKQry"},
    TProviderRow {"_SpZonaNaznNlgKProv", "_SpZonaNaznNlgKQry"},
    TProviderRow {"_SpZonaNazn1KProv", "_SpZonaNazn1KQry"},
    TProviderRow {"ApPartsProv", "ApPartsQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpZonaNaznProv", "SpZonaNaznQry"},
    TProviderRow {"SpZonaNaznNlgProv", "SpZonaNaznNlgQry"},
    TProviderRow {"SpZonaNazn1Prov", "SpZonaNazn1Qry"},
    // Accruals and payments, the journals of payment documents and automatic operations, their
    // reference books and the state payment system's identifiers.
    TProviderRow {"UNachPlatProv_", "UNachPlatQry_"},
    TProviderRow {"_UNachPlatDLProv", "_UNachPlatDLQry"},
    TProviderRow {"UPlatOperProv", "UPlatOperQry"},
    TProviderRow {
        .Provider = "UppJournalProv", .Query = "UppJournalQry", .ViewRightsField = "SpUNPReestr_ID", .ViewQueryKind = 10},
    TProviderRow {"UppJournalUvProv", "UppJournalUvQry"},
    TProviderRow {"UNPThremeProv", "UNPThremeQry"},
    TProviderRow {"SpBalansPeriodProv", "SpBalansPeriodQry"},
    TProviderRow {"SpPlatDocTypeProv", "SpPlatDocTypeQry"},
    TProviderRow {"SpPlatOperTypeProv", "SpPlatOperTypeQry"},
    TProviderRow {"SpPlatStateProv", "SpPlatStateQry"},
    TProviderRow {"SpKBKProv", "SpKBKQry"},
    TProviderRow {"_SpKBKHistProv", "_SpKBKHistQry"},
    TProviderRow {"SpUNPTypeProv", "SpUNPTypeQry"},
    TProviderRow {"SpPlatRaiProv", "SpPlatRaiQry"},
    TProviderRow {"SpUNPStateProv", "SpUNPStateQry"},
    TProviderRow {"SpPeriodTypeProv", "SpPeriodTypeQry"},
    TProviderRow {"SpPeriodProv", "SpPeriodQry"},
    TProviderRow {"SpUNPReestrProv", "SpUNPReestrQry"},
    TProviderRow {"SpUNPThremeProv", "SpUNPThremeQry"},
    TProviderRow {"BuhBlockProv", "BuhBlockQry"},
    TProviderRow {"BuhBlockSumProv", "BuhBlockSumQry"},
    TProviderRow {.Provider = "UINProv", .Query = "UINQry", .ViewQueryKind = 20},
    TProviderRow {.Provider = "UIPProv", .Query = "UIPQry", .ViewQueryKind = 21},
    TProviderRow {"UINUIPProv", "UINUIPQry"},
    TProviderRow {"UINSpStateProv", "UINSpStateQry"},
    TProviderRow {"UINSpStatusProv", "UINSpStatusQry"},
    TProviderRow {"UINSettingsOrgProv", "UINSettingsOrgQry"},
    // the distribution of one payment document, the files of an import run, a contract's totals by kind
    TProviderRow {"UPPDistribProv", "UPPDistribQry"},
    TProviderRow {"UPlatOperFilesTmpProv", "UPlatOperFilesTmpQry"},
    // the contract's key three times in the text, sent three times
    TProviderRow {.Provider = "ShowPlatInfoProv_",
        .Query = "ShowPlatInfoQry_",
        .Options = db::poReadOnly | kDefaultProviderOptions,
        .ParamsByOccurrence = true},
    // the exchange settings (one row, written by their procedure) and the journal's four constants
    TProviderRow {"UINSettingsProv", "UINSettingsQry"},
    TProviderRow {"UINJournalConstFieldsProv", "UINJournalConstFieldsQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"IncomeForecastProv", "IncomeForecastQry"},
    // Subjects and documents, capital repair, claims, the large-family queue and land control.
    TProviderRow {.Provider = "UrFizProv", .Query = "UrFizQry", .ViewRightsField = "SpReestr_ID"},
    TProviderRow {"DocsProv", "DocsQry"},
    TProviderRow {"_TransferGNGDocsProv", "_TransferGNGDocsQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"FilesProv_", "FilesQry_"},
    TProviderRow {"_TransferGNGFilesProv", "_TransferGNGFilesQry"},
    TProviderRow {"BankrotMainProv_", "BankrotMainQry_"},
    TProviderRow {"_BankrotStepProv", "_BankrotStepQry"},
    TProviderRow {"_BankrotSKProv", "_BankrotSKQry"},
    TProviderRow {"__BankrotStepConvProv", "__BankrotStepConvQry"},
    TProviderRow {"DirCouncilProv_", "DirCouncilQry_"},
    TProviderRow {"_DirectorsCouncilProv", "_DirectorsCouncilQry"},
    TProviderRow {"buhTransProv_", "buhTransQry_"},
    TProviderRow {"BuhSpAccountProv", "BuhSpAccountQry"},
    TProviderRow {"buhSpTransProv", "buhSpTransQry"},
    TProviderRow {"buhSpKOSGUProv", "buhSpKOSGUQry"},
    TProviderRow {.Provider = "DocsAccountingPropertyProv", .Query = "DocsAccountingPropertyQry", .ViewQueryKind = 17},
    TProviderRow {"TelProv_", "TelQry_"},
    TProviderRow {"UrFizNameHistProv", "UrFizNameHistQry"},
    TProviderRow {"BalansProv_", "BalansQry_"},
    TProviderRow {"BankProv_", "BankQry_"},
    TProviderRow {"DirCouncilMeetingProv", "DirCouncilMeetingQry"},
    TProviderRow {"ShareholdGenMeetingProv", "ShareholdGenMeetingQry"},
    TProviderRow {"RevComProv_", "RevComQry_"},
    TProviderRow {"_RevisionComProv", "_RevisionComQry"},
    TProviderRow {"_RepresentativeProv", "_RepresentativeQry"},
    TProviderRow {"_LRepresentativeProv", "_LRepresentativeQry"},
    TProviderRow {"krNachPlatProv_", "krNachPlatQry_"},
    TProviderRow {"krObjProv_", "krObjQry_"},
    TProviderRow {"krppJournalProv", "krppJournalQry"},
    TProviderRow {"krSourceDocProv", "krSourceDocQry"},
    TProviderRow {"krSourceDocRevisionProv", "krSourceDocRevisionQry"},
    TProviderRow {"krSpNPTypeProv", "krSpNPTypeQry"},
    TProviderRow {"krSpReestrProv", "krSpReestrQry"},
    TProviderRow {"krSpSourceDocProv", "krSpSourceDocQry"},
    TProviderRow {"krSpSubjProv", "krSpSubjQry"},
    // the journals of the contribution runs and hand-overs: written by the runs only
    TProviderRow {"krPlatOperProv", "krPlatOperQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"krFixOperProv", "krFixOperQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {.Provider = "CitizensManyChildrenProv", .Query = "CitizensManyChildrenQry", .ViewQueryKind = 12},
    TProviderRow {.Provider = "IskProv_", .Query = "IskQry_", .ViewQueryKind = 11},
    TProviderRow {"IskEtapCardProv", "IskEtapCardQry"},
    TProviderRow {"PredIskNotClosedProv", "PredIskNotClosedQry"},
    TProviderRow {.Provider = "zkMainProv", .Query = "zkMainQry", .ViewRightsField = "zkSpReestr_ID"},
    TProviderRow {"zkPlanProv", "zkPlanQry"},
    TProviderRow {"FamilyProv_", "FamilyQry_"},
    TProviderRow {"IskPlaintiffProv", "IskPlaintiffQry"},
    TProviderRow {"IskRespondentProv", "IskRespondentQry"},
    TProviderRow {"IskThirdSideProv", "IskThirdSideQry"},
    TProviderRow {"IskEtapDLProv", "IskEtapDLQry"},
    TProviderRow {"IskEtapDOLProv", "IskEtapDOLQry"},
    TProviderRow {.Provider = "IskMeetingProv", .Query = "IskMeetingQry", .ViewQueryKind = 16},
    TProviderRow {"IskMeetingAgendaProv", "IskMeetingAgendaQry"},
    TProviderRow {"IskMeetingMembersProv", "IskMeetingMembersQry"},
    TProviderRow {"CMCApplicantProv", "CMCApplicantQry"},
    TProviderRow {"CMCStageProv", "CMCStageQry"},
    TProviderRow {"CMCCardRNProtocolProv", "CMCCardRNProtocolQry", db::poReadOnly | kDefaultProviderOptions},
    // the plots a distribution run would offer to the queue: computed, never written
    TProviderRow {"DistributionObjCMCProv", "DistributionObjCMCQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"FamilyDocsLinkProv", "FamilyDocsLinkQry"},
    TProviderRow {"zkEtapProv", "zkEtapQry"},
    TProviderRow {"_zkEtapDLProv", "_zkEtapDLQry"},
    TProviderRow {"zkObjProv", "zkObjQry"},
    TProviderRow {"zkViolationProv", "zkViolationQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"zkPrescriptProv", "zkPrescriptQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"zkPhotoProv", "zkPhotoQry", db::poAllowMultiRecordUpdates | kDefaultProviderOptions},
    TProviderRow {"zkCrossOrgProv", "zkCrossOrgQry"},
    TProviderRow {"zkUserEtapRemReadProv", "zkUserEtapRemReadQry"},
    // a user's due stage reminders, computed and never written; always the session's own user
    TProviderRow {"zkUserEtapReminderProv", "zkUserEtapReminderQry", db::poReadOnly | kDefaultProviderOptions, "OrmelDB", nullptr,
        nullptr, nullptr, db::TUpdateMode::upWhereAll, "USERID"},
    TProviderRow {"MemorialProv_", "MemorialQry_"},
    TProviderRow {"SpIskStateProv", "SpIskStateQry"},
    TProviderRow {"TempProv", "TempQry"},
    // the client's temporary datasets: their text comes with each read, run in a read-only transaction
    TProviderRow {"GMRSProv", "GMRSQry"},
    TProviderRow {"SpIskResultProv", "SpIskResultQry"},
    TProviderRow {"SpIskEtapProv", "SpIskEtapQry"},
    TProviderRow {"SpIskNameProv", "SpIskNameQry"},
    TProviderRow {"SpIskPrimNameProvider", "SpIskPrimNameQry"},
    TProviderRow {"SpIskKatProv", "SpIskKatQry"},
    TProviderRow {"SpSudProv", "SpSudQry"},
    TProviderRow {"SpSudKatProv", "SpSudKatQry"},
    TProviderRow {"SpSudResultProv", "SpSudResultQry"},
    TProviderRow {"SpIskAgendaResultProv", "SpIskAgendaResultQry"},
    TProviderRow {"SpCMCKindProv", "SpCMCKindQry"},
    TProviderRow {"SpCMCKindGroupProv", "SpCMCKindGroupQry"},
    TProviderRow {"SpCMCNumOrderByProv", "SpCMCNumOrderByQry"},
    TProviderRow {"SpCMCReasonInProv", "SpCMCReasonInQry"},
    TProviderRow {"SpCMCReasonOutProv", "SpCMCReasonOutQry"},
    TProviderRow {"SpCMCIncomingWayProv", "SpCMCIncomingWayQry"},
    TProviderRow {"SpCMCDocCompletenessProv", "SpCMCDocCompletenessQry"},
    TProviderRow {"SpCMCRequestFormProv", "SpCMCRequestFormQry"},
    TProviderRow {"SpCMCKatLgotProv", "SpCMCKatLgotQry"},
    TProviderRow {"SpCMCStageProv", "SpCMCStageQry"},
    TProviderRow {"SpCMCStageResultProv", "SpCMCStageResultQry"},
    TProviderRow {"SpFamilyProv", "SpFamilyQry"},
    TProviderRow {"zkSpReestrProv", "zkSpReestrQry"},
    TProviderRow {"zkSpFormProv", "zkSpFormQry"},
    TProviderRow {"zkSpKatProv", "zkSpKatQry"},
    TProviderRow {"zkSpStateProv", "zkSpStateQry"},
    TProviderRow {"zkSpPlanDurationProv", "zkSpPlanDurationQry"},
    TProviderRow {"zkSpNoticeTypeProv", "zkSpNoticeTypeQry"},
    TProviderRow {"zkSpResultProv", "zkSpResultQry"},
    TProviderRow {"zkSpResultTypeProv", "zkSpResultTypeQry"},
    TProviderRow {"zkSpPlanStateProv", "zkSpPlanStateQry"},
    TProviderRow {"zkSpEtapProv", "zkSpEtapQry"},
    TProviderRow {"zkSpEtapResultProv", "zkSpEtapResultQry"},
    TProviderRow {"zkSpEtapCreateConditProv", "zkSpEtapCreateConditQry"},
    TProviderRow {"zkSpEtapReminderProv", "zkSpEtapReminderQry"},
    TProviderRow {"zkSpEtapReminderRULProv", "zkSpEtapReminderRULQry"},
    TProviderRow {"zkSpViolationProv", "zkSpViolationQry"},
    TProviderRow {"zkSpToolsMeasureProv", "zkSpToolsMeasureQry"},
    TProviderRow {"zkSpPrescriptProv", "zkSpPrescriptQry"},
    TProviderRow {"zkSpPrescriptTypeProv", "zkSpPrescriptTypeQry"},
    TProviderRow {"zkSpPrescriptTextProv", "zkSpPrescriptTextQry"},
    TProviderRow {"zkSpCrossOrgProv", "zkSpCrossOrgQry"},
    TProviderRow {"SpIncomeForecastProv", "SpIncomeForecastQry"},
    TProviderRow {"SpDescriptProv", "SpDescriptQry"},
    TProviderRow {"SpSellerProv", "SpSellerQry"},
    TProviderRow {"SpMemorialKatProv", "SpMemorialKatQry"},
    // Reports, the query library and mass operations. The report list and the library list are the
    // session user's, whatever user the client names; the journal of runs and its protocol are written
    // by the steps only.
    TProviderRow {"SpReportsProv", "SpReportsQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly, "User_ID"},
    TProviderRow {"RepObjProv", "RepObjQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly},
    // the themes are the session user's too: those whose reports or queries the user may see
    TProviderRow {"SpReportThemeProv", "SpReportThemeQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereAll, "USER_ID"},
    // the report objects list the register types beside the book's own rows: the changes go to the book
    TProviderRow {.Provider = "SpRepObjProv", .Query = "SpRepObjQry", .UpdateTable = "SpRepObj"},
    TProviderRow {"SpProcBeforeReportProv", "SpProcBeforeReportQry"},
    TProviderRow {"SpProcAfterReportProv", "SpProcAfterReportQry"},
    TProviderRow {"SpFormatReportProv", "SpFormatReportQry"},
    TProviderRow {"SpQueryProv", "SpQueryQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly, "USERID"},
    TProviderRow {"SpQueryEditProv", "SpQueryEditQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly},
    TProviderRow {"SpQueryParamsProv", "SpQueryParamsQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly},
    TProviderRow {"SpQueryThemesProv", "SpQueryThemesQry", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereAll, "USERID"},
    TProviderRow {"MassOperProv", "MassOperQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"MassOperProtocolProv", "MassOperProtocolQry", db::poReadOnly | kDefaultProviderOptions},
    TProviderRow {"SpMassOperProv", "SpMassOperQry"},
    TProviderRow {"_SpMassOperParamsProv", "_SpMassOperParamsQry"},
    // reference books of auctions, debts, contract descriptions, document templates and the payment
    // system's receipts and states, the improvement works of leased parts: their texts are their own,
    // never a client's
    TProviderRow {"SpAuctionConsiderResProv", "SpAuctionConsiderResQry", db::poPropagateChanges},
    TProviderRow {"SpAuctionDiscReasonProv", "SpAuctionDiscReasonQry", db::poPropagateChanges},
    TProviderRow {"SpDolgReasonProv", "SpDolgReasonQry", db::poPropagateChanges},
    TProviderRow {"sysSpAttributesKindProv", "sysSpAttributesKindQry", db::poReadOnly | db::poPropagateChanges},
    // every attribute of every kind, as the attribute rows look them up: a view, never written
    TProviderRow {"sysSpAttributesProv", "sysSpAttributesQry", db::poReadOnly | db::poPropagateChanges},
    TProviderRow {"SpArDescriptProv", "SpArDescriptQry", db::poPropagateChanges},
    TProviderRow {"SpDocsTemplateProv", "SpDocsTemplateQry", db::poPropagateChanges, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereAll, nullptr, "SpDocsTemplate"},
    TProviderRow {"UINSpKvitirProv", "UINSpKvitirQry", db::poPropagateChanges},
    TProviderRow {"UINSpMainStateProv", "UINSpMainStateQry", db::poPropagateChanges},
    TProviderRow {"_DescProv", "_DescQry", db::poAllowMultiRecordUpdates | db::poPropagateChanges, "OrmelDB", nullptr, nullptr,
        "_DescProvBeforeUpdateRecord", db::TUpdateMode::upWhereKeyOnly},
    // over the module's stored procedure a client names (SetUniversalStoredProcName), never a text of its own
    TProviderRow {"UnivarsalStoredProcProv", nullptr, db::TProviderOptions {}},
    // Providers whose text the client sends: the import windows' rows and the export's select. Both only
    // read: a write would go to whatever table the client's text names.
    TProviderRow {"ExportProv", "ExportQry", db::poReadOnly | kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly},
    TProviderRow {"ImportProv", "ImportQry", db::poReadOnly | kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr,
        db::TUpdateMode::upWhereKeyOnly},
    // the area rows of a lease's objects, found by their key alone
    TProviderRow {
        "SProv_", "SQry_", kDefaultProviderOptions, "OrmelDB", nullptr, nullptr, nullptr, db::TUpdateMode::upWhereKeyOnly},
    // the shares of an object are kept in its detail lists; this provider has no dataset of its own
    TProviderRow {"DoljaProv_", nullptr},
    TProviderRow {"BalObjExportProv", "BalObjExportQry", db::poReadOnly | kDefaultProviderOptions},
    // books of the reference-book module with no handler of their own
    TProviderRow {"ImpKoefProv", "MyKoef"},
    TProviderRow {"SpQueryObjTypeProv", "SpQueryObjTypeQry"},
    TProviderRow {"SpQueryParamTypeProv", "SpQueryParamTypeQry"},
    TProviderRow {"SpUserRightsProv", "SpUserRightsQry"},
    TProviderRow {"Adm_SpUserRightsProv", "Adm_SpUserRightsQry"},
    TProviderRow {"RecodeDeloDocSourceProv", "RecodeDeloDocSourceQry", db::TProviderOptions {}},
    // the outside document system's organisation types, read on the server from its own database
    TProviderRow {"DeloDocSourceProv", "DeloDocSourceQry", db::poReadOnly, "DeloDB"},
    TProviderRow {"SpSudFIOProv", "SpSudFIOQry", db::TProviderOptions {}},
    TProviderRow {"SpSubSysProv", "SpSubSysQry"},
    TProviderRow {"SpSubSysObjProv", "qrySpSubSysObjQry"},
    TProviderRow {"SpIskEtapResolutionProv", "SpIskEtapResolutionQry"},
    TProviderRow {"BuhPlanProv", "BuhPlanQry"},
    TProviderRow {"SpDocOsnEntityProv", "SpDocOsnEntityQry"},
    TProviderRow {"_SpComMemberProv", "_SpComMemberQry"},
    TProviderRow {"SpDocsTemplateRProv", "SpDocsTemplateRQry"},
    TProviderRow {"SpKBKHistProv", "SpKBKHistQry"},
    TProviderRow {"SpDocksProv", "SpDocks"},
};

// A row is a query, a field, the flags that field gets and, where given, the table and column its
// value belongs to. The flags stand in place of the default and are not added to it, which is why
// a key is written as kDefaultProviderFlags | pfInKey: pfInKey alone would drop the default flags.
// Empty flags take all of them away. Rows go by the query's name, not the provider's, so a renamed
// query needs its rows here renamed too, or its fields quietly fall back to the default. Keep one
// row per query and field: with two, the later one wins in every look-up below.
constexpr std::array kFieldFlags {
    // the owner's sums give their texts in the widths the card shows; they are written to their tables
    TFieldFlagRow {"_OwnerKaznaArSumQry", "ArTextSum", kDefaultProviderFlags, "ArSum.ArTextSum"},
    TFieldFlagRow {"_OwnerKaznaArSumQry", "ArSTextSum", kDefaultProviderFlags, "ArSum.ArSTextSum"},
    TFieldFlagRow {"_OwnerKaznaLArSumQry", "ArTextSum", kDefaultProviderFlags, "LArSum.ArTextSum"},
    TFieldFlagRow {"_OwnerKaznaLArSumQry", "ArSTextSum", kDefaultProviderFlags, "LArSum.ArSTextSum"},
    // keys the administration lists find their rows by, and what they read without writing back
    TFieldFlagRow {"rUsersQry", "ID", kDefaultProviderFlags | pfInKey},
    TFieldFlagRow {"rUsersQry", "Password", TProviderFlags {}},
    // the register types of a book row, computed from sysSpTypeIDList, never written back
    TFieldFlagRow {"SpPartsNameQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"spNaznQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpDocTypeQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpCostQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpOwnerTypeQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpPomTypeQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpKoefQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpArTypeQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpCodeQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpSubjTypeQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpDocNaprQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpDocIstQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpArhReasonQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpLNaznQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpLComNaznQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpZonaQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpLOblNaznQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpLZNaznQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpComQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpPomKindQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpCreateReasonQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpLArTypeQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpCheckNameQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpLZNaznNlgQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpServitudeReasonQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpClassificationQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpClassificationCategoryQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"zkSpFormQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"zkSpKatQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"zkSpPlanDurationQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"zkSpViolationQry", "Calc_AdmSpTypeIDList", TProviderFlags {}},
    TFieldFlagRow {"SpMenuQry", "LastAccess", TProviderFlags {}},
    // the subject of a register by its name, written by its code
    TFieldFlagRow {"SpReestrQry", "UrFizName", TProviderFlags {}},
    // the report objects: a union, its book's columns named
    TFieldFlagRow {"SpRepObjQry", "ID", kDefaultProviderFlags | pfInKey, "SpRepObj.ID"},
    TFieldFlagRow {"SpRepObjQry", "Name", kDefaultProviderFlags, "SpRepObj.Name"},
    TFieldFlagRow {"SpRepObjQry", "WorkName", kDefaultProviderFlags, "SpRepObj.WorkName"},
    TFieldFlagRow {"SpRepObjQry", "CanModify", kDefaultProviderFlags, "SpRepObj.CanModify"},
    TFieldFlagRow {"SpRepObjQry", "IsDel", kDefaultProviderFlags, "SpRepObj.IsDel"},
    TFieldFlagRow {"SpRepObjQry", "LastAccess", TProviderFlags {}},
    TFieldFlagRow {"SpDataTypeQry", "ID", kDefaultProviderFlags | pfInKey},
    TFieldFlagRow {"cfgSpMoreFieldsQry", "ID", kDefaultProviderFlags | pfInKey},
    TFieldFlagRow {"cfgSpTypeQry", "ID", kDefaultProviderFlags | pfInKey},
    TFieldFlagRow {"cfgSpTypeQry", "QueryName", TProviderFlags {}},
    TFieldFlagRow {"cfgSpTypeQry", "TableName", TProviderFlags {}},
    TFieldFlagRow {"cfgSpTypeQry", "DisableMenu", TProviderFlags {}},
    TFieldFlagRow {"SavedFilterQry", "ID", kDefaultProviderFlags | pfInKey},
    TFieldFlagRow {"TransferenceEstateQry_", "MasterTable", TProviderFlags {}},
    TFieldFlagRow {"RegRosreestrQry", "DogSubj", TProviderFlags {}},
    TFieldFlagRow {"RegRosreestrQry", "DogObj", TProviderFlags {}},
    TFieldFlagRow {"TransferGNGQry", "ObjAdr", TProviderFlags {}},
    TFieldFlagRow {"_OwnersDLQry", "OwnerDocIn", TProviderFlags {}},
    TFieldFlagRow {"_OwnerKznDLQry", "OwnerDocIn", TProviderFlags {}},
    TFieldFlagRow {"_OwnerKznDOLQry", "OwnerDocOut", TProviderFlags {}},
    TFieldFlagRow {"_OwnerKaznaKoefQry", "AppartKoef", TProviderFlags {}},
    TFieldFlagRow {"_OwnerKaznaLKoefQry", "LandKoef", TProviderFlags {}},
    TFieldFlagRow {"_OwnerKaznaArSumQry", "AppartArSum", TProviderFlags {}},
    TFieldFlagRow {"_OwnerKaznaLArSumQry", "LandArSum", TProviderFlags {}},
    TFieldFlagRow {"PictQry", "Pict", TProviderFlags {}},
    TFieldFlagRow {"ClassificationDLQry", "ClassificationDocOsn", TProviderFlags {}},
    TFieldFlagRow {"ClassificationDOLQry", "ClassificationDocOut", TProviderFlags {}},
    // joined and computed columns of the payment lists: shown, never written
    TFieldFlagRow {"_UNachPlatDLQry", "Name", TProviderFlags {}},
    TFieldFlagRow {"_UNachPlatDLQry", "Prim", TProviderFlags {}},
    // the export journal saves its processing state, read through a cast from the newest log row
    TFieldFlagRow {"UINQry", "UINSpState_ID", kDefaultProviderFlags, "UIN_log.UINSpState_ID"},
    TFieldFlagRow {"UPlatOperQry", "UserName", TProviderFlags {}},
    TFieldFlagRow {"UPlatOperQry", "PlatOperType", TProviderFlags {}},
    TFieldFlagRow {"UPlatOperQry", "RepObj", TProviderFlags {}},
    TFieldFlagRow {"UPlatOperQry", "OtkatUserName", TProviderFlags {}},
    TFieldFlagRow {"UPlatOperQry", "KBK", TProviderFlags {}},
    TFieldFlagRow {"UPlatOperQry", "ArName", TProviderFlags {}},
    TFieldFlagRow {"UPlatOperQry", "Period", TProviderFlags {}},
    TFieldFlagRow {"UPlatOperQry", "EndPeriod", TProviderFlags {}},
    TFieldFlagRow {"UppJournalQry", "UserName", TProviderFlags {}},
    TFieldFlagRow {"UppJournalQry", "PSumma", TProviderFlags {}},
    // the journal's handler stamps when a document was added, though the list never sends it
    TFieldFlagRow {"UppJournalQry", "AddDat", kDefaultProviderFlags, "UppJournal.AddDat"},
    TFieldFlagRow {"UppJournalQry", "_OSumma", TProviderFlags {}},
    TFieldFlagRow {"UppJournalQry", "_PlatDocType", TProviderFlags {}},
    TFieldFlagRow {"UPPDistribQry", "DogNum", TProviderFlags {}},
    TFieldFlagRow {"UPPDistribQry", "SubjName", TProviderFlags {}},
    TFieldFlagRow {"SpMenuReestrQry", "Name", TProviderFlags {}},
    TFieldFlagRow {"SpMenuReestrQry", "cfgSpQueryName_ID", TProviderFlags {}},
    TFieldFlagRow {"SpMenuReestrQry", "cfgSpTableName_ID", TProviderFlags {}},
    // the pledges' joined and computed columns (the main contract's, the party's, the counts)
    TFieldFlagRow {"ZalogQry", "DogBegDat", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "DogPlanEndDat", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "DogEndDat", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "MainSpArDogType_ID", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "HasChild", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "CreditOrganization", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "ProjectCurator", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "SummaOfCollateral", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "SummaOfObjectsPledged", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "SummaOfCredit", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "AssessedCost", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "ArIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "ObjIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "ObjCount", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "TEKARLGOTSUM", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "TekArTextSum", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "TekArSTextSum", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "ArName", TProviderFlags {}},
    TFieldFlagRow {"ZalogQry", "ArID", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "DogBegDat", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "DogPlanEndDat", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "DogEndDat", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "MainSpLArDogType_ID", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "HasChild", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "CreditOrganization", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "ProjectCurator", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "SummaOfCollateral", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "SummaOfObjectsPledged", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "SummaOfCredit", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "AssessedCost", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "ArIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "ObjIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "ObjCount", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "TEKARLGOTSUM", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "TekArTextSum", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "TekArSTextSum", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "ArName", TProviderFlags {}},
    TFieldFlagRow {"LZalogQry", "ArID", TProviderFlags {}},
    // the tax potentials' joined and computed columns
    TFieldFlagRow {"NalogQry", "ArName", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "AdrArea", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Gorod", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Rai", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "NP", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Street", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Dom", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Korpus", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Litera", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "kv", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "AdrOther", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Dolja_Up", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Area", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Dolja_Down", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Kadastr", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "SpRai_ID", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "S", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "TEKARLGOTSUM", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Kvartal", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "DocOsnList", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "DocRegList", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "DogS", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "ObjIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "BalName", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "BalID", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "ArIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "MunObr", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "AdrStr", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "Room", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "BalINN", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "BalBegDat", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "ObjCount", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "DopField1", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "DopField2", TProviderFlags {}},
    TFieldFlagRow {"NalogQry", "ForObjActiveArObj_ID", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ArName", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "AdrArea", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Gorod", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Rai", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "NP", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Street", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Dom", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Korpus", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Litera", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "kv", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "AdrOther", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ArIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "SpRai_ID", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "DogS", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "S", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "TekArLgotSum", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Dolja_Up", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Dolja_Down", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "KNum", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Kadastr", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ObjIsSMBusiness", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Kvartal", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Area", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "DocOsnList", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "DocRegList", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "DocsBuildOnZUList", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ZP_Name", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ZP_ID", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "CadastrCost", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "MunObr", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "AdrStr", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "Room", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ZP_INN", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ZP_BegDat", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "BalName", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "BalID", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "BalINN", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "BalBegDat", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ObjCount", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "DopField1", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "DopField2", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "LZNaznNlgVal", TProviderFlags {}},
    TFieldFlagRow {"LNalogQry", "ForObjActiveArObj_ID", TProviderFlags {}},
    TFieldFlagRow {"SpReportsQry", "LinkedReportName", TProviderFlags {}},
    // the catalogue is read without its templates; a template the catalogue window loads is written
    TFieldFlagRow {"SpReportsQry", "Body", pfInUpdate, "SpReports.Body"},
    // an attribute of a group as the attribute view keys it: computed, never written
    TFieldFlagRow {"cfgSpAttributesInGroupQry", "sysSpAttributesView_ID", TProviderFlags {}},
    TFieldFlagRow {"cfgSpAttributesInGroupQry", "AttributeName", TProviderFlags {}},
    TFieldFlagRow {"cfgSpAttributesInGroupQry", "KindName", TProviderFlags {}},
    // a user's default filter shows the user's name, post and department: never written
    TFieldFlagRow {"_cfgDefFilterQry", "FullName", TProviderFlags {}},
    TFieldFlagRow {"_cfgDefFilterQry", "Dolg", TProviderFlags {}},
    TFieldFlagRow {"_cfgDefFilterQry", "Otdel", TProviderFlags {}},
    TFieldFlagRow {"RepObjQry", "Name", TProviderFlags {}},
    TFieldFlagRow {"SpQueryQry", "themename", TProviderFlags {}},
    // The contract lists show the main contract's dates and kind beside the row's own: never written.
    TFieldFlagRow {"ArendaQry", "DogBegDat", TProviderFlags {}},
    TFieldFlagRow {"ArendaQry", "DogPlanEndDat", TProviderFlags {}},
    TFieldFlagRow {"ArendaQry", "DogEndDat", TProviderFlags {}},
    TFieldFlagRow {"ArendaQry", "MainSpArDogType_ID", TProviderFlags {}},
    TFieldFlagRow {"LArendaQry", "DogBegDat", TProviderFlags {}},
    TFieldFlagRow {"LArendaQry", "DogPlanEndDat", TProviderFlags {}},
    TFieldFlagRow {"LArendaQry", "DogEndDat", TProviderFlags {}},
    TFieldFlagRow {"LArendaQry", "MainSpLArDogType_ID", TProviderFlags {}},
    // Shares and areas of four decimals are read as decimals (cast, which loses their column): written
    // back to their own columns.
    TFieldFlagRow {"_ArObjDoljaQry", "Dolja_Up", kDefaultProviderFlags, "ArObj_Dolja.Dolja_Up"},
    TFieldFlagRow {"_ArObjDoljaQry", "Dolja_Down", kDefaultProviderFlags, "ArObj_Dolja.Dolja_Down"},
    TFieldFlagRow {"ArSubjQry_", "Dolja_Up", kDefaultProviderFlags, "ArSubj.Dolja_Up"},
    TFieldFlagRow {"ArSubjQry_", "Dolja_Down", kDefaultProviderFlags, "ArSubj.Dolja_Down"},
    TFieldFlagRow {"LArSubjQry_", "Dolja_Up", kDefaultProviderFlags, "ArSubj.Dolja_Up"},
    TFieldFlagRow {"LArSubjQry_", "Dolja_Down", kDefaultProviderFlags, "ArSubj.Dolja_Down"},
    TFieldFlagRow {"LNaznQry_", "Dolja_Up", kDefaultProviderFlags, "LNazn.Dolja_Up"},
    TFieldFlagRow {"LNaznQry_", "Dolja_Down", kDefaultProviderFlags, "LNazn.Dolja_Down"},
    TFieldFlagRow {"_NaznQry", "Dolja_Up", kDefaultProviderFlags, "LNazn.Dolja_Up"},
    TFieldFlagRow {"_NaznQry", "Dolja_Down", kDefaultProviderFlags, "LNazn.Dolja_Down"},
    TFieldFlagRow {"_OwnerKaznaLNaznQry", "Dolja_Up", kDefaultProviderFlags, "LNazn.Dolja_Up"},
    TFieldFlagRow {"_OwnerKaznaLNaznQry", "Dolja_Down", kDefaultProviderFlags, "LNazn.Dolja_Down"},
    TFieldFlagRow {"_LSubArQry", "Dolja_Up", kDefaultProviderFlags, "LSubAr.Dolja_Up"},
    TFieldFlagRow {"_LSubArQry", "Dolja_Down", kDefaultProviderFlags, "LSubAr.Dolja_Down"},
    TFieldFlagRow {"_OwnerKznServitQry", "S", kDefaultProviderFlags, "Servitude.S"},
    TFieldFlagRow {"ArServitudeQry", "S", kDefaultProviderFlags, "Servitude.S"},
    TFieldFlagRow {"_ArCreditPeriodQry", "PercentVal", kDefaultProviderFlags, "ArCreditPeriod.PercentVal"},
    TFieldFlagRow {"zkObjQry", "MeasureS", kDefaultProviderFlags, "zkObj.MeasureS"},
    TFieldFlagRow {"ArObjQry_", "S", kDefaultProviderFlags, "ArObj.S"},
    TFieldFlagRow {"SpStateQry", "ID", pfInUpdate | pfInWhere | pfInKey, "SpState.ID"},
    TFieldFlagRow {"SpStateQry", "LastAccess", pfInUpdate, "SpState.LastAccess"},
    // a plot's permitted use shows its current classification when it has one, and is the plot's own
    // column all the same
    TFieldFlagRow {"LandQry", "Descript", kDefaultProviderFlags, "Land.Descript"},
    // the quick-search texts are the database's, which rewrites them when what they name changes,
    // also within the save that changes it: never written from a card, never a test of a change
    TFieldFlagRow {"ArendaQry", "QFilterMain", TProviderFlags {}, "Arenda.QFilterMain"},
    TFieldFlagRow {"ArendaQry", "QFilterAdr", TProviderFlags {}, "Arenda.QFilterAdr"},
    TFieldFlagRow {"LArendaQry", "QFilterMain", TProviderFlags {}, "LArenda.QFilterMain"},
    TFieldFlagRow {"LArendaQry", "QFilterAdr", TProviderFlags {}, "LArenda.QFilterAdr"},
    TFieldFlagRow {"IskQry_", "QFilterMain", TProviderFlags {}, "Isk.QFilterMain"},
    TFieldFlagRow {"IskQry_", "QFilterAdr", TProviderFlags {}, "Isk.QFilterAdr"},
};

// The claims list's filters are numbers, -1 when not used.
constexpr std::array kParamTypes {
    TParamTypeRow {"IskQry_", "ARENDA_ID", TFieldType::ftInteger},
    TParamTypeRow {"IskQry_", "OBJ_ID", TFieldType::ftInteger},
    TParamTypeRow {"IskQry_", "ZKMAIN_ID", TFieldType::ftInteger},
    TParamTypeRow {"IskQry_", "SUBJ_ID", TFieldType::ftInteger},
};

// The tables indexed once by their names in lower case; every module looks its rows up.
struct TIndex {
    // Two ways into the same rows of kProviders, by provider name and by query name. The values
    // are plain pointers into the constant table and own nothing. A null is never stored, so a
    // null answer from either hash can only mean that the name is not there. ProvidersByQuery can
    // hold fewer entries than Providers, because rows without a query are left out of it.
    QHash<QString, const TProviderRow*> Providers, ProvidersByQuery;
    // Only one hash is needed for both parts of the name, since the look-ups by field always know
    // the query as well. It cannot list the fields of one query; PacketFieldFlags goes through the
    // table itself for that.
    QHash<QString, const TFieldFlagRow*> Fields; // "query.field"

    // Fills the three hashes in one pass over each table. The addresses it stores stay good
    // because kProviders and kFieldFlags are constants at namespace scope and live as long as the
    // process; an index over a local or growing container would be left with dangling pointers.
    // Inserting a key that is already there replaces its value, so a repeated name raises no
    // error: the row further down the table silently hides the one above it.
    TIndex()
    {
        // The loop variable has to stay a reference. With a copy, &r would be the address of the
        // loop's own variable, and every entry would point to an object that is gone after the
        // loop.
        for (const TProviderRow& r : kProviders) {
            // The key is folded to lower case here and the look-up folds its argument the same
            // way; both must change together or nothing is found. QString::toLower does not depend
            // on the machine's locale, so an "I" in a name becomes "i" everywhere, also under a
            // Turkish locale.
            Providers.insert(QString::fromLatin1(r.Provider).toLower(), &r);
            // Some rows have no query, such as UnivarsalStoredProcProv and DoljaProv_. Without
            // this test both would be stored under the empty key, the second replacing the first,
            // and a look-up with an empty query name would answer the row of DoljaProv_ instead of
            // null.
            if (r.Query)
                ProvidersByQuery.insert(QString::fromLatin1(r.Query).toLower(), &r);
        }
        // As above, the reference matters because its address is kept. The key comes from
        // FieldKey, the same function the look-up uses, so the two sides cannot drift apart in
        // case or separator.
        for (const TFieldFlagRow& r : kFieldFlags)
            Fields.insert(FieldKey(QString::fromLatin1(r.Query), QString::fromLatin1(r.Field)), &r);
    }
    // Makes the one key under which a field's row is stored and sought. Both the constructor and
    // FindFieldRow go through it; a change of the form made here reaches both at once. It builds
    // new strings on each call, so a look-up by field costs a little more than the hash search
    // itself.
    static QString FieldKey(const QString& AQuery, const QString& AField)
    {
        // For example, "spNaznQry" and "Calc_AdmSpTypeIDList" give
        // "spnaznqry.calc_admsptypeidlist", and so does any other mix of capitals. The dot keeps
        // the two parts apart: without it, a query "ab" with a field "c" and a query "a" with a
        // field "bc" would share the key "abc". This holds as long as the query and field names
        // themselves have no dot, which is so in kFieldFlags; the dotted names there are origins
        // and do not enter the key.
        return AQuery.toLower() + QLatin1Char('.') + AField.toLower();
    }
};

// The single access point to the index. The look-ups call it each time instead of keeping a global
// object, so the index is there whenever the first of them runs, even one made while other static
// objects are still being set up.
const TIndex& Index()
{
    // Built on the first call and kept until the process ends. The language lets one thread build
    // it while others that arrive meanwhile wait, so connections with threads of their own need no
    // lock for it. It is const, and after building it is only read; an entry added later, while
    // other threads look names up, would break that.
    static const TIndex index;
    // Handed out by reference, so a look-up copies no hash.
    return index;
}

// Gives the row for one field of one query, or null when the table has none, which is the normal
// case for a field that follows the default. FieldProviderFlags and FieldOrigin both stand on it,
// and each has to test the result before it reads the row.
const TFieldFlagRow* FindFieldRow(const QString& AQuery, const QString& AField)
{
    // QHash::value answers a default-made value for a missing key, and for a pointer that is null.
    // Unlike operator[] on a hash that can be changed, it adds no entry for the missing name.
    return Index().Fields.value(TIndex::FieldKey(AQuery, AField));
}

} // namespace

// Gives the whole provider table in the order it is written, for callers that go through all of
// it. Nothing is copied: the span looks at the constant array and stays valid for the life of the
// process. It holds the rows without a query too, so a caller has to expect a null Query, which
// the look-up by query name never meets.
std::span<const TProviderRow> ProviderRows()
{
    // The array works out its own length from its rows, and the span takes the length from the
    // array. Adding or removing a row therefore needs no count changed anywhere here.
    return kProviders;
}

// Gives all the field rows, for callers that need more than one field at a time. The rows appear
// as written, with duplicates if there were any, whereas the look-ups by name would see just the
// last of them. A field that is missing here is not an error but one with the default flags and no
// origin of its own.
std::span<const TFieldFlagRow> FieldFlagRows()
{
    // A view of the constant table, not a copy; its pointers to names and origins are string
    // literals and remain valid with it.
    return kFieldFlags;
}

// Gives the parameters whose type is set by hand. This table has no index and no look-up function
// of its own, so a caller goes through the rows and compares the names itself, and has to decide
// about case for itself as well. The parameters listed now all belong to IskQry_ and are all
// integers; for a parameter without a row this table says nothing.
std::span<const TParamTypeRow> ParamTypeRows()
{
    // With so few rows a plain pass costs less than building and searching a hash.
    return kParamTypes;
}

// Finds a provider by its name in any mix of capitals, so "SPRAIPROV" and "SpRaiProv" answer the
// same row. The rest of the name has to match exactly: a leading or trailing underscore counts,
// and "KoefProv_" and "_KoefProv" are two different providers with different queries. The answer
// is null for an unknown name, and callers must test it. The pointer belongs to the table and must
// not be deleted.
const TProviderRow* FindProviderRow(const QString& AProvider)
{
    // The name is folded here because the index keys are in lower case; a name passed on as it
    // came would be found only if it had no capitals.
    return Index().Providers.value(AProvider.toLower());
}

// Finds the provider that reads a given query, or null when no row names the query. It is needed
// because a query's name cannot be safely made from its provider's by swapping the ending:
// "MyKoef" belongs to ImpKoefProv and "SpDocks" to SpDocksProv. Should two rows name the same
// query, this answers the later one, while FindProviderRow still finds both by their own names.
const TProviderRow* FindProviderRowByQuery(const QString& AQuery)
{
    // An empty query name gives null, since the rows without a query were kept out of this hash.
    return Index().ProvidersByQuery.value(AQuery.toLower());
}

// Tells which flags the server's table gives a field. It looks at that table alone and knows
// nothing of the marks in the client's data sets, so for a field that just the client marks as a
// key or as not sent back it answers the default, where PacketFieldFlags would report a
// difference. A misspelt query or field also gets the default, without any sign that nothing was
// found.
TProviderFlags FieldProviderFlags(const QString& AQuery, const QString& AField)
{
    // One search serves both the test and the value; the row is not looked up a second time.
    const TFieldFlagRow* r = FindFieldRow(AQuery, AField);
    // No row and a row with empty flags are different things. For rUsersQry and Password there is
    // a row, and its empty flags are the answer; for a field without a row the answer is
    // kDefaultProviderFlags. Testing the flags instead of the pointer would turn the first case
    // into the second and make the field writable.
    return r ? r->Flags : kDefaultProviderFlags;
}

// Names the table and column a field's value belongs to, as "Table.Column", for fields whose own
// name does not lead there, such as those read through a cast or a union. _OwnerKaznaArSumQry and
// ArTextSum give "ArSum.ArTextSum". An empty string means that the table names no origin; the
// caller cannot tell from it whether the field has a row.
QString FieldOrigin(const QString& AQuery, const QString& AField)
{
    // The field can have a row for its flags alone, so finding a row does not yet mean there is an
    // origin.
    const TFieldFlagRow* r = FindFieldRow(AQuery, AField);
    // && binds more tightly than ?:, so this reads as (r && r->Origin) ? text : empty, and the
    // pointer is tested before Origin is read through it. For rUsersQry and Password the row
    // exists but its Origin is null, so the answer is empty.
    return r && r->Origin ? QString::fromLatin1(r->Origin) : QString();
}

// Lists the fields of a provider's packet whose flags or origin need saying; a field that is not
// in the list has the default flags. It works in three steps: gather the client's marks per field,
// turn them into flags and keep those that differ from the default, then lay the rows of
// kFieldFlags over the result. The two arguments are used apart, AProvider for the client's data
// sets and AQuery for the server's rows, and nothing here checks that they belong together: a
// wrong pair would mix the marks of one provider with the rows of another.
std::vector<TPacketFieldFlags> PacketFieldFlags(const QString& AProvider, const QString& AQuery)
{
    using namespace client::datasets;
    // What the client's data sets say about one field, added up over all data sets that read the
    // provider. It lives only inside this function, between gathering and turning into flags.
    struct TMarks {
        // Keeps the spelling of the data set that named the field first; later data sets with
        // other capitals join the same entry. This spelling also goes out in the result.
        QString Field;
        // Written and NotSentBack are not opposites: both become true when one data set sends the
        // field back and another does not. Each entry gets at least one of them as soon as it is
        // made.
        bool Key = false, Written = false, NotSentBack = false;
    };
    // A vector and not a hash, so that the fields keep the order in which the data sets first name
    // them and the result comes out the same on each call.
    std::vector<TMarks> marks;
    // Finds the entry of a field or adds it. The reference it returns points into the vector, and
    // a later call may add an entry and move the vector's contents, so a reference must not be
    // kept across calls. The loop below takes one, finishes with it and only then asks for the
    // next.
    auto marksOf = [&](const QString& AField) -> TMarks& {
        // A plain search is enough here: it runs over the fields of one provider, not over the
        // whole catalogue.
        for (TMarks& m : marks)
            if (m.Field.compare(AField, Qt::CaseInsensitive) == 0)
                return m;
        // A new entry starts with all three marks false. Since C++17 emplace_back returns a
        // reference to the element it has just added, also when the vector had to move to make
        // room.
        return marks.emplace_back(TMarks {AField});
    };
    // The search does not stop at the first match, because several data sets may read the same
    // provider and each may mark its fields in its own way. Stopping early would make the answer
    // depend on which data set stands first in the catalogue.
    for (const TDataSetRow* row : CatalogueDataSets()) {
        // The test for null comes first because a data set can be without a provider. A
        // QLatin1String made from null is an empty string, so without the test such data sets
        // would match an empty AProvider and lend it their marks.
        if (!row->Provider || AProvider.compare(QLatin1String(row->Provider), Qt::CaseInsensitive) != 0)
            continue;
        // The fields are looked up by the data set's name, not by the provider's, so that two data
        // sets on one provider each bring their own list.
        for (const TFieldRow& f : FieldRows(QString::fromLatin1(row->Name))) {
            // Only fields of the kind fkData count. A field of any other kind adds no entry and no
            // mark; if it did, one without fmNotSentBack would make a column count as written
            // although no data set sends it.
            if (f.Kind != db::TFieldKind::fkData)
                continue;
            // Taken anew for each field. This reference is good only until the next call of
            // marksOf.
            TMarks& m = marksOf(QString::fromLatin1(f.Name));
            // One data set that marks the field as a key is enough, and a later one without the
            // mark does not take it away. Marks is a set of bits, so the & picks out the key bit
            // whatever else is set.
            m.Key = m.Key || (f.Marks & fmKey);
            // Records both sides instead of letting the last data set decide. Say one data set
            // lists a field with fmNotSentBack and another lists it without: the entry ends with
            // NotSentBack and Written both true, and the next step then leaves the field writable
            // for the data set that does send it.
            if (f.Marks & fmNotSentBack)
                m.NotSentBack = true;
            else
                m.Written = true;
        }
    }
    // At first this holds the entries that come from the client's marks; the server's rows are
    // added to it or replace them further down.
    std::vector<TPacketFieldFlags> r;
    // Runs after all data sets have been read, since whether a field is written at all is known
    // only then.
    for (const TMarks& m : marks) {
        // The flags are emptied only if every data set that lists the field marks it as not sent
        // back. With NotSentBack true and Written false the result is no flags; with both true, or
        // with Written alone, it is the default. A field that one window shows and another edits
        // therefore stays writable.
        TProviderFlags flags = m.NotSentBack && !m.Written ? TProviderFlags {} : kDefaultProviderFlags;
        // The key flag is added after the choice above and not made part of it. A key that no data
        // set sends back so ends with pfInKey alone: it still serves to find the row but carries
        // none of the default flags. Adding it before would lose it when the flags are emptied.
        if (m.Key)
            flags |= pfInKey;
        // A field with the default flags is left out, which keeps the list short and gives a
        // missing entry its meaning. The third value is false for these entries, marking them as
        // drawn from the client's data sets, and their origin is empty because the client's marks
        // name none.
        if (flags != kDefaultProviderFlags)
            r.push_back({m.Field, flags, false, QString()});
    }
    // This pass has to come second, because its rows replace what the client's marks gave. It
    // reads the table and not the index: the index answers for one known field, while here all
    // rows of a query are wanted.
    for (const TFieldFlagRow& f : kFieldFlags) {
        // For SpStateQry two rows pass this test, ID and LastAccess; for LandQry just one,
        // Descript. An empty AQuery, as for a provider without a query, matches no row, and then
        // the result rests on the client's marks alone.
        if (AQuery.compare(QLatin1String(f.Query), Qt::CaseInsensitive) != 0)
            continue;
        // Made up before the search, since both branches below need it. It is empty for a row that
        // sets flags without naming a column.
        const QString origin = f.Origin ? QString::fromLatin1(f.Origin) : QString();
        // Looks through the client's entries and also through those this loop has already added.
        // Two rows for the same field therefore still end as one entry, with the later row's
        // values, which agrees with the look-up by name. Case is ignored because the client's
        // catalogue and this table may spell a field differently.
        auto it = std::find_if(r.begin(), r.end(),
            [&](const TPacketFieldFlags& p) { return p.Field.compare(QLatin1String(f.Field), Qt::CaseInsensitive) == 0; });
        // A row is added even when its flags equal the default, unlike a client's mark: Descript
        // of LandQry has the default flags, and its origin "Land.Descript" would be lost
        // otherwise. A field found above has its entry replaced whole, not merged, so a key known
        // from the client's marks stays a key only if the row itself has pfInKey. The name stays
        // as the client spells it, and the third value becomes true, marking the entry as one from
        // this table.
        if (it == r.end())
            r.push_back({QString::fromLatin1(f.Field), f.Flags, true, origin});
        else
            *it = {it->Field, f.Flags, true, origin};
    }
    // The client's marked fields come first, in the order the data sets name them, then the fields
    // known from this table alone, in the table's order. Each field appears once. The list is
    // empty when neither side has anything to say, and then every field of the packet follows the
    // default.
    return r;
}

} // namespace ormel::server

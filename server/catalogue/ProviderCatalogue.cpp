#include "server/catalogue/ProviderCatalogue.h"

#include <QHash>
#include <array>

namespace ormel::server {

namespace {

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
    TProviderRow {"SpUserOtdelProv", "SpUserOtdelQry"},
    TProviderRow {"SpUserOperTypeProv", "SpUserOperTypeQry"},
    TProviderRow {"SpTelTypeProv", "SpTelTypeQry"},
    TProviderRow {"SpTelVladProv", "SpTelVladQry"},
    TProviderRow {"SpDocNaprProv", "SpDocNaprQry"},
    TProviderRow {"SpWallMaterialProv", "SpWallMaterialQry"},
    // the object card
    TProviderRow {"AppartProv", "AppartQry"},
    TProviderRow {"LandProv", "LandQry"},
    TProviderRow {"BuildProv", "BuildQry"},
    TProviderRow {"CardsProv", "CardsQry"},
    TProviderRow {"_PartsKoefProv", "_PartsKoefQry"},
    TProviderRow {"_PartsNaznProv", "_PartsNaznQry"},
    TProviderRow {"_PartsDescProv", "_PartsDescQry"},
    TProviderRow {"TransferenceEstateProv_", "TransferenceEstateQry_"},
    TProviderRow {"_TransferedEstateProv", "_TransferedEstateQry"},
    TProviderRow {"RegRosreestrProv", "RegRosreestrQry"},
    TProviderRow {"TransferGNGProv", "TransferGNGQry"},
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
    TProviderRow {"_OwnerKznDLProv", "_OwnerKznDLQry"},
    TProviderRow {"_OwnerKznDOLProv", "_OwnerKznDOLQry"},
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
    TProviderRow {"SavedFilterProv", "SavedFilterQry"},
    // The layouts of the user's forms, grids and tree lists; written by its handler only.
    TProviderRow {"UserStorageProv", "UserStorageQry", db::poPropagateChanges, "OrmelDB", nullptr, nullptr,
        "UserStorageProvBeforeUpdateRecord", db::TUpdateMode::upWhereKeyOnly, "User_ID"},
    TProviderRow {"cfgSpDefFilterProv", "cfgSpDefFilterQry"},
    TProviderRow {"cfgDefFilterProv", "cfgDefFilterQry"},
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
    TProviderRow {"ArendaProv", "ArendaQry"},
    TProviderRow {"LArendaProv", "LArendaQry"},
    TProviderRow {"ZalogProv", "ZalogQry"},
    TProviderRow {"LZalogProv", "LZalogQry"},
    TProviderRow {"ArObjProv_", "ArObjQry_"},
    TProviderRow {"PartsProv_", "PartsQry_"},
    TProviderRow {"_ArObjDoljaProv", "_ArObjDoljaQry"},
    TProviderRow {"_LKoefProv", "_LKoefQry"},
    TProviderRow {"_NaznProv", "_NaznQry"},
    TProviderRow {"_KoefProv", "_KoefQry"},
    TProviderRow {"_ZonaProv", "_ZonaQry"},
    TProviderRow {"_ArObjFProv", "_ArObjFQry"},
    TProviderRow {"__PNaznProv", "__PNaznQry"},
    TProviderRow {"__PKoefProv", "__PKoefQry"},
    TProviderRow {"__PDescProv", "__PDescQry"},
    TProviderRow {"_ANaznProv", "_ANaznQry"},
    TProviderRow {"_SubArProv", "_SubArQry"},
    TProviderRow {"ArSubjProv_", "ArSubjQry_"},
    TProviderRow {"LArSubjProv_", "LArSubjQry_"},
    TProviderRow {"_LSubArProv", "_LSubArQry"},
    TProviderRow {"FormulaProv", "FormulaQry"},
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
    TProviderRow {"UppJournalProv", "UppJournalQry"},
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
    TProviderRow {"UINProv", "UINQry"},
    TProviderRow {"UIPProv", "UIPQry"},
    TProviderRow {"UINUIPProv", "UINUIPQry"},
    TProviderRow {"UINSpStateProv", "UINSpStateQry"},
    TProviderRow {"UINSpStatusProv", "UINSpStatusQry"},
    TProviderRow {"UINSettingsOrgProv", "UINSettingsOrgQry"},
    // Subjects and documents, capital repair, claims, the large-family queue and land control.
    TProviderRow {"UrFizProv", "UrFizQry"},
    TProviderRow {"DocsProv", "DocsQry"},
    TProviderRow {"_TransferGNGDocsProv", "_TransferGNGDocsQry"},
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
    TProviderRow {"DocsAccountingPropertyProv", "DocsAccountingPropertyQry"},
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
    TProviderRow {"CitizensManyChildrenProv", "CitizensManyChildrenQry"},
    TProviderRow {"IskProv_", "IskQry_"},
    TProviderRow {"IskEtapCardProv", "IskEtapCardQry"},
    TProviderRow {"PredIskNotClosedProv", "PredIskNotClosedQry"},
    TProviderRow {"zkMainProv", "zkMainQry"},
    TProviderRow {"zkPlanProv", "zkPlanQry"},
    TProviderRow {"FamilyProv_", "FamilyQry_"},
    TProviderRow {"IskPlaintiffProv", "IskPlaintiffQry"},
    TProviderRow {"IskRespondentProv", "IskRespondentQry"},
    TProviderRow {"IskThirdSideProv", "IskThirdSideQry"},
    TProviderRow {"IskEtapDLProv", "IskEtapDLQry"},
    TProviderRow {"IskEtapDOLProv", "IskEtapDOLQry"},
    TProviderRow {"IskMeetingProv", "IskMeetingQry"},
    TProviderRow {"IskMeetingAgendaProv", "IskMeetingAgendaQry"},
    TProviderRow {"IskMeetingMembersProv", "IskMeetingMembersQry"},
    TProviderRow {"CMCApplicantProv", "CMCApplicantQry"},
    TProviderRow {"CMCStageProv", "CMCStageQry"},
    TProviderRow {"FamilyDocsLinkProv", "FamilyDocsLinkQry"},
    TProviderRow {"zkEtapProv", "zkEtapQry"},
    TProviderRow {"_zkEtapDLProv", "_zkEtapDLQry"},
    TProviderRow {"zkObjProv", "zkObjQry"},
    TProviderRow {"zkViolationProv", "zkViolationQry"},
    TProviderRow {"zkPrescriptProv", "zkPrescriptQry"},
    TProviderRow {"zkPhotoProv", "zkPhotoQry"},
    TProviderRow {"zkCrossOrgProv", "zkCrossOrgQry"},
    TProviderRow {"zkUserEtapRemReadProv", "zkUserEtapRemReadQry"},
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
    // over the module's stored procedure a client names (SetUniversalStoredProcName), never a text of its own
    TProviderRow {"UnivarsalStoredProcProv", nullptr, db::TProviderOptions {}},
};

constexpr std::array kFieldFlags {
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
    TFieldFlagRow {"SpStateQry", "ID", pfInUpdate | pfInWhere | pfInKey, "SpState.ID"},
    TFieldFlagRow {"SpStateQry", "LastAccess", pfInUpdate, "SpState.LastAccess"},
};

// The tables indexed once by their names in lower case; every module looks its rows up.
struct TIndex {
    QHash<QString, const TProviderRow*> Providers, ProvidersByQuery;
    QHash<QString, const TFieldFlagRow*> Fields; // "query.field"

    TIndex()
    {
        for (const TProviderRow& r : kProviders) {
            Providers.insert(QString::fromLatin1(r.Provider).toLower(), &r);
            if (r.Query)
                ProvidersByQuery.insert(QString::fromLatin1(r.Query).toLower(), &r);
        }
        for (const TFieldFlagRow& r : kFieldFlags)
            Fields.insert(FieldKey(QString::fromLatin1(r.Query), QString::fromLatin1(r.Field)), &r);
    }
    static QString FieldKey(const QString& AQuery, const QString& AField)
    {
        return AQuery.toLower() + QLatin1Char('.') + AField.toLower();
    }
};

const TIndex& Index()
{
    static const TIndex index;
    return index;
}

const TFieldFlagRow* FindFieldRow(const QString& AQuery, const QString& AField)
{
    return Index().Fields.value(TIndex::FieldKey(AQuery, AField));
}

} // namespace

std::span<const TProviderRow> ProviderRows()
{
    return kProviders;
}

std::span<const TFieldFlagRow> FieldFlagRows()
{
    return kFieldFlags;
}

const TProviderRow* FindProviderRow(const QString& AProvider)
{
    return Index().Providers.value(AProvider.toLower());
}

const TProviderRow* FindProviderRowByQuery(const QString& AQuery)
{
    return Index().ProvidersByQuery.value(AQuery.toLower());
}

TProviderFlags FieldProviderFlags(const QString& AQuery, const QString& AField)
{
    const TFieldFlagRow* r = FindFieldRow(AQuery, AField);
    return r ? r->Flags : kDefaultProviderFlags;
}

QString FieldOrigin(const QString& AQuery, const QString& AField)
{
    const TFieldFlagRow* r = FindFieldRow(AQuery, AField);
    return r && r->Origin ? QString::fromLatin1(r->Origin) : QString();
}

} // namespace ormel::server

/*
 * Keeps a table of the calls the client's windows accept, keyed by class and entry name, and turns
 * a caller's named arguments into the two positional lists a window gets: plain values and
 * datasets. The caller wraps each argument in a TWindowArg; CheckWindowCall finds the row, throws
 * EOrmelError for unknown, repeated, missing or wrongly typed arguments, and lays out the rest in
 * the row's order. Positions therefore come from the table alone, not from the caller. The table
 * is built once, on first use, and not changed afterwards, so pointers and references into it stay
 * good for the run.
 */
#include "client/services/core/WindowContracts.h"

#include "core/OrmelError.h"

namespace ormel::client::services {

namespace {

using enum TWindowArgType;

// The rows, one per window (or window entry) the openers reach; the arguments in the order of the
// window's Init.
const std::vector<TWindowContract>& Table()
{
    // the object card windows the register openers reach with an object's row
    auto objectCard = [](const char* AClass) {
        // The entry flag is left at its default here, so "ObjectCard" picks the row but is not put
        // among the values. Row is the only dataset and is optional: left out, the dataset list is
        // empty; passed as nullptr, the list holds one null pointer.
        return TWindowContract {AClass, "ObjectCard",
            {{"ObjID", Int}, {"Reestr", Int}, {"ReestrMenuID", Int}, {"Mode", Int}, {"Row", DataSet, true}}};
    };
    // Plain values and datasets are numbered apart, so MainCDS is dataset 0 although six values
    // stand before it. None of the seven is optional: a caller with nothing to say for one still
    // has to name it and pass null.
    const std::vector<TWindowArgDesc> list = {{"RM", Int}, {"InitID", Int}, {"ForChoose", Bool}, {"SubForm", Bool},
        {"WhereSQL", Text}, {"NewFilterStr", Text}, {"MainCDS", DataSet}};
    // Two datasets share this row, and their order here decides which one the window gets first:
    // OutCDS is dataset 0, MainCDS is dataset 1. The type check can't tell one dataset from
    // another, so swapping them would go unnoticed until the window reads them.
    const std::vector<TWindowArgDesc> leaseList
        = {{"RM", Int}, {"SubForm", Bool}, {"MainID", Int}, {"InitID", Int}, {"ForChoose", Bool}, {"MultyChoose", Bool},
            {"WhereSQL", Text}, {"NewFilterStr", Text}, {"Caption", Text}, {"OutCDS", DataSet}, {"MainCDS", DataSet}};
    // NewFilterStr comes before WhereSQL here, the reverse of the other shared list rows. Both are
    // text, so a mix-up in the row passes every check and simply lands in the wrong position.
    // UNPReestr is the last plain value, so leaving it out shortens the values from four to three.
    const std::vector<TWindowArgDesc> onPage
        = {{"RM", Int}, {"NewFilterStr", Text}, {"WhereSQL", Text}, {"UNPReestr", Int, true}, {"MainCDS", DataSet}};
    // The three windows that use this row also have an "OnPage" row with the two texts the other
    // way round. The entry name chosen by the caller thus changes the positions, while the
    // argument names at the call stay the same.
    const std::vector<TWindowArgDesc> queueList = {{"RM", Int}, {"WhereSQL", Text}, {"NewFilterStr", Text}, {"MainCDS", DataSet}};
    // ViewOnly and IsUser are neighbouring booleans, values 1 and 2, which the type check can't
    // tell apart. Both user-rights windows share this row, so a change made for one changes the
    // call of the other too.
    const std::vector<TWindowArgDesc> rights
        = {{"UserID", Int}, {"ViewOnly", Bool}, {"IsUser", Bool}, {"BaseID", Int}, {"Rights", DataSet}};
    // Serves just the plain entry of its window. The "C3" entry spells out a row of its own,
    // because its extra texts and Level stand between Caption and InitID and shift every later
    // value: InitID is value 2 here and value 7 there.
    const std::vector<TWindowArgDesc> kBook = {{"SpTable", Text}, {"Caption", Text}, {"InitID", Int}, {"ForChoose", Bool},
        {"Gorod", Int}, {"Np", Int}, {"SpCDS", DataSet}, {"KoefCDS", DataSet}};
    // The caption leads, then the current ID and three booleans in a row; ReestrCDS is counted
    // apart as dataset 0.
    const std::vector<TWindowArgDesc> spReestr = {{"Caption", Text}, {"CurrentID", Int}, {"ForChoose", Bool},
        {"CanReestrChoose", Bool}, {"CanPodReestrChoose", Bool}, {"ReestrCDS", DataSet}};
    // the payment and capital-repair runs' dialogs, and the journals of the money area (TMoneyWindows)
    const std::vector<TWindowArgDesc> runDialog
        = {{"Caption", Text}, {"Reestr", Int}, {"SubjID", Int}, {"ObjID", Int}, {"OperID", Int}, {"State", Int},
            {"ArReestr", Int}, {"Flag", Bool}, {"ArName", Text}, {"INN", Text}, {"SubjName", Text}, {"DataSet", DataSet}};
    // Six journals share these eight required arguments, whether or not a given caller has
    // something for each. An unused one is passed as null, which Matches accepts for any plain
    // type, so the positions after it don't move.
    const std::vector<TWindowArgDesc> journal = {{"Caption", Text}, {"Reestr", Int}, {"InitID", Int}, {"Operator", Int},
        {"WhereSQL", Text}, {"NewFilterStr", Text}, {"ForChoose", Bool}, {"DataSet", DataSet}};
    // the windows the main menu opens with a caption only
    const std::vector<TWindowArgDesc> captioned = {{"Caption", Text}};
    // A row reads class, entry, arguments, then an optional true that sends the entry name as the
    // first value. Class and entry together are the key, so a window with several ways in has
    // several rows, and the empty entry is a key like any other. A third item of true in an
    // argument makes it optional. The shared lists above are copied into the rows, so they may go
    // out of scope when this function returns. Reordering arguments in a row changes what the
    // window receives, though no caller changes.
    static const std::vector<TWindowContract> t = {
        // the cards the main window's register opens by its kind, the entry's name first
        {"TCardFrm", "FirstInit",
            {{"OutCDS", DataSet}, {"RM", Int}, {"FormMode", Int}, {"CanEditCard", Bool}, {"NewID", Int}, {"BuildCDS", DataSet},
                {"AppartCDS", DataSet}, {"DATUMAddObjID", Int}},
            true},
        {"TArendaCardFrm", "FirstInit",
            {{"OutCDS", DataSet}, {"RM", Int}, {"FormMode", Int}, {"CanEditCard", Bool}, {"BuildCDS", DataSet}}, true},
        {"TLArendaCardFrm", "FirstInit", {{"OutCDS", DataSet}, {"RM", Int}, {"FormMode", Int}, {"CanEditCard", Bool}}, true},
        {"TIskCardFrm", "Init",
            {{"FromCDS", DataSet}, {"CDS", DataSet}, {"IsFromCard", Int}, {"Mode", Int}, {"InitID", Int}, {"DocsCDS", DataSet},
                {"InitDocID", Int}, {"ReInit", Bool}},
            true},
        {"TCMCCardFrm", "Init",
            {{"CDS", DataSet}, {"RM", Int}, {"AMode", Int}, {"InitID", Int}, {"ReInit", Bool}, {"UrFizCDS", DataSet}}, true},
        {"TzkMainCardFrm", "Init",
            {{"InitCDS", DataSet}, {"RM", Int}, {"Mode", Int}, {"ReInit", Bool}, {"Params", Value}, {"ParentCard", Value}}, true},
        {"TBuildCardFrm", "Init", {{"MainCDS", DataSet}, {"Mode", Int}, {"ShowButtons", Bool}}, true},
        {"TTransferGNGCardFrm", "Init",
            {{"CDS", DataSet}, {"RM", Int}, {"WithSpis", Bool}, {"ObjCardCDS", DataSet}, {"AMode", Int}}, true},
        {"TUCardFrm", "Init",
            {{"ACardID", Int}, {"AMode", Int}, {"AReestr", Int}, {"AReestrMenuItem", Int}, {"AOutDataSet", DataSet}}, true},
        {"TAdmUserCardFrm", "", {{"Mode", Int}, {"UserID", Int}}},
        // cards
        {"TLandCardFrm", "",
            {{"CDS", DataSet}, {"OutCDS", DataSet}, {"DATUMAddObjID", Int}, {"ReInit", Bool}, {"NewParentID", Int},
                {"NewMainID", Int}, {"NewID", Int}, {"CanEditCard", Bool}, {"ShowButtons", Bool}, {"AReestrMenuItem", Int},
                {"AReestr", Int}, {"AMode", Int}}},
        {"TUrFizCardFrm", "",
            {{"CDS", DataSet}, {"OutCDS", DataSet}, {"ReInit", Bool}, {"NewParentID", Int}, {"NewMainID", Int}, {"NewID", Int},
                {"CanEditCard", Bool}, {"ShowButtons", Bool}, {"AReestrMenuItem", Int}, {"AReestr", Int}, {"AMode", Int}}},
        {"TAppartCardFrm", "",
            {{"CDS", DataSet}, {"OutCDS", DataSet}, {"AMode", Int}, {"AReestr", Int}, {"AReestrMenuItem", Int},
                {"ShowButtons", Bool}, {"CanEditCard", Bool}, {"NewID", Int}, {"NewMainID", Int}, {"NewParentID", Int},
                {"ReInit", Bool}, {"BuildCDS", DataSet}, {"AppartCDS", DataSet}}},
        {"TArCardFrm", "",
            {{"MainCDS", DataSet}, {"ReestrCDS", DataSet}, {"AReestr", Int}, {"AReestrMenuItem", Int}, {"AMode", Int},
                {"ShowButtons", Bool}, {"CanEditCard", Bool}, {"NewMainID", Int}, {"NewParentID", Int}, {"IsDopSogl", Int},
                {"ReInit", Bool}, {"AddNext", Bool}, {"BuildCDS", DataSet}, {"AddInGroup", Bool}}},
        {"TLArCardFrm", "",
            {{"MainCDS", DataSet}, {"ReestrCDS", DataSet}, {"AReestr", Int}, {"AReestrMenuItem", Int}, {"AMode", Int},
                {"ShowButtons", Bool}, {"CanEditCard", Bool}, {"NewMainID", Int}, {"NewParentID", Int}, {"IsDopSogl", Int},
                {"ReInit", Bool}, {"AddInGroup", Bool}, {"AddNext", Bool}, {"AddNextM", Bool}, {"AddPred", Bool}}},
        objectCard("TArendaCardFrm"),
        objectCard("TLArendaCardFrm"),
        objectCard("TIskCardFrm"),
        objectCard("TCMCCardFrm"),
        // the inspection card also takes its opening parameters (the stage to show)
        {"TzkMainCardFrm", "ObjectCard",
            {{"ObjID", Int}, {"Reestr", Int}, {"ReestrMenuID", Int}, {"Mode", Int}, {"Row", DataSet, true},
                {"Params", Value, true}}},
        objectCard("TUCardFrm"),
        objectCard("TAppartCardFrm"),
        objectCard("TUrFizCardFrm"),
        {"TCardLockFrm", "", {{"Mode", Int}, {"Reestr", Int}, {"Contract", DataSet}, {"Locks", DataSet}, {"Docs", DataSet}}},
        {"T_NPArhReasonFrm", "", {{"Contract", DataSet}}},
        {"T_KFrm", "RegisteredArea",
            {{"CDS", DataSet}, {"Koef", DataSet}, {"Docs", DataSet}, {"Mode", Int}, {"Reestr", Int}, {"KoefKind", Int},
                {"Val", Value}, {"DocID", Int}, {"NDoc", Text}, {"DDoc", Value}}},
        {"T_CreditPayParamsFrm", "", {{"Mode", Int}, {"ViewOnly", Bool}, {"RefinancingRateDate", Date}, {"Contract", DataSet}}},
        {"TAutoNachCreditPlatFrm", "", {{"UNPReestr", Int}, {"RefinancingRateDate", Date}, {"DataSet", DataSet}}},
        {"T_ArParamsFrm", "", {{"CDS", DataSet}, {"Mode", Int}}},
        {"T_DolgFrm", "", {{"CDS", DataSet}, {"Mode", Int}, {"Reestr", Int}}},
        {"TArUNPThremeFrm", "",
            {{"CDS", DataSet}, {"ArDog_ID", Int}, {"ArDogMain_ID", Int}, {"CanEditMode", Bool}, {"MainCDS", DataSet},
                {"Mode", Int}, {"Reestr", Int}, {"UNPReestr", Int}}},
        {"TAssignmentRightsWizardFrm", "", {{"Contract", DataSet}, {"Subjects", DataSet}}},
        {"TRepresentativeFrm", "", {{"Mode", Int}, {"Subjects", DataSet}, {"Representatives", DataSet}, {"Docs", DataSet}}},
        {"T_ChooseDocsTemplateFrm", "Choose", {{"DataSet", DataSet}, {"Reestr", Int}, {"Mode", Int}}},
        {"T_AdrFIASFrmEditor", "",
            {{"Reestr", Int}, {"MainAddress", Bool}, {"AddMode", Bool}, {"Address", DataSet}, {"DataSet", DataSet}}},
        {"T_AdrTextFrm", "", {{"CDS", DataSet}}},
        {"T_DocFrm", "",
            {{"Reestr", Int}, {"SpDocType_ID", Int}, {"EditMode", Int}, {"Mode", Int}, {"InitID", Int}, {"ForChoose", Bool},
                {"AutoSave", Bool}, {"Direction", Int}, {"IDField", Text}, {"ForKeyID", Int}, {"AllowSeveral", Bool},
                {"AsCard", Bool}, {"Owner", DataSet}, {"Docs", DataSet}, {"Links", DataSet}, {"Master", DataSet},
                {"DisableActualizationObj", Bool}}},
        {"T_DocFrm", "Nested", {{"Reestr", Int}, {"EditMode", Int}, {"Owner", DataSet}, {"Docs", DataSet}}},
        // lists and journals
        {"TAppartSpisFrm", "", list},
        {"TLandSpisFrm", "", list},
        {"TLandSpisFrm", "ByWhere",
            {{"RM", Int}, {"ForChoose", Bool}, {"NewFilterStr", Text}, {"WhereSQL", Text}, {"SubForm", Bool},
                {"MainCDS", DataSet}}},
        // the plots of an outside file (the ArcView import): the item of a work name, a caption of the caller's
        {"TLandSpisFrm", "ByWorkName", {{"WorkName", Text}, {"Caption", Text}, {"WhereSQL", Text}, {"MainCDS", DataSet}}},
        {"TUrFizSpisFrm", "",
            {{"RM", Int}, {"InitID", Int}, {"ForChoose", Bool}, {"WhereSQL", Text}, {"NewFilterStr", Text}, {"FilterKind", Int},
                {"IsNewFilter", Bool}, {"SubForm", Bool}, {"Caption", Text}, {"MainCDS", DataSet}}},
        {"TArSpisFrm", "", leaseList},
        {"TLArSpisFrm", "", leaseList},
        {"TCMCSpisFrm", "", queueList},
        {"TzkMainSpisFrm", "", queueList},
        {"TIskSpisFrm", "", queueList},
        {"TIskSpisFrm", "Choose", {{"Owner", DataSet}, {"MainCDS", DataSet}}},
        {"TAppartSpisFrm", "OnPage", onPage},
        {"TLandSpisFrm", "OnPage", onPage},
        {"TUrFizSpisFrm", "OnPage", onPage},
        {"TArSpisFrm", "OnPage", onPage},
        {"TLArSpisFrm", "OnPage", onPage},
        {"TUppJournalFrm", "OnPage", onPage},
        {"TCMCSpisFrm", "OnPage", onPage},
        {"TzkMainSpisFrm", "OnPage", onPage},
        {"TIskSpisFrm", "OnPage", onPage},
        {"TBuildSpisFrm", "", {{"RM", Int}, {"InitID", Int}, {"ForChoose", Bool}, {"MainCDS", DataSet}}},
        {"TUppJournalFrm", "",
            {{"UNPReestr", Int}, {"InitID", Int}, {"ForChoose", Bool}, {"WhereSQL", Text}, {"NewFilterStr", Text},
                {"AutoImport", Bool}, {"MainCDS", DataSet}}},
        // the journal and the map window placed into the main window's own panels
        {"TUppJournalFrm", "InMainForm",
            {{"UNPReestr", Int}, {"InMainForm", Bool}, {"WhereSQL", Text}, {"ReestrChanged", Bool}, {"MainCDS", DataSet}}},
        {"TMapFrm", "InMainForm",
            {{"MapKind", Int}, {"Flag", Bool}, {"MapAddress", Text}, {"ObjType", Int}, {"MapRM", Int}, {"ObjIDs", Text}}},
        {"TSavedFilterSettingsFrm", "", {{"Filters", DataSet}, {"SpMenu_ID", Int}}},
        // the operators of a premises' contributions, from the contributions page of its card
        {"T_krObjFrm", "", {{"Obj_ID", Int}, {"Mode", Int}, {"Reestr", Int}, {"OldDocID", Int}}},
        {"TkrppJournalFrm", "",
            {{"KrReestr", Int}, {"InitID", Int}, {"ForChoose", Bool}, {"WhereSQL", Text}, {"NewFilterStr", Text},
                {"MainCDS", DataSet}}},
        {"TUINJournalFrm", "", {{"Key_ID", Int}, {"Arenda_ID", Int}, {"MainCDS", DataSet}}},
        {"TUIPJournalFrm", "", {{"WhereSQL", Text}, {"NewFilterStr", Text}, {"ForChoose", Bool}, {"MainCDS", DataSet}}},
        {"TUINUIPFrm", "", {{"WithPayments", Bool}, {"MainCDS", DataSet}}},
        {"TAllReestrSpisFrm", "", {{"Caption", Text}, {"WhereSQL", Text}, {"WithAddress", Bool, true}}},
        {"TAllReestrSpisFrm", "ObjectList", {{"Caption", Text}, {"WhereSQL", Text}, {"Params", Value}}},
        {"TTreeFrm", "", {{"ForChoose", Bool}, {"InitID", Int}, {"MainID", Int}, {"OutCDS", DataSet}, {"TreeCDS", DataSet}}},
        {"T_ApArPartsFrm", "", {{"InitID", Int}, {"ForChoose", Bool}, {"ArObj", DataSet}}},
        // the coefficients of a land-plot or a premises object of a contract and the shares of a contract object
        {"T_LArKoefFrm", "",
            {{"AdmMainCDS", DataSet}, {"CDS_", DataSet}, {"_LNaznCDS", DataSet, true}, {"_KCDS", DataSet}, {"_ZonaCDS", DataSet},
                {"SCDS_", DataSet, true}, {"_DoljaCDS", DataSet, true}, {"Mode", Int}, {"DocsCDS", DataSet, true},
                {"InitDocID", Int}}},
        {"T_ArKoefFrm", "",
            {{"AdmMainCDS", DataSet}, {"CDS_", DataSet}, {"_PartsCDS", DataSet, true}, {"_KCDS", DataSet},
                {"_DescCDS", DataSet, true}, {"_ANaznCDS", DataSet, true}, {"_ZonaCDS", DataSet, true},
                {"_LNaznCDS", DataSet, true}, {"SCDS_", DataSet, true}, {"Mode", Int}, {"DocsCDS", DataSet, true},
                {"InitDocID", Int}}},
        {"T_ArObjDoljaFrm", "", {{"ArCDS", DataSet}, {"ObjCDS", DataSet}, {"SharesCDS", DataSet}, {"EditMode", Int}}},
        {"TzkPlanSpisFrm", "", {{"ForChoose", Bool}}},
        {"TzkChooseCrossOrgFrm", "", {{"MainID", Int}, {"CrossOrg", DataSet}}},
        {"TIncomeForecastingSpisFrm", "", {{"Year", Int}}},
        {"T_buhTransFrm", "",
            {{"ForKazna_ID", Int}, {"Obj_ID", Int}, {"Arenda_ID", Int}, {"Subj_ID", Int}, {"Key_ID", Int}, {"EditMode", Bool},
                {"UNPReestr", Int}, {"Reestr", Int}, {"Source", DataSet}, {"Trans", DataSet}}},
        {"TzkUserEtapReminderFrm", "", {{"UserID", Int, true}, {"Reminders", DataSet, true}}},
        // reference books
        {"TSprFrm", "",
            {{"SpTable", Text}, {"Caption", Text}, {"InitID", Int}, {"ForChoose", Bool}, {"Level", Int}, {"MasterID", Int},
                {"Np", Int}, {"PlanStruct", Int}, {"SpCDS", DataSet}}},
        {"TSprFrm", "C3",
            {{"SpTable", Text}, {"Caption", Text}, {"C3Name", Text}, {"C3Type", Text}, {"C3Caption", Text},
                {"C3CaptionFull", Text}, {"InitID", Int}, {"ForChoose", Bool}, {"MasterID", Int}, {"PlanStruct", Int},
                {"SpCDS", DataSet}}},
        {"TSprBankFrm", "", {{"SpTable", Text}, {"Caption", Text}, {"InitID", Int}, {"ForChoose", Bool}, {"SpCDS", DataSet}}},
        {"TSprKFrm", "", kBook},
        {"TSprKFrm", "C3",
            {{"SpTable", Text}, {"Caption", Text}, {"C3Name", Text}, {"C3Type", Text}, {"C3Caption", Text},
                {"C3CaptionFull", Text}, {"Level", Int}, {"InitID", Int}, {"ForChoose", Bool}, {"Gorod", Int}, {"Np", Int},
                {"SpCDS", DataSet}, {"KoefCDS", DataSet}}},
        {"TSpReestrFrm", "", spReestr},
        {"TSpr2kFrm", "",
            {{"Name", Text}, {"Field1", Text}, {"Field2", Text}, {"Value1", Value}, {"Value2", Value}, {"SpCDS", DataSet},
                {"KoefCDS", DataSet}}},
        {"TSpComFrm", "", {{"ForChoose", Bool}}},
        {"TFormulaFrm", "", {{"ForNalog", Text}, {"ForChoose", Bool}, {"InitID", Int}}},
        {"TFormulaFrm2", "", {{"ForChoose", Bool}, {"InitID", Int}}},
        {"TSpTypeFrm", "", {{"QueryKinds", Value}, {"Several", Bool}, {"FieldName", Text}, {"Chosen", DataSet}}},
        {"TConfigReestrMenuFrm", "", {}},
        {"TConstFrm", "", {}},
        {"TSettingsFrm", "", {}},
        {"TzkSpEtapFrm", "", {}},
        // administration
        {"TUsersFrm", "",
            {{"IsUser", Bool}, {"ViewOnly", Bool}, {"ForName", Text}, {"InitID", Int}, {"ForUserGroups", Bool},
                {"Users", DataSet}, {"OutDataSet", DataSet}, {"UserGroups", DataSet}}},
        {"TUserRightsFrm", "", rights},
        {"TUserRightsDynamicFrm", "", rights},
        {"TManageDocksReestrFrm", "", {}},
        // money
        {"TBuhFutureSumFrm", "", {}},
        {"TBuhBlockSumFrm", "", {}},
        {"TBuhBlockFrm", "", {}},
        // queue, claims, reports, integrations
        {"TReNumCMCFrm", "", {{"QueueKind", Int}}},
        {"TDistributionObjCMCFrm", "", {{"QueueKind", Int}}},
        {"TCMCRenumReasonFrm", "", {{"ReasonText", Text}}},
        {"TChangeOwnerMasterFrm", "", {{"Reestr", Int}, {"Obj_ID", Int}, {"Text", Text}, {"OwnerType_ID", Int}}},
        {"TMessageDlgWithObjListFrm", "",
            {{"MsgText", Text}, {"WhereSQL", Text}, {"IsDialog", Bool}, {"Col1Caption", Text}, {"Col2Caption", Text},
                {"Col3Caption", Text}, {"WithAdr", Bool}}},
        {"TShowQueryParamFrm", "", {{"Caption", Text}, {"Query", DataSet}, {"Params", DataSet}, {"ParamValues", DataSet}}},
        {"TMassOperFrm", "Embedded", {{"DataSet", DataSet}}, true},
        {"TMapInfoFrm", "", {{"Objects", Value}, {"Address", Text}, {"Area", Double}}},
        {"TRosReestrLandDataFrm", "", {{"Data", Value}, {"ArObj_ID", Int}, {"Arenda_ID", Int}, {"Obj_ID", Int}}},
        {"TQuorvanYandexMapFrm", "", {{"Text1", Text}, {"Text2", Text}}},
        {"TQueryResultFrm", "", {{"SQL", Text}, {"IDFieldName", Text}, {"DirectQuery", Bool}, {"Caption", Text}}},
        {"TQueryResultFrm", "ByQueryID", {{"QueryID", Int}, {"DirectQuery", Bool}}},
        {"TAdmSpTypeFrm", "", {{"ForChoose", Bool}, {"ReestrFieldName", Text}, {"SpTypes", DataSet}, {"Chosen", DataSet}}},
        {"TChangeReestrMasterFrm", "", {{"Reestr", Int}, {"Mode", Int}, {"CDS", DataSet}}},
        {"T_FamilyFrm", "", {{"Mode", Int}, {"Reestr", Int}, {"Subject", DataSet}, {"Detail", DataSet}}},
        {"T_BankFrm", "", {{"Mode", Int}, {"Reestr", Int}, {"OldDocID", Int}, {"Subject", DataSet}, {"Detail", DataSet}}},
        {"T_TelFrm", "", {{"Mode", Int}, {"Reestr", Int}, {"Subject", DataSet}, {"Detail", DataSet}}},
        {"TSpDocsTemplateFrm", "", {}},
        {"TSpReestrMenuFrm", "", {}},
        // the main menu's windows
        {"TSpPartsHarFrm", "", {{"Level", Int}, {"Caption", Text}}},
        {"TSpReestrCategoryFrm", "", captioned},
        {"TManageRepObjFrm", "", captioned},
        {"TExportFrm", "", captioned},
        {"TImportFrm", "", captioned},
        {"TBuhPlanFrm", "", {}},
        {"TProfileFrm", "", {}},
        {"TImportExFrm", "", {}},
        {"TImportPDXFrm", "", {}},
        {"TBalObjExportFrm", "", {{"OwnerCDS", DataSet}}},
        {"TRecodeDeloDocSFrm", "", {}},
        {"TSprMoreFieldsFrm", "", {}},
        {"TSpAttributesFrm", "", {}},
        {"TSpDefFilterFrm", "", {}},
        // the register filter windows: the register-tree item they filter for
        {"TBuildFilterFrm", "", {{"RM", Int}}},
        // the contract, subject, claims, queue and payment-journal filter windows
        {"TArendaFilterFrm", "", {{"RM", Int}}},
        {"TLArendaFilterFrm", "", {{"RM", Int}}},
        {"TUrFizFilterFrm", "", {{"RM", Int}}},
        {"TUrFizFilter2Frm", "", {{"RM", Int}}},
        {"TIskReestrFilterFrm", "", {{"RM", Int}}},
        {"TzkMainFilterFrm", "", {{"RM", Int}}},
        {"TCMCFilterFrm", "", {{"RM", Int}}},
        {"TCMCFilterFrm", "InitKind", {{"RM", Int}, {"KindID", Int}, {"CanHideReestr", Bool}}},
        {"TUppJournalFilterFrm", "", {{"RM", Int}}},
        {"TkrppJournalFilterFrm", "", {{"RM", Int}}},
        {"TUINJournalFilterFrm", "", {{"RM", Int}}},
        {"TUIPJournalFilterFrm", "", {{"RM", Int}}},
        {"TUPlatOperFilterFrm", "", {{"RM", Int}}},
        {"TkrPlatOperFilterFrm", "", {{"RM", Int}}},
        {"TkrFixOperFilterFrm", "", {{"RM", Int}}},
        {"TIskMeetingFilterFrm", "", {{"RM", Int}}},
        {"TRegRosreestrFilterFrm", "", {{"RM", Int}}},
        {"TDocsAcPropertyFilterFrm", "", {{"RM", Int}}},
        {"TTransferGNGFilterFrm", "", {{"RM", Int}}},
        {"TAppartLandFilterFrm", "", {{"RM", Int}}},
        {"TAppartFilterFrm", "", {{"RM", Int}}},
        {"TLandFilterFrm", "", {{"RM", Int}}},
        {"TUINSettingsFrm", "", {}},
        {"TIskMeetingSpisFrm", "", {{"CDS", DataSet}}},
        {"TRegRosreestrSpisFrm", "", {{"CDS", DataSet}}},
        {"TDocsAccountingPropertySpisFrm", "", {{"CDS", DataSet}}},
        {"TTransferGNGSpisFrm", "", {{"CDS", DataSet}}},
        // the query library: management (1) or run (0); the plug-ins' core gives the rest
        {"TQueryOptionFrm", "",
            {{"Mode", Int}, {"Caption", Text, true}, {"TypeGUID", Text, true}, {"IconIndex", Int, true},
                {"IconType", Int, true}}},
        {"T_UserOperFrm", "",
            {{"Caption", Text}, {"FormTypeGUID", Text}, {"IconIndex", Int}, {"IconType", Int}, {"DataSet", DataSet}}},
        // the money area's dialogs, journals and report windows
        {"TUAutoPlatSubjFrm", "", runDialog},
        {"TUAutoPlatDogFrm", "", runDialog},
        {"TUAutoReturnPlatFrm", "", runDialog},
        {"TUAutoNachAPFrm", "", runDialog},
        {"TUAutoNachPenjaFrm", "", runDialog},
        {"TUAutoCalcAPFrm", "", runDialog},
        {"TUAutoNachSaldoFrm", "", runDialog},
        {"TImportPlatFrm", "", runDialog},
        {"TkrAutoPlatObjFrm", "", runDialog},
        {"TkrAutoReturnPlatFrm", "", runDialog},
        {"TkrAutoIncObjFrm", "", runDialog},
        {"TkrAutoFixFrm", "", runDialog},
        {"TkrAutoNachPenjaFrm", "", runDialog},
        {"TkrAutoNachFrm", "", runDialog},
        {"TArhFrm", "", runDialog},
        {"TCreateFrm", "", runDialog},
        {"TBaseFrm", "", runDialog},
        {"TUPlatOperFrm", "", journal},
        {"TkrPlatOperFrm", "", journal},
        {"TkrFixOperFrm", "", journal},
        {"TkrSourceDocFrm", "", journal},
        {"TkrSourceDocRevisionFrm", "", journal},
        {"TProtocolMassOperFrm", "", journal},
        {"TReportsFrm", "",
            {{"CheckChanges", Bool}, {"ZEREVFileForGroup", Bool}, {"ForSendToZEREV", Bool}, {"FromQry", Bool},
                {"ObjIDField", Text}, {"ObjID", Int}, {"Reestr", Int}, {"SelectedIDs", Text}, {"Reports", DataSet},
                {"ObjCDS", DataSet}}},
        {"TManageReportsFrm", "", {{"InitID", Int}, {"ForChoose", Bool}, {"Reports", DataSet}}},
    };
    return t;
}

// Tells whether a plain value may stand for an argument of the given type. It converts nothing: a
// value that passes goes to the window just as the caller gave it.
bool Matches(const Variant& AValue, TWindowArgType AType)
{
    // Comes before the type test so that a required argument can be met with null. InitID given as
    // null passes as Int, while InitID not named at all is refused by CheckWindowCall.
    if (AValue.IsEmptyOrNull())
        return true; // null passes any type, as the windows read it
    switch (AType) {
    // The exact type is asked for, so an integer 1 is not accepted for a boolean such as
    // ForChoose; the caller has to pass true.
    case Bool: return AValue.Type() == VarType::Boolean;
    // Asks for the kind rather than one exact type, so integers of another width held in a Variant
    // pass as well as the 32-bit ones made by the int constructor.
    case Int: return AValue.IsOrdinal();
    case Double: return AValue.IsNumeric();
    case Text: return AValue.IsString();
    // A date written as text is refused: the value must already be a date-time.
    case Date: return AValue.Type() == VarType::DateTime;
    // For arguments whose type differs from call to call, such as Params; the window has to sort
    // out what it got.
    case Value: return true;
    // A dataset never travels as a Variant. CheckWindowCall compares the dataset flags first and
    // doesn't call this for dataset arguments, so the answer only closes the switch.
    case DataSet: return false;
    }
    // Reached only by a number outside the enumeration; such a type accepts nothing but null.
    return false;
}

} // namespace

// Gives the word that fills the third place of the wrong-type message in CheckWindowCall, so the
// texts are in the language of that message.
QString WindowArgTypeName(TWindowArgType AType)
{
    // There is no default branch, which lets a compiler with switch warnings on point here when a
    // type is added. Matches has the same shape and needs its own case for a new type.
    switch (AType) {
    case Bool: return QStringLiteral("логическое");
    case Int: return QStringLiteral("целое");
    case Double: return QStringLiteral("число");
    case Text: return QStringLiteral("строка");
    case Date: return QStringLiteral("дата");
    case Value: return QStringLiteral("значение");
    case DataSet: return QStringLiteral("набор данных");
    }
    // A value outside the enumeration gives an empty name instead of an error, so building a
    // message can't fail here.
    return QString();
}

// Joins class and entry with a dot, as in "TLandSpisFrm.ByWhere"; the row with the empty entry
// gives just "TLandSpisFrm".
QString TWindowContract::Title() const
{
    // The pointer is tested before its first character is read, so a row whose entry is null is
    // named like one whose entry is "".
    return Entry && *Entry ? QString::fromLatin1(ClassName) + QLatin1Char('.') + QString::fromLatin1(Entry)
                           : QString::fromLatin1(ClassName);
}

// Hands out the table itself, not a copy, for callers that go through all the rows. The first call
// from here or from FindWindowContract builds it.
const std::vector<TWindowContract>& WindowContracts()
{
    return Table();
}

// Looks for the row by both parts of the key and returns a pointer into the table, which the
// caller must not free. Null means there is no such row; raising an error is left to the caller,
// as CheckWindowCall does.
const TWindowContract* FindWindowContract(const QString& AClassName, const QString& AEntry)
{
    // The class name is compared without regard to case, the entry exactly: "tlandspisfrm" with
    // "OnPage" is found, "TLandSpisFrm" with "onpage" is not. The scan stops at the first match,
    // so a second row with the same key would never be reached.
    for (const TWindowContract& c : Table())
        if (AClassName.compare(QLatin1String(c.ClassName), Qt::CaseInsensitive) == 0 && AEntry == QLatin1String(c.Entry))
            return &c;
    // An entry the class doesn't have ends here too. There is no falling back to the row with the
    // empty entry.
    return nullptr;
}

// The constructors fix what kind of value an argument carries from the C++ type at the call. This
// one keeps a boolean a boolean, which Matches insists on for Bool. The name is not checked until
// CheckWindowCall.
TWindowArg::TWindowArg(const char* AName, bool AValue)
    : FName(AName)
    , FValue(AValue)
{
}

// The cast names the integer width outright, so the Variant is made from a 32-bit integer whatever
// other number types it can be built from.
TWindowArg::TWindowArg(const char* AName, int AValue)
    : FName(AName)
    , FValue(int32_t(AValue))
{
}

// Meant for arguments of type Double, such as Area of the map information window.
TWindowArg::TWindowArg(const char* AName, double AValue)
    : FName(AName)
    , FValue(AValue)
{
}

// An empty string is still an argument given: it holds its position in the values, unlike an
// optional text that is left out at the end.
TWindowArg::TWindowArg(const char* AName, const QString& AValue)
    : FName(AName)
    , FValue(AValue)
{
}

// Keeps the date as a date-time value, the only non-null form Matches takes for a Date argument
// such as RefinancingRateDate.
TWindowArg::TWindowArg(const char* AName, const TDateTime& AValue)
    : FName(AName)
    , FValue(AValue)
{
}

// For values whose type is known only at run time, such as a field's value, and for passing null
// on purpose. The type inside the Variant is still checked against the row, unless it is null or
// the row says Value.
TWindowArg::TWindowArg(const char* AName, const Variant& AValue)
    : FName(AName)
    , FValue(AValue)
{
}

// The flag, not the pointer, marks this as a dataset. A pointer variable that happens to be null
// therefore still passes where a dataset is expected and still takes its position.
TWindowArg::TWindowArg(const char* AName, db::TDataSet* AValue)
    : FName(AName)
    , FDataSet(AValue)
    , FIsDataSet(true)
{
}

// Lets a call write a bare nullptr for a dataset it doesn't have. It counts as given, so it
// satisfies a required dataset; it is refused for a plain argument, where a null Variant is the
// way to say "none".
TWindowArg::TWindowArg(const char* AName, std::nullptr_t)
    : FName(AName)
    , FIsDataSet(true)
{
}

// Checks the whole call before anything is returned, so a caller never sees a half-filled result:
// it gets both lists or an EOrmelError. The checks run in a fixed order, unknown names first and
// then each argument of the row in turn, and the first failure is the one reported.
TWindowCall CheckWindowCall(const QString& AClassName, const QString& AEntry, const TWindowArgs& AArgs)
{
    // Points into the table, so it stays valid while the lists are filled.
    const TWindowContract* c = FindWindowContract(AClassName, AEntry);
    // Made from the caller's own spelling instead of the row's Title, because the first message
    // that needs it is the one for a row that wasn't found.
    const QString title = AEntry.isEmpty() ? AClassName : AClassName + QLatin1Char('.') + AEntry;
    if (!c)
        throw EOrmelError(QStringLiteral("Окно \"%1\" не описано").arg(title));
    // The main loop below goes by the row and would pass over a name the row doesn't have, so
    // those are caught here. Doing it first also gives the clearer message: with "InitId" written
    // for "InitID", the error names the misspelt argument and not the missing one.
    for (const TWindowArg& a : AArgs) {
        bool known = false;
        // Names are compared by their characters, case included. It is the contents that count,
        // not whether both pointers lead to the same literal.
        for (const TWindowArgDesc& d : c->Args)
            known = known || qstrcmp(d.Name, a.Name()) == 0;
        if (!known)
            throw EOrmelError(QStringLiteral("Окно \"%1\": аргумент \"%2\" не предусмотрен").arg(title, QLatin1String(a.Name())));
    }
    // Both lists start empty and are filled in one pass over the row. For TCardFrm with
    // "FirstInit" the values become the entry name, RM, FormMode, CanEditCard, NewID,
    // DATUMAddObjID, and the datasets OutCDS, BuildCDS, AppartCDS.
    TWindowCall call;
    // Rows with the flag serve windows that tell their ways in apart by the first value. It must
    // go in before the arguments, as it moves each of them up by one.
    if (c->EntryFirst)
        call.Values.push_back(Variant(AEntry));
    // These hold the length each list must keep: one past the last argument actually given. The
    // values start from the current size, 1 when the entry name was added, or the final resize
    // would cut that name off if no plain value followed, as with TMassOperFrm and "Embedded".
    size_t valuesGiven = call.Values.size(), dataSetsGiven = 0;
    // Going by the row and not by AArgs is what puts the arguments in the window's order, however
    // the caller listed them.
    for (const TWindowArgDesc& d : c->Args) {
        // Stays null when the caller left the argument out, which is a different case from an
        // argument passed as null.
        const TWindowArg* given = nullptr;
        for (const TWindowArg& a : AArgs)
            if (qstrcmp(d.Name, a.Name()) == 0) {
                // The search doesn't stop at the first hit, so a name passed twice is an error
                // instead of one of the two values winning silently.
                if (given)
                    throw EOrmelError(
                        QStringLiteral("Окно \"%1\": аргумент \"%2\" передан дважды").arg(title, QLatin1String(d.Name)));
                // Points at an element of AArgs, which doesn't change during the call, so nothing
                // is copied until the value goes into the list.
                given = &a;
            }
        // Only an argument that isn't named at all counts as missing; null values and null
        // datasets have been found by now and pass.
        if (!given && !d.Optional)
            throw EOrmelError(QStringLiteral("Окно \"%1\": не передан аргумент \"%2\"").arg(title, QLatin1String(d.Name)));
        // The bare word is the enumerator brought in at the top, not the argument's method of the
        // same name.
        const bool isDataSet = d.Type == DataSet;
        // The kinds are compared first: a Variant for MainCDS or a dataset for RM fails on the
        // flags, and Matches is asked only about plain values. An optional argument that was left
        // out skips the test.
        if (given && (given->IsDataSet() != isDataSet || (!isDataSet && !Matches(given->Value(), d.Type))))
            throw EOrmelError(QStringLiteral("Окно \"%1\": аргумент \"%2\" должен быть типа \"%3\"")
                                  .arg(title, QLatin1String(d.Name), WindowArgTypeName(d.Type)));
        // From here an argument goes to one list or the other, so its position counts only the
        // earlier arguments of its own kind.
        if (isDataSet) {
            // An optional dataset left out gets a null pointer for now, which keeps the ones after
            // it in their places.
            call.DataSets.push_back(given ? given->DataSet() : nullptr);
            if (given)
                dataSetsGiven = call.DataSets.size();
        } else {
            // A value left out is held open by a null in the same way. TQueryOptionFrm called with
            // Mode 1 and IconIndex 5 gives 1, null, null, 5: the two texts between are filled in,
            // and IconType at the end is dropped.
            call.Values.push_back(given ? given->Value() : Variant::Null());
            if (given)
                valuesGiven = call.Values.size();
        }
    }
    // optional arguments left out at the end are not sent: the window sees the shorter call
    call.Values.resize(valuesGiven);
    // Each list is cut on its own, and required arguments survive because they were all given.
    // T_LArKoefFrm with just its required arguments fills eight dataset places and keeps five:
    // AdmMainCDS, CDS_, a null for _LNaznCDS, _KCDS and _ZonaCDS. An optional dataset passed as
    // nullptr at the end counts as given and is kept.
    call.DataSets.resize(dataSetsGiven);
    return call;
}

} // namespace ormel::client::services

/*
 * Describes the server module's dispatch interface as constant data. The argument tables come
 * first; kIDMMembers then ties each member's name, dispatch id and kind to its table and result
 * type, and three accessors hand out the type library, the class and the interface. An argument is
 * a name, a type and a direction: In goes to the server, Out comes back, Var goes both ways.
 * Changing a table therefore changes the call itself, for the server and for its clients.
 */
#include "shared/interface/IDMInterface.h"

#include <array>

namespace ormel::rpc {

namespace {

// The rows of the interface in interface order: the seven provider calls first, then the module's own
// members. A property with both accessors has two rows, read first, under one dispatch id. The
// provider calls keep the dispatch ids the platform gives them (20000000 on).
// clang-format off: the rows are laid out by hand, one member a line
namespace rows {
using enum TArgType;
using enum TArgDirection;
using enum TMemberKind;

// A table is named "a" plus the member's name, and its order is the order of the arguments in the
// call. ErrorCount is Out, so it carries nothing to the server, while OwnerData travels both ways.
constexpr TArgDesc aAS_ApplyUpdates[] = {{"ProviderName", Text, In}, {"Delta", Variant, In}, {"MaxErrors", Int, In},
    {"ErrorCount", Int, Out}, {"OwnerData", Variant, Var}};
// RecsOut comes back from the third place, between two inputs, so the outputs of this call are not
// all at its end. The records themselves are the Variant result.
constexpr TArgDesc aAS_GetRecords[] = {{"ProviderName", Text, In}, {"Count", Int, In}, {"RecsOut", Int, Out},
    {"Options", Int, In}, {"CommandText", Text, In}, {"Params", Variant, Var}, {"OwnerData", Variant, Var}};
// The one provider table whose arguments are all In: the answer comes back as the Variant result
// alone.
constexpr TArgDesc aAS_DataRequest[] = {{"ProviderName", Text, In}, {"Data", Variant, In}};
// Here the answer is the Variant result and OwnerData is the by-reference part, unlike
// AS_GetRecords and AS_Execute, where Params itself is passed by reference.
constexpr TArgDesc aAS_GetParams[] = {{"ProviderName", Text, In}, {"OwnerData", Variant, Var}};
// Row goes in as a Variant and is not changed by the call; the answer is the Variant result, with
// OwnerData returned beside it.
constexpr TArgDesc aAS_RowRequest[]
    = {{"ProviderName", Text, In}, {"Row", Variant, In}, {"RequestType", Int, In}, {"OwnerData", Variant, Var}};
// The one provider call without a result: its row has std::nullopt there, so whatever it gives
// back comes through Params and OwnerData.
constexpr TArgDesc aAS_Execute[]
    = {{"ProviderName", Text, In}, {"CommandText", Text, In}, {"Params", Variant, Var}, {"OwnerData", Variant, Var}};
// Eight texts go in and ErrStr comes back beside the Int32 result. Since all nine are Text, a
// swapped pair would still fit the types, so callers depend on this order.
constexpr TArgDesc aLogin[] = {{"UserName", Text, In}, {"UserPassword", Text, In}, {"LocalIP", Text, In},
    {"DomainName", Text, In}, {"LocalComputerName", Text, In}, {"LocalUserName", Text, In}, {"Prim", Text, In},
    {"Other_INFO", Text, In}, {"ErrStr", Text, Var}};
// The value handed to a property's write accessor, which has no name. The writable Int32
// properties, from UserRole to NeedReopenOwners, share this table, and each one's read row returns
// the same Int32.
constexpr TArgDesc aPutInt32[] = {{"", Int32, In}};
// The same for the Text properties, among them UserName, HostName and ServerVersion. A property
// that changes its type needs its read result and its put table changed together.
constexpr TArgDesc aPutText[] = {{"", Text, In}};
// All three are Var, the two arrays included, so a caller passes variables and must expect them
// changed. Not to be confused with AS_ApplyUpdates, which takes one provider's Delta as In.
constexpr TArgDesc aApplyUpdates[] = {{"vDeltaArray", Variant, Var}, {"VProviderArray", Variant, Var}, {"ErStr", Text, Var}};
constexpr TArgDesc aGetMaxID[] = {{"TableName", Text, In}};
// The dataset's name comes first and the provider's second; aFreeProv takes the two the other way
// round, and as both are Text the types do not show a mix-up.
constexpr TArgDesc aupdRegCDSProv[] = {{"CDSName", Text, In}, {"ProviderName", Text, In}};
// The Int32 result answers for one dataset name; aupdSetNeedUpdates passes its UpdateStatus in the
// same type.
constexpr TArgDesc aupdGetNeedUpdates[] = {{"CDSName", Text, In}};
// The setter has no result, so the call itself reports nothing about an unknown name.
constexpr TArgDesc aupdSetNeedUpdates[] = {{"CDS", Text, In}, {"UpdateStatus", Int32, In}};
// Takes the name alone, without a status, and unlike updSetNeedUpdates it returns an Int32.
constexpr TArgDesc aupdSendNeedUpdates[] = {{"CDS", Text, In}};
// Same shape as aupdRegCDSProv, but the second text names a query instead of a provider.
constexpr TArgDesc aupdRegCDSQRY[] = {{"CDSName", Text, In}, {"QRYName", Text, In}};
// The counter is chosen by a text name; DecrementGenValue addresses it the same way and adds the
// amount.
constexpr TArgDesc aGetGenValue[] = {{"Name", Text, In}};
// IshProvName stands before ResProvName, both Text. These three arguments are repeated at the head
// of aCopyProvGetRecords, so a change here belongs there too.
constexpr TArgDesc aCopyProv[] = {{"IshProvName", Text, In}, {"ResProvName", Text, In}, {"FoundNest", Int32, In}};
// Provider first, dataset second: the reverse of aupdRegCDSProv.
constexpr TArgDesc aFreeProv[] = {{"ProvName", Text, In}, {"CDSName", Text, In}};
// The three arguments of aCopyProv followed by those of aAS_GetRecords without its ProviderName: 3
// + 6 = 9. Both halves keep their order and directions, so RecsOut is Out here too, now in fifth
// place.
constexpr TArgDesc aCopyProvGetRecords[]
    = {{"IshProvName", Text, In}, {"ResProvName", Text, In}, {"FoundNest", Int32, In}, {"Count", Int, In}, {"RecsOut", Int, Out},
        {"Options", Int, In}, {"CommandText", Text, In}, {"Params", Variant, Var}, {"OwnerData", Variant, Var}};
// The many-at-once form of aFreeProv: the same two arguments in the same order, each a Variant in
// place of one Text.
constexpr TArgDesc aFreeProvs[] = {{"ProvNames", Variant, In}, {"CDSNames", Variant, In}};
// The seven arguments of aSetUpdateInfo and then the three of aApplyUpdates, ten in one call. The
// copies have to stay in step with those two tables.
constexpr TArgDesc aApplyUpdatesWithInfo[] = {{"ObjID", Int32, In}, {"State", Variant, In}, {"Docs_ID", Variant, In},
    {"Mode", Variant, In}, {"SpReports_ID", Variant, In}, {"qlMain_ID", Variant, In}, {"cfgSpMenu_ID", Variant, In},
    {"vDeltaArray", Variant, Var}, {"VProviderArray", Variant, Var}, {"ErStr", Text, Var}};
// The answer comes back whole in one Variant result, where GetAdr fills twelve separate
// by-reference arguments for the same kind of key.
constexpr TArgDesc aReadMainAdr[] = {{"Key_ID", Int32, In}};
// Takes the dataset's name alone, though the two registering calls, updRegCDSProv and
// updRegCDSQRY, take a second name with it.
constexpr TArgDesc aupdUnRegCDS[] = {{"CDSName", Text, In}};
// Gives a Text result for a provider's name, while aGetCountSQL below takes the SQL text itself.
constexpr TArgDesc aGetSQL[] = {{"ProvName", Text, In}};
// The argument is an SQL text, not a name; the count for a provider's name is asked through
// aGetCountCDS.
constexpr TArgDesc aGetCountSQL[] = {{"SQLStr", Text, In}};
// The five results are typed as Text and Int32, not Variant, so Null has no place in them.
// IsSMBusiness is Text here but a Variant in aGetAppartInfo and aGetLandInfo.
constexpr TArgDesc aGetUrFizNames[] = {{"UrFizID", Int32, In}, {"FullName", Text, Var}, {"Name_kr", Text, Var},
    {"INN", Text, Var}, {"IsSMBusiness", Text, Var}, {"SpVidSob_ID", Int32, Var}};
// The short form of aGetUrFizNames: the same key, one Text result and nothing by reference.
constexpr TArgDesc aGetUrFizName[] = {{"UrFizID", Int32, In}};
// The twelve values from AdrType to AdrOther form a block that other tables repeat in this order:
// aGetObjInfo, aGetBuildInfo and aGetArCommonInfo end with it, aGetAppartInfo and aGetLandInfo add
// more after it. aGetLArCommonInfo has the same twelve in another order.
constexpr TArgDesc aGetAdr[] = {{"Key_ID", Int32, In}, {"AdrType", Variant, Var}, {"Area", Variant, Var}, {"Gorod", Variant, Var},
    {"NP", Variant, Var}, {"PostIndex", Variant, Var}, {"Rai", Variant, Var}, {"Street", Variant, Var}, {"Dom", Variant, Var},
    {"Litera", Variant, Var}, {"Korpus", Variant, Var}, {"Kv", Variant, Var}, {"AdrOther", Variant, Var}};
// NKar, Reestr and PodReestr, then the twelve address values: fifteen Variants by reference for
// one key. All fifteen share one type, so only the order tells them apart.
constexpr TArgDesc aGetObjInfo[] = {{"Key_ID", Int32, In}, {"NKar", Variant, Var}, {"Reestr", Variant, Var},
    {"PodReestr", Variant, Var}, {"AdrType", Variant, Var}, {"Area", Variant, Var}, {"Gorod", Variant, Var}, {"NP", Variant, Var},
    {"PostIndex", Variant, Var}, {"Rai", Variant, Var}, {"Street", Variant, Var}, {"Dom", Variant, Var}, {"Litera", Variant, Var},
    {"Korpus", Variant, Var}, {"Kv", Variant, Var}, {"AdrOther", Variant, Var}};
// The put value of TekCDSState, the one Int16 property of the interface; its read row returns
// Int16 as well.
constexpr TArgDesc aPutInt16[] = {{"", Int16, In}};
// Takes the number and returns a Text; aGetReestrLitera has the same shape, so the two differ only
// in the member that uses them.
constexpr TArgDesc aGetReestrName[] = {{"Reestr", Int32, In}};
constexpr TArgDesc aGetReestrLitera[] = {{"Reestr", Int32, In}};
constexpr TArgDesc aGetMainID[] = {{"ID", Int32, In}};
// Same shape as aGetMainID, one id in and an Int32 back; the two stay separate tables because each
// is named after its member.
constexpr TArgDesc aHasChild[] = {{"ID", Int32, In}};
// Four values of its own, Build to BuildKTerr, then the twelve address values, so sixteen Variants
// come back for Key_ID.
constexpr TArgDesc aGetBuildInfo[] = {{"Key_ID", Int32, In}, {"Build", Variant, Var}, {"BuildYear", Variant, Var},
    {"BuildS", Variant, Var}, {"BuildKTerr", Variant, Var}, {"AdrType", Variant, Var}, {"Area", Variant, Var},
    {"Gorod", Variant, Var}, {"NP", Variant, Var}, {"PostIndex", Variant, Var}, {"Rai", Variant, Var}, {"Street", Variant, Var},
    {"Dom", Variant, Var}, {"Litera", Variant, Var}, {"Korpus", Variant, Var}, {"Kv", Variant, Var}, {"AdrOther", Variant, Var}};
// Sixteen values from ArID to SpUNPThreme_ID and then the twelve address values: 28 by reference,
// 29 arguments in all. The two sums stand before ArDogType here; aGetLArCommonInfo has its two
// sums after DogType.
constexpr TArgDesc aGetArCommonInfo[] = {{"ArDogID", Int32, In}, {"ArID", Variant, Var}, {"SubjName", Variant, Var},
    {"INN", Variant, Var}, {"SpOrgF_ID", Variant, Var}, {"BalID", Variant, Var}, {"BalName", Variant, Var}, {"S", Variant, Var},
    {"DogNum", Variant, Var}, {"DogDat", Variant, Var}, {"DogBegDat", Variant, Var}, {"DogPlanEndDat", Variant, Var},
    {"DogEndDat", Variant, Var}, {"ArSum", Variant, Var}, {"ArLgotSum", Variant, Var}, {"ArDogType", Variant, Var},
    {"SpUNPThreme_ID", Variant, Var}, {"AdrType", Variant, Var}, {"Area", Variant, Var}, {"Gorod", Variant, Var},
    {"NP", Variant, Var}, {"PostIndex", Variant, Var}, {"Rai", Variant, Var}, {"Street", Variant, Var}, {"Dom", Variant, Var},
    {"Litera", Variant, Var}, {"Korpus", Variant, Var}, {"Kv", Variant, Var}, {"AdrOther", Variant, Var}};
// Nine values, the twelve address values and IsSMBusiness at the very end: 22 by reference. The
// last one follows the address block, so code that takes the block as the tail of the list would
// be one off.
constexpr TArgDesc aGetAppartInfo[] = {{"AppartID", Int32, In}, {"Main_ID", Variant, Var}, {"Parent_ID", Variant, Var},
    {"Reestr", Variant, Var}, {"S", Variant, Var}, {"BalID", Variant, Var}, {"BalName", Variant, Var}, {"Location", Variant, Var},
    {"Land_ID", Variant, Var}, {"Build_Year", Variant, Var}, {"AdrType", Variant, Var}, {"Area", Variant, Var},
    {"Gorod", Variant, Var}, {"NP", Variant, Var}, {"PostIndex", Variant, Var}, {"Rai", Variant, Var}, {"Street", Variant, Var},
    {"Dom", Variant, Var}, {"Litera", Variant, Var}, {"Korpus", Variant, Var}, {"Kv", Variant, Var}, {"AdrOther", Variant, Var},
    {"IsSMBusiness", Variant, Var}};
// The result is the plain Int32; GetArCommonInfo returns its ArDogType as a Variant among many
// others.
constexpr TArgDesc aGetDogArType[] = {{"DogID", Int32, In}};
// A Bool flag goes in; most other switches in these tables, such as ActualOnly or OnlyChanged, are
// Int32.
constexpr TArgDesc aGetConnectionString[] = {{"ForODBC", Bool, In}};
// Table and field are given by name, so one member serves many tables, but the value checked has
// to be an Int32 key.
constexpr TArgDesc aCanDeleteRecord[] = {{"CheckTableName", Text, In}, {"CheckFieldname", Text, In}, {"CheckValue", Int32, In}};
// Sets two ids at once and returns nothing; GetTekArDogID, which has no arguments, returns a
// single Int32.
constexpr TArgDesc aSetTekArDogID[] = {{"ArDogID", Int32, In}, {"LArDogID", Int32, In}};
// ErMsg is returned beside the Int32 result; note its spelling, as other tables have ErrMsg or
// ErrStr in that role.
constexpr TArgDesc aCheckArDogObjects[] = {{"ArDogID", Int32, In}, {"ErMsg", Text, Var}};
// Unlike CheckArDogObjects this check has no text argument, so the caller learns the outcome from
// the Int32 result alone.
constexpr TArgDesc aCanDelPartsKoefDoc[] = {{"Appart_ID", Int32, In}, {"Docs_ID", Int32, In}};
// aCanDelLArObj repeats this shape under the same argument name, so the member called decides
// which kind of id ArObj_ID is.
constexpr TArgDesc aCanDelArObj[] = {{"ArObj_ID", Int32, In}};
// Both values come back as Variants, which can hold Null where a Text or a Date cannot.
constexpr TArgDesc aGetDocInfo[] = {{"DocID", Int32, In}, {"NDoc", Variant, Var}, {"DDoc", Variant, Var}};
// No result and no text by reference: the call returns nothing that would tell whether the table
// was known.
constexpr TArgDesc aSetGenerators[] = {{"TableName", Text, In}};
// Shared by two members, GetCountCDS and GetCountCDSNoWait, so an argument added here changes both
// calls.
constexpr TArgDesc aGetCountCDS[] = {{"ProvName", Text, In}};
// After ObjID come six Variants, which lets a caller leave out with Null what it does not know.
// aApplyUpdatesWithInfo opens with the same seven.
constexpr TArgDesc aSetUpdateInfo[] = {{"ObjID", Int32, In}, {"State", Variant, In}, {"Docs_ID", Variant, In},
    {"Mode", Variant, In}, {"SpReports_ID", Variant, In}, {"qlMain_ID", Variant, In}, {"cfgSpMenu_ID", Variant, In}};
constexpr TArgDesc aExecuteSQLRaiseMethod[] = {{"SQL", Text, In}};
// Reestr comes before the id of the operation; ErrMsg is returned beside the Int32 result.
constexpr TArgDesc aOtkatPlat[] = {{"Reestr", Int32, In}, {"PlatOperID", Int32, In}, {"Prim", Text, In}, {"ErrMsg", Text, Var}};
// The amount is a Double in both directions of this interface; here it is In, and WarnStr is the
// part that returns.
constexpr TArgDesc aSetppSum[] = {{"ppID", Int32, In}, {"ArDogID", Int32, In}, {"Sum", Double, In}, {"WarnStr", Text, Var}};
// The amount is the Double result itself, so there is no separate code or text for a failure.
constexpr TArgDesc aGetppJournalPSumma[] = {{"ppID", Int32, In}};
// ArPlatID precedes ppID, and both are Int32, so the order is all that separates them. ErrorText
// comes back beside the result.
constexpr TArgDesc aCheckArPlatSumMetod[]
    = {{"ArPlatID", Int32, In}, {"ppID", Int32, In}, {"Sum", Double, In}, {"ErrorText", Text, Var}};
// Five Variants by reference for one id. Prim and FileName are Text in nature but travel as
// Variants, so they can be Null.
constexpr TArgDesc aGetPlatOperInfo[] = {{"PlatOperID", Int32, In}, {"UserName", Variant, Var},
    {"SpPlatOperType_ID", Variant, Var}, {"DatOper", Variant, Var}, {"FileName", Variant, Var}, {"Prim", Variant, Var}};
// The result is a Variant although the name speaks of a date: a Variant can be Null when there is
// none, which the Date results of GetServerDate or krGetLastFixDat cannot.
constexpr TArgDesc aGetNachBegdat[] = {{"ArDogID", Int32, In}};
// ForLand is an Int32 switch in second place; ResStr returns a text beside the Int32 result.
constexpr TArgDesc aIsDolg[] = {{"ObjID", Int32, In}, {"ForLand", Int32, In}, {"ResStr", Text, Var}};
// Five values, the twelve address values, then IsSMBusiness and Descript: 19 Variants by
// reference. As in aGetAppartInfo the address block is not the end of the list.
constexpr TArgDesc aGetLandInfo[] = {{"Key_ID", Int32, In}, {"SpState_ID", Variant, Var}, {"Kvartal", Variant, Var},
    {"KNum", Variant, Var}, {"Kadastr", Variant, Var}, {"S", Variant, Var}, {"AdrType", Variant, Var}, {"Area", Variant, Var},
    {"Gorod", Variant, Var}, {"NP", Variant, Var}, {"PostIndex", Variant, Var}, {"Rai", Variant, Var}, {"Street", Variant, Var},
    {"Dom", Variant, Var}, {"Litera", Variant, Var}, {"Korpus", Variant, Var}, {"Kv", Variant, Var}, {"AdrOther", Variant, Var},
    {"IsSMBusiness", Variant, Var}, {"Descript", Variant, Var}};
// Two keys in and Val back as a Variant, with an Int32 result beside it. aGetZonaNaznVal,
// aGetZonaNaznNlgVal and aGetZonaNazn1Val follow the same pattern with other keys.
constexpr TArgDesc aGetKvartalNaznVal[] = {{"SpKvartal_ID", Int32, In}, {"SpLKNazn_ID", Int32, In}, {"Val", Variant, Var}};
constexpr TArgDesc aCanDelLArObj[] = {{"ArObj_ID", Int32, In}};
// 34 Variants by reference, and not in the order of aGetArCommonInfo: SpKBK_ID and Obj_ID come
// first, DogType stands before the sums, and in the address part Area and NP are moved to the very
// end. A caller filling both kinds from one routine has to map by name, not by place.
constexpr TArgDesc aGetLArCommonInfo[] = {{"ArDogID", Int32, In}, {"SpKBK_ID", Variant, Var}, {"Obj_ID", Variant, Var},
    {"ArID", Variant, Var}, {"SubjName", Variant, Var}, {"INN", Variant, Var}, {"SpOrgF_ID", Variant, Var},
    {"BalID", Variant, Var}, {"BalName", Variant, Var}, {"S", Variant, Var}, {"DogNum", Variant, Var}, {"DogDat", Variant, Var},
    {"DogBegDat", Variant, Var}, {"DogPlanEndDat", Variant, Var}, {"DogEndDat", Variant, Var}, {"DogType", Variant, Var},
    {"SpUNPThreme_ID", Variant, Var}, {"ArSum", Variant, Var}, {"ArLgotSum", Variant, Var}, {"Kvartal", Variant, Var},
    {"KNum", Variant, Var}, {"Dolja_UP", Variant, Var}, {"Dolja_Down", Variant, Var}, {"AdrType", Variant, Var},
    {"Gorod", Variant, Var}, {"PostIndex", Variant, Var}, {"Rai", Variant, Var}, {"Street", Variant, Var}, {"Dom", Variant, Var},
    {"Litera", Variant, Var}, {"Korpus", Variant, Var}, {"Kv", Variant, Var}, {"AdrOther", Variant, Var}, {"Area", Variant, Var},
    {"NP", Variant, Var}};
// Three Variants come back for one id; EndDat among them can be Null, while aClosePredDog takes
// its EndDat as a Date.
constexpr TArgDesc aGetPredDogInfo[]
    = {{"Arenda_ID", Int32, In}, {"SpState_ID", Variant, Var}, {"EndDat", Variant, Var}, {"SpArDogType_ID", Variant, Var}};
// EndDat is a Date, so a value has to be given; SetState is an Int32. The outcome is the Int32
// result with ErrMsg beside it.
constexpr TArgDesc aClosePredDog[]
    = {{"Arenda_ID", Int32, In}, {"EndDat", Date, In}, {"EndReason", Text, In}, {"SetState", Int32, In}, {"ErrMsg", Text, Var}};
// ActualOnly is an Int32 switch that belongs to the call; the found id is the result.
constexpr TArgDesc aGetNextDogID[] = {{"Arenda_ID", Int32, In}, {"ActualOnly", Int32, In}};
// Reestr, ArDogID and Arenda_ID are three Int32 in a row, which the types cannot keep apart. Five
// values return: two amounts, their two texts and ErrorText. aAllArCalcSum repeats these nine and
// adds two inputs.
constexpr TArgDesc aUArCalcSum[]
    = {{"Reestr", Int32, In}, {"ArDogID", Int32, In}, {"Arenda_ID", Int32, In}, {"ArDatSum", Date, In}, {"ArSum", Double, Var},
        {"ArLgotSum", Double, Var}, {"ArTextSum", Text, Var}, {"ArSTextSum", Text, Var}, {"ErrorText", Text, Var}};
// The period goes in as two Dates and is not changed; aLGetFullNachPerSum takes the same two names
// by reference.
constexpr TArgDesc aLFullNachPerCalcSum[] = {{"ArDogID", Int32, In}, {"BegDat", Date, In}, {"EndDat", Date, In},
    {"Sum", Double, Var}, {"TextSum", Text, Var}, {"ErrMsg", Text, Var}};
// The list equals aLFullNachPerCalcSum argument for argument, so calling the wrong one of the two
// still fits; only the member's name and id differ.
constexpr TArgDesc aLApCalcSumForPer[] = {{"ArDogID", Int32, In}, {"BegDat", Date, In}, {"EndDat", Date, In},
    {"Sum", Double, Var}, {"TextSum", Text, Var}, {"ErrMsg", Text, Var}};
// TableName selects the table by text, and NewGroupID returns the group that results. The third
// argument is GroupArDogID here and MainID in aOutGroupDog.
constexpr TArgDesc aInGroupDog[] = {{"TableName", Text, In}, {"OldGroupID", Int32, In}, {"GroupArDogID", Int32, In},
    {"NewGroupID", Int32, Var}, {"ErrStr", Text, Var}};
// Same length and types as aInGroupDog, so the two calls are told apart by the member alone. The
// old group goes in and the new one comes back in a separate argument.
constexpr TArgDesc aOutGroupDog[] = {
    {"TableName", Text, In}, {"OldGroupID", Int32, In}, {"MainID", Int32, In}, {"NewGroupID", Int32, Var}, {"ErrStr", Text, Var}};
// Twelve inputs, then eight values by reference. The period is given as two pairs split over the
// list: SpPeriod_ID with God and EndPeriod_ID with EndGod. AllDogovorsSum is an Int32 in spite of
// its name, while AllSum before it is the Double.
constexpr TArgDesc aUAutoNachAP[] = {{"Reestr", Int32, In}, {"UNPThreme", Int32, In}, {"Regim", Int32, In},
    {"Arenda_ID", Int32, In}, {"Subj_ID", Int32, In}, {"SpPeriod_ID", Int32, In}, {"EndPeriod_ID", Int32, In}, {"God", Int32, In},
    {"EndGod", Int32, In}, {"Dat", Date, In}, {"SpUNPState_ID", Int32, In}, {"Prim", Text, In}, {"PlatOper_ID", Int32, Var},
    {"AllDogovors", Int32, Var}, {"AllOk", Int32, Var}, {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"AllSum", Double, Var},
    {"AllDogovorsSum", Int32, Var}, {"ResStr", Text, Var}};
// Two groups of type, sum, period and year, the second marked with 1, then a type and a sum marked
// Nach. Comment is an input that stands after WarnStr, so the by-reference argument is the last
// but one, not the last.
constexpr TArgDesc aUppSetSum[] = {{"UNPReestr", Int32, In}, {"ppID", Int32, In}, {"Auto", Int32, In}, {"SubjID", Int32, In},
    {"Arenda_ID", Int32, In}, {"SpKBK_ID", Int32, In}, {"SpUNPType_ID", Int32, In}, {"Summa", Double, In},
    {"SpPeriod_ID", Int32, In}, {"God", Int32, In}, {"SpUNPType_ID1", Int32, In}, {"Summa1", Double, In},
    {"SpPeriod_ID1", Int32, In}, {"God1", Int32, In}, {"SpUNPType_IDNach", Int32, In}, {"SummaNach", Double, In},
    {"WarnStr", Text, Var}, {"Comment", Text, In}};
// Three inputs and seven values back, PlatOper_ID to ResStr. aUAutoPlatDog returns the same seven
// in the same order, so one routine can read both.
constexpr TArgDesc aUAutoPlatSubj[] = {{"Reestr", Int32, In}, {"ForPlatOperID", Int32, In}, {"Prim", Text, In},
    {"PlatOper_ID", Int32, Var}, {"AllWork", Int32, Var}, {"AllPlat", Int32, Var}, {"AllSum", Double, Var},
    {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"ResStr", Text, Var}};
// Nine inputs and eight values back. WithKBKManual is Text although it reads like a switch, and
// AllSubjSum is an Int32; in akrAutoNachPenja an argument of that name is a Double.
constexpr TArgDesc aUAutoNachPenja[] = {{"Reestr", Int32, In}, {"ForArendaID", Int32, In}, {"ForSubjID", Int32, In},
    {"Regim", Int32, In}, {"RDat", Date, In}, {"SpUNPState_ID", Int32, In}, {"Prim", Text, In}, {"WithKBKManual", Text, In},
    {"ForSpArDogType_ID", Int32, In}, {"PlatOper_ID", Int32, Var}, {"AllWork", Int32, Var}, {"AllOk", Int32, Var},
    {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"AllSubjSum", Int32, Var}, {"AllSum", Double, Var}, {"ResStr", Text, Var}};
// Eight Doubles and WarnMsg return, and then iIsCredit follows as an input in the last place. Code
// that takes everything after SubjID for output would be wrong about it.
constexpr TArgDesc aGetUNPItog[] = {{"UNPReestr", Int32, In}, {"ArendaID", Int32, In}, {"SubjID", Int32, In},
    {"SaldoAp", Double, Var}, {"SaldoPenja", Double, Var}, {"SaldoFI", Double, Var}, {"SaldoUV", Double, Var},
    {"Saldo", Double, Var}, {"TekPenja", Double, Var}, {"Ap", Double, Var}, {"NachAp", Double, Var}, {"WarnMsg", Text, Var},
    {"iIsCredit", Int32, In}};
// The first eight inputs are those of aUAutoNachPenja; ForSpArDogType_ID is absent, so PlatOper_ID
// moves up to ninth place. Nine values return, with NachAp and NachPenja as separate amounts in
// place of one AllSum.
constexpr TArgDesc aUAutoNachSaldo[] = {{"Reestr", Int32, In}, {"ForArendaID", Int32, In}, {"ForSubjID", Int32, In},
    {"Regim", Int32, In}, {"RDat", Date, In}, {"SpUNPState_ID", Int32, In}, {"Prim", Text, In}, {"WithKBKManual", Text, In},
    {"PlatOper_ID", Int32, Var}, {"AllWork", Int32, Var}, {"AllOk", Int32, Var}, {"AllWarn", Int32, Var}, {"AllErr", Int32, Var},
    {"AllNach", Int32, Var}, {"NachAp", Double, Var}, {"NachPenja", Double, Var}, {"ResStr", Text, Var}};
// BegDat and EndDat are Var, so the caller's dates can come back changed. The member has no
// result; the amount, its text and WarnStr are by reference too.
constexpr TArgDesc aLGetFullNachPerSum[] = {{"ArDogID", Int32, In}, {"ForCalc", Int32, In}, {"BegDat", Date, Var},
    {"EndDat", Date, Var}, {"Sum", Double, Var}, {"TextSum", Text, Var}, {"WarnStr", Text, Var}};
// ObjID and SpBase_ID lead and the value to check follows; what is found returns as ID, FullName,
// SpReestr_ID and ReestrName. aCheckOGRN and the two name checks share the start but return ID and
// FullName only.
constexpr TArgDesc aCheckINN[] = {{"ObjID", Int32, In}, {"SpBase_ID", Int32, In}, {"INN", Text, In}, {"ID", Int32, Var},
    {"FullName", Text, Var}, {"SpReestr_ID", Int32, Var}, {"ReestrName", Text, Var}};
// Everything is In. The first two ids are Int32 and so have to be given, while the six after them
// are Variants and can be Null, the date and the sum included.
constexpr TArgDesc aInsertPlatInJournal[] = {{"Reestr", Int32, In}, {"Subj_ID", Int32, In}, {"SpPlatDocType_ID", Variant, In},
    {"PlatNum", Variant, In}, {"Dat", Variant, In}, {"Summa", Variant, In}, {"SpKBK_ID", Variant, In}, {"Prim", Variant, In}};
// Two pairs of type and sum describe how the amount is divided, UNPType1 with Sum1 and UNPType2
// with Sum2. NewID returns an id beside the OldID that went in.
constexpr TArgDesc aURePlat[]
    = {{"UNPReestr", Int32, In}, {"OldID", Int32, In}, {"SubjID", Int32, In}, {"ArendaID", Int32, In}, {"UNPType1", Int32, In},
        {"Sum1", Double, In}, {"UNPType2", Int32, In}, {"Sum2", Double, In}, {"NewID", Int32, Var}, {"ErrStr", Text, Var}};
// A shorter relative of aLogin with the name, the password and ErrStr; none of the computer's data
// is asked for.
constexpr TArgDesc aCheckUserPassword[] = {{"UserName", Text, In}, {"Password", Text, In}, {"ErrStr", Text, Var}};
// No user name is among the arguments; the current password is passed together with the new one,
// in that order, both Text.
constexpr TArgDesc aChangeOwnPassword[] = {{"CurrentPassword", Text, In}, {"NewPassword", Text, In}, {"ErrStr", Text, Var}};
// Kind and ID together name one body, as in the three tables that follow; an ID alone is not
// enough. The size is an Int32, the type Offset and Length have below.
constexpr TArgDesc aFileBodySize[] = {{"Kind", Int32, In}, {"ID", Int32, In}};
// A body is read in pieces: Offset and Length choose one and the Variant result holds it. With
// Int32 for both, neither can go beyond 2,147,483,647.
constexpr TArgDesc aReadFileBody[] = {{"Kind", Int32, In}, {"ID", Int32, In}, {"Offset", Int32, In}, {"Length", Int32, In}};
// The writing counterpart of aReadFileBody: no length is passed, because the Variant Piece brings
// its own size. Offset says where the piece belongs.
constexpr TArgDesc aWriteFileBody[] = {{"Kind", Int32, In}, {"ID", Int32, In}, {"Offset", Int32, In}, {"Piece", Variant, In}};
// No result, unlike the other three calls on a body, which return a size, a piece or an Int32.
constexpr TArgDesc aDeleteFileBodyRow[] = {{"Kind", Int32, In}, {"ID", Int32, In}};
// The import calls name their table by text, first argument in each of the four.
constexpr TArgDesc aImportTableExists[] = {{"TableName", Text, In}};
// Columns is one Variant for the whole column list. Replace is an Int32 switch, and it sits after
// Columns, in the last place.
constexpr TArgDesc aImportCreateTable[] = {{"TableName", Text, In}, {"Columns", Variant, In}, {"Replace", Int32, In}};
// Takes the name only; the columns are passed by aImportCreateTable and aImportAppendRows.
constexpr TArgDesc aImportClearTable[] = {{"TableName", Text, In}};
// Columns is sent with the rows again, so a call says itself which columns its Rows hold. Both are
// single Variants.
constexpr TArgDesc aImportAppendRows[] = {{"TableName", Text, In}, {"Columns", Variant, In}, {"Rows", Variant, In}};
// ErrStr is the one argument and is Var, so even a plain call needs a variable for it.
constexpr TArgDesc aKlientExit[] = {{"ErrStr", Text, Var}};
// Four Int32 ids in a row; the order user, right, base, entry is the only thing that keeps them
// apart.
constexpr TArgDesc aISRightFromUserGroup[]
    = {{"User_ID", Int32, In}, {"SpUserRight_ID", Int32, In}, {"SpBase_ID", Int32, In}, {"Sp_ID", Int32, In}};
// ForDel is an Int32 in third place that aChangeBuild and aChangeAppartObj do not have; those two
// take the pair of ids alone.
constexpr TArgDesc aChangeLand[] = {{"Appart_ID", Int32, In}, {"Land_ID", Int32, In}, {"ForDel", Int32, In}};
// Eight inputs, the For... ids among them, then the seven values of aUAutoPlatSubj. WithOKATO and
// WithPropMode are Int32 and stand right after Reestr, ahead of the ids.
constexpr TArgDesc aUAutoPlatDog[] = {{"Reestr", Int32, In}, {"WithOKATO", Int32, In}, {"WithPropMode", Int32, In},
    {"ForPlatOperID", Int32, In}, {"ForppJournalID", Int32, In}, {"ForSubjID", Int32, In}, {"ForArDogID", Int32, In},
    {"Prim", Text, In}, {"PlatOper_ID", Int32, Var}, {"AllWork", Int32, Var}, {"AllPlat", Int32, Var}, {"AllSum", Double, Var},
    {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"ResStr", Text, Var}};
// Six inputs and six values back. Against aUAutoPlatDog the list has no AllPlat, so AllSum follows
// AllWork directly, and the last id is ForArendaID, not ForArDogID.
constexpr TArgDesc aUAutoReturnPlat[] = {{"Reestr", Int32, In}, {"ForPlatOperID", Int32, In}, {"ForppJournalID", Int32, In},
    {"ForSubjID", Int32, In}, {"ForArendaID", Int32, In}, {"Prim", Text, In}, {"PlatOper_ID", Int32, Var},
    {"AllWork", Int32, Var}, {"AllSum", Double, Var}, {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"ResStr", Text, Var}};
// The same pattern as aGetKvartalNaznVal with SpZona_ID as the first key. Val is a Variant, so a
// missing value can be Null.
constexpr TArgDesc aGetZonaNaznVal[] = {{"SpZona_ID", Int32, In}, {"SpLZNazn_ID", Int32, In}, {"Val", Variant, Var}};
// UNPReestr is needed beside Arenda_ID; aUIsNachAfterDat starts with the same pair.
constexpr TArgDesc aGetUNPThremeForDog[] = {{"UNPReestr", Int32, In}, {"Arenda_ID", Int32, In}};
// The pair of aGetUNPThremeForDog plus a date. Dat is a Date, so it cannot be left Null.
constexpr TArgDesc aUIsNachAfterDat[] = {{"UNPReestr", Int32, In}, {"Arenda_ID", Int32, In}, {"Dat", Date, In}};
// Name, default and result are all Text, so a numeric constant is passed and returned as text and
// converted by the caller. DefVal is required by the signature.
constexpr TArgDesc aGetConst[] = {{"WorkName", Text, In}, {"DefVal", Text, In}};
// Three Dates stand side by side, Dat, BegDat and EndDat, and can be swapped unnoticed. Of the
// nine values back, AllDogovorsSum comes before AllSum, the reverse of aUAutoNachAP, and
// AllLgotSum is an extra amount.
constexpr TArgDesc aUAutoCalcAP[]
    = {{"UNPReestr", Int32, In}, {"Formula_ID", Int32, In}, {"ArendaID", Int32, In}, {"SubjID", Int32, In}, {"Dat", Date, In},
        {"BegDat", Date, In}, {"EndDat", Date, In}, {"Prim", Text, In}, {"PlatOper_ID", Int32, Var}, {"AllDogovors", Int32, Var},
        {"AllOk", Int32, Var}, {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"AllDogovorsSum", Int32, Var},
        {"AllSum", Double, Var}, {"AllLgotSum", Double, Var}, {"ResStr", Text, Var}};
// The member has id 101 and is listed ahead of kprAddOlvDog with 100: rows follow the interface's
// order, not the ids.
constexpr TArgDesc aGetRecodeDeloDocSource[] = {{"DeloCorrTypeISN", Int32, In}};
// kprSpDocType_ID is Text in spite of the _ID ending, while the two other ids are Int32. ResultMsg
// returns beside the Int32 result.
constexpr TArgDesc akprAddOlvDog[] = {{"kprSpDocType_ID", Text, In}, {"Arenda_ID", Int32, In}, {"DogNum", Text, In},
    {"DogDat", Date, In}, {"UrFiz_ID", Int32, In}, {"UrFiz_Name", Text, In}, {"ResultMsg", Text, Var}};
// DatFieldName picks by text which date is set, so one member covers several fields. Nothing is
// returned.
constexpr TArgDesc aSetDogDat[] = {{"ArDogID", Int32, In}, {"DatFieldName", Text, In}, {"Dat", Date, In}};
// Returns a Double, not a code, so the number is the whole answer.
constexpr TArgDesc aGetTekPartsS[] = {{"Arenda_ID", Int32, In}};
constexpr TArgDesc aIsObj[] = {{"ID", Int32, In}};
// The next number is a Text here, while GetNextDSNum returns an Int32.
constexpr TArgDesc aGetNextKNum[] = {{"SpKvartal_ID", Int32, In}};
// Same shape as aGetNextKNum but keyed by ArDogID, and its result can be counted with directly.
constexpr TArgDesc aGetNextDSNum[] = {{"ArDogID", Int32, In}};
// Two Doubles come back, NachSum before PlatSum, for the period between two Dates that stay
// unchanged.
constexpr TArgDesc aLGetCalcInfoSum[] = {{"UNPReestr", Int32, In}, {"ArendaID", Int32, In}, {"SubjID", Int32, In},
    {"BegDat", Date, In}, {"EndDat", Date, In}, {"NachSum", Double, Var}, {"PlatSum", Double, Var}};
// Template and report both travel as Variants, the first In and the second Var, so the document
// comes back by reference and the Int32 result is free for the outcome. The user's data are passed
// by the caller in four arguments.
constexpr TArgDesc aCreateWordReport[] = {{"ATemplate", Variant, In}, {"AObjID", Int32, In}, {"AUserFIO", Text, In},
    {"AUserDolg", Text, In}, {"AUserTel", Text, In}, {"AUserID", Int32, In}, {"AReport", Variant, Var}, {"AErrMsg", Text, Var}};
// The result is the Date itself, so ErrMsg is the one place where a failure can be described.
constexpr TArgDesc aGetMunDatForObj[] = {{"ID", Int32, In}, {"ErrMsg", Text, Var}};
// The first Date is the input; the two that follow return the limits of the period.
// aGetPossibleSumPeriodNLG differs in its key alone.
constexpr TArgDesc aGetPossibleSumPeriod[]
    = {{"Arenda_ID", Int32, In}, {"ArDatSum", Date, In}, {"ArBegDat", Date, Var}, {"ArEndDat", Date, Var}};
// The three operations on a counter, read, decrement and set a maximum, come in two sets, LAr and
// Arenda, six tables in all with Int32 throughout.
constexpr TArgDesc aGetGenLArValueFunc[] = {{"ID", Int32, In}};
// The Arenda twin of the table above; a call to the wrong twin fits the types, so the member's
// name has to be watched.
constexpr TArgDesc aGetGenArendaValueFunc[] = {{"ID", Int32, In}};
// Val is given as an Int32 beside the ID; the counter read by GetGenLArValueFunc is addressed with
// the same ID argument.
constexpr TArgDesc aDecrementLArValueFunc[] = {{"ID", Int32, In}, {"Val", Int32, In}};
// Decrement for the Arenda set. DecrementGenValue does its work by a text name instead of an ID.
constexpr TArgDesc aDecrementArendaValueFunc[] = {{"ID", Int32, In}, {"Val", Int32, In}};
// Val has the same place and type as in the decrement tables, though here it stands for a value
// and not for an amount to take off.
constexpr TArgDesc aSetMaxLArValueFunc[] = {{"ID", Int32, In}, {"Val", Int32, In}};
// The last of the six. Like the others it reports through its Int32 result and has no text for an
// error.
constexpr TArgDesc aSetMaxArendaValueFunc[] = {{"ID", Int32, In}, {"Val", Int32, In}};
// The two ids come before the number, which is Text. There is no by-reference argument, so a clash
// is reported without naming the other object, unlike aCheckDogNum.
constexpr TArgDesc aCheckNReestr[] = {{"ID", Int32, In}, {"Main_ID", Int32, In}, {"NReestr", Text, In}};
// Ten inputs and ErrMsg. KBK is passed as Text, not as an id, and two Dates follow each other, Dat
// before DatePost.
constexpr TArgDesc appCorrect[] = {{"ID", Int32, In}, {"SpUNPReestr_ID", Int32, In}, {"KBK", Text, In}, {"Summa", Double, In},
    {"Dat", Date, In}, {"DatePost", Date, In}, {"Docs_ID", Int32, In}, {"OKTMO", Text, In}, {"PoluchINN", Text, In},
    {"PoluchKPP", Text, In}, {"ErrMsg", Text, Var}};
// YearDogDat is an Int32, a year rather than a date, and CheckType is Text. What is found returns
// in three arguments: ID, ArName and ObjInfo.
constexpr TArgDesc aCheckDogNum[]
    = {{"ObjID", Int32, In}, {"GroupID", Int32, In}, {"SpArDogType_ID", Int32, In}, {"DogNum", Text, In},
        {"YearDogDat", Int32, In}, {"CheckType", Text, In}, {"ID", Int32, Var}, {"ArName", Text, Var}, {"ObjInfo", Text, Var}};
// Msg explains the Int32 result. aUrFizUNPAr takes the same key without any text.
constexpr TArgDesc aCanUNPAr[] = {{"UrFizID", Int32, In}, {"Msg", Text, Var}};
constexpr TArgDesc aUrFizUNPAr[] = {{"UrFizID", Int32, In}};
// The MassOper tables share a frame: UserID, SpMassOper_ID, ProcName, OperType and a key first;
// MassOper_ID, SpOperStatus_ID and ResStr last, the final two by reference. In between are the
// operation's own values as Variants, here four, then the fourteen document values from NDoc to
// SpDocsTemplate_ID that many of these tables repeat.
constexpr TArgDesc aMassOperSettledEstateIntention[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In},
    {"ProcName", Text, In}, {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"UrFiz_ID", Variant, In}, {"Dat", Variant, In},
    {"SpHozVed_ID", Variant, In}, {"SpVidSob_ID", Variant, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In},
    {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In},
    {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In}, {"DocPrim", Variant, In},
    {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In},
    {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Two documents in one call: the fourteen document values, then the same fourteen with the prefix
// Dop. With the frame and seven values of its own this makes 5 + 7 + 14 + 14 + 3 = 43 arguments.
constexpr TArgDesc aMassOperSettledEstateFact[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"UrFiz_ID", Variant, In}, {"Dat", Variant, In}, {"SpHozVed_ID", Variant, In},
    {"SpVidSob_ID", Variant, In}, {"BuhSpKOSGU_ID", Variant, In}, {"IsSpisOut", Variant, In}, {"CopyInvNum", Variant, In},
    {"NDoc", Variant, In}, {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In},
    {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In},
    {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In},
    {"SpDocsTemplate_ID", Variant, In}, {"DopNDoc", Variant, In}, {"DopDDoc", Variant, In}, {"DopDocEndDat", Variant, In},
    {"DopOutNDoc", Variant, In}, {"DopDocName", Variant, In}, {"DopSpDocNapr_ID", Variant, In}, {"DopSpDocType_ID", Variant, In},
    {"DopSpDocIst_ID", Variant, In}, {"DopSpDocState_ID", Variant, In}, {"DopDocPrim", Variant, In},
    {"DopEDOInt_ID", Variant, In}, {"DopEDOGUID_ID", Variant, In}, {"DopEDOStr_ID", Variant, In},
    {"DopSpDocsTemplate_ID", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// SpArhReason_ID and Dat, then both document blocks as in aMassOperSettledEstateFact: 5 + 2 + 14 +
// 14 + 3 = 38 arguments. A field added to the document block has to be added in both halves.
constexpr TArgDesc aMassOperWriteDownEstate[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpArhReason_ID", Variant, In}, {"Dat", Variant, In}, {"NDoc", Variant, In},
    {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In},
    {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In},
    {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In},
    {"SpDocsTemplate_ID", Variant, In}, {"DopNDoc", Variant, In}, {"DopDDoc", Variant, In}, {"DopDocEndDat", Variant, In},
    {"DopOutNDoc", Variant, In}, {"DopDocName", Variant, In}, {"DopSpDocNapr_ID", Variant, In}, {"DopSpDocType_ID", Variant, In},
    {"DopSpDocIst_ID", Variant, In}, {"DopSpDocState_ID", Variant, In}, {"DopDocPrim", Variant, In},
    {"DopEDOInt_ID", Variant, In}, {"DopEDOGUID_ID", Variant, In}, {"DopEDOStr_ID", Variant, In},
    {"DopSpDocsTemplate_ID", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Carries none of the shared frame: SpMassOper_ID and a Date go in and an Int32 returns. The other
// MassOper tables take MassOper_ID as an input of its own.
constexpr TArgDesc aMassOperInsert[] = {{"SpMassOper_ID", Int32, In}, {"Dat", Date, In}};
// UsedFields comes first among the Variants, ahead of the eleven address values. These are mostly
// ids such as SpStreet_ID, unlike the block of aGetAdr, and there is no Korpus among them.
constexpr TArgDesc aMassOperAdrTable[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"UsedFields", Variant, In}, {"SpAdrType_ID", Variant, In},
    {"SpArea_ID", Variant, In}, {"PostIndex", Variant, In}, {"SpGorod_ID", Variant, In}, {"SpRai_ID", Variant, In},
    {"SpNp_ID", Variant, In}, {"SpStreet_ID", Variant, In}, {"Dom", Variant, In}, {"Litera", Variant, In}, {"Kv", Variant, In},
    {"AdrOther", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Of the automatic runs this one returns least: PlatOper_ID and ResStr, with no counters and no
// sum. RealNach is an Int32 switch before Prim.
constexpr TArgDesc aUAutoNachCP[]
    = {{"Reestr", Int32, In}, {"UNPThreme", Int32, In}, {"ForArDog_ID", Int32, In}, {"SpUNPState_ID", Int32, In},
        {"RealNach", Int32, In}, {"Prim", Text, In}, {"PlatOper_ID", Int32, Var}, {"ResStr", Text, Var}};
// Warning and error come back in two separate texts, WarnStr first, so a caller can tell one from
// the other without reading the words.
constexpr TArgDesc aCheckBuhEnabled[] = {{"UNPReestr", Int32, In}, {"WarnStr", Text, Var}, {"ErrStr", Text, Var}};
// Summa is a Variant and may be Null, while Dat is a Date and may not. The result is an Int32 and
// not a Bool.
constexpr TArgDesc aIsNachForROppJournalExists[]
    = {{"Arenda_ID", Int32, In}, {"SpUNPType_ID", Int32, In}, {"Summa", Variant, In}, {"Dat", Date, In}, {"PlatNum", Text, In}};
// Five ids, two table names and one more id. Sp_ID belongs with SpTableName and so stands after
// it, apart from the other ids.
constexpr TArgDesc aAdmUserCanMain[]
    = {{"SpBase_ID", Int32, In}, {"SpReestr_ID", Int32, In}, {"SpMainOPer_ID", Int32, In}, {"SpState_ID", Int32, In},
        {"SpOper_ID", Int32, In}, {"TableName", Text, In}, {"SpTableName", Text, In}, {"Sp_ID", Int32, In}};
// Keeps the shared frame but not the document block: just SpDocNapr_ID and SpDocType_ID, then the
// period. God is a Variant here and an Int32 in aUAutoNachAP.
constexpr TArgDesc aMassOperDocReceiptNotification[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In},
    {"ProcName", Text, In}, {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpDocNapr_ID", Variant, In},
    {"SpDocType_ID", Variant, In}, {"God", Variant, In}, {"SpPeriod_ID", Variant, In}, {"Prim", Variant, In},
    {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// The number comes back twice, as the full Text and as the plain Int32, together with
// SpReestrCategoryNum_ID. That id and the plain number are what aRemoveReestrCategoryNumLock
// takes, so a caller has to keep both.
constexpr TArgDesc aGetReestrCategoryNumber[] = {{"Obj_ID", Int32, In}, {"IsTemporary", Int32, In}, {"User_ID", Int32, In},
    {"ResultNumber", Text, Var}, {"ResultSimpleNumber", Int32, Var}, {"SpReestrCategory_ID", Int32, Var},
    {"SpReestrCategoryNum_ID", Int32, Var}, {"ResultCode", Int32, Var}, {"ErrorStr", Text, Var}};
// Takes the id and the plain number, not the full text number. WithDeleteHole is an Int32 switch.
constexpr TArgDesc aRemoveReestrCategoryNumLock[]
    = {{"SpReestrCategoryNum_ID", Int32, In}, {"Number", Int32, In}, {"WithDeleteHole", Int32, In}};
// FromCard is an Int32 switch placed before Reestr; the result is Text.
constexpr TArgDesc aGetDefReportsFilterCDS[] = {{"FromCard", Int32, In}, {"Reestr", Int32, In}};
// Same shape and result type as aGetObjReestrID further down, which names its argument ObjID; the
// two are separate members with ids 138 and 170.
constexpr TArgDesc aGetReestrByObjectID[] = {{"ID", Int32, In}};
// The key comes first and the table's name second; aInGroupDog and aOutGroupDog begin with the
// table's name.
constexpr TArgDesc aIsActualObjOfDog[] = {{"ArDogID", Int32, In}, {"TableName", Text, In}};
// Extends aIsActualObjOfDog with a date and a reason, set between its two arguments, so TableName
// moves to fourth place. REs returns by reference beside the member's own Int32 result.
constexpr TArgDesc aSetArhForActualObjOfDog[] = {{"ArDogID", Int32, In}, {"Dat", Date, In}, {"SpReason_ID", Int32, In},
    {"TableName", Text, In}, {"REs", Int32, Var}, {"ErrMsg", Text, Var}};
// Returns Text. aGetOKTMOForDog has the same shape, so a mistaken call gives a plausible but
// different code.
constexpr TArgDesc aGetOKATOForDog[] = {{"Arenda_ID", Int32, In}};
// Close to aSetUpdateInfo but not the same order: Oper_ID and SpState_ID come before Docs_ID,
// there is no Mode, and Tables is a Text in the middle of Variants.
constexpr TArgDesc aWriteUserOper[]
    = {{"Key_ID", Int32, In}, {"Oper_ID", Variant, In}, {"SpState_ID", Variant, In}, {"Docs_ID", Variant, In},
        {"Tables", Text, In}, {"SpReports_ID", Variant, In}, {"qlMain_ID", Variant, In}, {"cfgSpMenu_ID", Variant, In}};
// ResType stands before SpAdrTypeID here, while aGetCardAdrStr has them the other way round. All
// are Int32, so a call copied from one to the other would still fit and ask for something else.
constexpr TArgDesc aGetAdrStr[] = {{"ObjID", Int32, In}, {"ResType", Int32, In}, {"SpAdrTypeID", Int32, In}};
// The file comes back in the Variant ResFile, and the Int32 result is left for the outcome.
constexpr TArgDesc aGetFileFromAppServer[] = {{"FileName", Text, In}, {"ResFile", Variant, Var}};
// The list of ids is returned as one Text, which the caller takes apart. GetNextDogID gives a
// single id as an Int32.
constexpr TArgDesc aGetNextArendaIDList[] = {{"ArDogID", Int32, In}};
// Looks the other way from aGetNextArendaIDList, with the same argument and the same Text result.
constexpr TArgDesc aGetPredArendaIDList[] = {{"ArDogID", Int32, In}};
// Names the counter by text, as aGetGenValue does, and is the general form beside the two
// decrement calls that work by ID.
constexpr TArgDesc aDecrementGenValue[] = {{"TName", Text, In}, {"Val", Int32, In}};
// The object is ObjectID here, not Key_ID, in the same fifth place, followed by SpReestr_ID.
// Nothing else stands between the frame's two ends, so no document is passed.
constexpr TArgDesc aMassOperDeleteObject[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"ObjectID", Int32, In}, {"SpReestr_ID", Int32, In}, {"MassOper_ID", Int32, In},
    {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Dat is required, being a Date; ResStr returns beside the Int32 result.
constexpr TArgDesc aCheckUrFizArh[] = {{"UrFiz_ID", Int32, In}, {"Dat", Date, In}, {"ResStr", Text, Var}};
// Address and port identify the client; SendText and TimeEscape return by reference and the result
// itself is a Variant.
constexpr TArgDesc aGetCloseInfoByIP[]
    = {{"IP", Variant, In}, {"Port", Int32, In}, {"SendText", Variant, Var}, {"TimeEscape", Int32, Var}};
// The same four arguments as aGetCloseInfoByIP, but IP and Port are Var too, so the caller has to
// pass variables even for what it only sends.
constexpr TArgDesc aAddCloseInfoRecord[]
    = {{"IP", Variant, Var}, {"Port", Int32, Var}, {"SendText", Variant, Var}, {"TimeEscape", Int32, Var}};
// Identifies the client by address and port and returns nothing; the matching question,
// IsRecievedCloseInfo, asks by ID.
constexpr TArgDesc aRecievedCloseInfo[] = {{"IP", Variant, In}, {"Port", Int32, In}};
// The ID takes the place of address and port, and the result is a Variant, not an Int32 or a Bool.
constexpr TArgDesc aIsRecievedCloseInfo[] = {{"ID", Int32, In}};
// The pair for cancelling is keyed the opposite way to the pair for receiving: cancelling goes by
// ID here, and the question about it goes by address and port.
constexpr TArgDesc aCancelCloseInfo[] = {{"ID", Int32, In}};
// Asked with IP and Port, the key aRecievedCloseInfo has, with a Variant as the answer.
constexpr TArgDesc aIsCanceledCloseInfo[] = {{"IP", Variant, In}, {"Port", Int32, In}};
// Kind is a number and Value a Text, so any value to compare with is passed in text form.
constexpr TArgDesc aCheckReportProcCondition[] = {{"ReportID", Int32, In}, {"Kind", Int32, In}, {"Value", Text, In}};
// SessionID is Text. ResStr and ResID return beside the Int32 result, so the caller has three
// places to read the outcome from.
constexpr TArgDesc aExecProcAfterReport[] = {{"ProcName", Text, In}, {"ReportID", Int32, In}, {"SessionID", Text, In},
    {"UserID", Int32, In}, {"ResStr", Text, Var}, {"ResID", Int32, Var}};
// The counterpart of aGetReestrCategoryNumber without IsTemporary, so every later argument stands
// one place earlier. The outputs match in order and type: both forms of the number, two ids, the
// code and the text.
constexpr TArgDesc aGetDogTypeCategoryNumber[] = {{"Dog_ID", Int32, In}, {"User_ID", Int32, In}, {"ResultNumber", Text, Var},
    {"ResultSimpleNumber", Int32, Var}, {"SpDogTypeCategory_ID", Int32, Var}, {"SpDogTypeCategoryNC_ID", Int32, Var},
    {"ResultCode", Int32, Var}, {"ErrorStr", Text, Var}};
// Takes the SpDogTypeCategoryNC_ID and the plain number that GetDogTypeCategoryNumber returned;
// the shape is that of aRemoveReestrCategoryNumLock.
constexpr TArgDesc aRemoveDogTypeCategoryNumLock[]
    = {{"SpDogTypeCategoryNC_ID", Int32, In}, {"Number", Int32, In}, {"WithDeleteHole", Int32, In}};
// SimpleNumber is the plain Int32 number. aWriteNReestrInHole is the same call for the other kind
// of number, with the same three types.
constexpr TArgDesc aAddDogTypeCategoryNumHole[]
    = {{"SpDogTypeCategoryNC_ID", Int32, In}, {"SimpleNumber", Int32, In}, {"ErrStr", Text, Var}};
// Both the object and its ReestrID are needed, in that order, both Int32.
constexpr TArgDesc aIsObjInZalog[] = {{"ObjID", Int32, In}, {"ReestrID", Int32, In}};
// CRC is a Text and OnlyChanged an Int32 switch; together they let the client say which copy it
// already has. VarFile returns the file and ErrMsg the reason when there is none.
constexpr TArgDesc aSendReportFileToClient[] = {{"ReportID", Int32, In}, {"FileExt", Text, In}, {"CRC", Text, In},
    {"OnlyChanged", Int32, In}, {"VarFile", Variant, Var}, {"ErrMsg", Text, Var}};
// Five values by reference and no result. The list equals aRestoreDMInfo, so the signature does
// not show which way the data flow; the member's name does.
constexpr TArgDesc aSaveDMInfo[] = {
    {"UserID", Int32, Var}, {"UserLog_ID", Int32, Var}, {"RDM_ID", Int32, Var}, {"CString", Text, Var}, {"HostName", Text, Var}};
// Must match aSaveDMInfo in order and type, since what one call hands over is what the other
// expects.
constexpr TArgDesc aRestoreDMInfo[] = {
    {"UserID", Int32, Var}, {"UserLog_ID", Int32, Var}, {"RDM_ID", Int32, Var}, {"CString", Text, Var}, {"HostName", Text, Var}};
// The debt is the Double result; there is no text for a warning. Dat stands in the middle of the
// ids, after the first three.
constexpr TArgDesc aUGetDolgOnDat[] = {{"SpUNPReestr_ID", Int32, In}, {"Subj_ID", Int32, In}, {"Arenda_ID", Int32, In},
    {"Dat", Date, In}, {"SpKBK_ID", Int32, In}, {"ForNach_ID", Int32, In}};
// ID and KNum are Variants, so either can be passed as Null. The card found returns as two Int32
// values with ErrMsg after them.
constexpr TArgDesc aCOMShowCardGetParams[] = {
    {"ID", Variant, In}, {"KNum", Variant, In}, {"ResultID", Int32, Var}, {"ResultReestrID", Int32, Var}, {"ErrMsg", Text, Var}};
// Uses ObjectID and SpReestr_ID like aMassOperDeleteObject and adds the fourteen document values.
// AllowCloseCurNum is Text, and IsTemporary is a Variant although aGetReestrCategoryNumber has it
// as an Int32.
constexpr TArgDesc aMassOperGetReestrNumber[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"ObjectID", Int32, In}, {"SpReestr_ID", Int32, In}, {"AllowCloseCurNum", Text, In},
    {"IsTemporary", Variant, In}, {"DReestr", Variant, In}, {"BegDat", Variant, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In},
    {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In},
    {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In}, {"DocPrim", Variant, In},
    {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In},
    {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
constexpr TArgDesc aGetObjReestrID[] = {{"ObjID", Int32, In}};
// Turns a text period into SpPeriod_ID and God, both by reference, and has no result, so the call
// itself does not say whether the text was understood.
constexpr TArgDesc aGetPeriodForPlatNalPeriod[] = {
    {"Arenda_ID", Int32, In}, {"PlatDat", Date, In}, {"NalPeriod", Text, In}, {"SpPeriod_ID", Int32, Var}, {"God", Int32, Var}};
// A shorter aAppCorrect in spirit: the id, a Date, the amount and Docs_ID, with ErrMsg back. Here
// the date stands before the sum, while appCorrect has Summa first.
constexpr TArgDesc appCancel[]
    = {{"ID", Int32, In}, {"Dat", Date, In}, {"Summa", Double, In}, {"Docs_ID", Int32, In}, {"ErrMsg", Text, Var}};
// SpAdrTypeID before ResType: the reverse of aGetAdrStr.
constexpr TArgDesc aGetCardAdrStr[] = {{"CardID", Int32, In}, {"SpAdrTypeID", Int32, In}, {"ResType", Int32, In}};
// Begins like aCheckINN, but describes what it finds with NameStr and AdrStr and gives no register
// id.
constexpr TArgDesc aCheckFullKNum[] = {{"ObjID", Int32, In}, {"SpBase_ID", Int32, In}, {"FullKNum", Text, In}, {"ID", Int32, Var},
    {"NameStr", Text, Var}, {"AdrStr", Text, Var}};
// ZEREV_ID is an external id held as Text, set between two Int32 values. ResStr returns beside the
// result.
constexpr TArgDesc aSetArendaGISODID[]
    = {{"Arenda_ID", Int32, In}, {"ZEREV_ID", Text, In}, {"SpState_ID", Int32, In}, {"ResStr", Text, Var}};
// The undoing call needs neither ZEREV_ID nor a text for the outcome; SpState_ID therefore moves
// up to second place.
constexpr TArgDesc aClearArendaGISODID[] = {{"Arenda_ID", Int32, In}, {"SpState_ID", Int32, In}};
// The object changed comes first and its new partner second, as in aChangeLand and
// aChangeAppartObj.
constexpr TArgDesc aChangeBuild[] = {{"Appart_ID", Int32, In}, {"Build_ID", Int32, In}};
constexpr TArgDesc aChangeAppartObj[] = {{"Appart_ID", Int32, In}, {"Obj_ID", Int32, In}};
// The number checked is OGRN, after the same two ids as in aCheckINN; the two values back are ID
// and FullName.
constexpr TArgDesc aCheckOGRN[]
    = {{"ObjID", Int32, In}, {"SpBase_ID", Int32, In}, {"OGRN", Text, In}, {"ID", Int32, Var}, {"FullName", Text, Var}};
// Identical to aCheckUrFizName argument for argument, FName included, so the member called decides
// which name is compared.
constexpr TArgDesc aCheckUrFizFullName[]
    = {{"ObjID", Int32, In}, {"SpBase_ID", Int32, In}, {"FName", Text, In}, {"ID", Int32, Var}, {"FullName", Text, Var}};
// Its member has id 180 but is listed after CheckUrFizFullName with 181, another place where ids
// do not follow the rows.
constexpr TArgDesc aCheckUrFizName[]
    = {{"ObjID", Int32, In}, {"SpBase_ID", Int32, In}, {"FName", Text, In}, {"ID", Int32, Var}, {"FullName", Text, Var}};
constexpr TArgDesc aGetOKTMOForDog[] = {{"Arenda_ID", Int32, In}};
// Finds the Int32 id for a KBK given as Text. A date goes with it, and SpBase_ID is a Variant, so
// Null is possible there.
constexpr TArgDesc aGetKBKID[] = {{"KBK", Text, In}, {"Dat", Date, In}, {"SpBase_ID", Variant, In}};
// Three free texts, Var1 to Var3, go in between the object and the user. Despite their names they
// are In, so changes to them do not come back.
constexpr TArgDesc aExecProcBeforeReport[] = {{"ProcName", Text, In}, {"ReportID", Int32, In}, {"ObjID", Int32, In},
    {"Var1", Text, In}, {"Var2", Text, In}, {"Var3", Text, In}, {"UserID", Int32, In}, {"ResStr", Text, Var}};
// Third of the four tables with two keys and Val; the second key is what separates it from
// aGetZonaNaznVal.
constexpr TArgDesc aGetZonaNaznNlgVal[] = {{"SpZona_ID", Int32, In}, {"SpLZNaznNlg_ID", Int32, In}, {"Val", Variant, Var}};
// Same shape as aOpenDog: one id in, an Int32 back, and no date or reason among the arguments.
constexpr TArgDesc aCloseDog[] = {{"ArDogID", Int32, In}};
constexpr TArgDesc aOpenDog[] = {{"ArDogID", Int32, In}};
// ObjNumber and GroupNum stand before Key_ID, so the key is seventh here, not fifth. The document
// values have the usual order, but two are called EndDat and Prim where other tables have
// DocEndDat and DocPrim; DocOsnList follows them.
constexpr TArgDesc aMassOperDocsTable[]
    = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In}, {"OperType", Int32, In},
        {"ObjNumber", Int32, In}, {"GroupNum", Int32, In}, {"Key_ID", Int32, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In},
        {"EndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In},
        {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In}, {"Prim", Variant, In},
        {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In},
        {"DocOsnList", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Text in and Text out: the changed form is the result and the argument stays as it was.
constexpr TArgDesc aGetNormalKNum[] = {{"KNum", Text, In}};
// Follows aUArCalcSum with the single key Owners_ID in place of its first three ids; the date and
// the five values back are the same.
constexpr TArgDesc aUCalcSumNLG[] = {{"Owners_ID", Int32, In}, {"ArDatSum", Date, In}, {"ArSum", Double, Var},
    {"ArLgotSum", Double, Var}, {"ArTextSum", Text, Var}, {"ArSTextSum", Text, Var}, {"ErrorText", Text, Var}};
// The Owners_ID form of aGetPossibleSumPeriod; the limits return in ArBegDat and ArEndDat.
constexpr TArgDesc aGetPossibleSumPeriodNLG[]
    = {{"Owners_ID", Int32, In}, {"ArDatSum", Date, In}, {"ArBegDat", Date, Var}, {"ArEndDat", Date, Var}};
// Current before new, first as ids and then as names: TekArendatorID, NewArendatorID, TekArName,
// NewArName. Swapping a pair would fit the types and turn the change round.
constexpr TArgDesc aChangeSubjInUNachPlat[] = {{"ArID", Int32, In}, {"SpState_ID", Int32, In}, {"TekArendatorID", Int32, In},
    {"NewArendatorID", Int32, In}, {"TekArName", Text, In}, {"NewArName", Text, In}, {"ErrMsg", Text, Var}};
// The nine arguments of aUArCalcSum, then DogObj_ID and DefFormulaID as inputs after the outputs.
// Keeping the first nine in step lets the two calls be filled alike.
constexpr TArgDesc aAllArCalcSum[] = {{"Reestr", Int32, In}, {"ArDogID", Int32, In}, {"Arenda_ID", Int32, In},
    {"ArDatSum", Date, In}, {"ArSum", Double, Var}, {"ArLgotSum", Double, Var}, {"ArTextSum", Text, Var},
    {"ArSTextSum", Text, Var}, {"ErrorText", Text, Var}, {"DogObj_ID", Int32, In}, {"DefFormulaID", Int32, In}};
constexpr TArgDesc aGetZonaNazn1Val[] = {{"SpZona_ID", Int32, In}, {"SpLZNazn1_ID", Int32, In}, {"Val", Variant, Var}};
// Id and name of the object go in and nothing returns, so the caller gets no outcome from the call
// itself.
constexpr TArgDesc aioFullSync[] = {{"Obj_ID", Int32, In}, {"ObjName", Text, In}};
// Puts back a plain number under the SpReestrCategoryNum_ID that GetReestrCategoryNumber gave with
// it; ErrStr returns a text.
constexpr TArgDesc aWriteNReestrInHole[]
    = {{"SpReestrCategoryNum_ID", Int32, In}, {"SimpleNumber", Int32, In}, {"ErrStr", Text, Var}};
// DogMain_ID in and a Double back, the same as aGetPlanArSum; the leading L in the member's name
// is the whole difference.
constexpr TArgDesc aLGetPlanArSum[] = {{"DogMain_ID", Int32, In}};
constexpr TArgDesc aGetPlanArSum[] = {{"DogMain_ID", Int32, In}};
// Has the frame and a shortened document part: three ids, DocName and Prim, with no number or
// date. KeyStr is one Variant of its own after them.
constexpr TArgDesc aMassOperDocChangeDetailsPlat[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In},
    {"SpDocIst_ID", Variant, In}, {"DocName", Variant, In}, {"Prim", Variant, In}, {"KeyStr", Variant, In},
    {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// The amount returns in ResSum with three separate texts: ResStr, WarningText and ErrorText. A
// caller can therefore show a warning and still use the sum.
constexpr TArgDesc aGetPossibleCreditSum[] = {{"ArDogID", Int32, In}, {"RDat", Date, In}, {"Regim", Int32, In},
    {"ResSum", Double, Var}, {"ResStr", Text, Var}, {"WarningText", Text, Var}, {"ErrorText", Text, Var}};
constexpr TArgDesc aUppJournalIDExists[] = {{"UppJournal_ID", Int32, In}};
// Nine values of its own before the fourteen document values. Prim and DocPrim are both present,
// the first for the entry and the second for its document, so they must not be merged.
constexpr TArgDesc aMassOperAddServitude[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"Subj_ID", Variant, In}, {"SubjName", Variant, In},
    {"SpServitudeReason_ID", Variant, In}, {"S", Variant, In}, {"Descript", Variant, In}, {"Prim", Variant, In},
    {"BegDat", Variant, In}, {"EndDat", Variant, In}, {"IsCloseCur", Variant, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In},
    {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In},
    {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In}, {"DocPrim", Variant, In},
    {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In},
    {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Takes no date and returns nothing, while aSendObjToArh needs a Date and returns an Int32.
constexpr TArgDesc aSendSubObjToArh[] = {{"ObjID", Int32, In}};
constexpr TArgDesc aSendObjToArh[] = {{"ObjID", Int32, In}, {"Dat", Date, In}};
// SpPodReestr_ID with a begin and an end date, then the document block. The dates are Variants, so
// an open end can be Null.
constexpr TArgDesc aMassOperPodReestr[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpPodReestr_ID", Variant, In}, {"BegDat", Variant, In},
    {"EndDat", Variant, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In},
    {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In},
    {"SpDocState_ID", Variant, In}, {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In},
    {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var},
    {"ResStr", Text, Var}};
// No document here, just SpCheckName_ID, Prim and IsDel, so the list has 11 arguments: 5 + 3 + 3.
constexpr TArgDesc aMassOperChecks[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpCheckName_ID", Variant, In}, {"Prim", Variant, In},
    {"IsDel", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Not built on the MassOper frame: UserID is third. Both switches, RealReNum and IsForKeyID, are
// Int32, and success returns as IsSuccessful beside the number and the text.
constexpr TArgDesc aReNumCMC[] = {{"SpCMCKindID", Int32, In}, {"KeyID", Int32, In}, {"UserID", Int32, In},
    {"RealReNum", Int32, In}, {"IsForKeyID", Int32, In}, {"ReasonText", Text, In}, {"ReasonPrim", Text, In},
    {"ResultNumber", Int32, Var}, {"IsSuccessful", Int32, Var}, {"ErrorStr", Text, Var}};
// Links a Land_ID for a period given as two Variants. aMassOperDelObjLand has the frame alone and
// no Land_ID.
constexpr TArgDesc aMassOperObjLand[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"Land_ID", Variant, In}, {"Prim", Variant, In}, {"BegDat", Variant, In},
    {"EndDat", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// UsedFields and DogUsedFields are Text and say which of the values count, so a Null among the
// Variants need not mean "clear this". aMassOperImportRRLDIntoObj carries the same eight values
// inside the MassOper frame, all as Variants.
constexpr TArgDesc aImportRosReestrLandDataIntoObj[] = {{"ObjID", Int32, In}, {"UsedFields", Text, In},
    {"ActualDate", Variant, In}, {"S", Variant, In}, {"CadCost", Variant, In}, {"CadCostDat", Variant, In},
    {"Descript", Variant, In}, {"KatZemCode", Variant, In}, {"DogUsedFields", Text, In}, {"ResStr", Text, Var}};
// Two keys, KeyID and ArObjID, and then fewer values than the object's form: no ActualDate, S or
// KatZemCode. aMassOperImportRRLDIntoDog repeats the set.
constexpr TArgDesc aImportRosReestrLandDataIntoDog[] = {{"KeyID", Int32, In}, {"ArObjID", Int32, In}, {"UsedFields", Text, In},
    {"CadCost", Variant, In}, {"CadCostDat", Variant, In}, {"Descript", Variant, In}, {"ResStr", Text, Var}};
// The argument is called ArDogID although the member's name ends in ArendaID; the name in the
// table is what is published for the argument.
constexpr TArgDesc aGetArDogTypeForArendaID[] = {{"ArDogID", Int32, In}};
// The message is sent without a result. The calls that ask for the centre's state have no
// arguments, so their rows hold {} and no table stands here for them.
constexpr TArgDesc aGetNotificationCenterSendMessage[] = {{"MessageText", Text, In}};
// EscapeTime is an Int, the type GetNotificationCenterEscape returns, and not the Int32 used for
// ids.
constexpr TArgDesc aGetNotificationCenterStartAttention[] = {{"MessageText", Text, In}, {"EscapeTime", Int, In}};
constexpr TArgDesc aGetNotificationCenterCorrectDisconnect[] = {{"ID", Int32, In}};
// Four values, SpReestr_ID to SpReason_ID, then the document block; the target state and its date
// are Variants.
constexpr TArgDesc aMassOperChangeState[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpReestr_ID", Variant, In}, {"SpState_ID", Variant, In},
    {"Dat", Variant, In}, {"SpReason_ID", Variant, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In}, {"DocEndDat", Variant, In},
    {"OutNDoc", Variant, In}, {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In},
    {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In}, {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In},
    {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In}, {"MassOper_ID", Int32, In},
    {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Ten inputs, ten values back, and AutoFix as one more input in the last place, 21 in all. The
// outcome has three texts in the order result, warning, error. AllObjSum is an Int32 count-like
// value after the Double AllSum.
constexpr TArgDesc akrAutoNach[] = {{"krReestr", Int32, In}, {"krSpSubj_ID", Int32, In}, {"ObjID", Int32, In},
    {"Regim", Int32, In}, {"SpPeriod_ID", Int32, In}, {"EndPeriod_ID", Int32, In}, {"God", Int32, In}, {"EndGod", Int32, In},
    {"Dat", Date, In}, {"Prim", Text, In}, {"krPlatOper_ID", Int32, Var}, {"AllObj", Int32, Var}, {"AllOk", Int32, Var},
    {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"AllSum", Double, Var}, {"AllObjSum", Int32, Var}, {"ResStr", Text, Var},
    {"WarnStr", Text, Var}, {"ErrStr", Text, Var}, {"AutoFix", Int32, In}};
// Returns what aUAutoPlatSubj returns in the same order, except that the first value is called
// NewPlatOperID.
constexpr TArgDesc akrAutoPlatObj[] = {{"krReestr", Int32, In}, {"krSpSubj_ID", Int32, In}, {"ForppJournal_ID", Int32, In},
    {"Prim", Text, In}, {"NewPlatOperID", Int32, Var}, {"AllWork", Int32, Var}, {"AllPlat", Int32, Var}, {"AllSum", Double, Var},
    {"AllWarn", Int32, Var}, {"AllErr", Int32, Var}, {"ResStr", Text, Var}};
// The result is a Date, so the signature has no way to return Null for a pair that was never
// fixed.
constexpr TArgDesc akrGetLastFixDat[] = {{"krSpReestr_ID", Int32, In}, {"krSpSubj_ID", Int32, In}};
// The period is two Dates. krFixOper_ID returns the id of the operation, which is the argument
// akrOtkatFix needs to undo it.
constexpr TArgDesc akrAutoFix[] = {{"krSpReestr_ID", Int32, In}, {"krSpSubj_ID", Int32, In}, {"BegDat", Date, In},
    {"EndDat", Date, In}, {"Prim", Text, In}, {"krFixOper_ID", Int32, Var}};
// The id alone is enough, with no register or subject, since it comes from krAutoFix.
constexpr TArgDesc akrOtkatFix[] = {{"krFixOper_ID", Int32, In}};
// Four inputs and the six values of aUAutoReturnPlat, again without AllPlat, so it cannot be read
// by a routine written for akrAutoPlatObj.
constexpr TArgDesc akrAutoReturnPlat[] = {{"krReestr", Int32, In}, {"krSpSubj_ID", Int32, In}, {"ForppJournal_ID", Int32, In},
    {"Prim", Text, In}, {"NewPlatOperID", Int32, Var}, {"AllWork", Int32, Var}, {"AllSum", Double, Var}, {"AllWarn", Int32, Var},
    {"AllErr", Int32, Var}, {"ResStr", Text, Var}};
// DelMode follows Prim as the last input. An operation id and one counter return, with no sum and
// no text.
constexpr TArgDesc akrAutoIncObj[] = {{"krSpReestr_ID", Int32, In}, {"krSpSubj_ID", Int32, In}, {"Prim", Text, In},
    {"DelMode", Int32, In}, {"krPlatOper_ID", Int32, Var}, {"AllObj", Int32, Var}};
// Each value has its own switch: SpPomType_ID with IsUseType and SpPomKind_ID with IsUseKind. The
// switch lets a Null value be told from a value that is not to be touched.
constexpr TArgDesc aMassOperPomTypeKind[]
    = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In}, {"OperType", Int32, In},
        {"Key_ID", Int32, In}, {"SpPomType_ID", Variant, In}, {"SpPomKind_ID", Variant, In}, {"IsUseType", Variant, In},
        {"IsUseKind", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// A reason and a date, then the fourteen document values inside the usual frame: 5 + 2 + 14 + 3 =
// 24 arguments.
constexpr TArgDesc aMassOperExcludeCMC[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpCMCReasonOut_ID", Variant, In}, {"Dat", Variant, In},
    {"NDoc", Variant, In}, {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In},
    {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In},
    {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In},
    {"SpDocsTemplate_ID", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Same argument and Double result as aGetppJournalPSumma; the ppID of one is not marked in any way
// as belonging to the other.
constexpr TArgDesc aGetKRppJournalPSumma[] = {{"ppID", Int32, In}};
// ResIDList is one Text for several ids, and ResReestr says where they belong. Both return beside
// ResStr and the Int32 result.
constexpr TArgDesc aCreateNP[]
    = {{"DogID", Int32, In}, {"ResReestr", Int32, Var}, {"ResIDList", Text, Var}, {"ResStr", Text, Var}};
// Owner type, SpHozVed_ID and a date; there is no document block, unlike aMassOperOwners.
constexpr TArgDesc aMassOperOwnersHozVed[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpOwnerType_ID", Variant, In}, {"SpHozVed_ID", Variant, In},
    {"Dat", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// ArObjID is an Int32 of its own after Key_ID, so the frame's start is six long here. UsedFields
// is a Variant, while the single call takes Text.
constexpr TArgDesc aMassOperImportRRLDIntoDog[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"ArObjID", Int32, In}, {"UsedFields", Variant, In}, {"CadCost", Variant, In},
    {"CadCostDat", Variant, In}, {"Descript", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var},
    {"ResStr", Text, Var}};
// Resembles the MassOper tables but has no SpMassOper_ID, ProcName or MassOper_ID, and Mode stands
// between OperType and Key_ID. The share is a fraction passed as two Doubles: one half is Dolja_UP
// 1 and Dolja_Down 2.
constexpr TArgDesc aChangeOwner[] = {{"UserID", Int32, In}, {"OperType", Int32, In}, {"Mode", Int32, In}, {"Key_ID", Int32, In},
    {"SpOwner_ID", Int32, In}, {"SpOwnerType_ID", Int32, In}, {"Dolja_UP", Double, In}, {"Dolja_Down", Double, In},
    {"BegDat", Variant, In}, {"EndDat", Variant, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In}, {"DocEndDat", Variant, In},
    {"OutNDoc", Variant, In}, {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In},
    {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In}, {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In},
    {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In}, {"SpOperStatus_ID", Int32, Var},
    {"ResStr", Text, Var}};
// One value, Val, and it is Text, not a Variant as in most tables of the family.
constexpr TArgDesc aMassOperIsNoReg[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"Val", Text, In}, {"MassOper_ID", Int32, In},
    {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
constexpr TArgDesc aSyncAdrSubObj[] = {{"ObjID", Int32, In}, {"OperType", Int32, In}};
// REs and ResMsg return by reference beside the Int32 result, so there are two numbers to read,
// not one.
constexpr TArgDesc aSendIncludedObjToArh[]
    = {{"ObjID", Int32, In}, {"OperType", Int32, In}, {"REs", Int32, Var}, {"ResMsg", Text, Var}};
// The eight values of aImportRosReestrLandDataIntoObj in the same order, set between Key_ID and
// MassOper_ID.
constexpr TArgDesc aMassOperImportRRLDIntoObj[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"UsedFields", Variant, In}, {"ActualDate", Variant, In}, {"S", Variant, In},
    {"CadCost", Variant, In}, {"CadCostDat", Variant, In}, {"Descript", Variant, In}, {"KatZemCode", Variant, In},
    {"DogUsedFields", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Two ids return by reference and the member has no result, so both have to be read from the
// arguments.
constexpr TArgDesc aGetArReestrForUppJournalID[]
    = {{"UppJournal_ID", Int32, In}, {"ArReestr", Int32, Var}, {"LArReestr", Int32, Var}};
// Sets the name in a call of its own; GetUniversalStoredProcResult has no argument for one, so
// this call belongs before it. ExecStoredProc takes name, values and result names at once.
constexpr TArgDesc aSetUniversalStoredProcName[] = {{"ProcName", Text, In}};
// The bare frame with nothing in between: five arguments at the start and three at the end.
constexpr TArgDesc aMassOperDelObjLand[]
    = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In}, {"OperType", Int32, In},
        {"Key_ID", Int32, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// OperMode is an Int32 after Key_ID, as in aMassOperClassification. ForCost_ID, the date and the
// sum are Variants, then comes the document block.
constexpr TArgDesc aMassOperCost[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"OperMode", Int32, In}, {"SpCost_ID", Variant, In},
    {"ForCost_ID", Variant, In}, {"Dat_In", Variant, In}, {"Summa", Variant, In}, {"Prim", Variant, In}, {"NDoc", Variant, In},
    {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In},
    {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In},
    {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In},
    {"SpDocsTemplate_ID", Variant, In}, {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Two document blocks again, the second with the prefix DocOut. The prefix is put before the whole
// name, so OutNDoc becomes DocOutOutNDoc and DocEndDat becomes DocOutDocEndDat.
constexpr TArgDesc aMassOperClassification[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"OperMode", Int32, In}, {"SpClassificationCategory_ID", Variant, In},
    {"SpClassification_ID", Variant, In}, {"Prim", Variant, In}, {"BegDat", Variant, In}, {"EndDat", Variant, In},
    {"NDoc", Variant, In}, {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In},
    {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In},
    {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In},
    {"SpDocsTemplate_ID", Variant, In}, {"DocOutNDoc", Variant, In}, {"DocOutDDoc", Variant, In},
    {"DocOutDocEndDat", Variant, In}, {"DocOutOutNDoc", Variant, In}, {"DocOutDocName", Variant, In},
    {"DocOutSpDocNapr_ID", Variant, In}, {"DocOutSpDocType_ID", Variant, In}, {"DocOutSpDocIst_ID", Variant, In},
    {"DocOutSpDocState_ID", Variant, In}, {"DocOutDocPrim", Variant, In}, {"DocOutEDOInt_ID", Variant, In},
    {"DocOutEDOGUID_ID", Variant, In}, {"DocOutEDOStr_ID", Variant, In}, {"DocOutSpDocsTemplate_ID", Variant, In},
    {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Departs from the frame: MassOper_ID is fourth, ahead of OperType, no key of an object is passed,
// and the number returned is ResCode in place of SpOperStatus_ID.
constexpr TArgDesc aDistributionObjCMC[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"MassOper_ID", Int32, In}, {"OperType", Int32, In}, {"SpCMCKind_ID", Variant, In}, {"Kvartal_ID", Variant, In},
    {"BegDat", Variant, In}, {"NDoc", Variant, In}, {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In},
    {"DocName", Variant, In}, {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In},
    {"SpDocState_ID", Variant, In}, {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In},
    {"EDOStr_ID", Variant, In}, {"SpDocsTemplate_ID", Variant, In}, {"ResCode", Int32, Var}, {"ResStr", Text, Var}};
constexpr TArgDesc aGetNotificationCenterSetNotifClientID[] = {{"ID", Int32, In}};
// Key_ID and Elit_ID are two ids of the same type side by side, and so are Regim1 and Regim2; the
// order alone gives each its part.
constexpr TArgDesc aMassOperMergTwinAppart[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"ProcName", Text, In},
    {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"Elit_ID", Int32, In}, {"Regim1", Int32, In}, {"Regim2", Int32, In},
    {"MassOper_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// AllSubjSum is a Double here and an Int32 in aUAutoNachPenja, so a variable declared for one call
// does not suit the other. RDatSum is a third amount.
constexpr TArgDesc akrAutoNachPenja[]
    = {{"krReestr", Int32, In}, {"Regim", Int32, In}, {"krSpSubj_ID", Int32, In}, {"ObjID", Int32, In}, {"Dat", Date, In},
        {"RealNach", Int32, In}, {"Prim", Text, In}, {"SpUNPState_ID", Int32, In}, {"krPlatOper_ID", Int32, Var},
        {"AllWork", Int32, Var}, {"AllOk", Int32, Var}, {"AllWarn", Int32, Var}, {"AllErr", Int32, Var},
        {"AllSubjSum", Double, Var}, {"AllSum", Double, Var}, {"RDatSum", Double, Var}, {"ResStr", Text, Var}};
// MassOper_ID stands third, right after SpMassOper_ID, and not near the end. The rest is five
// values and both document blocks, with SpOperStatus_ID and ResStr last.
constexpr TArgDesc aMassOperOwners[] = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"MassOper_ID", Int32, In},
    {"ProcName", Text, In}, {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"UrFiz_ID", Variant, In}, {"Dat", Variant, In},
    {"SpOwnerType_ID", Variant, In}, {"SpHozVed_ID", Variant, In}, {"SpVidSob_ID", Variant, In}, {"NDoc", Variant, In},
    {"DDoc", Variant, In}, {"DocEndDat", Variant, In}, {"OutNDoc", Variant, In}, {"DocName", Variant, In},
    {"SpDocNapr_ID", Variant, In}, {"SpDocType_ID", Variant, In}, {"SpDocIst_ID", Variant, In}, {"SpDocState_ID", Variant, In},
    {"DocPrim", Variant, In}, {"EDOInt_ID", Variant, In}, {"EDOGUID_ID", Variant, In}, {"EDOStr_ID", Variant, In},
    {"SpDocsTemplate_ID", Variant, In}, {"DopNDoc", Variant, In}, {"DopDDoc", Variant, In}, {"DopDocEndDat", Variant, In},
    {"DopOutNDoc", Variant, In}, {"DopDocName", Variant, In}, {"DopSpDocNapr_ID", Variant, In}, {"DopSpDocType_ID", Variant, In},
    {"DopSpDocIst_ID", Variant, In}, {"DopSpDocState_ID", Variant, In}, {"DopDocPrim", Variant, In},
    {"DopEDOInt_ID", Variant, In}, {"DopEDOGUID_ID", Variant, In}, {"DopEDOStr_ID", Variant, In},
    {"DopSpDocsTemplate_ID", Variant, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
constexpr TArgDesc aInitConnection[] = {{"HostName", Text, In}};
// RestoreType is a number after the register's id; nothing returns.
constexpr TArgDesc aRestoreDefaultSettingsForReestr[] = {{"Reestr_ID", Int32, In}, {"RestoreType", Int32, In}};
// Session_ID is an Int32 by reference, not the Text SessionID of aSessionRead. Three amounts
// return for Year and what follows it, with one text for the sum.
constexpr TArgDesc aCalcIncomeForecast[]
    = {{"Year", Int32, In}, {"TekDat", Date, In}, {"SpIncomeForecast_ID", Int32, In}, {"Session_ID", Int32, Var},
        {"Summa", Double, Var}, {"SummaNext", Double, Var}, {"SummaNextNext", Double, Var}, {"SummaTxt", Text, Var}};
// Four of the inputs of aLogin without the computer's data, and the password is called Password
// here, not UserPassword.
constexpr TArgDesc aConfirmUserAuthorization[]
    = {{"UserName", Text, In}, {"Password", Text, In}, {"Prim", Text, In}, {"Other_INFO", Text, In}, {"ErrStr", Text, Var}};
// The count comes back in RecCount, beside an Int32 result that is separate from it.
constexpr TArgDesc aSetUPPJournalUNPReestrForKBK[] = {{"SpKBK_ID", Int32, In}, {"RecCount", Int32, Var}};
// For operations that need nothing beyond the frame. MassOper_ID is third, as in aMassOperOwners,
// so it cannot be filled like aMassOperDelObjLand, where it is sixth.
constexpr TArgDesc aMassOperWithoutParams[]
    = {{"UserID", Int32, In}, {"SpMassOper_ID", Int32, In}, {"MassOper_ID", Int32, In}, {"ProcName", Text, In},
        {"OperType", Int32, In}, {"Key_ID", Int32, In}, {"SpOperStatus_ID", Int32, Var}, {"ResStr", Text, Var}};
// Used by FindSession and by CancelSessionRun as well; the general name Value suits both, and an
// argument added here would reach both.
constexpr TArgDesc aFindSession[] = {{"Value", Text, In}};
// SessionID and Tag together mark one read, and aCancelSessionRead takes the same pair, so the
// caller has to keep the Tag it sent. Writable is a Bool.
constexpr TArgDesc aSessionRead[] = {{"SessionID", Text, In}, {"Tag", Text, In}, {"SQLText", Text, In}, {"Writable", Bool, In}};
// No SQL text is needed to cancel: the pair from aSessionRead is enough, and the Int32 result
// returns the outcome.
constexpr TArgDesc aCancelSessionRead[] = {{"SessionID", Text, In}, {"Tag", Text, In}};
// The one table whose arguments are all Out: nothing is sent, and with no result the four values
// are the whole answer, read in one call.
constexpr TArgDesc aNC_TechWorkInfo[]
    = {{"Active", Bool, Out}, {"StartedOn", Date, Out}, {"EscapeTime", Int, Out}, {"EscapeTimeLeft", Int, Out}};
// DelBuhOpen is Text though it reads like a switch. ResStr is the one argument by reference.
constexpr TArgDesc aBuhFutureSum[] = {{"RDat", Date, In}, {"SpKBK_ID", Int32, In}, {"BP", Text, In}, {"SocNaim", Text, In},
    {"DelBuhOpen", Text, In}, {"ResStr", Text, Var}};
// Names travel in one Text and values in one Variant, so the two have to match in number and
// order. ResultParamNames says which parameters to return, and the Variant result holds them.
constexpr TArgDesc aExecStoredProc[]
    = {{"StoredProcName", Text, In}, {"ParamNames", Text, In}, {"ParamValues", Variant, In}, {"ResultParamNames", Text, In}};

// Each row is name, dispatch id, kind, argument table and result type, with std::nullopt where
// nothing returns. Clients bound by id rely on the numbers, so a new member takes a free id and
// existing ones stay. The ids are neither dense nor ascending. The size counts both rows of a
// two-way property: too many rows would not compile, while too few would leave blank ones at the
// end.
constexpr std::array<TMemberDesc, 308> kIDMMembers = {{
    {"AS_ApplyUpdates", 20000000, Method, aAS_ApplyUpdates, Variant, false},
    {"AS_GetRecords", 20000001, Method, aAS_GetRecords, Variant, false},
    {"AS_DataRequest", 20000002, Method, aAS_DataRequest, Variant, false},
    {"AS_GetProviderNames", 20000003, Method, {}, Variant, false},
    {"AS_GetParams", 20000004, Method, aAS_GetParams, Variant, false},
    {"AS_RowRequest", 20000005, Method, aAS_RowRequest, Variant, false},
    {"AS_Execute", 20000006, Method, aAS_Execute, std::nullopt, false},
    {"Login", 2, Method, aLogin, Int32, false},
    {"Connect", 3, Method, {}, UInt8, false},
    {"UserID", 1, PropertyRead, {}, Int32, false},
    {"UserRole", 6, PropertyRead, {}, Int32, false},
    {"UserRole", 6, PropertyWrite, aPutInt32, std::nullopt, false},
    {"UserName", 7, PropertyRead, {}, Text, false},
    {"UserName", 7, PropertyWrite, aPutText, std::nullopt, false},
    {"ApplyUpdates", 5, Method, aApplyUpdates, Int32, false},
    {"GetMaxID", 4, Method, aGetMaxID, Int32, false},
    {"updRegCDSProv", 9, Method, aupdRegCDSProv, Int32, false},
    {"updGetNeedUpdates", 8, Method, aupdGetNeedUpdates, Int32, false},
    {"updSetNeedUpdates", 10, Method, aupdSetNeedUpdates, std::nullopt, false},
    {"updSendNeedUpdates", 11, Method, aupdSendNeedUpdates, Int32, false},
    {"updRegCDSQRY", 12, Method, aupdRegCDSQRY, Int32, false},
    {"GetGenValue", 13, Method, aGetGenValue, Int32, false},
    {"CopyProv", 14, Method, aCopyProv, Int32, false},
    {"FreeProv", 15, Method, aFreeProv, Int32, false},
    {"updUnRegCDS", 16, Method, aupdUnRegCDS, Int32, false},
    {"GetSQL", 17, Method, aGetSQL, Text, false},
    {"GetCountSQL", 18, Method, aGetCountSQL, Int32, false},
    {"IsServerConnected", 19, Method, {}, Int32, false},
    {"GetUrFizNames", 20, Method, aGetUrFizNames, Int32, false},
    {"GetUrFizName", 21, Method, aGetUrFizName, Text, false},
    {"GetAdr", 22, Method, aGetAdr, Int32, false},
    {"Hi", 23, Method, {}, std::nullopt, false},
    {"GetObjInfo", 24, Method, aGetObjInfo, Int32, false},
    {"TekCDSState", 25, PropertyRead, {}, Int16, false},
    {"TekCDSState", 25, PropertyWrite, aPutInt16, std::nullopt, false},
    {"GetReestrName", 27, Method, aGetReestrName, Text, false},
    {"GetReestrLitera", 28, Method, aGetReestrLitera, Text, false},
    {"GetMainID", 29, Method, aGetMainID, Int32, false},
    {"HasChild", 30, Method, aHasChild, Int32, false},
    {"GetBuildInfo", 31, Method, aGetBuildInfo, Int32, false},
    {"GetArCommonInfo", 32, Method, aGetArCommonInfo, Int32, false},
    {"GetAppartInfo", 33, Method, aGetAppartInfo, Int32, false},
    {"GetDogArType", 34, Method, aGetDogArType, Int32, false},
    {"GetConnectionString", 35, Method, aGetConnectionString, Text, false},
    {"CanDeleteRecord", 36, Method, aCanDeleteRecord, Int32, false},
    {"SetTekArDogID", 38, Method, aSetTekArDogID, std::nullopt, false},
    {"GetTekArDogID", 40, Method, {}, Int32, false},
    {"CheckArDogObjects", 41, Method, aCheckArDogObjects, Int32, false},
    {"CanDelPartsKoefDoc", 37, Method, aCanDelPartsKoefDoc, Int32, false},
    {"CanDelArObj", 39, Method, aCanDelArObj, Int32, false},
    {"GetDocInfo", 43, Method, aGetDocInfo, Int32, false},
    {"SetGenerators", 44, Method, aSetGenerators, std::nullopt, false},
    {"HostName", 45, PropertyRead, {}, Text, false},
    {"HostName", 45, PropertyWrite, aPutText, std::nullopt, false},
    {"OperDocs_ID", 47, PropertyRead, {}, Int32, false},
    {"OperDocs_ID", 47, PropertyWrite, aPutInt32, std::nullopt, false},
    {"GetCountCDS", 48, Method, aGetCountCDS, Int32, false},
    {"SetUpdateInfo", 49, Method, aSetUpdateInfo, std::nullopt, false},
    {"ExecuteSQLRaiseMethod", 50, Method, aExecuteSQLRaiseMethod, Text, false},
    {"OtkatPlat", 53, Method, aOtkatPlat, Int32, false},
    {"SetppSum", 54, Method, aSetppSum, Int32, false},
    {"GetppJournalPSumma", 55, Method, aGetppJournalPSumma, Double, false},
    {"CheckArPlatSumMetod", 56, Method, aCheckArPlatSumMetod, Int32, false},
    {"GetPlatOperInfo", 58, Method, aGetPlatOperInfo, Int32, false},
    {"GetNachBegdat", 60, Method, aGetNachBegdat, Variant, false},
    {"IsDolg", 62, Method, aIsDolg, Int32, false},
    {"GetLandInfo", 63, Method, aGetLandInfo, Int32, false},
    {"GetKvartalNaznVal", 64, Method, aGetKvartalNaznVal, Int32, false},
    {"CanDelLArObj", 65, Method, aCanDelLArObj, Int32, false},
    {"GetLArCommonInfo", 66, Method, aGetLArCommonInfo, Int32, false},
    {"GetPredDogInfo", 67, Method, aGetPredDogInfo, Int32, false},
    {"ClosePredDog", 68, Method, aClosePredDog, Int32, false},
    {"GetNextDogID", 69, Method, aGetNextDogID, Int32, false},
    {"UArCalcSum", 70, Method, aUArCalcSum, Int32, false},
    {"LFullNachPerCalcSum", 71, Method, aLFullNachPerCalcSum, Int32, false},
    {"LApCalcSumForPer", 72, Method, aLApCalcSumForPer, Int32, false},
    {"InGroupDog", 73, Method, aInGroupDog, Int32, false},
    {"OutGroupDog", 74, Method, aOutGroupDog, Int32, false},
    {"UAutoNachAP", 75, Method, aUAutoNachAP, Int32, false},
    {"UppSetSum", 76, Method, aUppSetSum, Int32, false},
    {"UAutoPlatSubj", 77, Method, aUAutoPlatSubj, Int32, false},
    {"UAutoNachPenja", 78, Method, aUAutoNachPenja, Int32, false},
    {"GetUNPItog", 79, Method, aGetUNPItog, Int32, false},
    {"UAutoNachSaldo", 80, Method, aUAutoNachSaldo, Int32, false},
    {"LGetFullNachPerSum", 81, Method, aLGetFullNachPerSum, std::nullopt, false},
    {"CheckINN", 82, Method, aCheckINN, Int32, false},
    {"InsertPlatInJournal", 83, Method, aInsertPlatInJournal, Int32, false},
    {"getServerName", 84, Method, {}, Text, false},
    {"URePlat", 85, Method, aURePlat, Int32, false},
    {"CheckUserPassword", 86, Method, aCheckUserPassword, Int32, false},
    {"KlientExit", 87, Method, aKlientExit, Int32, false},
    {"ISRightFromUserGroup", 26, Method, aISRightFromUserGroup, Int32, false},
    {"OldAdm", 88, PropertyRead, {}, Int32, false},
    {"OldAdm", 88, PropertyWrite, aPutInt32, std::nullopt, false},
    {"ChangeLand", 89, Method, aChangeLand, Int32, false},
    {"UserTel", 90, PropertyRead, {}, Text, false},
    {"UserTel", 90, PropertyWrite, aPutText, std::nullopt, false},
    {"UserFIO", 91, PropertyRead, {}, Text, false},
    {"UserFIO", 91, PropertyWrite, aPutText, std::nullopt, false},
    {"UserDolg", 92, PropertyRead, {}, Text, false},
    {"UserDolg", 92, PropertyWrite, aPutText, std::nullopt, false},
    {"UAutoPlatDog", 93, Method, aUAutoPlatDog, Int32, false},
    {"UAutoReturnPlat", 94, Method, aUAutoReturnPlat, Int32, false},
    {"GetZonaNaznVal", 95, Method, aGetZonaNaznVal, Int32, false},
    {"GetUNPThremeForDog", 96, Method, aGetUNPThremeForDog, Int32, false},
    {"UIsNachAfterDat", 97, Method, aUIsNachAfterDat, Int32, false},
    {"GetConst", 98, Method, aGetConst, Text, false},
    {"UAutoCalcAP", 99, Method, aUAutoCalcAP, Int32, false},
    {"GetRecodeDeloDocSource", 101, Method, aGetRecodeDeloDocSource, Int32, false},
    {"kprAddOlvDog", 100, Method, akprAddOlvDog, Int32, false},
    {"SetDogDat", 102, Method, aSetDogDat, std::nullopt, false},
    {"GetTekPartsS", 103, Method, aGetTekPartsS, Double, false},
    {"IsObj", 104, Method, aIsObj, Int32, false},
    {"GetNextKNum", 105, Method, aGetNextKNum, Text, false},
    {"GetNextDSNum", 106, Method, aGetNextDSNum, Int32, false},
    {"LGetCalcInfoSum", 107, Method, aLGetCalcInfoSum, Int32, false},
    {"CreateWordReport", 108, Method, aCreateWordReport, Int32, false},
    {"GetMunDatForObj", 109, Method, aGetMunDatForObj, Date, false},
    {"GetPossibleSumPeriod", 110, Method, aGetPossibleSumPeriod, Int32, false},
    {"GetGenLArValueFunc", 111, Method, aGetGenLArValueFunc, Int32, false},
    {"GetGenArendaValueFunc", 112, Method, aGetGenArendaValueFunc, Int32, false},
    {"DecrementLArValueFunc", 113, Method, aDecrementLArValueFunc, Int32, false},
    {"DecrementArendaValueFunc", 114, Method, aDecrementArendaValueFunc, Int32, false},
    {"SetMaxLArValueFunc", 115, Method, aSetMaxLArValueFunc, Int32, false},
    {"SetMaxArendaValueFunc", 116, Method, aSetMaxArendaValueFunc, Int32, false},
    {"CheckNReestr", 117, Method, aCheckNReestr, Int32, false},
    {"ppCorrect", 118, Method, appCorrect, Int32, false},
    {"CheckDogNum", 119, Method, aCheckDogNum, Int32, false},
    {"CanUNPAr", 120, Method, aCanUNPAr, Int32, false},
    {"UrFizUNPAr", 121, Method, aUrFizUNPAr, Int32, false},
    {"MassOperSettledEstateIntention", 123, Method, aMassOperSettledEstateIntention, Int32, false},
    {"MassOperSettledEstateFact", 124, Method, aMassOperSettledEstateFact, Int32, false},
    {"MassOperWriteDownEstate", 125, Method, aMassOperWriteDownEstate, Int32, false},
    {"MassOperInsert", 126, Method, aMassOperInsert, Int32, false},
    {"MassOperAdrTable", 127, Method, aMassOperAdrTable, Int32, false},
    {"UAutoNachCP", 128, Method, aUAutoNachCP, Int32, false},
    {"CheckBuhEnabled", 129, Method, aCheckBuhEnabled, Int32, false},
    {"IsNachForROppJournalExists", 1610809477, Method, aIsNachForROppJournalExists, Int32, false},
    {"UserBaseID", 130, PropertyRead, {}, Int32, false},
    {"UserBaseID", 130, PropertyWrite, aPutInt32, std::nullopt, false},
    {"AdmUserCanMain", 131, Method, aAdmUserCanMain, Int32, false},
    {"MassOperDocReceiptNotification", 132, Method, aMassOperDocReceiptNotification, Int32, false},
    {"GetReestrCategoryNumber", 133, Method, aGetReestrCategoryNumber, Int32, false},
    {"RemoveReestrCategoryNumLock", 134, Method, aRemoveReestrCategoryNumLock, Int32, false},
    {"GetDefReportsFilterCDS", 136, Method, aGetDefReportsFilterCDS, Text, false},
    {"GetServerDate", 135, Method, {}, Date, false},
    {"GetReestrByObjectID", 138, Method, aGetReestrByObjectID, Int32, false},
    {"IsActualObjOfDog", 137, Method, aIsActualObjOfDog, Int32, false},
    {"SetArhForActualObjOfDog", 139, Method, aSetArhForActualObjOfDog, Int32, false},
    {"GetOKATOForDog", 140, Method, aGetOKATOForDog, Text, false},
    {"WriteUserOper", 141, Method, aWriteUserOper, Int32, false},
    {"GetAdrStr", 142, Method, aGetAdrStr, Text, false},
    {"GetFileFromAppServer", 143, Method, aGetFileFromAppServer, Int32, false},
    {"GetNextArendaIDList", 144, Method, aGetNextArendaIDList, Text, false},
    {"GetPredArendaIDList", 145, Method, aGetPredArendaIDList, Text, false},
    {"DecrementGenValue", 146, Method, aDecrementGenValue, Int32, false},
    {"MassOperDeleteObject", 147, Method, aMassOperDeleteObject, Int32, false},
    {"CheckUrFizArh", 148, Method, aCheckUrFizArh, Int32, false},
    {"GetCloseInfoByIP", 149, Method, aGetCloseInfoByIP, Variant, false},
    {"AddCloseInfoRecord", 150, Method, aAddCloseInfoRecord, Int32, false},
    {"RecievedCloseInfo", 151, Method, aRecievedCloseInfo, std::nullopt, false},
    {"IsRecievedCloseInfo", 152, Method, aIsRecievedCloseInfo, Variant, false},
    {"CancelCloseInfo", 153, Method, aCancelCloseInfo, std::nullopt, false},
    {"IsCanceledCloseInfo", 154, Method, aIsCanceledCloseInfo, Variant, false},
    {"ExecProcAfterReport", 155, Method, aExecProcAfterReport, Int32, false},
    {"UserGrandAdmin", 157, PropertyRead, {}, Int32, false},
    {"UserGrandAdmin", 157, PropertyWrite, aPutInt32, std::nullopt, false},
    {"GetDogTypeCategoryNumber", 158, Method, aGetDogTypeCategoryNumber, Int32, false},
    {"RemoveDogTypeCategoryNumLock", 159, Method, aRemoveDogTypeCategoryNumLock, Int32, false},
    {"AddDogTypeCategoryNumHole", 160, Method, aAddDogTypeCategoryNumHole, Int32, false},
    {"IsObjInZalog", 156, Method, aIsObjInZalog, Int32, false},
    {"SendReportFileToClient", 162, Method, aSendReportFileToClient, Int32, false},
    {"SaveDMInfo", 163, Method, aSaveDMInfo, std::nullopt, false},
    {"RestoreDMInfo", 164, Method, aRestoreDMInfo, std::nullopt, false},
    {"CheckConnect", 165, Method, {}, Int32, false},
    {"ServerVersion", 166, PropertyRead, {}, Text, false},
    {"ServerVersion", 166, PropertyWrite, aPutText, std::nullopt, false},
    {"UGetDolgOnDat", 167, Method, aUGetDolgOnDat, Double, false},
    {"COMShowCardGetParams", 168, Method, aCOMShowCardGetParams, Int32, false},
    {"MassOperGetReestrNumber", 169, Method, aMassOperGetReestrNumber, Int32, false},
    {"GetObjReestrID", 170, Method, aGetObjReestrID, Int32, false},
    {"GetPeriodForPlatNalPeriod", 171, Method, aGetPeriodForPlatNalPeriod, std::nullopt, false},
    {"ppCancel", 172, Method, appCancel, Int32, false},
    {"GetCardAdrStr", 173, Method, aGetCardAdrStr, Text, false},
    {"CheckFullKNum", 174, Method, aCheckFullKNum, Int32, false},
    {"SetArendaGISODID", 175, Method, aSetArendaGISODID, Int32, false},
    {"ClearArendaGISODID", 176, Method, aClearArendaGISODID, Int32, false},
    {"ChangeBuild", 177, Method, aChangeBuild, Int32, false},
    {"ChangeAppartObj", 178, Method, aChangeAppartObj, Int32, false},
    {"CheckOGRN", 179, Method, aCheckOGRN, Int32, false},
    {"CheckUrFizFullName", 181, Method, aCheckUrFizFullName, Int32, false},
    {"CheckUrFizName", 180, Method, aCheckUrFizName, Int32, false},
    {"GetOKTMOForDog", 182, Method, aGetOKTMOForDog, Text, false},
    {"GetKBKID", 183, Method, aGetKBKID, Int32, false},
    {"ExecProcBeforeReport", 184, Method, aExecProcBeforeReport, Int32, false},
    {"GetZonaNaznNlgVal", 185, Method, aGetZonaNaznNlgVal, Int32, false},
    {"CloseDog", 186, Method, aCloseDog, Int32, false},
    {"OpenDog", 187, Method, aOpenDog, Int32, false},
    {"MassOperDocsTable", 122, Method, aMassOperDocsTable, Int32, false},
    {"AdmReFillSpTables", 188, Method, {}, std::nullopt, false},
    {"NeedReopenOwners", 190, PropertyRead, {}, Int32, false},
    {"NeedReopenOwners", 190, PropertyWrite, aPutInt32, std::nullopt, false},
    {"GetNormalKNum", 189, Method, aGetNormalKNum, Text, false},
    {"UCalcSumNLG", 191, Method, aUCalcSumNLG, Int32, false},
    {"GetPossibleSumPeriodNLG", 192, Method, aGetPossibleSumPeriodNLG, Int32, false},
    {"ChangeSubjInUNachPlat", 193, Method, aChangeSubjInUNachPlat, Int32, false},
    {"AllArCalcSum", 194, Method, aAllArCalcSum, Int32, false},
    {"GetZonaNazn1Val", 195, Method, aGetZonaNazn1Val, Int32, false},
    {"ioFullSync", 196, Method, aioFullSync, std::nullopt, false},
    {"WriteNReestrInHole", 198, Method, aWriteNReestrInHole, Int32, false},
    {"LGetPlanArSum", 197, Method, aLGetPlanArSum, Double, false},
    {"GetPlanArSum", 199, Method, aGetPlanArSum, Double, false},
    {"MassOperDocChangeDetailsPlat", 200, Method, aMassOperDocChangeDetailsPlat, Int32, false},
    {"GetPossibleCreditSum", 201, Method, aGetPossibleCreditSum, Int32, false},
    {"UppJournalIDExists", 202, Method, aUppJournalIDExists, Int32, false},
    {"MassOperAddServitude", 51, Method, aMassOperAddServitude, Int32, false},
    {"GetAutoFillRaiOnChangeStreet", 59, Method, {}, Text, false},
    {"SendSubObjToArh", 57, Method, aSendSubObjToArh, std::nullopt, false},
    {"SendObjToArh", 61, Method, aSendObjToArh, Int32, false},
    {"MassOperPodReestr", 203, Method, aMassOperPodReestr, Int32, false},
    {"MassOperChecks", 204, Method, aMassOperChecks, Int32, false},
    {"ReNumCMC", 161, Method, aReNumCMC, Int32, false},
    {"MassOperObjLand", 205, Method, aMassOperObjLand, Int32, false},
    {"ImportRosReestrLandDataIntoObj", 301, Method, aImportRosReestrLandDataIntoObj, Int32, false},
    {"ImportRosReestrLandDataIntoDog", 302, Method, aImportRosReestrLandDataIntoDog, Int32, false},
    {"GetArDogTypeForArendaID", 303, Method, aGetArDogTypeForArendaID, Int32, true},
    {"GetNotificationCenterPort", 304, Method, {}, Int, true},
    {"GetNotificationCenterStatus", 305, Method, {}, Bool, true},
    {"GetNotificationCenterAttentionStatus", 306, Method, {}, Bool, true},
    {"GetNotificationCenterTime", 307, Method, {}, Date, true},
    {"GetNotificationCenterEscape", 308, Method, {}, Int, true},
    {"GetNotificationCenterEscapeLeft", 309, Method, {}, Int, true},
    {"GetNotificationCenterSendMessage", 310, Method, aGetNotificationCenterSendMessage, std::nullopt, false},
    {"GetNotificationCenterStartAttention", 311, Method, aGetNotificationCenterStartAttention, std::nullopt, false},
    {"GetNotificationCenterStopAttention", 312, Method, {}, std::nullopt, false},
    {"GetNotificationCenterCorrectDisconnect", 313, Method, aGetNotificationCenterCorrectDisconnect, std::nullopt, false},
    {"MassOperChangeState", 314, Method, aMassOperChangeState, Int32, false},
    {"krAutoNach", 315, Method, akrAutoNach, Int32, false},
    {"krAutoPlatObj", 316, Method, akrAutoPlatObj, Int32, false},
    {"krGetLastFixDat", 317, Method, akrGetLastFixDat, Date, false},
    {"krAutoFix", 318, Method, akrAutoFix, Int32, false},
    {"krOtkatFix", 319, Method, akrOtkatFix, Int32, false},
    {"krAutoReturnPlat", 320, Method, akrAutoReturnPlat, Int32, false},
    {"krAutoIncObj", 321, Method, akrAutoIncObj, Int32, false},
    {"IndexingQuickFilter", 322, Method, {}, std::nullopt, false},
    {"ProxyHost", 323, PropertyRead, {}, Text, false},
    {"ProxyPort", 324, PropertyRead, {}, Int32, false},
    {"ProxyUser", 325, PropertyRead, {}, Text, false},
    {"ProxyPass", 326, PropertyRead, {}, Text, false},
    {"MassOperPomTypeKind", 327, Method, aMassOperPomTypeKind, Int32, false},
    {"MassOperExcludeCMC", 328, Method, aMassOperExcludeCMC, Int32, false},
    {"GetKRppJournalPSumma", 329, Method, aGetKRppJournalPSumma, Double, false},
    {"CreateNP", 330, Method, aCreateNP, Int32, false},
    {"MassOperOwnersHozVed", 331, Method, aMassOperOwnersHozVed, Int32, false},
    {"MassOperImportRRLDIntoDog", 332, Method, aMassOperImportRRLDIntoDog, Int32, false},
    {"ChangeOwner", 333, Method, aChangeOwner, Int32, false},
    {"MassOperIsNoReg", 334, Method, aMassOperIsNoReg, Int32, false},
    {"SyncAdrSubObj", 335, Method, aSyncAdrSubObj, Int32, false},
    {"SendIncludedObjToArh", 336, Method, aSendIncludedObjToArh, Int32, false},
    {"MassOperImportRRLDIntoObj", 337, Method, aMassOperImportRRLDIntoObj, Int32, false},
    {"GetArReestrForUppJournalID", 338, Method, aGetArReestrForUppJournalID, std::nullopt, false},
    {"GetUniversalStoredProcResult", 339, Method, {}, Variant, false},
    {"SetUniversalStoredProcName", 340, Method, aSetUniversalStoredProcName, std::nullopt, false},
    {"MassOperDelObjLand", 341, Method, aMassOperDelObjLand, Int32, false},
    {"MassOperCost", 342, Method, aMassOperCost, Int32, false},
    {"MassOperClassification", 343, Method, aMassOperClassification, Int32, false},
    {"DistributionObjCMC", 344, Method, aDistributionObjCMC, Int32, false},
    {"GetNotificationCenterSetNotifClientID", 345, Method, aGetNotificationCenterSetNotifClientID, std::nullopt, false},
    {"MassOperMergTwinAppart", 346, Method, aMassOperMergTwinAppart, Int32, false},
    {"GetDBType", 347, Method, {}, Int32, false},
    {"CheckFIASConnection", 348, Method, {}, Int8, false},
    {"krAutoNachPenja", 349, Method, akrAutoNachPenja, Int32, false},
    {"MassOperOwners", 350, Method, aMassOperOwners, Int32, false},
    {"InitConnection", 351, Method, aInitConnection, Int32, false},
    {"RestoreDefaultSettingsForReestr", 352, Method, aRestoreDefaultSettingsForReestr, std::nullopt, false},
    {"ProxyType", 353, PropertyRead, {}, Int32, false},
    {"CalcIncomeForecast", 354, Method, aCalcIncomeForecast, Int32, false},
    {"CloseFIASConnection", 355, Method, {}, std::nullopt, false},
    {"GetFIASDBType", 356, Method, {}, Int32, false},
    {"CanUseFIAS", 357, Method, {}, Int8, false},
    {"ConfirmUserAuthorization", 358, Method, aConfirmUserAuthorization, Int32, false},
    {"SetUPPJournalUNPReestrForKBK", 359, Method, aSetUPPJournalUNPReestrForKBK, Int32, false},
    {"MassOperWithoutParams", 360, Method, aMassOperWithoutParams, Int32, false},
    {"CreateSession", 361, Method, {}, Text, false},
    {"FindSession", 362, Method, aFindSession, Int32, false},
    {"CloseSession", 363, Method, {}, std::nullopt, false},
    {"NC_TechWorkInfo", 364, Method, aNC_TechWorkInfo, std::nullopt, false},
    {"BuhFutureSum", 365, Method, aBuhFutureSum, Int32, false},
    {"ExecStoredProc", 366, Method, aExecStoredProc, Variant, false},
    {"ChangeOwnPassword", 367, Method, aChangeOwnPassword, Int32, false},
    {"FileBodySize", 368, Method, aFileBodySize, Int32, false},
    {"ReadFileBody", 369, Method, aReadFileBody, Variant, false},
    {"WriteFileBody", 370, Method, aWriteFileBody, Int32, false},
    {"DeleteFileBodyRow", 371, Method, aDeleteFileBodyRow, std::nullopt, false},
    {"ImportTableExists", 372, Method, aImportTableExists, Int32, false},
    {"ImportCreateTable", 373, Method, aImportCreateTable, Int32, false},
    {"ImportClearTable", 374, Method, aImportClearTable, Int32, false},
    {"ImportAppendRows", 375, Method, aImportAppendRows, Int32, false},
    {"CancelSessionRun", 376, Method, aFindSession, Int32, false},
    {"CopyProvGetRecords", 390, Method, aCopyProvGetRecords, Variant, false},
    {"FreeProvs", 391, Method, aFreeProvs, Int32, false},
    {"ApplyUpdatesWithInfo", 392, Method, aApplyUpdatesWithInfo, Int32, false},
    {"ReadMainAdr", 393, Method, aReadMainAdr, Variant, false},
    {"CheckReportProcCondition", 394, Method, aCheckReportProcCondition, Int32, false},
    {"SessionRead", 395, Method, aSessionRead, Variant, false},
    {"CancelSessionRead", 396, Method, aCancelSessionRead, Int32, false},
    {"ReportReadLogin", 397, Method, {}, Text, false},
    {"GetCountCDSNoWait", 398, Method, aGetCountCDS, Int32, false},
}};

} // namespace rows
// clang-format on

} // namespace

// The library's identity as constant data. Registered clients find it by the GUID, so that must
// not change with the texts beside it.
const TTypeLibraryDesc& OrmhostTypeLibrary()
{
    static constexpr TTypeLibraryDesc lib {"Ormhost", "{C3349A53-53A6-11D7-A711-00024402E13B}", 1, 0, 1033, "Project1 Library"};
    return lib;
}

// The class names its interface by the text "IDM", which has to equal the name given in
// IDMInterface below. Its GUID is a different one from the interface's and the library's.
const TCoClassDesc& DMCoClass()
{
    static constexpr TCoClassDesc cls {"DM", "{C3349A56-53A6-11D7-A711-00024402E13B}", "DM Object", "IDM", true};
    return cls;
}

// The descriptor is built on the first call and kept for the program's life, so references to it
// stay valid. The member rows are constexpr and therefore ready before any such call.
const TInterfaceDesc& IDMInterface()
{
    static const TInterfaceDesc idm(
        "IDM", "{C3349A54-53A6-11D7-A711-00024402E13B}", "IAppServer", "Dispatch interface for DM Object", rows::kIDMMembers);
    return idm;
}

} // namespace ormel::rpc

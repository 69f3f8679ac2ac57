/*
 * Runs database procedures and functions on behalf of interface methods, driven by a table in
 * which one row describes one method. Binding checks a row against the interface and works out its
 * parameter list; a later call converts the arguments, runs the routine in the row's transaction
 * mode and puts the var arguments and the result into the call result. Rows of kind Run first
 * write an operation record, pass its id to the procedure and hand that id back to the client. The
 * steps of mass operations are checked against their operation and the user's right before they
 * run. Contract-number counters pass through a further layer that keeps the drawn numbers in the
 * session, so a number has to be drawn there before it can be given back.
 */
#include "server/methods/RoutineMembers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerStoredProc.h"
#include "server/methods/ApplyUpdates.h"
#include "server/methods/PaymentRuns.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/SessionRuns.h"
#include "server/services/PaymentCommon.h"
#include "server/services/RecordRights.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/interface/IDMInterface.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>

namespace ormel::server {

namespace {

using K = TRoutineKind;
using M = TRoutineMode;
using S = TRoutineSource;
using V = TRoutineVars;
using F = TRoutineFailure;

// In the rename tables the left name is the interface argument and the right one the procedure's
// parameter. An argument without an entry goes under its own name; one paired with nullptr is not
// passed at all.
constexpr TRoutineRename rChangeState[] = {{"SpState_ID", "NewSpState_ID"}};
constexpr TRoutineRename rDocName[] = {{"DocName", "Name"}};
constexpr TRoutineRename rOwners[] = {{"OperType", nullptr}};
constexpr TRoutineRename rChangeOwner[] = {{"Dolja_UP", "Dolja_Up"}};
constexpr TRoutineRename rDistribution[] = {{"ResCode", "SpOperStatus_ID"}};
constexpr TRoutineRename rSyncAdr[] = {{"OperType", "Type"}};
constexpr TRoutineRename rIncludedToArh[] = {{"OperType", "Type"}, {"REs", "Res"}};
constexpr TRoutineRename rFutureSum[] = {{"ResStr", "Res"}};
constexpr TRoutineRename rCreditSum[] = {{"WarningText", "WarnStr"}, {"ErrorText", "ErrStr"}};
constexpr TRoutineRename rImportObj[] = {{"ObjID", "KeyID"}};
constexpr TRoutineRename rIncomeForecast[]
    = {{"SpIncomeForecast_ID", "SpIFC_ID"}, {"SummaNext", "Summa1"}, {"SummaNextNext", "Summa2"}};
constexpr TRoutineRename rObjReestr[] = {{"ObjID", "id"}};
constexpr TRoutineRename rArendaType[] = {{"ID", "SpArDogTypeId"}};
constexpr TRoutineRename rLArType[] = {{"ID", "SpLArDogTypeId"}};
constexpr TRoutineRename rArendaCounter[] = {{"ID", "SpArDogTypeId"}, {"Val", "Value"}};
constexpr TRoutineRename rLArCounter[] = {{"ID", "SpLArDogTypeId"}, {"Val", "Value"}};
// Extras are parameters that no argument supplies. SessionUser takes the id of the session's user,
// Number takes the constant of the row, and the parameter's position in the list does not matter
// because all are set by name.
constexpr TRoutineExtra xUser[] = {{"UserID", S::SessionUser}};
constexpr TRoutineExtra xUserUnderscore[] = {{"User_ID", S::SessionUser}};
// Res is listed as an extra because the row reads its result from it: RoutineParameters marks an
// extra as coming back when its name is the row's ResultParameter.
constexpr TRoutineExtra xCreateNP[] = {{"UserID", S::SessionUser}, {"Res", S::Number}};
constexpr TRoutineExtra xImport[] = {{"UserID", S::SessionUser}, {"OperType", S::Number}, {"ResCode", S::Number}};
constexpr TRoutineExtra xCounterValue[] = {{"Value", S::Number}};

// the automatic runs: the note goes to the journal, not to the procedure
constexpr TRoutineRename rNachAP[]
    = {{"UNPThreme", "SpUNPThreme_ID"}, {"Arenda_ID", "ForArDogID"}, {"Subj_ID", "ForArSubjID"}, {"Prim", nullptr}};
// ResStr is not passed to the procedure though it is this row's ErrorArgument. It therefore stays
// at its cleared start value on success and takes the message on failure.
constexpr TRoutineRename rPlatSubj[] = {{"ForPlatOperID", "ForppPlatOperID"}, {"Prim", nullptr}, {"ResStr", nullptr}};
constexpr TRoutineRename rPrim[] = {{"Prim", nullptr}};
constexpr TRoutineRename rCalcAP[]
    = {{"UNPReestr", "Reestr"}, {"ArendaID", "ForArDogID"}, {"SubjID", "ForArSubjID"}, {"Prim", nullptr}};
constexpr TRoutineRename rNachCP[] = {{"UNPThreme", "SpUNPThreme_ID"}, {"Prim", nullptr}};
// The arguments dropped here are still at hand for the run's Write, which gets the whole argument
// list before the procedure is called.
constexpr TRoutineRename rkrNach[] = {{"krReestr", "krSpReestr_ID"}, {"ObjID", "ForObj_ID"}, {"EndPeriod_ID", nullptr},
    {"EndGod", nullptr}, {"Dat", nullptr}, {"Prim", nullptr}, {"AutoFix", "DoFix"}};
constexpr TRoutineRename rkrNachPenja[] = {{"krReestr", "Reestr"}, {"krSpSubj_ID", "ForkrSpSubjID"}, {"ObjID", "ForObjID"},
    {"Dat", "RDat"}, {"RealNach", nullptr}, {"Prim", nullptr}};
constexpr TRoutineRename rkrPlatObj[] = {{"krReestr", "krSpReestr_ID"}, {"ForppJournal_ID", "ForppJournalID"}, {"Prim", nullptr}};
constexpr TRoutineRename rkrReturnPlat[]
    = {{"krReestr", "krSpReestr_ID"}, {"krSpSubj_ID", nullptr}, {"ForppJournal_ID", "ForppJournalID"}, {"Prim", nullptr}};
// DelMode does not go to the procedure; RunProcedure reads it to choose between the row's routine
// and the run's DeleteRoutine.
constexpr TRoutineRename rkrIncObj[] = {{"Prim", nullptr}, {"DelMode", nullptr}};
constexpr TRoutineExtra xRealNach[] = {{"User_ID", S::SessionUser}, {"RealNach", S::Number, 1}};
constexpr TRoutineExtra xNachPenja[] = {{"User_ID", S::SessionUser}, {"RealNach", S::Number, 1},
    {"ProtocolSession_ID", S::Number, 0}, {"UNachPlatLog_Session_ID", S::Number, 0}};
constexpr TRoutineExtra xkrReturnPlat[] = {{"UserID", S::SessionUser}, {"ForSubjID", S::Number}, {"ForObjID", S::Number}};
constexpr TRoutineExtra xDelUser[] = {{"DelUser_ID", S::SessionUser}};
// Var arguments that a row with cleared vars still takes from the client. RoutineParameters
// refuses a name that is not a var argument of the member.
constexpr const char* kAllWork[] = {"AllWork"};
constexpr const char* kAllObj[] = {"AllObj"};
constexpr const char* kkrNachPenja[] = {"AllSubjSum", "AllSum", "RDatSum", "ResStr"};

// Handlers made by BindRoutineMember keep references to these rows, which works because the table
// lives as long as the program. A nullptr in the second place means that the client names the
// procedure in its argument ProcName, and that name is then checked on each call.
constexpr TRoutineRow kRows[] = {
    // the steps of mass operations: one object in a transaction of its own, the procedure the client names
    {"MassOperChangeState", nullptr, K::Procedure, M::Transaction, rChangeState},
    {"MassOperAddServitude", nullptr},
    {"MassOperPodReestr", nullptr},
    {"MassOperChecks", nullptr},
    {"MassOperObjLand", nullptr},
    {"MassOperPomTypeKind", nullptr},
    {"MassOperExcludeCMC", nullptr},
    {"MassOperOwnersHozVed", nullptr},
    {"MassOperImportRRLDIntoDog", nullptr},
    {"MassOperImportRRLDIntoObj", nullptr},
    {"MassOperIsNoReg", nullptr},
    {"MassOperDelObjLand", nullptr},
    {"MassOperWithoutParams", nullptr},
    {"MassOperCost", nullptr},
    {"MassOperClassification", nullptr},
    {"MassOperOwners", nullptr, K::Procedure, M::Transaction, rOwners},
    {"MassOperMergTwinAppart", nullptr},
    {"MassOperDocChangeDetailsPlat", nullptr, K::Procedure, M::Transaction, rDocName},
    {"DistributionObjCMC", nullptr, K::Procedure, M::Transaction, rDistribution},
    {"ChangeOwner", "ChangeOwner", K::Procedure, M::Transaction, rChangeOwner},
    {"MassOperSettledEstateIntention", nullptr},
    {"MassOperSettledEstateFact", nullptr},
    {"MassOperWriteDownEstate", nullptr},
    {"MassOperAdrTable", nullptr},
    {"MassOperDocReceiptNotification", nullptr},
    {"MassOperDeleteObject", nullptr},
    {"MassOperDocsTable", nullptr, K::Procedure, M::Transaction, rDocName},
    {"MassOperGetReestrNumber", nullptr, K::Procedure, M::NoTransaction},
    // the service runs of objects, contracts and registers
    {"CreateNP", "CreateNPForProdaga", K::Procedure, M::Transaction, {}, xCreateNP, "Res", nullptr, "", 1,
        TRoutineAfter::ReportUnexpected},
    {"SyncAdrSubObj", "SyncAdrSubObj", K::Procedure, M::Transaction, rSyncAdr, xUser},
    {"SendIncludedObjToArh", "SendIncludedObjToArh", K::Procedure, M::Transaction, rIncludedToArh, xUser},
    {"SetUPPJournalUNPReestrForKBK", "SetUPPJournalUNPReestrForKBK"},
    {"CalcIncomeForecast", "IncomeForecastCalc", K::Procedure, M::Transaction, rIncomeForecast, xUserUnderscore},
    {"BuhFutureSum", "Buh_Future_Sum", K::Procedure, M::Transaction, rFutureSum, xUserUnderscore},
    {"GetPossibleCreditSum", "GetPossibleCreditSum", K::Procedure, M::ErrorAsText, rCreditSum, {}, nullptr, "ErrorText", "", 1,
        TRoutineAfter::ResultFromError},
    {"ReNumCMC", "ReNumCMC", K::Procedure, M::ErrorAsText, {}, {}, "IsSuccessful", "ErrorStr", "", 0},
    {"ImportRosReestrLandDataIntoObj", "ImportRosReestrLandDataIntoObj", K::Procedure, M::ErrorAsText, rImportObj, xImport,
        "ResCode", "ResStr", "Ошибка импорта на сервере приложения!\r\n", 0, TRoutineAfter::Nothing, true},
    {"ImportRosReestrLandDataIntoDog", "ImportRosReestrLandDataIntoDog", K::Procedure, M::ErrorAsText, {}, xImport, "ResCode",
        "ResStr", "Ошибка импорта на сервере приложения!\r\n", 0},
    // the plain counters of the contract types
    {"GetGenArendaValueFunc", "GetGenArendaValue", K::Procedure, M::Plain, rArendaType, xCounterValue, "Value"},
    {"GetGenLArValueFunc", "GetGenLArValue", K::Procedure, M::Plain, rLArType, xCounterValue, "Value"},
    {"DecrementArendaValueFunc", "DecrementArendaValue", K::Procedure, M::Plain, rArendaCounter},
    {"DecrementLArValueFunc", "DecrementLArValue", K::Procedure, M::Plain, rLArCounter},
    {"SetMaxArendaValueFunc", "SetMaxArendaValue", K::Procedure, M::Plain, rArendaCounter},
    {"SetMaxLArValueFunc", "SetMaxLArValue", K::Procedure, M::Plain, rLArCounter},
    // functions of one value: the generators of record ids, cadastral numbers, facts of an object
    {"SetGenerators", "gen.SetGenerators", K::Function, M::Plain},
    {"GetNextKNum", "public.LGetNextKNum", K::Function, M::Plain},
    {"GetNormalKNum", "public.GetNormalKNum", K::Function, M::Plain},
    {"GetAdrStr", "core.ObjAdrStr", K::Function, M::Plain},
    {"GetCardAdrStr", "core.CardAdrStr", K::Function, M::Plain},
    {"GetObjReestrID", "core.ObjReestrID", K::Function, M::Plain, rObjReestr},
    {"GetReestrByObjectID", "core.ObjReestrID", K::Function, M::Plain},
    {"IsObj", "core.IsObj", K::Function, M::Plain},
    {"CheckNReestr", "core.CheckNReestr", K::Function, M::Plain},
    {"CanDelPartsKoefDoc", "core.CanDelPartsKoefDoc", K::Function, M::Plain},
    {"GetTekPartsS", "core.GetTekPartsS", K::Function, M::Plain},
    // the automatic runs of accruals and payments: their counters start from 0; a failure leaves the
    // text as each run's callers read it
    {.Member = "UAutoNachAP",
        .Routine = "UAutoNachAP",
        .Kind = K::Run,
        .Renames = rNachAP,
        .Extras = xRealNach,
        .Vars = V::Cleared,
        .Run = &kUAutoNachAPRun},
    {.Member = "UAutoPlatSubj",
        .Routine = "UAutoPlatSubj",
        .Kind = K::Run,
        .Renames = rPlatSubj,
        .Extras = xUserUnderscore,
        .ErrorArgument = "ResStr",
        .Failure = F::Message,
        .Vars = V::Cleared,
        .Kept = kAllWork,
        .Run = &kUAutoPlatSubjRun},
    {.Member = "UAutoNachPenja",
        .Routine = "UAutoNachPenja",
        .Kind = K::Run,
        .Renames = rPrim,
        .Extras = xNachPenja,
        .Vars = V::Cleared,
        .Run = &kUAutoNachPenjaRun},
    {.Member = "UAutoNachSaldo",
        .Routine = "UAutoNachSaldo",
        .Kind = K::Run,
        .Renames = rPrim,
        .Extras = xUserUnderscore,
        .Vars = V::Cleared,
        .Run = &kUAutoNachSaldoRun},
    {.Member = "UAutoPlatDog",
        .Routine = "UAutoPlatDog",
        .Kind = K::Run,
        .Renames = rPrim,
        .Extras = xUserUnderscore,
        .ErrorArgument = "ResStr",
        .Failure = F::AfterText,
        .Vars = V::Cleared,
        .Kept = kAllWork,
        .Run = &kUAutoPlatDogRun},
    {.Member = "UAutoReturnPlat",
        .Routine = "UAutoReturnPlat",
        .Kind = K::Run,
        .Renames = rPrim,
        .Extras = xUser,
        .ErrorArgument = "ResStr",
        .Failure = F::AfterLine,
        .Vars = V::Cleared,
        .Run = &kUAutoReturnPlatRun},
    {.Member = "UAutoCalcAP",
        .Routine = "UAutoCalcAP",
        .Kind = K::Run,
        .Renames = rCalcAP,
        .Extras = xUserUnderscore,
        .Vars = V::Cleared,
        .Run = &kUAutoCalcAPRun},
    {.Member = "UAutoNachCP",
        .Routine = "UAutoNachCP",
        .Kind = K::Run,
        .Renames = rNachCP,
        .Extras = xUserUnderscore,
        .Vars = V::Cleared,
        .Run = &kUAutoNachCPRun},
    // the capital-repair runs and the fixation of a period
    {.Member = "krAutoNach",
        .Routine = "krAutoNach",
        .Kind = K::Run,
        .Renames = rkrNach,
        .Extras = xRealNach,
        .Vars = V::Cleared,
        .Run = &kkrAutoNachRun},
    {.Member = "krAutoNachPenja",
        .Routine = "krAutoNachPenjaHrono",
        .Kind = K::Run,
        .Renames = rkrNachPenja,
        .Extras = xRealNach,
        .Vars = V::Cleared,
        .Kept = kkrNachPenja,
        .Run = &kkrAutoNachPenjaRun},
    {.Member = "krAutoPlatObj",
        .Routine = "krAutoPlatObj",
        .Kind = K::Run,
        .Renames = rkrPlatObj,
        .Extras = xUserUnderscore,
        .Vars = V::Cleared,
        .Kept = kAllWork,
        .Run = &kkrAutoPlatObjRun},
    {.Member = "krAutoReturnPlat",
        .Routine = "krAutoReturnPlat",
        .Kind = K::Run,
        .Renames = rkrReturnPlat,
        .Extras = xkrReturnPlat,
        .Vars = V::Cleared,
        .Kept = kAllWork,
        .Run = &kkrAutoReturnPlatRun},
    {.Member = "krAutoIncObj",
        .Routine = "krAutoIncObj",
        .Kind = K::Run,
        .Renames = rkrIncObj,
        .Vars = V::Cleared,
        .Kept = kAllObj,
        .Run = &kkrAutoIncObjRun},
    {"krAutoFix", "krStartFix", K::Procedure, M::Transaction, rPrim},
    {"krOtkatFix", "krOtkatFix", K::Procedure, M::Transaction, {}, xDelUser},
};

// The length is passed along because a string_view need not end with a zero byte.
QString Latin(std::string_view AText)
{
    return QString::fromLatin1(AText.data(), static_cast<qsizetype>(AText.size()));
}

// Raised while parameters are worked out or a member is bound, so a row that disagrees with the
// interface fails at binding, before a client can call it. A row without a routine is shown under
// the name of the argument that would carry it.
[[noreturn]] void Refuse(const TRoutineRow& ARow, const QString& AWhy)
{
    throw EOrmelError(QStringLiteral("Строка метода %1 (процедура %2) не соответствует интерфейсу: %3")
                          .arg(QLatin1String(ARow.Member), QLatin1String(ARow.Routine ? ARow.Routine : "ProcName"), AWhy));
}

// Routine names are put into SQL text by RunFunction and cannot be bound as values, so their form
// is limited to an identifier. With ASchema one schema prefix is allowed: gen.SetGenerators passes
// then and fails without it, while a.b.c fails both ways.
bool IsPlainName(const QString& AName, bool ASchema)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression qualified(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return (ASchema ? qualified : plain).match(AName).hasMatch();
}

// True for the argument that carries the procedure's name. It steers the call and is not itself a
// parameter, so RoutineParameters leaves it out.
bool NamesProcedure(const TRoutineRow& ARow, const rpc::TArgDesc& AArg)
{
    return !ARow.Routine && AArg.Name == "ProcName";
}

QString WithoutDbo(const QString& AName)
{
    // Trimming comes first so that leading blanks do not hide the prefix; 4 is the length of
    // "dbo.".
    const QString n = AName.trimmed();
    return n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive) ? n.mid(4) : n;
}

// The client names the procedure of a step; it runs only when it is the one its operation's row of
// SpMassOper names, or, for an operation without a row, the member's own.
void CheckOperationProcedure(TDM& ADM, const rpc::TMemberDesc& AMember, const std::vector<Variant>& AValues, const QString& AProc)
{
    // The member's own name is the fallback and stays in force when the member has no
    // SpMassOper_ID argument or the query finds no row.
    QString expected = Latin(AMember.Name);
    for (std::size_t i = 0; i < AMember.Args.size(); ++i)
        if (AMember.Args[i].Name == "SpMassOper_ID") {
            // A null operation id is looked up as 0 instead of being skipped, and the fallback
            // still applies if that finds nothing.
            const auto r = ADM.OrmelDB().SqlConnection().Execute(ServerStatement("CheckOperationProcedure_SpMassOper"),
                {{QStringLiteral("ID"), Variant(AValues[i].IsEmptyOrNull() ? 0 : AValues[i].AsInteger()),
                    TFieldType::ftInteger}});
            if (r->RowCount() > 0)
                expected = r->Value(0, 0).AsString();
        }
    // Case, outer blanks and a dbo. prefix are ignored on both sides, so for an expected
    // MassOperCost the client may send "dbo.massopercost". Any other name gets the answer of a
    // procedure that does not exist.
    if (WithoutDbo(AProc).compare(WithoutDbo(expected), Qt::CaseInsensitive) != 0)
        throw EOrmelError(QStringLiteral("Процедура \"%1\" в БД не найдена!").arg(AProc));
    // the step's object: its register and the operation's right, as the window checked them
    Variant operation, object;
    // The object's id comes under either of two names, depending on the member. If neither is
    // present, object stays empty and CheckMassOperStep returns without a check.
    for (std::size_t i = 0; i < AMember.Args.size() && i < AValues.size(); ++i) {
        const std::string_view name = AMember.Args[i].Name;
        if (name == "SpMassOper_ID")
            operation = AValues[i];
        else if (name == "Key_ID" || name == "ObjectID")
            object = AValues[i];
    }
    CheckMassOperStep(ADM, Latin(AMember.Name), operation, object);
}

// Turns the incoming values into the types the interface declares, position by position. AArgs
// must not be longer than the member's argument list, since both are read by the same index.
std::vector<Variant> ConvertedArgs(const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs)
{
    std::vector<Variant> values(AArgs.size());
    for (std::size_t i = 0; i < AArgs.size(); ++i)
        if (!rpc::detail::ConvertArg(AArgs[i], AMember.Args[i].Type, values[i]))
            rpc::detail::ThrowArgError(AMember, i, AArgs[i]);
    return values;
}

// The start value of a cleared var argument. Types without a natural zero here, dates among them,
// start as Null.
Variant ClearedValue(rpc::TArgType AType)
{
    switch (AType) {
    case rpc::TArgType::Int32: return Variant(int32_t {0});
    case rpc::TArgType::Double: return Variant(0.0);
    case rpc::TArgType::Text: return Variant(QString());
    default: return Variant::Null();
    }
}

// The values a call starts from: a cleared row's var arguments cleared but for those it keeps; a run
// passes an empty date as Null.
std::vector<Variant> StartValues(const TRoutineRow& ARow, const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs)
{
    std::vector<Variant> values = ConvertedArgs(AMember, AArgs);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const rpc::TArgDesc& a = AMember.Args[i];
        // For UAutoPlatDog this resets ResStr to its cleared value but leaves AllWork as the
        // client sent it, since AllWork is in the row's Kept list.
        if (ARow.Vars == TRoutineVars::Cleared && a.Direction != rpc::TArgDirection::In
            && std::none_of(ARow.Kept.begin(), ARow.Kept.end(), [&](const char* k) { return a.Name == k; }))
            values[i] = ClearedValue(a.Type);
        // The value's own type is tested before AsDateTime, because a Date argument may already be
        // Null after conversion or clearing.
        if (ARow.Kind == TRoutineKind::Run && a.Type == rpc::TArgType::Date && values[i].Type() == VarType::DateTime
            && ServerIsEmptyDate(values[i].AsDateTime()))
            values[i] = Variant::Null();
    }
    return values;
}

// The var arguments as the values stand.
void VarsOf(const rpc::TMemberDesc& AMember, const std::vector<Variant>& AValues, rpc::TCallResult& ARes)
{
    // OutArgs holds var arguments alone, in interface order, so its index differs from the
    // argument's. With arguments In, Var, In, Var, entries 0 and 1 of OutArgs are arguments 1 and
    // 3. Code that fills it later has to count the same way.
    ARes.OutArgs.clear();
    for (std::size_t i = 0; i < AMember.Args.size(); ++i)
        if (AMember.Args[i].Direction != rpc::TArgDirection::In)
            ARes.OutArgs.push_back(AValues[i]);
}

// A value the procedure gave back as the wire type of its argument; a count the procedure keeps as a
// sum is rounded to whole.
Variant WireValue(rpc::TArgType AType, const Variant& AValue)
{
    switch (AType) {
    case rpc::TArgType::Int32: {
        if (AValue.IsEmptyOrNull())
            return Variant(int32_t {0});
        // The decimal route is tried first so that a count kept as a sum, such as 3.00, arrives as
        // 3. AsInteger handles what cannot be read as a decimal.
        Decimal d;
        int64_t n = 0;
        if (AValue.TryAsDecimal(d) && d.TryToInt64(n))
            return Variant(static_cast<int32_t>(n));
        return Variant(AValue.AsInteger());
    }
    case rpc::TArgType::Double: return Variant(DoubleOfValue(AValue));
    default: return Variant(AValue.IsEmptyOrNull() ? QString() : AValue.AsString());
    }
}

// The value of a parameter: the argument's or the row's; a parameter UserID is the session's user,
// whatever user the client names.
Variant ValueOf(TDM& ADM, const TRoutineRow& ARow, const TRoutineParameter& AParam, const std::vector<Variant>& AValues)
{
    // This test stands before the lookup of arguments: for an acting-user parameter the client's
    // value is only handed to ActingUser together with the member's name, and is not used
    // directly. Moving it down would let the argument win.
    if (IsActingUserParam(AParam.Name))
        return ADM.ActingUser(
            QLatin1String(ARow.Member), AParam.Argument >= 0 ? AValues[static_cast<std::size_t>(AParam.Argument)] : Variant());
    if (AParam.Argument >= 0)
        return AValues[static_cast<std::size_t>(AParam.Argument)];
    // The name must match the row's spelling exactly. The parameter of a run's operation is in
    // neither list, which is why RunProcedure sets it without calling this function.
    for (const TRoutineExtra& x : ARow.Extras)
        if (AParam.Name == QLatin1String(x.Parameter))
            return x.Source == TRoutineSource::SessionUser ? Variant(ADM.RequireSession().UserID) : Variant(x.Value);
    return Variant::Null();
}

// Sets every parameter the procedure declares that is not given: Null, or 0 and empty when it comes back.
void SetTheRest(TServerStoredProc& ASp, const std::map<QString, TDeclared>& ADeclared, const std::set<QString>& AGiven)
{
    // AGiven holds lower-case names and the lookup is case-sensitive, so whoever fills the set
    // must lower the names first.
    for (const auto& [name, d] : ADeclared) {
        if (AGiven.contains(name))
            continue;
        Variant v = Variant::Null();
        // A parameter that comes back gets a value to start counting or appending from. One of a
        // date type stays Null, as 0 would not mean an absent date.
        if (d.InOut) {
            const TFieldType type = FieldTypeOfDatabaseType(d.Type);
            if (type == TFieldType::ftString)
                v = Variant(QString());
            else if (type != TFieldType::ftDateTime)
                v = Variant(int32_t {0});
        }
        SetDeclaredParam(ASp, ADeclared, name, v);
    }
}

// Runs the row's procedure, a run's under the operation it writes first; the var arguments get back
// what the procedure gave back (and a run's operation its id), and the result is the row's result
// parameter (0 without one). The var arguments stand at their start values when it fails.
int32_t RunProcedure(TDM& ADM, const TRoutineRow& ARow, const rpc::TMemberDesc& AMember,
    const std::vector<TRoutineParameter>& AParams, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    // The var arguments are put into ARes before the steps that can still fail, so that
    // FailureText has a text to replace or extend when the procedure throws. If the conversion
    // here fails, OutArgs is not filled yet.
    std::vector<Variant> values = StartValues(ARow, AMember, AArgs);
    VarsOf(AMember, values, ARes);
    QString proc = ARow.Routine ? QLatin1String(ARow.Routine) : QString();
    for (std::size_t i = 0; i < AMember.Args.size(); ++i)
        if (NamesProcedure(ARow, AMember.Args[i]))
            proc = values[i].AsString();
    // Must come before the operation is written and the procedure looked up, because in this
    // branch proc is still just a name sent by the client.
    if (!ARow.Routine)
        CheckOperationProcedure(ADM, AMember, values, proc);

    // The operation is written ahead of the procedure because the procedure takes its id as a
    // parameter. In Transaction mode both stand in one transaction, so a failed run leaves no
    // operation behind.
    int32_t operation = 0;
    if (ARow.Run) {
        TRoutineArgs args(AMember, values);
        operation = ARow.Run->Write(ADM, args);
        // DeleteRoutine is tested first for a reason beyond speed: args.Int throws for a member
        // that has no DelMode argument, and runs without a DeleteRoutine need not have one.
        if (ARow.Run->DeleteRoutine && args.Int("DelMode") == 1)
            proc = QLatin1String(ARow.Run->DeleteRoutine);
    }
    const TProcDeclaration declaration = DeclaredProcedure(ADM, proc);
    const std::map<QString, TDeclared> declared = ParametersOf(declaration);
    TServerStoredProc sp(ADM, declaration.Name);
    std::set<QString> given;
    for (const TRoutineParameter& p : AParams) {
        // Argument below 0 tells the operation's parameter from a client argument of the same
        // name. Without this branch ValueOf would find no source for it and pass Null.
        const bool isOperation = ARow.Run && p.Argument < 0 && p.Name == QLatin1String(ARow.Run->Parameter);
        SetDeclaredParam(
            sp, declared, p.Name, isOperation ? Variant(operation) : ValueOf(ADM, ARow, p, values), ARow.DatesFrom1900);
        given.insert(p.Name.toLower());
    }
    // Runs alone have their remaining declared parameters filled in. For a procedure row, a
    // parameter its arguments and extras do not cover is not set here, so a new one has to be
    // added to the row.
    if (ARow.Kind == TRoutineKind::Run)
        SetTheRest(sp, declared, given);
    sp.Execute();
    // A checked run reports failure through @CheckCode instead of an exception, and a value other
    // than 1 counts as failure.
    const bool failed = ARow.Run && ARow.Run->Checked && IntOf(sp.Value(QStringLiteral("@CheckCode"))) != 1;
    // i walks the arguments and k the entries of OutArgs. k has to advance for each var argument,
    // also for one that gets nothing back, or the later values would land in the wrong places.
    for (std::size_t i = 0, k = 0; i < AMember.Args.size(); ++i) {
        const rpc::TArgDesc& a = AMember.Args[i];
        if (a.Direction == rpc::TArgDirection::In)
            continue;
        // A var argument that the row renamed to nullptr, or that carries the run's operation id,
        // has no entry in AParams. The first keeps its start value, the second takes the id in the
        // branch below.
        const auto p = std::find_if(
            AParams.begin(), AParams.end(), [&](const TRoutineParameter& q) { return q.Argument == static_cast<int>(i); });
        // a run that did not succeed keeps its counters at their start but gives back its text
        if (p != AParams.end() && p->InOut && (!failed || (ARow.ErrorArgument && a.Name == ARow.ErrorArgument)))
            ARes.OutArgs[k] = WireValue(a.Type, sp.Value(QLatin1Char('@') + p->Name));
        else if (ARow.Run && a.Name == ARow.Run->Argument && !failed)
            ARes.OutArgs[k] = Variant(operation);
        ++k;
    }
    // Thrown after the loop on purpose: the procedure's own text is already in OutArgs, so
    // FailureText can append this message to it when the row's Failure says so.
    if (failed)
        throw EOrmelError(kNoSuccess);
    // The 0 reaches the client when the member declares a result; otherwise CallRow drops it.
    if (!ARow.ResultParameter)
        return 0;
    const Variant& r = sp.Value(QLatin1Char('@') + QLatin1String(ARow.ResultParameter));
    return r.IsEmptyOrNull() ? 0 : r.AsInteger();
}

// Calls the row's function with its parameters by name; its first column is the result.
void RunFunction(TDM& ADM, const TRoutineRow& ARow, const rpc::TMemberDesc& AMember,
    const std::vector<TRoutineParameter>& AParams, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    const std::vector<Variant> values = ConvertedArgs(AMember, AArgs);
    QStringList named;
    sql::TSqlParams bound;
    for (const TRoutineParameter& p : AParams) {
        // Parameters of the database functions are named v_ plus the name in lower case.
        // GetObjReestrID renames ObjID to id, so that argument is written as "v_id => :v_id" and
        // its value is bound under v_id.
        const QString param = QStringLiteral("v_") + p.Name.toLower();
        named << param + QStringLiteral(" => :") + param;
        bound.push_back({param, ValueOf(ADM, ARow, p, values), TFieldType::ftUnknown});
    }
    // The routine's name goes into the text as it stands, relying on the IsPlainName check in
    // RoutineParameters. The values themselves are bound.
    const auto r = ADM.OrmelDB().SqlConnection().Execute(
        QStringLiteral("select %1(%2)").arg(QLatin1String(ARow.Routine), named.join(QStringLiteral(", "))), bound);
    // The select has already run at this point: a function bound to a member without a result is
    // still called for its effect.
    if (!AMember.Result)
        return;
    // An empty answer is treated as Null, and ConvertArg then decides whether the member's result
    // type accepts it.
    const Variant value = r->RowCount() > 0 && r->ColumnCount() > 0 ? r->Value(0, 0) : Variant::Null();
    if (!rpc::detail::ConvertArg(value, *AMember.Result, ARes.Result))
        throw EOrmelError(QStringLiteral("Метод %1 сервера приложений: функция базы данных вернула значение типа %2 вместо %3")
                              .arg(AMember.QName(), value.TypeName(), rpc::ArgTypeName(*AMember.Result)));
}

// The index among the var arguments of the named argument; -1 without it.
int OutIndex(const rpc::TMemberDesc& AMember, const char* AName)
{
    // A null AName matches nothing and gives -1, so callers may pass a row's ErrorArgument without
    // testing whether it is set.
    int k = 0;
    for (const rpc::TArgDesc& a : AMember.Args) {
        if (a.Direction == rpc::TArgDirection::In)
            continue;
        if (AName && a.Name == AName)
            return k;
        ++k;
    }
    return -1;
}

void ApplyAfter(const TRoutineRow& ARow, const rpc::TMemberDesc& AMember, rpc::TCallResult& ARes)
{
    const int err = OutIndex(AMember, ARow.ErrorArgument);
    // An empty error text gives 0 and any other text 1. GetPossibleCreditSum has 1 as its
    // ErrorResult too, so the client reads a failed call and a reported error alike.
    if (ARow.After == TRoutineAfter::ResultFromError && err >= 0)
        ARes.Result = Variant(int32_t {ARes.OutArgs[static_cast<std::size_t>(err)].AsString().isEmpty() ? 0 : 1});
    // A result of 0 or less with a blank text would leave the user without a reason, so a general
    // one is put in. A text the procedure supplied is kept. ResStr is found by its fixed name
    // because CreateNP, which uses this, sets no ErrorArgument.
    if (ARow.After == TRoutineAfter::ReportUnexpected && ARes.Result.AsInteger() <= 0) {
        const int text = OutIndex(AMember, "ResStr");
        if (text >= 0 && ARes.OutArgs[static_cast<std::size_t>(text)].AsString().trimmed().isEmpty())
            ARes.OutArgs[static_cast<std::size_t>(text)] = Variant(QStringLiteral("Непредвиденная ошибка"));
    }
}

// The incoming status and text, handed back as they came (a step that could not run).
void KeepIncoming(const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    // Takes the raw arguments, not the start values, and throws away whatever the failed call had
    // put into OutArgs by then.
    ARes.OutArgs.clear();
    for (std::size_t i = 0; i < AMember.Args.size(); ++i)
        if (AMember.Args[i].Direction != rpc::TArgDirection::In)
            ARes.OutArgs.push_back(AArgs[i]);
}

// A failure of a row that does not reach the client: a status and its text, or the row's error text.
void FailureAsValues(const TRoutineRow& ARow, const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs,
    const QString& AMessage, rpc::TCallResult& ARes)
{
    KeepIncoming(AMember, AArgs, ARes);
    // This mode answers with 0 as the result, 2 in each Int32 var argument and the error text in
    // each var argument of another type. A var argument that is neither a status nor a text would
    // therefore need its own case here.
    if (ARow.Mode == TRoutineMode::NoTransaction) {
        ARes.Result = Variant(int32_t {0});
        for (std::size_t i = 0, k = 0; i < AMember.Args.size(); ++i) {
            if (AMember.Args[i].Direction == rpc::TArgDirection::In)
                continue;
            ARes.OutArgs[k++] = AMember.Args[i].Type == rpc::TArgType::Int32
                ? Variant(int32_t {2})
                : Variant(QStringLiteral("Ошибка на сервере приложения!\r\n") + AMessage);
        }
        return;
    }
    // For ImportRosReestrLandDataIntoObj the result becomes 0 and ResStr the row's prefix, a line
    // break included, followed by the message; the other var arguments go back as they came.
    ARes.Result = Variant(ARow.ErrorResult);
    const int err = OutIndex(AMember, ARow.ErrorArgument);
    // The prefix is read as UTF-8 because the rows hold Cyrillic text, which the Latin-1
    // conversion used for names would garble.
    if (err >= 0)
        ARes.OutArgs[static_cast<std::size_t>(err)] = Variant(QString::fromUtf8(ARow.ErrorPrefix) + AMessage);
}

// A failure that reaches the client: its message goes to the row's error argument as the row says.
void FailureText(const TRoutineRow& ARow, const rpc::TMemberDesc& AMember, const QString& AMessage, rpc::TCallResult& ARes)
{
    const int err = OutIndex(AMember, ARow.ErrorArgument);
    // OutArgs may still be empty when the failure came before RunProcedure filled it, for instance
    // on an argument of the wrong type, so the index is checked against its size as well.
    if (ARow.Failure == TRoutineFailure::Unchanged || err < 0 || static_cast<std::size_t>(err) >= ARes.OutArgs.size())
        return;
    Variant& text = ARes.OutArgs[static_cast<std::size_t>(err)];
    const QString before = text.IsEmptyOrNull() ? QString() : text.AsString();
    // With "A" already in the text and "B" as the message, Message gives "B", AfterText "AB", and
    // the remaining case "A", a line break and "B". That last one starts with the break even when
    // there was no text before.
    switch (ARow.Failure) {
    case TRoutineFailure::Message: text = Variant(AMessage); break;
    case TRoutineFailure::AfterText: text = Variant(before + AMessage); break;
    default: text = Variant(before + kCRLF + AMessage); break;
    }
}

// Used both as the exception's message and for the row's error argument, so the two agree.
const QString kRunCancelled = QStringLiteral("Операция прервана пользователем. Ничего не изменено.");

// A call of the row: in its transaction mode, and what follows it.
void CallRow(TDM& ADM, const TRoutineRow& ARow, const rpc::TMemberDesc& AMember, const std::vector<TRoutineParameter>& AParams,
    const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    const auto run = [&] {
        if (ARow.Kind == TRoutineKind::Function) {
            RunFunction(ADM, ARow, AMember, AParams, AArgs, ARes);
            return;
        }
        const int32_t result = RunProcedure(ADM, ARow, AMember, AParams, AArgs, ARes);
        if (AMember.Result)
            ARes.Result = Variant(result);
    };
    // No transaction is opened here and an exception passes to the caller as it is. ApplyAfter is
    // skipped as well, so an After setting has no effect on a Plain row.
    if (ARow.Mode == TRoutineMode::Plain) {
        run();
        return;
    }
    if (ARow.Mode == TRoutineMode::Transaction) {
        sql::ISqlConnection& db = PaymentDB(ADM);
        SettleTransaction(db);
        // a run may be stopped from the client's progress window: its statement is cancelled and
        // everything it did rolls back with the transaction
        const TQDMItemPtr session = ARow.Kind == TRoutineKind::Run ? ADM.Session() : nullptr;
        // Gets a bare pointer, so session is declared first and is destroyed after it. For rows
        // that are not runs the pointer is null.
        TSessionRun cancellable(session.get(), db);
        db.StartTransaction();
        try {
            run();
            // a cancel that came between two statements stops the run here; the commit itself is
            // not to be cancelled
            if (cancellable.End())
                throw EOrmelError(kRunCancelled);
            // The routine may have closed the transaction itself, so the commit depends on one
            // still being open.
            if (db.InTransaction())
                db.Commit();
        } catch (const std::exception& e) {
            const bool cancelled = cancellable.End(); // the rollback is not to be cancelled either
            if (db.InTransaction())
                db.Rollback();
            // A cancelled statement surfaces as some database error; the client gets the plain
            // cancellation text in its place.
            if (cancelled) {
                FailureText(ARow, AMember, kRunCancelled, ARes);
                throw EOrmelError(kRunCancelled);
            }
            FailureText(ARow, AMember, QString::fromUtf8(e.what()), ARes);
            // FailureText has filled ARes by now, and the bare throw keeps the type of the
            // original exception for the caller.
            throw;
        }
    } else {
        // The two remaining modes turn an exception into ordinary return values. The return in the
        // handler keeps ApplyAfter away from them, since it would otherwise judge values set for a
        // failure.
        try {
            run();
        } catch (const std::exception& e) {
            FailureAsValues(ARow, AMember, AArgs, QString::fromUtf8(e.what()), ARes);
            return;
        }
    }
    ApplyAfter(ARow, AMember, ARes);
}

} // namespace

// Lets a step through in silence when MassOperStepRefusal gives no reason; otherwise the refusal
// is written to the log and its reason becomes the exception's text. It has nothing to check when
// the operation or the object is absent, and returns at once.
void CheckMassOperStep(TDM& ADM, const QString& AMember, const Variant& AOperation, const Variant& AObject)
{
    if (AOperation.IsEmptyOrNull() || AObject.IsEmptyOrNull())
        return;
    const TQDMItem& session = ADM.RequireSession();
    const QString why
        = MassOperStepRefusal(ADM.OrmelDB().SqlConnection(), session.UserID, AOperation.AsInteger(), AObject.AsInteger());
    if (why.isEmpty())
        return;
    // The strings go into one arg call, which fills the places in a single pass. In a chain of
    // calls a "%2" inside a user's name would be taken for a place to fill.
    ADM.Log(QStringLiteral("%1: шаг массовой операции %2 по объекту %3 отклонен (%4), пользователь \"%5\" (ID %6)")
                .arg(AMember, QString::number(AOperation.AsInteger()), QString::number(AObject.AsInteger()),
                    WorkLogText(why, 128), WorkLogText(session.UserName, 64), QString::number(session.UserID)));
    throw EOrmelError(why);
}

std::span<const TRoutineRow> RoutineMemberRows()
{
    return kRows;
}

// Checks the row against the member, then lists the parameters: the arguments in interface order,
// the extras, and last the run's operation. For SyncAdrSubObj the argument OperType becomes Type,
// and UserID follows with Argument -1, which marks a value that has no argument behind it.
std::vector<TRoutineParameter> RoutineParameters(const TRoutineRow& ARow, const rpc::TMemberDesc& AMember)
{
    if (ARow.Routine && !IsPlainName(QLatin1String(ARow.Routine), true))
        Refuse(ARow, QStringLiteral("имя процедуры не является именем объекта базы данных"));
    if (!ARow.Routine && ARow.Kind == TRoutineKind::Function)
        Refuse(ARow, QStringLiteral("функция не названа"));
    // Kind and Run must agree both ways: a Run row needs its description, and a row of another
    // kind must not carry one, because RunProcedure tests ARow.Run and ARow.Kind separately.
    if ((ARow.Kind == TRoutineKind::Run) != (ARow.Run != nullptr))
        Refuse(ARow, QStringLiteral("операция задается только для автоматической операции и для нее обязательна"));
    // The operation's id goes back to the client through this argument, so it has to be a var
    // argument of the member.
    if (ARow.Run && (OutIndex(AMember, ARow.Run->Argument) < 0 || !IsPlainName(QLatin1String(ARow.Run->Parameter), false)))
        Refuse(ARow, QStringLiteral("код операции не возвращается в аргументе %1").arg(QLatin1String(ARow.Run->Argument)));
    for (const char* k : ARow.Kept)
        if (OutIndex(AMember, k) < 0)
            Refuse(ARow, QStringLiteral("у метода нет возвращаемого аргумента %1").arg(QLatin1String(k)));
    for (const TRoutineRename& r : ARow.Renames) {
        // Catches a rename left behind after the interface changed, which would otherwise have no
        // effect and go unnoticed.
        if (std::none_of(AMember.Args.begin(), AMember.Args.end(), [&](const rpc::TArgDesc& a) { return a.Name == r.Argument; }))
            Refuse(ARow, QStringLiteral("у метода нет аргумента %1").arg(QLatin1String(r.Argument)));
        if (r.Parameter && !IsPlainName(QLatin1String(r.Parameter), false))
            Refuse(ARow, QStringLiteral("%1 не является именем параметра").arg(QLatin1String(r.Parameter)));
    }
    std::vector<TRoutineParameter> params;
    for (std::size_t i = 0; i < AMember.Args.size(); ++i) {
        const rpc::TArgDesc& a = AMember.Args[i];
        // The operation's argument is left out because its value does not travel to the procedure
        // under that name: the id goes in by Run->Parameter and is copied back by RunProcedure.
        if (NamesProcedure(ARow, a) || (ARow.Run && a.Name == ARow.Run->Argument))
            continue;
        QString name = Latin(a.Name);
        bool taken = true;
        for (const TRoutineRename& r : ARow.Renames)
            if (a.Name == r.Argument) {
                taken = r.Parameter != nullptr;
                name = r.Parameter ? QLatin1String(r.Parameter) : QString();
            }
        if (!taken)
            continue;
        const bool inOut = a.Direction != rpc::TArgDirection::In;
        // A function row returns one value taken from the first column of its select, so there
        // would be nothing to fill a var argument with.
        if (inOut && ARow.Kind == TRoutineKind::Function)
            Refuse(ARow, QStringLiteral("аргумент %1 не входной, а функция дает одно значение").arg(Latin(a.Name)));
        params.push_back({name, inOut, static_cast<int>(i)});
    }
    for (const TRoutineExtra& x : ARow.Extras) {
        if (!IsPlainName(QLatin1String(x.Parameter), false))
            Refuse(ARow, QStringLiteral("%1 не является именем параметра").arg(QLatin1String(x.Parameter)));
        params.push_back(
            {QLatin1String(x.Parameter), ARow.ResultParameter && qstrcmp(x.Parameter, ARow.ResultParameter) == 0, -1});
    }
    // Appended after the extras with Argument -1; RunProcedure recognises it by that and by its
    // name.
    if (ARow.Run)
        params.push_back({QLatin1String(ARow.Run->Parameter), false, -1});
    // A result can be read back only from a parameter that was passed. This is why
    // GetGenArendaValueFunc lists Value as an extra although no argument supplies it.
    if (ARow.ResultParameter && std::none_of(params.begin(), params.end(), [&](const TRoutineParameter& p) {
            return p.Name.compare(QLatin1String(ARow.ResultParameter), Qt::CaseInsensitive) == 0;
        }))
        Refuse(ARow, QStringLiteral("результат %1 не передается процедуре").arg(QLatin1String(ARow.ResultParameter)));
    if (ARow.ErrorArgument && OutIndex(AMember, ARow.ErrorArgument) < 0)
        Refuse(ARow, QStringLiteral("у метода нет возвращаемого аргумента %1").arg(QLatin1String(ARow.ErrorArgument)));
    return params;
}

namespace {

// The contract-number counters of the contract kinds: a new contract abandoned gives its number back, and
// only a number this session drew is given back (the kind is the member's argument ID, the number Val).
struct TCounterRow {
    // The fields are the member's name as in kRows, a counter name shared by the member that draws
    // and the one that gives back, and the direction. The shared name is what makes both use the
    // same session record.
    const char* Member;
    const char* Counter;
    bool GivesBack;
};

constexpr TCounterRow kCounters[] = {{"GetGenArendaValueFunc", "Arenda", false}, {"DecrementArendaValueFunc", "Arenda", true},
    {"GetGenLArValueFunc", "LArenda", false}, {"DecrementLArValueFunc", "LArenda", true}};

// Null means an ordinary row. The pointer refers to the static table, so a handler may keep it.
const TCounterRow* CounterOf(const TRoutineRow& ARow)
{
    for (const TCounterRow& c : kCounters)
        if (qstrcmp(c.Member, ARow.Member) == 0)
            return &c;
    return nullptr;
}

// Finds an argument by its interface name, whatever the row renames it to, and gives Null when
// there is none.
Variant ArgOf(const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs, const char* AName)
{
    for (std::size_t i = 0; i < AMember.Args.size() && i < AArgs.size(); ++i)
        if (AMember.Args[i].Name == AName)
            return AArgs[i];
    return Variant::Null();
}

// The session's record of a counter's numbers, by the counter and its kind.
QString CounterKey(const TCounterRow& ACounter, const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs)
{
    // Kind 5 of the counter Arenda gives "Arenda#5", and a null kind gives "Arenda#". Numbers of
    // different kinds are thus recorded apart and cannot be given back for each other.
    const Variant kind = ArgOf(AMember, AArgs, "ID");
    return QStringLiteral("%1#%2").arg(QLatin1String(ACounter.Counter), kind.IsEmptyOrNull() ? QString() : kind.AsString());
}

void CallCounterRow(TDM& ADM, const TCounterRow& ACounter, const TRoutineRow& ARow, const rpc::TMemberDesc& AMember,
    const std::vector<TRoutineParameter>& AParams, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    TQDMItem& session = ADM.RequireSession();
    // The index operator creates an empty record on first use, so giving back before anything was
    // drawn ends in the refusal below and not in a lookup failure.
    std::vector<int32_t>& drawn = session.DrawnGenValues[CounterKey(ACounter, AMember, AArgs).toLower()];
    if (!ACounter.GivesBack) {
        CallRow(ADM, ARow, AMember, AParams, AArgs, ARes);
        // Reached after a successful call, so a failed draw leaves no trace. A number drawn twice
        // is recorded twice, and giving it back removes one entry.
        if (!ARes.Result.IsEmptyOrNull())
            drawn.push_back(ARes.Result.AsInteger());
        return;
    }
    const Variant value = ArgOf(AMember, AArgs, "Val");
    // A null Val is treated like a number that was not drawn, and refused.
    const auto at = value.IsEmptyOrNull() ? drawn.end() : std::find(drawn.begin(), drawn.end(), value.AsInteger());
    if (at == drawn.end()) {
        ADM.Log(QStringLiteral("DB.%1 отклонен: номер %2 не выдан этому сеансу, пользователь \"%3\" (ID %4)")
                    .arg(QLatin1String(ARow.Member), value.AsString(), WorkLogText(session.UserName, 64),
                        QString::number(session.UserID)));
        throw EOrmelError(QStringLiteral("Вернуть можно только номер договора, выданный в этом сеансе"));
    }
    CallRow(ADM, ARow, AMember, AParams, AArgs, ARes);
    // Erased after the call so that a number whose return failed can be tried again. From 17 and
    // 18 drawn, returning 17 leaves 18, and a second return of 17 is refused. The position found
    // above stays valid only while nothing changes this record during the call.
    drawn.erase(at);
}

} // namespace

// The parameter list is computed once and stored in the handler, so the row's checks run at
// binding and not on each call. The handler refers to the row and the member description by
// reference; both must outlive the dispatcher.
void BindRoutineMember(rpc::TDispatcher& d, const TRoutineRow& ARow)
{
    const std::vector<const rpc::TMemberDesc*> entries = d.Interface().FindByName(QLatin1String(ARow.Member));
    // A name with several entries is refused too, because a row has no means of telling overloads
    // apart.
    if (entries.size() != 1 || entries.front()->Kind != rpc::TMemberKind::Method)
        Refuse(ARow, QStringLiteral("в интерфейсе нет такого метода"));
    const rpc::TMemberDesc& m = *entries.front();
    if (const TCounterRow* counter = CounterOf(ARow)) {
        d.BindRaw<TDM>(m,
            [&ARow, &m, counter, params = RoutineParameters(ARow, m)](TDM& dm, const std::vector<Variant>& args,
                rpc::TCallResult& res) { CallCounterRow(dm, *counter, ARow, m, params, args, res); });
        return;
    }
    d.BindRaw<TDM>(
        m, [&ARow, &m, params = RoutineParameters(ARow, m)](TDM& dm, const std::vector<Variant>& args, rpc::TCallResult& res) {
            CallRow(dm, ARow, m, params, args, res);
        });
}

// Runs a row for server code that has no dispatcher at hand. The parameters are worked out anew on
// each call, with the same checks as at binding, and AArgs needs a value for each argument of the
// member.
void CallRoutineMember(TDM& ADM, const char* AMember, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    const auto row
        = std::find_if(std::begin(kRows), std::end(kRows), [&](const TRoutineRow& r) { return qstrcmp(r.Member, AMember) == 0; });
    const std::vector<const rpc::TMemberDesc*> entries = rpc::IDMInterface().FindByName(QLatin1String(AMember));
    if (row == std::end(kRows) || entries.size() != 1)
        throw EOrmelError(QStringLiteral("Метод %1 не является строкой процедуры").arg(QLatin1String(AMember)));
    CallRow(ADM, *row, *entries.front(), RoutineParameters(*row, *entries.front()), AArgs, ARes);
}

// AValues serves both ways: it holds the parameters to set and afterwards receives the values that
// came back. Declared parameters missing from it are filled by SetTheRest, while a Null given on
// purpose is passed on as Null.
void CallWithEveryParameter(TDM& ADM, const QString& AProc, std::map<QString, Variant>& AValues)
{
    const TProcDeclaration declaration = DeclaredProcedure(ADM, AProc);
    const std::map<QString, TDeclared> declared = ParametersOf(declaration);
    TServerStoredProc sp(ADM, declaration.Name);
    std::set<QString> given;
    for (const auto& [name, value] : AValues) {
        SetDeclaredParam(sp, declared, name, value);
        given.insert(name.toLower());
    }
    SetTheRest(sp, declared, given);
    sp.Execute();
    for (const auto& [name, d] : declared)
        if (d.InOut)
            AValues[name] = sp.Value(QLatin1Char('@') + name);
}

// A null value reads as 0, but a name the member lacks throws in Value, so a misspelt argument
// does not pass for an empty one. Text and Date follow the same rule.
int32_t TRoutineArgs::Int(const char* AName) const
{
    const Variant& v = Value(AName);
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

QString TRoutineArgs::Text(const char* AName) const
{
    const Variant& v = Value(AName);
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

TDateTime TRoutineArgs::Date(const char* AName) const
{
    const Variant& v = Value(AName);
    // StartValues has turned a run's empty dates into Null, and here they become a default
    // TDateTime for the code that writes the operation.
    return v.IsEmptyOrNull() ? TDateTime() : v.AsDateTime();
}

void TRoutineArgs::Set(const char* AName, const Variant& AValue)
{
    // The cast lets Set share the lookup in Value, including its exception for an unknown name.
    const_cast<Variant&>(Value(AName)) = AValue;
}

const Variant& TRoutineArgs::Value(const char* AName) const
{
    for (std::size_t i = 0; i < FMember.Args.size(); ++i)
        if (FMember.Args[i].Name == AName)
            return FValues[i];
    throw EOrmelError(QStringLiteral("У метода %1 нет аргумента %2").arg(FMember.QName(), QLatin1String(AName)));
}

// The first row that does not fit the interface throws and ends the loop, leaving the rows after
// it unbound.
void BindRoutineMembers(rpc::TDispatcher& d)
{
    for (const TRoutineRow& row : kRows)
        BindRoutineMember(d, row);
}

} // namespace ormel::server

#include "server/methods/RoutineMembers.h"

#include "core/OrmelError.h"
#include "server/components/ServerStoredProc.h"
#include "server/methods/ApplyUpdates.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <map>

namespace ormel::server {

namespace {

using K = TRoutineKind;
using M = TRoutineMode;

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
constexpr TRoutineExtra xUser[] = {{"UserID", true, 0}};
constexpr TRoutineExtra xUserUnderscore[] = {{"User_ID", true, 0}};
constexpr TRoutineExtra xCreateNP[] = {{"UserID", true, 0}, {"Res", false, 0}};
constexpr TRoutineExtra xImport[] = {{"UserID", true, 0}, {"OperType", false, 0}, {"ResCode", false, 0}};
constexpr TRoutineExtra xCounterValue[] = {{"Value", false, 0}};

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
    {"GetGenValue", "gen.GetGenValue", K::Function, M::Plain},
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
};

QString Latin(std::string_view AText)
{
    return QString::fromLatin1(AText.data(), static_cast<qsizetype>(AText.size()));
}

[[noreturn]] void Refuse(const TRoutineRow& ARow, const QString& AWhy)
{
    throw EOrmelError(QStringLiteral("Строка метода %1 (процедура %2) не соответствует интерфейсу: %3")
                          .arg(QLatin1String(ARow.Member), QLatin1String(ARow.Routine ? ARow.Routine : "ProcName"), AWhy));
}

bool IsPlainName(const QString& AName, bool ASchema)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression qualified(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return (ASchema ? qualified : plain).match(AName).hasMatch();
}

bool NamesProcedure(const TRoutineRow& ARow, const rpc::TArgDesc& AArg)
{
    return !ARow.Routine && AArg.Name == "ProcName";
}

QString WithoutDbo(const QString& AName)
{
    const QString n = AName.trimmed();
    return n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive) ? n.mid(4) : n;
}

// The client names the procedure of a step; it runs only when it is the one its operation's row of
// SpMassOper names, or, for an operation without a row, the member's own.
void CheckOperationProcedure(TDM& ADM, const rpc::TMemberDesc& AMember, const std::vector<Variant>& AValues, const QString& AProc)
{
    QString expected = Latin(AMember.Name);
    for (std::size_t i = 0; i < AMember.Args.size(); ++i)
        if (AMember.Args[i].Name == "SpMassOper_ID") {
            const auto r = ADM.OrmelDB().SqlConnection().Execute(QStringLiteral("select ProcName from SpMassOper where ID = :ID"),
                {{QStringLiteral("ID"), Variant(AValues[i].IsEmptyOrNull() ? 0 : AValues[i].AsInteger()),
                    TFieldType::ftInteger}});
            if (r->RowCount() > 0)
                expected = r->Value(0, 0).AsString();
        }
    if (WithoutDbo(AProc).compare(WithoutDbo(expected), Qt::CaseInsensitive) != 0)
        throw EOrmelError(QStringLiteral("Процедура \"%1\" в БД не найдена!").arg(AProc));
}

std::vector<Variant> ConvertedArgs(const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs)
{
    std::vector<Variant> values(AArgs.size());
    for (std::size_t i = 0; i < AArgs.size(); ++i)
        if (!rpc::detail::ConvertArg(AArgs[i], AMember.Args[i].Type, values[i]))
            rpc::detail::ThrowArgError(AMember, i, AArgs[i]);
    return values;
}

// The value of a parameter: the argument's or the row's; a parameter UserID is the session's user,
// whatever user the client names.
Variant ValueOf(TDM& ADM, const TRoutineRow& ARow, const TRoutineParameter& AParam, const std::vector<Variant>& AValues)
{
    if (AParam.Name.compare(QLatin1String("UserID"), Qt::CaseInsensitive) == 0)
        return Variant(ADM.RequireSession().UserID);
    if (AParam.Argument >= 0)
        return AValues[static_cast<std::size_t>(AParam.Argument)];
    for (const TRoutineExtra& x : ARow.Extras)
        if (AParam.Name == QLatin1String(x.Parameter))
            return x.SessionUser ? Variant(ADM.RequireSession().UserID) : Variant(x.Value);
    return Variant::Null();
}

// Runs the row's procedure; the var arguments get back what the procedure gave back, and the result
// is the row's result parameter (0 without one).
int32_t RunProcedure(TDM& ADM, const TRoutineRow& ARow, const rpc::TMemberDesc& AMember,
    const std::vector<TRoutineParameter>& AParams, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    const std::vector<Variant> values = ConvertedArgs(AMember, AArgs);
    QString proc = ARow.Routine ? QLatin1String(ARow.Routine) : QString();
    for (std::size_t i = 0; i < AMember.Args.size(); ++i)
        if (NamesProcedure(ARow, AMember.Args[i]))
            proc = values[i].AsString();
    if (!ARow.Routine)
        CheckOperationProcedure(ADM, AMember, values, proc);

    const TProcDeclaration declaration = DeclaredProcedure(ADM, proc);
    const std::map<QString, TDeclared> declared = ParametersOf(declaration);
    TServerStoredProc sp(ADM, declaration.Name);
    for (const TRoutineParameter& p : AParams)
        SetDeclaredParam(sp, declared, p.Name, ValueOf(ADM, ARow, p, values), ARow.DatesFrom1900);
    sp.Execute();
    ARes.OutArgs.clear();
    for (const TRoutineParameter& p : AParams) {
        if (p.Argument < 0 || !p.InOut)
            continue;
        const Variant& v = sp.Value(QLatin1Char('@') + p.Name);
        switch (AMember.Args[static_cast<std::size_t>(p.Argument)].Type) {
        case rpc::TArgType::Int32: ARes.OutArgs.push_back(Variant(v.IsEmptyOrNull() ? 0 : v.AsInteger())); break;
        case rpc::TArgType::Double: ARes.OutArgs.push_back(Variant(DoubleOfValue(v))); break;
        default: ARes.OutArgs.push_back(Variant(v.IsEmptyOrNull() ? QString() : v.AsString())); break;
        }
    }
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
        const QString param = QStringLiteral("v_") + p.Name.toLower();
        named << param + QStringLiteral(" => :") + param;
        bound.push_back({param, ValueOf(ADM, ARow, p, values), TFieldType::ftUnknown});
    }
    const auto r = ADM.OrmelDB().SqlConnection().Execute(
        QStringLiteral("select %1(%2)").arg(QLatin1String(ARow.Routine), named.join(QStringLiteral(", "))), bound);
    if (!AMember.Result)
        return;
    const Variant value = r->RowCount() > 0 && r->ColumnCount() > 0 ? r->Value(0, 0) : Variant::Null();
    if (!rpc::detail::ConvertArg(value, *AMember.Result, ARes.Result))
        throw EOrmelError(QStringLiteral("Метод %1 сервера приложений: функция базы данных вернула значение типа %2 вместо %3")
                              .arg(AMember.QName(), value.TypeName(), rpc::ArgTypeName(*AMember.Result)));
}

// The index among the var arguments of the named argument; -1 without it.
int OutIndex(const rpc::TMemberDesc& AMember, const char* AName)
{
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
    if (ARow.After == TRoutineAfter::ResultFromError && err >= 0)
        ARes.Result = Variant(int32_t {ARes.OutArgs[static_cast<std::size_t>(err)].AsString().isEmpty() ? 0 : 1});
    if (ARow.After == TRoutineAfter::ReportUnexpected && ARes.Result.AsInteger() <= 0) {
        const int text = OutIndex(AMember, "ResStr");
        if (text >= 0 && ARes.OutArgs[static_cast<std::size_t>(text)].AsString().trimmed().isEmpty())
            ARes.OutArgs[static_cast<std::size_t>(text)] = Variant(QStringLiteral("Непредвиденная ошибка"));
    }
}

// The incoming status and text, handed back as they came (a step that could not run).
void KeepIncoming(const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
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
    ARes.Result = Variant(ARow.ErrorResult);
    const int err = OutIndex(AMember, ARow.ErrorArgument);
    if (err >= 0)
        ARes.OutArgs[static_cast<std::size_t>(err)] = Variant(QString::fromUtf8(ARow.ErrorPrefix) + AMessage);
}

} // namespace

std::span<const TRoutineRow> RoutineMemberRows()
{
    return kRows;
}

std::vector<TRoutineParameter> RoutineParameters(const TRoutineRow& ARow, const rpc::TMemberDesc& AMember)
{
    if (ARow.Routine && !IsPlainName(QLatin1String(ARow.Routine), true))
        Refuse(ARow, QStringLiteral("имя процедуры не является именем объекта базы данных"));
    if (!ARow.Routine && ARow.Kind == TRoutineKind::Function)
        Refuse(ARow, QStringLiteral("функция не названа"));
    for (const TRoutineRename& r : ARow.Renames) {
        if (std::none_of(AMember.Args.begin(), AMember.Args.end(), [&](const rpc::TArgDesc& a) { return a.Name == r.Argument; }))
            Refuse(ARow, QStringLiteral("у метода нет аргумента %1").arg(QLatin1String(r.Argument)));
        if (r.Parameter && !IsPlainName(QLatin1String(r.Parameter), false))
            Refuse(ARow, QStringLiteral("%1 не является именем параметра").arg(QLatin1String(r.Parameter)));
    }
    std::vector<TRoutineParameter> params;
    for (std::size_t i = 0; i < AMember.Args.size(); ++i) {
        const rpc::TArgDesc& a = AMember.Args[i];
        if (NamesProcedure(ARow, a))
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
    if (ARow.ResultParameter && std::none_of(params.begin(), params.end(), [&](const TRoutineParameter& p) {
            return p.Name.compare(QLatin1String(ARow.ResultParameter), Qt::CaseInsensitive) == 0;
        }))
        Refuse(ARow, QStringLiteral("результат %1 не передается процедуре").arg(QLatin1String(ARow.ResultParameter)));
    if (ARow.ErrorArgument && OutIndex(AMember, ARow.ErrorArgument) < 0)
        Refuse(ARow, QStringLiteral("у метода нет возвращаемого аргумента %1").arg(QLatin1String(ARow.ErrorArgument)));
    return params;
}

void BindRoutineMember(rpc::TDispatcher& d, const TRoutineRow& ARow)
{
    const std::vector<const rpc::TMemberDesc*> entries = d.Interface().FindByName(QLatin1String(ARow.Member));
    if (entries.size() != 1 || entries.front()->Kind != rpc::TMemberKind::Method)
        Refuse(ARow, QStringLiteral("в интерфейсе нет такого метода"));
    const rpc::TMemberDesc& m = *entries.front();
    const std::vector<TRoutineParameter> params = RoutineParameters(ARow, m);
    const auto run = [&ARow, &m, params](TDM& dm, const std::vector<Variant>& args, rpc::TCallResult& res) {
        if (ARow.Kind == TRoutineKind::Function) {
            RunFunction(dm, ARow, m, params, args, res);
            return;
        }
        const int32_t result = RunProcedure(dm, ARow, m, params, args, res);
        if (m.Result)
            res.Result = Variant(result);
    };
    d.BindRaw<TDM>(m, [&ARow, &m, run](TDM& dm, const std::vector<Variant>& args, rpc::TCallResult& res) {
        if (ARow.Mode == TRoutineMode::Plain) {
            run(dm, args, res);
            return;
        }
        if (ARow.Mode == TRoutineMode::Transaction) {
            sql::ISqlConnection& db = dm.OrmelDB().SqlConnection();
            SettleTransaction(db);
            db.StartTransaction();
            try {
                run(dm, args, res);
                if (db.InTransaction())
                    db.Commit();
            } catch (...) {
                if (db.InTransaction())
                    db.Rollback();
                throw;
            }
        } else {
            try {
                run(dm, args, res);
            } catch (const std::exception& e) {
                FailureAsValues(ARow, m, args, QString::fromUtf8(e.what()), res);
                return;
            }
        }
        ApplyAfter(ARow, m, res);
    });
}

void BindRoutineMembers(rpc::TDispatcher& d)
{
    for (const TRoutineRow& row : kRows)
        BindRoutineMember(d, row);
}

} // namespace ormel::server

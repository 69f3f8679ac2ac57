// Members that run one stored procedure of the database: the steps of mass operations (one object in
// a transaction of its own, handing back the status and text the procedure set) and the service runs
// of objects, contracts and registers; and the journal record of a run. The members are rows: which
// procedure (the one the client names, or a fixed one), how the call treats the transaction and its
// failures, the arguments whose procedure parameter is named otherwise or that the procedure does not
// take, the parameters set without an argument, and where the result comes from. Every other
// argument goes to the parameter of its own name, typed as the procedure declares it.
#include "core/OrmelError.h"
#include "server/components/DMComponents.h"
#include "server/components/ServerStoredProc.h"
#include "server/methods/ApplyUpdates.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"

#include <QDateTime>
#include <QRegularExpression>

#include <map>
#include <span>

namespace ormel::server {

namespace {

enum class TStepMode : uint8_t {
    Transaction, // a transaction of its own; a failure is rolled back and reaches the client
    NoTransaction, // runs in whatever state the connection has; a failure becomes status 2 and its text
    ErrorAsText, // no transaction of its own; a failure becomes the error text of the row
};

struct TRename {
    const char* Argument;
    const char* Parameter; // without "@"; nullptr: the procedure does not take it
};

// A parameter set without an argument: the session's user, or a number.
struct TExtra {
    const char* Parameter;
    bool SessionUser;
    int32_t Value;
};

// What a row does besides passing values.
enum class TAfter : uint8_t {
    Nothing,
    ReportUnexpected, // a result of 0 or less without a text gets "Непредвиденная ошибка"
    ResultFromError, // the result is 1 when the error text is not empty
};

struct TStepRow {
    const char* Member;
    const char* Procedure; // nullptr: the ProcName argument names it
    TStepMode Mode;
    std::span<const TRename> Renames;
    std::span<const TExtra> Extras = {};
    const char* ResultParameter = nullptr; // its value is the result; nullptr: 0
    const char* ErrorArgument = nullptr; // ErrorAsText: the argument that takes the message
    const char* ErrorPrefix = "";
    int32_t ErrorResult = 1;
    TAfter After = TAfter::Nothing;
    bool DatesFrom1900 = false; // dates before 1900 go as 01.01.1900
};

constexpr TRename rChangeState[] = {{"SpState_ID", "NewSpState_ID"}};
constexpr TRename rDocsTable[] = {{"DocName", "Name"}};
constexpr TRename rDocChangeDetailsPlat[] = {{"DocName", "Name"}};
constexpr TRename rOwners[] = {{"OperType", nullptr}};
constexpr TRename rChangeOwner[] = {{"Dolja_UP", "Dolja_Up"}};
constexpr TRename rDistribution[] = {{"ResCode", "SpOperStatus_ID"}};
constexpr TRename rSyncAdr[] = {{"OperType", "Type"}};
constexpr TRename rIncludedToArh[] = {{"OperType", "Type"}, {"REs", "Res"}};
constexpr TRename rFutureSum[] = {{"ResStr", "Res"}};
constexpr TRename rCreditSum[] = {{"WarningText", "WarnStr"}, {"ErrorText", "ErrStr"}};
constexpr TRename rImportObj[] = {{"ObjID", "KeyID"}};
constexpr TRename rIncomeForecast[] = {{"SpIncomeForecast_ID", "SpIFC_ID"}, {"SummaNext", "Summa1"}, {"SummaNextNext", "Summa2"}};
constexpr TExtra xUser[] = {{"UserID", true, 0}};
constexpr TExtra xUserUnderscore[] = {{"User_ID", true, 0}};
constexpr TExtra xCreateNP[] = {{"UserID", true, 0}, {"Res", false, 0}};
constexpr TExtra xImport[] = {{"UserID", true, 0}, {"OperType", false, 0}, {"ResCode", false, 0}};

constexpr TStepRow kSteps[] = {
    {"MassOperChangeState", nullptr, TStepMode::Transaction, rChangeState},
    {"MassOperAddServitude", nullptr, TStepMode::Transaction, {}},
    {"MassOperPodReestr", nullptr, TStepMode::Transaction, {}},
    {"MassOperChecks", nullptr, TStepMode::Transaction, {}},
    {"MassOperObjLand", nullptr, TStepMode::Transaction, {}},
    {"MassOperPomTypeKind", nullptr, TStepMode::Transaction, {}},
    {"MassOperExcludeCMC", nullptr, TStepMode::Transaction, {}},
    {"MassOperOwnersHozVed", nullptr, TStepMode::Transaction, {}},
    {"MassOperImportRRLDIntoDog", nullptr, TStepMode::Transaction, {}},
    {"MassOperImportRRLDIntoObj", nullptr, TStepMode::Transaction, {}},
    {"MassOperIsNoReg", nullptr, TStepMode::Transaction, {}},
    {"MassOperDelObjLand", nullptr, TStepMode::Transaction, {}},
    {"MassOperWithoutParams", nullptr, TStepMode::Transaction, {}},
    {"MassOperCost", nullptr, TStepMode::Transaction, {}},
    {"MassOperClassification", nullptr, TStepMode::Transaction, {}},
    {"MassOperOwners", nullptr, TStepMode::Transaction, rOwners},
    {"MassOperMergTwinAppart", nullptr, TStepMode::Transaction, {}},
    {"MassOperDocChangeDetailsPlat", nullptr, TStepMode::Transaction, rDocChangeDetailsPlat},
    {"DistributionObjCMC", nullptr, TStepMode::Transaction, rDistribution},
    {"ChangeOwner", "ChangeOwner", TStepMode::Transaction, rChangeOwner},
    {"MassOperSettledEstateIntention", nullptr, TStepMode::Transaction, {}},
    {"MassOperSettledEstateFact", nullptr, TStepMode::Transaction, {}},
    {"MassOperWriteDownEstate", nullptr, TStepMode::Transaction, {}},
    {"MassOperAdrTable", nullptr, TStepMode::Transaction, {}},
    {"MassOperDocReceiptNotification", nullptr, TStepMode::Transaction, {}},
    {"MassOperDeleteObject", nullptr, TStepMode::Transaction, {}},
    {"MassOperDocsTable", nullptr, TStepMode::Transaction, rDocsTable},
    {"MassOperGetReestrNumber", nullptr, TStepMode::NoTransaction, {}},
    // the service runs of objects, contracts and registers
    {"CreateNP", "CreateNPForProdaga", TStepMode::Transaction, {}, xCreateNP, "Res", nullptr, "", 1, TAfter::ReportUnexpected},
    {"SyncAdrSubObj", "SyncAdrSubObj", TStepMode::Transaction, rSyncAdr, xUser},
    {"SendIncludedObjToArh", "SendIncludedObjToArh", TStepMode::Transaction, rIncludedToArh, xUser},
    {"SetUPPJournalUNPReestrForKBK", "SetUPPJournalUNPReestrForKBK", TStepMode::Transaction, {}},
    {"CalcIncomeForecast", "IncomeForecastCalc", TStepMode::Transaction, rIncomeForecast, xUserUnderscore},
    {"BuhFutureSum", "Buh_Future_Sum", TStepMode::Transaction, rFutureSum, xUserUnderscore},
    {"GetPossibleCreditSum", "GetPossibleCreditSum", TStepMode::ErrorAsText, rCreditSum, {}, nullptr, "ErrorText", "", 1,
        TAfter::ResultFromError},
    {"ReNumCMC", "ReNumCMC", TStepMode::ErrorAsText, {}, {}, "IsSuccessful", "ErrorStr", "", 0},
    {"ImportRosReestrLandDataIntoObj", "ImportRosReestrLandDataIntoObj", TStepMode::ErrorAsText, rImportObj, xImport, "ResCode",
        "ResStr", "Ошибка импорта на сервере приложения!\r\n", 0, TAfter::Nothing, true},
    {"ImportRosReestrLandDataIntoDog", "ImportRosReestrLandDataIntoDog", TStepMode::ErrorAsText, {}, xImport, "ResCode", "ResStr",
        "Ошибка импорта на сервере приложения!\r\n", 0},
};

QString Latin(std::string_view AText)
{
    return QString::fromLatin1(AText.data(), static_cast<qsizetype>(AText.size()));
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

// Runs the row's procedure with the arguments; the var arguments get back what the procedure gave
// back, and the result is the row's result parameter (0 without one).
int32_t RunStep(
    TDM& ADM, const TStepRow& ARow, const rpc::TMemberDesc& AMember, const std::vector<Variant>& AArgs, rpc::TCallResult& ARes)
{
    QString proc = ARow.Procedure ? QLatin1String(ARow.Procedure) : QString();
    std::vector<Variant> values(AArgs.size());
    for (std::size_t i = 0; i < AArgs.size(); ++i)
        if (!rpc::detail::ConvertArg(AArgs[i], AMember.Args[i].Type, values[i]))
            rpc::detail::ThrowArgError(AMember, i, AArgs[i]);
    for (std::size_t i = 0; i < AMember.Args.size(); ++i)
        if (AMember.Args[i].Name == "ProcName")
            proc = values[i].AsString();
    if (!ARow.Procedure)
        CheckOperationProcedure(ADM, AMember, values, proc);

    const TProcDeclaration declaration = DeclaredProcedure(ADM, proc);
    const std::map<QString, TDeclared> declared = ParametersOf(declaration);
    TServerStoredProc sp(ADM, declaration.Name);
    const auto set = [&](const QString& AParam, const Variant& AValue) {
        SetDeclaredParam(sp, declared, AParam, AValue, ARow.DatesFrom1900);
    };
    std::vector<std::pair<std::size_t, QString>> outs; // argument, parameter
    for (std::size_t i = 0; i < AMember.Args.size(); ++i) {
        const rpc::TArgDesc& a = AMember.Args[i];
        if (a.Name == "ProcName")
            continue;
        QString param = Latin(a.Name);
        bool skip = false;
        for (const TRename& r : ARow.Renames)
            if (a.Name == r.Argument) {
                skip = !r.Parameter;
                param = r.Parameter ? QLatin1String(r.Parameter) : QString();
            }
        if (skip)
            continue;
        // the procedure runs for the session's user, whatever user the client names
        set(param,
            param.compare(QLatin1String("UserID"), Qt::CaseInsensitive) == 0 ? Variant(ADM.RequireSession().UserID) : values[i]);
        if (a.Direction != rpc::TArgDirection::In)
            outs.emplace_back(i, QLatin1Char('@') + param);
    }
    for (const TExtra& x : ARow.Extras)
        set(QLatin1String(x.Parameter), x.SessionUser ? Variant(ADM.RequireSession().UserID) : Variant(x.Value));
    sp.Execute();
    ARes.OutArgs.clear();
    for (const auto& [arg, param] : outs) {
        const Variant& v = sp.Value(param);
        switch (AMember.Args[arg].Type) {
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

void ApplyAfter(const TStepRow& ARow, const rpc::TMemberDesc& AMember, rpc::TCallResult& ARes)
{
    const int err = OutIndex(AMember, ARow.ErrorArgument);
    if (ARow.After == TAfter::ResultFromError && err >= 0)
        ARes.Result = Variant(int32_t {ARes.OutArgs[static_cast<std::size_t>(err)].AsString().isEmpty() ? 0 : 1});
    if (ARow.After == TAfter::ReportUnexpected && ARes.Result.AsInteger() <= 0) {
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

void BindStep(rpc::TDispatcher& d, const TStepRow& ARow)
{
    const std::vector<const rpc::TMemberDesc*> entries = d.Interface().FindByName(QLatin1String(ARow.Member));
    if (entries.size() != 1 || entries.front()->Kind != rpc::TMemberKind::Method)
        throw EOrmelError(QStringLiteral("Вызов процедуры %1: в интерфейсе нет такого метода").arg(QLatin1String(ARow.Member)));
    const rpc::TMemberDesc& m = *entries.front();
    d.BindRaw<TDM>(m, [&ARow, &m](TDM& dm, const std::vector<Variant>& args, rpc::TCallResult& res) {
        if (ARow.Mode != TStepMode::Transaction) {
            try {
                res.Result = Variant(RunStep(dm, ARow, m, args, res));
            } catch (const std::exception& e) {
                KeepIncoming(m, args, res);
                const QString message = QString::fromUtf8(e.what());
                if (ARow.Mode == TStepMode::NoTransaction) {
                    res.Result = Variant(int32_t {0});
                    for (std::size_t i = 0, k = 0; i < m.Args.size(); ++i) {
                        if (m.Args[i].Direction == rpc::TArgDirection::In)
                            continue;
                        res.OutArgs[k++] = m.Args[i].Type == rpc::TArgType::Int32
                            ? Variant(int32_t {2})
                            : Variant(QStringLiteral("Ошибка на сервере приложения!\r\n") + message);
                    }
                } else {
                    res.Result = Variant(ARow.ErrorResult);
                    const int err = OutIndex(m, ARow.ErrorArgument);
                    if (err >= 0)
                        res.OutArgs[static_cast<std::size_t>(err)] = Variant(QString::fromUtf8(ARow.ErrorPrefix) + message);
                }
                return;
            }
            ApplyAfter(ARow, m, res);
            return;
        }
        sql::ISqlConnection& db = dm.OrmelDB().SqlConnection();
        SettleTransaction(db);
        db.StartTransaction();
        try {
            res.Result = Variant(RunStep(dm, ARow, m, args, res));
            if (db.InTransaction())
                db.Commit();
        } catch (...) {
            if (db.InTransaction())
                db.Rollback();
            throw;
        }
        ApplyAfter(ARow, m, res);
    });
}

// The journal record of a run, for the session's user; the date the user chose to the minute.
int32_t MassOperInsert(TDM& ADM, int32_t ASpMassOper_ID, TDateTime ADat)
{
    sql::ISqlConnection& db = ADM.OrmelDB().SqlConnection();
    const auto g = db.Execute(QStringLiteral("select gen.GetGenValue('MassOper')"));
    const int32_t id = g->RowCount() > 0 ? g->Value(0, 0).AsInteger() : 0;
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора журнала массовых операций"));
    const auto minute = [](const QDateTime& ADateTime) {
        return QDateTime(ADateTime.date(), QTime(ADateTime.time().hour(), ADateTime.time().minute()));
    };
    const QDateTime now = minute(QDateTime::currentDateTime());
    db.Execute(QStringLiteral("insert into MassOper (ID, SpMassOper_ID, User_id, datoper, dat, LastAccess)"
                              " values (:ID, :Oper, :User, :Now, :Dat, :Now)"),
        {{QStringLiteral("ID"), Variant(id), TFieldType::ftInteger},
            {QStringLiteral("Oper"), Variant(ASpMassOper_ID), TFieldType::ftInteger},
            {QStringLiteral("User"), Variant(ADM.RequireSession().UserID), TFieldType::ftInteger},
            {QStringLiteral("Now"), Variant(TDateTime::FromQDateTime(now)), TFieldType::ftDateTime},
            {QStringLiteral("Dat"),
                ServerIsEmptyDate(ADat) ? Variant::Null() : Variant(TDateTime::FromQDateTime(minute(ADat.ToQDateTime()))),
                TFieldType::ftDateTime}});
    return id;
}

// One procedure of the application's schema by name, with the parameters named as the database names
// them and the values in their order; the named outputs come back, several as an array.
Variant ExecStoredProc(
    TDM& ADM, const QString& AProcName, const QString& AParamNames, const Variant& AParamValues, const QString& AResultParamNames)
{
    if (AProcName.trimmed().isEmpty() || AParamNames.trimmed().isEmpty() || AParamValues.IsNull())
        throw EOrmelError(QStringLiteral("Параметры для процедуры переданы не верно"));
    const QStringList names = AParamNames.split(QLatin1Char(';'));
    VariantArray values;
    if (names.size() == 1) {
        values.push_back(AParamValues);
    } else {
        if (!AParamValues.IsArray())
            throw EOrmelError(QStringLiteral("Значение в  \"ParamValues\" должно быть массивом"));
        values = AParamValues.AsArray();
        if (static_cast<std::size_t>(names.size()) != values.size())
            throw EOrmelError(QStringLiteral("Количество параметров не соответсвует количеству значений для параметров"));
    }
    const TProcDeclaration declaration = DeclaredProcedure(ADM, AProcName);
    const std::map<QString, TDeclared> declared = ParametersOf(declaration);
    const auto find = [&](const QString& AName) {
        QString key = AName.toLower();
        if (key.startsWith(QLatin1String("v_")) || key.startsWith(QLatin1Char('@')))
            key = key.mid(key.startsWith(QLatin1Char('@')) ? 1 : 2);
        const auto found = declared.find(key);
        if (found == declared.end())
            throw EOrmelError(QStringLiteral("Parameter '%1' not found").arg(AName));
        return found->second;
    };
    TServerStoredProc sp(ADM, declaration.Name);
    QStringList set;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const TDeclared d = find(names[i]);
        const TFieldType type = FieldTypeOfDatabaseType(d.Type);
        const Variant value = ValueFor(type, values[static_cast<std::size_t>(i)]);
        if (d.InOut)
            sp.InOut(names[i], type, value);
        else
            sp.In(names[i], type, value);
        set << names[i].toLower();
    }
    const QStringList results = AResultParamNames.isEmpty() ? QStringList() : AResultParamNames.split(QLatin1Char(';'));
    for (const QString& r : results)
        if (!set.contains(r.toLower())) {
            const TDeclared d = find(r);
            sp.InOut(r, FieldTypeOfDatabaseType(d.Type), Variant::Null());
            set << r.toLower();
        }
    sp.Execute();
    if (results.isEmpty())
        return Variant::Null();
    if (results.size() == 1)
        return sp.Value(results.front());
    VariantArray out;
    for (const QString& r : results)
        out.push_back(sp.Value(r));
    return Variant(out);
}

void SetUniversalStoredProcName(TDM& ADM, const QString& AProcName)
{
    ADM.Components().UniversalStoredProc().Prepare(ADM, AProcName);
}

Variant GetUniversalStoredProcResult(TDM& ADM)
{
    return ADM.Components().UniversalStoredProc().Result();
}

} // namespace

void BindMassOperMembers(rpc::TDispatcher& d)
{
    for (const TStepRow& row : kSteps)
        BindStep(d, row);
    d.Bind("MassOperInsert", &MassOperInsert);
    d.Bind("ExecStoredProc", &ExecStoredProc);
    d.Bind("SetUniversalStoredProcName", &SetUniversalStoredProcName);
    d.Bind("GetUniversalStoredProcResult", &GetUniversalStoredProcResult);
}

} // namespace ormel::server

// The journal record of a mass-operation run, any procedure of the application's schema by name with
// its parameters and outputs, and the universal procedure driven through its provider. The steps of
// the runs are rows of RoutineMembers.cpp.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/DMComponents.h"
#include "server/components/ServerStoredProc.h"
#include "server/methods/RoutineMembers.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerWorkLog.h"

#include <QDateTime>

#include <algorithm>
#include <map>

namespace ormel::server {

namespace {

// The journal record of a run, for the session's user; the date the user chose to the minute.
int32_t MassOperInsert(TDM& ADM, int32_t ASpMassOper_ID, TDateTime ADat)
{
    // the run's steps read their routine's declaration once, as it stands when the run begins
    ADM.Components().Declarations().clear();
    sql::ISqlConnection& db = ADM.OrmelDB().SqlConnection();
    const auto g = db.Execute(ServerStatement("MassOperInsert_GetGenValue"));
    const int32_t id = g->RowCount() > 0 ? g->Value(0, 0).AsInteger() : 0;
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора журнала массовых операций"));
    const auto minute = [](const QDateTime& ADateTime) {
        return QDateTime(ADateTime.date(), QTime(ADateTime.time().hour(), ADateTime.time().minute()));
    };
    const QDateTime now = minute(QDateTime::currentDateTime());
    db.Execute(ServerStatement("MassOperInsert_InsertMassOper"),
        {{QStringLiteral("ID"), Variant(id), TFieldType::ftInteger},
            {QStringLiteral("Oper"), Variant(ASpMassOper_ID), TFieldType::ftInteger},
            {QStringLiteral("User"), Variant(ADM.RequireSession().UserID), TFieldType::ftInteger},
            {QStringLiteral("Now"), Variant(TDateTime::FromQDateTime(now)), TFieldType::ftDateTime},
            {QStringLiteral("Dat"),
                ServerIsEmptyDate(ADat) ? Variant::Null() : Variant(TDateTime::FromQDateTime(minute(ADat.ToQDateTime()))),
                TFieldType::ftDateTime}});
    return id;
}

// The routines the program itself names through the two generic members: the steps of the
// mass-operation frame without a member of their own, and the map key of the user.
const char* const kProgramRoutines[] = {"MassOperGetReestrNumber", "MassOperSettledEstateIntention", "MassOperSettledEstateFact",
    "MassOperWriteDownEstate", "MassOperAddChangeAddress", "MassOperAddDocOnPrivatization", "MassOperAddDocReceiptNotification",
    "MassOperAddDocToObject", "MassOperDeleteAppart", "ioSetUserLogin",
    // the address editor links the address register's objects to the local books
    "fias.GetSpAreaID", "fias.GetSpAreaSelsovetID", "fias.GetSpGorodID", "fias.GetSpRaiID", "fias.GetSpNpID",
    "fias.GetSpPlanStructID", "fias.GetSpStreetID", "fias.GetSpDomID",
    // the links of own records to the outside land register's records
    "CreateZerevLink", "DeleteZerevLinkByZerevID", "DeleteZerevLinkByOwnID",
    // the capital-repair revision list recognises its imported addresses
    "krSourceDocRevisionAdrRecognition",
    // the contract look-ups tell an additional agreement from its main contract
    "GetDogParentID",
    // the program's GIS map page learns the record a plot card saved from one of its objects became
    "GisLinkObject"};

// A parameter's name as the declaration keys it: lower case, without "@" or "v_".
QString BareParamName(const QString& AName)
{
    QString key = AName.trimmed().toLower();
    if (key.startsWith(QLatin1Char('@')))
        return key.mid(1);
    return key.startsWith(QLatin1String("v_")) ? key.mid(2) : key;
}

QString BareRoutineName(const QString& AName)
{
    QString n = AName.trimmed();
    for (const QLatin1String schema : {QLatin1String("dbo."), QLatin1String("public.")})
        if (n.startsWith(schema, Qt::CaseInsensitive))
            n = n.mid(schema.size());
    return n;
}

// A client names a routine only among those it may run: the program's own, the procedures of the
// mass operations the administrator set up, and the plug-ins' routines of the settings. Any other
// routine of the schema (the rights, the log-in, the journals) stays with the server's members.
void CheckClientRoutine(TDM& ADM, const QString& AMember, const QString& AName)
{
    const QString name = BareRoutineName(AName);
    const auto same = [&](const QString& AOther) { return BareRoutineName(AOther).compare(name, Qt::CaseInsensitive) == 0; };
    if (std::any_of(
            std::begin(kProgramRoutines), std::end(kProgramRoutines), [&](const char* r) { return same(QLatin1String(r)); })
        || std::any_of(ADM.Components().ClientRoutines().begin(), ADM.Components().ClientRoutines().end(), same))
        return;
    if (!name.isEmpty()
        && ADM.OrmelDB()
                .SqlConnection()
                .Execute(
                    ServerStatement("ClientRoutine_SpMassOper"), {{QStringLiteral("Name"), Variant(name), TFieldType::ftString}})
                ->RowCount()
            > 0)
        return;
    const TQDMItem& session = ADM.RequireSession();
    ADM.Log(QStringLiteral("%1: процедура \"%2\" не разрешена клиенту, пользователь \"%3\" (ID %4)")
                .arg(AMember, WorkLogText(AName, 128), WorkLogText(session.UserName, 64), QString::number(session.UserID)));
    throw EOrmelError(
        QStringLiteral("Процедура \"%1\" не может быть вызвана из программы.\r\nОбратитесь к администратору системы.")
            .arg(AName.trimmed()));
}

// One procedure of the application's schema by name, with the parameters named as the database names
// them and the values in their order; the named outputs come back, several as an array.
Variant ExecStoredProc(
    TDM& ADM, const QString& AProcName, const QString& AParamNames, const Variant& AParamValues, const QString& AResultParamNames)
{
    if (AProcName.trimmed().isEmpty() || AParamNames.trimmed().isEmpty() || AParamValues.IsNull())
        throw EOrmelError(QStringLiteral("Параметры для процедуры переданы не верно"));
    CheckClientRoutine(ADM, QStringLiteral("ExecStoredProc"), AProcName);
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
    Variant operation, object;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const TDeclared d = find(names[i]);
        const TFieldType type = FieldTypeOfDatabaseType(d.Type);
        const Variant& sent = values[static_cast<std::size_t>(i)];
        // the acting user is the session's, whatever the call names
        const Variant value
            = ValueFor(type, IsActingUserParam(names[i]) ? ADM.ActingUser(QStringLiteral("ExecStoredProc"), sent) : sent);
        if (d.InOut)
            sp.InOut(names[i], type, value);
        else
            sp.In(names[i], type, value);
        set << names[i].toLower();
        const QString bare = BareParamName(names[i]);
        if (bare == QLatin1String("spmassoper_id"))
            operation = value;
        else if (bare == QLatin1String("key_id") || bare == QLatin1String("objectid"))
            object = value;
    }
    // nor does a call leave the acting user out to take the routine's default
    for (const auto& entry : declared)
        if (const QString& name = entry.first; IsActingUserParam(name)
            && std::none_of(set.begin(), set.end(), [&](const QString& AGiven) { return BareParamName(AGiven) == name; })) {
            SetDeclaredParam(sp, declared, name, Variant(ADM.RequireSession().UserID));
            set << name;
        }
    // a step of a mass operation names its operation: one left out has no right to be asked
    if (operation.IsEmptyOrNull() && declared.count(QStringLiteral("spmassoper_id"))
        && (declared.count(QStringLiteral("key_id")) || declared.count(QStringLiteral("objectid"))))
        operation = Variant(int32_t {0});
    CheckMassOperStep(ADM, QStringLiteral("ExecStoredProc"), operation, object);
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
    ADM.Components().UniversalStoredProc().Unprepare();
    CheckClientRoutine(ADM, QStringLiteral("SetUniversalStoredProcName"), AProcName);
    ADM.Components().UniversalStoredProc().Prepare(ADM, AProcName);
}

Variant GetUniversalStoredProcResult(TDM& ADM)
{
    return ADM.Components().UniversalStoredProc().Result();
}

} // namespace

void BindMassOperMembers(rpc::TDispatcher& d)
{
    d.Bind("MassOperInsert", &MassOperInsert);
    d.Bind("ExecStoredProc", &ExecStoredProc);
    d.Bind("SetUniversalStoredProcName", &SetUniversalStoredProcName);
    d.Bind("GetUniversalStoredProcResult", &GetUniversalStoredProcResult);
}

} // namespace ormel::server

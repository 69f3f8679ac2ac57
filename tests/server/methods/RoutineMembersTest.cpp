// Members that call one stored routine are rows: a row is checked against the member table when it is
// bound, every row fits the signature of its routine in the demo database, and a bound member calls
// its routine on the module's database with the arguments as parameter values.
#include "server/methods/RoutineMembers.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/interface/IDMInterface.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

QString BindError(const TRoutineRow& ARow)
{
    TDispatcher d(IDMInterface());
    try {
        BindRoutineMember(d, ARow);
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return QStringLiteral("<bound>");
}

const TMemberDesc& MemberOf(const TRoutineRow& ARow)
{
    return *IDMInterface().FindByName(QLatin1String(ARow.Member)).front();
}

} // namespace

TEST(RoutineMembers, ARowThatDoesNotFitItsMemberIsRefusedWhenBound)
{
    using K = TRoutineKind;
    using M = TRoutineMode;
    static constexpr TRoutineRename other[] = {{"Other", "name"}};
    static constexpr TRoutineRename badParam[] = {{"Name", "name); drop table x; --"}};
    static constexpr TRoutineExtra badExtra[] = {{"User ID", TRoutineSource::SessionUser}};
    static constexpr TRunOperation noArgument {nullptr, "NoSuchID", "PlatOper_ID"};
    static constexpr const char* keptIn[] = {"Reestr"};
    struct Case {
        TRoutineRow Row;
        const char* Error; // the tail of the message
    } cases[] = {
        {{"NoSuchMember", "gen.GetGenValue", K::Function, M::Plain}, "в интерфейсе нет такого метода"},
        {{"ServerVersion", "gen.GetGenValue", K::Function, M::Plain}, "в интерфейсе нет такого метода"}, // a property
        {{"GetGenValue", "gen.GetGenValue; drop", K::Function, M::Plain}, "имя процедуры не является именем объекта базы данных"},
        {{"GetGenValue", nullptr, K::Function, M::Plain}, "функция не названа"},
        {{"GetGenValue", "gen.GetGenValue", K::Function, M::Plain, other}, "у метода нет аргумента Other"},
        {{"GetGenValue", "gen.GetGenValue", K::Function, M::Plain, badParam}, "не является именем параметра"},
        {{"GetGenValue", "gen.GetGenValue", K::Function, M::Plain, {}, badExtra}, "не является именем параметра"},
        // a function gives one value: a member with var arguments is a procedure's
        {{"CheckArDogObjects", "core.X", K::Function, M::Plain}, "аргумент ErMsg не входной, а функция дает одно значение"},
        {{"GetGenArendaValueFunc", "GetGenArendaValue", K::Procedure, M::Plain, {}, {}, "Value"},
            "результат Value не передается процедуре"},
        {{"ReNumCMC", "ReNumCMC", K::Procedure, M::ErrorAsText, {}, {}, nullptr, "NoText"},
            "у метода нет возвращаемого аргумента NoText"},
        // a run writes its operation first, and only a run does
        {{.Member = "UAutoNachCP", .Routine = "UAutoNachCP", .Kind = K::Run},
            "операция задается только для автоматической операции и для нее обязательна"},
        {{.Member = "UAutoNachCP", .Routine = "UAutoNachCP", .Run = &noArgument},
            "операция задается только для автоматической операции и для нее обязательна"},
        {{.Member = "UAutoNachCP", .Routine = "UAutoNachCP", .Kind = K::Run, .Run = &noArgument},
            "код операции не возвращается в аргументе NoSuchID"},
        {{.Member = "UAutoNachCP", .Routine = "UAutoNachCP", .Vars = TRoutineVars::Cleared, .Kept = keptIn},
            "у метода нет возвращаемого аргумента Reestr"},
    };
    for (const Case& c : cases) {
        const QString error = BindError(c.Row);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Строка метода %1 ").arg(QLatin1String(c.Row.Member))))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QString::fromUtf8(c.Error))) << error.toStdString();
    }
    for (const TRoutineRow& row : RoutineMemberRows())
        EXPECT_EQ(BindError(row), "<bound>") << row.Member;
}

// Every row against the signature of its routine as the demo database declares it: each parameter the
// row passes is one of the routine's, a var argument goes to an in/out parameter, and every parameter
// without a default is passed (a run passes them all, and its procedure gives back its check code).
// A step whose procedure the client names (as its operation's row says) has no fixed routine to check.
TEST(RoutineMembers, EveryRowFitsTheSignatureOfItsRoutineInTheDemoDatabase)
{
    test::PgTestDatabase db;
    test::PgConn c = db.Connect();
    // name:mode of every argument, then the count of those without a default, of the widest overload
    const auto signatureOf = [&](const QString& ARoutine) {
        QString routine = ARoutine.contains(QLatin1Char('.')) ? ARoutine : QStringLiteral("public.") + ARoutine;
        const std::string schema = routine.section(QLatin1Char('.'), 0, 0).toLower().toStdString();
        const std::string name = routine.section(QLatin1Char('.'), 1).toLower().toStdString();
        return QString::fromStdString(test::PgValue(c.get(),
            "select coalesce((select coalesce(string_agg(lower(a.name) || ':' || a.mode::text, ',' order by a.n), '') || '|' || "
            "(p.pronargs - p.pronargdefaults) from pg_proc p join pg_namespace s on s.oid = p.pronamespace "
            "left join lateral unnest(p.proargnames, coalesce(p.proargmodes, array_fill('i'::\"char\", "
            "array[p.pronargs::int]))) with ordinality a(name, mode, n) on true "
            "where s.nspname = '"
                + schema + "' and lower(p.proname) = '" + name
                + "' "
                  "group by p.oid, p.pronargs, p.pronargdefaults order by p.pronargs desc limit 1), '')"));
    };
    const auto check = [&](const TRoutineRow& row, const QString& routine) {
        const TMemberDesc& m = MemberOf(row);
        const QString sig = signatureOf(routine);
        ASSERT_FALSE(sig.isEmpty()) << row.Member << ": no routine " << routine.toStdString();
        const QStringList args = sig.section(QLatin1Char('|'), 0, 0).split(QLatin1Char(','), Qt::SkipEmptyParts);
        const int required = sig.section(QLatin1Char('|'), 1).toInt();
        const auto modeOf = [&](const QString& AParam) {
            const auto found = std::find_if(
                args.begin(), args.end(), [&](const QString& a) { return a.section(QLatin1Char(':'), 0, 0) == AParam; });
            return found == args.end() ? QString() : found->section(QLatin1Char(':'), 1);
        };
        QSet<QString> passed;
        for (const TRoutineParameter& p : RoutineParameters(row, m)) {
            const QString param = QStringLiteral("v_") + p.Name.toLower();
            passed.insert(param);
            const QString mode = modeOf(param);
            ASSERT_FALSE(mode.isEmpty()) << row.Member << ": " << routine.toStdString() << " has no " << param.toStdString();
            if (p.InOut && p.Argument >= 0) {
                EXPECT_TRUE(mode == QLatin1String("b") || mode == QLatin1String("o"))
                    << row.Member << ": " << param.toStdString() << " gives nothing back";
            }
        }
        if (row.Run && row.Run->Checked) {
            EXPECT_EQ(modeOf(QStringLiteral("v_checkcode")), QStringLiteral("b")) << row.Member << ": no check code";
        }
        // a run passes every parameter; the others must be given by the row
        if (row.Kind == TRoutineKind::Run)
            return;
        int position = 0;
        for (const QString& a : args) {
            const QString mode = a.section(QLatin1Char(':'), 1);
            if (mode == QLatin1String("o") || mode == QLatin1String("t"))
                continue;
            if (position++ < required) {
                EXPECT_TRUE(passed.contains(a.section(QLatin1Char(':'), 0, 0)))
                    << row.Member << ": " << a.toStdString() << " of " << routine.toStdString() << " is not passed";
            }
        }
    };
    int checked = 0;
    for (const TRoutineRow& row : RoutineMemberRows()) {
        if (!row.Routine)
            continue;
        check(row, QLatin1String(row.Routine));
        if (row.Run && row.Run->DeleteRoutine)
            check(row, QLatin1String(row.Run->DeleteRoutine));
        ++checked;
    }
    EXPECT_GT(checked, 40);
}

TEST(RoutineMembers, TheBoundMemberCallsItsRoutineWithTheArgumentsAsValues)
{
    test::EnsureCoreApp();
    QTemporaryDir dir;
    SetWorkLogFolder(dir.path());
    test::PgTestDatabase db;
    qputenv("PGPORT", db.Env().Port.toUtf8()); // the test cluster's port; the settings name its socket folder
    TServerMain main(test::ServerSettingsFor(db));
    TQDMManager store;
    TDMManager manager;
    const std::unique_ptr<TDispatcher> d = BuildServerDispatcher();
    TDMEnvironment e;
    e.Store = &store;
    e.Manager = &manager;
    e.Main = &main;
    e.Dispatcher = d.get();
    TDM dm(e, {});
    auto call = [&](const char* AMember, VariantArray AArgs) {
        TRpcRequest r;
        r.Member = QLatin1String(AMember);
        r.Args = std::move(AArgs);
        return dm.Execute(r);
    };
    ASSERT_TRUE(call("CreateSession", {}).Ok);
    dm.SetLoggedIn(1);
    dm.InternalInitConnection(true);

    const TRpcAnswer first = call("GetGenValue", {Variant("SpState")});
    ASSERT_TRUE(first.Ok) << first.Error.toStdString();
    const TRpcAnswer second = call("GetGenValue", {Variant("spstate")});
    ASSERT_TRUE(second.Ok) << second.Error.toStdString();
    EXPECT_EQ(second.Result.AsInteger(), first.Result.AsInteger() + 1);
    // A value is a value: quotes in it reach the function, not the statement.
    const TRpcAnswer odd = call("GetGenValue", {Variant("x'); select 1; --")});
    EXPECT_FALSE(odd.Ok);
    EXPECT_TRUE(odd.Error.contains("не найден")) << odd.Error.toStdString();
    // A member without a result.
    const TRpcAnswer set = call("SetGenerators", {Variant("SpState")});
    EXPECT_TRUE(set.Ok) << set.Error.toStdString();
    EXPECT_TRUE(set.Result.IsEmpty());
    // An argument of the wrong kind is refused as the typed members refuse it.
    EXPECT_FALSE(call("GetGenValue", {Variant(VariantArray {})}).Ok);
    // A counter of a contract type: the procedure's in/out value is the result; the others take it.
    test::PgConn raw = db.Connect();
    const int32_t type = std::stoi(test::PgValue(raw.get(), "select min(ID) from SpArDogType"));
    const TRpcAnswer next = call("GetGenArendaValueFunc", {Variant(type)});
    ASSERT_TRUE(next.Ok) << next.Error.toStdString();
    EXPECT_GT(next.Result.AsInteger(), 0);
    ASSERT_TRUE(call("SetMaxArendaValueFunc", {Variant(type), Variant(next.Result.AsInteger() + 10)}).Ok);
    EXPECT_EQ(call("GetGenArendaValueFunc", {Variant(type)}).Result.AsInteger(), next.Result.AsInteger() + 11);
}

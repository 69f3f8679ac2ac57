// Members that are rows: a row is checked against the member table when it is bound, and the bound
// member calls its stored function on the module's database with the arguments as parameter values.
#include "server/methods/StoredFunctionMembers.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/interface/IDMInterface.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

QString BindError(const TStoredFunctionMember& ARow)
{
    TDispatcher d(IDMInterface());
    try {
        BindStoredFunctionMember(d, ARow);
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return QStringLiteral("<bound>");
}

} // namespace

TEST(StoredFunctionMembers, ARowThatDoesNotFitItsMemberIsRefusedWhenBound)
{
    static constexpr TStoredFunctionArg name[] = {{"Name", "v_name"}};
    static constexpr TStoredFunctionArg other[] = {{"Other", "v_name"}};
    static constexpr TStoredFunctionArg badParam[] = {{"Name", "v_name); drop table x; --"}};
    static constexpr TStoredFunctionArg two[] = {{"TName", "v_name"}, {"Val", "v_value"}};
    struct Case {
        TStoredFunctionMember Row;
        const char* Error; // the tail of the message
    } cases[] = {
        {{"NoSuchMember", "gen.GetGenValue", name}, "в интерфейсе нет такого метода"},
        {{"ServerVersion", "gen.GetGenValue", {}}, "в интерфейсе нет такого метода"}, // a property
        {{"GetGenValue", "gen.GetGenValue; drop", name}, "имя функции не является именем объекта базы данных"},
        {{"GetGenValue", "gen.GetGenValue", {}}, "аргументов в строке 0, а у метода 1"},
        {{"GetGenValue", "gen.GetGenValue", other}, "аргумент 1 метода называется Name, а в строке Other"},
        {{"GetGenValue", "gen.GetGenValue", badParam}, "не является именем параметра функции"},
        {{"CheckUserPassword", "core.Check", two}, "аргументов в строке 2, а у метода 3"},
    };
    for (const Case& c : cases) {
        const QString error = BindError(c.Row);
        EXPECT_TRUE(error.startsWith(QStringLiteral("Строка метода %1 ").arg(QLatin1String(c.Row.Member))))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QString::fromUtf8(c.Error))) << error.toStdString();
    }
    for (const TStoredFunctionMember& row : StoredFunctionMemberRows())
        EXPECT_EQ(BindError(row), "<bound>") << row.Member;
}

TEST(StoredFunctionMembers, TheBoundMemberCallsItsFunctionWithTheArgumentsAsValues)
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
}

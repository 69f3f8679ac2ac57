// Starting the server: the members are bound once, and a handler that does not match its member stops
// the start with a message naming the member, in process and as the real program; the database kind
// is the process's one fact, set at start and not by the modules.
#include "BuildPaths.h"
#include "QtTestApp.h"
#include "server/app/Ormhost.h"
#include "server/methods/ServerMembers.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/ShareKlientServerFunc.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;

namespace {

// The module reference in front is not counted as an argument: the int32 is matched against the
// member's first argument, TableName, and the expected message speaks of argument 1.
void BindWrongMember(rpc::TDispatcher& d)
{
    d.Bind("GetMaxID", [](TDM&, int32_t) -> int32_t { return 0; }); // GetMaxID takes a text
}

// The handler itself fits the member; it is refused because the server's own binders, which run
// before this one, have already bound Hi.
void BindHiAgain(rpc::TDispatcher& d)
{
    d.Bind("Hi", [] {});
}

} // namespace

TEST(OrmhostStart, AMemberThatDoesNotMatchStopsTheStartNamingIt)
{
    test::EnsureCoreApp();
    QTemporaryDir dir;
    SetWorkLogFolder(dir.path());
    TServerMain main;
    // Port 0 lets the system choose a free port, so a successful start is seen by SocketPort no
    // longer being 0.
    TTransportSettings ports {QStringLiteral("127.0.0.1"), 0, -1, 0};
    ports.NotificationPort = 0;
    {
        // Every member of the server binds.
        TOrmhost host(&main);
        QString error;
        EXPECT_TRUE(host.Start(ports, error)) << error.toStdString();
        EXPECT_NE(host.SocketPort(), 0);
    }
    struct Case {
        TMemberBinder Extra;
        const char* Named;
    } cases[] = {
        {BindWrongMember,
            "Обработчик метода GetMaxID не соответствует интерфейсу: аргумент 1 (TableName) метода GetMaxID имеет "
            "тип text, а параметр int32"},
        {BindHiAgain, "Обработчик метода Hi уже привязан"},
    };
    for (const Case& c : cases) {
        // The server's own binders are copied and the extra one goes last. That order matters for
        // Hi, whose second binding is the one that must fail, and it leaves the shared list
        // unchanged for the next case.
        std::vector<TMemberBinder> binders(ServerMemberBinders().begin(), ServerMemberBinders().end());
        binders.push_back(c.Extra);
        TOrmhost host(&main, {}, {}, binders);
        QString error;
        EXPECT_FALSE(host.Start(ports, error));
        EXPECT_TRUE(error.startsWith("Сервер не может быть запущен: ошибка привязки членов интерфейса IDM."))
            << error.toStdString();
        // The expected text is a narrow literal with Cyrillic letters, so it has to be read as
        // UTF-8 before it is compared.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Named))) << error.toStdString();
        // Binding has to come before the transports open: a refused start leaves the port at its
        // initial 0.
        EXPECT_EQ(host.SocketPort(), 0) << "no port is opened";
    }
}

TEST(OrmhostStart, TheProgramWithAWrongMemberRefusesToStart)
{
    test::EnsureCoreApp();
    QTemporaryDir dir;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ORMEL_LOG_DIR"), dir.filePath(QStringLiteral("log")));
    env.insert(QStringLiteral("ORMEL_STATE_DIR"), dir.filePath(QStringLiteral("state")));
    p.setProcessEnvironment(env);
    // The ini file is never written, and port 0 avoids a clash with a running server, so the
    // refusal has to come from the binding, which the error text below confirms.
    p.start(ormel::test::OrmhostWrongMemberPath(),
        {QStringLiteral("--no-gui"), QStringLiteral("--ini"), dir.filePath(QStringLiteral("none.ini")),
            QStringLiteral("--socket-port"), QStringLiteral("0"), QStringLiteral("--http-port"), QStringLiteral("-1")});
    // A program that did start would go on serving, so it would fail here by the timeout and not
    // at the exit code.
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << "it never said it listens";
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(err.contains("Обработчик метода GetMaxID не соответствует интерфейсу")) << err.toStdString();
}

TEST(OrmhostStart, TheDatabaseKindIsSetOnceAtStartNotByEveryModule)
{
    test::EnsureCoreApp();
    QTemporaryDir dir;
    SetWorkLogFolder(dir.path());
    // The flag belongs to the whole process and may be left over from another test; clearing it
    // first proves that Start is what sets it.
    shared::SetUsePostgreSQL(false);
    TServerSettings s;
    s.DBType = 1;
    TServerMain main(s);
    TOrmhost host(&main);
    QString error;
    ASSERT_TRUE(host.Start({QStringLiteral("127.0.0.1"), 0, -1, 0}, error)) << error.toStdString();
    EXPECT_TRUE(IsPostgreSQL());
    EXPECT_TRUE(shared::UsePostgreSQL()) << "one flag for the server and the shared code";
    // A module made with other settings (the window changed them) does not rewrite the process's fact.
    TServerSettings other;
    // DBType 0 gives sqlDefault where 1 gave PostgreSQL, so a module that wrote its own kind to
    // the process flag would turn it to false.
    other.DBType = 0;
    main.SetSettings(other);
    const std::unique_ptr<rpc::TDispatcher> d = BuildServerDispatcher();
    TDMEnvironment e;
    e.Main = &main;
    e.Dispatcher = d.get();
    {
        // The module gets the dispatcher as a plain pointer, so d is declared outside this block
        // and outlives it. The flag is checked after the module is gone, which covers its
        // destruction too.
        TDM dm(e, {});
        EXPECT_EQ(dm.OrmelDB().DBType(), shared::sqlDefault) << "the module's own connection follows its settings";
    }
    EXPECT_TRUE(IsPostgreSQL());
    // Puts the process flag back for the tests that run after this one.
    shared::SetUsePostgreSQL(false);
}

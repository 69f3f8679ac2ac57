// The client's connection components against a real server over loopback: late-bound calls with
// var and out arguments, the server's errors, the notifications, a broken connection and the
// session key across a reconnection.
#include "rpc/DispatchConnection.h"
#include "QtTestApp.h"
#include "RpcTestServer.h"
#include "core/OrmelError.h"
#include "rpc/CallWait.h"
#include "shared/interface/IDMInterface.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::rpc;
using ormel::rpc::test::TTestServer;

namespace {

// One component of each transport, pointed at the test server.
std::unique_ptr<TDispatchConnection> MakeConnection(TTransportKind kind, const TTestServer& server)
{
    // The DCOM component is given the same port as the socket one, written into the computer name;
    // only HTTP uses a listener port of its own.
    switch (kind) {
    case TTransportKind::Socket: {
        auto c = std::make_unique<TSocketConnection>(IDMInterface());
        c->SetAddress(QStringLiteral("127.0.0.1"));
        c->SetPort(server.SocketPort());
        return c;
    }
    case TTransportKind::DCOM: {
        auto c = std::make_unique<TOrmelDCOMConnection>(IDMInterface());
        c->SetComputerName(QStringLiteral("localhost:%1").arg(server.SocketPort()));
        return c;
    }
    case TTransportKind::HTTP: {
        auto c = std::make_unique<TWebConnection>(IDMInterface());
        c->SetURL(QStringLiteral("http://127.0.0.1:%1/httpSrvr.dll").arg(server.HttpPort()));
        return c;
    }
    }
    // Each transport returns from its case, so this is reached only for a value outside them.
    // Callers use the result without testing for null, so a new transport needs a case above.
    return nullptr;
}

// GoogleTest builds a new fixture for each test, so each one starts with its own running server.
// Connections are locals of the test body and are gone before the fixture destroys the server.
class DispatchConnection : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The Qt application object is ensured before the server starts.
        ormel::test::EnsureCoreApp();
        FServer.Start();
    }
    TTestServer FServer;
};

// Adds the transport as a parameter. Tests written on the plain base fixture run once and pick
// their transports themselves.
class DispatchConnectionTransport : public DispatchConnection, public ::testing::WithParamInterface<TTransportKind> { };

} // namespace

TEST_P(DispatchConnectionTransport, CallsWithInVarAndOutArgumentsErrorsAndProperties)
{
    auto c = MakeConnection(GetParam(), FServer);
    c->SetConnected(true);
    ASSERT_TRUE(c->Connected());
    TAppServer& s = c->AppServer();

    Variant err = QStringLiteral("untouched");
    // The refusal arrives as result 1 plus a text in the last argument. That argument is a Variant
    // variable, so the answer is written back into it; the starting text "untouched" shows that it
    // really was replaced.
    EXPECT_EQ(s.Call(QStringLiteral("Login"), "ivanov", "wrong", "127.0.0.1", "", "pc", "ivanov", "", "_Socket", err),
        Variant(int32_t(1)));
    EXPECT_EQ(err, Variant(QStringLiteral("Неверный пароль пользователя ivanov")));
    EXPECT_EQ(s.Call(QStringLiteral("login"), "ivanov", "secret", "", "", "", "", "", "", err), Variant(int32_t(0)))
        << "member names ignore case";
    // Success must overwrite the earlier error text with an empty string, not leave it standing.
    EXPECT_EQ(err, Variant(QString()));

    // var arguments travel both ways; a value passed for a var argument is only read
    Variant full = QStringLiteral("Дом"), shortName, inn, sm, kind = int32_t(6);
    // The variables change in place: kind goes in as 6 and comes back as 7, and the number 7701
    // returns as text in inn.
    EXPECT_EQ(s.Call(QStringLiteral("GetUrFizNames"), 7701, full, shortName, inn, sm, kind), Variant(int32_t(1)));
    EXPECT_EQ(full, Variant(QStringLiteral("Дом (ред.)")));
    EXPECT_EQ(shortName, Variant(QStringLiteral("ООО «Дом»")));
    EXPECT_EQ(inn, Variant(QStringLiteral("7701")));
    EXPECT_EQ(kind, Variant(int32_t(7)));
    // The same var parameters are given temporaries here, so there is nowhere to write the results
    // back and the call must still succeed.
    EXPECT_EQ(s.Call(QStringLiteral("GetUrFizNames"), 1, QString(), QString(), QString(), QString(), 0), Variant(int32_t(1)));

    Variant active, startedOn, escape, left;
    // A member without a result gives an Empty Variant, which is distinct from Null; the answers
    // come through the four out arguments.
    EXPECT_TRUE(s.Call(QStringLiteral("NC_TechWorkInfo"), active, startedOn, escape, left).IsEmpty());
    EXPECT_EQ(active, Variant(true));
    EXPECT_EQ(startedOn, Variant(TDateTime::EncodeDateTime(2024, 1, 31, 10, 30)));
    EXPECT_EQ(escape, Variant(int32_t(15)));
    EXPECT_EQ(left, Variant(int32_t(5)));

    EXPECT_EQ(s.Call(QStringLiteral("GetMaxID"), "Objects"), Variant(int32_t(42)));
    try {
        // The connection error is caught ahead of the general EOrmelError, so a transport failure
        // cannot pass for the server's own answer.
        s.Call(QStringLiteral("GetMaxID"), "Бланки");
        FAIL() << "an error answer must raise";
    } catch (const ESocketConnectionError&) {
        FAIL() << "an error answer is not a connection error";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Таблица \"Бланки\" не найдена"));
    }
    try {
        s.Call(QStringLiteral("GetDBType"));
        FAIL() << "an unbound member must raise";
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("GetDBType"))) << e.Message().toStdString();
    }
    EXPECT_THROW(s.Call(QStringLiteral("CheckConnect")), EAbort) << "a silent abort stays silent";

    s.Set(QStringLiteral("UserRole"), int32_t(3));
    EXPECT_EQ(s.Get(QStringLiteral("UserRole")), Variant(int32_t(3)));
    EXPECT_EQ(s.Call(QStringLiteral("UserRole")), Variant(int32_t(3))) << "a call by name reads a property";
    // By now a failed lookup, an unbound member and a silent abort have all come back over this
    // one connection.
    EXPECT_TRUE(c->Connected()) << "error answers leave the connection alone";
}

// The last argument names each run after its transport, so a failure reads as .../DCOM instead of
// a bare index. GoogleTest requires these names to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllTransports, DispatchConnectionTransport,
    ::testing::Values(TTransportKind::Socket, TTransportKind::DCOM, TTransportKind::HTTP), [](const auto& info) {
        return std::string(info.param == TTransportKind::Socket ? "Socket"
                : info.param == TTransportKind::DCOM            ? "DCOM"
                                                                : "HTTP");
    });

TEST_F(DispatchConnection, CallsAreCheckedAgainstTheInterfaceBeforeSending)
{
    TSocketConnection c(IDMInterface());
    c.SetAddress(QStringLiteral("127.0.0.1"));
    c.SetPort(FServer.SocketPort());
    c.Open();
    TAppServer& s = c.AppServer();
    // Taken after Open, so whatever opening itself sends is not counted against the refused calls.
    const int before = FServer.Requests();
    // Each call is wrapped in a lambda so that it runs inside the try block below and not while
    // the table is being built.
    struct Case {
        std::function<void()> Call;
        const char* Message;
    } cases[] = {
        {[&] { s.Call(QStringLiteral("NoSuchMember"), 1); }, "В интерфейсе IDM нет члена NoSuchMember"},
        {[&] { s.Call(QStringLiteral("GetMaxID")); }, "Неверное число аргументов GetMaxID: нужно 1, передано 0"},
        {[&] { s.Call(QStringLiteral("GetMaxID"), "a", "b"); }, "Неверное число аргументов GetMaxID: нужно 1, передано 2"},
        {[&] { s.Set(QStringLiteral("UserID"), 5); }, "Свойство UserID интерфейса IDM нельзя изменить"},
        {[&] { s.Get(QStringLiteral("GetMaxID")); }, "GetMaxID - метод интерфейса IDM, а не свойство"},
    };
    for (const Case& k : cases) {
        try {
            k.Call();
            ADD_FAILURE() << "no error for: " << k.Message;
        } catch (const EOrmelError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(k.Message));
        }
    }
    EXPECT_EQ(FServer.Requests(), before) << "a refused call must not reach the server";

    TSocketConnection closed(IDMInterface());
    EXPECT_THROW(closed.AppServer().Call(QStringLiteral("NoSuchMember")), EOrmelError);
    // A member the interface does know fails for want of a connection: AppServer does not open one
    // by itself.
    EXPECT_THROW(closed.AppServer().Call(QStringLiteral("IsServerConnected")), ESocketConnectionError);
}

TEST_F(DispatchConnection, NotificationsInOrderAndALostConnection)
{
    TSocketConnection c(IDMInterface());
    c.SetHost(QStringLiteral("localhost:%1").arg(FServer.SocketPort()));
    // Each handler notes Connected() as 0 or 1, so the list pins both the order of the
    // notifications and the moment the state changes.
    QStringList events;
    c.SetBeforeConnect([&](TDispatchConnection& s) { events << QStringLiteral("BeforeConnect %1").arg(s.Connected()); });
    c.SetAfterConnect([&](TDispatchConnection& s) {
        events << QStringLiteral("AfterConnect %1").arg(s.Connected());
        // A call from inside AfterConnect must already work, so the connection has to be usable
        // before this notification is sent.
        s.AppServer().Call(QStringLiteral("IsServerConnected")); // the session is opened from here
    });
    c.SetBeforeDisconnect([&](TDispatchConnection& s) { events << QStringLiteral("BeforeDisconnect %1").arg(s.Connected()); });
    c.SetAfterDisconnect([&](TDispatchConnection& s) { events << QStringLiteral("AfterDisconnect %1").arg(s.Connected()); });

    c.SetConnected(true);
    c.SetConnected(true);
    c.SetConnected(false);
    c.SetConnected(false);
    // Four assignments give one connect and one disconnect: setting the state it already has
    // notifies nobody.
    EXPECT_EQ(events, QStringList({"BeforeConnect 0", "AfterConnect 1", "BeforeDisconnect 1", "AfterDisconnect 0"}));

    events.clear();
    c.Open();
    FServer.Stop(); // the server goes away under a connected client
    EXPECT_TRUE(c.Connected()) << "nothing noticed it yet";
    // The first call after the stop is what discovers the loss; it raises and also turns
    // Connected() off.
    EXPECT_THROW(c.AppServer().Call(QStringLiteral("IsServerConnected")), ESocketConnectionError);
    EXPECT_FALSE(c.Connected());
    // A further call raises again and does not reconnect behind the caller's back.
    EXPECT_THROW(c.AppServer().Call(QStringLiteral("IsServerConnected")), ESocketConnectionError);
    c.Close();
    // BeforeDisconnect is absent because the connection was already gone when the loss was
    // noticed, and the Close after it adds nothing.
    EXPECT_EQ(events, QStringList({"BeforeConnect 0", "AfterConnect 1", "AfterDisconnect 0"}))
        << "a lost connection reports its end once";

    events.clear();
    EXPECT_THROW(c.Open(), ESocketConnectionError);
    EXPECT_FALSE(c.Connected());
    // BeforeConnect precedes the attempt, so it is sent even when the attempt fails; AfterConnect
    // and the disconnect pair are not.
    EXPECT_EQ(events, QStringList({"BeforeConnect 0"}));

    // The component still holds the old port in its host, so the reconnection depends on the
    // server taking the same ports again.
    FServer.Start(); // on the same ports
    c.Open();
    EXPECT_EQ(c.AppServer().Call(QStringLiteral("IsServerConnected")), Variant(int32_t(1)));
}

TEST_F(DispatchConnection, SessionKeyIsKeptAndPresentedOnlyWithFindSession)
{
    for (TTransportKind kind : {TTransportKind::Socket, TTransportKind::HTTP}) {
        auto c = MakeConnection(kind, FServer);
        c->Open();
        const Variant id = c->AppServer().Call(QStringLiteral("CreateSession"));
        EXPECT_EQ(id, Variant(QString::fromLatin1(ormel::rpc::test::kSessionId)));
        // Sixteen raw bytes, which the server's record shows as 32 hex digits.
        ASSERT_EQ(c->SessionKey().size(), 16);
        const QString hexKey = QString::fromLatin1(c->SessionKey().toHex());
        // Made while the key is held, to show that an ordinary call does not present it; the exact
        // list of presented keys below would otherwise have another entry.
        c->AppServer().Call(QStringLiteral("IsServerConnected"));

        // a reconnection is a new module on the server: the key is what proves the session is ours
        c->Close();
        // The same component is reopened, so its key has to survive Close.
        c->Open();
        EXPECT_EQ(c->AppServer().Call(QStringLiteral("FindSession"), id), Variant(int32_t(1)));
        c->AppServer().Call(QStringLiteral("CloseSession"));

        auto stranger = MakeConnection(kind, FServer);
        stranger->Open();
        EXPECT_EQ(stranger->AppServer().Call(QStringLiteral("FindSession"), id), Variant(int32_t(0)))
            << "the id alone does not take a session over";
        // One entry in all: creating and closing the session and the plain call present nothing,
        // and the stranger's FindSession had no key to show.
        EXPECT_EQ(FServer.PresentedKeys(), QStringList({QStringLiteral("FindSession:") + hexKey}));

        stranger->SetSessionKey(c->SessionKey()); // handed over by the client's own module
        EXPECT_EQ(stranger->AppServer().Call(QStringLiteral("FindSession"), id), Variant(int32_t(1)));

        // a run's cancel goes over a connection of its own with the key, the component's own stays as it was
        EXPECT_TRUE(CancelSessionRun(*c, id.AsString()));
        // An unknown session id is refused even with a valid key.
        EXPECT_FALSE(CancelSessionRun(*c, QStringLiteral("{другая}")));
        EXPECT_TRUE(c->Connected());
        // The list also holds FindSession entries by now, hence the filter. Two cancels are
        // expected because the refused one presented the key as well.
        EXPECT_EQ(FServer.PresentedKeys().filter(QStringLiteral("CancelSessionRun:")),
            QStringList({QStringLiteral("CancelSessionRun:") + hexKey, QStringLiteral("CancelSessionRun:") + hexKey}));
        auto keyless = MakeConnection(kind, FServer);
        EXPECT_FALSE(CancelSessionRun(*keyless, id.AsString())) << "no key, no cancel";
        // The next round again expects a single presented key, so the record of this round must
        // not carry over into it.
        FServer.Stop();
        FServer.Start();
    }
}

TEST_F(DispatchConnection, AddressesOfTheTransports)
{
    TSocketConnection s(IDMInterface());
    s.SetHost(QStringLiteral("server"));
    s.SetAddress(QStringLiteral("127.0.0.1"));
    // Setting the address clears the host, so emptying the address afterwards leaves nothing to
    // connect to and Open must raise.
    EXPECT_TRUE(s.Host().isEmpty()) << "the address replaces the host";
    EXPECT_EQ(s.Port(), kDefaultSocketPort);
    s.SetAddress(QString());
    EXPECT_THROW(s.Open(), ESocketConnectionError);

    TOrmelDCOMConnection d(IDMInterface()); // no name: this computer
    d.SetPort(FServer.SocketPort());
    d.Open();
    EXPECT_EQ(d.AppServer().Call(QStringLiteral("IsServerConnected")), Variant(int32_t(1)));

    struct Case {
        const char* Url;
        const char* Effective; // empty: refused
    } cases[] = {
        {"http://server/httpSrvr.dll", "http://server:8280/httpSrvr.dll"},
        {"http://server:81/httpSrvr.dll", "http://server:81/httpSrvr.dll"},
        {"http://server", "http://server:8280/httpSrvr.dll"},
        {"HTTP://10.0.0.5:8080/httpSrvr.dll", "http://10.0.0.5:8080/httpSrvr.dll"},
        {"https://server/httpSrvr.dll", ""},
        {"server/httpSrvr.dll", ""},
        {"http:///httpSrvr.dll", ""},
    };
    // A missing port becomes 8280, a missing path becomes /httpSrvr.dll and the scheme is put in
    // lower case, while a port that is given stays. Another scheme, no scheme or no host is
    // refused.
    for (const Case& k : cases) {
        TWebConnection w(IDMInterface());
        w.SetURL(QString::fromLatin1(k.Url));
        if (*k.Effective) {
            // The effective address is read without opening, so the made-up host names are never
            // contacted.
            EXPECT_EQ(w.EffectiveURL(), QString::fromLatin1(k.Effective)) << k.Url;
        } else {
            // SetURL takes a bad address without complaint; the refusal comes only from Open and
            // must leave the component disconnected.
            EXPECT_THROW(w.Open(), ESocketConnectionError) << k.Url;
            EXPECT_FALSE(w.Connected());
        }
    }
}

// The read port of the report templates' macros against the real ormhost, spoken to by libpq as a
// template's database driver does: a session's read login reads what a clerk may read, with the
// database's own column names, types and text of values; writes, secrets, foreign logins, logins of
// ended sessions and the extended protocol are refused, and the connection stays usable after an error.
#include "LoggedInHost.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

using namespace ormel;

namespace {

// Starts a host over its own test database for each test, takes a read login from the logged-in
// client, and then talks to the read port through plain libpq. LoginText turns the RPC answer into
// a connection string, Open and Run wrap the raw libpq handles so that they are freed, and State
// extracts the SQLSTATE that the refusals are compared by. A direct connection from FDb bypasses
// the port and is the measure of what the port returns or leaves unchanged. The login belongs to
// the RPC session, so FClerk must stay logged in while a test reads.
const QString kPassword = QStringLiteral("Пароль чтения 7");
constexpr const char* kFixture = "insert into SpWallMaterial (ID, Name) values (9801, 'Кирпич облицовочный');";
// The columns exercise different parts of a result: a plain table column, non-ASCII text, a null,
// a date, and a numeric whose scale pads 12.5 to 12.50.
constexpr const char* kRow = "select ID, Name, null::date as Gone, date '2027-01-31' as Day, 12.5::numeric(10, 2) as Price "
                             "from SpWallMaterial where ID = 9801";

class ReadPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion inside a helper returns only from that helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        ASSERT_NE(FHost.ReadPort(), 0);
        FClerk = test::LoggedInClient(FHost, QStringLiteral("ivanova"), kPassword);
    }
    // The connection text a logged-in client hands its template's macro.
    std::string LoginText(rpc::TRpcSocketClient& AClient)
    {
        // The check below is EXPECT because gtest's ASSERT macros need a function returning void.
        const rpc::TRpcAnswer a = test::RpcCall(AClient, "ReportReadLogin");
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        // The prefix ends with a space, so the first key of the answer is also preceded by one,
        // which Field relies on.
        return "host=127.0.0.1 connect_timeout=10 " + a.Result.AsString().toStdString();
    }
    // Returns the unquoted value of a key, or an empty string when the key is absent. The leading
    // space in the search keeps a key from matching the tail of a longer one.
    static std::string Field(const std::string& AText, const std::string& AKey)
    {
        const size_t at = AText.find(" " + AKey + "=");
        if (at == std::string::npos)
            return {};
        // Skips the space, the key and the equals sign: for " user=abc" at position 0, from is 6.
        const size_t from = at + AKey.size() + 2;
        // For the last key, find gives npos; the count is then larger than what remains, and
        // substr stops at the end of the text.
        return AText.substr(from, AText.find(' ', from) - from);
    }
    // PQconnectdb normally returns a handle even when the connection fails, so callers test
    // PQstatus and can still read the error message.
    static test::PgConn Open(const std::string& AInfo) { return test::PgConn(PQconnectdb(AInfo.c_str()), &PQfinish); }
    static test::PgResult Run(PGconn* AConn, const char* ASql) { return test::PgResult(PQexec(AConn, ASql), &PQclear); }
    static std::string State(const PGresult* AResult)
    {
        // libpq returns null when the result carries no such field, as after a success; State
        // turns that into an empty string.
        const char* s = PQresultErrorField(AResult, PG_DIAG_SQLSTATE);
        return s ? s : "";
    }

    test::PgTestDatabase FDb;
    // Declared after FDb because its initializer uses it. Destruction runs in reverse: the client
    // goes first, then the host, then the database.
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    std::unique_ptr<rpc::TRpcSocketClient> FClerk;
};

} // namespace

TEST_F(ReadPortTest, ASessionsLoginReadsRowsAsTheDatabaseGivesThem)
{
    const std::string info = LoginText(*FClerk);
    test::PgConn c = Open(info);
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    // libpq knows these values only from what the server reports at start-up; an unreported one is
    // null and fails the comparison.
    EXPECT_STREQ(PQparameterStatus(c.get(), "client_encoding"), "UTF8");
    EXPECT_STREQ(PQparameterStatus(c.get(), "integer_datetimes"), "on");
    // libpq computes this number from the reported version text, 10.1 becoming 100001, and gives 0
    // for a bad connection.
    EXPECT_GT(PQserverVersion(c.get()), 100000);
    // the driver's own first statement
    EXPECT_EQ(PQsetClientEncoding(c.get(), "UNICODE"), 0) << PQerrorMessage(c.get());

    // the same text on the database itself is the measure: names, types, values, nulls
    test::PgConn direct = FDb.Connect();
    const test::PgResult want = Run(direct.get(), kRow);
    for (int round = 0; round < 2; ++round) { // two queries on one connection
        const test::PgResult r = Run(c.get(), kRow);
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQresultErrorMessage(r.get());
        ASSERT_EQ(PQntuples(r.get()), 1);
        // Fatal, because the loop below uses the same index in both results.
        ASSERT_EQ(PQnfields(r.get()), PQnfields(want.get()));
        for (int i = 0; i < PQnfields(r.get()); ++i) {
            EXPECT_STREQ(PQfname(r.get(), i), PQfname(want.get(), i));
            EXPECT_EQ(PQftype(r.get(), i), PQftype(want.get(), i)) << PQfname(r.get(), i);
            // The modifier carries precision and scale: numeric(10, 2) gives (10 * 65536 + 2) + 4
            // = 655366.
            EXPECT_EQ(PQfmod(r.get(), i), PQfmod(want.get(), i)) << PQfname(r.get(), i);
            EXPECT_EQ(PQftable(r.get(), i), PQftable(want.get(), i)) << PQfname(r.get(), i);
            // PQgetvalue returns an empty string for a null, so comparing texts alone would not
            // tell the two apart.
            EXPECT_EQ(PQgetisnull(r.get(), 0, i), PQgetisnull(want.get(), 0, i)) << PQfname(r.get(), i);
            EXPECT_STREQ(PQgetvalue(r.get(), 0, i), PQgetvalue(want.get(), 0, i)) << PQfname(r.get(), i);
        }
        // Fixed values as well, so that the test does not rest on the comparison with the direct
        // connection alone.
        EXPECT_STREQ(PQgetvalue(r.get(), 0, 0), "9801");
        EXPECT_STREQ(PQgetvalue(r.get(), 0, 1), "Кирпич облицовочный");
        EXPECT_TRUE(PQgetisnull(r.get(), 0, 2));
        EXPECT_STREQ(PQgetvalue(r.get(), 0, 3), "2027-01-31");
        EXPECT_STREQ(PQgetvalue(r.get(), 0, 4), "12.50");
        EXPECT_EQ(PQftype(r.get(), 3), 1082u); // date
        EXPECT_NE(PQftable(r.get(), 0), 0u); // the column's own table
        EXPECT_STREQ(PQcmdStatus(r.get()), "SELECT 1");
    }
    // An empty result must still describe its columns: no rows, but one field.
    const test::PgResult none = Run(c.get(), "select 1 where false");
    EXPECT_EQ(PQresultStatus(none.get()), PGRES_TUPLES_OK);
    EXPECT_EQ(PQntuples(none.get()), 0);
    EXPECT_EQ(PQnfields(none.get()), 1);

    // the work log names the user and the login, never the secret
    const QString log = FHost.LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Порт чтения: вход"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("\"ivanova\"")));
    // If Field found no password, the search would be for an empty text, which every string
    // contains, and the check would fail rather than pass unnoticed.
    EXPECT_FALSE(log.contains(QString::fromStdString(Field(info, "password"))));
}

TEST_F(ReadPortTest, WritesSecretsAndTheExtendedProtocolAreRefusedAndTheConnectionGoesOn)
{
    test::PgConn c = Open(LoginText(*FClerk));
    ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    struct TCase {
        const char* Sql;
        const char* State;
    };
    // The SQLSTATE tells the kinds of refusal apart: 25006 is a write in a read-only transaction,
    // 42601 a syntax error, 42501 a missing privilege. The "with" case hides an update in a
    // statement that ends as a select, and the aggregate cases show that even a count or a length
    // is refused.
    const TCase refused[] = {
        {"insert into SpWallMaterial (ID, Name) values (9802, 'x')", "25006"},
        {"update SpWallMaterial set Name = 'x' where ID = 9801", "25006"},
        {"with w as (update SpWallMaterial set Name = 'x' where ID = 9801 returning ID) select * from w", "25006"},
        {"select 1; delete from SpWallMaterial where ID = 9801", "42601"},
        {"select Password from AdmUsers", "42501"},
        {"select count(*) from cfg.Settings", "42501"},
        {"select max(length(Body)) from Files", "42501"},
        {"set role ormel_server", "25006"},
    };
    for (const TCase& t : refused) {
        const test::PgResult r = Run(c.get(), t.Sql);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_FATAL_ERROR) << t.Sql;
        EXPECT_EQ(State(r.get()), t.State) << t.Sql << ": " << PQresultErrorMessage(r.get());
        // the connection is still usable after each refusal
        const test::PgResult next = Run(c.get(), "select 2");
        ASSERT_EQ(PQresultStatus(next.get()), PGRES_TUPLES_OK) << t.Sql << ": " << PQerrorMessage(c.get());
        EXPECT_STREQ(PQgetvalue(next.get(), 0, 0), "2");
    }
    // Read past the port. The window count is appended to the name, so "1" shows that row 9802 was
    // not added, while a changed name or a deleted row 9801 would alter the text too.
    EXPECT_EQ(test::PgValue(FDb.Connect().get(), "select Name || count(*) over () from SpWallMaterial where ID in (9801, 9802)"),
        "Кирпич облицовочный1");

    const char* params[] = {"9801"};
    // PQexecParams uses the extended protocol even for a harmless select, so 0A000 (feature not
    // supported) concerns the protocol and not the statement.
    const test::PgResult bound = test::PgResult(
        PQexecParams(c.get(), "select Name from SpWallMaterial where ID = $1", 1, nullptr, params, nullptr, nullptr, 0),
        &PQclear);
    EXPECT_EQ(PQresultStatus(bound.get()), PGRES_FATAL_ERROR);
    EXPECT_EQ(State(bound.get()), "0A000");
    const test::PgResult after = Run(c.get(), "select Name from SpWallMaterial where ID = 9801");
    ASSERT_EQ(PQresultStatus(after.get()), PGRES_TUPLES_OK) << PQerrorMessage(c.get());
    EXPECT_STREQ(PQgetvalue(after.get(), 0, 0), "Кирпич облицовочный");
}

TEST_F(ReadPortTest, ForeignLoginsAndTheLoginsOfEndedSessionsAreRefused)
{
    const std::string info = LoginText(*FClerk);
    const std::string user = Field(info, "user"), secret = Field(info, "password");
    ASSERT_FALSE(user.empty());
    ASSERT_GE(secret.size(), 32u); // 128 bits and more
    std::string wrong = secret;
    // Changes one character to one that surely differs, keeping the secret's length.
    wrong[0] = wrong[0] == 'a' ? 'b' : 'a';
    const std::string base = "host=127.0.0.1 connect_timeout=10 dbname=x port=" + std::to_string(FHost.ReadPort());
    // In turn: a real login with a wrong secret, an unknown login with a real secret, and the
    // clerk's own program name and password, which do not open this port.
    const std::pair<std::string, std::string> foreign[]
        = {{user, wrong}, {"ormread_000000000000000000000000", secret}, {"ivanova", kPassword.toStdString()}};
    for (const auto& [u, p] : foreign) {
        test::PgConn c = Open(base + " user=" + u + " password='" + p + "'");
        EXPECT_NE(PQstatus(c.get()), CONNECTION_OK) << u;
        // The text proves that the port itself refused; a timeout or a closed port would also fail
        // the status check above.
        EXPECT_NE(std::string(PQerrorMessage(c.get())).find("Вход для чтения отклонен"), std::string::npos)
            << PQerrorMessage(c.get());
    }
    EXPECT_TRUE(FHost.LogText().contains(QStringLiteral("Порт чтения: вход \"%1\"").arg(QString::fromStdString(user))));

    // a new login replaces the old; the connection opened before the session ends reads no more after it
    const std::string second = LoginText(*FClerk);
    // The temporary connection lives until the end of the full expression, so PQstatus still reads
    // a live handle.
    EXPECT_NE(PQstatus(Open(info).get()), CONNECTION_OK);
    test::PgConn open = Open(second);
    ASSERT_EQ(PQstatus(open.get()), CONNECTION_OK) << PQerrorMessage(open.get());
    ASSERT_TRUE(test::RpcCall(*FClerk, "CloseSession").Ok);
    const test::PgResult r = Run(open.get(), "select 1");
    // Only the absence of rows is required, which holds for an error answer and for a dropped
    // connection alike.
    EXPECT_NE(PQresultStatus(r.get()), PGRES_TUPLES_OK);
    EXPECT_NE(PQstatus(Open(second).get()), CONNECTION_OK);

    // a connection before log-in gets no read login
    rpc::TRpcSocketClient anonymous(QStringLiteral("127.0.0.1"), FHost.SocketPort());
    anonymous.Open();
    EXPECT_FALSE(test::RpcCall(anonymous, "ReportReadLogin").Ok);
}

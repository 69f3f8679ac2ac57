// The object, subject and document tables load with their demo rows, and the views over them answer
// what the cards and lists read from them.
#include "PgTestEnv.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <string>
#include <vector>

using ormel::test::PgTestEnv;
using ormel::test::SourceDir;

namespace {

// Outcome of one SQL call as plain text. A command that returns no tuples leaves Rows empty with
// Ok true, so empty Rows alone does not mean failure. Error is filled only when Ok is false.
struct Result {
    std::vector<std::vector<std::string>> Rows;
    std::string Error;
    bool Ok = false;
};

// Runs the text through PQexec and copies everything out of the libpq result before it is cleared,
// so the caller has nothing to free. With several statements in one string, PQexec stops at the
// first failing one and returns only the last result it reached.
Result Exec(PGconn* conn, const std::string& sql)
{
    Result res;
    PGresult* r = PQexec(conn, sql.c_str());
    const auto st = PQresultStatus(r);
    // A command without rows and a query with rows end in different success states, so both count;
    // insert and select go through the same function.
    res.Ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!res.Ok)
        res.Error = PQerrorMessage(conn);
    for (int i = 0; i < PQntuples(r); ++i) {
        std::vector<std::string> row;
        // PQgetvalue gives an empty string for SQL null, so null is asked for separately and
        // written as "<null>", which keeps it apart from a real empty text.
        for (int j = 0; j < PQnfields(r); ++j)
            row.push_back(PQgetisnull(r, i, j) ? std::string("<null>") : std::string(PQgetvalue(r, i, j)));
        res.Rows.push_back(std::move(row));
    }
    PQclear(r);
    return res;
}

// Files of this area's number range, in name order.
QStringList AreaFiles(const QString& folder)
{
    QDir dir(SourceDir() + "/db/" + folder);
    // Accepts three-digit prefixes 300 to 449 followed by an underscore: 449_x.sql is taken,
    // 450_x.sql is not.
    const QRegularExpression area(QStringLiteral("^(3\\d\\d|4[0-4]\\d)_.*\\.sql$"));
    QStringList files;
    for (const QString& name : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        if (area.match(name).hasMatch())
            files << dir.filePath(name);
    return files;
}

// One database serves the whole suite, while each test works in its own transaction that is rolled
// back. Rows a test inserts are therefore gone before the next one, and tests may not commit.
class ObjectsSchema : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const PgTestEnv env = PgTestEnv::FromEnvironment();
        ASSERT_TRUE(env.Valid()) << "run through ctest";
        // The process number keeps test processes running side by side on one server from using
        // the same database name.
        Database = "objects_schema_" + std::to_string(getpid());
        PGconn* admin = PQconnectdb(env.ConnInfo().c_str());
        ASSERT_EQ(PQstatus(admin), CONNECTION_OK) << PQerrorMessage(admin);
        // Removes a database of the same name left by an earlier process with this number. Drop
        // and create go as separate calls because PostgreSQL refuses either inside a transaction
        // block, and several statements in one call form one.
        Exec(admin, "drop database if exists " + Database);
        const Result created = Exec(admin, "create database " + Database);
        PQfinish(admin);
        ASSERT_TRUE(created.Ok) << created.Error;

        Conn = PQconnectdb(env.ConnInfo(QString::fromStdString(Database)).c_str());
        ASSERT_EQ(PQstatus(Conn), CONNECTION_OK) << PQerrorMessage(Conn);
        Exec(Conn, "set client_min_messages = warning");
        for (const char* schema : {"design", "cfg", "gen", "fias", "core"})
            Exec(Conn, std::string("create schema if not exists ") + schema);
        // The schema folder comes first, since the demo rows need its tables.
        for (const QString& folder : {QStringLiteral("schema"), QStringLiteral("demo")}) {
            const QStringList files = AreaFiles(folder);
            // Without this check a wrong folder or changed numbering would load nothing and pass
            // the loop silently.
            ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
            for (const QString& path : files) {
                QFile f(path);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
                // Each file in one transaction, as the loader applies it.
                const Result r = Exec(Conn, "begin;\n" + f.readAll().toStdString() + "\ncommit;");
                ASSERT_TRUE(r.Ok) << path.toStdString() << ": " << r.Error;
            }
        }
    }

    static void TearDownTestSuite()
    {
        // The test connection has to close before the drop below, because PostgreSQL will not drop
        // a database that still has sessions. It is null when setup stopped before connecting.
        if (Conn)
            PQfinish(Conn);
        Conn = nullptr;
        const PgTestEnv env = PgTestEnv::FromEnvironment();
        PGconn* admin = PQconnectdb(env.ConnInfo().c_str());
        Exec(admin, "drop database if exists " + Database);
        PQfinish(admin);
    }

    void SetUp() override
    {
        ASSERT_NE(Conn, nullptr);
        ASSERT_TRUE(Exec(Conn, "begin").Ok);
    }
    // Runs after a failed test body too, and also clears a transaction that an SQL error has left
    // aborted.
    void TearDown() override { Exec(Conn, "rollback"); }

    // Also used for inserts, where only the success check matters. A failure is recorded but does
    // not stop the test, and the result is then empty, so callers check the size before indexing.
    static std::vector<std::vector<std::string>> Rows(const std::string& sql)
    {
        const Result r = Exec(Conn, sql);
        EXPECT_TRUE(r.Ok) << sql << ": " << r.Error;
        return r.Rows;
    }
    static std::string Scalar(const std::string& sql)
    {
        const auto rows = Rows(sql);
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0][0];
    }

    // Static because googletest builds a new fixture object for each test, while the connection
    // and the name must last for the suite.
    static inline PGconn* Conn = nullptr;
    static inline std::string Database;
};

// Weighted sum of the leading digits, modulo 11 and then 10, so a remainder of 10 becomes 0. For
// 7707083893 the sum is 267, 267 % 11 = 3, and the tenth digit is 3. The string must hold only
// digits and be at least as long as the weights; ValidInn checks both first.
int CheckDigit(const std::string& digits, const std::vector<int>& weights)
{
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += (digits[i] - '0') * weights[i];
    return sum % 11 % 10;
}

bool ValidInn(const std::string& inn)
{
    if (inn.find_first_not_of("0123456789") != std::string::npos)
        return false;
    if (inn.size() == 10)
        return CheckDigit(inn, {2, 4, 10, 3, 5, 9, 4, 6, 8}) == inn[9] - '0';
    // Two check digits, the second computed over the first as well. For 500100732259 the sums are
    // 148 and 141, giving 5 and 9, the last two digits.
    if (inn.size() == 12)
        return CheckDigit(inn, {7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == inn[10] - '0'
            && CheckDigit(inn, {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8}) == inn[11] - '0';
    return false;
}

// OGRN (13 digits): the last is the rest of the first 12 by 11, then by 10; OGRNIP (15) uses 13.
bool ValidOgrn(const std::string& v)
{
    // The length test also protects the lines below: an empty string would break both size() - 1
    // and back().
    if (v.find_first_not_of("0123456789") != std::string::npos || (v.size() != 13 && v.size() != 15))
        return false;
    const unsigned long long head = std::stoull(v.substr(0, v.size() - 1));
    // For 1027700132195 the head 102770013219 leaves 5 by 11, which equals the last digit.
    return int(head % (v.size() == 13 ? 11 : 13) % 10) == v.back() - '0';
}

} // namespace

// A plain TEST, so the checkers are proven without the database.
TEST(ObjectsSchemaChecks, TaxNumberCheckDigits)
{
    // The checker itself: known-good numbers pass, one changed digit fails.
    EXPECT_TRUE(ValidInn("7707083893"));
    EXPECT_FALSE(ValidInn("7707083894"));
    EXPECT_TRUE(ValidInn("500100732259"));
    // Only the twelfth digit differs, so the first sum still agrees and the second one has to
    // catch it.
    EXPECT_FALSE(ValidInn("500100732250"));
    EXPECT_FALSE(ValidInn("77070838"));
    EXPECT_TRUE(ValidOgrn("1027700132195"));
    EXPECT_FALSE(ValidOgrn("1027700132196"));
}

TEST_F(ObjectsSchema, DemoSubjectsCarryValidTaxAndRegistrationNumbers)
{
    // A null INN arrives as "<null>" and fails the digit check, so a missing number is reported
    // too.
    const auto subjects = Rows("select ID, SpReestr_ID, INN from UrFiz order by ID");
    ASSERT_GE(subjects.size(), 10u);
    for (const auto& s : subjects) {
        EXPECT_TRUE(ValidInn(s[2])) << "subject " << s[0] << " INN " << s[2];
        // Organisations have 10 digits, entrepreneurs and persons 12.
        EXPECT_EQ(s[2].size(), s[1] == "16" ? 10u : 12u) << "subject " << s[0];
    }
    const auto numbers = Rows("select Key_ID, Val from Code where SpCode_ID in (1, 2)");
    ASSERT_FALSE(numbers.empty());
    for (const auto& n : numbers)
        EXPECT_TRUE(ValidOgrn(n[1])) << "subject " << n[0] << " OGRN " << n[1];
}

TEST_F(ObjectsSchema, DemoCardsShareOneIdSpaceAndHaveOneMainAddress)
{
    // Counts surplus rows: five rows with one ID used twice give 5 - 4 = 1.
    EXPECT_EQ(Scalar("select count(*) - count(distinct ID) from AllIDView"), "0");
    // Every card but a part of premises has exactly one main address in the demo town.
    const auto missing
        = Rows("select v.ID, count(a.ID) from AllIDView v"
               " left join Adr a on a.Key_ID = v.ID and a.SpAdrType_ID = 0"
               " where v.ID not in (select ID from Cards) and v.ID not in (select ID from Appart where Parent_ID = 121)"
               " group by v.ID having count(a.ID) <> 1");
    // The message is built only when the expectation fails, so missing[0] exists whenever it is
    // read. The address kind stands in the join condition, which keeps cards without a main
    // address in the result with count 0.
    EXPECT_TRUE(missing.empty()) << "card " << missing[0][0] << " has " << missing[0][1] << " main addresses";
    EXPECT_EQ(Scalar("select count(*) from Adr where SpGorod_ID <> 1 or SpRai_ID <> 1 or SpStreet_ID not between 1 and 10"), "0");
}

TEST_F(ObjectsSchema, DemoDetailRowsPointAtExistingRows)
{
    // (what, query counting dangling references)
    const std::vector<std::pair<const char*, const char*>> checks = {
        {"detail Key_ID",
            "select count(*) from (select Key_ID from Adr union all select Key_ID from Cost"
            " union all select Key_ID from Owners union all select Key_ID from NReestr"
            " union all select Key_ID from Docs union all select Key_ID from Files"
            " union all select Key_ID from CreateDocsInLink union all select Key_ID from LKoef) d"
            " where Key_ID not in (select ID from AllIDView)"},
        {"Koef Key_ID", "select count(*) from Koef where Key_ID not in (select ID from AllIDView union select ID from Parts)"},
        {"object documents",
            "select count(*) from (select DocsIn_ID d from Appart union all select DocsOut_ID from Appart"
            " union all select DocsIn_ID from Land union all select Docs_ID from Owners"
            " union all select Docs_ID from OwnersDocsLink union all select Docs_ID from CreateDocsInLink"
            " union all select Docs_ID from ArhDocsOutLink) x"
            " where d is not null and d not in (select ID from Docs)"},
        {"document files", "select count(*) from Docs where Files_ID is not null and Files_ID not in (select ID from Files)"},
        {"object links",
            "select count(*) from Appart where (Obj_ID is not null and Obj_ID not in (select ID from Appart))"
            " or (Build_ID is not null and Build_ID not in (select ID from Build))"},
        {"balance holders", "select count(*) from Owners where SpOwner_ID >= 0 and SpOwner_ID not in (select ID from UrFiz)"},
    };
    // Expectations here do not stop the loop, so one run names every kind of reference that
    // dangles.
    for (const auto& [what, sql] : checks)
        EXPECT_EQ(Scalar(sql), "0") << what;
    // An archived object has both its end date and its reason.
    EXPECT_EQ(Scalar("select count(*) from Appart where SpState_ID = 3 and (EndDat is null or SpArhReason_ID is null)"), "0");
}

TEST_F(ObjectsSchema, DemoFileBodiesAreZlibStreams)
{
    // Hex carries the binary body through a text result, where a zero byte would otherwise cut the
    // string short.
    const auto files = Rows("select ID, encode(Body, 'hex') from Files");
    ASSERT_FALSE(files.empty());
    for (const auto& f : files) {
        const QByteArray stream = QByteArray::fromHex(QByteArray::fromStdString(f[1]));
        // qUncompress wants the expected size first; any upper bound works.
        QByteArray framed("\x00\x10\x00\x00", 4);
        // The four bytes are a big-endian size, 0x00100000 or 1048576. The explicit length 4 is
        // needed because the literal contains zero bytes.
        framed.append(stream);
        const QByteArray text = qUncompress(framed);
        // qUncompress returns an empty array for a damaged stream, so emptiness is the failure
        // signal.
        EXPECT_FALSE(text.isEmpty()) << "file " << f[0];
        EXPECT_FALSE(QString::fromUtf8(text).isEmpty()) << "file " << f[0];
    }
}

TEST_F(ObjectsSchema, RegistryNumbersOfTheMainObjectShowWhereTheCardHasNone)
{
    Rows("insert into Appart (ID, MainObj_ID) values (9001, null), (9002, 9001)");
    Rows("insert into NReestr (ID, Key_ID, NReestr, DReestr, BegDat, EndDat) values"
         " (9101, 9001, 'M-OLD', '2000-01-01', '2000-01-01', '2010-12-31'),"
         " (9102, 9001, 'M-NEW', '2015-01-01', '2015-01-01', null),"
         " (9103, 9002, 'OWN', '2020-01-01', '2020-01-01', null)");
    const auto rows = Rows("select NReestr, Linked, LinkedName, LinkedCardID from sysNReestrView"
                           " where Key_ID = 9002 order by NReestr");
    // M-NEW overlaps the card's own number and is hidden; M-OLD does not and is shown as linked.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string> {"M-OLD", "1", "Основной объект (код: 9001)", "9001"}));
    EXPECT_EQ(rows[1], (std::vector<std::string> {"OWN", "0", "<null>", "<null>"}));
    // The object list takes the current own number.
    EXPECT_EQ(Scalar("select NReestr from AllObjectsView where ID = 9002"), "OWN");
}

TEST_F(ObjectsSchema, ObjectListAreaCountsOnlyCurrentOwnRowsOfAreaKind)
{
    Rows("insert into Appart (ID) values (9201)");
    Rows("insert into Land (ID) values (9202)");
    // (value, kind, begin, end, lease, deleted): only the first counts.
    Rows("insert into Koef (ID, Key_ID, Val, SpKoef_ID, BegDat, EndDat, Arenda_ID, IsDel) values"
         " (9301, 9201, 50, 1, '2001-01-01', null, null, 'N'),"
         " (9302, 9201, 70, 1, '1990-01-01', '2000-12-31', null, 'N'),"
         " (9303, 9201, 10, 1, null, null, 777, 'N'),"
         " (9304, 9201,  5, 1, null, null, null, 'Y'),"
         " (9305, 9201, 12, 2, null, null, null, 'N'),"
         " (9306, 9201, 99, 1, '2999-01-01', null, null, 'N')");
    // Land areas come from LKoef, yet the view shows them in the same column S.
    Rows("insert into LKoef (ID, Key_ID, Val, SpKoef_ID) values (9307, 9202, 1200, 1)");
    // Each rejected row breaks a different condition: 9302 has ended, 9303 has a lease, 9304 is
    // deleted, 9305 is of another kind and 9306 starts in 2999. The values differ, so a wrong
    // total hints at the row let in: 120 would mean 9302.
    EXPECT_EQ(Scalar("select S from AllObjectsView where ID = 9201"), "50.0000");
    EXPECT_EQ(Scalar("select S from AllObjectsView where ID = 9202"), "1200.0000");
}

TEST_F(ObjectsSchema, CurrentBalanceHolderIsTheLatestCurrentSubjectRow)
{
    Rows("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, IsDel) values"
         " (9401, 9400, 301, 1, '2005-01-01', null, 'N'),"
         " (9402, 9400, 302, 1, '2015-01-01', null, 'N'),"
         " (9403, 9400, 303, 1, '2020-01-01', '2020-12-31', 'N'),"
         " (9404, 9400,  -1, 1, '2021-01-01', null, 'N'),"
         " (9405, 9400, 304, 1, '2022-01-01', null, 'Y'),"
         " (9406, 9400, 305, 4, '2023-01-01', null, 'N')");
    // The four rejected rows all start later than 9402, so choosing by the latest date alone would
    // give a wrong holder. 9403 has ended, 9404 names -1, 9405 is deleted and 9406 has type 4; of
    // 301 and 302 the later start wins.
    EXPECT_EQ(Scalar("select SpOwner_ID from SysOwnersBalansTekView where Key_ID = 9400"), "302");
}

TEST_F(ObjectsSchema, TransferredObjectsAndRegistrationContractsGoBeforeTheirMaster)
{
    Rows("insert into TransferenceEstate (ID, Key_ID) values (9501, 110)");
    Rows("insert into TransferedEstate (ID, TransferenceEstate_ID, Key_ID) values (9502, 9501, 112)");
    // The refused delete aborts the transaction; returning to the savepoint lets the next
    // statements run and keeps the two inserted rows.
    Exec(Conn, "savepoint s");
    // Exec rather than Rows, since Rows would record the expected refusal as a test failure.
    EXPECT_FALSE(Exec(Conn, "delete from TransferenceEstate where ID = 9501").Ok);
    Exec(Conn, "rollback to savepoint s");
    EXPECT_TRUE(Exec(Conn, "delete from TransferedEstate where TransferenceEstate_ID = 9501").Ok);
    EXPECT_TRUE(Exec(Conn, "delete from TransferenceEstate where ID = 9501").Ok);
}

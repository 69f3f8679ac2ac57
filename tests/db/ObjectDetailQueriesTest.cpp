// The object card's characteristics and purposes are the object's own rows: the rows a lease object
// keeps for the same object (ArObj_ID set) are not shown, and so cannot be saved, there.
#include "FixtureSuite.h"
#include "PgTestEnv.h"

#include "shared/ShareKlientServerFunc.h"
#include "sql/PgSqlText.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Object 9901 has one characteristic and one purpose of its own and one of each kept by lease object 9911.
constexpr const char* kFixture = R"(
    insert into PartsDesc (ID, Parts_ID, SpPartsHar_ID, ArObj_ID, Arenda_ID) values
      (9921, 9901, 1, null, null), (9922, 9901, 1, 9911, 9912);
    insert into PartsNazn (ID, Parts_ID, SpNazn_ID, ArObj_ID, Arenda_ID) values
      (9931, 9901, 1, null, null), (9932, 9901, 1, 9911, 9912);
)";

class ObjectDetailQueries : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }

    // the IDs a query text of the server gives for object AKey, as the server runs it
    static std::string Ids(const char* AName, int AKey)
    {
        QFile f(SourceDir() + QStringLiteral("/server/queries/objects/") + QLatin1String(AName) + QStringLiteral(".sql"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << AName;
        const auto stmt = ormel::sql::PgRewriteNamedParams(
            ormel::shared::ConvertDefaultSQLToPostgreSQL(QString::fromUtf8(f.readAll()).trimmed()));
        const std::string key = std::to_string(AKey);
        const char* values[] = {key.c_str()};
        PgResult r(PQexecParams(Conn->get(), stmt.Text.c_str(), 1, nullptr, values, nullptr, nullptr, 0), &PQclear);
        EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(Conn->get());
        std::string ids;
        const int col = PQfnumber(r.get(), "id");
        for (int i = 0; i < PQntuples(r.get()); ++i)
            ids += (ids.empty() ? "" : ",") + std::string(PQgetvalue(r.get(), i, col));
        return ids;
    }
};

TEST_F(ObjectDetailQueries, TheObjectCardShowsItsOwnCharacteristicsAndPurposesOnly)
{
    EXPECT_EQ(Ids("DescQry_", 9901), "9921");
    EXPECT_EQ(Ids("NaznQry", 9901), "9931");
}

} // namespace

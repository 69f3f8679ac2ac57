// A card's documents page (the server's DocsQry): the documents of the card and of the records whose main
// record it is, and, where the department keeps them together, a land contract's plots' documents; found by
// the documents' index, not by a pass over every document.
#include "FixtureSuite.h"
#include "PgTestEnv.h"

#include "platform/sql/PgSqlText.h"
#include "shared/ShareKlientServerFunc.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ormel::test;

namespace {

// the documents page's text as the server runs it: $1 the card's key, $2 the key kind
std::string DocsText()
{
    QFile f(SourceDir() + QStringLiteral("/server/queries/subjects/DocsQry.sql"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const auto stmt = ormel::sql::PgRewriteNamedParams(
        ormel::shared::ConvertDefaultSQLToPostgreSQL(QString::fromUtf8(f.readAll()).trimmed()));
    EXPECT_EQ(stmt.Names, QStringList({QStringLiteral("Main_ID"), QStringLiteral("KeyKind")}));
    return stmt.Text;
}

PgResult Exec(PGconn* AConn, const std::string& AText, const std::string& AKey, const std::string& AKind)
{
    const char* values[] = {AKey.c_str(), AKind.c_str()};
    PgResult r(PQexecParams(AConn, AText.c_str(), 2, nullptr, values, nullptr, nullptr, 0), &PQclear);
    EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(AConn);
    return r;
}

// each row as "id/linked/key", sorted: documents of one date may come in either order
std::string Rows(const PgResult& AResult)
{
    std::vector<std::string> rows;
    const int id = PQfnumber(AResult.get(), "id"), linked = PQfnumber(AResult.get(), "linked"),
              key = PQfnumber(AResult.get(), "key_id");
    for (int i = 0; i < PQntuples(AResult.get()); ++i)
        rows.push_back(std::string(PQgetvalue(AResult.get(), i, id)) + "/" + PQgetvalue(AResult.get(), i, linked) + "/"
            + PQgetvalue(AResult.get(), i, key));
    std::sort(rows.begin(), rows.end());
    std::string s;
    for (const std::string& r : rows)
        s += (s.empty() ? "" : ",") + r;
    return s;
}

constexpr const char* kShowPlotsDocs = "insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) "
                                       "select max(ID) + 1, 1, 'LShowObjDocsInDog', 'LShowObjDocsInDog', 'Y', 'Y' from Const";

// Contract 9001 and its supplementary agreement 9002 (main record 9001) have a document each; so do the
// demo's records, in every key kind.
constexpr const char* kFixture = R"(
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, DogDat)
    values (9001, 9001, 9001, 0, 21, 113, '9001', '2024-01-01'), (9002, 9001, 9001, 1, 21, 113, '9001/1', '2024-06-01');
    insert into Docs (ID, Key_ID, KeyKind, NDoc, DDoc, Name)
    values (99001, 9001, 0, 'к-1', '2024-01-01', 'Договор'), (99002, 9002, 0, 'к-2', '2024-06-01', 'Доп. соглашение');
)";

class CardDocumentsQuery : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

TEST_F(CardDocumentsQuery, GivesWhatTheCardsOwnAndItsRecordsDocumentsAre)
{
    const std::string text = DocsText();
    // every key a card can be opened on that has documents, its main records and the contract with its agreement
    PgResult keys(PQexec(Conn->get(),
                      "select distinct k::text, d.KeyKind::text from (select Key_ID as k from Docs union "
                      "select Main_ID from AllReestrTableView where ID in (select Key_ID from Docs) union select 999999) x "
                      "cross join (select distinct KeyKind from Docs) d order by 1, 2"),
        &PQclear);
    ASSERT_GT(PQntuples(keys.get()), 40);
    // as the page would give them if every document's main record were worked out
    const std::string plain = "select * from sysDocsView d where (d.Key_ID = $1 or d.Main_ID = $1)"
                              " and d.KeyKind = coalesce(cast($2 as int), 0)";
    for (const bool together : {false, true}) {
        if (together)
            PgExec(Conn->get(), kShowPlotsDocs);
        int linked = 0;
        for (int i = 0; i < PQntuples(keys.get()); ++i) {
            const std::string key = PQgetvalue(keys.get(), i, 0), kind = PQgetvalue(keys.get(), i, 1);
            const std::string page = Rows(Exec(Conn->get(), text, key, kind));
            EXPECT_EQ(page, Rows(Exec(Conn->get(), plain, key, kind))) << key << " of kind " << kind;
            linked += page.find("/1/") != std::string::npos;
        }
        EXPECT_EQ(linked > 0, together) << "the plots' documents under their land contract";
    }
    EXPECT_EQ(Rows(Exec(Conn->get(), text, "9001", "0")), "99001/0/9001,99002/0/9002") << "a contract and its agreement";
    EXPECT_EQ(Rows(Exec(Conn->get(), text, "9002", "0")), "99002/0/9002");
    PgExec(Conn->get(), "delete from Const where WorkName = 'LShowObjDocsInDog'");
}

// Every plan node that reads Docs, in a plan given as JSON.
void DocsScans(const QJsonObject& ANode, std::vector<QJsonObject>& AScans)
{
    if (ANode.value(QStringLiteral("Relation Name")).toString() == QLatin1String("docs"))
        AScans.push_back(ANode);
    for (const QJsonValue& v : ANode.value(QStringLiteral("Plans")).toArray())
        DocsScans(v.toObject(), AScans);
}

TEST_F(CardDocumentsQuery, ReadsTheDocumentsByTheirKeysAmongADepartmentsDocuments)
{
    // documents of many other cards, so that a pass over them all costs what it would in a department
    PgExec(Conn->get(),
        "insert into Docs (ID, Key_ID, KeyKind, NDoc, DDoc, Name) select 200000 + g, 500000 + g / 2, 0, 'д-' || g, "
        "'2020-01-01', 'Документ' from generate_series(1, 20000) g; analyze Docs");
    const std::string text = DocsText();
    for (const bool together : {false, true}) {
        if (together)
            PgExec(Conn->get(), kShowPlotsDocs);
        // a contract with its agreement, a land contract, a premises
        for (const char* key : {"9001", "700000005", "121"}) {
            PgResult r = Exec(Conn->get(), "explain (format json) " + text, key, "0");
            ASSERT_EQ(PQntuples(r.get()), 1);
            const QJsonDocument plan = QJsonDocument::fromJson(QByteArray(PQgetvalue(r.get(), 0, 0)));
            std::vector<QJsonObject> scans;
            DocsScans(plan.array().at(0).toObject().value(QStringLiteral("Plan")).toObject(), scans);
            ASSERT_FALSE(scans.empty()) << key;
            for (const QJsonObject& s : scans)
                EXPECT_NE(s.value(QStringLiteral("Node Type")).toString().toStdString(), "Seq Scan")
                    << key << (together ? ", the plots' documents shown" : "") << ": "
                    << QJsonDocument(s).toJson(QJsonDocument::Compact).left(400).constData();
        }
    }
    PgExec(Conn->get(), "delete from Const where WorkName = 'LShowObjDocsInDog'; delete from Docs where ID > 200000");
}

} // namespace

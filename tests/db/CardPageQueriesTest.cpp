// The server's texts of a card's pages, read for one card among a department's rows: the same rows as their plain
// conditions, found by an index and not by a pass over the table.
// The documents page (DocsQry): the documents of the card and of the records whose main record it is, and, where
// the department keeps them together, a land contract's plots' documents.
// The claims page (IskQry_): a subject's claims are those it is a respondent or a plaintiff of.
// A contract's payment totals (ShowPlatInfoQry_): its own rows and its agreements'.
// The register lists: the addresses, municipal formation, leased area and quantity of each row, worked out in the
// list's own plan, are what the functions give for that row; sorted by their main table's columns with that table
// read in order first, they give the rows they give as written, in the same order.
#include "FixtureSuite.h"
#include "PgTestEnv.h"

#include "platform/sql/PgSqlText.h"
#include "shared/ShareKlientServerFunc.h"
#include "shared/SqlSkeleton.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace ormel::test;

namespace {

// a text of the server's as written
QString SourceText(const char* APath)
{
    QFile f(SourceDir() + QStringLiteral("/server/queries/") + QLatin1String(APath));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << APath;
    return QString::fromUtf8(f.readAll()).trimmed();
}

// a text of the server's as it runs it, its names in the order given (or in the order they come, into ANamesCome)
std::string ServerText(
    const char* APath, const QStringList& ANames, std::function<QString(QString)> AChange = {}, QStringList* ANamesCome = nullptr)
{
    // as the server's module runs its texts (RemoveFetchOptimize)
    QString text = ormel::shared::ReplaceSQLSections(SourceText(APath), QStringLiteral("FetchOptimize"), QString());
    if (AChange)
        text = AChange(text);
    const auto stmt = ormel::sql::PgRewriteNamedParams(ormel::shared::ConvertDefaultSQLToPostgreSQL(text));
    if (ANamesCome)
        *ANamesCome = stmt.Names;
    else
        EXPECT_EQ(stmt.Names, ANames) << APath;
    return stmt.Text;
}

// the documents page's text: $1 the card's key, $2 the key kind
std::string DocsText()
{
    return ServerText("subjects/DocsQry.sql", {QStringLiteral("Main_ID"), QStringLiteral("KeyKind")});
}

// A list's text run with the values of its parameters by their names, in the order the text names them.
PgResult ExecByNames(PGconn* AConn, const std::string& AText, const QStringList& AParams, const std::vector<const char*>& AValues,
    const QStringList& ANames, const char* APath)
{
    std::vector<const char*> values;
    for (const QString& n : ANames)
        values.push_back(AValues.at(size_t(AParams.indexOf(n))));
    PgResult r(PQexecParams(AConn, AText.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0), &PQclear);
    EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << APath << ": " << PQerrorMessage(AConn);
    return r;
}

PgResult Exec(PGconn* AConn, const std::string& AText, const std::vector<std::string>& AValues)
{
    std::vector<const char*> values;
    for (const std::string& v : AValues)
        values.push_back(v.c_str());
    PgResult r(PQexecParams(AConn, AText.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0), &PQclear);
    EXPECT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(AConn);
    return r;
}

PgResult Exec(PGconn* AConn, const std::string& AText, const std::string& AKey, const std::string& AKind)
{
    return Exec(AConn, AText, std::vector<std::string> {AKey, AKind});
}

// each row as its columns' values joined by "/", sorted: rows of one date may come in either order
std::string Rows(const PgResult& AResult, std::initializer_list<const char*> AColumns = {"id", "linked", "key_id"})
{
    std::vector<std::string> rows;
    for (int i = 0; i < PQntuples(AResult.get()); ++i) {
        std::string row;
        for (const char* c : AColumns)
            row += (row.empty() ? "" : "/") + std::string(PQgetvalue(AResult.get(), i, PQfnumber(AResult.get(), c)));
        rows.push_back(row);
    }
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

// Every plan node that reads table ATable, in a plan given as JSON.
void Scans(const QJsonObject& ANode, const char* ATable, std::vector<QJsonObject>& AScans)
{
    if (ANode.value(QStringLiteral("Relation Name")).toString() == QLatin1String(ATable))
        AScans.push_back(ANode);
    for (const QJsonValue& v : ANode.value(QStringLiteral("Plans")).toArray())
        Scans(v.toObject(), ATable, AScans);
}

// The nodes of the text's plan for these values that read ATable.
std::vector<QJsonObject> PlannedScans(
    PGconn* AConn, const std::string& AText, const std::vector<std::string>& AValues, const char* ATable)
{
    std::vector<QJsonObject> scans;
    const PgResult r = Exec(AConn, "explain (format json) " + AText, AValues);
    if (PQntuples(r.get()) != 1)
        return scans;
    const QJsonDocument plan = QJsonDocument::fromJson(QByteArray(PQgetvalue(r.get(), 0, 0)));
    Scans(plan.array().at(0).toObject().value(QStringLiteral("Plan")).toObject(), ATable, scans);
    return scans;
}

std::string NodeText(const QJsonObject& ANode)
{
    return QJsonDocument(ANode).toJson(QJsonDocument::Compact).left(400).toStdString();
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
            const std::vector<QJsonObject> scans = PlannedScans(Conn->get(), text, {key, "0"}, "docs");
            ASSERT_FALSE(scans.empty()) << key;
            for (const QJsonObject& s : scans)
                EXPECT_NE(s.value(QStringLiteral("Node Type")).toString().toStdString(), "Seq Scan")
                    << key << (together ? ", the plots' documents shown" : "") << ": " << NodeText(s);
        }
    }
    PgExec(Conn->get(), "delete from Const where WorkName = 'LShowObjDocsInDog'; delete from Docs where ID > 200000");
}

// The claims page's text: $1 the contract, $2 the object, $3 the land-control card, $4 the subject; -1 for none.
std::string ClaimsText()
{
    return ServerText("claims_queue_land/IskQry_.sql",
        {QStringLiteral("ARENDA_ID"), QStringLiteral("OBJ_ID"), QStringLiteral("ZKMAIN_ID"), QStringLiteral("SUBJ_ID")});
}

// Subject 301 is the respondent of claim 9601 and the plaintiff of 9602; 302 and 303 are the two sides of 9603 on
// contract 1; claim 9604 has no parties.
constexpr const char* kClaimsFixture = R"(
    insert into Isk (ID, Arenda_ID, BegDat) values (9601, null, '2024-01-01'), (9602, null, '2024-02-01'),
      (9603, 1, '2024-03-01'), (9604, 1, '2024-04-01');
    insert into IskRespondent (ID, Isk_ID, Subj_ID, IsMain) values (9611, 9601, 301, 'Y'), (9612, 9603, 302, 'Y');
    insert into IskPlaintiff (ID, Isk_ID, Subj_ID, IsMain) values (9621, 9602, 301, 'Y'), (9622, 9603, 303, 'Y');
)";

class CardClaimsQuery : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kClaimsFixture); }
};

TEST_F(CardClaimsQuery, ASubjectsClaimsAreThoseItIsARespondentOrAPlaintiffOf)
{
    const std::string text = ClaimsText();
    const auto claims = [&](const std::string& AContract, const std::string& ASubject) {
        return Rows(Exec(Conn->get(), text, {AContract, "-1", "-1", ASubject}), {"id"});
    };
    // the demo's claim 1 (contract 3) and 900001 have sides of their own: 301 the plaintiff of both
    EXPECT_EQ(claims("-1", "301"), "1,900001,9601,9602");
    EXPECT_EQ(claims("-1", "303"), "9603");
    EXPECT_EQ(claims("1", "302"), "9603");
    EXPECT_EQ(claims("1", "301"), "");
    EXPECT_EQ(claims("1", "-1"), "9603,9604");
    // every subject: as the plain condition on the claims' parties gives them
    PgResult subjects(PQexec(Conn->get(), "select ID::text from UrFiz union select '-1' order by 1"), &PQclear);
    ASSERT_GT(PQntuples(subjects.get()), 20);
    const std::string plain = "select M.ID from Isk M where cast($1 as int) = -1 or exists (select 1 from IskRespondent r "
                              "where r.Isk_ID = M.ID and r.Subj_ID = cast($1 as int)) or exists (select 1 from IskPlaintiff p "
                              "where p.Isk_ID = M.ID and p.Subj_ID = cast($1 as int))";
    for (int i = 0; i < PQntuples(subjects.get()); ++i) {
        const std::string subject = PQgetvalue(subjects.get(), i, 0);
        EXPECT_EQ(claims("-1", subject), Rows(Exec(Conn->get(), plain, std::vector<std::string> {subject}), {"id"})) << subject;
    }
}

TEST_F(CardClaimsQuery, AClaimsLandControlCardAndStageAreItsOwn)
{
    // claim 9603 is of a land-control card and has gone through three stages, two of them begun on its last day;
    // 9604 has neither
    PgExec(Conn->get(), "begin");
    PgExec(Conn->get(),
        "insert into zkMain (ID, zkSpReestr_ID, Year) values (9701, 195, 2024);"
        "update Isk set zkMain_ID = 9701 where ID = 9603;"
        "insert into IskEtap (ID, Isk_ID, BegDat, SpIskEtap_ID) values (9711, 9603, '2024-03-01', 1),"
        " (9712, 9603, '2024-05-01', 3), (9713, 9603, '2024-05-01', 2), (9714, 9603, '2024-04-01', 1)");
    const PgResult r = Exec(Conn->get(), ClaimsText(), {"1", "-1", "-1", "-1"});
    EXPECT_EQ(Rows(r, {"id", "zkname", "etapname"}), "9603/Муниципальный земельный контроль 2024/Подача иска,9604//");
    PgExec(Conn->get(), "rollback");
}

TEST_F(CardClaimsQuery, ReadsASubjectsClaimsByThePartiesIndexAmongADepartmentsClaims)
{
    // claims of many other subjects, each with its two sides (their quick-search texts left out, as the generated
    // department's are); they stay for the rest of the suite
    PgExec(Conn->get(),
        "update Triggers set QuickFilter = false;"
        "insert into Isk (ID, BegDat) select 100000 + g, '2020-01-01' from generate_series(1, 20000) g;"
        "insert into IskRespondent (ID, Isk_ID, Subj_ID, IsMain) select 100000 + g, 100000 + g, 300 + g % 80, 'Y' "
        "from generate_series(1, 20000) g;"
        "insert into IskPlaintiff (ID, Isk_ID, Subj_ID, IsMain) select 100000 + g, 100000 + g, 310 + g % 70, 'Y' "
        "from generate_series(1, 20000) g; analyze Isk; analyze IskRespondent; analyze IskPlaintiff");
    const std::vector<QJsonObject> scans = PlannedScans(Conn->get(), ClaimsText(), {"-1", "-1", "-1", "301"}, "isk");
    ASSERT_FALSE(scans.empty());
    for (const QJsonObject& s : scans)
        EXPECT_NE(s.value(QStringLiteral("Node Type")).toString().toStdString(), "Seq Scan") << NodeText(s);
}

// A card reads its claims page at every opening, the text prepared on its connection: from the sixth run
// PostgreSQL runs the plan it keeps for the text, as it does for the card's other pages, rather than planning
// the text again for every run's values. The contracts of a department make the difference: the text's view of
// them unites both kinds of contract. A claim on a contract shows the contract's number, date and object.
class CardClaimsPlan : public FixtureSuite {
protected:
    static void SetUpTestSuite()
    {
        Open(kClaimsFixture);
        PgExec(Conn->get(),
            "insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum) "
            "select 500000 + g, 500000 + g, 500000 + g, 0, 21, 113, 'g' || g from generate_series(1, 8000) g;"
            "insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, DogNum) "
            "select 600000 + g, 600000 + g, 600000 + g, 0, 21, 157, 'l' || g from generate_series(1, 2000) g;"
            "analyze Arenda; analyze LArenda");
    }
};

TEST_F(CardClaimsPlan, AContractsClaimsAreReadByTheTextsKeptPlan)
{
    ASSERT_EQ(PQresultStatus(PgResult(PQprepare(Conn->get(), "claims", ClaimsText().c_str(), 4, nullptr), &PQclear).get()),
        PGRES_COMMAND_OK)
        << PQerrorMessage(Conn->get());
    const char* values[] = {"1", "-1", "-1", "-1"};
    for (int run = 1; run <= 7; ++run) {
        PgResult r(PQexecPrepared(Conn->get(), "claims", 4, values, nullptr, nullptr, 0), &PQclear);
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << PQerrorMessage(Conn->get());
        EXPECT_EQ(Rows(r, {"id", "dognum", "dogdat", "objadr"}),
            V("select string_agg(concat_ws('/', i.ID, a.DogNum, a.DogDat, RepGetAdrStrEx(a.Obj_ID, 0, 0)), ',' order by i.ID) "
              "from Isk i join AllArendaView a on a.ID = i.Arenda_ID where i.ID in (9603, 9604)"))
            << "run " << run;
    }
    EXPECT_EQ(V("select generic_plans > 0 from pg_prepared_statements where name = 'claims'"), "t");
}

class CardPaymentsQuery : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open("select 1"); }
};

TEST_F(CardPaymentsQuery, AContractsTotalsAreOfItsOwnAndItsAgreementsRows)
{
    const std::string text = ServerText("payments/ShowPlatInfoQry_.sql", {QStringLiteral("Key_ID")});
    // the totals by the plain condition on the rows' contract
    const std::string plain = R"(select t.ID as PlatID,
          cast(sum(case when t.SpMainNPType_ID = 1 then n.Summa else 0 end) as numeric(32,2)) as NSumma,
          cast(sum(case when t.SpMainNPType_ID = 2 then n.Summa else 0 end) as numeric(32,2)) as PSumma
        from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
        where n.SpUNPState_ID = 2 and (n.Arenda_ID = cast($1 as int) or n.Arenda_ID in
          (select x.ID from AllArendaTableView x where x.Main_ID = cast($1 as int))) group by t.ID)";
    PgResult contracts(
        PQexec(Conn->get(), "select ID::text from Arenda union select ID::text from LArenda order by 1"), &PQclear);
    ASSERT_GT(PQntuples(contracts.get()), 20);
    int withRows = 0;
    for (int i = 0; i < PQntuples(contracts.get()); ++i) {
        const std::vector<std::string> key {PQgetvalue(contracts.get(), i, 0)};
        const std::string totals = Rows(Exec(Conn->get(), text, key), {"platid", "nsumma", "psumma"});
        EXPECT_EQ(totals, Rows(Exec(Conn->get(), plain, key), {"platid", "nsumma", "psumma"})) << key[0];
        withRows += !totals.empty();
    }
    EXPECT_GE(withRows, 3) << "contracts with rows of their own";
}

class RegisterListsQuery : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open("select 1"); }
};

TEST_F(RegisterListsQuery, EachRowsAddressesMunicipalityAreaAndQuantityAreTheFunctionsValues)
{
    // the lists' columns worked out in their own plans beside the functions they stand for, called on the row's keys
    const std::string munObr = "GetMunObrName(l.SpArea_ID, l.SpGorod_ID, l.SpNP_ID)";
    const std::string leaseMunObr
        = "(select GetMunObrName(a.SpArea_ID, a.SpGorod_ID, a.SpNP_ID) from sysMainAdrView a where a.Key_ID = l.Obj_ID limit 1)";
    const auto leaseColumns = [&](const char* ALand) {
        return std::vector<std::pair<std::string, std::string>> {{"AdrStr", "Left(RepGetAdrStrEx(l.Obj_ID, 0, 0), 8000)"},
            {"AdrStr_Subj", "Left(RepGetAdrStrEx(l.ArID, 0, 0), 8000)"}, {"MunObr", leaseMunObr},
            {"DogS", std::string("cast(core.ContractArea(l.Main_ID, GetTekDate(), ") + ALand + ") as numeric(18,2))"}};
    };
    // the register number's, the balance holder's and a cost's columns as each column read them alone
    const auto registerNumber = [](const char* AColumn) {
        return std::string("(select n.") + AColumn
            + " from sysNReestrView n where n.Key_ID = l.ID and coalesce(n.BegDat, "
              "timestamp '1900-01-01') <= GetTekDate() and coalesce(n.EndDat, timestamp '2079-01-01') >= GetTekDate() order by "
              "coalesce(n.DReestr, timestamp '1900-01-01') desc, n.ID desc limit 1)";
    };
    const auto balance = [](const char* AColumn, bool ASubject) {
        return std::string("(select ") + AColumn + " from SysOwnersBalansTekView b"
            + (ASubject ? " join UrFiz u on u.ID = b.SpOwner_ID" : "") + " where b.Key_ID = l.ID)";
    };
    const auto cost = [](const char* AColumn, int AKind) {
        return std::string("(select ") + AColumn
            + " from Cost c where c.Key_ID = l.ID and coalesce(c.ForCost_ID, c.SpCost_ID) = " + std::to_string(AKind)
            + " and coalesce(c.IsDel, 'N') <> 'Y' and coalesce(c.Dat_In, timestamp '1900-01-01') <= "
              "GetTekDate() order by coalesce(c.Dat_In, timestamp '1900-01-01') desc, coalesce(c.ChangeDat, timestamp "
              "'1900-01-01') desc, c.ID desc limit 1)";
    };
    // a row current today, by its alias
    const auto currentOf = [](const char* AAlias) {
        const std::string a = AAlias;
        return " and coalesce(" + a + ".BegDat, timestamp '1900-01-01') <= GetTekDate() and coalesce(" + a
            + ".EndDat, timestamp '2079-01-01') >= GetTekDate()";
    };
    // a coefficient's and a code's column as each column read them alone: the latest current row of its kind
    const std::string current = currentOf("x");
    const auto koef
        = [&](const std::string& AKind, const char* AValue = "x.Val", const char* AOrder = " order by x.ID desc limit 1") {
              return std::string("(select ") + AValue
                  + " from Koef x left join SpKoef s on s.ID = x.SpKoef_ID where x.Key_ID = l.ID and " + AKind
                  + " and x.Arenda_ID is null and coalesce(x.IsDel, 'N') <> 'Y'" + current + AOrder + ")";
          };
    const auto code = [&](const std::string& AKind) {
        return "(select x.Val from Code x join SpCode s on s.ID = x.SpCode_ID where x.Key_ID = l.ID and " + AKind
            + " and coalesce(x.IsDel, 'N') <> 'Y'" + current + " order by x.ID desc limit 1)::varchar";
    };
    const std::string cadastralByKoef = koef("s.WorkName = 'CadastrCost'", "x.ID");
    // an owner's and a contract's columns as each column read them alone: the latest row of its kind by its own order
    const std::string liveOwner = " and coalesce(o.IsDel, 'N') <> 'Y'" + currentOf("o");
    const auto ownerOf = [&](const char* AKind) {
        return std::string("(select o.ID from Owners o join SpOwnerType t on t.ID = o.SpOwnerType_ID where o.Key_ID = l.ID and ")
            + "t.WorkName = '" + AKind + "'" + liveOwner + " order by o.ID desc limit 1)";
    };
    const std::string managementCompany = "(select o.ID from sysOwnersView o where o.Key_ID = l.ID and o.WorkName = "
                                          "'ManagementCompany'"
        + liveOwner + " order by o.ID desc limit 1)";
    const auto ownersSubject = [](const std::string& AValue, const std::string& ARow) {
        return "(select " + AValue + " from Owners w join UrFiz u on u.ID = w.SpOwner_ID where w.ID = " + ARow + ")";
    };
    const auto ownerMark = [&](const char* AOwner) {
        return std::string("case when exists(select 1 from Owners o where o.Key_ID = l.ID and ") + AOwner + liveOwner
            + ") then 'Y' else 'N' end";
    };
    const std::string liveLink
        = " and coalesce(o.IsDel, 'N') <> 'Y'" + currentOf("o") + " and coalesce(d.IsDel, 'N') <> 'Y'" + currentOf("d");
    const auto contractOf = [](const std::string& AView, const std::string& ACondition) {
        return "(select d.ID from " + AView + " d join ArObj o on o.Key_ID = d.ID where o.Obj_ID = l.ID and " + ACondition
            + " order by coalesce(d.BegDat, timestamp '1900-01-01') desc, d.ID desc limit 1)";
    };
    const std::string lease = "(select d.ID from AllArendaTableView_Table d join ArObj o on o.Key_ID = d.ID where o.Obj_ID = "
                              "l.ID"
        + liveLink
        + " and d.SpState_ID not in (0, 3) and d.SpArDogType_ID <> 127 order by case when d.DeliveryDat is null then 0 else "
          "1 end desc, d.DeliveryDat desc, d.ID desc limit 1)";
    const std::string parking = contractOf(
        "AllArendaTableView_Table", "d.SpArDogType_ID = 131 and d.SpState_ID in (2, 21) and coalesce(d.IsDel, 'N') <> 'Y'");
    const std::string garage = contractOf("AllArendaTableView_Table",
        "d.SpArDogType_ID = 161 and d.SpState_ID in (2, 21) and coalesce(d.IsDel, 'N') <> 'Y'" + currentOf("d") + currentOf("o"));
    const std::string economic = contractOf("Arenda",
        "d.SpArDogType_ID = 154 and d.SpState_ID in (5, 2, 21) and coalesce(d.IsDel, 'N') <> 'Y' and coalesce(o.EndDat, "
        "timestamp '2079-01-01') >= GetTekDate()");
    const auto contract = [](const std::string& AValue, const std::string& ARow) {
        return "(select " + AValue + " from AllArendaTableView_Table d where d.ID = " + ARow + ")";
    };
    const std::string tenant = "(select s.Subj_ID from ArSubj s where s.Key_ID = " + lease
        + " and s.SpSubjType_ID = 1 and coalesce(s.IsDel, 'N') <> 'Y' order by s.ID limit 1)";
    // the objects of a card and their marks as each column read them alone
    const std::string mainObj = "(select a.MainObj_ID from Appart a where a.ID = l.ID)";
    const std::string munObjCount = "cast((select count(*) from Appart c where c.SpState_ID in (2, 21) and c.Obj_ID = l.ID) + "
                                    "(select count(*) from Appart c join Appart p on p.ID = c.Obj_ID where c.SpState_ID in "
                                    "(2, 21) and p.Obj_ID = l.ID) as integer)";
    const auto classified = [&](const std::string& AKeys, const std::string& ACondition) {
        return "case when exists(select 1 from Classification c join SpClassificationCategory k on k.ID = "
               "c.SpClassificationCategory_ID left join SpClassification e on e.ID = c.SpClassification_ID where c.Key_ID in ("
            + AKeys + ") and " + ACondition + currentOf("c") + ") then 'Y' else 'N' end";
    };
    const auto share = [&](const char* AColumn) {
        return std::string("(select x.") + AColumn + " from ObjDolja x where x.Key_ID = l.ID" + current
            + " order by x.ID desc limit 1)::numeric(19,4)";
    };
    using TColumns = std::vector<std::pair<std::string, std::string>>;
    const auto with = [](TColumns AColumns, const auto& ARegisterNumber) {
        for (const auto& [column, own] :
            {std::pair {"NReestr", "NReestr"}, {"DReestr", "DReestr"}, {"NReestr_UrFizID", "UrFiz_ID"}})
            AColumns.emplace_back(column, ARegisterNumber(own));
        return AColumns;
    };
    struct TList {
        const char* Path;
        QStringList Params;
        std::vector<const char*> Values; // null: none
        std::vector<std::pair<std::string, std::string>> Columns; // a column, the functions' value of it
    };
    const TList lists[] = {
        {"leases/ArendaQry.sql", {QStringLiteral("ForObj_ID"), QStringLiteral("Parent")}, {nullptr, "1"}, leaseColumns("false")},
        {"leases/LArendaQry.sql", {QStringLiteral("ForObj_ID"), QStringLiteral("Parent")}, {nullptr, "1"}, leaseColumns("true")},
        {"objects/AppartQry.pg.sql", {QStringLiteral("PARENT")}, {"1"},
            with(
                {{"MunObr", munObr}, {"ObjQuantity", "GetObjQuantity(l.ID)"}, {"BalName", balance("u.FullName", true)},
                    {"BalID", balance("u.ID", true)}, {"BalINN", balance("u.INN", true)}, {"InvNum", balance("b.InvNum", false)},
                    {"BalBegDat", balance("b.BegDat", false)}, {"BalCost", cost("c.Summa", 1) + "::numeric(18,2)"},
                    {"BalCostDat", cost("c.Dat_In", 1)}, {"OstCost", cost("c.Summa", 2) + "::numeric(18,2)"},
                    {"OstCostDat", cost("c.Dat_In", 2)}, {"S", koef("x.SpKoef_ID = 1") + "::numeric(18,4)"},
                    {"L", koef("x.SpKoef_ID = 2") + "::numeric(18,2)"},
                    {"RegS", koef("s.WorkName = 'RegS'", "sum(x.Val)", "") + "::numeric(18,4)"},
                    {"TotalUsableS", koef("s.WorkName = 'TotalUsableSquare'") + "::numeric(18,4)"},
                    {"LivingS", koef("s.WorkName = 'LivingSquare'") + "::numeric(18,4)"},
                    {"CadCostFromKoef", "case when " + cadastralByKoef + " is not null then 'Y' else 'N' end"},
                    {"CadastrCost",
                        "case when " + cadastralByKoef + " is not null then " + koef("s.WorkName = 'CadastrCost'")
                            + "::numeric(18,2) else (select c.Summa from Cost c join SpCost sc on sc.ID = coalesce(c.ForCost_ID, "
                              "c.SpCost_ID) where c.Key_ID = l.ID and sc.WorkName = 'CadastrCost' and coalesce(c.IsDel, 'N') <> "
                              "'Y' and coalesce(c.Dat_In, timestamp '1900-01-01') <= GetTekDate() order by coalesce(c.Dat_In, "
                              "timestamp '1900-01-01') desc, coalesce(c.ChangeDat, timestamp '1900-01-01') desc, c.ID desc "
                              "limit 1)::numeric(18,2) end"},
                    {"QuantityRooms", code("s.WorkName = 'QuantityRooms'")},
                    {"QuantityFlats", code("s.WorkName = 'QuantityFlats'")}, {"Floor", code("s.WorkName = 'Floor'")},
                    {"Floors", code("s.WorkName = 'Floors'")},
                    {"OldInKazna", ownerMark("o.SpOwnerType_ID = 1 and o.SpOwner_ID = cast(GetConst('Kazna_ID', '-1') as int)")},
                    {"InZabalans", ownerMark("o.SpOwner_ID = -2 and o.SpOwnerType_ID = -2")},
                    {"OwnerName", ownersSubject("u.FullName::varchar(512)", ownerOf("Owner"))},
                    {"OwnerPasport", ownersSubject("RepGetUrFizBaseDoc(u.ID, 3)::varchar(1024)", ownerOf("Owner"))},
                    {"OwnerDolja",
                        "(select GetDoljaStr(w.Dolja_Up, w.Dolja_Down)::varchar(32) from Owners w where w.ID = "
                            + ownerOf("Owner") + ")"},
                    {"MCID", "(select w.SpOwner_ID from Owners w where w.ID = " + managementCompany + ")"},
                    {"MCName", ownersSubject("u.FullName::varchar(512)", managementCompany)},
                    {"Akcioner",
                        "(select u.FullName::varchar(512) from Owners o join SpOwnerType t on t.ID = o.SpOwnerType_ID join "
                        "UrFiz u on u.ID = o.SpOwner_ID where o.Key_ID = l.ID and t.WorkName = 'Derjatel_accii'"
                            + liveOwner + " order by o.ID desc limit 1)"},
                    {"Arenda_ID", lease}, {"DogNum", contract("d.DogNum::varchar(256)", lease)},
                    {"DogDat", contract("d.DogDat", lease)}, {"DogSpArDogType_ID", contract("d.SpArDogType_ID", lease)},
                    {"ArName", "(select u.FullName::varchar(512) from UrFiz u where u.ID = " + tenant + ")"},
                    {"ArID", "(select u.ID from UrFiz u where u.ID = " + tenant + ")"},
                    {"PArendaDogNum", contract("d.DogNum", parking)}, {"PArendaDogDat", contract("d.DogDat", parking)},
                    {"GArendaDogNum", contract("d.DogNum", garage)}, {"GArendaDogDat", contract("d.DogDat", garage)},
                    {"SpHozVed_ID",
                        "coalesce(" + balance("b.SpHozVed_ID", false)
                            + ", (select a.SpHozVed_ID from Arenda a where a.ID = " + economic + "))"},
                    {"ObjCount", "(select count(*) from Appart c where c.Obj_ID = l.ID)::int"}, {"CountActualObj", munObjCount},
                    {"IsEmergency", classified(mainObj, "k.WorkName = 'Emergency'")},
                    {"IsUninhabitable",
                        classified("l.ID, l.Obj_ID",
                            "k.WorkName = 'Uninhabitable' and (k.NotNeedClassification = 'Y' or e.WorkName = 'Uninhabitable')")},
                    {"PhysicallyLiquidated",
                        "exists(select 1 from SpArhReason r where r.ID in (l.SpArhReason_ID, (select a.SpArhReason_ID from "
                        "Appart a where a.ID = "
                            + mainObj + ")) and r.PhysicallyLiquidated in ('Y', '1'))"},
                    {"Dolja_Up", share("Dolja_Up")}, {"Dolja_Down", share("Dolja_Down")},
                    {"InZalog",
                        "case when exists(select 1 from ArObj o join AllArendaTableView_Table d on d.ID = o.Key_ID where "
                        "o.Obj_ID = l.ID and d.SpArDogType_ID = 127"
                            + liveLink + ") then 'Y' else 'N' end"}},
                registerNumber)},
        {"objects/LandQry.pg.sql", {QStringLiteral("Parent")}, {"1"}, with({{"MunObr", munObr}}, registerNumber)},
        {"subjects/UrFizQry.pg.sql", {QStringLiteral("Parent")}, {"1"},
            {{"MunObr", munObr}, {"NReestr", registerNumber("NReestr")}, {"DReestr", registerNumber("DReestr")},
                {"OGRN", code("s.WorkName in ('OGRN', 'OGRNIP')")}, {"KPP", code("s.WorkName = 'KPP'")},
                {"OKTMO", code("s.WorkName = 'OKTMO'")}, {"OKVED", code("s.WorkName = 'OKVED'")},
                {"SNILS", code("s.WorkName = 'SNILS'")}, {"Pasp", "RepGetUrFizBaseDoc(l.ID, 10)::varchar(1024)"}}},
        {"objects/AppartLandQry.sql", {QStringLiteral("Parent")}, {"1"}, {{"MunObr", munObr}}},
    };
    // a premises with a quantity of its own, by its code and by its coefficient; a subject with two register numbers,
    // the later one current
    PgExec(Conn->get(), "begin");
    PgExec(Conn->get(),
        "insert into NReestr (ID, Key_ID, NReestr, DReestr) select 990011, min(ID), 'С-1', '2020-01-01' from UrFiz;"
        "insert into NReestr (ID, Key_ID, NReestr, DReestr) select 990012, min(ID), 'С-2', '2021-01-01' from UrFiz");
    PgExec(Conn->get(), "insert into SpCode (ID, Name, WorkName) values (990, 'Количество', 'QUANTITY')");
    PgExec(Conn->get(),
        "insert into Code (ID, Key_ID, SpCode_ID, Val) select 990001, (select min(ID) from Appart), ID, ' 7 ' from SpCode "
        "where WorkName = 'QUANTITY'; insert into Koef (ID, Key_ID, SpKoef_ID, Val) select 990002, (select max(ID) from "
        "Appart), ID, 3.4 from SpKoef where WorkName = 'QUANTITY'");
    // a later code of it that is no number, and a coefficient beside its code
    PgExec(Conn->get(),
        "insert into Code (ID, Key_ID, SpCode_ID, Val) select 990003, (select min(ID) from Appart), ID, 'около 8' from SpCode "
        "where WorkName = 'QUANTITY'; insert into Koef (ID, Key_ID, SpKoef_ID, Val) select 990004, (select min(ID) from "
        "Appart), ID, 5.6 from SpKoef where WorkName = 'QUANTITY'");
    // each premises and subject with six coefficients and codes of the kinds the lists show, some of them deleted, out of
    // date, not yet in force, bound to a lease or of no value; several of one kind current on one card
    PgExec(Conn->get(),
        "insert into Koef (ID, Key_ID, Arenda_ID, SpKoef_ID, Val, BegDat, EndDat, IsDel) select 991000 + row_number() over "
        "(order by a.ID, g), a.ID, case when (a.ID + g) % 7 = 0 then (select min(ID) from Arenda) end, s.ID, case when (a.ID "
        "+ g) % 9 = 0 then null else (a.ID * 7 + g * 13) % 1000 + 0.25 end, case (a.ID + g) % 4 when 0 then GetTekDate() + "
        "10 when 1 then GetTekDate() - 30 end, case (a.ID * g) % 5 when 0 then GetTekDate() - 1 when 1 then GetTekDate() + "
        "30 end, case when (a.ID + 2 * g) % 6 = 0 then 'Y' end from Appart a cross join generate_series(1, 6) g join "
        "SpKoef s on s.ID = case (a.ID + g) % 6 when 0 then 1 when 1 then 2 else (select k.ID from SpKoef k where "
        "k.WorkName = (array['RegS', 'CadastrCost', 'TotalUsableSquare', 'LivingSquare'])[(a.ID + g) % 6 - 1]) end");
    PgExec(Conn->get(),
        "insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In) select 993000 + a.ID, a.ID, sc.ID, a.ID * 100.5, "
        "GetTekDate() - a.ID % 50 from Appart a join SpCost sc on sc.WorkName = 'CadastrCost' where a.ID % 3 <> 0");
    // six balance and residual costs on each premises, of their kind or by order for one (a cadastral one among them),
    // some deleted or of a later day, of one day told apart by their change
    PgExec(Conn->get(),
        "insert into Cost (ID, Key_ID, SpCost_ID, ForCost_ID, Summa, Dat_In, ChangeDat, IsDel) select 2000000 + row_number() "
        "over (order by a.ID, g), a.ID, case when g % 3 = 0 then 4 + g % 2 else 1 + g % 2 end, case when g % 3 = 0 then 1 + "
        "(a.ID + g) % 3 end, (a.ID % 97) * 10 + g + 0.125, case g when 1 then GetTekDate() + 5 when 5 then null else "
        "GetTekDate() - a.ID % 3 end, case when g % 2 = 0 then GetTekDate() - g end, case when (a.ID + g) % 5 = 0 "
        "then 'Y' end from Appart a cross join generate_series(1, 6) g");
    // each premises with twelve owners of the kinds the list shows (the treasury, off the balance, the owner, the management
    // company, a shareholder, one without a subject), and of its main object too; each linked to eight contracts of both
    // kinds, of the types and states the list picks, some deleted, out of date or not yet in force, a land one of the
    // economic type
    PgExec(Conn->get(),
        "insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, IsDel, Dolja_Up, Dolja_Down) select "
        "995000 + row_number() over (order by a.ID, g), case when g % 6 = 0 and a.MainObj_ID is not null then a.MainObj_ID else "
        "a.ID end, case when k.t = -2 then -2 when (a.ID + g) % 4 = 2 then -1 when (a.ID + g) % 7 = 0 then -777 else (select "
        "u.ID from UrFiz u order by u.PaspNum nulls last, u.ID offset (a.ID + g) % 9 limit 1) end, k.t, case (a.ID + g) % 4 "
        "when 0 then GetTekDate() + 10 when 1 then GetTekDate() - 30 end, case (a.ID * g) % 5 when 0 then GetTekDate() - 1 "
        "when 1 then GetTekDate() + 30 end, case when (a.ID + 2 * g) % 6 = 0 then 'Y' end, g, g + 1 from Appart a cross join "
        "generate_series(1, 12) g cross join lateral (select (array[1, -2, 3, 7, 8, 3, 8])[1 + (a.ID * 3 + g) % 7] as t) k");
    PgExec(Conn->get(),
        "update Owners set SpHozVed_ID = null where Key_ID % 2 = 0;"
        "update Arenda set SpArDogType_ID = (array[113, 127, 131, 161, 154])[1 + ID % 5], SpState_ID = (array[2, 21, 0, 3, "
        "5, 2])[1 + (ID / 5) % 6], DeliveryDat = case when ID % 3 <> 0 then timestamp '2020-01-01' + (ID % 40) * interval '1 "
        "day' end, BegDat = case ID % 4 when 0 then GetTekDate() + 10 when 1 then GetTekDate() - 300 + ID % 90 end, EndDat = "
        "case ID % 7 when 0 then GetTekDate() - 1 when 1 then GetTekDate() + 30 end, IsDel = case when ID % 7 = 3 then 'Y' "
        "else 'N' end, SpHozVed_ID = 1 + ID % 3;"
        "update LArenda set SpLArDogType_ID = (array[154, 161, 131])[1 + ID % 3], SpState_ID = 2, BegDat = case when ID % 2 = 0 "
        "then "
        "GetTekDate() + 20 else GetTekDate() - ID % 90 end, EndDat = null, IsDel = case when ID % 5 = 0 then 'Y' else 'N' end");
    PgExec(Conn->get(),
        "insert into ArObj (ID, Key_ID, Obj_ID, BegDat, EndDat, IsDel) select 997000 + row_number() over (order by a.ID, g), "
        "(select d.ID from AllArendaTableView_Table d order by (d.ID::bigint * 7 + a.ID * 13 + g * 31) % 97, d.ID limit 1), "
        "a.ID, case "
        "(a.ID + g) % 5 when 0 then GetTekDate() + 10 when 1 then GetTekDate() - 30 end, case (a.ID * g) % 6 when 0 then "
        "GetTekDate() - 1 when 1 then GetTekDate() + 30 end, case when (a.ID + g) % 3 = 0 then 'Y' else 'N' end from "
        "Appart a cross join generate_series(1, 8) g");
    // the premises' objects in every state, one level further down too, some of another object than their main one;
    // archive reasons, one of them of physical liquidation, on cards and on main objects; six classifications of each
    // card (so of its object and of its main object too), of the categories the marks read and another, of their class
    // and others, some out of date or not yet in force, and a mark only of the object or of the main object of 113 and
    // 165; three shares of each card, of every period
    PgExec(Conn->get(),
        "update Appart set Obj_ID = 111 where ID in (113, 115, 116);"
        "update Appart set SpState_ID = (array[2, 21, 3, 1])[1 + ID % 4] where Obj_ID is not null;"
        "update Appart set SpArhReason_ID = (array[null, 4, 1, 4])[1 + ID % 4] where ID % 3 <> 0;"
        "update Appart set SpArhReason_ID = 4 where ID in (111, 709300);"
        "insert into Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, BegDat, EndDat) select "
        "996000 + row_number() over (order by a.ID, g), a.ID, (array[1, 2, 3])[1 + g % 3], (array[null, 3, 4])[1 + (a.ID / 2 + "
        "g) "
        "% 3], case (a.ID + g / 3) % 3 when 0 then GetTekDate() + 10 when 1 then GetTekDate() - 30 end, case (a.ID + g / 3) "
        "% 3 when 1 then GetTekDate() - 1 when 2 then GetTekDate() + 30 end from Appart a cross join generate_series(1, 6) g "
        "where a.ID not in (110, 111, 113, 160, 162, 165);"
        "insert into Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID) values (996900, 111, 2, 3),"
        " (996901, 110, 1, null), (996902, 160, 2, 3), (996903, 162, 1, null);"
        "insert into ObjDolja (ID, Key_ID, Dolja_Up, Dolja_Down, BegDat, EndDat) select 998000 + row_number() over (order by "
        "a.ID, g), a.ID, g, g + 2 + a.ID % 3, case (a.ID + g) % 3 when 0 then GetTekDate() + 10 when 1 then GetTekDate() - 30 "
        "end, case (a.ID * g) % 4 when 0 then GetTekDate() - 1 end from Appart a cross join generate_series(1, 3) g");
    for (const char* keys : {"select ID, array['QuantityRooms', 'QuantityFlats', 'Floor', 'Floors'] from Appart",
             "select ID, array['OGRN', 'OGRNIP', 'KPP', 'OKTMO', 'OKVED', 'SNILS'] from UrFiz"})
        PgExec(Conn->get(),
            std::string("insert into Code (ID, Key_ID, SpCode_ID, Val, BegDat, EndDat, IsDel) select (select coalesce(max(ID), "
                        "0) from Code) + row_number() over (order by c.ID, g), c.ID, s.ID, case when (c.ID + g) % 9 = 0 then "
                        "null else (c.ID * 31 + g)::text end, case (c.ID + g) % 4 when 0 then GetTekDate() + 10 when 1 then "
                        "GetTekDate() - 30 end, case (c.ID * g) % 5 when 0 then GetTekDate() - 1 when 1 then GetTekDate() + "
                        "30 end, case when (c.ID + 2 * g) % 6 = 0 then 'Y' end from (")
                + keys
                + ") c (ID, kinds) cross join generate_series(1, 6) g join SpCode s on s.WorkName = c.kinds[1 + (c.ID + g) "
                  "% array_length(c.kinds, 1)]");
    for (const TList& list : lists) {
        std::string checked = "select l.ID";
        for (const auto& [column, value] : list.Columns)
            checked += ", l." + column + ", " + value + " as F" + column;
        checked += " from (" + ServerText(list.Path, list.Params) + ") l";
        const PgResult r(
            PQexecParams(Conn->get(), checked.c_str(), int(list.Values.size()), nullptr, list.Values.data(), nullptr, nullptr, 0),
            &PQclear);
        ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK) << list.Path << ": " << PQerrorMessage(Conn->get());
        ASSERT_GT(PQntuples(r.get()), 5) << list.Path;
        for (const auto& [column, value] : list.Columns) {
            const QByteArray name = QString::fromStdString(column).toLower().toUtf8();
            const int own = PQfnumber(r.get(), name.constData()), byFunctions = PQfnumber(r.get(), ("f" + name).constData());
            int given = 0;
            for (int i = 0; i < PQntuples(r.get()); ++i) {
                const std::string v = PQgetvalue(r.get(), i, own);
                EXPECT_EQ(v, PQgetvalue(r.get(), i, byFunctions))
                    << list.Path << " row " << PQgetvalue(r.get(), i, 0) << ", " << column;
                given += !v.empty() && v != "0.00";
            }
            EXPECT_GT(given, 0) << list.Path << ": no row has " << column;
        }
    }
    PgExec(Conn->get(), "rollback");
}

// A sorted list's keys are read through the main address's and the balance holder's views as one row a card: so they
// are, a card with a second address of the main kind and a second current balance holder too.
TEST_F(RegisterListsQuery, TheMainAddressAndTheBalanceHolderAreOneRowACard)
{
    PgExec(Conn->get(), "begin");
    PgExec(Conn->get(),
        "insert into Adr (ID, Key_ID, SpAdrType_ID, Dom) select (select max(ID) + 1 from Adr), a.Key_ID, 0, '99'"
        " from sysMainAdrView a order by a.Key_ID limit 1;"
        "insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) select (select max(ID) + 1 from Owners), b.Key_ID,"
        " b.SpOwner_ID, 1, current_date - 1 from SysOwnersBalansTekView b order by b.Key_ID limit 1");
    for (const char* view : {"sysMainAdrView", "SysOwnersBalansTekView"}) {
        const std::string v = view;
        EXPECT_EQ(
            PgValue(Conn->get(), "select count(*) from " + v + " x where x.Key_ID = (select min(Key_ID) from " + v + ")"), "1")
            << view;
        EXPECT_EQ(
            PgValue(Conn->get(), "select count(*) from (select Key_ID from " + v + " group by Key_ID having count(*) > 1) x"),
            "0")
            << view;
    }
    // the cards have two such rows each
    EXPECT_EQ(PgValue(Conn->get(),
                  "select count(*) from Adr a where a.SpAdrType_ID = 0 and a.Key_ID = (select min(Key_ID) from sysMainAdrView)"),
        "2");
    EXPECT_EQ(PgValue(Conn->get(),
                  "select count(*) from Owners o where o.SpOwnerType_ID = 1 and coalesce(o.EndDat, current_date) >= current_date"
                  " and o.Key_ID = (select min(Key_ID) from SysOwnersBalansTekView)"),
        "2");
    PgExec(Conn->get(), "rollback");
}

// A register's count reads its main table with only the joins its condition reads: as many rows as the list gives,
// with its own condition and with one on what a join gives.
TEST_F(RegisterListsQuery, AListsCountIsTheNumberOfItsRows)
{
    struct TList {
        const char* Path;
        QStringList Params;
        std::vector<const char*> Values;
        std::vector<const char*> Conditions; // added to the list's own; empty: none
        bool Rewritten; // whether the count reads the table
    };
    const TList lists[] = {
        {"leases/ArendaQry.sql", {QStringLiteral("ForObj_ID"), QStringLiteral("Parent")}, {nullptr, "1"},
            {"", "And Ur.FullName Is Not Null", "And AD.Street Is Not Null"}, true},
        {"leases/LArendaQry.sql", {QStringLiteral("ForObj_ID"), QStringLiteral("Parent")}, {nullptr, "1"}, {""}, true},
        {"objects/AppartQry.pg.sql", {QStringLiteral("PARENT")}, {"1"},
            {"", "And A.Dom Is Not Null", "And NR.NReestr Is Not Null", "And AU.FullName Is Not Null"}, true},
        {"objects/AppartQry.pg.sql", {QStringLiteral("PARENT")}, {"0"}, {""}, true},
        {"objects/LandQry.pg.sql", {QStringLiteral("Parent")}, {"1"}, {"", "And A.Gorod Is Not Null"}, true},
        {"subjects/UrFizQry.pg.sql", {QStringLiteral("Parent")}, {"1"}, {"", "And A.Street Is Not Null"}, true},
        {"claims_queue_land/IskQry_.sql",
            {QStringLiteral("ARENDA_ID"), QStringLiteral("OBJ_ID"), QStringLiteral("ZKMAIN_ID"), QStringLiteral("SUBJ_ID")},
            {nullptr, nullptr, nullptr, nullptr}, {""}, false},
        {"claims_queue_land/CitizensManyChildrenQry.sql", {}, {}, {""}, false},
        {"objects/BuildQry.sql", {}, {}, {""}, true},
        {"payments/UppJournalQry.sql", {}, {}, {""}, false},
        {"payments/UPlatOperQry.sql", {}, {}, {""}, false},
    };
    const auto count = [&](const std::string& AText, const TList& AList, const QStringList& ANames) {
        const PgResult r = ExecByNames(Conn->get(), AText, AList.Params, AList.Values, ANames, AList.Path);
        return PQntuples(r.get()) == 1 ? std::string(PQgetvalue(r.get(), 0, 0)) : std::string("?");
    };
    // and as a restricted user's read is narrowed by the list's register columns
    const std::map<std::string, const char*> byRegister = {
        {"leases/ArendaQry.sql", "coalesce(ormel_rows.\"spardogtype_id\", ormel_rows.\"mainspardogtype_id\") in (113, 114)"},
        {"leases/LArendaQry.sql", "coalesce(ormel_rows.\"splardogtype_id\", ormel_rows.\"mainsplardogtype_id\") in (157)"},
        {"objects/AppartQry.pg.sql",
            "ormel_rows.\"spreestr_id\" in (2, 5) or (ormel_rows.\"spreestr_id\", "
            "coalesce(ormel_rows.\"spbase_id\", -2)) in ((1, 1))"},
        {"subjects/UrFizQry.pg.sql", "ormel_rows.\"spreestr_id\" in (16, 18)"},
    };
    for (const TList& list : lists)
        for (const char* condition : list.Conditions)
            for (const bool restricted : {false, true}) {
                const auto it = byRegister.find(list.Path);
                if (restricted && it == byRegister.end())
                    continue;
                const auto narrowed = [&](QString AText) {
                    AText.replace(QStringLiteral("/*End_Where*/"), QLatin1String(condition) + QStringLiteral("/*End_Where*/"));
                    if (restricted)
                        AText = ormel::shared::NarrowedRead(AText, QLatin1String(it->second));
                    return AText;
                };
                const auto countAsWritten = [](const QString& AText) {
                    return QStringLiteral("select count(*) from (\n") + ormel::shared::SqlWithoutTrailing(AText)
                        + QStringLiteral("\n) ormel_count");
                };
                const std::string asWritten
                    = ServerText(list.Path, list.Params, [&](QString AText) { return countAsWritten(narrowed(AText)); });
                QStringList names;
                const std::string counted = ServerText(
                    list.Path, {}, [&](QString AText) { return ormel::shared::ListCountText(narrowed(AText)); }, &names);
                EXPECT_EQ(counted != asWritten, list.Rewritten) << list.Path << " " << condition << restricted;
                const std::string rows = count(asWritten, list, list.Params);
                EXPECT_NE(rows, "0") << list.Path << " " << condition << restricted;
                EXPECT_EQ(count(counted, list, names), rows) << list.Path << " " << condition << restricted;
            }
}

// A list sorted by columns of its main table alone reads that table in the sort's order first, and a list sorted by
// what its joins give or by a column computed of the row reads its rows' keys in that order first: every row of the
// list as written, each column, in the same order.
TEST_F(RegisterListsQuery, SortedByItsMainTablesColumnsAListGivesItsRowsInTheSameOrder)
{
    struct TList {
        const char* Path;
        QStringList Params;
        std::vector<const char*> Values;
        std::vector<const char*> Orders;
    };
    const TList lists[] = {
        {"leases/ArendaQry.sql", {QStringLiteral("ForObj_ID"), QStringLiteral("Parent")}, {nullptr, "1"},
            {"M.DogDat Desc, M.ID", "M.ID", "Ur.FullName, M.ID", "AD.Street Desc, M.ID Desc"}},
        {"leases/LArendaQry.sql", {QStringLiteral("ForObj_ID"), QStringLiteral("Parent")}, {nullptr, "1"},
            {"M.DogNum, M.ID Desc", "BU.FullName Desc, M.ID"}},
        {"objects/AppartQry.pg.sql", {QStringLiteral("PARENT")}, {"1"},
            {"M.FAdressMask Desc, M.ID", "M.Kadastr, M.ID", "M.FullName, M.ID",
                // by what a join gives, and by a column computed of the row, as a click writes them
                "A.STREET Desc, M.ID", "CAST(BAL.FULLNAME AS VARCHAR(512)) Asc, M.ID", "NR.NREESTR, M.ID Desc",
                "AU.FullName Desc, M.ID",
                "CAST(CASE WHEN EXISTS(SELECT C.ID FROM APPART C WHERE C.PARENT_ID = M.ID OFFSET 0) THEN '+' END AS VARCHAR(1)) "
                "Desc, M.ID"}},
        {"objects/LandQry.pg.sql", {QStringLiteral("Parent")}, {"1"},
            {"M.Kadastr Desc, M.ID", "BU.FULLNAME, M.ID", "A.GOROD Desc, M.ID"}},
        {"subjects/UrFizQry.pg.sql", {QStringLiteral("Parent")}, {"1"},
            {"M.INN, M.ID", "M.FullName, M.ID", "A.STREET, A.DOM Desc, M.ID", "NR.NReestr Desc, M.ID"}},
        // texts with no markers of their order: the client puts them in
        {"claims_queue_land/IskQry_.sql",
            {QStringLiteral("ARENDA_ID"), QStringLiteral("OBJ_ID"), QStringLiteral("ZKMAIN_ID"), QStringLiteral("SUBJ_ID")},
            {nullptr, nullptr, nullptr, nullptr}, {"M.Prim Desc, M.ID"}},
        {"claims_queue_land/CitizensManyChildrenQry.sql", {}, {}, {"m.DatIn Desc, m.ID"}},
        {"objects/BuildQry.sql", {}, {},
            {"CAST(ST.NAME AS VARCHAR(64)) Desc, M.ID", "CASE WHEN A.ID IS NULL THEN M.DOM ELSE A.DOM END, M.ID Desc"}},
        {"payments/UppJournalQry.sql", {}, {}, {"M.Summa Desc, M.ID", "Cast(t.Name as varchar(64)), M.Dat, M.ID Desc"}},
        {"payments/UPlatOperQry.sql", {}, {}, {"M.Prim, M.ID", "Cast(us.Name as varchar(256)) Desc, M.ID"}},
    };
    // every column of every row, in the order given; the parameters' values by their names
    const auto all = [&](const std::string& AText, const TList& AList, const QStringList& ANames) {
        const PgResult r = ExecByNames(Conn->get(), AText, AList.Params, AList.Values, ANames, AList.Path);
        std::vector<std::string> rows;
        for (int i = 0; i < PQntuples(r.get()); ++i) {
            std::string row;
            for (int j = 0; j < PQnfields(r.get()); ++j)
                row += std::string(PQgetisnull(r.get(), i, j) ? "-" : PQgetvalue(r.get(), i, j)) + "|";
            rows.push_back(row);
        }
        return rows;
    };
    for (const TList& list : lists)
        for (const char* order : list.Orders) {
            // as a register's opening marks the limit of its rows and a click writes the order
            const auto sorted = [order](QString AText) {
                if (!ormel::shared::HasSQLSection(QStringLiteral("Limit"), AText))
                    ormel::shared::AddSQLSectionMarkers(AText, QStringLiteral("Limit"));
                ormel::shared::SetSQLSection(
                    QStringLiteral("Order By"), QStringLiteral("Order By ") + QLatin1String(order), AText);
                return AText;
            };
            const std::string asWritten = ServerText(list.Path, list.Params, sorted);
            QStringList names;
            const std::string tableFirst = ServerText(
                list.Path, {}, [&](QString AText) { return ormel::shared::MainTableSortedFirst(sorted(AText)); }, &names);
            ASSERT_NE(tableFirst, asWritten) << list.Path << ", " << order << ": the table is not read first";
            const std::vector<std::string> rows = all(asWritten, list, list.Params);
            EXPECT_GT(rows.size(), 1u) << list.Path;
            EXPECT_EQ(all(tableFirst, list, names), rows) << list.Path << ", " << order;
        }
}

} // namespace

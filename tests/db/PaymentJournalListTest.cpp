// The payment-document journal's list: each document with the part of it distributed onto live accrual
// rows and the rest to distribute, as the server runs the list's text under a register condition.
#include "FixtureSuite.h"
#include "PgTestEnv.h"

#include "shared/ShareKlientServerFunc.h"
#include "sql/PgSqlText.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Document 99001 has two live rows and one of another state, 99002 only one of another state, 99003 none.
constexpr const char* kFixture = R"(
    insert into UppJournal (ID, Summa, Dat, PlatNum) values
      (99001, 1000.00, '2025-03-10', '1'), (99002, 500.00, '2025-03-11', '2'), (99003, 100.00, '2025-03-11', '3');
    insert into UNachPlat (ID, UPPJournal_ID, SpUNPState_ID, Summa, Subj_ID, Arenda_ID, SpUNPType_ID, SpKBK_ID) values
      (99101, 99001, 2, 400.00, 300, 2, 2, 1), (99102, 99001, 2, 200.00, 300, 2, 2, 1),
      (99103, 99001, 1, 300.00, 300, 2, 2, 1), (99104, 99002, 1, 50.00, 300, 2, 2, 1);
)";

class PaymentJournalList : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

TEST_F(PaymentJournalList, EachDocumentShowsItsLiveDistributedSumAndTheRest)
{
    QFile f(SourceDir() + QStringLiteral("/server/queries/payments/UppJournalQry.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(f.readAll()).trimmed();
    // the client's condition replaces the guard that keeps an unfiltered journal from reading
    text.replace(QRegularExpression(QStringLiteral("/\\*Begin_FetchOptimize\\*/.*/\\*End_FetchOptimize\\*/")),
        QStringLiteral(" And M.ID between 99001 and 99003"));
    const auto stmt = ormel::sql::PgRewriteNamedParams(ormel::shared::ConvertDefaultSQLToPostgreSQL(text));
    EXPECT_EQ(V("select string_agg(ID || ':' || PSumma || ':' || _OSumma, ',' order by ID) from (" + stmt.Text + ") x"),
        "99001:600.00:400.00,99002:0.00:500.00,99003:0.00:100.00");
}

} // namespace

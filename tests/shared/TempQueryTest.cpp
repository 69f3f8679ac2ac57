/*
 * Checks that the temporary query helpers run on the connection passed in or, without one, on
 * GlobalConnection, and that their errors name the cause. The tests change two settings that
 * outlive a single test, the global connection and the PostgreSQL switch, so the fixture puts both
 * back after each test. The second test depends on this, as it expects a query without a
 * connection.
 */
#include "shared/TempQuery.h"
#include "OrmelDbFixture.h"
#include "shared/ShareKlientServerFunc.h"

using namespace ormel;
using namespace ormel::shared;

namespace {

class TempQueryTest : public OrmelDbTest {
protected:
    void TearDown() override
    {
        GlobalConnection = nullptr;
        SetUsePostgreSQL(false);
    }
};

TEST_F(TempQueryTest, RunOnTheGivenOrTheGlobalConnection)
{
    SetUsePostgreSQL(true);
    Sql("create table tq (id int4, name text)");
    Sql("insert into tq values (1, 'a'), (2, 'b')");
    // the text is converted by the helper itself: the connection has no conversion event
    auto q = OpenTempQuery(QStringLiteral("select top 1 [name] from dbo.tq order by [id] desc"), &Conn);
    // Descending order puts id 2 first, so top 1 gives 'b'; PostgreSQL itself knows neither top
    // nor bracketed names.
    EXPECT_EQ(q->FieldByName("name").AsString(), "b");
    EXPECT_EQ(q->CmdExecTimeout, -2);

    GlobalConnection = &Conn;
    EXPECT_TRUE(ExecTempSQL(QStringLiteral("delete from tq where [id] = 1")));
    // Only id 2 is left, so the delete ran on Conn though it was not passed.
    EXPECT_EQ(Value("select count(*) from tq"), "1");
    auto zero = OpenTempQuery(QString());
    EXPECT_EQ(zero->Fields()[0]->AsInteger(), 0);

    auto notOpen = CreateTempQuery(QStringLiteral("select 1"));
    EXPECT_EQ(notOpen->Connection(), &Conn);
    EXPECT_FALSE(notOpen->Active());
}

TEST_F(TempQueryTest, FailuresNameTheirCause)
{
    auto q = CreateTempQuery(QStringLiteral("select 1"));
    EXPECT_EQ(q->Connection(), nullptr);
    EXPECT_EQ(ErrorOf([&] { q->Open(); }), "Не указано значение свойства \"Connection\"!");

    const QString e = ErrorOf([&] { OpenTempQuery(QStringLiteral("select * from no_such_table"), &Conn); });
    EXPECT_TRUE(e.startsWith("Ошибка открытия временного набора данных\r\n")) << e.toStdString();
    EXPECT_TRUE(e.contains("no_such_table")) << e.toStdString();
    // the statement's own error passes as it is
    EXPECT_TRUE(ErrorOf([&] { ExecTempSQL(QStringLiteral("drop table no_such_table"), &Conn); }).contains("no_such_table"));
}

} // namespace

#include "client/services/RentCalls.h"
#include "MoneyFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// The calculation tells back what it was sent; the period call is counted.
constexpr const char* kRent = R"(
create table t_period_calls (arenda_id integer);
drop function if exists UArCalcSum(integer, integer, integer, timestamp, numeric, numeric, varchar, varchar, varchar, varchar, integer, integer);
create function UArCalcSum(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
    inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
    inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0,
    inout v_checkcode integer default 0)
  language plpgsql as $$
begin
  v_arsum := 1234.5678;
  v_arlgotsum := 1000.01;
  v_artextsum := 'по формуле';
  v_arstextsum := v_reestr || '/' || v_ardogid || '/' || v_arenda_id;
  v_checkcode := core.CalcCheckCodeSuccess();
end $$;
create function GetPossibleSumPeriod(v_arenda_id integer, v_ardatsum timestamp, inout v_begdat timestamp,
    inout v_enddat timestamp)
  language plpgsql as $$
begin
  insert into t_period_calls values (v_arenda_id);
  v_begdat := '2024-01-01'; v_enddat := '2024-12-31';
end $$;
)";

} // namespace

class RentCallsTest : public MoneyFixture {
protected:
    void SetUp() override
    {
        MoneyFixture::SetUp();
        if (HasFatalFailure())
            return;
        Sql(kRent);
        RefSet(QStringLiteral("SpAllArDogTypeCDS"), {"ID:i", "SpUNPReestr_ID:i"});
    }
    // an additional agreement 12 of contract 10, of the kind 115 (payment register 200)
    TOrmelMemDataSet& Agreement()
    {
        return RefSet(QStringLiteral("agreement"), {"ID:i", "Parent_ID:i", "IsDopSogl:i", "SpArDogType_ID:i"},
            {{Variant(int32_t(12)), Variant(int32_t(10)), Variant(int32_t(1)), Variant(int32_t(115))}});
    }
    bool Calc(TDateTime& ABeg, TDateTime& AEnd, QString& AErr, Currency& ASum, QString& AText)
    {
        Currency lgot;
        QString text;
        return CalcArSum(&Agreement(), ASum, lgot, TDateTime::EncodeDate(2024, 5, 1), text, AText, ABeg, AEnd, AErr);
    }
};

TEST_F(RentCallsTest, AnAgreementIsPricedAsItsContract)
{
    TDateTime beg, end;
    QString err, keys;
    Currency sum;
    ASSERT_TRUE(Calc(beg, end, err, sum, keys)) << err.toStdString();
    EXPECT_EQ(sum, Currency::FromUnits(12345678));
    EXPECT_EQ(keys, QStringLiteral("200/10/12")); // register of the kind, the parent, the agreement itself
    EXPECT_EQ(beg.DayNumber(), TDateTime::EncodeDate(2024, 1, 1).DayNumber());
    EXPECT_EQ(end.DayNumber(), TDateTime::EncodeDate(2024, 12, 31).DayNumber());
    EXPECT_EQ(SqlText("select count(*) from t_period_calls where arenda_id = 12"), QStringLiteral("1"));
}

TEST_F(RentCallsTest, WithoutThePeriodOneCall)
{
    Sql("delete from Const where lower(WorkName) = 'withgetpossiblesumperiod';"
        "insert into Const (ID, WorkName, Val) values (99002, 'WithGetPossibleSumPeriod', 'N')");
    TDateTime beg = TDateTime::EncodeDate(2000, 1, 1), end = TDateTime::EncodeDate(2000, 2, 1);
    QString err, keys;
    Currency sum;
    ASSERT_TRUE(Calc(beg, end, err, sum, keys));
    EXPECT_EQ(beg.DayNumber(), TDateTime::EncodeDate(2000, 1, 1).DayNumber());
    EXPECT_EQ(end.DayNumber(), TDateTime::EncodeDate(2000, 2, 1).DayNumber());
    EXPECT_EQ(SqlText("select count(*) from t_period_calls"), QStringLiteral("0"));
}

TEST_F(RentCallsTest, ADroppedConnection)
{
    CutServer();
    TDateTime beg, end;
    QString err, keys;
    Currency sum;
    EXPECT_FALSE(Calc(beg, end, err, sum, keys));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Ошибка подключения к серверу приложения!\r\n"))) << err.toStdString();
    EXPECT_GT(err.size(), QStringLiteral("Ошибка подключения к серверу приложения!\r\n").size());
}

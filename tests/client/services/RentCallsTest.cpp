#include "client/services/money/RentCalls.h"
#include "MoneyFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// The period call records which contract row it was asked about; the sum comes from the demo's own
// calculation of the property register.
constexpr const char* kRent = R"(
create table t_period_calls (arenda_id integer);
drop function if exists GetPossibleSumPeriod(integer, timestamp, timestamp, timestamp);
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
    // the demo's agreement 8 of contract 1, of the kind 115 (payment register 200)
    TOrmelMemDataSet& Agreement()
    {
        return RefSet(QStringLiteral("agreement"), {"ID:i", "Parent_ID:i", "IsDopSogl:i", "SpArDogType_ID:i"},
            {{Variant(int32_t(8)), Variant(int32_t(1)), Variant(int32_t(1)), Variant(int32_t(115))}});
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
    // the parent's two premises (124.6 and 86 m2) at the base rate 1500: the agreement has no objects of its own
    EXPECT_EQ(sum, Currency::FromUnits(int64_t(315900) * 10000));
    EXPECT_EQ(keys, QStringLiteral("A= 1500 x 124.6\r\n= 186900 + A= 1500 x 86\r\n= 129000"));
    EXPECT_EQ(beg.DayNumber(), TDateTime::EncodeDate(2024, 1, 1).DayNumber());
    EXPECT_EQ(end.DayNumber(), TDateTime::EncodeDate(2024, 12, 31).DayNumber());
    EXPECT_EQ(SqlText("select count(*) from t_period_calls where arenda_id = 8"), QStringLiteral("1"));
}

TEST_F(RentCallsTest, WithoutThePeriodOneCall)
{
    Sql("delete from Const where lower(WorkName) = 'withgetpossiblesumperiod';"
        "insert into Const (ID, WorkName, Val) values (32002, 'WithGetPossibleSumPeriod', 'N')");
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

TEST_F(RentCallsTest, AFormulaPassedInAndTheLandTaxReachTheirCalculations)
{
    // the mixed calculation prices the parent's premises by the demo formula given
    Currency sum, lgot;
    QString text, stext, err;
    ASSERT_TRUE(CalcArSumByFormula(&Agreement(), 1, sum, TDateTime::EncodeDate(2024, 5, 1), lgot, text, stext, err))
        << err.toStdString();
    EXPECT_EQ(lgot, Currency::FromUnits(int64_t(315900) * 10000));
    // an owner record the database does not have is a refused calculation with its reason
    TDateTime beg, end;
    EXPECT_FALSE(CalcArSumNLG(424242, sum, lgot, TDateTime::EncodeDate(2024, 5, 1), text, stext, beg, end, err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("Запись о правообладателе земельного участка с кодом 424242 в базе не найдена!")))
        << err.toStdString();
}

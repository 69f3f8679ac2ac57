#include "client/services/ContractRules.h"
#include "MoneyFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

TDateTime D(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d);
}

} // namespace

class ContractRulesTest : public LocalMoneyFixture { };

TEST_F(ContractRulesTest, TermArithmetic)
{
    struct {
        TDateTime Later, Earlier;
        int Years;
    } diffs[] = {{D(2020, 1, 1), D(2020, 1, 1), 0}, {D(2020, 1, 2), D(2020, 1, 1), 0}, {D(2020, 1, 3), D(2020, 1, 1), 1},
        {D(2024, 12, 31), D(2020, 1, 1), 5}, {TDateTime(367.0), TDateTime(0.0), 2}, {TDateTime(366.0), TDateTime(0.0), 1}};
    for (const auto& c : diffs)
        EXPECT_EQ(DateDiffYears(c.Later, c.Earlier), c.Years) << c.Later.ToString().toStdString();

    struct {
        int Years;
        TDateTime From;
        bool WithoutDay;
        TDateTime To;
    } adds[] = {{1, D(2020, 2, 29), true, D(2021, 2, 28)}, {4, D(2020, 2, 29), true, D(2024, 2, 28)},
        {4, D(2020, 2, 29), false, D(2024, 2, 29)}, {1, D(2020, 3, 1), true, D(2021, 2, 28)},
        {2, D(2021, 5, 10), false, D(2023, 5, 10)}};
    for (const auto& c : adds)
        EXPECT_EQ(AddContractYears(c.Years, c.From, c.WithoutDay).DayNumber(), c.To.DayNumber())
            << c.Years << c.From.ToString().toStdString();

    SetRunConst(Svc(), QStringLiteral("LAddYearsWithoutDay"), QStringLiteral("Y"));
    EXPECT_EQ(LArAddYears(1, D(2020, 2, 29)).DayNumber(), D(2021, 2, 28).DayNumber());
    EXPECT_EQ(LArAddYears(4, D(2020, 2, 29)).DayNumber(), D(2024, 2, 28).DayNumber());

    EXPECT_EQ(PredDogCloseDate(D(2020, 3, 1), true).DayNumber(), D(2020, 2, 29).DayNumber());
    EXPECT_EQ(PredDogCloseDate(D(2020, 3, 1), false).DayNumber(), D(2020, 3, 1).DayNumber());
    EXPECT_EQ(ArchiveDateForDog(D(2019, 3, 1)).DayNumber(), D(2019, 2, 28).DayNumber());
    EXPECT_EQ(DateOrMaxDate(TDateTime()).DayNumber(), D(2079, 1, 1).DayNumber());
    EXPECT_EQ(DateOrMinDate(D(1900, 5, 5)).DayNumber(), D(1900, 1, 1).DayNumber());
}

TEST_F(ContractRulesTest, WhichContractARowStandsFor)
{
    TOrmelMemDataSet& rows = RefSet(QStringLiteral("rows"), {"ID:i", "Main_ID:i", "Parent_ID:i", "IsDopSogl:i"},
        {{Variant(int32_t(12)), Variant(int32_t(10)), Variant(int32_t(10)), Variant(int32_t(1))},
            {Variant(int32_t(10)), Variant(int32_t(10)), Variant::Null(), Variant(int32_t(0))}});
    rows.First(); // the agreement
    EXPECT_EQ(GetArDogID(&rows), 10);
    struct {
        int AddKind;
        bool Ok;
        int Main, Parent, Mode;
    } agreement[] = {{1, true, 0, 0, 0}, {2, true, 10, 10, 1}, {3, true, 10, 10, 0}, {4, true, 0, 0, 0}};
    for (const auto& c : agreement) {
        int m = -1, p = -1, mode = -1;
        EXPECT_EQ(GetArCardOpenIDs(&rows, c.AddKind, m, p, mode), c.Ok) << c.AddKind;
        EXPECT_EQ(std::tuple(m, p, mode), std::tuple(c.Main, c.Parent, c.Mode)) << c.AddKind;
    }
    rows.Next(); // the main contract
    EXPECT_EQ(GetArDogID(&rows), 10);
    int m = -1, p = -1, mode = -1;
    EXPECT_TRUE(GetArCardOpenIDs(&rows, 2, m, p, mode));
    EXPECT_EQ(std::tuple(m, p, mode), std::tuple(10, 10, 1));
    EXPECT_TRUE(GetArCardOpenIDs(&rows, 3, m, p, mode));
    EXPECT_EQ(std::tuple(m, p, mode), std::tuple(10, 10, 0));
    rows.Next(); // past the end
    EXPECT_FALSE(GetArCardOpenIDs(&rows, 2, m, p, mode));
}

TEST_F(ContractRulesTest, CopiedSchemesAllOrNone)
{
    TOrmelMemDataSet& source = RefSet(QStringLiteral("src"), {"ID:i", "Key_ID:i", "Arenda_ID:i", "SpUNPThreme_ID:i"},
        {{Variant(int32_t(1)), Variant(int32_t(5)), Variant(int32_t(5)), Variant(int32_t(31))},
            {Variant(int32_t(2)), Variant(int32_t(5)), Variant(int32_t(5)), Variant(int32_t(32))},
            {Variant(int32_t(3)), Variant(int32_t(5)), Variant(int32_t(5)), Variant(int32_t(33))}});
    TOrmelMemDataSet& target = RefSet(QStringLiteral("dst"), {"ID:i", "Key_ID:i", "Arenda_ID:i", "SpUNPThreme_ID:i"});
    int calls = 0;
    EXPECT_FALSE(CopyUNPThremeRows(&target, &source, 8, 9, [&] { return ++calls == 2 ? 0 : 100 + calls; }));
    EXPECT_EQ(target.RecordCount(), 0);
    calls = 0;
    EXPECT_TRUE(CopyUNPThremeRows(&target, &source, 8, 9, [&] { return 100 + ++calls; }));
    ASSERT_EQ(target.RecordCount(), 3);
    target.Last();
    EXPECT_EQ(target.FieldByName(QStringLiteral("ID")).AsInteger(), 103);
    EXPECT_EQ(target.FieldByName(QStringLiteral("Key_ID")).AsInteger(), 8);
    EXPECT_EQ(target.FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 9);
    EXPECT_EQ(target.FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 33);
}

class ContractServerTest : public MoneyFixture {
protected:
    TOrmelMemDataSet& Contract(int AID, const Variant& AParent, int AIsDopSogl, int APred = 0)
    {
        return RefSet(QStringLiteral("contract"),
            {"ID:i", "Main_ID:i", "Parent_ID:i", "IsDopSogl:i", "PredArenda_ID:i", "BegDat:d", "SpArDogType_ID:i"},
            {{Variant(int32_t(AID)), Variant(int32_t(AID)), AParent, Variant(int32_t(AIsDopSogl)), Variant(int32_t(APred)),
                Variant(TDateTime::EncodeDate(2020, 3, 1)), Variant(int32_t(115))}});
    }
    void Debt(const char* AValue)
    {
        Sql((std::string(
                 "drop function if exists public.UGetDolgOnDat(integer, integer, integer, timestamp, integer, integer);"
                 "create function public.UGetDolgOnDat(integer, integer, integer, timestamp, integer, integer) returns numeric "
                 "language sql as $$ select ")
            + AValue + "::numeric $$;")
                .c_str());
    }
};

TEST_F(ContractServerTest, AgreementsAreRefusedBeforeAnyCall)
{
    TOrmelMemDataSet& agreement = Contract(12, Variant(int32_t(10)), 1, 10);
    CutServer();
    EXPECT_FALSE(CloseDogWithDebtCheck(&agreement));
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Операция доступна только для договора\r\n\r\nОперация не выполнена")});
    EXPECT_EQ(ClosePredDogOnSave(&agreement, 0, 2, true), 0);
    TOrmelMemDataSet& earlyState = Contract(12, Variant::Null(), 0, 10);
    EXPECT_EQ(ClosePredDogOnSave(&earlyState, 0, 1, true), 0);
    EXPECT_EQ(Warnings.size(), 1);
}

TEST_F(ContractServerTest, ClosingAsksAboutTheBalance)
{
    const int id = SqlText("select min(ID) from Arenda where Parent_ID is null").toInt();
    ASSERT_GT(id, 0);
    TOrmelMemDataSet& contract = Contract(id, Variant::Null(), 0);
    Debt("-150.5");
    Answers = {2}; // "Отмена"
    EXPECT_FALSE(CloseDogWithDebtCheck(&contract));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_EQ(Questions[0], QStringLiteral("По состоянию на текущую дату общая переплата по договору составляет 150,5 руб.\r\n"));
    EXPECT_EQ(
        SqlText(("select coalesce(IsClosed, 'N') from Arenda where ID = " + std::to_string(id)).c_str()), QStringLiteral("N"));

    Debt("0.000001");
    Questions.clear();
    CloseDogWithDebtCheck(&contract);
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(SqlText(("select IsClosed from Arenda where ID = " + std::to_string(id)).c_str()), QStringLiteral("Y"));
}

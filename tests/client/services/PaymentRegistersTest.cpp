#include "client/services/PaymentRegisters.h"
#include "MoneyFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class PaymentRegistersTest : public LocalMoneyFixture { };

TEST_F(PaymentRegistersTest, RegistersOfContractKindsAndPeriodDates)
{
    TOrmelMemDataSet& kinds
        = RefSet(QStringLiteral("SpAllArDogTypeCDS"), {"ID:i", "SpUNPReestr_ID:i"}, {{I(5), I(201)}, {I(6), I(202)}});
    kinds.SetFilter(QStringLiteral("ID = 6"));
    kinds.SetFiltered(true);
    struct {
        int Kind, Reestr;
    } cases[] = {{115, 200}, {170, 210}, {171, 0}, {5, 201}, {6, 202}};
    for (const auto& c : cases)
        EXPECT_EQ(GetUNPReestrForArDogType(c.Kind), c.Reestr) << c.Kind;
    EXPECT_TRUE(kinds.Filtered()); // the lookup put the filter back
    EXPECT_EQ(kinds.Filter(), QStringLiteral("ID = 6"));
    EXPECT_EQ(kinds.RecordCount(), 1);

    RefSet(QStringLiteral("SpPeriodCDS"), {"ID:i", "NachApMes:i", "NachApDay:i", "NachApAddYear:i"},
        {{I(1), I(4), I(31), I(0)}, {I(2), I(2), I(29), I(0)}, {I(3), I(2), I(29), I(-1)}, {I(4), I(13), I(1), I(0)}});
    struct {
        int Period, Year;
        TDateTime Date;
    } periods[] = {{1, 2021, TDateTime::EncodeDate(2021, 4, 30)}, {2, 2021, TDateTime::EncodeDate(2021, 2, 28)},
        {2, 2024, TDateTime::EncodeDate(2024, 2, 29)}, {3, 2021, TDateTime::EncodeDate(2020, 2, 29)},
        {4, 2021, TDateTime::EncodeDate(1699, 12, 31)}, {9, 2021, TDateTime::EncodeDate(1699, 12, 31)},
        {1, 0, TDateTime::EncodeDate(1699, 12, 31)}};
    for (const auto& p : periods)
        EXPECT_EQ(GetPeriodNachDat(200, p.Period, p.Year).DayNumber(), p.Date.DayNumber()) << p.Period << " " << p.Year;
    EXPECT_EQ(GetPeriodNachDat(0, 1, 2021).DayNumber(), TDateTime::EncodeDate(1699, 12, 31).DayNumber());
    EXPECT_EQ(GetQuarterStartDate(3, 2024).DayNumber(), TDateTime::EncodeDate(2024, 7, 1).DayNumber());
    EXPECT_EQ(GetQuarterStartDate(5, 2024).Value(), 0.0);
    EXPECT_EQ(GetKrReestrForReestr(21, false), 101);
    EXPECT_THROW(GetKrReestrForReestr(22, true), EOrmelError);
}

TEST_F(PaymentRegistersTest, RegisterFlags)
{
    RefSet(QStringLiteral("SpUNPReestrCDS"),
        {"ID:i", "UNP_Ar:s", "WithKBK:s", "BuhEnabled:s", "KBKLabel:s", "CanActualSaldo:s", "SpUNPState_ID_Saldo:i"},
        {{I(100), S("N"), S("N"), S("Y"), S(""), S("N"), I(77)},
            {I(200), S("Y"), S("N"), S("N"), S("КБК доходов"), S(""), I(3)}});
    RefSet(QStringLiteral("SpUNPStateCDS"), {"ID:i"}, {{I(2)}, {I(3)}});
    EXPECT_FALSE(IsBuhEnabled(100)); // never, whatever the row says
    EXPECT_TRUE(IsBuhEnabled(240)); // any register with budget accounting
    EXPECT_FALSE(IsBuhEnabled(200));
    EXPECT_FALSE(IsBuhEnabled(300));
    EXPECT_TRUE(IsUNPReestrByDog(200));
    EXPECT_TRUE(IsUNPReestrByDog(240));
    EXPECT_FALSE(IsUNPReestrByDog(100));
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(IsUNPReestrByDog(300)); // unknown: warned, taken as by contracts
    EXPECT_EQ(Warnings.size(), 1);
    EXPECT_EQ(GetKBKLabel(240), QStringLiteral("КБК"));
    EXPECT_EQ(GetKBKLabel(100), QStringLiteral("КБК"));
    EXPECT_EQ(GetKBKLabel(200), QStringLiteral("КБК доходов"));
    EXPECT_EQ(GetUNPReestrSaldoState(100), 2); // a state missing from the accrual states
    EXPECT_EQ(GetUNPReestrSaldoState(200), 3);
    EXPECT_FALSE(UNPReestrCanActualSaldo(100));
    EXPECT_TRUE(UNPReestrCanActualSaldo(200));
}

TEST_F(PaymentRegistersTest, PaymentStateChanges)
{
    RefSet(QStringLiteral("SpUNPReestrCDS"), {"ID:i", "BuhEnabled:s"}, {{I(100), S("N")}, {I(200), S("Y")}});
    RefSet(QStringLiteral("SpPlatStateCDS"), {"ID:i", "BuhEnabled:s"},
        {{I(1), S("N")}, {I(3), S("N")}, {I(62), S("N")}, {I(70), S("Y")}});
    SetRunConst(Svc(), QStringLiteral("AllowStateUtPartiallyDistPay"), QStringLiteral("Y"));
    TOrmelMemDataSet& row = RefSet(QStringLiteral("row"), {"SpPlatState_ID:i", "PSumma:c", "OSumma:c"},
        {{I(62), Variant(Currency::FromUnits(5000000)), Variant(Currency::FromUnits(1000000))}});
    EXPECT_TRUE(CanChangePlatState(&row, 1, 200));
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_FALSE(CanChangePlatState(&row, 3, 200));
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_EQ(Errors[0],
        QStringLiteral("Смена сoстояния возможна только для нераспределенных платежей (а так же частично распределенных для "
                       "проведения уточнения).\rПлатеж уже распределен на договоры.\r\nВерните платеж в журнал и повторите "
                       "операцию."));
    EXPECT_FALSE(CanChangePlatState(&row, 70, 200)); // across the budget logic
    EXPECT_EQ(Errors.last(), QStringLiteral("Состояние у платежей можно менять только в пределах логики состояний!"));
    row.Edit();
    row.FieldByName(QStringLiteral("PSumma")).SetAsCurrency(Currency());
    row.Post();
    EXPECT_TRUE(CanChangePlatState(&row, 3, 200)); // nothing distributed
    EXPECT_TRUE(CanChangePlatState(&row, 70, 100)); // no budget accounting there

    EXPECT_EQ(BuildOrEqualsList(QStringLiteral("5, 7"), QStringLiteral("ID")), QStringLiteral("(ID = 5) or (ID = 7)"));
    EXPECT_EQ(BuildOrEqualsList(QStringLiteral("  "), QStringLiteral("ID")), QString());
    EXPECT_EQ(BuildOrEqualsList(QStringLiteral("245"), QStringLiteral("ID")), QStringLiteral("(ID = 245)"));
}

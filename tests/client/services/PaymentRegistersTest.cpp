/*
 * Checks the lookups behind payment registers: which register a contract kind or code belongs to,
 * what a register's flags mean, which accrual period applies and which payment state changes are
 * allowed. The functions find their reference books by name, so a test first places small tables
 * under those names with RefSet and then compares results, messages and the state of the tables.
 * Several books carry a filter beforehand, because a lookup has to see the hidden rows and still
 * restore the filter. Much of the checking concerns fallbacks for rows, columns or values that are
 * absent. The server fixture covers registers found through stored payment codes and the books
 * loaded by a normal run.
 */
#include "client/services/money/PaymentRegisters.h"
#include "MoneyFixture.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/MoneyRights.h"
#include "shared/CommonUnit.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class PaymentRegistersTest : public LocalMoneyFixture { };

// Covers lookups that return a register or a date, together with the values they give when there
// is no answer.
TEST_F(PaymentRegistersTest, RegistersOfContractKindsAndPeriodDates)
{
    TOrmelMemDataSet& kinds
        = RefSet(QStringLiteral("SpAllArDogTypeCDS"), {"ID:i", "SpUNPReestr_ID:i"}, {{I(5), I(201)}, {I(6), I(202)}});
    kinds.SetFilter(QStringLiteral("ID = 6"));
    kinds.SetFiltered(true);
    // Kinds 115 and 170 are not in the book, so their registers cannot come from it. Kind 5 is
    // hidden by the filter and must still give 201. Kind 171 has no register and gives 0.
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
    // A day beyond the month's end is cut to the last one: 31 April becomes 30 April, and 29
    // February becomes 28 in 2021 but stays in 2024. Period 3 steps back a year, to leap year
    // 2020, and keeps the 29th. Month 13, unknown period 9 and year 0 all give 31 December 1699.
    struct {
        int Period, Year;
        TDateTime Date;
    } periods[] = {{1, 2021, TDateTime::EncodeDate(2021, 4, 30)}, {2, 2021, TDateTime::EncodeDate(2021, 2, 28)},
        {2, 2024, TDateTime::EncodeDate(2024, 2, 29)}, {3, 2021, TDateTime::EncodeDate(2020, 2, 29)},
        {4, 2021, TDateTime::EncodeDate(1699, 12, 31)}, {9, 2021, TDateTime::EncodeDate(1699, 12, 31)},
        {1, 0, TDateTime::EncodeDate(1699, 12, 31)}};
    for (const auto& p : periods)
        EXPECT_EQ(GetPeriodNachDat(200, p.Period, p.Year).DayNumber(), p.Date.DayNumber()) << p.Period << " " << p.Year;
    // Register 0 gives the same no-date value even for a valid period and year.
    EXPECT_EQ(GetPeriodNachDat(0, 1, 2021).DayNumber(), TDateTime::EncodeDate(1699, 12, 31).DayNumber());
    // Quarter 3 starts in month (3 - 1) * 3 + 1 = 7.
    EXPECT_EQ(GetQuarterStartDate(3, 2024).DayNumber(), TDateTime::EncodeDate(2024, 7, 1).DayNumber());
    // For a bad quarter the result is a zero date, not the 1699 date used for periods, so a caller
    // cannot test both functions the same way.
    EXPECT_EQ(GetQuarterStartDate(5, 2024).Value(), 0.0);
    EXPECT_EQ(GetKrReestrForReestr(21, false), 101);
    EXPECT_THROW(GetKrReestrForReestr(22, true), EOrmelError);
}

TEST_F(PaymentRegistersTest, RegisterFlags)
{
    // Only registers 100 and 200 have rows. 240 and 300 have none, yet they are treated
    // differently: 240 is accepted as a value of its own, while 300 is simply unknown.
    RefSet(QStringLiteral("SpUNPReestrCDS"),
        {"ID:i", "UNP_Ar:s", "WithKBK:s", "BuhEnabled:s", "KBKLabel:s", "CanActualSaldo:s", "SpUNPState_ID_Saldo:i"},
        {{I(100), S("N"), S("N"), S("Y"), S(""), S("N"), I(77)},
            {I(200), S("Y"), S("N"), S("N"), S("КБК доходов"), S(""), I(3)}});
    // State 77 of register 100 is left out of this book on purpose, which makes the saldo state
    // fall back to 2.
    RefSet(QStringLiteral("SpUNPStateCDS"), {"ID:i"}, {{I(2)}, {I(3)}});
    EXPECT_FALSE(IsBuhEnabled(100)); // never, whatever the row says
    // The true answer comes from the Y in the row of register 100, although 100 itself is answered
    // false.
    EXPECT_TRUE(IsBuhEnabled(240)); // any register with budget accounting
    EXPECT_FALSE(IsBuhEnabled(200));
    EXPECT_FALSE(IsBuhEnabled(300));
    EXPECT_TRUE(IsUNPReestrByDog(200));
    EXPECT_TRUE(IsUNPReestrByDog(240));
    EXPECT_FALSE(IsUNPReestrByDog(100));
    // Register 240 must give its answer without a warning. Checking before the call for 300 keeps
    // the two cases apart.
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_TRUE(IsUNPReestrByDog(300)); // unknown: warned, taken as by contracts
    EXPECT_EQ(Warnings.size(), 1);
    // No row and an empty label both lead to the default text.
    EXPECT_EQ(GetKBKLabel(240), QStringLiteral("КБК"));
    EXPECT_EQ(GetKBKLabel(100), QStringLiteral("КБК"));
    EXPECT_EQ(GetKBKLabel(200), QStringLiteral("КБК доходов"));
    EXPECT_EQ(GetUNPReestrSaldoState(100), 2); // a state missing from the accrual states
    EXPECT_EQ(GetUNPReestrSaldoState(200), 3);
    // Only an explicit N forbids it; the empty value of register 200 allows it.
    EXPECT_FALSE(UNPReestrCanActualSaldo(100));
    EXPECT_TRUE(UNPReestrCanActualSaldo(200));
}

// Follows one payment through the two rules for changing its state: the distributed sum, and
// budget accounting, which must match between the states.
TEST_F(PaymentRegistersTest, PaymentStateChanges)
{
    RefSet(QStringLiteral("SpUNPReestrCDS"), {"ID:i", "BuhEnabled:s"}, {{I(100), S("N")}, {I(200), S("Y")}});
    RefSet(QStringLiteral("SpPlatStateCDS"), {"ID:i", "BuhEnabled:s"},
        {{I(1), S("N")}, {I(3), S("N")}, {I(62), S("N")}, {I(70), S("Y")}});
    // With this constant a partly distributed payment in state 62 may still go to state 1. The row
    // has PSumma 500 and OSumma 100.
    SetRunConst(Svc(), QStringLiteral("AllowStateUtPartiallyDistPay"), QStringLiteral("Y"));
    TOrmelMemDataSet& row = RefSet(QStringLiteral("row"), {"SpPlatState_ID:i", "PSumma:c", "OSumma:c"},
        {{I(62), Variant(Currency::FromUnits(5000000)), Variant(Currency::FromUnits(1000000))}});
    EXPECT_TRUE(CanChangePlatState(&row, 1, 200));
    EXPECT_TRUE(Errors.isEmpty());
    // The same row may not go to state 3, so the exception for partly distributed payments does
    // not cover every target.
    EXPECT_FALSE(CanChangePlatState(&row, 3, 200));
    ASSERT_EQ(Errors.size(), 1);
    // The text is compared whole, line breaks included: a lone \r after the first sentence and
    // \r\n later on.
    EXPECT_EQ(Errors[0],
        QStringLiteral("Смена сoстояния возможна только для нераспределенных платежей (а так же частично распределенных для "
                       "проведения уточнения).\rПлатеж уже распределен на договоры.\r\nВерните платеж в журнал и повторите "
                       "операцию."));
    // State 70 has budget accounting and 62 has not. The payment is still distributed, yet the
    // last message is about the state logic.
    EXPECT_FALSE(CanChangePlatState(&row, 70, 200)); // across the budget logic
    EXPECT_EQ(Errors.last(), QStringLiteral("Состояние у платежей можно менять только в пределах логики состояний!"));
    row.Edit();
    // A zero distributed sum lifts the first rule, so state 3 refused above is now allowed.
    row.FieldByName(QStringLiteral("PSumma")).SetAsCurrency(Currency());
    row.Post();
    EXPECT_TRUE(CanChangePlatState(&row, 3, 200)); // nothing distributed
    EXPECT_TRUE(CanChangePlatState(&row, 70, 100)); // no budget accounting there

    // Items are separated by commas and trimmed. A blank list gives an empty string instead of a
    // broken condition such as (ID = ).
    EXPECT_EQ(BuildOrEqualsList(QStringLiteral("5, 7"), QStringLiteral("ID")), QStringLiteral("(ID = 5) or (ID = 7)"));
    EXPECT_EQ(BuildOrEqualsList(QStringLiteral("  "), QStringLiteral("ID")), QString());
    EXPECT_EQ(BuildOrEqualsList(QStringLiteral("245"), QStringLiteral("ID")), QStringLiteral("(ID = 245)"));
}

// A code may name another code to be used for penalties; one that names none is used itself.
TEST_F(PaymentRegistersTest, PenaltyCodesOfRegistersAndContracts)
{
    TOrmelMemDataSet& kbk
        = RefSet(QStringLiteral("SpKBKCDS"), {"ID:i", "KBK:s", "Name:s", "SpKBK_ID_ForPenja:s", "SpUNPReestr2_ID:i"},
            {{I(11), S("111"), S("Аренда"), S("21"), I(300)}, {I(12), S("112"), S("Найм"), S(""), I(300)},
                {I(13), S("113"), S("Земля"), S("21"), I(301)}, {I(14), S("114"), S("Земля-2"), S("21"), I(301)},
                {I(21), S("121"), S("Пени"), S(""), I(0)}});
    kbk.SetFilter(QStringLiteral("ID < 20"));
    kbk.SetFiltered(true);
    // Register 300 has code 11, which leads to 21, and code 12, which stands for itself: two
    // codes, so the text lists both and the single ID is 0. In 301 both codes lead to 21, which is
    // listed once and also returned as the ID. Register 302 has no codes.
    struct {
        int Reestr, KBK;
        const char* Text;
    } registers[] = {{300, 0, "21,12"}, {301, 21, "21"}, {302, 0, ""}};
    for (const auto& c : registers) {
        int id = -1;
        QString text;
        // True is returned even when nothing was found, so the caller has to look at the ID and
        // the text.
        EXPECT_TRUE(GetKBKForPenja(c.Reestr, nullptr, id, text));
        EXPECT_EQ(id, c.KBK) << c.Reestr;
        EXPECT_EQ(text, QString::fromUtf8(c.Text)) << c.Reestr;
    }
    EXPECT_EQ(kbk.Filter(), QStringLiteral("ID < 20"));
    // Four rows are visible again: 21 is hidden by the restored filter, although the lookup needed
    // it.
    EXPECT_EQ(kbk.RecordCount(), 4);

    // a contract with its own code: that code's penalty code, and the code itself with the constant
    MoneyWindows().ReestrTableKind = [](int AReestr) { return AReestr == 115 ? 4 : 0; };
    TOrmelMemDataSet& contract
        = RefSet(QStringLiteral("contract"), {"ID:i", "SpArDogType_ID:i", "SpKBK_ID:i"}, {{I(1), I(115), I(11)}});
    int id = 0;
    QString text;
    // Contract code 11 leads to 21, and with this constant 11 is added after it. Code 12 of the
    // same register no longer appears, since the contract's own code decides.
    SetRunConst(Svc(), QStringLiteral("SpKBK_ID_ForPenja"), QStringLiteral("Y"));
    GetKBKForPenja(300, &contract, id, text);
    EXPECT_EQ(id, 21);
    EXPECT_EQ(text, QStringLiteral("21,11"));

    // Mode 1 gives the code, mode 2 the name and then the code. Another mode or an unknown ID
    // gives an empty string.
    EXPECT_EQ(GetKBKText(12, 1), QStringLiteral("112"));
    EXPECT_EQ(GetKBKText(12, 2), QStringLiteral("Найм 112"));
    EXPECT_EQ(GetKBKText(12, 3), QString());
    EXPECT_EQ(GetKBKText(99, 1), QString());
    EXPECT_EQ(GetKBKUNPReestr2(13), 301);
    EXPECT_EQ(GetKBKUNPReestr2(99), 0);

    RefSet(QStringLiteral("SpUNPTypeCDS"), {"ID:i", "Use_SpKBK_ID_ForPenja:s"}, {{I(40), S("Y")}, {I(41), S("N")}});
    // The flag of the type counts only while register 245 is enabled; type 41 stays false even
    // then.
    bool enabled245 = false;
    MoneyWindows().ReestrEnabled = [&](int AReestr) { return AReestr == 245 && enabled245; };
    EXPECT_FALSE(UNPTypeUsesKBKForPenja(40));
    enabled245 = true;
    EXPECT_TRUE(UNPTypeUsesKBKForPenja(40));
    EXPECT_FALSE(UNPTypeUsesKBKForPenja(41));
    // without a code nothing is asked of the server
    EXPECT_EQ(GetKBKIDByCode(QString(), Variant(), 240, true, TDateTime::Today()), 0);
    EXPECT_EQ(Errors.takeLast(),
        QStringLiteral("Не удалось определить аналитический уровень (КБК) в классификаторе, так как код (КБК) не указан"));
}

// The period chosen is the one with the nearest accrual date on or after the given date, among the
// periods of one type.
TEST_F(PaymentRegistersTest, AccrualPeriodOfAType)
{
    TOrmelMemDataSet& periods
        = RefSet(QStringLiteral("SpPeriodCDS"), {"ID:i", "SpPeriodType_ID:i", "NachApMes:i", "NachApDay:i", "NachApAddYear:i"},
            {{I(1), I(1), I(3), I(31), I(0)}, {I(2), I(1), I(6), I(31), I(0)}, {I(3), I(1), I(9), I(30), I(0)},
                {I(4), I(1), I(9), I(30), I(0)}, {I(5), I(1), I(12), I(0), I(0)}, {I(6), I(2), I(1), I(10), I(1)},
                {I(7), I(3), I(13), I(1), I(0)}});
    const auto d = [](int y, int m, int day) { return TDateTime::EncodeDate(y, m, day); };
    // Type 1 has the dates 31 March, 30 June and twice 30 September. 31 March itself still belongs
    // to period 1, and the next day moves on to 2. For type 2 the added year makes the date 10
    // January 2022, which is after 31 December 2021. Type 3 has only an impossible month 13, so
    // its last period is used, and type 4 has no periods and gives null.
    struct {
        int Type;
        TDateTime Dat;
        Variant Period;
    } cases[] = {{1, d(2021, 1, 15), I(1)}, {1, d(2021, 3, 31), I(1)}, {1, d(2021, 4, 1), I(2)}, // June 31 is June 30
        {1, d(2021, 8, 1), I(4)}, // two periods on one date: the last row
        {1, d(2021, 11, 1), I(5)}, // after every date: the last period of the type (its day 0 is no date)
        {2, d(2021, 12, 31), I(6)}, // the next year's January
        {3, d(2021, 5, 1), I(7)}, {4, d(2021, 5, 1), Variant::Null()}};
    // The year goes in as 0 and comes back as the year of the date, even when no period is found.
    for (const auto& c : cases) {
        int year = 0;
        EXPECT_EQ(FindNachPeriodByType(c.Type, year, c.Dat), c.Period) << c.Type << " " << c.Dat.ToString().toStdString();
        EXPECT_EQ(year, 2021);
    }
    EXPECT_FALSE(periods.Filtered());
    EXPECT_EQ(periods.RecordCount(), 7);
    periods.SetFilter(QStringLiteral("ID > 1"));
    periods.SetFiltered(true);
    int year = 0;
    // An empty date is replaced by today when the year is filled in.
    FindNachPeriodByType(1, year, TDateTime());
    EXPECT_EQ(year, YearOfDate(TDateTime::Today()));
    EXPECT_TRUE(periods.Filtered());
    EXPECT_EQ(periods.Filter(), QStringLiteral("ID > 1"));

    RefSet(QStringLiteral("SpUNPThremeCDS"), {"ID:i", "SpPeriodType_ID:i"}, {{I(70), I(2)}, {I(71), I(0)}});
    // Theme 70 points to period type 2, whose only period is 6, so the year left from the call
    // above does not matter. Theme 71 has type 0 and therefore no period.
    EXPECT_EQ(GetNachPeriodForDog(200, year, 0, 70, d(2021, 6, 1)), I(6));
    EXPECT_TRUE(GetNachPeriodForDog(200, year, 0, 71, d(2021, 6, 1)).IsNull());
}

// For lookups whose answer depends on database rows or on the loaded reference books.
class PaymentRegistersServerTest : public MoneyFixture { };

TEST_F(PaymentRegistersServerTest, RegistersOfferedForAPayment)
{
    // Two codes share the text 99911105 but belong to registers 310 and 320, so both must be
    // offered. Register 330 has a different code and must not appear.
    Sql("insert into SpKBK (ID, Name, KBK, SpUNPReestr2_ID) values (99201, 'проба', '99911105', 310), "
        "(99202, 'проба 2', '99911105', 320), (99203, 'другой', '99911106', 330);"
        "insert into UppJournal (ID, SpUNPReestr_ID, Summa, Dat, KBK) values (99201, 200, 10, '2024-01-10', '99911105')");
    // The row carries no code of its own, so it has to be read from the stored payment.
    TOrmelMemDataSet& row = RefSet(QStringLiteral("row"), {"ID:i", "SpUNPReestr_ID:i"}, {{I(99201), I(200)}});
    QStringList tests = GetUppReestrFilter(&row).split(QStringLiteral(" or "));
    // Sorted because the order of the conditions is not part of what is checked.
    tests.sort();
    EXPECT_EQ(tests,
        (QStringList {QStringLiteral("(ID = 200)"), QStringLiteral("(ID = 245)"), QStringLiteral("(ID = 310)"),
            QStringLiteral("(ID = 320)")}));
}

TEST_F(PaymentRegistersTest, KindsOfRegistersAndTheirFlags)
{
    RefSet(QStringLiteral("SpUNPReestrCDS"), {"ID:i", "ArReestr:i", "LArReestr:i", "UNP_Ar:s", "InDogItogForDog:s"},
        {{I(200), I(115), I(0), S("N"), S("N")}, {I(210), I(0), I(157), S("N"), S("Y")},
            {I(220), I(115), I(157), S("Y"), S("N")}});
    // A register with one contract kind returns it, from either column. Register 220 has both, so
    // no single kind can be named and 0 is returned, while ar and lar are still filled. The total
    // is kept per contract if either flag is Y, as in 210 and 220, and also for 230, which has no
    // row.
    struct {
        int Reestr, Kind, Ar, LAr;
        bool ItogForDog;
    } registers[] = {{200, 115, 115, 0, false}, {210, 157, 0, 157, true}, {220, 0, 115, 157, true}, {230, 0, 0, 0, true}};
    for (const auto& c : registers) {
        int ar = -1, lar = -1;
        EXPECT_EQ(GetUNPReestrArReestr(c.Reestr, ar, lar), c.Kind) << c.Reestr;
        EXPECT_EQ(ar, c.Ar) << c.Reestr;
        EXPECT_EQ(lar, c.LAr) << c.Reestr;
        EXPECT_EQ(UNPReestrItogForDog(c.Reestr), c.ItogForDog) << c.Reestr;
    }
    RefSet(QStringLiteral("SpAllArDogTypeCDS"), {"ID:i", "requiredSpArType_ID:s"}, {{I(115), S("Y")}, {I(116), S("N")}});
    RefSet(QStringLiteral("SpArDogTypeCDS"), {"ID:i"}, {{I(115)}}); // no flag column at all
    RefSet(QStringLiteral("SpLArDogTypeCDS"), {"ID:i", "requiredSpOblNazn_ID:s", "requiredSpLComNazn_ID:s"},
        {{I(157), S("Y"), S("N")}});
    // A requirement holds only for an explicit Y: an unknown kind and a missing column both mean
    // not required.
    EXPECT_TRUE(ArDogTypeRequiresArType(115));
    EXPECT_FALSE(ArDogTypeRequiresArType(116));
    EXPECT_FALSE(ArDogTypeRequiresArType(999));
    EXPECT_FALSE(ArDogTypeRequiresArForm(115));
    EXPECT_TRUE(LArDogTypeRequiresOblNazn(157));
    EXPECT_FALSE(LArDogTypeRequiresLComNazn(157));

    RefSet(QStringLiteral("krSpSubjCDS"), {"ID:i", "Subj_ID:i", "SpPeriodType_ID:i"}, {{I(1), I(501), I(3)}});
    // The search goes by Subj_ID, not by the row's own ID, and an unknown subject gives 0.
    EXPECT_EQ(GetSubjPeriodTypeID(501), 3);
    EXPECT_EQ(GetSubjPeriodTypeID(502), 0);
    TOrmelMemDataSet& row
        = RefSet(QStringLiteral("row"), {"ID:i", "krSpReestr_ID:i", "SpKBK_ID:i"}, {{I(1), I(0), I(11)}, {I(2), I(102), I(12)}});
    // A zero in the row means the default passed in is used; the second row's 102 overrides it.
    EXPECT_EQ(GetCDSKrReestrID(&row, 101), 101);
    row.Last();
    EXPECT_EQ(GetCDSKrReestrID(&row, 101), 102);
    // The cursor stands on row 2, yet row 1 is found by its ID. A missing row or a missing column
    // gives 0.
    EXPECT_EQ(LookupKBKID(&row, 1), 11);
    EXPECT_EQ(LookupKBKID(&row, 3), 0);
    EXPECT_EQ(LookupKBKID(&RefSet(QStringLiteral("nokbk"), {"ID:i"}, {{I(1)}}), 1), 0);
    // The -1 values show that both results are reset even when the text is blank.
    int period = -1, god = -1;
    GetPlatNalPeriod(5, QStringLiteral("  "), period, god, TDateTime()); // no text: nothing asked
    EXPECT_EQ(period, 0);
    EXPECT_EQ(god, 0);
}

// A refusal comes out in one of two ways: through the callback when the change itself is
// forbidden, or through the error flag and text when the payment's code does not permit state 1.
TEST_F(PaymentRegistersTest, StateEditorsCheckTheNewState)
{
    RefSet(QStringLiteral("SpUNPReestrCDS"), {"ID:i", "BuhEnabled:s"}, {{I(200), S("N")}});
    RefSet(QStringLiteral("SpPlatStateCDS"), {"ID:i", "BuhEnabled:s"}, {{I(1), S("N")}, {I(3), S("N")}});
    TOrmelMemDataSet& row
        = RefSet(QStringLiteral("row"), {"SpPlatState_ID:i", "PSumma:c", "OSumma:c", "KBK:s"}, {{I(3), M(5000000), M(0), S("")}});
    SetRunConst(Svc(), QStringLiteral("AllowStateUtPartiallyDistPay"), QStringLiteral("N"));
    int rejected = 0;
    bool error = false;
    QString text;
    // The payment has 500 distributed and the constant is N, so the callback runs and one message
    // is shown, but the error flag stays false.
    ValidatePlatStateEdit(
        &row, 200, I(1), [&] { ++rejected; }, error, text); // distributed: no change
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(error);
    EXPECT_EQ(Errors.size(), 1);
    row.Edit();
    // With nothing distributed the first check passes from here on, so the remaining calls reach
    // the check of the code.
    row.FieldByName(QStringLiteral("PSumma")).SetAsCurrency(Currency());
    row.Post();
    ValidatePlatStateEdit(
        &row, 200, I(3), [&] { ++rejected; }, error, text); // not state 1: nothing more
    EXPECT_EQ(rejected, 1);
    EXPECT_FALSE(error);
    // state 1 for a payment whose budget code cannot be told: refused with the warning
    RefSet(QStringLiteral("SpKBKCDS"), {"ID:i", "SpPlatState_ID:i"}, {{I(11), I(1)}});
    ValidatePlatStateEdit(
        &row, 200, I(1), [&] { ++rejected; }, error, text);
    EXPECT_TRUE(error);
    EXPECT_EQ(text, QStringLiteral("Для платежа с указанным КБК операция недопустима!\r\nДля отмены нажмите Esc"));
    EXPECT_EQ(Warnings.takeLast(), text);
}

TEST_F(PaymentRegistersTest, AChosenStateIsWrittenWhenTheRulesAllow)
{
    RefSet(QStringLiteral("SpUNPReestrCDS"), {"ID:i", "BuhEnabled:s"}, {{I(200), S("N")}});
    RefSet(
        QStringLiteral("SpPlatStateCDS"), {"ID:i", "BuhEnabled:s", "Litera:s"}, {{I(1), S("N"), S("П")}, {I(3), S("N"), S("О")}});
    TOrmelMemDataSet& row = RefSet(QStringLiteral("row"), {"SpPlatState_ID:i", "PSumma:c"}, {{I(3), M(0)}});
    QStringList asked;
    int chosen = 1;
    // Takes the place of the selection window. The choice is handed back through the shared
    // SprChoice(), and its Choose field, not the returned true, says whether something was picked.
    MoneyWindows().ChooseRefBook
        = [&](db::TDataSet*, const QString& ATable, const QString& ACaption, const QStringList& AColumns) {
              asked << ATable << ACaption << AColumns;
              SprChoice().ID = chosen;
              SprChoice().Choose = chosen != 0;
              return true;
          };
    ChoosePlatState(&row, 200);
    EXPECT_EQ(asked,
        (QStringList {QStringLiteral("SpPlatState"), QStringLiteral("Классификатор статусов платежных документов"),
            QStringLiteral("Litera:c:Сокр.наим.:Сокращенное наименование")}));
    EXPECT_EQ(row.FieldByName(QStringLiteral("SpPlatState_ID")).AsInteger(), 1);
    // ChoosePlatState leaves the edit open. It must be posted here, or the browse state checked at
    // the end would say nothing about the second call.
    row.Post();
    chosen = 0; // closed without a choice
    ChoosePlatState(&row, 200);
    EXPECT_EQ(row.State(), db::dsBrowse);
}

TEST_F(PaymentRegistersServerTest, WithoutAStandInTheRegistersComeFromTheRunsReferenceBooks)
{
    MoneyWindows().RefDataSet = nullptr; // as the program runs
    // the demo's registers: 200 keeps accounts per contract, 220 does not
    EXPECT_TRUE(IsUNPReestrByDog(200));
    EXPECT_FALSE(IsUNPReestrByDog(220));
    // An unknown register would also count as by contracts, but with a warning. No warnings
    // therefore shows that the answer for 200 came from a real row.
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(QLatin1Char('|')).toStdString();
}

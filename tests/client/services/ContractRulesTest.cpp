/*
 * Checks the rules for lease contracts: terms and dates, agreements and their main contracts,
 * accrual schemes, default states, closing, groups and cadastral factors. ContractRulesTest works
 * on datasets in memory, with constants set by SetRunConst. ContractServerTest runs against a test
 * database, where some tests replace a server function to fix its answer, and CutServer ends the
 * connection to show which paths need none. Questions, warnings and errors land in lists of the
 * fixture, and replies are queued in Answers before the call that asks. Sums made by M are in
 * ten-thousandths.
 */
#include "client/services/leases/ContractRules.h"
#include "MoneyFixture.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/RentCalls.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

namespace {

// Gives a plain date, so dataset rows wrap it in Variant themselves.
TDateTime D(int y, int m, int d)
{
    return TDateTime::EncodeDate(y, m, d);
}

} // namespace

class ContractRulesTest : public LocalMoneyFixture { };

TEST_F(ContractRulesTest, TermArithmetic)
{
    // The expected values fit the days less one, divided by 365 and rounded up. One day gives 0
    // and two days give 1; 366 days give 1 and 367 give 2; from 1 January 2020 to 31 December 2024
    // there are 1826 days, which give exactly 5.
    struct {
        TDateTime Later, Earlier;
        int Years;
    } diffs[] = {{D(2020, 1, 1), D(2020, 1, 1), 0}, {D(2020, 1, 2), D(2020, 1, 1), 0}, {D(2020, 1, 3), D(2020, 1, 1), 1},
        {D(2024, 12, 31), D(2020, 1, 1), 5}, {TDateTime(367.0), TDateTime(0.0), 2}, {TDateTime(366.0), TDateTime(0.0), 1}};
    for (const auto& c : diffs)
        EXPECT_EQ(DateDiffYears(c.Later, c.Earlier), c.Years) << c.Later.ToString().toStdString();

    // With the day taken off, 1 March 2020 plus a year is 1 March 2021 and ends on 28 February.
    // From 29 February 2020 a year leads to 28 February 2021, and no second day is taken off
    // there. Four years lead to 29 February 2024, so the day does come off and leaves the 28th.
    struct {
        int Years;
        TDateTime From;
        bool WithoutDay;
        TDateTime To;
    } adds[] = {{1, D(2020, 2, 29), true, D(2021, 2, 28)}, {4, D(2020, 2, 29), true, D(2024, 2, 28)},
        {4, D(2020, 2, 29), false, D(2024, 2, 29)}, {1, D(2020, 3, 1), true, D(2021, 2, 28)},
        {2, D(2021, 5, 10), false, D(2023, 5, 10)}};
    // Whole days are compared, so a time part cannot upset the result.
    for (const auto& c : adds)
        EXPECT_EQ(AddContractYears(c.Years, c.From, c.WithoutDay).DayNumber(), c.To.DayNumber())
            << c.Years << c.From.ToString().toStdString();

    // The constant switches LArAddYears to terms without the last day, and the results equal those
    // of the first two rows above.
    SetRunConst(Svc(), QStringLiteral("LAddYearsWithoutDay"), QStringLiteral("Y"));
    EXPECT_EQ(LArAddYears(1, D(2020, 2, 29)).DayNumber(), D(2021, 2, 28).DayNumber());
    EXPECT_EQ(LArAddYears(4, D(2020, 2, 29)).DayNumber(), D(2024, 2, 28).DayNumber());

    // The day before 1 March depends on the year: 29 February in 2020, 28 February in 2019 below.
    EXPECT_EQ(PredDogCloseDate(D(2020, 3, 1), true).DayNumber(), D(2020, 2, 29).DayNumber());
    EXPECT_EQ(PredDogCloseDate(D(2020, 3, 1), false).DayNumber(), D(2020, 3, 1).DayNumber());
    EXPECT_EQ(ArchiveDateForDog(D(2019, 3, 1)).DayNumber(), D(2019, 2, 28).DayNumber());
    // An empty date becomes a far one, 1 January 2079. The lower bound is not only for empty
    // dates: 5 May 1900 also becomes 1 January 1900.
    EXPECT_EQ(DateOrMaxDate(TDateTime()).DayNumber(), D(2079, 1, 1).DayNumber());
    EXPECT_EQ(DateOrMinDate(D(1900, 5, 5)).DayNumber(), D(1900, 1, 1).DayNumber());
}

TEST_F(ContractRulesTest, WhichContractARowStandsFor)
{
    // Row 12 is an agreement to contract 10; row 10 is that contract, its own main and without a
    // parent.
    TOrmelMemDataSet& rows = RefSet(QStringLiteral("rows"), {"ID:i", "Main_ID:i", "Parent_ID:i", "IsDopSogl:i"},
        {{Variant(int32_t(12)), Variant(int32_t(10)), Variant(int32_t(10)), Variant(int32_t(1))},
            {Variant(int32_t(10)), Variant(int32_t(10)), Variant::Null(), Variant(int32_t(0))}});
    rows.First(); // the agreement
    EXPECT_EQ(GetArDogID(&rows), 10);
    // Kinds 1 and 4 take nothing from the current row and give zeros. Kinds 2 and 3 both give
    // contract 10 as main and parent, and only the mode tells them apart.
    struct {
        int AddKind;
        bool Ok;
        int Main, Parent, Mode;
    } agreement[] = {{1, true, 0, 0, 0}, {2, true, 10, 10, 1}, {3, true, 10, 10, 0}, {4, true, 0, 0, 0}};
    for (const auto& c : agreement) {
        // The outputs start at -1, so the zeros expected for kinds 1 and 4 must have been written
        // by the call.
        int m = -1, p = -1, mode = -1;
        EXPECT_EQ(GetArCardOpenIDs(&rows, c.AddKind, m, p, mode), c.Ok) << c.AddKind;
        EXPECT_EQ(std::tuple(m, p, mode), std::tuple(c.Main, c.Parent, c.Mode)) << c.AddKind;
    }
    rows.Next(); // the main contract
    EXPECT_EQ(GetArDogID(&rows), 10);
    int m = -1, p = -1, mode = -1;
    EXPECT_TRUE(GetArCardOpenIDs(&rows, 2, m, p, mode));
    // From the main contract the result is the same as from its agreement, though its own
    // Parent_ID is Null.
    EXPECT_EQ(std::tuple(m, p, mode), std::tuple(10, 10, 1));
    EXPECT_TRUE(GetArCardOpenIDs(&rows, 3, m, p, mode));
    EXPECT_EQ(std::tuple(m, p, mode), std::tuple(10, 10, 0));
    rows.Next(); // past the end
    // Kind 2 needs a current contract: it succeeded on the last row and is refused one step
    // further.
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
    // The callback hands out new row IDs, and 0 means that none was given. The first row gets 101,
    // the second gets 0, and the target must end empty, without the first row.
    EXPECT_FALSE(CopyUNPThremeRows(&target, &source, 8, 9, [&] { return ++calls == 2 ? 0 : 100 + calls; }));
    EXPECT_EQ(target.RecordCount(), 0);
    // The counter starts again, so the three rows get 101, 102 and 103.
    calls = 0;
    EXPECT_TRUE(CopyUNPThremeRows(&target, &source, 8, 9, [&] { return 100 + ++calls; }));
    ASSERT_EQ(target.RecordCount(), 3);
    target.Last();
    EXPECT_EQ(target.FieldByName(QStringLiteral("ID")).AsInteger(), 103);
    // Key_ID and Arenda_ID come from the arguments 8 and 9 in place of the source's 5; the scheme
    // is copied as it is.
    EXPECT_EQ(target.FieldByName(QStringLiteral("Key_ID")).AsInteger(), 8);
    EXPECT_EQ(target.FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 9);
    EXPECT_EQ(target.FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 33);
}

TEST_F(ContractRulesTest, TheCurrentAccrualScheme)
{
    // The rows are out of date order on purpose. Rows 3 and 4 share the latest date, 1 January
    // 2022, and the one further down wins; row 2 has no date and must not win.
    TOrmelMemDataSet& history = RefSet(QStringLiteral("history"), {"ID:i", "BegDat:d", "SpUNPThreme_ID:i"},
        {{I(1), Variant(D(2021, 1, 1)), I(31)}, {I(2), Variant::Null(), I(32)}, {I(3), Variant(D(2022, 1, 1)), I(33)},
            {I(4), Variant(D(2022, 1, 1)), I(34)}, {I(5), Variant(D(2021, 6, 1)), I(35)}});
    TOrmelMemDataSet& contract = RefSet(QStringLiteral("contract"), {"ID:i", "SpUNPThreme_ID:i"}, {{I(7), I(31)}});
    QComboBox combo;
    for (int mode : {1, 7}) {
        // Each pass starts from the first row, so finding the cursor on row 4 afterwards is the
        // work of the call.
        history.First();
        SetArCurUNPThreme(&contract, &history, &combo, mode);
        EXPECT_EQ(contract.State(), db::dsBrowse) << mode; // shown, never edited
        EXPECT_EQ(history.FieldByName(QStringLiteral("ID")).AsInteger(), 4); // the later of two equal dates
    }
    // The combo box shows in bold that a current scheme was found.
    EXPECT_TRUE(combo.font().bold());
    // Mode 2 writes the scheme into the contract and leaves the row in edit, so posting falls to
    // the caller. The combo box may be null.
    SetArCurUNPThreme(&contract, &history, nullptr, 2);
    EXPECT_EQ(contract.State(), db::dsEdit);
    EXPECT_EQ(contract.FieldByName(QStringLiteral("SpUNPThreme_ID")).AsInteger(), 34);
    contract.Post();
    TOrmelMemDataSet& none = RefSet(QStringLiteral("none"), {"ID:i", "BegDat:d", "SpUNPThreme_ID:i"});
    // An empty history clears the scheme: the 34 written above gives way to Null.
    SetArCurUNPThreme(&contract, &none, nullptr, 2);
    EXPECT_TRUE(contract.FieldByName(QStringLiteral("SpUNPThreme_ID")).IsNull());
}

TEST_F(ContractRulesTest, LandLeaseSumsRoundExactly)
{
    SetRunConst(Svc(), QStringLiteral("LRoundS"), QStringLiteral("N"));
    // 26750 units are 2.675 and round to 2.68; the negative sum rounds away from zero to -2.68,
    // and 2.6749 goes down to 2.67. A double cannot hold 2.675 exactly and lies just below it, so
    // the sum has to be rounded as Currency. Null stays Null, and the two plain doubles come back
    // equal.
    struct {
        Variant In;
        Variant Out;
    } cases[] = {{M(26750), M(26800)}, {M(-26750), M(-26800)}, {M(26749), M(26700)}, {Variant::Null(), Variant::Null()},
        {Variant(1.25), Variant(1.25)}, {Variant(2.5), Variant(2.5)}};
    for (const auto& c : cases) {
        Variant out;
        LRoundSumVariant(c.In, out);
        EXPECT_EQ(out, c.Out) << c.In.AsString().toStdString();
    }
}

TEST_F(ContractRulesTest, ContractRowsAndKinds)
{
    TOrmelMemDataSet& contract = RefSet(QStringLiteral("contract"),
        {"ID:i", "Main_ID:i", "Parent_ID:i", "SpArDogType_ID:i", "DogNum:s", "DogDat:d", "DeliveryDat:d", "PlanEndDat:d",
            "DogPlanEndDat:d"},
        {{I(7), I(7), Variant::Null(), I(115), S("1"), Variant(D(2020, 1, 1)), Variant(D(2020, 2, 1)), Variant(D(2025, 1, 1)),
            Variant(D(2024, 1, 1))}});
    // Rows 1 and 3 belong to contract 7, row 2 to contract 8, which must stay as it is.
    TOrmelMemDataSet& detail = RefSet(QStringLiteral("detail"), {"ID:i", "Arenda_ID:i", "DogNum:s", "DogDat:d", "DeliveryDat:d"},
        {{I(1), I(7), S("1"), Variant(D(2020, 1, 1)), Variant::Null()}, {I(2), I(8), S("9"), Variant::Null(), Variant::Null()},
            {I(3), I(7), S("1"), Variant::Null(), Variant::Null()}});
    // Starting on the last row shows that the walk through the details brings the cursor back to
    // row 3.
    detail.Last();
    // The Null date passed here replaces the 1 January 2020 of row 1, while DeliveryDat is taken
    // from the contract's own row.
    PropagateArDogNumDat(&contract, &detail, S("1"), Variant::Null());
    EXPECT_EQ(detail.FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    detail.First();
    EXPECT_TRUE(detail.FieldByName(QStringLiteral("DogDat")).IsNull()); // an empty date is Null
    EXPECT_EQ(detail.FieldByName(QStringLiteral("DeliveryDat")).AsDateTime().DayNumber(), D(2020, 2, 1).DayNumber());
    detail.Next();
    EXPECT_TRUE(detail.FieldByName(QStringLiteral("DeliveryDat")).IsNull()); // another contract's row
    EXPECT_EQ(detail.FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("9"));

    // The planned end of 2025 lies after the contract's 2024, so the later date is taken over.
    ExtendDogPlanEndDat(&contract);
    EXPECT_EQ(contract.FieldByName(QStringLiteral("DogPlanEndDat")).AsDateTime().DayNumber(), D(2025, 1, 1).DayNumber());
    contract.Post();

    // The table kind decides which book is searched: 157 answers 5 and is looked up among land
    // leases, any other register answers 4 and goes to the ordinary leases. It has to be set
    // before the lookups below.
    MoneyWindows().ReestrTableKind = [](int AReestr) { return AReestr == 157 ? 5 : 4; };
    RefSet(QStringLiteral("SpArDogTypeCDS"), {"ID:i", "ArhDogOnFactEndDat:s", "Formula_ID:i"}, {{I(115), S("Y"), I(4)}});
    RefSet(QStringLiteral("SpLArDogTypeCDS"), {"ID:i", "ArhDogOnFactEndDat:s", "Formula_ID:i"}, {{I(157), S("N"), I(6)}});
    RefSet(QStringLiteral("SpAllArDogTypeCDS"), {"ID:i", "IsWithoutMoney:i"}, {{I(115), I(0)}, {I(116), I(1)}, {I(117), I(1)}});
    // Kind 115 has "Y" in its book.
    EXPECT_TRUE(ArchiveDogOnFactEndDat(&contract));
    EXPECT_EQ(GetArDogTypeFormulaID(115), 4);
    EXPECT_EQ(GetArDogTypeFormulaID(157), 6);
    // A kind found in no book gives 0.
    EXPECT_EQ(GetArDogTypeFormulaID(999), 0);
    EXPECT_TRUE(IsArDogTypeWithoutMoney(116));
    EXPECT_FALSE(IsArDogTypeWithoutMoney(115));
    // An empty list counts as all without money, since no kind in it speaks against that.
    EXPECT_TRUE(ReestrMenuItemAllWithoutMoney({}));
    EXPECT_TRUE(ReestrMenuItemAllWithoutMoney({116, 117}));
    EXPECT_FALSE(ReestrMenuItemAllWithoutMoney({116, 115, 998})); // stops at 115: 998 is never looked up
    // Had 998 been looked up above, its error would be here, as the next call shows.
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_FALSE(IsArDogTypeWithoutMoney(998));
    EXPECT_EQ(Errors.takeLast(),
        QStringLiteral("Ошибка определения признака безденежности договора!\r\nДоговор с видом 998 не определен."));
}

TEST_F(ContractRulesTest, LatestRowsOfAChain)
{
    // Rows 1 to 3 form the chain of contract 1, and row 4 belongs to another one. RefSet leaves
    // the cursor on row 1, which picks the chain.
    TOrmelMemDataSet& rows
        = RefSet(QStringLiteral("rows"), {"ID:i", "Main_ID:i", "SpState_ID:i", "DeliveryDat:d", "Descript:s", "SpLArType_ID:i"},
            {{I(1), I(1), I(2), Variant(D(2020, 1, 1)), S("первый"), I(3)},
                {I(2), I(1), I(2), Variant(D(2021, 1, 1)), S("второй"), I(0)},
                {I(3), I(1), I(1), Variant(D(2023, 1, 1)), S("проект"), I(9)},
                {I(4), I(5), I(2), Variant(D(2024, 1, 1)), S("чужой"), I(8)}});
    QString descript;
    int type = 0;
    // The two results may come from different rows: the description from row 2, the latest that
    // counts, and the type from row 1, because row 2 has 0 there.
    GetLatestLArDescriptAndType(&rows, descript, type);
    EXPECT_EQ(descript, QStringLiteral("второй")); // the state-1 row of 2023 does not count
    EXPECT_EQ(type, 3); // the later row has no type
    EXPECT_EQ(rows.FieldByName(QStringLiteral("ID")).AsInteger(), 1);

    TOrmelMemDataSet& subjects
        = RefSet(QStringLiteral("subjects"), {"ID:i", "Subj_ID:i", "SpSubjType_ID:i", "BegDat:d", "EndDat:d"},
            {{I(1), I(10), I(1), Variant(D(2020, 1, 1)), Variant(D(2021, 12, 31))},
                {I(2), I(20), I(1), Variant(D(2023, 1, 1)), Variant::Null()},
                {I(3), I(30), I(1), Variant(D(2022, 6, 1)), Variant::Null()},
                {I(4), I(40), I(2), Variant(D(2022, 1, 1)), Variant::Null()}});
    // The current subject, of type 1, ends on 31 December 2021. Of the later ones of the same
    // type, 30 starts in June 2022 and 20 in January 2023, so the nearer one is next. Subject 40
    // starts earlier still, but is of type 2.
    EXPECT_EQ(GetNextSubjAfterEndDat(&subjects), 30);
    EXPECT_EQ(subjects.FieldByName(QStringLiteral("ID")).AsInteger(), 1);
    // Row 4 is open-ended, so nobody can follow it.
    subjects.Last();
    EXPECT_EQ(GetNextSubjAfterEndDat(&subjects), 0); // no end date
}

TEST_F(ContractRulesTest, TheAddMenuOfContracts)
{
    QMenu menu;
    // The checks go by position: 0 is a new contract, 1 an agreement, 2 a subordinate contract.
    // The order here has to stay.
    for (const char* c :
        {"Добавить новый договор", "Добавить доп.соглашение к текущему договору", "Добавить подчиненный договор"})
        menu.addAction(QString::fromUtf8(c));
    TOrmelMemDataSet& list = RefSet(QStringLiteral("list"), {"ID:i", "Parent_ID:i", "IsDopSogl:i"});
    SetArAddMenuDefault(&menu, &list); // an empty list: only a new contract
    EXPECT_EQ(menu.defaultAction(), menu.actions()[0]);
    EXPECT_FALSE(menu.actions()[1]->isEnabled() || menu.actions()[2]->isEnabled());
    list.AppendRecord({I(5), Variant::Null(), I(0)});
    list.AppendRecord({I(6), I(5), I(1)});
    list.AppendRecord({I(7), I(5), I(0)});
    // The default offers more of what the current row is: a main contract gives a new contract, an
    // agreement gives another agreement. Row 7 is a subordinate contract and gives no default.
    struct {
        int Row, Default;
    } rows[] = {{5, 0}, {6, 1}, {7, -1}};
    for (const auto& r : rows) {
        list.Locate(QStringLiteral("ID"), I(r.Row));
        SetArAddMenuDefault(&menu, &list);
        // The empty list had disabled both items in this same menu, so they must be enabled again.
        EXPECT_TRUE(menu.actions()[1]->isEnabled() && menu.actions()[2]->isEnabled());
        EXPECT_EQ(menu.defaultAction(), r.Default < 0 ? nullptr : menu.actions()[r.Default]) << r.Row;
    }
}

class ContractServerTest : public MoneyFixture {
protected:
    // One contract row with a fixed start of 1 March 2020 and kind 115. Main_ID repeats AID even
    // for an agreement, so the tests tell one by its parent and IsDopSogl.
    TOrmelMemDataSet& Contract(int AID, const Variant& AParent, int AIsDopSogl, int APred = 0)
    {
        return RefSet(QStringLiteral("contract"),
            {"ID:i", "Main_ID:i", "Parent_ID:i", "IsDopSogl:i", "PredArenda_ID:i", "BegDat:d", "SpArDogType_ID:i"},
            {{Variant(int32_t(AID)), Variant(int32_t(AID)), AParent, Variant(int32_t(AIsDopSogl)), Variant(int32_t(APred)),
                Variant(TDateTime::EncodeDate(2020, 3, 1)), Variant(int32_t(115))}});
    }
    // Makes the server's balance function answer one fixed sum; below zero is an overpayment. The
    // function is dropped first because PostgreSQL cannot change a return type by replacing it.
    // The value goes into the SQL as text, so it has to be a number literal.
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
    // From here on a call to the server would fail, so the refusals below must come from the row
    // and the arguments alone.
    CutServer();
    EXPECT_FALSE(CloseDogWithDebtCheck(&agreement));
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Операция доступна только для договора\r\n\r\nОперация не выполнена")});
    // Closing the previous contract on save skips an agreement without a word: the only warning
    // stays the one from the explicit command above.
    EXPECT_EQ(ClosePredDogOnSave(&agreement, 0, 2, true), 0);
    TOrmelMemDataSet& earlyState = Contract(12, Variant::Null(), 0, 10);
    // This row is a contract of its own with a previous one, so it is the state argument, 1
    // instead of 2, that stops the closing.
    EXPECT_EQ(ClosePredDogOnSave(&earlyState, 0, 1, true), 0);
    EXPECT_EQ(Warnings.size(), 1);
}

TEST_F(ContractServerTest, ClosingAsksAboutTheBalance)
{
    // Any contract without a parent will do, so the test takes the first one in the database.
    const int id = SqlText("select min(ID) from Arenda where Parent_ID is null").toInt();
    ASSERT_GT(id, 0);
    TOrmelMemDataSet& contract = Contract(id, Variant::Null(), 0);
    Debt("-150.5");
    // The reply has to be queued before the call, which asks its question at once.
    Answers = {2}; // "Отмена"
    EXPECT_FALSE(CloseDogWithDebtCheck(&contract));
    ASSERT_EQ(Questions.size(), 1);
    // The sign turns into a word: -150.5 is shown as an overpayment of 150,5.
    EXPECT_EQ(Questions[0], QStringLiteral("По состоянию на текущую дату общая переплата по договору составляет 150,5 руб.\r\n"));
    // Cancelling must leave the server's row untouched; a Null flag counts as not closed.
    EXPECT_EQ(
        SqlText(("select coalesce(IsClosed, 'N') from Arenda where ID = " + std::to_string(id)).c_str()), QStringLiteral("N"));

    // A millionth of a rouble counts as no balance, so the contract is closed without a question.
    Debt("0.000001");
    Questions.clear();
    CloseDogWithDebtCheck(&contract);
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(SqlText(("select IsClosed from Arenda where ID = " + std::to_string(id)).c_str()), QStringLiteral("Y"));
}

TEST_F(ContractServerTest, DefaultStatesAndSchemesOfKinds)
{
    // Kind 115 has a state for contracts, another for agreements and no scheme; kind 116 lacks the
    // contract state but has scheme 44.
    RefSet(QStringLiteral("SpArDogTypeCDS"), {"ID:i", "DefSpState_ID:i", "DefSpState_ID_DS:i", "SpUNPThreme_ID:i"},
        {{I(115), I(1), I(2), I(0)}, {I(116), Variant::Null(), I(3), I(44)}});
    RefSet(QStringLiteral("SpLArDogTypeCDS"), {"ID:i", "DefSpState_ID:i", "DefSpState_ID_DS:i", "SpUNPThreme_ID:i"},
        {{I(157), I(21), I(3), I(45)}});
    // Gives 0 when the database has no such register, and then the check at the end is skipped.
    const int taxReestr = SqlText("select min(ID) from cfg.SpType where cfgSpQueryName_ID = 6").toInt();
    // Each function reads its own book and falls back differently: a lease state that is missing
    // or Null becomes 0, a land lease state becomes 1. So 157 gives 0 as a lease and 21 as a land
    // lease, and 116 without an agreement gives 0 and 1.
    struct {
        int Reestr;
        bool ForDS;
        int Lease, LandLease;
    } cases[] = {{115, false, 1, 1}, {115, true, 2, 1}, {116, false, 0, 1}, {116, true, 3, 1}, {157, false, 0, 21},
        {157, true, 0, 3}, {999, false, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetDefArDogState(c.Reestr, c.ForDS), c.Lease) << c.Reestr;
        EXPECT_EQ(GetDefLArDogState(c.Reestr, c.ForDS), c.LandLease) << c.Reestr;
    }
    if (taxReestr > 0) {
        // Such a register has no row in either book above, yet its state is 5.
        EXPECT_EQ(GetDefArDogState(taxReestr, false), 5);
    }
    EXPECT_EQ(GetUNPThremeForArDog(200, 0, 116), 44); // no contract: never asks the server
    EXPECT_EQ(GetUNPThremeForArDog(200, 0, 157), 45);
    // The book holds 0 for kind 115, and that is returned as it stands.
    EXPECT_EQ(GetUNPThremeForArDog(200, 0, 115), 0);
}

TEST_F(ContractServerTest, GroupsOfContracts)
{
    const int id = SqlText("select min(ID) from Arenda where Parent_ID is null").toInt();
    // A contract without a group reads as group 0, which is also what the calls below take.
    const int group = SqlText(("select coalesce(Group_ID, 0) from Arenda where ID = " + std::to_string(id)).c_str()).toInt();
    int newGroup = 0;
    QString err;
    EXPECT_FALSE(ServerInGroupDog(QStringLiteral("Arenda"), group, 987654, newGroup, err));
    EXPECT_EQ(err, QStringLiteral("Договор с кодом 987654 в базе не найден!"));
    // Joining the group the contract is already in succeeds and keeps the number.
    EXPECT_TRUE(ServerInGroupDog(QStringLiteral("Arenda"), group, id, newGroup, err)) << err.toStdString();
    EXPECT_EQ(newGroup, group);
    // Takes the other members out, so the contract is alone in its group and there is nothing left
    // to leave.
    Sql(("update Arenda set Group_ID = null where Group_ID = " + std::to_string(group) + " and ID <> " + std::to_string(id))
            .c_str());
    EXPECT_FALSE(ServerOutGroupDog(QStringLiteral("Arenda"), group, id, newGroup, err));
    EXPECT_EQ(err, QStringLiteral("Данный договор не состоит в группе с другими договорами. Операция не требуется!"));
    CutServer();
    // Emptied so that the message of the call before cannot pass for the one expected here.
    err.clear();
    // A lost connection comes back as false with a text in err, not as an exception.
    EXPECT_FALSE(ServerInGroupDog(QStringLiteral("Arenda"), group, id, newGroup, err));
    EXPECT_FALSE(err.isEmpty());
}

TEST_F(ContractServerTest, CadastralFactorOfALandPurpose)
{
    // The replacement gives 1.25 for quarter 5 and raises an error for any other, so the quarter
    // alone picks success or refusal. PostgreSQL does not rename parameters when it replaces a
    // function, hence the drop.
    Sql("drop function public.LGetKvartalNaznVal(integer, integer, timestamp);"
        "create function public.LGetKvartalNaznVal(v_k integer, v_n integer, v_dat timestamp) returns numeric "
        "language plpgsql as $$ begin if v_k = 5 then return 1.25; end if; raise exception 'нет коэффициента'; end $$;");
    TOrmelMemDataSet& plot = RefSet(QStringLiteral("plot"), {"ID:i", "SpKvartal_ID:i", "KNum:s"}, {{I(1), I(5), S("66:41:01")}});
    // The purpose row starts with the plot's quarter and number, so at first there is no change to
    // find.
    TOrmelMemDataSet& nazn
        = RefSet(QStringLiteral("nazn"), {"ID:i", "SpKvartal_ID:i", "SpLKNazn_ID:i", "KNum:s", "KNum2:s", "K:c"},
            {{I(1), I(5), I(3), S("66:41:01"), S(""), Variant::Null()}});
    // nothing changed and only changes asked for: nothing is asked
    EXPECT_TRUE(RefreshKvartalNaznVal(&plot, &nazn, true, -1, QStringLiteral("K")));
    EXPECT_TRUE(nazn.FieldByName(QStringLiteral("K")).IsNull());
    EXPECT_TRUE(RefreshKvartalNaznVal(&plot, &nazn, false, -1, QStringLiteral("K")));
    // 1.25 from the server is 12500 units.
    EXPECT_EQ(nazn.FieldByName(QStringLiteral("K")).AsCurrency(), Currency::FromUnits(12500));
    plot.Edit();
    // Quarter 6 now differs from the purpose row's 5, so even a call for changes only has to ask,
    // and the function above refuses.
    plot.FieldByName(QStringLiteral("SpKvartal_ID")).SetAsInteger(6);
    plot.FieldByName(QStringLiteral("KNum")).SetAsString(QStringLiteral("66:41:02"));
    plot.Post();
    // the plot's quarter and number come over; the server's refusal reaches the card
    try {
        RefreshKvartalNaznVal(&plot, &nazn, true, -1, QStringLiteral("K"));
        ADD_FAILURE() << "no error";
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Ошибка в ходе обновления информации о кадастровой стоимости!")));
    }
    // The copied values stay although the factor was refused: they are written before the server
    // is asked.
    EXPECT_EQ(nazn.FieldByName(QStringLiteral("SpKvartal_ID")).AsInteger(), 6);
    EXPECT_EQ(nazn.FieldByName(QStringLiteral("KNum")).AsString(), QStringLiteral("66:41:02"));
}

TEST_F(ContractServerTest, RecordsAndAccrualsOnTheServer)
{
    // An ID taken from the table itself is sure to exist; the one below is far beyond those in
    // use.
    const int obj = SqlText("select min(ID) from Appart").toInt();
    ASSERT_GT(obj, 0);
    EXPECT_TRUE(ObjExistsOnServer(obj));
    EXPECT_FALSE(ObjExistsOnServer(987654321));
    // the demo's contract 1 has rent accrued up to 31.03.2024
    EXPECT_FALSE(WarnNachAfterDat(200, 6, TDateTime::EncodeDate(2020, 1, 1)));
    // Accruals up to the very date asked about are not later than it, so 31 March gives no
    // message.
    EXPECT_FALSE(WarnNachAfterDat(200, 1, TDateTime::EncodeDate(2024, 3, 31)));
    EXPECT_FALSE(WarnNachAfterDat(210, 1, TDateTime::EncodeDate(2020, 3, 1))); // another register's
    EXPECT_TRUE(Infos.isEmpty());
    // Asked about 1 March, the same accruals run past the date and the message appears.
    EXPECT_TRUE(WarnNachAfterDat(200, 1, TDateTime::EncodeDate(2024, 3, 1)));
    EXPECT_EQ(Infos.takeLast(),
        QStringLiteral(
            "Найдены начисления позже 01.03.2024\r\n\r\nВозможно необходимо выполнить переначисление платы по договору!"));
}

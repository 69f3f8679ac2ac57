/*
 * Checks the rules applied to a row of a dataset before it is accepted: overlapping periods,
 * shares of a whole, unique values, tenants' start dates, and subjects that already have accruals.
 * The rules take the current row as the one under test and compare it with the others, so the
 * tests position the dataset before the call. Where a rule walks the rows, the tests also check
 * that it comes back to its row. Settings and open cards are shared state that the tests set
 * first.
 */
#include "client/services/checks/RowRules.h"
#include "CheckFixtures.h"
#include "ServicesFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class RowRulesTest : public LocalServicesFixture {
protected:
    OpenCardsReset FReset;
};

// The row under test is the last one; the answers of the overlap rule for the rows before it.
TEST_F(RowRulesTest, PeriodsOverlap)
{
    struct TCase {
        const char* Name;
        std::vector<std::vector<Variant>> Rows; // ID, Key, BegDat, EndDat, Linked, MayCross
        bool AutoCorrect;
        bool Expected;
        // Empty when the first row must stay open, which also shows that a refused or exempt case
        // changes nothing.
        Variant ClosedEnd; // EndDat of the first row afterwards
    };
    // With correction on, a row open since 1 January 2019 is closed on 31 December 2019, the day
    // before the new row begins. Correction helps open rows only: a period lying inside another is
    // refused either way round. Periods that end on 31 December and begin on 1 January share no
    // day. Another key, a nonzero Linked or MayCross "Y" on the tested row lifts the rule even
    // with correction off.
    const std::vector<TCase> cases = {
        {"open row after an open row, corrected",
            {{I(1), I(7), D(2019, 1, 1), N(), I(0), S("N")}, {I(2), I(7), D(2020, 1, 1), N(), I(0), S("N")}}, true, true,
            D(2019, 12, 31)},
        {"open row after an open row, not corrected",
            {{I(1), I(7), D(2019, 1, 1), N(), I(0), S("N")}, {I(2), I(7), D(2020, 1, 1), N(), I(0), S("N")}}, false, false, N()},
        {"a row inside another's period",
            {{I(1), I(7), D(2019, 1, 1), D(2019, 12, 31), I(0), S("N")},
                {I(2), I(7), D(2019, 3, 1), D(2019, 4, 1), I(0), S("N")}},
            true, false, D(2019, 12, 31)},
        {"another row inside the posted one",
            {{I(1), I(7), D(2019, 3, 1), D(2019, 4, 1), I(0), S("N")},
                {I(2), I(7), D(2019, 1, 1), D(2019, 12, 31), I(0), S("N")}},
            true, false, D(2019, 4, 1)},
        {"touching periods",
            {{I(1), I(7), D(2019, 1, 1), D(2019, 12, 31), I(0), S("N")}, {I(2), I(7), D(2020, 1, 1), N(), I(0), S("N")}}, true,
            true, D(2019, 12, 31)},
        {"another key", {{I(1), I(8), D(2019, 1, 1), N(), I(0), S("N")}, {I(2), I(7), D(2019, 6, 1), N(), I(0), S("N")}}, false,
            true, N()},
        {"a linked row", {{I(1), I(7), D(2019, 1, 1), N(), I(5), S("N")}, {I(2), I(7), D(2019, 6, 1), N(), I(0), S("N")}}, false,
            true, N()},
        {"the row may cross", {{I(1), I(7), D(2019, 1, 1), N(), I(0), S("N")}, {I(2), I(7), D(2019, 6, 1), N(), I(0), S("Y")}},
            false, true, N()},
    };
    for (const TCase& c : cases) {
        CheckSettings().AutoCorrectCrossPeriods = c.AutoCorrect;
        auto ds = MakeRows({"ID:i", "Key_ID:i", "BegDat:d", "EndDat:d", "Linked:i", "MayCross:s"}, c.Rows);
        ds->Last();
        EXPECT_EQ(CheckPeriodsOverlap(ds.get(), QStringLiteral("Key_ID")), c.Expected) << c.Name;
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), 2) << c.Name << ": the row is current again";
        EXPECT_FALSE(ds->ControlsDisabled()) << c.Name;
        ds->First();
        const Variant end = ds->FieldByName(QStringLiteral("EndDat")).Value();
        EXPECT_EQ(end.IsEmptyOrNull(), c.ClosedEnd.IsEmptyOrNull()) << c.Name;
        // The dates are compared only when both exist; a mismatch in emptiness has already been
        // reported by the line above.
        if (!end.IsEmptyOrNull() && !c.ClosedEnd.IsEmptyOrNull()) {
            EXPECT_EQ(end.AsDateTime().DateOf(), c.ClosedEnd.AsDateTime()) << c.Name;
        }
    }
    CheckSettings().AutoCorrectCrossPeriods = false;
    CheckSettings().ShiftDown = [] { return true; };
    // These rows have no key, link or crossing columns, so the rule must also work without them.
    // Both periods are open and overlap, so only the Shift hook can make the first call pass.
    auto ds = MakeRows({"ID:i", "BegDat:d", "EndDat:d"}, {{I(1), D(2019, 1, 1), N()}, {I(2), D(2019, 6, 1), N()}});
    EXPECT_TRUE(CheckPeriodsOverlap(ds.get())); // Shift held: no test
    CheckSettings().ShiftDown = nullptr;
    EXPECT_FALSE(CheckPeriodsOverlap(ds.get()));
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(RowRulesTest, SharesAddUpToOne)
{
    struct TCase {
        const char* Name;
        std::vector<std::vector<Variant>> Rows; // ID, SpSubjType_ID, BegDat, EndDat, Dolja_Up, Dolja_Down, Linked
        bool Expected;
    };
    // A share is Dolja_Up / Dolja_Down, or Dolja_Up alone when the denominator is empty. The sum
    // may stay below one but not exceed it: 1/2 + 2/3 = 7/6 is refused, while 1/2 alone passes.
    // Types 1 and 11 are added together, so 2/3 + 1/2 is refused there, but type 10 is counted
    // apart. Two whole shares pass when their periods do not meet or when one row is linked.
    const std::vector<TCase> cases = {
        {"1/2 + 1/2",
            {{I(1), I(1), N(), N(), Variant(1.0), Variant(2.0), I(0)}, {I(2), I(1), N(), N(), Variant(1.0), Variant(2.0), I(0)}},
            true},
        {"1/2 + 2/3",
            {{I(1), I(1), N(), N(), Variant(1.0), Variant(2.0), I(0)}, {I(2), I(1), N(), N(), Variant(2.0), Variant(3.0), I(0)}},
            false},
        {"0.5 without a denominator", {{I(1), I(1), N(), N(), Variant(0.5), N(), I(0)}}, true},
        {"1/3 three times",
            {{I(1), I(1), N(), N(), Variant(1.0), Variant(3.0), I(0)}, {I(2), I(1), N(), N(), Variant(1.0), Variant(3.0), I(0)},
                {I(3), I(1), N(), N(), Variant(1.0), Variant(3.0), I(0)}},
            true},
        {"types 1 and 11 together",
            {{I(1), I(11), N(), N(), Variant(2.0), Variant(3.0), I(0)}, {I(2), I(1), N(), N(), Variant(1.0), Variant(2.0), I(0)}},
            false},
        {"another type apart",
            {{I(1), I(10), N(), N(), Variant(2.0), Variant(3.0), I(0)}, {I(2), I(1), N(), N(), Variant(1.0), Variant(2.0), I(0)}},
            true},
        {"periods apart",
            {{I(1), I(1), D(2018, 1, 1), D(2018, 12, 31), Variant(1.0), Variant(1.0), I(0)},
                {I(2), I(1), D(2019, 1, 1), N(), Variant(1.0), Variant(1.0), I(0)}},
            true},
        {"a linked row",
            {{I(1), I(1), N(), N(), Variant(1.0), Variant(1.0), I(3)}, {I(2), I(1), N(), N(), Variant(1.0), Variant(1.0), I(0)}},
            true},
    };
    for (const TCase& c : cases) {
        auto ds = MakeRows({"ID:i", "SpSubjType_ID:i", "BegDat:d", "EndDat:d", "Dolja_Up:f", "Dolja_Down:f", "Linked:i"}, c.Rows);
        ds->Last();
        // The field name is passed in lower case although the column is SpSubjType_ID, so the
        // lookup must ignore case.
        EXPECT_EQ(CheckSubjDoljaSum(ds.get(), QStringLiteral("spsubjtype_id")), c.Expected) << c.Name;
    }
}

TEST_F(RowRulesTest, UniqueValuesAndTenants)
{
    auto ds = MakeRows({"ID:i", "Code:s", "LastAccess:d"}, {{I(1), S("A"), N()}, {I(2), S("B"), N()}, {I(3), S("A"), N()}});
    ds->Last();
    EXPECT_FALSE(CheckFieldValueUnique(ds.get(), QStringLiteral("Code")));
    EXPECT_EQ(LastDuplicateID(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ID")).AsInteger(), 3);
    EXPECT_EQ(ds->State(), db::dsEdit); // kept modified through LastAccess
    // The check leaves the row in edit state; the edit is dropped before moving on to the row with
    // code B.
    ds->Cancel();
    ds->First();
    ds->Next();
    EXPECT_TRUE(CheckFieldValueUnique(ds.get(), QStringLiteral("Code")));

    // ID, SpSubjType_ID, BegDat
    auto subj = MakeRows({"ID:i", "SpSubjType_ID:i", "BegDat:d"}, {{I(1), I(1), N()}});
    EXPECT_TRUE(CheckTenantBegDat(subj.get()));
    // A lone undated row was accepted. Once a dated row of type 10 stands beside it, the same type
    // 1 row needs a start date. AppendRecord leaves the new row current, hence the return to the
    // first.
    subj->AppendRecord({I(2), I(10), D(2020, 1, 1)});
    subj->First();
    EXPECT_FALSE(CheckTenantBegDat(subj.get()));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Дата начала действия арендатора/ссудополучателя  должна быть указана!")});
}

TEST_F(RowRulesTest, ContractSubjectWithAccruals)
{
    auto accruals = MakeRows({"ID:i", "Subj_ID:i"}, {{I(1), I(300)}, {I(2), I(300)}});
    auto contract = MakeRows({"ID:i"}, {{I(40)}});
    // ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator
    auto subj = MakeRows({"ID:i", "Arenda_ID:i", "Subj_ID:i", "SpSubjType_ID:i", "BegDat:d", "EndDat:d", "IsTestator:s"},
        {{I(1), I(40), I(300), I(1), D(2019, 1, 1), N(), S("N")}});
    StandInCard card;
    card.Main = contract.get();
    card.Accruals = accruals.get();
    // The rule finds the accruals through this shared pointer, which refers to a local card and is
    // valid only within the test.
    OpenCards().ArCard = &card;
    EXPECT_FALSE(CheckDogSubjInNachPlat(0, 0, subj.get(), true));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Нельзя удалить субъекта, т.к. он фигурирует в таблице начислений/платежей!")});
    // the same subject still a tenant in another row: nothing is looked at
    subj->AppendRecord({I(2), I(40), I(300), I(1), D(2021, 1, 1), N(), S("N")});
    // The count is kept to show that the early exit happens before the card is asked to make a
    // tab.
    const int tabs = card.TabsMade;
    EXPECT_TRUE(CheckDogSubjInNachPlat(300, 0, subj.get(), true));
    EXPECT_EQ(card.TabsMade, tabs);
    // replaced by another subject: the accruals form moves the rows
    subj->Last();
    // The second row changes from 300 to 301 and is still being edited during the check, which
    // must neither post nor cancel it.
    subj->Edit();
    subj->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(301);
    EXPECT_TRUE(CheckDogSubjInNachPlat(300, 301, subj.get(), false));
    EXPECT_EQ(subj->State(), db::dsEdit);
    EXPECT_TRUE(card.SubjectChanges.empty()); // 300 is still the first row's tenant
}

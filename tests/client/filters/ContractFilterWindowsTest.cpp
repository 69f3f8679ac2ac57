// The contract, subject, claims, queue and payment-journal filter windows over a real ormhost on the
// demo database: what a window builds for given choices (its condition and phrase), that every built
// condition runs on the server's register query, that what the user types stays a value, the window's
// messages, the quick-search history on disk, and one register list filtered from its button as a user
// does it.
#include "../shell/MainWindowFixture.h"
#include "client/filters/contracts/FilterWindows.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/filters/objects/AppartLandFilterForm.h"
#include "client/filters/objects/FilterWindow.h"
#include "client/filters/objects/Fragments.h"
#include "client/filters/objects/LandFilterForm.h"
#include "client/forms/ReestrListForm.h"
#include "client/payments/UppJournalForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "client/subjects/UrFizSpisForm.h"
#include "db/DataSet.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelTreeListCombo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <ostream>
#include <set>

// GoogleTest looks a PrintTo up by the argument's type, so it has to stand in the namespace
// QString lives in. The two macros open that namespace when Qt is built inside one and expand to
// nothing otherwise. With it a failed EXPECT_EQ on QStrings prints readable text instead of a list
// of characters.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

QString U(const char* AText)
{
    // The case tables hold their Russian texts as const char*, and QStringLiteral takes literals
    // alone, so the texts are turned into QString here, read as UTF-8.
    return QString::fromUtf8(AText);
}

// Items of the register tree, given to a window's Init. The window takes from the item which tabs
// and rows it shows, so the same window class may behave differently for two items; a 0 in a case
// table below means that Init is not called.
constexpr int kLeaseItem = 10; // "Аренда имущества" of the demo register tree
constexpr int kLandLeaseItem = 11;
constexpr int kPersonsItem = 8;
constexpr int kLegalItem = 7;
constexpr int kClaimsItem = 27;
constexpr int kQueueItem = 28;
constexpr int kAppartLandItem = 37; // "Имущество и земельные участки"

// The tests share one route: a window is filled, BuildFilterProc writes WhereFilterSQL and
// FinalWhereFilterSQL, and RunsOnServer or IdsOnServer opens the register's query with the final
// one. Sql and SetConst change the demo data past the client, over a connection of their own, so a
// book or constant the client has read already must be reopened or dropped before the change
// shows.
class ContractFilterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // ASSERT in the base SetUp ends that function alone; the flag keeps this one from going on
        // to use Svc() and *FDM after a failed start.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true; // the demo administrator's log-in says so
        FMain = std::make_unique<TMain>(*FDM); // the register queries are the main window's
    }
    void TearDown() override
    {
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<TMain> FMain;
    std::string Sql(const std::string& AText)
    {
        // Each call opens a connection, runs the text and returns one value as text. Texts that
        // change data end in "select 1", which gives PgValue a value to return; without it the
        // last statement would have no result row.
        PgConn c = Db();
        return PgValue(c.get(), AText);
    }
    // The window's final condition on its register's query opens on the server; the rows it gave.
    int RunsOnServer(int AQueryKind, const QString& AWhere)
    {
        // A refused condition gives -1 and an accepted one the number of its rows, so "at least 0"
        // in the tests means that the server took the SQL, even when no row matches. What Warnings
        // and Errors have gathered goes into the failure text.
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(AQueryKind);
        if (!SetDataSetWhereSQL(list.get(), AWhere)) {
            ADD_FAILURE() << "kind " << AQueryKind << " refused: " << AWhere.toStdString() << " "
                          << Warnings.join(QLatin1Char('|')).toStdString() << Errors.join(QLatin1Char('|')).toStdString();
            return -1;
        }
        int n = 0;
        for (list->First(); !list->Eof(); list->Next())
            ++n;
        return n;
    }
    // A system constant as the department sets it, read anew by the client.
    void SetConst(const char* AName, const char* AValue)
    {
        // The name is deleted without regard to case and then inserted with the next free ID (1 in
        // an empty table), so the constant ends up there once, whether or not the demo database
        // had it.
        Sql(std::string("delete from Const where lower(WorkName) = lower('") + AName
            + "'); insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), '" + AName + "', '"
            + AValue + "'); select 1");
        // The client keeps the constants it has read; a value written straight into the table
        // would stay unseen without this.
        services::ClearConstCache();
    }
    // The IDs of those rows, in order, joined by commas.
    std::string IdsOnServer(int AQueryKind, const QString& AWhere)
    {
        // A refused condition gives "-", an accepted one without rows an empty text, so a case
        // that expects no rows cannot be passed by a condition the server rejected.
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(AQueryKind);
        if (!SetDataSetWhereSQL(list.get(), AWhere)) {
            ADD_FAILURE() << "kind " << AQueryKind << " refused: " << AWhere.toStdString();
            return "-";
        }
        std::vector<int> ids;
        for (list->First(); !list->Eof(); list->Next())
            ids.push_back(list->FieldByName(QStringLiteral("ID")).AsInteger());
        // Sorted as numbers before they are joined: 302, 309, 319 and 15160 come in this order,
        // while sorted as text 15160 would come first. Tests that compare the result have to list
        // their IDs the same way.
        std::sort(ids.begin(), ids.end());
        std::string r;
        for (int id : ids)
            r += (r.empty() ? "" : ",") + std::to_string(id);
        return r;
    }
};

// One choice in a window and what its condition must hold.
struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
    // The register item for Init, or 0 for the journal window, which is used here without one.
    int Item;
    std::function<void(TCriteriaFilterFrm&)> Choose;
    std::vector<const char*> Holds; // pieces of WhereFilterSQL, in this order
    // Set where the place matters as well as the text: the condition has to begin with it. Null
    // leaves the check out.
    const char* StartsWith = nullptr;
    std::vector<const char*> Lacks = {}; // pieces it must not hold
};

template <typename T> std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make()
{
    // Wraps the constructor in a function, so a table can name a window class without making a
    // window. kTreeCases is built before main runs, when no QApplication exists yet and a QWidget
    // could not be made.
    return [] { return std::unique_ptr<TCriteriaFilterFrm>(new T()); };
}

void CheckFirst(TCriteriaFilterFrm& f, const char* AName)
{
    // Null when the criterion is edited by something other than a check list. ASSERT ends this
    // helper alone, so the calling test goes on after the failure is recorded.
    auto* c = dynamic_cast<ui::TOrmelCheckComboBox*>(f.Editor(QString::fromLatin1(AName)));
    ASSERT_NE(c, nullptr) << AName;
    // An empty choice makes the window fill the list from its book and leaves nothing ticked;
    // before that the list may be empty and have no row 0 to tick.
    f.CheckIDs(QString::fromLatin1(AName), {});
    ASSERT_GT(c->count(), 0) << AName << ": its book has rows in the demo database";
    c->SetChecked(0, true);
}

} // namespace

TEST_F(ContractFilterTest, EachChoiceBuildsItsConditionAndTheConditionRuns)
{
    // Without this constant the row is hidden, and a hidden row adds nothing to the condition, so
    // the case that chooses AutoProlongEdit would find no piece of it. It has to be set before the
    // windows are made.
    SetConst("LAutoProlongVisible", "Y"); // the land window's prolongation row is shown
    const TCase cases[] = {
        {"number contains, negated", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // The negation goes around the criterion from outside: the same text stands among
                // the pieces and as the beginning, so nothing may come before "NOT (".
                f.SetOp("DogNum", U("Содержит"));
                f.SetText("DogNum", "12");
                f.NotCB->setChecked(true);
            },
            {"NOT (IsNull(M.DogNum,'') ilike '%12%'"}, "NOT (IsNull(M.DogNum,'') ilike '%12%'"},
        {"in contracts and agreements", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetText("DogNum", "12");
                // Position 1 looks through the whole chain of a contract. The test on M.DogNum
                // moves into an Exists over a second copy of the table, AllM, joined by Main_ID,
                // so a main contract is found by the number of one of its agreements.
                f.SubObjEdit->setCurrentIndex(1);
            },
            {"Where AllM.Main_ID=M.Main_ID /*все подобъекты*/ And\r\n", "IsNull(AllM.DogNum,'') ilike '%12%'"},
            "Exists(Select AllM.ID From Arenda AllM"},
        {"only in agreements", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetText("DogNum", "1");
                // Position 2 adds that AllM has a parent, which leaves the main contract itself
                // out of the search.
                f.SubObjEdit->setCurrentIndex(2);
            },
            {"Not AllM.Parent_ID Is Null And"}, "Exists(Select AllM.ID From Arenda AllM"},
        {"previous contract present", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) { f.SetOp("PredArenda", U("Присутствует")); },
            {"Exists(Select M.ID From Arenda M Where M.ID=MainM.PredArenda_ID \r\n    )"}},
        {"follow-up contract missing", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) { f.SetOp("NextArenda", U("Отсутствует")); },
            {"Not(Exists(Select M.ID From Arenda M Where M.PredArenda_ID=MainM.ID \r\n    ))"}},
        {"penalty rate", Make<TArendaFilterFrm>(), kLeaseItem, [](TCriteriaFilterFrm& f) { CheckFirst(f, "PenjaKoefName"); },
            {"Exists (Select Koef.id from Koef With (NoLock) Left Outer Join SpKoef", "IsNull(sysSpGroup_ID,0) = 1 and"}},
        {"planned end compared over the chain", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // The date is compared with the latest planned end of the chain, not with the
                // row's own. A contract planned to end in 2019 with an agreement until 2021 has
                // the maximum 2021 and passes "> '20200101'".
                f.SetOp("PlanEndDat", ">");
                f.SetDate("PlanEndDat", QDate(2020, 1, 1));
            },
            {"(Select Max(PlanEndDat) From Arenda Where Main_ID=M.Main_ID) > '20200101'"}},
        {"subject's INN", Make<TArendaFilterFrm>(), kLeaseItem, [](TCriteriaFilterFrm& f) { f.SetText("ArINN", "77"); },
            {"Exists (Select ArSubj.id from ArSubj Where ArSubj.Key_ID = M.Main_ID And ArSubj.Subj_ID in (Select M.ID From "
             "UrFiz M Where ",
                "IsNull(M.INN,'') ilike '%77%'"}},
        {"receipts administered, no: the same test negated", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) { f.SetOp("DoneUnachPlatCB", U("Нет")); },
            {"not exists(select ID from Checks where Key_ID =M.Main_ID and SpCheckName_ID = (select ID from SpCheckName where "
             "WorkName iLike 'DoneUnachPlat'"}},
        {"an attribute present, a file named", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // Two tables of the card's own rows, Files and Checks, each tested by a separate
                // Exists on M.ID; the file comes out first although it is chosen second.
                f.SetOp("CheckNameZEdit", U("Присутствует"));
                f.SetText("FileName", "scan");
            },
            {"Exists (Select Files.id from Files Where Files.Key_ID = M.ID And IsNull(Name,'') ilike '%scan%'",
                "Exists (Select Checks.id from Checks Where Checks.Key_ID = M.ID)"}},
        {"card not locked today", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // Absence is the presence test inside Not(...). For today's date the condition
                // asks the server with dbo.GetTekDate(), whereas the fixed dates of other cases
                // are written in as literals such as '20240101'.
                f.SetOp("IsCardLockEdit", U("Отсутствует"));
                f.SetDate("IsCardLockOnDat", QDate::currentDate());
            },
            {"Not(Exists (Select CardLock.id from CardLock Where CardLock.Key_ID = M.Main_ID And (dbo.GetTekDate() BetWeen "
             "IsNull(CardLock.BegDat,'19000101')"}},
        {"one contract of a group", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) { static_cast<TArendaFilterFrm&>(f).ShowFirstDogForGroupCB->setChecked(true); },
            {"Not Exists(Select ID From Arenda Where ID=Main_ID And Group_ID=MainM.Group_ID And ID<MainM.ID)"}},
        {"term under a year", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) { f.Op("SrokZEdit")->setCurrentIndex(1); },
            {"DateDiff(dd,M.BegDat, IsNull(M.EndDat, M.PlanEndDat))>=0 and DateDiff(dd,M.BegDat, IsNull(M.EndDat, "
             "M.PlanEndDat)) < 365  /* Срок*/"}},
        {"planned rent entered by hand, present on a date", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // The Case turns everything but 'Y' into null before the null test, so "filled in"
                // means 'Y', and a stored 'N' counts as not filled in, just like an absent value.
                f.SetOp("ArSumIsManualEdit", U("Заполнено"));
                f.SetOp("ArSumOnDat", U("Присутствует"));
                f.SetDate("ArSumOnDat", QDate(2023, 6, 1));
            },
            {"Exists (Select ArSum.id from ArSum Where ArSum.Key_ID = M.Main_ID And not (Case IsManual When 'Y' Then 'Y' Else "
             "Null End is null)",
                "('20230601' BetWeen IsNull(ArSum.BegDat,'19000101')"}},
        {"no recipient, credit over a sum on a date", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // Chosen first, but its piece is listed last: the pieces are sought from left to
                // right, and the condition follows the window's rows whatever the order of the
                // calls here.
                f.SetOp("Poluch", U("Отсутствует"));
                f.SetOp("ArCreditSum", ">");
                f.SetNumber("ArCreditSum", 100);
                f.SetDate("ArCreditOnPeriod", QDate(2024, 1, 1));
            },
            {"Exists (Select ArCreditSum.id from ArCreditSum Left Outer Join ArCreditPeriod On "
             "ArCreditPeriod.ArCreditSum_ID=ArCreditSum.ID Where ArCreditSum.Key_ID = M.Main_ID And ArCreditSum.Summa > 100",
                "IsNull(ArCreditPeriod.BegDat,'19000101')",
                "Not(Exists (Select ArPoluch.id from ArPoluch Left Outer Join UrFiz On UrFiz.ID=ArPoluch.Poluch_ID Where "
                "ArPoluch.Key_ID = M.Main_ID))"}},
        {"coefficients: the contract's own group 0, any of the chain's in the view", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // ArKoef reads Koef rows of group 0 on the card's own ID. DogKoef reads the view
                // AllKoefView, once by Key_ID and once by Arenda_ID, the two joined with "or", so
                // a match by either way is enough.
                f.SetOp("ArKoef", ">");
                f.SetNumber("ArKoef", 1);
                f.SetOp("DogKoef", "<");
                f.SetNumber("DogKoef", 2);
            },
            {"(Exists (Select AllKoefView.id from AllKoefView Where AllKoefView.Key_ID = M.Main_ID And Val < 2",
                " or Exists (Select AllKoefView.id from AllKoefView Where AllKoefView.Arenda_ID = M.Main_ID",
                "Where Koef.Key_ID = M.ID And IsNull(sysSpGroup_ID,0) = 0 and Koef.Val > 1"}},
        {"formula missing: no object of the contract has one", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) { f.SetOp("ArObjFormula", U("Отсутствует")); }, {},
            "Not Exists(Select ArObj.id from ArObj left outer join ArObj_Formula Arf on Arf.Key_Id in (ArObj.Id, M.Main_ID) "
            "Where ArObj.Key_ID=M.Main_ID And Arf.Formula_Id is not null /* Текст формулы(по расчету АП)*/)"},
        {"premises built in the object window", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // The text ends in a dangling "and". The expected piece goes straight from "M.ID >
                // 0" to the closing remark, so the "and" has to be cut off; left in place it would
                // break the subquery.
                auto& w = static_cast<TArendaFilterFrm&>(f);
                w.MoreArObj.SQLMemo->setPlainText(QStringLiteral("M.ID > 0 and"));
                w.MoreArObj.StrMemo->setPlainText(U("Код > 0"));
            },
            {"Exists (Select ArObj.id from ArObj",
                "ArObj.Obj_ID in (Select M.ID From Appart M Where \r\nM.ID > 0 "
                "/*---Особые условия на объекты---*/\r\n) /*---Особые условия на объект "
                "договора---*/"}},
        {"number of objects as the list counts them", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("ObjCount", ">");
                f.SetNumber("ObjCount", 1);
            },
            {"Count(*) From ArObj x Where x.Key_ID = M.Main_ID", "> 1"}},
        {"receipts of a payer's INN", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) { f.SetText("PPJournalINN", "77"); },
            {"Exists (Select UNachPlat.id from UNachPlat Where UNachPlat.Arenda_ID = M.Main_ID And UPPJournal_ID in (Select "
             "M.ID From UPPJournal M Where \r\nIsNull(M.INN,'') ilike '%77%'",
                ") /*---Особые условия на поступления---*/"}},
        {"claims built in the claims window make the presence row irrelevant", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // A condition from the claims window takes the place of the presence row: "absent"
                // is chosen here as well, and Lacks checks that no Exists over Isk is written.
                // Both together would ask for contracts with no claims and for claims of a certain
                // state.
                auto& w = static_cast<TArendaFilterFrm&>(f);
                f.SetOp("Isk", U("Отсутствует"));
                w.MoreIsk.SQLMemo->setPlainText(QStringLiteral("m.SpIskState_ID = 1"));
                w.MoreIsk.StrMemo->setPlainText(U("Состояние"));
            },
            {"m.ID in (select m.Arenda_ID\r\nfrom Isk m left outer join IskPlaintiff p", "where \r\n      m.SpIskState_ID = 1"},
            nullptr, {"Exists (Select Isk.id"}},
        {"the closing rows: agreements, several objects on a date", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // Listed in the order of the condition: the test for several objects comes out
                // before the one for agreements, though it is chosen second. The count takes
                // distinct objects in force on the date, with open ends read as 1900 and 2079.
                f.SetOp("IsExistsDopSogl", U("Нет"));
                f.SetOp("IsMultiplicityObjZEdit", U("Да"));
                f.SetDate("IsMultiplicityObj", QDate(2024, 1, 1));
            },
            {"(IsNull((select Count(distinct Obj_ID) from ArObj where Key_ID = m.ID and '20240101' between "
             "IsNull(BegDat,'19000101') and IsNull(EndDat,'20790101')),0) > 1) /*Множественность объектов (Да)*/",
                "not exists(select ID from Arenda where Parent_ID = m.ID) /*Имеются доп.соглашения (Нет)*/"}},
        {"a mass operation's date, a payment scheme given", Make<TArendaFilterFrm>(), kLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("MassOperDat", ">");
                f.SetDate("MassOperDat", QDate(2020, 1, 1));
                f.SetOp("UNPThreme", U("Заполнено"));
            },
            {"Exists (Select mop.id from MassOperProtocol mop inner join MassOper mo on mop.MassOper_ID = mo.ID Where "
             "mop.Key_ID = M.ID And mo.Dat > '20200101'",
                "Exists (Select UNPThreme.id from UNPThreme Where UNPThreme.Key_ID = M.ID And not (SpUNPThreme_ID is null)"}},
        {"land: leased area joins the shares, a formula on a date", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // The area is LKoef.Val * Dolja_Up / Dolja_Down: 1000 with 1 and 4 gives 250. An
                // object without an ArObj_Dolja row has Dolja_Up read as 0, so its product is 0
                // and it does not pass "> 0".
                f.SetOp("ArS", ">");
                f.SetNumber("ArS", 0);
                f.SetOp("ArObjFormula", U("Заполнено"));
                f.SetDate("ArObjFormulaOnDat", QDate(2024, 1, 1));
            },
            {"Left Join LKoef With (NoLock) On LKoef.Key_ID=ArObj.Obj_ID And LKoef.SpKoef_ID=1 Left Outer Join ArObj_Dolja On "
             "ArObj_Dolja.Key_ID=ArObj.ID left outer join ArObj_Formula Arf",
                "LKoef.Val*IsNull(ArObj_Dolja.Dolja_Up,0)/IsNull(ArObj_Dolja.Dolja_Down,1) > 0", "not (Arf.Formula_Id is null)",
                " '20240101' Between IsNull(ArF.BegDat,'19000101')"}},
        {"land: years, term over a year, prolonged, one subject", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("Years", ">=");
                f.SetNumber("Years", 1);
                // Position 2 means 365 days or more, position 1 in the lease case 0 to 364,
                // counted to the end or, where that is absent, to the planned end. From 1 January
                // to 31 December is 364 days in 2023 and 365 in 2024, so the same calendar term
                // falls on the other side in a leap year.
                f.Op("SrokZEdit")->setCurrentIndex(2);
                f.SetOp("AutoProlongEdit", U("Да"));
                f.SetOp("IsMultiplicitySubj", U("Нет"));
            },
            {"DateDiff(dd,M.BegDat, IsNull(M.EndDat, M.PlanEndDat))>=365", "M.Years >= 1",
                "(IsNull(MainM.AutoProlong,'N') = 'Y') /*Автопролонгация (Да)*/",
                "not exists(select ID from LArenda where Group_ID = m.Group_ID and ID <> m.ID and Parent_ID is null)"}},
        {"land: planned sums of the land table", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // Two sums with near names: ArSum is sought among the rows of LArSum by the main
                // contract's key, DocArSum is the column M.ArSum of the contract itself.
                f.SetOp("ArSum", ">");
                f.SetNumber("ArSum", 10);
                f.SetOp("DocArSum", ">");
                f.SetNumber("DocArSum", 5);
            },
            {"M.ArSum > 5", "Exists (Select LArSum.id from LArSum Where LArSum.Key_ID = M.Main_ID And ArSum > 10"}},
        {"cadastral number of the land plot", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) { f.SetText("KNum", "66:41"); },
            {"Exists (Select ArObj.id from ArObj Left Join Land On Land.Id=ArObj.Obj_ID Where ArObj.Key_ID = M.Main_ID And "
             "IsNull(Land.KNum,'') ilike '%66:41%'"}},
        {"full cadastral number typed with blanks and without padding", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("FullKNum", U("Равно"));
                // Blanks go and the third group is padded to seven digits, so "61 : 44 : 1 : 12"
                // is compared as 61:44:0000001:12 with the column NormalKNum.
                f.SetText("FullKNum", "61 : 44 : 1 : 12");
            },
            {"IsNull(Land.NormalKNum,'') ilike '61:44:0000001:12'"}},
        {"land: plots built in the land plot window, an area on a date", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) {
                // The special condition is put into a Select over Land, while the same Exists also
                // tests the date on LKoef, so the plot and its area are asked of one and the same
                // object of the contract.
                auto& w = static_cast<TLArendaFilterFrm&>(f);
                w.MoreArObj.SQLMemo->setPlainText(QStringLiteral("M.ID > 0"));
                w.MoreArObj.StrMemo->setPlainText(U("Код > 0"));
                f.SetDate("ObjSOnDat", QDate(2024, 1, 1));
            },
            {"Exists (Select ArObj.id from ArObj Left Join LKoef With (NoLock) On LKoef.Key_ID=ArObj.Obj_ID",
                "ArObj.Obj_ID in (Select M.ID From Land M Where \r\nM.ID > 0/*---Особые условия на объекты---*/",
                "('20240101' BetWeen IsNull(LKoef.BegDat,'19000101')"}},
        {"land: number of objects, no claims", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("ObjCount", "=");
                f.SetNumber("ObjCount", 1);
                f.SetOp("Isk", U("Отсутствует"));
            },
            {"Count(*) From ArObj x Where x.Key_ID = M.Main_ID", "Not(Exists (Select Isk.id from Isk"}},
        {"land lease in agreements", Make<TLArendaFilterFrm>(), kLandLeaseItem,
            [](TCriteriaFilterFrm& f) {
                f.SetText("DogNum", "1");
                f.SubObjEdit->setCurrentIndex(1);
            },
            {"IsNull(AllM.DogNum,'') ilike '%1%'"}, "Exists(Select AllM.ID From LArenda AllM"},
        {"subject code with sub-objects", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("Kod", "=");
                f.SetText("Kod", "5");
                // For subjects a check box does what position 1 of the contract windows' list
                // does: the code is tested on the rows AllM of the same Main_ID.
                f.ExtraCB->setChecked(true);
            },
            {"Where AllM.Main_ID=M.Main_ID /*все подобъекты*/ And\r\n", "AllM.ID = 5"}, "Exists(Select AllM.ID From UrFiz AllM"},
        {"surname with its history", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                f.SetText("SurName", U("Иванов"));
                // With history the surname is tested twice, on the card and in UrFizNameHist, and
                // the two tests are joined by "or" in brackets of their own. Without the outer
                // brackets a further criterion joined by "and" would bind to the second test
                // alone.
                static_cast<TUrFizFilterFrm&>(f).WithHistEdit->setChecked(true);
            },
            {"((IsNull(M.SurName,'') ilike '%Иванов%'",
                ") or \r\n(\r\nExists (Select UrFizNameHist.id from UrFizNameHist Where "
                "UrFizNameHist.UrFiz_ID = M.ID And IsNull(SurName,'') ilike '%Иванов%'",
                "))"}},
        {"surname without history", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) { f.SetText("SurName", U("Иванов")); }, {}, "IsNull(M.SurName,'') ilike '%Иванов%'"},
        {"applicant of a queue", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("CMC", U("Да"));
                static_cast<TUrFizFilterFrm&>(f).CMCIsApplicantEdit->setChecked(true);
            },
            {"m.ID in (\r\nselect\r\n  uf.UrFiz_ID\r\nfrom\r\n  CitizensManyChildren m inner join\r\n (\r\n    select Key_ID, "
             "UrFiz_ID from CMCApplicant\r\n ) uf on uf.Key_ID = m.ID\r\n) --Очереди"}},
        {"INN with history, contained", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                static_cast<TUrFizFilterFrm&>(f).WithHistEdit->setChecked(true);
                // With history the INN is sought in the text dbo.GetHistINNListStr returns, not in
                // the column. "Содержит" finds a number anywhere in that text, while equality
                // would compare the whole of it with one number;
                // RefusalsShowTheirMessageAndBuildNothing checks that "Равно" is turned down.
                f.SetOp("INN", U("Содержит"));
                f.SetText("INN", "66");
            },
            {"IsNull(dbo.GetHistINNListStr(M.ID,1),'') ilike '%66%'"}},
        {"subject: a phone on a date, a financial result, a small business", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                f.SetText("TelNum", "495");
                f.SetDate("TelOnDat", QDate(2024, 1, 1));
                f.SetOp("Balans", ">");
                f.SetNumber("Balans", 1000);
                f.SetOp("IsSMBusinessZedit", U("Заполнено"));
                f.SetText("DirPost", U("директор"));
            },
            {"IsNull(M.DirPost,'') ilike '%директор%'", "not (Case M.IsSMBusiness When 'Y' Then 'Y' Else Null End is null)",
                "Exists (Select Tel.id from Tel Where Tel.Key_ID = M.ID And IsNull(TelNum,'') ilike '%495%'",
                "('20240101' BetWeen IsNull(Tel.BegDat,'19000101')",
                "Exists (Select Balans.id from Balans Where Balans.Key_ID = M.ID And Summa > 1000"}},
        {"subject: a party of no land lease in force on a date", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                // A date narrows what absence means: the subject may be a party of land leases,
                // just of none in force on 1 January 2024. The date test stands inside Not(...),
                // next to the join with ArSubj.
                f.SetOp("LArenda", U("Отсутствует"));
                f.SetDate("LArendaOnDat", QDate(2024, 1, 1));
            },
            {"Not(M.ID in (Select ArSubj.Subj_ID From LArenda M, ArSubj Where M.ID=ArSubj.Key_ID And\r\n      ('20240101' "
             "BetWeen IsNull(M.BegDat,'19000101') And IsNull(Dbo.GetDogEndDat(M.EndDat),'20790101')) /* Договор на дату*/\r\n "
             "   ))"}},
        {"subject: a bankruptcy stage's manager, no penalties, a meeting's agenda", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                f.SetText("Manager", U("Петров"));
                f.SetOp("NoPenjaEdit", U("Да"));
                f.SetText("PovestkaSK", U("отчет"));
            },
            {"Exists (Select BankrotMain.id from BankrotMain Inner Join BankrotStep On BankrotMain.ID=BankrotStep.BankrotMain_ID",
                "Where BankrotMain.Key_ID = M.ID And IsNull(u2.name,'') ilike '%Петров%'",
                "(IsNull(BankrotStep.NoPenja,'N') = 'Y') /*Запрет пени (да)*/",
                "Exists (Select BankrotMain.id from BankrotMain Inner Join BankrotSK B On BankrotMain.ID=b.BankrotMain_ID Where "
                "BankrotMain.Key_ID = M.ID And IsNull(B.Povestka,'') ilike '%отчет%'"}},
        {"subject: owned objects on a date, an indicator's latest value, a photo, a registry number", Make<TUrFizFilterFrm>(),
            kPersonsItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("BalObj", U("Присутствует"));
                f.SetDate("BalObjOnDat", QDate(2024, 1, 1));
                f.SetOp("Cost", ">");
                f.SetNumber("Cost", 5);
                // With a date the indicator is the newest one dated on or before it, found for
                // each SpCost_ID. Of values dated 2023-05-01 and 2024-06-01 the first is compared
                // with 5 for 1 January 2024; an older value over 5 no longer counts.
                f.SetDate("CostOnDat", QDate(2024, 1, 1));
                f.SetOp("FotoZEdit", U("Отсутствует"));
                f.SetText("NReestr", "12");
            },
            {"Exists (Select NReestr.id from sysNReestrView NReestr Where NReestr.Key_ID = M.ID And IsNull(NReestr.NReestr,'') "
             "ilike '%12%'",
                "Exists (Select Owners.id from sysOwnersView Owners Left Join Adr", "Where Owners.SpOwner_ID = M.Main_ID And",
                "('20240101' BetWeen IsNull(Owners.BegDat,'19000101')",
                "Not(Exists (Select Pict.id from Pict Where Pict.Key_ID = M.ID))",
                "Exists (Select Cost.id from Cost Where Cost.Key_ID = M.ID And Summa > 5",
                "Dat_In = (Select Max(Dat_IN) From Cost C2 Where C2.Key_ID=Cost.Key_ID And C2.SpCost_ID=Cost.SpCost_ID And "
                "Dat_In<='20240101')"}},
        {"party of a claim", Make<TUrFizFilterFrm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) { f.SetOp("Isk", U("Присутствует")); }, {"AllUrFiz.Subj_ID = M.ID"}},
        {"very important stage", Make<TIskReestrFilterFrm>(), kClaimsItem,
            [](TCriteriaFilterFrm& f) { static_cast<TIskReestrFilterFrm&>(f).VeryImpCheck->setChecked(true); },
            {"M.VeryImp=1 /*Особо важный этап*/"}},
        {"respondent built in the subject window", Make<TIskReestrFilterFrm>(), kClaimsItem,
            [](TCriteriaFilterFrm& f) {
                auto& w = static_cast<TIskReestrFilterFrm&>(f);
                // What the subject window would leave behind is put into the memos by hand. The
                // respondents are reached through IskRespondent, and the outer comparison is on
                // the claim's own ID, so one matching respondent is enough.
                w.MoreRespondent.SQLMemo->setPlainText(QStringLiteral("IsNull(M.INN,'') like '%66%'"));
                w.MoreRespondent.StrMemo->setPlainText(U("ИНН"));
            },
            {"m.ID in (select Isk.ID from Isk left outer join IskRespondent r on Isk.ID = r.Isk_ID left outer join UrFiz m on "
             "m.ID = r.Subj_ID where \r\n      IsNull(M.INN,'') like '%66%'"}},
        {"claim stages: the hearing's day, an appeal planned, a lease ended", Make<TIskReestrFilterFrm>(), kClaimsItem,
            [](TCriteriaFilterFrm& f) {
                f.SetOp("RassmDate", ">=");
                f.SetDate("RassmDate", QDate(2020, 1, 1));
                f.SetOp("PlannedAppealEdit", U("Да"));
                f.SetOp("CancelReqZEdit", U("Заполнено"));
            },
            {"Exists (Select IskEtap.id from IskEtap left outer join docs D on D.ID=IskEtap.Docs_ID",
                "Where IskEtap.Isk_id = M.ID And Cast(IskEtap.RassmDate As Date) >= '20200101'",
                "not (Case IskEtap.CancelReq When 'Y' Then 'Y' Else Null End is null)",
                "IsNull(IskEtap.PlannedAppeal,'N') = 'Y' /*Планируется обжалование (Да)*/"}},
        {"claims: the plaintiff's INN, the third party built in the subject window", Make<TIskReestrFilterFrm>(), kClaimsItem,
            [](TCriteriaFilterFrm& f) {
                auto& w = static_cast<TIskReestrFilterFrm&>(f);
                // Plaintiff and third party both end in a test on UrFiz, but by different link
                // tables, IskPlaintiff and IskThirdSide, each in a select of its own; that is how
                // both can call the subject m.
                f.SetText("IstINN", "77");
                w.MoreThirdSide.SQLMemo->setPlainText(QStringLiteral("M.ID > 0"));
                f.SetOp("PenaltyEndDat", "<");
                f.SetDate("PenaltyEndDat", QDate(2024, 1, 1));
            },
            {"M.PenaltyEndDat", "'20240101'",
                "m.ID in (select Isk.ID from Isk left outer join IskPlaintiff p on Isk.ID = p.Isk_ID left outer join UrFiz m on "
                "m.ID = p.Subj_ID where \r\n      IsNull(M.INN,'') ilike '%77%'",
                "left outer join IskThirdSide t on Isk.ID = t.Isk_ID left outer join UrFiz m on m.ID = t.Subj_ID where "
                "\r\n      M.ID > 0"}},
        {"claims: a land lease built in its window, in force on a date", Make<TIskReestrFilterFrm>(), kClaimsItem,
            [](TCriteriaFilterFrm& f) {
                auto& w = static_cast<TIskReestrFilterFrm&>(f);
                w.MoreArenda.SQLMemo->setPlainText(QStringLiteral("M.ID > 0"));
                // Decides the table the contract is sought in: with 170 the subquery reads
                // LArenda, and the next case, which leaves it alone, reads AllArendaTableView. The
                // opening "where 1=1" lets a condition be added with a leading "And".
                w.DogReestr = 170;
                f.SetDate("ArendaOnDat", QDate(2024, 1, 1));
            },
            {"(M.Arenda_ID in (Select M.ID From LArenda M where 1=1  And\r\n      ('20240101' BetWeen "
             "IsNull(M.BegDat,'19000101')",
                "M.ID > 0  /*---Особые условия на договор---*/\r\n    ))"}},
        {"claims without a contract", Make<TIskReestrFilterFrm>(), kClaimsItem,
            [](TCriteriaFilterFrm& f) { f.SetOp("Arenda", U("Отсутствует")); },
            {"Not((M.Arenda_ID in (Select M.ID From AllArendaTableView M where 1=1 \r\n    )))"}},
        {"queue: age at most 35 today", Make<TCMCFilterFrm>(), kQueueItem,
            [](TCriteriaFilterFrm& f) {
                // The age is taken from the earliest birth date among the applicants of the queue
                // card, that is from the oldest of them, as of today on the server. The second
                // piece shows a further age test that is passed over when its value is null.
                f.SetOp("CitizenAge", "<=");
                f.SetNumber("CitizenAge", 35);
            },
            {"((dbo.GetAge((select min(DatR) from UrFiz where ID in (select UrFiz_ID from CMCApplicant where Key_ID = M.ID)), "
             "dbo.GetTekDate(), 0) <= 35) and ",
                " is null or dbo.GetAge("}},
        {"queue: a relative, a stage on a date, the latest application", Make<TCMCFilterFrm>(), kQueueItem,
            [](TCriteriaFilterFrm& f) {
                // The relatives are found by the applicant's key M.UrFiz_ID, the stages by the
                // card's own M.ID; the application's date comes first in the condition although it
                // is chosen last.
                f.SetText("Subj", U("Иван"));
                f.SetOp("CMCStageDescript", U("Заполнено"));
                f.SetDate("CMCStageOnDat", QDate(2024, 1, 1));
                f.SetOp("ZayavkaDat", ">");
                f.SetDate("ZayavkaDat", QDate(2020, 1, 1));
            },
            {"z.DDoc > '20200101'",
                "Exists (Select Family.id from Family left outer join UrFiz uf on UrFiz_ID = uf.ID Where Family.Key_ID = "
                "M.UrFiz_ID And ",
                "Exists (Select CMCStage.id from CMCStage Where CMCStage.Key_ID = M.ID And not (CMCStage.Descript is null)",
                "('20240101' BetWeen IsNull(CMCStage.BegDat,'19000101')"}},
        {"queue: applicants built in the subject window", Make<TCMCFilterFrm>(), kQueueItem,
            [](TCriteriaFilterFrm& f) {
                // The built condition is used twice: on the card's own subject M.UrFiz_ID and on
                // the people in CMCApplicant, where it joins the name typed into Citizen.
                static_cast<TCMCFilterFrm&>(f).MoreCitizen.SQLMemo->setPlainText(QStringLiteral("M.ID > 0"));
                f.SetText("Citizen", U("ов"));
            },
            {"M.UrFiz_ID in (Select M.ID From UrFiz M Where \r\nM.ID > 0\r\n) /*---Особые условия на заявителя---*/",
                "Exists (Select CMCApplicant.id from CMCApplicant left outer join UrFiz uf on UrFiz_ID = uf.ID Where "
                "CMCApplicant.Key_ID = M.ID And IsNull(IsNull(uf.FullName,'')+'#'+IsNull(uf.Name,''),'') ilike '%ов%'",
                "CMCApplicant.UrFiz_ID in (Select M.ID From UrFiz M Where "}},
        {"queue: plain clear leaves the removed cards out", Make<TCMCFilterFrm>(), kQueueItem, [](TCriteriaFilterFrm&) {},
            {"M.SpState_ID <> 3"}},
        {"journal: the documents still to distribute", Make<TUppJournalFilterFrm>(), 0, [](TCriteriaFilterFrm&) {},
            {"M.SpPlatState_ID = 1", "(m.Summa-IsNull(np.PSumma,0)) <> 0"}},
        {"journal: receipt date compared by the document's own date", Make<TUppJournalFilterFrm>(), 0,
            [](TCriteriaFilterFrm& f) {
                // The loop has cleared the window with false, which leaves the journal's defaults
                // in place; the full clear takes them away. Otherwise the state and the
                // undistributed sum would join the receipt date, and StartsWith would fail.
                f.ClearFilterEdits(true);
                f.SetOp("DatePost", "<");
                f.SetDate("DatePost", QDate(2024, 1, 1));
            },
            {}, "IsNull(M.DatePost,M.Dat) < '20240101'"},
        {"journal: only an operation's file", Make<TUppJournalFilterFrm>(), 0,
            [](TCriteriaFilterFrm& f) {
                f.ClearFilterEdits(true);
                f.SetText("FileName", "bank");
            },
            {"Exists (Select UPlatOper.id from UPlatOper Where UPlatOper.ID = M.UPlatOper_ID And IsNull(FileName,'') ilike "
             "'%bank%'"}},
        {"short search: a surname and its former names", Make<TUrFizFilter2Frm>(), kPersonsItem,
            [](TCriteriaFilterFrm& f) { f.SetText("SurName", U("Иванов")); },
            {"((IsNull(M.SurName,'') ilike '%Иванов%'", "Exists (Select UrFizNameHist.id from UrFizNameHist"}},
    };
    // Each case runs the full course: make, Init with the register item, clear to the defaults,
    // choose, build. The order matters: Init decides which rows are shown, and the clear would
    // wipe choices made before it.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        if (c.Item)
            f->Init(c.Item);
        f->ClearFilterEdits(false);
        c.Choose(*f);
        ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        // The place from which the next piece is sought. It moves to the start of a found piece,
        // not past its end, so neighbouring pieces may overlap while their order is still checked.
        // A piece not found leaves it where it was, and the rest are reported on their own.
        qsizetype at = 0;
        for (const char* piece : c.Holds) {
            const qsizetype next = f->WhereFilterSQL.indexOf(U(piece), at);
            EXPECT_GE(next, 0) << piece << "\n in: " << f->WhereFilterSQL.toStdString();
            at = next < 0 ? at : next;
        }
        if (c.StartsWith) {
            EXPECT_TRUE(f->WhereFilterSQL.startsWith(U(c.StartsWith))) << f->WhereFilterSQL.toStdString();
        }
        for (const char* piece : c.Lacks)
            EXPECT_FALSE(f->WhereFilterSQL.contains(U(piece))) << piece << "\n in: " << f->WhereFilterSQL.toStdString();
        // "$" is a mark the builder rewrites; one left in the text would reach the server as it
        // is.
        EXPECT_FALSE(f->WhereFilterSQL.contains(QLatin1Char('$'))) << f->WhereFilterSQL.toStdString();
        // The pieces show only that the words are there; opening the register's query with the
        // final condition shows that names, brackets and types hold together. No row need match.
        EXPECT_GE(RunsOnServer(f->Decl().QueryKind, f->FinalWhereFilterSQL), 0);
    }
}

TEST_F(ContractFilterTest, TheJournalWindowStartsOnDocumentsToDistributeAndAFullClearShowsAll)
{
    TUppJournalFilterFrm f;
    f.show(); // the first showing sets the defaults
    EXPECT_EQ(f.OpText("PlatState"), QStringLiteral("="));
    // The ID ticked here is the 1 that the condition later compares M.SpPlatState_ID with; the
    // operator "<>" beside a sum of 0 gives the other default, the sum still to distribute.
    EXPECT_EQ(GetCheckComboIDs(static_cast<ui::TOrmelCheckComboBox*>(f.Editor("PlatState"))), QStringLiteral("1"));
    EXPECT_EQ(f.OpText("OSumma"), QStringLiteral("<>"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("(m.Summa-IsNull(np.PSumma,0)) <> 0")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.FilterStr.contains(U("Состояние ПП")) && f.FilterStr.contains(U("Сумма к распределению")))
        << f.FilterStr.toStdString();
    // The menu item's clear goes further than the default one: with state and sum both gone the
    // condition is empty, and an empty condition lists every document.
    f.N2->trigger(); // "Очистить полностью (показать все ПП)"
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << f.WhereFilterSQL.toStdString();
    f.close();

    // as the contract windows' builder, the distributed sums never enter the condition
    TUppJournalFilterFrm b;
    // In the contract windows the journal's condition is put into "Select M.ID From UPPJournal M",
    // where nothing is named np. The default sum would bring np.PSumma into it and the query would
    // not run, so the builder leaves it out and keeps the state.
    b.PrepareAsBuilder(0);
    b.show();
    ASSERT_TRUE(b.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(b.WhereFilterSQL.contains(QStringLiteral("M.SpPlatState_ID = 1"))) << b.WhereFilterSQL.toStdString();
    EXPECT_FALSE(b.WhereFilterSQL.contains(QStringLiteral("np."))) << b.WhereFilterSQL.toStdString();
    EXPECT_FALSE(b.ManualFilterRB->isEnabled());
    b.close();
}

TEST_F(ContractFilterTest, RefusalsShowTheirMessageAndBuildNothing)
{
    {
        TUrFizFilterFrm f;
        f.Init(kPersonsItem);
        f.ClearFilterEdits(false);
        // History turned on together with "Равно" is what the window refuses; the case table above
        // shows the same search built with "Содержит". The number typed plays no part in the
        // refusal.
        f.WithHistEdit->setChecked(true);
        f.SetOp("INN", U("Равно"));
        f.SetText("INN", "6660000000");
        // Errors gathers messages from the whole test, so it is emptied first; what it holds
        // afterwards comes from this build.
        Errors.clear();
        EXPECT_FALSE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_TRUE(Errors.join(QLatin1Char('|'))
                        .contains(U("Поиск по ИНН с учетом истории поддерживает только операции \"Содержит\"/\"Не содержит\"!")))
            << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f.WhereFilterSQL.isEmpty());
    }
    {
        TIskReestrFilterFrm f;
        f.Init(kClaimsItem);
        ASSERT_NE(f.QuickFilterEdit, nullptr);
        f.QuickFilterEdit->setEditText(U("Иванов"));
        // A text to seek with no group ticked has nowhere to be sought. The window says so and
        // builds nothing, instead of dropping the text and listing everything.
        for (auto& [key, cb] : f.QuickGroupCBs)
            cb->setChecked(false);
        Errors.clear();
        EXPECT_FALSE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_TRUE(Errors.join(QLatin1Char('|')).contains(U("Укажите группу(группы) быстрого поиска!")))
            << Errors.join(QLatin1Char('|')).toStdString();
    }
    {
        // a code list that is no list of numbers stops the build on its tab
        TArendaFilterFrm f;
        f.Init(kLeaseItem);
        // "1, x" has one good code and one that is not a number: the whole text is turned down,
        // the 1 is not used alone.
        f.SetText("Kod", "1, x");
        EXPECT_FALSE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_TRUE(f.WhereFilterSQL.isEmpty());
    }
}

TEST_F(ContractFilterTest, TypedValuesStayValues)
{
    // The number of contracts before, compared at the end, shows whether a statement inside a
    // value was carried out.
    const int contracts = std::stoi(Sql("select count(*) from Arenda"));
    // Each text holds something that means more than text in SQL: a closing quote with a second
    // statement, the end of a remark, a semicolon, a bracket with "or", the mark "$" with words of
    // the query language, and a line break with a condition after it.
    const char* hostile[]
        = {"x'; delete from Arenda; --", "*/ or 1=1 /*", "a;b", "1') or ('1'='1", "100$ top 5 dbo.Arenda", "a\r\nAND 1=1"};
    for (const char* v : hostile) {
        SCOPED_TRACE(v);
        TArendaFilterFrm f;
        f.Init(kLeaseItem);
        f.ClearFilterEdits(true);
        f.SetOp("DogNum", U("Равно"));
        f.SetText("DogNum", QString::fromUtf8(v));
        f.SubObjEdit->setCurrentIndex(1); // the chain mode rewrites "$" outside the values only
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        // No contract bears such a number, so 0 rows is the one right answer. -1 would mean that
        // the text broke the SQL, and more than 0 that part of it was read as a condition, as the
        // "or" with '1'='1' would be.
        EXPECT_EQ(RunsOnServer(5, f.FinalWhereFilterSQL), 0) << f.FinalWhereFilterSQL.toStdString();
    }
    EXPECT_EQ(std::stoi(Sql("select count(*) from Arenda")), contracts);
}

TEST_F(ContractFilterTest, TheQuickSearchFindsASubjectAContractAndAClaimByAWordOfItsNameAddressOrNumber)
{
    // One search: the window and item, the words typed, the two groups they are sought in, and the
    // rows expected. Main and Adr stand for the boxes InMain and InAdr.
    struct TQuickCase {
        const char* What;
        std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
        int Item;
        const char* Text;
        bool Main, Adr;
        const char* Ids; // the rows the list gives, in ID order
    };
    // The texts need not match the stored case of letters. "Мира" finds four subjects by address,
    // and adding the house leaves 309 of them, so all the words typed have to fit. The same street
    // sought in the main data alone finds nobody, which shows that the groups are kept apart.
    const TQuickCase cases[] = {
        {"a person's surname in capitals", Make<TUrFizFilterFrm>(), kPersonsItem, "БРАГИН", true, false, "309"},
        {"a person's street and house", Make<TUrFizFilterFrm>(), kPersonsItem, "мира, 32", false, true, "309"},
        {"a street of several subjects", Make<TUrFizFilterFrm>(), kPersonsItem, "Мира", false, true, "302,309,319,15160"},
        {"the street is no main data", Make<TUrFizFilterFrm>(), kPersonsItem, "Мира", true, false, ""},
        {"an organisation's name", Make<TUrFizFilterFrm>(), kLegalItem, "горводоканал", true, true, "302"},
        {"a contract's number", Make<TArendaFilterFrm>(), kLeaseItem, "130/2021-007", true, true, "3"},
        {"a contract's tenant", Make<TArendaFilterFrm>(), kLeaseItem, "ГорВодоКанал", true, false, "3"},
        {"a contract's object's street", Make<TArendaFilterFrm>(), kLeaseItem, "северная 21", false, true, "2,3"},
        {"a land lease's registration number", Make<TLArendaFilterFrm>(), kLandLeaseItem, "66-01/2020-1234", true, true,
            "700000001"},
        {"a claim's case number", Make<TIskReestrFilterFrm>(), kClaimsItem, "А60-5678/2024", true, true, "900001"},
        {"a word nobody has", Make<TIskReestrFilterFrm>(), kClaimsItem, "Несуществующее", true, true, ""},
    };
    // Builds a fresh window for the search and returns the IDs found as one text. ASSERT cannot be
    // used in a function that returns a value, so a missing search field is reported by EXPECT and
    // answered with "-", which no case expects.
    const auto found = [&](const TQuickCase& c) {
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(c.Item);
        f->ClearFilterEdits(true);
        EXPECT_NE(f->QuickFilterEdit, nullptr) << c.What;
        if (!f->QuickFilterEdit)
            return std::string("-");
        f->QuickFilterEdit->setEditText(U(c.Text));
        // Each group box is set, ticked or not, so a box that is on by default cannot widen the
        // search. Keys other than InMain and InAdr end up off.
        for (auto& [key, cb] : f->QuickGroupCBs)
            cb->setChecked((key == QLatin1String("InMain") && c.Main) || (key == QLatin1String("InAdr") && c.Adr));
        EXPECT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << c.What << Errors.join(QLatin1Char('|')).toStdString();
        return IdsOnServer(f->Decl().QueryKind, f->FinalWhereFilterSQL);
    };
    for (const TQuickCase& c : cases)
        EXPECT_EQ(found(c), c.Ids) << c.What;

    // the texts follow the records they name: a tenant renamed, a contract's object moved
    Sql("update UrFiz set Name = 'МУП «Водоканал-Север»' where ID = 302; select 1");
    // The object with key 125 moves to house 77. Before, "северная 21" found the contracts 2 and
    // 3; now "северная 77" finds 2 alone, so the search reads the address as it stands and not a
    // text kept from earlier.
    Sql("update Adr set Dom = '77' where Key_ID = 125 and SpAdrType_ID = 0; select 1");
    EXPECT_EQ(found({"the tenant's new name", Make<TArendaFilterFrm>(), kLeaseItem, "водоканал-север", true, false, "3"}), "3");
    EXPECT_EQ(found({"the object's new house", Make<TArendaFilterFrm>(), kLeaseItem, "северная 77", false, true, "2"}), "2");
}

TEST_F(ContractFilterTest, TheQuickSearchHistoryKeepsTheNewestTwentyFiveForTheUserAlone)
{
    QTemporaryDir dir;
    // GlobalInfo is shared by the whole program, so the path is kept here and put back on the last
    // line; otherwise later tests would be left with a path into a deleted folder.
    const QString saved = GlobalInfo().Files.OrmelIni;
    GlobalInfo().Files.OrmelIni = dir.filePath(QStringLiteral("Ormel.ini"));
    {
        TUrFizFilterFrm f;
        f.Init(kPersonsItem);
        ASSERT_NE(f.QuickFilterEdit, nullptr);
        // Thirty different searches for a history of twenty-five: numbers 29 down to 5 stay and 0
        // to 4 fall out. The newest comes first, so SearchStr0 holds "search 29" and SearchStr24
        // "search 5".
        for (int i = 0; i < 30; ++i) {
            f.QuickFilterEdit->setEditText(QStringLiteral("search %1").arg(i));
            ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
            EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("-- Быстрый фильтр --"))) << f.WhereFilterSQL.toStdString();
        }
        f.reject(); // closing keeps the history
    }
    {
        // A new QSettings reads what the window wrote; the group is named for the window's kind,
        // UrFiz here and Arenda below, so the histories of two windows do not mix.
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("UrFizQuickFilterSearchList"));
        EXPECT_EQ(ini.childKeys().size(), 25);
        EXPECT_EQ(ini.value(QStringLiteral("SearchStr0")).toString(), QStringLiteral("search 29"));
        EXPECT_EQ(ini.value(QStringLiteral("SearchStr24")).toString(), QStringLiteral("search 5"));
    }
    // The file must be readable by its owner alone: neither the group's nor the others' read bit
    // may be set.
    EXPECT_EQ(QFile::permissions(GlobalInfo().Files.OrmelIni) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    {
        TArendaFilterFrm f;
        f.Init(kLeaseItem);
        f.QuickFilterEdit->setEditText(QStringLiteral("130/2022"));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        f.accept();
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("ArendaQuickFilterSearchList/SearchStr0")).toString(), QStringLiteral("130/2022"));
    }
    {
        // the user who keeps no history: none is written, what was kept goes
        {
            // The inner block ends the QSettings object before the window is made, so the setting
            // is written out by the time the window reads it. Twenty-five searches are still
            // stored at this point.
            QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
            ini.setValue(QStringLiteral("QuickFilter/KeepHistory"), QStringLiteral("FALSE"));
        }
        TUrFizFilterFrm f;
        f.Init(kPersonsItem);
        f.show();
        EXPECT_EQ(f.QuickFilterEdit->count(), 0);
        f.QuickFilterEdit->setEditText(QStringLiteral("secret"));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        // Closing is the moment when a history would be written. With the setting off the group
        // must be empty afterwards: neither the search just made nor the entries kept earlier are
        // left.
        f.reject();
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("UrFizQuickFilterSearchList"));
        EXPECT_TRUE(ini.childKeys().isEmpty());
    }
    GlobalInfo().Files.OrmelIni = saved;
}

TEST_F(ContractFilterTest, TaxPotentialAndPledgeItemsShowTheirTabs)
{
    TArendaFilterFrm f;
    // A lease item is no tax-potential item, so MainTab is shown and NPMainTab hidden; the land
    // test for item 965005 below checks the opposite.
    f.Init(kLeaseItem);
    EXPECT_FALSE(f.TaxPotential());
    EXPECT_TRUE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab("MainTab"))));
    EXPECT_FALSE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab("NPMainTab"))));
    // the tax-potential tab's editors add nothing while it is hidden
    f.SetText("npDogNum", "12");
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << f.WhereFilterSQL.toStdString();
}

TEST_F(ContractFilterTest, TheLeaseListIsFilteredFromItsButtonAndClearedAgain)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kLeaseItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    auto rows = [&] {
        int n = 0;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            ++n;
        return n;
    };
    const int all = rows();
    ASSERT_GT(all, 1);
    // Counted by hand, because the list as first opened may hold closed contracts while a cleared
    // filter hides them. So the last check compares with open, not with all.
    int open = 0;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        open += page->CDS->FieldByName(QStringLiteral("IsClosed")).AsString() != QLatin1String("Y");
    const std::string number
        = Sql("select DogNum from Arenda where Parent_ID is null and DogNum is not null order by ID limit 1");
    const int expected = std::stoi(Sql("select count(*) from Arenda where Parent_ID is null and DogNum = '" + number + "'"));
    QString caption;
    // FilterBtnClick does not return until the window is closed, so the user's part is queued
    // before it and runs inside the window's loop. The click on OK ends that loop, and the list is
    // filtered by the time the call returns.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TArendaFilterFrm*>(w); f && f->isVisible()) {
                caption = f->windowTitle();
                f->SetOp("DogNum", U("Равно"));
                f->SetText("DogNum", QString::fromStdString(number));
                f->OkFilterBtn->click();
                return;
            }
        ADD_FAILURE() << "no lease filter window is shown";
    });
    page->FilterBtnClick();
    EXPECT_EQ(caption, U("Параметры фильтрации договоров имущества/прочих доходов"));
    EXPECT_EQ(rows(), expected);
    EXPECT_LT(rows(), all);
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Номер"))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    page->ClearFilterBtnClick();
    EXPECT_EQ(rows(), open) << "cleared, the list shows every contract but the closed ones";
}

// The text criteria match whatever the case typed: the surname as the demo stores it, in small and in
// capital letters finds the same subjects, for each text operator.
TEST_F(ContractFilterTest, ATextCriterionFindsItsRowsWhateverTheCaseTyped)
{
    // A surname that differs from its own lower-case form is wanted; with one stored in small
    // letters the typed variants would prove less.
    const QString stored = QString::fromStdString(
        Sql("select SurName from UrFiz where SurName is not null and SurName <> lower(SurName) order by ID limit 1"));
    ASSERT_FALSE(stored.isEmpty()) << "the demo has a person with a capitalised surname";
    TUrFizFilterFrm f;
    f.Init(kPersonsItem);
    // Clears the window before each search, so the operator and text of the last one do not
    // linger. It returns a number, which rules ASSERT out; a window that refuses gives -1.
    auto found = [&](const char* AOp, const QString& ATyped) {
        f.ClearFilterEdits(true);
        f.SetOp("SurName", U(AOp));
        f.SetText("SurName", ATyped);
        if (!f.BuildFilterProc(TFilterType::FilterNone)) {
            ADD_FAILURE() << LastFilterMessage().toStdString();
            return -1;
        }
        return RunsOnServer(4, f.FinalWhereFilterSQL);
    };
    // The stored spelling gives the count that the small and the capital spelling have to reach.
    // For "Не равно" the count itself is not judged, since it depends on how many other surnames
    // there are; what matters is that it stays the same.
    for (const char* op : {"Равно", "Содержит", "Начинается с", "Не равно"}) {
        SCOPED_TRACE(op);
        const int asStored = found(op, stored);
        if (QString::fromUtf8(op) != U("Не равно")) {
            EXPECT_GT(asStored, 0);
        }
        EXPECT_EQ(found(op, stored.toLower()), asStored);
        EXPECT_EQ(found(op, stored.toUpper()), asStored);
    }
}

// A contract list hides its closed contracts unless its window includes them ("Включая "закрытые""), and
// always when the caller asks for them hidden; clearing the filter hides them and says so.
TEST_F(ContractFilterTest, TheLandLeaseListHidesClosedContractsUnlessTheWindowIncludesThem)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kLandLeaseItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    // Counts the rows and, through AClosed, the closed ones among them. AClosed is set to 0 on
    // entry, so the same variable can be used again, and the comparison adds 1 for each row marked
    // 'Y'.
    auto rows = [&](int& AClosed) {
        int n = 0;
        AClosed = 0;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next(), ++n)
            AClosed += page->CDS->FieldByName(QStringLiteral("IsClosed")).AsString() == QLatin1String("Y");
        return n;
    };
    int closedAtStart = 0;
    const int all = rows(closedAtStart);
    ASSERT_GT(closedAtStart, 0) << "the demo's land lease 700000004 is closed";
    const QString hidden = U("Не \"закрытые\"");
    for (const bool include : {false, true}) {
        SCOPED_TRACE(include ? "included" : "hidden");
        // StepInModal prepares the steps for the window of this class that opens next, so it has
        // to stand before the click that opens it.
        StepInModal<TLArendaFilterFrm>([&](TLArendaFilterFrm& f) {
            f.ClearFilterEdits(true);
            auto* closedCB = f.findChild<QCheckBox*>(QStringLiteral("ClosedCB"));
            ASSERT_NE(closedCB, nullptr);
            EXPECT_EQ(closedCB->text(), U("Включая \"закрытые\""));
            EXPECT_FALSE(closedCB->isChecked()) << "DefShowClosedDogsInFilter is not set in the demo";
            closedCB->setChecked(include);
            f.OkFilterBtn->click();
        });
        page->FilterBtnClick();
        int closed = 0;
        const int n = rows(closed);
        // Either the closed contracts are all there or none is, and the rest of the list stays the
        // same in both rounds: the full count with the box ticked, the count less closedAtStart
        // without.
        EXPECT_EQ(closed, include ? closedAtStart : 0);
        EXPECT_EQ(n, include ? all : all - closedAtStart);
        EXPECT_EQ(page->FilterStatus->text().contains(hidden), !include) << page->FilterStatus->text().toStdString();
    }

    // asked for them hidden, the list hides them though the window includes them
    services::TReestrFilterOptions hide;
    hide.WithWindow = true;
    // The caller's wish is stronger than the box ticked in the window: closed contracts are listed
    // only when both allow them.
    hide.ShowClosed = false;
    StepInModal<TLArendaFilterFrm>([&](TLArendaFilterFrm& f) {
        f.findChild<QCheckBox*>(QStringLiteral("ClosedCB"))->setChecked(true);
        f.OkFilterBtn->click();
    });
    QString text;
    ASSERT_TRUE(services::ApplyReestrMenuFilter(page->ReestrMenuItem, page->CDS, text, hide));
    // No criterion was chosen, so the phrase begins with "Нет"; the hidden contracts are named
    // after it.
    EXPECT_EQ(text, U("Нет;  ") + hidden);
    int closed = 0;
    // rows sets closed as it counts, so this check and the next must stay in this order.
    EXPECT_EQ(rows(closed), all - closedAtStart);
    EXPECT_EQ(closed, 0);

    // cleared: every open contract, and the caption says the closed ones are not shown
    page->ClearFilterBtnClick();
    EXPECT_EQ(rows(closed), all - closedAtStart);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(page->FilterStatus->text(), U("Фильтр: Нет;  ") + hidden);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(ContractFilterTest, TheJournalIsFilteredFromItsButton)
{
    payments::TUppJournalFrm journal;
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(10);
    ASSERT_TRUE(journal.InitSingly(240, 0, false, {}, {}, false, data.get()));
    auto ids = [&] {
        std::vector<int> r;
        for (journal.CDS->First(); !journal.CDS->Eof(); journal.CDS->Next())
            r.push_back(journal.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        return r;
    };
    ASSERT_EQ(ids().size(), 4u);
    QString title;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TUppJournalFilterFrm*>(w); f && f->isVisible()) {
                title = f->windowTitle();
                // Needed before the code is typed: the window opens with its defaults, and
                // document 3 would have to meet the state and the undistributed sum as well.
                f->N2->trigger(); // every document
                f->SetOp("Kod", "=");
                f->SetNumber("Kod", 3);
                f->OkFilterBtn->click();
                return;
            }
        ADD_FAILURE() << "no journal filter window is shown";
    });
    journal.FilterBtn->click();
    EXPECT_EQ(title, U("Параметры фильтрации"));
    EXPECT_EQ(ids(), (std::vector<int> {3}));
    EXPECT_TRUE(journal.StatusFilterPanel->text().contains(U("Код записи"))) << journal.StatusFilterPanel->text().toStdString();
}

// The budget-code row is captioned, on its label and in the phrase, as the journal's payments register
// captions its codes; a register without a caption of its own says "КБК".
TEST_F(ContractFilterTest, TheJournalsBudgetCodeRowTakesItsPaymentsRegistersCaption)
{
    Sql("update SpUNPReestr set KBKLabel = 'КБК доходов' where ID = 200; select 1");
    db::TDataSet& registers = Svc().RefBook(QStringLiteral("SpUNPReestrCDS"));
    // The shared book may have been read before the update, so it is closed and opened again to
    // bring the new caption into the client.
    registers.Close();
    registers.Open();
    // Register 200 has the caption just written, 240 has none of its own and 0 is no register; the
    // last two fall back to "КБК".
    for (const auto& [reestr, caption] : {std::pair {200, "КБК доходов"}, std::pair {240, "КБК"}, std::pair {0, "КБК"}}) {
        SCOPED_TRACE(reestr);
        TUppJournalFilterFrm f;
        f.PrepareAsBuilder(reestr);
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.RowLabel(QStringLiteral("KBK"))->text(), U(caption));
        f.SetText("KBK", "182");
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        EXPECT_TRUE(f.FilterStr.contains(U(caption))) << f.FilterStr.toStdString();
        // "КБК" is also the beginning of "КБК доходов", so for registers 240 and 0 the check
        // before would pass with a wrong caption. This one tells them apart: "доходов" may appear
        // for register 200 alone.
        EXPECT_EQ(f.FilterStr.contains(U("доходов")), reestr == 200) << f.FilterStr.toStdString();
        f.hide();
    }
}

TEST_F(ContractFilterTest, AListAskedForTheShortSearchFiltersByItAndTheFullOneStaysForOthers)
{
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
    ASSERT_NE(item, nullptr);
    const std::string surname = Sql("select SurName from UrFiz where SurName is not null order by ID limit 1");
    // Counts each subject once, whether the present surname or one or more former ones match; the
    // short search is measured by this number.
    const int expected = std::stoi(Sql("select count(*) from UrFiz u where u.SurName = '" + surname
        + "' or exists(select 1 from UrFizNameHist h where h.UrFiz_ID = u.ID and h.SurName = '" + surname + "')"));
    // The kind is given to the list's Init: 2 asks for the short search window, 1 for the full
    // one.
    for (const int kind : {2, 1}) {
        SCOPED_TRACE(kind);
        subjects::TUrFizSpisFrm list;
        std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(4);
        ASSERT_TRUE(list.Init(data.get(), item, nullptr, false, kind, {}, {}, true, 0));
        QString shown;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TCriteriaFilterFrm*>(w); f && f->isVisible()) {
                    // Both windows pass the cast to the common base, so the class is told by its
                    // type name. That name may carry more than the class name itself, so it is
                    // searched with contains and not compared for equality.
                    shown = QString::fromLatin1(typeid(*f).name());
                    f->ClearFilterEdits(true);
                    f->SetOp("SurName", U("Равно"));
                    f->SetText("SurName", QString::fromStdString(surname));
                    f->OkFilterBtn->click();
                    return;
                }
            ADD_FAILURE() << "no subject filter window is shown";
        });
        list.FilterBtn->click();
        EXPECT_EQ(shown.contains(QLatin1String("TUrFizFilter2Frm")), kind == 2) << shown.toStdString();
        int n = 0;
        for (list.CDS->First(); !list.CDS->Eof(); list.CDS->Next())
            ++n;
        if (kind == 2) { // the short search matches former names too
            EXPECT_EQ(n, expected);
        }
        EXPECT_TRUE(list.StatusFilterPanel->text().contains(U("Фамилия"))) << list.StatusFilterPanel->text().toStdString();
    }
}

TEST_F(ContractFilterTest, TheShortSearchsFullFilterOpensTheSubjectsListAndItsFullWindowHoldsTheSurname)
{
    MessageLog messages;
    TUrFizFilter2Frm shortWindow;
    shortWindow.SetText("SurName", U("Иванов"));
    QString list, prefilled;
    bool fullSeen = false, asked = false;
    // Windows open one over the other, each with its own loop, and the full window may or may not
    // come up by itself, so a timer looks every 20 ms at what is shown. It is stopped once the
    // click has returned.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // the full window first: it is modal over the list
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* full = dynamic_cast<TUrFizFilterFrm*>(w); full && full->isVisible()) {
                // Read at the first sight of the full window only, so it is the surname the short
                // window handed over.
                if (!fullSeen)
                    if (auto* l = dynamic_cast<QLineEdit*>(full->Editor(QStringLiteral("SurName"))))
                        prefilled = l->text();
                fullSeen = true;
                // With the full window gone its loop ends; the next tick finds the list on top
                // and, fullSeen being true, closes that as well.
                full->reject();
                return;
            }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* spis = dynamic_cast<subjects::TUrFizSpisFrm*>(w); spis && spis->isVisible()) {
                list = spis->objectName();
                // asked lets the button be pressed once. The click is queued and not called
                // directly, because it opens a modal window and the timer's handler would not
                // return until that was closed.
                if (!fullSeen && !asked) {
                    asked = true; // a list that opened without its filter window asks for it now
                    QTimer::singleShot(0, spis->FilterBtn, &QPushButton::click);
                } else if (fullSeen) {
                    spis->reject();
                }
                return;
            }
    });
    poll.start();
    // Returns only after the timer has closed the list. By then the typed surname has gone from
    // the short window to the full one, and the variable list holds the object name of the
    // subjects' list.
    shortWindow.FullFilterBtn->click();
    poll.stop();
    EXPECT_FALSE(list.isEmpty()) << "the subjects' list was not shown";
    EXPECT_EQ(prefilled, U("Иванов"));
    EXPECT_EQ(shortWindow.result(), int(QDialog::Rejected)); // the short window gives way to the full one
}

// A criterion's list offers the book's rows as the user may use them: a kind of another base is not offered,
// and the shared book keeps its rows for every other window.
TEST_F(ContractFilterTest, ACriterionsListOffersOnlyTheRowsOfTheUsersBase)
{
    const QString other = QString::fromStdString(Sql("select coalesce(max(ID), 0) + 1 from SpBase"));
    const QString kind = QString::fromStdString(Sql("select max(ID) from SpLArDogType"));
    Sql("insert into SpBase (ID, Name) values (" + other.toStdString() + ", 'Другая база'); update SpLArDogType set SpBase_ID = "
        + other.toStdString() + " where ID = " + kind.toStdString() + "; select 1");
    db::TDataSet& book = services::Services().RefBook(QStringLiteral("SpLArDogTypeCDS"));
    book.Close();
    // Looks at the IDs kept with the items, ticked or not, so it tells what is offered and not
    // what is chosen.
    const auto offered = [](ui::TOrmelCheckComboBox* ACombo, int AID) {
        for (int i = 0; i < ACombo->count(); ++i)
            if (ACombo->itemData(i, Qt::UserRole).toInt() == AID)
                return true;
        return false;
    };
    {
        TLArendaFilterFrm f;
        f.Init(kLandLeaseItem);
        f.CheckIDs("ArDogType", {});
        auto* kinds = dynamic_cast<ui::TOrmelCheckComboBox*>(f.Editor("ArDogType"));
        ASSERT_NE(kinds, nullptr);
        ASSERT_GT(kinds->count(), 0);
        EXPECT_FALSE(offered(kinds, kind.toInt()));
    }
    // The narrowing must be done in the window's list, not by a filter left on the shared set:
    // with such a filter Locate would miss the row, and other windows that use the book would miss
    // it too.
    EXPECT_TRUE(book.Locate(QStringLiteral("ID"), Variant(kind.toInt()))) << "the shared book lost the row";
    // First the kind lets go of the base, then the base is deleted, so that at no moment does a
    // kind point to a base that is gone.
    Sql("update SpLArDogType set SpBase_ID = null where ID = " + kind.toStdString()
        + "; delete from SpBase where ID = " + other.toStdString() + "; select 1");
    book.Close();
    // A second window, because a window keeps the list it has built for an item. The kind has no
    // base now and has to be offered.
    TLArendaFilterFrm again;
    again.Init(kLandLeaseItem);
    again.CheckIDs("ArDogType", {});
    EXPECT_TRUE(offered(dynamic_cast<ui::TOrmelCheckComboBox*>(again.Editor("ArDogType")), kind.toInt()));
}

TEST_F(ContractFilterTest, TheLandLeaseWindowTicksTheKindPickedInItsBookAndItsPlotWindowBuildsTheObjectsCondition)
{
    TLArendaFilterFrm f;
    f.Init(kLandLeaseItem);
    f.ClearFilterEdits(false);
    EXPECT_EQ(f.windowTitle(), U("Параметры поиска/фильтрации договоров на Земельные участки"));
    EXPECT_FALSE(f.TaxPotential());
    // two kinds ticked, one picked from the book: that one alone stays ticked
    auto* kinds = dynamic_cast<ui::TOrmelCheckComboBox*>(f.Editor("ArDogType"));
    ASSERT_NE(kinds, nullptr);
    f.CheckIDs("ArDogType", {});
    ASSERT_GE(kinds->count(), 2) << "the demo has land-lease kinds";
    // Two kinds are ticked first so that the pick has something to replace; if it merely added its
    // row, the check below would read more than one ID.
    kinds->SetChecked(0, true);
    kinds->SetChecked(1, true);
    const int picked = std::stoi(Sql("select max(ID) from SpLArDogType"));
    QString bookCaption;
    // The book is a window of its own over the filter window. The steps find the row and fire its
    // select action, which hands the row back; an ASSERT inside them leaves the steps only, not
    // the test.
    StepInModal<refbooks::TSprFrm>([&](refbooks::TSprFrm& s) {
        bookCaption = s.windowTitle();
        ASSERT_TRUE(s.CDS->Locate(QStringLiteral("ID"), Variant(picked)));
        s.actSelect->trigger();
    });
    QAction* pick = f.findChild<QAction*>(QStringLiteral("actArDogType"));
    ASSERT_NE(pick, nullptr);
    pick->trigger();
    EXPECT_TRUE(bookCaption.contains(U("Классификатор видов договоров  ЗУ"))) << bookCaption.toStdString();
    EXPECT_EQ(GetCheckComboIDs(kinds), QString::number(picked));

    // the plots' window opens on its button and its condition tests the contracts' plots
    f.CheckIDs("ArDogType", {});
    QPushButton* land = f.findChild<QPushButton*>(QStringLiteral("LandFilterBtn"));
    ASSERT_NE(land, nullptr);
    bool shown = false;
    // The plots' window opens from a button and is filled like any other; a note is enough to give
    // it a condition. shown tells a window that did not open from one that gave nothing.
    StepInModal<filters::objects::TLandFilterFrm>([&](filters::objects::TLandFilterFrm& l) {
        shown = true;
        auto* prim = l.Ed<QLineEdit>(QStringLiteral("PrimEdit"));
        ASSERT_NE(prim, nullptr);
        prim->setText(QStringLiteral("x"));
        l.OkFilterBtn->click();
    });
    land->click();
    ASSERT_TRUE(shown);
    // What comes back is kept as a pair in MoreArObj, condition and phrase. The condition names M
    // as the plot, so the builder has to wrap it in a Select of its own over Land, where M means
    // that table and not the contract.
    EXPECT_TRUE(f.MoreArObj.SQL().contains(QLatin1String("M.Prim"))) << f.MoreArObj.SQL().toStdString();
    EXPECT_FALSE(f.MoreArObj.Str().isEmpty());
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QLatin1String("ArObj.Obj_ID in (Select M.ID From Land M Where")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.FilterStr.contains(U("Объекты("))) << f.FilterStr.toStdString();
    EXPECT_GE(RunsOnServer(8, f.FinalWhereFilterSQL), 0);
    // its clear button empties the pair
    f.findChild<QPushButton*>(QStringLiteral("ClearLandFilter"))->click();
    EXPECT_TRUE(f.MoreArObj.SQL().isEmpty());
    EXPECT_TRUE(f.MoreArObj.Str().isEmpty());
}

TEST_F(ContractFilterTest, TheLandLeaseListIsFilteredFromItsButtonByThePlotsCadastralNumber)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kLandLeaseItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    auto rows = [&] {
        int n = 0;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            ++n;
        return n;
    };
    const int all = rows();
    // A plot of a main contract, for agreements are not looked at here; the contracts are taken in
    // ID order, the first one with a cadastral number.
    const std::string knum = Sql("select l.KNum from ArObj o join Land l on l.ID = o.Obj_ID join LArenda a on a.ID = o.Key_ID "
                                 "where a.Parent_ID is null and l.KNum is not null order by a.ID limit 1");
    ASSERT_FALSE(knum.empty()) << "the demo leases a plot with a cadastral number";
    QString caption;
    StepInModal<TLArendaFilterFrm>([&](TLArendaFilterFrm& f) {
        caption = f.windowTitle();
        f.SetOp("KNum", U("Равно"));
        f.SetText("KNum", QString::fromStdString(knum));
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    EXPECT_EQ(caption, U("Параметры поиска/фильтрации договоров на Земельные участки"));
    // The number of matches is not fixed: at least one, as the plot was taken from a lease, and at
    // most all, since every lease could have the same plot.
    EXPECT_GT(rows(), 0);
    EXPECT_LE(rows(), all);
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Кад.номер"))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(ContractFilterTest, ALandTaxPotentialItemShowsOnlyTheSecondGeneralTabAndBuildsFromIt)
{
    constexpr int kLandTaxPotentialItem = 965005; // "Налоговый потенциал ЗУ" of the demo tree
    TLArendaFilterFrm f;
    f.Init(kLandTaxPotentialItem);
    f.ClearFilterEdits(false);
    EXPECT_TRUE(f.TaxPotential());
    EXPECT_TRUE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab("NPMainTab"))));
    EXPECT_FALSE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab("MainTab"))));
    EXPECT_EQ(f.PageControl->currentWidget(), f.Tab("NPMainTab"));
    // the hidden first tab adds nothing; the shown one does, and its condition runs on the tax-potential list
    f.SetText("DogNum", "77");
    // The two texts differ, so the condition shows which tab was read: 12 has to be in it and 77
    // not.
    f.SetText("npDogNum", "12");
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    // The number is compared without "%" on either side, so it is matched whole, though in any
    // case of letters, since the comparison is ilike.
    EXPECT_TRUE(f.WhereFilterSQL.contains(U("IsNull(M.DogNum,'') ilike '12'  /* Условный номер*/")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_FALSE(f.WhereFilterSQL.contains(QLatin1String("77"))) << f.WhereFilterSQL.toStdString();
    // The tax-potential list has a query of its own, kind 9 and not the 8 of ordinary land leases.
    EXPECT_GE(RunsOnServer(9, f.FinalWhereFilterSQL), 0);
    // the ordinary land-lease item shows the first one again on a kept window
    f.Init(kLandLeaseItem);
    EXPECT_FALSE(f.TaxPotential());
    EXPECT_TRUE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab("MainTab"))));
    EXPECT_FALSE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab("NPMainTab"))));
}

TEST_F(ContractFilterTest, AnEmbeddedPartIsMadeWhenItsTabIsFirstShownAndTestsTheContractsRows)
{
    TLArendaFilterFrm f;
    f.Init(kLandLeaseItem);
    f.show();
    QApplication::processEvents();
    // The two hosts are in the window from the start, but empty: the part itself is built when its
    // tab is first shown, so its editors cannot be looked up before that.
    auto* events = f.findChild<QWidget*>(QStringLiteral("DatesGDFormDisplay"));
    auto* docs = f.findChild<QWidget*>(QStringLiteral("DocGDFormDisplay"));
    ASSERT_NE(events, nullptr);
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(events->findChild<QLineEdit*>(QStringLiteral("DatPrimEdit")), nullptr) << "made only when its tab is shown";
    f.PageControl->setCurrentWidget(f.Tab("OtherTab"));
    QApplication::processEvents();
    auto* note = events->findChild<QLineEdit*>(QStringLiteral("DatPrimEdit"));
    ASSERT_NE(note, nullptr);
    note->setText(U("сдан"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    // The dates are tied to M.ID, the card's own rows, and the words typed are sought as a part of
    // the note.
    EXPECT_TRUE(f.WhereFilterSQL.contains(QLatin1String("Exists (Select Dates.id from Dates Where Dates.Key_ID = M.ID And")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(U("%сдан%"))) << f.WhereFilterSQL.toStdString();
    EXPECT_FALSE(f.WhereFilterSQL.contains(QLatin1String("sysDocsView"))) << "a part never shown adds nothing";
    EXPECT_GE(RunsOnServer(8, f.FinalWhereFilterSQL), 0);
    // clearing clears the part too
    f.ClearFilterEdits(true);
    // The editor belongs to the embedded part, not to the window's own rows; a clear that missed
    // it would leave behind a condition the user has just removed.
    EXPECT_TRUE(note->text().isEmpty());
    f.hide();
}

// The book buttons of the claims and the payment-journal windows: the row chosen in the book becomes the
// editor's text or the one ticked item of its list.
TEST_F(ContractFilterTest, TheClaimsAndJournalBookButtonsPutTheChosenRowIntoTheirEditors)
{
    TIskReestrFilterFrm claims;
    claims.Init(kClaimsItem);
    TUppJournalFilterFrm journal;
    // The two ways a book gives back its choice. Ticked false: the claims' criteria here are text,
    // and the row's name is written into them. Ticked true: the journal's criteria are check
    // lists, and the row's ID becomes the one ticked item.
    const struct {
        TCriteriaFilterFrm* Window;
        const char* Action;
        const char* Criterion;
        const char* Book; // the table the chosen row comes from
        bool Ticked; // a check list: exactly the row ticked; else the row's name as text
    } cases[]
        = {{&claims, "actIskName", "IskName", "SpIskName", false}, {&claims, "actSudResult", "SudResult", "SpSudResult", false},
            {&claims, "actPrim", "Prim", "SpIskPrimName", false}, {&journal, "actUNPReestr", "UNPReestr", "SpUNPReestr", true},
            {&journal, "actPlatState", "PlatState", "SpPlatState", true},
            {&journal, "actPlatDocType", "PlatDocType", "SpPlatDocType", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Action);
        const std::string table = c.Book;
        const int id = std::stoi(Sql("select max(ID) from " + table));
        const QString name = QString::fromStdString(Sql("select Name from " + table + " where ID = " + std::to_string(id)));
        c.Window->CheckIDs(QString::fromLatin1(c.Criterion), {});
        QAction* pick = c.Window->findChild<QAction*>(QString::fromLatin1(c.Action));
        ASSERT_NE(pick, nullptr);
        bool shown = false;
        StepInModal<refbooks::TSprFrm>([&](refbooks::TSprFrm& s) {
            shown = true;
            ASSERT_TRUE(s.CDS->Locate(QStringLiteral("ID"), Variant(id)));
            s.actSelect->trigger();
        });
        pick->trigger();
        ASSERT_TRUE(shown);
        QWidget* editor = c.Window->Editor(QString::fromLatin1(c.Criterion));
        if (c.Ticked)
            EXPECT_EQ(GetCheckComboIDs(dynamic_cast<ui::TOrmelCheckComboBox*>(editor)), QString::number(id));
        else
            EXPECT_EQ(dynamic_cast<QLineEdit*>(editor)->text(), name);
    }
}

// Seven labels of the claim's page open the categories' book as its "..." does: the chosen category alone
// ticked. The other labels stay plain labels.
TEST_F(ContractFilterTest, TheClaimsPagesLabelsOpenTheCategoriesBook)
{
    TIskReestrFilterFrm f;
    f.Init(kClaimsItem);
    f.show();
    QApplication::processEvents();
    // A mouse click made of its two events: the left button is down during the press and no longer
    // during the release. sendEvent delivers at once, so when a label opens the book, the call
    // returns after the book is closed.
    auto click = [](QLabel* ALabel) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(2, 2), ALabel->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(ALabel, &e);
        }
    };
    auto* kat = dynamic_cast<ui::TOrmelCheckComboBox*>(f.Editor(QStringLiteral("IskKat")));
    ASSERT_NE(kat, nullptr);
    const int id = std::stoi(Sql("select max(ID) from SpIskKat"));
    const struct {
        const char* Row;
        const char* Caption;
    } labels[] = {{"IskPrim", "Примечание"}, {"DopInfo", "Доп. информация"}, {"IskAdmUser", "Исполнитель"},
        {"PenaltyBegDat", "Взыскание пени/штрафов  с"}, {"IskState", "Состояние иска"}, {"IskResult", "Результат"},
        {"IskKat", "Категория иска"}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.Row);
        QLabel* label = f.RowLabel(QString::fromLatin1(l.Row));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), U(l.Caption));
        // Unticked before each label; otherwise the ID left by the label before would let a label
        // that does nothing pass.
        f.CheckIDs(QStringLiteral("IskKat"), {});
        QString title;
        StepInModal<refbooks::TSprFrm>([&](refbooks::TSprFrm& s) {
            title = s.windowTitle();
            ASSERT_TRUE(s.CDS->Locate(QStringLiteral("ID"), Variant(id)));
            s.actSelect->trigger();
        });
        // Whatever row the label belongs to, the choice lands in IskKat, since all seven open the
        // same book.
        click(label);
        EXPECT_EQ(title, U("Категории исковых процессов"));
        EXPECT_EQ(GetCheckComboIDs(kat), QString::number(id));
    }
    EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("LabelIskAdmUser")), f.RowLabel(QStringLiteral("IskAdmUser")));
    f.CheckIDs(QStringLiteral("IskKat"), {});
    // No steps are prepared for these two: they are expected to open nothing, and nothing may be
    // ticked afterwards.
    click(f.RowLabel(QStringLiteral("IskName")));
    click(f.RowLabel(QStringLiteral("DeloNum")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(GetCheckComboIDs(kat).isEmpty());
    f.hide();
}

// The documents part of the lease and subject windows tests the card's own documents: a claim numbered as the
// contract or the subject lends it none of its documents.
TEST_F(ContractFilterTest, AContractsOrSubjectsDocumentsAreItsOwnNotThoseOfAClaimNumberedAsIt)
{
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
        int Item, QueryKind;
        const char* Table;
    } cases[] = {{"lease", Make<TArendaFilterFrm>(), kLeaseItem, 5, "Arenda"},
        {"land lease", Make<TLArendaFilterFrm>(), kLandLeaseItem, 8, "LArenda"},
        {"subject", Make<TUrFizFilterFrm>(), kPersonsItem, 4, "UrFiz"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string table = c.Table;
        const std::string id = Sql("select min(ID) from " + table);
        ASSERT_FALSE(id.empty());
        // Two documents on one number, told apart by KeyKind: 0 for the card's own, 11 for the
        // claim's. The table's name is part of both document numbers, so the rounds cannot find
        // each other's rows.
        Sql("insert into Docs (ID, Key_ID, KeyKind, NDoc, DDoc) values ((select max(ID) + 1 from Docs), " + id + ", 0, 'СВОЙ-"
            + table + "', '2024-03-01'), ((select max(ID) + 2 from Docs), " + id + ", 11, 'ИСК-" + table
            + "', '2024-03-01'); select 1");
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(c.Item);
        f->show();
        // The documents part is made when its tab is shown, so the number field can be looked for
        // only after that.
        f->PageControl->setCurrentWidget(f->Tab(QStringLiteral("DocComTab")));
        QApplication::processEvents();
        auto* docs = f->findChild<QWidget*>(QStringLiteral("DocGDFormDisplay"));
        auto* number = docs ? docs->findChild<QLineEdit*>(QStringLiteral("DocNumEdit")) : nullptr;
        ASSERT_NE(number, nullptr);
        for (const auto& [prefix, found] : {std::pair {"СВОЙ-", 1}, std::pair {"ИСК-", 0}}) {
            SCOPED_TRACE(prefix);
            f->ClearFilterEdits(true);
            number->setText(U(prefix) + QString::fromStdString(table));
            ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
            EXPECT_TRUE(f->WhereFilterSQL.contains(QLatin1String("Docs.KeyKind = 0 and"))) << f->WhereFilterSQL.toStdString();
            // The list is cut down to the one card by a condition added to the final one, and only
            // "some rows or none" is compared: the card's own number has to find it, the claim's
            // must not.
            EXPECT_EQ(
                RunsOnServer(c.QueryKind, f->FinalWhereFilterSQL + QStringLiteral(" And M.ID = ") + QString::fromStdString(id))
                    > 0,
                found == 1);
        }
        f->hide();
    }
}

// Every "Отсутствует" a window offers tests something: chosen alone it builds a condition, and the condition runs.
TEST_F(ContractFilterTest, EveryAbsentItemAWindowOffersBuildsAConditionThatRuns)
{
    const struct {
        const char* Name;
        std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
        int Item;
    } windows[] = {{"lease", Make<TArendaFilterFrm>(), kLeaseItem}, {"land lease", Make<TLArendaFilterFrm>(), kLandLeaseItem},
        {"subject", Make<TUrFizFilterFrm>(), kPersonsItem}, {"claims", Make<TIskReestrFilterFrm>(), kClaimsItem},
        {"queue", Make<TCMCFilterFrm>(), kQueueItem}, {"journal", Make<TUppJournalFilterFrm>(), 0}};
    const QString absent = U("Отсутствует");
    for (const auto& w : windows) {
        SCOPED_TRACE(w.Name);
        std::unique_ptr<TCriteriaFilterFrm> f = w.Make();
        if (w.Item)
            f->Init(w.Item);
        int offered = 0;
        // The windows describe their own rows, so a criterion added to one of them is checked here
        // without a change to the test.
        for (const TTabDecl& tab : f->Decl().Tabs) {
            if (!f->PageControl->isTabVisible(f->PageControl->indexOf(f->Tab(QString::fromLatin1(tab.Name)))))
                continue;
            for (const TCriterionDecl& r : tab.Rows) {
                const QString stem = CriterionNames(r.Name).Key;
                ui::TOrmelComboBox* op = f->Op(stem);
                // Rows without an operator, rows hidden in this window and operators without the
                // item are passed over. The windows are not shown here, so isVisible would be
                // false for all of them; isVisibleTo asks whether the row would be seen if its tab
                // were.
                if (!op || !op->isVisibleTo(f->Tab(QString::fromLatin1(tab.Name))) || op->findText(absent) < 0)
                    continue;
                SCOPED_TRACE(stem.toStdString());
                ++offered;
                // Each choice stands alone, so an empty condition can be laid to this one row.
                f->ClearFilterEdits(true);
                f->SetOp(stem, absent);
                ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
                EXPECT_FALSE(f->WhereFilterSQL.trimmed().isEmpty()) << "offered, and it tests nothing";
                EXPECT_GE(RunsOnServer(f->Decl().QueryKind, f->FinalWhereFilterSQL), 0);
            }
        }
        // Guards against a loop that checks nothing, for instance if the names no longer matched.
        // The journal window is let off, for it may offer no such item.
        if (QLatin1String(w.Name) != QLatin1String("journal")) {
            EXPECT_GT(offered, 0);
        }
    }
}

// The payments part of a contract window: made on the "Платежи" tab, told the one ticked payment scheme (none
// when several are), and its accruals tested over the contract's main row.
TEST_F(ContractFilterTest, AContractWindowsPaymentsPartKnowsTheTickedSchemeAndTestsTheContractsAccruals)
{
    TArendaFilterFrm f;
    f.Init(kLeaseItem);
    f.show();
    QApplication::processEvents();
    // the fragment class has no meta-object of its own: it is found by its type
    auto findPart = [&f]() -> objects::T_FilterUNPFrm* {
        for (QWidget* w : f.findChildren<QWidget*>())
            if (auto* p = dynamic_cast<objects::T_FilterUNPFrm*>(w))
                return p;
        return nullptr;
    };
    EXPECT_EQ(findPart(), nullptr) << "made only when its tab is shown";
    // the budget code row is captioned as payments register 210 captions it
    auto* kbk = f.findChild<QLabel*>(QStringLiteral("lbKBK"));
    ASSERT_NE(kbk, nullptr);
    // The expected caption is worked out in SQL by the rule the window has to follow: a label that
    // is null, empty or blank gives way to "КБК".
    EXPECT_EQ(kbk->text(),
        QString::fromStdString(Sql("select coalesce(nullif(trim(KBKLabel), ''), 'КБК') from SpUNPReestr where ID = 210")));
    f.PageControl->setCurrentWidget(f.Tab("UNachPlatTab"));
    QApplication::processEvents();
    auto* part = findPart();
    ASSERT_NE(part, nullptr);
    ASSERT_NE(f.findChild<QWidget*>(QStringLiteral("UNPGDFormDisplay")), nullptr);
    // 0 stands for no particular scheme, both when none is ticked and when there are several.
    EXPECT_EQ(part->UNPThreme, 0);
    auto* schemes = dynamic_cast<ui::TOrmelCheckComboBox*>(f.Editor("UNPThreme"));
    ASSERT_NE(schemes, nullptr);
    f.CheckIDs("UNPThreme", {});
    ASSERT_GE(schemes->count(), 2) << "the demo has payment schemes";
    schemes->SetChecked(0, true);
    EXPECT_EQ(part->UNPThreme, schemes->itemData(0, Qt::UserRole).toInt()) << "one scheme ticked: the part knows it";
    schemes->SetChecked(1, true);
    EXPECT_EQ(part->UNPThreme, 0) << "several ticked: any scheme";
    f.CheckIDs("UNPThreme", {});

    // an accrual over 0: the contracts that have one
    auto* op = part->findChild<QComboBox*>(QStringLiteral("PlatSumZEdit"));
    auto* sum = part->findChild<ui::TOrmelCurrencyEdit*>(QStringLiteral("PlatSumEdit"));
    ASSERT_NE(op, nullptr);
    ASSERT_NE(sum, nullptr);
    // The operator is what makes the row count: a sum of 0 with ">" chosen is a real condition,
    // not an empty field.
    op->setCurrentText(QStringLiteral(">"));
    sum->setValue(0);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QLatin1String(
        "Exists (Select UNachPlat.id from UNachPlat left join (select key_id,UIN,UINSPState.Name as UINSPState_Name")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QLatin1String("Where UNachPlat.Arenda_ID = M.Main_ID And")))
        << f.WhereFilterSQL.toStdString();
    // Counted over the whole table, agreements included, by way of the main contract's accruals.
    // The register's list may hold fewer, so this is an upper bound and not an equality.
    const int expected = std::stoi(Sql(
        "select count(*) from Arenda a where exists (select 1 from UNachPlat u where u.Arenda_ID = a.Main_ID and u.Summa > 0)"));
    const int got = RunsOnServer(5, f.FinalWhereFilterSQL);
    EXPECT_GT(got, 0) << "the demo's contracts have accruals";
    EXPECT_LE(got, expected);
    f.ClearFilterEdits(true);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_FALSE(f.WhereFilterSQL.contains(QLatin1String("UNachPlat"))) << "clearing clears the part";
    f.hide();
}

// The claims window's address parts (the claim's object or its contract's main object on the first tab, the
// object's own on "Объект"), its documents part and the object's special condition built in the plots' window.
TEST_F(ContractFilterTest, TheClaimsWindowsAddressObjectAndDocumentPartsTestTheClaimsRows)
{
    TIskReestrFilterFrm f;
    f.Init(kClaimsItem);
    f.show();
    QApplication::processEvents();
    const QString dom = QString::fromStdString(Sql("select Dom from Adr where Key_ID = 126 and Dom is not null limit 1"));
    ASSERT_FALSE(dom.isEmpty()) << "claim 1's premises have an address in the demo";
    // Types the house into the address part held by the named host and tells whether it could.
    // False means the part is not there yet, which is the expected answer before the second tab is
    // shown.
    auto typeDom = [&](const char* AHost) -> bool {
        auto* host = f.findChild<QWidget*>(QString::fromLatin1(AHost));
        auto* edit = host ? host->findChild<QLineEdit*>(QStringLiteral("DomEdit")) : nullptr;
        if (!edit)
            return false;
        edit->setText(dom);
        return true;
    };
    // The house is sought as a part of the text, in the counts as in the window: a house "5" would
    // match "15" as well, and both sides have to include it.
    const std::string like = " Dom ilike '%" + dom.toStdString() + "%'";
    // the first tab's address: the claim's object, or the main object of its contract
    ASSERT_TRUE(typeDom("AdrGDFormDisplay"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QLatin1String("Exists (Select Adr.id from Adr Where (Adr.Key_ID = M.Obj_ID or "
                                                        "Adr.Key_ID in (Select av.Obj_ID From AllArendaView av Where av.ID = "
                                                        "M.Arenda_ID)) And")))
        << f.WhereFilterSQL.toStdString();
    // The first tab reaches further than the claim's object: the main object of its contract will
    // do too. The same two ways are written out here in plain SQL and must give the same number of
    // claims.
    EXPECT_EQ(RunsOnServer(11, f.FinalWhereFilterSQL),
        std::stoi(Sql("select count(*) from Isk i where exists (select 1 from Adr where (Key_ID = i.Obj_ID or Key_ID in "
                      "(select Obj_ID from AllArendaView where ID = i.Arenda_ID)) and"
            + like + ")")));
    f.ClearFilterEdits(true);

    // the object's own address, made when its tab is first shown
    EXPECT_FALSE(typeDom("ObjAdrGDFormDisplay")) << "made only when its tab is shown";
    f.PageControl->setCurrentWidget(f.Tab("ObjTab"));
    QApplication::processEvents();
    ASSERT_TRUE(typeDom("ObjAdrGDFormDisplay"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QLatin1String("Exists (Select Adr.id from Adr Where Adr.Key_ID = M.Obj_ID And")))
        << f.WhereFilterSQL.toStdString();
    // Now the claim's own object alone counts; a claim whose address is known only through its
    // contract drops out.
    EXPECT_EQ(RunsOnServer(11, f.FinalWhereFilterSQL),
        std::stoi(Sql("select count(*) from Isk i where exists (select 1 from Adr where Key_ID = i.Obj_ID and" + like + ")")));
    f.ClearFilterEdits(true);

    // the object built in the plots' window: the land claim alone
    f.RunSubFilter = [](const QString& AClass, const QString& AWorkName, QString& AWhere, QString& AStr) {
        // Stands in for the plots' window: it checks which class and register the claims window
        // asks for, hands back a condition and a phrase, and returns true as an accepted window
        // would.
        EXPECT_EQ(AClass, QStringLiteral("TLandFilterFrm"));
        EXPECT_EQ(AWorkName, QStringLiteral("sLandTable"));
        AWhere = QStringLiteral("M.ID = 200");
        AStr = U("Код = 200");
        return true;
    };
    f.ChooseObjPM_Land->trigger();
    EXPECT_EQ(f.ObjReestr, 82);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(U("(M.Obj_ID in (Select M.ID From Land M Where\r\n      M.ID = 200  "
                                            "/*---Особые условия на объект---*/\r\n    ))")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.FilterStr.contains(U("Объект(Код = 200)"))) << f.FilterStr.toStdString();
    EXPECT_EQ(RunsOnServer(11, f.FinalWhereFilterSQL), 1);
    f.ClearFilterEdits(true);
    EXPECT_TRUE(f.MoreObj.SQL().isEmpty());

    // the documents part: the claim's own document finds it; a queue card numbered as the claim lends it none
    f.PageControl->setCurrentWidget(f.Tab("DocTab"));
    QApplication::processEvents();
    auto* docs = f.findChild<QWidget*>(QStringLiteral("DocGDFormDisplay"));
    ASSERT_NE(docs, nullptr);
    auto* number = docs->findChild<QLineEdit*>(QStringLiteral("DocNumEdit"));
    ASSERT_NE(number, nullptr);
    for (const auto& [kind, found] : {std::pair {11, 1}, std::pair {12, 0}}) {
        SCOPED_TRACE(kind);
        // A number that only the one kind of document has under key 1. If the claim and the queue
        // card shared it, the round for kind 12 would find the claim by its own document.
        const std::string n = Sql("select NDoc from Docs where Key_ID = 1 and KeyKind = " + std::to_string(kind)
            + " and NDoc is not null and NDoc not in (select NDoc from Docs where Key_ID = 1 and KeyKind <> "
            + std::to_string(kind) + " and NDoc is not null) limit 1");
        ASSERT_FALSE(n.empty()) << "claim 1 and queue card 1 have documents of their own in the demo";
        number->setText(QString::fromStdString(n));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        EXPECT_TRUE(f.WhereFilterSQL.contains(
            QLatin1String("Exists (Select Docs.id from sysDocsView Docs Where Docs.Key_ID = M.ID And Docs.KeyKind = 11 and")))
            << f.WhereFilterSQL.toStdString();
        // Kind 11 is the claim's own and finds it once; kind 12 has the same key but is shut out
        // by "Docs.KeyKind = 11".
        EXPECT_EQ(RunsOnServer(11, f.FinalWhereFilterSQL + QStringLiteral(" And M.ID = 1")), found);
    }
    f.hide();
}

// The reference criteria that may be shown as trees, each with its book's constant.
struct TTreeCase {
    const char* Constant;
    std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
    int Item, QueryKind;
    const char* Criterion;
    // Object names of the criterion's two editors. Both are made with the window, and the constant
    // decides which of them is hidden.
    const char* Tree;
    const char* CheckList;
    const char* Column;
    const char *ListPhrase, *TreePhrase; // the phrase with the check list, with the tree
};
const TTreeCase kTreeCases[] = {{"SpNaznWithTree", Make<TArendaFilterFrm>(), kLeaseItem, 5, "Nazn", "NaznDBEditTree",
                                    "NaznDBEdit", "M.SpNazn_ID", "Заявленное назначение", "Заявленное назначение"},
    {"SpOrgFWithTree", Make<TUrFizFilterFrm>(), kPersonsItem, 4, "OrgF", "OrgFDBEditTree", "OrgFDBEdit", "M.SpOrgF_ID",
        "Орг. форма", "Орг. форма"},
    {"SpVidDWithTree", Make<TUrFizFilterFrm>(), kPersonsItem, 4, "VidD", "VidDDbEditTree", "VidDDbEdit", "M.SpVidD_ID",
        "Вид деят-ти", "Вид деят-ти"},
    // the check list's caption is written with a Latin "c", the tree's is not
    {"SpVidSobWithTree", Make<TUrFizFilterFrm>(), kPersonsItem, 4, "VidSob", "VidSobDbEditTree", "VidSobDbEdit", "M.SpVidSob_ID",
        "Вид cобственности", "Вид собственности"}};

TEST_F(ContractFilterTest, AReferenceCriterionIsACheckListWhileItsTreeConstantIsOff)
{
    for (const TTreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.Constant);
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        ASSERT_NE(f->findChild<QWidget*>(QString::fromLatin1(c.Tree)), nullptr);
        EXPECT_TRUE(f->findChild<QWidget*>(QString::fromLatin1(c.Tree))->isHidden());
        EXPECT_EQ(f->ShownTree(QString::fromLatin1(c.Criterion)), nullptr);
        EXPECT_FALSE(f->Editor(QString::fromLatin1(c.Criterion))->isHidden());
        f->Init(c.Item);
        CheckFirst(*f, c.Criterion);
        ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        EXPECT_TRUE(f->FilterStr.contains(U(c.ListPhrase))) << f->FilterStr.toStdString();
    }
}

// The constants are read when the program starts: they are set before the main window is made.
class ContractTreeFilterTest : public ContractFilterTest {
protected:
    void SetUp() override
    {
        // Calls the base of the base and repeats the rest, because ContractFilterTest::SetUp would
        // make TMain before the constants are set. SetConsts cannot come earlier either, as it
        // needs the database and Svc().
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        SetConsts("Y");
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        // Before the base goes down, as the writing still needs the database and Svc(); the
        // constants are left at 'N', the value with which the check lists are used.
        SetConsts("N");
        ContractFilterTest::TearDown();
    }
    void SetConsts(const char* AValue)
    {
        for (const TTreeCase& c : kTreeCases) {
            const std::string name = c.Constant;
            // Two steps in one text: the constant is inserted where the demo has none, then
            // updated, so it ends up with AValue in either case. The new ID is one above the
            // largest.
            Sql("insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select (select max(ID) + 1 from Const), "
                "1, '"
                + name + "', '" + name + "', 'N', 'Y' where not exists (select 1 from Const where WorkName = '" + name
                + "'); update Const set Val = '" + AValue + "' where WorkName = '" + name + "'; select 1");
            // Drops the entry from the client's index, whose keys are in capitals, so that a value
            // read earlier is not used again.
            Svc().ConstIndex.remove(QString::fromStdString(name).toUpper());
        }
    }
};

// With the book's constant "<book>WithTree" 'Y' a reference criterion offers its book as a tree in the check
// list's place: a ticked row tests the column, the book's choice becomes the tree's key, and a clear empties it.
TEST_F(ContractTreeFilterTest, AReferenceCriterionOffersItsBookAsATreeWhenItsConstantSaysSo)
{
    for (const TTreeCase& c : kTreeCases) {
        SCOPED_TRACE(c.Constant);
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(c.Item);
        const QString stem = QString::fromLatin1(c.Criterion);
        // ShownTree is null while the check list is in use, as the test above shows, so a non-null
        // answer already proves that the constant was seen.
        ui::TOrmelDBTreeListCombo* tree = f->ShownTree(stem);
        ASSERT_NE(tree, nullptr);
        EXPECT_EQ(tree->objectName(), QString::fromLatin1(c.Tree));
        EXPECT_TRUE(f->findChild<QWidget*>(QString::fromLatin1(c.CheckList))->isHidden());
        f->CheckIDs(stem, {}); // the tree reads its book
        ui::TDataSetTreeModel* model = tree->OrmelProperties().Tree();
        ASSERT_NE(model, nullptr);
        ASSERT_GT(model->rowCount(), 0) << "the demo's book has rows";
        const int id = model->Key(model->index(0, 0)).AsInteger();
        f->CheckIDs(stem, {id}); // as the book's "..." puts its choice
        EXPECT_EQ(tree->OrmelProperties().KeyValue().AsInteger(), id);
        EXPECT_TRUE(f->HasValue(stem));
        ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        EXPECT_TRUE(f->WhereFilterSQL.contains(QString::fromLatin1(c.Column) + QStringLiteral(" = ") + QString::number(id)))
            << f->WhereFilterSQL.toStdString();
        EXPECT_TRUE(f->FilterStr.contains(U(c.TreePhrase))) << f->FilterStr.toStdString();
        EXPECT_GE(RunsOnServer(c.QueryKind, f->FinalWhereFilterSQL), 0);
        f->ClearFilterEdits(true);
        EXPECT_FALSE(f->HasValue(stem));
    }
}

// As a user does it: the claims list → "Фильтр" → "Объект" → "Построить особые условия фильтрации" → "Земельные
// участки"; the plot chosen by its code in the real plots' window leaves the claim on that plot alone.
TEST_F(ContractFilterTest, TheClaimsListIsFilteredByItsObjectBuiltInThePlotsWindow)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kClaimsItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    auto ids = [&] {
        std::vector<int> out;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            out.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        return out;
    };
    ASSERT_GT(ids().size(), 1u) << "the demo has claims on premises and on a plot";
    bool plotsShown = false;
    // Two windows, one inside the other: this step runs in the claims window's loop, queues a
    // second step and then opens the plots' window, in whose loop that second step runs. When the
    // plot is confirmed the trigger returns, and the claims window is confirmed in turn.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TIskReestrFilterFrm*>(w); f && f->isVisible()) {
                f->PageControl->setCurrentWidget(f->Tab(QStringLiteral("ObjTab")));
                QTimer::singleShot(0, [&] {
                    for (QWidget* l : QApplication::topLevelWidgets())
                        if (auto* lf = dynamic_cast<objects::TObjectFilterWindow*>(l); lf && lf->isVisible()) {
                            plotsShown = true;
                            lf->Ed<ui::TOrmelMemo>(QStringLiteral("KodEdit"))->setPlainText(QStringLiteral("200"));
                            lf->OkFilterBtn->click();
                            return;
                        }
                    ADD_FAILURE() << "no plots' window is shown";
                });
                f->ChooseObjPM_Land->trigger();
                EXPECT_EQ(f->ObjReestr, 82);
                f->OkFilterBtn->click();
                return;
            }
        ADD_FAILURE() << "no claims filter window is shown";
    });
    page->FilterBtnClick();
    EXPECT_TRUE(plotsShown);
    EXPECT_EQ(ids(), std::vector<int> {900001});
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Объект("))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The rows a shared reference list shows through its filter.
int ShownRows(db::TDataSet& AList)
{
    // First and Next see the rows the set's filter lets through, so the number tells how far the
    // list is narrowed. The cursor is left at the end.
    int n = 0;
    for (AList.First(); !AList.Eof(); AList.Next())
        ++n;
    return n;
}

// What a user does in a look-up: picks the row of the key from its drop-down.
void PickKey(QComboBox* ALookup, int AKey)
{
    auto* lookup = dynamic_cast<ui::TLookupCombo*>(ALookup);
    ASSERT_NE(lookup, nullptr);
    // Filled first, for the drop-down may not have been opened yet and findData would then find
    // nothing.
    lookup->LoadList();
    const int i = lookup->findData(AKey);
    ASSERT_GE(i, 0) << "the list offers " << AKey;
    lookup->setCurrentIndex(i);
    // setCurrentIndex changes the row but does not send activated, which Qt keeps for a choice by
    // the user; without this line code that listens for the user's choice would not run.
    emit lookup->activated(i);
}

// The address part of every contract, subject and claims window keeps the shared street, district and
// settlement lists on the chosen town while its window is shown, gives them back when it hides and takes
// them up again when shown anew; the extra address field named for the window's register shows.
TEST_F(ContractFilterTest, TheWindowsAddressPartsNarrowTheStreetsToTheTownWhileShownAndShowTheRegistersExtraField)
{
    db::TDataSet& streets = Svc().RefBook(QStringLiteral("SpStreetCDS"));
    if (!streets.Active())
        streets.Open();
    const int allStreets = ShownRows(streets);
    const int town1 = std::stoi(Sql("select count(*) from SpStreet where SpGorod_ID = 1"));
    // Town 1 has to have some streets but not all of them, or the narrowing could not be seen in
    // the counts.
    ASSERT_GT(allStreets, town1);
    ASSERT_GT(town1, 0);
    struct TWindowCase {
        const char* Name;
        std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
        int Item;
        // The tab to show, which makes the address part, and the name of the widget the part is
        // put in.
        const char* Tab;
        const char* Host;
    };
    const TWindowCase cases[] = {
        {"lease, the objects' address", Make<TArendaFilterFrm>(), kLeaseItem, "ObjTab", "AdrGDFormDisplay"},
        {"land lease, the plots' address", Make<TLArendaFilterFrm>(), kLandLeaseItem, "ObjTab", "AdrGDFormDisplay"},
        {"subjects, their own address", Make<TUrFizFilterFrm>(), kPersonsItem, "MainTab", "AdrGDFormDisplay"},
        {"subjects, their objects' address", Make<TUrFizFilterFrm>(), kPersonsItem, "BalObjTab", "BalObjAdrGDFormDisplay"},
        {"claims, the claim's address", Make<TIskReestrFilterFrm>(), kClaimsItem, "MainTab", "AdrGDFormDisplay"},
        {"claims, the object's address", Make<TIskReestrFilterFrm>(), kClaimsItem, "ObjTab", "ObjAdrGDFormDisplay"},
        {"premises and land, the object's address", Make<objects::TAppartLandFilterFrm>(), kAppartLandItem, "MainTab",
            "AdrGDFormDisplay"},
    };
    for (const TWindowCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The extra field is named by a constant of the form "caption|register", so each round
        // writes the register of its own window and drops the cached value before the window is
        // made.
        const int reestr = services::GetFirstReestrID(forms::ReestrItemOfArg(c.Item));
        Sql("update Const set Val = 'Участок|" + std::to_string(reestr) + "' where WorkName = 'AdrDopField1Show'; select 1");
        services::ClearConstCache();
        const QString before = streets.Filter();
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(c.Item);
        f->show();
        QApplication::processEvents();
        f->PageControl->setCurrentWidget(f->Tab(QString::fromLatin1(c.Tab)));
        QApplication::processEvents();
        auto* host = f->findChild<QWidget*>(QString::fromLatin1(c.Host));
        ASSERT_NE(host, nullptr);
        auto* adr = host->findChild<objects::T_FilterAdrFrm*>();
        ASSERT_NE(adr, nullptr) << "made when its tab is shown";
        if (c.Item != kAppartLandItem) { // the premises-and-land window starts on the default town
            EXPECT_EQ(ShownRows(streets), allStreets) << "no town chosen, no default town";
        }
        PickKey(adr->Ed<QComboBox>(QStringLiteral("GorodDBEdit")), 1);
        EXPECT_EQ(ShownRows(streets), town1) << "the streets follow the town";
        // the premises-and-land window gives its address part no register
        const bool ownAddress = c.Item != kAppartLandItem
            && (QLatin1String(c.Host) == QLatin1String("AdrGDFormDisplay") || QLatin1String(c.Tab) == QLatin1String("ObjTab"));
        // Shown for the main address of a window and for the object's on ObjTab. The address of
        // the subjects' objects, on BalObjTab in another host, comes out false, and so does the
        // premises-and-land window, although the constant names their registers too.
        EXPECT_EQ(adr->Criteria.RowVisible(QStringLiteral("DopField1Edit")), ownAddress)
            << "the extra field of the window's register";
        if (ownAddress) {
            EXPECT_EQ(adr->DopField1Label->text(), U("Участок"));
        }
        f->hide();
        EXPECT_EQ(ShownRows(streets), allStreets) << "hidden, the list is every window's again";
        EXPECT_EQ(streets.Filter(), before);
        f->show();
        QApplication::processEvents();
        EXPECT_EQ(ShownRows(streets), town1) << "shown again, the chosen town narrows them again";
        // Destroyed without a call of hide: the narrowing must be undone on this way out too, or
        // later users of the list would see one town.
        f.reset();
        EXPECT_EQ(ShownRows(streets), allStreets) << "closed while shown, the list is given back";
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The lease list filtered from its button by the town of its objects' address: every contract listed has
// an object in that town, and the street list is whole again once the window has closed.
TEST_F(ContractFilterTest, TheLeaseListIsFilteredByTheTownOfItsObjectsAddress)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kLeaseItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    auto ids = [&] {
        std::vector<int> r;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            r.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        return r;
    };
    const size_t all = ids().size();
    // The town with the fewest leased objects is taken, which makes it likely that some contracts
    // fall outside it; the test needs found to be smaller than all.
    const std::string town
        = Sql("select Adr.SpGorod_ID from ArObj join Adr on Adr.Key_ID = ArObj.Obj_ID join Arenda a on a.Main_ID = ArObj.Key_ID "
              "where Adr.SpGorod_ID is not null group by Adr.SpGorod_ID order by count(*) limit 1");
    ASSERT_FALSE(town.empty()) << "the demo's leased objects have addresses";
    db::TDataSet& streets = Svc().RefBook(QStringLiteral("SpStreetCDS"));
    if (!streets.Active())
        streets.Open();
    const int allStreets = ShownRows(streets);
    int narrowed = -1;
    StepInModal<TArendaFilterFrm>([&](TArendaFilterFrm& f) {
        f.ClearFilterEdits(true);
        f.PageControl->setCurrentWidget(f.Tab(QStringLiteral("ObjTab")));
        QApplication::processEvents();
        auto* adr = f.findChild<QWidget*>(QStringLiteral("AdrGDFormDisplay"))->findChild<objects::T_FilterAdrFrm*>();
        ASSERT_NE(adr, nullptr);
        PickKey(adr->Ed<QComboBox>(QStringLiteral("GorodDBEdit")), std::stoi(town));
        // Read while the window is open; after OK the list is whole again and the number could not
        // be had any more.
        narrowed = ShownRows(streets);
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    EXPECT_EQ(narrowed, std::stoi(Sql("select count(*) from SpStreet where SpGorod_ID = " + town)));
    EXPECT_EQ(ShownRows(streets), allStreets);
    const std::vector<int> found = ids();
    ASSERT_FALSE(found.empty());
    EXPECT_LT(found.size(), all);
    // Each contract is checked against the tables by itself. The objects hang on the main
    // contract, so its Main_ID is looked up first; PostgreSQL gives a true comparison back as the
    // text "t".
    for (int id : found)
        EXPECT_EQ(Sql("select count(*) > 0 from ArObj join Adr on Adr.Key_ID = ArObj.Obj_ID where ArObj.Key_ID in (select "
                      "Main_ID from Arenda where ID = "
                      + std::to_string(id) + ") and Adr.SpGorod_ID = " + town),
            "t")
            << id;
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// "Журнал операций": the run of a mass operation chosen in the window finds the contracts or subjects its
// protocol names, and nothing else; the run made after the program started is offered too.
TEST_F(ContractFilterTest, TheOperationsJournalCriterionFindsTheCardsOfTheChosenRunsProtocol)
{
    struct TRunCase {
        const char* Name;
        std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
        int Item;
        int QueryKind;
    };
    const TRunCase cases[] = {
        {"lease contracts", Make<TArendaFilterFrm>(), kLeaseItem, 5},
        {"land-lease contracts", Make<TLArendaFilterFrm>(), kLandLeaseItem, 8},
        {"subjects", Make<TUrFizFilterFrm>(), kPersonsItem, 4},
    };
    // The first case gets run 9101 and each further one the next number, so a window cannot be
    // satisfied by the protocol of the case before.
    int run = 9100;
    for (const TRunCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // two cards of the list in a new run's protocol, one of them refused
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(c.QueryKind);
        ASSERT_TRUE(SetDataSetWhereSQL(list.get(), QStringLiteral("1=1")));
        std::vector<int> listed;
        // Three cards: the first and the third go into the protocol, the second stays out and must
        // not be found.
        for (list->First(); !list->Eof() && listed.size() < 3; list->Next())
            listed.push_back(list->FieldByName(QStringLiteral("ID")).AsInteger());
        ASSERT_EQ(listed.size(), 3u) << "the demo list has three cards";
        ++run;
        const std::string r = std::to_string(run);
        // The protocol rows get the run's number with 1 or 2 put after it, 91011 and 91012 for run
        // 9101. Their statuses differ, 0 and 2, and the criterion has to find both cards all the
        // same.
        Sql("insert into MassOper (ID, SpMassOper_ID, User_ID, DatOper, Dat) values (" + r
            + ", 1, 1, now(), now()); "
              "insert into MassOperProtocol (ID, Key_ID, SpMassOperProtocol_ID, SpOperStatus_ID, MassOper_ID, Prim) values ("
            + r + "1, " + std::to_string(listed[0]) + ", 2, 0, " + r + ", 'x'), (" + r + "2, " + std::to_string(listed[2])
            + ", 1, 2, " + r + ", 'y'); select 1");
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(c.Item);
        f->ClearFilterEdits(true);
        auto* runs = dynamic_cast<ui::TOrmelCheckComboBox*>(f->Editor(QStringLiteral("MassOperProtocol")));
        ASSERT_NE(runs, nullptr);
        ASSERT_NE(f->findChild<QAction*>(QStringLiteral("actMassOperProtocol")), nullptr) << "chosen from the journal too";
        f->CheckIDs(QStringLiteral("MassOperProtocol"), {run});
        // Ticking an ID the list does not have would leave nothing ticked, so this shows that the
        // run is offered although it was made a moment ago.
        ASSERT_EQ(GetCheckComboIDArray(runs), std::vector<int> {run}) << "the new run is offered";
        ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        EXPECT_TRUE(f->FilterStr.contains(U("Массовая операция"))) << f->FilterStr.toStdString();
        std::vector<int> expected = {listed[0], listed[2]};
        // IdsOnServer returns the IDs in ascending order; the list may have given them in another.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(
            IdsOnServer(c.QueryKind, f->FinalWhereFilterSQL), std::to_string(expected[0]) + "," + std::to_string(expected[1]))
            << f->FinalWhereFilterSQL.toStdString();
    }
}

// The rate lists of the contract windows offer the penalty and %УВ rates (level 10), the coefficient lists
// the object's coefficients (level 2); a kept window serving another register item builds them again; the
// curators are the base's active users, not its groups.
TEST_F(ContractFilterTest, TheRateAndCoefficientListsOfferTheirLevelAndTheCuratorsTheBasesActiveUsers)
{
    // a user gone inactive and one of another base are no curators
    Sql("insert into AdmUsers (ID, Name, FullName, IsUser, SpBase_ID, IsActive) values (9001, 'sidorov', 'Сидоров', 'Y', 1, "
        "'N'), (9002, 'kuznetsov', 'Кузнецов', 'Y', 2, 'Y'); select 1");
    // Gathers the levels of all items a list offers. As the result is a set, {"10"} means that no
    // item of another level is among them, however many items there are; an empty list would give
    // an empty set and fail too.
    auto levels = [&](TCriteriaFilterFrm& f, const char* ACriterion) {
        f.CheckIDs(QString::fromLatin1(ACriterion), {});
        std::set<std::string> r;
        auto* list = dynamic_cast<ui::TOrmelCheckComboBox*>(f.Editor(QString::fromLatin1(ACriterion)));
        if (!list) {
            ADD_FAILURE() << ACriterion;
            return r;
        }
        for (int i = 0; i < list->count(); ++i)
            r.insert(Sql("select Ur from SpKoef where ID = " + std::to_string(CheckComboTag(list, i))));
        return r;
    };
    ASSERT_GT(std::stoi(Sql("select count(distinct Ur) from SpKoef")), 2) << "the demo has coefficients of several levels";
    struct TListCase {
        const char* Criterion;
        std::set<std::string> Levels;
    };
    const TListCase land[] = {{"PenjaKoefName", {"10"}}, {"UVKoefName", {"10"}}, {"DogKoefName", {"2"}}};
    const TListCase lease[] = {{"PenjaKoefName", {"10"}}, {"UVKoefName", {"10"}}, {"DogKoefName", {"2"}}, {"ArKoefName", {"2"}}};
    TLArendaFilterFrm l;
    l.Init(kLandLeaseItem);
    for (const TListCase& c : land)
        EXPECT_EQ(levels(l, c.Criterion), c.Levels) << "land " << c.Criterion;
    TArendaFilterFrm a;
    a.Init(kLeaseItem);
    for (const TListCase& c : lease)
        EXPECT_EQ(levels(a, c.Criterion), c.Levels) << "lease " << c.Criterion;

    // the window kept for another item: a rate added since is offered, the states list keeps its items
    auto* rates = dynamic_cast<ui::TOrmelCheckComboBox*>(l.Editor(QStringLiteral("PenjaKoefName")));
    // Taken before a rate is added. The book is reopened next, so the client knows the new rate
    // and the window alone decides whether its list shows it.
    const int before = rates->count();
    Sql("insert into SpKoef (ID, Name, Ur) values (9003, 'Ставка пени 2', 10); select 1");
    db::TDataSet& book = Svc().RefBook(QStringLiteral("SpKoefCDS"));
    book.Close();
    book.Open();
    l.CheckIDs(QStringLiteral("PenjaKoefName"), {});
    EXPECT_EQ(rates->count(), before) << "the same item keeps the list it built";
    // The item the window is set up for decides when the lists are built again: the same item kept
    // the old list, another one reads the book anew, and now 9003 can be ticked.
    l.Init(965005); // "Налоговый потенциал ЗУ" of the demo tree
    l.CheckIDs(QStringLiteral("PenjaKoefName"), {9003});
    EXPECT_EQ(rates->count(), before + 1) << "another item builds it again";
    EXPECT_EQ(GetCheckComboIDArray(rates), std::vector<int> {9003});

    // the curators
    a.CheckIDs(QStringLiteral("Kurator"), {});
    auto* curators = dynamic_cast<ui::TOrmelCheckComboBox*>(a.Editor(QStringLiteral("Kurator")));
    ASSERT_NE(curators, nullptr);
    std::vector<int> offered;
    for (int i = 0; i < curators->count(); ++i)
        offered.push_back(CheckComboTag(curators, i));
    // Sorted because the order of the list is no part of the check; users 9001, not active, and
    // 9002, of base 2, must be missing.
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int> {1, 3, 4})) << "the active users of base 1, without its group";
}

// The subjects' "Наименование" finds a person by surname, first name or patronymic too; "Номер карточки"
// starts on "Равно", so a number finds its own card and not every card whose number holds it.
TEST_F(ContractFilterTest, TheSubjectsNameFindsThePersonsNamesAndTheCardNumberIsComparedWhole)
{
    const std::string id = Sql("select min(ID) from UrFiz where SurName is not null");
    ASSERT_FALSE(id.empty());
    Sql("update UrFiz set SurName = 'Зябликова', FirstName = 'Ульяна', Patronymic = 'Эдуардовна', NKar = '97531' where ID = " + id
        + "; update UrFiz set NKar = '197531' where ID = (select min(ID) from UrFiz where SurName is not null and ID <> " + id
        + "); select 1");
    TUrFizFilterFrm f;
    f.Init(kPersonsItem);
    auto found = [&](const char* ACriterion, const char* AOp, const char* AText) {
        f.ClearFilterEdits(true);
        // Null leaves the operator the clear has set, so the case tests the window's default.
        if (AOp)
            f.SetOp(QString::fromLatin1(ACriterion), U(AOp));
        f.SetText(QString::fromLatin1(ACriterion), U(AText));
        if (!f.BuildFilterProc(TFilterType::FilterNone)) {
            ADD_FAILURE() << LastFilterMessage().toStdString();
            return std::string("-");
        }
        return IdsOnServer(4, f.FinalWhereFilterSQL);
    };
    for (const char* part : {"зяблик", "Ульяна", "эдуардовна"}) {
        SCOPED_TRACE(part);
        EXPECT_EQ(found("Name", nullptr, part), id);
    }
    f.ClearFilterEdits(true);
    EXPECT_EQ(f.OpText(QStringLiteral("NKar")), U("Равно"));
    EXPECT_EQ(found("NKar", nullptr, "97531"), id) << "the card 197531 is not the card 97531";
    EXPECT_NE(found("NKar", "Содержит", "97531"), id) << "with \"Содержит\" both are found";
}

// The payments part of a contract window, told one ticked scheme, offers the periods of that scheme's period
// type; its two budget-code rows are captioned as the payments register captions the code.
TEST_F(ContractFilterTest, ThePaymentsPartOffersTheSchemesPeriodsAndCaptionsTheBudgetCodeRows)
{
    Sql("update SpUNPReestr set KBKLabel = 'Код дохода'; select 1");
    TArendaFilterFrm f;
    f.Init(kLeaseItem);
    f.show();
    QApplication::processEvents();
    f.PageControl->setCurrentWidget(f.Tab("UNachPlatTab"));
    QApplication::processEvents();
    objects::T_FilterUNPFrm* part = nullptr;
    for (QWidget* w : f.findChildren<QWidget*>())
        if (auto* p = dynamic_cast<objects::T_FilterUNPFrm*>(w))
            part = p;
    ASSERT_NE(part, nullptr);
    for (const char* row : {"KBKDBEdit", "DolgKBKDBEdit"}) {
        SCOPED_TRACE(row);
        ASSERT_NE(part->Criteria.RowLabel(QString::fromLatin1(row)), nullptr);
        EXPECT_EQ(part->Criteria.RowLabel(QString::fromLatin1(row))->text(), U("Код дохода"));
    }
    auto* periods = part->Criteria.Ed<ui::TOrmelLookupComboBox>(QStringLiteral("PeriodDBEdit"));
    ASSERT_NE(periods, nullptr);
    // what the drop-down shows while the editor has the focus
    auto offered = [&] {
        // The narrowing lasts while the editor has the focus, so a sent event gives it the focus,
        // the rows are read, and a second event takes it away again. A row counts if it has a key
        // and is not hidden in the drop-down: a blank row has no key, and a period left out may
        // still be in the list but hidden.
        periods->LoadList();
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(periods, &in);
        auto* view = qobject_cast<QListView*>(periods->view());
        std::vector<int> r;
        for (int i = 0; i < periods->count(); ++i)
            if (periods->itemData(i).isValid() && !periods->itemData(i).isNull() && !(view && view->isRowHidden(i)))
                r.push_back(periods->itemData(i).toInt());
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(periods, &out);
        std::sort(r.begin(), r.end());
        return r;
    };
    EXPECT_EQ(int(offered().size()), std::stoi(Sql("select count(*) from SpPeriod"))) << "no scheme: every period";
    // Scheme 2 is told to the part by the tick, and the list then offers four periods, 13 to 16,
    // of all those in SpPeriod.
    f.CheckIDs("UNPThreme", {2});
    ASSERT_EQ(part->UNPThreme, 2);
    EXPECT_EQ(offered(), (std::vector<int> {13, 14, 15, 16})) << "the quarterly scheme's quarters";
    f.CheckIDs("UNPThreme", {1, 2});
    EXPECT_EQ(int(offered().size()), std::stoi(Sql("select count(*) from SpPeriod"))) << "several schemes: every period";
    f.hide();
}

// With the constant Use_UppJournal_SpBase_ID a payment-documents list opened from its register-tree item shows
// the user's base and the documents of none; without it, every base's.
TEST_F(ContractFilterTest, APaymentJournalOpenedFromItsItemShowsTheUsersBaseWhenTheConstantSaysSo)
{
    // the payments register most of the demo's documents are in
    const int reestr = std::stoi(Sql("select SpUNPReestr_ID from UppJournal group by 1 order by count(*) desc limit 1"));
    services::TReestrMenuItem item;
    // Fills item in place of returning one; the check after it makes sure that the register is
    // shown by the journal's query, kind 10, on which data is opened next.
    services::GetReestrItemByReestrID(reestr, QString(), item);
    ASSERT_EQ(item.SpQueryName_ID, 10);
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(10);
    ASSERT_NE(data->FindField(QStringLiteral("SpBase_ID")), nullptr);
    auto rows = [&] {
        QString text;
        // The options give a ready phrase, and no window is opened; the filter is applied anew at
        // each call. Changes made in between, to the table or to the flag, therefore show in the
        // next count.
        services::TReestrFilterOptions direct;
        direct.NewFilterStr = U("Нет");
        EXPECT_TRUE(services::ApplyReestrMenuFilter(&item, data.get(), text, direct));
        int n = 0;
        for (data->First(); !data->Eof(); data->Next())
            ++n;
        return n;
    };
    const int all = rows();
    ASSERT_GT(all, 1) << services::GetDataSetSQL(data.get()).toStdString() << " | "
                      << Warnings.join(QLatin1Char('|')).toStdString() << " | " << Errors.join(QLatin1Char('|')).toStdString();
    // One document is moved to the next base number. With the constant off nothing changes, with
    // it on exactly this one is missing: all - 1. Documents with no base stay in both counts.
    const int own = services::GetCurrentUserBaseID();
    Sql("update UppJournal set SpBase_ID = " + std::to_string(own + 1)
        + " where ID = (select min(ID) from UppJournal where SpUNPReestr_ID = " + std::to_string(reestr) + "); select 1");
    EXPECT_EQ(rows(), all) << "the constant off: every base";
    // The flag is set in the client's own copy, by its name in capitals, so neither the table nor
    // a new start is needed.
    services::SystemConsts().Flags[QStringLiteral("USE_UPPJOURNAL_SPBASE_ID")] = true;
    EXPECT_EQ(rows(), all - 1) << "another base's document is left out";
    // The flags are shared by the whole program, so this one must not outlive the test.
    services::SystemConsts().Flags.remove(QStringLiteral("USE_UPPJOURNAL_SPBASE_ID"));
}

// The subjects' "Подреестр" is a tree of the sub-registers of the window's registers, and the sub-register
// chosen in it finds the subjects entered in it.
TEST_F(ContractFilterTest, TheSubjectsSubRegisterIsATreeOfTheirRegistersAndFindsItsSubjects)
{
    // The first register of the persons' item; the new sub-register is hung under it, and a
    // subject of the same register is entered in it.
    const int reestr = services::GetFirstReestrID(forms::ReestrItemOfArg(kPersonsItem));
    const std::string r = std::to_string(reestr);
    const std::string person = Sql("select min(ID) from UrFiz where SpReestr_ID = " + r);
    ASSERT_FALSE(person.empty());
    Sql("insert into SpReestr (ID, Reestr_ID, Parent_ID, Name, FullName, WorkName, MenuName, CanModify) values (9501, " + r + ", "
        + r
        + ", 'Льготники', 'Льготники', 'Privileged', 'Льготники', 'Y'); insert into PodReestr (ID, Key_ID, "
          "SpPodReestr_ID, BegDat) values (9501, "
        + person + ", 9501, '2020-01-01'); select 1");
    db::TDataSet& book = Svc().RefBook(QStringLiteral("SpPodReestrCDS"));
    if (book.Active())
        book.Close();
    book.Open();
    TUrFizFilterFrm f;
    f.Init(kPersonsItem);
    f.show();
    QApplication::processEvents();
    ui::TOrmelDBTreeListCombo* tree = f.ShownTree(QStringLiteral("PodReestr"));
    ASSERT_NE(tree, nullptr) << "a tree, not a check list";
    EXPECT_TRUE(f.Editor(QStringLiteral("PodReestr"))->isHidden());
    // The tree's list is narrowed to the window's registers while it has the focus; the filter
    // text is read in that state, for the failure message.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(tree, &in);
    db::TDataSet* list = ListOf(tree);
    ASSERT_NE(list, nullptr);
    // owners collects the registers of the rows offered, rows their IDs: the first shows that
    // nothing foreign is offered, the second that the new sub-register is there.
    std::set<int> owners, rows;
    const QString narrowed = list->Filter();
    for (list->First(); !list->Eof(); list->Next()) {
        owners.insert(list->FieldByName(QStringLiteral("Reestr_ID")).AsInteger());
        rows.insert(list->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(tree, &out);
    EXPECT_TRUE(rows.count(9501)) << "the persons' sub-register; " << rows.size() << " rows through " << narrowed.toStdString();
    EXPECT_FALSE(rows.count(61)) << "not the premises' one";
    for (int o : owners)
        EXPECT_NE(std::find(f.ReestrItem().ReestrIDList.begin(), f.ReestrItem().ReestrIDList.end(), o),
            f.ReestrItem().ReestrIDList.end())
            << o;
    f.CheckIDs(QStringLiteral("PodReestr"), {9501});
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_EQ(IdsOnServer(4, f.FinalWhereFilterSQL), person) << f.FinalWhereFilterSQL.toStdString();
    f.hide();
}

namespace {

// Whether a criterion's row is on screen for its window (hidden rows are hidden explicitly).
bool RowShownIn(TCriteriaFilterFrm& f, const char* AName)
{
    // The label stands for the whole row. A missing label fails the test and counts as not shown,
    // so the pointer is not used when null.
    QLabel* label = f.RowLabel(QString::fromLatin1(AName));
    EXPECT_NE(label, nullptr) << AName;
    return label && !label->isHidden();
}

// An embedded part of the window (the parts have no meta-object of their own to find them by).
template <class T> T* PartIn(QWidget* AHost)
{
    // Goes through all child widgets and returns the first of the type; a null host counts as
    // having none, so a host not found ends as a null part in the caller's check.
    for (QWidget* w : AHost ? AHost->findChildren<QWidget*>() : QList<QWidget*>())
        if (auto* part = dynamic_cast<T*>(w))
            return part;
    return nullptr;
}

bool TabShownIn(TCriteriaFilterFrm& f, const char* AName)
{
    return f.PageControl->isTabVisible(f.PageControl->indexOf(f.Tab(QString::fromLatin1(AName))));
}

// A register-tree item of the given registers, as a department's tree holds it.
int AddTreeItem(int AID, const char* AWorkName, std::vector<int32_t> AReestrs, int AQueryKind)
{
    // Puts the item into the client's list of tree items, which then owns it. AID is returned so
    // that a case table can add the item in the very place where its number is needed.
    auto item = std::make_unique<services::TReestrMenuItem>();
    item->ID = AID;
    item->WorkName = QString::fromLatin1(AWorkName);
    item->MenuName = item->WorkName;
    item->ReestrIDList = std::move(AReestrs);
    item->SpQueryName_ID = AQueryKind;
    item->SpTableName_ID = 4;
    services::ReestrMenuItems().push_back(std::move(item));
    return AID;
}

} // namespace

// The lease window opened from the list's button shows the rows its system constants ask for and
// hides the others, and its auctions part finds the contract whose auction has the lot asked for.
TEST_F(ContractFilterTest, TheLeaseWindowShowsTheRowsItsConstantsAskForAndFindsAContractByItsAuction)
{
    SetConst("IsStrahDatVisible", "Y"); // the others stay as the demo has them: "N"
    const std::string contract
        = Sql("select min(ID) from Arenda where Parent_ID is null and SpArDogType_ID = 113 and coalesce(IsClosed,'N') <> 'Y'");
    ASSERT_FALSE(contract.empty());
    // Two auctions have lot 77, but the second hangs on key 0, which is no contract; finding the
    // contract alone shows that the auction is tied to its card.
    Sql("insert into Auction (ID, Key_ID, LotNum, AuctionNum) values (990001, " + contract
        + ", 77, 'А-77'), (990002, 0, 77, 'А-78'); select 1");
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kLeaseItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    StepInModal<TArendaFilterFrm>([&](TArendaFilterFrm& f) {
        f.ClearFilterEdits(true);
        const struct {
            const char* Row;
            bool Shown;
        } rows[] = {// a register item that is no pledge's shows these three whatever their constants say
            {"StrahDat", true}, {"TehDat", true}, {"Kurator", true}, {"UstRegNum", false}, {"UstRegDat1", false},
            {"FactEndDat", false}, {"FactEndDat1", false}, {"ArCreditSum", true}, {"ArCreditOnPeriod", true},
            {"NeedUNachPlatCB", true}, {"FullBegSum", true}, {"PenjaKoefName", true}, {"ArDogType", true},
            {"InvProjName", false}};
        for (const auto& r : rows)
            EXPECT_EQ(RowShownIn(f, r.Row), r.Shown) << r.Row;
        EXPECT_EQ(f.RowLabel("ObjLocation")->text(), U("Расположение"));
        EXPECT_EQ(f.RowLabel("PlanEndDat")->text(), U("План. окончание"));
        EXPECT_EQ(f.RowLabel("EndDat1")->text(), U("Расторжение"));
        ASSERT_TRUE(TabShownIn(f, "AuctionTab"));
        EXPECT_EQ(PartIn<objects::T_FilterAuctionFrm>(&f), nullptr) << "made only when its tab is shown";
        f.PageControl->setCurrentWidget(f.Tab("AuctionTab"));
        QApplication::processEvents();
        auto* auction = PartIn<objects::T_FilterAuctionFrm>(f.findChild<QWidget*>(QStringLiteral("AuctionGDFormDisplay")));
        ASSERT_NE(auction, nullptr);
        auction->Ed<QComboBox>(QStringLiteral("AuctionLotNumZEdit"))->setCurrentText(QStringLiteral("="));
        auction->Ed<QDoubleSpinBox>(QStringLiteral("AuctionLotNumEdit"))->setValue(77);
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    std::vector<int> ids;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        ids.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(ids, std::vector<int> {std::stoi(contract)}) << "the other lot 77 is no contract's";
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Номер лота"))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// What the register item shows and hides in the lease window: the credits only for the registers that
// carry them, the pledges' own rows, the captions of registers 166 and 150; a hidden row adds nothing.
TEST_F(ContractFilterTest, TheLeaseWindowsRowsAndCaptionsFollowTheRegisterItem)
{
    // The tree needs an item with register 127 before windows are set up with -127; the items
    // added inside the table serve the cases of registers 166 and 150.
    AddTreeItem(990900, "sZalogForm", {127}, 7);
    const struct {
        const char* Name;
        int Item;
        // Only the rows that matter for the case are listed; the captions and the coefficient tab
        // below have the usual values as defaults, so a case names them when it differs.
        std::vector<const char*> Shown, Hidden;
        const char* Location = "Расположение";
        const char* PlanEnd = "План. окончание";
        const char* End = "Расторжение";
        bool Koef = true;
    } cases[] = {
        {"lease", kLeaseItem, {"ArCreditSum", "ArDogType", "NachBegDat", "UVKoefName"}, {"InvProjName"}},
        {"privatisation", -131, {"ArDogType", "FullBegSum"}, {"ArCreditSum", "ArCreditPrim", "ArCreditOnPeriod"}},
        {"plan numbers", AddTreeItem(990166, "r166", {166}, 5), {}, {"ArCreditSum"}, "Номера на плане"},
        {"a term", AddTreeItem(990150, "r150", {150}, 5), {}, {"ArCreditSum"}, "Расположение", "Срок исполнения",
            "Срок действия"},
        {"a term among others", AddTreeItem(990151, "r150and113", {150, 113}, 5), {"ArCreditSum"}, {}},
        {"pledge", -127, {"InvProjName"},
            {"ArDogType", "ArKBK", "ArType", "ArForm", "Napr", "Nazn", "StrahDat", "PredArDogType", "NextArDogType", "FullBegSum",
                "BegMoment", "NachBegDat", "FirstDayPenja", "PenjaKoefName", "UVKoef"}},
    };
    // Switched on for all cases, so the pledge hides StrahDat in spite of its constant and not
    // because of it.
    SetConst("IsStrahDatVisible", "Y");
    // The mixed item is the telling one: 150 alone changes two captions and hides the credits,
    // while 150 together with 113 keeps the usual captions and shows them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TArendaFilterFrm f;
        f.Init(c.Item);
        for (const char* row : c.Shown)
            EXPECT_TRUE(RowShownIn(f, row)) << row;
        for (const char* row : c.Hidden)
            EXPECT_FALSE(RowShownIn(f, row)) << row;
        EXPECT_EQ(f.RowLabel("ObjLocation")->text(), U(c.Location));
        EXPECT_EQ(f.RowLabel("PlanEndDat")->text(), U(c.PlanEnd));
        EXPECT_EQ(f.RowLabel("PlanEndDat1")->text(), U(c.PlanEnd));
        EXPECT_EQ(f.RowLabel("EndDat")->text(), U(c.End));
        EXPECT_EQ(TabShownIn(f, "KoefTab"), c.Koef);
    }
    // the pledge's hidden kind adds nothing, its shown project does
    TArendaFilterFrm pledge;
    pledge.Init(-127);
    EXPECT_EQ(pledge.PageControl->tabText(pledge.PageControl->indexOf(pledge.Tab("DocComTab"))), U("Документы"));
    // isVisible in the loop below is true only for widgets of a shown window; without showing it
    // the check would pass for any button.
    pledge.show();
    QApplication::processEvents();
    for (const char* pick : {"actArDogTypeBtn", "actPredArDogTypeBtn", "actNextArDogTypeBtn"}) {
        auto* button = pledge.findChild<QToolButton*>(QString::fromLatin1(pick));
        ASSERT_NE(button, nullptr) << pick;
        EXPECT_FALSE(button->isVisible()) << pick << ": its book is not offered with its row hidden";
    }
    pledge.hide();
    // The kind is ticked although its row is hidden, a state a window kept from another item could
    // be in; the condition must pass it over and take the project alone.
    CheckFirst(pledge, "ArDogType");
    pledge.SetText("InvProjName", U("парк"));
    ASSERT_TRUE(pledge.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_FALSE(pledge.WhereFilterSQL.contains(QLatin1String("SpArDogType_ID"))) << pledge.WhereFilterSQL.toStdString();
    EXPECT_TRUE(pledge.WhereFilterSQL.contains(QLatin1String("M.InvestProjName"))) << pledge.WhereFilterSQL.toStdString();
    EXPECT_GE(RunsOnServer(7, pledge.FinalWhereFilterSQL), 0);
    // the previous contract's window, opened without an item, follows the constants alone
    TArendaFilterFrm lease;
    // Register 131 hides the credits in this window, so their being shown in the nested one proves
    // that it did not take the item over.
    lease.Init(-131);
    bool nestedShown = false;
    StepInModal<TArendaFilterFrm>([&](TArendaFilterFrm& nested) {
        nestedShown = true;
        EXPECT_TRUE(RowShownIn(nested, "StrahDat"));
        EXPECT_FALSE(RowShownIn(nested, "TehDat"));
        EXPECT_TRUE(RowShownIn(nested, "ArCreditSum")) << "no item hides the credits";
        // no item picks a general tab: both are shown and both are read, the window opening on the first
        EXPECT_TRUE(TabShownIn(nested, "MainTab"));
        EXPECT_TRUE(TabShownIn(nested, "NPMainTab"));
        EXPECT_EQ(nested.PageControl->currentWidget(), nested.Tab("MainTab"));
        // Both general tabs are filled, with different numbers. They are written differently too,
        // '%7%' for a part and '12' for the whole, so each can be recognised in the condition.
        nested.SetText("DogNum", "7");
        nested.SetText("npDogNum", "12");
        EXPECT_TRUE(nested.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        EXPECT_TRUE(nested.WhereFilterSQL.contains(QLatin1String("'%7%'"))) << nested.WhereFilterSQL.toStdString();
        EXPECT_TRUE(nested.WhereFilterSQL.contains(QLatin1String("'12'"))) << nested.WhereFilterSQL.toStdString();
        nested.reject();
    });
    lease.PredArendaFilterBtn->click();
    EXPECT_TRUE(nestedShown);
    // a pledge keeps its coefficients only where the department keeps them
    SetConst("EnableArKoef", "N");
    TArendaFilterFrm without;
    without.Init(-127);
    EXPECT_FALSE(TabShownIn(without, "KoefTab"));
    // The same window set up anew: the constant takes the coefficients from the pledge and not
    // from the lease, so the lease item brings the tab back.
    without.Init(kLeaseItem);
    EXPECT_TRUE(TabShownIn(without, "KoefTab"));
}

// The receipt-administration marks are offered where their mark applies: a mark kept for the land
// registers alone leaves them out of the property window, and a value chosen before adds nothing.
TEST_F(ContractFilterTest, TheReceiptMarksAreOfferedForTheRegistersTheirMarkAppliesTo)
{
    TArendaFilterFrm f;
    f.Init(kLeaseItem);
    ASSERT_TRUE(RowShownIn(f, "NeedUNachPlatCB"));
    // Chosen while the row is still shown. The value stays in the editor when the row is hidden
    // later, and the builder must then leave it out.
    f.SetOp("NeedUNachPlatCB", U("Да"));
    // A row here limits the mark to the type it names: after it the lease window loses the two
    // marks and the land window keeps them.
    Sql("insert into sysSpTypeIDList (ID, SpTableName, Sp_ID, AdmSpType_ID) values (990001, 'SpCheckName', 1, 157); select 1");
    // The same item again: Init must ask for the marks anew, not only when the item changes.
    f.Init(kLeaseItem);
    EXPECT_FALSE(RowShownIn(f, "NeedUNachPlatCB"));
    EXPECT_FALSE(RowShownIn(f, "DoneUnachPlatCB"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
    EXPECT_FALSE(f.WhereFilterSQL.contains(QLatin1String("NeedUNachPlat"))) << f.WhereFilterSQL.toStdString();
    TLArendaFilterFrm land;
    land.Init(kLandLeaseItem);
    EXPECT_TRUE(RowShownIn(land, "NeedUNachPlatCB"));
    EXPECT_TRUE(RowShownIn(land, "DoneUnachPlatCB"));
}

// The land window's rows by its constants: the registration group unless switched off, the release
// date, the curator and the prolongation only when switched on; the auctions tab but for the tax potential.
TEST_F(ContractFilterTest, TheLandLeaseWindowsRowsFollowItsConstants)
{
    {
        // The window as the demo's constants leave it. The second half sets four constants: the
        // registration rows go, the release date and the prolongation appear, and the curator,
        // shown already, stays.
        TLArendaFilterFrm f;
        f.Init(kLandLeaseItem);
        EXPECT_TRUE(RowShownIn(f, "RegNum"));
        EXPECT_TRUE(RowShownIn(f, "RegDat1"));
        for (const char* row : {"FactEndDat", "AutoProlongEdit"})
            EXPECT_FALSE(RowShownIn(f, row)) << row;
        EXPECT_TRUE(RowShownIn(f, "Kurator")) << "the pledge test decides for a window of a register";
        EXPECT_TRUE(TabShownIn(f, "AuctionTab"));
        // a hidden prolongation chosen before adds nothing
        f.SetOp("AutoProlongEdit", U("Да"));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        EXPECT_FALSE(f.WhereFilterSQL.contains(QLatin1String("AutoProlong"))) << f.WhereFilterSQL.toStdString();
    }
    SetConst("ShowLArRegInfo", "N");
    SetConst("ShowFactEndDat", "Y");
    SetConst("ShowLArKurator", "Y");
    SetConst("LAutoProlongVisible", "Y");
    TLArendaFilterFrm f;
    f.Init(kLandLeaseItem);
    EXPECT_FALSE(RowShownIn(f, "RegNum"));
    EXPECT_FALSE(RowShownIn(f, "RegDat"));
    for (const char* row : {"FactEndDat", "Kurator", "AutoProlongEdit"})
        EXPECT_TRUE(RowShownIn(f, row)) << row;
    TLArendaFilterFrm np;
    // An item of register 155 is a tax-potential one, and for it the auctions tab is taken away.
    np.Init(-155);
    ASSERT_TRUE(np.TaxPotential());
    EXPECT_FALSE(TabShownIn(np, "AuctionTab"));
}

// The land window's classification part: the contracts classed in the chosen category (on a date their
// class is in force on), or those not classed so, through the window opened from the list's button.
TEST_F(ContractFilterTest, TheLandLeaseContractsAreFoundByTheirClassification)
{
    const int classed = 700000001; // classed in category 12700 from 2020-04-28
    // Found and Others are kept apart because the list's size says little: absence has to lose the
    // classed contract and keep the rest, a date before the class began has to lose both.
    const struct {
        const char* Name;
        const char* Op;
        QDate OnDate;
        bool Found; // the classed contract among those found
        bool Others; // other contracts among them
    } cases[] = {
        {"in the category", "=", {}, true, false},
        {"in force on the date", "=", QDate(2021, 1, 1), true, false},
        {"not yet in force", "=", QDate(2020, 1, 1), false, false},
        {"not in the category", "Отсутствует", {}, false, true},
    };
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kLandLeaseItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        StepInModal<TLArendaFilterFrm>([&](TLArendaFilterFrm& f) {
            f.ClearFilterEdits(true);
            // Closed contracts are let in, so that hiding them cannot be mistaken for the
            // classification's doing.
            f.findChild<QCheckBox*>(QStringLiteral("ClosedCB"))->setChecked(true);
            f.PageControl->setCurrentWidget(f.Tab("OtherTab"));
            QApplication::processEvents();
            auto* part = PartIn<objects::T_FilterClassificationFrm>(
                f.findChild<QWidget*>(QStringLiteral("ClassificationGDFormDisplay")));
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->ReestrMenuItem.ID, kLandLeaseItem) << "its categories are the item's";
            // The part's lists have to be filled before category 12700 can be ticked; the result
            // of the ticking is checked as well.
            part->Criteria.FillReferenceLists();
            auto* categories = part->Ed<ui::TOrmelCheckComboBox>(QStringLiteral("ClassificationCategoryDbEdit"));
            ASSERT_NE(categories, nullptr);
            EXPECT_TRUE(SetCheckComboStates(categories, {12700}));
            part->Ed<QComboBox>(QStringLiteral("ClassificationCategoryZedit"))->setCurrentText(U(c.Op));
            if (c.OnDate.isValid())
                part->Ed<ui::TOrmelDateEdit>(QStringLiteral("ClassificationOnDatEdit"))->setDate(c.OnDate);
            f.OkFilterBtn->click();
        });
        page->FilterBtnClick();
        // The assignment below picks one of the two flags by the row's ID: the classed contract
        // sets found, any other sets others. On 2021-01-01 the class, in force from 2020-04-28,
        // gives found alone; on 2020-01-01 neither flag is set.
        bool found = false, others = false;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next()) {
            const int id = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
            (id == classed ? found : others) = true;
        }
        EXPECT_EQ(found, c.Found);
        EXPECT_EQ(others, c.Others);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

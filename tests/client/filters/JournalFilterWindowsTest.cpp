// The payment block's journal filter windows and those of the commissions' meetings and the
// registration requests, over a real ormhost on the demo database: what each window builds for given
// choices, that the condition runs on the list's own query and finds exactly the rows the database has,
// the record-code refusal, the clear defaults, lists of the register tree filtered from their button
// as a user does it, and the operation journals filtered by their registers' windows and sub-registers.
#include "../shell/MainWindowFixture.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/journals/JournalFilterForms.h"
#include "client/filters/journals/MeetingRequestFilterForms.h"
#include "client/payments/krOperJournalForms.h"
#include "client/services/core/SqlText.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QToolButton>
#include <functional>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

// The Russian texts in this file are UTF-8 literals; they must pass through here before they are
// compared with window texts or set in editors.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

constexpr int kUINJournalItem = 31; // "Начисления, выгруженные в ГИС ГМП" of the demo register tree
constexpr int kMeetingsItem = 33; // "Заседания межведомственных комиссий"

// Gives each test a main window and two ways to count: SqlCount asks the database directly,
// RunsOnServer opens the list's own query under a window's condition. Comparing the two shows that
// a condition means what its window says.
class JournalFilterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // checked here before anything is built on the base fixture.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
        FMain = std::make_unique<TMain>(*FDM); // the journals' queries are the main window's
    }
    void TearDown() override
    {
        // The main window was built on the base fixture's FDM, so it goes before the base tears
        // its own state down.
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    std::unique_ptr<TMain> FMain;
    int SqlCount(const std::string& AText)
    {
        PgConn c = Db();
        // The query must return a single whole number; std::stoi throws on text that is not one.
        return std::stoi(PgValue(c.get(), AText));
    }
    // The rows the window's final condition gives on its journal's query, opened on the server.
    int RunsOnServer(int AQueryKind, const QString& AWhere)
    {
        // A new dataset is made for each call, so no earlier condition is left on it.
        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(AQueryKind);
        if (!SetDataSetWhereSQL(list.get(), AWhere)) {
            ADD_FAILURE() << "kind " << AQueryKind << " refused: " << AWhere.toStdString() << " "
                          << Errors.join(QLatin1Char('|')).toStdString();
            // No count can equal -1, so a refused condition also fails the caller's comparison,
            // besides the failure added above.
            return -1;
        }
        // Counts by walking from the first row to Eof, which reads the rows the list really
        // delivers.
        int n = 0;
        for (list->First(); !list->Eof(); list->Next())
            ++n;
        return n;
    }
};

// One question asked twice: through a window's editors and as hand-written SQL. Expected is a bare
// pointer, so a string built at run time must outlive the table.
struct TCase {
    const char* Name;
    std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make;
    std::function<void(TCriteriaFilterFrm&)> Choose;
    // May be empty when no condition is expected. A piece can be just a column name, such as
    // "M.KBK"; the row count then has to prove the rest.
    std::vector<const char*> Holds; // pieces of WhereFilterSQL, in this order
    const char* Expected; // the rows the database has for the same question
    // Needs at least one entry in Holds, because the comparison takes the front one.
    bool Exactly = false; // WhereFilterSQL is the first piece alone
};

// Returns a factory instead of a window, so filling the table creates no widgets; each window is
// made when its case runs.
template <typename T> std::function<std::unique_ptr<TCriteriaFilterFrm>()> Make()
{
    return [] { return std::unique_ptr<TCriteriaFilterFrm>(new T()); };
}

void Pick(TCriteriaFilterFrm& f, const char* AName, const char* AText)
{
    // The assertion leaves only this helper, not the calling test. A text missing from the list
    // gives index -1, which leaves the box with nothing chosen.
    auto* c = dynamic_cast<QComboBox*>(f.Editor(QString::fromLatin1(AName)));
    ASSERT_NE(c, nullptr) << AName;
    c->setCurrentIndex(c->findText(U(AText)));
}

// Takes the log row with the highest ID as the current state of an identifier. The alias u must be
// supplied by the surrounding query.
const char* const kLastLog = "(select y.%s from UIN_log y where y.UIN_GUID = u.GUID order by y.ID desc limit 1)";

std::string LastLog(const char* AColumn)
{
    // The pattern takes about eighty characters, which leaves ample room for a column name;
    // snprintf would cut a longer text short.
    char b[256];
    std::snprintf(b, sizeof b, kLastLog, AColumn);
    return b;
}

} // namespace

TEST_F(JournalFilterTest, EachChoiceBuildsItsConditionAndFindsTheDatabasesRows)
{
    // These strings are named locals because the table keeps their c_str() pointers; temporaries
    // would be gone before the loop reads them.
    const std::string revoked = LastLog("IsRevoked");
    // An identifier without any log row gives null, which coalesce turns into 'N', so it counts as
    // not revoked. The window's IsNull(...,'N') follows the same rule.
    const std::string notRevoked = "select count(*) from UIN u where coalesce(" + revoked + ",'N') <> 'Y'";
    const std::string isRevoked = "select count(*) from UIN u where coalesce(" + revoked + ",'N') = 'Y'";
    // A payment with no quitting rows has a null sum; without the coalesce to 0 the subtraction
    // would be null and the payment would drop out of both answers.
    const std::string quitted = "coalesce((select sum(q.Summa) from UIN_UIP q where q.UIP_ID = p.ID),0)";
    const std::string allQuitted = "select count(*) from UIP p where p.Amount - " + quitted + " = 0";
    // A payment of 1500 with 600 quitted leaves 900 and is found; one of 1000 is not, since the
    // comparison is strict.
    const std::string bigNotQuitted = "select count(*) from UIP p where p.Amount > 1000 and p.Amount - " + quitted + " > 0";
    const TCase cases[] = {
        {"identifiers: revoked alone", Make<TUINJournalFilterFrm>(), [](TCriteriaFilterFrm& f) { Pick(f, "IsRevoked", "Да"); },
            {"IsNull(UIN_log.IsRevoked,'N') = 'Y' /*УИН аннулирован (Да)*/"}, isRevoked.c_str(), true},
        {"identifiers: not revoked with a sum to quit", Make<TUINJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // The revoked choice is made first, but its piece is expected last: the order in
                // the text does not follow the order of the calls.
                Pick(f, "IsRevoked", "Нет");
                f.SetOp("OSumma", ">");
                f.SetNumber("OSumma", 0);
            },
            {"(IsNull(UIN_log.ExportSum,0) - IsNull(k.Summa,0)) > 0", " And ", "IsNull(UIN_log.IsRevoked,'N') <> 'Y'"},
            "select count(*) from UIN u where coalesce((select IsRevoked from UIN_log y where y.UIN_GUID = u.GUID order by "
            "y.ID desc limit 1),'N') <> 'Y' and coalesce((select ExportSum from UIN_log y where y.UIN_GUID = u.GUID order "
            "by y.ID desc limit 1),0) - coalesce((select sum(Summa) from UIN_UIP q where q.UIN_ID = u.ID),0) > 0"},
        {"identifiers: not revoked", Make<TUINJournalFilterFrm>(), [](TCriteriaFilterFrm& f) { Pick(f, "IsRevoked", "Нет"); },
            {"IsNull(UIN_log.IsRevoked,'N') <> 'Y'"}, notRevoked.c_str()},
        {"identifiers: the unpaid remainder in roubles", Make<TUINJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                f.SetOp("AmountToPay", "=");
                // The sum is typed in roubles while the log holds hundredths: 45000 must find a
                // stored 4500000, because the condition divides the column by 100.
                f.SetNumber("AmountToPay", 45000);
            },
            {"cast(UIN_log.AmountToPay / 100 as numeric(19,2)) = 45000"},
            "select count(*) from UIN u where (select AmountToPay from UIN_log y where y.UIN_GUID = u.GUID order by y.ID "
            "desc limit 1) = 4500000"},
        {"identifiers: three codes in the group", Make<TUINJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                f.SetOp("Kod", U("В группе"));
                // The space after the first comma is deliberate; the list must come out as "1,2,3"
                // without it.
                f.SetText("Kod", "1, 2,3");
            },
            {"M.ID in (1,2,3)"}, "select count(*) from UIN where ID in (1,2,3)"},
        {"payments: quitted alone", Make<TUIPJournalFilterFrm>(), [](TCriteriaFilterFrm& f) { Pick(f, "IsKvitir", "Да"); },
            {"((Coalesce(m.Amount,0) - Coalesce(k.Summa,0)) = 0) /*Платеж сквитирован*/"}, allQuitted.c_str(), true},
        {"payments: not quitted and over 1000", Make<TUIPJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // "Нет" asks for a remainder above zero and "Да" for one equal to zero, so a
                // payment quitted beyond its amount would match neither.
                Pick(f, "IsKvitir", "Нет");
                f.SetOp("Amount", ">");
                f.SetNumber("Amount", 1000);
            },
            {"M.Amount > 1000", "and ", "((Coalesce(m.Amount,0) - Coalesce(k.Summa,0)) > 0) /*Платеж не сквитирован*/"},
            bigNotQuitted.c_str()},
        {"payments: the payer's name, not its identifier", Make<TUIPJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.SetText("PayerName", U("Тихонов")); }, {"IsNull(M.PayerName,'') ilike '%Тихонов%'"},
            "select count(*) from UIP where PayerName ilike '%Тихонов%'"},
        {"payments: a budget code not in the classifier", Make<TUIPJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                f.SetOp("KBK", U("Равно"));
                // Only the column is looked for in the text, so the count of rows with exactly
                // this code has to confirm the comparison.
                f.SetText("KBK", "90211105012040000120");
            },
            {"M.KBK"}, "select count(*) from UIP where KBK = '90211105012040000120'"},
        {"operations: only the contract's number", Make<TUPlatOperFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.SetText("ArendaNum", "2022"); },
            {"Exists (Select AllArendaView.id from AllArendaView Where AllArendaView.ID = M.Arenda_ID And "
             "IsNull(AllArendaView.DogNum,'') ilike '%2022%'  /* Номер договора*/)"},
            "select count(*) from UPlatOper o where exists (select 1 from AllArendaView v where v.ID = o.Arenda_ID and "
            "v.DogNum ilike '%2022%')",
            true},
        {"operations: a date range", Make<TUPlatOperFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // DatOper and DatOper1 are two editors over the one column M.DatOper. Together
                // they give a half-open range: 2 to 5 April are in, 6 April is out. Dates are
                // written as year, month, day without separators.
                f.SetOp("DatOper", ">=");
                f.SetDate("DatOper", QDate(2024, 4, 2));
                f.SetOp("DatOper1", "<");
                f.SetDate("DatOper1", QDate(2024, 4, 6));
            },
            {"M.DatOper >= '20240402'", "M.DatOper < '20240406'"},
            "select count(*) from UPlatOper where DatOper >= '2024-04-02' and DatOper < '2024-04-06'"},
        {"operations: the subject's name", Make<TUPlatOperFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.SetText("SubjName", U("а")); }, {"IsNull(U.Name,'') ilike '%а%'"},
            "select count(*) from UPlatOper o join UrFiz s on s.ID = o.Subj_ID where s.Name ilike '%а%'"},
        {"capital-repair orders: a full clear shows every order", Make<TkrppJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.ClearFilterEdits(true); }, {}, "select count(*) from krppJournal"},
        {"capital-repair orders: by number", Make<TkrppJournalFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // The loop has already cleared with false, which can leave this window's default
                // criterion on money still to distribute. The full clear removes it, so the number
                // alone decides.
                f.ClearFilterEdits(true);
                f.SetOp("PlatNum", U("Равно"));
                f.SetText("PlatNum", "3301");
            },
            {"M.PlatNum"}, "select count(*) from krppJournal where PlatNum = '3301'"},
        {"capital-repair operations: the operator filters", Make<TkrPlatOperFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.CheckIDs("krSpSubj", {1}); }, {"M.krSpSubj_ID"},
            "select count(*) from krPlatOper where krSpSubj_ID = 1"},
        {"capital-repair operations: the end period by its list, its operator hidden", Make<TkrPlatOperFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.CheckIDs("EndPeriod", {3}); }, {"M.EndPeriod_ID"},
            "select count(*) from krPlatOper where EndPeriod_ID = 3"},
        {"meetings: one member alone", Make<TIskMeetingFilterFrm>(), [](TCriteriaFilterFrm& f) { f.CheckIDs("Member", {4}); },
            {"Exists (Select IskMeetingMembers.id from IskMeetingMembers Where IskMeetingMembers.IskMeeting_ID = M.ID And "
             "IskMeetingMembers.AdmUsers_ID_Member = 4"},
            "select count(*) from IskMeeting m where exists (select 1 from IskMeetingMembers x where x.IskMeeting_ID = m.ID "
            "and x.AdmUsers_ID_Member = 4)"},
        {"meetings: a decision and a court hold for one application", Make<TIskMeetingFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // Both criteria must fall inside one Exists over the agenda. With two separate
                // ones, a meeting where one application has the decision and another has the court
                // would be found too.
                f.CheckIDs("Result", {2});
                f.SetText("CourtName", U("суд"));
            },
            {"Exists (Select IskMeetingAgenda.id from IskMeetingAgenda Where IskMeetingAgenda.IskMeeting_ID = M.ID And ",
                "IskMeetingAgenda.CourtName", "IskMeetingAgenda.SpIskAgendaResult_ID"},
            "select count(*) from IskMeeting m where exists (select 1 from IskMeetingAgenda a where a.IskMeeting_ID = m.ID "
            "and a.SpIskAgendaResult_ID = 2 and a.CourtName ilike '%суд%')"},
        {"meetings: the head not filled in", Make<TIskMeetingFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.SetOp("Dir", U("Не заполнено")); }, {"M.AdmUsers_ID_Dir"},
            "select count(*) from IskMeeting where AdmUsers_ID_Dir is null"},
        {"requests: the contract's subject alone", Make<TRegRosreestrFilterFrm>(),
            [](TCriteriaFilterFrm& f) { f.SetText("FIO", U("Тихонов")); },
            {"Exists (Select UrFiz.id from UrFiz left outer join AllArendaView on UrFiz.ID = AllArendaView.Subj_ID left outer "
             "join RegRosreestrDog on AllArendaView.ID = RegRosreestrDog.Arenda_ID Where RegRosreestrDog.RegRosreestr_ID = "
             "M.ID And IsNull(UrFiz.FullName,'') ilike '%Тихонов%'"},
            "select count(*) from RegRosreestr r where exists (select 1 from RegRosreestrDog d join AllArendaView v on v.ID = "
            "d.Arenda_ID join UrFiz u on u.ID = v.Subj_ID where d.RegRosreestr_ID = r.ID and u.FullName ilike '%Тихонов%')"},
        {"requests: the request's number and the contract's", Make<TRegRosreestrFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // The request's number is a column of the main row, while the contract's lies
                // behind a link table, so one becomes a plain condition and the other an Exists.
                // The slash in "157/" must reach the search unchanged.
                f.SetText("RequestNum", "2024");
                f.SetText("Num", "157/");
            },
            {"IsNull(M.RequestNum,'') ilike '%2024%'", "Exists (Select AllArendaTableView.id from AllArendaTableView"},
            "select count(*) from RegRosreestr r where r.RequestNum ilike '%2024%' and exists (select 1 from RegRosreestrDog d "
            "join AllArendaTableView v on v.ID = d.Arenda_ID where d.RegRosreestr_ID = r.ID and v.DogNum ilike '%157/%')"},
        {"fixing: a start on or after 2020 leaves out the operations without one", Make<TkrFixOperFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // A missing start is read as 1 January 1900, which is before 2020, so the row
                // fails the test. The expected count also leaves out rows whose IsDel is 'Y'.
                f.SetOp("BegDat", ">=");
                f.SetDate("BegDat", QDate(2020, 1, 1));
            },
            {"IsNull(M.BegDat,'19000101') >= '20200101'"},
            "select count(*) from krFixOper where coalesce(IsDel,'N') <> 'Y' and coalesce(BegDat,'1900-01-01') >= "
            "'2020-01-01'"},
        {"fixing: an end on or before 2020 leaves out the operations without one", Make<TkrFixOperFilterFrm>(),
            [](TCriteriaFilterFrm& f) {
                // The mirror of the case above: a missing end is read as 1 January 2079, later
                // than any end asked for here, so such a row is not found.
                f.SetOp("EndDat", "<=");
                f.SetDate("EndDat", QDate(2020, 12, 31));
            },
            {"IsNull(M.EndDat,'20790101') <= '20201231'"},
            "select count(*) from krFixOper where coalesce(IsDel,'N') <> 'Y' and coalesce(EndDat,'2079-01-01') <= "
            "'2020-12-31'"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TCriteriaFilterFrm> f = c.Make();
        f->Init(0);
        // The clear has to come before the choices, or it would wipe them.
        f->ClearFilterEdits(false);
        c.Choose(*f);
        // Building fills WhereFilterSQL and FinalWhereFilterSQL, which everything below reads, so
        // a refusal ends the test here.
        ASSERT_TRUE(f->BuildFilterProc(TFilterType::FilterNone)) << LastFilterMessage().toStdString();
        qsizetype at = 0;
        for (const char* piece : c.Holds) {
            // Each search starts where the previous piece was found, which checks the order as
            // well as the presence. After a missing piece the position stays put, so the later
            // ones are still checked.
            const qsizetype next = f->WhereFilterSQL.indexOf(U(piece), at);
            EXPECT_GE(next, 0) << piece << "\n in: " << f->WhereFilterSQL.toStdString();
            at = next < 0 ? at : next;
        }
        if (c.Exactly) {
            EXPECT_EQ(f->WhereFilterSQL.trimmed(), U(c.Holds.front()));
        }
        // The word "alone" in a case's name switches this check on, so it must be used only where
        // a single criterion is set. Such a text must open with the Exists itself, or match its
        // one piece exactly.
        if (QString::fromUtf8(c.Name).contains(QLatin1String("alone"))) {
            EXPECT_TRUE(f->WhereFilterSQL.trimmed().startsWith(QLatin1String("Exists (")) || c.Exactly)
                << f->WhereFilterSQL.toStdString(); // no condition of the main row before it
        }
        // No case types a dollar sign, so one found here could only have been left by the building
        // of the text.
        EXPECT_FALSE(f->WhereFilterSQL.contains(QLatin1Char('$'))) << f->WhereFilterSQL.toStdString();
        // The pieces were checked in WhereFilterSQL, but the final text is the one that is run, on
        // the query kind the window itself declares.
        EXPECT_EQ(RunsOnServer(f->Decl().QueryKind, f->FinalWhereFilterSQL), SqlCount(c.Expected))
            << f->FinalWhereFilterSQL.toStdString();
    }
}

TEST_F(JournalFilterTest, TheOrdersWindowStartsOnMoneyLeftToDistributeAndClearsAsItsMenuSays)
{
    TkrppJournalFilterFrm f;
    f.Init(0);
    f.show(); // the first showing clears with the default
    EXPECT_EQ(f.N1->text(), U("Очистить (фильтр на ПП к \"разнесению\")"));
    EXPECT_EQ(f.N2->text(), U("Очистить полностью (показать все ПП)"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The default criterion must be present although nothing was chosen; only the start of the
    // text is compared.
    EXPECT_TRUE(f.WhereFilterSQL.startsWith(QStringLiteral("m.Summa-m.pSumma <> 0"))) << f.WhereFilterSQL.toStdString();
    // The expected side works out the distributed sum itself. An order of 1000 with nothing
    // distributed leaves 1000 and is listed; once 1000 is distributed the difference is 0 and it
    // is not.
    EXPECT_EQ(RunsOnServer(25, f.FinalWhereFilterSQL),
        SqlCount("select count(*) from krppJournal j where j.Summa - coalesce((select sum(n.Summa) from krNachPlat n where "
                 "n.krppJournal_ID = j.ID),0) <> 0"));
    // The menu item only resets the editors; the condition has to be built again before its text
    // can be checked.
    f.N2->trigger();
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << f.WhereFilterSQL.toStdString();
    f.close();

    // the windows without defaults: both items leave the same empty criteria
    TUINJournalFilterFrm u;
    u.show();
    // Some text is typed first, so that an empty result proves the menu item cleared it.
    u.SetText("UIN", "0355");
    u.N1->trigger();
    ASSERT_TRUE(u.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(u.WhereFilterSQL.isEmpty()) << u.WhereFilterSQL.toStdString();
    EXPECT_FALSE(u.NotCB->isVisible()); // the journals' windows have no negation
    u.close();

    // the end period of the capital-repair payment operations is chosen by its list alone
    TkrPlatOperFilterFrm k;
    // A child widget reports itself visible only while its window is shown, so the window must be
    // open for the checks below.
    k.show();
    EXPECT_FALSE(k.Op("EndPeriod")->isVisible());
    EXPECT_TRUE(k.Editor("EndPeriod")->isVisible());
    // The year editor stays hidden as well, which leaves the list as the one visible way to give
    // the period.
    EXPECT_FALSE(k.Editor("EndGod")->isVisible());
    k.close();
}

TEST_F(JournalFilterTest, ALetterInTheCodeListIsRefusedAndTheWindowStaysOpen)
{
    TUIPJournalFilterFrm f;
    f.show();
    f.SetOp("Kod", U("В группе"));
    // The first code is valid, so the refusal must come from looking at each entry of the list,
    // not just at the beginning.
    f.SetText("Kod", "1,x");
    // Earlier messages are dropped, so whatever is found at the end was raised by the click or the
    // build below.
    Errors.clear();
    Warnings.clear();
    // The click takes the user's path and must not close the window; the direct call after it
    // shows the refusal as a return value.
    f.OkFilterBtn->click();
    EXPECT_FALSE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.isVisible());
    // A refused list must not leave a partial condition behind for a caller to pick up.
    EXPECT_TRUE(f.FilterSQL.isEmpty());
    EXPECT_FALSE((Errors + Warnings).isEmpty()); // the check said why
    f.close();
}

TEST_F(JournalFilterTest, TypedValuesStayValues)
{
    // Taken before the loop so that the last check can show that no typed text ran as a statement.
    const int payments = SqlCount("select count(*) from UIP");
    // The three values hold a closing quote with a second statement, a dollar sign, and comment
    // signs followed by a condition that is true for every row.
    for (const char* v : {"x'); delete from UIP; --", "a$b", "/* */ or 1=1"}) {
        SCOPED_TRACE(v);
        TUIPJournalFilterFrm f;
        f.Init(0);
        f.ClearFilterEdits(false);
        f.SetText("PayerName", U(v));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        // Each value is searched for as plain text, and no payer of the demo bears such a name,
        // hence 0. A refused condition would give -1 and fail as well.
        EXPECT_EQ(RunsOnServer(21, f.FinalWhereFilterSQL), 0);
    }
    EXPECT_EQ(SqlCount("select count(*) from UIP"), payments);
}

TEST_F(JournalFilterTest, TheIdentifiersJournalOfTheTreeIsFilteredFromItsButton)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kUINJournalItem) : nullptr;
    ASSERT_NE(node, nullptr);
    // Selecting the node opens its list into page->CDS, so the dataset can be checked only after
    // this call.
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    // Reads page->CDS anew at each call, so it counts whatever dataset the page holds after
    // filtering. It moves the cursor to the end.
    auto rows = [&] {
        int n = 0;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            ++n;
        return n;
    };
    const int all = rows();
    // Ties the unfiltered list to the table, so the later comparisons with "all" rest on the real
    // number of rows.
    ASSERT_EQ(all, SqlCount("select count(*) from UIN"));
    QString caption;
    auto answer = [&](const char* AChoice) {
        // The button's handler does not return until the window is closed, so the answer is queued
        // beforehand and fires from the window's own event loop. AChoice is captured by value
        // because the parameter is gone by then.
        QTimer::singleShot(0, [&, AChoice] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TUINJournalFilterFrm*>(w); f && f->isVisible()) {
                    caption = f->windowTitle();
                    // Everything is cleared first, so that the second round does not depend on the
                    // choice made in the first.
                    f->N2->trigger();
                    Pick(*f, "IsRevoked", AChoice);
                    f->OkFilterBtn->click();
                    return;
                }
            ADD_FAILURE() << "no identifiers filter window is shown";
        });
    };
    answer("Да");
    page->FilterBtnClick();
    EXPECT_EQ(caption, U("Параметры фильтрации"));
    EXPECT_EQ(rows(), 0); // the demo identifier is not revoked
    // The opposite answer must bring back every row. Together the two rounds show that a new
    // filter replaces the previous one instead of adding to it.
    answer("Нет");
    page->FilterBtnClick();
    EXPECT_EQ(rows(), all);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    page->ClearFilterBtnClick();
    EXPECT_EQ(rows(), all);
}

TEST_F(JournalFilterTest, TheMeetingsOfTheTreeAreFilteredByAMemberFromTheButton)
{
    TMain& main = *FMain;
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(kMeetingsItem) : nullptr;
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    auto ids = [&] {
        std::vector<int> r;
        for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
            r.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        // Sorted so that the comparison below does not depend on the order in which the list shows
        // its meetings.
        std::sort(r.begin(), r.end());
        return r;
    };
    ASSERT_EQ(int(ids().size()), SqlCount("select count(*) from IskMeeting"));
    QString caption;
    // Queued before the button is pressed, for the same reason as in the identifiers' test: the
    // press waits for the window to close.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TIskMeetingFilterFrm*>(w); f && f->isVisible()) {
                caption = f->windowTitle();
                f->SetText("Subject", U("землю")); // the application of the second meeting
                f->OkFilterBtn->click();
                return;
            }
        ADD_FAILURE() << "no meetings filter window is shown";
    });
    page->FilterBtnClick();
    EXPECT_EQ(caption, U("Параметры фильтрации заседаний межведомственных комиссий"));
    // Comparing the keys and not just their number shows that the right meeting was found.
    EXPECT_EQ(ids(), (std::vector<int> {2}));
    // The status line must name the criterion by its caption, so that the user can see what
    // narrows the list.
    EXPECT_TRUE(page->FilterStatus->text().contains(U("Содержание заявления"))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

namespace {

// Answers the next filter window shown: fully cleared, applied; its name and caption kept (the
// dispatcher frees the window afterwards).
struct WindowAnswer {
    // Copied out while the window is alive, so that the test can read them after the call that
    // opened it has returned.
    QString Caption, Shown;
    void Next()
    {
        // Emptied at the start of each round, so that a name from the previous round cannot
        // satisfy a check when no window appears.
        Shown.clear();
        // Fires once, so Next must be called before each opening. It captures this, so the object
        // has to live until the window has been answered.
        QTimer::singleShot(0, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TCriteriaFilterFrm*>(w); f && f->isVisible()) {
                    // The cast is to the common base class, so any filter window is answered; its
                    // object name tells the test which one was opened.
                    Shown = f->objectName();
                    Caption = f->windowTitle();
                    // With every criterion cleared, only the condition added by the dispatcher can
                    // narrow the list.
                    f->N2->trigger();
                    f->OkFilterBtn->click();
                    return;
                }
            ADD_FAILURE() << "no filter window is shown";
        });
    }
};

} // namespace

TEST_F(JournalFilterTest, TheOperationJournalsAreFilteredByTheirRegistersWindowsAndSubRegisters)
{
    struct Case {
        // With a nonzero Sub the condition carries the sub-register: 91 with 101 gives "= 101".
        // With Sub 0 the register itself is used, as for 101 alone.
        int Reestr, Sub, Kind;
        const char* Window; // the object name of the window the register's kind opens
        // A null pointer stands for a register that covers all of its kind; the test then demands
        // that no register condition is present.
        const char* Condition; // the dispatcher's condition of the register
        bool Rows; // the demo's rows belong to the register
    } cases[] = {
        {241, 200, 22, "UPlatOperFilterFrm", "M.SpUNPReestr_ID = 200", true},
        {241, 210, 22, "UPlatOperFilterFrm", "M.SpUNPReestr_ID = 210", false},
        {241, 240, 22, "UPlatOperFilterFrm", nullptr, true}, // all payment registers: no condition
        {91, 101, 23, "krPlatOperFilterFrm", "M.krSpReestr_ID = 101", true},
        {91, 102, 23, "krPlatOperFilterFrm", "M.krSpReestr_ID = 102", false},
        {92, 101, 24, "krFixOperFilterFrm", "M.krSpReestr_ID = 101", true},
        {92, 102, 24, "krFixOperFilterFrm", "M.krSpReestr_ID = 102", false},
        {101, 0, 25, "krppJournalFilterFrm", "M.krSpReestr_ID = 101", true},
        {102, 0, 25, "krppJournalFilterFrm", "M.krSpReestr_ID = 102", false},
        {100, 0, 25, "krppJournalFilterFrm", nullptr, true}, // all capital-repair registers
    };
    WindowAnswer answer;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Reestr) + "/" + std::to_string(c.Sub));
        std::unique_ptr<db::TDataSet> all = services::GetNewReestrDataSet(c.Kind);
        // An always true condition opens the whole list of the kind, which gives the number to
        // compare with.
        ASSERT_TRUE(SetDataSetWhereSQL(all.get(), QStringLiteral("1=1")));
        const int every = all->RecordCount();
        // With an empty list the cases that expect all rows and those that expect none could not
        // be told apart.
        ASSERT_GT(every, 0);

        std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(c.Kind);
        services::TReestrFilterOptions o;
        o.WithWindow = true;
        o.SubReestrID = c.Sub;
        QString text;
        // Must come before ApplyRegisterFilter, which shows the window and returns only after it
        // has been answered.
        answer.Next();
        ASSERT_TRUE(services::ApplyRegisterFilter(c.Reestr, list.get(), text, o)) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(answer.Shown, QString::fromLatin1(c.Window));
        EXPECT_EQ(answer.Caption, U("Параметры фильтрации"));
        // The text for the user covers the window's criteria only; it says "Нет" even where a
        // register condition narrows the list.
        EXPECT_EQ(text, U("Нет"));
        EXPECT_EQ(list->RecordCount(), c.Rows ? every : 0);
        // The list's full text is searched, so the pattern for the absent condition ends in " =":
        // the bare column name may well occur elsewhere in the query.
        const QString sql = services::GetDataSetSQL(list.get());
        if (c.Condition)
            EXPECT_TRUE(sql.contains(QString::fromLatin1(c.Condition))) << sql.toStdString();
        else
            EXPECT_FALSE(sql.contains(QStringLiteral("krSpReestr_ID =")) || sql.contains(QStringLiteral("SpUNPReestr_ID =")))
                << sql.toStdString();
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(JournalFilterTest, TheCapitalRepairOperationsJournalFiltersFromItsButtonAndClears)
{
    payments::TkrPlatOperFrm journal;
    // The register 102 is handed over here but does not narrow the list yet; it takes effect when
    // the filter is applied.
    ASSERT_TRUE(journal.Init(QString(), 102, 0, 0, QString(), QString(), false, nullptr));
    const int all = SqlCount("select count(*) from krPlatOper");
    ASSERT_EQ(journal.CDS->RecordCount(), all); // the journal opened on its own shows every operation
    WindowAnswer answer;
    // The button opens the window and waits for it, so the answer must be queued first.
    answer.Next();
    journal.FilterBtnClick();
    EXPECT_EQ(answer.Shown, QStringLiteral("krPlatOperFilterFrm"));
    EXPECT_EQ(journal.CDS->RecordCount(), 0); // the demo's operations are of the other register
    // The panel reports no criteria although the list is now empty, because the register's own
    // condition is not one of the window's.
    EXPECT_EQ(journal.StatusFilterPanel->text(), U("Фильтр: Нет"));
    journal.ClearFilterBtnClick();
    // Clearing must remove the register's condition as well, which brings back the state in which
    // the journal was opened.
    EXPECT_EQ(journal.CDS->RecordCount(), all);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

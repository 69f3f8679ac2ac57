// A report's procedures under their conditions, run from a report build as the user runs it, over a
// real ormhost: the server tests the condition, the procedure is offered only while it holds, the one
// after the report runs unasked only when its condition holds and the book says so.
#include "MainWindowFixture.h"
#include "client/reports/ReportRun.h"
#include "db/ClientDataSet.h"

#include <QFile>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// Procedures that leave a mark of their call; the book rows carry the conditions of the cases.
constexpr const char* kFixture = R"(
    create table ReportMarks (Val varchar(64));
    create function public.test_before_report(v_spreport_id integer, v_objid integer, v_var1 varchar, v_var2 varchar,
        v_var3 varchar, v_user_id integer, inout v_res integer, inout v_resstr varchar) language plpgsql as $$
    begin insert into ReportMarks values ('before:' || v_objid); v_res := 0; v_resstr := ''; end $$;
    create function public.test_after_report(v_spreport_id integer, v_session_id varchar, v_user_id integer,
        inout v_res integer, inout v_resstr varchar) language plpgsql as $$
    begin insert into ReportMarks values ('after'); v_res := 0; v_resstr := ''; end $$;
    insert into SpProcBeforeReport (ID, Name, ProcName, ConditionSQL) values
      (9005, 'test_before_report', 'test_before_report', 'Select 1 Where %ObjID% > 100');
    insert into SpProcAfterReport (ID, Name, ProcName, ConditionSQL, AutorunIfConditionTrue) values
      (9006, 'test_after_report', 'test_after_report', 'Select 1 Where ''%SessionID%'' <> ''''', 'Y'),
      (9007, 'test_after_report', 'test_after_report', 'Select 1 Where ''%SessionID%'' = ''none''', 'Y'),
      (9008, 'test_after_report', 'test_after_report', null, 'Y');
    insert into SpReports (ID, Name, SpProcBeforeReport_ID, SpProcAfterReport_ID) values
      (9100, 'Под условием', 9005, null), (9101, 'После, условие выполнено', null, 9006),
      (9102, 'После, условие не выполнено', null, 9007), (9103, 'После, без условия', null, 9008);
)";

class ReportProcConditionTest : public MainWindowBaseTest {
protected:
    // The base sets up the server, the demo database and the message lists first; the script below
    // needs that database to exist.
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion inside the base SetUp returns from that function alone, so without
        // this check the script would run against a database that may not have been made.
        if (HasFatalFailure())
            return;
        PgConn c = Db();
        PgExec(c.get(), kFixture);
    }
};

} // namespace

TEST_F(ReportProcConditionTest, AProcedureIsOfferedOnlyWhileItsConditionHoldsOnTheServer)
{
    // One run of the report and what it must leave behind. An empty Before or After means the
    // report has no such procedure. Questions counts the confirmations shown, and Marks is the
    // content of ReportMarks after the run.
    struct TCase {
        const char* What;
        int Report, ObjID;
        const char *Before, *BeforeCondition, *After, *AfterCondition, *Autorun;
        int Questions;
        const char* Marks;
    };
    // the client's row carries the texts as the catalogue's look-ups give them; the server reads its own
    const TCase cases[] = {
        {"the object meets the condition: asked and run", 9100, 150, "test_before_report", "x", "", "", "", 1, "before:150"},
        {"the object does not: neither asked nor run", 9100, 50, "test_before_report", "x", "", "", "", 0, ""},
        {"after, the condition holds: run unasked", 9101, 5, "", "", "test_after_report", "x", "Y", 0, "after"},
        {"after, it does not hold: nothing", 9102, 5, "", "", "test_after_report", "x", "Y", 0, ""},
        {"after, no condition: asked whatever the book says", 9103, 5, "", "", "test_after_report", "", "Y", 1, "after"},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        {
            // The marks table is shared by all cases, so it is emptied before each one; otherwise
            // "before:150" of the first case would still be found by the second.
            PgConn db = Db();
            PgExec(db.get(), "delete from ReportMarks");
        }
        // These lists belong to the fixture and keep growing over the loop, while the count below
        // is meant per case.
        Questions.clear();
        Infos.clear();
        auto cat = std::make_unique<db::TClientDataSet>();
        // The row stands in for the catalogue of the reports window. Its condition "x" is no SQL
        // statement, so a case can pass only if the text that is run comes from the server's own
        // book row.
        for (const char* f : {"Name", "IsShow", "ProcBeforeName", "ProcBeforeConditionSQL", "ProcAfterName",
                 "ProcAfterConditionSQL", "ProcAfterAutorun"})
            cat->FieldDefs().Add(QString::fromLatin1(f), TFieldType::ftString, 64);
        for (const char* f : {"ID", "SpFormatReport_ID"})
            cat->FieldDefs().Add(QString::fromLatin1(f), TFieldType::ftInteger);
        cat->CreateDataSet();
        cat->Append();
        const auto set
            = [&](const char* AField, const Variant& AValue) { cat->FieldByName(QString::fromLatin1(AField)).SetValue(AValue); };
        set("ID", Variant(int32_t(c.Report)));
        set("Name", Variant(QStringLiteral("Отчет")));
        set("SpFormatReport_ID", Variant(int32_t(2)));
        set("IsShow", Variant(QStringLiteral("Y")));
        set("ProcBeforeName", Variant(QString::fromLatin1(c.Before)));
        set("ProcBeforeConditionSQL", Variant(QString::fromLatin1(c.BeforeCondition)));
        set("ProcAfterName", Variant(QString::fromLatin1(c.After)));
        set("ProcAfterConditionSQL", Variant(QString::fromLatin1(c.AfterCondition)));
        set("ProcAfterAutorun", Variant(QString::fromLatin1(c.Autorun)));
        cat->Post();

        // The program's own hooks are kept for the conditions and the procedures, so these go to
        // the real server. Just the template, the preview and the operation log are replaced.
        TReportRunHooks h = ProgramReportRunHooks();
        // The file object closes on return, so the template is flushed to disk before the run
        // reads the path it gets back.
        h.TemplateFile = [&](int AID, const QString& AExt) {
            const QString f = dir.filePath(QStringLiteral("%1%2").arg(AID).arg(AExt));
            QFile file(f);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(
                R"(<Report Name="R"><Page><ReportTitle Height="5"><Memo Width="0">R</Memo></ReportTitle></Page></Report>)");
            return f;
        };
        h.View = [](TBandReport&, bool) {};
        h.WriteOper = [](int, int, int, const QString&, int) { return true; };
        TReportRun run(*cat, h);
        // This number replaces %ObjID% in the server's condition. With 150 it reads "Select 1
        // Where 150 > 100" and gives a row, so the procedure is offered; with 50 it gives none and
        // the procedure is passed over.
        run.ObjID = c.ObjID;
        run.UserID = 1;
        // The report itself is built in each case: a condition that does not hold skips its
        // procedure and does not fail the run.
        EXPECT_TRUE(run.View(vmSingle));
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Questions.size(), c.Questions) << Questions.join(QLatin1Char('|')).toStdString();
        // string_agg over no rows gives null, which coalesce turns into the empty text the cases
        // expect. No order is needed, since no case leaves more than one mark.
        EXPECT_EQ(Sql("select coalesce(string_agg(Val, ','), '') from ReportMarks"), c.Marks);
    }
}

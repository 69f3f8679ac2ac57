// The server's part in the client's reports: templates handed out only when stale, files beside the
// program, the report procedures, the reports a user may see, the Word report without a word
// processor, and the catalogue's handlers of reports and library queries.
#include "LoggedInModule.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/methods/WordReportThread.h"
#include "server/utils/ServerPaths.h"
#include "server/utils/WordAutomation.h"
#include "shared/CrcUnit.h"

#include <QDir>
#include <QFile>
#include <chrono>
#include <thread>

using namespace ormel;
using namespace ormel::test;

namespace {

// Report 1 has a template; the test procedures answer what their text arguments ask and write a mark
// row; the rights function lets every user see the reports of registers 165 and 250 only.
constexpr const char* kFixture = R"(
    update SpReports set Body = '\x0102030405'::bytea where ID = 1;
    create table ReportMarks (Val varchar(64));
    create function public.test_before_report(v_spreport_id integer, v_objid integer, v_var1 varchar, v_var2 varchar,
        v_var3 varchar, v_user_id integer, inout v_res integer, inout v_resstr varchar) language plpgsql as $$
    begin
      insert into ReportMarks values (v_var1 || ':' || v_user_id);
      if v_var2 = 'raise' then raise exception 'broken'; end if;
      v_res := v_var3::int;
      v_resstr := 'answer ' || v_var3;
    end $$;
    create function public.test_after_report(v_spreport_id integer, v_session_id varchar, v_user_id integer,
        inout v_res integer, inout v_resstr varchar) language plpgsql as $$
    begin v_res := 0; v_resstr := 'after ' || v_session_id; end $$;
    create function public.test_after_report_id(v_spreport_id integer, v_session_id varchar, v_user_id integer,
        inout v_res integer, inout v_resstr varchar, inout v_resid integer) language plpgsql as $$
    begin v_res := 0; v_resstr := 'with id'; v_resid := 77; end $$;
    insert into SpProcBeforeReport (ID, Name, ProcName) values (9001, 'before', 'dbo.Test_Before_Report');
    insert into SpProcAfterReport (ID, Name, ProcName) values (9002, 'after', 'test_after_report'),
      (9003, 'after id', 'test_after_report_id'), (9004, 'gone', 'test_after_report_gone');
    update SpProcAfterReport set IsDel = 'Y' where ID = 9004;
    insert into ProcAfterReportParams (ID, Session_ID, Name) values (9101, 's-1', 'a'), (9102, 's-1', 'b'), (9103, 's-2', 'c');
    create or replace function public.AdmUserCanMain(v_admuser_id integer, v_spbase_id integer, v_spreestr_id integer,
        v_spmainoper_id integer, v_spstate_id integer, v_spoper_id integer, v_tablename text, v_sptablename text,
        v_sp_id integer) returns integer language sql stable
      as $$ select case when v_admuser_id = 1 or v_spreestr_id in (165, 250) then 1 else 0 end $$;
)";

// Starts the module on the fixture above and lets a test change who the session belongs to. The
// members take the user from that session, so switching it is enough to see the answers another
// user would get.
class ReportMembers : public LoggedInModule {
protected:
    ReportMembers()
        : LoggedInModule(kFixture)
    {
    }
    // Reads over the raw connection, past the module, so a check sees what is really stored.
    std::string V(const std::string& ASql) { return PgValue(Raw.get(), ASql); }
    // AGrandAdmin: the session of a user the rights store flags an administrator (the demo's first account)
    void AsUser(int32_t AUser, bool AGrandAdmin = false)
    {
        // Changes the session in place without a new login. A test that goes on as the first
        // account has to switch back itself.
        FDM->RequireSession().UserID = AUser;
        FDM->RequireSession().UserGrandAdmin = AGrandAdmin;
    }
    static void Delete(db::TClientDataSet& c, int32_t AID)
    {
        // Removes the row from the client data set; the database follows when the set is saved.
        // The assertion leaves this helper alone, so a missing row fails the test but does not
        // stop it.
        ASSERT_TRUE(c.Locate("ID", Variant(AID)));
        c.Delete();
    }
};

} // namespace

// The client sends the CRC of its copy. With OnlyChanged set, an equal CRC answers 0 and sends
// nothing, while another or an empty one answers 1 with the template. Without OnlyChanged the
// template travels even when the CRC is equal.
TEST_F(ReportMembers, ATemplateTravelsOnlyWhenTheClientsCopyIsStale)
{
    // The same five bytes the fixture stores for report 1, so their CRC as decimal text stands for
    // an up-to-date copy.
    const QByteArray body("\x01\x02\x03\x04\x05", 5);
    const QString crc = QString::number(Crc32(body));
    struct Case {
        const char* What;
        int32_t Report;
        QString CRC;
        int32_t OnlyChanged;
        int32_t Result;
    };
    for (const Case& c : {Case {"same CRC", 1, crc, 1, 0}, Case {"another CRC", 1, QStringLiteral("12"), 1, 1},
             Case {"no CRC", 1, QString(), 1, 1}, Case {"every time", 1, crc, 0, 1},
             Case {"no such report", 4242, crc, 1, -999}}) {
        const rpc::TRpcAnswer a = Exec("SendReportFileToClient",
            {Variant(c.Report), Variant(".fr3"), Variant(c.CRC), Variant(c.OnlyChanged), Variant(0), Variant("")});
        // A missing report is an Ok call too; it is told by the result -999 and the text in the
        // second var argument.
        ASSERT_TRUE(a.Ok) << c.What << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Result) << c.What;
        if (c.Result == 1) {
            EXPECT_EQ(a.OutArgs[0].AsBytes(), body) << c.What;
        } else {
            // With nothing to send, the template argument keeps the 0 that was passed in.
            EXPECT_EQ(a.OutArgs[0].AsInteger(), 0) << c.What;
        }
        if (c.Result == -999) {
            EXPECT_EQ(a.OutArgs[1].AsString(),
                QStringLiteral("Ошибка при выполнении операции на сервере!\r\nКод ошибки: S5\r\n"
                               "Печатная форма с кодом 4242 в БД не найдена!"));
        }
    }
}

// Puts one file that may be fetched into the program's folder, then asks for names that must not
// be served: paths leading upwards, absolute and Windows paths, the settings file, a link, a
// folder and a name that does not exist.
TEST_F(ReportMembers, OnlyPlainFilesOfTheProgramsFolderAreHandedOut)
{
    const QString folder = server::ProgramFolder();
    // Spaces and Cyrillic letters in a name must not be a reason to refuse it.
    const QString kept = QStringLiteral("Export Карта 1.xlt");
    QFile f(folder + kept);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("xlt bytes");
    f.close();
    QFile ini(folder + QStringLiteral("Ormel_Server.ini"));
    // Remembers whether the settings file was there already, so that the clean-up removes it only
    // if this test made it.
    const bool madeIni = !ini.exists();
    if (madeIni) {
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[DB]\nPassword=x\n");
        ini.close();
    }
    QDir().mkpath(folder + QStringLiteral("reports-test-sub"));
    // The link lies inside the program's folder but points outside it, so judging by the name
    // alone would not be enough.
    QFile::link(QStringLiteral("/etc/hostname"), folder + QStringLiteral("reports-test-sub/outside"));

    const rpc::TRpcAnswer ok = Exec("GetFileFromAppServer", {Variant(kept), Variant(0)});
    ASSERT_TRUE(ok.Ok) << ok.Error.toStdString();
    EXPECT_EQ(ok.Result.AsInteger(), 0);
    EXPECT_EQ(ok.OutArgs[0].AsBytes(), QByteArray("xlt bytes"));
    // The second name leads through the subfolder back to the very file that was just served, so
    // it is the form of the path that is refused, not the file.
    for (const QString& name :
        {QStringLiteral("../x"), QStringLiteral("reports-test-sub/../") + kept, QStringLiteral("Ormel_Server.ini"),
            QStringLiteral("/etc/hostname"), QStringLiteral("C:\\x.xlt"), QStringLiteral("\\\\host\\share\\x"),
            QStringLiteral("reports-test-sub/outside"), QStringLiteral("reports-test-sub"), QStringLiteral("no such file")}) {
        const rpc::TRpcAnswer a = Exec("GetFileFromAppServer", {Variant(name), Variant(0)});
        // A refusal is an Ok call with result 1 and the content left at 0, the same for all these
        // names, so the answer does not tell why.
        ASSERT_TRUE(a.Ok) << name.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), 1) << name.toStdString();
        EXPECT_EQ(a.OutArgs[0].AsInteger(), 0) << name.toStdString();
    }
    // The folder is the program's own and outlives the test, so everything put there is taken away
    // again.
    QFile::remove(folder + kept);
    if (madeIni)
        QFile::remove(folder + QStringLiteral("Ormel_Server.ini"));
    QDir(folder + QStringLiteral("reports-test-sub")).removeRecursively();
}

// The answer is a filter text for the client's list of reports, built from the user's rights, from
// whether the call comes from a card and from the card's register.
TEST_F(ReportMembers, TheReportsAUserMaySee)
{
    // Uses an expectation because a gtest assertion returns without a value and would not compile
    // in a lambda that returns a string.
    const auto filter = [&](int32_t AFromCard, int32_t AReestr) {
        const rpc::TRpcAnswer a = Exec("GetDefReportsFilterCDS", {Variant(AFromCard), Variant(AReestr)});
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        return a.Result.AsString().toStdString();
    };
    // An administrator gets no list of IDs: from a card only the deleted reports are left out, and
    // elsewhere the hidden ones as well.
    AsUser(1, true);
    EXPECT_EQ(filter(1, 165), "(IsDel is null or IsDel<>'Y')");
    EXPECT_EQ(filter(0, 0), "IsShow = 'Y' and (IsDel is null or IsDel<>'Y')");
    AsUser(4);
    // User 4 on a card without a register gets the bare "1=0", which no row meets.
    EXPECT_EQ(filter(1, 0), "1=0");
    EXPECT_EQ(filter(1, 117), "1=0 and (IsDel is null or IsDel<>'Y')") << "a register the user may not use";
    // Register 175 is not among the two registers the rights function allows, yet it is answered
    // through register 165, which is.
    EXPECT_EQ(filter(1, 175), "ID in (1, 2, 8800, 11600, 11601) and (IsDel is null or IsDel<>'Y')")
        << "the links of register 165";
    EXPECT_EQ(filter(0, 0), "ID in (1, 2, 3, 4, 8800, 11600) and (IsDel is null or IsDel<>'Y')");
    // With every report hidden the list of IDs is empty. The filter then has to become "1=0",
    // because "ID in ()" is not valid SQL.
    PgExec(Raw.get(), "update SpReports set IsShow = 'N'");
    EXPECT_EQ(filter(0, 0), "1=0 and (IsDel is null or IsDel<>'Y')");
}

// The test function writes its mark before it answers, so the marks table tells whether its work
// was kept. The cases share that table: the one mark of the second case has to be there after each
// later one.
TEST_F(ReportMembers, ABeforeReportProcedureKeepsItsChangesOnlyWhenItAnswersNought)
{
    struct Case {
        const char* What;
        const char* Proc;
        const char* Var1;
        const char* Var2;
        const char* Var3;
        int32_t Result;
        QString Text;
        const char* Marks;
    };
    // The first case writes "two:1" and answers 2, so the mark is undone. The second answers 0 and
    // keeps "nought:1". The third raises after writing and gives -1 with a general text in place
    // of "broken". The last two name functions that exist in the database but not in the book of
    // before-report procedures, and being listed there is what counts.
    const std::vector<Case> cases = {
        {"answers 2", "Test_Before_Report", "two", "", "2", 2, QStringLiteral("answer 2"), ""},
        {"answers 0", "dbo.test_before_report", "nought", "", "0", 0, QStringLiteral("answer 0"), "nought:1"},
        {"fails inside", "test_before_report", "raised", "raise", "0", -1, QStringLiteral("Неопределенная ошибка!"), "nought:1"},
        {"not in the book", "test_after_report", "x", "", "0", -1,
            QStringLiteral("Процедура \"test_after_report\" в БД не найдена!"), "nought:1"},
        {"a system function", "pg_read_file", "x", "", "0", -1, QStringLiteral("Процедура \"pg_read_file\" в БД не найдена!"),
            "nought:1"},
    };
    for (const Case& c : cases) {
        // A name is found with or without "dbo." and in either case of letters.
        const rpc::TRpcAnswer a = Exec("ExecProcBeforeReport",
            {Variant(c.Proc), Variant(1), Variant(9), Variant(c.Var1), Variant(c.Var2), Variant(c.Var3), Variant(4),
                Variant("")});
        ASSERT_TRUE(a.Ok) << c.What << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Result) << c.What;
        EXPECT_EQ(a.OutArgs[0].AsString(), c.Text) << c.What;
        // The call passes user 4, but the kept mark ends in 1, the session's user. On an empty
        // table string_agg gives null, which coalesce turns into the expected empty text.
        EXPECT_EQ(V("select coalesce(string_agg(Val, ','), '') from ReportMarks"), c.Marks) << c.What << ": the session's user";
    }
}

// Reports 9100-9103 run the test procedures under conditions: an object's ID over 100, a session with
// parameter rows, texts that write, read a secret or call a function that writes.
constexpr const char* kConditions = R"(
    insert into SpProcBeforeReport (ID, Name, ProcName, ConditionSQL) values
      (9005, 'guarded', 'test_before_report', 'Select 1 Where %OBJID% > 100'),
      (9007, 'writes', 'test_before_report', 'Delete From ReportMarks'),
      (9008, 'secret', 'test_before_report', 'Select 1 From AdmUsers Where Password Is Not Null And %ObjID% > 0'),
      (9009, 'side effect', 'test_before_report', 'Select nextval(''gen.appart'') Where %ObjID% > 0');
    insert into SpProcAfterReport (ID, Name, ProcName, ConditionSQL, AutorunIfConditionTrue) values
      (9006, 'guarded after', 'test_after_report', 'Select 1 From ProcAfterReportParams Where Session_ID = ''%sessionid%''', 'Y');
    insert into SpReports (ID, Name, SpProcBeforeReport_ID, SpProcAfterReport_ID) values
      (9100, 'guarded', 9005, 9006), (9101, 'writes', 9007, null), (9102, 'secret', 9008, null), (9103, 'side effect', 9009, null);
)";

// First only tests the conditions, which must change nothing whatever their text does, and then
// runs the procedures, which must obey the same conditions on their own account.
TEST_F(ReportMembers, AProceduresConditionIsTestedOnTheServerAsAReadOfTheReader)
{
    PgExec(Raw.get(), kConditions);
    // Kind 0 asks for the before-report condition with an object's ID, kind 1 for the after-report
    // one with a session's ID. The answer is 1 when it holds, 0 when it does not and 2 when the
    // report has no procedure.
    struct Case {
        const char* What;
        int32_t Report, Kind;
        const char* Value;
        int32_t Holds; // -1: refused with an error
    };
    // Values are checked before they enter the condition's text: "1 or 1=1" is no number and is
    // refused, and so is a session with quotes. The last three reports have valid values and are
    // refused for what their condition does.
    const Case cases[] = {
        {"no procedure", 1, 0, "5", 2},
        {"an object over 100", 9100, 0, "150", 1},
        {"an object under it", 9100, 0, "50", 0},
        {"an ID that is no number", 9100, 0, "1 or 1=1", -1},
        {"a session with rows", 9100, 1, "s-1", 1},
        {"a session without", 9100, 1, "s-9", 0},
        {"a session that is no ID", 9100, 1, "s-1' or ''='", -1},
        {"a text that writes", 9101, 0, "1", -1},
        {"a secret column", 9102, 0, "1", -1},
        {"a function that writes", 9103, 0, "1", -1},
    };
    // A sequence is not set back by a roll-back, so an unchanged value shows that nextval never
    // ran, not merely that it was undone.
    const std::string generator = V("select last_value from gen.appart");
    for (const Case& c : cases) {
        const rpc::TRpcAnswer a = Exec("CheckReportProcCondition", {Variant(c.Report), Variant(c.Kind), Variant(c.Value)});
        if (c.Holds < 0) {
            EXPECT_FALSE(a.Ok) << c.What;
            // A refused call is a failed one, so it has no result to compare.
            continue;
        }
        ASSERT_TRUE(a.Ok) << c.What << ": " << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Holds) << c.What;
    }
    // Testing a condition neither runs its procedure nor carries out the "Delete" written as the
    // condition of report 9101.
    EXPECT_EQ(V("select count(*) from ReportMarks"), "0");
    EXPECT_EQ(V("select last_value from gen.appart"), generator);
    EXPECT_EQ(V("select count(*) from ProcAfterReportParams"), "3");

    // the procedures themselves run only while their condition holds, whoever calls them
    const auto before = [&](int32_t AReport, int32_t AObjID) {
        // Uses the same procedure with varying report and object, so it is the report's own
        // condition that decides whether it runs.
        return Exec("ExecProcBeforeReport",
            {Variant("test_before_report"), Variant(AReport), Variant(AObjID), Variant("guarded"), Variant(""), Variant("0"),
                Variant(4), Variant("")});
    };
    // 50 is not over 100, so the procedure is not started. That is an Ok call with result -1 and
    // the reason in the text.
    const rpc::TRpcAnswer refused = before(9100, 50);
    ASSERT_TRUE(refused.Ok);
    EXPECT_EQ(refused.Result.AsInteger(), -1);
    EXPECT_EQ(
        refused.OutArgs[0].AsString(), QStringLiteral("Условие выполнения процедуры не выполнено: процедура не запускалась."));
    EXPECT_EQ(V("select count(*) from ReportMarks"), "0");
    // A condition that cannot be tested as a read counts as one that does not hold.
    const rpc::TRpcAnswer written = before(9101, 1);
    ASSERT_TRUE(written.Ok);
    EXPECT_EQ(written.Result.AsInteger(), -1);
    EXPECT_EQ(V("select count(*) from ReportMarks"), "0") << "a condition that writes runs nothing";
    const rpc::TRpcAnswer ran = before(9100, 150);
    ASSERT_TRUE(ran.Ok);
    EXPECT_EQ(ran.Result.AsInteger(), 0);
    // One mark after three calls: only the run for object 150 reached the procedure.
    EXPECT_EQ(V("select string_agg(Val, ',') from ReportMarks"), "guarded:1");

    // The condition of report 9100 asks for parameter rows of the session. The fixture has none
    // for "s-9" and one for "s-2".
    const auto after = [&](const char* ASession) {
        return Exec("ExecProcAfterReport",
            {Variant("test_after_report"), Variant(9100), Variant(ASession), Variant(1), Variant(""), Variant(0)});
    };
    const rpc::TRpcAnswer none = after("s-9");
    ASSERT_TRUE(none.Ok);
    EXPECT_EQ(none.Result.AsInteger(), -1);
    const rpc::TRpcAnswer some = after("s-2");
    ASSERT_TRUE(some.Ok);
    EXPECT_EQ(some.Result.AsInteger(), 0);
    EXPECT_EQ(some.OutArgs[0].AsString(), QStringLiteral("after s-2"));
}

// After-report procedures come with and without a ResID argument, and both have to be called
// through the same member. In each case the session's parameter rows are used up by the call.
TEST_F(ReportMembers, AnAfterReportProcedureAndTheSessionsParameterRows)
{
    const rpc::TRpcAnswer plain = Exec(
        "ExecProcAfterReport", {Variant("test_after_report"), Variant(1), Variant("s-1"), Variant(1), Variant(""), Variant(5)});
    ASSERT_TRUE(plain.Ok) << plain.Error.toStdString();
    EXPECT_EQ(plain.Result.AsInteger(), 0);
    EXPECT_EQ(plain.OutArgs[0].AsString(), QStringLiteral("after s-1"));
    EXPECT_EQ(plain.OutArgs[1].AsInteger(), 5) << "a procedure without ResID leaves it";
    // The two rows of "s-1" are gone and the row of the other session stays.
    EXPECT_EQ(V("select string_agg(Session_ID, ',' order by ID) from ProcAfterReportParams"), "s-2");

    // The name is found although written in capitals. This function has the extra v_resid
    // argument, so its 77 replaces the 5 passed in.
    const rpc::TRpcAnswer id = Exec("ExecProcAfterReport",
        {Variant("TEST_AFTER_REPORT_ID"), Variant(1), Variant("s-9"), Variant(1), Variant(""), Variant(5)});
    ASSERT_TRUE(id.Ok);
    EXPECT_EQ(id.OutArgs[1].AsInteger(), 77);

    // a deleted row names nothing, and a pattern is no name; the rows go all the same
    for (const char* name : {"test_after_report_gone", "test_after%"}) {
        // "test_after%" would match if the name were compared as a pattern. The first of the two
        // calls already removes the last row, that of "s-2", although no procedure was run.
        const rpc::TRpcAnswer gone
            = Exec("ExecProcAfterReport", {Variant(name), Variant(1), Variant("s-2"), Variant(1), Variant(""), Variant(5)});
        ASSERT_TRUE(gone.Ok);
        EXPECT_EQ(gone.Result.AsInteger(), -1) << name;
        EXPECT_EQ(gone.OutArgs[0].AsString(), QStringLiteral("Процедура \"%1\" в БД не найдена!").arg(QLatin1String(name)));
    }
    EXPECT_EQ(V("select count(*) from ProcAfterReportParams"), "0");
}

namespace {

// The word processor as a test drives it: each step can fail, and saving writes the document.
struct TStandInWord : server::IWordApplication {
    // Kept by OpenDocument, because SaveActiveDocument gets no name and must write to the file
    // that was opened.
    QString File;
    int FailAt = 0; // 2 open, 3 macro, 4 save
    // Delays the macro, which lets a test outlast the time the caller is ready to wait.
    int HangMs = 0;
    void OpenDocument(const QString& AFileName) override
    {
        File = AFileName;
        if (FailAt == 2)
            throw EOrmelError(QStringLiteral("no template"));
    }
    void RunMacro(const QString& AName, const VariantArray& AArgs) override
    {
        // The sleep comes before the check, so a hanging macro still goes on to finish as usual.
        // With the default of 0 it does not hold up the other tests.
        std::this_thread::sleep_for(std::chrono::milliseconds(HangMs));
        // Also fails when called wrongly: the macro's name, its six arguments and an empty first
        // one are part of what a successful report proves.
        if (FailAt == 3 || AName != QLatin1String("Quorvan_ShowReport") || AArgs.size() != 6 || !AArgs[0].AsString().isEmpty())
            throw EOrmelError(QStringLiteral("macro failed"));
    }
    void SaveActiveDocument() override
    {
        // Overwrites the template with the finished text. The file is closed when f goes out of
        // scope, so the content is complete by the time the caller reads it back.
        QFile f(File);
        if (FailAt == 4 || !f.open(QIODevice::WriteOnly))
            throw EOrmelError(QStringLiteral("disk full"));
        f.write("finished document");
    }
    void Quit() override { }
};

// The templates of one user's reports in the temporary folder.
QStringList TemplatesLeft(int32_t AUser = 1)
{
    // The names begin with the user's ID, as in "1_*.dot", so reports of different users can be
    // told apart in a folder shared with other programs.
    return QDir(QDir::tempPath()).entryList({QString::number(AUser) + QStringLiteral("_*.dot")}, QDir::Files);
}

} // namespace

TEST_F(ReportMembers, AWordReportWithoutAndWithAWordProcessor)
{
    // Compared with later lists instead of expecting none, since files from elsewhere may already
    // match.
    const QStringList before = TemplatesLeft();
    const auto report = [&] {
        return Exec("CreateWordReport",
            {Variant(QByteArray("template")), Variant(9), Variant("Иванова"), Variant("специалист"), Variant("12-34"), Variant(5),
                Variant(0), Variant("")});
    };
    const rpc::TRpcAnswer none = report();
    ASSERT_TRUE(none.Ok) << none.Error.toStdString();
    EXPECT_EQ(none.Result.AsInteger(), 1);
    // Only the start is compared; what follows is the system's own wording of the failure.
    EXPECT_TRUE(none.OutArgs[1].AsString().startsWith(
        QStringLiteral("Ошибка при выполнении операции на сервере!\r\nОшибка в потоке.\r\nОшибка при запуске MS Word.\r\n")))
        << none.OutArgs[1].AsString().toStdString();
    EXPECT_EQ(TemplatesLeft(), before) << "the template never stays";

    struct Case {
        int FailAt;
        const char* Step;
    };
    for (const Case& c : {Case {0, nullptr}, Case {2, "Ошибка при открытии шаблона отчета в MS Word.\r\nno template"},
             Case {3, "Ошибка при формировании отчета.\r\nmacro failed"},
             Case {4, "Ошибка при сохранении отчета.\r\ndisk full"}}) {
        // The factory refers to the case of this round, so it must not outlive the round.
        server::SetWordApplicationFactory([&c] {
            auto w = std::make_unique<TStandInWord>();
            w->FailAt = c.FailAt;
            return w;
        });
        const rpc::TRpcAnswer a = report();
        server::SetWordApplicationFactory({});
        ASSERT_TRUE(a.Ok);
        if (!c.Step) {
            EXPECT_EQ(a.Result.AsInteger(), 0) << a.OutArgs[1].AsString().toStdString();
            EXPECT_EQ(a.OutArgs[0].AsBytes(), QByteArray("finished document"));
        } else {
            EXPECT_EQ(a.Result.AsInteger(), 1);
            EXPECT_EQ(a.OutArgs[0].AsInteger(), 0);
            // The message is made of a common head, the step that failed and, on the last line,
            // the text of the error thrown there.
            EXPECT_EQ(a.OutArgs[1].AsString(),
                QStringLiteral("Ошибка при выполнении операции на сервере!\r\nОшибка в потоке.\r\n") + QString::fromUtf8(c.Step));
        }
        EXPECT_EQ(TemplatesLeft(), before) << c.FailAt;
    }
}

// The macro takes 600 ms and the caller waits 100, so the answer comes while the worker is still
// busy.
TEST_F(ReportMembers, AWordReportThatHangsIsGivenUpAndItsTemplateStillGoes)
{
    // User 77 has no other report in these tests, so the list follows this one template alone.
    const QStringList before = TemplatesLeft(77);
    server::SetWordApplicationFactory([] {
        auto w = std::make_unique<TStandInWord>();
        w->HangMs = 600;
        return w;
    });
    server::TWordReportRequest r;
    r.Template = "t";
    r.UserID = 77;
    r.WaitMs = 100;
    QByteArray doc;
    QString err;
    // Calls the builder directly, since the waiting time is part of the request here and not an
    // argument of the member.
    EXPECT_EQ(server::BuildWordReport(r, doc, err), 1);
    EXPECT_EQ(err,
        QStringLiteral("Ошибка при выполнении операции на сервере!\r\nПревышено время ожидания формирования отчета: 100 мс."));
    server::SetWordApplicationFactory({});
    // the worker finishes on its own and takes its file with it
    for (int i = 0; i < 200 && TemplatesLeft(77) != before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Looks every 50 ms, up to 200 times, so it waits ten seconds at most and stops as soon as the
    // template is gone. This final check decides if that time was not enough.
    EXPECT_EQ(TemplatesLeft(77), before);
}

// Works through the providers as a client does: open, change, save, then look at the tables and at
// the journal in UserOper. Save gives an empty text on success and the message otherwise.
TEST_F(ReportMembers, TheCatalogueOfReportsAndLibraryQueriesThroughItsProviders)
{
    // the list is the session user's whatever user the client names, and never carries a template
    auto all = Open("SpReportsProv", {{"User_ID", 4}});
    EXPECT_EQ(all->RecordCount(), 8);
    ASSERT_TRUE(all->Locate("ID", Variant(int32_t {1})));
    // Report 1 does have a template in the database, so a null here means that the list leaves it
    // out.
    EXPECT_TRUE(all->FieldByName("Body").IsNull());
    AsUser(4);
    // The client names user 1, but the session belongs to user 4, whose list is empty.
    EXPECT_EQ(Open("SpReportsProv", {{"User_ID", 1}})->RecordCount(), 0);
    // Back to the administrator for the changes that follow.
    AsUser(1, true);

    all->Append();
    all->FieldByName("ID").SetValue(Variant(int32_t {9010}));
    all->FieldByName("Name").SetValue(Variant(QStringLiteral("Новый отчет")));
    all->Post();
    ASSERT_EQ(Save({all.get()}), "");
    // A new report is logged as operation 1 with its name in Tables and 0 in place of its ID.
    EXPECT_EQ(V("select Oper_ID || '|' || SpReports_ID || '|' || Tables from UserOper where Tables = 'Новый отчет'"),
        "1|0|Новый отчет");
    ASSERT_TRUE(all->Locate("ID", Variant(int32_t {1})));
    all->Edit();
    all->FieldByName("Prim").SetValue(Variant(QStringLiteral("другое")));
    all->Post();
    ASSERT_EQ(Save({all.get()}), "");
    // The row was loaded with Body null and is saved with a changed note. The null must not be
    // written over the stored bytes.
    EXPECT_EQ(V("select encode(Body, 'hex') || '|' || Prim from SpReports where ID = 1"), "0102030405|другое")
        << "the template stays";
    // An edit is logged with the report's ID. The newest row is taken, as there may be earlier
    // ones under the same name.
    EXPECT_EQ(V("select Oper_ID || '|' || SpReports_ID from UserOper where Tables = 'Реестр договоров аренды' order by ID desc "
                "limit 1"),
        "45|1");
    Delete(*all, 1);
    ASSERT_EQ(Save({all.get()}), "");
    EXPECT_EQ(V("select count(*) from RepObj where SpReports_ID = 1"), "0") << "its links go with it";

    // a library query bound to a kind of cards stays; its parameters go with one that is not
    PgExec(Raw.get(), "insert into SpCardsType (ID, Name, qlMain_ID) values (9020, 'Тип', 1)");
    auto query = Open("SpQueryEditProv", {{"ID", 1}});
    ASSERT_EQ(query->RecordCount(), 1);
    Delete(*query, 1);
    // The refusal lists the IDs of the card types that use the query, here the 9020 inserted
    // above.
    EXPECT_EQ(Save({query.get()}),
        "Нельзя удалить запрос, так как он связан с пользовательским типом объектов учета (SpCardsType)!\r\n"
        "Идентификаторы (Коды): 9020.");
    PgExec(Raw.get(), "delete from SpCardsType where ID = 9020");
    // The refused deletion is still pending in the data set. Cancelling it brings the row back, so
    // that Delete can find it again.
    query->CancelUpdates();
    Delete(*query, 1);
    ASSERT_EQ(Save({query.get()}), "");
    // Two counts joined as "0|0": the query's parameters and the query itself are both gone.
    EXPECT_EQ(
        V("select count(*) from qlParams where qlMain_ID = 1") + V("select '|' || count(*) from qlMain where ID = 1"), "0|0");
    // Skips the newest journal row and reads the one before it, which records the deletion of
    // query 1.
    EXPECT_EQ(V("select Oper_ID || '|' || qlMain_ID from UserOper order by ID desc limit 1 offset 1"), "3|1");

    // These providers are only opened, which shows that their queries run without parameters from
    // the client.
    for (const char* p : {"SpQueryProv", "RepObjProv", "MassOperProv", "MassOperProtocolProv", "SpRepObjProv"})
        EXPECT_NO_THROW(Open(p)) << p;
}

// The themes of reports and of library queries are those the session user may see reports or queries
// of, whatever user the client names.
TEST_F(ReportMembers, TheThemesAreTheSessionUsersOwn)
{
    // Both tables have to hold something, or the comparisons below would pass with 0 equal to 0.
    ASSERT_NE(V("select count(*) from SpReportTheme"), "0");
    ASSERT_NE(V("select count(*) from qlSpTheme"), "0");
    // The session is the administrator's, so naming user 4 does not narrow the list: all themes
    // come back.
    EXPECT_EQ(
        std::to_string(Open("SpReportThemeProv", {{"USER_ID", 4}})->RecordCount()), V("select count(*) from SpReportTheme"));
    EXPECT_EQ(std::to_string(Open("SpQueryThemesProv", {{"USERID", 4}})->RecordCount()), V("select count(*) from qlSpTheme"));
    AsUser(4);
    // The other way round, naming the administrator gives user 4 nothing.
    EXPECT_EQ(Open("SpReportThemeProv", {{"USER_ID", 1}})->RecordCount(), 0);
    EXPECT_EQ(Open("SpQueryThemesProv", {{"USERID", 1}})->RecordCount(), 0);
    AsUser(1, true);
}

// Needs no fixture, because the catalogue is looked up in the program itself and no database is
// asked.
TEST(ReportCatalogue, ProvidersWithAFixedUpdateTable)
{
    for (const auto& [provider, table] : {std::pair {"_OwnerKznDLProv", "OwnersDocsLink"},
             std::pair {"_OwnerKznDOLProv", "OwnersDocsOutLink"}, std::pair {"SpDocsTemplateProv", "SpDocsTemplate"}}) {
        const server::TProviderRow* r = server::FindProviderRow(QString::fromLatin1(provider));
        ASSERT_NE(r, nullptr) << provider;
        // Both pointers are checked before use: the row because it is read here, the table name
        // because a row may come without one.
        ASSERT_NE(r->UpdateTable, nullptr) << provider;
        EXPECT_STREQ(r->UpdateTable, table);
    }
}

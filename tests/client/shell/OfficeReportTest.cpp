// Templates that carry their own macro: the Writer template of the demo filled by LibreOffice run
// headless from the lease list's print button, and the Word and Excel templates refused without
// counting as built.
#include "LeaseCardFixture.h"
#include "client/reports/AMOpenOffice.h"
#include "client/reports/ReportRun.h"
#include "client/reports/ReportsForm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <archive.h>
#include <archive_entry.h>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// The text of an OpenDocument file's body, its paragraphs and line breaks as new lines.
QString DocumentText(const QString& AFileName)
{
    // Stays empty when the file can't be opened or holds no content.xml, so the caller then gets
    // an empty string rather than an error.
    QByteArray content;
    archive* a = archive_read_new();
    archive_read_support_format_zip(a);
    if (archive_read_open_filename(a, AFileName.toLocal8Bit().constData(), 10240) == ARCHIVE_OK) {
        archive_entry* e = nullptr;
        while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
            // An entry may be passed over without reading its data: the next header call skips
            // whatever is left.
            if (QLatin1String(archive_entry_pathname(e)) != QLatin1String("content.xml"))
                continue;
            char buf[8192];
            la_ssize_t n;
            // Zero is the end of the entry and a negative count a read error; both end the loop.
            // The bytes are gathered first and decoded in one go below, because a block boundary
            // can split a Cyrillic letter's two bytes.
            while ((n = archive_read_data(a, buf, sizeof buf)) > 0)
                content.append(buf, static_cast<int>(n));
            break;
        }
    }
    archive_read_free(a);
    QString xml = QString::fromUtf8(content);
    // Both replacements must come before the tags are stripped, or the breaks vanish with them.
    // For example, <text:p>a<text:line-break/>b</text:p> becomes "a\nb\n", and the final trim
    // leaves "a\nb".
    xml.replace(QStringLiteral("<text:line-break/>"), QStringLiteral("\n"));
    xml.replace(QStringLiteral("</text:p>"), QStringLiteral("\n"));
    xml.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return xml.trimmed();
}

// A fixture name of its own gives these tests their own suite. The test without a fixture sits in
// OfficeSuite, since GoogleTest doesn't allow TEST and TEST_F to share a suite name.
class OfficeReportTest : public LeaseCardTest { };

// The tests that start the office suite take turns across the test processes: two office starts at
// once under a full parallel run outlast the build's time.
class OfficeTurn {
public:
    // The lock file lies in the temporary directory, so processes that share that directory meet
    // at the same lock.
    OfficeTurn()
        : FLock(QDir::temp().filePath(QStringLiteral("ormel-office-tests.lock")))
    {
        // With zero, age alone never makes the lock stale. The default of 30 seconds could let
        // another process take it over while a slow office run still holds it.
        FLock.setStaleLockTime(0);
        // Waits without a time limit. The lock is released when the QLockFile member is destroyed,
        // so the object has to be a named local that lives as long as the office is in use.
        FLock.lock();
    }

private:
    QLockFile FLock;
};

} // namespace

TEST(OfficeSuite, TheMacroCallAndTheDocumentsAddress)
{
    // The argument is wrapped in quotes and a quote inside it is doubled: a"b turns into "a""b".
    EXPECT_EQ(TAMOpenOffice::MacroArgument(QStringLiteral("Driver={x};Pwd=a\"b")), QStringLiteral("\"Driver={x};Pwd=a\"\"b\""));
    // Backslashes become slashes, and a drive path gets the third slash that a Unix path already
    // brings with it. An address that is already a file URL stays as it is, whatever the case of
    // its scheme.
    EXPECT_EQ(TAMOpenOffice::FileNameToURL(QStringLiteral("C:\\r\\1.ott")), QStringLiteral("file:///C:/r/1.ott"));
    EXPECT_EQ(TAMOpenOffice::FileNameToURL(QStringLiteral("/tmp/1.ott")), QStringLiteral("file:///tmp/1.ott"));
    EXPECT_EQ(TAMOpenOffice::FileNameToURL(QStringLiteral("FILE:///tmp/1.ott")), QStringLiteral("FILE:///tmp/1.ott"));
    TAMOpenOffice office;
    try {
        office.OpenDocument(QStringLiteral("/nonexistent/1.ott"), false);
        // Without this line, a call that throws nothing would pass the test unnoticed.
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Ошибка при открытии документа: \r\n\"/nonexistent/1.ott\".\r\nФайл не найден."));
    }
}

TEST_F(OfficeReportTest, AWordOrExcelTemplateIsRefusedAndAFailedWordBuildRunsNoProcedureAfterIt)
{
    // Warning is a message shown while the run goes on; Error is the text of the exception that
    // ends it. An empty string means that none is expected.
    struct TCase {
        int Format;
        bool OnServer;
        QString Warning, Error;
        QStringList Built; // the chain goes on to the linked report after a failed Word build
    };
    const TCase cases[] = {
        {3, false, QStringLiteral("Ошибка выполнения операции!\r\nMS Word не установлен!"), {}, {QStringLiteral("B")}},
        {3, true, QStringLiteral("Ошибка выполнения операции!\r\nСборка документов Word на сервере недоступна"), {},
            {QStringLiteral("B")}},
        {5, false, {},
            QStringLiteral("Ошибка выполнения операции!\r\nОшибка формирования печатной формы \"A\"!\r\nОшибка при запуске MS "
                           "Excel.\r\nMS Excel не установлен!"),
            {}},
    };
    QTemporaryDir dir;
    for (const TCase& c : cases) {
        // Gives the trace a number for each case: 30 and 31 for Word without and with the server,
        // 50 for Excel.
        SCOPED_TRACE(c.Format * 10 + c.OnServer);
        // The fixture's lists gather messages across the loop, so each case starts with them
        // empty.
        Warnings.clear();
        Errors.clear();
        auto cat = std::make_unique<db::TClientDataSet>();
        for (const char* f : {"Name", "IsShow", "ProcAfterName", "ProcAfterAutorun", "ProcAfterConditionSQL"})
            cat->FieldDefs().Add(QString::fromLatin1(f), TFieldType::ftString, 64);
        for (const char* f : {"ID", "SpFormatReport_ID", "LinkedSpReport_ID"})
            cat->FieldDefs().Add(QString::fromLatin1(f), TFieldType::ftInteger);
        cat->CreateDataSet();
        // A link of 0 leaves the field unset, which ends the chain. Both rows ask for a procedure
        // with autorun, so a missing call for A comes from its failed build and not from its
        // settings.
        auto add = [&](int AID, const char* AName, int AFormat, int ALinked) {
            cat->Append();
            cat->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(AID)));
            cat->FieldByName(QStringLiteral("Name")).SetValue(Variant(QString::fromUtf8(AName)));
            cat->FieldByName(QStringLiteral("SpFormatReport_ID")).SetValue(Variant(int32_t(AFormat)));
            if (ALinked)
                cat->FieldByName(QStringLiteral("LinkedSpReport_ID")).SetValue(Variant(int32_t(ALinked)));
            cat->FieldByName(QStringLiteral("IsShow")).SetValue(Variant(QStringLiteral("Y")));
            cat->FieldByName(QStringLiteral("ProcAfterName")).SetValue(Variant(QStringLiteral("p_after")));
            cat->FieldByName(QStringLiteral("ProcAfterAutorun")).SetValue(Variant(QStringLiteral("Y")));
            cat->FieldByName(QStringLiteral("ProcAfterConditionSQL")).SetValue(Variant(QStringLiteral("select 1")));
            cat->Post();
        };
        add(1, "A", c.Format, 2);
        add(2, "B", 2, 0);
        // The appends left the cursor on B; the run has to start from A.
        cat->First();
        QStringList logged, calls;
        TReportRunHooks h;
        // Writes the template on demand under the report's number, such as 2.fr3 for B. Only that
        // extension gets a real report; others get filler bytes.
        h.TemplateFile = [&](int AID, const QString& AExt) {
            const QString f = dir.filePath(QStringLiteral("%1%2").arg(AID).arg(AExt));
            QFile file(f);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(
                AExt == QLatin1String(".fr3") ? QByteArray(
                    R"(<Report Name="B"><Page><ReportTitle Height="5"><Memo Width="0">B</Memo></ReportTitle></Page></Report>)")
                                              : QByteArray("template"));
            return f;
        };
        h.View = [](TBandReport&, bool) {};
        h.WriteOper = [&](int, int AOper, int, const QString& ATables, int) {
            logged << QStringLiteral("%1 %2").arg(AOper).arg(ATables);
            return true;
        };
        h.ProcCall = [&](const QString& AMember, const VariantArray&, QString&, int&) {
            calls << AMember;
            return 0;
        };
        // The condition holds for either report, so it can't be what keeps A's procedure from
        // running.
        h.ProcCondition = [](int, int, const QString&) { return 1; };
        h.BuildOnServer = [&] { return c.OnServer; };
        TReportRun run(*cat, h);
        run.ObjID = 5;
        try {
            run.View(vmSingle);
            // The two branches cover each other: a missing exception fails here when one was
            // expected, and an unexpected one fails below against the empty text.
            EXPECT_TRUE(c.Error.isEmpty());
        } catch (const EOrmelError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.Error);
        }
        // An empty list differs from a list holding one empty string, hence the choice.
        EXPECT_EQ(Warnings, c.Warning.isEmpty() ? QStringList() : QStringList {c.Warning});
        EXPECT_EQ(run.Built, c.Built);
        // only the linked FastReport build is logged and followed by its procedure
        EXPECT_EQ(logged, c.Built.isEmpty() ? QStringList() : QStringList {QStringLiteral("41 B")});
        EXPECT_EQ(calls, c.Built.isEmpty() ? QStringList() : QStringList {QStringLiteral("ExecProcAfterReport")});
    }
}

TEST_F(OfficeReportTest, TheDemosWriterTemplateIsFilledByItsMacroForTheContractAndOpened)
{
    // Declared first and so destroyed last: the turn is held until the main window is gone.
    const OfficeTurn turn;
    // no skip: the office suite is one of the packages ./ormel setup installs
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "LibreOffice is missing: run ./ormel setup";
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_TRUE(page);
    const auto loggedViews = [this] {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), "select count(*) from UserOper where Oper_ID = 41 and SpReports_ID = 11600"));
    };
    // The log may already hold views of this report, so the test compares against a starting count
    // instead of expecting 1.
    const int before = loggedViews();
    QString opened, offered;
    bool seen = false;
    QTimer t;
    t.setInterval(50);
    // PrintBtnClick doesn't return while the report window is modal, so the window is driven from
    // this timer, which ticks inside the modal loop. It must be running before the click.
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<TReportsFrm*>(QApplication::activeModalWidget());
        if (!w || seen)
            return;
        // Set before the button is clicked, because a build that processes events could let the
        // timer tick again and enter this block twice.
        seen = true;
        if (w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(11600)))) {
            offered = w->CDS->FieldByName(QStringLiteral("Name")).AsString();
            // Keeps the file name for the checks below and answers that the document was opened,
            // so no desktop program starts.
            w->Hooks.OpenDocument = [&](const QString& AFileName) {
                opened = AFileName;
                return true;
            };
            w->CanReports();
            EXPECT_TRUE(w->ViewBtn->isEnabled());
            EXPECT_FALSE(w->PrintBtn->isEnabled()); // a template with its own macro is not printed directly
            w->ViewBtn->click();
        }
        // Closes the window even if the report wasn't found; otherwise the modal loop would never
        // end. In that case the empty file name fails the test later.
        w->close();
    });
    t.start();
    page->PrintBtnClick();
    t.stop();
    ASSERT_TRUE(seen);
    EXPECT_EQ(offered, QStringLiteral("Справка по договору аренды (шаблон Writer)"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(opened.isEmpty());
    const QString text = DocumentText(opened);
    // Only the beginning is compared, up to the label; the name that follows it is left open.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Справка по договору аренды с кодом 1\nПодготовил: "))) << text.toStdString();
    EXPECT_EQ(loggedViews(), before + 1);
    QFile::remove(opened);
}

TEST_F(OfficeReportTest, AFilledDocumentWithoutAProgramToOpenItTellsWhereItWasWritten)
{
    const OfficeTurn turn;
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
        << "LibreOffice is missing: run ./ormel setup";
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_TRUE(page);
    QString handed;
    bool seen = false;
    QTimer t;
    t.setInterval(50);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<TReportsFrm*>(QApplication::activeModalWidget());
        if (!w || seen)
            return;
        seen = true;
        if (w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(11600)))) {
            // the desktop has no program for the document
            w->Hooks.OpenDocument = [&](const QString& AFileName) {
                handed = AFileName;
                return false;
            };
            w->CanReports();
            w->ViewBtn->click();
        }
        w->close();
    });
    t.start();
    page->PrintBtnClick();
    t.stop();
    ASSERT_TRUE(seen);
    ASSERT_FALSE(handed.isEmpty());
    // The document must outlive the failed opening, since the message sends the user to it.
    EXPECT_TRUE(QFileInfo::exists(handed));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // Exactly one message is expected, with the path in the platform's own separators: C:/a would
    // read C:\a on Windows and /tmp/a stays unchanged on Linux.
    EXPECT_EQ(Infos,
        QStringList {QStringLiteral("Документ сформирован и сохранен в файле:\r\n") + QDir::toNativeSeparators(handed)
            + QStringLiteral("\r\n\r\nПрограмма для его открытия на этом рабочем месте не найдена.")});
    QFile::remove(handed);
}

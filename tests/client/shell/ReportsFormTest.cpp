// The band reports and the reports window: the engine's layout over a small dataset, the run of a
// report chain over stand-in hooks (cycle, variables, refused formats), the save file name, and the
// main menu's reports window over a real ormhost on the demo database writing the demo contracts to PDF.
#include "client/reports/ReportsForm.h"
#include "MainWindowFixture.h"
#include "client/reports/BandReport.h"
#include "client/reports/ReportRun.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenuCommands.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <deque>

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// A page of 100 by 60 mm whose bands are sized so that five rows need two pages. A memo of Width 0
// takes the rest of the printable width, here 90 mm. Variable values are expressions, hence the
// inner quotes of 'нет'. The dataset's Params name the variables whose values reach the data
// provider.
const QByteArray kListTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Список">
 <Variables><Variable Name="ObjID" Value="0"/><Variable Name="SQL" Value="''"/><Variable Name="Who" Value="'нет'"/></Variables>
 <DataSet Name="Main" Params="ObjID">select * from T where ID = :ObjID</DataSet>
 <Page Width="100" Height="60" Margin="5">
  <ReportTitle Height="10"><Memo Width="0" Height="10">Заголовок [Who]</Memo></ReportTitle>
  <PageHeader Height="5"><Memo Width="40">Номер</Memo></PageHeader>
  <MasterData DataSet="Main" Height="10"><Memo Width="40">[Line#]. [Main."Num"]</Memo><Memo Left="40" Width="40">[Main."Sum"]</Memo></MasterData>
  <ReportSummary Height="5"><Memo Width="0">Итого [COUNT(Main)]: [SUM(Main."Sum")]</Memo></ReportSummary>
  <PageFooter Height="5"><Memo Width="0">[Page#]/[TotalPages#]</Memo></PageFooter>
 </Page>
</Report>)";

// Gives row i the number "N-i" and the sum i * 1.5, so five rows add up to 22.50. The caller owns
// the dataset.
std::unique_ptr<db::TClientDataSet> Rows(int ACount)
{
    auto ds = std::make_unique<db::TClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Num"), TFieldType::ftString, 20);
    ds->FieldDefs().Add(QStringLiteral("Sum"), TFieldType::ftFloat);
    ds->CreateDataSet();
    for (int i = 1; i <= ACount; ++i)
        ds->AppendRecord({Variant(int32_t(i)), Variant(QStringLiteral("N-%1").arg(i)), Variant(i * 1.5)});
    return ds;
}

// A catalogue of reports as the window sees it.
std::unique_ptr<db::TClientDataSet> Catalogue(const std::vector<std::tuple<int, QString, int, int, QString>>& ARows)
{
    auto ds = std::make_unique<db::TClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 256);
    ds->FieldDefs().Add(QStringLiteral("SpFormatReport_ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("LinkedSpReport_ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("IsShow"), TFieldType::ftString, 1);
    ds->CreateDataSet();
    // A linked id of 0 in the test data is stored as null, which ends the chain; a stored 0 would
    // read as a link to a report that does not exist.
    for (const auto& [id, name, format, linked, isShow] : ARows)
        ds->AppendRecord({Variant(int32_t(id)), Variant(name), Variant(int32_t(format)),
            linked ? Variant(int32_t(linked)) : Variant::Null(), Variant(isShow)});
    // A run starts from the catalogue's current record, so the cursor goes back from the last
    // appended row to the first.
    ds->First();
    return ds;
}

class ReportsFormTest : public MainWindowBaseTest {
protected:
    // Hooks that serve the list template for every report and record what the run did.
    TReportRunHooks FakeHooks(const QByteArray& ATemplate = kListTemplate)
    {
        // Hooks not assigned here keep their defaults; a test adds those it needs to the returned
        // copy.
        TReportRunHooks h;
        // The template is captured by value because the hook is called long after this function
        // and its reference argument are gone.
        h.TemplateFile = [this, ATemplate](int AReportID, const QString& AExt) {
            // The name is built from the report's id and extension, so each report of a chain gets
            // a file of its own in the fixture's directory.
            const QString f = FDir.filePath(QStringLiteral("%1%2").arg(AReportID).arg(AExt));
            QFile file(f);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(ATemplate);
            return f;
        };
        // The run receives a raw pointer released from its owner, so it is the one that must free
        // the rows. Params is overwritten on each call and therefore shows the last report's
        // values.
        h.Rows = [this](const QString&, const QStringList&, const std::vector<Variant>& AValues) -> db::TDataSet* {
            Params = AValues;
            return Rows(3).release();
        };
        // Keeps the text of the first page alone; front() relies on the prepared report having at
        // least one page.
        h.View = [this](TBandReport& AReport, bool) { Viewed << AReport.Prepared().front().PlainText(); };
        // An entry is the operation's number and the report's name, such as "41 A". Returning true
        // tells the run that the log was written.
        h.WriteOper = [this](int, int AOper, int, const QString& ATables, int) {
            Logged << QStringLiteral("%1 %2").arg(AOper).arg(ATables);
            return true;
        };
        return h;
    }
    // As a member the directory outlives the run, so the template files stay readable until the
    // test object is destroyed.
    QTemporaryDir FDir;
    QStringList Viewed, Logged;
    std::vector<Variant> Params;
};

} // namespace

TEST(BandReport, PagesBandsExpressionsAndTotals)
{
    EnsureClientApp(); // fonts for the PDF
    TBandReport r;
    r.LoadFromXML(kListTemplate);
    // A variable is evaluated as an expression, so a plain text has to be quoted first, with the
    // apostrophe inside О'Хара doubled. Unquoted, it would be parsed as a name.
    r.SetVariable(QStringLiteral("Who"), QuotedVariable(QStringLiteral("О'Хара")));
    r.SetVariable(QStringLiteral("Undeclared"), QStringLiteral("1")); // ignored, nothing is created
    EXPECT_FALSE(r.HasVariable(QStringLiteral("Undeclared")));
    auto data = Rows(5);
    // The dataset stays owned by the test and the report just borrows it, so it has to live
    // through both runs and the run of the re-read template below.
    r.DataProvider = [&](const TBandDataSet&, const std::vector<Variant>&) { return data.get(); };
    r.Prepare();
    // 60 mm high, 5 mm margins, a 5 mm footer: title 10 + header 5, then 10 mm rows: 3 on page 1
    ASSERT_EQ(r.Prepared().size(), 2u);
    EXPECT_EQ(
        r.Prepared()[0].PlainText(), QStringLiteral("Заголовок О'Хара\nНомер\n1. N-1\t1,50\n2. N-2\t3,00\n3. N-3\t4,50\n1/2"));
    // The title is not repeated on page 2: header 5, two rows of 10 and summary 5 make 30 mm of
    // the 45 left above the footer. The total is 1.5 * (1 + 2 + 3 + 4 + 5) = 22.50.
    EXPECT_EQ(r.Prepared()[1].PlainText(), QStringLiteral("Номер\n4. N-4\t6,00\n5. N-5\t7,50\nИтого 5: 22,50\n2/2"));
    // a mass run appends its pages; numbering is per object
    r.Prepare(true);
    EXPECT_EQ(r.Prepared().size(), 4u);
    EXPECT_TRUE(r.Prepared()[3].PlainText().endsWith(QStringLiteral("2/2")));

    // written: a PDF with one page object per page, an RTF with the texts
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("r.pdf")), rtf = dir.filePath(QStringLiteral("r.rtf"));
    r.ExportToPDF(pdf);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // "/Type /Page" is also the beginning of "/Type /Pages", the page tree's node, so those
    // matches are subtracted to leave the four real pages.
    EXPECT_EQ(bytes.count("/Type /Page") - bytes.count("/Type /Pages"), 4);
    r.ExportToRTF(rtf);
    QFile g(rtf);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_TRUE(g.readAll().contains("N-5\\tab 7,50"));
    // The file is closed before it is written again, and a QFile that is still open could not be
    // opened a second time below.
    g.close();
    // the fixed variant: every text in a frame at its place on the page (the title at the 5 mm margin)
    r.ExportToRTF(rtf, true);
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    const QByteArray fixed = g.readAll();
    // RTF measures in twips, 1440 to an inch: 100 mm is 100 / 25.4 * 1440 = 5669 and 60 mm is
    // 3402.
    EXPECT_TRUE(fixed.contains("\\paperw5669\\paperh3402")) << fixed.left(300).toStdString();
    // The 5 mm margin is 283 twips, and the title's Width 0 becomes 100 - 2 * 5 = 90 mm, which is
    // 5102.
    EXPECT_TRUE(fixed.contains("\\posx283\\posy283\\absw5102")) << fixed.left(400).toStdString();
    // In this variant each memo ends a paragraph of its own frame, where the flowing one joined
    // the memos of a row with a tab.
    EXPECT_TRUE(fixed.contains(" 5. N-5\\par}"));
    EXPECT_FALSE(fixed.contains("\\tab"));

    // the template survives its own writing
    TBandReport again;
    // The template is written after two runs, so this also shows that preparing pages does not
    // alter the bands that are saved.
    again.LoadFromXML(r.SaveToXML());
    again.DataProvider = r.DataProvider;
    again.SetVariable(QStringLiteral("Who"), QuotedVariable(QStringLiteral("О'Хара")));
    again.Prepare();
    // Page 2 carries the header, rows, summary and footer, so one comparison covers all of these
    // bands. The title with its variable stands on page 1 and is not compared here.
    EXPECT_EQ(again.Prepared()[1].PlainText(), r.Prepared()[1].PlainText());
}

TEST(BandReport, AWrappedTextGrowsItsBandSoThatNoLinesOverlap)
{
    EnsureClientApp(); // fonts to measure the texts
    TBandReport r;
    // The printable area is 50 by 70 mm. The memos end at 12 mm of a 14 mm band, which leaves a
    // gap of 2 mm that must survive when the band grows. The third memo starts at 25 mm and takes
    // the remaining 25.
    r.LoadFromXML(R"(<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Перенос">
 <DataSet Name="Main">select * from T</DataSet>
 <Page Width="60" Height="80" Margin="5">
  <MasterData DataSet="Main" Height="14">
   <Memo Left="0" Top="0" Width="0" Height="6">[Main."Num"]</Memo>
   <Memo Left="0" Top="6" Width="25" Height="6">Сумма</Memo>
   <Memo Left="25" Top="6" Width="0" Height="6">[Main."Sum"]</Memo>
  </MasterData>
 </Page>
</Report>)");
    auto data = std::make_unique<db::TClientDataSet>();
    // The field is wide enough for the long text, so that the wrapping is tested on all of it.
    data->FieldDefs().Add(QStringLiteral("Num"), TFieldType::ftString, 400);
    data->FieldDefs().Add(QStringLiteral("Sum"), TFieldType::ftFloat);
    data->CreateDataSet();
    const QString longText
        = QStringLiteral("Договор аренды нежилого помещения в здании администрации с правом субаренды и выкупа");
    // Short and long rows alternate first, so that a grown band is followed by an ordinary one;
    // the two long rows at the end push the list onto another page.
    for (const QString& num : {QStringLiteral("N-1"), longText, QStringLiteral("N-3"), longText, longText})
        data->AppendRecord({Variant(num), Variant(1.5)});
    r.DataProvider = [&](const TBandDataSet&, const std::vector<Variant>&) { return data.get(); };
    r.Prepare();

    // Items of all pages in print order, three to a row: memo m of row r, both from 0, is items[r
    // * 3 + m].
    std::vector<TPreparedItem> items;
    for (const TPreparedPage& p : r.Prepared()) {
        // every text within its page, none running into the one after it
        for (size_t i = 0; i < p.Items.size(); ++i) {
            // The lower edge of the printable area is 80 - 5 = 75 mm; the hundredth allows for
            // rounding.
            EXPECT_LE(p.Items[i].Rect.bottom(), 75.01) << p.Items[i].Text.toStdString();
            // Just pairs that share some width are compared, since memos standing side by side may
            // have the same top. The check relies on the items being listed from top to bottom.
            for (size_t k = i + 1; k < p.Items.size(); ++k)
                if (p.Items[k].Rect.left() < p.Items[i].Rect.right() && p.Items[i].Rect.left() < p.Items[k].Rect.right()) {
                    EXPECT_GE(p.Items[k].Rect.top(), p.Items[i].Rect.bottom() - 0.01)
                        << p.Items[i].Text.toStdString() << " / " << p.Items[k].Text.toStdString();
                }
        }
        items.insert(items.end(), p.Items.begin(), p.Items.end());
    }
    // Five rows of three memos. The assertion is fatal because the fixed indexes below would
    // otherwise read past the end.
    ASSERT_EQ(items.size(), 15u);
    // a text of one line keeps its box and its band's height; the long one takes its lines
    EXPECT_DOUBLE_EQ(items[0].Rect.height(), 6);
    // The second row starts exactly one template band below the first, so a row with a short text
    // did not grow.
    EXPECT_DOUBLE_EQ(items[3].Rect.top() - items[0].Rect.top(), 14);
    // The template gives this memo 6 mm; a height over 10 can come only from wrapped lines.
    EXPECT_GT(items[3].Rect.height(), 10);
    // the memos below the long text moved down by what it grew, side by side as before
    EXPECT_DOUBLE_EQ(items[4].Rect.top(), items[3].Rect.bottom());
    // The two lower memos share a top of 6 mm in the template and must be moved by the same
    // amount.
    EXPECT_DOUBLE_EQ(items[5].Rect.top(), items[4].Rect.top());
    // The third row follows the grown one at the template's own distance, 14 - 12 = 2 mm, so the
    // band grew by as much as its text.
    EXPECT_DOUBLE_EQ(items[6].Rect.top() - items[5].Rect.bottom(), 2);
    // a grown band that no longer fits goes to the next page whole
    EXPECT_GE(r.Prepared().size(), 2u);
    // The last page opens with the first memo of a row. Had the band been split, a later memo such
    // as "Сумма" could stand here instead.
    EXPECT_EQ(r.Prepared().back().Items.front().Text, longText);
}

TEST(BandReport, BadTemplatesAndExpressionsAreRefused)
{
    // Message is a fragment looked for inside the error, since the full text may carry more, such
    // as the parser's details.
    struct TCase {
        QByteArray XML;
        const char* Message;
    };
    const TCase cases[] = {
        {"<Report", "Ошибка чтения шаблона отчета"},
        {"<Other/>", "нет элемента Report"},
        {"<Report/>", "нет страниц"},
        {"<Report><Page><Band/></Page></Report>", "неизвестная полоса Band"},
    };
    for (const TCase& c : cases) {
        TBandReport r;
        try {
            r.LoadFromXML(c.XML);
            // Reached only when the load did not throw. ADD_FAILURE records the failure without
            // throwing, so the handler below does not swallow it.
            ADD_FAILURE() << c.XML.data();
        } catch (const EOrmelError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.Message))) << e.what();
        }
    }
    TBandReport r;
    // An unknown name in an expression is not found while loading; it is refused when the
    // expression is evaluated for the page.
    r.LoadFromXML("<Report><Page><ReportTitle><Memo>[Nobody]</Memo></ReportTitle></Page></Report>");
    EXPECT_THROW(r.Prepare(), EOrmelError);
    // The report still evaluates expressions after the refused Prepare. Inside a quoted text a
    // doubled apostrophe stands for one.
    EXPECT_EQ(r.Evaluate(QStringLiteral("'a''b'")).AsString(), QStringLiteral("a'b"));
    // A closing bracket inside quotes belongs to the text and does not end the expression, so
    // [']'] gives a single bracket.
    EXPECT_EQ(r.Expand(QStringLiteral("x [12] [']'] y")), QStringLiteral("x 12 ] y"));
}

TEST(BandReport, TheSqlVariableAndTheSaveFileName)
{
    // the caller's list text: order-by emptied, the object key as null, quotes doubled, quoted whole
    EXPECT_EQ(GetObjSQLText(QStringLiteral("select * from T where A = 'x' and ID = :ForObj_ID"), true),
        QStringLiteral("'select * from T where A = ''x'' and ID = null'"));
    QTemporaryDir dir;
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Both the folder and the file name are expanded: %DATE% turns into the day and %CARD_ID% into
    // 12. No extension is added to the result.
    const QString name = ExpandSaveFileName(dir.filePath(QStringLiteral("d/%DATE%")), QStringLiteral("a_%CARD_ID%"), 12);
    EXPECT_EQ(name, dir.filePath(QStringLiteral("d/") + today + QStringLiteral("/a_12")));
    // Nothing in the test creates the folder d, so its presence shows that the expansion itself
    // made the whole path, ready for the file to be written.
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("d/") + today)).exists());
}

TEST_F(ReportsFormTest, ALinkedChainBuildsEachReportOnceAndStopsAtTheCycle)
{
    // A links to report 2 and B links back to report 1, the shortest cycle of two different
    // reports.
    auto cat
        = Catalogue({{1, QStringLiteral("A"), 2, 2, QStringLiteral("Y")}, {2, QStringLiteral("B"), 2, 1, QStringLiteral("Y")}});
    TReportRun run(*cat, FakeHooks());
    run.ObjID = 7;
    // The run builds A, follows the link to B, then finds that B's link leads to A, already built.
    // The cycle is shown as an error message and not thrown, and the run still counts as done.
    ASSERT_TRUE(run.View(vmSingle));
    EXPECT_EQ(run.Built, (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Обнаружена циклическая ссылка в связанных отчетах!\r\nОтчет \"A\".")});
    EXPECT_EQ(Logged, (QStringList {QStringLiteral("41 A"), QStringLiteral("41 B")}));
    // The template's dataset names one parameter, so one value arrives whatever other variables
    // the template declares.
    ASSERT_EQ(Params.size(), 1u);
    EXPECT_EQ(Params[0].AsInteger(), 7); // the object went to the dataset as its parameter
    EXPECT_EQ(cat->FieldByName(QStringLiteral("ID")).AsInteger(), 1); // the list is back on the first report
}

// The preview offers its print only with the right to print the report's theme and its save only with
// the right to export it.
TEST_F(ReportsFormTest, ThePreviewOffersPrintAndSaveByTheUsersRights)
{
    struct TCase {
        int Refused; // the operation refused, 0 none
        bool Print, Save;
    };
    // One case with no refusal and one for each operation: 42 governs the print button and 44 the
    // save button, and refusing one must leave the other usable.
    for (const TCase& c : {TCase {0, true, true}, TCase {42, false, true}, TCase {44, true, false}}) {
        SCOPED_TRACE(c.Refused);
        auto cat = Catalogue({{1, QStringLiteral("A"), 2, 0, QStringLiteral("Y")}});
        TReportRunHooks h = FakeHooks();
        QList<int> asked;
        // Records each operation asked about and refuses just the one of the case; with 0 nothing
        // matches and everything is allowed.
        h.ReportRight = [&](int, int AOper) {
            asked << AOper;
            return AOper != c.Refused;
        };
        // Both start as the opposite of what is expected, so the test fails if the preview hook is
        // never called.
        bool print = !c.Print, save = !c.Save;
        // The preview is built on the prepared report but never shown; its buttons already have
        // their state after construction, so no modal window has to be closed.
        h.View = [&](TBandReport& AReport, bool) {
            TReportPreviewFrm preview(AReport);
            print = preview.PrintBtn->isEnabled();
            save = preview.SaveBtn->isEnabled();
        };
        TReportRun run(*cat, h);
        ASSERT_TRUE(run.View(vmSingle));
        EXPECT_EQ(print, c.Print);
        EXPECT_EQ(save, c.Save);
        EXPECT_TRUE(asked.contains(42) && asked.contains(44));
    }
}

TEST_F(ReportsFormTest, RefusedFormatsAndMissingObjectsBuildNothingAndLogNothing)
{
    // Each case sets either Error, for a run that throws, or Warning, for a run that shows a
    // message and returns false.
    struct TCase {
        int Format;
        QString IsShow;
        int ObjID;
        QString Error, Warning;
    };
    const TCase cases[] = {
        {1, QStringLiteral("Y"), 0, QStringLiteral("Формат FastReport 2 больше не поддерживается."), {}},
        {9, QStringLiteral("Y"), 0, QStringLiteral("Некорректный Формат отчета (9)!"), {}},
        {2, QStringLiteral("N"), 0, {},
            QStringLiteral("Необходимо указать карточку учета, для которой требуется сформировать данный отчет!")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format);
        // Both lists belong to the fixture, so a message left from one case would spoil the exact
        // comparison of the next.
        Logged.clear();
        Warnings.clear();
        auto cat = Catalogue({{5, QStringLiteral("R"), c.Format, 0, c.IsShow}});
        TReportRun run(*cat, FakeHooks());
        // With IsShow "N" the report is made for a card, and an ObjID of 0 means that no card was
        // given, so the third case stops with the warning although its format is supported.
        run.ObjID = c.ObjID;
        if (!c.Error.isEmpty()) {
            try {
                run.View(vmSingle);
                ADD_FAILURE();
            } catch (const EOrmelError& e) {
                // The reason is wrapped in two lines that name the failed operation and the
                // report; the whole text is compared, line breaks included.
                EXPECT_EQ(QString::fromUtf8(e.what()),
                    QStringLiteral("Ошибка выполнения операции!\r\nОшибка формирования печатной формы \"R\"!\r\n") + c.Error);
            }
        } else {
            EXPECT_FALSE(run.View(vmSingle));
            EXPECT_EQ(Warnings, QStringList {c.Warning});
        }
        // The refusal comes before anything is built, so neither the operation log nor the list of
        // built reports may have an entry.
        EXPECT_TRUE(Logged.isEmpty());
        EXPECT_TRUE(run.Built.isEmpty());
    }
}

TEST_F(ReportsFormTest, ACardWithoutAReportObjectOpensNoReports)
{
    auto cat = Catalogue({{1, QStringLiteral("A"), 2, 0, QStringLiteral("Y")}});
    TReportsFrm w;
    // The window is refused with a warning and a false result, without an exception and without
    // being shown, although the catalogue itself has a report to offer.
    EXPECT_FALSE(w.Init(true, false, false, false, QStringLiteral("ID"), 5, 0, QString(), cat.get(), nullptr));
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Тип объекта учета для связи с печатными формами не определен!")});
    EXPECT_FALSE(w.WindowValue(QStringLiteral("StartFlag")).AsBoolean());
}

TEST_F(ReportsFormTest, VariablesOfTheRunAndOfTheCardReachTheTemplate)
{
    auto cat = Catalogue({{1, QStringLiteral("A"), 2, 0, QStringLiteral("Y")}});
    // The same name is put into both lists to see which one wins: the card's value is the one that
    // reaches the title.
    services::SetReportVariable(OperReportVariables(), QStringLiteral("Who"), Variant(QStringLiteral("операция")));
    services::SetReportVariable(services::CardReportVariables(), QStringLiteral("Who"), Variant(QStringLiteral("карточка")));
    TReportRun run(*cat, FakeHooks());
    // The placeholder is written in capitals here and is still replaced by null, so its case does
    // not matter.
    run.ObjSQL = QStringLiteral("select 1 where X = :FOROBJ_ID");
    ASSERT_TRUE(run.View(vmSingle));
    // A fatal check, because the next line dereferences the last report.
    ASSERT_TRUE(run.LastReport());
    EXPECT_EQ(run.LastReport()->VariableExpression(QStringLiteral("SQL")), QStringLiteral("'select 1 where X = null'"));
    // value(0) gives an empty text when nothing was previewed, so a missing preview shows up as a
    // failed comparison and not as a bad index.
    EXPECT_TRUE(Viewed.value(0).startsWith(QStringLiteral("Заголовок карточка"))) << Viewed.value(0).toStdString();
    // both lists are emptied by the run
    EXPECT_TRUE(OperReportVariables().empty());
    // Both lists are shared by the whole program, so values left in them would slip into the next
    // report, here or in another test.
    EXPECT_TRUE(services::CardReportVariables().empty());
}

TEST_F(ReportsFormTest, TheMainMenuOpensTheReportsOfTheDemoAndARunWritesTheDemoContracts)
{
    // "87837.16" as a clerk reads a sum: "87 837,16" with a no-break space
    const auto Grouped = [](const std::string& ASum) {
        QString whole = QString::fromStdString(ASum).section(QLatin1Char('.'), 0, 0);
        const QString cents = QString::fromStdString(ASum).section(QLatin1Char('.'), 1);
        // Starts three digits from the end and steps to the left, so earlier insertions do not
        // shift the places still to come. "1234567" gets a separator at 4 and then at 1; "123"
        // starts at 0 and gets none.
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QChar(0x00A0));
        return whole + QLatin1Char(',') + cents;
    };
    TMain main(*FDM);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    QStringList names, columns;
    QString text, title, themeAndFormat;
    bool seen = false;
    // Takes the place of the preview window for the whole program and collects the text of every
    // page. It holds references to locals of this test and is therefore reset once the menu
    // command has returned.
    ReportViewer() = [&](TBandReport& AReport, bool) {
        for (const TPreparedPage& p : AReport.Prepared())
            text += p.PlainText() + QLatin1Char('\n');
    };
    QTimer closer;
    closer.setInterval(50);
    // The menu command blocks in the modal window's own event loop. The timer keeps firing inside
    // that loop, which is how the test gets to work on the window.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<TReportsFrm*>(QApplication::activeModalWidget());
        if (!w || seen)
            return;
        // Set before the window is used, because a click may turn the event loop and let the timer
        // fire again while this call is still running.
        seen = true;
        title = w->windowTitle();
        QHeaderView* header = w->cxGridDBTableView1->header();
        // Walks the positions on screen and maps each to its column in the model, so the list has
        // the order the user sees and leaves out hidden columns.
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!header->isSectionHidden(logical))
                columns << w->cxGridDBTableView1->model()->headerData(logical, Qt::Horizontal).toString();
        }
        if (w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))))
            themeAndFormat = w->CDS->FieldByName(QStringLiteral("ReportThreme")).AsString() + QLatin1Char('/')
                + w->CDS->FieldByName(QStringLiteral("FormatReport")).AsString();
        for (w->CDS->First(); !w->CDS->Eof(); w->CDS->Next())
            names << w->CDS->FieldByName(QStringLiteral("Name")).AsString();
        // The walk over the names has left the cursor at the end, so the report is located again
        // before it is run.
        if (w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1)))) {
            // Brings the buttons in line with the report just located, so that the state checked
            // next belongs to it.
            w->CanReports();
            EXPECT_TRUE(w->ViewBtn->isEnabled());
            // An exception must not pass through Qt's event loop, so it is turned into a test
            // failure here; the window is then still closed below.
            try {
                w->ViewBtn->click();
                w->MainStartExport(refPDF, pdf, false);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
        // Closing ends the modal loop. Without it the menu command would never return and the test
        // would hang.
        w->close();
    });
    closer.start();
    const TMenuCommandRow* row = nullptr;
    for (const TMenuCommandRow& r : MainMenuCommandRows())
        if (QLatin1String(r.Name) == QLatin1String("PrintN"))
            row = &r;
    ASSERT_TRUE(row);
    RunMenuCommand(*row, *main.Reestrs);
    ReportViewer() = nullptr;
    // The collected values mean nothing if the window never opened, so the test stops here in that
    // case.
    ASSERT_TRUE(seen);
    EXPECT_EQ(title, QStringLiteral("Отчеты и печатные формы"));
    // the theme and the format by their names
    EXPECT_EQ(columns,
        (QStringList {QStringLiteral("Код"), QStringLiteral("Описание отчета"), QStringLiteral("Тема"),
            QStringLiteral("Примечание"), QStringLiteral("Формат")}));
    EXPECT_EQ(themeAndFormat, QStringLiteral("Общие отчеты/Шаблон текущего формата"));
    // the demo's general reports
    EXPECT_TRUE(names.contains(QStringLiteral("Реестр договоров аренды"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    // the demo contracts on the preview and in the file
    EXPECT_TRUE(text.contains(QStringLiteral("130/2022-001"))) << text.toStdString();
    // sums as grids and cards show them: a comma and grouped thousands
    EXPECT_TRUE(text.contains(QStringLiteral("12\u00A0345,67"))) << text.toStdString();
    // The raw form of the same sum must be absent, which shows that no memo prints the number
    // without formatting.
    EXPECT_FALSE(text.contains(QStringLiteral("12345.67")));
    // The expected figures are read from the database, so they follow the demo data if contracts
    // are added. The filter is meant to pick the contracts the report lists: no additional
    // agreements and no land.
    const std::string count = [this] {
        PgConn c = Db();
        return PgValue(c.get(), "select count(*) from AllArendaTableView where IsDopSogl = 0 and IsLand = 'N'");
    }();
    // Takes the largest ArSum of each contract and adds these up. The format always gives a point
    // and two decimals, the form that Grouped splits.
    const std::string sum = [this] {
        PgConn c = Db();
        return PgValue(c.get(),
            "select to_char(sum((select max(s.ArSum) from ArSum s where s.Arenda_ID = a.ID)), 'FM999999990.00')"
            " from AllArendaTableView a where a.IsDopSogl = 0 and a.IsLand = 'N'");
    }();
    // The count and the sum stand in two memos of one line, which the plain text separates with a
    // tab.
    EXPECT_TRUE(text.contains(QStringLiteral("Всего договоров: %1\t%2").arg(QString::fromStdString(count), Grouped(sum))))
        << text.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(ReportsFormTest, TheThemeNarrowsTheListAndTheLastReportAndThemeComeBackForTheRegister)
{
    TMain main(*FDM);
    const TMenuCommandRow* row = nullptr;
    for (const TMenuCommandRow& r : MainMenuCommandRows())
        if (QLatin1String(r.Name) == QLatin1String("PrintN"))
            row = &r;
    ASSERT_TRUE(row);
    // runs AOnWindow on the reports window the menu opens, then closes it as the user does
    auto withWindow = [&](const std::function<void(TReportsFrm&)>& AOnWindow) {
        // A flag for each call, so every opening gets its window handled once, even if the timer
        // fires again before the window is gone.
        bool seen = false;
        QTimer t;
        t.setInterval(50);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<TReportsFrm*>(QApplication::activeModalWidget());
            if (!w || seen)
                return;
            seen = true;
            AOnWindow(*w);
            // The close also runs after a fatal assertion in AOnWindow, since that returns from
            // the callback alone; the menu command can then end.
            w->close();
        });
        t.start();
        RunMenuCommand(*row, *main.Reestrs);
        EXPECT_TRUE(seen);
    };
    QStringList all, themed;
    // Reads the rows the list shows at the moment and leaves the cursor at the end, so a caller
    // that needs a certain report has to locate it afterwards.
    auto names = [](TReportsFrm& w) {
        QStringList n;
        for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
            n << w.CDS->FieldByName(QStringLiteral("Name")).AsString();
        return n;
    };
    withWindow([&](TReportsFrm& w) {
        EXPECT_EQ(w.SpReportThemeDBLEdit->currentText(), QStringLiteral("ВСЕ"));
        all = names(w);
        // Choosing the theme in code filters the list at once, so the names can be read on the
        // next line without turning the event loop.
        w.SpReportThemeDBLEdit->setCurrentIndex(w.SpReportThemeDBLEdit->findText(QStringLiteral("Предварительный просмотр")));
        themed = names(w);
        // The record current at closing is the one remembered, so the cursor is placed on report 3
        // as the callback's last step.
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(3))));
    });
    EXPECT_TRUE(all.contains(QStringLiteral("Реестр договоров аренды"))) << all.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(themed, QStringList {QStringLiteral("Уведомление об изменении арендной платы")});
    QString theme;
    int current = 0;
    // The second opening changes nothing before it reads: the theme and the report must already be
    // restored when the window appears.
    withWindow([&](TReportsFrm& w) {
        theme = w.SpReportThemeDBLEdit->currentText();
        current = w.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
        // back to every theme for the windows that follow
        w.SpReportThemeDBLEdit->setCurrentIndex(0);
    });
    EXPECT_EQ(theme, QStringLiteral("Предварительный просмотр"));
    EXPECT_EQ(current, 3);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportsFormTest, ADocumentToRegisterInTheOutsideRegisterIsWrittenWatchedAndRegistered)
{
    // Built by hand because Catalogue has no columns for the outside register. ForSyncZEREV "Y"
    // asks for the registration, and ExportToZEREVAsPDF "N" keeps the file an RTF.
    auto ds = std::make_unique<db::TClientDataSet>();
    ds->FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 256);
    ds->FieldDefs().Add(QStringLiteral("SpFormatReport_ID"), TFieldType::ftInteger);
    ds->FieldDefs().Add(QStringLiteral("IsShow"), TFieldType::ftString, 1);
    ds->FieldDefs().Add(QStringLiteral("ForSyncZEREV"), TFieldType::ftString, 1);
    ds->FieldDefs().Add(QStringLiteral("ExportToZEREVAsPDF"), TFieldType::ftString, 1);
    ds->CreateDataSet();
    ds->AppendRecord({Variant(int32_t(8)), Variant(QStringLiteral("Акт")), Variant(int32_t(2)), Variant(QStringLiteral("Y")),
        Variant(QStringLiteral("Y")), Variant(QStringLiteral("N"))});
    ds->First();
    const QString missing = QStringLiteral("Отчет требует регистрации в VADAZ, но для этого отсутствуют необходимые файлы! "
                                           "Хотите продолжить формирование отчета без регистрации в VADAZ?");
    // Answers are the replies to the questions in order, 1 to go on and 2 to stop. Result is what
    // View returns; it is false for a registered document too, because that one is opened as a
    // file and not previewed.
    struct TCase {
        const char* Register; // the caller's register-tree item
        bool Library;
        TViewMode Mode;
        std::deque<int> Answers;
        bool Result;
        int Viewed; // previews shown
        QString Question, Error;
        QString Registered; // document, contract, subject, land
    };
    // Without the library the user decides: 2 ends the run, 1 gives an ordinary preview. With it,
    // object 12 lands in the place of its register, so "sUrFiz" gives "77 0 12 0". A mass run asks
    // first, and an unknown register is an error.
    const TCase cases[] = {
        {"sArendaTable", false, vmSingle, {2}, false, 0, missing, {}, {}},
        {"sArendaTable", false, vmSingle, {1}, true, 1, missing, {}, {}},
        {"sArendaTable", true, vmSingle, {}, false, 0, {}, {}, QStringLiteral("77 12 0 0")},
        {"sUrFiz", true, vmSingle, {}, false, 0, {}, {}, QStringLiteral("77 0 12 0")},
        {"sLandTable", true, vmSingle, {}, false, 0, {}, {}, QStringLiteral("77 0 0 12")},
        {"sArendaTable", true, vmAll, {2}, false, 0,
            QStringLiteral("Отчет требует регистрации в VADAZ. При массовом формировании отчета регистрация в VADAZ будет "
                           "невозможна! Для регистрации отчета в VADAZ необходимо сформировать отчет по отдельности.\r\r"
                           "Продолжить формирование отчета без возможности регистрации в VADAZ?"),
            {}, {}},
        {"sOther", true, vmSingle, {}, false, 0, {}, QStringLiteral("Неподдерживаемый реестр объекта для регистрации в VADAZ"),
            {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Register) + (c.Library ? " with the library" : ""));
        Viewed.clear();
        Questions.clear();
        Answers = c.Answers;
        QStringList opened, watched, registered;
        TReportRunHooks h = FakeHooks();
        // Says yes to a single register name, so the run has to find out by asking which kind of
        // object it holds.
        h.ReestrIs = [&](int, const QString& AWorkName) { return AWorkName == QLatin1String(c.Register); };
        h.ZerevAvailable = [&] { return c.Library; };
        // Notes the file and reports success without starting any program.
        h.OpenDocument = [&](const QString& AFile) {
            opened << AFile;
            return true;
        };
        h.BeginDetectDocsChange = [&](int AObjectID) {
            watched << QString::number(AObjectID);
            return 1;
        };
        // This 77 plays the id of the document found by the watch; it must come back as the first
        // number of the registration.
        h.EndDetectDocsChange = [] { return 77; };
        h.RegisterDocument = [&](int ADoc, int AContract, int ASubject, int ALand, int, const QString& AFile, bool AAsPDF) {
            registered << QStringLiteral("%1 %2 %3 %4").arg(ADoc).arg(AContract).arg(ASubject).arg(ALand);
            // The file registered is the one opened before, so the check also fixes the order: the
            // document is opened first and registered after.
            EXPECT_EQ(AFile, opened.value(0));
            EXPECT_FALSE(AAsPDF);
        };
        auto rows = Rows(2);
        TReportRun run(*ds, h);
        run.ObjID = 12;
        // The rows are the list a mass run would go through; they stay owned by the test and must
        // outlive the run.
        run.ObjCDS = rows.get();
        if (!c.Error.isEmpty()) {
            try {
                run.View(c.Mode);
                ADD_FAILURE();
            } catch (const EOrmelError& e) {
                // Compares just the ending, since the run puts its own lines on the failed
                // operation and the report in front of the reason.
                EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(c.Error)) << e.what();
            }
        } else {
            EXPECT_EQ(run.View(c.Mode), c.Result);
        }
        EXPECT_EQ(Questions, c.Question.isEmpty() ? QStringList {} : QStringList {c.Question});
        EXPECT_EQ(Viewed.size(), c.Viewed);
        EXPECT_EQ(registered, c.Registered.isEmpty() ? QStringList {} : QStringList {c.Registered});
        if (!c.Registered.isEmpty()) {
            // written as a file beside the watch of the document it makes, and shown
            ASSERT_EQ(opened.size(), 1);
            // The object's id, 12, is part of the file name.
            EXPECT_TRUE(QFileInfo(opened[0]).fileName().startsWith(QStringLiteral("ForZEREV_12_"))) << opened[0].toStdString();
            EXPECT_TRUE(opened[0].endsWith(QStringLiteral(".rtf")));
            EXPECT_TRUE(QFileInfo::exists(opened[0]));
            // The run leaves this file in place because a user would be working in it, so the test
            // removes it.
            QFile::remove(opened[0]);
            EXPECT_EQ(watched, QStringList {QStringLiteral("12")});
        }
        // The flag must be off after every ending: a refusal, an error and a finished
        // registration. Left on, it would carry over beyond the run.
        EXPECT_FALSE(run.SyncZEREVActive);
    }
}

// "Печать" in the main menu's reports window over the demo database: a band report goes to the
// printer and is logged as a print; a report to register in the outside register asks first, since a
// print cannot be registered, and is printed as it is, not written to a file; a Word template the chain
// reaches is offered on screen and skipped on "Нет".
TEST_F(ReportsFormTest, APrintGoesToThePrinterIsLoggedAsAPrintAndAsksForWhatItCannotPrint)
{
    // report 2 must be registered and is followed by the Word template 3
    Sql("update SpReports set ForSyncZEREV = 'Y', LinkedSpReport_ID = 3 where ID = 2; select 1");
    // The log already has entries, so the highest id before the run marks where the entries of
    // this test begin.
    const std::string before = Sql("select coalesce(max(ID), 0) from UserOper");
    QTemporaryDir dir;
    QStringList printed, opened;
    // Prints into a PDF in place of a device. The number comes from the list's size before the
    // name is added, and as each case empties the list, its first print goes to print0.pdf.
    ReportPrinter() = [&](TBandReport& AReport) {
        const QString file = dir.filePath(QStringLiteral("print%1.pdf").arg(printed.size()));
        QPdfWriter writer(file);
        AReport.Print(writer);
        printed << AReport.Name;
        return true;
    };
    // Records any document opened during the prints; the list is expected to stay empty.
    services::MoneyWindows().OpenDocument = [&](const QString& AFile) {
        opened << AFile;
        return true;
    };
    const QString zerev = QStringLiteral("Отчет требует регистрации в VADAZ, но при печати регистрация в VADAZ не возможна! "
                                         "Продолжить печать отчета без регистрации в VADAZ?");
    const QString direct = QStringLiteral("Формат печатной формы \"Уведомление об изменении арендной платы\" не поддерживает "
                                          "прямую печать!\r\nВывести печатную форму на экран?");
    // Answers are used up by the questions in order, 1 for yes and 2 for no. Printed has the names
    // sent to the printer, and PrintEnabled is the button's state on that report.
    struct TCase {
        int Report;
        std::deque<int> Answers;
        QStringList Questions, Printed;
        bool PrintEnabled;
    };
    // Report 2 with the answer 2 stops at the first question. With 1 and then 2 it prints the act,
    // follows its link to the Word template, asks whether to show that on screen and skips it.
    const TCase cases[] = {
        {1, {}, {}, {QStringLiteral("Реестр договоров аренды")}, true}, {2, {2}, {zerev}, {}, true},
        {2, {1, 2}, {zerev, direct}, {QStringLiteral("Акт сверки расчетов")}, true},
        {3, {}, {}, {}, false}, // a Word template alone is not printed at all
    };
    TMain main(*FDM);
    const TMenuCommandRow* row = nullptr;
    for (const TMenuCommandRow& r : MainMenuCommandRows())
        if (QLatin1String(r.Name) == QLatin1String("PrintN"))
            row = &r;
    ASSERT_TRUE(row);
    bool seen = false;
    QTimer t;
    t.setInterval(50);
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<TReportsFrm*>(QApplication::activeModalWidget());
        if (!w || seen)
            return;
        seen = true;
        // All cases run in the one window, as a user would press the button on one report after
        // another.
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Report);
            Questions.clear();
            printed.clear();
            Answers = c.Answers;
            // A missing report is noted and skipped. A fatal assertion would leave this handler
            // before the close below, and with seen already set the window would stay open for
            // good.
            if (!w->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(c.Report)))) {
                ADD_FAILURE() << "no report " << c.Report;
                continue;
            }
            w->CanReports();
            EXPECT_EQ(w->PrintBtn->isEnabled(), c.PrintEnabled);
            if (w->PrintBtn->isEnabled())
                w->PrintBtn->click();
            EXPECT_EQ(Questions, c.Questions);
            EXPECT_EQ(printed, c.Printed);
            // Following the chain moves the cursor to the linked report, so it has to be brought
            // back for the next press.
            EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), c.Report) << "back on the report pressed";
        }
        w->close();
    });
    t.start();
    RunMenuCommand(*row, *main.Reestrs);
    // The hook refers to locals of this test and must not outlive them.
    ReportPrinter() = nullptr;
    ASSERT_TRUE(seen);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(opened.isEmpty()) << "a print writes no file: " << opened.join(QLatin1Char(',')).toStdString();
    // the two prints logged as prints with their reports, nothing logged as a view
    EXPECT_EQ(Sql("select string_agg(Oper_ID || ' ' || SpReports_ID || ' ' || Tables, ',' order by ID) from UserOper"
                  " where ID > "
                  + before + " and SpReports_ID <> 0"),
        "42 1 Реестр договоров аренды,42 2 Акт сверки расчетов");
    // The file shows that the printer hook produced real pages and did more than note a name.
    QFile f(dir.filePath(QStringLiteral("print0.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(ReportsFormTest, TheSignerComesFromTheUsersOfTheUsersDatabaseAndIsRememberedPerReport)
{
    // the system shows the signer
    db::TDataSet& consts = Svc().DataSets().DataSet(QStringLiteral("CacheConstMDS"));
    if (!consts.Active())
        consts.Open();
    // The constant may or may not be in the demo data, so an existing row is changed and a missing
    // one added; a second row of the same name would leave it open which one is read.
    if (consts.Locate(QStringLiteral("WorkName"), Variant(QStringLiteral("ShowReportSigner")))) {
        consts.Edit();
        consts.FieldByName(QStringLiteral("Val")).SetAsString(QStringLiteral("Y"));
        consts.Post();
    } else
        consts.AppendRecord({Variant(QStringLiteral("ShowReportSigner")), Variant(QStringLiteral("Y"))});
    // Drops the index over the constants, so that the next look-up finds the value just written.
    Svc().ConstIndex.clear();
    QTemporaryDir dir;
    // The remembered signers go to a file of this test, which starts empty; neither the user's own
    // settings nor another test can supply a signer.
    ReportSettingsFile() = dir.filePath(QStringLiteral("Reports.ini"));
    db::TDataSet& users = Svc().DataSets().DataSet(QStringLiteral("rUsersCDS"));
    if (!users.Active())
        users.Open();
    // Starts from a known state without a filter, so that the check after the window closes can
    // tell whether the window put it back.
    users.SetFilter(QString());
    users.SetFiltered(false);

    TMain main(*FDM);
    const TMenuCommandRow* row = nullptr;
    for (const TMenuCommandRow& r : MainMenuCommandRows())
        if (QLatin1String(r.Name) == QLatin1String("PrintN"))
            row = &r;
    ASSERT_TRUE(row);
    auto withWindow = [&](const std::function<void(TReportsFrm&)>& AOnWindow) {
        bool seen = false;
        QTimer t;
        t.setInterval(50);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<TReportsFrm*>(QApplication::activeModalWidget());
            if (!w || seen)
                return;
            seen = true;
            AOnWindow(*w);
            w->close();
        });
        t.start();
        RunMenuCommand(*row, *main.Reestrs);
        EXPECT_TRUE(seen);
    };
    QString filterWhileOpen, signer;
    QStringList offered;
    withWindow([&](TReportsFrm& w) {
        EXPECT_TRUE(w.SignerPanel->isVisible());
        // Read while the window is open, because it narrows the shared users dataset for that time
        // only.
        filterWhileOpen = users.Filter();
        for (int i = 0; i < w.SpSignerDBLEdit->count(); ++i)
            offered << w.SpSignerDBLEdit->itemText(i);
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        // Loads the signer kept for the given report into the combo box; with nothing kept, the
        // current entry's data is 0.
        w.GetReportSigner(1);
        EXPECT_EQ(w.SpSignerDBLEdit->currentData().toInt(), 0); // none remembered yet
        w.SpSignerDBLEdit->setCurrentIndex(w.SpSignerDBLEdit->findData(3));
        // setCurrentIndex does not emit activated, which Qt sends for a choice made by the user,
        // so the signal is sent by hand for the window to store the signer.
        emit w.SpSignerDBLEdit->activated(w.SpSignerDBLEdit->currentIndex());
    });
    EXPECT_EQ(filterWhileOpen, QStringLiteral("SpBase_ID=1"));
    EXPECT_TRUE(offered.contains(QStringLiteral("Иванова Мария Сергеевна"))) << offered.join(QLatin1Char(',')).toStdString();
    // the users' filter is back as it was
    EXPECT_TRUE(users.Filter().isEmpty());
    // Both the filter text and its switch must be restored, since other windows read the same
    // dataset.
    EXPECT_FALSE(users.Filtered());
    withWindow([&](TReportsFrm& w) {
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        // A new window has nothing in memory of the earlier choice, so the signer found here was
        // read back from the settings file.
        w.GetReportSigner(1);
        signer = w.SpSignerDBLEdit->currentText();
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
        w.GetReportSigner(2);
        EXPECT_EQ(w.SpSignerDBLEdit->currentData().toInt(), 0); // another report keeps its own
    });
    EXPECT_EQ(signer, QStringLiteral("Иванова Мария Сергеевна"));
    // Goes back to the default settings file, as the temporary one disappears with its directory.
    ReportSettingsFile().clear();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

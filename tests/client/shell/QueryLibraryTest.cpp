// The query library: the editor of a query (parse, checks, save, run unsaved, its file); the markers of a query's text, its file,
// the ids of bulk-import files; the library window from the main menu over a real ormhost on the demo database (rights, the last
// query remembered, the bulk update), the parameter dialog's values reaching the text as literals, and the result window running
// a text only as a read.
#include "../plugins/PluginFixture.h"
#include "ReportsFixture.h"
#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginManager.h"
#include "client/reports/EditQueryOption.h"
#include "client/reports/ExportForm.h"
#include "client/reports/QueryOption.h"
#include "client/reports/QueryResult.h"
#include "client/reports/QueryText.h"
#include "client/services/exports/Dbf.h"
#include "client/services/exports/ReportFiles.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenuCommands.h"
#include "client/shell/MainWindows.h"
#include "client/shell/OrmelApplication.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/MemDataSet.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// Adds nothing to the window fixture but a suite name of its own; the two fixtures below build on
// it, one to change the user, one to add plug-ins.
class QueryLibraryTest : public ReportsWindowTest { };

// The same fixture wrapped for an ordinary user, for the case where a missing right has to show.
class QueryLibraryOrdinaryUserTest : public AsOrdinaryUser<QueryLibraryTest> { };

class QueryLibraryPluginsTest : public QueryLibraryTest, public PluginRecorder {
protected:
    // The window fixture comes up first, then the plug-in recorder, and only then are plug-ins
    // loaded, so the load finds the recorder attached. TearDown goes the other way round.
    void SetUp() override
    {
        QueryLibraryTest::SetUp();
        // An ASSERT that fails inside the base SetUp returns from that function only. Without this
        // check the plug-ins would be loaded on a half-built fixture, and the first failure would
        // be buried under others.
        if (HasFatalFailure())
            return;
        AttachPlugins();
        // The test plug-in has to lie in the folder before LoadPlugins goes through it looking for
        // "so" files.
        Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
        client::plugins::GetPluginManager().SetPluginFolders({Folder.Path()});
        client::plugins::GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    }
    void TearDown() override
    {
        // The plug-ins are detached while the window fixture still stands.
        DetachPlugins();
        QueryLibraryTest::TearDown();
    }
    // the plug-in's lines of a kind, one text
    std::string PluginLog(const QString& APrefix) const
    {
        // QStringList::filter keeps the lines that contain the text anywhere, with case counted,
        // whatever the argument's name says. So "Button " picks "Button library" but not a line
        // with "button accepted" in it. The kept lines stay in log order and are joined by "|", so
        // one comparison checks their number, order and wording.
        return Folder.Log(QStringLiteral("TestPlugin")).filter(APrefix).join(QLatin1Char('|')).toStdString();
    }
    PluginFolder Folder;
};

// Finds an action by its exact text and returns the first match, or null when there is none.
// Callers use the null as the answer "the plug-in's button is not there", so they test it before
// triggering.
QAction* ActionNamed(const QList<QAction*>& AActions, const QString& AText)
{
    for (QAction* a : AActions)
        if (a->text() == AText)
            return a;
    return nullptr;
}

} // namespace

TEST(QueryText, MarkersComeOutOfTheTextWithTheirPositions)
{
    QStringList seen;
    // Each marker is noted as name:position:number, so one list comparison covers all three and
    // the order of the calls.
    const auto marker = [&](const QString& AName, int AStrPos, int ANum) {
        seen << QStringLiteral("%1:%2:%3").arg(AName).arg(AStrPos).arg(ANum);
    };
    // Positions count from 1 in the text that is left, not in the text given. 26 characters stand
    // before ~p1~, hence 27; with the marker taken out, " and B = " adds 9 more, hence 36 for p2.
    // The blanks inside "~ p2 ~" are trimmed from the name.
    EXPECT_EQ(ParseQueryMarkers(QStringLiteral("select * from T where A = ~p1~ and B = ~ p2 ~"), QLatin1Char('~'), marker),
        QStringLiteral("select * from T where A =  and B = "));
    EXPECT_EQ(seen, (QStringList {QStringLiteral("p1:27:1"), QStringLiteral("p2:36:2")}));
    seen.clear();
    // A null delimiter turns the parsing off: the text comes back whole, and even the unclosed
    // "~b" is no error.
    EXPECT_EQ(ParseQueryMarkers(QStringLiteral("select ~a~ from ~b"), QChar(), marker), QStringLiteral("select ~a~ from ~b"));
    // Markers are reported as they are met, so the callback has already run for "a" when the
    // unclosed one throws. A caller that collects parameters is therefore left with a partial
    // list, which the editor relies on.
    EXPECT_THROW(ParseQueryMarkers(QStringLiteral("select ~a~ from ~b"), QLatin1Char('~'), marker), EOrmelError);
    EXPECT_EQ(seen, QStringList {QStringLiteral("a:8:1")}) << "the markers before an unclosed one";
    // The inner quote is doubled in both forms; the flag decides only whether the value is also
    // enclosed in quotes.
    EXPECT_EQ(QueryParamLiteral(QStringLiteral("O'Hara"), true), QStringLiteral("'O''Hara'"));
    EXPECT_EQ(QueryParamLiteral(QStringLiteral("O'Hara"), false), QStringLiteral("O''Hara"));
}

TEST(QueryText, TheQueryFileKeepsTheQueryAndFileNamesGiveTheirIds)
{
    TQueryFile q;
    q.Name = QStringLiteral("Запрос \"1\"");
    q.Delimiter = QStringLiteral("~");
    // XML 1.0 does not allow character 31, so a body that holds it cannot be written as it stands.
    q.Body = QStringLiteral("select 1 where A = ~a~") + QChar(31);
    // The values are matched to the struct's fields by position: the fifth is read back as TypeID,
    // the last as Prim. Reordering the fields of the struct would silently change what this row
    // means.
    q.Params.push_back({QStringLiteral("a"), QString(), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("2"),
        QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("x"), QStringLiteral("примечание")});
    const TQueryFile back = QueryFileFromXML(QueryFileToXML(q));
    EXPECT_EQ(back.Name, q.Name);
    EXPECT_EQ(back.Body, QStringLiteral("select 1 where A = ~a~ ")); // character 31 as a blank
    ASSERT_EQ(back.Params.size(), 1u);
    EXPECT_EQ(back.Params[0].TypeID, QStringLiteral("2"));
    EXPECT_EQ(back.Params[0].Prim, QStringLiteral("примечание"));
    // A well-formed document without a query in it is refused, not read as an empty query.
    EXPECT_THROW(QueryFileFromXML("<Root/>"), EOrmelError);

    // The id is the number before the first underscore, and 0 means there is none. "a1_x.xml"
    // gives 0 because digits inside a word do not count, "_x.xml" because nothing stands before
    // the underscore; "3_.xml" shows that the part after it may be empty.
    const std::pair<const char*, int> names[] = {{"17_x.xml", 17}, {"abc.xml", 0}, {"a1_x.xml", 0}, {"_x.xml", 0}, {"3_.xml", 3}};
    for (const auto& [name, id] : names)
        EXPECT_EQ(QueryIDOfFileName(QString::fromLatin1(name)), id) << name;
    // The question names the file without its folder.
    EXPECT_EQ(QueryIDQuestion(QStringLiteral("/d/abc.xml")),
        QStringLiteral("Не удалось определить идентификатор запроса для файла \"abc.xml\""));
}

TEST_F(QueryLibraryTest, TheMainMenuOpensTheLibraryOnTheDemoQueriesAndRemembersTheLastOne)
{
    TMain main(*FDM);
    QTemporaryDir dir;
    // The call gives a reference to the stored path, so what is put here outlives the test body.
    // It is cleared at the end; otherwise a later test would be sent to a folder that
    // QTemporaryDir has already removed.
    QueryLibraryIniFile() = dir.filePath(QStringLiteral("Ormel.ini"));
    {
        // The scope closes before the library opens because QSettings writes its pending values at
        // the latest in its destructor.
        QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("QueryMain/ID"), 3);
    }
    QStringList names, headers;
    // These start on values the checks below refuse (0 for 3, false for true, true for false), so
    // a window that does not come up fails the test instead of passing it unnoticed.
    int current = 0;
    bool canRun = false, deleteVisible = true;
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("QueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            QHeaderView* header = w.QueryTableView->header();
            // Goes by visual position and maps each to its logical column, so the captions come in
            // the order the user sees them; hidden columns are left out.
            for (int v = 0; v < header->count(); ++v)
                if (const int c = header->logicalIndex(v); !header->isSectionHidden(c))
                    headers << w.QueryTableView->model()->headerData(c, Qt::Horizontal).toString();
            // Read before the loop below, which moves the cursor off the remembered query.
            current = w.CDS->FieldByName(QStringLiteral("id")).AsInteger();
            canRun = w.ExecuteBtn->isEnabled();
            deleteVisible = w.DeleteBtn->isVisible();
            for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
                names << w.CDS->FieldByName(QStringLiteral("name")).AsString();
            // The loop has left the cursor at the end. Query 2 is made current here so that
            // closing the window has a value other than the 3 it started from to write.
            w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(2)));
        });
    EXPECT_TRUE(names.contains(QStringLiteral("Договоры аренды с задолженностью"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(headers.join(QLatin1Char('|')).toStdString(), "Код|Название запроса|Тема|Дата добавления|Дата изменения");
    EXPECT_EQ(current, 3); // the remembered query
    EXPECT_TRUE(canRun);
    EXPECT_FALSE(deleteVisible); // run mode changes nothing
    QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("QueryMain/ID")).toInt(), 2); // the last one, written on closing
    QueryLibraryIniFile().clear();
}

TEST_F(QueryLibraryTest, AChosenThemeNarrowsTheQueriesAndComesBackWithTheLastQuery)
{
    TMain main(*FDM);
    QTemporaryDir dir;
    QueryLibraryIniFile() = dir.filePath(QStringLiteral("Ormel.ini"));
    // Walks the library's rows and gives their ids as one text. It moves the cursor to the end, so
    // a caller that needs a certain current row has to set it afterwards.
    auto names = [](TQueryOptionFrm& w) {
        QStringList r;
        for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
            r << w.CDS->FieldByName(QStringLiteral("id")).AsString();
        return r.join(QLatin1Char(','));
    };
    QString all, second, restored, afterAll;
    QStringList themes;
    int current = 0;
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("QueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            for (int i = 0; i < w.ThemeLookup->count(); ++i)
                themes << w.ThemeLookup->itemText(i);
            // The full list is taken before a theme is chosen, since the same dataset shows the
            // narrowed rows afterwards.
            all = names(w);
            // The theme is found by its key 2, not by its place in the box. Setting the index from
            // code is enough to narrow the list; no click is needed.
            w.ThemeLookup->setCurrentIndex(w.ThemeLookup->findData(2));
            second = names(w);
        });
    // The box begins with an empty entry, which stands for no theme at all; the two themes follow.
    EXPECT_EQ(
        themes, (QStringList {QString(), QStringLiteral("Общие запросы"), QStringLiteral("Реестры пользовательских карточек")}));
    EXPECT_EQ(all, QStringLiteral("1,2,3,4"));
    EXPECT_EQ(second, QStringLiteral("4"));
    {
        // Closing stores both the theme and the query. They belong together: on the next opening
        // the query has to be among the rows the theme lets through.
        QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
        EXPECT_EQ(ini.value(QStringLiteral("QueryMain/ThemeID")).toInt(), 2);
        EXPECT_EQ(ini.value(QStringLiteral("QueryMain/ID")).toInt(), 4);
    }
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("QueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            // Read before anything is chosen in this second window, so both the theme and the
            // single row 4 can come only from the stored values.
            restored = w.ThemeLookup->currentText() + QLatin1Char(':') + names(w);
            current = 0;
            // names() has just run through the rows, so the cursor is put back before the id is
            // read.
            w.CDS->First();
            current = w.CDS->FieldByName(QStringLiteral("id")).AsInteger();
            w.AllThemesBtn->click();
            afterAll = names(w);
        });
    EXPECT_EQ(restored, QStringLiteral("Реестры пользовательских карточек:4"));
    EXPECT_EQ(current, 4);
    EXPECT_EQ(afterAll, QStringLiteral("1,2,3,4")); // "ВСЕ" empties the box
    QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
    // With the box emptied the theme is stored as 0, so the 2 from the first closing does not
    // narrow the next opening.
    EXPECT_EQ(ini.value(QStringLiteral("QueryMain/ThemeID")).toInt(), 0);
    QueryLibraryIniFile().clear();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(QueryLibraryOrdinaryUserTest, RunModeWithoutTheRunRightShowsTheRefusalAndNoWindow)
{
    {
        // The right is taken away in the database itself, before the main window object is made.
        // The delete has no condition on the user, so it goes for everybody. The inner scope lets
        // the connection go before the library is asked for.
        PgConn c = Db();
        PgExec(c.get(), "delete from AdmUserRights where AdmSpUserRight_ID = 113");
    }
    bool shown = false;
    TMain main(*FDM);
    // The second function runs only if the library window appears, so the flag staying false is
    // the proof that it did not.
    WithModal<TQueryOptionFrm>(
        [&] { RunMenuCommand(MenuRow("QueryN"), *main.Reestrs); }, [&](TQueryOptionFrm&) { shown = true; });
    EXPECT_FALSE(shown);
    // The three lists are added up: the check asks for exactly one message and leaves its kind
    // open. Two messages for one refusal would fail it as well.
    EXPECT_EQ(Infos.size() + Warnings.size() + Errors.size(), 1)
        << (Infos + Warnings + Errors).join(QLatin1Char('|')).toStdString();
}

TEST_F(QueryLibraryTest, AParameterValueReachesTheTextAsALiteralAndTheRowsShow)
{
    TMain main(*FDM);
    QString text;
    int rows = -1;
    QStringList nums;
    // the parameter dialog: the user types a pattern with a quote, then the result window shows
    WithModal<TShowQueryParamFrm>(
        [&] {
            // One call brings up two windows in turn, first the parameter dialog, then the result.
            // The waits are nested for that reason: the outer one must already be in place when
            // the call starts, and the inner one takes over once the dialog has been accepted.
            WithModal<TQueryResultFrm>([&] { services::ShowQueryResultByID(2); },
                [&](TQueryResultFrm& r) {
                    // The timer's handler is called directly, so the text and the rows can be read
                    // at once without waiting for the timer.
                    r.TimerTimer();
                    text = r.FinalSQL();
                    // -1 keeps "no dataset at all" apart from "a dataset without rows", which is
                    // the 0 expected below.
                    rows = r.QueryCDS ? r.QueryCDS->RecordCount() : -1;
                });
        },
        [&](TShowQueryParamFrm& p) {
            ASSERT_EQ(p.ParamsInfoList.size(), 1u);
            auto* pattern = qobject_cast<QLineEdit*>(p.ParamsInfoList[0].EditComponent);
            ASSERT_NE(pattern, nullptr);
            EXPECT_EQ(pattern->text(), QStringLiteral("130/%")); // its default
            pattern->setText(QStringLiteral("O'Hara%"));
            p.OkBtn->click();
        });
    // The quote typed by the user arrives doubled and the whole pattern enclosed: O'Hara% becomes
    // 'O''Hara%'. A single quote left as it is would end the literal early and break the
    // statement.
    EXPECT_TRUE(text.contains(QStringLiteral("like 'O''Hara%' order by"))) << text.toStdString();
    // No contract number fits the pattern, and an empty result is a normal one: a dataset is there
    // and no error is shown.
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();

    // the dialog comes back with the last value; cleared, the default pattern finds the demo's property leases
    WithModal<TShowQueryParamFrm>(
        [&] {
            WithModal<TQueryResultFrm>([&] { services::ShowQueryResultByID(2); },
                [&](TQueryResultFrm& r) {
                    r.TimerTimer();
                    for (r.QueryCDS->First(); !r.QueryCDS->Eof(); r.QueryCDS->Next())
                        nums << r.QueryCDS->FieldByName(QStringLiteral("DogNum")).AsString();
                });
        },
        [&](TShowQueryParamFrm& p) {
            auto* pattern = qobject_cast<QLineEdit*>(p.ParamsInfoList.at(0).EditComponent);
            ASSERT_NE(pattern, nullptr);
            EXPECT_EQ(pattern->text(), QStringLiteral("O'Hara%")) << "the query's last value";
            p.ClearBtn->click(); // back to the default
            p.OkBtn->click();
        });
    EXPECT_TRUE(nums.contains(QStringLiteral("130/2022-001"))) << nums.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(nums.contains(QStringLiteral("127/2023-001")));
}

// The date parameter starts empty; a date typed into it key by key, dots and all, is the one the text gets.
TEST_F(QueryLibraryTest, ADateTypedIntoTheEmptyDateParameterReachesTheText)
{
    TMain main(*FDM);
    QString text;
    QStringList nums;
    WithModal<TShowQueryParamFrm>(
        [&] {
            // The same nesting as for query 2: the date dialog belongs to the outer wait, the
            // result window to the inner one.
            WithModal<TQueryResultFrm>([&] { services::ShowQueryResultByID(1); },
                [&](TQueryResultFrm& r) {
                    r.TimerTimer();
                    text = r.FinalSQL();
                    if (r.QueryCDS)
                        for (r.QueryCDS->First(); !r.QueryCDS->Eof(); r.QueryCDS->Next())
                            nums << r.QueryCDS->FieldByName(QStringLiteral("DogNum")).AsString();
                });
        },
        [&](TShowQueryParamFrm& p) {
            ASSERT_EQ(p.ParamsInfoList.size(), 1u);
            auto* date = qobject_cast<QDateEdit*>(p.ParamsInfoList[0].EditComponent);
            ASSERT_NE(date, nullptr);
            date->setFocus();
            // The keys go in one by one, as from a keyboard, because setting the date from code
            // would pass by the editor's handling of half-typed input. Each event carries both the
            // key code and the text: "6" is Qt::Key_0 + 6 with the text "6", the dot is
            // Key_Period.
            for (const QChar c : QStringLiteral("01.06.2024")) {
                QKeyEvent k(
                    QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_Period, Qt::NoModifier, QString(c));
                // sendEvent returns after the event has been handled, so the date can be checked
                // right after the loop.
                QApplication::sendEvent(date, &k);
            }
            EXPECT_EQ(date->date(), QDate(2024, 6, 1));
            p.OkBtn->click();
        });
    // The date goes into the text as year, month, day without separators, in quotes: 01.06.2024
    // becomes '20240601'.
    EXPECT_TRUE(text.contains(QStringLiteral("and '20240601' between"))) << text.toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(nums.contains(QStringLiteral("130/2022-001"))) << nums.join(QLatin1Char(',')).toStdString();
}

TEST_F(QueryLibraryTest, AWritingTextIsRefusedAndChangesNothing)
{
    const std::string before = Sql("select count(*) from qlMain");
    struct TCase {
        const char* Text;
    };
    // The first two cases are plain writes. The other two are harder to tell: one starts with a
    // select and has the delete as a second statement, the other hides the delete in a "with"
    // whose outer statement is a select. A check of the first word alone would let the third case
    // through.
    const TCase cases[] = {{"delete from qlMain"}, {"update qlMain set name = 'x'"}, {"select 1; delete from qlMain"},
        {"with d as (delete from qlMain returning id) select * from d"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        // Each case has to raise exactly one error, so those of the case before are dropped first.
        Errors.clear();
        bool visible = false;
        WithModal<TQueryResultFrm>(
            [&] { services::ShowQueryResultBySQL(QString::fromLatin1(c.Text), QStringLiteral("ID"), QString()); },
            [&](TQueryResultFrm& r) {
                r.TimerTimer();
                visible = !r.LMDButton1->isVisible() && !r.PrintBtn->isVisible();
            });
        EXPECT_EQ(Errors.size(), 1);
        // The number of queries shows that none of the deletes took effect.
        EXPECT_EQ(Sql("select count(*) from qlMain"), before);
        (void)visible;
    }
    // An update leaves the number of rows as it was, so it needs a check of its own, on the name
    // it would have set.
    EXPECT_EQ(Sql("select count(*) from qlMain where name = 'x'"), "0");
}

TEST_F(QueryLibraryTest, BulkImportUpdatesQueriesByTheIdOfTheirFileName)
{
    QTemporaryDir dir;
    TQueryFile q;
    // A name unlike the stored one, to show later that the import does not take it over.
    q.Name = QStringLiteral("Другое имя");
    q.Delimiter = QStringLiteral("~");
    // The parameters below carry no position such as 69 or 81, so the positions found in the
    // database at the end must have been worked out from this text.
    q.Body = QStringLiteral("select a.ID, a.DogNum from AllArendaTableView a where a.DogNum like ~Mask~ and a.ID > ~MinID~");
    q.Params.push_back(
        {QStringLiteral("Mask"), {}, QStringLiteral("1"), {}, QStringLiteral("2"), {}, QStringLiteral("Y"), {}, {}});
    q.Params.push_back(
        {QStringLiteral("MinID"), {}, QStringLiteral("0"), {}, QStringLiteral("3"), {}, QStringLiteral("N"), {}, {}});
    // The file object ends with the function, which closes the file and writes out its buffer, so
    // the import reads whole files. The ASSERT inside is why the function returns nothing.
    auto write = [&](const QString& AName, const QByteArray& ABytes) {
        QFile f(dir.filePath(AName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    };
    // The three files take the three roads of an import: an id that exists, a name without an id,
    // which leads to a question, and an id that no query has, which leads to a warning.
    write(QStringLiteral("2_mask.xml"), QueryFileToXML(q));
    write(QStringLiteral("abc.xml"), QueryFileToXML(q));
    write(QStringLiteral("999_none.xml"), QueryFileToXML(q));
    // The answers have to be ready before the button is clicked: the click comes back only when
    // the folder has been gone through.
    Answers = {1, 1}; // "Продолжить"

    TMain main(*FDM);
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("ManageQueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            EXPECT_TRUE(w.BulkImportBtn->isVisible());
            // manage mode shows the logical deletion as a box, "Да"/"Нет" where the grid's text is read
            auto& model = w.QueryTableView->Model();
            // The column is looked up by its field, so the checks do not depend on the order of
            // the columns.
            const int isDel = model.ColumnOfField(QStringLiteral("IsDel"));
            ASSERT_GE(isDel, 0);
            EXPECT_EQ(model.headerData(isDel, Qt::Horizontal).toString(), QStringLiteral("УДАЛЕНО (логически)"));
            EXPECT_EQ(model.index(0, isDel).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
            EXPECT_EQ(model.DisplayText(0, isDel), QStringLiteral("Нет"));
            // the button asks for a folder, not for a file to save
            QString title;
            // The window's way of asking for a folder is replaced, so no real folder dialog opens
            // and the title it would have shown can be checked.
            w.FolderDialog = [&](const QString& ATitle) {
                title = ATitle;
                return dir.path();
            };
            w.BulkImportBtn->click();
            EXPECT_EQ(title, QStringLiteral("Выберите папку с файлами запросов"));
        });
    EXPECT_TRUE(Questions.contains(QStringLiteral("Не удалось определить идентификатор запроса для файла \"abc.xml\"")))
        << Questions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Warnings.contains(QStringLiteral("Запрос с кодом 999 не найден в библиотеке запросов!")));
    // the name stays, the text and its parameters are the file's
    EXPECT_EQ(Sql("select name from qlMain where id = 2"), "Договоры аренды по номеру");
    // The stored parsed text is the body with its markers cut out; the values are put in at the
    // stored positions when the query is run.
    EXPECT_EQ(Sql("select ParsedBody from qlMain where id = 2"),
        "select a.ID, a.DogNum from AllArendaTableView a where a.DogNum like  and a.ID > ");
    // 68 characters stand before ~Mask~, which gives 69; " and a.ID > " adds 12, which gives 81.
    // The list holds just these two, so the parameter the query had before is gone, not kept
    // beside them.
    EXPECT_EQ(Sql("select string_agg(Name || ':' || StrPos || ':' || qlSpParamType_ID, ',' order by OrderNum) from qlParams "
                  "where qlMain_ID = 2"),
        "Mask:69:2,MinID:81:3");
}

TEST_F(QueryLibraryTest, AQueryGoesIntoADbfFileAndAnUnsupportedColumnKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dogs.dbf"));
    {
        // The old file is closed before the export starts; its three letters show afterwards
        // whether it was touched.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    Answers = {1, 1}; // "Да": overwrite
    TExportFrm w;
    ASSERT_TRUE(w.Init(QString()));
    w.FilenameEdit->setText(file);
    // a float column stops the run before the file is touched
    w.SQLMemo->setPlainText(QStringLiteral("select cast(1.5 as float) as F"));
    // The refusal comes as a false result and a warning, and the content is read back below to
    // prove that the types are checked before the file is opened for writing.
    EXPECT_FALSE(w.StartBtnClick());
    // PostgreSQL turns a name without quotes into lower case, so the column may be reported as "f"
    // or "F"; both are accepted.
    EXPECT_TRUE(Warnings.contains(QStringLiteral("Поле f - тип поля не поддерживается.\r Обратитесь к разработчикам."))
        || Warnings.contains(QStringLiteral("Поле F - тип поля не поддерживается.\r Обратитесь к разработчикам.")))
        << Warnings.join(QLatin1Char('|')).toStdString();
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    // Released before the next run writes to the same file.
    kept.close();

    // LongNum repeats DogNum under a declared length of 300, more than a character field of a dbf
    // holds. The declared length decides, not the value: "130/2022-001" has only 12 characters and
    // still goes to the memo.
    w.SQLMemo->setPlainText(
        QStringLiteral("select a.ID, a.DogNum, cast(a.DogNum as varchar(300)) as LongNum from AllArendaTableView a "
                       "where a.IsDopSogl = 0 and a.IsLand = 'N' order by a.ID"));
    ASSERT_TRUE(w.StartBtnClick()) << Errors.join(QLatin1Char('|')).toStdString();
    services::TDbfReader r;
    r.Open(file, true);
    // The expected number comes from the database with the same conditions, so the check holds if
    // the demo data grows.
    EXPECT_EQ(
        std::to_string(r.RecordCount()), Sql("select count(*) from AllArendaTableView where IsDopSogl = 0 and IsLand = 'N'"));
    ASSERT_EQ(r.Fields().size(), 3u);
    EXPECT_EQ(r.Fields()[2].Type, 'M'); // a long text goes into the memo file
    EXPECT_EQ(r.Record(0)[1].AsString(), QStringLiteral("130/2022-001"));
    // The memo field gives the same text as the character field beside it, so the reference from
    // the record into the memo file is right.
    EXPECT_EQ(r.Record(0)[2].AsString(), QStringLiteral("130/2022-001"));
}

namespace {

// Parameter rows of a query as the library keeps them, and the dialog's result rows.
struct TParamRows {
    // Params is what the dialog reads, Values is what its FillParams writes, one row for each
    // parameter. Both live in memory, so the dialog can be tested on parameters that no stored
    // query has.
    db::TMemDataSet Params, Values;
    // The fields are declared first and the datasets opened afterwards. Their order in Params is
    // also the order of the values in Add.
    TParamRows()
    {
        Params.AddField(QStringLiteral("id"), TFieldType::ftInteger);
        Params.AddField(QStringLiteral("Name"), TFieldType::ftString, 128);
        Params.AddField(QStringLiteral("qlSpParamType_ID"), TFieldType::ftInteger);
        Params.AddField(QStringLiteral("SpravSql"), TFieldType::ftString, 4000);
        Params.AddField(QStringLiteral("StrPos"), TFieldType::ftInteger);
        Params.AddField(QStringLiteral("UseDelimiter"), TFieldType::ftInteger);
        Params.AddField(QStringLiteral("IsRequired"), TFieldType::ftString, 1);
        Params.AddField(QStringLiteral("DefaultValue"), TFieldType::ftString, 512);
        Params.AddField(QStringLiteral("Prim"), TFieldType::ftString, 128);
        Params.Open();
        Values.AddField(QStringLiteral("Id"), TFieldType::ftInteger);
        Values.AddField(QStringLiteral("StrPos"), TFieldType::ftInteger);
        Values.AddField(QStringLiteral("Value"), TFieldType::ftString, 1024);
        Values.Open();
    }
    // Appends one parameter. The defaults describe the commonest case: quoted, not required,
    // without a default value or a lookup list.
    void Add(int AKind, const QString& AName, const QString& ADefault = {}, int ADelimiter = 1, bool ARequired = false,
        const QString& AList = {})
    {
        const int n = Params.RecordCount() + 1;
        // The values follow the order of the AddField calls, so a new field has to be added in
        // both places. The number and the position are made up from the row count: the third row
        // gets id 3 and position 30, which keeps them distinct and rising.
        Params.AppendRecord({Variant(int32_t(n)), Variant(AName), Variant(int32_t(AKind)), Variant(AList),
            Variant(int32_t(10 * n)), Variant(int32_t(ADelimiter)),
            Variant(ARequired ? QStringLiteral("Y") : QStringLiteral("N")), Variant(ADefault), Variant(QString())});
    }
    // Gives the texts in the order of the parameters, ready to be compared with one list.
    QStringList Filled()
    {
        QStringList r;
        for (Values.First(); !Values.Eof(); Values.Next())
            r << Values.FieldByName(QStringLiteral("Value")).AsString();
        return r;
    }
};

} // namespace

TEST_F(QueryLibraryTest, TheParameterDialogMakesEachKindsTextAndRunsOnlyALowerCaseSelectDefault)
{
    MessageLog messages;
    TParamRows rows;
    // The order of these rows fixes the indexes used further down: 0 the name, 1 the pattern, 5
    // the list, 6 the year, 7 the keys. A new row belongs at the end, or the indexes and the label
    // "Lbl7" move.
    rows.Add(1, QStringLiteral("Арендатор"), QStringLiteral("select Name from SpState where ID = 2"));
    rows.Add(2, QStringLiteral("Шаблон"), QStringLiteral("SELECT 1"));
    rows.Add(4, QStringLiteral("На дату"));
    // A date without quotes, to set against the one before it, which is empty and quoted.
    rows.Add(4, QStringLiteral("С даты"), QStringLiteral("01.02.2024"), 0);
    rows.Add(5, QStringLiteral("Ставка"), QStringLiteral("2,5"));
    // The list brings its own entry for "all", with the key -1; clearing the dialog makes use of
    // it at the end.
    rows.Add(6, QStringLiteral("Состояние"), QStringLiteral("2"), 1, false,
        QStringLiteral("select -1 as ID, '<Все>' as Name union all select ID, Name from SpState where ID in (2, 3) order by 1"));
    rows.Add(3, QStringLiteral("Год"), QString(), 1, true);
    // a text without quotes: the keys of an "in (...)" list
    rows.Add(1, QStringLiteral("Коды"), QString(), 0);
    TShowQueryParamFrm dialog;
    ASSERT_TRUE(dialog.Init(QString(), nullptr, &rows.Params, &rows.Values));
    ASSERT_EQ(dialog.ParamsInfoList.size(), 8u);
    auto* name = qobject_cast<QLineEdit*>(dialog.ParamsInfoList[0].EditComponent);
    auto* pattern = qobject_cast<QLineEdit*>(dialog.ParamsInfoList[1].EditComponent);
    ASSERT_TRUE(name && pattern);
    EXPECT_FALSE(name->text().isEmpty()) << "a default that is a lower-case select is run";
    EXPECT_FALSE(name->text().startsWith(QStringLiteral("select")));
    EXPECT_EQ(pattern->text(), QStringLiteral("SELECT 1")) << "in capitals it is a text";
    // The labels are numbered from 1, so "Lbl7" belongs to the parameter at index 6. The star
    // marks it as required, and the note that explains the star is shown.
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Lbl7"))->text(), QStringLiteral("Год*"));
    EXPECT_FALSE(dialog.RequiredNote->isHidden());

    // a required value left empty keeps the dialog open
    EXPECT_FALSE(dialog.CheckRequired());
    EXPECT_EQ(messages.Texts.value(0), QStringLiteral("Необходимо указать значение для параметра \"Год\"!"));
    qobject_cast<QSpinBox*>(dialog.ParamsInfoList[6].EditComponent)->setValue(2025);
    EXPECT_TRUE(dialog.CheckRequired());

    // the text without quotes goes into the query as typed: only numbers separated by commas
    auto* keys = qobject_cast<QLineEdit*>(dialog.ParamsInfoList[7].EditComponent);
    ASSERT_TRUE(keys);
    // Each text fails for its own reason: a bracket that closes the list and adds a condition, a
    // second statement, a quoted text, a comma with nothing after it, two numbers without a comma,
    // and a number with an exponent.
    for (const char* typed : {"1) or (1=1", "0; select 1", "'a'", "1,", "1 2", "1e5"}) {
        SCOPED_TRACE(typed);
        keys->setText(QString::fromUtf8(typed));
        messages.Texts.clear();
        EXPECT_FALSE(dialog.CheckUnquotedTexts());
        EXPECT_EQ(messages.Texts.value(0),
            QStringLiteral("Значение параметра \"Коды\" должно быть числом или списком чисел через запятую: параметр не "
                           "заключается в кавычки."));
        // FillParams checks for itself and throws, so a caller that leaves out CheckUnquotedTexts
        // still cannot get such a text into the query.
        EXPECT_THROW(dialog.FillParams(), EOrmelError) << "nor is it spliced by another road";
    }
    // Signs, decimals and blanks around the commas are allowed. The outer blanks are cut and the
    // inner ones stay, so the text becomes "12, -3 ,4.5".
    keys->setText(QStringLiteral(" 12, -3 ,4.5 "));
    EXPECT_TRUE(dialog.CheckUnquotedTexts());

    name->setText(QStringLiteral("ООО \"O'Brien\""));
    dialog.FillParams();
    // One text for each parameter, in row order. The single quote is doubled and the double quotes
    // stay; the empty date becomes eight zeros in quotes; 01.02.2024 without quotes becomes
    // 20240201; the decimal comma of "2,5" becomes a point; the list gives the key 2, not the name
    // shown.
    EXPECT_EQ(rows.Filled(),
        (QStringList {QStringLiteral("'ООО \"O''Brien\"'"), QStringLiteral("'SELECT 1'"), QStringLiteral("'00000000'"),
            QStringLiteral("20240201"), QStringLiteral("2.5"), QStringLiteral("2"), QStringLiteral("2025"),
            QStringLiteral("12, -3 ,4.5")}));

    // clearing: a list with its own "none" entry takes it; the defaults come back
    auto* state = qobject_cast<QComboBox*>(dialog.ParamsInfoList[5].EditComponent);
    // Moved to another entry first, so that coming back to 2 is the work of the clearing.
    state->setCurrentIndex(state->findData(3));
    dialog.ClearBtnClick();
    EXPECT_EQ(state->currentData().toInt(), 2) << "the default again";
    rows.Params.Last();
    rows.Params.Edit();
    rows.Params.FieldByName(QStringLiteral("DefaultValue")).SetAsString(QString());
    rows.Params.Post();
    // Clearing goes by the default kept in ParamsInfoList. With that one empty the list falls back
    // to its own -1 entry, though the parameter's row was added with the default 2.
    dialog.ParamsInfoList[5].DafaultValue.clear();
    dialog.ClearBtnClick();
    EXPECT_EQ(state->currentData().toInt(), -1);
    EXPECT_EQ(qobject_cast<QSpinBox*>(dialog.ParamsInfoList[6].EditComponent)->value(), 0);
}

TEST_F(QueryLibraryTest, SixteenParametersScrollInADialogOfOneHeightFifteenAreAllShown)
{
    // The two numbers lie on either side of the limit: 15 rows need 15 x 25 + 12 = 387, 16 need
    // 412.
    for (const int n : {15, 16}) {
        TParamRows rows;
        for (int i = 0; i < n; ++i)
            rows.Add(1, QStringLiteral("Параметр %1").arg(i + 1));
        TShowQueryParamFrm dialog;
        ASSERT_TRUE(dialog.Init(QString(), nullptr, &rows.Params, &rows.Values));
        // The height of the button panel depends on the font and the style, so it is measured and
        // the expected heights are given relative to it.
        const int bottom = dialog.BottomPanel->sizeHint().height();
        if (n == 16) {
            // Equal minimum and maximum heights mean that the dialog cannot be resized in height;
            // from 16 rows on it stays at this size however many there are to scroll.
            EXPECT_EQ(dialog.minimumHeight(), bottom + 475) << "16 x 25 + 12 = 412 rows' height scrolls";
            EXPECT_EQ(dialog.maximumHeight(), bottom + 475);
        } else {
            // 15 + 375 + 72 makes 462 above the panel, a little less than the fixed 475 of the
            // scrolling form. The height is not locked here, which the next check confirms.
            EXPECT_EQ(dialog.height(), 15 + 15 * 25 + bottom + 72) << "387 fits";
            EXPECT_NE(dialog.maximumHeight(), dialog.minimumHeight());
        }
    }
}

namespace {

// What the user types into a bound line of the editor.
void Type(ui::TOrmelDBTextEdit* AEdit, const QString& AText)
{
    // QLineEdit::setText does not send textEdited, which stands for the user's own typing, so the
    // signal is sent by hand. FinishEditing then does what leaving the field would do, and the
    // value gets into the dataset.
    AEdit->Line()->setText(AText);
    emit AEdit->Line()->textEdited(AText);
    AEdit->FinishEditing();
}
// The kind chosen for the current parameter of the editor.
void SetKind(TEditQueryOptionFrm& AEditor, const QString& AName, int AKind, const QString& ASpravSql = {})
{
    db::TDataSet* p = AEditor.SpQueryParamsCDS;
    // A parameter may have an empty name, from two delimiters side by side, so an empty name here
    // means the first row and not a search.
    if (AName.isEmpty())
        p->First();
    else
        ASSERT_TRUE(p->Locate(QStringLiteral("Name"), Variant(AName))) << AName.toStdString();
    p->Edit();
    p->FieldByName(QStringLiteral("qlSpParamType_ID")).SetValue(Variant(int32_t(AKind)));
    // Null and empty are told apart: leaving the argument out keeps the lookup text as the parser
    // set it, while a given text, even a blank one, replaces it.
    if (!ASpravSql.isNull())
        p->FieldByName(QStringLiteral("SpravSql")).SetValue(Variant(ASpravSql));
    p->Post();
}
// The kind is wrapped in coalesce because in SQL a null makes the whole joined text null, and
// string_agg skips nulls: a parameter without a kind would vanish from the list instead of showing
// as "-".
const char* const kParamsOf2
    = "select string_agg(Name || ':' || StrPos || ':' || coalesce(qlSpParamType_ID::text, '-') || ':' || UseDelimiter, ',' "
      "order by OrderNum) from qlParams where qlMain_ID = 2";

} // namespace

TEST_F(QueryLibraryTest, TheEditorFromTheLibraryChangesAQueryAndANewParameterStopsTheFirstSave)
{
    TMain main(*FDM);
    QStringList combo;
    // Both start as the opposite of what is expected, so an editor that does not open fails the
    // test.
    bool firstSave = true, secondSave = false;
    QString reopenedName;
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("ManageQueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            ASSERT_TRUE(w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(2))));
            EXPECT_TRUE(w.EditBtn->isEnabled());
            WithModal<TEditQueryOptionFrm>([&] { w.EditQuery(2); },
                [&](TEditQueryOptionFrm& e) {
                    EXPECT_TRUE(e.ScriptMemo->toPlainText().endsWith(QStringLiteral("like ~Num~ order by a.ID")));
                    Type(e.NameEd, QStringLiteral("Договоры по номеру и году"));
                    // The marker is written "~num~" while the stored parameter is "Num": it has to
                    // be taken for the same one and keep its kind. MinID is new and has no kind
                    // yet.
                    e.ScriptMemo->setPlainText(QStringLiteral(
                        "select a.ID, a.DogNum from AllArendaTableView a where a.DogNum like ~num~ and a.ID > ~MinID~"));
                    // This save parses the text, adds MinID and stops there, because the user has
                    // yet to choose its kind. The editor stays open with the new parameter in its
                    // list.
                    firstSave = e.actSaveExecute();
                    for (int i = 0; i < e.ParamNameCombo->count(); ++i)
                        combo << e.ParamNameCombo->itemText(i);
                    SetKind(e, QStringLiteral("MinID"), 3);
                    secondSave = e.actSaveExecute();
                    if (secondSave)
                        e.accept();
                });
            // The query is opened again in a fresh editor, so the name read comes from what was
            // saved and not from the first editor's box.
            WithModal<TEditQueryOptionFrm>(
                [&] { w.EditQuery(2); }, [&](TEditQueryOptionFrm& e) { reopenedName = e.NameEd->Line()->text(); });
        });
    EXPECT_FALSE(firstSave);
    EXPECT_TRUE(Warnings.contains(
        QStringLiteral("Добавились новые параметры.\r\nПожалуйста, установите соответствующие им типы данных.")))
        << Warnings.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(combo, (QStringList {QStringLiteral("Num"), QStringLiteral("MinID")})) << "the kept one matched ignoring case";
    EXPECT_TRUE(secondSave) << (Warnings + Errors).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(reopenedName, QStringLiteral("Договоры по номеру и году"));
    // The last part is "-" for a null type: the edit leaves a query of the program without a
    // plug-in's type.
    EXPECT_EQ(Sql("select name || '|' || ParsedBody || '|' || coalesce(TypeGUID, '-') from qlMain where id = 2"),
        "Договоры по номеру и году|select a.ID, a.DogNum from AllArendaTableView a where a.DogNum like  and a.ID > |-");
    // a parameter the parser adds is quoted until the user says otherwise
    EXPECT_EQ(Sql(kParamsOf2), "Num:69:2:1,MinID:81:3:1");
    EXPECT_EQ(Sql("select count(*) from qlParams where qlMain_ID = 2 and id <= 0"), "0");
}

TEST_F(QueryLibraryTest, ASaveTheEditorRefusesLeavesTheQueryAsItWas)
{
    // The body, the parsed text and the parameters are read before anything is done and compared
    // after each refusal, so a save that wrote one part and then stopped would be noticed.
    const std::string before = Sql("select name || '|' || Body || '|' || ParsedBody from qlMain where id = 2");
    const std::string params = Sql(kParamsOf2);
    struct TCase {
        const char* Name;
        // Null leaves the query's own text in the editor, so that only the name is at fault; an
        // empty or blank string would be a text to set.
        const char* Body;
        int Kind; // given to the parameter "b" when it is there
        const char* Message;
    };
    // Each case breaks one rule, and the message shows which check stopped the save. "~a~" and
    // "~A~" are the same name, since case does not count; in the fourth case "b" becomes a list
    // parameter whose lookup text is a single blank.
    const TCase cases[] = {
        {"", nullptr, 0, "Ошибка! Вы должны заполнить поле с названием запроса."},
        {"x", "select ~a~, ~b~, ~A~", 3, "Ошибка!!!Использование двух параметров с одинаковыми именами не разрешается."},
        {"x", "select ~Num~ where ~b", 0,
            "Ошибка при разборе текста запроса.\r\nДля открывающего разделителя нет соответствующего ему закрывающего "
            "разделителя!!!"},
        {"x", "select ~Num~, ~b~", 6, "Ошибка! Вы должны ввести текст SQL запроса на показ справочника!!!"},
        {"x", "  ", 0, "Вы должны ввести текст запроса!!!"},
    };
    TQueryOptionFrm w;
    ASSERT_TRUE(w.Init(1, QString(), QString(), 0, 0));
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(2))));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Message);
        Warnings.clear();
        // A new editor for each case, so no text, parameter or state is carried over from the one
        // before.
        TEditQueryOptionFrm e;
        e.Init(w.CDS, 2, -1, QString());
        Type(e.NameEd, QString::fromUtf8(c.Name));
        if (c.Body) {
            e.ScriptMemo->setPlainText(QString::fromUtf8(c.Body));
            if (c.Kind) {
                // The text is parsed first because the row of "b" does not exist until the parser
                // has added it; its kind can be set only then.
                e.actParseQueryExecute();
                if (e.SpQueryParamsCDS->Locate(QStringLiteral("Name"), Variant(QStringLiteral("b"))))
                    SetKind(e, QStringLiteral("b"), c.Kind, QStringLiteral(" "));
                // Parsing may have warned already, and the check below looks at the first warning,
                // which has to be the one of the save.
                Warnings.clear();
            }
        }
        EXPECT_FALSE(e.actSaveExecute());
        EXPECT_EQ(Warnings.value(0), QString::fromUtf8(c.Message)) << Warnings.join(QLatin1Char('|')).toStdString();
        e.actCancelExecute();
        EXPECT_EQ(Sql("select name || '|' || Body || '|' || ParsedBody from qlMain where id = 2"), before);
        EXPECT_EQ(Sql(kParamsOf2), params);
    }
    // the odd delimiter leaves no parsed text and keeps only the parameters before it
    TEditQueryOptionFrm e;
    e.Init(w.CDS, 2, -1, QString());
    e.ScriptMemo->setPlainText(QStringLiteral("select ~Num~, ~x~, ~y"));
    e.actParseQueryExecute();
    EXPECT_EQ(e.SpQueryEditCDS->FieldByName(QStringLiteral("ParsedBody")).AsString(), QString());
    EXPECT_EQ(e.ParamNameCombo->count(), 2);
    // "x" is not among the stored parameters, so the flag for a new one is set although the parse
    // ended with an error.
    EXPECT_TRUE(e.NewParametr);
    // a list parameter whose lookup text is still the placeholder passes; a disabled delimiter takes the text whole
    e.ScriptMemo->setPlainText(QStringLiteral("select ~~ as a"));
    e.actParseQueryExecute();
    ASSERT_EQ(e.ParamNameCombo->count(), 1);
    EXPECT_EQ(e.ParamNameCombo->itemText(0), QString()) << "two delimiters side by side";
    SetKind(e, QString(), 6);
    EXPECT_TRUE(e.Validate());
    e.DelimiterEd->setEnabled(false);
    e.SpQueryEditCDS->Edit();
    // Without a delimiter there are no markers: the parsed text equals the text typed, "~~"
    // included, and the parameter found a moment ago is dropped from the list.
    e.SpQueryEditCDS->FieldByName(QStringLiteral("Delimiter")).SetValue(Variant::Null());
    e.SpQueryEditCDS->Post();
    e.actParseQueryExecute();
    EXPECT_EQ(e.SpQueryEditCDS->FieldByName(QStringLiteral("ParsedBody")).AsString(), QStringLiteral("select ~~ as a"));
    EXPECT_EQ(e.ParamNameCombo->count(), 0);
    e.actCancelExecute();
}

TEST_F(QueryLibraryTest, ANewQueryIsSavedWithItsParametersAndRunsUnsavedFromTheEditor)
{
    TQueryOptionFrm w;
    ASSERT_TRUE(w.Init(1, QString(), QString(), 0, 0));
    int newID = 0, rows = -1;
    QString ranText;
    // 3 opens the editor on a new query, where 2 above opens it on the current one. The result is
    // true because the query gets saved.
    WithModal<TEditQueryOptionFrm>([&] { EXPECT_TRUE(w.EditQuery(3)); },
        [&](TEditQueryOptionFrm& e) {
            // The id is already there when the editor opens, and the checks below look the saved
            // query up by it.
            newID = e.ID;
            EXPECT_EQ(e.DelimiterEd->Line()->text(), QStringLiteral("~"));
            // run before saving: the result window takes the editor's text
            e.ScriptMemo->setPlainText(QStringLiteral("select a.ID, a.DogNum from AllArendaTableView a where a.IsDopSogl = 0"));
            // The text has no markers, so no parameter dialog comes between and the result window
            // is the next to appear.
            WithModal<TQueryResultFrm>([&] { e.actExecQueryExecute(); },
                [&](TQueryResultFrm& r) {
                    r.TimerTimer();
                    ranText = r.FinalSQL();
                    rows = r.QueryCDS ? r.QueryCDS->RecordCount() : -1;
                });
            Type(e.NameEd, QStringLiteral("Новый запрос"));
            e.ScriptMemo->setPlainText(QStringLiteral("select * from T where A = ~p1~ and B = ~p2~"));
            // The rows of p1 and p2 have to exist before their kinds can be set; with both kinds
            // given, the save has no reason to stop for new parameters.
            e.actParseQueryExecute();
            SetKind(e, QStringLiteral("p1"), 2);
            SetKind(e, QStringLiteral("p2"), 5);
            // Goes through the action itself, so its connection to the save is tested too.
            e.actSave->trigger();
        });
    EXPECT_TRUE(ranText.startsWith(QStringLiteral("select a.ID, a.DogNum"))) << ranText.toStdString();
    EXPECT_EQ(std::to_string(rows), Sql("select count(*) from AllArendaTableView where IsDopSogl = 0"));
    // Stops the test here on a bad id, since the id is built into the statements below.
    ASSERT_GT(newID, 0);
    const std::string id = std::to_string(newID);
    // The theme 1 and the key column "ID" were not typed by anyone: they are the editor's starting
    // values for a new query.
    EXPECT_EQ(Sql("select name || '|' || qlSpTheme_ID || '|' || IDName from qlMain where id = " + id), "Новый запрос|1|ID");
    EXPECT_EQ(Sql("select string_agg(Name || ':' || StrPos || ':' || UseDelimiter, ',' order by OrderNum) from qlParams "
                  "where id > 0 and qlMain_ID = "
                  + id),
        "p1:27:1,p2:36:1");
    EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("id")).AsInteger(), newID) << "the new query is the current row";
}

TEST_F(QueryLibraryTest, AQueryFileCarriesAQueryIntoAnotherThatKeepsItsNameAndId)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("num.xml"));
    TQueryOptionFrm w;
    ASSERT_TRUE(w.Init(1, QString(), QString(), 0, 0));
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(2))));
    {
        TEditQueryOptionFrm e;
        e.Init(w.CDS, 2, -1, QString());
        WithModal<QFileDialog>([&] { e.actSaveToFileExecute(); },
            [&](QFileDialog& d) {
                // The name offered is the query's own name with the extension added.
                EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), QStringLiteral("Договоры аренды по номеру.xml"));
                // This is the object name of the line inside Qt's own file dialog; a dialog drawn
                // by the system would have no such child, and the check after it would stop the
                // test.
                auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); // what the user types
                ASSERT_NE(name, nullptr);
                name->setText(file);
                // accept is protected in QFileDialog but public in QDialog. The call through the
                // base is allowed and, being virtual, still runs the file dialog's own version.
                static_cast<QDialog&>(d).accept();
            });
        e.actCancelExecute();
    }
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const TQueryFile q = QueryFileFromXML(f.readAll());
    // The file carries the theme by its name.
    EXPECT_EQ(q.ThemeName, QStringLiteral("Общие запросы"));
    ASSERT_EQ(q.Params.size(), 1u);
    EXPECT_EQ(q.Params[0].DefaultValue, QStringLiteral("130/%"));

    // Init edits the row that is current in the library's dataset, so the target query is located
    // first.
    ASSERT_TRUE(w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(3))));
    TEditQueryOptionFrm e;
    e.Init(w.CDS, 2, -1, QString());
    // Loading fills the open editor only; the database changes with the save after it.
    e.LoadQuery(file);
    EXPECT_TRUE(e.actSaveExecute()) << (Warnings + Errors).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select name || '|' || ParsedBody from qlMain where id = 3"),
        "Договоры аренды с задолженностью|select a.ID, a.DogNum, a.DogDat, a.BegDat from AllArendaTableView a where "
        "a.IsDopSogl = 0 and a.DogNum like  order by a.ID");
    // 108 characters stand before the marker, hence 109. The kind 2 and the default "130/%" have
    // come over from the file.
    EXPECT_EQ(Sql("select string_agg(Name || ':' || StrPos || ':' || qlSpParamType_ID || ':' || DefaultValue, ',') from "
                  "qlParams where qlMain_ID = 3"),
        "Num:109:2:130/%");
    EXPECT_EQ(Sql("select count(*) from qlParams where qlMain_ID = 2"), "1") << "the source query keeps its parameter";
}

// The library opened from the main menu and its query editor join their plug-ins: the plug-in reads the
// library's type and queries, puts a button on its tool bar and an item into its grid popup (the only
// menu), reads the editor's query and shows its warning, and gets a button on the editor's second tool
// bar but not on a third; a library a plug-in opens for its own query type carries that type.
TEST_F(QueryLibraryPluginsTest, TheLibraryAndItsEditorCarryTheirPlugInsTypeButtonsAndWarning)
{
    // the query's name as the editor shows it, in the plug-in's letters
    const std::string QueryName2 = Sql("select regexp_replace(name, '[^ -~]', '?', 'g') from qlMain where id = 2");
    TMain main(*FDM);
    int rows = -1;
    bool libraryButton = false, popupItem = false, warningShown = false, editorButton = false;
    QString warningText;
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("ManageQueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            rows = w.CDS->RecordCount();
            // The button is found by the text the plug-in gave it and triggered as a click would
            // do; the plug-in writes a line for it, which is checked at the end.
            if (QAction* b = ActionNamed(w.ActionToolBar1->actions(), QStringLiteral("Plugin query button"))) {
                libraryButton = true;
                b->trigger();
            }
            popupItem = ActionNamed(w.GridPopupMenu->actions(), QStringLiteral("Plugin query item")) != nullptr;
            ASSERT_TRUE(w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(2))));
            WithModal<TEditQueryOptionFrm>([&] { w.EditQuery(2); },
                [&](TEditQueryOptionFrm& e) {
                    // isVisibleTo asks whether the panel would show if the editor does, so the
                    // answer does not depend on the state of the windows around it.
                    warningShown = e.PanelWarning->isVisibleTo(&e);
                    warningText = e.cxLabel2->text();
                    if (QAction* b = ActionNamed(e.ActionToolBar2->actions(), QStringLiteral("Plugin editor button"))) {
                        editorButton = true;
                        b->trigger();
                    }
                    e.actCancelExecute();
                });
        });
    EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(QLatin1Char('\n')).toStdString();
    // The number of rows is left open as %1 because the same line is compared twice, the second
    // time cut up for another type. It also records that the grid's second menu was refused to the
    // plug-in.
    const QString libraryLine
        = QStringLiteral("InitQueryLibrary [] rows %1 separator accepted button accepted menu1 accepted menu2 refused");
    EXPECT_EQ(PluginLog(QStringLiteral("InitQueryLibrary")), libraryLine.arg(rows).toStdString());
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(libraryButton && popupItem);
    EXPECT_EQ(PluginLog(QStringLiteral("InitQueryEditor")),
        "InitQueryEditor [] id 2 bar2 accepted bar3 refused NameEd [" + QueryName2 + "]");
    EXPECT_TRUE(warningShown);
    EXPECT_EQ(warningText, QStringLiteral("Plugin warning"));
    EXPECT_TRUE(editorButton);
    // The log keeps the order of the two clicks, the library first and then the editor.
    EXPECT_EQ(PluginLog(QStringLiteral("Button ")), "Button library|Button editor");

    // the plug-in's own library: its type reaches the plug-ins, and none of the program's queries
    InstallPluginWindowServices();
    const QString type = QStringLiteral("{0B7E1D2C-3A4F-4C5D-8E6F-7A8B9C0D1E2F}");
    OPText caption(QStringLiteral("Запросы модуля"));
    OPText guid(type);
    WithModal<TQueryOptionFrm>(
        [&] { EXPECT_EQ(client::plugins::PluginUtils()->ShowQueryLibraryForm(caption, guid, -1, 0), OP_S_OK); },
        [&](TQueryOptionFrm&) {});
    // The log goes on growing, so the line of the first library is still in it and the new one
    // comes after the bar. The new line has the type in its brackets and 0 rows; the rest, from "
    // separator" on, is cut from the first line because it has to be the same.
    EXPECT_EQ(PluginLog(QStringLiteral("InitQueryLibrary")),
        (libraryLine.arg(rows) + QLatin1Char('|') + QStringLiteral("InitQueryLibrary [%1] rows 0").arg(type)
            + libraryLine.mid(libraryLine.indexOf(QStringLiteral(" separator"))))
            .toStdString());
}

// The editor's theme box offers, while down, only the themes of the query's type: a plug-in's theme stays out
// of the program's own queries, and the whole book comes back when it closes.
TEST_F(QueryLibraryTest, TheEditorsThemeBoxOffersOnlyTheThemesOfTheQuerysType)
{
    // The theme is put into the book before the windows open, so they load it with the others. The
    // select at the end gives the helper, which returns a value as text, something to return.
    Sql("insert into qlSpTheme (ID, Name, TypeGUID) values (90, 'Запросы модуля', '{0B7E1D2C-3A4F-4C5D-8E6F-7A8B9C0D1E2F}'); "
        "select 1");
    TMain main(*FDM);
    InstallWindowHooks(); // the lists narrowed as the program narrows them
    // Gives the themes seen while the box is down. The narrowing hides rows of the popup's list
    // and leaves the entries in the box, so the box has to be opened first and each row asked
    // whether it is hidden; itemText alone would give the whole book.
    const auto dropped = [](TEditQueryOptionFrm& e) {
        auto* inner = static_cast<ui::TLookupCombo*>(e.ThemeLookup->InnerWidget());
        inner->showPopup();
        QStringList names;
        auto* view = qobject_cast<QListView*>(inner->view());
        for (int i = 0; i < inner->count(); ++i)
            if (!inner->itemText(i).isEmpty() && !(view && view->isRowHidden(i)))
                names << inner->itemText(i);
        inner->hidePopup();
        // Lets whatever the closing has left in the event queue run before the box is looked at
        // again.
        QApplication::processEvents();
        return names.join(QLatin1Char('|'));
    };
    QString own, afterwards, plugin;
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("ManageQueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            ASSERT_TRUE(w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(2))));
            WithModal<TEditQueryOptionFrm>([&] { w.EditQuery(2); },
                [&](TEditQueryOptionFrm& e) {
                    own = dropped(e);
                    auto* inner = static_cast<ui::TLookupCombo*>(e.ThemeLookup->InnerWidget());
                    auto* view = qobject_cast<QListView*>(inner->view());
                    int shown = 0;
                    // Starts at 1 to pass over the empty entry and counts the rows that are not
                    // hidden now that the box is closed. The two demo themes and the one inserted
                    // above make the 3 expected below.
                    for (int i = 1; i < inner->count(); ++i)
                        shown += view && view->isRowHidden(i) ? 0 : 1;
                    afterwards = QString::number(shown);
                    e.actCancelExecute();
                });
            TEditQueryOptionFrm e;
            // Mode 3 with a type given: a new query that belongs to the plug-in, opened on the
            // same library dataset once the first editor has closed.
            e.Init(w.CDS, 3, -1, QStringLiteral("{0B7E1D2C-3A4F-4C5D-8E6F-7A8B9C0D1E2F}"));
            plugin = dropped(e);
            e.actCancelExecute();
        });
    EXPECT_EQ(own, QStringLiteral("Общие запросы|Реестры пользовательских карточек")) << own.toStdString();
    EXPECT_EQ(afterwards, QStringLiteral("3"));
    // a new query starts on the first theme, which stays shown beside the plug-in's own
    EXPECT_TRUE(plugin.contains(QStringLiteral("Запросы модуля"))) << plugin.toStdString();
    EXPECT_FALSE(plugin.contains(QStringLiteral("Реестры пользовательских карточек"))) << plugin.toStdString();
}

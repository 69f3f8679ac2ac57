// The catalogue of reports and the links of reports to object types over a real ormhost on the demo database: opened from the
// settings menu, a change saved and found again, a refused save, deletion clearing the links to the report, the mass import of a
// folder, a new report, and closing without saving.
#include "client/reports/ManageReportsForm.h"
#include "MainWindowFixture.h"
#include "client/reports/ManageRepObjForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenuCommands.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// Fixture for the catalogue window. Every test starts with the same two rows, 96801 and 96802, and
// drives the window through its modal loop. Results are read back with SQL, so an expectation
// after the window has closed speaks of the server's rows and not of the client's dataset.
class ManageReportsFormTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function, so the flag is
        // checked here before any SQL runs.
        if (HasFatalFailure())
            return;
        // two reports of the test's own, the second linked to the first
        Exec("delete from SpReports where ID in (96801, 96802, 96803)");
        // The bodies are stored as bytes, so the tests read them back with convert_from. Format 2
        // is the one ReportFormatOfFile gives for .fr3 and format 3 the one for .dot; the import
        // test relies on the two rows differing in this.
        Exec("insert into SpReports (ID, Name, SpReportTheme_ID, IsShow, SpFormatReport_ID, IsDel, Body) values"
             " (96801, 'Проба А', 1, 'Y', 2, 'N', convert_to('<Report/>', 'UTF8')),"
             " (96802, 'Проба Б', 1, 'Y', 3, 'N', convert_to('word', 'UTF8'))");
        // The link runs from 96802 to 96801. Deleting 96801 therefore has a link to clear, and
        // linking 96801 to 96802 closes a loop.
        Exec("update SpReports set LinkedSpReport_ID = 96801 where ID = 96802");
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown after a failed test too, so the rows go in either case. A
        // report that a test adds gets another ID and has to be removed by that test.
        Exec("delete from SpReports where ID in (96801, 96802, 96803)");
        MainWindowBaseTest::TearDown();
    }
    void Exec(const std::string& ASql)
    {
        PgConn c = Db();
        PgExec(c.get(), ASql);
    }
    // Runs AOnWindow on the catalogue the settings menu opens; the window closes afterwards as the
    // user closes it (a question on closing is answered from the answers left).
    void WithCatalogue(TMain& AMain, const std::function<void(TManageReportsFrm&)>& AOnWindow)
    {
        const TMenuCommandRow* row = nullptr;
        for (const TMenuCommandRow& r : MainMenuCommandRows())
            if (QLatin1String(r.Name) == QLatin1String("ManageReportsN"))
                row = &r;
        // This returns from WithCatalogue only; the calling test goes on with its own
        // expectations.
        ASSERT_TRUE(row);
        bool seen = false;
        // RunMenuCommand does not return while the modal window is open, so the work on the window
        // has to come from a timer that fires inside the window's own event loop.
        QTimer t;
        t.setInterval(50);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<TManageReportsFrm*>(QApplication::activeModalWidget());
            // The timer keeps ticking, also while AOnWindow has a nested event loop running.
            // Without the flag, set before the call, the callback could be entered a second time
            // for the same window. The cast gives null as long as no modal window, or one of
            // another type, is active.
            if (!w || seen)
                return;
            seen = true;
            // Qt does not support exceptions leaving a slot. Caught here, the exception becomes a
            // test failure and the window is still closed below, so the test does not hang in the
            // modal loop.
            try {
                AOnWindow(*w);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            if (w->isVisible())
                w->close();
            // The first close may be turned down by the question on unsaved changes. Answer 1
            // accepts losing them, which lets RunMenuCommand return.
            if (w->isVisible()) {
                Answers = {1};
                w->close();
            }
        });
        t.start();
        RunMenuCommand(*row, *AMain.Reestrs);
        // Catches a command that returned without showing the window; the expectations inside
        // AOnWindow would otherwise be skipped silently.
        EXPECT_TRUE(seen);
    }
    std::string Report(int AID, const char* AField)
    {
        // AField goes into the statement as it stands, so it can be an expression such as
        // convert_from(Body, 'UTF8'). A null comes back as '<null>' and so differs from an empty
        // string.
        return Sql(
            "select coalesce(" + std::string(AField) + "::text, '<null>') from SpReports where ID = " + std::to_string(AID));
    }
};

} // namespace

// The code is the number before the first underscore, and 0 stands for no usable code: "12.fr3"
// has no underscore, "_12.xlt" nothing before it, and "x_12.frf" no number there. The format
// depends on the extension alone, in either letter case, and is 0 for an unknown one such as .xml.
TEST(ManageReportsFiles, TheReportOfAFileAndItsFormat)
{
    struct TCase {
        const char* File;
        int ID, Format;
    };
    const TCase cases[] = {{"12_x.fr3", 12, 2}, {"12_Акт сверки.DOT", 12, 3}, {"7_.ott", 7, 4}, {"abc.xml", 0, 0},
        {"_12.xlt", 0, 5}, {"x_12.frf", 0, 1}, {"0_zero.fr3", 0, 2}, {"12.fr3", 0, 2}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_EQ(ReportIDFromFileName(QString::fromUtf8(c.File)), c.ID);
        EXPECT_EQ(ReportFormatOfFile(QString::fromUtf8(c.File)), c.Format);
    }
}

TEST_F(ManageReportsFormTest, TheSettingsMenuShowsTheDemoCatalogueAndAChangedNameIsSavedAndFoundAgain)
{
    TMain main(*FDM);
    QStringList names;
    QString title;
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        title = w.windowTitle();
        for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
            names << w.CDS->FieldByName(QStringLiteral("Name")).AsString();
        // The loop above left the dataset at its end, so the row has to be located again before it
        // is edited.
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(96801))));
        EXPECT_FALSE(w.ChooseBtn->isEnabled()); // not opened for choosing
        w.CDS->Edit();
        w.CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("Проба А (новая)"));
        // There is no Post before the click: the save itself has to take a row that is still in
        // edit.
        w.SaveBtn->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(title, QStringLiteral("Настройка отчетов и печатных форм"));
    for (const char* demo : {"Реестр договоров аренды", "Акт сверки расчетов", "Уведомление об изменении арендной платы"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(demo))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(Report(96801, "Name"), "Проба А (новая)");
    QString again;
    // A second opening shows that the catalogue also reads the new name back, beyond the SQL check
    // above.
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(96801))));
        again = w.CDS->FieldByName(QStringLiteral("Name")).AsString();
    });
    EXPECT_EQ(again, QStringLiteral("Проба А (новая)"));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ManageReportsFormTest, ALinkThatMakesACycleIsRefusedAndTheDatabaseKeepsItsLinks)
{
    TMain main(*FDM);
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(96801))));
        w.CDS->Edit();
        // 96802 already links to 96801, so this value would give 96801 → 96802 → 96801.
        w.CDS->FieldByName(QStringLiteral("LinkedSpReport_ID")).SetValue(Variant(int32_t(96802)));
        // The message to the user is collected in Errors, while EAbort only stops the Post.
        EXPECT_THROW(w.CDS->Post(), EAbort);
        // the row is left in edit with the link cleared; posting it takes the cleared link
        ASSERT_EQ(w.CDS->State(), db::dsEdit);
        EXPECT_TRUE(w.CDS->FieldByName(QStringLiteral("LinkedSpReport_ID")).IsNull());
        w.SaveBtn->click();
    });
    EXPECT_EQ(Report(96801, "LinkedSpReport_ID"), "<null>");
    EXPECT_EQ(Report(96802, "LinkedSpReport_ID"), "96801");
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_TRUE(Errors.front().startsWith(QStringLiteral("В связанных отчетах обнаружена циклическая ссылка!")))
        << Errors.front().toStdString();
}

TEST_F(ManageReportsFormTest, DeletingAReportClearsTheLinksToItAndTheSaveSendsBoth)
{
    TMain main(*FDM);
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(96801))));
        // The answer has to be queued before the click, since the question is asked and answered
        // within it.
        Answers = {1}; // "Да"
        w.DeleteBtn->click();
        EXPECT_EQ(Questions.value(0), QStringLiteral("Вы действительно хотите удалить указанный отчет?"));
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(96802))));
        // The link is cleared in the client's dataset at once, by the deletion and not by the
        // later save.
        EXPECT_TRUE(w.CDS->FieldByName(QStringLiteral("LinkedSpReport_ID")).IsNull());
        // nothing reached the server yet
        EXPECT_EQ(Report(96801, "ID"), "96801");
        w.SaveBtn->click();
    });
    // The row is counted instead of read through Report, which needs a row to return a value.
    EXPECT_EQ(Sql("select count(*) from SpReports where ID = 96801"), "0");
    EXPECT_EQ(Report(96802, "LinkedSpReport_ID"), "<null>");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

// The folder holds one file for each outcome: 96801 fits and is loaded, 96802 is a .fr3 file for a
// report of format 3 and is refused, "abc.fr3" has no code and leads to a question, and 96899 is a
// code the catalogue does not have.
TEST_F(ManageReportsFormTest, TheMassImportLoadsFilesByTheirCodeAndRefusesAFileOfAnotherFormat)
{
    QTemporaryDir dir;
    // The file is closed when f goes out of scope, so its content is on disk before the import
    // reads it.
    auto file = [&](const QString& AName, const QByteArray& ABody) {
        QFile f(dir.filePath(AName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABody);
    };
    file(QStringLiteral("96801_Проба.fr3"), "<Report Name=\"новый\"/>");
    file(QStringLiteral("96802_Проба.fr3"), "not a word template"); // report 96802 is a Word template
    file(QStringLiteral("abc.fr3"), "x");
    file(QStringLiteral("96899_нет.fr3"), "x");
    TMain main(*FDM);
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        Answers = {1}; // "Продолжить" after "abc.fr3"
        w.ImportReportFiles(dir.path());
        EXPECT_TRUE(
            Questions.contains(QStringLiteral("Не удалось определить идентификатор печатной формы для файла \"abc.fr3\"")))
            << Questions.join(QLatin1Char('\n')).toStdString();
        w.SaveBtn->click();
    });
    EXPECT_EQ(Report(96801, "convert_from(Body, 'UTF8')"), "<Report Name=\"новый\"/>");
    // The insert in SetUp gives no ChangeDat, so a value here comes from the import and its save.
    EXPECT_NE(Report(96801, "ChangeDat"), "<null>");
    EXPECT_EQ(Report(96802, "convert_from(Body, 'UTF8')"), "word");
    EXPECT_TRUE(Warnings.contains(QStringLiteral("Печатная форма с кодом 96899 не найдена в списке!")))
        << Warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Warnings.contains(
        QStringLiteral("Файл \"96802_Проба.fr3\" не подходит печатной форме с кодом 96802: ожидается файл \".dot\"!")))
        << Warnings.join(QLatin1Char('\n')).toStdString();

    // "Прервать" ends the import before the files that follow
    Exec("update SpReports set Body = convert_to('<Report/>', 'UTF8') where ID = 96801");
    // The new name still has no code before an underscore, but it sorts ahead of
    // "96801_Проба.fr3". The question therefore comes before the valid file is reached.
    QFile::rename(dir.filePath(QStringLiteral("abc.fr3")), dir.filePath(QStringLiteral("0000.fr3")));
    Questions.clear();
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        Answers = {2};
        w.ImportReportFiles(dir.path());
        // One question and no more: after answer 2 the import does not go on to other files.
        EXPECT_EQ(Questions.size(), 1);
        // Saving makes the check below meaningful: had the import loaded 96801 before stopping,
        // the new body would now be on the server.
        w.SaveBtn->click();
    });
    EXPECT_EQ(Report(96801, "convert_from(Body, 'UTF8')"), "<Report/>");
}

TEST_F(ManageReportsFormTest, ANewReportTakesItsFormatFromItsFileAndAWordReportNeedsOne)
{
    QTemporaryDir dir;
    const QString word = dir.filePath(QStringLiteral("Письмо арендатору.dot"));
    {
        QFile f(word);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("dot body");
    }
    TMain main(*FDM);
    int added = 0;
    QStringList formats;
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        // the dialog as the user fills it: first a Word report without a file, then with one
        int step = 0;
        // The hook stands in for running the dialog, and its result tells the form whether the
        // dialog was accepted. It is called once for each click on AddBtn: step is 0 the first
        // time, which ends as a cancelled dialog, and 1 the second time, which goes on to pick a
        // file.
        w.ExecNewReportDlg = [&](TNewReportDlg& d) -> bool {
            for (int i = 0; i < d.FormatEdit->count(); ++i)
                formats << QString::number(d.FormatEdit->itemData(i).toInt());
            d.ThemeEdit->setCurrentIndex(0);
            // The format is found by its item data, because its position in the list need not
            // equal its number.
            d.FormatEdit->setCurrentIndex(d.FormatEdit->findData(3));
            d.NameEdit->setText(QStringLiteral("Письмо"));
            d.OkBtn->click();
            EXPECT_EQ(Warnings.value(0), QStringLiteral("Не указан файл отчета!"));
            // The refused OK must leave the dialog unaccepted, or a Word report without a body
            // would be added.
            EXPECT_FALSE(d.result() == QDialog::Accepted);
            if (step++ == 0)
                return false;
            EXPECT_FALSE(d.SetFile(dir.filePath(QStringLiteral("a.txt"))));
            EXPECT_EQ(Errors.value(0), QStringLiteral("Формат файла не поддерживается!"));
            // The expected message is removed here so that the check for no errors at the end of
            // the test still holds.
            Errors.clear();
            // Name and format are emptied so that the values checked next can only come from
            // SetFile: the name from the file name without its extension, the format from .dot.
            d.NameEdit->clear();
            d.FormatEdit->setCurrentIndex(-1);
            EXPECT_TRUE(d.SetFile(word));
            EXPECT_EQ(d.NameEdit->text(), QStringLiteral("Письмо арендатору"));
            EXPECT_EQ(d.FormatEdit->currentData().toInt(), 3);
            d.OkBtn->click();
            return d.result() == QDialog::Accepted;
        };
        const int before = w.CDS->RecordCount();
        w.AddBtn->click();
        // A cancelled dialog must leave no half-made row in the dataset.
        EXPECT_EQ(w.CDS->RecordCount(), before);
        w.AddBtn->click();
        added = w.AddedReportID;
        EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("ID")).AsInteger(), added);
        w.SaveBtn->click();
    });
    // Format 1 is recognised for existing .frf files, as the file name test shows, but is not
    // offered for a new report.
    EXPECT_FALSE(formats.contains(QStringLiteral("1")));
    // Stays 0 if the window's callback did not get as far as adding, and the SQL below needs a
    // real ID.
    ASSERT_GT(added, 0);
    EXPECT_EQ(Report(added, "Name"), "Письмо арендатору");
    EXPECT_EQ(Report(added, "SpFormatReport_ID"), "3");
    EXPECT_EQ(Report(added, "IsShow"), "N");
    EXPECT_EQ(Report(added, "convert_from(Body, 'UTF8')"), "dot body");
    // TearDown deletes fixed IDs only, so this row is removed here.
    Exec("delete from SpReports where ID = " + std::to_string(added));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ManageReportsFormTest, ClosingWithoutSavingAsksAndLeavesTheServerCopy)
{
    TMain main(*FDM);
    WithCatalogue(main, [&](TManageReportsFrm& w) {
        ASSERT_TRUE(w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(96801))));
        w.CDS->Edit();
        w.CDS->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("не сохранится"));
        // Posts to the client's dataset only; this is what makes the close below ask about lost
        // changes.
        w.CDS->Post();
        Answers = {2}; // "Отмена": the window stays
        w.close();
        EXPECT_TRUE(w.isVisible());
        Answers = {1}; // "Да": the changes go
        w.close();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(Questions.value(0), QStringLiteral("Вы действительно хотите выйти с потерей сделанных \r\nизменений?"));
    });
    EXPECT_EQ(Report(96801, "Name"), "Проба А");
}

TEST_F(ManageReportsFormTest, ChoosingAReportLeavesItInTheChoice)
{
    TMain main(*FDM);
    // The choice is shared state, so it is reset to keep an earlier selection from passing for
    // this one.
    services::SprChoice().Choose = false;
    bool chosen = false;
    QTimer t;
    t.setInterval(50);
    bool seen = false;
    // WithCatalogue cannot serve here, as it opens the window from the menu. ShowManageReports
    // opens it for choosing, with a report to start on, and blocks until the window closes.
    QObject::connect(&t, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<TManageReportsFrm*>(QApplication::activeModalWidget());
        if (!w || seen)
            return;
        seen = true;
        EXPECT_EQ(w->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 96802); // the report asked for
        EXPECT_TRUE(w->ChooseBtn->isEnabled());
        // Choosing also closes the window, which lets ShowManageReports return true.
        w->ChooseBtn->click();
    });
    t.start();
    chosen = services::ShowManageReports(96802, true);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(chosen);
    EXPECT_EQ(services::SprChoice().ID, 96802);
    EXPECT_EQ(services::SprChoice().Name.AsString(), QStringLiteral("Проба Б"));
}

namespace {

// The links of reports to object types, opened from the settings menu over the demo database.
class ManageRepObjFormTest : public MainWindowBaseTest {
protected:
    // Works as WithCatalogue does, with one difference: answer 1 is set before the close in any
    // case, so a link left unsaved is dropped and answers the test left over are replaced.
    void WithLinks(TMain& AMain, const std::function<void(TManageRepObjFrm&)>& AOnWindow)
    {
        const TMenuCommandRow* row = nullptr;
        for (const TMenuCommandRow& r : MainMenuCommandRows())
            if (QLatin1String(r.Name) == QLatin1String("ManageRepObjN"))
                row = &r;
        ASSERT_TRUE(row);
        bool seen = false;
        QTimer t;
        t.setInterval(50);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<TManageRepObjFrm*>(QApplication::activeModalWidget());
            if (!w || seen)
                return;
            seen = true;
            try {
                AOnWindow(*w);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            Answers = {1};
            if (w->isVisible())
                w->close();
        });
        t.start();
        RunMenuCommand(*row, *AMain.Reestrs);
        EXPECT_TRUE(seen);
    }
    // Lists the rows the current filter lets through, as "type:report name", and leaves the
    // dataset at its end.
    QStringList Rows(TManageRepObjFrm& w)
    {
        QStringList r;
        for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
            r << QStringLiteral("%1:%2")
                     .arg(w.CDS->FieldByName(QStringLiteral("SpRepObj_Id")).AsInteger())
                     .arg(w.CDS->FieldByName(QStringLiteral("Name")).AsString());
        return r;
    }
    // The typed code as the user leaves the box.
    static void TypeCode(TManageRepObjFrm& w, const QString& ACode)
    {
        w.ReportEdit->setText(ACode);
        // setText clears the modified flag and does not emit editingFinished, so both are supplied
        // by hand to look like typing.
        w.ReportEdit->setModified(true);
        emit w.ReportEdit->editingFinished();
    }
};

} // namespace

TEST_F(ManageRepObjFormTest, TheDemoLinksShowByTypeAndTwoNewLinksTakeTheNextServerCodes)
{
    TMain main(*FDM);
    // Taken before the window opens, so the two new links can be told from the demo rows and are
    // expected at max + 1 and max + 2.
    const int max = std::stoi(Sql("select max(ID) from RepObj"));
    QStringList all, leases;
    std::vector<int> ids;
    WithLinks(main, [&](TManageRepObjFrm& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Настройка привязки печатных форм к объектам учета"));
        // the columns in the window's order, not in the dataset's
        QStringList columns;
        QHeaderView* header = w.cxGridDBTableView1->header();
        // The header is walked by visual position and mapped to the model's column, so moved
        // columns are compared as shown and hidden ones are left out.
        for (int v = 0; v < header->count(); ++v)
            if (const int logical = header->logicalIndex(v); !header->isSectionHidden(logical))
                columns << w.cxGridDBTableView1->model()->headerData(logical, Qt::Horizontal).toString();
        EXPECT_EQ(columns,
            (QStringList {QStringLiteral("Тип объекта учета"), QStringLiteral("Печатная форма"),
                QStringLiteral("Код печатной формы"), QStringLiteral("Описание"), QStringLiteral("Рабочее наименование")}));
        all = Rows(w);
        w.ApplyTypeFilter(165);
        leases = Rows(w);
        // two links before saving, the second after the first was posted by the next "Добавить"
        for (const char* code : {"2", "4"}) {
            w.AddBtn->click();
            // The ID is there as soon as the row is added, before anything is saved.
            ids.push_back(w.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
            EXPECT_EQ(w.CDS->FieldByName(QStringLiteral("SpRepObj_Id")).AsInteger(), 165); // the filter's type
            TypeCode(w, QString::fromLatin1(code));
        }
        // The label follows the code typed last, which is 4.
        EXPECT_EQ(w.ReportNameLabel->text(), QStringLiteral("Протокол массовой операции"));
        w.SaveBtn->click();
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(all.size(), 9) << all.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(leases,
        (QStringList {QStringLiteral("165:Реестр договоров аренды"), QStringLiteral("165:Акт сверки расчетов"),
            QStringLiteral("165:Справка о платежах за период"), QStringLiteral("165:Справка по договору аренды (шаблон Writer)"),
            QStringLiteral("165:Договор аренды кратко")}));
    EXPECT_EQ(ids, (std::vector<int> {max + 1, max + 2}));
    EXPECT_EQ(Sql("select string_agg(SpRepObj_Id || ':' || SpReports_ID, ',' order by ID) from RepObj where ID > "
                  + std::to_string(max)),
        "165:2,165:4");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ManageRepObjFormTest, TypedReportCodesAreCheckedAgainstTheWholeCatalogueAndClosingDropsTheLink)
{
    TMain main(*FDM);
    const std::string before = Sql("select count(*) from RepObj");
    WithLinks(main, [&](TManageRepObjFrm& w) {
        w.ApplyTypeFilter(250);
        w.AddBtn->click();
        w.SaveBtn->click();
        EXPECT_TRUE(w.isVisible());
        // the report codes a user types; report 3 is hidden by the catalogue's own filter
        db::TDataSet& reports = services::Services().DataSets().DataSet(QStringLiteral("SpReportsCDS"));
        // The filter leaves only report 1 in the shared dataset. Code 3 is still accepted below,
        // so the check must look past this filter.
        reports.SetFilter(QStringLiteral("ID=1"));
        reports.SetFiltered(true);
        struct TCase {
            const char* Code;
            bool Taken;
            const char* Message;
        };
        const TCase cases[] = {{"", false, "Печатная форма не указана!!!"}, {"abc", false, "Для отмены нажмите ESC!"},
            {"99999", false, "Отчет с идентификатором 99999 не найден!"}, {"3", true, nullptr}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Code);
            // A refusal may arrive as an error or as a warning, so both lists are emptied for each
            // case and compared together.
            Errors.clear();
            Warnings.clear();
            EXPECT_EQ(w.ReportEditValidate(QString::fromLatin1(c.Code)), c.Taken);
            const QStringList shown = Errors + Warnings;
            EXPECT_EQ(shown, c.Message ? QStringList {QString::fromUtf8(c.Message)} : QStringList {});
        }
        // The accepted code 3 has also filled in the report's name on the link's row.
        EXPECT_EQ(
            w.CDS->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Уведомление об изменении арендной платы"));
    });
    EXPECT_EQ(Sql("select count(*) from RepObj"), before); // closed without saving
}

TEST_F(ManageRepObjFormTest, ASaveTheRulesRefuseLeavesTheDatabaseAsItWas)
{
    TMain main(*FDM);
    const std::string before = Sql("select count(*) from RepObj");
    QStringList shown;
    WithLinks(main, [&](TManageRepObjFrm& w) {
        w.ApplyTypeFilter(250);
        w.AddBtn->click();
        // Leaves only the messages of the save in the list, which is then compared as a whole.
        Errors.clear();
        w.SaveBtn->click();
        // Copied before WithLinks closes the window, so that messages from the closing cannot mix
        // in.
        shown = Errors;
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(shown, QStringList {QStringLiteral("Не указана печатная форма!")});
    EXPECT_EQ(Sql("select count(*) from RepObj"), before);
}

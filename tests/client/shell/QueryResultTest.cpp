// The result window of a query over a real ormhost on the demo database: the XML answer saved as its
// document, the JSON file a query names, the id column of the cards, errors of a text, a given text's
// controls and log entry, and the rows handed to a mass operation.
#include "client/reports/QueryResult.h"
#include "ReportsFixture.h"
#include "client/massops/MassOperForm.h"
#include "client/services/exports/Dbf.h"
#include "client/services/exports/ReportFiles.h"
#include "db/ClientDataSet.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

const char* const kXml = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><Root><Row ID=\"1\" Name=\"Дом\"/></Root>";

class QueryResultTest : public ReportsWindowTest {
protected:
    // A library query of the demo's first theme without parameters.
    void AddQuery(int AID, const std::string& ABody, const std::string& AResultFile, const std::string& AIDName = "ID")
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into qlMain (ID, Name, qlSpTheme_ID, qlSpObjType_ID, IDName, Body, ParsedBody, Delimiter, ResultFileName, "
            "IsDel) "
            "values ("
                + std::to_string(AID) + ", 'Проверочный " + std::to_string(AID) + "', 1, 1, '" + AIDName + "', $$" + ABody
                + "$$, $$" + ABody + "$$, '~', " + (AResultFile.empty() ? std::string("null") : "$$" + AResultFile + "$$")
                + ", 'N')");
    }
    void TearDown() override
    {
        PgConn c = Db();
        PgExec(c.get(), "delete from qlMain where ID > 900000");
        ReportsWindowTest::TearDown();
    }
    // The window of the query, its run done at once instead of a second after it shows.
    void WithResult(const std::function<void()>& AOpen, const std::function<void(TQueryResultFrm&)>& AOnRun)
    {
        WithModal<TQueryResultFrm>(AOpen, [&](TQueryResultFrm& r) {
            EXPECT_TRUE(r.Timer->isActive()) << "the run waits for the window to show";
            AOnRun(r);
        });
    }
};

} // namespace

TEST_F(QueryResultTest, AnXmlAnswerIsSavedAsItsDocumentAndTheWindowClosesUnlessTheDialogIsCancelled)
{
    QTemporaryDir dir;
    // a name with a folder part: the folder is made, the dialog opens in it
    const QString folder = dir.filePath(QStringLiteral("sub/deeper"));
    AddQuery(900001, std::string("select '") + kXml + "' as XMLData",
        QDir::toNativeSeparators(folder).replace('/', '\\').toStdString() + "\\map");
    QString proposed, dirShown;
    bool closed = false;
    WithResult([&] { services::ShowQueryResultByID(900001); },
        [&](TQueryResultFrm& r) {
            WithModal<QFileDialog>([&] { r.TimerTimer(); },
                [&](QFileDialog& d) {
                    dirShown = d.directory().absolutePath();
                    proposed = d.selectedFiles().value(0);
                    static_cast<QDialog&>(d).accept(); // the proposed name
                });
            closed = !r.isVisible();
        });
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dirShown, QDir(folder).absolutePath());
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/map.xml"))) << proposed.toStdString();
    EXPECT_TRUE(closed);
    QFile saved(QDir(folder).filePath(QStringLiteral("map.xml")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // the Windows code page the document declares, nothing added
    EXPECT_EQ(saved.readAll(), client::services::EncodeCodePage(QString::fromUtf8(kXml), false));

    // a given text has no file name: a new one on the desktop; cancelled, the window stays with its row
    bool open = false;
    QString qty, cancelledName;
    WithResult(
        [&] {
            services::ShowQueryResultBySQL(QStringLiteral("select '%1' as X").arg(QString::fromUtf8(kXml)), QString(), QString());
        },
        [&](TQueryResultFrm& r) {
            WithModal<QFileDialog>([&] { r.TimerTimer(); },
                [&](QFileDialog& d) {
                    cancelledName = QFileInfo(d.selectedFiles().value(0)).fileName();
                    d.reject();
                });
            open = r.isVisible();
            qty = r.QtyLbl->text();
        });
    EXPECT_TRUE(open);
    EXPECT_EQ(qty, QStringLiteral("1"));
    EXPECT_EQ(cancelledName.size(), 36 + 4) << cancelledName.toStdString(); // a GUID without braces and ".xml"
}

TEST_F(QueryResultTest, AJsonResultFileChoosesJsonAndTheRowsGoStraightIntoIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Leases.Json"));
    AddQuery(900002, "select a.ID, a.DogNum from AllArendaTableView a where a.IsDopSogl = 0 order by a.ID", file.toStdString());
    QString chosen;
    WithResult([&] { services::ShowQueryResultByID(900002); },
        [&](TQueryResultFrm& r) {
            r.TimerTimer();
            chosen = r.SaveResultCombo->currentText();
            EXPECT_TRUE(r.SaveBtn->isEnabled());
            r.SaveBtn->click();
        });
    EXPECT_EQ(chosen, QStringLiteral("JSON"));
    EXPECT_TRUE(Infos.contains(QStringLiteral("Выгрузка в JSON завершена!"))) << Infos.join(QLatin1Char('|')).toStdString();
    QFile json(file);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    const QJsonArray rows = QJsonDocument::fromJson(json.readAll()).array();
    EXPECT_EQ(std::to_string(rows.size()), Sql("select count(*) from AllArendaTableView where IsDopSogl = 0"));
    // the run and the export in the user's log, naming the query
    EXPECT_EQ(Sql("select string_agg(Oper_ID::text || ':' || Tables, ',' order by ID) from UserOper where qlMain_ID = 900002"),
        "61:Проверочный 900002,65:Проверочный 900002");
}

TEST_F(QueryResultTest, TheCardOpensByTheNamedColumnOrTheFirstOfTheUsualNames)
{
    struct TCase {
        const char* SQL;
        const char* IDName;
        const char* Found;
    };
    const TCase cases[]
        = {{"select 5 as \"Код объекта\", 'x' as n", "", "Код объекта"}, {"select 3 as ObjX, 4 as ID", "objx", "objx"},
            {"select 4 as ID, 5 as \"Код\"", "Nope", "id"}, {"select 7 as n, 'b' as m", "", "n"}, {"select 'a' as n", "", ""}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.SQL);
        Warnings.clear();
        QString found;
        WithResult([&] { services::ShowQueryResultBySQL(QString::fromUtf8(c.SQL), QString::fromUtf8(c.IDName), QString()); },
            [&](TQueryResultFrm& r) {
                r.TimerTimer();
                found = r.ObjectIDFieldName();
                if (found.isEmpty())
                    r.ShowCardBtn->click();
            });
        EXPECT_EQ(found.toLower(), QString::fromUtf8(c.Found).toLower());
        if (found.isEmpty()) {
            EXPECT_EQ(Warnings, QStringList {QStringLiteral("Не указано или неправильно указано поле идентификатора обьекта!")});
        }
    }
}

TEST_F(QueryResultTest, AnErrorOfTheTextIsShownUnlessItSpeaksOfAResult)
{
    const std::pair<const char*, bool> cases[]
        = {{"select * from NoSuchTableHere", true}, {"select cast('результат' as int)", false}};
    for (const auto& [sql, shown] : cases) {
        SCOPED_TRACE(sql);
        Errors.clear();
        WithResult([&] { services::ShowQueryResultBySQL(QString::fromUtf8(sql), QString(), QString()); },
            [&](TQueryResultFrm& r) { r.TimerTimer(); });
        ASSERT_EQ(Errors.size(), shown ? 1 : 0) << Errors.join(QLatin1Char('|')).toStdString();
        if (shown) {
            EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Произошла ошибка при исполнении запроса.\r\nОшибка:")))
                << Errors[0].toStdString();
        }
    }
    EXPECT_EQ(Sql("select count(*) from UserOper where Tables like 'select cast%'"), "0") << "no log entry for a failed run";
}

TEST_F(QueryResultTest, AGivenTextHidesWhatNeedsALibraryRowAndIsLoggedByItsCaptionOrItsText)
{
    const std::pair<const char*, const char*> cases[] = {{"Протокол проверки", "Протокол проверки"}, {"  ", "select 1 as ID"}};
    for (const auto& [caption, logged] : cases) {
        SCOPED_TRACE(caption);
        bool hidden = false, exportable = false;
        WithResult(
            [&] { services::ShowQueryResultBySQL(QStringLiteral("select 1 as ID"), QString(), QString::fromUtf8(caption)); },
            [&](TQueryResultFrm& r) {
                r.TimerTimer();
                hidden = !r.LMDButton1->isVisible() && !r.PrintBtn->isVisible() && !r.ForMassOperBtn->isVisible();
                exportable = r.SaveBtn->isVisible() && r.SaveBtn->isEnabled() && r.ShowCardBtn->isVisible();
            });
        EXPECT_TRUE(hidden);
        EXPECT_TRUE(exportable);
        EXPECT_EQ(Sql("select count(*) > 0 from UserOper where Oper_ID = 61 and coalesce(qlMain_ID, 0) = 0 and Tables = '"
                      + std::string(logged) + "'"),
            "t");
    }
}

TEST_F(QueryResultTest, TheRowsGoToAMassOperationOfTheirOwnAndTheWindowCloses)
{
    AddQuery(900003, "select a.ID, a.DogNum from AllArendaTableView a where a.IsDopSogl = 0 order by a.ID", "");
    int listed = -1;
    bool closed = false;
    WithResult([&] { services::ShowQueryResultByID(900003); },
        [&](TQueryResultFrm& r) {
            r.TimerTimer();
            WithModal<massops::TMassOperFrm>([&] { r.ForMassOperBtn->click(); },
                [&](massops::TMassOperFrm& m) { listed = m.FDataSet ? m.FDataSet->RecordCount() : -1; });
            closed = !r.isVisible();
        });
    EXPECT_EQ(std::to_string(listed), Sql("select count(*) from AllArendaTableView where IsDopSogl = 0"));
    EXPECT_TRUE(closed);
}

TEST_F(QueryResultTest, TheColumnsAreCaptionedByTheQueryOrByTheProgramsOwnCaptionsNotByTheirSqlNames)
{
    auto headers = [](TQueryResultFrm& r) {
        QStringList h;
        for (int c = 0; c < r.ResultTableView->model()->columnCount(); ++c)
            h << r.ResultTableView->model()->headerData(c, Qt::Horizontal).toString();
        return h;
    };
    // the demo's query of contracts in debt names none of its columns
    QStringList demo;
    WithResult([&] { services::ShowQueryResultByID(3); },
        [&](TQueryResultFrm& r) {
            r.TimerTimer();
            demo = headers(r);
        });
    EXPECT_EQ(demo,
        (QStringList {QStringLiteral("Код"), QStringLiteral("Номер договора"), QStringLiteral("Дата договора"),
            QStringLiteral("Примечание к задолженности")}));
    // a query's own caption comes first; a column the program has no caption for keeps its name
    AddQuery(900004, "select 1 as ID, 'a' as DogNum, 2 as Zz /* {[DogNum]=№ договора} */", "");
    QStringList own;
    WithResult([&] { services::ShowQueryResultByID(900004); },
        [&](TQueryResultFrm& r) {
            r.TimerTimer();
            own = headers(r);
        });
    EXPECT_EQ(own, (QStringList {QStringLiteral("Код"), QStringLiteral("№ договора"), QStringLiteral("zz")}));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

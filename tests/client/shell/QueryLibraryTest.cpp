// The query library: the markers of a query's text, its file, the ids of bulk-import files; the
// library window from the main menu over a real ormhost on the demo database (rights, the last query
// remembered, the bulk update), the parameter dialog's values reaching the text as literals, and the
// result window running a text only as a read.
#include "MainWindowFixture.h"
#include "client/reports/ExportForm.h"
#include "client/reports/QueryOption.h"
#include "client/reports/QueryText.h"
#include "client/services/exports/Dbf.h"
#include "client/services/exports/ReportFiles.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenuCommands.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/MemDataSet.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

class QueryLibraryTest : public MainWindowBaseTest {
protected:
    // Runs AOpen while AOnModal sees each modal window of the class once; the window is closed after.
    template <typename TForm> void WithModal(const std::function<void()>& AOpen, const std::function<void(TForm&)>& AOnModal)
    {
        std::vector<QWidget*> seen;
        QTimer t;
        t.setInterval(30);
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* w = dynamic_cast<TForm*>(QApplication::activeModalWidget());
            if (!w || std::find(seen.begin(), seen.end(), w) != seen.end())
                return;
            seen.push_back(w);
            AOnModal(*w);
            if (w->isVisible())
                w->close();
        });
        t.start();
        AOpen();
    }
    const TMenuCommandRow& MenuRow(const char* AName)
    {
        for (const TMenuCommandRow& r : MainMenuCommandRows())
            if (QLatin1String(r.Name) == QLatin1String(AName))
                return r;
        throw std::runtime_error(AName);
    }
};

class QueryLibraryOrdinaryUserTest : public AsOrdinaryUser<QueryLibraryTest> { };

} // namespace

TEST(QueryText, MarkersComeOutOfTheTextWithTheirPositions)
{
    const TParsedQuery q = ParseQueryBody(QStringLiteral("select * from T where A = ~p1~ and B = ~ p2 ~"), QLatin1Char('~'));
    EXPECT_EQ(q.Parsed, QStringLiteral("select * from T where A =  and B = "));
    ASSERT_EQ(q.Params.size(), 2u);
    EXPECT_EQ(q.Params[0].Name, QStringLiteral("p1"));
    EXPECT_EQ(q.Params[0].StrPos, 27);
    EXPECT_EQ(q.Params[1].Name, QStringLiteral("p2"));
    EXPECT_EQ(q.Params[1].StrPos, 36);
    EXPECT_EQ(q.Params[1].OrderNum, 2);
    EXPECT_TRUE(ParseQueryBody(QStringLiteral("select 1"), QLatin1Char('~')).Params.empty());

    struct TCase {
        const char* Body;
        const char* Message;
    };
    const TCase refused[] = {
        {"select ~a~, ~A~", "Ошибка!!!Использование двух параметров с одинаковыми именами не разрешается."},
        {"select ~a", "Для открывающего разделителя нет соответствующего ему закрывающего разделителя!!!"},
        {"  ", "Вы должны ввести текст запроса!!!"},
    };
    for (const TCase& c : refused) {
        try {
            ParseQueryBody(QString::fromUtf8(c.Body), QLatin1Char('~'));
            ADD_FAILURE() << c.Body;
        } catch (const EOrmelError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).endsWith(QString::fromUtf8(c.Message))) << e.what();
        }
    }
    EXPECT_EQ(QueryParamLiteral(QStringLiteral("O'Hara"), true), QStringLiteral("'O''Hara'"));
    EXPECT_EQ(QueryParamLiteral(QStringLiteral("O'Hara"), false), QStringLiteral("O''Hara"));
}

TEST(QueryText, TheQueryFileKeepsTheQueryAndFileNamesGiveTheirIds)
{
    TQueryFile q;
    q.Name = QStringLiteral("Запрос \"1\"");
    q.Delimiter = QStringLiteral("~");
    q.Body = QStringLiteral("select 1 where A = ~a~") + QChar(31);
    q.Params.push_back({QStringLiteral("a"), QString(), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("2"),
        QStringLiteral("1"), QStringLiteral("Y"), QStringLiteral("x"), QStringLiteral("примечание")});
    const TQueryFile back = QueryFileFromXML(QueryFileToXML(q));
    EXPECT_EQ(back.Name, q.Name);
    EXPECT_EQ(back.Body, QStringLiteral("select 1 where A = ~a~ ")); // character 31 as a blank
    ASSERT_EQ(back.Params.size(), 1u);
    EXPECT_EQ(back.Params[0].TypeID, QStringLiteral("2"));
    EXPECT_EQ(back.Params[0].Prim, QStringLiteral("примечание"));
    EXPECT_THROW(QueryFileFromXML("<Root/>"), EOrmelError);

    const std::pair<const char*, int> names[] = {{"17_x.xml", 17}, {"abc.xml", 0}, {"a1_x.xml", 0}, {"_x.xml", 0}, {"3_.xml", 3}};
    for (const auto& [name, id] : names)
        EXPECT_EQ(QueryIDOfFileName(QString::fromLatin1(name)), id) << name;
    EXPECT_EQ(QueryIDQuestion(QStringLiteral("/d/abc.xml")),
        QStringLiteral("Не удалось определить идентификатор запроса для файла \"abc.xml\""));
}

TEST_F(QueryLibraryTest, TheMainMenuOpensTheLibraryOnTheDemoQueriesAndRemembersTheLastOne)
{
    TMain main(*FDM);
    QTemporaryDir dir;
    QueryLibraryIniFile() = dir.filePath(QStringLiteral("Ormel.ini"));
    {
        QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("QueryMain/ID"), 3);
    }
    QStringList names;
    int current = 0;
    bool canRun = false, deleteVisible = true;
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("QueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            current = w.CDS->FieldByName(QStringLiteral("id")).AsInteger();
            canRun = w.ExecuteBtn->isEnabled();
            deleteVisible = w.DeleteBtn->isVisible();
            for (w.CDS->First(); !w.CDS->Eof(); w.CDS->Next())
                names << w.CDS->FieldByName(QStringLiteral("name")).AsString();
            w.CDS->Locate(QStringLiteral("id"), Variant(int32_t(2)));
        });
    EXPECT_TRUE(names.contains(QStringLiteral("Договоры аренды с задолженностью"))) << names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(current, 3); // the remembered query
    EXPECT_TRUE(canRun);
    EXPECT_FALSE(deleteVisible); // run mode changes nothing
    QSettings ini(QueryLibraryIniFile(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("QueryMain/ID")).toInt(), 2); // the last one, written on closing
    QueryLibraryIniFile().clear();
}

TEST_F(QueryLibraryOrdinaryUserTest, RunModeWithoutTheRunRightShowsTheRefusalAndNoWindow)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "delete from AdmUserRights where AdmSpUserRight_ID = 113");
    }
    bool shown = false;
    TMain main(*FDM);
    WithModal<TQueryOptionFrm>(
        [&] { RunMenuCommand(MenuRow("QueryN"), *main.Reestrs); }, [&](TQueryOptionFrm&) { shown = true; });
    EXPECT_FALSE(shown);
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
            WithModal<TQueryResultFrm>([&] { services::ShowQueryResultByID(2); },
                [&](TQueryResultFrm& r) {
                    text = r.SQLText;
                    rows = r.CDS ? r.CDS->RecordCount() : -1;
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
    EXPECT_TRUE(text.contains(QStringLiteral("like 'O''Hara%' order by"))) << text.toStdString();
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('\n')).toStdString();

    // the dialog comes back with the last value; cleared, the default pattern finds the demo's property leases
    WithModal<TShowQueryParamFrm>(
        [&] {
            WithModal<TQueryResultFrm>([&] { services::ShowQueryResultByID(2); },
                [&](TQueryResultFrm& r) {
                    for (r.CDS->First(); !r.CDS->Eof(); r.CDS->Next())
                        nums << r.CDS->FieldByName(QStringLiteral("DogNum")).AsString();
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

TEST_F(QueryLibraryTest, AWritingTextIsRefusedAndChangesNothing)
{
    const std::string before = Sql("select count(*) from qlMain");
    struct TCase {
        const char* Text;
    };
    const TCase cases[] = {{"delete from qlMain"}, {"update qlMain set name = 'x'"}, {"select 1; delete from qlMain"},
        {"with d as (delete from qlMain returning id) select * from d"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        Errors.clear();
        bool visible = false;
        WithModal<TQueryResultFrm>(
            [&] { services::ShowQueryResultBySQL(QString::fromLatin1(c.Text), QStringLiteral("ID"), QString()); },
            [&](TQueryResultFrm& r) { visible = !r.OtherParamsBtn->isVisible() && !r.PrintBtn->isVisible(); });
        EXPECT_EQ(Errors.size(), 1);
        EXPECT_EQ(Sql("select count(*) from qlMain"), before);
        (void)visible;
    }
    EXPECT_EQ(Sql("select count(*) from qlMain where name = 'x'"), "0");
}

TEST_F(QueryLibraryTest, BulkImportUpdatesQueriesByTheIdOfTheirFileName)
{
    QTemporaryDir dir;
    TQueryFile q;
    q.Name = QStringLiteral("Другое имя");
    q.Delimiter = QStringLiteral("~");
    q.Body = QStringLiteral("select a.ID, a.DogNum from AllArendaTableView a where a.DogNum like ~Mask~ and a.ID > ~MinID~");
    q.Params.push_back(
        {QStringLiteral("Mask"), {}, QStringLiteral("1"), {}, QStringLiteral("2"), {}, QStringLiteral("Y"), {}, {}});
    q.Params.push_back(
        {QStringLiteral("MinID"), {}, QStringLiteral("0"), {}, QStringLiteral("3"), {}, QStringLiteral("N"), {}, {}});
    auto write = [&](const QString& AName, const QByteArray& ABytes) {
        QFile f(dir.filePath(AName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ABytes);
    };
    write(QStringLiteral("2_mask.xml"), QueryFileToXML(q));
    write(QStringLiteral("abc.xml"), QueryFileToXML(q));
    write(QStringLiteral("999_none.xml"), QueryFileToXML(q));
    Answers = {1, 1}; // "Продолжить"

    TMain main(*FDM);
    WithModal<TQueryOptionFrm>([&] { RunMenuCommand(MenuRow("ManageQueryN"), *main.Reestrs); },
        [&](TQueryOptionFrm& w) {
            EXPECT_TRUE(w.BulkImportBtn->isVisible());
            w.BulkImport(dir.path());
        });
    EXPECT_TRUE(Questions.contains(QStringLiteral("Не удалось определить идентификатор запроса для файла \"abc.xml\"")))
        << Questions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Warnings.contains(QStringLiteral("Запрос с кодом 999 не найден в библиотеке запросов!")));
    // the name stays, the text and its parameters are the file's
    EXPECT_EQ(Sql("select name from qlMain where id = 2"), "Договоры аренды по номеру");
    EXPECT_EQ(Sql("select ParsedBody from qlMain where id = 2"),
        "select a.ID, a.DogNum from AllArendaTableView a where a.DogNum like  and a.ID > ");
    EXPECT_EQ(Sql("select string_agg(Name || ':' || StrPos || ':' || qlSpParamType_ID, ',' order by OrderNum) from qlParams "
                  "where qlMain_ID = 2"),
        "Mask:69:2,MinID:81:3");
}

TEST_F(QueryLibraryTest, AQueryGoesIntoADbfFileAndAnUnsupportedColumnKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("dogs.dbf"));
    {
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
    EXPECT_FALSE(w.StartBtnClick());
    EXPECT_TRUE(Warnings.contains(QStringLiteral("Поле f - тип поля не поддерживается.\r Обратитесь к разработчикам."))
        || Warnings.contains(QStringLiteral("Поле F - тип поля не поддерживается.\r Обратитесь к разработчикам.")))
        << Warnings.join(QLatin1Char('|')).toStdString();
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
    kept.close();

    w.SQLMemo->setPlainText(
        QStringLiteral("select a.ID, a.DogNum, cast(a.DogNum as varchar(300)) as LongNum from AllArendaTableView a "
                       "where a.IsDopSogl = 0 and a.IsLand = 'N' order by a.ID"));
    ASSERT_TRUE(w.StartBtnClick()) << Errors.join(QLatin1Char('|')).toStdString();
    services::TDbfReader r;
    r.Open(file, true);
    EXPECT_EQ(
        std::to_string(r.RecordCount()), Sql("select count(*) from AllArendaTableView where IsDopSogl = 0 and IsLand = 'N'"));
    ASSERT_EQ(r.Fields().size(), 3u);
    EXPECT_EQ(r.Fields()[2].Type, 'M'); // a long text goes into the memo file
    EXPECT_EQ(r.Record(0)[1].AsString(), QStringLiteral("130/2022-001"));
    EXPECT_EQ(r.Record(0)[2].AsString(), QStringLiteral("130/2022-001"));
}

namespace {

// Parameter rows of a query as the library keeps them, and the dialog's result rows.
struct TParamRows {
    db::TMemDataSet Params, Values;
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
    void Add(int AKind, const QString& AName, const QString& ADefault = {}, int ADelimiter = 1, bool ARequired = false,
        const QString& AList = {})
    {
        const int n = Params.RecordCount() + 1;
        Params.AppendRecord({Variant(int32_t(n)), Variant(AName), Variant(int32_t(AKind)), Variant(AList),
            Variant(int32_t(10 * n)), Variant(int32_t(ADelimiter)),
            Variant(ARequired ? QStringLiteral("Y") : QStringLiteral("N")), Variant(ADefault), Variant(QString())});
    }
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
    rows.Add(1, QStringLiteral("Арендатор"), QStringLiteral("select Name from SpState where ID = 2"));
    rows.Add(2, QStringLiteral("Шаблон"), QStringLiteral("SELECT 1"), 0);
    rows.Add(4, QStringLiteral("На дату"));
    rows.Add(4, QStringLiteral("С даты"), QStringLiteral("01.02.2024"), 0);
    rows.Add(5, QStringLiteral("Ставка"), QStringLiteral("2,5"));
    rows.Add(6, QStringLiteral("Состояние"), QStringLiteral("2"), 1, false,
        QStringLiteral("select -1 as ID, '<Все>' as Name union all select ID, Name from SpState where ID in (2, 3) order by 1"));
    rows.Add(3, QStringLiteral("Год"), QString(), 1, true);
    TShowQueryParamFrm dialog;
    ASSERT_TRUE(dialog.Init(QString(), nullptr, &rows.Params, &rows.Values));
    ASSERT_EQ(dialog.ParamsInfoList.size(), 7u);
    auto* name = qobject_cast<QLineEdit*>(dialog.ParamsInfoList[0].EditComponent);
    auto* pattern = qobject_cast<QLineEdit*>(dialog.ParamsInfoList[1].EditComponent);
    ASSERT_TRUE(name && pattern);
    EXPECT_FALSE(name->text().isEmpty()) << "a default that is a lower-case select is run";
    EXPECT_FALSE(name->text().startsWith(QStringLiteral("select")));
    EXPECT_EQ(pattern->text(), QStringLiteral("SELECT 1")) << "in capitals it is a text";
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Lbl7"))->text(), QStringLiteral("Год*"));
    EXPECT_FALSE(dialog.RequiredNote->isHidden());

    // a required value left empty keeps the dialog open
    EXPECT_FALSE(dialog.CheckRequired());
    EXPECT_EQ(messages.Texts.value(0), QStringLiteral("Необходимо указать значение для параметра \"Год\"!"));
    qobject_cast<QSpinBox*>(dialog.ParamsInfoList[6].EditComponent)->setValue(2025);
    EXPECT_TRUE(dialog.CheckRequired());

    name->setText(QStringLiteral("ООО \"O'Brien\""));
    dialog.FillParams();
    EXPECT_EQ(rows.Filled(),
        (QStringList {QStringLiteral("'ООО \"O''Brien\"'"), QStringLiteral("SELECT 1"), QStringLiteral("'00000000'"),
            QStringLiteral("20240201"), QStringLiteral("2.5"), QStringLiteral("2"), QStringLiteral("2025")}));

    // clearing: a list with its own "none" entry takes it; the defaults come back
    auto* state = qobject_cast<QComboBox*>(dialog.ParamsInfoList[5].EditComponent);
    state->setCurrentIndex(state->findData(3));
    dialog.ClearBtnClick();
    EXPECT_EQ(state->currentData().toInt(), 2) << "the default again";
    rows.Params.Last();
    rows.Params.Edit();
    rows.Params.FieldByName(QStringLiteral("DefaultValue")).SetAsString(QString());
    rows.Params.Post();
    dialog.ParamsInfoList[5].DafaultValue.clear();
    dialog.ClearBtnClick();
    EXPECT_EQ(state->currentData().toInt(), -1);
    EXPECT_EQ(qobject_cast<QSpinBox*>(dialog.ParamsInfoList[6].EditComponent)->value(), 0);
}

TEST_F(QueryLibraryTest, SixteenParametersScrollInADialogOfOneHeightFifteenAreAllShown)
{
    for (const int n : {15, 16}) {
        TParamRows rows;
        for (int i = 0; i < n; ++i)
            rows.Add(1, QStringLiteral("Параметр %1").arg(i + 1));
        TShowQueryParamFrm dialog;
        ASSERT_TRUE(dialog.Init(QString(), nullptr, &rows.Params, &rows.Values));
        const int bottom = dialog.BottomPanel->sizeHint().height();
        if (n == 16) {
            EXPECT_EQ(dialog.minimumHeight(), bottom + 475) << "16 x 25 + 12 = 412 rows' height scrolls";
            EXPECT_EQ(dialog.maximumHeight(), bottom + 475);
        } else {
            EXPECT_EQ(dialog.height(), 15 + 15 * 25 + bottom + 72) << "387 fits";
            EXPECT_NE(dialog.maximumHeight(), dialog.minimumHeight());
        }
    }
}

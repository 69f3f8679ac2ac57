// The import of a DBF file from the service menu over a real ormhost on the demo database: the table
// made from the file's fields, its rows with their values bound, the questions on an existing table,
// deleted records, the script's road, and the server's import members refusing what is not theirs.
#include "client/reports/ImportForm.h"
#include "PgTestEnv.h"
#include "ReportsFixture.h"
#include "client/reports/ImportExForm.h"
#include "client/services/core/Services.h"
#include "client/services/exports/Dbf.h"
#include "client/shell/Main.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::reports;
using namespace ormel::test;

namespace {

// Exercises the import of outside tables at three levels: the two windows as a user drives them,
// the server's import members called directly, and the text helpers on their own. A window test
// makes a source file or table, starts the import through the menu and then reads the catalogue
// and the rows back by SQL. The direct calls send what the windows would not, and expect an error
// and an unchanged database. This text is a quote followed by a statement; it must arrive in a
// column as an ordinary value.
const char* const kInjected = "x'); drop table AdmUsers; --";

// Each test writes its files to a temporary directory of its own, and the tables it made are
// dropped in TearDown.
class ImportFormTest : public ReportsWindowTest {
protected:
    // data.2020.dbf: a field named like a keyword, a numeric 10.2, "Index", a date and a flag; the third
    // record marked deleted.
    QString WriteDbf()
    {
        // The name has two dots on purpose: the table is named by the part before the first one,
        // so it becomes _data.
        const QString file = FDir.filePath(QStringLiteral("data.2020.dbf"));
        services::TDbfWriter w(
            {{QStringLiteral("select"), 'C', 30, 0}, {QStringLiteral("Summa"), 'N', 10, 2}, {QStringLiteral("Index"), 'C', 10, 0},
                {QStringLiteral("Dat"), 'D', 8, 0}, {QStringLiteral("Ok"), 'L', 1, 0}},
            true);
        const TDateTime d = TDateTime::EncodeDate(2020, 5, 17);
        w.Append(
            {Variant(QStringLiteral("Дом культуры")), Variant(1234.5), Variant(QStringLiteral("A1")), Variant(d), Variant(true)});
        w.Append({Variant(QString::fromUtf8(kInjected)), Variant(-0.01), Variant::Null(), Variant::Null(), Variant(false)});
        w.Append({Variant(QStringLiteral("удалена")), Variant(1.0), Variant(QStringLiteral("Z")), Variant(d), Variant(true)});
        w.Save(file);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        // The header of a DBF file keeps its own length in bytes 8 and 9 and the record length in
        // bytes 10 and 11, low byte first. The casts stop a byte above 127 from turning negative
        // where char is signed.
        const int header = uint8_t(b[8]) | uint8_t(b[9]) << 8, size = uint8_t(b[10]) | uint8_t(b[11]) << 8;
        // The first byte of a record is its deletion mark. A record here takes 1 + 30 + 10 + 10 +
        // 8 + 1 = 60 bytes, so the third one starts 120 bytes after the header.
        b[header + 2 * size] = '*';
        // readAll left the position at the end; without going back, the write would add a second
        // copy after the first.
        f.seek(0);
        f.write(b);
        return file;
    }
    void TearDown() override
    {
        // Dropped over a separate connection while the database is still there; "if exists"
        // because a test makes just some of these tables.
        PgConn c = Db();
        PgExec(c.get(), "drop table if exists public._data");
        PgExec(c.get(), "drop table if exists public._odbc_source");
        PgExec(c.get(), "drop table if exists public.odbc_source");
        PgExec(c.get(), "drop table if exists public.\"pay$list\"");
        ReportsWindowTest::TearDown();
    }
    // The window from the service menu, run by AOnWindow.
    void WithImport(const std::function<void(TImportFrm&)>& AOnWindow)
    {
        TMain main(*FDM);
        // Proves that the window came up. Without it the checks inside AOnWindow could be skipped
        // and the test would still pass.
        bool shown = false;
        WithModal<TImportFrm>([&] { RunMenuCommand(MenuRow("ImportN"), *main.Reestrs); },
            [&](TImportFrm& w) {
                shown = true;
                AOnWindow(w);
            });
        EXPECT_TRUE(shown);
    }
    QTemporaryDir FDir;
};

// The same fixture, signed in as an ordinary user, for the check of the import right.
class ImportFormOrdinaryUserTest : public AsOrdinaryUser<ImportFormTest> { };

} // namespace

TEST_F(ImportFormTest, ADbfFileBecomesATableOfItsOwnAndASecondRunAppendsWhenTheUserKeepsTheTable)
{
    const QString file = WriteDbf();
    int viewed = -1;
    WithImport([&](TImportFrm& w) {
        w.ChooseFiles({file});
        EXPECT_EQ(w.TableNameEdit->text(), QStringLiteral("_data"));
        w.BufferEdit->setText(QStringLiteral("1000"));
        // Called by hand, since setting the text does not move the focus out of the field. Leaving
        // the field turns 1000 into 1024.
        w.BufferEditExit();
        EXPECT_EQ(w.BufferEdit->text(), QStringLiteral("1024"));
        w.CanExecCB->setChecked(false);
        // the view opens by itself after the load of the one file
        QTimer t;
        // Started before the button is pressed, because the view opens during that click and has
        // to be closed from within it.
        t.setInterval(30);
        QObject::connect(&t, &QTimer::timeout, [&] {
            if (!w.OpenImportFrm->isVisible())
                return;
            // -1 means that the view had no record set or never opened, which an empty table's 0
            // would not tell.
            viewed = w.ImportCDS ? w.ImportCDS->RecordCount() : -1;
            w.OpenImportFrm->reject();
        });
        t.start();
        w.StartBtn->click();
        // State is 1 for a table that was loaded and 0 for one that failed, as with the missing
        // file in the next test.
        EXPECT_EQ(w.Tables.at(0).State, 1);
        EXPECT_TRUE(w.LoadOkLabel->isVisibleTo(&w));
    });
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Infos.contains(QStringLiteral("Процесс завершен!")));
    EXPECT_EQ(viewed, 2) << "the deleted record stays out";
    // Reads the new table's columns from the catalogue. The names come out in lower case, and the
    // two that are keywords, select and Index, get an underscore. The numeric field of 10.2
    // becomes numeric(12,2), the date a timestamp and the flag a boolean.
    EXPECT_EQ(Sql("select string_agg(column_name || ' ' || data_type || coalesce('(' || character_maximum_length || ')', '') || "
                  "coalesce('(' || numeric_precision || ',' || numeric_scale || ')', ''), ', ' order by ordinal_position) "
                  "from information_schema.columns where table_name = '_data'"),
        "select_ character varying(30), summa numeric(12,2), index_ character varying(10), dat timestamp without time zone, ok "
        "boolean");
    // the file's texts are values: the quote and the statement in it arrive as they are
    EXPECT_EQ(
        Sql("select string_agg(select_ || '|' || summa || '|' || coalesce(index_, '-') || '|' || coalesce(dat::date::text, '-') "
            "|| '|' || ok, ';' order by summa desc) from _data"),
        std::string("Дом культуры|1234.50|A1|2020-05-17|true;") + kInjected + "|-0.01|-|-|false");
    // The user table is still there with its first user, so the statement inside the text was not
    // run.
    EXPECT_EQ(Sql("select count(*) from AdmUsers where ID = 1"), "1");

    // "Перезаписать таблицу?" No, "Очистить?" No: the file's rows join the table's, the deleted one too
    Answers = {2, 2};
    WithImport([&](TImportFrm& w) {
        w.ChooseFiles({file});
        w.OpenCDSCB->setChecked(false);
        // This time the record marked with '*' is taken too.
        w.WithDeletedCB->setChecked(true);
        w.CanExecCB->setChecked(false);
        w.StartBtn->click();
    });
    EXPECT_TRUE(Questions.contains(QStringLiteral("Таблица _data на сервере уже существует.\r\n\r\nПерезаписать таблицу?")))
        << Questions.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Questions.contains(QStringLiteral("SQL-таблица не пуста.\r\nОчистить SQL-таблицу перед переносом данных?")));
    // Two rows from the first run and all three records from the second.
    EXPECT_EQ(Sql("select count(*) from _data"), "5");
    EXPECT_EQ(Sql("select count(*) from _data where select_ = 'удалена'"), "1");
}

TEST_F(ImportFormTest, AFailedLoadStillAsksForTheScriptAndTheServerRefusesAWritingScript)
{
    Answers = {1}; // "Да": run the script
    WithImport([&](TImportFrm& w) {
        w.ChooseFiles({FDir.filePath(QStringLiteral("missing.dbf"))});
        w.SQLMemo->setPlainText(QStringLiteral("delete from AdmUsers"));
        w.StartBtn->click();
        // A failed table does not end the run: the question about the script still comes and is
        // answered with yes.
        EXPECT_EQ(w.Tables.at(0).State, 0);
        EXPECT_FALSE(w.ExecOkLabel->isVisibleTo(&w));
    });
    // Two errors are expected in this order, the file's and then the script's. The assertion
    // guards the indexes below.
    ASSERT_EQ(Errors.size(), 2) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Errors[0], QStringLiteral("dbf-файл не нейден!"));
    EXPECT_TRUE(Errors[1].startsWith(QStringLiteral("Ошибка выполнения скрипта!\r\n\r\n"))) << Errors[1].toStdString();
    EXPECT_EQ(Questions, QStringList {QStringLiteral("Продолжить выполнение импорта (запуск скрипта)?")});
    // The delete was refused, so the table still has rows.
    EXPECT_NE(Sql("select count(*) from AdmUsers"), "0");
}

TEST_F(ImportFormTest, TheServerMakesAndFillsOnlyImportTablesAndOnlyColumnsTheCatalogueHas)
{
    // Calls a server member by its name, as the windows do, but with arguments of the test's
    // choosing.
    auto call = [](const char* AMember, auto... AArgs) {
        return services::Services().AppServer().Call(QString::fromLatin1(AMember), AArgs...);
    };
    // One column as the server expects it: name, kind letter, length and decimals, in this order.
    const auto column = [](const char* AName, const char* AKind, int ALength, int ADecimals) {
        return Variant(VariantArray {Variant(QString::fromUtf8(AName)), Variant(QString::fromLatin1(AKind)),
            Variant(int32_t(ALength)), Variant(int32_t(ADecimals))});
    };
    const Variant good(VariantArray {column("Name", "C", 20, 0)});
    // The last argument says whether an existing table may be replaced. The answer is 1 when the
    // table was made and 0 when an existing one was kept.
    ASSERT_EQ(call("ImportCreateTable", QStringLiteral("_data"), good, int32_t(1)).AsInteger(), 1);
    struct TCase {
        const char* What;
        std::function<void()> Call;
        const char* Message;
    };
    // The calls are stored and not run until the loop below. Their table names _x and _y are used
    // for nothing else in this test, so finding neither afterwards proves that the refusals came
    // before anything was made.
    const TCase cases[] = {
        {"a register table", [&] { call("ImportCreateTable", QStringLiteral("AdmUsers"), good, int32_t(1)); },
            "Недопустимое имя таблицы импорта"},
        {"a statement for a name",
            [&] { call("ImportCreateTable", QStringLiteral("_x; drop table AdmUsers"), good, int32_t(1)); },
            "Недопустимое имя таблицы импорта"},
        {"a quote in a column",
            [&] {
                call("ImportCreateTable", QStringLiteral("_y"), Variant(VariantArray {column("a\"b", "C", 5, 0)}), int32_t(1));
            },
            "Недопустимое имя поля"},
        {"an unknown kind",
            [&] { call("ImportCreateTable", QStringLiteral("_y"), Variant(VariantArray {column("a", "0", 5, 0)}), int32_t(1)); },
            "Не известный тип поля:a"},
        {"a column the table lacks",
            [&] {
                call("ImportAppendRows", QStringLiteral("_data"), Variant(VariantArray {Variant(QStringLiteral("Other"))}),
                    Variant(VariantArray {Variant(VariantArray {Variant(QStringLiteral("v"))})}));
            },
            "В таблице _data нет поля \"Other\""},
        {"a table not made", [&] { call("ImportClearTable", QStringLiteral("_nosuch")); }, "Таблица _nosuch не существует"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            c.Call();
            // A call that goes through is a failure, but not a fatal one, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const EOrmelError& e) {
            // The message is compared as well, so a refusal for some other reason does not pass
            // for the expected one.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Message))) << e.Message().toStdString();
        }
    }
    EXPECT_EQ(Sql("select count(*) from information_schema.tables where table_name in ('_y', '_x')"), "0");
    // The table and the column are given in another case than they were made with, and are still
    // found. The answer is the number of rows written.
    EXPECT_EQ(
        call("ImportAppendRows", QStringLiteral("_DATA"), Variant(VariantArray {Variant(QStringLiteral("name"))}),
            Variant(VariantArray {Variant(VariantArray {Variant(QStringLiteral("v"))}), Variant(VariantArray {Variant::Null()})}))
            .AsInteger(),
        2);
    // count(*) counts both rows while count(name) leaves out the null, hence 2:1.
    EXPECT_EQ(Sql("select count(*) || ':' || count(name) from _data"), "2:1");
    // an existing table is kept unless the caller asks to replace it
    EXPECT_EQ(call("ImportCreateTable", QStringLiteral("_data"), good, int32_t(0)).AsInteger(), 0);
    EXPECT_EQ(call("ImportTableExists", QStringLiteral("_data")).AsInteger(), 1);
    // Both rows outlived the call that asked not to replace the table.
    EXPECT_EQ(Sql("select count(*) from _data"), "2");
}

TEST_F(ImportFormTest, ALargeBatchIsWrittenWholeWithEachValueCastToItsColumn)
{
    auto call = [](const char* AMember, auto... AArgs) {
        return services::Services().AppServer().Call(QString::fromLatin1(AMember), AArgs...);
    };
    const auto column = [](const char* AName, const char* AKind, int ALength, int ADecimals) {
        return Variant(VariantArray {Variant(QString::fromUtf8(AName)), Variant(QString::fromLatin1(AKind)),
            Variant(int32_t(ALength)), Variant(int32_t(ADecimals))});
    };
    ASSERT_EQ(
        call("ImportCreateTable", QStringLiteral("_big"),
            Variant(VariantArray {column("Name", "C", 20, 0), column("Summa", "N", 10, 2), column("Dat", "D", 8, 0)}), int32_t(1))
            .AsInteger(),
        1);
    // more rows than the window sends at once; a text with the copy form's own signs among them
    constexpr int kRows = 2500;
    VariantArray rows;
    // Every tenth sum is null. The dates run through all 366 days of the leap year 2024 and then
    // start over.
    for (int i = 1; i <= kRows; ++i)
        rows.push_back(Variant(VariantArray {Variant(QStringLiteral("r%1").arg(i)),
            i % 10 == 0 ? Variant::Null() : Variant(QStringLiteral("%1.25").arg(i)),
            Variant(QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate))}));
    // Index 7 is the row numbered 8, and it keeps its sum of 8.25, so the totals below hold. A
    // tab, a backslash with N and a line end would split the row or turn into a null if they were
    // sent unescaped.
    rows[7] = Variant(VariantArray {Variant(QStringLiteral("a\tb\\N\r\nc")), Variant(QStringLiteral("8.25")), Variant::Null()});
    EXPECT_EQ(call("ImportAppendRows", QStringLiteral("_big"),
                  Variant(VariantArray {
                      Variant(QStringLiteral("Name")), Variant(QStringLiteral("Summa")), Variant(QStringLiteral("Dat"))}),
                  Variant(std::move(rows)))
                  .AsInteger(),
        kRows);
    // Of 2500 rows 250 have no sum, leaving 2250. The numbers 1 to 2500 add up to 3126250; less
    // the tens, 313750, that is 2812500, and 2250 times 0.25 adds 562.50. Record 366 falls on 1
    // January and record 365 on 31 December, so both ends of the year are there.
    EXPECT_EQ(Sql("select count(*) || ':' || count(summa) || ':' || sum(summa) || ':' || min(dat)::date || ':' || max(dat)::date "
                  "|| ':' || "
                  "count(distinct name) from _big"),
        "2500:2250:2813062.50:2024-01-01:2024-12-31:2500");
    // The escapes are read twice, by C++ and then by the E'' string, so four backslashes here
    // stand for one in the stored text.
    EXPECT_EQ(Sql("select count(*) from _big where name = E'a\\tb\\\\N\\r\\nc' and dat is null"), "1");
    // a value its column cannot take refuses the whole batch, with the database's reason
    try {
        // The first row is good and the second is not, so the count at the end shows whether the
        // good one was left behind.
        call("ImportAppendRows", QStringLiteral("_big"), Variant(VariantArray {Variant(QStringLiteral("Summa"))}),
            Variant(VariantArray {Variant(VariantArray {Variant(QStringLiteral("1.5"))}),
                Variant(VariantArray {Variant(QStringLiteral("много"))})}));
        ADD_FAILURE() << "accepted";
    } catch (const EOrmelError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("numeric"))) << e.Message().toStdString();
    }
    // a row of the wrong width refuses the whole batch
    try {
        call("ImportAppendRows", QStringLiteral("_big"), Variant(VariantArray {Variant(QStringLiteral("Name"))}),
            Variant(VariantArray {Variant(VariantArray {Variant(QStringLiteral("a"))}),
                Variant(VariantArray {Variant(QStringLiteral("b")), Variant(QStringLiteral("c"))})}));
        ADD_FAILURE() << "accepted";
    } catch (const EOrmelError& e) {
        // Rows are counted from 1 in the message: the second one has two values for one column.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Число значений строки 2 не совпадает"))) << e.Message().toStdString();
    }
    // None of the refused rows stayed, not even the valid first row of each batch.
    EXPECT_EQ(Sql("select count(*) from _big"), "2500");
}

TEST_F(ImportFormOrdinaryUserTest, AUserWithoutTheImportRightMakesNoTable)
{
    try {
        // The arguments are ones an allowed user could send: a proper table name and a plain text
        // column. What is left to refuse is the user.
        services::Services().AppServer().Call(QStringLiteral("ImportCreateTable"), QStringLiteral("_data"),
            Variant(VariantArray {Variant(VariantArray {
                Variant(QStringLiteral("a")), Variant(QStringLiteral("C")), Variant(int32_t(5)), Variant(int32_t(0))})}),
            int32_t(1));
        ADD_FAILURE() << "accepted";
    } catch (const EOrmelError& e) {
        EXPECT_FALSE(e.Message().isEmpty());
    }
    // The wording of the refusal is left open above, so the missing table is the firm proof that
    // nothing was done.
    EXPECT_EQ(Sql("select count(*) from information_schema.tables where table_name = '_data'"), "0");
}

// The outside database is the test cluster itself, reached through the machine's ODBC driver: its table
// becomes a table of its own on the server, each column by its kind, and the connection text is kept
// without its password.
TEST_F(ImportFormTest, AnOutsideDatabasesTableBecomesATableOfItsOwnThroughItsOdbcConnection)
{
    {
        PgConn c = Db();
        // One column for each kind to be carried over, and one named by a keyword. The second
        // record is null throughout, to show that nulls stay nulls.
        PgExec(c.get(),
            "create table public.odbc_source (name varchar(40), note text, amount numeric(10,2), qty int, ok boolean, "
            "made date, ratio float8, big bigint, \"key\" int)");
        PgExec(c.get(),
            "insert into public.odbc_source values ('Дом ''культуры''', 'x''); drop table AdmUsers; --', 1234.50, 7, true, "
            "'2020-05-17', 0.25, 1234567890123456, 1), (null, null, null, null, null, null, null, null, null)");
        // A table whose name has a $ in it; the window is expected to leave it out of its list.
        PgExec(c.get(), "create table public.\"pay$list\" (id int)");
    }
    const PgTestEnv env = PgTestEnv::FromEnvironment();
    // The password is a marker that is looked for later in the stored text. BoolsAsChar=0 makes
    // the driver report a boolean as one and not as text, which the ok column below depends on.
    const QString connection = QStringLiteral(
        "Driver={PostgreSQL Unicode};Servername=%1;Port=%2;Database=%3;Username=%4;Password={secret};BoolsAsChar=0;")
                                   .arg(env.Host, env.Port, FDb.Name(), env.User);
    const QString list = FDir.filePath(QStringLiteral("tables.lst"));
    QStringList offered;
    QString stored;
    {
        TMain main(*FDM);
        WithModal<TImportExFrm>([&] { RunMenuCommand(MenuRow("ImportExN"), *main.Reestrs); },
            [&](TImportExFrm& w) {
                w.cStringEdit->setText(connection);
                w.ConnectBtnClick();
                for (int i = 0; i < w.lstOfFiles->count(); ++i)
                    offered << w.lstOfFiles->item(i)->text();
                // the one table to import, from a list file
                QFile f(list);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                // A list file names one table per line. Loading it fills in the source name and
                // the default target name with its leading underscore.
                f.write("odbc_source\n");
                f.close();
                ASSERT_TRUE(w.LoadListFrom(list));
                EXPECT_EQ(w.FilenameEdit->text(), QStringLiteral("odbc_source"));
                EXPECT_EQ(w.TableNameEdit->text(), QStringLiteral("_odbc_source"));
                w.CanExecCB->setChecked(false);
                w.OpenCDSCB->setChecked(false);
                w.StartBtn->click();
                EXPECT_EQ(w.Tables.at(0).State, 1);
                // Reads what the form would store for the connection field, through the same item
                // its storage uses. This has to happen here, while the window still exists.
                for (const auto& item : w.OrmelProperties().FormStorage().Items())
                    if (item.Name == QLatin1String("cStringEdit.text"))
                        stored = item.Get().toString();
            });
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("odbc_source"))) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("pay$list")));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret"))) << stored.toStdString();
    // The rest of the connection text must survive; an emptied text would also be free of the
    // password.
    EXPECT_TRUE(stored.contains(QStringLiteral("Username=%1").arg(env.User))) << stored.toStdString();
    // The types do not all carry over one to one: numeric(10,2) widens to numeric(24,8), bigint
    // becomes numeric(20,0), and the date arrives as character varying(16). The keyword key gets
    // its underscore.
    EXPECT_EQ(Sql("select string_agg(column_name || ' ' || data_type || coalesce('(' || character_maximum_length || ')', '') || "
                  "coalesce('(' || numeric_precision || ',' || numeric_scale || ')', ''), ', ' order by ordinal_position) "
                  "from information_schema.columns where table_name = '_odbc_source'"),
        "name character varying(40), note text, amount numeric(24,8), qty integer(32,0), ok boolean, made character "
        "varying(16), ratio double precision, big numeric(20,0), key_ integer(32,0)");
    // The amount shows eight decimals because of its new type, and the date is a text, day first.
    // The null record sorts last and shows as dashes.
    EXPECT_EQ(
        Sql("select string_agg(coalesce(name, '-') || '|' || coalesce(note, '-') || '|' || coalesce(amount::text, '-') || "
            "'|' || coalesce(qty::text, '-') || '|' || coalesce(ok::text, '-') || '|' || coalesce(made, '-') || '|' || "
            "coalesce(ratio::text, '-') || '|' || coalesce(big::text, '-'), ';' order by name nulls last) from _odbc_source"),
        "Дом 'культуры'|x'); drop table AdmUsers; --|1234.50000000|7|true|17.05.2020|0.25|1234567890123456;-|-|-|-|-|-|-|-");
    EXPECT_EQ(Sql("select count(*) from AdmUsers where ID = 1"), "1");
}

// Needs no server or window, so it runs without the fixture.
TEST(ImportExTexts, ThePasswordLeavesTheConnectionTextAndTheLineGivesItsTableName)
{
    struct TCase {
        const char* Text;
        const char* Kept;
    };
    // A semicolon inside braces belongs to the value, so {a;b} goes as a whole. The key is matched
    // in any case and with blanks around the equals sign.
    for (const TCase& c : std::initializer_list<TCase> {{"Driver={X};Uid=a;Pwd=b;Database=c", "Driver={X};Uid=a;Database=c"},
             {"Pwd={a;b};Server=s", "Server=s"}, {"Server=s;PASSWORD = p", "Server=s"},
             {"Server=s;Database=d", "Server=s;Database=d"}})
        EXPECT_EQ(ConnectionTextWithoutPassword(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Kept)) << c.Text;
    // each table its own default name: the part after the schema, the schema kept where that part repeats
    const QStringList lines {QStringLiteral("public.odbc_source"), QStringLiteral("public.odbc_target"),
        QStringLiteral("odbc_plain"), QStringLiteral("dbo.\"Платежи.2020\""), QStringLiteral("dbo.\"Платежи.2021\""),
        QStringLiteral("archive.odbc_source"), QStringLiteral("\"Old Schema\".\"ODBC_SOURCE\""),
        QStringLiteral("public.odbc_source")};
    // The first odbc_source keeps its short name, and each later one gets its schema in front.
    // ODBC_SOURCE counts as a repeat too, so case does not tell names apart. A dot inside quotes
    // is part of the name and not the end of a schema: "Платежи.2020" becomes Платежи_2020. Spaces
    // turn into underscores.
    EXPECT_EQ(ImportExTableNames(lines),
        QStringList({QStringLiteral("odbc_source"), QStringLiteral("odbc_target"), QStringLiteral("odbc_plain"),
            QStringLiteral("Платежи_2020"), QStringLiteral("Платежи_2021"), QStringLiteral("archive_odbc_source"),
            QStringLiteral("Old_Schema_ODBC_SOURCE"), QStringLiteral("public_odbc_source")}));
    // The base name alone knows nothing of the other tables, so it simply drops the schema.
    EXPECT_EQ(ImportExBaseName(QStringLiteral("public.odbc_source")), QStringLiteral("odbc_source"));
}

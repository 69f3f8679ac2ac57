// The import of payment files over a real ormhost on the demo database: the journal's import button
// opens the window, a bank statement is read by the demo's scheme, its totals are confirmed, the
// documents are saved and filed by the post-import step into the register their code names, and the
// same file a second time is refused by the server with nothing saved. The window's scheme, file and
// date rules, and a spreadsheet read up to its last used row, in the current format and the old binary one.
#include "client/payments/ImportPlatForm.h"
#include "MainWindowFixture.h"
#include "PgTestEnv.h"
#include "client/payments/UPlatOperForm.h"
#include "client/payments/UppJournalForm.h"
#include "client/payments/krSourceDocForms.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <xlsxwriter.h>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The Cyrillic code page of the bank's file: the header and the payers' names are in it.
QByteArray Cp1251(const QString& AText)
{
    QByteArray r;
    for (const QChar c : AText) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            r += char(u);
        else if (u >= 0x0410 && u <= 0x044F)
            r += char(0xC0 + (u - 0x0410));
        else if (u == 0x2116)
            r += char(0xB9);
        else
            r += '?';
    }
    return r;
}

void Write(const QString& APath, const QByteArray& ABytes)
{
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ABytes);
}

// The statement the demo's delimited scheme reads: date;number;sum;INN;purpose;receipt date;code;payer.
const char* const kStatement
    = "Дата;Номер;Сумма;ИНН;Назначение;Поступление;КБК;Плательщик\r\n"
      "04.03.2024;7001;2500,75;6106103053;аренда за март;05.03.2024;90211105074040000120;ООО Северный двор\r\n"
      "04.03.2024;7002;2500.75;6106103053;аренда за март;;90211105074040000120;ООО Северный двор\r\n"
      "04.03.2024;7003;0;6106103053;пустая строка;;90211105074040000120;ООО Северный двор\r\n";

class ImportPlatForm : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(Dir.isValid());
        GlobalInfo().Files.OrmelIni = Dir.filePath(QStringLiteral("Ormel.ini"));
    }
    QTemporaryDir Dir;
};

} // namespace

TEST_F(ImportPlatForm, TheJournalsImportSavesTheFileOnceAndTheServerRefusesItAgain)
{
    TMain main(*FDM);
    const QString path = Dir.filePath(QStringLiteral("vypiska_0305.txt"));
    Write(path, Cp1251(QString::fromUtf8(kStatement)));
    auto data = services::GetNewReestrDataSet(10);
    payments::TUppJournalFrm journal;
    ASSERT_TRUE(journal.InitSingly(240, 0, false, QStringLiteral("1=0"), {}, false, data.get()));
    const std::string before = Sql("select count(*) from UppJournal");

    // the journal's import opens this window through the service layer
    ASSERT_TRUE(services::IsServiceWindowRegistered(QStringLiteral("TImportPlatFrm")));
    auto run = [&](QStringList* ASeen) {
        payments::TImportPlatFrm w;
        EXPECT_TRUE(w.Init(
            QStringLiteral("Импорт платежных документов из внешнего файла"), 255, 0, 0, 0, 0, 0, false, {}, {}, {}, journal.CDS));
        w.SetFiles({path});
        if (ASeen)
            *ASeen << QString::number(w.UNPReestr) << w.UserNameEdit->text() << w.SchemeCombo->currentText()
                   << w.DateSourceLabel->text();
        w.DateEdit->setDate(QDate(2024, 3, 5));
        w.ProtocolCB->setChecked(false);
        w.PlatDogCB->setChecked(false);
        w.PrimEdit->setPlainText(QStringLiteral("выписка за 05.03"));
        return w.RunImport();
    };
    QStringList seen;
    const int operID = run(&seen);
    EXPECT_NE(operID, 0);
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("255"), GlobalInfo().UserName, QStringLiteral("Выписка банка (текст с разделителем)"),
            QStringLiteral("ВРУЧНУЮ")}));
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Чтение файла \"vypiska_0305.txt\" прошло успешно.")));
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("Всего платежных документов в файле:    3\r")));
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("Платежных документов импортировано: 2\r")));
    EXPECT_TRUE(Questions[0].contains(QStringLiteral(": 5001.50")));
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Импортировано 2 документов на общую сумму 5001.50 руб.")});

    const std::string oper = Sql("select max(ID) from UPlatOper where SpPlatOperType_ID = 110");
    EXPECT_EQ(Sql("select concat_ws('|', FileName, Prim, SpUNPReestr_ID, User_ID) from UPlatOper where ID = " + oper),
        "\"vypiska_0305.txt\"|выписка за 05.03|255|1");
    // both documents of the rent code were filed into the rent register by the post-import step
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', PlatNum, Summa, SpUNPReestr_ID, SpPlatState_ID, to_char(Dat, 'DD.MM.YYYY'), "
                  "to_char(DatePost, 'DD.MM.YYYY'), Name), ' ' order by PlatNum) from UppJournal where UPlatOper_ID = "
                  + oper),
        "7001:2500.75:200:1:04.03.2024:05.03.2024:ООО Северный двор 7002:2500.75:200:1:04.03.2024:04.03.2024:ООО Северный двор");
    EXPECT_EQ(Sql("select count(*) from UArProtocol where UPlatOper_ID = " + oper), "2");
    EXPECT_EQ(oper, std::to_string(operID));

    // the same file again: the server names the earlier import, and nothing is saved
    Errors.clear();
    Questions.clear();
    Infos.clear();
    EXPECT_EQ(run(nullptr), 0);
    ASSERT_EQ(Errors.size(), 2) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("Файл с именем vypiska_0305.txt уже был импортирован!")))
        << Errors[0].toStdString();
    EXPECT_TRUE(Errors[1].startsWith(QStringLiteral("Ошибка импорта платежных документов. \r\nОперация отменена.")));
    EXPECT_TRUE(Infos.isEmpty());
    EXPECT_EQ(Sql("select count(*) from UppJournal"), std::to_string(std::stoi(before) + 2));
    EXPECT_EQ(Sql("select max(ID) from UPlatOper where SpPlatOperType_ID = 110"), oper);
    EXPECT_EQ(dynamic_cast<db::TClientDataSet*>(journal.CDS)->ChangeCount(), 0);

    // the operations journal opened on the import shows it alone, and its rollback takes the documents away
    auto copy = std::make_unique<TOrmelClientDataSet>();
    ASSERT_TRUE(services::CloneClientDataSet(
        0, &services::Services().DataSets().ClientDataSet(QStringLiteral("UPlatOperCDS")), copy.get(), true, false));
    payments::TUPlatOperFrm operations;
    ASSERT_TRUE(operations.InitJournal({}, 240, std::stoi(oper), 0, {}, {}, false, copy.get()));
    EXPECT_EQ(copy->RecordCount(), 1);
    EXPECT_EQ(operations.StatusFilterPanel->text(), QStringLiteral("Фильтр: Код операции=") + QString::fromStdString(oper));
    EXPECT_EQ(operations.FileNameLabel->text(), QStringLiteral("\"vypiska_0305.txt\""));
    EXPECT_EQ(operations.IsIndividualLabel->text(), QStringLiteral("Массовая"));
    services::MoneyWindows().RollbackReasonDialog = [](QString& AReason) {
        AReason = QStringLiteral("  не та выписка ");
        return true;
    };
    Infos.clear();
    operations.OtkatBtn->click();
    ASSERT_TRUE(Errors.size() == 2) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Откат выполнен успешно!")});
    EXPECT_TRUE(operations.WindowValue(QStringLiteral("Changed")).AsBoolean());
    EXPECT_EQ(Sql("select count(*) from UppJournal where UPlatOper_ID = " + oper), "0");
    EXPECT_EQ(
        Sql("select concat_ws('|', o.SpPlatOperType_ID, o.Prim) from UPlatOper o join UPlatOper r on r.PlatOperOtkat_ID = o.ID "
            "where r.ID = "
            + oper),
        "20|не та выписка");
    // an accrual run is not rolled back
    ASSERT_TRUE(operations.ApplyFilter(QStringLiteral("M.ID=1"), QStringLiteral("Код операции=1")));
    Warnings.clear();
    operations.OtkatBtn->click();
    EXPECT_EQ(Warnings,
        QStringList {
            QStringLiteral("Для данной операции откат не предусмотрен, поскольку данные до проведения операции были удалены!")});
    services::FreeCDS(copy);
}

// Documents that give an optional column or leave it out each keep their own values in the journal,
// whichever came before them (the account's name sorts before every other column's).
TEST_F(ImportPlatForm, DocumentsWithAndWithoutAnOptionalColumnKeepTheirOwnValues)
{
    TMain main(*FDM);
    Sql("insert into Svz (ID, ID_Form, ID_elem, Poz_el) values (15140, 1, 37, 9) returning ID"); // the bank account last
    const QString path = Dir.filePath(QStringLiteral("vypiska_bacc.txt"));
    Write(path,
        Cp1251(QString::fromUtf8(
            "Дата;Номер;Сумма;ИНН;Назначение;Поступление;КБК;Плательщик;Счет\r\n"
            "04.03.2024;7101;100,00;6106103053;первый;05.03.2024;90211105074040000120;ООО Первый;40702810900000000001\r\n"
            "04.03.2024;7102;200,00;;второй;05.03.2024;90211105074040000120;ООО Второй;\r\n"
            "04.03.2024;7103;300,00;6106103053;третий;05.03.2024;90211105074040000120;ООО Третий;40702810900000000003\r\n"
            "04.03.2024;7104;400,00;;четвертый;05.03.2024;90211105074040000120;ООО Четвертый;\r\n")));
    auto data = services::GetNewReestrDataSet(10);
    payments::TUppJournalFrm journal;
    ASSERT_TRUE(journal.InitSingly(240, 0, false, QStringLiteral("1=0"), {}, false, data.get()));
    payments::TImportPlatFrm w;
    ASSERT_TRUE(w.Init(
        QStringLiteral("Импорт платежных документов из внешнего файла"), 255, 0, 0, 0, 0, 0, false, {}, {}, {}, journal.CDS));
    w.SetFiles({path});
    w.DateEdit->setDate(QDate(2024, 3, 5));
    w.ProtocolCB->setChecked(false);
    w.PlatDogCB->setChecked(false);
    const int operID = w.RunImport();
    ASSERT_NE(operID, 0) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', PlatNum, Summa, coalesce(INN, '-'), PlatNazn, Name, coalesce(BankAccount, "
                  "'-')), ' ' "
                  "order by PlatNum) from UppJournal where UPlatOper_ID = "
                  + std::to_string(operID)),
        "7101:100.00:6106103053:первый:ООО Первый:40702810900000000001 7102:200.00:-:второй:ООО Второй:- "
        "7103:300.00:6106103053:третий:ООО Третий:40702810900000000003 7104:400.00:-:четвертый:ООО Четвертый:-");
}

TEST_F(ImportPlatForm, ACutWorkbookOrAFileInAnotherEncodingStopsTheRunAndSavesNothing)
{
    TMain main(*FDM);
    // a workbook of one document, cut off halfway through its archive
    const QString whole = Dir.filePath(QStringLiteral("whole.xlsx"));
    lxw_workbook* book = workbook_new(whole.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Выписка");
    worksheet_write_string(sheet, 0, 0, "Дата", nullptr);
    worksheet_write_string(sheet, 1, 0, "04.03.2024", nullptr);
    worksheet_write_string(sheet, 1, 1, "8101", nullptr);
    worksheet_write_number(sheet, 1, 2, 2500.75, nullptr);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    QFile f(whole);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray xlsx = f.readAll();
    // the bank's statement written as UTF-16 without a byte-order mark
    const QString text = QString::fromUtf8(kStatement);
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    struct TCase {
        const char* File;
        QByteArray Bytes;
        const char* Shown;
    } cases[] = {
        {"20240305_cut.xlsx", xlsx.left(xlsx.size() / 2), "Ошибка чтения файла импорта\r\n\r\n"},
        {"vypiska_utf16.txt", utf16, "Ошибка импорта платежных документов. \r\nОперация отменена.\r\n\r\nОшибка структуризации"},
    };
    auto data = services::GetNewReestrDataSet(10);
    payments::TUppJournalFrm journal;
    ASSERT_TRUE(journal.InitSingly(240, 0, false, QStringLiteral("1=0"), {}, false, data.get()));
    const std::string counts = "select concat_ws('|', (select count(*) from UppJournal), (select count(*) from UPlatOper))";
    const std::string before = Sql(counts);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = Dir.filePath(QString::fromUtf8(c.File));
        Write(path, c.Bytes);
        Errors.clear();
        payments::TImportPlatFrm w;
        ASSERT_TRUE(w.Init({}, 255, 0, 0, 0, 0, 0, false, {}, {}, {}, journal.CDS));
        w.SetFiles({path});
        w.DateEdit->setDate(QDate(2024, 3, 5));
        w.ProtocolCB->setChecked(false);
        w.PlatDogCB->setChecked(false);
        EXPECT_EQ(w.RunImport(), 0);
        ASSERT_FALSE(Errors.isEmpty());
        EXPECT_TRUE(Errors[0].startsWith(QString::fromUtf8(c.Shown))) << Errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sql(counts), before);
        EXPECT_EQ(journal.CDS->RecordCount(), 0);
        w.close();
    }
}

TEST_F(ImportPlatForm, SchemesFilesAndDatesFollowTheChoice)
{
    TMain main(*FDM);
    auto data = services::GetNewReestrDataSet(10);
    {
        payments::TImportPlatFrm w;
        ASSERT_TRUE(w.Init({}, 255, 0, 0, 0, 0, 0, false, {}, {}, {}, data.get()));
        EXPECT_EQ(w.SchemeCombo->count(), 4); // none and the demo's three
        // a spreadsheet whose name begins with the date: the one scheme for it is chosen and dates it
        w.SetFiles({Dir.filePath(QStringLiteral("20190718_bank.xlsx"))});
        EXPECT_EQ(w.SchemeCombo->currentText(), QStringLiteral("Выписка банка (электронная таблица)"));
        EXPECT_EQ(w.DateImpType, 2);
        EXPECT_FALSE(w.DateEdit->isEnabled());
        EXPECT_EQ(w.DateEdit->date(), QDate(2019, 7, 18));
        EXPECT_TRUE(Warnings.isEmpty());
        // a name of letters: warned and no date, and the run refuses to start without one
        w.SetFiles({Dir.filePath(QStringLiteral("bank.xlsx"))});
        ASSERT_EQ(Warnings.size(), 1);
        EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("Ошибка определения даты платежа\r\n\r\n")));
        EXPECT_EQ(w.DateEdit->text().trimmed(), QString());
        // two files: no scheme that dates by the name is offered
        w.SetFiles({Dir.filePath(QStringLiteral("20190718a.xlsx")), Dir.filePath(QStringLiteral("20190719b.xlsx"))});
        EXPECT_EQ(w.SchemeCombo->count(), 1);
        EXPECT_EQ(w.SchemeCombo->currentData().toInt(), 0);
    }
    {
        payments::TImportPlatFrm w;
        ASSERT_TRUE(w.Init({}, 255, 0, 0, 0, 0, 0, false, {}, {}, {}, data.get()));
        // a file chosen before a scheme whose mask refuses it is dropped
        w.Files = {Dir.filePath(QStringLiteral("a.prn"))};
        w.ChooseScheme(1);
        EXPECT_TRUE(w.Files.isEmpty());
        EXPECT_TRUE(w.FileNameEdit->text().isEmpty());
        // the checks before a run, in their order: the receipt date, the files, each file
        EXPECT_EQ(w.RunImport(), 0);
        EXPECT_EQ(Errors.value(0), QStringLiteral("Не определена дата поступления платежей!"));
        w.DateEdit->setDate(QDate(2024, 3, 5));
        EXPECT_EQ(w.RunImport(), 0);
        EXPECT_EQ(Errors.value(1), QStringLiteral("Файлы для импорта не указаны!"));
        w.SetFiles({Dir.filePath(QStringLiteral("none.txt"))});
        EXPECT_EQ(w.RunImport(), 0);
        EXPECT_EQ(Errors.value(2),
            QStringLiteral("Файл \"") + QDir::toNativeSeparators(Dir.filePath(QStringLiteral("none.txt")))
                + QStringLiteral("\" не найден!"));
        w.ProtocolCB->setChecked(false);
        w.close();
    }
    // the last choices are kept in the settings file and come back
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("ImportPlat/Formula_ID")).toInt(), 1);
    EXPECT_FALSE(ini.value(QStringLiteral("ImportPlat/ProtocolCB")).toBool());
    EXPECT_TRUE(ini.value(QStringLiteral("ImportPlat/PlatDogCB")).toBool());
    EXPECT_EQ(ini.value(QStringLiteral("ImportPlat/LastDirPath")).toString(), Dir.path());
    payments::TImportPlatFrm again;
    ASSERT_TRUE(again.Init({}, 255, 0, 0, 0, 0, 0, false, {}, {}, {}, data.get()));
    EXPECT_EQ(again.SchemeCombo->currentData().toInt(), 1);
    EXPECT_FALSE(again.ProtocolCB->isChecked());
}

TEST(ImportSpreadsheet, TheFirstSheetIsReadUpToItsLastRowWithText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20240305_bank.xlsx"));
    lxw_workbook* book = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Выписка");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    worksheet_write_string(sheet, 0, 0, "Дата", nullptr);
    worksheet_write_string(sheet, 0, 2, "Сумма", nullptr);
    lxw_datetime d {2024, 3, 4, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 0, &d, date);
    worksheet_write_string(sheet, 1, 1, "8001", nullptr);
    worksheet_write_number(sheet, 1, 2, 2500.75, nullptr);
    worksheet_write_string(sheet, 1, 5, "ООО Северный двор", nullptr);
    // a blank row in the middle is a row of the file with no amount
    worksheet_write_string(sheet, 2, 0, " ", nullptr);
    worksheet_write_datetime(sheet, 3, 0, &d, date);
    worksheet_write_string(sheet, 3, 1, "8002", nullptr);
    worksheet_write_string(sheet, 3, 2, "150,00", nullptr);
    // blank rows at the end, one of them with blanks in its cells
    worksheet_write_string(sheet, 4, 1, "  ", nullptr);
    worksheet_write_blank(sheet, 6, 2, date);
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::vector<QStringList> cells = payments::ReadSpreadsheetCells(f.readAll());
    ASSERT_GE(cells.size(), 4u);
    EXPECT_EQ(
        cells[1].mid(0, 3), (QStringList {QStringLiteral("04.03.2024"), QStringLiteral("8001"), QStringLiteral("2500.75")}));
    EXPECT_EQ(cells[1].value(5), QStringLiteral("ООО Северный двор"));

    payments::TImportScheme s;
    s.Kind = payments::ifkSpreadsheet;
    s.Up = 1;
    s.Elements = {{2, 1}, {7, 2}, {3, 3}, {6, 6}};
    const payments::TImportResult r = payments::ParsePaymentCells(cells, s);
    EXPECT_EQ(r.RowsInFile, 3);
    ASSERT_EQ(r.Docs.size(), 2u);
    EXPECT_EQ(r.Docs[0].Summa, Currency::FromUnits(25007500));
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("Dat")).toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(r.Docs[1].Fields.value(QStringLiteral("PlatNum")).toString(), QStringLiteral("8002"));
    EXPECT_EQ(r.ImportedSum, Currency::FromUnits(26507500));

    // a bad amount names its row and column; a file that is no workbook is refused
    std::vector<QStringList> bad = cells;
    bad[3][2] = QStringLiteral("сто");
    try {
        payments::ParsePaymentCells(bad, s);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
            QStringLiteral("Ошибка структуризации файла импорта!\r\nВозможно неверный формат файла\r\nСтрока: 4, Колонка: 6\r\n"
                           "Некорректное значение суммы платежа!"));
    }
    EXPECT_THROW(payments::ReadSpreadsheetCells(QByteArray("Дата;Сумма\r\n")), std::exception);
}

namespace {

QByteArray Fixture(const char* AName)
{
    QFile f(SourceDir() + QStringLiteral("/tests/client/shell/data/") + QString::fromLatin1(AName));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A workbook of the 1904 date system (tests/client/shell/data/make_xlsx1904.py) gives its dates on their day.
TEST(ImportSpreadsheet, AWorkbookOfThe1904DateSystemGivesItsDatesOnTheirDay)
{
    const QByteArray xlsx = Fixture("payments1904.xlsx");
    ASSERT_FALSE(xlsx.isEmpty());
    const std::vector<QStringList> cells = payments::ReadSpreadsheetCells(xlsx);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1], (QStringList {QStringLiteral("04.03.2024"), QStringLiteral("2500.75")}));
}

// An old binary workbook (written by tests/client/shell/data/make_xls.py) reads as the current format
// does: text, whole numbers, sums with kopecks, dates with and without a time, an empty cell, the first
// sheet only; both import windows read it through the one routine.
TEST(ImportSpreadsheet, AnOldBinaryWorkbookGivesTheCellsTheCurrentFormatGives)
{
    const QByteArray xls = Fixture("payments.xls");
    ASSERT_FALSE(xls.isEmpty());
    const std::vector<QStringList> cells = payments::ReadSpreadsheetCells(xls);
    const std::vector<QStringList> expected {
        {"Дата", "Номер", "Сумма", "ИНН", "КБК", "Плательщик", "Назначение"},
        {"04.03.2024", "9001", "2500.75", "6106103053", "90211105074040000120", "ООО Северный двор", "аренда за март"},
        {" "},
        {"04.03.2024", "9002", "1234567.89", "", "90211105074040000120", "Иванов Иван Иванович", "пени"},
        {"29.02.2024", "9003", "0.05", "6106103053", "90211105074040000120", "ООО Северный двор"},
    };
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(cells[i], expected[i]) << "row " << i << ": " << cells[i].join(QLatin1Char('|')).toStdString();

    // the amounts reach the documents exact to the kopeck
    payments::TImportScheme s;
    s.Kind = payments::ifkSpreadsheet;
    s.Up = 1;
    s.Elements = {{2, 1}, {7, 2}, {3, 3}, {6, 6}};
    const payments::TImportResult r = payments::ParsePaymentCells(cells, s);
    ASSERT_EQ(r.Docs.size(), 3u);
    EXPECT_EQ(r.Docs[1].Summa, Currency::FromUnits(12345678900));
    EXPECT_EQ(r.Docs[2].Summa, Currency::FromUnits(500));
    EXPECT_EQ(r.Docs[2].Fields.value(QStringLiteral("Dat")).toDate(), QDate(2024, 2, 29));

    // the house list's window takes the first column's cells, trimmed, blanks left out
    QTemporaryDir dir;
    const QString houses = dir.filePath(QStringLiteral("houses.xls"));
    Write(houses, Fixture("houses.xls"));
    QStringList first;
    QString error;
    ASSERT_TRUE(payments::ReadFirstColumn(houses, first, error)) << error.toStdString();
    EXPECT_EQ(first,
        (QStringList {QStringLiteral("г. Заречноводск, ул. Советская, д. 15"), QStringLiteral("г. Заречноводск, ул. Садовая, 4"),
            QStringLiteral("Неизвестная ул., д. 1"), QStringLiteral("17")}));

    // a workbook cut off, or only the container's signature, is refused with the cause, in both windows
    struct TBad {
        const char* Name;
        QByteArray Bytes;
    } bad[] = {
        {"cut", xls.left(xls.size() / 2)},
        {"signature only", xls.left(512)},
        {"garbage", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x')},
    };
    for (const TBad& b : bad) {
        SCOPED_TRACE(b.Name);
        EXPECT_THROW(payments::ReadSpreadsheetCells(b.Bytes), std::exception);
        Write(houses, b.Bytes);
        error.clear();
        EXPECT_FALSE(payments::ReadFirstColumn(houses, first, error));
        EXPECT_FALSE(error.isEmpty());
    }
}

// A bank's old binary statement is taken by the demo's spreadsheet scheme, dated by its name, and its
// documents saved with their sums to the kopeck and their dates from the cells (with no posting-date
// column, a document is posted on its payment date).
TEST_F(ImportPlatForm, AnOldBinaryBankStatementIsImportedByTheSpreadsheetScheme)
{
    TMain main(*FDM);
    const QString path = Dir.filePath(QStringLiteral("20240305_bank.xls"));
    Write(path, Fixture("payments.xls"));
    auto data = services::GetNewReestrDataSet(10);
    payments::TUppJournalFrm journal;
    ASSERT_TRUE(journal.InitSingly(240, 0, false, QStringLiteral("1=0"), {}, false, data.get()));
    payments::TImportPlatFrm w;
    ASSERT_TRUE(w.Init(
        QStringLiteral("Импорт платежных документов из внешнего файла"), 255, 0, 0, 0, 0, 0, false, {}, {}, {}, journal.CDS));
    w.SetFiles({path});
    EXPECT_EQ(w.SchemeCombo->currentText(), QStringLiteral("Выписка банка (электронная таблица)"));
    EXPECT_EQ(w.DateEdit->date(), QDate(2024, 3, 5));
    w.ProtocolCB->setChecked(false);
    w.PlatDogCB->setChecked(false);
    const int operID = w.RunImport();
    ASSERT_NE(operID, 0) << Errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("Платежных документов импортировано: 3\r"))) << Questions[0].toStdString();
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Импортировано 3 документов на общую сумму 1237068.69 руб.")});
    EXPECT_EQ(Sql("select string_agg(concat_ws(':', PlatNum, Summa, coalesce(INN, '-'), Name, to_char(Dat, 'DD.MM.YYYY'), "
                  "to_char(DatePost, 'DD.MM.YYYY')), ' ' order by PlatNum) from UppJournal where UPlatOper_ID = "
                  + std::to_string(operID)),
        "9001:2500.75:6106103053:ООО Северный двор:04.03.2024:04.03.2024 "
        "9002:1234567.89:-:Иванов Иван Иванович:04.03.2024:04.03.2024 "
        "9003:0.05:6106103053:ООО Северный двор:29.02.2024:29.02.2024");
}

// A statement longer than the chunks the window reads it in: one of exactly two chunks is imported
// whole, with the totals of the whole file; one whose bad row lies in its second chunk stops the run
// with the reading's message after the first chunk was in the journal, and nothing is saved.
TEST_F(ImportPlatForm, AStatementReadInChunksIsImportedWholeOrNotAtAll)
{
    TMain main(*FDM);
    auto statement = [](int ARows, int ABad) {
        QString t = QStringLiteral("Дата;Номер;Сумма;ИНН;Назначение;Поступление;КБК;Плательщик\r\n");
        for (int i = 1; i <= ARows; ++i)
            t += QStringLiteral(
                "04.03.2024;%1;%2;6106103053;аренда за март;05.03.2024;90211105074040000120;ООО Северный двор\r\n")
                     .arg(880000 + i)
                     .arg(i == ABad ? QStringLiteral("1,2,3") : QStringLiteral("%1,50").arg(i));
        return Cp1251(t);
    };
    auto data = services::GetNewReestrDataSet(10);
    payments::TUppJournalFrm journal;
    ASSERT_TRUE(journal.InitSingly(240, 0, false, QStringLiteral("1=0"), {}, false, data.get()));
    auto run = [&](const QString& AName, const QByteArray& ABytes) {
        const QString path = Dir.filePath(AName);
        Write(path, ABytes);
        Errors.clear();
        Questions.clear();
        payments::TImportPlatFrm w;
        EXPECT_TRUE(w.Init({}, 255, 0, 0, 0, 0, 0, false, {}, {}, {}, journal.CDS));
        w.SetFiles({path});
        w.DateEdit->setDate(QDate(2024, 3, 5));
        w.ProtocolCB->setChecked(false);
        w.PlatDogCB->setChecked(false);
        return w.RunImport();
    };
    const std::string counts = "select concat_ws('|', (select count(*) from UppJournal), (select count(*) from UPlatOper))";
    const std::string before = Sql(counts);
    EXPECT_EQ(run(QStringLiteral("vypiska_bad.txt"), statement(2500, 2300)), 0);
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("Ошибка импорта платежных документов. \r\nОперация отменена.\r\n\r\nОшибка "
                                                    "структуризации")))
        << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Errors[0].endsWith(QStringLiteral("Некорректное значение суммы платежа!"))) << Errors[0].toStdString();
    EXPECT_TRUE(Questions.isEmpty());
    EXPECT_EQ(Sql(counts), before);
    EXPECT_EQ(journal.CDS->RecordCount(), 0);

    const int operID = run(QStringLiteral("vypiska_4000.txt"), statement(4000, 0));
    ASSERT_NE(operID, 0) << Errors.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("Всего платежных документов в файле:    4000\r")));
    EXPECT_TRUE(Questions[0].contains(QStringLiteral("Платежных документов импортировано: 4000\r")));
    // the sums 1.50 .. 4000.50
    EXPECT_TRUE(Questions[0].contains(QStringLiteral(": 8004000.00"))) << Questions[0].toStdString();
    EXPECT_EQ(Sql("select concat_ws('|', count(*), sum(Summa), min(PlatNum), max(PlatNum), count(distinct PlatNum)) from "
                  "UppJournal where UPlatOper_ID = "
                  + std::to_string(operID)),
        "4000|8004000.00|880001|884000|4000");
}

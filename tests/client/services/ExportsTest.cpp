/*
 * Checks how dataset rows are exported to JSON, text, HTML, XML and xlsx, and the rules around
 * that: when the user is asked, which file name is proposed and which menu item is the default.
 * The fixture replaces the save dialog with a hook that counts its calls, keeps the proposed name
 * and returns a preset answer. Files are written to a temporary folder and read back as bytes, so
 * separators, escapes and line ends can be compared exactly.
 */
#include "client/services/exports/Exports.h"
#include "MoneyFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class ExportsTest : public LocalMoneyFixture {
protected:
    void SetUp() override
    {
        LocalMoneyFixture::SetUp();
        // An empty Chosen, which is its initial value, acts as a cancelled dialog. A test that
        // expects a file through the dialog has to set it first.
        MoneyWindows().SaveFileName = [this](const QString&, const QString&, const QString&, const QString& APreset) {
            ++Dialogs;
            Proposed = APreset;
            return Chosen;
        };
        // Grants the right for any number, so a refusal seen in a test has another cause.
        MoneyWindows().CheckReestrListRight = [](int) { return true; };
    }
    // Sums are built from ten-thousandths: 1234567890123 + 1 gives 123456789.0124 in row 1, so the
    // last digit tells the rows apart. The quotes in the names make escaping visible. ACount also
    // becomes the day of January 2024, so it must not exceed 31.
    TOrmelMemDataSet& Rows(int ACount)
    {
        TOrmelMemDataSet& ds = RefSet(QStringLiteral("rows"), {"ID:i", "Name:s", "Summa:c", "Dat:d"});
        for (int i = 1; i <= ACount; ++i)
            ds.AppendRecord({Variant(int32_t(i)), Variant(QStringLiteral("Договор \"%1\"").arg(i)),
                Variant(Currency::FromUnits(1234567890123 + i)), Variant(TDateTime::EncodeDate(2024, 1, i))});
        return ds;
    }
    QByteArray Read(const QString& AName)
    {
        QFile f(AName);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int Dialogs = 0;
    QString Chosen, Proposed;
    QTemporaryDir Dir;
};

TEST_F(ExportsTest, EmptyListsAskNothing)
{
    EXPECT_FALSE(ExportGridToFile(5, {&Rows(0), {}}, efHtml, false, false, 0, false));
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Набор данных пуст")});
    EXPECT_EQ(Dialogs, 0);
    EXPECT_FALSE(ExportGridToFile(5, {nullptr, {}}, efHtml, false, false, 0, false));
}

TEST_F(ExportsTest, JSONOfTheRows)
{
    TOrmelMemDataSet& ds = Rows(2);
    ExportDataSetToJSON(&ds, Dir.filePath(QStringLiteral("list")));
    EXPECT_EQ(Dialogs, 0);
    EXPECT_EQ(Infos, QStringList {QStringLiteral("Выгрузка в JSON завершена!")});
    // The name was passed without an extension, and the export added ".json" to it.
    const QByteArray text = Read(Dir.filePath(QStringLiteral("list.json")));
    ASSERT_TRUE(text.endsWith("}]\r\n"));
    EXPECT_FALSE(text.contains("\n ")); // compact
    const QJsonArray rows = QJsonDocument::fromJson(text).array();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].toObject().value(QStringLiteral("Name")).toString(), QStringLiteral("Договор \"2\""));
    EXPECT_EQ(rows[0].toObject().value(QStringLiteral("Dat")).toString(), QStringLiteral("01.01.2024"));
    // Compared in the raw text, because reading the number through the parsed document would turn
    // it into a double.
    EXPECT_TRUE(text.contains("\"Summa\":123456789.0124")); // the exact sum
    EXPECT_EQ(ds.RecNo(), 2); // the dataset stays where it was

    // an existing file answered "Нет" stays
    Answers = {2};
    // This name already has its extension, so it meets the file written above. One row would give
    // a different text, so equal bytes prove that nothing was overwritten.
    ExportDataSetToJSON(&Rows(1), Dir.filePath(QStringLiteral("list.json")));
    EXPECT_EQ(Questions.size(), 1);
    EXPECT_EQ(Read(Dir.filePath(QStringLiteral("list.json"))), text);
    // no folder: the save dialog; cancelled, nothing
    ExportDataSetToJSON(&Rows(1), QStringLiteral("x"));
    EXPECT_EQ(Dialogs, 1);
    EXPECT_FALSE(QFile::exists(QStringLiteral("x.json")));
}

TEST_F(ExportsTest, FilesOfTheFormats)
{
    TOrmelMemDataSet& ds = Rows(3);
    // The second column has no title, so its field name, Summa, becomes the heading.
    const TExportGrid grid {&ds, {{QStringLiteral("Name"), QStringLiteral("Договор")}, {QStringLiteral("Summa"), {}}}};
    WriteExportFile(grid, efText, Dir.filePath(QStringLiteral("a.txt")));
    const QString txt = QString::fromUtf8(Read(Dir.filePath(QStringLiteral("a.txt"))));
    EXPECT_TRUE(txt.startsWith(QStringLiteral("Договор|Summa\r\nДоговор \"1\"|123456789,0124\r\n"))) << txt.toStdString();
    WriteExportFile(grid, efHtml, Dir.filePath(QStringLiteral("a.html")));
    EXPECT_TRUE(Read(Dir.filePath(QStringLiteral("a.html"))).contains("<td>Договор &quot;2&quot;</td>"));
    WriteExportFile(grid, efXml, Dir.filePath(QStringLiteral("a.xml")));
    // Text and XML write the sum with a decimal comma, JSON with a point. The ending 0126 belongs
    // to row 3.
    EXPECT_TRUE(Read(Dir.filePath(QStringLiteral("a.xml"))).contains("<field name=\"Summa\">123456789,0126</field>"));
    WriteExportFile(grid, efXlsx, Dir.filePath(QStringLiteral("a.xlsx")));
    // An xlsx file is a ZIP archive, and those begin with the bytes PK.
    EXPECT_TRUE(Read(Dir.filePath(QStringLiteral("a.xlsx"))).startsWith("PK"));

    Chosen = Dir.filePath(QStringLiteral("b.html"));
    EXPECT_TRUE(ExportGridToFile(5, grid, efHtml, false, false, 0, false));
    EXPECT_EQ(Dialogs, 1);
    EXPECT_TRUE(QFile::exists(Chosen));
    EXPECT_FALSE(ExportGridToFile(251, grid, efHtml, false, false, 0, false)); // the register of its own right
}

TEST_F(ExportsTest, MenuDefaultsAndSmallHelpers)
{
    MoneyWindows().HasDefaultApplication = [](const QString&) { return false; };
    EXPECT_EQ(GlobalExportMenuItems()[DefaultExportMenuIndex()].Caption, QStringLiteral("Экспорт в Microsoft Excel 97-2003"));
    MoneyWindows().HasDefaultApplication = [](const QString& AExt) { return AExt == QLatin1String("xlsx"); };
    EXPECT_EQ(GlobalExportMenuItems()[DefaultExportMenuIndex()].Tag, int(efXlsx));
    // A part of a zero total has no percentage, but nothing out of nothing counts as complete. A
    // negative total gives an empty text as well.
    EXPECT_EQ(GetPercentText(5, 0), QString());
    EXPECT_EQ(GetPercentText(0, 0), QStringLiteral("(100%)"));
    EXPECT_EQ(GetPercentText(1, 3), QStringLiteral("(33%)"));
    EXPECT_EQ(GetPercentText(1, -1), QString());
    EXPECT_EQ(ExportFormatExt(efXls), QStringLiteral("xls"));
}

// The dialog proposes a file, not a folder: on the desktop, in the home folder where there is none.
TEST_F(ExportsTest, TheDialogProposesAFileName)
{
    // The environment belongs to the whole process, so the old value is kept and put back in the
    // last line. The checks are EXPECT ones, which let the test run on to that line after a
    // failure.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", Dir.path().toLocal8Bit()); // no desktop folder in it
    EXPECT_FALSE(ExportGridToFile(5, {&Rows(1), {}}, efHtml, false, false, 0, false));
    EXPECT_EQ(Proposed, Dir.filePath(QStringLiteral("Экспорт.") + ExportFormatExt(efHtml)));
    // Once the folder exists, the same call proposes a file inside it instead of the home folder.
    QDir(Dir.path()).mkpath(QStringLiteral("Desktop"));
    EXPECT_EQ(ExportFileProposal(QStringLiteral("txt")), Dir.filePath(QStringLiteral("Desktop/Экспорт.txt")));
    qputenv("HOME", home);
}

// The reading of payment files by a scheme: amounts with either decimal mark, write-offs, both sums,
// short lines, a two-character separator, fixed positions past the 31st element, the date rules, the
// removal list and the file's encoding.
#include "client/payments/ImportPlatParser.h"

#include "core/OrmelError.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client::payments;

namespace {

// date;number;sum;INN;purpose;write-off
TImportScheme Delimited(const char* ASeparator = ";")
{
    TImportScheme s;
    s.Kind = ifkDelimited;
    s.Separator = QString::fromLatin1(ASeparator);
    s.Up = 1;
    s.RunDate = QDate(2024, 4, 5);
    s.Elements = {{2, 1}, {7, 2}, {3, 3}, {4, 4}, {9, 5}, {38, 6}};
    return s;
}

std::string Sum(const TImportedDoc& ADoc)
{
    return ADoc.Summa.ToString(QLatin1Char('.')).toStdString();
}

} // namespace

TEST(ImportPlatParser, AmountsWriteOffsAndBothSums)
{
    const TImportResult r = ParsePaymentText(QStringLiteral("header\n"
                                                            "01.04.2024;512;2500,75;6101103003;аренда;\n"
                                                            "01.04.2024;513;2500.75;6101103003;аренда;\n"
                                                            "02.04.2024;514;;6101103003;возврат;150.00\n"
                                                            "02.04.2024;515;0;6101103003;пусто;\n"),
        Delimited());
    ASSERT_EQ(r.Docs.size(), 3u);
    EXPECT_EQ(r.RowsInFile, 4); // the zero row is counted, not imported
    EXPECT_EQ(r.Docs[0].Summa, r.Docs[1].Summa);
    EXPECT_EQ(Sum(r.Docs[0]), "2500.75");
    EXPECT_EQ(Sum(r.Docs[2]), "-150");
    EXPECT_EQ(r.ImportedSum.ToString(QLatin1Char('.')).toStdString(), "4851.5");
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("PlatNum")).toString(), QStringLiteral("512"));
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("Dat")).toDate(), QDate(2024, 4, 1));
    // no receipt date in the file: the payment date
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("DatePost")).toDate(), QDate(2024, 4, 1));

    struct TCase {
        const char* Line;
        const char* Error;
    };
    const TCase bad[] = {{"01.04.2024;516;100;1;оба;50", "Одновременно указаны сумма платежа и сумма списания!"},
        {"01.04.2024;517;12x;1;сумма;", "Некорректное значение суммы платежа!"},
        {"01.04.2024;518;;1;списание;1O", "Некорректное значение суммы списания!"}};
    for (const TCase& c : bad) {
        SCOPED_TRACE(c.Line);
        try {
            ParsePaymentText(QStringLiteral("header\n") + QString::fromUtf8(c.Line), Delimited());
            ADD_FAILURE() << "no error";
        } catch (const EOrmelError& e) {
            const QString t = QString::fromUtf8(e.what());
            EXPECT_TRUE(t.startsWith(QStringLiteral("Ошибка структуризации файла импорта!"))) << e.what();
            EXPECT_TRUE(t.endsWith(QString::fromUtf8(c.Error))) << e.what();
        }
    }
}

TEST(ImportPlatParser, ShortLinesTwoCharacterSeparatorsAndTheDateRules)
{
    // a line with fewer fields leaves the rest empty; "0" and blanks are no date: the run date in mode 1
    TImportResult r = ParsePaymentText(QStringLiteral("h\n0;77;10\n  ;78;20;;x"), Delimited());
    ASSERT_EQ(r.Docs.size(), 2u);
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("Dat")).toDate(), QDate(2024, 4, 5));
    EXPECT_FALSE(r.Docs[0].Fields.value(QStringLiteral("PlatNazn")).isValid());
    EXPECT_EQ(r.Docs[1].Fields.value(QStringLiteral("PlatNazn")).toString(), QStringLiteral("x"));

    r = ParsePaymentText(QStringLiteral("h\n03-04-2024;;512;;90"), Delimited(";;"));
    ASSERT_EQ(r.Docs.size(), 1u);
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("Dat")).toDate(), QDate(2024, 4, 3));
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("PlatNum")).toString(), QStringLiteral("512"));
    EXPECT_EQ(Sum(r.Docs[0]), "90");

    // mode 2: the run date is the receipt date
    TImportScheme s = Delimited();
    s.DateMode = 2;
    r = ParsePaymentText(QStringLiteral("h\n01.04.2024;1;5"), s);
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("DatePost")).toDate(), QDate(2024, 4, 5));
}

TEST(ImportPlatParser, FixedPositionsReadEveryElementAndTheDatePattern)
{
    TImportScheme s;
    s.Kind = ifkFixed;
    s.DateMode = 0;
    s.DataFormat = QStringLiteral("dd/mm/yyyy");
    s.Elements = {{2, 0, 10, 1}, {3, 0, 8, 11}};
    // 38 more placed elements before the purpose: the 41st still reads
    for (int i = 0; i < 38; ++i)
        s.Elements.push_back({8, 0, 1, 19});
    s.Elements.push_back({9, 0, 6, 20});
    const TImportResult r = ParsePaymentText(QStringLiteral("18/07/2019  150.00 аренда"), s);
    ASSERT_EQ(r.Docs.size(), 1u);
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("Dat")).toDate(), QDate(2019, 7, 18));
    EXPECT_EQ(Sum(r.Docs[0]), "150");
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("PlatNazn")).toString(), QStringLiteral("аренда"));

    // a start of 0 ends the line's elements
    s.Elements.insert(s.Elements.begin() + 1, {7, 0, 3, 0});
    EXPECT_TRUE(ParsePaymentText(QStringLiteral("18/07/2019  150.00 аренда"), s).Docs.empty());
}

TEST(ImportPlatParser, TheRemovalListAndTheFilesEncoding)
{
    EXPECT_EQ(ApplyRemovalList(QStringLiteral("a~b"), QStringLiteral("~")), QStringLiteral("a~b"));
    EXPECT_EQ(ApplyRemovalList(QStringLiteral("РУБ.12\r\nруб.3"), QStringLiteral("руб.~[#13#10]")), QStringLiteral("123"));

    const QByteArray cp1251("\xC8\xE2\xE0\xED\xEE\xE2 \xB9 1"); // "Иванов № 1"
    EXPECT_EQ(DecodePaymentFile(cp1251), QStringLiteral("Иванов № 1"));
    EXPECT_EQ(DecodePaymentFile(QStringLiteral("Иванов").toUtf8()), QStringLiteral("Иванов"));
    EXPECT_EQ(DecodePaymentFile(QByteArray("\xEF\xBB\xBF") + QStringLiteral("Ё").toUtf8()), QStringLiteral("Ё"));
}

namespace {

// A header and ARows rows; every fifth row's sum is 0 (counted, not imported), row ABad's sum is not a
// number, and row ABad2's write-off is none either.
QString Statement(int ARows, int ABad = 0, int ABad2 = 0)
{
    QString t = QStringLiteral("header\n");
    for (int i = 1; i <= ARows; ++i)
        t += QStringLiteral("%1.04.2024;%2;%3;6101103003;аренда %2;\n")
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(500 + i)
                 .arg(i == ABad       ? QStringLiteral("12x")
                         : i % 5 == 0 ? QStringLiteral("0")
                                      : QStringLiteral("%1,%2").arg(i).arg(i % 100));
    if (ABad2 > 0)
        t += QStringLiteral("01.04.2024;1;;1;списание;1O\n");
    return t;
}

struct TChunks {
    TImportResult All;
    std::vector<int> Rows; // each chunk's rows
};

TChunks ReadInChunks(const QString& AText, const TImportScheme& AScheme, int AChunk, int AThreads)
{
    TChunks r;
    TPaymentTextReader(AText, AScheme).Read(AChunk, AThreads, [&](TImportResult& c) {
        r.Rows.push_back(c.RowsInFile);
        r.All.RowsInFile += c.RowsInFile;
        r.All.ImportedSum = r.All.ImportedSum + c.ImportedSum;
        for (TImportedDoc& d : c.Docs)
            r.All.Docs.push_back(std::move(d));
    });
    return r;
}

} // namespace

// A file read in chunks, on the caller's thread or on others, gives the documents the whole file's
// reading gives, in its order: no file, one document, a file of exactly three chunks, one row past
// them, a trailer the scheme drops at a chunk's end.
TEST(ImportPlatParser, AFileReadInChunksGivesTheWholeFilesDocumentsInOrder)
{
    struct TCase {
        const char* Name;
        int Rows, Down;
        std::vector<int> Chunks;
    };
    const TCase cases[] = {{"header only", 0, 0, {}}, {"one document", 1, 0, {1}}, {"three whole chunks", 12, 0, {4, 4, 4}},
        {"a row past them", 13, 0, {4, 4, 4, 1}}, {"a trailer row dropped", 13, 1, {4, 4, 4}}};
    for (const TCase& c : cases)
        for (const int threads : {0, 3}) {
            SCOPED_TRACE(std::string(c.Name) + ", threads " + std::to_string(threads));
            TImportScheme s = Delimited();
            s.Down = c.Down;
            const QString text = Statement(c.Rows);
            const TImportResult whole = ParsePaymentText(text, s);
            const TChunks read = ReadInChunks(text, s, 4, threads);
            EXPECT_EQ(TPaymentTextReader(text, s).Rows(), c.Rows - c.Down);
            EXPECT_EQ(read.Rows, c.Chunks);
            EXPECT_EQ(read.All.RowsInFile, whole.RowsInFile);
            EXPECT_EQ(read.All.ImportedSum, whole.ImportedSum);
            ASSERT_EQ(read.All.Docs.size(), whole.Docs.size());
            for (size_t i = 0; i < whole.Docs.size(); ++i) {
                EXPECT_EQ(read.All.Docs[i].Summa, whole.Docs[i].Summa) << i;
                EXPECT_EQ(read.All.Docs[i].Fields, whole.Docs[i].Fields) << i;
            }
        }
    EXPECT_EQ(ParsePaymentText(Statement(12), Delimited()).Docs.size(), 10u); // rows 5 and 10 have no sum
}

// A bad row in a later chunk stops the reading where the whole file's reading stops: the chunks
// before it are taken, its message is the first bad row's, though later chunks were read already.
TEST(ImportPlatParser, ABadRowInALaterChunkRaisesTheFirstErrorAfterTheChunksBeforeIt)
{
    const QString text = Statement(40, 11, 1);
    std::string whole;
    try {
        ParsePaymentText(text, Delimited());
    } catch (const EOrmelError& e) {
        whole = e.what();
    }
    ASSERT_TRUE(QString::fromStdString(whole).endsWith(QStringLiteral("Некорректное значение суммы платежа!"))) << whole;
    for (const int threads : {0, 3}) {
        SCOPED_TRACE(threads);
        std::vector<int> taken;
        try {
            TPaymentTextReader(text, Delimited()).Read(4, threads, [&](TImportResult& c) { taken.push_back(c.RowsInFile); });
            ADD_FAILURE() << "no error";
        } catch (const EOrmelError& e) {
            EXPECT_EQ(std::string(e.what()), whole);
        }
        EXPECT_EQ(taken, (std::vector<int> {4, 4}));
    }
    // the caller's own stop ends the reading too
    int calls = 0;
    EXPECT_THROW(TPaymentTextReader(Statement(40), Delimited())
                     .Read(4, 3,
                         [&](TImportResult&) {
                             if (++calls == 2)
                                 throw EOrmelError(QStringLiteral("отменено"));
                         }),
        EOrmelError);
    EXPECT_EQ(calls, 2);
}

// Two elements feed the recipient's bank code: the later one, where the file gives it, replaces the
// earlier one's value; each column is named once a document.
TEST(ImportPlatParser, TheLaterElementOfAColumnReplacesTheEarlierWhereGiven)
{
    TImportScheme s = Delimited();
    s.Elements.push_back({22, 7});
    s.Elements.push_back({46, 8});
    const TImportResult r = ParsePaymentText(QStringLiteral("header\n"
                                                            "01.04.2024;512;10;6101103003;аренда;;046015001;046015002\n"
                                                            "01.04.2024;513;10;6101103003;аренда;;046015001;\n"),
        s);
    ASSERT_EQ(r.Docs.size(), 2u);
    EXPECT_EQ(r.Docs[0].Fields.value(QStringLiteral("PoluchBIK")).toString(), QStringLiteral("046015002"));
    EXPECT_EQ(r.Docs[1].Fields.value(QStringLiteral("PoluchBIK")).toString(), QStringLiteral("046015001"));
    for (const TImportedDoc& d : r.Docs) {
        QStringList names;
        for (const TDocFields::TEntry& e : d.Fields)
            names << e.Key;
        EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << names.join(',').toStdString();
    }
}

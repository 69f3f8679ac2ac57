// The reading of payment files by a scheme: amounts with either decimal mark, write-offs, both sums,
// short lines, a two-character separator, fixed positions past the 31st element, the date rules, the
// removal list and the file's encoding.
#include "client/payments/ImportPlatParser.h"

#include "core/OrmelError.h"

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

// DBF tables: written and read back with their code page and memo file, a hostile header refused,
// the import's column names, types and buffer size, and the fields a query's columns become.
#include "client/services/exports/Dbf.h"
#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client::services;

TEST(Dbf, WrittenTablesReadBackWithTheirCodePageAndMemos)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.dbf"));
    // One field of each kind the test covers, given as name, type letter, length and decimals; the
    // memo's text is kept outside the record.
    const std::vector<TDbfField> fields = {{QStringLiteral("NAME"), 'C', 20, 0}, {QStringLiteral("SUM"), 'N', 10, 2},
        {QStringLiteral("OK"), 'L', 1, 0}, {QStringLiteral("DAT"), 'D', 8, 0}, {QStringLiteral("NOTE"), 'M', 10, 0}};
    // True stands for the DOS Cyrillic page and false for the Windows one; the second pass saves
    // over the first pass's file.
    for (bool dos : {true, false}) {
        SCOPED_TRACE(dos);
        TDbfWriter w(fields, dos);
        // 605 letters, one byte each in either page: too long for a character field and for a
        // single 512-byte memo block.
        const QString longText = QString(600, QChar(u'ж')) + QStringLiteral("конец");
        w.Append({Variant(QStringLiteral("Ёлка №1")), Variant(12.5), Variant(true),
            Variant(TDateTime::FromQDateTime(QDateTime(QDate(2024, 2, 29), QTime(0, 0)))), Variant(longText)});
        // A row of nulls must come back empty in every column, not as zero, false or some date.
        w.Append({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
        w.Save(file);
        TDbfReader r;
        r.Open(file, dos);
        // These two are ASSERTs because the lines below index into the records and fields.
        ASSERT_EQ(r.RecordCount(), 2);
        ASSERT_EQ(r.Fields().size(), 5u);
        EXPECT_EQ(r.Fields()[1].Decimals, 2);
        const std::vector<Variant> a = r.Record(0);
        EXPECT_EQ(a[0].AsString(), QStringLiteral("Ёлка №1"));
        EXPECT_DOUBLE_EQ(a[1].AsFloat(), 12.5);
        EXPECT_TRUE(a[2].AsBoolean());
        EXPECT_EQ(a[3].AsDateTime().ToQDate(), QDate(2024, 2, 29));
        EXPECT_EQ(a[4].AsString(), longText);
        for (const Variant& v : r.Record(1))
            EXPECT_TRUE(v.IsEmptyOrNull());
        // read with the other page, the letters differ: the recoding is real
        TDbfReader other;
        // The wrong page is no error to the reader: the file opens and only its letters come out
        // changed.
        other.Open(file, !dos);
        EXPECT_NE(other.Record(0)[0].AsString(), QStringLiteral("Ёлка №1"));
    }
    // The bytes are fixed here, since a writer and reader sharing one wrong table would still
    // agree with each other. In the DOS page the small letters are split, "а" at A0 but "р" at E0,
    // with "Ё" at F0.
    EXPECT_EQ(DecodeCodePage(QByteArray("\x80\xA0\xE0\xF0", 4), true), QStringLiteral("АарЁ"));
    EXPECT_EQ(EncodeCodePage(QStringLiteral("Яя"), false), QByteArray("\xDF\xFF"));
}

TEST(Dbf, AHeaderThatLiesAboutTheFileIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.dbf"));
    // The smallest useful table, one field and one record, so the first field's descriptor starts
    // right after the 32-byte file header.
    TDbfWriter w({{QStringLiteral("A"), 'C', 5, 0}}, true);
    w.Append({Variant(QStringLiteral("x"))});
    w.Save(file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    struct TCase {
        const char* What;
        std::function<void(QByteArray&)> Spoil;
    };
    // Each case spoils one thing: byte 4 raises the record count from 1 to 255, bytes 8 and 9 give
    // a header of 32767 bytes, offsets 16 and 11 of the descriptor hold the field's length and
    // type, and 20 bytes are fewer than the file header needs.
    const TCase cases[] = {
        {"more records than the file holds", [](QByteArray& b) { b[4] = char(0xFF); }},
        {"a header past the end", [](QByteArray& b) { b[8] = char(0xFF), b[9] = char(0x7F); }},
        {"a field of no length", [](QByteArray& b) { b[32 + 16] = 0; }},
        {"an unknown field type", [](QByteArray& b) { b[32 + 11] = 'Q'; }},
        {"a cut file", [](QByteArray& b) { b.truncate(20); }},
    };
    for (const TCase& c : cases) {
        // Every case starts from the intact bytes, so the faults don't add up.
        QByteArray bad = good;
        c.Spoil(bad);
        QFile o(file);
        ASSERT_TRUE(o.open(QIODevice::WriteOnly | QIODevice::Truncate));
        o.write(bad);
        o.close();
        TDbfReader r;
        EXPECT_THROW(r.Open(file, true), EOrmelError) << c.What;
    }
}

// Names that are SQL keywords get an underscore whatever their case, and a numeric field of 10
// with 2 decimals becomes numeric(12,2), the decimals added to the width.
TEST(Dbf, ImportColumnsAndExportFields)
{
    // a field named like a keyword and a numeric 10.2 column
    EXPECT_EQ(
        ImportCreateTableSQL(QStringLiteral("_name"),
            {{QStringLiteral("select"), 'C', 30, 0}, {QStringLiteral("Summa"), 'N', 10, 2}, {QStringLiteral("FROM"), 'L', 1, 0}}),
        QStringLiteral("Create table _name ([select_] varchar(30) NULL,\r\n[Summa] numeric(12,2) NULL,\r\n[FROM_] Bit)"));
    EXPECT_THROW(ImportColumnType({QStringLiteral("X"), '0', 1, 0}), EOrmelError);
    // A number is rounded up to a power of two, 1000 to 1024 and 3 to 4, while 512 and 0 stay;
    // text that is no number gives 4096.
    const std::pair<const char*, int> buffers[] = {{"1000", 1024}, {"", 4096}, {"abc", 4096}, {"512", 512}, {"3", 4}, {"0", 0}};
    for (const auto& [text, size] : buffers)
        EXPECT_EQ(NormalizeImportBuffer(QString::fromLatin1(text)), size) << text;

    db::TClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("Short"), TFieldType::ftString, 30);
    // At 300 characters the string no longer fits a character field and has to become a memo,
    // unlike the one of 30.
    ds.FieldDefs().Add(QStringLiteral("Long"), TFieldType::ftString, 300);
    ds.FieldDefs().Add(QStringLiteral("N"), TFieldType::ftInteger);
    ds.FieldDefs().Add(QStringLiteral("F"), TFieldType::ftFloat);
    ds.CreateDataSet();
    EXPECT_EQ(ExportFieldOf(ds.FieldByName(QStringLiteral("Short"))).Type, 'C');
    EXPECT_EQ(ExportFieldOf(ds.FieldByName(QStringLiteral("Long"))).Type, 'M');
    EXPECT_EQ(ExportFieldOf(ds.FieldByName(QStringLiteral("N"))).Length, 16);
    // Caught by hand because the message is checked too, and it must name the field; ADD_FAILURE
    // covers the case where nothing is thrown.
    try {
        ExportFieldOf(ds.FieldByName(QStringLiteral("F")));
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(
            QString::fromUtf8(e.what()), QStringLiteral("Поле F - тип поля не поддерживается.\r Обратитесь к разработчикам."));
    }
}

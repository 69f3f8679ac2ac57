/*
 * Checks the text helpers of the service layer by comparing what they return with literal strings:
 * pieces of where conditions, value lists, period conditions, identity document lines, file names
 * and sizes. The fixture's data module is never connected, so the input is plain arguments,
 * in-memory datasets and files in a temporary directory. The row limit helpers take their dialect
 * from the PostgreSQL flag of the registered services object, so the flag has to be set before
 * they are called. The fixture makes a new services object for each test, and a flag set in one
 * does not reach the next.
 */
#include "client/services/core/SqlFragments.h"
#include "ServicesFixture.h"
#include "client/foundation/OrmelMemDataSet.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class SqlFragmentsTest : public LocalServicesFixture { };

TEST_F(SqlFragmentsTest, ConditionsJoinedWithAnd)
{
    // What counts is the end of the text, not a whole word: Island without quotes ends in the
    // letters "and" and comes back unchanged, while the closing quote after 'Island' lets the And
    // be added. A lone x and an empty text stay as they are.
    struct Case {
        const char* In;
        const char* Out;
    } cases[] = {{"a = 1", "a = 1 And "}, {"a = 1 and ", "a = 1 and "}, {"x = 'Island'", "x = 'Island' And "},
        {"Name = Island", "Name = Island"}, {"x", "x"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(AddAndToWhere(QString::fromLatin1(c.In)), QString::fromLatin1(c.Out)) << c.In;
    // The word goes together with the spaces after it, but the space before it stays.
    EXPECT_EQ(CutTrailingAnd(QStringLiteral("a = 1 and   ")), QStringLiteral("a = 1 "));
    QString where, text = QStringLiteral("Реестр");
    // A blank condition adds nothing to the where text, yet its description is still appended to
    // the other text.
    AppendWhereAndDescription(QStringLiteral("  "), QStringLiteral("Год"), where, text);
    EXPECT_TRUE(where.isEmpty());
    EXPECT_EQ(text, QStringLiteral("Реестр;  Год"));
    // Each condition ends up in its own parentheses, so an "or" inside one could not change how
    // the joined text groups.
    AppendWhereAndDescription(QStringLiteral("a=1"), {}, where, text);
    AppendWhereAndDescription(QStringLiteral("b=2"), {}, where, text);
    EXPECT_EQ(where, QStringLiteral("(a=1) and (b=2)"));
    // One of the two helpers gives an empty string in either dialect; the bar between them shows
    // which one spoke.
    Svc().PostgreSQL = true;
    EXPECT_EQ(SQLTop(5) + QLatin1Char('|') + SQLLimit(5), QStringLiteral("|limit 5"));
    Svc().PostgreSQL = false;
    EXPECT_EQ(SQLTop(5) + QLatin1Char('|') + SQLLimit(5), QStringLiteral("top 5|"));
}

TEST_F(SqlFragmentsTest, FieldValuesAsAList)
{
    TOrmelMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    ds.AddField(QStringLiteral("Name"), TFieldType::ftString, 20);
    ds.AddField(QStringLiteral("BegDat"), TFieldType::ftDateTime);
    ds.AddField(QStringLiteral("EndDat"), TFieldType::ftDateTime);
    ds.Open();
    const Variant jan(TDateTime::EncodeDate(2024, 1, 1)), dec(TDateTime::EncodeDate(2024, 12, 31));
    ds.AppendRecord({Variant(int32_t(5)), Variant(QStringLiteral("O'Neil")), jan, dec});
    ds.AppendRecord({Variant(int32_t(7)), Variant(QStringLiteral("Ким")), jan, jan});
    // A record of nulls adds neither a value nor a separator: the list of IDs below is 5,7 with
    // nothing after it.
    ds.AppendRecord({Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
    // Moves to the second record, so that the check for ID 7 after the call proves the position
    // was restored and not just left at the start.
    ds.First();
    ds.Next();
    EXPECT_EQ(GetFieldValueList(&ds, QStringLiteral("ID"), QStringLiteral(","), true), QStringLiteral("5,7"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).AsInteger(), 7); // kept
    // Text values are quoted and a quote inside is doubled, as an SQL literal needs.
    EXPECT_EQ(GetFieldValueList(&ds, QStringLiteral("Name"), QStringLiteral(","), false), QStringLiteral("'O''Neil','Ким'"));
    // Dates become quoted yyyymmdd literals, and equal values are repeated, not merged.
    EXPECT_EQ(
        GetFieldValueList(&ds, QStringLiteral("BegDat"), QStringLiteral(";"), false), QStringLiteral("'20240101';'20240101'"));
    // The date keeps the records whose period covers it: 5 runs from 1 January to 31 December, 7
    // begins and ends on 1 January and drops out on 1 June.
    EXPECT_EQ(GetFieldValueList(&ds, QStringLiteral("ID"), QStringLiteral(","), false, TDateTime::EncodeDate(2024, 6, 1)),
        QStringLiteral("5"));
    EXPECT_ANY_THROW(GetFieldValueList(&ds, QStringLiteral("Nope"), QStringLiteral(","), false));
}

TEST_F(SqlFragmentsTest, DatesTextsAndFileNames)
{
    // A day past the end of the month becomes its last day, 28 or, in the leap year 2024, 29; a
    // valid date passes unchanged.
    EXPECT_EQ(EncodeDateClipped(2023, 2, 31).Value(), TDateTime::EncodeDate(2023, 2, 28).Value());
    EXPECT_EQ(EncodeDateClipped(2024, 2, 31).Value(), TDateTime::EncodeDate(2024, 2, 29).Value());
    EXPECT_EQ(EncodeDateClipped(2024, 3, 15).Value(), TDateTime::EncodeDate(2024, 3, 15).Value());
    QTemporaryDir dir;
    // The directory "new" does not exist yet; the next check shows that the call creates it.
    const QString name = MakeTempFileName(QStringLiteral("xls"), dir.filePath(QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo(QFileInfo(name).path()).isDir());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.xls$"))
                    .match(QFileInfo(name).fileName())
                    .hasMatch())
        << name.toStdString();
    // Only the text after the marker is returned, without the line holding the leading "and".
    // Every returned line ends in a line break, B too, though the input has none there.
    EXPECT_EQ(ExtractFilterParams(
                  QStringLiteral("select 1\r\n/* ===========  ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */\r\n  and  \r\nA\r\nB")),
        QStringLiteral("A\r\nB\r\n"));
    EXPECT_EQ(ExtractFilterParams(QStringLiteral("select 1")), QString());
    const TDateTime today = TDateTime::EncodeDate(2024, 5, 5);
    // An open bound is replaced by 19000101 or 20790101, so a null date does not turn the
    // comparison into null. Here the flag is true and the dates are equal: the text starts with
    // And and asks the server for its date. In the next call the first date differs and is written
    // as a literal.
    EXPECT_EQ(GetPeriodCondSQL(QStringLiteral("o"), true, today, today),
        QStringLiteral(" And (dbo.GetTekDate() BetWeen IsNull(o.BegDat,'19000101') And IsNull(o.EndDat,'20790101'))"));
    EXPECT_EQ(GetPeriodCondSQL(QStringLiteral("o"), false, TDateTime::EncodeDate(2024, 1, 2), today),
        QStringLiteral("('20240102' BetWeen IsNull(o.BegDat,'19000101') And IsNull(o.EndDat,'20790101'))"));
    EXPECT_EQ(
        GetIncludedObjWhere(12), QStringLiteral("(12 in (m.MainObj_ID, m.Obj_ID) and m.ID <> 12 and m.SpState_ID in (2,21))"));
}

namespace {
Variant T(const char* AText)
{
    // The literals hold Cyrillic text, which fromLatin1 would garble.
    return Variant(QString::fromUtf8(AText));
}
} // namespace

TEST_F(SqlFragmentsTest, IdentityDocumentLinesAndFileSizes)
{
    TOrmelMemDataSet pasp;
    for (const char* f : {"PaspType", "PaspSer", "PaspNum", "PaspOrg", "PaspOrgCode"})
        pasp.AddField(QString::fromLatin1(f), TFieldType::ftString, 64);
    pasp.AddField(QStringLiteral("PaspDat"), TFieldType::ftDateTime);
    pasp.Open();
    const Variant dat {TDateTime::EncodeDate(2015, 3, 7)};
    // A missing part takes its label along: blank series, null date and null code leave no label,
    // no issue word and no empty parentheses. With the type alone the space after it remains.
    struct Case {
        std::vector<Variant> Row; // type, series, number, issuer, code, date
        const char* Text;
    } cases[] = {
        {{T("Паспорт"), T("60 05"), T("123456"), T("ОВД района"), T("612-001"), dat},
            "Паспорт серия 60 05 номер 123456 выдан 07.03.2015 ОВД района (612-001)"},
        {{T("Паспорт"), T("  "), T("123456"), T("ОВД"), Variant::Null(), Variant::Null()}, "Паспорт номер 123456 ОВД"},
        {{T("Вид на жительство"), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()},
            "Вид на жительство "},
    };
    for (const Case& c : cases) {
        pasp.AppendRecord(c.Row);
        // The old content shows that the call replaces the text and does not append to it.
        QString text = QStringLiteral("old");
        GetPaspStr(&pasp, text);
        EXPECT_EQ(text, QString::fromUtf8(c.Text));
    }
    EXPECT_EQ(GetNPFormSubjTypeID(155), 1);

    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("a.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1500, 'x'));
    // Closing flushes the buffered bytes, so the size is read from the complete file.
    f.close();
    EXPECT_EQ(FileSizeByName(f.fileName()), 1500);
    // A missing file raises an error, so it cannot be taken for an empty one.
    EXPECT_THROW(FileSizeByName(dir.filePath(QStringLiteral("none.bin"))), EOrmelError);
}

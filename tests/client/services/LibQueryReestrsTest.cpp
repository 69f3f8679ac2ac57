/*
 * Checks two text steps of library queries: putting parameter values into the query, and turning
 * caption lines into column titles and visibility. The values pass through the shared dataset
 * ParamsCDS, which ClearQueryParamValues empties and the insertion only reads.
 */
#include "client/services/openers/LibQueryReestrs.h"
#include "ServicesFixture.h"
#include "db/MemDataSet.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class LibQueryReestrsTest : public LocalServicesFixture { };

TEST_F(LibQueryReestrsTest, ValuesGoWhereTheLibraryMarkedThem)
{
    const QString text = QStringLiteral("select * from Appart where ID =  and Name = ");
    EXPECT_EQ(InsertQueryParamValues(text), text); // no values asked for
    ClearQueryParamValues();
    EXPECT_EQ(InsertQueryParamValues(text), text); // a query without parameters
    db::TDataSet& values = Svc().DataSets().DataSet(QStringLiteral("ParamsCDS"));
    // The second column is a one-based position in the text before any insertion: 33 puts a value
    // after the first 32 characters, 45 after the first 44. Putting in "1" must therefore not
    // shift the place of 'x'. The rows are stored last position first, so their order does not
    // matter either.
    values.AppendRecord({Variant(int32_t(2)), Variant(int32_t(45)), Variant(QStringLiteral("'x'"))});
    values.AppendRecord({Variant(int32_t(1)), Variant(int32_t(33)), Variant(QStringLiteral("1"))});
    EXPECT_EQ(InsertQueryParamValues(text),
        text.left(32) + QStringLiteral("1") + text.mid(32, 12) + QStringLiteral("'x'") + text.mid(44));
    // The same call gives the same text again, because inserting does not use the values up.
    EXPECT_EQ(InsertQueryParamValues(text), QStringLiteral("select * from Appart where ID = 1 and Name = 'x'"));
    ClearQueryParamValues();
    EXPECT_TRUE(values.IsEmpty());
}

TEST_F(LibQueryReestrsTest, ColumnsFromTheFieldsLines)
{
    db::TMemDataSet ds;
    for (const char* name : {"ID", "Name", "SpState_ID", "Other"})
        ds.AddField(QString::fromLatin1(name), TFieldType::ftString, 20);
    ds.CreateDataSet();
    // One line may carry several captions. [NAME] finds the field Name whatever the case, and
    // blanks around a caption are cut off.
    ApplyQueryFieldCaptions(
        QStringLiteral("M.ID, M.Name --{[ID]=Код} {[NAME]= Наименование }\n M.SpState_ID --{[SpState_ID]=}\n"), &ds);
    EXPECT_TRUE(ds.FieldByName(QStringLiteral("ID")).Visible());
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ID")).DisplayLabel(), QStringLiteral("Код"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("Name")).DisplayLabel(), QStringLiteral("Наименование"));
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("SpState_ID")).Visible()); // named without a caption: hidden
    EXPECT_FALSE(ds.FieldByName(QStringLiteral("Other")).Visible()); // named by no line
}

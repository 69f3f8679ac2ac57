#include "client/services/rights/Registers.h"
#include "ServicesFixture.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class LocalRegistersTest : public LocalServicesFixture { };

TEST_F(LocalRegistersTest, ConditionsJoinTheWhereOfARegistersText)
{
    struct Case {
        const char* SQL;
        const char* Expected;
    } cases[] = {
        {"Select * From Arenda", "Select M.* From Arenda M Where M.ID=5"},
        {"select x From T M where M.IsDel = 'N'", "select x From T M where M.IsDel = 'N' And (M.ID=5)"},
        {"select x From T M", "select x From T M Where (M.ID=5)"},
        {"Select M.ID From Appart M\n Where /*Begin_Where*/(M.Parent_ID Is Null)\n /*Begin_FetchOptimize*/ And 0=1 "
         "/*End_FetchOptimize*/ /*End_Where*/\n Order By M.ID",
            "Select M.ID From Appart M\n Where /*Begin_Where*/(M.Parent_ID Is Null)\n   And (M.ID=5) /*End_Where*/\n Order By "
            "M.ID"},
        {"Select M.ID From Appart M Where /*Begin_Where*//*End_Where*/",
            "Select M.ID From Appart M Where /*Begin_Where*/(M.ID=5) /*End_Where*/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AddWhereToSQL(QStringLiteral("M.ID=5"), QString::fromUtf8(c.SQL)), QString::fromUtf8(c.Expected)) << c.SQL;
}

class RegistersTest : public ServicesFixture {
protected:
    int Value(const std::string& ASQL) { return std::stoi(PgValue(Db().get(), ASQL)); }
};

TEST_F(RegistersTest, TheRecordsRowOnAWorkingCopyOfItsRegister)
{
    RegisterSysQuery(2, &Svc().DataSets().ClientDataSet(QStringLiteral("AppartCDS")));
    const int part = Value("select min(ID) from Appart where Parent_ID is not null");
    std::unique_ptr<TOrmelClientDataSet> row = CreateDataSetForObject(part, nullptr, 1); // the register from the server
    ASSERT_FALSE(row->IsEmpty());
    EXPECT_EQ(row->FieldByName(QStringLiteral("ID")).AsInteger(), part);
    EXPECT_TRUE(row->ProviderName().startsWith(QLatin1String("_AppartCDS_")));
    const QString provider = row->ProviderName();
    FreeCDS(row);
    EXPECT_FALSE(ProviderNames().contains(provider));

    RegisterSysQuery(3, &Svc().DataSets().ClientDataSet(QStringLiteral("LandCDS")));
    TReestrMenuItem land;
    GetReestrItemByReestrID(20, QString(), land);
    ASSERT_EQ(land.SpQueryName_ID, 3);
    const int plot = Value("select min(ID) from Land");
    row = CreateObjectRowDataSet(plot, &land, 1);
    EXPECT_EQ(row->RecordCount(), 1);
    EXPECT_EQ(row->FieldByName(QStringLiteral("ID")).AsInteger(), plot);
    FreeCDS(row);

    TReestrMenuItem other;
    other.SpQueryName_ID = 7;
    try {
        CreateDataSetForObject(3, &other, 1);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Вид карточки не поддерживается!"));
    }
    // the rights of a record asked in its own register
    EXPECT_TRUE(CheckObjectOperRight(part, 2, -1, false, false));
}

// The rules of contract objects and costs that ask the server, through ormhost on the demo database.
#include "ServicesFixture.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

class ObjectCostRulesServerTest : public ServicesFixture { };

// The server's check refuses to take an object out of its contract while a part of it is sub-leased
// there; the refusal is a warning and the row stays. Another object goes.
TEST_F(ObjectCostRulesServerTest, ObjectWithASubleasedPartStaysInItsContract)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "insert into SubAr (ID, ArSubj_ID, Parts_ID, S, K, IsDel) values (99, 1, 140, 1, 1, 'N')");
    }
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("ArObjCDS_"));
    ds.Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(1)));
    ds.Open();
    const int rows = ds.RecordCount();
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(Warnings,
        QStringList {QStringLiteral("Объект не может быть удален, так как одна или несколько его частей выступают в "
                                    "качестве объектов субаренды в данном договоре!")});
    EXPECT_EQ(ds.RecordCount(), rows);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), rows - 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// A treasury cost that an owner row uses as its incoming book value cannot be deleted; another
// treasury cost is deleted only after the user's yes.
TEST_F(ObjectCostRulesServerTest, TreasuryCostHeldByAnOwnerRowStays)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "update Cost set Kazna_ID = 1, ForCost_ID = SpCost_ID where ID in (1, 2)");
        PgExec(c.get(), "update Owners set BalIn_ID = 1 where ID = 1");
    }
    db::TClientDataSet& ds = Svc().DataSets().ClientDataSet(QStringLiteral("CostCDS_"));
    ds.Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(110)));
    ds.Open();
    ASSERT_EQ(ds.RecordCount(), 2);
    ASSERT_TRUE(ds.Locate(QStringLiteral("id"), Variant(int32_t(1))));
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(Errors,
        QStringList {
            QStringLiteral("Удаление невозможно, так как данная стоимость связана с периодом нахождения объекта в казне!")});
    EXPECT_TRUE(Questions.isEmpty());

    ASSERT_TRUE(ds.Locate(QStringLiteral("id"), Variant(int32_t(2))));
    const QString asked
        = QStringLiteral("Данная стоимость связана с периодом нахождения объекта в казне!\r\n\r\nВыполнить удаление?");
    Answers = {2}; // "Нет"
    EXPECT_THROW(ds.Delete(), EAbort);
    EXPECT_EQ(Questions, QStringList {asked});
    EXPECT_EQ(ds.RecordCount(), 2);
    Answers = {1};
    ds.Delete();
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(Errors.size(), 1);
}

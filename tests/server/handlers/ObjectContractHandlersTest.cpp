// The handlers of change records and credits with what hangs on them, of the improvement works written
// by their procedure, and of reference books used elsewhere.
#include "LoggedInModule.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/components/DMComponents.h"

using namespace ormel;
using namespace ormel::test;

namespace {

// Lease 9306 with its document; change 9401 with two document links; credit 9501 with two periods;
// debt reason 1 used by subject 9601.
constexpr const char* kFixture = R"(
    insert into Arenda (ID, Main_ID, IsDopSogl, SpState_ID) values (9306, 9306, 0, 2);
    insert into Docs (ID, Key_ID) values (9331, 9306);
    insert into Changes (ID, Key_ID, Remark) values (9401, 1, 'r');
    insert into ChangesDocsLink (ID, Key_ID, Docs_ID) values (9411, 9401, 9331), (9412, 9401, 9331);
    insert into ArCreditSum (ID, Key_ID, Arenda_ID, Summa) values (9501, 9306, 9306, 10);
    insert into ArCreditPeriod (ID, ArCreditSum_ID) values (9511, 9501), (9512, 9501);
    insert into UrFiz (ID, Main_ID, SpDolgReason_ID) values (9601, 9601, 1);
)";

// GoogleTest builds a new fixture object for each test, so kFixture is handed to the base class
// anew each time and the tests do not depend on each other's deletes.
class ObjectContractHandlers : public LoggedInModule {
protected:
    ObjectContractHandlers()
        : LoggedInModule(kFixture)
    {
    }
    // Reads through Raw and not through a client dataset, so an expectation compares the stored
    // rows and not the dataset's own copy of them.
    std::string V(const std::string& ASql) { return PgValue(Raw.get(), ASql); }
    // Opens the provider, deletes the row with that ID and returns the text of Save, which is
    // empty on success. A missing row gives "no row N", so a wrong ID fails the comparison instead
    // of deleting whichever row is current.
    std::string DeleteOne(const char* AProvider, int32_t AID, std::initializer_list<std::pair<const char*, int32_t>> AParams = {})
    {
        auto c = Open(AProvider, AParams);
        if (!c->Locate("ID", Variant(AID)))
            return "no row " + std::to_string(AID);
        c->Delete();
        return Save({c.get()});
    }
};

} // namespace

TEST_F(ObjectContractHandlers, ChangesAndCreditsTakeTheirDetailsWithThem)
{
    // a change of nothing but LastAccess writes nothing, audits nothing
    const std::string audits = V("select count(*) from Audit");
    auto changes = Open("ChangesProv_", {{"Key_ID", 1}});
    ASSERT_TRUE(changes->Locate("ID", Variant(int32_t {9401})));
    changes->Edit();
    changes->FieldByName("LastAccess").SetValue(Variant(TDateTime::EncodeDate(2020, 1, 1)));
    changes->Post();
    // The save reports success although nothing is stored, so only the two queries after it can
    // tell a skipped write from a real one.
    EXPECT_EQ(Save({changes.get()}), "");
    EXPECT_EQ(V("select count(*) from Changes where ID = 9401 and LastAccess = '2020-01-01'"), "0");
    EXPECT_EQ(V("select count(*) from Audit"), audits);

    EXPECT_EQ(DeleteOne("ChangesProv_", 9401, {{"Key_ID", 1}}), "");
    EXPECT_EQ(V("select count(*) from ChangesDocsLink where Key_ID = 9401"), "0");
    // The newest UserOper row has to be read before the next save, which adds its own.
    EXPECT_EQ(V("select Tables from UserOper order by ID desc limit 1"), "Записи об изменениях");
    EXPECT_EQ(DeleteOne("ArCreditSumProv_", 9501, {{"Key_ID", 9306}}), "");
    EXPECT_EQ(V("select count(*) from ArCreditPeriod where ArCreditSum_ID = 9501")
            + V("select '|' || Tables from UserOper order by ID desc limit 1"),
        "0|Зачеты");
    // Subject 9601 still refers to reason 1, so the delete is refused and the text names the table
    // and the ID that hold it.
    EXPECT_EQ(DeleteOne("SpDolgReasonProv", 1),
        "Запись с кодом ID=1 не может быть удалена, так как на нее присутствуют ссылки в таблице UrFiz\r\nИдентификаторы (Коды): "
        "9601.");
}

TEST_F(ObjectContractHandlers, ImprovementWorksAreWrittenByTheirProcedure)
{
    PgExec(Raw.get(), "insert into ArObj (ID, Key_ID, Arenda_ID) values (9701, 9306, 9306)");
    auto works = Open("_DescProv", {{"ArObj_ID", 9701}});
    works->Append();
    works->FieldByName("ID").SetValue(Variant(int32_t {9711}));
    works->FieldByName("Parts_ID").SetValue(Variant(int32_t {5}));
    works->FieldByName("ArObj_ID").SetValue(Variant(int32_t {9701}));
    works->FieldByName("Arenda_ID").SetValue(Variant(int32_t {9306}));
    works->FieldByName("SpPartsHar_ID").SetValue(Variant(int32_t {7}));
    works->Post();
    ASSERT_EQ(Save({works.get()}), "");
    // IsDel was not set on the client, yet N is stored. In PostgreSQL a null operand makes the
    // whole || result null, so this string also proves that none of the three columns is null.
    EXPECT_EQ(V("select Parts_ID || '|' || SpPartsHar_ID || '|' || IsDel from PartsDesc where ID = 9711"), "5|7|N");
    EXPECT_EQ(V("select Tables from UserOper order by ID desc limit 1"), "Благоустройство");
}

// The premises list read through a running ormhost shows for each row its one current value of every
// kind that has several: the first main address, the latest current balance holder, the delivered
// contract before one not yet delivered, with its tenant, and the latest of its costs until today.
#include "LoggedInHost.h"

#include "db/ClientDataSet.h"

#include <gtest/gtest.h>

using namespace ormel;

namespace {

// Premises 9601 has two rows of each kind; 9602 has none.
constexpr const char* kFixture = R"(
    insert into UrFiz (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName, INN) values
      (9611, 9611, 2, 16, 1, 'Прежний', 'Прежний держатель', '6100000011'),
      (9612, 9612, 2, 16, 1, 'Нынешний', 'Нынешний держатель', '6100000012'),
      (9613, 9613, 2, 16, 1, 'Снятый', 'Снятый держатель', '6100000013'),
      (9614, 9614, 2, 16, 1, 'Арендатор', 'Арендатор помещения', '6100000014'),
      (9615, 9615, 2, 16, 1, 'Второй', 'Арендатор второго договора', '6100000015');
    insert into SpStreet (ID, Name) values (9601, 'Улица первого адреса'), (9602, 'Улица второго адреса');
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName) values
      (9601, 9601, 2, 2, 1, 'Помещение 9601', 'Помещение 9601'),
      (9602, 9602, 2, 2, 1, 'Помещение 9602', 'Помещение 9602');
    insert into Adr (ID, Key_ID, SpAdrType_ID, SpStreet_ID, Dom) values
      (96012, 9601, 0, 9602, '2'), (96011, 9601, 0, 9601, '1');
    -- the later of two current holders; a later one deleted and one whose period ended are not current
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, IsDel, InvNum) values
      (96021, 9601, 9611, 1, '2020-01-01', null, 'N', 'И-1'),
      (96022, 9601, 9612, 1, '2023-01-01', null, 'N', 'И-2'),
      (96023, 9601, 9613, 1, '2024-01-01', null, 'Y', 'И-3'),
      (96024, 9601, 9613, 1, '2025-01-01', '2025-06-30', 'N', 'И-4');
    -- a contract delivered, one not yet, one terminated (state 3) delivered later
    insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpBase_ID, DogNum, DogDat, DeliveryDat, IsClosed) values
      (9631, 9631, 9631, null, 0, 2, 113, 1, 'Д-9631', '2021-01-10', null, 'N'),
      (9632, 9632, 9632, null, 0, 2, 113, 1, 'Д-9632', '2022-04-01', '2022-05-01', 'N'),
      (9633, 9633, 9633, null, 0, 3, 113, 1, 'Д-9633', '2023-04-01', '2023-05-01', 'N');
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, FromTo) values
      (96031, 9631, 9631, 9601, 'Y', false), (96032, 9632, 9632, 9601, 'Y', false), (96033, 9633, 9633, 9601, 'Y', false);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID) values (96041, 9632, 9614, 1), (96042, 9631, 9615, 1);
    -- balance costs of 2021 and 2023 and one entered ahead for 2030; the residual cost
    insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In) values
      (96051, 9601, 1, 100.00, '2021-01-01'), (96052, 9601, 1, 250.50, '2023-03-01'),
      (96054, 9601, 1, 999.00, '2030-01-01'), (96053, 9601, 2, 75.25, '2023-03-01');
)";

// Starts a host process on a database filled with the fixture and logs in over its socket, so the
// values checked below have passed through the list's query, the data packet and the client data
// set.
class RegisterListValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the host does not start, SetUp ends here and no login is attempted against it.
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        FAdmin = test::LoggedInClient(FHost, QStringLiteral("admin"), kPassword);
    }
    const QString kPassword = QStringLiteral("Пароль 1");
    test::PgTestDatabase FDb;
    // Built from the database's environment and name, so it has to be declared after FDb. Members
    // are destroyed in reverse order, so the client goes first, then the host, then the database.
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    std::unique_ptr<rpc::TRpcSocketClient> FAdmin;
};

// Each value has one or more rivals in the fixture that differ in a single respect, so a wrong
// choice shows up as another name, number or date.
TEST_F(RegisterListValuesTest, EachPremisesRowShowsItsOneCurrentValueOfEveryKind)
{
    // Asks for the metadata along with the rows, as the empty client data set takes its fields
    // from the packet.
    const rpc::TRpcAnswer a
        = test::GetRecordsCall(*FAdmin, QStringLiteral("AppartProv"), QString(), db::grMetaData | db::grReset);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    db::TClientDataSet d;
    d.SetData(a.Result);
    // Reads number columns as text as well, which lets IDs be compared as strings.
    const auto text = [&](const char* AField) { return d.FieldByName(QLatin1String(AField)).AsString(); };
    const auto number = [&](const char* AField) { return d.FieldByName(QLatin1String(AField)).AsFloat(); };
    // The two readers above work on the current row, so everything up to the next Locate concerns
    // premises 9601.
    ASSERT_TRUE(d.Locate(QStringLiteral("ID"), Variant(int32_t(9601)), {}));
    // Address 96011 wins over 96012, although 96012 was inserted before it.
    EXPECT_EQ(text("Street"), QStringLiteral("Улица первого адреса"));
    EXPECT_EQ(text("Dom"), QStringLiteral("1"));
    // Holder 9612 began in 2023, after 9611 in 2020. The two later rows drop out, 96023 as deleted
    // and 96024 because its period ended on 2025-06-30. The ID, INN, inventory number and start
    // date below must come from the same row.
    EXPECT_EQ(text("BalName"), QStringLiteral("Нынешний держатель"));
    EXPECT_EQ(text("BalID"), QStringLiteral("9612"));
    EXPECT_EQ(text("BalINN"), QStringLiteral("6100000012"));
    EXPECT_EQ(text("InvNum"), QStringLiteral("И-2"));
    EXPECT_EQ(d.FieldByName(QStringLiteral("BalBegDat")).AsDateTime(), TDateTime::EncodeDate(2023, 1, 1));
    // 9631 has no delivery date, and 9633 was delivered later but is in state 3, which leaves
    // 9632.
    EXPECT_EQ(text("Arenda_ID"), QStringLiteral("9632"));
    EXPECT_EQ(text("DogNum"), QStringLiteral("Д-9632"));
    // The tenant follows the chosen contract: 9614 is tied to 9632, while 9615 belongs to 9631.
    EXPECT_EQ(text("ArName"), QStringLiteral("Арендатор помещения"));
    EXPECT_EQ(text("ArID"), QStringLiteral("9614"));
    // 250.50 of March 2023 replaces the 100.00 of 2021, and the 999.00 entered for 2030 does not
    // count yet.
    EXPECT_DOUBLE_EQ(number("BalCost"), 250.50);
    EXPECT_EQ(d.FieldByName(QStringLiteral("BalCostDat")).AsDateTime(), TDateTime::EncodeDate(2023, 3, 1));
    // The residual cost is another kind, SpCost_ID 2, chosen separately from the balance cost of
    // the same date.
    EXPECT_DOUBLE_EQ(number("OstCost"), 75.25);

    // Premises with no address, holder, contract or cost must still be in the list, with these
    // fields null and not zero or empty.
    ASSERT_TRUE(d.Locate(QStringLiteral("ID"), Variant(int32_t(9602)), {}));
    for (const char* field : {"Street", "BalName", "BalID", "InvNum", "Arenda_ID", "DogNum", "ArName", "BalCost", "OstCost"})
        EXPECT_TRUE(d.FieldByName(QLatin1String(field)).IsNull()) << field;
}

} // namespace

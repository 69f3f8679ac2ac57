// The save of a card of three datasets (a main record and two detail lists) through their providers
// in one transaction: all or nothing, the reason of a refusal, the silent abort, and one
// user-operation row per save.
#include "server/methods/ApplyUpdates.h"
#include "PgTestDatabase.h"
#include "ServerTestDb.h"
#include "db/ClientDataSet.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/services/UpdateInfo.h"
#include "shared/OrmelQuery.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::db;
using namespace ormel::server;
using ormel::test::PgExec;
using ormel::test::PgValue;

namespace {

// One dataset of the card: its query, its provider, the client dataset the card edits.
struct TCardPart {
    shared::TOrmelQuery Qry;
    // Built from the address of Qry, so Qry is declared first: members are constructed in this
    // order and destroyed in reverse.
    TDataSetProvider Prov {&Qry};
    TClientDataSet Cds;

    // The names derive from AName: "Card" gives CardQry and CardProv, and Save asks for the
    // provider by that second name. AConn must already be open, because the last step reads
    // through it.
    void Init(shared::TOrmelConnection& AConn, TProviderAppServer& AServer, const QString& AName, const QString& ASQL)
    {
        Qry.SetName(AName + QStringLiteral("Qry"));
        Qry.SetConnection(&AConn);
        Qry.SetSQL(ASQL);
        Prov.SetName(AName + QStringLiteral("Prov"));
        Prov.UpdateMode = TUpdateMode::upWhereKeyOnly;
        Prov.Events.OnUpdateError = UniversalProvUpdateError;
        // Registration comes before the dataset opens, since Cds reaches its provider only by name
        // through AServer.
        AServer.Register(Prov);
        Cds.SetRemoteServer(&AServer);
        Cds.SetProviderName(Prov.Name());
        Cds.Open();
    }
};

// The three parts share FConn and FServer, while the checks read over FRaw, a second connection to
// the same database. What FConn has not committed is invisible there, so the counts tell a
// committed save from an open or undone one.
class ApplyUpdatesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        FRaw = std::make_unique<test::PgConn>(FDb.Connect());
        // The constraints carry no names, so PostgreSQL names them itself: t_card_name_key and
        // t_rooms_name_check, which the refusal cases look for in the message. Both detail tables
        // reference t_card, so a new card has to be inserted before its rooms and costs.
        PgExec(FRaw->get(), R"(
            create table t_card (id int4 primary key, name varchar(50) not null unique);
            create table t_rooms (id int4 primary key, card_id int4 not null references t_card, name varchar(50) not null
                                  check (name <> 'плохо'));
            create table t_costs (id int4 primary key, card_id int4 not null references t_card, amount numeric(18,2));
            insert into t_card values (1, 'Существующая');)");
        test::OpenServerDB(FConn, FDb);
        FCard.Init(FConn, FServer, QStringLiteral("Card"), QStringLiteral("select id, name from t_card order by id"));
        FRooms.Init(FConn, FServer, QStringLiteral("Rooms"), QStringLiteral("select id, card_id, name from t_rooms order by id"));
        FCosts.Init(
            FConn, FServer, QStringLiteral("Costs"), QStringLiteral("select id, card_id, amount from t_costs order by id"));
        // the main record's handler names what the save touched, as the domain handlers do
        FCard.Prov.Events.BeforeUpdateRecord = [this](auto&, auto&, auto&, TUpdateKind, bool&) {
            AddUpdateTable(FSession.UpdateInfoRec, QStringLiteral("Карточка"));
        };
        // Comes back as User_ID in the operation row.
        FSession.UserID = 3;
    }

    // A new card with two rooms and one cost, as the card form edits it.
    void EditNewCard(const char* ARoom2 = "Кабинет")
    {
        // The details carry the new card's key 10 in card_id. Nothing reaches the database here;
        // the rows wait in the client datasets until Save.
        FCard.Cds.AppendRecord({Variant(10), Variant(QStringLiteral("Новая"))});
        FRooms.Cds.AppendRecord({Variant(100), Variant(10), Variant(QStringLiteral("Холл"))});
        // ARoom2 lets a case break the table's check: "плохо" is the one name it refuses.
        FRooms.Cds.AppendRecord({Variant(101), Variant(10), Variant(QString::fromUtf8(ARoom2))});
        FCosts.Cds.AppendRecord({Variant(200), Variant(10), Variant(1500.5)});
    }

    int32_t Save(QString& AErStr)
    {
        // Described anew for each save, because the save clears the record. Key 10, state 2 and
        // operation 1 are found again in the row as Key_ID, SpState_ID and Oper_ID.
        SetUpdateInfo(FSession.UpdateInfoRec, 10, Variant(2), Variant(), Variant(1), Variant(), Variant(), Variant());
        // The deltas pair with the providers by position, so a dataset without changes keeps its
        // place as a null. The card stands first because the details refer to it.
        Variant deltas(VariantArray {FCard.Cds.ChangeCount() ? FCard.Cds.DeltaVariant() : Variant::Null(),
            FRooms.Cds.ChangeCount() ? FRooms.Cds.DeltaVariant() : Variant::Null(),
            FCosts.Cds.ChangeCount() ? FCosts.Cds.DeltaVariant() : Variant::Null()});
        // Each provider is given as a pair whose second element is the name; the first stays null
        // here.
        auto name = [](const char* AProvider) { return Variant(VariantArray {Variant::Null(), Variant(AProvider)}); };
        const Variant providers(VariantArray {name("CardProv"), name("RoomsProv"), name("CostsProv")});
        AErStr.clear();
        return ApplyUpdates(FConn.SqlConnection(), FServer, FSession, deltas, providers, AErStr);
    }

    // Counts of cards, rooms, costs and operation rows, joined by "|". With the one card of SetUp
    // and nothing saved this is "1|0|0|n".
    std::string Written()
    {
        return PgValue(FRaw->get(),
            "select (select count(*) from t_card) || '|' || (select count(*) from t_rooms) || '|' || "
            "(select count(*) from t_costs) || '|' || (select count(*) from UserOper)");
    }

    // Declared first and so destroyed last, after both connections to it. The card parts at the
    // end go before the server and the connection they use.
    test::PgTestDatabase FDb;
    std::unique_ptr<test::PgConn> FRaw;
    shared::TOrmelConnection FConn;
    TProviderAppServer FServer;
    TCardPart FCard, FRooms, FCosts;
    TQDMItem FSession {QStringLiteral("s1"), QByteArray("key")};
};

} // namespace

TEST_F(ApplyUpdatesTest, TheWholeCardInOneTransactionWithOneOperationRow)
{
    const std::string before = Written(); // "1|0|0|n"
    EditNewCard();
    QString err;
    ASSERT_EQ(Save(err), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty());
    // Takes the number after the last "|", so the test depends on the growth of UserOper and not
    // on how many rows it held before.
    const int n = std::stoi(before.substr(before.rfind('|') + 1));
    EXPECT_EQ(Written(), "2|2|1|" + std::to_string(n + 1));
    EXPECT_EQ(PgValue(FRaw->get(),
                  "select Key_ID || '|' || User_ID || '|' || Oper_ID || '|' || SpState_ID || '|' || Tables "
                  "from UserOper where ID = (select max(ID) from UserOper)"),
        "10|3|1|2|Карточка");
    // the description lasts one save
    EXPECT_EQ(FSession.UpdateInfoRec.ID, 0);
    EXPECT_TRUE(FSession.UpdateInfoRec.Tables.isEmpty());
    EXPECT_FALSE(FConn.SqlConnection().InTransaction());
}

TEST_F(ApplyUpdatesTest, ARefusedRecordLeavesNothingWritten)
{
    // Each case names the second room, the expected result code and a piece of the message. Result
    // 1 is a refusal with a reason, 2 an abort without one.
    const struct {
        const char* What;
        std::function<void(ApplyUpdatesTest&)> Arrange;
        const char* Room2;
        int32_t Result;
        const char* Message; // the reason, or a part of the database's message
    } cases[] = {
        {"a detail refused by its handler",
            [](ApplyUpdatesTest& t) {
                // Costs are the last part in Save's list, so a refusal there shows whether the
                // card and rooms listed before it are undone too.
                t.FCosts.Prov.Events.BeforeUpdateRecord = [](auto&, auto&, auto&, TUpdateKind, bool&) {
                    throw EOrmelError(QStringLiteral("Стоимость не может быть записана"));
                };
            },
            "Кабинет", 1, "Стоимость не может быть записана"},
        {"a detail the database refuses", [](ApplyUpdatesTest&) {}, "плохо", 1, "t_rooms_name_check"},
        {"a duplicate of the main record",
            [](ApplyUpdatesTest& t) {
                // The current record is still card 10, just appended by EditNewCard. Its name
                // becomes that of card 1, which breaks the unique constraint.
                t.FCard.Cds.Edit();
                t.FCard.Cds.FieldByName(QStringLiteral("name")).SetValue(Variant(QStringLiteral("Существующая")));
                t.FCard.Cds.Post();
            },
            "Кабинет", 1, "t_card_name_key"},
        {"a silent abort",
            [](ApplyUpdatesTest& t) {
                t.FCosts.Prov.Events.BeforeUpdateRecord = [](auto&, auto&, auto&, TUpdateKind, bool&) { Abort(); };
            },
            "Кабинет", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Drops the changes the previous refused save left pending. Otherwise EditNewCard would
        // append keys 10, 100, 101 and 200 a second time.
        FCard.Cds.CancelUpdates();
        FRooms.Cds.CancelUpdates();
        FCosts.Cds.CancelUpdates();
        // Two of the cases install a handler here; left in place, it would refuse the next case
        // for the wrong reason.
        FCosts.Prov.Events.BeforeUpdateRecord = nullptr;
        const std::string before = Written();
        EditNewCard(c.Room2);
        // Runs after EditNewCard, since the duplicate case edits the record that was just
        // appended.
        c.Arrange(*this);
        QString err;
        EXPECT_EQ(Save(err), c.Result);
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.Message))) << err.toStdString();
        // Every string contains an empty one, so the check above proves nothing for the silent
        // abort; this one requires that no text came back.
        if (c.Result == 2) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
        }
        // The compared string includes the UserOper count, so a refused save must leave no
        // operation row either.
        EXPECT_EQ(Written(), before);
        EXPECT_FALSE(FConn.SqlConnection().InTransaction());
        EXPECT_EQ(FSession.UpdateInfoRec.ID, 0);
    }
}

// A list's packet that removes a row and adds one under the same unique name is split: its delete goes
// first. A packet of one kind goes to its provider whole, and a refusal in it still undoes the save.
TEST_F(ApplyUpdatesTest, ARemovedRowGoesBeforeTheNewOneThatTakesItsName)
{
    // The rows go in over FRaw after SetUp has opened the rooms dataset on an empty table, which
    // is why it is closed and opened again below.
    PgExec(FRaw->get(),
        "create unique index t_rooms_name_u on t_rooms (name); insert into t_rooms values (50, 1, 'Холл'), (51, 1, 'Кухня');");
    FRooms.Cds.Close();
    FRooms.Cds.Open();
    ASSERT_TRUE(FRooms.Cds.Locate(QStringLiteral("id"), Variant(50)));
    FRooms.Cds.Delete();
    // The packet now deletes room 50 and inserts room 60, both named "Холл". Inserted first, room
    // 60 would hit t_rooms_name_u.
    FRooms.Cds.AppendRecord({Variant(60), Variant(1), Variant(QStringLiteral("Холл"))});
    QString err;
    ASSERT_EQ(Save(err), 0) << err.toStdString();
    const char* rooms = "select string_agg(id || ' ' || name, ', ' order by id) from t_rooms";
    EXPECT_EQ(PgValue(FRaw->get(), rooms), "51 Кухня, 60 Холл");

    // new rows only, the second of them refused by the index: nothing of the packet stays
    FRooms.Cds.CancelUpdates();
    FRooms.Cds.Close();
    FRooms.Cds.Open();
    FRooms.Cds.AppendRecord({Variant(61), Variant(1), Variant(QStringLiteral("Склад"))});
    // Room 61 is acceptable by itself, but "Кухня" still belongs to room 51. Had 61 been kept, the
    // list below would end with "61 Склад".
    FRooms.Cds.AppendRecord({Variant(62), Variant(1), Variant(QStringLiteral("Кухня"))});
    EXPECT_EQ(Save(err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("t_rooms_name_u"))) << err.toStdString();
    EXPECT_EQ(PgValue(FRaw->get(), rooms), "51 Кухня, 60 Холл");
}

TEST_F(ApplyUpdatesTest, WorkTheSessionLeftOpenIsCommittedFirstAndAnEmptySaveStillCounts)
{
    // The transaction is left open on purpose: Written does not see card 5 yet, so before reads
    // "1|0|0|n".
    FConn.SqlConnection().StartTransaction();
    FConn.SqlConnection().Execute(QStringLiteral("insert into t_card values (5, 'Раньше')"));
    const std::string before = Written();
    QString err;
    EXPECT_EQ(Save(err), 0) << err.toStdString(); // no changes at all
    const int n = std::stoi(before.substr(before.rfind('|') + 1));
    // The second card is number 5, committed by the save; the extra operation row comes from a
    // save whose three deltas were all null.
    EXPECT_EQ(Written(), "2|0|0|" + std::to_string(n + 1));
}

TEST_F(ApplyUpdatesTest, AnOperationRowThatCannotBeWrittenWarnsAndTheSaveStands)
{
    // PostgreSQL also checks the rows already in the table, so this works only while UserOper
    // holds no ID of zero or above.
    PgExec(FRaw->get(), "alter table UserOper add constraint no_more check (ID < 0)");
    EditNewCard();
    QString err;
    // The result stays 0 although AErStr is filled: success is judged by the code, and the text is
    // then only a warning.
    EXPECT_EQ(Save(err), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("no_more"))) << err.toStdString();
    EXPECT_EQ(PgValue(FRaw->get(), "select count(*) from t_rooms"), "2");
}

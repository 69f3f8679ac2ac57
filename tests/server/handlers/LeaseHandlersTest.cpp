// Saves of lease and land-lease contracts through their providers and handlers on the demo database:
// the refusals of a delete (each leaving everything as it was), what a delete takes with it, the
// debtor caption, the land lease's renewal and closing steps, the rate matrix and the list of parts.
#include "LoggedInModule.h"
#include "db/ClientDataSet.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace ormel;
using namespace ormel::server;
using namespace ormel::rpc;

namespace {

// Lease 9601 with agreement 9602, an object 9651 (premises 9701 with a part, a coefficient, a
// formula, a share), a party with a sub-lease and a land sub-lease, and an accrual; 9610 is renewed
// by 9611; 9620 has a transaction on the last closed date of its budget code, 9621 one a day after.
// Land lease 700009630 is named by lease 9631.
constexpr const char* kFixture = R"(
    insert into Formula (ID, Name) values (9601, 'f');
    insert into Arenda (ID, Main_ID, Parent_ID, IsDopSogl, DogNum, IsDolg, SpState_ID, PredArenda_ID, LArenda_ID) values
      (9601, 9601, null, 0, 'A-1', 'N', 2, null, null), (9602, 9601, 9601, 1, '1', 'N', 2, null, null),
      (9610, 9610, null, 0, 'R', 'N', 2, null, null), (9611, 9611, null, 0, 'R2', 'N', 2, 9610, null),
      (9620, 9620, null, 0, 'B1', 'N', 2, null, null), (9621, 9621, null, 0, 'B2', 'N', 2, null, null),
      (9631, 9631, null, 0, 'L', 'N', 2, null, 700009630);
    update Arenda set IsDopSogl = 1 where ID = 9602;
    insert into ArObj (ID, Key_ID, Obj_ID, IsOsn) values (9651, 9601, 9701, 'Y');
    insert into ArObj_Formula (ID, Key_ID, Formula_ID) values (9651, 9651, 9601);
    insert into ArObj_Dolja (ID, Key_ID, Dolja_Up, Dolja_Down) values (9651, 9651, 1, 2);
    insert into Parts (ID, Key_ID, Arenda_ID, ArObj_ID) values (9651, 9701, 9601, 9651);
    insert into Koef (ID, Key_ID, Arenda_ID, ArObj_ID, SpKoef_ID, Val) values (99651, 9701, 9601, 9651, 1, 10);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID) values (9651, 9601, 1, 1);
    insert into SubAr (ID, ArSubj_ID, Parts_ID) values (9651, 9651, 9651);
    insert into LSubAr (ID, ArSubj_ID, ArObj_ID) values (9651, 9651, 9651);
    insert into UNachPlat (ID, Arenda_ID, Summa) values (99651, 9601, 10);
    insert into BuhBlock (ID, SpKBK_ID, Dat) values (9601, 1, '2024-03-31');
    insert into BuhTrans (ID, Arenda_ID, SpKBK_ID, Dat) values (9620, 9620, 1, '2024-03-31'), (9621, 9621, 1, '2024-04-01');
    insert into SpLArDogType (ID, Name) values (157, 'm157'), (167, 'm167'), (168, 'm168') on conflict do nothing;
    insert into LArenda (ID, Main_ID, Parent_ID, IsDopSogl, Group_ID, SpLArDogType_ID, SpState_ID, EndDat, DogNum) values
      (700009630, 700009630, null, 0, 700009630, 168, 2, null, 'L1'),
      (700009640, 700009640, null, 0, 700009640, 168, 2, '2024-01-31', 'P'),
      (700009641, 700009640, 700009640, 1, 700009640, 168, 2, null, '1'),
      (700009642, 700009640, 700009640, 1, 700009640, 168, 2, null, '2'),
      (700009650, 700009650, null, 0, 700009650, 168, 2, null, 'Q');
    insert into LArSum (ID, Key_ID, Arenda_ID, ArLgotSum) values (9641, 700009640, 700009641, 100);
)";

class LeaseHandlers : public test::LoggedInModule {
protected:
    LeaseHandlers()
        : LoggedInModule(kFixture)
    {
    }
    void SetUp() override
    {
        LoggedInModule::SetUp();
        if (!HasFatalFailure())
            FDM->FinalPreparingConnection(); // the contract lists read rows from here on
    }
    // A detail's provider reads the rows of the master its parameters name.
    std::unique_ptr<db::TClientDataSet> Open(
        const char* AProvider, std::initializer_list<std::pair<const char*, int32_t>> AParams = {})
    {
        auto c = std::make_unique<db::TClientDataSet>();
        c->SetRemoteServer(FServer.get());
        c->SetProviderName(QString::fromLatin1(AProvider));
        for (const auto& [name, value] : AParams)
            c->Params().CreateParam(TFieldType::ftInteger, QString::fromLatin1(name)).SetValue(Variant(value));
        c->Open();
        return c;
    }
    // One save of the dataset's changes; its result and message.
    std::pair<int32_t, QString> Save(db::TClientDataSet& ACds)
    {
        const TRpcAnswer a = Exec("ApplyUpdates",
            {Variant(VariantArray {ACds.DeltaVariant()}),
                Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant(ACds.ProviderName())})}),
                Variant(QString())});
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        const int32_t result = a.Result.AsInteger();
        if (result == 0)
            ACds.MergeChangeLog();
        else
            ACds.CancelUpdates();
        return {result, a.OutArgs.size() > 2 ? a.OutArgs[2].AsString() : QString()};
    }
    std::string V(const std::string& ASql) { return test::PgValue(Raw.get(), ASql); }
    void Delete(db::TClientDataSet& ACds, int32_t AID)
    {
        ASSERT_TRUE(ACds.Locate("ID", Variant(AID))) << AID;
        ACds.Delete();
    }
};

} // namespace

TEST_F(LeaseHandlers, RefusedDeletesLeaveEverythingAsItWas)
{
    auto leases = Open("ArendaProv");
    auto lands = Open("LArendaProv");
    const std::string count = "select (select count(*) from Arenda) || '/' || (select count(*) from LArenda)";
    const std::string before = V(count);
    struct TCase {
        db::TClientDataSet* Cds;
        int32_t ID;
        QString Message; // exact
    } cases[] = {
        {leases.get(), 9610,
            QStringLiteral("Нельзя удалить Договор, так как для него определен договор-потомок (договор на продление)!\r\n"
                           "Идентификаторы (Коды): 9611.")},
        {leases.get(), 9620,
            QStringLiteral("Удаление невозможно, так как по данному договору имеются проводки в закрытом бухгалтерском периоде!"
                           "\r\nИдентификаторы (Коды): 9620.")},
        {leases.get(), 9601,
            QStringLiteral("Объект/подобъект учета не может быть удален\r\nтак как содержит подобъекты.\r\n"
                           "Предварительно необходимо удалить все подъобъекты")},
        {lands.get(), 700009630,
            QStringLiteral("Нельзя удалить Договор, так как ссылка на него присутствует в договоре имущества!\r\n"
                           "Идентификаторы (Коды): 9631.")},
    };
    for (const TCase& c : cases) {
        Delete(*c.Cds, c.ID);
        const auto [result, message] = Save(*c.Cds);
        EXPECT_EQ(result, 1) << c.ID;
        EXPECT_EQ(message, c.Message) << c.ID;
        EXPECT_EQ(V(count), before) << c.ID;
    }
    // a transaction the day after the closed date does not hold the contract
    Delete(*leases, 9621);
    EXPECT_EQ(Save(*leases).first, 0);
    EXPECT_EQ(V("select count(*) from Arenda where ID = 9621"), "0");
}

// A closed contract is changed only by its opening and closing operations: a card's change or delete of it is
// refused on the server (the stored mark decides: the lists were read before the contracts were closed), and the
// mark itself never comes in a delta.
TEST_F(LeaseHandlers, AClosedContractTakesNoChangeFromACard)
{
    auto leases = Open("ArendaProv");
    auto lands = Open("LArendaProv");
    test::PgExec(
        Raw.get(), "update Arenda set IsClosed = 'Y' where ID = 9621; update LArenda set IsClosed = 'Y' where ID = 700009650");
    const std::string state = "select (select coalesce(Prim, '-') || IsClosed from Arenda where ID = 9621) || '/'"
                              " || (select coalesce(Prim, '-') || IsClosed from LArenda where ID = 700009650) || '/'"
                              " || (select coalesce(IsClosed, 'N') from Arenda where ID = 9610)";
    const std::string before = V(state);
    auto edit = [](db::TClientDataSet& ACds, int32_t AID, const char* AField, const Variant& AValue) {
        ASSERT_TRUE(ACds.Locate("ID", Variant(AID)));
        ACds.Edit();
        ACds.FieldByName(QLatin1String(AField)).SetValue(AValue);
        ACds.Post();
    };
    const QString closed = QStringLiteral("Договор \"Закрыт\" для внесения изменений!");
    struct TCase {
        const char* Name;
        std::function<void()> Change;
        db::TClientDataSet* Cds;
        QString Message; // the beginning
    } cases[] = {
        {"a note on a closed lease", [&] { edit(*leases, 9621, "Prim", Variant("примечание")); }, leases.get(), closed},
        {"a closed land lease", [&] { edit(*lands, 700009650, "Prim", Variant("примечание")); }, lands.get(), closed},
        {"a closed lease deleted", [&] { Delete(*leases, 9621); }, leases.get(), closed},
        {"closing by a delta", [&] { edit(*leases, 9610, "IsClosed", Variant("Y")); }, leases.get(),
            QStringLiteral("Признак \"Закрыт\" договора изменяется только операциями закрытия и открытия договора!")},
    };
    for (const TCase& c : cases) {
        c.Change();
        const auto [result, message] = Save(*c.Cds);
        EXPECT_EQ(result, 1) << c.Name;
        EXPECT_TRUE(message.startsWith(c.Message)) << c.Name << ": " << message.toStdString();
        EXPECT_EQ(V(state), before) << c.Name;
    }
    // an open contract takes its change
    edit(*leases, 9610, "Prim", Variant("открыт"));
    EXPECT_EQ(Save(*leases).first, 0);
    EXPECT_EQ(V("select Prim from Arenda where ID = 9610"), "открыт");
}

// A lock active today holds the contract's state and end dates against a card's save; the rest of the card
// changes, and a save that lifts the lock in the same call may change them.
TEST_F(LeaseHandlers, ALockedContractKeepsItsStateAndEndDatesUntilTheSaveThatLiftsTheLock)
{
    test::PgExec(Raw.get(),
        "insert into CardLock (ID, Key_ID, BegDat, EndDat) values (9690, 9610, date '2020-01-01', null),"
        " (9691, 9620, current_date + 1, null)");
    auto leases = Open("ArendaProv");
    auto edit = [&](int32_t AID, const char* AField, const Variant& AValue) {
        ASSERT_TRUE(leases->Locate("ID", Variant(AID)));
        leases->Edit();
        leases->FieldByName(QLatin1String(AField)).SetValue(AValue);
        leases->Post();
    };
    const std::string state = "select SpState_ID || '/' || coalesce(EndDat::date::text, '-') || '/' || "
                              "coalesce(FactEndDat::date::text, '-') from Arenda where ID = 9610";
    const std::string before = V(state);
    const QString locked = QStringLiteral("Карточка договора заблокирована");
    const struct {
        const char* Field;
        Variant Value;
    } held[] = {{"SpState_ID", Variant(int32_t(3))}, {"EndDat", Variant(TDateTime::FromQDate(QDate(2024, 6, 30)))},
        {"FactEndDat", Variant(TDateTime::FromQDate(QDate(2024, 6, 30)))}};
    for (const auto& h : held) {
        edit(9610, h.Field, h.Value);
        const auto [result, message] = Save(*leases);
        EXPECT_EQ(result, 1) << h.Field;
        EXPECT_TRUE(message.startsWith(locked)) << h.Field << ": " << message.toStdString();
        EXPECT_EQ(V(state), before) << h.Field;
    }
    // what the lock does not hold changes; a lock from tomorrow holds nothing yet
    edit(9610, "Prim", Variant("под блокировкой"));
    EXPECT_EQ(Save(*leases).first, 0);
    EXPECT_EQ(V("select Prim from Arenda where ID = 9610"), "под блокировкой");
    edit(9620, "SpState_ID", Variant(int32_t(3)));
    EXPECT_EQ(Save(*leases).first, 0);
    EXPECT_EQ(V("select SpState_ID from Arenda where ID = 9620"), "3");
    // the lock lifted yesterday in the same save as the state's change
    auto locks = Open("CardLockProv", {{"Key_ID", 9610}});
    ASSERT_TRUE(locks->Locate("ID", Variant(int32_t(9690))));
    locks->Edit();
    locks->FieldByName(QStringLiteral("EndDat")).SetValue(Variant(TDateTime::FromQDate(QDate::currentDate().addDays(-1))));
    locks->Post();
    edit(9610, "SpState_ID", Variant(int32_t(3)));
    const TRpcAnswer a = Exec("ApplyUpdates",
        {Variant(VariantArray {leases->DeltaVariant(), locks->DeltaVariant()}),
            Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant(leases->ProviderName())}),
                Variant(VariantArray {Variant::Null(), Variant(locks->ProviderName())})}),
            Variant(QString())});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0) << (a.OutArgs.size() > 2 ? a.OutArgs[2].AsString().toStdString() : std::string());
    EXPECT_EQ(V("select SpState_ID from Arenda where ID = 9610"), "3");
}

TEST_F(LeaseHandlers, ADeletedContractTakesItsDetailsWithIt)
{
    auto leases = Open("ArendaProv", {{"Parent", 1}}); // the agreements too
    Delete(*leases, 9602); // the agreement first: a contract with live agreements stays
    ASSERT_EQ(Save(*leases).first, 0);
    Delete(*leases, 9601);
    const auto [result, message] = Save(*leases);
    ASSERT_EQ(result, 0) << message.toStdString();
    for (const char* gone : {"select count(*) from ArObj where ID = 9651", "select count(*) from ArObj_Formula where ID = 9651",
             "select count(*) from ArObj_Dolja where ID = 9651", "select count(*) from SubAr where ID = 9651",
             "select count(*) from LSubAr where ID = 9651", "select count(*) from Parts where ID = 9651",
             "select count(*) from Koef where ID = 99651", "select count(*) from ArSubj where ID = 9651",
             "select count(*) from UNachPlat where ID = 99651", "select count(*) from Arenda where ID = 9601"})
        EXPECT_EQ(V(gone), "0") << gone;
}

TEST_F(LeaseHandlers, TheDebtorMarkNamesItsOperation)
{
    auto leases = Open("ArendaProv");
    auto edit = [&](const char* AField, const Variant& AValue) {
        ASSERT_TRUE(leases->Locate("ID", Variant(int32_t(9610))));
        leases->Edit();
        leases->FieldByName(QLatin1String(AField)).SetValue(AValue);
        leases->Post();
    };
    const std::string last = "select Tables from UserOper where Key_ID = 9610 order by ID desc limit 1";
    ASSERT_TRUE(Exec("SetUpdateInfo", {Variant(9610), Variant(2), Variant(), Variant(), Variant(), Variant(), Variant()}).Ok);
    edit("IsDolg", Variant("Y"));
    ASSERT_EQ(Save(*leases).first, 0);
    EXPECT_EQ(V(last), "Общие,Закрытие задолжника");
    ASSERT_TRUE(Exec("SetUpdateInfo", {Variant(9610), Variant(2), Variant(), Variant(), Variant(), Variant(), Variant()}).Ok);
    edit("Prim", Variant("примечание"));
    ASSERT_EQ(Save(*leases).first, 0);
    EXPECT_EQ(V(last), "Общие");
    ASSERT_TRUE(Exec("SetUpdateInfo", {Variant(9610), Variant(2), Variant(), Variant(), Variant(), Variant(), Variant()}).Ok);
    edit("IsDolg", Variant::Null());
    ASSERT_EQ(Save(*leases).first, 0);
    EXPECT_EQ(V(last), "Общие,Открытие задолжника");
}

// A card's save in one call writes what the description and the packets sent apart write, and a refused
// save leaves the rows and the user-operation log as they were.
TEST_F(LeaseHandlers, TheSaveInOneCallDescribesItselfAndAppliesThePackets)
{
    auto leases = Open("ArendaProv");
    auto saveInOne = [&](int32_t AID) {
        const TRpcAnswer a = Exec("ApplyUpdatesWithInfo",
            {Variant(AID), Variant(int32_t(2)), Variant(int32_t(0)), Variant(int32_t(2)), Variant(int32_t(0)),
                Variant(int32_t(0)), Variant(int32_t(0)), Variant(VariantArray {leases->DeltaVariant()}),
                Variant(VariantArray {Variant(VariantArray {Variant::Null(), Variant(leases->ProviderName())})}),
                Variant(QString())});
        EXPECT_TRUE(a.Ok) << a.Error.toStdString();
        return a.Result.AsInteger();
    };
    ASSERT_TRUE(leases->Locate("ID", Variant(int32_t(9610))));
    leases->Edit();
    leases->FieldByName(QStringLiteral("IsDolg")).SetValue(Variant("Y"));
    leases->Post();
    ASSERT_EQ(saveInOne(9610), 0);
    leases->MergeChangeLog();
    EXPECT_EQ(V("select IsDolg from Arenda where ID = 9610"), "Y");
    EXPECT_EQ(
        V("select Oper_ID || ':' || SpState_ID || ':' || Tables from UserOper where Key_ID = 9610 order by ID desc limit 1"),
        "2:2:Общие,Закрытие задолжника");

    // a contract with a live agreement stays, and no operation is logged for it
    const std::string state = "select (select count(*) from Arenda where ID = 9601) || '/' || (select count(*) from UserOper"
                              " where Key_ID = 9601)";
    const std::string before = V(state);
    Delete(*leases, 9601);
    EXPECT_NE(saveInOne(9601), 0);
    leases->CancelUpdates();
    EXPECT_EQ(V(state), before);
}

TEST_F(LeaseHandlers, ARenewedLandLeaseTakesOverAgreementsAndClosesItsPredecessor)
{
    auto lands = Open("LArendaProv");
    lands->Append();
    for (auto [f, v] : {std::pair {"ID", 700009660}, {"Main_ID", 700009660}, {"Group_ID", 700009660}, {"SpLArDogType_ID", 167},
             {"PredArenda_ID", 700009640}, {"SpState_ID", 2}, {"IsDopSogl", 0}})
        lands->FieldByName(QLatin1String(f)).SetValue(Variant(int32_t(v)));
    lands->Post();
    auto saved = Save(*lands);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    const std::string copies = "select count(*) || ':' || coalesce(string_agg(DogNum, ',' order by DogNum), '') from LArenda"
                               " where Parent_ID = 700009660";
    EXPECT_EQ(V(copies), "2:1,2");
    EXPECT_EQ(V("select count(*) from LArSum where Key_ID = 700009660"), "1");

    // the contract put into state 3 closes its predecessor, which has an end date; saved again it copies nothing
    lands->Close();
    lands->Open();
    ASSERT_TRUE(lands->Locate("ID", Variant(int32_t(700009660))));
    lands->Edit();
    lands->FieldByName("SpState_ID").SetValue(Variant(int32_t(3)));
    lands->Post();
    saved = Save(*lands);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V(copies), "2:1,2");
    EXPECT_EQ(V("select SpState_ID from LArenda where ID = 700009640"), "3");

    // a predecessor without an end date keeps its state
    ASSERT_TRUE(lands->Locate("ID", Variant(int32_t(700009630))));
    lands->Edit();
    lands->FieldByName("PredArenda_ID").SetValue(Variant(int32_t(700009650)));
    lands->FieldByName("SpState_ID").SetValue(Variant(int32_t(3)));
    lands->Post();
    saved = Save(*lands);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V("select SpState_ID from LArenda where ID = 700009650"), "2");
}

TEST_F(LeaseHandlers, TheRateGridIsNotWrittenNewValuesTakeTheSequenceAndPartsAreAList)
{
    test::PgExec(Raw.get(),
        "insert into SpZona (ID, Name) values (9601, 'z'); insert into SpLZNazn (ID, Name) values (9601, 'p');"
        "insert into SpZonaNaznK (ID, SpZona_ID, SpLZNazn_ID, Val) values (9601, 9601, 9601, 5)");
    auto grid = Open("SpZonaNaznProv");
    ASSERT_TRUE(grid->Locate("SpZona_ID;SpLZNazn_ID", Variant(VariantArray {Variant(9601), Variant(9601)})));
    grid->Edit();
    grid->FieldByName("Val").SetValue(Variant(7));
    grid->Post();
    auto saved = Save(*grid);
    EXPECT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V("select trim_scale(Val) from SpZonaNaznK where ID = 9601"), "5");

    auto values = Open("_SpZonaNaznKProv");
    values->Append();
    values->FieldByName("ID").SetValue(Variant(0));
    values->FieldByName("SpZona_ID").SetValue(Variant(9601));
    values->FieldByName("SpLZNazn_ID").SetValue(Variant(9601));
    values->FieldByName("Val").SetValue(Variant(8));
    values->Post();
    saved = Save(*values);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V("select count(*) from SpZonaNaznK where SpZona_ID = 9601 and ID > 0 and trim_scale(Val) = 8"), "1");

    test::PgExec(Raw.get(), "insert into Parts (ID, Key_ID, SpPartsName_ID) values (9652, 9701, null)");
    auto parts = Open("ApPartsProv");
    ASSERT_TRUE(parts->Locate("ID", Variant(9652)));
    parts->Delete();
    saved = Save(*parts);
    EXPECT_EQ(saved.first, 1);
    EXPECT_TRUE(saved.second.contains(QStringLiteral("ReadOnly"))) << saved.second.toStdString();
}

TEST_F(LeaseHandlers, ObjectsPartiesFormulasAndAuctionsTakeTheirDetails)
{
    test::PgExec(Raw.get(), R"(
        delete from LSubAr where ID = 9651; -- a land sub-lease belongs to the land parties' provider
        insert into Zona (ID, Key_ID, ArObj_ID, Arenda_ID) values (9651, 9701, 9651, 9601);
        insert into Representative (ID, Key_ID) values (9651, 9651);
        insert into Formula (ID, Name) values (9602, 'g');
        insert into Formula_Koef (ID, Key_ID, SpKoef_ID) values (9601, 9601, 1), (9602, 9602, 1);
        insert into Formula_Docs (ID, Formula_ID) values (9601, 9601), (9602, 9602);
        insert into Auction (ID, Key_ID, LotNum) values (9601, 9610, '1');
        insert into AuctionBidder (ID, Auction_ID, BidderNum) values (9601, 9601, '7');
    )");
    // a party: its sub-leases and representatives go with it
    auto parties = Open("ArSubjProv_", {{"Key_ID", 9601}});
    ASSERT_TRUE(Exec("SetUpdateInfo", {Variant(9601), Variant(2), Variant(), Variant(), Variant(), Variant(), Variant()}).Ok);
    Delete(*parties, 9651);
    auto saved = Save(*parties);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(
        V("select (select count(*) from SubAr where ID = 9651) + (select count(*) from Representative where ID = 9651)"), "0");
    EXPECT_EQ(V("select Tables from UserOper where Key_ID = 9601 order by ID desc limit 1"), "Субъекты");

    // an object: its formulas, shares, parts, coefficients and zones in the contract
    auto objects = Open("ArObjProv_", {{"Key_ID", 9601}});
    ASSERT_TRUE(Exec("SetUpdateInfo", {Variant(9601), Variant(2), Variant(), Variant(), Variant(), Variant(), Variant()}).Ok);
    Delete(*objects, 9651);
    saved = Save(*objects);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V("select (select count(*) from ArObj_Formula where Key_ID = 9651) + (select count(*) from ArObj_Dolja"
                " where Key_ID = 9651) + (select count(*) from Parts where ID = 9651) + (select count(*) from Koef"
                " where ID = 99651) + (select count(*) from Zona where ID = 9651)"),
        "0");
    EXPECT_EQ(V("select Tables from UserOper where Key_ID = 9601 order by ID desc limit 1"), "Объекты");

    // a formula: unused, it goes with its coefficients and documents
    auto formulas = Open("FormulaProv");
    Delete(*formulas, 9602);
    saved = Save(*formulas);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V("select (select count(*) from Formula_Koef where Key_ID = 9602) + (select count(*) from Formula_Docs"
                " where Formula_ID = 9602)"),
        "0");

    // an auction: its bidders go with it
    auto auctions = Open("AuctionProv_", {{"Key_ID", 9610}});
    Delete(*auctions, 9601);
    saved = Save(*auctions);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V("select count(*) from AuctionBidder where ID = 9601"), "0");
}

TEST_F(LeaseHandlers, AnAuctionsFinalSumIsTheWinnersAndOfTwoWinnersTheOneTheImportTakes)
{
    // bidders in their order: 3 (no winner), 5 and 9 both marked winners, as older data may have them
    test::PgExec(Raw.get(), R"(
        insert into Auction (ID, Key_ID, LotNum, StartSum) values (9602, 9610, '2', 1000), (9603, 9610, '3', 1000);
        insert into AuctionBidder (ID, Auction_ID, BidderNum, IsWinner, FinalSum) values
          (9611, 9602, 3, 'N', 1500), (9613, 9602, 9, 'Y', 1900), (9612, 9602, 5, 'Y', 1700),
          (9614, 9603, 1, 'N', 1200);
    )");
    auto auctions = Open("AuctionProv_", {{"Key_ID", 9610}});
    ASSERT_TRUE(auctions->Locate("ID", Variant(int32_t(9602))));
    EXPECT_DOUBLE_EQ(auctions->FieldByName(QStringLiteral("FinalSum")).AsFloat(), 1900) << "the last winner in bidder order";
    ASSERT_TRUE(auctions->Locate("ID", Variant(int32_t(9603))));
    EXPECT_TRUE(auctions->FieldByName(QStringLiteral("FinalSum")).IsNull()) << "no winner, no final sum";
    test::PgExec(
        Raw.get(), "delete from AuctionBidder where Auction_ID in (9602, 9603); delete from Auction where ID in (9602, 9603)");
}

TEST_F(LeaseHandlers, AnObjectsAuctionsAreItsOwnThenThoseOfItsContractsReadOnly)
{
    // object 9790 has an auction of its own; contract 9791 lists it twice (two periods) and has two
    // auctions; contract 9792 listed it on a deleted row, contract 9793 lists another object; contract
    // 9793 also lists an object numbered as lease 9610, whose card keeps to its own auctions
    test::PgExec(Raw.get(), R"(
        insert into ArObj (ID, Key_ID, Obj_ID, BegDat, EndDat, IsDel) values
          (9791, 9791, 9790, '2020-01-01', '2021-12-31', 'N'), (9792, 9791, 9790, '2022-01-01', null, null),
          (9793, 9792, 9790, null, null, 'Y'), (9794, 9793, 9799, null, null, 'N'), (9795, 9793, 9610, null, null, 'N');
        insert into Auction (ID, Key_ID, Dat, LotNum) values
          (9790, 9790, '2019-01-01', 1), (9791, 9791, '2020-01-01', 1), (9792, 9791, '2023-01-01', 2),
          (9793, 9792, '2024-01-01', 1), (9794, 9793, '2024-01-01', 1), (9795, 9610, '2024-01-01', 1);
    )");
    struct TCase {
        int32_t Key;
        std::vector<std::pair<int32_t, int32_t>> Rows; // auction ID and Linked, in the list's order
    } cases[] = {
        {9790, {{9790, 0}, {9792, 1}, {9791, 1}}}, // own first, then the contract's newest first, each once
        {9791, {{9792, 0}, {9791, 0}}}, // a contract's card: its own auctions, none linked
        {9792, {{9793, 0}}},
        {9610, {{9795, 0}}},
    };
    for (const auto& k : cases) {
        auto auctions = Open("AuctionProv_", {{"Key_ID", k.Key}});
        std::vector<std::pair<int32_t, int32_t>> rows;
        for (auctions->First(); !auctions->Eof(); auctions->Next())
            rows.emplace_back(auctions->FieldByName(QStringLiteral("ID")).AsInteger(),
                auctions->FieldByName(QStringLiteral("Linked")).AsInteger());
        EXPECT_EQ(rows, k.Rows) << "key " << k.Key;
    }
    test::PgExec(
        Raw.get(), "delete from Auction where ID between 9790 and 9795; delete from ArObj where ID between 9791 and 9795");
}

// On an object's card the auctions of its contracts are shown, not saved: a change to one is not written,
// while the object's own auction is. The appraiser shows by its full name; a typed name stays without one.
TEST_F(LeaseHandlers, AContractsAuctionShownOnItsObjectIsNotWrittenThereAndTheAppraiserShowsByName)
{
    test::PgExec(Raw.get(), R"(
        insert into ArObj (ID, Key_ID, Obj_ID, IsDel) values (9796, 9796, 9797, 'N');
        insert into Auction (ID, Key_ID, Dat, LotNum, Prim, StartSumComp_ID, StartSumComp) values
          (9796, 9796, '2024-01-01', 1, 'contract', (select min(ID) from UrFiz), 'old text'),
          (9797, 9797, '2023-01-01', 1, 'object', null, 'Оценщик без карточки');
    )");
    const QString appraiser = QString::fromStdString(V("select FullName from UrFiz where ID = (select min(ID) from UrFiz)"));
    auto auctions = Open("AuctionProv_", {{"Key_ID", 9797}});
    for (const auto& [id, name] : {std::pair {9796, appraiser}, std::pair {9797, QStringLiteral("Оценщик без карточки")}}) {
        ASSERT_TRUE(auctions->Locate("ID", Variant(int32_t(id))));
        EXPECT_EQ(auctions->FieldByName(QStringLiteral("StartSumComp")).AsString(), name) << id;
        auctions->Edit();
        auctions->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("changed"));
        auctions->Post();
    }
    const auto saved = Save(*auctions);
    ASSERT_EQ(saved.first, 0) << saved.second.toStdString();
    EXPECT_EQ(V("select string_agg(ID || ':' || Prim, ',' order by ID) from Auction where ID in (9796, 9797)"),
        "9796:contract,9797:changed");
    test::PgExec(Raw.get(), "delete from Auction where ID in (9796, 9797); delete from ArObj where ID = 9796");
}

TEST_F(LeaseHandlers, DetailsOfALeasedObjectAreToldByTheirFields)
{
    struct TCase {
        const char* Provider;
        const char* Param; // the master the rows are read for
        int32_t Master;
        int32_t LeasedObject; // PartsProv_: the object row in the contract as well
        int32_t ID;
        const char* Field;
        Variant Value;
        const char* Tables;
    } cases[] = {
        {"_KoefProv", "ArObj_ID", 9651, 0, 99651, "Val", Variant(12), "Коэффициенты"},
        {"_ArObjDoljaProv", "Key_ID", 9651, 0, 9651, "Dolja_Up", Variant(2), "Доли объектов аренды"},
        {"_ArObjFProv", "Key_ID", 9651, 0, 9651, "BegDay", Variant(3), "Формулы"},
        {"PartsProv_", "Key_ID", 9701, 9651, 9651, "SpPartsName_ID", Variant(1), "Части объекта"},
    };
    for (const TCase& c : cases) {
        auto cds = c.LeasedObject ? Open(c.Provider, {{c.Param, c.Master}, {"ArObj_ID", c.LeasedObject}})
                                  : Open(c.Provider, {{c.Param, c.Master}});
        ASSERT_TRUE(Exec("SetUpdateInfo", {Variant(9601), Variant(2), Variant(), Variant(), Variant(), Variant(), Variant()}).Ok);
        ASSERT_TRUE(cds->Locate("ID", Variant(c.ID))) << c.Provider;
        cds->Edit();
        cds->FieldByName(QLatin1String(c.Field)).SetValue(c.Value);
        cds->Post();
        const auto saved = Save(*cds);
        ASSERT_EQ(saved.first, 0) << c.Provider << ": " << saved.second.toStdString();
        EXPECT_EQ(V("select Tables from UserOper where Key_ID = 9601 order by ID desc limit 1"), c.Tables) << c.Provider;
    }
    EXPECT_EQ(V("select trim_scale(Val) from Koef where ID = 99651"), "12");
    EXPECT_EQ(V("select trim_scale(Dolja_Up) from ArObj_Dolja where ID = 9651"), "2");
}

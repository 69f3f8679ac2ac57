// The save of a card of three datasets (a main record, 10 rows and 5 rows; a large card has 100 and
// 50) through the one-transaction apply with its providers and the user-operation row, beside the
// bare statements it comes to, sent by libpq in one transaction. Goal: the apply within twice the
// bare statements.
// The same through a running server over the socket transport with the providers' own handlers
// (reference books: uniqueness of id and name, the forced field audit), beside the statements those
// handlers run. Process CPU is reported beside wall time: the server works on threads of its own.
//
// Run:  build/bench/server/bench_save
#include "BenchDemo.h"
#include "BenchServerSide.h"
#include "QtTestApp.h"
#include "db/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/methods/ApplyUpdates.h"
#include "server/module/ServerMain.h"
#include "shared/OrmelQuery.h"
#include "shared/interface/IDMInterface.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::server;

namespace {

// range(0): the rooms of a card; it has half as many costs
int Rooms(const benchmark::State& state)
{
    // Ten rooms therefore means five costs, and the odd half is dropped: 11 rooms would also give
    // five.
    return static_cast<int>(state.range(0));
}

// A benchmark function holds this as a static, so the tables are made once however often the
// function is called; "if not exists" lets the second function, or a kept database, pass over
// them.
struct TTables {
    TTables()
    {
        shared::TOrmelConnection c;
        TheDemo().Open(c);
        // b_card comes first because the other two tables reference it.
        for (const char* sql : {"create table if not exists b_card (id int4 primary key, name varchar(50) not null)",
                 "create table if not exists b_rooms (id int4 primary key, card_id int4 not null references b_card, "
                 "name varchar(50))",
                 "create table if not exists b_costs (id int4 primary key, card_id int4 not null references b_card, "
                 "amount numeric(18,2))"})
            c.SqlConnection().Execute(QString::fromUtf8(sql));
    }
};

// above the demo's own book rows; both sides draw from NextId, so their ids never meet
constexpr int kBookIds = 100000;

// far enough apart for the largest card's rows; on a database kept from an earlier run
// (ORMEL_BENCH_DATABASE), past the rows that run left
int NextId()
{
    // Runs on the first call only: it finds the highest offset in use, after which ids come from
    // the counter alone, without asking the database.
    static int id = [] {
        shared::TOrmelConnection c;
        TheDemo().Open(c);
        sql::ISqlConnection& sql = c.SqlConnection();
        // Every query passed here is an aggregate, so there is one row to read even when the table
        // is empty.
        const auto largest = [&](const QString& AText) { return sql.Execute(AText)->Value(0, 0).AsInteger(); };
        // The first arg() fills both %1 with 100000, the second puts the table name into %2. With
        // no bench rows the result is 0 - 100000, which the max with 0 below turns into "nothing
        // used".
        const QString books = QStringLiteral("select coalesce(max(ID), 0) - %1 from %2 where ID >= %1");
        int used = std::max(0, largest(books.arg(kBookIds).arg(QStringLiteral("SpTelVlad"))));
        used = std::max(used, largest(books.arg(kBookIds).arg(QStringLiteral("SpUserOperType"))));
        // The card tables exist only once a benchmark that needs them has run, and selecting from
        // a missing table would fail. The card's id is enough: its rooms and costs lie in the same
        // thousand.
        if (largest(QStringLiteral("select count(*) from pg_tables where tablename = 'b_card'")) > 0)
            used = std::max(used, largest(QStringLiteral("select coalesce(max(id), 0) from b_card")));
        // Rounds up to a whole block. If the last book row is 102550, used is 2550, this gives 3,
        // and the first id handed out is 4000.
        return used / 1000 + 1;
    }();
    // Each call takes a fresh thousand: the card has the id itself, rooms id + 1 onwards, costs id
    // + 501 onwards. For 2000 and 100 rooms that is 2001 to 2100 and 2501 to 2550.
    return ++id * 1000;
}

// One dataset of the card with its whole chain: the query reads the table, the provider serves the
// query under a name, and the client dataset reaches the provider through the server by that name.
// Prov takes the address of Qry, so Qry has to stay declared before it.
struct TPart {
    shared::TOrmelQuery Qry;
    db::TDataSetProvider Prov {&Qry};
    db::TClientDataSet Cds;
    void Init(shared::TOrmelConnection& AConn, db::TProviderAppServer& AServer, const char* AName, const char* ASQL)
    {
        Qry.SetConnection(&AConn);
        Qry.SetSQL(QString::fromUtf8(ASQL));
        Prov.SetName(QString::fromUtf8(AName));
        Prov.UpdateMode = db::TUpdateMode::upWhereKeyOnly;
        Prov.Events.OnUpdateError = UniversalProvUpdateError;
        // The dataset below refers to its provider only by name, so the provider is registered
        // before Open asks for it.
        AServer.Register(Prov);
        Cds.SetRemoteServer(&AServer);
        Cds.SetProviderName(Prov.Name());
        Cds.SetPacketRecords(0); // the fields only: the card is new
        Cds.Open();
    }
};

// Times the apply alone, in this process and without a socket: the datasets build the deltas
// untimed, then ApplyUpdates writes them over conn.
void BM_ApplyCard(benchmark::State& state)
{
    static TTables tables;
    shared::TOrmelConnection conn;
    TheDemo().Open(conn);
    // Declared after the connection and before the parts, so that it outlives the datasets that
    // point to it, as the connection outlives their queries.
    db::TProviderAppServer server;
    TPart card, rooms, costs;
    card.Init(conn, server, "CardProv", "select id, name from b_card");
    rooms.Init(conn, server, "RoomsProv", "select id, card_id, name from b_rooms");
    costs.Init(conn, server, "CostsProv", "select id, card_id, amount from b_costs");
    TQDMItem session(QStringLiteral("bench"), QByteArray("key"));
    session.UserID = 1;
    auto name = [](const char* AProvider) { return Variant(VariantArray {Variant::Null(), Variant(AProvider)}); };
    // Same order as the deltas below, so that each delta meets its own provider; the card leads
    // because rooms and costs reference it.
    const Variant providers(VariantArray {name("CardProv"), name("RoomsProv"), name("CostsProv")});
    for (auto _ : state) {
        state.PauseTiming(); // what the client does before it calls
        const int id = NextId();
        card.Cds.AppendRecord({Variant(id), Variant(QStringLiteral("Карточка"))});
        for (int i = 1; i <= Rooms(state); ++i)
            rooms.Cds.AppendRecord({Variant(id + i), Variant(id), Variant(QStringLiteral("Помещение"))});
        for (int i = 1; i <= Rooms(state) / 2; ++i)
            costs.Cds.AppendRecord({Variant(id + 500 + i), Variant(id), Variant(100.5 * i)});
        Variant deltas(VariantArray {card.Cds.DeltaVariant(), rooms.Cds.DeltaVariant(), costs.Cds.DeltaVariant()});
        // Empties the change logs once the deltas are taken. Otherwise the next pass would send
        // this card's rows again and hit the primary keys.
        card.Cds.CancelUpdates();
        rooms.Cds.CancelUpdates();
        costs.Cds.CancelUpdates();
        state.ResumeTiming();
        QString err;
        if (ApplyUpdates(conn.SqlConnection(), server, session, deltas, providers, err) != 0)
            state.SkipWithError(err.toStdString().c_str());
    }
}

// Baseline: the statements the apply comes to for the same card, sent by libpq in one transaction.
void BM_BareStatements(benchmark::State& state)
{
    static TTables tables;
    shared::TOrmelConnection holder;
    TheDemo().Open(holder);
    // The temporary strings live until the end of this full expression, so the pointer from
    // constData() holds for the whole connect call.
    PGconn* c = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                .arg(TheDemo().Host, TheDemo().Port, TheDemo().User, TheDemo().Name)
                                .toUtf8()
                                .constData());
    // Sends every value as text and leaves its type to the server. The pointers lead into the
    // caller's strings, which last as long as the call.
    auto exec = [&](const char* ASQL, std::initializer_list<std::string> AValues) {
        std::vector<const char*> values;
        for (const std::string& v : AValues)
            values.push_back(v.c_str());
        PGresult* r = PQexecParams(c, ASQL, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            state.SkipWithError(PQresultErrorMessage(r));
        // Only now, since the error text read above belongs to the result.
        PQclear(r);
    };
    for (auto _ : state) {
        const int id = NextId();
        exec("begin", {});
        exec("insert into b_card (id, name) values ($1, $2)", {std::to_string(id), "Карточка"});
        for (int i = 1; i <= Rooms(state); ++i)
            exec("insert into b_rooms (id, card_id, name) values ($1, $2, $3)",
                {std::to_string(id + i), std::to_string(id), "Помещение"});
        // Amounts go as text with six decimals: the first is "100.500000", which numeric(18,2)
        // stores as 100.50.
        for (int i = 1; i <= Rooms(state) / 2; ++i)
            exec("insert into b_costs (id, card_id, amount) values ($1, $2, $3)",
                {std::to_string(id + 500 + i), std::to_string(id), std::to_string(100.5 * i)});
        exec("insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Tables, LastAccess) values (GetGenValue('UserOper'), $1, "
             "1, 0, date_trunc('minute', localtimestamp), '', date_trunc('minute', localtimestamp))",
            {std::to_string(id)});
        exec("commit", {});
    }
    PQfinish(c);
}

struct TServerSide : TBenchServerSide {
    TServerSide()
        : TBenchServerSide(TheDemo(), TheDemo().Name)
    {
    }
};

// A different name for every id, so that the handlers' test for a unique name passes, and the
// edited main record really changes on each pass.
QString NameOf(int AID)
{
    return QStringLiteral("Запись %1").arg(AID);
}

void BM_SaveBookCardThroughOrmhost(benchmark::State& state)
{
    // Static, so one server serves both card sizes and all repeated calls of this function instead
    // of starting anew inside each.
    static TServerSide side;
    db::TClientDataSet main, vlad, opers;
    for (auto [cds, provider] : {std::pair {&main, "SpTelTypeProv"}, {&vlad, "SpTelVladProv"}, {&opers, "SpUserOperTypeProv"}}) {
        cds->SetRemoteServer(side.AppServer.get());
        cds->SetProviderName(QString::fromLatin1(provider));
    }
    // Opened with its rows, unlike the two below, because the save edits an existing record; the
    // others only gain new ones and need just the fields.
    main.Open();
    vlad.SetPacketRecords(0);
    vlad.Open();
    opers.SetPacketRecords(0);
    opers.Open();
    auto name = [](const QString& AProvider) { return Variant(VariantArray {Variant::Null(), Variant(AProvider)}); };
    const Variant providers(VariantArray {name("SpTelTypeProv"), name("SpTelVladProv"), name("SpUserOperTypeProv")});
    // Places the cursor once; each pass then edits the record it stands on. The baseline updates
    // row 2 instead.
    main.Locate(QStringLiteral("ID"), Variant(int32_t(3)));
    for (auto _ : state) {
        state.PauseTiming();
        const int id = kBookIds + NextId();
        main.Edit();
        main.FieldByName(QStringLiteral("Name")).SetValue(Variant(NameOf(id)));
        main.Post();
        // Values go by position: ID first, five empty fields, then Name as the seventh.
        for (int i = 1; i <= Rooms(state); ++i)
            vlad.AppendRecord({Variant(id + i), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
                Variant::Null(), Variant(NameOf(id + i))});
        for (int i = 1; i <= Rooms(state) / 2; ++i)
            opers.AppendRecord({Variant(id + 500 + i), Variant(NameOf(id + 500 + i))});
        Variant deltas(VariantArray {main.DeltaVariant(), vlad.DeltaVariant(), opers.DeltaVariant()});
        // Merged, not cancelled: the new name stays as the record's base, so the next delta holds
        // only the next rename. The added rows are dropped instead, which keeps the two datasets
        // from growing with each pass.
        main.MergeChangeLog();
        vlad.CancelUpdates();
        opers.CancelUpdates();
        Variant err {QString()};
        state.ResumeTiming();
        const Variant result = side.Client.AppServer().Call("ApplyUpdates", deltas, providers, err);
        if (result.AsInteger() != 0)
            state.SkipWithError("the save failed");
    }
}

// Baseline: the statements the reference books' handlers and the provider run for the same card, as
// the server's statement log shows them, sent by libpq in one transaction.
void BM_BareHandlerStatements(benchmark::State& state)
{
    PGconn* c = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                .arg(TheDemo().Host, TheDemo().Port, TheDemo().User, TheDemo().Name)
                                .toUtf8()
                                .constData());
    auto exec = [&](const char* ASQL, std::initializer_list<std::string> AValues) {
        std::vector<const char*> values;
        for (const std::string& v : AValues)
            values.push_back(v.c_str());
        PGresult* r = PQexecParams(c, ASQL, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            state.SkipWithError(PQresultErrorMessage(r));
        PQclear(r);
    };
    // the forced audit calls spAUDIT for each column of a new book row
    const char* columns[] = {"ID", "Main_ID", "Parent_ID", "SpCardsType_ID", "SpBase_ID", "SpState_ID", "Name", "FullName",
        "WorkName", "BegDat", "EndDat", "Prim", "CanModify", "IsDel", "LastAccess"};
    // One new book row costs two lookups, AColumns audit calls and the insert: 18 statements for
    // SpTelVlad, 9 for SpUserOperType. A card of 10 and 5 rows thus comes to 225, plus six around
    // them. AColumns may not exceed the 15 names listed above.
    auto insertBook = [&](const char* ATable, int AID, int AColumns) {
        const std::string id = std::to_string(AID), name = NameOf(AID).toStdString();
        // A table name cannot be a statement parameter, so it is joined into the text; the values
        // still go as parameters.
        exec((std::string("select ID from ") + ATable + " where ID = $1 limit 1").c_str(), {id});
        exec((std::string("select ID from ") + ATable + " where coalesce(IsDel,'N')<>'Y' and Name = $1 limit 1").c_str(), {name});
        for (int k = 0; k < AColumns; ++k)
            exec("select spAUDIT($1, $2, 1, $3, 0, 1, null, $4)", {columns[k], ATable, id, k == 0 ? id : k == 6 ? name : ""});
        exec((std::string("insert into ") + ATable + " (ID, Name, IsDel) values ($1, $2, 'N')").c_str(), {id, name});
    };
    for (auto _ : state) {
        const int id = kBookIds + NextId();
        exec("begin", {});
        const std::string name = NameOf(id).toStdString();
        // The record's own row is left out of the search, or its present name could count as a
        // duplicate.
        exec("select ID from SpTelType where coalesce(IsDel,'N')<>'Y' and ID <> 2 and Name = $1 limit 1", {name});
        exec("select spAUDIT('Name', 'SpTelType', 2, 2, 0, 1, 'x', $1)", {name});
        exec("update SpTelType set Name = $1 where ID = 2", {name});
        for (int i = 1; i <= Rooms(state); ++i)
            insertBook("SpTelVlad", id + i, 15);
        for (int i = 1; i <= Rooms(state) / 2; ++i)
            insertBook("SpUserOperType", id + 500 + i, 6);
        exec("insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Tables, LastAccess) values (GetGenValue('UserOper'), $1, "
             "1, 0, date_trunc('minute', localtimestamp), 'SpUserOperType', date_trunc('minute', localtimestamp))",
            {std::to_string(id)});
        exec("commit", {});
    }
    PQfinish(c);
}

} // namespace

// Sizes are rooms per card. Up to 999 fits, as a card's ids must stay within the thousand that
// NextId gives it. Wall time decides the number of iterations, since much of the work is waiting
// for the database or done on other threads.
void Cards(benchmark::internal::Benchmark* b)
{
    b->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

// Read in pairs, each baseline ahead of the path it is compared with.
BENCHMARK(BM_BareStatements)->Apply(Cards);
BENCHMARK(BM_ApplyCard)->Apply(Cards);
BENCHMARK(BM_BareHandlerStatements)->Apply(Cards);
BENCHMARK(BM_SaveBookCardThroughOrmhost)->Apply(Cards);

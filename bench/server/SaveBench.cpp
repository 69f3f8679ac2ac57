// The save of a card of three datasets (a main record, ten rows and five rows) through the one-
// transaction apply with its providers and the user-operation row, beside the bare statements it
// comes to, sent by libpq in one transaction. Goal: the apply within twice the bare statements.
//
// Run:  build/bench/server/bench_save
#include "BenchDemo.h"
#include "db/ClientDataSet.h"
#include "db/DataSetProvider.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/methods/ApplyUpdates.h"
#include "shared/OrmelQuery.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

using namespace ormel;
using namespace ormel::bench;
using namespace ormel::server;

namespace {

constexpr int kRooms = 10, kCosts = 5;

struct TTables {
    TTables()
    {
        shared::TOrmelConnection c;
        TheDemo().Open(c);
        for (const char* sql : {"create table if not exists b_card (id int4 primary key, name varchar(50) not null)",
                 "create table if not exists b_rooms (id int4 primary key, card_id int4 not null references b_card, "
                 "name varchar(50))",
                 "create table if not exists b_costs (id int4 primary key, card_id int4 not null references b_card, "
                 "amount numeric(18,2))"})
            c.SqlConnection().Execute(QString::fromUtf8(sql));
    }
};

int NextId()
{
    static int id = 0;
    return ++id * 100;
}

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
        AServer.Register(Prov);
        Cds.SetRemoteServer(&AServer);
        Cds.SetProviderName(Prov.Name());
        Cds.SetPacketRecords(0); // the fields only: the card is new
        Cds.Open();
    }
};

void BM_ApplyCard(benchmark::State& state)
{
    static TTables tables;
    shared::TOrmelConnection conn;
    TheDemo().Open(conn);
    db::TProviderAppServer server;
    TPart card, rooms, costs;
    card.Init(conn, server, "CardProv", "select id, name from b_card");
    rooms.Init(conn, server, "RoomsProv", "select id, card_id, name from b_rooms");
    costs.Init(conn, server, "CostsProv", "select id, card_id, amount from b_costs");
    TQDMItem session(QStringLiteral("bench"), QByteArray("key"));
    session.UserID = 1;
    auto name = [](const char* AProvider) { return Variant(VariantArray {Variant::Null(), Variant(AProvider)}); };
    const Variant providers(VariantArray {name("CardProv"), name("RoomsProv"), name("CostsProv")});
    for (auto _ : state) {
        state.PauseTiming(); // what the client does before it calls
        const int id = NextId();
        card.Cds.AppendRecord({Variant(id), Variant(QStringLiteral("Карточка"))});
        for (int i = 1; i <= kRooms; ++i)
            rooms.Cds.AppendRecord({Variant(id + i), Variant(id), Variant(QStringLiteral("Помещение"))});
        for (int i = 1; i <= kCosts; ++i)
            costs.Cds.AppendRecord({Variant(id + 50 + i), Variant(id), Variant(100.5 * i)});
        Variant deltas(VariantArray {card.Cds.DeltaVariant(), rooms.Cds.DeltaVariant(), costs.Cds.DeltaVariant()});
        card.Cds.CancelUpdates();
        rooms.Cds.CancelUpdates();
        costs.Cds.CancelUpdates();
        state.ResumeTiming();
        QString err;
        if (ApplyUpdates(conn.SqlConnection(), server, session, deltas, providers, err) != 0)
            state.SkipWithError(err.toStdString().c_str());
    }
}

void BM_BareStatements(benchmark::State& state)
{
    static TTables tables;
    shared::TOrmelConnection holder;
    TheDemo().Open(holder);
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
    for (auto _ : state) {
        const int id = NextId();
        exec("begin", {});
        exec("insert into b_card (id, name) values ($1, $2)", {std::to_string(id), "Карточка"});
        for (int i = 1; i <= kRooms; ++i)
            exec("insert into b_rooms (id, card_id, name) values ($1, $2, $3)",
                {std::to_string(id + i), std::to_string(id), "Помещение"});
        for (int i = 1; i <= kCosts; ++i)
            exec("insert into b_costs (id, card_id, amount) values ($1, $2, $3)",
                {std::to_string(id + 50 + i), std::to_string(id), std::to_string(100.5 * i)});
        exec("insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Tables, LastAccess) values (GetGenValue('UserOper'), $1, "
             "1, 0, date_trunc('minute', localtimestamp), '', date_trunc('minute', localtimestamp))",
            {std::to_string(id)});
        exec("commit", {});
    }
    PQfinish(c);
}

} // namespace

BENCHMARK(BM_BareStatements)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyCard)->Unit(benchmark::kMillisecond);

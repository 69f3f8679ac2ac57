#pragma once
// The table both read benchmarks use: 100 000 rows x 20 mixed columns in a schema of its own, on
// the cluster named by ORMEL_TEST_PGHOST / ORMEL_TEST_PGPORT / ORMEL_TEST_PGUSER when
// ORMEL_TEST_PGHOST is set; otherwise on one started with tests/support/pgcluster.sh in
// /tmp/ormel-pgbench-<pid> on port 54339 and stopped at the end (BenchPg, which other benchmarks
// on the cluster use too).
#include "sql/PgConnection.h"
#include "sql/PgResult.h"

#include "PgTestEnv.h"
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QProcessEnvironment>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace ormel::bench {

using namespace ormel::sql;

inline constexpr int kRows = 100000;
inline const char* kSelect = "select * from bench_rows";

// The cluster itself: the one named by the environment, or one of the benchmark's own.
struct BenchPg {
    QString Dir;
    QString Host, Port, User;
    TPgConnectParams Params; // the maintenance database

    BenchPg()
    {
        const auto env = QProcessEnvironment::systemEnvironment();
        QString host = env.value("ORMEL_TEST_PGHOST"), port = env.value("ORMEL_TEST_PGPORT", "54329"),
                user = env.value("ORMEL_TEST_PGUSER");
        if (host.isEmpty()) {
            Dir = QStringLiteral("/tmp/ormel-pgbench-%1").arg(getpid());
            const QString cmd
                = QStringLiteral("'%1/tests/support/pgcluster.sh' start '%2' 54339 >/dev/null").arg(test::SourceDir(), Dir);
            if (std::system(cmd.toUtf8().constData()) != 0)
                std::abort();
            host = Dir + "/sock";
            port = "54339";
            user = QString::fromUtf8(std::getenv("USER") ? std::getenv("USER") : "");
            if (getuid() == 0)
                user = "postgres";
        }
        Host = host;
        Port = port;
        User = user;
        Params.Set("host", host);
        Params.Set("port", port);
        Params.Set("user", user);
        Params.Set("dbname", "postgres");
    }
    ~BenchPg()
    {
        if (!Dir.isEmpty())
            std::system(
                QStringLiteral("'%1/tests/support/pgcluster.sh' stop '%2'").arg(test::SourceDir(), Dir).toUtf8().constData());
    }
    BenchPg(const BenchPg&) = delete;
    BenchPg& operator=(const BenchPg&) = delete;
};

struct Cluster : BenchPg {
    QString Schema;

    Cluster()
    {
        Schema = QStringLiteral("bench_%1").arg(getpid());
        Params.Set("options", "-c search_path=" + Schema);
        TPgConnection c(Params);
        c.Open();
        c.ExecCommand("create schema " + Schema);
        c.ExecCommand(
            "create table bench_rows (id int4 primary key, i8 int8, i2 int2, money numeric(19,4), amount numeric(15,2),"
            " rate float8, flag bool, name varchar(100), code char(10), note text, d date, ts timestamp, tm time, g uuid,"
            " bin bytea, big numeric(38,10), cnt int4, title varchar(200), tz timestamptz, maybe int8)");
        c.ExecCommand(QStringLiteral(
            "insert into bench_rows select g, g::int8 * 1000003, (g %% 30000)::int2, g * 12.3456, g / 7.0, g / 3.0, g %% 2 = 0,"
            " 'Объект ' || g, 'K' || (g %% 1000), repeat('примечание ', 1 + g %% 5), date '2000-01-01' + g %% 9000,"
            " timestamp '2020-01-01 08:00' + g * interval '1 minute', time '08:00' + g * interval '1 second',"
            " md5(g::text)::uuid, decode(lpad(to_hex(g), 8, '0'), 'hex'), g * 1234567.0123456789, g %% 97,"
            " 'Договор аренды № ' || g || ' от ' || (date '2000-01-01' + g %% 9000), now(),"
            " case when g %% 2 = 0 then g end from generate_series(1, %1) g")
                          .arg(kRows)
                          .replace("%%", "%"));
        c.ExecCommand("analyze bench_rows");
    }
    ~Cluster()
    {
        try {
            TPgConnection c(Params);
            c.Open();
            c.ExecCommand("drop schema " + Schema + " cascade");
        } catch (...) {
        }
    }
};

inline Cluster& TheCluster()
{
    static Cluster c;
    return c;
}

// The baseline both read benchmarks measure against: the bare libpq loop that reads a result into
// strings, reusing them from one pass to the next.
inline void BareLibpqToStrings(benchmark::State& state, const char* sql)
{
    TPgConnection holder(TheCluster().Params);
    holder.Open();
    PGconn* c = holder.Handle();
    std::vector<std::string> cells;
    for (auto _ : state) {
        PGresult* r = PQexecParams(c, sql, 0, nullptr, nullptr, nullptr, nullptr, 0);
        const int rows = PQntuples(r), cols = PQnfields(r);
        cells.resize(static_cast<size_t>(rows) * static_cast<size_t>(cols));
        size_t k = 0;
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < cols; ++j)
                cells[k++].assign(PQgetvalue(r, i, j), static_cast<size_t>(PQgetlength(r, i, j)));
        PQclear(r);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace ormel::bench

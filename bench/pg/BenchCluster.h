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

#include "sql/PgTypes.h"

#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace ormel::bench {

using namespace ormel::sql;

inline constexpr int kRows = 100000;
inline constexpr int kSmallRows = 10000;
inline const char* kSelect = "select * from bench_rows";
// The two sizes every read benchmark runs at: the small one stays in the caches.
inline std::string SelectOf(int rows)
{
    return rows == kSmallRows ? "select * from bench_rows_10k" : kSelect;
}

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

    // The demo database built by the loader under the name given.
    void LoadDemo(const QString& AName) const
    {
        const QString cmd = QStringLiteral("'%1/db/load.sh' --host '%2' --port %3 --user '%4' %5 >/dev/null")
                                .arg(test::SourceDir(), Host, Port, User, AName);
        if (std::system(cmd.toUtf8().constData()) != 0)
            std::abort();
    }
    // Drops a database of the benchmark's, whoever is still connected to it; a failure is no benchmark's.
    void DropDatabase(const QString& AName) const
    {
        try {
            TPgConnection c(Params);
            c.Open();
            c.ExecCommand("drop database " + AName + " with (force)");
        } catch (...) {
        }
    }
    // Runs a statement the benchmark cannot go on without.
    static void Exec(PGconn* c, const char* sql)
    {
        PGresult* r = PQexec(c, sql);
        const auto st = PQresultStatus(r);
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(c));
            std::abort();
        }
        PQclear(r);
    }
    // Runs the work in a transaction rolled back afterwards; gives back the first value of the result
    // query, read before the roll-back (or the error's text).
    static std::string RunRolledBack(PGconn* c, const char* work, const char* result)
    {
        Exec(c, "begin");
        Exec(c, work);
        PGresult* r = PQexec(c, result);
        std::string res = PQresultStatus(r) == PGRES_TUPLES_OK ? PQgetvalue(r, 0, 0) : PQerrorMessage(c);
        PQclear(r);
        Exec(c, "rollback");
        return res;
    }
    // A copy of a database under a new name, and the parameters that reach it.
    TPgConnectParams CopyDatabase(const QString& ATemplate, const QString& AName) const
    {
        {
            TPgConnection admin(Params);
            admin.Open();
            admin.ExecCommand("create database " + AName + " template " + ATemplate);
        }
        TPgConnectParams db = Params;
        db.Set("dbname", AName);
        return db;
    }
};

// A database of the benchmark's own on the cluster, made at the start and dropped at the end.
struct BenchOwnDatabase {
    BenchPg Pg;
    QString Name;
    TPgConnectParams Params; // the own database
    explicit BenchOwnDatabase(const QString& APrefix)
        : Name(QStringLiteral("%1_%2").arg(APrefix).arg(getpid()))
    {
        TPgConnection m(Pg.Params);
        m.Open();
        m.ExecCommand("create database " + Name);
        Params = Pg.Params;
        Params.Set("dbname", Name);
    }
    ~BenchOwnDatabase()
    {
        try {
            TPgConnection m(Pg.Params);
            m.Open();
            m.ExecCommand("drop database if exists " + Name + " with (force)");
        } catch (...) {
        }
    }
    BenchOwnDatabase(const BenchOwnDatabase&) = delete;
    BenchOwnDatabase& operator=(const BenchOwnDatabase&) = delete;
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
            " bin bytea, big numeric(38,10), cnt int4, title varchar(200), stamp timestamp, maybe int8)");
        c.ExecCommand(QStringLiteral(
            "insert into bench_rows select g, g::int8 * 1000003, (g %% 30000)::int2, g * 12.3456, g / 7.0, g / 3.0, g %% 2 = 0,"
            " 'Объект ' || g, 'K' || (g %% 1000), repeat('примечание ', 1 + g %% 5), date '2000-01-01' + g %% 9000,"
            " timestamp '2020-01-01 08:00' + g * interval '1 minute', time '08:00' + g * interval '1 second',"
            " md5(g::text)::uuid, decode(lpad(to_hex(g), 8, '0'), 'hex'), g * 1234567.0123456789, g %% 97,"
            " 'Договор аренды № ' || g || ' от ' || (date '2000-01-01' + g %% 9000), localtimestamp,"
            " case when g %% 2 = 0 then g end from generate_series(1, %1) g")
                          .arg(kRows)
                          .replace("%%", "%"));
        c.ExecCommand("analyze bench_rows");
        c.ExecCommand(QStringLiteral("create table bench_rows_10k as select * from bench_rows where id <= %1").arg(kSmallRows));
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

// The CPU time in ms a process of this machine has used so far; 0 where it cannot be read.
inline double ProcessCpuMs(int pid)
{
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f)
        return 0;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    // the fields after the command's closing parenthesis; utime and stime are the 12th and 13th
    const char* p = std::strrchr(buf, ')');
    if (!p || n == 0)
        return 0;
    unsigned long ut = 0, st = 0;
    if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &ut, &st) != 2)
        return 0;
    return static_cast<double>(ut + st) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time in ms the server's backend of a connection has used so far (the cluster runs on
// this machine as this user); 0 where it cannot be read.
inline double BackendCpuMs(PGconn* c)
{
    return ProcessCpuMs(PQbackendPID(c));
}

// The baseline of every read: a bare libpq loop that converts every value to its type, into fresh
// Variants on every pass, as the project's own path must (binary: the server's binary form, read by
// the same PgDecodeBinary as ours). Reports the server backend's CPU time beside.
// Streamed: the rows taken one result at a time in libpq's single-row mode, the only form of
// libpq 15 that never holds the whole result; each row's result is freed once it is decoded.
inline void BareLibpqTyped(benchmark::State& state, const std::string& sql, int rows, bool binary = false, bool streamed = false)
{
    TPgConnection holder(TheCluster().Params);
    holder.Open();
    PGconn* c = holder.Handle();
    const double serverBefore = BackendCpuMs(c);
    std::vector<TFieldType> kinds;
    std::vector<uint32_t> oids;
    auto describe = [&](PGresult* r) {
        const int cols = PQnfields(r);
        kinds.resize(static_cast<size_t>(cols));
        oids.resize(static_cast<size_t>(cols));
        for (int j = 0; j < cols; ++j) {
            oids[static_cast<size_t>(j)] = PQftype(r, j);
            kinds[static_cast<size_t>(j)] = PgTypeInfo(PQftype(r, j), PQfmod(r, j)).DataType;
        }
    };
    auto decode = [&](PGresult* r, int i, int j) {
        return binary ? PgDecodeBinary(
                   kinds[static_cast<size_t>(j)], oids[static_cast<size_t>(j)], PQgetvalue(r, i, j), PQgetlength(r, i, j))
                      : PgDecodeText(kinds[static_cast<size_t>(j)], PQgetvalue(r, i, j), PQgetlength(r, i, j));
    };
    for (auto _ : state) {
        std::vector<Variant> values;
        int n = 0;
        if (streamed) {
            PQsendQueryParams(c, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, binary ? 1 : 0);
            PQsetSingleRowMode(c);
            while (PGresult* r = PQgetResult(c)) {
                if (PQresultStatus(r) == PGRES_SINGLE_TUPLE) {
                    if (n++ == 0) {
                        describe(r);
                        values.reserve(static_cast<size_t>(rows) * kinds.size());
                    }
                    for (int j = 0; j < static_cast<int>(kinds.size()); ++j)
                        values.push_back(PQgetisnull(r, 0, j) ? Variant() : decode(r, 0, j));
                }
                PQclear(r);
            }
        } else {
            PGresult* r = PQexecParams(c, sql.c_str(), 0, nullptr, nullptr, nullptr, nullptr, binary ? 1 : 0);
            n = PQntuples(r);
            describe(r);
            const int cols = static_cast<int>(kinds.size());
            values.resize(static_cast<size_t>(n) * static_cast<size_t>(cols));
            size_t k = 0;
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < cols; ++j, ++k)
                    if (!PQgetisnull(r, i, j))
                        values[k] = decode(r, i, j);
            PQclear(r);
        }
        if (n != rows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["server_cpu_ms"]
        = benchmark::Counter((BackendCpuMs(c) - serverBefore) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * rows);
}

} // namespace ormel::bench

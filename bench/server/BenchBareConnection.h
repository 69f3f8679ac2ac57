#pragma once
// A bare libpq connection to the benchmark's demo database: the baselines' side of the server's
// benchmarks. A failed statement skips the benchmark with the database's message.
#include "BenchDemo.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace ormel::bench {

struct TBareConnection {
    benchmark::State& State;
    PGconn* C = PQconnectdb(QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                .arg(TheDemo().Host, TheDemo().Port, TheDemo().User, TheDemo().Name)
                                .toUtf8()
                                .constData());
    ~TBareConnection() { PQfinish(C); }

    // The statement with text parameters; the first value of its first row ("" without).
    std::string Exec(const char* ASQL, std::initializer_list<std::string> AValues = {})
    {
        std::vector<const char*> values;
        for (const std::string& v : AValues)
            values.push_back(v.c_str());
        PGresult* r = PQexecParams(C, ASQL, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        std::string first = PQntuples(r) > 0 && PQnfields(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            State.SkipWithError(PQresultErrorMessage(r));
        PQclear(r);
        return first;
    }
};

} // namespace ormel::bench

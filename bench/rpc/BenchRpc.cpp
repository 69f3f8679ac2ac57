// A small remote call over loopback to the real ormhost program (its gate, module per connection,
// session check and work log), from N client threads at once, against a bare TCP echo of the same
// frame on the same machine: calls per second and the p50 / p99 latency of each, the server's CPU
// time beside. Both clients do the same work per call: encode the request, frame it, send, wait,
// decode the frame that comes back (the echo's is the request itself).
//
// Run:  build/bench/rpc/bench_rpc --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "BenchOrmhost.h"
#include "rpc/RpcClientTransport.h"
#include "rpc/RpcMessage.h"

using namespace ormel;
using namespace ormel::rpc;
using namespace ormel::bench;

namespace {

TServer& Server()
{
    static TServer* server = new TServer; // ends with the program
    return *server;
}

quint16 EchoPort()
{
    static const quint16 port = StartEchoServer();
    return port;
}

TRpcRequest Request()
{
    TRpcRequest r;
    r.Member = QStringLiteral("CheckConnect");
    return r;
}

void BM_RpcCall_Ormhost(benchmark::State& state)
{
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), Server().SocketPort);
    c.Open();
    const test::TProcessUsage before = Server().Usage();
    Measure(state, [&] { benchmark::DoNotOptimize(DecodeAnswer(c.Call(EncodeRequest(Request()))).Ok); });
    if (state.thread_index() == 0)
        state.counters["server_cpu_ms"] = Server().Usage().CpuMs - before.CpuMs;
}

// Baseline: the same frame sent back by a blocking thread per connection.
void BM_RpcCall_BareEcho(benchmark::State& state)
{
    TRpcSocketClient c(QStringLiteral("127.0.0.1"), EchoPort());
    c.Open();
    Measure(state, [&] { benchmark::DoNotOptimize(DecodeRequest(c.Call(EncodeRequest(Request()))).Member); });
}

BENCHMARK(BM_RpcCall_Ormhost)->ThreadRange(1, 64)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_RpcCall_BareEcho)->ThreadRange(1, 64)->UseRealTime()->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunBenchmarks(argc, argv, [] { Server(); });
}

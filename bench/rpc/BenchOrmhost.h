/*
 * Starts the server as a child process and blocks in the constructor until the child has printed
 * its ports, so callers can connect as soon as the object exists. They subtract two Usage()
 * readings to get the server's cost.
 */
#pragma once
// The real ormhost program as the remote-call benchmarks' server: started on free ports with a
// settings file and log folder of its own, stopped with the benchmark. It needs no database for
// the members the benchmarks call.
#include "BenchRpcSupport.h"
#include "LoopbackPeers.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

namespace ormel::bench {

class TServer {
public:
    TServer()
    {
        const QString ini = FDir.filePath(QStringLiteral("Ormel_Server.ini"));
        {
            // The inner scope makes the QSettings destructor write the file before the child is
            // started with it.
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("Transport/MaxConnectionsPerPeer"), 250);
            s.setValue(QStringLiteral("Transport/ReadTimeout"), 2);
            s.setValue(QStringLiteral("Transport/IdleTimeout"), 5);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORMEL_LOG_DIR"), FDir.filePath(QStringLiteral("log")));
        env.insert(QStringLiteral("ORMEL_STATE_DIR"), FDir.filePath(QStringLiteral("state")));
        FProcess.setProcessEnvironment(env);
        FProcess.start(QStringLiteral(ORMHOST_PATH),
            {QStringLiteral("--no-gui"), QStringLiteral("--ini"), ini, QStringLiteral("--socket-port"), QStringLiteral("0"),
                QStringLiteral("--http-port"), QStringLiteral("0")});
        // Waits for the first newline, at most 200 times 50 ms, about 10 s; output without both
        // ports aborts the program.
        QByteArray out;
        for (int i = 0; i < 200 && !out.contains('\n'); ++i) {
            FProcess.waitForReadyRead(50);
            out += FProcess.readAllStandardOutput();
        }
        const auto m = QRegularExpression(QStringLiteral("socket port (\\d+), http port (\\d+)")).match(QString::fromUtf8(out));
        if (!m.hasMatch())
            std::abort();
        SocketPort = static_cast<quint16>(m.captured(1).toUInt());
        HttpPort = static_cast<quint16>(m.captured(2).toUInt());
        // The benchmarks hold their TServer in a static pointer that is never deleted, so the
        // destructor doesn't run there and the exit handler sends SIGTERM.
        EndAtExit(FProcess.processId());
    }
    ~TServer()
    {
        FProcess.terminate();
        FProcess.waitForFinished(10000);
    }

    test::TProcessUsage Usage() const { return test::UsageOf(FProcess.processId()); }

    quint16 SocketPort = 0;
    quint16 HttpPort = 0;

private:
    // Declared before FProcess, so destroyed after it: the folder outlasts the child's use of it.
    QTemporaryDir FDir;
    QProcess FProcess;
};

} // namespace ormel::bench

#pragma once
// A running ormhost on the benchmarks' demo database (bench/server/BenchDemo.h) on free ports, the
// administrator's password set for the run, and the offscreen widget application of the client.
#include "BenchDemo.h"
#include "server/utils/PasswordHash.h"
#include "server/utils/ServerSettings.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

namespace ormel::bench {

inline const QString kPassword = QStringLiteral("Пароль для замера 2");

// The user the benchmarks' client logs in as: the administrator (1), or the user whose id
// ORMEL_BENCH_USER names, to measure what a restricted clerk meets.
inline int BenchUserId()
{
    bool ok = false;
    const int id = qEnvironmentVariableIntValue("ORMEL_BENCH_USER", &ok);
    return ok && id > 0 ? id : 1;
}

struct RunningServer {
    DemoDatabase& Demo = TheDemo();
    QTemporaryDir Dir;
    QProcess Server;
    quint16 Port = 0;
    QString UserName = QStringLiteral("admin"); // the log-in name of BenchUserId()

    RunningServer()
    {
        shared::TOrmelConnection db;
        Demo.Open(db);
        db.SqlConnection().Execute(QStringLiteral("update AdmUsers set Name = 'admin', Password = :Password where ID = 1"),
            {{QStringLiteral("Password"), Variant(server::MakePasswordHash(kPassword, 1000)), TFieldType::ftString}});
        if (BenchUserId() != 1)
            UserName
                = db.SqlConnection()
                      .Execute(QStringLiteral("update AdmUsers set Password = :Password where ID = :ID returning Name"),
                          {{QStringLiteral("Password"), Variant(server::MakePasswordHash(kPassword, 1000)), TFieldType::ftString},
                              {QStringLiteral("ID"), Variant(int32_t(BenchUserId())), TFieldType::ftInteger}})
                      ->Value(0, 0)
                      .AsString();
        server::TServerSettings s;
        s.DBType = 1;
        s.ServerName = Demo.Host;
        s.ServerLogin = Demo.User;
        s.ServerPassword = QStringLiteral("local");
        s.DataBaseName = Demo.Name;
        const QString ini = Dir.filePath(QStringLiteral("Ormel_Server.ini"));
        const QString key = Dir.filePath(QStringLiteral("settings.key"));
        if (!server::WriteServerSettings(s, ini, server::TSettingsProtector(key)))
            std::abort();
        // the clients' own connections log in as the client role (trusted on the cluster)
        server::TServerSettings clientDB;
        clientDB.ClientDB.UserName = QStringLiteral("ormel_client");
        clientDB.ClientDB.Password = QStringLiteral("unused-by-local-trust");
        if (!server::WriteServerSettings(clientDB, ini, server::TSettingsProtector(key), server::spClientDB))
            std::abort();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORMEL_LOG_DIR"), Dir.filePath(QStringLiteral("log")));
        env.insert(QStringLiteral("ORMEL_STATE_DIR"), Dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("ORMEL_SETTINGS_KEY"), key);
        env.insert(QStringLiteral("PGPORT"), Demo.Port);
        Server.setProcessEnvironment(env);
        Server.start(QStringLiteral(ORMHOST_PATH),
            {QStringLiteral("--no-gui"), QStringLiteral("--ini"), ini, QStringLiteral("--socket-port"), QStringLiteral("0"),
                QStringLiteral("--http-port"), QStringLiteral("0")});
        QByteArray out;
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            Server.waitForReadyRead(100);
            out += Server.readAllStandardOutput();
        }
        const auto m = QRegularExpression(QStringLiteral("socket port (\\d+)")).match(QString::fromUtf8(out));
        if (!m.hasMatch())
            std::abort();
        Port = static_cast<quint16>(m.captured(1).toUInt());
    }
    ~RunningServer()
    {
        Server.terminate();
        Server.waitForFinished(10000);
    }
};

inline RunningServer& TheServer()
{
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static RunningServer s;
    return s;
}

// The CPU time in ms a process of this machine has used so far; 0 where it cannot be read.
inline double ProcessCpuMs(qint64 APid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(APid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = f.readAll();
    // the fields after the command's closing parenthesis; utime and stime are the 12th and 13th
    const QList<QByteArray> parts = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (parts.size() < 13)
        return 0;
    return double(parts[11].toULongLong() + parts[12].toULongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

inline double ServerCpuMs()
{
    return ProcessCpuMs(TheServer().Server.processId());
}

} // namespace ormel::bench

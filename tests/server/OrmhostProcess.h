#pragma once
// The real ormhost program, headless, started for a test against a test database: its settings and
// work log in a folder of its own, the ports it bound read from what it prints.
#include "BuildPaths.h"
#include "PgTestDatabase.h"
#include "ServerTestSettings.h"
#include "server/utils/ServerSettings.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <map>

#include <sys/resource.h>

namespace ormel::test {

class TOrmhostProcess {
public:
    // ASettings: extra "Section/Key" values of the ini file; AOpenFiles above 0: the process starts
    // with that open-files limit, soft and hard.
    explicit TOrmhostProcess(const PgTestEnv& AEnv, const QString& ADatabase, const std::map<QString, QString>& ASettings = {},
        int AOpenFiles = 0, const QString& ALogin = {})
        : FOpenFiles(AOpenFiles)
    {
        FIni = FDir.filePath(QStringLiteral("Ormel_Server.ini"));
        FEnv = QProcessEnvironment::systemEnvironment();
        FEnv.insert(QStringLiteral("ORMEL_LOG_DIR"), FDir.filePath(QStringLiteral("log")));
        FEnv.insert(QStringLiteral("ORMEL_STATE_DIR"), FDir.filePath(QStringLiteral("state")));
        FEnv.insert(QStringLiteral("ORMEL_SETTINGS_KEY"), FDir.filePath(QStringLiteral("settings.key")));
        FEnv.insert(QStringLiteral("PGPORT"), AEnv.Port); // the test cluster listens on a socket folder
        server::TServerSettings s = ServerSettingsFor(AEnv, ADatabase);
        if (!ALogin.isEmpty())
            s.ServerLogin = ALogin;
        FWritten
            = server::WriteServerSettings(s, FIni, server::TSettingsProtector(FDir.filePath(QStringLiteral("settings.key"))));
        QSettings ini(FIni, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Notifications/Port"), QStringLiteral("0")); // tests run side by side
        for (const auto& [key, value] : ASettings)
            ini.setValue(key, value);
    }
    ~TOrmhostProcess() { Stop(); }

    bool SettingsWritten() const { return FWritten; }
    QProcess& Process() { return FServer; }
    qint64 Pid() const { return FServer.processId(); }
    const QString& IniFileName() const { return FIni; }
    const QProcessEnvironment& Environment() const { return FEnv; }

    void Start(QProcess& AProcess)
    {
        AProcess.setProcessEnvironment(FEnv);
        if (FOpenFiles > 0) {
            const rlim_t n = static_cast<rlim_t>(FOpenFiles);
            AProcess.setChildProcessModifier([n] {
                const rlimit rl {n, n};
                ::setrlimit(RLIMIT_NOFILE, &rl);
            });
        }
        AProcess.start(ormel::test::OrmhostPath(),
            {QStringLiteral("--no-gui"), QStringLiteral("--ini"), FIni, QStringLiteral("--socket-port"), QStringLiteral("0"),
                QStringLiteral("--http-port"), QStringLiteral("0"), QStringLiteral("--read-port"), QStringLiteral("-1")});
        AProcess.waitForStarted(10000);
    }
    // Starts the server and waits for the ports it bound; false with what it said otherwise.
    bool Start(std::string* AWhy = nullptr)
    {
        Start(FServer);
        return ReadPorts(AWhy);
    }
    // The ports the started server says it bound.
    bool ReadPorts(std::string* AWhy = nullptr)
    {
        QByteArray out;
        static const QRegularExpression re(QStringLiteral("socket port (\\d+), http port (\\d+)"));
        for (int i = 0; i < 100 && !out.contains('\n'); ++i) {
            FServer.waitForReadyRead(100);
            out += FServer.readAllStandardOutput();
        }
        const auto m = re.match(QString::fromUtf8(out));
        if (!m.hasMatch()) {
            if (AWhy)
                *AWhy = (out + FServer.readAllStandardError()).toStdString();
            return false;
        }
        FSocketPort = static_cast<quint16>(m.captured(1).toUInt());
        FHttpPort = static_cast<quint16>(m.captured(2).toUInt());
        static const QRegularExpression read(QStringLiteral("read port (\\d+)"));
        FReadPort = static_cast<quint16>(read.match(QString::fromUtf8(out)).captured(1).toUInt());
        return true;
    }
    void Stop()
    {
        if (FServer.state() != QProcess::NotRunning) {
            FServer.terminate();
            if (!FServer.waitForFinished(10000)) {
                FServer.kill();
                FServer.waitForFinished(5000);
            }
        }
    }

    quint16 SocketPort() const { return FSocketPort; }
    quint16 HttpPort() const { return FHttpPort; }
    quint16 ReadPort() const { return FReadPort; } // the report templates' read port

    QString LogText() const
    {
        QFile f(FDir.filePath(QStringLiteral("log/OrmhostWork.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QString LogFolder() const { return FDir.filePath(QStringLiteral("log")); }
    // The work log's lines from the offset AFrom on that hold AText (a user's "\"name\" (ID n)").
    QString LogLinesWith(qsizetype AFrom, const QString& AText) const
    {
        QStringList lines;
        for (const QString& l : LogText().mid(AFrom).split(QLatin1Char('\n')))
            if (l.contains(AText))
                lines << l;
        return lines.join(QLatin1Char('\n'));
    }

private:
    QTemporaryDir FDir;
    QString FIni;
    QProcessEnvironment FEnv;
    QProcess FServer;
    int FOpenFiles;
    bool FWritten = false;
    quint16 FSocketPort = 0;
    quint16 FHttpPort = 0;
    quint16 FReadPort = 0;
};

} // namespace ormel::test

#pragma once
// A real ormhost on a test database, a relay between the client and it that can cut the path, and
// the client's boxes recorded instead of shown.
#include "OrmhostProcess.h"
#include "PgTestDatabase.h"
#include "ServerTestSettings.h"
#include "UiTestApp.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "server/utils/PasswordHash.h"
#include "server/utils/ServerSettings.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace ormel::test {

inline QApplication* EnsureClientApp()
{
    return EnsureWidgetApp();
}

// Forwards loopback connections to the server in a thread of its own (the client's calls block the
// test's thread). Cut() closes every open path; while Down() no new path is let through.
class TestRelay : public QObject {
public:
    explicit TestRelay(quint16 ATargetPort)
        : FTarget(ATargetPort)
    {
        FThread.start();
        moveToThread(&FThread);
        QMetaObject::invokeMethod(
            this, [this] { Listen(); }, Qt::BlockingQueuedConnection);
    }
    ~TestRelay() override
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                delete FServer;
                FServer = nullptr;
            },
            Qt::BlockingQueuedConnection);
        FThread.quit();
        FThread.wait();
    }
    quint16 Port() const { return FPort; }
    void SetTarget(quint16 APort) { FTarget = APort; }
    void Cut()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (QTcpSocket* s : FServer->findChildren<QTcpSocket*>())
                    s->abort();
            },
            Qt::BlockingQueuedConnection);
    }
    void SetDown(bool ADown) { FDown = ADown; }

private:
    void Listen()
    {
        FServer = new QTcpServer;
        FServer->listen(QHostAddress::LocalHost, 0);
        FPort = FServer->serverPort();
        connect(FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* in = FServer->nextPendingConnection()) {
                if (FDown) {
                    in->abort();
                    in->deleteLater();
                    continue;
                }
                auto* out = new QTcpSocket(FServer);
                in->setParent(FServer);
                out->connectToHost(QHostAddress::LocalHost, FTarget.load());
                connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
                connect(out, &QTcpSocket::connected, out, [in, out] { out->write(in->readAll()); });
                connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
                connect(in, &QTcpSocket::disconnected, out, [out] { out->abort(); });
                connect(out, &QTcpSocket::disconnected, in, [in] { in->abort(); });
                connect(out, &QTcpSocket::errorOccurred, in, [in] { in->abort(); });
            }
        });
    }
    QThread FThread;
    QTcpServer* FServer = nullptr;
    std::atomic<quint16> FTarget;
    quint16 FPort = 0;
    std::atomic<bool> FDown {false};
};

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureClientApp();
        ASSERT_TRUE(FHost.SettingsWritten());
        StartServer();
        FRelay = std::make_unique<TestRelay>(FSocketPort);
        // the client's timers short, its folders in the test's home
        client::GlobalInfo().Clear();
        client::InitDirs(FDir.filePath(QStringLiteral("home")), FDir.filePath(QStringLiteral("app")));
        QFile settings(FDir.filePath(QStringLiteral("client.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Connection]\nRestorePauseMs=0\nRestoreInterval=10\n");
        settings.close();
        ui::SetProgramSettings(std::make_unique<ui::TSettingsRegistry>(FDir.filePath(QStringLiteral("client.ini"))));
        NewModule();
    }

    // A fresh module whose boxes and program end are recorded.
    void NewModule()
    {
        client::GlobalInfo().RemoteSessionGUID.clear();
        FDM = std::make_unique<client::TDM>();
        client::TDMUserInterface& ui = FDM->UserInterface();
        ui.Error = [this](const QString& t, const QString&) { Errors << t; };
        ui.Warning = [this](const QString& t, const QString&) { Warnings << t; };
        ui.AskRetryRestore = [this] { return ++Asked < RetryAnswers; };
        ui.Terminate = [this] { ++Terminated; };
    }

    void TearDown() override
    {
        FDM.reset();
        FRelay.reset();
        StopServer();
        ui::SetProgramSettings(std::make_unique<ui::TSettingsRegistry>());
    }

    void StartServer()
    {
        std::string why;
        ASSERT_TRUE(FHost.Start(&why)) << why;
        FSocketPort = FHost.SocketPort();
    }

    void StopServer() { FHost.Stop(); }

    // Connected through the relay, and logged in as the administrator unless the test does it itself.
    void ConnectThroughRelay(bool ALogIn = true)
    {
        FDM->SConnection.SetAddress(QStringLiteral("127.0.0.1:%1").arg(FRelay->Port()));
        FDM->SetCurrentConnection(&FDM->SConnection);
        FDM->SConnection.SetConnected(true);
        if (!ALogIn)
            return;
        // a session without a user ends with its connection: the client's session is a user's
        SetAdminPassword(QStringLiteral("Пароль 1"));
        Variant err;
        const QString none;
        ASSERT_EQ(FDM->GetDMAppServer()
                      .Call(QStringLiteral("Login"), QStringLiteral("admin"), QStringLiteral("Пароль 1"),
                          QStringLiteral("127.0.0.1"), none, QStringLiteral("pc-1"), none, none, none, err)
                      .AsInteger(),
            0)
            << err.AsString().toStdString();
    }

    // The demo administrator "admin" with this password.
    void SetAdminPassword(const QString& APassword)
    {
        PgConn conn = FDb.Connect();
        QString hash = server::MakePasswordHash(APassword, 1000);
        hash.replace(QLatin1Char('\''), QStringLiteral("''"));
        PgExec(conn.get(),
            QStringLiteral("update AdmUsers set Name = 'admin', Password = '%1' where ID = 1").arg(hash).toStdString());
    }

    QString LogText() const { return FHost.LogText(); }

    QTemporaryDir FDir;
    PgTestDatabase FDb;
    TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    quint16 FSocketPort = 0;
    std::unique_ptr<TestRelay> FRelay;
    std::unique_ptr<client::TDM> FDM;
    QStringList Errors, Warnings;
    int Asked = 0;
    int RetryAnswers = 1; // the question answers "Повторить попытку" while Asked < RetryAnswers
    int Terminated = 0;
};

} // namespace ormel::test

#pragma once
// The client data module: the three connections to the application server (one per transport), the
// broker every server call goes through, the server session of the run and its re-attachment after a
// lost connection, and the end of work.
#include "client/startup/NotificationCenterClient.h"
#include "rpc/DispatchConnection.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

namespace ormel::client {

class TDM;

// Connects the current connection on demand, unless the session is lost.
class TCurrentConnectionBroker {
public:
    explicit TCurrentConnectionBroker(TDM& AOwner)
        : FOwner(AOwner)
    {
    }
    rpc::TAppServer& GetAppServer();
    bool GetConnected() const;
    void SetConnected(bool Value);

private:
    TDM& FOwner;
};

// The boxes and the program end the module asks for; the defaults are the client's dialogs and the
// application's quit, tests put in their own.
struct TDMUserInterface {
    std::function<void(const QString& AText, const QString& ATitle)> Error;
    std::function<void(const QString& AText, const QString& ATitle)> Warning;
    // the restore loop's question: true repeats the attempts
    std::function<bool()> AskRetryRestore;
    std::function<void()> Terminate;
};

class TRestoreConnectionFrm;

class TDM : public QObject {
public:
    explicit TDM(QObject* AParent = nullptr);
    ~TDM() override; // the end of work

    rpc::TSocketConnection SConnection;
    rpc::TOrmelDCOMConnection DConnection;
    rpc::TWebConnection WConnection;
    QTimer RestoreConnectionTimer;

    rpc::TDispatchConnection* CurrentConnection() const { return FCurrectConnection; }
    void SetCurrentConnection(rpc::TDispatchConnection* AConnection) { FCurrectConnection = AConnection; }
    TCurrentConnectionBroker& ConnectionBroker() { return FConnectionBroker; }
    rpc::TAppServer& GetDMAppServer() { return FConnectionBroker.GetAppServer(); }

    void ConnectionAfterConnect(rpc::TDispatchConnection& Sender);
    void RestoreConnectionTimerTimer();
    // 0 session lost, 1 connection alive, 2 reconnected, 3 not connected
    uint8_t ReconnectOnServerError(const std::exception& E);
    // 0 not connected (program ending, session lost), 1 the server answers, 2 reconnected, 3 still not
    // connected
    int32_t CheckServerConnection();

    // Connects the client of the server's notification centre, or on a restore reconnects it.
    void ConnectServerNotifications(bool IsRestoreConnect);
    TNotificationHandlers NotificationHandlers; // the main window's

    bool SessionLost() const { return FSessionLost; }
    // Set once the program is ending: nothing asks the server any more.
    bool Terminated() const { return FTerminated; }
    void Terminate();

    TDMUserInterface& UserInterface() { return FUI; }
    // Runs after a re-attached session (the main window: notifications, the keep-alive timer).
    std::function<void()> OnSessionRestored;
    // The end-of-work record of the user on the server (the main window sets it once it exists).
    std::function<bool()> KlientExitAllowed;

private:
    rpc::TDispatchConnection* FCurrectConnection = nullptr;
    TCurrentConnectionBroker FConnectionBroker {*this};
    TDMUserInterface FUI;
    bool FSessionLost = false;
    bool FTerminated = false;
};

// A connection error: the client reconnects on it, unlike on the server's own error answers.
bool IsConnectionError(const std::exception& E);

} // namespace ormel::client

/*
 * Keeps one server session alive for the whole run, even when the connection under it is replaced.
 * A server call goes through the broker, which connects on demand; connecting leads to
 * ConnectionAfterConnect, which creates the session the first time and later finds it again by the
 * GUID kept in GlobalInfo. CheckServerConnection and ReconnectOnServerError turn failures into
 * result codes, and the restore timer's handler repeats them until the link is back or the user
 * gives up. FSessionLost and FTerminated are only ever set, never cleared, and stop further
 * attempts.
 */
#include "client/startup/DM.h"

#include "client/startup/GlobalInfo.h"
#include "client/startup/RestoreConnectionFrm.h"
#include "shared/ShareKlientServerFunc.h"
#include "shared/interface/IDMInterface.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"

#include <QApplication>
#include <QThread>

namespace ormel::client {

namespace {

const ui::TSetting<int> kRestorePauseMs {
    "Connection/RestorePauseMs", 1000, "Пауза между попытками восстановить соединение с сервером, мс"};
const ui::TSetting<int> kRestoreInterval {
    "Connection/RestoreInterval", 1000, "Через сколько мс после потери соединения начинать его восстановление"};

const QString kAttention = QStringLiteral("Внимание!");

} // namespace

bool IsConnectionError(const std::exception& E)
{
    // The cast also accepts classes derived from the connection error, whatever type the caller
    // caught it as.
    return dynamic_cast<const rpc::ESocketConnectionError*>(&E) != nullptr;
}

rpc::TAppServer& TCurrentConnectionBroker::GetAppServer()
{
    rpc::TDispatchConnection* c = FOwner.CurrentConnection();
    if (!c)
        throw rpc::ESocketConnectionError(QStringLiteral("Соединение с сервером приложения не выбрано"));
    // Connecting runs ConnectionAfterConnect, so a plain server call may create a session or end
    // in EAbort. After a lost session no connection is opened here; otherwise every later call
    // would repeat the failed search for it.
    if (!c->Connected() && !FOwner.SessionLost())
        c->SetConnected(true);
    return c->AppServer();
}

bool TCurrentConnectionBroker::GetConnected() const
{
    const rpc::TDispatchConnection* c = FOwner.CurrentConnection();
    return c && c->Connected();
}

void TCurrentConnectionBroker::SetConnected(bool Value)
{
    if (rpc::TDispatchConnection* c = FOwner.CurrentConnection())
        c->SetConnected(Value);
}

TDM::TDM(QObject* AParent)
    : QObject(AParent)
    , SConnection(rpc::IDMInterface())
    , DConnection(rpc::IDMInterface())
    , WConnection(rpc::IDMInterface())
{
    DConnection.SetComputerName(QStringLiteral("LocalHost"));
    WConnection.SetURL(QStringLiteral("http://localhost/httpSrvr.dll"));
    // All three transports share one handler, which makes the connection that has just opened the
    // current one.
    for (rpc::TDispatchConnection* c : {static_cast<rpc::TDispatchConnection*>(&SConnection),
             static_cast<rpc::TDispatchConnection*>(&DConnection), static_cast<rpc::TDispatchConnection*>(&WConnection)})
        c->SetAfterConnect([this](rpc::TDispatchConnection& sender) { ConnectionAfterConnect(sender); });
    RestoreConnectionTimer.setSingleShot(false);
    // Only configured here, not started. The interval is read once, so a changed setting does not
    // reach a timer that already exists.
    RestoreConnectionTimer.setInterval(ui::ProgramSettings().Value(kRestoreInterval));
    connect(&RestoreConnectionTimer, &QTimer::timeout, this, [this] { RestoreConnectionTimerTimer(); });
    FUI.Error = [](const QString& text, const QString& title) { ui::ShowErrorMsg(text, title); };
    FUI.Warning = [](const QString& text, const QString& title) { ui::ShowWarningMsg(text, title); };
    FUI.AskRetryRestore = [] {
        return ui::MessageDlgButtons(QStringLiteral("Не удалось восстановить потерянное соединение с сервером."), ui::miWarning,
                   {QStringLiteral("Повторить попытку"), QStringLiteral("Закрыть программу")}, 1,
                   QStringLiteral("Восстановление соединения!"))
            == 1;
    };
    FUI.Terminate = [] { QCoreApplication::exit(0); };
}

TDM::~TDM()
{
    // The exit record comes before CloseSession because it needs the session still open. Both
    // calls use the connection directly instead of the broker, so a broken link is not reopened
    // just to say goodbye. Exceptions are swallowed, since one leaving a destructor would end the
    // program.
    if (KlientExitAllowed && KlientExitAllowed() && FConnectionBroker.GetConnected()) {
        try {
            Variant err;
            FCurrectConnection->AppServer().Call(QStringLiteral("KlientExit"), err);
            if (!err.AsString().isEmpty())
                FUI.Warning(
                    QStringLiteral("Ошибка обновления информации о завершении сеанса работы.\r\nОбратитесть к администратору "
                                   "системы!!!\r\n\r\n")
                        + err.AsString(),
                    {});
        } catch (const std::exception&) {
        }
    }
    if (FCurrectConnection && FCurrectConnection->Connected()) {
        try {
            FCurrectConnection->AppServer().Call(QStringLiteral("CloseSession"));
            FCurrectConnection->SetConnected(false);
        } catch (const std::exception&) {
        }
    }
}

void TDM::Terminate()
{
    // Set before the user interface is told, so a check made during the shutdown already returns
    // 0.
    FTerminated = true;
    RestoreConnectionTimer.stop();
    if (FUI.Terminate)
        FUI.Terminate();
}

void TDM::ConnectionAfterConnect(rpc::TDispatchConnection& Sender)
{
    FCurrectConnection = &Sender;
    TGlobalInfo& g = GlobalInfo();
    // An empty GUID marks the first connection of the run. The database type is asked for here
    // once, and a re-attached session keeps it.
    if (g.RemoteSessionGUID.isEmpty()) {
        g.RemoteSessionGUID = Sender.AppServer().Call(QStringLiteral("CreateSession")).AsString();
        g.DB.DBType = static_cast<TDBType>(Sender.AppServer().Call(QStringLiteral("GetDBType")).AsInteger());
        // the shared text helpers (query sections, dialect conversion) follow the server's database
        shared::SetUsePostgreSQL(g.DB.DBType == dtPostgreSQL);
        return;
    }
    const int32_t r = Sender.AppServer().Call(QStringLiteral("FindSession"), g.RemoteSessionGUID).AsInteger();
    // The server no longer knows the session. The link is closed and the flag raised before the
    // message appears, because handlers running behind the box must not reconnect. EAbort then
    // abandons the call that caused the connection.
    if (r == 0) {
        FConnectionBroker.SetConnected(false);
        FSessionLost = true;
        FUI.Error(
            QStringLiteral("Не удалось восстановить потерянное соединение с сервером. Программа будет закрыта!"), kAttention);
        Terminate();
        throw EAbort();
    }
    ConnectServerNotifications(true);
    if (OnSessionRestored)
        OnSessionRestored();
    FUI.Warning(QStringLiteral("Система автоматически восстановила потерянное соединение с сервером!"), kAttention);
}

void TDM::ConnectServerNotifications(bool IsRestoreConnect)
{
    bool active = false;
    // An ordinary server error counts as a centre that is switched off. A connection error is
    // passed on first, since the wider handler would hide it from the reconnecting code.
    try {
        active = FCurrectConnection->AppServer().Call(QStringLiteral("GetNotificationCenterStatus")).AsBoolean();
    } catch (const rpc::ESocketConnectionError&) {
        throw;
    } catch (const EOrmelError&) {
        // a server without the centre
    }
    if (!active) {
        if (!IsRestoreConnect)
            FUI.Warning(QStringLiteral("Центр уведомлений отключен"), {});
        return;
    }
    QString host;
    if (FCurrectConnection == &DConnection)
        host = DConnection.ComputerName();
    else if (FCurrectConnection == &SConnection)
        host = SConnection.Host().isEmpty() ? SConnection.Address() : SConnection.Host();
    // "srv01:8000" becomes "srv01". WConnection sets no host above, so with an active centre it
    // ends in the error below.
    host = host.section(QLatin1Char(':'), 0, 0); // the computer, without the port of the server's own socket
    if (host.isEmpty())
        throw EOrmelError(QStringLiteral("Ошибка при подключении к центру уведомлений сервера"));
    const int port = FCurrectConnection->AppServer().Call(QStringLiteral("GetNotificationCenterPort")).AsInteger();
    // The first call loads the client with the handlers; a restore only reconnects an existing
    // client that has dropped its link.
    if (!IsRestoreConnect)
        LoadNotificationClient(host, port, NotificationHandlers);
    else if (NotificationClient() && !NotificationsConnected())
        NotificationClient()->Connect(host, port);
}

uint8_t TDM::ReconnectOnServerError(const std::exception& E)
{
    if (FSessionLost)
        return 0;
    // Closes first, as a broken link may still count as connected. Exceptions, including the
    // handler's EAbort, are dropped, so the outcome is read from the flags afterwards.
    const auto reconnect = [this] {
        try {
            if (FConnectionBroker.GetConnected())
                FConnectionBroker.SetConnected(false);
            FConnectionBroker.SetConnected(true);
        } catch (const std::exception&) {
        }
    };
    if (IsConnectionError(E))
        reconnect();
    else {
        // The server may have answered with an error of its own. If this trial call succeeds, the
        // link is fine and 1 tells the caller not to blame the connection.
        try {
            FCurrectConnection->AppServer().Call(QStringLiteral("CheckConnect"));
            return 1;
        } catch (const std::exception&) {
            reconnect();
        }
    }
    if (FSessionLost) // the reconnection found no session
        return 0;
    return FConnectionBroker.GetConnected() ? 2 : 3;
}

int32_t TDM::CheckServerConnection()
{
    if (FTerminated)
        return 0;
    try {
        // The broker may silently reconnect before this call, and the result is then 1 as well; 2
        // comes only after the call has failed.
        GetDMAppServer().Call(QStringLiteral("CheckConnect"));
        return 1;
    } catch (const EAbort&) {
        return 0;
    } catch (const EOrmelError& e) {
        if (FSessionLost)
            return 0;
        return ReconnectOnServerError(e);
    }
}

void TDM::RestoreConnectionTimerTimer()
{
    // Stopped first, because processEvents below could otherwise fire the timer again and start a
    // second restore loop inside this one.
    RestoreConnectionTimer.stop();
    TRestoreConnectionFrm frm;
    frm.show();
    frm.repaint();
    QCoreApplication::processEvents();
    const int pause = ui::ProgramSettings().Value(kRestorePauseMs);
    while (!FSessionLost) {
        // Three failed attempts with the default pause take about 3 seconds plus the time of the
        // calls, then the user is asked; agreeing gives three more. The break on 1 or 2 leaves
        // only this inner loop, and the connection test after it ends the outer one.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int32_t r = CheckServerConnection();
            if (r == 1 || r == 2)
                break;
            if (FSessionLost)
                return;
            QCoreApplication::processEvents();
            QThread::msleep(static_cast<unsigned long>(pause));
        }
        if (FConnectionBroker.GetConnected() || FSessionLost)
            break;
        // the splash stays on top of everything: the question goes in front of it
        frm.hide();
        if (!FUI.AskRetryRestore()) {
            Terminate();
            break;
        }
        frm.show();
        QCoreApplication::processEvents();
    }
}

} // namespace ormel::client

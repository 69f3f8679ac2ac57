/*
 * Turns the centre's byte stream into JSON notices and acts on them on a later turn of the event
 * loop. Socket events and parsed notices enter one queue through Queue, so a change of connection
 * and the notices around it keep their order. Queue calls OnMessagesQueued, which schedules
 * DispatchServerNotifications; that empties the queue and calls the handlers, the log or a message
 * box by "type". The client, its handlers, the connected flag and the log are shared by the free
 * functions here. ShowNotifyMessageFrm opens a window that draws from the log, not from the queue.
 */
#include "client/startup/NotificationCenterClient.h"

#include "client/startup/NotifyMessageForm.h"
#include "client/startup/ProgramVersion.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace ormel::client {

namespace {

std::unique_ptr<TNotificationCenterClient> GClient;
TNotificationHandlers GHandlers;
bool GConnected = false;
QStringList GLog;
// Becomes null by itself when the window is deleted, so ShowNotifyMessageFrm can tell that it must
// make another.
QPointer<TNotifyMessageFrm> GNotifyMessageFrm;
int GSimpleMessageDelayMs = 1000;

QString JsonText(const QJsonObject& AObject)
{
    return QString::fromUtf8(QJsonDocument(AObject).toJson(QJsonDocument::Compact));
}

QString TypeOnly(const char* AType)
{
    return JsonText(QJsonObject {{QStringLiteral("type"), QLatin1String(AType)}});
}

// Shows itself once, a moment after the notice came, outside the dispatch loop.
void ShowDeferred(const QString& AMessage, uint8_t AType)
{
    // The text is captured by value, since the caller's string may be gone when the timer fires.
    QTimer::singleShot(GSimpleMessageDelayMs, [AMessage, AType] {
        if (AType == 1)
            ui::ShowWarningMsg(AMessage);
        else if (AType == 2)
            ui::ShowErrorMsg(AMessage);
        else
            ui::ShowInfoMsg(AMessage);
    });
}

} // namespace

TNotificationCenterClient::TNotificationCenterClient(QObject* AParent)
    : QObject(AParent)
    , FSocket(new QTcpSocket(this))
{
    connect(FSocket, &QTcpSocket::connected, this, [this] {
        // The greeting is the first thing written on a new connection, as "Ormdesk 4.7" for
        // version 4.7.3. It ends in a bare line feed, while ReadLines expects CR LF from the other
        // side.
        FSocket->write((QStringLiteral("Ormdesk ") + AppVersionText()).toUtf8() + '\n');
        Queue(TypeOnly("Connect"));
    });
    connect(FSocket, &QTcpSocket::disconnected, this, [this] { Queue(TypeOnly("Disconnect")); });
    connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // An error on an established connection is left to the disconnected signal, so that one
        // loss does not queue two notices.
        if (FSocket->state() != QAbstractSocket::ConnectedState)
            Queue(TypeOnly("ConnectError"));
    });
    connect(FSocket, &QTcpSocket::readyRead, this, [this] { ReadLines(); });
}

TNotificationCenterClient::~TNotificationCenterClient()
{
    // The signals are cut first: abort() on an open connection emits disconnected, and the lambda
    // would then call Queue on an object being destroyed.
    FSocket->disconnect(this);
    FSocket->abort();
}

void TNotificationCenterClient::Connect(const QString& AHost, int APort)
{
    // Aborting an open connection queues its "Disconnect" before the "Connect" of the new one. The
    // buffer and the half-read notice go too, or their remains would be joined to the new stream;
    // notices already queued stay.
    FSocket->abort();
    FBuffer.clear();
    FPending.clear();
    FSocket->connectToHost(AHost, static_cast<quint16>(APort));
}

bool TNotificationCenterClient::GetNextMessage(QString& AMessage)
{
    if (FQueue.isEmpty())
        return false;
    AMessage = FQueue.dequeue();
    return true;
}

void TNotificationCenterClient::Queue(const QString& AJson)
{
    FQueue.enqueue(AJson);
    if (OnMessagesQueued)
        OnMessagesQueued();
}

void TNotificationCenterClient::ReadLines()
{
    // TCP keeps no line boundaries: one read may bring half a line or several notices. Whatever is
    // incomplete stays in FBuffer and FPending for the next readyRead.
    FBuffer += FSocket->readAll();
    for (;;) {
        // the minutes of a maintenance start are four bytes without a line end, after its time line
        if (FPending.size() == 3 && FPending[0] == QLatin1String("$E_SRTA")) {
            if (FBuffer.size() < 4)
                return;
            // Taken before any search for a line end, because the raw bytes could themselves
            // contain CR LF. Bytes 00 00 00 0F become the text "15", the fourth entry of FPending.
            FPending << QString::number(qFromBigEndian<qint32>(FBuffer.constData()));
            FBuffer.remove(0, 4);
            continue;
        }
        const qsizetype eol = FBuffer.indexOf("\r\n");
        if (eol < 0)
            return;
        const QString line = QString::fromUtf8(FBuffer.left(eol));
        FBuffer.remove(0, eol + 2);
        if (FPending.isEmpty()) {
            // This command carries no further lines, so it is queued at once. The other two open a
            // notice, and an unknown line outside a notice is skipped.
            if (line == QLatin1String("$E_STPA"))
                Queue(TypeOnly("StopTechnicalWork"));
            else if (line == QLatin1String("$E_SMSG") || line == QLatin1String("$E_SRTA"))
                FPending << line;
            continue;
        }
        if (line == QLatin1String("$OK") && (FPending.size() == 2 || FPending.size() == 4)) {
            // For a simple message FPending holds the command and the text: "$E_SMSG", "Hello",
            // "$OK" queues type "SimpleMessage" with message "Hello". A maintenance start has the
            // command, text, time and minutes in entries 0 to 3.
            if (FPending[0] == QLatin1String("$E_SMSG"))
                Queue(JsonText(
                    {{QStringLiteral("type"), QStringLiteral("SimpleMessage")}, {QStringLiteral("message"), FPending[1]}}));
            else
                Queue(JsonText(
                    {{QStringLiteral("type"), QStringLiteral("StartTechnicalWork")}, {QStringLiteral("message"), FPending[1]},
                        {QStringLiteral("startedOn"), FPending[2]}, {QStringLiteral("escapeTime"), FPending[3].toInt()}}));
            FPending.clear();
            continue;
        }
        FPending << line;
        // The fifth entry empties the list, and the lines after it are skipped until the next
        // command.
        if (FPending.size() > 4) // not the protocol: drop what was read of this notice
            FPending.clear();
    }
}

TNotificationCenterClient* NotificationClient()
{
    return GClient.get();
}
bool NotificationsConnected()
{
    return GConnected;
}
const QStringList& NotificationLog()
{
    return GLog;
}
void SetSimpleMessageDelayMs(int AMs)
{
    GSimpleMessageDelayMs = AMs;
}

bool LoadNotificationClient(const QString& AHost, int APort, TNotificationHandlers AHandlers)
{
    // Handlers and callback are in place before Connect, so the first notice already finds them.
    // The result true says only that connecting has begun; success arrives later as a "Connect"
    // notice.
    GHandlers = std::move(AHandlers);
    GClient = std::make_unique<TNotificationCenterClient>();
    // The zero timer moves the dispatch out of the socket's signal, so no handler or modal box
    // runs inside ReadLines. Three notices from one read start three timers; the first empties the
    // queue and the others find nothing.
    GClient->OnMessagesQueued = [] { QTimer::singleShot(0, [] { DispatchServerNotifications(); }); };
    GClient->Connect(AHost, APort);
    return true;
}

void ReleaseNotificationClient()
{
    GClient.reset();
    // Reset here by hand, since the destructor silences the socket and no "Disconnect" will
    // arrive. The log is kept.
    GConnected = false;
    GHandlers = {};
}

void AddNotificationToLog(const QString& AJson)
{
    GLog << AJson;
    if (GNotifyMessageFrm)
        GNotifyMessageFrm->UpdateChat();
}

void DispatchServerNotifications()
{
    QString text;
    // GClient is tested on every pass because a handler called below may release the client.
    while (GClient && GClient->GetNextMessage(text)) {
        // The try stands inside the loop, so a bad notice costs one error box and the next is
        // still dispatched.
        try {
            QJsonParseError err;
            const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
            if (!doc.isObject())
                throw EOrmelError(err.errorString());
            const QJsonObject o = doc.object();
            const QString type = o.value(QStringLiteral("type")).toString();
            if (type == QLatin1String("Connect") || type == QLatin1String("Disconnect")) {
                GConnected = type == QLatin1String("Connect");
                if (GHandlers.UpdateIndicators)
                    GHandlers.UpdateIndicators(GConnected);
            } else if (type == QLatin1String("StartTechnicalWork")) {
                AddNotificationToLog(text);
                if (GHandlers.DoAttentionStart)
                    GHandlers.DoAttentionStart(
                        o.value(QStringLiteral("message")).toString(), o.value(QStringLiteral("escapeTime")).toInt());
            } else if (type == QLatin1String("StopTechnicalWork")) {
                if (GHandlers.DoAttentionStop)
                    GHandlers.DoAttentionStop();
            } else if (type == QLatin1String("SimpleMessage")) {
                if (!o.contains(QStringLiteral("message")))
                    throw EOrmelError(QStringLiteral("нет ключа \"message\""));
                AddNotificationToLog(text);
                ShowDeferred(o.value(QStringLiteral("message")).toString(), 1);
            }
        } catch (const EOrmelError& e) {
            ui::ShowErrorMsg(QStringLiteral("Ошибка при получении уведомления от сервера (") + e.Message() + QLatin1Char(')'));
        }
    }
}

void ShowNotifyMessageFrm()
{
    if (!GNotifyMessageFrm)
        GNotifyMessageFrm = new TNotifyMessageFrm;
    // Shown before the update, as UpdateChat does nothing on a hidden window.
    GNotifyMessageFrm->show();
    GNotifyMessageFrm->UpdateChat();
}

} // namespace ormel::client

#pragma once
// The client of the server's notification centre: one TCP connection speaking the centre's line
// protocol, the received notices queued as JSON texts, and a signal to the main window when some wait.
#include <QByteArray>
#include <QObject>
#include <QQueue>
#include <QStringList>
#include <functional>
#include <memory>

class QTcpSocket;

namespace ormel::client {

class TNotificationCenterClient : public QObject {
public:
    explicit TNotificationCenterClient(QObject* AParent = nullptr);
    ~TNotificationCenterClient() override;

    void Connect(const QString& AHost, int APort);
    bool GetNextMessage(QString& AMessage);
    int GetMessageCount() const { return static_cast<int>(FQueue.size()); }

    // Called in the main thread whenever notices were queued.
    std::function<void()> OnMessagesQueued;

private:
    void Queue(const QString& AJson);
    void ReadLines();

    QTcpSocket* FSocket;
    QQueue<QString> FQueue;
    QByteArray FBuffer;
    QStringList FPending; // the lines of the notice being read
};

// The run's notices, their dispatch by "type", the deferred boxes and the "Уведомления" window.
struct TNotificationHandlers {
    std::function<void(bool AConnected)> UpdateIndicators;
    std::function<void(const QString& AMessage, int AEscapeTime)> DoAttentionStart;
    std::function<void()> DoAttentionStop;
};

TNotificationCenterClient* NotificationClient();
bool LoadNotificationClient(const QString& AHost, int APort, TNotificationHandlers AHandlers);
void ReleaseNotificationClient();
bool NotificationsConnected();
void DispatchServerNotifications();
void AddNotificationToLog(const QString& AJson);
const QStringList& NotificationLog();
void ShowNotifyMessageFrm();
// The delay of the boxes of simple messages, after they arrived.
void SetSimpleMessageDelayMs(int AMs);

} // namespace ormel::client

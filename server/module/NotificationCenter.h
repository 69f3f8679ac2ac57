#pragma once
// The process's notification centre: a plaintext TCP listener each client's notification library
// connects to once and then only listens on, and the maintenance state that survives a restart in
// section [Notifications] of the server's ini file.
#include "core/DateTime.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ormel::server {

class TNotificationCenter {
public:
    static constexpr quint16 kDefaultPort = 11020;
    static constexpr int kPortAttempts = 11; // the base port and the ten above it

    // AIniFileName: where the maintenance state is kept; it is read here. AWriteTimeoutMs: how long a
    // connection may stall a message before it is closed.
    explicit TNotificationCenter(QString AIniFileName, int AWriteTimeoutMs = 5000);
    ~TNotificationCenter();
    TNotificationCenter(const TNotificationCenter&) = delete;
    TNotificationCenter& operator=(const TNotificationCenter&) = delete;

    // Binds the first free port from ABasePort up (0: one port the system picks); false with the
    // centre off when none is free.
    bool Listen(const QHostAddress& AAddress, quint16 ABasePort = kDefaultPort);
    // Closes the listener and every connection.
    void Close();
    quint16 ServerPort() const { return FPort.load(); }
    bool Active() const { return FListenFd.load() >= 0; }
    int Connections() const;

    void GetTechWorkInfo(bool& AActive, TDateTime& AStartedOn, int32_t& AEscapeTime) const;
    void SetTechWorkInfo(bool AActive, TDateTime AStartedOn, int32_t AEscapeTime);
    // Seconds until the announced deadline; 0 when not active or past it.
    int32_t GetEscapeTimeLeft() const;

    void SendStartAttention(const QString& AMessageText, int32_t AEscapeTime);
    void SendStopAttention();
    void SendSimpleMessage(const QString& AMessageText);

    // Told of every start and stop of maintenance, whoever made it. Called under the centre's lock on
    // the thread that made it: a window only hands the news on to its own thread.
    struct TAttentionListener {
        std::function<void(const QString& AMessageText, int32_t AEscapeTime)> Started;
        std::function<void()> Stopped;
    };
    int AddAttentionListener(TAttentionListener AListener);
    void RemoveAttentionListener(int AToken);

    // The wire forms of the messages.
    static QByteArray SimpleMessage(const QString& AText);
    static QByteArray StartAttentionMessage(const QString& AText, const QDateTime& AStartedOn, int32_t AEscapeTime);
    static QByteArray StopAttentionMessage();
    // Local time with milliseconds and the UTC offset ("Z" at offset zero).
    static QString XmlDateTime(const QDateTime& ALocal);

private:
    struct TConnection;

    void AcceptLoop();
    void Serve(const std::shared_ptr<TConnection>& AConnection);
    void Broadcast(const QByteArray& AMessage);
    void LoadState();
    void SaveState() const;

    const QString FIniFileName;
    const int FWriteTimeoutMs;
    mutable std::recursive_mutex FCS; // the maintenance state and every broadcast
    bool FTechWorkActive = false;
    TDateTime FTechWorkStartedOn;
    int32_t FTechWorkEscapeTime = 0;
    std::map<int, TAttentionListener> FListeners; // under FCS
    int FNextListener = 1;

    std::atomic<int> FListenFd {-1};
    std::atomic<quint16> FPort {0};
    std::atomic<bool> FClosing {false};
    std::thread FAcceptThread;
    mutable std::mutex FListLock; // the live connections, in the order they came
    std::vector<std::shared_ptr<TConnection>> FConnections;
};

} // namespace ormel::server

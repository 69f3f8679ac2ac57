#pragma once
// The server program's main object as the data modules see it (through TDMEnvironment): the counter
// of connected clients, the module numbers handed to sessions, the settings record. The tray window
// shows it; a headless server has it all the same. Every member may be called from any module thread.
#include "server/utils/ServerSettings.h"

#include <atomic>
#include <mutex>

namespace ormel::server {

class TServerMain {
public:
    explicit TServerMain(TServerSettings ASettings = {});

    // The next module number; the first is 1.
    int32_t GetRDM_ID();
    // Adds ACnt to the counter unless the sum would be below 0.
    void AddConnection(int32_t ACnt);
    int32_t ConnectCount() const;
    // The database server's name, ".", the database name.
    QString GetServerName() const;

    TServerSettings Settings() const;
    void SetSettings(const TServerSettings& ASettings);
    const QString& IniFileName() const { return FIniFileName; }
    void SetIniFileName(const QString& AFileName) { FIniFileName = AFileName; }

private:
    mutable std::mutex FRDMIDLatch;
    int32_t FLastRDM_ID = 0;
    mutable std::mutex FConnCountLatch;
    int32_t FConnectCount = 0;
    mutable std::mutex FSettingsLock;
    TServerSettings FSettings;
    QString FIniFileName;
};

} // namespace ormel::server

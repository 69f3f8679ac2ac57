/*
 * Holds the module number, the connection count and the settings behind three separate mutexes, so
 * counting does not wait for a settings copy.
 */
#include "server/module/ServerMain.h"

namespace ormel::server {

TServerMain::TServerMain(TServerSettings ASettings)
    : FSettings(std::move(ASettings))
{
}

int32_t TServerMain::GetRDM_ID()
{
    std::lock_guard guard(FRDMIDLatch);
    return ++FLastRDM_ID;
}

void TServerMain::AddConnection(int32_t ACnt)
{
    std::lock_guard guard(FConnCountLatch);
    // With a count of 2, adding -3 gives -1 and the count stays 2.
    const int64_t sum = int64_t(FConnectCount) + ACnt;
    if (sum >= 0)
        FConnectCount = static_cast<int32_t>(sum);
}

int32_t TServerMain::ConnectCount() const
{
    std::lock_guard guard(FConnCountLatch);
    return FConnectCount;
}

QString TServerMain::GetServerName() const
{
    std::lock_guard guard(FSettingsLock);
    return FSettings.ServerName + QLatin1Char('.') + FSettings.DataBaseName;
}

TServerSettings TServerMain::Settings() const
{
    std::lock_guard guard(FSettingsLock);
    // Returns a copy made under the lock, so later changes do not show in it.
    return FSettings;
}

void TServerMain::SetSettings(const TServerSettings& ASettings)
{
    std::lock_guard guard(FSettingsLock);
    FSettings = ASettings;
}

} // namespace ormel::server

#pragma once
// The layout store of a logged-in client: the user's rows of design.UserStorage, read and written
// through the server's provider, which serves the session's user only.
#include "db/AppServer.h"
#include "ui/LayoutStore.h"

namespace ormel::client {

class TUserStorageStore : public ui::TLayoutStore {
public:
    // The server outlives the store.
    explicit TUserStorageStore(db::IAppServer& AServer)
        : FServer(AServer)
    {
    }
    void Restore(const QString& AName, QByteArray& AStream, uint8_t AKind) override;
    void Store(const QString& AName, const QByteArray& AStream, uint8_t AKind) override;

private:
    db::IAppServer& FServer;
};

} // namespace ormel::client

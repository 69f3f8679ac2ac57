#pragma once
// How the client reaches the Internet (the outside libraries and the plug-ins use it): the user's own
// choice in "Ormel.ini", the server's, or the system's.
#include "core/Variant.h"

#include <QString>
#include <functional>

namespace ormel::client {

enum TServerProxyType : int { sptNone = 0, sptSystem = 1, sptUserSystem = 2, sptManual = 3 };
enum TUserProxyType : int { uptNone = 0, uptServer = 1, uptSystem = 2, uptManual = 3 };

// A property of the logged-in server by name (ProxyType, ProxyHost, ProxyPort, ProxyUser, ProxyPass).
using TServerPropertyProc = std::function<Variant(const QString& AName)>;

// How the client reaches the Internet. [Proxy] of "Ormel.ini" keeps the type, host, port and user;
// the password lives in the desktop's secret store (SecretStore.h), never in the file.
struct TProxySettings {
    int ServerProxyType = sptNone; // TServerProxyType; the server may answer any number
    int UserProxyType = uptNone; // TUserProxyType
    QString Host;
    int Port = 0;
    QString User;
    QString Password;

    // A password an earlier version left in the file in clear is read, moved to the secret store
    // and removed from the file. A secret store that cannot answer leaves the password empty.
    void Load(const TServerPropertyProc& AServerProperty);
    // Raises EOrmelError when the secret store cannot keep the password; the file keeps none then either.
    void Save() const;
    void Clear() { *this = TProxySettings(); }
    // The server's choice (its ProxyType; none without a server) and what it gives for it.
    void TakeServerProxy(const TServerPropertyProc& AServerProperty);
    // The "http" entry of this computer's system proxy, without user and password.
    void TakeSystemProxy();
};

// The system's proxy list ("http=host:port;https=host:port"), from Qt's system proxy query; empty
// when the system names no proxy.
QString GetSystemProxy();
// Host and port of the protocol's entry in the system proxy list (empty and 0 when none).
void ParseSystemProxy(const QString& AProtocol, QString& AHost, int& APort);
void ParseProxyList(const QString& AList, const QString& AProtocol, QString& AHost, int& APort);

} // namespace ormel::client

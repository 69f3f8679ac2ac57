/*
 * Works out which proxy the client uses and keeps the user's choice. Load reads the saved type and
 * fields; a filled field makes the proxy manual, otherwise the values come from the system or the
 * server by type, or stay empty. Save writes the fields for a manual proxy only, and Load relies
 * on that to tell the cases apart. The password passes through the secret store, while the rest
 * lives in the ini file.
 */
#include "client/startup/ProxySettings.h"

#include "client/startup/GlobalInfo.h"
#include "client/startup/SecretStore.h"
#include "core/OrmelError.h"

#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>
#include <QSettings>
#include <QUrl>

namespace ormel::client {

namespace {

const QString kPasswordKey = QStringLiteral("Proxy/Password");

// The password is asked of the secret store only where a manual proxy was saved.
QString StoredPassword()
{
    try {
        return SecretStore().Read(kPasswordKey);
    } catch (const EOrmelError&) {
        return {}; // no secret service: the proxy goes without its password
    }
}

} // namespace

QString GetSystemProxy()
{
    QStringList list;
    for (const char* protocol : {"http", "https", "ftp"}) {
        const QUrl url(QStringLiteral("%1://ormel.invalid/").arg(QLatin1String(protocol)));
        // Direct access is reported as a NoProxy entry, so those are passed over and the first
        // proxy with a host name is taken for the protocol.
        for (const QNetworkProxy& p : QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url)))
            if (p.type() != QNetworkProxy::NoProxy && p.type() != QNetworkProxy::DefaultProxy && !p.hostName().isEmpty()) {
                list << QStringLiteral("%1=%2:%3").arg(QLatin1String(protocol), p.hostName()).arg(p.port());
                break;
            }
    }
    return list.join(QLatin1Char(';'));
}

void ParseProxyList(const QString& AList, const QString& AProtocol, QString& AHost, int& APort)
{
    AHost.clear();
    APort = 0;
    QString rest = AList;
    if (rest.isEmpty())
        return;
    const QString tag = AProtocol + QLatin1Char('=');
    // The "=" in the tag keeps "http" from matching "https=". In "http=gate:3128;https=gate:3129"
    // the tag "https=" is found at 15, which leaves "gate:3129".
    if (const qsizetype at = rest.indexOf(tag); at >= 0) {
        rest = rest.mid(at + tag.size());
        const qsizetype semicolon = rest.indexOf(QLatin1Char(';'));
        // The last entry has no semicolon; if there is no space either, left(-1) keeps the whole
        // rest.
        rest = rest.left(semicolon >= 0 ? semicolon : rest.indexOf(QLatin1Char(' ')));
    }
    const qsizetype colon = rest.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    bool ok = false;
    const int port = rest.mid(colon + 1).toInt(&ok);
    // A port that is not a number becomes 0, but the host is still returned.
    APort = ok ? port : 0;
    AHost = rest.left(colon);
}

void ParseSystemProxy(const QString& AProtocol, QString& AHost, int& APort)
{
    ParseProxyList(GetSystemProxy(), AProtocol, AHost, APort);
}

void TProxySettings::Load(const TServerPropertyProc& AServerProperty)
{
    QString clearPassword;
    {
        // The block closes this settings object before Save opens its own on the same file.
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Proxy"));
        bool ok = false;
        UserProxyType = ini.value(QStringLiteral("ProxyType"), 1).toInt(&ok);
        // An unreadable type falls back to the server's choice, the same as a missing one (default
        // 1).
        if (!ok)
            UserProxyType = uptServer;
        Host = ini.value(QStringLiteral("Host")).toString();
        Port = ini.value(QStringLiteral("Port"), 0).toInt();
        User = ini.value(QStringLiteral("User")).toString();
        clearPassword = ini.value(QStringLiteral("Password")).toString();
    }
    Password = !clearPassword.isEmpty() ? clearPassword : UserProxyType == uptManual ? StoredPassword() : QString();
    // Filled fields outweigh the saved type: ProxyType 2 with Host "gate" loads as manual.
    if (!Host.isEmpty() || !User.isEmpty() || !Password.isEmpty() || Port != 0) {
        // Set before Save, which stores the password only for uptManual and otherwise removes the
        // stored one.
        UserProxyType = uptManual;
        if (!clearPassword.isEmpty()) {
            try {
                Save(); // the clear text of an earlier version goes to the secret store
            } catch (const EOrmelError&) {
                // kept as it was until a secret store is there
            }
        }
        return;
    }
    if (UserProxyType == uptSystem)
        TakeSystemProxy();
    else if (UserProxyType == uptServer)
        TakeServerProxy(AServerProperty);
}

void TProxySettings::TakeSystemProxy()
{
    ParseSystemProxy(QStringLiteral("http"), Host, Port);
    User.clear();
    Password.clear();
}

void TProxySettings::TakeServerProxy(const TServerPropertyProc& AServerProperty)
{
    // Without a server function the type is sptNone, so the calls in the cases below are reached
    // only when there is one.
    ServerProxyType = AServerProperty ? AServerProperty(QStringLiteral("ProxyType")).AsInteger() : sptNone;
    switch (ServerProxyType) {
    case sptNone:
        Host.clear();
        Port = 0;
        User.clear();
        Password.clear();
        break;
    case sptUserSystem: TakeSystemProxy(); break;
    // For both types the server itself supplies the values, whereas sptUserSystem looks at this
    // computer's settings.
    case sptSystem:
    case sptManual:
        Host = AServerProperty(QStringLiteral("ProxyHost")).AsString();
        Port = AServerProperty(QStringLiteral("ProxyPort")).AsInteger();
        User = AServerProperty(QStringLiteral("ProxyUser")).AsString();
        Password = AServerProperty(QStringLiteral("ProxyPass")).AsString();
        break;
    // An unknown number leaves the fields as they are; Load comes here with them empty.
    default: break;
    }
}

void TProxySettings::Save() const
{
    const bool manual = UserProxyType == uptManual;
    // the secret first: a password the store cannot keep leaves the file as it was
    if (manual && !Password.isEmpty()) {
        try {
            SecretStore().Write(kPasswordKey, Password);
        } catch (const EOrmelError& e) {
            throw EOrmelError(QStringLiteral("Не удалось сохранить пароль прокси: ") + e.Message());
        }
    } else {
        // Also done for a manual proxy with an empty password, or the next Load would bring the
        // old one back from the store.
        try {
            SecretStore().Remove(kPasswordKey);
        } catch (const EOrmelError&) {
            // a secret that cannot be removed stays in the desktop's store, never in a file
        }
    }
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Proxy"));
    ini.setValue(QStringLiteral("ProxyType"), UserProxyType);
    // Values taken from the system or the server are not written, since Load would read them back
    // as a manual proxy.
    ini.setValue(QStringLiteral("Host"), manual ? Host : QString());
    ini.setValue(QStringLiteral("Port"), manual ? Port : 0);
    ini.setValue(QStringLiteral("User"), manual ? User : QString());
    // Written empty for every type, which also wipes a clear-text password left in the file.
    ini.setValue(QStringLiteral("Password"), QString());
}

} // namespace ormel::client

#pragma once
// Protection of the secrets kept in the server's settings files (database, address-register and proxy
// passwords): they are stored enciphered with a key that lives on this machine only, never in clear.
// Every writer and reader of those files protects and unprotects through this class.
#include <QString>
#include <optional>

namespace ormel::server {

// ORMEL_SETTINGS_KEY when set, else /var/lib/ormel/settings.key for root, else $XDG_STATE_HOME (or
// ~/.local/state) + /ormel/settings.key.
QString DefaultSettingsKeyFile();

class TSettingsProtector {
public:
    explicit TSettingsProtector(QString AKeyFile = DefaultSettingsKeyFile());

    const QString& KeyFile() const { return FKeyFile; }

    // The stored form of AClear (empty stays empty). AContext names the setting, so that a stored value
    // copied to another key does not unprotect. Creates the key file (owner-only) on first use; raises
    // EOrmelError when it cannot.
    QString Protect(const QString& AClear, const QString& AContext) const;
    // The clear value; nothing when the stored text is not a value protected with this key for this
    // setting (a clear text in the file is refused, not taken as the password).
    std::optional<QString> Unprotect(const QString& AStored, const QString& AContext) const;

private:
    QString FKeyFile;
};

} // namespace ormel::server

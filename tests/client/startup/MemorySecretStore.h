/*
 * Two replacements for the client's secret store let tests check what was saved, or how the client
 * copes when every call fails.
 */
#pragma once
// Secret stores for tests: one in memory, and one of a desktop without a secret service.
#include "client/startup/SecretStore.h"
#include "core/OrmelError.h"

#include <QString>
#include <map>

namespace ormel::test {

class TMemorySecretStore : public client::TSecretStore {
public:
    // A reference, so the secrets outlive the store and a test can inspect them; the map must
    // outlive the store.
    std::map<QString, QString>& Secrets;
    explicit TMemorySecretStore(std::map<QString, QString>& ASecrets)
        : Secrets(ASecrets)
    {
    }
    // Checks first because operator[] would insert the missing key.
    QString Read(const QString& AKey) override { return Secrets.contains(AKey) ? Secrets[AKey] : QString(); }
    void Write(const QString& AKey, const QString& ASecret) override { Secrets[AKey] = ASecret; }
    void Remove(const QString& AKey) override { Secrets.erase(AKey); }
};

class TDeadSecretStore : public client::TSecretStore {
public:
    QString Read(const QString&) override { throw EOrmelError(QStringLiteral("нет службы")); }
    void Write(const QString&, const QString&) override { throw EOrmelError(QStringLiteral("нет службы")); }
    void Remove(const QString&) override { throw EOrmelError(QStringLiteral("нет службы")); }
};

} // namespace ormel::test

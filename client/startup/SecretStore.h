#pragma once
// Where the client keeps the secrets of the user's settings (the proxy password): the desktop's
// secret service. Nothing here ever falls back to a file: a store that cannot answer raises, and the
// callers go on without the secret.
#include <QString>
#include <memory>

namespace ormel::client {

class TSecretStore {
public:
    virtual ~TSecretStore() = default;
    // An absent secret reads as empty text; a store that cannot answer raises EOrmelError.
    virtual QString Read(const QString& AKey) = 0;
    virtual void Write(const QString& AKey, const QString& ASecret) = 0;
    virtual void Remove(const QString& AKey) = 0;
};

// The desktop's secret service through QtKeychain, under the service name "ormdesk".
class TKeychainSecretStore : public TSecretStore {
public:
    QString Read(const QString& AKey) override;
    void Write(const QString& AKey, const QString& ASecret) override;
    void Remove(const QString& AKey) override;
};

// The store of the run: the desktop's unless another is set (tests set one of their own).
TSecretStore& SecretStore();
void SetSecretStore(std::unique_ptr<TSecretStore> AStore);

} // namespace ormel::client

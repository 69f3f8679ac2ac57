#include "client/startup/SecretStore.h"

#include "core/OrmelError.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

namespace ormel::client {

namespace {

std::unique_ptr<TSecretStore> GStore;
const QString kService = QStringLiteral("ormdesk");
constexpr int kWaitMs = 10000; // a secret service that does not answer is no service

// Runs the job to its end; false with the reason when the service failed or did not answer.
bool Run(QKeychain::Job& AJob, const QString& AKey, QString& AError)
{
    // never the plain-file fallback of the library: the secret stays out of any settings file
    AJob.setInsecureFallback(false);
    AJob.setAutoDelete(false);
    AJob.setKey(AKey);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool finished = false;
    QObject::connect(&AJob, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(kWaitMs);
    AJob.start();
    if (!finished)
        loop.exec();
    if (!finished) {
        AError = QStringLiteral("хранилище паролей не отвечает");
        return false;
    }
    if (AJob.error() != QKeychain::NoError) {
        AError = AJob.errorString();
        return false;
    }
    return true;
}

[[noreturn]] void Fail(const QString& AError)
{
    throw EOrmelError(QStringLiteral("Хранилище паролей недоступно (%1)").arg(AError));
}

} // namespace

QString TKeychainSecretStore::Read(const QString& AKey)
{
    QKeychain::ReadPasswordJob job(kService);
    QString error;
    if (Run(job, AKey, error))
        return job.textData();
    if (job.error() == QKeychain::EntryNotFound)
        return {};
    Fail(error);
}

void TKeychainSecretStore::Write(const QString& AKey, const QString& ASecret)
{
    QKeychain::WritePasswordJob job(kService);
    job.setTextData(ASecret);
    QString error;
    if (!Run(job, AKey, error))
        Fail(error);
}

void TKeychainSecretStore::Remove(const QString& AKey)
{
    QKeychain::DeletePasswordJob job(kService);
    QString error;
    if (!Run(job, AKey, error) && job.error() != QKeychain::EntryNotFound)
        Fail(error);
}

TSecretStore& SecretStore()
{
    if (!GStore)
        GStore = std::make_unique<TKeychainSecretStore>();
    return *GStore;
}

void SetSecretStore(std::unique_ptr<TSecretStore> AStore)
{
    GStore = std::move(AStore);
}

} // namespace ormel::client

/*
 * Connects a scanner library, loaded at run time, with a callback of the client. SetListening
 * registers OnBarCode together with this object, and the library's calls come back through it to
 * Receive, which passes the code on while listening is on.
 */
#include "client/shell/BarCodeListener.h"

#include "client/services/core/LibraryFolder.h"
#include "client/services/exports/OutsideLibraries.h"

#include <QFile>
#include <dlfcn.h>

namespace ormel::client {

namespace {

void OnBarCode(void* AListener, const char16_t* ABarCode)
{
    if (AListener && ABarCode)
        static_cast<TBarCodeListener*>(AListener)->Receive(QString::fromUtf16(ABarCode));
}

} // namespace

// Quotes are doubled to stay inside the SQL literal: A'1 becomes A''1. An empty code also gives an
// empty condition.
QString BarCodeCondition(const QString& ABarCode)
{
    if (ABarCode.isEmpty())
        return {};
    for (const QChar ch : ABarCode)
        if (ch.category() == QChar::Other_Control)
            return {};
    QString code = ABarCode;
    code.replace(QLatin1Char('\''), QLatin1String("''"));
    return QStringLiteral("m.id in (select owner_id from barcode where BarCode='") + code + QStringLiteral("')");
}

TBarCodeListener::TBarCodeListener(std::function<void(const QString& ABarCode)> AOnCode)
    : FOnCode(std::move(AOnCode))
{
    const QString file = services::OutsideLibraryPath(QStringLiteral("BarCode"));
    if (!QFile::exists(file))
        return;
    FHandle = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!FHandle)
        return;
    FAddListener = reinterpret_cast<TBarCodeListenerEvent>(dlsym(FHandle, "AddListener"));
    FRemoveListener = reinterpret_cast<TBarCodeListenerEvent>(dlsym(FHandle, "RemoveListener"));
    FCustomize = reinterpret_cast<TCustomize>(dlsym(FHandle, "Customize"));
}

TBarCodeListener::~TBarCodeListener()
{
    // Must come before dlclose: the library holds a pointer to this object and its code must still
    // be loaded for the removal.
    SetListening(false);
    if (FHandle)
        dlclose(FHandle);
}

void TBarCodeListener::SetListening(bool AOn)
{
    // Repeating the current state does nothing, so additions and removals stay paired.
    if (!Loaded() || AOn == FListening)
        return;
    (AOn ? FAddListener : FRemoveListener)(&OnBarCode, this);
    FListening = AOn;
}

void TBarCodeListener::Receive(const QString& ABarCode)
{
    if (FListening && FOnCode)
        FOnCode(ABarCode);
}

} // namespace ormel::client

/*
 * Keeps a process-wide table of window factories and runs the windows they make. Opening has a
 * fixed order: the arguments are checked, the factory is looked up, Init runs, and only then is
 * the window shown modally; it is freed on return. Embedding creates and initialises in the same
 * way, but leaves the window in the caller's pointer so that later calls can initialise it again.
 */
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/ServiceWindowRegistry.h"

#include "core/OrmelError.h"
#include "ui/OrmelCardForm.h"

#include <QHash>
#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace ormel::client::services {

namespace {

// Built on first use, so the table is ready even for a registration that runs during static
// initialisation.
QHash<QString, TServiceWindowFactory>& Registry()
{
    static QHash<QString, TServiceWindowFactory> r;
    return r;
}

// "CLASS" or "CLASS.ENTRY": class names and entries ignore case
QString RegistryKey(const QString& AClassName, const QString& AEntry)
{
    return (AEntry.isEmpty() ? AClassName : AClassName + QLatin1Char('.') + AEntry).toUpper();
}

} // namespace

void RegisterServiceWindow(const QString& AClassName, TServiceWindowFactory AFactory)
{
    // The whole text is upper-cased, so "Card.New" is stored as "CARD.NEW", the key RegistryKey
    // builds from "Card" and "New". A second registration of a name replaces the first.
    Registry().insert(AClassName.toUpper(), std::move(AFactory));
}

void UnregisterServiceWindows()
{
    Registry().clear();
}

TServiceWindowRegistry SavedServiceWindows()
{
    // The result is a copy, so later registrations or a clearing do not change it.
    return Registry();
}

void RestoreServiceWindows(const TServiceWindowRegistry& ARegistry)
{
    Registry() = ARegistry;
}

bool IsServiceWindowRegistered(const QString& AClassName, const QString& AEntry)
{
    return Registry().contains(RegistryKey(AClassName, AEntry));
}

std::unique_ptr<IServiceWindow> CreateServiceWindow(const QString& AClassName, const QString& AEntry)
{
    // an entry is a window of its own: a class that registered only its other entries does not serve it
    auto it = Registry().constFind(RegistryKey(AClassName, AEntry));
    if (it != Registry().constEnd())
        return (*it)();
    const QString title = AEntry.isEmpty() ? AClassName : AClassName + QLatin1Char('.') + AEntry;
    throw EOrmelError(QStringLiteral("Окно \"%1\" не зарегистрировано").arg(title));
}

bool InitServiceWindow(IServiceWindow& AWindow, const QString& AClassName, const QString& AEntry, const TWindowArgs& AArgs)
{
    const TWindowCall call = CheckWindowCall(AClassName, AEntry, AArgs);
    return AWindow.Init(call.Values, call.DataSets);
}

bool OpenServiceWindowEntry(const QString& AClassName, const QString& AEntry, const TWindowArgs& AArgs, int* AModalResult)
{
    // a call that does not match its contract fails before any window is made
    const TWindowCall call = CheckWindowCall(AClassName, AEntry, AArgs);
    std::unique_ptr<IServiceWindow> w = CreateServiceWindow(AClassName, AEntry);
    // On a refusal AModalResult keeps whatever the caller had in it.
    if (!w->Init(call.Values, call.DataSets))
        return false;
    const int r = w->ShowModal();
    if (AModalResult)
        *AModalResult = r;
    return true;
}

bool OpenServiceWindow(const QString& AClassName, const TWindowArgs& AArgs, int* AModalResult)
{
    return OpenServiceWindowEntry(AClassName, QString(), AArgs, AModalResult);
}

void EmbedServiceWindow(
    QWidget* AHost, std::unique_ptr<IServiceWindow>& AWindow, const QString& AClassName, const TWindowArgs& AArgs)
{
    if (!AHost)
        return;
    try {
        // Remembers whether this call made the window: on later calls it is already in its place
        // and only Init runs again.
        const bool made = !AWindow;
        if (made)
            AWindow = CreateServiceWindow(AClassName);
        InitServiceWindow(*AWindow, AClassName, QString(), AArgs);
        QWidget* w = AWindow->Widget();
        auto* host = dynamic_cast<ui::TOrmelEmbeddedFormPanel*>(AHost);
        auto* form = dynamic_cast<ui::TOrmelCustomForm*>(w);
        if (made && host && form) {
            form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            host->SetForm(form);
        } else if (made && w) {
            if (!AHost->layout())
                new QVBoxLayout(AHost);
            AHost->layout()->setContentsMargins(0, 0, 0, 0);
            w->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
            AHost->layout()->addWidget(w);
            w->show();
        }
    } catch (const std::exception&) {
        // This also drops a window made by an earlier call when its new initialisation raises; the
        // next call then starts with a fresh one.
        AWindow.reset();
    }
}

} // namespace ormel::client::services

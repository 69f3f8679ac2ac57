#pragma once
// Windows of other parts of the client opened by the service layer. Each window class registers a
// factory under its class name (client/forms does it beside the class, checked against the window's
// contract); an opener makes the window, initialises it with the arguments its caller gives by name
// (WindowContracts.h), shows it modally and frees it. A class nobody registered raises, naming it.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "client/services/core/WindowContracts.h"
#include "core/Variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {

class ICard;

// What an opener asks of a window.
class IServiceWindow {
public:
    virtual ~IServiceWindow() = default;
    // The window's own initialisation; False keeps it from being shown.
    virtual bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) = 0;
    virtual int ShowModal() = 0; // the modal result
    // The window as a widget that can be embedded in a page; none for a modal-only window.
    virtual QWidget* Widget() { return nullptr; }
    // The card the window works for, given before Init.
    virtual void SetCard(ICard*) { }
    // A member the opener reads after the window closed ("StartFlag"); empty when it has none.
    virtual Variant Value(const QString&) { return Variant(); }
};
using TServiceWindowFactory = std::function<std::unique_ptr<IServiceWindow>()>;

// AClassName: a class, or "Class.Entry" for a window that serves one entry of its class only.
void RegisterServiceWindow(const QString& AClassName, TServiceWindowFactory AFactory);
void UnregisterServiceWindows(); // every registration (tests)
// Whether the class (an empty entry) or that entry of the class has a window: an entry is a window of its
// own, the class's registration does not serve its other entries.
bool IsServiceWindowRegistered(const QString& AClassName, const QString& AEntry = QString());
// The window of the class or of its entry, not initialised; raises "Окно "X" не зарегистрировано" (for an
// entry "Окно "X.Entry" не зарегистрировано") when nothing registered it.
std::unique_ptr<IServiceWindow> CreateServiceWindow(const QString& AClassName, const QString& AEntry = QString());
// The window's Init with the arguments by name, checked against its contract first.
bool InitServiceWindow(IServiceWindow& AWindow, const QString& AClassName, const QString& AEntry, const TWindowArgs& AArgs);
// Checks the arguments against the window's contract, creates, initialises and shows the window; False
// when its Init refused. Raises naming the window and the argument for a call that does not match,
// and "Окно "X" не зарегистрировано" ("X.Entry" for an entry) for a window nobody registered.
bool OpenServiceWindow(const QString& AClassName, const TWindowArgs& AArgs = {}, int* AModalResult = nullptr);
bool OpenServiceWindowEntry(
    const QString& AClassName, const QString& AEntry, const TWindowArgs& AArgs, int* AModalResult = nullptr);
// A window of another part put into AHost at its minimum height: made and shown on the first call, initialised
// again with the arguments on later ones. A window that cannot be made is left out (AWindow empty), the host
// works on without it. The host resets AWindow before its children go: the window owns its widget.
void EmbedServiceWindow(
    QWidget* AHost, std::unique_ptr<IServiceWindow>& AWindow, const QString& AClassName, const TWindowArgs& AArgs);

} // namespace ormel::client::services

#pragma once
// The client's application object: exceptions that escape an event handler go to the main window's
// handler instead of ending the process.
#include <QApplication>
#include <memory>

class QTranslator;

namespace ormel::client {

class TDM;
class TMain;
namespace services {
class TClientServices;
}

class TOrmelApplication : public QApplication {
public:
    TOrmelApplication(int& argc, char** argv);
    bool notify(QObject* AReceiver, QEvent* AEvent) override;
};

// The proxy settings of the run handed to the outside libraries and the plug-ins (after the login
// and after the settings window).
void HandProxyToLibraries();

// The windows the plug-ins open through the core: object cards by ID or cadastral number, the
// objects list and the land register of a condition.
void InstallPluginWindowServices();
// Frees the windows the plug-ins were given and did not free (before the program's data goes).
void FreePluginForms();

// What the automation object for an outside program does in this program: the main window's answers,
// the lists and cards it opens, the mass operation it arms.
struct TAppKernelHooks;
void FillAppKernelHooks(TAppKernelHooks& AHooks);

// Qt's own Russian texts (dialogs, standard buttons), where the translations are installed; null
// without them.
QTranslator* LoadQtTranslations(QCoreApplication& AApp);

// The program after the log-in, as long as it lives: the service layer's hooks and the windows'
// registrations checked, the reference books, the user's layouts on the server, the plug-ins, the main
// window shown and the automation object; undone in the reverse order.
class TOrmdeskSession {
public:
    TOrmdeskSession(TDM& ADM, services::TClientServices& AServices);
    ~TOrmdeskSession();
    TMain& Main();

private:
    struct TParts;
    std::unique_ptr<TParts> F;
};

// The main sequence of the client, from the settings to the end of the message loop.
int RunOrmdesk(int argc, char** argv);

} // namespace ormel::client

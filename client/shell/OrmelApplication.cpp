#include "client/shell/OrmelApplication.h"

#include "client/plugins/PluginManager.h"
#include "client/services/CardSave.h"
#include "client/services/Services.h"
#include "client/shell/Main.h"
#include "client/shell/MainPlugins.h"
#include "client/startup/BootProcessForm.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "ui/Dialogs.h"
#include "ui/Settings.h"
#include <QMenuBar>

#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace ormel::client {

TOrmelApplication::TOrmelApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool TOrmelApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        if (TMain* m = MainForm())
            m->AppException(e);
        else
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
    }
    return false;
}

int RunOrmdesk(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    TOrmelApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ormdesk"));
    app.setApplicationDisplayName(QStringLiteral("Реестр муниципального имущества"));
    app.setApplicationVersion(QStringLiteral("1.0.0"));
    app.setQuitOnLastWindowClosed(true);

    InitDirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    PrepareUserFiles();
    // the client's own timers and switches, beside the user's settings
    ui::SetProgramSettings(std::make_unique<ui::TSettingsRegistry>(GlobalInfo().Files.OrmelIni));
    GlobalInfo().ClientConfig.LoadClientConfigBeforeLogin();
    GlobalInfo().ClientConfig.LoadClientConfigStyle();

    auto dm = std::make_unique<TDM>();
    std::unique_ptr<TMain> main;
    auto services = std::make_unique<services::TClientServices>(*dm);
    {
        auto login = std::make_unique<TLoginForm>(*dm);
        login->SetConnection(&dm->SConnection, &dm->DConnection, &dm->WConnection);
        if (login->exec() != QDialog::Accepted)
            return 0; // the module goes without a session to close
        services->DirectConnectionText = login->ConnectionString();
    }
    services::SetServices(services.get());
    services::InstallServiceHooks();
    auto splash = std::make_unique<TBootProcessFrm>();
    SetBootProcessFrm(splash.get());
    SetBootProgress(QStringLiteral("Инициализация приложения"), 5);
    splash->show();
    splash->AnimateShow();
    TOrmelClientConfig& config = GlobalInfo().ClientConfig;
    config.MainFilter = config.StoreFilter = config.GoToSaveID = config.AutoCorrectCrossPeriods = true;
    SetBootProgress(QStringLiteral("Чтение системных (локальных) переменных"), 5);
    config.LoadClientConfigAfterLogin();
    config.LookupCache = false;
    plugins::LoadAllPlugins();
    SetBootProgress(QStringLiteral("Создание главной формы"), 5);
    main = std::make_unique<TMain>(*dm);
    // the main window offers itself to the plug-ins; no connection text reaches them
    auto pluginHost = CreateMainPluginHost(*main);
    plugins::GetPluginManager().InitDBConnections({});
    plugins::GetPluginManager().InitFormPlugins(main.get(), pluginHost->Intf<IOPMainForm>(), plugins::pbMain);
    main->show();
    SetBootProcessFrm(nullptr);
    splash.reset();
    const int rc = app.exec();
    plugins::GetPluginManager().UnInitFormPlugins(main.get());
    main.reset();
    plugins::GetPluginManager().UnloadAll();
    services::SetServices(nullptr);
    services.reset();
    dm.reset();
    return rc;
}

} // namespace ormel::client

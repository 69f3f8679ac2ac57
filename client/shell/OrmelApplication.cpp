#include "client/shell/OrmelApplication.h"

#include "client/datamodule/DopFields.h"
#include "client/integrations/EmbeddedBrowser.h"
#include "client/massops/MassOper.h"
#include "client/services/data/TempDataSets.h"
#include "client/shell/MainWindows.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginManager.h"
#include "client/refbooks/SpDataModule.h"
#include "client/rules/AllRules.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainPlugins.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/StyleHub.h"
#include "client/startup/AppKernel.h"
#include "client/startup/BootProcessForm.h"
#include "client/startup/DM.h"
#include "client/startup/FieldExpressions.h"
#include "client/startup/GlobalInfo.h"
#include "client/startup/LoginForm.h"
#include "client/startup/UserStorageStore.h"
#include "core/OrmelError.h"
#include "core/OrmelVersion.h"
#include "ui/Dialogs.h"
#include "ui/OrmelPaintStyle.h"
#include "ui/OrmelStyle.h"
#include "ui/Settings.h"
#include <QMenuBar>

#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <vector>

namespace ormel::client {

void FillAppKernelHooks(TAppKernelHooks& h)
{
    h.MainWindowActive = [] { return MainForm() && MainForm()->isActiveWindow(); };
    h.Info = [](const QString& AText, const QString& ATitle) { ui::ShowInfoMsg(AText, ATitle); };
    h.Error = [](const QString& AText) { ui::ShowErrorMsg(AText); };
    h.DocObjectID = [](int ADocID) {
        return services::GetSQLInt(
            QStringLiteral("select Key_ID from Docs where ID = :ID"), {{QStringLiteral("ID"), Variant(ADocID)}});
    };
    // the windows come from their registrations: the objects list and the mass operation
    h.ShowObjectList = [](const QString& ACaption, const QString& ACondition, const TAppKernelParams& AParams) {
        VariantArray params;
        for (const auto& [name, value] : AParams)
            params.push_back(Variant(VariantArray {Variant(name), value}));
        services::OpenServiceWindowEntry(QStringLiteral("TAllReestrSpisFrm"), QStringLiteral("ObjectList"),
            {{"Caption", ACaption}, {"WhereSQL", ACondition}, {"Params", Variant(params)}});
    };
    // the operation is armed on the main window's mass-operation panel, which it shows
    h.StartMassOperAddDoc = [](const TAppKernelMassOper& AOper) {
        IMassOperWindow* panel = MainMassOperList() ? MainMassOperList()() : nullptr;
        if (!panel)
            throw EOrmelError(QStringLiteral("Окно массовых операций главного окна недоступно"));
        panel->InitAutoOper(
            massops::MassOperCodeEDODoc, AOper.Caption, AOper.ShowParamsCard, AOper.CannotEditParamList, AOper.Params);
    };
    // a card asked for from outside: the main window comes to the front, maximised, and opens it
    auto front = [] {
        if (QWidget* w = MainForm()) {
            w->showMaximized();
            w->raise();
            w->activateWindow();
        }
    };
    h.ShowCard = [front](const Variant& AID, const Variant& AKNum) {
        front();
        services::COMShowCard(AID, AKNum);
    };
    h.ShowObjectCard = [front](int AObjectID) {
        front();
        services::ShowObjectCard(AObjectID, 0, 1);
    };
}

namespace {

// The automation object for an outside document program, when the login settings allow it.
std::unique_ptr<TAppKernel> StartAppKernel()
{
    if (!TAppKernel::Enabled(GlobalInfo().Dirs.AppDir))
        return nullptr;
    auto kernel = std::make_unique<TAppKernel>();
    FillAppKernelHooks(kernel->Hooks);
    if (!kernel->Listen())
        ui::ShowErrorMsg(QStringLiteral("Ошибка создания COM-объекта!\r\n") + TAppKernel::SocketPath());
    return kernel;
}

// The proxy of the user, the server or the system, read after the login.
void UseProxySettings(TDM& ADM)
{
    TProxySettings& proxy = GlobalInfo().ProxyInfo;
    try {
        proxy.Load([&ADM](const QString& AName) { return ADM.GetDMAppServer().Get(AName); });
    } catch (const std::exception&) {
        proxy.Clear(); // the server cannot tell: no proxy
    }
    HandProxyToLibraries();
}

// The windows the application core made for plug-ins, kept until a plug-in frees them (or the program
// ends); a plug-in holds only the window's face.
struct TPluginForm {
    IOPUnknown* Face = nullptr;
    std::unique_ptr<services::IServiceWindow> Window;
};
std::vector<TPluginForm>& PluginForms()
{
    static std::vector<TPluginForm> forms;
    return forms;
}

// The window made (not shown), initialised when the caller gives arguments, and its face for plug-ins.
// The window icon a plug-in asks for (its kind and index in the shared images; index -1 keeps the window's own).
struct TPluginIcon {
    int Type = 0;
    int Index = -1;
};

void SetPluginIcon(services::IServiceWindow& AWindow, const TPluginIcon& AIcon)
{
    if (QWidget* widget = AWindow.Widget())
        StyleHub().SetFormIcon(*widget, AIcon.Type, AIcon.Index);
}

void* KeepPluginForm(
    const QString& AClassName, const OPGUID& AIID, const services::TWindowArgs& AArgs, const TPluginIcon& AIcon = {})
{
    std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(AClassName);
    if (!AArgs.empty())
        services::InitServiceWindow(*w, AClassName, QString(), AArgs);
    SetPluginIcon(*w, AIcon);
    auto* face = dynamic_cast<plugins::IPluginFaceForm*>(w->Widget());
    void* r = nullptr;
    if (!face || face->PluginFace()->QueryInterface(AIID, &r) != OP_S_OK || !r)
        throw EOrmelError(QStringLiteral("Окно \"%1\" не передается модулям расширения").arg(AClassName));
    static_cast<IOPUnknown*>(r)->Release(); // the window keeps its face; the plug-in gets the one reference
    PluginForms().push_back({static_cast<IOPUnknown*>(r), std::move(w)});
    return r;
}

// A plug-in's modal window with the icon it asks for.
void ShowPluginWindow(const QString& AClassName, const services::TWindowArgs& AArgs, const TPluginIcon& AIcon)
{
    std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(AClassName);
    if (!services::InitServiceWindow(*w, AClassName, QString(), AArgs))
        return;
    SetPluginIcon(*w, AIcon);
    w->ShowModal();
}

} // namespace

void FreePluginForms()
{
    // the newest first, as a plug-in would have freed them
    std::vector<TPluginForm> forms = std::move(PluginForms());
    PluginForms().clear();
    while (!forms.empty())
        forms.pop_back();
}

void InstallPluginWindowServices()
{
    plugins::TPluginCoreServices& s = plugins::PluginCoreServices();
    s.ShowCard = [](int AObjectID) { services::ShowObjectCard(AObjectID, 0, 1); };
    s.ShowCardKN = [](const Variant& AID, const Variant& AKNum) { services::COMShowCard(AID, AKNum); };
    s.ShowObjectsByWhere
        = [](const QString& AWhereSQL, const QString& ACaption) { services::ShowObjListByWhere(AWhereSQL, ACaption, false); };
    s.ShowLandByWhere
        = [](const QString& AWhereSQL, const QString& AFilterText) { services::ShowLandListByWhere(AWhereSQL, AFilterText); };
    s.MakeReport = [](int AReportID, int AObjectID, int AMode, int AExportKind, const QString& AFileName) {
        return services::PrintReportByCode(AReportID, AObjectID, AMode, AFileName, AExportKind);
    };
    s.ShowRosReestrData = [](const QString& ACadNum) { services::ShowRosReestrLandData(ACadNum, 0, 0, 0); };
    s.ShowOnMapRosReestr = [](const QString& ACadNum) {
        QString url;
        if (services::GetRosreestrMapUrl(ACadNum, url) && services::MoneyWindows().OpenDocument)
            services::MoneyWindows().OpenDocument(url);
    };
    s.ChooseLand = [](int AReestrID, int AInitID, const QString& AWhereSQL, const QString& AFilterText) {
        services::TReestrMenuItem item;
        services::GetReestrItemByReestrID(AReestrID, QString(), item);
        services::ClearSprCommonRecord(services::SprChoice());
        if (!services::ShowLandSpis(&item, AInitID, true, AWhereSQL, AFilterText) || !services::SprChoice().Choose)
            return 0;
        return services::SprChoice().ID;
    };
    // the user as the main window knows it: the administrator, a grand administrator, or one who may
    // set up reports or queries sees the filters' texts
    s.UserIsAdminOrGrandAdmin = [] {
        const services::TClientServices& svc = services::Services();
        return svc.UserID == 1 || svc.UserGrandAdmin;
    };
    s.ShowFilterSQL = [] { return services::SystemConsts().CanManageReports; };
    // the look of the program, as its own forms take it
    s.SkinNativeStyle = [] { return StyleHub().NativeStyle(); };
    s.RefreshSkin = [] { StyleHub().RefreshSkin(); };
    s.ApplyStyles = [](QObject* AObject) {
        if (auto* w = qobject_cast<QWidget*>(AObject))
            ui::ApplyControlStyle(*w, StyleHub().DefaultStyleContainer);
    };
    s.ShowQueryLibrary = [](const QString& ACaption, const QString& ATypeGUID, int AIconIndex, int AIconType) {
        ShowPluginWindow(QStringLiteral("TQueryOptionFrm"),
            {{"Mode", 0}, {"Caption", ACaption}, {"TypeGUID", ATypeGUID}, {"IconIndex", AIconIndex}, {"IconType", AIconType}},
            {AIconType, AIconIndex});
    };
    s.OperationsProtocol = [](db::TDataSet* ADataSet, const QString& ACaption, const QString& AFormTypeGUID, int AIconIndex,
                               int AIconType, bool AShow) -> IOPForm* {
        const QString name = QStringLiteral("T_UserOperFrm");
        const services::TWindowArgs args {{"Caption", ACaption}, {"FormTypeGUID", AFormTypeGUID}, {"IconIndex", AIconIndex},
            {"IconType", AIconType}, {"DataSet", ADataSet}};
        if (AShow) {
            if (ADataSet)
                ShowPluginWindow(name, args, {AIconType, AIconIndex});
            return nullptr;
        }
        return static_cast<IOPForm*>(KeepPluginForm(name, IOPForm::IID, args, {AIconType, AIconIndex}));
    };
    s.CreateFilterForm = [](int AType) -> IOPFilterForm* {
        static const char* const kFilters[] = {"TLandFilterFrm", "TAppartFilterFrm", "TUrFizFilterFrm"};
        if (AType < 1 || AType > 3)
            return nullptr;
        return static_cast<IOPFilterForm*>(KeepPluginForm(QString::fromLatin1(kFilters[AType - 1]), IOPFilterForm::IID, {}));
    };
    s.FreeForm = [](IOPUnknown* AForm) {
        auto& forms = PluginForms();
        auto it = std::find_if(forms.begin(), forms.end(), [&](const TPluginForm& f) { return f.Face == AForm; });
        if (it != forms.end()) {
            std::unique_ptr<services::IServiceWindow> w = std::move(it->Window);
            forms.erase(it);
        } else if (AForm) {
            AForm->Release(); // a counted object of the host: the plug-in's reference goes
        }
    };
}

void HandProxyToLibraries()
{
    const TProxySettings& proxy = GlobalInfo().ProxyInfo;
    services::TCheckSettings& check = services::CheckSettings();
    services::TMapSettings& map = services::MapSettings();
    check.ProxyHost = map.ProxyHost = proxy.Host;
    check.ProxyPort = map.ProxyPort = proxy.Port;
    check.ProxyUser = map.ProxyUser = proxy.User;
    check.ProxyPassword = map.ProxyPassword = proxy.Password;
    plugins::PluginCoreServices().Proxy = [] {
        const TProxySettings& p = GlobalInfo().ProxyInfo;
        return plugins::TPluginProxy {p.ServerProxyType, p.UserProxyType, p.Host, p.Port, p.User, p.Password};
    };
}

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

QTranslator* LoadQtTranslations(QCoreApplication& AApp)
{
    // Qt's own dialogs and standard buttons speak the users' language
    auto* qt = new QTranslator(&AApp);
    if (qt->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        return qt;
    }
    delete qt;
    return nullptr;
}

struct TOrmdeskSession::TParts {
    std::unique_ptr<refbooks::TSPDM> SpDM;
    std::unique_ptr<TUserStorageStore> UserStorage;
    std::unique_ptr<TMain> Main;
    std::unique_ptr<plugins::TPluginMainFormHost> PluginHost;
    std::unique_ptr<TAppKernel> Kernel;
};

TOrmdeskSession::TOrmdeskSession(TDM& ADM, services::TClientServices& AServices)
    : F(std::make_unique<TParts>())
{
    UseProxySettings(ADM);
    services::SetServices(&AServices);
    services::InstallServiceHooks();
    InstallWindowHooks();
    F->SpDM = std::make_unique<refbooks::TSPDM>(AServices);
    // sums are shown and read with "р." whatever the workstation's locale says
    services::SetRubleCurrencyString();
    // the layouts of a logged-in user live on the server
    F->UserStorage = std::make_unique<TUserStorageStore>(AServices.Providers());
    F->UserStorage->InstallAsHooks();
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
    // the payment registers are at hand from the start: their copy list and the books below them
    try {
        services::OpenDataSetIfClosed(&F->SpDM->DataSet(QStringLiteral("SpUNPReestrCDS")), false, true);
    } catch (const std::exception&) {
        // opened on first use
    }
    plugins::LoadAllPlugins();
    InitFieldsPos();
    PrepareDesktopLinks();
    try {
        datasets::InitDopFields(
            AServices.DataSets(), [](const QString& AWorkName) { return services::ReadConstValue(AWorkName); });
    } catch (const std::exception&) {
        // the address columns keep their own captions
    }
    SetBootProgress(QStringLiteral("Создание главной формы"), 5);
    // the start register's filter window comes over the main window, not over the splash
    TMainReestrPage::StartRegisterAfterShow() = true;
    F->Main = std::make_unique<TMain>(ADM);
    // the payment registers' book was opened before the main window knew its user
    F->SpDM->MainWindowExists = true;
    try {
        services::FillUNPReestrLinks();
    } catch (const std::exception&) {
        // the links are filled again when the book is next opened
    }
    // the main window offers itself to the plug-ins; no connection text reaches them
    InstallPluginWindowServices();
    F->PluginHost = CreateMainPluginHost(*F->Main);
    plugins::GetPluginManager().InitDBConnections({});
    plugins::GetPluginManager().InitFormPlugins(F->Main.get(), F->PluginHost->Intf<IOPMainForm>(), plugins::pbMain);
    F->Main->ShowAsStored();
    F->Kernel = StartAppKernel();
    SetBootProcessFrm(nullptr);
    QTimer::singleShot(0, F->Main.get(), [main = F->Main.get()] {
        if (main->Reestrs)
            main->Reestrs->OpenStartRegister();
    });
}

TOrmdeskSession::~TOrmdeskSession()
{
    F->Kernel.reset();
    FreePluginForms();
    plugins::GetPluginManager().UnInitFormPlugins(F->Main.get());
    F->SpDM->MainWindowExists = false;
    F->Main.reset();
    F->PluginHost.reset();
    plugins::GetPluginManager().UnloadAll();
    LayoutStore().InstallAsHooks();
    F->UserStorage.reset();
    F->SpDM.reset();
    services::SetServices(nullptr);
}

TMain& TOrmdeskSession::Main()
{
    return *F->Main;
}

int RunOrmdesk(int argc, char** argv)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    integrations::PrepareEmbeddedBrowsing(); // the map window's engine, before the application object
    TOrmelApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("ormdesk"));
    app.setApplicationDisplayName(QStringLiteral("Реестр муниципального имущества"));
    app.setApplicationVersion(QStringLiteral(ORMEL_VERSION_TEXT)); // the build's, as the server's
    app.setQuitOnLastWindowClosed(true);
    ui::InstallProgramStyle(); // before the first widget takes the style
    LoadQtTranslations(app);

    InitDirs(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    PrepareUserFiles();
    // the client's own timers and switches, beside the user's settings
    ui::SetProgramSettings(std::make_unique<ui::TSettingsRegistry>(GlobalInfo().Files.OrmelIni));
    GlobalInfo().ClientConfig.LoadClientConfigBeforeLogin();
    GlobalInfo().ClientConfig.LoadClientConfigStyle();
    StyleHub().Start();

    auto dm = std::make_unique<TDM>();
    int rc = 0;
    auto services = std::make_unique<services::TClientServices>(*dm, datasets::ProgramRules());
    {
        auto login = std::make_unique<TLoginForm>(*dm);
        login->SetConnection(&dm->SConnection, &dm->DConnection, &dm->WConnection);
        if (login->exec() != QDialog::Accepted) {
            services::RestoreCurrencyString();
            return 0; // the module goes without a session to close
        }
        services->DirectConnectionText = login->ConnectionString();
    }
    {
        TOrmdeskSession session(*dm, *services);
        rc = app.exec();
    }
    services.reset();
    dm.reset();
    services::RestoreCurrencyString();
    return rc;
}

} // namespace ormel::client

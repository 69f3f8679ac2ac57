// The main window's creation steps that need the service layer, and the constants pass.
#include "client/integrations/ZerevSync.h"
#include "client/plugins/PluginManager.h"
#include "client/rules/RuleEnvironment.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ItogColumns.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/StateLists.h"
#include "client/services/rights/SystemConstsPass.h"
#include "client/shell/AboutForm.h"
#include "client/shell/AttentionParamsForm.h"
#include "client/shell/ConfigForm.h"
#include "client/shell/Docking.h"
#include "client/shell/HelpPages.h"
#include "client/shell/Main.h"
#include "client/shell/MainGridColumns.h"
#include "client/shell/MainMenuCommands.h"
#include "client/shell/MainMenus.h"
#include "client/shell/MainPanels.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainSavedFilters.h"
#include "client/shell/MainSysQueries.h"
#include "client/shell/MoneyWindowsOfProgram.h"
#include "client/shell/OrmelApplication.h"
#include "client/shell/StyleHub.h"
#include "client/startup/BootProcessForm.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

namespace ormel::client {

namespace {

// The percentages must not fall from row to row and must stay between the 10 and the 70 that
// CreateWithServices reports before and after the books, or the progress would run backwards.
struct TRefBookStep {
    const char* Name;
    int Percent;
};
constexpr TRefBookStep kRefBooks[] = {
    {"SpAdrTypeCDS", 14},
    {"SpBaseCDS", 14},
    {"SpGorodCDS", 15},
    {"SpStreetCDS", 20},
    {"SpRaiCDS", 25},
    {"SpReestrCDS", 30},
    {"SpArDogTypeCDS", 32},
    {"SpLArDogTypeCDS", 34},
    {"SpKoefCDS", 35},
    {"SpNaznCDS", 40},
    {"SpStateCDS", 45},
    {"SpDocTypeCDS", 50},
    {"SpQTypeCDS", 55},
    {"SpOwnerTypeCDS", 60},
};

// An unset or negative scale counts as 100. The result is also a divisor in StoreButtonBarWidth,
// so it must not be 0.
int ScalePercent()
{
    const int p = GlobalInfo().ClientConfig.ScaleSizePrc;
    return p > 0 ? p : 100;
}

} // namespace

// Runs once during creation and again after the constants editor closes, so it must stay
// repeatable. Starting the timer again also restarts its countdown with the new interval.
void TMain::ReadSystemConsts()
{
    services::ReadSystemConsts();
    const services::TSystemConsts& c = services::SystemConsts();
    TestConnectionTimer->setInterval(c.TestConnectionInterval);
    TestConnectionTimer->start();
    // the balance holder's column is captioned as owner type 1 is named
    services::TClientServices& svc = services::Services();
    for (const char* name : {"AppartCDS", "LandCDS", "AppartLandCDS", "ArendaCDS", "NalogCDS", "LArendaCDS", "LNalogCDS"}) {
        // LArendaCDS and LNalogCDS alone take the land caption; LandCDS and AppartLandCDS take the
        // ordinary one in spite of their names. A dataset without the field "BalName" is passed
        // over.
        const bool land = qstrcmp(name, "LArendaCDS") == 0 || qstrcmp(name, "LNalogCDS") == 0;
        if (db::TField* f = svc.DataSets().DataSet(QString::fromLatin1(name)).FindField(QStringLiteral("BalName")))
            f->SetDisplayLabel(land ? c.LBalansHolderCaption : c.BalansHolderCaption);
    }
    // Null in the first pass, because CreateWithServices reads the constants before it builds the
    // register page.
    if (Reestrs)
        Reestrs->ApplySystemConstsToViews();
}

void TMain::OpenReferenceBooks()
{
    // the books' rows asked together: the pass waits for the server once instead of once a book
    QStringList names;
    for (const TRefBookStep& b : kRefBooks)
        names << QString::fromLatin1(b.Name);
    // Held in a named variable so that it lives through the loop below; an unnamed temporary would
    // be destroyed before the first book is asked for.
    const services::TReadsAhead ahead(services::RefBookDataSets(names));
    for (const TRefBookStep& b : kRefBooks) {
        SetBootProgress(QStringLiteral("Открытие справочников и классификаторов"), b.Percent);
        services::RefBookDataSet(QString::fromLatin1(b.Name));
    }
}

void TMain::CreateWithServices()
{
    // Without the service layer the window stays a bare frame: Reestrs remains null and the
    // autorun timer is not made.
    if (!services::HasServices())
        return;
    services::TClientServices& svc = services::Services();
    SetBootProgress(QStringLiteral("Инициализация структуры реестров"), 5);
    {
        std::vector<db::TClientDataSet*> structure;
        for (const char* name : {"SpQueryNameCDS", "SpTableNameCDS", "cfgSpTypeCDS", "cfgSysReestrMenuCDS"})
            structure.push_back(&svc.DataSets().ClientDataSet(QString::fromLatin1(name)));
        // The block ends the read-ahead once the four structure datasets are open. A dataset that
        // is already active is left as it is, with its rows.
        const services::TReadsAhead ahead(structure);
        for (db::TClientDataSet* ds : structure)
            if (!ds->Active())
                ds->Open();
    }
    SetBootProgress(QStringLiteral("Инициализация главной формы"), 10);
    InstallMoneyWindows();
    // the run's temporary files go to the user's work folder, emptied when the window closes
    if (const QString work = services::GetWorkDir(QStringLiteral("Temp/Files")); !work.isEmpty())
        GlobalInfo().Dirs.TempDir = work.endsWith(QLatin1Char('/')) ? work : work + QLatin1Char('/');
    // closeEvent removes this folder with all its contents, so nothing that must outlive the run
    // may be put there. When no work folder could be had, this is the earlier TempDir, and
    // closeEvent spares it if it is the system's own.
    WorkTempDir = GlobalInfo().Dirs.TempDir;
    InitPaymentExportConsts();
    services::ReadDocsLinkWith();
    ReadSystemConsts();
    InitConstDrivenParts();
    // the outside land register's synchronisation library beside the program
    integrations::CheckSyncZerevAvailable();
    if (integrations::SyncZerevAvailable())
        services::SetZEREVUpdateProc([](int AContract, int AUser) {
            // DoUpdateArendaInZEREV hands the identifier back through its last parameter; it stays
            // empty when the call sets none.
            QString id;
            integrations::DoUpdateArendaInZEREV(AContract, AUser, id);
            return id;
        });

    // the settings folder; settings stay beside the program when it cannot be made
    const QString iniDir = GlobalInfo().Dirs.SettingsDir;
    // mkpath also succeeds for a folder that already exists, so the message appears for a real
    // failure, and the start then goes on.
    if (!iniDir.isEmpty() && !QDir().mkpath(iniDir))
        ui::ShowInfoMsg(QStringLiteral("Ошибка создания каталога сохранения файлов настроек\r\n%1\r\n\r\nНастройки будут "
                                       "сохраняться в каталоге с системой.")
                            .arg(QDir::toNativeSeparators(iniDir)));

    StoreFamilyDocsLinkSQL();
    // Comes before the questions to SpLArDogTypeCDS and SpBaseCDS further down, which read books
    // opened here.
    OpenReferenceBooks();

    const QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    // A missing, non-numeric, zero or negative value falls back to 265. The stored width is
    // unscaled: 265 at a scale of 125 is shown as 331, the fraction being cut off.
    const int width = ini.value(QStringLiteral("MainForm/ButtonBar_Width"), kDesignTreeWidth).toInt();
    TreeWidth = (width > 0 ? width : kDesignTreeWidth) * ScalePercent() / 100;

    const Variant isDel = services::GetSprFieldValue(
        &services::RefBookDataSet(QStringLiteral("SpLArDogTypeCDS")), Variant(int32_t(167)), QStringLiteral("IsDel"));
    // Both tests are needed: a kind that is missing from the book has no "Y" in IsDel either, so
    // only its ID tells that it is there.
    LArDogType167Exists = !services::GetSprFieldValue(&services::RefBookDataSet(QStringLiteral("SpLArDogTypeCDS")),
                              Variant(int32_t(167)), QStringLiteral("ID"))
                               .IsNull()
        && isDel.AsString() != QLatin1String("Y");

    // answers to rights questions are kept for the run unless the setting says otherwise
    if (services::RightsSettings().WithAdmArr)
        services::InitRightsCache();
    // the user's database
    svc.UserBaseID = services::GetCurrentUserBaseID();
    // Base 3 gives "(SpBase_ID Is Null Or SpBase_ID=3)" and no base gives "(SpBase_ID Is Null)".
    // The brackets keep the Or together when the filter is joined to other conditions with And.
    UserBaseFilter = QStringLiteral("SpBase_ID Is Null");
    if (svc.UserBaseID != 0)
        UserBaseFilter += QStringLiteral(" Or SpBase_ID=%1").arg(svc.UserBaseID);
    UserBaseFilter = QLatin1Char('(') + UserBaseFilter + QLatin1Char(')');
    db::TDataSet& bases = services::RefBookDataSet(QStringLiteral("SpBaseCDS"));
    bases.SetFiltered(false);

    SetBootProgress(QStringLiteral("Инициализация подсистемы обеспечения безопасности и разграничения прав"), 70);
    if (db::TDataSet& users = svc.DataSets().DataSet(QStringLiteral("rUsersCDS")); !users.Active())
        users.Open();
    // the user as the server knows it: the administrators' items and the user's own rows follow it
    services::TSessionUserInfo user;
    // Must precede the steps below that use the result: the saved filters are read by UserID, and
    // SetManageReportsFlag starts from UserGrandAdmin.
    services::ReadSessionUserInfo(user);
    svc.UserID = user.UserID;
    svc.UserGrandAdmin = user.UserGrandAdmin;
    // From here on Reestrs is set. InitMassOperOnStart, SetManageReportsFlag and InitGridLook come
    // later because they use the page, its menus or its panel.
    CreateReestrPage();

    // the forms the cards' dock panels embed, and the cards' layout hooks
    RegisterDockForms();
    InstallDockingHooks();

    SetBootProgress(QStringLiteral("Чтение сохраненных фильтров"), 95);
    QString appDir = GlobalInfo().Dirs.AppDir;
    if (appDir.isEmpty())
        appDir = QCoreApplication::applicationDirPath();
    ReadSavedFilters(svc.UserID, appDir);
    InitMassOperOnStart();
    SetManageReportsFlag();
    InitGridLook();
    InitEmbeddedBrowser();
    // from now on datasets open the reference books their look-ups read first
    if (datasets::TRuleEnvironment* rules = svc.Rules())
        rules->SprBeforeOpen = true;

    TimerAutoRunProc = new QTimer(this);
    // The single shot moves AutoRunProc out of the constructor: its dialogs open from the event
    // loop, when the window has had time to appear.
    TimerAutoRunProc->setSingleShot(true);
    TimerAutoRunProc->setInterval(1000);
    connect(TimerAutoRunProc, &QTimer::timeout, this, [this] {
        try {
            AutoRunProc();
        } catch (const std::exception& e) {
            AppException(e);
        }
    });
    TimerAutoRunProc->start();
    // Shows the name from the constants at once instead of at the next tick of the caption timer.
    SetCaption();
}

void TMain::InitPaymentExportConsts()
{
    services::GetGISGMPConstFields(services::SystemConsts().UINJournalConstFields);
    ui::Hooks().RTFExportDescription = QStringLiteral("Документ Word (табличный, фиксированный)");
}

// Called straight after ReadSystemConsts, so the flags the columns depend on have been read by
// then.
void TMain::InitConstDrivenParts()
{
    services::CreateSpStateMemDS();
    // the grids' constant columns follow the flags each time a register view is shown
    services::InitItogSaldoColumns();
}

void TMain::StoreFamilyDocsLinkSQL()
{
    services::SystemConsts().FamilyDocsLinkSQL
        = services::GetProviderSQL(&services::Services().DataSets().DataSet(QStringLiteral("FamilyDocsLinkCDS")));
}

void TMain::InitMassOperOnStart()
{
    if (services::ReadConstValue(QStringLiteral("InitMassOperWithLoadObjOnStart"), QStringLiteral("N"), true)
        != QLatin1String("Y"))
        return;
    // The callback comes from the panel and may be unset; then nothing is shown, even if the
    // constant is "Y".
    if (ShowMainMassOper)
        ShowMainMassOper(true);
}

void TMain::SetManageReportsFlag()
{
    const services::TClientServices& svc = services::Services();
    // The top administrator may manage reports in any case. For others one enabled menu item is
    // enough: ManageQueryN enabled and ManageReportsN disabled still gives true. The menus must
    // therefore have their rights applied before this runs.
    bool can = svc.UserGrandAdmin;
    if (!can && Reestrs)
        for (const char* name : {"ManageReportsN", "ManageQueryN"})
            if (const QAction* a = Reestrs->Menus->Item(QString::fromLatin1(name)); a && a->isEnabled())
                can = true;
    services::SystemConsts().CanManageReports = can;
}

void TMain::InitGridLook()
{
    // a grouped grid tells the plug-ins of its window; the look-up combos show their value without the list
    ui::Hooks().GlobalGroupingChangedProc = services::GridGroupingProc;
    services::MainGridLook().SendGroupingEvent
        = [](QWidget* AForm) { plugins::GetPluginManager().SendEvent(AForm, IOPGridGroupingListener::IID, 0, nullptr); };
    ui::Hooks().GlobalUseOptimizedValueDisplay = true;
    // the look's colours now and after every later change of the skin
    StyleHub().OnColorsChanged = [this] {
        const TGlobalColors& colors = StyleHub().Colors();
        services::TMainGridLook& look = services::MainGridLook();
        // QColor built from a QRgb ignores the alpha byte, so colour numbers without one still
        // come out opaque.
        look.GridDisabledContentBackgroundStyle.Color = QColor(QRgb(colors.DisableControlColor));
        look.GridContentBackgroundStyle.Color = QColor(QRgb(colors.EnableControlColor));
        if (Reestrs)
            Reestrs->SetColor();
    };
    // Must follow the assignment of OnColorsChanged, or the first colours would not reach the grid
    // look through it.
    StyleHub().InitColors();
    try {
        QStringList groups;
        for (int group = 1; group <= 5; ++group)
            groups << TOrmelWorkNames::GroupDataSet(group);
        const services::TReadsAhead books(services::RefBookDataSets(groups));
        services::InitWorkNames(0);
    } catch (const std::exception&) {
        // a book that cannot be read leaves its IDs at 0
    }
    QStringList views;
    int count = 0;
    // The call in the loop's head fills count before it is tested, so an empty table ends the loop
    // without touching a row. The first character of GridView is read, so a row without a view
    // needs "" there and not a null pointer.
    for (const TMainSysQueryRow* row = MainSysQueryRows(&count); count > 0; ++row, --count)
        if (*row->GridView)
            views << QString::fromLatin1(row->GridView);
    InitTableChangedRecs(views);
}

void TMain::InitEmbeddedBrowser()
{
    // nothing to start: the web pages open in the desktop's browser, there is no embedded one
}

void TMain::AutoRunUserQuery()
{
    services::TClientServices& svc = services::Services();
    // The day is stamped through Edit, Post and ApplyUpdates, the last of which belongs to a
    // client dataset; with another kind of dataset the query is not run at all.
    auto* users = dynamic_cast<db::TClientDataSet*>(&svc.DataSets().DataSet(QStringLiteral("rUsersCDS")));
    if (!users)
        return;
    if (!users->Active())
        users->Open();
    const QString id = QStringLiteral("ID");
    if (!users->Locate(id, Variant(int32_t(svc.UserID)), {}))
        return;
    const Variant query = users->FieldByName(QStringLiteral("AutoRunqlMain_ID")).Value();
    const int queryID = query.IsEmptyOrNull() ? 0 : query.AsInteger();
    const Variant last = users->FieldByName(QStringLiteral("LastAutoRunqlMainDat")).Value();
    const double lastDay = last.IsEmptyOrNull() ? 0 : last.AsDateTime().Value();
    // The stamp holds the time as well, Today does not. A run stamped 45000.6 blocks day 45000, as
    // 45000 <= 45000.6, and day 45001 runs again. A user without a stamp counts as 0 and is due.
    if (queryID == 0 || TDateTime::Today().Value() <= lastDay)
        return;
    // The stamp is written before the query starts, so a query that fails or is broken off is not
    // started again the same day.
    if (users->Locate(id, Variant(int32_t(svc.UserID)), {})) {
        users->Edit();
        users->FieldByName(QStringLiteral("LastAutoRunqlMainDat")).SetAsDateTime(TDateTime::Now());
        users->Post();
        // 0 tolerates no errors: the update stops at the first row the server refuses.
        users->ApplyUpdates(0);
    }
    services::ShowQueryResultByID(queryID);
}

// The steps run one after another, and an exception in one skips the rest: the timer's handler
// passes it to AppException. A failing tip of the day thus also holds back the user's query and
// the reminders until the next start.
void TMain::AutoRunProc()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size = screen->size();
        // QScreen gives its size in device-independent pixels, so with Qt's scaling at 150 percent
        // a 1920 x 1080 screen counts as 1280 x 720 and brings the message because of its height.
        if (size.width() < 1024 || size.height() < 768)
            services::AskButtons(QStringLiteral("Разрешение экрана не соответсвует минимальным требованиям! Некоторые окна могут "
                                                "не помещаться полностью на экране."),
                ui::miInformation, {QStringLiteral("ОК")}, 1);
    }
    if (GlobalInfo().HelpEnable)
        if (std::unique_ptr<IHelpArchive> help = OpenHelpFile(HelpFileName()))
            ShowAdviceOnStartup(*help);
    AutoRunUserQuery();
    services::ShowZkEtapReminders(true);
}

void TMain::ShowAbout()
{
    // The version is asked for through a function, so the server call is made when the window
    // wants it and not before it is built.
    TAboutFrm about([this] { return FDM.GetDMAppServer().Get(QStringLiteral("ServerVersion")).AsString(); }, this);
    about.exec();
}

void TMain::ShowConfig()
{
    const services::TClientServices& svc = services::Services();
    {
        TConfigFrm config(GlobalInfo().ClientConfig, svc.UserGrandAdmin, this);
        config.ServerProperty = [this](const QString& AName) { return FDM.GetDMAppServer().Get(AName); };
        // The answer is not looked at: the proxy and the colours are applied again after a cancel
        // too. The block destroys the window before that happens.
        config.exec();
    }
    HandProxyToLibraries();
    // the grid font the user may have changed
    if (Reestrs)
        Reestrs->SetColor();
}

void TMain::ConnectMenuCommands()
{
    // Reestrs is used without a test, so the register page must exist before this is called. A
    // name the menus do not have is passed over silently. The handler's errors are caught here
    // because Qt does not support exceptions that leave a slot.
    auto on = [this](const char* AName, std::function<void()> AHandler) {
        if (QAction* a = Reestrs->Menus->Item(QString::fromLatin1(AName)))
            connect(a, &QAction::triggered, this, [this, AHandler] {
                try {
                    AHandler();
                } catch (const std::exception& e) {
                    AppException(e);
                }
            });
    };
    on("N5", [this] { ShowAbout(); });
    on("N434", [] { ShowHelpTopic(QStringLiteral("2000")); });
    on("N435", [] { ShowHelpTopic(QString()); });
    on("N436", [] { ShowHelpTopic(QStringLiteral("3000")); });
    on("ParamsN", [this] { ShowConfig(); });
    on("MassOperN", [this] { Reestrs->Panels->SetMainMassOperVisible(!Reestrs->Panels->MainMassOperVisible()); });
    on("NPreview", [this] { Reestrs->Panels->NPreviewClick(); });
    on("CloseNowN", [this] {
        auto params = std::make_unique<TAttentionParamsForm>(FDM, this);
        params->exec();
    });
    // the editor empties the constants' cache when it saves; the pass reads them again either way
    on("ConstN", [this] {
        services::OpenServiceWindow(QStringLiteral("TConstFrm"));
        ReadSystemConsts();
    });
    ConnectMainMenuCommands(*menuBar(), *Reestrs->Menus, *Reestrs, [this](const std::function<void()>& ACommand) {
        try {
            ACommand();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            AppException(e);
        }
    });
}

void TMain::StoreButtonBarWidth()
{
    // a window never shown has no width of the user's to keep
    if (GlobalInfo().Files.OrmelIni.isEmpty() || !LPanel->isVisible())
        return;
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    // Undoes the scaling of CreateWithServices, so the width survives a change of scale: 330
    // pixels at 125 percent are stored as 264.
    ini.setValue(QStringLiteral("MainForm/ButtonBar_Width"), LPanel->width() * 100 / ScalePercent());
    ini.setValue(QStringLiteral("MainForm/Maximized"), isMaximized());
}

void TMain::ApplyTreeWidth()
{
    // Found by the object name given in the constructor; if the two names part, the width is
    // silently no longer applied.
    auto* split = findChild<QSplitter*>(QStringLiteral("cxSplitter"));
    if (!split || TreeWidth <= 0)
        return;
    // The handle takes its share first: with 1275 left and a tree of 265 the pages get 1010. In a
    // window narrower than the tree they get 0 and not a negative size.
    const int total = split->width() - split->handleWidth();
    split->setSizes({TreeWidth, std::max(total - TreeWidth, 0)});
}

void TMain::ShowAsStored()
{
    const QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    // Without a settings file, or before the first stored close, the window opens at its normal
    // size.
    if (!GlobalInfo().Files.OrmelIni.isEmpty() && ini.value(QStringLiteral("MainForm/Maximized"), false).toBool())
        showMaximized();
    else
        show();
}

} // namespace ormel::client

#pragma once
// The client's process-wide state: the user's folders, the settings file "Ormel.ini", the user's
// client configuration, the database type, the user and the server session of the run.
#include "client/startup/ProxySettings.h"
#include "client/startup/WorkNames.h"
#include "ui/LayoutStore.h"

#include <QString>
#include <functional>
#include <memory>

namespace ormel::client {

enum TDBType : int { dtMSSQL = 0, dtPostgreSQL = 1, dtDBF = 2 };

struct TOrmelDirs {
    QString AppDir, UserProfileDir, UserCfgDir, FormCfgDir, GridCfgDir, QueryCfg, SkinsDir, SettingsDir, Desktop, Plugins,
        TempDir, PluginsUserCfg, LogDir;
};

struct TOrmelFiles {
    QString OrmelIni;
};

struct TOrmelExInfo {
    QString CurrentChangeLog;
};

struct TOrmelClientConfig {
    bool LookupCache = false;
    bool LookupCacheByUser = false;
    bool MainFilter = false;
    bool StoreFilter = false;
    bool GoToSaveID = false;
    QString DirPost;
    bool AutoCorrectCrossPeriods = false;
    bool LogMode = false;
    QString GridFont;
    int GridFontSize = 0;
    bool AppartSubFormGroup = false;
    bool ObjBalOnTab = false;
    QString WithUNPRefreshItogThread;
    QString RefreshItogThreadPriority;
    bool DogSubFormGroup = false;
    bool CloseSubObjPanel = false;
    bool DisableDefEndDatIskEtap = false;
    bool DisableCheckFizINN = false;
    QString SASPlanetPath;
    QString LocalQADEPath;
    QString QADECurrentIDPath;
    QString QADEFindIDPath;
    int ScaleSizePrc = 100;
    bool SRMODE = false;
    // developer setting: the user's previous filter of a register is kept and offered
    bool SavePreviousFilterEnabled = false;
    int BgColor = 0;
    int StyleEdit = 1;
    bool StyleEditNative = true;
    int StyleButton = 0;
    bool StyleButtonNative = true;
    int StyleGrid = 0;
    bool StyleGridNative = true;
    int StyleTab = 0;
    bool StyleTabNative = false;
    int StyleIcons = 0;
    QString StyleSkinFile;
    QString StyleSkinName;
    int CurrentStyleIdx = 0;
    QString GlobalFont = QStringLiteral("Tahoma");
    int GlobalFontSize = 8;
    QString FontForEdit = QStringLiteral("Tahoma");
    int FontSizeForEdit = 8;
    TOrmelExInfo ExInfo;
    bool ShowAdvice = true;
    bool ShowNewVersionInfo = true;
    int ScrollBarStyle = 0;

    void LoadClientConfigBeforeLogin();
    // AConstLookupCache: the system constant "LookupCache" as the server keeps it ("I" when unset).
    void LoadClientConfigAfterLogin(const QString& AConstLookupCache = QStringLiteral("I"));
    void LoadClientConfigStyle();
    void LoadExInfo();
    void SaveClientConfig();
    void SaveClientConfigStyle();
    void SaveExInfo();
};

struct TDBInfo {
    TDBType DBType = dtMSSQL;
};

struct TGlobalInfo {
    TOrmelDirs Dirs;
    TOrmelClientConfig ClientConfig;
    TOrmelFiles Files;
    TOrmelWorkNames WorkNames;
    TDBInfo DB;
    bool HelpEnable = false;
    TProxySettings ProxyInfo;
    bool CanUseFIAS = false;
    int UserID = 0;
    QString RemoteSessionGUID;
    QString UserName; // the name the user logged in with, for the main window's status bar

    void Clear() { *this = TGlobalInfo(); }
};

TGlobalInfo& GlobalInfo();
int DefaultBgColor();

// The user's profile folder the client's folders go under: the configuration folder of the user.
// AAppDir empty: the program's folder.
void InitDirs(const QString& AUserProfileDir, const QString& AAppDir = {});
// The one-time actions of "Ormel.ini" [AutoActions]: each runs until its key is written, and writes it once done.
// The first skin: with "Black.skinres" among the program's skins the user's look becomes that skin and the flat
// editors, buttons, grids and tabs. True when it was done now.
bool SetFirstSkin();
// The plug-in folder of older versions: "Modules" beside the program, when there is no "Plugins", loses the
// plug-ins of the older format ("*.olvplg", files of the folder itself only) and becomes "Plugins". A failed
// rename is told through AWarn (a message box when none) and tried again at the next start. InitDirs runs it.
bool DelOldPlugins(const std::function<void(const QString&)>& AWarn = {});
// The remote-support module of this deployment, looked for in the user's "TeamViewer" folder and beside the program.
QString RemoteSupportModuleName();
// Once the current remote-support module is there: the old one ("TeamViewerQS_ru.exe") goes from the user's
// "TeamViewer" folder and from beside the program (only that file of those two folders; a link is removed as a link).
// A file that cannot be removed is told through ATell (a message box when none); the action counts as done all the
// same. True when it was done now.
bool DelOldTeamViewer(const std::function<void(const QString&)>& ATell = {});
// The packages of the program's folder "Redist" (files of the folder itself, not links, in name order; "*.exe" on
// Windows, "*.run" elsewhere) not set up yet: each is run as it is, with "/VERYSILENT" and nothing else, and waited
// for; one that ends with 0 is noted in [Redist]. The first other end stops the loop and is told through AError (an
// error box when none); it is run again at the next start. The number of packages set up now.
int InstallRedistPackages(const std::function<void(const QString&)>& AError = {});
// The desktop links of the program (the user's desktop folder): with "tervo.ico" beside the program, the first
// desktop entry that starts the updater ("UpdateClient/UpdClient" beside the program's folder), else the program,
// takes that icon and the name "Терво", once; the program's windows then take that icon too. True when the product
// link's work is done (now or before).
bool PrepareDesktopLinks();
// The start-up housekeeping after InitDirs: the grid settings migration, the settings file beside the
// program, the old remote-support module, the packages to set up, and the layout stores of the bases.
void PrepareUserFiles();
// The layout store the bases save through (".cfg" files in the user's folders).
ui::TCfgFileStore& LayoutStore();

// Flags are stored as "TRUE"/"FALSE" and read as true exactly for "TRUE".
bool IniBool(const QString& AText);
QString BoolText(bool AValue);

} // namespace ormel::client

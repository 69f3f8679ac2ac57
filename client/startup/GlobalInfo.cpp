#include "client/startup/GlobalInfo.h"

#include "core/OrmelError.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPalette>
#include <QSettings>
#include <QStandardPaths>

namespace ormel::client {

namespace {

TGlobalInfo GGlobalInfo;
int GDefaultBgColor = 0xE0E0E0;
std::unique_ptr<ui::TCfgFileStore> GLayoutStore;

QString WithSlash(const QString& APath)
{
    return APath.isEmpty() || APath.endsWith(QLatin1Char('/')) ? APath : APath + QLatin1Char('/');
}

// One open of "Ormel.ini" per call, written back when the object goes.
class TOrmelIni : public QSettings {
public:
    TOrmelIni()
        : QSettings(GGlobalInfo.Files.OrmelIni, QSettings::IniFormat)
    {
    }
    bool Bool(const QString& AKey, const char* ADefault) const
    {
        return IniBool(value(AKey, QString::fromLatin1(ADefault)).toString());
    }
    QString Text(const QString& AKey, const QString& ADefault = {}) const { return value(AKey, ADefault).toString(); }
    int Int(const QString& AKey, int ADefault) const
    {
        bool ok = false;
        const int v = value(AKey, ADefault).toInt(&ok);
        return ok ? v : ADefault;
    }
    void SetBool(const QString& AKey, bool AValue) { setValue(AKey, BoolText(AValue)); }
};

void UpdateDefaultBgColor()
{
    GDefaultBgColor = qApp ? static_cast<int>(QApplication::palette().color(QPalette::Midlight).rgb() & 0xFFFFFF) : 0xE0E0E0;
}

// "Y" and "N" of the constant decide; anything else leaves it to the user's key.
void ApplyLookupCacheRule(TOrmelClientConfig& c, const QString& AConst, bool AUserKey)
{
    const QString v = AConst.toUpper();
    c.LookupCacheByUser = false;
    if (v == QLatin1String("Y"))
        c.LookupCache = true;
    else if (v == QLatin1String("N"))
        c.LookupCache = false;
    else {
        c.LookupCache = AUserKey;
        c.LookupCacheByUser = true;
    }
}

// The user group's keys in the newer layout ([UserConfig]) and the older one ([ConfigForm]).
struct TUserKey {
    const char* Key;
    const char* OldKey;
    const char* Default;
    bool TOrmelClientConfig::*Flag = nullptr;
    QString TOrmelClientConfig::*Text = nullptr;
    int TOrmelClientConfig::*Number = nullptr;
};

using C = TOrmelClientConfig;
const TUserKey kUserKeys[] = {
    {"MainFilter", "MainFilterCB_Checked", "TRUE", &C::MainFilter},
    {"StoreFilter", "StoreFilterCB_Checked", "TRUE", &C::StoreFilter},
    {"GoToSaveID", "GoToSaveIDCB_Checked", "TRUE", &C::GoToSaveID},
    {"DirPost", "DirPostEdit_Text", "директора", nullptr, &C::DirPost},
    {"AutoCorrectCrossPeriods", "AutoCorrectCrossPeriodsCB_Checked", "TRUE", &C::AutoCorrectCrossPeriods},
    {"LogMode", "LogModeCB_Checked", "TRUE", &C::LogMode},
    {"GridFont", "GridFontEdit_Text", "Tahoma", nullptr, &C::GridFont},
    {"GridFontSize", "GridFontSizeEdit_Value", "10", nullptr, nullptr, &C::GridFontSize},
    {"AppartSubFormGroup2", "AppartSubFormGroupCB2_Checked", "FALSE", &C::AppartSubFormGroup},
    {"ObjBalOnTab", "ObjBalOnTabCB_Checked", "FALSE", &C::ObjBalOnTab},
    {"WithUNPRefreshItogThread", "WithUNPRefreshItogThreadCB_Text", "", nullptr, &C::WithUNPRefreshItogThread},
    {"RefreshItogThreadPriority", "RefreshItogThreadPriorityCB_Text", "", nullptr, &C::RefreshItogThreadPriority},
    {"DogSubFormGroup", "DogSubFormGroupCB_Checked", "TRUE", &C::DogSubFormGroup},
    {"CloseSubObjPanel", "CloseSubObjPanelCB_Checked", "FALSE", &C::CloseSubObjPanel},
    {"DisableDefEndDatIskEtap", "DisableDefEndDatIskEtapCB_Checked", "FALSE", &C::DisableDefEndDatIskEtap},
    {"DisableCheckFizINN", "DisableCheckFizINNCB_Checked", "FALSE", &C::DisableCheckFizINN},
    {"SASPlanetPath", "SASPlanetPathEdit_Text", "", nullptr, &C::SASPlanetPath},
    {"QADEPath", "QADEPathEdit_Text", "", nullptr, &C::LocalQADEPath},
    {"QADECurrentIDPath", "QADECurrentIDPathEdit_Text", "C:\\Program Files\\QADE\\Plugins\\Reestr\\OLV\\CurrentID.qade", nullptr,
        &C::QADECurrentIDPath},
    {"QADEFindIDPath", "QADEFindIDPathEdit_Text", "C:\\Program Files\\QADE\\Plugins\\Reestr\\OLV\\FindID.qade", nullptr,
        &C::QADEFindIDPath},
};

const TUserKey kStyleKeys[] = {
    {"FormScalePrc", nullptr, "100", nullptr, nullptr, &C::ScaleSizePrc},
    {"StyleEdit", nullptr, "1", nullptr, nullptr, &C::StyleEdit},
    {"StyleEditNative", nullptr, "TRUE", &C::StyleEditNative},
    {"StyleButton", nullptr, "0", nullptr, nullptr, &C::StyleButton},
    {"StyleButtonNative", nullptr, "TRUE", &C::StyleButtonNative},
    {"StyleGrid", nullptr, "0", nullptr, nullptr, &C::StyleGrid},
    {"StyleGridNative", nullptr, "TRUE", &C::StyleGridNative},
    {"StyleTab", nullptr, "0", nullptr, nullptr, &C::StyleTab},
    {"StyleTabNative", nullptr, "FALSE", &C::StyleTabNative},
    {"StyleIcons", nullptr, "0", nullptr, nullptr, &C::StyleIcons},
    {"StyleSkinFile", nullptr, "", nullptr, &C::StyleSkinFile},
    {"StyleSkinName", nullptr, "", nullptr, &C::StyleSkinName},
    {"CurrentStyleIdx", nullptr, "0", nullptr, nullptr, &C::CurrentStyleIdx},
    {"GlobalFontName", nullptr, "Tahoma", nullptr, &C::GlobalFont},
    {"GlobalFontSize", nullptr, "8", nullptr, nullptr, &C::GlobalFontSize},
    {"FontNameForEdit", nullptr, "Tahoma", nullptr, &C::FontForEdit},
    {"FontSizeForEdit", nullptr, "8", nullptr, nullptr, &C::FontSizeForEdit},
    {"ScrollBarStyle2", nullptr, "0", nullptr, nullptr, &C::ScrollBarStyle},
};

// AOlder: the keys of the older layout.
template <std::size_t N>
void ReadKeys(TOrmelClientConfig& c, const TOrmelIni& ini, const TUserKey (&AKeys)[N], const QString& AGroup, bool AOlder)
{
    for (const TUserKey& k : AKeys) {
        const QString key = AGroup + QLatin1String(AOlder ? k.OldKey : k.Key);
        if (k.Flag)
            c.*k.Flag = ini.Bool(key, k.Default);
        else if (k.Text)
            c.*k.Text = ini.Text(key, QString::fromUtf8(k.Default));
        else
            c.*k.Number = ini.Int(key, QString::fromLatin1(k.Default).toInt());
    }
}

template <std::size_t N> void WriteKeys(const TOrmelClientConfig& c, TOrmelIni& ini, const TUserKey (&AKeys)[N])
{
    for (const TUserKey& k : AKeys) {
        if (k.Text == &C::QADECurrentIDPath || k.Text == &C::QADEFindIDPath)
            continue; // read only
        const QString key = QLatin1String(k.Key);
        if (k.Flag)
            ini.SetBool(key, c.*k.Flag);
        else if (k.Text)
            ini.setValue(key, c.*k.Text);
        else
            ini.setValue(key, c.*k.Number);
    }
}

void MigrateGridSettings(const TOrmelDirs& d)
{
    const QDir grid(d.GridCfgDir);
    if (grid.entryList({QStringLiteral("*.ini")}, QDir::Files).isEmpty()) {
        QDir user(d.UserCfgDir);
        for (const QString& f : user.entryList({QStringLiteral("*.ini")}, QDir::Files))
            if (!QFile::rename(user.filePath(f), grid.filePath(f)))
                throw EOrmelError(QStringLiteral("Не удалось переместить файл настроек таблицы \"%1\"").arg(f));
        for (const QString& f : user.entryList({QStringLiteral("*.default")}, QDir::Files))
            QFile::remove(user.filePath(f));
    }
    const QString old = grid.filePath(QStringLiteral("Протокол операций.ini"));
    const QString named = grid.filePath(QStringLiteral("Протокол операций (_UserOperCDS).ini"));
    if (QFile::exists(old)) {
        if (QFile::exists(named))
            QFile::remove(old);
        else
            QFile::rename(old, named);
    }
}

void MoveSettingsBesideProgram()
{
    const QString beside = GGlobalInfo.Dirs.AppDir + QStringLiteral("Ormel.ini");
    if (!QFile::exists(beside) || beside == GGlobalInfo.Files.OrmelIni)
        return;
    if (QFile::exists(GGlobalInfo.Files.OrmelIni))
        QFile::remove(beside);
    else if (!QFile::rename(beside, GGlobalInfo.Files.OrmelIni)) {
        ui::ShowWarningMsg(QStringLiteral("Не удалось обработать файл с настройками!"));
        GGlobalInfo.Files.OrmelIni = beside;
    }
}

} // namespace

TGlobalInfo& GlobalInfo()
{
    return GGlobalInfo;
}
int DefaultBgColor()
{
    return GDefaultBgColor;
}

bool IniBool(const QString& AText)
{
    return AText.toUpper() == QLatin1String("TRUE");
}
QString BoolText(bool AValue)
{
    return AValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

void InitDirs(const QString& AUserProfileDir, const QString& AAppDir)
{
    TOrmelDirs& d = GGlobalInfo.Dirs;
    d = TOrmelDirs();
    d.AppDir = WithSlash(AAppDir.isEmpty() ? QCoreApplication::applicationDirPath() : AAppDir);
    d.UserProfileDir = WithSlash(AUserProfileDir);
    d.UserCfgDir = d.UserProfileDir + QStringLiteral("Ormdesk/");
    d.FormCfgDir = d.UserCfgDir + QStringLiteral("Формы/");
    d.GridCfgDir = d.UserCfgDir + QStringLiteral("Таблицы/");
    d.QueryCfg = d.UserCfgDir + QStringLiteral("Запросы/");
    d.SkinsDir = d.AppDir + QStringLiteral("Skins/");
    d.SettingsDir = d.UserCfgDir + QStringLiteral("Настройки/");
    d.Desktop = WithSlash(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    d.Plugins = d.AppDir + QStringLiteral("Plugins/");
    d.TempDir = WithSlash(QDir::tempPath()).left(255);
    d.PluginsUserCfg = d.UserCfgDir + QStringLiteral("Plugins/");
    d.LogDir = d.UserCfgDir + QStringLiteral("Logs/");
    for (const QString* p : {&d.FormCfgDir, &d.GridCfgDir, &d.QueryCfg, &d.SettingsDir, &d.LogDir})
        QDir().mkpath(*p);
    GGlobalInfo.Files.OrmelIni = d.SettingsDir + QStringLiteral("Ormel.ini");
    GGlobalInfo.HelpEnable = QFile::exists(d.AppDir + QStringLiteral("Help/MainHelp.chm"));
    if (!QFileInfo(d.AppDir + QStringLiteral("Plugins")).isDir() && QFileInfo(d.AppDir + QStringLiteral("Modules")).isDir()) {
        d.Plugins = d.AppDir + QStringLiteral("Modules/");
        DelOldPlugins();
    }
    d.Plugins = d.AppDir + QStringLiteral("Plugins/");
}

namespace {

const QString kAutoActions = QStringLiteral("AutoActions/");

bool AutoActionDone(const char* AKey)
{
    return GGlobalInfo.Files.OrmelIni.isEmpty() || TOrmelIni().contains(kAutoActions + QLatin1String(AKey));
}

void MarkAutoActionDone(const char* AKey)
{
    TOrmelIni().SetBool(kAutoActions + QLatin1String(AKey), true);
}

} // namespace

bool SetFirstSkin()
{
    if (AutoActionDone("SetFirstSkin") || !QFileInfo(GGlobalInfo.Dirs.SkinsDir + QStringLiteral("Black.skinres")).isFile())
        return false;
    TOrmelClientConfig& c = GGlobalInfo.ClientConfig;
    c.StyleEdit = 1;
    c.StyleEditNative = c.StyleButtonNative = c.StyleGridNative = c.StyleTabNative = false;
    c.StyleButton = c.StyleGrid = c.StyleTab = 0;
    c.StyleSkinFile = QStringLiteral("Black.skinres");
    c.StyleSkinName = QStringLiteral("Black");
    c.CurrentStyleIdx = 1;
    c.SaveClientConfigStyle();
    MarkAutoActionDone("SetFirstSkin");
    return true;
}

bool DelOldPlugins(const std::function<void(const QString&)>& AWarn)
{
    const QDir app(GGlobalInfo.Dirs.AppDir);
    const QFileInfo modules(app.filePath(QStringLiteral("Modules")));
    // a link is no folder of the program's: neither what it points at nor the link is touched
    if (AutoActionDone("DelOldPlugins") || GGlobalInfo.Dirs.AppDir.isEmpty() || !modules.isDir() || modules.isSymLink()
        || QFileInfo(app.filePath(QStringLiteral("Plugins"))).isDir())
        return false;
    const QDir folder(modules.absoluteFilePath());
    const QString root = folder.canonicalPath();
    for (const QFileInfo& f : folder.entryInfoList(
             {QStringLiteral("*.olvplg")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot)) {
        // only a file that lies in the folder itself, whatever its name says
        if (f.isSymLink() || QFileInfo(f.canonicalFilePath()).absolutePath() != root)
            continue;
        QFile::remove(f.absoluteFilePath());
    }
    if (!QDir(app).rename(QStringLiteral("Modules"), QStringLiteral("Plugins"))) {
        const QString text = QStringLiteral("Не удалось переименовать папку с плагинами!");
        if (AWarn)
            AWarn(text);
        else
            ui::ShowWarningMsg(text);
        return false;
    }
    MarkAutoActionDone("DelOldPlugins");
    return true;
}

void PrepareUserFiles()
{
    MigrateGridSettings(GGlobalInfo.Dirs);
    MoveSettingsBesideProgram();
    GLayoutStore = std::make_unique<ui::TCfgFileStore>(GGlobalInfo.Dirs.FormCfgDir, GGlobalInfo.Dirs.GridCfgDir);
    GLayoutStore->InstallAsHooks();
}

ui::TCfgFileStore& LayoutStore()
{
    if (!GLayoutStore)
        throw EOrmelError(QStringLiteral("Папки пользователя не подготовлены"));
    return *GLayoutStore;
}

void TOrmelClientConfig::LoadClientConfigBeforeLogin()
{
    const TOrmelIni ini;
    const QString group
        = ini.childGroups().contains(QStringLiteral("ConfigForm")) ? QStringLiteral("ConfigForm") : QStringLiteral("UserConfig");
    // what older versions wrote ("1") and what this one writes ("TRUE") both read as on
    const QString v = ini.value(group + QStringLiteral("/SRMODE"), QStringLiteral("0")).toString();
    SRMODE = v == QLatin1String("1") || IniBool(v);
    SavePreviousFilterEnabled = ini.Bool(QStringLiteral("Developer/SavePreviousFilterEnabled"), "FALSE");
}

void TOrmelClientConfig::LoadClientConfigAfterLogin(const QString& AConstLookupCache)
{
    UpdateDefaultBgColor();
    TOrmelIni ini;
    if (ini.childGroups().contains(QStringLiteral("ConfigForm"))) {
        ReadKeys(*this, ini, kUserKeys, QStringLiteral("ConfigForm/"), true);
        ApplyLookupCacheRule(*this, AConstLookupCache, ini.Bool(QStringLiteral("ConfigForm/lookupCacheCB_Checked"), "TRUE"));
        ScaleSizePrc = ini.Int(QStringLiteral("MainForm/FormScalePrc"), 100);
        ui::Hooks().FormsScalePrc = ScaleSizePrc;
        BgColor = ini.Int(QStringLiteral("MainForm/ButtonBar_BgColor"), GDefaultBgColor);
        ini.sync();
        QFile::remove(GGlobalInfo.Files.OrmelIni + QStringLiteral(".bk"));
        QFile::copy(GGlobalInfo.Files.OrmelIni, GGlobalInfo.Files.OrmelIni + QStringLiteral(".bk"));
        ini.remove(QStringLiteral("ConfigForm"));
        ini.remove(QStringLiteral("MainForm/FormScalePrc"));
        ini.remove(QStringLiteral("MainForm/ButtonBar_BgColor"));
        ini.sync();
        ShowAdvice = true;
        ShowNewVersionInfo = true;
        SaveClientConfig();
        return;
    }
    ReadKeys(*this, ini, kUserKeys, QStringLiteral("UserConfig/"), false);
    const auto k = [](const char* key) { return QStringLiteral("UserConfig/") + QString::fromLatin1(key); };
    ApplyLookupCacheRule(*this, AConstLookupCache, ini.Bool(k("LookupCache"), "TRUE"));
    BgColor = ini.Int(k("BgColor"), GDefaultBgColor);
    ShowAdvice = ini.Bool(k("ShowAdvice"), "TRUE");
    ShowNewVersionInfo = ini.Bool(k("ShowNewVersionInfo"), "TRUE");
    LoadExInfo();
}

void TOrmelClientConfig::LoadClientConfigStyle()
{
    const TOrmelIni ini;
    ReadKeys(*this, ini, kStyleKeys, QStringLiteral("UserConfig/"), false);
    ui::Hooks().FormsScalePrc = ScaleSizePrc;
}

void TOrmelClientConfig::LoadExInfo()
{
    const TOrmelIni ini;
    ExInfo.CurrentChangeLog = ini.Text(QStringLiteral("ExInfo/ChangeLog"));
}

void TOrmelClientConfig::SaveClientConfig()
{
    struct TAlways {
        TOrmelClientConfig& C;
        ~TAlways()
        {
            C.SaveClientConfigStyle();
            C.SaveExInfo();
        }
    } always {*this};
    TOrmelIni ini;
    ini.beginGroup(QStringLiteral("UserConfig"));
    // keys are kept sorted by the file, so the order of writing does not matter
    WriteKeys(*this, ini, kUserKeys);
    ini.SetBool(QStringLiteral("SRMODE"), SRMODE);
    ini.SetBool(QStringLiteral("LookupCache"), LookupCache);
    ini.setValue(QStringLiteral("BgColor"), BgColor);
    ini.SetBool(QStringLiteral("ShowAdvice"), ShowAdvice);
    ini.SetBool(QStringLiteral("ShowNewVersionInfo"), ShowNewVersionInfo);
    ini.endGroup();
}

void TOrmelClientConfig::SaveClientConfigStyle()
{
    TOrmelIni ini;
    ini.beginGroup(QStringLiteral("UserConfig"));
    WriteKeys(*this, ini, kStyleKeys);
    ini.endGroup();
}

void TOrmelClientConfig::SaveExInfo()
{
    TOrmelIni ini;
    ini.setValue(QStringLiteral("ExInfo/ChangeLog"), ExInfo.CurrentChangeLog);
}

} // namespace ormel::client

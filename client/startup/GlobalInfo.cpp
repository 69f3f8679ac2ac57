#include "client/startup/GlobalInfo.h"

#include "core/OrmelError.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"

#include <algorithm>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPalette>
#include <QProcess>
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

QString RemoteSupportModuleName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("TeamViewerQS.exe");
#else
    return QStringLiteral("TeamViewerQS");
#endif
}

namespace {

// A regular file (not a link, not a folder) of the folder itself.
bool OwnFile(const QString& AFolder, const QString& AName)
{
    const QFileInfo f(QDir(AFolder).filePath(AName));
    return f.isFile() && !f.isSymLink();
}

} // namespace

bool DelOldTeamViewer(const std::function<void(const QString&)>& ATell)
{
    const TOrmelDirs& d = GGlobalInfo.Dirs;
    if (AutoActionDone("DelOldTeamViewer") || d.AppDir.isEmpty())
        return false;
    const QStringList places {d.UserCfgDir + QStringLiteral("TeamViewer/"), d.AppDir};
    const QString current = RemoteSupportModuleName();
    if (std::none_of(places.begin(), places.end(), [&](const QString& APlace) { return OwnFile(APlace, current); }))
        return false;
    for (const QString& place : places) {
        const QString old = QDir(place).filePath(QStringLiteral("TeamViewerQS_ru.exe"));
        const QFileInfo f(old);
        // a folder of that name is not the module; a link goes as a link, its target stays
        if (!f.isSymLink() && !f.isFile())
            continue;
        if (!QFile::remove(old)) {
            const QString text = QStringLiteral("Не удалось удалить файл \"%1\"").arg(QDir::toNativeSeparators(old));
            if (ATell)
                ATell(text);
            else
                ui::ShowPlainMessage(text);
        }
    }
    MarkAutoActionDone("DelOldTeamViewer");
    return true;
}

int InstallRedistPackages(const std::function<void(const QString&)>& AError)
{
    const TOrmelDirs& d = GGlobalInfo.Dirs;
    if (d.AppDir.isEmpty() || GGlobalInfo.Files.OrmelIni.isEmpty())
        return 0;
    const QFileInfo folder(d.AppDir + QStringLiteral("Redist"));
    if (!folder.isDir() || folder.isSymLink())
        return 0;
#ifdef Q_OS_WIN
    const QString pattern = QStringLiteral("*.exe");
#else
    const QString pattern = QStringLiteral("*.run");
#endif
    const QDir dir(folder.absoluteFilePath());
    int done = 0;
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString key = QStringLiteral("Redist/") + name;
        if (TOrmelIni().contains(key) || !OwnFile(dir.path(), name))
            continue;
        // the package itself, no shell between: its name is never read as a command
        const int code = QProcess::execute(dir.filePath(name), {QStringLiteral("/VERYSILENT")});
        if (code != 0) {
            const QString text = QStringLiteral("При установке пакета \"%1\" был возвращен код: %2. Возможно пакет небыл "
                                                "установлен корректно. Сообщите администратору!")
                                     .arg(name)
                                     .arg(code);
            if (AError)
                AError(text);
            else
                ui::ShowErrorMsg(text);
            break;
        }
        TOrmelIni().SetBool(key, true);
        ++done;
    }
    return done;
}

namespace {

// The program a desktop entry starts: the first word of its Exec line, without quotes.
QString DesktopEntryTarget(const QByteArray& AText)
{
    bool inEntry = false;
    for (const QByteArray& raw : AText.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith('['))
            inEntry = line == "[Desktop Entry]";
        else if (inEntry && line.startsWith("Exec=")) {
            const QString exec = QString::fromUtf8(line.mid(5)).trimmed();
            if (exec.startsWith(QLatin1Char('"')))
                return exec.mid(1).section(QLatin1Char('"'), 0, 0);
            return exec.section(QLatin1Char(' '), 0, 0);
        }
    }
    return {};
}

// The entry with its Icon line (in its [Desktop Entry] group) set to AIcon.
QByteArray WithDesktopIcon(const QByteArray& AText, const QString& AIcon)
{
    QList<QByteArray> lines = AText.split('\n');
    const QByteArray icon = "Icon=" + AIcon.toUtf8();
    int group = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.startsWith('[')) {
            if (group >= 0)
                break;
            if (line == "[Desktop Entry]")
                group = i;
        } else if (group >= 0 && line.startsWith("Icon=")) {
            lines[i] = icon;
            return lines.join('\n');
        }
    }
    if (group < 0)
        return AText;
    lines.insert(group + 1, icon);
    return lines.join('\n');
}

// The product link: the desktop entry of the updater, else of the program, takes the icon and the product's name.
void ProductLinkWork(const QString& AIcon)
{
    const TOrmelDirs& d = GGlobalInfo.Dirs;
    if (d.Desktop.isEmpty() || d.Desktop == QLatin1String("/"))
        return;
    QDir appDir(d.AppDir);
    appDir.cdUp();
#ifdef Q_OS_WIN
    const QString updater = appDir.filePath(QStringLiteral("UpdateClient/UpdClient.exe"));
#else
    const QString updater = appDir.filePath(QStringLiteral("UpdateClient/UpdClient"));
#endif
    const QString program = QCoreApplication::applicationFilePath();
    const QDir desktop(d.Desktop);
    const QStringList entries = desktop.entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    auto find = [&](const QString& ATarget) -> QString {
        for (const QString& name : entries) {
            QFile f(desktop.filePath(name));
            if (f.open(QIODevice::ReadOnly)
                && QDir::cleanPath(DesktopEntryTarget(f.readAll())).compare(QDir::cleanPath(ATarget), Qt::CaseInsensitive) == 0)
                return name;
        }
        return {};
    };
    QString found = find(updater);
    if (found.isEmpty())
        found = find(program);
    if (found.isEmpty())
        return;
    QFile f(desktop.filePath(found));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = WithDesktopIcon(f.readAll(), AIcon);
    f.close();
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
    f.close();
    const QString named = QStringLiteral("Терво.desktop");
    if (found != named && !desktop.exists(named))
        QFile::rename(desktop.filePath(found), desktop.filePath(named));
}

} // namespace

bool PrepareDesktopLinks()
{
    if (GGlobalInfo.Files.OrmelIni.isEmpty() || GGlobalInfo.Dirs.AppDir.isEmpty())
        return false;
    const QString icon = GGlobalInfo.Dirs.AppDir + QStringLiteral("tervo.ico");
    const bool hasIcon = QFileInfo(icon).isFile();
    bool product = AutoActionDone("PrepareLinkForTervo2");
    if (!product && hasIcon) {
        ProductLinkWork(icon);
        MarkAutoActionDone("PrepareLinkForTervo2");
        product = true;
    }
    // the program's file holds no icon of its own here, so a link without the product's icon keeps its own
    if (product && hasIcon)
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
            app->setWindowIcon(QIcon(icon));
    return product;
}

void PrepareUserFiles()
{
    MigrateGridSettings(GGlobalInfo.Dirs);
    MoveSettingsBesideProgram();
    DelOldTeamViewer();
    InstallRedistPackages();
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

// The user's folders of a fresh home, the one-time migration of the older settings layout, and the
// look-up cache rule over the constant and the user's key.
#include "ClientFixture.h"

#include <QDir>
#include <QSettings>

using namespace ormel;
using namespace ormel::client;

namespace {

class GlobalInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureClientApp();
        GlobalInfo().Clear();
        InitDirs(FDir.filePath(QStringLiteral("home")), FDir.filePath(QStringLiteral("app")));
    }
    void WriteIni(const QByteArray& AText)
    {
        QFile f(GlobalInfo().Files.OrmelIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(AText);
    }
    QTemporaryDir FDir;
};

} // namespace

TEST_F(GlobalInfoTest, AFreshHomeGetsTheUserFoldersButNoPlugins)
{
    const QDir cfg(FDir.filePath(QStringLiteral("home/Ormdesk")));
    EXPECT_EQ(GlobalInfo().Dirs.UserCfgDir, cfg.path() + QLatin1Char('/'));
    QStringList made = cfg.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    made.sort();
    QStringList want {QStringLiteral("Logs"), QStringLiteral("Запросы"), QStringLiteral("Настройки"), QStringLiteral("Таблицы"),
        QStringLiteral("Формы")};
    want.sort();
    EXPECT_EQ(made, want);
    EXPECT_EQ(GlobalInfo().Files.OrmelIni, cfg.filePath(QStringLiteral("Настройки/Ormel.ini")));
    EXPECT_EQ(GlobalInfo().Dirs.PluginsUserCfg, cfg.filePath(QStringLiteral("Plugins/")));
}

TEST_F(GlobalInfoTest, TheOlderLayoutIsMigratedOnceWithABackup)
{
    WriteIni("[ConfigForm]\nMainFilterCB_Checked=FALSE\nDirPostEdit_Text=mayor\nlookupCacheCB_Checked=FALSE\nSRMODE=1\n"
             "[MainForm]\nFormScalePrc=125\nButtonBar_BgColor=255\nActiveReestr=7\n");
    TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    c.LoadClientConfigBeforeLogin();
    EXPECT_TRUE(c.SRMODE);
    c.LoadClientConfigAfterLogin();
    EXPECT_FALSE(c.MainFilter);
    EXPECT_EQ(c.DirPost, QStringLiteral("mayor"));
    EXPECT_EQ(c.ScaleSizePrc, 125);
    EXPECT_EQ(c.BgColor, 255);
    EXPECT_FALSE(c.LookupCache);
    EXPECT_TRUE(c.LookupCacheByUser);
    ASSERT_TRUE(QFile::exists(GlobalInfo().Files.OrmelIni + QStringLiteral(".bk")));
    EXPECT_TRUE(QSettings(GlobalInfo().Files.OrmelIni + QStringLiteral(".bk"), QSettings::IniFormat)
                    .childGroups()
                    .contains(QStringLiteral("ConfigForm")));
    {
        const QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        EXPECT_FALSE(ini.childGroups().contains(QStringLiteral("ConfigForm")));
        EXPECT_EQ(ini.value(QStringLiteral("UserConfig/MainFilter")).toString(), QStringLiteral("FALSE"));
        EXPECT_EQ(ini.value(QStringLiteral("UserConfig/DirPost")).toString(), QStringLiteral("mayor"));
        EXPECT_EQ(ini.value(QStringLiteral("UserConfig/FormScalePrc")).toInt(), 125);
        EXPECT_FALSE(ini.contains(QStringLiteral("MainForm/FormScalePrc")));
        EXPECT_EQ(ini.value(QStringLiteral("MainForm/ActiveReestr")).toInt(), 7);
    }
    // the next start reads the newer layout
    TOrmelClientConfig next;
    next.LoadClientConfigAfterLogin();
    EXPECT_FALSE(next.MainFilter);
    EXPECT_EQ(next.DirPost, QStringLiteral("mayor"));
    next.LoadClientConfigBeforeLogin();
    EXPECT_TRUE(next.SRMODE); // written as "TRUE", read back as on
}

TEST_F(GlobalInfoTest, TheLookupCacheConstantWinsOverTheUsersKey)
{
    struct Case {
        const char* Constant;
        const char* UserKey;
        bool Cache, ByUser;
    };
    for (const Case& c : {Case {"N", "TRUE", false, false}, Case {"Y", "FALSE", true, false}, Case {"n", "TRUE", false, false},
             Case {"I", "FALSE", false, true}, Case {"", "TRUE", true, true}}) {
        SCOPED_TRACE(std::string(c.Constant) + "/" + c.UserKey);
        WriteIni(QByteArray("[UserConfig]\nLookupCache=") + c.UserKey + "\n");
        TOrmelClientConfig config;
        config.LoadClientConfigAfterLogin(QString::fromLatin1(c.Constant));
        EXPECT_EQ(config.LookupCache, c.Cache);
        EXPECT_EQ(config.LookupCacheByUser, c.ByUser);
    }
}

namespace {

void Touch(const QString& APath, const QByteArray& AText = "x")
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AText);
}

QString AutoAction(const char* AKey)
{
    return QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat)
        .value(QStringLiteral("AutoActions/") + QString::fromLatin1(AKey))
        .toString();
}

} // namespace

// The plug-in folder of an older version beside the program: its old plug-ins go, the folder becomes "Plugins"
// once; only files of the folder itself are deleted, never what a link in it or a linked folder points at.
TEST_F(GlobalInfoTest, TheOlderPluginFolderLosesItsOldPlugInsAndBecomesThePlugInFolderOnce)
{
    const QDir app(FDir.filePath(QStringLiteral("app2")));
    const QString modules = app.filePath(QStringLiteral("Modules"));
    const QString outside = FDir.filePath(QStringLiteral("elsewhere/kept.olvplg"));
    Touch(outside);
    Touch(modules + QStringLiteral("/old.olvplg"));
    Touch(modules + QStringLiteral("/.hidden.olvplg"));
    Touch(modules + QStringLiteral("/new.so"));
    Touch(modules + QStringLiteral("/nested/deep.olvplg"));
    ASSERT_TRUE(QFile::link(outside, modules + QStringLiteral("/link.olvplg")));
    InitDirs(FDir.filePath(QStringLiteral("home")), app.path());
    EXPECT_EQ(GlobalInfo().Dirs.Plugins, app.filePath(QStringLiteral("Plugins/")));
    EXPECT_FALSE(QFileInfo::exists(modules));
    const QDir plugins(app.filePath(QStringLiteral("Plugins")));
    QStringList left = plugins.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList {QStringLiteral("link.olvplg"), QStringLiteral("nested"), QStringLiteral("new.so")}));
    EXPECT_TRUE(QFile::exists(plugins.filePath(QStringLiteral("nested/deep.olvplg"))));
    EXPECT_TRUE(QFile::exists(outside)) << "a link's target is not the program's";
    EXPECT_EQ(AutoAction("DelOldPlugins"), QStringLiteral("TRUE"));

    // done once: a "Modules" folder coming back later is left as it is
    QDir(app).removeRecursively();
    Touch(modules + QStringLiteral("/again.olvplg"));
    InitDirs(FDir.filePath(QStringLiteral("home")), app.path());
    EXPECT_TRUE(QFile::exists(modules + QStringLiteral("/again.olvplg")));
    EXPECT_EQ(GlobalInfo().Dirs.Plugins, app.filePath(QStringLiteral("Plugins/")));
}

TEST_F(GlobalInfoTest, AFailedRenameOfThePlugInFolderIsToldAndTriedAgainAndALinkedFolderIsLeftAlone)
{
    // "Plugins" taken by a file: the folder cannot take the name
    const QDir app(GlobalInfo().Dirs.AppDir);
    Touch(app.filePath(QStringLiteral("Modules/old.olvplg")));
    Touch(app.filePath(QStringLiteral("Plugins")));
    QStringList told;
    EXPECT_FALSE(DelOldPlugins([&](const QString& AText) { told << AText; }));
    EXPECT_EQ(told, QStringList {QStringLiteral("Не удалось переименовать папку с плагинами!")});
    EXPECT_TRUE(AutoAction("DelOldPlugins").isEmpty()) << "tried again at the next start";
    EXPECT_FALSE(QFile::exists(app.filePath(QStringLiteral("Modules/old.olvplg"))));
    QFile::remove(app.filePath(QStringLiteral("Plugins")));
    EXPECT_TRUE(DelOldPlugins([&](const QString& AText) { told << AText; }));
    EXPECT_EQ(told.size(), 1);

    // a "Modules" that is a link to a folder elsewhere is no folder of the program's
    QDir(app.filePath(QStringLiteral("Plugins"))).removeRecursively();
    WriteIni("");
    const QString elsewhere = FDir.filePath(QStringLiteral("elsewhere"));
    Touch(elsewhere + QStringLiteral("/foreign.olvplg"));
    ASSERT_TRUE(QFile::link(elsewhere, app.filePath(QStringLiteral("Modules"))));
    EXPECT_FALSE(DelOldPlugins([&](const QString& AText) { told << AText; }));
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/foreign.olvplg")));
    EXPECT_TRUE(QFileInfo(app.filePath(QStringLiteral("Modules"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(app.filePath(QStringLiteral("Plugins"))));
}

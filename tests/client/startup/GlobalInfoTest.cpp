// The user's folders of a fresh home, the one-time migration of the older settings layout, and the
// look-up cache rule over the constant and the user's key.
#include "ClientFixture.h"

#include <QDir>
#include <QSettings>

using namespace ormel;
using namespace ormel::client;

namespace {

// Points the process-wide GlobalInfo at a home and a program folder inside a temporary directory,
// with no server involved. The tests lay out files there, run a start-up step and look at what is
// left on disk and in the settings file, where the steps also keep their marks of being done.
class GlobalInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureClientApp();
        // GlobalInfo outlives a single test, so what the previous one left must go before the
        // folders are set.
        GlobalInfo().Clear();
        InitDirs(FDir.filePath(QStringLiteral("home")), FDir.filePath(QStringLiteral("app")));
    }
    // Replaces the whole settings file, so marks and keys written earlier are gone as well. The
    // folder it lies in was made by InitDirs.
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
    // Both lists are sorted the same way, so the comparison does not depend on the order in which
    // the folder is read.
    made.sort();
    QStringList want {QStringLiteral("Logs"), QStringLiteral("Запросы"), QStringLiteral("Настройки"), QStringLiteral("Таблицы"),
        QStringLiteral("Формы")};
    want.sort();
    EXPECT_EQ(made, want);
    EXPECT_EQ(GlobalInfo().Files.OrmelIni, cfg.filePath(QStringLiteral("Настройки/Ormel.ini")));
    // The path of the user's plug-in folder is set although the folder itself is not made.
    EXPECT_EQ(GlobalInfo().Dirs.PluginsUserCfg, cfg.filePath(QStringLiteral("Plugins/")));
}

TEST_F(GlobalInfoTest, TheOlderLayoutIsMigratedOnceWithABackup)
{
    // An older file: the keys of ConfigForm carry the names of form controls, and the scale and
    // the button colour lie among the window's own values in MainForm.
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
    // No constant is passed, so the user's old lookupCacheCB_Checked=FALSE decides, and
    // LookupCacheByUser says that it did.
    EXPECT_FALSE(c.LookupCache);
    EXPECT_TRUE(c.LookupCacheByUser);
    ASSERT_TRUE(QFile::exists(GlobalInfo().Files.OrmelIni + QStringLiteral(".bk")));
    // The backup must still have the old section, so it was taken from the file as it was before
    // the migration.
    EXPECT_TRUE(QSettings(GlobalInfo().Files.OrmelIni + QStringLiteral(".bk"), QSettings::IniFormat)
                    .childGroups()
                    .contains(QStringLiteral("ConfigForm")));
    {
        const QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        EXPECT_FALSE(ini.childGroups().contains(QStringLiteral("ConfigForm")));
        EXPECT_EQ(ini.value(QStringLiteral("UserConfig/MainFilter")).toString(), QStringLiteral("FALSE"));
        EXPECT_EQ(ini.value(QStringLiteral("UserConfig/DirPost")).toString(), QStringLiteral("mayor"));
        EXPECT_EQ(ini.value(QStringLiteral("UserConfig/FormScalePrc")).toInt(), 125);
        // Only the moved key leaves MainForm; ActiveReestr, which is no user setting, stays where
        // it was.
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
    // "Y" and "N" decide alone, in either letter case as "n" shows, and override the opposite user
    // key. With "I" or an empty constant the user's key counts: "I" with FALSE gives no cache, an
    // empty one with TRUE gives a cache, both marked as the user's choice.
    for (const Case& c : {Case {"N", "TRUE", false, false}, Case {"Y", "FALSE", true, false}, Case {"n", "TRUE", false, false},
             Case {"I", "FALSE", false, true}, Case {"", "TRUE", true, true}}) {
        SCOPED_TRACE(std::string(c.Constant) + "/" + c.UserKey);
        // The file is written anew and the config object is fresh in each pass, so no case sees
        // the values of another.
        WriteIni(QByteArray("[UserConfig]\nLookupCache=") + c.UserKey + "\n");
        TOrmelClientConfig config;
        config.LoadClientConfigAfterLogin(QString::fromLatin1(c.Constant));
        EXPECT_EQ(config.LookupCache, c.Cache);
        EXPECT_EQ(config.LookupCacheByUser, c.ByUser);
    }
}

namespace {

// Creates the missing parent folders and then writes the file, replacing an existing one. A path
// such as "Modules/nested/deep.olvplg" thus makes the nested folder too. A failed ASSERT leaves
// only this function; the calling test goes on.
void Touch(const QString& APath, const QByteArray& AText = "x")
{
    QDir().mkpath(QFileInfo(APath).absolutePath());
    QFile f(APath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(AText);
}

// Reads the mark a one-time step leaves in the settings; an empty string means that the step has
// not been completed.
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
    // A program folder of its own, because SetUp has already run InitDirs on "app"; this one can
    // be filled before InitDirs first sees it.
    const QDir app(FDir.filePath(QStringLiteral("app2")));
    const QString modules = app.filePath(QStringLiteral("Modules"));
    const QString outside = FDir.filePath(QStringLiteral("elsewhere/kept.olvplg"));
    Touch(outside);
    Touch(modules + QStringLiteral("/old.olvplg"));
    Touch(modules + QStringLiteral("/.hidden.olvplg"));
    Touch(modules + QStringLiteral("/new.so"));
    Touch(modules + QStringLiteral("/nested/deep.olvplg"));
    // The link has the ending of an old plug-in, so only its being a link keeps it from deletion.
    ASSERT_TRUE(QFile::link(outside, modules + QStringLiteral("/link.olvplg")));
    // InitDirs does the clean-up and the renaming itself; nothing else is called for it.
    InitDirs(FDir.filePath(QStringLiteral("home")), app.path());
    EXPECT_EQ(GlobalInfo().Dirs.Plugins, app.filePath(QStringLiteral("Plugins/")));
    EXPECT_FALSE(QFileInfo::exists(modules));
    const QDir plugins(app.filePath(QStringLiteral("Plugins")));
    // Hidden and System make the listing show dot files and broken links too, so a leftover
    // ".hidden.olvplg" would be seen.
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
    // The old plug-ins are deleted before the renaming is tried, so they are gone even though the
    // step as a whole failed.
    EXPECT_FALSE(QFile::exists(app.filePath(QStringLiteral("Modules/old.olvplg"))));
    QFile::remove(app.filePath(QStringLiteral("Plugins")));
    // With the name free the same step succeeds, and the unchanged count below shows that it told
    // nothing more.
    EXPECT_TRUE(DelOldPlugins([&](const QString& AText) { told << AText; }));
    EXPECT_EQ(told.size(), 1);

    // a "Modules" that is a link to a folder elsewhere is no folder of the program's
    QDir(app.filePath(QStringLiteral("Plugins"))).removeRecursively();
    // Empties the settings to drop the mark of the successful run. With the mark in place the step
    // would be skipped, and the link would not be tested at all.
    WriteIni("");
    const QString elsewhere = FDir.filePath(QStringLiteral("elsewhere"));
    Touch(elsewhere + QStringLiteral("/foreign.olvplg"));
    ASSERT_TRUE(QFile::link(elsewhere, app.filePath(QStringLiteral("Modules"))));
    EXPECT_FALSE(DelOldPlugins([&](const QString& AText) { told << AText; }));
    EXPECT_TRUE(QFile::exists(elsewhere + QStringLiteral("/foreign.olvplg")));
    // The link keeps its name and stays a link, and its target keeps its plug-in: the step neither
    // renames nor looks inside.
    EXPECT_TRUE(QFileInfo(app.filePath(QStringLiteral("Modules"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(app.filePath(QStringLiteral("Plugins"))));
}

// The old remote-support module goes only once the current one is there, from the user's "TeamViewer" folder and
// beside the program; a folder of its name stays, a link of its name goes as a link; done once.
TEST_F(GlobalInfoTest, TheOldRemoteSupportModuleGoesOnceTheCurrentOneIsThere)
{
    const QString user = GlobalInfo().Dirs.UserCfgDir + QStringLiteral("TeamViewer/");
    const QString app = GlobalInfo().Dirs.AppDir;
    const QString outside = FDir.filePath(QStringLiteral("elsewhere/TeamViewerQS_ru.exe"));
    Touch(outside);
    Touch(user + QStringLiteral("TeamViewerQS_ru.exe"));
    // Creating a file below this path makes a folder that bears the old module's name.
    Touch(app + QStringLiteral("TeamViewerQS_ru.exe/inside"));
    QStringList told;
    auto tell = [&](const QString& AText) { told << AText; };
    EXPECT_FALSE(DelOldTeamViewer(tell)) << "no current module: nothing is done";
    EXPECT_TRUE(QFile::exists(user + QStringLiteral("TeamViewerQS_ru.exe")));
    EXPECT_TRUE(AutoAction("DelOldTeamViewer").isEmpty());
    // a link of the current module's name is no module
    ASSERT_TRUE(QFile::link(outside, app + RemoteSupportModuleName()));
    EXPECT_FALSE(DelOldTeamViewer(tell));

    QFile::remove(app + RemoteSupportModuleName());
    // A real file in the user's folder is enough; the current module need not lie beside the
    // program as well.
    Touch(user + RemoteSupportModuleName());
    // The file has to go first, because QFile::link does not replace an existing one. From here on
    // the old name is a link to the file outside.
    QFile::remove(user + QStringLiteral("TeamViewerQS_ru.exe"));
    ASSERT_TRUE(QFile::link(outside, user + QStringLiteral("TeamViewerQS_ru.exe")));
    EXPECT_TRUE(DelOldTeamViewer(tell));
    // isSymLink looks at the link itself, whereas exists would follow it to its target.
    EXPECT_FALSE(QFileInfo(user + QStringLiteral("TeamViewerQS_ru.exe")).isSymLink());
    EXPECT_TRUE(QFile::exists(outside)) << "a link's target is not the program's";
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("TeamViewerQS_ru.exe/inside"))) << "a folder of the name stays";
    // Leaving the folder in place is no failure, so nothing is reported to the user.
    EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
    EXPECT_EQ(AutoAction("DelOldTeamViewer"), QStringLiteral("TRUE"));
    // The old module comes back while the current one is still there, so only the mark of the
    // earlier run can keep it.
    Touch(user + QStringLiteral("TeamViewerQS_ru.exe"));
    EXPECT_FALSE(DelOldTeamViewer(tell)) << "done once";
    EXPECT_TRUE(QFile::exists(user + QStringLiteral("TeamViewerQS_ru.exe")));
}

// The packages of "Redist": each run with "/VERYSILENT" until it ends with 0; the first that fails stops the rest
// and is run again at the next start; a link among them is not run.
TEST_F(GlobalInfoTest, ThePackagesAreSetUpInTurnUntilOneFailsAndEachOnlyOnce)
{
    const QString redist = GlobalInfo().Dirs.AppDir + QStringLiteral("Redist/");
    const QString log = FDir.filePath(QStringLiteral("ran.log"));
    // Writes a shell script that adds its own name and arguments to the log and ends with the
    // given code. It needs the execute bit to be started as a program.
    auto package = [&](const QString& APath, int ACode) {
        Touch(APath, QStringLiteral("#!/bin/sh\necho \"$(basename \"$0\") $*\" >> '%1'\nexit %2\n").arg(log).arg(ACode).toUtf8());
        QFile::setPermissions(APath, QFile::permissions(APath) | QFileDevice::ExeOwner);
    };
    // Gives the runs in the order they happened, or an empty list while no package has written the
    // log.
    auto ran = [&] {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    };
    package(redist + QStringLiteral("a.run"), 3);
    package(redist + QStringLiteral("b.run"), 0);
    package(FDir.filePath(QStringLiteral("elsewhere/c.run")), 0);
    ASSERT_TRUE(QFile::link(FDir.filePath(QStringLiteral("elsewhere/c.run")), redist + QStringLiteral("c.run")));
    Touch(redist + QStringLiteral("notes.txt"));
    QStringList errors;
    auto error = [&](const QString& AText) { errors << AText; };
    // "a.run" ends with 3, so nothing counts as set up and "b.run" is not reached.
    EXPECT_EQ(InstallRedistPackages(error), 0);
    EXPECT_EQ(ran(), QStringList {QStringLiteral("a.run /VERYSILENT")});
    EXPECT_EQ(errors,
        QStringList {QStringLiteral("При установке пакета \"a.run\" был возвращен код: 3. Возможно пакет небыл "
                                    "установлен корректно. Сообщите администратору!")});
    const QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    // Neither package is marked: one failed and the other did not run, so both are due at the next
    // start.
    EXPECT_FALSE(ini.contains(QStringLiteral("Redist/a.run")));
    EXPECT_FALSE(ini.contains(QStringLiteral("Redist/b.run")));

    package(redist + QStringLiteral("a.run"), 0);
    // The repaired "a.run" and then "b.run" make 2; the link "c.run" and "notes.txt" are not
    // counted. The call after it finds both marked and gives 0.
    EXPECT_EQ(InstallRedistPackages(error), 2);
    EXPECT_EQ(InstallRedistPackages(error), 0);
    // "a.run" appears twice, once for the failure and once for the success, and "b.run" once.
    EXPECT_EQ(ran(),
        (QStringList {
            QStringLiteral("a.run /VERYSILENT"), QStringLiteral("a.run /VERYSILENT"), QStringLiteral("b.run /VERYSILENT")}));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat).value(QStringLiteral("Redist/b.run")).toString(),
        QStringLiteral("TRUE"));
}

// With the product's icon beside the program, the desktop entry of the updater (before the program's own) takes
// it and the product's name, once; entries of other programs and links are left as they are.
TEST_F(GlobalInfoTest, TheProductsIconGoesToTheDesktopEntryOfTheUpdaterOnce)
{
    TOrmelDirs& d = GlobalInfo().Dirs;
    // The desktop folder is set by hand, so the entries of the user who runs the tests are neither
    // read nor changed.
    d.Desktop = FDir.filePath(QStringLiteral("desktop/"));
    // The updater is expected in a folder next to the program's, hence one level up from AppDir.
    QDir parent(d.AppDir);
    parent.cdUp();
    const QString updater = parent.filePath(QStringLiteral("UpdateClient/UpdClient"));
    const QString program = QCoreApplication::applicationFilePath();
    // The program's own entry, with a quoted path and an argument after it. It would be the second
    // choice and has to stay as it is while the updater has an entry.
    const QByteArray ownEntry
        = "[Desktop Entry]\nType=Application\nName=Реестр\nExec=\"" + program.toUtf8() + "\" --x\nIcon=old\n";
    Touch(d.Desktop + QStringLiteral("own.desktop"), ownEntry);
    Touch(d.Desktop + QStringLiteral("other.desktop"), "[Desktop Entry]\nName=Другая\nExec=/usr/bin/other\n");
    Touch(FDir.filePath(QStringLiteral("elsewhere/linked.desktop")), "[Desktop Entry]\nExec=" + updater.toUtf8() + "\n");
    // By name this link comes first and it leads to an entry of the updater, so a step that
    // followed links would take it.
    ASSERT_TRUE(QFile::link(FDir.filePath(QStringLiteral("elsewhere/linked.desktop")), d.Desktop + QStringLiteral("a.desktop")));
    // The second section has an Icon of its own, which shows whether the change is confined to the
    // main section.
    Touch(d.Desktop + QStringLiteral("updater.desktop"),
        "[Desktop Entry]\nType=Application\nName=Обновление\nExec=" + updater.toUtf8() + "\n[Desktop Action x]\nIcon=keep\n");
    EXPECT_FALSE(PrepareDesktopLinks()) << "no product icon: nothing is done";
    EXPECT_TRUE(AutoAction("PrepareLinkForTervo2").isEmpty());

    Touch(d.AppDir + QStringLiteral("tervo.ico"));
    EXPECT_TRUE(PrepareDesktopLinks());
    EXPECT_EQ(AutoAction("PrepareLinkForTervo2"), QStringLiteral("TRUE"));
    QStringList entries = QDir(d.Desktop).entryList({QStringLiteral("*.desktop")}, QDir::Files | QDir::System);
    entries.sort();
    // "updater.desktop" is gone and "Терво.desktop" has taken its place; the other three keep
    // their names.
    EXPECT_EQ(entries,
        (QStringList {QStringLiteral("a.desktop"), QStringLiteral("other.desktop"), QStringLiteral("own.desktop"),
            QStringLiteral("Терво.desktop")}));
    QFile product(d.Desktop + QStringLiteral("Терво.desktop"));
    ASSERT_TRUE(product.open(QIODevice::ReadOnly));
    // The new Icon line stands right after the first section header and all the rest is unchanged.
    // The product's name went into the file name only: Name still reads as before.
    EXPECT_EQ(product.readAll(),
        "[Desktop Entry]\nIcon=" + (d.AppDir + QStringLiteral("tervo.ico")).toUtf8()
            + "\nType=Application\nName=Обновление\nExec=" + updater.toUtf8() + "\n[Desktop Action x]\nIcon=keep\n");
    QFile own(d.Desktop + QStringLiteral("own.desktop"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), ownEntry);
    QFile linked(FDir.filePath(QStringLiteral("elsewhere/linked.desktop")));
    ASSERT_TRUE(linked.open(QIODevice::ReadOnly));
    // The file behind the link was not written to either.
    EXPECT_FALSE(linked.readAll().contains("Icon="));
    EXPECT_FALSE(qApp->windowIcon().isNull());

    // done once: the program's own entry, now the first, is not changed at the next start
    QFile::remove(d.Desktop + QStringLiteral("Терво.desktop"));
    // A repeated call still returns true; that it did nothing shows only in the unchanged entry.
    EXPECT_TRUE(PrepareDesktopLinks());
    // The file was read to its end above, so it is closed and opened again to read the present
    // content from the start.
    own.close();
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), ownEntry);
}

// Loading the plug-in folders: what loads, what is listed as incompatible or unsafe and never opened,
// duplicates, and a plug-in switched off when it fails on a form.
#include "PluginFixture.h"
#include "client/plugins/PluginMainForm.h"
#include "client/plugins/PluginMenus.h"
#include "client/services/data/DBFiles.h"
#include "client/startup/GlobalInfo.h"
#include "db/MemDataSet.h"
#include "ui/OrmelGrid.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <unistd.h>

using namespace ormel;
using namespace ormel::client::plugins;
using namespace ormel::test;

// Base classes are built in the order listed and before the members, so WidgetAppFirst is ready
// when the services fixture and the recorder are constructed, and Folder comes last.
class PluginManagerTest : public WidgetAppFirst, public LocalServicesFixture, public PluginRecorder {
protected:
    void SetUp() override
    {
        // The services start before the plug-ins are attached; TearDown undoes the two steps in
        // reverse, so the plug-ins are detached while the services still stand.
        LocalServicesFixture::SetUp();
        AttachPlugins();
        Manager().SetPluginFolders({Folder.Path()});
    }
    void TearDown() override
    {
        DetachPlugins();
        LocalServicesFixture::TearDown();
    }
    TPluginManager& Manager() { return GetPluginManager(); }
    void Load() { Manager().LoadPlugins(Folder.Path(), QStringLiteral("so")); }
    QString Listed() const { return Dialogs.join(QStringLiteral("\n")); }

    PluginFolder Folder;
};

TEST_F(PluginManagerTest, ThePlugInLoadsAndSaysWhoItIs)
{
    Load(); // an empty folder: nothing, no dialog
    EXPECT_EQ(Manager().GetCount(), 0);
    EXPECT_TRUE(Dialogs.isEmpty());

    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    Load();
    ASSERT_EQ(Manager().GetCount(), 1);
    const IPlugin p = Manager().GetPlugin(0);
    EXPECT_EQ(p->GetName(), QStringLiteral("Тестовый плагин"));
    EXPECT_EQ(p->GetVersion(), QStringLiteral("1.2.3"));
    EXPECT_EQ(p->GetGUID(), QStringLiteral("{6E1F3C2A-5B4D-4E8F-9A1B-2C3D4E5F6A7B}"));
    EXPECT_EQ(p->GetIndex(), 0);
    EXPECT_EQ(LoadedPluginsDescription(), QStringList {QStringLiteral("Тестовый плагин (1.2.3)")});
    // The whole log is compared, so a second initialisation or an unexpected call fails the check
    // as surely as a missing one.
    EXPECT_EQ(Folder.Log(QStringLiteral("TestPlugin")), QStringList {QStringLiteral("InitPluginCore 30")});
    EXPECT_TRUE(Dialogs.isEmpty());

    // no connection text reaches a plug-in; notifications reach its main object
    EXPECT_TRUE(Manager().InitDBConnections(QString()));
    Manager().SendGlobalNotification(QStringLiteral("CHANGE_SKIN"));
    EXPECT_EQ(Folder.Log(QStringLiteral("TestPlugin")),
        (QStringList {
            QStringLiteral("InitPluginCore 30"), QStringLiteral("InitDBConnection 0"), QStringLiteral("Notify CHANGE_SKIN")}));

    Manager().UnloadPlugin(0); // the list stays usable
    EXPECT_EQ(Manager().GetCount(), 0);
    EXPECT_FALSE(Manager().InitDBConnections(QString()));
}

// Mixes one working copy with two failures of different kinds: a file that is no library, and a
// library that lacks the entry procedure.
TEST_F(PluginManagerTest, WhatIsNotAPlugInIsListedAndTheRestLoads)
{
    Folder.Add(TestPluginPath(), QStringLiteral("Good"));
    QFile text(Folder.Path() + QStringLiteral("/x.so"));
    text.open(QIODevice::WriteOnly);
    text.write("not a library");
    text.close();
    Folder.Add(NoInitPluginPath(), QStringLiteral("NoInit"));
    Load();
    EXPECT_EQ(Manager().GetCount(), 1);
    ASSERT_EQ(Dialogs.size(), 1);
    const QString d = Dialogs.front();
    EXPECT_TRUE(d.startsWith(QStringLiteral("Отключение плагинов|Следующие плагины были отключены из-за несовместимости: \r")));
    // Just the file name is checked here, since the reason after the colon is not fixed by the
    // test; NoInit's line is compared down to its line end.
    EXPECT_TRUE(d.contains(QStringLiteral("  \a x.so: "))) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("  \a NoInit.so: Не найдена указанная процедура (Zorv_InitPluginCore)\r\n")));
}

// A library that runs leaves a .loaded mark beside itself, so refusal is proved twice: by the
// listed message and by the missing mark.
TEST_F(PluginManagerTest, UnsafeFilesAreNeverOpened)
{
    const QString groupWritable = Folder.Add(TestPluginPath(), QStringLiteral("GroupWritable"));
    // 0770 gives the group the write bit that 0700 lacks; others still have no rights, so the
    // group's right alone is what gets this copy refused.
    chmod(QFile::encodeName(groupWritable).constData(), 0770);
    bool otherOwner = false;
    if (getuid() == 0) { // only the administrator can give a file away
        const QString foreign = Folder.Add(TestPluginPath(), QStringLiteral("Foreign"));
        // chown may fail even for the administrator, so the flag holds its result and the checks
        // of Foreign run just when the owner has really changed.
        otherOwner = chown(QFile::encodeName(foreign).constData(), 65534, 65534) == 0;
    }
    QTemporaryDir outside;
    const QString outsideCopy = outside.path() + QStringLiteral("/Outside.so");
    QFile::copy(TestPluginPath(), outsideCopy);
    // The folder holds a link while the library itself lies outside it; the link is refused with
    // the same message.
    QFile::link(outsideCopy, Folder.Path() + QStringLiteral("/Outside.so"));
    Load();
    EXPECT_EQ(Manager().GetCount(), 0);
    const QString d = Listed();
    const QString unsafe = QStringLiteral(": небезопасные права доступа к файлу");
    EXPECT_TRUE(d.contains(QStringLiteral("GroupWritable.so") + unsafe)) << d.toStdString();
    EXPECT_TRUE(d.contains(QStringLiteral("Outside.so") + unsafe));
    EXPECT_FALSE(Folder.Loaded(QStringLiteral("GroupWritable")));
    EXPECT_FALSE(QFile::exists(outside.path() + QStringLiteral("/Outside.loaded")));
    if (otherOwner) {
        EXPECT_TRUE(d.contains(QStringLiteral("Foreign.so") + unsafe));
        EXPECT_FALSE(Folder.Loaded(QStringLiteral("Foreign")));
    }
    // a folder others may write into makes every file in it unsafe
    Dialogs.clear();
    // The file's own group right is taken back first, so the refusal that follows comes from the
    // folder's 0777 and not from the mode of this copy.
    chmod(QFile::encodeName(groupWritable).constData(), 0700);
    chmod(QFile::encodeName(Folder.Path()).constData(), 0777);
    Load();
    EXPECT_EQ(Manager().GetCount(), 0);
    EXPECT_TRUE(Listed().contains(QStringLiteral("GroupWritable.so") + unsafe));
    chmod(QFile::encodeName(Folder.Path()).constData(), 0700);
}

// First and Second are copies of one library and report the same GUID, so one of them is dropped
// without a dialog. With noinfo=1 the copies give no identifier to compare, and both stay.
TEST_F(PluginManagerTest, DuplicatesGoSilentlyUnlessTheyHaveNoIdentifier)
{
    Folder.Add(TestPluginPath(), QStringLiteral("First"));
    Folder.Add(TestPluginPath(), QStringLiteral("Second"));
    Load();
    EXPECT_EQ(Manager().GetCount(), 1);
    EXPECT_TRUE(Dialogs.isEmpty());
    // Empties the list so that the second half counts from zero: 2 copies, not 3.
    Manager().UnloadAll();

    PluginFolder other;
    Manager().SetPluginFolders({other.Path()});
    other.Add(TestPluginPath(), QStringLiteral("A"), QStringLiteral("noinfo=1\n"));
    other.Add(TestPluginPath(), QStringLiteral("B"), QStringLiteral("noinfo=1\n"));
    Manager().LoadPlugins(other.Path(), QStringLiteral("so"));
    EXPECT_EQ(Manager().GetCount(), 2);
}

// Adds a main window with a grid over three rows for plug-ins to extend and read. Window and View
// come from a base class and Data is a member here, so Data is destroyed before Window; a view
// left to its parent would outlive the data set it shows, which is why TearDown deletes it.
class PluginMainWindowTest : public PluginManagerTest, public MainWindowStandIn {
protected:
    void SetUp() override
    {
        PluginManagerTest::SetUp();
        Data.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        Data.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
        Data.Open();
        for (int i = 1; i <= 3; ++i)
            Data.AppendRecord({Variant(i), Variant(QStringLiteral("Объект %1").arg(i))});
        View = new ui::TOrmelGridDBTableView(&Window);
        View->SetDataSet(&Data);
        // One entry is there beforehand, so the test can tell a command put in the first place
        // from one added at the end.
        Popup->addAction(QStringLiteral("Обновить"));
    }
    void TearDown() override
    {
        // The plug-ins' objects for this window go first, while the window, its view and the
        // services still exist.
        Manager().UnInitFormPlugins(&Window);
        delete View; // before the dataset it shows
        View = nullptr;
        PluginManagerTest::TearDown();
    }
    // Finds a top menu item by its exact caption; returns nullptr when there is none, so the
    // caller tests the result before using it.
    QAction* TopItem(const QString& ACaption)
    {
        for (QAction* a : Window.menuBar()->actions())
            if (a->text() == ACaption)
                return a;
        return nullptr;
    }

    db::TMemDataSet Data;
};

TEST_F(PluginMainWindowTest, ThePlugInExtendsTheMainWindowAndReadsItsRegister)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    Load();
    Manager().InitFormPlugins(&Window, Host->Intf<IOPMainForm>(), pbMain);
    Manager().InitFormPlugins(&Window, Host->Intf<IOPMainForm>(), pbMain); // a form is offered once
    EXPECT_TRUE(Dialogs.isEmpty()) << Listed().toStdString();

    QAction* tools = TopItem(QStringLiteral("Plugin tools"));
    ASSERT_TRUE(tools && tools->menu());
    const QList<QAction*> children = tools->menu()->actions();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0]->text(), QStringLiteral("Say hello"));
    EXPECT_EQ(children[1]->text(), QStringLiteral("Plugin action"));
    EXPECT_EQ(Popup->actions().front()->text(), QStringLiteral("Plugin row command")); // index 1: the first place
    EXPECT_EQ(Window.menuBar()->actions().size(), 1); // the refused menu 3 added nothing

    children[0]->trigger();
    children[1]->trigger();
    // The window was offered twice, yet its InitMainForm entry stands once. Data 3 first 1 matches
    // the three rows from SetUp, whose first ID is 1, and the last two entries come from the two
    // triggers above.
    EXPECT_EQ(Folder.Log(QStringLiteral("TestPlugin")),
        (QStringList {QStringLiteral("InitPluginCore 30"), QStringLiteral("InitMainForm reestr 0"),
            QStringLiteral("Menu 3 refused"), QStringLiteral("Data 3 first 1"), QStringLiteral("Click Say hello"),
            QStringLiteral("Execute action")}));
    EXPECT_TRUE(Manager().GetFormPluginObj(&Window, QStringLiteral("{6E1F3C2A-5B4D-4E8F-9A1B-2C3D4E5F6A7B}")));
    // The GUID is matched with regard to case: the same digits with lower-case letters find
    // nothing.
    EXPECT_FALSE(Manager().GetFormPluginObj(&Window, QStringLiteral("{6e1f3c2a-5b4d-4e8f-9a1b-2c3d4e5f6a7b}")));
}

// Broken gets a GUID of its own because with the shared one the two copies would count as
// duplicates and one would go before the window is offered.
TEST_F(PluginMainWindowTest, APlugInFailingOnTheMainWindowIsSwitchedOff)
{
    Folder.Add(
        TestPluginPath(), QStringLiteral("Broken"), QStringLiteral("failmain=1\nguid={11111111-2222-3333-4444-555555555555}\n"));
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    Load();
    ASSERT_EQ(Manager().GetCount(), 2);
    Manager().InitFormPlugins(&Window, Host->Intf<IOPMainForm>(), pbMain);
    EXPECT_EQ(Manager().GetCount(), 1);
    EXPECT_EQ(Manager().GetPlugin(0)->GetGUID(), QStringLiteral("{6E1F3C2A-5B4D-4E8F-9A1B-2C3D4E5F6A7B}"));
    ASSERT_EQ(Dialogs.size(), 1);
    EXPECT_EQ(Dialogs.front(),
        QStringLiteral(
            "Отключение плагинов|Слудеющие плагины были отключены из-за некорректной работы:\r\rBroken: main window refused"));
    // a form without the kind's interface: every plug-in with that export goes
    QObject stranger;
    Dialogs.clear();
    Manager().InitFormPlugins(&stranger, Host->Intf<IOPGrid>(), pbSpis);
    EXPECT_TRUE(Dialogs.isEmpty()); // the test plug-in has no list export
    EXPECT_EQ(Manager().GetCount(), 1);
}

// A stored file goes to the loaded plug-in whose GUID matches and that shows files.
TEST_F(PluginManagerTest, AStoredFileGoesToTheViewerPlugInByItsGUID)
{
    // Plain has a GUID but no viewer setting: the second case below finds it by GUID and then
    // reports that it cannot show files.
    Folder.Add(TestPluginPath(), QStringLiteral("Plain"), QStringLiteral("guid={11111111-2222-3333-4444-555555555555}\n"));
    Folder.Add(
        TestPluginPath(), QStringLiteral("Viewer"), QStringLiteral("guid={758B1C48-0000-0000-0000-000000000001}\nviewer=1\n"));
    // a plug-in in the user's own folder is not the program's: it stays out
    PluginFolder users;
    users.Add(TestPluginPath(), QStringLiteral("Users"), QStringLiteral("guid={99999999-2222-3333-4444-555555555555}\n"));
    client::TOrmelDirs& dirs = client::GlobalInfo().Dirs;
    // Dirs is global state, so this copy is put back right after loading, before an ASSERT can
    // leave the test.
    const client::TOrmelDirs saved = dirs;
    dirs.Plugins = Folder.Path();
    dirs.PluginsUserCfg = users.Path() + QLatin1Char('/');
    LoadAllPlugins(); // as at start-up: the services see what loaded
    dirs = saved;
    EXPECT_FALSE(users.Loaded(QStringLiteral("Users")));
    ASSERT_EQ(Manager().GetCount(), 2);
    ASSERT_TRUE(bool(client::services::LoadedPlugins()));

    client::services::ViewFileByPlugin(QStringLiteral("758B1C48-0000-0000-0000-000000000001"), 42); // braces added
    client::services::ViewFileByPlugin(QStringLiteral("{758B1C48-0000-0000-0000-000000000001}"), 7);
    EXPECT_EQ(Folder.Log(QStringLiteral("Viewer")),
        (QStringList {QStringLiteral("InitPluginCore 30"), QStringLiteral("ViewFile 42"), QStringLiteral("ViewFile 7")}));
    EXPECT_TRUE(TitledBoxes.isEmpty());

    // The cases fail at different stages: the first is rejected as a wrong GUID, the second finds
    // a plug-in that is no viewer, and the third spells the viewer's GUID in lower case, which
    // matches nothing.
    const struct {
        const char* GUID;
        const char* Box;
    } cases[] = {
        {"", "Просмотр файла|Неверный GUID плагина"},
        {"{11111111-2222-3333-4444-555555555555}",
            "Просмотр файла|Невозможно открыть файл. Плагин не поддерживает просмотр файлов."},
        {"{758b1c48-0000-0000-0000-000000000001}", "Просмотр файла|Невозможно открыть файл. Подходящий плагин не найден."},
    };
    for (const auto& c : cases) {
        TitledBoxes.clear();
        client::services::ViewFileByPlugin(QString::fromUtf8(c.GUID), 5);
        EXPECT_EQ(TitledBoxes, QStringList {QString::fromUtf8(c.Box)}) << c.GUID;
    }
    EXPECT_EQ(Folder.Log(QStringLiteral("Viewer")).size(), 3); // none of them reached the viewer
}

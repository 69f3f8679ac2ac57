// What the main window tells a user about what he cannot do, over a real ormhost on the demo database:
// for a user with no rights at all the register buttons are off and say why, and the journals he may
// not open are off in the menu before a click, where the administrator has them on; a command that
// lacks a setting says where the setting is.
#include "MainWindowFixture.h"
#include "client/services/core/Constants.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenus.h"
#include "client/shell/MainReestrPage.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class UserWithoutRightsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // a clerk of no group, with no rights of its own
        PgConn c = Db();
        PgExec(c.get(),
            "insert into AdmUsers (ID, Name, FullName, AdmSpUserOtdel_ID, IsUser, SpBase_ID, IsActive, IsGrandAdmin,"
            " cfgSpMenuGroup_ID, AddUser_ID, AddDat, ActivateUser_ID, ActivateDat) values (91, 'clerk0', 'Новый сотрудник', 2,"
            " 'Y', 1, 'Y', 'N', 101, 1, now(), 1, now())");
    }
    static QAction* MenuItem(TMain& AMain, const char* AName)
    {
        return AMain.menuBar()->findChild<QAction*>(QString::fromLatin1(AName));
    }
};

TEST_F(UserWithoutRightsTest, ButtonsAndJournalsAreOffAndSayWhy)
{
    // the administrator: the journal of all payment documents and a register's journal are on
    {
        TMain main(*FDM);
        for (const char* item : {"AllPlatItem", "NImportPlat"}) {
            QAction* a = MenuItem(main, item);
            ASSERT_NE(a, nullptr) << item;
            main.Reestrs->Menus->Apply(QStringLiteral("OperN"), main.Reestrs->Menus->Context());
            EXPECT_TRUE(a->isEnabled()) << item;
        }
        EXPECT_TRUE(main.Reestrs->ActionAdd->isEnabled());
    }

    LogInAs(91, QStringLiteral("clerk0"));
    TMain main(*FDM);
    TMainReestrPage& page = *main.Reestrs;
    EXPECT_EQ(page.ReestrMenuItem, nullptr);
    // no register can be opened: every register button is off and its hint says what is missing
    for (QAction* a : {page.ActionCard, page.ActionAdd, page.ActionAddAs, page.ActionFilter, page.ActionClearFilter,
             page.ActionTree, page.ActionPrint, page.ActionExport, page.ActionRefresh}) {
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(a->toolTip().contains(QStringLiteral("Откройте реестр в дереве реестров слева")))
            << a->objectName().toStdString() << ": " << a->toolTip().toStdString();
        EXPECT_FALSE(a->statusTip().isEmpty()) << a->objectName().toStdString();
    }
    EXPECT_FALSE(page.AddBtn->isEnabled());
    // the button's own hint stays in front of the reason
    EXPECT_TRUE(page.ActionAdd->toolTip().startsWith(QStringLiteral("Добавить новую карточку — ")));

    // the payment journals are off before a click, with the reason on the status line
    main.Reestrs->Menus->Apply(QStringLiteral("OperN"), main.Reestrs->Menus->Context());
    for (const char* item : {"AllPlatItem", "NImportPlat"}) {
        QAction* a = MenuItem(main, item);
        ASSERT_NE(a, nullptr) << item;
        EXPECT_FALSE(a->isEnabled()) << item;
        EXPECT_EQ(a->statusTip(), QStringLiteral("У Вас нет прав на просмотр журнала платежных документов")) << item;
    }
    // a payment register's own journal of documents as well
    int journals = 0;
    for (QAction* a : main.menuBar()->findChildren<QAction*>())
        if (PayJournalItemReestr(a->objectName()) > 0 && PayJournalItemReestr(a->objectName()) != 240) {
            ++journals;
            EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
        }
    EXPECT_GT(journals, 0);
}

// "Отобразить сведения из ArcView" without the default cadastral district names the menu item where it
// is set, and that item is in the main window's menu.
TEST_F(MainWindowTest, TheArcViewCommandSaysWhereItsDistrictIsSet)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "update Const set Val = '' where lower(WorkName) = 'defarea'");
    }
    services::ClearConstCache();
    TMain main(*FDM);
    QAction* command = main.menuBar()->findChild<QAction*>(QStringLiteral("NArcView1"));
    ASSERT_NE(command, nullptr);
    Errors.clear();
    command->trigger();
    ASSERT_EQ(Errors.size(), 1) << Errors.join('|').toStdString();
    const QString text = Errors.front();
    EXPECT_TRUE(text.contains(QStringLiteral("«Настройка» → «Константы», константа «DefArea»"))) << text.toStdString();
    // the way it names is there: the menu "Настройка" holds "Константы", which opens the constants
    QMenu* settings = main.Reestrs->Menus->Menu(QStringLiteral("SettingsMenu"));
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->title(), QStringLiteral("Настройка"));
    QAction* consts = main.Reestrs->Menus->Item(QStringLiteral("ConstN"));
    ASSERT_NE(consts, nullptr);
    EXPECT_EQ(consts->text(), QStringLiteral("Константы"));
    EXPECT_TRUE(settings->actions().contains(consts));
    EXPECT_EQ(std::stoi(Sql("select count(*) from Const where Name = 'DefArea'")), 1) << "the constant is listed by that name";
}

// A list's code column is as wide as its codes: the land leases' nine-digit codes are shown whole.
TEST_F(MainWindowTest, TheCodeColumnShowsWholeCodes)
{
    TMain main(*FDM);
    main.resize(1366, 768);
    main.show();
    TMainReestrPage& page = *main.Reestrs;
    for (const int node : {11, 2}) { // "Аренда земли", "Нежилые помещения"
        SCOPED_TRACE(node);
        QTreeWidgetItem* item = page.FindNode(node);
        ASSERT_NE(item, nullptr);
        page.InitReestrMenuNode(item);
        ASSERT_NE(page.cxDBGrid, nullptr);
        ASSERT_GT(page.cxDBGrid->model()->rowCount(), 0);
        const int c = page.cxDBGrid->Model().ColumnOfField(QStringLiteral("ID"));
        ASSERT_GE(c, 0);
        QHeaderView* header = page.cxDBGrid->header();
        ASSERT_FALSE(header->isSectionHidden(c));
        int widest = 0;
        for (int r = 0; r < page.cxDBGrid->model()->rowCount(); ++r) {
            const QString code = page.cxDBGrid->model()->index(r, c).data().toString();
            widest = std::max(widest, page.cxDBGrid->fontMetrics().horizontalAdvance(code));
        }
        EXPECT_GE(header->sectionSize(c), widest + 8) << "the widest code is cut";
        EXPECT_GE(header->sectionSize(c), static_cast<QAbstractItemView*>(page.cxDBGrid)->sizeHintForColumn(c));
    }
}

} // namespace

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

// The runs of a payment register's branch are greyed before a click for a user who holds their right
// for no scope their window offers, and on for one who holds it for some (here the penalties of one
// subject in register 200); the journal of automatic operations is greyed without the view of its table.
// A greyed item says why in its hint and on the status line.
TEST_F(UserWithoutRightsTest, ThePaymentRunsAndTheirJournalAreGreyedWithoutTheirRights)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID,"
            " AdmSpOper_ID, TableName, SpTableName, WithBase) values (9701, 9701, null, 'Пени по субъекту', 'UNP200PenjaSubj',"
            " 200, null, null, 15701, null, null, 0);"
            " insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, IsDel)"
            " values (9701, 91, 9701, 0, 0, 'N', 'N')");
    }
    struct TCase {
        const char* Item;
        bool Clerk; // on for the clerk
    };
    const TCase cases[] = {
        {"N76", true}, // register 200: the penalties, the one right the clerk holds
        {"N75", false}, // its accrual of the payment
        {"N186", false}, // its balance
        {"N78", false}, // its distribution by contracts
        {"N188", false}, // by subjects
        {"N74", false}, // its journal of automatic operations
        {"N148", false}, // register 201: the penalties
        {"N145", false}, // its journal of automatic operations
    };
    {
        TMain main(*FDM);
        main.Reestrs->Menus->Apply(QStringLiteral("Arenda1"), main.Reestrs->Menus->Context());
        for (const TCase& c : cases) {
            QAction* a = MenuItem(main, c.Item);
            ASSERT_NE(a, nullptr) << c.Item;
            EXPECT_TRUE(a->isEnabled()) << "the administrator: " << c.Item;
            EXPECT_TRUE(a->statusTip().isEmpty()) << c.Item;
            EXPECT_EQ(a->toolTip(), a->text()) << "an item on has no reason for a hint: " << c.Item;
        }
    }

    LogInAs(91, QStringLiteral("clerk0"));
    TMain main(*FDM);
    main.Reestrs->Menus->Apply(QStringLiteral("Arenda1"), main.Reestrs->Menus->Context());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        QAction* a = MenuItem(main, c.Item);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), c.Clerk);
        if (c.Clerk) {
            EXPECT_TRUE(a->statusTip().isEmpty());
            continue;
        }
        EXPECT_TRUE(a->statusTip().startsWith(QStringLiteral("У Вас нет прав на "))) << a->statusTip().toStdString();
        EXPECT_EQ(a->toolTip(), a->statusTip());
        QMenu* sub = qobject_cast<QMenu*>(a->parent());
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->toolTipsVisible()) << "the submenu shows its items' hints";
    }
    EXPECT_EQ(MenuItem(main, "N74")->statusTip(),
        QStringLiteral("У Вас нет прав на просмотр журнала автоматических операций этого реестра платежей"));
    EXPECT_EQ(MenuItem(main, "N75")->statusTip(),
        QStringLiteral("У Вас нет прав на выполнение операции «Автоматическое начисление платы» в этом реестре платежей"));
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

// The register's buttons are never squeezed into cut captions: in a narrow window the last show their icons,
// in a wide one every button has its caption.
TEST_F(MainWindowTest, TheRegisterButtonsKeepWholeCaptionsOrShowTheirIcons)
{
    TMain main(*FDM);
    TMainReestrPage& page = *main.Reestrs;
    page.InitReestrMenuNode(page.FindNode(2)); // "Нежилые помещения"
    for (const int width : {1024, 1280, 1366, 1920}) {
        SCOPED_TRACE(width);
        main.resize(width, 768);
        main.show();
        for (int i = 0; i < 10; ++i)
            QApplication::processEvents();
        int captions = 0, shown = 0;
        for (QToolButton* b : page.ReestrBtnPanel->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            if (!b->isVisible())
                continue;
            ++shown;
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString() << " is squeezed";
            captions += b->toolButtonStyle() != Qt::ToolButtonIconOnly;
        }
        ASSERT_GT(shown, 5);
        if (width == 1920) {
            EXPECT_EQ(captions, shown);
        } else if (width == 1024) {
            EXPECT_LT(captions, shown);
        }
    }
}

} // namespace

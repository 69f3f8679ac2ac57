// The list of property objects in the program over a real ormhost on the demo database: the menu opens it
// with its register's rows; a sub-object opens on its main object with its tree; the buttons and the count
// follow the selection; the plug-ins' menu is the grid's popup alone; the export of the selection writes
// the selected rows only.
#include "client/objects/AppartSpisForm.h"
#include "MainWindowFixture.h"
#include "UiTestApp.h"
#include "client/plugins/PluginSpisForm.h"
#include "client/plugins/PluginTypes.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/exports/UniModule.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The tests drive the property list without a user. FMain supplies the system queries and FData
// the rows, while the forms are locals of the test and so are gone before TearDown drops the two.
// Expected numbers come from Count, which asks the database directly, so the list is checked
// against something other than its own dataset.
class AppartSpisTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function, so the failure has to
        // be looked up here before the hooks are installed on a half-built fixture.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
    void TearDown() override
    {
        // The dataset goes first, then the main window, which was built on the base fixture's FDM;
        // both must be gone before the base takes its own things down.
        FData.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Opens a connection of its own on each call. std::stoi throws on text that does not start
    // with a number, so the query has to give one numeric value, as count(*) or an ID does.
    int Count(const std::string& ASQL)
    {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), ASQL));
    }
    // The list of all property objects on a new dataset of the register query, opened as the opener does.
    std::unique_ptr<objects::TAppartSpisFrm> OpenList(int AInitID = 0, const QString& AWhere = {}, bool ASubForm = false)
    {
        // Built on the first call and kept, so a test that opens two lists has one main window.
        if (!FMain)
            FMain = std::make_unique<TMain>(*FDM); // the system queries come with the main window
        // A second call destroys the dataset the earlier list was opened on, so a test finishes
        // reading its first list before it opens the next.
        FData = services::GetNewReestrDataSet(2);
        auto list = std::make_unique<objects::TAppartSpisFrm>();
        const int item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"))->ID;
        // EXPECT and not ASSERT, because the fatal macros compile only in functions that return
        // void. A list that failed to open is still returned, with the failure recorded.
        EXPECT_TRUE(list->InitByContract(item, AInitID, false, ASubForm, AWhere, {}, FData.get()));
        return list;
    }
    // Selects the first ACount rows after dropping the old selection, so the result does not
    // depend on the row the list opened on. The rows are added one by one, each as a whole row.
    // The list must have at least ACount rows; the callers assert the record count first.
    void Select(objects::TAppartSpisFrm& AList, int ACount)
    {
        QItemSelectionModel* s = AList.View->selectionModel();
        s->clearSelection();
        for (int r = 0; r < ACount; ++r)
            s->select(AList.View->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    std::unique_ptr<TMain> FMain;
    std::unique_ptr<db::TDataSet> FData;
};

// The menu command shows the list modally and does not return until it closes, so the checks
// inside the window are made by a timer that runs in the window's own event loop. What it reads is
// copied to locals and compared after the command returns.
TEST_F(AppartSpisTest, TheObjectsMenuOpensTheListWithTheRegistersRows)
{
    TMain main(*FDM);
    // Main objects only, that is rows without a parent, in the registers this menu entry covers;
    // another register added to the entry changes this number.
    const int rows
        = Count("select count(*) from Appart where Parent_ID is null and SpReestr_ID in (1, 2, 5, 8, 12, 21, 61, 110)");
    // With few or no rows the comparison below would prove little, so the demo data is checked
    // first.
    ASSERT_GT(rows, 5);
    // Stays -1 if the list never appears, which cannot equal a count above 5, so a menu entry that
    // opens nothing fails the test.
    int listed = -1;
    QString title, status;
    QTimer closer;
    closer.setInterval(50);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // A tick that comes before the list is up, or while some other modal window is active,
        // gets null from the cast and does nothing; the next one tries again 50 ms later.
        if (auto* list = dynamic_cast<objects::TAppartSpisFrm*>(QApplication::activeModalWidget())) {
            listed = list->CDS->RecordCount();
            title = list->windowTitle();
            status = list->StatusFilterPanel->text();
            // Pictures are saved only when the variable names a folder; an ordinary run writes
            // nothing.
            if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
                list->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/AppartSpisFrm.png"));
            // Ends the modal loop, which lets trigger() below return.
            list->close();
        }
    });
    closer.start();
    main.findChild<QAction*>(QStringLiteral("AllApDvigN"))->trigger();
    EXPECT_EQ(listed, rows);
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(status, QStringLiteral("Фильтр: НЕТ"));
}

TEST_F(AppartSpisTest, ASubObjectOpensOnItsMainObjectWithItsTree)
{
    // Takes the place of the tree window: Init records the arguments it is opened with, and
    // ShowModal returns at once, so no one has to close a window.
    struct TTree : services::IServiceWindow {
        std::vector<VariantArray>* Calls;
        bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
        {
            Calls->push_back(AArgs);
            return true;
        }
        int ShowModal() override { return 0; }
    };
    std::vector<VariantArray> trees;
    // Registered before the list is opened, because the tree is asked for while InitByContract
    // runs.
    services::RegisterServiceWindow(QStringLiteral("TTreeFrm"), [&trees] {
        auto t = std::make_unique<TTree>();
        t->Calls = &trees;
        return t;
    });
    // The test needs a sub-object, so the main object's ID is read from the database and must
    // differ from 161; otherwise the case would be that of a main object, tested at the end.
    const int flat = 161, house = Count("select Main_ID from Appart where ID = 161");
    ASSERT_NE(flat, house);
    auto list = OpenList(flat);
    // The filter names the main object and not the 161 that was asked for, and the one row listed
    // is the main object's.
    EXPECT_EQ(list->StatusFilterPanel->text(), QStringLiteral("Фильтр: Код=") + QString::number(house));
    EXPECT_EQ(list->MainID, house);
    ASSERT_EQ(list->CDS->RecordCount(), 1);
    EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), house);
    // Exactly one tree is opened, with false, 161 and the main object's ID in that order: the tree
    // still learns which sub-object was wanted, though the list stands on its main object.
    ASSERT_EQ(trees.size(), 1u); // ForChoose, InitID, MainID
    EXPECT_FALSE(trees[0][0].AsBoolean());
    EXPECT_EQ(trees[0][1].AsInteger(), flat);
    EXPECT_EQ(trees[0][2].AsInteger(), house);

    // a main object itself: no tree
    trees.clear();
    auto own = OpenList(house);
    EXPECT_TRUE(trees.empty());
}

TEST_F(AppartSpisTest, TheCountAndTheButtonsFollowTheSelection)
{
    auto list = OpenList();
    const int rows = list->CDS->RecordCount();
    ASSERT_GT(rows, 3);
    const QString count = QStringLiteral(" Записей: ") + QString::number(rows);
    // Without a selection the label holds the count alone; with 12 rows it reads " Записей: 12",
    // and two selected rows add " (выделено: 2)" to it.
    list->View->selectionModel()->clearSelection();
    EXPECT_EQ(list->StatusCountPanel->text(), count);
    Select(*list, 2);
    EXPECT_EQ(list->StatusCountPanel->text(), count + QStringLiteral(" (выделено: 2)"));
    // These commands need exactly one row, so two selected rows switch them all off, the card's
    // action included.
    for (QPushButton* b : {list->CardBtn, list->PrintBtn, list->ExportBtn, list->TreeBtn, list->AddBtn, list->AddAsBtn})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_FALSE(list->ActionCard->isEnabled());
    Select(*list, 1);
    EXPECT_EQ(list->StatusCountPanel->text(), count + QStringLiteral(" (выделено: 1)"));
    // AddAsBtn is not in this second list: its state with one selected row is left unchecked.
    for (QPushButton* b : {list->CardBtn, list->PrintBtn, list->ExportBtn, list->TreeBtn, list->AddBtn})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    // a fixed selection has no filter buttons and adds nothing
    auto fixed = OpenList(0, QStringLiteral("M.SpReestr_ID = 1"), true);
    EXPECT_TRUE(fixed->FilterBtn->isHidden());
    EXPECT_FALSE(fixed->ActionFilter->isEnabled());
    EXPECT_FALSE(fixed->AddBtn->isEnabled());
    EXPECT_EQ(fixed->CDS->RecordCount(), Count("select count(*) from Appart where Parent_ID is null and SpReestr_ID = 1"));
}

TEST_F(AppartSpisTest, ThePlugInsMenuIsTheGridsPopupAlone)
{
    auto list = OpenList();
    // The host works on the list it is given and is declared after it, so it is destroyed first.
    auto host = std::make_unique<plugins::TPluginSpisFormHost>(ListPluginSite(*list));
    IOPMenu* menu = host->Intf<IOPMenu>();
    // The caption is a string of the plug-in interface and not a QString; it serves both
    // CreateItem calls and is freed by hand after the second.
    OPString caption = plugins::ToOP(QStringLiteral("Пункт модуля"));
    TOPMenuItemSettings settings {};
    settings.Caption = caption;
    settings.Enabled = OP_TRUE;
    settings.Visible = OP_TRUE;
    IOPMenuItem* item = nullptr;
    // Menu 2 does not exist on this form. The call must fail, leave item null and keep a
    // description for OPGetErrorInfo; menu 1 is the grid's popup.
    EXPECT_NE(menu->CreateItem(2, &settings, nullptr, nullptr, nullptr, -1, &item), OP_S_OK);
    EXPECT_EQ(item, nullptr);
    OPErrorInfo e {};
    ASSERT_TRUE(OPGetErrorInfo(&e));
    EXPECT_EQ(plugins::FromOP(e.Description), QStringLiteral("IOPMenu.CreateItem: Неверный идентификатор меню"));
    // The strings inside the error record belong to the caller once it is fetched, so they are
    // given back here.
    OPFreeErrorInfo(&e);
    ASSERT_EQ(menu->CreateItem(1, &settings, nullptr, nullptr, nullptr, -1, &item), OP_S_OK);
    ASSERT_NE(item, nullptr);
    bool found = false;
    for (QAction* a : list->GridPopupMenu->actions())
        found = found || a->text() == QStringLiteral("Пункт модуля");
    EXPECT_TRUE(found);
    // CreateItem hands out a reference, which the caller has to release.
    item->Release();
    OPStrFree(caption);
    // the grid's rows through the same host
    IOPGrid* grid = host->Intf<IOPGrid>();
    int32_t rows = 0;
    EXPECT_EQ(grid->RowsCount(&rows), OP_S_OK);
    EXPECT_EQ(rows, list->CDS->RecordCount());
}

TEST_F(AppartSpisTest, TheExportOfTheSelectionWritesTheSelectedRowsOnly)
{
    auto list = OpenList();
    ASSERT_GT(list->CDS->RecordCount(), 4);
    Select(*list, 3);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("objects.txt"));
    // The export asks this hook for a file name instead of showing a dialog, so both exports below
    // write to the same file.
    services::MoneyWindows().SaveFileName = [&](const QString&, const QString&, const QString&, const QString&) { return file; };
    // Reports the document as opened without starting a program for it.
    services::MoneyWindows().OpenDocument = [](const QString&) { return true; };
    // the popup opened on the grid, as the user's right click opens it
    QMenu* popup = list->GPM_cxDBGridContainer->MenuFor(services::TGridPopupMenu::htCell);
    ASSERT_EQ(popup, list->GridPopupMenu);
    // Ties the popup to the grid it was opened on. The export command finds its grid through this
    // link, and without it the command throws, as the last part of the test shows.
    services::SetPopupComponent(popup, list->View);
    // Looks for a submenu by its caption; an action with the same text but no submenu is passed
    // over.
    auto entry = [&](const QString& ACaption) -> QMenu* {
        for (QAction* a : popup->actions())
            if (a->text() == ACaption && a->menu())
                return a->menu();
        return nullptr;
    };
    // Finds the text format by the number stored in the action and not by its caption, so a
    // renamed entry is still found.
    auto textItem = [](QMenu* AMenu) -> QAction* {
        for (QAction* a : AMenu->actions())
            if (a->data().toInt() == services::efText)
                return a;
        return nullptr;
    };
    QMenu* selected = entry(QStringLiteral("Экспорт выделенного..."));
    ASSERT_NE(selected, nullptr);
    QAction* item = textItem(selected);
    ASSERT_NE(item, nullptr);
    item->trigger(); // through the export module's command
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines end in CR LF, so the split leaves an empty piece after the last one; SkipEmptyParts
    // drops it, and three rows with the captions give 4.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 4); // the captions and three rows
    // QFile refuses to open a file that is already open, and the next export writes to it anew.
    f.close();
    // the whole list under "Экспорт..."
    services::UModule().Excel2Click(textItem(entry(QStringLiteral("Экспорт..."))));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), list->CDS->RecordCount() + 1);

    // an item of no popup on a grid is refused
    QMenu loose;
    QAction* stray = loose.addAction(QStringLiteral("Экспорт"));
    EXPECT_THROW(services::UModule().Excel2Click(stray), EOrmelError);
    QLabel label;
    services::SetPopupComponent(&loose, &label);
    // Here the message matters as well as the type, so the exception is caught by hand, and
    // ADD_FAILURE reports the case where nothing is thrown. A label is a component, but not one
    // the export can read.
    try {
        services::UModule().Excel2Click(stray);
        ADD_FAILURE();
    } catch (const EOrmelError& err) {
        EXPECT_EQ(err.Message(), QStringLiteral("Не удается привязать меню экспорта к компоненту (компонент не поддерживается)"));
    }
}

} // namespace

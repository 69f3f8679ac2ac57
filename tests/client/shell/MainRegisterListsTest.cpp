// The register lists of the main window as a user first sees them, over a real ormhost on the demo
// database: the designed columns with their captions, the rows of the first opening, the lease lists
// with their tenants, the buildings of the demo, the user's widths through a refresh, and the tree's
// width and the maximised window at the next start.
#include "MainWindowFixture.h"
#include "UiTestApp.h"
#include "client/forms/ReestrListForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/SqlText.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/openers/ReestrPages.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainGridDesign.h"
#include "client/shell/MainMenus.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainSavedFilters.h"
#include "client/shell/MainWindows.h"
#include "client/shell/OrmelApplication.h"
#include "client/shell/StyleHub.h"
#include "client/startup/GlobalInfo.h"
#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/OrmelGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <functional>
#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The visible columns of the view in their order: field name and caption.
QList<QPair<QString, QString>> Shown(ui::TOrmelGridDBTableView& AView)
{
    QList<QPair<QString, QString>> r;
    QHeaderView& h = *AView.header();
    for (int v = 0; v < h.count(); ++v) {
        const int c = h.logicalIndex(v);
        if (!h.isSectionHidden(c))
            r.append({AView.Model().Field(c)->FieldName(), AView.model()->headerData(c, Qt::Horizontal).toString()});
    }
    return r;
}

class MainRegisterListsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // as the program runs: the register filter before every opening
        GlobalInfo().ClientConfig.MainFilter = true;
    }
    int Count(const std::string& ASQL)
    {
        PgConn c = Db();
        return std::stoi(PgValue(c.get(), ASQL));
    }
    // Opens every register of the demo tree in the main window with the program's filter windows,
    // each run as it opens (ARun) or turned down; no opening shows a message, and a list with a
    // design shows only the design's columns. AEach checks a list whose filter window was answered.
    void OpenEveryRegister(bool ARun, const std::function<void(TMainReestrPage&)>& AEach)
    {
        InstallWindowHooks(); // the filter windows as the program opens them
        MessageLog messages;
        QTimer answer;
        answer.setInterval(20);
        int answered = 0;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d || dynamic_cast<ui::TOrmelTaskDialog*>(d))
                return;
            ++answered;
            auto* run = d->findChild<QAbstractButton*>(QStringLiteral("OkFilterBtn"));
            if (ARun && run)
                run->click();
            else
                d->reject();
        });
        answer.start();
        TMain main(*FDM); // its start register asks for its filter too
        TMainReestrPage* page = main.Reestrs;
        ASSERT_TRUE(page && page->ReestrMenu);
        std::vector<QTreeWidgetItem*> nodes;
        for (QTreeWidgetItemIterator it(page->ReestrMenu); *it; ++it)
            if ((*it)->childCount() == 0)
                nodes.push_back(*it);
        ASSERT_GT(nodes.size(), 20u);
        for (QTreeWidgetItem* node : nodes) {
            SCOPED_TRACE(node->text(0).toStdString());
            const int before = answered;
            messages.Texts.clear();
            page->InitReestrMenuNode(node);
            EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
            if (answered == before || !page->cxDBGrid || !page->CDS || page->ReestrMenuItem == nullptr)
                continue; // no start filter: a map, a window of its own
            EXPECT_TRUE(page->CDS->Active());
            AEach(*page);
            const std::span<const TMainGridColumn> design = MainGridColumns(page->cxDBGrid->objectName());
            if (design.empty())
                continue;
            QStringList shown;
            for (const auto& [field, caption] : Shown(*page->cxDBGrid))
                shown << field;
            EXPECT_FALSE(shown.isEmpty());
            for (const QString& field : shown)
                EXPECT_TRUE(std::any_of(
                    design.begin(), design.end(), [&](const TMainGridColumn& c) { return field == QLatin1String(c.Field); }))
                    << page->cxDBGrid->objectName().toStdString() << " shows " << field.toStdString();
        }
    }
};

TEST_F(MainRegisterListsTest, EachListShowsItsDesignedColumnsAndItsRowsAtTheFirstOpening)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->CDS && page->cxDBGrid);
    // the register of the start comes with its rows
    EXPECT_EQ(page->CDS->RecordCount(), DemoCount("2"));

    struct TCase {
        int Item;
        const char* View;
        int Rows; // -1: not counted here
    };
    const TCase cases[] = {
        {2, "cxAppartDBGrid", -1},
        {3, "cxAppartDBGrid", DemoCount("1, 21")}, // the flats of the houses are not their parts
        {5, "cxLandDBGrid", -1},
        {7, "cxUrFizDBGrid", -1},
        {10, "cxArendaDbGrid",
            Count("select count(*) from Arenda where Parent_ID is null and SpArDogType_ID in "
                  "(select cfgSpType_ID from cfg.SpMenuReestr where cfgSpMenu_ID = 10)")},
        {11, "cxLArendaDBGrid",
            Count("select count(*) from LArenda where Parent_ID is null and SpLArDogType_ID in "
                  "(select cfgSpType_ID from cfg.SpMenuReestr where cfgSpMenu_ID = 11)")},
        {4, "cxBuildDBGrid", Count("select count(*) from Build")},
        {31, "cxUINDBGrid", -1},
        {32, "cxUIPDBGrid", Count("select count(*) from UIP")},
        {33, "cxIskMeetingDBGrid", Count("select count(*) from IskMeeting")},
        {34, "cxRegRosreestrDBGrid", Count("select count(*) from RegRosreestr")},
        {39, "cxCardsDBGrid", -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.View);
        page->InitReestrMenuNode(page->FindNode(c.Item));
        ASSERT_EQ(page->cxDBGrid->objectName(), QLatin1String(c.View));
        if (c.Rows >= 0) {
            EXPECT_EQ(page->CDS->RecordCount(), c.Rows);
        }
        EXPECT_GT(page->CDS->RecordCount(), 0);
        // the list opens at a shown column, not scrolled to a hidden one's place
        const QModelIndex current = page->cxDBGrid->currentIndex();
        ASSERT_TRUE(current.isValid());
        EXPECT_FALSE(page->cxDBGrid->header()->isSectionHidden(current.column()));
        EXPECT_EQ(page->cxDBGrid->horizontalScrollBar()->value(), 0);
        // the design's columns, in its order, with its captions; no other field shows (the register of the query
        // library shows the fields its query names instead)
        if (QLatin1String(c.View) == QLatin1String("cxCardsDBGrid"))
            continue;
        QList<QPair<QString, QString>> design;
        for (const TMainGridColumn& col : MainGridColumns(page->cxDBGrid->objectName())) {
            db::TField* f = page->CDS->FindField(QString::fromLatin1(col.Field));
            ASSERT_NE(f, nullptr) << col.Field;
            design.append({f->FieldName(), col.Caption ? QString::fromUtf8(col.Caption) : f->DisplayLabel()});
        }
        EXPECT_EQ(Shown(*page->cxDBGrid), design);
    }

    // the lease lists name their tenants
    page->InitReestrMenuNode(page->FindNode(10));
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        EXPECT_FALSE(page->CDS->FieldByName(QStringLiteral("ArName")).AsString().isEmpty())
            << page->CDS->FieldByName(QStringLiteral("DogNum")).AsString().toStdString();
    // a date without a time shows no time
    const int dogDat = page->cxDBGrid->Model().ColumnOfField(QStringLiteral("DogDat"));
    const QString shown = page->cxDBGrid->Model().index(0, dogDat).data().toString();
    EXPECT_EQ(shown.size(), 10) << shown.toStdString();
}

// A user who turns down the start filter of any register gets its list without rows; one who runs
// it as it opens gets the rows; both with the designed columns and no error.
TEST_F(MainRegisterListsTest, EveryRegisterOpensEmptyWhenItsStartFilterIsTurnedDown)
{
    OpenEveryRegister(false, [](TMainReestrPage& APage) { EXPECT_EQ(APage.CDS->RecordCount(), 0); });
}

TEST_F(MainRegisterListsTest, EveryRegisterOpensWithItsDesignedColumnsWhenItsStartFilterRuns)
{
    OpenEveryRegister(true, [](TMainReestrPage&) {});
}

// A clerk of the accounting staff, whose group was given viewing and editing of the property leases, opens
// them from his own department's tree (not the system tree) with the start filter run: the filter window, the
// list in a tab of its own and the card find the tree's item, and the list offers cards but not adding, which
// is a right of its own.
TEST_F(MainRegisterListsTest, AClerkWithViewAndEditRightsOpensTheLeasesOfHisOwnTree)
{
    Sql(R"(insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID,
             AdmSpOper_ID, TableName, SpTableName, Icon_ID, WithBase) values
           (11300, 11300, null, 'Договоры аренды имущества', 'Reestr113', 113, null, null, null, 'Arenda', null, 20, 1),
           (11301, 11300, 11300, 'Просмотр', 'Reestr113View', 113, 1, null, null, 'Arenda', null, 21, 1),
           (11302, 11300, 11300, 'Изменение', 'Reestr113Edit', 113, 2, null, null, 'Arenda', null, 23, 1);
         insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
           (13601, 2, 11301, 0, 'N', 1, 1, now()), (13602, 2, 11302, 0, 'N', 1, 1, now());
         select 1)");
    LogInAs(3, QStringLiteral("ivanova"));
    client::services::RestoreServiceWindows(ProgramWindows); // the program's own filter windows and cards
    InstallWindowHooks();
    MessageLog messages;
    QTimer answer;
    answer.setInterval(20);
    QStringList windows;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!d || dynamic_cast<ui::TOrmelTaskDialog*>(d))
            return;
        windows << d->objectName();
        if (auto* run = d->findChild<QAbstractButton*>(QStringLiteral("OkFilterBtn")))
            run->click();
        else
            d->reject();
    });
    answer.start();
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page->FindNode(108); // "Аренда имущества" of the department's tree
    ASSERT_NE(node, nullptr);
    windows.clear(); // the start register's
    EXPECT_FALSE(node->isDisabled());
    page->InitReestrMenuNode(node);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windows, QStringList {QStringLiteral("ArendaFilterFrm")});
    ASSERT_NE(page->ReestrMenuItem, nullptr);
    EXPECT_EQ(page->ReestrMenuItem->ID, 108);
    ASSERT_TRUE(page->CDS && page->CDS->Active());
    ASSERT_GT(page->CDS->RecordCount(), 0);
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("SpArDogType_ID")).AsInteger(), 113);
    page->CDS->First();
    EXPECT_TRUE(page->ActionCard->isEnabled());
    EXPECT_FALSE(page->ActionAdd->isEnabled()) << "editing the leases does not give adding them";
    EXPECT_FALSE(page->ActionAddAs->isEnabled());

    // the contract's card, which learns the item by its ID as every window opened for the node does
    windows.clear();
    page->ActionCard->trigger();
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windows, QStringList {QStringLiteral("ArendaCardFrm")});
    const services::TReestrMenuItem* item = forms::ReestrItemOfArg(108);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->ReestrIDList, (services::TReestrIDList {113}));
    EXPECT_EQ(item->MenuName, QStringLiteral("Аренда имущества"));

    // the list of the node on a tab of its own, through the same filter window
    auto* pages = main.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pages, nullptr);
    const int tabs = pages->count();
    windows.clear();
    services::ShowReestrOnPage(page->ReestrMenuItem, {}, {}, pages);
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(windows, QStringList {QStringLiteral("ArendaFilterFrm")});
    ASSERT_EQ(pages->count(), tabs + 1);
    EXPECT_EQ(pages->tabText(pages->currentIndex()), QStringLiteral("Аренда имущества"));
}

// A list of objects and land plots together opens for a record the card of that record's own kind.
TEST_F(MainRegisterListsTest, AMixedListOpensTheCardOfTheRecordsKind)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    TReestrMenuItem mixed;
    mixed.ID = 900001;
    mixed.MenuName = QStringLiteral("Имущество и земля");
    mixed.SpQueryName_ID = 1;
    mixed.ReestrIDList = {2, 20};
    mixed.FilterSQL = QStringLiteral("SpReestr_ID in (2, 20)");
    page->Init(&mixed);
    ASSERT_TRUE(page->CDS && page->CDS->Active());
    ASSERT_GT(page->CDS->RecordCount(), 0);
    Cards.Calls.clear();
    page->ShowCard(1);
    ASSERT_EQ(Cards.Calls.size(), 1u) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Cards.Calls[0].ClassName, QStringLiteral("TCardFrm"));
    page->Init(nullptr);
}

TEST_F(MainRegisterListsTest, RefreshKeepsTheWidthsTheUserGave)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    page->InitReestrMenuNode(page->FindNode(10));
    ui::TOrmelGridDBTableView* view = page->cxDBGrid;
    const int c = view->Model().ColumnOfField(QStringLiteral("ArName"));
    view->header()->resizeSection(c, 333);
    const auto before = Shown(*view);
    page->RefreshBtnClick();
    EXPECT_EQ(view->header()->sectionSize(c), 333);
    EXPECT_EQ(Shown(*view), before);
    // and so does a new opening of the same view
    page->InitReestrMenuNode(page->FindNode(2));
    page->InitReestrMenuNode(page->FindNode(10));
    EXPECT_EQ(view->header()->sectionSize(c), 333);
}

TEST_F(MainRegisterListsTest, TheTreeWidthAndTheMaximisedWindowComeBack)
{
    QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat).remove(QStringLiteral("MainForm"));
    {
        TMain main(*FDM);
        main.ShowAsStored();
        QApplication::processEvents();
        EXPECT_FALSE(main.isMaximized());
        EXPECT_EQ(main.LPanel->width(), TMain::kDesignTreeWidth);
        main.showMaximized();
        QApplication::processEvents();
        main.close();
    }
    QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat).setValue(QStringLiteral("MainForm/ButtonBar_Width"), 300);
    TMain again(*FDM);
    again.ShowAsStored();
    QApplication::processEvents();
    EXPECT_TRUE(again.isMaximized());
    EXPECT_EQ(again.LPanel->width(), 300);
    again.close();
}

// The run's temporary files go to the user's work folder, which goes when the window closes.
TEST_F(MainRegisterListsTest, TemporaryFilesLiveInTheWorkFolderUntilTheWindowCloses)
{
    const QString systemTemp = GlobalInfo().Dirs.TempDir;
    QString file;
    {
        TMain main(*FDM);
        EXPECT_TRUE(GlobalInfo().Dirs.TempDir.endsWith(QStringLiteral("Temp/Files/"))) << GlobalInfo().Dirs.TempDir.toStdString();
        file = services::MakeTempFileName(QStringLiteral("txt"), QString());
        EXPECT_TRUE(file.startsWith(GlobalInfo().Dirs.TempDir));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        main.show();
        main.close();
    }
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(QDir(QDir::tempPath()).exists());
    GlobalInfo().Dirs.TempDir = systemTemp;
}

// The previous filter of a register item shows among the saved filters only with the developer setting.
TEST_F(MainRegisterListsTest, ThePreviousFilterIsOfferedOnlyWithTheDeveloperSetting)
{
    // the server serves the session user's rows only: the demo rows of user 3 copied to the logged-in one
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into cfg.SavedFilter (ID, AdmUsers_ID, cfgSpMenu_ID, WhereSQL, FilterSTR, Description, IsPrevious)"
            " select ID + 9800, 1, cfgSpMenu_ID, WhereSQL, FilterSTR, Description, IsPrevious from cfg.SavedFilter"
            " where AdmUsers_ID = 3");
    }
    ReadSavedFilters(1, QString());
    auto descriptions = [] {
        QStringList r;
        ForEachSavedFilter(10, [&](const QString& ADescription, const QString& AWhere, const QString&) {
            r << (ADescription.isEmpty() ? AWhere : ADescription);
        });
        return r;
    };
    GlobalInfo().ClientConfig.SavePreviousFilterEnabled = false;
    EXPECT_EQ(descriptions(), QStringList {QStringLiteral("Действующая аренда имущества")});
    QString where, text;
    EXPECT_TRUE(FindPreviousFilter(10, where, text));
    EXPECT_EQ(where, QStringLiteral("M.SpState_ID = 2"));
    GlobalInfo().ClientConfig.SavePreviousFilterEnabled = true;
    EXPECT_EQ(descriptions().size(), 2);
    GlobalInfo().ClientConfig.SavePreviousFilterEnabled = false;
    EXPECT_FALSE(FindPreviousFilter(11, where, text));
}

// Qt's own buttons speak Russian once the client loads Qt's translations (installed by the set-up).
TEST(QtTranslations, StandardButtonsSpeakRussian)
{
    QTranslator* qt = LoadQtTranslations(*EnsureWidgetApp());
    ASSERT_NE(qt, nullptr);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
    QCoreApplication::removeTranslator(qt);
    delete qt;
}

// The lists are drawn by the register painter with their view's columns: a row's font is the colour
// of its state, and the mixed object list too (its deleted building in black).
// "Добавить карточку ЗУ (на основе текущего объекта)" adds a land plot: a clerk who may edit the plots but not
// add them is not offered it, one who may add premises is offered adding those.
TEST_F(MainRegisterListsTest, AddingALandPlotFromAnObjectAsksTheRightToAddPlots)
{
    Sql(R"(insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID,
             AdmSpOper_ID, TableName, SpTableName, Icon_ID, WithBase) values
           (12000, 12000, null, 'Земельные участки', 'Reestr20', 20, null, null, null, 'Land', null, 20, 1),
           (12001, 12000, 12000, 'Просмотр', 'Reestr20View', 20, 1, null, null, 'Land', null, 21, 1),
           (12002, 12000, 12000, 'Изменение', 'Reestr20Edit', 20, 2, null, null, 'Land', null, 23, 1);
         insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
           (13620, 2, 12001, 0, 'N', 1, 1, now()), (13621, 2, 12002, 0, 'N', 1, 1, now());
         select 1)");
    LogInAs(3, QStringLiteral("ivanova"));
    const TMenuContext c = MainMenuContext(2, false);
    ASSERT_TRUE(c.CanAddTo);
    EXPECT_FALSE(c.CanAddTo(20)) << "editing the plots does not give adding them";
    EXPECT_TRUE(c.CanAddTo(2)) << "the group may add premises";
}

TEST_F(MainRegisterListsTest, TheRowsAreDrawnInTheColoursOfTheirStates)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page);
    for (int node : {2, 13}) { // "Нежилые помещения", "Все объекты имущества"
        SCOPED_TRACE(node);
        page->InitReestrMenuNode(page->FindNode(node));
        ASSERT_TRUE(page->cxDBGrid && page->CDS);
        ui::TOrmelGridDBTableView& view = *page->cxDBGrid;
        auto* d = dynamic_cast<services::TCustomDrawDelegate*>(view.itemDelegate());
        ASSERT_TRUE(d && d->OnCustomDrawCell);
        const int state = view.Model().ColumnOfField(QStringLiteral("SpState_ID"));
        ASSERT_GE(state, 0);
        std::set<int> seen;
        for (int r = 0; r < view.model()->rowCount(); ++r) {
            const QModelIndex i = view.model()->index(r, 1);
            QStyleOptionViewItem o;
            o.palette = view.palette();
            o.palette.setColor(QPalette::Text, Qt::magenta);
            d->OnCustomDrawCell(i, o);
            const int s = view.Model().Value(view.DataController().SourceRow(i), state).AsInteger();
            seen.insert(s);
            if (s == 2) {
                EXPECT_EQ(o.palette.color(QPalette::Text), services::ListColors::Blue) << r;
            } else if (s == 3) {
                EXPECT_EQ(o.palette.color(QPalette::Text), services::ListColors::Black) << r;
            }
        }
        EXPECT_TRUE(seen.contains(2) && seen.contains(3));
    }
}

// The extra address columns follow the register lists of their constants: the first one's list
// holds a register of the objects, the second one's a subject register; with a constant of one part
// nothing changes.
TEST_F(MainRegisterListsTest, TheExtraAddressColumnsFollowTheirRegisterLists)
{
    auto set = [&](const char* AName, const char* AValue) {
        PgConn c = Db();
        PgExec(c.get(), std::string("delete from Const where WorkName = '") + AName + "'");
        PgExec(c.get(),
            std::string("insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), '") + AName
                + "', '" + AValue + "')");
        services::ClearConstCache();
    };
    set("AdrDopField1Show", "Микрорайон|2, 20");
    set("AdrDopField2Show", "Участок обслуживания|16");
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    auto available = [&](const char* AField) {
        const int i = ui::FindColumnIndexByFieldName(*page->cxDBGrid, QString::fromLatin1(AField));
        EXPECT_GE(i, 0) << AField;
        return i >= 0 && page->cxDBGrid->ColumnAvailable(i);
    };
    struct {
        int Node;
        bool First, Second;
    } cases[] = {{2, true, false}, {7, false, true}, {5, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Node);
        page->InitReestrMenuNode(page->FindNode(c.Node));
        ASSERT_TRUE(page->cxDBGrid);
        EXPECT_EQ(available("DopField1"), c.First);
        EXPECT_EQ(available("DopField2"), c.Second);
    }
    set("AdrDopField2Show", "Участок обслуживания");
    page->InitReestrMenuNode(page->FindNode(7));
    EXPECT_FALSE(available("DopField1"));
    EXPECT_TRUE(available("DopField2"));
}

// The object, land, subject and lease views let the user show only the columns that the registers of
// the open item give meaning to, and caption them as those registers read: shares in companies have no
// area or balance holder, a list of flats counts rooms, a lease of exchange has no payments.
TEST_F(MainRegisterListsTest, TheColumnsFollowTheRegistersOfTheOpenItem)
{
    {
        // the flats and the exchange contracts as a department's tree names them
        PgConn c = Db();
        PgExec(c.get(),
            "insert into cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, "
            "WorkName) values (9701, 1, 12, 12, 30, false, 'Квартиры', 'Реестр квартир', 'rGAppart'), "
            "(9702, 1, 12, 12, 31, false, 'Мена', 'Договоры мены', 'rMenaForm')");
        PgExec(c.get(),
            "insert into cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) values (9701, 9701, 1, 1), "
            "(9702, 9702, 113, 1)");
    }
    services::FreeReestrMenuItems();
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    auto available = [&](const QString& AField) {
        const int i = ui::FindColumnIndexByFieldName(*page->cxDBGrid, AField);
        EXPECT_GE(i, 0) << AField.toStdString();
        return i >= 0 && page->cxDBGrid->ColumnAvailable(i);
    };
    auto caption = [&](const char* AField) {
        const int i = ui::FindColumnIndexByFieldName(*page->cxDBGrid, QString::fromLatin1(AField));
        return i >= 0 ? page->cxDBGrid->model()->headerData(i, Qt::Horizontal).toString() : QString();
    };
    struct TCase {
        int Node;
        const char* View;
        const char* Shown; // the fields the user may show, comma-separated
        const char* NotShown; // those he may not
    };
    const TCase cases[] = {
        // shares in companies only (register 12): no area, balance holder, plot; the shareholder and issuer
        {17, "cxAppartDBGrid", "Akcioner,Emitent,Obj_ID", "S,BalName,Build_Year,Build_ID,Land_ID,OwnerName,ObjCount"},
        // every object: shares among buildings keep the object columns; housing and shares bring theirs
        {13, "cxAppartDBGrid", "S,BalName,Akcioner,Emitent,OwnerName,LivingS,Floors,Obj_ID,ObjCount,OwnerDatR", ""},
        // non-residential premises: none of the housing, share or flat columns
        {2, "cxAppartDBGrid", "S,BalName", "Akcioner,Emitent,OwnerName,LivingS,Obj_ID,ObjCount,OwnerDatR,QuantityRooms,RegS"},
        // housing with the flats
        {3, "cxAppartDBGrid", "OwnerName,LivingS,ObjCount,OwnerDatR,TotalUsableS,QuantityRooms,S", "Akcioner,SposobPeredachi"},
        // land plots without shares, then with them
        {5, "cxLandDBGrid", "", "Obj_ID"},
        {19, "cxLandDBGrid", "Obj_ID", ""},
        // persons carry an insurance number; organisations a state registration number
        {8, "cxUrFizDBGrid", "SNILS", "OGRN"},
        {7, "cxUrFizDBGrid", "OGRN,SNILS", ""},
        // leases of property alone lie within the exchange contracts: no payment columns
        {10, "cxArendaDbGrid", "", "TekArTextSum,TekArLgotSum,ArSum"},
        {22, "cxArendaDbGrid", "TekArTextSum,TekArLgotSum,ArSum", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Node);
        page->InitReestrMenuNode(page->FindNode(c.Node));
        ASSERT_TRUE(page->cxDBGrid);
        ASSERT_EQ(page->cxDBGrid->objectName(), QLatin1String(c.View));
        for (const QString& f : QString::fromLatin1(c.Shown).split(QLatin1Char(','), Qt::SkipEmptyParts))
            EXPECT_TRUE(available(f)) << f.toStdString();
        for (const QString& f : QString::fromLatin1(c.NotShown).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            EXPECT_FALSE(available(f)) << f.toStdString();
            EXPECT_TRUE(page->cxDBGrid->header()->isSectionHidden(ui::FindColumnIndexByFieldName(*page->cxDBGrid, f)))
                << f.toStdString();
        }
        if (QLatin1String(c.View) == QLatin1String("cxAppartDBGrid") || QLatin1String(c.View) == QLatin1String("cxLandDBGrid")) {
            EXPECT_EQ(caption("NReestr"), QStringLiteral("Номер в реестре"));
        }
    }
    // the room count is captioned by the registers it counts
    page->InitReestrMenuNode(page->FindNode(3));
    EXPECT_EQ(caption("ObjCount"), QStringLiteral("Количество комнат в базе"));
    page->InitReestrMenuNode(page->FindNode(2));
    EXPECT_EQ(caption("ObjCount"), QStringLiteral("Количество квартир/комнат, связанных объектов в базе"));
}

// The registered area shows only with its constant, and never for shares in companies.
TEST_F(MainRegisterListsTest, TheRegisteredAreaFollowsItsConstantOutsideTheShares)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "delete from Const where WorkName = 'ShowRegS'");
        PgExec(c.get(),
            "insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), 'ShowRegS', 'Y')");
    }
    services::ClearConstCache();
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    auto regS = [&](int ANode) {
        page->InitReestrMenuNode(page->FindNode(ANode));
        const int i = ui::FindColumnIndexByFieldName(*page->cxDBGrid, QStringLiteral("RegS"));
        EXPECT_GE(i, 0);
        return i >= 0 && page->cxDBGrid->ColumnAvailable(i);
    };
    EXPECT_TRUE(regS(2));
    EXPECT_TRUE(regS(13));
    EXPECT_FALSE(regS(17));
}

// The "not registered" columns of the object and land lists follow their constants, at the start and
// after the constants are edited; the cadastral numbers show through the masks the constants give.
TEST_F(MainRegisterListsTest, TheNotRegisteredColumnsAndTheCadastralMasksFollowTheConstants)
{
    auto set = [&](const char* AName, const char* AValue) {
        PgConn c = Db();
        PgExec(c.get(), std::string("delete from Const where WorkName = '") + AName + "'");
        PgExec(c.get(),
            std::string("insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), '") + AName
                + "', '" + AValue + "')");
        services::ClearConstCache();
    };
    set("ShowIsNoReg", "Y");
    set("LShowIsNoReg", "N");
    set("KadastrInputMask", "99 99 9999999 999;_");
    {
        PgConn c = Db();
        PgExec(c.get(), "update Appart set Kadastr = '61440000001112' where ID = 112");
    }
    InstallWindowHooks(); // the constants editor as the program opens it
    GlobalInfo().ClientConfig.MainFilter = false; // the lists without their filter windows
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    auto noReg = [&](int ANode, bool& AShown) {
        page->InitReestrMenuNode(page->FindNode(ANode));
        const int i = ui::FindColumnIndexByFieldName(*page->cxDBGrid, QStringLiteral("IsNoReg"));
        EXPECT_GE(i, 0);
        AShown = i >= 0 && !page->cxDBGrid->header()->isSectionHidden(i);
        return i >= 0 && page->cxDBGrid->ColumnAvailable(i);
    };
    bool shown = false;
    EXPECT_TRUE(noReg(3, shown));
    EXPECT_TRUE(shown);
    EXPECT_FALSE(noReg(5, shown));
    EXPECT_FALSE(shown);

    // the flats' cadastral numbers through the mask; one that does not fit it shows as it is
    page->InitReestrMenuNode(page->FindNode(3));
    ui::TOrmelGridDBTableView& view = *page->cxDBGrid;
    const int kadastr = ui::FindColumnIndexByFieldName(view, QStringLiteral("Kadastr"));
    ASSERT_GE(kadastr, 0);
    auto shownKadastr = [&](int AID) {
        for (int r = 0; r < view.Model().rowCount(); ++r)
            if (view.Model().index(r, view.Model().ColumnOfField(QStringLiteral("ID"))).data().toInt() == AID)
                return view.Model().index(r, kadastr).data().toString();
        ADD_FAILURE() << "no row " << AID;
        return QString();
    };
    EXPECT_EQ(shownKadastr(112), QStringLiteral("61 44 0000001 112"));
    EXPECT_EQ(shownKadastr(113), QStringLiteral("61:44:0000002:113"));

    // the constants edited: the land list shows its column, the object list hides its own
    set("ShowIsNoReg", "N");
    set("LShowIsNoReg", "Y");
    set("KadastrInputMask", "");
    StepInModal<QDialog>([](QDialog& ADialog) { ADialog.reject(); });
    QAction* constN = main.Reestrs->Menus->Item(QStringLiteral("ConstN"));
    ASSERT_NE(constN, nullptr);
    constN->trigger();
    CancelPendingSteps();
    EXPECT_FALSE(page->cxDBGrid->ColumnAvailable(ui::FindColumnIndexByFieldName(view, QStringLiteral("IsNoReg"))));
    EXPECT_TRUE(view.header()->isSectionHidden(ui::FindColumnIndexByFieldName(view, QStringLiteral("IsNoReg"))));
    EXPECT_EQ(shownKadastr(112), QStringLiteral("61440000001112"));
    EXPECT_TRUE(noReg(5, shown));
    EXPECT_TRUE(shown);
}

// The register views take the grid font of the user's settings, rows and headers, also a view made
// later and again after the settings change.
TEST_F(MainRegisterListsTest, TheGridsTakeTheFontOfTheSettings)
{
    TOrmelClientConfig& c = GlobalInfo().ClientConfig;
    const TOrmelClientConfig kept = c;
    c.GridFont = QStringLiteral("DejaVu Serif");
    c.GridFontSize = 13;
    {
        TMain main(*FDM);
        TMainReestrPage* page = main.Reestrs;
        for (int node : {2, 7}) {
            page->InitReestrMenuNode(page->FindNode(node));
            ASSERT_TRUE(page->cxDBGrid);
            EXPECT_EQ(page->cxDBGrid->font().family(), QStringLiteral("DejaVu Serif"));
            EXPECT_EQ(page->cxDBGrid->font().pointSize(), 13);
            EXPECT_EQ(page->cxDBGrid->header()->font().pointSize(), 13);
        }
        c.GridFontSize = 9;
        page->SetColor();
        EXPECT_EQ(page->cxDBGrid->font().pointSize(), 9);
        // a later change of the look re-colours the rows' background
        EXPECT_EQ(page->cxDBGrid->palette().color(QPalette::Base), QColor(QRgb(StyleHub().Colors().EnableControlColor)));
        services::MainGridLook().GridContentBackgroundStyle.Color = Qt::yellow;
        const_cast<TGlobalColors&>(StyleHub().Colors()).EnableControlColor = 0xEEEEEE;
        ASSERT_TRUE(StyleHub().OnColorsChanged);
        StyleHub().OnColorsChanged();
        EXPECT_EQ(page->cxDBGrid->palette().color(QPalette::Base), QColor(QRgb(0xEEEEEE)));
        StyleHub().InitColors();
    }
    EXPECT_FALSE(StyleHub().OnColorsChanged); // the window is gone
    c = kept;
}

} // namespace

// A click on a column's caption reads the list again from the server in that column's order: a column of
// the address's join (the server reads the rows' keys in its order first), and a column of the list's own table.
TEST_F(MainRegisterListsTest, AClickOnAColumnsCaptionSortsTheListOnTheServer)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->CDS && page->cxDBGrid);
    page->InitReestrMenuNode(page->FindNode(2));
    ASSERT_EQ(page->cxDBGrid->objectName(), QLatin1String("cxAppartDBGrid"));
    const int rows = page->CDS->RecordCount();
    ASSERT_GT(rows, 1);
    MessageLog messages;
    const int kv = page->cxDBGrid->Model().ColumnOfField(QStringLiteral("Kv"));
    ASSERT_GE(kv, 0);
    for (const char* order : {"Asc", "Desc"}) {
        emit page->cxDBGrid->header()->sectionClicked(kv);
        const QString text = services::GetDataSetSQLText(page->CDS);
        EXPECT_TRUE(text.contains(QStringLiteral("ORDER BY A.Kv ") + QLatin1String(order), Qt::CaseInsensitive))
            << text.toStdString();
        EXPECT_EQ(page->CDS->RecordCount(), rows);
    }
    // the rows in the database's order of the last click
    QStringList ids, shown;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next()) {
        ids << page->CDS->FieldByName(QStringLiteral("ID")).AsString();
        db::TField& f = page->CDS->FieldByName(QStringLiteral("Kv"));
        shown << (f.IsNull() ? QStringLiteral("-") : f.AsString());
    }
    PgConn c = Db();
    EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(),
        PgValue(c.get(),
            "select string_agg(coalesce(A.Kv, '-'), '|' order by A.Kv desc) from Appart M left join sysMainAdrView A on "
            "A.Key_ID = M.ID where M.ID in ("
                + ids.join(QLatin1Char(',')).toStdString() + ")"));
    // a column of the list's own table: the server reads the table in that order first, the rows come as sorted
    const int adr = page->cxDBGrid->Model().ColumnOfField(QStringLiteral("AdrStr"));
    ASSERT_GE(adr, 0);
    emit page->cxDBGrid->header()->sectionClicked(adr);
    emit page->cxDBGrid->header()->sectionClicked(adr);
    EXPECT_TRUE(
        services::GetDataSetSQLText(page->CDS).contains(QStringLiteral("ORDER BY M.FAdressMask Desc"), Qt::CaseInsensitive));
    EXPECT_EQ(page->CDS->RecordCount(), rows);
    // the column hidden in the grid comes empty: the rows' own addresses in the order they came
    ids.clear();
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        ids << page->CDS->FieldByName(QStringLiteral("ID")).AsString();
    const std::string keys = "array[" + ids.join(QLatin1Char(',')).toStdString() + "]";
    EXPECT_EQ(PgValue(c.get(),
                  "select string_agg(coalesce(M.FAdressMask, '-'), '|' order by array_position(" + keys
                      + ", M.ID)) from Appart M where M.ID = any(" + keys + ")"),
        PgValue(c.get(),
            "select string_agg(coalesce(M.FAdressMask, '-'), '|' order by M.FAdressMask desc) from Appart M where M.ID = any("
                + keys + ")"));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('|')).toStdString();
}

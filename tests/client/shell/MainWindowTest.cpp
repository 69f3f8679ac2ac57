// The main window at work over a real ormhost on the demo database: the register tree from the
// user's configuration, the register on the main page with its status texts and buttons, and the
// cards opened from the list through stand-in card windows.
#include "MainWindowFixture.h"
#include "client/forms/OrmelClasses.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/core/Constants.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/shell/BarCodeListener.h"
#include "client/shell/Main.h"
#include "client/shell/MainCards.h"
#include "client/shell/MainGridPopup.h"
#include "client/shell/MainPanels.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainSavedFilters.h"
#include "client/shell/MainSysQueries.h"
#include "client/shell/MainTreePopup.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

TEST_F(MainWindowTest, TheDemoAdministratorsTreeOpensTheFirstRegisterWithItsRows)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(TopTexts(page->ReestrMenu),
        (QStringList {QStringLiteral("Объекты учета"), QStringLiteral("Субъекты"), QStringLiteral("Договоры"),
            QStringLiteral("Сводные реестры"), QStringLiteral("Претензионная работа и контроль"),
            QStringLiteral("Журналы ГИС ГМП"), QStringLiteral("Карты")}));
    ASSERT_NE(page->ReestrMenuItem, nullptr);
    EXPECT_EQ(page->ReestrMenuItem->MenuName, QStringLiteral("Нежилые помещения"));
    EXPECT_EQ(page->ReestrMenuItem->SpQueryName_ID, 2);
    EXPECT_EQ(page->ReestrStatus->text(), QStringLiteral("Реестр: Нежилые помещения"));
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    const int n = DemoCount("2");
    ASSERT_GE(n, 2);
    EXPECT_EQ(page->CDS->RecordCount(), n);
    EXPECT_EQ(page->cxDBGrid->model()->rowCount(), n);
    EXPECT_TRUE(page->CountStatus->text().startsWith(QStringLiteral(" Записей: %1").arg(n)))
        << page->CountStatus->text().toStdString();
    EXPECT_EQ(page->FilterStatus->text(), QStringLiteral("Фильтр: НЕТ"));
    // the look-ups read the reference books opened at creation
    page->CDS->First();
    for (const char* lookup : {"State", "Reestr"}) {
        const db::TField* f = page->CDS->FindField(QString::fromLatin1(lookup));
        ASSERT_NE(f, nullptr) << lookup;
        EXPECT_FALSE(f->AsString().isEmpty()) << lookup;
    }
    // folder images at the root, registers below
    EXPECT_EQ(page->ReestrMenu->topLevelItem(0)->data(0, kNodeImageRole).toInt(), 66);
    EXPECT_EQ(page->ReestrMenu->topLevelItem(0)->child(0)->data(0, kNodeImageRole).toInt(), 49);

    // a picture of the window for a person to look at
    if (const QByteArray shot = qgetenv("ORMEL_MAIN_SCREENSHOT"); !shot.isEmpty()) {
        main.resize(1280, 800);
        main.show();
        QApplication::processEvents();
        main.grab().save(QString::fromLocal8Bit(shot));
    }

    // another node: its rows, and the open one chosen again runs the filter instead of reopening
    QTreeWidgetItem* flats = page->FindNode(3);
    ASSERT_NE(flats, nullptr);
    page->InitReestrMenuNode(flats);
    EXPECT_EQ(page->ReestrStatus->text(), QStringLiteral("Реестр: Жилые помещения"));
    EXPECT_EQ(page->CDS->RecordCount(), DemoCount("1,21"));

    // the register of this run is the one of the next start, with its rows also under the register filter
    main.close();
    GlobalInfo().ClientConfig.MainFilter = true;
    TMain again(*FDM);
    ASSERT_NE(again.Reestrs->ReestrMenuItem, nullptr);
    EXPECT_EQ(again.Reestrs->ReestrMenuItem->ID, 3);
    EXPECT_EQ(again.Reestrs->CDS->RecordCount(), DemoCount("1,21"));
}

// A register of 200 rows read in packets of 64 as it is scrolled: every row once, in the order one
// read of the same text gives, and then the end.
TEST_F(MainWindowTest, ARegisterScrolledInPacketsShowsEachRowOnceAndEnds)
{
    const int demo = DemoCount("2");
    ASSERT_LT(demo, 200);
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, BegDat) "
            "select 7000000 + g, 7000000 + g, 'П' || g, 'Помещение для пролистывания № ' || g, 'Помещение ' || g, 2, 2, 1, "
            "timestamp '2020-01-01' from generate_series(1, "
                + std::to_string(200 - demo) + ") g");
    }
    ASSERT_EQ(DemoCount("2"), 200);
    TMain main(*FDM);
    auto* cds = dynamic_cast<db::TClientDataSet*>(main.Reestrs->CDS);
    ASSERT_NE(cds, nullptr);
    ASSERT_EQ(cds->PacketRecords(), 64);
    ASSERT_TRUE(cds->FetchOnDemand());
    ASSERT_FALSE(cds->CommandText().isEmpty());
    EXPECT_EQ(cds->RecordCount(), 64);
    QList<int> scrolled;
    QStringList names; // the texts of four packets, laid one after another in the dataset's chunks
    for (cds->First(); !cds->Eof(); cds->Next()) {
        scrolled << cds->FieldByName(QStringLiteral("ID")).AsInteger();
        names << cds->FieldByName(QStringLiteral("FullName")).AsString();
    }
    EXPECT_TRUE(cds->ProviderEOF());
    EXPECT_EQ(cds->RecordCount(), 200);

    // the same text read at once through the same server
    db::TClientDataSet whole;
    whole.SetRemoteServer(cds->RemoteServer());
    whole.SetProviderName(cds->ProviderName());
    whole.SetCommandText(cds->CommandText());
    whole.SetPacketRecords(-1);
    whole.Open();
    QList<int> once;
    QStringList wholeNames;
    for (whole.First(); !whole.Eof(); whole.Next()) {
        once << whole.FieldByName(QStringLiteral("ID")).AsInteger();
        wholeNames << whole.FieldByName(QStringLiteral("FullName")).AsString();
    }
    ASSERT_EQ(once.size(), 200);
    EXPECT_EQ(scrolled, once);
    EXPECT_EQ(QSet<int>(scrolled.begin(), scrolled.end()).size(), 200);
    cds->Close(); // the names taken out of the register stay whole without it
    EXPECT_EQ(names, wholeNames);
    EXPECT_TRUE(names.contains(QStringLiteral("Помещение для пролистывания № 150")));
}

// A new sorting of a register read in packets reopens it sorted by the server: its first row is the
// last of the whole register, not of the rows read so far. A register's first opening in a run drops
// the sorting its layout kept when ClearSortingOnFirstOpen is on, and keeps it otherwise.
TEST_F(MainWindowTest, ASortingIsTheServersAndTheFirstOpeningMayDropIt)
{
    const int demo = DemoCount("2");
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, BegDat) "
            "select 7000000 + g, 7000000 + g, 'П' || g, 'Помещение № ' || g, 'Помещение ' || g, 2, 2, 1, "
            "timestamp '2020-01-01' from generate_series(1, "
                + std::to_string(200 - demo) + ") g");
    }
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    auto* cds = dynamic_cast<db::TClientDataSet*>(page->CDS);
    ASSERT_TRUE(cds && page->cxDBGrid);
    ASSERT_EQ(cds->RecordCount(), 64);
    ui::TOrmelGridDBTableView& view = *page->cxDBGrid;
    const int id = view.Model().ColumnOfField(QStringLiteral("ID"));
    ASSERT_GE(id, 0);
    emit view.header()->sectionClicked(id);
    emit view.header()->sectionClicked(id); // descending
    EXPECT_TRUE(Warnings.isEmpty()) << Warnings.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(cds->Active());
    cds->First();
    EXPECT_EQ(cds->FieldByName(QStringLiteral("ID")).AsInteger(), 7000000 + 200 - demo);
    EXPECT_EQ(view.model()->index(0, id).data().toInt(), 7000000 + 200 - demo);

    // the layout kept the sorting: another item of the view, then this one again
    auto reopen = [&](bool AFirstInRun) {
        page->InitReestrMenuNode(page->FindNode(3));
        page->NodeItem(page->FindNode(2))->IsFirstInit = AFirstInRun;
        page->InitReestrMenuNode(page->FindNode(2));
        return page->cxDBGrid->DataController().SortColumns();
    };
    services::SystemConsts().Flags[QStringLiteral("CLEARSORTINGONFIRSTOPEN")] = false;
    EXPECT_EQ(reopen(true).size(), 1u);
    services::SystemConsts().Flags[QStringLiteral("CLEARSORTINGONFIRSTOPEN")] = true;
    EXPECT_EQ(reopen(false).size(), 1u);
    EXPECT_TRUE(reopen(true).empty());
}

// An item marked for mass operations shows their panel when it opens with rows, not when it is empty.
TEST_F(MainWindowTest, AnItemForMassOperationsShowsTheirPanelWithRows)
{
    {
        PgConn c = Db();
        // 8 (persons) opens empty
        PgExec(c.get(), "update cfg.SpMenu set InitMassOper = true where ID in (5, 8)");
        PgExec(c.get(), "update cfg.SpMenu set FilterSQL = '1=0' where ID = 8");
    }
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_TRUE(page && page->Panels);
    EXPECT_FALSE(page->Panels->MainMassOperVisible());
    page->InitReestrMenuNode(page->FindNode(8));
    ASSERT_TRUE(page->CDS && page->CDS->Active());
    EXPECT_EQ(page->CDS->RecordCount(), 0);
    EXPECT_FALSE(page->Panels->MainMassOperVisible());
    page->InitReestrMenuNode(page->FindNode(5));
    ASSERT_GT(page->CDS->RecordCount(), 0);
    EXPECT_TRUE(page->Panels->MainMassOperVisible());
}

TEST_F(MainWindowTest, TreeRulesOnSeededRows)
{
    {
        PgConn c = Db();
        // 50: a folder whose only register (outdoor advertising) the user may not view; 52: an empty
        // group; 53: a register whose right check fails; 54 a tax-potential register, hidden without NP forms;
        // the demo's summary items out of the way, the rules seen on these rows alone
        PgExec(c.get(), R"(
            delete from cfg.SpMenuReestr where cfgSpMenu_ID in (select ID from cfg.SpMenu where Main_ID = 12);
            delete from cfg.SpMenu where Main_ID = 12;
            insert into cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, IsGroup, MenuName) values
              (50, 1, 50, null, 10, true, false, 'Реклама'), (51, 1, 50, 50, 1, false, false, 'Наружная реклама'),
              (52, 1, 52, null, 11, false, true, 'Пустая группа'), (53, 1, 53, null, 12, false, false, 'Движимое'),
              (54, 1, 54, null, 13, false, false, 'Налоговый потенциал');
            insert into cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) values
              (50, 51, 5, 1), (51, 53, 8, 1), (52, 54, 154, 1);
            insert into Const (ID, SpConstType_ID, WorkName, Name, Val) values (9001, 1, 'HideReestrWithoutRights', 'x', 'Y');
            update Const set Val = 'N' where WorkName = 'EnableNPForm';
        )");
    }
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    page->ViewRight = [](const TReestrMenuItem& AItem) {
        if (std::find(AItem.ReestrIDList.begin(), AItem.ReestrIDList.end(), 8) != AItem.ReestrIDList.end())
            throw EOrmelError(QStringLiteral("сбой"));
        return std::find(AItem.ReestrIDList.begin(), AItem.ReestrIDList.end(), 5) == AItem.ReestrIDList.end();
    };
    Errors.clear();
    QSettings(GlobalInfo().Files.OrmelIni, QSettings::IniFormat).setValue(QStringLiteral("MainForm/ActiveReestr"), 999);
    page->RebuildReestrMenu();
    // hidden without the right, the empty group removed, the failing row reported, the rest built
    EXPECT_EQ(TopTexts(page->ReestrMenu),
        (QStringList {QStringLiteral("Объекты учета"), QStringLiteral("Субъекты"), QStringLiteral("Договоры"),
            QStringLiteral("Претензионная работа и контроль"), QStringLiteral("Журналы ГИС ГМП"), QStringLiteral("Карты")}));
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Ошибка формирования ветки дерева реестров \"Движимое\"!\r\nсбой")});
    // a lost active register: the first node that is not a folder
    ASSERT_NE(page->ReestrMenuItem, nullptr);
    EXPECT_EQ(page->ReestrMenuItem->ID, 2);

    // shown greyed and inert when the constant does not hide
    {
        PgConn c = Db();
        PgExec(c.get(), "update Const set Val = 'N' where ID = 9001");
    }
    services::ClearConstCache();
    Errors.clear();
    page->RebuildReestrMenu(2);
    QTreeWidgetItem* advert = page->FindNode(51);
    ASSERT_NE(advert, nullptr);
    EXPECT_TRUE(advert->isDisabled());
    EXPECT_EQ(advert->data(0, kNodeImageRole).toInt(), 117);
    EXPECT_EQ(advert->parent()->text(0), QStringLiteral("Реклама"));
    EXPECT_TRUE(advert->parent()->isDisabled()); // its folder covers only that register
    page->InitReestrMenuNode(advert);
    EXPECT_EQ(page->ReestrMenuItem->ID, 2);
    EXPECT_EQ(page->FindNode(54), nullptr);
}

TEST_F(MainWindowTest, CardsButtonsAndSelection)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->CDS, nullptr);
    const int n = page->CDS->RecordCount();
    ASSERT_GE(n, 2);
    QItemSelectionModel* sel = page->cxDBGrid->selectionModel();
    sel->clearSelection();
    page->cxDBGrid->setCurrentIndex(page->cxDBGrid->model()->index(0, 0));
    sel->select(page->cxDBGrid->model()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(page->CountStatus->text(), QStringLiteral(" Записей: %1 (выделено: 1)").arg(n));
    EXPECT_TRUE(page->ActionCard->isEnabled());

    // the card of the current record, with the arguments of its kind
    const int id = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    page->ActionCard->trigger();
    ASSERT_EQ(Cards.Calls.size(), 1u);
    EXPECT_EQ(Cards.Calls[0].ClassName, QStringLiteral("TCardFrm"));
    ASSERT_EQ(Cards.Calls[0].Args.size(), 6u);
    EXPECT_EQ(Cards.Calls[0].Args[0].AsString(), QStringLiteral("FirstInit"));
    // the contract's order: the item, the mode, may edit, no new ID, no map object
    EXPECT_EQ(Cards.Calls[0].Args[1].AsInteger(), 2);
    EXPECT_EQ(Cards.Calls[0].Args[2].AsInteger(), 1);
    EXPECT_TRUE(Cards.Calls[0].Args[3].AsBoolean());
    EXPECT_EQ(Cards.Calls[0].Args[4].AsInteger(), 0);
    EXPECT_EQ(Cards.Calls[0].Args[5].AsInteger(), 0);
    EXPECT_EQ(Cards.Calls[0].DataSets, (std::vector<db::TDataSet*> {page->CDS, nullptr, nullptr}));
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), id);

    // two rows: no card, no sub-objects, no adding from the current one; refreshing still
    sel->select(page->cxDBGrid->model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(page->CountStatus->text(), QStringLiteral(" Записей: %1 (выделено: 2)").arg(n));
    EXPECT_FALSE(page->ActionCard->isEnabled());
    EXPECT_FALSE(page->ActionAddAs->isEnabled());
    EXPECT_FALSE(page->TreeBtn->isEnabled());
    EXPECT_TRUE(page->RefreshBtn->isEnabled());
    page->ActionCard->trigger();
    EXPECT_EQ(Cards.Calls.size(), 1u);

    // an empty list: adding from the current record is adding a new one
    GlobalInfo().ClientConfig.MainFilter = true;
    page->Init(page->ReestrMenuItem, QStringLiteral("1=0"));
    ASSERT_EQ(page->CDS->RecordCount(), 0);
    EXPECT_TRUE(page->ActionAddAs->isEnabled());
    page->ActionAddAs->trigger();
    ASSERT_EQ(Cards.Calls.size(), 2u);
    EXPECT_EQ(Cards.Calls[1].Args[2].AsInteger(), 3); // the mode
    EXPECT_FALSE(page->ActionCard->isEnabled());

    // a card by object ID: a working copy of the kind's dataset with that one record
    page->ShowCardExt(id, 0);
    ASSERT_EQ(Cards.Calls.size(), 3u);
    ASSERT_NE(Cards.Calls[2].DataSets[0], nullptr);
    EXPECT_NE(Cards.Calls[2].DataSets[0], page->CDS);
}

TEST_F(MainWindowTest, AGridLayoutComesBackPerRegisterItem)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->ReestrMenuItem->ID, 2);
    ui::TOrmelGridDBTableView* view = page->cxDBGrid;
    const int s = view->Model().ColumnOfField(QStringLiteral("S"));
    ASSERT_GE(s, 0);
    EXPECT_FALSE(view->header()->isSectionHidden(s));
    view->header()->setSectionHidden(s, true);

    // the flats share the view: their layout is their own, the premises' is stored under its key
    page->InitReestrMenuNode(page->FindNode(3));
    ASSERT_EQ(page->cxDBGrid, view);
    // the key is the register's storage name and the item's ID
    EXPECT_TRUE(QFileInfo::exists(
        GlobalInfo().Dirs.GridCfgDir + QStringLiteral("Реестр движимого, недвижимого имущества ОСНОВНОЙ 2.cfg")));
    EXPECT_FALSE(view->header()->isSectionHidden(s));
    page->InitReestrMenuNode(page->FindNode(2));
    EXPECT_TRUE(view->header()->isSectionHidden(s));
    EXPECT_EQ(page->GetGridLayoutKey(page->ReestrMenuItem), QStringLiteral("Реестр движимого, недвижимого имущества ОСНОВНОЙ 2"));

    Svc().SysQueries[2].StorageName = QStringLiteral("  ");
    try {
        page->GetGridLayoutKey(page->ReestrMenuItem);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Не определен ini-файл для системного запроса с кодом (2)!"));
    }
    EXPECT_EQ(page->GetGridLayoutKey(nullptr), QString());
}

// The registers keep the system's storage names; a register whose registration fails is shown as its error at
// start and left out, and opening it then says it is not registered, never reaching a dataset it has not got.
TEST_F(MainWindowTest, TheRegistersKeepTheirStorageNamesAndOneThatFailedToRegisterSaysSo)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    int count = 0;
    for (const TMainSysQueryRow* row = MainSysQueryRows(&count); count > 0; ++row, --count) {
        const auto it = Svc().SysQueries.find(row->Kind);
        ASSERT_NE(it, Svc().SysQueries.end()) << row->Kind;
        EXPECT_EQ(it->second.StorageName, QString::fromUtf8(row->StorageName)) << row->Kind;
        EXPECT_NE(it->second.EtalonCDS, nullptr) << row->Kind;
    }
    EXPECT_EQ(services::GetSysQuery(3).StorageName, QStringLiteral("Реестр ЗУ ОСНОВНОЙ"));
    EXPECT_EQ(services::GetSysQuery(15).StorageName,
        QStringLiteral("Реестр информации по переводу объектов из жилого в нежилой фонд и наоборот ОСНОВНОЙ"));
    EXPECT_EQ(services::GetSysQuery(10).StorageName, QString()) << "the payment journal has no grid of the main page";

    // the land plots' kind unknown to the kinds' book the registration reads (deleted on the client only)
    QTreeWidgetItem* plots = nullptr;
    for (QTreeWidgetItemIterator it(page->ReestrMenu); *it && !plots; ++it)
        if (const TReestrMenuItem* item = page->NodeItem(*it); item && item->SpQueryName_ID == 3 && !item->IsFolder)
            plots = *it;
    ASSERT_NE(plots, nullptr);
    auto& kinds = dynamic_cast<db::TClientDataSet&>(Svc().DataSets().DataSet(QStringLiteral("SpQueryNameCDS")));
    if (!kinds.Active())
        kinds.Open();
    ASSERT_TRUE(kinds.Locate(QStringLiteral("ID"), Variant(int32_t(3)), {}));
    kinds.Delete();
    Svc().SysQueries.clear();
    Errors.clear();
    RegisterMainSysQueries();
    kinds.CancelUpdates();
    ASSERT_EQ(Errors.size(), 1) << Errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Errors[0],
        QStringLiteral(
            "Ошибка регистрации системного запроса с кодом \"3\"!\r\n\r\nСистемный запрос с кодом \"3\" не определен!"));
    EXPECT_EQ(Svc().SysQueries.count(3), 0u) << "no empty entry is left for it";
    EXPECT_EQ(services::GetSysQuery(2).StorageName, QStringLiteral("Реестр движимого, недвижимого имущества ОСНОВНОЙ"));
    try {
        page->InitReestrMenuNode(plots);
        ADD_FAILURE() << "opened";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Системный запрос с кодом \"3\" не зарегистрирован!"));
    }
    EXPECT_EQ(page->CDS, nullptr);
    // the other registers open as before
    page->InitReestrMenuNode(page->FindNode(2));
    ASSERT_NE(page->CDS, nullptr);
    EXPECT_TRUE(page->CDS->Active());
    // an entry without its dataset (what the failed registration used to leave) is refused the same way
    Svc().SysQueries[3] = services::TSysQuery();
    Svc().SysQueries[3].ID = 3;
    try {
        page->InitReestrMenuNode(plots);
        ADD_FAILURE() << "opened";
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Системный запрос с кодом \"3\" не зарегистрирован!"));
    }
    EXPECT_EQ(page->CDS, nullptr);
    Svc().SysQueries.erase(3);
}

TEST(MainCards, EachKindCallsItsWindow)
{
    EnsureClientApp();
    TOrmelClientDataSet cds;
    TOrmelMemDataSet mem;
    TReestrMenuItem item;
    item.ID = 7;
    item.ReestrIDList = {130, 131};
    struct Case {
        int Kind;
        int Mode;
        const char* ClassName;
        const char* Entry;
        const char* Args; // the values after the entry's name, as text, in the order of the contract
        size_t DataSets;
    } cases[] = {
        {3, 2, "TCardFrm", "FirstInit", "7|2| true|0|0", 3},
        {6, 1, "TArendaCardFrm", "FirstInit", "7|1| true", 2},
        {30, 4, "TLArendaCardFrm", "FirstInit", "7|4| true", 1},
        {11, 1, "TIskCardFrm", "Init", "-1|1|55|0| false", 3},
        {11, 3, "TIskCardFrm", "Init", "-1|3|0|0| false", 3}, // adding: no record
        {12, 2, "TCMCCardFrm", "Init", "7|2|55| false", 2},
        {13, 1, "TzkMainCardFrm", "Init", "7|1| false||", 1},
        {14, 1, "TBuildCardFrm", "Init", "1| true", 1},
        {15, 1, "TTransferGNGCardFrm", "Init", "7| false|1", 2},
        {26, 1, "TUCardFrm", "Init", "55|1|130|7", 1},
    };
    for (const Case& c : cases) {
        const TCardCall call = CardCallOfKind(c.Kind, c.Mode, &cds, item, 55, c.Kind);
        EXPECT_EQ(call.ClassName, QString::fromLatin1(c.ClassName)) << c.Kind;
        EXPECT_EQ(call.Entry, QString::fromLatin1(c.Entry)) << c.Kind;
        // the named arguments match the window's contract row, which gives them to the window in its order
        const services::TWindowCall values = services::CheckWindowCall(call.ClassName, call.Entry, call.Args);
        ASSERT_FALSE(values.Values.empty()) << c.Kind;
        EXPECT_EQ(values.Values[0].AsString(), QString::fromLatin1(c.Entry)) << c.Kind;
        QStringList args;
        for (size_t i = 1; i < values.Values.size(); ++i) {
            const Variant& v = values.Values[i];
            args << (v.IsNull()                    ? QString()
                    : v.Type() == VarType::Boolean ? (v.AsBoolean() ? QStringLiteral(" true") : QStringLiteral(" false"))
                                                   : v.AsString());
        }
        EXPECT_EQ(args.join(QLatin1Char('|')), QString::fromLatin1(c.Args)) << c.Kind << " mode " << c.Mode;
        EXPECT_EQ(values.DataSets.size(), c.DataSets) << c.Kind;
        EXPECT_EQ(std::count(values.DataSets.begin(), values.DataSets.end(), &cds), 1) << c.Kind;
    }
    for (int kind : {11, 12, 13, 14})
        try {
            CardCallOfKind(kind, 1, &mem, item, 55, kind);
            ADD_FAILURE() << kind;
        } catch (const EOrmelError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                QStringLiteral("Режим прямого доступа для данного типа реестра не поддерживается\r\nОбратитесь к разработчику!"));
        }
    EXPECT_NO_THROW(CardCallOfKind(2, 1, &mem, item, 55, 2)); // the object cards take any dataset
    try {
        CardCallOfKind(99, 1, &cds, item, 55, 99);
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Не определен вид объекта учета \"SpQueryName_ID - 99\"!"));
    }
}

} // namespace

TEST_F(MainWindowTest, AScannedCodeFiltersTheShownRegister)
{
    struct Case {
        const char* Code;
        const char* Condition;
    } cases[] = {
        {"4600001", "m.id in (select owner_id from barcode where BarCode='4600001')"},
        {"46'0", "m.id in (select owner_id from barcode where BarCode='46''0')"},
        {"46\t01", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarCodeCondition(QString::fromUtf8(c.Code)), QString::fromUtf8(c.Condition)) << c.Code;

    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_GE(page->CDS->RecordCount(), 2);
    // no scanner module beside the client: nothing listens, nothing is said
    EXPECT_EQ(page->BarCode, nullptr);
    Errors.clear();
    page->CDS->Last();
    const int id = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    {
        PgConn c = Db();
        PgExec(c.get(), "insert into BarCode (ID, Owner_ID, BarCode) values (990001, " + std::to_string(id) + ", 'A''7')");
    }
    page->GetBarCode(QStringLiteral("A'7"));
    ASSERT_EQ(page->CDS->RecordCount(), 1);
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), id);
    EXPECT_TRUE(page->CountStatus->text().startsWith(QStringLiteral(" Записей: 1"))) << page->CountStatus->text().toStdString();
    // a code with a control character is not used
    page->GetBarCode(QStringLiteral("A\u00017"));
    EXPECT_EQ(page->CDS->RecordCount(), 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(u'\n').toStdString();
}

TEST_F(MainWindowTest, TheIdleLockAsksForThePasswordAndEndsWhenTheUserGivesUp)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "update cfg.Settings set AppLockTimeOut = 5");
    }
    TMain main(*FDM);
    EXPECT_EQ(main.AppLockTimer->interval(), 5 * 60000);
    std::vector<bool> answers {true, false};
    int asked = 0, ended = 0;
    bool coverShown = false;
    main.UnlockWindow = [&] {
        // the dimmed cover is up while the password is asked, and the countdown does not run
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("AppLockCover") && w->isVisible())
                coverShown = true;
        EXPECT_FALSE(main.AppLockTimer->isActive());
        return answers[size_t(asked++)];
    };
    main.Terminate = [&] { ++ended; };
    main.AppLockTimer->setInterval(30);
    // the first lock is unlocked, the countdown starts again and the second is given up
    QElapsedTimer t;
    t.start();
    while (asked < 2 && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(coverShown);
    EXPECT_EQ(ended, 1);
}

// The idle minutes set in the global settings window take effect when it closes, not at the next start.
TEST_F(MainWindowTest, TheGlobalSettingsIdleMinutesTakeEffectWhenTheirWindowCloses)
{
    {
        PgConn c = Db();
        PgExec(c.get(), "update cfg.Settings set AppLockTimeOut = 5");
    }
    TMain main(*FDM);
    ASSERT_EQ(main.AppLockTimer->interval(), 5 * 60000);
    auto& settings = dynamic_cast<db::TClientDataSet&>(services::Services().DataSets().DataSet(QStringLiteral("SettingsCDS")));
    auto closeTheWindow = [] {
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
        });
    };
    for (const int minutes : {9, 0}) {
        SCOPED_TRACE(minutes);
        // as the window saves them
        settings.Edit();
        settings.FieldByName(QStringLiteral("AppLockTimeOut")).SetAsInteger(minutes);
        settings.Post();
        settings.MergeChangeLog();
        closeTheWindow();
        services::ShowGlobalSettings();
        if (minutes > 0)
            EXPECT_EQ(main.AppLockTimer->interval(), minutes * 60000);
        else
            EXPECT_FALSE(main.AppLockTimer->isActive());
    }
}

TEST_F(MainWindowTest, GridPopupWalksTheSelectedRowsAndDeletesThem)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_GE(page->CDS->RecordCount(), 3);
    TMainGridPopup& popup = *page->GridPopup;
    std::vector<int> rows;
    page->CDS->First();
    for (int i = 0; i < 3; ++i, page->CDS->Next())
        rows.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    QItemSelectionModel* sel = page->cxDBGrid->selectionModel();
    auto select = [&](std::initializer_list<int> ARows) {
        sel->clearSelection();
        for (int r : ARows)
            sel->select(page->cxDBGrid->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    page->CDS->First();
    page->CDS->Next();
    const int current = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();

    // the map register gets the selected IDs in the grid's order, and the current record stays
    QString datumIDs;
    popup.Calls.ShowReestrForMapObjects = [&](int AKind, const QString& AIDs, const TReestrMenuItem*, int) {
        EXPECT_EQ(AKind, 3);
        datumIDs = AIDs;
    };
    select({2, 0, 1});
    popup.DatumMap(TWalkScope::Selected);
    EXPECT_EQ(datumIDs, QStringLiteral("%1,%2,%3").arg(rows[2]).arg(rows[0]).arg(rows[1]));
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), current);

    // no address anywhere: no map; the cadastral numbers reach MapInfo without blanks, the address keeps them
    int points = 0;
    popup.Calls.CardAdrStr = [](int, int AResType) { return AResType == 2 ? QStringLiteral(" ул. Ленина,  1") : QString(); };
    popup.Calls.CardAdrStrs = [](const std::vector<int>& AIDs, int) { return std::vector<QString>(AIDs.size()); };
    popup.Calls.ShowMapPoints = [&](const QString&, const QString&) { ++points; };
    popup.YandexMap(TWalkScope::All);
    EXPECT_EQ(points, 0);
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), current);
    std::vector<std::pair<QString, QString>> objects;
    QString address;
    popup.Calls.ShowMapInfo = [&](const std::vector<std::pair<QString, QString>>& AObjects, const QString& AAddress) {
        objects = AObjects;
        address = AAddress;
    };
    popup.MapInfo(TWalkScope::Current);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].first, QString::number(current));
    EXPECT_FALSE(objects[0].second.contains(QLatin1Char(' ')));
    EXPECT_EQ(address, QStringLiteral(" ул. Ленина,  1"));
    popup.MapInfo(TWalkScope::All);
    EXPECT_EQ(int(objects.size()), page->CDS->RecordCount());
    EXPECT_TRUE(address.isEmpty());
    EXPECT_EQ(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), current);

    // deleting two selected rows whose second went away meanwhile: the first card, then the error
    select({0, 1});
    Cards.Calls.clear();
    bool modeDuringCard = false;
    Cards.OnCall = [&] {
        modeDuringCard = services::DeleteSelectedRecordsMode();
        // the second record disappears, as after a refresh
        if (page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(rows[1]))))
            page->CDS->Delete();
    };
    Answers = {1};
    Errors.clear();
    Questions.clear();
    popup.DeleteSelected();
    ASSERT_EQ(Questions, QStringList {QStringLiteral("Вы действительно хотите удалить выделенные записи?")});
    EXPECT_EQ(Cards.Calls.size(), 1u);
    EXPECT_TRUE(modeDuringCard);
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Ошибка поиска объекта в наборе данных!")});
    EXPECT_FALSE(services::DeleteSelectedRecordsMode());
    EXPECT_FALSE(sel->hasSelection());
    Errors.clear();
    popup.DeleteSelected();
    EXPECT_EQ(Errors, QStringList {QStringLiteral("Выделенные записи отсутствуют!")});
}

TEST_F(MainWindowTest, TheMapOfEveryRowTakesTheAddressesEachRowsCallGives)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_GE(page->CDS->RecordCount(), 3);
    std::vector<int> ids;
    QString expected;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next()) {
        ids.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        QString address;
        services::GetCardAdrStr(ids.back(), 0, 10, address);
        if (!address.trimmed().isEmpty())
            expected += address.trimmed() + QLatin1Char(';');
    }
    expected.chop(1);
    ASSERT_FALSE(expected.isEmpty());
    page->CDS->First();

    // the program's own calls: the rows' addresses read together, in the rows' order
    TMainGridPopup& popup = *page->GridPopup;
    QString title, list;
    popup.Calls.ShowMapPoints = [&](const QString& ATitle, const QString& AList) {
        title = ATitle;
        list = AList;
    };
    popup.YandexMap(TWalkScope::All);
    EXPECT_EQ(title, QStringLiteral("Выбранные фильтром объекты"));
    EXPECT_EQ(list, expected);

    // past a read's share of keys, a key twice and one of no card: each its own call's text
    std::vector<int> many;
    while (many.size() < 5003)
        many.insert(many.end(), ids.begin(), ids.end());
    many.push_back(-1);
    const std::vector<QString> texts = services::GetCardAdrStrs(many, 0, 2);
    ASSERT_EQ(texts.size(), many.size());
    for (size_t i : {size_t(0), size_t(1), size_t(4999), size_t(5000), many.size() - 2, many.size() - 1}) {
        QString one;
        services::GetCardAdrStr(many[i], 0, 2, one);
        EXPECT_EQ(texts[i], one) << "key " << many[i] << " at " << i;
    }
}

TEST_F(MainWindowTest, OldSavedFiltersAreTakenOverOnceUnderTheirRegistersItem)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("SavedFilter.bds"));
    // the register of the item "Нежилые помещения" (one register), and one no item of the user's has
    {
        db::TClientDataSet old;
        old.FieldDefs().Add(QStringLiteral("SpReestr_ID"), TFieldType::ftInteger);
        old.FieldDefs().Add(QStringLiteral("WhereSQL"), TFieldType::ftMemo);
        old.FieldDefs().Add(QStringLiteral("FilterSTR"), TFieldType::ftMemo);
        old.FieldDefs().Add(QStringLiteral("Description"), TFieldType::ftString, 256);
        old.CreateDataSet();
        old.AppendRecord({Variant(int32_t(2)), Variant(QStringLiteral("m.S > 100")), Variant(QStringLiteral("Площадь > 100")),
            Variant(QStringLiteral("Большие"))});
        old.AppendRecord(
            {Variant(int32_t(9999)), Variant(QStringLiteral("1=1")), Variant(QString()), Variant(QStringLiteral("Ничей"))});
        old.SaveToFile(file);
    }
    ASSERT_GT(QFileInfo(file).size(), 0);
    const std::string item = [this] {
        PgConn c = Db();
        return PgValue(c.get(),
            "select min(m.ID) from cfg.SpMenuReestr r join cfg.SpMenu m on m.ID = r.cfgSpMenu_ID"
            " where m.cfgSpMenuGroup_ID = (select cfgSpMenuGroup_ID from AdmUsers where ID = 1) and r.cfgSpType_ID = 2"
            " and (select count(*) from cfg.SpMenuReestr where cfgSpMenu_ID = m.ID) = 1");
    }();
    ASSERT_FALSE(item.empty());
    ASSERT_EQ(ReadSavedFilters(1, dir.path()), 1);
    EXPECT_FALSE(QFile::exists(file));
    {
        PgConn c = Db();
        EXPECT_EQ(PgValue(c.get(),
                      "select cfgSpMenu_ID || ' ' || Description || ' ' || WhereSQL from cfg.SavedFilter where AdmUsers_ID = 1"),
            item + " Большие m.S > 100");
    }
    // with filters in the database a file is left alone
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::WriteOnly));
    again.write("x");
    again.close();
    EXPECT_EQ(ReadSavedFilters(1, dir.path()), 0);
    EXPECT_TRUE(QFile::exists(file));

    // the drop-down of the filter button lists the shown item's filters
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page->FindNode(std::stoi(item));
    ASSERT_NE(node, nullptr);
    page->InitReestrMenuNode(node);
    FillSavedFilterMenu(page->SavedFilterPM, *page);
    // the filter, a line and the settings of the item's filters
    ASSERT_EQ(page->SavedFilterPM->actions().size(), 3);
    auto* filter = dynamic_cast<forms::TSavedFilterMenuItem*>(page->SavedFilterPM->actions()[0]);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->text(), QStringLiteral("Большие"));
    EXPECT_EQ(filter->WhereSQL, QStringLiteral("m.S > 100"));
    EXPECT_EQ(filter->SpMenu_ID, std::stoi(item));
    EXPECT_TRUE(page->SavedFilterPM->actions()[1]->isSeparator());
    QAction* settings = page->SavedFilterPM->actions()[2];
    EXPECT_EQ(settings->text(), QStringLiteral("Настройка"));
    // a settings window that deletes the filter: on OK the row goes on the server and the menu is empty again
    class DeletingSettings : public services::IServiceWindow {
    public:
        bool Init(const VariantArray&, const std::vector<db::TDataSet*>& ADataSets) override
        {
            FFilters = ADataSets.empty() ? nullptr : ADataSets.front();
            return FFilters != nullptr;
        }
        int ShowModal() override
        {
            FFilters->First();
            FFilters->Delete();
            return 1;
        }

    private:
        db::TDataSet* FFilters = nullptr;
    };
    services::RegisterServiceWindow(
        QStringLiteral("TSavedFilterSettingsFrm"), [] { return std::make_unique<DeletingSettings>(); });
    page->SavedFilterPM->actions()[2]->trigger();
    EXPECT_TRUE(page->SavedFilterPM->actions().isEmpty());
    PgConn c = Db();
    EXPECT_EQ(PgValue(c.get(), "select count(*) from cfg.SavedFilter where AdmUsers_ID = 1"), "0");
}

TEST_F(MainWindowTest, TheTreesPopupOpensTheRegisterInAWindowOfItsOwn)
{
    struct ListCalls {
        std::vector<VariantArray> Args;
    } lists;
    class StandInList : public services::IServiceWindow {
    public:
        explicit StandInList(ListCalls& ACalls)
            : FCalls(ACalls)
        {
        }
        bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>&) override
        {
            FCalls.Args.push_back(AArgs);
            return true;
        }
        int ShowModal() override { return 1; }

    private:
        ListCalls& FCalls;
    };
    services::RegisterServiceWindow(QStringLiteral("TAppartSpisFrm"), [&lists] { return std::make_unique<StandInList>(lists); });
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page->FindNode(2);
    ASSERT_NE(node, nullptr);
    QMenu menu;
    ASSERT_TRUE(BuildReestrMenuPM(&menu, *page, node));
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Открыть в новой вкладке"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Открыть в отдельном окне"));
    EXPECT_EQ(menu.actions()[1]->toolTip(), QStringLiteral("Нежилые помещения"));
    menu.actions()[1]->trigger();
    ASSERT_EQ(lists.Args.size(), 1u);
    // a folder offers nothing
    EXPECT_FALSE(BuildReestrMenuPM(&menu, *page, page->ReestrMenu->topLevelItem(0)));
    // the list window goes on a new tab captioned with the item, over a working copy of its own
    ASSERT_TRUE(BuildReestrMenuPM(&menu, *page, node));
    menu.actions()[0]->trigger();
    auto* pages = main.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Нежилые помещения"));
    EXPECT_EQ(pages->currentIndex(), 1);
    // the program's own list window of the kind, with the register's rows
    auto* list = ui::ChildOf<ui::TOrmelGridDBTableView>(*pages->widget(1));
    ASSERT_NE(list, nullptr);
    EXPECT_GT(list->model()->rowCount(), 0);
    // the land register's own list window goes on a tab of its own too
    QTreeWidgetItem* land = page->FindNode(5);
    ASSERT_NE(land, nullptr);
    ASSERT_TRUE(BuildReestrMenuPM(&menu, *page, land));
    menu.actions()[0]->trigger();
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Земельные участки"));
    auto* landList = ui::ChildOf<ui::TOrmelGridDBTableView>(*pages->widget(2));
    ASSERT_NE(landList, nullptr);
    EXPECT_GT(landList->model()->rowCount(), 0);
}

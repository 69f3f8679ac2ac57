// The test plug-in in the real main window over ormhost on the demo database: its items join the
// main menu, it reads the register the window opened, hears the window's grids grouped, and finds the
// core's services filled.
#include "client/shell/MainPlugins.h"
#include "../plugins/PluginFixture.h"
#include "MainWindowFixture.h"
#include "client/filters/objects/AppartFilterForm.h"
#include "client/forms/CardForm.h"
#include "client/integrations/RosReestrLandData.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/UserOperForm.h"
#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginTypes.h"
#include "client/refbooks/UserCardForm.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainMenus.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/shell/OrmelApplication.h"
#include "client/shell/StyleHub.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"
#include "ui/Hooks.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::plugins;
using namespace ormel::test;

class MainPluginsTest : public MainWindowBaseTest, public PluginRecorder {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        AttachPlugins();
    }
    void TearDown() override
    {
        DetachPlugins();
        ServicesFixture::TearDown();
    }
    PluginFolder Folder;
};

TEST_F(MainPluginsTest, ThePlugInJoinsTheMainWindowAndReadsTheOpenRegister)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    TMain main(*FDM);
    ASSERT_TRUE(main.Reestrs && main.Reestrs->CDS);
    const int rows = main.Reestrs->CDS->RecordCount();
    main.Reestrs->CDS->First();
    const int firstID = main.Reestrs->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    auto host = CreateMainPluginHost(main);
    GetPluginManager().InitFormPlugins(&main, host->Intf<IOPMainForm>(), pbMain);
    EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(QStringLiteral("\n")).toStdString();
    QAction* tools = nullptr;
    for (QAction* a : main.menuBar()->actions())
        if (a->text() == QStringLiteral("Plugin tools"))
            tools = a;
    ASSERT_TRUE(tools);
    const QStringList log = Folder.Log(QStringLiteral("TestPlugin"));
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log[1], QStringLiteral("InitMainForm reestr %1").arg(main.Reestrs->ReestrMenuItem->ReestrIDList.front()));
    EXPECT_EQ(log[3], QStringLiteral("Data %1 first %2").arg(rows).arg(firstID));
    int32_t reestr = 0;
    host->Intf<IOPMainForm>()->GetRecordReestrID(&reestr);
    EXPECT_EQ(reestr, services::GetDataSetReestrID(main.Reestrs->CDS));

    if (const QByteArray shot = qgetenv("ORMEL_PLUGIN_SCREENSHOT"); !shot.isEmpty()) {
        main.resize(1280, 800);
        main.show();
        tools->menu()->popup(main.mapToGlobal(QPoint(40, 30)));
        QApplication::processEvents();
        main.grab().save(QString::fromLocal8Bit(shot));
        tools->menu()->close();
    }
    GetPluginManager().UnInitFormPlugins(&main);
}

// The public cadastral data window joins the simple-form plug-ins before it shows: the plug-in reads the
// window's class and switches its import off through the window's named controls; a second showing
// does not offer the window again.
TEST_F(MainPluginsTest, TheCadastralDataWindowJoinsTheSimpleFormPlugInsBeforeItShows)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    integrations::TRosReestrObjData data;
    data.CAD_NUM = QStringLiteral("61:44:0000001:12");
    {
        integrations::TRosReestrLandDataFrm window;
        EXPECT_TRUE(window.ImportBtn->isEnabled());
        window.ShowForm(data, 200, 0, 0);
        EXPECT_FALSE(window.ImportBtn->isEnabled());
        window.ShowForm(data, 200, 0, 0);
        EXPECT_EQ(Folder.Log(QStringLiteral("TestPlugin")).filter(QStringLiteral("InitSimple")),
            QStringList({QStringLiteral("InitSimple TRosReestrLandDataFrm ImportBtn off")}));
    }
    EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(QStringLiteral("\n")).toStdString();
}

// The premises list opened from the register tree asks for its filter: the window carries the plug-in's page
// just before "SQL", and the records' presence picked on it narrows the list by the plug-in's condition.
TEST_F(MainPluginsTest, ThePlugInsFilterPageStandsBeforeSQLAndNarrowsThePremises)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"),
        QStringLiteral("exists=exists (select 1 from Appart x where x.ID = M.ID and x.ID = 130)\n"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    client::InstallWindowHooks(); // the list asks for its filter window
    TMain main(*FDM);
    main.show();
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* node = page ? page->FindNode(2) : nullptr; // "Нежилые помещения"
    ASSERT_NE(node, nullptr);
    QStringList pages;
    std::function<void(int)> answer = [&](int ATries) {
        QTimer::singleShot(ATries == 200 ? 0 : 25, [&, ATries] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<filters::objects::TAppartFilterFrm*>(w); f && f->isVisible()) {
                    for (int i = 0; i < f->PageControl->count(); ++i)
                        pages << f->PageControl->tabText(i);
                    if (auto* presence = f->findChild<QComboBox*>(QStringLiteral("cbExistsRecords")))
                        presence->setCurrentIndex(1); // "Присутствуют"
                    f->OkFilterBtn->click();
                    return;
                }
            if (ATries > 0)
                answer(ATries - 1);
        });
    };
    answer(200);
    page->InitReestrMenuNode(node);
    ASSERT_GE(pages.size(), 2) << pages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pages.last(), QStringLiteral("SQL"));
    EXPECT_EQ(pages[pages.size() - 2], QString::fromUtf8("Тестовый фильтр"));
    EXPECT_EQ(pages.count(QString::fromUtf8("Тестовый фильтр")), 1) << "the page is added once";
    EXPECT_TRUE(Folder.Log(QStringLiteral("TestPlugin")).contains(QStringLiteral("InitFilterForm")));
    ASSERT_NE(page->CDS, nullptr);
    std::vector<int> ids;
    for (page->CDS->First(); !page->CDS->Eof(); page->CDS->Next())
        ids.push_back(page->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
    EXPECT_EQ(ids, std::vector<int> {130});
    EXPECT_TRUE(Dialogs.isEmpty()) << Dialogs.join(QStringLiteral("\n")).toStdString();
}

// A plug-in opens cards through the core: by the object's ID, by ID or cadastral number; one that
// names no object gets the host's error and opens nothing.
TEST_F(MainPluginsTest, ThePlugInOpensCardsByIDAndByCadastralNumber)
{
    // the program's object-tree card: the record each opening shows
    QStringList seen;
    const auto expectCard = [&seen] {
        StepInModal<objects::TCardFrm>([&seen](objects::TCardFrm& ATree) {
            const db::TField* f = ATree.EmbeddedForm && ATree.EmbeddedForm->CDS
                ? ATree.EmbeddedForm->CDS->FindField(QStringLiteral("ID"))
                : nullptr;
            seen << (f ? f->AsString() : QStringLiteral("-"));
            ATree.reject();
        });
    };
    InstallWindowHooks();
    TMain main(*FDM);
    InstallPluginWindowServices();
    const std::string row = PgValue(Db().get(),
        "select ID || '|' || coalesce(KNum, '') from Appart where Parent_ID is null and SpReestr_ID = 2 order by ID limit 1");
    const QStringList parts = QString::fromStdString(row).split(QLatin1Char('|'));
    ASSERT_EQ(parts.size(), 2);
    const int id = parts[0].toInt();
    IOPUtils* utils = PluginUtils();
    auto byNumber = [utils](const Variant& AID, const Variant& AKNum) {
        OPVariant vid {}, vknum {};
        ToOPVariant(AID, &vid);
        ToOPVariant(AKNum, &vknum);
        const OPHRESULT rc = utils->ShowCardKN(&vid, &vknum);
        OPVariantClear(&vid);
        OPVariantClear(&vknum);
        return rc;
    };
    expectCard();
    EXPECT_EQ(utils->ShowCard(id), OP_S_OK);
    expectCard();
    EXPECT_EQ(byNumber(Variant(int32_t(id)), Variant()), OP_S_OK);
    EXPECT_EQ(seen, QStringList({QString::number(id), QString::number(id)})) << Errors.join(QLatin1Char('|')).toStdString();
    if (!parts[1].isEmpty()) {
        expectCard();
        EXPECT_EQ(byNumber(Variant(), Variant(parts[1])), OP_S_OK);
        EXPECT_EQ(seen.value(2), QString::number(id)) << "the same card by its number";
    }
    CancelPendingSteps();
    const qsizetype opened = seen.size();
    Errors.clear();
    byNumber(Variant(int32_t(987654321)), Variant());
    EXPECT_EQ(seen.size(), opened);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].contains(QStringLiteral("Объект не найден!"))) << Errors[0].toStdString();
}

// The main window fills the grids' grouping hook and the look-up combos' switch: grouping its register
// reaches the plug-ins of the window, and a combo of default kind shows its value without the list.
TEST_F(MainPluginsTest, GroupingReachesThePlugInsAndCombosShowTheirValueOptimized)
{
    ui::ResetHooks();
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    TMain main(*FDM);
    ASSERT_TRUE(main.Reestrs && main.Reestrs->cxDBGrid);
    auto host = CreateMainPluginHost(main);
    GetPluginManager().InitFormPlugins(&main, host->Intf<IOPMainForm>(), pbMain);
    ui::TOrmelGridDBTableView& view = *main.Reestrs->cxDBGrid;
    view.DataController().SetGroupColumns({view.Model().ColumnOfField(QStringLiteral("State"))});
    EXPECT_TRUE(Folder.Log(QStringLiteral("TestPlugin")).contains(QStringLiteral("Grouping 0")))
        << Folder.Log(QStringLiteral("TestPlugin")).join(QLatin1Char('|')).toStdString();
    view.DataController().SetGroupColumns({});

    db::TMemDataSet list;
    list.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    list.AddField(QStringLiteral("Name"), TFieldType::ftString, 40);
    list.Open();
    ui::TOrmelDBLookupComboBox combo;
    combo.SetListSource(&list, QStringLiteral("ID"), QStringLiteral("Name"));
    EXPECT_FALSE(combo.ListSourceApplied()); // the list waits until it drops down
    GetPluginManager().UnInitFormPlugins(&main);
}

// The nine services of the plug-in core the program fills: each either acts or names the window it
// lacks; none answers "Функция … недоступна".
TEST_F(MainPluginsTest, ThePlugInCoreServicesAreFilled)
{
    TMain main(*FDM);
    InstallPluginWindowServices();
    TPluginCoreServices& s = PluginCoreServices();
    EXPECT_TRUE(s.MakeReport && s.OperationsProtocol && s.ShowOnMapRosReestr && s.ShowRosReestrData && s.ShowQueryLibrary
        && s.ChooseLand && s.CreateFilterForm && s.FreeForm && s.ShowCard);
    IOPUtils* utils = PluginUtils();
    OPString caption = ToOP(QStringLiteral("Библиотека"));
    // the plug-in's library opens (as the window of its query type, without rows of its own)
    QString shown;
    QTimer closer;
    closer.setInterval(30);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = w->windowTitle();
            w->close();
        }
    });
    closer.start();
    EXPECT_EQ(utils->ShowQueryLibraryForm(caption, caption, 0, 1), OP_S_OK) << LastErrorText().toStdString();
    closer.stop();
    OPStrFree(caption);
    EXPECT_EQ(shown, QStringLiteral("Библиотека"));
    IOPFilterForm* filter = reinterpret_cast<IOPFilterForm*>(1);
    EXPECT_EQ(utils->CreateFilterForm(0, &filter), OP_S_OK); // no such type: none, no error
    EXPECT_EQ(filter, nullptr);

    // the user as the main window knows it: the administrator sees the filters' texts, another user
    // only as a grand administrator or one who may set up reports
    auto asked = [&] {
        OPBool admin = 0, sql = 0;
        EXPECT_EQ(utils->UserIsAdminOrGrandAdmin(&admin), OP_S_OK);
        EXPECT_EQ(utils->ShowFilterSQL(&sql), OP_S_OK);
        return std::pair {admin != 0, sql != 0};
    };
    EXPECT_EQ(asked(), (std::pair {true, true}));
    ASSERT_TRUE(main.Reestrs && main.Reestrs->Menus);
    QAction* reports = main.Reestrs->Menus->Item(QStringLiteral("ManageReportsN"));
    QAction* queries = main.Reestrs->Menus->Item(QStringLiteral("ManageQueryN"));
    ASSERT_TRUE(reports && queries);
    reports->setEnabled(false);
    queries->setEnabled(false);
    Svc().UserID = 3;
    Svc().UserGrandAdmin = false;
    main.SetManageReportsFlag();
    EXPECT_EQ(asked(), (std::pair {false, false}));
    queries->setEnabled(true); // one who may set up queries
    main.SetManageReportsFlag();
    EXPECT_EQ(asked(), (std::pair {false, true}));
    Svc().UserGrandAdmin = true;
    EXPECT_EQ(asked(), (std::pair {true, true}));
    // the administrator is one without the grand administrator's flag too
    Svc().UserGrandAdmin = false;
    Svc().UserID = 1;
    EXPECT_TRUE(asked().first);
}

// Windows a plug-in asks the core for are made by the program, not shown, and live until the plug-in
// frees them: the operations protocol over the plug-in's data (its plug-ins attached, each found again
// by its GUID), and the subject filter whose pages the plug-in fills.
TEST_F(MainPluginsTest, TheCoreMakesTheProtocolAndFilterWindowsAndFreesThemOnThePlugInsWord)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    TMain main(*FDM);
    InstallPluginWindowServices();
    struct TFreeLeft {
        ~TFreeLeft() { FreePluginForms(); } // what a failed step left behind
    } freeLeft;
    auto host = CreateMainPluginHost(main);
    ASSERT_TRUE(main.Reestrs && main.Reestrs->CDS);
    const int rows = main.Reestrs->CDS->RecordCount();
    IOPDataSet* data = nullptr;
    ASSERT_EQ(host->Intf<IOPMainForm>()->Data(&data), OP_S_OK);
    ASSERT_TRUE(data);
    auto windowsNamed = [](const QString& AName) {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->objectName() == AName;
        return n;
    };
    IOPUtils* utils = PluginUtils();
    const QString type = QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000001}");
    IOPForm* form = nullptr;
    // an icon of no known kind refuses the window; one of the shared images becomes its icon
    EXPECT_NE(utils->CreateOperationsProtocolForm(data, OPText(QStringLiteral("Протокол плагина")), OPText(type), 0, 3, &form),
        OP_S_OK);
    EXPECT_TRUE(LastErrorText().contains(QStringLiteral("Неверный тип изображения для установки в качестве иконки окна")))
        << LastErrorText().toStdString();
    EXPECT_EQ(form, nullptr);
    EXPECT_EQ(windowsNamed(QStringLiteral("_UserOperFrm")), 0);
    QImage mark(32, 32, QImage::Format_ARGB32);
    mark.fill(Qt::red);
    const int icon = client::StyleHub().RegisterIcon(2, mark);
    ASSERT_EQ(utils->CreateOperationsProtocolForm(data, OPText(QStringLiteral("Протокол плагина")), OPText(type), icon, 2, &form),
        OP_S_OK)
        << LastErrorText().toStdString();
    data->Release();
    ASSERT_TRUE(form);
    EXPECT_EQ(windowsNamed(QStringLiteral("_UserOperFrm")), 1);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("_UserOperFrm")) {
            EXPECT_EQ(w->windowIcon().cacheKey(), client::StyleHub().DefaultButtonIcons(2).at(size_t(icon)).cacheKey());
        }
    }
    EXPECT_TRUE(Folder.Log(QStringLiteral("TestPlugin")).contains(QStringLiteral("InitOperProt %1 rows %2").arg(type).arg(rows)))
        << Folder.Log(QStringLiteral("TestPlugin")).join(QLatin1Char('|')).toStdString();
    IOPUnknown* obj = nullptr;
    ASSERT_EQ(form->GetPluginObject(OPText(GetPluginManager().GetPlugin(0)->GetGUID()), &obj), OP_S_OK);
    EXPECT_TRUE(obj);
    IOPGridGroupingListener* listener = nullptr;
    if (obj) {
        EXPECT_EQ(obj->QueryInterface(IOPGridGroupingListener::IID, reinterpret_cast<void**>(&listener)), OP_S_OK);
        if (listener)
            listener->Release();
        obj->Release();
    }
    obj = reinterpret_cast<IOPUnknown*>(1);
    EXPECT_EQ(form->GetPluginObject(OPText(QStringLiteral("{00000000-0000-0000-0000-000000000000}")), &obj), OP_S_OK);
    EXPECT_EQ(obj, nullptr);
    IOPStandardForm* standard = nullptr;
    ASSERT_EQ(form->QueryInterface(IOPStandardForm::IID, reinterpret_cast<void**>(&standard)), OP_S_OK);
    OPString text = nullptr;
    standard->TypeGUID(&text);
    EXPECT_EQ(TakeText(text), type);
    EXPECT_EQ(standard->SetTotalRecordCount(rows + 5), OP_S_OK);
    standard->Release();
    EXPECT_EQ(utils->FreeForm(form), OP_S_OK);
    EXPECT_EQ(windowsNamed(QStringLiteral("_UserOperFrm")), 0);

    IOPFilterForm* filter = nullptr;
    ASSERT_EQ(utils->CreateFilterForm(3, &filter), OP_S_OK) << LastErrorText().toStdString();
    ASSERT_TRUE(filter);
    EXPECT_EQ(windowsNamed(QStringLiteral("UrFizFilterFrm")), 1);
    IOPFilterTab* tab = nullptr;
    ASSERT_EQ(filter->CreateNewTab(nullptr, OPText(QStringLiteral("Плагин")), OP_TRUE, &tab), OP_S_OK)
        << LastErrorText().toStdString();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->SetWhereSQLText(OPText(QStringLiteral("select 1"))), OP_S_OK);
    EXPECT_EQ(utils->FreeFilterForm(filter), OP_S_OK);
    EXPECT_EQ(windowsNamed(QStringLiteral("UrFizFilterFrm")), 0);
    GetPluginManager().UnInitFormPlugins(&main);
}

// A plug-in asks for the land, premises and subject filter windows by kind: each comes as its form,
// shows itself for the plug-in's conditions and goes when the plug-in frees it; other kinds give none.
TEST_F(MainPluginsTest, APlugInGetsTheFilterWindowOfItsKindAndFreesIt)
{
    TMain main(*FDM);
    InstallPluginWindowServices();
    IOPUtils* utils = PluginUtils();
    const struct {
        int Kind;
        const char* Title;
    } cases[] = {{1, "Параметры фильтрации земельных участков, долей ЗУ"}, {2, "Поиск/фильтрация объектов имущества"},
        {3, "Параметры фильтрации"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        IOPFilterForm* form = nullptr;
        ASSERT_EQ(utils->CreateFilterForm(c.Kind, &form), OP_S_OK) << LastErrorText().toStdString();
        ASSERT_NE(form, nullptr);
        QPointer<QWidget> shown;
        QTimer::singleShot(0, [&] {
            shown = QApplication::activeModalWidget();
            if (shown)
                shown->close();
        });
        int32_t result = 0;
        ASSERT_EQ(form->ShowForSpecialFilteringConditions(&result), OP_S_OK) << LastErrorText().toStdString();
        EXPECT_EQ(result, 2); // closed without OK
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->windowTitle(), QString::fromUtf8(c.Title));
        OPString where = nullptr;
        EXPECT_EQ(form->GetWhereFilterSQL(&where), OP_S_OK);
        OPStrFree(where);
        EXPECT_EQ(utils->FreeFilterForm(form), OP_S_OK);
        EXPECT_FALSE(shown) << "the window goes with its form";
    }
    IOPFilterForm* none = reinterpret_cast<IOPFilterForm*>(1);
    EXPECT_EQ(utils->CreateFilterForm(4, &none), OP_S_OK);
    EXPECT_EQ(none, nullptr);
}

// A plug-in of the object card puts its item on the card's operations menu, and hears of the card initialised
// (at every initialisation, the plug-ins made once) and of the record's register changed, not of other fields.
TEST_F(MainPluginsTest, TheObjectCardTellsItsPlugInsOfItsInitAndOfARegisterChange)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"), QStringLiteral("cardevents=1\n"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    InstallWindowHooks();
    TMain main(*FDM);
    auto list = services::GetNewReestrDataSet(2);
    QString text;
    services::TReestrFilterOptions options;
    options.WhereSQL = QStringLiteral("M.ID = 114");
    const auto* item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    ASSERT_TRUE(services::ApplyReestrMenuFilter(item, list.get(), text, options));
    const qsizetype before = Folder.Log(QStringLiteral("TestPlugin")).size();
    {
        MessageLog skipDocument;
        objects::TAppartCardFrm card;
        ASSERT_TRUE(card.Init(list.get(), nullptr, 2, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        card.show();
        QApplication::processEvents();
        QStringList log = Folder.Log(QStringLiteral("TestPlugin")).mid(before);
        EXPECT_EQ(log,
            QStringList({QStringLiteral("InitCardForm 114"),
                QStringLiteral("CardMenu item second nil third refused IOPMenu.CreateItem"), QStringLiteral("CardEvent 3")}));
        QStringList items;
        for (const QAction* a : card.AutoBtn->menu()->actions())
            items << a->text();
        EXPECT_TRUE(items.contains(QStringLiteral("Plugin card command"))) << items.join(QLatin1Char('|')).toStdString();
        // the card initialised again: the plug-ins are not made twice, only told
        ASSERT_TRUE(card.Init(list.get(), nullptr, 2, 2, item->ID, true, true, 0, 0, 0, true, nullptr, nullptr));
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("SpReestr_ID")).SetValue(Variant(int32_t(61)));
        card.CDS->FieldByName(QStringLiteral("Prim")).SetValue(Variant(QStringLiteral("не регистр")));
        log = Folder.Log(QStringLiteral("TestPlugin")).mid(before);
        EXPECT_EQ(log,
            QStringList(
                {QStringLiteral("InitCardForm 114"), QStringLiteral("CardMenu item second nil third refused IOPMenu.CreateItem"),
                    QStringLiteral("CardEvent 3"), QStringLiteral("CardEvent 3"), QStringLiteral("CardEvent 2")}));
        card.CDS->Cancel();
    }
}

// The plot and subject cards, as their lists in the main window open them, tell their plug-ins what the object
// card does: the plug-in's item joins the card's operations menu; the card initialised (again when it goes into
// edit), its code and its register changed, not another field.
TEST_F(MainPluginsTest, ThePlotAndSubjectCardsTellTheirPlugInsOfInitCodeAndRegister)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"), QStringLiteral("cardevents=1\n"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    InstallWindowHooks();
    TMain main(*FDM);
    const struct {
        int Node, ID, OtherReestr;
    } cases[] = {{5, 203, 82}, {7, 305, 18}}; // "Земельные участки", "Юридические лица"
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        TMainReestrPage* page = main.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(c.Node) : nullptr;
        ASSERT_TRUE(node);
        page->InitReestrMenuNode(node);
        ASSERT_TRUE(page->CDS && page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(c.ID))));
        const qsizetype before = Folder.Log(QStringLiteral("TestPlugin")).size();
        const auto since = [&] { return Folder.Log(QStringLiteral("TestPlugin")).mid(before); };
        bool ran = false;
        const auto walk = [&](client::objects::TCardFrm& tree) {
            ran = true;
            auto* card = dynamic_cast<forms::TCardForm*>(tree.EmbeddedForm);
            ASSERT_NE(card, nullptr);
            const QStringList init = {QStringLiteral("InitCardForm %1").arg(c.ID),
                QStringLiteral("CardMenu item second nil third refused IOPMenu.CreateItem"), QStringLiteral("CardEvent 3")};
            EXPECT_EQ(since(), init);
            auto* menu = dynamic_cast<QMenu*>(card->PluginOperationMenu());
            ASSERT_NE(menu, nullptr);
            emit menu->aboutToShow(); // the menu is filled again as it opens
            QStringList items;
            for (const QAction* a : menu->actions())
                items << a->text();
            EXPECT_TRUE(items.contains(QStringLiteral("Plugin card command"))) << items.join(QLatin1Char('|')).toStdString();
            MessageLog boxes;
            tree.EditBtnClick();
            ASSERT_EQ(card->Mode(), 2);
            QStringList expected = init;
            expected << QStringLiteral("CardEvent 3");
            EXPECT_EQ(since(), expected) << "told again, not made again";
            card->CDS->Edit();
            card->CDS->FieldByName(QStringLiteral("Prim")).SetValue(Variant(QStringLiteral("не код и не реестр")));
            card->CDS->FieldByName(QStringLiteral("SpReestr_ID")).SetValue(Variant(int32_t(c.OtherReestr)));
            card->CDS->FieldByName(QStringLiteral("ID")).SetValue(Variant(int32_t(c.ID + 10000)));
            expected << QStringLiteral("CardEvent 2") << QStringLiteral("CardEvent 1");
            EXPECT_EQ(since(), expected);
            card->CancelUpdatesCDS();
        };
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* tree = dynamic_cast<client::objects::TCardFrm*>(top); !ran && tree && tree->isVisible()) {
                    try {
                        walk(*tree);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << e.what();
                    }
                    tree->close();
                    return;
                }
        });
        poll.start();
        page->ActionCard->trigger();
        poll.stop();
        ASSERT_TRUE(ran) << "the list opened the card";
    }
}

// The protocol window a plug-in opens with its type: its plug-ins hear of every cell drawn and may colour it, and
// of its popup opening; a one-letter flag is a box. The log a card opens sends neither, and a double click on its
// user column opens that user's card.
TEST_F(MainPluginsTest, APlugInsProtocolWindowLetsItsPlugInsColourCellsAndHearThePopupACardsLogDoesNot)
{
    Folder.Add(TestPluginPath(), QStringLiteral("TestPlugin"));
    GetPluginManager().SetPluginFolders({Folder.Path()});
    GetPluginManager().LoadPlugins(Folder.Path(), QStringLiteral("so"));
    InstallWindowHooks();
    TMain main(*FDM);
    InstallPluginWindowServices();
    struct TFreeLeft {
        ~TFreeLeft() { FreePluginForms(); }
    } freeLeft;
    db::TMemDataSet rows;
    rows.SetName(QStringLiteral("ioProt_Rows"));
    rows.AddField(QStringLiteral("Tables"), TFieldType::ftString, 64);
    rows.AddField(QStringLiteral("Flag"), TFieldType::ftString, 1);
    rows.CreateDataSet();
    for (const char* flag : {static_cast<const char*>("Y"), static_cast<const char*>("N"), static_cast<const char*>(nullptr)}) {
        rows.Append();
        rows.FieldByName(QStringLiteral("Tables")).SetAsString(QStringLiteral("Операция"));
        if (flag)
            rows.FieldByName(QStringLiteral("Flag")).SetAsString(QString::fromLatin1(flag));
        rows.Post();
    }
    const auto logWindow = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* w = dynamic_cast<client::objects::T_UserOperFrm*>(top))
                return w;
        return static_cast<client::objects::T_UserOperFrm*>(nullptr);
    };
    const auto log = [this] { return Folder.Log(QStringLiteral("TestPlugin")); };
    // what opens in a loop of its own is closed from outside it: the popup, the user's card (its name kept)
    QString userCard;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* user = dynamic_cast<client::refbooks::TUserCardFrm*>(QApplication::activeModalWidget())) {
            userCard = user->NameDBEdit1->text();
            user->close();
        }
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(top); m && m->isVisible())
                m->close();
    });
    closer.start();
    const auto popup = [](client::objects::T_UserOperFrm& w) {
        const QRect cell = w.cxUserOperDBGrid->visualRect(w.cxUserOperDBGrid->model()->index(0, 0));
        emit w.cxUserOperDBGrid->customContextMenuRequested(cell.center());
    };
    {
        IOPForm* form = nullptr;
        auto* data = new TPluginDataSet(&rows, false);
        TOPRef<IOPDataSet> ref(data->Intf<IOPDataSet>());
        ASSERT_EQ(PluginUtils()->CreateOperationsProtocolForm(ref.get(), OPText(QStringLiteral("Протокол плагина")),
                      OPText(QStringLiteral("{0A1B2C3D-0000-4000-8000-000000000002}")), -1, 0, &form),
            OP_S_OK)
            << LastErrorText().toStdString();
        client::objects::T_UserOperFrm* w = logWindow();
        ASSERT_TRUE(w);
        w->show();
        ui::TOrmelGridDBTableView* view = w->cxUserOperDBGrid;
        const QImage shot = view->viewport()->grab().toImage();
        EXPECT_TRUE(log().contains(QStringLiteral("DrawCell Tables")));
        EXPECT_TRUE(log().contains(QStringLiteral("DrawCell Flag")));
        const int tables = ui::FindColumnIndexByFieldName(*view, QStringLiteral("Tables"));
        const int flag = ui::FindColumnIndexByFieldName(*view, QStringLiteral("Flag"));
        ASSERT_GE(tables, 0);
        ASSERT_GE(flag, 0);
        const QRect cell = view->visualRect(view->model()->index(1, tables));
        EXPECT_EQ(shot.pixelColor(cell.topLeft() + QPoint(1, 1)), QColor(Qt::red)) << "the plug-in's brush";
        const QRect other = view->visualRect(view->model()->index(1, flag));
        EXPECT_NE(shot.pixelColor(other.topLeft() + QPoint(1, 1)), QColor(Qt::red));
        const QVariant states[] = {Qt::Checked, Qt::Unchecked, Qt::Unchecked};
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(view->model()->index(r, flag).data(Qt::CheckStateRole), states[r]) << r;
        popup(*w);
        EXPECT_TRUE(log().contains(QStringLiteral("GridPopup %1").arg(int(client::services::TGridPopupMenu::htCell))))
            << log().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(PluginUtils()->FreeForm(form), OP_S_OK);
    }

    // the plot's log from its card's operations menu
    Sql("insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Tables) "
        "values (990001, 203, 1, 1, now(), 'Проверка') on conflict do nothing; select 1");
    TMainReestrPage* page = main.Reestrs;
    page->InitReestrMenuNode(page->FindNode(5));
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(203))));
    objects::TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    QMenu* menu = dynamic_cast<QMenu*>(card.PluginOperationMenu());
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    QAction* item = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("Показать протокол операций"))
            item = a;
    ASSERT_TRUE(item);
    const qsizetype before = log().size();
    QString expectedUser;
    bool shown = false;
    QTimer step;
    step.setInterval(20);
    QObject::connect(&step, &QTimer::timeout, [&] {
        auto* w = dynamic_cast<client::objects::T_UserOperFrm*>(QApplication::activeModalWidget());
        if (!w || shown)
            return;
        shown = true;
        ui::TOrmelGridDBTableView* view = w->cxUserOperDBGrid;
        view->viewport()->grab();
        popup(*w);
        const int users = ui::FindColumnIndexByFieldName(*view, QStringLiteral("User"));
        const int operations = ui::FindColumnIndexByFieldName(*view, QStringLiteral("SpUserOperType"));
        if (users >= 0 && operations >= 0 && view->model()->rowCount() > 0) {
            const QModelIndex at = view->model()->index(0, users);
            view->setCurrentIndex(at);
            expectedUser = QString::fromStdString(Sql("select Name from AdmUsers where ID = "
                + std::to_string(w->CDS_->FieldByName(QStringLiteral("User_ID")).AsInteger())));
            emit view->doubleClicked(view->model()->index(0, operations)); // no user there
            EXPECT_TRUE(userCard.isEmpty());
            emit view->doubleClicked(at);
        }
        w->close();
    });
    step.start();
    item->trigger();
    step.stop();
    ASSERT_TRUE(shown);
    // the plug-in is attached to the card's log too, and hears nothing of it
    EXPECT_EQ(log().mid(before), QStringList({QStringLiteral("InitOperProt  rows 1")}));
    EXPECT_FALSE(expectedUser.isEmpty());
    EXPECT_EQ(userCard, expectedUser) << "the user column opens the user's card";
}

// The main window's creation steps over a real ormhost on the demo database: what they read from
// the constants and books, the register views' constant columns, column menu and export entries, and
// the user's daily automatic query.
#include "FirstArgWindow.h"
#include "MainWindowFixture.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/StateLists.h"
#include "client/services/rights/SystemConstsPass.h"
#include "client/shell/AttentionForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainGridColumns.h"
#include "client/shell/MainGridPopup.h"
#include "client/shell/MainMenus.h"
#include "client/shell/MainPanels.h"
#include "client/shell/MainReestrPage.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/Hooks.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// The mass-operation window: it only counts how often the last run's list was asked for.
class TAutoLoadMassOper : public IMassOperWindow {
public:
    static inline int Loaded = 0;
    bool Init(const VariantArray&, const std::vector<db::TDataSet*>&) override { return true; }
    int ShowModal() override { return 0; }
    void SetSource(db::TDataSet*) override { }
    void AddObj(db::TDataSet&, const QString&) override { }
    void AddAllObj(db::TDataSet&, const QString&) override { }
    void LoadAutoSaved() override { ++Loaded; }
};

class MainCreateTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        TFirstArgWindow::Seen.clear();
    }
    void TearDown() override
    {
        services::UnregisterServiceWindows();
        services::MoneyWindows() = services::TMoneyWindows();
        ServicesFixture::TearDown();
    }
    void SetConst(const char* AName, const char* AValue)
    {
        PgConn c = Db();
        PgExec(c.get(), std::string("delete from Const where WorkName = '") + AName + "'");
        PgExec(c.get(),
            std::string("insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), '") + AName
                + "', '" + AValue + "')");
        services::ClearConstCache();
    }
    std::set<int> Ids(db::TDataSet& ADataSet)
    {
        std::set<int> r;
        for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
            r.insert(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
        return r;
    }
    std::set<int> DbStates(const std::string& AWhere)
    {
        PgConn c = Db();
        const QString list = QString::fromStdString(
            PgValue(c.get(), "select coalesce(string_agg(ID::text, ',' order by ID), '') from SpState where " + AWhere));
        std::set<int> r;
        for (const QString& id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
            r.insert(id.toInt());
        return r;
    }
};

TEST_F(MainCreateTest, TheStepsReadTheirConstantsAndBooks)
{
    SetConst("UseState0ForObj", "N");
    SetConst("UseState21ForObj", "Y");
    SetConst("UseState5ForObj", "N");
    SetConst("UseState0ForDog", "N");
    SetConst("DocsLinkWith", " dlwdelo ");
    SetConst("InitMassOperWithLoadObjOnStart", "Y");
    for (const char* key : {"TMassOperFrm", "TMassOperFrm.Embedded"})
        services::RegisterServiceWindow(QString::fromLatin1(key), [] { return std::make_unique<TAutoLoadMassOper>(); });
    TAutoLoadMassOper::Loaded = 0;
    Svc().UserID = 0;
    Svc().UserBaseID = -1;
    TMain main(*FDM);

    // the user as the server knows it
    EXPECT_EQ(Svc().UserID, 1);
    {
        PgConn c = Db();
        EXPECT_EQ(std::to_string(Svc().UserBaseID), PgValue(c.get(), "select coalesce(SpBase_ID, 0) from AdmUsers where ID = 1"));
    }

    // the state lists, each the subset of the book its kind of record may take
    const std::map<QString, std::string> subsets {
        {QStringLiteral("SpStateObjMemDS"), "ID <> 0 and ID <> 5"},
        {QStringLiteral("SpStateSubjMemDS"), "ID <> 0 and ID <> 5"},
        {QStringLiteral("SpStateDogMemDS"), "ID <> 5 and ID <> 0"},
        {QStringLiteral("SpStateNalogMemDS"), "ID in (3, 4, 5)"},
        {QStringLiteral("SpStateCMCMemDS"), "ID in (0, 2, 3)"},
    };
    for (const auto& [name, where] : subsets)
        EXPECT_EQ(Ids(services::SpStateMemDS(name)), DbStates(where)) << name.toStdString();
    EXPECT_FALSE(services::RefBookDataSet(QStringLiteral("SpStateCDS")).Filtered()) << "the book is left unfiltered";
    EXPECT_EQ(services::SpStateMemDSFilter(QStringLiteral("SpStateObjMemDS")), QStringLiteral("ID<>0 and ID<>5"));

    // the document system: blanks and letter case do not matter, and the checks see the same kind
    EXPECT_EQ(services::GetEDOCaption(), QStringLiteral("ДЕЛО"));
    services::ReadCheckStartConstants();
    EXPECT_EQ(services::CheckSettings().DocsLinkWith, 2);

    // the payment system's export values, the Word export's name, the family documents' text
    const services::TUINJournalConstFields& uin = services::SystemConsts().UINJournalConstFields;
    {
        PgConn c = Db();
        EXPECT_EQ(uin.GISGMP_TOFK.toStdString(), PgValue(c.get(), "select coalesce(max(GISGMP_TOFK), '') from UINSettingsView"));
        EXPECT_EQ(uin.SokrFedKazna.toStdString(), PgValue(c.get(), "select coalesce(max(KaznachName), '') from UINSettingsView"));
    }
    EXPECT_EQ(ui::Hooks().RTFExportDescription, QStringLiteral("Документ Word (табличный, фиксированный)"));
    EXPECT_TRUE(services::SystemConsts().FamilyDocsLinkSQL.contains(QStringLiteral("FamilyDocsLink"), Qt::CaseInsensitive))
        << services::SystemConsts().FamilyDocsLinkSQL.toStdString();
    EXPECT_TRUE(services::SystemConsts().CanManageReports);

    // the mass-operation panel at start, with the last run's list
    ASSERT_TRUE(main.Reestrs);
    EXPECT_TRUE(main.Reestrs->Panels->MainMassOperVisible());
    EXPECT_EQ(TAutoLoadMassOper::Loaded, 1);
    main.Reestrs->Panels->SetMainMassOperVisible(false);
    SetConst("InitMassOperWithLoadObjOnStart", "N");
    main.InitMassOperOnStart();
    EXPECT_FALSE(main.Reestrs->Panels->MainMassOperVisible());
    EXPECT_EQ(TAutoLoadMassOper::Loaded, 1);

    // the menus: the design items for the administrator, never the synchronisation
    TMainMenus& menus = *main.Reestrs->Menus;
    menus.Apply(QStringLiteral("ServN"), menus.Context());
    EXPECT_FALSE(menus.Item(QStringLiteral("N22"))->isVisible());
    EXPECT_FALSE(menus.Item(QStringLiteral("N21"))->isVisible());
    EXPECT_TRUE(menus.Item(QStringLiteral("NSpAttributes"))->isVisible());
    TMenuContext ordinary = menus.Context();
    ordinary.UserID = 2;
    ordinary.GrandAdmin = false;
    TMainMenus other(new QMenuBar(&main));
    other.Apply(QStringLiteral("SettingsMenu"), ordinary);
    EXPECT_FALSE(other.Item(QStringLiteral("NSpAttributes"))->isVisible());
    EXPECT_FALSE(other.Item(QStringLiteral("NManageDocks"))->isVisible());

    // the grids' backgrounds from the look without a skin: the configured colour and white
    EXPECT_EQ(services::MainGridLook().GridContentBackgroundStyle.Color, QColor(Qt::white));
    EXPECT_TRUE(services::MainGridLook().GridDisabledContentBackgroundStyle.Color.isValid());
}

TEST(MainGridColumnsTest, TableChangedRecordsAndTheRefreshQuestion)
{
    InitTableChangedRecs({QStringLiteral("cxAppartDBGrid"), QStringLiteral("cxLandDBGrid")});
    EXPECT_FALSE(TableChanged(QStringLiteral("cxAppartDBGrid")));
    SetTableChanged(QStringLiteral("nothing"), true); // unknown names are ignored
    EXPECT_FALSE(TableChanged(QStringLiteral("nothing")));
    EXPECT_EQ(TableVisibleColumns(QStringLiteral("nothing")), 0);
    SetTableVisibleColumns(QStringLiteral("cxLandDBGrid"), 7);
    EXPECT_EQ(TableVisibleColumns(QStringLiteral("cxLandDBGrid")), 7);

    QStringList asked;
    auto yes = [&](const QString& AText) { return asked << AText, 1; };
    EXPECT_FALSE(AskRefreshAfterColumnChange(QStringLiteral("cxAppartDBGrid"), yes)) << "nothing changed: no question";
    SetTableChanged(QStringLiteral("cxAppartDBGrid"), true);
    EXPECT_TRUE(AskRefreshAfterColumnChange(QStringLiteral("cxAppartDBGrid"), yes));
    EXPECT_EQ(
        asked, QStringList {QStringLiteral("После изменения настроек полей рекомендуется обновить таблицу! Обновить сейчас?")});
    EXPECT_FALSE(AskRefreshAfterColumnChange(QStringLiteral("cxAppartDBGrid"), yes)) << "asked once per change";
    EXPECT_EQ(asked.size(), 1);
    SetTableChanged(QStringLiteral("cxAppartDBGrid"), true);
    EXPECT_FALSE(AskRefreshAfterColumnChange(QStringLiteral("cxAppartDBGrid"), [](const QString&) { return 2; }));
    EXPECT_FALSE(TableChanged(QStringLiteral("cxAppartDBGrid")));
}

// The premises view: the constant's column stays out of "show all", the column menu asks about a
// refresh once, and the export entries write all rows or only the selected ones.
TEST_F(MainCreateTest, TheRegisterViewsColumnsAndExports)
{
    SetConst("ShowAdrLitera", "N");
    TMain main(*FDM);
    services::ReadSystemConsts();
    TMainReestrPage& page = *main.Reestrs;
    TReestrMenuItem* item = nullptr;
    for (QTreeWidgetItemIterator it(page.ReestrMenu); *it && !item; ++it)
        if (TReestrMenuItem* i = page.NodeItem(*it); i && i->SpQueryName_ID == 2 && !i->IsFolder)
            item = i;
    ASSERT_TRUE(item);
    page.Init(item, QStringLiteral("0=0"));
    ASSERT_TRUE(page.cxDBGrid && page.CDS && page.CDS->Active());
    ui::TOrmelGridDBTableView& view = *page.cxDBGrid;
    ASSERT_EQ(view.objectName(), QStringLiteral("cxAppartDBGrid"));
    const int litera = ui::FindColumnIndexByFieldName(view, QStringLiteral("Litera"));
    ASSERT_GE(litera, 0);
    EXPECT_FALSE(view.ColumnAvailable(litera));
    EXPECT_TRUE(view.header()->isSectionHidden(litera));

    auto* component = ui::ChildOf<services::TGridPopupMenu>(main, QStringLiteral("GPM_cxAppartDBGrid"));
    ASSERT_TRUE(component);
    EXPECT_EQ(component->RowsMenu, page.GridPopup->GridPopupMenu);
    QMenu* columns = component->BuiltInMenu(0);
    QStringList captions;
    for (QAction* a : columns->actions())
        captions << a->text();
    EXPECT_EQ(captions,
        QStringList({QStringLiteral("Восстановить настройки полей по умолчанию"), QStringLiteral("Отобразить все поля таблицы"),
            QStringLiteral("Скрыть все поля таблицы")}));
    int asked = 0;
    page.GridPopup->AskRefresh = [&](const QString&) { return ++asked, 2; };
    columns->actions()[1]->trigger(); // show all
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(view.header()->isSectionHidden(litera)) << "the constant keeps it out";
    columns->actions()[1]->trigger(); // nothing more to show
    EXPECT_EQ(asked, 1);
    columns->actions()[0]->trigger(); // the default layout: fewer columns, no question
    EXPECT_EQ(asked, 1);

    // the export button takes the default format and offers the export menu's formats
    EXPECT_EQ(
        page.ExportBtn->property("Tag").toInt(), services::GetDefaultMenuItem(services::GlobalExportMenu())->data().toInt());
    ASSERT_TRUE(page.GridPopup->ExportBtnMenu);
    EXPECT_EQ(page.GridPopup->ExportBtnMenu->actions().size(), services::GlobalExportMenu()->actions().size());
    ASSERT_EQ(page.GridPopup->ExportMenus.Count(), 1);
    QAction* all = page.GridPopup->ExportMenus[0].ExportAll;
    QAction* selected = page.GridPopup->ExportMenus[0].ExportSelected;
    EXPECT_EQ(all->text(), QStringLiteral("Экспорт..."));
    EXPECT_EQ(selected->text(), QStringLiteral("Экспорт выделенного..."));

    // two selected rows of several go out alone, as text
    ASSERT_GE(page.CDS->RecordCount(), 3);
    QTemporaryDir dir;
    QStringList written;
    services::MoneyWindows().SaveFileName = [&](const QString&, const QString&, const QString&, const QString&) {
        written << dir.filePath(QStringLiteral("export%1.txt").arg(written.size()));
        return written.back();
    };
    services::MoneyWindows().OpenDocument = [](const QString&) { return true; };
    view.selectionModel()->clearSelection();
    std::vector<int> ids;
    for (int row : {0, 2}) {
        const QModelIndex i = view.model()->index(row, 0);
        view.selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    ASSERT_TRUE(page.GridPopup->SelectedIDs(ids));
    ASSERT_EQ(ids.size(), 2u);
    page.CanAdmReestrExport = true;
    page.GridPopup->Prepare(false);
    ASSERT_TRUE(selected->isEnabled());
    QAction* asText = nullptr;
    for (QAction* a : selected->menu()->actions())
        if (a->data().toInt() == services::efText)
            asText = a;
    ASSERT_TRUE(asText);
    asText->trigger();
    ASSERT_EQ(written.size(), 1) << Errors.join(QLatin1Char('|')).toStdString() << Warnings.join(QLatin1Char('|')).toStdString();
    QFile out(written[0]);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(out.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 3) << "the header and the two selected rows:\n" << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(page.CDS->RecordCount() > 2, true);
}

// The user's automatic query runs once a day: its day is stamped on the user's row first.
TEST_F(MainCreateTest, TheDailyQueryRunsOncePerDay)
{
    // the program's window serves the entry by query id: the stand-in takes that too
    for (const char* name : {"TQueryResultFrm", "TQueryResultFrm.ByQueryID"})
        services::RegisterServiceWindow(QString::fromLatin1(name), [] { return std::make_unique<TFirstArgWindow>(); });
    {
        PgConn c = Db();
        PgExec(c.get(), "update AdmUsers set AutoRunqlMain_ID = 7, LastAutoRunqlMainDat = now() - interval '1 day' where ID = 1");
    }
    TMain main(*FDM);
    main.AutoRunUserQuery();
    EXPECT_EQ(TFirstArgWindow::Seen, QStringList {QStringLiteral("7")}) << Errors.join(QLatin1Char('|')).toStdString();
    db::TDataSet& users = Svc().DataSets().DataSet(QStringLiteral("rUsersCDS"));
    {
        PgConn c = Db();
        EXPECT_EQ(
            PgValue(c.get(), "select (LastAutoRunqlMainDat::date = current_date)::text from AdmUsers where ID = 1"), "true");
    }
    main.AutoRunUserQuery();
    EXPECT_EQ(TFirstArgWindow::Seen.size(), 1) << "not again the same day";
    {
        PgConn c = Db();
        PgExec(c.get(), "update AdmUsers set AutoRunqlMain_ID = null, LastAutoRunqlMainDat = null where ID = 1");
    }
    users.Close();
    main.AutoRunUserQuery();
    EXPECT_EQ(TFirstArgWindow::Seen.size(), 1) << "no query of the user: nothing runs";
}

// The caption is the department's name of the program with the clock; the exit question is asked
// with OLVCloseQuery on, not while the maintenance notice counts down, and the end of that countdown
// closes the main window.
TEST_F(MainCreateTest, TheCaptionTheExitQuestionAndTheNoticesCountdown)
{
    SetConst("AppName", "Реестр имущества города N");
    SetConst("OLVCloseQuery", "Y");
    TMain main(*FDM);
    EXPECT_TRUE(main.windowTitle().startsWith(QStringLiteral("Реестр имущества города N     ")))
        << main.windowTitle().toStdString();
    EXPECT_EQ(main.windowTitle().size(), QStringLiteral("Реестр имущества города N     01.01.2000 00:00").size());

    int asked = 0;
    bool answer = false;
    main.ConfirmClose = [&] {
        ++asked;
        return answer;
    };
    main.show();
    EXPECT_FALSE(main.close());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(main.isVisible());

    DoAttentionStart(&main, QStringLiteral("Технические работы"), 1);
    QPointer<TAttentionForm> notice = AttentionForm();
    ASSERT_TRUE(notice);
    notice->SecondsLeft = 2;
    notice->CountdownTimer->setInterval(10);
    QElapsedTimer t;
    t.start();
    while (main.isVisible() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(asked, 1); // no question while the notice was up
    QApplication::processEvents();
    EXPECT_TRUE(notice.isNull() || !notice->isVisible());

    // a user who closed the notice is asked again
    DoAttentionStop();
    main.show();
    answer = true;
    EXPECT_TRUE(main.close());
    EXPECT_EQ(asked, 2);
}

} // namespace

// With no stand-in set, the register configuration, the budget check, the tree items and the states
// book answer the money, contract and list services in the program.
TEST_F(MainCreateTest, TheServicesAskTheConfigurationAndTheBooks)
{
    TMain main(*FDM);
    const struct {
        int Reestr, Kind;
    } kinds[] = {{113, 4}, {157, 5}, {143, 5}, {2, 1}, {20, 2}, {16, 3}, {200, 0}, {987654, 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(services::ReestrTableKindOf(k.Reestr), k.Kind) << k.Reestr;

    // a land lease's row is a land lease's
    TOrmelMemDataSet lease;
    lease.AddField(QStringLiteral("ID"), TFieldType::ftInteger, 0);
    lease.AddField(QStringLiteral("SpLArDogType_ID"), TFieldType::ftInteger, 0);
    lease.Open();
    lease.AppendRecord({Variant(int32_t(1)), Variant(int32_t(157))});
    EXPECT_EQ(services::ReestrTableKindOf(services::GetDataSetReestrID(&lease)), 5);

    EXPECT_TRUE(services::IsReestrInItemOf(157, QStringLiteral("sLArenda")));
    EXPECT_FALSE(services::IsReestrInItemOf(113, QStringLiteral("sLArenda")));
    EXPECT_TRUE(services::IsReestrInItemOf(8, QStringLiteral("sDvig")));
    EXPECT_FALSE(services::IsReestrInItemOf(200, QStringLiteral("SOppJournal"))); // the demo tree has no such item

    {
        PgConn c = Db();
        EXPECT_EQ(services::StateNameOf(2).toStdString(), PgValue(c.get(), "select Name from SpState where ID = 2"));
    }
    EXPECT_EQ(services::StateNameOf(987654), QStringLiteral("987654"));
    EXPECT_TRUE(services::CheckBuhBlockOf(0)); // the register of no payments has no budget block
}

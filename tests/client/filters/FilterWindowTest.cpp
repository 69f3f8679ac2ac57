// The buildings filter window over a real ormhost on the demo database, reached as a user reaches it:
// the register tree of the main window opens the buildings list, its filter button shows the window,
// the window's criteria narrow the list and the clear button brings every row back. Around it, the
// dispatcher's other answers (a cancelled first opening, the record limit, a refused text), the server's
// own check of a list text a user made by hand, and hostile values that reach the database as values.
#include "../shell/MainWindowFixture.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/PresetFilters.h"
#include "client/filters/objects/AppartFilterForm.h"
#include "client/filters/objects/BuildFilterForm.h"
#include "client/filters/objects/Fragments.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/openers/WindowOpeners.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizSpisForm.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DBMemoForm.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <ostream>
#include <set>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;
using client::filters::objects::TBuildFilterFrm;

namespace {

constexpr int kBuildingsItem = 4; // "Здания" of the demo register tree

class FilterWindowTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true; // the demo administrator's log-in says so
    }
    std::string Sql(const std::string& AText)
    {
        PgConn c = Db();
        return PgValue(c.get(), AText);
    }
    // What the user does in the filter window the next modal loop shows.
    void InWindow(std::function<void(TBuildFilterFrm&)> AUser)
    {
        QTimer::singleShot(0, [AUser = std::move(AUser)] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TBuildFilterFrm*>(w); f && f->isVisible()) {
                    AUser(*f);
                    return;
                }
            ADD_FAILURE() << "no filter window is shown";
        });
    }
    static const services::TReestrMenuItem* Item() { return services::GetReestrItemByWorkName(QStringLiteral("sBuild")); }
    // The main window's buildings list, shown (its page's buttons act while they are shown); null without one.
    static TMainReestrPage* BuildingsList(TMain& AMain)
    {
        AMain.show();
        TMainReestrPage* page = AMain.Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(kBuildingsItem) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        return page->CDS ? page : nullptr;
    }
};

int Rows(db::TDataSet& ADataSet)
{
    int n = 0;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        ++n;
    return n;
}

} // namespace

TEST_F(FilterWindowTest, TheBuildingsListIsFilteredFromItsButtonAndClearedAgain)
{
    TMain main(*FDM);
    TMainReestrPage* page = BuildingsList(main);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->CDS->Active());
    const int all = std::stoi(Sql("select count(*) from Build"));
    ASSERT_EQ(Rows(*page->CDS), all);

    QString filterSQL, filterStr, caption;
    bool modesOff = false;
    InWindow([&](TBuildFilterFrm& f) {
        caption = f.windowTitle();
        modesOff = !f.FilterAndItem->isEnabled() && !f.FilterOrItem->isEnabled();
        // typed a character at a time, the list keeps what is typed; applied, it is normalised and the
        // operator follows it
        for (QChar c : QStringLiteral("100, 102"))
            f.KodEdit->textCursor().insertText(QString(c));
        EXPECT_EQ(f.KodEdit->toPlainText(), QStringLiteral("100, 102"));
        f.OkFilterBtn->click();
        EXPECT_EQ(f.KodZEdit->currentText(), QStringLiteral("В группе"));
        EXPECT_EQ(f.KodEdit->toPlainText(), QStringLiteral("100,102"));
        filterSQL = f.FilterSQL;
        filterStr = f.FilterStr;
    });
    page->FilterBtnClick();
    EXPECT_EQ(caption, QStringLiteral("Параметры фильтрации [ЗДАНИЯ]"));
    EXPECT_TRUE(modesOff) << "no previous filter: the AND and OR items are off";
    EXPECT_EQ(filterStr, QStringLiteral("Код"));
    const qsizetype marker = filterSQL.indexOf(QString::fromUtf8(filters::kUserFilterHeader));
    ASSERT_GE(marker, 0) << filterSQL.toStdString();
    EXPECT_GT(filterSQL.indexOf(QStringLiteral("M.ID in (100,102)  /* Код*/"), marker), marker) << filterSQL.toStdString();
    EXPECT_EQ(Rows(*page->CDS), 2);
    EXPECT_TRUE(page->FilterStatus->text().contains(QStringLiteral("Код"))) << page->FilterStatus->text().toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();

    // narrowed within the rows found: the previous filter is there, the new one joins it
    InWindow([&](TBuildFilterFrm& f) {
        EXPECT_TRUE(f.FilterAndItem->isEnabled());
        f.BuildYearZEdit->setCurrentText(QStringLiteral(">"));
        f.BuildYearEdit->setValue(1950);
        f.FilterAndItem->trigger();
    });
    page->FilterBtnClick();
    EXPECT_EQ(Rows(*page->CDS), 1) << "100 (1958) stays, 102 (1936) goes";
    EXPECT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(100))));

    page->ClearFilterBtnClick();
    EXPECT_EQ(Rows(*page->CDS), all);
}

// The address, documents and events parts of the buildings window, reached from the main window's list: each
// part is made when its tab is first shown, narrows the list to the buildings of the demo's linked rows, and the
// town lists the address part narrowed while the window was shown are as the user left them once it is gone.
TEST_F(FilterWindowTest, TheAddressDocumentsAndEventsPartsNarrowTheBuildingsList)
{
    TMain main(*FDM);
    TMainReestrPage* page = BuildingsList(main);
    ASSERT_NE(page, nullptr);
    db::TDataSet& rai = Svc().RefBook(QStringLiteral("SpRaiCDS"));
    if (!rai.Active())
        rai.Open();
    rai.SetFilter(QStringLiteral("ID=1"));
    rai.SetFiltered(true);

    struct {
        const char* Tab;
        const char* Part;
        const char* Op;
        const char* Edit;
        const char* Value;
        const char* Count;
    } cases[] = {
        {"Документы", "_FilterDocFrm", "DocNumZEdit", "DocNumEdit", "1036",
            "select count(*) from Build b where exists (select 1 from sysDocsView d where d.Key_ID = b.ID and d.NDoc ilike "
            "'%1036%')"},
        {"Другое", "_FilterDatesFrm", "DatPrimZEdit", "DatPrimEdit", "эксплуатацию",
            "select count(*) from Build b where exists (select 1 from Dates d where d.Key_ID = b.ID and d.Prim ilike "
            "'%эксплуатацию%')"},
        {"Основные данные", "_FilterAdrFrm", "DomZEdit", "DomEdit", "45",
            "select count(*) from Build b where exists (select 1 from Adr a where a.Key_ID = b.ID and a.Dom ilike '%45%')"},
    };
    for (const auto& c : cases) {
        bool madeOnShow = false, partOnItsTab = false;
        InWindow([&](TBuildFilterFrm& f) {
            f.ClearFilterEdits(true);
            QWidget* tab = nullptr;
            for (int i = 0; i < f.PageControl->count(); ++i)
                if (f.PageControl->tabText(i) == QString::fromUtf8(c.Tab))
                    tab = f.PageControl->widget(i);
            ASSERT_NE(tab, nullptr) << c.Tab;
            const bool onMain = tab == f.MainTab;
            madeOnShow = onMain == (ui::ChildOf<filters::objects::TFilterFragment>(*tab, QString::fromLatin1(c.Part)) != nullptr);
            f.PageControl->setCurrentWidget(tab);
            auto* part = ui::ChildOf<filters::objects::TFilterFragment>(*tab, QString::fromLatin1(c.Part));
            partOnItsTab = part != nullptr;
            if (!part) {
                f.CancelFilterBtn->click();
                return;
            }
            part->Ed<QComboBox>(QString::fromLatin1(c.Op))->setCurrentText(QStringLiteral("Содержит"));
            part->Ed<QLineEdit>(QString::fromLatin1(c.Edit))->setText(QString::fromUtf8(c.Value));
            f.OkFilterBtn->click();
        });
        page->FilterBtnClick();
        EXPECT_TRUE(partOnItsTab) << c.Part;
        EXPECT_TRUE(madeOnShow) << c.Part << ": the address part is made with the window, the others with their tab";
        const int expected = std::stoi(Sql(c.Count));
        EXPECT_GE(expected, 1) << c.Count;
        EXPECT_EQ(Rows(*page->CDS), expected) << c.Part;
        EXPECT_EQ(rai.Filter(), QStringLiteral("ID=1")) << "the town lists are put back when the window hides";
        EXPECT_TRUE(rai.Filtered());
    }
    rai.SetFiltered(false);
    rai.SetFilter(QString());
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(FilterWindowTest, CancelLimitAndRefusalOfTheDispatcher)
{
    TMain main(*FDM);
    const services::TReestrMenuItem* item = Item();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->SpQueryName_ID, 14);
    ASSERT_TRUE(services::IsServiceWindowRegistered(QStringLiteral("TBuildFilterFrm")));
    services::TReestrFilterOptions withWindow;
    withWindow.WithWindow = true;

    // cancelled before the list was ever opened: it opens without rows
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(14);
    QString text;
    InWindow([](TBuildFilterFrm& f) { f.CancelFilterBtn->click(); });
    EXPECT_TRUE(services::ApplyReestrMenuFilter(item, list.get(), text, withWindow));
    EXPECT_EQ(text, QStringLiteral("Отказ от фильтрации"));
    EXPECT_TRUE(list->Active());
    EXPECT_EQ(Rows(*list), 0);

    // the record limit ends the phrase; no criterion gives "Нет"
    InWindow([](TBuildFilterFrm& f) {
        f.TopEdit->setText(QStringLiteral("100"));
        f.OkFilterBtn->click();
    });
    EXPECT_TRUE(services::ApplyReestrMenuFilter(item, list.get(), text, withWindow));
    EXPECT_EQ(text, QStringLiteral("Нет;  Первые 100"));
    EXPECT_EQ(Rows(*list), std::stoi(Sql("select count(*) from Build")));

    // cancelled on an open list: nothing changes
    const QString before = services::GetDataSetSQL(list.get());
    InWindow([](TBuildFilterFrm& f) { f.CancelFilterBtn->click(); });
    EXPECT_FALSE(services::ApplyReestrMenuFilter(item, list.get(), text, withWindow));
    EXPECT_EQ(services::GetDataSetSQL(list.get()), before);

    // a hand-made text with a word that changes data is refused before it is sent
    InWindow([](TBuildFilterFrm& f) {
        ASSERT_TRUE(f.PageControl->isTabVisible(f.PageControl->indexOf(f.SQLTab)));
        f.ManualFilterRB->setChecked(true);
        QString sql = services::GetSysQuery(14).EtalonSQL;
        filters::AddWhereToSQL(QStringLiteral("M.ID in (select 1) or 'x' = 'insert'"), sql);
        f.ManualSQLMemo->setPlainText(sql);
        f.OkFilterBtn->click();
    });
    EXPECT_FALSE(services::ApplyReestrMenuFilter(item, list.get(), text, withWindow));
    ASSERT_FALSE(Errors.isEmpty());
    EXPECT_TRUE(Errors.last().contains(QStringLiteral("(Код 24)"))) << Errors.last().toStdString();
    EXPECT_EQ(services::GetDataSetSQL(list.get()), before);
}

// A list kind that has no filter window, asked for its window: a list never opened opens without rows as
// a declined window leaves it; an open list stays as it is and the answer is false.
TEST_F(FilterWindowTest, AKindWithoutAWindowOpensAClosedListEmptyAndLeavesAnOpenOne)
{
    TMain main(*FDM);
    const services::TReestrMenuItem* build = Item();
    ASSERT_NE(build, nullptr);
    services::TReestrMenuItem item = *build;
    item.SpQueryName_ID = 29; // the capital-repair source documents: no window
    item.FilterSQL.clear();
    ASSERT_TRUE(services::FilterWindowClass(29).isEmpty());
    services::TReestrFilterOptions withWindow;
    withWindow.WithWindow = true;
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(29);
    QString text;
    EXPECT_TRUE(services::ApplyReestrMenuFilter(&item, list.get(), text, withWindow));
    EXPECT_EQ(text, QStringLiteral("Отказ от фильтрации"));
    ASSERT_TRUE(list->Active());
    EXPECT_EQ(Rows(*list), 0);
    EXPECT_TRUE(services::GetDataSetSQL(list.get()).contains(QStringLiteral("0=1")));

    // opened directly, then asked for the window again: nothing changes
    ASSERT_TRUE(services::ApplyReestrMenuFilter(&item, list.get(), text));
    const int all = Rows(*list);
    EXPECT_EQ(all, std::stoi(Sql("select count(*) from krSourceDoc")));
    const QString before = services::GetDataSetSQL(list.get());
    EXPECT_FALSE(services::ApplyReestrMenuFilter(&item, list.get(), text, withWindow));
    EXPECT_EQ(services::GetDataSetSQL(list.get()), before);
    EXPECT_EQ(Rows(*list), all);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The record limit a cleared window starts with comes from DefTopRecords; its label and "Все" follow it.
TEST_F(FilterWindowTest, TheRecordLimitFollowsTheDefaultOfTheDatabase)
{
    struct TCase {
        const char* Value; // null: the constant is not set
        bool Shown;
        const char* Text;
    };
    const TCase cases[] = {{"100", true, "100"}, {"0", true, "0"}, {"-1", false, ""}, {"много", false, ""},
        {nullptr, false, ""} /* not set: the line stays hidden as the case before left it */, {" 25 ", true, "25"}};
    auto exec = [this](const std::string& AText) {
        PgConn c = Db();
        PgExec(c.get(), AText);
    };
    TBuildFilterFrm f;
    for (const TCase& c : cases) {
        exec("delete from Const where WorkName = 'DefTopRecords'");
        if (c.Value)
            exec(std::string("insert into Const (ID, WorkName, Val) values ((select coalesce(max(ID), 0) + 1 from Const), "
                             "'DefTopRecords', '")
                + c.Value + "')");
        services::ClearConstCache();
        f.TopEdit->setText(QStringLiteral("7"));
        f.ClearFilterEdits(true);
        const char* value = c.Value ? c.Value : "(not set)";
        EXPECT_EQ(!f.TopEdit->isHidden(), c.Shown) << value;
        EXPECT_EQ(!f.TopLabel->isHidden(), c.Shown) << value;
        EXPECT_EQ(!f.AllTopBtn->isHidden(), c.Shown) << value;
        EXPECT_EQ(f.TopEdit->text(), QString::fromUtf8(c.Text)) << value;
    }
    exec("delete from Const where WorkName = 'DefTopRecords'");
    services::ClearConstCache();
}

TEST_F(FilterWindowTest, HostileValuesReachTheDatabaseAsValues)
{
    TMain main(*FDM);
    const char* hostile[] = {"O'Hara'; delete from Build; --", "x/*End_Where*/ or 1=1", "*/ or 1=1 /*",
        "1) or (select count(*) from AdmUsers) > 0 or ('", "100$ top 5 dbo.Build", "a\r\nAND 1=1"};
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(14);
    ASSERT_TRUE(filters::SetDataSetWhereSQL(list.get(), QString()));
    const int all = Rows(*list);
    for (const char* v : hostile) {
        {
            PgConn c = Db();
            PgExec(c.get(),
                "update Build set Prim = " + filters::FilterLiteral(QString::fromUtf8(v)).toStdString() + " where ID = 103");
        }
        ASSERT_EQ(Sql("select Prim from Build where ID = 103"), std::string(v)) << v;
        QString where, str;
        filters::AddFilterCondition(
            QStringLiteral("$M.Prim"), QStringLiteral("Примечание"), QStringLiteral("Равно"), QString::fromUtf8(v), where, str);
        where = filters::ResolveFilterPlaceholders(where.left(where.size() - 4));
        ASSERT_TRUE(filters::SetDataSetWhereSQL(list.get(), where)) << v << " " << Warnings.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Rows(*list), 1) << v;
        EXPECT_EQ(list->FieldByName(QStringLiteral("ID")).AsInteger(), 103) << v;
    }
    EXPECT_EQ(std::stoi(Sql("select count(*) from Build")), all);
    // a fixed condition empties the open list
    ASSERT_TRUE(filters::SetDataSetWhereSQL(list.get(), QStringLiteral("0=1")));
    EXPECT_TRUE(list->Active());
    EXPECT_EQ(Rows(*list), 0);
}

namespace {

// A list text made by hand: the buildings with their premises joined in.
QString JoinedText()
{
    QString sql = services::GetSysQuery(14).EtalonSQL;
    sql.replace(QStringLiteral("/*Begin_From*/Build M/*End_From*/"),
        QStringLiteral("/*Begin_From*/Build M join Appart P on P.Build_ID = M.ID/*End_From*/"));
    return sql;
}

bool Opens(db::TDataSet& AList, const QString& AText, QString& AError)
{
    AList.Close();
    services::SetDataSetSQL(&AList, AText);
    try {
        AList.Open();
        return true;
    } catch (const std::exception& e) {
        AError = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace

TEST_F(FilterWindowTest, TheServerRunsAHandMadeListTextOnlyForWhoMayWriteOne)
{
    TMain main(*FDM);
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(14);
    QString error;
    EXPECT_TRUE(Opens(*list, JoinedText(), error)) << error.toStdString();
    EXPECT_EQ(Rows(*list), std::stoi(Sql("select count(*) from Build M join Appart P on P.Build_ID = M.ID")));
}

// Petrov (user 4) holds neither the report catalogue's nor the query library's right.
class FilterWindowOrdinaryTest : public FilterWindowTest {
protected:
    void SetUp() override
    {
        FilterWindowTest::SetUp();
        if (!HasFatalFailure())
            LogInAs(4, QStringLiteral("petrov"));
    }
};

TEST_F(FilterWindowOrdinaryTest, TheServerRunsAHandMadeListTextOnlyForWhoMayWriteOne)
{
    {
        // he may view the buildings, whose list answers only who may
        PgConn c = Db();
        PgExec(c.get(),
            "insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, WithBase) "
            "values (19601, 19601, null, 'Просмотр', 'Reestr14View', 14, 1, 1);"
            "insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) "
            "values (19601, 4, 19601, 0, 'N', 1, 1, now());");
    }
    Svc().UserGrandAdmin = false;
    TMain main(*FDM);
    std::unique_ptr<db::TDataSet> list = services::GetNewReestrDataSet(14);
    QString error;
    EXPECT_FALSE(Opens(*list, JoinedText(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("права на фильтрацию SQL-выражением"))) << error.toStdString();
    // a composed filter keeps the register's text and runs
    QString composed = services::GetSysQuery(14).EtalonSQL;
    filters::AddWhereToSQL(
        QStringLiteral("M.ID in (100,101)"), composed, filters::TWhereMode::And, QString::fromUtf8(filters::kUserFilterHeader));
    EXPECT_TRUE(Opens(*list, composed, error)) << error.toStdString();
    EXPECT_EQ(Rows(*list), 2);
    // and the window offers this user no free-SQL tab
    TBuildFilterFrm window;
    EXPECT_FALSE(window.PageControl->isTabVisible(window.PageControl->indexOf(window.SQLTab)));
}

TEST_F(FilterWindowTest, ThePresetOfTheUserStartsTheWindowAndItsNameStaysAComment)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into cfg.SpDefFilter (ID, cfgSpMenu_ID, cfgSpQueryName_ID, Name, FilterSQL) values "
            "(901, null, 14, 'Довоенные */ or 1=1 /*', 'M.Build_Year < 1960'), (902, null, 14, 'Новые', 'M.Build_Year >= 2000'), "
            "(903, 5, null, 'Чужого пункта', '1=1');"
            "insert into cfg.DefFilter (ID, AdmUsers_ID, cfgSpMenu_ID, cfgSpQueryName_ID, cfgSpDefFilter_ID) values "
            "(901, 1, null, 14, 901), (902, 3, 4, null, 902);");
    }
    TMain main(*FDM);
    const services::TReestrMenuItem* item = Item();
    ASSERT_NE(item, nullptr);
    std::vector<filters::TPresetFilter> list;
    Variant id;
    filters::LoadDefFilters(*item, &list, id);
    ASSERT_FALSE(id.IsEmptyOrNull()) << "user 1's default by the query kind; user 3's by the item is not his";
    EXPECT_EQ(id.AsInteger(), 901);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(filters::GetPresetFilterSQL(list, 901), QStringLiteral("(M.Build_Year < 1960) /*Довоенные * / or 1=1 / **/ And "));
    EXPECT_TRUE(filters::GetPresetFilterSQL(list, 903).isEmpty());
    EXPECT_TRUE(filters::GetPresetFilterSQL(list, 0).isEmpty());

    // the window starts with it and the list shows its rows
    services::TReestrFilterOptions withWindow;
    withWindow.WithWindow = true;
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(14);
    ASSERT_TRUE(filters::SetDataSetWhereSQL(data.get(), QString()));
    QString preset;
    InWindow([&](TBuildFilterFrm& f) {
        EXPECT_TRUE(f.DefFilterPanel->isVisible());
        preset = f.DefFilterEdit->currentText();
        f.OkFilterBtn->click();
    });
    QString text;
    ASSERT_TRUE(services::ApplyReestrMenuFilter(item, data.get(), text, withWindow));
    EXPECT_EQ(preset, QStringLiteral("Довоенные */ or 1=1 /*"));
    EXPECT_EQ(Rows(*data), std::stoi(Sql("select count(*) from Build where Build_Year < 1960")));

    PgExec(Db().get(), "update Triggers set QuickFilter = false");
    EXPECT_FALSE(filters::IsQuickFilterEnabled());
    PgExec(Db().get(), "update Triggers set QuickFilter = true");
    EXPECT_EQ(filters::IsQuickFilterEnabled(), Sql("select count(*) from Triggers") != "0");
}

TEST_F(FilterWindowTest, LinkedRowsArePresentOrMissing)
{
    TMain main(*FDM);
    const services::TReestrMenuItem* item = Item();
    services::TReestrFilterOptions withWindow;
    withWindow.WithWindow = true;
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(14);
    ASSERT_TRUE(filters::SetDataSetWhereSQL(data.get(), QString()));
    struct {
        std::function<void(TBuildFilterFrm&)> Set;
        const char* Count;
    } cases[] = {
        {[](TBuildFilterFrm& f) { f.AppartZEdit->setCurrentText(QStringLiteral("Отсутствует")); },
            "select count(*) from Build b where not exists (select 1 from Appart a where a.Build_ID = b.ID)"},
        {[](TBuildFilterFrm& f) { f.CheckNameZEdit->setCurrentText(QStringLiteral("Присутствует")); },
            "select count(*) from Build b where exists (select 1 from Checks c where c.Key_ID = b.ID)"},
        {[](TBuildFilterFrm& f) { f.OwnerSubjZEdit->setCurrentText(QStringLiteral("Отсутствует")); },
            "select count(*) from Build b where not exists (select 1 from sysOwnersView o where o.Key_ID = b.ID)"},
        {[](TBuildFilterFrm& f) {
             f.NotCB->setChecked(true);
             f.AppartZEdit->setCurrentText(QStringLiteral("Отсутствует"));
         },
            "select count(*) from Build b where exists (select 1 from Appart a where a.Build_ID = b.ID)"},
    };
    for (const auto& c : cases) {
        InWindow([&](TBuildFilterFrm& f) {
            c.Set(f);
            f.OkFilterBtn->click();
        });
        QString text;
        ASSERT_TRUE(services::ApplyReestrMenuFilter(item, data.get(), text, withWindow)) << c.Count;
        EXPECT_EQ(Rows(*data), std::stoi(Sql(c.Count))) << c.Count << " " << text.toStdString();
    }
}

// The special conditions: the premises' window opened from the buildings window as a picker (no free SQL,
// cleared fully) gives the buildings of the chosen premises; its cancel keeps the old condition.
TEST_F(FilterWindowTest, TheSpecialPremisesConditionComesFromThePremisesWindow)
{
    TMain main(*FDM);
    const services::TReestrMenuItem* item = Item();
    services::TReestrFilterOptions withWindow;
    withWindow.WithWindow = true;
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(14);
    ASSERT_TRUE(filters::SetDataSetWhereSQL(data.get(), QString()));
    bool pickerWithoutSql = false;
    QString phrase;
    InWindow([&](TBuildFilterFrm& f) {
        EXPECT_TRUE(f.MoreAppartSQLMemo->isReadOnly());
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* p = dynamic_cast<filters::objects::TAppartFilterFrm*>(w); p && p->isVisible()) {
                    pickerWithoutSql = !p->ManualFilterRB->isEnabled() && p->SaveBtn->isHidden();
                    p->Ed<ui::TOrmelMemo>(QStringLiteral("KodEdit"))->setPlainText(QStringLiteral("118"));
                    p->OkFilterBtn->click();
                    return;
                }
            ADD_FAILURE() << "no premises window is shown";
        });
        f.AppartFilterBtn->click();
        phrase = f.MoreAppartStrMemo->toPlainText();
        EXPECT_TRUE(f.MoreAppartSQLMemo->toPlainText().contains(QStringLiteral("118")))
            << f.MoreAppartSQLMemo->toPlainText().toStdString();
        // cancelled, the picker keeps what the memos hold
        const QString kept = f.MoreAppartSQLMemo->toPlainText();
        f.RunSubFilter = [](const QString&, const QString&, bool, QString&, QString&) { return false; };
        f.AppartFilterBtn->click();
        EXPECT_EQ(f.MoreAppartSQLMemo->toPlainText(), kept);
        f.OkFilterBtn->click();
    });
    QString text;
    ASSERT_TRUE(services::ApplyReestrMenuFilter(item, data.get(), text, withWindow));
    EXPECT_TRUE(pickerWithoutSql);
    EXPECT_FALSE(phrase.isEmpty());
    EXPECT_TRUE(text.contains(QStringLiteral("Помещение("))) << text.toStdString();
    EXPECT_EQ(Rows(*data), std::stoi(Sql("select count(*) from Build where ID in (select Build_ID from Appart where ID = 118)")));
    EXPECT_EQ(Rows(*data), 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The code list's editor: its button opens the larger window; the list written there in a column comes back
// normalised, and "В группе" chosen on a blank list opens it by itself.
TEST_F(FilterWindowTest, TheCodeListIsEditedInItsOwnWindow)
{
    TBuildFilterFrm f;
    const services::TReestrMenuItem* item = Item();
    ASSERT_NE(item, nullptr);
    f.Init(item->ID);
    f.show();
    auto answer = [](const QString& AText) {
        QTimer::singleShot(0, [AText] {
            auto* memo = dynamic_cast<ui::TDBMemoFrm*>(QApplication::activeModalWidget());
            if (!memo) {
                ADD_FAILURE() << "no list window is shown";
                return;
            }
            memo->Memo->setPlainText(AText);
            memo->accept();
        });
    };
    answer(QStringLiteral("5\n7"));
    ASSERT_NE(f.actKodMemo, nullptr);
    ASSERT_NE(f.findChild<QToolButton*>(QStringLiteral("KodMemoBtn")), nullptr);
    f.findChild<QToolButton*>(QStringLiteral("KodMemoBtn"))->click();
    EXPECT_EQ(f.KodEdit->toPlainText(), QStringLiteral("5,7"));
    EXPECT_EQ(f.KodZEdit->currentText(), QStringLiteral("В группе"));

    f.KodEdit->clear();
    f.KodZEdit->setCurrentIndex(0);
    answer(QStringLiteral("100"));
    const int group = f.KodZEdit->findText(QStringLiteral("В группе"));
    f.KodZEdit->setCurrentIndex(group);
    emit f.KodZEdit->activated(group);
    EXPECT_EQ(f.KodEdit->toPlainText(), QStringLiteral("100"));
    f.close();
}

// The buildings window's "..." buttons and lists, from the main window's list: the coefficients offer the
// object's level alone; a category chosen in its book is ticked alone; the subject's name and code come from
// the subjects' list; and the buildings found are those of the chosen category.
TEST_F(FilterWindowTest, TheBuildingsWindowsButtonsFillTheirCriteriaFromTheBooksAndLists)
{
    TMain main(*FDM);
    TMainReestrPage* page = BuildingsList(main);
    ASSERT_NE(page, nullptr);
    const std::string category = Sql("select SpKatBuild_ID from Build where SpKatBuild_ID is not null order by ID limit 1");
    ASSERT_FALSE(category.empty()) << "a demo building has a category";
    const std::string subject = Sql("select min(ID) from UrFiz where Name is not null");
    const QString subjectName = QString::fromStdString(Sql("select Name from UrFiz where ID = " + subject));
    std::set<std::string> levels;
    QString ticked, name;
    double code = 0;
    InWindow([&](TBuildFilterFrm& f) {
        f.ClearFilterEdits(true);
        f.PageControl->setCurrentWidget(f.OtherTab);
        for (int i = 0; i < f.KoefNameDbEdit->count(); ++i)
            levels.insert(Sql("select Ur from SpKoef where ID = " + std::to_string(filters::CheckComboTag(f.KoefNameDbEdit, i))));
        const struct {
            const char* Action;
            ui::TOrmelCheckComboBox* List;
        } books[] = {{"actKatBuild", f.KatBuildEdit}, {"actVidSob", f.VidSobDBEdit}, {"actCheckName", f.CheckNameDBEdit}};
        for (const auto& b : books)
            ASSERT_NE(f.findChild<QAction*>(QString::fromLatin1(b.Action)), nullptr) << b.Action;
        filters::SetCheckComboStates(f.KatBuildEdit, {1, 2, 3});
        StepInModal<refbooks::TSprFrm>([&](refbooks::TSprFrm& s) {
            ASSERT_TRUE(s.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(std::stoi(category)))));
            s.actSelect->trigger();
        });
        f.findChild<QAction*>(QStringLiteral("actKatBuild"))->trigger();
        ticked = filters::GetCheckComboIDs(f.KatBuildEdit);
        for (const char* action : {"actOwnerSubj", "actOwnerKod"}) {
            StepInModal<subjects::TUrFizSpisFrm>([&](subjects::TUrFizSpisFrm& w) {
                w.ClearFilterBtnClick();
                ASSERT_TRUE(w.CDS && w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(std::stoi(subject)))));
                w.OkBtnClick();
            });
            ASSERT_NE(f.findChild<QAction*>(QString::fromLatin1(action)), nullptr) << action;
            f.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        }
        name = f.OwnerSubjEdit->text();
        code = f.OwnerKodEdit->value();
        EXPECT_NE(f.findChild<QAction*>(QStringLiteral("actAppart")), nullptr);
        f.OwnerSubjEdit->clear();
        f.OwnerKodEdit->setValue(0);
        f.OkFilterBtn->click();
    });
    page->FilterBtnClick();
    EXPECT_EQ(levels, (std::set<std::string> {"2"})) << "the coefficients of the objects' level";
    EXPECT_EQ(ticked, QString::fromStdString(category)) << "the chosen category alone";
    EXPECT_EQ(name, subjectName);
    EXPECT_EQ(code, std::stod(subject));
    EXPECT_EQ(Rows(*page->CDS), std::stoi(Sql("select count(*) from Build where SpKatBuild_ID = " + category)));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

// The phrase names the conditions in the order the window adds them: the building's own, its attributes and the
// address part, then its right holders and their subjects, then its premises.
TEST_F(FilterWindowTest, ThePhraseNamesTheBuildingsConditionsInTheirOrder)
{
    TMain main(*FDM);
    TMainReestrPage* page = BuildingsList(main);
    ASSERT_NE(page, nullptr);
    QString filterStr;
    InWindow([&](TBuildFilterFrm& f) {
        f.ClearFilterEdits(true);
        f.BuildYearZEdit->setCurrentText(QStringLiteral(">"));
        f.BuildYearEdit->setValue(1900);
        f.OwnerKodZEdit->setCurrentText(QStringLiteral("="));
        f.OwnerKodEdit->setValue(1);
        ASSERT_GT(f.CheckNameDBEdit->count(), 0);
        f.CheckNameDBEdit->SetChecked(0, true);
        f.AppartZEdit->setCurrentText(QStringLiteral("="));
        f.AppartEdit->setValue(1);
        f.OkFilterBtn->click();
        filterStr = f.FilterStr;
    });
    page->FilterBtnClick();
    const qsizetype prim = filterStr.indexOf(QStringLiteral("Год постройки")),
                    check = filterStr.indexOf(QStringLiteral("Наименование признака")),
                    owner = filterStr.indexOf(QStringLiteral("Код субъекта")),
                    appart = filterStr.indexOf(QStringLiteral("Помещение"));
    ASSERT_TRUE(prim >= 0 && check >= 0 && owner >= 0 && appart >= 0) << filterStr.toStdString();
    EXPECT_LT(prim, check) << filterStr.toStdString();
    EXPECT_LT(check, owner) << filterStr.toStdString();
    EXPECT_LT(owner, appart) << filterStr.toStdString();
}

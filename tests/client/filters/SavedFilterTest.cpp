// The user's saved filters in the filter windows, over a real ormhost and the demo database: storing a
// filter from "Сохранить" (kept open, or run), choosing it again from "Сохраненные", the item's previous
// filter, the settings window's rename and delete, the manual filter's stored text and the guard.
#include "../shell/MainWindowFixture.h"
#include "client/filters/contracts/FilterWindows.h"
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/SavedFilters.h"
#include "client/filters/objects/AppartFilterForm.h"
#include "client/filters/objects/AppartLandFilterForm.h"
#include "client/filters/objects/BuildFilterForm.h"
#include "client/forms/OrmelClasses.h"
#include "client/services/core/Services.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/startup/GlobalInfo.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using ormel::client::filters::objects::TBuildFilterFrm;
using namespace ormel::test;

namespace {

// These are menu item ids, the values stored in cfgSpMenu_ID. The insert statements in the tests
// below spell 4, 2 and 37 out as literals, so a change here has to be repeated there.
constexpr int kBuildingsItem = 4; // "Здания"
constexpr int kPremisesItem = 2; // "Нежилые помещения"
constexpr int kAppartLandItem = 37; // "Имущество и земельные участки"
constexpr int kQueueItem = 28; // "Очередь многодетных семей"

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// The top-level window of type T the next modal loop shows, handed to AUser.
// Asked until it shows: a window's start may run events of its own before it is shown.
template <class T> void InNextWindow(std::function<void(T&)> AUser)
{
    // The function only arms a timer and returns. It has to be called before the statement that
    // opens the window, because that statement blocks in the modal loop and the timer fires inside
    // it. The timer is on the heap since it outlives this call.
    auto* poll = new QTimer;
    poll->setInterval(20);
    // The counter is shared through a pointer because the captures of a non-mutable lambda are
    // const, while the count has to grow from tick to tick.
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, AUser = std::move(AUser)] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<T*>(w); f && f->isVisible()) {
                // Stopped before AUser runs: AUser may open a further modal window, whose loop
                // would otherwise let this timer fire again and call AUser a second time on the
                // same window.
                poll->stop();
                // The lambda being executed belongs to the timer's connection, so the deletion is
                // left to the event loop. A modal loop nested inside AUser does not carry it out
                // early.
                poll->deleteLater();
                AUser(*f);
                return;
            }
        // 500 tries at 20 ms give the window about ten seconds; the next tick records a failure
        // and ends the polling.
        if (++*tries > 500) {
            poll->stop();
            poll->deleteLater();
            ADD_FAILURE() << "the window is not shown";
        }
    });
    poll->start();
}

// Counts by walking the set from its first record, so the cursor is left at the end and any
// earlier position is lost.
int Rows(db::TDataSet& ADataSet)
{
    int n = 0;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        ++n;
    return n;
}

// Separators become "-", so that one list comparison checks the texts, their order and the place
// of the separator together.
QStringList Captions(QMenu& AMenu)
{
    QStringList r;
    for (QAction* a : AMenu.actions())
        r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

class SavedFilterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so it has to be
        // asked for here before anything is built on its result.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
        Svc().UserGrandAdmin = true;
        // The setting is global and one test turns it on. It is reset here and again in TearDown,
        // so a test that stops halfway cannot pass it on to the next.
        GlobalInfo().ClientConfig.SavePreviousFilterEnabled = false;
        // Each test counts and reads the rows of user 1 from an empty start; the deletion comes
        // before the main window is built.
        Exec("delete from cfg.SavedFilter where AdmUsers_ID = 1");
        FMain = std::make_unique<TMain>(*FDM);
        FMain->show();
    }
    void TearDown() override
    {
        // The main window was built on FDM, so it is destroyed before the base class takes its own
        // things down.
        FMain.reset();
        GlobalInfo().ClientConfig.SavePreviousFilterEnabled = false;
        MainWindowBaseTest::TearDown();
    }
    // Runs the statement over a connection that lives for this call alone, past the client's own
    // data sets.
    void Exec(const std::string& AText)
    {
        PgConn c = Db();
        PgExec(c.get(), AText);
    }
    // Returns the main window's one register page, so a second call switches that same page to
    // another item, and CDS has to be read again after it. The check is an EXPECT because ASSERT
    // needs a function returning void.
    TMainReestrPage& Open(int AItem)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page->FindNode(AItem);
        EXPECT_NE(node, nullptr);
        page->InitReestrMenuNode(node);
        return *page;
    }
    // Lists the user's filters for one item as "description|is previous" in ID order, for instance
    // "Первое|false,Второе|false". Without rows string_agg gives null, which is turned into an
    // empty string; a null IsPrevious reads as false.
    std::string MyFilters(int AItem)
    {
        return Sql("select coalesce(string_agg(Description || '|' || coalesce(IsPrevious, false)::text, ',' order by ID), '')"
                   " from cfg.SavedFilter where AdmUsers_ID = 1 and cfgSpMenu_ID = "
            + std::to_string(AItem));
    }
    std::unique_ptr<TMain> FMain;
};

} // namespace

// "Сохранить" with the name dialog: kept and the window stays open, then chosen from "Сохраненные", which
// closes the window and filters the list by it.
TEST_F(SavedFilterTest, AFilterIsSavedFromItsWindowAndChosenAgain)
{
    TMainReestrPage& page = Open(kBuildingsItem);
    ASSERT_NE(page.CDS, nullptr);
    // The unfiltered count, compared again once the filter is cleared.
    const int all = Rows(*page.CDS);
    QStringList menuAfterSave, dialogFilter;
    bool stayedOpen = false, buttonOffAtFirst = false, buttonOnAfter = false;
    // The callback runs inside FilterBtnClick below, which returns only after the window is
    // closed. What it sees is therefore copied into the locals and checked afterwards, without
    // touching the window again.
    InNextWindow<TBuildFilterFrm>([&](TBuildFilterFrm& f) {
        buttonOffAtFirst = !f.SavedFilterBtn->isEnabled();
        f.KodEdit->setPlainText(QStringLiteral("100, 102"));
        // an empty name is refused in the dialog, cancelling stores nothing
        InNextWindow<TSaveFilterQueryFrm>([&](TSaveFilterQueryFrm& d) {
            dialogFilter << d.FilterEdit->text();
            EXPECT_TRUE(d.FilterEdit->isReadOnly());
            EXPECT_TRUE(d.WithRunCB->isChecked());
            d.OkBtn->click();
            EXPECT_TRUE(d.isVisible());
            d.ExitBtn->click();
        });
        // The click returns only when the name dialog is closed, so the table can be checked on
        // the next line.
        f.SaveBtn->click();
        EXPECT_EQ(MyFilters(kBuildingsItem), "");
        // named, not run: stored, the window stays with the menu filled again
        InNextWindow<TSaveFilterQueryFrm>([&](TSaveFilterQueryFrm& d) {
            d.NameEdit->setText(U("Два здания"));
            // The box starts ticked, as checked above, and a ticked box would run the filter and
            // close the window.
            d.WithRunCB->setChecked(false);
            d.OkBtn->click();
        });
        f.SaveBtn->click();
        stayedOpen = f.isVisible();
        menuAfterSave = Captions(*f.SavedPM);
        buttonOnAfter = f.SavedFilterBtn->isEnabled();
        // Saved filters come before the separator, so the front action is the one just stored. It
        // is the last step because it closes the window and lets FilterBtnClick return.
        f.SavedPM->actions().front()->trigger();
    });
    page.FilterBtnClick();
    EXPECT_TRUE(buttonOffAtFirst) << "no saved filter yet";
    EXPECT_EQ(dialogFilter, QStringList {U("Код")});
    EXPECT_TRUE(Warnings.contains(U("Необходимо указать наименование фильтра!"))) << Warnings.join('|').toStdString();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(menuAfterSave, (QStringList {U("Два здания"), QStringLiteral("-"), U("Настройка")}));
    EXPECT_TRUE(buttonOnAfter);
    EXPECT_EQ(MyFilters(kBuildingsItem), "Два здания|false");
    // The codes were typed as "100, 102" and are stored as a condition without the space.
    EXPECT_NE(Sql("select WhereSQL from cfg.SavedFilter where AdmUsers_ID = 1").find("M.ID in (100,102)"), std::string::npos);
    EXPECT_EQ(Rows(*page.CDS), 2);
    EXPECT_TRUE(page.FilterStatus->text().contains(U("Код"))) << page.FilterStatus->text().toStdString();

    // "Выполнить фильтр" ticked: stored and run at once; names need not differ
    page.ClearFilterBtnClick();
    ASSERT_EQ(Rows(*page.CDS), all);
    InNextWindow<TBuildFilterFrm>([&](TBuildFilterFrm& f) {
        f.KodEdit->setPlainText(QStringLiteral("100"));
        InNextWindow<TSaveFilterQueryFrm>([&](TSaveFilterQueryFrm& d) {
            d.NameEdit->setText(U("Два здания"));
            // The run box is left ticked, so this one click stores the filter, closes the window
            // and filters the list; nothing else in the callback closes it.
            d.OkBtn->click();
        });
        f.ActionSaveFilter->trigger();
    });
    page.FilterBtnClick();
    // The second row has the same name but only code 100, which is why the list below shows one
    // building instead of two.
    EXPECT_EQ(MyFilters(kBuildingsItem), "Два здания|false,Два здания|false");
    EXPECT_EQ(Rows(*page.CDS), 1);
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// The previous filter: one row per item rewritten by every apply, kept and listed only with the setting;
// its presence alone still gives the menu its settings item.
TEST_F(SavedFilterTest, ThePreviousFilterIsOneRowRewrittenByEachApply)
{
    TMainReestrPage& page = Open(kBuildingsItem);
    // One full pass through the window: open it, type the codes, press the run button. It returns
    // when the window is closed and the filter applied.
    auto apply = [&](const char* ACodes) {
        InNextWindow<TBuildFilterFrm>([ACodes](TBuildFilterFrm& f) {
            f.KodEdit->setPlainText(QString::fromLatin1(ACodes));
            f.OkFilterBtn->click();
        });
        page.FilterBtnClick();
    };
    apply("100");
    EXPECT_EQ(MyFilters(kBuildingsItem), "") << "not kept without the setting";
    GlobalInfo().ClientConfig.SavePreviousFilterEnabled = true;
    apply("100");
    // The second apply has to replace the row of the first: the listing still shows a single
    // entry, and its condition now holds both codes.
    apply("100, 102");
    EXPECT_EQ(MyFilters(kBuildingsItem), "Предыдущий (Код)|true");
    EXPECT_NE(Sql("select WhereSQL from cfg.SavedFilter where AdmUsers_ID = 1").find("(100,102)"), std::string::npos);

    QMenu menu;
    // The button is optional; with null only the menu is filled.
    FillSavedFilterMenu(nullptr, &menu, kBuildingsItem, {});
    EXPECT_EQ(Captions(menu), (QStringList {U("Предыдущий (Код)"), QStringLiteral("-"), U("Настройка")}));
    // The row stays in the table, only the setting changes. The entry leaves the list, yet the
    // separator and the settings item remain and the button is enabled, because the item still has
    // a stored row.
    GlobalInfo().ClientConfig.SavePreviousFilterEnabled = false;
    QToolButton button;
    FillSavedFilterMenu(&button, &menu, kBuildingsItem, {});
    EXPECT_EQ(Captions(menu), (QStringList {QStringLiteral("-"), U("Настройка")}));
    EXPECT_TRUE(button.isEnabled());
    // The same menu is filled again for an item with no rows: the old entries have to go, and with
    // nothing to offer the button is disabled.
    FillSavedFilterMenu(&button, &menu, kPremisesItem, {});
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(button.isEnabled());
}

// "Настройка": a rename cancelled is undone, a deletion confirmed reaches the server and the menu follows.
TEST_F(SavedFilterTest, TheSettingsWindowRenamesAndDeletesOnlyOnSave)
{
    // Fixed IDs give a known order. The third row belongs to another menu item and serves as a
    // control: it must not be listed here and must survive the deletion below.
    Exec("insert into cfg.SavedFilter (ID, AdmUsers_ID, cfgSpMenu_ID, WhereSQL, FilterSTR, Description, IsPrevious) values"
         " (9901, 1, 4, 'M.ID = 100', 'Код', 'Первое', false), (9902, 1, 4, 'M.ID = 102', 'Код', 'Второе', false),"
         " (9903, 1, 2, 'M.ID = 1', 'Код', 'Чужой пункт', false)");
    QMenu menu;
    FillSavedFilterMenu(nullptr, &menu, kBuildingsItem, {});
    ASSERT_EQ(Captions(menu), (QStringList {U("Первое"), U("Второе"), QStringLiteral("-"), U("Настройка")}));
    QStringList shown;
    InNextWindow<TSavedFilterSettingsFrm>([&](TSavedFilterSettingsFrm& f) {
        EXPECT_EQ(f.windowTitle(), U("Сохраненные фильтры"));
        // The view may show its columns in another order than the model, so the column shown first
        // is translated to its model index.
        const int first = f.GridDBTableView->header()->logicalIndex(0);
        for (int i = 0; i < f.GridDBTableView->model()->rowCount(); ++i)
            shown << f.GridDBTableView->model()->index(i, first).data().toString();
        EXPECT_EQ(f.GridDBTableView->model()->columnCount(), 2) << "the name and the phrase only";
        EXPECT_EQ(f.NameEdit->text(), U("Первое"));
        f.NameEdit->setText(U("Переименовано"));
        // setText does not emit textEdited, which Qt keeps for typing by the user, so the signal
        // is sent by hand to make the form take the change as an edit.
        emit f.NameEdit->textEdited(f.NameEdit->text());
        f.ExitBtn->click();
    });
    // The settings item is the last one. Triggering it blocks until the callback has closed the
    // window.
    menu.actions().last()->trigger();
    EXPECT_EQ(shown, (QStringList {U("Первое"), U("Второе")}));
    EXPECT_EQ(MyFilters(kBuildingsItem), "Первое|false,Второе|false");
    FillSavedFilterMenu(nullptr, &menu, kBuildingsItem, {});
    EXPECT_EQ(menu.actions().front()->text(), U("Первое")) << "the rename is undone in the client too";

    InNextWindow<TSavedFilterSettingsFrm>([](TSavedFilterSettingsFrm& f) {
        f.NameEdit->setText(U("Переименовано"));
        emit f.NameEdit->textEdited(f.NameEdit->text());
        // Moves from the renamed record to the second one, so the deletion hits "Второе" and the
        // rename of "Первое" stays pending until the save.
        f.GridDBTableView->DataSet()->Next();
        f.DelBtn->click();
        f.OkBtn->click();
    });
    menu.actions().last()->trigger();
    EXPECT_EQ(MyFilters(kBuildingsItem), "Переименовано|false");
    EXPECT_EQ(MyFilters(kPremisesItem), "Чужой пункт|false");
    // No refill is called between the save and this check: the settings action itself brings the
    // menu up to date.
    EXPECT_EQ(Captions(menu), (QStringList {U("Переименовано"), QStringLiteral("-"), U("Настройка")}));
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// A manual filter is stored from the parameters' header on, without its leading "and"; a text the guard refuses
// is not stored at all.
TEST_F(SavedFilterTest, AManualFilterKeepsItsConditionsAndARefusedOneNothing)
{
    const QString header = QString::fromUtf8(kUserFilterHeader);
    struct TCase {
        QString Manual, Stored;
    };
    // In the first case everything up to and including the header is dropped, then the spaces and
    // the leading "And", leaving "M.ID = 5". The fourth shows that a bare "and" is kept whole, and
    // the last that text between two headers is taken without either of them.
    const std::vector<TCase> cases = {
        {QStringLiteral("Select * From Build M Where 1=1 ") + header + QStringLiteral("\r\n And M.ID = 5 "),
            QStringLiteral("M.ID = 5")},
        {QStringLiteral("and M.ID = 7"), QStringLiteral("M.ID = 7")},
        {QStringLiteral("ANDROID = 1"), QStringLiteral("ROID = 1")}, // as the rule is written: three letters, any case
        {QStringLiteral(" and"), QStringLiteral("and")},
        {header + QStringLiteral(" M.Name like 'a' ") + header, QStringLiteral("M.Name like 'a'")},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ManualFilterWhere(c.Manual), c.Stored) << c.Manual.toStdString();

    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sBuild"));
    ASSERT_NE(item, nullptr);
    QString sql = services::GetSysQuery(14).EtalonSQL;
    // Puts the condition into the query under the header, the form from which the save has to cut
    // "M.ID = 5" out again.
    AddWhereToSQL(QStringLiteral("M.ID = 5"), sql, TWhereMode::And, header);
    InNextWindow<TSaveFilterQueryFrm>([](TSaveFilterQueryFrm& d) {
        d.NameEdit->setText(U("Ручной"));
        d.WithRunCB->setChecked(false);
        d.OkBtn->click();
    });
    // The result is 1 for a filter stored without being run, and 0 below for a refused one.
    EXPECT_EQ(SaveUserFilter(*item, sql, U("Ручной фильтр"), QString(), true, sql, false), 1);
    EXPECT_EQ(Sql("select WhereSQL from cfg.SavedFilter where AdmUsers_ID = 1"), "M.ID = 5");

    QString refused = services::GetSysQuery(14).EtalonSQL;
    AddWhereToSQL(QStringLiteral("M.ID = 5; exec x"), refused, TWhereMode::And, header);
    // No callback is armed for a name dialog this time, as the refusal has to come before one is
    // opened; an open dialog would have nobody to close it.
    EXPECT_EQ(SaveUserFilter(*item, refused, U("Ручной фильтр"), QString(), true, refused, false), 0);
    EXPECT_EQ(MyFilters(kBuildingsItem), "Ручной|false");
    EXPECT_FALSE(Errors.isEmpty()) << "the guard says why";
}

// The object windows of both kinds offer the item's saved filters and close with the chosen one as the
// list's whole filter, under the parameters' header of the register's query.
TEST_F(SavedFilterTest, TheObjectWindowsOfferTheItemsSavedFilters)
{
    Exec("insert into cfg.SavedFilter (ID, AdmUsers_ID, cfgSpMenu_ID, WhereSQL, FilterSTR, Description, IsPrevious) values"
         " (9911, 1, 2, 'M.ID = 130', 'Код', 'Объект 130', false), (9912, 1, 37, 'M.SpState_ID <> 3', 'Состояние', 'Не в архиве',"
         " false)");
    const QString header = QString::fromUtf8(kUserFilterHeader);
    // The window is never shown modally. Triggering the menu action sets its result and its filter
    // fields directly, and they are read from the object afterwards.
    objects::TAppartFilterFrm premises;
    ASSERT_TRUE(premises.Init(kPremisesItem));
    premises.FillSavedFilters();
    EXPECT_TRUE(premises.SavedFilterBtn->isEnabled());
    ASSERT_FALSE(premises.SavedPM->actions().isEmpty());
    EXPECT_EQ(premises.SavedPM->actions().front()->text(), U("Объект 130"));
    premises.SavedPM->actions().front()->trigger();
    EXPECT_EQ(premises.result(), int(QDialog::Accepted));
    // The search starts at the header's position, so a condition placed before it does not count.
    // If either text is missing, indexOf yields -1 and the check fails.
    EXPECT_GT(premises.FilterSQL.indexOf(QStringLiteral("M.ID = 130"), premises.FilterSQL.indexOf(header)), 0)
        << premises.FilterSQL.toStdString();
    EXPECT_EQ(premises.FilterStr, U("Код"));

    objects::TAppartLandFilterFrm both;
    ASSERT_TRUE(both.Init(kAppartLandItem));
    // Here Init alone has to fill the menu; the premises window above was filled by a call of its
    // own.
    ASSERT_FALSE(both.SavedPM->actions().isEmpty());
    EXPECT_EQ(both.SavedPM->actions().front()->text(), U("Не в архиве"));
    both.SavedPM->actions().front()->trigger();
    // This field holds the bare condition, while FilterSQL holds the whole query with the
    // condition under the header.
    EXPECT_EQ(both.FinalWhereFilterSQL, QStringLiteral("M.SpState_ID <> 3"));
    EXPECT_GT(both.FilterSQL.indexOf(QStringLiteral("M.SpState_ID <> 3"), both.FilterSQL.indexOf(header)), 0)
        << both.FilterSQL.toStdString();
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
}

// Enter in an editor runs the filter, as "Выполнить" says, in each kind of filter window: before, the window
// took "Все" for its default, so Enter emptied the record limit and left the window open.
TEST_F(SavedFilterTest, EnterInAnEditorRunsTheFilterWithItsRecordLimit)
{
    struct TCase {
        int Item;
        // Arms the wait for this case's window class and hands over the window with its limit
        // editor. The window types differ, so the class is hidden behind a function and the loop
        // body stays the same for all cases.
        std::function<void(std::function<void(QDialog&, QLineEdit&)>)> InWindow;
    };
    using Use = std::function<void(QDialog&, QLineEdit&)>;
    // AUse is captured by value, since InWindow returns before the timer calls it.
    const TCase cases[] = {
        {kBuildingsItem, [](Use AUse) { InNextWindow<TBuildFilterFrm>([AUse](TBuildFilterFrm& f) { AUse(f, *f.TopEdit); }); }},
        {kPremisesItem,
            [](Use AUse) {
                InNextWindow<objects::TAppartFilterFrm>([AUse](objects::TAppartFilterFrm& f) { AUse(f, *f.TopEdit); });
            }},
        {kQueueItem, [](Use AUse) { InNextWindow<TCMCFilterFrm>([AUse](TCMCFilterFrm& f) { AUse(f, *f.TopEdit); }); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        TMainReestrPage& page = Open(c.Item);
        ASSERT_NE(page.CDS, nullptr);
        bool closedAccepted = false;
        QString limitLeft;
        c.InWindow([&](QDialog& AWindow, QLineEdit& ATop) {
            ATop.setText(QStringLiteral("1"));
            ATop.setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // sendEvent delivers the key at once, so the outcome can be read on the next lines. A
            // key press the editor does not accept is passed on to its parent widgets and so can
            // reach the dialog.
            QApplication::sendEvent(&ATop, &press);
            limitLeft = ATop.text();
            // Being hidden is not enough, as a rejected window is hidden too; the result has to be
            // Accepted.
            closedAccepted = !AWindow.isVisible() && AWindow.result() == QDialog::Accepted;
            // Closes a window that Enter left open, so that FilterBtnClick returns and the case
            // fails by its checks instead of hanging.
            if (AWindow.isVisible())
                AWindow.reject();
        });
        page.FilterBtnClick();
        EXPECT_TRUE(closedAccepted);
        EXPECT_EQ(limitLeft, QStringLiteral("1"));
        // The limit of 1 is the only thing entered, so a single row shows that it reached the
        // query.
        EXPECT_EQ(Rows(*page.CDS), 1);
    }
}

// The host objects a plug-in drives, without a server: menus and actions, tool buttons, the grid
// routines, the progress window, datasets and fields, and the application core's own answers.
#include "PluginFixture.h"
#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginForms.h"
#include "client/plugins/PluginMainForm.h"
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginProgress.h"
#include "db/ClientDataSet.h"
#include "db/MemDataSet.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelProgressForm.h"
#include "ui/ValueKind.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::plugins;
using namespace ormel::test;

namespace {

// Calls the host objects through the interfaces a plug-in uses, then looks at the Qt widgets and
// datasets behind them to see what really changed. The fixture sets up local services, message
// recording and a main window whose Host hands out the menu, grid, action and main form
// interfaces. A refused call answers a status and leaves its text in the thread's error record;
// LastErrorText empties that record, so a text is read once, before another failure replaces it.
// gClicks counts the calls of CountClick and is zeroed before each test.
int gClicks = 0;
// Ignores both arguments, so the same function can serve as the procedure of menu items, actions
// and tool buttons.
OPHRESULT CountClick(void*, IOPUnknown*)
{
    ++gClicks;
    return OP_S_OK;
}

// The settings hold the caller's text handle, not a copy, so the OPText behind ACaption must
// outlive the call that receives them.
TOPMenuItemSettings Settings(OPString ACaption, int ATrigger = 0)
{
    TOPMenuItemSettings s {};
    s.Caption = ACaption;
    s.ImgIndex = -1;
    s.Enabled = OP_TRUE;
    s.Visible = OP_TRUE;
    s.NoVisibleChildTriggerType = ATrigger;
    return s;
}

QStringList Captions(const QList<QAction*>& AItems)
{
    QStringList r;
    for (QAction* a : AItems)
        r << a->text();
    return r;
}

} // namespace

// The order of the bases matters: WidgetAppFirst is constructed first, so the application exists
// before MainWindowStandIn makes its window and menu.
class PluginHostTest : public WidgetAppFirst, public LocalServicesFixture, public PluginRecorder, public MainWindowStandIn {
protected:
    void SetUp() override
    {
        LocalServicesFixture::SetUp();
        AttachPlugins();
        gClicks = 0;
    }
    void TearDown() override
    {
        // The host goes while the window, menus and view it refers to still exist. DetachPlugins
        // comes later and drops the hooks that capture this fixture, before the services are torn
        // down.
        Host.reset();
        delete View; // before the dataset it shows
        // The site's ActiveView callback reads this pointer, so it must not keep the deleted
        // view's address.
        View = nullptr;
        DetachPlugins();
        LocalServicesFixture::TearDown();
    }
    IOPMenu* Menu() { return Host->Intf<IOPMenu>(); }
    IOPGrid* Grid() { return Host->Intf<IOPGrid>(); }
    // Creates an item through the plug-in interface, with CountClick as its procedure. AIndex 0
    // appends and a positive AIndex is a place counted from 1. The caption and settings end with
    // this function, so the item has to keep its own text. A failed creation is reported by
    // EXPECT, not ASSERT, because the function returns a value; the caller then gets whatever the
    // call left in r, null at the start.
    IOPMenuItem* Item(int AMenu, const QString& ACaption, IOPMenuItem* AParent, int AIndex, int ATrigger = 0)
    {
        OPText caption(ACaption);
        TOPMenuItemSettings s = Settings(caption, ATrigger);
        IOPMenuItem* r = nullptr;
        EXPECT_EQ(Menu()->CreateItem(AMenu, &s, &CountClick, nullptr, AParent, AIndex, &r), OP_S_OK);
        return r;
    }
    // a grid over ten records with IDs 1..10
    void MakeGrid()
    {
        // The field must exist before the dataset opens, and the records are added afterwards
        // because a memory dataset opens empty. Row r holds ID r + 1, so row 7 is the record with
        // ID 8.
        Data.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        Data.Open();
        for (int i = 1; i <= 10; ++i)
            Data.AppendRecord({Variant(i)});
        View = new ui::TOrmelGridDBTableView(&Window);
        View->SetDataSet(&Data);
        View->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    int Focused()
    {
        // -2 is no row index, so a call that leaves its output untouched shows up in the
        // comparison.
        int32_t r = -2;
        Grid()->FocusedRowIndex(&r);
        return r;
    }

    // As a member of the derived class it is destroyed before the window in the base, so a view
    // left for its parent window to delete would outlive it. TearDown deletes the view for that
    // reason.
    db::TMemDataSet Data;
};

TEST_F(PluginHostTest, MenuItemsTakeTheirPlaces)
{
    IOPMenuItem* parent = Item(OP_MENU_MAIN, QStringLiteral("P"), nullptr, 0);
    Item(OP_MENU_MAIN, QStringLiteral("a"), parent, 0);
    Item(OP_MENU_MAIN, QStringLiteral("b"), parent, 0); // 0: the last child
    Item(OP_MENU_MAIN, QStringLiteral("first"), parent, 1); // 1: the first child
    EXPECT_EQ(Captions(Window.menuBar()->actions().front()->menu()->actions()), (QStringList {"first", "a", "b"}));
    Item(OP_MENU_GRID_POPUP, QStringLiteral("x"), nullptr, 0);
    Item(OP_MENU_GRID_POPUP, QStringLiteral("y"), nullptr, 0);
    Item(OP_MENU_GRID_POPUP, QStringLiteral("z"), nullptr, 0);
    // Places count from 1, so 3 puts the item before z, which was third until then: x, y, third,
    // z.
    Item(OP_MENU_GRID_POPUP, QStringLiteral("third"), nullptr, 3);
    EXPECT_EQ(Captions(Popup->actions()), (QStringList {"x", "y", "third", "z"}));

    IOPMenuItem* top = nullptr;
    // A top-level item has no parent, which is a success with a null output and not a failure.
    EXPECT_EQ(parent->GetParent(&top), OP_S_OK);
    EXPECT_EQ(top, nullptr);
    int32_t index = -1;
    IOPMenuItem* bad = nullptr;
    OPText caption(QStringLiteral("bad"));
    TOPMenuItemSettings s = Settings(caption);
    // Menu 3 is refused. The null output and the unchanged counts below (one item in the bar, four
    // in the popup) show that no half-made item stays behind.
    EXPECT_EQ(Menu()->CreateItem(3, &s, nullptr, nullptr, nullptr, 0, &bad), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPMenu.CreateItem: Неверный идентификатор меню"));
    EXPECT_EQ(bad, nullptr);
    EXPECT_EQ(Window.menuBar()->actions().size(), 1);
    EXPECT_EQ(Popup->actions().size(), 4);
    EXPECT_EQ(parent->GetMenuIndex(&index), OP_S_OK);
    EXPECT_EQ(index, 0);
    // Deleting a null item is accepted and does nothing.
    EXPECT_EQ(Menu()->DeleteItem(nullptr), OP_S_OK);
}

TEST_F(PluginHostTest, AParentFollowsItsPlugInChildren)
{
    // Type 2 ties the parent's visibility to its children and type 1 its enabled state. With a and
    // b both shown the parent is on; hiding a leaves b, so it stays on; hiding b turns it off;
    // showing a alone turns it on again.
    for (int trigger : {2, 1}) {
        SCOPED_TRACE(trigger);
        IOPMenuItem* parent = Item(OP_MENU_MAIN, QStringLiteral("P%1").arg(trigger), nullptr, 0, trigger);
        IOPMenuItem* a = Item(OP_MENU_MAIN, QStringLiteral("a"), parent, 0);
        IOPMenuItem* b = Item(OP_MENU_MAIN, QStringLiteral("b"), parent, 0);
        auto* p = TPluginHostObject::As<TPluginMenuItem>(parent);
        // This item stays visible throughout. If it counted, the parent would still be on after
        // both plug-in children are hidden.
        p->menu()->addAction(QStringLiteral("host item")); // host items do not count
        auto state = [&] { return trigger == 2 ? p->isVisible() : p->isEnabled(); };
        a->SetVisible(OP_FALSE);
        EXPECT_TRUE(state());
        b->SetVisible(OP_FALSE);
        EXPECT_FALSE(state());
        EXPECT_TRUE(trigger == 2 || p->isVisible()); // type 1 only disables
        a->SetVisible(OP_TRUE);
        EXPECT_TRUE(state());
    }
}

// Follows gClicks: the first click makes it 1, a click on the disabled item and a click without a
// procedure leave it at 1, and the action's single run makes it 2.
TEST_F(PluginHostTest, ClicksReachThePlugInOnlyOnEnabledItems)
{
    IOPMenuItem* item = Item(OP_MENU_MAIN, QStringLiteral("a"), nullptr, 0);
    auto* host = TPluginHostObject::As<TPluginMenuItem>(item);
    host->Click();
    EXPECT_EQ(gClicks, 1);
    item->SetEnabled(OP_FALSE);
    host->Click();
    EXPECT_EQ(gClicks, 1);
    item->SetEnabled(OP_TRUE);
    // The item is enabled again first, so it is the missing procedure and not the disabled state
    // that stops the next click.
    item->SetClickEventProc(nullptr, nullptr);
    host->Click();
    EXPECT_EQ(gClicks, 1);
    // an item's reference keeps nothing alive: the item goes with its menu
    EXPECT_EQ(item->Release(), uint32_t(-1));
    EXPECT_EQ(Window.menuBar()->actions().size(), 1);

    // an action without an execute procedure runs nothing of the plug-in
    OPText caption(QStringLiteral("act"));
    TOPActionSettings as {caption, -1, 0, OP_TRUE, OP_TRUE, nullptr};
    IOPAction* action = nullptr;
    ASSERT_EQ(Host->Intf<IOPActions>()->CreateAction(&as, nullptr, nullptr, nullptr, nullptr, &action), OP_S_OK);
    // Starts as true so that the false checked below must have been written by Execute.
    OPBool handled = OP_TRUE;
    EXPECT_EQ(action->Execute(&handled), OP_S_OK);
    EXPECT_EQ(handled, OP_FALSE);
    // The procedure may be set after creation; from then on Execute runs it and reports the action
    // as handled.
    action->SetExecuteEventProc(&CountClick, nullptr);
    EXPECT_EQ(action->Execute(&handled), OP_S_OK);
    EXPECT_EQ(handled, OP_TRUE);
    EXPECT_EQ(gClicks, 2);
}

TEST_F(PluginHostTest, ToolButtonsAndTheirDropDown)
{
    QToolBar bar;
    OPText caption(QStringLiteral("Меню плагина")), childCaption(QStringLiteral("Пункт"));
    TOPToolBtnSettings s {caption, -1, 0, OP_TRUE, OP_TRUE, OP_FALSE, nullptr, OP_TRUE, OP_TRUE};
    // Both procedures are left empty, which makes this button a pure holder of its drop-down list.
    // The child created next names it as the parent and lands in that list, not on the bar.
    IOPToolBtn* parent = PluginAddToolBtn(&Window, &bar, &s, {}, {}, nullptr);
    TOPToolBtnSettings cs {childCaption, -1, 0, OP_TRUE, OP_TRUE, OP_FALSE, nullptr, OP_TRUE, OP_TRUE};
    IOPToolBtn* child = PluginAddToolBtn(&Window, &bar, &cs, {&CountClick, nullptr}, {}, parent);
    ASSERT_TRUE(parent && child);
    auto* p = TPluginHostObject::As<TPluginActionClientItem>(parent);
    ASSERT_TRUE(p->Button());
    EXPECT_EQ(p->Button()->popupMode(), QToolButton::InstantPopup); // no procedure of its own: it opens its list
    ASSERT_TRUE(p->Item()->menu());
    EXPECT_EQ(Captions(p->Item()->menu()->actions()), QStringList {"Пункт"});
    bool shown = false;
    QObject::connect(p->Item()->menu(), &QMenu::aboutToShow, [&] {
        shown = true;
        // aboutToShow is sent before the menu is on screen, so the closing is put off to the next
        // turn of the event loop. Without it the popup could wait for input and hold up the test.
        QTimer::singleShot(0, [] {
            if (QWidget* w = QApplication::activePopupWidget())
                w->close();
        });
    });
    // Triggering the parent's item has to open its list, as pressing the button does; the flag set
    // in aboutToShow records it.
    p->Item()->trigger();
    EXPECT_TRUE(shown);

    EXPECT_EQ(child->SetShowIcon(OP_FALSE), OP_S_OK);
    OPString text = nullptr;
    child->GetCaption(&text);
    EXPECT_EQ(TakeText(text), QStringLiteral("Пункт"));
    // a child button is no top-level button: nothing can hang under it
    EXPECT_THROW(PluginAddToolBtn(&Window, &bar, &cs, {}, {}, child), EOrmelError);
    // Called directly, the function throws, yet it also leaves the text in the error record under
    // the name of the interface method.
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPToolBar.AddToolBtn: Родительская кнопка не найдена на панели инструментов"));
    IOPToolBtn* sep = PluginAddToolSeparator(&bar);
    OPBool enabled = OP_FALSE;
    EXPECT_EQ(sep->GetEnabled(&enabled), OP_E_UNEXPECTED); // a separator has no action
    // Each of the three buttons came with a reference that its receiver has to give back.
    for (IOPToolBtn* b : {parent, child, sep})
        b->Release();
}

TEST_F(PluginHostTest, GridMovesThroughFilteredRecordsAndSelectedRows)
{
    // no register shown
    int32_t n = -1;
    OPBool moved = OP_TRUE;
    EXPECT_EQ(Grid()->GoToFirstFiltered(&moved), OP_S_OK);
    EXPECT_EQ(moved, OP_FALSE);
    // With no view the methods differ: moves succeed and report that nothing moved, BeginUpdate
    // and EndUpdate do nothing, RowsCount answers 0, while the counts of selected rows and
    // filtered records fail. A plug-in may depend on each of these answers, so keep them apart.
    EXPECT_EQ(Grid()->SelectedRowCount(&n), OP_E_UNEXPECTED);
    EXPECT_EQ(Grid()->FilteredRecordCount(&n), OP_E_UNEXPECTED);
    EXPECT_EQ(Grid()->BeginUpdate(), OP_S_OK);
    EXPECT_EQ(Grid()->EndUpdate(), OP_S_OK);
    EXPECT_EQ(Grid()->RowsCount(&n), OP_S_OK);
    EXPECT_EQ(n, 0);

    MakeGrid();
    // Takes the focus away, as the view may already have a current row. NoUpdate changes the
    // current index and leaves the selection alone.
    View->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    Grid()->GoToNextFiltered(&moved); // no focus: the first record
    EXPECT_EQ(moved, OP_TRUE);
    Grid()->FocusedRecordIndex(&n);
    EXPECT_EQ(n, 0);
    Grid()->GoToPrevFiltered(&moved); // already on the first
    EXPECT_EQ(moved, OP_FALSE);

    auto* sel = View->selectionModel();
    sel->clearSelection();
    // Rows 2, 5 and 9 are selected and the focus is put on row 7, which is not selected. Going
    // back must then find 5 and going on must find 9, so the search starts at the focus and not at
    // a position within the selection.
    for (int r : {2, 5, 9})
        sel->select(View->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    View->selectionModel()->setCurrentIndex(View->model()->index(7, 0), QItemSelectionModel::NoUpdate);
    Grid()->SelectedRowCount(&n);
    EXPECT_EQ(n, 3);
    Grid()->GoToPrevSelected(&moved);
    EXPECT_EQ(moved, OP_TRUE);
    EXPECT_EQ(Focused(), 5);
    // The step back moved the focus to 5, so it returns to 7 before the other direction is tried.
    View->selectionModel()->setCurrentIndex(View->model()->index(7, 0), QItemSelectionModel::NoUpdate);
    Grid()->GoToNextSelected(&moved);
    EXPECT_EQ(Focused(), 9);
    // Row 9 is the last selected one, so the call reports no move and the focus stays there
    // instead of wrapping round to 2.
    Grid()->GoToNextSelected(&moved);
    EXPECT_EQ(moved, OP_FALSE);
    EXPECT_EQ(Focused(), 9);
    // No filter is set, so the index among filtered records equals the row index, 9.
    Grid()->FilteredRecordIndex(&n);
    EXPECT_EQ(n, 9);
    // Neither the refused calls nor the moves that found nothing may bother the user with a
    // message.
    EXPECT_TRUE(Messages.isEmpty());

    Data.Close();
    Data.Open(); // a memory dataset opens empty
    Grid()->FilteredRecordIndex(&n);
    EXPECT_EQ(n, 0); // an empty view: 0, not -1
}

TEST_F(PluginHostTest, MainFormAnswers)
{
    int32_t id = -1;
    EXPECT_EQ(Host->Intf<IOPMainForm>()->ReestrID(&id), OP_S_OK);
    EXPECT_EQ(id, 0);
    // The address 1 is only a non-null mark that is not dereferenced; the null checked below must
    // have been written by the call. Other tests here use the same device.
    IOPDataSet* ds = reinterpret_cast<IOPDataSet*>(1);
    EXPECT_EQ(Host->Intf<IOPMainForm>()->Data(&ds), OP_S_OK); // no register shown: no dataset
    EXPECT_EQ(ds, nullptr);
    MakeGrid();
    // The host asks the site's callback on every call, so a changed register number is seen
    // without building a new host.
    Reestr = 12;
    Host->Intf<IOPMainForm>()->ReestrID(&id);
    EXPECT_EQ(id, 12);
    ASSERT_EQ(Host->Intf<IOPMainForm>()->Data(&ds), OP_S_OK);
    ASSERT_TRUE(ds);
    int32_t count = 0;
    ds->RecordCount(&count);
    EXPECT_EQ(count, 10);
    ds->Release(); // the list stays
    EXPECT_TRUE(Data.Active());
    EXPECT_EQ(Data.RecordCount(), 10);
}

// Counts the message runs the window makes, to show that setting a value it already has costs
// nothing, and checks which states and styles it accepts.
TEST_F(PluginHostTest, ProgressWindowWorksOnlyOnChanges)
{
    IOPUtils* utils = PluginUtils();
    IOPProgressForm* form = nullptr;
    ASSERT_EQ(utils->CreateProgressForm(&form), OP_S_OK);
    auto* host = TPluginHostObject::As<TProgressFormObject>(form);
    ASSERT_TRUE(host);
    IOPProgressBar* bar = nullptr;
    form->GetProgressBar(&bar);
    bar->SetPosition(10);
    // The count is taken with the position already at 10. Setting 10 again adds nothing and the
    // title set twice adds one, hence runs + 1.
    const int runs = host->MessageRuns();
    bar->SetPosition(10);
    OPText title(QStringLiteral("Загрузка"));
    form->SetTitle(title);
    form->SetTitle(title);
    EXPECT_EQ(host->MessageRuns(), runs + 1);
    // Neither value moves the state away from 0, while 2 is taken below. Style 2 is ignored in the
    // same way and style 1 is taken.
    for (int s : {0, 3}) {
        bar->SetState(s);
        EXPECT_EQ(host->State(), 0);
    }
    bar->SetState(2);
    EXPECT_EQ(host->State(), 2);
    bar->SetStyle(2);
    EXPECT_EQ(host->Style(), 0);
    bar->SetStyle(1);
    EXPECT_EQ(host->Style(), 1);
    form->Show();
    // QPointer becomes null when the window is destroyed, so the deletion can be checked without
    // touching a dead object.
    QPointer<QWidget> window = host->Form();
    EXPECT_TRUE(window->isVisible());
    // The bar's reference goes first, so that the release of the form is the last one.
    bar->Release();
    form->Release(); // the last reference: the window goes too
    EXPECT_TRUE(window.isNull());
}

TEST_F(PluginHostTest, DataSetAndFieldCases)
{
    db::TMemDataSet mem;
    // Passing false leaves the dataset with its owner: mem is a local variable and must still be
    // open after the wrapper's last Release. The wrapper itself is ended by Release, matching the
    // AddRef below, and not by delete.
    TPluginDataSet* w = new TPluginDataSet(&mem, false);
    w->AddRef();
    IOPField* f = nullptr;
    // None of these codes names a field kind, and all of them get the same refusal.
    for (int code : {0, 53, -1}) {
        EXPECT_EQ(w->CreateField(code, OPText(QStringLiteral("X")), &f), OP_E_UNEXPECTED) << code;
        EXPECT_EQ(LastErrorText(), QStringLiteral("IOPDataSet.CreateField: Неподдерживаемый тип поля"));
    }
    // This code is refused as well. The field count of 0 after it shows that none of the four
    // failed calls left a field in the dataset.
    EXPECT_EQ(w->CreateField(1, OPText(QStringLiteral("U")), &f), OP_E_UNEXPECTED);
    EXPECT_EQ(mem.Fields().Count(), 0);
    // The OPText temporary is freed at the end of the statement, so the field must keep its own
    // copy of the name.
    ASSERT_EQ(w->CreateField(2, OPText(QStringLiteral("S")), &f), OP_S_OK);
    OPString cls = nullptr;
    f->GetClassName(&cls);
    EXPECT_EQ(TakeText(cls), QStringLiteral("TStringField"));
    f->Release();
    ASSERT_EQ(w->CreateField(4, OPText(QStringLiteral("X")), &f), OP_S_OK);
    f->Release();
    ASSERT_EQ(w->CreateField(12, OPText(QStringLiteral("D")), &f), OP_S_OK);

    // closed: a count of 0, a field's date-time refused, its number 0
    int32_t n = -1;
    EXPECT_EQ(w->RecordCount(&n), OP_S_OK);
    EXPECT_EQ(n, 0);
    // cls is null again after TakeText and can serve as the output of another call.
    EXPECT_EQ(f->GetAsDateTime(&cls), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPField.GetAsDateTime: Набор данных не открыт"));
    f->Release();

    mem.Open();
    // Values follow the order in which the fields were created: S gets a text, X null and D the
    // date-time.
    mem.AppendRecord(
        {Variant(QStringLiteral("s")), Variant::Null(), Variant(TDateTime::EncodeDateTime(2019, 7, 18, 13, 5, 9, 120))});
    int32_t v = 0;
    // The default covers a field that does not exist as well as a null value; both answer 7 here.
    // Once X holds 42, the same call answers 42.
    w->GetValueAsIntDef(OPText(QStringLiteral("Absent")), 7, &v);
    EXPECT_EQ(v, 7);
    w->GetValueAsIntDef(OPText(QStringLiteral("X")), 7, &v); // null
    EXPECT_EQ(v, 7);
    // The status is not looked at; the text in the error record shows the refusal. X stays null
    // until the dataset is put into edit mode.
    w->SetValueAsInt(OPText(QStringLiteral("X")), 0); // not in edit mode
    EXPECT_TRUE(LastErrorText().startsWith(QStringLiteral("IOPDataSet.SetValueAsInt: ")));
    w->Edit();
    w->SetValueAsInt(OPText(QStringLiteral("X")), 42);
    w->Post();
    w->GetValueAsIntDef(OPText(QStringLiteral("X")), 7, &v);
    EXPECT_EQ(v, 42);
    OPString t = nullptr;
    w->GetValueAsDateTime(OPText(QStringLiteral("D")), &t);
    EXPECT_EQ(TakeText(t), QStringLiteral("2019-07-18T13:05:09.120"));
    w->Edit();
    // The day-first text is refused but the edit goes on, so the field can still be set to null
    // and posted.
    EXPECT_EQ(w->SetValueAsDateTime(OPText(QStringLiteral("D")), OPText(QStringLiteral("18.07.2019"))), OP_E_UNEXPECTED);
    w->SetValueNull(OPText(QStringLiteral("D")));
    w->Post();
    w->GetValueAsDateTime(OPText(QStringLiteral("D")), &t);
    // A null date-time reads as the zero date, not as empty text, so a plug-in cannot tell the two
    // apart by this call.
    EXPECT_EQ(TakeText(t), QStringLiteral("1899-12-30T00:00:00.000"));

    IOPField* unknown = reinterpret_cast<IOPField*>(1);
    // Looking for an unknown field succeeds with a null output, whereas reading a value from it
    // fails. A plug-in can therefore test for a field without raising an error.
    EXPECT_EQ(w->GetField(OPText(QStringLiteral("Nope")), &unknown), OP_S_OK);
    EXPECT_EQ(unknown, nullptr);
    EXPECT_EQ(w->GetValueAsStr(OPText(QStringLiteral("Nope")), &t), OP_E_UNEXPECTED);
    EXPECT_TRUE(LastErrorText().startsWith(QStringLiteral("IOPDataSet.GetValueAsStr: ")));

    ASSERT_EQ(w->GetField(OPText(QStringLiteral("X")), &f), OP_S_OK);
    // The text speaks of the field's kind and not of the null target, so the kind is checked
    // first.
    EXPECT_EQ(f->CopyBlobData(nullptr), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPField.CopyBlobData: Поле не является Blob полем"));
    f->GetBlobSize(&n);
    EXPECT_EQ(n, 0);
    OPBool currency = OP_TRUE;
    f->GetFloatCurrency(&currency);
    EXPECT_EQ(currency, OP_FALSE);
    f->Release();
    ASSERT_EQ(w->GetField(OPText(QStringLiteral("S")), &f), OP_S_OK);
    EXPECT_EQ(f->SetNumericDisplayFormat(OPText(QStringLiteral("0.00"))), OP_S_OK); // a text field: nothing changes
    EXPECT_EQ(mem.FieldByName(QStringLiteral("S")).DisplayFormat(), QString());
    f->Release();

    // a memory dataset is neither kind that indexes or applies
    EXPECT_EQ(w->AddIndex(OPText(QStringLiteral("i")), OPText(QStringLiteral("X")), 12, nullptr, nullptr, 0), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPDataSet.AddIndex: Неподдерживаемый тип набора данных"));
    EXPECT_EQ(w->PostAndApply(), OP_E_UNEXPECTED); // browse state: nothing applied
    // In edit mode the call gets further than in browse mode: it posts the record and then fails
    // because this class of dataset has nothing to apply with.
    w->Edit();
    EXPECT_EQ(w->PostAndApply(), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPDataSet.PostAndApply: Обработка для класса набора данных не назначена"));
    EXPECT_EQ(mem.State(), db::dsBrowse); // the post stays done
    w->Release();
    EXPECT_TRUE(mem.Active());
}

// An index goes by its name, letter case ignored; the one in force gives way to the natural order. A
// delete that fails (an unknown name, or a detail whose master link needs the index) changes nothing.
TEST_F(PluginHostTest, DeleteIndexDropsTheIndexAndAFailedOneChangesNothing)
{
    db::TClientDataSet cds;
    cds.FieldDefs().Add(QStringLiteral("X"), TFieldType::ftInteger);
    cds.CreateDataSet();
    // The records go in as 3, 1, 2, an order that neither an ascending nor a descending index
    // gives, so a return to the natural order can be recognised.
    for (int x : {3, 1, 2})
        cds.AppendRecord({Variant(int32_t(x))});
    TPluginDataSet* w = new TPluginDataSet(&cds, false);
    w->AddRef();
    // Walks the whole dataset and leaves its cursor at the end; whatever needs a current record
    // must move there itself.
    auto order = [&] {
        QList<int> r;
        for (cds.First(); !cds.Eof(); cds.Next())
            r << cds.FieldByName(QStringLiteral("X")).AsInteger();
        return r;
    };
    auto indexName = [&] {
        OPString name = nullptr;
        EXPECT_EQ(w->GetIndexName(&name), OP_S_OK);
        return TakeText(name);
    };
    ASSERT_EQ(w->AddIndex(OPText(QStringLiteral("ByX")), OPText(QStringLiteral("X")), 0, nullptr, nullptr, 0), OP_S_OK);
    ASSERT_EQ(w->AddIndex(OPText(QStringLiteral("Down")), OPText(QStringLiteral("X")), 4, nullptr, nullptr, 0), OP_S_OK);
    ASSERT_EQ(w->SetIndexName(OPText(QStringLiteral("ByX"))), OP_S_OK);

    // An unknown name fails while ByX is in force; the name and the order 1, 2, 3 must both
    // survive it.
    EXPECT_EQ(w->DeleteIndex(OPText(QStringLiteral("Nope"))), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPDataSet.DeleteIndex: Index 'Nope' not found"));
    EXPECT_EQ(indexName(), QStringLiteral("ByX"));
    EXPECT_EQ(order(), (QList<int> {1, 2, 3}));

    // The index in force is dropped, so the name becomes empty and the order returns to 3, 1, 2.
    // The streamed text is evaluated only when the check fails, so on success it does not empty
    // the error record.
    EXPECT_EQ(w->DeleteIndex(OPText(QStringLiteral("byx"))), OP_S_OK) << LastErrorText().toStdString();
    EXPECT_EQ(indexName(), QString());
    EXPECT_EQ(order(), (QList<int> {3, 1, 2}));
    ASSERT_EQ(cds.IndexDefs().size(), 1u);
    EXPECT_EQ(cds.IndexDefs()[0].Name, QStringLiteral("Down"));
    EXPECT_EQ(w->SetIndexName(OPText(QStringLiteral("ByX"))), OP_E_UNEXPECTED); // gone
    EXPECT_EQ(w->DeleteIndex(OPText(QStringLiteral("Down"))), OP_S_OK); // one not in force
    EXPECT_TRUE(cds.IndexDefs().empty());
    w->Release();

    // a detail ordered by the index its master link reads: the natural order cannot keep the link
    db::TClientDataSet master, detail;
    master.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
    master.CreateDataSet();
    master.AppendRecord({Variant(int32_t(1))});
    detail.FieldDefs().Add(QStringLiteral("MID"), TFieldType::ftInteger);
    detail.FieldDefs().Add(QStringLiteral("X"), TFieldType::ftInteger);
    detail.CreateDataSet();
    // For master 1 the records go in as X 5, then 4, the reverse of what the index gives.
    for (int x : {5, 4})
        detail.AppendRecord({Variant(int32_t(1)), Variant(int32_t(x))});
    // This record belongs to no master record, so a count of 2 instead of 3 shows that the link is
    // filtering.
    detail.AppendRecord({Variant(int32_t(2)), Variant(int32_t(9))});
    // MID comes first because it is matched with the master's ID; X then orders the records within
    // one master.
    detail.AddIndex(QStringLiteral("ByMaster"), QStringLiteral("MID;X"));
    detail.SetIndexName(QStringLiteral("ByMaster"));
    db::TDataSource src;
    src.SetDataSet(&master);
    detail.SetMasterFields(QStringLiteral("ID"));
    detail.SetMasterSource(&src);
    ASSERT_EQ(detail.RecordCount(), 2);
    TPluginDataSet* d = new TPluginDataSet(&detail, false);
    d->AddRef();
    // The refusal must leave everything in place: the index is still defined and in force, and the
    // link still yields two records.
    EXPECT_EQ(d->DeleteIndex(OPText(QStringLiteral("ByMaster"))), OP_E_UNEXPECTED);
    EXPECT_TRUE(LastErrorText().startsWith(QStringLiteral("IOPDataSet.DeleteIndex: "))) << LastErrorText().toStdString();
    EXPECT_EQ(detail.IndexName(), QStringLiteral("ByMaster"));
    ASSERT_EQ(detail.IndexDefs().size(), 1u);
    EXPECT_EQ(detail.RecordCount(), 2);
    detail.First();
    // 4 comes first under MID;X; the natural order would give 5.
    EXPECT_EQ(detail.FieldByName(QStringLiteral("X")).AsInteger(), 4);
    d->Release();
    // Locals are destroyed in reverse order, so src would go before detail. The link is cut while
    // both still exist.
    detail.SetMasterSource(nullptr);
}

// A field's name and blob kind change only while its dataset is closed; the money flag of a floating
// field decides whether the client shows it as money. Fields of other kinds ignore what is not theirs.
TEST_F(PluginHostTest, AFieldsNameBlobKindAndMoneyFlagChangeWhereThePlatformAllows)
{
    db::TMemDataSet mem;
    TPluginDataSet* w = new TPluginDataSet(&mem, false);
    w->AddRef();
    // Creates a field and hands its reference to the caller; all five are released at the end of
    // the test.
    auto make = [&](int ACode, const char* AName) {
        IOPField* f = nullptr;
        EXPECT_EQ(w->CreateField(ACode, OPText(QString::fromLatin1(AName)), &f), OP_S_OK) << AName;
        return f;
    };
    IOPField *s = make(2, "S"), *i = make(4, "I"), *m = make(17, "M"), *fl = make(7, "F"), *cur = make(8, "C");

    EXPECT_EQ(s->SetFieldName(OPText(QStringLiteral("Name"))), OP_S_OK);
    EXPECT_NE(mem.FindField(QStringLiteral("Name")), nullptr);
    EXPECT_EQ(mem.FindField(QStringLiteral("S")), nullptr);
    // Names are compared without letter case, so "i" collides with the field I.
    EXPECT_EQ(s->SetFieldName(OPText(QStringLiteral("i"))), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPField.SetFieldName: Duplicate field name 'i'"));
    // The check for duplicates has to leave out the field itself, or a change of letter case alone
    // would be refused.
    EXPECT_EQ(s->SetFieldName(OPText(QStringLiteral("name"))), OP_S_OK); // its own name in another case

    int32_t code = 0;
    EXPECT_EQ(m->SetBlobType(16), OP_S_OK);
    m->GetBlobType(&code);
    EXPECT_EQ(code, 16);
    // A code that is no field kind is an error, while a known kind that is no blob is accepted and
    // ignored. Both leave the kind at 16.
    EXPECT_EQ(m->SetBlobType(53), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPField.SetBlobType: Неподдерживаемый тип поля"));
    EXPECT_EQ(m->SetBlobType(4), OP_S_OK); // not a blob kind: the field stays a blob
    m->GetBlobType(&code);
    EXPECT_EQ(code, 16);
    // The same code 53 that fails on a blob field succeeds here, because a field of another kind
    // ignores the call before the code matters.
    EXPECT_EQ(i->SetBlobType(53), OP_S_OK); // not a blob field: nothing
    EXPECT_EQ(mem.FieldByName(QStringLiteral("I")).DataType(), TFieldType::ftInteger);

    const struct {
        IOPField* Field;
        const char* Name;
        OPBool Set;
        OPBool Answer;
        ui::TValueKind Shown;
    } money[] = {
        {fl, "F", OP_TRUE, OP_TRUE, ui::TValueKind::vkCurrency},
        {cur, "C", OP_FALSE, OP_FALSE, ui::TValueKind::vkFixed},
        {i, "I", OP_TRUE, OP_FALSE, ui::TValueKind::vkInteger},
    };
    for (const auto& c : money) {
        const db::TField& field = mem.FieldByName(QString::fromLatin1(c.Name));
        OPBool before = 0;
        c.Field->GetFloatCurrency(&before);
        // Before anything is set, the flag follows the field's type: on for ftCurrency and off for
        // the others.
        EXPECT_EQ(before, field.DataType() == TFieldType::ftCurrency ? OP_TRUE : OP_FALSE) << c.Name;
        EXPECT_EQ(c.Field->SetFloatCurrency(c.Set), OP_S_OK) << c.Name;
        OPBool after = 0;
        c.Field->GetFloatCurrency(&after);
        EXPECT_EQ(after, c.Answer) << c.Name;
        EXPECT_EQ(ui::ValueKindOf(field), c.Shown) << c.Name;
    }
    // A plain double of 1234.5 in the flagged field must print exactly as the money kind prints
    // the same amount, so the flag reaches the displayed text and not just the reported kind.
    EXPECT_EQ(
        ui::FactoryOf(mem.FieldByName(QStringLiteral("F"))).DisplayText(&mem.FieldByName(QStringLiteral("F")), Variant(1234.5)),
        ui::FactoryOf(ui::TValueKind::vkCurrency).DisplayText(nullptr, Variant(Currency::FromDouble(1234.5))));

    // open: neither the name nor the blob kind moves
    mem.Open();
    EXPECT_EQ(s->SetFieldName(OPText(QStringLiteral("Other"))), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPField.SetFieldName: Cannot perform this operation on an open dataset"));
    // 17 would be accepted on a closed dataset, so the refusal comes from the open state and the
    // kind stays 16.
    EXPECT_EQ(m->SetBlobType(17), OP_E_UNEXPECTED);
    m->GetBlobType(&code);
    EXPECT_EQ(code, 16);
    OPString name = nullptr;
    s->GetFieldName(&name);
    EXPECT_EQ(TakeText(name), QStringLiteral("name"));
    for (IOPField* f : {s, i, m, fl, cur})
        f->Release();
    w->Release();
}

TEST_F(PluginHostTest, CoreAnswersFromTheClientsSettings)
{
    // These are process-wide settings, so the test ends with GlobalInfo().Clear() to keep them
    // from reaching later tests.
    GlobalInfo().Dirs.AppDir = QStringLiteral("/opt/ormel/");
    GlobalInfo().ClientConfig.MainFilter = true;
    GlobalInfo().ClientConfig.GridFontSize = 11;
    IOPUtils* u = PluginUtils();
    OPString r = nullptr;
    // Names are matched with their letter case, so "appdir" finds nothing. Such a name, like a
    // folder that is not set, gives empty text and success rather than an error.
    const std::pair<const char*, const char*> dirs[] = {{"AppDir", "/opt/ormel/"}, {"appdir", ""}, {"LogDir", ""}};
    for (const auto& [name, expected] : dirs) {
        EXPECT_EQ(u->GetDirPath(OPText(QString::fromLatin1(name)), &r), OP_S_OK);
        EXPECT_EQ(TakeText(r), QString::fromLatin1(expected)) << name;
    }
    u->GetUserConfig(OPText(QStringLiteral("MainFilter")), &r);
    EXPECT_EQ(TakeText(r), QStringLiteral("True"));
    // The setting is read at the time of the call, so the change is seen at once. Flags come back
    // as the words True and False, numbers as digits.
    GlobalInfo().ClientConfig.MainFilter = false;
    u->GetUserConfig(OPText(QStringLiteral("MainFilter")), &r);
    EXPECT_EQ(TakeText(r), QStringLiteral("False"));
    u->GetUserConfig(OPText(QStringLiteral("GridFontSize")), &r);
    EXPECT_EQ(TakeText(r), QStringLiteral("11"));
    // A type outside the known ones is no error; the null output is the sole sign that no form was
    // made.
    for (int type : {0, 4}) {
        IOPFilterForm* form = reinterpret_cast<IOPFilterForm*>(1);
        EXPECT_EQ(u->CreateFilterForm(type, &form), OP_S_OK);
        EXPECT_EQ(form, nullptr);
    }
    int32_t version = 0;
    PluginAppCore()->APIVersion(&version);
    EXPECT_EQ(version, 30);
    // the connection text is never handed out
    IOPDataBase* db = nullptr;
    ASSERT_EQ(PluginAppCore()->QueryInterface(IOPDataBase::IID, reinterpret_cast<void**>(&db)), OP_S_OK);
    // The call succeeds even though the text is withheld, so a plug-in sees an empty string and
    // not a failure.
    EXPECT_EQ(db->GetConnectionString(OP_TRUE, &r), OP_S_OK);
    EXPECT_EQ(TakeText(r), QString());
    db->Release();
    // the proxy login only for the user's own manual proxy
    PluginCoreServices().Proxy = [] {
        return TPluginProxy {3, 2, QStringLiteral("proxy"), 3128, QStringLiteral("u"), QStringLiteral("p")};
    };
    IOPProxy* proxy = nullptr;
    PluginAppCore()->QueryInterface(IOPProxy::IID, reinterpret_cast<void**>(&proxy));
    proxy->Password(&r);
    EXPECT_EQ(TakeText(r), QString());
    // The proxy object obtained earlier answers from the new hook, so it asks for the settings on
    // each call and keeps no copy.
    PluginCoreServices().Proxy = [] {
        return TPluginProxy {7, 3, QStringLiteral("proxy"), 3128, QStringLiteral("u"), QStringLiteral("p")};
    };
    proxy->Password(&r);
    EXPECT_EQ(TakeText(r), QStringLiteral("p"));
    int32_t type = -1;
    proxy->ServerProxyType(&type);
    EXPECT_EQ(type, 0);
    proxy->Release();
    GlobalInfo().Clear();
}

TEST_F(PluginHostTest, CardControlsAndTabs)
{
    QWidget form;
    auto* label = new QLabel(QStringLiteral("Адрес"), &form);
    label->setObjectName(QStringLiteral("AdrLabel"));
    // 300 characters, so that the cut made by GetControlText at 260 can be seen below.
    auto* edit = new QLineEdit(QString(300, QLatin1Char('x')), &form);
    edit->setObjectName(QStringLiteral("KodEdit"));
    auto* pages = new QTabWidget(&form);
    pages->addTab(new QWidget, QStringLiteral("Основные"));
    TPluginCardSite site;
    site.Form = &form;
    site.Pages = pages;
    site.CardID = [] { return 15; };
    TPluginCardFormHost card(site);
    IOPControlsInteraction* c = card.Intf<IOPControlsInteraction>();
    OPBool r = OP_FALSE;
    // The control's name is AdrLabel; the lower-case spelling must find it too.
    EXPECT_EQ(c->SetControlVisible(OPText(QStringLiteral("adrlabel")), OP_FALSE, &r), OP_S_OK);
    EXPECT_EQ(r, OP_TRUE); // a label is set, though it is no windowed control
    // The form is not shown, so isVisible would be false in any case; isHidden tells that the
    // label itself was hidden.
    EXPECT_TRUE(label->isHidden());
    // The label that was just hidden by name does not exist for this call, which counts windowed
    // controls only.
    c->ControlExists(OPText(QStringLiteral("AdrLabel")), &r);
    EXPECT_EQ(r, OP_FALSE);
    c->ControlExists(OPText(QStringLiteral("NoSuch")), &r);
    EXPECT_EQ(r, OP_FALSE);
    c->SetControlVisible(OPText(QStringLiteral("NoSuch")), OP_FALSE, &r);
    EXPECT_EQ(r, OP_FALSE);
    OPString t = nullptr;
    c->GetControlText(OPText(QStringLiteral("KodEdit")), &t);
    EXPECT_EQ(TakeText(t).size(), 260);
    int32_t id = 0;
    card.Intf<IOPCardForm>()->GetCardID(&id);
    EXPECT_EQ(id, 15);
    // a card whose dataset is closed answers 0, whatever the caller held
    TPluginCardSite closed = site;
    closed.CardID = [] { return std::nullopt; };
    TPluginCardFormHost closedCard(closed);
    // A stale value, so that the 0 below must have been written by the call.
    id = 77;
    EXPECT_EQ(closedCard.Intf<IOPCardForm>()->GetCardID(&id), OP_S_OK);
    EXPECT_EQ(id, 0);

    // a tab asked for with something that is no host form: a box, no tab, a failure
    IOPCardTab* tab = nullptr;
    // A menu item is a valid host object but no form, which makes it a wrong argument for
    // CreateTab that is not null.
    IOPMenuItem* item = Item(OP_MENU_MAIN, QStringLiteral("a"), nullptr, 0);
    EXPECT_EQ(
        card.Intf<IOPCardForm>()->CreateTab(OPText(QStringLiteral("Плагин")), item, nullptr, nullptr, &tab), OP_E_UNEXPECTED);
    EXPECT_EQ(tab, nullptr);
    EXPECT_EQ(pages->count(), 1);
    // Stops the test here if nothing was recorded, as front() on an empty list is not allowed.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().startsWith(QStringLiteral("Не удалось создать вкладку \"Плагин\" (")));
}

// A card with an operations menu (the contract cards): menu 1 is that menu, menu 2 is accepted and makes
// nothing, any other is refused; actions go into the card's list. A card without one offers neither.
TEST_F(PluginHostTest, ACardsOperationsMenuAndActions)
{
    QWidget form;
    auto* operations = new QMenu(&form);
    operations->addAction(QStringLiteral("Прикрепленные файлы"));
    auto* actions = new QObject(&form);
    TPluginCardSite site;
    site.Form = &form;
    site.OperationMenu = operations;
    site.Actions = actions;
    TPluginCardFormHost card(site);
    void* intf = nullptr;
    ASSERT_EQ(card.Intf<IOPCardForm>()->QueryInterface(IOPMenu::IID, &intf), OP_S_OK);
    auto* menu = static_cast<IOPMenu*>(intf);
    ASSERT_EQ(card.Intf<IOPCardForm>()->QueryInterface(IOPActions::IID, &intf), OP_S_OK);
    // The output is a void pointer, so the cast is right only because it names the very interface
    // whose IID was asked for.
    auto* acts = static_cast<IOPActions*>(intf);

    OPText caption(QStringLiteral("Плагин"));
    TOPMenuItemSettings s = Settings(caption);
    IOPMenuItem* item = nullptr;
    EXPECT_EQ(menu->CreateItem(OP_MENU_MAIN, &s, &CountClick, nullptr, nullptr, 0, &item), OP_S_OK);
    EXPECT_NE(item, nullptr);
    // The plug-in's item goes after the entry the card already had.
    EXPECT_EQ(Captions(operations->actions()), (QStringList {"Прикрепленные файлы", "Плагин"}));
    item = reinterpret_cast<IOPMenuItem*>(1);
    EXPECT_EQ(menu->CreateItem(OP_MENU_GRID_POPUP, &s, &CountClick, nullptr, nullptr, 0, &item), OP_S_OK);
    EXPECT_EQ(item, nullptr) << "menu 2: no item and no error";
    // A splitter for menu 2 is accepted without effect as well; the count of 2 below covers both
    // calls.
    EXPECT_EQ(menu->CreateSplitter(OP_MENU_GRID_POPUP, nullptr, 0, &item), OP_S_OK);
    EXPECT_EQ(menu->CreateItem(7, &s, &CountClick, nullptr, nullptr, 0, &item), OP_E_UNEXPECTED);
    EXPECT_EQ(LastErrorText(), QStringLiteral("IOPMenu.CreateItem: Неверный идентификатор меню"));
    EXPECT_EQ(operations->actions().size(), 2);

    // The braces zero the fields that are not set here, so the action starts with no leftover
    // values in them.
    TOPActionSettings a {};
    a.Caption = caption;
    a.Enabled = OP_TRUE;
    a.Visible = OP_TRUE;
    IOPAction* action = nullptr;
    EXPECT_EQ(acts->CreateAction(&a, &CountClick, nullptr, nullptr, nullptr, &action), OP_S_OK);
    ASSERT_NE(action, nullptr);
    // The list object had no children before, so the one QAction found is the one just created.
    EXPECT_EQ(actions->findChildren<QAction*>().size(), 1) << "the action lives in the card's list";

    // Has neither an operations menu nor an action list. What a card offers depends on which of
    // these its site carries.
    TPluginCardSite plain;
    plain.Form = &form;
    TPluginCardFormHost other(plain);
    intf = reinterpret_cast<void*>(1);
    // The refusal must also set the output to null, or a caller that skips the status would use a
    // stray pointer. The same card still hands out its controls interface below.
    EXPECT_EQ(other.Intf<IOPCardForm>()->QueryInterface(IOPMenu::IID, &intf), OP_E_NOINTERFACE);
    EXPECT_EQ(intf, nullptr);
    EXPECT_EQ(other.Intf<IOPCardForm>()->QueryInterface(IOPControlsInteraction::IID, &intf), OP_S_OK);
}

// The form base and the card base: frame correction, scaling, Enter as Tab, the view set-up before
// the first showing, closing with a pending edit, details by alias, lazy dock panels, the layouts once
// per register, the save and delete hooks, fragments and the embedded panel.
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/LayoutStore.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelGrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <map>

using namespace ormel;
using namespace ormel::ui;

namespace {

// Exercises the form and card classes on live Qt widgets, with storage, saving and layout loading
// replaced by lambdas in the shared Hooks() table or by a file store in a temporary folder. Each
// test builds its forms on the stack, drives them by showing, closing, Loaded() or a direct call,
// and then compares geometry, call counters or record values. Hooks and the frame correction
// outlive a single form, so they are reset after each test. Where a message box is expected,
// AnswerTaskDialog is called before the step that raises it, and the text of the box arrives in
// the string passed to it.
class OrmelFormTest : public ::testing::Test {
protected:
    void SetUp() override { test::EnsureWidgetApp(); }
    // The hooks hold lambdas that capture a test's locals by reference. Those locals are gone by
    // the time this runs, so a hook left installed would reach dead variables in the next test.
    void TearDown() override
    {
        ResetHooks();
        // The correction is added to the sizes of bordered forms, so 5 pixels left over from one
        // test would shift the exact geometry checks of the next.
        SetFormSizeCorrection(0, 0);
    }
};

TEST_F(OrmelFormTest, FrameCorrectionMovesBorderedFormsAndKeepsTheirClientArea)
{
    TOrmelForm bordered, frameless;
    frameless.setWindowFlag(Qt::FramelessWindowHint);
    for (TOrmelForm* f : {&bordered, &frameless}) {
        f->setGeometry(100, 100, 400, 300);
        f->show();
    }
    QWidget plain;
    plain.setGeometry(100, 100, 400, 300);
    plain.show();
    // The places are taken after show() and before the correction is set, so the checks measure
    // only the move that the correction makes to windows already on the screen.
    const QPoint b0 = bordered.pos(), f0 = frameless.pos(), p0 = plain.pos();
    SetFormSizeCorrection(5, 5);
    // The window grows by the whole correction and moves up and left by half of it in whole
    // pixels: 5 / 2 = 2, while 400x300 becomes 405x305. FormHeight() leaves the correction out
    // again, 305 - 5 = 300. The frameless form and the plain QWidget keep their place.
    EXPECT_EQ(bordered.pos(), b0 - QPoint(2, 2));
    EXPECT_EQ(bordered.size(), QSize(405, 305));
    EXPECT_EQ(bordered.FormHeight(), 300);
    EXPECT_EQ(frameless.pos(), f0);
    EXPECT_EQ(frameless.size(), QSize(400, 300));
    EXPECT_EQ(plain.pos(), p0);
    // SetFormWidth takes the width without the correction, so 500 gives a window of 505.
    bordered.SetFormWidth(500);
    EXPECT_EQ(bordered.width(), 505);
}

TEST_F(OrmelFormTest, ScalingToTheSamePercentageChangesNothingAndBackRestores)
{
    TOrmelForm f;
    // The odd height makes rounding visible: 301 * 1.25 = 376.25 is held as 376, and 376 / 1.25 =
    // 300.8 would come back as 300 if it were cut off. The way back to 100 must give 301 exactly.
    f.resize(400, 301);
    const QFont font = f.font();
    f.SetScaling(100);
    EXPECT_EQ(f.size(), QSize(400, 301));
    f.SetScaling(125);
    EXPECT_EQ(f.ScalePrc(), 125);
    EXPECT_EQ(f.size(), QSize(500, 376));
    f.SetScaling(100);
    EXPECT_EQ(f.size(), QSize(400, 301));
    EXPECT_DOUBLE_EQ(f.font().pointSizeF(), font.pointSizeF());
    // The general percentage takes effect in Loaded(), after the form has its design size: 200x100
    // at 150 gives 300x150.
    Hooks().FormsScalePrc = 150;
    TOrmelForm scaled;
    scaled.resize(200, 100);
    scaled.Loaded();
    EXPECT_EQ(scaled.size(), QSize(300, 150));
}

TEST_F(OrmelFormTest, EnterActsAsTabExceptOnButtons)
{
    TOrmelForm f;
    f.EnterAsTab = true;
    auto* lay = new QVBoxLayout(&f);
    auto* first = new QLineEdit(&f);
    auto* second = new QLineEdit(&f);
    auto* btn = new QPushButton(QStringLiteral("OK"), &f);
    lay->addWidget(first);
    lay->addWidget(second);
    lay->addWidget(btn);
    int clicks = 0;
    QObject::connect(btn, &QPushButton::clicked, [&] { ++clicks; });
    f.show();
    f.activateWindow();
    first->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(first, &enter);
    // The form's own focusWidget() is asked, as it names the control that holds the focus within
    // the form even if the test window never becomes the active one.
    EXPECT_EQ(f.focusWidget(), second);
    EXPECT_EQ(clicks, 0);
    btn->setFocus();
    // A second event object is used because the first one carries the accepted flag left by its
    // delivery.
    QKeyEvent enter2(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(btn, &enter2);
    EXPECT_EQ(f.focusWidget(), btn);
}

TEST_F(OrmelFormTest, TheViewIsSetUpOnceBeforeTheFirstShowing)
{
    test::TPremises p;
    TOrmelForm f;
    auto* grid = new TOrmelGrid(&f);
    grid->OrmelProperties().StorageName = QStringLiteral("Сетка");
    grid->OrmelProperties().AutoStore = false;
    int restores = 0, before = 0, after = 0;
    // The handler counts the call and leaves the stream empty, so the grid asks for its layout but
    // has nothing to apply.
    grid->OrmelProperties().OnRestoreFromStorage = [&](QObject*, const QString&, QByteArray&) { ++restores; };
    f.OnBeforeInitView = [&](TOrmelCustomForm&) { ++before; };
    f.OnAfterInitView = [&](TOrmelCustomForm&) {
        ++after;
        // Checked inside the handler to pin the order: the grids have read their layouts before
        // OnAfterInitView runs, so a handler there can rely on restored grids.
        EXPECT_EQ(restores, 1);
    };
    f.show();
    f.hide();
    // Hiding and showing again must not repeat the set-up, or a layout changed by the user
    // meanwhile would be overwritten by the stored one.
    f.show();
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(f.FormViewInited());
}

TEST_F(OrmelFormTest, ClosingPostsTheFocusedEditorsPendingValue)
{
    test::TPremises p;
    // The data set and the source are declared before the form, so the form and its bound editor
    // are destroyed first, while both still exist.
    db::TDataSource ds;
    ds.SetDataSet(&p.DS);
    TOrmelForm f;
    auto* lay = new QVBoxLayout(&f);
    auto* name = new TOrmelDataEditor(&f);
    name->SetDataSource(&ds);
    name->SetDataField(QStringLiteral("Name"));
    lay->addWidget(name);
    f.show();
    f.activateWindow();
    name->InnerWidget()->setFocus();
    auto* line = static_cast<QLineEdit*>(name->InnerWidget());
    line->setText(QStringLiteral("Склад №2"));
    // QLineEdit emits textEdited only for typing and not for setText, so the signal is sent by
    // hand to make the editor take the text as a pending edit.
    emit line->textEdited(line->text());
    f.accept();
    EXPECT_EQ(p.DS.FieldByName("Name").AsString(), "Склад №2");
    EXPECT_EQ(p.DS.State(), db::dsEdit); // written into the record; saving is the card's business
}

TEST_F(OrmelFormTest, AFormKeepsItsPlaceUnderItsStorageName)
{
    QTemporaryDir dir;
    TCfgFileStore store(dir.filePath("forms"), dir.filePath("grids"));
    store.InstallAsHooks();
    {
        // The form is never shown or closed: leaving this block destroys it, and with
        // AutoStoreForm set that alone writes the file. Storing and restoring are separate
        // switches, so the form below reads the layout without writing it back.
        TOrmelForm f;
        f.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка помещения");
        f.OrmelProperties().AutoStoreForm = true;
        f.setGeometry(120, 80, 640, 410);
    }
    EXPECT_TRUE(QFile::exists(dir.filePath("forms/Карточка помещения.cfg")));
    TOrmelForm again;
    again.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка помещения");
    again.OrmelProperties().AutoRestoreForm = true;
    again.Loaded();
    EXPECT_EQ(again.geometry(), QRect(120, 80, 640, 410));
    // unreadable bytes leave the form as it is
    QByteArray junk("junk");
    store.Store(QStringLiteral("Сломанная"), junk, skForm);
    TOrmelForm broken;
    broken.resize(300, 200);
    broken.OrmelProperties().FormStorageFileName = QStringLiteral("Сломанная");
    broken.OrmelProperties().RestoreForm();
    EXPECT_EQ(broken.size(), QSize(300, 200));
}

// The stored layout keeps whether the window was maximised; a stored size never brings the window past
// the screen.
TEST_F(OrmelFormTest, AWindowComesBackMaximisedOrInsideTheScreen)
{
    QTemporaryDir dir;
    TCfgFileStore store(dir.filePath("forms"), dir.filePath("grids"));
    store.InstallAsHooks();
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    {
        TOrmelForm f;
        f.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка договора");
        f.OrmelProperties().AutoStoreForm = true;
        // This becomes the normal geometry, which Qt keeps apart from the maximised one. Both must
        // reach the store, as the second form is first checked for being maximised and then for
        // its 500x300 after the state is cleared.
        f.setGeometry(area.x() + 40, area.y() + 30, 500, 300);
        f.show();
        f.setWindowState(Qt::WindowMaximized);
        QApplication::processEvents();
    }
    {
        TOrmelForm again;
        again.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка договора");
        again.OrmelProperties().AutoRestoreForm = true;
        again.Loaded();
        again.show();
        QApplication::processEvents();
        // The state is a set of flags, so the maximised bit is tested and not the whole value.
        EXPECT_TRUE(again.windowState() & Qt::WindowMaximized) << "opened a second time as it was left";
        again.setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
        EXPECT_EQ(again.geometry().size(), QSize(500, 300)) << "and back to the size it had before";
    }
    // a size stored on a larger screen
    {
        TOrmelForm big;
        big.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка иска");
        big.OrmelProperties().AutoStoreForm = true;
        // Larger than the free area by 300 and 232 pixels and offset by 20, so neither the stored
        // size nor the stored place plus size fits. The reading form is checked without being
        // shown, so Loaded() itself must do the fitting.
        big.setGeometry(area.x() + 20, area.y() + 20, area.width() + 300, area.height() + 232);
    }
    TOrmelForm big;
    big.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка иска");
    big.OrmelProperties().AutoRestoreForm = true;
    big.Loaded();
    EXPECT_TRUE(area.contains(big.geometry())) << "inside the screen before it shows";
}

// A size stored before the window held what it holds now comes back large enough for its rows; shown, the
// window still follows them: a panel hidden shrinks it.
TEST_F(OrmelFormTest, AStoredSizeHoldsTheWindowsRowsAndTheShownWindowFollowsThem)
{
    QTemporaryDir dir;
    TCfgFileStore store(dir.filePath("forms"), dir.filePath("grids"));
    store.InstallAsHooks();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    {
        TOrmelForm small;
        small.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка очереди");
        small.OrmelProperties().AutoStoreForm = true;
        // Stored smaller than the next form allows: the width 200 must be raised to the minimum of
        // 300, and the height 100 to what the layout asks for.
        small.setGeometry(area.x() + 10, area.y() + 10, 200, 100);
    }
    // the rows in a body of their own, as the dialogs build them
    TOrmelForm form;
    form.setMinimumWidth(300);
    auto* body = new QWidget;
    (new QVBoxLayout(&form))->addWidget(body);
    auto* rows = new QFormLayout(body);
    rows->addRow(QStringLiteral("Оператор"), new QLineEdit);
    auto* panel = new QGroupBox(QStringLiteral("Общие данные о текущем платежном документе"));
    auto* panelRows = new QFormLayout(panel);
    for (const char* caption : {"Сумма", "К распределению", "№", "от", "Примечание"})
        panelRows->addRow(QString::fromUtf8(caption), new QLabel(QStringLiteral("—")));
    rows->addRow(panel);
    rows->addRow(QStringLiteral("Примечание"), new QLineEdit);
    form.OrmelProperties().FormStorageFileName = QStringLiteral("Карточка очереди");
    form.OrmelProperties().AutoRestoreForm = true;
    // Called once the rows exist, since the height needed is worked out from the layout's size
    // hint. Before that the form would have nothing to measure and could keep the small stored
    // size.
    form.Loaded();
    EXPECT_GE(form.width(), 300);
    EXPECT_GE(form.height(), form.sizeHint().height());
    form.show();
    const int tall = form.height();
    panel->hide();
    form.adjustSize();
    // Half of the panel's own height is asked for as the drop, so the check does not depend on the
    // exact spacing and margins of the style.
    EXPECT_LT(form.height(), tall - panel->sizeHint().height() / 2);
}

// The smallest detail form a card accepts: Init keeps the alias and ignores the card. Cards take
// it as a shared pointer, so the tests create it with make_shared.
class TDetail : public IOrmelDetailForm {
public:
    void Init(TOrmelCustomCardForm&, const QString& AAlias) override { Alias = AAlias; }
    QString Alias;
};

TEST_F(OrmelFormTest, CardDataSetsByKindAndTheSaveAndDeleteHooks)
{
    db::TMemDataSet main, a, b;
    TOrmelCardForm card;
    // With no main data set assigned the list is empty; it does not hold a null entry for it.
    EXPECT_TRUE(card.GetAllCDSArray().empty());
    card.CDS = &main;
    // The first flag says whether the detail is saved with the card, the second whether the card
    // releases it. So a is listed among all the sets but not among those to save, while b is in
    // both. The main set comes first in either list.
    card.AddDetailDataSet(&a, QStringLiteral("Rooms"), false, false);
    card.AddDetailDataSet(&b, QStringLiteral("Owners"), true, false);
    EXPECT_EQ(card.GetNeedSaveCDSArray(), (TCDSArray {&main, &b}));
    EXPECT_EQ(card.GetAllCDSArray(), (TCDSArray {&main, &a, &b}));

    QString shown;
    // Without a hook the card cannot save or delete: it tells the user which procedure is missing
    // and returns false. The answer is armed again for the second box.
    test::AnswerTaskDialog(shown);
    EXPECT_FALSE(card.ApplyUpdatesCDS());
    EXPECT_EQ(shown, "Не определена процедура сохранения карточки (SKF_CustomCardApplyCDS)!");
    test::AnswerTaskDialog(shown);
    EXPECT_FALSE(card.DeleteCard());
    EXPECT_EQ(shown, "Не определена процедура удаления карточки (SKF_DelCard)!");
    TCDSArray saved;
    Hooks().SKF_CustomCardApplyCDS = [&](TOrmelCustomCardForm& c) {
        saved = c.GetNeedSaveCDSArray();
        return true;
    };
    EXPECT_TRUE(card.ApplyUpdatesCDS());
    EXPECT_EQ(saved.size(), 2u);

    // a detail with CanFree is released through the hook when the card goes
    std::vector<db::TDataSet*> freed;
    // The hook receives the pointer by reference and clears it to mark the set as released. Here
    // it only records the address, because the data sets are locals of the test and must not be
    // deleted.
    Hooks().SKF_FreeCDS = [&](db::TDataSet*& ds) {
        freed.push_back(ds);
        ds = nullptr;
        return true;
    };
    {
        TOrmelCardForm other;
        other.AddDetailDataSet(&a, QStringLiteral("Rooms"), false, true);
        other.AddDetailDataSet(&b, QStringLiteral("Owners"), true, false);
    }
    EXPECT_EQ(freed, (std::vector<db::TDataSet*> {&a}));
}

TEST_F(OrmelFormTest, LayoutsLoadOncePerRegister)
{
    TOrmelCardForm card;
    card.OrmelProperties().SetReestr(3);
    // With neither a hook nor a handler installed, loading is no error: the layout number and its
    // time stamp stay zero.
    card.DoLoadCardLayouts();
    EXPECT_EQ(card.DockLayoutID, 0);
    EXPECT_EQ(card.DockLayoutTimeStamp().Value(), 0.0);
    int pages = 0, docks = 0;
    Hooks().GlobalLoadPageControlsLayoutProc = [&](TOrmelCustomCardForm&) { ++pages; };
    // The time stamp and the number are filled in by the loader, and the number ends up in
    // DockLayoutID, here 17.
    Hooks().GlobalLoadDocksLayoutProc = [&](TOrmelCustomCardForm&, TDateTime& t, int& id) {
        ++docks;
        t = TDateTime(45000.5);
        id = 17;
    };
    // Register 3 has already been through a load above, so that must be forgotten first. Of the
    // two calls that follow, only the first reaches the hooks.
    card.ClearCardLayouts();
    card.DoLoadCardLayouts();
    card.DoLoadCardLayouts();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(docks, 1);
    EXPECT_EQ(card.DockLayoutID, 17);
    card.OrmelProperties().SetReestr(4); // another register loads again
    card.DoLoadCardLayouts();
    EXPECT_EQ(docks, 2);
    // the card's own loader wins over the hook
    int own = 0;
    card.OnLoadDocksLayout = [&](TOrmelCustomCardForm&, TDateTime&, int&) { ++own; };
    // Register 4 was loaded just before, so without clearing it the new handler would not be
    // called. The hook's counter staying at 2 shows that the handler replaces the hook and does
    // not run beside it.
    card.ClearCardLayouts();
    card.DoLoadCardLayouts();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(docks, 2);
}

TEST_F(OrmelFormTest, DockPanelsAreFilledOnceWhenFirstShown)
{
    TOrmelCardForm card;
    auto* lay = new QVBoxLayout(&card);
    auto* tabs = new QTabWidget(&card);
    lay->addWidget(tabs);
    auto* visible = new TOrmelDockPanel;
    visible->SetName(QStringLiteral("Objects_DockPanel"));
    auto* hidden = new TOrmelDockPanel;
    // The alias is the part of the name before "_DockPanel", whatever follows it:
    // "Rooms_DockPanel2" gives "Rooms". A name without that part, like "Objects" below, has an
    // empty alias.
    hidden->SetName(QStringLiteral("Rooms_DockPanel2"));
    tabs->addTab(visible, QStringLiteral("Объекты"));
    tabs->addTab(hidden, QStringLiteral("Помещения"));
    EXPECT_EQ(visible->Alias(), "Objects");
    TOrmelDockPanel named;
    named.SetName(QStringLiteral("Objects"));
    EXPECT_EQ(named.Alias(), "");

    QStringList filled;
    // Owns the embedded forms. Declared after the card, it is destroyed first, so the forms go
    // before the panels that hold them.
    std::vector<std::unique_ptr<TOrmelForm>> forms;
    card.OnInitDockPanel = [&](TOrmelCustomCardForm&, TOrmelDockPanel& p, const QString& alias) {
        filled << alias;
        forms.push_back(std::make_unique<TOrmelForm>());
        p.DockFormIntoPanel(*forms.back());
    };
    // Showing the card shows only the current page of the tabs, so just one panel is filled. The
    // other waits for its tab to be chosen.
    card.show();
    EXPECT_EQ(filled, QStringList {"Objects"});
    EXPECT_TRUE(visible->Inited());
    EXPECT_TRUE(visible->EmbeddedForm()->IsEmbedded());
    EXPECT_FALSE(hidden->Inited());
    tabs->setCurrentIndex(1);
    EXPECT_EQ(filled, (QStringList {"Objects", "Rooms"}));
    tabs->setCurrentIndex(0);
    // Neither showing the first page again nor asking directly fills a panel twice.
    card.DoInitDockPanel(visible);
    EXPECT_EQ(filled.size(), 2);

    QLabel foreign;
    EXPECT_EQ(test::ErrorOf([&] { card.DoInitDockPanel(&foreign); }), "Класс контейнера должен быть \"TOrmelDockPanel\"!");
    // Added to a card already on the screen, a child stays hidden until it is shown, so this panel
    // is filled only by the direct call below. After the exception both flags must be down: a
    // panel left as initing or inited would pass for one in work or done.
    TOrmelDockPanel failing(&card);
    card.OnInitDockPanel = [](TOrmelCustomCardForm&, TOrmelDockPanel&, const QString&) { throw EOrmelError("нет"); };
    EXPECT_EQ(test::ErrorOf([&] { card.DoInitDockPanel(&failing); }), "нет");
    EXPECT_FALSE(failing.Initing());
    EXPECT_FALSE(failing.Inited());
}

TEST_F(OrmelFormTest, RefusalsChangeNothing)
{
    TOrmelCardForm card;
    EXPECT_EQ(test::ErrorOf([&] { card.AddDetailForm(nullptr, QStringLiteral("X")); }), "Не указана ссылка на добавляемую форму");
    EXPECT_EQ(
        test::ErrorOf([&] { card.AddDetailForm(std::make_shared<TDetail>(), QString()); }), "Псевдоним формы должен быть указан");
    // Both refusals come before anything is added, so the list has no half-made entry.
    EXPECT_TRUE(card.DetailForms().empty());
    card.AddDetailForm(std::make_shared<TDetail>(), QStringLiteral("Docs"));
    EXPECT_EQ(card.DetailForms().size(), 1u);

    TOrmelFragmentForm alone;
    EXPECT_EQ(test::ErrorOf([&] { alone.Show(); }), "Отображение фрагмента формы с помощью метода \"Show\" запрещено!");
    EXPECT_EQ(test::ErrorOf([&] { alone.ShowModal(); }), "Отображение фрагмента формы с помощью метода \"ShowModal\" запрещено!");
    EXPECT_FALSE(alone.isVisible());

    TOrmelEmbeddedFormPanel panel;
    auto* fragment = new TOrmelFragmentForm;
    int embedded = 0;
    panel.OnEmbeddingForm = [&](TOrmelEmbeddedFormPanel&, TOrmelCustomForm&) { ++embedded; };
    panel.SetForm(fragment);
    // The panel must be on the screen first, as a child counts as visible only when its parents
    // are. Show() is allowed to the fragment now because it is embedded.
    panel.show();
    EXPECT_NO_THROW(fragment->Show());
    EXPECT_TRUE(fragment->isVisible());
    EXPECT_TRUE(fragment->IsEmbedded());
    TOrmelForm second;
    // The text is compared letter by letter with the message as the panel spells it. The first
    // form stays, and OnEmbeddingForm is not called for the refused one.
    EXPECT_EQ(test::ErrorOf([&] { panel.SetForm(&second); }), "Form alredy added");
    EXPECT_EQ(panel.Form(), fragment);
    EXPECT_EQ(embedded, 1);
}

// A form put into a shown panel, to be shown later or at once: its controls are shown once, when the form is, never
// shown and hidden again in between (each show and hide of a control is paid again by every control of a page).
TEST_F(OrmelFormTest, AnEmbeddedFormsControlsAreShownOnceWhenTheFormIs)
{
    // Counts the show and hide events of the label it watches and returns false, so the events
    // still reach the label.
    struct TShowsAndHides : QObject {
        int Shows = 0, Hides = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Shows += e->type() == QEvent::Show;
            Hides += e->type() == QEvent::Hide;
            return false;
        }
    };
    for (const bool showAtOnce : {false, true}) {
        SCOPED_TRACE(showAtOnce ? "shown at once" : "shown later");
        TOrmelEmbeddedFormPanel panel;
        panel.show();
        // Declared after the panel and so destroyed before it. Qt drops a destroyed filter by
        // itself, so the label's events during the panel's teardown do not reach it.
        TShowsAndHides caption;
        TOrmelCustomForm* form = nullptr;
        panel.CreateEmbeddedForm(
            form,
            [&](QWidget* AOwner) -> QWidget* {
                auto* made = new TOrmelForm(AOwner);
                (new QLabel(QStringLiteral("Номер"), made))->installEventFilter(&caption);
                return made;
            },
            showAtOnce);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->isVisible(), showAtOnce);
        EXPECT_EQ(caption.Shows, showAtOnce ? 1 : 0);
        panel.ShowForm();
        EXPECT_TRUE(form->isVisible());
        // In both passes the total is one: shown at once, the label had its event already and
        // ShowForm() adds none; shown later, it goes from 0 to 1 here.
        EXPECT_EQ(caption.Shows, 1);
        EXPECT_EQ(caption.Hides, 0);
    }
}

TEST_F(OrmelFormTest, TheListedPropertiesTheFormsOwnDataAndTheTwoFailureMessages)
{
    std::map<QString, QByteArray> kept;
    Hooks().GlobalStoreToStorageProc = [&](const QString& AName, QByteArray& AStream, uint8_t AKind) {
        EXPECT_EQ(AKind, skForm);
        kept[AName] = AStream;
    };
    // An unknown name yields an empty stream, since the map creates an empty entry for it. That
    // stands for a form with nothing saved yet.
    Hooks().GlobalRestoreFromStorageProc = [&](const QString& AName, QByteArray& AStream, uint8_t) { AStream = kept[AName]; };
    // Prepares the writing and the reading form alike, with the same storage name, the same edit
    // name and the same listed property, so that what the first stores the second can find.
    const auto make = [](TOrmelForm& f, QLineEdit*& ACode) {
        f.OrmelProperties().FormStorageFileName = QStringLiteral("Отчеты");
        ACode = new QLineEdit(&f);
        ACode->setObjectName(QStringLiteral("CodeEdit"));
        f.OrmelProperties().FormStorage().Add(*ACode, "text");
    };
    {
        TOrmelForm f;
        QLineEdit* code = nullptr;
        make(f, code);
        f.OrmelProperties().AutoStoreForm = true;
        f.setGeometry(100, 90, 500, 300);
        code->setText(QStringLiteral("Р-17"));
    }
    TOrmelForm again;
    QLineEdit* code = nullptr;
    make(again, code);
    again.OrmelProperties().AutoRestoreForm = true;
    again.Loaded();
    EXPECT_EQ(code->text(), "Р-17"); // not only the place and size
    EXPECT_EQ(again.geometry(), QRect(100, 90, 500, 300));

    // a form's own data under a name of its choice; an empty name reads nothing
    QByteArray mine("выбор 3");
    again.OrmelProperties().StoreCustomFormData(QStringLiteral("Отчеты_выбор"), mine);
    QByteArray back;
    again.OrmelProperties().RestoreCustomFormData(QStringLiteral("Отчеты_выбор"), back);
    EXPECT_EQ(back, mine);
    QByteArray none;
    again.OrmelProperties().RestoreCustomFormData(QString(), none);
    EXPECT_TRUE(none.isEmpty());
    // the form's own handlers win over the hooks
    QString ownName;
    again.OrmelProperties().OnStoreToStorage = [&](const QString& AName, QByteArray&) { ownName = AName; };
    again.OrmelProperties().StoreCustomFormData(QStringLiteral("Своё"), mine);
    EXPECT_EQ(ownName, "Своё");
    // count() is used because indexing the map would itself create the entry.
    EXPECT_EQ(kept.count(QStringLiteral("Своё")), 0u);
    // The handler has to go before the failure checks, or StoreForm() would end in it and never
    // reach the throwing hook.
    again.OrmelProperties().OnStoreToStorage = nullptr;

    // failures are told, and the form goes on
    Hooks().GlobalStoreToStorageProc
        = [](const QString&, QByteArray&, uint8_t) { throw EOrmelError(QStringLiteral("нет связи с сервером")); };
    QString shown;
    test::AnswerTaskDialog(shown);
    again.OrmelProperties().StoreForm();
    EXPECT_EQ(shown, "Не удалось сохранить настройки формы (нет связи с сервером)");
    Hooks().GlobalRestoreFromStorageProc
        = [](const QString&, QByteArray&, uint8_t) { throw EOrmelError(QStringLiteral("таблица недоступна")); };
    test::AnswerTaskDialog(shown);
    again.OrmelProperties().RestoreForm();
    EXPECT_EQ(
        shown, "Не удалось загрузить настройки формы (таблица недоступна)! Будут использованы настройки формы по умолчанию.");
    EXPECT_EQ(code->text(), "Р-17");
    // a cut stream of our format is a failure too; nothing saved yet is none
    QByteArray cut = kept[QStringLiteral("Отчеты")].left(30);
    Hooks().GlobalRestoreFromStorageProc = [&](const QString&, QByteArray& AStream, uint8_t) { AStream = cut; };
    test::AnswerTaskDialog(shown);
    again.OrmelProperties().RestoreForm();
    EXPECT_TRUE(shown.startsWith("Не удалось загрузить настройки формы (")) << shown.toStdString();
    // The hook captured this variable by reference, so emptying it changes what the next restore
    // is given.
    cut.clear();
    shown.clear();
    again.OrmelProperties().RestoreForm(); // no question: nothing to answer
    EXPECT_EQ(shown, "");
    // an embedded form stores nothing, so no failure either
    again.Embed();
    again.OrmelProperties().StoreForm();
    EXPECT_EQ(shown, "");
}

TEST_F(OrmelFormTest, ARegisterChangeIsToldOnceAndRegisterZeroLoadsItsLayoutsOnce)
{
    TOrmelCardForm card;
    int told = 0;
    card.OrmelProperties().OnReestrChange = [&](TOrmelFormProperties&) { ++told; };
    card.OrmelProperties().SetReestr(5);
    // Setting the same register again is no change, so the handler hears of 5 once and then of 0.
    card.OrmelProperties().SetReestr(5);
    EXPECT_EQ(told, 1);
    card.OrmelProperties().SetReestr(0);
    EXPECT_EQ(told, 2);

    int loads = 0;
    card.OnLoadPageControlsLayout = [&](TOrmelCustomCardForm&) { ++loads; };
    card.DoLoadCardLayouts();
    card.DoLoadCardLayouts();
    EXPECT_EQ(loads, 1); // register 0 is an identity like any other
    card.ClearCardLayouts();
    card.DoLoadCardLayouts();
    EXPECT_EQ(loads, 2);

    // the card's docking manager is its own; one on another form is refused and the old one stays
    ASSERT_NE(card.CardDockManager(), nullptr);
    EXPECT_EQ(card.CardDockManager()->objectName(), "CardDockManager");
    EXPECT_EQ(card.CardDockManager()->ParentForm(), &card);
    TOrmelCardForm other;
    TOrmelDockManager* mine = card.CardDockManager();
    EXPECT_EQ(test::ErrorOf([&] { card.SetCardDockManager(other.CardDockManager()); }),
        "DockingManager должен быть расположен на текущей форме!");
    EXPECT_EQ(card.CardDockManager(), mine);
    // The manager's parent here is a widget inside the card and not the card itself. It is still
    // accepted, so belonging to the form is what counts, not being its direct child.
    auto* panelOwner = new QWidget(&card);
    auto* own = new TOrmelDockManager(panelOwner);
    card.SetCardDockManager(own);
    EXPECT_EQ(card.CardDockManager(), own);
}

} // namespace

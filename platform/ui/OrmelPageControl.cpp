/*
 * Runs a tab widget in which choosing the "+" page creates a new tab. Qt reports a page change
 * only after making it, so the currentChanged handler asks PageChanging afterwards and on refusal
 * goes back to FCurrent, the last accepted page. Code that adds, moves or deletes tabs itself sets
 * FReverting meanwhile, so its changes raise no questions, and FCurrent is then read anew. A set
 * of design tabs is renewed by BeginUpdatePages, AddDesignPage for each tab to keep, and
 * EndUpdatePages, which deletes the rest. Two event filters make the scroll arrows and Ctrl+Tab
 * pass over hidden tabs.
 */
#include "ui/OrmelPageControl.h"

#include "core/OrmelError.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDockSite.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

namespace ormel::ui {

namespace {

// The tab bar judges its scroll arrows by its last tab even when that tab is hidden, so a card whose last
// pages are hidden could not scroll to the others: the arrows follow the visible tabs instead, put right
// each time the bar sets them (after every layout and scroll).
class TScrollArrows : public QObject {
public:
    explicit TScrollArrows(QTabBar& ABar)
        : QObject(&ABar)
        , Bar(ABar)
        , Left(ABar.findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"), Qt::FindDirectChildrenOnly))
        , Right(ABar.findChild<QToolButton*>(QStringLiteral("ScrollRightButton"), Qt::FindDirectChildrenOnly))
    {
        // Qt's own arrows pick their next tab among hidden ones too, and a hidden tab sends the left arrow back
        // to the start: the arrows scroll by the shown tabs instead
        for (QToolButton* b : {Left, Right})
            if (b) {
                // Drops only the connections from the arrow to the bar; without this a click would
                // scroll twice, once Qt's way and once through Scroll.
                QObject::disconnect(b, &QToolButton::clicked, &Bar, nullptr);
                QObject::connect(b, &QToolButton::clicked, this, [this, b] { Scroll(b == Left); });
            }
    }
    QTabBar& Bar;
    QToolButton *Left, *Right;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        // Update's own setEnabled calls send this same event synchronously; FUpdating keeps them
        // from calling Update again. The event itself is passed on.
        if (AEvent->type() == QEvent::EnabledChange && !FUpdating)
            Update();
        return QObject::eventFilter(AWatched, AEvent);
    }

private:
    bool Horizontal() const
    {
        const QTabBar::Shape shape = Bar.shape();
        // Also false when either arrow was not found, so Room, Scroll and Update may use both
        // pointers once this has passed.
        return Left && Right
            && (shape == QTabBar::RoundedNorth || shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularNorth
                || shape == QTabBar::TriangularSouth);
    }
    // the tabs' own room: the bar less the arrows on either side
    std::pair<int, int> Room() const
    {
        // Both ends are inclusive pixels. In a bar 300 wide with arrows at 260..279 and 280..299,
        // both centres lie in the right half, so the room is 0..259.
        int roomLeft = 0, roomRight = Bar.width() - 1;
        for (const QToolButton* b : {Left, Right}) {
            const QRect g = b->geometry();
            if (g.center().x() < Bar.width() / 2)
                roomLeft = std::max(roomLeft, g.right() + 1);
            else
                roomRight = std::min(roomRight, g.left() - 1);
        }
        return {roomLeft, roomRight};
    }
    // One shown tab further: to the left the nearest shown tab cut by the room's left edge starts the room, to
    // the right the nearest one past its right edge ends it. The bar moves by a wheel event of pixel steps,
    // the one way its public interface scrolls by a given distance; it keeps the scroll within its tabs.
    void Scroll(bool AToLeft)
    {
        if (!Horizontal() || Bar.layoutDirection() == Qt::RightToLeft)
            return;
        const auto [roomLeft, roomRight] = Room();
        int delta = 0;
        if (AToLeft) {
            // Going down from the last tab finds the nearest cut one first. With the room starting
            // at 0 and that tab's left edge at -40, delta is 40 and the tabs move right.
            for (int i = Bar.count() - 1; i >= 0 && !delta; --i)
                if (Bar.isTabVisible(i) && Bar.tabRect(i).left() < roomLeft)
                    delta = roomLeft - Bar.tabRect(i).left();
        } else {
            // A tab ending at 310 with the room ending at 259 gives -51, so the tabs move left. A
            // tab wider than the room that already starts at or before its left edge is passed
            // over; otherwise it would hold the scroll in place.
            for (int i = 0; i < Bar.count() && !delta; ++i)
                if (const QRect r = Bar.tabRect(i); Bar.isTabVisible(i) && r.right() > roomRight && r.left() > roomLeft)
                    delta = roomRight - r.right();
        }
        if (!delta)
            return;
        // Made at the first scroll and then kept. QTabBar scrolls by a wheel event's pixel steps
        // only if the device reports PixelScroll, hence the touch pad.
        if (!FPad)
            FPad = new QPointingDevice(QStringLiteral("page tab arrows"), 0, QInputDevice::DeviceType::TouchPad,
                QPointingDevice::PointerType::Finger, QInputDevice::Capability::Scroll | QInputDevice::Capability::PixelScroll, 1,
                0, QString(), QPointingDeviceUniqueId(), this);
        const QPointF at(Bar.width() / 2.0, Bar.height() / 2.0);
        QWheelEvent wheel(at, Bar.mapToGlobal(at), QPoint(delta, 0), QPoint(delta, 0), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false, Qt::MouseEventSynthesizedByApplication, FPad);
        QCoreApplication::sendEvent(&Bar, &wheel);
        Update();
    }
    void Update()
    {
        if (!Horizontal())
            return;
        // With tabs 0..4 and the last two hidden, last is 2, so the right arrow is enabled only
        // while tab 2 reaches past the room.
        int first = -1, last = -1;
        for (int i = 0; i < Bar.count(); ++i)
            if (Bar.isTabVisible(i)) {
                if (first < 0)
                    first = i;
                last = i;
            }
        if (last < 0)
            return;
        const auto [roomLeft, roomRight] = Room();
        FUpdating = true;
        Left->setEnabled(Bar.tabRect(first).left() < roomLeft);
        Right->setEnabled(Bar.tabRect(last).right() > roomRight);
        FUpdating = false;
    }
    bool FUpdating = false;
    QPointingDevice* FPad = nullptr;
};

// Qt's Ctrl+Tab steps onto hidden pages as well, which then show empty: the step goes to the next page
// that is both shown and enabled, around the ends.
class TShownPageKeys : public QObject {
public:
    explicit TShownPageKeys(QTabWidget& APages)
        : QObject(&APages)
        , Pages(APages)
    {
    }
    QTabWidget& Pages;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        if (AWatched != &Pages || AEvent->type() != QEvent::KeyPress)
            return QObject::eventFilter(AWatched, AEvent);
        auto* key = static_cast<QKeyEvent*>(AEvent);
        // Returning false hands the key to the control's normal handling.
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || !(key->modifiers() & Qt::ControlModifier)
            || Pages.count() < 2)
            return false;
        const int n = Pages.count();
        // Going back is a step of n - 1 modulo n, which avoids negative indexes: with 5 pages,
        // from page 0 it leads to 4, then 3.
        const int step = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? n - 1 : 1;
        // The n - 1 passes try every page except the current one once, so the loop ends even if no
        // other page can be shown.
        for (int page = (Pages.currentIndex() + step) % n, pass = 0; pass < n - 1; page = (page + step) % n, ++pass)
            if (Pages.isTabVisible(page) && Pages.isTabEnabled(page)) {
                Pages.setCurrentIndex(page);
                break;
            }
        // Hiding the old page can leave no widget focused, and then the next Ctrl+Tab would not
        // arrive here.
        if (!QApplication::focusWidget())
            Pages.tabBar()->setFocus();
        // The key is used up even when no page was found; otherwise Qt's own step would follow and
        // could land on a hidden page.
        return true;
    }
};

} // namespace

void FollowShownTabs(QTabBar& ABar)
{
    // Call it once for a bar: a second helper would stay connected beside the first, and each
    // click would scroll twice. The helper is the bar's child and goes with it.
    auto* arrows = new TScrollArrows(ABar);
    for (QToolButton* b : {arrows->Left, arrows->Right})
        if (b)
            b->installEventFilter(arrows);
}

TOrmelDesignTabSheet::TOrmelDesignTabSheet(QWidget* AParent)
    : QWidget(AParent)
    , FDockSite(new TOrmelDockSite(this))
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(FDockSite);
}

TOrmelPageControl::TOrmelPageControl(QWidget* AParent)
    : QTabWidget(AParent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        // Comes before the FReverting test because updates must follow the current page however it
        // became current.
        UpdateCurrentPageOnly();
        if (FReverting)
            return;
        // Starts as a refusal, so an exception from PageChanging also sends the user back; EAbort
        // does so without a message.
        bool allow = false;
        try {
            allow = PageChanging(index);
        } catch (const EOrmelError& e) {
            ShowErrorMsg(e.Message());
        } catch (const EAbort&) {
        }
        if (!allow) {
            FReverting = true;
            setCurrentIndex(FCurrent);
            FReverting = false;
            return;
        }
        // Read again instead of taking index, since PageChanging may have moved the page: "+"
        // chosen at 4 and given position 1 is now current at 1.
        FCurrent = currentIndex();
        CurrentPageShown();
    });
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (auto* d = dynamic_cast<TOrmelDesignTabSheet*>(widget(index)); d && d != FCreator)
            RemoveDesignPage(d);
    });
    FollowShownTabs(*tabBar());
    installEventFilter(new TShownPageKeys(*this));
}

void TOrmelPageControl::UpdateCurrentPageOnly()
{
    // FResting lists just the pages turned off here. A page whose updates were already off for
    // another reason is not added, so this code does not turn them on later.
    QWidget* current = currentWidget();
    for (int i = 0; i < count(); ++i) {
        QWidget* w = widget(i);
        const bool resting = std::find(FResting.begin(), FResting.end(), w) != FResting.end();
        if (w == current && resting) {
            FResting.erase(std::find(FResting.begin(), FResting.end(), w));
            w->setUpdatesEnabled(true);
        } else if (w != current && !resting && w->updatesEnabled()) {
            FResting.emplace_back(w);
            w->setUpdatesEnabled(false);
        }
    }
}

void TOrmelPageControl::tabInserted(int AIndex)
{
    QTabWidget::tabInserted(AIndex);
    UpdateCurrentPageOnly();
}

void TOrmelPageControl::tabRemoved(int AIndex)
{
    QTabWidget::tabRemoved(AIndex);
    // a page taken out goes on as it was before it came
    for (auto it = FResting.begin(); it != FResting.end();) {
        // A page that left the tabs but still exists gets its updates back, or it would stay
        // unpainted in its next place; a destroyed one has left a null pointer and is only
        // dropped.
        if (*it && indexOf(*it) < 0) {
            (*it)->setUpdatesEnabled(true);
            it = FResting.erase(it);
        } else if (!*it) {
            it = FResting.erase(it);
        } else {
            ++it;
        }
    }
    UpdateCurrentPageOnly();
}

// The members are gone before the base class destroys the pages, so a handler still connected then
// would reach FResting and FCurrent after their end.
TOrmelPageControl::~TOrmelPageControl()
{
    // the tabs go with the control: the pages becoming current on the way are nobody's choice
    disconnect(this, &QTabWidget::currentChanged, this, nullptr);
    disconnect(this, &QTabWidget::tabCloseRequested, this, nullptr);
}

void TOrmelPageControl::CurrentPageShown()
{
    // Comes first, so that a form this step docks is also told by DesignPageShown that its tab is
    // shown.
    InitPageDockSites(currentWidget());
    if (auto* d = dynamic_cast<TOrmelDesignTabSheet*>(currentWidget()); d && d != FCreator) {
        d->InnerDockSite()->setFocus();
        DesignPageShown(*d);
    }
}

void TOrmelPageControl::RemoveDesignPage(TOrmelDesignTabSheet* APage)
{
    // Deleting the current tab makes Qt choose another, perhaps "+", which would start creating a
    // tab. With Main, A and "+", removing the current A makes "+" current at 1, and index 0 is
    // shown instead.
    FReverting = true;
    delete APage;
    // the page after a removed last tab is the new-tab page: the one before it is shown instead
    if (FCreator && currentWidget() == FCreator && count() > 1)
        setCurrentIndex(std::max(0, indexOf(FCreator) - 1));
    FReverting = false;
    FCurrent = currentIndex();
    // The handler returned early under FReverting, so the newly current page is set up here.
    CurrentPageShown();
}

TOrmelDesignTabSheet* TOrmelPageControl::NewSheet(const QString& AName)
{
    auto* t = new TOrmelDesignTabSheet(this);
    t->setObjectName(AName);
    return t;
}

std::vector<TOrmelDesignTabSheet*> TOrmelPageControl::DesignPages() const
{
    // Returns a copy in tab order without the "+" page, so callers may delete or move tabs while
    // walking it.
    std::vector<TOrmelDesignTabSheet*> r;
    for (int i = 0; i < count(); ++i)
        if (auto* d = dynamic_cast<TOrmelDesignTabSheet*>(widget(i)); d && d != FCreator)
            r.push_back(d);
    return r;
}

void TOrmelPageControl::InitDesignMode()
{
    FDesignMode = true;
    setTabsClosable(true);
    // only the user's own tabs may be closed
    for (int i = 0; i < count(); ++i)
        if (!dynamic_cast<TOrmelDesignTabSheet*>(widget(i)))
            tabBar()->setTabButton(i, QTabBar::RightSide, nullptr);
    for (TOrmelDesignTabSheet* d : DesignPages())
        AddEditTabButton(*d);
    // Comes after the loops above; it takes the close button off its own tab itself.
    AddDesignCreatorPage();
}

void TOrmelPageControl::AddEditTabButton(TOrmelDesignTabSheet& APage)
{
    const int i = indexOf(&APage);
    // Makes repeated calls harmless: SetDesignInfo calls this on every change of a tab in design
    // mode, and a button already there is kept.
    if (i < 0 || &APage == FCreator || tabBar()->tabButton(i, QTabBar::LeftSide))
        return;
    auto* b = new QToolButton(tabBar());
    b->setObjectName(QStringLiteral("EditDesignTabBtn"));
    b->setToolTip(QStringLiteral("Редактировать вкладку"));
    b->setText(QStringLiteral("…"));
    b->setAutoRaise(true);
    // The pointer becomes null if the page is destroyed, so a late click does nothing. An
    // EOrmelError is shown here, as it must not leave a slot into Qt's event loop.
    connect(b, &QToolButton::clicked, this, [this, page = QPointer<TOrmelDesignTabSheet>(&APage)] {
        if (!page)
            return;
        try {
            EditDesignTab(page.data());
        } catch (const EOrmelError& e) {
            ShowErrorMsg(e.Message());
        }
    });
    tabBar()->setTabButton(i, QTabBar::LeftSide, b);
}

void TOrmelPageControl::DesignPageShown(TOrmelDesignTabSheet& APage)
{
    // the forms docked on the tab learn that their tab is shown
    // (the panels are found by their class: they have no meta-object of their own for findChildren)
    for (TOrmelDockPanel* panel : FormDockPanels(*APage.InnerDockSite()))
        if (TOrmelCustomForm* form = panel->EmbeddedForm(); form && form->OnParentDockPageShow)
            form->OnParentDockPageShow(&APage);
}

void TOrmelPageControl::AddDesignCreatorPage()
{
    if (FCreator)
        return;
    // The first tab added to an empty control becomes current at once, which without this would
    // start creating a tab before anyone chose it.
    FReverting = true;
    FCreator = NewSheet(QString());
    FCreator->FNeedCustomization = true;
    const int i = addTab(FCreator, QStringLiteral("+"));
    tabBar()->setTabButton(i, QTabBar::RightSide, nullptr);
    tabBar()->setTabToolTip(i, QStringLiteral("Добавить вкладку"));
    FReverting = false;
    FCurrent = currentIndex();
}

TOrmelDesignTabSheet& TOrmelPageControl::AddDesignPage(const QString& ACaption, const QString& AAlias, int APageIndex)
{
    const QString name = AAlias + QStringLiteral("_TabSheet");
    for (TOrmelDesignTabSheet* d : DesignPages())
        if (d->objectName() == name) {
            // Marks a tab that already exists as still wanted, so EndUpdatePages keeps it; a new
            // sheet starts out validated.
            d->Validated = true;
            SetDesignInfo(*d, ACaption, AAlias, APageIndex);
            return *d;
        }
    FReverting = true;
    TOrmelDesignTabSheet* t = NewSheet(name);
    // Goes in before "+"; SetDesignInfo then moves it to the wanted position.
    insertTab(FCreator ? indexOf(FCreator) : count(), t, ACaption);
    FReverting = false;
    SetDesignInfo(*t, ACaption, AAlias, APageIndex);
    return *t;
}

void TOrmelPageControl::SetDesignInfo(TOrmelDesignTabSheet& APage, const QString& ACaption, const QString& AAlias, int AIndex)
{
    // Checked before anything changes, because the page and dock site names are built from the
    // alias: "Docs" gives "Docs_TabSheet" and "Docs_DesignDockSite".
    if (AAlias.isEmpty())
        throw EOrmelError(QStringLiteral("Псевдоним вкладки должен быть указан!"));
    FReverting = true;
    APage.setObjectName(AAlias + QStringLiteral("_TabSheet"));
    APage.FAlias = AAlias;
    APage.FDockSite->setObjectName(AAlias + QStringLiteral("_DesignDockSite"));
    int i = indexOf(&APage);
    // the new-tab page stays the last one
    const int last = count() - 1 - (FCreator && &APage != FCreator ? 1 : 0);
    // With five tabs and "+" at 4, a design tab can go to 0..3: index 10 becomes 3 and -1 becomes
    // 0. The "+" page being converted may itself stay at 4, as PageChanging adds a new one after
    // it.
    const int target = qBound(0, AIndex, last);
    if (i != target) {
        tabBar()->moveTab(i, target);
        i = target;
    }
    setTabText(i, ACaption);
    // Turns the "+" page into an ordinary design tab. Must precede AddEditTabButton, which refuses
    // the page while FCreator points to it.
    if (&APage == FCreator) {
        APage.FNeedCustomization = false;
        FCreator = nullptr;
        tabBar()->setTabToolTip(i, QString());
    }
    FReverting = false;
    if (FDesignMode)
        AddEditTabButton(APage);
    FCurrent = currentIndex();
}

void TOrmelPageControl::BeginUpdatePages()
{
    // Marks every design tab as unwanted until AddDesignPage names it again; nothing is removed
    // before EndUpdatePages.
    for (TOrmelDesignTabSheet* d : DesignPages())
        d->Validated = false;
}

bool TOrmelPageControl::EndUpdatePages()
{
    bool removed = false;
    const auto pages = DesignPages();
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        if ((*it)->Validated)
            continue;
        // the panels docked there float out before the tab goes
        for (TOrmelDockPanel* p : FormDockPanels(*(*it)->InnerDockSite())) {
            // Deleting the tab would destroy the panels as its descendants, so they are moved to
            // the window, hidden, and outlive it.
            UndockPanel(*p);
            p->hide();
            p->setParent(window());
        }
        // Must be read before the deletion. The shown page is changed only if the deleted tab was
        // current and "+" took its place.
        const bool current = currentWidget() == *it;
        FReverting = true;
        delete *it;
        if (current && FCreator && currentWidget() == FCreator && count() > 1)
            setCurrentIndex(std::max(0, indexOf(FCreator) - 1));
        FReverting = false;
        removed = true;
    }
    FCurrent = currentIndex();
    return removed;
}

void TOrmelPageControl::EditDesignTab(QWidget* APage)
{
    auto* d = dynamic_cast<TOrmelDesignTabSheet*>(APage);
    if (!d)
        throw EOrmelError(QStringLiteral("Для обработки события класс вкладки должен быть TOrmelDesignTabSheet"));
    // The control's own handler goes before the program-wide one; with neither set the call raises
    // an error.
    if (OnEditDesignTabBtnClick)
        OnEditDesignTabBtnClick(*d);
    else if (Hooks().GlobalEditDesignTabProc)
        Hooks().GlobalEditDesignTabProc(*d);
    else
        throw EOrmelError(QStringLiteral("Обработки события редактирования вкладки не указан!"));
}

bool TOrmelPageControl::PageChanging(int AIndex)
{
    auto* page = dynamic_cast<TOrmelDesignTabSheet*>(widget(AIndex));
    // Fixed pages and finished design tabs pass at once; only the "+" page goes through the
    // questions below.
    if (!page || !page->NeedCustomization())
        return true;
    // A handler that leaves this untouched agrees to the creation, but it must still supply an
    // alias.
    bool canCreate = true;
    QString caption, alias;
    int index = 0;
    if (OnCreateDesignPage)
        OnCreateDesignPage(*this, *page, caption, alias, index, canCreate);
    else if (Hooks().GlobalCreateDesignPageProc)
        Hooks().GlobalCreateDesignPageProc(*this, *page, caption, alias, index, canCreate);
    else
        throw EOrmelError(QStringLiteral("Не указана процедура инициализации дополнительных вкладок!"));
    if (!canCreate)
        return false;
    if (alias.isEmpty())
        throw EOrmelError(QStringLiteral("Псевдоним создаваемой вкладки должен быть указан!"));
    for (TOrmelDesignTabSheet* d : DesignPages())
        if (d->Alias() == alias)
            throw EOrmelError(QStringLiteral("Вкладка с псевдонимом \"%1\" уже существует!").arg(alias));
    // window() returns the control itself when it has no parent window, and there is then no form
    // to search for taken names.
    QWidget* form = window();
    if (!form || form == this)
        throw EOrmelError(QStringLiteral("Не удалось получить доступ к форме!"));
    // Searches the whole form, so it also finds a dock site of that name on another page control,
    // which the loop above cannot see.
    if (form->findChild<QWidget*>(alias + QStringLiteral("_DesignDockSite")))
        throw EOrmelError(QStringLiteral("Указаный псевдоним уже занят! Укажите другой псевдоним."));
    // All refusals come before this, so a refused "+" page is left unchanged. The order of the two
    // calls matters: SetDesignInfo clears FCreator, and while it is set AddDesignCreatorPage
    // returns without adding a new "+".
    SetDesignInfo(*page, caption, alias, index);
    AddDesignCreatorPage();
    return true;
}

void TOrmelPageControl::SetCanInitDockSites(bool v)
{
    if (v == FCanInitDockSites)
        return;
    FCanInitDockSites = v;
    // Catches up for the page already showing, whose earlier calls did nothing while this was off;
    // the others get their turn when shown or through InitAllPagesDockSites.
    if (v)
        InitPageDockSites(currentWidget());
}

void TOrmelPageControl::InitAllPagesDockSites()
{
    if (!FCanInitDockSites)
        return;
    if (auto* card = dynamic_cast<TOrmelCustomCardForm*>(window()))
        for (int i = 0; i < count(); ++i)
            card->InitControls(widget(i), 1);
}

void TOrmelPageControl::InitPageDockSites(QWidget* APage)
{
    // Page changes may come before the card allows this, and an empty control has no current page;
    // both end here quietly, as does a window that is not a card form.
    if (!FCanInitDockSites || !APage)
        return;
    if (auto* card = dynamic_cast<TOrmelCustomCardForm*>(window()))
        card->InitControls(APage, 0);
}

} // namespace ormel::ui

// Design tabs: the new-tab page, the refusals of a new tab, rebuilding the tabs from a stored layout.
#include "ui/OrmelPageControl.h"
#include "UiFixture.h"
#include "ui/Hooks.h"
#include "ui/OrmelCardForm.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

using namespace ormel;
using namespace ormel::ui;

namespace {

class OrmelPageControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureWidgetApp();
        auto* lay = new QVBoxLayout(&Card);
        Pages = new TOrmelPageControl(&Card);
        lay->addWidget(Pages);
        Pages->addTab(new QWidget, QStringLiteral("Основные"));
        Pages->addTab(new QWidget, QStringLiteral("Документы"));
        Card.InitDesignPageControls();
    }
    void TearDown() override { ResetHooks(); }
    // The dialog's answer for the next new tab.
    void Answer(QString caption, QString alias, int index, bool ok)
    {
        Pages->OnCreateDesignPage = [=](TOrmelPageControl&, TOrmelDesignTabSheet&, QString& c, QString& a, int& i, bool& can) {
            c = caption;
            a = alias;
            i = index;
            can = ok;
        };
    }
    int Creator() const { return Pages->count() - 1; }
    test::TWidgetApp App;
    TOrmelCardForm Card;
    TOrmelPageControl* Pages;
};

TEST_F(OrmelPageControlTest, TheNewTabPageBecomesADesignTab)
{
    ASSERT_TRUE(Pages->DesignMode());
    ASSERT_TRUE(Pages->DesignCreatorPageExists());
    EXPECT_EQ(Pages->count(), 3);
    Answer(QStringLiteral("Фото"), QStringLiteral("Photos"), 1, true);
    EXPECT_TRUE(Pages->PageChanging(Creator()));
    ASSERT_EQ(Pages->DesignPages().size(), 1u);
    TOrmelDesignTabSheet* t = Pages->DesignPages()[0];
    EXPECT_EQ(t->Alias(), "Photos");
    EXPECT_EQ(t->objectName(), "Photos_TabSheet");
    EXPECT_EQ(t->InnerDockSite()->objectName(), "Photos_DesignDockSite");
    EXPECT_EQ(Pages->indexOf(t), 1);
    EXPECT_EQ(Pages->tabText(1), "Фото");
    EXPECT_TRUE(Pages->DesignCreatorPageExists()); // a fresh new-tab page at once
    EXPECT_EQ(Pages->count(), 4);

    // cancelling the dialog leaves the active page
    Pages->setCurrentIndex(0);
    Answer({}, {}, 0, false);
    Pages->setCurrentIndex(Creator());
    EXPECT_EQ(Pages->currentIndex(), 0);
    EXPECT_EQ(Pages->count(), 4);
}

TEST_F(OrmelPageControlTest, RefusalsOfANewTab)
{
    Pages->AddDesignPage(QStringLiteral("Фото"), QStringLiteral("X"), 5);
    struct TCase {
        QString Alias;
        const char* Message;
    };
    auto* site = new QWidget(&Card);
    site->setObjectName(QStringLiteral("Busy_DesignDockSite"));
    const TCase cases[] = {
        {QString(), "Псевдоним создаваемой вкладки должен быть указан!"},
        {QStringLiteral("X"), "Вкладка с псевдонимом \"X\" уже существует!"},
        {QStringLiteral("Busy"), "Указаный псевдоним уже занят! Укажите другой псевдоним."},
    };
    const int tabs = Pages->count();
    for (const TCase& c : cases) {
        Answer(QStringLiteral("Новая"), c.Alias, 0, true);
        EXPECT_EQ(test::ErrorOf([&] { Pages->PageChanging(Creator()); }), QString::fromUtf8(c.Message));
        EXPECT_EQ(Pages->count(), tabs);
    }
    Pages->OnCreateDesignPage = nullptr;
    EXPECT_EQ(
        test::ErrorOf([&] { Pages->PageChanging(Creator()); }), "Не указана процедура инициализации дополнительных вкладок!");
    EXPECT_EQ(test::ErrorOf([&] { Pages->EditDesignTab(Pages->widget(0)); }),
        "Для обработки события класс вкладки должен быть TOrmelDesignTabSheet");
    EXPECT_EQ(test::ErrorOf([&] { Pages->EditDesignTab(Pages->DesignPages()[0]); }),
        "Обработки события редактирования вкладки не указан!");
    int edited = 0;
    Hooks().GlobalEditDesignTabProc = [&](TOrmelDesignTabSheet&) { ++edited; };
    Pages->EditDesignTab(Pages->DesignPages()[0]);
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(test::ErrorOf([&] { Pages->SetDesignInfo(*Pages->DesignPages()[0], QStringLiteral("a"), QString(), 0); }),
        "Псевдоним вкладки должен быть указан!");
}

TEST_F(OrmelPageControlTest, RebuildingKeepsReaddedTabsAndDropsTheOthers)
{
    Pages->AddDesignPage(QStringLiteral("Фото"), QStringLiteral("Photos"), 2);
    TOrmelDesignTabSheet& plans = Pages->AddDesignPage(QStringLiteral("Планы"), QStringLiteral("Plans"), 99);
    auto* panel = new TOrmelDockPanel(plans.InnerDockSite());
    Pages->BeginUpdatePages();
    TOrmelDesignTabSheet& again = Pages->AddDesignPage(QStringLiteral("Фотографии"), QStringLiteral("Photos"), 0);
    EXPECT_TRUE(Pages->EndUpdatePages());
    ASSERT_EQ(Pages->DesignPages().size(), 1u);
    EXPECT_EQ(Pages->DesignPages()[0], &again);
    EXPECT_EQ(Pages->tabText(0), "Фотографии");
    EXPECT_EQ(panel->parentWidget(), &Card); // undocked, not freed with its tab
    EXPECT_FALSE(Pages->EndUpdatePages());
}

// A design tab has its edit button; a form docked on a design tab hears that its tab is shown; closing a
// tab takes its panels and forms with it and the card forgets them.
TEST_F(OrmelPageControlTest, DesignTabsEditTheirTabTellTheirFormsAndLeaveTheCardWhenClosed)
{
    Answer(QStringLiteral("Фото"), QStringLiteral("Photos"), 1, true);
    ASSERT_TRUE(Pages->PageChanging(Creator()));
    TOrmelDesignTabSheet* tab = Pages->DesignPages()[0];
    const int i = Pages->indexOf(tab);
    auto* edit = qobject_cast<QToolButton*>(Pages->tabBar()->tabButton(i, QTabBar::LeftSide));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Редактировать вкладку"));
    TOrmelDesignTabSheet* edited = nullptr;
    Pages->OnEditDesignTabBtnClick = [&](TOrmelDesignTabSheet& APage) { edited = &APage; };
    edit->click();
    EXPECT_EQ(edited, tab);

    // a detail form docked on the tab, listed by the card
    struct TNotes : TOrmelForm, IOrmelDetailForm {
        using TOrmelForm::TOrmelForm;
        void Init(TOrmelCustomCardForm&, const QString&) override { }
    };
    auto* panel = new TOrmelDockPanel(tab->InnerDockSite());
    panel->SetName(QStringLiteral("Notes_DockPanel"));
    auto* notes = new TNotes;
    panel->DockFormIntoPanel(*notes);
    Card.AddDetailForm(std::shared_ptr<IOrmelDetailForm>(std::shared_ptr<void>(), notes), QStringLiteral("Notes"));
    QWidget* shownWith = nullptr;
    notes->OnParentDockPageShow = [&](QWidget* APage) { shownWith = APage; };
    Pages->setCurrentIndex(0);
    Pages->setCurrentWidget(tab);
    EXPECT_EQ(shownWith, tab);

    ASSERT_EQ(Card.DetailForms().size(), 1u);
    // closing the tab next to the new-tab page shows the tab before it and asks for no new tab
    int asked = 0;
    Pages->OnCreateDesignPage = [&](TOrmelPageControl&, TOrmelDesignTabSheet&, QString& c, QString& a, int&, bool&) {
        ++asked;
        c = a = QStringLiteral("Again");
    };
    Pages->tabBar()->moveTab(Pages->indexOf(tab), Creator() - 1);
    Pages->setCurrentWidget(tab);
    emit Pages->tabCloseRequested(Pages->indexOf(tab));
    EXPECT_TRUE(Card.DetailForms().empty()); // no entry left pointing at the deleted form
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Pages->currentIndex(), Creator() - 1);
    Card.InitDesignPageControls();
    EXPECT_EQ(Pages->DesignPages().size(), 0u);
    EXPECT_EQ(Pages->count(), 3);
}

// A form its card freed first leaves its panel empty: showing the tab reaches nothing; a card going with
// the new-tab page next in line asks nothing on the way.
TEST_F(OrmelPageControlTest, FormsAndCardsThatGoFirstAreNotReached)
{
    Answer(QStringLiteral("Фото"), QStringLiteral("Photos"), 1, true);
    ASSERT_TRUE(Pages->PageChanging(Creator()));
    TOrmelDesignTabSheet* tab = Pages->DesignPages()[0];
    auto* panel = new TOrmelDockPanel(tab->InnerDockSite());
    int shown = 0;
    {
        auto notes = std::make_unique<TOrmelForm>();
        panel->DockFormIntoPanel(*notes);
        notes->OnParentDockPageShow = [&](QWidget*) { ++shown; };
        Pages->setCurrentIndex(0);
        Pages->setCurrentWidget(tab);
        EXPECT_EQ(shown, 1);
    }
    EXPECT_EQ(panel->EmbeddedForm(), nullptr);
    Pages->setCurrentIndex(0);
    Pages->setCurrentWidget(tab);
    EXPECT_EQ(shown, 1);

    int asked = 0;
    {
        TOrmelCardForm card;
        auto* lay = new QVBoxLayout(&card);
        auto* pages = new TOrmelPageControl(&card);
        lay->addWidget(pages);
        pages->addTab(new QWidget, QStringLiteral("Основные"));
        card.InitDesignPageControls();
        pages->OnCreateDesignPage = [&](TOrmelPageControl&, TOrmelDesignTabSheet&, QString& c, QString& a, int&, bool&) {
            ++asked;
            c = a = QStringLiteral("Late");
        };
        card.show();
    }
    EXPECT_EQ(asked, 0);
}

// A narrow card with more pages than fit: whatever pages the card hides, the right arrow leads to the
// last shown page and stops there, and the left arrow leads back to the start one shown page at a time.
// A plain tab widget given the same arrows (a filter window's) behaves alike.
TEST(OrmelPageControlScrollTest, TheArrowsReachTheLastShownPageWhateverPagesAreHidden)
{
    test::EnsureWidgetApp();
    const struct {
        const char* name;
        std::vector<int> hidden;
    } cases[] = {{"none hidden", {}}, {"the last two hidden", {10, 11}}, {"the first and the last hidden", {0, 11}},
        {"one in the middle hidden", {5}}, {"three here and there hidden", {2, 3, 8}}};
    for (const bool plain : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(plain ? "plain tab widget" : "page control");
            QWidget card;
            auto* lay = new QVBoxLayout(&card);
            QTabWidget* pages = nullptr;
            if (plain) {
                pages = new QTabWidget(&card);
                FollowShownTabs(*pages->tabBar());
            } else
                pages = new TOrmelPageControl(&card);
            lay->addWidget(pages);
            for (int i = 0; i < 12; ++i)
                pages->addTab(new QWidget, QStringLiteral("Страница номер %1").arg(i));
            card.resize(360, 200);
            card.show();
            for (int i : c.hidden)
                pages->setTabVisible(i, false);
            QCoreApplication::processEvents();
            QTabBar* bar = pages->tabBar();
            auto* left = bar->findChild<QToolButton*>(QStringLiteral("ScrollLeftButton"));
            auto* right = bar->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
            ASSERT_TRUE(left && right);
            ASSERT_TRUE(right->isVisible());
            int last = 11;
            while (!bar->isTabVisible(last))
                --last;
            EXPECT_FALSE(left->isEnabled());
            EXPECT_TRUE(right->isEnabled());
            int clicks = 0;
            while (right->isEnabled() && clicks < 20) {
                right->click();
                ++clicks;
            }
            // the last shown page stands whole before the arrows, and the arrow is spent
            EXPECT_LT(clicks, 20);
            EXPECT_LE(bar->tabRect(last).right(), std::min(left->x(), right->x()));
            EXPECT_GE(bar->tabRect(last).left(), 0);
            EXPECT_FALSE(right->isEnabled());
            EXPECT_TRUE(left->isEnabled());
            // the first shown page wholly in view, and the shown page before it
            auto firstInView = [bar] {
                for (int i = 0; i < bar->count(); ++i)
                    if (bar->isTabVisible(i) && bar->tabRect(i).left() >= 0)
                        return i;
                return -1;
            };
            auto shownBefore = [bar](int AIndex) {
                for (int i = AIndex - 1; i >= 0; --i)
                    if (bar->isTabVisible(i))
                        return i;
                return -1;
            };
            while (left->isEnabled() && clicks < 40) {
                const int expected = shownBefore(firstInView());
                left->click();
                ++clicks;
                // one shown page back at a time, hidden pages or not
                EXPECT_EQ(firstInView(), expected);
            }
            // back at the start: the first shown page whole in view, the way on open again
            int first = 0;
            while (!bar->isTabVisible(first))
                ++first;
            EXPECT_LT(clicks, 40);
            EXPECT_GE(bar->tabRect(first).left(), 0);
            EXPECT_LE(bar->tabRect(first).right(), std::min(left->x(), right->x()));
            EXPECT_TRUE(right->isEnabled());

            // choosing the last shown page by hand leaves the way back open and none further
            pages->setCurrentIndex(last);
            QCoreApplication::processEvents();
            EXPECT_TRUE(left->isEnabled());
            EXPECT_FALSE(right->isEnabled());
        }
}

} // namespace

// Only the shown page takes updates: the page switched to paints, a child added to a resting page rests with it, and a
// page taken out of the control is left updating as it came.
TEST(OrmelPageControlUpdatesTest, TheShownPageUpdatesAndAPageTakenOutUpdatesAgain)
{
    test::EnsureWidgetApp();
    TOrmelPageControl pages;
    QWidget* first = new QWidget;
    QWidget* second = new QWidget;
    QWidget* third = new QWidget;
    pages.addTab(first, QStringLiteral("Основные"));
    pages.addTab(second, QStringLiteral("Документы"));
    pages.addTab(third, QStringLiteral("Файлы"));
    pages.show();
    auto updating = [&] { return QList<bool> {first->updatesEnabled(), second->updatesEnabled(), third->updatesEnabled()}; };
    EXPECT_EQ(updating(), (QList<bool> {true, false, false}));
    pages.setCurrentIndex(2);
    EXPECT_EQ(updating(), (QList<bool> {false, false, true}));
    auto* late = new QWidget(second);
    EXPECT_FALSE(late->updatesEnabled());
    pages.setCurrentWidget(second);
    EXPECT_TRUE(late->updatesEnabled());
    EXPECT_EQ(updating(), (QList<bool> {false, true, false}));

    pages.removeTab(pages.indexOf(first));
    EXPECT_TRUE(first->updatesEnabled());
    first->setParent(nullptr);
    delete first;
    pages.removeTab(pages.indexOf(second)); // the current page goes: the next one shows
    EXPECT_TRUE(second->updatesEnabled());
    EXPECT_EQ(pages.currentWidget(), third);
    EXPECT_TRUE(third->updatesEnabled());
    delete second;
}

// Ctrl+Tab and Ctrl+Shift+Tab step through the pages the user can see: a hidden page (the card hides those its
// register has no use for) or a disabled one is passed over, both ways and around the ends.
TEST(OrmelPageControlKeysTest, CtrlTabStepsOverHiddenAndDisabledPages)
{
    test::EnsureWidgetApp();
    struct Case {
        const char* Name;
        std::vector<int> Hidden, Disabled;
        int From;
        bool Back;
        int To;
    };
    const Case cases[] = {
        {"none hidden", {}, {}, 0, false, 1},
        {"the next hidden", {1}, {}, 0, false, 2},
        {"two hidden in a row", {1, 2}, {}, 0, false, 3},
        {"back over a hidden one", {2}, {}, 3, true, 1},
        {"the last hidden: around to the first", {4}, {}, 3, false, 0},
        {"the first hidden: back around to the last", {0}, {}, 1, true, 4},
        {"a disabled one", {}, {1}, 0, false, 2},
        {"hidden and disabled", {1}, {2}, 0, false, 3},
    };
    for (const Case& c : cases) {
        TOrmelPageControl pages;
        for (const char* caption : {"Основные", "Переселение", "Земля", "Общие", "Файлы"})
            pages.addTab(new QWidget, QString::fromUtf8(caption));
        for (int i : c.Hidden)
            pages.setTabVisible(i, false);
        for (int i : c.Disabled)
            pages.setTabEnabled(i, false);
        pages.show();
        pages.setCurrentIndex(c.From);
        const Qt::KeyboardModifiers mods = c.Back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
        QKeyEvent key(QEvent::KeyPress, c.Back ? Qt::Key_Backtab : Qt::Key_Tab, mods);
        QCoreApplication::sendEvent(&pages, &key);
        EXPECT_EQ(pages.currentIndex(), c.To) << c.Name;
    }
}

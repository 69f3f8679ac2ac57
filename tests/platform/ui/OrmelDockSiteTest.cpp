// The docking of panels: splits and tabs in a site, floating, the layout stream read back into
// another form, and the sizes text by position.
#include "ui/OrmelDockSite.h"
#include "UiFixture.h"
#include "ui/Children.h"

#include <QLabel>
#include <QPointer>
#include <QTabBar>
#include <QVBoxLayout>

using namespace ormel;
using namespace ormel::ui;

namespace {

TOrmelDockPanel* Panel(QWidget& AForm, const char* AName)
{
    auto* p = new TOrmelDockPanel(&AForm);
    p->SetName(QString::fromLatin1(AName));
    return p;
}

TOrmelDockSite* Site(QWidget& AForm, const char* AName)
{
    auto* s = new TOrmelDockSite(&AForm);
    s->setObjectName(QString::fromLatin1(AName));
    if (!AForm.layout())
        new QVBoxLayout(&AForm);
    AForm.layout()->addWidget(s);
    return s;
}

struct TWidgetApp {
    TWidgetApp() { test::EnsureWidgetApp(); }
};

class OrmelDockSiteTest : public ::testing::Test, private TWidgetApp {
protected:
    void SetUp() override
    {
        Designer.setObjectName(QStringLiteral("Designer"));
        Card.setObjectName(QStringLiteral("ObjCard_2"));
    }
    QWidget Designer, Card;
};

TEST_F(OrmelDockSiteTest, TabsAndSplitsNestAndGiveWayWhenEmptied)
{
    TOrmelDockSite* site = Site(Designer, "MainSite");
    TOrmelDockPanel* adr = Panel(Designer, "Adr_DockPanel");
    TOrmelDockPanel* docs = Panel(Designer, "Docs_DockPanel");
    TOrmelDockPanel* koef = Panel(Designer, "Koef_DockPanel");
    DockPanel(*adr, *site);
    EXPECT_EQ(site->Root(), adr);
    DockPanel(*docs, *site, TDockKind::Tabs);
    auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(site->Root());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(DockChildren(tabs), (std::vector<QWidget*> {adr, docs}));
    EXPECT_EQ(DockParent(docs), tabs);
    // a caption given once docked (a register's title of a stored layout's panel) is its tab's title
    docs->SetCaption(QStringLiteral("Документы"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Документы"));
    EXPECT_EQ(EnclosingDockSite(docs), site);
    DockPanel(*koef, *site, TDockKind::Vertical);
    auto* split = dynamic_cast<TOrmelDockSplitContainer*>(site->Root());
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->orientation(), Qt::Vertical);
    EXPECT_EQ(DockChildren(split), (std::vector<QWidget*> {tabs, koef}));

    // out of the tabs: the tab container of one gives way to its panel
    UndockPanel(*docs);
    EXPECT_FALSE(IsDocked(*docs));
    EXPECT_FALSE(DockVisible(docs));
    EXPECT_EQ(DockChildren(split), (std::vector<QWidget*> {adr, koef}));
    FloatPanel(*koef, QRect(10, 20, 300, 200));
    EXPECT_TRUE(koef->isWindow());
    EXPECT_TRUE(DockVisible(koef));
    EXPECT_EQ(site->Root(), adr);
    EXPECT_EQ(EnclosingDockSite(koef), nullptr);
}

TEST_F(OrmelDockSiteTest, TheStreamNamesItsFormAndComesBackInAnother)
{
    TOrmelDockSite* site = Site(Designer, "MainSite");
    Site(Designer, "LowerSite");
    TOrmelDockPanel* adr = Panel(Designer, "Adr_DockPanel");
    DockPanel(*adr, *site);
    DockPanel(*Panel(Designer, "Docs_DockPanel"), *site, TDockKind::Tabs);
    DockPanel(*Panel(Designer, "Koef_DockPanel"), *site, TDockKind::Horizontal);
    FloatPanel(*Panel(Designer, "Pict_DockPanel"), QRect(10, 20, 300, 200));
    dynamic_cast<TOrmelDockTabContainer*>(DockChildren(site->Root()).front())->setCurrentIndex(1);
    const QByteArray stream = SaveDockLayoutStream(Designer);
    EXPECT_TRUE(stream.contains("  ParentForm=Designer\r\n"));
    EXPECT_TRUE(stream.contains("Floating=10,20,300,200"));

    // the card has the sites, one panel of the stream and one the stream does not name
    TOrmelDockSite* cardSite = Site(Card, "MainSite");
    Site(Card, "LowerSite");
    TOrmelDockPanel* own = Panel(Card, "Adr_DockPanel");
    TOrmelDockPanel* stray = Panel(Card, "Hist_DockPanel");
    DockPanel(*stray, *cardSite);
    QByteArray forCard = stream;
    forCard.replace("ParentForm=Designer", "ParentForm=ObjCard_2");
    LoadDockLayoutStream(Card, forCard);
    EXPECT_EQ(SaveDockLayoutStream(Card), forCard);
    EXPECT_TRUE(IsDocked(*own)); // the card's own panel took its place
    EXPECT_FALSE(IsDocked(*stray));
    EXPECT_FALSE(DockVisible(stray));
    EXPECT_EQ(FormDockPanels(Card).size(), 5u); // Docs, Koef and Pict were made

    // a broken stream leaves the card as it was
    EXPECT_THROW(LoadDockLayoutStream(Card, "object DockManager: TOrmelDockManager\r\n  object MainSite: TOrmelDockSite\r\n"),
        EOrmelError);
    EXPECT_THROW(LoadDockLayoutStream(Card, "object A: B\r\n  just text\r\nend\r\n"), EOrmelError);
    EXPECT_EQ(SaveDockLayoutStream(Card), forCard);
}

TEST_F(OrmelDockSiteTest, SizesAndActiveTabsByPosition)
{
    TOrmelDockSite* site = Site(Designer, "MainSite");
    TOrmelDockPanel* adr = Panel(Designer, "Adr_DockPanel");
    TOrmelDockPanel* docs = Panel(Designer, "Docs_DockPanel");
    DockPanel(*adr, *site);
    DockPanel(*docs, *site, TDockKind::Tabs);
    auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(site->Root());
    ASSERT_NE(tabs, nullptr);
    tabs->resize(400, 250);
    tabs->setCurrentIndex(1);
    adr->resize(380, 200);
    docs->resize(381, 201);
    const QByteArray sizes = SaveDockSizes(Designer);
    EXPECT_TRUE(sizes.startsWith("[MainSite_0]\r\nHeight=250\r\nWidth=400\r\nActiveChildIndex=1\r\n[MainSite_0_0]\r\n"));

    tabs->setCurrentIndex(0);
    tabs->resize(10, 10);
    // a missing key keeps the size there is; a missing index is the first tab
    ApplyDockSizes(Designer, "[MainSite_0]\r\nWidth=420\r\n[MainSite_0_1]\r\nHeight=99\r\nWidth=77\r\n");
    EXPECT_EQ(tabs->size(), QSize(420, 10));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(docs->size(), QSize(77, 99));
    ApplyDockSizes(Designer, sizes);
    EXPECT_EQ(SaveDockSizes(Designer), sizes);
}

} // namespace

// Labels are frames too: a search for panels by Qt's own look-up would hand them back as panels.
TEST_F(OrmelDockSiteTest, ThePanelsOfAFormAreItsPanelsOnlyAmongOtherFrames)
{
    TOrmelDockSite* site = Site(Card, "MainSite");
    new QLabel(QStringLiteral("Адрес"), &Card);
    TOrmelDockPanel* adr = Panel(Card, "Adr_DockPanel");
    auto* frame = new QFrame(&Card);
    frame->setObjectName(QStringLiteral("Docs_DockPanel"));
    new QLabel(QStringLiteral("Документ"), frame);
    TOrmelDockPanel* docs = Panel(Card, "Docs_DockPanel");
    DockPanel(*docs, *site);
    // the docked one lives in the site, the form's first child
    EXPECT_EQ(ChildrenOf<TOrmelDockPanel>(Card), (std::vector<TOrmelDockPanel*> {docs, adr}));
    EXPECT_EQ(FormDockPanels(Card), (std::vector<TOrmelDockPanel*> {docs, adr}));
    EXPECT_EQ(ChildOf<TOrmelDockPanel>(Card, QStringLiteral("Docs_DockPanel")), docs);
    EXPECT_EQ(ChildOf<TOrmelDockPanel>(Card, QStringLiteral("Koef_DockPanel")), nullptr);
    EXPECT_EQ(ChildOf<TOrmelDockPanel>(*frame), nullptr);
}

namespace {

// Close buttons taken off the tabs are gone at once, also while the deletions of a modal window's loop wait.
TEST_F(OrmelDockSiteTest, TabsLoseTheirCloseButtonsAtOnce)
{
    TOrmelDockSite* site = Site(Designer, "PagesSite");
    TOrmelDockPanel* a = Panel(Designer, "Balans_DockPanel");
    TOrmelDockPanel* b = Panel(Designer, "Bankrot_DockPanel");
    DockPanel(*a, *site);
    DockPanel(*b, *site, TDockKind::Tabs);
    auto* tabs = dynamic_cast<TOrmelDockTabContainer*>(site->Root());
    ASSERT_NE(tabs, nullptr);
    tabs->SetTabsClosable(true);
    QPointer<QWidget> button = tabs->tabBar()->tabButton(0, QTabBar::RightSide);
    if (!button)
        button = tabs->tabBar()->tabButton(0, QTabBar::LeftSide);
    ASSERT_FALSE(button.isNull());
    tabs->SetTabsClosable(false);
    EXPECT_TRUE(button.isNull()) << "no button left behind for a later deletion";
    EXPECT_FALSE(tabs->tabsClosable());
}

} // namespace

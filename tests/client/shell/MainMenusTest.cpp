// The enable and visible rules of the main menu over users, rights, constants, the shown register
// and the payment registers; no server: the run's answers are the test's.
#include "client/shell/MainMenus.h"
#include "UiTestApp.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace ormel::client;

namespace {

// One row of the users table. Several rows share UserID 8, so between them the rights set alone
// can change an answer; Name labels failures and is the key for finding a user.
struct User {
    const char* Name;
    int UserID;
    bool Grand;
    std::set<int> Rights;
};

// Some tests pick rows by position: index 1 must stay "grand" and index 9 "none", the user without
// flag or rights. A row inserted earlier would shift them without a compile error, so add new
// users at the end.
const User kUsers[] = {
    {"user 1", 1, false, {}}, // the first account, not flagged: no administrator by its number
    {"grand", 7, true, {}},
    {"r100", 8, false, {100}},
    {"r101", 8, false, {101}},
    {"r104", 8, false, {104}},
    {"r110", 8, false, {110}},
    {"r111", 8, false, {111}},
    {"r112", 8, false, {112}},
    {"r113", 8, false, {113}},
    {"none", 8, false, {}},
};

// Builds the baseline answers for one user; tests then overwrite single fields of the returned
// context, so each check differs from the baseline in what it sets itself.
TMenuContext ContextOf(const User& AUser)
{
    TMenuContext c;
    c.UserID = AUser.UserID;
    c.GrandAdmin = AUser.Grand;
    // The rights are copied into the closure, so the context stays valid after the User it was
    // made from is gone or changed.
    c.AdmRight = [rights = AUser.Rights](int AOperation) { return rights.count(AOperation) > 0; };
    // Constants other than this one answer an empty string, so by default one constant is on;
    // tests that need others replace the whole function.
    c.Const = [](const QString& AName) { return AName == QLatin1String("GISGMP_ACTIV") ? QStringLiteral("Y") : QString(); };
    // Register 200 alone has a name. The empty answer for the rest is what the hidden payment
    // branches are checked against.
    c.UNPReestrMenuName = [](int AReestr) { return AReestr == 200 ? QStringLiteral("Аренда имущества") : QString(); };
    c.CanAddTo = [](int) { return true; };
    return c;
}

// Drives the menus without a main window: a bare menu bar, a TMainMenus over it, and a context
// made by the test. MenusFor replaces the bar on each call, so ask items from the newest result
// only.
class MainMenusTest : public ::testing::Test {
protected:
    // Qt needs its application object before any widget, and MenusFor creates a QMenuBar.
    void SetUp() override { ormel::test::EnsureWidgetApp(); }
    // A fresh bar per user: the once-menus answer their first opening only.
    std::unique_ptr<TMainMenus> MenusFor(const TMenuContext& AContext)
    {
        FBar = std::make_unique<QMenuBar>();
        auto m = std::make_unique<TMainMenus>(FBar.get());
        // Opens each menu once with the same context, so the tests see the state after a first
        // opening. A later Apply on the same object then counts as a second one.
        for (const char* menu : {"SettingsMenu", "ServN", "OperN", "Arenda1", "HelpN", "ReestrN", "ReportN"})
            m->Apply(QString::fromLatin1(menu), AContext);
        return m;
    }
    // Owns the bar that TMainMenus receives as a plain pointer. As a fixture member it outlives
    // the menus held in a test's local variables.
    std::unique_ptr<QMenuBar> FBar;
};

// Checks every item of the table against every user, so a right that enables too much fails as
// well as one that enables too little.
TEST_F(MainMenusTest, RightsOfTheUsers)
{
    struct Case {
        const char* Item;
        const char* EnabledFor; // users by name, "|"-separated and framed
    } cases[] = {
        {"ConstN", "|grand|r104|"},
        {"NSettings", "|grand|"},
        {"NConfigReestrMenu", "|grand|"},
        {"AdmN", "|grand|r100|"},
        {"AdmUsersN", "|grand|r100|"},
        {"DefFilterN", "|grand|r100|"},
        {"FormulaN", "|grand|r101|"},
        {"ImportN", "|grand|r110|"},
        {"ImportExN", "|grand|r110|"},
        {"ExportN", "|grand|r111|"},
        {"CloseNowN", "|grand|r112|"},
        {"NBuhBlock", "|grand|r113|"},
        {"NBuhFutureSum", "|grand|r113|"},
    };
    for (const User& u : kUsers) {
        auto menus = MenusFor(ContextOf(u));
        for (const Case& c : cases) {
            // The bars on both sides make the match exact: "|r104|" is found in "|grand|r104|",
            // while "|user 1|" is not, and a name that is only part of another cannot match.
            const bool expected = std::string(c.EnabledFor).find(std::string("|") + u.Name + "|") != std::string::npos;
            QAction* a = menus->Item(QString::fromLatin1(c.Item));
            ASSERT_NE(a, nullptr) << c.Item;
            EXPECT_EQ(a->isEnabled(), expected) << c.Item << " for " << u.Name;
        }
        // the import and export items show their state in their image
        EXPECT_EQ(menus->Item(QStringLiteral("ImportN"))->data().toInt(),
            menus->Item(QStringLiteral("ImportN"))->isEnabled() ? 45 : 50);
        // This item's image follows FormulaN, not ImportN: for r110 ImportN is enabled and carries
        // 45, while FormulaImpN carries 50; for r101 it is the other way round.
        EXPECT_EQ(menus->Item(QStringLiteral("FormulaImpN"))->data().toInt(),
            menus->Item(QStringLiteral("FormulaN"))->isEnabled() ? 45 : 50);
        // the register-tree sections and profiles are the grand administrators' only
        EXPECT_EQ(menus->Item(QStringLiteral("NSpReestrMenu"))->isVisible(), u.Grand) << u.Name;
        EXPECT_EQ(menus->Item(QStringLiteral("NProfile"))->isVisible(), u.Grand) << u.Name;
        EXPECT_EQ(menus->Item(QStringLiteral("NSpReestrMenuDelimiter"))->isVisible(), u.Grand) << u.Name;
        EXPECT_FALSE(menus->Item(QStringLiteral("DeloN"))->isVisible());
        // "Администрирование" is a branch whose items follow it
        QMenu* adm = menus->Item(QStringLiteral("AdmN"))->menu();
        ASSERT_TRUE(adm);
        // Two of these three are absent from the table above, so comparing them with the branch is
        // what ties them to right 100 and the grand flag.
        for (const char* item : {"AdmUsersN", "AdmGroupsN", "AdmReFillSpTablesN"}) {
            EXPECT_TRUE(adm->actions().contains(menus->Item(QString::fromLatin1(item)))) << item;
            EXPECT_EQ(menus->Item(QString::fromLatin1(item))->isEnabled(), adm->menuAction()->isEnabled()) << item;
        }
        // Hidden for every user here, even for r113, whose right enables NBuhBlock.
        EXPECT_FALSE(menus->Item(QStringLiteral("NBuhBlockSum"))->isVisible());
        EXPECT_FALSE(menus->Item(QStringLiteral("ImportPDXN"))->isVisible());
    }
}

// Uses the user without rights throughout, so whatever is shown or enabled here comes from the
// context's other answers.
TEST_F(MainMenusTest, TheShownRegisterConstantsAndPaymentRegisters)
{
    struct Case {
        int Kind;
        bool Empty;
        // ReNumVisible stands for three items that appear together. AddLandEnabled counts only in
        // rows where AddLandVisible is true; in the others it is not compared.
        bool AddLandVisible, AddLandEnabled, ReNumVisible, Preview;
    } cases[] = {
        {2, true, true, false, false, true}, // an empty list gives nothing to add from
        {2, false, true, true, false, true},
        {3, false, false, true, false, true},
        {12, false, false, true, true, true},
        {0, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        TMenuContext ctx = ContextOf(kUsers[9]);
        ctx.ShownKind = c.Kind;
        ctx.ListEmpty = c.Empty;
        auto menus = MenusFor(ctx);
        EXPECT_EQ(menus->Item(QStringLiteral("NAddAsLand"))->isVisible(), c.AddLandVisible) << c.Kind;
        if (c.AddLandVisible) {
            EXPECT_EQ(menus->Item(QStringLiteral("NAddAsLand"))->isEnabled(), c.AddLandEnabled) << c.Kind;
        }
        EXPECT_EQ(menus->Item(QStringLiteral("NReNumCMC"))->isVisible(), c.ReNumVisible) << c.Kind;
        EXPECT_EQ(menus->Item(QStringLiteral("NDistributionObjCMC"))->isVisible(), c.ReNumVisible) << c.Kind;
        EXPECT_EQ(menus->Item(QStringLiteral("NReNumCMCSplitter"))->isVisible(), c.ReNumVisible) << c.Kind;
        EXPECT_EQ(menus->Item(QStringLiteral("NPreview"))->isEnabled(), c.Preview) << c.Kind;
    }
    TMenuContext ctx = ContextOf(kUsers[9]);
    // Same state as the second row above, where the item is enabled; refusing register 20 is the
    // one difference, so the disabled item is due to CanAddTo.
    ctx.CanAddTo = [](int AReestr) { return AReestr != 20; };
    ctx.ShownKind = 2;
    ctx.ListEmpty = false;
    EXPECT_FALSE(MenusFor(ctx)->Item(QStringLiteral("NAddAsLand"))->isEnabled());

    // payment branches by their registers' rows, named by them
    auto menus = MenusFor(ContextOf(kUsers[9]));
    EXPECT_TRUE(menus->Item(QStringLiteral("NArendaPlatItem"))->isVisible());
    EXPECT_EQ(menus->Item(QStringLiteral("NArendaPlatItem"))->text(), QStringLiteral("Аренда имущества"));
    EXPECT_FALSE(menus->Item(QStringLiteral("GArendaPlatItem"))->isVisible());
    EXPECT_FALSE(menus->Item(QStringLiteral("PenjaPlatItem"))->isVisible());
    // Enabled without any right because GISGMP_ACTIV answers "Y"; the same two journals are asked
    // again below with every constant at "N".
    EXPECT_TRUE(menus->Item(QStringLiteral("NUINJournal"))->isEnabled());
    EXPECT_TRUE(menus->Item(QStringLiteral("NUIPJournal"))->isEnabled());
    // help needs its file; the outside libraries are not beside the client
    EXPECT_FALSE(menus->Item(QStringLiteral("N434"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("N435"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("NUnloadZUToIFNS"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("NImportFromXML"))->isVisible());

    // Starts again from the baseline, dropping the refusal of register 20 and the shown kind set
    // above.
    ctx = ContextOf(kUsers[9]);
    ctx.Const = [](const QString&) { return QStringLiteral("N"); };
    ctx.HelpFileExists = true;
    menus = MenusFor(ctx);
    EXPECT_FALSE(menus->Item(QStringLiteral("NUINJournal"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("NUIPJournal"))->isEnabled());
    EXPECT_TRUE(menus->Item(QStringLiteral("N436"))->isEnabled());
}

// A restart is played by a new bar and a new TMainMenus; a further opening in the same run is
// another Apply on the old object.
TEST_F(MainMenusTest, ARightGrantedDuringTheRunShowsAfterARestart)
{
    auto menus = MenusFor(ContextOf(kUsers[9]));
    EXPECT_FALSE(menus->Item(QStringLiteral("ConstN"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("FormulaN"))->isEnabled());
    User granted = kUsers[9];
    // One right for each item checked below: 104 for ConstN, 101 for FormulaN, 110 for ImportN.
    granted.Rights = {104, 101, 110};
    menus->Apply(QStringLiteral("SettingsMenu"), ContextOf(granted));
    menus->Apply(QStringLiteral("Arenda1"), ContextOf(granted));
    menus->Apply(QStringLiteral("ServN"), ContextOf(granted));
    EXPECT_FALSE(menus->Item(QStringLiteral("ConstN"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("FormulaN"))->isEnabled());
    EXPECT_TRUE(menus->Item(QStringLiteral("ImportN"))->isEnabled()); // this menu asks at every opening
    // Kept last because MenusFor replaces the bar under the menus object used above.
    EXPECT_TRUE(MenusFor(ContextOf(granted))->Item(QStringLiteral("ConstN"))->isEnabled());
}

TEST_F(MainMenusTest, TheItemsSetByRightsAtCreation)
{
    // registers the user may view (main operation 1), report and query-library operations
    struct Grant {
        std::set<int> Reestrs, Reports, Queries;
        bool Zk, Kr, DocsAc;
    };
    const auto contextOf = [](const User& AUser, const Grant& AGrant) {
        TMenuContext c = ContextOf(AUser);
        // Any main operation other than 1 is refused even for a granted register, so an item that
        // asked for another operation would stay off.
        c.ReestrRight = [r = AGrant.Reestrs](int AReestr, int AMainOper) { return AMainOper == 1 && r.count(AReestr) > 0; };
        c.ReportRight = [r = AGrant.Reports](int AOperation) { return r.count(AOperation) > 0; };
        c.QueryLibRight = [r = AGrant.Queries](int AOperation) { return r.count(AOperation) > 0; };
        // Replaces the baseline constants entirely: GISGMP_ACTIV answers "N" here too.
        c.Const = [AGrant](const QString& AName) {
            const bool on = (AName == QLatin1String("ZKENABLED") && AGrant.Zk)
                || (AName == QLatin1String("KRENABLED") && AGrant.Kr)
                || (AName == QLatin1String("DOCSACPROPERTYENABLED") && AGrant.DocsAc);
            return on ? QStringLiteral("Y") : QStringLiteral("N");
        };
        // Register 102 is enabled and named whatever the grant says, which leaves the KRENABLED
        // constant to decide whether krN shows.
        c.ReestrEnabled = [](int AReestr) { return AReestr == 102; };
        c.KrReestrName = [](int AReestr) { return AReestr == 102 ? QStringLiteral("Кап. ремонт МКД") : QString(); };
        return c;
    };
    const User& none = kUsers[9];
    // The values follow the fields of Grant: registers, report operations, query operations, then
    // Zk, Kr and DocsAc. The report and query grants open PrintN and QueryN but not the Manage
    // items.
    auto menus = MenusFor(contextOf(none, {{110, 301, 249}, {-1}, {61}, false, true, true}));
    EXPECT_TRUE(menus->Item(QStringLiteral("BuildN"))->isVisible());
    EXPECT_TRUE(menus->Item(QStringLiteral("NIncomeForecasting"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("NTransferGNG"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("NIskMeeting"))->isEnabled());
    EXPECT_TRUE(menus->Item(QStringLiteral("NDocsAccountingProperty"))->isVisible());
    EXPECT_TRUE(menus->Item(QStringLiteral("NDocsAccountingProperty"))->isEnabled());
    EXPECT_TRUE(menus->Item(QStringLiteral("PrintN"))->isEnabled());
    EXPECT_TRUE(menus->Item(QStringLiteral("QueryN"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("ManageReportsN"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("ManageQueryN"))->isEnabled());
    EXPECT_FALSE(menus->Item(QStringLiteral("NzkPlan"))->isVisible());
    // the capital repairs: the menu with register 102 enabled, only the branch whose row is there
    EXPECT_TRUE(menus->Item(QStringLiteral("krN"))->isVisible());
    EXPECT_FALSE(menus->Item(QStringLiteral("kr1N"))->isVisible());
    EXPECT_TRUE(menus->Item(QStringLiteral("kr2N"))->isVisible());
    EXPECT_EQ(menus->Item(QStringLiteral("kr2N"))->text(), QStringLiteral("Кап. ремонт МКД"));

    // The reverse case: no operations granted and only Zk on. krN disappears although register 102
    // is still enabled and named.
    menus = MenusFor(contextOf(none, {{}, {}, {}, true, false, false}));
    EXPECT_FALSE(menus->Item(QStringLiteral("BuildN"))->isVisible());
    EXPECT_FALSE(menus->Item(QStringLiteral("BuildSeparatorN"))->isVisible());
    EXPECT_FALSE(menus->Item(QStringLiteral("NDocsAccountingProperty"))->isVisible());
    EXPECT_FALSE(menus->Item(QStringLiteral("PrintN"))->isEnabled());
    EXPECT_TRUE(menus->Item(QStringLiteral("NzkPlan"))->isVisible());
    EXPECT_FALSE(menus->Item(QStringLiteral("krN"))->isVisible());
    EXPECT_FALSE(menus->Item(QStringLiteral("kr2N"))->isVisible());

    // grand administrators pass the report and query checks
    for (const User* u : {&kUsers[1]}) {
        // The empty grant refuses every report and query operation, so the enabled items below
        // rest on the GrandAdmin flag alone.
        menus = MenusFor(contextOf(*u, {}));
        for (const char* item : {"PrintN", "QueryN", "ManageReportsN", "ManageRepObjN", "MainManageReportsN", "ManageQueryN"})
            EXPECT_TRUE(menus->Item(QString::fromLatin1(item))->isEnabled()) << item << " for " << u->Name;
    }
}

} // namespace

// Both conditions are needed: "grand" loses the branch without the library, and "user 1" and
// "r110" do not get it with the library present.
TEST_F(MainMenusTest, TheSynchronisationBranchShowsForAdministratorsWhileTheLibraryIsThere)
{
    const struct {
        const char* User;
        bool Library;
        bool Shown;
    } cases[] = {{"user 1", true, false}, {"grand", true, true}, {"grand", false, false}, {"r110", true, false}};
    for (const auto& c : cases) {
        // The result is dereferenced without a check, so each name in the cases must exist in
        // kUsers.
        const User* user
            = std::find_if(std::begin(kUsers), std::end(kUsers), [&](const User& u) { return qstrcmp(u.Name, c.User) == 0; });
        TMenuContext context = ContextOf(*user);
        context.ZerevSyncAvailable = c.Library;
        const auto menus = MenusFor(context);
        EXPECT_EQ(menus->Item(QStringLiteral("N22"))->isVisible(), c.Shown) << c.User << " " << c.Library;
        EXPECT_EQ(menus->Item(QStringLiteral("N21"))->isVisible(), c.Shown) << c.User << " " << c.Library;
        // the branch is a menu of its own that the merge commands fill
        EXPECT_TRUE(menus->Item(QStringLiteral("N22"))->menu());
    }
}

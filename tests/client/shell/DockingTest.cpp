// The card layouts kept per register: the registry of embeddable forms, which stored layout a card
// takes (over a real ormhost on the demo database), the user's sizes on top of it, the designed
// tabs' aliases and their dialog.
#include "client/shell/Docking.h"
#include "../services/ServicesFixture.h"
#include "client/services/core/SystemConsts.h"
#include "db/ClientDataSet.h"
#include "ui/Hooks.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDockSite.h"
#include "ui/OrmelPageControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Returns the message of an EOrmelError, or an empty string if nothing was thrown, so comparing
// with a text also proves that the call failed. Exceptions of other types pass through and fail
// the test.
QString ErrorOf(const std::function<void()>& AAction)
{
    try {
        AAction();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return {};
}

TEST(DockRegistry, AliasesCaptionsAndReplacement)
{
    ClearDockForms();
    // An empty alias is refused. The count below would be 91 if this attempt had left an entry
    // behind.
    EXPECT_THROW(RegisterDockForm(QStringLiteral("T_X"), QString(), {2}, QStringLiteral("Икс")), EOrmelError);
    RegisterDockForms();
    // The number is fixed here and again after the replacement, so a form added to
    // RegisterDockForms needs both changed.
    ASSERT_EQ(DockForms().size(), 90u);
    const TDockFormInfo* owners = FindDockFormInfo(QStringLiteral("Owners"));
    ASSERT_NE(owners, nullptr);
    EXPECT_EQ(owners->FormClass, QStringLiteral("T_OwnerKaznaFrm"));
    EXPECT_EQ(owners->FCardTypeList, (std::vector<int> {2, 3, 26}));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Adr"))->FormClass, QStringLiteral("T_AdrFrm"));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Zona"))->Desc, QStringLiteral("Зона градостроительной ценности (форма)"));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Parts"))->Desc, QStringLiteral("Части помещений"));
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("owners")), nullptr); // aliases compare exactly
    // registering an alias again keeps its place
    const auto at = [](const QString& AAlias) {
        for (size_t i = 0; i < DockForms().size(); ++i)
            if (DockForms()[i].Alias == AAlias)
                return int(i);
        return -1;
    };
    const int place = at(QStringLiteral("Koef"));
    // The same alias with another class overwrites the entry where it stands: the index and the
    // total of 90 stay, and only the class and texts change.
    RegisterDockForm(QStringLiteral("T_NewKFrm"), QStringLiteral("Koef"), {2}, QStringLiteral("Коэффициенты (новые)"));
    EXPECT_EQ(at(QStringLiteral("Koef")), place);
    EXPECT_EQ(FindDockFormInfo(QStringLiteral("Koef"))->Desc, QStringLiteral("Коэффициенты (новые)"));
    EXPECT_EQ(DockForms().size(), 90u);
    ClearDockForms();
}

TEST(DockRegistry, TabAliasesAndTheTabDialog)
{
    // The alias is "Page" followed by day, month, year, hour, minute and second without
    // separators: 16.12.2019 10:05:00 gives 16122019100500.
    EXPECT_EQ(NewPageAlias(QDateTime(QDate(2019, 12, 16), QTime(10, 5, 0))), QStringLiteral("Page16122019100500"));
    // Only the value after ParentForm= changes. The indentation, the CRLF line ends and the
    // neighbouring lines must come through byte for byte.
    EXPECT_EQ(ReplaceParentForm("object A: TDock\r\n  ParentForm=OldCard\r\n  Width=5\r\n", QStringLiteral("ObjCard_3")),
        QByteArray("object A: TDock\r\n  ParentForm=ObjCard_3\r\n  Width=5\r\n"));
    // TDateTime counts in days, so 5.75 and 5.5 are the same day six hours apart. The stamps have
    // to agree in time too, not just in date.
    EXPECT_TRUE(UserDockLayoutStorable(TDateTime(5.5), TDateTime(5.5)));
    EXPECT_FALSE(UserDockLayoutStorable(TDateTime(5.75), TDateTime(5.5)));
}

class DockingTest : public ServicesFixture {
protected:
    // Hooks, the dialog runner, form classes and the registry are shared by the whole process and
    // would leak into the next test. Cards are locals of the test body and are gone before this
    // runs, so what they store on closing still finds the hooks in place.
    void TearDown() override
    {
        ui::ResetHooks();
        SetDockDialogRunner({});
        ClearDockFormClasses();
        ClearDockForms();
        ServicesFixture::TearDown();
    }
    // The dock kinds and the links of a register: (alias, DockName, DockTitle, ShowTitle).
    void Link(int AReestr, std::initializer_list<std::tuple<const char*, const char*, const char*, bool>> ALinks)
    {
        // Links are inserted directly into the database, so a test must call this before it loads
        // a card or opens a dialog that reads them.
        PgConn c = Db();
        // the register's links are the test's alone, not the demo's beside them
        PgExec(c.get(), "delete from design.ReestrDockLinks where ID < 990000 and Reestr_ID = " + std::to_string(AReestr));
        int n = 0;
        for (const auto& [alias, name, title, show] : ALinks) {
            // One number serves as both the dock's and the link's ID. Register 25 gets 990251 for
            // its first link, 990252 for the second, and so on; ten links fit before the numbers
            // run into those of register 26.
            const int dock = 990000 + AReestr * 10 + ++n;
            // A null pointer becomes an SQL null without quotes, which lets a test leave DockName
            // or DockTitle unset and see which text is taken instead.
            const auto text = [](const char* AText) {
                return AText ? QStringLiteral("'%1'").arg(QString::fromUtf8(AText)) : QStringLiteral("null");
            };
            // The short and full names are made different from the alias so that a caption shows
            // its source: "Docs кратко" comes from Name, "Docs полностью" from FullName.
            PgExec(c.get(),
                QStringLiteral(
                    "insert into design.SpDocks (ID, Name, FullName, Alias) values (%1, '%2 кратко', '%2 полностью', '%2')"
                    " on conflict do nothing;"
                    "insert into design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, DockName, DockTitle, ShowTitle)"
                    " values (%1, %3, %1, %4, %5, %6)")
                    .arg(dock)
                    .arg(QString::fromLatin1(alias))
                    .arg(AReestr)
                    .arg(text(name), text(title), show ? QStringLiteral("true") : QStringLiteral("false"))
                    .toStdString());
        }
    }
    // Reads the first value as PostgreSQL prints it: a bare boolean arrives as "t", but one joined
    // to text with || arrives as "true". The expectations below use both forms.
    std::string Value(const QString& ASql)
    {
        PgConn c = Db();
        return PgValue(c.get(), ASql.toStdString());
    }
};

// A detail form of the registry, as the windows' issues will register theirs.
class TStandInDockForm : public ui::TOrmelForm, public ui::IOrmelDetailForm {
public:
    // Records the alias instead of building anything, which is enough to see that embedding
    // reached the form and with which alias.
    void Init(ui::TOrmelCustomCardForm&, const QString& AAlias) override { InitedAs << AAlias; }
    // Static, so it lasts across cards and tests. Clear it before checking its content.
    static inline QStringList InitedAs;
};

// A card with one dock site "MainSite" and the panels named, docked as tabs.
struct TTestCard {
    // The tests use mode 7 for a card open in the designer and mode 0 for an ordinary one. AMenuID
    // is the menu node whose own layout would come before the register's.
    explicit TTestCard(int AReestr, int AMode, int AMenuID = 0, const QString& AName = QStringLiteral("ObjCard"))
    {
        // The name matters: it is written into saved layouts as ParentForm and has to be replaced
        // when another card loads them.
        Card.setObjectName(AName);
        Card.OrmelProperties().SetReestr(AReestr);
        Card.OrmelProperties().Mode = AMode;
        Card.OrmelProperties().ReestrMenuID = AMenuID;
        auto* lay = new QVBoxLayout(&Card);
        // The site is a child of Card and is deleted with it; the Site member is only a pointer
        // for the tests.
        Site = new ui::TOrmelDockSite(&Card);
        Site->setObjectName(QStringLiteral("MainSite"));
        lay->addWidget(Site);
    }
    // The object name carries the alias: "Adr" becomes "Adr_DockPanel", and Find gets the panel
    // back through Alias(). The card owns the panel. With ADocked false it is left outside the
    // site.
    ui::TOrmelDockPanel* Panel(const char* AAlias, bool ADocked = true)
    {
        auto* p = new ui::TOrmelDockPanel(&Card);
        p->SetName(QString::fromLatin1(AAlias) + QStringLiteral("_DockPanel"));
        if (ADocked)
            ui::DockPanel(*p, *Site);
        return p;
    }
    // Null means the card has no such panel, which is what the tests check for containers that
    // must not appear.
    ui::TOrmelDockPanel* Find(const char* AAlias)
    {
        for (ui::TOrmelDockPanel* p : ui::FormDockPanels(Card))
            if (p->Alias() == QLatin1String(AAlias))
                return p;
        return nullptr;
    }
    ui::TOrmelCardForm Card;
    ui::TOrmelDockSite* Site;
};

TEST_F(DockingTest, ACardTakesTheRegistersLayoutWithOnlyItsLinkedAvailablePanels)
{
    RegisterDockForms();
    RegisterDockFormClass(QStringLiteral("T_AdrFrm"), [] { return new TStandInDockForm; });
    // the documents alias names a window that is no detail form
    RegisterDockForm(QStringLiteral("TPlainDocsFrm"), QStringLiteral("Docs"), {2, 3, 26, 4}, QStringLiteral("Документы"));
    // A plain form does not stop its panel from being laid out. The refusal comes only when the
    // form is to be embedded.
    RegisterDockFormClass(QStringLiteral("TPlainDocsFrm"), [] { return new ui::TOrmelForm; });
    // the coefficients say they do not serve this card
    RegisterDockFormClass(
        QStringLiteral("T_KFrm"), [] { return new TStandInDockForm; },
        [](ui::TOrmelCustomCardForm&, const QString&) { return false; });
    // The four links cover the cases: own name and title with the caption hidden, no texts at all,
    // a title only, and an alias that is not registered.
    Link(20,
        {{"Adr", "Адрес (дизайн)", "Адрес", false}, {"Docs", nullptr, nullptr, true}, {"Koef", nullptr, "Коэфф.", true},
            {"NoSuchForm", nullptr, nullptr, true}});
    QByteArray stream;
    {
        // The stored layout holds five panels on purpose, more than an ordinary card may show.
        // Hist has no link, so each reason for leaving a panel out is met once.
        TTestCard designer(20, 7, 0, QStringLiteral("Designer"));
        for (const char* alias : {"Adr", "Docs", "Koef", "Hist", "NoSuchForm"})
            designer.Panel(alias);
        stream = ui::SaveDockLayoutStream(designer.Card);
    }
    {
        PgConn c = Db();
        // The stream goes into the statement as hex and is decoded there, so its line breaks and
        // quotes need no escaping.
        QByteArray hex = stream.toHex();
        PgExec(c.get(),
            "delete from design.DockLayouts where Reestr_ID = 20 and ReestrMenuID is null;"
            "insert into design.DockLayouts (ID, Reestr_ID, Layout, ReestrMenuID, LastAccess) values (990101, 20, decode('"
                + hex.toStdString() + "', 'hex'), null, '2020-01-10 12:00')");
    }
    // Node 7 has no layout of its own, so the register's row, the one without ReestrMenuID, is
    // taken.
    TTestCard card(20, 0, 7);
    TDateTime stamp;
    int id = 0;
    // Besides placing the panels, the call hands back the row's ID and its LastAccess. Both are
    // needed later to tell whether user sizes still belong to this layout.
    LoadCardDockLayout(card.Card, stamp, id);
    EXPECT_EQ(id, 990101);
    ASSERT_NE(card.Find("Adr"), nullptr);
    // An ordinary card takes the caption from DockTitle. Docs has none, so its short name from
    // SpDocks is used below.
    EXPECT_EQ(card.Find("Adr")->Caption(), QStringLiteral("Адрес"));
    EXPECT_FALSE(card.Find("Adr")->ShowCaption());
    // Only the designer may pull panels out; on an ordinary card they stay docked.
    EXPECT_FALSE(card.Find("Adr")->AllowFloating);
    ASSERT_NE(card.Find("Docs"), nullptr);
    EXPECT_EQ(card.Find("Docs")->Caption(), QStringLiteral("Docs кратко"));
    EXPECT_TRUE(card.Find("Docs")->ShowCaption());
    EXPECT_EQ(card.Find("Koef"), nullptr); // not available for the card
    EXPECT_EQ(card.Find("Hist"), nullptr); // not linked
    EXPECT_EQ(card.Find("NoSuchForm"), nullptr); // not registered
    EXPECT_EQ(ui::FormDockPanels(card.Card).size(), 2u);

    // the designer keeps what the card may not show, under the designer's names
    TTestCard design(20, 7, 7, QStringLiteral("ObjCard_7"));
    // Loading the same row in design mode does not ask whether a form is available, so Koef stays
    // and its settings cannot get lost when the layout is saved again.
    LoadCardDockLayout(design.Card, stamp, id);
    ASSERT_NE(design.Find("Koef"), nullptr);
    // The designer prefers DockName and falls back to DockTitle: Koef has only the title "Коэфф.",
    // while Adr has both and shows the design name.
    EXPECT_EQ(design.Find("Koef")->Caption(), QStringLiteral("Коэфф."));
    EXPECT_EQ(design.Find("Adr")->Caption(), QStringLiteral("Адрес (дизайн)"));
    EXPECT_TRUE(design.Find("Adr")->ShowCaption());
    EXPECT_TRUE(design.Find("Adr")->AllowFloating);
    // The stream was saved by a card named "Designer"; the name was replaced on loading by that of
    // the card that took the layout.
    EXPECT_TRUE(ui::SaveDockLayoutStream(design.Card).contains("ParentForm=ObjCard_7"));

    // embedding: the registered form is made, listed and told its card; the others refuse
    TStandInDockForm::InitedAs.clear();
    // Embedding makes the form, calls Init with the alias and adds it to the card's DetailForms,
    // so all three are checked.
    EmbedDockForm(card.Card, *card.Find("Adr"), QStringLiteral("Adr"));
    EXPECT_EQ(TStandInDockForm::InitedAs, QStringList {QStringLiteral("Adr")});
    ASSERT_EQ(card.Card.DetailForms().size(), 1u);
    EXPECT_EQ(card.Card.DetailForms().front()->Alias(), QStringLiteral("Adr"));
    EXPECT_NE(card.Find("Adr")->EmbeddedForm(), nullptr);
    // Two different refusals: Docs has a registered form that is not a detail form, while
    // NoSuchForm has no entry in the registry at all. The panel passed in plays no part in the
    // second.
    EXPECT_EQ(ErrorOf([&] { EmbedDockForm(card.Card, *card.Find("Docs"), QStringLiteral("Docs")); }),
        "Запрашиваемая форма не поддерживает встранивание.");
    EXPECT_EQ(ErrorOf([&] { EmbedDockForm(card.Card, *card.Find("Docs"), QStringLiteral("NoSuchForm")); }),
        "Форма с псевдонимом \"NoSuchForm\" не обнаружена в списке поддерживающих технологию встраивания.");
    // InitDockForm looks at the card's mode before it embeds, unlike EmbedDockForm called directly
    // above.
    InitDockForm(design.Card, *design.Find("Adr"), QStringLiteral("Adr"));
    EXPECT_EQ(design.Find("Adr")->EmbeddedForm(), nullptr); // the designer embeds nothing
}

TEST_F(DockingTest, SavingInDesignAsksOnceForFloatingPanelsAndCancelSavesNoDockLayout)
{
    RegisterDockForms();
    {
        PgConn c = Db();
        // The content is just a marker word, since this layout is never loaded, only checked to be
        // untouched after the node's layout is saved.
        PgExec(c.get(),
            "insert into design.DockLayouts (ID, Reestr_ID, Layout, ReestrMenuID, LastAccess)"
            " values (990201, 21, convert_to('whole', 'UTF8'), null, '2020-01-10 12:00')");
    }
    TTestCard card(21, 7, 5);
    card.Panel("Adr");
    // Two panels float, yet the question about floating panels may come only once for both.
    ui::FloatPanel(*card.Panel("Docs"), QRect(10, 10, 200, 100));
    ui::FloatPanel(*card.Panel("Koef"), QRect(30, 30, 200, 100));
    auto* pages = new ui::TOrmelPageControl(&card.Card);
    pages->setObjectName(QStringLiteral("Pages"));
    pages->addTab(new QWidget, QStringLiteral("Основные"));
    // Design mode has to be on before a design page is added. Index 1 puts the page right after
    // the fixed tab.
    pages->InitDesignMode();
    pages->AddDesignPage(QStringLiteral("Оценка"), QStringLiteral("Page1"), 1);

    Answers = {2, 2}; // no default tabs; keep the floating panels
    // Tabs are saved before the dock layout is dealt with, so refusing the second question returns
    // false and leaves no new dock layout, while the row for Page1 is already written.
    EXPECT_FALSE(SaveDefaultLayouts(card.Card));
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(Questions.back(),
        QStringLiteral("Обнаружены незакрепленные контейнеры. Все незакрепленные контейнеры будут удалены! Продолжить?"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from design.DockLayouts where Reestr_ID = 21")), "1");
    EXPECT_EQ(Value(QStringLiteral("select PageTitle || ':' || PageIndex || ':' || ReestrMenuID from design.PageLayouts"
                                   " where Reestr_ID = 21 and PageAlias = 'Page1'")),
        "Оценка:1:5");
    // Cancelling must not free anything: the docked panel and both floating ones are still there.
    EXPECT_EQ(ui::FormDockPanels(card.Card).size(), 3u);

    Questions.clear();
    Answers = {1, 1, 1}; // default tabs; free the floating panels; default dock layout
    // With consent the floating panels are removed from the card itself and not just left out of
    // the stream, so one panel remains.
    EXPECT_TRUE(SaveDefaultLayouts(card.Card));
    EXPECT_EQ(Questions.size(), 3);
    EXPECT_EQ(ui::FormDockPanels(card.Card).size(), 1u);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from design.PageLayoutsDef where Reestr_ID = 21 and ReestrMenuID = 5")), "1");
    // The condition Layout = LayoutDef belongs to the check: the row is found only if the third
    // answer also stored the layout as the default.
    const std::string layout = Value(QStringLiteral("select convert_from(Layout, 'UTF8') from design.DockLayouts"
                                                    " where Reestr_ID = 21 and ReestrMenuID = 5 and Layout = LayoutDef"));
    EXPECT_NE(layout.find("Adr_DockPanel"), std::string::npos);
    EXPECT_EQ(layout.find("Docs_DockPanel"), std::string::npos);
    EXPECT_EQ(layout.find("Koef_DockPanel"), std::string::npos);
    // the register's own layout is left as it was
    EXPECT_EQ(Value(QStringLiteral("select convert_from(Layout, 'UTF8') from design.DockLayouts where ID = 990201")), "whole");

    // a tab that is gone loses its row; saving again edits the node's layout
    delete pages->DesignPages().front();
    // Deleting the page object above is all it takes to remove a tab. The next save compares the
    // pages with the rows and drops the row that has no page.
    Questions.clear();
    Answers = {2};
    EXPECT_TRUE(SaveDefaultLayouts(card.Card));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from design.PageLayouts where Reestr_ID = 21")), "0");
    // Two rows: the register's marker and the node's layout. A third would mean the second save
    // inserted a row instead of updating the node's.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from design.DockLayouts where Reestr_ID = 21")), "2");
    EXPECT_TRUE(Questions.isEmpty()); // the default dock layout is there now
}

TEST_F(DockingTest, UserSizesAreStoredOnlyAgainstTheLayoutTheCardLoaded)
{
    RegisterDockForms();
    // DoLoadCardLayouts reaches the docking code through these hooks, and so does the storing of
    // sizes when a card closes.
    InstallDockingHooks();
    Link(22, {{"Adr", nullptr, nullptr, true}, {"Docs", nullptr, nullptr, true}});
    QByteArray stream;
    {
        TTestCard designer(22, 7, 0, QStringLiteral("Designer"));
        designer.Panel("Adr");
        designer.Panel("Docs");
        stream = ui::SaveDockLayoutStream(designer.Card);
    }
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into design.DockLayouts (ID, Reestr_ID, Layout, ReestrMenuID, LastAccess) values (990301, 22, decode('"
                + stream.toHex().toStdString() + "', 'hex'), null, '2020-01-10 12:00')");
    }
    auto card = std::make_unique<TTestCard>(22, 0);
    // Loading through the card itself fills DockLayoutID, which SaveUserDockLayout needs to know
    // whose sizes it stores.
    card->Card.DoLoadCardLayouts();
    EXPECT_EQ(card->Card.DockLayoutID, 990301);
    // Two panels docked on the one site share a tab container, which becomes the site's root. Its
    // current tab and size are what gets stored.
    auto* tabs = dynamic_cast<ui::TOrmelDockTabContainer*>(card->Site->Root());
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    tabs->resize(333, 222);
    EXPECT_TRUE(SaveUserDockLayout(card->Card));
    // The section name joins the site's name with a number, and the values follow in this order.
    // The pattern depends on it, so a reordered stream would fail here.
    EXPECT_EQ(
        Value(QStringLiteral("select convert_from(Layout, 'UTF8') like '[MainSite_0]%Height=222%Width=333%ActiveChildIndex=1%'"
                             " from design.UserDockLayouts where User_ID = 1 and DockLayouts_ID = 990301")),
        "t");
    // a change naming another user writes the session user's row
    {
        // Goes straight to the provider, past SaveUserDockLayout, to show that the server and not
        // the client decides whose sizes are read and written.
        db::TClientDataSet other;
        other.SetRemoteServer(&Svc().Providers());
        other.SetProviderName(QStringLiteral("UserDockLayoutsProv"));
        other.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("DockLayouts_ID")).SetValue(Variant(int32_t(990301)));
        other.Params().CreateParam(TFieldType::ftInteger, QStringLiteral("User_ID")).SetValue(Variant(int32_t(5)));
        other.Open();
        EXPECT_EQ(other.RecordCount(), 1); // the session user's, whatever the parameter said
        other.Append();
        other.FieldByName(QStringLiteral("User_ID")).SetValue(Variant(int32_t(5)));
        other.FieldByName(QStringLiteral("DockLayouts_ID")).SetValue(Variant(int32_t(990301)));
        other.FieldByName(QStringLiteral("Layout")).SetValue(Variant(ui::SaveDockSizes(card->Card)));
        other.Post();
        // The change is accepted without an error but lands in the session user's row. The count
        // below proves that user 5 got nothing.
        EXPECT_EQ(other.ApplyUpdates(0), 0);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from design.UserDockLayouts where User_ID = 5")), "0");
    }
    // the next card gets the user's sizes
    auto next = std::make_unique<TTestCard>(22, 0, 0, QStringLiteral("ObjCard_2"));
    // This card has another name but the same site name, and the sizes are found by the site.
    next->Card.DoLoadCardLayouts();
    auto* nextTabs = dynamic_cast<ui::TOrmelDockTabContainer*>(next->Site->Root());
    ASSERT_NE(nextTabs, nullptr);
    EXPECT_EQ(nextTabs->currentIndex(), 1);
    EXPECT_EQ(nextTabs->size(), QSize(333, 222));

    // the register's layout saved again since: the card's sizes no longer fit and are not stored
    {
        PgConn c = Db();
        // Both cards still hold the stamp of 2020-01-10 12:00, so from here on neither matches the
        // row any more.
        PgExec(c.get(), "update design.DockLayouts set LastAccess = '2020-02-01' where ID = 990301");
    }
    // A new size that must not show up in the database: had closing the card stored it, the row
    // would read Width=111 instead of 333.
    tabs->resize(111, 99);
    EXPECT_FALSE(SaveUserDockLayout(next->Card));
    card.reset(); // the card stores as it goes: refused too
    EXPECT_EQ(Value(QStringLiteral("select convert_from(Layout, 'UTF8') like '%Width=333%' from design.UserDockLayouts"
                                   " where DockLayouts_ID = 990301")),
        "t");
    // the designer never stores sizes
    TTestCard design(22, 7);
    // The ID is set by hand so that the refusal is due to the design mode and not to a missing
    // layout.
    design.Card.DockLayoutID = 990301;
    EXPECT_FALSE(SaveUserDockLayout(design.Card));
}

TEST_F(DockingTest, TabLayoutsComeBackAndBadRowsAreSkipped)
{
    {
        PgConn c = Db();
        // Two usable rows, one naming a component that does not exist, one naming a label, one for
        // register 24 without a component name, and one that belongs to node 8 alone.
        PgExec(c.get(),
            "insert into design.PageLayouts (ID, Reestr_ID, PageControlName, PageAlias, PageTitle, PageIndex, ReestrMenuID) "
            "values"
            " (990401, 23, 'Pages', 'PageA', 'Оценка', 1, null), (990402, 23, 'Pages', 'PageB', 'Права', 2, null),"
            " (990403, 23, 'Missing', 'PageC', 'Нет', 1, null), (990404, 23, 'Label1', 'PageD', 'Метка', 1, null),"
            " (990405, 24, '', 'PageE', 'Без имени', 1, null), (990406, 23, 'Pages', 'PageF', 'Своя', 1, 8)");
    }
    {
        // a node with rows of its own takes only those, none of the register's
        TTestCard own(23, 0, 8);
        auto* ownPages = new ui::TOrmelPageControl(&own.Card);
        ownPages->setObjectName(QStringLiteral("Pages"));
        ownPages->addTab(new QWidget, QStringLiteral("Основные"));
        // The choice between the node's rows and the register's is made before any row is applied.
        // The empty error list shows that the register's two bad rows were not even looked at.
        LoadPageLayouts(own.Card);
        ASSERT_EQ(ownPages->count(), 2);
        EXPECT_EQ(ownPages->tabText(1), QStringLiteral("Своя"));
        EXPECT_TRUE(Errors.isEmpty()) << Errors.join('|').toStdString();
    }
    TTestCard card(23, 0, 9);
    auto* pages = new ui::TOrmelPageControl(&card.Card);
    pages->setObjectName(QStringLiteral("Pages"));
    pages->addTab(new QWidget, QStringLiteral("Основные"));
    (new QLabel(&card.Card))->setObjectName(QStringLiteral("Label1"));
    LoadPageLayouts(card.Card); // node 9 has no rows: the register's
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Оценка"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Права"));
    // A bad row is reported and loading goes on, so both good tabs are there along with two
    // messages. The label's message comes first although its row has the higher ID, so the order
    // does not follow the IDs.
    EXPECT_EQ(Errors,
        (QStringList {QStringLiteral("Неверная настройка вкладок! Неверно указан класс компонента (текущий \"QLabel\", ожидается "
                                     "\"TOrmelPageControl\")."),
            QStringLiteral("Неверная настройка вкладок! Компонент \"Missing\" не найден.")}));
    TTestCard nameless(24, 0);
    // A row without a component name is treated differently: the load throws instead of reporting
    // the row and going on.
    EXPECT_EQ(ErrorOf([&] { LoadPageLayouts(nameless.Card); }), "Неверная настройка вкладок! Отсутствует имя компонента.");

    // the new-tab dialog: cancelled, then a title and place
    QString caption, alias;
    int index = -1;
    // Starts as true so that the cancelled dialog has to set it to false, not merely leave it
    // alone.
    bool confirmed = true;
    ui::TOrmelDesignTabSheet page;
    // The runner stands in for showing the dialog: it receives it ready for use and returns the
    // result a user would have caused.
    SetDockDialogRunner([](QDialog&) { return int(QDialog::Rejected); });
    AddDesignPage(*pages, page, caption, alias, index, confirmed);
    EXPECT_FALSE(confirmed);
    SetDockDialogRunner([](QDialog& ADialog) {
        // Casting to a reference throws if another dialog arrives, so the runner cannot fill in
        // the wrong one unnoticed.
        auto& d = dynamic_cast<TManageDesignPageFrm&>(ADialog);
        d.TitleEdit->setText(QStringLiteral("Фото"));
        // The dialog counts tabs from 1 and the caller from 0, so the 2 entered here comes back as
        // index 1.
        d.IndexEdit->setValue(2);
        return int(QDialog::Accepted);
    });
    AddDesignPage(*pages, page, caption, alias, index, confirmed);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(caption, QStringLiteral("Фото"));
    EXPECT_EQ(index, 1);
    // The rest of the alias depends on the time, so only its start can be compared.
    EXPECT_TRUE(alias.startsWith(QStringLiteral("Page")));
}

TEST_F(DockingTest, TheDockChoiceAndTheDockSettings)
{
    RegisterDockForms();
    Link(25,
        {{"Adr", "Адрес (дизайн)", nullptr, false}, {"Docs", nullptr, nullptr, true}, {"NoSuchForm", nullptr, nullptr, true},
            {"Koef", nullptr, nullptr, true}});
    TTestCard card(25, 7);
    ui::TOrmelDockPanel* adr = card.Panel("Adr");
    // This panel exists on the card but is neither docked nor visible, unlike Koef, which has no
    // panel yet. The dialog has to handle both.
    ui::TOrmelDockPanel* docs = card.Panel("Docs", false);
    docs->hide();
    TDockChoicerFrm choice(card.Card);
    // Four links are reduced to two: Adr is on show and NoSuchForm has no registered form. Docs
    // counts as available because its panel is hidden.
    choice.InitAvialableDocks();
    // the shown kind and the kind without a form are not offered
    ASSERT_EQ(choice.DocksCheckList->count(), 2);
    EXPECT_EQ(choice.DocksCheckList->item(0)->text(), QStringLiteral("Docs полностью"));
    EXPECT_EQ(choice.DocksCheckList->item(1)->text(), QStringLiteral("Koef полностью"));
    choice.DocksCheckList->item(0)->setCheckState(Qt::Checked);
    choice.DocksCheckList->item(1)->setCheckState(Qt::Checked);
    // Docs gets its existing panel back and only Koef gets a new one. Three panels in all prove
    // it, since a second one for Docs would make four.
    choice.SaveExitBtnClick();
    EXPECT_TRUE(docs->isWindow()); // the hidden panel comes back floating
    EXPECT_TRUE(ui::DockVisible(docs));
    ASSERT_NE(card.Find("Koef"), nullptr);
    EXPECT_TRUE(card.Find("Koef")->isWindow());
    // The link has neither name nor title, and the caption is not "Koef кратко" or "Koef
    // полностью" either, so a new panel does not take its text from SpDocks.
    EXPECT_EQ(card.Find("Koef")->Caption(), QStringLiteral("Коэффициенты"));
    EXPECT_EQ(ui::FormDockPanels(card.Card).size(), 3u);

    TDockManagerFrm settings;
    // The dialog is given only the panel and finds the card, the alias and the link row from it,
    // which is why a panel without a proper card is refused below.
    settings.Init(*adr);
    EXPECT_EQ(settings.dockBaseNameLabel->text(), QStringLiteral("Adr полностью"));
    EXPECT_EQ(settings.DockNameEdit->text(), QStringLiteral("Адрес (дизайн)"));
    // DockTitle is null in the link, so the field offers the short name from SpDocks as a starting
    // value.
    EXPECT_EQ(settings.DockTitleEdit->text(), QStringLiteral("Adr кратко"));
    EXPECT_FALSE(settings.ShowTitleCheckBox->isChecked());
    settings.DockTitleEdit->setText(QStringLiteral("Адрес объекта"));
    settings.ShowTitleCheckBox->setChecked(true);
    settings.SaveExitBtnClick();
    // 990251 is the first link of register 25, as numbered by Link: 990000 + 25 * 10 + 1.
    EXPECT_EQ(Value(QStringLiteral("select DockName || '|' || DockTitle || '|' || ShowTitle from design.ReestrDockLinks"
                                   " where Reestr_ID = 25 and SpDocks_ID = 990251")),
        "Адрес (дизайн)|Адрес объекта|true");
    // The card is in design mode, so its panel shows DockName after saving. The new title is meant
    // for ordinary cards.
    EXPECT_EQ(adr->Caption(), QStringLiteral("Адрес (дизайн)"));

    // Two cases with separate messages: this panel has no parent at all, and the next one sits on
    // a widget that is not a card.
    ui::TOrmelDockPanel alone;
    EXPECT_EQ(ErrorOf([&] { TDockManagerFrm().Init(alone); }), "Не удалось получить доступ к форме!");
    QWidget plain;
    auto* foreign = new ui::TOrmelDockPanel(&plain);
    EXPECT_EQ(ErrorOf([&] { TDockManagerFrm().Init(*foreign); }), "Неверный класс формы! Сообщите разработчику!");
}

TEST_F(DockingTest, TheItemsOwnLayoutOrTheRegistersAndTheUsersNewerSizes)
{
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into design.DockLayouts (ID, Reestr_ID, Layout, ReestrMenuID, LastAccess) values"
            " (9001, 2, convert_to('ParentForm=Designer\nItem5', 'UTF8'), 5, '2020-01-10 12:00'),"
            " (9002, 2, convert_to('ParentForm=Designer\nWhole', 'UTF8'), null, '2020-01-10 12:00'),"
            " (9003, 2, convert_to('ParentForm=Designer\nItem6', 'UTF8'), 6, '2020-01-10 12:00')");
        // The first user row is a day newer than its layout and counts; the second is a day older
        // than its layout and is dropped, because it was made for an earlier state of it.
        PgExec(c.get(),
            "insert into design.UserDockLayouts (ID, User_ID, DockLayouts_ID, Layout, LastAccess) values"
            " (9101, 1, 9001, convert_to('[DockSite_0]\nWidth=300', 'UTF8'), '2020-01-11 08:00'),"
            " (9102, 1, 9002, convert_to('[DockSite_0]\nWidth=100', 'UTF8'), '2020-01-09 08:00')");
    }
    // each card opening reads them: no provider copy of a read may stay behind on the server
    const qsizetype providers = ProviderNames().size();
    // The arguments are register, menu item, the card's name for ParentForm, user and design mode.
    const TDockLayoutChoice item5 = LoadDockLayout(2, 5, QStringLiteral("Card_1"), 1, false);
    EXPECT_EQ(item5.ID, 9001);
    EXPECT_EQ(item5.Layout, QByteArray("ParentForm=Card_1\nItem5"));
    EXPECT_EQ(item5.UserLayout, QByteArray("[DockSite_0]\nWidth=300"));
    // another item has no rows of its own: the register's; the user's sizes are older than it
    const TDockLayoutChoice item7 = LoadDockLayout(2, 7, QStringLiteral("Card_2"), 1, false);
    // The register's layout is still used when the user's sizes are too old; only UserLayout stays
    // empty.
    EXPECT_EQ(item7.ID, 9002);
    EXPECT_EQ(item7.Layout, QByteArray("ParentForm=Card_2\nWhole"));
    EXPECT_TRUE(item7.UserLayout.isEmpty());
    // an item's own layout made after the register's still comes first
    EXPECT_EQ(LoadDockLayout(2, 6, QStringLiteral("Card_6"), 1, false).Layout, QByteArray("ParentForm=Card_6\nItem6"));
    // the designer works on the layout alone
    EXPECT_TRUE(LoadDockLayout(2, 5, QStringLiteral("Card_3"), 1, true).UserLayout.isEmpty());
    // a register without layouts keeps its card's design
    EXPECT_EQ(LoadDockLayout(3, 5, QStringLiteral("Card_4"), 1, false).ID, 0);
    // Eight loads have run by the end of this loop. If each left a provider copy behind, the count
    // would be far above the one extra allowed.
    for (int i = 0; i < 3; ++i)
        LoadDockLayout(2, 7, QStringLiteral("Card_5"), 1, false);
    EXPECT_LE(ProviderNames().size(), providers + 1); // the session's one copy for whole reads
}

TEST_F(DockingTest, AnEmptyTabTitleIsRefused)
{
    TManageDesignPageFrm dialog;
    dialog.SetPage(QString(), 2, 5, false);
    // The bounds limit where a tab can be put. The value shows 3 for index 2, the same shift by
    // one with which the other test gets index 1 from an entered 2.
    EXPECT_EQ(dialog.IndexEdit->minimum(), 2);
    EXPECT_EQ(dialog.IndexEdit->maximum(), 5);
    EXPECT_EQ(dialog.IndexEdit->value(), 3);
    dialog.SaveExitBtnClick();
    EXPECT_EQ(Warnings, QStringList {QStringLiteral("Укажите заголовок вкладки!")});
    // The refusal only warns and leaves the dialog unfinished, so the same dialog can be corrected
    // and accepted below.
    EXPECT_EQ(dialog.result(), 0);
    dialog.TitleEdit->setText(QStringLiteral("Оценка"));
    dialog.SaveExitBtnClick();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

} // namespace

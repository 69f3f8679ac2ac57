// The land plot and subject cards filled from a card chosen in the outside register's search (the stand-in
// library hands over the test's own card), over a real ormhost on the demo database: the values, the address
// lookup, the coefficients, the cadastral quarter, the refusals, and the link made after the save.
#include "client/integrations/ZerevCardImport.h"
#include "BuildPaths.h"
#include "MainWindowFixture.h"
#include "client/forms/CardOperationHooks.h"
#include "client/integrations/ZerevSync.h"
#include "client/objects/LandCardCommands.h"
#include "client/objects/LandCardForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/LibraryFolder.h"
#include "client/services/rights/SystemConstsPass.h"
#include "client/shell/Docking.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "client/subjects/UrFizCardForm.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"

#include <QAction>
#include <QLibrary>
#include <QMenu>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
namespace ci = ormel::client::integrations;
namespace cz = ormel::client::integrations::zerev;

namespace {

// Owns the card a test prepares and lends it to the import through the holder interface. Release
// only counts its calls and frees nothing, so a test can keep the holder on its stack and check
// afterwards how often the import gave it back; the card itself goes with the holder.
class THeld : public ci::IZerevCardHolder {
public:
    explicit THeld(std::unique_ptr<cz::TZRecord> ACard)
        : FCard(std::move(ACard))
    {
    }
    // The pointer stays owned by the holder, so it is valid only while the THeld lives.
    cz::TZRecord* Card() override { return FCard.get(); }
    void Release() override { ++Released; }
    int Released = 0;

private:
    std::unique_ptr<cz::TZRecord> FCard;
};

// One level of an address: region, city, street or house. An empty prefix is not written to the
// record at all, so a level known by name only differs from one whose prefix is set to an empty
// text.
std::unique_ptr<cz::AddressObject> Level(const QString& AName, const QString& APrefix = {})
{
    auto o = std::make_unique<cz::AddressObject>();
    o->SetText(QStringLiteral("Name_"), AName);
    if (!APrefix.isEmpty())
        o->SetText(QStringLiteral("Prefix"), APrefix);
    return o;
}

// A plot of the register: its number, permitted use, an address whose region the books lack and an
// empty coefficient list with the plot's area.
std::unique_ptr<cz::CardObject> Plot(const QString& ANumber)
{
    auto c = std::make_unique<cz::CardObject>();
    // Plots built here share this identifier, so a link row saved by one test would match another
    // test's plot; the tests that count link rows after a repeated save delete the old ones first.
    c->SetText(QStringLiteral("ZEREV_ID"), QStringLiteral("7c1f0a52-0000-4000-8000-000000000066"));
    c->SetText(QStringLiteral("CadastralNumber"), ANumber);
    c->SetText(QStringLiteral("PermittedUse"), QStringLiteral("Для размещения склада"));
    c->SetText(QStringLiteral("Comment"), QStringLiteral("из VADAZ"));
    // The area given as a plain value of the card, outside the coefficient list. When the list has
    // no area row the import adds one from here, and 1250.5 comes back from the database as
    // 1250.50.
    c->SetDouble(QStringLiteral("Area"), 1250.5);
    auto address = std::make_unique<cz::Address>();
    address->SetRecord(QStringLiteral("Region"), Level(QStringLiteral("Дальняя"), QStringLiteral("обл.")));
    address->SetRecord(QStringLiteral("City"), Level(QStringLiteral("Заречноводск"), QStringLiteral("г.")));
    address->SetRecord(QStringLiteral("House"), Level(QStringLiteral("12"), QStringLiteral("д.")));
    address->SetText(QStringLiteral("Landmark"), QStringLiteral("за складом"));
    // a second one without a region, its city by name only: not looked up, no text either
    auto second = std::make_unique<cz::Address>();
    second->SetRecord(QStringLiteral("City"), Level(QStringLiteral("Заречноводск")));
    second->SetText(QStringLiteral("Flat"), QStringLiteral("3"));
    auto addresses = std::make_unique<cz::ArrayOfAddress>();
    // Position matters: the address with the region is item 0 and the one without it item 1. The
    // test of the whole plot relies on this when it moves item 0 to place 1.
    addresses->Append(std::move(address));
    addresses->Append(std::move(second));
    c->SetRecord(QStringLiteral("Addresses"), std::move(addresses));
    c->SetRecord(QStringLiteral("Coefficients"), std::make_unique<cz::ArrayOfCoefficient>());
    return c;
}

// Runs the import over the main window with the test library loaded. A test opens a register with
// List, initialises a card on that page's dataset, puts a THeld into the library with Holders, and
// then starts the import from the menu item or by a direct call. TearDown undoes the process-wide
// settings that SetUp makes.
class ZerevCardImportTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // looked at here before FDM is used.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        // The directory is set before the availability check, which then decides on the library of
        // this directory; the import's menu item depends on the library being there.
        client::services::SetOutsideLibraryDir(ormel::test::SyncZerevDir() + QStringLiteral("_whole"));
        ci::CheckSyncZerevAvailable();
        // Quarter 66 is the row that the number 66:41:204016:15 must find: its area part is
        // "66:41:" and its quarter part "0204016:", both with the closing colon. The insert
        // tolerates a row left by an earlier test. Register 20 is set not to require an address.
        Sql("insert into SpKvartal (ID, Name, Area) values (66, '0204016:', '66:41:') on conflict do nothing;"
            "update SpReestr set IsAdrRequired = 'N' where ID = 20; select 1");
        FMain = std::make_unique<TMain>(*FDM);
    }
    // Undoes SetUp roughly backwards. The holders are cleared first, while the library directory
    // is still the test's, because Holders asks for the library path at each call. The main window
    // goes before the base TearDown, as it was built on the base's FDM.
    void TearDown() override
    {
        Holders(nullptr, nullptr, 0);
        FMain.reset();
        ci::UnloadZerevSyncLibrary();
        client::services::SetOutsideLibraryDir(QString());
        ci::CheckSyncZerevAvailable();
        MainWindowBaseTest::TearDown();
    }
    // Tells the test library which subject and which object the next choice returns; null stands
    // for nothing chosen. AObjectLinkAnswer is its reply to a request to link a plot: with 1 the
    // link is made, with 0 it is declined. The library gets bare pointers, so the THeld must
    // outlive the import that uses it.
    static void Holders(THeld* ASubject, THeld* AObject, int AObjectLinkAnswer)
    {
        // The QLibrary object is local, but its destructor does not unload the library, so what is
        // set here is still there when the import calls it.
        QLibrary l(ci::ZerevSyncLibraryPath());
        // Both pointers are cast to the interface before they become void*, since the receiver can
        // only turn a void* back into the very type it was made from. If the function cannot be
        // resolved the call does nothing.
        if (auto f = reinterpret_cast<void (*)(void*, void*, int32_t)>(l.resolve("FakeZerevSetHolders")))
            f(static_cast<ci::IZerevCardHolder*>(ASubject), static_cast<ci::IZerevCardHolder*>(AObject), AObjectLinkAnswer);
    }
    // Opens the register of a tree node in the main window and returns its page, or null when the
    // page or the node is missing. Opening the node comes first because the cards are then
    // initialised from page->CDS, which has to belong to that register.
    TMainReestrPage* List(int ANode)
    {
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* node = page ? page->FindNode(ANode) : nullptr;
        if (!node)
            return nullptr;
        page->InitReestrMenuNode(node);
        return page;
    }
    // The card's operations menu item of the import, as the user finds it.
    static QAction* ImportItem(QMenu& AMenu)
    {
        // The item is looked up by its object name, so a change of caption does not matter; null
        // means the menu was filled without the import.
        for (QAction* a : AMenu.actions())
            if (a->objectName() == QLatin1String("ZerevImportItem"))
                return a;
        return nullptr;
    }
    // Runs the call and returns the message of its exception, or a null string if it did not
    // throw. Comparing the result with an expected message therefore also fails when the refusal
    // does not come. An exception not derived from std::exception passes through and fails the
    // test.
    static QString Error(const std::function<void()>& ACall)
    {
        try {
            ACall();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    std::unique_ptr<TMain> FMain;
};

} // namespace

// Needs neither the database nor the window, hence no fixture. The cases show the rules: a
// six-digit quarter gets a leading zero, so 204016 becomes "0204016:"; area and quarter keep their
// closing colon; three parts leave the number empty; five parts are refused with one message, and
// an empty part with another.
TEST(ZerevCardImport, ACadastralNumberSplitsIntoItsQuarterAndNumber)
{
    struct Case {
        const char* Number;
        const char* Area;
        const char* Kvartal;
        const char* Num;
        // Null when the split must succeed; otherwise the expected message, and the three parts
        // above are null and not compared.
        const char* Error;
    };
    const std::vector<Case> cases = {
        {"66:41:204016:15", "66:41:", "0204016:", "15", nullptr},
        {"66:41:0204016:15", "66:41:", "0204016:", "15", nullptr},
        {"66:41:0204016", "66:41:", "0204016:", "", nullptr},
        {"66:41:0204016:15:7", nullptr, nullptr, nullptr, "Некорректный кадастровый номер"},
        {"66::0204016:15", nullptr, nullptr, nullptr, "Не удалось обработать кадастровый номер"},
        {"66:41::15", nullptr, nullptr, nullptr, "Не удалось обработать кадастровый номер"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        try {
            const ci::TZerevKNum k = ci::SplitZerevKNum(QString::fromUtf8(c.Number));
            // Reached only when the split did not throw, so a case that expects an error fails
            // here, before its null parts are used.
            ASSERT_EQ(c.Error, nullptr);
            EXPECT_EQ(k.Area, QString::fromUtf8(c.Area));
            EXPECT_EQ(k.Kvartal, QString::fromUtf8(c.Kvartal));
            EXPECT_EQ(k.Num, QString::fromUtf8(c.Num));
        } catch (const EOrmelError& e) {
            // The opposite check: a refusal of a number that should have been accepted fails with
            // the message received.
            ASSERT_NE(c.Error, nullptr) << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Error));
        }
    }
}

// Takes one new card through three choices in turn: nothing, a plot already linked, and a good
// plot that is then saved. The first two must leave the card untouched, which is why the same card
// can serve for the third.
TEST_F(ZerevCardImportTest, APlotChosenInTheRegisterFillsTheNewCardAndIsLinkedAfterTheSave)
{
    TMainReestrPage* page = List(5);
    ASSERT_NE(page, nullptr);
    auto card = std::make_unique<client::objects::TLandCardFrm>();
    ASSERT_TRUE(card->Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 3));
    card->show();

    // nothing chosen: nothing changes, and the menu item is there in the add mode only
    Holders(nullptr, nullptr, 1);
    QMenu menu;
    client::objects::FillLandOperationsMenu(*card, menu);
    QAction* item = ImportItem(menu);
    ASSERT_NE(item, nullptr) << "the library is beside the program";
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_TRUE(card->ZEREV_ID.isEmpty());
    EXPECT_TRUE(card->CDS->FieldByName(QStringLiteral("Descript")).IsNull());

    // a card already linked here is refused before anything changes
    auto linked = Plot(QStringLiteral("66:41:204016:15"));
    linked->SetInt(QStringLiteral("OLV_ID"), 201);
    THeld held1(std::move(linked));
    Holders(nullptr, &held1, 1);
    // Called directly and not through the menu item, so that the exception reaches the test as
    // text. A filled OLV_ID is what makes the import refuse, and its value 201 ends up in the
    // message.
    EXPECT_EQ(Error([&] { ci::ImportLandFromZEREV(*card, card->ZEREV_ID); }),
        QStringLiteral("Выбранный земельный участок уже существует. Код карточки: 201"));
    // The holder is given back exactly once on the refusal path too, although the import leaves by
    // an exception.
    EXPECT_EQ(held1.Released, 1);
    EXPECT_TRUE(card->CDS->FieldByName(QStringLiteral("Descript")).IsNull());

    THeld held(Plot(QStringLiteral("66:41:204016:15")));
    Holders(nullptr, &held, 1);
    // Created before the import so that it gathers the messages of both the import and the save;
    // they are printed when a later check fails.
    MessageLog messages;
    item->trigger();
    EXPECT_EQ(held.Released, 1);
    EXPECT_EQ(card->ZEREV_ID, QStringLiteral("7c1f0a52-0000-4000-8000-000000000066"));
    db::TDataSet& r = *card->CDS;
    EXPECT_EQ(r.FieldByName(QStringLiteral("Descript")).AsString(), QStringLiteral("Для размещения склада"));
    // The number 66:41:204016:15 is split into "66:41:", "0204016:" and "15". The last part goes
    // into KNum, and the first two find the quarter added in SetUp, which gives 66.
    EXPECT_EQ(r.FieldByName(QStringLiteral("KNum")).AsString(), QStringLiteral("15"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("SpKvartal_ID")).AsInteger(), 66);
    // saved: the plot is linked in the register and in the link table, the mark goes
    const int id = r.FieldByName(QStringLiteral("ID")).AsInteger();
    // Removes links left for this identifier by earlier tests, so the single row counted below can
    // only come from this save.
    Sql("delete from GU_LinkedIDs where ZEREV_ID = '7c1f0a52-0000-4000-8000-000000000066'; select 1");
    messages.Texts.clear();
    card->Press(card->SaveBtn);
    ASSERT_EQ(Sql("select count(*) from Land where ID = " + std::to_string(id)), "1")
        << (Errors + Warnings + Infos + TitledBoxes + messages.Texts).join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(
        Sql("select Prim || '|' || KNum || '|' || SpKvartal_ID from Land where ID = " + std::to_string(id)), "из VADAZ|15|66")
        << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from GU_LinkedIDs where TableName = 'Land' and OLV_ID = " + std::to_string(id)
                  + " and ZEREV_ID = '7c1f0a52-0000-4000-8000-000000000066'"),
        "1");
    // ZEREV_ID on the card is the mark that a link is still to be made. The library answered 1, so
    // the link was written and the mark cleared; a second save would not link again.
    EXPECT_TRUE(card->ZEREV_ID.isEmpty());
}

// Covers two ways an import stays unfinished: an error halfway through filling the card, and a
// link that the register does not accept.
TEST_F(ZerevCardImportTest, AFifthPartOfTheNumberIsRefusedAndADeclinedLinkKeepsTheMark)
{
    TMainReestrPage* page = List(5);
    ASSERT_NE(page, nullptr);
    client::objects::TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 3));
    card.show();
    THeld held(Plot(QStringLiteral("66:41:0204016:15:7")));
    // The answer 0 makes the library decline the link requested further down.
    Holders(nullptr, &held, 0);
    MessageLog messages;
    EXPECT_EQ(Error([&] { ci::ImportLandFromZEREV(card, card.ZEREV_ID); }), QStringLiteral("Некорректный кадастровый номер"));
    // the steps before stay: the card's own cancel drops them
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Descript")).AsString(), QStringLiteral("Для размещения склада"));

    // the register declines the link: nothing is written, the mark stays for the next save
    card.CDS->FieldByName(QStringLiteral("KNum")).SetAsString(QStringLiteral("9"));
    card.CDS->FieldByName(QStringLiteral("SpKvartal_ID")).SetAsInteger(66);
    const int id = card.CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    // Calls the link step by itself, without saving the card, so that only the declined answer is
    // tested.
    ci::LinkLandToZEREV(card, card.ZEREV_ID);
    // The import that failed on the number had already set the mark, and the declined link must
    // leave it as it was.
    EXPECT_FALSE(card.ZEREV_ID.isEmpty());
    EXPECT_EQ(Sql("select count(*) from GU_LinkedIDs where TableName = 'Land' and OLV_ID = " + std::to_string(id)), "0");
    // The card was never saved, so its pending values are dropped before it is destroyed.
    card.CancelUpdatesCDS();
}

// The two refusals come first, on a card that is still empty, and then the same card is filled.
// Unlike the plot card, the subject card keeps its import item as a member, and its state is
// checked after the operations menu is refreshed.
TEST_F(ZerevCardImportTest, ASubjectWithoutAShortNameTakesItsFullNameAndAKnownOneIsRefused)
{
    TMainReestrPage* page = List(7);
    ASSERT_NE(page, nullptr);
    client::subjects::TUrFizCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, false, 0, 0, 0, true, true, 7, 16, 3));
    card.show();
    ASSERT_TRUE(card.ZerevImportItem != nullptr);
    card.RefreshOperationsMenu();
    EXPECT_TRUE(card.ZerevImportItem->isVisible());
    EXPECT_TRUE(card.ZerevImportItem->isEnabled());

    // This card has an OLV_ID but no ZEREV_ID, and the message expected is the one about an
    // existing subject: the import has to check for a known card before it checks for a missing
    // identifier.
    auto known = std::make_unique<cz::CardSubject>();
    known->SetInt(QStringLiteral("OLV_ID"), 306);
    THeld held1(std::move(known));
    Holders(&held1, nullptr, 0);
    EXPECT_EQ(Error([&] { ci::ImportSubjectFromZEREV(card, card.ZEREV_ID); }),
        QStringLiteral("Выбранный субъект уже существует. Код карточки субъекта: 306"));
    // With neither identifier set, the check for a known card passes and the missing ZEREV_ID is
    // what stops the import.
    auto noId = std::make_unique<cz::CardSubject>();
    THeld held2(std::move(noId));
    Holders(&held2, nullptr, 0);
    EXPECT_EQ(Error([&] { ci::ImportSubjectFromZEREV(card, card.ZEREV_ID); }),
        QStringLiteral("Не указан идентификатор субъекта в VADAZ!"));

    auto s = std::make_unique<cz::CardSubject>();
    s->SetText(QStringLiteral("ZEREV_ID"), QStringLiteral("5d2e0a52-0000-4000-8000-000000000066"));
    // Only the full name is given. With no short name in the record the import puts this text into
    // both Name and FullName, which the checks below compare with each other.
    s->SetText(QStringLiteral("Name_"), QStringLiteral("Общество с ограниченной ответственностью «Берег»"));
    s->SetText(QStringLiteral("INN"), QStringLiteral("6141000066"));
    s->SetText(QStringLiteral("Chief"), QStringLiteral("Крылов А. В."));
    THeld held(std::move(s));
    Holders(&held, nullptr, 0);
    MessageLog messages;
    card.ZerevImportItem->trigger();
    EXPECT_EQ(card.ZEREV_ID, QStringLiteral("5d2e0a52-0000-4000-8000-000000000066"));
    db::TDataSet& r = *card.CDS;
    EXPECT_EQ(
        r.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Общество с ограниченной ответственностью «Берег»"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("FullName")).AsString(), r.FieldByName(QStringLiteral("Name")).AsString());
    EXPECT_EQ(r.FieldByName(QStringLiteral("INN")).AsString(), QStringLiteral("6141000066"));
    EXPECT_EQ(r.FieldByName(QStringLiteral("Dir")).AsString(), QStringLiteral("Крылов А. В."));
    // the phones the card had before are gone even though the register's card has none
    db::TDataSet* tel = card.DetailDataSet(QStringLiteral("Tel"));
    ASSERT_NE(tel, nullptr);
    // The detail rows are replaced, not merged: a chosen subject without phones leaves the list
    // empty.
    EXPECT_EQ(tel->RecordCount(), 0);
    card.CancelUpdatesCDS();
}

namespace {

// A document as the plot's list holds it, wrapped in a relation record. AType is stored as
// Ref59_ID and arrives in the saved row as SpDocType_ID. The setters take ownership of the date
// and of the document, so d must not be used after it is moved.
std::unique_ptr<cz::CardDocumentRelation> DocumentElement(const QString& ANumber, const QDate& ADate, int AType)
{
    auto d = std::make_unique<cz::CardDocument>();
    d->SetText(QStringLiteral("Number"), ANumber);
    d->SetDateTime(QStringLiteral("Date"), std::make_unique<QDateTime>(ADate.startOfDay()));
    d->SetInt(QStringLiteral("Ref58_ID"), 1);
    d->SetInt(QStringLiteral("Ref59_ID"), AType);
    auto relation = std::make_unique<cz::CardDocumentRelation>();
    relation->SetRecord(QStringLiteral("CardDocument"), std::move(d));
    return relation;
}

} // namespace

// The whole plot: two documents, a coefficient list without the area but with the cadastral cost kind,
// a land category dated and based on the second document, a commission taken off control, an address of
// the demo's books and one whose region the books lack. All of it reaches the database with the save.
TEST_F(ZerevCardImportTest, APlotWithACategoryCoefficientsDocumentsAndAddressesIsSavedWithAllOfThem)
{
    // the demo's plot cards show the pages of their addresses, auctions, classification, coefficients, documents,
    // commissions, maps, land control and owners
    ASSERT_EQ(Sql("select string_agg(d.Alias, ' ' order by d.Alias) from design.ReestrDockLinks l "
                  "join design.SpDocks d on d.ID = l.SpDocks_ID where l.Reestr_ID = 20"),
        "Adr Auction Classification Com Docs Koef Map MZK Owners");
    TMainReestrPage* page = List(5);
    ASSERT_NE(page, nullptr);
    auto card = std::make_unique<client::objects::TLandCardFrm>();
    ASSERT_TRUE(card->Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 3));
    card->show();

    auto plot = Plot(QStringLiteral("66:41:204016:27"));
    auto docs = std::make_unique<cz::ArrayOfCardDocumentRelation>();
    // The order of the two documents counts, because other parts of the plot refer to them by
    // position: В-1 is 0 and П-66 is 1.
    docs->Append(DocumentElement(QStringLiteral("В-1"), QDate(2019, 3, 5), 5));
    docs->Append(DocumentElement(QStringLiteral("П-66"), QDate(2020, 6, 1), 1));
    plot->SetRecord(QStringLiteral("Documents"), std::move(docs));
    auto coefficients = std::make_unique<cz::ArrayOfCoefficient>();
    auto cost = std::make_unique<cz::Coefficient>();
    cost->SetInt(QStringLiteral("Ref2_ID"), 15);
    cost->SetDouble(QStringLiteral("Value"), 987654.32);
    // A position in the document list counted from zero, not a database key: 1 means П-66. After
    // the save the coefficient row must hold the ID that this document received in Docs.
    cost->SetInt(QStringLiteral("DocumentID"), 1);
    coefficients->Append(std::move(cost));
    plot->SetRecord(QStringLiteral("Coefficients"), std::move(coefficients));
    plot->SetDouble(QStringLiteral("CadastralCost"), 111.0); // the list has the kind: no second row
    plot->SetInt(QStringLiteral("Ref43_ID"), 3);
    // The registration date and its basis document go to the plot's own row, as BegDat and
    // DocsIn_ID. The land category has a separate pair below, which goes to the KatZem row.
    plot->SetDateTime(QStringLiteral("DateOfRegistration"), std::make_unique<QDateTime>(QDate(2020, 6, 1).startOfDay()));
    plot->SetInt(QStringLiteral("DocumentBaseOfRegistration"), 1);
    plot->SetDateTime(
        QStringLiteral("DateRegistrationLandCategory"), std::make_unique<QDateTime>(QDate(2020, 6, 1).startOfDay()));
    plot->SetInt(QStringLiteral("DocumentBaseOfRegistrationLandCategory"), 1);
    auto commissions = std::make_unique<cz::ArrayOfCommission>();
    // The first pass makes К-1 with control removed, the second К-2 still under control, so both
    // values of the flag are saved: К-1Y and К-2N.
    for (const bool removed : {true, false}) {
        auto c = std::make_unique<cz::Commission>();
        c->SetText(QStringLiteral("Num"), removed ? QStringLiteral("К-1") : QStringLiteral("К-2"));
        c->SetBool(QStringLiteral("IsRemovedControl"), removed);
        c->SetDateTime(QStringLiteral("Date"), std::make_unique<QDateTime>(QDate(2021, 2, removed ? 1 : 2).startOfDay()));
        commissions->Append(std::move(c));
    }
    plot->SetRecord(QStringLiteral("Commissions"), std::move(commissions));
    // the first address from the books: region, city and street by name
    auto* addresses = dynamic_cast<cz::ArrayOfAddress*>(plot->Record(QStringLiteral("Addresses")));
    ASSERT_NE(addresses, nullptr);
    auto known = std::make_unique<cz::Address>();
    known->SetRecord(QStringLiteral("Region"), Level(QStringLiteral("Приречная"), QStringLiteral("обл.")));
    known->SetRecord(QStringLiteral("City"), Level(QStringLiteral("Заречноводск"), QStringLiteral("г.")));
    known->SetRecord(QStringLiteral("Street"), Level(QStringLiteral("Садовая"), QStringLiteral("ул.")));
    known->SetRecord(QStringLiteral("House"), Level(QStringLiteral("7")));
    // SetItem returns the record it replaces. The address with the unknown region leaves place 0
    // for the known one and takes place 1, where the address without a region is dropped. Both
    // remaining addresses are thus looked up, and they are saved with address types 0 and 1.
    std::unique_ptr<cz::TZRecord> unknown = addresses->SetItem(0, std::move(known));
    addresses->SetItem(1, std::move(unknown));

    THeld held(std::move(plot));
    Holders(nullptr, &held, 1);
    MessageLog messages;
    ci::ImportLandFromZEREV(*card, card->ZEREV_ID);
    // the region the books lack: a warning, and the address text with the card's landmark in brackets
    const QString shown = (Warnings + messages.Texts).join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QStringLiteral("\"обл. Дальняя\" в справочнике регионов"))) << shown.toStdString();

    // The category is already on the card before the save, taken from Ref43_ID.
    EXPECT_TRUE(card->CDS->FieldByName(QStringLiteral("SpKatZem_ID")).AsInteger() == 3);

    const int id = card->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    const std::string key = std::to_string(id);
    card->Press(card->SaveBtn);
    ASSERT_EQ(Sql("select count(*) from Land where ID = " + key), "1")
        << (Errors + Warnings + Infos + TitledBoxes + messages.Texts).join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select Descript from Land where ID = " + key), "Для размещения склада");
    EXPECT_EQ(Sql("select string_agg(NDoc || '/' || to_char(DDoc, 'DD.MM.YYYY') || '/' || SpDocType_ID, ',' order by NDoc) "
                  "from Docs where Key_ID = "
                  + key),
        "В-1/05.03.2019/5,П-66/01.06.2020/1");
    // The key of П-66 is known only after the save. It is read once here and then expected
    // wherever the plot referred to document 1; if the document is missing the value is 0 and
    // those checks fail.
    const std::string secondDoc = Sql("select coalesce((select ID from Docs where Key_ID = " + key + " and NDoc = 'П-66'), 0)");
    EXPECT_EQ(
        Sql("select to_char(BegDat, 'DD.MM.YYYY') || '|' || DocsIn_ID from Land where ID = " + key), "01.06.2020|" + secondDoc);
    // the category row, its period and basis document
    EXPECT_EQ(
        Sql("select SpKatZem_ID || '|' || to_char(BegDat, 'DD.MM.YYYY') || '|' || Docs_ID from KatZem where Key_ID = " + key),
        "3|01.06.2020|" + secondDoc);
    // the coefficient rows: the list's cadastral cost with its document, then the area the list lacked
    EXPECT_EQ(Sql("select string_agg(SpKoef_ID || '=' || Val::numeric(20, 2) || '/' || coalesce(Docs_ID::text, '-'), ',' "
                  "order by SpKoef_ID) from LKoef where Key_ID = "
                  + key),
        "1=1250.50/-,15=987654.32/" + secondDoc);
    EXPECT_EQ(Sql("select string_agg(Num || IsRemovedControl, ',' order by Num) from Com where Key_ID = " + key), "К-1Y,К-2N");
    // the plain address form has no region; the street brings its district
    EXPECT_EQ(Sql("select coalesce(SpArea_ID::text, '-') || '|' || SpGorod_ID || '|' || SpStreet_ID || '|' || Dom || '|' || "
                  "coalesce(SpRai_ID::text, '-') from Adr where SpAdrType_ID = 0 and Key_ID = "
                  + key),
        "-|1|2|7|1");
    // Once the region is not found, the town is not stored by its key either, and the whole
    // address becomes text. The region's prefix follows its name while the other levels have it in
    // front, and the missing street leaves an empty place between two commas.
    EXPECT_EQ(Sql("select coalesce(SpArea_ID::text, '-') || '|' || coalesce(SpGorod_ID::text, '-') || '|' || AdrOther from Adr "
                  "where SpAdrType_ID = 1 and Key_ID = "
                  + key),
        "-|-|Дальняя обл., г. Заречноводск,  , д. 12 (за складом)");
    EXPECT_EQ(Sql("select count(*) from GU_LinkedIDs where TableName = 'Land' and OLV_ID = " + key), "1");
}

// The address goes in as the department's address form takes it: the address-register form's row is
// written as it is, with the register's district or none; the extended and the plain form are filled
// through their editors, so each level's step runs as its editor is left: the plain form has no region
// and its street brings the street's district, the extended one keeps the region and takes the
// register's district.
TEST_F(ZerevCardImportTest, TheAddressGoesInAsTheDepartmentsAddressFormTakesIt)
{
    // The two constants choose the form, and the district shows whose value wins: with 3 from the
    // register the extended form saves 3, while the plain form with none saves 1 from the street.
    // A dash in Row stands for null.
    struct Case {
        const char* Name;
        const char* Fias;
        const char* Extended;
        int District; // the register's
        const char* Row; // region|town|street|house|district as saved
        const char* Form; // the address form the card shows
    } cases[] = {
        {"address register", "Y", "N", 0, "1|1|2|7|-", "_AdrFIASFrm"},
        {"extended", "N", "Y", 3, "1|1|2|7|3", "_AdrExFrm"},
        {"plain", "N", "N", 0, "-|1|2|7|1", "_AdrFrm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case saves a plot with the same identifier, so the previous link is removed first.
        // The constants are deleted and inserted anew; the second insert reads max(ID) after the
        // first one, so the two get different keys.
        Sql(std::string("delete from GU_LinkedIDs where ZEREV_ID = '7c1f0a52-0000-4000-8000-000000000066';"
                        "delete from Const where WorkName in ('UseFIASAdr', 'WithAdrEx');"
                        "insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, 1, "
                        "'UseFIASAdr', 'UseFIASAdr', '")
            + c.Fias
            + "', 'Y' from Const; insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify) select max(ID) + 1, "
              "1, 'WithAdrEx', 'WithAdrEx', '"
            + c.Extended + "', 'Y' from Const; select 1");
        // The cache is emptied before the constants are read again; otherwise the values of the
        // previous case could still be used.
        client::services::ClearConstCache();
        // as the main window reads them and registers its detail forms at start
        client::services::ReadSystemConsts();
        // Registration follows the reading of the constants because the address form registered
        // depends on them. The old registrations are cleared so that the form of the previous case
        // does not remain.
        client::ClearDockForms();
        client::RegisterDockForms();
        TMainReestrPage* page = List(5);
        ASSERT_NE(page, nullptr);
        auto card = std::make_unique<client::objects::TLandCardFrm>();
        ASSERT_TRUE(card->Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 3));
        card->show();
        auto plot = Plot(QStringLiteral("66:41:204016:15"));
        auto address = std::make_unique<cz::Address>();
        address->SetRecord(QStringLiteral("Region"), Level(QStringLiteral("Приречная"), QStringLiteral("обл.")));
        address->SetRecord(QStringLiteral("City"), Level(QStringLiteral("Заречноводск"), QStringLiteral("г.")));
        address->SetRecord(QStringLiteral("Street"), Level(QStringLiteral("Садовая"), QStringLiteral("ул.")));
        address->SetRecord(QStringLiteral("House"), Level(QStringLiteral("7")));
        // 0 means that the register names no district.
        address->SetInt(QStringLiteral("Ref65_ID"), c.District);
        auto addresses = std::make_unique<cz::ArrayOfAddress>();
        addresses->Append(std::move(address));
        plot->SetRecord(QStringLiteral("Addresses"), std::move(addresses));
        THeld held(std::move(plot));
        Holders(nullptr, &held, 1);
        MessageLog messages;
        QMenu menu;
        client::objects::FillLandOperationsMenu(*card, menu);
        QAction* item = ImportItem(menu);
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(held.Released, 1);
        auto* adr = dynamic_cast<QWidget*>(card->DetailForm(QStringLiteral("Adr")));
        ASSERT_NE(adr, nullptr);
        // Checks the form itself as well as the saved row, since a wrong form could still save
        // some of the same values.
        EXPECT_EQ(adr->objectName(), QString::fromLatin1(c.Form));
        const std::string key = std::to_string(card->CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        card->Press(card->SaveBtn);
        ASSERT_EQ(Sql("select count(*) from Land where ID = " + key), "1")
            << (Errors + Warnings + Infos + TitledBoxes + messages.Texts).join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(Sql("select coalesce(SpArea_ID::text, '-') || '|' || coalesce(SpGorod_ID::text, '-') || '|' || "
                      "coalesce(SpStreet_ID::text, '-') || '|' || coalesce(Dom, '-') || '|' || coalesce(SpRai_ID::text, '-') "
                      "from Adr where SpAdrType_ID = 0 and Key_ID = "
                      + key),
            c.Row)
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        // The library must let go of the holder before held is destroyed at the end of this pass.
        Holders(nullptr, nullptr, 0);
        // Destroys the card now, ahead of the menu, messages and holder declared after it, and
        // before the next pass registers other forms.
        card.reset();
    }
    // The constants, their cache and the registered forms outlast this test, so they are put back
    // in the same order as in the loop: database, cache, reading, registration. Tests that run
    // later in this process would otherwise get the last case's settings.
    Sql("delete from Const where WorkName in ('UseFIASAdr', 'WithAdrEx'); select 1");
    client::services::ClearConstCache();
    client::services::ReadSystemConsts();
    client::ClearDockForms();
    client::RegisterDockForms();
}

// The rules of auctions, their bidders and documents against a stand-in auction form.
#include "RulesFixture.h"

using namespace ormel;
using namespace ormel::db;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::client::datasets::test;

namespace {

// Stands in for the auction window and records each request to renew a document link's text, so a
// test can check what the rules passed on.
class TStandInAuctionForm : public TStandInWindowOf<IAuctionWindow> {
public:
    struct TLink {
        int32_t ID;
        QString NDoc;
        int32_t Type;
        bool NoDate;
    };
    std::vector<TLink> Links;
    void RefreshDocsLinkDisplayStr(int32_t id, const QString& n, const Variant& type, const Variant& d) override
    {
        // The date is reduced to whether it was empty; its value isn't kept.
        Links.push_back({id, n, type.AsInteger(), d.IsEmptyOrNull()});
    }
};

struct AuctionRules : TAskingRulesFixture {
    TStandInAuctionForm Form;
    TOrmelClientDataSet* Auction = nullptr;
    TOrmelClientDataSet* Bidders = nullptr;
    // Holds the dataset pair of each winner-sum call. The pointers serve for counting and identity
    // checks, not for reading rows later.
    std::vector<std::pair<TDataSet*, TDataSet*>> WinnerSums;
    void SetUp() override
    {
        // The base fixture is set up first, since the datasets, windows and hooks used below come
        // from it. Both datasets must be open before the form gets their pointers.
        TAskingRulesFixture::SetUp();
        Auction = &Open("AuctionCDS_");
        Bidders = &Open("_AuctionBidderCDS");
        Form.DataSets = {{"CDS_", Auction}, {"_BidderCDS", Bidders}};
        Windows.Register("Tek_AuctionFrm", &Form);
        // Replaces the winner-sum calculation with a recorder, so these tests see when the rule
        // calls it and with which datasets, not what sum results.
        Env.Stand.SetAuctionWinnerSum = [this](TDataSet& a, TDataSet& b) { WinnerSums.emplace_back(&a, &b); };
    }
    // The auction row put in by code: no rule asks.
    void AuctionOf(
        const Variant& start, const Variant& cut, const Variant& dat, const Variant& reqBeg = {}, const Variant& reqEnd = {})
    {
        // Switching the controls off is what keeps the rules quiet. It lets a test store an
        // auction they would refuse, such as one with its request period backwards.
        Auction->DisableControls();
        // There is one auction row per test: the first call appends it and later calls overwrite
        // it.
        if (Auction->IsEmpty())
            Auction->Append();
        else
            Auction->Edit();
        Set(*Auction, "ID", 1);
        Set(*Auction, "SpAuctionPravo_ID", 1);
        Set(*Auction, "StartSum", start);
        Set(*Auction, "CutSum", cut);
        Set(*Auction, "Dat", dat);
        // Written on every call, so leaving out the request dates clears those of an earlier call.
        Set(*Auction, "RequestBegDat", reqBeg);
        Set(*Auction, "RequestEndDat", reqEnd);
        Auction->Post();
        Auction->EnableControls();
    }
    void BidderRow(int32_t id, int32_t num, int32_t subj, const char* name)
    {
        // The row is left unposted, so the caller can add further values and choose whether its
        // Post should succeed or be refused.
        Bidders->Append();
        Set(*Bidders, "ID", id);
        Set(*Bidders, "Auction_ID", 1);
        Set(*Bidders, "BidderNum", num);
        Set(*Bidders, "Bidder_ID", subj);
        Set(*Bidders, "BidderName", QString::fromUtf8(name));
    }
};

} // namespace

// An auction needs its purpose and dates in order: request start, request end and consideration,
// then the auction itself.
TEST_F(AuctionRules, AuctionDatesInOrder)
{
    TOrmelClientDataSet& ds = *Auction;
    ds.Append();
    Set(ds, "ID", 1);
    ExpectRefused(ds, QStringLiteral("Цель аукциона обязательно должна быть указана!"));
    Set(ds, "SpAuctionPravo_ID", 2);
    // Each case sets all four dates, so none depends on the one before. Day takes a day of March
    // 2024 unless a month is given: in the fourth case consideration on 28 February comes before
    // requests open on 1 March. The last case puts the end, the consideration and the auction on
    // the same day, which is allowed.
    const struct {
        Variant ReqBeg, ReqEnd, Consider, Dat;
        const char* Message;
        const char* Editor;
    } cases[] = {
        {Day(10), Day(1), {}, {}, "Дата начала приема заявок позже даты окончания!", "RequestBegDatDBEdit"},
        {Day(1), Day(10), {}, Day(5), "Дата проведения аукциона меньше даты окончания приема заявок!", "DatDBEdit"},
        {Day(1), {}, {}, Day(1, 2), "Дата проведения аукциона меньше даты начала приема заявок!", "DatDBEdit"},
        {Day(1), {}, Day(28, 2), Day(20), "Дата рассмотрения заявок меньше даты начала приема заявок!", "DatDBEdit"},
        {Day(1), Day(10), Day(10), Day(10), nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message ? c.Message : "posts");
        Set(ds, "RequestBegDat", c.ReqBeg);
        Set(ds, "RequestEndDat", c.ReqEnd);
        Set(ds, "RequestConsiderDat", c.Consider);
        Set(ds, "Dat", c.Dat);
        if (!c.Message) {
            ds.Post();
            // The accepted case must stay last: once posted, the row is no longer open for the
            // next case's values.
            break;
        }
        ExpectRefused(ds, QString::fromUtf8(c.Message));
        EXPECT_EQ(Form.Focused.last(), c.Editor);
    }
    EXPECT_EQ(ds.State(), dsBrowse);
}

// The deposits of the bidders lie within the request period: an auction whose period leaves one out
// is refused with that bidder current; a bidder outside both ends hears of both.
TEST_F(AuctionRules, DepositsWithinTheRequestPeriod)
{
    AuctionOf(100.0, {}, Day(20));
    // With the controls off the bidders are stored unchecked, leaving the deposit dates to be
    // tested by the auction's own Post.
    Bidders->DisableControls();
    BidderRow(1, 1, 301, "ООО Ромашка");
    Set(*Bidders, "PlatDat", Day(5));
    Bidders->Post();
    BidderRow(2, 3, 302, "ИП Васильев");
    Set(*Bidders, "PlatDat", Day(2));
    Bidders->Post();
    Bidders->EnableControls();
    // Starts on bidder 1, so that ending on bidder 2 after the refusal proves the rule moved the
    // cursor to the offender.
    Bidders->First();

    Auction->Edit();
    Set(*Auction, "RequestBegDat", Day(3));
    Set(*Auction, "RequestEndDat", Day(10));
    // The period 3 to 10 March covers the first deposit, on the 5th, but not the second, on the
    // 2nd. The message names the bidder by BidderNum 3, while the row's ID is 2.
    ExpectRefused(
        *Auction, QStringLiteral("Дата внесения задатка участника № 3 (ИП Васильев) меньше даты начала приема заявок!"));
    EXPECT_EQ(Bidders->FieldByName("ID").AsInteger(), 2);
    Set(*Auction, "RequestBegDat", Day(1));
    Auction->Post();
    EXPECT_EQ(Bidders->FieldByName("ID").AsInteger(), 2); // the walk put the current bidder back

    // an auction put in with its period backwards: a bidder in between is early and late at once
    AuctionOf(100.0, {}, Day(20), Day(10), Day(1));
    // Bidder 2 is still current. A deposit on the 5th is before the start on the 10th and after
    // the end on the 1st, so one Post gives two messages.
    Bidders->Edit();
    Set(*Bidders, "PlatDat", Day(5));
    const size_t shown = Shown.size();
    EXPECT_THROW(Bidders->Post(), EAbort);
    ASSERT_EQ(Shown.size(), shown + 2);
    EXPECT_EQ(Shown[shown].second,
        QStringLiteral("Дата внесения задатка участника № 3 (ИП Васильев) меньше даты начала приема заявок!"));
    EXPECT_EQ(Shown[shown + 1].second,
        QStringLiteral("Дата внесения задатка участника № 3 (ИП Васильев) позже даты окончания приема заявок!"));
    EXPECT_EQ(Bidders->State(), dsEdit);
    // Neither bidders stored with the controls off nor a refused one reach the winner-sum hook.
    EXPECT_TRUE(WinnerSums.empty());
}

// A bidder: named, a final price not under the start (or, when set, the cut-off) price, a winner
// who neither recalled the request nor was refused, dates not after the auction.
TEST_F(AuctionRules, BidderChecks)
{
    AuctionOf(100.0, {}, Day(5));
    TOrmelClientDataSet& ds = *Bidders;
    ds.Append();
    Set(ds, "ID", 1);
    Set(ds, "Auction_ID", 1);
    ExpectRefused(ds, QStringLiteral("Участник аукциона обязательно должен быть указан!"));
    Set(ds, "Bidder_ID", 301);
    Set(ds, "BidderName", QStringLiteral("ООО Ромашка"));
    Set(ds, "BidderNum", 1);
    struct TCase {
        // Just the fields that change. Everything else carries over from the earlier cases, so
        // their order matters: the winner mark set in the third case is what makes the denial in
        // the fourth one a conflict.
        std::vector<std::pair<const char*, Variant>> Values;
        QString Message; // empty: posts
        const char* Editor = nullptr;
    };
    const TCase cases[] = {
        {{{"FinalSum", 99.99}},
            QStringLiteral("Окончательная цена (") + FloatText(99.99) + QStringLiteral(") меньше начальной (100)!"),
            "FinalSumDBEdit"},
        {{{"FinalSum", 100.0}}, {}},
        {{{"IsWinner", "Y"}, {"IsRecallRequest", "Y"}},
            QStringLiteral("Участник не может быть победителем, т.к. заявка отозвана!"), "IsWinnerDBCheckBox"},
        {{{"IsRecallRequest", "N"}, {"IsDeny", "Y"}},
            QStringLiteral("Участник, не допущенный к участию в аукционе,\r\nне может быть победителем!"), "IsWinnerDBCheckBox"},
        {{{"IsWinner", "N"}, {"IsRecallRequest", "Y"}, {"IsDeny", "N"}},
            QStringLiteral("Участник не может быть допущен к участию в аукционе, т.к. заявка отозвана!"), "IsWinnerDBCheckBox"},
        {{{"IsDeny", Variant()}}, {}},
        {{{"IsRecallRequest", "N"}, {"IsWinner", "Y"}, {"SpAuctionDiscReason_ID", 2}},
            QStringLiteral("Участник не может быть победителем, т.к. указана причина отказа!"), "IsWinnerDBCheckBox"},
        {{{"SpAuctionDiscReason_ID", Variant()}, {"RequestDat", Day(6)}},
            QStringLiteral("Дата заявки (06.03.2024) позже даты проведения аукциона (05.03.2024)!"), "RequestDatDBEdit"},
        {{{"RequestDat", Day(5)}, {"PlatDat", Day(7)}},
            QStringLiteral("Дата платежа задатка (07.03.2024) позже даты проведения аукциона (05.03.2024)!"), "PlatDatDBEdit"},
        {{{"PlatDat", Day(4)}}, {}},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(++n);
        // A posted case leaves the row in browse and it must be reopened; a refused one is still
        // open.
        if (ds.State() == dsBrowse)
            ds.Edit();
        for (const auto& [field, value] : c.Values)
            Set(ds, field, value);
        if (c.Message.isEmpty()) {
            ds.Post();
            continue;
        }
        ExpectRefused(ds, c.Message);
        EXPECT_EQ(Form.Focused.last(), c.Editor);
    }
    // with a cut-off price, a price under the start but above the cut-off stands
    AuctionOf(100.0, 90.0, Day(5));
    // The cut-off price now replaces the start price as the lower limit: 95 is under 100 but above
    // 90 and posts, while 85 is refused.
    ds.Edit();
    Set(ds, "FinalSum", 95.0);
    ds.Post();
    ds.Edit();
    Set(ds, "FinalSum", 85.0);
    ExpectRefused(ds, QStringLiteral("Окончательная цена (85) меньше цены отсечения (90)!"));
}

// A second bidder with a taken number, the same subject or a second winner goes back into edit with
// that value cleared; a bidder that stands sets the auction's final price.
TEST_F(AuctionRules, BiddersAreOneOfAKind)
{
    AuctionOf(100.0, {}, Day(20));
    TOrmelClientDataSet& ds = *Bidders;
    BidderRow(1, 3, 301, "ООО Ромашка");
    Set(ds, "IsWinner", "Y");
    ds.Post();
    ASSERT_EQ(WinnerSums.size(), 1u);
    EXPECT_EQ(WinnerSums[0], (std::pair<TDataSet*, TDataSet*> {Auction, Bidders}));

    BidderRow(2, 3, 302, "ИП Васильев");
    ExpectRefused(ds, QStringLiteral("Участник с номером 3 уже имеется:\r\n\"ООО Ромашка\""), true);
    EXPECT_TRUE(ds.FieldByName("BidderNum").IsNull());
    // The second row stays current after the refusal, so the corrections below go to it and not to
    // the bidder it clashed with.
    EXPECT_EQ(ds.FieldByName("ID").AsInteger(), 2);
    EXPECT_EQ(Form.Focused.last(), "BidderNumDBEdit");
    // Each correction clears one clash and brings in the next: a free number with a taken subject,
    // then a free subject with a second winner.
    Set(ds, "BidderNum", 4);
    Set(ds, "Bidder_ID", 301);
    ExpectRefused(ds, QStringLiteral("Участник ООО Ромашка уже имеется!"), true);
    EXPECT_TRUE(ds.FieldByName("Bidder_ID").IsNull());
    // The name is cleared along with the subject's ID, so no name is left without its subject.
    EXPECT_TRUE(ds.FieldByName("BidderName").IsNull());
    Set(ds, "Bidder_ID", 302);
    Set(ds, "BidderName", QStringLiteral("ИП Васильев"));
    Set(ds, "IsWinner", "Y");
    ExpectRefused(ds, QStringLiteral("Участник с признаком \"Победитель\" уже имеется:\r\n\"ООО Ромашка\""), true);
    EXPECT_TRUE(ds.FieldByName("IsWinner").IsNull());
    // Still one call: none of the three refused attempts set the final price.
    EXPECT_EQ(WinnerSums.size(), 1u);
    Set(ds, "IsWinner", "N");
    ds.Post();
    // The hook runs for a bidder who isn't the winner as well, and again below when a bidder is
    // deleted.
    EXPECT_EQ(WinnerSums.size(), 2u);
    EXPECT_EQ(ds.RecordCount(), 2);
    ds.Delete();
    EXPECT_EQ(WinnerSums.size(), 3u);
}

// The valuation document, a basis of the auction and a representative's document cannot be
// deleted; another can. A saved document renews the texts of the links that name it.
TEST_F(AuctionRules, AuctionDocuments)
{
    TOrmelMemDataSet links;
    links.FieldDefs().Add("Docs_ID", TFieldType::ftInteger);
    links.CreateDataSet();
    links.AppendRecord({int32_t(12)});
    Form.DataSets["_DocsLinkCDS"] = &links;
    AuctionOf(100.0, {}, Day(20));
    Auction->Edit();
    Set(*Auction, "StartSumDoc_ID", 11);
    Auction->Post();
    // The documents a representative relies on. The hook answers true when a document is not in
    // this list, so just 13 is held back by it.
    std::vector<int32_t> referenced {13};
    Env.Stand.DocNotReferenced
        = [&](TDataSet& docs, TDataSet& detail, TDataSet* master, const QString& field, const QString& key) {
              EXPECT_EQ(&detail, Bidders);
              EXPECT_EQ(master, Auction);
              EXPECT_EQ(field, "EnvoyDocs_ID");
              EXPECT_EQ(key, "Auction_ID");
              return std::find(referenced.begin(), referenced.end(), docs.FieldByName("ID").AsInteger()) == referenced.end();
          };
    Windows.Register("Tek_DocFrm", nullptr);
    TOrmelClientDataSet& ds = Open("_AuctionDocsCDS");
    // One document for each outcome: 11 is the valuation document, 12 is named by a link row, 13
    // is a representative's and 14 is free to delete.
    for (int32_t id : {11, 12, 13, 14}) {
        ds.Append();
        Set(ds, "Id", id);
        Set(ds, "Key_ID", 1);
        Set(ds, "NDoc", QString::number(id));
        Set(ds, "SpDocType_ID", 2);
        ds.Post();
    }
    ASSERT_EQ(Form.Links.size(), 4u);
    EXPECT_EQ(Form.Links.back().ID, 14);
    EXPECT_EQ(Form.Links.back().NDoc, "14");
    EXPECT_EQ(Form.Links.back().Type, 2);
    // The loop above sets no document date, so the link is renewed with an empty one.
    EXPECT_TRUE(Form.Links.back().NoDate);

    const struct {
        int32_t ID;
        // The kind is checked along with the text, because the basis document is refused with an
        // error and the other two with warnings.
        TDSMessageKind Kind;
        const char* Message;
    } refused[] = {
        {11, dmkWarning, "Удаление документа невозможно, так как он является документом оценки!\r\n\r\n Удаление не выполнено!"},
        {12, dmkError,
            "Удаление документа невозможно, так как он является основанием для проведения аукциона!\r\n\r\n Удаление не "
            "выполнено!"},
        {13, dmkWarning,
            "Удаление документа невозможно, так как он является документом-основанием представителя участника "
            "аукциона.\r\n\r\nУдаление не выполнено!"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.ID);
        ASSERT_TRUE(ds.Locate("Id", r.ID));
        EXPECT_THROW(ds.Delete(), EAbort);
        EXPECT_EQ(LastMessage(), QString::fromUtf8(r.Message));
        EXPECT_EQ(Shown.back().first, r.Kind);
    }
    ASSERT_TRUE(ds.Locate("Id", int32_t(14)));
    ds.Delete();
    // Three of the four remain: the refused deletions removed nothing and 14 is gone.
    EXPECT_EQ(ds.RecordCount(), 3);
}

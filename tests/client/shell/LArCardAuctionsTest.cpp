// The land-lease card's auctions: the sums and the bidders' flags, and the auctions page over the demo database.
#include "LArCardFixture.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::TLArCardFrm;

// The sums are exact and rounded once to the kopeck, a half kopeck away from zero; the step from the start
// price to whole units, halves to the even unit.
TEST(AuctionSums, HalfKopecksGoAwayFromZero)
{
    using client::leases::TAuctionSums;
    // Parsing the text keeps the input an exact decimal. As a double, 1.15 is slightly less than
    // 1.15, so half of it would fall below 0.575 and could round down. EXPECT is used because
    // ASSERT cannot stand in a lambda that returns a value.
    auto dec = [](const char* AText) {
        Decimal d;
        EXPECT_TRUE(Decimal::TryParse(QString::fromLatin1(AText), d)) << AText;
        return Variant(d);
    };
    // Comparing text also checks the number of digits: 616 and 616.50 are different results here.
    // An empty value shows as a dash.
    auto text
        = [](const Variant& AValue) { return AValue.IsEmptyOrNull() ? QStringLiteral("-") : AValue.AsDecimal().ToString(); };
    struct TCase {
        const char* Start;
        const char* Percent; // of the advance, the step and the cut-off price alike
        const char* Advance; // and the cut-off price
        const char* Step; // from the start price
        const char* StepFromPercent;
    };
    // The step appears twice because its rounding depends on what changed. For 12330 at 5 percent
    // the product is 616.5: a new start price gives the step 616, the even unit, while a changed
    // percentage gives 616.50. For 0.01 at 50 percent, 0.005 becomes 0.01 to the kopeck but 0 in
    // whole units.
    const TCase cases[] = {
        {"1.15", "50", "0.58", "1", "0.58"}, // 0.575
        {"1.05", "50", "0.53", "1", "0.53"}, // 0.525
        {"10.07", "25", "2.52", "3", "2.52"}, // 2.5175
        {"12330", "5", "616.50", "616", "616.50"}, // the step's half to the even unit
        {"12345.05", "5", "617.25", "617", "617.25"}, // 617.2525
        {"0.01", "50", "0.01", "0", "0.01"},
    };
    for (const TCase& t : cases) {
        TAuctionSums s;
        s.StartSum = dec(t.Start);
        s.AdvancePercent = dec(t.Percent);
        s.StepPercent = dec(t.Percent);
        // The percentages already set win over the 20 and 5 passed here: 1.15 with 50 percent
        // gives an advance of 0.58, where 20 percent would give 0.23. The cut-off percentage is
        // the last argument, since it is not set on the structure beforehand.
        s.StartSumChanged(20, 5, true, QString::fromLatin1(t.Percent).toDouble());
        EXPECT_EQ(text(s.AdvanceSum), QString::fromLatin1(t.Advance)) << t.Start;
        EXPECT_EQ(text(s.CutSum), QString::fromLatin1(t.Advance)) << t.Start;
        EXPECT_EQ(text(s.StepSum), QString::fromLatin1(t.Step)) << t.Start;
        // This replaces the whole-unit step left by the start price, so the order of the two calls
        // matters to the expected values.
        s.StepPercentChanged();
        EXPECT_EQ(text(s.StepSum), QString::fromLatin1(t.StepFromPercent)) << t.Start;
    }
    // a percentage from a sum, to two digits, halves away from zero
    TAuctionSums p;
    // One of three is 33.333 percent and goes down to 33.33; two of three is 66.666 and goes up to
    // 66.67.
    p.StartSum = dec("3");
    p.AdvanceSum = dec("1");
    p.AdvanceSumChanged();
    EXPECT_EQ(text(p.AdvancePercent), QStringLiteral("33.33"));
    p.StepSum = dec("2");
    p.StepSumChanged();
    EXPECT_EQ(text(p.StepPercent), QStringLiteral("66.67"));
    // The same structure is used again, so the old 33.33 must be overwritten. One of 20000 is
    // exactly 0.005 percent, a half that goes away from zero to 0.01.
    p.StartSum = dec("20000");
    p.AdvanceSum = dec("1"); // 0.005 %
    p.AdvanceSumChanged();
    EXPECT_EQ(text(p.AdvancePercent), QStringLiteral("0.01"));
}

// Here no percentage is set beforehand, so the defaults passed to StartSumChanged apply, in
// contrast to the table of the rounding test. The values follow the whole life of a price:
// entered, rounded, zero and then removed.
TEST(AuctionSums, TheStepAdvanceAndCutOffFollowTheStartPrice)
{
    using client::leases::TAuctionSums;
    TAuctionSums s;
    s.StartSum = Variant(1000000.0);
    // From 1000000 the 5 percent step is 50000, the 20 percent advance 200000 and the 50 percent
    // cut-off 500000. The default advance percentage is also written back to the structure.
    s.StartSumChanged(20, 5, true, 50);
    EXPECT_DOUBLE_EQ(s.StepSum.AsFloat(), 50000.0);
    EXPECT_DOUBLE_EQ(s.AdvanceSum.AsFloat(), 200000.0);
    EXPECT_DOUBLE_EQ(s.CutSum.AsFloat(), 500000.0);
    EXPECT_DOUBLE_EQ(s.AdvancePercent.AsFloat(), 20.0);

    TAuctionSums odd;
    odd.StartSum = Variant(12345.0);
    // The third argument switches the cut-off price; with false it stays empty although a
    // percentage of 50 is still passed.
    odd.StartSumChanged(20, 5, false, 50);
    EXPECT_DOUBLE_EQ(odd.StepSum.AsFloat(), 617.0) << "617.25 to whole units";
    EXPECT_TRUE(odd.CutSum.IsEmptyOrNull()) << "no cut-off price but for a sale by public offer";
    odd.StepPercent = Variant(5.0);
    odd.StepPercentChanged();
    EXPECT_DOUBLE_EQ(odd.StepSum.AsFloat(), 617.25) << "a step from its percentage is not rounded";
    TAuctionSums even;
    even.StartSum = Variant(12350.0); // 617.5: halves go to the even unit
    even.StartSumChanged(20, 5, false, 50);
    EXPECT_DOUBLE_EQ(even.StepSum.AsFloat(), 618.0);

    TAuctionSums zero;
    zero.StartSum = Variant(0.0);
    zero.AdvanceSum = Variant(1000.0);
    // No percentage can be taken of a zero price, so the result is left empty rather than divided
    // by zero.
    zero.AdvanceSumChanged();
    EXPECT_TRUE(zero.AdvancePercent.IsEmptyOrNull());
    // This structure still holds the sums worked out for 1000000, so the checks show that losing
    // the price clears derived values and does not leave stale ones.
    s.StartSum = Variant::Null();
    s.StartSumChanged(20, 5, true, 50);
    EXPECT_TRUE(s.StepSum.IsEmptyOrNull());
    EXPECT_TRUE(s.AdvanceSum.IsEmptyOrNull());
    EXPECT_TRUE(s.AdvancePercent.IsEmptyOrNull());

    // Both sides are trimmed before they are compared, and the message shows the trimmed number: "
    // 7 " meets "7 " and is reported as 7.
    EXPECT_EQ(client::leases::AuctionNumberRefusal(QStringLiteral(" 7 "), {QStringLiteral("5"), QStringLiteral("7 ")}),
        QStringLiteral("Аукцион/торги с номером 7 уже имеется!"));
    EXPECT_EQ(client::leases::AuctionNumberRefusal(QStringLiteral("8"), {QStringLiteral("7")}), QString());
    // A blank number is not a duplicate, even beside another blank one, so several auctions may
    // wait for their numbers.
    EXPECT_EQ(client::leases::AuctionNumberRefusal(QStringLiteral(" "), {QStringLiteral(" ")}), QString());
}

// Every row of the table sets up the flags, makes one change and compares the flags, the number of
// prompts and the two requests to the form. The structure has no window of its own: it asks
// through a callback, which lets the test answer in the user's place.
TEST(BidderFlags, TheThreeFlagsKeepOneAnotherConsistent)
{
    using client::leases::TBidderFlag;
    using client::leases::TBidderFlags;
    // flags before as winner/deny/recall, the payment date and reason, the change, the answer, flags after
    struct Case {
        const char* Name;
        bool W, D, R, Pay, Reason;
        TBidderFlag Flag;
        bool On, Answer;
        bool WAfter, DAfter, RAfter;
        int Questions; // questions and warnings put
        bool ClearReason = false, Focus = false;
    };
    // Deny switched off means admitting the bidder. A warning leaves the flags as they were, even
    // in rows whose answer is yes, while a question lets the answer decide. Refusing to drop a
    // withdrawal also sets Deny: the row starts with Recall alone and ends with Deny and Recall.
    const Case cases[] = {
        {"winner, admitted", false, false, false, true, false, TBidderFlag::Winner, true, true, true, false, false, 0},
        {"winner not admitted, unpaid: warned", false, true, false, false, false, TBidderFlag::Winner, true, true, false, true,
            false, 1},
        {"winner not admitted with a reason: warned", false, true, false, true, true, TBidderFlag::Winner, true, true, false,
            true, false, 1},
        {"winner not admitted, paid: admitted on yes", false, true, false, true, false, TBidderFlag::Winner, true, true, true,
            false, false, 1},
        {"winner not admitted, paid: cancel keeps it out", false, true, false, true, false, TBidderFlag::Winner, true, false,
            false, true, false, 1},
        {"winner withdrawn but admitted: yes drops the withdrawal", false, false, true, true, false, TBidderFlag::Winner, true,
            true, true, false, false, 1},
        {"winner withdrawn: no keeps it withdrawn and out", false, false, true, true, false, TBidderFlag::Winner, true, false,
            false, true, true, 1},
        {"not admitted drops the winner", true, false, false, true, false, TBidderFlag::Deny, true, true, false, true, false, 0},
        {"admit unpaid: warned, focus on the date", false, true, false, false, false, TBidderFlag::Deny, false, true, false, true,
            false, 1, false, true},
        {"admit with a reason: yes clears it", false, true, false, true, true, TBidderFlag::Deny, false, true, false, false,
            false, 1, true},
        {"admit with a reason: cancel keeps it out", false, true, false, true, true, TBidderFlag::Deny, false, false, false, true,
            false, 1},
        {"admit paid", false, true, false, true, false, TBidderFlag::Deny, false, true, false, false, false, 0},
        {"withdrawn: neither winner nor admitted", true, false, false, true, false, TBidderFlag::Recall, true, true, false, true,
            true, 0},
    };
    for (const Case& c : cases) {
        // Flags not named here keep their defaults, so ClearReason and FocusPlatDat can only be
        // set by the change under test.
        TBidderFlags f {.Winner = c.W, .Deny = c.D, .Recall = c.R, .HasPlatDat = c.Pay, .HasReason = c.Reason};
        int asked = 0;
        // An empty button list marks a plain warning, which returns false whatever the row's
        // answer is. Both kinds are counted, so an extra or a lost prompt fails the row.
        f.Changed(c.Flag, c.On, [&](const QString&, const QStringList& AButtons) {
            ++asked;
            return !AButtons.isEmpty() && c.Answer;
        });
        EXPECT_EQ(std::tuple(f.Winner, f.Deny, f.Recall), std::tuple(c.WAfter, c.DAfter, c.RAfter)) << c.Name;
        EXPECT_EQ(asked, c.Questions) << c.Name;
        EXPECT_EQ(f.ClearReason, c.ClearReason) << c.Name;
        EXPECT_EQ(f.FocusPlatDat, c.Focus) << c.Name;
    }
    // a new bidder is out until it pays; a reason takes it out again and loses it the win
    TBidderFlags f {.Deny = true};
    // The payment date alone lifts the refusal here, because neither a reason nor a withdrawal
    // stands against it.
    f.PlatDatChanged(true);
    EXPECT_FALSE(f.Deny);
    f.Winner = true;
    // The test does not set HasReason itself, yet the payment date entered again below no longer
    // admits the bidder; ReasonChanged therefore has to leave the reason recorded as well as
    // change the two flags.
    f.ReasonChanged();
    EXPECT_TRUE(f.Deny);
    EXPECT_FALSE(f.Winner);
    f.PlatDatChanged(true);
    EXPECT_TRUE(f.Deny) << "a reason for refusal keeps it out";
    TBidderFlags emptied;
    // Starting with no flag set, a missing payment date is enough to refuse the bidder.
    emptied.PlatDatChanged(false);
    EXPECT_TRUE(emptied.Deny);
    TBidderFlags withdrawn {.Deny = true, .Recall = true};
    withdrawn.PlatDatChanged(true);
    EXPECT_TRUE(withdrawn.Deny) << "a withdrawn application is not admitted by its payment";
}

// Takes one new auction with one bidder through the page's own handlers and saves it with the
// card. The values are checked twice: in the datasets while the card is open, and by queries after
// it is destroyed, when only the database can supply them.
TEST_F(LArCardTest, TheAuctionsPageKeepsTheContractsAuctionsAndBidders)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    // Declared outside the block because the queries need the ID after the card and its datasets
    // are gone.
    int newAuction = 0;
    {
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, page, 2));
        card.show();
        card.PageControl->setCurrentWidget(card.AuctionTab);
        // The cast gives null if the card has no such sub-form or it is of another type, and the
        // assertion below stops the test before it is used.
        auto* auctions = dynamic_cast<client::leases::T_AuctionFrm*>(card.SubForm(QStringLiteral("Auction")));
        ASSERT_NE(auctions, nullptr);
        ASSERT_EQ(auctions->CDS_->RecordCount(), 1) << "the demo auction of the lease right";
        EXPECT_EQ(Text(auctions->CDS_, "AuctionNum"), QStringLiteral("ЗУ-2023/07"));
        // the percentages of its sums and the bidders by their subjects' names
        EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("StepPercent")).AsFloat(), 5.0);
        EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("AdvancePercent")).AsFloat(), 20.0);
        EXPECT_EQ(auctions->CDS_->FieldByName(QStringLiteral("Linked")).AsInteger(), 0);
        ASSERT_NE(auctions->BidderCDS, nullptr);
        EXPECT_EQ(auctions->BidderCDS->RecordCount(), 2);
        EXPECT_EQ(Text(auctions->BidderCDS, "BidderName"), QStringLiteral("Брагин Кирилл Львович"));

        // a new auction: lot 1, the default percentages, the sums of its start price
        ASSERT_TRUE(auctions->AddRow());
        // The row has its ID before it is saved, and the save must keep it: the queries at the end
        // look the auction up by this number.
        newAuction = auctions->CDS_->FieldByName(QStringLiteral("ID")).AsInteger();
        EXPECT_EQ(auctions->CDS_->FieldByName(QStringLiteral("LotNum")).AsInteger(), 1);
        EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("AdvancePercent")).AsFloat(), 20.0);
        auctions->CDS_->FieldByName(QStringLiteral("SpAuctionPravo_ID")).SetAsInteger(1);
        // The way to sell is filled in before the start price, since a cut-off price is worked out
        // only for a sale by public offer. The 500000 expected below depends on it.
        auctions->CDS_->FieldByName(QStringLiteral("SpAuctionWayToSell_ID")).SetAsInteger(3);
        auctions->CDS_->FieldByName(QStringLiteral("Dat")).SetValue(Variant(TDateTime::EncodeDate(2025, 3, 1)));
        Variant start {1000000.0};
        QString error;
        bool valid = true;
        // The handler is called directly, without typing into the editor; its effect is read from
        // the three sums it derives in the auction row.
        auctions->StartSumDBEdit->OnValidate(auctions->StartSumDBEdit, start, error, valid);
        EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("StepSum")).AsFloat(), 50000.0);
        EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("AdvanceSum")).AsFloat(), 200000.0);
        EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("CutSum")).AsFloat(), 500000.0);
        // the number of the other auction is refused and cleared
        Variant number {QStringLiteral("ЗУ-2023/07")};
        // Emptied first, so that the comparison below demands exactly one message, the refusal
        // itself.
        messages.Texts.clear();
        auctions->AuctionNumDBEdit->OnValidate(auctions->AuctionNumDBEdit, number, error, valid);
        EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Аукцион/торги с номером ЗУ-2023/07 уже имеется!")});
        EXPECT_TRUE(auctions->CDS_->FieldByName(QStringLiteral("AuctionNum")).IsNull());
        number = Variant(QStringLiteral("ЗУ-2025/03"));
        // A free number goes through the same handler after the refusal, which shows that the
        // refused attempt does not block the row.
        auctions->AuctionNumDBEdit->OnValidate(auctions->AuctionNumDBEdit, number, error, valid);
        EXPECT_EQ(Text(auctions->CDS_, "AuctionNum"), QStringLiteral("ЗУ-2025/03"));
        // a new bidder is not admitted
        ASSERT_TRUE(auctions->AddBidder());
        EXPECT_EQ(Text(auctions->BidderCDS, "IsDeny"), QStringLiteral("Y"));
        auctions->BidderCDS->FieldByName(QStringLiteral("Bidder_ID")).SetAsInteger(309);
        auctions->BidderCDS->FieldByName(QStringLiteral("BidderNum")).SetAsInteger(1);
        // The bidder row is posted before the save button is pressed, so its fields are no longer
        // in an open edit.
        auctions->BidderCDS->Post();
        card.Press(card.SaveBtn);
        // A card that saved closes itself; one that refused stays visible, and the collected
        // messages tell why.
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select AuctionNum || '|' || StepSum || '|' || AdvanceSum || '|' || CutSum from Auction where ID = "
                  + std::to_string(newAuction)),
        "ЗУ-2025/03|50000.00|200000.00|500000.00");
    // The flag and the subject are joined into one text, so Y309 means that bidder 309 was saved
    // as not admitted. A second bidder would add a comma and another pair.
    EXPECT_EQ(
        Sql("select string_agg(IsDeny || Bidder_ID, ',') from AuctionBidder where Auction_ID = " + std::to_string(newAuction)),
        "Y309");
}

// The card is opened with mode 1 instead of 2, and nothing is added or saved. The percentages and
// the bidders' names must be filled in here too, so their loading may not depend on the card being
// editable.
TEST_F(LArCardTest, TheAuctionsPageInViewModeShowsTheSumsPercentagesAndBidders)
{
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 700000002);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    card.PageControl->setCurrentWidget(card.AuctionTab);
    auto* auctions = dynamic_cast<client::leases::T_AuctionFrm*>(card.SubForm(QStringLiteral("Auction")));
    ASSERT_NE(auctions, nullptr);
    ASSERT_EQ(auctions->CDS_->RecordCount(), 1);
    // The same 5 and 20 percent as in the editing test, for the same demo auction: the mode must
    // not change what is shown.
    EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("StepPercent")).AsFloat(), 5.0);
    EXPECT_DOUBLE_EQ(auctions->CDS_->FieldByName(QStringLiteral("AdvancePercent")).AsFloat(), 20.0);
    EXPECT_EQ(Text(auctions->CDS_, "Linked"), QStringLiteral("0"));
    ASSERT_NE(auctions->BidderCDS, nullptr);
    EXPECT_EQ(Text(auctions->BidderCDS, "BidderName"), QStringLiteral("Брагин Кирилл Львович"));
}

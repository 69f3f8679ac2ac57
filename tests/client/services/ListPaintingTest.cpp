/*
 * Checks the rules that turn a row's plain values into a cell's look, with no widget or dataset
 * involved. A test fills a TReestrRowValues, passes it with the painter, the register kind, the
 * selection and the settings, and compares the returned TCellLook. Parts of a look may be unset,
 * which differs from being set to false: a check on StrikeOut itself asks whether it was set,
 * while one on *StrikeOut reads its value. Today is part of the settings, so nothing here depends
 * on the clock.
 */
#include "client/services/openers/ListPainting.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client::services;

namespace {

// A fixed day that Settings() passes as today and Days() counts from, so both always agree.
const TDateTime KToday = TDateTime::EncodeDate(2024, 6, 15);

// Passing 0 days turns the highlight off. The IDs 77 and 9 are what the tests below put into
// KaznaHolder and Category to get a match.
TPaintSettings Settings(int ADays = 30)
{
    TPaintSettings s;
    s.DaysUntilEndContractForHighlight = ADays;
    s.Kazna_ID = 77;
    s.OsoboCennoeID = 9;
    s.Today = KToday;
    return s;
}

TDateTime Days(int ADelta)
{
    return TDateTime(KToday.Value() + ADelta);
}

} // namespace

TEST(ListPainting, ContractsNearTheirPlannedEndWithoutAnEndDate)
{
    // With the setting at 30 the highlight still holds at 31 days and stops at 32, on both sides
    // of today. For 15 June that means 15 May to 16 July inclusive.
    struct {
        int Delta;
        bool Yellow;
    } cases[] = {{31, true}, {-31, true}, {32, false}, {-32, false}, {0, true}};
    for (const auto& c : cases)
        for (const auto& [painter, kind] : {std::pair {TReestrPainter::List, 5}, std::pair {TReestrPainter::Tree, 4}}) {
            TReestrRowValues row;
            row.PlanEndDat = Days(c.Delta);
            row.State = 2;
            const TCellLook look = PaintReestrCell(painter, kind, row, false, Settings());
            // the state step sets the font; the background stays the highlight's
            EXPECT_EQ(look.Background == ListColors::LightYellow, c.Yellow) << c.Delta;
        }
    TReestrRowValues row;
    // 31 days is within range, so each missing background below is due to the one thing changed
    // for it.
    row.PlanEndDat = Days(31);
    EXPECT_FALSE(PaintReestrCell(TReestrPainter::List, 5, row, false, Settings(0)).Background); // highlighting off
    EXPECT_FALSE(PaintReestrCell(TReestrPainter::List, 5, row, true, Settings()).Background); // selected
    row.EndDat = Days(100); // an end date: no highlight
    EXPECT_FALSE(PaintReestrCell(TReestrPainter::List, 5, row, false, Settings()).Background);
}

TEST(ListPainting, ValidityStrikesOutExceptListRowsInState4)
{
    TReestrRowValues row;
    row.State = 4;
    row.EndDat = Days(-1);
    // The row ended yesterday. State 4 spares it in the list but not in the tree, and with state 2
    // the list strikes it out as well.
    EXPECT_FALSE(*PaintReestrCell(TReestrPainter::List, 5, row, false, Settings()).StrikeOut);
    EXPECT_TRUE(*PaintReestrCell(TReestrPainter::Tree, 4, row, false, Settings()).StrikeOut);
    row.State = 2;
    EXPECT_TRUE(*PaintReestrCell(TReestrPainter::List, 5, row, false, Settings()).StrikeOut);
    // The end date itself still belongs to the period.
    row.EndDat = Days(0);
    EXPECT_FALSE(*PaintReestrCell(TReestrPainter::List, 5, row, false, Settings()).StrikeOut);
    row.Activity = 0; // no active object: outside its period
    EXPECT_TRUE(*PaintReestrCell(TReestrPainter::Grid, 0, row, false, Settings()).StrikeOut);
    row.BegDat = Days(1);
    // With Activity unset again and the end date today, only tomorrow's start can put the row
    // outside its period.
    row.Activity.reset();
    EXPECT_TRUE(*PaintReestrCell(TReestrPainter::Grid, 0, row, false, Settings()).StrikeOut);
}

TEST(ListPainting, BackgroundsByPainter)
{
    TReestrRowValues lockedPledged;
    lockedPledged.Locked = QStringLiteral("Y");
    lockedPledged.Zalog = QStringLiteral("Y");
    // the list takes the first rule, the tree and grid the locked rule last
    for (TReestrPainter p : {TReestrPainter::List, TReestrPainter::Tree, TReestrPainter::Grid})
        EXPECT_EQ(PaintReestrCell(p, 0, lockedPledged, false, Settings()).Background, ListColors::Orange);

    TReestrRowValues debtPledged;
    debtPledged.Dolg = QStringLiteral("Y");
    debtPledged.Zalog = QStringLiteral("Y");
    debtPledged.Bankrot = 0;
    // With both debt and pledge, list and grid agree on silver. Once the pledge is gone they part:
    // with Bankrot at 0 the list gives light yellow and the grid pink.
    EXPECT_EQ(PaintReestrCell(TReestrPainter::List, 0, debtPledged, false, Settings()).Background, ListColors::Silver);
    EXPECT_EQ(PaintReestrCell(TReestrPainter::Grid, 0, debtPledged, false, Settings()).Background, ListColors::Silver);
    debtPledged.Zalog.reset();
    EXPECT_EQ(PaintReestrCell(TReestrPainter::List, 0, debtPledged, false, Settings()).Background, ListColors::LightYellow);
    EXPECT_EQ(PaintReestrCell(TReestrPainter::Grid, 0, debtPledged, false, Settings()).Background, ListColors::Pink);

    TReestrRowValues valuable;
    // Matches OsoboCennoeID in the settings. This background stays on a selected row, unlike the
    // highlight for a planned end.
    valuable.Category = 9;
    const TCellLook selected = PaintReestrCell(TReestrPainter::List, 0, valuable, true, Settings());
    EXPECT_EQ(selected.Background, ListColors::LightYellow);
    EXPECT_TRUE(selected.WindowTextFont);
}

TEST(ListPainting, FontsBoldAndDeleted)
{
    struct {
        int State;
        QColor Font;
    } states[] = {{1, ListColors::Green}, {2, ListColors::Blue}, {3, ListColors::Black}, {4, ListColors::Purple},
        {5, ListColors::Olive}, {21, ListColors::Brown}, {7, ListColors::Grey}};
    for (const auto& s : states) {
        TReestrRowValues row;
        row.State = s.State;
        EXPECT_EQ(PaintReestrCell(TReestrPainter::List, 2, row, false, Settings()).Font, s.Font) << s.State;
        // Closed outweighs the state, so every state in the table turns red.
        row.Closed = QStringLiteral("Y");
        EXPECT_EQ(PaintReestrCell(TReestrPainter::List, 2, row, false, Settings()).Font, ListColors::Red) << s.State;
    }
    TReestrRowValues kazna;
    // Equal to Kazna_ID in the settings, which makes the row bold as long as Kazna itself is
    // unset.
    kazna.KaznaHolder = 77;
    EXPECT_TRUE(*PaintReestrCell(TReestrPainter::List, 0, kazna, false, Settings()).Bold);
    kazna.Kazna = QStringLiteral("N"); // the treasury column decides when it has a value
    EXPECT_FALSE(*PaintReestrCell(TReestrPainter::List, 0, kazna, false, Settings()).Bold);
    // Bold returns although Kazna still says "N": this flag is enough on its own.
    kazna.NeedUNachPlat = QStringLiteral("Y");
    EXPECT_TRUE(*PaintReestrCell(TReestrPainter::List, 0, kazna, false, Settings()).Bold);

    TReestrRowValues deleted;
    deleted.Deleted = true;
    // A lock alone would give orange, as tested above; on a deleted row no background is set.
    deleted.Locked = QStringLiteral("Y");
    const TCellLook d = PaintReestrCell(TReestrPainter::Tree, 1, deleted, false, Settings());
    EXPECT_EQ(d.Font, ListColors::Red);
    EXPECT_TRUE(*d.StrikeOut);
    EXPECT_FALSE(d.Background);
}

TEST(ListPainting, PaymentJournalAndFlags)
{
    // The sums compare by size without sign: -100 against -50 gives the same yellow as 100 against
    // 50. Blanks and the currency sign are skipped, so "1 000,5" equals "1000,5". Nothing is
    // rounded to two places, as 100,0001 still beats 100.
    struct {
        const char *Sum1, *Sum2;
        QColor Background;
    } cases[] = {{"-100", "-50", ListColors::LightYellow}, {"-50", "-100", ListColors::Pink},
        {"-50", "-50", ListColors::LightGreen}, {"100,00 р.", "50", ListColors::LightYellow}, {"50", "100", ListColors::Pink},
        {"1 000,5", "1000,5", ListColors::LightGreen}, {"100,0001", "100", ListColors::LightYellow}};
    for (const auto& c : cases) {
        const TCellLook look = PaintPaymentJournalCell(
            {QString::fromUtf8(c.Sum1), QString::fromUtf8(c.Sum2), {}, {}}, false, QStringLiteral("р."));
        EXPECT_EQ(look.Background, c.Background) << c.Sum1 << " " << c.Sum2;
    }
    // A zero sum gives no background, even though 0 and 5 differ.
    EXPECT_FALSE(PaintPaymentJournalCell({QStringLiteral("0"), QStringLiteral("5"), {}, {}}, false).Background);
    EXPECT_FALSE(PaintPaymentJournalCell({QStringLiteral("-100"), QStringLiteral("-50"), {}, {}}, true).Background);
    EXPECT_EQ(PaintPaymentJournalCell({{}, {}, QStringLiteral("61"), QStringLiteral("Yes")}, false).Font, ListColors::Violet);
    // An empty state still gets a font colour, blue, while state 1 below takes the window's text
    // colour.
    EXPECT_EQ(PaintPaymentJournalCell({{}, {}, QString(), {}}, false).Font, ListColors::Blue);
    EXPECT_TRUE(PaintPaymentJournalCell({{}, {}, QStringLiteral("1"), {}}, false).WindowTextFont);
    EXPECT_TRUE(*PaintPaymentJournalCell({{}, {}, {}, QStringLiteral("Yes")}, false).Bold);

    EXPECT_TRUE(*PaintFlagStrikeOut(QStringLiteral("3"), false).StrikeOut);
    // An empty flag sets the strike-out to false, whereas a selected cell leaves it unset.
    EXPECT_FALSE(*PaintFlagStrikeOut(QString(), false).StrikeOut);
    EXPECT_FALSE(PaintFlagStrikeOut(QStringLiteral("3"), true).StrikeOut);
    EXPECT_TRUE(*PaintIsDelTreeCell(QStringLiteral("Y")).StrikeOut);
    EXPECT_FALSE(*PaintIsDelTreeCell(QString()).StrikeOut);
    EXPECT_TRUE(*PaintDeletedRowCell(true, QStringLiteral("Y")).StrikeOut);
    // With false as the first argument the "Y" is not acted on, and the strike-out stays unset.
    EXPECT_FALSE(PaintDeletedRowCell(false, QStringLiteral("Y")).StrikeOut);
}

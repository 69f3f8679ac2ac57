// The contract cards' reference books over the real server and the demo database: a new KBK builds the
// accruals page and a contract with accruals or payments tells the user they keep their KBK; each book button
// opens its book, on the lease and on the land card.
#include "LeaseCardFixture.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/LArCardForm.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::leases::TArCardFrm;

namespace {

// Sets nothing up beyond the lease fixture; the class gives these tests a group of their own.
class ArCardBooksTest : public LeaseCardTest { };

// Runs the event loop several times, because handling one event may post another that only a later
// pass would reach.
void Settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

} // namespace

TEST_F(ArCardBooksTest, ANewKBKBuildsTheAccrualsAndWarnsOnlyWhereThereAreAny)
{
    client::TMain main(*FDM);
    // Contract 1 has accruals or payments that keep their old KBK, so the user is told; contract 2
    // has none, and the message must stay away.
    const struct {
        int Contract;
        bool Warned;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        // Messages left from the case before would make the second contract look warned.
        Infos.clear();
        TArCardFrm card;
        client::TMainReestrPage* page = LeaseList(main, c.Contract);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        Variant kbk(int32_t(3));
        QString error;
        bool valid = true;
        // The handler is called directly, as the editor would with a newly chosen KBK of 3, so it
        // has to be assigned first.
        ASSERT_TRUE(card.KBKDBLEdit->OnValidate);
        card.KBKDBLEdit->OnValidate(card.KBKDBLEdit, kbk, error, valid);
        EXPECT_TRUE(valid);
        Settle();
        // The accruals display must be marked as built for both contracts, whether or not the user
        // was warned.
        EXPECT_EQ(card.ARNachPlatGDFormDisplay->property("Tag").toInt(), 1) << c.Contract;
        const bool warned = Infos.join(QLatin1Char('|')).contains(QStringLiteral("При смене КБК в договоре"));
        EXPECT_EQ(warned, c.Warned) << c.Contract;
        // Drops the changed KBK, so nothing is written to the demo contract.
        card.CancelUpdatesCDS();
    }
}

TEST_F(ArCardBooksTest, EachBookButtonOpensItsBookOnBothCards)
{
    client::TMain main(*FDM);
    const QString kbk = QStringLiteral("Справочник КБК/аналитических уровней учета платежей и начислений");
    const QString npType = QStringLiteral("Классификатор типов (налоговый потенциал)");
    const QString archive = QStringLiteral("Справочник причин сдачи в архив");
    // Takes pairs of an action's name and the title of the book it must open. An ASSERT in the
    // lambda leaves only the lambda, so the other checks of the test still run.
    auto check = [&](TArCardFrm& ACard, const std::vector<std::pair<const char*, QString>>& ABooks) {
        for (const auto& [name, expected] : ABooks) {
            auto* action = ACard.findChild<QAction*>(QString::fromLatin1(name));
            ASSERT_NE(action, nullptr) << name;
            QString title;
            // Set up before the action is triggered, since the book is modal and trigger() returns
            // only after it closes. If no book opens, the title stays empty and the comparison
            // fails.
            StepInModal<QDialog>([&](QDialog& ABook) {
                title = ABook.windowTitle();
                ABook.reject();
            });
            action->trigger();
            EXPECT_EQ(title, expected) << name;
        }
    };
    {
        TArCardFrm card;
        client::TMainReestrPage* page = LeaseList(main, 1);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Open(card, page, 1));
        check(card, {{"actKBK", kbk}, {"actZKBK", kbk}, {"actnpSpArType", npType}, {"actnpArhReason", archive}});
        // The classifier of land contract types belongs to the land card alone; there the same
        // name must be found and open its book.
        EXPECT_EQ(card.findChild<QAction*>(QStringLiteral("actSpLArType")), nullptr);
    }
    client::TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    client::leases::TLArCardFrm land;
    // The land card is opened through Init itself, with the page's dataset passed for both of the
    // first arguments.
    ASSERT_TRUE(land.Init(page->CDS, page->CDS, 157, 11, 1, true, true, 0, 0, 0, false, false, false, false, false));
    check(land,
        {{"actKBK", kbk}, {"actZKBK", kbk}, {"actnpSpLArType", npType}, {"actnpArhReason", archive},
            {"actSpLArType", QStringLiteral("Классификатор типов догоговоров/претензий")}});
}

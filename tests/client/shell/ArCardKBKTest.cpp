// A new KBK on a contract card over the real server and the demo database: the accruals page is built and a
// contract with accruals or payments tells the user they keep their KBK; the book is reached by its button.
#include "LeaseCardFixture.h"
#include "client/leases/ArCardForm.h"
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

class ArCardKBKTest : public LeaseCardTest { };

void Settle()
{
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

} // namespace

TEST_F(ArCardKBKTest, ANewKBKBuildsTheAccrualsAndWarnsOnlyWhereThereAreAny)
{
    client::TMain main(*FDM);
    const struct {
        int Contract;
        bool Warned;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        Infos.clear();
        TArCardFrm card;
        client::TMainReestrPage* page = LeaseList(main, c.Contract);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        Variant kbk(int32_t(3));
        QString error;
        bool valid = true;
        ASSERT_TRUE(card.KBKDBLEdit->OnValidate);
        card.KBKDBLEdit->OnValidate(card.KBKDBLEdit, kbk, error, valid);
        EXPECT_TRUE(valid);
        Settle();
        EXPECT_EQ(card.ARNachPlatGDFormDisplay->property("Tag").toInt(), 1) << c.Contract;
        const bool warned = Infos.join(QLatin1Char('|')).contains(QStringLiteral("При смене КБК в договоре"));
        EXPECT_EQ(warned, c.Warned) << c.Contract;
        card.CancelUpdatesCDS();
    }
}

TEST_F(ArCardKBKTest, TheKBKButtonsOpenTheBookFromBothPages)
{
    client::TMain main(*FDM);
    TArCardFrm card;
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Open(card, page, 1));
    for (QAction* action : {card.actKBK, card.actZKBK}) {
        ASSERT_NE(action, nullptr);
        QString title;
        StepInModal<QDialog>([&](QDialog& ABook) {
            title = ABook.windowTitle();
            ABook.reject();
        });
        action->trigger();
        EXPECT_EQ(title, QStringLiteral("Справочник КБК/аналитических уровней учета платежей и начислений"))
            << action->objectName().toStdString();
    }
}

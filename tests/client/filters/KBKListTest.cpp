// The budget-code editor of the lease card over a real ormhost on the demo database: while its list is
// dropped down it offers the codes of the contract kind only, and once it closes the shared book is whole again.
#include "../shell/LeaseCardFixture.h"
#include "client/services/core/Services.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class KBKListTest : public LeaseCardTest {
protected:
    std::string Sql(const std::string& AText)
    {
        PgConn c = Db();
        return PgValue(c.get(), AText);
    }
    static std::set<int> Offered(const ui::TLookupCombo& ACombo)
    {
        std::set<int> ids;
        for (int i = 0; i < ACombo.count(); ++i)
            if (ACombo.itemData(i).isValid())
                ids.insert(ACombo.itemData(i).toInt());
        return ids;
    }
};

} // namespace

TEST_F(KBKListTest, TheLeaseCardsKBKListOffersTheCodesOfTheContractKindWhileItIsOpen)
{
    const int all = std::stoi(Sql("select count(*) from SpKBK where IsDel <> 'Y'"));
    struct {
        const char* List; // the kind's own codes
        std::set<int> Offered; // empty: every code of the book
    } cases[] = {
        {"1;3", {1, 3}},
        {"2", {2}},
        // no codes of its own: the land condition, which this book has no column for, leaves it whole
        {"", {}},
    };
    TMain main(*FDM);
    for (const auto& c : cases) {
        Sql("update SpArDogType set SpKBKIDList = '" + std::string(c.List) + "' where ID = 113; select 1");
        if (db::TDataSet* types = &Svc().RefBook(QStringLiteral("SpAllArDogTypeCDS")); types->Active())
            types->Close(); // the kinds read again with the new list
        TMainReestrPage* page = LeaseList(main, 4);
        ASSERT_NE(page, nullptr);
        MessageLog messages;
        leases::TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        auto* combo = ui::ChildOf<ui::TLookupCombo>(*card.KBKDBLEdit);
        ASSERT_NE(combo, nullptr);
        db::TDataSet* book = combo->ListDataSet();
        ASSERT_NE(book, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(combo, &press);
        const std::set<int> offered = Offered(*combo);
        if (c.Offered.empty())
            EXPECT_EQ(int(offered.size()), all) << c.List;
        else
            EXPECT_EQ(offered, c.Offered) << c.List;
        combo->hidePopup();
        EXPECT_FALSE(book->Filtered()) << c.List << ": the book is every window's once the list closes";
        card.CancelUpdatesCDS();
    }
    Sql("update SpArDogType set SpKBKIDList = null where ID = 113; select 1");
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join(QLatin1Char('|')).toStdString();
}

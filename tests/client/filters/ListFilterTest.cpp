// The accrual periods narrowed by the period type of an accrual scheme, over the demo database through ormhost.
#include "../shell/MainWindowFixture.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "db/DataSet.h"
#include "db/MemDataSet.h"

#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::filters;
using namespace ormel::test;

namespace {

std::set<int> Ids(db::TDataSet& AList)
{
    std::set<int> r;
    for (AList.First(); !AList.Eof(); AList.Next())
        r.insert(AList.FieldByName(QStringLiteral("ID")).AsInteger());
    return r;
}

class ListFilterTest : public MainWindowBaseTest { };

} // namespace

TEST_F(ListFilterTest, ThePeriodsOfAnAccrualScheme)
{
    // the quarterly scheme leaves the four quarters; no scheme says so and leaves the list whole
    db::TDataSet& periods = services::RefBookDataSet(QStringLiteral("SpPeriodCDS"));
    FilterPeriodsByTheme(&periods, 2, true);
    EXPECT_EQ(Ids(periods), (std::set<int> {13, 14, 15, 16}));
    EXPECT_TRUE(Errors.isEmpty());
    FilterPeriodsByTheme(&periods, 0, true);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors.front().startsWith(QStringLiteral("Не удалось определить периодичность начисления.")))
        << Errors.front().toStdString();
    EXPECT_FALSE(periods.Filtered());
    // a payments register of its own period type asks nothing
    db::TMemDataSet payment;
    payment.FieldDefs().Add(QStringLiteral("SpUNPThreme_ID"), TFieldType::ftInteger);
    payment.Open();
    payment.AppendRecord({1});
    FilterPeriodsForPayment(&payment, nullptr, &periods, true, 200);
    EXPECT_EQ(Ids(periods).size(), 12u) << "the months";
    EXPECT_EQ(Errors.size(), 1);
}

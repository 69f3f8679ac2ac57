/*
 * Checks that a visible extra field gets a grid column 150 wide with its own delegate when its
 * kind is 2, and that an invisible one gets no column. The dataset and its fields are made first,
 * then bound to the view, and the columns are added last.
 */
#include "client/services/ExtraFieldColumns.h"
#include "ServicesFixture.h"
#include "db/MemDataSet.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>

using namespace ormel;
using namespace ormel::client::services;
using namespace ormel::test;

TEST(ExtraFieldGridTest, AColumnPerShownFieldAndColoursPainted)
{
    // There is no fixture here, and widgets need an application object before the first one is
    // created.
    EnsureClientApp();
    db::TMemDataSet ds;
    ds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    db::TField& colour = ds.AddField(QStringLiteral("MoreField3"), TFieldType::ftInteger);
    db::TField& hidden = ds.AddField(QStringLiteral("MoreField4"), TFieldType::ftInteger);
    ds.CreateDataSet();
    ui::TOrmelGridDBTableView view;
    view.SetDataSet(&ds);
    CreateMoreFieldColumn(&view, &colour, 2, true);
    CreateMoreFieldColumn(&view, &hidden, 1, false);
    ASSERT_EQ(view.Model().ColumnOfField(QStringLiteral("MoreField3")), 1);
    EXPECT_EQ(view.Model().ColumnOfField(QStringLiteral("MoreField4")), -1);
    EXPECT_EQ(view.header()->sectionSize(1), 150);
    EXPECT_NE(view.itemDelegateForColumn(1), nullptr); // the colour painter
    EXPECT_EQ(view.itemDelegateForColumn(0), nullptr);
}

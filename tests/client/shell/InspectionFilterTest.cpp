// The condition of the inspection registers' filter: the default that leaves out finished inspections, the
// presence of claims, one Exists per tab however many of its criteria are set, the negation, and values that
// stay literals.
#include "client/filters/objects/InspectionFilter.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::client::filters::objects;

namespace {

std::string S(const QString& AText)
{
    return AText.toStdString();
}

} // namespace

TEST(InspectionFilter, ResetLeavesOutFinishedInspectionsUnlessFullOrPreset)
{
    const TInspectionFilterText plain = BuildInspectionFilter(ResetInspectionFilter(false, false));
    // "<>" over a multiple choice: none of the ticked states
    EXPECT_TRUE(plain.Where.startsWith(QStringLiteral("M.zkSpState_ID not in (3)"))) << S(plain.Where);
    EXPECT_EQ(plain.Where.indexOf(QLatin1Char('$')), -1) << S(plain.Where);
    EXPECT_TRUE(BuildInspectionFilter(ResetInspectionFilter(false, true)).Where.isEmpty());
    EXPECT_TRUE(BuildInspectionFilter(ResetInspectionFilter(true, false)).Where.isEmpty());
}

TEST(InspectionFilter, ClaimsPresenceTabsAndNegation)
{
    TInspectionFilter f;
    f.Claims = QStringLiteral("Отсутствует");
    const TInspectionFilterText none = BuildInspectionFilter(f);
    EXPECT_TRUE(none.Where.startsWith(QStringLiteral("Not(Exists (Select Isk.id from Isk Where Isk.zkMain_ID = M.ID")))
        << S(none.Where);
    EXPECT_EQ(none.Where.indexOf(QLatin1Char('$')), -1);
    EXPECT_NE(none.FilterStr.indexOf(QStringLiteral("Претензионная работа")), -1) << S(none.FilterStr);

    // special claim conditions switch the presence criterion off
    f.ClaimSQL = QStringLiteral("m.SpIskState_ID = 1");
    f.ClaimStr = QStringLiteral("Состояние");
    const TInspectionFilterText special = BuildInspectionFilter(f);
    EXPECT_EQ(special.Where.indexOf(QStringLiteral("Not(Exists")), -1) << S(special.Where);
    EXPECT_TRUE(special.Where.startsWith(QStringLiteral("M.ID in (select m.zkMain_ID"))) << S(special.Where);
    EXPECT_NE(special.FilterStr.indexOf(QStringLiteral("Иски(Состояние),")), -1);

    // two stage criteria and a violation and an object criterion: one Exists over the stages, one object block
    TInspectionFilter t;
    t.Stages = {{QStringLiteral("zkSpEtap_ID"), QStringLiteral("Этап"), QStringLiteral("="), QStringLiteral("1,2"), true},
        {QStringLiteral("Prim"), QStringLiteral("Примечание"), QStringLiteral("Содержит"), QStringLiteral("акт")}};
    t.Violations
        = {{QStringLiteral("zkSpViolation_ID"), QStringLiteral("Нарушение"), QStringLiteral("="), QStringLiteral("1"), true}};
    t.Objects
        = {{QStringLiteral("Obj.Prim"), QStringLiteral("Примечание"), QStringLiteral("Содержит"), QStringLiteral("O'Hara")}};
    t.Negate = true;
    const TInspectionFilterText tabs = BuildInspectionFilter(t);
    EXPECT_EQ(tabs.Where.count(QStringLiteral("from zkEtap")), 1) << S(tabs.Where);
    EXPECT_EQ(tabs.Where.count(QStringLiteral("/*---Объекты---*/")), 1) << S(tabs.Where);
    EXPECT_NE(tabs.Where.indexOf(QStringLiteral("from Land M inner join zkObj Obj")), -1) << S(tabs.Where);
    EXPECT_NE(tabs.Where.indexOf(QStringLiteral("zkViolation.zkObj_ID = Obj.ID")), -1) << S(tabs.Where);
    EXPECT_NE(tabs.Where.indexOf(QStringLiteral("O''Hara")), -1) << "a value stays a literal: " << S(tabs.Where);
    EXPECT_TRUE(tabs.Where.startsWith(QStringLiteral("NOT ("))) << S(tabs.Where);
    EXPECT_TRUE(tabs.Where.endsWith(QStringLiteral("\r\n)"))) << S(tabs.Where);
    EXPECT_TRUE(tabs.FilterStr.startsWith(QStringLiteral("(отрицание) ")));
    // an empty tab adds nothing
    EXPECT_TRUE(BuildInspectionFilter(TInspectionFilter()).Where.isEmpty());
}

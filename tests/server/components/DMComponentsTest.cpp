// The module's components without a database: a client's copies of providers, and the list queries'
// FetchOptimize section.
#include "server/components/DMComponents.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/catalogue/QueryTexts.h"

#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::server;

namespace {

TServerSettings PgSettings()
{
    TServerSettings s;
    s.DBType = 1;
    return s;
}

QString ErrorOf(const std::function<void()>& AWork)
{
    try {
        AWork();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return {};
}

TEST(DMComponents, CopiesTakeTheSourcesTextAndGoWhenFreed)
{
    TDMComponents c(PgSettings());
    c.AddCatalogue(ServerQueryTexts());
    ASSERT_TRUE(c.CopyProvider("SpWallMaterialProv", "_SpWallMaterialCDS_P1"));
    EXPECT_FALSE(c.CopyProvider("NoSuchProv", "_X"));
    const TDMProvider* copy = c.FindProvider("_SpWallMaterialCDS_P1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Query->Name(), "_SpWallMaterialCDS_P1Q");
    EXPECT_EQ(copy->Query->EliteSQLText(), copy->Query->SQL());
    c.FreeProvider("_SpWallMaterialCDS_P1");
    EXPECT_EQ(c.FindProvider("_SpWallMaterialCDS_P1"), nullptr);
    EXPECT_EQ(c.FindQuery("_SpWallMaterialCDS_P1Q"), nullptr);
    EXPECT_NE(c.FindQuery("SpWallMaterialQry"), nullptr);
    EXPECT_EQ(ErrorOf([&] { c.FreeProvider("_SpWallMaterialCDS_P1"); }), "Provider not exported: _SpWallMaterialCDS_P1");
}

TEST(DMComponents, FetchOptimizeGoesFromTheListQueriesOnly)
{
    TDMComponents c(PgSettings());
    const QString text
        = "Select M.ID From Appart M Where M.Parent_ID is null /*Begin_FetchOptimize*/ And 0=1 /*End_FetchOptimize*/";
    for (const char* name : {"AppartQry", "OtherQry"}) {
        shared::TOrmelQuery& q = c.AddQuery(QLatin1String(name));
        q.BeginLoad();
        q.SetSQLDefault(text);
        q.Loaded();
    }
    c.RemoveFetchOptimize();
    c.RemoveFetchOptimize(); // a second time changes nothing
    EXPECT_FALSE(c.FindQuery("AppartQry")->SQL().contains("0=1"));
    EXPECT_TRUE(c.FindQuery("AppartQry")->SQL().contains("Parent_ID is null"));
    EXPECT_TRUE(c.FindQuery("OtherQry")->SQL().contains("0=1"));
}

} // namespace

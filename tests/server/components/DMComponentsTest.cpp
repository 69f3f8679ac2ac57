// The module's components without a database: a client's copies of providers, and the list queries'
// FetchOptimize section.
#include "server/components/DMComponents.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/ProviderBehaviour.h"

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

// Returns the message of an EOrmelError, or an empty string when the work throws nothing.
// Exceptions of other types pass through and fail the test.
QString ErrorOf(const std::function<void()>& AWork)
{
    try {
        AWork();
    } catch (const EOrmelError& e) {
        return e.Message();
    }
    return {};
}

// A copy is a provider with a query of its own, named after the provider with Q appended. Freeing
// the provider removes that query too and leaves the source's alone.
TEST(DMComponents, CopiesTakeTheSourcesTextAndGoWhenFreed)
{
    TDMComponents c(PgSettings(), ServerProviderBehaviour());
    c.AddCatalogue(ServerQueryTexts());
    ASSERT_TRUE(c.CopyProvider("SpWallMaterialProv", "_SpWallMaterialCDS_P1"));
    // An unknown source gives false, not an exception, unlike freeing an unknown provider below.
    EXPECT_FALSE(c.CopyProvider("NoSuchProv", "_X"));
    const TDMProvider* copy = c.FindProvider("_SpWallMaterialCDS_P1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Query->Name(), "_SpWallMaterialCDS_P1Q");
    EXPECT_EQ(copy->Query->EliteSQLText(), copy->Query->SQL());
    c.FreeProvider("_SpWallMaterialCDS_P1");
    EXPECT_EQ(c.FindProvider("_SpWallMaterialCDS_P1"), nullptr);
    EXPECT_EQ(c.FindQuery("_SpWallMaterialCDS_P1Q"), nullptr);
    EXPECT_NE(c.FindQuery("SpWallMaterialQry"), nullptr);
    // The first call removed the name, so a second one throws, with the name in the message.
    EXPECT_EQ(ErrorOf([&] { c.FreeProvider("_SpWallMaterialCDS_P1"); }), "Provider not exported: _SpWallMaterialCDS_P1");
}

// A nested copy gets its own query for each detail of the source, so freeing or replacing the copy
// never touches the catalogue's details.
TEST(DMComponents, NestedCopiesTakeTheDetailsOfTheSourceQuery)
{
    TDMComponents c(PgSettings(), ServerProviderBehaviour());
    c.AddCatalogue(ServerQueryTexts());
    // the catalogue nests the formula's coefficients and documents in its rows
    const TDMProvider* formula = c.FindProvider("FormulaProv");
    ASSERT_NE(formula, nullptr);
    ASSERT_EQ(formula->Provider->Details().size(), 2u);
    EXPECT_EQ(formula->Provider->Details()[0].FieldName, "_FKoefQry");
    EXPECT_EQ(formula->Provider->Details()[0].ParamFields, "Key_ID=ID");

    const QString name = "_FormulaCDS_0123456789P1"; // long enough to cut the detail copies' names
    ASSERT_TRUE(c.CopyProvider("FormulaProv", name, true));
    // Detail copies are named by the query copy's name plus the detail's, cut to the last 31
    // characters. The name has 24 characters and Q_FKoefQry 10, so 34 lose the first three and
    // give rmulaCDS_0123456789P1Q_FKoefQry. Cutting from the left keeps the endings, which tell
    // the two details apart.
    const QString koef = (name + "Q_FKoefQry").right(31), docs = (name + "Q_FDocsQry").right(31);
    ASSERT_EQ(koef.size(), 31);
    const TDMProvider* copy = c.FindProvider(name);
    ASSERT_NE(copy, nullptr);
    const auto details = copy->Provider->Details();
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].FieldName, koef);
    EXPECT_EQ(details[1].FieldName, docs);
    EXPECT_EQ(details[1].ParamFields, "Formula_ID=ID");
    ASSERT_NE(c.FindQuery(koef), nullptr);
    // The detail must read from the copied query; pointing at the source's _FKoefQry would tie the
    // copy to the catalogue's dataset.
    EXPECT_EQ(details[0].DataSet, c.FindQuery(koef));
    EXPECT_EQ(c.FindQuery(koef)->SQL(), c.FindQuery("_FKoefQry")->SQL());
    // Details are looked up by the name of the master query, hence the Q, and not by the
    // provider's.
    EXPECT_EQ(c.DetailQueries(name + "Q").size(), 2u);

    // without FoundNest the copy has no details; copying again under the name replaces the copy
    ASSERT_TRUE(c.CopyProvider("FormulaProv", name, false));
    // Looked up again, since the pointer in copy was taken before the replacement.
    EXPECT_TRUE(c.FindProvider(name)->Provider->Details().empty());
    EXPECT_EQ(c.FindQuery(koef), nullptr);

    // Nesting again over the plain copy brings the detail queries back, so the checks after
    // FreeProvider have something to miss.
    ASSERT_TRUE(c.CopyProvider("FormulaProv", name, true));
    c.FreeProvider(name);
    EXPECT_EQ(c.FindQuery(koef), nullptr);
    EXPECT_EQ(c.FindQuery(docs), nullptr);
    EXPECT_NE(c.FindQuery("_FKoefQry"), nullptr); // the catalogue's own detail stays
    EXPECT_EQ(c.FindProvider("FormulaProv")->Provider->Details().size(), 2u);
}

TEST(DMComponents, CopiesTakeTheSourcesPersistentFields)
{
    TDMComponents c(PgSettings(), ServerProviderBehaviour());
    c.AddCatalogue(ServerQueryTexts());
    // A reference to the catalogue's own query: the fields added through it belong to the source
    // and have to be there before CopyProvider runs.
    shared::TOrmelQuery& src = *c.FindQuery("SpWallMaterialQry");
    db::TField& id = src.AddField("ID", TFieldType::ftInteger);
    id.SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
    id.SetOrigin("SpWallMaterial.ID");
    db::TField& name = src.AddField("Name", TFieldType::ftString, 256);
    name.SetDisplayLabel(QStringLiteral("Наименование"));
    name.SetRequired(true);
    db::TField& calc = src.AddField("Shown", TFieldType::ftString, 10, db::TFieldKind::fkCalculated);
    calc.SetVisible(false);
    ASSERT_TRUE(c.CopyProvider("SpWallMaterialProv", "_SpWallMaterialCDS_P2"));
    const shared::TOrmelQuery& q = *c.FindQuery("_SpWallMaterialCDS_P2Q");
    ASSERT_EQ(q.Fields().Count(), 3);
    // With fields of its own the copy no longer counts as having default fields.
    EXPECT_FALSE(q.DefaultFields());
    const db::TField& cid = *q.Fields()[0];
    EXPECT_EQ(cid.ProviderFlags(), pfInUpdate | pfInWhere | pfInKey);
    EXPECT_EQ(cid.Origin(), "SpWallMaterial.ID");
    // No label was set on the source's ID, and DisplayLabel then gives the field's name.
    EXPECT_EQ(cid.DisplayLabel(), "ID"); // an unset label stays unset
    const db::TField& cname = *q.Fields()[1];
    EXPECT_EQ(cname.DataType(), TFieldType::ftString);
    EXPECT_EQ(cname.Size(), 256);
    EXPECT_EQ(cname.DisplayLabel(), QStringLiteral("Наименование"));
    EXPECT_TRUE(cname.Required());
    EXPECT_EQ(q.Fields()[2]->FieldKind(), db::TFieldKind::fkCalculated);
    EXPECT_FALSE(q.Fields()[2]->Visible());
}

// Both queries get the same text, so only the query's name can decide which one loses the section
// between the markers.
TEST(DMComponents, FetchOptimizeGoesFromTheListQueriesOnly)
{
    TDMComponents c(PgSettings(), ServerProviderBehaviour());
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
    // The condition 0=1 stands between the markers and keeps the query from returning rows; the
    // Parent_ID condition stands before them and must survive the cut.
    EXPECT_FALSE(c.FindQuery("AppartQry")->SQL().contains("0=1"));
    EXPECT_TRUE(c.FindQuery("AppartQry")->SQL().contains("Parent_ID is null"));
    EXPECT_TRUE(c.FindQuery("OtherQry")->SQL().contains("0=1"));
}

} // namespace

// The dataset definition checker over the client data module, as the module carries it (only the
// warnings recorded, buhTransCDS_ left out), against the server's packets on the demo database.
#include "ServicesFixture.h"
#include "shared/OrmelFetcher.h"
#include "shared/catalogue/Catalogue.h"

using namespace ormel;
using namespace ormel::client::datasets;
using namespace ormel::test;

class CatalogueFetcherTest : public ServicesFixture { };

TEST_F(CatalogueFetcherTest, TheModulesCheckerRunsOverEveryDataSetWithAProvider)
{
    std::vector<shared::TFetcherComponent> components;
    for (const TDataSetRow* row : CatalogueDataSets())
        if (!row->Memory && row->Provider)
            components.push_back({QString::fromLatin1(row->Name), &Svc().DataSets().DataSet(QString::fromLatin1(row->Name))});
    shared::TOrmelFetcher fetcher([&] { return components; });
    fetcher.CheckOptions.ProtocolOnlyWarning = true;
    fetcher.SetExcludedComponents({QStringLiteral("buhTransCDS_")});
    fetcher.DoCheck();
    // every definition as the server gives it: the checker has nothing to say
    EXPECT_EQ(fetcher.Protocol(), QStringList {QStringLiteral("Замечания отсутствуют")})
        << fetcher.Protocol().join(QLatin1Char('\n')).toStdString();
}

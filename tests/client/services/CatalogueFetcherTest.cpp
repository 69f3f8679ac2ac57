// The dataset definition checker over the client data module, as the module carries it (only the
// warnings recorded, buhTransCDS_ left out), against the server's packets on the demo database.
#include "ServicesFixture.h"
#include "client/startup/datasets/Catalogue.h"
#include "shared/OrmelFetcher.h"

#include <QSet>
#include <iostream>

using namespace ormel;
using namespace ormel::client::datasets;
using namespace ormel::test;

namespace {

// Datasets whose remarks wait for a decision of their own: a small-integer key over an integer
// column, parameters typed by a value against untyped ones, three parameters of one name, a
// provider that cannot answer here. Any remark on another dataset fails the test.
const QSet<QString>& Pending()
{
    static const QSet<QString> names = {QStringLiteral("ConstCDS"), QStringLiteral("CardsCDS"), QStringLiteral("SpReportsCDS"),
        QStringLiteral("_FKoefCDS"), QStringLiteral("IskCDS"), QStringLiteral("ShowPlatInfoCDS_"), QStringLiteral("GMRSCDS"),
        QStringLiteral("UnivarsalStoredProc"), QStringLiteral("FIASCustomQryCDS"), QStringLiteral("ResettlementCDS")};
    return names;
}

} // namespace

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
    const QStringList& protocol = fetcher.Protocol();
    ASSERT_FALSE(protocol.isEmpty());
    QStringList pending;
    if (protocol == QStringList {QStringLiteral("Замечания отсутствуют")})
        return;
    for (const QString& line : protocol) {
        const QString name = line.section(QLatin1Char('|'), 0, 0);
        EXPECT_NE(name, QLatin1String("buhTransCDS_"));
        if (Pending().contains(name))
            pending << line;
        else
            ADD_FAILURE() << line.toStdString();
    }
    std::cout << "remarks: " << protocol.size() << "\n  " << pending.join(QStringLiteral("\n  ")).toStdString() << "\n";
}

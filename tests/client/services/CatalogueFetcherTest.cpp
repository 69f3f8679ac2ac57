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

// The datasets of the money, rights and register areas, whose definitions and texts agree already;
// the rest of the module's remarks are printed.
const QSet<QString>& Agreed()
{
    static const QSet<QString> names = {QStringLiteral("UNachPlatCDS_"), QStringLiteral("_UNachPlatDLCDS"),
        QStringLiteral("UPlatOperCDS"), QStringLiteral("UPPJournalCDS"), QStringLiteral("UINJournalConstFieldsCDS"),
        QStringLiteral("UINSettingsCDS"), QStringLiteral("krFixOperCDS"), QStringLiteral("krPlatOperCDS"),
        QStringLiteral("rUsersCDS"), QStringLiteral("rUserRightsFromGroupCDS"), QStringLiteral("rUserRightsBaseReestrCDS"),
        QStringLiteral("ioLogObjCDS_"), QStringLiteral("UserOperCDS_"), QStringLiteral("SpMenuReestrCDS"),
        QStringLiteral("AllReestrCDS"), QStringLiteral("NReestrCDS_"), QStringLiteral("PodReestrCDS_"),
        QStringLiteral("ZalogCDS"), QStringLiteral("LZalogCDS")};
    return names;
}

// A remark that a timestamp of the module is not of the class the server's packets give: the client
// declares its timestamps as the SQL time-stamp kind, the packets give date-times.
bool TimestampClass(const QString& ALine)
{
    return ALine.contains(QStringLiteral("|НЕВЕРНЫЙ КЛАСС [текущее: TSQLTimeStampField, необходимое: TDateTimeField]"));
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
    int timestamps = 0;
    QStringList others;
    for (const QString& line : protocol) {
        const QString name = line.section(QLatin1Char('|'), 0, 0);
        EXPECT_NE(name, QLatin1String("buhTransCDS_"));
        if (TimestampClass(line))
            ++timestamps;
        else if (Agreed().contains(name))
            ADD_FAILURE() << line.toStdString();
        else
            others << line;
    }
    std::cout << "remarks: " << protocol.size() << " (timestamp classes " << timestamps << ")\n  "
              << others.join(QStringLiteral("\n  ")).toStdString() << "\n";
}

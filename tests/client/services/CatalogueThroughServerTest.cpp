// Every dataset of the client data module opens through a real ormhost on the demo database:
// details after their masters, parameters at their defaults, the packet holding the fields the
// catalogue lists.
#include "ServicesFixture.h"
#include "client/startup/datasets/Catalogue.h"

#include <QSet>
#include <iostream>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::datasets;
using namespace ormel::test;

namespace {

// Providers the server does not publish yet (their queries come with the server's domain work). A
// dataset on one of them is skipped and named in the test's output; every other one must open.
const QSet<QString>& NotYetOnServer()
{
    static const QSet<QString> names = [] {
        QSet<QString> s;
        for (const char* n : {"ResettlementProv", "UnivarsalStoredProcProv"})
            s.insert(QString::fromLatin1(n).toLower());
        return s;
    }();
    return names;
}

// Datasets whose provider is published but whose query does not give the listed fields yet (or whose
// master's does not): each fails with its cause in the output; any other dataset failing fails the test.
const QSet<QString>& NotOpeningYet()
{
    static const QSet<QString> names; // none at present: every published provider's dataset opens
    return names;
}

// Datasets that carry no query of their own: the client sends the text (temporary datasets, the
// address register's editor on its own database).
bool TextFromClient(const QString& AName)
{
    return AName == QLatin1String("GMRSCDS") || AName == QLatin1String("TempCDS") || AName == QLatin1String("FIASCustomQryCDS");
}

} // namespace

class CatalogueThroughServerTest : public ServicesFixture { };

TEST_F(CatalogueThroughServerTest, EveryDataSetWithAProviderOpensWithItsFields)
{
    const QStringList published = ProviderNames();
    QSet<QString> onServer;
    for (const QString& p : published)
        onServer.insert(p.toLower());
    QStringList skipped, opened, pending;
    for (const TDataSetRow* row : CatalogueDataSets()) {
        if (row->Memory || !row->Provider || TextFromClient(QString::fromLatin1(row->Name)))
            continue;
        const QString name = QString::fromLatin1(row->Name);
        const QString provider = QString::fromLatin1(row->Provider);
        // listed as missing: skipped while the server lacks it, tried but not yet required once it is there
        const bool listedMissing = NotYetOnServer().contains(provider.toLower());
        if (listedMissing && !onServer.contains(provider.toLower())) {
            skipped << name + QStringLiteral(" (") + provider + QLatin1Char(')');
            continue;
        }
        const TDataSetRow* masterRow = row->MasterDataSet ? FindDataSetRow(QString::fromLatin1(row->MasterDataSet)) : nullptr;
        if (masterRow && NotYetOnServer().contains(QString::fromLatin1(masterRow->Provider).toLower())
            && !onServer.contains(QString::fromLatin1(masterRow->Provider).toLower()))
            continue;
        try {
            if (row->MasterDataSet) {
                db::TDataSet& master = Svc().DataSets().DataSet(QString::fromLatin1(row->MasterDataSet));
                if (!master.Active())
                    master.Open();
            }
            db::TDataSet& ds = Svc().DataSets().DataSet(name);
            if (!ds.Active())
                ds.Open();
            for (const TFieldRow& f : FieldRows(name)) {
                if (f.Kind != db::TFieldKind::fkData)
                    continue;
                const db::TField* field = ds.FindField(QString::fromLatin1(f.Name));
                EXPECT_TRUE(field && field->DataType() == f.Type) << name.toStdString() << "." << f.Name;
            }
            opened << name;
        } catch (const std::exception& e) {
            const QString what = name + QStringLiteral(" on ") + provider + QStringLiteral(": ") + QString::fromUtf8(e.what());
            if (NotOpeningYet().contains(name) || listedMissing
                || (masterRow && NotYetOnServer().contains(QString::fromLatin1(masterRow->Provider).toLower())))
                pending << what;
            else
                ADD_FAILURE() << what.toStdString();
        }
    }
    EXPECT_GT(opened.size(), 50);
    RecordProperty("skipped", skipped.join(QStringLiteral(", ")).toStdString());
    std::cout << "not yet on the server: " << skipped.join(QStringLiteral(", ")).toStdString() << "\n";
    std::cout << "not opening yet:\n  " << pending.join(QStringLiteral("\n  ")).toStdString() << "\n";
}

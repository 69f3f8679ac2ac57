// Every dataset of the client data module opens through a real ormhost on the demo database:
// details after their masters, parameters at their defaults, the packet holding the fields the
// catalogue lists.
#include "ServicesFixture.h"
#include "shared/catalogue/Catalogue.h"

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
    static const QSet<QString> names; // none at present: the server publishes every provider (lower case)
    return names;
}

// Datasets whose provider is published but whose query does not give the listed fields yet (or whose
// master's does not): each fails with its cause in the output; any other dataset failing fails the test.
const QSet<QString>& NotOpeningYet()
{
    static const QSet<QString> names; // none at present: every published provider's dataset opens
    return names;
}

// Lookups whose reference book does not answer yet (its provider is not published, or it lacks the
// field the lookup reads): each is named in the output; any other lookup that does not resolve fails.
const QSet<QString>& LookupsNotResolvingYet()
{
    static const QSet<QString> names = [] {
        QSet<QString> r;
        for (const char* n : {"BalansCDS_.Category", "BalansCDS_.Razdel", "CitizensManyChildrenCDS.CMCKindGroup",
                 "FamilyCDS_.Pol", "IncomeForecastCDS.KBK", "ObjInfoCDS_.GorodArea", "TransferGNGCDS.TransferTypeName",
                 "UINCDS.MainState", "UrFizCDS.Pol", "zkUserEtapReminderCDS.ReminderConditionTypeStr"})
            r.insert(QString::fromLatin1(n));
        return r;
    }();
    return names;
}

// Fields a list never sends that the provider's handler stamps on the server, so they stay written.
const QSet<QString>& StampedByTheServer()
{
    static const QSet<QString> names = {QStringLiteral("UPPJournalCDS.AddDat")};
    return names;
}

// Another list over the same provider writes the field back: the provider keeps it written.
bool WrittenThroughProvider(const QString& AProvider, const char* AField)
{
    for (const TDataSetRow* row : CatalogueDataSets())
        if (row->Provider && AProvider.compare(QLatin1String(row->Provider), Qt::CaseInsensitive) == 0)
            for (const TFieldRow& f : FieldRows(QString::fromLatin1(row->Name)))
                if (f.Kind == db::TFieldKind::fkData && !(f.Marks & fmNotSentBack) && qstricmp(f.Name, AField) == 0)
                    return true;
    return false;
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
    struct TLookup {
        db::TDataSet* DataSet;
        const TFieldRow* Row;
        QString Name;
    };
    std::vector<TLookup> lookups;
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
            // the universal procedure gives no rows: it runs the procedure it is given a name of
            if (provider == QLatin1String("UnivarsalStoredProcProv")) {
                // a client names only a routine it may run: here one of an operation the administrator set up
                PgExec(Db().get(), "insert into SpMassOper (ID, Name, ProcName) values (9990, 'date', 'dbo.GetTekDate')");
                FDM->GetDMAppServer().Call(QStringLiteral("SetUniversalStoredProcName"), QStringLiteral("GetTekDate"));
                auto& sp = Svc().DataSets().ClientDataSet(name);
                sp.FetchParams();
                sp.Execute();
                EXPECT_EQ(
                    FDM->GetDMAppServer().Call(QStringLiteral("GetUniversalStoredProcResult")).AsDateTime(), TDateTime::Today());
                opened << name;
                continue;
            }
            if (!ds.Active())
                ds.Open();
            const auto rows = FieldRows(name);
            // the listed fields first (a derived contract list takes its base's after them); a list
            // without fields of its own takes the provider's
            EXPECT_GE(ds.Fields().Count(), static_cast<int>(rows.size())) << name.toStdString();
            for (size_t i = 0; i < rows.size() && static_cast<int>(i) < ds.Fields().Count(); ++i) {
                const TFieldRow& f = rows[i];
                const db::TField* field = ds.Fields()[static_cast<int>(i)];
                const std::string where = name.toStdString() + "." + f.Name;
                // in the listed order, of the listed type and size
                EXPECT_EQ(field->FieldName(), QString::fromLatin1(f.Name)) << where;
                EXPECT_EQ(field->DataType(), f.Type) << where;
                if (f.Type == TFieldType::ftString) {
                    EXPECT_EQ(field->Size(), f.Size) << where;
                }
                if (f.DisplayLabel) {
                    EXPECT_EQ(field->DisplayLabel(), QString::fromUtf8(f.DisplayLabel)) << where;
                }
                // the server's packet flags: the key finds the row, a field not sent back is never written
                if (f.Kind == db::TFieldKind::fkData) {
                    if (f.Marks & fmKey) {
                        EXPECT_TRUE(field->ProviderFlags() & pfInKey) << where << " key";
                    }
                    if ((f.Marks & fmNotSentBack) && !WrittenThroughProvider(provider, f.Name)
                        && !StampedByTheServer().contains(QString::fromLatin1(where.c_str()))) {
                        EXPECT_FALSE(field->ProviderFlags() & (pfInUpdate | pfInWhere)) << where << " not sent back";
                    }
                }
                if (f.Kind == db::TFieldKind::fkLookup)
                    lookups.push_back({&ds, &f, name});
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
    // lookups once every list is open, so that a book opened for one list is open for all
    for (const auto& [ds, row, name] : lookups) {
        const TFieldRow& f = *row;
        const db::TField* field = ds->FindField(QString::fromLatin1(f.Name));
        // the reference book it names is there, opens, and holds its key and result
        QString gap;
        try {
            db::TDataSet* book = field->LookupDataSet();
            if (!book)
                gap = QStringLiteral("no ") + QString::fromLatin1(f.LookupDataSet);
            else {
                if (!book->Active())
                    book->Open();
                QStringList read = db::SplitFieldNames(QString::fromLatin1(f.LookupKeyFields));
                read << QString::fromLatin1(f.LookupResult);
                for (const QString& k : read)
                    if (!book->FindField(k))
                        gap = QString::fromLatin1(f.LookupDataSet) + QStringLiteral(" without ") + k;
            }
        } catch (const std::exception& e) {
            gap = QString::fromUtf8(e.what());
        }
        if (gap.isEmpty())
            continue;
        const QString lookup = name + QLatin1Char('.') + QString::fromLatin1(f.Name);
        if (LookupsNotResolvingYet().contains(lookup))
            pending << lookup + QStringLiteral(": ") + gap;
        else
            ADD_FAILURE() << lookup.toStdString() << ": " << gap.toStdString();
    }
    EXPECT_GT(opened.size(), 50);
    RecordProperty("skipped", skipped.join(QStringLiteral(", ")).toStdString());
    std::cout << "not yet on the server: " << skipped.join(QStringLiteral(", ")).toStdString() << "\n";
    std::cout << "not opening yet:\n  " << pending.join(QStringLiteral("\n  ")).toStdString() << "\n";
}

// The real client opens the street book before the lists: the lists whose first field is a look-up
// of the street's prefix open with it and show it.
TEST_F(CatalogueThroughServerTest, ListsOpenAfterTheStreetBookTheyLookUp)
{
    db::TDataSet& streets = Svc().RefBook(QStringLiteral("SpStreetCDS"));
    streets.Open();
    ASSERT_NE(streets.FindField(QStringLiteral("StreetPrefix")), nullptr);
    for (const char* name : {"LArendaCDS", "NalogCDS", "ArendaCDS", "LNalogCDS"}) {
        db::TDataSet& ds = Svc().DataSets().DataSet(QString::fromLatin1(name));
        EXPECT_NO_THROW(ds.Open()) << name;
        EXPECT_TRUE(ds.Active()) << name;
    }
}

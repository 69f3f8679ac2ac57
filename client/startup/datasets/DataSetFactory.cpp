/*
 * Turns catalogue rows into live datasets and keeps each with its data source under an upper-cased
 * name. A request by name builds the dataset on first use and recursively builds its master and
 * the catalogue datasets it looks into before it, while a stack of names under construction
 * catches loops. The build order is kept too, because closing runs through it backwards and a
 * change of server must reach the datasets already made.
 */
#include "client/startup/datasets/DataSetFactory.h"

#include "core/OrmelError.h"

namespace ormel::client::datasets {

namespace {

QString Latin(const char* s)
{
    return s ? QString::fromLatin1(s) : QString();
}

// The type follows the default's text: 12 becomes an integer, 12a a string, and digits too large
// for 32 bits also stay a string. Leading zeros are lost on the way, as 007 gives 7. Without a
// default the value is Null and the type unknown.
Variant ParamValue(const TParamDefault& p, TFieldType& type)
{
    if (!p.HasDefault) {
        type = TFieldType::ftUnknown;
        return Variant::Null();
    }
    bool ok = false;
    const int32_t n = p.Default.toInt(&ok);
    if (ok) {
        type = TFieldType::ftInteger;
        return Variant(n);
    }
    type = TFieldType::ftString;
    return Variant(p.Default);
}

} // namespace

QString DataSourceName(const QString& dataSetName)
{
    QString r = dataSetName;
    // Only the first CDS is replaced: AuctionCDS_ gives AuctionDS_, and a name without it comes
    // back unchanged.
    const qsizetype at = r.indexOf(QLatin1String("CDS"));
    if (at >= 0)
        r.replace(at, 3, QLatin1String("DS"));
    return r;
}

void AddCatalogueFields(db::TDataSet& ds, std::span<const TFieldRow> fields, const TLookupResolver& resolve)
{
    for (const TFieldRow& row : fields) {
        const bool bcd = row.Type == TFieldType::ftBCD || row.Type == TFieldType::ftFMTBcd;
        // For the two BCD types the size argument carries the scale and the precision follows
        // separately; a column of precision 15 and scale 2 passes 2 here.
        db::TField& f = ds.AddField(Latin(row.Name), row.Type, bcd ? row.Scale : row.Size, row.Kind);
        if (bcd)
            f.SetPrecision(row.Precision);
        f.SetRequired(row.Marks & fmRequired);
        // Not sent back wins over key when a row carries both marks; an unmarked data field keeps
        // the flags AddField gave it.
        if (row.Kind == db::TFieldKind::fkData) {
            if (row.Marks & fmNotSentBack)
                f.SetProviderFlags(0);
            else if (row.Marks & fmKey)
                f.SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
        }
        if (row.Kind == db::TFieldKind::fkLookup) {
            f.SetKeyFields(Latin(row.KeyFields));
            f.SetLookupKeyFields(Latin(row.LookupKeyFields));
            f.SetLookupResultField(Latin(row.LookupResult));
            if (resolve)
                f.SetLookupDataSet(resolve(Latin(row.LookupDataSet)));
        }
        if (row.DisplayLabel)
            f.SetDisplayLabel(QString::fromUtf8(row.DisplayLabel));
        if (row.DisplayFormat)
            f.SetDisplayFormat(QString::fromUtf8(row.DisplayFormat));
    }
}

std::unique_ptr<db::TDataSet> CreateCatalogueDataSet(
    const TDataSetRow& row, db::IAppServer* server, const TLookupResolver& resolve)
{
    std::unique_ptr<db::TDataSet> ds;
    // Memory datasets take only the name, the fields and the index from the row; provider, packet
    // settings and parameters apply to client datasets.
    if (row.Memory) {
        ds = std::make_unique<TOrmelMemDataSet>();
    } else {
        auto cds = std::make_unique<TOrmelClientDataSet>();
        if (row.Provider) {
            cds->SetProviderName(Latin(row.Provider));
            cds->SetRemoteServer(server);
        }
        cds->SetPacketRecords(row.PacketRecords);
        cds->SetFetchOnDemand(row.FetchOnDemand);
        for (const TParamDefault& p : ParseParams(row.Params)) {
            TFieldType type;
            const Variant v = ParamValue(p, type);
            cds->Params().CreateParam(type, p.Name).SetValue(v);
        }
        ds = std::move(cds);
    }
    ds->SetName(Latin(row.Name));
    AddCatalogueFields(*ds, FieldRows(Latin(row.Name)), resolve);
    if (row.IndexFieldNames) {
        if (row.IndexCaseInsensitive) {
            const QString index = Latin(row.Name) + QLatin1String("Index");
            ds->AddIndex(index, Latin(row.IndexFieldNames), db::ixCaseInsensitive);
            ds->SetIndexName(index);
        } else {
            ds->SetIndexFieldNames(Latin(row.IndexFieldNames));
        }
    }
    return ds;
}

TCatalogueDataSets::TCatalogueDataSets(db::IAppServer* server, TLookupResolver outside)
    : FServer(server)
    , FOutside(std::move(outside))
{
}

TCatalogueDataSets::~TCatalogueDataSets()
{
    // details let go of their masters' sources before any source goes
    for (auto it = FOrder.rbegin(); it != FOrder.rend(); ++it)
        (*it)->Close();
    // The entries own both datasets and sources and need not be destroyed in build order, so the
    // links are cut while all the sources still exist.
    for (db::TDataSet* ds : FOrder)
        ds->SetMasterSource(nullptr);
}

db::TDataSet* TCatalogueDataSets::Find(const QString& name) const
{
    auto it = FEntries.find(name.toUpper());
    return it == FEntries.end() ? nullptr : it->second.DataSet.get();
}

TCatalogueDataSets::TEntry& TCatalogueDataSets::Build(const TDataSetRow& row)
{
    const QString key = Latin(row.Name).toUpper();
    if (auto it = FEntries.find(key); it != FEntries.end())
        return it->second;
    if (std::find(FBuilding.begin(), FBuilding.end(), key) != FBuilding.end())
        throw EOrmelError(QStringLiteral("Циклическая связь наборов данных: %1").arg(Latin(row.Name)));
    FBuilding.push_back(key);
    // Pops on every way out, exceptions included; a name left behind would make the next request
    // for it look like a loop.
    struct TPop {
        std::vector<QString>& v;
        ~TPop() { v.pop_back(); }
    } pop {FBuilding};

    // The master comes first, so that it stands before its detail in FOrder and its source exists
    // when the link is set.
    db::TDataSet* master = row.MasterDataSet ? &DataSet(Latin(row.MasterDataSet)) : nullptr;
    // a lookup into a dataset of this set builds it (lookups never point back at a detail)
    auto resolve = [this](const QString& name) -> db::TDataSet* {
        // The catalogue is asked before FOutside, so a catalogue name hides an outside dataset of
        // the same name.
        if (const TDataSetRow* r = FindDataSetRow(name))
            return &DataSet(Latin(r->Name));
        return FOutside ? FOutside(name) : nullptr;
    };
    TEntry e;
    e.DataSet = CreateCatalogueDataSet(row, FServer, resolve);
    e.Source = std::make_unique<shared::TOrmelDataSource>();
    e.Source->SetDataSet(e.DataSet.get());
    // a link whose key the detail does not have would fail every opening: the rows keep it, the
    // dataset stays unlinked (registration requests list every request)
    if (master && e.DataSet->FindField(db::SplitFieldNames(Latin(row.DetailKey)).value(0))) {
        // The detail key takes over from an index field list set from the row.
        e.DataSet->SetIndexFieldNames(Latin(row.DetailKey));
        e.DataSet->SetMasterFields(Latin(row.MasterFields));
        e.DataSet->SetMasterSource(&DataSource(Latin(row.MasterDataSet)));
    }
    FOrder.push_back(e.DataSet.get());
    // Moving the entry moves only the owning pointers, so the raw pointer just stored in FOrder
    // stays valid.
    return FEntries.emplace(key, std::move(e)).first->second;
}

db::TDataSet& TCatalogueDataSets::DataSet(const QString& name)
{
    const TDataSetRow* row = FindDataSetRow(name);
    if (!row)
        throw EOrmelError(QStringLiteral("Набор данных %1 не найден").arg(name));
    return *Build(*row).DataSet;
}

TOrmelClientDataSet& TCatalogueDataSets::ClientDataSet(const QString& name)
{
    auto* cds = dynamic_cast<TOrmelClientDataSet*>(&DataSet(name));
    if (!cds)
        throw EOrmelError(QStringLiteral("%1 не является клиентским набором данных").arg(name));
    return *cds;
}

TOrmelMemDataSet& TCatalogueDataSets::MemDataSet(const QString& name)
{
    auto* mds = dynamic_cast<TOrmelMemDataSet*>(&DataSet(name));
    if (!mds)
        throw EOrmelError(QStringLiteral("%1 не является набором данных в памяти").arg(name));
    return *mds;
}

shared::TOrmelDataSource& TCatalogueDataSets::DataSource(const QString& dataSetName)
{
    DataSet(dataSetName);
    return *FEntries.find(dataSetName.toUpper())->second.Source;
}

void TCatalogueDataSets::BuildAll()
{
    for (const TDataSetRow* row : CatalogueDataSets())
        Build(*row);
}

// Datasets built later pick the server up from FServer; those already built are switched here, and
// ones without a provider are left alone.
void TCatalogueDataSets::SetAppServer(db::IAppServer* server)
{
    FServer = server;
    for (db::TDataSet* ds : FOrder)
        if (auto* cds = dynamic_cast<TOrmelClientDataSet*>(ds); cds && !cds->ProviderName().isEmpty())
            cds->SetRemoteServer(server);
}

} // namespace ormel::client::datasets

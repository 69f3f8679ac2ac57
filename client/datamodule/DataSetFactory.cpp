/*
 * Turns catalogue rows into live datasets and keeps them, each with its data source, in a map
 * keyed by upper-case name. A request by name reaches Build, which returns the existing entry or
 * first builds the master, then the dataset with its fields and lookups, then the link between
 * them. FOrder records the build order, which the destructor and SetAppServer walk, while
 * FBuilding holds the names still under construction.
 */
#include "client/datamodule/DataSetFactory.h"

#include "core/OrmelError.h"

namespace ormel::client::datasets {

namespace {

QString Latin(const char* AText)
{
    return AText ? QString::fromLatin1(AText) : QString();
}

// Gives the parameter's value and sets AType to match. The type follows from the text alone: "12"
// becomes the integer 12 and "007" the integer 7, while "abc" or "3000000000", too large for 32
// bits, stays a string. Without a default the value is null and the type unknown.
Variant ParamValue(const TParamDefault& AParam, TFieldType& AType)
{
    if (!AParam.HasDefault) {
        AType = TFieldType::ftUnknown;
        return Variant::Null();
    }
    bool ok = false;
    const int32_t n = AParam.Default.toInt(&ok);
    if (ok) {
        AType = TFieldType::ftInteger;
        return Variant(n);
    }
    AType = TFieldType::ftString;
    return Variant(AParam.Default);
}

} // namespace

QString DataSourceName(const QString& ADataSetName)
{
    QString r = ADataSetName;
    // The search is case-sensitive and only the first "CDS" is replaced; a name without it comes
    // back unchanged.
    const qsizetype at = r.indexOf(QLatin1String("CDS"));
    if (at >= 0)
        r.replace(at, 3, QLatin1String("DS"));
    return r;
}

void AddCatalogueFields(db::TDataSet& ADataSet, std::span<const TFieldRow> AFields, const TLookupResolver& AResolve)
{
    for (const TFieldRow& row : AFields) {
        const bool bcd = row.Type == TFieldType::ftBCD || row.Type == TFieldType::ftFMTBcd;
        // A scale of 0 in the row counts as not given and yields the type's default.
        const int scale = row.Scale > 0 ? row.Scale : DefaultFieldScale(row.Type);
        // For BCD types the size argument carries the scale, so the row's own Size is not used for
        // them.
        db::TField& f = ADataSet.AddField(Latin(row.Name), row.Type, bcd ? scale : row.Size, row.Kind);
        if (bcd)
            f.SetPrecision(row.Precision);
        f.SetRequired(row.Marks & fmRequired);
        if (row.Kind == db::TFieldKind::fkData) {
            // The not-sent-back mark wins over the key mark when a row has both. A data field with
            // neither keeps the flags it was created with.
            if (row.Marks & fmNotSentBack)
                f.SetProviderFlags(0);
            else if (row.Marks & fmKey)
                f.SetProviderFlags(pfInUpdate | pfInWhere | pfInKey);
        }
        if (row.Kind == db::TFieldKind::fkLookup) {
            f.SetKeyFields(Latin(row.KeyFields));
            f.SetLookupKeyFields(Latin(row.LookupKeyFields));
            f.SetLookupResultField(Latin(row.LookupResult));
            if (AResolve)
                f.SetLookupDataSet(AResolve(Latin(row.LookupDataSet)));
        }
        if (row.DisplayLabel)
            f.SetDisplayLabel(QString::fromUtf8(row.DisplayLabel));
        if (row.DisplayFormat)
            f.SetDisplayFormat(QString::fromUtf8(row.DisplayFormat));
    }
}

std::unique_ptr<db::TDataSet> CreateCatalogueDataSet(
    const TDataSetRow& ARow, db::IAppServer* AServer, const TLookupResolver& AResolve)
{
    std::unique_ptr<db::TDataSet> ds;
    if (ARow.Memory) {
        ds = std::make_unique<TOrmelMemDataSet>();
    } else {
        auto cds = std::make_unique<TOrmelClientDataSet>();
        if (ARow.Provider) {
            cds->SetProviderName(Latin(ARow.Provider));
            cds->SetRemoteServer(AServer);
        }
        cds->SetPacketRecords(ARow.PacketRecords);
        cds->SetFetchOnDemand(ARow.FetchOnDemand);
        for (const TParamDefault& p : ParseParams(ARow.Params)) {
            TFieldType type;
            const Variant v = ParamValue(p, type);
            cds->Params().CreateParam(type, p.Name).SetValue(v);
        }
        ds = std::move(cds);
    }
    ds->SetName(Latin(ARow.Name));
    // The fields go in before the order is set, because the index below refers to them by name.
    AddCatalogueFields(*ds, FieldRows(Latin(ARow.Name)), AResolve);
    if (ARow.IndexFieldNames) {
        if (ARow.IndexCaseInsensitive) {
            const QString index = Latin(ARow.Name) + QLatin1String("Index");
            ds->AddIndex(index, Latin(ARow.IndexFieldNames), db::ixCaseInsensitive);
            ds->SetIndexName(index);
        } else {
            ds->SetIndexFieldNames(Latin(ARow.IndexFieldNames));
        }
    }
    return ds;
}

TCatalogueDataSets::TCatalogueDataSets(db::IAppServer* AServer, TLookupResolver AOutside)
    : FServer(AServer)
    , FOutside(std::move(AOutside))
{
}

TCatalogueDataSets::~TCatalogueDataSets()
{
    // details let go of their masters' sources before any source goes
    for (auto it = FOrder.rbegin(); it != FOrder.rend(); ++it)
        (*it)->Close();
    // The map destroys its entries without regard to build order, so a detail could outlive its
    // master's source; clearing the links first leaves no pointer to a destroyed one.
    for (db::TDataSet* ds : FOrder)
        ds->SetMasterSource(nullptr);
}

db::TDataSet* TCatalogueDataSets::Find(const QString& AName) const
{
    auto it = FEntries.find(AName.toUpper());
    return it == FEntries.end() ? nullptr : it->second.DataSet.get();
}

TCatalogueDataSets::TEntry& TCatalogueDataSets::Build(const TDataSetRow& ARow)
{
    const QString key = Latin(ARow.Name).toUpper();
    // Tested before the cycle check: while OnBuilt runs, the key is still in FBuilding, and a
    // handler that asks for this dataset again, directly or by building one of its details, must
    // get the finished entry and not the cycle error.
    if (auto it = FEntries.find(key); it != FEntries.end())
        return it->second;
    if (std::find(FBuilding.begin(), FBuilding.end(), key) != FBuilding.end())
        throw EOrmelError(QStringLiteral("Циклическая связь наборов данных: %1").arg(Latin(ARow.Name)));
    FBuilding.push_back(key);
    // Takes the name off on every exit, exceptions included, so that a failed build is not
    // reported as a cycle at the next attempt.
    struct TPop {
        std::vector<QString>& v;
        ~TPop() { v.pop_back(); }
    } pop {FBuilding};

    db::TDataSet* master = ARow.MasterDataSet ? &DataSet(Latin(ARow.MasterDataSet)) : nullptr;
    // a lookup into a dataset of this set builds it (lookups never point back at a detail)
    auto resolve = [this](const QString& name) -> db::TDataSet* {
        // Going through DataSet puts lookups under the same cycle check as masters. The outside
        // resolver is asked only for names the catalogue does not have.
        if (const TDataSetRow* r = FindDataSetRow(name))
            return &DataSet(Latin(r->Name));
        return FOutside ? FOutside(name) : nullptr;
    };
    TEntry e;
    e.DataSet = CreateCatalogueDataSet(ARow, FServer, resolve);
    e.Source = std::make_unique<shared::TOrmelDataSource>();
    e.Source->SetDataSet(e.DataSet.get());
    // a link whose key the detail does not have would fail every opening: the rows keep it, the
    // dataset stays unlinked (registration requests list every request)
    if (master && e.DataSet->FindField(db::SplitFieldNames(Latin(ARow.DetailKey)).value(0))) {
        // Only the first field of the detail key has been looked for; with a key of two fields the
        // second is not tested. The detail key replaces an IndexFieldNames order set from the row,
        // since the link needs the detail ordered by its key.
        e.DataSet->SetIndexFieldNames(Latin(ARow.DetailKey));
        e.DataSet->SetMasterFields(Latin(ARow.MasterFields));
        e.DataSet->SetMasterSource(&DataSource(Latin(ARow.MasterDataSet)));
    }
    // The master and the lookup datasets were added during their own builds, so they stand before
    // this one; closing in reverse order relies on that.
    FOrder.push_back(e.DataSet.get());
    // The entry is stored before OnBuilt runs, and a map reference stays valid when the handler
    // builds and inserts further datasets.
    TEntry& added = FEntries.emplace(key, std::move(e)).first->second;
    if (OnBuilt)
        OnBuilt(*added.DataSet);
    return added;
}

db::TDataSet& TCatalogueDataSets::DataSet(const QString& AName)
{
    const TDataSetRow* row = FindDataSetRow(AName);
    if (!row)
        throw EOrmelError(QStringLiteral("Набор данных %1 не найден").arg(AName));
    return *Build(*row).DataSet;
}

TOrmelClientDataSet& TCatalogueDataSets::ClientDataSet(const QString& AName)
{
    // The dataset is built before its class is checked, so a call for one of the wrong class
    // raises but leaves it built.
    auto* cds = dynamic_cast<TOrmelClientDataSet*>(&DataSet(AName));
    if (!cds)
        throw EOrmelError(QStringLiteral("%1 не является клиентским набором данных").arg(AName));
    return *cds;
}

TOrmelMemDataSet& TCatalogueDataSets::MemDataSet(const QString& AName)
{
    auto* mds = dynamic_cast<TOrmelMemDataSet*>(&DataSet(AName));
    if (!mds)
        throw EOrmelError(QStringLiteral("%1 не является набором данных в памяти").arg(AName));
    return *mds;
}

shared::TOrmelDataSource& TCatalogueDataSets::DataSource(const QString& ADataSetName)
{
    // Either puts the entry into the map or raises, which is why the result of find is used
    // without a test.
    DataSet(ADataSetName);
    return *FEntries.find(ADataSetName.toUpper())->second.Source;
}

void TCatalogueDataSets::BuildAll()
{
    for (const TDataSetRow* row : CatalogueDataSets())
        Build(*row);
}

void TCatalogueDataSets::SetAppServer(db::IAppServer* AServer)
{
    // Kept for datasets built later; the loop only reaches those that already exist.
    FServer = AServer;
    for (db::TDataSet* ds : FOrder)
        if (auto* cds = dynamic_cast<TOrmelClientDataSet*>(ds); cds && !cds->ProviderName().isEmpty())
            cds->SetRemoteServer(AServer);
}

} // namespace ormel::client::datasets

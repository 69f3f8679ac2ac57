#pragma once
// Builds the client data module's datasets from their catalogue rows: the dataset of its class with
// its provider, parameters, packet size, order and persistent fields; a detail linked to its
// master's data source; lookup fields bound to their reference books.
//
//     TCatalogueDataSets sets(&server, [&](const QString& name) { return refBooks.Find(name); });
//     auto& arObj = sets.ClientDataSet("_KoefCDS"); // ArObjCDS_ and its source are built first
//     arObj.Open();
#include "client/foundation/OrmelClientDataSet.h"
#include "client/foundation/OrmelMemDataSet.h"
#include "shared/OrmelDataSource.h"
#include "shared/catalogue/Catalogue.h"

#include <functional>
#include <map>
#include <memory>

namespace ormel::client::datasets {

// The dataset a lookup field reads, by name; null while it does not exist.
using TLookupResolver = std::function<db::TDataSet*(const QString& AName)>;

// One dataset of its row, unlinked: a TOrmelMemDataSet for memory rows, a TOrmelClientDataSet
// otherwise, pointed at server when it has a provider. Lookups found through resolve.
std::unique_ptr<db::TDataSet> CreateCatalogueDataSet(
    const TDataSetRow& ARow, db::IAppServer* AServer, const TLookupResolver& AResolve = {});

// The persistent fields of the rows, added to a closed dataset.
void AddCatalogueFields(db::TDataSet& ADataSet, std::span<const TFieldRow> AFields, const TLookupResolver& AResolve = {});

// The module's datasets, built on first use; each owns a data source named as the links name it
// ("ArObjCDS_" → "ArObjDS_"). A lookup finds a dataset of this set first, then asks outside.
class TCatalogueDataSets {
public:
    explicit TCatalogueDataSets(db::IAppServer* AServer, TLookupResolver AOutside = {});
    ~TCatalogueDataSets();
    TCatalogueDataSets(const TCatalogueDataSets&) = delete;
    TCatalogueDataSets& operator=(const TCatalogueDataSets&) = delete;

    // Raises EOrmelError for a name the catalogue does not have.
    db::TDataSet& DataSet(const QString& AName);
    TOrmelClientDataSet& ClientDataSet(const QString& AName); // raises for a memory dataset
    TOrmelMemDataSet& MemDataSet(const QString& AName);
    shared::TOrmelDataSource& DataSource(const QString& ADataSetName);
    db::TDataSet* Find(const QString& AName) const; // built ones only
    void BuildAll();
    // Every built client dataset with a provider, and those built later, go to this server.
    void SetAppServer(db::IAppServer* AServer);
    db::IAppServer* AppServer() const { return FServer; }
    // Built datasets in the order they were built.
    const std::vector<db::TDataSet*>& Built() const { return FOrder; }
    // Called with every dataset once it is built and linked (DataModuleCreate hooks it there).
    std::function<void(db::TDataSet&)> OnBuilt;

private:
    struct TEntry {
        std::unique_ptr<db::TDataSet> DataSet;
        std::unique_ptr<shared::TOrmelDataSource> Source;
    };
    TEntry& Build(const TDataSetRow& ARow);
    db::IAppServer* FServer;
    TLookupResolver FOutside;
    std::map<QString, TEntry> FEntries; // by upper-case name
    std::vector<db::TDataSet*> FOrder;
    std::vector<QString> FBuilding; // against a master cycle in the rows
};

// "ArObjCDS_" → "ArObjDS_", "_PartsCDS" → "_PartsDS".
QString DataSourceName(const QString& ADataSetName);

} // namespace ormel::client::datasets

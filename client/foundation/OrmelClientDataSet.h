#pragma once
// The client dataset of every list and card bound to a server provider.
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "shared/OrmelBaseDataSet.h"

#include <memory>
#include <vector>

namespace ormel::client {

class TOrmelClientDataSet : public ormel::shared::TOrmelBaseDataSetOver<ormel::db::TClientDataSet> {
public:
    TOrmelClientDataSet() = default;
    ~TOrmelClientDataSet() override;

    void CreateDataCopy() override; // not available for client datasets: raises

    // Posts unless the processing state says a post is running; this class never sets it.
    void Post() override;

    // The module or window the dataset belongs to, as the server knows it ("DM", a form's name).
    QString OwnerName;

    // Datasets and data sources made for this one (a working copy's nested and linked details),
    // freed with it, the details before the sources they hang on.
    db::TDataSet& OwnDataSet(std::unique_ptr<db::TDataSet> ADataSet);
    db::TDataSource& OwnDataSource(std::unique_ptr<db::TDataSource> ASource);
    const std::vector<std::unique_ptr<db::TDataSet>>& OwnedDataSets() const { return FOwnedDataSets; }
    const std::vector<std::unique_ptr<db::TDataSource>>& OwnedDataSources() const { return FOwnedSources; }
    // Lets go of an owned data source (it is freed); false when this dataset does not own it.
    bool FreeOwnedDataSource(db::TDataSource* ASource);

protected:
    void DoBeforeEdit() override;
    void DoBeforeInsert() override;
    void DoAfterPost() override;

private:
    std::vector<std::unique_ptr<db::TDataSet>> FOwnedDataSets;
    std::vector<std::unique_ptr<db::TDataSource>> FOwnedSources;
};

} // namespace ormel::client

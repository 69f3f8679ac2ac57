/*
 * Owns the datasets and data sources made for one client dataset and ties the data copy to
 * editing. While FAutoDataCopy is on, a copy is requested before an edit or insert and dropped
 * after a post.
 */
#include "client/foundation/OrmelClientDataSet.h"

#include <algorithm>

namespace ormel::client {

TOrmelClientDataSet::~TOrmelClientDataSet()
{
    // The details are closed and cut from their master sources before anything is freed, the last
    // added first, so no dataset still refers to a source when FOwnedSources is cleared.
    for (auto it = FOwnedDataSets.rbegin(); it != FOwnedDataSets.rend(); ++it) {
        (*it)->Close();
        (*it)->SetMasterSource(nullptr);
    }
    FOwnedDataSets.clear();
    FOwnedSources.clear();
}

db::TDataSet& TOrmelClientDataSet::OwnDataSet(std::unique_ptr<db::TDataSet> ADataSet)
{
    FOwnedDataSets.push_back(std::move(ADataSet));
    return *FOwnedDataSets.back();
}

db::TDataSource& TOrmelClientDataSet::OwnDataSource(std::unique_ptr<db::TDataSource> ASource)
{
    FOwnedSources.push_back(std::move(ASource));
    return *FOwnedSources.back();
}

bool TOrmelClientDataSet::FreeOwnedDataSource(db::TDataSource* ASource)
{
    // Only addresses are compared, so a pointer to a source owned elsewhere is never dereferenced.
    auto it = std::find_if(FOwnedSources.begin(), FOwnedSources.end(), [&](const auto& s) { return s.get() == ASource; });
    if (it == FOwnedSources.end())
        return false;
    FOwnedSources.erase(it);
    return true;
}

void TOrmelClientDataSet::CreateDataCopy()
{
    throw EOrmelError(QStringLiteral("Функционал в разработке"));
}

void TOrmelClientDataSet::Post()
{
    if (FBase.FProcessingType != ormel::shared::dbpInPosting)
        TClientDataSet::Post();
}

void TOrmelClientDataSet::DoBeforeEdit()
{
    if (FBase.FAutoDataCopy)
        CreateDataCopy();
    TClientDataSet::DoBeforeEdit();
}

void TOrmelClientDataSet::DoBeforeInsert()
{
    if (FBase.FAutoDataCopy)
        CreateDataCopy();
    TClientDataSet::DoBeforeInsert();
}

void TOrmelClientDataSet::DoAfterPost()
{
    if (FBase.FAutoDataCopy)
        ClearDataCopy();
    TClientDataSet::DoAfterPost();
}

} // namespace ormel::client

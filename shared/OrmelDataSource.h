#pragma once
// The data source of every form. With ClearDataSetOnLoad a source read from its form's description
// at run time starts without a dataset, so the form binds it in code; in the designer it keeps
// its link.
#include "db/DataSource.h"

namespace ormel::shared {

class TOrmelDataSource : public ormel::db::TDataSource {
public:
    bool ClearDataSetOnLoad() const { return FClearDataSetOnLoad; }
    void SetClearDataSetOnLoad(bool v) { FClearDataSetOnLoad = v; }
    // Set by whatever reads the form's description while it reads this component.
    bool Loading() const { return FLoading; }
    void SetLoading(bool v) { FLoading = v; }
    bool Designing() const { return FDesigning; }
    void SetDesigning(bool v) { FDesigning = v; }

    ormel::db::TDataSet* DataSet() const { return TDataSource::DataSet(); }
    void SetDataSet(ormel::db::TDataSet* v)
    {
        if (FLoading && !FDesigning && FClearDataSetOnLoad)
            return;
        TDataSource::SetDataSet(v);
    }

private:
    bool FClearDataSetOnLoad = false, FLoading = false, FDesigning = false;
};

} // namespace ormel::shared

/*
 * Keeps a memory copy of the dataset, created when there is none and reloaded otherwise.
 */
#include "client/foundation/OrmelMemDataSet.h"

namespace ormel::client {

void TOrmelMemDataSet::CreateDataCopy()
{
    if (!FBase.FDataCopy)
        FBase.FDataCopy = std::make_unique<ormel::db::TMemDataSet>();
    static_cast<ormel::db::TMemDataSet&>(*FBase.FDataCopy).LoadFromDataSet(*this);
}

} // namespace ormel::client

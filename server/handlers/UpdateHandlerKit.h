#pragma once
// The update-handler kit: routines the providers' update events share.
#include "db/DataSetProvider.h"

namespace ormel::server {

// The OnUpdateError of the providers: the record's error ends the whole apply with its message, so
// that nothing of a card is written in part.
void UniversalProvUpdateError(db::TDataSetProvider& Sender, db::TDeltaDataSet& DataSet, const EOrmelError& E,
    db::TUpdateKind UpdateKind, db::TResolverResponse& Response);

} // namespace ormel::server

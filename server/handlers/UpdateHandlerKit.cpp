#include "server/handlers/UpdateHandlerKit.h"

namespace ormel::server {

void UniversalProvUpdateError(
    db::TDataSetProvider&, db::TDeltaDataSet&, const EOrmelError& E, db::TUpdateKind, db::TResolverResponse&)
{
    throw EOrmelError(E.Message());
}

} // namespace ormel::server

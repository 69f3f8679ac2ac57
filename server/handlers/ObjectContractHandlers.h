#pragma once
// The update handlers of the objects' land plots, encumbrances, changes and transfers, the contracts'
// credits and improvement works. Each is a code handler by name: the provider row that publishes the
// data names it as its Handler.
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

void ObjLandProvBeforeUpdateRecord(TUpdateRecordContext& c);
void ObjTransferGNGProvBeforeUpdateRecord(TUpdateRecordContext& c);
void ArServitudeProvBeforeUpdateRecord(TUpdateRecordContext& c);
// A change record (it has Remark) or one of its document links.
void ChangesProv_BeforeUpdateRecord(TUpdateRecordContext& c);
// A credit, or one of its periods (it has ArCreditSum_ID).
void ArCreditSumProv_BeforeUpdateRecord(TUpdateRecordContext& c);
// Written by updPartsDesc.
void DescProvBeforeUpdateRecord(TUpdateRecordContext& c);

} // namespace ormel::server

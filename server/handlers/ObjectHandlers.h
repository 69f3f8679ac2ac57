#pragma once
// The object card's handlers that do more than their kind: buildings, parts of premises, costs,
// transfers, housing transfers, the owners with their details and the treasury card, classification.
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

// Buildings: refused while premises are in them; their details go with them; no field audit.
void BuildBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Coefficients, purposes and characteristics of parts of premises, told apart by their fields.
void PartsDetailBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Costs: a deleted cost is removed by its id here.
void CostBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Transfers of property and the objects transferred.
void TransferenceEstateBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Housing transfers: no stamps, caption and audit only.
void TransferGNGBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Owners and their eight kinds of detail rows.
void OwnersBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// The treasury card's owners: linked rows are not saved; a changed or removed cost link asks for the
// treasury clean-up after the apply.
void OwnerKaznaBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
void TreasuryCleanUpAfterApply(TDM& ADM, const THandlerRow& ARow);
// Rows a linked card shows (Linked not 0) are not saved.
void LinkedRowNotSaved(TUpdateRecordContext& c, const THandlerRow& ARow);

} // namespace ormel::server

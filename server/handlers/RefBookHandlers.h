#pragma once
// The reference books whose handlers do more than their kind: areas, the register catalogue, card
// types, part names with three extensions, characteristic types with temporary ids.
#include "db/Delta.h"
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

// A top-level area (no parent) is its own parent.
void SpAreaAfterUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// A card type the register menu uses is not deleted either.
void SpCardsTypeAfterUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// A register id given anew must be free.
void SpReestrAfterUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Part names: the extension is chosen by the delta's fields (pMin, pBaz, else the K table).
void SpPartsNameBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Characteristic types (SpKoef), their characteristics (SpPartsHar) and their extension rows: new
// rows get ids from the generators; characteristics citing a type's temporary id get its new id.
void SpPartsTypeHarBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);

// The dated values a provider's change writes (an extension table's, the part names' three, a table
// of values of another book) may not leave two periods of one book row overlapping, unless the row
// allows it (MayCross "Y"): the stored rows the change leaves and the rows it writes are compared,
// whatever order the change lists them in. Raises the refusal; nothing when the change writes no periods.
void CheckDatedPeriods(TDM& ADM, const THandlerRow& ARow, const db::TDelta& ADelta);

} // namespace ormel::server

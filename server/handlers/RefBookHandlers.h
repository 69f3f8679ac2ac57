#pragma once
// The reference books whose handlers do more than their kind: areas, the register catalogue, card
// types, part names with three extensions, characteristic types with temporary ids.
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

} // namespace ormel::server

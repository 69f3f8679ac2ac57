#pragma once
// The payment-document journal: the sum check of a document against what is distributed from it.
#include "core/Currency.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

class TDM;

// Whether a payment row AUNachPlat_ID of ASum still fits its document AUppJournal_ID (true at once for
// no document or no sum). The document's row is locked for the rest of the transaction, so that two
// sessions cannot both distribute its last part. AMsg says why not.
bool CheckArPlatSum(TDM& ADM, int32_t AUNachPlat_ID, int32_t AUppJournal_ID, Currency ASum, QString& AMsg);

} // namespace ormel::server

#pragma once
// The save of a card as one unit: the change packets of all its datasets applied through their
// providers in one transaction on the session's connection, then the user-operation record, then
// the commit; or everything rolled back with the reason.
#include "core/Variant.h"
#include "db/AppServer.h"
#include "server/components/SettleTransaction.h"
#include "server/module/QDM.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <cstdint>

namespace ormel::server {

// The post-processing of a save that the payment and lease code provides, by name (SaveHooks.cpp);
// each runs inside the save's transaction after every delta; an unset hook runs nothing.
struct TSaveHooks {
    // The protocol of the payment operation TekPlatOperID; false fails the save with AErStr.
    bool (*RunPaymentProtocol)(sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t APlatOperID, QString& AErStr) = nullptr;
    // The ED108 files of the payment import TekUPlatOperID; false fails the save and skips the import.
    bool (*RunED108Import)(sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t AUPlatOperID, QString& AErStr) = nullptr;
    // The payment import itself; AResultText becomes the save's message.
    bool (*RunPaymentImport)(
        sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t AUPlatOperID, QString& AResultText, QString& AErStr)
        = nullptr;
    // The contracts TekArDogID / TekLArDogID after the save (it clears them); true when one failed.
    bool (*CheckSavedContracts)(sql::ISqlConnection& ADB, TQDMItem& ASession, QString& AErStr) = nullptr;
};
const TSaveHooks& SaveHooks();

// True when no other contract holds an object of the lease AArID in an overlapping period; otherwise
// false with the message naming the first such contract and its object.
bool CheckContractObjects(sql::ISqlConnection& ADB, int32_t AArID, QString& AErStr);

// AvDeltaArray: one change packet (or Null) per dataset; AVProviderArray: per dataset an array whose
// element 1 names its provider. Each applied element takes the packet its provider gave back.
// 0 saved (AErStr may hold a warning), 1 failed (AErStr holds the reason), 2 aborted silently (the
// packets hold the refused records).
int32_t ApplyDeltasInTransaction(sql::ISqlConnection& ADB, db::IAppServer& AServer, TQDMItem& ASession, Variant& AvDeltaArray,
    const Variant& AVProviderArray, QString& AErStr);

// The member: the apply, then the save's description cleared whatever the outcome.
int32_t ApplyUpdates(sql::ISqlConnection& ADB, db::IAppServer& AServer, TQDMItem& ASession, Variant& AvDeltaArray,
    const Variant& AVProviderArray, QString& AErStr);

} // namespace ormel::server

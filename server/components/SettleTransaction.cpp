/*
 * Leaves a connection with no open transaction: commits it, and rolls back what a failed commit
 * left.
 */
#include "server/components/SettleTransaction.h"

namespace ormel::server {

void SettleTransaction(sql::ISqlConnection& ADB)
{
    if (ADB.InTransaction()) {
        try {
            ADB.Commit();
        } catch (...) {
            if (ADB.InTransaction())
                ADB.Rollback();
        }
    }
    // Covers a commit that returned normally yet left the transaction open.
    if (ADB.InTransaction())
        ADB.Rollback();
}

} // namespace ormel::server

#pragma once
// The rules of the reference books, as the module's dataset events: the checks before a row is posted
// (the generic set every book runs, the books' own, the period histories'), the values kept after a
// post or a delete (the value valid today in the master, the work names), and the delete guards (one
// server question per referring table, the details deleted with the row, the closing rule of the
// accounting periods). A refusal shows its box and aborts silently, so the row stays as it was.
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::refbooks {

class TSPDM;

void SpBeforePost(TSPDM& AModule, db::TDataSet& ADataSet);
void SpAfterPost(TSPDM& AModule, db::TDataSet& ADataSet);
void SpBeforeDelete(TSPDM& AModule, db::TDataSet& ADataSet);
void SpAfterDelete(TSPDM& AModule, db::TDataSet& ADataSet);
void SpAfterScroll(TSPDM& AModule, db::TDataSet& ADataSet);
// A refused post of what the open window holds keeps the dataset where it is (EAbort).
void SpBeforeScroll(TSPDM& AModule, db::TDataSet& ADataSet);

// The generic rule set alone (the books with rules of their own run it first); raises EAbort.
void SpGenericBeforePost(TSPDM& AModule, db::TDataSet& ADataSet);
// The common guard of a book: false (the warning shown) on the first table that refers to the row.
bool SpCommonGuard(TSPDM& AModule, db::TDataSet& ADataSet);
// The two texts of the closing rule: a later closing of the budget code, a reversing entry after it.
QString BuhBlockLaterClosingSQL(bool APostgreSQL);
QString BuhBlockStornoSQL(bool APostgreSQL);

} // namespace ormel::client::refbooks

#pragma once
// The operations the payment journal, the operations journal, contract cards and the accrual form
// call on one row: rollback of an automatic operation, the distributed sum of a document, the
// distribution of one document onto a contract, refusal, correction and re-split of a payment, and
// putting a payment into the journal.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(4, "money");

#include "client/services/money/PlatRec.h"
#include "core/Currency.h"
#include "db/DataSet.h"

namespace ormel::client::services {

// The id of the rollback operation, 0 when none was made.
int RollbackPlatOper(db::TDataSet* AOperJournal, int AReestr);
Currency GetPlatDistributedSum(int APpID);
Currency GetKrPlatDistributedSum(int APpID);
void RefreshPlatPSumma(db::TDataSet* AJournal, int AReestr);
void RefreshKrPlatPSumma(db::TDataSet* AJournal);
bool CanDistributePlat(db::TDataSet* AJournal);
bool ChoosePlatDistribution(db::TDataSet* AJournal, TPlatRec& APlatRec, int AReestr);
bool SavePlatDistribution(db::TDataSet* AJournal, const TPlatRec& APlatRec);
bool RefusePlat(db::TDataSet* AJournal, int AReestr);
// True when a correction was made; False also when an error came before one was made.
bool CorrectPlat(db::TDataSet* AJournal, int AReestr);
// ANewID, when given, gets the last payment row the server wrote (0 when none).
bool RePlat(db::TDataSet* AAccrualCard, db::TDataSet* AAccrual, const QString& AComment, int* ANewID = nullptr);
int PutPlatIntoJournal(db::TDataSet* AAccrual);
int GetArReestrForUppJournal(int APpID, int& AArReestr, int& ALArReestr);

// The payment kinds offered for a register and contract kind (a filter of the dataset) and the two
// default kinds among them (0 when none).
void SetPlatUNPTypeFilter(db::TDataSet* AUNPTypes, int AReestr, int AArDogType, int& ASecondDefault, int& AFirstDefault);
// Register 245 in use with payment kinds of penalties.
bool HasPenjaUNPTypes();
// The payment registers in use into the memory dataset (same structure), opened.
void FillEnabledUNPReestrs(db::TDataSet* ATarget);

// The payment correction dialog's record.
TPlatRec& PlatChoice();

} // namespace ormel::client::services

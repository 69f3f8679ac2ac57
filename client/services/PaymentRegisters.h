#pragma once
// Payment registers, budget codes, accrual periods and payment states: the small lookups over the
// reference datasets that cards, journals and run dialogs ask, and the rules of a payment's state.
#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

// The payment register of a contract kind (a register of table kind 6 is one itself).
int GetUNPReestrForArDogType(int AArDogType);
int GetDataSetUNPReestr(db::TDataSet* ADataSet);
// The contract kind of a contract from the server; 0 after a warning on error.
int GetArDogTypeOfArenda(int AArendaID);
bool IsUNPReestrByDog(int AUNPReestr, db::TDataSet* ASubjDataSet = nullptr);
bool IsUNPReestrWithKBK(int AUNPReestr);
QString GetKBKLabel(int AUNPReestr);
// 101 for the registers 1, 21 and 61 when none is configured.
int GetKrReestrForReestr(int AReestr, bool ARaiseIfNone);
// The accrual date of a period in a year: the day lowered to the month's last; 31.12.1699 when
// it cannot be told.
TDateTime GetPeriodNachDat(int AUNPReestr, int ASpPeriodID, int AYear);
TDateTime GetPeriodNachDatOf(int AMonth, int ADay, int AYear); // the same from the period's values
TDateTime GetQuarterStartDate(int AQuarter, int AYear); // 0 for a quarter outside 1-4

int GetUNPReestrSaldoState(int AUNPReestr);
bool UNPReestrCanActualSaldo(int AUNPReestr);
bool IsBuhEnabled(int AUNPReestr);
// The state-change rules of a payment-journal row.
bool CanChangePlatState(db::TDataSet* APaymentRow, int ANewStateID, int AUNPReestr);
// "5, 7" and "ID" give "(ID = 5) or (ID = 7)".
QString BuildOrEqualsList(const QString& AList, const QString& AFieldName);

} // namespace ormel::client::services

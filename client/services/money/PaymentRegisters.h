#pragma once
// Payment registers, budget codes, accrual periods and payment states: the small lookups over the
// reference datasets that cards, journals and run dialogs ask, and the rules of a payment's state.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(4, "money");

#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace ormel::client::services {

int GetDataSetUNPReestr(db::TDataSet* ADataSet);
// The payment register of the contract kind of the dataset's register; 0 when none.
int GetRowUNPReestr(db::TDataSet* ADataSet);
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
// The text of a budget code: mode 1 the code, 2 name and code; empty otherwise.
QString GetKBKText(int AKBKID, int AMode);
// The budget code's ID from the server (0 when none; messages with AShowMessage).
int GetKBKIDByCode(const QString& AKBK, const Variant& ASpBaseID, int AUNPReestr, bool AShowMessage, TDateTime ADat);
// The budget code that receives a contract's penalties (0 when the register's codes name several)
// and the list of their IDs; always True.
bool GetKBKForPenja(int AUNPReestr, db::TDataSet* AContract, int& AKBKID, QString& AText);
// Register 245 in use and the payment kind books its penalties to the penalty code.
bool UNPTypeUsesKBKForPenja(int AUNPTypeID);
// Register 245 in use with a payment type (main kind 2) that books to the penalty code.
bool HasPenjaPlatTypes();
int GetKBKUNPReestr2(int AKBKID);
// The accrual period of a period type for a date (today when empty): the first accrual date on
// or after it, else the type's last period; Null on errors or without periods.
Variant FindNachPeriodByType(int APeriodType, int& AYear, TDateTime ADat);
// The same by the period type of the contract's accrual scheme (the kind's default for scheme 0).
Variant GetNachPeriodForDog(int AUNPReestr, int& AYear, int AArendaID, int AThremeID, TDateTime ADat);
// The payment registers offered for a payment-journal row: its own, 245 and those of its budget code.
QString GetUppReestrFilter(db::TDataSet* APaymentRow);

// The one contract kind of a payment register that is set (lease or land lease), else 0.
int GetUNPReestrArReestr(int AUNPReestr, int& AArReestr, int& ALArReestr);
int GetCDSKrReestrID(db::TDataSet* ADataSet, int ADefault);
// The operator of an object's operator rows (krObj) with the latest begin date, a row without one counting
// as 01.01.1900 and a later row winning a tie; 0 without rows. The rows keep their current row.
int GetLastKrSpSubjID(db::TDataSet* ARows);
// The record's krSpSubj_ID becomes that operator (empty without rows) when it differs.
void SetLastKrSpSubjID(db::TDataSet* ARecord, db::TDataSet* ARows);
// The period type of a capital-repair operator, 0 when none.
int GetSubjPeriodTypeID(int AOperatorID);
// The fields a contract kind makes mandatory; False when the kind or its flag is missing.
bool ArDogTypeRequiresArType(int AArDogType);
bool ArDogTypeRequiresArForm(int AArDogType);
bool LArDogTypeRequiresOblNazn(int ALArDogType);
bool LArDogTypeRequiresLComNazn(int ALArDogType);
// Totals per contract: also for a register that is not found, and on errors.
bool UNPReestrItogForDog(int AUNPReestr);
// The SpKBK_ID of the dataset's row with the ID, 0 when there is none.
int LookupKBKID(db::TDataSet* ADataSet, int AID);
// The accrual period and year of a payment's tax-period text (both 0 first; today for an empty date).
void GetPlatNalPeriod(int AArendaID, const QString& ANalPeriod, int& ASpPeriodID, int& AGod, TDateTime APlatDat);
// The payment register of the journal's payments of a budget code, with the count changed shown.
void SetUPPJournalUNPReestrForKBK(int ASpKBKID);
// The user picks a payment state from the states book; a change the rules allow is written.
void ChoosePlatState(db::TDataSet* APaymentRow, int AUNPReestr);
// The state editors' check of a new payment state: a refused change rejects the edit value; state
// 1 must be allowed by the payment's budget code on its date.
void ValidatePlatStateEdit(db::TDataSet* APaymentRow, int AUNPReestr, const Variant& AEditValue,
    const std::function<void()>& ARejectEdit, bool& AError, QString& AErrorText);

// "5, 7" and "ID" give "(ID = 5) or (ID = 7)".
QString BuildOrEqualsList(const QString& AList, const QString& AFieldName);

// The accrual scheme of a contract (the server's, else the kind's default); 0 when none.
int GetUNPThremeForArDog(int AUNPReestr, int AArendaID, int AArDogType);

} // namespace ormel::client::services

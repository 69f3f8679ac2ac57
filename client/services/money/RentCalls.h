#pragma once
// The client side of the rent calculations: the keys of the current contract row go to the
// server's calculation members, the integer answer becomes a success flag, and the sums (exact to
// the ten-thousandth), texts and validity dates come back through the out parameters.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(4, "money");

#include "core/Currency.h"
#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::services {

// A dropped connection gives False and "Ошибка подключения к серверу приложения!\r\n" + the cause.
bool CalcArSum(db::TDataSet* ADataSet, Currency& AArSum, Currency& AArLgotSum, TDateTime AArDatSum, QString& AArTextSum,
    QString& AArSTextSum, TDateTime& AArBegDat, TDateTime& AArEndDat, QString& AErrorText);
bool CalcArSumByFormula(db::TDataSet* ADataSet, int AFormulaID, Currency& AArSum, TDateTime AArDatSum, Currency& AArLgotSum,
    QString& AArTextSum, QString& AArSTextSum, QString& AErrorText);
bool CalcArSumNLG(int AOwnersID, Currency& AArSum, Currency& AArLgotSum, TDateTime AArDatSum, QString& AArTextSum,
    QString& AArSTextSum, TDateTime& AArBegDat, TDateTime& AArEndDat, QString& AErrorText);
bool CalcLArPeriodSum(int AArDogID, Currency& ASum, QString& ATextSum, TDateTime ABegDat, TDateTime AEndDat, QString& AErrMsg);
// Errors of these two reach the caller.
bool CalcLFullNachPerSum(int AArDogID, bool ACalcFlag, bool AModeFlag, TDateTime& ABegDat, TDateTime& AEndDat, Currency& ASum,
    QString& ATextSum, QString& AWarnStr);
bool GetLArCalcInfoSum(
    int AUNPReestr, int AArendaID, int ASubjID, TDateTime ABegDat, TDateTime AEndDat, Currency& ANachSum, Currency& APlatSum);
// The initial-use sum of a land lease into its row.
void FillLFullBegSum(db::TDataSet* ADataSet, bool ACalcFlag, bool AModeFlag);

// A sum of the wire as the fields keep it: rounded to four decimals.
Currency MoneyOf(const Variant& AValue);

// The contract of the row: the parent of an additional agreement, else the row's ID; 0 when empty.
int GetArDogID(db::TDataSet* ADataSet);

} // namespace ormel::client::services

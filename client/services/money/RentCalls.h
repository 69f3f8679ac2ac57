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
#include <functional>

namespace ormel::client::services {

// What one rent calculation gives for a date: the sums, texts, period and the error or warning text.
struct TRentCalcResult {
    Currency ArSum, ArLgotSum;
    QString ArTextSum, ArSTextSum, ErrorText;
    TDateTime BegDat, EndDat;
};
using TRentCalc = std::function<bool(TDateTime ADat, TRentCalcResult& AResult)>;
// One period of a walk: the calculation date, the period's begin (empty when the server gave none) and end
// (01.01.2079 for an open end), the results; the writer may move the begin of the first step.
struct TRentStep {
    TDateTime Dat, Begin, End;
    TRentCalcResult Result;
    bool First = true;
};
// The planned sums' periods from AFirstDat until one reaches AEnd: each written by AWrite, the next
// calculated the day after its end. A failed calculation or a period that does not advance raises its
// message; the calculations' warnings come back, one block a date. ALast: the last step written.
QString WalkRentPeriods(
    TDateTime AFirstDat, TDateTime AEnd, const TRentCalc& ACalc, const std::function<void(TRentStep&)>& AWrite, TRentStep& ALast);
// The walk's warnings shown with the question whether to go on; "Отмена" raises "Операция прервана пользователем".
void ContinueAfterRentWarnings(const QString& AWarnings);
// A failed walk's text for its error message: an EOrmelError's own, none for a cancel, else the error's.
QString RentRunFailure(const std::exception& AError);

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

#pragma once
// The small routines every subsystem uses for variants, dates, numbers, texts and identifiers.
// They keep no state and may be called from any thread.
#include "core/DateTime.h"
#include "core/Variant.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUuid>
#include <cstdint>
#include <type_traits>

namespace ormel {

// --- variants ---------------------------------------------------------------------------------
// Empty, null or an empty text (there is one text kind, so every empty text counts).
bool VarIsEmptyValue(const Variant& V);
// V converted, or ADefault when V is an empty value or does not convert.
QString VarToStrNvl(const Variant& V, const QString& ADefault = QString());
bool VarToBoolNvl(const Variant& V, bool ADefault = false);
int32_t VarToIntNvl(const Variant& V, int32_t ADefault = 0);
double VarToFloatNvl(const Variant& V, double ADefault = 0);
TDateTime VarToDateNvl(const Variant& V, TDateTime ADefault = TDateTime());
Variant IIfVar(bool ACondition, const Variant& ATrue, const Variant& AFalse);

// --- dates --------------------------------------------------------------------------------------
// A missing date is stored as a date in 1900 or earlier (a negative value counts as 0).
bool IsEmptyDate(TDateTime ADate);
QString DateToText(TDateTime ADate); // "dd.mm.yyyy", empty for an empty date
QString DateToSQLText(TDateTime ADate); // "yyyymmdd", empty for an empty date
QString DateToWordsText(TDateTime ADate); // "5 января 2019 г.", empty when it cannot be decoded
int YearOfDate(TDateTime ADate); // 0 when it cannot be decoded
int MonthOfDate(TDateTime ADate); // 1..12, 0 for an empty date
int QuarterOfDate(TDateTime ADate); // 1..4, 0 for an empty date
int QuarterNumber(TDateTime ADate); // the same as QuarterOfDate
// 30 or 31 by month; February and the month numbers 0 and above 12 give 29 in years divisible by 4
// and 28 otherwise: the century rule is deliberately not applied.
int DaysInMonthOf(int AMonth, int AYear);
// Whole days compared; an empty date is never in a period, an empty bound is open.
bool DateInPeriod(const Variant& ADate, const Variant& ABegDate, const Variant& AEndDate);
// Empty bounds count as 01.01.1900 and 01.01.2079; touching periods intersect.
bool PeriodsIntersect(TDateTime ABeg1, TDateTime AEnd1, TDateTime ABeg2, TDateTime AEnd2);

// --- numbers and texts ----------------------------------------------------------------------------
// 0 when the values differ by less than AEpsilon, else 1 or -1 as AValue1 is the larger or smaller.
int CompareFloat(double AValue1, double AValue2, double AEpsilon);
// The value with ADigits decimals (2 when 0) and the locale's decimal separator. ARound rounds to
// that many decimals (halves to even); without it the decimals grow to what the value needs.
QString FloatToTextDigits(double AValue, uint8_t ADigits, bool ARound);
QString AmountInWords(double AValue);
QString RepeatString(const QString& S, int16_t ACount);
QString RightText(const QString& S, int ACount);
QString LeftText(const QString& S, int ACount);
// 1-based position of the last of the occurrences found left to right without overlap; 0 when none.
int LastPos(const QString& ASubStr, const QString& S);
// Trims every character up to the blank at both ends, as the stored forms and file names expect.
QString TrimText(const QString& S);
// ANSI (windows-1251) to OEM (866) or back when AConvert is set, for dBase files.
QByteArray AnsiOemConvert(bool AConvert, const QByteArray& AText, bool AToOem);
// The same for a text read or written as ANSI: its bytes are recoded and read back as ANSI.
QString AnsiOemConvert(bool AConvert, const QString& AText, bool AToOem);
// Copies every byte but CR, LF, blank, % & . = @ and the bytes from 128 on, which become %XX.
QString UrlEncodeText(const QByteArray& AText);
// The check digits of a 10- or 12-digit taxpayer number.
bool CheckINN(const QString& AText);
// The stored password forms: the enciphered text as 3 decimal digits a byte, and as a text that
// may stand inside a quoted SQL literal.
QString EncryptToDigitString(const QString& AText, const QString& AKey = QString());
QString EncryptToSafeString(const QString& AText);

// --- identifiers, waiting, freeing ---------------------------------------------------------------
int NewGuid(QUuid& AGuid); // 0 on success
QString GUIDToText(const QUuid& AGuid); // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
// Blocks the calling thread for the whole time; no events are processed meanwhile.
void WaitMilliseconds(int AMilliseconds);

// Frees the object and clears the reference, swallowing errors. Objects with destructors that may
// still look at the reference (windows and other QObjects) are freed first and cleared afterwards.
template <typename T> void SafeFreeAndNil(T*& AObject) noexcept
{
    T* object = AObject;
    if constexpr (!std::is_base_of_v<QObject, T>)
        AObject = nullptr;
    try {
        delete object;
    } catch (...) {
    }
    AObject = nullptr;
}

} // namespace ormel

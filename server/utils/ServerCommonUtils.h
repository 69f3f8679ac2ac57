#pragma once
// The server's small class-less utilities: text, number and date helpers, the server's own empty-value
// rules, the (temporary id, new id) pair list of a session and the marking of list-query field lines.
#include "core/DateTime.h"
#include "core/Variant.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace ormel::server {

// Replaces every occurrence of APattern (letter case ignored) by AReplacement. The search restarts at
// the beginning after each replacement, so occurrences formed by a replacement are replaced too; when
// the replacement itself holds the pattern, one left-to-right pass is made instead (no endless loop).
void ReplaceAllText(const QString& AText, const QString& APattern, const QString& AReplacement, QString& AResult);

// Null or Empty gives an empty text; otherwise the date as "dd.mm.yyyy" (AMode 0) or "yyyymmdd" (AMode
// 1), any other mode an empty text. Raises EVariantError for a value that is no date.
void DateToStrFmt(const Variant& AValue, int AMode, QString& AResult);

// AValue rounded to ADigits decimals, ties to even, sign kept. Never raises.
double RoundDigits(int ADigits, double AValue);

// The value with ADigits decimals (2 when ADigits is 0), rounded by RoundDigits when ARound, else with
// as many decimals as it needs; the locale's decimal separator; no blanks.
QString FloatToTextDigits(double AValue, uint8_t ADigits, bool ARound);

// The value with two decimals and ASep ("." or ",") as the decimal separator, trimmed; another separator
// leaves AResult unchanged.
void FloatToSQLText(const QString& ASep, double AValue, QString& AResult);

// 1-based position of the last exact occurrence of ASub in AText; 0 when there is none.
int LastPos(const QString& ASub, const QString& AText);

// A date in 1899 or earlier, or on day 0, counts as no date on the server.
bool ServerIsEmptyDate(TDateTime ADate);

// Null and Empty are empty; a text value never is, even without characters: a cleared field in a
// change packet arrives as an empty text, an unchanged one as Empty.
bool ServerVarIsEmptyValue(const Variant& AValue);
void ServerVarToStrNvl(const Variant& AValue, QString& AResult);
int32_t ServerVarToIntNvl(const Variant& AValue);

// Whether a stored routine's parameter names the user who acts ("UserID", "User_ID", "AddUser_ID",
// "ChangeUser_ID", "DelUser_ID", with or without "@" or "v_"): it takes the session's user, never a
// client's value.
bool IsActingUserParam(const QString& AName);

// The session's list of (temporary id, new id) pairs.
struct TIntPair {
    int32_t Key = 0;
    int32_t Value = 0;
};
using TIntPairList = std::vector<TIntPair>;

int AddIntPair(int32_t AKey, int32_t AValue, TIntPairList& AList); // index of the new pair
bool FindIntPair(int32_t AKey, int32_t& AValue, const TIntPairList& AList);
void FreeListItems(TIntPairList& AList);

// Appends "  --[Name]" to every field line of a query's Fields section that has no "[" yet, the name
// being the alias or column after the last "." or blank once comments are cut. Line ends are kept.
// PostgreSQL texts are written without bracketed names, which the client looks field lines up by.
QString MarkFieldLinesText(const QString& AFieldsSection);

} // namespace ormel::server

#pragma once
// The ten totals columns of the accrual and payment forms: captions, whether shown, and the SQL
// template of each, set per database by the constants "ItogShowSaldo_<N>". The templates are SQL
// by design, kept by administrators; the placeholders take only texts the callers build from
// integers and dates. Built on the main thread at start-up; the totals thread only reads them.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "core/Currency.h"

#include <QString>
#include <functional>
#include <vector>

namespace ormel::client::services {

class TServerReader;

// The constants' reader of InitItogSaldoColumns (work name -> value, case kept).
using TConstReader = std::function<QString(const QString& AWorkName)>;
// (Re)builds the captions and templates; APostgreSQL chooses the dialect of the kinds' texts.
void InitItogSaldoColumns(const TConstReader& AReadConst, bool APostgreSQL, bool AItogShowAllNachAP);
// The same from the system constants of the run.
void InitItogSaldoColumns();
QString GetItogColumnCaption(int AColumn, bool ACreditMode);
// The column's text with its placeholders; in credit mode columns 1-4 by the balance line AForNachStr.
QString GetItogColumnSQL(int AColumn, bool ACreditMode, const QString& AForNachStr);
// The column's text with the placeholders replaced.
QString GetItogSQL(int AColumn, const QString& AReestrIDStr, const QString& ASubjIDStr, const QString& AArendaIDStr,
    const QString& ASpUNPStateIDStr, const QString& ADatStr, const QString& ABegDatStr, const QString& AForNachStr,
    bool ACreditMode);
// The user's priority of the totals thread, upper-cased, kept in the client configuration for the
// thread to read; "ПО УМОЛЧАНИЮ" or none takes the system constant "RefreshItogThreadPriority".
bool ResolveRefreshItogThreadPriority();
// The text as the totals thread runs it: adapted to PostgreSQL there.
QString ItogSQLForRun(const QString& ASQL, bool APostgreSQL);
// One total read on the server for the totals thread (its reader), in a transaction rolled back
// afterwards and read-only unless told otherwise: the first column of the first row (0 for none or NULL).
Currency ReadItogValue(TServerReader& AReader, const QString& ASQL, bool AReadOnly = true);
// Several read-only totals in one statement, one transaction (each text a scalar subquery of it), in
// the order given; raises as soon as one text fails, leaving the caller to read them one by one.
// AWith, when given, is a clause of common tables the texts may read.
std::vector<Currency> ReadItogValues(TServerReader& AReader, const std::vector<QString>& ASQLs, const QString& AWith = QString());
// The column's text is the debt of its line on the date, which the totals thread reads together with
// the other such columns in one pass over the operations (GetItogDebtsSQL).
bool ItogColumnIsDebt(int AColumn, bool ACreditMode);
// The debts of the lines on one date: a common table for ReadItogValues and, per line in order, the
// column text that reads its total (as the column's own text gives it).
struct TItogDebts {
    QString With;
    std::vector<QString> Columns;
};
TItogDebts GetItogDebtsSQL(const QString& AReestrIDStr, const QString& ASubjIDStr, const QString& AArendaIDStr,
    const QString& ADatStr, const std::vector<int>& ALines);
// The column's text is the program's penalty estimate, which needs scratch tables: it runs writable
// (and is rolled back). Texts of an administrator's own ("(…)") always run read-only.
bool ItogColumnRunsPenalty(int AColumn, bool ACreditMode);
// Raises unless the text is a placeholder value the callers may build: an integer, or a date
// literal ('yyyy-mm-dd' or 'yyyymmdd', possibly cast) or a date function without arguments.
void CheckItogPlaceholder(const QString& AText);

} // namespace ormel::client::services

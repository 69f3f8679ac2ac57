#pragma once
// The reading of a bank or treasury payment file by an import scheme: delimited and fixed-position
// text in the file's own encoding (a byte-order mark, else the Windows Cyrillic code page), the
// scheme's skipped rows, dropped lines and removed pieces, each row's element values, its amount
// (a write-off becomes a negative sum) and its dates. The rows become the journal columns of payment
// documents; nothing here touches the database.
#include "core/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace ormel::client::payments {

enum TImportFileKind { ifkSpreadsheet = 1, ifkDelimited = 2, ifkDBF = 3, ifkFixed = 4 };

struct TImportElement {
    int Num = 0; // the dictionary's element number, 1..49
    int Poz = 0; // column of a delimited file, 1-based
    int Length = 0, PozLen = 0; // characters and first character of a fixed-position file
};

struct TImportScheme {
    int Kind = ifkDelimited;
    QString Separator, DataFormat, WithoutStr, DelSubStr;
    int Up = 0, Down = 0;
    std::vector<TImportElement> Elements;
    // 0 dates from the file, 1 the run date is the payment date, 2 the run date is the receipt date
    int DateMode = 1;
    QDate RunDate;
    // The file kind of a scheme's type text.
    static int KindOf(const QString& AType);
};

// A document's values by journal column, in the order the reading gave them. A file's tens of
// thousands of documents are read once, front to back, on other threads than the one that takes
// them: a flat list, not a tree of nodes each its own allocation.
class TDocFields {
public:
    struct TEntry {
        QString Key;
        QVariant Value;
        bool operator==(const TEntry&) const = default;
    };
    // The column's value: replaces one given before.
    void insert(const QString& AKey, const QVariant& AValue);
    // A column not given before (the caller knows): no search.
    void append(const QString& AKey, const QVariant& AValue) { FEntries.push_back({AKey, AValue}); }
    // Invalid where the column was not given.
    QVariant value(const QString& AKey) const;
    void reserve(size_t AColumns) { FEntries.reserve(AColumns); }
    std::vector<TEntry>::iterator begin() { return FEntries.begin(); }
    std::vector<TEntry>::iterator end() { return FEntries.end(); }
    std::vector<TEntry>::const_iterator begin() const { return FEntries.begin(); }
    std::vector<TEntry>::const_iterator end() const { return FEntries.end(); }
    // the same columns with the same values, in the same order
    bool operator==(const TDocFields&) const = default;

private:
    size_t IndexOf(const QString& AKey) const; // size() where the column was not given
    std::vector<TEntry> FEntries;
};

struct TImportedDoc {
    TDocFields Fields; // journal column -> value (text, QDate, or the amount as text with a point)
    Currency Summa;
};

struct TImportResult {
    int RowsInFile = 0;
    Currency ImportedSum;
    std::vector<TImportedDoc> Docs;
};

// The file's text: UTF-8 or UTF-16 after a byte-order mark, otherwise the Windows Cyrillic code page.
QString DecodePaymentFile(const QByteArray& ABytes);
// The scheme's removal list applied to the text ("~"-separated pieces, "[#13#10]" a line break).
QString ApplyRemovalList(const QString& AText, const QString& ADelSubStr);
// The rows of a text file; raises with the import's own messages on a bad amount or both sums.
TImportResult ParsePaymentText(const QString& AText, const TImportScheme& AScheme);

// The rows of a text file read in chunks, the later chunks read on threads of their own while the
// caller takes the earlier ones: each chunk's result (its rows, sum and documents) goes to the caller
// on its own thread, in the file's order. A row's error is raised where its chunk comes, after the
// chunks before it, as the whole file's reading raises it.
class TPaymentTextReader {
public:
    TPaymentTextReader(const QString& AText, const TImportScheme& AScheme);
    // the file's data rows, the scheme's skipped rows and dropped lines left out
    int Rows() const;
    // AThreads 0 reads every chunk on the caller's thread
    void Read(int AChunkRows, int AThreads, const std::function<void(TImportResult&)>& ADeliver) const;

private:
    TImportScheme FScheme;
    QStringList FLines;
    int FFields = 0;
    TImportResult ReadRows(int AFrom, int ATo) const;
};
// The rows of a spreadsheet's first sheet (cell texts, row by row); blank rows at its end are none.
TImportResult ParsePaymentCells(const std::vector<QStringList>& ACells, const TImportScheme& AScheme);
// A decimal amount with a comma or a point before its fraction; false when it is none.
bool ParseImportAmount(const QString& AText, Currency& AValue);

} // namespace ormel::client::payments

#pragma once
// The universal book window's set-up by book, as rows: the columns any book may carry in their order
// with their captions, widths and rules; the table-specific restrictions (no adding, no deleting, read
// only, re-read at opening), captions and masks; and the filters composed from the opening parameters,
// the master and locality combos and the record dialog's search texts. The window applies them; no
// book has code of its own.
#include <QString>
#include <QStringList>
#include <span>

namespace ormel::client::refbooks {

enum TSprBookFlag : uint16_t {
    sbNoAdd = 1,
    sbNoDelete = 2,
    sbReadOnly = 4, // no right asked: never edited here
    sbReread = 8, // re-read from the server at every opening
    sbNameReadOnly = 16, // the name column follows a mask and is edited in the dialog only
    sbStreetPrefix = 32, // the record dialog has the street prefix
};

struct TSprBookRow {
    const char* Table;
    uint16_t Flags;
};

// A column's rule: a caption (UTF-8), a width in pixels (0: the field's), a caption for one table.
struct TSprColumnRow {
    const char* Field;
    const char* Caption; // null: the field's own label
    int Width;
    const char* Table = nullptr; // the caption and width hold for this table only
};

std::span<const TSprBookRow> SprBookRows();
uint16_t SprBookFlags(const QString& ATable);
// The fields of the grid's columns, in order ("C3" stands for the caller's extra column).
const QStringList& SprColumnFields();
std::span<const TSprColumnRow> SprColumnRows();
// The caption and width of a field's column in the table (the table's own row first).
const TSprColumnRow* FindSprColumn(const QString& AField, const QString& ATable);

// The master the book is restricted by, from its dataset's name.
enum class TSprMaster : uint8_t { None, City, Area, ClassificationCategory, CourtCategory };
struct TSprMasterInfo {
    TSprMaster Kind = TSprMaster::None;
    QString Label, List; // the combo's label and its book
};
// A book with SpGorod_ID is restricted by the city; the city book by its area; the classification by
// its category; the courts by their category.
TSprMasterInfo SprMasterOf(const QString& ADataSetName, bool AHasGorodField);

// What the base filter is composed of; every part is recomposed whenever the master or locality changes.
struct TSprFilterInput {
    QString Table, DataSetName;
    int Uroven = 0, MasterID = -1, Np = -1;
    bool HasUr = false, HasSeason = false, HasTypeList = false, HasBaseField = false, HasGorodField = false;
    bool UserBases = true; // rows common to all bases and the user's own only
    int UserBaseID = 0;
};
QString SprLevelFilter(const TSprFilterInput& A);
QString SprMasterFilter(const TSprFilterInput& A);
QString SprBaseFilter(const TSprFilterInput& A);
// The search conditions of the record dialog's texts after the base filter; texts are quoted, a code
// or a number column that is not a number is left out.
struct TSprSearch {
    QString Code, Name, FullName, C3;
    QString C3Field;
    bool C3Text = true;
};
QString SprListFilter(const QString& ABaseFilter, const TSprSearch& ASearch);

} // namespace ormel::client::refbooks

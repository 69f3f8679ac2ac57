#pragma once
// The rights map: for every table a provider, a handler or a member writes, the rule of the right a user
// needs to change its rows. A table without a row is written by nobody (a grand administrator neither:
// a table the map forgot is a fault to be found, not a door).
#include <QString>

#include <span>

namespace ormel::server {

enum class TTableRight {
    // the rights catalogue's right on the table (AdmSpUserRights.TableName): the main operation of the
    // change ("Add", "Edit", "Delete") or the table's administration ("Admin")
    Catalogue,
    // a table of a card or of its parts: the catalogue's right where the catalogue names the table, else
    // a right to add, change or delete in some register (the card's save asks the record's own register)
    Card,
    // a reference book: the reference-book right of the book (register 251, the book as SpTableName), as
    // the client's book window asks it
    RefBook,
    // a grand administrator or a holder of the administration's right (operation 100 of register 254)
    Administrator,
    // only whom the rights store flags a grand administrator
    GrandAdministrator,
    // the operation Operation of a pseudo-register (Register: 253 the administration's, 250 the general
    // reports', 252 the query library's), with the main operation MainOper where one is asked
    AdmOperation,
    // the operation Operation in the register of the card the row names by its Key_ID
    CardOperation,
    // the writing user's own rows: the row's Owner column names the user, as stored and as written
    OwnRows,
    // rows of a reference book's entries: the book the row's Owner column names, as stored and as written,
    // is changed by its own rule
    BookRows,
    // a list no save writes (the cards write its rows)
    Nobody,
};

struct TTableRightRow {
    // space-separated table names (a schema other than public named); a name ending in "*" stands for
    // every table of the public schema it begins, where no row names the table itself
    const char* Tables;
    TTableRight Right;
    int Operation = 0;
    const char* Owner = nullptr; // OwnRows: the column naming the row's user; BookRows: the book's
    int Register = 253; // AdmOperation
    int MainOper = -1; // AdmOperation
};

std::span<const TTableRightRow> TableRightRows();

// The row of the table (named with or without "public.", in any case); null for a table without a rule.
const TTableRightRow* FindTableRight(const QString& ATable);

} // namespace ormel::server

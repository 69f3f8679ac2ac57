#pragma once
// Writes the changes of a delta to the database with generated statements: INSERT, UPDATE or DELETE
// on the provider's update table, built from the fields as the server declares them (never as the
// delta describes them): the in-update fields of that table for the values, only the changed ones in
// an UPDATE, the key and the update mode for the WHERE. Values always travel as bind parameters.
// The key is the fields flagged in key, else the table's primary key (read once per table from the
// database), so no UPDATE or DELETE runs without a WHERE on the key.
#include "db/DataSetProvider.h"
#include "sql/SqlDriver.h"

#include <QHash>
#include <QSet>

namespace ormel::sql {
class TPgConnection;
}

namespace ormel::db {

// the types whose stored value may be told from the sent one without asking the database
enum class TStoredKind : uint8_t { Other, Boolean, Integer, Numeric, Text, VarChar, Timestamp };

class TSQLResolver {
public:
    // table: "schema.table" or a plain name; empty: the origin table of the key or first written field.
    // serverIndex: the place of each of serverDefs by its case-folded name (FieldIndexOf).
    TSQLResolver(sql::ISqlConnection& connection, const QString& providerName, const TPacketFieldDefs& serverDefs,
        const QHash<QString, int>& serverIndex, const TPacketFieldDefs& deltaDefs, const QString& table, TUpdateMode mode,
        bool allowMultiRecord);

    // Writes one change. With `values` the row as the database holds it afterwards is read back: one
    // slot per delta field, filled where the database's value differs from what the change gave
    // (defaults, triggers, generated ids), empty elsewhere; the result is true when any differs.
    bool Apply(const TDeltaRecord& change, TPacketRow* values);

    // An insert kept to be written with the others kept: FlushInserts writes them in their order in as
    // few statements as the bind parameters allow (a column a row leaves empty takes its default).
    // The change is not copied: it must stay until the flush (a file's rows are many).
    void KeepInsert(const TDeltaRecord& change);
    size_t KeptInserts() const { return FKept.size(); }
    // Writes the kept inserts. With `values`, one read-back row per kept insert as Apply gives it, but
    // only as long as its last slot that differs (empty where nothing does), and in `differs` whether
    // it differs from what the change gave; only the columns whose values the database may have set
    // are read back.
    void FlushInserts(std::vector<TPacketRow>* values, std::vector<bool>* differs);
    // The table FlushInserts writes to; empty: the update table.
    void SetInsertTable(const QString& table) { FInsertTable = table; }

    const QString& TableName() const { return FTableText; }

private:
    struct TColumn {
        size_t Index; // in the delta's fields
        QString Column; // quoted as needed
        TFieldType DataType;
        bool Update, Where, Key, Own; // Own: a column of the update table
    };
    QString BuildWhere(const TDeltaRecord& change, sql::TSqlParams& params, int& n) const;
    // `back`: the columns to read back, one flag a column; none: all
    QString Returning(const std::vector<bool>* back = nullptr) const;
    // Of the kept inserts [from, to), the columns whose stored values may differ from those sent: keys,
    // columns some row leaves to a default, values the column's type may round or pad; all where the
    // insert table is not known or a row trigger or rule may change what is written.
    std::vector<bool> ReadBackColumns(size_t from, size_t to) const;
    void FlushBatch(size_t from, size_t to, std::vector<TPacketRow>* values, std::vector<bool>* differs);
    // All kept inserts in one statement, a column each as one array (a row that leaves a column empty
    // takes its default there); false, with nothing written, where the rows cannot be sent so without
    // changing what is written (a column whose values are of mixed kinds or bytes).
    bool FlushAsArrays(std::vector<TPacketRow>* values, std::vector<bool>* differs);
    void TakeBackBatch(const sql::ISqlResult& r, size_t from, size_t to, std::vector<TPacketRow>* values,
        std::vector<bool>* differs, const std::vector<bool>& back) const;
    // The kept inserts copied in binary from the arrays FlushAsArrays made (one a column of `cols`),
    // then read back by the key column's array (`keyParam`, of elements `keyElement`) where asked.
    void CopyArrays(sql::TPgConnection& pg, const QString& table, const QStringList& cols, const sql::TSqlParams& arrays,
        int keyParam, const QString& keyElement, std::vector<TPacketRow>* values, std::vector<bool>* differs);
    struct TTableColumn {
        QString Type; // without its modifier: the insert's assignment still checks lengths and scales
        TStoredKind Kind = TStoredKind::Other; // Type read once, as every row of an insert asks it
        QString Default; // the default's expression, the column's or its domain's; empty: none
        int32_t Modifier = -1; // the type's modifier (length, precision and scale); -1: none
        bool Generated = false; // an identity or generated column: the database fills it
    };
    // the insert table's columns by name, read once per table
    const QHash<QString, TTableColumn>& TableColumns(const QString& table);
    // whether the read-back row `row` of `r` (the columns `back` names, all without it) differs from
    // what the change gave; the values that differ go into values, the others stay empty
    bool TakeBack(const sql::ISqlResult& r, int row, const TDeltaRecord& change, TPacketRow* values,
        const std::vector<bool>* back = nullptr) const;

    sql::ISqlConnection& FConnection;
    QString FProvider, FTableText, FInsertTable;
    std::vector<TColumn> FColumns;
    TUpdateMode FMode;
    bool FAllowMulti;
    bool FHasKey = false;
    size_t FDeltaWidth = 0; // slots of a read-back row
    std::vector<const TDeltaRecord*> FKept;
    QHash<QString, QHash<QString, TTableColumn>> FTableColumns;
    QSet<QString> FTablesRewriting; // tables whose row triggers or rules may change an inserted row
};

} // namespace ormel::db

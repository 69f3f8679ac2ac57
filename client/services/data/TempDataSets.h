#pragma once
// Temporary datasets: an SQL text of the client's own run by the server's general query provider, on
// a provider copy of its own that goes with the dataset (FreeTempDataSet); the reads of one value or
// one answer, each one call on a copy the session keeps for them; and the small dataset utilities
// that leave a dataset as they found it.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/StoredProcs.h"

#include "core/DateTime.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

namespace ormel::client::services {

// ASQL in the Microsoft SQL Server dialect (converted when the database is PostgreSQL). Values a
// user typed go as parameters: with ANotOpen the caller sets them and opens. The server reads in a
// read-only transaction. Any failure raises "Ошибка создания временного набора данных!\r\n" + cause;
// no provider copy is left behind.
std::unique_ptr<TOrmelClientDataSet> CreateTempDataSet(const QString& ASQL, bool ANotOpen = false);
// The rows of the text read whole in one call on the session's copy, to be read only: nothing is left to
// free on the server. Failures raise as CreateTempDataSet's do.
std::unique_ptr<TOrmelClientDataSet> ReadRows(const QString& ASQL, const TSQLParams& AParams = {});
// A read of rows by its text and parameters, as ReadRows takes it.
struct TSqlRead {
    QString SQL;
    TSQLParams Params;
};
std::unique_ptr<TOrmelClientDataSet> ReadRows(const TSqlRead& ARead);
// A read of a window's opening: a text's rows as ReadRows reads them, or with DataSet the opening of that dataset.
struct TOpeningRead {
    TSqlRead Sql;
    db::TClientDataSet* DataSet = nullptr;
};
// Reads sent together ahead of the work that needs them (a card making its page): ReadRows of the same text
// and parameters meanwhile takes its answer instead of waiting for the server again. Only for reads that
// nothing done meanwhile changes. An answer not taken while the object lives is dropped when it comes.
class TReadsAhead {
public:
    explicit TReadsAhead(const std::vector<TSqlRead>& AReads);
    // The openings of the datasets not open yet that read through the session's broker (a pass opening its
    // reference books): each one's Open then takes its rows, as long as its text and parameters stay as sent.
    explicit TReadsAhead(const std::vector<db::TClientDataSet*>& ADataSets);
    // Reads of both kinds, sent in the order given: the server answers in turn, so the order they are wanted in.
    explicit TReadsAhead(const std::vector<TOpeningRead>& AReads);
    ~TReadsAhead();
    TReadsAhead(const TReadsAhead&) = delete;
    TReadsAhead& operator=(const TReadsAhead&) = delete;
    size_t Sent() const { return FTickets.size(); }
    size_t Untaken() const; // of those sent, the reads no read has taken yet

private:
    bool Send(db::TClientDataSet& AOpening); // false once the connection takes no more
    void SendAll(const std::vector<TOpeningRead>& AReads);
    std::vector<uint64_t> FTickets;
};
// Whether the text gives rows; their ID values joined by "," (empty without an ID column).
bool GetIDListBySQL(const QString& ASQL, QString& AIDList);
// The IDs of a reference table usable for the registers of a tree item, joined by ",".
QString GetSpIDListForItem(const QString& ATableName, const QString& AItemWorkName);

// Single values, each read whole in one call: the first column of the first row (Null without a
// row); values as parameters (":Name" in the text). Failures raise as CreateTempDataSet's do.
Variant GetSQLValue(const QString& ASQL, const TSQLParams& AParams = {});
int32_t GetSQLInt(const QString& ASQL, const TSQLParams& AParams = {}); // 0 for Null or not a number
QString GetSQLStr(const QString& ASQL, const TSQLParams& AParams = {});
TDateTime GetSQLDate(const QString& ASQL, const TSQLParams& AParams = {});
bool SQLHasRecords(const QString& ASQL, const TSQLParams& AParams = {});
// Raises "Ошибка определения текущей даты на сервере БД!" for an empty answer.
TDateTime GetServerDate();

// The field of the row with the ID, whatever the dataset's filter and position (both kept); an empty
// text or 0 when there is none.
void GetFieldTextByID(db::TDataSet* ADataSet, int AID, const QString& AFieldName, QString& AText);
int GetFieldIntByID(db::TDataSet* ADataSet, int AID, const QString& AFieldName);
void DeleteAllRecords(db::TDataSet* ADataSet);

bool IoLogObjTableExists();

// A field of a reference book row by ID; Null when there is none. Names are plain identifiers.
Variant SprValue(const QString& ATable, int AID, const QString& AField);
// Several fields of that row in one read, in the order asked; Nulls when there is none.
std::vector<Variant> SprValues(const QString& ATable, int AID, const QStringList& AFields);
TSqlRead SprValuesRead(const QString& ATable, int AID, const QStringList& AFields); // that read

// The ID of the reference row with that work name (case ignored); 0 when there is none.
int SprIDByWorkName(const QString& ATable, const QString& AWorkName);
// The same for several work names in one read, in the order asked.
std::vector<int> SprIDsByWorkNames(const QString& ATable, const QStringList& AWorkNames);

// The query kind (cfg.SpQueryName) of a register; 0 when unknown. Read once a run per register.
int ReestrQueryKind(int AReestr);

// The register types a reference row applies to, "|"-separated (empty: all).
QString SprTypeIDList(const QString& ATable, int AID);
// That list as a subselect, for a read that takes it beside the row: the table's name in the parameter :T, the
// row's ID the expression given.
QString SprTypeIDListSelect(const QString& AIDExpr);

// The answer of the exchange-log table test ("Y", "N", empty while unknown), kept with the context.
QString& IoLogObjExists();

} // namespace ormel::client::services

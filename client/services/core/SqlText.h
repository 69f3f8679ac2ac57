#pragma once
// Query texts the register lists rewrite before they open: the text of a dataset or of its server
// provider, a select-list column found by its alias, a grid's sorting as the ORDER BY, and columns
// the user does not need turned into typed empty ones. Select-list columns stand on lines of their
// own and name their alias in square brackets: "[Alias]" on Microsoft SQL Server, "Alias --[Alias]"
// on PostgreSQL.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include "db/DataSet.h"

#include <QStringList>
#include <vector>

namespace ormel::client::services {

QString GetDataSetSQL(db::TDataSet* ADataSet);
void SetDataSetSQL(db::TDataSet* ADataSet, const QString& AText);
// A client dataset: the text of the query behind its server provider (GetSQL, asked once a session for
// each design provider). A database query: the registered system query of its register's kind, else its
// own text.
QString GetProviderSQL(db::TDataSet* ADataSet);
// The design texts of the datasets' providers not yet known, asked of the server together and kept as
// GetProviderSQL keeps them (a pass over many registers waits a few times instead of once a provider).
void ProviderSQLsAhead(const std::vector<db::TDataSet*>& ADataSets);
// The query kind of the register of a dataset's record (0: none); the register layer sets it as it loads.
using TDataSetQueryKindFunc = int (*)(db::TDataSet* ADataSet);
void SetDataSetQueryKindFunc(TDataSetQueryKindFunc AFunc);
int DataSetQueryKind(db::TDataSet* ADataSet);
// A working copy of ASource's provider was made (or deferred) as ANew: it answers with its source's text.
void NoteProviderCopy(const QString& ANew, const QString& ASource);
// The reference text of the registered system query of a kind; empty for 0 or a kind not registered.
QString RegisteredSysQuerySQL(int AQueryKind);
// The dataset's own text; else the registered system query's of a kind (not 0); else the provider's.
QString GetDataSetSQLText(db::TDataSet* ADataSet, int AQueryKind = 0);

// The select-list expression of the column in upper case; empty when not found. Never raises.
QString GetFieldExprFromSQL(const QString& AAlias, const QString& ASQLText);

// A row of the client's sort-expression table: the ORDER BY expression of a list column.
struct TSortExprRow {
    int QueryKind;
    QString ColumnName;
    QString Expression;
};
// A sorted column of a grid: the field it shows, in sort order.
struct TSortColumn {
    QString FieldName;
    bool Descending = false;
};
// The data module's sort-expression table: the register lists' field expressions by query kind.
const std::vector<TSortExprRow>& SortExpressionTable();
// No rows given: SortExpressionTable().
QString GetSortFieldExpr(db::TDataSet& ADataSet, const QString& AFieldName, int AQueryKind, const QString& ASQLText,
    const std::vector<TSortExprRow>& ASortExprs = {});
// The grid's sorting as the ORDER BY of the dataset's text; a sort by a calculated column, by a
// column made empty, or a last column without any expression writes nothing. AQueryKind -1: the kind
// of the dataset's register.
void ApplyGridSortingToSQL(const std::vector<TSortColumn>& ASorted, db::TDataSet& ADataSet, int AQueryKind, QString ADataSetSQL,
    QString ASysSQL, const std::vector<TSortExprRow>& ASortExprs = {});
void SetSQLOrderBy(const QString& AOrderText, QString& ASQLText);

// Whether the text before APos is already inside a WHERE clause of the statement at APos's own
// bracket level ("... Where 1 = 1 /*Begin_Where*/"), so a condition put there joins it with AND.
// False when the keyword itself ends the text: the condition is the clause's first.
bool WhereClauseOpenAt(const QString& ASQL, qsizetype APos);

// The typed empty column that replaces a field's lines, in the dialect; raises "Не удалось найти
// поле ..." when the dataset lacks the field.
void NullSelectField(QStringList& ALines, const QString& AFieldName, db::TDataSet& ADataSet, bool APostgreSQL);
void NullDataSetSQLField(db::TDataSet& ADataSet, const QString& AFieldName);

// The "Top" section set to the limit (emptied for 0 or less).
QString ApplyTopRecordsLimit(const QString& ASQL, int ALimit);

} // namespace ormel::client::services

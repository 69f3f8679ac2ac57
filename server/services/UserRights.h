#pragma once
// The rights questions the server answers for the session's user, from the rights tables of the
// database (the procedure AdmUserCanMainProc and the user-group join).
#include "db/Delta.h"
#include "sql/SqlDriver.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

namespace ormel::server {

// The coordinates of a right; below 0 (an empty table name) means any.
struct TRightQuery {
    int32_t SpBase_ID = -1;
    int32_t SpReestr_ID = -1;
    int32_t SpMainOper_ID = -1;
    int32_t SpState_ID = -1;
    int32_t SpOper_ID = -1;
    QString TableName;
    QString SpTableName;
    int32_t Sp_ID = -1;
};

// 1 when the user may, else 0 (a blank answer of the procedure is 0).
int32_t AdmUserCanMain(sql::ISqlConnection& ADB, int32_t AUserID, const TRightQuery& ARight);

// 1 when one of the user's live groups holds that live right for exactly that base and record.
int32_t ISRightFromUserGroup(
    sql::ISqlConnection& ADB, int32_t AUser_ID, int32_t ASpUserRight_ID, int32_t ASpBase_ID, int32_t ASp_ID);

// An administrator: a grand administrator (the flag of the rights store), or a holder of the
// administration's right (operation 100 of register 254, the client's "Администрирование").
bool UserIsAdministrator(sql::ISqlConnection& ADB, int32_t AUserID);

// The administration's operation AOperation (register 253), as the client's CheckAdmOperRight asks it.
bool UserMayAdmOperation(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AOperation);

// Whether the user may make a change of that kind (insert, change, delete) to rows of the table, by the
// table's rule in the rights map (catalogue/TableRights.h); a table without a rule is refused.
bool UserMayChangeTable(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind);

// Whether the user may make that change to the record whose values AValue gives (a column's old value
// with AOld, else its new one): the rule of a table whose right depends on the record (an operation in
// the register of the card the row names, old and new); true for the other tables with a rule.
bool UserMayChangeRecord(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind,
    const std::function<Variant(const QString& AField, bool AOld)>& AValue);

// The column of the table's rows naming the reference-book entry its rights may be given per (an
// auction's purpose), and that reference book; null for a table whose rights hold for all its rows.
const char* EntryRightField(const QString& ATable, QString* ASpTable = nullptr);

// Whether the user may make a change of that kind to a row of the table naming that entry of its
// reference book: a user given the table's right of the kind per entry (a grant naming the reference
// book) needs it for that entry; any other user is answered by the table's right alone.
bool UserMayChangeEntry(
    sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind, int32_t AEntryID);

// Whether the user may run a list text of his own (a register query whose joins or tables differ from
// the register's): a grand administrator, or a holder of the live right to the report catalogue or to
// the query library (WorkName "ReportTheme", "QueryTheme") not cancelled by a personal denial.
bool UserMayUseFreeSQL(sql::ISqlConnection& ADB, int32_t AUserID);

// The condition a register list's read keeps its rows by, so that the list answers only with rows
// of registers (and bases) the user may view (core.AdmViewableReestrs), whatever text the client
// sent: the register of a row is its column AReestrField (the first not null of ";"-separated
// columns), its base the column SpBase_ID; of query kind 10 the register is a payment register
// (core.AdmViewableUNPReestrs). Without a register column the whole list answers only a user who may
// view some register of AQueryKind. Empty for a user who sees every register (or the whole list without
// a register column). The registers seen are read as the condition is made and written in as constants.
// AColumns gives the columns the text returns, AOwnColumns those of the list's own text; for a user who does not see
// everything a text whose register column is not the table's own, of the table the own text takes
// it from, is refused. Columns are quoted as the result names them, under the alias ARowsAlias.
QString ViewableRowsCondition(sql::ISqlConnection& ADB, int32_t AUserID, const QString& AReestrField, int AQueryKind,
    const std::function<std::vector<sql::TSqlColumn>()>& AColumns,
    const std::function<std::vector<sql::TSqlColumn>()>& AOwnColumns, const QString& ARowsAlias);

// Of the relations given (oids), and of the tables the views among them read (AOwn, a list's own
// relations, left out), the registers' tables (a register's table, or its query kind's) holding a
// register the user may not view in every base; empty for a user who sees every register. A text
// naming one reads past the user's view rights.
QStringList UnviewableRegisterTables(
    sql::ISqlConnection& ADB, int32_t AUserID, const std::vector<qint64>& ARelations, const std::vector<qint64>& AOwn);

// "У Вас нет прав на выполненение операции." as the client's rights check words it.
QString NoRightsText();

} // namespace ormel::server

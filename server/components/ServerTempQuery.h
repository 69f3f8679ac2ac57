#pragma once
// Temporary queries on the module's connection OrmelDB, for one look-up or statement; the caller
// frees them. Texts are written in the Microsoft SQL Server dialect and converted on PostgreSQL.
#include "core/Variant.h"
#include "shared/OrmelQuery.h"
#include "sql/SqlDriver.h"

#include <memory>

namespace ormel::server {

class TDM;

// Not opened; command time-out -2 (none).
std::unique_ptr<shared::TOrmelQuery> CreateServerTempQuery(TDM& ADM, const QString& ASQL);
// Opened; a failure raises "Ошибка открытия временного набора данных" with the cause and, for the
// administrator, the text sent.
std::unique_ptr<shared::TOrmelQuery> OpenServerTempQuery(TDM& ADM, const QString& ASQL);
// Runs the statement; 1. A failure raises the cause with the text as received.
int32_t ExecServerTempSQL(TDM& ADM, const QString& ASQL);
bool ServerSQLIsEmpty(TDM& ADM, const QString& ASQL);
// The first field of the first row; Null without a row.
Variant ServerGetSQLValue(TDM& ADM, const QString& ASQL);
// Runs the stored procedure of the name on OrmelDB with the parameters ("@Name"); the output ones
// take what it gave back. A failure raises the cause with the procedure named for the administrator.
void ExecServerTempProc(TDM& ADM, const QString& AProcName, sql::TSqlProcParams& AParams);

} // namespace ormel::server

#pragma once
// Temporary queries on the program's own database connection: made, opened or run for one look-up
// and freed by the caller.
#include "shared/OrmelQuery.h"

#include <memory>

namespace ormel::shared {

// The program's own connection, used whenever a helper is given none. Not owned here.
extern TOrmelConnection* GlobalConnection;

// A query on AConnection (else GlobalConnection) with ASQL, converted first when the database is
// PostgreSQL; not opened. No time-out.
std::unique_ptr<TOrmelQuery> CreateTempQuery(const QString& ASQL, TOrmelConnection* AConnection = nullptr);
// The same, opened ("Select 0" for an empty text); a failure to open raises
// "Ошибка открытия временного набора данных" with the cause on the next line.
std::unique_ptr<TOrmelQuery> OpenTempQuery(const QString& ASQL, TOrmelConnection* AConnection = nullptr);
// Runs ASQL; always True, a failure passes to the caller.
bool ExecTempSQL(const QString& ASQL, TOrmelConnection* AConnection = nullptr);

} // namespace ormel::shared

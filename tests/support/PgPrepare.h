#pragma once
// Prepares one PostgreSQL text with the programs' named parameters; for targets that link the sql layer.
#include "PgTestDatabase.h"
#include "sql/PgSqlText.h"

#include <QString>

#include <vector>

namespace ormel::test {

// The server's message when the text does not prepare, else empty. Parameters whose type the server
// cannot infer from the text are taken as text, as the programs bind unknown values.
inline QString PgPrepareError(PGconn* c, const QString& sql)
{
    const auto stmt = ormel::sql::PgRewriteNamedParams(sql);
    PgResult r(PQprepare(c, "", stmt.Text.c_str(), 0, nullptr), &PQclear);
    if (PQresultStatus(r.get()) == PGRES_COMMAND_OK)
        return {};
    const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
    if (state && std::string(state) == "42P18" && !stmt.Names.isEmpty()) {
        const std::vector<Oid> types(size_t(stmt.Names.size()), Oid(25));
        PgResult again(PQprepare(c, "", stmt.Text.c_str(), int(types.size()), types.data()), &PQclear);
        if (PQresultStatus(again.get()) == PGRES_COMMAND_OK)
            return {};
    }
    return QString::fromUtf8(PQerrorMessage(c)).trimmed();
}

} // namespace ormel::test

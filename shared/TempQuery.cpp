/*
 * Builds one-off queries on top of each other: CreateTempQuery sets up connection and text,
 * OpenTempQuery opens its result, and ExecTempSQL runs it without keeping it. With no connection
 * passed they share GlobalConnection, so that has to be set beforehand.
 */
#include "shared/TempQuery.h"

#include "shared/ShareKlientServerFunc.h"

namespace ormel::shared {

TOrmelConnection* GlobalConnection = nullptr;

std::unique_ptr<TOrmelQuery> CreateTempQuery(const QString& ASQL, TOrmelConnection* AConnection)
{
    auto q = std::make_unique<TOrmelQuery>();
    q->CmdExecTimeout = -2; // as the server's data module: no limit
    q->SetConnection(AConnection ? AConnection : GlobalConnection);
    q->SetSQL(UsePostgreSQL() ? ConvertDefaultSQLToPostgreSQL(ASQL) : ASQL);
    return q;
}

std::unique_ptr<TOrmelQuery> OpenTempQuery(const QString& ASQL, TOrmelConnection* AConnection)
{
    auto q = CreateTempQuery(ASQL.isEmpty() ? QStringLiteral("Select 0") : ASQL, AConnection);
    try {
        q->Open();
    } catch (const std::exception& e) {
        q.reset();
        throw EOrmelError(QStringLiteral("Ошибка открытия временного набора данных\r\n") + QString::fromUtf8(e.what()));
    }
    return q;
}

bool ExecTempSQL(const QString& ASQL, TOrmelConnection* AConnection)
{
    // The unnamed query lives until the end of this statement, so it is freed right after the run,
    // also when ExecSQL throws.
    CreateTempQuery(ASQL, AConnection)->ExecSQL();
    return true;
}

} // namespace ormel::shared

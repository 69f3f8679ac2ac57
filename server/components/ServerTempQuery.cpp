/*
 * Builds short-lived queries on OrmelDB and runs them for one look-up, one statement or one
 * procedure. OpenServerTempQuery and ExecServerTempSQL both start from CreateServerTempQuery, and
 * the two look-ups go through OpenServerTempQuery, so they share its error text. An EOrmelError is
 * raised again with details for the administrator added; exceptions of other kinds pass unchanged.
 */
#include "server/components/ServerTempQuery.h"

#include "core/OrmelError.h"
#include "server/module/RDM.h"

namespace ormel::server {

namespace {
const QString kCRLF = QStringLiteral("\r\n");
const QString kForAdmin = QStringLiteral("Информация для администратора:");
} // namespace

std::unique_ptr<shared::TOrmelQuery> CreateServerTempQuery(TDM& ADM, const QString& ASQL)
{
    auto q = std::make_unique<shared::TOrmelQuery>();
    q->CmdExecTimeout = -2;
    q->SetConnection(&ADM.OrmelDB());
    q->SetSQL(ASQL); // the connection converts it on PostgreSQL
    return q;
}

std::unique_ptr<shared::TOrmelQuery> OpenServerTempQuery(TDM& ADM, const QString& ASQL)
{
    auto q = CreateServerTempQuery(ADM, ASQL);
    try {
        q->Open();
    } catch (const EOrmelError& e) {
        throw EOrmelError(QStringLiteral("Ошибка открытия временного набора данных") + kCRLF + e.Message() + kCRLF + kCRLF
            + kForAdmin + kCRLF + q->SQL());
    }
    return q;
}

int32_t ExecServerTempSQL(TDM& ADM, const QString& ASQL)
{
    auto q = CreateServerTempQuery(ADM, ASQL);
    try {
        q->ExecSQL();
    } catch (const EOrmelError& e) {
        throw EOrmelError(e.Message() + kCRLF + kCRLF + kForAdmin + kCRLF + ASQL);
    }
    // A fixed success value, not a count of rows.
    return 1;
}

bool ServerSQLIsEmpty(TDM& ADM, const QString& ASQL)
{
    return OpenServerTempQuery(ADM, ASQL)->IsEmpty();
}

Variant ServerGetSQLValue(TDM& ADM, const QString& ASQL)
{
    auto q = OpenServerTempQuery(ADM, ASQL);
    // Returned as a Variant of its own, because q and its fields end with this function.
    return q->IsEmpty() || q->Fields().Count() == 0 ? Variant::Null() : q->Fields()[0]->Value();
}

void ExecServerTempProc(TDM& ADM, const QString& AProcName, sql::TSqlProcParams& AParams)
{
    try {
        // The call goes straight to the SQL connection rather than through a query component, so
        // it is opened here first; a failed opening is reported with the procedure's name too.
        if (!ADM.OrmelDB().Connected())
            ADM.OrmelDB().Open();
        ADM.OrmelDB().SqlConnection().ExecProc(AProcName, AParams);
    } catch (const EOrmelError& e) {
        throw EOrmelError(e.Message() + kCRLF + kCRLF + kForAdmin + kCRLF + QStringLiteral("Процедура ") + AProcName);
    }
}

} // namespace ormel::server

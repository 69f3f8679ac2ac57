/*
 * Holds one PostgreSQL connection built from stored parameter lines and runs statements on it.
 * SetParamsText must come before Open, which turns the lines into connection parameters; the
 * statement methods then convert their SQL and hand it to FConn. They raise when the connection is
 * not open and do not reopen it.
 */
#include "server/utils/ServerDBConnection.h"

#include "shared/ShareKlientServerFunc.h"
#include "sql/PgConnection.h"

#include <QRegularExpression>

namespace ormel::server {

// The special members are defined here because the unique_ptr needs the complete TPgConnection to
// delete it, and the header only declares that type.
TServerDBConnection::TServerDBConnection() = default;
TServerDBConnection::~TServerDBConnection()
{
    Close();
}
TServerDBConnection::TServerDBConnection(TServerDBConnection&&) noexcept = default;
TServerDBConnection& TServerDBConnection::operator=(TServerDBConnection&&) noexcept = default;

void TServerDBConnection::Open()
{
    // New parameter lines have no effect on an open connection; call Close first.
    if (Connected())
        return;
    const QStringList lines = FParamsText.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    auto conn = std::make_unique<sql::TPgConnection>(sql::TPgConnectParams::FromDefinition(lines));
    // The new connection stays local until it has opened, so a failure raises and leaves FConn as
    // it was.
    conn->Open();
    FConn = std::move(conn);
}

void TServerDBConnection::Close() noexcept
{
    // An exception leaving this noexcept method would end the process, so a failing close is
    // swallowed and the object is dropped anyway.
    try {
        if (FConn)
            FConn->Close();
    } catch (...) {
    }
    FConn.reset();
}

bool TServerDBConnection::Connected() const
{
    return FConn && FConn->Connected();
}

void TServerDBConnection::ExecSQL(const QString& ASQL)
{
    if (!Connected())
        throw EOrmelError(QStringLiteral("Нет подключения к базе данных"));
    FConn->ExecCommand(shared::ConvertDefaultSQLToPostgreSQL(ASQL));
}

Variant TServerDBConnection::GetSQLValue(const QString& ASQL)
{
    if (!Connected())
        throw EOrmelError(QStringLiteral("Нет подключения к базе данных"));
    const sql::TPgResult r = FConn->Exec(shared::ConvertDefaultSQLToPostgreSQL(ASQL));
    if (r.RowCount() == 0 || r.ColumnCount() == 0)
        return Variant::Null();
    return r.Value(0, 0);
}

std::vector<Variant> TServerDBConnection::GetSQLColumn(const QString& ASQL)
{
    if (!Connected())
        throw EOrmelError(QStringLiteral("Нет подключения к базе данных"));
    const sql::TPgResult r = FConn->Exec(shared::ConvertDefaultSQLToPostgreSQL(ASQL));
    std::vector<Variant> values;
    if (r.ColumnCount() > 0)
        for (int row = 0; row < r.RowCount(); ++row)
            values.push_back(r.Value(row, 0));
    return values;
}

} // namespace ormel::server

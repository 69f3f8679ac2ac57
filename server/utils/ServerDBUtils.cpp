/*
 * Loads parameter lines into a TOrmelConnection, tells the database kind from such lines and runs
 * short statements. The three statement functions go through Run, which picks the dialect by the
 * connection's own DBType, so callers write one form of SQL. Results are copied into Variants
 * before the result object is released.
 */
#include "server/utils/ServerDBUtils.h"

#include "core/OrmelError.h"
#include "shared/ShareKlientServerFunc.h"

#include <QRegularExpression>

namespace ormel::server {

using shared::TOrmelConnection;

namespace {

std::unique_ptr<sql::ISqlResult> Run(TOrmelConnection& AConnection, const QString& ASQL)
{
    // The connection opens again here when the database dropped it, as for every other statement.
    sql::ISqlConnection& db = AConnection.SqlConnection();
    // Only a PostgreSQL connection gets converted text; for the other kind the statement goes out
    // as written.
    const QString text = AConnection.DBType() == shared::sqlPostgreSQL ? shared::ConvertDefaultSQLToPostgreSQL(ASQL) : ASQL;
    return db.Execute(text);
}

} // namespace

void SetConnectionParamsText(TOrmelConnection& AConnection, const QString& AText)
{
    const QStringList lines = AText.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    AConnection.SetParamsDefault(lines);
    // Copies what the first call stored, so the default set has to be filled before this line.
    AConnection.SetParamsPostgres(AConnection.ParamsDefault());
}

QString ConnectionParamsText(const TOrmelConnection& AConnection)
{
    return AConnection.Params().join(QStringLiteral("\r\n"));
}

shared::TOrmelDBType DBTypeOfParamsText(const QString& AText)
{
    // The multiline option lets the driver line stand anywhere in the text, and blanks and letter
    // case do not matter. The value must be PG alone; no such line, or an empty text, means
    // sqlDefault.
    static const QRegularExpression driver(QStringLiteral("^\\s*DriverID\\s*=\\s*PG\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return driver.match(AText).hasMatch() ? shared::sqlPostgreSQL : shared::sqlDefault;
}

void ExecSQL(TOrmelConnection& AConnection, const QString& ASQL)
{
    Run(AConnection, ASQL);
}

Variant GetSQLValue(TOrmelConnection& AConnection, const QString& ASQL)
{
    const auto r = Run(AConnection, ASQL);
    // A statement that returns no columns also gives Null, as there is no cell to read.
    if (r->RowCount() == 0 || r->ColumnCount() == 0)
        return Variant::Null();
    return r->Value(0, 0);
}

std::vector<Variant> GetSQLColumn(TOrmelConnection& AConnection, const QString& ASQL)
{
    const auto r = Run(AConnection, ASQL);
    std::vector<Variant> values;
    if (r->ColumnCount() > 0)
        for (int row = 0; row < r->RowCount(); ++row)
            values.push_back(r->Value(row, 0));
    return values;
}

} // namespace ormel::server

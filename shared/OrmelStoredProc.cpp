/*
 * Runs a stored procedure through the connection's SQL layer and brings its output back. Execute
 * first rewrites its own parameter list to the naming of the connection's database, opens the
 * connection if it is closed, then sends a copy of the list. Values come back by index, so both
 * lists must keep the same order and length during the call.
 */
#include "shared/OrmelStoredProc.h"

#include "shared/OrmelParams.h"

namespace ormel::shared {

namespace {
const QString kReturnValue = QStringLiteral("@RETURN_VALUE");

sql::TSqlParamType SqlParamType(db::TParamType t)
{
    switch (t) {
    case db::ptOutput: return sql::TSqlParamType::ptOutput;
    case db::ptInputOutput: return sql::TSqlParamType::ptInputOutput;
    case db::ptResult: return sql::TSqlParamType::ptResult;
    // ptUnknown lands here too and is sent as input, which is why Execute reads nothing back for
    // it.
    default: return sql::TSqlParamType::ptInput;
    }
}
} // namespace

void AdaptStoredProcParams(db::TParams& AParams, TOrmelDBType ADBType)
{
    const bool pg = ADBType == sqlPostgreSQL;
    const QString oldPrefix = pg ? QStringLiteral("@") : QStringLiteral("v_");
    const QString newPrefix = pg ? QStringLiteral("v_") : QStringLiteral("@");
    db::TParams result;
    if (!pg && !AParams.FindParam(kReturnValue))
        result.CreateParam(TFieldType::ftInteger, kReturnValue, db::ptResult);
    for (int i = 0; i < AParams.Count(); ++i) {
        const db::TParam& p = AParams[i];
        // removed before renaming, or it would run as an argument v_return_value
        if (pg && p.Name().compare(kReturnValue, Qt::CaseInsensitive) == 0)
            continue;
        db::TParam& q = result.CreateParam(p.DataType(), p.Name(), p.ParamType());
        q = p;
        // Names without the old prefix stay as they are, so a repeated run renames nothing more.
        // Lower-casing is not undone: "@ID" becomes "v_id" for PostgreSQL, and "@id" if the list
        // later goes to Microsoft SQL Server.
        if (p.Name().startsWith(oldPrefix, Qt::CaseInsensitive)) {
            const QString name = newPrefix + p.Name().mid(oldPrefix.size());
            q.SetName(pg ? name.toLower() : name);
        }
    }
    // the list order is the parameters' position
    AParams = std::move(result);
}

void TOrmelStoredProc::Execute(int /*ATimes*/, int /*AOffset*/)
{
    if (!FConnection)
        throw EOrmelError(QStringLiteral("Не указано значение свойства \"Connection\"!"));
    // Changes the member list itself, so the new names remain after the run.
    AdaptStoredProcParams(FParams, FConnection->DBType());
    if (!FConnection->Connected())
        FConnection->Open();
    sql::TSqlProcParams params;
    params.reserve(static_cast<size_t>(FParams.Count()));
    for (int i = 0; i < FParams.Count(); ++i) {
        const db::TParam& p = FParams[i];
        params.push_back({p.Name(), p.Value(), SqlParamType(p.ParamType()), p.DataType()});
    }
    sql::TSqlExecOptions options;
    options.Caller = FName.isEmpty() ? FStoredProcName : FName;
    options.TimeoutMs = SqlTimeoutOf(CmdExecTimeout);
    FConnection->SqlConnection().ExecProc(FStoredProcName, params, options);
    for (int i = 0; i < FParams.Count(); ++i) {
        db::TParam& p = FParams[i];
        if (p.ParamType() != db::ptInput && p.ParamType() != db::ptUnknown)
            p.SetValue(params[static_cast<size_t>(i)].Value);
    }
}

} // namespace ormel::shared

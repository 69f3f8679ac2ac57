#include "shared/OrmelCommand.h"

#include "shared/OrmelParams.h"

namespace ormel::shared {

void TOrmelCommand::SetCommandText(const QString& Value)
{
    FCommandText = Value;
    UpdateParamsFromSQL(FParams, FCommandText);
}

void TOrmelCommand::Execute()
{
    if (!FConnection)
        throw EOrmelError(QStringLiteral("Не указано значение свойства \"Connection\"!"));
    if (!FConnection->Connected())
        FConnection->Open();
    sql::TSqlExecOptions options;
    options.Caller = FName;
    options.TimeoutMs = SqlTimeoutOf(CmdExecTimeout);
    FRowsAffected = FConnection->SqlConnection().Execute(FCommandText, SqlParamsOf(FParams), options)->RowsAffected();
}

} // namespace ormel::shared

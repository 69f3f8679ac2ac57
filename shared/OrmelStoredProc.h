#pragma once
// A stored procedure called by name. Its parameters are named as the calling code is used to
// ("@ID", "@RETURN_VALUE") or as PostgreSQL wants them ("v_id"); before each run they are renamed
// to the habit of the connection's database, and output parameters take what the procedure gave
// back.
#include "db/Params.h"
#include "shared/OrmelConnection.h"

#include <QString>

namespace ormel::shared {

class TOrmelStoredProc {
public:
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    TOrmelConnection* Connection() const { return FConnection; }
    void SetConnection(TOrmelConnection* Value) { FConnection = Value; }
    const QString& StoredProcName() const { return FStoredProcName; }
    void SetStoredProcName(const QString& Value) { FStoredProcName = Value; }

    db::TParams& Params() { return FParams; }
    const db::TParams& Params() const { return FParams; }
    db::TParam& ParamByName(const QString& AName) { return FParams.ParamByName(AName); }

    // Time-out in ms: -1 the connection's, 0 and values below -1 none.
    int CmdExecTimeout = -1;

    // Raises "Не указано значение свойства "Connection"!" without a connection.
    void Execute(int ATimes = 0, int AOffset = 0);
    void ExecProc() { Execute(); }

private:
    QString FName, FStoredProcName;
    TOrmelConnection* FConnection = nullptr;
    db::TParams FParams;
};

// The renaming before a run. PostgreSQL: "@x" becomes "v_x" lower-cased as a whole, and the
// result parameter "@RETURN_VALUE" goes. Microsoft SQL Server: "v_x" becomes "@x" with its case
// kept, and "@RETURN_VALUE" (integer, result) is put first when missing.
void AdaptStoredProcParams(db::TParams& AParams, TOrmelDBType ADBType);

} // namespace ormel::shared

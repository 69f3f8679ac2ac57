#pragma once
// A statement that returns no rows, run as written on the connection (the caller gives the text of
// the connection's dialect); its ":Name" parameters are sent as bind parameters.
#include "db/Params.h"
#include "shared/OrmelConnection.h"

#include <QString>

namespace ormel::shared {

class TOrmelCommand {
public:
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    TOrmelConnection* Connection() const { return FConnection; }
    void SetConnection(TOrmelConnection* Value) { FConnection = Value; }

    const QString& CommandText() const { return FCommandText; }
    void SetCommandText(const QString& Value); // the parameters follow the text
    db::TParams& Parameters() { return FParams; }
    db::TParams& Params() { return FParams; }
    db::TParam& ParamByName(const QString& AName) { return FParams.ParamByName(AName); }

    int CmdExecTimeout = -1; // ms: -1 the connection's, 0 and values below -1 none

    void Execute();
    int64_t RowsAffected() const { return FRowsAffected; }

private:
    QString FName, FCommandText;
    TOrmelConnection* FConnection = nullptr;
    db::TParams FParams;
    int64_t FRowsAffected = -1;
};

} // namespace ormel::shared

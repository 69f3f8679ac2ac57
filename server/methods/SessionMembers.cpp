#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/SessionRuns.h"
#include "server/utils/ServerWorkLog.h"

namespace ormel::server {

void BindSessionMembers(rpc::TDispatcher& d)
{
    d.Bind("CreateSession", &TDM::CreateSession);
    d.Bind("FindSession", &TDM::FindSession);
    // from a connection of its own, before any log-in: the session's secret is the proof
    d.Bind("CancelSessionRun", [](TDM& dm, const QString& AValue) -> int32_t {
        const rpc::TCallContext* call = dm.CallContext();
        const bool stopped = CancelSessionRun(AValue, call ? call->Request.SessionKey : QByteArray());
        WriteWorkLog(QStringLiteral("DB.CancelSessionRun %1")
                         .arg(stopped ? QStringLiteral("операция сессии прервана") : QStringLiteral("нет выполняемой операции")));
        return stopped ? 1 : 0;
    });
    d.Bind("CloseSession", &TDM::CloseSession);
    d.Bind("InitConnection", &TDM::InitConnection);
}

} // namespace ormel::server

/*
 * Answers clients' questions about the server settings by reading them from the module at each
 * call, and opens or closes the module's connection to the address register. CheckFIASConnection
 * opens that connection on demand; it then stays open for later calls until CloseFIASConnection
 * closes it.
 */
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerWorkLog.h"

namespace ormel::server {

namespace {

// Opens the address register's connection when the settings use it: 1 when it is connected.
int8_t CheckFIASConnection(TDM& ADM)
{
    shared::TOrmelConnection& fias = ADM.FIASDB();
    try {
        // An open connection is kept as it is. With Use off no attempt is made, so the answer is 1
        // only if the connection was open already.
        if (!fias.Connected() && ADM.Settings().FIASDB.Use) {
            SetConnectionParamsText(fias, GetFIASConnectionParamsText(ADM.Settings().FIASDB));
            fias.Open();
        }
    } catch (const std::exception& e) {
        ADM.Log(QStringLiteral("DB.CheckFIASConnection ошибка при подключении к базе данных ФИАС \"%1\"")
                    .arg(QString::fromUtf8(e.what())));
        // The failure is logged and not raised: the connection is closed and the client gets 0.
        fias.Close();
    }
    return fias.Connected() ? 1 : 0;
}

} // namespace

void BindSettingsMembers(rpc::TDispatcher& d)
{
    d.Bind("GetDBType", [](TDM& dm) -> int32_t { return dm.Settings().DBType; });
    d.Bind("ProxyType", [](TDM& dm) -> int32_t { return static_cast<int32_t>(dm.Settings().Proxy.UseProxyType); });
    d.Bind("ProxyHost", [](TDM& dm) -> QString { return dm.Settings().Proxy.Host; });
    d.Bind("ProxyPort", [](TDM& dm) -> int32_t { return dm.Settings().Proxy.Port; });
    d.Bind("ProxyUser", [](TDM& dm) -> QString { return dm.Settings().Proxy.User; });
    d.Bind("ProxyPass", [](TDM& dm) -> QString { return dm.Settings().Proxy.Password; });
    d.Bind("CanUseFIAS", [](TDM& dm) -> int8_t { return dm.Settings().FIASDB.Use ? 1 : 0; });
    d.Bind("GetFIASDBType", [](TDM& dm) -> int32_t { return dm.Settings().FIASDB.DBType; });
    d.Bind("CheckFIASConnection", CheckFIASConnection);
    d.Bind("CloseFIASConnection", [](TDM& dm) { dm.FIASDB().Close(); });
}

} // namespace ormel::server

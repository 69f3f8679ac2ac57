/*
 * Answers the calls that concern the data module itself and registers them with the dispatcher.
 * BindModuleMembers ties each member name to a free function or a small lambda, most of them given
 * the TDM whose connection, settings, session or activity clock they use. GetServerDate queries
 * through OrmelDB, which Connect closes and reopens, while GetConnectionString reads only
 * settings, session and environment.
 */
#include "server/methods/ModuleMembers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerVersion.h"

#include <QRegularExpression>

namespace ormel::server {

using rpc::TMemberKind;

uint8_t Connect(TDM& ADM)
{
    try {
        shared::TOrmelConnection& db = ADM.OrmelDB();
        db.Close();
        const QString params = GetDBConnectionParamsText(ADM.Settings(), QString(), true, false);
        SetConnectionParamsText(db, params);
        // Empty parameters end here with the connection already closed, so a failed Connect does
        // not keep the previous one.
        if (params.isEmpty())
            return 1;
        db.Open();
        // Runs inside the try, so a failure in this step also answers 1.
        ADM.OrmelDBAfterConnect();
        return 0;
    } catch (...) {
        return 1;
    }
}

int32_t IsServerConnected(TDM& ADM)
{
    return ADM.OrmelDB().Connected() ? 0 : 1;
}

int32_t CheckConnect(TDM& ADM)
{
    // Touches only the module's activity clock and wait counter; the database is not asked.
    ADM.RDMLastActive = std::chrono::steady_clock::now();
    ADM.RDMShutdownWaitCount = 0;
    return 1;
}

QString getServerName(TDM& ADM)
{
    TServerMain* main = ADM.Main();
    if (!main)
        throw EOrmelError(QStringLiteral("Ошибка при вызове getServerName"));
    return main->GetServerName();
}

TDateTime GetServerDate(TDM& ADM)
{
    return GetSQLValue(ADM.OrmelDB(), ServerStatement("GetServerDate_GetTekDate")).AsDateTime().DateOf();
}

QString GetConnectionString(TDM& ADM, bool AForODBC)
{
    // Session, not RequireSession: a caller who has not logged in gets an empty text instead of an
    // error.
    const TQDMItemPtr s = ADM.Session();
    if (!s || s->UserID == 0)
        return {};
    // Where the database is, never a login: the clients read through the server's members.
    QString text = GetDBLocationText(ADM.Settings(), s->HostName, AForODBC);
    // A port the server takes from its environment is one the client's machine does not have.
    const QString port = qEnvironmentVariable("PGPORT");
    // An unset PGPORT is empty and fails the match. With 5433 the text gains "\rPort=5433"; the
    // ODBC form never gets this part.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    if (!AForODBC && !text.isEmpty() && digits.match(port).hasMatch())
        text += QStringLiteral("\rPort=") + port;
    return text;
}

void BindModuleMembers(rpc::TDispatcher& d)
{
    d.Bind("Connect", Connect);
    d.Bind("IsServerConnected", IsServerConnected);
    d.Bind("CheckConnect", CheckConnect);
    d.Bind("Hi", [] {});
    d.Bind("ServerVersion", TMemberKind::PropertyRead, []() -> QString { return GetServerVersionText(); });
    // The write is accepted and dropped, so a client that assigns the property gets no error.
    d.Bind("ServerVersion", TMemberKind::PropertyWrite, [](const QString&) {});
    d.Bind("getServerName", getServerName);
    d.Bind("GetServerDate", GetServerDate);
    d.Bind("HostName", TMemberKind::PropertyRead, [](TDM& dm) -> QString { return dm.RequireSession().HostName; });
    d.Bind("HostName", TMemberKind::PropertyWrite, [](TDM& dm, const QString& v) { dm.RequireSession().HostName = v; });
    d.Bind("GetConnectionString", GetConnectionString);
    // Both calls leave their five reference arguments as they came.
    d.Bind("SaveDMInfo", [](int32_t&, int32_t&, int32_t&, QString&, QString&) {});
    d.Bind("RestoreDMInfo", [](int32_t&, int32_t&, int32_t&, QString&, QString&) {});
}

} // namespace ormel::server

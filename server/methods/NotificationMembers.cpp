/*
 * Puts the notification centre behind remote calls: questions about its state, broadcasts, and a
 * group of retired members. The centre is optional, so the questions answer with neutral values
 * when ADM.Notifications() is null, while the broadcasts raise an error. Each broadcast goes
 * through RequireAdministrator, which checks the session and then hands over the centre from
 * RequireCenter.
 */
#include "core/OrmelError.h"
#include "server/methods/ServerMembers.h"
#include "server/module/NotificationCenter.h"
#include "server/module/RDM.h"

namespace ormel::server {

namespace {

const QString kObsoleteText = QStringLiteral("Метод более не поддерживается. Необходимо обновление клиентской части программы");

TNotificationCenter& RequireCenter(TDM& ADM)
{
    // A null pointer means the centre is switched off; past this check callers can use the
    // reference without testing it.
    TNotificationCenter* c = ADM.Notifications();
    if (!c)
        throw EOrmelError(QStringLiteral("Центр уведомлений отключен"));
    return *c;
}

// What reaches every connected client is the administrator's to send.
TNotificationCenter& RequireAdministrator(TDM& ADM)
{
    // The right is checked before the centre, so a user who is not a grand administrator gets the
    // rights error even when the centre is off.
    const TQDMItem& s = ADM.RequireSession();
    if (!s.UserGrandAdmin)
        throw EOrmelError(QStringLiteral("Рассылать оповещения и объявлять технические работы может только администратор"));
    return RequireCenter(ADM);
}

void NC_TechWorkInfo(TDM& ADM, bool& AActive, TDateTime& AStartedOn, int32_t& AEscapeTime, int32_t& AEscapeTimeLeft)
{
    // The outs are set first, so without a centre the caller reads inactive, an empty date and
    // zeros instead of leftovers.
    AActive = false;
    AStartedOn = TDateTime();
    AEscapeTime = 0;
    AEscapeTimeLeft = 0;
    if (TNotificationCenter* c = ADM.Notifications()) {
        c->GetTechWorkInfo(AActive, AStartedOn, AEscapeTime);
        AEscapeTimeLeft = c->GetEscapeTimeLeft();
    }
}

} // namespace

void BindNotificationMembers(rpc::TDispatcher& d)
{
    // Port 0 means there is no centre; the status below likewise gives false.
    d.Bind("GetNotificationCenterPort",
        [](TDM& dm) -> int32_t { return dm.Notifications() ? dm.Notifications()->ServerPort() : 0; });
    d.Bind("GetNotificationCenterStatus", [](TDM& dm) -> bool { return dm.Notifications() && dm.Notifications()->Active(); });
    d.Bind("GetNotificationCenterSendMessage",
        [](TDM& dm, const QString& AText) { RequireAdministrator(dm).SendSimpleMessage(AText); });
    d.Bind("GetNotificationCenterStartAttention", [](TDM& dm, const QString& AText, int32_t AEscapeTime) {
        RequireAdministrator(dm).SendStartAttention(AText, AEscapeTime);
    });
    d.Bind("GetNotificationCenterStopAttention", [](TDM& dm) { RequireAdministrator(dm).SendStopAttention(); });
    d.Bind("NC_TechWorkInfo", NC_TechWorkInfo);
    // Members of old clients: they are told to update.
    d.Bind("GetNotificationCenterAttentionStatus", []() -> bool { throw EOrmelError(kObsoleteText); });
    // The return type is spelled out because a lambda that only throws would otherwise be deduced
    // as void.
    d.Bind("GetNotificationCenterTime", []() -> TDateTime { throw EOrmelError(kObsoleteText); });
    d.Bind("GetNotificationCenterEscape", []() -> int32_t { throw EOrmelError(kObsoleteText); });
    d.Bind("GetNotificationCenterEscapeLeft", []() -> int32_t { throw EOrmelError(kObsoleteText); });
    d.Bind("GetNotificationCenterCorrectDisconnect", [](int32_t) { throw EOrmelError(kObsoleteText); });
    d.Bind("GetNotificationCenterSetNotifClientID", [](int32_t) { throw EOrmelError(kObsoleteText); });
}

} // namespace ormel::server

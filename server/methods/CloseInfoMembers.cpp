// Notices asking the user at one client address to close the program, kept in CloseInfoMonitor: stored
// by an administrator, read and confirmed by the client at that address, cancelled by an administrator.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"

#include <QDateTime>

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Notices tell other users to leave; only an administrator stores or cancels them.
void RequireAdministrator(TDM& ADM)
{
    const TQDMItem& s = ADM.RequireSession();
    if (!s.UserGrandAdmin)
        throw EOrmelError(QStringLiteral("Оповещать пользователей о закрытии программы может только администратор"));
}

QString Str(const Variant& AValue)
{
    QString r;
    ServerVarToStrNvl(AValue, r);
    return r;
}

// IP and Port are bound only where the statement names them, so one helper serves texts with both,
// one or neither, such as the conditions IsCanceledCloseInfo puts together.
std::unique_ptr<shared::TOrmelQuery> Query(TDM& ADM, const QString& ASQL, const QString& AIP, int32_t APort)
{
    auto q = CreateServerTempQuery(ADM, ASQL);
    if (q->Params().FindParam(QStringLiteral("IP")))
        q->ParamByName(QStringLiteral("IP")).SetAsString(AIP);
    if (q->Params().FindParam(QStringLiteral("Port")))
        q->ParamByName(QStringLiteral("Port")).SetAsInteger(APort);
    return q;
}

// AOpen is true for a statement that returns rows and false for one that only writes. An
// EOrmelError is thrown again with the statement's text added for the administrator; exceptions of
// other types pass through unchanged.
void Run(shared::TOrmelQuery& AQuery, bool AOpen)
{
    try {
        if (AOpen)
            AQuery.Open();
        else
            AQuery.ExecSQL();
    } catch (const EOrmelError& e) {
        throw EOrmelError(e.Message() + kCRLF + kCRLF + QStringLiteral("Информация для администратора:") + kCRLF + AQuery.SQL());
    }
}

// Now, cut to the minute.
TDateTime NowToMinute()
{
    // 14:37:52 becomes 14:37, as the decoded seconds and milliseconds are not passed on.
    const TDateTime now = TDateTime::Now();
    int y, m, d, h, n, s, ms;
    now.DecodeDate(y, m, d);
    now.DecodeTime(h, n, s, ms);
    return TDateTime::EncodeDateTime(y, m, d, h, n);
}

int32_t AddCloseInfoRecord(TDM& ADM, Variant& AIP, int32_t& APort, Variant& ASendText, int32_t& ATimeEscape)
{
    RequireAdministrator(ADM);
    // The id is drawn before the insert because it is also the answer: IsRecievedCloseInfo and
    // CancelCloseInfo take it to find this notice again.
    const Variant gen = ServerGetSQLValue(ADM, ServerStatement("AddCloseInfoRecord_GetGenValue"));
    const int32_t id = ServerVarToIntNvl(gen);
    // Zero counts as a failed draw. It could not serve as a key either, since CancelCloseInfo
    // reads 0 as no id given.
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора! Обратитесь к администратору!"));
    auto q = Query(ADM, ServerStatement("AddCloseInfoRecord_InsertCloseInfoMonitor"), Str(AIP), APort);
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(id);
    q->ParamByName(QStringLiteral("SendText")).SetAsString(Str(ASendText));
    // Stored as text, which the readers rely on: GetCloseInfoByIP parses it back and
    // IsCanceledCloseInfo compares it with '0'.
    q->ParamByName(QStringLiteral("TimeEscape")).SetAsString(QString::number(ATimeEscape));
    q->ParamByName(QStringLiteral("CreationTime")).SetValue(Variant(NowToMinute()));
    Run(*q, false);
    return id;
}

// The answer has three forms: an empty string when the address has no notice, "N" with an error
// message in ASendText when the stored time cannot be read, and otherwise the notice's IsRecieved
// value.
Variant GetCloseInfoByIP(TDM& ADM, const Variant& AIP, int32_t APort, Variant& ASendText, int32_t& ATimeEscape)
{
    auto q = Query(ADM, ServerStatement("GetCloseInfoByIP_CloseInfoMonitor"), Str(AIP), APort);
    Run(*q, true);
    if (q->IsEmpty()) {
        ASendText = Variant(QString());
        ATimeEscape = 0;
        return Variant(QString());
    }
    const QString escape = Str(q->FieldByName(QStringLiteral("TimeEscape")).Value()).trimmed();
    // A blank time counts as 0 and skips the parsing, which would reject it: " 15 " gives 15, ""
    // gives 0, and "abc" clears ok and leads to the error answer.
    bool ok = escape.isEmpty();
    const int32_t minutes = ok ? 0 : escape.toInt(&ok);
    if (!ok) {
        ASendText = Variant(QStringLiteral("Ошибка чтения из базы данных! Запись не найдена."));
        ATimeEscape = 0;
        return Variant(QStringLiteral("N"));
    }
    ASendText = Variant(Str(q->FieldByName(QStringLiteral("SendText")).Value()));
    ATimeEscape = minutes;
    return Variant(Str(q->FieldByName(QStringLiteral("IsRecieved")).Value()));
}

void RecievedCloseInfo(TDM& ADM, const Variant& AIP, int32_t APort)
{
    // the newest notice must be both the latest created and the last stored of the address
    auto q = Query(ADM, ServerStatement("RecievedCloseInfo_UpdateCloseInfoMonitor"), Str(AIP), APort);
    Run(*q, false);
}

// An id without a row gives an empty string, not an error, so the caller can tell it from a stored
// mark.
Variant IsRecievedCloseInfo(TDM& ADM, int32_t AID)
{
    auto q = CreateServerTempQuery(ADM, ServerStatement("IsRecievedCloseInfo_CloseInfoMonitor"));
    q->ParamByName(QStringLiteral("ID")).SetAsInteger(AID);
    Run(*q, true);
    return Variant(q->IsEmpty() ? QString() : Str(q->Fields()[0]->Value()));
}

void CancelCloseInfo(TDM& ADM, int32_t AID)
{
    RequireAdministrator(ADM);
    // The two statements differ in their parameters: the one for id 0 is run without an ID, the
    // other has it bound below. The same test must guard both places.
    auto q = CreateServerTempQuery(ADM,
        AID == 0 ? ServerStatement("CancelCloseInfo_UpdateCloseInfoMonitor1")
                 : ServerStatement("CancelCloseInfo_UpdateCloseInfoMonitor2"));
    if (AID != 0)
        q->ParamByName(QStringLiteral("ID")).SetAsInteger(AID);
    Run(*q, false);
}

Variant IsCanceledCloseInfo(TDM& ADM, const Variant& AIP, int32_t APort)
{
    // Taken as a string once, because it decides the condition and is bound as the parameter as
    // well.
    const QString ip = Str(AIP);
    // an empty address looks at every notice that gives time to leave
    QString where = ip.isEmpty() ? QStringLiteral("IsNull(TimeEscape, '0') <> '0'") : QStringLiteral("IP = :IP");
    // Port 0 means any port. An empty address with port 0 leaves just the TimeEscape condition,
    // where a Null or '0' is passed over and '15' matches; only fixed text is joined here, the
    // values are bound in Query.
    if (APort != 0)
        where += QStringLiteral(" And Port = :Port");
    auto q = Query(ADM,
        QStringLiteral("Select IsCanceled From CloseInfoMonitor Where ") + where + QStringLiteral(" Order By ID Desc"), ip,
        APort);
    // The order is by ID descending and only the first row is read, so the answer is that of the
    // matching notice with the highest id.
    Run(*q, true);
    return Variant(q->IsEmpty() ? QString() : Str(q->Fields()[0]->Value()));
}

} // namespace

void BindCloseInfoMembers(rpc::TDispatcher& d)
{
    // The functions are bound directly, so their signatures are the remote calls' signatures:
    // changing a parameter or the spelling of a name here changes what clients must send.
    d.Bind("AddCloseInfoRecord", AddCloseInfoRecord);
    d.Bind("GetCloseInfoByIP", GetCloseInfoByIP);
    d.Bind("RecievedCloseInfo", RecievedCloseInfo);
    d.Bind("IsRecievedCloseInfo", IsRecievedCloseInfo);
    d.Bind("CancelCloseInfo", CancelCloseInfo);
    d.Bind("IsCanceledCloseInfo", IsCanceledCloseInfo);
}

} // namespace ormel::server

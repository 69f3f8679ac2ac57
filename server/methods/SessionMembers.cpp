#include "server/methods/SessionMembers.h"
#include "core/OrmelError.h"
#include "server/components/ClientSqlGuard.h"
#include "server/components/DMComponents.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/SessionRuns.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerSettings.h"
#include "server/utils/ServerWorkLog.h"

namespace ormel::server {

void RunSessionRead(TDM& ADM, const TQDMItem& ASession, const QString& ATag, const QString& AText, bool AWritable,
    const std::function<void(const sql::ISqlResult&)>& ARows)
{
    if (ATag.isEmpty())
        throw EOrmelError(QStringLiteral("Чтение для сессии без метки не выполняется"));
    shared::TOrmelConnection& db = ADM.OrmelDB();
    if (!db.Connected()) {
        const QString params = GetDBConnectionParamsText(ADM.Settings(), QString(), true, false);
        if (params.isEmpty())
            throw EOrmelError(QStringLiteral("Не заданы параметры подключения к базе данных"));
        SetConnectionParamsText(db, params);
        db.Open();
        ADM.OrmelDBAfterConnect();
    }
    sql::ISqlConnection& c = db.SqlConnection();
    TSessionRun run(&ASession, c, ATag);
    RunClientRead(
        c, AText, ADM.Components().ClientStatementTimeoutMs(), [&] { ARows(*c.Execute(AText)); }, true, {}, !AWritable);
    if (run.End())
        throw EOrmelError(QStringLiteral("Чтение прервано"));
}

namespace {

// The first row of a client's text, read for a logged-in session on a connection of the client's own
// (the background totals of the accruals forms, which run beside the session's own calls): the
// session's id and secret are the proof. The module's own database connection stays open for the
// connection's next read. A cancel under the same tag stops it (CancelSessionRead).
Variant SessionRead(TDM& ADM, const QString& ASessionID, const QString& ATag, const QString& AText, bool AWritable)
{
    const TQDMItemPtr session = ADM.SessionOfCaller(ASessionID);
    if (!session || session->UserID == 0) {
        WriteWorkLog(QStringLiteral("DB.SessionRead отклонено: сессия не найдена или не авторизована"));
        throw EOrmelError(NotLoggedInText());
    }
    Variant answer = Variant::Null();
    RunSessionRead(ADM, *session, ATag, AText, AWritable, [&](const sql::ISqlResult& r) {
        if (r.RowCount() == 0)
            return;
        VariantArray row;
        for (int i = 0; i < r.ColumnCount(); ++i)
            row.push_back(r.Value(0, i));
        answer = Variant(std::move(row));
    });
    return answer;
}

// A login of the session's own for the reads of a report template's macro over the database protocol
// (the server's read port): a libpq connection text without the host, which the client adds as it
// reaches the server. The secret is never logged.
QString ReportReadLogin(TDM& ADM)
{
    const TQDMItemPtr session = ADM.Session();
    if (!session || session->UserID == 0)
        throw EOrmelError(NotLoggedInText());
    if (ADM.ReadFrontPort() == 0 || !ADM.Store())
        throw EOrmelError(QStringLiteral("Чтение данных отчетами шаблонов на сервере не включено (порт чтения не задан)"));
    const TQDMReadLogin login = ADM.Store()->NewReadLogin(session, std::chrono::minutes(kReadLoginMinutes));
    ADM.Log(QStringLiteral("DB.ReportReadLogin вход чтения %1 для пользователя \"%2\" (ID %3)")
                .arg(login.Login, WorkLogText(session->UserName))
                .arg(session->UserID));
    QString database = ADM.Settings().DataBaseName;
    database.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("port=%1 dbname='%2' user=%3 password=%4")
        .arg(ADM.ReadFrontPort())
        .arg(database, login.Login, QString::fromLatin1(login.Secret));
}

} // namespace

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
    d.Bind("SessionRead", SessionRead);
    d.Bind("CancelSessionRead", [](TDM& dm, const QString& ASessionID, const QString& ATag) -> int32_t {
        const rpc::TCallContext* call = dm.CallContext();
        return CancelSessionRead(ASessionID, call ? call->Request.SessionKey : QByteArray(), ATag) ? 1 : 0;
    });
    d.Bind("ReportReadLogin", ReportReadLogin);
    d.Bind("CloseSession", &TDM::CloseSession);
    d.Bind("InitConnection", &TDM::InitConnection);
}

} // namespace ormel::server

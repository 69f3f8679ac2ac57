// What the server does for the client's reports: hands out a template only when the client's copy is
// stale and the files kept beside the program, runs the procedures the catalogue names before and
// after a report, tells which reports the user may see, and builds a Word report on the server.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ClientSqlGuard.h"
#include "server/components/DMComponents.h"
#include "server/components/ServerStoredProc.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/ApplyUpdates.h"
#include "server/methods/ServerMembers.h"
#include "server/methods/WordReportThread.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerPaths.h"
#include "shared/CrcUnit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kUndefined = QStringLiteral("Неопределенная ошибка!");

// The session's user sees every report when it is the first account or a grand administrator.
bool SeesEverything(const TQDMItem& ASession)
{
    return ASession.UserGrandAdmin;
}

int32_t SendReportFileToClient(TDM& ADM, int32_t AReportID, const QString& /*AFileExt*/, const QString& ACRC,
    int32_t AOnlyChanged, Variant& AVarFile, QString& AErrMsg)
{
    AVarFile = Variant(int32_t {0});
    AErrMsg.clear();
    QString step = QStringLiteral("5");
    try {
        // the template is compared and sent from memory: nothing of it is left on the server's disk
        auto q = CreateServerTempQuery(ADM, ServerStatement("SendReportFileToClient_SpReports"));
        q->ParamByName(QStringLiteral("ReportID")).SetAsInteger(AReportID);
        q->Open();
        if (q->IsEmpty())
            throw EOrmelError(QStringLiteral("Печатная форма с кодом %1 в БД не найдена!").arg(AReportID));
        const Variant body = q->Fields()[0]->Value();
        const QByteArray bytes = body.IsEmptyOrNull() ? QByteArray() : body.AsBytes();
        step = QStringLiteral("7");
        if (AOnlyChanged != 0 && QString::number(Crc32(bytes)) == ACRC)
            return 0;
        step = QStringLiteral("8");
        AVarFile = Variant(bytes);
        return 1;
    } catch (const std::exception& e) {
        AVarFile = Variant(int32_t {0});
        AErrMsg = QStringLiteral("Ошибка при выполнении операции на сервере!") + kCRLF + QStringLiteral("Код ошибки: S") + step
            + kCRLF + QString::fromUtf8(e.what());
        return -999;
    }
}

// The files a client may fetch lie in the program's folder; the settings and their key never leave.
bool MayHandOut(const QString& AFileName, QString& APath)
{
    if (AFileName.isEmpty() || QDir::isAbsolutePath(AFileName) || AFileName.contains(QLatin1Char(':'))
        || AFileName.startsWith(QLatin1String("\\\\")) || AFileName.startsWith(QLatin1String("//")))
        return false;
    const QString name = QString(AFileName).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return false;
    const QString folder = QFileInfo(ProgramFolder()).canonicalFilePath();
    const QFileInfo file(folder + QLatin1Char('/') + name);
    const QString resolved = file.canonicalFilePath();
    if (resolved.isEmpty() || !resolved.startsWith(folder + QLatin1Char('/')) || !file.isFile())
        return false;
    const QString base = file.fileName();
    if (base.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive) || base.endsWith(QLatin1String(".key"), Qt::CaseInsensitive))
        return false;
    APath = resolved;
    return true;
}

int32_t GetFileFromAppServer(TDM&, const QString& AFileName, Variant& AResFile)
{
    AResFile = Variant(int32_t {0});
    QString path;
    if (!MayHandOut(AFileName, path))
        return 1;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    AResFile = Variant(f.readAll());
    return 0;
}

QString GetDefReportsFilterCDS(TDM& ADM, int32_t AFromCard, int32_t AReestr)
{
    const TQDMItem& session = ADM.RequireSession();
    QString filter;
    if (SeesEverything(session)) {
        filter = AFromCard == 1 ? QString() : QStringLiteral("IsShow = 'Y'");
    } else {
        filter = QStringLiteral("1=0");
        if (AFromCard == 1 && AReestr == 0)
            return filter;
        std::unique_ptr<shared::TOrmelQuery> q;
        if (AFromCard == 1) {
            q = CreateServerTempQuery(ADM, ServerStatement("GetDefReportsFilterCDS_RepObj"));
            // the lease cards of the other kind share their reports
            q->ParamByName(QStringLiteral("Reestr")).SetAsInteger(AReestr == 175 ? 165 : AReestr);
        } else {
            q = CreateServerTempQuery(ADM, ServerStatement("GetDefReportsFilterCDS_SpReports"));
        }
        q->ParamByName(QStringLiteral("User_ID")).SetAsInteger(session.UserID);
        q->Open();
        QStringList ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << QString::number(q->Fields()[0]->Value().AsInteger());
        if (!ids.isEmpty())
            filter = QStringLiteral("ID in (") + ids.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (!filter.isEmpty())
        filter += QStringLiteral(" and ");
    return filter + QStringLiteral("(IsDel is null or IsDel<>'Y')");
}

QString WithoutDbo(const QString& AName)
{
    const QString n = AName.trimmed();
    return n.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive) ? n.mid(4) : n;
}

// A report procedure runs only when a live row of its book names it and the database has it.
void CheckReportProcedure(TDM& ADM, const char* ABook, const QString& AProcName)
{
    const auto notFound = [&] { return EOrmelError(QStringLiteral("Процедура \"%1\" в БД не найдена!").arg(AProcName)); };
    auto q = CreateServerTempQuery(
        ADM, QStringLiteral("Select ProcName From %1 Where IsNull(IsDel, 'N') <> 'Y'").arg(QLatin1String(ABook)));
    q->Open();
    bool named = false;
    for (q->First(); !q->Eof() && !named; q->Next())
        named = WithoutDbo(q->Fields()[0]->Value().AsString()).compare(WithoutDbo(AProcName), Qt::CaseInsensitive) == 0;
    if (!named)
        throw notFound();
    try {
        DeclaredProcedure(ADM, AProcName);
    } catch (const EOrmelError&) {
        throw notFound();
    }
}

// The condition a report procedure runs under: the text of the procedure's row that the report names,
// else of the book's live row naming the procedure; blank: it runs without one.
QString ReportProcCondition(TDM& ADM, bool AAfter, int32_t AReportID, const QString& AProcName)
{
    auto bound = CreateServerTempQuery(
        ADM, AAfter ? ServerStatement("ReportProcCondition_After") : ServerStatement("ReportProcCondition_Before"));
    bound->ParamByName(QStringLiteral("ReportID")).SetAsInteger(AReportID);
    bound->Open();
    const auto textOf = [](shared::TOrmelQuery& q) {
        const Variant v = q.Fields()[1]->Value();
        return v.IsEmptyOrNull() ? QString() : v.AsString();
    };
    if (!bound->IsEmpty()
        && (AProcName.isNull()
            || WithoutDbo(bound->Fields()[0]->Value().AsString()).compare(WithoutDbo(AProcName), Qt::CaseInsensitive) == 0))
        return textOf(*bound);
    if (AProcName.isNull())
        return {};
    auto named = CreateServerTempQuery(ADM,
        QStringLiteral("Select ProcName, ConditionSQL From %1 Where IsNull(IsDel, 'N') <> 'Y' Order By ID")
            .arg(QLatin1String(AAfter ? "SpProcAfterReport" : "SpProcBeforeReport")));
    named->Open();
    for (named->First(); !named->Eof(); named->Next())
        if (WithoutDbo(named->Fields()[0]->Value().AsString()).compare(WithoutDbo(AProcName), Qt::CaseInsensitive) == 0)
            return textOf(*named);
    return {};
}

// Whether a condition holds: the text, its placeholder replaced by the value, answers a row. It is the
// administrator's text, so it runs as a client's read: the reader role, read-only, under the time-out.
bool ReportProcConditionHolds(TDM& ADM, const QString& ACondition, const QString& APlaceholder, const QString& AValue)
{
    QString text = ACondition;
    text.replace(APlaceholder, AValue, Qt::CaseInsensitive);
    if (!ADM.OrmelDB().Connected())
        ADM.OrmelDB().Open();
    auto q = CreateServerTempQuery(ADM, text);
    bool holds = false;
    RunClientRead(*q->PSConnection(), q->SQL(), ADM.Components().ClientStatementTimeoutMs(), [&] {
        q->Open();
        holds = !q->IsEmpty();
    });
    return holds;
}

// A report session is a GUID in its text form: nothing else goes into a condition's text.
bool IsReportSessionID(const QString& AValue)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9{}-]{1,64}$"));
    return plain.match(AValue).hasMatch();
}

// 2: the report's procedure has no condition, 1: its condition holds, 0: it does not. AKind 0 is the
// procedure before the report (AValue its object's ID), 1 the one after it (AValue the session ID).
int32_t CheckReportProcCondition(TDM& ADM, int32_t AReportID, int32_t AKind, const QString& AValue)
{
    ADM.RequireSession();
    const bool after = AKind != 0;
    const QString condition = ReportProcCondition(ADM, after, AReportID, QString());
    if (condition.trimmed().isEmpty())
        return 2;
    if (after) {
        if (!IsReportSessionID(AValue))
            throw EOrmelError(QStringLiteral("Недопустимый идентификатор сессии отчета: %1").arg(AValue));
        return ReportProcConditionHolds(ADM, condition, QStringLiteral("%SessionID%"), AValue) ? 1 : 0;
    }
    bool number = false;
    const qlonglong id = AValue.trimmed().toLongLong(&number);
    if (!number)
        throw EOrmelError(QStringLiteral("Недопустимый код объекта отчета: %1").arg(AValue));
    return ReportProcConditionHolds(ADM, condition, QStringLiteral("%ObjID%"), QString::number(id)) ? 1 : 0;
}

const QString kConditionFails = QStringLiteral("Условие выполнения процедуры не выполнено: процедура не запускалась.");

struct TReportProcValue {
    const char* Name;
    Variant Value;
};

// Runs the procedure in a transaction of its own, kept only when it answers 0. Its failure is not
// passed on: the result and text stay what they were.
int32_t RunReportProcedure(TDM& ADM, const char* ABook, const QString& AProcName, std::initializer_list<TReportProcValue> AValues,
    QString& AResStr, int32_t* AResID)
{
    int32_t result = -1;
    AResStr = kUndefined;
    sql::ISqlConnection& db = ADM.OrmelDB().SqlConnection();
    try {
        CheckReportProcedure(ADM, ABook, AProcName);
        SettleTransaction(db);
        db.StartTransaction();
    } catch (const std::exception& e) {
        AResStr = QString::fromUtf8(e.what());
        return -1;
    }
    try {
        const TProcDeclaration declaration = DeclaredProcedure(ADM, AProcName);
        const std::map<QString, TDeclared> declared = ParametersOf(declaration);
        TServerStoredProc sp(ADM, declaration.Name);
        const auto set = [&](const QString& AName, const Variant& AValue) { SetDeclaredParam(sp, declared, AName, AValue); };
        for (const TReportProcValue& v : AValues)
            set(QLatin1String(v.Name), v.Value);
        set(QStringLiteral("Res"), Variant(int32_t {-1}));
        set(QStringLiteral("ResStr"), Variant(kUndefined));
        const bool hasResID = AResID && declared.count(QStringLiteral("resid"));
        if (hasResID)
            set(QStringLiteral("ResID"), Variant(int32_t {0}));
        sp.Execute();
        const Variant& res = sp.Value(QStringLiteral("@Res"));
        result = res.IsEmptyOrNull() ? 0 : res.AsInteger();
        const Variant& text = sp.Value(QStringLiteral("@ResStr"));
        AResStr = text.IsEmptyOrNull() ? QString() : text.AsString();
        if (hasResID) {
            const Variant& id = sp.Value(QStringLiteral("@ResID"));
            *AResID = id.IsEmptyOrNull() ? 0 : id.AsInteger();
        }
        if (result == 0)
            db.Commit();
        else
            db.Rollback();
    } catch (const std::exception&) {
        try {
            if (db.InTransaction())
                db.Rollback();
        } catch (...) { // a lost connection has rolled back already
        }
    }
    return result;
}

int32_t ExecProcBeforeReport(TDM& ADM, const QString& AProcName, int32_t AReportID, int32_t AObjID, const QString& AVar1,
    const QString& AVar2, const QString& AVar3, int32_t /*AUserID*/, QString& AResStr)
{
    // a procedure that runs under a condition runs only while it holds, whoever calls
    try {
        const QString condition = ReportProcCondition(ADM, false, AReportID, AProcName);
        if (!condition.trimmed().isEmpty()
            && !ReportProcConditionHolds(ADM, condition, QStringLiteral("%ObjID%"), QString::number(AObjID))) {
            AResStr = kConditionFails;
            return -1;
        }
    } catch (const std::exception& e) {
        AResStr = QString::fromUtf8(e.what());
        return -1;
    }
    return RunReportProcedure(ADM, "SpProcBeforeReport", AProcName,
        {{"SpReport_ID", Variant(AReportID)}, {"ObjID", Variant(AObjID)}, {"Var1", Variant(AVar1)}, {"Var2", Variant(AVar2)},
            {"Var3", Variant(AVar3)}, {"User_ID", Variant(ADM.RequireSession().UserID)}},
        AResStr, nullptr);
}

int32_t ExecProcAfterReport(TDM& ADM, const QString& AProcName, int32_t AReportID, const QString& ASessionID, int32_t /*AUserID*/,
    QString& AResStr, int32_t& AResID)
{
    int32_t result = -1;
    bool holds = true;
    try {
        const QString condition = ReportProcCondition(ADM, true, AReportID, AProcName);
        if (!condition.trimmed().isEmpty()) {
            holds = IsReportSessionID(ASessionID)
                && ReportProcConditionHolds(ADM, condition, QStringLiteral("%SessionID%"), ASessionID);
            if (!holds)
                AResStr = kConditionFails;
        }
    } catch (const std::exception& e) {
        holds = false;
        AResStr = QString::fromUtf8(e.what());
    }
    if (holds)
        result = RunReportProcedure(ADM, "SpProcAfterReport", AProcName,
            {{"SpReport_ID", Variant(AReportID)}, {"Session_ID", Variant(ASessionID)},
                {"User_ID", Variant(ADM.RequireSession().UserID)}},
            AResStr, &AResID);
    // the parameter rows of the report session go in any case
    try {
        auto q = CreateServerTempQuery(ADM, ServerStatement("ExecProcAfterReport_DeleteProcAfterReportParams"));
        q->ParamByName(QStringLiteral("Session_ID")).SetAsString(ASessionID);
        q->ExecSQL();
    } catch (const std::exception& e) {
        AResStr += kCRLF + QStringLiteral("Информация для администратора:") + kCRLF + QString::fromUtf8(e.what());
    }
    return result;
}

int32_t CreateWordReport(TDM& ADM, const Variant& ATemplate, int32_t AObjID, const QString& AUserFIO, const QString& AUserDolg,
    const QString& AUserTel, int32_t /*AUserID*/, Variant& AReport, QString& AErrMsg)
{
    TWordReportRequest r;
    r.Template = ATemplate.IsEmptyOrNull() ? QByteArray() : ATemplate.AsBytes();
    r.ObjID = AObjID;
    r.UserFIO = AUserFIO;
    r.UserDolg = AUserDolg;
    r.UserTel = AUserTel;
    r.UserID = ADM.RequireSession().UserID;
    QByteArray document;
    const int32_t result = BuildWordReport(r, document, AErrMsg);
    AReport = result == 0 ? Variant(document) : Variant(int32_t {0});
    return result;
}

} // namespace

void BindReportMembers(rpc::TDispatcher& d)
{
    d.Bind("SendReportFileToClient", SendReportFileToClient);
    d.Bind("GetFileFromAppServer", GetFileFromAppServer);
    d.Bind("GetDefReportsFilterCDS", GetDefReportsFilterCDS);
    d.Bind("ExecProcBeforeReport", ExecProcBeforeReport);
    d.Bind("ExecProcAfterReport", ExecProcAfterReport);
    d.Bind("CheckReportProcCondition", CheckReportProcCondition);
    d.Bind("CreateWordReport", CreateWordReport);
}

} // namespace ormel::server

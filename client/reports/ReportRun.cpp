/*
 * Builds, shows, prints and exports the reports of a list, following each report to the one linked
 * to it. View, Print and Export hand Chain a step for the current row; BuildReport or PrintReport
 * then runs the procedure before, loads the template, prepares the pages, logs the work and runs
 * the procedure after. What touches the program or the server goes through TReportRunHooks, and
 * most hooks may be empty. SyncZEREVActive carries the decision to register a document from the
 * check before the build to RegisterInZEREV after it, and each failure must clear it.
 */
#include "client/reports/ReportRun.h"
#include "client/reports/AMOpenOffice.h"
#include "client/reports/BrennicFrx.h"

#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ReportFiles.h"
#include "client/services/exports/ReportFunctions.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QUuid>

namespace ormel::client::reports {

namespace {

// The computer the client reaches the server on, without a port (the local one for an empty name).
QString ServerComputer()
{
    TDM& dm = services::Services().DM();
    // The host is taken from whichever of the three connections is current; another or no
    // connection gives an empty name.
    const rpc::TDispatchConnection* c = dm.CurrentConnection();
    if (c == &dm.WConnection)
        return QUrl(dm.WConnection.EffectiveURL()).host();
    const QString host = c == &dm.DConnection ? dm.DConnection.ComputerName()
        : c == &dm.SConnection ? (dm.SConnection.Host().isEmpty() ? dm.SConnection.Address() : dm.SConnection.Host())
                               : QString();
    // Cuts at the first colon, so "srv:8080" gives "srv" and a name without a port stays whole.
    return host.section(QLatin1Char(':'), 0, 0);
}

const QString kCRLF = QStringLiteral("\r\n");

// A missing field, a null and an empty data set all read as 0, which the callers below treat as
// "no id".
int IntOf(db::TDataSet& AData, const char* AName)
{
    db::TField* f = AData.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() && !AData.IsEmpty() ? f->AsInteger() : 0;
}
// The text counterpart of IntOf: whatever cannot be read is an empty string, so a flag compared
// with "Y" counts as not set.
QString TextOf(db::TDataSet& AData, const char* AName)
{
    db::TField* f = AData.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() && !AData.IsEmpty() ? f->AsString() : QString();
}

// One id is made per build. It reaches the report as a variable and the procedure after it as an
// argument, which lets the two refer to the same run.
QString NewReportSessionID()
{
    const QUuid id = QUuid::createUuid();
    if (id.isNull())
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора сессии!"));
    return id.toString(QUuid::WithBraces).toUpper();
}

} // namespace

// The extension by which the template is fetched for a format number. An unknown number gives an
// empty text; BuildReport and PrintReport reject such formats before they ask for a file.
QString ReportFormatExt(int AFormat)
{
    switch (AFormat) {
    case 1: return QStringLiteral(".frf");
    case 2: return QStringLiteral(".fr3");
    case 3: return QStringLiteral(".dot");
    case 4: return QStringLiteral(".ott");
    case 5: return QStringLiteral(".xlt");
    default: return {};
    }
}

// One list for the whole program, alive until it ends. Chain empties it when a run is over, so
// values meant for a report have to be put in before each run.
services::TReportVariableList& OperReportVariables()
{
    static services::TReportVariableList list;
    return list;
}

QString CycleMessage(const QString& AName)
{
    return QStringLiteral("Обнаружена циклическая ссылка в связанных отчетах!\r\nОтчет \"") + AName + QStringLiteral("\".");
}

// The query of the objects as a report can use it: the order-by section is emptied and the object
// placeholder becomes null, in upper or lower case alike. With AQuoted the result is wrapped as a
// text value for SetReportVariables.
QString GetObjSQLText(const QString& AObjSQL, bool AQuoted)
{
    QString sql = AObjSQL;
    // a text without the marked order-by section stays as it is
    try {
        services::SetSQLOrderBy(QString(), sql);
    } catch (const std::exception&) {
    }
    sql.replace(QStringLiteral(":FOROBJ_ID"), QStringLiteral("null"), Qt::CaseInsensitive);
    return AQuoted ? QuotedVariable(sql) : sql;
}

// Fills the marks in folder and name and makes sure the folder exists. For object 17, the folder
// "/out/%CARD_ID%" and the name "%CARD_ID%.rtf" give "/out/17/17.rtf".
QString ExpandSaveFileName(const QString& AFolder, const QString& AFileName, int AObjID)
{
    // Read once, so the folder and the file name carry the same moment even when the clock moves
    // on between the two.
    const QDateTime now = QDateTime::currentDateTime();
    auto expand = [&](QString AText) {
        AText.replace(QStringLiteral("%CARD_ID%"), QString::number(AObjID), Qt::CaseInsensitive);
        AText.replace(QStringLiteral("%DATE%"), now.date().toString(QStringLiteral("yyyy-MM-dd")), Qt::CaseInsensitive);
        AText.replace(QStringLiteral("%NOW%"), now.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")), Qt::CaseInsensitive);
        return AText;
    };
    QString folder = expand(AFolder);
    // Either kind of slash counts as an ending, so none is doubled. An empty folder stays empty
    // and the bare file name is returned.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    if (!folder.isEmpty() && !QDir().mkpath(folder))
        throw EOrmelError(QStringLiteral("Не удалось создать каталог: \"") + folder + QStringLiteral("\"!"));
    return folder + expand(AFileName);
}

// Connects a report with its rows and its functions. The provider keeps a reference to ARows, so
// that list must outlive each use of the report's data provider; the hook itself is copied.
void BindReportData(TBandReport& AReport,
    const std::function<db::TDataSet*(const QString&, const QStringList&, const std::vector<Variant>&)>& ARowsHook,
    std::vector<std::unique_ptr<db::TDataSet>>& ARows)
{
    AReport.DataProvider = [ARowsHook, &ARows](const TBandDataSet& AData, const std::vector<Variant>& AValues) -> db::TDataSet* {
        if (!ARowsHook)
            return nullptr;
        db::TDataSet* ds = ARowsHook(AData.SQL, AData.Params, AValues);
        // The list becomes the owner of the rows here, and the report only borrows the pointer.
        // They are released later by FreeReportRows.
        ARows.emplace_back(ds);
        return ds;
    };
    AReport.Functions = [](const QString& AName, const VariantArray& AArgs, Variant& AResult) {
        // The name is compared together with the opening bracket, so a function "Sum" is not
        // mistaken for a declared "SumText(". False tells the report that the name is not one of
        // these.
        for (const services::TReportFunctionDecl& d : services::ReportFunctionDecls())
            if (QString::fromLatin1(d.Declaration).startsWith(AName + QLatin1Char('('), Qt::CaseInsensitive)) {
                services::CallReportFunction(AName, AArgs, AResult);
                return true;
            }
        return false;
    };
}

// The pointers are taken out of their owners first, because these rows are to be given back
// through FreeTempDataSet and not deleted by unique_ptr.
void FreeReportRows(std::vector<std::unique_ptr<db::TDataSet>>& ARows)
{
    for (auto& ds : ARows) {
        db::TDataSet* p = ds.release();
        services::FreeTempDataSet(p);
    }
    ARows.clear();
}

// Fills the hooks with the program's own services. Those for dialog, progress, view, print and
// rights are not set here; TReportRun tests each before use.
TReportRunHooks ProgramReportRunHooks()
{
    TReportRunHooks h;
    h.TemplateFile = [](int AReportID, const QString& AExt) {
        QString file;
        services::GetReportFile(AReportID, AExt, file);
        return file;
    };
    h.Rows = [](const QString& ASQL, const QStringList& ANames, const std::vector<Variant>& AValues) -> db::TDataSet* {
        services::TSQLParams params;
        // Names and values are paired by position, and a name beyond the last value gets null: two
        // names with one value give the value and a null.
        for (int i = 0; i < ANames.size(); ++i)
            params.emplace_back(ANames[i], i < static_cast<int>(AValues.size()) ? AValues[i] : Variant::Null());
        auto ds = services::CreateTempDataSet(ASQL, !params.empty());
        // A query with parameters is opened here, after the values are in place; one without them
        // needs no such step.
        if (!params.empty()) {
            for (const auto& [name, value] : params)
                ds->Params().Add(name).SetValue(value);
            ds->Open();
        }
        // Ownership leaves with the raw pointer; BindReportData puts it into the list that frees
        // it.
        return ds.release();
    };
    h.WriteOper = [](int AKeyID, int AOper, int AState, const QString& ATables, int AReportID) {
        return services::WriteUserOper(AKeyID, AOper, AState, 0, ATables, AReportID);
    };
    // One hook serves both procedures. The one before the report takes seven values and returns a
    // text only, so its id stays 0; the other takes four and returns a text and an id. AIn must
    // hold that many values, since they are read by index.
    h.ProcCall = [](const QString& AMember, const VariantArray& AIn, QString& AResStr, int& AResID) {
        Variant res, resStr, resID;
        VariantArray args = AIn;
        Variant r;
        if (AMember == QLatin1String("ExecProcBeforeReport"))
            r = services::Services().AppServer().Call(
                AMember, args[0], args[1], args[2], args[3], args[4], args[5], args[6], resStr);
        else
            r = services::Services().AppServer().Call(AMember, args[0], args[1], args[2], args[3], resStr, resID);
        AResStr = resStr.IsEmptyOrNull() ? QString() : resStr.AsString();
        AResID = resID.IsEmptyOrNull() ? 0 : resID.AsInteger();
        // An empty answer from the server counts as 0, which the callers take as success.
        return r.IsEmptyOrNull() ? 0 : r.AsInteger();
    };
    h.ProcCondition = [](int AReportID, int AKind, const QString& AValue) {
        const Variant r = services::Services().AppServer().Call(
            QStringLiteral("CheckReportProcCondition"), int32_t(AReportID), int32_t(AKind), AValue);
        // An empty answer counts as 0, so the condition does not hold.
        return r.IsEmptyOrNull() ? 0 : r.AsInteger();
    };
    h.OpenDocument = [](const QString& AFileName) {
        return services::MoneyWindows().OpenDocument ? services::MoneyWindows().OpenDocument(AFileName) : false;
    };
    // the template's macro reads through the server's read port, with a login of this session's own
    h.ConnectionText = [] {
        const QString login = services::Services().AppServer().Call(QStringLiteral("ReportReadLogin")).AsString();
        // Put in front of the login text as the host. An empty name, as when no connection is
        // current, becomes localhost.
        const QString host = ServerComputer();
        return QStringLiteral("host=%1 ").arg(host.isEmpty() ? QStringLiteral("localhost") : host) + login;
    };
    h.BuildOnServer = [] {
        return services::ReadConstValue(QStringLiteral("EnableBuildReportsOnServer"), QStringLiteral("N"), true).trimmed()
            == QLatin1String("Y");
    };
    // The values are copied at this moment, so the hooks of the outside register have to be set
    // before this function is called. Availability gets a default of "no"; the others may stay
    // empty.
    const TReportRunHooks& z = ProgramZerevHooks();
    h.ZerevAvailable = z.ZerevAvailable ? z.ZerevAvailable : [] { return false; };
    h.BeginDetectDocsChange = z.BeginDetectDocsChange;
    h.EndDetectDocsChange = z.EndDetectDocsChange;
    h.RegisterDocument = z.RegisterDocument;
    h.HandOverToZEREV = z.HandOverToZEREV;
    h.ReestrIs = [](int AReestr, const QString& AWorkName) { return services::IsReestrInItem(AReestr, AWorkName); };
    return h;
}

// The program's single set of hooks for the outside register, kept in the same type although
// ProgramReportRunHooks reads just a few of its fields.
TReportRunHooks& ProgramZerevHooks()
{
    static TReportRunHooks hooks;
    return hooks;
}

// The result says whether to go on building, and SyncZEREVActive whether to register. True with
// the flag off means a build without registration, either because the report needs none or because
// the user agreed to go without.
bool TReportRun::CheckZEREVRegistration(TViewMode AViewMode)
{
    SyncZEREVActive = false;
    // Most of the work below is skipped for a report that is not marked, and no question is asked.
    if (TextOf(FReports, "ForSyncZEREV") != QLatin1String("Y"))
        return true;
    auto is = [&](const char* AWorkName) { return FHooks.ReestrIs && FHooks.ReestrIs(Reestr, QString::fromLatin1(AWorkName)); };
    const bool contracts = is("sArendaTable") || is("sLArendaTable"), subjects = is("sUrFiz"), land = is("sLandTable");
    // Asked only for the registers that would need the missing files. The flag is still off here,
    // so a "yes" builds without registration.
    if ((contracts || subjects || land) && !(FHooks.ZerevAvailable && FHooks.ZerevAvailable()))
        return services::AskButtons(QStringLiteral("Отчет требует регистрации в VADAZ, но для этого отсутствуют необходимые "
                                                   "файлы! Хотите продолжить формирование отчета без регистрации в VADAZ?"),
                   3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            == 1;
    SyncZEREVActive = true;
    // A run over many objects cannot be registered, so the flag is taken back before the user is
    // asked whether to go on.
    if (AViewMode == vmSelected || AViewMode == vmAll) {
        SyncZEREVActive = false;
        return services::AskButtons(
                   QStringLiteral("Отчет требует регистрации в VADAZ. При массовом формировании отчета регистрация в VADAZ будет "
                                  "невозможна! Для регистрации отчета в VADAZ необходимо сформировать отчет по "
                                  "отдельности.\r\rПродолжить формирование отчета без возможности регистрации в VADAZ?"),
                   3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            == 1;
    }
    // All three are cleared first, then at most one is set, so a card id from an earlier report
    // cannot slip into this registration.
    SyncZEREVDogCardID = SyncZEREVSubjCardID = SyncZEREVLandCardID = 0;
    if (contracts)
        SyncZEREVDogCardID = ObjID;
    else if (subjects)
        SyncZEREVSubjCardID = ObjID;
    else if (land)
        SyncZEREVLandCardID = ObjID;
    else if (!is("sAppartTable")) {
        // Cleared before raising, so that the refusal leaves no registration pending. The register
        // sAppartTable is let through above with all three card ids at 0.
        SyncZEREVActive = false;
        throw EOrmelError(QStringLiteral("Неподдерживаемый реестр объекта для регистрации в VADAZ"));
    }
    return true;
}

// Closes what CheckZEREVRegistration opened. The document's id comes from the procedure's answer
// or, without a procedure, from the change detection begun before the build.
void TReportRun::RegisterInZEREV(bool AByProcedure, int AResID)
{
    if (!SyncZEREVActive)
        return;
    // Cleared before the work, so a second call for the same build does nothing, and an error in a
    // hook leaves no registration pending.
    SyncZEREVActive = false;
    int document = AResID;
    if (!AByProcedure)
        document = FHooks.EndDetectDocsChange ? FHooks.EndDetectDocsChange() : 0;
    else if (AResID == 0)
        services::ShowInfo(QStringLiteral("Так как хранимая процедура, выполненная после формирования отчета, не вернула "
                                          "идентификатор созданного документа, регистрация в VADAZ отменена!"));
    // An id of 0 means no document was found or returned, and then nothing is registered.
    if (document != 0 && FHooks.RegisterDocument)
        FHooks.RegisterDocument(document, SyncZEREVDogCardID, SyncZEREVSubjCardID, SyncZEREVLandCardID, UserID, SyncZEREVFileName,
            TextOf(FReports, "ExportToZEREVAsPDF") == QLatin1String("Y"));
}

TReportRun::TReportRun(db::TDataSet& AReports, TReportRunHooks AHooks)
    : FReports(AReports)
    , FHooks(std::move(AHooks))
{
}

// The rows live as long as the run, because the report kept in FLast was bound to them. They need
// FreeReportRows and not just the vector's own destructor.
TReportRun::~TReportRun()
{
    FreeReportRows(FRows);
}

// Logs an operation for the object the data set stands on. Without one the key and the state are
// 0, as for a general report; without the hook nothing is logged.
void TReportRun::WriteReportOper(int AOper, const QString& ASuffix)
{
    if (!FHooks.WriteOper)
        return;
    int key = 0, state = 0;
    if (ObjCDS && ObjCDS->Active() && !ObjCDS->IsEmpty()) {
        key = IntOf(*ObjCDS, "ID");
        state = IntOf(*ObjCDS, "SpState_ID");
    }
    FHooks.WriteOper(key, AOper, state, TextOf(FReports, "Name") + ASuffix, IntOf(FReports, "ID"));
}

// Called again for each object of a mass run, since ObjID changes between them. Texts go through
// QuotedVariable, while numbers and true/false are set bare.
void TReportRun::SetReportVariables(TBandReport& AReport, bool AIsMass, const QString& ASessionID)
{
    AReport.SetVariable(QStringLiteral("ProcAfterReport_SessionID"), QuotedVariable(ASessionID));
    AReport.SetVariable(QStringLiteral("ObjID"), QString::number(ObjID));
    AReport.SetVariable(QStringLiteral("UserName"), QuotedVariable(UserName));
    AReport.SetVariable(QStringLiteral("UserFIO"), QuotedVariable(UserFIO));
    AReport.SetVariable(QStringLiteral("UserDolg"), QuotedVariable(UserDolg));
    AReport.SetVariable(QStringLiteral("UserTel"), QuotedVariable(UserTel));
    AReport.SetVariable(QStringLiteral("UserID"), QString::number(UserID));
    AReport.SetVariable(QStringLiteral("SQL"), GetObjSQLText(ObjSQL, true));
    AReport.SetVariable(QStringLiteral("SignerID"), QString::number(SignerID));
    AReport.SetVariable(QStringLiteral("IsMass"), AIsMass ? QStringLiteral("true") : QStringLiteral("false"));
    // the operation's list, then the card's: a later entry wins
    for (const services::TReportVariableList* list : {&OperReportVariables(), &services::CardReportVariables()})
        for (const services::TReportVariable& v : *list) {
            const Variant& x = v.Value;
            QString e;
            // Null and empty values become an empty quoted text, so the variable is still defined
            // for the template.
            if (x.IsEmptyOrNull())
                e = QStringLiteral("''");
            else if (x.Type() == VarType::String)
                e = QuotedVariable(x.AsString());
            else if (x.Type() == VarType::Boolean)
                e = x.AsBoolean() ? QStringLiteral("true") : QStringLiteral("false");
            else
                e = x.AsString();
            AReport.SetVariable(v.Name, e);
        }
}

// Variables, data provider and dialog have to be in place before Prepare, which reads them. False
// means that the report was not prepared, and the callers then stop.
bool TReportRun::PrepareReport(TBandReport& AReport, bool AIsMass, const QString& ASessionID)
{
    SetReportVariables(AReport, AIsMass, ASessionID);
    BindReportData(AReport, FHooks.Rows, FRows);
    AReport.ShowDialog = FHooks.Dialog;
    return AReport.Prepare(false);
}

// Adds the data set's current object to a report that PrepareReport has already prepared once: the
// same report is prepared again, this time with true. False ends the whole mass run and not just
// this object.
bool TReportRun::PrepareNextObjectReport(TBandReport& AReport, int APosition, int AFirstID, const QString& ASessionID)
{
    ObjID = IntOf(*ObjCDS, "ID");
    // BuildReport has prepared this object before the loop; a second pass would put it into the
    // result twice.
    if (ObjID == AFirstID)
        return true;
    if (FHooks.ViewRight && !FHooks.ViewRight(ObjCDS))
        return false;
    if (FHooks.Progress)
        FHooks.Progress(QStringLiteral("Формируется отчет для объекта с кодом %1 (%2)").arg(ObjID).arg(APosition));
    // The loop runs in the window's own thread, so pending events are handled here to let the
    // progress text be painted.
    QCoreApplication::processEvents();
    SetReportVariables(AReport, true, ASessionID);
    const bool ok = AReport.Prepare(true);
    WriteReportOper(41, QString());
    return ok;
}

// A failed check counts as "does not hold": the error is shown and the procedure is left out.
// EAbort is passed on, because it has to end the whole run.
bool TReportRun::ProcConditionHolds(int AKind, const QString& AValue) const
{
    if (!FHooks.ProcCondition)
        return false;
    try {
        return FHooks.ProcCondition(IntOf(FReports, "ID"), AKind, AValue) != 0;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка при выполнении процедуры!\r\n\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
}

// Offers the procedure that belongs before the build. It returns nothing, so a refused, failed or
// unmet one does not stop the report; only an exception does.
void TReportRun::RunProcBeforeReport()
{
    const QString name = TextOf(FReports, "ProcBeforeName");
    if (name.trimmed().isEmpty() || !FHooks.ProcCall)
        return;
    // without a row for the object the procedure is not offered
    if (!TextOf(FReports, "ProcBeforeConditionSQL").trimmed().isEmpty() && !ProcConditionHolds(0, QString::number(ObjID)))
        return;
    // A report without a question of its own gets a general one with the procedure's name.
    QString question = TextOf(FReports, "ProcBeforeQuestionMsg");
    if (question.trimmed().isEmpty())
        question = QStringLiteral("Выполнить процедуру ") + name + QStringLiteral("?");
    if (!services::AskYesNo(question, 3, true))
        return;
    QString resStr;
    int resID = 0;
    // The order of the values is fixed by the hook, which hands them on by index: name, report,
    // object, three settings of the report, user.
    const int res = FHooks.ProcCall(QStringLiteral("ExecProcBeforeReport"),
        {Variant(name), Variant(int32_t(IntOf(FReports, "ID"))), Variant(int32_t(ObjID)),
            Variant(TextOf(FReports, "ProcBeforeVar1")), Variant(TextOf(FReports, "ProcBeforeVar2")),
            Variant(TextOf(FReports, "ProcBeforeVar3")), Variant(int32_t(UserID))},
        resStr, resID);
    // Anything but 0 is a failure, and the returned text then holds the reason.
    if (res != 0) {
        services::ShowError(QStringLiteral("Ошибка при выполнении процедуры!\r\n\r\n") + resStr);
        return;
    }
    // the procedure may have changed the record whose card asked for the report
    services::ReportProcBeforeExecuted() = true;
    if (!resStr.isEmpty())
        services::ShowInfo(resStr);
}

// Runs the procedure that follows a build and finishes the registration. Each way out either calls
// RegisterInZEREV or clears SyncZEREVActive, and a new way out must do one of the two, or the flag
// would reach the next report.
void TReportRun::RunProcAfterReport(const QString& ASessionID)
{
    const QString name = TextOf(FReports, "ProcAfterName");
    // No procedure will name the document, so the detected change decides which one is registered.
    if (name.trimmed().isEmpty() || !FHooks.ProcCall) {
        RegisterInZEREV(false, 0);
        return;
    }
    // with a condition, the procedure is offered only while it holds, and then runs unasked when the
    // book says so; without one it is always asked
    bool autorun = false;
    if (!TextOf(FReports, "ProcAfterConditionSQL").trimmed().isEmpty()) {
        // The session id stands in for the object here, so the condition can look at what this
        // very build left behind.
        if (!ProcConditionHolds(1, ASessionID)) {
            SyncZEREVActive = false;
            return;
        }
        autorun = TextOf(FReports, "ProcAfterAutorun") == QLatin1String("Y");
    }
    if (!autorun) {
        QString question = TextOf(FReports, "ProcAfterQuestionMsg");
        if (question.trimmed().isEmpty())
            question = QStringLiteral("Выполнить процедуру ") + name + QStringLiteral("?");
        // Declining the procedure also gives up the registration, since no document id will come
        // back.
        if (!services::AskYesNo(question, 3, true)) {
            SyncZEREVActive = false;
            return;
        }
    }
    QString resStr;
    int resID = 0;
    const int res = FHooks.ProcCall(QStringLiteral("ExecProcAfterReport"),
        {Variant(name), Variant(int32_t(IntOf(FReports, "ID"))), Variant(ASessionID), Variant(int32_t(UserID))}, resStr, resID);
    if (res != 0) {
        SyncZEREVActive = false;
        services::ShowError(QStringLiteral("Ошибка при выполнении процедуры!\r\n\r\n") + resStr);
        return;
    }
    // An unasked procedure stays silent on success; one the user agreed to reports back, with a
    // standard text if it returned none.
    if (!autorun)
        services::ShowInfo(resStr.isEmpty() ? QStringLiteral("Процедура выполнена успешно!") : resStr);
    RegisterInZEREV(true, resID);
}

// Refuses only when three things meet: no object id, a report not marked as general, and no object
// row either. Print and BuildReport both call it, so nothing is logged or run before it.
bool TReportRun::CheckReportObject() const
{
    // a general report may go without an object; a card report needs one
    if (ObjID == 0 && TextOf(FReports, "IsShow") != QLatin1String("Y") && (!ObjCDS || ObjCDS->IsEmpty())) {
        services::ShowWarning(
            QStringLiteral("Необходимо указать карточку учета, для которой требуется сформировать данный отчет!"));
        return false;
    }
    return true;
}

// Builds the current report for the screen, or as a file when AFileName is given. The answer is
// whether the chain may go on to the linked report, not whether something was built: a failed Word
// build gives true, and a build for registration that was asked for the screen gives false.
bool TReportRun::BuildReport(TViewMode AMode, const QString& AFileName, TReportExportFormats AFormat, bool AShowAfter)
{
    const QString name = TextOf(FReports, "Name");
    const int format = IntOf(FReports, "SpFormatReport_ID");
    const int reportID = IntOf(FReports, "ID");
    if (!CheckReportObject())
        return false;
    QString fileName = AFileName;
    TReportExportFormats exportFormat = AFormat;
    bool showAfter = AShowAfter, endsChain = false;
    try {
        // Skipped when UploadReportForZEREV has settled the question already. A named file is
        // checked as a single report whatever the mode is, so the question for mass runs is not
        // asked for an export.
        if (!FZEREVDecided && !CheckZEREVRegistration(AFileName.isEmpty() ? AMode : vmSingle))
            return false;
        if (SyncZEREVActive && !FZEREVDecided) {
            // a document to register goes to the register as a file: the build becomes an export
            QString stamp = QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
            // The local date format may hold characters a file name cannot: a time "14:05" becomes
            // "14_05".
            for (const QChar c : {QLatin1Char(':'), QLatin1Char('.'), QLatin1Char(' '), QLatin1Char('/')})
                stamp.replace(c, QLatin1Char('_'));
            fileName = QDir::temp().filePath(QStringLiteral("ForZEREV_%1_%2.rtf").arg(ObjID).arg(stamp));
            if (AFileName.isEmpty())
                exportFormat = refRTF;
            showAfter = true;
            // Only a build meant for the screen ends the chain after its registration; an export
            // to a named file goes on.
            endsChain = AFileName.isEmpty();
        }
        // Office formats are finished inside the switch and return from there. Only format 2 goes
        // on to the band report below.
        switch (format) {
        case 1: throw EOrmelError(QStringLiteral("Формат FastReport 2 больше не поддерживается."));
        case 2: break;
        case 3:
        case 4:
        case 5: {
            RunProcBeforeReport();
            FIsCancelForAll = false;
            const QString session = NewReportSessionID();
            if (format == 3) {
                // a Word build that fails is only shown: the chain goes on, but the build is neither
                // logged nor followed by its procedure
                try {
                    BuildOfficeReport(format, reportID);
                } catch (const EAbort&) {
                    throw;
                } catch (const std::exception& e) {
                    // Cleared because this way out skips RunProcAfterReport, which would otherwise
                    // have dealt with the flag.
                    SyncZEREVActive = false;
                    services::ShowWarning(QStringLiteral("Ошибка выполнения операции!") + kCRLF + QString::fromUtf8(e.what()));
                    return true;
                }
            } else
                BuildOfficeReport(format, reportID);
            Built << name;
            RunProcAfterReport(session);
            return true;
        }
        default: throw EOrmelError(QStringLiteral("Некорректный Формат отчета (%1)!").arg(format));
        }
        if (SyncZEREVActive) {
            SyncZEREVFileName = fileName;
            // Detection is needed only when no procedure will return the document's id. It has to
            // begin before the procedure before the report and the build, so that documents
            // changed from here on are noticed.
            if (TextOf(FReports, "ProcAfterName").trimmed().isEmpty() && FHooks.BeginDetectDocsChange)
                FHooks.BeginDetectDocsChange(ObjID);
        }
        RunProcBeforeReport();
        FIsCancelForAll = false;
        // Without the hook the path is empty, the open fails, and the error below names the file
        // that was wanted.
        const QString file = FHooks.TemplateFile ? FHooks.TemplateFile(reportID, ReportFormatExt(format)) : QString();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            throw EOrmelError(QStringLiteral("Файл отчета \"%1\" не найден!").arg(file));
        // Kept as bytes because it is used twice: to load the report and as the text for the
        // replay object.
        const QByteArray body = f.readAll();
        auto report = std::make_unique<TBandReport>();
        report->LoadFromXML(body);
        f.close();
        QFile::remove(file); // the private copy
        const QString session = NewReportSessionID();
        const bool mass = AMode != vmSingle;
        // a mass run asks the dialog page once and replays its answers for the other objects
        std::unique_ptr<TRePrintReport> replay;
        if (mass)
            replay = std::make_unique<TRePrintReport>(*report, QString::fromUtf8(body));
        // Not prepared means nothing to show: no log entry, no procedure after it, and the chain
        // ends.
        if (!PrepareReport(*report, mass, session))
            return false;
        // Viewing is logged here and an export after its file is written, so each build gets one
        // entry for the first object.
        if (fileName.isEmpty())
            WriteReportOper(41, QString());
        // The first object is in the report by now; the rest are added to it before it is shown.
        if (mass && ObjCDS && ObjCDS->Active())
            PrepareOtherObjects(*report, *replay, AMode, session);
        // It was built on the report, so it goes before the report is shown and moved into FLast.
        replay.reset();
        if (fileName.isEmpty()) {
            const int theme = IntOf(FReports, "SpReportTheme_ID");
            // Rights depend on the report's theme. Without the hook they are granted, so the
            // preview then offers both printing and saving.
            auto right = [&](int AOper) { return !FHooks.ReportRight || FHooks.ReportRight(theme, AOper); };
            report->PreviewPrint = right(42);
            report->PreviewSave = right(44);
            // The second argument tells the viewer that something follows this report: a linked
            // one or a procedure.
            if (FHooks.View)
                FHooks.View(
                    *report, TextOf(FReports, "LinkedSpReport_ID").size() > 0 || !TextOf(FReports, "ProcAfterName").isEmpty());
        } else {
            if (exportFormat == refPDF)
                report->ExportToPDF(fileName);
            else
                report->ExportToRTF(fileName, FExportVariant == 2);
            WriteReportOper(44, QString());
            if (showAfter && FHooks.OpenDocument)
                FHooks.OpenDocument(fileName);
        }
        // Kept as a member so that the report outlives this call; it replaces the one from the
        // step before.
        FLast = std::move(report);
        Built << name;
        RunProcAfterReport(session);
        // Only an exported file can be handed over, and only after the procedure, which may still
        // have worked on the build.
        if (ForSendToZEREV && !fileName.isEmpty() && FHooks.HandOverToZEREV)
            FHooks.HandOverToZEREV(
                ObjID, ObjCDS, fileName, ZEREVFileForGroup, format, TextOf(FReports, "ExportToZEREVAsPDF") == QLatin1String("Y"));
        return !endsChain;
    } catch (const EAbort&) {
        // An abort is passed on as it is, so it stays silent; other errors below are wrapped with
        // the report's name. Both clear the registration first.
        SyncZEREVActive = false;
        throw;
    } catch (const std::exception& e) {
        SyncZEREVActive = false;
        throw EOrmelError(QStringLiteral("Ошибка формирования печатной формы \"") + name + QStringLiteral("\"!") + kCRLF
            + QString::fromUtf8(e.what()));
    }
}

// Only format 4 is really built, by a macro in the office program. Formats 3 and 5 always end in
// an exception, whose text tells the user why.
void TReportRun::BuildOfficeReport(int AFormat, int AReportID)
{
    const QString file = FHooks.TemplateFile ? FHooks.TemplateFile(AReportID, ReportFormatExt(AFormat)) : QString();
    // Checked up front so the user is told about the template, and not given whatever error the
    // office program would raise for it.
    if (file.isEmpty() || !QFileInfo::exists(file))
        throw EOrmelError(QStringLiteral("Не найден временный файл отчета:") + kCRLF + file);
    if (AFormat == 3) {
        // Word's macros run nowhere here, and the server's Word build neither
        if (FHooks.BuildOnServer && FHooks.BuildOnServer())
            throw EOrmelError(QStringLiteral("Сборка документов Word на сервере недоступна"));
        throw EOrmelError(QStringLiteral("MS Word не установлен!"));
    }
    if (AFormat == 5)
        throw EOrmelError(QStringLiteral("Ошибка при запуске MS Excel.") + kCRLF + QStringLiteral("MS Excel не установлен!"));
    try {
        TAMOpenOffice office;
        office.Connect();
        office.OpenDocument(file, false);
        // The macro takes its values by position: seven real ones here and five nulls after them,
        // twelve in all. Texts go through MacroArgument and numbers are passed bare.
        QStringList args {TAMOpenOffice::MacroArgument(FHooks.ConnectionText ? FHooks.ConnectionText() : QString()),
            QString::number(ObjID), TAMOpenOffice::MacroArgument(UserFIO), TAMOpenOffice::MacroArgument(UserDolg),
            TAMOpenOffice::MacroArgument(UserTel), QString::number(UserID), QString::number(SignerID)};
        for (int i = 0; i < 5; ++i)
            args << QStringLiteral("null");
        office.ExecMacros(
            QStringLiteral("./Standard.Common.Quorvan_ShowReport(") + args.join(QStringLiteral(", ")) + QLatin1Char(')'));
        WriteReportOper(41, QString());
        // Kept for RunProcAfterReport, which registers the document under this name.
        SyncZEREVFileName = office.Document();
        // without a program for the document the user still learns where it was written
        if (!FHooks.OpenDocument || !FHooks.OpenDocument(office.Document()))
            services::ShowInfo(QStringLiteral("Документ сформирован и сохранен в файле:") + kCRLF
                + QDir::toNativeSeparators(office.Document()) + kCRLF + kCRLF
                + QStringLiteral("Программа для его открытия на этом рабочем месте не найдена."));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка при формировании отчета.") + kCRLF + QString::fromUtf8(e.what()));
    }
}

// Adds the other selected objects, or all objects of the list, to a report prepared for the first
// one. The list's row, its controls and ObjID are put back at the end, also after an exception.
void TReportRun::PrepareOtherObjects(TBandReport& AReport, TRePrintReport& AReplay, TViewMode AMode, const QString& ASessionID)
{
    // Comes before the loop, so that the answers already given are in place when the next object
    // is prepared.
    AReplay.SetValueFrxObjects();
    const int first = ObjID;
    // The row to return to may differ from the object the report began with, so both ids are kept.
    const int current = IntOf(*ObjCDS, "ID");
    // Keeps attached grids from following each move. The matching EnableControls is in restore,
    // which is why both ways out must call it.
    ObjCDS->DisableControls();
    auto restore = [&] {
        if (FHooks.Progress)
            FHooks.Progress(QString());
        if (current != 0)
            ObjCDS->Locate(QStringLiteral("ID"), Variant(int32_t(current)));
        ObjCDS->EnableControls();
        // The loop overwrites ObjID with each object, but the procedure after the report and the
        // hand-over still need the first one.
        ObjID = first;
    };
    try {
        int position = 0;
        auto step = [&] {
            ++position;
            // Position counts each row visited, the first object included. One refusal sets the
            // flag, and the loop then ends without trying the remaining objects.
            if (FIsCancelForAll || !PrepareNextObjectReport(AReport, position, first, ASessionID)) {
                FIsCancelForAll = true;
                return false;
            }
            return true;
        };
        // Follows the order of SelectedIDs. An id that is no longer in the list raises an error,
        // so a report with a silent gap cannot result.
        if (AMode == vmSelected) {
            for (const int id : SelectedIDs) {
                if (!ObjCDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))))
                    throw EOrmelError(QStringLiteral("Ошибка поиска объекта в наборе данных!"));
                if (!step())
                    break;
            }
        } else
            for (ObjCDS->First(); !ObjCDS->Eof(); ObjCDS->Next())
                if (!step())
                    break;
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// Exports the report for the outside register. A marked report is asked about first: 1 registers
// and exports, 2 only exports, 3 cancels and gives false.
bool TReportRun::SendToZEREV(int AVariant)
{
    SyncZEREVActive = false;
    if (TextOf(FReports, "ForSyncZEREV") != QLatin1String("Y"))
        return UploadReportForZEREV(AVariant);
    const int answer = services::AskButtons(QStringLiteral("Выбранный отчет помечен как требующий регистрации в VADAZ. Нужно ли "
                                                           "выполнить регистрацию отчета в VADAZ после выгрузки?"),
        3, {QStringLiteral("Да"), QStringLiteral("Нет, только выгрузить"), QStringLiteral("Отмена")}, 1);
    if (answer == 3)
        return false;
    // May turn the registration off and still return true, when the user accepts an export without
    // it.
    if (answer == 1 && !CheckZEREVRegistration(vmSingle))
        return false;
    if (answer != 1)
        SyncZEREVActive = false;
    return UploadReportForZEREV(AVariant);
}

// Writes the document to the temporary folder by a normal build and logs the upload. FZEREVDecided
// must be false again on each way out, or later builds would skip their registration check.
bool TReportRun::UploadReportForZEREV(int AVariant)
{
    FExportVariant = AVariant;
    // the registration was decided before: the build neither asks again nor renames its file
    FZEREVDecided = true;
    try {
        const int format = IntOf(FReports, "SpFormatReport_ID");
        // Reports other than band reports and Word ones are refused before any file is made.
        if (format != 2 && format != 3)
            throw EOrmelError(QStringLiteral("Формат отчета не поддерживается!"));
        // Object 17 gives "17.rtf" for a band report and "17" without an extension for format 3.
        const QString file = ExpandSaveFileName(
            QDir::tempPath(), format == 2 ? QStringLiteral("%CARD_ID%.rtf") : QStringLiteral("%CARD_ID%"), ObjID);
        if (!BuildReport(vmSingle, file, refRTF, false)) {
            FZEREVDecided = false;
            return false;
        }
        FZEREVDecided = false;
        if (FHooks.WriteOper) {
            int key = 0, state = 0;
            if (ObjCDS && ObjCDS->Active() && !ObjCDS->IsEmpty()) {
                key = IntOf(*ObjCDS, "ID");
                state = IntOf(*ObjCDS, "SpState_ID");
            }
            // A separate entry for the upload, besides the one the build itself may have written.
            FHooks.WriteOper(key, 91, state, QString(), IntOf(FReports, "ID"));
        }
        return true;
    } catch (const EAbort&) {
        FZEREVDecided = false;
        throw;
    } catch (const std::exception& e) {
        FZEREVDecided = false;
        // The flag is cleared here too, because errors raised before BuildReport, such as an
        // unsupported format, do not pass its handlers.
        SyncZEREVActive = false;
        throw EOrmelError(QStringLiteral("Ошибка при выполнении выгрузки документа!\r\n") + QString::fromUtf8(e.what()));
    }
}

// Runs ABuildCurrent for the current report and then for each linked one, until there is no link,
// a step says stop or a report comes round again. True means that at least one step asked to go
// on, which need not be the last. On each way out the variable lists are emptied and the list
// returns to its starting row.
bool TReportRun::Chain(const std::function<bool()>& ABuildCurrent)
{
    Built.clear();
    FIsCancelForAll = false;
    const Variant start
        = FReports.FindField(QStringLiteral("ID")) ? FReports.FieldByName(QStringLiteral("ID")).Value() : Variant();
    // Guards against endless links: with 5 linked to 7 and 7 back to 5, both are built once and
    // the second visit to 5 shows the message and ends the chain.
    std::set<int> visited;
    bool any = false;
    try {
        while (true) {
            const int id = IntOf(FReports, "ID");
            if (visited.count(id)) {
                services::ShowError(CycleMessage(TextOf(FReports, "Name")));
                break;
            }
            visited.insert(id);
            if (!ABuildCurrent())
                break;
            any = true;
            // Read after the build and from the current row, so a build must leave the list of
            // reports on its own row.
            const int next = IntOf(FReports, "LinkedSpReport_ID");
            // a linked report the list does not show ends the chain
            if (next == 0 || !FReports.Locate(QStringLiteral("ID"), Variant(int32_t(next))))
                break;
        }
    } catch (const EAbort&) {
        // The variables are dropped on failure as well, so values set for this run cannot show up
        // in the next one.
        services::ClearReportVariables(OperReportVariables());
        services::ClearReportVariables(services::CardReportVariables());
        if (!start.IsEmptyOrNull())
            FReports.Locate(QStringLiteral("ID"), start);
        throw;
    } catch (const std::exception& e) {
        services::ClearReportVariables(OperReportVariables());
        services::ClearReportVariables(services::CardReportVariables());
        if (!start.IsEmptyOrNull())
            FReports.Locate(QStringLiteral("ID"), start);
        throw EOrmelError(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
    }
    services::ClearReportVariables(OperReportVariables());
    services::ClearReportVariables(services::CardReportVariables());
    if (!start.IsEmptyOrNull())
        FReports.Locate(QStringLiteral("ID"), start);
    return any;
}

// With an empty file name the format given here does not count: the report is shown, and one to be
// registered is switched to RTF by BuildReport.
bool TReportRun::View(TViewMode AMode)
{
    return Chain([&] { return BuildReport(AMode, QString(), refPDF, false); });
}

bool TReportRun::Print()
{
    // the outside register takes no print: no registration is prepared for one
    SyncZEREVActive = false;
    if (!CheckReportObject())
        return false;
    // Counted apart from Chain's own answer, which is also true for reports that were skipped.
    // Print must be true only if something was really put out.
    bool any = false;
    Chain([&] {
        bool printed = false;
        const bool goOn = PrintReport(printed);
        any = any || printed;
        return goOn;
    });
    return any;
}

// Two answers: the return value lets the chain go on, and APrinted says whether this report was
// put out. A skipped report gives true with APrinted false.
bool TReportRun::PrintReport(bool& APrinted)
{
    APrinted = false;
    const QString name = TextOf(FReports, "Name");
    const int format = IntOf(FReports, "SpFormatReport_ID");
    if (format == 3 || format == 4 || format == 5) {
        if (services::AskButtons(QStringLiteral("Формат печатной формы \"") + name
                    + QStringLiteral("\" не поддерживает прямую печать!\r\nВывести печатную форму на экран?"),
                3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
            != 1)
            return true; // skipped, the chain goes on
        // Office documents are shown instead of printed, and that counts as put out. BuildReport
        // does their logging and procedures itself.
        if (!BuildReport(vmSingle, QString(), refPDF, false))
            return false;
        APrinted = true;
        return true;
    }
    if (format != 1 && format != 2)
        throw EOrmelError(QStringLiteral("Формат отчета (%1) не поддерживается!").arg(format));
    // The default answer is "no". Declining ends the whole chain, unlike declining to show an
    // office document above.
    if (TextOf(FReports, "ForSyncZEREV") == QLatin1String("Y")
        && services::AskButtons(
               QStringLiteral("Отчет требует регистрации в VADAZ, но при печати регистрация в VADAZ не возможна! "
                              "Продолжить печать отчета без регистрации в VADAZ?"),
               3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
        return false;
    const QString session = NewReportSessionID();
    RunProcBeforeReport();
    if (format == 1) {
        // nothing is printed, so nothing is logged and no procedure follows
        services::ShowInfo(QStringLiteral("Формат FastReport 2 больше не поддерживается."));
        return true;
    }
    const int reportID = IntOf(FReports, "ID");
    const QString file = FHooks.TemplateFile ? FHooks.TemplateFile(reportID, ReportFormatExt(format)) : QString();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Файл отчета \"%1\" не найден!").arg(file));
    auto report = std::make_unique<TBandReport>();
    report->LoadFromXML(f.readAll());
    f.close();
    QFile::remove(file); // the private copy
    // The procedure before the report has already run at this point; a false here stops the chain
    // without a log entry.
    if (!PrepareReport(*report, false, session))
        return false;
    // a cancelled print dialog printed nothing: the run ends there
    if (!FHooks.Print || !FHooks.Print(*report))
        return false;
    APrinted = true;
    Built << name;
    // Written only after the print hook has reported success, so a cancelled dialog leaves no
    // trace in the log.
    WriteReportOper(42, QString());
    FLast = std::move(report);
    RunProcAfterReport(session);
    return true;
}

// Writes the report and its linked ones to files of one format. The variant reaches BuildReport
// through FExportVariant, where 2 changes how RTF is written.
bool TReportRun::Export(TReportExportFormats AFormat, const QString& AFileName, bool AShowAfter, int AVariant)
{
    FExportVariant = AVariant;
    int n = 0;
    return Chain([&] {
        // the linked reports go beside the first file
        QString file = AFileName;
        // The counter is 0 for the first report, which keeps the given name. The second finds 1,
        // raises it to 2 and turns "out.pdf" into "out_2.pdf"; a name without a dot just gets "_2"
        // at its end.
        if (n++ > 0) {
            const int dot = file.lastIndexOf(QLatin1Char('.'));
            file = (dot > 0 ? file.left(dot) : file) + QStringLiteral("_%1").arg(n) + (dot > 0 ? file.mid(dot) : QString());
        }
        return BuildReport(vmSingle, file, AFormat, AShowAfter);
    });
}

} // namespace ormel::client::reports

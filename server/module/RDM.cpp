#include "server/module/RDM.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/DMComponents.h"
#include "server/handlers/ProviderBehaviour.h"
#include "server/methods/MemberRights.h"
#include "server/methods/RoutineMembers.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/services/DataServices.h"
#include "server/services/QueryAdaptation.h"
#include "server/services/UserRights.h"
#include "server/utils/ServerDBUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/ShareKlientServerFunc.h"

#include <QThread>
#include <array>
#include <malloc.h>

namespace ormel::server {

using rpc::TRequestKind;
using rpc::TRpcAnswer;
using rpc::TRpcRequest;
using shared::TOrmelConnection;

namespace {

// What a connection may call before log-in: connecting, the session members, the database and
// version information the login window reads, and the log-in itself.
constexpr std::array kPreLoginMembers {
    "Connect",
    "IsServerConnected",
    "CheckConnect",
    "Hi",
    "ServerVersion",
    "GetDBType",
    "InitConnection",
    "CreateSession",
    "FindSession",
    "CancelSessionRun",
    "SessionRead",
    "CancelSessionRead",
    "CloseSession",
    "Login",
};
// The provider calls the login window makes for its user list.
constexpr std::array kPreLoginProviderCalls {"AS_GetParams", "AS_GetRecords", "AS_DataRequest", "AS_RowRequest"};
constexpr const char* kPreLoginProvider = "rUsersProv";

bool SameName(const QString& AName, const char* AExpected)
{
    return AName.compare(QLatin1String(AExpected), Qt::CaseInsensitive) == 0;
}

// The members before log-in that open or use the database, and so take a place of the process's gate.
// The log-in itself is not among them: its attempts wait out their address's delay, and a place held
// through that wait would let one guessing address stop everyone's connecting.
bool UsesDatabaseBeforeLogIn(const TRpcRequest& ARequest)
{
    for (const char* name : {"Connect", "InitConnection", "FindSession"})
        if (SameName(ARequest.Member, name))
            return true;
    for (const char* name : kPreLoginProviderCalls)
        if (SameName(ARequest.Member, name))
            return true;
    return false;
}

QString Quoted(const QString& AText)
{
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

} // namespace

bool IsPostgreSQL()
{
    return shared::UsePostgreSQL();
}

QString NotLoggedInText()
{
    return QStringLiteral("Сеанс не авторизован: выполните вход");
}

bool IsPreLoginMember(const TRpcRequest& ARequest)
{
    // The one property written before log-in: which user table the log-in reads.
    if (SameName(ARequest.Member, "OldAdm"))
        return ARequest.Kind == TRequestKind::PropertyPut;
    for (const char* name : kPreLoginMembers)
        if (SameName(ARequest.Member, name))
            return ARequest.Kind != TRequestKind::PropertyPut; // nothing else is written before log-in
    for (const char* name : kPreLoginProviderCalls)
        if (SameName(ARequest.Member, name))
            return !ARequest.Args.empty() && ARequest.Args[0].IsString()
                && SameName(ARequest.Args[0].AsString(), kPreLoginProvider);
    return false;
}

namespace {

const rpc::TDispatcher& RequireDispatcher(const TDMEnvironment& AEnv)
{
    if (!AEnv.Dispatcher)
        throw EOrmelError(QStringLiteral("Модуль данных создан без таблицы членов интерфейса"));
    return *AEnv.Dispatcher;
}

} // namespace

TDM::TDM(const TDMEnvironment& AEnv, rpc::TEndpointContext AContext)
    : FEnv(AEnv)
    , FContext(std::move(AContext))
    , FThreadText(WorkLogThreadText())
    , FEndpoint(RequireDispatcher(AEnv), rpc::TCallTarget::Of(*this))
{
    // Loading: the settings as they stand now; the components take the database kinds they name.
    if (FEnv.Main)
        FSettings = FEnv.Main->Settings();
    FEndpoint.SetGate(
        [this](const TRpcRequest& r) { return IsLoggedIn() || IsPreLoginMember(r) ? QString() : NotLoggedInText(); });
    // One module works on a session at a time: a call of a module the session was taken from ends
    // before the new module's calls touch it.
    FEndpoint.SetAroundCall([this](const TRpcRequest& r, const std::function<void()>& ARun) {
        TQDMItemPtr session = Session();
        std::unique_lock<std::mutex> use;
        if (session)
            use = std::unique_lock(session->CallLock);
        // Logged-in users never wait here: the gate bounds only what connections before log-in cost.
        TPreLoginGate* gate = FEnv.PreLoginGate;
        // a member that changes data outside a save asks its window's right first
        if (IsLoggedIn())
            CheckMemberRight(*this, r);
        if (!gate || IsLoggedIn() || !UsesDatabaseBeforeLogIn(r)) {
            ARun();
            return;
        }
        if (!gate->Enter())
            throw rpc::ERpcError(rpc::TRpcErrorKind::Budget, DBBudgetRefusalText());
        struct TLeave {
            TPreLoginGate* Gate;
            ~TLeave() { Gate->Leave(); }
        } leave {gate};
        ARun();
    });

    QString stage = QStringLiteral("0");
    try {
        Log(QStringLiteral("DB.Create [B]"));
        RDMLastActive = std::chrono::steady_clock::now();
        RDMShutdownMode = TRDMShutdownMode::smInStart;
        RDMShutdownWaitCount = 0;
        RDMShutdownTimeOut = FEnv.Timings.StartTimeOut;
        FTimerShutdown = std::make_unique<QTimer>();
        FTimerShutdown->setInterval(FEnv.Timings.StartInterval);
        QObject::connect(FTimerShutdown.get(), &QTimer::timeout, [this] { TimerShutdownTimer(); });
        FTimerShutdown->start();
        stage = QStringLiteral("1");
        Log(QStringLiteral("DB.Create добавления модуля данных в список менеджера"));
        if (FEnv.Manager)
            FEnv.Manager->Add(this);
        stage = QStringLiteral("2");
        // The components are built when the module first needs them: a connection that never asks
        // for data, or takes over a session that has its own, costs no catalogue.
        stage = QStringLiteral("3");
        if (FEnv.Main)
            FEnv.Main->AddConnection(1);
    } catch (const std::exception& e) {
        WriteWorkLog(
            QStringLiteral("DB.Create ОШИБКА на этапе %1 (%2)(%3)").arg(stage, QString::fromUtf8(e.what()), FThreadText));
    }
    Log(QStringLiteral("DB.Create [E]"));
}

TDM::~TDM()
{
    Log(QStringLiteral("DB.Destroy [B]"));
    QString stage = QStringLiteral("1");
    try {
        Log(QStringLiteral("DB.Destroy инициализация отключения пользователя"));
        FTimerShutdown.reset();
        stage = QStringLiteral("2");
        if (FEnv.Main)
            FEnv.Main->AddConnection(-1);
        stage = QStringLiteral("3");
        Log(QStringLiteral("DB.Destroy пользователь отключен"));
        Log(QStringLiteral("DB.Destroy удаление DM из менеджера"));
        stage = QStringLiteral("4");
        TQDMItemPtr session;
        {
            std::lock_guard guard(FQDMLock);
            session.swap(FQDM);
        }
        if (session && session->Components && session->Components->Module() == this)
            session->Components->SetModule(nullptr); // orphaned: no module to act for
        // Without a logged-in user there is no work to keep for a reconnection: the session and its
        // backend end with the connection.
        if (session && FEnv.Store) {
            if (session->UserID == 0)
                FEnv.Store->Remove(session, this);
            else
                FEnv.Store->Detach(*this, session);
        }
        stage = QStringLiteral("5");
        if (FEnv.Manager)
            FEnv.Manager->Remove(this);
    } catch (const std::exception& e) {
        WriteWorkLog(QStringLiteral("DB.Destroy ОШИБКА на этапе %1 (%2)").arg(stage, FThreadText));
    }
    // Every connection's thread allocates from an arena of its own: once a burst of connections is
    // over, what they freed goes back to the system.
    if (FEnv.Manager && FEnv.Manager->Count() <= 2)
        malloc_trim(0);
    Log(QStringLiteral("DB.Destroy [E]"));
}

QString TDM::Log(const QString& AText) const
{
    const QString line = AText + QStringLiteral(" (") + FThreadText + QLatin1Char(')');
    // Before log-in every connection writes the same lines: they are counted, not repeated.
    if (IsLoggedIn())
        WriteWorkLog(line);
    else
        WriteWorkLogRepeating(AText, FThreadText);
    return line;
}

Variant TDM::ActingUser(const QString& AMember, const Variant& ASent) const
{
    const TQDMItem& session = RequireSession();
    const bool same
        = ASent.IsOrdinal() ? ASent.AsInteger() == session.UserID : ASent.AsString().trimmed() == QString::number(session.UserID);
    if (!ASent.IsEmptyOrNull() && !same)
        Log(QStringLiteral("%1: код пользователя клиента (%2) заменен кодом пользователя сессии, пользователь \"%3\" (ID %4)")
                .arg(AMember, WorkLogText(ASent.AsString(), 32), WorkLogText(session.UserName, 64),
                    QString::number(session.UserID)));
    return Variant(session.UserID);
}

QByteArray TDM::Handle(const QByteArray& ARequest)
{
    return FEndpoint.Handle(ARequest);
}

TRpcAnswer TDM::Execute(const TRpcRequest& ARequest)
{
    return FEndpoint.Execute(ARequest);
}

void TDM::SetLoggedIn(int32_t AUserID)
{
    RequireSession().UserID = AUserID;
    // the transport counts the connection as a logged-in user's from now on
    if (AUserID != 0 && FContext.SignedIn)
        FContext.SignedIn();
}

bool TDM::IsLoggedIn() const
{
    const TQDMItemPtr s = Session();
    return s && s->UserID != 0;
}

TQDMItemPtr TDM::Session() const
{
    std::lock_guard guard(FQDMLock);
    return FQDM;
}

TQDMItem& TDM::RequireSession() const
{
    const TQDMItemPtr s = Session();
    if (!s)
        throw EOrmelError(QStringLiteral("Сессия не создана: вызовите CreateSession или FindSession"));
    return *s; // kept alive by the store or by this module
}

TDMComponents* TDM::OwnComponents()
{
    if (!FOwnComponents && !FOwnComponentsGone) {
        Log(QStringLiteral("DB.Create инициализация подключения пользователя"));
        auto c = std::make_unique<TDMComponents>(FSettings, ServerProviderBehaviour());
        c->SetModule(this);
        c->FreeRegisterTextAllowed = UserMayUseFreeSQL;
        c->UnviewableTables = UnviewableRegisterTables;
        c->ViewableRowsCondition = ViewableRowsCondition;
        // the steps a client runs through the universal procedure are asked as the members' steps
        c->UniversalStoredProc().SetStepCheck([components = c.get()](const Variant& AOperation, const Variant& AObject) {
            TDM* m = components->Module();
            if (!m)
                throw EOrmelError(NoRightsText());
            CheckMassOperStep(*m, QStringLiteral("SetUniversalStoredProcName"), AOperation, AObject);
        });
        // the whole catalogue comes with the log-in (Components)
        c->AddLoginCatalogue(ServerQueryTexts());
        c->SetBackendBudget(FEnv.DBBudget);
        FOwnComponents = std::move(c);
    }
    return FOwnComponents.get();
}

void TDM::HandOverComponents(TQDMItem& AItem)
{
    OwnComponents();
    AItem.Components = std::move(FOwnComponents);
    FOwnComponentsGone = true;
}

void TDM::AttachSession(const TQDMItemPtr& AItem)
{
    // The module's own fresh components give way to the session's, whose handlers act for it now.
    FOwnComponents.reset();
    FOwnComponentsGone = true;
    if (AItem && AItem->Components)
        AItem->Components->SetModule(this);
    std::lock_guard guard(FQDMLock);
    FQDM = AItem;
}

void TDM::ReleaseSession()
{
    {
        std::lock_guard guard(FQDMLock);
        FQDM.reset();
    }
    RequestEnd();
}

void TDM::RequestEnd()
{
    if (FEndRequested.exchange(true))
        return;
    if (FContext.RequestClose)
        FContext.RequestClose();
}

TDMComponents& TDM::Components()
{
    const TQDMItemPtr s = Session();
    TDMComponents* c = s ? s->Components.get() : OwnComponents();
    if (!c)
        throw EOrmelError(QStringLiteral("Компоненты модуля данных не созданы"));
    if (s && s->UserID != 0 && !c->HasCatalogue())
        c->EnsureCatalogue(ServerQueryTexts());
    return *c; // kept alive by the session the module holds, or by the module
}

TOrmelConnection& TDM::OrmelDB()
{
    return Components().OrmelDB();
}

TOrmelConnection& TDM::FIASDB()
{
    return Components().FIASDB();
}

void TDM::StartWork()
{
    RDMLastActive = std::chrono::steady_clock::now();
    FTimerShutdown->stop();
    RDMShutdownMode = TRDMShutdownMode::smInWork;
    FTimerShutdown->setInterval(FEnv.Timings.WorkInterval);
    FTimerShutdown->start();
}

void TDM::TimerShutdownTimer()
{
    try {
        if (RDMShutdownMode == TRDMShutdownMode::smInStart) {
            FTimerShutdown->stop();
            Log(QStringLiteral("DB.TimerShutdown уничтожение DM по timeout ожидания создания/поиска сессии"));
            RDMInShutdown = true;
            RequestEnd();
            return;
        }
        // reads left open for a next packet that never came give their results back, and a read
        // backend no read has used for as long goes back
        if (const TQDMItemPtr s = Session(); s && s->Components) {
            std::unique_lock use(s->CallLock, std::try_to_lock); // a call under way is left alone
            if (use.owns_lock())
                s->Components->CloseIdleReads();
        }
        const auto elapsed = std::chrono::steady_clock::now() - RDMLastActive;
        const auto minutes = static_cast<int64_t>(elapsed / FEnv.Timings.Minute);
        if (minutes < RDMShutdownTimeOut)
            return;
        if (RDMShutdownWaitCount == 3) {
            FTimerShutdown->stop();
            Log(QStringLiteral("DB.TimerShutdown уничтожение DM по timeout ожидания активности"));
            RDMInShutdown = true;
            RequestEnd();
        } else {
            ++RDMShutdownWaitCount;
        }
    } catch (...) {
        // a tick never fails; the next one tries again
    }
}

void TDM::SetSessionTimeOut()
{
    RDMShutdownTimeOut = FEnv.Timings.SessionTimeOut;
}

QString TDM::CreateSession()
{
    Log(QStringLiteral("DB.CreateSession создание сессии [B]"));
    QString stage = QStringLiteral("1");
    try {
        StartWork();
        stage = QStringLiteral("2");
        if (!FEnv.Store)
            throw EOrmelError(QStringLiteral("Хранилище сессий не создано"));
        if (Session())
            throw EOrmelError(QStringLiteral("Модуль данных уже связан с сессией"));
        TQDMItemPtr item = FEnv.Store->AddNew(*this);
        {
            std::lock_guard guard(FQDMLock);
            FQDM = item;
        }
        stage = QStringLiteral("3");
        TServerMain* main = FEnv.Main;
        if (!main)
            throw EOrmelError(QStringLiteral("Отсутствует главная форма на сервере"));
        item->RDM_ID = main->GetRDM_ID();
        stage = QStringLiteral("4");
        item->RDMStr = QString::number(item->RDM_ID).left(3);
        stage = QStringLiteral("5");
        const QString id = item->SessionID();
        // The secret travels beside the member's result, never in it.
        if (rpc::TCallContext* call = CallContext())
            call->AnswerSessionKey = item->SessionKey();
        Log(QStringLiteral("DB.CreateSession создание сессии [E]"));
        return id;
    } catch (const std::exception& e) {
        const QString msg = QString::fromUtf8(e.what());
        WriteWorkLog(
            QStringLiteral("DB.CreateSession ОШИБКА при создании сессии на этапе %1 (%2)(%3)").arg(stage, msg, FThreadText));
        throw;
    }
}

TQDMItemPtr TDM::SessionOfCaller(const QString& ASessionID) const
{
    const rpc::TCallContext* call = CallContext();
    if (!call || !FEnv.Store || call->Request.SessionKey.isEmpty())
        return nullptr;
    return FEnv.Store->FindWithKey(ASessionID, call->Request.SessionKey);
}

int32_t TDM::FindSession(const QString& AValue)
{
    const QString id = Quoted(WorkLogText(AValue)); // the client's text, escaped and bounded
    try {
        Log(QStringLiteral("DB.FindSession поиск и восстановление сессии %1").arg(id));
        Log(QStringLiteral("DB.FindSession количество сессии = %1").arg(FEnv.Store ? FEnv.Store->Count() : 0));
        const rpc::TCallContext* call = CallContext();
        const QByteArray key = call ? call->Request.SessionKey : QByteArray();
        if (FEnv.Store && FEnv.Store->FindAndAssign(*this, AValue, key)) {
            StartWork();
            // The session gave its backend back while it had no connection: it gets one again now
            // (or, when the database has no room, with the next statement).
            try {
                if (Session() && Session()->Components && Session()->Components->OrmelDB().Connected())
                    Session()->Components->OrmelDB().SqlConnection();
            } catch (const std::exception& e) {
                Log(QStringLiteral("DB.FindSession подключение к базе данных не восстановлено (%1)")
                        .arg(WorkLogText(QString::fromUtf8(e.what()))));
            }
            Log(QStringLiteral("DB.FindSession сессия %1 найдена ").arg(id));
            return 1;
        }
        Log(QStringLiteral("DB.FindSession сессия %1 не найдена").arg(id));
    } catch (const std::exception& e) {
        WriteWorkLog(QStringLiteral("DB.FindSession ОШИБКА при поиске сессии %1  (%2)(%3)")
                         .arg(id, QString::fromUtf8(e.what()), FThreadText));
    }
    return 0;
}

void TDM::CloseSession()
{
    Log(QStringLiteral("DB.CloseSession"));
    TQDMItemPtr session = Session();
    if (!session) {
        Log(QStringLiteral("DB.CloseSession связь с сессией отсутствует"));
        return;
    }
    Log(QStringLiteral("DB.CloseSession завершение сессии %1").arg(Quoted(session->SessionID())));
    {
        std::lock_guard guard(FQDMLock);
        FQDM.reset();
    }
    if (FEnv.Store)
        FEnv.Store->Remove(session, this);
}

void TDM::OrmelDBAfterConnect()
{
    // The database could not tell its limits at start: the first connection asks.
    if (FEnv.DBBudget && !FEnv.DBBudget->Known()) {
        QString line;
        if (FEnv.DBBudget->ReadLimits(OrmelDB(), FEnv.DBAdminReserve, FEnv.DBMaxBackends, &line))
            WriteWorkLog(line);
    }
    ExecSQL(OrmelDB(), QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    SetSessionTimeOut();
    CreateMoreFields(*this);
}

void TDM::InternalInitConnection(bool AGetDBSettingsFromFile)
{
    TOrmelConnection& db = OrmelDB();
    if (db.Connected())
        return;
    if (AGetDBSettingsFromFile) {
        const TQDMItemPtr s = Session();
        SetConnectionParamsText(db, GetDBConnectionParamsText(FSettings, s ? s->HostName : QString(), true, false));
        if (ConnectionParamsText(db).isEmpty())
            throw EOrmelError(QStringLiteral("Неверная настройка подключения к Базе Данных!"));
    }
    db.Open();
    OrmelDBAfterConnect();
    Log(QStringLiteral("DB.InternalInitConnection пользователь подключен"));
}

int32_t TDM::InitConnection(const QString& AHostName)
{
    try {
        if (const TQDMItemPtr s = Session()) {
            if (!AHostName.isEmpty() && s->UserID != 0)
                s->HostName = AHostName + QStringLiteral("_UserID=") + QString::number(s->UserID);
            else
                s->HostName.clear();
        }
        InternalInitConnection(true);
        return 1;
    } catch (...) {
        return 0;
    }
}

namespace {

// The record states whose saves are audited; states outside 0..127 are ignored, and a database that
// cannot answer audits the common ones.
void LoadAuditStates(TOrmelConnection& ADB, TQDMItem& ASession)
{
    ASession.AuditSet.reset();
    try {
        for (const Variant& id : GetSQLColumn(ADB, QStringLiteral("Select ID From SpState Where Audit='Y'"))) {
            const int n = id.IsNull() ? -1 : id.AsInteger();
            if (n >= 0 && n < 128)
                ASession.AuditSet.set(static_cast<size_t>(n));
        }
    } catch (...) {
        ASession.AuditSet.reset();
        ASession.AuditSet.set(2);
        ASession.AuditSet.set(3);
    }
}

} // namespace

void TDM::FinalPreparingConnection()
{
    TQDMItem& session = RequireSession();
    Components().RemoveFetchOptimize();
    if (FSettings.FIASDB.Use && FSettings.FIASDB.DBType < 2) {
        try {
            TOrmelConnection& fias = FIASDB();
            fias.Close();
            SetConnectionParamsText(fias, GetFIASConnectionParamsText(FSettings.FIASDB));
            fias.Open();
        } catch (const std::exception& e) {
            FIASDB().Close();
            Log(QStringLiteral("DB.FinalPreparingConnection ошибка при подключении к базе данных ФИАС %1")
                    .arg(Quoted(QString::fromUtf8(e.what()))));
        }
    }
    LoadAuditStates(OrmelDB(), session);
    session.QADECString = QStringLiteral("Нет");
    AdaptQueryTexts(*this);
    session.InDogItogForAllSubj
        = GetConst(*this, QStringLiteral("InDogItogForAllSubj"), QStringLiteral("Y")) == QLatin1String("Y");
}

} // namespace ormel::server

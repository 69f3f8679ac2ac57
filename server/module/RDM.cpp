#include "server/module/RDM.h"

#include "core/OrmelError.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerVersion.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/ShareKlientServerFunc.h"
#include "shared/interface/IDMInterface.h"

#include <QThread>
#include <array>

namespace ormel::server {

using rpc::TMemberKind;
using rpc::TRequestKind;
using rpc::TRpcAnswer;
using rpc::TRpcRequest;

namespace {

std::atomic<bool> GIsPostgreSQL {false};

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

QString Quoted(const QString& AText)
{
    return QLatin1Char('"') + AText + QLatin1Char('"');
}

} // namespace

bool IsPostgreSQL()
{
    return GIsPostgreSQL.load();
}

QString NotLoggedInText()
{
    return QStringLiteral("Сеанс не авторизован: выполните вход");
}

bool IsPreLoginMember(const TRpcRequest& ARequest)
{
    for (const char* name : kPreLoginMembers)
        if (SameName(ARequest.Member, name))
            return ARequest.Kind != TRequestKind::PropertyPut; // nothing is written before log-in
    for (const char* name : kPreLoginProviderCalls)
        if (SameName(ARequest.Member, name))
            return !ARequest.Args.empty() && ARequest.Args[0].IsString()
                && SameName(ARequest.Args[0].AsString(), kPreLoginProvider);
    return false;
}

TDM::TDM(const TDMEnvironment& AEnv, rpc::TEndpointContext AContext)
    : FEnv(AEnv)
    , FContext(std::move(AContext))
    , FThreadText(WorkLogThreadText())
    , FDispatcher(rpc::IDMInterface())
    , FEndpoint(FDispatcher)
{
    // Loading: the settings as they stand now, and the database kind they name.
    if (TServerMain* main = ServerMain())
        FSettings = main->Settings();
    GIsPostgreSQL.store(FSettings.DBType == 1);
    shared::SetUsePostgreSQL(FSettings.DBType == 1);

    QString stage = QStringLiteral("0");
    try {
        Log(QStringLiteral("DB.Create [B]"));
        RDMLastActive = TDateTime::Now();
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
        Log(QStringLiteral("DB.Create инициализация подключения пользователя"));
        BindMembers();
        stage = QStringLiteral("3");
        if (TServerMain* main = ServerMain())
            main->AddConnection(1);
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
        if (TServerMain* main = ServerMain())
            main->AddConnection(-1);
        stage = QStringLiteral("3");
        Log(QStringLiteral("DB.Destroy пользователь отключен"));
        Log(QStringLiteral("DB.Destroy удаление DM из менеджера"));
        stage = QStringLiteral("4");
        TQDMItemPtr session;
        {
            std::lock_guard guard(FQDMLock);
            session.swap(FQDM);
        }
        if (session && FEnv.Store)
            FEnv.Store->Detach(*this, session);
        stage = QStringLiteral("5");
        if (FEnv.Manager)
            FEnv.Manager->Remove(this);
    } catch (const std::exception& e) {
        WriteWorkLog(QStringLiteral("DB.Destroy ОШИБКА на этапе %1 (%2)").arg(stage, FThreadText));
    }
    Log(QStringLiteral("DB.Destroy [E]"));
}

QString TDM::Log(const QString& AText) const
{
    const QString line = AText + QStringLiteral(" (") + FThreadText + QLatin1Char(')');
    WriteWorkLog(line);
    return line;
}

void TDM::BindMembers()
{
    auto& d = FDispatcher;
    d.Bind("Connect", this, &TDM::Connect);
    d.Bind("IsServerConnected", this, &TDM::IsServerConnected);
    d.Bind("CheckConnect", this, &TDM::CheckConnect);
    d.Bind("Hi", [] {});
    d.Bind("ServerVersion", TMemberKind::PropertyRead, []() -> QString { return GetServerVersionText(); });
    d.Bind("ServerVersion", TMemberKind::PropertyWrite, [](const QString&) {});
    d.Bind("getServerName", this, &TDM::getServerName);
    d.Bind("GetServerDate", this, &TDM::GetServerDate);
    d.Bind("HostName", TMemberKind::PropertyRead, [this]() -> QString { return RequireSession().HostName; });
    d.Bind("HostName", TMemberKind::PropertyWrite, [this](const QString& v) { RequireSession().HostName = v; });
    d.Bind("GetConnectionString", this, &TDM::GetConnectionString);
    d.Bind("SaveDMInfo", [](int32_t&, int32_t&, int32_t&, QString&, QString&) {});
    d.Bind("RestoreDMInfo", [](int32_t&, int32_t&, int32_t&, QString&, QString&) {});
    d.Bind("CreateSession", this, &TDM::CreateSession);
    d.Bind("FindSession", this, &TDM::FindSession);
    d.Bind("CloseSession", this, &TDM::CloseSession);
    d.Bind("InitConnection", this, &TDM::InitConnection);
    d.Bind("GetDBType", [this]() -> int32_t { return FSettings.DBType; });
    d.Bind("ProxyType", [this]() -> int32_t { return static_cast<int32_t>(FSettings.Proxy.UseProxyType); });
    d.Bind("ProxyHost", [this]() -> QString { return FSettings.Proxy.Host; });
    d.Bind("ProxyPort", [this]() -> int32_t { return FSettings.Proxy.Port; });
    d.Bind("ProxyUser", [this]() -> QString { return FSettings.Proxy.User; });
    d.Bind("ProxyPass", [this]() -> QString { return FSettings.Proxy.Password; });
    d.Bind("CanUseFIAS", [this]() -> int8_t { return FSettings.FIASDB.Use ? 1 : 0; });
    d.Bind("GetFIASDBType", [this]() -> int32_t { return FSettings.FIASDB.DBType; });
    d.Bind("CheckFIASConnection", [this]() -> int8_t { return static_cast<int8_t>(CheckFIASConnection()); });
    d.Bind("CloseFIASConnection", this, &TDM::CloseFIASConnection);

    FEndpoint.SetGate(
        [this](const TRpcRequest& r) { return IsLoggedIn() || IsPreLoginMember(r) ? QString() : NotLoggedInText(); });
    // The session key travels beside the member's arguments, never among them.
    FEndpoint.SetAfterCall([this](const TRpcRequest& r, TRpcAnswer& a) {
        if (a.Ok && r.Kind == TRequestKind::Call && SameName(r.Member, "CreateSession"))
            if (TQDMItemPtr s = Session())
                a.SessionKey = s->SessionKey();
    });
}

QByteArray TDM::Handle(const QByteArray& ARequest)
{
    return rpc::EncodeAnswer(Execute(rpc::DecodeRequest(ARequest)));
}

TRpcAnswer TDM::Execute(const TRpcRequest& ARequest)
{
    // One module works on a session at a time: a call of a module the session was taken from ends
    // before the new module's calls touch it.
    TQDMItemPtr session = Session();
    std::unique_lock<std::mutex> use;
    if (session)
        use = std::unique_lock(session->CallLock);
    return FEndpoint.Execute(ARequest);
}

void TDM::SetLoggedIn(int32_t AUserID)
{
    RequireSession().UserID = AUserID;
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

void TDM::HandOverComponents(TQDMItem& AItem)
{
    AItem.OrmelDB = std::move(FOwnDB);
    AItem.FIASDB = std::move(FOwnFIASDB);
    FOwnDB = TServerDBConnection();
    FOwnFIASDB = TServerDBConnection();
}

void TDM::AttachSession(const TQDMItemPtr& AItem)
{
    // The module's own fresh components give way to the session's.
    FOwnDB.Close();
    FOwnFIASDB.Close();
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

TServerDBConnection& TDM::OrmelDB()
{
    const TQDMItemPtr s = Session();
    return s ? s->OrmelDB : FOwnDB;
}

TServerDBConnection& TDM::FIASDB()
{
    const TQDMItemPtr s = Session();
    return s ? s->FIASDB : FOwnFIASDB;
}

void TDM::StartWork()
{
    RDMLastActive = TDateTime::Now();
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
        const double elapsedMs = (TDateTime::Now().Value() - RDMLastActive.Value()) * 86400000.0;
        const auto minutes = static_cast<int64_t>(elapsedMs / static_cast<double>(FEnv.Timings.Minute.count()));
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

uint8_t TDM::Connect()
{
    try {
        TServerDBConnection& db = OrmelDB();
        db.Close();
        const QString params = GetDBConnectionParamsText(FSettings, QString(), true, false);
        db.SetParamsText(params);
        if (params.isEmpty())
            return 1;
        db.Open();
        OrmelDBAfterConnect();
        return 0;
    } catch (...) {
        return 1;
    }
}

int32_t TDM::IsServerConnected()
{
    return OrmelDB().Connected() ? 0 : 1;
}

int32_t TDM::CheckConnect()
{
    RDMLastActive = TDateTime::Now();
    RDMShutdownWaitCount = 0;
    return 1;
}

QString TDM::getServerName()
{
    TServerMain* main = ServerMain();
    if (!main)
        throw EOrmelError(QStringLiteral("Ошибка при вызове getServerName"));
    return main->GetServerName();
}

TDateTime TDM::GetServerDate()
{
    TServerDBConnection& db = OrmelDB();
    if (!db.Connected())
        throw EOrmelError(QStringLiteral("Нет подключения к базе данных"));
    return db.GetSQLValue(QStringLiteral("Select dbo.GetTekDate()")).AsDateTime().DateOf();
}

QString TDM::GetConnectionString(bool AForODBC)
{
    const TQDMItemPtr s = Session();
    if (!s || s->UserID == 0)
        return {};
    // The clients' direct connections log in as their own role; the server's login stays here.
    TDataBaseSettings client = FSettings;
    client.ServerLogin = FSettings.ClientDB.UserName;
    client.ServerPassword = FSettings.ClientDB.Password;
    return GetDBConnectionParamsText(client, s->HostName, true, AForODBC);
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
        TServerMain* main = ServerMain();
        if (!main)
            throw EOrmelError(QStringLiteral("Отсутствует главная форма на сервере"));
        item->RDM_ID = main->GetRDM_ID();
        stage = QStringLiteral("4");
        item->RDMStr = QString::number(item->RDM_ID).left(3);
        stage = QStringLiteral("5");
        const QString id = item->SessionID();
        Log(QStringLiteral("DB.CreateSession создание сессии [E]"));
        return id;
    } catch (const std::exception& e) {
        const QString msg = QString::fromUtf8(e.what());
        WriteWorkLog(
            QStringLiteral("DB.CreateSession ОШИБКА при создании сессии на этапе %1 (%2)(%3)").arg(stage, msg, FThreadText));
        throw;
    }
}

int32_t TDM::FindSession(const QString& AValue)
{
    try {
        Log(QStringLiteral("DB.FindSession поиск и восстановление сессии %1").arg(Quoted(AValue)));
        Log(QStringLiteral("DB.FindSession количество сессии = %1").arg(FEnv.Store ? FEnv.Store->Count() : 0));
        const TRpcRequest* request = FEndpoint.CurrentRequest();
        const QByteArray key = request ? request->SessionKey : QByteArray();
        if (FEnv.Store && FEnv.Store->FindAndAssign(*this, AValue, key)) {
            StartWork();
            Log(QStringLiteral("DB.FindSession сессия %1 найдена ").arg(Quoted(AValue)));
            return 1;
        }
        Log(QStringLiteral("DB.FindSession сессия %1 не найдена").arg(Quoted(AValue)));
    } catch (const std::exception& e) {
        WriteWorkLog(QStringLiteral("DB.FindSession ОШИБКА при поиске сессии %1  (%2)(%3)")
                         .arg(Quoted(AValue), QString::fromUtf8(e.what()), FThreadText));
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
    OrmelDB().ExecSQL(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"));
    SetSessionTimeOut();
}

void TDM::InternalInitConnection(bool AGetDBSettingsFromFile)
{
    TServerDBConnection& db = OrmelDB();
    if (db.Connected())
        return;
    if (AGetDBSettingsFromFile) {
        const TQDMItemPtr s = Session();
        db.SetParamsText(GetDBConnectionParamsText(FSettings, s ? s->HostName : QString(), true, false));
        if (db.ParamsText().isEmpty())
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

void TDM::FinalPreparingConnection()
{
    TQDMItem& session = RequireSession();
    if (FSettings.FIASDB.Use && FSettings.FIASDB.DBType < 2) {
        try {
            TServerDBConnection& fias = FIASDB();
            fias.Close();
            fias.SetParamsText(GetFIASConnectionParamsText(FSettings.FIASDB));
            fias.Open();
        } catch (const std::exception& e) {
            FIASDB().Close();
            Log(QStringLiteral("DB.FinalPreparingConnection ошибка при подключении к базе данных ФИАС %1")
                    .arg(Quoted(QString::fromUtf8(e.what()))));
        }
    }
    // The audited record states.
    session.AuditSet.reset();
    try {
        TServerDBConnection& db = OrmelDB();
        if (!db.Connected())
            throw EOrmelError(QStringLiteral("Нет подключения к базе данных"));
        for (const Variant& id : db.GetSQLColumn(QStringLiteral("Select ID From SpState Where Audit='Y'"))) {
            const int n = id.IsNull() ? -1 : id.AsInteger();
            if (n >= 0 && n < 128)
                session.AuditSet.set(static_cast<size_t>(n));
        }
    } catch (...) {
        session.AuditSet.reset();
        session.AuditSet.set(2);
        session.AuditSet.set(3);
    }
    session.QADECString = QStringLiteral("Нет");
}

uint8_t TDM::CheckFIASConnection()
{
    TServerDBConnection& fias = FIASDB();
    try {
        if (!fias.Connected() && FSettings.FIASDB.Use) {
            fias.SetParamsText(GetFIASConnectionParamsText(FSettings.FIASDB));
            fias.Open();
        }
    } catch (const std::exception& e) {
        Log(QStringLiteral("DB.CheckFIASConnection ошибка при подключении к базе данных ФИАС %1")
                .arg(Quoted(QString::fromUtf8(e.what()))));
        fias.Close();
    }
    return fias.Connected() ? 1 : 0;
}

void TDM::CloseFIASConnection()
{
    FIASDB().Close();
}

} // namespace ormel::server

#include "client/services/core/StoredProcs.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "core/OrmelError.h"
#include "shared/OrmelQuery.h"
#include "shared/TempQuery.h"

#include <QRegularExpression>
#include <algorithm>

namespace ormel::client::services {

namespace {

QString ProcError(const QString& AName, const QString& AText)
{
    return QStringLiteral("Ошибка при вызове хранимой процедуры или функции \"%1\" (%2)").arg(AName, AText);
}

QString PgOutName(QString AName)
{
    const qsizetype at = AName.indexOf(QLatin1Char('@'));
    if (at >= 0)
        AName.replace(at, 1, QStringLiteral("v_"));
    return AName;
}

} // namespace

std::unique_ptr<shared::TOrmelQuery> OpenDirectQuery(const QString& ASQL, const TSQLParams& AParams)
{
    auto q = shared::CreateTempQuery(ASQL, &GetDirectConnection());
    for (const auto& [name, value] : AParams)
        q->ParamByName(name).SetValue(value);
    q->Open();
    return q;
}

void CheckSQLIdentifier(const QString& AName)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!plain.match(AName).hasMatch())
        throw EOrmelError(QStringLiteral("Недопустимое имя объекта базы данных: \"%1\"").arg(AName));
}

Variant ExecUniversalStoredProc(
    const QString& AName, const VariantArray& AValues, const QStringList& AInParamNames, const QStringList& AOutParamNames)
{
    try {
        CheckSQLIdentifier(AName);
        TClientServices& svc = Services();
        rpc::TAppServer& server = svc.AppServer();
        server.Call(QStringLiteral("SetUniversalStoredProcName"), AName);
        TOrmelClientDataSet& sp = svc.DataSets().ClientDataSet(QStringLiteral("UnivarsalStoredProc"));
        sp.Params().Clear();
        sp.FetchParams();
        for (size_t i = 0; i < AValues.size(); ++i) {
            const int index = static_cast<int>(i);
            if (!AInParamNames.isEmpty())
                sp.Params().ParamByName(AInParamNames.value(index)).SetValue(AValues[i]);
            else {
                const int at = svc.PostgreSQL ? index : index + 1;
                if (at >= sp.Params().Count())
                    throw EOrmelError(QStringLiteral("Параметр %1 не найден").arg(at));
                sp.Params()[at].SetValue(AValues[i]);
            }
        }
        sp.Execute();
        if (AOutParamNames.isEmpty())
            return server.Call(QStringLiteral("GetUniversalStoredProcResult"));
        if (AOutParamNames.size() == 1) {
            if (!svc.PostgreSQL)
                return sp.Params().ParamByName(AOutParamNames[0]).Value();
            int outputs = 0;
            for (int i = 0; i < sp.Params().Count(); ++i)
                if (sp.Params()[i].ParamType() == db::ptOutput || sp.Params()[i].ParamType() == db::ptInputOutput)
                    ++outputs;
            // the named output when there is one (an in-out ID), else the function's result
            const db::TParam* named = sp.Params().FindParam(PgOutName(AOutParamNames[0]));
            const bool output = named && (named->ParamType() == db::ptOutput || named->ParamType() == db::ptInputOutput);
            if (outputs > 1 || output)
                return sp.Params().ParamByName(PgOutName(AOutParamNames[0])).Value();
            return server.Call(QStringLiteral("GetUniversalStoredProcResult"));
        }
        VariantArray r;
        for (const QString& n : AOutParamNames)
            r.push_back(sp.Params().ParamByName(svc.PostgreSQL ? PgOutName(n) : n).Value());
        return Variant(std::move(r));
    } catch (const EAbort&) {
        throw EOrmelError(ProcError(AName, QStringLiteral("Operation aborted")));
    } catch (const std::exception& e) {
        throw EOrmelError(ProcError(AName, QString::fromUtf8(e.what())));
    }
}

Variant CallDBScalarFunction(
    const QString& AName, const VariantArray& AValues, const std::vector<TFieldType>& ADataTypes, const QStringList& AParamNames)
{
    if (Services().PostgreSQL)
        return ExecUniversalStoredProc(AName, AValues, AParamNames, {QString()});
    CheckSQLIdentifier(AName);
    QStringList marks;
    for (size_t i = 0; i < AValues.size(); ++i)
        marks << QStringLiteral(":P%1").arg(i + 1);
    auto q = shared::CreateTempQuery(QStringLiteral("select dbo.") + AName + QLatin1Char('(') + marks.join(QStringLiteral(", "))
            + QStringLiteral(") as FuncResultValue"),
        &GetDirectConnection());
    for (size_t i = 0; i < AValues.size(); ++i) {
        db::TParam& p = q->ParamByName(QStringLiteral("P%1").arg(i + 1));
        if (i < ADataTypes.size())
            p.SetDataType(ADataTypes[i]);
        p.SetValue(AValues[i]);
    }
    q->Open();
    return q->FieldByName(QStringLiteral("FuncResultValue")).Value();
}

Variant ExecStoredProcOnServer(
    const QString& AName, const QString& AParamNames, const Variant& AParamValues, const QString& AResultParamNames)
{
    CheckSQLIdentifier(AName);
    return Services().AppServer().Call(QStringLiteral("ExecStoredProc"), AName, AParamNames, AParamValues, AResultParamNames);
}

std::unique_ptr<shared::TOrmelConnection> CreateDirectDBConnection()
{
    auto c = std::make_unique<shared::TOrmelConnection>();
    c->SetName(QStringLiteral("DirectConnection"));
    c->SetCommandTimeout(0);
    const QStringList lines
        = Services().DirectConnectionText.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts);
    c->SetParamsDefault(lines);
    c->SetParamsPostgres(lines);
    c->SetDBType(shared::sqlPostgreSQL);
    c->Loaded();
    return c;
}

TDirectConnectionPool::TDirectConnectionPool(std::function<std::unique_ptr<shared::TOrmelConnection>()> AMake)
    : FMake(std::move(AMake))
{
}

TDirectConnectionPool::TLease TDirectConnectionPool::Acquire()
{
    TLease lease;
    lease.FPool = weak_from_this();
    {
        std::lock_guard<std::mutex> g(FLock);
        if (!FIdle.empty()) {
            lease.FConnection = std::move(FIdle.back());
            FIdle.pop_back();
        }
    }
    if (!lease.FConnection) {
        lease.FConnection = FMake();
        std::lock_guard<std::mutex> g(FLock);
        ++FOpened;
    }
    if (!lease.FConnection->Connected())
        lease.FConnection->Open();
    return lease;
}

int TDirectConnectionPool::Opened() const
{
    std::lock_guard<std::mutex> g(FLock);
    return FOpened;
}

int TDirectConnectionPool::Idle() const
{
    std::lock_guard<std::mutex> g(FLock);
    return int(FIdle.size());
}

void TDirectConnectionPool::GiveBack(std::unique_ptr<shared::TOrmelConnection> AConnection)
{
    // two forms' threads may overlap for a moment; more idle backends than that are not kept
    constexpr std::size_t kMaxIdle = 2;
    std::lock_guard<std::mutex> g(FLock);
    if (FIdle.size() < kMaxIdle)
        FIdle.push_back(std::move(AConnection));
}

TDirectConnectionPool::TLease::TLease(TLease&& AOther) noexcept
    : FPool(std::move(AOther.FPool))
    , FConnection(std::move(AOther.FConnection))
    , FDiscard(AOther.FDiscard)
    , FCancelled(AOther.FCancelled.load())
{
}

TDirectConnectionPool::TLease& TDirectConnectionPool::TLease::operator=(TLease&& AOther) noexcept
{
    if (this != &AOther) {
        TLease old(std::move(*this));
        FPool = std::move(AOther.FPool);
        FConnection = std::move(AOther.FConnection);
        FDiscard = AOther.FDiscard;
        FCancelled = AOther.FCancelled.load();
    }
    return *this;
}

void TDirectConnectionPool::TLease::Cancel()
{
    if (!FConnection)
        return;
    FCancelled = true;
    FConnection->SqlConnection().Cancel();
}

void TDirectConnectionPool::TCancelSet::Add(TLease& ALease)
{
    std::lock_guard<std::mutex> g(FLock);
    FLeases.push_back(&ALease);
}

void TDirectConnectionPool::TCancelSet::Remove(TLease& ALease)
{
    std::lock_guard<std::mutex> g(FLock);
    FLeases.erase(std::remove(FLeases.begin(), FLeases.end(), &ALease), FLeases.end());
}

void TDirectConnectionPool::TCancelSet::Cancel()
{
    std::lock_guard<std::mutex> g(FLock);
    for (TLease* l : FLeases)
        l->Cancel();
}

void StopRunAndWait(QThread& AThread, const std::function<void()>& AStop)
{
    AStop();
    while (!AThread.wait(200))
        AStop();
}

TDirectConnectionPool::TLease::~TLease()
{
    if (!FConnection)
        return;
    try {
        // only a connection left clean goes back: connected, no transaction open
        bool clean = !FDiscard && FConnection->Connected();
        if (clean && FCancelled) {
            // the cancel may have come after the statement it was meant for: a statement of our own
            // takes it (and fails) here rather than in the next borrower's work
            sql::ISqlConnection& sqlc = FConnection->SqlConnection();
            if (sqlc.InTransaction())
                sqlc.Rollback();
            sqlc.Execute(QStringLiteral("select 1"));
        }
        clean = clean && !FConnection->SqlConnection().InTransaction();
        std::shared_ptr<TDirectConnectionPool> pool = FPool.lock();
        if (clean && pool) {
            pool->GiveBack(std::move(FConnection));
            return;
        }
        FConnection.reset();
    } catch (...) {
        FConnection.reset();
    }
}

std::shared_ptr<TDirectConnectionPool> DirectConnectionPool()
{
    std::shared_ptr<TDirectConnectionPool>& pool = Services().State<std::shared_ptr<TDirectConnectionPool>>();
    if (!pool)
        pool = std::make_shared<TDirectConnectionPool>([] { return CreateDirectDBConnection(); });
    return pool;
}

void SetDataSetParam(db::TDataSet* ADataSet, const QString& AParamName, const Variant& AValue)
{
    db::TParams* params = nullptr;
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet))
        params = &q->Params();
    else if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet))
        params = &c->Params();
    else
        throw EOrmelError(QStringLiteral("Класс набора данных не поддерживается (процедура SetDataSetParam, класс \"%1\")!")
                              .arg(QString::fromLatin1(ADataSet ? typeid(*ADataSet).name() : "nil")));
    db::TParam* p = params->FindParam(AParamName);
    if (!p)
        throw EOrmelError(
            QStringLiteral("Параметр в наборе данных не найден (процедура SetDataSetParam, параметр \"%1\")!").arg(AParamName));
    if (!(p->Value() == AValue))
        p->SetValue(AValue);
}

void RequestIoFullSync(int AObjID, const QString& AObjName)
{
    Services().AppServer().Call(QStringLiteral("ioFullSync"), int32_t(AObjID), AObjName);
}

QString GetSQLSchemaPrefix()
{
    return Services().PostgreSQL ? QString() : QStringLiteral("dbo.");
}

QString GetSQLBoolLiteral(bool AValue)
{
    if (Services().PostgreSQL)
        return AValue ? QStringLiteral("True") : QStringLiteral("False");
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

shared::TOrmelConnection& GetDirectConnection()
{
    TClientServices& svc = Services();
    if (!svc.DirectConnection)
        svc.DirectConnection = CreateDirectDBConnection();
    if (!svc.DirectConnection->Connected()) {
        svc.DirectConnection->Open();
        shared::ExecTempSQL(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ UNCOMMITTED"), svc.DirectConnection.get());
    }
    return *svc.DirectConnection;
}

} // namespace ormel::client::services

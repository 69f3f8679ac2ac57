#include "shared/OrmelConnection.h"

#include "core/OrmelError.h"
#include "shared/OrmelQuery.h"
#include "sql/PgConnection.h"

#include <algorithm>

namespace ormel::shared {

namespace {
// Clears a guard flag on every way out.
struct TFlagGuard {
    bool& Flag;
    explicit TFlagGuard(bool& f)
        : Flag(f)
    {
        Flag = true;
    }
    ~TFlagGuard() { Flag = false; }
};
} // namespace

TOrmelConnection::TOrmelConnection()
{
    FLinkedDataSets.reserve(100);
}

TOrmelConnection::~TOrmelConnection()
{
    for (db::TDataSet* ds : std::vector<db::TDataSet*>(FLinkedDataSets))
        if (auto* q = dynamic_cast<TOrmelQuery*>(ds))
            q->DropConnection();
    DropSpareRead();
    FSql.reset();
    ReleaseBackend();
}

std::unique_ptr<sql::ISqlConnection> TOrmelConnection::TakeReadBackend()
{
    if (FSpareRead) {
        if (FSpareRead->Connected())
            return std::move(FSpareRead);
        DropSpareRead();
    }
    if (FReadBackends >= (FBackendCounter ? kMostReadBackends : kReadBackends) || FDBType == sqlDefault || !Connected())
        return nullptr;
    try {
        if (FBackendCounter)
            FBackendCounter->AcquireReadBackend(FReadBackends);
    } catch (...) {
        return nullptr; // near the cap: the read goes on the connection's own backend
    }
    try {
        auto c = OpenBackend();
        ++FReadBackends;
        return c;
    } catch (...) {
        if (FBackendCounter)
            FBackendCounter->ReleaseBackend();
        return nullptr;
    }
}

void TOrmelConnection::GiveBackReadBackend(std::unique_ptr<sql::ISqlConnection> ABackend) noexcept
{
    if (!ABackend)
        return;
    bool clean = ABackend->Connected() && !FSuspended && FSql;
    if (clean) {
        try {
            ABackend->RollbackThen(QStringLiteral("select pg_advisory_unlock_all()"));
        } catch (...) {
            clean = false;
        }
    }
    if (clean && !FSpareRead) {
        FSpareRead = std::move(ABackend);
        FSpareSince = std::chrono::steady_clock::now();
        return;
    }
    ABackend.reset();
    --FReadBackends;
    if (FBackendCounter)
        FBackendCounter->ReleaseBackend();
}

void TOrmelConnection::GiveBackIdleReadBackend(std::chrono::steady_clock::time_point AIdleSince) noexcept
{
    if (FSpareRead && FSpareSince <= AIdleSince)
        DropSpareRead();
}

void TOrmelConnection::CloseReads() noexcept
{
    for (db::TDataSet* ds : std::vector<db::TDataSet*>(FLinkedDataSets))
        if (auto* q = dynamic_cast<TOrmelQuery*>(ds))
            q->PSClose();
}

void TOrmelConnection::DropSpareRead() noexcept
{
    if (!FSpareRead)
        return;
    FSpareRead.reset();
    --FReadBackends;
    if (FBackendCounter)
        FBackendCounter->ReleaseBackend();
}

void TOrmelConnection::ReleaseBackend() const noexcept
{
    if (FCounted && FBackendCounter)
        FBackendCounter->ReleaseBackend();
    FCounted = false;
}

std::unique_ptr<sql::ISqlConnection> TOrmelConnection::OpenBackend() const
{
    if (FRequireParams && FParams.join(QString()).trimmed().isEmpty())
        throw EOrmelError(QStringLiteral("Подключение к базе данных не настроено: сначала вызовите Connect"));
    auto c = std::make_unique<sql::TPgConnection>(sql::TPgConnectParams::FromDefinition(FParams));
    c->SetCommandTimeout(FCommandTimeout);
    c->Open();
    if (FBackendCounter)
        FBackendCounter->BackendOpened(*c);
    return c;
}

void TOrmelConnection::SetDBType(TOrmelDBType Value)
{
    if (Value == FDBType)
        return;
    Close();
    FDBType = Value;
    FParams = FDBType == sqlDefault ? FParamsDefault : FParamsPostgres;
    for (db::TDataSet* ds : std::vector<db::TDataSet*>(FLinkedDataSets))
        if (auto* q = dynamic_cast<TOrmelQuery*>(ds))
            q->ChangeDBType(FDBType);
}

void TOrmelConnection::SetParamsDefault(const QStringList& Value)
{
    if (Value.join(QLatin1Char('\n')) == FParamsDefault.join(QLatin1Char('\n')))
        return;
    FParamsDefault = Value;
    if (FDBType == sqlDefault)
        FParams = Value;
}

void TOrmelConnection::SetParamsPostgres(const QStringList& Value)
{
    if (Value.join(QLatin1Char('\n')) == FParamsPostgres.join(QLatin1Char('\n')))
        return;
    FParamsPostgres = Value;
    if (FDBType == sqlPostgreSQL)
        FParams = Value;
}

bool TOrmelConnection::Connected() const
{
    return FSuspended || (FSql && FSql->Connected());
}

void TOrmelConnection::Suspend()
{
    if (!FSql)
        return;
    CloseReads();
    DropSpareRead();
    FSql.reset();
    ReleaseBackend();
    FSuspended = true;
}

void TOrmelConnection::OpenCounted() const
{
    // A backend the database dropped keeps its place in the count for the new one.
    if (FBackendCounter && !FCounted) {
        FBackendCounter->AcquireBackend();
        FCounted = true;
    }
    try {
        FSql = OpenBackend();
    } catch (...) {
        FSql.reset();
        ReleaseBackend();
        throw;
    }
}

void TOrmelConnection::Resume() const
{
    OpenCounted(); // on failure still suspended: the next statement tries again
    FSuspended = false;
}

void TOrmelConnection::SetConnected(bool Value)
{
    if (FInSetConnected)
        return;
    TFlagGuard guard(FInSetConnected);
    if (Value) {
        FParams = FDBType == sqlDefault ? FParamsDefault : FParamsPostgres;
        if (Connected())
            return;
        if (FDBType == sqlDefault)
            throw EOrmelError(QStringLiteral("Подключение к Microsoft SQL Server недоступно: поддерживается только PostgreSQL"));
        OpenCounted();
    } else {
        if (!FSql && !FSuspended)
            return;
        FSuspended = false;
        // the records of an open query live in memory, but a closed connection closes its queries
        for (db::TDataSet* ds : std::vector<db::TDataSet*>(FLinkedDataSets))
            if (dynamic_cast<TOrmelQuery*>(ds))
                ds->Close();
        CloseReads();
        DropSpareRead();
        FSql.reset();
        ReleaseBackend();
    }
}

void TOrmelConnection::Loaded()
{
    if (OnAfterLoad)
        OnAfterLoad(*this);
}

void TOrmelConnection::RegisterLinkDataSet(db::TDataSet* ADataSet)
{
    FLinkedDataSets.push_back(ADataSet);
}

void TOrmelConnection::UnRegisterLinkDataSet(db::TDataSet* ADataSet)
{
    auto it = std::find(FLinkedDataSets.begin(), FLinkedDataSets.end(), ADataSet);
    if (it != FLinkedDataSets.end())
        FLinkedDataSets.erase(it);
}

void TOrmelConnection::SetCommandTimeout(int ms)
{
    FCommandTimeout = ms;
    if (FSql)
        FSql->SetCommandTimeout(ms);
}

sql::ISqlConnection& TOrmelConnection::SqlConnection() const
{
    if (FSuspended)
        Resume();
    else if (FSql && !FSql->Connected() && FDBType != sqlDefault)
        FSql = OpenBackend(); // the database came back; the call that found it gone has failed already
    if (!Connected())
        throw EOrmelError(QStringLiteral("Нет подключения к базе данных"));
    return *FSql;
}

} // namespace ormel::shared

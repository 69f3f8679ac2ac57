/*
 * Runs stored procedures through the application server and lends out extra server connections for
 * reads on other threads. Procedure calls share one client dataset, so name, parameters, execution
 * and result must follow each other in that order. For reads, ServerReaderPool hands out a lease,
 * the borrower reads through its TServerReader, and the lease's destructor returns the reader or
 * closes it. A TCancelSet lets another thread stop running reads, while thread ownership of a
 * connection passes through LetGo and TakeUp. The rest sets dataset parameters and supplies small
 * pieces of SQL dialect.
 */
#include "client/services/core/StoredProcs.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "rpc/CallWait.h"
#include "shared/OrmelQuery.h"
#include "shared/TempQuery.h"

#include <QRegularExpression>
#include <QUuid>
#include <algorithm>

namespace ormel::client::services {

namespace {

QString ProcError(const QString& AName, const QString& AText)
{
    return QStringLiteral("Ошибка при вызове хранимой процедуры или функции \"%1\" (%2)").arg(AName, AText);
}

// Turns "@ID" into "v_ID"; only the first @ is replaced, and a name without one stays as it is.
QString PgOutName(QString AName)
{
    const qsizetype at = AName.indexOf(QLatin1Char('@'));
    if (at >= 0)
        AName.replace(at, 1, QStringLiteral("v_"));
    return AName;
}

} // namespace

// Requires a letter or underscore first, then letters, digits, underscores and dots:
// "dbo.GetTotal" passes, while "1abc", "Get Total" and an empty name raise.
void CheckSQLIdentifier(const QString& AName)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!plain.match(AName).hasMatch())
        throw EOrmelError(QStringLiteral("Недопустимое имя объекта базы данных: \"%1\"").arg(AName));
}

// Values go in by name when AInParamNames is given, otherwise by position. The answer is the
// procedure's result for no output names, one value for a single name, and an array in the order
// of the names for several.
Variant ExecUniversalStoredProc(
    const QString& AName, const VariantArray& AValues, const QStringList& AInParamNames, const QStringList& AOutParamNames)
{
    try {
        CheckSQLIdentifier(AName);
        TClientServices& svc = Services();
        rpc::TAppServer& server = svc.AppServer();
        // The name is kept on the server between calls: the parameter fetch and the result call do
        // not repeat it, so no other universal call may come in between.
        server.Call(QStringLiteral("SetUniversalStoredProcName"), AName);
        TOrmelClientDataSet& sp = svc.DataSets().ClientDataSet(QStringLiteral("UnivarsalStoredProc"));
        // The dataset is reused, so the previous procedure's parameters are dropped before those
        // of the newly named one are fetched.
        sp.Params().Clear();
        sp.FetchParams();
        for (size_t i = 0; i < AValues.size(); ++i) {
            const int index = static_cast<int>(i);
            // AInParamNames must be as long as AValues, since a missing entry is looked up as an
            // empty name.
            if (!AInParamNames.isEmpty())
                sp.Params().ParamByName(AInParamNames.value(index)).SetValue(AValues[i]);
            else {
                // On Microsoft SQL Server the values start at position 1 and slot 0, by convention
                // the return value, stays unset: three values fill 1 to 3 there and 0 to 2 on
                // PostgreSQL.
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
            // With two or more outputs the value must be picked by name; with at most one, the
            // name counts only if it belongs to an output parameter.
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

Variant CallDBScalarFunction(const QString& AName, const VariantArray& AValues, const std::vector<TFieldType>& /*ADataTypes*/,
    const QStringList& AParamNames)
{
    // through the server's universal stored-procedure provider: the client has no database login
    return ExecUniversalStoredProc(AName, AValues, AParamNames, {QString()});
}

// Sends everything in one request and so does not touch the shared dataset. Server errors reach
// the caller as they are, without the text ProcError adds.
Variant ExecStoredProcOnServer(
    const QString& AName, const QString& AParamNames, const Variant& AParamValues, const QString& AResultParamNames)
{
    CheckSQLIdentifier(AName);
    return Services().AppServer().Call(QStringLiteral("ExecStoredProc"), AName, AParamNames, AParamValues, AResultParamNames);
}

// Takes over the connection. The random tag, sent with each read, lets Cancel address the reads of
// this reader within the session.
TServerReader::TServerReader(std::unique_ptr<rpc::TDispatchConnection> AConnection, QString ASessionID)
    : FConnection(std::move(AConnection))
    , FSessionID(std::move(ASessionID))
    , FTag(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

TServerReader::~TServerReader()
{
    // The reader may be destroyed on another thread than the one that used it, so the connection
    // is taken over before closing. Exceptions stop here because one leaving a destructor ends the
    // program.
    try {
        if (FConnection) {
            FConnection->MoveToThread(QThread::currentThread());
            FConnection->Close();
        }
    } catch (...) {
    }
}

bool TServerReader::Connected() const
{
    return FConnection && FConnection->Connected();
}

void TServerReader::Open()
{
    if (!FConnection)
        throw EOrmelError(QStringLiteral("Нет соединения с сервером приложений"));
    FConnection->Open();
}

// Opens the connection on first use and returns the first-level array of the answer; an answer
// that is not an array gives an empty row.
VariantArray TServerReader::ReadRow(const QString& AText, bool AWritable)
{
    if (!Connected())
        Open();
    const rpc::TMemberDesc& m = FConnection->AppServer().Resolve(rpc::TRequestKind::Call, QStringLiteral("SessionRead"), 4);
    // Built anew for each attempt, because the session key is read from the connection and has to
    // be the current one after a reopen.
    auto request = [&] {
        rpc::TRpcRequest r;
        r.Kind = rpc::TRequestKind::Call;
        r.Member = m.QName();
        r.Args = {Variant(FSessionID), Variant(FTag), Variant(AText), Variant(AWritable)};
        r.SessionKey = FConnection->SessionKey();
        return r;
    };
    rpc::TRpcAnswer answer;
    try {
        answer = FConnection->Request(request());
    } catch (const rpc::ESocketConnectionError&) {
        // the server ends a connection left idle for long (a reader waits in the pool): once more, anew
        FConnection->Open();
        // There is one retry only: a second connection error goes to the caller.
        answer = FConnection->Request(request());
    }
    if (!answer.Ok)
        throw EOrmelError(answer.Error);
    return answer.Result.Type() == VarType::Array ? answer.Result.AsArray() : VariantArray {};
}

Variant TServerReader::ReadValue(const QString& AText, bool AWritable)
{
    const VariantArray row = ReadRow(AText, AWritable);
    return row.empty() ? Variant::Null() : row[0];
}

// Meant to be called while another thread waits in ReadRow; session ID and tag tell which read to
// stop.
void TServerReader::Cancel()
{
    if (FConnection)
        rpc::CancelSessionRead(*FConnection, FSessionID, FTag);
}

// LetGo leaves the connection without a thread and TakeUp binds it to the calling one. As Qt lets
// an object be pushed away only from its own thread, LetGo belongs on the thread that last used
// the reader.
void TServerReader::LetGo()
{
    if (FConnection)
        FConnection->MoveToThread(nullptr);
}

void TServerReader::TakeUp()
{
    if (FConnection)
        FConnection->MoveToThread(QThread::currentThread());
}

std::unique_ptr<TServerReader> CreateServerReader()
{
    rpc::TDispatchConnection* main = Services().DM().CurrentConnection();
    std::unique_ptr<rpc::TDispatchConnection> c = main ? rpc::SameServerConnection(*main) : nullptr;
    if (!c)
        throw EOrmelError(QStringLiteral("Нет соединения с сервером приложений"));
    // A new connection has to carry the main one's session key to work within the same session.
    c->SetSessionKey(main->SessionKey());
    return std::make_unique<TServerReader>(std::move(c), GlobalInfo().RemoteSessionGUID);
}

TServerReaderPool::TServerReaderPool(std::function<std::unique_ptr<TServerReader>()> AMake)
    : FMake(std::move(AMake))
{
}

// Reuses the reader returned last, else makes one. If making or opening fails, the exception
// passes on and the lease cleans up after itself.
TServerReaderPool::TLease TServerReaderPool::Acquire()
{
    TLease lease;
    // The weak reference lets a lease outlive the pool; it requires the pool itself to be held by
    // a shared_ptr.
    lease.FPool = weak_from_this();
    {
        std::lock_guard<std::mutex> g(FLock);
        if (!FIdle.empty()) {
            lease.FConnection = std::move(FIdle.back());
            FIdle.pop_back();
        }
    }
    if (lease.FConnection)
        lease.FConnection->TakeUp();
    else {
        // Made outside the lock, so a slow connection does not hold up other threads. The counter
        // rises only after success and counts readers made, not readers in use.
        lease.FConnection = FMake();
        std::lock_guard<std::mutex> g(FLock);
        ++FOpened;
    }
    if (!lease.FConnection->Connected())
        lease.FConnection->Open();
    return lease;
}

int TServerReaderPool::Opened() const
{
    std::lock_guard<std::mutex> g(FLock);
    return FOpened;
}

int TServerReaderPool::Idle() const
{
    std::lock_guard<std::mutex> g(FLock);
    return int(FIdle.size());
}

void TServerReaderPool::GiveBack(std::unique_ptr<TServerReader> AConnection)
{
    // two forms' threads may overlap for a moment; more idle readers than that are not kept
    constexpr std::size_t kMaxIdle = 2;
    std::lock_guard<std::mutex> g(FLock);
    // With two readers idle, a third is not stored and closes when AConnection is destroyed. LetGo
    // comes before the push so that the next borrower, on whatever thread, can take the reader up.
    if (FIdle.size() < kMaxIdle) {
        AConnection->LetGo();
        FIdle.push_back(std::move(AConnection));
    }
}

// The source is left without a connection, which makes its destructor do nothing; the atomic flag
// cannot be moved and is copied by value.
TServerReaderPool::TLease::TLease(TLease&& AOther) noexcept
    : FPool(std::move(AOther.FPool))
    , FConnection(std::move(AOther.FConnection))
    , FDiscard(AOther.FDiscard)
    , FCancelled(AOther.FCancelled.load())
{
}

TServerReaderPool::TLease& TServerReaderPool::TLease::operator=(TLease&& AOther) noexcept
{
    if (this != &AOther) {
        // The reader held so far moves into a temporary, whose destructor returns or closes it by
        // the usual rules.
        TLease old(std::move(*this));
        FPool = std::move(AOther.FPool);
        FConnection = std::move(AOther.FConnection);
        FDiscard = AOther.FDiscard;
        FCancelled = AOther.FCancelled.load();
    }
    return *this;
}

void TServerReaderPool::TLease::Cancel()
{
    if (!FConnection)
        return;
    // Set before the request goes out, so the destructor knows of the cancel even if sending it
    // fails.
    FCancelled = true;
    FConnection->Cancel();
}

// The set keeps bare pointers: a lease must be removed before it is moved or destroyed.
void TServerReaderPool::TCancelSet::Add(TLease& ALease)
{
    std::lock_guard<std::mutex> g(FLock);
    FLeases.push_back(&ALease);
}

void TServerReaderPool::TCancelSet::Remove(TLease& ALease)
{
    std::lock_guard<std::mutex> g(FLock);
    FLeases.erase(std::remove(FLeases.begin(), FLeases.end(), &ALease), FLeases.end());
}

void TServerReaderPool::TCancelSet::Cancel()
{
    // The lock is held while the cancels are sent, so Remove waits and a lease cannot vanish in
    // the middle of its cancel.
    std::lock_guard<std::mutex> g(FLock);
    for (TLease* l : FLeases)
        l->Cancel();
}

// Repeats the stop every 200 ms because one that falls between two reads may stop nothing; AStop
// must therefore bear repeated calls. Must not run on AThread itself, whose wait would fail each
// time and loop forever.
void StopRunAndWait(QThread& AThread, const std::function<void()>& AStop)
{
    AStop();
    while (!AThread.wait(200))
        AStop();
}

TServerReaderPool::TLease::~TLease()
{
    if (!FConnection)
        return;
    try {
        // only a reader left clean goes back: connected, its last read through
        bool clean = !FDiscard && FConnection->Connected();
        if (clean && FCancelled) {
            // the cancel may have come after the read it was meant for: a read of our own takes it
            // (and fails) here rather than in the next borrower's work
            FConnection->ReadRow(QStringLiteral("select 1"));
        }
        // Holding the pool by shared_ptr keeps it alive during GiveBack; if it is already gone,
        // the reader is closed instead.
        std::shared_ptr<TServerReaderPool> pool = FPool.lock();
        if (clean && pool) {
            pool->GiveBack(std::move(FConnection));
            return;
        }
        FConnection.reset();
    } catch (...) {
        FConnection.reset();
    }
}

// One pool per services object, made on the first call. The lambda owns a model connection, so
// making a reader later does not touch the session's main connection from another thread.
std::shared_ptr<TServerReaderPool> ServerReaderPool()
{
    std::shared_ptr<TServerReaderPool>& pool = Services().State<std::shared_ptr<TServerReaderPool>>();
    if (!pool) {
        // the readers copy the session's connection as it is now, on this thread; the pool's threads make them
        rpc::TDispatchConnection* main = Services().DM().CurrentConnection();
        std::shared_ptr<rpc::TDispatchConnection> model(main ? rpc::SameServerConnection(*main).release() : nullptr);
        if (model)
            model->SetSessionKey(main->SessionKey());
        const QString session = GlobalInfo().RemoteSessionGUID;
        pool = std::make_shared<TServerReaderPool>([model, session] {
            std::unique_ptr<rpc::TDispatchConnection> c = model ? rpc::SameServerConnection(*model) : nullptr;
            if (!c)
                throw EOrmelError(QStringLiteral("Нет соединения с сервером приложений"));
            c->SetSessionKey(model->SessionKey());
            return std::make_unique<TServerReader>(std::move(c), session);
        });
    }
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
    // An equal value is not written again, so SetValue runs only on a real change.
    if (!(p->Value() == AValue))
        p->SetValue(AValue);
}

void RequestIoFullSync(int AObjID, const QString& AObjName)
{
    Services().AppServer().Call(QStringLiteral("ioFullSync"), int32_t(AObjID), AObjName);
}

// Put before an object name: "GetTotal" becomes "dbo.GetTotal" on Microsoft SQL Server and stays
// bare on PostgreSQL.
QString GetSQLSchemaPrefix()
{
    return Services().PostgreSQL ? QString() : QStringLiteral("dbo.");
}

// Microsoft SQL Server has no True and False literals for its bit type, hence 1 and 0 there.
QString GetSQLBoolLiteral(bool AValue)
{
    if (Services().PostgreSQL)
        return AValue ? QStringLiteral("True") : QStringLiteral("False");
    return AValue ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace ormel::client::services

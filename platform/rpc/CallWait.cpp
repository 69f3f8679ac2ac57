/*
 * Keeps the per-thread state of waiting calls and sends cancel requests past a call that is still
 * waiting. The hook and the waiting transport are thread-local, so one thread's settings do not
 * affect another's calls. A cancel builds an unconnected copy of the connection, opens it, makes
 * one call with the original's session key and closes it, leaving the original connection
 * untouched.
 */
#include "rpc/CallWait.h"
#include "rpc/DispatchConnection.h"

namespace ormel::rpc {

namespace {

thread_local std::function<void()> tWaitHook;
thread_local const void* tWaitingTransport = nullptr;

} // namespace

std::unique_ptr<TDispatchConnection> SameServerConnection(const TDispatchConnection& A)
{
    // An explicit address takes precedence; the host name is copied only when there is none.
    if (const auto* s = dynamic_cast<const TSocketConnection*>(&A)) {
        auto c = std::make_unique<TSocketConnection>(A.Interface());
        if (!s->Address().isEmpty())
            c->SetAddress(s->Address());
        else
            c->SetHost(s->Host());
        c->SetPort(s->Port());
        return c;
    }
    if (const auto* d = dynamic_cast<const TOrmelDCOMConnection*>(&A)) {
        auto c = std::make_unique<TOrmelDCOMConnection>(A.Interface());
        c->SetComputerName(d->ComputerName());
        c->SetPort(d->Port());
        return c;
    }
    if (const auto* w = dynamic_cast<const TWebConnection*>(&A)) {
        auto c = std::make_unique<TWebConnection>(A.Interface());
        c->SetURL(w->URL());
        return c;
    }
    return nullptr;
}

namespace {

// One call over a connection of its own with the session's secret; its answer as a number (0 for none).
int AskOnOwnConnection(const TDispatchConnection& AConnection, const QString& AMember, VariantArray AArgs)
{
    std::unique_ptr<TDispatchConnection> c = SameServerConnection(AConnection);
    if (!c)
        return 0;
    // The member is looked up by name and argument count before the connection opens. This must
    // also come before AArgs is moved into the request, as its size is needed here.
    const TMemberDesc& m = c->AppServer().Resolve(TRequestKind::Call, AMember, AArgs.size());
    c->SetTimeoutMs(10000);
    c->Open();
    TRpcRequest request;
    request.Kind = TRequestKind::Call;
    request.Member = m.QName();
    request.Args = std::move(AArgs);
    // The key comes from the original connection, because the new one has not signed in to that
    // session.
    request.SessionKey = AConnection.SessionKey();
    const TRpcAnswer answer = c->Request(std::move(request));
    c->Close();
    return answer.Ok && !answer.Result.IsEmptyOrNull() ? answer.Result.AsInteger() : 0;
}

} // namespace

void SetCallWaitHook(std::function<void()> AHook)
{
    tWaitHook = std::move(AHook);
}

const std::function<void()>& CallWaitHook()
{
    // An empty function means no hook. The reference is to the thread's own variable, so a later
    // SetCallWaitHook on this thread changes what it refers to.
    return tWaitHook;
}

const void* WaitingTransport()
{
    return tWaitingTransport;
}

void SetWaitingTransport(const void* ATransport)
{
    // Only the pointer is kept, without ownership; nullptr clears it.
    tWaitingTransport = ATransport;
}

bool CancelSessionRun(const TDispatchConnection& AConnection, const QString& ASessionID)
{
    // Without an id or a session key no connection is opened.
    if (ASessionID.isEmpty() || AConnection.SessionKey().isEmpty())
        return false;
    try {
        return AskOnOwnConnection(AConnection, QStringLiteral("CancelSessionRun"), {Variant(ASessionID)}) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

bool CancelSessionRead(const TDispatchConnection& AConnection, const QString& ASessionID, const QString& ATag)
{
    if (ASessionID.isEmpty() || ATag.isEmpty() || AConnection.SessionKey().isEmpty())
        return false;
    try {
        return AskOnOwnConnection(AConnection, QStringLiteral("CancelSessionRead"), {Variant(ASessionID), Variant(ATag)}) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace ormel::rpc

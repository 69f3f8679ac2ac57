#include "rpc/CallWait.h"
#include "rpc/DispatchConnection.h"

namespace ormel::rpc {

namespace {

thread_local std::function<void()> tWaitHook;
thread_local const void* tWaitingTransport = nullptr;

// A component of the same transport and address, without the connection's notifications.
std::unique_ptr<TDispatchConnection> SameServer(const TDispatchConnection& A)
{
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

} // namespace

void SetCallWaitHook(std::function<void()> AHook)
{
    tWaitHook = std::move(AHook);
}

const std::function<void()>& CallWaitHook()
{
    return tWaitHook;
}

const void* WaitingTransport()
{
    return tWaitingTransport;
}

void SetWaitingTransport(const void* ATransport)
{
    tWaitingTransport = ATransport;
}

bool CancelSessionRun(const TDispatchConnection& AConnection, const QString& ASessionID)
{
    if (ASessionID.isEmpty() || AConnection.SessionKey().isEmpty())
        return false;
    try {
        std::unique_ptr<TDispatchConnection> c = SameServer(AConnection);
        if (!c)
            return false;
        const TMemberDesc& m = c->AppServer().Resolve(TRequestKind::Call, QStringLiteral("CancelSessionRun"), 1);
        c->SetTimeoutMs(10000);
        c->Open();
        TRpcRequest request;
        request.Kind = TRequestKind::Call;
        request.Member = m.QName();
        request.Args = {Variant(ASessionID)};
        request.SessionKey = AConnection.SessionKey();
        const TRpcAnswer answer = c->Request(std::move(request));
        c->Close();
        return answer.Ok && !answer.Result.IsEmptyOrNull() && answer.Result.AsInteger() == 1;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace ormel::rpc

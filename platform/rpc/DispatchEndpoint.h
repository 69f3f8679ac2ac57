#pragma once
// The server side of a remote call: decodes a request, lets the gate decide whether it may run,
// invokes the member on the dispatcher and encodes the answer. Every failure becomes an error answer
// with the user's message; only a payload that is not a request ends the connection.
#include "rpc/Dispatcher.h"
#include "rpc/RpcEndpoint.h"
#include "rpc/RpcMessage.h"

#include <functional>

namespace ormel::rpc {

class TDispatchEndpoint : public IRpcEndpoint {
public:
    // Answers the refusal text for a request that may not run now (e.g. before log-in), or an empty text.
    using TGate = std::function<QString(const TRpcRequest&)>;
    // Sees every request before it runs and every answer before it goes (session keys, activity).
    using THook = std::function<void(const TRpcRequest&, TRpcAnswer&)>;

    explicit TDispatchEndpoint(const TDispatcher& dispatcher)
        : FDispatcher(dispatcher)
    {
    }

    void SetGate(TGate gate) { FGate = std::move(gate); }
    void SetAfterCall(THook hook) { FAfterCall = std::move(hook); }
    QByteArray Handle(const QByteArray& request) override; // raises only on a damaged request

    // The same without the encoding, for in-process callers and tests.
    TRpcAnswer Execute(const TRpcRequest& request);
    const TRpcRequest* CurrentRequest() const { return FCurrent; } // during a call

private:
    const TDispatcher& FDispatcher;
    TGate FGate;
    THook FAfterCall;
    const TRpcRequest* FCurrent = nullptr;
};

TMemberKind MemberKindOf(TRequestKind kind);
// The answer to a describe request: [name, kind, built] for every member, in table order.
Variant DescribeMembers(const TDispatcher& dispatcher);

} // namespace ormel::rpc

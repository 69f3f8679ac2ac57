#pragma once
// The server side of a remote call: decodes a request, lets the gate decide whether it may run,
// invokes the member on the dispatcher and encodes the answer. Every failure becomes an error answer
// with the user's message; only a payload that is not a request ends the connection.
//
// One dispatcher serves every connection of the process; each connection's endpoint names the object
// its calls are made on (the server's data module), and may wrap every call (a lock held for its length).
#include "rpc/Dispatcher.h"
#include "rpc/RpcEndpoint.h"
#include "rpc/RpcMessage.h"

#include <functional>

namespace ormel::rpc {

// What a member may know of the call it runs in.
struct TCallContext {
    const TRpcRequest& Request;
    // Handed to the client with a successful answer (CreateSession hands out the session's secret).
    QByteArray AnswerSessionKey;
};

class TDispatchEndpoint : public IRpcEndpoint {
public:
    // Answers the refusal text for a request that may not run before log-in, or an empty text.
    using TGate = std::function<QString(const TRpcRequest&)>;
    // Sees every request before it runs and every answer before it goes (counters, tests).
    using THook = std::function<void(const TRpcRequest&, TRpcAnswer&)>;
    // Runs around the gate and the member: must call ARun exactly once, and may raise instead of it.
    using TAroundCall = std::function<void(const TRpcRequest&, const std::function<void()>& ARun)>;

    explicit TDispatchEndpoint(const TDispatcher& dispatcher, TCallTarget target = {})
        : FDispatcher(dispatcher)
        , FTarget(target)
    {
    }

    void SetGate(TGate gate) { FGate = std::move(gate); }
    void SetAfterCall(THook hook) { FAfterCall = std::move(hook); }
    void SetAroundCall(TAroundCall hook) { FAroundCall = std::move(hook); }
    QByteArray Handle(const QByteArray& request) override; // raises only on a damaged request

    // The same without the encoding, for in-process callers and tests.
    TRpcAnswer Execute(const TRpcRequest& request);
    TCallContext* CurrentCall() const { return FCurrent; } // during a call

private:
    const TDispatcher& FDispatcher;
    TCallTarget FTarget;
    TGate FGate;
    THook FAfterCall;
    TAroundCall FAroundCall;
    TCallContext* FCurrent = nullptr;
};

TMemberKind MemberKindOf(TRequestKind kind);
// The answer to a describe request: [name, kind, built] for every member, in table order.
Variant DescribeMembers(const TDispatcher& dispatcher);

} // namespace ormel::rpc

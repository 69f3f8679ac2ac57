/*
 * Takes one request from bytes to bytes. Execute answers a describe from the dispatcher's table at
 * once; other requests go through the optional wrapper, then the gate, then the dispatcher, and an
 * exception caught on the way becomes an error answer. The after-call hook then sees the answer.
 * FCurrent points into Execute's stack frame, so it holds only while a call runs.
 */
#include "rpc/DispatchEndpoint.h"

namespace ormel::rpc {

TMemberKind MemberKindOf(TRequestKind kind)
{
    switch (kind) {
    case TRequestKind::PropertyGet: return TMemberKind::PropertyRead;
    case TRequestKind::PropertyPut: return TMemberKind::PropertyWrite;
    case TRequestKind::Call:
    case TRequestKind::Describe: break;
    }
    return TMemberKind::Method;
}

Variant DescribeMembers(const TDispatcher& dispatcher)
{
    VariantArray list;
    for (const TMemberState& st : dispatcher.States())
        list.push_back(VariantArray {
            Variant(st.Member->QName()), Variant(static_cast<int32_t>(st.Member->Kind)), Variant(st.State == TBindState::Bound)});
    return Variant(std::move(list));
}

TRpcAnswer TDispatchEndpoint::Execute(const TRpcRequest& request)
{
    TRpcAnswer answer;
    if (request.Kind == TRequestKind::Describe) {
        // what is built is no secret: the table itself is public, and no data is read
        answer.Result = DescribeMembers(FDispatcher);
        return answer;
    }
    TCallContext call {request, {}};
    FCurrent = &call;
    // Declared outside the try and filled by reference, so out arguments written before a throw
    // are still here for fail.
    TCallResult r;
    auto fail = [&](QString text, TRpcErrorKind kind) {
        answer.Ok = false;
        answer.Error = std::move(text);
        answer.ErrorKind = kind;
        answer.Result = Variant();
        answer.OutArgs = std::move(r.OutArgs); // what the member wrote before it failed still goes back
    };
    auto run = [&] {
        // The gate runs inside the wrapper, so a lock taken there covers it too; an empty text
        // lets the call go on.
        const QString refusal = FGate ? FGate(request) : QString();
        if (!refusal.isEmpty()) {
            answer.Ok = false;
            answer.Error = refusal;
            answer.ErrorKind = TRpcErrorKind::NotLoggedIn;
            return;
        }
        FDispatcher.Invoke(FTarget, request.Member, request.Args, MemberKindOf(request.Kind), r);
        answer.Result = std::move(r.Result);
        answer.OutArgs = std::move(r.OutArgs);
    };
    try {
        if (FAroundCall)
            FAroundCall(request, run);
        else
            run();
    } catch (const EAbort&) {
        fail(QString(), TRpcErrorKind::ServerError); // a silent abort reaches the client as an error without text
    } catch (const ERpcError& e) {
        // Caught before EOrmelError, or a kind such as BadArguments would reach the client as
        // ServerError.
        fail(e.Message(), e.Kind());
    } catch (const EOrmelError& e) {
        fail(e.Message(), TRpcErrorKind::ServerError);
    } catch (const std::exception& e) {
        fail(QString::fromUtf8(e.what()), TRpcErrorKind::ServerError);
    }
    // A refused or failed call must not hand out the key.
    if (answer.Ok)
        answer.SessionKey = std::move(call.AnswerSessionKey);
    if (FAfterCall)
        FAfterCall(request, answer);
    FCurrent = nullptr;
    return answer;
}

QByteArray TDispatchEndpoint::Handle(const QByteArray& payload)
{
    return EncodeAnswer(Execute(DecodeRequest(payload)));
}

} // namespace ormel::rpc

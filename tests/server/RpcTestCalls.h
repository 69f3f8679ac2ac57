#pragma once
// One remote call over a client transport, as the client's connection objects make it.
#include "rpc/RpcClientTransport.h"
#include "rpc/RpcMessage.h"

namespace ormel::test {

inline rpc::TRpcAnswer RpcCall(rpc::TRpcClientTransport& AClient, const QString& AMember, VariantArray AArgs = {},
    const QByteArray& AKey = {}, rpc::TRequestKind AKind = rpc::TRequestKind::Call)
{
    rpc::TRpcRequest r;
    r.Kind = AKind;
    r.Member = AMember;
    r.Args = std::move(AArgs);
    r.SessionKey = AKey;
    return rpc::DecodeAnswer(AClient.Call(rpc::EncodeRequest(r)));
}

} // namespace ormel::test

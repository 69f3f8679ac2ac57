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

// A provider's read of ACount rows (-1: all) of its own text or of AText, as a client dataset asks.
inline rpc::TRpcAnswer GetRecordsCall(
    rpc::TRpcClientTransport& AClient, const QString& AProvider, const QString& AText, int32_t AOptions = 0, int32_t ACount = -1)
{
    return RpcCall(AClient, QStringLiteral("AS_GetRecords"),
        {Variant(AProvider), Variant(ACount), Variant(0), Variant(AOptions), Variant(AText), Variant::Null(), Variant::Null()});
}

} // namespace ormel::test

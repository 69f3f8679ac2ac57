#pragma once
// The payloads the frames carry: a request names a member of the remote interface and carries its
// arguments in declared order; the answer carries the result and the values of every var and out
// argument, or the error text. Both are MessagePack maps with short keys (docs/rpc-protocol.md).
#include "core/Variant.h"
#include "rpc/RpcError.h"

#include <QByteArray>
#include <QString>

namespace ormel::rpc {

enum class TRequestKind : uint8_t {
    Call = 0, // a method (the provider calls AS_* included)
    PropertyGet = 1,
    PropertyPut = 2,
    // Not a member: the server lists every member of its interface with whether it is built (the
    // answer's result: an array of [name, kind, built] arrays). Carries no member name.
    Describe = 3,
};

struct TRpcRequest {
    TRequestKind Kind = TRequestKind::Call;
    QString Member;
    VariantArray Args; // every argument, in declared order; out ones may be Empty
    QByteArray SessionKey; // presented with FindSession: the secret CreateSession handed out
};

struct TRpcAnswer {
    bool Ok = true;
    Variant Result;
    VariantArray OutArgs; // the values of the var and out arguments, in declared order
    QString Error; // the user's message when !Ok
    TRpcErrorKind ErrorKind = TRpcErrorKind::None; // when !Ok: what kind of failure
    QByteArray SessionKey; // set on the answer of CreateSession
};

QByteArray EncodeRequest(const TRpcRequest& r);
QByteArray EncodeAnswer(const TRpcAnswer& a);
// The same bytes; a large result of bytes that the answer alone holds (a data packet) becomes the
// answer's array, written around in the room its writer left, instead of being copied.
QByteArray EncodeAnswer(TRpcAnswer&& a);
// The encoded answer as it is when it fits a frame of maxFrameSize, else an error answer that says
// it is too large and how to read it instead.
QByteArray AnswerWithinFrame(QByteArray answer, uint32_t maxFrameSize);
// A damaged payload raises EOrmelError ("Повреждённое сообщение: ..."); never reads past the data.
TRpcRequest DecodeRequest(const QByteArray& payload);
TRpcAnswer DecodeAnswer(const QByteArray& payload);

} // namespace ormel::rpc

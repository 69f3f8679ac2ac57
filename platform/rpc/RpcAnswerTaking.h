#pragma once
// Decoding an answer whose bytes the caller no longer needs.
#include "rpc/RpcMessage.h"

namespace ormel::rpc {

// DecodeAnswer of an answer handed over: a large result of bytes (a data packet) is the payload's
// own array, its head and tail dropped, instead of a copy beside it; payload is empty afterwards
// when that happens.
TRpcAnswer DecodeAnswerTaking(QByteArray& payload);

} // namespace ormel::rpc

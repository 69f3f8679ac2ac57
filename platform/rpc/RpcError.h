#pragma once
// What kind of failure an error answer reports, beside the user's text: clients and scripts decide
// on the kind (log in first, try later, fix the call), people read the text.
#include "core/OrmelError.h"

#include <QString>
#include <cstdint>
#include <string_view>

namespace ormel::rpc {

enum class TRpcErrorKind : uint8_t {
    None, // no kind given (a successful answer, or a server that does not send one)
    NotLoggedIn, // the member needs a logged-in user
    NotBuilt, // the interface has the member, this server does not implement it yet
    UnknownMember, // the interface has no such member, or not of the kind called
    BadArguments, // wrong number of arguments, or a value that does not convert
    Budget, // refused by one of the server's limits (connections, database backends): try later
    ServerError, // the member ran and failed
};

// The wire names ("not_logged_in", ...); an unknown name reads as ServerError.
const char* RpcErrorKindName(TRpcErrorKind AKind);
TRpcErrorKind RpcErrorKindFromName(std::string_view AName);

// An error whose kind the answer names.
class ERpcError : public EOrmelError {
public:
    ERpcError(TRpcErrorKind AKind, QString AMessage)
        : EOrmelError(std::move(AMessage))
        , FKind(AKind)
    {
    }
    TRpcErrorKind Kind() const noexcept { return FKind; }

private:
    TRpcErrorKind FKind;
};

} // namespace ormel::rpc

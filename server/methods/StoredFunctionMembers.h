#pragma once
// Members that only call a stored function of the database with their arguments are rows, not code:
// member, function, and for every argument of the member the function's parameter it goes to. One
// binder serves them all: the function is called with its parameters by name and the values bound,
// never spliced; its first column is the member's result.
#include "rpc/Dispatcher.h"

#include <span>

namespace ormel::server {

struct TStoredFunctionArg {
    const char* Argument; // of the member
    const char* Parameter; // of the function
};

struct TStoredFunctionMember {
    const char* Member;
    const char* Function; // [schema.]name
    std::span<const TStoredFunctionArg> Args; // every argument of the member, in its order
};

std::span<const TStoredFunctionMember> StoredFunctionMemberRows();

// Checks the row against the member table (a method whose every argument is an in argument named as
// in the row, plain names of the function and its parameters) and binds it; raises naming the member.
void BindStoredFunctionMember(rpc::TDispatcher& ADispatcher, const TStoredFunctionMember& ARow);

} // namespace ormel::server

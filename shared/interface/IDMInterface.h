#pragma once
// The remote interface IDM of the application server's data module: every member with its dispatch id,
// arguments and result, and the identities of its type library and class. The server binds its
// handlers to it; the client checks its calls against it.
#include "rpc/InterfaceDesc.h"

namespace ormel::rpc {

const TTypeLibraryDesc& OrmhostTypeLibrary();
const TCoClassDesc& DMCoClass();
// The seven provider calls of the application-server base followed by the module's own members.
const TInterfaceDesc& IDMInterface();

inline constexpr int IDMAppServerMemberCount = 7;
inline constexpr int IDMOwnMemberCount = 301;

} // namespace ormel::rpc

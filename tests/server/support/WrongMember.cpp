// The test build of ormhost with one member bound wrongly on purpose: GetMaxID takes a text, its
// handler here an integer. The program must refuse to start, naming the member.
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"

namespace ormel::server::test {

namespace {

void BindWrongMember(rpc::TDispatcher& d)
{
    d.Bind("GetMaxID", [](TDM&, int32_t) -> int32_t { return 0; });
}

constexpr TMemberBinder kMembers[] = {BindWrongMember};

} // namespace

std::span<const TMemberBinder> TestMembers()
{
    return kMembers;
}

} // namespace ormel::server::test

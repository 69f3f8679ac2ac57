#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"

namespace ormel::server {

void BindSessionMembers(rpc::TDispatcher& d)
{
    d.Bind("CreateSession", &TDM::CreateSession);
    d.Bind("FindSession", &TDM::FindSession);
    d.Bind("CloseSession", &TDM::CloseSession);
    d.Bind("InitConnection", &TDM::InitConnection);
}

} // namespace ormel::server

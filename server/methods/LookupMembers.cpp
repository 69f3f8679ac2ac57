// The look-ups of the update-handler family (register names, main objects, children, whether a record
// may be deleted) and the rebuild of the rights tree.
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"

namespace ormel::server {

void BindLookupMembers(rpc::TDispatcher& d)
{
    d.Bind("GetReestrName", GetReestrName);
    d.Bind("GetReestrLitera", GetReestrLitera);
    d.Bind("GetMainID", GetMainID);
    d.Bind("HasChild", HasChild);
    d.Bind("CanDeleteRecord", CanDeleteRecord);
    d.Bind("AdmReFillSpTables", [](TDM& dm) {
        dm.RequireSession();
        dm.OrmelDB().SqlConnection().Execute(ServerStatement("AdmReFillSpTables_AdmReFillSpTables"));
    });
}

} // namespace ormel::server

// The members of a save: the client describes it (SetUpdateInfo, TekCDSState), then ApplyUpdates
// carries the change packets of every dataset of the card; ApplyUpdatesWithInfo does the three in one call.
#include "server/components/DMComponents.h"
#include "server/methods/ApplyUpdates.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/UpdateInfo.h"

namespace ormel::server {

using rpc::TMemberKind;

void BindApplyMembers(rpc::TDispatcher& d)
{
    d.Bind("ApplyUpdates", [](TDM& dm, Variant& deltas, Variant& providers, QString& erStr) -> int32_t {
        return ApplyUpdates(
            dm.OrmelDB().SqlConnection(), dm.Components().AppServer(), dm.RequireSession(), deltas, providers, erStr);
    });
    d.Bind("SetUpdateInfo",
        [](TDM& dm, int32_t id, const Variant& state, const Variant& docs, const Variant& mode, const Variant& reports,
            const Variant& qlMain, const Variant& menu) {
            SetUpdateInfo(dm.RequireSession().UpdateInfoRec, id, state, docs, mode, reports, qlMain, menu);
        });
    // a card's save in one round trip: the description and the packets together
    d.Bind("ApplyUpdatesWithInfo",
        [](TDM& dm, int32_t id, const Variant& state, const Variant& docs, const Variant& mode, const Variant& reports,
            const Variant& qlMain, const Variant& menu, Variant& deltas, Variant& providers, QString& erStr) -> int32_t {
            TQDMItem& s = dm.RequireSession();
            SetUpdateInfo(s.UpdateInfoRec, id, state, docs, mode, reports, qlMain, menu);
            s.TekCDSState = static_cast<int16_t>(state.IsEmptyOrNull() ? 0 : state.AsInteger());
            return ApplyUpdates(dm.OrmelDB().SqlConnection(), dm.Components().AppServer(), s, deltas, providers, erStr);
        });
    d.Bind("TekCDSState", TMemberKind::PropertyRead, [](TDM& dm) -> int16_t { return dm.RequireSession().TekCDSState; });
    d.Bind("TekCDSState", TMemberKind::PropertyWrite, [](TDM& dm, int16_t v) { dm.RequireSession().TekCDSState = v; });
    // the contracts the lease checks look at after the save
    d.Bind("SetTekArDogID", [](TDM& dm, int32_t ArDogID, int32_t LArDogID) {
        TQDMItem& s = dm.RequireSession();
        s.TekArDogID = ArDogID;
        s.TekLArDogID = LArDogID;
    });
    d.Bind("GetTekArDogID", [](TDM& dm) -> int32_t { return dm.RequireSession().TekArDogID; });
    d.Bind("CheckArDogObjects", [](TDM& dm, int32_t ArDogID, QString& erMsg) -> int32_t {
        return CheckContractObjects(dm.OrmelDB().SqlConnection(), ArDogID, erMsg) ? 1 : 0;
    });
    d.Bind("OperDocs_ID", TMemberKind::PropertyRead, [](TDM& dm) -> int32_t { return dm.RequireSession().OperDocs_ID; });
    d.Bind("OperDocs_ID", TMemberKind::PropertyWrite, [](TDM& dm, int32_t v) { dm.RequireSession().OperDocs_ID = v; });
}

} // namespace ormel::server

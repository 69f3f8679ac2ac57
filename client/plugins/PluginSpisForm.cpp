/*
 * Answers plug-in calls for a list window from the callbacks and widgets in FSite. Register
 * numbers come straight from callbacks, while the data set is taken from the grid view active at
 * the time of the call.
 */
#include "client/plugins/PluginSpisForm.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginTypes.h"
#include "ui/OrmelGrid.h"

#include <QWidget>

namespace ormel::client::plugins {

#define SF_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

OPHRESULT TPluginSpisFormHost::ReestrID(int32_t* AResult)
{
    // A window that supplied no callback answers 0 and raises nothing; GetRecordReestrID follows
    // the same rule.
    SF_CALL("IOPSpisForm.ReestrID", { *AResult = FSite.ReestrID ? FSite.ReestrID() : 0; });
}
OPHRESULT TPluginSpisFormHost::Data(IOPDataSet** AResult)
{
    if (AResult)
        *AResult = nullptr;
    // The wrapper is made for the view of this moment, so a later change of view needs a new call.
    // Without a view or its data set the result stays null.
    SF_CALL("IOPSpisForm.Data", {
        TGridView* v = View();
        if (v && v->DataSet())
            SetOutIntf<IOPDataSet>(AResult, new TPluginDataSet(v->DataSet(), false));
    });
}
OPHRESULT TPluginSpisFormHost::GetRecordReestrID(int32_t* AResult)
{
    SF_CALL("IOPSpisForm.GetRecordReestrID", { *AResult = FSite.RecordReestrID ? FSite.RecordReestrID() : 0; });
}

QWidget* TPluginSpisFormHost::Menu(int32_t AMenu) const
{
    // the grid's popup is the list's only menu
    if (AMenu != 1 || !FSite.GridPopupMenu)
        throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
    return FSite.GridPopupMenu;
}

#undef SF_CALL

} // namespace ormel::client::plugins

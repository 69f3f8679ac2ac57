/*
 * Answers plug-in questions about the main window from the widgets and callbacks held in FSite.
 * Nothing is cached: each call asks the callbacks afresh, so the answer follows the register shown
 * at that moment.
 */
#include "client/plugins/PluginMainForm.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginTypes.h"
#include "ui/OrmelGrid.h"

#include <QWidget>

namespace ormel::client::plugins {

// Supplies the return and a lambda that captures by reference, so a body can use this and AResult
// directly. It is variadic so that a body may contain bare commas.
#define MF_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

OPHRESULT TPluginMainFormHost::ReestrID(int32_t* AResult)
{
    MF_CALL("IOPMainForm.ReestrID", { *AResult = FSite.ReestrID ? FSite.ReestrID() : 0; });
}
OPHRESULT TPluginMainFormHost::Data(IOPDataSet** AResult)
{
    // Cleared before the guarded call, so the caller finds nullptr when there is no grid, when the
    // grid has no data set, or when the body raises.
    if (AResult)
        *AResult = nullptr;
    MF_CALL("IOPMainForm.Data", {
        TGridView* v = View();
        if (v && v->DataSet())
            SetOutIntf<IOPDataSet>(AResult, new TPluginDataSet(v->DataSet(), false));
    });
}
OPHRESULT TPluginMainFormHost::GetHandle(OPWindowId* AResult)
{
    // QWidget::winId creates the native window if the widget has none yet, so this query can have
    // that side effect.
    MF_CALL("IOPMainForm.GetHandle", { *AResult = FSite.Window ? OPWindowId(FSite.Window->winId()) : 0; });
}
OPHRESULT TPluginMainFormHost::GetRecordReestrID(int32_t* AResult)
{
    MF_CALL("IOPMainForm.GetRecordReestrID", { *AResult = FSite.RecordReestrID ? FSite.RecordReestrID() : 0; });
}

QWidget* TPluginMainFormHost::Menu(int32_t AMenu) const
{
    // A known identifier whose widget was not supplied ends as nullptr, just like an unknown one,
    // and raises below. Callers therefore never receive a null menu.
    QWidget* m = AMenu == OP_MENU_MAIN ? FSite.MainMenu : AMenu == OP_MENU_GRID_POPUP ? FSite.GridPopupMenu : nullptr;
    if (!m)
        throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
    return m;
}

#undef MF_CALL

} // namespace ormel::client::plugins

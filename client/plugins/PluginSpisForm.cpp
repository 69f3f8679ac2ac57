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
    SF_CALL("IOPSpisForm.ReestrID", { *AResult = FSite.ReestrID ? FSite.ReestrID() : 0; });
}
OPHRESULT TPluginSpisFormHost::Data(IOPDataSet** AResult)
{
    if (AResult)
        *AResult = nullptr;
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

OPHRESULT TPluginSpisFormHost::RowsCount(int32_t* AResult)
{
    SF_CALL("IOPGrid.RowsCount", { *AResult = plgRowsCount(View()); });
}
OPHRESULT TPluginSpisFormHost::GoToNextFiltered(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToNextFiltered", { *AResult = ToOPBool(View() && plgGoToNext(View())); });
}
OPHRESULT TPluginSpisFormHost::GoToPrevFiltered(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToPrevFiltered", { *AResult = ToOPBool(View() && plgGoToPrev(View())); });
}
OPHRESULT TPluginSpisFormHost::GoToFirstFiltered(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToFirstFiltered", { *AResult = ToOPBool(View() && plgGoToFirst(View())); });
}
OPHRESULT TPluginSpisFormHost::GoToLastFiltered(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToLastFiltered", { *AResult = ToOPBool(View() && plgGoToLast(View())); });
}
OPHRESULT TPluginSpisFormHost::BeginUpdate()
{
    SF_CALL("IOPGrid.BeginUpdate", { plgBeginUpdate(View()); });
}
OPHRESULT TPluginSpisFormHost::EndUpdate()
{
    SF_CALL("IOPGrid.EndUpdate", { plgEndUpdate(View()); });
}
OPHRESULT TPluginSpisFormHost::SetMultiSelect(OPBool AValue)
{
    SF_CALL("IOPGrid.SetMultiSelect", { plgSetMultiSelect(View(), FromOPBool(AValue)); });
}
OPHRESULT TPluginSpisFormHost::GetMultiSelect(OPBool* AResult)
{
    SF_CALL("IOPGrid.GetMultiSelect", { *AResult = ToOPBool(plgGetMultiSelect(View())); });
}
OPHRESULT TPluginSpisFormHost::SelectedRowCount(int32_t* AResult)
{
    SF_CALL("IOPGrid.SelectedRowCount", { *AResult = plgGetSelectedCount(View()); });
}
OPHRESULT TPluginSpisFormHost::GoToPrevSelected(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToPrevSelected", { *AResult = ToOPBool(plgGoToPrevSelected(View())); });
}
OPHRESULT TPluginSpisFormHost::GoToNextSelected(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToNextSelected", { *AResult = ToOPBool(plgGoToNextSelected(View())); });
}
OPHRESULT TPluginSpisFormHost::GoToFirstSelected(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToFirstSelected", { *AResult = ToOPBool(plgGoToFirstSelected(View())); });
}
OPHRESULT TPluginSpisFormHost::GoToLastSelected(OPBool* AResult)
{
    SF_CALL("IOPGrid.GoToLastSelected", { *AResult = ToOPBool(plgGoToLastSelected(View())); });
}
OPHRESULT TPluginSpisFormHost::FilteredRecordCount(int32_t* AResult)
{
    SF_CALL("IOPGrid.FilteredRecordCount", { *AResult = plgFilteredRecordCount(View()); });
}
OPHRESULT TPluginSpisFormHost::ClearGrouping()
{
    SF_CALL("IOPGrid.ClearGrouping", { plgClearGrouping(View()); });
}
OPHRESULT TPluginSpisFormHost::FilteredRecordIndex(int32_t* AResult)
{
    SF_CALL("IOPGrid.FilteredRecordIndex", { *AResult = plgGetFilteredRecordIndex(View()); });
}
OPHRESULT TPluginSpisFormHost::FocusedRecordIndex(int32_t* AResult)
{
    SF_CALL("IOPGrid.FocusedRecordIndex", { *AResult = plgGetFocusedRecordIndex(View()); });
}
OPHRESULT TPluginSpisFormHost::FocusedRowIndex(int32_t* AResult)
{
    SF_CALL("IOPGrid.FocusedRowIndex", { *AResult = plgGetFocusedRowIndex(View()); });
}
OPHRESULT TPluginSpisFormHost::FocusedDataRowIndex(int32_t* AResult)
{
    SF_CALL("IOPGrid.FocusedDataRowIndex", { *AResult = plgGetFocusedDataRowIndex(View()); });
}
OPHRESULT TPluginSpisFormHost::SetFocusedRecordIndex(int32_t AIndex, OPBool* AResult)
{
    SF_CALL("IOPGrid.SetFocusedRecordIndex", { *AResult = ToOPBool(plgSetFocusedRecordIndex(View(), AIndex)); });
}
OPHRESULT TPluginSpisFormHost::SetFocusedRowIndex(int32_t AIndex, OPBool* AResult)
{
    SF_CALL("IOPGrid.SetFocusedRowIndex", { *AResult = ToOPBool(plgSetFocusedRowIndex(View(), AIndex)); });
}

QWidget* TPluginSpisFormHost::Menu(int32_t AMenu) const
{
    // the grid's popup is the list's only menu
    if (AMenu != 1 || !FSite.GridPopupMenu)
        throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
    return FSite.GridPopupMenu;
}

OPHRESULT TPluginSpisFormHost::CreateItem(int32_t AMenu, const TOPMenuItemSettings* ASettings, TOPNotifyProc AClickCode,
    void* AClickData, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    SF_CALL("IOPMenu.CreateItem", {
        QWidget* menu = Menu(AMenu);
        if (!ASettings)
            throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
        *AResult = plgCreateItem(menu, *ASettings, AParent, {AClickCode, AClickData}, AIndex);
    });
}
OPHRESULT TPluginSpisFormHost::CreateItemAction(int32_t AMenu, const TOPMenuItemSettings* ASettings, IOPAction* AAction,
    int32_t AIndex, IOPMenuItem* AParent, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    SF_CALL("IOPMenu.CreateItemAction", {
        QWidget* menu = Menu(AMenu);
        if (!ASettings)
            throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
        *AResult = plgCreateItemAction(menu, *ASettings, AAction, AIndex, AParent);
    });
}
OPHRESULT TPluginSpisFormHost::CreateSplitter(int32_t AMenu, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    SF_CALL("IOPMenu.CreateSplitter", { *AResult = plgCreateSplitter(Menu(AMenu), AParent, AIndex); });
}
OPHRESULT TPluginSpisFormHost::DeleteItem(IOPMenuItem* AItem)
{
    SF_CALL("IOPMenu.DeleteItem", { plgDeleteItem(AItem); });
}

OPHRESULT TPluginSpisFormHost::CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
    TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult)
{
    if (AResult)
        *AResult = nullptr;
    SF_CALL("IOPActions.CreateAction", {
        if (!FSite.Actions)
            throw EOrmelError(QStringLiteral("Нет списка действий"));
        *AResult = PluginCreateAction(FSite.Actions, ASettings, {AExecuteCode, AExecuteData}, {AUpdateCode, AUpdateData});
    });
}

#undef SF_CALL

} // namespace ormel::client::plugins

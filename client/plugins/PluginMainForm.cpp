#include "client/plugins/PluginMainForm.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginDataSet.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginTypes.h"
#include "ui/OrmelGrid.h"

#include <QWidget>

namespace ormel::client::plugins {

#define MF_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

OPHRESULT TPluginMainFormHost::ReestrID(int32_t* AResult)
{
    MF_CALL("IOPMainForm.ReestrID", { *AResult = FSite.ReestrID ? FSite.ReestrID() : 0; });
}
OPHRESULT TPluginMainFormHost::Data(IOPDataSet** AResult)
{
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
    MF_CALL("IOPMainForm.GetHandle", { *AResult = FSite.Window ? OPWindowId(FSite.Window->winId()) : 0; });
}
OPHRESULT TPluginMainFormHost::GetRecordReestrID(int32_t* AResult)
{
    MF_CALL("IOPMainForm.GetRecordReestrID", { *AResult = FSite.RecordReestrID ? FSite.RecordReestrID() : 0; });
}

OPHRESULT TPluginMainFormHost::RowsCount(int32_t* AResult)
{
    MF_CALL("IOPGrid.RowsCount", { *AResult = plgRowsCount(View()); });
}
OPHRESULT TPluginMainFormHost::GoToNextFiltered(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToNextFiltered", { *AResult = ToOPBool(View() && plgGoToNext(View())); });
}
OPHRESULT TPluginMainFormHost::GoToPrevFiltered(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToPrevFiltered", { *AResult = ToOPBool(View() && plgGoToPrev(View())); });
}
OPHRESULT TPluginMainFormHost::GoToFirstFiltered(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToFirstFiltered", { *AResult = ToOPBool(View() && plgGoToFirst(View())); });
}
OPHRESULT TPluginMainFormHost::GoToLastFiltered(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToLastFiltered", { *AResult = ToOPBool(View() && plgGoToLast(View())); });
}
OPHRESULT TPluginMainFormHost::BeginUpdate()
{
    MF_CALL("IOPGrid.BeginUpdate", { plgBeginUpdate(View()); });
}
OPHRESULT TPluginMainFormHost::EndUpdate()
{
    MF_CALL("IOPGrid.EndUpdate", { plgEndUpdate(View()); });
}
OPHRESULT TPluginMainFormHost::SetMultiSelect(OPBool AValue)
{
    MF_CALL("IOPGrid.SetMultiSelect", { plgSetMultiSelect(View(), FromOPBool(AValue)); });
}
OPHRESULT TPluginMainFormHost::GetMultiSelect(OPBool* AResult)
{
    MF_CALL("IOPGrid.GetMultiSelect", { *AResult = ToOPBool(plgGetMultiSelect(View())); });
}
OPHRESULT TPluginMainFormHost::SelectedRowCount(int32_t* AResult)
{
    MF_CALL("IOPGrid.SelectedRowCount", { *AResult = plgGetSelectedCount(View()); });
}
OPHRESULT TPluginMainFormHost::GoToPrevSelected(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToPrevSelected", { *AResult = ToOPBool(plgGoToPrevSelected(View())); });
}
OPHRESULT TPluginMainFormHost::GoToNextSelected(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToNextSelected", { *AResult = ToOPBool(plgGoToNextSelected(View())); });
}
OPHRESULT TPluginMainFormHost::GoToFirstSelected(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToFirstSelected", { *AResult = ToOPBool(plgGoToFirstSelected(View())); });
}
OPHRESULT TPluginMainFormHost::GoToLastSelected(OPBool* AResult)
{
    MF_CALL("IOPGrid.GoToLastSelected", { *AResult = ToOPBool(plgGoToLastSelected(View())); });
}
OPHRESULT TPluginMainFormHost::FilteredRecordCount(int32_t* AResult)
{
    MF_CALL("IOPGrid.FilteredRecordCount", { *AResult = plgFilteredRecordCount(View()); });
}
OPHRESULT TPluginMainFormHost::ClearGrouping()
{
    MF_CALL("IOPGrid.ClearGrouping", { plgClearGrouping(View()); });
}
OPHRESULT TPluginMainFormHost::FilteredRecordIndex(int32_t* AResult)
{
    MF_CALL("IOPGrid.FilteredRecordIndex", { *AResult = plgGetFilteredRecordIndex(View()); });
}
OPHRESULT TPluginMainFormHost::FocusedRecordIndex(int32_t* AResult)
{
    MF_CALL("IOPGrid.FocusedRecordIndex", { *AResult = plgGetFocusedRecordIndex(View()); });
}
OPHRESULT TPluginMainFormHost::FocusedRowIndex(int32_t* AResult)
{
    MF_CALL("IOPGrid.FocusedRowIndex", { *AResult = plgGetFocusedRowIndex(View()); });
}
OPHRESULT TPluginMainFormHost::FocusedDataRowIndex(int32_t* AResult)
{
    MF_CALL("IOPGrid.FocusedDataRowIndex", { *AResult = plgGetFocusedDataRowIndex(View()); });
}
OPHRESULT TPluginMainFormHost::SetFocusedRecordIndex(int32_t AIndex, OPBool* AResult)
{
    MF_CALL("IOPGrid.SetFocusedRecordIndex", { *AResult = ToOPBool(plgSetFocusedRecordIndex(View(), AIndex)); });
}
OPHRESULT TPluginMainFormHost::SetFocusedRowIndex(int32_t AIndex, OPBool* AResult)
{
    MF_CALL("IOPGrid.SetFocusedRowIndex", { *AResult = ToOPBool(plgSetFocusedRowIndex(View(), AIndex)); });
}

QWidget* TPluginMainFormHost::Menu(int32_t AMenu) const
{
    QWidget* m = AMenu == OP_MENU_MAIN ? FSite.MainMenu : AMenu == OP_MENU_GRID_POPUP ? FSite.GridPopupMenu : nullptr;
    if (!m)
        throw EOrmelError(QStringLiteral("Неверный идентификатор меню"));
    return m;
}

OPHRESULT TPluginMainFormHost::CreateItem(int32_t AMenu, const TOPMenuItemSettings* ASettings, TOPNotifyProc AClickCode,
    void* AClickData, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    MF_CALL("IOPMenu.CreateItem", {
        QWidget* menu = Menu(AMenu);
        if (!ASettings)
            throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
        *AResult = plgCreateItem(menu, *ASettings, AParent, {AClickCode, AClickData}, AIndex);
    });
}
OPHRESULT TPluginMainFormHost::CreateItemAction(int32_t AMenu, const TOPMenuItemSettings* ASettings, IOPAction* AAction,
    int32_t AIndex, IOPMenuItem* AParent, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    MF_CALL("IOPMenu.CreateItemAction", {
        QWidget* menu = Menu(AMenu);
        if (!ASettings)
            throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
        *AResult = plgCreateItemAction(menu, *ASettings, AAction, AIndex, AParent);
    });
}
OPHRESULT TPluginMainFormHost::CreateSplitter(int32_t AMenu, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    MF_CALL("IOPMenu.CreateSplitter", { *AResult = plgCreateSplitter(Menu(AMenu), AParent, AIndex); });
}
OPHRESULT TPluginMainFormHost::DeleteItem(IOPMenuItem* AItem)
{
    MF_CALL("IOPMenu.DeleteItem", { plgDeleteItem(AItem); });
}

OPHRESULT TPluginMainFormHost::CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
    TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult)
{
    if (AResult)
        *AResult = nullptr;
    MF_CALL("IOPActions.CreateAction", {
        if (!FSite.Actions)
            throw EOrmelError(QStringLiteral("Нет списка действий"));
        *AResult = PluginCreateAction(FSite.Actions, ASettings, {AExecuteCode, AExecuteData}, {AUpdateCode, AUpdateData});
    });
}

#undef MF_CALL

} // namespace ormel::client::plugins

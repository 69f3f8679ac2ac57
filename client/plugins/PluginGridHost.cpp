#include "client/plugins/PluginGridHost.h"

#include "client/plugins/PluginCore.h"
#include "client/plugins/PluginError.h"
#include "client/plugins/PluginMenus.h"
#include "client/plugins/PluginTypes.h"

namespace ormel::client::plugins {

#define GH_CALL(PLACE, ...) return HostCall(PLACE, [&] __VA_ARGS__)

template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::RowsCount(int32_t* AResult)
{
    GH_CALL("IOPGrid.RowsCount", { *AResult = plgRowsCount(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToNextFiltered(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToNextFiltered", { *AResult = ToOPBool(View() && plgGoToNext(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToPrevFiltered(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToPrevFiltered", { *AResult = ToOPBool(View() && plgGoToPrev(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToFirstFiltered(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToFirstFiltered", { *AResult = ToOPBool(View() && plgGoToFirst(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToLastFiltered(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToLastFiltered", { *AResult = ToOPBool(View() && plgGoToLast(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::BeginUpdate()
{
    GH_CALL("IOPGrid.BeginUpdate", { plgBeginUpdate(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::EndUpdate()
{
    GH_CALL("IOPGrid.EndUpdate", { plgEndUpdate(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::SetMultiSelect(OPBool AValue)
{
    GH_CALL("IOPGrid.SetMultiSelect", { plgSetMultiSelect(View(), FromOPBool(AValue)); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GetMultiSelect(OPBool* AResult)
{
    GH_CALL("IOPGrid.GetMultiSelect", { *AResult = ToOPBool(plgGetMultiSelect(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::SelectedRowCount(int32_t* AResult)
{
    GH_CALL("IOPGrid.SelectedRowCount", { *AResult = plgGetSelectedCount(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToPrevSelected(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToPrevSelected", { *AResult = ToOPBool(plgGoToPrevSelected(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToNextSelected(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToNextSelected", { *AResult = ToOPBool(plgGoToNextSelected(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToFirstSelected(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToFirstSelected", { *AResult = ToOPBool(plgGoToFirstSelected(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::GoToLastSelected(OPBool* AResult)
{
    GH_CALL("IOPGrid.GoToLastSelected", { *AResult = ToOPBool(plgGoToLastSelected(View())); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::FilteredRecordCount(int32_t* AResult)
{
    GH_CALL("IOPGrid.FilteredRecordCount", { *AResult = plgFilteredRecordCount(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::ClearGrouping()
{
    GH_CALL("IOPGrid.ClearGrouping", { plgClearGrouping(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::FilteredRecordIndex(int32_t* AResult)
{
    GH_CALL("IOPGrid.FilteredRecordIndex", { *AResult = plgGetFilteredRecordIndex(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::FocusedRecordIndex(int32_t* AResult)
{
    GH_CALL("IOPGrid.FocusedRecordIndex", { *AResult = plgGetFocusedRecordIndex(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::FocusedRowIndex(int32_t* AResult)
{
    GH_CALL("IOPGrid.FocusedRowIndex", { *AResult = plgGetFocusedRowIndex(View()); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::FocusedDataRowIndex(int32_t* AResult)
{
    GH_CALL("IOPGrid.FocusedDataRowIndex", { *AResult = plgGetFocusedDataRowIndex(View()); });
}
template <typename TForm, typename... TMore>
OPHRESULT TPluginGridHost<TForm, TMore...>::SetFocusedRecordIndex(int32_t AIndex, OPBool* AResult)
{
    GH_CALL("IOPGrid.SetFocusedRecordIndex", { *AResult = ToOPBool(plgSetFocusedRecordIndex(View(), AIndex)); });
}
template <typename TForm, typename... TMore>
OPHRESULT TPluginGridHost<TForm, TMore...>::SetFocusedRowIndex(int32_t AIndex, OPBool* AResult)
{
    GH_CALL("IOPGrid.SetFocusedRowIndex", { *AResult = ToOPBool(plgSetFocusedRowIndex(View(), AIndex)); });
}

template <typename TForm, typename... TMore>
OPHRESULT TPluginGridHost<TForm, TMore...>::CreateItem(int32_t AMenu, const TOPMenuItemSettings* ASettings,
    TOPNotifyProc AClickCode, void* AClickData, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    GH_CALL("IOPMenu.CreateItem", {
        QWidget* menu = Menu(AMenu);
        if (!ASettings)
            throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
        *AResult = plgCreateItem(menu, *ASettings, AParent, {AClickCode, AClickData}, AIndex);
    });
}
template <typename TForm, typename... TMore>
OPHRESULT TPluginGridHost<TForm, TMore...>::CreateItemAction(int32_t AMenu, const TOPMenuItemSettings* ASettings,
    IOPAction* AAction, int32_t AIndex, IOPMenuItem* AParent, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    GH_CALL("IOPMenu.CreateItemAction", {
        QWidget* menu = Menu(AMenu);
        if (!ASettings)
            throw EOrmelError(QStringLiteral("Не заданы параметры пункта меню"));
        *AResult = plgCreateItemAction(menu, *ASettings, AAction, AIndex, AParent);
    });
}
template <typename TForm, typename... TMore>
OPHRESULT TPluginGridHost<TForm, TMore...>::CreateSplitter(
    int32_t AMenu, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult)
{
    if (AResult)
        *AResult = nullptr;
    GH_CALL("IOPMenu.CreateSplitter", { *AResult = plgCreateSplitter(Menu(AMenu), AParent, AIndex); });
}
template <typename TForm, typename... TMore> OPHRESULT TPluginGridHost<TForm, TMore...>::DeleteItem(IOPMenuItem* AItem)
{
    GH_CALL("IOPMenu.DeleteItem", { plgDeleteItem(AItem); });
}

template <typename TForm, typename... TMore>
OPHRESULT TPluginGridHost<TForm, TMore...>::CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode,
    void* AExecuteData, TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult)
{
    if (AResult)
        *AResult = nullptr;
    GH_CALL("IOPActions.CreateAction", {
        if (!ActionList())
            throw EOrmelError(QStringLiteral("Нет списка действий"));
        *AResult = PluginCreateAction(ActionList(), ASettings, {AExecuteCode, AExecuteData}, {AUpdateCode, AUpdateData});
    });
}

#undef GH_CALL

template class TPluginGridHost<IOPMainForm>;
template class TPluginGridHost<IOPSpisForm>;
template class TPluginGridHost<IOPStandardForm, IOPForm>;
template class TPluginGridHost<IOPMassOperForm>;
template class TPluginGridHost<IOPQueryLibraryForm, IOPToolBar>;

} // namespace ormel::client::plugins

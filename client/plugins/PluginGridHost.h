/*
 * Declares the shared base for plug-in form hosts that have a grid, menus and an action list. The
 * derived host supplies these through View, Menu and ActionList, while this template declares the
 * overrides of the three common interfaces once for all of them. The methods of TForm and of the
 * extra interfaces are left to the derived class, as TPluginMainFormHost shows for IOPMainForm.
 */
#pragma once
// The grid, menu and action calls the main window's and a list window's plug-in hosts answer alike:
// over the grid view, the menus and the action list each host names.
#include "client/plugins/PluginGrid.h"
#include "client/plugins/PluginObject.h"

class QObject;
class QWidget;

namespace ormel::client::plugins {

// TMore adds interfaces after the three common ones, so a host of two form interfaces, such as
// IOPStandardForm with IOPForm, still has a single base.
template <typename TForm, typename... TMore>
class TPluginGridHost : public TOPObject<false, TForm, IOPGrid, IOPMenu, IOPActions, TMore...> {
public:
    // IOPGrid
    OPHRESULT RowsCount(int32_t* AResult) override;
    OPHRESULT GoToNextFiltered(OPBool* AResult) override;
    OPHRESULT GoToPrevFiltered(OPBool* AResult) override;
    OPHRESULT GoToFirstFiltered(OPBool* AResult) override;
    OPHRESULT GoToLastFiltered(OPBool* AResult) override;
    OPHRESULT BeginUpdate() override;
    OPHRESULT EndUpdate() override;
    OPHRESULT SetMultiSelect(OPBool AValue) override;
    OPHRESULT GetMultiSelect(OPBool* AResult) override;
    OPHRESULT SelectedRowCount(int32_t* AResult) override;
    OPHRESULT GoToPrevSelected(OPBool* AResult) override;
    OPHRESULT GoToNextSelected(OPBool* AResult) override;
    OPHRESULT GoToFirstSelected(OPBool* AResult) override;
    OPHRESULT GoToLastSelected(OPBool* AResult) override;
    OPHRESULT FilteredRecordCount(int32_t* AResult) override;
    OPHRESULT ClearGrouping() override;
    OPHRESULT FilteredRecordIndex(int32_t* AResult) override;
    OPHRESULT FocusedRecordIndex(int32_t* AResult) override;
    OPHRESULT FocusedRowIndex(int32_t* AResult) override;
    OPHRESULT FocusedDataRowIndex(int32_t* AResult) override;
    OPHRESULT SetFocusedRecordIndex(int32_t AIndex, OPBool* AResult) override;
    OPHRESULT SetFocusedRowIndex(int32_t AIndex, OPBool* AResult) override;
    // IOPMenu
    OPHRESULT CreateItem(int32_t AMenu, const TOPMenuItemSettings* ASettings, TOPNotifyProc AClickCode, void* AClickData,
        IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult) override;
    OPHRESULT CreateItemAction(int32_t AMenu, const TOPMenuItemSettings* ASettings, IOPAction* AAction, int32_t AIndex,
        IOPMenuItem* AParent, IOPMenuItem** AResult) override;
    OPHRESULT CreateSplitter(int32_t AMenu, IOPMenuItem* AParent, int32_t AIndex, IOPMenuItem** AResult) override;
    OPHRESULT DeleteItem(IOPMenuItem* AItem) override;
    // IOPActions
    OPHRESULT CreateAction(const TOPActionSettings* ASettings, TOPNotifyProc AExecuteCode, void* AExecuteData,
        TOPNotifyProc AUpdateCode, void* AUpdateData, IOPAction** AResult) override;

protected:
    virtual TGridView* View() const = 0; // nullptr while no grid is shown
    virtual QWidget* Menu(int32_t AMenu) const = 0; // raises on a menu the host has not
    // The object that receives the actions plug-ins create; the host hands out a plain pointer and
    // transfers no ownership.
    virtual QObject* ActionList() const = 0;
};

// These lines keep including files from instantiating the template themselves. The member bodies
// are not in this header, so a host with a new combination of interfaces needs its own line here
// and a matching explicit instantiation where the bodies are defined; otherwise linking fails.
extern template class TPluginGridHost<IOPMainForm>;
extern template class TPluginGridHost<IOPSpisForm>;
extern template class TPluginGridHost<IOPStandardForm, IOPForm>;
extern template class TPluginGridHost<IOPMassOperForm>;
extern template class TPluginGridHost<IOPQueryLibraryForm, IOPToolBar>;

} // namespace ormel::client::plugins

#pragma once
// What a list window of registers shows the plug-ins: its register and its data, its grid, its grid's
// popup (menu 1, the only one) and its action list. The object belongs to the list window.
#include "client/plugins/PluginGrid.h"
#include "client/plugins/PluginObject.h"

#include <functional>

class QObject;
class QWidget;

namespace ormel::client::plugins {

struct TPluginSpisSite {
    QWidget* GridPopupMenu = nullptr;
    QObject* Actions = nullptr; // the list plug-in actions go into
    std::function<TGridView*()> ActiveView; // nullptr without a grid
    std::function<int()> ReestrID; // the register of the current record for the list's item
    std::function<int()> RecordReestrID; // the register of the current record
};

class TPluginSpisFormHost final : public TOPObject<false, IOPSpisForm, IOPGrid, IOPMenu, IOPActions> {
public:
    explicit TPluginSpisFormHost(TPluginSpisSite ASite)
        : FSite(std::move(ASite))
    {
    }

    // IOPSpisForm
    OPHRESULT ReestrID(int32_t* AResult) override;
    OPHRESULT Data(IOPDataSet** AResult) override;
    OPHRESULT GetRecordReestrID(int32_t* AResult) override;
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

private:
    TGridView* View() const { return FSite.ActiveView ? FSite.ActiveView() : nullptr; }
    QWidget* Menu(int32_t AMenu) const;
    TPluginSpisSite FSite;
};

} // namespace ormel::client::plugins

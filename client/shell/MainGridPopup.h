#pragma once
// The popup menu of the main page's register grid: the card layout commands, the deletion of the
// selected records, the selected rows into the mass operation, and the map commands over the current,
// the selected or all records of the list.
#include "client/services/exports/ExportMenus.h"
#include "client/services/rights/ReestrMenu.h"

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client {

namespace services {
struct TReestrMenuItem;
}
using services::TReestrMenuItem;
class TMainReestrPage;

// What the map commands call (the web map, the embedded map window, the map register, MapInfo and
// the public cadastral map); the defaults are the service layer's.
struct TMainMapCalls {
    std::function<QString(int AID, int AResType)> CardAdrStr;
    // the texts of many rows at once, in their order (a register's every row)
    std::function<std::vector<QString>(const std::vector<int>& AIDs, int AResType)> CardAdrStrs;
    std::function<void(const QString& AAddress)> ShowAdrOnYandexMap;
    std::function<void(const QString& ATitle, const QString& AAddresses)> ShowMapPoints;
    std::function<void(int AMapKind, const QString& AIDs, const TReestrMenuItem* AItem, int ARecordReestr)>
        ShowReestrForMapObjects;
    std::function<void(const std::vector<std::pair<QString, QString>>& AObjects, const QString& AAddress)> ShowMapInfo;
    std::function<void(const QString& AKNum)> ShowRosReestrLandData;
    std::function<void(const QString& AKNum)> OpenRosreestrMapByCadNum;
    std::function<QString()> GeoISMapURL;
    std::function<bool()> RosReestrEnabled;
};

enum class TWalkScope { Current, Selected, All };

class TMainGridPopup {
public:
    explicit TMainGridPopup(TMainReestrPage& APage);
    QMenu* GridPopupMenu;
    TMainMapCalls Calls;
    QAction* Item(const QString& AName) const;

    // The items' states for the shown register (as the menu opens); ACtrlDelete: the deletion item shows.
    void Prepare(bool ACtrlDelete);
    // The IDs of the selected rows in the order the grid keeps them; False (and the error) without an
    // ID column.
    bool SelectedIDs(std::vector<int>& AIDs);
    // Visits the records of the scope; after Selected and All the current record is the one before.
    // A selected record missing from the dataset raises "Ошибка поиска объекта в наборе данных!".
    void Walk(TWalkScope AScope, const std::function<void()>& AVisit);

    void DeleteSelected();
    void YandexMap(TWalkScope AScope);
    void DatumMap(TWalkScope AScope);
    void MapInfo(TWalkScope AScope);
    void OpenInDesign(bool AForItem);

    // A register view's popup component: its rows' popup is this menu, and its column menu restores
    // the shown item's default layout, shows or hides all columns, then asks about a refresh.
    void Attach(ui::TOrmelGrid* AGrid);
    // The refresh question after a change of the view's columns ("Да" refreshes).
    void ColumnsChanged(ui::TOrmelGridDBTableView* AView);
    std::function<int(const QString& AText)> AskRefresh; // unset: the service layer's question
    // The popup's "Экспорт..." and "Экспорт выделенного...", and the export button with its menu: the
    // grid in the chosen format, all rows or the selected ones.
    services::TOrmelDynMenu ExportMenus;
    QMenu* ExportBtnMenu = nullptr;
    void ExportGrid(int AFormat, bool ASelected);
    void ExportBtnClick(int AFormat);

private:
    int CurrentID() const;
    TMainReestrPage& FPage;
};

} // namespace ormel::client

#pragma once
// The user's saved filters of a register-tree item: the menu of the filter windows' "Сохраненные" button
// and of the main window's filter button, storing a filter under a name of the user's (or as the item's
// previous filter), the save dialog and the settings window of an item's filters. The rows live in
// cfg.SavedFilter behind SavedFilterProv, which serves and writes the session user's rows only.
#include "client/filters/framework/FilterUtils.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::forms {
class TSavedFilterMenuItem;
}

namespace ormel::client::services {
struct TReestrMenuItem;
}

namespace ormel::client::filters {

using TSavedFilterClick = std::function<void(forms::TSavedFilterMenuItem* AItem)>;

// The client's dataset of saved filters (SavedFilterCDS), (re)opened for the current user.
db::TDataSet* OpenSavedFilters();
// The row is an item's previous filter.
bool IsPreviousRow(db::TDataSet& AFilters);

// Fills AMenu with the saved filters of a register-tree item (the previous filter only with the setting
// SavePreviousFilterEnabled), each a TSavedFilterMenuItem with AOnClick; when the item has any row, shown or
// not, a line and "Настройка" follow. AButton, when given, is enabled exactly then.
void FillSavedFilterMenu(QToolButton* AButton, QMenu* AMenu, int AItemID, const TSavedFilterClick& AOnClick);
// "Настройка": the settings window of the item's filters; on OK its changes go to the server and the menu is
// filled again with the same handler, otherwise every change is undone.
void ShowSavedFilterSettings(QMenu* AMenu, const forms::TSavedFilterMenuItem& AItem);

// Stores a filter of the item: 0 nothing stored (refused, cancelled, not kept), 1 stored, 2 stored and to be
// run. A manual filter keeps its conditions from the parameters' header on, so that it is rebuilt later over
// the register's own query.
int SaveUserFilter(const services::TReestrMenuItem& AItem, const QString& AFilterSQL, const QString& AFilterStr,
    const QString& AFinalWhereFilterSQL, bool AIsManual, const QString& AManualSQL, bool AIsPrevious);
// The WHERE text SaveUserFilter stores for a manual filter.
QString ManualFilterWhere(const QString& AManualSQL);
// The save dialog: the typed name (empty when cancelled) and whether the filter is to be run.
void AskSaveFilterName(const QString& AFilterStr, QString& AName, bool& ARun);

// The end of a filter window's apply step: with ASave the filter is stored first, and unless the user asked to
// run it the window stays open (false) with its menu filled again by ARefillMenu; then the previous filter.
bool StoreAppliedFilter(const services::TReestrMenuItem& AItem, const QString& AFilterSQL, const QString& AFilterStr,
    const QString& AFinalWhereFilterSQL, bool AIsManual, const QString& AManualSQL, bool ASave,
    const std::function<void()>& ARefillMenu);

// A saved filter applied in a filter window: its condition under the parameters' header of the register's
// query, its phrase.
void ApplySavedFilter(const forms::TSavedFilterMenuItem& AItem, int AQueryKind, QString& AFilterSQL, QString& AFilterStr,
    QString& AFinalWhereFilterSQL);

// The save and saved-filter buttons of a filter window's bottom panel. ASave runs the window's apply step with
// saving in the chosen mode; the save menu's AND and OR items follow AOnShow as the apply menu's do.
struct TSavedFilterButtons {
    QToolButton *SaveBtn = nullptr, *SavedFilterBtn = nullptr;
    QMenu *SaveFilterMenu = nullptr, *SavedPM = nullptr;
    QAction *SaveItem = nullptr, *SaveAndItem = nullptr, *SaveOrItem = nullptr, *ActionSaveFilter = nullptr;
};
TSavedFilterButtons AttachSavedFilterButtons(
    QWidget& AOwner, std::function<void(TFilterType)> ASave, std::function<void()> AOnShow);

// "Параметры сохранения фильтра".
class TSaveFilterQueryFrm : public ui::TOrmelForm {
public:
    explicit TSaveFilterQueryFrm(QWidget* AParent = nullptr);
    QLineEdit *NameEdit = nullptr, *FilterEdit = nullptr;
    QCheckBox* WithRunCB = nullptr;
    QPushButton *OkBtn = nullptr, *ExitBtn = nullptr;
    void OkBtnClick();
};

// "Сохраненные фильтры": the names and phrases of an item's filters, renamed or deleted.
class TSavedFilterSettingsFrm : public ui::TOrmelForm {
public:
    explicit TSavedFilterSettingsFrm(QWidget* AParent = nullptr);
    ~TSavedFilterSettingsFrm() override;
    bool Init(db::TDataSet* Filters, int SpMenu_ID);
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridDBTableView = nullptr;
    QLineEdit* NameEdit = nullptr;
    QPushButton *DelBtn = nullptr, *OkBtn = nullptr, *ExitBtn = nullptr;
    void DelBtnClick();

private:
    void ShowCurrent();
    db::TDataSet* CDS = nullptr;
    bool FShowing = false;
};

} // namespace ormel::client::filters

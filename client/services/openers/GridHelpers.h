#pragma once
// What list windows share of their grids: the main window's look, grid mode by the record count,
// loading the whole list before an analytic operation (grouping, the rows' popup), the grid's popup
// menus with their extra items and the column menu, the "+" cell drawn as an icon, and the small
// editor and size helpers.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "db/DataSet.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QMenu;
class QAction;
class QPainter;
class QStyleOptionViewItem;
class QModelIndex;
class QWidget;
class QLineEdit;
class QComboBox;
class QAbstractItemView;
class QStatusBar;

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDBTreeList;
class TOrmelDocEdit;
class TDataSetProxy;
} // namespace ormel::ui

namespace ormel::client::services {

// One style of the main window: a background, a text colour and a font; unset parts stay.
struct TGridStyle {
    QColor Color;
    QColor TextColor;
    std::optional<QFont> Font;
};
// The styles and images the main window gives every grid.
struct TMainGridLook {
    TGridStyle GridContentStyle, GridHeaderStyle, GridFilterBoxStyle, GridContentBackgroundStyle, GridContentDisabledStyle,
        GridDisabledContentBackgroundStyle;
    QColor ReadOnlyEditColor = QColor(240, 240, 240), EditColor = QColor(Qt::white);
    QList<QIcon>* ButtonImages16 = nullptr; // the shared 16-pixel button images
    // The plug-ins of a form hear that a grid on it was grouped (the plug-in host sets it).
    std::function<void(QWidget* AForm)> SendGroupingEvent;
    // The main window's handlers that take properties out of a stored grid layout (the view's and
    // each column's).
    std::function<void(QStringList&AProperties)> ClearGridStoredProperties, ClearItemStoredProperties;
};
TMainGridLook& MainGridLook();

void ApplyMainGridStyles(ui::TOrmelGridDBTableView& AView);
// The view follows its data mode, then takes the main styles.
void SetupGridView(ui::TOrmelGridDBTableView& AView);
void SetGridViewEditStyle(ui::TOrmelGridDBTableView& AView, bool AEditable);
// The tree lists' content and header styles; the second form with the content background behind
// the rows.
void ApplyMainTreeListStyles(ui::TOrmelDBTreeList& ATreeList);
void ApplyMainTreeListStyles2(ui::TOrmelDBTreeList& ATreeList);
// A view without a stored-properties handler of its own takes the main window's, and every column
// the main window's column handler.
void SetGridStoredPropsHandlers(ui::TOrmelGridDBTableView& AView);
// The status bar's message with the simple panel on (the property "SimplePanel"), else its first
// three labels.
void SetStatusBarTexts(QStatusBar* AStatusBar, const QString& AText1, const QString& AText2, const QString& AText3);
// Grid mode on while rows are still on the server beyond the limit (1000 when 0 or less).
void SetGridModeByRecordCount(db::TDataSet* ADataSet, ui::TOrmelGridDBTableView* AView, int ARecordLimit);

// Loads the rest of a list before an analytic operation, asking first; False when it asked (the
// operation is left to the user's next try), True when nothing was missing.
bool PrepareListForAnalytics(ui::TOrmelGridDBTableView& AView, QString& AStatusText);
// The hit-test codes of the records' area, where the rows' popup needs the whole list.
enum : int { htRecordsFirst = 205, htRecordsLast = 208 };
bool PrepareGridPopup(ui::TOrmelGridDBTableView& AView, int AHitTest, QString& AStatusText);
// The program-wide grouping hook: the whole list first, then the plug-ins of the grid's form.
void GridGroupingProc(ui::TDataSetProxy& ADataController);

// Only a "+" cell: its bounds filled and icon 48 of the button images centred; true when drawn.
bool DrawPlusCellAsIcon(QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex);

// The popup-menu component of a grid: three built-in menus (0 the column headers', 1 the group
// rows', 2 the footer's) and the rows' own popup, which opens only when OnPopup allows it.
class TGridPopupMenu : public QObject {
public:
    enum : int { htColumnHeader = 100, htFooter = 120, htGroupRow = 207, htCell = 206 };
    explicit TGridPopupMenu(ui::TOrmelGrid* AGrid, QObject* AOwner = nullptr);
    ~TGridPopupMenu() override;
    ui::TOrmelGrid* Grid() const { return FGrid; }
    int BuiltInMenuCount() const { return 3; }
    QMenu* BuiltInMenu(int AIndex) const;
    QMenu* RowsMenu = nullptr; // the window's popup of the rows, not owned
    std::function<bool(int AHitTest)> OnPopup;
    // The menu a hit test opens (none when OnPopup refuses).
    QMenu* MenuFor(int AHitTest);
    void Popup(int AHitTest, const QPoint& AGlobalPos);

private:
    ui::TOrmelGrid* FGrid;
    QMenu* FMenus[3];
};

// Shows or hides all the columns of a grid popup-menu component's grid.
class TVirtualObject_GridMenu : public QObject {
public:
    explicit TVirtualObject_GridMenu(QObject* AOwner)
        : QObject(AOwner)
    {
    }
    TGridPopupMenu* GridMenu = nullptr;
    std::function<void()> ChangeColumnEvent;
    void ShowAllItem();
    void HideAllItem();
};

// An item appended to built-in menu 0 .. 2; False for another index.
bool AddGridPopupMenuItem(
    TGridPopupMenu* AMenu, int ATag, const QString& ACaption, int AMenuIndex, const std::function<void()>& AHandler);
// The column items of built-in menu 0: restore the default, show all, hide all.
bool AddGridColumnMenuItems(TGridPopupMenu* AMenu, int ATag, const std::function<void()>& AChangeColumnEvent,
    const std::function<void()>& ARestoreHandler, QObject* AForm);

// Sizes by the forms' scaling percentage, multiplied before divided.
int ScaledSize(int AValue);
int UnscaledSize(int AValue);
void SetEditReadOnly(QLineEdit* AEdit, bool AReadOnly);
void SetDocEditReadOnly(ui::TOrmelDocEdit* ADocEdit, bool AReadOnly);
// The items of a check combo box (a combo whose items carry a check state) that are checked.
int CountCheckedItems(const QComboBox* ACombo);
QColor GetEditColor(bool AReadOnly);
// Hides (and keeps out of the column chooser) the columns whose field the dataset lacks.
void HideMissingFieldColumns(ui::TOrmelGridDBTableView& AView, db::TDataSet* ADataSet = nullptr);
int GetFormatReportID(db::TDataSet* ADataSet);
// Sum editors take a comma while they have the focus; the separator before is put back after.
void SetCommaDecimalSeparator();
void RestoreDecimalSeparator();
// The program's currency string: "р." from start-up to the end, the one before given back then.
QString CurrencyString();
QString StartCurrencyString();
void SetRubleCurrencyString();
void RestoreCurrencyString();
void SetCurrentDirToExe();
// A drop-down narrower than its box gets the box's width.
void FitLookupDropDownWidth(QComboBox* ACombo);
// A panel at the bottom of its window (at ATop when not 0), or hidden.
void ShowBottomPanel(QWidget* APanel, bool AVisible, int ATop);
void SetListViewReadOnly(QAbstractItemView* AView, bool AReadOnly);
// The user card (view mode) of a user column's value; False for other columns.
bool OpenUserCardFromColumn(ui::TOrmelGridDBTableView& AView, int AColumn);
// The rows a user selected in a grid: how many, the keys of their records (ascending, empty keys left out), and
// selecting the rows of given keys instead.
int SelectedRowCount(ui::TOrmelGridDBTableView& AView);
std::vector<int> SelectedKeys(ui::TOrmelGridDBTableView& AView, const QString& AKeyField = QStringLiteral("ID"));
void SelectKeys(ui::TOrmelGridDBTableView& AView, const std::vector<int>& AKeys, const QString& AKeyField = QStringLiteral("ID"));

// The component a popup menu was opened on (a grid's table view), kept on the menu until it opens again.
void SetPopupComponent(QMenu* AMenu, QObject* AComponent);
QObject* PopupComponent(const QMenu* AMenu);

} // namespace ormel::client::services

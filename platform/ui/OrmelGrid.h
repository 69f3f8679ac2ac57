#pragma once
// The grid of register lists, journals and detail tables: a view over a dataset through the one model
// and proxy (sorting, grouping with group rows, a footer with summaries), the design layout kept so the
// user can return to it, and the user's layout stored and restored under a storage name through the
// form-settings stores (kind 1).
#include "ui/ColumnState.h"
#include "ui/Hooks.h"

#include <QTreeView>
#include <QWidget>

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {

class TOrmelGrid;

// Loads or saves one layout by name: the grid's own handlers instead of the storage hooks.
using TRestoreStorageEvent = std::function<void(QObject* ASender, const QString& AName, QByteArray& AStream)>;
using TStoreStorageEvent = std::function<void(QObject* ASender, const QString& AName, QByteArray& AStream)>;

// What a column edits with beyond its field: the editor kind by its class name
// ("TcxCalcEditProperties", "TcxCurrencyEditProperties", "TcxDateEditProperties",
// "TcxTextEditProperties"; empty: none named) and the thousands separator of a calculator column.
struct TOrmelGridColumnProperties {
    QString PropertiesClassName;
    bool UseThousandSeparator = false;
    // Takes names out of the column's stored properties (see the view's).
    std::function<void(QStringList& AProperties)> OnInitStoredProperties;
};

// The table view bound to a dataset; its columns are the visible fields.
class TOrmelGridDBTableView : public QTreeView {
public:
    explicit TOrmelGridDBTableView(QWidget* AParent = nullptr);
    ~TOrmelGridDBTableView() override;

    void SetDataSet(db::TDataSet* ADataSet);
    db::TDataSet* DataSet() const;
    TDataSetModel& Model() { return *FModel; }
    TDataSetProxy& DataController() { return *FProxy; }
    const TDataSetProxy& DataController() const { return *FProxy; }

    // Ends the design: the layout now is the one RestoreDefaultColumnSettings returns to.
    void Loaded();
    void RestoreDefaultColumnSettings();
    const QByteArray& DefaultColumnSettings() const { return FDefaultColumnSettings; }

    int LayoutVersion = 1;
    bool FooterVisible = false;
    bool GroupByBoxVisible = false;
    bool ColumnFiltering = false;
    bool IncSearch = false;
    bool GridMode = false; // records are fetched by pages from the server
    std::function<void()> OnSortingChanged; // set: the data controller sorts by itself

    // Whether the user may show a column; a column that may not be shown is hidden and not filtered.
    bool ColumnAvailable(int AColumn) const;
    void SetColumnAvailable(int AColumn, bool AAllowed);
    bool ColumnFilterable(int AColumn) const;
    std::function<void()> OnLayoutChanged; // footer and group box follow
    TOrmelGridColumnProperties& ColumnProperties(int AColumn);
    // The properties a stored layout keeps of every column: "Index", "Width", "Visible", "SortOrder",
    // "GroupIndex". A name the view's handler, then the column's, takes out is stored as the design
    // has it, so a restored layout brings the design's value back.
    std::function<void(QStringList& AProperties)> OnInitStoredProperties;
    void ClearStoredProperties(TGridLayout& ALayout);
    bool CellHints = false; // a cell whose text does not fit shows it as a hint

    void ExpandGroups();

protected:
    void currentChanged(const QModelIndex& ACurrent, const QModelIndex& APrevious) override;
    bool viewportEvent(QEvent* AEvent) override;
    bool event(QEvent* AEvent) override;

public:
    void scrollTo(const QModelIndex& AIndex, ScrollHint AHint = EnsureVisible) override;

private:
    void AfterReset();
    void ShowCursor(); // the dataset's current record becomes the grid's current row
    bool FFollowing = false;
    bool FShowing = false;
    std::unique_ptr<TDataSetModel> FModel;
    std::unique_ptr<TDataSetProxy> FProxy;
    QByteArray FDefaultColumnSettings;
    std::vector<int> FUnavailable;
    std::vector<TOrmelGridColumnProperties> FColumnProperties;
    TGridLayout FKeptColumns; // across a close and open of the dataset
};

class TOrmelGridProperties {
public:
    explicit TOrmelGridProperties(TOrmelGrid& AOwner)
        : FOwner(AOwner)
    {
    }
    QString StorageName;
    bool AutoRestore = true;
    bool AutoStore = true;
    // this grid does not call the program-wide grouping hook
    bool NotUseGlobalGroupingProc() const;
    void SetNotUseGlobalGroupingProc(bool v);
    TRestoreStorageEvent OnRestoreFromStorage;
    TStoreStorageEvent OnStoreToStorage;

    void StoreCustomGrid(TOrmelGridDBTableView* AGridView, const QString& AStorageName);
    void RestoreCustomGrid(TOrmelGridDBTableView* AGridView, const QString& AStorageName);
    void StoreCurrentGrid();
    void RestoreCurrentGrid(bool AFromDefault);
    bool InRestoringGrid() const { return FInRestoringGrid; }
    bool IsRestoringDefault() const { return FIsRestoringDefault; }

private:
    TOrmelGrid& FOwner;
    bool FInRestoringGrid = false, FIsRestoringDefault = false;
};

class TGridFooter;

class TOrmelGrid : public QWidget {
public:
    explicit TOrmelGrid(QWidget* AParent = nullptr);
    ~TOrmelGrid() override;

    TOrmelGridDBTableView* ActiveView() const { return FView; }
    TOrmelGridProperties& OrmelProperties() { return FProperties; }
    QWidget* Footer() const;

    // Grid updates: BeginUpdate nests; EndGridUpdates ends all of them.
    void BeginUpdate();
    void EndUpdate();
    bool UpdateLocked() const { return FUpdateCount > 0; }
    friend bool EndGridUpdates(TOrmelGrid& AGrid);

private:
    TOrmelGridProperties FProperties;
    TOrmelGridDBTableView* FView;
    TGridFooter* FFooter;
    int FUpdateCount = 0;
};

// A view over a dataset keeps the dataset's current record as its current row (AFollowing is set
// meanwhile, so the move is not sent back), and the dataset follows the row the user picks.
void FollowCursor(QAbstractItemView& AView, const QModelIndex& AIndex, bool& AFollowing);
void MoveCursor(db::TDataSet* ADataSet, int ASourceRow); // -1 (a group row): stays

// Grid helpers of the register lists.
bool EndGridUpdates(TOrmelGrid& AGrid); // false, always
void AdjustViewToGridMode(TOrmelGridDBTableView& AView);
void ResetGridView(TOrmelGridDBTableView& AView);
// The column's field name as the dataset writes it; for a lookup field its key fields.
QString GetColumnFieldName(TOrmelGridDBTableView& AView, int AColumn);
void SetColumnAvailable(TOrmelGridDBTableView& AView, int AColumn, bool AAllowed, bool AShowNow);
int FindColumnIndexByFieldName(TOrmelGridDBTableView& AView, const QString& AFieldName);
void EnableGridIncSearch(TOrmelGridDBTableView& AView, int AKey);

} // namespace ormel::ui

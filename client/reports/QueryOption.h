#pragma once
// The query library: the list of stored queries by theme (run or manage mode, or a plug-in's query
// type), the bulk update of queries from their files; the result window is in QueryResult.h.
#include "client/reports/ShowQueryParamForm.h"
#include "ui/OrmelForm.h"

#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QMenu;
class QToolBar;
class QLineEdit;
class QPushButton;
class QPlainTextEdit;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db
namespace ormel::client {
class TOrmelClientDataSet;
}
namespace ormel::client::plugins {
class TPluginQueryLibraryFormHost;
}
namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::reports {

// The client's settings file (Ormel.ini) the library remembers its last query in; the program sets it.
QString& QueryLibraryIniFile();

class TQueryOptionFrm : public ui::TOrmelForm {
public:
    explicit TQueryOptionFrm(QWidget* AParent = nullptr);
    ~TQueryOptionFrm() override;

    bool Init(int Mode, QString Caption, QString ATypeGUID, int IconIndex, int IconType);
    void CanQuery();
    void actExecuteExecute();
    void actDeleteExecute();
    // The query editor for a new query (AMode 3) or the current one (2); true when it closed with OK.
    bool EditQuery(int AMode);
    // Updates the library's queries from the query files of the folder (names "<id>_<text>.xml").
    void BulkImport(const QString& AFolder);
    // the folder the bulk import reads (empty: cancelled); a test may answer it
    std::function<QString(const QString& ATitle)> FolderDialog;
    void SaveLastPosition();
    // The theme box: its list (themes of this library's type), a chosen theme narrows the queries.
    void FillThemeLookup();
    int ThemeID() const; // 0: none chosen
    void SetThemeID(int ATheme);
    void ThemeLookupChange();
    void actShowAllThemesExecute();
    void actShowQueryThemeFormExecute();
    QString IniSection() const;

    db::TDataSet* CDS = nullptr;
    QString TypeGUID;
    bool ForManage = false;
    bool actExecuteCanEnable = false, actInsertCanEnable = false, actEditCanEnable = false, actDeleteCanEnable = false;
    bool actInsertCanVisible = true, actEditCanVisible = true, actDeleteCanVisible = true;

    ui::TOrmelGrid* QueryGrid = nullptr;
    ui::TOrmelGridDBTableView* QueryTableView = nullptr;
    QLabel* PrimLabel = nullptr;
    QPlainTextEdit* PrimDbEdit = nullptr;
    QComboBox* ThemeLookup = nullptr;
    QPushButton *ThemeBookBtn = nullptr, *AllThemesBtn = nullptr;
    QPushButton *ExecuteBtn = nullptr, *InsertBtn = nullptr, *EditBtn = nullptr, *DeleteBtn = nullptr, *BulkImportBtn = nullptr,
                *ExitBtn = nullptr;
    QToolBar* ActionToolBar1 = nullptr; // the plug-ins' buttons
    QMenu* GridPopupMenu = nullptr;
    QObject* RegisteredActions = nullptr; // the plug-ins' actions
    plugins::TPluginQueryLibraryFormHost* PluginHost() const { return FPluginHost.get(); }

    bool CloseQuery() override;

private:
    void ShowPrim();
    void UpdateActions();
    std::unique_ptr<plugins::TPluginQueryLibraryFormHost> FPluginHost;
    bool FPluginsAttached = false;
};

} // namespace ormel::client::reports

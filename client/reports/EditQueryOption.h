#pragma once
// The query editor: one library query with its description, its SQL text and the settings of each
// parameter the text names between delimiters; it parses the text into the parsed text and the
// parameter rows, runs the unsaved query, saves it with its parameters in one call and writes and
// reads the query file. The bulk import drives it unseen, every check then raised as an error.
#include "ui/OrmelForm.h"

#include <memory>

class QAction;
class QComboBox;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolBar;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db
namespace ormel::ui {
class TOrmelDBTextEdit;
class TOrmelDBMemo;
class TOrmelDBCheckBox;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::plugins {
class TPluginQueryEditorFormHost;
}

namespace ormel::client::reports {

// The library row of a query and its parameters in the client's datasets, both read anew.
void OpenQueryRows(int AQueryID);

// The template of a query whose one row and one column is an XML document.
QString XMLQueryTemplate();

class TEditQueryOptionFrm : public ui::TOrmelForm {
public:
    explicit TEditQueryOptionFrm(QWidget* AParent = nullptr);
    ~TEditQueryOptionFrm() override;

    // Mode 2 edits the current row of CDS, mode 3 adds a query (ThemeID -1: none chosen).
    void Init(db::TDataSet* CDS, int AMode, int ThemeID, const QString& ATypeGUID);
    // Reads a query file into the editor; an empty name asks for it.
    void LoadQuery(const QString& AFileName);

    void actParseQueryExecute();
    bool actSaveExecute(); // true: nothing is left unsaved (the editor closes with OK)
    void actCancelExecute();
    void actExecQueryExecute();
    void actSaveToFileExecute();
    void actLoadFromFileExecute();
    void XML1Click();
    bool Validate();

    int ID = 0, Mode = 0;
    QString TypeGUID;
    int GenPid = -1;
    bool MemoChanged = false, NewParametr = false;
    int ParamTag = 0;
    bool SilentMode = false, IsSaveClick = false, IsExitClick = false;

    db::TDataSet *SpQueryEditCDS = nullptr, *SpQueryParamsCDS = nullptr;
    std::unique_ptr<db::TDataSource> SpQueryEditDS, SpQueryParamsDS;

    ui::TOrmelDBTextEdit *NameEd = nullptr, *DelimiterEd = nullptr, *IdNameEd = nullptr, *ResultFileNameEdit = nullptr,
                         *cxDBTextEdit1 = nullptr;
    ui::TOrmelDBLookupComboBox *ThemeLookup = nullptr, *RepObjLookup = nullptr, *TypeParamLookup = nullptr;
    ui::TOrmelDBMemo *PrimDBMemo = nullptr, *SqlMemo = nullptr, *cxDBMemo1 = nullptr, *SpravMemo = nullptr;
    ui::TOrmelDBCheckBox *DelimiterCheck = nullptr, *ParamIsReq = nullptr;
    QPlainTextEdit* ScriptMemo = nullptr;
    QMenu* PopupMenu = nullptr;
    QAction* XML1 = nullptr;
    QFrame* PanelWarning = nullptr;
    QLabel *cxLabel2 = nullptr, *PluginInfoLabel = nullptr;
    QComboBox* ParamNameCombo = nullptr;
    QToolBar *ActionToolBar1 = nullptr, *ActionToolBar2 = nullptr;
    QAction *actLoadFromFile = nullptr, *actSaveToFile = nullptr, *actExecQuery = nullptr, *actSave = nullptr,
            *actCancel = nullptr, *actParseQuery = nullptr;
    QFileDialog *OpenDlg = nullptr, *SaveDlg = nullptr;
    QObject* RegisteredActions = nullptr; // the plug-ins' actions
    plugins::TPluginQueryEditorFormHost* PluginHost() const { return FPluginHost.get(); }

protected:
    void done(int AResult) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    bool Check(bool AOK, const QString& AText, QWidget* AFocus = nullptr);
    void SyncText();
    void FillParamList();
    void SwitchSpravReadOnly();
    void TypeParamChanged();
    void CancelChanges();
    bool FSyncing = false;
    std::unique_ptr<plugins::TPluginQueryEditorFormHost> FPluginHost;
    bool FPluginsAttached = false;
};

} // namespace ormel::client::reports

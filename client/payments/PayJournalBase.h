#pragma once
// What the payment and capital-repair journals share: the list's tool buttons, the grid and its status
// bar, the list read through a system query with the journal's conditions, the record count, the
// unsaved-changes question before a run and on closing, the save of the edited rows and the filter
// window. Each journal keeps its own buttons, editors, rights and runs.
#include "client/forms/FormDecl.h"
#include "ui/OrmelForm.h"

#include <QSize>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStatusBar;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDataEditor;
} // namespace ormel::ui

namespace ormel::client::forms {
struct TListDecl;
}

namespace ormel::client::payments {

class TPayJournalBase : public ui::TOrmelForm {
public:
    // AQueryKind: the system query the list is read with.
    TPayJournalBase(int AQueryKind, QWidget* AParent);
    ~TPayJournalBase() override;

    db::TDataSet* CDS = nullptr;
    bool ForChoose = false, CanEditMode = false, ReadOnlyFlag = false;
    QString FilterSTR;

    QPushButton *FilterBtn = nullptr, *ClearFilterBtn = nullptr, *ExportBtn = nullptr, *RefreshBtn = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel *StatusCountPanel = nullptr, *StatusFilterPanel = nullptr;

    // A command's step: an error is shown, an abort says nothing.
    static void Guarded(const std::function<void()>& AStep);

    int SelectedRowCount() const;
    bool HasUnsavedChanges() const;
    // The unsaved-changes question before a run: false stops it.
    bool AskSaveBeforeRun();

    virtual void CanEdit() = 0;
    virtual bool Save() = 0;
    virtual bool ApplyFilter(const QString& AWhereSQL, const QString& AFilterText) = 0;
    virtual void ExportBtnClick(int AFormat) = 0;
    virtual void FilterBtnClick() = 0;

    void RecordCount();
    void Refresh();
    void ClearFilterBtnClick();
    // The register's filter window over the list, the caller's condition kept under its own; the
    // selection is cleared first.
    void ReestrFilterClick(int AReestr, const QString& AWhereSQL = QString());
    // " Записей: N", followed by " (выделено: K)" while rows are selected.
    void ShowCountWithSelection();

    bool CloseQuery() override;

protected:
    struct THourglass {
        THourglass();
        ~THourglass();
    };
    static const QString kSumFormat;
    static const QString kMultiRows;

    void OnClick(QPushButton* AButton, std::function<void()> AStep);
    // The key presses the button while it is shown and enabled.
    void AddShortcut(const char* AKeys, QPushButton* AButton);
    // The list's tool buttons in this order: filter, clear the filter, export, refresh.
    std::vector<forms::TNode> ListToolButtons();
    // A row of them, then the journal's own buttons on the right.
    forms::TNode ListToolPanel(std::vector<forms::TNode> AOwn);
    // Their steps once the layout is built: the filter window (Ctrl+F), the list without the filter
    // (Ctrl+D), the export menu and a new read (F5).
    void ConnectListTools();
    // After the layout is built: the grid's view, its storage and the status bar's panels.
    void SetupJournalView(const QString& AViewName, const QString& AStorageName);
    void SetupExportMenu(QPushButton* AButton);
    // Ctrl+F, Ctrl+D, F5 and Ctrl+E press these buttons.
    void SetupJournalKeys(QPushButton* AFilter, QPushButton* AClear, QPushButton* ARefresh, QPushButton* AExport);
    // A second journal window a little lower and to the right of the previous one.
    void PlaceAfter(QWidget* APrevious, QSize ASize);
    // The list with the journal's conditions (empty ones left out); the columns on the first read.
    bool ReadJournal(std::initializer_list<QString> AConditions, const QString& AFilterText);
    virtual void SetupColumns() = 0;
    // The declared columns the list has, the hidden ones hidden, the sums formatted and painted.
    void ApplyJournalColumns(forms::TListDecl AGrid, std::initializer_list<const char*> AHidden,
        std::initializer_list<const char*> ASums, const char* AStateField);
    bool ApplyFilterAndShow(const QString& AWhereSQL, const QString& AFilterText);
    // The first read of a journal window: the filter given (then the row AInitID when there is one), else
    // the one row AInitID; the status bar and the count after a read. AEmptyWhenRefused: a filter that
    // could not be read opens the list empty.
    bool OpenByFilterOrID(int AInitID, const QString& AWhereSQL, const QString& AFilterText, bool AEmptyWhenRefused);
    // The journal's filter window by its class; AUnavailable when it cannot be opened.
    void RunFilterWindow(const QString& AClass, const QString& AUnavailable);
    // The journal's register filter: the window of the register's query kind, the register's and the
    // sub-register's conditions added by the dispatcher.
    void RunRegisterFilter(int AReestrID, int ASubReestrID);
    // Finishes the editors, posts and applies; a refused post throws.
    bool PostAndApply(std::initializer_list<ui::TOrmelDataEditor*> AEditors);
    // The closing question is asked only when this holds.
    virtual bool AskOnClose() const { return HasUnsavedChanges(); }

    void showEvent(QShowEvent* AEvent) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

    std::unique_ptr<db::TDataSource> FDS;

private:
    int FQueryKind;
    bool FColumnsApplied = false;
};

} // namespace ormel::client::payments

#pragma once
// The universal reference-book window: browse, choose and edit any flat book of the reference-book
// module, shaped by the book's rows (SprSetup) — its columns, restrictions, master and base filter.
// Rows are added and changed through the record dialog, deleted after a question (the book's delete
// guard may refuse), and stay cached in the book's dataset until "Запомнить" sends them with the
// register-type links in one server call. In choose mode "Выбрать" fills the choice record.
#include "client/forms/DialogDecl.h"
#include "client/refbooks/SprSetup.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelForm.h"

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

namespace ormel::db {
class TDataSource;
class TClientDataSet;
} // namespace ormel::db

namespace ormel::ui {
class TLookupCombo;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class TSprCellDelegate;

// A look-up whose owner narrows its list while it is dropped down.
class TSprPopupCombo : public ui::TLookupCombo {
public:
    using ui::TLookupCombo::TLookupCombo;
    std::function<void()> BeforePopup, AfterPopup;
    void showPopup() override;
    void hidePopup() override;
};

// The record dialog: the code (always proposed), the name (one line or a memo), the extra column, the
// full name, the street prefix and the genitive name; for the books that have them, the subject by its
// code, the library query and the default formula (the grid edits no cells, so they are edited here).
class TSprEditForm : public forms::TDialogForm {
public:
    explicit TSprEditForm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    QLineEdit *IDEdit = nullptr, *NameEdit = nullptr, *C3Edit = nullptr, *FullNameEdit = nullptr, *NameRPadegEdit = nullptr,
              *SubjEdit = nullptr;
    QPlainTextEdit* NameMemo = nullptr;
    QLabel *C3Label = nullptr, *FullNameLabel = nullptr, *NameLabel = nullptr, *SubjLabel = nullptr, *SubjNameLabel = nullptr,
           *QueryLabel = nullptr, *FormulaLabel = nullptr;
    QWidget *StreetPrefixPanel = nullptr, *NamePadegPanel = nullptr, *C3Panel = nullptr, *FullNamePanel = nullptr,
            *SubjPanel = nullptr, *QueryPanel = nullptr, *FormulaPanel = nullptr,
            *BookFieldsPanel = nullptr; // the book's own fields its rows need (numbers and look-ups)
    QPushButton* SubjBtn = nullptr;
    ui::TLookupCombo *SpStreetPrefixEdit = nullptr, *FormulaEdit = nullptr;
    TSprPopupCombo* QueryEdit = nullptr;
    // Asked before "Применить" closes the dialog; false keeps it open.
    std::function<bool()> OnApply;
    // The name in use (the memo's or the line's).
    QString NameText(bool AWithMemo) const;
    // The full name taken from the name: shown selected, and selected again whenever the full name gets the
    // focus until the clerk changes it, so that typing replaces the copy instead of adding to it.
    void ShowCopiedFullName(const QString& AText);
    void ForgetCopiedFullName() { FCopiedFullName.clear(); }

protected:
    bool OkBtnClick() override { return !OnApply || OnApply(); }
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    QString FCopiedFullName;
};

class TSprFrm : public ui::TOrmelForm {
public:
    explicit TSprFrm(QWidget* AParent = nullptr);
    ~TSprFrm() override;

    // The plain form and the form with the extra typed column (the contract's two entries).
    bool Init(QString SpTable, QString Caption, int InitID, bool ForChoose, int Level, int MasterID, int Np, int PlanStruct,
        db::TDataSet* SpCDS);
    bool InitC3(QString SpTable, QString Caption, QString C3Name, QString C3Type, QString C3Caption, QString C3CaptionFull,
        int InitID, bool ForChoose, int MasterID, int PlanStruct, db::TDataSet* SpCDS);

    // State of the window (the book's set-up decides most of it).
    db::TDataSet* CDS = nullptr;
    db::TDataSource* DS = nullptr;
    QString SpTableName, AdmTableName;
    int InitID = -1, Uroven = 0, MasterID = -1, Np = -1, PlanStruct = -1;
    bool ForChoose = false;
    bool C3 = false;
    QString C3Name, C3NameFull, C3Type, C3Caption;
    bool WithMemo = false, CanEditMode = false, IsDisableAddTable = false, IsDisableDelTable = false;
    QString EmptyFilterStr, FilterSQL, SaveFilter;
    bool SaveFiltered = false;
    int Mode = 0, MaxID = 0, GenID = 0;
    QString Area, KvartalMask;
    bool CanReestrListVisible = false, FReestrListVisible = false, FFindPanelVisible = false, FFilterPanelVisible = false;
    std::unique_ptr<db::TClientDataSet> _SpTypeIDListCDS;

    // Components.
    QToolBar* ActionToolBar1 = nullptr;
    QWidget *MasterPanel = nullptr, *SpNPPanel = nullptr, *SpTypeIDListPanel = nullptr, *FindPanel = nullptr;
    QLabel *MasterLabel = nullptr, *NPLabel = nullptr;
    ui::TLookupCombo *MasterDBLEdit = nullptr, *NPEdit = nullptr;
    QPushButton *MasterBtn = nullptr, *NPBtn = nullptr, *EditReestrBtn = nullptr;
    QLineEdit* FindEdit = nullptr;
    ui::TOrmelGrid *cxGrid = nullptr, *ReestrGrid = nullptr;
    ui::TOrmelGridDBTableView *Grid = nullptr, *ReestrTableView = nullptr;
    QPushButton *SaveChangeBtn = nullptr, *CancelChangeBtn = nullptr, *CloseBtn = nullptr;
    QAction *actInsert = nullptr, *actDelete = nullptr, *actEdit = nullptr, *actFind = nullptr, *actShowHideReestrPanel = nullptr,
            *actFilterPanel = nullptr, *actExport = nullptr, *actSelect = nullptr, *actEditReestrList = nullptr,
            *actSaveChange = nullptr, *actCancelChange = nullptr, *actClose = nullptr, *actMaster = nullptr, *actNP = nullptr;
    TSprEditForm* EditForm = nullptr;
    TSprCellDelegate* CellDelegate = nullptr; // names of key columns, check boxes of Y/N columns

    // The window's steps, public for its callers and checks.
    virtual void SetupSpr();
    void BuildMasterFilter();
    void ApplyFilter();
    void SetBrowseMode();
    // AFocus: the dialog's editor to start in (the name when none).
    bool ShowEditForm(int AMode, QWidget* AFocus = nullptr);
    // The code proposed for a new row: the generator's, or the largest code plus one when the
    // generator lags behind (the question after the save repairs it).
    int GetNewCode();
    bool ApplyEditForm();
    virtual bool SaveChanges();
    void CancelChanges();
    bool DeleteRecord();
    bool SelectRecord();
    bool IsChanged() const;
    // The datasets "Запомнить" sends in one call (the book, its values, the register-type links).
    virtual std::vector<db::TClientDataSet*> SavedDataSets() const;
    void DropChanges();
    void UpdateActions();
    void ShowReestrPanel(bool AShow);
    void EditReestrList();
    void ChooseMaster();
    void ChooseNp();
    // The rows the grid shows (the dataset's filter and the grid's own filter of deleted rows).
    int GridRowCount() const;
    bool DeletedRowsHidden() const { return FHideDeleted; }
    void SetDeletedRowsHidden(bool AHide);
    // The text the grid shows in a row's column (a key column: the name it points at).
    QString CellText(int ARow, const QString& AField) const;
    bool IsFlagColumn(const QString& AField) const;
    // Switches a check-box column of the current row ("Y" and "N") and posts it; false when the book
    // may not be edited or refuses the switch (said why).
    bool ToggleFlag(const QString& AField);
    // The grid's rows into a spreadsheet, as they are shown.
    bool ExportToExcel();
    // The subject the book's row refers to (Subj_ID, or the payment system's subject of a budget code)
    // and the field of its name; empty when the book has none.
    QString SubjField, SubjNameField;
    // The code typed in the dialog looked up on the server: true when it is empty or a subject's (its name
    // shown); else the dialog keeps the focus there with the hint to cancel.
    bool CheckSubjectCode();
    // The subjects' list in choose mode on the dialog's code, when the program has that list.
    bool ChooseSubjectInDialog();

protected:
    bool CloseQuery() override;
    // The columns any book of the window may carry, in order.
    virtual const QStringList& ColumnFields() const { return SprColumnFields(); }
    virtual void AfterEditForm() { }
    // Whether a column of the book's field AField is shown; every field the window knows by default.
    virtual bool ShowsColumn(const QString& /*AField*/) const { return true; }
    void ApplyColumns();
    TSprFilterInput FilterInput() const;
    void ComposeBaseFilter();
    void Reread();
    // The dialog's subject, query and formula editors for the book's fields.
    void SetupSpecialEditors();
    // The query list narrowed to the theme of the register kinds while it is dropped down.
    void NarrowQueries();
    void WidenQueries();
    QString FCheckedSubjCode, FSubjName;
    bool FSubjFound = true;
    bool StartC3(const QString& ASpTable, const QString& ACaption, const QString& AC3Name, const QString& AC3Type,
        const QString& AC3Caption, const QString& AC3CaptionFull, int ALevel, int AInitID, bool AForChoose, int AMasterID,
        int ANp, int APlanStruct, db::TDataSet* ASpCDS);
    bool FInSetup = false;
    bool FMasterShown = false;
    // A list filter that fails: the base filter instead when true, else the list goes unfiltered.
    bool FailedFilterKeepsBase = true;
    void showEvent(QShowEvent* AEvent) override;

private:
    bool Start();
    void SetMasterEditable(bool AEditable);
    void CopyNameToFullName();
    // The record dialog's editors of the book's own fields: made for the book at set-up, loaded and written
    // with the name.
    struct TBookFieldEditor {
        QString Field;
        QWidget* Editor = nullptr; // a QLineEdit for a number, a ui::TLookupCombo for a look-up
    };
    std::vector<TBookFieldEditor> FBookFields;
    void SetupBookFields();
    void LoadBookFields(bool AFromRow);
    void WriteBookFields();
    std::vector<QByteArray> FColumnNames;
    std::function<void(db::TDataSet&)> FPrevAfterScroll; // the book's own, given back at the end
    bool FScrollHooked = false;
    bool FHideDeleted = false;
    TSprSearch FSearch;
};

// Whether the current row of a book may be chosen; fills the choice record's ID, names, Other and
// Code (its Choose is the chooser's to set).
bool CheckSprRecordForChoice(db::TDataSet* ADataSet);

} // namespace ormel::client::refbooks

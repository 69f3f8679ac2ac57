#pragma once
// What the accruals form of a contract or subject and the capital-repair contributions form of a premises
// share: the subject panel over the operations grid, the button bar with its operations menu, the edit panel
// under the grid, the totals box on the right; the reopening of the rows for a where text, the subject filter
// of the list, the selection, the refresh button and the card's named commands; the attaching to a card, the
// rows a deletion takes, the focus after an addition, the rows' look and the stop of the totals threads. Each
// form adds its editors, its menu items, its totals and what its rows mean.
//
//   T_krNachPlatFrm::T_krNachPlatFrm(QWidget* AParent)
//       : TNachPlatFrame({.Name = "_krNachPlatFrm", .Caption = ..., .SubjCaption = QStringLiteral("Оператор"),
//             .WindowName = "Tek_krNachPlatFrm", .ButtonsBelowGrid = false}, AParent)
//   { ... Build(*this, layout, EditPanel, DS); ... Registered(); }
#include "client/forms/FormDecl.h"
#include "client/services/core/StoredProcs.h"
#include "ui/OrmelForm.h"

#include <QColor>
#include <QString>
#include <QStyleOptionViewItem>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QMenu;
class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::datasets {
class IOwningWindow;
}

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::payments {

// The look of an operations row: font colour by main kind and type, background by register and state.
struct TNachPlatRowLook {
    QColor Font, Background;
    bool StrikeOut = false, Italic = false;
};

// What both forms' totals threads share: the pool their connections come from (set on the main thread before
// start), the finished and stopped flags, and the stop from the form's thread, which cancels the statements in
// flight on the server; the connections go back to the pool clean once the thread ends.
class TNachPlatItogThread : public QThread {
public:
    std::shared_ptr<services::TServerReaderPool> Pool;
    std::atomic<bool> FinishFlag {false};
    std::atomic<bool> Stopped {false};
    void Stop();

protected:
    services::TServerReaderPool::TCancelSet Running;
};

// The small readers both forms' rules use on the rows.
namespace nachplat {
int Int(const db::TDataSet* ADataSet, const char* AField);
void Put(db::TDataSet* ADataSet, const char* AField, const Variant& AValue);
bool Editing(const db::TDataSet* ADataSet);
int Changes(db::TDataSet* ADataSet);
// The row's font colour by its main kind and type, and its background by its state (3: struck out).
QColor KindFont(int AMainKind, int AType);
void StateLook(int AState, QColor& ABackground, bool& AStrikeOut);
// A row painted in its look's font colour, background and strike-out.
void ApplyLook(const TNachPlatRowLook& ALook, QStyleOptionViewItem& AOption);
extern const QString kUnsaved;
extern const char* const kSumFormat;
} // namespace nachplat

class TNachPlatFrame : public ui::TOrmelForm {
public:
    struct TShape {
        const char* Name; // the form's object name
        QString Caption;
        QString SubjCaption; // the subject panel's label
        const char* WindowName; // the name the form is registered under while it lives
        bool ButtonsBelowGrid = false;
        int GridStretch = 0, EditStretch = 0; // the splitter's shares of grid and edit panel; 0: Qt's own
        // The refresh button's question on unsaved rows: its second answer and the answer it starts on.
        QString RefreshNoCaption = QStringLiteral("Нет");
        int RefreshDefault = 1;
    };
    TNachPlatFrame(const TShape& AShape, QWidget* AParent);
    ~TNachPlatFrame() override;

    // The rows of the card (CDS the card's record, CDS_ the form's working copy) and the card's mode.
    db::TDataSet *CDS = nullptr, *CDS_ = nullptr;
    forms::TCardForm* CardFrm = nullptr;
    int EditMode = 1, Subj_ID = 0, TekSubjID = -1;
    int ShowSubjID = 0;
    bool IsFirstInitialized = true, IsAfterAppend = false, SubjPanelShown = false;

    // The list shows only the rows of that subject (0: all), the totals follow.
    void SetShowSubjID(int NewShowSubjID);
    virtual void RefreshItog() = 0;
    virtual void CanEdit(int AMainNPType = 0, bool AfterAdd = false, int AType_ID = 0) = 0;
    virtual bool AddOperation() = 0;
    virtual void DeleteOperations() = 0;
    int SelectedRowCount() const;
    std::vector<int> SelectedIDs() const;
    void SelectRows(const std::vector<int>& AIDs);

    // Components.
    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    QWidget *EditPanel = nullptr, *BtnPanel = nullptr, *SubjPanel = nullptr;
    QGroupBox* ItogGroup = nullptr;
    QComboBox* SubjCB = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *RefreshBtn = nullptr, *OperBtn = nullptr, *AllSubjBtn = nullptr;
    QMenu* OperMenu = nullptr;

protected:
    // The rows again, the current one kept (its ID); raises what the reading raised.
    virtual void RefreshRows(int ASaveID) = 0;
    virtual void RunOperation(QAction* AAction) = 0;
    // The last step of a constructor: the form (its window face) registered under its name and loaded.
    void Registered(datasets::IOwningWindow* AWindow);
    // The bar's layout, for a form's own buttons before its stretch.
    QHBoxLayout* BarLayout() const;
    // The user agrees to drop the list's unsaved changes (asked only when there are some).
    bool AgreeToDropChanges() const;
    // The working copy opened anew on its query with AWhere added (nothing: no rows); the controls stay
    // disabled for the caller to finish, or come back when the opening raised.
    void OpenRows(QString AWhere);
    // The subject panel's list: an empty item first, then the subjects; the first time the panel shows, the
    // constant says whether the list starts on all of them or on ACurrent.
    void FillSubjects(const std::vector<std::pair<int, QString>>& ASubjects, int ACurrent);
    // The rows painted by APaint (a selected row keeps the selection's colours), the buttons following the
    // selection; once.
    void PaintRows(std::function<void(int ARow, QStyleOptionViewItem& AOption)> APaint);
    // The card's named commands: "CanEdit", "RefreshCard".
    void RunNamedCommand(const QString& AName);
    // The editor of that name focused with its text selected.
    void FocusNamedEditor(const QString& AName);
    // The ID of the current row, 0 without one.
    int CurrentRowID() const;
    // The card's mode for the form: a card initialised again in mode 4 shows the rows as in mode 2.
    static int CardMode(const forms::TCardForm& ACard);
    // The working copy of the data module's ADataSet made under the card's alias the first time (true then).
    bool MakeCardRows(forms::TCardForm& ACard, const QString& AAlias, const QString& ADataSet, int AMode);
    // Whether the form already shows this card in this mode, so that nothing is to be initialised again.
    bool ShowsCard(const forms::TCardForm& ACard, int AMode) const;
    // The rows a deletion takes, an edit in progress cancelled first: the selected ones when two or more
    // are, else the current one.
    std::vector<int> RowsToDelete();
    // After an operation was added: the sum's editor focused while the sum is empty, else the date's.
    void FocusNewRow();
    // What CanEdit starts from: the card edits, the row is new, the list is empty, the row's type (AType when
    // given, else its ATypeField).
    struct TEditState {
        bool Editing, Added, Empty;
        int Type;
    };
    TEditState EditState(bool AfterAdd, int AType, const char* ATypeField) const;

    // Every totals thread stopped (its statements cancelled), waited for and freed.
    template <class TThread> static void StopAll(std::vector<TThread*>& AThreads)
    {
        for (TThread* t : AThreads) {
            services::StopRunAndWait(*t, [t] { t->Stop(); });
            delete t;
        }
        AThreads.clear();
    }

    db::TDataSource* DS = nullptr;
    bool FIsEvent = false, FLookApplied = false;

private:
    TShape FShape;
    datasets::IOwningWindow* FWindow = nullptr;
    forms::TNode FLayout;
    forms::TBuiltForm FBuilt;
};

} // namespace ormel::client::payments

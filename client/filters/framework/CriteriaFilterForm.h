#pragma once
// A filter window made from its declaration: tabs of criteria rows (an operator combo "<Name>ZEdit"
// beside its value editor "<Name>Edit"), the linked tables whose rows the criteria of a part test
// (one Exists each), and the bottom panel every filter window shares (negation, record limit, clear,
// the three ways to use a new filter, the free-SQL tab, the presets). The windows of contracts,
// subjects, claims, the queue and the payment journal are declarations plus the few rules of their
// own, written in the hooks.
//
// Columns and table texts come from the declaration, never from the user; values reach the text only
// through the framework's condition builders (FilterLiteral), so what the user types never changes
// what the SQL does.
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/PresetFilters.h"
#include "client/filters/framework/SavedFilters.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QAction;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ormel::ui {
class TOrmelCheckComboBox;
class TOrmelComboBox;
class TOrmelCurrencyEdit;
class TOrmelMemo;
class TOrmelDateEdit;
class TOrmelDBTreeListCombo;
} // namespace ormel::ui

namespace ormel::client::filters {

// The operator lists of the windows (the first item is the one after clearing).
enum class TOps : uint8_t {
    Text, // "Содержит", "Не содержит", "Равно", ...
    TextEq, // "Равно" first
    TextA, // Text + "Отсутствует"
    Numbers, // "=", "<>", "<", "<=", ">", ">=", "Не заполнено", "Заполнено"
    Numbers6, // without the two emptiness items
    NumbersP, // Numbers6 + "Присутствует", "Отсутствует"
    NumbersA, // Numbers + "Отсутствует"
    Codes, // Numbers + "В группе", "Не в группе"
    Refs, // "=", "<>", "Не заполнено", "Заполнено"
    RefsA, // Refs + "Отсутствует"
    Presence, // "", "Присутствует", "Отсутствует"
    PresenceLast, // "Присутствует", "Отсутствует", "" (cleared to the blank last item)
    TextG, // Text + "В группе", "Не в группе"
    YesNo, // "", "Да", "Нет"
    Filled, // "", "Заполнено", "Не заполнено"
    Term, // "", "Меньше года ...", "Больше года ...": the contract's term, no column
    Fixed, // no combo: "="
};
QStringList OperatorItems(TOps AOps);

struct TCriterionNames {
    QString Key, OpName, EditName;
};
TCriterionNames CriterionNames(const char* AName);

enum class TEditKind : uint8_t {
    Line, // a one-line text
    Codes, // a memo of codes
    TextList, // a memo of texts, in a column or separated by commas
    Number, // a number with Decimals
    Date,
    CheckList, // ticked items of a reference book
    Combo, // one of Items
    OperatorOnly, // the operator combo is the whole criterion (presence, yes/no, a fixed choice)
    OnDate, // the date of a part's on-date test, no condition of its own
};

// The journal of the mass operations' runs (the client's list, not a reference book) as the book of a
// check list: its rows are the runs, named by their date and operation.
inline constexpr const char* kMassOperJournal = "MassOperCDS";
// The users of the client's own list, as the book of a check list of users (curators).
inline constexpr const char* kUsersList = "rUsersCDS";

struct TCriterionDecl {
    // The components: "DogNum" gives DogNumZEdit and DogNumEdit; "DatZEdit1/DatDateEdit1" names both.
    // The criterion is known by its stem ("DogNum", "Dat1": the names without ZEdit, or Edit without one),
    // a criterion that is its operator combo alone ("CheckNameZEdit/") by that combo's name.
    const char* Name;
    const char* Label; // on screen
    TOps Ops;
    TEditKind Kind;
    const char* Column; // the SQL expression the criterion tests ("$M.DogNum")
    const char* Caption; // in the readable phrase
    const char* Part = ""; // "" the main part, else the key of a linked table's part
    const char* Book = nullptr; // the reference book of a check list (its Name and ID)
    int Decimals = 0;
    const char* DateDefault = ""; // DefDateMin/DefDateMax for a date that may be empty
    QStringList Items = {}; // a combo's items
    bool Cadastral = false; // a cadastral number's separators do not count
    const char* BookFilter = nullptr; // "Field=1,5": only the book's rows whose Field is one of the values
    // A check list's tree of the same book, shown in its place when the constant "<book>WithTree" is 'Y'
    // ("SpNaznCDS": "SpNaznWithTree"); it gives the ticked rows, else its key.
    const char* Tree = nullptr;
    const char* TreeCaption = nullptr; // the phrase's caption while the tree is shown, when not Caption
    bool TreeAlways = false; // the tree whatever the constant says
};

struct TTabDecl {
    const char* Name; // "MainTab"
    const char* Caption;
    std::vector<TCriterionDecl> Rows;
};

// One Exists over the rows of a linked table, made from the criteria of its part.
struct TExistsDecl {
    const char* Part;
    const char* Table; // the table text, joins included
    const char* LinkField = "Key_ID"; // the linked table's column
    const char* MainKey = "$M.ID"; // the listed row's column it equals
    const char* Caption = "";
    const char* PresenceRow = nullptr; // the criterion whose operator may say "Присутствует"/"Отсутствует"
    const char* OnDateRow = nullptr; // the criterion holding the on-date
    const char* Alias = nullptr;
    const char* DateAlias = nullptr;
    const char* Prefix = nullptr; // put before a part that is not empty (a fixed group of the table)
    const char* LinkField2 = nullptr;
};

struct TFilterDecl {
    const char* Title;
    int QueryKind; // the system query whose text FilterSQL starts from
    std::vector<TTabDecl> Tabs;
    std::vector<TExistsDecl> Subqueries;
    const char* ClearCaption = "Очистить";
    const char* FullClearCaption = "Очистить полностью";
    bool WithNegation = true;
    bool ClearDefaultsAlways = false; // the defaults after a plain clear also under a chosen preset
    bool ClearMenu = true; // false: "Очистить" always clears not fully, with no drop-down
    QStringList ChainItems = {}; // SubObjEdit's items: the modes over all rows of a chain
    const char* ChainTable = nullptr; // "Arenda": the table of the chain's rows
    const char* ExtraCheck = nullptr; // a check box of the bottom panel (ClosedCB)
    const char* ExtraCheckCaption = nullptr;
    bool ExtraCheckIsChain = false; // the check box chooses the chain mode over all rows ("Включая подобъекты")
    // The quick search: the section stem of its settings ("Arenda": ArendaQuickFilterGroups and
    // ArendaQuickFilterSearchList) and its groups, each "QFilterMainCB|Основные данные|InMain".
    const char* QuickSection = nullptr;
    QStringList QuickGroups = {};
};

// Everything one build gathers: the main part, the linked tables' parts, the phrase.
struct TBuildState {
    QString Main; // conditions on the listed row, each ending in "and "
    std::map<QString, QString> Parts;
    QString Where; // the composed condition
    QString FilterStr;
    TFilterType Mode = TFilterType::FilterNone;
    bool Aborted = false;
};

// A button right of AEditor (its action named AActionName, owned by AOwner) that fills it by a choice;
// null for an editor outside any row.
QToolButton* AddChooseButtonBeside(
    QWidget& AOwner, QWidget* AEditor, const QString& AActionName, const QString& AHint, std::function<void()> AChoose);

class TCriteriaFilterFrm : public ui::TOrmelForm, public services::IFilterWindow {
public:
    TCriteriaFilterFrm(const TFilterDecl& ADecl, QWidget* AParent = nullptr);
    ~TCriteriaFilterFrm() override;

    // The contract with the dispatcher and with a window that uses this one as a picker.
    bool Init(int RM);
    void ClearFilterEdits(bool AFullClear);
    QString FilterStr, FilterSQL, PredFilterSQL, FinalWhereFilterSQL, WhereFilterSQL;
    void SetListText(const QString& AText) override;
    TResult FilterResult() const override;
    void OkFilter(TFilterType FilterType, bool IsSave = false);
    // A saved filter replaces the list's filter; the editors keep what they hold.
    void SavedFilterItemClick(forms::TSavedFilterMenuItem* AItem);
    // The saved-filter menu of the window's register-tree item.
    void FillSavedFilters();
    bool BuildFilterProc(TFilterType FilterType); // false: refused (the message shown)
    void BuildManualSQL(TFilterType FilterType);
    void UpdateModeItems();
    // As a picker of another window's special conditions: no free SQL, no saving.
    void PrepareAsPicker(bool AFullClear = false) override;

    // The criteria by their stems.
    ui::TOrmelComboBox* Op(const QString& AName) const;
    QWidget* Editor(const QString& AName) const;
    void SetOp(const QString& AName, const QString& AOperator);
    void SetText(const QString& AName, const QString& AText);
    void SetNumber(const QString& AName, double AValue);
    void SetDate(const QString& AName, const QDate& ADate);
    // Ticks exactly the items whose tag is one of AIDs (the list filled first).
    void CheckIDs(const QString& AName, const std::vector<int>& AIDs);
    QString OpText(const QString& AName) const;
    TDateTime DateOf(const QString& AName) const;
    bool HasValue(const QString& AName) const;
    const TCriterionDecl* Criterion(const QString& AName) const;
    // The tree shown in place of the criterion's check list, else null.
    ui::TOrmelDBTreeListCombo* ShownTree(const QString& AName) const;

    // Components of the shared panel.
    QWidget* Panel1 = nullptr;
    QToolButton *ClearFilterBtn = nullptr, *OkFilterBtn = nullptr, *BuildManualSQLBtn = nullptr;
    QMenu *PopupMenu1 = nullptr, *OkFilterMenu = nullptr, *BuildManualSQLMenu = nullptr;
    QAction *N1 = nullptr, *N2 = nullptr, *FilterItem = nullptr, *FilterAndItem = nullptr, *FilterOrItem = nullptr,
            *BuildItem = nullptr, *BuildAndItem = nullptr, *BuildOrItem = nullptr;
    QAction *ActionClearFilter = nullptr, *ActionCancel = nullptr;
    QPushButton *CancelFilterBtn = nullptr, *AllTopBtn = nullptr;
    QToolButton *SaveBtn = nullptr, *SavedFilterBtn = nullptr;
    QMenu *SaveFilterMenu = nullptr, *SavedPM = nullptr;
    QAction *SaveItem = nullptr, *SaveAndItem = nullptr, *SaveOrItem = nullptr, *ActionSaveFilter = nullptr;
    QCheckBox *NotCB = nullptr, *ExtraCB = nullptr;
    ui::TOrmelComboBox* SubObjEdit = nullptr;
    QLabel* TopLabel = nullptr;
    QLineEdit* TopEdit = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* DefFilterPanel = nullptr;
    ui::TOrmelComboBox* DefFilterEdit = nullptr;
    std::vector<TPresetFilter> SpDefFilterDataSet;
    QWidget* SQLTab = nullptr;
    QRadioButton *ParamFilterRB = nullptr, *ManualFilterRB = nullptr;
    ui::TOrmelMemo* ManualSQLMemo = nullptr;

    // The quick search (shown when the database keeps its columns filled).
    QWidget* QuickFilterGroup = nullptr;
    ui::TOrmelComboBox* QuickFilterEdit = nullptr;
    std::map<QString, QCheckBox*> QuickGroupCBs; // by key ("InMain")
    QStringList QuickHistory;
    bool QuickGroupChecked(const QString& AKey) const;
    void LoadQuickFilterSettings();
    void SaveQuickFilterSettings();

    QWidget* Tab(const QString& AName) const;
    // The layout a page's rows are in (inside its scroll area): what a window adds there comes after the
    // criteria, before the closing stretch, and scrolls with them.
    static QBoxLayout* PageBody(QWidget* APage);
    // Shows or hides a criterion's whole row (its label, operator and editor).
    void SetRowVisible(const QString& AName, bool AVisible);
    // The label of a criterion's row.
    QLabel* RowLabel(const QString& AName) const;
    // A click on the labels of these criteria does what the action does.
    void SetLabelsAction(std::initializer_list<const char*> ANames, QAction* AAction);
    // A button right of a criterion's editor (its action named AActionName) that fills it by a choice.
    QToolButton* AddChooseButton(
        const QString& AName, const char* AActionName, const QString& AHint, std::function<void()> AChoose);
    // The subjects register in choose mode: the chosen subject's name becomes the criterion's text.
    void ChooseSubjectName(const QString& AName);
    // A book in choose mode: the chosen entry alone ticked in the criterion's list.
    void ChooseFromBook(const QString& AName, const QString& ABook, const QString& ACaption);
    const TFilterDecl& Decl() const { return FDecl; }
    const services::TReestrMenuItem& ReestrItem() const { return ReestrMenuItem; }
    static bool CanUseFilterSQL();

protected:
    // The window's own rules: after the declared rows filled the parts, before the main part is closed.
    virtual void BuildOwnConditions(TBuildState& /*AState*/) { }
    // After the declared subqueries: texts appended to the composed condition.
    virtual void BuildAfterSubqueries(TBuildState& /*AState*/) { }
    // A criterion whose column depends on its operator.
    virtual QString ColumnFor(const TCriterionDecl& ARow, const QString& /*AOperator*/) const
    {
        return QString::fromUtf8(ARow.Column);
    }
    // Whether a row of a check list's book is offered (the rows of the window's register only).
    virtual bool BookRowOffered(const QString& /*ACriterion*/, db::TDataSet& /*ARow*/) const { return true; }
    // The level of the coefficients a list of the coefficients' book offers (0: any).
    virtual int ListLevel(const QString& /*ACriterion*/) const { return 0; }
    // The condition a tree's list takes while it is edited, in place of the register's list filter (the
    // sub-registers of the chosen registers); empty: the register's.
    virtual QString TreeListFilter(const QString& /*ACriterion*/) const { return {}; }
    // Whether a list holds the rows of the register item, and so is built again for another item.
    virtual bool ListPerItem(const QString& /*ACriterion*/) const { return false; }
    // Skips a declared row (hidden for the register, handled by the window's own rules).
    virtual bool RowTakesPart(const TCriterionDecl& /*ARow*/) const { return true; }
    // The row's caption in the filter's phrase (a window may caption a row by its register).
    virtual QString PhraseCaption(const TCriterionDecl& ARow) const;
    // The presence operator and the on-date of a declared Exists that the window's rows do not hold (an
    // embedded part's own); left as they are by default.
    virtual void SubqueryOptions(const TExistsDecl& /*AQuery*/, QString& /*APresence*/, TDateTime& /*AOnDate*/) const { }
    // The quick-search condition of the text over the ticked groups.
    virtual QString QuickFilterSQL(const QString& /*AText*/) const { return {}; }
    // Defaults after a plain clear (no preset chosen).
    virtual void SetClearDefaults() { }
    virtual void PrepareForReestr() { }
    // The condition ready; the chain modes and negation come after this.
    virtual void FinishWhere(TBuildState& /*AState*/) { }
    // Whether the placeholders stand for all rows of a chain ("All") and the chain wraps the condition.
    virtual bool ChainMode() const;
    // After negation, before the chain's wrapper: a prefix of the window's own.
    virtual QString WherePrefix() const { return {}; }
    // The composed condition, before it is merged with the previous one (the plug-in pages' conditions).
    virtual void FinishComposedWhere(QString& /*AWhere*/) { }
    // The window's own clearing, after the shared one (fragments, special conditions, plug-in pages).
    virtual void ClearOwn(bool /*AFullClear*/) { }
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void done(int AResult) override;
    void MarkQuickFilterGroups();
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

    // Appends a text to the composed condition (" And " and a line break between).
    static void AppendDirect(QString& AWhere, const QString& AText);
    void FillList(const QString& AName);
    services::TReestrMenuItem ReestrMenuItem;
    bool FirstInit = true;

private:
    void FormCreate();
    void BuildRow(const TCriterionDecl& ARow, TBuildState& AState);
    void LoadDefFilterList();
    int ChosenPresetID() const;
    void ChoosePreset(const Variant& AID);

    struct TEditors {
        const TCriterionDecl* Row = nullptr;
        ui::TOrmelComboBox* Op = nullptr;
        QWidget* Value = nullptr;
        ui::TOrmelDBTreeListCombo* Tree = nullptr;
    };
    TFilterDecl FDecl;
    std::map<QString, TEditors> FEditors;
    std::map<QString, QWidget*> FTabs;
    std::map<const QObject*, QAction*> FLabelActions;
};

// The text with every "$M." (any case) removed outside its string literals: a part's criteria read
// again over a linked table's own columns, the user's values untouched.
QString RemoveMainAlias(const QString& AText);

// The quick-search history of a window: the last searches, newest first, at most 25, kept in the
// user's own settings file (readable by the user alone); the setting "QuickFilter/KeepHistory" FALSE
// keeps none and removes what was kept.
QStringList LoadQuickSearchHistory(const QString& ASection);
void SaveQuickSearchHistory(const QString& ASection, const QStringList& AHistory);
void RememberQuickSearch(QStringList& AHistory, const QString& AText);
bool QuickSearchHistoryKept();

} // namespace ormel::client::filters

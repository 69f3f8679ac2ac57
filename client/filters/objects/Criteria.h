#pragma once
// The criteria of the object and land filters as data: one row per criterion names its editors, its
// operator list, the column the window writes (never the user), its caption and the text it goes to.
// A TCriteriaSet makes the editors of its rows (named as the rows say, so the windows and the tests find
// them by name), resets them, fills their reference lists and turns one row into its condition through
// the builders of the framework, which are the only place a user's value becomes SQL.
//
//   static const TCriterion rows[] = {{"Основные данные", "Код", "KodEdit", TKind::Memo, "KodZEdit", TOps::NG,
//       "$M.ID", "Код", "W"}};
//   set.Make(rows, form, [&](const char* AGroup) { return layoutOf(AGroup); });
//   set.Add(rows[0], acc["W"], FilterStr);
#include "client/services/rights/ReestrMenu.h"
#include "core/DateTime.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
namespace ormel::db {
class TDataSet;
}
class QWidget;

namespace ormel::ui {
class TOrmelCheckComboBox;
class TOrmelComboBox;
class TOrmelDateEdit;
class TOrmelDBTreeListCombo;
} // namespace ormel::ui

namespace ormel::client::filters::objects {

// The operator lists of the combos; the first word is the one a reset selects.
enum class TOps : uint8_t {
    T, // texts
    TPlus, // texts and "Отсутствует"
    TG, // texts and the group words
    T1, // "Равно" first
    FullAdr, // the full address: no "Равно"/"Не равно"
    N, // comparisons
    NPlus, // comparisons and "Отсутствует"
    NG, // comparisons and the group words
    NNoFilled, // comparisons without "Заполнено"
    K, // comparisons, "Присутствует", "Отсутствует"
    R, // references
    RPlus, // references and "Отсутствует"
    P, // "", "Присутствует", "Отсутствует"
    F, // "", "Заполнено", "Не заполнено"
    D, // "", "ДА", "НЕТ"
    Y, // "", "Да", "Нет"
    Eq, // no combo: always "="
};
QStringList OperatorWords(TOps AOps);

enum class TKind : uint8_t {
    Text, // a line
    Memo, // a list of values
    Check, // a check list of reference rows
    Lookup, // one reference row
    Number, // a whole or decimal number
    Date, // a date with an operator
    Flag, // only an operator combo: "Заполнено"/"Не заполнено" of a column
    OnDate, // a date that limits linked rows; no condition of its own
    Choice, // a combo whose item the window reads itself ("Да"/"Нет", presence)
};

struct TCriterion {
    const char* Group; // the page or group the row stands in
    const char* Label; // its label
    const char* Edit; // the value editor's name (a flag: empty)
    TKind Kind;
    const char* OpEdit; // the operator combo's name; empty: the fixed "="
    TOps Ops;
    const char* Column; // the SQL column text; "$M." names the filtered row
    const char* Caption;
    const char* Acc; // the text the condition goes to; empty: the window adds it itself
    const char* Book = ""; // the reference list of a check list or a look-up
    int Decimals = 0;
    const char* NullDate = ""; // "19000101"/"20790101": a missing date compares as it
    // A check list's tree list, shown in its place when the book's constant "<book>WithTree" is 'Y'
    // (SpLNaznCDS: SpLNaznWithTree); it gives the ticked rows, else its key.
    const char* Tree = "";
    // A cadastral number: blanks dropped and a single number normalised as the database writes it, the
    // items of a group quoted.
    bool Cadastral = false;
};

class TCriteriaSet {
public:
    // The register-tree item whose registers the reference lists are narrowed to (the rows' register marks).
    const services::TReestrMenuItem* Item = nullptr;
    using TPlace = std::function<QFormLayout*(const char* AGroup)>;
    // The editors of the rows, each pair on one row of the layout APlace gives for its group.
    void Make(std::span<const TCriterion> ARows, QWidget* AOwner, const TPlace& APlace);
    std::span<const TCriterion> Rows() const { return FRows; }

    QWidget* Editor(const QString& AName) const;
    // The tree list shown for the row's check list, or none.
    ui::TOrmelDBTreeListCombo* ShownTree(const TCriterion& ARow) const;
    template <class T> T* Ed(const QString& AName) const { return dynamic_cast<T*>(Editor(AName)); }
    // The operator word of the row (the fixed "=" without a combo).
    QString Op(const TCriterion& ARow) const;
    QString Op(const QString& AComboName) const;
    // Whether the value editor holds a value (text, a ticked item, a key, a number or a date).
    bool HasValue(const QString& AEditName) const;
    // The date of a date editor; none while it shows its empty earliest date.
    TDateTime DateOf(const QString& AEditName) const;

    // The row's condition into AWhere, its caption into AFilterStr; returns the condition (empty: none).
    QString Add(const TCriterion& ARow, QString& AWhere, QString& AFilterStr) const;
    // Every row whose accumulator is AAcc, in order, into AWhere.
    void AddAll(const char* AAcc, QString& AWhere, QString& AFilterStr) const;
    const TCriterion* Row(const QString& AEditName) const;
    // The row of an editor (its label, operator and value) shown or hidden; hidden rows add no condition.
    void SetRowVisible(const QString& AEditName, bool AVisible);
    bool RowVisible(const QString& AEditName) const;
    QLabel* RowLabel(const QString& AEditName) const;

    // The check lists and look-ups read their reference rows (once; deleted rows left out, and the rows
    // the list's own test refuses). A list emptied again is read anew the next time.
    void FillReferenceLists();
    std::map<QString, std::function<bool(db::TDataSet&)>> ListAccept;
    // The condition a look-up's list starts from while the editor has the focus (by the editor's name).
    std::map<QString, std::function<QString()>> ListBaseFilter;
    // Every editor to its empty state and every combo to its first word.
    void Reset();
    // The look-up's list narrowed to the rows of Item's registers while the editor has the focus.
    void FilterListOnEnter(const QString& AEditName);

private:
    std::vector<TCriterion> FRows;
    std::map<QString, QWidget*> FEditors;
};

// The combo's item chosen by its word (letter case ignored); false when it has none.
bool SelectWord(QComboBox* ACombo, const QString& AWord);

// What the choose button beside an editor opens; the chosen row goes into the editor as it can take it:
// a check list ticks exactly the chosen row (filled first, even when never opened), a look-up takes its
// key, a line its name (or its code, for the registers' lists), a number editor its code.
enum class TChoose : uint8_t {
    Book, // the reference book (Level when given)
    BookK, // the book with its dated coefficients
    BookC3, // the book with a third column
    BookKC3, // both
    Subject, // the subjects' register: the chosen subject's name
    SubjectID, // the subjects' register: its code
    Objects, // an object register (the work name the window gives): the object's code
    Land, // the land plot register: the plot's code
    Build, // the address objects and buildings (register 110): the building's code, none for 0
    MassOper, // the journal of mass operations, standing on the current choice
};

struct TChooseAction {
    const char* Action; // the action's name, also its button's with "Btn"
    const char* Edit; // the editor the choice goes into
    TChoose Kind;
    const char* Table = ""; // the book's table ("SpKvartal")
    const char* Caption = ""; // the book window's caption
    const char* Column3 = ""; // "Field|Type|Caption" of a third column
    int Level = -1;
    const char* Koef = ""; // the dated values' dataset; empty: "_" + Table + "KCDS"
};

// Narrowing a choice: the book's master row (a town's area, a street's or district's town) and
// settlement; the register of an objects' list.
struct TChooseArgs {
    int MasterID = -1, Np = -1, Level = -1; // Level: the book's level when the window decides it
    QString WorkName;
};

class TChooser {
public:
    // Before a book opens: its narrowing (the address part restricts towns to the chosen area ...).
    std::function<void(const TChooseAction&, TChooseArgs&)> Before;
    // After a row was chosen and put into its editor.
    std::function<void(const TChooseAction&)> After;
    // A button beside each action's editor; an editor that is not there gets none.
    void AddButtons(std::span<const TChooseAction> AActions, TCriteriaSet& ASet, QWidget* AOwner);
    // Opens the action's book or list and puts the chosen row into the editor; false when nothing was chosen.
    bool Run(const TChooseAction& AAction, TCriteriaSet& ASet, QWidget* AOwner) const;
};

// Whether a reference row is the user's database's (or of none); every row when the user has none.
bool UserBaseAccepts(db::TDataSet& ARow);
// Whether a coefficient's or indicator's row is of the level (a row without a level is of every one) and the
// user's database's.
bool OfLevel(db::TDataSet& ARow, int AUr);

// The chosen row's key into an editor of the set (check list, look-up, number or line).
void PutChoice(TCriteriaSet& ASet, const QString& AEditName, int AID, const QString& AName);

} // namespace ormel::client::filters::objects

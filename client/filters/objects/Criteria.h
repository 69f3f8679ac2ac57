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
class QWidget;

namespace ormel::ui {
class TOrmelCheckComboBox;
class TOrmelComboBox;
class TOrmelDateEdit;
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
};

class TCriteriaSet {
public:
    using TPlace = std::function<QFormLayout*(const char* AGroup)>;
    // The editors of the rows, each pair on one row of the layout APlace gives for its group.
    void Make(std::span<const TCriterion> ARows, QWidget* AOwner, const TPlace& APlace);
    std::span<const TCriterion> Rows() const { return FRows; }

    QWidget* Editor(const QString& AName) const;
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

    // The check lists and look-ups read their reference rows (once; deleted rows left out).
    void FillReferenceLists();
    // Every editor to its empty state and every combo to its first word.
    void Reset();

private:
    std::vector<TCriterion> FRows;
    std::map<QString, QWidget*> FEditors;
};

// The combo's item chosen by its word (letter case ignored); false when it has none.
bool SelectWord(QComboBox* ACombo, const QString& AWord);

} // namespace ormel::client::filters::objects

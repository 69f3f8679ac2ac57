#pragma once
// The shared routines of every filter window: one condition per criterion (an operator word and a value
// from a pair of editors), the Exists block over a linked table, the editors' reset, the texts that put a
// condition into a query's Where section, the merge of a new filter with the list's current one, and a
// dataset opened on a fixed condition.
//
// A criterion's column comes from the window (never from the user) and names the listed row "$M."; a
// value the user gives reaches the text only through FilterLiteral: a checked number as it is, anything
// else as a string literal with its quotes doubled, or, when it holds a comment mark, a line break or a
// word the dialect rewrite would change, as its UTF-8 bytes in hexadecimal read back by the database's
// FilterText('...'), so that no value can end a literal, a comment or a section of the text.
//
//   QString where, str;
//   AddFilterCondition("$M.Prim", "Примечание", "Не содержит", "O'Hara", where, str);
//   // where "not (IsNull($M.Prim,'') ilike '%O''Hara%')  /* Примечание*/ and ", str "Примечание,"
#include "core/DateTime.h"
#include "core/Variant.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class QObject;
class QTabWidget;

namespace ormel::db {
class TDataSet;
}
namespace ormel::ui {
class TOrmelCheckComboBox;
class TOrmelComboBox;
class TOrmelCurrencyEdit;
class TOrmelLookupComboBox;
class TOrmelDBTreeListCombo;
class TOrmelGridDBTableView;
class TOrmelMemo;
} // namespace ormel::ui

class QLineEdit;
class QComboBox;

namespace ormel::client::filters {

// How a new filter meets the list's current one: a new search, within the rows found, or added to them.
enum class TFilterType : uint8_t { FilterNone = 0, FilterAnd = 1, FilterOr = 2 };

// The marker comments of a register query's Where section.
extern const char* const kUserFilterHeader; // "/* ===========  ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */"
extern const char* const kSystemFilterHeader; // "/* ===========  СИСТЕМНЫЕ ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */"
extern const char* const kCurrentFilterHeader; // "/* -----------  Текущие параметры фильтрации ---------- */"
extern const char* const kPreviousFilterHeader; // "/* -----------  Предыдущие параметры фильтрации ---------- */"

// The text of the last message the routines below showed (a refused operator, a wrong code list).
const QString& LastFilterMessage();

// A user's value as the text of a filter condition (see above). The one place values become SQL.
QString FilterLiteral(const QString& AValue);
// The value as a number ("1234,5" -> "1234.5") when it is one, else empty.
QString FilterNumber(const QString& AValue);
// The placeholder "$" of the criteria's columns replaced (by nothing, or "All" in the chain modes)
// outside the string literals of the text: a value with "$" stays as the user typed it.
QString ResolveFilterPlaceholders(const QString& AText, const QString& AWith = QString());

// The comparison an operator box holds ("=", "<>", "<", "<=", ">", ">=", blanks around it ignored), for
// a condition the window builds itself; any other text is refused with a message naming the criterion
// (the caption C) and gives empty: what a user typed into the box never reaches the SQL.
QString ComparisonOperator(const QString& AText, const QString& C);

// The core: one condition of F by the operator word O and the value V, appended to AWhereSQL with its
// caption comment and " and ", the caption to AFilterStr. Returns the condition added (empty: none).
QString AddFilterCondition(const QString& F, const QString& C, const QString& O, const QString& V, QString& AWhereSQL,
    QString& AFilterStr, bool AIsList = false, bool AQuoteItems = false);

// The typed builders: the value read from one kind of editor.
QString AddTextCondition(const QString& F, const QString& C, const QString& O, const QLineEdit* AEdit, QString& AWhereSQL,
    QString& AFilterStr, bool AIsCadastral = false, bool AQuoteItems = false);
QString AddTextCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelMemo* AEdit, QString& AWhereSQL,
    QString& AFilterStr, bool AIsCadastral = false, bool AQuoteItems = false);
QString AddCheckComboCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelCheckComboBox* ACombo,
    QString& AWhereSQL, QString& AFilterStr);
QString AddComboCondition(
    const QString& F, const QString& C, const QString& O, const QComboBox* ACombo, QString& AWhereSQL, QString& AFilterStr);
QString AddTreeListComboCondition(const QString& F, const QString& C, const QString& O, ui::TOrmelDBTreeListCombo* ACombo,
    QString& AWhereSQL, QString& AFilterStr);
QString AddNoValueCondition(const QString& F, const QString& C, const QString& O, QString& AWhereSQL, QString& AFilterStr);
QString AddCurrencyCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelCurrencyEdit* AEdit,
    QString& AWhereSQL, QString& AFilterStr);
QString AddDateCondition(const QString& F, const QString& C, const QString& O, TDateTime ADate, QString& AWhereSQL,
    QString& AFilterStr, const QString& ANullDefault = QString());
QString AddLookupCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelLookupComboBox* ACombo,
    QString& AWhereSQL, QString& AFilterStr);

// A check combo's item tag: its Qt::UserRole data, else its index.
int CheckComboTag(const ui::TOrmelCheckComboBox* ACombo, int AIndex);
// The tags of the ticked items joined by ","; ASingleOnly: the one tag, "0" for none or several.
QString GetCheckComboIDs(const ui::TOrmelCheckComboBox* ACombo, bool ASingleOnly = false);
std::vector<int> GetCheckComboIDArray(const ui::TOrmelCheckComboBox* ACombo, bool ASingleOnly = false);

// The items of a check list made from the rows of a reference book: text Name, tag ID; rows marked
// deleted are chosen by no new filter and left out, as are those AAccept refuses.
void FillCheckComboBox(
    ui::TOrmelCheckComboBox* ACombo, db::TDataSet& ADataSet, const std::function<bool(db::TDataSet&)>& AAccept = {});
// Ticks exactly the items whose tags are among AIDs; false when none is.
bool SetCheckComboStates(ui::TOrmelCheckComboBox* ACombo, const std::vector<int>& AIDs);
void UncheckAllCheckCombo(ui::TOrmelCheckComboBox* ACombo);

// The test that a row of AAlias is in force on ADate: empty without a date; " And " first with AWithAnd; the
// date "dbo.GetTekDate()" when it is today.
QString OnDateCondition(const QString& AAlias, bool AWithAnd, TDateTime ADate);
// Conditions on rows of a linked table (ASubWhere, its columns unprefixed) as an Exists correlated on the
// listed row, with an optional on-date test; "Отсутствует" negates it. Returns the new AWhereSQL.
QString AddExistsCondition(QString ASubWhere, QString ATable, QString& AWhereSQL, QString& AFilterStr, const QString& C,
    const QString& O, TDateTime AOnDate, QString AMainKey = QString(), QString ADateAlias = QString(),
    const QString& AExtraSQL = QString(), QString ALinkField = QStringLiteral("Key_ID"), QString ALinkField2 = QString(),
    QString AAlias = QString());

// The inspections of the control register of tree item AWorkName ("sMZK", "sMIK") that a subject of the
// listed row is checked in: present ("Присутствует", a date or a special condition given) or absent
// ("Отсутствует"), in force on AOnDate when it is set, meeting ASpecial (commented AComment). Empty when
// nothing is given.
QString ControlCondition(
    const QString& AWorkName, const QString& AOperator, TDateTime AOnDate, const QString& ASpecial, const QString& AComment);

// Every editor the form owns back to its empty state; a failure on one is skipped.
void ResetFilterEditors(QObject* AForm);

// The text utilities.
enum class TWhereMode : uint8_t { And = 0, Or = 1, Replace = 2 };
void AddWhereToSQL(QString ACondition, QString& ASQL, TWhereMode AMode = TWhereMode::And, const QString& AHeader = QString());
QString GetWhereSection(const QString& ASQL);
// Codes separated by "," (or blanks) are whole numbers, and several of them only for "В группе" and
// "Не в группе"; false shows the message.
bool CheckKodText(const QString& AText, const QString& AOperator = QString(), bool AShowMessage = true);
QString NormalizeKodList(QString AText, const QString& ASeparator = QStringLiteral(","), bool ARemoveSpaces = true);
// The memo's list normalised; several codes switch the operator to "В группе".
void SyncKodMemo(
    ui::TOrmelMemo* AMemo, QComboBox* AOperator, const QString& ASeparator = QStringLiteral(","), bool ARemoveSpaces = true);
QString FilterStatusText(const QString& APhrase);
QString DefDateMin(); // "19000101"
QString DefDateMax(); // "20790101"
QString DefDateNone(); // ""

// The form a plug-in tab embeds in a filter window answers with its WHERE text and clears it
// ({5CA7C720-1049-49C0-94F2-2F9FAA6F044C} of the plug-in interfaces).
class IOrmelFilterBuilder {
public:
    virtual ~IOrmelFilterBuilder() = default;
    virtual QString GetWhereText() const = 0;
    virtual void ClearFilters() = 0;
};

// The plug-in tabs of a page control, page by page: each embedded-form panel whose form is an
// IOrmelFilterBuilder, found among the children depth first. A non-empty WHERE text is appended after
// CR + " AND ".
void GetPluginFilterSQL(QTabWidget* APages, QString& AWhere);
void CollectPluginFilterSQL(QObject* AComponent, QString& AWhere);
void ClearPluginFilters(QTabWidget* APages);
void ClearPluginFilterForms(QObject* AComponent);

// The new condition with the previous one by the mode, put under the user marker of AFilterSQL's Where
// section; AFilterStr loses its trailing comma.
void MergeFilterSQL(TFilterType AMode, const QString& APredFilterSQL, const QString& AWhereFilterSQL, QString& AFilterSQL,
    QString& AFilterStr, QString& AFinalWhereFilterSQL);
// The user condition of a list's current text (between the user and the system markers), headed as the
// previous one; empty when the text has none.
QString ExtractPreviousFilterParams(const QString& AQueryText);
// The dataset's provider text with AWhere added, opened (reopened when the text changed); on failure an
// open list goes back to its base text. False on failure (shown).
bool SetDataSetWhereSQL(db::TDataSet* ADataSet, const QString& AWhere, bool AKeepOrder = true,
    ui::TOrmelGridDBTableView* AView = nullptr, bool AShowClosed = true);

} // namespace ormel::client::filters

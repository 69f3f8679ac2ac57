#pragma once
// A lookup editor's or a grid view's list narrowed by a filter text without filtering the shared
// reference dataset itself: the text ("(A=1 or B=2) and C IS NULL", "ID in (1,2,3)", "Name like '%а б%'")
// is parsed into a tree of criteria (groups joined by AND or OR, items of column, operator and value)
// that the editor's drop-down or the view's rows are tested against. Other windows see the whole
// dataset. A text that cannot be read leaves the editor listing every row.
#include "core/Variant.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
class TOrmelLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::filters {

enum class TFilterOperatorKind : uint8_t {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    NotLike,
    InList,
    NotInList
};
enum class TFilterBoolOperatorKind : uint8_t { And, Or };

struct TFilterCriteriaItem {
    QString Column; // the field's name as the component knows it
    TFilterOperatorKind Operator = TFilterOperatorKind::Equal;
    Variant Value; // Null for "IS NULL"/"IS NOT NULL", an empty or NULL value
    std::vector<int> List; // "IN"/"NOT IN"
    QString DisplayText;
};

struct TFilterCriteriaList {
    TFilterBoolOperatorKind BoolOperatorKind = TFilterBoolOperatorKind::And;
    struct TNode {
        std::unique_ptr<TFilterCriteriaItem> Item; // either an item
        std::unique_ptr<TFilterCriteriaList> List; // or a nested list
    };
    std::vector<TNode> Items;
    const TFilterCriteriaList* Parent = nullptr;
    void Clear() { Items.clear(); }
    TFilterCriteriaItem& AddItem();
    TFilterCriteriaList& AddList();
};

// The column a criterion names: the component's name of the field; raises when the component has none
// (AAddMissing: a list field the component does not show may still be tested).
using TFilterColumnResolver = std::function<QString(const QString& AFieldName, bool AAddMissing)>;
// The column of a field in a grid view (the column bound to it) or a lookup's list (its field; one it does
// not show only with AAddMissing); none, or another component, refuses the text.
QString GetFilterColumn(QObject* AComponent, const QString& AFieldName, bool AAddMissing);

// One group of a text into AList; raises on a syntax error, an unknown operator or column, mixed
// boolean operators, a number that cannot be read.
void ParseFilterGroup(const TFilterColumnResolver& AGrid, const QString& AText, TFilterCriteriaList& AList, bool AAddMissing);
// The whole text into a root list of kind AND; an error clears the root and goes no further.
// Answers whether the text was read.
bool ParseFilterText(const TFilterColumnResolver& AGrid, const QString& AText, TFilterCriteriaList& ARoot, bool AAddMissing);

TFilterOperatorKind GetFilterOperatorKind(const QString& AWord);
TFilterBoolOperatorKind GetFilterBoolOperatorKind(const QString& AText, const TFilterCriteriaList& AList);
std::vector<int> ParseFilterValueList(const QString& AText);

// Whether a row passes: AValue gives the row's value of a column.
bool CriteriaMatch(const TFilterCriteriaList& ACriteria, const std::function<Variant(const QString& AColumn)>& AValue);
// The tree as text, for messages and tests: AND[OR[A=1,B=2],C=Null].
QString CriteriaText(const TFilterCriteriaList& ACriteria);

// Replaces the criteria of a lookup combo (data-aware or plain) or of a grid table view by the text and
// makes them act; a lookup whose UseComponentFilter is off is left alone. Any other component raises
// "Неподдерживаемый компонент "<class>"".
void ApplyFilterTextToCriteria(QObject* AComponent, const QString& AText, bool AAddMissing);
// The criteria a component holds now (null when it holds none).
const TFilterCriteriaList* FilterCriteriaOf(const QObject* AComponent);

void SetCxLookupCriteria(ui::TOrmelDBLookupComboBox* AEdit, const QString& AText, bool AAddMissing);
void SetCxLookupComboCriteria(ui::TOrmelLookupComboBox* AEdit, const QString& AText, bool AAddMissing);
// Applied only when the text differs from the editor's OriginalFilterText, which keeps it.
void SetDBLookupOriginalFilter(ui::TOrmelDBLookupComboBox* AEdit, const QString& AText, bool AAddMissing);
void SetLookupComboOriginalFilter(ui::TOrmelLookupComboBox* AEdit, const QString& AText, bool AAddMissing);

} // namespace ormel::client::filters

/*
 * Turns a short filter text such as "Kind = 1 and (Name like 'A%' or Name is null)" into a tree of
 * conditions and hides the rows of a lookup's drop-down or a grid view that the tree refuses.
 * ApplyFilterTextToCriteria picks the component's kind, a fresh tree is held for it,
 * ParseFilterText fills the tree through a column resolver, and a row callback then asks
 * CriteriaMatch about one row at a time. The callbacks share ownership of their tree with a static
 * map keyed by component, so a later application replaces the held tree without pulling it from
 * under a callback still in use.
 */
#include "client/filters/framework/FilterCriteriaBuilder.h"

#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QListView>
#include <QMap>
#include <QObject>
#include <QRegularExpression>

namespace ormel::client::filters {

namespace {

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Marked noreturn because callers such as GetFilterColumn end in it without a return value. Inside
// the parser the exception unwinds all nested groups up to ParseFilterText, which turns it into
// false.
[[noreturn]] void Refuse(const QString& AText)
{
    throw EOrmelError(AText);
}

QString WrongCondition()
{
    return U("Неверное условие фильтрации");
}

bool IsComparisonChar(QChar c)
{
    return c == QLatin1Char('<') || c == QLatin1Char('=') || c == QLatin1Char('>');
}

bool IsQuote(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// The parser of one group: its state runs 1 column, 2 operator, 3 value, 4 boolean operator.
class TGroupParser {
public:
    TGroupParser(const TFilterColumnResolver& AGrid, TFilterCriteriaList& AList, bool AAddMissing)
        : FGrid(AGrid)
        , FList(AList)
        , FAddMissing(AAddMissing)
    {
    }

    // Feeds the characters into FToken and hands the token over at each space, at the borders of
    // an unspaced comparison, and at the end. The group must end in state 4, just after a complete
    // condition or subgroup, so "A =", "A = 1 and" and an empty "()" are all refused.
    void Parse(const QString& AText)
    {
        const qsizetype n = AText.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = AText[i];
            // The space goes into the token before it is processed: the operator step needs it to
            // tell "IS " from a finished word, and a quoted value needs it as part of its text.
            if (c == QLatin1Char(' ')) {
                FToken += c;
                ProcessFilterToken();
            } else if (c == QLatin1Char('(') && FOperator != QLatin1String("IN") && FOperator != QLatin1String("NOT IN")) {
                // A nested group may start only where no token is pending. After IN or NOT IN the
                // parenthesis belongs to the value instead, and since FOperator is cleared with
                // each stored condition, the next one opens a group again.
                if (!FToken.isEmpty())
                    Refuse(WrongCondition());
                // The index moves to the closing parenthesis, and the loop's own increment steps
                // past it.
                i = ParseFilterSubGroup(AText, i);
                if (i == n - 1)
                    break;
            } else {
                // Lets comparisons do without spaces. In "A>=5" the ">" ends the column, "=" joins
                // it because it is a comparison character too, and "5" ends the operator ">=".
                if (IsColumnNameEnd(c) || IsOperatorEnd(c))
                    ProcessFilterToken();
                FToken += c;
            }
        }
        if (!FToken.isEmpty())
            ProcessFilterToken();
        if (FState != 4)
            Refuse(WrongCondition());
    }

private:
    bool IsColumnNameEnd(QChar c) const { return FState == 1 && IsComparisonChar(c); }
    bool IsOperatorEnd(QChar c) const
    {
        return FState == 2 && !FToken.isEmpty() && IsComparisonChar(FToken.back()) && !IsComparisonChar(c);
    }

    // Takes the finished token according to the state and moves the state on. A lone space outside
    // a value is left in FToken, where it becomes the start of the next token and is trimmed off
    // later.
    void ProcessFilterToken()
    {
        if (FToken.isEmpty())
            return;
        const bool blank = FToken == QLatin1String(" ");
        switch (FState) {
        case 1:
            if (blank)
                return; // grows with the next characters
            FColumn = FToken.trimmed();
            FState = 2;
            FToken.clear();
            return;
        case 2:
            if (blank)
                return;
            // An operator of several words is gathered piece by piece: "is not null" arrives as
            // "IS ", "NOT " and "NULL", and the state stays 2 until the last. Upper case here lets
            // the comparisons below, and the IN test in Parse, be exact.
            FOperator += FToken.toUpper();
            FToken.clear();
            if (FOperator == QLatin1String("IS ") || FOperator == QLatin1String("IS NOT ") || FOperator == QLatin1String("NOT "))
                return; // the rest of the operator follows
            FOperator = FOperator.trimmed();
            // These operators have no value, so the condition is stored at once with an empty
            // FValue, which becomes Null, and state 3 is skipped.
            if (FOperator == QLatin1String("IS NULL") || FOperator == QLatin1String("IS NOT NULL")) {
                AddFilterCriteriaItem();
                FState = 4;
            } else {
                FState = 3;
            }
            return;
        case 3: {
            QString token = FToken;
            // A quoted value with spaces comes in several tokens. For 'a b' the first token "'a "
            // opens the quote and keeps its space, the second "b'" closes it, and only then is the
            // condition stored with both pieces joined in FValue.
            if (IsQuote(token.front()))
                FInQuote = !FInQuote;
            if (!FInQuote)
                while (!token.isEmpty() && token.back().isSpace())
                    token.chop(1);
            FValue += token;
            // The closing quote is the token's last character at the end of the text, or the one
            // before the space that ended the token. The size test keeps a single quote character
            // from both opening and closing the value.
            const bool closes = (token.size() > 1 && IsQuote(token.back()))
                || (token.size() > 1 && token.back() == QLatin1Char(' ') && IsQuote(token[token.size() - 2]));
            if (closes)
                FInQuote = !FInQuote;
            if (!FInQuote) {
                AddFilterCriteriaItem();
                FState = 4;
            }
            FToken.clear();
            return;
        }
        case 4: {
            if (blank)
                return;
            const QString op = FToken.trimmed();
            // One group holds one kind of operator, as the list has a single BoolOperatorKind. "A
            // = 1 and B = 2 or C = 3" is refused; "A = 1 and (B = 2 or C = 3)" is accepted.
            if (!FBoolOperator.isEmpty() && FBoolOperator.compare(op, Qt::CaseInsensitive) != 0)
                Refuse(U("Недопустимо использовать различные булевские операторы в одной группе условий"));
            if (FBoolOperator.isEmpty())
                FList.BoolOperatorKind = GetFilterBoolOperatorKind(op, FList);
            FBoolOperator = op;
            FState = 1;
            FToken.clear();
            return;
        }
        default: FToken.clear(); return;
        }
    }

    // From the opening parenthesis at AAt: the nested group up to its closing one, whose index is answered.
    qsizetype ParseFilterSubGroup(const QString& AText, qsizetype AAt)
    {
        // Depth starts at 1 for the parenthesis already met, so the scan stops at its own partner
        // and leaves inner pairs to the recursive parse.
        int depth = 1;
        qsizetype end = AAt + 1;
        for (; end < AText.size(); ++end) {
            if (AText[end] == QLatin1Char('('))
                ++depth;
            else if (AText[end] == QLatin1Char(')') && --depth == 0)
                break;
        }
        if (end >= AText.size())
            Refuse(U("Ошибка синтаксиса в строке фильтра. Не найдена \")\""));
        TFilterCriteriaList& sub = FList.AddList();
        // The subgroup starts with the operator written before it, or with its parent's kind when
        // it comes first. An operator inside the subgroup replaces this while it is parsed.
        sub.BoolOperatorKind = GetFilterBoolOperatorKind(FBoolOperator, sub);
        ParseFilterGroup(FGrid, AText.mid(AAt + 1, end - AAt - 1), sub, FAddMissing);
        // A subgroup counts as a complete condition, so a boolean operator or the end of the text
        // must follow.
        FState = 4;
        return end;
    }

    // Stores the gathered column, operator and value as one condition. All that can be refused,
    // namely the operator, the value list and the column, is settled before AddItem, so no
    // half-filled item enters the list.
    void AddFilterCriteriaItem()
    {
        QString value = FValue;
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
        const QString shown = value;
        Variant v;
        // The quotes are still in place here, so a bare NULL means an empty field while 'NULL' in
        // quotes is compared as that word.
        if (value.isEmpty() || value.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
            v = Variant::Null();
        else
            v = Variant(QString(value).remove(QLatin1Char('"')).remove(QLatin1Char('\'')));
        const TFilterOperatorKind kind = GetFilterOperatorKind(FOperator);
        std::vector<int> list;
        if (kind == TFilterOperatorKind::InList || kind == TFilterOperatorKind::NotInList)
            list = ParseFilterValueList(value);
        // The first condition of a nested group takes the parent's kind, later ones the group's
        // own operator. At the root the first condition gives Or, which changes nothing for a
        // single item, and the next operator sets the kind.
        FList.BoolOperatorKind = GetFilterBoolOperatorKind(FBoolOperator, FList);
        const QString column = FGrid(FColumn, FAddMissing);
        TFilterCriteriaItem& item = FList.AddItem();
        item.Column = column;
        item.Operator = kind;
        item.Value = v;
        item.List = std::move(list);
        item.DisplayText = shown;
        FColumn.clear();
        FOperator.clear();
        FValue.clear();
    }

    // Held by reference, as a parser lives only for one ParseFilterGroup call. Each nested group
    // gets a parser of its own, so its state and operator do not mix with the outer group's.
    const TFilterColumnResolver& FGrid;
    TFilterCriteriaList& FList;
    bool FAddMissing;
    // FColumn, FOperator and FValue are emptied after each condition; FBoolOperator lasts for the
    // whole group, because later operators are checked against it.
    QString FToken, FColumn, FOperator, FValue, FBoolOperator;
    bool FInQuote = false;
    int FState = 1;
};

// Criterion values are kept as text, so numbers are tried first: as numbers 9 is below 10, while
// as text "10" would come before "9". If either side does not read as a number, both are compared
// as text without regard to case.
int CompareValues(const Variant& ARow, const Variant& ACriterion)
{
    double a = 0, b = 0;
    if (ARow.TryAsFloat(a) && ACriterion.TryAsFloat(b))
        return a < b ? -1 : (a > b ? 1 : 0);
    return QString::compare(ARow.AsString(), ACriterion.AsString(), Qt::CaseInsensitive);
}

// Translates the SQL pattern into a regular expression: % is any run of characters, _ exactly one,
// and the rest is escaped so that a dot or a bracket stands for itself. The pattern is anchored,
// so "ab%" finds "abc" but not "cab", and a line break in the text can be matched too.
bool LikeMatch(const QString& AText, const QString& APattern)
{
    QString re;
    for (QChar c : APattern) {
        if (c == QLatin1Char('%'))
            re += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    return QRegularExpression(QRegularExpression::anchoredPattern(re),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption)
        .match(AText)
        .hasMatch();
}

// Tests one row value. Unlike in SQL, an empty field passes the negative operators: with the
// criterion "<> 5", "not like" or "not in", a row without a value is kept. Equal and NotEqual with
// a Null value are how IS NULL and IS NOT NULL are carried out.
bool ItemMatch(const TFilterCriteriaItem& AItem, const Variant& ARow)
{
    const bool rowNull = ARow.IsEmptyOrNull();
    switch (AItem.Operator) {
    case TFilterOperatorKind::Equal: return AItem.Value.IsNull() ? rowNull : !rowNull && CompareValues(ARow, AItem.Value) == 0;
    case TFilterOperatorKind::NotEqual: return AItem.Value.IsNull() ? !rowNull : rowNull || CompareValues(ARow, AItem.Value) != 0;
    case TFilterOperatorKind::Less: return !rowNull && CompareValues(ARow, AItem.Value) < 0;
    case TFilterOperatorKind::LessEqual: return !rowNull && CompareValues(ARow, AItem.Value) <= 0;
    case TFilterOperatorKind::Greater: return !rowNull && CompareValues(ARow, AItem.Value) > 0;
    case TFilterOperatorKind::GreaterEqual: return !rowNull && CompareValues(ARow, AItem.Value) >= 0;
    case TFilterOperatorKind::Like: return !rowNull && LikeMatch(ARow.AsString(), AItem.Value.AsString());
    case TFilterOperatorKind::NotLike: return rowNull || !LikeMatch(ARow.AsString(), AItem.Value.AsString());
    case TFilterOperatorKind::InList:
    case TFilterOperatorKind::NotInList: {
        double d = 0;
        // The list holds whole numbers, so the value must be whole as well: 5.7 is cut to 5 and
        // found in (5), but the last comparison rejects it. A value that is not a number is in no
        // list, which makes NOT IN true for it.
        const bool in = !rowNull && ARow.TryAsFloat(d)
            && std::find(AItem.List.begin(), AItem.List.end(), int(d)) != AItem.List.end() && d == int(d);
        return AItem.Operator == TFilterOperatorKind::InList ? in : !in;
    }
    }
    return false;
}

QString OperatorWord(TFilterOperatorKind AKind)
{
    switch (AKind) {
    case TFilterOperatorKind::Equal: return QStringLiteral("=");
    case TFilterOperatorKind::NotEqual: return QStringLiteral("<>");
    case TFilterOperatorKind::Less: return QStringLiteral("<");
    case TFilterOperatorKind::LessEqual: return QStringLiteral("<=");
    case TFilterOperatorKind::Greater: return QStringLiteral(">");
    case TFilterOperatorKind::GreaterEqual: return QStringLiteral(">=");
    case TFilterOperatorKind::Like: return QStringLiteral(" like ");
    case TFilterOperatorKind::NotLike: return QStringLiteral(" not like ");
    case TFilterOperatorKind::InList: return QStringLiteral(" in ");
    case TFilterOperatorKind::NotInList: return QStringLiteral(" not in ");
    }
    return {};
}

// What a component's criteria act on, kept per component until it goes.
struct TComponentCriteria {
    // Shared with the row callback made from it, which may still run after the map's entry has
    // been replaced or removed.
    std::shared_ptr<TFilterCriteriaList> Criteria;
};
QMap<const QObject*, TComponentCriteria>& Held()
{
    static QMap<const QObject*, TComponentCriteria> m;
    return m;
}

// Gives the component a new, empty tree in place of its previous one. The removal on destruction
// is connected only at the first entry, before the map gains the key; without it, a later object
// at the same address would appear to have this one's criteria.
std::shared_ptr<TFilterCriteriaList> Hold(QObject* AComponent)
{
    auto& held = Held();
    if (!held.contains(AComponent))
        QObject::connect(AComponent, &QObject::destroyed, [AComponent] { Held().remove(AComponent); });
    auto criteria = std::make_shared<TFilterCriteriaList>();
    held[AComponent].Criteria = criteria;
    return criteria;
}

QString MissingColumn(const QString& AField)
{
    return U("Ошибка при построении условий фильтрации. Столбец \"") + AField
        + U("\" присутствует в условиях фильтрации, но отсутствует в компоненте.");
}

// Finds a field by name regardless of case; null when there is no list or no such field.
const db::TField* ListField(const db::TDataSet* AList, const QString& AName)
{
    if (!AList)
        return nullptr;
    for (const db::TField* f : AList->Fields())
        if (f->FieldName().compare(AName, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

} // namespace

// Answers the field's own spelling of the name, whatever case the filter text uses. A grid view
// accepts only fields among its model's columns, whatever AAddMissing says; a lookup may also use
// a field of its list that is not visible if AAddMissing is set. An unknown field or another kind
// of component is refused.
QString GetFilterColumn(QObject* AComponent, const QString& AField, bool AAddMissing)
{
    if (auto* view = dynamic_cast<ui::TOrmelGridDBTableView*>(AComponent)) {
        ui::TDataSetModel& model = view->Model();
        for (int c = 0; c < model.columnCount(); ++c)
            if (const db::TField* f = model.Field(c); f && f->FieldName().compare(AField, Qt::CaseInsensitive) == 0)
                return f->FieldName();
        Refuse(MissingColumn(AField));
    }
    if (auto* combo = dynamic_cast<ui::TLookupCombo*>(AComponent)) {
        // a field the drop-down does not show is tested all the same when adding is allowed
        const db::TField* f = ListField(combo->ListDataSet(), AField);
        if (!f || (!AAddMissing && !f->Visible()))
            Refuse(MissingColumn(AField));
        return f->FieldName();
    }
    Refuse(U("Неподдерживаемый компонент"));
}

namespace {

// A lookup's drop-down: its list read, the rows the criteria refuse hidden; the dataset stays whole.
void ApplyToLookup(ui::TLookupCombo& ACombo, const QString& AText, bool AAddMissing, QObject* AOwner)
{
    // Held under the component the caller named, which for a database lookup is the outer editor
    // and not its inner combo, so that FilterCriteriaOf finds the tree by the same object.
    const std::shared_ptr<TFilterCriteriaList> criteria = Hold(AOwner);
    db::TDataSet* list = ACombo.ListDataSet();
    const TFilterColumnResolver grid
        = [&ACombo](const QString& AField, bool AAdd) { return GetFilterColumn(&ACombo, AField, AAdd); };
    // The result is not needed: a text that cannot be read leaves the tree empty, and the branch
    // below then removes any earlier row test.
    ParseFilterText(grid, AText, *criteria, AAddMissing);
    // the combo asks the criteria again whenever it reads its list, the drop-down's own reading included
    if (!list || criteria->Items.empty())
        ACombo.RowShown = {};
    else
        ACombo.RowShown = [criteria, combo = &ACombo](qsizetype AAt) {
            // The dataset is asked for anew on each call, as the combo's list may have changed
            // since. A row that cannot be looked up, for want of a list or past its end, is shown.
            db::TDataSet* rows = combo->ListDataSet();
            if (!rows)
                return true;
            const db::TRecordList& records = rows->VisibleRecords();
            if (AAt >= qsizetype(records.size()))
                return true;
            const db::TRecordId id = records[size_t(AAt)];
            return CriteriaMatch(*criteria, [&](const QString& AColumn) {
                const db::TField* f = ListField(rows, AColumn);
                return f ? rows->RecordValue(id, *f) : Variant::Null();
            });
        };
    // Comes last, so that the list is read with the new row test in place.
    ACombo.LoadList();
}

void ApplyToView(ui::TOrmelGridDBTableView& AView, const QString& AText, bool AAddMissing)
{
    const std::shared_ptr<TFilterCriteriaList> criteria = Hold(&AView);
    ui::TDataSetModel& model = AView.Model();
    const TFilterColumnResolver grid
        = [&AView](const QString& AField, bool AAdd) { return GetFilterColumn(&AView, AField, AAdd); };
    ParseFilterText(grid, AText, *criteria, AAddMissing);
    if (criteria->Items.empty()) {
        AView.DataController().SetRowFilter({});
        return;
    }
    // The callback owns a share of the tree but only refers to the model, so the model must
    // outlive the filter. Column names are compared exactly, since the resolver has already
    // replaced them with the fields' own spelling.
    AView.DataController().SetRowFilter([criteria, &model](int ARow) {
        return CriteriaMatch(*criteria, [&](const QString& AColumn) {
            for (int c = 0; c < model.columnCount(); ++c)
                if (const db::TField* f = model.Field(c); f && f->FieldName() == AColumn)
                    return model.Value(ARow, c);
            return Variant::Null();
        });
    });
}

} // namespace

// Each node has either Item or List set, and the readers choose the branch by that. The object is
// allocated on its own, so the returned reference stays valid when the vector of nodes grows.
TFilterCriteriaItem& TFilterCriteriaList::AddItem()
{
    Items.push_back({std::make_unique<TFilterCriteriaItem>(), nullptr});
    return *Items.back().Item;
}

TFilterCriteriaList& TFilterCriteriaList::AddList()
{
    Items.push_back({nullptr, std::make_unique<TFilterCriteriaList>()});
    // The child keeps a plain pointer to this list to inherit its operator, so a list that has
    // children must stay at its address.
    Items.back().List->Parent = this;
    return *Items.back().List;
}

// Accepts the word in any case and with outer spaces. IS NULL and IS NOT NULL map to Equal and
// NotEqual, since the parser stores a Null value with them and ItemMatch reads that as a test for
// emptiness.
TFilterOperatorKind GetFilterOperatorKind(const QString& AWord)
{
    static const QMap<QString, TFilterOperatorKind> kinds = {{QStringLiteral("="), TFilterOperatorKind::Equal},
        {QStringLiteral("<>"), TFilterOperatorKind::NotEqual}, {QStringLiteral("<"), TFilterOperatorKind::Less},
        {QStringLiteral("<="), TFilterOperatorKind::LessEqual}, {QStringLiteral(">"), TFilterOperatorKind::Greater},
        {QStringLiteral(">="), TFilterOperatorKind::GreaterEqual}, {QStringLiteral("IS NULL"), TFilterOperatorKind::Equal},
        {QStringLiteral("IS NOT NULL"), TFilterOperatorKind::NotEqual}, {QStringLiteral("LIKE"), TFilterOperatorKind::Like},
        {QStringLiteral("NOT LIKE"), TFilterOperatorKind::NotLike}, {QStringLiteral("IN"), TFilterOperatorKind::InList},
        {QStringLiteral("NOT IN"), TFilterOperatorKind::NotInList}};
    const auto it = kinds.constFind(AWord.trimmed().toUpper());
    if (it == kinds.constEnd())
        Refuse(U("Неверный оператор в фильтре \"") + AWord + QLatin1Char('"'));
    return *it;
}

// An empty text means no operator has been met yet: a nested list then takes its parent's kind and
// a root takes Or. Any other unknown word is refused.
TFilterBoolOperatorKind GetFilterBoolOperatorKind(const QString& AText, const TFilterCriteriaList& AList)
{
    if (AText.compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0)
        return TFilterBoolOperatorKind::And;
    if (AText.compare(QLatin1String("OR"), Qt::CaseInsensitive) == 0)
        return TFilterBoolOperatorKind::Or;
    if (!AText.isEmpty())
        Refuse(U("Неверный булевский оператор в фильтре \"") + AText + QLatin1Char('"'));
    return AList.Parent ? AList.Parent->BoolOperatorKind : TFilterBoolOperatorKind::Or;
}

// Reads the value of IN: for "(1,5)" the parentheses are skipped, the comma stores 1 and the end
// of the text stores 5. Each entry must be a whole number within int, so "(1,,5)" and "()" are
// refused for their empty entry.
std::vector<int> ParseFilterValueList(const QString& AText)
{
    std::vector<int> r;
    QString number;
    auto take = [&] {
        bool ok = false;
        const int v = number.toInt(&ok);
        if (!ok)
            Refuse(U("Неверное значение списка в фильтре \"") + AText + QLatin1Char('"'));
        r.push_back(v);
        number.clear();
    };
    for (QChar c : AText) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            continue;
        if (c == QLatin1Char(','))
            take();
        else
            number += c;
    }
    take();
    return r;
}

void ParseFilterGroup(const TFilterColumnResolver& AGrid, const QString& AText, TFilterCriteriaList& AList, bool AAddMissing)
{
    TGroupParser(AGrid, AList, AAddMissing).Parse(AText);
}

// Entry point for a whole text; ARoot loses its former contents in every case. False means the
// text could not be read, including an unknown column or operator, and is the only sign of the
// error, as the exception stops here. An empty text is a success with no conditions.
bool ParseFilterText(const TFilterColumnResolver& AGrid, const QString& AText, TFilterCriteriaList& ARoot, bool AAddMissing)
{
    ARoot.Clear();
    const QString text = AText.trimmed();
    if (text.isEmpty())
        return true;
    // Set before parsing, because a group that opens the text takes its kind from the root when no
    // operator precedes it.
    ARoot.BoolOperatorKind = TFilterBoolOperatorKind::And;
    try {
        ParseFilterGroup(AGrid, text, ARoot, AAddMissing);
        return true;
    } catch (const std::exception&) {
        // what cannot be read narrows nothing: the editor lists every row
        ARoot.Clear();
        return false;
    }
}

// Walks the tree and stops at the first deciding node: a match settles an Or group, a failure
// settles an And group. If none decides, an And group has matched and an Or group has not. A list
// without conditions lets the row through, whatever its kind.
bool CriteriaMatch(const TFilterCriteriaList& ACriteria, const std::function<Variant(const QString& AColumn)>& AValue)
{
    if (ACriteria.Items.empty())
        return true;
    const bool any = ACriteria.BoolOperatorKind == TFilterBoolOperatorKind::Or;
    for (const TFilterCriteriaList::TNode& n : ACriteria.Items) {
        const bool m = n.Item ? ItemMatch(*n.Item, AValue(n.Item->Column)) : CriteriaMatch(*n.List, AValue);
        if (m == any)
            return any;
    }
    return !any;
}

// Writes the tree in a fixed notation that shows how the text was understood: "A = 1 and (B = 2 or
// C = 3)" gives "AND[A=1,OR[B=2,C=3]]", and "A is null" gives "A=Null".
QString CriteriaText(const TFilterCriteriaList& ACriteria)
{
    QStringList parts;
    for (const TFilterCriteriaList::TNode& n : ACriteria.Items) {
        if (n.List) {
            parts << CriteriaText(*n.List);
            continue;
        }
        const TFilterCriteriaItem& i = *n.Item;
        QString value;
        if (i.Operator == TFilterOperatorKind::InList || i.Operator == TFilterOperatorKind::NotInList) {
            QStringList l;
            for (int v : i.List)
                l << QString::number(v);
            value = QLatin1Char('(') + l.join(QLatin1Char(',')) + QLatin1Char(')');
        } else {
            value = i.Value.IsNull() ? QStringLiteral("Null") : i.Value.AsString();
        }
        parts << i.Column + OperatorWord(i.Operator) + value;
    }
    return (ACriteria.BoolOperatorKind == TFilterBoolOperatorKind::And ? QStringLiteral("AND[") : QStringLiteral("OR["))
        + parts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// Chooses the way of filtering by the component's class and refuses an unsupported or null one.
// The two editors with UseComponentFilter off are left untouched without an error, and keep
// whatever criteria they had.
void ApplyFilterTextToCriteria(QObject* AComponent, const QString& AText, bool AAddMissing)
{
    if (auto* dbl = dynamic_cast<ui::TOrmelDBLookupComboBox*>(AComponent)) {
        if (!dbl->UseComponentFilter)
            return;
        // Done before the inner combo is filtered, because the columns of the text are looked up
        // in that combo's list dataset.
        dbl->ApplyListSource();
        if (auto* inner = ui::ChildOf<ui::TLookupCombo>(*dbl))
            ApplyToLookup(*inner, AText, AAddMissing, dbl);
        return;
    }
    // This class is a TLookupCombo too, so it has to be tested before the general case below,
    // which does not look at UseComponentFilter.
    if (auto* plain = dynamic_cast<ui::TOrmelLookupComboBox*>(AComponent)) {
        if (plain->UseComponentFilter)
            ApplyToLookup(*plain, AText, AAddMissing, plain);
        return;
    }
    if (auto* combo = dynamic_cast<ui::TLookupCombo*>(AComponent)) {
        ApplyToLookup(*combo, AText, AAddMissing, combo);
        return;
    }
    if (auto* view = dynamic_cast<ui::TOrmelGridDBTableView*>(AComponent)) {
        ApplyToView(*view, AText, AAddMissing);
        return;
    }
    Refuse(U("Неподдерживаемый компонент \"") + QString::fromLatin1(AComponent ? AComponent->metaObject()->className() : "nil")
        + QLatin1Char('"'));
}

// Null if no filter text was ever applied to the component. The pointer is borrowed: the next
// application replaces the tree, so callers should not keep it.
const TFilterCriteriaList* FilterCriteriaOf(const QObject* AComponent)
{
    const auto it = Held().constFind(AComponent);
    return it == Held().constEnd() ? nullptr : it->Criteria.get();
}

void SetCxLookupCriteria(ui::TOrmelDBLookupComboBox* AEdit, const QString& AText, bool AAddMissing)
{
    ApplyFilterTextToCriteria(AEdit, AText, AAddMissing);
}

void SetCxLookupComboCriteria(ui::TOrmelLookupComboBox* AEdit, const QString& AText, bool AAddMissing)
{
    ApplyFilterTextToCriteria(AEdit, AText, AAddMissing);
}

// Applies the text only when it differs from the one remembered in the editor, which spares
// repeated calls another parse and reading of the list. SetCxLookupCriteria, in contrast, applies
// its text on each call and does not change OriginalFilterText.
void SetDBLookupOriginalFilter(ui::TOrmelDBLookupComboBox* AEdit, const QString& AText, bool AAddMissing)
{
    if (!AEdit || AEdit->OriginalFilterText == AText)
        return;
    ApplyFilterTextToCriteria(AEdit, AText, AAddMissing);
    // Remembered only after the application, so that an exception on the way does not make the
    // next call with the same text return early.
    AEdit->OriginalFilterText = AText;
}

// The same rule for the plain lookup combo: an unchanged text or a null editor does nothing, and
// the text is remembered once applied.
void SetLookupComboOriginalFilter(ui::TOrmelLookupComboBox* AEdit, const QString& AText, bool AAddMissing)
{
    if (!AEdit || AEdit->OriginalFilterText == AText)
        return;
    ApplyFilterTextToCriteria(AEdit, AText, AAddMissing);
    AEdit->OriginalFilterText = AText;
}

} // namespace ormel::client::filters

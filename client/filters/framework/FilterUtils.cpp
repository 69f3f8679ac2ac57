/*
 * Turns the values of filter editors into SQL conditions, joins them with those of an earlier
 * search and puts the result into a query. The Add...Condition functions append to two strings the
 * caller keeps through the whole run: the WHERE text and a phrase of the captions used. Those for
 * single editors end in AddFilterCondition, which leaves a trailing "and" and comma.
 * MergeFilterSQL then combines the new text with the previous one under header comments, by which
 * ExtractPreviousFilterParams finds it again in the query. SetDataSetWhereSQL is a separate way,
 * filtering an open list from its base query.
 */
#include "client/filters/framework/FilterUtils.h"

#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/rights/ReestrFilter.h"
#include "db/DataSet.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelTreeListCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>

namespace ormel::client::filters {

// The headers are data as well as comments: ExtractPreviousFilterParams looks for the user and the
// system one in a query's lines, so writing and reading must use the same text.
const char* const kUserFilterHeader = "/* ===========  ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */";
const char* const kSystemFilterHeader = "/* ===========  СИСТЕМНЫЕ ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */";
const char* const kCurrentFilterHeader = "/* -----------  Текущие параметры фильтрации ---------- */";
const char* const kPreviousFilterHeader = "/* -----------  Предыдущие параметры фильтрации ---------- */";

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// One text for the whole process. Success does not clear it: it stays until the next error
// replaces it.
QString& LastMessage()
{
    static QString text;
    return text;
}

void ShowFilterError(const QString& AText)
{
    LastMessage() = AText;
    services::ShowError(AText);
}

// A value the dialect rewrite or the text's section and comment markers would read as their own.
bool NeedsBytesLiteral(const QString& AValue)
{
    // Case does not matter, and "top" counts only as a whole word: "top 5" matches, "laptop" does
    // not. A tab is let through, other control characters are not.
    static const QRegularExpression risky(
        QStringLiteral("/\\*|\\*/|--|[\\r\\n\\x00-\\x08\\x0b\\x0c\\x0e-\\x1f]|dbo\\.|nolock|getdate\\(|gettekdate\\(|\\btop\\b|"
                       "varbinary\\(max\\)|convert\\s*\\(|dateadd|datediff|datepart|'19000101'|'20790101'"),
        QRegularExpression::CaseInsensitiveOption);
    return risky.match(AValue).hasMatch();
}

bool IsWholeNumber(const QString& AText)
{
    // A check of form, not of range: digits of any length pass, an empty text does not.
    static const QRegularExpression whole(QStringLiteral("^-?\\d+$"));
    return whole.match(AText).hasMatch();
}

// The value rules of a condition: a number as it is, anything else as a literal.
QString ValueText(const QString& AValue)
{
    const QString n = FilterNumber(AValue);
    return n.isEmpty() ? FilterLiteral(AValue) : n;
}

QString ListText(const QString& AValue, bool AQuoteItems)
{
    // Empty items are dropped, so "7, 8,,x" gives 7,8 and the literal of x, and " , " gives an
    // empty text. The caller must catch that, as "in ()" is no valid SQL. AQuoteItems makes
    // numbers literals too, for columns that hold text.
    QStringList items;
    for (const QString& raw : AValue.split(QLatin1Char(','))) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            continue;
        items << (!AQuoteItems && IsWholeNumber(item) ? item : FilterLiteral(item));
    }
    return items.join(QLatin1Char(','));
}

// A caption or a name inside a comment cannot close it.
QString CommentText(QString AText)
{
    AText.replace(QStringLiteral("/*"), QStringLiteral("/ *"));
    AText.replace(QStringLiteral("*/"), QStringLiteral("* /"));
    AText.replace(QLatin1Char('\r'), QLatin1Char(' '));
    AText.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return AText;
}

bool EndsWithAnd(const QString& AText)
{
    const QString t = AText.trimmed();
    return t.size() >= 3 && t.right(3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0;
}

// The text criteria match regardless of case, as the clerks search ("иванов" finds "Иванов"); a trigram
// index over a column serves ilike as it serves like.
QString TextMatch(const QString& F, const QString& APattern)
{
    // A NULL column is matched as an empty text. Without IsNull, "not (...)" around the match
    // would be unknown for such a row and drop it from "Не содержит". A % or _ in the pattern acts
    // as a wildcard.
    return QStringLiteral("IsNull(") + F + QStringLiteral(",'') ilike ") + FilterLiteral(APattern);
}

bool ValidDate(TDateTime ADate)
{
    int y = 0, m = 0, d = 0;
    // The day number is tested first, and y is read only after DecodeDate has filled it. The
    // builders pass an empty value for a date that fails, which normally means no condition.
    return ADate.DayNumber() > 0 && ADate.DecodeDate(y, m, d) && y > 1700;
}

} // namespace

const QString& LastFilterMessage()
{
    return LastMessage();
}

// The number with a decimal point, or an empty text when AValue is no number: "12,5" gives "12.5",
// while "1 000", "1,2,3" and ".5" give nothing.
QString FilterNumber(const QString& AValue)
{
    QString v = AValue.trimmed();
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    return number.match(v).hasMatch() ? v : QString();
}

QString FilterLiteral(const QString& AValue)
{
    // An ordinary value stays readable in the query. A risky one goes in as the hexadecimal digits
    // of its UTF-8 bytes: "a--b" becomes FilterText('612d2d62').
    if (!NeedsBytesLiteral(AValue))
        return services::SQLQuoted(AValue);
    // hexadecimal digits only: nothing in them is a quote, a comment or a word of the rewrite
    return QStringLiteral("FilterText('%1')").arg(QString::fromLatin1(AValue.toUtf8().toHex()));
}

// Puts AWith in place of each $ outside a string literal: with "Main", "$M.Name = '5$'" becomes
// "MainM.Name = '5$'".
QString ResolveFilterPlaceholders(const QString& AText, const QString& AWith)
{
    QString r;
    r.reserve(AText.size());
    bool literal = false;
    for (QChar c : AText) {
        // A doubled quote inside a literal flips the flag twice and so leaves it as it was.
        if (c == QLatin1Char('\''))
            literal = !literal;
        if (c == QLatin1Char('$') && !literal)
            r += AWith;
        else
            r += c;
    }
    return r;
}

// Passes the six signs through. Anything else, an empty text included, is reported and comes back
// empty, which AddFilterCondition takes as no condition.
QString ComparisonOperator(const QString& AText, const QString& C)
{
    const QString op = AText.trimmed();
    for (const char* known : {"=", "<>", "<", "<=", ">", ">="})
        if (op == QLatin1String(known))
            return op;
    ShowFilterError(U("Недопустимая операция сравнения (") + C + U("): \"") + op + U("\"!"));
    return {};
}

QString AddFilterCondition(const QString& F, const QString& C, const QString& AO, const QString& AV, QString& AWhereSQL,
    QString& AFilterStr, bool AIsList, bool AQuoteItems)
{
    if (AO.isEmpty())
        return {};
    QString O = AO.toUpper();
    QString V = AV;
    // The word NULL in any case counts as no value.
    if (V.toUpper() == QLatin1String("NULL"))
        V.clear();
    // These operators work without a value. The two about a year ignore F and measure from
    // $M.BegDat to $M.EndDat, or to $M.PlanEndDat when that is NULL: 0 to 364 days is less than a
    // year, 365 and up is more.
    const bool noValueOp
        = O == U("ЗАПОЛНЕНО") || O == U("НЕ ЗАПОЛНЕНО") || O.contains(U("БОЛЬШЕ ГОДА")) || O.contains(U("МЕНЬШЕ ГОДА"));
    if (V.isEmpty() && !noValueOp)
        return {};
    if (O == U("ПРИСУТСТВУЕТ"))
        O = U("ЗАПОЛНЕНО");
    // The group operators force the list form whatever the caller passed.
    if (O == U("В ГРУППЕ") || O == U("НЕ В ГРУППЕ"))
        AIsList = true;
    QString cond;
    // List form: the words become = or <>, the same signs pass as they are, and any other
    // operator, such as "<", is refused with a message.
    if (AIsList) {
        if (O == U("РАВНО") || O == U("В ГРУППЕ"))
            O = QStringLiteral("=");
        else if (O == U("НЕ РАВНО") || O == U("НЕ В ГРУППЕ"))
            O = QStringLiteral("<>");
        const QString list = ListText(V, AQuoteItems);
        if (list.isEmpty())
            return {};
        if (O == QLatin1String("="))
            cond = F + QStringLiteral(" in (") + list + QLatin1Char(')');
        else if (O == QLatin1String("<>"))
            cond = F + QStringLiteral(" not in (") + list + QLatin1Char(')');
        else {
            ShowFilterError(U("Недопустимая операция сравнения для множественного выбора (") + C + QStringLiteral(")!"));
            return {};
        }
    } else {
        static const QStringList compare = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("=>"),
            QStringLiteral("<="), QStringLiteral("=<"), QStringLiteral("<>"), QStringLiteral("><"), QStringLiteral("=")};
        // The signs compare with a number when the value reads as one: "12,5" gives 12.5. The
        // words further down match as text, and "contains" lets one branch serve both "СОДЕРЖИТ"
        // and "НЕ СОДЕРЖИТ".
        if (compare.contains(O)) {
            QString v = V;
            v.replace(QLatin1Char(','), QLatin1Char('.'));
            // a date of the date builder is already its literal
            static const QRegularExpression dateLiteral(QStringLiteral("^'\\d{8}'$"));
            cond = F + QLatin1Char(' ') + O + QLatin1Char(' ') + (dateLiteral.match(v).hasMatch() ? v : ValueText(v));
        } else if (O == U("ЗАПОЛНЕНО"))
            cond = QStringLiteral("not (") + F + QStringLiteral(" is null)");
        else if (O == U("НЕ ЗАПОЛНЕНО"))
            cond = F + QStringLiteral(" is null");
        else if (O.contains(U("МЕНЬШЕ ГОДА")))
            cond = QStringLiteral("DateDiff(dd,$M.BegDat, IsNull($M.EndDat, $M.PlanEndDat))>=0 and DateDiff(dd,$M.BegDat, "
                                  "IsNull($M.EndDat, $M.PlanEndDat)) < 365");
        else if (O.contains(U("БОЛЬШЕ ГОДА")))
            cond = QStringLiteral("DateDiff(dd,$M.BegDat, IsNull($M.EndDat, $M.PlanEndDat))>=365");
        else if (O.contains(U("РАВНО")))
            cond = TextMatch(F, V);
        else if (O.contains(U("СОДЕРЖИТ")))
            cond = TextMatch(F, QLatin1Char('%') + V + QLatin1Char('%'));
        else if (O.contains(U("НАЧИНАЕТСЯ С")))
            cond = TextMatch(F, V + QLatin1Char('%'));
        else
            return {};
        // Turns the match of "НЕ РАВНО", "НЕ СОДЕРЖИТ" and the like into its opposite. "НЕ
        // ЗАПОЛНЕНО" has to stay out: its "is null" is already the negative and would be reversed.
        if (O.startsWith(U("НЕ")) && O != U("НЕ ЗАПОЛНЕНО"))
            cond = QStringLiteral("not (") + cond + QLatin1Char(')');
    }
    // The trailing "and" lets the next condition follow directly; it must be cut before the text
    // is used as a whole.
    const QString result = cond + QStringLiteral("  /* ") + CommentText(C) + QStringLiteral("*/ and ");
    if (!AWhereSQL.isEmpty())
        AWhereSQL += CRLF + QStringLiteral("   ");
    AWhereSQL += result;
    AFilterStr += C;
    // The comma separates captions; MergeFilterSQL removes the last one.
    if (!C.trimmed().isEmpty())
        AFilterStr += QLatin1Char(',');
    return result;
}

namespace {

// A cadastral number compared with the stored normal form (NormalKNum) is written the same way: blanks
// dropped, then a whole number ("Равно", "Не равно") with the number's separators in the server's normal
// writing. A fragment searched for inside or at the start is no number: padding it would change what it
// finds ("01:15" is inside "61:44:0000001:15", "01:15:" is not). A number the server cannot normalise,
// or no server, keeps the typed text.
QString TextValue(QString AText, const QString& O, bool AIsCadastral)
{
    const QString o = O.toUpper();
    // Group values keep their blanks and commas here, since ListText splits and trims them later.
    if (!AIsCadastral || o == U("В ГРУППЕ") || o == U("НЕ В ГРУППЕ"))
        return AText;
    AText.remove(QLatin1Char(' '));
    const bool whole = o == U("РАВНО") || o == U("НЕ РАВНО");
    // Normalising goes through the services, so it is tried only for a whole number with
    // separators and with services present.
    if (whole && AText.contains(QLatin1Char(':')) && services::HasServices())
        AText = services::NormalizeKNum(AText);
    return AText;
}

} // namespace

QString AddTextCondition(const QString& F, const QString& C, const QString& O, const QLineEdit* AEdit, QString& AWhereSQL,
    QString& AFilterStr, bool AIsCadastral, bool AQuoteItems)
{
    if (!AEdit)
        return {};
    // The list flag is off, yet a group operator in O turns it on again inside AddFilterCondition.
    return AddFilterCondition(F, C, O, TextValue(AEdit->text(), O, AIsCadastral), AWhereSQL, AFilterStr, false, AQuoteItems);
}

// A memo's line breaks do not separate values here, because ListText splits at commas alone.
// SyncKodMemo turns the lines into a separated list beforehand.
QString AddTextCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelMemo* AEdit, QString& AWhereSQL,
    QString& AFilterStr, bool AIsCadastral, bool AQuoteItems)
{
    if (!AEdit)
        return {};
    return AddFilterCondition(
        F, C, O, TextValue(AEdit->toPlainText(), O, AIsCadastral), AWhereSQL, AFilterStr, false, AQuoteItems);
}

// An item's ID, or its row number when the item was added without one.
int CheckComboTag(const ui::TOrmelCheckComboBox* ACombo, int AIndex)
{
    const QVariant tag = ACombo->itemData(AIndex, Qt::UserRole);
    return tag.isValid() ? tag.toInt() : AIndex;
}

// Appends to what the combo already holds, so a second call doubles the items. A closed dataset is
// opened and left open, and its cursor ends behind the last row.
void FillCheckComboBox(ui::TOrmelCheckComboBox* ACombo, db::TDataSet& ADataSet, const std::function<bool(db::TDataSet&)>& AAccept)
{
    if (!ACombo)
        return;
    if (!ADataSet.Active())
        ADataSet.Open();
    const QSignalBlocker block(ACombo);
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next()) {
        // The field is optional: in a dataset without IsDel no row counts as deleted.
        const db::TField* del = ADataSet.FindField(QStringLiteral("IsDel"));
        if ((del && del->AsString() == QLatin1String("Y")) || (AAccept && !AAccept(ADataSet)))
            continue;
        ACombo->AddItem(ADataSet.FieldByName(QStringLiteral("Name")).AsString());
        // The ID goes to the last row, which is the item just added.
        ACombo->setItemData(ACombo->count() - 1, ADataSet.FieldByName(QStringLiteral("ID")).AsInteger(), Qt::UserRole);
    }
}

// Sets the mark of all items, not just the listed ones: an item whose ID is missing from AIDs is
// unchecked, and an empty list clears the combo. Answers whether at least one ID was found.
bool SetCheckComboStates(ui::TOrmelCheckComboBox* ACombo, const std::vector<int>& AIDs)
{
    if (!ACombo)
        return false;
    bool found = false;
    for (int i = 0; i < ACombo->count(); ++i) {
        const bool on = std::find(AIDs.begin(), AIDs.end(), CheckComboTag(ACombo, i)) != AIDs.end();
        ACombo->SetChecked(i, on);
        found = found || on;
    }
    return found;
}

void UncheckAllCheckCombo(ui::TOrmelCheckComboBox* ACombo)
{
    SetCheckComboStates(ACombo, {});
}

// With ASingleOnly the answer has exactly one element: the ID when one item is checked, otherwise
// 0. Items 3 and 5 checked give {3,5} without it and {0} with it.
std::vector<int> GetCheckComboIDArray(const ui::TOrmelCheckComboBox* ACombo, bool ASingleOnly)
{
    std::vector<int> r;
    if (!ACombo)
        return ASingleOnly ? std::vector<int> {0} : r;
    for (int i = 0; i < ACombo->count(); ++i)
        if (ACombo->Checked(i))
            r.push_back(CheckComboTag(ACombo, i));
    if (ASingleOnly && r.size() != 1)
        return {0};
    return r;
}

QString GetCheckComboIDs(const ui::TOrmelCheckComboBox* ACombo, bool ASingleOnly)
{
    QStringList r;
    for (int id : GetCheckComboIDArray(ACombo, ASingleOnly))
        r << QString::number(id);
    return r.join(QLatin1Char(','));
}

QString AddCheckComboCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelCheckComboBox* ACombo,
    QString& AWhereSQL, QString& AFilterStr)
{
    const std::vector<int> ids = GetCheckComboIDArray(ACombo, false);
    // One checked item is compared as a single value, several as a list: with "=", 5 gives "F =
    // 5", while 3 and 5 give "F in (3,5)".
    return AddFilterCondition(F, C, O, GetCheckComboIDs(ACombo, false), AWhereSQL, AFilterStr, ids.size() > 1, false);
}

QString AddComboCondition(
    const QString& F, const QString& C, const QString& O, const QComboBox* ACombo, QString& AWhereSQL, QString& AFilterStr)
{
    return ACombo ? AddFilterCondition(F, C, O, ACombo->currentText(), AWhereSQL, AFilterStr) : QString();
}

QString AddTreeListComboCondition(const QString& F, const QString& C, const QString& O, ui::TOrmelDBTreeListCombo* ACombo,
    QString& AWhereSQL, QString& AFilterStr)
{
    if (!ACombo)
        return {};
    ui::TOrmelDBTreeListComboProperties& p = ACombo->OrmelProperties();
    // Checked nodes win over the current key, and even a single one is passed as a list. The key
    // counts when nothing is checked.
    if (p.CheckedCount() > 0)
        return AddFilterCondition(F, C, O, p.GetCheckedIDList(), AWhereSQL, AFilterStr, true, false);
    const Variant& key = p.KeyValue();
    const QString v = key.IsEmptyOrNull() ? QString() : QString::number(key.AsInteger());
    return AddFilterCondition(F, C, O, v, AWhereSQL, AFilterStr);
}

QString AddNoValueCondition(const QString& F, const QString& C, const QString& O, QString& AWhereSQL, QString& AFilterStr)
{
    // With an empty value, only operators that need none, such as "Заполнено", produce a
    // condition.
    return AddFilterCondition(F, C, O, QString(), AWhereSQL, AFilterStr);
}

QString AddCurrencyCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelCurrencyEdit* AEdit,
    QString& AWhereSQL, QString& AFilterStr)
{
    if (!AEdit)
        return {};
    // An editor showing nothing or its special text is empty, which differs from a typed 0: a zero
    // does make a condition.
    const bool empty = AEdit->cleanText().trimmed().isEmpty() || AEdit->specialValueText() == AEdit->text();
    const QString v = empty ? QString() : QString::number(AEdit->value(), 'f', AEdit->decimals());
    // trailing zeros of the fraction say nothing
    QString n = v;
    // With two decimals, 1500.5 goes "1500.50" to "1500.5" and 1500 goes "1500.00" to "1500". The
    // test for a point keeps the zeros of a whole number such as "100".
    if (n.contains(QLatin1Char('.'))) {
        while (n.endsWith(QLatin1Char('0')))
            n.chop(1);
        if (n.endsWith(QLatin1Char('.')))
            n.chop(1);
    }
    return AddFilterCondition(F, C, O, n, AWhereSQL, AFilterStr);
}

// ANullDefault, eight digits such as 19000101, stands in for a NULL column in comparisons. An
// invalid ADate leaves the value empty, so just the tests for a filled or unfilled field still
// work.
QString AddDateCondition(const QString& AF, const QString& C, const QString& O, TDateTime ADate, QString& AWhereSQL,
    QString& AFilterStr, const QString& ANullDefault)
{
    QString F = AF;
    const QString o = O.toUpper();
    static const QRegularExpression dateText(QStringLiteral("^\\d{8}$"));
    // "Заполнено" and "Не заполнено" need the bare field: wrapped in IsNull with a default, it
    // would never be null.
    if (!ANullDefault.isEmpty() && dateText.match(ANullDefault).hasMatch() && o != U("ЗАПОЛНЕНО") && o != U("НЕ ЗАПОЛНЕНО"))
        F = QStringLiteral("IsNull(") + F + QStringLiteral(",'") + ANullDefault + QStringLiteral("')");
    QString v;
    // The quoted yyyyMMdd form is the one AddFilterCondition recognises and leaves as it is.
    if (ValidDate(ADate))
        v = QLatin1Char('\'') + ADate.ToQDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
    return AddFilterCondition(F, C, O, v, AWhereSQL, AFilterStr);
}

QString AddLookupCondition(const QString& F, const QString& C, const QString& O, const ui::TOrmelLookupComboBox* ACombo,
    QString& AWhereSQL, QString& AFilterStr)
{
    if (!ACombo)
        return {};
    const Variant key = ACombo->Key();
    // No chosen key means an empty value and so, for a comparison, no condition.
    return AddFilterCondition(F, C, O, key.IsEmptyOrNull() ? QString() : QString::number(key.AsInteger()), AWhereSQL, AFilterStr);
}

// The test that a row of AAlias is in force on ADate, both ends included and a NULL end open. For
// M and 15 January 2024 it reads ('20240115' BetWeen IsNull(M.BegDat,'19000101') And
// IsNull(M.EndDat,'20790101')). An invalid date gives an empty text.
QString OnDateCondition(const QString& AAlias, bool AWithAnd, TDateTime ADate)
{
    if (ADate.Value() <= 0 || !ValidDate(ADate))
        return {};
    // Today is written as a call, so the query text carries no fixed date for it.
    const QString d = ADate.DayNumber() == TDateTime::Today().DayNumber()
        ? QStringLiteral("dbo.GetTekDate()")
        : QLatin1Char('\'') + ADate.ToQDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
    return (AWithAnd ? QStringLiteral(" And ") : QString()) + QStringLiteral("(") + d + QStringLiteral(" BetWeen IsNull(")
        + AAlias + QStringLiteral(".BegDat,'19000101') And IsNull(") + AAlias + QStringLiteral(".EndDat,'20790101'))");
}

// Adds a test for a linked row in another table that meets ASubWhere. Unlike AddFilterCondition it
// returns the whole of AWhereSQL and leaves no trailing And.
QString AddExistsCondition(QString ASubWhere, QString ATable, QString& AWhereSQL, QString& AFilterStr, const QString& C,
    const QString& O, TDateTime AOnDate, QString AMainKey, QString ADateAlias, const QString& AExtraSQL, QString ALinkField,
    QString ALinkField2, QString AAlias)
{
    if (AMainKey.isEmpty())
        AMainKey = QStringLiteral("$M.ID");
    // A main key with commas is a list: "1,2" gives " in (1,2)", and "$M.ID" gives " = $M.ID".
    const QString keyTest = AMainKey.contains(QLatin1Char(',')) ? QStringLiteral(" in (") + AMainKey + QLatin1Char(')')
                                                                : QStringLiteral(" = ") + AMainKey;
    ATable = ATable.trimmed();
    // The first word of ATable serves as the alias. A table written with an alias of its own,
    // "Docs D", therefore needs AAlias "D".
    if (AAlias.isEmpty())
        AAlias = ATable.section(QLatin1Char(' '), 0, 0);
    if (ADateAlias.isEmpty())
        ADateAlias = AAlias;
    const QString o = O.toUpper();
    const bool presence = o == U("ПРИСУТСТВУЕТ") || o == U("ОТСУТСТВУЕТ");
    const bool onDate = AOnDate.Value() > 0 && ValidDate(AOnDate);
    // "Присутствует" and "Отсутствует" ask about the linked row itself and need no further
    // condition; a valid date is enough too. Otherwise there is nothing to test and AWhereSQL
    // stays as it was.
    if (ASubWhere.trimmed().isEmpty() && !presence && !onDate)
        return AWhereSQL;
    if (onDate) {
        const QString date = AOnDate.DayNumber() == TDateTime::Today().DayNumber()
            ? QStringLiteral("dbo.GetTekDate()")
            : QLatin1Char('\'') + AOnDate.ToQDate().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
        // Conditions from AddFilterCondition already end in "and", and a second one would break
        // the SQL.
        if (!ASubWhere.trimmed().isEmpty() && !EndsWithAnd(ASubWhere))
            ASubWhere += QStringLiteral(" and ");
        ASubWhere += CRLF + QStringLiteral("    (") + date + QStringLiteral(" BetWeen IsNull(") + ADateAlias
            + QStringLiteral(".BegDat,'19000101') And IsNull(") + ADateAlias
            + QStringLiteral(".EndDat,'20790101')) /*на дату*/ And ");
    }
    ASubWhere = ASubWhere.trimmed();
    if (!ASubWhere.isEmpty() || presence) {
        // AExtraSQL continues after the And that the conditions before it end with; without it
        // that And has to be cut.
        if (!AExtraSQL.isEmpty())
            ASubWhere = ASubWhere + QLatin1Char(' ') + AExtraSQL;
        else
            ASubWhere = services::CutTrailingAnd(ASubWhere).trimmed();
    }
    // A field already written with a prefix is kept; a bare one gets the alias.
    auto linked = [&](QString AField) { return AField.contains(QLatin1Char('.')) ? AField : AAlias + QLatin1Char('.') + AField; };
    ALinkField = linked(ALinkField);
    const QString sub = ASubWhere.trimmed().isEmpty() ? QString() : QStringLiteral(" And ") + ASubWhere;
    auto exists = [&](const QString& ALink) {
        return QStringLiteral("Exists (Select ") + AAlias + QStringLiteral(".id from ") + ATable + QStringLiteral(" Where ")
            + ALink + keyTest + sub + QLatin1Char(')');
    };
    QString cond;
    // With two link fields a row linked through either will do. The outer brackets keep the "or"
    // from mixing with the Ands around it.
    if (ALinkField2.isEmpty())
        cond = exists(ALinkField);
    else
        cond = QLatin1Char('(') + exists(ALinkField) + CRLF + QStringLiteral(" or ") + exists(linked(ALinkField2))
            + QLatin1Char(')');
    // Not covers the sub-conditions and the date as well: no linked row meets them all. Here the
    // phrase gets its entry; for other operators AFilterStr is left alone.
    if (o == U("ОТСУТСТВУЕТ")) {
        cond = QStringLiteral("Not(") + cond + QLatin1Char(')');
        AFilterStr += C + U(" отсутствует,");
    }
    if (AWhereSQL.trimmed().size() >= 3 && !EndsWithAnd(AWhereSQL))
        AWhereSQL += QStringLiteral(" And ");
    AWhereSQL += CRLF + cond;
    return AWhereSQL;
}

void ResetFilterEditors(QObject* AForm)
{
    if (!AForm)
        return;
    // resetting an editor may remake its own inner parts: each one is looked at while it still exists
    QList<QPointer<QObject>> all;
    for (QObject* o : AForm->findChildren<QObject*>())
        all << o;
    for (const QPointer<QObject>& p : all) {
        QObject* o = p.data();
        if (!o)
            continue;
        try {
            // The order of the tests matters: a QDateEdit is also a QAbstractSpinBox and must be
            // met first to get its minimum date. Signals are blocked for the check combo alone, so
            // handlers of the other editors may run during the reset.
            if (auto* cc = dynamic_cast<ui::TOrmelCheckComboBox*>(o)) {
                const QSignalBlocker block(cc);
                UncheckAllCheckCombo(cc);
            } else if (auto* lc = dynamic_cast<ui::TLookupCombo*>(o)) {
                lc->SetKey(Variant::Null());
            } else if (auto* cb = dynamic_cast<QComboBox*>(o)) {
                // A quick filter's combo is left with no choice, while an ordinary one returns to
                // its first item.
                if (cb->objectName().toUpper().contains(QLatin1String("QUICKFILTER")))
                    cb->setCurrentIndex(-1);
                else if (cb->count() > 0)
                    cb->setCurrentIndex(0);
                cb->setMaxVisibleItems(std::max(1, cb->count()));
            } else if (auto* de = dynamic_cast<QDateEdit*>(o)) {
                de->setDate(de->minimumDate()); // the editor's empty date
            } else if (auto* ch = dynamic_cast<QCheckBox*>(o)) {
                // Quick filter check boxes, known by their own name or their parent's, keep their
                // state.
                const bool quick = ch->objectName().contains(QLatin1String("QFilter"))
                    || (ch->parent() && ch->parent()->objectName().contains(QLatin1String("QFilter")));
                if (!quick)
                    ch->setChecked(false);
            } else if (auto* pm = dynamic_cast<QPlainTextEdit*>(o)) {
                pm->clear();
            } else if (auto* te = dynamic_cast<QTextEdit*>(o)) {
                te->clear();
            } else if (auto* sp = dynamic_cast<QAbstractSpinBox*>(o)) {
                sp->clear();
            } else if (auto* tl = dynamic_cast<ui::TOrmelDBTreeListCombo*>(o)) {
                tl->ClearValue();
            } else if (auto* le = dynamic_cast<QLineEdit*>(o)) {
                // the line inside a combo or a spin editor is theirs
                if (!dynamic_cast<QComboBox*>(le->parent()) && !dynamic_cast<QAbstractSpinBox*>(le->parent())
                    && !dynamic_cast<ui::TOrmelDBTreeListCombo*>(le->parent()))
                    le->clear();
            }
        } catch (const std::exception&) {
            // one editor that cannot be reset leaves the others to be
        }
    }
}

void AddWhereToSQL(QString ACondition, QString& ASQL, TWhereMode AMode, const QString& AHeader)
{
    // The mode travels as a number, so the values of TWhereMode must keep matching what the
    // service expects.
    services::AddWhereToSQL(std::move(ACondition), ASQL, int(AMode), AHeader);
}

QString GetWhereSection(const QString& ASQL)
{
    return shared::GetSQLSection(QStringLiteral("Where"), ASQL);
}

// A blank text passes. "1, 2" and "1 2" are both two codes, "1,,2" is refused, and so is "1\n2",
// as line breaks must be normalised first.
bool CheckKodText(const QString& AText, const QString& AOperator, bool AShowMessage)
{
    // blanks around an item separate nothing; an empty item between two commas is a fault
    QStringList codes;
    const QStringList byComma = AText.split(QLatin1Char(','));
    bool bad = false;
    if (!AText.trimmed().isEmpty()) {
        for (const QString& part : byComma) {
            const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (words.isEmpty()) {
                bad = true;
                break;
            }
            for (const QString& w : words) {
                if (!IsWholeNumber(w)) {
                    bad = true;
                    break;
                }
                codes << w;
            }
        }
    }
    const QString o = AOperator.toUpper();
    // Several codes make sense only with a group operator: "1,2" under "Равно" is refused.
    if (!bad && codes.size() > 1 && o != U("В ГРУППЕ") && o != U("НЕ В ГРУППЕ"))
        bad = true;
    if (bad && AShowMessage)
        ShowFilterError(U("В поле \"Код\" обнаружен недопустимый символ!") + CRLF
            + U("Допускаются только цифры и символ \",\" (в случае разделения значений группы)."));
    return !bad;
}

// Brings a typed column or row of codes to one form. With a comma and blanks removed,
// "1\r\n2\n\n3, " becomes "1,2,,3,", then "1,2,3," and finally "1,2,3".
QString NormalizeKodList(QString AText, const QString& ASeparator, bool ARemoveSpaces)
{
    AText = AText.trimmed();
    // CRLF goes before the lone LF; the other way round the CR would stay in the text.
    AText.replace(CRLF, ASeparator);
    AText.replace(QLatin1Char('\n'), ASeparator);
    AText.replace(ASeparator + ASeparator, ASeparator);
    if (ARemoveSpaces)
        AText.remove(QLatin1Char(' '));
    if (!ASeparator.isEmpty() && AText.endsWith(ASeparator))
        AText.chop(ASeparator.size());
    return AText;
}

void SyncKodMemo(ui::TOrmelMemo* AMemo, QComboBox* AOperator, const QString& ASeparator, bool ARemoveSpaces)
{
    // The flag on the memo stops a nested call, which a handler of the operator's change could
    // make while this one is still at work.
    if (!AMemo || AMemo->property("kodSync").toBool())
        return;
    AMemo->setProperty("kodSync", true);
    try {
        const QString text = NormalizeKodList(AMemo->toPlainText(), ASeparator, ARemoveSpaces);
        // The text is replaced only when it differs, because setPlainText moves the cursor and
        // drops the undo history.
        if (text != AMemo->toPlainText()) {
            const QSignalBlocker block(AMemo);
            AMemo->setPlainText(text);
        }
        // A separator left in the text means several codes, so the operator becomes "В группе"
        // unless it is a group operator already. A single code leaves it alone.
        if (AOperator && text.contains(ASeparator)) {
            const QString o = AOperator->currentText().toUpper();
            if (o != U("В ГРУППЕ") && o != U("НЕ В ГРУППЕ")) {
                const int at = AOperator->findText(U("В группе"));
                if (at >= 0)
                    AOperator->setCurrentIndex(at);
                else
                    AOperator->setEditText(U("В группе"));
            }
        }
    } catch (...) {
        // A flag left up after an error would keep this memo from ever being synchronised again.
        AMemo->setProperty("kodSync", false);
        throw;
    }
    AMemo->setProperty("kodSync", false);
}

// The prefix is added once: "Код" becomes "Фильтр: Код", and a phrase that already has it comes
// back unchanged.
QString FilterStatusText(const QString& APhrase)
{
    if (APhrase.isEmpty())
        return U("Фильтр: НЕТ");
    if (APhrase.startsWith(U("Фильтр:")))
        return APhrase;
    return U("Фильтр: ") + APhrase;
}

// As ANullDefault of AddDateCondition this makes a NULL date count as a very early one, like the
// open start in OnDateCondition.
QString DefDateMin()
{
    return QStringLiteral("19000101");
}

// Tests whether $M.ID has an entry in zkMain of the kind AWorkName stands for. An operator, a
// special condition or a date is enough to ask for it; with none of them the result is empty. No
// trailing "and" is added.
QString ControlCondition(
    const QString& AWorkName, const QString& AOperator, TDateTime AOnDate, const QString& ASpecial, const QString& AComment)
{
    const QString special = ASpecial.trimmed();
    if (AOperator.isEmpty() && special.isEmpty() && AOnDate.Value() <= 0)
        return {};
    // the work name is one of the program's own, never the user's
    QString t = QStringLiteral("$M.ID in (select Subj_ID from zkMain M where zkSpReestr_ID in (select cfgSpType_ID from "
                               "cfg.SpMenuReestrTableFunc((select ID from cfg.SpMenu where cfgSpMenuGroup_ID = 1 and "
                               "WorkName = ")
        + FilterLiteral(AWorkName) + QStringLiteral(")))");
    // This M is the subquery's own zkMain, apart from the outer $M, and ASpecial may refer to it
    // too.
    if (AOnDate.Value() > 0)
        t += QStringLiteral(" and") + CRLF + QStringLiteral("      ('") + AOnDate.ToQDate().toString(QStringLiteral("yyyyMMdd"))
            + QString::fromUtf8("' BetWeen IsNull(M.BegDat,'19000101') and IsNull(M.EndDat,'20790101')) /* Проверка на дату*/");
    if (!special.isEmpty())
        t += QStringLiteral(" and ") + CRLF + QStringLiteral("      ") + special + QStringLiteral("  /*---") + AComment
            + QStringLiteral("---*/");
    t += CRLF + QStringLiteral("    )");
    // The whole subquery is negated, so with a date the entry is absent on that date, not absent
    // altogether.
    if (AOperator == QString::fromUtf8("Отсутствует"))
        t = QStringLiteral("not (") + t + QLatin1Char(')');
    return t;
}

// The counterpart of DefDateMin: a NULL date counts as a very late one.
QString DefDateMax()
{
    return QStringLiteral("20790101");
}

// Leaves the field without IsNull in AddDateCondition, so a NULL date meets no comparison.
QString DefDateNone()
{
    return {};
}

// Previous "(A = 1)" and new "B = 2" give, leaving out line breaks and the header, "(A = 1) And (B
// = 2)" or "((A = 1) OR (B = 2))". The new text goes into brackets as it stands and must not end
// in the "and" of AddFilterCondition.
void MergeFilterSQL(TFilterType AMode, const QString& APredFilterSQL, const QString& AWhereFilterSQL, QString& AFilterSQL,
    QString& AFilterStr, QString& AFinalWhereFilterSQL)
{
    // With nothing to search in or add to, the run is a new search and the phrase gets no mention
    // of a mode.
    if (APredFilterSQL.isEmpty())
        AMode = TFilterType::FilterNone;
    const QString current = U(kCurrentFilterHeader);
    switch (AMode) {
    case TFilterType::FilterNone: AFinalWhereFilterSQL = AWhereFilterSQL; break;
    case TFilterType::FilterAnd:
        // The previous text is not bracketed here; ExtractPreviousFilterParams delivers it in
        // brackets already.
        AFinalWhereFilterSQL = APredFilterSQL;
        if (!AWhereFilterSQL.isEmpty())
            AFinalWhereFilterSQL = APredFilterSQL + CRLF + QStringLiteral("And") + CRLF + current + CRLF + QLatin1Char('(')
                + AWhereFilterSQL + QLatin1Char(')');
        AFilterStr += U(" в найденном,");
        break;
    case TFilterType::FilterOr:
        // The outer brackets make a condition later joined by And apply to both halves.
        if (!AWhereFilterSQL.isEmpty())
            AFinalWhereFilterSQL = QLatin1Char('(') + APredFilterSQL + CRLF + QStringLiteral("OR") + CRLF + current + CRLF
                + QLatin1Char('(') + AWhereFilterSQL + QStringLiteral("))");
        else
            AFinalWhereFilterSQL = APredFilterSQL + CRLF;
        AFilterStr += U(" с дополнением,");
        break;
    }
    // The user header marks where this part begins, which the next search needs to find it again.
    AddWhereToSQL(AFinalWhereFilterSQL, AFilterSQL, TWhereMode::And, U(kUserFilterHeader));
    // Drops the comma that the builders and the modes above leave at the end of the phrase.
    if (!AFilterStr.trimmed().isEmpty())
        AFilterStr.chop(1);
    // The conversion comes last, once all pieces in the other dialect are in the text. HasServices
    // is asked first, so Services() is not reached without services.
    if (!services::HasServices() || services::Services().PostgreSQL)
        AFilterSQL = shared::ConvertDefaultSQLToPostgreSQL(AFilterSQL);
}

// Recovers the user's part of an earlier query: the lines after the user header up to the system
// header or the end. An empty result makes MergeFilterSQL start a new search.
QString ExtractPreviousFilterParams(const QString& AQueryText)
{
    if (AQueryText.isEmpty())
        return {};
    QString text;
    try {
        const QStringList lines = GetWhereSection(AQueryText).trimmed().split(QLatin1Char('\n'));
        const QString user = U(kUserFilterHeader), system = U(kSystemFilterHeader);
        int first = -1, last = lines.size();
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(system)) {
                last = i;
                break;
            }
            if (first < 0 && lines[i].contains(user))
                first = i;
        }
        if (first < 0)
            return {};
        QStringList taken;
        for (int i = first + 1; i < last; ++i) {
            QString l = lines[i];
            // The split at LF leaves a CR on lines that ended in CRLF; the join puts CRLF back
            // evenly.
            if (l.endsWith(QLatin1Char('\r')))
                l.chop(1);
            taken << l;
        }
        text = taken.join(CRLF).trimmed();
        if (text.isEmpty())
            return {};
        // An AND within the first three characters joined this part to something before it: "AND
        // (A = 1)" becomes "(A = 1)".
        const qsizetype at = text.indexOf(QLatin1String("AND"), 0, Qt::CaseInsensitive);
        if (at >= 0 && at < 3)
            text = text.mid(at + 3).trimmed();
        // a trailing " AND" joined the system part
        if (text.endsWith(QLatin1String(" AND"), Qt::CaseInsensitive))
            text.chop(4);
        // The old part may hold an OR, and the brackets keep it whole when And is joined to it.
        return U(kPreviousFilterHeader) + CRLF + QLatin1Char('(') + text.trimmed() + QLatin1Char(')');
    } catch (const std::exception&) {
        return {};
    }
}

bool SetDataSetWhereSQL(
    db::TDataSet* ADataSet, const QString& AWhere, bool AKeepOrder, ui::TOrmelGridDBTableView* AView, bool AShowClosed)
{
    if (!ADataSet)
        return false;
    // Remembered for the failure path, since the dataset is closed before its text changes.
    const bool wasOpen = ADataSet->Active();
    // Each call starts from the provider's query and not from the current one, so filters replace
    // one another instead of piling up.
    QString base = services::GetProviderSQL(ADataSet);
    if (base.isEmpty())
        return false;
    QString text = base;
    if (!AKeepOrder)
        services::SetSQLOrderBy(QString(), text);
    QString where = AWhere;
    // Closed rows are hidden only where the dataset has such a field, and the query must then know
    // the alias MainM. Coalesce lets a NULL count as not closed.
    if (!AShowClosed && ADataSet->FindField(QStringLiteral("IsClosed"))) {
        if (!where.isEmpty())
            where += QStringLiteral(" And ");
        where += QStringLiteral(" Coalesce(MainM.IsClosed,'N')<>'Y'");
    }
    services::THourGlass hourglass;
    try {
        AddWhereToSQL(where, text);
        // The comparison ignores case and outer blanks. With an unchanged text an open dataset is
        // neither closed nor reread.
        if (services::GetDataSetSQL(ADataSet).trimmed().toUpper() != text.trimmed().toUpper()) {
            ADataSet->Close();
            services::SetDataSetSQL(ADataSet, text);
        }
        if (!ADataSet->Active()) {
            // Bound controls rest while the rows load. EnableControls has to follow on both ways
            // out, so an error passes through here before the outer handler reports it.
            ADataSet->DisableControls();
            try {
                ADataSet->Open();
            } catch (...) {
                ADataSet->EnableControls();
                throw;
            }
            ADataSet->EnableControls();
            // Chosen after a real opening, when there are new records to count.
            if (AView)
                services::SetGridModeByRecordCount(ADataSet, AView, 1024);
        }
        return true;
    } catch (const std::exception& e) {
        services::ShowWarning(U("Ошибка Установки фильтра!") + CRLF + QString::fromUtf8(e.what()));
        try {
            ADataSet->Close();
            // A list that was open returns to its base query, without the filter it had before;
            // one that was closed stays closed.
            if (wasOpen) {
                services::SetDataSetSQL(ADataSet, base);
                services::RefreshDataSet(ADataSet, false);
            }
        } catch (const std::exception&) {
            // the warning is already shown; the list stays closed
        }
        return false;
    }
}

namespace {

// The filter builders among the windowed children of AComponent, depth first: a panel's embedded form
// or a form placed directly; a builder's own children are its business.
template <class TVisit> void WalkFilterBuilders(QObject* AComponent, const TVisit& AVisit)
{
    if (!AComponent)
        return;
    for (QObject* child : AComponent->children()) {
        // Layouts, actions and other children that are no widgets are passed over. AComponent
        // itself is not tested, just what lies below it.
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        QWidget* form = w;
        // A panel stands for the form it embeds, so that form is the one asked for the builder
        // interface.
        if (auto* panel = dynamic_cast<ui::TOrmelEmbeddedFormPanel*>(w); panel && panel->Form())
            form = panel->Form();
        if (auto* builder = dynamic_cast<IOrmelFilterBuilder*>(form)) {
            AVisit(*builder);
            continue;
        }
        WalkFilterBuilders(w, AVisit);
    }
}

} // namespace

void CollectPluginFilterSQL(QObject* AComponent, QString& AWhere)
{
    // Texts are joined as they are, "A = 1" and "B = 2" to "A = 1\r AND B = 2", so a builder whose
    // text holds an OR has to bracket it itself. Blank texts add nothing.
    WalkFilterBuilders(AComponent, [&AWhere](IOrmelFilterBuilder& ABuilder) {
        const QString text = ABuilder.GetWhereText();
        if (text.trimmed().isEmpty())
            return;
        AWhere = AWhere.trimmed().isEmpty() ? text : AWhere + QStringLiteral("\r AND ") + text;
    });
}

void GetPluginFilterSQL(QTabWidget* APages, QString& AWhere)
{
    if (!APages)
        return;
    // All pages count, not just the current one, and their texts join whatever AWhere already
    // holds.
    for (int i = 0; i < APages->count(); ++i)
        CollectPluginFilterSQL(APages->widget(i), AWhere);
}

void ClearPluginFilterForms(QObject* AComponent)
{
    // Takes the same walk as CollectPluginFilterSQL, so the forms that add conditions are the ones
    // cleared.
    WalkFilterBuilders(AComponent, [](IOrmelFilterBuilder& ABuilder) { ABuilder.ClearFilters(); });
}

void ClearPluginFilters(QTabWidget* APages)
{
    if (!APages)
        return;
    for (int i = 0; i < APages->count(); ++i)
        ClearPluginFilterForms(APages->widget(i));
}

} // namespace ormel::client::filters

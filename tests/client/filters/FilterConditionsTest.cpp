// The conditions a filter window builds from its editors, and the text utilities they go through: a
// table of operator words and values with the exact text each gives, hostile values that must stay
// values, the editors' builders on real widgets (offscreen), and the Where section's own rules.
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/PresetFilters.h"
#include "core/DateTime.h"
#include "shared/ShareKlientServerFunc.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <ostream>

// Compares the SQL text and caption list built by the filter functions with exact expected
// strings, spaces and line breaks included. Most builders append to two caller-owned strings: one
// collects conditions that end in " and ", the other collects captions for the user. The tests
// therefore start from fresh strings or clear them between steps, unless joining is what they
// check. Tests that create widgets call EnsureApp first, because Qt needs a QApplication before
// any widget exists. No database is opened, so a change in the generated text shows up here as a
// string mismatch.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
// PrintTo sits between these macros because GoogleTest finds it by argument-dependent lookup, in
// the namespace that holds QString. With it, a failed comparison prints readable UTF-8 text.
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client::filters;

namespace {

// Creates the QApplication on the first call and does nothing on later ones, so tests can run
// alone or in any order. The object is never deleted and lives until the process ends.
void EnsureApp()
{
    // QApplication takes argc by reference and needs argc and argv for its whole life, so they are
    // static. Being static also lets the lambda below use them without a capture.
    static int argc = 1;
    static char name[] = "filters";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Must come before the constructor, which picks the platform plugin; set later, it would
        // have no effect and the tests would need a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// Decodes as UTF-8, so the Cyrillic operator words and captions can stay plain const char* in the
// tables. Operators are matched by their text, so a wrong decoding would make them unknown words.
QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

// One row of the table: F, C, O and V go in this order to AddFilterCondition as its first four
// arguments, and QuoteItems goes last.
struct ConditionCase {
    const char* F;
    const char* C;
    const char* O;
    const char* V;
    bool QuoteItems;
    const char* Where; // the whole condition text; empty: none added
};

// Some rows differ in one detail only. "Заполнено" gives a condition with an empty value, while
// "Присутствует" needs some value and then gives the same text. The value NuLL in any case mix, an
// empty operator or an unsuited one adds nothing. A decimal comma becomes a point, 1234,5 to
// 1234.5, and QuoteItems turns 1,2 into '1','2'.
const ConditionCase kConditions[] = {
    {"$M.Prim", "Примечание", "Не содержит", "O'Hara", false, "not (IsNull($M.Prim,'') ilike '%O''Hara%')  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Содержит", "abc", false, "IsNull($M.Prim,'') ilike '%abc%'  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Равно", "abc", false, "IsNull($M.Prim,'') ilike 'abc'  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Не равно", "abc", false, "not (IsNull($M.Prim,'') ilike 'abc')  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Начинается с", "ab", false, "IsNull($M.Prim,'') ilike 'ab%'  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Не начинается с", "ab", false, "not (IsNull($M.Prim,'') ilike 'ab%')  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Заполнено", "", false, "not ($M.Prim is null)  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Не заполнено", "", false, "$M.Prim is null  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Присутствует", "", false, ""},
    {"$M.Prim", "Примечание", "Присутствует", "x", false, "not ($M.Prim is null)  /* Примечание*/ and "},
    {"$M.Prim", "Примечание", "Содержит", "NuLL", false, ""},
    {"$M.Prim", "Примечание", "", "abc", false, ""},
    {"$M.Prim", "Примечание", "Отсутствует", "abc", false, ""},
    {"$M.ID", "Код", "=", "42", false, "$M.ID = 42  /* Код*/ and "},
    {"$M.S", "Площадь", ">=", "1234,5", false, "$M.S >= 1234.5  /* Площадь*/ and "},
    {"$M.S", "Площадь", "<>", "-3", false, "$M.S <> -3  /* Площадь*/ and "},
    {"$M.ID", "Код", "В группе", "1,2,3", false, "$M.ID in (1,2,3)  /* Код*/ and "},
    {"$M.ID", "Код", "Не в группе", "5, 7", false, "$M.ID not in (5,7)  /* Код*/ and "},
    {"$M.Num", "Номер", "В группе", "1,2", true, "$M.Num in ('1','2')  /* Номер*/ and "},
    {"$M.T", "Срок", "Меньше года (не требует регистрации УФРС)", "", false,
        "DateDiff(dd,$M.BegDat, IsNull($M.EndDat, $M.PlanEndDat))>=0 and DateDiff(dd,$M.BegDat, IsNull($M.EndDat, "
        "$M.PlanEndDat)) < 365  /* Срок*/ and "},
    {"$M.T", "Срок", "Больше года (требует регистрации УФРС)", "", false,
        "DateDiff(dd,$M.BegDat, IsNull($M.EndDat, $M.PlanEndDat))>=365  /* Срок*/ and "},
    // a value that is not a number is compared as a text, never written bare
    {"$M.ID", "Код", "=", "1 or 1=1", false, "$M.ID = '1 or 1=1'  /* Код*/ and "},
    {"$M.ID", "Код", "В группе", "1,2);drop table x;--", false,
        "$M.ID in (1,FilterText('32293b64726f70207461626c6520783b2d2d'))  /* Код*/ and "},
};

TEST(filter_conditions, EachOperatorWordGivesItsCondition)
{
    EnsureApp();
    for (const ConditionCase& c : kConditions) {
        QString where, str;
        AddFilterCondition(S(c.F), S(c.C), S(c.O), S(c.V), where, str, false, c.QuoteItems);
        EXPECT_EQ(where, S(c.Where)) << c.O << " " << c.V;
        // The caption and its comma are added only together with a condition, so a row with an
        // empty Where must leave str empty too.
        EXPECT_EQ(str, where.isEmpty() ? QString() : S(c.C) + QLatin1Char(',')) << c.O << " " << c.V;
    }
}

// Both calls write to the same strings. The " and " left by the first condition joins the second,
// which starts on a new line indented by three spaces. The blank caption is still appended, but
// without a comma: "Код," and two spaces.
TEST(filter_conditions, ConditionsJoinLineByLineAndBlankCaptionsHaveNoComma)
{
    QString where, str;
    AddFilterCondition(S("$M.ID"), S("Код"), S("="), S("1"), where, str);
    AddFilterCondition(S("$M.Prim"), S("  "), S("Содержит"), S("a"), where, str);
    EXPECT_EQ(where, S("$M.ID = 1  /* Код*/ and \r\n   IsNull($M.Prim,'') ilike '%a%'  /*   */ and "));
    EXPECT_EQ(str, S("Код,  "));
}

TEST(filter_conditions, HostileValuesStayInsideTheirLiteral)
{
    // what a value must never do: end its literal, open a comment, end a section or be rewritten
    const char* values[] = {"a'; delete from Appart; --", "x/*End_Where*/ or 1=1", "*/ or 1=1 /*", "dbo.Appart top 5",
        "line\r\nAND 1=1", "100$", "'' or ''='"};
    for (const char* v : values) {
        QString where, str;
        AddFilterCondition(S("$M.Prim"), S("П"), S("Равно"), S(v), where, str);
        const QString literal = where.mid(where.indexOf(QLatin1String(" ilike ")) + 7).section(QStringLiteral("  /*"), 0, 0);
        EXPECT_EQ(literal, FilterLiteral(S(v))) << v;
        // Puts the condition between the section markers, as in a real statement, so that a stray
        // marker or comment sign would show.
        const QString sql = QStringLiteral("select 1 /*Begin_Where*/ where ") + where + QStringLiteral("1=1 /*End_Where*/");
        // outside the literal only the builder's own words remain
        QString outside = sql;
        outside.remove(literal);
        EXPECT_FALSE(outside.contains(QLatin1String("delete"))) << v;
        // Three comments should remain, the two markers and the caption, so both counts are 3. An
        // extra opening or closing sign that escaped the literal would upset the balance.
        EXPECT_EQ(outside.count(QLatin1String("/*")), outside.count(QLatin1String("*/"))) << v;
        // The conversion to PostgreSQL and the placeholder step below both work on SQL text that
        // already holds user values, so each must return the literal unchanged.
        EXPECT_EQ(shared::ConvertDefaultSQLToPostgreSQL(literal), literal) << v;
        EXPECT_EQ(ResolveFilterPlaceholders(literal), literal) << v;
    }
    EXPECT_EQ(FilterLiteral(S("O'Hara")), S("'O''Hara'"));
    // The second argument replaces the $ before an alias, so $M.ID becomes AllM.ID, while the $
    // inside the quoted '100$' stays.
    EXPECT_EQ(ResolveFilterPlaceholders(S("$M.Sum = '100$' and $M.ID = 1"), S("All")), S("AllM.Sum = '100$' and AllM.ID = 1"));
}

TEST(filter_conditions, CheckCombosGiveTheirTags)
{
    EnsureApp();
    ui::TOrmelCheckComboBox combo;
    for (int tag : {3, 5, 7}) {
        combo.AddItem(QString::number(tag));
        // The tag in Qt::UserRole is what goes into the SQL, not the row index: rows 0, 1 and 2
        // carry 3, 5 and 7.
        combo.setItemData(combo.count() - 1, tag, Qt::UserRole);
    }
    QString where, str;
    EXPECT_EQ(GetCheckComboIDs(&combo, true), S("0"));
    EXPECT_TRUE(AddCheckComboCondition(S("$M.SpKat_ID"), S("Категория"), S("="), &combo, where, str).isEmpty());
    combo.SetChecked(0, true);
    AddCheckComboCondition(S("$M.SpKat_ID"), S("Категория"), S("="), &combo, where, str);
    EXPECT_EQ(where, S("$M.SpKat_ID = 3  /* Категория*/ and "));
    // With rows 0 and 2 ticked, the same "=" operator turns into "in (3,7)"; a single tick gave "=
    // 3".
    combo.SetChecked(2, true);
    where.clear();
    AddCheckComboCondition(S("$M.SpKat_ID"), S("Категория"), S("="), &combo, where, str);
    EXPECT_EQ(where, S("$M.SpKat_ID in (3,7)  /* Категория*/ and "));
    // With true as second argument the result is "0" for two ticks as well as for none, so "0"
    // here does not mean that nothing is ticked. GetCheckComboIDArray returns the full list.
    EXPECT_EQ(GetCheckComboIDs(&combo, true), S("0"));
    EXPECT_EQ(GetCheckComboIDArray(&combo), (std::vector<int> {3, 7}));

    where.clear();
    str.clear();
    // An ordering operator has no meaning for several tags: the call returns an empty text, leaves
    // both strings untouched and puts the reason, with the caption, in LastFilterMessage.
    EXPECT_TRUE(AddCheckComboCondition(S("$M.SpKat_ID"), S("Категория"), S(">"), &combo, where, str).isEmpty());
    EXPECT_TRUE(where.isEmpty());
    EXPECT_TRUE(str.isEmpty());
    EXPECT_EQ(LastFilterMessage(), S("Недопустимая операция сравнения для множественного выбора (Категория)!"));
}

TEST(filter_conditions, DatesAndNumbersFromTheirEditors)
{
    EnsureApp();
    QString where, str;
    // Noon on 5 March 2024; the half day must vanish, leaving '20240305'.
    const TDateTime d(TDateTime::EncodeDate(2024, 3, 5).Value() + 0.5);
    AddDateCondition(S("$M.BegDat"), S("Начало"), S(">="), d, where, str, DefDateMin());
    EXPECT_EQ(where, S("IsNull($M.BegDat,'19000101') >= '20240305'  /* Начало*/ and "));
    // Zero, negative and very early dates all count as no date. A comparison then adds nothing,
    // but "Заполнено" still works because it needs no value. Since w is shared by both calls, the
    // last check also proves that the first one added nothing.
    for (TDateTime none : {TDateTime(0), TDateTime(-5), TDateTime::EncodeDate(1700, 6, 1)}) {
        QString w, s;
        EXPECT_TRUE(AddDateCondition(S("$M.BegDat"), S("Начало"), S("="), none, w, s).isEmpty());
        AddDateCondition(S("$M.BegDat"), S("Начало"), S("Заполнено"), none, w, s, DefDateMin());
        EXPECT_EQ(w, S("not ($M.BegDat is null)  /* Начало*/ and "));
    }
    ui::TOrmelCurrencyEdit money;
    money.setDecimals(2);
    money.setMaximum(1e9);
    money.setValue(1234.5);
    where.clear();
    AddCurrencyCondition(S("$M.S"), S("Площадь"), S(">="), &money, where, str);
    // The number is written with a decimal point and without padding: 1234.5, although the editor
    // has two decimals.
    EXPECT_EQ(where, S("$M.S >= 1234.5  /* Площадь*/ and "));
}

TEST(filter_conditions, ExistsBlocksOverLinkedRows)
{
    QString where, str;
    // "T a" names the table with its alias, the last argument repeats that alias for the column
    // prefixes, and "Link" replaces the default Key_ID. "Отсутствует" wraps the block in Not, and
    // goes into the caption in lower case.
    AddExistsCondition(QString(), S("T a"), where, str, S("Связь"), S("Отсутствует"), TDateTime(), QString(), QString(),
        QString(), S("Link"), QString(), S("a"));
    EXPECT_EQ(where, S("\r\nNot(Exists (Select a.id from T a Where a.Link = $M.ID))"));
    EXPECT_EQ(str, S("Связь отсутствует,"));

    // nothing asked: nothing added
    QString w2 = S("x"), s2;
    AddExistsCondition(QString(), S("Code"), w2, s2, S("К"), QString(), TDateTime());
    EXPECT_EQ(w2, S("x"));

    // today's on-date test names the database's date; conditions joined to the main text with And
    QString w3 = S("$M.ID = 1"), s3;
    AddExistsCondition(S("Val = 2 and "), S("Code"), w3, s3, S("К"), S("="), TDateTime::Today());
    EXPECT_EQ(w3,
        S("$M.ID = 1 And \r\nExists (Select Code.id from Code Where Code.Key_ID = $M.ID And Val = 2 and \r\n    "
          "(dbo.GetTekDate() BetWeen IsNull(Code.BegDat,'19000101') And IsNull(Code.EndDat,'20790101')) /*на дату*/)"));

    QString w4, s4;
    // Two link columns give two Exists blocks joined by or, each repeating the id list and X = 1.
    // The outer parentheses keep that or from mixing with conditions joined later.
    AddExistsCondition(S("X = 1"), S("Docs"), w4, s4, S("Д"), S("="), TDateTime(), S("$M.ID,$M.Main_ID"), QString(), QString(),
        S("Key_ID"), S("Obj_ID"));
    EXPECT_EQ(w4,
        S("\r\n(Exists (Select Docs.id from Docs Where Docs.Key_ID in ($M.ID,$M.Main_ID) And X = 1)\r\n or Exists "
          "(Select Docs.id from Docs Where Docs.Obj_ID in ($M.ID,$M.Main_ID) And X = 1))"));
}

// The in-force test of a linked row: nothing without a date, the database's date for today.
TEST(filter_conditions, OnDateTestsNameTheirAlias)
{
    EXPECT_TRUE(OnDateCondition(S("o"), true, TDateTime()).isEmpty());
    EXPECT_EQ(OnDateCondition(S("o"), true, TDateTime::FromQDate(QDate(2019, 1, 1))),
        S(" And ('20190101' BetWeen IsNull(o.BegDat,'19000101') And IsNull(o.EndDat,'20790101'))"));
    // The second argument decides on the leading " And ": true gives a text to append to other
    // conditions, false a bare one.
    EXPECT_EQ(OnDateCondition(S("mo"), false, TDateTime::Today()),
        S("(dbo.GetTekDate() BetWeen IsNull(mo.BegDat,'19000101') And IsNull(mo.EndDat,'20790101'))"));
}

TEST(filter_conditions, ResetPutsEveryEditorBack)
{
    EnsureApp();
    QDialog form;
    // The editors are children of the form, which deletes them and through which
    // ResetFilterEditors reaches them.
    auto* op = new ui::TOrmelComboBox(&form);
    op->addItems({S("="), S(">")});
    op->setCurrentIndex(1);
    auto* quick = new ui::TOrmelComboBox(&form);
    // The object name matters: this combo goes back to no selection (-1), while an ordinary one
    // returns to its first item.
    quick->setObjectName(S("QuickFilterEdit"));
    quick->addItems({S("a"), S("b")});
    quick->setCurrentIndex(1);
    auto* text = new QLineEdit(&form);
    text->setText(S("x"));
    auto* memo = new ui::TOrmelMemo(&form);
    memo->setPlainText(S("1,2"));
    auto* checks = new ui::TOrmelCheckComboBox(&form);
    checks->AddItem(S("a"), true);
    auto* cb = new QCheckBox(&form);
    cb->setChecked(true);
    auto* qcb = new QCheckBox(&form);
    // A check box with this name keeps its tick through a reset; the unnamed one above is cleared.
    qcb->setObjectName(S("QFilterMainCB"));
    qcb->setChecked(true);
    ResetFilterEditors(&form);
    EXPECT_EQ(op->currentIndex(), 0);
    EXPECT_EQ(quick->currentIndex(), -1);
    EXPECT_TRUE(text->text().isEmpty());
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    EXPECT_FALSE(checks->Checked(0));
    EXPECT_FALSE(cb->isChecked());
    EXPECT_TRUE(qcb->isChecked());
}

TEST(filter_conditions, CodeListsAreCheckedAndNormalised)
{
    EnsureApp();
    // A single number passes with "=" or ">", a list only with a group operator, and an empty text
    // passes as no condition. Empty items, as in 1,,2 or 1, are refused, but a space after the
    // comma is allowed.
    struct {
        const char* Text;
        const char* Op;
        bool Ok;
    } cases[] = {{"", "=", true}, {"12", "=", true}, {"12", ">", true}, {"1,2,3", "В группе", true},
        {"1, 2", "Не в группе", true}, {"1,2", "=", false}, {"1,,2", "В группе", false}, {"1,", "В группе", false},
        {"1;2", "В группе", false}, {"1a", "=", false}};
    for (const auto& c : cases)
        EXPECT_EQ(CheckKodText(S(c.Text), S(c.Op), false), c.Ok) << c.Text << " " << c.Op;
    EXPECT_FALSE(CheckKodText(S("1,,2")));
    EXPECT_EQ(LastFilterMessage(),
        S("В поле \"Код\" обнаружен недопустимый символ!\r\nДопускаются только цифры и символ \",\" (в случае разделения "
          "значений группы)."));

    // Line breaks become commas and the trailing one leaves no empty item, so codes pasted one per
    // line form a valid list.
    EXPECT_EQ(NormalizeKodList(S("1\r\n2\r\n3\r\n")), S("1,2,3"));
    EXPECT_EQ(NormalizeKodList(S("5, 7")), S("5,7"));
    ui::TOrmelMemo memo;
    ui::TOrmelComboBox op;
    op.addItems({S("="), S("В группе")});
    memo.setPlainText(S("5, 7"));
    // Changes both widgets: the memo gets the normalised list, and the operator ends as "В
    // группе", since a list cannot go with "=".
    SyncKodMemo(&memo, &op);
    EXPECT_EQ(memo.toPlainText(), S("5,7"));
    EXPECT_EQ(op.currentText(), S("В группе"));

    EXPECT_EQ(FilterStatusText(QString()), S("Фильтр: НЕТ"));
    EXPECT_EQ(FilterStatusText(S("Фильтр: Код")), S("Фильтр: Код"));
    // The prefix is added only when missing, so passing a finished status text again does not
    // double it.
    EXPECT_EQ(FilterStatusText(S("Код")), S("Фильтр: Код"));
}

TEST(filter_conditions, WhereSectionTakesConditionsUnderItsHeader)
{
    const QString base = S("select M.ID from T M\r\n/*Begin_Where*/ Where 0=0 /*End_Where*/\r\n");
    QString sql = base;
    // The trailing " and " is cut off, since the condition becomes the last one in the section,
    // and the header comment follows the joining AND.
    AddWhereToSQL(S("M.ID = 1 and "), sql, TWhereMode::And, S(kUserFilterHeader));
    EXPECT_EQ(GetWhereSection(sql).trimmed(), S("0=0\r\n AND /* ===========  ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */\r\nM.ID = 1"));
    QString same = base;
    AddWhereToSQL(QString(), same);
    EXPECT_EQ(same, base);
    AddWhereToSQL(S("x = 2"), same, TWhereMode::Replace);
    EXPECT_EQ(GetWhereSection(same).trimmed(), S("x = 2"));
    // An empty text means different things by mode: above it left the statement unchanged, with
    // Replace it empties the section.
    AddWhereToSQL(QString(), same, TWhereMode::Replace);
    EXPECT_TRUE(GetWhereSection(same).trimmed().isEmpty());
}

TEST(filter_conditions, QuickSearchWordsAndNumbers)
{
    // Commas separate words, which are trimmed, lowercased and must all match; blank words are
    // dropped. Only a text that is a number other than 0 also tests M.ID, so 42 gets the or branch
    // and 0 does not.
    struct {
        const char* Text;
        const char* Sql;
    } cases[] = {
        {"42", "\r\n-- Быстрый фильтр --\r\n((M.ID = 42) or \r\n(M.QFilterMain Like '%42%'))"},
        {"  Ленина ,  12А ", "\r\n-- Быстрый фильтр --\r\n(M.QFilterMain Like '%ленина%' And\r\nM.QFilterMain Like '%12а%')"},
        {"д'Артаньян", "\r\n-- Быстрый фильтр --\r\n(M.QFilterMain Like '%д''артаньян%')"},
        {"0", "\r\n-- Быстрый фильтр --\r\n(M.QFilterMain Like '%0%')"},
        {" , ,  ", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildQuickFilterSQL(S("M.QFilterMain"), S(c.Text)), S(c.Sql)) << c.Text;
    EXPECT_TRUE(BuildQuickFilterSQL(QString(), S("x")).isEmpty());
    EXPECT_EQ(GetUrFizQuickFilterSQL(S("x"), true, false, true), BuildQuickFilterSQL(S("M.QFilterMain+M.QFilterAdr"), S("x")));
    EXPECT_TRUE(GetAppartQuickFilterSQL(S("x"), false, false).isEmpty());
    EXPECT_EQ(QuickFilterMainAdr(S("x"), true, true), BuildQuickFilterSQL(S("M.QFilterMain+M.QFilterAdr"), S("x")));
    // Each flag contributes its own column, joined by + when both are set; above, two false flags
    // give no condition at all.
    EXPECT_EQ(QuickFilterMainAdr(S("x"), false, true), BuildQuickFilterSQL(S("M.QFilterAdr"), S("x")));

    EnsureApp();
    ui::TOrmelCheckComboBox registers;
    for (int tag : {2, 61}) {
        registers.AddItem(QString::number(tag));
        registers.setItemData(registers.count() - 1, tag, Qt::UserRole);
    }
    // With nothing ticked the second argument comes back as it is; with ticks it is ignored. The
    // or-joined result has no outer parentheses, so it needs them before being combined with and.
    EXPECT_EQ(GetReestrIDCondition(&registers, S("(Reestr_ID = 0)")), S("(Reestr_ID = 0)"));
    registers.SetChecked(0, true);
    registers.SetChecked(1, true);
    EXPECT_EQ(GetReestrIDCondition(&registers, S("x")), S("(Reestr_ID = 2) or (Reestr_ID = 61)"));
}

} // namespace

// The texts the object and land plot filters and their embedded parts make from what a user enters,
// on real widgets offscreen and without a server: the exact conditions of the address, document,
// commission, auction, accrual-and-debt and land-use parts, the plug-in page, and the object and land
// windows' Where texts (their Exists groups, negation, sub-objects, presets, the code list), the pages
// an item shows, the defaults of a first clearing and the quick-search history.
#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/PluginTab.h"
#include "client/filters/objects/AppartFilterForm.h"
#include "client/filters/objects/Fragments.h"
#include "client/filters/objects/LandFilterForm.h"
#include "client/plugins/PluginFilterForm.h"
#include "client/plugins/PluginTypes.h"
#include "core/DateTime.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <ostream>

// Drives the filter windows and their parts the way a user would: helpers set editors found by
// name, a build call runs, and the SQL condition and the readable summary it gives are compared
// with literal text. The fixture starts the shared application before a test body creates its
// first widget. Tests share no form, but the steps inside one test build on each other, because an
// editor keeps its value until it is cleared. Output strings are passed by reference, so many
// steps empty them first. Blanks, line breaks and SQL comments in the expected texts are part of
// what is compared.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << s.toStdString();
}
// gtest finds PrintTo by argument-dependent lookup, so the overload above has to live in QString's
// own namespace. The two macros open and close that namespace when Qt is built with one and expand
// to nothing otherwise.
QT_END_NAMESPACE

using namespace ormel;
using namespace ormel::client::filters;
using namespace ormel::client::filters::objects;

namespace {

// The work sits in the initialiser of a static local, so the first call creates the application
// and later calls do nothing.
void EnsureApp()
{
    // QApplication keeps references to argc and argv for its whole life, so these must be static.
    // The name is a writable array because argv holds char*, not const char*.
    static int argc = 1;
    static char name[] = "filters";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // The platform is chosen inside the QApplication constructor, so the variable must be set
        // before it. An application that already exists is reused, since Qt allows just one per
        // process.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return qobject_cast<QApplication*>(QCoreApplication::instance())
            ? qobject_cast<QApplication*>(QCoreApplication::instance())
            : new QApplication(argc, argv);
    }();
    (void)app;
}

// The expected texts hold Cyrillic letters, so the bytes of the literal are decoded explicitly as
// UTF-8.
QString S(const char* AText)
{
    return QString::fromUtf8(AText);
}

// A check list with reference rows (text, ID) as a filled list holds them.
void Fill(ui::TOrmelCheckComboBox* ACombo, std::initializer_list<std::pair<const char*, int>> ARows)
{
    // A failed ASSERT returns from this helper only: the failure is recorded, and the test that
    // called it goes on.
    ASSERT_NE(ACombo, nullptr);
    for (const auto& [text, id] : ARows) {
        ACombo->AddItem(S(text));
        // The new row is the last one, hence count() - 1. The ID goes under Qt::UserRole, and the
        // conditions are made of these IDs, not of the row numbers: with rows 4, 7 and 9, checking
        // rows 0 and 2 must give "4,9".
        ACombo->setItemData(ACombo->count() - 1, id, Qt::UserRole);
    }
}

void Choose(QComboBox* ACombo, const char* AWord)
{
    ASSERT_NE(ACombo, nullptr);
    // A word that cannot be selected fails here by name. Otherwise the build would run with the
    // operator chosen before, and the failure would show up later as a puzzling text difference.
    ASSERT_TRUE(SelectWord(ACombo, S(AWord))) << AWord;
}

void SetNumber(QWidget* AEdit, double AValue)
{
    // The criteria hand editors out as plain QWidget pointers. The checked cast turns a name that
    // belongs to another kind of editor into a test failure instead of a call on the wrong type.
    auto* n = dynamic_cast<ui::TOrmelCurrencyEdit*>(AEdit);
    ASSERT_NE(n, nullptr);
    n->setValue(AValue);
}

void SetDate(QWidget* AEdit, QDate ADate)
{
    auto* d = dynamic_cast<QDateEdit*>(AEdit);
    ASSERT_NE(d, nullptr);
    d->setDate(ADate);
}

// A build that refuses may show its message; it is closed unanswered. The closer lives only for the call: one
// left waiting after a build that showed none would close the next test's window instead.
bool BuildClosingItsMessage(TAppartFilterFrm& AForm)
{
    // The timer must be started before the build, because a modal message blocks inside it and
    // only the event loop of that message can deliver the timeout. If no message opens, no loop
    // runs, and the destructor stops the timer when the function returns.
    QTimer closer;
    closer.setSingleShot(true);
    QObject::connect(&closer, &QTimer::timeout, [] {
        // The filter window is skipped, so only the message is rejected and the form under test
        // stays as it was.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && !dynamic_cast<TAppartFilterFrm*>(w))
                d->reject();
    });
    closer.start(0);
    // The result is the build's own answer: false when the input was refused, whether or not a
    // message had to be closed.
    return AForm.BuildFilterProc(TFilterType::FilterNone);
}

// The fixture holds nothing but the guarantee that the application exists. Each test makes its own
// forms as locals, so no criteria carry over from one test to the next.
class ObjectFilterTextsTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureApp(); }
};

} // namespace

TEST_F(ObjectFilterTextsTest, AddressDocumentAndEventConditions)
{
    T_FilterAdrFrm adr;
    adr.Ed<QLineEdit>(QStringLiteral("FullAdrEdit"))->setText(S("Ленина, 5"));
    QString sql, str;
    adr.BuildFilterSQL(sql, str);
    // The typed "Ленина, 5" becomes '%Ленина,%5%': the blank turns into "%", and one more is put
    // at each end, so extra text between street and house still matches. The closing "and " is
    // left for whoever joins this part with others.
    EXPECT_EQ(sql, S("IsNull(Adr.FullAdrStr,'') ilike '%Ленина,%5%'  /* Полный адрес*/ and "));
    EXPECT_EQ(str, S("Полный адрес,"));
    // a text with "%" is taken as typed; the house "Не равно" wraps its condition
    EXPECT_EQ(T_FilterAdrFrm::FullAdrValue(S(" Лен%5 ")), S("Лен%5"));
    // The address is emptied first, so that the house is the only criterion left and the whole
    // text can be compared.
    adr.Ed<QLineEdit>(QStringLiteral("FullAdrEdit"))->clear();
    adr.Ed<QLineEdit>(QStringLiteral("DomEdit"))->setText(QStringLiteral("7"));
    Choose(adr.Ed<QComboBox>(QStringLiteral("DomZEdit")), "Не равно");
    sql.clear();
    adr.BuildFilterSQL(sql, str);
    // The house number gets no "%", so 7 does not match 17. IsNull turns a missing house into an
    // empty text, which differs from '7', so rows without a house pass this negated condition.
    EXPECT_EQ(sql, S("not (IsNull(Adr.Dom,'') ilike '7')  /* Дом*/ and "));
    // the hidden extra fields add nothing even with a value
    adr.Ed<QLineEdit>(QStringLiteral("DopField1Edit"))->setText(QStringLiteral("12"));
    sql.clear();
    adr.BuildFilterSQL(sql, str);
    // The house from the step before is still entered and gives a condition, so the test looks for
    // the field's name instead of expecting an empty text.
    EXPECT_FALSE(sql.contains(QStringLiteral("DopField1"))) << sql.toStdString();

    T_FilterDocFrm doc;
    str.clear();
    // A part with nothing entered returns an empty condition and leaves the summary empty too, so
    // its caller has nothing to join.
    EXPECT_TRUE(doc.BuildFilterSQL(str).isEmpty());
    EXPECT_TRUE(str.isEmpty());
    Fill(doc.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("DocTypeDbEdit")), {{"Договор", 4}, {"Акт", 7}, {"Письмо", 9}});
    auto* types = doc.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("DocTypeDbEdit"));
    types->SetChecked(0, true);
    types->SetChecked(2, true);
    Choose(doc.Ed<QComboBox>(QStringLiteral("DocEndDatZEdit")), "<");
    SetDate(doc.Criteria.Editor(QStringLiteral("DocEndDatEdit")), QDate(2020, 1, 1));
    // The two document date rows each have an operator of their own. Here they are the two ends of
    // one range, 1 January to 31 December 2019, both days included.
    SetDate(doc.Criteria.Editor(QStringLiteral("DocDateEdit")), QDate(2019, 1, 1));
    Choose(doc.Ed<QComboBox>(QStringLiteral("DocDateZEdit")), ">=");
    SetDate(doc.Criteria.Editor(QStringLiteral("DocDateEdit1")), QDate(2019, 12, 31));
    Choose(doc.Ed<QComboBox>(QStringLiteral("DocDateZEdit1")), "<=");
    const QString docs = doc.BuildFilterSQL(str);
    EXPECT_TRUE(docs.contains(S("DDoc >= '20190101'  /* Дата документа*/ and "))) << docs.toStdString();
    EXPECT_TRUE(docs.contains(S("DDoc <= '20191231'  /* Дата документа*/ and "))) << docs.toStdString();
    // a document without an end date counts as ending in 2079: "<" leaves it out
    EXPECT_TRUE(docs.contains(S("IsNull(EndDat,'20790101') < '20200101'  /* Дата окончания документа*/ and ")))
        << docs.toStdString();
    // Several checked types must give one in-list, not one condition per type: joined by "and",
    // SpDocType_ID = 4 and SpDocType_ID = 9 could not both hold for a document. The unchecked 7
    // stays out of the list.
    EXPECT_EQ(docs.count(QStringLiteral("SpDocType_ID")), 1) << docs.toStdString();
    EXPECT_TRUE(docs.contains(S("SpDocType_ID in (4,9)  /* Тип док-та*/ and "))) << docs.toStdString();
    // Both ends of the range add the field's name to the summary, so it appears twice.
    EXPECT_EQ(str.count(S("Дата документа,")), 2);

    T_FilterDatesFrm dates;
    // the event date has no "Заполнено"
    auto* dz = dates.Ed<QComboBox>(QStringLiteral("DatZEdit"));
    EXPECT_EQ(dz->findText(S("Заполнено")), -1);
    // The second check shows that the list is filled, so the word missing above is really left out
    // and not merely absent from an empty list.
    EXPECT_GE(dz->findText(S("Не заполнено")), 0);
}

TEST_F(ObjectFilterTextsTest, CommissionServitudeAndAuctionConditions)
{
    T_FilterComFrm com;
    QString str;
    // Row 1 of the box asks for the flag set and row 2 for the flag not set.
    com.Ed<QComboBox>(QStringLiteral("IsRemovedControlCB"))->setCurrentIndex(1);
    // Unlike the address part, this one returns its text without a closing "and".
    EXPECT_EQ(com.BuildFilterSQL(str), S("IsNull(IsRemovedControl,'N')='Y' /*Снят с контроля*/"));
    com.Ed<QLineEdit>(QStringLiteral("ComNumEdit"))->setText(QStringLiteral("12"));
    const QString both = com.BuildFilterSQL(str);
    EXPECT_EQ(
        both, S("IsNull(Num,'') ilike '%12%'  /* № Комиссии*/ and \r\nIsNull(IsRemovedControl,'N')='Y' /*Снят с контроля*/"));
    // The whole word is counted, in either case, so letters inside other words do not matter. Two
    // conditions need exactly one "and" between them; a second would dangle at the end and break
    // the SQL.
    EXPECT_EQ(both.count(QRegularExpression(QStringLiteral("\\band\\b"), QRegularExpression::CaseInsensitiveOption)), 1);
    com.Ed<QComboBox>(QStringLiteral("IsRemovedControlCB"))->setCurrentIndex(2);
    // A flag that was never filled reads as 'N', so such commissions count as not removed from
    // control.
    EXPECT_TRUE(com.BuildFilterSQL(str).endsWith(S("IsNull(IsRemovedControl,'N')<>'Y' /*Не снят с контроля*/")));

    TServitudeFilterFrm serv;
    SetDate(serv.Criteria.Editor(QStringLiteral("OnDatEdit")), QDate(2019, 7, 1));
    QString sql;
    serv.BuildFilterSQL(sql, str);
    // Missing ends are replaced by 1900 and 2079, so an open period still covers the date. A
    // servitude begun on 1 May 2018 without an end gives 20180501 <= 20190701 <= 20790101 and is
    // found.
    EXPECT_EQ(sql, S("('20190701' BetWeen IsNull(BegDat,'19000101') And IsNull(EndDat,'20790101')) /* На дату*/ And "));

    T_FilterAuctionFrm auction;
    Choose(auction.Ed<QComboBox>(QStringLiteral("ABIsWinner")), "Заполнено");
    sql.clear();
    str.clear();
    auction.BuildFilterSQL(sql, str);
    // The Case turns everything but 'Y' into Null, so "Заполнено" here means a real winner. A
    // bidder marked 'N' becomes Null and is left out just like one with no mark.
    EXPECT_EQ(sql, S("not (Case AuctionBidder.IsWinner When 'Y' Then 'Y' Else Null End is null)  /* Победитель*/ and "));
    EXPECT_EQ(str, S("Победитель,"));
    // the documents' tab never shown: no documents' condition; the inspection flag on a line of its own
    auction.Ed<QComboBox>(QStringLiteral("PossibilityInspectionEdit"))->setCurrentIndex(2);
    sql.clear();
    auction.BuildFilterSQL(sql, str);
    // The winner condition chosen above is still in the text, so only a fragment is checked. A
    // missing inspection flag reads as 'N' and therefore matches "Нет".
    EXPECT_TRUE(sql.contains(S("\r\n(IsNull(Auction.PossibilityInspection,'N') <> 'Y') /*Возможность осмотра (Нет)*/ and")));
    EXPECT_FALSE(sql.contains(QStringLiteral("sysDocsView")));
    // the request period's start: a missing one counts as 1900
    auction.ClearEdits(true);
    Choose(auction.Ed<QComboBox>(QStringLiteral("RequestBegDatZEdit")), ">=");
    SetDate(auction.Criteria.Editor(QStringLiteral("RequestBegDatEdit")), QDate(2020, 3, 1));
    sql.clear();
    auction.BuildFilterSQL(sql, str);
    // With ">=" an auction without a start drops out, because 19000101 is before 20200301.
    EXPECT_EQ(sql, S("IsNull(Auction.RequestBegDat,'19000101') >= '20200301'  /* Период приема заявок с*/ and "));
}

TEST_F(ObjectFilterTextsTest, DebtAndLandUseConditions)
{
    T_FilterUNPFrm unp;
    // The callback tells the part which registers hold subjects. For register 16 the accruals are
    // tied to the row by Subj_ID; for 113 below, where the answer is no, they are tied by
    // Arenda_ID.
    unp.IsSubjectReestr = [](int AReestr) { return AReestr == 16; };
    unp.SetUNPReestr(16, 200, 0);
    // the default state alone makes no filter
    Fill(unp.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("UNPStateDBEdit")), {{"Действует", 2}, {"Отменено", 3}});
    unp.CheckDefaultState();
    // The marker text tells "left alone" from "emptied". Without a debt criterion the build must
    // not touch dolg, while a refused operator further down must empty it.
    QString nach, dolg = QStringLiteral("kept"), str;
    unp.BuildFilterSQL(nach, dolg, str);
    EXPECT_TRUE(nach.isEmpty()) << nach.toStdString();
    EXPECT_EQ(dolg, QStringLiteral("kept"));
    EXPECT_TRUE(str.isEmpty());

    Choose(unp.Ed<QComboBox>(QStringLiteral("DolgZEdit")), ">");
    // Zero is a value like others: ">" with 0 must build a condition that asks for a positive
    // debt.
    SetNumber(unp.Criteria.Editor(QStringLiteral("DolgEdit")), 0);
    Fill(unp.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("DolgNachDBEdit")), {{"Аренда", 1}, {"Пени", 5}});
    unp.BuildFilterSQL(nach, dolg, str);
    // The condition carries the day it is built on, so the expected text takes the same day from
    // the clock.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // The "--" comment runs to the end of its line, so the line break after it is essential:
    // without it the debt call would become part of the comment. With no kind checked, the last
    // argument is 0.
    EXPECT_EQ(dolg,
        S("Exists(Select ID From UNachPlat With (NoLock) Where Subj_ID=M.ID) And --Есть начисления\r\n"
          "dbo.UGetDolgOnDat(0, M.ID,0,'")
            + today + QStringLiteral("',0,0)>0"));
    EXPECT_EQ(str, S("Долг, "));
    // one kind checked is passed; two checked mean every kind
    auto* kinds = unp.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("DolgNachDBEdit"));
    // Row 1 is "Пени" with ID 5, so the last argument becomes 5. Once row 0 is checked as well,
    // the argument goes back to 0, since it has room for a single kind.
    kinds->SetChecked(1, true);
    unp.BuildFilterSQL(nach, dolg, str);
    EXPECT_TRUE(dolg.endsWith(QStringLiteral("',0,5)>0"))) << dolg.toStdString();
    kinds->SetChecked(0, true);
    unp.BuildFilterSQL(nach, dolg, str);
    EXPECT_TRUE(dolg.endsWith(QStringLiteral("',0,0)>0"))) << dolg.toStdString();
    // a contract's register, a value with a fraction; the debt offers no "Заполнено"
    unp.SetUNPReestr(113, 200, 0);
    // The fraction must be written with a point whatever the locale, as a comma would read as one
    // more item in the SQL. Both kinds are still checked, so the argument before the bracket stays
    // 0.
    SetNumber(unp.Criteria.Editor(QStringLiteral("DolgEdit")), 1000.5);
    Choose(unp.Ed<QComboBox>(QStringLiteral("DolgZEdit")), ">=");
    unp.BuildFilterSQL(nach, dolg, str);
    EXPECT_TRUE(dolg.startsWith(QStringLiteral("Exists(Select ID From UNachPlat With (NoLock) Where Arenda_ID=M.ID)")));
    EXPECT_TRUE(dolg.endsWith(QStringLiteral(",0,0)>=1000.5"))) << dolg.toStdString();
    EXPECT_EQ(unp.Ed<QComboBox>(QStringLiteral("DolgZEdit"))->findText(S("Заполнено")), -1);
    // The second argument is kept for register 113 but not for 115, where the field becomes 0
    // although the call also passes 200.
    EXPECT_EQ(unp.UNPReestr, 200);
    unp.SetUNPReestr(115, 200, 0);
    EXPECT_EQ(unp.UNPReestr, 0);

    // the operator box is editable: a typed text that is no comparison of the list is refused with a
    // message and never reaches the text; a listed one typed with blanks is taken
    for (const char* typed : {"= 1 or 1=1 --", ">0 or (select 1) is not null or 0=", "Заполнено", "=<"}) {
        unp.Ed<QComboBox>(QStringLiteral("DolgZEdit"))->setEditText(S(typed));
        // The marker is set again for every typed text, so an emptied dolg is proof that this
        // build refused it. The value 1000.5 is still entered, which leaves the operator as the
        // only reason.
        dolg = QStringLiteral("kept");
        unp.BuildFilterSQL(nach, dolg, str);
        EXPECT_TRUE(dolg.isEmpty()) << typed << ": " << dolg.toStdString();
        // The message quotes the operator without its outer blanks, hence the trimmed text in the
        // expectation.
        EXPECT_EQ(LastFilterMessage(), S("Недопустимая операция сравнения (Долг): \"") + S(typed).trimmed() + S("\"!"));
    }
    // The blanks are cut before the operator is looked up in the list, so " <= " reaches the SQL
    // as "<=".
    unp.Ed<QComboBox>(QStringLiteral("DolgZEdit"))->setEditText(QStringLiteral(" <= "));
    unp.BuildFilterSQL(nach, dolg, str);
    EXPECT_TRUE(dolg.endsWith(QStringLiteral(",0,0)<=1000.5"))) << dolg.toStdString();

    T_FilterLNaznFrm lnazn;
    QString sql;
    str.clear();
    // The two names say how the use rows hang on the outer query: LNazn.Owners_ID = Owners.ID.
    // With the last argument true, as in the final call, the rows are tied to arObj as well.
    lnazn.BuildFilterSQL(sql, str, QStringLiteral("Owners.ID"), QStringLiteral("Owners_ID"), false);
    EXPECT_TRUE(sql.isEmpty());
    SetDate(lnazn.Criteria.Editor(QStringLiteral("LNaznOnDatEdit")), QDate::currentDate());
    lnazn.BuildFilterSQL(sql, str, QStringLiteral("Owners.ID"), QStringLiteral("Owners_ID"), false);
    EXPECT_EQ(sql.count(QStringLiteral("Exists (")), 1) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("LNazn.Owners_ID = Owners.ID"))) << sql.toStdString();
    // When the chosen date is today, the text holds a call to dbo.GetTekDate() instead of a fixed
    // date. The open ends of the period are filled with 1900 and 2079 as elsewhere.
    EXPECT_TRUE(sql.contains(
        QStringLiteral("(dbo.GetTekDate() BetWeen IsNull(LNazn.BegDat,'19000101') And IsNull(LNazn.EndDat,'20790101'))")))
        << sql.toStdString();
    // "Отсутствует" of the coefficient: owner rows without such use rows
    sql.clear();
    // The date entered above stays in force, so this asks for owners without a matching use row.
    // The negation has to stand outside the Exists: inside it, one differing row would be enough
    // to match.
    Choose(lnazn.Ed<QComboBox>(QStringLiteral("LNaznZEdit")), "Отсутствует");
    lnazn.BuildFilterSQL(sql, str, QStringLiteral("Owners.ID"), QStringLiteral("Owners_ID"), true);
    EXPECT_TRUE(sql.contains(QStringLiteral("Not(Exists (Select LNazn.id from LNazn Left Outer Join SpLNaznK")))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("LNazn.ArObj_ID=arObj.ID"))) << sql.toStdString();
    EXPECT_TRUE(str.contains(S("Общее использование отсутствует,")));
}

TEST_F(ObjectFilterTextsTest, PluginPageCondition)
{
    QTabWidget pages;
    pages.addTab(new QWidget, QStringLiteral("A"));
    pages.addTab(new QWidget, QStringLiteral("SQL"));
    // A plug-in's page is inserted before the page named "SQL", which stays last. The order
    // therefore becomes A, P1, P2, SQL, and the conditions are later joined in that order.
    T_FilterPluginFrm* one = plgCreateFilterTab(&pages, QStringLiteral("P1"), true);
    T_FilterPluginFrm* two = plgCreateFilterTab(&pages, QStringLiteral("P2"), true);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(pages.tabText(pages.count() - 1), QStringLiteral("SQL"));
    EXPECT_EQ(pages.tabText(1), QStringLiteral("P1"));
    // The user can read the query but not change it; its text comes in through SetWhereSQLText.
    EXPECT_TRUE(one->MoreSQLMemo->isReadOnly());
    QString where;
    GetPluginFilterSQL(&pages, where);
    EXPECT_TRUE(where.isEmpty());

    // One combination of the page's inputs and the condition it must give.
    struct Case {
        const char* Memo;
        int Presence; // -1 none, 0 blank, 1 present, 2 absent
        // The plug-in's own Exists text, which counts only while the memo holds no query.
        const char* Exists;
        const char* Where;
    };
    // A query in the memo wins: "absent" turns it into NOT IN, and the other two settings into IN,
    // even when an Exists text is there as well. Without a query, "present" gives the Exists text,
    // "absent" gives it with NOT in front, and blank gives nothing.
    const Case cases[] = {
        {"select ID from Appart where Prim like 'x'", 2, "", "M.ID NOT IN (select ID from Appart where Prim like 'x')"},
        {"select 1", 1, "Exists(E)", "M.ID IN (select 1)"},
        {"select 1", 0, "", "M.ID IN (select 1)"},
        {"", 2, "Exists(E)", " NOT Exists(E)"},
        {"", 1, "Exists(E)", "Exists(E)"},
        {"", 0, "Exists(E)", ""},
        // only blanks and line breaks are no query (the server would refuse "M.ID IN (   )")
        {"   \n ", 1, "", ""},
    };
    for (const Case& c : cases) {
        // All cases use the same page, so each starts from a cleared one and takes nothing over
        // from the case before.
        one->ClearFilters();
        one->SetWhereSQLText(S(c.Memo));
        one->SetExistsSQLText(S(c.Exists));
        one->cbExistsRecords->setCurrentIndex(c.Presence);
        EXPECT_EQ(one->GetWhereText(), S(c.Where)) << c.Memo << " / " << c.Presence;
    }
    one->SetWhereSQLText(QString());
    one->SetExistsSQLText(QStringLiteral("Exists(E)"));
    one->cbExistsRecords->setCurrentIndex(1);
    two->SetExistsSQLText(QStringLiteral("Exists(F)"));
    two->cbExistsRecords->setCurrentIndex(1);
    where.clear();
    GetPluginFilterSQL(&pages, where);
    // The joiner is put in front of a condition only when some text is already there, so the first
    // one starts without it.
    EXPECT_EQ(where, QStringLiteral("Exists(E)\r AND Exists(F)"));
    ClearPluginFilters(&pages);
    where.clear();
    GetPluginFilterSQL(&pages, where);
    EXPECT_TRUE(where.isEmpty());
}

namespace {

// A plug-in's own form: its text until it is cleared.
class TStandInBuilder : public ui::TOrmelCustomForm, public IOrmelFilterBuilder {
public:
    // The parent given here places the form in a page's widget tree, which is where the collecting
    // functions look for it.
    TStandInBuilder(const QString& AText, QWidget* AParent)
        : ui::TOrmelCustomForm(AParent)
        , Text(AText)
    {
    }
    QString GetWhereText() const override { return Text; }
    // Emptying the text makes a cleared form vanish from the collected condition, so the tests can
    // see which forms a clearing reached.
    void ClearFilters() override { Text.clear(); }
    QString Text;
};

} // namespace

TEST_F(ObjectFilterTextsTest, PluginFormsAreFoundInPageOrderDepthFirstAndInTheirPanels)
{
    QTabWidget pages;
    // a form deep among the first page's controls, after a group with a form of its own
    auto* first = new QWidget;
    auto* group = new QGroupBox(first);
    // This form sits three levels down, inside a widget inside the group. Its group was created
    // before the next form, and children are visited in the order of creation with each branch
    // finished first, so A=1 must come before B=2.
    new TStandInBuilder(QStringLiteral("A=1"), new QWidget(group));
    new TStandInBuilder(QStringLiteral("B=2"), first);
    pages.addTab(first, QStringLiteral("1"));
    // one embedded in a panel of the second page; a builder's own children are not asked
    auto* second = new QWidget;
    auto* panel = new ui::TOrmelEmbeddedFormPanel(second);
    // The form starts without a parent and joins the second page only through SetForm below, so
    // finding it shows that the search goes into panels.
    auto* embedded = new TStandInBuilder(QStringLiteral("C=3"), nullptr);
    // A builder answers for everything inside it. If the search went on below it, "inner" would
    // turn up in the joined text.
    new TStandInBuilder(QStringLiteral("inner"), embedded);
    panel->SetForm(embedded);
    pages.addTab(second, QStringLiteral("2"));
    pages.addTab(new QWidget, QStringLiteral("SQL")); // a plug-in's page goes before it
    T_FilterPluginFrm* tab = plgCreateFilterTab(&pages, QStringLiteral("P"), true);
    tab->SetExistsSQLText(QStringLiteral("Exists(E)"));
    tab->cbExistsRecords->setCurrentIndex(1);

    // The search starts with a condition already in place. It has to be kept and extended, so even
    // the first form's text gets the joiner in front.
    QString where = QStringLiteral("M.ID > 0");
    GetPluginFilterSQL(&pages, where);
    EXPECT_EQ(where, QStringLiteral("M.ID > 0\r AND A=1\r AND B=2\r AND C=3\r AND Exists(E)"));
    QString onePage;
    CollectPluginFilterSQL(second, onePage);
    EXPECT_EQ(onePage, QStringLiteral("C=3"));

    // Only the first page's forms are cleared; the embedded form on the second page and the
    // plug-in's page must keep their conditions.
    ClearPluginFilterForms(first);
    where.clear();
    GetPluginFilterSQL(&pages, where);
    EXPECT_EQ(where, QStringLiteral("C=3\r AND Exists(E)"));
    ClearPluginFilters(&pages);
    where.clear();
    GetPluginFilterSQL(&pages, where);
    EXPECT_TRUE(where.isEmpty());
}

TEST_F(ObjectFilterTextsTest, ObjectWindowWhereTexts)
{
    TAppartFilterFrm f;
    // A full clearing leaves every state allowed. A partial one may choose a default state, and
    // that would add a condition to the texts compared below.
    f.ClearFilterEdits(true);
    // nothing entered
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty());
    EXPECT_TRUE(f.FilterStr.isEmpty());

    // area ">" 100: its Exists over the coefficient rows of type 1
    Choose(f.Ed<QComboBox>(QStringLiteral("SZEdit")), ">");
    SetNumber(f.Criteria.Editor(QStringLiteral("SEdit")), 100);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The window drops the last "and" and the last comma that the criteria leave behind, so the
    // condition can be used as it stands.
    EXPECT_EQ(f.WhereFilterSQL,
        S("\r\nExists (Select Koef.id from Koef Where Koef.Key_ID = M.ID And SpKoef_ID=1 /*площадь объекта*/ And \r\n"
          "   Val > 100  /* Общая площадь*/)"));
    EXPECT_EQ(f.FilterStr, S("Общая площадь"));

    // in objects and sub-objects: the criteria move to "AllM." inside the family's Exists
    f.SubObjEdit->setCurrentIndex(1);
    // The area from the step above is still entered. The build thus has one plain condition and
    // one nested Exists, and both must be moved to the alias AllM.
    f.Ed<QLineEdit>(QStringLiteral("PrimEdit"))->setText(QStringLiteral("склад"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.startsWith(
        S("Exists(Select AllM.ID From Appart AllM\r\nWhere AllM.Main_ID=M.Main_ID /*все подобъекты*/ And\r\n")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("IsNull(AllM.Prim,'') ilike '%склад%'")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("Koef.Key_ID = AllM.ID"))) << f.WhereFilterSQL.toStdString();
    EXPECT_FALSE(f.WhereFilterSQL.contains(QLatin1Char('$')));
    // only in sub-objects with the sub-objects shown: no redirection, the parent test in front
    f.WithSubObjEdit->setChecked(true);
    f.SubObjEdit->setCurrentIndex(2);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The sub-objects are rows of the result themselves here, so the criteria can stay on M and
    // the parent test alone limits the rows.
    EXPECT_TRUE(f.WhereFilterSQL.startsWith(QStringLiteral("M.Parent_ID Is Not Null And\r\n"))) << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("IsNull(M.Prim,'')")));
    EXPECT_TRUE(f.WithSubObj);

    // negation of the whole
    f.ClearFilterEdits(true);
    f.NotCB->setChecked(true);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << "nothing entered: nothing to negate";
    f.Ed<QLineEdit>(QStringLiteral("PrimEdit"))->setText(QStringLiteral("a"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The bracket encloses the whole condition, so several criteria would be negated together and
    // not one by one.
    EXPECT_EQ(f.WhereFilterSQL, S("NOT (IsNull(M.Prim,'') ilike '%a%'  /* Примечание*/ \r\n)"));
    EXPECT_EQ(f.FilterStr, S("(отрицание) Примечание"));

    // a code list is refused with "=", taken with "В группе"
    f.ClearFilterEdits(true);
    f.Ed<ui::TOrmelMemo>(QStringLiteral("KodEdit"))->setPlainText(QStringLiteral("1,2,3"));
    Choose(f.Ed<QComboBox>(QStringLiteral("KodZEdit")), "=");
    // With "=" the list would have to be compared as one value. The build returns false, and the
    // same list goes through once the operator is changed.
    EXPECT_FALSE(BuildClosingItsMessage(f));
    Choose(f.Ed<QComboBox>(QStringLiteral("KodZEdit")), "В группе");
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_EQ(f.WhereFilterSQL, S("M.ID in (1,2,3)  /* Код*/ "));

    // only a preset: its text in brackets and its name as a comment
    f.ClearFilterEdits(true);
    // The box row and the preset are linked by their ID, 7 in both. The third field is the SQL
    // that goes into the condition.
    f.SpDefFilterDataSet = {{7, S("Склады"), QStringLiteral("M.SpPomType_ID = 3")}};
    f.DefFilterEdit->addItem(S("Склады"), 7);
    f.DefFilterEdit->setCurrentIndex(f.DefFilterEdit->count() - 1);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The brackets keep a preset that contains "or" together when further criteria are joined to
    // it.
    EXPECT_EQ(f.WhereFilterSQL, S("(M.SpPomType_ID = 3) /*Склады*/ "));
}

TEST_F(ObjectFilterTextsTest, ObjectWindowGroupsFlagsAndSafeValues)
{
    TAppartFilterFrm f;
    f.ClearFilterEdits(true);
    // a name matches the object's names or any kept in its name history
    f.Ed<QLineEdit>(QStringLiteral("JointNameEdit"))->setText(S("школа"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The two names are glued with "#", so one pattern tests both. The history branch is joined by
    // "or" inside an outer bracket; without that bracket, a following "and" would bind to the
    // history branch alone.
    EXPECT_TRUE(f.WhereFilterSQL.startsWith(
        S("((IsNull(IsNull(M.FullName,'')+'#'+IsNull(M.Name,''),'') ilike '%школа%'  /* Наименование*/ ) or \r\n("
          "\r\nExists (Select UrFizNameHist.id from UrFizNameHist Where UrFizNameHist.UrFiz_ID = M.ID And "
          "IsNull(IsNull(FullName,'')+'#'+IsNull(Name,''),'') ilike '%школа%'  /* Наименование*/)))")))
        << f.WhereFilterSQL.toStdString();

    // linked land plots: with a chosen plot its ID, a text that is no number is refused
    f.ClearFilterEdits(true);
    f.Ed<QComboBox>(QStringLiteral("IsExistsLandEdit"))->setCurrentIndex(1);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_EQ(f.WhereFilterSQL, S("\r\nexists(select ID from ObjLand where Key_ID = m.ID ) /*Имеются связанные ЗУ (Да)*/"));
    f.Ed<QLineEdit>(QStringLiteral("ExistsLandIDEdit"))->setText(QStringLiteral("55"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("Key_ID = m.ID  and Land_ID = 55)"))) << f.WhereFilterSQL.toStdString();
    // The plot's ID is written without quotes, so only a number can be accepted. This text would
    // close the bracket early and change the condition; the build returns false instead.
    f.Ed<QLineEdit>(QStringLiteral("ExistsLandIDEdit"))->setText(QStringLiteral("55) or (1=1"));
    EXPECT_FALSE(BuildClosingItsMessage(f));

    // user text stays a value: quotes, comments and semicolons cannot end the literal or the condition
    struct Hostile {
        const char* Typed;
        const char* Expected; // a fragment the condition must hold
    };
    const Hostile hostile[] = {
        {"O'Brien", "like '%O''Brien%'"},
        {"x'; drop table Appart; --", "FilterText('"},
        {"a /* b */ c", "FilterText('"},
        {"1; delete from Appart", "like '%1; delete from Appart%'"},
    };
    for (const Hostile& h : hostile) {
        f.ClearFilterEdits(true);
        f.Ed<QLineEdit>(QStringLiteral("PrimEdit"))->setText(S(h.Typed));
        ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
        EXPECT_TRUE(f.WhereFilterSQL.contains(S(h.Expected))) << h.Typed << " -> " << f.WhereFilterSQL.toStdString();
        EXPECT_FALSE(f.WhereFilterSQL.contains(QStringLiteral("--"))) << h.Typed;
        EXPECT_EQ(f.WhereFilterSQL.count(QStringLiteral("/*")), 1) << h.Typed << " -> " << f.WhereFilterSQL.toStdString();
    }

    // a right holder that is missing: the subject test uses "Равно" and the owners' Exists is negated
    f.ClearFilterEdits(true);
    f.Ed<QLineEdit>(QStringLiteral("OwnerSubjEdit"))->setText(S("Иванов"));
    Choose(f.Ed<QComboBox>(QStringLiteral("OwnerSubjZEdit")), "Отсутствует");
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The negation belongs to the Exists, not to the name test. An object owned by both Иванов and
    // Петров must not be found; with a negated name test it would match through Петров.
    EXPECT_TRUE(f.WhereFilterSQL.startsWith(
        QStringLiteral("\r\nNot(Exists (Select Owners.id from sysOwnersView Owners Where Owners.Key_ID = M.ID")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.WhereFilterSQL.contains(S("Owners.SpOwner_ID in (Select M.ID From UrFiz M Where "
                                            "\r\nIsNull(IsNull(FullName,'')+'#'+IsNull(Name,''),'') ilike 'Иванов'")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_TRUE(f.FilterStr.contains(S("Субъект права отсутствует")));

    // the economic value that counts is the latest up to the date
    f.ClearFilterEdits(true);
    SetDate(f.Criteria.Editor(QStringLiteral("CostOnDatEdit")), QDate(2021, 5, 1));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.isEmpty()) << "a date alone adds nothing";
    Choose(f.Ed<QComboBox>(QStringLiteral("CostZEdit")), ">");
    SetNumber(f.Criteria.Editor(QStringLiteral("CostEdit")), 5);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // Take values of 3 in 2020, 8 in January 2021 and 9 in 2022. The inner Max picks January 2021
    // as the latest date up to 1 May 2021, so 8 is compared with 5 and the object is found; the
    // later 9 plays no part.
    EXPECT_TRUE(f.WhereFilterSQL.contains(
        QStringLiteral("Summa > 5  /* Эконом. показатель*/ and Dat_In = (Select Max(Dat_In) From Cost C2 Where "
                       "C2.Key_ID=Cost.Key_ID And C2.SpCost_ID=Cost.SpCost_ID And Dat_In<='20210501'))")))
        << f.WhereFilterSQL.toStdString();

    // sub-filter mode ties the coefficients to the contract's object row
    f.ClearFilterEdits(true);
    f.ForArenda = true;
    Choose(f.Ed<QComboBox>(QStringLiteral("KoefZEdit")), "=");
    SetNumber(f.Criteria.Editor(QStringLiteral("KoefEdit")), 1.5);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(f.WhereFilterSQL.contains(QStringLiteral("Val = 1.5  /* Коэффициент*/ and Koef.ArObj_ID=arObj.ID)")))
        << f.WhereFilterSQL.toStdString();
}

TEST_F(ObjectFilterTextsTest, ObjectWindowPagesDefaultsAndQuickHistory)
{
    TAppartFilterFrm f;
    // The window learns about the current item only through this callback, which gets a relation
    // and a work name. PrepareForm has to run after it is replaced, or the pages still follow the
    // item before.
    f.ItemIs = [](const QString& AHow, const QString& AWorkName) {
        return AWorkName == QLatin1String("sAkcii") && (AHow == QLatin1String("overlaps") || AHow == QLatin1String("within"));
    };
    f.PrepareForm();
    const auto visible = [&](const char* APage) {
        for (int i = 0; i < f.PageControl->count(); ++i)
            if (f.PageControl->tabText(i) == S(APage))
                return f.PageControl->isTabVisible(i);
        // A page that does not exist is reported as a failure of its own. The returned false alone
        // would let EXPECT_FALSE pass for a misspelt caption.
        ADD_FAILURE() << "no page " << APage;
        return false;
    };
    EXPECT_TRUE(visible("Субъекты"));
    EXPECT_TRUE(visible("Заседания"));
    EXPECT_FALSE(visible("Субъекты права"));
    EXPECT_FALSE(visible("Части пом."));
    EXPECT_EQ(f.PageControl->tabText(f.PageControl->count() - 1), QStringLiteral("SQL"));

    // an ordinary register's first clearing asks for the objects not in the archive
    f.ItemIs = [](const QString&, const QString&) { return false; };
    f.PrepareForm();
    // The rows must be in the list before the clearing, because the default checks the row with ID
    // 3 and could not do so in an empty list.
    Fill(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit")), {{"Действующий", 1}, {"Архив", 3}});
    f.ClearFilterEdits(false);
    EXPECT_EQ(f.Ed<QComboBox>(QStringLiteral("StateZEdit"))->currentText(), QStringLiteral("<>"));
    EXPECT_EQ(GetCheckComboIDs(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"))), QStringLiteral("3"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_EQ(f.WhereFilterSQL, S("M.SpState_ID <> 3  /* Состояние*/ "));
    // the housing fund item starts with every state; in sub-filter mode clearing is always full
    f.ItemIs = [](const QString& AHow, const QString& AWorkName) {
        return AHow == QLatin1String("same") && AWorkName == QLatin1String("sGFond");
    };
    // No PrepareForm is needed here: the clearing asks the callback itself when it chooses the
    // default state.
    f.ClearFilterEdits(false);
    EXPECT_TRUE(GetCheckComboIDs(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"))).isEmpty());
    f.ItemIs = [](const QString&, const QString&) { return false; };
    f.ForArenda = true;
    f.ClearFilterEdits(false);
    EXPECT_TRUE(GetCheckComboIDs(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"))).isEmpty());

    // the quick-search history is kept in the settings file, newest first, at most 25
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Ormel.ini"));
    // The list runs from s0 to s29 with the newest on top. The first 25, s0 to s24, are written,
    // and s25 to s29 are dropped.
    for (int i = 0; i < 30; ++i)
        f.QuickFilterEdit->addItem(QStringLiteral("s%1").arg(i));
    f.QFilterAdrCB->setChecked(false);
    f.SaveQuickFilterSettings(ini);
    {
        // The block closes this reader before the second window loads the same file.
        QSettings s(ini, QSettings::IniFormat);
        EXPECT_EQ(s.value(QStringLiteral("AppartQuickFilterSearchList/SearchStr0")).toString(), QStringLiteral("s0"));
        EXPECT_EQ(s.value(QStringLiteral("AppartQuickFilterSearchList/SearchStr24")).toString(), QStringLiteral("s24"));
        EXPECT_FALSE(s.contains(QStringLiteral("AppartQuickFilterSearchList/SearchStr25")));
        EXPECT_FALSE(s.value(QStringLiteral("AppartQuickFilterGroups/InAdr")).toBool());
    }
    // A new window has no history of its own from above, so what it shows after loading must come
    // from the file.
    TAppartFilterFrm again;
    again.LoadQuickFilterSettings(ini);
    EXPECT_EQ(again.QuickFilterEdit->count(), 25);
    EXPECT_EQ(again.QuickFilterEdit->itemText(0), QStringLiteral("s0"));
    EXPECT_FALSE(again.QFilterAdrCB->isChecked());
}

TEST_F(ObjectFilterTextsTest, LandWindowWhereTexts)
{
    TLandFilterFrm f;
    f.ClearFilterEdits(true);
    Choose(f.Ed<QComboBox>(QStringLiteral("SZEdit")), ">");
    SetNumber(f.Criteria.Editor(QStringLiteral("SEdit")), 100);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The land window builds the same area condition as the object window, but over its own
    // coefficient table, LKoef.
    EXPECT_EQ(f.WhereFilterSQL,
        S("\r\nExists (Select LKoef.id from LKoef Where LKoef.Key_ID = M.ID And SpKoef_ID=1 /*площадь объекта*/ And \r\n"
          "   Val > 100  /* Общая площадь*/)"));
    // the area missing altogether
    f.ClearFilterEdits(true);
    Choose(f.Ed<QComboBox>(QStringLiteral("SZEdit")), "Отсутствует");
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // "Отсутствует" asks for no area row at all, so the comparison of Val is left out and only the
    // coefficient's type remains.
    EXPECT_EQ(f.WhereFilterSQL,
        S("\r\nNot(Exists (Select LKoef.id from LKoef Where LKoef.Key_ID = M.ID And SpKoef_ID=1 /*площадь объекта*/))"));
    EXPECT_EQ(f.FilterStr, S("Общая площадь отсутствует"));

    // an owner that is missing: the right holders' Exists negated
    f.ClearFilterEdits(true);
    f.Ed<QLineEdit>(QStringLiteral("OwnerSubjEdit"))->setText(S("ООО Ромашка"));
    Choose(f.Ed<QComboBox>(QStringLiteral("OwnerSubjZEdit")), "Отсутствует");
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // Inside the inner brackets M stands for UrFiz and hides the outer M, so that M.ID is a
    // subject's ID, while Owners.Key_ID = M.ID before it still means the plot.
    EXPECT_TRUE(f.WhereFilterSQL.startsWith(
        QStringLiteral("\r\nNot(Exists (Select Owners.id from sysOwnersView Owners Where Owners.Key_ID = M.ID And "
                       "Owners.SpOwner_ID in (Select M.ID From UrFiz M Where \r\n")))
        << f.WhereFilterSQL.toStdString();

    // special claim conditions replace the claims' presence test, which is reset
    f.ClearFilterEdits(true);
    // A special condition has two halves: the SQL that goes into the claims' subquery, and the
    // words that appear in brackets in the summary.
    f.Specials[QStringLiteral("Isk")].SQLMemo->setPlainText(QStringLiteral("m.SpIskState_ID = 2"));
    f.Specials[QStringLiteral("Isk")].StrMemo->setPlainText(S("Состояние"));
    f.Ed<QComboBox>(QStringLiteral("IskZEdit"))->setCurrentIndex(1);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_TRUE(
        f.WhereFilterSQL.contains(S("where \r\n      m.SpIskState_ID = 2\r\n             ) /*---Особые условия по искам---*/ ")))
        << f.WhereFilterSQL.toStdString();
    EXPECT_FALSE(f.WhereFilterSQL.contains(QStringLiteral("from Isk Where"))) << f.WhereFilterSQL.toStdString();
    // The build changes the form here: it sets the presence box back to its blank row, so that the
    // box does not show a test that was not applied.
    EXPECT_EQ(f.Ed<QComboBox>(QStringLiteral("IskZEdit"))->currentIndex(), 0);
    EXPECT_EQ(f.FilterStr, S("Иски(Состояние)"));
    // the special conditions' memos are read-only: only the windows they open fill them
    EXPECT_TRUE(f.Specials[QStringLiteral("Isk")].SQLMemo->isReadOnly());

    // two states with "=": one in-list
    f.ClearFilterEdits(true);
    Fill(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit")), {{"Действующий", 1}, {"Архив", 3}});
    f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"))->SetChecked(0, true);
    f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"))->SetChecked(1, true);
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The operator was not chosen after the clearing, so "=" is in force, and with two states
    // checked it has to become "in".
    EXPECT_EQ(f.WhereFilterSQL, S("M.SpState_ID in (1,3)  /* Состояние*/ "));

    // the plug-in interface: a page before "SQL"; cancelled, the special-conditions show answers 2
    T_FilterPluginFrm* page = f.CreateNewTab(QStringLiteral("Plug"), true);
    ASSERT_NE(page, nullptr);
    // The last page is "SQL", so count() - 2 is the place right before it.
    EXPECT_EQ(f.PageControl->tabText(f.PageControl->count() - 2), QStringLiteral("Plug"));
    page->SetWhereSQLText(QStringLiteral("select ID from Land where ID < 10"));
    page->cbExistsRecords->setCurrentIndex(2);
    f.ClearFilterEdits(true);
    EXPECT_TRUE(page->MoreSQLMemo->toPlainText().isEmpty()) << "clearing empties the plug-in pages";
    page->SetWhereSQLText(QStringLiteral("select 5"));
    f.NotCB->setChecked(true);
    f.Ed<QLineEdit>(QStringLiteral("PrimEdit"))->setText(QStringLiteral("b"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    // The negation's bracket closes before the plug-in's part is joined. Inside it, the plug-in's
    // rows would be turned into their opposite.
    EXPECT_EQ(f.WhereFilterSQL, S("NOT (IsNull(M.Prim,'') ilike '%b%'  /* Примечание*/ \r\n)\r AND M.ID IN (select 5)"))
        << "the plug-in's condition is neither negated nor redirected";
    // The show blocks until the window is closed, so the click must be queued before the call. It
    // is delivered by the window's own event loop; without it the test would hang.
    QTimer::singleShot(0, [&f] { f.CancelFilterBtn->click(); });
    EXPECT_EQ(f.ShowForSpecialFilteringConditions(), 2);
    EXPECT_FALSE(f.ManualFilterRB->isEnabled());

    // the same through the plug-ins' interface: applied, it answers 1 and hands the own condition out
    IOPFilterForm* form = f.PluginHost()->Intf<IOPFilterForm>();
    ASSERT_NE(form, nullptr);
    QTimer::singleShot(0, [&f] {
        f.Ed<QLineEdit>(QStringLiteral("PrimEdit"))->setText(QStringLiteral("c"));
        f.OkFilterBtn->click();
    });
    int32_t shown = 0;
    ASSERT_EQ(form->ShowForSpecialFilteringConditions(&shown), OP_S_OK);
    EXPECT_EQ(shown, 1);
    OPString where = nullptr, str = nullptr;
    ASSERT_EQ(form->GetWhereFilterSQL(&where), OP_S_OK);
    ASSERT_EQ(form->GetFilterStr(&str), OP_S_OK);
    // The result holds the typed criterion alone: neither the negation nor the plug-in's query set
    // earlier is in it.
    EXPECT_EQ(client::plugins::FromOP(where), S("IsNull(M.Prim,'') ilike '%c%'  /* Примечание*/ "));
    EXPECT_EQ(client::plugins::FromOP(str), S("Примечание"));
    // The strings belong to the caller once they are handed out. They are released only here
    // because the comparisons above still read them.
    OPStrFree(where);
    OPStrFree(str);
}

// A partial clearing of the land window starts on the plots out of the archive; a full one and the
// sub-filter mode start on every plot.
TEST_F(ObjectFilterTextsTest, LandWindowStartsOnThePlotsOutOfTheArchive)
{
    TLandFilterFrm f;
    Fill(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit")), {{"Действующий", 1}, {"Архив", 3}});
    // The list is read anew at every call, so the same lambda shows the state after each clearing.
    const auto states = [&f] { return GetCheckComboIDs(f.Ed<ui::TOrmelCheckComboBox>(QStringLiteral("StateEdit"))); };
    f.ClearFilterEdits(false);
    EXPECT_EQ(f.Ed<QComboBox>(QStringLiteral("StateZEdit"))->currentText(), QStringLiteral("<>"));
    EXPECT_EQ(states(), QStringLiteral("3"));
    ASSERT_TRUE(f.BuildFilterProc(TFilterType::FilterNone));
    EXPECT_EQ(f.WhereFilterSQL, S("M.SpState_ID <> 3  /* Состояние*/ "));
    f.ClearFilterEdits(true);
    EXPECT_TRUE(states().isEmpty());
    f.ForArenda = true;
    f.ClearFilterEdits(false);
    EXPECT_TRUE(states().isEmpty());
}

// The rooms' and the building's pages are named by the item, and their special conditions are built in the
// object window of the contained or containing register.
TEST_F(ObjectFilterTextsTest, ObjectWindowRoomsAndBuildingFollowTheItem)
{
    // One item with the page captions, labels and neighbouring registers that the window must show
    // for it.
    struct TCase {
        const char* Item;
        const char* RoomsPage;
        const char* RoomCode;
        const char* RoomsItem;
        const char* BuildPage;
        const char* BuildCode;
        const char* BuildItem;
        const char* BuildBtn;
    };
    // A building's rooms page leads down to rGAppart and its building page up to rIK; for rGAppart
    // the two lead to rGRoom and rGBuild. The last two rows share their rooms page and differ in
    // the containing register.
    const TCase cases[] = {
        {"rGBuild", "Помещения", "Код помещения", "rGAppart", "Объект", "Код объекта", "rIK",
            "Построить особые условия фильтрации объекта"},
        {"rGAppart", "Комнаты", "Код комнаты", "rGRoom", "Здание", "Код здания", "rGBuild",
            "Построить особые условия фильтрации зданий"},
        {"rGRoom", "Объекты", "Код объекта", "sAppart", "Помещение", "Код помещения", "rGAppart",
            "Построить особые условия фильтрации помещений"},
        {"rNGAppart", "Объекты", "Код объекта", "sAppart", "Объект", "Код объекта", "rGBuild",
            "Построить особые условия фильтрации объекта"},
    };
    TAppartFilterFrm f;
    const auto tab = [&f](int AIndexOf) { return f.PageControl->tabText(AIndexOf); };
    // The page is looked up by the name it was made with, since its caption changes with the item.
    // Page gives an inner widget; the one the tab control knows is two parents up.
    const auto indexOf
        = [&f](const char* APage) { return f.PageControl->indexOf(f.Page(S(APage))->parentWidget()->parentWidget()); };
    // One window serves all the cases, so PrepareForm must replace every caption and item left by
    // the case before.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Item);
        const QString item = QString::fromLatin1(c.Item);
        // The item is captured by value because the window keeps the callback after this pass of
        // the loop has ended, when a reference would point to a dead string.
        f.ItemIs = [item](const QString& AHow, const QString& AWorkName) {
            return AWorkName == item && (AHow == QLatin1String("same") || AHow == QLatin1String("overlaps"));
        };
        f.PrepareForm();
        EXPECT_EQ(tab(indexOf("Комнаты")), S(c.RoomsPage));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lbGRoom"))->text(), S(c.RoomCode));
        EXPECT_EQ(f.Specials[QStringLiteral("GRoom")].Item, QString::fromLatin1(c.RoomsItem));
        EXPECT_EQ(tab(indexOf("Здание")), S(c.BuildPage));
        EXPECT_EQ(f.findChild<QLabel*>(QStringLiteral("lbGBuild"))->text(), S(c.BuildCode));
        EXPECT_EQ(f.Specials[QStringLiteral("GBuild")].Item, QString::fromLatin1(c.BuildItem));
        EXPECT_EQ(f.Specials[QStringLiteral("GBuild")].BuildBtn->text(), S(c.BuildBtn));
    }
    // a typed search without a group box ticked shows that box's caption in red
    f.QFilterAdrCB->setChecked(false);
    f.QuickFilterEdit->setEditText(S("Ленина"));
    EXPECT_TRUE(f.QFilterAdrCB->styleSheet().contains(QStringLiteral("red")));
    EXPECT_FALSE(f.QFilterMainCB->styleSheet().contains(QStringLiteral("red")));
    // The box is still unticked here. Emptying the search text alone must take the red away,
    // because without a search no group is missed.
    f.QuickFilterEdit->setEditText(QString());
    EXPECT_FALSE(f.QFilterAdrCB->styleSheet().contains(QStringLiteral("red")));
}

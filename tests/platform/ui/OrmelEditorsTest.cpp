// The editor family: display as a type, several fields in one line, the lazy lookup with its direct and
// display fields, the calculator line checked by a regular expression, the identifier with its label
// and its keys, the plain editors and the hint of a text too long for its field.
#include "ui/OrmelEditors.h"
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/EmptyDate.h"
#include "ui/Hooks.h"
#include "ui/LookupCombo.h"

#include <QApplication>
#include <QCompleter>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

using namespace ormel;
using namespace ormel::ui;

namespace {

class OrmelEditorsTest : public ::testing::Test {
protected:
    void SetUp() override { DS.SetDataSet(&P.DS); }
    void TearDown() override { ResetHooks(); }
    test::TPremises P;
    db::TDataSource DS;
    template <typename T> std::unique_ptr<T> Bound(const char* field)
    {
        auto e = std::make_unique<T>();
        e->SetDataSource(&DS);
        e->SetDataField(QString::fromLatin1(field));
        return e;
    }
};

TEST_F(OrmelEditorsTest, DisplayAsType)
{
    struct TCase {
        const char* Text;
        TOrmelTextEditPropertiesDisplayAsTypes As;
        const char* Shown;
    };
    const TCase cases[] = {
        {"12,50", daFloat, "12,5"},
        {"1 234.5", daFloat, "1234,5"},
        {"склад", daFloat, "склад"},
        {"2024-02-29", daDate, "29.02.2024"},
        {"29.02.2024 13:05", daDateTime, "29.02.2024 13:05:00"},
        {"не дата", daDate, "не дата"},
        {"", daFloat, ""},
        {"12,50", daDefault, "12,50"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(PrepareDisplayValue(QString::fromUtf8(c.Text), c.As), QString::fromUtf8(c.Shown)) << c.Text;
}

// A card's text line bound to a sum shows it grouped as the grids do while another editor has the focus
// or the line is read-only, and as typed while the clerk edits it; what he typed is written and grouped.
TEST_F(OrmelEditorsTest, ATextLineOfASumShowsItGroupedUnlessItIsBeingEdited)
{
    QWidget window;
    auto* lay = new QHBoxLayout(&window);
    TOrmelDBTextEdit* rent = Bound<TOrmelDBTextEdit>("Rent").release();
    lay->addWidget(rent);
    auto* other = new QLineEdit(&window);
    lay->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    QApplication::processEvents();
    QLineEdit* line = rent->Line();
    EXPECT_EQ(line->text(), "1\u00A0000,00");

    rent->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(line->hasFocus());
    EXPECT_FALSE(line->text().contains(QChar(0xA0))) << line->text().toStdString();
    line->selectAll();
    line->insert(QStringLiteral("12345,6"));
    emit line->textEdited(line->text());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(P.DS.FieldByName(QStringLiteral("Rent")).AsCurrency(), test::Money("12345.6").AsCurrency());
    EXPECT_EQ(line->text(), "12\u00A0345,60");

    // read-only, the focus does not take the grouping away
    rent->SetReadOnly(true);
    rent->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(line->text(), "12\u00A0345,60");
    other->setFocus();
    QApplication::processEvents();
    delete rent;
}

TEST_F(OrmelEditorsTest, SeveralFieldsInOneLine)
{
    auto e = Bound<TOrmelDBTextEdit>("Name");
    EXPECT_EQ(e->height(), kEditorHeight);
    e->DisplayFieldNames = QStringLiteral("Name;;District");
    EXPECT_EQ(e->DisplayText(), "Ёлочный склад Центральный");
    e->DisplayFieldValuesSeparator = QStringLiteral(", ");
    e->DisplayFieldNames = QStringLiteral("District;Name");
    EXPECT_EQ(e->DisplayText(), "Центральный, Ёлочный склад");
    P.DS.Next();
    EXPECT_EQ(e->Line()->text(), "Заречный, Аптека"); // not focused: the display text
    e->DisplayFieldNames = QStringLiteral("Name;NoSuchField");
    EXPECT_THROW(e->DisplayText(), EOrmelError);
}

TEST_F(OrmelEditorsTest, LookupBindsItsListLazilyOrAtOnce)
{
    Hooks().GlobalUseOptimizedValueDisplay = true;
    auto lazy = Bound<TOrmelDBLookupComboBox>("Kind");
    EXPECT_FALSE(lazy->ListSourceApplied());
    EXPECT_EQ(static_cast<TLookupCombo*>(lazy->InnerWidget())->currentText(), "Нежилое помещение");
    const int looked = lazy->LookupCount();
    P.DS.Next(); // the same key again
    EXPECT_EQ(lazy->LookupCount(), looked);
    P.DS.Next(); // another key
    EXPECT_EQ(lazy->LookupCount(), looked + 1);
    lazy->ApplyListSource();
    EXPECT_TRUE(lazy->ListSourceApplied());

    TOrmelDBLookupComboBox eager;
    eager.UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtDisable;
    eager.SetDataSource(&DS);
    eager.SetDataField(QStringLiteral("Kind"));
    EXPECT_TRUE(eager.ListSourceApplied());

    // a key field with its own list
    TOrmelDBLookupComboBox byKey;
    byKey.UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtEnable;
    byKey.SetDataSource(&DS);
    byKey.SetDataField(QStringLiteral("Kind_ID"));
    byKey.SetListSource(&P.Kinds, QStringLiteral("ID"), QStringLiteral("Name"));
    EXPECT_FALSE(byKey.ListSourceApplied());
    EXPECT_EQ(static_cast<TLookupCombo*>(byKey.InnerWidget())->currentText(), "Квартира");
    P.DS.Edit();
    byKey.SelectFirstListRow();
    P.DS.Post();
    EXPECT_EQ(P.DS.FieldByName("Kind_ID").AsInteger(), 1);
}

TEST_F(OrmelEditorsTest, ALookupMadeBeforeItsDataSetOpensKeepsItsComboAndListAsTheFieldsCome)
{
    // a card's look-ups are made with their lists before the card's datasets open: each made its combo twice
    for (const auto mode : {TOrmelOptimizedValueDisplayType::ovdtEnable, TOrmelOptimizedValueDisplayType::ovdtDisable}) {
        const bool optimized = mode == TOrmelOptimizedValueDisplayType::ovdtEnable;
        SCOPED_TRACE(optimized ? "optimized" : "read at once");
        db::TDataSource src;
        TOrmelDBLookupComboBox combo;
        combo.UseOptimizedValueDisplay = mode;
        combo.SetDataSource(&src);
        combo.SetDataField(QStringLiteral("Kind_ID"));
        combo.SetListSource(&P.Kinds, QStringLiteral("ID"), QStringLiteral("Name"));
        int closed = 0;
        combo.SetPopupHooks(nullptr, [&closed] { ++closed; });
        // a guarded pointer: a combo made again may come at the old one's address
        const QPointer<QWidget> made = combo.InnerWidget();
        src.SetDataSet(&P.DS);
        ASSERT_FALSE(made.isNull());
        EXPECT_EQ(combo.InnerWidget(), made.data());
        auto* c = static_cast<TLookupCombo*>(combo.InnerWidget());
        EXPECT_EQ(c->ListDataSet(), &P.Kinds);
        EXPECT_EQ(c->currentText(), "Нежилое помещение");
        EXPECT_EQ(combo.ListSourceApplied(), !optimized);
        EXPECT_EQ(c->count(), optimized ? 1 : 3);
        ASSERT_TRUE(c->OnCloseUp);
        c->OnCloseUp();
        EXPECT_EQ(closed, 1);
        // a look-up field brings its own list, and the next record shows through it
        combo.SetDataField(QStringLiteral("Kind"));
        EXPECT_EQ(combo.InnerWidget(), made.data());
        P.DS.Next();
        P.DS.Next();
        EXPECT_EQ(c->currentText(), "Квартира");
        // a row chosen from the list still goes into the record
        P.DS.Edit();
        combo.SelectFirstListRow();
        combo.FinishEditing();
        EXPECT_EQ(P.DS.FieldByName("Kind_ID").AsInteger(), 1);
        P.DS.Cancel();
        P.DS.First();
    }
}

TEST_F(OrmelEditorsTest, APopupHookNarrowsTheListAndTheValueOutsideItStays)
{
    // record 1 holds kind 1; the hook offers kind 2 alone while the list is down
    TOrmelDBLookupComboBox combo;
    combo.UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtDisable;
    combo.SetDataSource(&DS);
    combo.SetDataField(QStringLiteral("Kind_ID"));
    combo.SetListSource(&P.Kinds, QStringLiteral("ID"), QStringLiteral("Name"));
    int closed = 0;
    combo.SetPopupHooks(
        [this] {
            P.Kinds.SetFilter(QStringLiteral("ID = 2"));
            P.Kinds.SetFiltered(true);
        },
        [this, &closed] {
            P.Kinds.SetFiltered(false);
            ++closed;
        });
    auto* inner = static_cast<TLookupCombo*>(combo.InnerWidget());
    inner->showPopup();
    EXPECT_EQ(inner->findText(QStringLiteral("Квартира")) > 0, true);
    EXPECT_EQ(inner->currentText(), "Нежилое помещение"); // kept although the narrowed list lacks it
    EXPECT_EQ(inner->Key().AsInteger(), 1);
    inner->hidePopup();
    EXPECT_EQ(closed, 0); // the close-up waits until the combo has taken the clicked row
    QCoreApplication::processEvents();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(inner->count(), 3); // the empty entry and the whole book again
    EXPECT_EQ(inner->currentText(), "Нежилое помещение");

    // a row chosen from the narrowed list is the value after the list is whole again
    inner->showPopup();
    P.DS.Edit();
    inner->setCurrentIndex(inner->findText(QStringLiteral("Квартира")));
    emit inner->activated(inner->currentIndex());
    inner->hidePopup();
    QCoreApplication::processEvents();
    P.DS.Post();
    EXPECT_EQ(P.DS.FieldByName("Kind_ID").AsInteger(), 2);
    EXPECT_EQ(inner->count(), 3);
    EXPECT_EQ(inner->currentText(), "Квартира");
}

TEST_F(OrmelEditorsTest, CalcEditTypingMustMatchTheExpression)
{
    auto calc = Bound<TOrmelDBCalcEdit>("Area");
    calc->SetEditRegExpFormat(QStringLiteral("-?\\d*([.,]\\d{0,2})?"));
    auto* line = static_cast<QLineEdit*>(calc->InnerWidget());
    int pos = 0;
    for (const char* ok : {"12", "12,5", "12,55", "1 234,50", ""}) {
        QString t = QString::fromUtf8(ok);
        EXPECT_EQ(line->validator()->validate(t, pos), QValidator::Acceptable) << ok;
    }
    QString third = QStringLiteral("12,555");
    EXPECT_EQ(line->validator()->validate(third, pos), QValidator::Invalid);

    // characters that do not fit are dropped one at a time, each shorter value posted
    db::TMemDataSet codes;
    codes.AddField(QStringLiteral("Code"), TFieldType::ftString, 20);
    codes.Open();
    codes.AppendRecord({"1a2b3"});
    db::TDataSource src;
    src.SetDataSet(&codes);
    TOrmelDBCalcEdit code;
    code.SetDataSource(&src);
    code.SetDataField(QStringLiteral("Code"));
    code.SetEditRegExpFormat(QStringLiteral("\\d*"));
    QStringList posted;
    codes.AfterPost = [&](db::TDataSet& ds) { posted << ds.FieldByName("Code").AsString(); };
    code.UpdateEditValueWithRegExp();
    EXPECT_EQ(posted, (QStringList {"1", "12"}));
    EXPECT_EQ(codes.FieldByName("Code").AsString(), "12");
    posted.clear();
    code.UpdateEditValueWithRegExp();
    EXPECT_TRUE(posted.isEmpty());
}

TEST_F(OrmelEditorsTest, IdentifierWithItsLabel)
{
    db::TMemDataSet subj;
    subj.AddField(QStringLiteral("Subj_ID"), TFieldType::ftInteger);
    subj.AddField(QStringLiteral("SubjName"), TFieldType::ftString, 60);
    subj.Open();
    subj.AppendRecord({15, "ООО «Склад»"});
    subj.AppendRecord({Variant::Null(), "без кода"});
    subj.First();
    db::TDataSource src;
    src.SetDataSet(&subj);
    TOrmelDBIDEdit id;
    id.SetDataSource(&src);
    id.SetDataField(QStringLiteral("Subj_ID"));
    id.SetDisplayOptions({&src, QStringLiteral("Subj_ID"), QStringLiteral("SubjName")});
    EXPECT_EQ(id.DisplayParts(), (std::pair<QString, QString> {"15 - ", "ООО «Склад»"}));
    auto* shown = id.InnerWidget()->findChild<QLabel*>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains("<span style=\"color:gray\">15 - </span>"));
    EXPECT_TRUE(shown->text().contains("ООО «Склад»"));
    EXPECT_FALSE(id.grab().isNull());
    subj.Next();
    EXPECT_EQ(id.DisplayParts(), (std::pair<QString, QString> {"", ""}));
    subj.First();
    subj.Edit();
    subj.FieldByName("SubjName").SetAsString(QStringLiteral("ИП Петров"));
    EXPECT_TRUE(shown->text().contains("ИП Петров")); // the label follows its field
    subj.Cancel();
}

TEST_F(OrmelEditorsTest, LookupShowsTheRecordsOwnFieldsOrSeveralListFields)
{
    TOrmelDBLookupComboBox combo;
    combo.UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtEnable;
    combo.SetDataSource(&DS);
    combo.SetDataField(QStringLiteral("Kind_ID"));
    combo.SetListSource(&P.Kinds, QStringLiteral("ID"), QStringLiteral("Name"));
    auto* inner = static_cast<TLookupCombo*>(combo.InnerWidget());
    // the edited record already holds the text: the list is not searched; a missing name is skipped
    combo.SetDirectValueFieldNames(QStringLiteral("Name;NoSuchField;District"));
    EXPECT_EQ(inner->currentText(), "Ёлочный склад Центральный");
    const int looked = combo.LookupCount();
    P.DS.Next();
    EXPECT_EQ(inner->currentText(), "Аптека Заречный");
    EXPECT_EQ(combo.LookupCount(), looked);
    combo.SetDirectValueFieldNames(QString()); // back to the list's text
    EXPECT_EQ(inner->currentText(), "Нежилое помещение");

    // the list closed under the combo: its text goes, as the refresh link tells it
    P.Kinds.Close();
    EXPECT_EQ(inner->currentText(), "");
    P.Kinds.Open(); // a memory list opens empty
    P.Kinds.AppendRecord({1, "Нежилое помещение"});
    P.Kinds.AppendRecord({2, "Квартира"});

    // typing into a list not read yet reads it
    combo.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("к"));
    QApplication::sendEvent(inner, &key);
    EXPECT_TRUE(combo.ListSourceApplied());
    inner->hidePopup();
    // the letter picked the row it begins, and a picked row is the record's at once
    EXPECT_EQ(P.DS.FieldByName(QStringLiteral("Kind_ID")).AsInteger(), 2);
    P.DS.Cancel();

    // once read, the chosen record's text is made of several list fields; the other rows keep theirs
    combo.DisplayFieldValuesSeparator = QStringLiteral(" / ");
    combo.SetDisplayFieldNames(QStringLiteral("Name;id"));
    EXPECT_EQ(inner->currentText(), "Нежилое помещение / 1");
    P.DS.Next(); // Kind 2
    EXPECT_EQ(inner->currentText(), "Квартира / 2");
    EXPECT_EQ(inner->itemText(inner->findData(QStringLiteral("1"))), "Нежилое помещение");

    // the rule of optimized display applies again when it is switched
    TOrmelDBLookupComboBox later;
    later.UseOptimizedValueDisplay = TOrmelOptimizedValueDisplayType::ovdtEnable;
    later.SetDataSource(&DS);
    later.SetDataField(QStringLiteral("Kind_ID"));
    later.SetListSource(&P.Kinds, QStringLiteral("ID"), QStringLiteral("Name"));
    EXPECT_FALSE(later.ListSourceApplied());
    later.SetUseOptimizedValueDisplay(TOrmelOptimizedValueDisplayType::ovdtDisable);
    EXPECT_TRUE(later.ListSourceApplied());
}

TEST_F(OrmelEditorsTest, ThePlainEditorsAndTheComboOfReadyValues)
{
    TOrmelDateEdit date;
    TOrmelSpinEdit spin;
    TOrmelMaskEdit mask;
    TOrmelCurrencyEdit money;
    TOrmelComboBox combo;
    TOrmelCheckComboBox checks;
    TOrmelLookupComboBox lookup;
    for (QWidget* w : std::initializer_list<QWidget*> {&date, &spin, &mask, &money, &combo, &checks, &lookup})
        EXPECT_EQ(w->height(), kEditorHeight);
    TOrmelMemo memo;
    memo.resize(200, 80); // a memo keeps the height it is given
    EXPECT_EQ(memo.height(), 80);
    money.setValue(1234.5);
    EXPECT_EQ(money.decimals(), 2);

    checks.AddItem(QStringLiteral("Аренда"));
    checks.AddItem(QStringLiteral("Продажа"), true);
    checks.AddItem(QStringLiteral("Залог"), true);
    EXPECT_EQ(checks.Text(), "Продажа;Залог");
    checks.SetChecked(1, false);
    EXPECT_EQ(checks.CheckedItems(), QStringList {"Залог"});
    EXPECT_FALSE(checks.grab().isNull());

    // the plain lookup: the chosen key's text, several list fields once read
    lookup.DisplayFieldNames = QStringLiteral("Name;ID");
    lookup.SetListSource(&P.Kinds, QStringLiteral("ID"), QStringLiteral("Name"));
    lookup.SetKey(Variant(int32_t(2)));
    EXPECT_EQ(lookup.currentText(), "Квартира");
    lookup.LoadList();
    EXPECT_EQ(lookup.currentText(), "Квартира 2");
    EXPECT_EQ(lookup.Key().AsInteger(), 2);

    // a text field with ready values: the list is offered, typing stays free
    TOrmelDBComboBox ready;
    ready.SetDataSource(&DS);
    ready.SetDataField(QStringLiteral("District"));
    ready.SetItems({QStringLiteral("Центральный"), QStringLiteral("Заречный")});
    ASSERT_NE(ready.Line()->completer(), nullptr);
    EXPECT_EQ(ready.Line()->completer()->model()->rowCount(), 2);
    EXPECT_EQ(ready.Line()->text(), "Центральный");
    EXPECT_EQ(ready.OrmelFastAccessID, 0);
    EXPECT_FALSE(ready.OrmelFastAccessIsValidating);
}

TEST_F(OrmelEditorsTest, ATextTooLongForItsFieldIsItsHint)
{
    const auto hintOf = [](QWidget& w) {
        QToolTip::hideText();
        QHelpEvent e(QEvent::ToolTip, QPoint(2, 2), w.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&w, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    TOrmelTextEdit line;
    line.resize(60, kEditorHeight);
    line.show();
    line.setText(QStringLiteral("Кор"));
    EXPECT_EQ(hintOf(line), "");
    const QString longText = QStringLiteral("Нежилое помещение на первом этаже жилого дома");
    line.setText(longText);
    EXPECT_EQ(hintOf(line), longText);
    line.setToolTip(QStringLiteral("Своя подсказка")); // a hint of its own is left alone
    EXPECT_EQ(hintOf(line), "Своя подсказка");

    auto e = Bound<TOrmelDBTextEdit>("Name");
    e->resize(40, kEditorHeight);
    e->show();
    EXPECT_EQ(hintOf(*e->Line()), "Ёлочный склад");
    QToolTip::hideText();
}

TEST_F(OrmelEditorsTest, TheIdentifierEditorsDoubleClickAndEnter)
{
    db::TDataSource src;
    src.SetDataSet(&P.DS);
    QWidget form;
    auto* other = new QLineEdit(&form);
    auto* idEdit = new TOrmelDBIDEdit(&form);
    idEdit->move(0, 30);
    TOrmelDBIDEdit& id = *idEdit;
    id.SetDataSource(&src);
    id.SetDataField(QStringLiteral("Name"));
    id.SetDisplayOptions({&src, QStringLiteral("ID"), QStringLiteral("Name")});
    form.show();
    QApplication::setActiveWindow(&form);
    other->setFocus();
    const auto doubleClick = [&] {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), id.Line()->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(id.Line(), &e);
    };
    id.SetReadOnly(true);
    doubleClick();
    EXPECT_FALSE(id.Line()->hasFocus());
    id.SetReadOnly(false);
    doubleClick();
    EXPECT_TRUE(id.Line()->hasFocus());
    EXPECT_EQ(id.Line()->selectedText(), "Ёлочный склад"); // the whole value, to be typed over

    // Enter writes what was typed into the field and stays in the editor
    for (const QChar c : QStringLiteral("Склад")) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(id.Line(), &k);
    }
    EXPECT_TRUE(id.Modified());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(id.Line(), &enter);
    EXPECT_EQ(P.DS.FieldByName("Name").AsString(), "Склад");
    EXPECT_FALSE(id.Modified());
    EXPECT_TRUE(id.Line()->hasFocus());
    P.DS.Cancel();
}

TEST_F(OrmelEditorsTest, AValidatorMayChangeOrRefuseTheValue)
{
    auto e = Bound<TOrmelDBTextEdit>("District");
    e->OnValidate = [&](QObject* ASender, Variant& AValue, QString& AError, bool& AValid) {
        EXPECT_EQ(ASender, e.get());
        if (AValue.AsString() == QStringLiteral("нет")) {
            AError = QStringLiteral("Такого района нет");
            AValid = false;
        } else if (AValue.AsString() == QStringLiteral("молча"))
            AValid = false; // the validator told the user itself
        else
            AValue = Variant(AValue.AsString().toUpper());
    };
    const auto type = [&](const QString& AText) {
        e->Line()->selectAll();
        for (const QChar c : AText) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e->Line(), &k);
        }
    };
    type(QStringLiteral("нет"));
    EXPECT_EQ(test::ErrorOf([&] { P.DS.Post(); }), "Такого района нет");
    EXPECT_EQ(P.DS.FieldByName("District").AsString(), "Центральный"); // not written
    // refused without a text: no second message, and the editor shows the field's value again
    type(QStringLiteral("молча"));
    EXPECT_THROW(P.DS.Post(), EAbort);
    EXPECT_EQ(P.DS.FieldByName("District").AsString(), "Центральный");
    EXPECT_EQ(e->Line()->text(), QStringLiteral("Центральный"));
    EXPECT_FALSE(e->Modified());
    type(QStringLiteral("новый"));
    P.DS.Post();
    EXPECT_EQ(P.DS.FieldByName("District").AsString(), "НОВЫЙ");
}

// A date editor that may stand empty takes a date typed into its blank, with or without the dots, and
// goes blank again when its whole text is erased.
TEST_F(OrmelEditorsTest, ADateTypedIntoTheBlankIsTakenAndErasingTheTextEmptiesIt)
{
    const auto key = [](QWidget* w, int AKey, const QString& AText = QString()) {
        QKeyEvent k(QEvent::KeyPress, AKey, Qt::NoModifier, AText);
        QApplication::sendEvent(w, &k);
    };
    for (const QString& typed : {QStringLiteral("01062024"), QStringLiteral("01.06.2024"), QStringLiteral("1.6.2024")}) {
        SCOPED_TRACE(typed.toStdString());
        QDateEdit e;
        e.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        AllowEmptyDate(&e);
        e.show();
        e.setFocus();
        EXPECT_TRUE(DateIsEmpty(&e));
        for (const QChar c : typed)
            key(&e, c == QLatin1Char('.') ? Qt::Key_Period : Qt::Key_0 + c.digitValue(), QString(c));
        EXPECT_EQ(e.date(), QDate(2024, 6, 1));
        e.selectAll();
        key(&e, Qt::Key_Delete);
        EXPECT_TRUE(DateIsEmpty(&e));
        key(&e, Qt::Key_Backspace); // erasing a blank leaves it blank
        EXPECT_TRUE(DateIsEmpty(&e));
    }
}

} // namespace

// The value-kind factories and the one data-aware editor over them.
#include "ui/DataEditor.h"
#include "UiFixture.h"
#include "core/OrmelError.h"
#include "db/DataSource.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/LookupCombo.h"

#include <QApplication>
#include <QCheckBox>
#include <QChildEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

using namespace ormel;
using namespace ormel::ui;

namespace {

class DataEditorTest : public ::testing::Test {
protected:
    test::TPremises P;
    db::TDataSource DS;
    void SetUp() override { DS.SetDataSet(&P.DS); }
    db::TField& F(const char* n) { return P.DS.FieldByName(QString::fromLatin1(n)); }
    std::unique_ptr<TOrmelDataEditor> Editor(const char* field)
    {
        auto e = std::make_unique<TOrmelDataEditor>();
        e->SetDataSource(&DS);
        e->SetDataField(QString::fromLatin1(field));
        return e;
    }
    static void Type(QWidget* w, const QString& text)
    {
        auto* line = static_cast<QLineEdit*>(w);
        line->selectAll();
        line->insert(text);
        emit line->textEdited(line->text());
    }
};

TEST_F(DataEditorTest, KindsOfFieldsAndTheirTexts)
{
    struct TCase {
        const char* Field;
        TValueKind Kind;
        Variant Value;
        const char* Text;
    };
    const TCase cases[] = {
        {"Name", TValueKind::vkText, Variant("Склад"), "Склад"},
        {"ID", TValueKind::vkInteger, Variant(1234567), "1234567"},
        {"Area", TValueKind::vkFixed, test::Dec("1234.50"), "1234,50"},
        {"Rent", TValueKind::vkCurrency, test::Money("1234.5"), "1\u00A0234,50"},
        {"Since", TValueKind::vkDate, test::Day(2024, 2, 29), "29.02.2024"},
        {"Active", TValueKind::vkFlag, Variant(true), "Да"},
        {"Kind", TValueKind::vkLookup, Variant("Квартира"), "Квартира"},
        {"Rent", TValueKind::vkCurrency, Variant::Null(), ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        EXPECT_EQ(ValueKindOf(F(c.Field)), c.Kind);
        EXPECT_EQ(FactoryOf(F(c.Field)).DisplayText(&F(c.Field), c.Value), QString::fromUtf8(c.Text));
    }
    db::TMemDataSet more;
    more.AddField(QStringLiteral("Note"), TFieldType::ftMemo);
    more.AddField(QStringLiteral("Scan"), TFieldType::ftBlob);
    more.AddField(QStringLiteral("At"), TFieldType::ftDateTime);
    more.Open();
    EXPECT_EQ(ValueKindOf(more.FieldByName("Note")), TValueKind::vkMemo);
    EXPECT_EQ(FactoryOf(TValueKind::vkMemo).DisplayText(nullptr, Variant("строка 1\nстрока 2")), "строка 1…");
    EXPECT_EQ(FactoryOf(TValueKind::vkBlob).DisplayText(nullptr, Variant(QByteArray(3, 'x'))), "(двоичные данные, 3 байт)");
    EXPECT_EQ(FactoryOf(more.FieldByName("At")).DisplayText(nullptr, Variant(TDateTime::EncodeDateTime(2024, 1, 2, 13, 5))),
        "02.01.2024 13:05");
    // a moment at midnight is a date; a field's own format keeps its time
    EXPECT_EQ(FactoryOf(more.FieldByName("At")).DisplayText(nullptr, Variant(TDateTime::EncodeDateTime(2024, 1, 2, 0, 0))),
        "02.01.2024");
    more.FieldByName("At").SetDisplayFormat(QStringLiteral("dd.mm.yyyy hh:nn"));
    EXPECT_EQ(FactoryOf(more.FieldByName("At"))
                  .DisplayText(&more.FieldByName("At"), Variant(TDateTime::EncodeDateTime(2024, 1, 2, 0, 0))),
        "02.01.2024 00:00");
}

// Money is shown as grids show it wherever it is not being typed: a currency field, and a two-decimal
// number the database names as a sum or a cost; an area of two decimals stays as typed.
TEST_F(DataEditorTest, MoneyIsGroupedByThousandsAndAreasAreNot)
{
    db::TMemDataSet sums;
    for (const char* name : {"Summa", "BalCost", "DolgSum", "S", "Dolja", "K"})
        sums.AddField(QString::fromLatin1(name), TFieldType::ftBCD, 2);
    sums.AddField(QStringLiteral("KoefSumma"), TFieldType::ftBCD, 5); // a cost of five decimals is money too
    sums.AddField(QStringLiteral("NachDat"), TFieldType::ftDateTime);
    sums.Open();
    struct TCase {
        const char* Field;
        bool Money;
        const char* Text;
    };
    const TCase cases[] = {
        {"Summa", true, "12\u00A0345,67"},
        {"BalCost", true, "1\u00A0980\u00A0000,00"},
        {"DolgSum", true, "-3\u00A0703,71"},
        {"S", false, "1234,50"},
        {"Dolja", false, "1234,50"},
        {"K", false, "1234,50"},
    };
    const char* values[] = {"12345.67", "1980000", "-3703.71", "1234.50", "1234.50", "1234.50"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TCase& c = cases[i];
        SCOPED_TRACE(c.Field);
        const db::TField& f = sums.FieldByName(QString::fromLatin1(c.Field));
        EXPECT_EQ(IsMoneyField(f), c.Money);
        EXPECT_EQ(FactoryOf(f).DisplayText(&f, test::Dec(values[i])), QString::fromUtf8(c.Text));
    }
    EXPECT_TRUE(IsMoneyField(sums.FieldByName(QStringLiteral("KoefSumma"))));
    EXPECT_FALSE(IsMoneyField(sums.FieldByName(QStringLiteral("NachDat")))) << "a date named by its accrual";
}

// A money editor shows the grouped text while it is read-only or another editor has the focus, and the
// plain text while the clerk types: the focus gives the plain text, leaving writes what was typed and
// groups it again; a value of more decimals than shown is kept exactly as long as nothing is typed.
TEST_F(DataEditorTest, AMoneyEditorShowsGroupedTextUnlessItIsBeingEdited)
{
    QWidget window;
    auto* lay = new QHBoxLayout(&window);
    TOrmelDataEditor* rent = Editor("Rent").release();
    lay->addWidget(rent);
    auto* other = new QLineEdit(&window);
    lay->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    QApplication::processEvents();
    auto* line = static_cast<QLineEdit*>(rent->InnerWidget());
    EXPECT_EQ(line->text(), "1\u00A0000,00");

    rent->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(line->hasFocus());
    EXPECT_EQ(line->text(), "1000,00") << "typed as the clerk types it";
    line->selectAll();
    line->insert(QStringLiteral("12345,6"));
    emit line->textEdited(line->text());
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(F("Rent").AsCurrency(), test::Money("12345.6").AsCurrency());
    EXPECT_EQ(line->text(), "12\u00A0345,60");
    P.DS.Post();
    EXPECT_EQ(line->text(), "12\u00A0345,60");

    // four decimals: typed in full, shown to the kopeck, read back exactly
    rent->setFocus();
    QApplication::processEvents();
    P.DS.Edit();
    F("Rent").SetValue(test::Money("2500.1234"));
    EXPECT_EQ(line->text(), "2500,1234");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(line->text(), "2\u00A0500,12");
    P.DS.Post();
    EXPECT_EQ(rent->EditValue().AsCurrency(), test::Money("2500.1234").AsCurrency())
        << "the grouped text reads as the exact value";

    // read-only, it stays grouped even with the focus
    rent->SetReadOnly(true);
    rent->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(line->text(), "2\u00A0500,12");
    rent->SetReadOnly(false);
    EXPECT_EQ(line->text(), "2500,1234") << "editable again, the focused line takes the plain text";
    other->setFocus();
    QApplication::processEvents();
    delete rent;
}

TEST(NumberValidatorTest, LetsTypeWhatTheNumbersPatternWouldAndNothingElse)
{
    // the patterns the number lines were checked against before, as the judge of every text
    struct TCase {
        int Scale, WholeDigits;
        const char* Pattern;
    };
    const TCase cases[] = {{0, 19, "-?\\d{0,19}"}, {0, 0, "-?\\d*"}, {2, 0, "-?\\d*([.,]\\d{0,2})?"},
        {4, 0, "-?\\d*([.,]\\d{0,4})?"}, {-1, 0, "-?\\d*([.,]\\d*)?"}};
    const char* texts[] = {"", "-", "0", "-12", "12,5", "12.55", "12,555", ",5", "-,", "1,2,3", "1.", "1,", "--1", "1-", "12 345",
        "1e5", "+1", "abc", "1234567890123456789", "12345678901234567890", "-1234567890123456789", "\u0663\u0664", "\u00A0",
        "0,1234", "0,12345"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pattern);
        const TNumberValidator ours(c.Scale, c.WholeDigits, nullptr);
        const QRegularExpressionValidator judge(QRegularExpression(QString::fromLatin1(c.Pattern)));
        for (const char* t : texts) {
            QString a = QString::fromUtf8(t), b = a;
            int pos = 0;
            EXPECT_EQ(ours.validate(a, pos), judge.validate(b, pos)) << t;
        }
    }
}

TEST_F(DataEditorTest, ShowsTheCurrentRecordAndWritesWhatWasTyped)
{
    auto name = Editor("Name");
    auto area = Editor("Area");
    auto* line = static_cast<QLineEdit*>(name->InnerWidget());
    EXPECT_EQ(name->Kind(), TValueKind::vkText);
    EXPECT_EQ(line->text(), "Ёлочный склад");
    EXPECT_EQ(line->maxLength(), 60);
    P.DS.Next();
    EXPECT_EQ(line->text(), "Аптека");
    EXPECT_EQ(static_cast<QLineEdit*>(area->InnerWidget())->text(), "20,20");

    Type(name->InnerWidget(), QStringLiteral("Аптека №2"));
    Type(area->InnerWidget(), QStringLiteral("21,75"));
    EXPECT_EQ(P.DS.State(), db::dsEdit);
    EXPECT_EQ(line->text(), "Аптека №2"); // going into edit did not undo the typing
    P.DS.Post();
    EXPECT_EQ(F("Name").AsString(), "Аптека №2");
    EXPECT_EQ(F("Area").AsBCD(), test::Dec("21.75").AsDecimal());
    EXPECT_FALSE(name->Modified());

    // a third decimal for a two-decimal field cannot be typed; an empty text is null
    auto* areaLine = static_cast<QLineEdit*>(area->InnerWidget());
    int pos = 0;
    QString third = QStringLiteral("1,234");
    EXPECT_EQ(areaLine->validator()->validate(third, pos), QValidator::Invalid);
    Type(areaLine, QString());
    name->FinishEditing();
    area->FinishEditing();
    P.DS.Post();
    EXPECT_TRUE(F("Area").IsNull());
}

TEST_F(DataEditorTest, AShownValueReadsFromItsStartAndTypedTextKeepsItsCaret)
{
    // a name longer than its line showed its end ("…склад") with the caret after it
    auto name = Editor("Name");
    auto* line = static_cast<QLineEdit*>(name->InnerWidget());
    line->setFixedWidth(40);
    EXPECT_EQ(line->text(), "Ёлочный склад");
    EXPECT_EQ(line->cursorPosition(), 0);
    P.DS.Next();
    EXPECT_EQ(line->cursorPosition(), 0);
    Type(line, QStringLiteral("Аптека №2"));
    P.DS.Post();
    EXPECT_EQ(line->cursorPosition(), 9); // where the typing ended
}

TEST_F(DataEditorTest, ReadOnlyWhenTheFieldOrDataSetCannotChange)
{
    auto name = Editor("Name");
    auto* line = static_cast<QLineEdit*>(name->InnerWidget());
    EXPECT_FALSE(line->isReadOnly());
    P.DS.SetReadOnly(true);
    DS.SetDataSet(nullptr);
    DS.SetDataSet(&P.DS);
    EXPECT_TRUE(line->isReadOnly());
    P.DS.SetReadOnly(false);
    F("Name").SetReadOnly(true);
    DS.SetDataSet(nullptr);
    DS.SetDataSet(&P.DS);
    EXPECT_TRUE(line->isReadOnly());
    F("Name").SetReadOnly(false);
    DS.AutoEdit = false; // typing does not start an edit: the text goes back
    DS.SetDataSet(nullptr);
    DS.SetDataSet(&P.DS);
    Type(line, QStringLiteral("другое"));
    EXPECT_EQ(P.DS.State(), db::dsBrowse);
    EXPECT_EQ(line->text(), "Ёлочный склад");
}

// A value entered as the user enters it: the enter handler, the value (its validator may change or refuse
// it) written as the editor is left, then the leave handler; a read-only editor keeps the field's value.
TEST_F(DataEditorTest, AValueEnteredRunsTheEditorsHandlersInTheUsersOrder)
{
    auto name = Editor("Name");
    QStringList steps;
    name->SetEnterLeave([&] { steps << "enter"; }, [&] { steps << "leave:" + F("Name").AsString(); });
    name->OnValidate = [&](QObject*, Variant& AValue, QString& AError, bool& AValid) {
        steps << "validate:" + AValue.AsString();
        if (AValue.AsString() == QStringLiteral("нельзя")) {
            AValid = false;
            AError = QStringLiteral("Недопустимое имя");
        } else
            AValue = AValue.AsString().toUpper();
    };
    name->Enter();
    name->EnterValue(Variant(QStringLiteral("склад")));
    EXPECT_EQ(P.DS.State(), db::dsEdit);
    EXPECT_EQ(F("Name").AsString(), "Ёлочный склад") << "not written before the editor is left";
    name->Leave();
    EXPECT_EQ(steps, (QStringList {"enter", "validate:склад", "leave:СКЛАД"}));
    P.DS.Post();
    EXPECT_EQ(F("Name").AsString(), "СКЛАД");
    // a refused value raises on leaving and stays unwritten
    name->EnterValue(Variant(QStringLiteral("нельзя")));
    EXPECT_THROW(name->Leave(), EOrmelError);
    EXPECT_EQ(F("Name").AsString(), "СКЛАД");
    P.DS.Cancel();
    // read-only: nothing changes
    name->SetReadOnly(true);
    name->EnterValue(Variant(QStringLiteral("другое")));
    name->Leave();
    EXPECT_EQ(F("Name").AsString(), "СКЛАД");
    EXPECT_EQ(P.DS.State(), db::dsBrowse);
}

TEST_F(DataEditorTest, BadTextRaisesTheFieldMessageOnPost)
{
    auto since = Editor("Since");
    Type(since->InnerWidget(), QStringLiteral("31.02.2024"));
    EXPECT_THROW(P.DS.Post(), EOrmelError);
    EXPECT_EQ(P.DS.State(), db::dsEdit);
    Type(since->InnerWidget(), QStringLiteral("01.03.2024"));
    P.DS.Post();
    EXPECT_EQ(F("Since").AsDateTime(), TDateTime::EncodeDate(2024, 3, 1));
}

TEST_F(DataEditorTest, LookupShowsItsTextWithoutReadingTheListAndWritesTheKey)
{
    auto kind = Editor("Kind");
    auto* combo = static_cast<TLookupCombo*>(kind->InnerWidget());
    EXPECT_EQ(combo->currentText(), "Нежилое помещение");
    EXPECT_FALSE(combo->ListLoaded());
    EXPECT_EQ(combo->count(), 1);
    P.DS.SetRecNo(3);
    EXPECT_EQ(combo->currentText(), "Квартира");
    combo->LoadList();
    EXPECT_EQ(combo->count(), 3); // the empty entry and the book's two
    combo->setCurrentIndex(combo->findText(QStringLiteral("Нежилое помещение")));
    emit combo->activated(combo->currentIndex());
    P.DS.Post();
    EXPECT_EQ(F("Kind_ID").AsInteger(), 1);
    EXPECT_EQ(F("Kind").AsString(), "Нежилое помещение");
}

TEST_F(DataEditorTest, FlagsAndMemosAndSearchWidgets)
{
    auto active = Editor("Active");
    auto* box = static_cast<QCheckBox*>(active->InnerWidget());
    EXPECT_TRUE(box->isChecked());
    box->click();
    P.DS.Post();
    EXPECT_FALSE(F("Active").AsBoolean());

    // a filter's flag has a third state: any value
    std::unique_ptr<QWidget> search(CreateSearchWidget(F("Active"), nullptr));
    EXPECT_TRUE(SearchValue(F("Active"), search.get()).IsNull());
    static_cast<QCheckBox*>(search.get())->setCheckState(Qt::Checked);
    EXPECT_TRUE(SearchValue(F("Active"), search.get()).AsBoolean());
    std::unique_ptr<QWidget> rent(CreateSearchWidget(F("Rent"), nullptr));
    static_cast<QLineEdit*>(rent.get())->setText(QStringLiteral("12,5"));
    EXPECT_EQ(SearchValue(F("Rent"), rent.get()).AsCurrency(), test::Money("12.5").AsCurrency());

    db::TMemDataSet notes;
    notes.AddField(QStringLiteral("Note"), TFieldType::ftMemo);
    notes.AddField(QStringLiteral("YN"), TFieldType::ftString, 1);
    notes.Open();
    notes.AppendRecord({"первая\nвторая", "N"});
    db::TDataSource src;
    src.SetDataSet(&notes);
    TOrmelDataEditor memo;
    memo.SetDataSource(&src);
    memo.SetDataField(QStringLiteral("Note"));
    auto* text = static_cast<QPlainTextEdit*>(memo.InnerWidget());
    EXPECT_EQ(text->toPlainText(), "первая\nвторая");
    EXPECT_EQ(notes.State(), db::dsBrowse); // showing the value is no edit
    text->appendPlainText(QStringLiteral("третья"));
    notes.Post();
    EXPECT_EQ(notes.FieldByName("Note").AsString(), "первая\nвторая\nтретья");
    // another field of the record changing leaves the memo's caret where the user put it; a changed note shows
    QTextCursor caret = text->textCursor();
    caret.setPosition(3);
    text->setTextCursor(caret);
    notes.Edit();
    notes.FieldByName("YN").SetAsString(QStringLiteral("Y"));
    notes.Post();
    EXPECT_EQ(text->textCursor().position(), 3);
    notes.Edit();
    notes.FieldByName("YN").SetAsString(QStringLiteral("N"));
    notes.Post();
    EXPECT_EQ(text->textCursor().position(), 3);
    notes.Edit();
    notes.FieldByName("Note").SetAsString(QStringLiteral("иная"));
    EXPECT_EQ(text->toPlainText(), "иная");
    notes.Cancel();
    EXPECT_EQ(text->toPlainText(), "первая\nвторая\nтретья");

    TOrmelDataEditor yn(nullptr, TValueKind::vkFlag); // a Y/N text field as a flag
    yn.SetDataSource(&src);
    yn.SetDataField(QStringLiteral("YN"));
    static_cast<QCheckBox*>(yn.InnerWidget())->click();
    notes.Post();
    EXPECT_EQ(notes.FieldByName("YN").AsString(), "Y");
}

} // namespace

TEST_F(DataEditorTest, AFocusedEditorSurvivesItsSourceLosingTheDataSet)
{
    // The widget made for the field is made again for the next field; while it had the focus, its own
    // focus-out came back into the editor in the middle of that.
    QWidget window;
    auto* lay = new QHBoxLayout(&window);
    auto editor = Editor("Name");
    TOrmelDataEditor* e = editor.release();
    lay->addWidget(e);
    // a second editor of the source next in the focus chain: the focus lands on a widget that goes too
    TOrmelDataEditor* next = Editor("Area").release();
    lay->addWidget(next);
    auto* other = new QLineEdit(&window);
    lay->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    e->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(e->InnerWidget()->hasFocus());
    P.DS.Edit();
    Type(e->InnerWidget(), QStringLiteral("Гараж"));
    DS.SetDataSet(nullptr);
    QApplication::processEvents();
    EXPECT_EQ(e->Field(), nullptr);
    ASSERT_NE(e->InnerWidget(), nullptr);
    EXPECT_TRUE(static_cast<QLineEdit*>(e->InnerWidget())->text().isEmpty());
    EXPECT_TRUE(e->InnerWidget()->hasFocus());
    // bound again, it shows the record as it stands
    DS.SetDataSet(&P.DS);
    QApplication::processEvents();
    EXPECT_EQ(e->Field(), &P.DS.FieldByName(QStringLiteral("Name")));
    other->setFocus();
    QApplication::processEvents();
}

TEST_F(DataEditorTest, AnEditorWhoseFieldGoesKeepsItsWidgetEmptyUntilTheNextField)
{
    // a closing card takes the fields from all its editors: none may make a widget then only to lose it
    // with the card
    auto e = Editor("Since");
    QWidget* made = e->InnerWidget();
    ASSERT_NE(made, nullptr);
    ASSERT_FALSE(e->EditValue().IsEmptyOrNull());
    DS.SetDataSet(nullptr);
    EXPECT_EQ(e->Field(), nullptr);
    EXPECT_EQ(e->InnerWidget(), made);
    EXPECT_EQ(e->Kind(), TValueKind::vkDate);
    EXPECT_TRUE(e->EditValue().IsEmptyOrNull());
    // bound again, the widget is made for the field and shows the record
    DS.SetDataSet(&P.DS);
    EXPECT_EQ(e->Field(), &F("Since"));
    EXPECT_EQ(e->EditValue(), F("Since").Value());
    // another field, another widget
    e->SetDataField(QStringLiteral("Name"));
    EXPECT_EQ(e->Kind(), TValueKind::vkText);
    EXPECT_EQ(e->EditValue().AsString(), F("Name").AsString());

    // a memo made before it had its field serves the field, and the next dataset's field too
    db::TMemDataSet notes, others;
    for (db::TMemDataSet* d : {&notes, &others}) {
        d->AddField(QStringLiteral("Note"), TFieldType::ftMemo);
        d->Open();
    }
    notes.AppendRecord({"первая"});
    others.AppendRecord({"вторая"});
    db::TDataSource src;
    TOrmelDataEditor memo(nullptr, TValueKind::vkMemo);
    QWidget* text = memo.InnerWidget();
    ASSERT_NE(text, nullptr);
    memo.SetDataSource(&src);
    memo.SetDataField(QStringLiteral("Note"));
    src.SetDataSet(&notes);
    EXPECT_EQ(memo.InnerWidget(), text);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(text)->toPlainText(), "первая");
    EXPECT_FALSE(static_cast<QPlainTextEdit*>(text)->isReadOnly());
    src.SetDataSet(nullptr);
    src.SetDataSet(&others);
    EXPECT_EQ(memo.InnerWidget(), text);
    EXPECT_EQ(static_cast<QPlainTextEdit*>(text)->toPlainText(), "вторая");
    others.Edit();
    static_cast<QPlainTextEdit*>(text)->appendPlainText(QStringLiteral("третья"));
    others.Post();
    EXPECT_EQ(others.FieldByName("Note").AsString(), "вторая\nтретья");
}

TEST_F(DataEditorTest, AnEditorKeepsItsWidgetForAFieldItWouldBeMadeAlikeForAndMakesANewOneOtherwise)
{
    // a card's datasets open with new fields: the widget stays, set up for the new field (a text's length, a
    // flag's letters), except a number's for other decimals, whose validator may be its editor's own
    struct TCase {
        const char* Name;
        TFieldType FirstType;
        int FirstSize;
        TFieldType NextType;
        int NextSize;
        bool Kept;
        const char* Typed; // goes to the next dataset's field as it stands (null: not typed)
        const char* Stored;
    };
    const TCase cases[] = {
        {"text of one length", TFieldType::ftString, 20, TFieldType::ftString, 20, true, "Гараж", "Гараж"},
        {"text made longer", TFieldType::ftString, 5, TFieldType::ftString, 20, true, "Гаражный бокс", "Гаражный бокс"},
        {"text made shorter", TFieldType::ftString, 20, TFieldType::ftString, 5, true, "Гаражный бокс", "Гараж"},
        {"number of two decimals", TFieldType::ftBCD, 2, TFieldType::ftBCD, 2, true, "12,5", "12,5"},
        {"number with more decimals", TFieldType::ftBCD, 2, TFieldType::ftBCD, 4, false, "1,2345", "1,2345"},
        {"integer", TFieldType::ftInteger, 0, TFieldType::ftInteger, 0, true, "42", "42"},
        {"date", TFieldType::ftDate, 0, TFieldType::ftDate, 0, true, nullptr, nullptr},
        {"flag to a letter flag", TFieldType::ftBoolean, 0, TFieldType::ftString, 1, true, nullptr, nullptr},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        db::TMemDataSet first, next;
        first.AddField(QStringLiteral("V"), c.FirstType, c.FirstSize);
        next.AddField(QStringLiteral("V"), c.NextType, c.NextSize);
        first.Open();
        next.Open();
        next.Append();
        db::TDataSource src;
        src.SetDataSet(&first);
        // a flag on a letter field is made so by its editor's kind
        const bool flag = c.FirstType == TFieldType::ftBoolean;
        TOrmelDataEditor e(nullptr, flag ? std::optional(TValueKind::vkFlag) : std::nullopt);
        e.SetDataSource(&src);
        e.SetDataField(QStringLiteral("V"));
        // a guarded pointer: a widget made again may come at the old one's address
        const QPointer<QWidget> made = e.InnerWidget();
        ASSERT_NE(made, nullptr);
        src.SetDataSet(&next);
        EXPECT_EQ(!made.isNull() && made == e.InnerWidget(), c.Kept);
        if (c.NextType == TFieldType::ftString && !flag) {
            EXPECT_EQ(static_cast<QLineEdit*>(e.InnerWidget())->maxLength(), c.NextSize);
        }
        if (flag) {
            static_cast<QCheckBox*>(e.InnerWidget())->click();
            next.Post();
            EXPECT_EQ(next.FieldByName("V").AsString(), "Y");
        }
        if (c.Typed) {
            Type(e.InnerWidget(), QString::fromUtf8(c.Typed));
            next.Post();
            EXPECT_EQ(next.FieldByName("V").AsString(), QString::fromUtf8(c.Stored));
        }
    }
}

TEST_F(DataEditorTest, ASourceTurnedToAnotherOpenDataSetRebindsItsEditors)
{
    auto name = Editor("Name");
    auto area = Editor("Area");
    db::TMemDataSet other;
    other.AddField(QStringLiteral("Name"), TFieldType::ftString, 60);
    other.Open();
    other.AppendRecord({"Гараж"});
    other.First();
    ASSERT_EQ(static_cast<QLineEdit*>(name->InnerWidget())->text(), "Ёлочный склад");

    // straight from one open dataset to the other: the editor shows and edits the new one's row
    DS.SetDataSet(&other);
    EXPECT_EQ(name->Field(), &other.FieldByName(QStringLiteral("Name")));
    EXPECT_EQ(static_cast<QLineEdit*>(name->InnerWidget())->text(), "Гараж");
    EXPECT_EQ(area->Field(), nullptr); // the new dataset has no such field
    EXPECT_TRUE(static_cast<QLineEdit*>(area->InnerWidget())->text().isEmpty());
    Type(name->InnerWidget(), QStringLiteral("Гараж №2"));
    EXPECT_EQ(other.State(), db::dsEdit);
    EXPECT_EQ(P.DS.State(), db::dsBrowse);
    other.Post();
    EXPECT_EQ(other.FieldByName("Name").AsString(), "Гараж №2");
    EXPECT_EQ(F("Name").AsString(), "Ёлочный склад");

    // back while the other one is editing, and to it again while this one is: each time its own row
    other.Edit();
    DS.SetDataSet(&P.DS);
    EXPECT_EQ(name->Field(), &F("Name"));
    EXPECT_EQ(area->Field(), &F("Area"));
    EXPECT_EQ(static_cast<QLineEdit*>(area->InnerWidget())->text(), "10,10");
    EXPECT_FALSE(static_cast<QLineEdit*>(name->InnerWidget())->isReadOnly());
    other.Cancel();
    P.DS.Edit();
    DS.SetDataSet(&other);
    EXPECT_EQ(static_cast<QLineEdit*>(name->InnerWidget())->text(), "Гараж №2");
    P.DS.Cancel();

    // a grid over the source follows it too
    TDataSetModel grid(&P.DS);
    ASSERT_EQ(grid.rowCount(), 5);
    grid.DataSource().SetDataSet(&other);
    EXPECT_EQ(grid.rowCount(), 1);
}

namespace {

// Counts the widgets an editor makes for itself and the times it shows its field.
class TCountingEditor : public TOrmelDataEditor {
public:
    using TOrmelDataEditor::TOrmelDataEditor;
    int Shown = 0, Made = 0;

protected:
    void ShowFieldValue() override
    {
        ++Shown;
        TOrmelDataEditor::ShowFieldValue();
    }
    void childEvent(QChildEvent* e) override
    {
        if (e->added() && e->child()->isWidgetType())
            ++Made;
        TOrmelDataEditor::childEvent(e);
    }
};

} // namespace

TEST_F(DataEditorTest, AnEditorBoundToItsFieldAndSourceAtOnceMakesOneWidgetAndShowsEachOpeningOnce)
{
    // a declared card binds hundreds of editors: a widget made for no field and then for the field, and every
    // value shown twice as a dataset opens, were most of their cost
    struct TCase {
        const char* Field;
        const char* Text;
    };
    const TCase cases[] = {{"Name", "Ёлочный склад"}, {"ID", "1"}, {"Area", "10,10"}, {"Since", "15.01.2020"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Field);
        TCountingEditor e;
        e.Bind(&DS, QString::fromLatin1(c.Field));
        EXPECT_EQ(e.Made, 1);
        EXPECT_EQ(e.Kind(), ValueKindOf(F(c.Field)));
        ASSERT_NE(e.InnerWidget(), nullptr);
        EXPECT_EQ(static_cast<QLineEdit*>(e.InnerWidget())->text(), QString::fromUtf8(c.Text));

        DS.SetDataSet(nullptr);
        EXPECT_EQ(static_cast<QLineEdit*>(e.InnerWidget())->text(), "");
        e.Shown = 0;
        DS.SetDataSet(&P.DS);
        EXPECT_EQ(e.Shown, 1);
        EXPECT_EQ(e.Made, 1);
        EXPECT_EQ(static_cast<QLineEdit*>(e.InnerWidget())->text(), QString::fromUtf8(c.Text));
    }
    // no source: the editor still has its widget, empty, and takes the field when the source comes
    TCountingEditor lone;
    lone.Bind(nullptr, QStringLiteral("Name"));
    ASSERT_NE(lone.InnerWidget(), nullptr);
    lone.SetDataSource(&DS);
    EXPECT_EQ(static_cast<QLineEdit*>(lone.InnerWidget())->text(), "Ёлочный склад");
}

namespace {

// A grid shows a masked field's text as the mask lays it out, filters it by that text, and leaves a
// value the mask does not fit as it is.
TEST(MaskedTextTest, AValueIsShownAsItsMaskLaysItOut)
{
    struct {
        const char* Mask;
        const char* Text;
        const char* Shown;
    } cases[] = {
        {"99:99:9999999:99", "6144000000112", "61:44:0000001:12"},
        {"99:99:9999999:99;_", "61:44:0000001:12", "61:44:0000001:12"}, // the separators it holds are its own
        {"99:99:9999999:99", "614400", "61:44:00"}, // a short value ends where it does
        {"99:99:", "6144", "61:44"}, {"99:99", "61:", "61:"},
        {"99:99:9999999:99", "61:44:0000001:1234", "61:44:0000001:1234"}, // longer than the mask
        {"99:99:9999999:99", "61А4400", "61А4400"}, // a letter where a digit goes
        {">AA-999", "ab123", "AB-123"}, {"\\A99", "12", "A12"}, // an escaped placeholder is a separator
    };
    for (const auto& c : cases)
        EXPECT_EQ(MaskedText(QString::fromUtf8(c.Mask), QString::fromUtf8(c.Text)), QString::fromUtf8(c.Shown))
            << c.Mask << " " << c.Text;

    test::TPremises p;
    p.DS.FieldByName(QStringLiteral("District")).SetEditMask(QStringLiteral("AAAA-AAAAAAA"));
    TDataSetModel model;
    model.SetDataSet(&p.DS);
    const int col = model.ColumnOfField(QStringLiteral("District"));
    ASSERT_GE(col, 0);
    EXPECT_EQ(model.index(0, col).data().toString(), QStringLiteral("Цент-ральный"));
    EXPECT_EQ(model.index(1, col).data().toString(), QStringLiteral("Заре-чный"));
    // the column's text filter reads the text as it is shown, not as it is kept
    TDataSetProxy proxy(&model);
    proxy.SetColumnFilter(col, [](QStringView AText) { return AText.startsWith(u"Цент-"); });
    EXPECT_EQ(proxy.rowCount(), 3);
    proxy.SetColumnFilter(col, [](QStringView AText) { return AText.startsWith(u"Центр"); });
    EXPECT_EQ(proxy.rowCount(), 0);
}

} // namespace

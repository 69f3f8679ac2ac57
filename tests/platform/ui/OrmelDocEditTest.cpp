// The document link editor: the number and date shown in the format, the buttons' states, the badge
// and drop-down of several linked documents, and the removal of links after the question.
#include "ui/OrmelDocEdit.h"
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/LookupCombo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QToolButton>

using namespace ormel;
using namespace ormel::ui;

namespace {

// A card with a link to a document, and a separate list of documents which starts empty and which
// the tests fill as they need. The editor is bound to the card's Docs_ID and takes the number and
// the date from two more fields of the same record.
class OrmelDocEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureWidgetApp();
        Card.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Card.FieldDefs().Add(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
        Card.FieldDefs().Add(QStringLiteral("NDoc"), TFieldType::ftString, 20);
        Card.FieldDefs().Add(QStringLiteral("DDoc"), TFieldType::ftDate);
        Card.Open();
        // The three records cover the cases of the text: number and date, number alone, and
        // neither. The third has no link either. Tests refer to them by their record numbers, 1 to
        // 3.
        Card.AppendRecord({1, 7, "15-р", test::Day(2024, 3, 5)});
        Card.AppendRecord({2, 8, "16", Variant::Null()});
        Card.AppendRecord({3, Variant::Null(), Variant::Null(), Variant::Null()});
        Card.First();
        CardSource.SetDataSet(&Card);
        Docs.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        Docs.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
        Docs.Open();
        DocsSource.SetDataSet(&Docs);
        Edit.SetDataSource(&CardSource);
        Edit.SetDataField(QStringLiteral("Docs_ID"));
        Edit.NDocFieldName = QStringLiteral("NDoc");
        Edit.DDocFieldName = QStringLiteral("DDoc");
        // An empty format means the default one. The field names above are plain members whose
        // assignment notifies nobody, so the format is set after them to have the text built with
        // those names.
        Edit.SetDisplayFormat({});
    }
    // Reads what the user would see in the inner combo box, not the value of the field.
    QString Shown() const { return static_cast<QComboBox*>(Edit.DocEdit()->InnerWidget())->currentText(); }
    // Answers the next question with the button at AButton (0 "Да", 1 "Нет") and keeps its text.
    void Answer(int AButton)
    {
        // Has to be called before the click that raises the question, because the click does not
        // return until the question is answered. One call answers one question.
        test::WhenModal([this, AButton](QWidget* w) {
            auto* d = dynamic_cast<TOrmelTaskDialog*>(w);
            Asked << d->TextLabel->text();
            d->Buttons[AButton]->click();
        });
    }
    // The order of the members matters: the application comes before the editor, which is a widget
    // and needs one, and the data sets and sources outlive the editor bound to them.
    test::TWidgetApp App;
    db::TMemDataSet Card, Docs;
    db::TDataSource CardSource, DocsSource;
    TOrmelDocEdit Edit;
    QStringList Asked;
};

} // namespace

TEST_F(OrmelDocEditTest, ShowsNumberAndDateInTheFormat)
{
    EXPECT_EQ(Edit.SubLabel()->objectName(), QStringLiteral("SubLabel"));
    EXPECT_EQ(Edit.Caption(), QStringLiteral("Документ"));
    EXPECT_EQ(Edit.ChoiceButton()->toolTip(), QStringLiteral("Привязать документ"));
    EXPECT_EQ(Edit.DeleteButton()->toolTip(), QStringLiteral("Удалить привязку к документу"));
    EXPECT_EQ(Shown(), QStringLiteral("№ 15-р от 05.03.2024"));
    Card.Next();
    // The fixed words of the format stay when one value is missing, down to the trailing space;
    // when both are missing, the next check shows the whole text going.
    EXPECT_EQ(Shown(), QStringLiteral("№ 16 от ")) << "a number without a date";
    Card.Next();
    EXPECT_EQ(Shown(), QString()) << "neither";
    Card.First();
    Edit.SetDisplayFormat(QStringLiteral("%NDOC% (%DDOC%)"));
    EXPECT_EQ(Shown(), QStringLiteral("15-р (05.03.2024)"));
    // Clearing the name alone does not rebuild the text, so the same format is set once more.
    Edit.DDocFieldName.clear();
    Edit.SetDisplayFormat(QStringLiteral("%NDOC% (%DDOC%)"));
    EXPECT_EQ(Shown(), QStringLiteral("15-р ()")) << "a placeholder without a field goes";
    Edit.SetDisplayFormat({});
    EXPECT_EQ(Edit.DisplayFormat(), QStringLiteral("№ %NDOC% от %DDOC%"));
}

TEST_F(OrmelDocEditTest, ButtonsFollowTheValueAndReadOnly)
{
    struct TCase {
        int Record;
        bool ReadOnly, ChoiceCan, DeleteCan;
        bool Choice, Delete;
    };
    // The rows agree with two rules. The choice needs its permission and either an editable field
    // or a value to open; the removal needs its permission, an editable field and a value.
    const TCase cases[] = {
        {1, false, true, true, true, true},
        {1, true, true, true, true, false}, // read-only with a value: open it, but not unlink it
        {3, true, true, true, false, false}, // read-only without a value: nothing to open
        {3, false, true, true, true, false}, // no value: nothing to unlink
        {1, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        // Puts the case into one number for the failure message: record 3, read-only, choice
        // permitted gives 311.
        SCOPED_TRACE(c.Record * 100 + c.ReadOnly * 10 + c.ChoiceCan);
        // The record is moved without telling the editor, so the buttons also have to follow the
        // card's cursor.
        Card.SetRecNo(c.Record);
        Edit.SetReadOnly(c.ReadOnly);
        Edit.SetChoiceCanEnabled(c.ChoiceCan);
        Edit.SetDeleteCanEnabled(c.DeleteCan);
        EXPECT_EQ(Edit.ChoiceEnabled(), c.Choice);
        EXPECT_EQ(Edit.DeleteEnabled(), c.Delete);
        EXPECT_EQ(Edit.ChoiceButton()->isEnabled(), c.Choice);
        EXPECT_EQ(Edit.DeleteButton()->isEnabled(), c.Delete);
    }
    // the choice is the card's: the editor raises its event with the combo
    Edit.SetReadOnly(false);
    // The last case of the table left the choice forbidden, and a disabled button would not react
    // to the click below.
    Edit.SetChoiceCanEnabled(true);
    Card.First();
    QObject* sender = nullptr;
    Edit.ButtonOptions().OnChoiceClick = [&](QObject* s) {
        sender = s;
        // The handler changes the card itself, as a real card would after a document is picked;
        // the editor shows the new number once the record is posted, next to the date it had.
        Card.Edit();
        Card.FieldByName(QStringLiteral("NDoc")).SetAsString(QStringLiteral("99"));
        Card.Post();
    };
    Edit.ChoiceButton()->click();
    // The event comes from the inner combo, not from the button that was clicked.
    EXPECT_EQ(sender, Edit.DocEdit());
    EXPECT_EQ(Shown(), QStringLiteral("№ 99 от 05.03.2024"));
}

TEST_F(OrmelDocEditTest, RemovingTheLinkOfOneDocumentAsksFirst)
{
    int deleted = 0;
    Edit.ButtonOptions().OnDeleteClick = [&](QObject*) { ++deleted; };
    Answer(1);
    Edit.DeleteButton()->click();
    EXPECT_EQ(Asked.value(0), QStringLiteral("Вы действительно хотите удалить ссылку на документ?"));
    EXPECT_EQ(Card.FieldByName(QStringLiteral("Docs_ID")).AsInteger(), 7) << "declined: nothing removed";
    // The event is raised even though the answer was "Нет", so a handler cannot take it as proof
    // that the link was removed.
    EXPECT_EQ(deleted, 1);

    Answer(0);
    Edit.DeleteButton()->click();
    // The number and the date go together with the link; otherwise the editor would still show a
    // document that is no longer linked.
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("Docs_ID")).IsNull());
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("NDoc")).IsNull());
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("DDoc")).IsNull());
    EXPECT_EQ(Card.State(), db::dsBrowse) << "posted, as it was not in edit";
    EXPECT_EQ(Shown(), QString());
    EXPECT_FALSE(Edit.DeleteButton()->isEnabled());

    // a record already in edit stays in edit
    Card.Next();
    // When the user is already editing, the removal becomes part of that edit and is not posted,
    // so Cancel can still take it back.
    Card.Edit();
    Answer(0);
    Edit.DeleteButton()->click();
    EXPECT_EQ(Card.State(), db::dsEdit);
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("NDoc")).IsNull());
    Card.Cancel();

    // nothing to remove on a closed card, and nothing asked
    Card.Close();
    // Forgets the earlier questions, so that an empty list below proves that none was asked.
    // DeleteClick is called directly, past the state of the button.
    Asked.clear();
    Edit.DeleteClick();
    EXPECT_TRUE(Asked.isEmpty());
}

TEST_F(OrmelDocEditTest, SeveralDocumentsGetABadgeAndTheirList)
{
    // The key 7 is the link held by the card's first record, which is current here.
    Docs.AppendRecord({7, "Распоряжение 15-р"});
    Edit.SetListSource(&DocsSource, QStringLiteral("ID"), QStringLiteral("Name"));
    EXPECT_EQ(Edit.DocsCountText(), QString()) << "one document: no badge";
    // The editor is never shown in this test, so isVisible() would be false whatever the badge
    // does. isVisibleTo tells whether the badge would be seen if the editor were.
    EXPECT_FALSE(Edit.Badge()->isVisibleTo(&Edit));
    EXPECT_FALSE(Edit.DocEdit()->DropDownVisible());
    // Nothing is called on the editor after this: the badge and the arrow have to follow the
    // list's data set by themselves.
    Docs.AppendRecord({8, "Договор 16"});
    EXPECT_EQ(Edit.DocsCountText(), QStringLiteral("2"));
    EXPECT_EQ(Edit.Badge()->text(), QStringLiteral("2"));
    EXPECT_TRUE(Edit.Badge()->isVisibleTo(&Edit));
    EXPECT_TRUE(Edit.DocEdit()->DropDownVisible());
    EXPECT_EQ(Shown(), QStringLiteral("Распоряжение 15-р")) << "the list's text of the bound key";
    // With the multi mode off there is no arrow even for two documents; it is switched on again
    // for the removal below.
    Edit.SetMultiMode(false);
    EXPECT_FALSE(Edit.DocEdit()->DropDownVisible());
    Edit.SetMultiMode(true);

    Answer(1);
    Edit.DeleteClick();
    EXPECT_EQ(Asked.value(0), QStringLiteral("Вы действительно хотите удалить ссылки на документы?"));
    EXPECT_EQ(Docs.RecordCount(), 2);
    Answer(0);
    // After "Да" the rows of the list are deleted and the card's link is emptied, whereas the
    // refusal above left both rows in place.
    Edit.DeleteClick();
    EXPECT_EQ(Docs.RecordCount(), 0);
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("Docs_ID")).IsNull());
    EXPECT_EQ(Edit.DocsCountText(), QString());
    EXPECT_FALSE(Edit.DocEdit()->DropDownVisible());
}

// One document shows its text without the arrow and makes no list behind it; a second brings the arrow back.
TEST_F(OrmelDocEditTest, OneDocumentShowsNoArrowAndBuildsNoListUntilThereAreSeveral)
{
    auto* combo = static_cast<QComboBox*>(Edit.DocEdit()->InnerWidget());
    // QComboBox creates its popup container when the popup is first needed and keeps it as a
    // child. The class is private to Qt, so it is recognised by its name.
    auto listMade = [combo] {
        for (const QObject* c : combo->children())
            if (QByteArray(c->metaObject()->className()) == "QComboBoxPrivateContainer")
                return true;
        return false;
    };
    Docs.AppendRecord({7, "Распоряжение 15-р"});
    Edit.SetListSource(&DocsSource, QStringLiteral("ID"), QStringLiteral("Name"));
    // A fixed size keeps the two pictures taken below alike in everything but what the combo
    // draws.
    Edit.resize(320, Edit.sizeHint().height());
    Edit.show();
    QApplication::processEvents();
    ASSERT_FALSE(Edit.DocEdit()->DropDownVisible());
    EXPECT_FALSE(listMade()) << "shown without its drop-down";
    const QImage single = combo->grab().toImage();
    // Asks for the popup directly, as a key or a click would, to show that with one document even
    // this makes no list.
    combo->showPopup();
    EXPECT_FALSE(listMade()) << "nothing drops down";

    Docs.AppendRecord({8, "Договор 16"});
    ASSERT_TRUE(Edit.DocEdit()->DropDownVisible());
    QApplication::processEvents();
    EXPECT_NE(combo->grab().toImage(), single) << "the arrow is drawn again";
    Edit.hide();
}

TEST_F(OrmelDocEditTest, ActionsBehindTheButtonsTheCaptionsLookAndTheValidation)
{
    QAction choose, unlink;
    int chosen = 0, unlinked = 0, clicked = 0;
    QObject::connect(&choose, &QAction::triggered, [&] { ++chosen; });
    QObject::connect(&unlink, &QAction::triggered, [&] { ++unlinked; });
    Edit.ButtonOptions().OnChoiceClick = [&](QObject*) { ++clicked; };
    Edit.ButtonOptions().ChoiceAction = &choose;
    Edit.ButtonOptions().DeleteAction = &unlink;
    // The two actions take effect through this call, once both are set; the event handlers of the
    // other tests are assigned without it.
    Edit.ApplyButtonOptions();
    Card.First();
    Edit.ChoiceButton()->click();
    EXPECT_EQ(chosen, 1); // the action runs in place of the event
    EXPECT_EQ(clicked, 0);
    choose.setEnabled(false); // the button follows its action
    EXPECT_FALSE(Edit.ChoiceButton()->isEnabled());
    // Called past the button, the choice still respects the disabled action, so the count stays at
    // 1.
    Edit.ChoiceClick();
    EXPECT_EQ(chosen, 1);
    Answer(0);
    Edit.DeleteButton()->click(); // the link goes first, then the action
    EXPECT_EQ(unlinked, 1);
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("Docs_ID")).IsNull());
    Card.Cancel();

    // the caption's look: a fixed width, then as wide as its text again
    int changes = 0;
    Edit.OnCaptionOptionsChange = [&](TOrmelDocEdit&) { ++changes; };
    // This is a copy: changing it does nothing until it is handed back. The three changes made to
    // it then arrive in one call and raise the event once.
    TOrmelCaptionOptions o = Edit.CaptionOptions();
    EXPECT_TRUE(o.AutoSize);
    o.AutoSize = false;
    o.Width = 120;
    o.Font.setBold(true);
    Edit.SetCaptionOptions(o);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Edit.SubLabel()->width(), 120);
    EXPECT_TRUE(Edit.SubLabel()->font().bold());
    EXPECT_FALSE(Edit.CaptionOptions().AutoSize);
    // The copy still carries the width of 120; it is the flag that says whether that width is
    // used.
    o.AutoSize = true;
    Edit.SetCaptionOptions(o);
    EXPECT_TRUE(Edit.CaptionOptions().AutoSize);

    // the inner combo's value is validated before it goes into the field
    QObject* sender = nullptr;
    // The handler refuses the key 8 and accepts others. It fills the error text whatever its
    // verdict.
    Edit.SetOnValidate([&](QObject* ASender, Variant& AValue, QString& AError, bool& AValid) {
        sender = ASender;
        AValid = AValue.AsInteger() != 8;
        AError = QStringLiteral("Документ уже привязан");
    });
    Docs.AppendRecord({7, "Распоряжение"});
    Docs.AppendRecord({8, "Приказ"});
    Edit.SetListSource(&DocsSource, QStringLiteral("ID"), QStringLiteral("Name"));
    auto* combo = static_cast<QComboBox*>(Edit.DocEdit()->InnerWidget());
    // Brings the list into the combo before the text is looked up; without its items findText
    // would give -1.
    Edit.DocEdit()->ApplyListSource();
    combo->setCurrentIndex(combo->findText(QStringLiteral("Приказ")));
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to play the user's pick.
    emit combo->activated(combo->currentIndex());
    // The refusal comes out as the error of Post, with the handler's text as its message, and the
    // record is then cancelled.
    EXPECT_EQ(test::ErrorOf([&] { Card.Post(); }), "Документ уже привязан");
    EXPECT_EQ(sender, Edit.DocEdit());
    EXPECT_TRUE(Card.FieldByName(QStringLiteral("Docs_ID")).IsNull()); // as it was before, not 8
    Card.Cancel();
}

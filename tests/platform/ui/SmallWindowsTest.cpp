// The progress window and the memo window with its write-back.
#include "UiFixture.h"
#include "db/DataSource.h"
#include "ui/DBMemoForm.h"
#include "ui/DataEditor.h"
#include "ui/FetcherProgressForm.h"
#include "ui/HourGlass.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelProgressForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>

using namespace ormel;
using namespace ormel::ui;

namespace {

// Drives the wait cursor, the two progress forms, and the memo window that edits a field, a plain
// memo or a code editor and brings the text back, along with the helpers that focus an editor and
// select its text. A modal window holds up the call that opens it, so what to do in it is given to
// WhenModal beforehand and ends with accept(), which lets the call return. The memo tests share a
// one-record dataset bound to an editor, and the dataset's state shows whether anything was
// written.
TEST(HourGlassTest, OneOffEndsAnyNumberOfOns)
{
    test::EnsureWidgetApp();
    HourGlassOff(); // without an on: nothing
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Qt keeps override cursors on a stack, where each one set needs its own restore. The single
    // off below must still leave none behind after three ons.
    HourGlassOn();
    HourGlassOn();
    HourGlassOn();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    HourGlassOff();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(FetcherProgressTest, StatusAndBar)
{
    test::EnsureWidgetApp();
    TFetcherProgressFrm f;
    EXPECT_EQ(f.size(), QSize(271, 62));
    EXPECT_EQ(f.lbTitle->text(), "Выполнение:");
    // The flag chooses what the number means: true sets the bar's maximum, here 40, and false its
    // position, here 3.
    f.SetProgress(40, true);
    f.SetProgress(3, false);
    f.SetStatus(QStringLiteral("SpStateQry"));
    EXPECT_EQ(f.ProgressBar->maximum(), 40);
    EXPECT_EQ(f.ProgressBar->value(), 3);
    EXPECT_EQ(f.lbStatus->text(), "SpStateQry");
}

TEST(ProgressFormTest, SimpleAndCancelable)
{
    test::EnsureWidgetApp();
    TOrmelProgressForm simple(nullptr);
    EXPECT_EQ(simple.StopButton(), nullptr);
    EXPECT_EQ(simple.ProgressBar->width(), 265);
    EXPECT_EQ(simple.Title(), "Пожалуйста, подождите...");
    simple.SetStopImageIndex(2); // no image list: only the index is kept
    EXPECT_EQ(simple.StopImageIndex(), 2);
    // Reporting the same progress again must not paint again, so two calls give one repaint.
    simple.ProgressBar->OnProgress(40);
    simple.ProgressBar->OnProgress(40);
    EXPECT_EQ(simple.ProgressBar->Repaints(), 1);
    // The text is 27 characters six times over, 162 in all, too long for the form. Title() returns
    // it whole, while ShownTitle() gives the shortened text ending in an ellipsis.
    const QString long_ = QString(QStringLiteral("Выгрузка таблицы помещений ")).repeated(6);
    simple.SetTitle(long_);
    EXPECT_EQ(simple.Title(), long_);
    EXPECT_TRUE(simple.ShownTitle().endsWith(QStringLiteral("…")));
    EXPECT_LT(simple.ShownTitle().size(), long_.size());

    // The stop button takes its room from the bar, which is 242 wide here against 265 in the
    // simple form.
    TOrmelProgressForm stop(nullptr, TOrmelProgressFormType::rpftCancelable);
    ASSERT_NE(stop.StopButton(), nullptr);
    EXPECT_EQ(stop.ProgressBar->width(), 242);
    EXPECT_EQ(stop.StopButton()->toolTip(), "Остановить");
    EXPECT_FALSE(stop.Canceled());
    // The click is remembered in Canceled(), which the code doing the work can ask for.
    stop.StopButton()->click();
    EXPECT_TRUE(stop.Canceled());
}

class DBMemoFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureWidgetApp();
        DS.AddField(QStringLiteral("Note"), TFieldType::ftMemo);
        DS.Open();
        DS.AppendRecord({"Первая строка"});
        Src.SetDataSet(&DS);
        Editor.SetDataSource(&Src);
        Editor.SetDataField(QStringLiteral("Note"));
    }
    // Types AText into the window's memo and closes it with OK.
    static void TypeAndClose(const QString& AText, QString* ACaption = nullptr, bool* AEnabled = nullptr)
    {
        // Captured by value, because the lambda runs after this method has returned and references
        // to its parameters would dangle. The variables behind ACaption and AEnabled must live
        // until the window has closed.
        test::WhenModal([=](QWidget* w) {
            auto* frm = dynamic_cast<TDBMemoFrm*>(w);
            if (ACaption)
                *ACaption = frm->windowTitle();
            if (AEnabled)
                *AEnabled = frm->Memo->isEnabled();
            // A null string means the text is left as it is; an empty but non-null one would clear
            // the memo.
            if (!AText.isNull())
                frm->Memo->setPlainText(AText);
            frm->accept();
        });
    }
    // Members are built in this order and destroyed in reverse, so App exists before Editor, and
    // Editor goes before the source and dataset it is bound to.
    test::TWidgetApp App;
    db::TMemDataSet DS;
    db::TDataSource Src;
    TOrmelDataEditor Editor;
};

TEST_F(DBMemoFormTest, WritesAChangedTextBackAndNothingElse)
{
    QString caption;
    TypeAndClose(QStringLiteral("Первая строка\nВторая"), &caption);
    EditDBMemoInWindow(Editor, QStringLiteral("«Примечание»"));
    EXPECT_EQ(caption, "Просмотр\\Редактирование текстового поля «Примечание»");
    // The window puts the record into edit and writes the field but does not post; that is left to
    // the caller.
    EXPECT_EQ(DS.State(), db::dsEdit);
    EXPECT_EQ(DS.FieldByName("Note").AsString(), "Первая строка\nВторая");
    DS.Post();

    // OK on an unchanged text must not put the dataset into edit, or merely looking at a note
    // would leave a record to post.
    TypeAndClose(QString()); // the same text
    EditDBMemoInWindow(Editor, QString());
    EXPECT_EQ(DS.State(), db::dsBrowse);

    bool enabled = true;
    // A disabled editor opens the window with its memo disabled. setPlainText still changes a
    // disabled memo, so this also checks that the text is not written back on OK.
    Editor.setEnabled(false);
    TypeAndClose(QStringLiteral("другое"), nullptr, &enabled);
    EditDBMemoInWindow(Editor, QString());
    EXPECT_FALSE(enabled);
    EXPECT_EQ(DS.State(), db::dsBrowse);
    EXPECT_EQ(DS.FieldByName("Note").AsString(), "Первая строка\nВторая");
}

TEST_F(DBMemoFormTest, PlainEditorsCaretAndFocusHelpers)
{
    QPlainTextEdit plain;
    plain.setPlainText(QStringLiteral("текст"));
    int caret = -1;
    // Capturing by reference works here because EditMemoInWindow returns only after the window has
    // closed, while the locals are still alive.
    test::WhenModal([&](QWidget* w) {
        auto* frm = dynamic_cast<TDBMemoFrm*>(w);
        caret = frm->Memo->textCursor().position();
        frm->Memo->setPlainText(QStringLiteral("новый текст"));
        frm->accept();
    });
    EditMemoInWindow(plain, QString(), true);
    // The caret stands after the last character: the text has 5, so position 5.
    EXPECT_EQ(caret, 5);
    EXPECT_EQ(plain.toPlainText(), "новый текст");

    QLineEdit hidden;
    hidden.setText(QStringLiteral("abc"));
    FocusEditSelectAll(&hidden); // a hidden form: nothing
    EXPECT_FALSE(hidden.hasSelectedText());
    QWidget form;
    auto* line = new QLineEdit(&form);
    // Trailing spaces stay outside the selection: 5 of the 8 characters are selected.
    line->setText(QStringLiteral("склад   "));
    form.show();
    FocusEditSelectAll(line);
    EXPECT_EQ(line->selectedText(), "склад");
}

TEST_F(DBMemoFormTest, ACodeEditorAndTheFocusOfTheEditorsOfAFormNotShownYet)
{
    QPlainTextEdit code;
    code.setPlainText(QStringLiteral("select 1"));
    bool sqlMode = false, codeShown = false;
    test::WhenModal([&](QWidget* w) {
        auto* frm = dynamic_cast<TDBMemoFrm*>(w);
        sqlMode = frm->SQLMode;
        // The window has both memos; in SQL mode SQLMemo is shown and Memo is hidden, so the text
        // has to be set in SQLMemo.
        codeShown = frm->SQLMemo->isVisible() && !frm->Memo->isVisible();
        frm->SQLMemo->setPlainText(QStringLiteral("select 2"));
        frm->accept();
    });
    EditCodeEditorInWindow(code, QStringLiteral("запроса"), true);
    EXPECT_TRUE(sqlMode);
    EXPECT_TRUE(codeShown);
    EXPECT_EQ(code.toPlainText(), "select 2");
    // In Qt read-only stops typing but not setPlainText, so the window does hold another text when
    // it is accepted, and the editor must still keep its own.
    code.setReadOnly(true); // a read-only code editor keeps its text whatever is typed
    test::WhenModal([](QWidget* w) {
        auto* frm = dynamic_cast<TDBMemoFrm*>(w);
        frm->SQLMemo->setPlainText(QStringLiteral("drop table x"));
        frm->accept();
    });
    EditCodeEditorInWindow(code, QString(), false);
    EXPECT_EQ(code.toPlainText(), "select 2");

    // the editors' own helpers need no shown form, only an editor that can take the focus
    QWidget form;
    auto* text = new TOrmelDBTextEdit(&form);
    text->SetDataSource(&Src);
    text->SetDataField(QStringLiteral("Note"));
    auto* line = static_cast<QLineEdit*>(text->InnerWidget());
    line->setText(QStringLiteral("Склад  "));
    FocusDBTextEdit(text);
    EXPECT_EQ(line->selectedText(), "Склад");
    // Declared after form, so it is destroyed first and takes itself off its parent; form then
    // does not try to delete an object on the stack.
    TOrmelDBTextEdit disabled(&form);
    disabled.setEnabled(false);
    static_cast<QLineEdit*>(disabled.InnerWidget())->setText(QStringLiteral("abc"));
    FocusDBTextEdit(&disabled);
    EXPECT_FALSE(static_cast<QLineEdit*>(disabled.InnerWidget())->hasSelectedText());
    FocusDBLookupCombo(nullptr); // nothing to focus
    FocusLookupCombo(nullptr);
}

} // namespace

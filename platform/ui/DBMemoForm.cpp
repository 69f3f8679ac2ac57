/*
 * Hands a text to a large modal window and puts a changed text back, and gives editors the focus
 * with their text selected. Field-bound editors go through EditBound, which reads and writes the
 * dataset field; plain Qt editors go through EditPlain or EditCodeEditorInWindow, which read and
 * write the widget itself. Each path builds a TDBMemoFrm, fills a text area, runs exec() and
 * compares the text with the one it started from. SQLMode has to be set between construction and
 * exec(), because the highlighter is attached as the window is shown.
 */
#include "ui/DBMemoForm.h"

#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QVBoxLayout>

namespace ormel::ui {

namespace {
// Colours every block from its own text alone; no state is carried over from the block before.
class TSQLHighlighter : public QSyntaxHighlighter {
public:
    using QSyntaxHighlighter::QSyntaxHighlighter;

protected:
    void highlightBlock(const QString& text) override
    {
        static const QRegularExpression words(
            QStringLiteral("\\b(select|from|where|and|or|not|in|is|null|join|left|right|inner|outer|on|group|by|"
                           "order|having|insert|into|values|update|set|delete|as|case|when|then|else|end|top|"
                           "distinct|union|all|exists|like|between)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // A doubled quote needs no case of its own: 'it''s' matches as two adjacent literals, 'it'
        // and 's', in the same colour.
        static const QRegularExpression strings(QStringLiteral("'[^']*'"));
        static const QRegularExpression comments(QStringLiteral("--[^\\n]*"));
        QTextCharFormat kw;
        kw.setForeground(Qt::darkBlue);
        kw.setFontWeight(QFont::Bold);
        QTextCharFormat str;
        str.setForeground(Qt::darkRed);
        QTextCharFormat com;
        com.setForeground(Qt::darkGreen);
        // The order matters, as a later setFormat replaces an earlier one on the same characters.
        // In select 'from' -- and, the keyword pass marks from and and too; then the string pass
        // recolours 6 characters from 7, and the comment pass 6 characters from 14.
        for (auto [re, fmt] : {std::pair {&words, &kw}, {&strings, &str}, {&comments, &com}})
            for (auto it = re->globalMatch(text); it.hasNext();) {
                const auto m = it.next();
                setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), *fmt);
            }
    }
};

} // namespace

QSyntaxHighlighter* HighlightSQL(QTextDocument* ADocument)
{
    return new TSQLHighlighter(ADocument);
}

namespace {

QString WindowCaption(const QString& ACaption)
{
    return QStringLiteral("Просмотр\\Редактирование текстового поля ") + ACaption;
}

// The tests run from the editor to its field to the dataset, so a missing field or dataset ends
// the chain before it is used.
bool MayChange(const TOrmelDataEditor& e)
{
    db::TField* f = e.Field();
    return e.isEnabled() && !e.ReadOnly() && f && !f->ReadOnly() && f->DataSet() && f->DataSet()->CanModify();
}

// The text comes from the field, not from the widget; without a field or an active dataset the
// window opens empty and read-only.
void EditBound(TOrmelDataEditor& AEditor, const QString& ACaption, bool ACode, bool ASQLMode)
{
    db::TField* f = AEditor.Field();
    const QString before = f && f->DataSet() && f->DataSet()->Active() ? f->AsString() : QString();
    auto frm = std::make_unique<TDBMemoFrm>(&AEditor);
    frm->setWindowTitle(WindowCaption(ACaption));
    QPlainTextEdit* area = ACode ? frm->SQLMemo : frm->Memo;
    frm->SQLMemo->setVisible(ACode);
    frm->Memo->setVisible(!ACode);
    frm->SQLMode = ASQLMode;
    area->setPlainText(before);
    area->setEnabled(AEditor.isEnabled());
    area->setReadOnly(!MayChange(AEditor));
    // The result is not looked at: a changed text is kept however the window is closed, Escape
    // included.
    frm->exec();
    const QString after = area->toPlainText();
    // Asked again because exec() runs an event loop, in which the editor or the dataset may have
    // stopped allowing changes.
    if (MayChange(AEditor) && after != before) {
        db::TDataSet* ds = f->DataSet();
        // A record already in edit or insert takes the text as it is; any other state needs Edit()
        // first. The record is not posted here.
        if (ds->State() != db::dsEdit && ds->State() != db::dsInsert)
            ds->Edit();
        f->SetAsString(after);
    }
    frm.reset();
    FocusEditSelectAll(AEditor.InnerWidget());
}

// get and set hide the difference between the text calls of the two widget classes, so one body
// serves both.
template <typename TEdit>
void EditPlain(
    TEdit& AEdit, const QString& ACaption, bool ACaretAtEnd, QString (*get)(const TEdit&), void (*set)(TEdit&, const QString&))
{
    const QString before = get(AEdit);
    auto frm = std::make_unique<TDBMemoFrm>(&AEdit);
    frm->setWindowTitle(WindowCaption(ACaption));
    frm->SQLMemo->hide();
    frm->Memo->setPlainText(before);
    frm->Memo->setEnabled(AEdit.isEnabled());
    frm->Memo->setReadOnly(AEdit.isReadOnly());
    if (ACaretAtEnd)
        frm->Memo->moveCursor(QTextCursor::End);
    frm->exec();
    // Copied out before frm.reset(), which deletes Memo together with the window.
    const QString after = frm->Memo->toPlainText();
    frm.reset();
    // An unchanged text is not set again: in a QPlainTextEdit that would drop the undo history and
    // move the caret.
    if (AEdit.isEnabled() && !AEdit.isReadOnly() && after != before)
        set(AEdit, after);
    FocusEditSelectAll(&AEdit);
}
} // namespace

// The parent is the owner's top-level window, not the owner itself; without an owner the dialog
// has no parent.
TDBMemoFrm::TDBMemoFrm(QWidget* AOwner)
    : QDialog(AOwner ? AOwner->window() : nullptr)
{
    setWindowTitle(QStringLiteral("Редактирование Memo-поля"));
    resize(754, 490);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    SQLMemo = new QPlainTextEdit(this);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter); // the fixed font of the system when that one is absent
    mono.setPixelSize(13);
    SQLMemo->setFont(mono);
    SQLMemo->setTabStopDistance(QFontMetricsF(mono).horizontalAdvance(QLatin1Char(' ')) * 3);
    Memo = new QPlainTextEdit(this);
    QFont text = Memo->font();
    text.setPixelSize(16);
    Memo->setFont(text);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->hide();
    lay->addWidget(SQLMemo);
    lay->addWidget(Memo);
    FormCreate();
}

// Runs at the end of the constructor, so a caller's SQLMode holds only when set afterwards.
void TDBMemoFrm::FormCreate()
{
    setBackgroundRole(QPalette::Button);
    SQLMode = false;
}

void TDBMemoFrm::showEvent(QShowEvent* e)
{
    FormShow();
    QDialog::showEvent(e);
}

// The test of FHighlighter keeps a second showing from attaching another highlighter to the same
// document. Text set before the showing is coloured too, as a new highlighter schedules a pass
// over the whole document.
void TDBMemoFrm::FormShow()
{
    if (SQLMode && !FHighlighter)
        FHighlighter = HighlightSQL(SQLMemo->document());
}

void EditDBMemoInWindow(TOrmelDataEditor& AMemo, const QString& ACaption)
{
    EditBound(AMemo, ACaption, false, false);
}

void EditDBTextInWindow(TOrmelDataEditor& AEdit, const QString& ACaption)
{
    EditBound(AEdit, ACaption, false, false);
}

void EditDBMemoAsCodeInWindow(TOrmelDataEditor& AMemo, const QString& ACaption, bool ASQLMode)
{
    EditBound(AMemo, ACaption, true, ASQLMode);
}

namespace {

// A child of the editor, so it is deleted with it and needs no other owner.
class TMemoOnDoubleClick : public QObject {
public:
    TMemoOnDoubleClick(TOrmelDataEditor& AEditor, const QString& ACaption, bool ASQLMode)
        : QObject(&AEditor)
        , FEditor(AEditor)
        , FCaption(ACaption)
        , FSQLMode(ASQLMode)
    {
    }
    bool eventFilter(QObject*, QEvent* AEvent) override
    {
        if (AEvent->type() != QEvent::MouseButtonDblClick)
            return false;
        if (FSQLMode)
            EditDBMemoAsCodeInWindow(FEditor, FCaption, true);
        else
            EditDBMemoInWindow(FEditor, FCaption);
        // Reached only after the window has closed; true keeps the double click from the widget's
        // own handling.
        return true;
    }

private:
    TOrmelDataEditor& FEditor;
    QString FCaption;
    bool FSQLMode;
};

} // namespace

void EditDBMemoOnDoubleClick(TOrmelDataEditor& AEditor, const QString& ACaption, bool ASQLMode)
{
    // The filter goes on the widget the editor has at this moment; an editor created without a
    // kind has none until EnsureInner has run.
    if (QWidget* inner = AEditor.InnerWidget())
        inner->installEventFilter(new TMemoOnDoubleClick(AEditor, ACaption, ASQLMode));
}

void EditMemoInWindow(QLineEdit& AEdit, const QString& ACaption, bool ACaretAtEnd)
{
    // TEdit is named because it cannot be deduced from lambdas; once it is known, they convert to
    // the function pointers.
    EditPlain<QLineEdit>(
        AEdit, ACaption, ACaretAtEnd, [](const QLineEdit& e) { return e.text(); },
        [](QLineEdit& e, const QString& t) { e.setText(t); });
}

void EditMemoInWindow(QPlainTextEdit& AEdit, const QString& ACaption, bool ACaretAtEnd)
{
    EditPlain<QPlainTextEdit>(
        AEdit, ACaption, ACaretAtEnd, [](const QPlainTextEdit& e) { return e.toPlainText(); },
        [](QPlainTextEdit& e, const QString& t) { e.setPlainText(t); });
}

// Unlike EditPlain, it takes over the editor's palette, and the focus returns only after a change,
// with no selection made.
void EditCodeEditorInWindow(QPlainTextEdit& ACode, const QString& ACaption, bool ASQLMode)
{
    const QString before = ACode.toPlainText();
    auto frm = std::make_unique<TDBMemoFrm>(&ACode);
    frm->setWindowTitle(WindowCaption(ACaption));
    frm->Memo->hide();
    frm->SQLMemo->show();
    frm->SQLMode = ASQLMode;
    frm->SQLMemo->setPlainText(before);
    frm->SQLMemo->setEnabled(ACode.isEnabled());
    frm->SQLMemo->setReadOnly(ACode.isReadOnly());
    frm->SQLMemo->setPalette(ACode.palette());
    frm->exec();
    const QString after = frm->SQLMemo->toPlainText();
    frm.reset();
    if (ACode.isEnabled() && !ACode.isReadOnly() && after != before) {
        ACode.setPlainText(after);
        ACode.setFocus();
    }
}

namespace {
// A combo box without a line edit only gets the focus.
void SelectTrimmed(QWidget* AEditor)
{
    AEditor->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(AEditor))
        l->setSelection(0, static_cast<int>(l->text().trimmed().size()));
    else if (auto* c = qobject_cast<QComboBox*>(AEditor); c && c->lineEdit())
        c->lineEdit()->setSelection(0, static_cast<int>(c->lineEdit()->text().trimmed().size()));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(AEditor)) {
        // textCursor() returns a copy, so the selection shows only once setTextCursor hands it
        // back. The first setPosition also moves the anchor to 0; KeepAnchor then stretches the
        // selection: "ab" with two blanks after it selects 0 to 2.
        QTextCursor cur = p->textCursor();
        cur.setPosition(0);
        cur.setPosition(static_cast<int>(p->toPlainText().trimmed().size()), QTextCursor::KeepAnchor);
        p->setTextCursor(cur);
    }
}

bool CanTakeFocus(const QWidget* w)
{
    return w && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void FocusInner(QWidget* AEditor)
{
    // the widget inside a data-aware editor takes the focus and the selection
    QWidget* inner = AEditor;
    // TOrmelDataEditor declares no Q_OBJECT, so qobject_cast cannot be used. A null AEditor passes
    // through the cast as null and is turned away below.
    if (auto* e = dynamic_cast<TOrmelDataEditor*>(AEditor))
        inner = e->InnerWidget();
    if (!AEditor || !AEditor->isEnabled() || !CanTakeFocus(inner))
        return;
    SelectTrimmed(inner);
}
} // namespace

void FocusDBTextEdit(TOrmelDBTextEdit* AEditor)
{
    FocusInner(AEditor);
}

void FocusDBLookupCombo(TOrmelDBLookupComboBox* AEditor)
{
    FocusInner(AEditor);
}

void FocusLookupCombo(TOrmelLookupComboBox* AEditor)
{
    FocusInner(AEditor);
}

// Null is accepted because callers pass InnerWidget(), which may be null. Widgets other than the
// two text classes get the focus without a selection.
void FocusEditSelectAll(QWidget* AEditor)
{
    if (!AEditor || !AEditor->window()->isVisible() || !AEditor->window()->isEnabled() || !AEditor->isEnabled())
        return;
    AEditor->setFocus();
    if (auto* l = qobject_cast<QLineEdit*>(AEditor))
        l->setSelection(0, static_cast<int>(l->text().trimmed().size()));
    else if (auto* p = qobject_cast<QPlainTextEdit*>(AEditor)) {
        QTextCursor c = p->textCursor();
        c.setPosition(0);
        c.setPosition(static_cast<int>(p->toPlainText().trimmed().size()), QTextCursor::KeepAnchor);
        p->setTextCursor(c);
    }
}

} // namespace ormel::ui

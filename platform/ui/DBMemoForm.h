#pragma once
// The large window in which a field's text is read or edited, with the routines that open it for the
// kinds of editors and write the change back, and the helpers that focus an editor and select its text.
#include <QDialog>

class QPlainTextEdit;
class QLineEdit;
class QSyntaxHighlighter;
class QTextDocument;

namespace ormel::ui {

class TOrmelDataEditor;
class TOrmelDBTextEdit;
class TOrmelDBLookupComboBox;
class TOrmelLookupComboBox;

class TDBMemoFrm : public QDialog {
public:
    explicit TDBMemoFrm(QWidget* AOwner = nullptr);
    QPlainTextEdit* SQLMemo; // code, with SQL highlighting in SQL mode
    QPlainTextEdit* Memo;
    bool SQLMode = false;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormCreate();
    void FormShow();
    QSyntaxHighlighter* FHighlighter = nullptr;
};

// Each opens the window modally for the editor and writes a changed text back when the editor may change.
void EditDBMemoInWindow(TOrmelDataEditor& AMemo, const QString& ACaption);
void EditDBTextInWindow(TOrmelDataEditor& AEdit, const QString& ACaption);
void EditDBMemoAsCodeInWindow(TOrmelDataEditor& AMemo, const QString& ACaption, bool ASQLMode);
void EditMemoInWindow(QLineEdit& AEdit, const QString& ACaption, bool ACaretAtEnd);
void EditMemoInWindow(QPlainTextEdit& AEdit, const QString& ACaption, bool ACaretAtEnd);
// From now on a double click in the editor opens its text in the window (as code in ASQLMode).
void EditDBMemoOnDoubleClick(TOrmelDataEditor& AEditor, const QString& ACaption, bool ASQLMode = false);
// A code editor's text in the code area (SQL highlighting in SQL mode); a change goes back to its lines.
void EditCodeEditorInWindow(QPlainTextEdit& ACode, const QString& ACaption, bool ASQLMode);

// SQL highlighting of a code document (the highlighter is the document's child).
QSyntaxHighlighter* HighlightSQL(QTextDocument* ADocument);

// Focuses the editor and selects its text without the trailing blanks; nothing when its form is hidden.
void FocusEditSelectAll(QWidget* AEditor);
// The same for an editor that only has to be able to take the focus (its form may not be shown yet).
void FocusDBTextEdit(TOrmelDBTextEdit* AEditor);
void FocusDBLookupCombo(TOrmelDBLookupComboBox* AEditor);
void FocusLookupCombo(TOrmelLookupComboBox* AEditor);

} // namespace ormel::ui

#pragma once
// What the DBF import and export windows share: the view of a table or query in a grid with its export
// menu, and the script (or query) of the memo read from and written to a file.
#include <QString>

class QDialog;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ormel::ui {
class TOrmelGrid;
}

namespace ormel::client::reports {

struct TImportView {
    QDialog* Window = nullptr;
    ui::TOrmelGrid* cxGrid = nullptr;
    QPushButton *ExportBtn = nullptr, *LMDButton2 = nullptr;
    QMenu* ExportMenu = nullptr; // its default item runs on "Экспорт"
};
// The view in its own modal window; the items export the grid under the register of the reference books.
TImportView CreateImportView(QWidget* AParent, const char* AName, const QString& ACaption, const QString& AExcelCaption);

// The memo's text from a file the user picks, or into one ("*.sql" proposed); nothing when cancelled.
void LoadScriptFile(QWidget* AParent, QPlainTextEdit* AMemo);
void SaveScriptFile(QWidget* AParent, const QPlainTextEdit* AMemo);

} // namespace ormel::client::reports

/*
 * Adapts the DBF import window to .db files: the constructor relabels or hides widgets the base
 * has already built and opens the path box for typing. Leaving that box runs FilenameEditExit,
 * which copies the path to the chosen list line and may fill in the table name. lstOfFiles, Paths
 * and Tables run in parallel, so one row index serves the three.
 */
#include "client/reports/ImportPDXForm.h"

#include "client/forms/WindowRegistration.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>
#include <QToolButton>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TImportPDXFrm, &TImportPDXFrm::Init);

TImportPDXFrm::TImportPDXFrm(QWidget* AParent)
    : TImportFrm(AParent)
{
    setObjectName(QStringLiteral("TImportPDXFrm"));
    FilenameLabel->setText(QStringLiteral("Полный путь к файлу-источнику (*.pdx)"));
    FilenameEdit->setReadOnly(false);
    // no DBF dialects and no deleted records; the recoding is kept but not offered
    DBFVersionCB->hide();
    if (QLabel* l = FBuilt.CaptionOf(DBFVersionCB))
        l->hide();
    WithDeletedCB->hide();
    WinDosCB->hide();
    OpenDlg->setNameFilters({QStringLiteral("DB файлы (*.db)")});
    OpenDlg->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    OpenImportFrm->setObjectName(QStringLiteral("OpenImportPDXFrm"));
    if (QAction* excel = ExportMenu->findChild<QAction*>(QStringLiteral("Excel2")))
        excel->setText(QStringLiteral("Экспорт в Excel"));
    connect(FilenameEdit, &QLineEdit::editingFinished, this, [this] { FilenameEditExit(); });
    OrmelProperties().FormStorageFileName = QStringLiteral("Импорт_данных_PDX");
}

bool TImportPDXFrm::Init()
{
    return TImportFrm::Init(QString());
}

void TImportPDXFrm::FilenameEditExit()
{
    QString path = FilenameEdit->text();
    // Text after the closing quote is dropped: "ab.db" x gives q = 0, e = 6 and the five
    // characters ab.db. Without a closing quote the length is -1, which takes the rest of the
    // text.
    if (const int q = path.indexOf(QLatin1Char('"')); q >= 0) {
        const int e = path.indexOf(QLatin1Char('"'), q + 1);
        path = path.mid(q + 1, e < 0 ? -1 : e - q - 1);
    }
    const int row = lstOfFiles->currentRow();
    // currentRow() is -1 when no line is chosen, and the typed path is then stored nowhere.
    if (row < 0 || row >= static_cast<int>(Tables.size()))
        return;
    lstOfFiles->item(row)->setText(path);
    Paths[size_t(row)] = path;
    if (TableNameEdit->text().trimmed().isEmpty()) {
        QString base = QFileInfo(path).fileName();
        // The cut is at the first dot, so a.b.db gives a, or _a with _CB checked.
        if (const int dot = base.indexOf(QLatin1Char('.')); dot >= 0)
            base = base.left(dot);
        TableNameEdit->setText((_CB->isChecked() ? QStringLiteral("_") : QString()) + base);
        Tables[size_t(row)].TableName = TableNameEdit->text();
    }
}

} // namespace ormel::client::reports

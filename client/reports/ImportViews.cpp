/*
 * Builds a grid window with an export menu, and moves a memo's text to and from an SQL file.
 * CreateImportView hands back plain pointers to widgets it has wired together, leaving the grid to
 * be filled and the window to be shown by its caller. Export clicks go through the menu's default
 * item to ExportGridOfForm. The script functions end quietly when no file is picked and throw
 * EOrmelError when the file cannot be opened.
 */
#include "client/reports/ImportViews.h"
#include "client/reports/ReportsButtons.h"

#include "client/services/core/Services.h"
#include "client/services/exports/ExportMenus.h"
#include "client/services/exports/Exports.h"
#include "core/OrmelError.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelGrid.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::reports {

namespace {

const QString kScriptFilter = QStringLiteral("Файлы SQL-скрипт (*.sql)");

} // namespace

// The window belongs to AParent and the other widgets to the window, so the returned struct owns
// nothing and its pointers are valid no longer than the window.
TImportView CreateImportView(QWidget* AParent, const char* AName, const QString& ACaption, const QString& AExcelCaption)
{
    TImportView v;
    v.Window = new QDialog(AParent);
    v.Window->setObjectName(QString::fromLatin1(AName));
    v.Window->setWindowTitle(ACaption);
    auto* root = new QVBoxLayout(v.Window);
    v.cxGrid = new ui::TOrmelGrid(v.Window);
    v.cxGrid->setObjectName(QStringLiteral("cxGrid"));
    root->addWidget(v.cxGrid, 1);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    v.ExportBtn = new QPushButton(QStringLiteral("Экспорт"), v.Window);
    v.ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
    v.ExportMenu = new QMenu(v.ExportBtn);
    v.ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
    const std::pair<const char*, QString> items[] = {{"Excel2", AExcelCaption},
        {"Excel1", QStringLiteral("Экспорт в Excel 97-2003")}, {"HTML1", QStringLiteral("Экспорт в HTML ")},
        {"N156", QStringLiteral("Экспорт в Текст")}, {"XML1", QStringLiteral("Экспорт в XML")}};
    // Runs parallel to items: the format at an index is the one its caption names. The xlsx and
    // xls entries must stay first and second, because the default item is picked by position 0 or
    // 1.
    const int formats[] = {services::efXlsx, services::efXls, services::efHtml, services::efText, services::efXml};
    ui::TOrmelGrid* grid = v.cxGrid;
    for (int i = 0; i < 5; ++i) {
        // The lambda outlives this function, so it captures the grid pointer and the format by
        // value, not the local v or the loop's index.
        QAction* a = v.ExportMenu->addAction(items[i].second, v.Window,
            [grid, f = formats[i]] { Guarded([grid, f] { services::ExportGridOfForm(grid, 251, f); }); });
        a->setObjectName(QString::fromLatin1(items[i].first));
    }
    // xls where the desktop has nothing that opens xlsx
    v.ExportMenu->setDefaultAction(v.ExportMenu->actions().at(services::DefaultExportMenuIndex() == 0 ? 0 : 1));
    QMenu* menu = v.ExportMenu;
    // The default is looked up at the click, so a default set later takes effect without
    // connecting the button again.
    QObject::connect(v.ExportBtn, &QPushButton::clicked, v.Window, [menu] {
        if (QAction* a = menu->defaultAction())
            a->trigger();
    });
    bar->addWidget(v.ExportBtn);
    v.LMDButton2 = new QPushButton(QStringLiteral(" Закрыть"), v.Window);
    v.LMDButton2->setObjectName(QStringLiteral("LMDButton2"));
    QObject::connect(v.LMDButton2, &QPushButton::clicked, v.Window, &QDialog::reject);
    bar->addWidget(v.LMDButton2);
    root->addLayout(bar);
    v.Window->resize(800, 500);
    return v;
}

void LoadScriptFile(QWidget* AParent, QPlainTextEdit* AMemo)
{
    const QString file
        = ui::ChooseOpenFile(AParent, QStringLiteral("Введите имя файла для загрузки"), QStringLiteral("*.sql"), kScriptFilter);
    if (file.isEmpty())
        return;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EOrmelError(f.errorString());
    // The file is read as UTF-8, matching what SaveScriptFile writes, and replaces the memo's
    // whole text.
    AMemo->setPlainText(QString::fromUtf8(f.readAll()));
}

void SaveScriptFile(QWidget* AParent, const QPlainTextEdit* AMemo)
{
    QString file
        = ui::ChooseSaveFile(AParent, QStringLiteral("Введите имя файла для выгрузки"), QStringLiteral("*.sql"), kScriptFilter);
    if (file.isEmpty())
        return;
    // A name without an extension gets one: report becomes report.sql, while report.txt stays as
    // typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".sql");
    QFile f(file);
    // Truncate drops the old content, so a shorter script leaves no tail of a longer one behind.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw EOrmelError(f.errorString());
    f.write(AMemo->toPlainText().toUtf8());
}

} // namespace ormel::client::reports

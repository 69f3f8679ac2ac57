#include "client/reports/ExportForm.h"
#include "client/reports/ImportViews.h"
#include "client/reports/ReportsButtons.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/Dbf.h"
#include "core/OrmelError.h"
#include "ui/FileDialogs.h"
#include "ui/OrmelGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TExportFrm, &TExportFrm::Init);

const forms::TNode& TExportFrm::Layout()
{
    using namespace forms;
    using Self = TExportFrm;
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Полный путь к файлу для экспорта (*.dbf)"),
                        {Custom(ORMEL_MEMBER(FilenameEdit)).WithStretch(1),
                            Button(ORMEL_MEMBER(FilenameBtn), QStringLiteral("..."))}),
                    Field(ORMEL_MEMBER(DBFVersionCB), "", QStringLiteral("Версия DBF")),
                    Field(ORMEL_MEMBER(BufferEdit), "", QStringLiteral("Размер буфера ввода (записей)")),
                    Button(ORMEL_MEMBER(WinDosCB), QStringLiteral("Перекодировать Win -> DOS")),
                })
                .Tight(),
            Label(QStringLiteral("SQL-запрос для выборки (экспорта)")),
            Custom(ORMEL_MEMBER(SQLMemo)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {Button(ORMEL_MEMBER(OpenBtn), QStringLiteral("Предварительный просмотр и стандартный экспорт")), Stretch(),
                    Button(ORMEL_MEMBER(LoadBtn), QStringLiteral("Загрузить скрипт из файла")),
                    Button(ORMEL_MEMBER(UnLoadBtn), QStringLiteral("   Выгрузить скрипт в файл"))})
                .Tight(),
            Panel(TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(StatusPanel0)), Custom(ORMEL_MEMBER(StatusPanel1)).WithStretch(1),
                    Button(ORMEL_MEMBER(StartBtn), QStringLiteral("ПУСК!")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral(" Закрыть"))})
                .Tight(),
        });
    return layout;
}

TExportFrm::TExportFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TExportFrm"));
    setWindowTitle(QStringLiteral("Экспорт данных"));
    forms::Build(*this, Layout(), this);
    DBFVersionCB->addItems(
        {QStringLiteral("Base III"), QStringLiteral("Base IV"), QStringLiteral("Base V"), QStringLiteral("Base VII"),
            QStringLiteral("Clipper"), QStringLiteral("FoxPro"), QStringLiteral("Unknown"), QStringLiteral("VisualFoxPro")});
    DBFVersionCB->setCurrentIndex(5);
    BufferEdit->setText(QStringLiteral("256"));
    WinDosCB->setChecked(true);
    SQLMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    StatusPanel0->setText(QStringLiteral("Отдыхаем"));
    const std::pair<QAbstractButton*, std::function<void()>> handlers[] = {{StartBtn, [this] { StartBtnClick(); }},
        {CloseBtn, [this] { CloseBtnClick(); }}, {OpenBtn, [this] { OpenBtnClick(); }}, {LoadBtn, [this] { LoadBtnClick(); }},
        {UnLoadBtn, [this] { UnLoadBtnClick(); }}, {FilenameBtn, [this] { FilenameEditPropertiesButtonClick(); }}};
    for (const auto& [button, handler] : handlers)
        connect(button, &QAbstractButton::clicked, this, [handler] { Guarded(handler); });
    const TImportView view = CreateImportView(this, "OpenExportFrm",
        QStringLiteral("Окно предварительного просмотра экспортируемых данных"), QStringLiteral("Экспорт в Excel"));
    OpenExportFrm = view.Window;
    cxGrid = view.cxGrid;
    ExportMenu = view.ExportMenu;
    // the dialect and the recoding are the user's settings
    OrmelProperties().FormStorageFileName = QStringLiteral("Экспорт_данных");
    OrmelProperties().FormStorage().Add(*DBFVersionCB, "currentIndex");
    OrmelProperties().FormStorage().Add(*WinDosCB, "checked");
    OrmelProperties().AutoRestoreForm = true;
    OrmelProperties().AutoStoreForm = true;
    resize(700, 500);
}

TExportFrm::~TExportFrm()
{
    cxGrid->ActiveView()->SetDataSet(nullptr);
    if (ExportCDS)
        services::FreeCDS(ExportCDS);
}

bool TExportFrm::Init(QString Caption)
{
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    return true;
}

void TExportFrm::FilenameEditPropertiesButtonClick()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString file
        = ui::ChooseSaveFile(this, QStringLiteral("Список"), folder, QStringLiteral("DBF файлы (*.dbf);;Все файлы (*.*)"), false);
    if (!file.isEmpty())
        FilenameEdit->setText(file);
}

void TExportFrm::OpenBtnClick()
{
    cxGrid->ActiveView()->SetDataSet(nullptr);
    if (!OpenQuery())
        return;
    cxGrid->ActiveView()->SetDataSet(ExportCDS.get());
    OpenExportFrm->exec();
}

void TExportFrm::LoadBtnClick()
{
    LoadScriptFile(this, SQLMemo);
}

void TExportFrm::UnLoadBtnClick()
{
    SaveScriptFile(this, SQLMemo);
}

void TExportFrm::ExportBtnClick()
{
    if (QAction* a = ExportMenu->defaultAction())
        a->trigger();
}

void TExportFrm::LMDButton2Click()
{
    OpenExportFrm->reject();
}

void TExportFrm::CloseBtnClick()
{
    close();
}

bool TExportFrm::OpenQuery()
{
    const QString sql = SQLMemo->toPlainText().trimmed();
    if (sql.isEmpty()) {
        services::ShowWarning(QStringLiteral("SQL-запрос на выборку данных для экспорта ПУСТ!"));
        SQLMemo->setFocus();
        return false;
    }
    StatusPanel0->setText(QStringLiteral("Открываем..."));
    cxGrid->ActiveView()->SetDataSet(nullptr);
    if (ExportCDS)
        services::FreeCDS(ExportCDS);
    try {
        // the server reads the text as every client text: a read only
        ExportCDS = services::CreateTempDataSet(sql);
    } catch (const std::exception& e) {
        services::ShowError(QStringLiteral("Ошибка открытия запроса на выборку данных.\r\nПроверьте корректность SQL-запроса и "
                                           "попробуйте снова!\r\n\r\n")
            + QString::fromUtf8(e.what()));
        StatusPanel0->setText(QStringLiteral("Ошибка открытия..."));
        return false;
    }
    StatusPanel0->setText(QStringLiteral("Успешно открыт"));
    StatusPanel1->setText(QStringLiteral("Записей для экспорта: %1").arg(ExportCDS->RecordCount()));
    return true;
}

bool TExportFrm::StartBtnClick()
{
    if (!OpenQuery())
        return false;
    const QString file = FilenameEdit->text().trimmed();
    if (file.isEmpty()) {
        services::ShowError(QStringLiteral("Имя файла для выгрузки не указано!\r\nВведите имя файла и повторите попытку!"));
        FilenameEdit->setFocus();
        return false;
    }
    if (QFile::exists(file)
        && services::AskButtons(
               QStringLiteral("Файл ") + file + QStringLiteral("\r\nуже существует. \r\rПерезаписать имеющийся файл?"), 2,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 0)
            != 1)
        return false;
    StatusPanel0->setText(QStringLiteral("Создание dbf-файла..."));
    std::vector<services::TDbfField> fields;
    try {
        for (int i = 0; i < ExportCDS->Fields().Count(); ++i)
            fields.push_back(services::ExportFieldOf(*ExportCDS->Fields()[i]));
    } catch (const std::exception& e) {
        services::ShowWarning(QString::fromUtf8(e.what()));
        services::ShowError(QStringLiteral("Ошибка создания dbf-файла!\r\r") + QString::fromUtf8(e.what()));
        StatusPanel0->setText(QStringLiteral("Ошибка создания dbf-файла"));
        return false;
    }
    services::TDbfWriter writer(fields, WinDosCB->isChecked());
    const int total = ExportCDS->RecordCount();
    StatusPanel0->setText(QStringLiteral("Процесс экспорта..."));
    for (ExportCDS->First(); !ExportCDS->Eof(); ExportCDS->Next()) {
        std::vector<Variant> row;
        for (int i = 0; i < ExportCDS->Fields().Count(); ++i)
            row.push_back(ExportCDS->Fields()[i]->Value());
        writer.Append(row);
    }
    // the old file goes only when the new one is whole
    writer.Save(file);
    StatusPanel0->setText(QStringLiteral("Экспорт завершен"));
    StatusPanel1->setText(QStringLiteral("Выполнено %1 из %2 (100%)").arg(writer.RecordCount()).arg(total));
    cxGrid->ActiveView()->SetDataSet(nullptr);
    services::FreeCDS(ExportCDS);
    services::ShowInfo(QStringLiteral("Процесс завершен!"));
    return true;
}

} // namespace ormel::client::reports

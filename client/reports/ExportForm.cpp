#include "client/reports/ExportForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/Dbf.h"
#include "core/OrmelError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TExportFrm, &TExportFrm::Init);

TExportFrm::TExportFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TExportFrm"));
    setWindowTitle(QStringLiteral("Экспорт данных"));
    auto* root = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    FilenameEdit = new QLineEdit(this);
    form->addRow(QStringLiteral("Полный путь к файлу для экспорта (*.dbf)"), FilenameEdit);
    DBFVersionCB = new QComboBox(this);
    DBFVersionCB->addItems(
        {QStringLiteral("Base III"), QStringLiteral("Base IV"), QStringLiteral("Base V"), QStringLiteral("Base VII"),
            QStringLiteral("Clipper"), QStringLiteral("FoxPro"), QStringLiteral("Unknown"), QStringLiteral("VisualFoxPro")});
    DBFVersionCB->setCurrentIndex(5);
    form->addRow(QStringLiteral("Версия DBF"), DBFVersionCB);
    BufferEdit = new QLineEdit(QStringLiteral("256"), this);
    form->addRow(QStringLiteral("Размер буфера ввода (записей)"), BufferEdit);
    WinDosCB = new QCheckBox(QStringLiteral("Перекодировать Win -> DOS"), this);
    WinDosCB->setChecked(true);
    form->addRow(QString(), WinDosCB);
    root->addLayout(form);
    root->addWidget(new QLabel(QStringLiteral("SQL-запрос для выборки (экспорта)"), this));
    SQLMemo = new QPlainTextEdit(this);
    root->addWidget(SQLMemo, 1);
    auto* bl = new QHBoxLayout;
    StatusPanel0 = new QLabel(QStringLiteral("Отдыхаем"), this);
    StatusPanel1 = new QLabel(this);
    bl->addWidget(StatusPanel0);
    bl->addWidget(StatusPanel1, 1);
    StartBtn = new QPushButton(QStringLiteral("ПУСК!"), this);
    CloseBtn = new QPushButton(QStringLiteral(" Закрыть"), this);
    bl->addWidget(StartBtn);
    bl->addWidget(CloseBtn);
    root->addLayout(bl);
    connect(StartBtn, &QPushButton::clicked, this, [this] {
        try {
            StartBtnClick();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    resize(700, 500);
}

TExportFrm::~TExportFrm()
{
    if (ExportCDS)
        services::FreeCDS(ExportCDS);
}

bool TExportFrm::Init(QString Caption)
{
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    return true;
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
    services::FreeCDS(ExportCDS);
    services::ShowInfo(QStringLiteral("Процесс завершен!"));
    return true;
}

} // namespace ormel::client::reports

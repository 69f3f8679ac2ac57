#include "client/reports/ImportPDXForm.h"

#include "client/forms/WindowRegistration.h"

#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TImportPDXFrm, &TImportPDXFrm::Init);

TImportPDXFrm::TImportPDXFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TImportPDXFrm"));
    setWindowTitle(QStringLiteral("Импорт данных"));
    auto* root = new QVBoxLayout(this);
    CanLoadCB = new QCheckBox(QStringLiteral("ЗАГРУЖАТЬ ДАННЫЕ"), this);
    CanLoadCB->setChecked(true);
    root->addWidget(CanLoadCB);
    auto* form = new QFormLayout;
    FilenameEdit = new QLineEdit(this);
    form->addRow(QStringLiteral("Полный путь к файлу-источнику (*.pdx)"), FilenameEdit);
    TableNameEdit = new QLineEdit(this);
    form->addRow(QStringLiteral("Имя таблицы (SQL)"), TableNameEdit);
    BufferEdit = new QLineEdit(QStringLiteral("4096"), this);
    form->addRow(QStringLiteral("Размер буфера ввода (записей)"), BufferEdit);
    root->addLayout(form);
    WinDosCB = new QCheckBox(QStringLiteral("Перекодировать DOS -> Windows"), this);
    WinDosCB->setChecked(true);
    WinDosCB->hide();
    _CB = new QCheckBox(QStringLiteral("Добавлять символ '_' к имени таблицы (рекомендуется)"), this);
    _CB->setChecked(true);
    root->addWidget(_CB);
    CanExecCB = new QCheckBox(QStringLiteral("ВЫПОЛНЯТЬ СКРИПТ импорта"), this);
    CanExecCB->setChecked(true);
    root->addWidget(CanExecCB);
    SQLMemo = new QPlainTextEdit(this);
    root->addWidget(SQLMemo, 1);
    auto* bl = new QHBoxLayout;
    StatusPanel0 = new QLabel(QStringLiteral("Отдыхаем"), this);
    bl->addWidget(StatusPanel0, 1);
    StartBtn = new QPushButton(QStringLiteral("ПУСК!"), this);
    CloseBtn = new QPushButton(QStringLiteral(" Закрыть"), this);
    bl->addWidget(StartBtn);
    bl->addWidget(CloseBtn);
    root->addLayout(bl);
    connect(StartBtn, &QPushButton::clicked, this, [this] { StartBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    resize(640, 460);
}

bool TImportPDXFrm::Init()
{
    return true;
}

} // namespace ormel::client::reports

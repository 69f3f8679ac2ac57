#include "server/ui/FIASConnectFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ormel::server {

TFIASConnectFrm::TFIASConnectFrm(TServerMain& AMain, QWidget* AParent)
    : TSettingsFrmBase(AMain, QStringLiteral("База данных ФИАС"), QStringLiteral("Настройки подключения к базе ФИАС"),
        QStringLiteral("Общие для всех пользователей настройки подключения к базе данных ФИАС"), AParent)
{
    CheckBox1 = new QCheckBox(QStringLiteral("Использовать подключение к ФИАС"), this);
    Body()->addWidget(CheckBox1);
    auto* typeForm = new QFormLayout;
    cbDBType = new QComboBox(this);
    cbDBType->addItems({QStringLiteral("MS SQL Server"), QStringLiteral("PostgreSQL"), QStringLiteral("DBF")});
    typeForm->addRow(QStringLiteral("Тип БД:"), cbDBType);
    Body()->addLayout(typeForm);

    ServerPanel = new QWidget(this);
    auto* sf = new QFormLayout(ServerPanel);
    ServerNameEdit = new QLineEdit(ServerPanel);
    sf->addRow(QStringLiteral("Сервер БД:"), ServerNameEdit);
    DBUserNameEdit = new QLineEdit(ServerPanel);
    sf->addRow(QStringLiteral("Логин:"), DBUserNameEdit);
    ServerPasswordEdit = new QLineEdit(ServerPanel);
    ServerPasswordEdit->setEchoMode(QLineEdit::Password);
    sf->addRow(QStringLiteral("Пароль:"), ServerPasswordEdit);
    eDBName = new QLineEdit(QStringLiteral("FIAS"), ServerPanel);
    eDBName->setEnabled(false);
    sf->addRow(QStringLiteral("База данных:"), eDBName);
    Body()->addWidget(ServerPanel);

    DirPanel = new QWidget(this);
    auto* df = new QFormLayout(DirPanel);
    auto* dirRow = new QHBoxLayout;
    edFIASDir = new QLineEdit(DirPanel);
    edFIASDir->setReadOnly(true);
    BrowseBtn = new QToolButton(DirPanel);
    BrowseBtn->setText(QStringLiteral("..."));
    BrowseBtn->setToolTip(QStringLiteral("Обзор..."));
    dirRow->addWidget(edFIASDir, 1);
    dirRow->addWidget(BrowseBtn);
    df->addRow(QStringLiteral("Папка с DBF:"), dirRow);
    Body()->addWidget(DirPanel);
    DirPanel->hide();
    AddCheckButton();

    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(cbDBType, &QComboBox::currentIndexChanged, this, [this] { cbDBTypeChange(); });
    connect(CheckBtn, &QPushButton::clicked, this, [this] { CheckBtnClick(); });
    connect(BrowseBtn, &QToolButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Выбор папки"), edFIASDir->text());
        if (!dir.isEmpty())
            edFIASDir->setText(dir);
    });
    edFIASDir->installEventFilter(this);
    CheckBox1Click();
    FormShow();
}

bool TFIASConnectFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == edFIASDir && AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Delete)
        edFIASDir->clear();
    return TSettingsFrmBase::eventFilter(AObject, AEvent);
}

void TFIASConnectFrm::FormShow()
{
    const TFIASDBSettings f = FMain.Settings().FIASDB;
    CheckBox1->setChecked(f.Use);
    cbDBType->setCurrentIndex(f.DBType >= 0 && f.DBType <= 2 ? f.DBType : 0);
    cbDBTypeChange();
    ServerNameEdit->setText(f.ServerName);
    DBUserNameEdit->setText(f.ServerLogin);
    ServerPasswordEdit->setText(f.ServerPassword);
    edFIASDir->setText(f.DBFDir);
    CheckBox1Click();
}

void TFIASConnectFrm::cbDBTypeChange()
{
    const bool dbf = cbDBType->currentIndex() == 2;
    ServerPanel->setVisible(!dbf);
    DirPanel->setVisible(dbf);
}

void TFIASConnectFrm::CheckBox1Click()
{
    const bool on = CheckBox1->isChecked();
    for (QWidget* w :
        {static_cast<QWidget*>(cbDBType), static_cast<QWidget*>(ServerNameEdit), static_cast<QWidget*>(DBUserNameEdit),
            static_cast<QWidget*>(ServerPasswordEdit), static_cast<QWidget*>(edFIASDir), static_cast<QWidget*>(BrowseBtn)})
        w->setEnabled(on);
}

TFIASDBSettings TFIASConnectFrm::FromControls() const
{
    TFIASDBSettings f;
    f.Use = CheckBox1->isChecked();
    f.DBType = cbDBType->currentIndex();
    f.ServerName = ServerNameEdit->text();
    f.ServerLogin = DBUserNameEdit->text();
    f.ServerPassword = ServerPasswordEdit->text();
    f.DBFDir = edFIASDir->text();
    return f;
}

void TFIASConnectFrm::CheckBtnClick()
{
    if (TestConnection(GetFIASConnectionParamsText(FromControls()), true))
        QMessageBox::information(this, windowTitle(), QStringLiteral("Соединение установлено!"));
}

void TFIASConnectFrm::Apply()
{
    TServerSettings s = FMain.Settings();
    s.FIASDB = FromControls();
    if (!WriteAndDecide(s, spFIAS, true))
        return;
    FMain.SetSettings(s);
    QMessageBox::information(this, windowTitle(), QStringLiteral("Изменения применены!"));
}

} // namespace ormel::server

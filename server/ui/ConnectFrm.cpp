/*
 * Shows the database connection settings and moves them between the controls and the server's
 * settings. FormShow fills the controls from FMain, and FromControls gathers them back into one
 * structure. The connection check, the list of databases and Apply all start from that structure,
 * so they work with what is typed, not with what is saved. Typed values reach FMain only in Apply,
 * once WriteAndDecide has agreed.
 */
#include "server/ui/ConnectFrm.h"

#include "server/utils/ServerDBUtils.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ormel::server {

void TDBNameComboBox::showPopup()
{
    // The hook runs before the base call, so the list opens with the names it has just loaded.
    if (OnInitPopup)
        OnInitPopup();
    QComboBox::showPopup();
}

TConnectFrm::TConnectFrm(TServerMain& AMain, QWidget* AParent)
    : TSettingsFrmBase(AMain, QStringLiteral("База данных"), QStringLiteral("Настройки подключения к базе данных"),
        QStringLiteral("Общие для всех пользователей настройки подключения к базе данных"), AParent)
{
    auto* form = new QFormLayout;
    cbDBType = new QComboBox(this);
    cbDBType->addItems({QStringLiteral("MS SQL Server"), QStringLiteral("PostgreSQL")});
    form->addRow(QStringLiteral("Тип БД:"), cbDBType);
    ServerNameEdit = new QLineEdit(this);
    form->addRow(QStringLiteral("Сервер БД:"), ServerNameEdit);
    DBUserNameEdit = new QLineEdit(this);
    form->addRow(QStringLiteral("Логин:"), DBUserNameEdit);
    ServerPasswordEdit = new QLineEdit(this);
    ServerPasswordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Пароль:"), ServerPasswordEdit);
    DBNameComboBox = new TDBNameComboBox(this);
    DBNameComboBox->setEditable(true);
    form->addRow(QStringLiteral("База данных:"), DBNameComboBox);
    Body()->addLayout(form);
    ClientKursorRB = new QRadioButton(QStringLiteral("Клиентский курсор (рекомендуется)"), this);
    ClientKursorRB->setChecked(true);
    ServerCursorRB = new QRadioButton(QStringLiteral("Серверный курсор  (если SQL-сервер на другой машине)"), this);
    Body()->addWidget(ClientKursorRB);
    Body()->addWidget(ServerCursorRB);
    // Hidden buttons still hold their state: FromControls reads the cursor choice whether or not
    // it was ever shown.
    ClientKursorRB->hide();
    ServerCursorRB->hide();
    AddCheckButton();

    // activated comes only from the user's own choice, so setCurrentIndex in FormShow does not
    // start cbDBTypeChange, which would wipe the loaded values.
    connect(cbDBType, &QComboBox::activated, this, [this] { cbDBTypeChange(); });
    connect(CheckBtn, &QPushButton::clicked, this, [this] { CheckBtnClick(); });
    DBNameComboBox->OnInitPopup = [this] { FillDBNames(); };
    ServerNameEdit->installEventFilter(this);
    // Comes last because it writes into the controls created above.
    FormShow();
}

bool TConnectFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == ServerNameEdit && AEvent->type() == QEvent::MouseButtonDblClick)
        ShowCursorChoice();
    // The double click is passed on, so the edit still handles it as usual.
    return TSettingsFrmBase::eventFilter(AObject, AEvent);
}

void TConnectFrm::ShowCursorChoice()
{
    ClientKursorRB->show();
    ServerCursorRB->show();
}

void TConnectFrm::FormShow()
{
    const TServerSettings s = FMain.Settings();
    // Any stored type but 1 is shown as item 0: a stored 2 would be shown, and gathered back, as
    // 0.
    cbDBType->setCurrentIndex(s.DBType == 1 ? 1 : 0);
    ServerNameEdit->setText(s.ServerName);
    DBUserNameEdit->setText(s.ServerLogin);
    ServerPasswordEdit->setText(s.ServerPassword);
    DBNameComboBox->setEditText(s.DataBaseName);
    ServerCursorRB->setChecked(s.ServerCursor);
    ClientKursorRB->setChecked(!s.ServerCursor);
    if (s.ServerCursor)
        ShowCursorChoice();
}

void TConnectFrm::cbDBTypeChange()
{
    ServerNameEdit->clear();
    ServerPasswordEdit->clear();
    // The listed names came from the server being left.
    DBNameComboBox->clear();
    DBNameComboBox->setEditText(QString());
    DBUserNameEdit->setText(cbDBType->currentIndex() == 1 ? QStringLiteral("postgres") : QStringLiteral("sa"));
}

TDataBaseSettings TConnectFrm::FromControls() const
{
    TDataBaseSettings s;
    s.DBType = cbDBType->currentIndex();
    s.ServerName = ServerNameEdit->text();
    s.ServerLogin = DBUserNameEdit->text();
    s.ServerPassword = ServerPasswordEdit->text();
    s.DataBaseName = DBNameComboBox->currentText();
    s.ServerCursor = ServerCursorRB->isChecked();
    return s;
}

void TConnectFrm::CheckBtnClick()
{
    if (TestConnection(GetDBConnectionParamsText(FromControls(), QString(), true, false), true))
        QMessageBox::information(this, windowTitle(), QStringLiteral("Соединение установлено!"));
}

void TConnectFrm::FillDBNames()
{
    const TDataBaseSettings s = FromControls();
    if (!TestConnection(GetDBConnectionParamsText(s, QString(), false, false), false))
        return;
    // Filling an emptied combo box selects its first item: with "sales" typed and "alpha" first in
    // the list, the edit would turn to "alpha". The typed text is therefore kept and put back.
    const QString text = DBNameComboBox->currentText();
    try {
        const QString sql = s.DBType == 1
            ? QStringLiteral("SELECT datname as name FROM pg_database WHERE datname NOT LIKE 'template%' ORDER BY datname")
            : QStringLiteral("SELECT name FROM master..sysdatabases ORDER BY name");
        // Names are collected before the box is cleared, so a failed query leaves the former list
        // in place.
        QStringList names;
        for (const Variant& v : GetSQLColumn(FTestConnection, sql))
            names << v.AsString();
        DBNameComboBox->clear();
        DBNameComboBox->addItems(names);
        DBNameComboBox->setEditText(text);
    } catch (...) {
        QMessageBox::critical(this, windowTitle(), QStringLiteral("Не удалось получить список баз данных на сервере!"));
    }
    // Reached after a caught error too, so the connection does not stay open behind the list.
    FTestConnection.Close();
}

void TConnectFrm::Apply()
{
    TServerSettings s = FMain.Settings();
    // Assigns the database part alone; the other server settings keep their values from FMain.
    static_cast<TDataBaseSettings&>(s) = FromControls();
    s.IsAttention = FMain.Settings().IsAttention;
    // On a refusal FMain keeps its former settings and no success is reported.
    if (!WriteAndDecide(s, spDatabase, true))
        return;
    FMain.SetSettings(s);
    QMessageBox::information(this, windowTitle(), QStringLiteral("Изменения применены!"));
}

} // namespace ormel::server

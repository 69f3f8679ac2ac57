/*
 * Offers four proxy modes and carries the choice between the server's settings and the widgets.
 * The constructor builds the radio buttons and the manual fields and then loads the current
 * settings; each toggle sets anew which fields are enabled. Applying rebuilds the proxy record
 * from the widgets, has the base class write it to the settings file, and only after that hands it
 * to the running server.
 */
#include "server/ui/ProxyFrm.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ormel::server {

TProxyFrm::TProxyFrm(TServerMain& AMain, QWidget* AParent)
    : TSettingsFrmBase(AMain, QStringLiteral("Прокси"), QStringLiteral("Настройки подключения к прокси"),
        QStringLiteral("Общие для всех пользователей настройки подключения к прокси серверу"), AParent)
{
    auto radio = [this](const char* text, const char* hint) {
        auto* b = new QRadioButton(QString::fromUtf8(text), this);
        b->setToolTip(QString::fromUtf8(hint));
        Body()->addWidget(b);
        connect(b, &QRadioButton::toggled, this, [this] { RadioButtonClick(); });
        return b;
    };
    NotProxyRadioButton = radio("Без прокси", "Не использовать прокси для интернет соединений");
    SysProxyRadioButton = radio("Использовать системные настройки прокси",
        "Использовать системные настройки прокси (имя сервера и порт) этого компьютера");
    UsrSysProxyRadioButton = radio("Использовать системные настройки прокси пользователей",
        "Каждый пользователь будет использовать свои системные настройки прокси");
    ManualProxyRadioButton = radio("Использовать ручные настройки прокси:", "Использовать указанные ниже настройки прокси");
    // The toggle signal already reaches RadioButtonClick here, while FManualControls is still
    // empty, so its loop has nothing to do yet.
    NotProxyRadioButton->setChecked(true);

    auto* form = new QFormLayout;
    auto row = [&](const char* label, QWidget* w) {
        auto* l = new QLabel(QString::fromUtf8(label), this);
        form->addRow(l, w);
        FManualControls << l << w;
    };
    HostEdit = new QLineEdit(this);
    row("Хост:", HostEdit);
    PortEdit = new QSpinBox(this);
    PortEdit->setRange(0, 65535);
    PortEdit->setValue(0);
    row("Порт:", PortEdit);
    UserEdit = new QLineEdit(this);
    row("Пользователь:", UserEdit);
    PassEdit = new QLineEdit(this);
    PassEdit->setEchoMode(QLineEdit::Password);
    row("Пароль:", PassEdit);
    Body()->addLayout(form);
    FormShow();
}

void TProxyFrm::FormShow()
{
    const TProxySettings p = FMain.Settings().Proxy;
    // The enum value is the index, so this array must keep the order of TServerProxyType's values.
    // The mask holds the index within 0..3.
    QRadioButton* buttons[] = {NotProxyRadioButton, SysProxyRadioButton, UsrSysProxyRadioButton, ManualProxyRadioButton};
    buttons[static_cast<int>(p.UseProxyType) & 3]->setChecked(true);
    if (p.UseProxyType == TServerProxyType::sptManual) {
        HostEdit->setText(p.Host);
        PortEdit->setValue(p.Port);
        UserEdit->setText(p.User);
        PassEdit->setText(p.Password);
    }
    // Called explicitly because setChecked signals only a change: when the stored mode's button
    // was checked already, the manual fields would otherwise keep their former enabled state.
    RadioButtonClick();
}

void TProxyFrm::RadioButtonClick()
{
    for (QWidget* w : FManualControls)
        w->setEnabled(ManualProxyRadioButton->isChecked());
}

void TProxyFrm::Apply()
{
    TServerSettings s = FMain.Settings();
    TProxySettings& p = s.Proxy;
    // Starting from an empty record drops the earlier host, port, user and password when the mode
    // is no longer manual.
    p = TProxySettings();
    p.UseProxyType = ManualProxyRadioButton->isChecked() ? TServerProxyType::sptManual
        : UsrSysProxyRadioButton->isChecked()            ? TServerProxyType::sptUserSystem
        : SysProxyRadioButton->isChecked()               ? TServerProxyType::sptSystem
                                                         : TServerProxyType::sptNone;
    if (p.UseProxyType == TServerProxyType::sptManual) {
        p.Host = HostEdit->text();
        p.Port = PortEdit->value();
        p.User = UserEdit->text();
        p.Password = PassEdit->text();
    }
    // The proxy applies at once, whoever is connected.
    if (!WriteAndDecide(s, spProxy, false))
        return;
    // Done after the write, so the host and port looked up on this computer go only into the
    // running settings and not into the file. p refers into s, which is why SetSettings receives
    // them.
    if (p.UseProxyType == TServerProxyType::sptSystem)
        GetSystemProxyHostPort(QStringLiteral("http"), p.Host, p.Port);
    FMain.SetSettings(s);
    QMessageBox::information(this, windowTitle(), QStringLiteral("Изменения применены!"));
}

} // namespace ormel::server

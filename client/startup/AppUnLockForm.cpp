/*
 * Asks for the password of the logged-in user and lets the server decide whether the window may
 * close as accepted. The name is fetched from the server when the window is built, and
 * SaveExitBtnClick sends it back with the typed password. Success, the close button, Esc and the
 * window frame all end in done(), which therefore holds the one question about giving up.
 */
#include "client/startup/AppUnLockForm.h"

#include "client/startup/DM.h"
#include "ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client {

TAppUnLockFrm::TAppUnLockFrm(TDM& ADM, QWidget* AParent)
    : QDialog(AParent)
    , FDM(ADM)
{
    setObjectName(QStringLiteral("AppUnLockFrm"));
    setWindowTitle(QStringLiteral("Блокировка системы"));
    auto* main = new QVBoxLayout(this);
    auto* head = new QLabel(QStringLiteral("Система заблокирована"), this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    main->addWidget(head);
    main->addWidget(new QLabel(QStringLiteral("для разблокировки необходимо указать пароль пользователя"), this));
    auto* form = new QFormLayout;
    UserNameEdit = new QLineEdit(this);
    UserNameEdit->setObjectName(QStringLiteral("UserNameEdit"));
    UserNameEdit->setReadOnly(true);
    PasswordEdit = new QLineEdit(this);
    PasswordEdit->setObjectName(QStringLiteral("PasswordEdit"));
    PasswordEdit->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Имя пользователя"), UserNameEdit);
    form->addRow(QStringLiteral("Пароль"), PasswordEdit);
    main->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    SaveExitBtn = new QPushButton(QStringLiteral("Разблокировать"), this);
    SaveExitBtn->setObjectName(QStringLiteral("SaveExitBtn"));
    SaveExitBtn->setDefault(true);
    ExitBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    ExitBtn->setObjectName(QStringLiteral("ExitBtn"));
    // Without this the button would become the default one when focused, and Enter would then give
    // up instead of unlocking.
    ExitBtn->setAutoDefault(false);
    buttons->addWidget(SaveExitBtn);
    buttons->addWidget(ExitBtn);
    main->addLayout(buttons);
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // A server error here leaves the name empty, and the window still opens.
    try {
        UserNameEdit->setText(FDM.GetDMAppServer().Get(QStringLiteral("UserName")).AsString());
    } catch (const EOrmelError&) {
    }
    adjustSize();
    setFixedSize(size());
}

void TAppUnLockFrm::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    // Focus and selection are set on showing, so typing replaces whatever an earlier attempt left
    // in the field.
    PasswordEdit->setFocus();
    PasswordEdit->selectAll();
}

void TAppUnLockFrm::SaveExitBtnClick()
{
    Variant err;
    const int32_t r = FDM.GetDMAppServer()
                          .Call(QStringLiteral("ConfirmUserAuthorization"), UserNameEdit->text(), PasswordEdit->text(), QString(),
                              QStringLiteral("Разблокировка системы"), err)
                          .AsInteger();
    // Zero means the password was accepted. Any other result keeps the window open, with the
    // server's reason taken from err.
    if (r != 0) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка авторизации пользователя!\r\n\r\n") + err.AsString());
        return;
    }
    accept();
}

void TAppUnLockFrm::done(int r)
{
    // Button numbers start at 1, so only "Да" goes on to close. Returning without QDialog::done
    // leaves the window shown and its modal loop running.
    if (r != QDialog::Accepted
        && ui::MessageDlgButtons(
               QStringLiteral("Авторизация не выполнена!\r\nРабота системы будет завершена!\r\nВсе несохраненные "
                              "изменения будут потеряны.\r\n\r\nЗавершить работу системы?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1) {
        PasswordEdit->setFocus();
        PasswordEdit->selectAll();
        return;
    }
    QDialog::done(r);
}

} // namespace ormel::client

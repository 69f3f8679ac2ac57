/*
 * Shows one row of system settings in plain editors and writes it back on request. Init copies the
 * fields into the spin boxes and the check box, which are not bound to the dataset, so typing
 * changes nothing until SaveExitBtnClick checks the values, copies them back and sends the row. A
 * refused save and a closed window both drop what is pending, because the dataset comes from the
 * shared services and would carry leftovers beyond this window.
 */
#include "client/refbooks/SettingsForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ormel::client::refbooks {

ORMEL_REGISTER_WINDOW(TSettingsFrm, &TSettingsFrm::Init);

namespace {

QSpinBox* Spin(QWidget* AParent, const char* AName)
{
    auto* s = new QSpinBox(AParent);
    s->setObjectName(QLatin1String(AName));
    // Without a range of its own a QSpinBox stops at 99, and a stored value of 120 would be shown
    // as 99.
    s->setRange(0, 100000);
    return s;
}

} // namespace

TSettingsFrm::TSettingsFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("SettingsFrm"));
    setWindowTitle(QStringLiteral("Настройка глобальных параметров системы"));
    auto* box = new QVBoxLayout(this);
    auto* lock = new QGroupBox(QStringLiteral("Блокировка системы"), this);
    auto* lockRow = new QHBoxLayout(lock);
    lockRow->addWidget(new QLabel(QStringLiteral("Блокировать доступ к системе при простое в течение"), lock));
    AppLockTimeOutEdit = Spin(lock, "AppLockTimeOutEdit");
    lockRow->addWidget(AppLockTimeOutEdit);
    lockRow->addWidget(new QLabel(QStringLiteral("мин. (0 - блокировка отключена)"), lock));
    box->addWidget(lock);
    auto* login = new QGroupBox(QStringLiteral("Авторизация пользователя"), this);
    auto* form = new QFormLayout(login);
    LimitEdit = Spin(login, "LimitEdit");
    PeriodEdit = Spin(login, "PeriodEdit");
    form->addRow(
        QStringLiteral("Максимальное количество допустимых неуспешных попыток авторизации (0 - неограничено)"), LimitEdit);
    form->addRow(QStringLiteral("Время до сброса счетчика неуспешных попыток авторизации (мин.)"), PeriodEdit);
    LockedCheck = new QCheckBox(QStringLiteral("Блокировать учетную запись пользователя при превышении максимального количества "
                                               "допустимых неуспешных попыток авторизации"),
        login);
    form->addRow(LockedCheck);
    box->addWidget(login);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SaveExitBtn = new QPushButton(QStringLiteral("Применить"), this);
    ExitBtn = new QPushButton(QStringLiteral("Отменить"), this);
    buttons->addWidget(SaveExitBtn);
    buttons->addWidget(ExitBtn);
    box->addLayout(buttons);
    connect(SaveExitBtn, &QPushButton::clicked, this, [this] {
        // The window is accepted only after a successful save; otherwise it stays open with the
        // typed values.
        if (SaveExitBtnClick())
            accept();
    });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { close(); });
}

bool TSettingsFrm::Init()
{
    SettingsCDS = &services::Services().DataSets().ClientDataSet(QStringLiteral("SettingsCDS"));
    services::OpenDataSetIfClosed(SettingsCDS);
    // There must be a row to edit: this window never appends one, so an empty dataset is an error.
    if (SettingsCDS->IsEmpty())
        throw EOrmelError(QStringLiteral("Не найдены глобальные параметры системы"));
    auto number = [&](const char* AField) {
        const db::TField& f = SettingsCDS->FieldByName(QLatin1String(AField));
        // A null is shown as 0, which the labels explain as "off" for the idle lock and
        // "unlimited" for the attempts.
        return f.IsNull() ? 0 : f.AsInteger();
    };
    AppLockTimeOutEdit->setValue(number("AppLockTimeOut"));
    LimitEdit->setValue(number("LimitUserAttemptConnection"));
    PeriodEdit->setValue(number("PeriodUserAttemptConnection"));
    const db::TField& locked = SettingsCDS->FieldByName(QStringLiteral("LockedUserAfterLimitAttemptCon"));
    LockedCheck->setChecked(!locked.IsNull() && locked.AsBoolean());
    return true;
}

bool TSettingsFrm::SaveExitBtnClick()
{
    // A limit needs a period: 5 attempts with 0 minutes is refused, while 0 attempts with 0
    // minutes passes. The check comes before Edit(), so a refusal leaves the dataset untouched.
    if (LimitEdit->value() > 0 && PeriodEdit->value() <= 0) {
        services::ShowError(QStringLiteral("Необходимо указать время до сброса счетчика неуспешных попыток аутентификации!"));
        PeriodEdit->setFocus();
        return false;
    }
    SettingsCDS->Edit();
    auto set = [&](const char* AField, int AValue) {
        db::TField& f = SettingsCDS->FieldByName(QLatin1String(AField));
        // Only a differing value is written, but a null counts as differing: a null field with 0
        // in its editor becomes a real 0.
        if (f.IsNull() || f.AsInteger() != AValue)
            f.SetAsInteger(AValue);
    };
    set("AppLockTimeOut", AppLockTimeOutEdit->value());
    set("LimitUserAttemptConnection", LimitEdit->value());
    set("PeriodUserAttemptConnection", PeriodEdit->value());
    db::TField& locked = SettingsCDS->FieldByName(QStringLiteral("LockedUserAfterLimitAttemptCon"));
    if (locked.IsNull() || locked.AsBoolean() != LockedCheck->isChecked())
        locked.SetAsBoolean(LockedCheck->isChecked());
    SettingsCDS->Post();
    if (!services::ApplyCDS(SettingsCDS)) {
        // The row goes back to its state before the edit, while the editors keep what was typed,
        // so the user can correct it and apply again.
        SettingsCDS->CancelUpdates();
        return false;
    }
    return true;
}

void TSettingsFrm::closeEvent(QCloseEvent* AEvent)
{
    // whatever was typed and not applied is forgotten
    if (SettingsCDS && (SettingsCDS->State() == db::dsEdit || SettingsCDS->State() == db::dsInsert))
        SettingsCDS->Cancel();
    // Cancel() above ends only an edit still open; changes already posted but not sent have to be
    // undone separately.
    if (SettingsCDS && SettingsCDS->ChangeCount() > 0)
        SettingsCDS->CancelUpdates();
    TOrmelForm::closeEvent(AEvent);
}

} // namespace ormel::client::refbooks

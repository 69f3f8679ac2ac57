/*
 * Builds the frame common to the settings dialogs and holds the steps they share: saving, deciding
 * whether new values take effect now, and trying out a connection. A derived window puts its
 * fields into Body() and implements Apply(), which the apply button runs before the dialog is
 * accepted. The test connection belongs to the window and is closed when the dialog finishes.
 */
#include "server/ui/SettingsFrmBase.h"

#include "server/utils/ServerDBUtils.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::server {

QString NotConnectedText()
{
    return QStringLiteral("Соединение н") + QLatin1Char('e')
        + QStringLiteral(" установлено!\r\nПроверьте параметры и попробуйте снова!");
}

QString NotConnectedText(const QString& AMessage)
{
    return QStringLiteral("Соединение н") + QLatin1Char('e') + QStringLiteral(" установлено!\r\n") + AMessage
        + QStringLiteral("\r\n\r\nПроверьте параметры и попробуйте снова!");
}

TSettingsFrmBase::TSettingsFrmBase(
    TServerMain& AMain, const QString& ACaption, const QString& ATitle, const QString& AExplanation, QWidget* AParent)
    : QDialog(AParent, Qt::Tool)
    , CheckBtn(nullptr)
    , FMain(AMain)
{
    setWindowTitle(ACaption);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    auto* header = new QFrame(this);
    header->setAutoFillBackground(true);
    // The header needs a palette of its own, since it would otherwise take over the dialog's
    // white.
    QPalette hp = header->palette();
    hp.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    header->setPalette(hp);
    auto* hl = new QVBoxLayout(header);
    auto* title = new QLabel(ATitle, header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    hl->addWidget(title);
    hl->addWidget(new QLabel(AExplanation, header));
    outer->addWidget(header);

    FBody = new QVBoxLayout;
    FBody->setContentsMargins(12, 8, 12, 8);
    outer->addLayout(FBody, 1);

    FButtons = new QHBoxLayout;
    FButtons->setContentsMargins(12, 0, 12, 0);
    FButtons->addStretch(1);
    ApplyBtn = new QPushButton(QStringLiteral("Применить"), this);
    ApplyBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Отмена"), this);
    FButtons->addWidget(ApplyBtn);
    FButtons->addWidget(CancelBtn);
    outer->addLayout(FButtons);
    connect(ApplyBtn, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The finished signal follows both accept and reject, so a connection that a test left open
    // does not outlast the dialog's use.
    connect(this, &QDialog::finished, this, [this] { FTestConnection.Close(); });
}

QVBoxLayout* TSettingsFrmBase::Body()
{
    return FBody;
}

void TSettingsFrmBase::AddCheckButton()
{
    CheckBtn = new QPushButton(QStringLiteral("Проверить"), this);
    // Index 0 is before the stretch, so this button stands at the left edge while the other two
    // stay at the right.
    FButtons->insertWidget(0, CheckBtn);
}

// The file is written first, whoever is connected. With 3 clients and ARespectConnections set, the
// new values are therefore in the file, but the result is false and the caller must leave the
// running settings alone; without the flag the same call returns true.
bool TSettingsFrmBase::WriteAndDecide(const TServerSettings& ASettings, TSettingsParts AParts, bool ARespectConnections)
{
    if (!WriteServerSettings(ASettings, FMain.IniFileName(), TSettingsProtector(), AParts)) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Не удалось сохранить настройки в файл!"));
        return false;
    }
    if (ARespectConnections && FMain.ConnectCount() != 0) {
        QMessageBox::information(
            this, windowTitle(), QStringLiteral("Изменения вступят в силу после перезапуска сервера приложения"));
        return false;
    }
    return true;
}

bool TSettingsFrmBase::TestConnection(const QString& AParamsText, bool AClose)
{
    if (AParamsText.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), NotConnectedText());
        return false;
    }
    try {
        // An earlier test may have left the connection open (AClose false), so it is closed before
        // its type and parameters change.
        FTestConnection.Close();
        FTestConnection.SetDBType(DBTypeOfParamsText(AParamsText));
        SetConnectionParamsText(FTestConnection, AParamsText);
        FTestConnection.Open();
        // Without AClose a successful test hands the caller an open connection, which lasts until
        // the next test or the end of the dialog.
        if (AClose)
            FTestConnection.Close();
        return true;
    } catch (const std::exception& e) {
        FTestConnection.Close();
        QMessageBox::warning(this, windowTitle(), NotConnectedText(QString::fromUtf8(e.what())));
        return false;
    }
}

} // namespace ormel::server

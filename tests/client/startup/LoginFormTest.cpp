// The login window against a real ormhost: the transports' settings from "OLVLogin.ini", an
// unreachable server, a computer name that cannot be one, and the session a second connect opens.
#include "ClientFixture.h"
#include "client/startup/LoginForm.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>

using namespace ormel;
using namespace ormel::client;
using ormel::test::ClientFixture;

namespace {

// The texts of the boxes shown while AAct runs, each closed.
QStringList BoxesOf(const std::function<void()>& AAct, int ACount = 1)
{
    auto texts = std::make_shared<QStringList>();
    std::function<void(QWidget*)> answer;
    auto remaining = std::make_shared<int>(ACount);
    answer = [texts, remaining, &answer](QWidget* w) {
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(w)) {
            *texts << d->TextLabel->text();
            d->reject();
        } else
            w->close();
        if (--*remaining > 0)
            test::WhenModal(answer);
    };
    test::WhenModal(answer);
    AAct();
    return *texts;
}

} // namespace

TEST_F(ClientFixture, LoginSettingsChooseTheTransportAndDCOMWhenNoneIsChecked)
{
    const QString ini = GlobalInfo().Dirs.AppDir + QStringLiteral("OLVLogin.ini");
    struct Case {
        const char* S;
        const char* W;
        const char* D;
        const char* Checked;
    };
    for (const Case& c : {Case {"false", "false", "false", "DConnRBtn"}, Case {"TRUE", "False", "False", "SConnRBtn"},
             Case {"False", "true", "False", "WConnRBtn"}}) {
        SCOPED_TRACE(c.Checked);
        {
            QSettings s(ini, QSettings::IniFormat);
            s.setValue(QStringLiteral("Login/SConnRBtn_Checked"), QString::fromLatin1(c.S));
            s.setValue(QStringLiteral("Login/WConnRBtn_Checked"), QString::fromLatin1(c.W));
            s.setValue(QStringLiteral("Login/DConnRBtn_Checked"), QString::fromLatin1(c.D));
            s.setValue(QStringLiteral("Login/CompNameEdit_Text"), QStringLiteral("server-1"));
        }
        TLoginForm form(*FDM);
        EXPECT_TRUE(form.findChild<QRadioButton*>(QString::fromLatin1(c.Checked))->isChecked());
        EXPECT_EQ(form.CompNameEdit->text(), QStringLiteral("server-1"));
    }
}

TEST_F(ClientFixture, AnUnreachableServerOrAComputerNameWithASlashEndsTheLogin)
{
    const QString noServer = QStringLiteral("Нет соединения с сервером!\r\nПроверьте настройки подключения и попробуйте заново!");
    FRelay->SetDown(true);
    for (const QString& comp : {QStringLiteral("127.0.0.1:%1").arg(FRelay->Port()), QStringLiteral("host/1")}) {
        SCOPED_TRACE(comp.toStdString());
        TLoginForm form(*FDM);
        form.SetConnection(&FDM->SConnection, &FDM->DConnection, &FDM->WConnection);
        form.SConnRBtn->setChecked(true);
        form.CompNameEdit->setText(comp);
        bool ok = true;
        EXPECT_EQ(BoxesOf([&] { ok = form.Connect(); }), QStringList {noServer});
        EXPECT_FALSE(ok);
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_FALSE(FDM->SConnection.Connected());
        // a dotted name is the socket's address, another its host
        EXPECT_EQ(comp.contains(QLatin1Char('.')) ? FDM->SConnection.Address() : FDM->SConnection.Host(), comp);
    }
}

TEST_F(ClientFixture, ConnectingAgainClosesTheSessionAndOpensANewOne)
{
    TLoginForm form(*FDM);
    form.SetConnection(&FDM->SConnection, &FDM->DConnection, &FDM->WConnection);
    form.SConnRBtn->setChecked(true);
    form.CompNameEdit->setText(QStringLiteral("127.0.0.1:%1").arg(FSocketPort));
    ASSERT_TRUE(form.Connect());
    const QString first = GlobalInfo().RemoteSessionGUID;
    ASSERT_FALSE(first.isEmpty());
    ASSERT_TRUE(form.Connect());
    EXPECT_NE(GlobalInfo().RemoteSessionGUID, first);
    EXPECT_TRUE(Warnings.isEmpty()); // a new session, not a "restored" one
    EXPECT_TRUE(LogText().contains(QStringLiteral("DB.CloseSession завершение сессии")));
    EXPECT_EQ(FDM->CheckServerConnection(), 1);
}

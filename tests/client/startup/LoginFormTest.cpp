// The login window against a real ormhost: the transports' settings from "OLVLogin.ini", an
// unreachable server, a computer name that cannot be one, and the session a second connect opens.
#include "client/startup/LoginForm.h"
#include "ClientFixture.h"
#include "client/shell/Main.h"
#include "client/startup/AppUnLockForm.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

using namespace ormel;
using namespace ormel::client;
using ormel::test::ClientFixture;

namespace {

// The texts of the boxes shown while AAct runs, each closed.
QStringList BoxesOf(const std::function<void()>& AAct, int ACount = 1)
{
    // The list and the counter are held by shared pointers, so every copy of the callback writes
    // to the same ones. The lambda takes itself by reference because it has to name itself in
    // order to wait for a further box.
    auto texts = std::make_shared<QStringList>();
    std::function<void(QWidget*)> answer;
    auto remaining = std::make_shared<int>(ACount);
    answer = [texts, remaining, &answer](QWidget* w) {
        // Only a task dialog leaves its text in the list; another modal window is just closed. A
        // test that compares the list with expected texts therefore also checks the kind of box
        // shown.
        if (auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(w)) {
            *texts << d->TextLabel->text();
            d->reject();
        } else
            w->close();
        // With ACount 1 the counter falls to 0 at the first box and no more are awaited; with 2
        // the callback registers itself once more for the second box.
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
    // With all three flags false the form falls back to DConnRBtn. The mixed spellings "TRUE",
    // "true" and "False" check that the flags are read without regard to case.
    for (const Case& c : {Case {"false", "false", "false", "DConnRBtn"}, Case {"TRUE", "False", "False", "SConnRBtn"},
             Case {"False", "true", "False", "WConnRBtn"}}) {
        SCOPED_TRACE(c.Checked);
        {
            // The inner block ends before the form is built, because QSettings writes its pending
            // values to the file when it is destroyed and the form's constructor reads that file.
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

TEST_F(ClientFixture, TheSecondDatabaseHasItsOwnSettingsWhenItsFileIsThere)
{
    {
        TLoginForm form(*FDM);
        // isHidden() tells whether the panel itself was hidden, so it works on a form that is
        // never shown; isVisible() would be false here in either case.
        EXPECT_TRUE(form.RbPanel->isHidden()); // one database
    }
    const QString rb = GlobalInfo().Dirs.AppDir + QStringLiteral("OLVLoginRB.ini");
    {
        QSettings s(GlobalInfo().Dirs.AppDir + QStringLiteral("OLVLogin.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("Login/CompNameEdit_Text"), QStringLiteral("main-server"));
        // Creating this second file is what makes the form offer the other database. Its server,
        // transport and caption differ from the main file's, so the checks below can tell which
        // file was read.
        QSettings r(rb, QSettings::IniFormat);
        r.setValue(QStringLiteral("Login/CompNameEdit_Text"), QStringLiteral("archive-server"));
        r.setValue(QStringLiteral("Login/SConnRBtn_Checked"), QStringLiteral("True"));
        r.setValue(QStringLiteral("Login/RBRBtn_Caption"), QStringLiteral("Архив 2019"));
    }
    // LoginCommandLine is shared by the whole process, so the original is kept here and put back
    // at the end, or later tests would see this one's arguments.
    const auto arguments = LoginCommandLine;
    LoginCommandLine = [] { return QStringList {QStringLiteral("-rb")}; };
    {
        // each argument is shown; "-RB" in any case starts with the second database
        const QStringList boxes = BoxesOf([&] {
            // The box for the argument appears while the constructor runs, so the form has to be
            // built inside BoxesOf, which is already waiting for it.
            TLoginForm started(*FDM);
            EXPECT_TRUE(started.RBRBtn->isChecked());
            EXPECT_EQ(started.CompNameEdit->text(), QStringLiteral("archive-server"));
        });
        EXPECT_EQ(boxes, QStringList {QStringLiteral("-rb")});
    }
    LoginCommandLine = [] { return QStringList(); };
    {
        TLoginForm form(*FDM);
        EXPECT_FALSE(form.RbPanel->isHidden());
        // Without the argument the main database is selected at the start, even though the second
        // file exists.
        EXPECT_TRUE(form.WorkRBtn->isChecked());
        EXPECT_EQ(form.RBRBtn->text(), QStringLiteral("Архив 2019"));
        EXPECT_EQ(form.CompNameEdit->text(), QStringLiteral("main-server"));
        form.RBRBtn->click();
        // The click alone swaps the fields to the second file's values: the computer name goes
        // from "main-server" to "archive-server" and the transport to SConnRBtn.
        EXPECT_EQ(form.CompNameEdit->text(), QStringLiteral("archive-server"));
        EXPECT_TRUE(form.SConnRBtn->isChecked());
        // The test put no user name into the second file, so this is the text the form shows by
        // default.
        EXPECT_EQ(form.UserNameComboBox->currentText(), QStringLiteral("Пользователь"));
        form.UserNameComboBox->setEditText(QStringLiteral("ivanova"));
    } // saved into the second database's file
    // Read through a fresh QSettings after the form's block has ended, since the form saves its
    // fields on the way out.
    EXPECT_EQ(QSettings(rb, QSettings::IniFormat).value(QStringLiteral("Login/UserNameComboBox_Text")).toString(),
        QStringLiteral("ivanova"));
    // The caption is a setting of the file too, and saving the other fields must not lose it.
    EXPECT_EQ(QSettings(rb, QSettings::IniFormat).value(QStringLiteral("Login/RBRBtn_Caption")).toString(),
        QStringLiteral("Архив 2019"));
    LoginCommandLine = arguments;
}

TEST_F(ClientFixture, AnUnreachableServerOrAComputerNameWithASlashEndsTheLogin)
{
    const QString noServer = QStringLiteral("Нет соединения с сервером!\r\nПроверьте настройки подключения и попробуйте заново!");
    // The relay is down, so the first name is well formed but nobody answers there, while the
    // second fails by its slash. Both must end in the same message and the same state.
    FRelay->SetDown(true);
    for (const QString& comp : {QStringLiteral("127.0.0.1:%1").arg(FRelay->Port()), QStringLiteral("host/1")}) {
        SCOPED_TRACE(comp.toStdString());
        TLoginForm form(*FDM);
        // The form works on the data module's own connections, which is why the test can check the
        // outcome on FDM afterwards.
        form.SetConnection(&FDM->SConnection, &FDM->DConnection, &FDM->WConnection);
        form.SConnRBtn->setChecked(true);
        form.CompNameEdit->setText(comp);
        // Starts as true so that the false expected below can only come from Connect().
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
    // A copy is taken because the second Connect() replaces the global value.
    const QString first = GlobalInfo().RemoteSessionGUID;
    ASSERT_FALSE(first.isEmpty());
    // Called while the first session is still open: Connect() has to close that one, which the log
    // line below proves, and then leave a working connection behind.
    ASSERT_TRUE(form.Connect());
    EXPECT_NE(GlobalInfo().RemoteSessionGUID, first);
    EXPECT_TRUE(Warnings.isEmpty()); // a new session, not a "restored" one
    EXPECT_TRUE(LogText().contains(QStringLiteral("DB.CloseSession завершение сессии")));
    EXPECT_EQ(FDM->CheckServerConnection(), 1);
}

// Opening the user list reloads it from the server, the typed name kept.
TEST_F(ClientFixture, OpeningTheUserListLoadsTheUsersOfTheServer)
{
    TLoginForm form(*FDM);
    form.SetConnection(&FDM->SConnection, &FDM->DConnection, &FDM->WConnection);
    form.SConnRBtn->setChecked(true);
    form.CompNameEdit->setText(QStringLiteral("127.0.0.1:%1").arg(FSocketPort));
    form.UserNameComboBox->setEditText(QStringLiteral("adm"));
    // Neither building the form nor typing a name loads the users; the list stays empty until it
    // is opened.
    EXPECT_EQ(form.UserNameComboBox->count(), 0);
    form.show();
    form.UserNameComboBox->showPopup();
    form.UserNameComboBox->hidePopup();
    ASSERT_GT(form.UserNameComboBox->count(), 0);
    EXPECT_GE(form.UserNameComboBox->findText(QStringLiteral("admin")), 0);
    // "adm" is a prefix of "admin", so this would fail if filling the list completed the typed
    // text or selected a user.
    EXPECT_EQ(form.UserNameComboBox->currentText(), QStringLiteral("adm"));
}

TEST_F(ClientFixture, AWrongPasswordKeepsTheWindowAndTheAdministratorReachesTheMainWindow)
{
    const QString password = QStringLiteral("Пароль админа 1");
    // Gives the account a known password, so that the first press fails and the second succeeds
    // for the password alone.
    SetAdminPassword(password);
    TLoginForm form(*FDM);
    form.SetConnection(&FDM->SConnection, &FDM->DConnection, &FDM->WConnection);
    form.SConnRBtn->setChecked(true);
    form.CompNameEdit->setText(QStringLiteral("127.0.0.1:%1").arg(FSocketPort));
    form.UserNameComboBox->setEditText(QStringLiteral("admin"));
    form.PasswordEdit->setText(QStringLiteral("wrong"));
    const QStringList boxes = BoxesOf([&] { form.ConnectBtnClick(); });
    // Fatal, because the next check indexes the first box.
    ASSERT_EQ(boxes.size(), 1);
    // the server's text as it is, with its count of the attempts left
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Пользователь с таким именем и паролем не найден\r\n")))
        << boxes[0].toStdString();
    EXPECT_EQ(form.result(), 0); // still open
    ASSERT_TRUE(FDM->SConnection.Connected());
    // Kept to show below that a refused password leaves both the connection and its session in
    // place.
    const QString session = GlobalInfo().RemoteSessionGUID;

    // the second press reuses the connection and its session
    form.PasswordEdit->setText(password);
    int connects = 0;
    // The hook is set after the first press has connected, so the counter sees only attempts made
    // by the second press, and it must stay at 0.
    FDM->SConnection.SetBeforeConnect([&](rpc::TDispatchConnection&) { ++connects; });
    form.ConnectBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(connects, 0);
    EXPECT_EQ(GlobalInfo().RemoteSessionGUID, session);
    EXPECT_EQ(GlobalInfo().UserID, 1);

    TMain main(*FDM);
    main.show();
    EXPECT_EQ(main.UserStatusLabel->text(), QStringLiteral("admin"));
    // The client's idea of the user is checked above; this asks the server, which must hold the
    // same user for the session.
    EXPECT_EQ(FDM->GetDMAppServer().Get(QStringLiteral("UserID")).AsInteger(), 1);
    // Pictures are saved only when the variable names a directory; an ordinary run skips this. The
    // login form is shown first because nothing above has shown it.
    if (const QString dir = qEnvironmentVariable("ORMEL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        form.show();
        form.grab().save(dir + QStringLiteral("/login.png"));
        main.grab().save(dir + QStringLiteral("/main.png"));
    }
}

TEST_F(ClientFixture, TheLockScreenShowsTheServersReasonAndGivingUpIsConfirmed)
{
    const QString password = QStringLiteral("Пароль админа 2");
    SetAdminPassword(password);
    ConnectThroughRelay(false);
    Variant err;
    // The lock screen belongs to a user who is already logged in, so the test logs in by a direct
    // server call. A result of 0 is success, and err gives the reason otherwise.
    ASSERT_EQ(FDM->GetDMAppServer()
                  .Call(QStringLiteral("Login"), QStringLiteral("admin"), password, QStringLiteral("127.0.0.1"), QString(),
                      QStringLiteral("pc"), QStringLiteral("user"), QString(), QStringLiteral("_Socket"), err)
                  .AsInteger(),
        0)
        << err.AsString().toStdString();
    TAppUnLockFrm frm(*FDM);
    frm.show();
    // Nobody typed the name here: the form takes it from the login just made.
    EXPECT_EQ(frm.UserNameEdit->text(), QStringLiteral("admin"));
    // An empty password is refused in the same way as a wrong one, with a box and the window left
    // open.
    for (const QString& typed : {QString(), QStringLiteral("wrong")}) {
        frm.PasswordEdit->setText(typed);
        const QStringList boxes = BoxesOf([&] { frm.SaveExitBtnClick(); });
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Ошибка авторизации пользователя!\r\n\r\n"))) << boxes[0].toStdString();
        // The text must be longer than the fixed heading, which shows that a reason follows it
        // without tying the test to its wording.
        EXPECT_GT(boxes[0].size(), QStringLiteral("Ошибка авторизации пользователя!\r\n\r\n").size()); // the server's reason
        EXPECT_TRUE(frm.isVisible());
    }
    // "Закрыть", then "Нет" (closing the question counts as "Нет" too)
    EXPECT_EQ(BoxesOf([&] { frm.ExitBtn->click(); }).size(), 1);
    EXPECT_TRUE(frm.isVisible());
    frm.PasswordEdit->setText(password);
    frm.SaveExitBtnClick();
    // After two refusals and a cancelled exit the right password still unlocks, so none of those
    // steps ended the form.
    EXPECT_EQ(frm.result(), QDialog::Accepted);
    EXPECT_FALSE(frm.isVisible());
}

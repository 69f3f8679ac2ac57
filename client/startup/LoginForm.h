#pragma once
// The first window of the client, declared in the form of client/forms: the server computer and
// transport, the user list from the server, the log-in with the server's password check, and what the run
// needs from the server afterwards.
#include "rpc/DispatchConnection.h"

#include <QComboBox>
#include <QDialog>
#include <QStringList>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class QWidget;

namespace ormel::client {

class TDM;

// Who is logging in from where, as the server records it.
struct TWorkstationIdentity {
    QString LocalIP, DomainName, LocalComputerName, LocalUserName;
};
TWorkstationIdentity ReadWorkstationIdentity();

// The program's arguments the login window reads in the two-database mode ("-RB": the second
// database); tests put in their own.
extern std::function<QStringList()> LoginCommandLine;

// The user list: opening it asks the window first (the list is reloaded from the server then).
class TUserNameComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnInitPopup;
    void showPopup() override;
};

class TLoginForm : public QDialog {
public:
    explicit TLoginForm(TDM& ADM, QWidget* AParent = nullptr);
    ~TLoginForm() override; // saves the settings

    void SetConnection(
        rpc::TSocketConnection* ASConnection, rpc::TOrmelDCOMConnection* ADConnection, rpc::TWebConnection* AWConnection);

    TUserNameComboBox* UserNameComboBox;
    QLineEdit* PasswordEdit;
    QLabel* LangLabel;
    QLabel* GreenImage; // Caps Lock on
    QLabel* GrayImage; // Caps Lock off
    QWidget* ServerPanel;
    QLineEdit* CompNameEdit;
    QPushButton* CompNameBtn;
    QComboBox* ServerNameComboBox;
    QRadioButton* SConnRBtn;
    QRadioButton* WConnRBtn;
    QRadioButton* DConnRBtn;
    QWidget* RbPanel; // the two-database mode
    QRadioButton* WorkRBtn;
    QRadioButton* RBRBtn;
    QWidget* BtnPanel;
    QPushButton* ConnectBtn;
    QPushButton* ParamsBtn;
    QTimer* Timer;

    bool Connect();
    void LoadUsers();
    void ConnectBtnClick();
    void ParamsBtnClick();
    void WorkRBtnClick(); // the main database's settings
    void RBRBtnClick(); // the second database's
    void TimerTimer(); // the keyboard's layout and Caps Lock followed every second
    void UserNameComboBoxPropertiesInitPopup(); // the users reloaded before the list opens
    void ShowSettings();
    void HideSettings(bool AChanged);
    bool SettingsChanged() const;
    // The settings of the main database, or of the second one ("OLVLoginRB.ini").
    void LoadSettings(bool ASecond = false);
    void SaveSettings();

    rpc::TDispatchConnection* LoginConnection() const { return FLoginConnection; }
    // The direct database connection text the server hands a logged-in session; kept in memory only.
    const QString& ConnectionString() const { return FConnectionString; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    // The controls set up and wired after the declared components are made.
    void FormCreate();
    rpc::TDispatchConnection* ChosenConnection() const;
    QString OtherInfo() const;

public:
    void ShowKeyboardLayout();

private:
    TDM& FDM;
    bool IsSetupVisible = false;
    QString OldCompName, OldServerName;
    bool OldSConn = false, OldWConn = false;
    bool WithRB = false;
    int BigHeight = 330, SmallHeight = 235;
    rpc::TDispatchConnection* FLoginConnection = nullptr;
    rpc::TSocketConnection* LoginSConnection = nullptr;
    rpc::TWebConnection* LoginWConnection = nullptr;
    rpc::TOrmelDCOMConnection* LoginDConnection = nullptr;
    QString FConnectionString;
};

} // namespace ormel::client

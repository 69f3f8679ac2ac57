#pragma once
// The first window of the client: the server computer and transport, the user list from the server,
// the log-in with the server's password check, and what the run needs from the server afterwards.
#include "rpc/DispatchConnection.h"

#include <QDialog>

class QComboBox;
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

class TLoginForm : public QDialog {
public:
    explicit TLoginForm(TDM& ADM, QWidget* AParent = nullptr);
    ~TLoginForm() override; // saves the settings

    void SetConnection(
        rpc::TSocketConnection* ASConnection, rpc::TOrmelDCOMConnection* ADConnection, rpc::TWebConnection* AWConnection);

    QComboBox* UserNameComboBox;
    QLineEdit* PasswordEdit;
    QLabel* LangLabel;
    QLabel* CapsLabel;
    QWidget* ServerPanel;
    QLineEdit* CompNameEdit;
    QPushButton* CompNameBtn;
    QComboBox* ServerNameComboBox;
    QRadioButton* SConnRBtn;
    QRadioButton* WConnRBtn;
    QRadioButton* DConnRBtn;
    QWidget* BtnPanel;
    QPushButton* ConnectBtn;
    QPushButton* ParamsBtn;
    QTimer* Timer;

    bool Connect();
    void LoadUsers();
    void ConnectBtnClick();
    void ParamsBtnClick();
    void ShowSettings();
    void HideSettings(bool AChanged);
    bool SettingsChanged() const;
    void LoadSettings();
    void SaveSettings();

    rpc::TDispatchConnection* LoginConnection() const { return FLoginConnection; }
    // The direct database connection text the server hands a logged-in session; kept in memory only.
    const QString& ConnectionString() const { return FConnectionString; }

protected:
    void showEvent(QShowEvent* AEvent) override;

private:
    rpc::TDispatchConnection* ChosenConnection() const;
    QString OtherInfo() const;
    void ShowKeyboardLayout();

    TDM& FDM;
    bool IsSetupVisible = false;
    QString OldCompName, OldServerName;
    bool OldSConn = false, OldWConn = false;
    int BigHeight = 330, SmallHeight = 235;
    rpc::TDispatchConnection* FLoginConnection = nullptr;
    rpc::TSocketConnection* LoginSConnection = nullptr;
    rpc::TWebConnection* LoginWConnection = nullptr;
    rpc::TOrmelDCOMConnection* LoginDConnection = nullptr;
    QString FConnectionString;
};

} // namespace ormel::client

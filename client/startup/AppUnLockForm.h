#pragma once
// The unlock window of an idle workplace: the password of the logged-in user, checked by the server.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ormel::client {

class TDM;

class TAppUnLockFrm : public QDialog {
public:
    explicit TAppUnLockFrm(TDM& ADM, QWidget* AParent = nullptr);

    QLineEdit* UserNameEdit;
    QLineEdit* PasswordEdit;
    QPushButton* SaveExitBtn;
    QPushButton* ExitBtn;

    void SaveExitBtnClick();

protected:
    void showEvent(QShowEvent* AEvent) override;
    void done(int r) override; // giving up is confirmed first

private:
    TDM& FDM;
};

} // namespace ormel::client

#pragma once
// The proxy settings window: how clients reach the Internet.
#include "server/ui/SettingsFrmBase.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace ormel::server {

class TProxyFrm : public TSettingsFrmBase {
public:
    explicit TProxyFrm(TServerMain& AMain, QWidget* AParent = nullptr);

    QRadioButton* NotProxyRadioButton;
    QRadioButton* SysProxyRadioButton;
    QRadioButton* UsrSysProxyRadioButton;
    QRadioButton* ManualProxyRadioButton;
    QLineEdit* HostEdit;
    QSpinBox* PortEdit; // the edit with its up-down, 0..65535
    QLineEdit* UserEdit;
    QLineEdit* PassEdit;

    void FormShow();
    void RadioButtonClick();

protected:
    void Apply() override;

private:
    QList<QWidget*> FManualControls;
};

} // namespace ormel::server

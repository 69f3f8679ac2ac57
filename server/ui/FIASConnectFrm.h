#pragma once
// The address-register (FIAS) settings window: on or off, type, server, login, password, or a folder
// of dBase files.
#include "server/ui/SettingsFrmBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class QWidget;

namespace ormel::server {

class TFIASConnectFrm : public TSettingsFrmBase {
public:
    explicit TFIASConnectFrm(TServerMain& AMain, QWidget* AParent = nullptr);

    QCheckBox* CheckBox1;
    QComboBox* cbDBType;
    QWidget* ServerPanel;
    QLineEdit* ServerNameEdit;
    QLineEdit* DBUserNameEdit;
    QLineEdit* ServerPasswordEdit;
    QLineEdit* eDBName;
    QWidget* DirPanel;
    QLineEdit* edFIASDir;
    QToolButton* BrowseBtn;

    void FormShow();
    void cbDBTypeChange();
    void CheckBox1Click();
    void CheckBtnClick();

protected:
    void Apply() override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    TFIASDBSettings FromControls() const;
};

} // namespace ormel::server

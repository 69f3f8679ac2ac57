#pragma once
// The database settings window: type, server, login, password and database of the main database.
#include "server/ui/SettingsFrmBase.h"

#include <QComboBox>

class QLineEdit;
class QRadioButton;

namespace ormel::server {

// The database list is read from the server when the list is opened.
class TDBNameComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnInitPopup;
    void showPopup() override;
};

class TConnectFrm : public TSettingsFrmBase {
public:
    explicit TConnectFrm(TServerMain& AMain, QWidget* AParent = nullptr);

    QComboBox* cbDBType;
    QLineEdit* ServerNameEdit;
    QLineEdit* DBUserNameEdit;
    QLineEdit* ServerPasswordEdit;
    TDBNameComboBox* DBNameComboBox;
    QRadioButton* ClientKursorRB;
    QRadioButton* ServerCursorRB;

    void FormShow();
    void cbDBTypeChange();
    void CheckBtnClick();
    void FillDBNames();
    void ShowCursorChoice();

protected:
    void Apply() override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    TDataBaseSettings FromControls() const;
};

} // namespace ormel::server

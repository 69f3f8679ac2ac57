#pragma once
// The system-wide settings of the idle lock and of the failed log-in protection (one row of
// cfg.Settings); the server applies them at every log-in and writes them only for the system's
// administrators.
#include "ui/OrmelForm.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

namespace ormel::db {
class TClientDataSet;
}

namespace ormel::client::refbooks {

class TSettingsFrm : public ui::TOrmelForm {
public:
    explicit TSettingsFrm(QWidget* AParent = nullptr);

    bool Init();
    // "Применить": the editors into the row, the period's check, the save; true when saved.
    bool SaveExitBtnClick();

    db::TClientDataSet* SettingsCDS = nullptr;
    QSpinBox *AppLockTimeOutEdit = nullptr, *LimitEdit = nullptr, *PeriodEdit = nullptr;
    QCheckBox* LockedCheck = nullptr;
    QPushButton *SaveExitBtn = nullptr, *ExitBtn = nullptr;

protected:
    void closeEvent(QCloseEvent* AEvent) override;
};

} // namespace ormel::client::refbooks

#pragma once
// The names the registers and their groups have in the main window's menu, and their logical
// deletion: the rows of the register menu book, a filter of groups or registers, saved together.
#include "ui/OrmelForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace ormel::db {
class TClientDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDBTextEdit;
} // namespace ormel::ui

namespace ormel::client::details {

class TSpReestrMenuFrm : public ui::TOrmelForm {
public:
    explicit TSpReestrMenuFrm(QWidget* AParent = nullptr);
    ~TSpReestrMenuFrm() override;
    bool Init();

    QRadioButton *CBGroup = nullptr, *CBReestr = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* GridDBTableView = nullptr;
    ui::TOrmelDBTextEdit* MenuNameEdit = nullptr;
    QCheckBox* IsDelCB = nullptr;
    QPushButton *SaveBtn = nullptr, *CancelBtn = nullptr;

    void ApplyFilter();
    // "  Сохранить": the changes applied; closes when they were.
    void SaveBtnClick();
    // "  Отменить": asks before the changes are dropped.
    void CancelBtnClick();
    bool HasChanges() const;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    void ShowRow();
    db::TClientDataSet* FCDS = nullptr;
    std::unique_ptr<db::TDataSource> FDS;
    bool FClosing = false, FShowing = false;
};

} // namespace ormel::client::details

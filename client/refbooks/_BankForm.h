#pragma once
// The bank details of one owner (a subject): bank, settlement and personal accounts, recipient and
// the period of validity, in the owner's working copy of the bank details. The owner saves them with
// its own card; mode 4 (a copy of another owner) copies the other owner's details with new codes.
// While it lives the window is the module's current bank window, whose rules check the posted rows.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::refbooks {

class T_BankFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit T_BankFrm(QWidget* AParent = nullptr);
    ~T_BankFrm() override;

    bool Init(int EditMode, int Reestr, int OldDocID, db::TDataSet* CDS, db::TDataSet* CDS_);

    db::TDataSet *CDS = nullptr, *CDS_ = nullptr;
    int NewID = 0, Mode = 1;
    bool IsEvent_ = false;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    ui::TOrmelDBLookupComboBox* BankDBLEdit = nullptr;
    ui::TOrmelDataEditor *RSHDBEdit = nullptr, *LSHDBEdit = nullptr, *PoluchMemo = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *BankBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

    void CanEdit();
    bool AddBtnClick();
    bool DelBtnClick();
    bool BankBtnClick();
    bool OkBtnClick();
    bool ViewMode() const { return Mode == 1 || Mode == 7; }

    // The rules' view of the window.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return IsEvent_; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString& AName) override;
    db::TDataSet* DataSet(const QString& AName) override;

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    // The rows of the owner ACopyFrom copied to the current owner, each with a new code.
    void CopyFrom(int AOldDocID);
    std::unique_ptr<db::TDataSource> FDS;
};

} // namespace ormel::client::refbooks

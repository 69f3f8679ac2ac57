#pragma once
// The operators of a premises' capital-repair contributions: which operator collected them in which
// period, and the premises' personal account with it. Opened from the contributions page of the
// premises card; saved on "Выполнить".
#include "client/datamodule/OwningWindows.h"
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::payments {

class T_krObjFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit T_krObjFrm(QWidget* AParent = nullptr);
    ~T_krObjFrm() override;
    // The premises, the card's mode (4: a copy of OldDocID) and the card's register.
    bool Init(int Obj_ID, int Mode, int Reestr, int OldDocID);
    void CanEdit(bool AJustAdded = false);
    void AddClick();
    void DelClick();
    void ChooseOperatorClick();
    // Posts and saves; false keeps the window open (the refusal shown).
    bool OkClick();
    Variant WindowValue(const QString& AName) const;

    db::TDataSet* CDS = nullptr;
    int Obj_ID = 0, Mode = 1, Reestr = 0, krReestr = 0;
    bool ReadOnlyFlag = false;
    datasets::IOwningWindow* Old_Frm = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    ui::TOrmelDBLookupComboBox* krSpSubjDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatEdit = nullptr, *AccountEdit = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *SprBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

    // IOwningWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return true; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString& AName) override;
    void RefreshCommands(const QString&) override { CanEdit(); }

protected:
    void closeEvent(QCloseEvent* AEvent) override;

private:
    // the operators of the card's register when the list drops down
    void SetLookupFilter();
    std::unique_ptr<TOrmelClientDataSet> FData, FOperators;
    std::unique_ptr<db::TDataSource> FDS;
    bool FSaved = false;
};

} // namespace ormel::client::payments

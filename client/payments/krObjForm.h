#pragma once
// The operators of a premises' capital-repair contributions: which operator collected them in which
// period, and the premises' personal account with it. Opened from the contributions page of the
// premises card and saved on "Выполнить"; or the object card's own sub-form over the card's rows
// ("krObj"), which the card saves with itself.
#include "client/datamodule/OwningWindows.h"
#include "core/Variant.h"
#include "ui/OrmelCardForm.h"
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

class T_krObjFrm : public ui::TOrmelForm, public ui::IOrmelDetailForm, public datasets::IOwningWindow {
public:
    explicit T_krObjFrm(QWidget* AParent = nullptr);
    ~T_krObjFrm() override;
    // The premises, the card's mode (4: a copy of OldDocID) and the card's register.
    bool Init(int Obj_ID, int Mode, int Reestr, int OldDocID);
    // The card's sub-form ("krObj"): the card's rows in the card's mode (2 for a copy initialised again),
    // "Выполнить" keeps them for the card's save.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void CanEdit(bool AJustAdded = false);
    void AddClick();
    void DelClick();
    void ChooseOperatorClick();
    // Posts and saves; false keeps the window open (the refusal shown).
    bool OkClick();
    Variant WindowValue(const QString& AName) const;

    db::TDataSet* CDS = nullptr;
    int Obj_ID = 0, Mode = 1, Reestr = 0, krReestr = 0;
    bool ReadOnlyFlag = false, OnCard = false;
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
    // the register's capital-repair register and whether the rows may change
    void Setup(int AMode, int AReestr);
    // the grid and the operators' list over CDS, the copied rows of a new object, the buttons
    bool ShowRows(int AMode, int AOldDocID);
    // the operators of the card's register when the list drops down
    void SetLookupFilter();
    std::unique_ptr<TOrmelClientDataSet> FData, FOperators;
    std::unique_ptr<db::TDataSource> FDS;
    bool FSaved = false;
    Variant FCardKey; // the record the card's rows were shown for
};

} // namespace ormel::client::payments

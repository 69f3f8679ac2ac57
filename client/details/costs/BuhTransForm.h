#pragma once
// The budget-accounting postings of one record of an analytic block (T_buhTransFrm, "Бухгалтерская
// информация"): an accrual or payment, a payment-journal row, a treasury cost, an object, a contract or a
// subject. A viewer: whatever mode its caller asks, nothing is edited here.
#include "client/datamodule/OwningWindows.h"
#include "ui/OrmelForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStyleOptionViewItem;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::details {

class T_buhTransFrm : public ui::TOrmelForm, public datasets::IOwningWindow {
public:
    explicit T_buhTransFrm(QWidget* AParent = nullptr);
    ~T_buhTransFrm() override;

    // The postings of the analytic record, each ID 0 when not given; opened for viewing.
    bool Init(int AForKazna_ID, int AObj_ID, int AArenda_ID, int ASubj_ID, int AKey_ID, bool AEditMode, int AUNPReestr,
        int AReestr, db::TDataSet* AKeyCDS, db::TDataSet* ATrans);
    // The conditions of the postings shown, in their order.
    static QString BuildWhere(
        int AForKazna_ID, int AObj_ID, int AArenda_ID, int ASubj_ID, int AKey_ID, int AUNPReestr, int AObjectsReestr);
    // A row's look by its state and reversal mark.
    static void PaintRow(const QString& AState, bool AStorn, QStyleOptionViewItem& AOption);
    void RefreshBtnClick();
    void ArendaBtnClick();
    void RefreshControls();

    db::TDataSet* CDS_ = nullptr; // the postings
    db::TDataSet* KeyCDS = nullptr; // the analytic records the journal belongs to
    int Key_ID = 0, Subj_ID = 0, Obj_ID = 0, Arenda_ID = 0, ForKazna_ID = 0, UNPReestr = 0;
    QString KBKLabel;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* Grid = nullptr;
    ui::TOrmelDataEditor *DatEdit = nullptr, *DatIspEdit = nullptr, *DTEdit = nullptr, *KTEdit = nullptr, *SummaEdit = nullptr,
                         *KBKEdit = nullptr, *StateEdit = nullptr, *NameEdit = nullptr, *PrimEdit = nullptr, *SubjEdit = nullptr,
                         *DogNumEdit = nullptr, *DogDatEdit = nullptr;
    QCheckBox* StornCB = nullptr;
    QLineEdit* DocInfoEdit = nullptr; // "Основание", kept by the postings' rules
    QLabel* KBKLbl = nullptr;
    QWidget *SubjPanel = nullptr, *ArendaPanel = nullptr;
    QPushButton *AddBtn = nullptr, *DelBtn = nullptr, *RefreshBtn = nullptr, *SaveBtn = nullptr, *CancelBtn = nullptr,
                *ArendaBtn = nullptr;

    // What the dataset rules ask of the window.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString&) const override { return false; }
    void FocusEditor(const QString&) override { }
    void RefreshCommands(const QString&) override { RefreshControls(); }
    void SetValue(const QString& AName, const Variant& AValue) override;

protected:
    // Maximised the first time it is shown on this computer; a minimised one comes back.
    void showEvent(QShowEvent* AEvent) override;

private:
    db::TDataSource* FDS = nullptr;
    int FReestr = 0;
    bool FIsEvent = false;
    bool FRegistered = false;
};

} // namespace ormel::client::details

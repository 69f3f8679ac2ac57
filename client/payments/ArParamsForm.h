#pragma once
// Two small dialogs over the owner card's own record, opened from the accruals form: the contract's
// start of accruals and no-penalty flag, and the "closing" of a debtor on a contract or, per subsystem,
// on a subject. Neither saves: "Выполнить" leaves the edits in the card's dataset, which the card saves;
// the caller undoes them through the dataset's savepoint when the dialog is left otherwise.
#include "ui/OrmelForm.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace ormel::db {
class TDataSet;
class TDataSource;
} // namespace ormel::db

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::payments {

class T_ArParamsFrm : public ui::TOrmelForm {
public:
    explicit T_ArParamsFrm(QWidget* AParent = nullptr);
    ~T_ArParamsFrm() override;
    bool Init(db::TDataSet* CDS, int Mode);
    void OkClick();

    db::TDataSet* CDS = nullptr;
    int Mode = 1;
    ui::TOrmelDataEditor *NachBegDatEdit = nullptr, *NoPenjaCB = nullptr, *BegDatEdit = nullptr, *PlanEndDatEdit = nullptr,
                         *EndDatEdit = nullptr;
    QGroupBox* PeriodGroup = nullptr;
    QPlainTextEdit* InfoMemo = nullptr;
    QLabel* NoPenjaLabel = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

private:
    std::unique_ptr<db::TDataSource> DS;
};

class T_DolgFrm : public ui::TOrmelForm {
public:
    explicit T_DolgFrm(QWidget* AParent = nullptr);
    ~T_DolgFrm() override;
    bool Init(db::TDataSet* CDS, int Mode, int Reestr);
    // false while a ticked group lacks its date, user or reason (the dialog stays open)
    bool OkClick();

    db::TDataSet* CDS = nullptr;
    int Mode = 1;
    int Reestr = 0;
    bool AdmWithSp = false;

    // one group of a "closed" flag with its date, user, note and (on a subject) reason or (on a
    // contract) the print date of the notice
    struct TGroup {
        QGroupBox* Panel = nullptr;
        const char* Prefix = ""; // "", "N", "L"
        const char* Flag = ""; // IsDolg, NIsDolg, LIsDolg
        const char* Table = ""; // the rights' table
        QCheckBox* Check = nullptr;
        ui::TOrmelDataEditor *Dat = nullptr, *User = nullptr, *Prim = nullptr, *Reason = nullptr, *PrintDat = nullptr;
        QPushButton* ReasonBtn = nullptr;
        bool Editable = false;
    };
    TGroup DolgPanel, NDolgPanel, LDolgPanel;
    QGroupBox *ODolgPanel = nullptr, *ArDolgPanel = nullptr;
    ui::TOrmelDataEditor *ODolgEdit = nullptr, *ArDolgEdit = nullptr;
    QPushButton *ArDogBtn = nullptr, *OkBtn = nullptr, *CancelBtn = nullptr;

private:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;
    // The group's lists, its reason's book button and its check's handler.
    void SetUpGroup(TGroup& AGroup, const QString& AReasonCaption);
    void Unbind(TGroup& AGroup);
    void Checked(TGroup& AGroup, bool AOn);
    bool CheckGroup(const TGroup& AGroup, bool AReason);
    std::unique_ptr<db::TDataSource> DS;
    bool FShowing = false;
};

// The dialogs as the accruals form opens them, over the card's dataset; the edits stay when confirmed
// and go back to the savepoint otherwise (not in the viewing modes 1 and 7).
bool ShowArParamsFrm(db::TDataSet* ACDS, int AMode, QWidget* AOwner);
bool ShowDolgFrm(db::TDataSet* ACDS, int AMode, int AReestr, QWidget* AOwner);

} // namespace ormel::client::payments

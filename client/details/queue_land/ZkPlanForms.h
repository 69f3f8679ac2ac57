#pragma once
// The yearly plans of municipal land control: the register of plans (to view, or to choose one) and the
// card of one plan on the register's rows.
#include "client/forms/CardForm.h"
#include "ui/OrmelForm.h"

#include <QColor>

class QLabel;
class QPushButton;
class QStatusBar;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::details {

// May the user edit or add plans of the inspection register (the land-control table)?
bool CanEditZkPlanReestr(int AReestrID);
// May the user add plans to any register?
bool CanAddZkPlans();
// The text colour of a plan's row by its state (approved green, 3 and 4 blue, 5 brown); none for the rest.
QColor ZkPlanStateColor(int AState);

class TzkPlanCardFrm : public forms::TCardForm {
public:
    explicit TzkPlanCardFrm(QWidget* AParent = nullptr);
    static const forms::TCardDecl& Declaration();
    // Modes 1 view, 2 edit (view without the right), 3 add; the dataset is the register's.
    bool Init(db::TDataSet* ACDS, int AMode);
    void SaveBtnClick() override;
    void EditBtnClick() override { Init(CDS, 2); }
    void AddBtnClick() override { Init(CDS, 3); }
    void ExitBtnClick() override { close(); }
    void PrintBtnClick() override;

    ui::TOrmelDataEditor *YearEdit = nullptr, *NumEdit = nullptr, *DatEdit = nullptr, *PrimEdit = nullptr;
    ui::TOrmelDBLookupComboBox *PeriodEdit = nullptr, *ReestrEdit = nullptr, *StateEdit = nullptr;
    QLabel* PeriodLbl = nullptr;
    QWidget* MainPanel = nullptr;

protected:
    QString CardCaption() const override;
    void InitNewRecord() override;
    void AfterReInitCanCard(bool AFullReInit) override;

private:
    bool FRight = false;
};

class TzkPlanSpisFrm : public ui::TOrmelForm {
public:
    explicit TzkPlanSpisFrm(QWidget* AParent = nullptr);
    bool Init(bool ForChoose);
    void Load();
    void OpenCard(int AMode);
    void ChooseBtnClick();

    bool ForChoose = false;
    db::TDataSet* CDS = nullptr; // the data module's plans
    QPushButton *CardBtn = nullptr, *AddBtn = nullptr, *RefreshBtn = nullptr, *PrintBtn = nullptr, *ChooseBtn = nullptr;
    ui::TOrmelGrid* Grid = nullptr;
    ui::TOrmelGridDBTableView* View = nullptr;
    QStatusBar* StatusBar = nullptr;
    QLabel* StatusCountPanel = nullptr;

private:
    bool FColumnsApplied = false;
};

} // namespace ormel::client::details

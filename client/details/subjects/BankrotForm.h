#pragma once
// The bankruptcy history of a subject (T_BankrotFrm, alias "Bankrot"): its procedures, each with its
// stages, the court hearings of a stage and the creditors' meetings; the subject's current bankruptcy
// state follows the procedure in force today.
#include "client/details/attributes/TimeSlicedForm.h"
#include "client/forms/DialogDecl.h"

#include <memory>

class QTabWidget;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelClientDataSet;
}

namespace ormel::client::details {

// The dialogs "Укажите состояние банкротства" and "Укажите стадию банкротства": a state (stage) with the
// period it starts; OK refuses an empty choice and asks about an empty begin.
class TBankrotPeriodDlg : public forms::TDialogForm {
public:
    TBankrotPeriodDlg(bool AStage, QWidget* AParent = nullptr);
    ~TBankrotPeriodDlg() override;
    static const forms::TDialogDecl& StateDecl();
    static const forms::TDialogDecl& StageDecl();
    db::TDataSet& Values() const;
    ui::TOrmelDBLookupComboBox* KindEdit = nullptr;
    ui::TOrmelDataEditor *BegEdit = nullptr, *EndEdit = nullptr;

protected:
    bool OkBtnClick() override;

private:
    bool FStage;
    std::unique_ptr<TOrmelClientDataSet> FValues;
};

class T_BankrotFrm : public TTimeSlicedForm {
public:
    explicit T_BankrotFrm(QWidget* AParent = nullptr);
    ~T_BankrotFrm() override;
    static const TTimeSlicedDecl& Decl();

    // What a period dialog gave.
    struct TChoice {
        int Kind = 0;
        TDateTime Beg, End;
    };

    void AddStepBtnClick();
    void DelStepBtnClick();
    void AddSKBtnClick();
    void DelSKBtnClick();
    void AddConvBtnClick();
    void DelConvBtnClick();
    // The stage the next one follows: the greatest kind in dataset order, the latest key among equals.
    int FindLastStageID();
    // The subject's SpBankrotState_ID: the state of the procedure in force today, else Null.
    void SynchronizationSpBankrotState();
    void RefreshControls() { CanEdit(false); }
    void _CanEdit(bool = false);
    // A subject of the subjects list (SRO, manager, main creditor) into the stage.
    void ChooseSubject(const char* AIDField, const char* ANameField);
    void StepDocChoiceClick();
    void StepDocDeleteClick();

    db::TDataSet* _BankrotStepCDS = nullptr;
    db::TDataSet* _BankrotStepConvCDS = nullptr;
    db::TDataSet* _BankrotSKCDS = nullptr;

    // procedure
    ui::TOrmelDBLookupComboBox *StateDBLEdit = nullptr, *ResponsibleDBLEdit = nullptr;
    ui::TOrmelDataEditor *DeloNumDBEdit = nullptr, *BegBankrEdit = nullptr, *EndBankrEdit = nullptr, *PrimBankrEdit = nullptr;
    QPushButton* StateBtn = nullptr;
    QTabWidget *BankrotPages = nullptr, *StepPages = nullptr;
    QWidget *StepsTab = nullptr, *SKTab = nullptr, *CommonTab = nullptr, *ReestrTab = nullptr, *MassTab = nullptr;
    // stage
    ui::TOrmelGrid *StepGrid = nullptr, *ConvGrid = nullptr, *SKGrid = nullptr;
    QPushButton *AddStepBtn = nullptr, *DelStepBtn = nullptr, *AddConvBtn = nullptr, *DelConvBtn = nullptr, *AddSKBtn = nullptr,
                *DelSKBtn = nullptr, *BankrotBtn = nullptr, *OrgBtn = nullptr, *ManagerBtn = nullptr, *KreditorBtn = nullptr,
                *StepDocBtn = nullptr, *StepDocDelBtn = nullptr;
    ui::TOrmelDBLookupComboBox* BankrotDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr, *OrgIDEdit = nullptr, *OrgNameEdit = nullptr,
                         *ManagerIDEdit = nullptr, *ManagerNameEdit = nullptr, *KreditorIDEdit = nullptr,
                         *KreditorNameEdit = nullptr, *StepDocEdit = nullptr, *StepPrimEdit = nullptr, *PubNumEdit = nullptr,
                         *PubDatEdit = nullptr, *PubSMIEdit = nullptr, *Summ1Edit = nullptr, *Summ2Edit = nullptr,
                         *Summ3Edit = nullptr, *SummAllEdit = nullptr, *KolvoEdit = nullptr, *ReestrPrimEdit = nullptr,
                         *DvigSumEdit = nullptr, *DvigPrimEdit = nullptr, *NedvigSumEdit = nullptr, *NedvigPrimEdit = nullptr,
                         *ZemSumEdit = nullptr, *ZemPrimEdit = nullptr, *DebitSumEdit = nullptr, *DebitPrimEdit = nullptr,
                         *ZalogSumEdit = nullptr, *ZalogPrimEdit = nullptr;
    // hearing
    ui::TOrmelDataEditor *ConventionDatDBEdit = nullptr, *ConventionQEdit = nullptr, *ConvPrimEdit = nullptr;
    // meeting
    ui::TOrmelDBLookupComboBox* SKBankrotDBLEdit = nullptr;
    ui::TOrmelDataEditor *SKPlanDatEdit = nullptr, *SKDatEdit = nullptr, *SKMembersEdit = nullptr, *SKResultEdit = nullptr,
                         *SKPovestkaEdit = nullptr, *SKPrimEdit = nullptr;

    void RefreshCommands(const QString& AName) override;
    void SaveExitBtnClick() override;

protected:
    void AfterOpen() override;
    void BeforeAdd() override;
    bool AddAllowed() override;
    void FillNewRow(bool) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool CopyRow(const db::TDataSet&) const override { return false; } // a copied subject starts without procedures
    QString FirstEditor() const override { return QStringLiteral("DeloNumDBEdit"); }

private:
    // The dialog with its proposals; false when cancelled.
    bool AskPeriod(bool AStage, int AProposedKind, TDateTime AProposedBeg, TChoice& AOut);
    // Steps 5 and 6 of adding: the open previous row closed the day before; false when the user stops.
    bool ClosePrevious(db::TDataSet& ARows, const TChoice& AChoice);
    void FollowProcedure();
    void FollowStage();

    TChoice FChoice;
    db::TDataSource *FStepDS = nullptr, *FConvDS = nullptr, *FSKDS = nullptr, *FMainDS = nullptr, *FStepMoveDS = nullptr;
};

} // namespace ormel::client::details

#pragma once
// The capital-repair contributions of a premises (embedded in the object card's "Кап. ремонт" page):
// the accruals, payments and other operations of the premises (on a building's card, of all its
// premises) in one capital-repair register, the editors of the current one, and the contribution and
// penalty balances a thread of its own reads from the database. The rows are a working copy of the
// data module's krNachPlatCDS_ registered with the card and saved with it in its one call.
#include "client/datamodule/OwningWindows.h"
#include "client/payments/NachPlatFrame.h"
#include "client/services/core/StoredProcs.h"
#include "core/Currency.h"
#include "ui/OrmelCardForm.h"

#include <QColor>
#include <QString>
#include <QThread>
#include <atomic>
#include <vector>

class QLineEdit;

namespace ormel::client::payments {

class T_krNachPlatFrm;

// The look of a contribution row: font colour by main kind and type, background by register and state.
TNachPlatRowLook krNachPlatRowLook(int AMainKind, int AType, int AState, int ARowReestr, int AFormReestr);

// The texts the totals thread reads: the contribution balance (sign turned: a debt shows negative)
// and the penalty a compute-only run would accrue today.
QString krDolgSQL(int AKrReestr, int AObjID, int AOperator, int ASubjID, const QString& ADate);
QString krPenjaSQL(int AKrReestr, int AObjID, int AOperator, const QString& ADate, int AUserID);

// Reads the two balances on a connection of its own and hands them to the form on the main thread.
class TkrNPRefreshItogThread : public TNachPlatItogThread {
public:
    TkrNPRefreshItogThread(T_krNachPlatFrm* AForm, int AObjID, int AOperator, int ASubjID, int AKrReestr, int AUserID);
    T_krNachPlatFrm* krNPFrm;
    int Obj_ID, krSpSubj_ID, Subj_ID, krReestr, User_ID;
    Currency ItogSum1, ItogSum2;
    QString ErrorText; // kept for a look in a debugger, never shown

protected:
    void run() override;
};

class T_krNachPlatFrm : public TNachPlatFrame, public ui::IOrmelDetailForm, public datasets::IOwningWindow {
public:
    explicit T_krNachPlatFrm(QWidget* AParent = nullptr);
    ~T_krNachPlatFrm() override { StopThreads(); }

    // The object card's entry under the alias "krNachPlat".
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AObj_ID, int ASubj_ID, int AEditMode, int AkrReestr, int AReestr,
        forms::TCardForm* ACard);
    void CanEdit(int AMainNPType = 0, bool AfterAdd = false, int AkrSpNPType_ID = 0) override;
    void RefreshItog() override;
    void RefreshSubjFilter();
    void RefreshCard(int SaveID);
    bool CheckChange();
    bool ConfirmCardSaved();
    int GetCurrentKrSpSubjID() const;
    bool ValidateNachPeriod(
        const Variant& AType, const Variant& APeriod, QString& AError, int AObjID, const Variant& AYear) const;

    // Commands.
    bool AddOperation() override;
    void DeleteOperations() override;

    // IOwningWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString& AName) override { FocusNamedEditor(AName); }
    void RefreshCommands(const QString& AName) override { RunNamedCommand(AName); }
    void SetValue(const QString& AName, const Variant& AValue) override;

    // Called on the main thread by the totals thread.
    void ShowItog(TkrNPRefreshItogThread* AThread);

    // State.
    int Obj_ID = 0, krReestr = 0, Reestr = 0;
    int TekObjID = -1, TekkrReestr = -1;
    std::vector<TkrNPRefreshItogThread*> ThreadList;
    Currency Itog1, Itog2;
    // The operator periods of the premises (its own and its building's), newest first.
    struct TOperator {
        int krSpSubj_ID = 0, Subj_ID = 0;
        QString SubjName;
        TDateTime BegDat, EndDat;
    };
    std::vector<TOperator> Operators;

    // Components.
    QWidget* PPPanel = nullptr;
    QLineEdit *ItogSum1Edit = nullptr, *ItogSum2Edit = nullptr;
    ui::TOrmelDBLookupComboBox *krNPTypeDBLEdit = nullptr, *PeriodDBLEdit = nullptr;
    ui::TOrmelDataEditor *DatDBEdit = nullptr, *GodDBEdit = nullptr, *SummaDBEdit = nullptr, *SummaPrimDBEdit = nullptr,
                         *AddSummaDBEdit = nullptr, *AddSummaPrimDBEdit = nullptr, *FullSummaDBEdit = nullptr,
                         *IsManualDBEdit = nullptr, *IsBlockedDBEdit = nullptr, *PrimDBEdit = nullptr, *ObjIDDBEdit = nullptr,
                         *AdrStrDBEdit = nullptr, *PPNumDBEdit = nullptr, *PPSummaDBEdit = nullptr, *PPDatDBEdit = nullptr,
                         *PPOnDatDBEdit = nullptr;
    QAction *krObjN = nullptr, *FixOperN = nullptr, *AutoNachN = nullptr, *AutoNachPenjaN = nullptr, *ShowPlatSep = nullptr,
            *ShowPlatN = nullptr, *ExportN = nullptr;

protected:
    void RefreshRows(int ASaveID) override { RefreshCard(ASaveID); }
    void RunOperation(QAction* AAction) override;

private:
    bool FFieldRules = false;
    bool ReopenRows();
    void ApplyColumns();
    void LoadOperators();
    int RowMainKind() const;
    void StopThreads() { StopAll(ThreadList); }
    void FieldChanged(const QString& AField);
    void FillAccrualDefaults();
};

} // namespace ormel::client::payments

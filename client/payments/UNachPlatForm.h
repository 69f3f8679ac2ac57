#pragma once
// The accruals and payments of one contract (embedded in the lease card's "Платежи" page) or of one
// subject in a payment register (embedded in the subject card under its alias). The list shows the
// operations of the register, the editors below it edit the current one, the totals box on the right
// is filled by a thread of its own on a direct database connection. The rows are a working copy of
// the data module's UNachPlatCDS_ registered with the card: they are saved with the card in its one
// call, through the database's own procedure.
#include "client/datamodule/OwningWindows.h"
#include "client/payments/NachPlatFrame.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/money/PlatRec.h"
#include "core/Currency.h"
#include "ui/OrmelCardForm.h"

#include <QColor>
#include <QString>
#include <QThread>
#include <array>
#include <atomic>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ormel::client::payments {

class T_UNachPlatFrm;

// The payment register each subject-card alias selects; 0 for an alias the form does not serve.
int UNachPlatAliasReestr(const QString& AAlias);

// A benefit still to accrue after the live accruals of the rows: the rows' amounts (in the list's
// order) are taken off until the rest goes below zero; nothing (0) when none remains.
struct TBenefitRow {
    int State = 0, MainKind = 0;
    Currency Summa;
};
Currency BenefitRemainder(Currency ABenefit, const std::vector<TBenefitRow>& ARows);

// The look of a grid row: font colour by main kind and type, background by register and state, italic for
// the benefit types.
TNachPlatRowLook UNachPlatRowLook(int AMainKind, int AType, int AState, int ARowReestr, int AFormReestr);

// One total of the box: its caption ("-" hides it) and amount.
struct TItogValue {
    QString Caption;
    Currency Value;
};

// Computes the ten totals on its own connection and hands them to the form on the main thread.
class UNPRefreshItogThread : public TNachPlatItogThread {
public:
    UNPRefreshItogThread(T_UNachPlatFrm* AForm, int AArendaID, int ASubjID, int AUNPReestr, bool AIsCredit);
    T_UNachPlatFrm* UNPFrm;
    int Arenda_ID, Subj_ID, UNPReestr;
    bool IsCredit;
    bool WithPenja = true; // the register has a penalty run: column 6 is computed
    std::array<Currency, 10> ItogSum {};
    // Makes the columns' texts on the main thread, before start: the thread then only reads its
    // connection, and may start while the form reads its rows.
    void Prepare();

protected:
    void run() override;

private:
    bool Prepared = false;
    std::vector<int> Plain, Penalty; // the columns read together, and the penalty estimates after them
    std::vector<QString> PlainSQL, PenaltySQL, Together;
    QString DebtsWith;
};

// Why an existing operation may not take another type (empty when it may): the main kind stays within
// its group, and the separate penalty code flag stays unless the constant allows otherwise.
QString UNPTypeChangeError(
    int AOldMainKind, int ANewMainKind, const QString& AOldPenjaKBK, const QString& ANewPenjaKBK, bool AAllowOtherKBK);
// The balance line (ForNach_ID) a totals column passes to its text.
int ItogColumnLine(int AColumn, bool ACredit);
// The thread priority of a normalised priority setting (below normal unless it names another).
int ItogThreadPriority(const QString& APriority);

class T_UNachPlatFrm : public TNachPlatFrame, public ui::IOrmelDetailForm, public datasets::IAccrualsWindow {
public:
    explicit T_UNachPlatFrm(QWidget* AParent = nullptr);
    ~T_UNachPlatFrm() override { StopThreads(); }

    // The entry of the cards: a lease card (alias "UNachPlat") or the subject card under its alias.
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The full initialisation with the card's datasets; the mode is the card's.
    void Init(db::TDataSet* ACDS, db::TDataSet* ACDS_, db::TDataSet* ADocCDS_, int AReestr, int AUNPReestr, int AEditMode,
        int ASubj_ID, int AArenda_ID, db::TDataSet* AArSubjCDS_, forms::TCardForm* AInitCardFrm);
    // Which editors, buttons and menu items are usable for the current row; 0/false from the row.
    void CanEdit(int AMainNPType = 0, bool AfterAdd = false, int ASpUNPType_ID = 0) override;
    void RefreshItog() override;
    void RefreshCard(int SaveID, bool CheckChanges);
    void RefreshSubjFilter(db::TDataSet* AArSubjCDS_);
    void InitDoneUNachPlatCB();
    bool GetPeriodPanelVisible(int AMainNPType, int ASpUNPType_ID) const;
    bool ValidateNachPeriod(const Variant& VarUNPType, const Variant& VarPeriod, const Variant& VarGod,
        const Variant& VarArendaID, QString& AError) const;
    bool ValidateChangeState(int NewSpID, QString& ErrMsg);
    // The recalculation notice of penalties after a change or deletion; the gathered notices back.
    QString CheckNeedRecalcPenja(bool IsDel, int SaveID, int ASpUNPType_ID, int ASpUNPState_ID, const TDateTime& ADat,
        const QString& MsgStr, const std::vector<int>* SelList);
    // Moves the rows of OldSubj (0: every row not yet of NewSubj) to another subject once the user agrees
    // (IsMust: the move is needed); false when the user declines or the move fails.
    bool ChangeSubj(int OldSubj, int NewSubj, const QString& NewSubjName, bool IsMust) override;
    // The current row moved to another main subject, previous or liquidated tenant of the contract, chosen in
    // the subjects' list of the contract's own, once the user confirms; the row is saved with the card.
    void MoveRowToSubject();
    // The contract is kept in the outside register's lease view, whose rows keep their subject.
    bool InOutsideRegisterView() const;
    void ChangeReestr(int NewReestr, bool WithMsg);

    // Commands.
    bool AddOperation() override;
    // The payment journal filtered to what this contract or subject may take (register 245 for
    // fines); the chosen distribution saved or added as rows. True when something was taken.
    bool AddPlatFromJournal(bool AFines);
    // The journal of all registers at the row's payment document (AAll: only documents distributed to
    // this contract or subject); a distribution chosen there is taken as from the add item.
    bool ShowPlatInJournal(bool AAll);
    // The accounting transactions or the export journal of the state payment system, of the current
    // row or (AAll) of every row of the list.
    void ShowRowTrans(bool AAll);
    void ShowRowUIN(bool AAll);
    // The rows of a chosen distribution: one per part with an amount; how many were added.
    int AddPlatRecRows(const services::TPlatRec& ARec);
    // A row of the list that already holds the record's accrual of other income (contract, kind, sum,
    // date and, when the record has one, document number).
    bool HasAccrualRow(const services::TPlatRec& ARec, bool AInLease) const;
    void DeleteOperations() override;
    // The editors' rules for the row being edited: an accrual's due date, period and year (type chosen: the
    // missing ones from the contract's scheme), its accrual date, an auction payment's due date from the
    // contract's date, the budget code a type wants. FieldChanged runs the rule of a field the user changed
    // through its editor.
    void FieldChanged(const QString& AField);
    void FillAccrualDates(bool ATypeChosen);
    void SetDatNach();
    void FillAuctionDueDate();
    void SetKBKForType();
    // The chosen state for every selected row the rules let have it; false when cancelled.
    bool SetMultiState(int AState);

    // IOwningWindow / IAccrualsWindow.
    bool Visible() const override { return isVisible(); }
    bool IsEvent() const override { return FIsEvent; }
    bool Flag(const QString& AName) const override;
    void FocusEditor(const QString& AName) override { FocusNamedEditor(AName); }
    void RefreshCommands(const QString& AName) override { RunNamedCommand(AName); }
    db::TDataSet* CardDataSet() override { return CDS; }
    db::TDataSet* CheckDataSet() override { return FChecks; }
    // the card's rows that follow a document saved elsewhere
    db::TDataSet* DataSet(const QString& AName) override { return AName == QLatin1String("DocsLinkCDS") ? DocsLinkCDS : nullptr; }
    void SetUNPAr(bool AValue) override { FUNPAr = AValue; }
    bool UNPAr() const override { return FUNPAr; }
    bool WithKBK() const override { return FWithKBK; }
    QString KBKLabel() const override { return FKBKLabel; }
    void SetAfterAppend(bool AValue) override { IsAfterAppend = AValue; }
    void SetNeedRefreshCard(bool AValue) override { NeedRefreshCard = AValue; }
    bool PeriodPanelVisible(int32_t AMainKind, int32_t AUNPType) const override
    {
        return GetPeriodPanelVisible(AMainKind, AUNPType);
    }
    bool CheckSaldoDat(TDateTime SaldoDat) const override;
    void CheckNeedRecalcPenja() override;
    bool DoneUNachPlatOpen() const override;
    bool MultiChangingState() const override { return IsMultiChangingState; }
    bool MultiChangingStateAsked() const override { return IsMultiChangingStateDoneUNachPlatAsked; }
    void SetMultiChangingStateAsked(bool AValue) override { IsMultiChangingStateDoneUNachPlatAsked = AValue; }

    // Called on the main thread by the totals thread.
    // The boxes after a column of the run (AFinal: its last); nothing from a run replaced since.
    void ItogDone(UNPRefreshItogThread* AThread, bool AFinal);

    // State.
    db::TDataSet *DocCDS_ = nullptr, *DocsLinkCDS = nullptr;
    QString DetailAlias;
    int Reestr = 0, UNPReestr = 0, Arenda_ID = 0;
    // the table kind of the card's register: 3 a subject card, 4 a lease card, 5 a land-lease card
    int SysTableID = 0;
    int TekUNPReestr = -1, TekArendaID = -1;
    bool TekShowAll = false, ShowAllFlag = true;
    bool IsCredit = false, IsFirstCheckGISGMP = true;
    bool IsMultiChangingState = false, IsMultiChangingStateDoneUNachPlatAsked = false;
    bool NeedRefreshCard = false;
    int MainSubjID = 0;
    std::vector<UNPRefreshItogThread*> ThreadList;
    std::array<TItogValue, 10> Itog;
    struct TSubj {
        int ID = 0;
        QString Name;
        int Type = 0;
    };
    std::vector<TSubj> SubjMDS;

    // Components.
    QWidget *PlatPanel = nullptr, *PeriodPanel = nullptr;
    std::array<QLabel*, 10> ItogLabel {};
    std::array<QLineEdit*, 10> ItogEdit {};
    ui::TOrmelDBLookupComboBox *UNPTypeDBLEdit = nullptr, *UNPStateDbLEdit = nullptr, *PlatDocTypeDBLEdit = nullptr,
                               *PeriodDBLEdit = nullptr, *KBKDBLEdit = nullptr;
    ui::TOrmelDataEditor *DatDBEdit = nullptr, *SummaDBEdit = nullptr, *PlatNumDBEdit = nullptr, *GodDBEdit = nullptr,
                         *PrimDBEdit = nullptr, *IsManualDBEdit = nullptr, *SubjDBEdit = nullptr, *ArendaIDDBEdit = nullptr;
    QComboBox* MultiUNPStateDbLEdit = nullptr;
    // the choosers of the KBK and document-type books, the contract's card
    QPushButton *KBKBtn = nullptr, *PlatDocTypeBtn = nullptr, *ArendaCardBtn = nullptr, *SubjBtn = nullptr;
    // the row's claim (its card, or the claims of the contract to choose from) and the court's decision
    ui::TOrmelDataEditor *IskDeloNumDBEdit = nullptr, *IskBegDatDBEdit = nullptr, *UseProcentDBEdit = nullptr,
                         *UsePenjaDBEdit = nullptr, *UsePenjaStartDatDBEdit = nullptr;
    QPushButton *IskBtn = nullptr, *IskDelBtn = nullptr;
    // the row's documents among the card's, the main one shown
    ui::TOrmelDataEditor *NDocDBEdit = nullptr, *DDocDBEdit = nullptr;
    QPushButton *DocBtn = nullptr, *DocDelBtn = nullptr;
    // an instalment part's debt, interest, days and the calculation's text (registers 182 and 189)
    QWidget* RasshPanel = nullptr;
    ui::TOrmelDataEditor *SummaDolgDBEdit = nullptr, *SummaProcentDBEdit = nullptr, *ProcentDayDBEdit = nullptr,
                         *ProcentPrimDBEdit = nullptr;
    QPushButton* SettingsBtn = nullptr;
    // "Администрирование поступлений проведено": the contract's mark, where its register keeps one
    QCheckBox* DoneUnachPlatCB = nullptr;
    QAction *ShowAllN = nullptr, *AutoNachAPN = nullptr, *AutoNachPenjaN = nullptr, *AutoNachSaldoN = nullptr,
            *AutoCalcAPN = nullptr, *RePlatN = nullptr, *AutoNachCreditPlatN = nullptr, *DolgN = nullptr, *AddPlatN = nullptr,
            *AddPenjaPlatN = nullptr, *ShowPlatN = nullptr, *ShowAllPlatN = nullptr, *ShowTransN = nullptr,
            *ShowAllTransN = nullptr, *ShowUINN = nullptr, *ShowAllUINN = nullptr, *ExportN = nullptr;
    // The contract's summary, filled before a journal operation in a lease card.
    services::tSprCommonRecord SpRecArDog;

protected:
    void RefreshRows(int ASaveID) override { RefreshCard(ASaveID, false); }
    void RunOperation(QAction* AAction) override;

private:
    bool FUNPAr = false, FWithKBK = false;
    QString FEditorField; // the field whose editor's value was just accepted
    QString FKBKLabel;
    bool FApplyingMulti = false;
    // the card's marks the administration box reads and sets; null while the box is hidden
    db::TDataSet* FChecks = nullptr;
    // model columns of the keys the row look reads, found once per column set-up instead of per cell
    std::array<int, 4> FLookColumns {-1, -1, -1, -1};
    bool ReopenRows();
    // The question before a journal operation when the list holds unsaved rows; false: stop.
    bool SaveBeforeJournal();
    // The shared payment record (and in a lease card the contract's summary) for a journal choice.
    void PreparePlatRec(bool AInLease);
    // A distribution chosen in the journal: saved when the journal saved it, else added as rows.
    bool TakeChosenPlat();
    void ApplyColumns();
    // The editors' checks and lists, and the rules of the row's fields as they change.
    void AttachEditorRules();
    // The due date of the row's period and year, when both are set.
    void SetDatFromPeriod();
    bool NarrowPeriods(db::TDataSet& AList);
    bool NarrowKBK(db::TDataSet& AList);
    bool NarrowTypes(db::TDataSet& AList);
    // "с даты" may be given while the court's boxes may change and one of them is on.
    void RefreshCourtDate();
    // The claim's card when the row has one, else a claim of the contract chosen for the row; the link
    // taken off once the user agrees.
    void ChooseClaim();
    void RemoveClaimLink();
    // The row's documents chosen among the card's (its "Docs" made first); a row without a claim takes the
    // one claim its documents all belong to. Removal takes every link and the main document off.
    void ChooseDocuments();
    void RemoveDocuments();
    // The book of the editor's list opened for a choice into the editor when it may be changed, else to look.
    void ChooseFromBook(ui::TOrmelDBLookupComboBox* AEditor, const char* ABook, const char* ATable, const QString& ACaption);
    bool KBKOfContractKind(int AKBKID);
    int RowMainKind() const;
    void StopThreads() { StopAll(ThreadList); }
    // Before a run: the list's edits posted, then the card's unsaved changes saved once the user agrees;
    // false: stop.
    bool SaveCardBeforeRun(QAction* AAction);
    // The state the penalty run gives its rows: 4 when the contract's rows (all of them) are there and none
    // is in state 2, else 2; always 2 in a subject card.
    int PenaltyDefaultState();
    // After the rent run: the mark set once the user agrees, while the box shows it unset.
    void AskDoneUNachPlat();
    // The contract's accrual scheme is an instalment sale.
    bool IsCreditScheme() const;
};

} // namespace ormel::client::payments

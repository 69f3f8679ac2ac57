#pragma once
// The parameter dialogs of the accrual runs of a payment register: rent and actual-use fee, penalty
// and interest, planned sums and balances. Each runs for one contract, one tenant or the whole
// register; "Пуск" checks the choices in the order the accountants know, runs the service layer's
// driver once (which shows the protocol) and closes.
#include "client/forms/DialogDecl.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/money/PaymentRuns.h"

#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

// What the four dialogs share: the register, the contract and the tenant a run is limited to, the
// state and note of the rows, and the protocol box.
class TAccrualRunDialog : public forms::TDialogForm {
public:
    TAccrualRunDialog(const forms::TDialogDecl& ADecl, const char* AStorage, QWidget* AParent);
    ~TAccrualRunDialog() override;
    Variant WindowValue(const QString& AName) const;

    // The contract typed or given: looked up by the register's contract kind; false (after the
    // message) when it is not found or is an additional agreement.
    bool SetArDogID(int AID, bool AShowMessage = true);
    bool SetSubjID(int AID, bool AShowMessage = true);
    // The list button: the contract list of the payment register's contract register, as a chooser;
    // an additional agreement chosen gives its main contract.
    void ChooseArDog();
    // The individual contract and tenant the run is for (0 when its box is off).
    int ArDogID() const;
    int SubjIDOf() const;
    // The checks of both individual boxes, with the tenant's message of the dialog.
    QString IndividualError(const QString& ASubjMessage) const;

    int UNPReestr = 0;
    int SubjID = 0;
    QString ArName;
    services::tSprCommonRecord ArDogRec;
    int InitArDogID = 0, InitSubjID = 0;
    bool UNPAr = false;
    bool StartFlag = false;
    int PlatOper_ID = 0;

    QLabel *UserLabel = nullptr, *ArDogInfo = nullptr;
    QComboBox* StateCB = nullptr;
    QCheckBox *IndividualCB = nullptr, *SubjCB = nullptr, *ProtocolCB = nullptr;
    QLineEdit *ArDogIDEdit = nullptr, *SubjIDEdit = nullptr, *SubjNameEdit = nullptr;
    QPushButton *SubjBtn = nullptr, *ArDogBtn = nullptr;
    QPlainTextEdit* PrimMemo = nullptr;

protected:
    // The rows every dialog shows, declared in their place; a dialog builds its declaration in its own
    // constructor (its members are set by then) and sets the rows up after.
    static std::vector<forms::TNode> UserRow();
    static std::vector<forms::TNode> StateRow();
    static std::vector<forms::TNode> ContractRows();
    static std::vector<forms::TNode> NoteRows();
    // The state's list and its default; the contract rows' enabling and signals; the note's size and the
    // kept boxes' last values.
    void SetUpState(int AState);
    void SetUpContract();
    void SetUpNotes();
    // The contract (from the shared chosen record when asked) and the tenant given at opening;
    // AContractBox tells whether the contract box may be ticked for this register.
    void InitContract(bool ATakeChosen, int ASubjID, const QString& AArName, bool AContractBox);
    // "Пуск": the check's message keeps the dialog open; else the run once, its flag and operation, the
    // operation's journal when asked; true closes the dialog.
    bool Start(const QString& AError, const std::function<bool(services::TRunCounters&)>& ARun);
    // The contract chosen or typed changed; the rent dialog takes its scheme.
    virtual void ContractChanged() { }
    bool LandLease() const;
    QString FStorage;
};

class TUAutoNachAPFrm : public TAccrualRunDialog {
public:
    explicit TUAutoNachAPFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    // The checks of "Пуск" in their order; empty when the run may start.
    QString StartError() const;
    void ThremeChanged();
    void RefreshDate();
    void WholeYear();

    int ArDogUNPThreme_ID = 0;
    bool CanAutoNachAPWithoutTheme = false;
    QComboBox *UNPThremeEdit = nullptr, *PeriodCB = nullptr, *EndPeriodCB = nullptr;
    QSpinBox *GodEdit = nullptr, *EndGodEdit = nullptr;
    QRadioButton *DoNachRB = nullptr, *FullNachRB = nullptr;
    QPushButton* YearBtn = nullptr;
    QDateEdit* DatEdit = nullptr;
    QLabel* DatLabel = nullptr;

protected:
    bool OkBtnClick() override;
    void ContractChanged() override;

private:
    int Threme() const;
    bool FLoading = false;
};

class TUAutoNachPenjaFrm : public TAccrualRunDialog {
public:
    explicit TUAutoNachPenjaFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    QString StartError() const;
    int Regim() const;

    QDateEdit* DatEdit = nullptr;
    QCheckBox *DelCB = nullptr, *MesCB = nullptr, *WithKBKCB = nullptr, *SpArDogTypeCB = nullptr;
    QComboBox* ArDogTypeEdit = nullptr;

protected:
    bool OkBtnClick() override;
};

class TUAutoCalcAPFrm : public TAccrualRunDialog {
public:
    explicit TUAutoCalcAPFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    QString StartError() const;

    int ArReestr = 0;
    QDateEdit *DatEdit = nullptr, *BegDatEdit = nullptr, *EndDatEdit = nullptr;
    QComboBox* FormulaEdit = nullptr;

protected:
    bool OkBtnClick() override;
};

class TUAutoNachSaldoFrm : public TAccrualRunDialog {
public:
    explicit TUAutoNachSaldoFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    QString StartError() const;

    QDateEdit* DatEdit = nullptr;
    QRadioButton *DoNachRB = nullptr, *FullNachRB = nullptr;
    QCheckBox* WithKBKCB = nullptr;

protected:
    bool OkBtnClick() override;
};

} // namespace ormel::client::payments

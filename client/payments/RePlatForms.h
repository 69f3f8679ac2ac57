#pragma once
// The small dialogs of the payment rows: the re-split of one current payment row of a contract into
// up to two payment kinds, possibly onto another subject or contract, and the reason of rolling an
// automatic operation back. The service layer opens them and calls the server.
#include "client/forms/DialogDecl.h"
#include "core/Currency.h"

#include <QString>

class QLabel;
class QLineEdit;
class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {
struct TRePlatDialog;
}

namespace ormel::client::payments {

class TURePlatFrm : public forms::TDialogForm {
public:
    explicit TURePlatFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();

    // ACDS: the caller's list (may carry the contract's tenant as ArID/ArName); AUNachPlatCDS_: the
    // payment rows, positioned on the row; the register's two default kinds.
    void Init(db::TDataSet* ACDS, db::TDataSet* AUNachPlatCDS_, int SpUNPType1, int SpUNPType2);
    // The checks of "Выполнить" in their order; empty when the dialog may close with OK.
    QString Execute();

    // A subject typed or chosen: looked up, then checked against the contract ("Отмена" of the
    // question restores the previous one). False when refused.
    bool SetSubject(int ASubjID);
    // A contract chosen from the list: its number, date and tenant; then checked against the subject.
    bool SetContract(int AArendaID);
    // The contract editor: a typed value is refused, clearing clears the contract (refused per contract).
    bool ContractEdited(const QString& AText);
    void ChooseSubjectClick();
    void ChooseContractClick();
    void RestBtnClick(int ASplit);
    // Validating one sum while the other is positive lowers the other within the row's sum.
    void SumValidated(int ASplit);
    bool SplitSum(int ASplit, Currency& ASum) const;
    void SetSplitSum(int ASplit, Currency ASum);
    int SplitType(int ASplit) const;
    void SetSplitType(int ASplit, int AType);

    int UNPReestr = 0;
    bool UNPAr = false;
    QString SaveSpUNPTypeFilter;
    db::TDataSet *CDS = nullptr, *CDS_ = nullptr;
    Currency RowSumma;
    int SubjID = 0, ArendaID = 0, DogArID = 0;

    QLabel *SummaInfo = nullptr, *DatInfo = nullptr, *PrimInfo = nullptr, *OperInfo = nullptr, *KBKInfo = nullptr,
           *SubjInfo = nullptr, *DogNumLabel = nullptr, *DogDatLabel = nullptr, *DogArNameLabel = nullptr, *ArNameLabel = nullptr;
    QLineEdit *DogIDEdit = nullptr, *DogArIDEdit = nullptr, *ArIDEdit = nullptr, *SumEdit1 = nullptr, *SumEdit2 = nullptr;
    QComboBox *UNPTypeEdit1 = nullptr, *UNPTypeEdit2 = nullptr;
    QPushButton *KBKBtn = nullptr, *SubjInfoBtn = nullptr, *DogBtn = nullptr, *DogArBtn = nullptr, *ArBtn = nullptr,
                *RestBtn1 = nullptr, *RestBtn2 = nullptr;

protected:
    bool OkBtnClick() override;

private:
    void ShowContract(int AArendaID, const QString& ANum, const QString& ADat, int ATenant, const QString& ATenantName);
    bool SubjectIsOfContract(int ASubjID, int AArendaID) const;
    void FillKinds();
};

// "Причина отказа": the reason of a rollback.
class TPrichinaOtkazaFrm : public forms::TDialogForm {
public:
    explicit TPrichinaOtkazaFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    QPlainTextEdit* PrichinaMemo = nullptr;
};

// The service layer's re-split and reason dialogs, unless a part set its own.
void InstallRePlatDialogs();

} // namespace ormel::client::payments

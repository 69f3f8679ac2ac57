#pragma once
// The distribution dialog of one payment document: to which subject of the contract (or to the
// subject given), under which budget code, as one or two payment kinds with their sums, for which
// period and year, or automatically by accrual kinds, with a comment. It checks the document against
// the contract (budget code, OKATO/OKTMO, the sum still to distribute) and fills the distribution
// record that the service layer saves.
#include "client/forms/DialogDecl.h"
#include "client/services/money/PlatRec.h"
#include "core/Currency.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

// "1234,50": the sum with two decimals, as the dialog's messages write it.
QString SumText2(Currency AValue);

class TppGetSumFrm : public forms::TDialogForm {
public:
    explicit TppGetSumFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();

    // False (after a warning) when the budget-code rules forbid the distribution.
    bool Init(int AUNPReestr, db::TDataSet* AppJournalCDS, services::TPlatRec& APlatRec);
    // The checks of "Выполнить" in their order; empty when the record was filled.
    QString Execute();

    int UNPReestr = 0, ArDogID = 0, SubjID = 0, PlatKBKID = 0, UNPThreme = 0, SpPeriod_ID = 0, God = 0;
    db::TDataSet* ppJournalCDS = nullptr;
    services::TPlatRec* PlatRec = nullptr;
    QString InitSpUNPTypeFilter;
    Currency Remainder; // the document's sum less its distributed sum
    bool PeriodShown = false, Split2Shown = true;

    QLabel *KBKInfo = nullptr, *SummaInfo = nullptr, *OSummaInfo = nullptr, *StateInfo = nullptr, *NaznInfo = nullptr,
           *NalPeriodInfo = nullptr, *OsnInfo = nullptr, *NumDokInfo = nullptr, *DateDokInfo = nullptr, *KBKLabel = nullptr;
    QWidget *AutoPanel = nullptr, *LGetSumPanel = nullptr, *PeriodPanel = nullptr, *Split2Panel = nullptr,
            *PeriodPanel1 = nullptr, *PeriodPanel2 = nullptr;
    QComboBox *SubjEdit = nullptr, *KBKDBLEdit = nullptr, *UNPTypeDBLEdit1 = nullptr, *UNPTypeDBLEdit2 = nullptr,
              *PeriodDBLEdit1 = nullptr, *PeriodDBLEdit2 = nullptr;
    QCheckBox* AutoCB = nullptr;
    QLineEdit *GetSumEdit1 = nullptr, *GetSumEdit2 = nullptr;
    QPushButton *GetSumBtn1 = nullptr, *GetSumBtn2 = nullptr;
    QSpinBox *GodDBEdit1 = nullptr, *GodDBEdit2 = nullptr;
    QPlainTextEdit* CommentMemo = nullptr;

    // A split's sum as typed (0 when empty; false when it is not a number).
    bool SplitSum(int ASplit, Currency& ASum) const;
    void SetSplitSum(int ASplit, Currency ASum);
    // The rest button of a split: the remainder less the other split (0 when negative).
    void GetSumBtnClick(int ASplit);
    // Typing a split's sum keeps the two within the remainder.
    void SumValidated(int ASplit);

protected:
    bool OkBtnClick() override;

private:
    void FillKBKs(bool AOnlyPlatCode);
    void FillTypes(int AFirst, int ASecond);
    void FillPeriods();
    void FillSubjects();
    int FKBK = 0; // the contract's code (the penalty code for 245)
    int FDefType1 = 0, FDefType2 = 0;
};

// Sets the program's distribution dialog into the service layer, unless one was set before.
void InstallDistributionDialog();

} // namespace ormel::client::payments

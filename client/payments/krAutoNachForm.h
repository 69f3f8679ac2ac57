#pragma once
// The parameter dialogs of the capital-repair contribution and penalty runs: which operators, which
// period (or date) and mode, one premises or all; "Пуск" checks them, runs the server method once
// per operator and shows the protocol with the figures summed.
#include "client/forms/DialogDecl.h"
#include "client/services/money/PaymentRuns.h"
#include "core/DateTime.h"

#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::payments {

// The protocol of several operators' accrual runs, each figure summed.
QString krAutoNachProtocol(const services::TRunCounters& ASum);
// The journal filter of several runs' operations.
QString krOperFilter(const std::vector<int>& AOperIDs);

class TkrAutoNachFrm : public forms::TDialogForm {
public:
    explicit TkrAutoNachFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    // The run dialog's contract: the register, the operator and the premises (0: none given).
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;

    // The ticked operators in list order.
    std::vector<int> TickedOperators() const;
    void SetTicked(int AOperator, bool AOn);
    void OperatorChanged();
    void RefreshDate();
    // The checks of "Пуск" in their order; empty when the run may start.
    QString StartError() const;

    int Reestr = 0, krSpSubj_ID = 0;
    bool StartFlag = false;
    std::vector<int> OperIDs;
    services::TRunCounters Sum;
    QString LastProtocol;

    QLabel *UserLabel = nullptr, *ReestrLabel = nullptr;
    QListWidget* OperList = nullptr;
    QComboBox *RegimCB = nullptr, *PeriodCB = nullptr, *EndPeriodCB = nullptr;
    QSpinBox *GodEdit = nullptr, *EndGodEdit = nullptr;
    QDateEdit* DatEdit = nullptr;
    QLabel* DatLabel = nullptr;
    QLineEdit *PrimEdit = nullptr, *ObjIDEdit = nullptr, *AdrEdit = nullptr;
    QCheckBox *AutoFixCB = nullptr, *IndividualCB = nullptr, *ShowProtocolCB = nullptr, *CloseCB = nullptr;

protected:
    bool OkBtnClick() override;

private:
    void FillPeriods(int APeriodType);
    QString FPeriodFilter;
    bool FLoading = false;
};

class TkrAutoNachPenjaFrm : public forms::TDialogForm {
public:
    explicit TkrAutoNachPenjaFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ACaption, int AReestr, int ASubjID, int AObjID, int AOperID, int AState, int AArReestr, bool AFlag,
        QString AArName, QString AINN, QString ASubjName, db::TDataSet* ADataSet);
    Variant WindowValue(const QString& AName) const;
    QString StartError() const;

    int Reestr = 0, krSpSubj_ID = 0, OperID = 0;
    bool StartFlag = false;

    QDateEdit* DatEdit = nullptr;
    QComboBox* StateCB = nullptr;
    QLineEdit *PrimEdit = nullptr, *ObjIDEdit = nullptr;
    QCheckBox *DelPredCB = nullptr, *IndividualCB = nullptr, *ShowProtocolCB = nullptr;

protected:
    bool OkBtnClick() override;
};

} // namespace ormel::client::payments

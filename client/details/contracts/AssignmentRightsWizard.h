#pragma once
// The assignment of a lease contract to another tenant: the current tenant's subject row is closed the day
// before the chosen date and becomes the previous tenant, the new tenant holds the contract from that date.
// The rows change in the card's subjects in memory and are saved with the card; only when the financial
// history is passed on ("Наследодатель") is the card saved at once and the server asked to move the
// contract's accruals and payments to the new tenant.
#include "client/forms/DialogDecl.h"
#include "core/DateTime.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

namespace ormel::client::datasets {
class IOwningWindow;
}

namespace ormel::client::details {

class TAssignmentRightsWizardFrm : public forms::TDialogForm {
public:
    explicit TAssignmentRightsWizardFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();

    // Contract: the card's contract row; Subjects: its subject rows.
    bool Init(db::TDataSet* Contract, db::TDataSet* Subjects);
    // The first main-subject row gives the current tenant.
    void FindOldArendator();
    // The checks of "Выполнить" in their order; the first failure's text, empty when all pass.
    QString CheckInput();
    // The rows changed for the date; false (nothing changed) when the current tenant's row begins after
    // the day before it.
    bool DoAssignment(const TDateTime& ADate);
    void ButtonExchangeArendatorsBtnClick();
    void actTekArExecute();
    void actNewArExecute();
    // The current and the new tenant's code editors, on leaving them.
    bool TekArIDEditPropertiesValidate();
    bool SubjIDEditPropertiesValidate();
    // A subject code typed into an editor: its name and INN, or the lookup's message.
    bool ValidateCode(QLineEdit* ACode, QLineEdit* AName, QString& AINN);
    void SetDate(const TDateTime& ADate);
    TDateTime Date() const;

    db::TDataSet *ArendaCDS = nullptr, *SubjCDS = nullptr;
    int OldArendatorID = 0, TekArendatorID = 0, NewArendatorID = 0;
    QString OldArendatorName, TekArendatorINN, NewArendatorINN;

    QLineEdit *TekArIDEdit = nullptr, *TekArNameEdit = nullptr, *NewArIDEdit = nullptr, *NewArNameEdit = nullptr;
    QCheckBox *IsTestatorCB = nullptr, *IsAssignDatAsEndDatCB = nullptr;
    QDateEdit* DateEdit = nullptr;
    QPushButton *TekArBtn = nullptr, *NewArBtn = nullptr, *ButtonExchangeArendatorsBtn = nullptr, *ClearDateBtn = nullptr,
                *TodayBtn = nullptr;

protected:
    bool OkBtnClick() override;

private:
    bool TransferFinances();
    // The lease card that shows the wizard's contract, when it is open.
    datasets::IOwningWindow* ContractCard() const;
    int ContractKey() const;
};

} // namespace ormel::client::details

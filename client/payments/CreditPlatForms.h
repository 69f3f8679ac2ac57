#pragma once
// The instalment buy-out of a contract: its parameters (term, first payment, schedule days, start of
// interest) edited on the contract's row, and the run that writes (or only computes) its schedule.
#include "core/Currency.h"
#include "core/DateTime.h"
#include "core/Decimal.h"
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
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

// The first payment from its percent of the price (0 for a percent of 0 or less), exact and rounded once
// to the kopeck, halves away from zero.
Currency CreditFirstSumma(Currency APrice, const Decimal& APercent);
// The percent of a first payment to two digits, halves away from zero (0 for a price of 0 or less).
Decimal CreditFirstPercent(Currency APrice, Currency ASumma);
// The date the refinancing rate is read on: the given one, else the contract's date, else today.
TDateTime CreditRateDate(TDateTime AGiven, TDateTime AContractDate);

// The run of one contract's schedule (operation of kind 180) after the rights; the result shown.
bool ExecAutoNachCP(int AReestr, int AUNPThreme, int AArendaID, int ARealNach, const QString& APrim, int ASpUNPState_ID);
// The run dialog over the contract of the accruals page; true when it was started.
bool RunAutoNachCreditPlat(int AReestr, db::TDataSet* AContract, TDateTime ARefinancingRateDate);

class T_CreditPayParamsFrm : public ui::TOrmelForm {
public:
    explicit T_CreditPayParamsFrm(QWidget* AParent = nullptr);
    ~T_CreditPayParamsFrm() override;
    bool Init(int Mode, bool ViewOnly, TDateTime RefinancingRateDate, db::TDataSet* Contract);
    // Embedded in the run dialog: no buttons of its own.
    void SetSubForm(bool ASubForm);

    db::TDataSet* CDS = nullptr;
    int Mode = 1;
    double RateValue = 0;
    QLabel *PriceLabel = nullptr, *RateLabel = nullptr, *RateValueLabel = nullptr;
    ui::TOrmelDataEditor *MonthCountEdit = nullptr, *FirstPercentEdit = nullptr, *FirstSummaEdit = nullptr,
                         *FirstPayDatEdit = nullptr, *FPDayEdit = nullptr, *FPMonthEdit = nullptr, *NPDayEdit = nullptr,
                         *NPMonthEdit = nullptr, *SumInPerEdit = nullptr, *ManualStartDatEdit = nullptr;
    QComboBox* ShiftCB = nullptr;
    QWidget* ButtonPanel = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

    // The field rules of the two first-payment editors.
    void FirstPercentEntered(const Variant& AValue);
    void FirstSummaEntered(const Variant& AValue);

private:
    Currency Price() const;
    void SetField(const char* AField, const Variant& AValue);
    std::unique_ptr<db::TDataSource> FDS;
    bool FApplying = false;
};

class TAutoNachCreditPlatFrm : public ui::TOrmelForm {
public:
    explicit TAutoNachCreditPlatFrm(QWidget* AParent = nullptr);
    bool Init(int UNPReestr, TDateTime RefinancingRateDate, db::TDataSet* DataSet);
    Variant WindowValue(const QString& AName) const;
    void StartClick();

    int UNPReestr = 0;
    db::TDataSet* CDS = nullptr;
    bool StartFlag = false;
    QLabel* UserLabel = nullptr;
    QComboBox* StateCB = nullptr;
    QLineEdit* PrimEdit = nullptr;
    QCheckBox* RealNachCB = nullptr;
    QPushButton *StartBtn = nullptr, *CloseBtn = nullptr;
    T_CreditPayParamsFrm* Params = nullptr;
};

} // namespace ormel::client::payments

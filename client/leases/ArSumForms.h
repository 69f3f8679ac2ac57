#pragma once
// The lease card's smaller detail forms around the planned payment: the contract's own rent formulas
// (T_ArFormulaFrm, under the coefficients), the base-month sums (T_ArBaseMonthSumFrm) and the credits of
// the tenant's expenses with their percentage periods (T_ArCreditSumFrm). Each works on the card's copy of
// its dataset, saved with the card; the rows' checks are the data module's rules, which find the form
// under its current-form name.
#include "client/leases/ArDetailForms.h"

#include "core/DateTime.h"

#include <QDate>

namespace ormel::client::leases {

// The last day of the date's month by the calendar: a 29th of February the calendar has not (2100) could
// not be stored.
QDate BaseMonthLastDay(const QDate& ADate);

class T_ArFormulaFrm : public TArDetailForm {
public:
    explicit T_ArFormulaFrm(QWidget* AParent = nullptr);
    ui::TOrmelDBLookupComboBox* FormulaDBLEdit = nullptr;
    ui::TOrmelDataEditor *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton* ChooseBtn = nullptr; // "Выбрать из справочника"
    void ChooseBtnClick();
    void RefreshControls() override;

protected:
    const char* DataSetName() const override { return "ArFormulaCDS"; }
    void ApplyColumns() override;
    void FillNewRow() override;
    void MirrorToCard() override { }
    bool OwnRow() const override; // the formulas are the contract's, whichever document entered them
};

class T_ArBaseMonthSumFrm : public TArDetailForm {
public:
    explicit T_ArBaseMonthSumFrm(QWidget* AParent = nullptr);
    ui::TOrmelDataEditor *ArSumDBEdit = nullptr, *ArDatSumDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    // The month of the calculation date becomes the row's period.
    void ArDatSumChanged();

protected:
    const char* DataSetName() const override { return "ArBaseMSCDS"; }
    void ApplyColumns() override;
    void RefreshControls() override;
    void FillNewRow() override;
    void MirrorToCard() override { }
};

class T_ArCreditSumFrm : public TArDetailForm {
public:
    explicit T_ArCreditSumFrm(QWidget* AParent = nullptr);
    ~T_ArCreditSumFrm() override;
    ui::TOrmelDataEditor *SummaDBEdit = nullptr, *AllSummaDBEdit = nullptr, *DocsDBEdit = nullptr, *PrimDBEdit = nullptr;
    ui::TOrmelDataEditor *PercentValDBEdit = nullptr, *pBegDatDBEdit = nullptr, *pEndDatDBEdit = nullptr, *pDocsDBEdit = nullptr,
                         *pPrimDBEdit = nullptr;
    ui::TOrmelDataEditor *ArCreditSumDatDBEdit = nullptr, *ArCreditSumDBEdit = nullptr, *ArCreditTextSumDBEdit = nullptr;
    QPushButton *CalcBtn = nullptr, *DocBtn = nullptr, *AddPeriodBtn = nullptr, *DelPeriodBtn = nullptr, *pDocBtn = nullptr;
    ui::TOrmelGrid* PeriodGrid = nullptr;
    db::TDataSet* _CDS = nullptr; // the current credit's periods

    bool AddPeriod();
    void DelPeriod();
    // The sum available for the credit on the card's calculation date, from the server, into the card.
    void CalcBtnClick();
    void _CanEdit(); // the periods' part
    void RefreshCommands(const QString& AName) override;
    void RefreshControls() override;

protected:
    const char* DataSetName() const override { return "ArCreditSumCDS_"; }
    void ApplyColumns() override;
    void AfterOpen() override;
    void FillNewRow() override;
    void MirrorToCard() override { }

private:
    void OpenPeriods(); // the current credit's, unless some are not saved yet
    db::TDataSource *FPeriodDS = nullptr, *FCardDS = nullptr;
    int FPeriodsOf = -1;
};

} // namespace ormel::client::leases

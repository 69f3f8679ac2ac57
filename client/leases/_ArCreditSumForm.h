#pragma once
// The credits of the tenant's expenses against the rent with their percentage periods (T_ArCreditSumFrm):
// the card's copy of its dataset, saved with the card; the rows' checks are the data module's rules, which
// find the form under its current-form name.
#include "client/leases/ArDetailForms.h"

namespace ormel::client::leases {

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

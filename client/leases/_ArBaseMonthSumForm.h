#pragma once
// The base-month sums of a contract card (T_ArBaseMonthSumFrm): each row's period is the month of its
// calculation date; the card's copy of its dataset, saved with the card.
#include "client/leases/ArDetailForms.h"

#include "core/DateTime.h"

#include <QDate>

namespace ormel::client::leases {

// The last day of the date's month by the calendar: a 29th of February the calendar has not (2100) could
// not be stored.
QDate BaseMonthLastDay(const QDate& ADate);

class T_ArBaseMonthSumFrm : public TArDetailForm {
public:
    explicit T_ArBaseMonthSumFrm(QWidget* AParent = nullptr);
    ui::TOrmelDataEditor *ArSumDBEdit = nullptr, *ArDatSumDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    // The month of the calculation date becomes the row's period.
    void ArDatSumChanged();

protected:
    const char* DataSetName() const override { return "ArBaseMSCDS"; }
    bool CopyRowWanted(const db::TDataSet& AOld, int AOldDocID) override; // the copied document's own rows
    void ApplyColumns() override;
    void RefreshControls() override;
    void FillNewRow() override;
    void MirrorToCard() override { }
};

} // namespace ormel::client::leases

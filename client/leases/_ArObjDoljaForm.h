#pragma once
#include "client/leases/ArDetailForms.h"

class QPushButton;

namespace ormel::client::leases {

// "Доли объекта по договору": the leased shares of one contract object, each with its period and the
// document that set it.
class T_ArObjDoljaFrm : public TArDetailForm {
public:
    explicit T_ArObjDoljaFrm(QWidget* AParent = nullptr);
    // AArCDS the contract, AObjCDS the objects (its current row is the object), ASharesCDS that object's shares.
    bool Init(db::TDataSet* AArCDS, db::TDataSet* AObjCDS, db::TDataSet* ASharesCDS, int AEditMode);
    void RefreshControls() override;
    db::TDataSet* ObjCDS = nullptr;
    ui::TOrmelDataEditor *DoljaUpDBEdit = nullptr, *DoljaDownDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr,
                         *DoljaPrimDBEdit = nullptr, *DogNumDBEdit = nullptr, *DogDatDBEdit = nullptr;
    QWidget* DocPanel = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    void OkBtnClick();

protected:
    const char* DataSetName() const override { return "_ArObjDoljaCDS"; }
    void ApplyColumns() override;
    void FillNewRow() override;
    void MirrorToCard() override { }
    bool OwnRow() const override; // any share of the object, while there is one
};

} // namespace ormel::client::leases

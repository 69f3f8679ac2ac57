#pragma once
#include "client/leases/ArSpisForm.h"

namespace ormel::client::leases {

// The land-lease contracts ("LArenda") or land-tax records ("LNalog") of the plot whose card embeds it.
class T_LandArFrm : public TLArSpisFrm {
public:
    explicit T_LandArFrm(QWidget* AParent = nullptr);
    bool MayOpen(int AMode) override;
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    TContractPanel* ContractPanel = nullptr;
    TObjectListPrint Print;
    int& LoadedID() override { return TekLandID; }
    int TekLandID = 0; // the plot whose contracts are loaded
};

} // namespace ormel::client::leases

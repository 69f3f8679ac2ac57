#pragma once
#include "client/leases/ArSpisForm.h"

namespace ormel::client::leases {

// The contracts of the premises or building whose card embeds it ("Arenda", or its tax-potential records
// "Nalog"). A contract is not added for an object still being added; a pledged object stops the adding in
// the registers that never take one, and is asked about elsewhere; an emergency one is asked about.
class T_ApArFrm : public TArSpisFrm {
public:
    explicit T_ApArFrm(QWidget* AParent = nullptr);
    bool MayOpen(int AMode) override;
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    TContractPanel* ContractPanel = nullptr;
    TObjectListPrint Print;
    int& LoadedID() override { return TekAppartID; }
    int TekAppartID = 0; // the premises or building whose contracts are loaded
};

} // namespace ormel::client::leases

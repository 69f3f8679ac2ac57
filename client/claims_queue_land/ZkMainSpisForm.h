#pragma once
// The register of inspections (TzkMainSpisFrm): the inspections of a register-tree item, filtered, with
// their cards; and embedded in a subject card (the subject's inspections) or an object card (the
// inspections that include the object) under "MZK" or "MIK". The common list is the register list's.
#include "client/forms/ReestrListForm.h"
#include "ui/OrmelCardForm.h"

namespace ormel::client::claims {

class TzkMainSpisFrm : public forms::TReestrListForm, public ui::IOrmelDetailForm {
public:
    explicit TzkMainSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();

    bool Init(db::TDataSet* ACDS, const services::TReestrMenuItem* RM, ui::TOrmelCustomCardForm* AParentCard,
        const QString& NewFilterStr, const QString& WhereSQL, bool ASubForm = false);
    bool InitByContract(int RM, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // A department without municipal control has no control pages; the land-control one needs the view right
    // of its tree item.
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
    // The inspection card on the list's own dataset: a saved card is at once in the list.
    void OpenCard(int AMode) override;
    // Embedded in a card, the list adds an inspection of the card's subject or object where the user may add.
    void UpdateButtonsBySelection() override;

    ui::TOrmelCustomCardForm* ParentCard = nullptr;
    int ParentCDSID = 0;
};

} // namespace ormel::client::claims

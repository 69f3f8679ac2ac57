#pragma once
// The register of the queue's participants (TCMCSpisFrm): the queue cards of a register-tree item,
// filtered, with their cards; modal with a fixed condition (the card's "applicant in other queues"); and
// embedded in a subject card under "CMC", listing the cards where the subject applies or belongs to an
// applicant's family. The common list is the register list's (ReestrListForm).
#include "client/forms/ReestrListForm.h"
#include "ui/OrmelCardForm.h"

namespace ormel::client::claims {

class TCMCSpisFrm : public forms::TReestrListForm, public ui::IOrmelDetailForm {
public:
    explicit TCMCSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();

    // Filters and opens the list: NewFilterStr a caption, WhereSQL a fixed condition (both may be empty).
    bool Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, db::TDataSet* AUrFizCDS, const QString& NewFilterStr,
        const QString& WhereSQL, bool ASubForm = false);
    // The openers' entries.
    bool InitByContract(int RM, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The queue card on the list's own dataset, so that a saved card is at once in the list.
    void OpenCard(int AMode) override;

    db::TDataSet* UrFizCDS = nullptr;
    int ParentCDSID = 0;
};

} // namespace ormel::client::claims

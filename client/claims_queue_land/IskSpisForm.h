#pragma once
// The register of claims (TIskSpisFrm): the claims of the whole register, filtered; embedded in a card
// under "Isk" (a lease's, a land lease's, an object's, a subject's or an inspection's claims); and a modal
// chooser of a claim. The claims of one record are chosen by the query's own parameters, not by a text.
#include "client/forms/ReestrListForm.h"
#include "ui/OrmelCardForm.h"

namespace ormel::client::claims {

class TIskSpisFrm : public forms::TReestrListForm, public ui::IOrmelDetailForm {
public:
    explicit TIskSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();

    // IsFromCard -1: the whole register; 0: the claims of MainCDS's current row. False: not to be shown.
    bool Init(db::TDataSet* ACDS, int AIsFromCard, ui::TOrmelCustomCardForm* AInitCardFrm, bool AForChoose, int AInitDocID,
        db::TDataSet* ADocsCDS, db::TDataSet* AMainCDS);
    // The openers' entries.
    bool InitByContract(int RM, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);
    bool InitChoose(db::TDataSet* Owner, db::TDataSet* MainCDS);

    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    void OpenCard(int AMode) override;
    // A chosen claim's case number and start date go with its ID.
    void accept() override;

    // Which of the query's parameters a record of the register takes ("Obj_ID", "subj_id", "arenda_id",
    // "zkmain_id"); throws for a register the claims do not belong to.
    static QString LinkParamOfTable(int ATableKind);

    db::TDataSet* MainCDS = nullptr;
    db::TDataSet* DocsCDS = nullptr;
    int InitDocID = 0;
    int IsFromCard = -1;

private:
    void ResetObjLinkParams();
    int FParentID = -1;
    const services::TReestrMenuItem* FItem = nullptr;
    QString FWhereSQL, FNewFilterStr;
};

} // namespace ormel::client::claims

#pragma once
// The land plot register list: the plots of a register-tree item, filtered, with their cards; the same
// list embedded in cards under an alias: the shares of a plot on its card, and on a subject's card the
// plots where the subject is a land user or balance holder, an owner, or a party of a land-lease contract.
// The common list is the register list's (ReestrListForm); the steps here are the land list's own.
#include "client/forms/ReestrListForm.h"
#include "ui/OrmelCardForm.h"

namespace ormel::client::objects {

class TLandSpisFrm : public forms::TReestrListForm, public ui::IOrmelDetailForm {
public:
    explicit TLandSpisFrm(QWidget* AParent = nullptr);
    static const forms::TReestrListDecl& Declaration();

    // Opens the list of the register-tree item RM on MainCDS: NewFilterStr and WhereSQL a ready filter,
    // SubForm an embedded list, ForChoose the chooser, InitID the plot to stand on (a sub-plot: its main
    // plot, with its sub-object tree opened).
    bool Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, bool MultyChoose, const QString& NewFilterStr,
        const QString& WhereSQL, bool ASubForm, bool AForChoose, int AInitID);
    // The openers' entries.
    bool InitByContract(
        int RM, int AInitID, bool AForChoose, bool ASubForm, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS);
    bool InitByWhere(int RM, bool AForChoose, QString NewFilterStr, QString WhereSQL, bool ASubForm, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);
    // The plots of an outside file (the ArcView import): the list of the item of the work name on MainCDS with
    // the condition, under the caller's caption.
    bool InitByWorkName(QString WorkName, QString Caption, QString WhereSQL, db::TDataSet* MainCDS);

    // Embedded in a card under one of the aliases "LDoljaSpis", "UrFizLandBal", "UrFizLandOwner", "UrFizLandAr".
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    static bool FormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias);

    // The condition and the status text of an embedded list; the record's ID goes as the parameter
    // ParentCDSID, never into the text. False for an alias the list does not serve.
    struct TEmbedding {
        QString WhereSQL, FilterStr, ItemWorkName;
    };
    static bool EmbeddingOf(const QString& AAlias, bool AShowArh, const QString& AOwnerTypeID, TEmbedding& AOut);

    int ParentCDSID = 0;
    QString DetailAlias;

    void TreeBtnClick() override;

protected:
    void AdjustColumns() override;

private:
    bool FInitTree = false;
};

} // namespace ormel::client::objects

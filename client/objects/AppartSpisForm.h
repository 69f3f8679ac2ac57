#pragma once
// The list of property objects: premises, buildings, rooms, complexes, movable property, shares and the
// other registers of the property-object query. It serves as the register list of the main window's
// menu, as a chooser of one or several objects and as the list of a card's fixed selection; its cards are
// the object-tree card. The common list is the register list's (ReestrListForm); the steps here are the
// object list's own: the columns by register, the sub-objects, the buttons of the land, building and
// main-object sub-lists.
#include "client/forms/ReestrListForm.h"
#include "client/services/core/StoredProcs.h"
#include "ui/OrmelCardForm.h"

#include <QPointer>

namespace ormel::client::objects {

class TAppartSpisFrm : public forms::TReestrListForm, public ui::IOrmelDetailForm {
public:
    explicit TAppartSpisFrm(QWidget* AParent = nullptr);
    ~TAppartSpisFrm() override;
    static const forms::TReestrListDecl& Declaration();

    // Opens the list of the register-tree item on MainCDS. InitID: the object to stand on (with no
    // WHERE text: its main object is shown and its sub-object tree opened); SubForm: a fixed selection
    // (WhereSQL, NewFilterStr); the land, building and main-object datasets make the list their sub-list.
    bool Init(db::TDataSet* MainCDS, const services::TReestrMenuItem* RM, int AInitID, bool AForChoose, bool ASubForm,
        const QString& WhereSQL, const QString& NewFilterStr, bool AForLand, db::TDataSet* ALandCDS, bool AForBuild,
        db::TDataSet* ABuildCDS, bool AForAppart, db::TDataSet* AAppartCDS, bool MultyChoose);
    // The openers' entries: the register list or chooser, and the list in a page of the main window.
    bool InitByContract(
        int RM, int AInitID, bool AForChoose, bool ASubForm, QString WhereSQL, QString NewFilterStr, db::TDataSet* MainCDS);
    bool InitOnPage(int RM, QString NewFilterStr, QString WhereSQL, int UNPReestr, db::TDataSet* MainCDS);

    bool ForLand = false, ForBuild = false, ForAppart = false;
    db::TDataSet *LandCDS = nullptr, *BuildCDS = nullptr, *AppartCDS = nullptr;
    // The alias a card embeds the list under ("" otherwise).
    const QString& DetailAlias() const { return FDetailAlias; }
    // "UrFizObjBal" shows the register tabs on the left of the list; every other alias hides them.
    void SetDetailAlias(const QString& AAlias);

    // Embedded in a card under an alias: the objects of the card's record (on a land plot, its shares and
    // sub-objects, a subject's objects as owner, tenant, managing company, holder, party or balance holder).
    // The record is read again only when the card stands on another one (or, for the balance holder, the
    // register tab changed).
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    bool CheckFormAvailable(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;
    // The "GRoom" page of the objects included in a card's record: a flat's rooms, a house's premises, a
    // complex's objects, each where the user may view them.
    static bool IncludedObjectsAvailable(int ACardReestr);
    // The condition and the status text of an embedded list, with the record's ID as the parameter
    // ParentCDSID (never in the text); the item "" stands for the register tab's. False for an unknown alias.
    struct TEmbedding {
        QString WhereSQL, FilterStr, ItemWorkName;
        int OwnerSlot = 0; // 1 the card is the land plot, 2 the main object
    };
    static bool EmbeddingOf(const QString& AAlias, bool AShowArh, TEmbedding& AOut);
    QPointer<ui::TOrmelCustomCardForm> CardForm;
    int ParentCDSID = 0;

    // The balance holder's register tabs: rebuilt from the registers the user may view (when the client
    // setting asks for them), the last one chosen coming back from the settings file.
    void BuildObjBalTabs();
    // The register item of the chosen tab: all object registers for none or "ВСЕ".
    services::TReestrMenuItem ObjBalTabReestrItem() const;
    bool OblBalTabIsInit = false;
    int TekObjBalID = 0;
    services::TReestrMenuItem TekObjBalReestr;
    // After a link, an unlink or a new object in a main object's sub-list: the owner's card shows the new count.
    void RefreshCntInParentForm();

    void TreeBtnClick() override;
    void UpdateButtonsBySelection() override;
    // In a land, building or main-object sub-list: "Добавить"/"Включить" links a chosen object to the
    // owner, "Убрать"/"Исключить" unlinks the current one, "Добавить" (NewAndAddBtn) adds a new object in it.
    void AddBtnClick() override;
    void AddAsBtnClick() override;
    void NewAndAddBtnClick();
    // The chooser's condition on the owner's main address: the same street and a house number that begins
    // with the owner's; the two values go into AParams, to be bound. Empty without a street or house number.
    static QString OwnerAddressCondition(int AStreetID, const QString& ADom, services::TSQLParams& AParams);

protected:
    void AdjustColumns() override;
    void OrmelFormAfterInitView() override;
    db::TDataSet* CardBuildCDS() const override { return ForBuild ? BuildCDS : nullptr; }

private:
    db::TDataSet* OwnerCDS() const;
    bool FInitTree = false;
    QString FDetailAlias;
};

} // namespace ormel::client::objects

#pragma once
// The right holders of an object with its movement in and out of the municipal treasury and off-balance
// accounting (T_OwnerKaznaFrm, alias "Owners" unless the department keeps the older form): the rows of
// the right holders' form, the treasury master run from its operations menu, and each row's
// encumbrances in their window.
#include "client/details/owners/KaznaKinds.h"
#include "client/details/owners/OwnerForm.h"

#include <memory>
#include <vector>

namespace ormel::client::details {

class T_ServitudeFrm;

class T_OwnerKaznaFrm : public T_OwnerFrm {
public:
    explicit T_OwnerKaznaFrm(QWidget* AParent = nullptr);
    ~T_OwnerKaznaFrm() override;
    static const TTimeSlicedDecl& Decl();

    // Modes of the master: 11 include, 12 exclude. The rows and the card follow what it did.
    void DoKaznaOperation(TKaznaZabalansKind AKind, int AMode);
    // The treasury items by the mode, the object's state and place, the current row and the user's rights
    // 91 (inclusion), 92 (exclusion), 93 (view) and 94 (edit).
    void OperationPopupMenuPopup();
    // The values of the current treasury period in their window.
    void KaznaCostExecute();
    // The accounting entries of the object and the current treasury period; unsaved changes of the card are not
    // among them, so the card may be saved first ("Да"), or not ("Продолжить без сохранения").
    void BuhTransExecute();
    // The encumbrances of the current right holder in their window.
    void ServitudeExecute();
    // The card of the row's subject; of the contract a linked row comes from.
    void actSubjCardExecute();
    void NPBtnClick();
    // A tenant's or temporary resident's relation, residence and reason of leaving take the place of the right of use.
    void ArrangeOwnerTypeEditors();
    // The treasury row and the off-balance entry are removed only after a question; their cost rows lose the
    // link to the period and the object leaves the treasury (off-balance: when the period held today).
    void DelBtnClick() override;
    // The card's costs and documents, which the treasury steps change with the rows; false (with the warning)
    // when the card may not show them.
    bool PrepareCardKaznaDetails();
    // The period a new holder of the type would take from the rows of the type (0: none proposed).
    void CalcDatesForNewOwner(int AOwnerType, TDateTime& OutBD, TDateTime& OutED);
    // The right-holder record of the current row ("Собственник"), of a new owner row ("Добавить собственника");
    // what the window changed goes back unless it closes with OK.
    void OwnerBtnClick();
    void AddOwnerBtnClick();
    // The user keeps some of a holder's tax data (its coefficients, land-use purposes or planned payment).
    bool CanEditTaxData() const;
    void DocOutEditChoiceClick();

    // The row being posted is new (the owners' rules set and read it).
    bool InsertedFlag = false;
    Variant Value(const QString& AName) const override;
    db::TDataSet* DataSet(const QString& AName) override; // and "OwnersDocsOutLinkCDS"
    void SetValue(const QString& AName, const Variant& AValue) override;
    db::TDataSet *OwnersDocsOutLinkCDS = nullptr, *_ServitudeCDS = nullptr;
    db::TDataSet *CostCDS_ = nullptr, *DocCDS_ = nullptr;
    std::unique_ptr<T_ServitudeFrm> _ServitudeFrm;
    QPushButton *KaznaBtn = nullptr, *actSubjCard = nullptr, *NPBtn = nullptr, *OwnerBtn = nullptr, *AddOwnerBtn = nullptr;
    ui::TOrmelDocEdit* DocOutEdit = nullptr;
    db::TDataSource* OwnersDocsOutLinkDS = nullptr;
    // The exclusion documents of every row are shown (owner cards of registers whose constant says so).
    bool ShowDocOut = false;
    QMenu* OperationPopupMenu = nullptr;
    std::vector<QAction*> OperationActions;
    QAction* actServitude = nullptr;
    ui::TOrmelDBLookupComboBox *FamilyEdit = nullptr, *EndReasonEdit = nullptr;
    ui::TOrmelDataEditor* IsTemporaryEdit = nullptr;
    QWidget* FamilyPanel = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    // Rows taken from elsewhere (contracts, the building, the main object) are changed there.
    bool RowAllowed() const override;
    // On a land plot the balance holder is only the treasury: choosing it asks first.
    bool ChosenOwnerTypeConfirmed(int AOwnerType) override;
    // a viewer opens an owner's record too
    bool AddDelPanelInViewMode() const override { return true; }
    // A copy leaves out the treasury row, linked rows and, under a parent object, its holders' rows.
    bool CopyRow(const db::TDataSet& AOld) const override;
    // The treasury and the off-balance account come and go through the treasury master only.
    bool SubjectRefused(int ACode, bool ATyped) const override;
    // The treasury keeps a land plot's balance holder too: its types' list is not narrowed by the register.
    QString OwnerTypeListCondition() const override { return QString(); }

private:
    void OpenOwnerDetail(bool AAdd);
    bool BuhTransAllowed() const;
    bool ServitudeAllowed() const;
    void ReadShowDocOut();
};

} // namespace ormel::client::details

#pragma once
// The right holders of an object (T_OwnerFrm, aliases "Owners" and "UrFizOwners"): which subject holds
// it, as what type of subject, by which kind of ownership and right, for which period, with which share
// and on the basis of which documents. The rows' checks (shares, periods, the basis asked for) and the
// balance holder written back into the object card are the owners dataset's rules.
#include "client/details/attributes/TimeSlicedForm.h"

class QLabel;
class QMenu;
class QAction;

namespace ormel::ui {
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class T_OwnerFrm : public TTimeSlicedForm {
public:
    explicit T_OwnerFrm(QWidget* AParent = nullptr);
    ~T_OwnerFrm() override;
    static const TTimeSlicedDecl& Decl();

    // The dialog use (the masters): the rows of one object, ForSpOwnerType_ID narrowing them to one type.
    void InitOwners(db::TDataSet* ACDS, db::TDataSet* ACDS_, int AReestr, int AOldDocID, int AEditMode, bool AIsOwnerForm,
        db::TDataSet* ADocsCDS, int AInitDocID, bool AInFormDisplay, int AForSpOwnerType_ID, forms::TCardForm* AInitCardFrm);

    // The share editors show for a type whose holders have shares.
    void UpdateDoljaPanel(int AOwnerType);
    // A share type's row without a share holds the whole object.
    void SetDefaultDolja();
    // A new type typed or chosen: refused when the user may not keep holders of it.
    bool OwnerTypeDBLEditPropertiesValidate(int AOwnerType);
    void OwnerTypeDBLEditChange();
    // A subject typed by its code; a code of no subject keeps the subject the row had.
    void OwnerIDDBEditPropertiesValidate(const QString& ACode);
    void actSprOwnerExecute();
    void actSprOwnerTypeExecute();
    void actSprVidSobExecute();
    void actSprHozVedExecute();
    void DocEditPropertiesButtonsOptionsChoiceClick();
    void DocEditPropertiesButtonsOptionsDeleteClick();
    // The lists of types and rights narrowed for the object while their editor has the focus; a land plot
    // is never its own balance holder's type (1).
    void OwnerTypeDBLEditPropertiesInitPopup();
    void HozVedDBLEditPropertiesInitPopup();
    void OwnerTypeDBLEditPropertiesCloseUp();
    void HozVedDBLEditPropertiesCloseUp();
    // A share is typed with a comma, whatever the separator outside the share editors.
    void DoljaUPDbEditEnter();
    void DoljaDownDBEditEnter();
    void DoljaUPDbEditExit();
    void DoljaDownDBEditExit();
    // The one operation is offered outside view, to those with the register's operation 130.
    void AutoPopupMenuPopup();
    void NGetOwnersFromAppartClick();
    void SaveExitBtnClick() override;

    bool IsOwnerForm = false;
    int ForSpOwnerType_ID = 0;
    // The subjects' short search is made anew the first time the persons are chosen from this form.
    bool IsUrFizFilter2NewFilter = true;
    // The work name of the owner type ("OWNER"), upper-case; empty for none or an unreadable book.
    static QString OwnerTypeWorkName(int AOwnerType);
    db::TDataSet* OwnersDocsLinkCDS = nullptr;
    db::TDataSource* OwnersDocsLinkDS = nullptr;

    ui::TOrmelDataEditor *OwnerIDDBEdit = nullptr, *OwnerNameDBEdit = nullptr, *PrimDBEdit = nullptr, *InvNumDbEdit = nullptr,
                         *DoljaUPDbEdit = nullptr, *DoljaDownDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *OwnerTypeDBLEdit = nullptr, *VidSobDBLEdit = nullptr, *HozVedDBLEdit = nullptr;
    QPushButton *SprOwnerBtn = nullptr, *SprOwnerTypeBtn = nullptr, *SprVidSobBtn = nullptr, *SprHozVedBtn = nullptr,
                *AutoBtn = nullptr;
    QWidget *DoljaPanel = nullptr, *VidSobPanel = nullptr, *HozVedPanel = nullptr, *InvNumPanel = nullptr;
    QMenu* AutoPopupMenu = nullptr;
    QAction* NGetOwnersFromAppart = nullptr;

    Variant Value(const QString& AName) const override;
    // "OwnersDocsLinkCDS" besides the datasets of every detail form
    db::TDataSet* DataSet(const QString& AName) override;

protected:
    // The treasury variant: the same rows read with their treasury periods.
    T_OwnerFrm(const TTimeSlicedDecl& ADecl, QWidget* AParent);
    void BeforeOpen() override;
    void AfterOpen() override;
    void CopiedRowPosted(db::TDataSet& AOld) override;
    bool CopyWithDetails() const override { return true; }
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("OwnerIDDBEdit"); }
    void showEvent(QShowEvent* e) override;
    // A subject the form does not take (typed, or chosen from the list); the refusal told the user.
    virtual bool SubjectRefused(int /*ACode*/, bool /*ATyped*/) const { return false; }
    // The condition the subject types' list starts from while it drops down.
    virtual QString OwnerTypeListCondition() const;
    // A subject type chosen from its book, its right granted, is still to be confirmed (false: not taken).
    virtual bool ChosenOwnerTypeConfirmed(int /*AOwnerType*/) { return true; }

private:
    // A row without a subject of an owner or tenant of a dwelling register chooses among persons.
    bool ChoosesAmongPersons() const;
    void FocusMoved(QWidget* AOld, QWidget* ANew);
    bool FInOwnersInit = false;
};

// A period that overlaps another holder's: the question AOverlap + "Показать субъектов права объекта для правки
// информации?", on "Да" the object's right holders in their window (edit mode, an owner card) to mend them. True when
// they were mended there, and the caller looks again; false for anything else, with the rows as they were and,
// after the window, "Операция прервана".
bool MendOverlappingOwners(
    const QString& AOverlap, db::TDataSet* AObject, db::TDataSet* AOwners, int AReestr, db::TDataSet* ADocs);

} // namespace ormel::client::details

#pragma once
// The coefficients of a record (T_KFrm, alias "Koef"): its areas, lengths, costs and rates by period. The
// fullest member of the time-sliced forms: levels (object, part of premises, movable property, rates),
// rate groups, the value from the reference book, the area it applies to and the date it was formed on,
// and the cost per square metre worked out from the cadastral cost and the area.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

class QLabel;

namespace ormel::client::details {

class T_KFrm : public TTimeSlicedForm {
public:
    explicit T_KFrm(QWidget* AParent = nullptr);
    ~T_KFrm() override;
    static const TTimeSlicedDecl& Decl();

    // The full initialisation with the coefficient arguments; Uroven 0 is worked out from the owner.
    void InitKoef(const TTimeSlicedInit& AInit, bool AIsArenda, int AsysSpGroup_ID, int AUroven);

    // The window of a registered area: the record's coefficients with a new row of the kind AKoefKind holding
    // the value and, when one is known, the registration document.
    bool AddRegisteredAreaRow(db::TDataSet* ACDS, db::TDataSet* AKoef, db::TDataSet* ADocs, int AMode, int AReestr, int AKoefKind,
        Variant AVal, int ADocID, QString ANDoc, Variant ADDoc);

    // The kind just chosen for the row being edited: its current reference value and, for the cost per
    // square metre and the cadastral cost, the value worked out from the other and the area.
    void KoefChosen();
    // AKind 1: Val := cadastral cost / area; 2: Val := cost per square metre × area, over the rows valid
    // on the row's begin date; the row takes the source row's period.
    void CalcKoefValFromArea(int AKind);
    // The kinds offered are those of the level, the record and the register while the editor has the focus.
    void KoefDBLEditEnter();
    void KoefDBLEditExit();
    // A typed kind the user may not edit is refused (the rights check tells why).
    bool KoefDBLEditPropertiesValidate(const Variant& AValue, QString& AError);
    // The coefficient book of the form's level; a chosen kind goes into the row only where the user may edit it.
    void actSpKoefExecute();
    // The area and value editors by the row's kind or, AFromEditValue, by the kind the editor holds unposted.
    void CanEditLgotS(bool AFromEditValue);
    void SetValField(bool AFromEditValue);
    void SetKoefFilter(); // both by the row's kind
    void ClearKoefFilter(); // and the kinds list whole again
    // A rate's flags as the user ticks them: equal periods exclude the fixed rate and the days of the year.
    void EqualPartsEditPropertiesChange(bool AOn);
    void FixStavkaOnRDatEditPropertiesChange(bool AOn);
    void BasedOfDaysYearEditPropertiesChange(bool AOn);
    void UVvicePEEditPropertiesChange();

    int Uroven = 0, sysSpGroup_ID = 0;
    bool IsArenda = false;

    bool FromImport = false; // the rows are filled by an import, not by the user

    ui::TOrmelDBLookupComboBox* KoefDBLEdit = nullptr;
    ui::TOrmelDataEditor *ValDBEdit = nullptr, *SDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr,
                         *OnDatDBEdit = nullptr, *PrimDBEdit = nullptr, *RoundedToEdit = nullptr, *UVvicePEEdit = nullptr,
                         *FixStavkaOnRDatEdit = nullptr, *BasedOfDaysYearEdit = nullptr, *EqualPartsEdit = nullptr;
    QPushButton* actSpKoef = nullptr; // "Выбрать из справочника"
    QWidget *RatePanel = nullptr, *UVvicePEPanel = nullptr;
    QLabel *KoefLabel = nullptr, *ValLabel = nullptr, *SLabel = nullptr, *RoundedToLabel = nullptr;

    Variant Value(const QString& AName) const override;
    // "PenjaK" and "UVK": a contract's individual penalty and %УВ rates (rate groups 1 and 2).
    void Init(ui::TOrmelCustomCardForm& ACard, const QString& AAlias) override;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override;
    bool ValueLocked() const override;

private:
    // A lookup of the kind: the row's, or the one the kind editor holds unposted.
    QString KindText(bool AFromEditValue, const char* AField) const;
    bool FKoefInit = false;
};

} // namespace ormel::client::details

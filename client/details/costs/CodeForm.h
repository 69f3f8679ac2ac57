#pragma once
// The classification codes and technical indicators of a record (T_CodeFrm, alias "Code"): a text value
// of an indicator valid in a period, with a note and one basis document. The registration numbers of a
// subject are unique among subjects (the user is asked); the participant code of the state payments system
// is kept by its administrators only.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class T_CodeFrm : public TTimeSlicedForm {
public:
    explicit T_CodeFrm(QWidget* AParent = nullptr);
    ~T_CodeFrm() override;
    static const TTimeSlicedDecl& Decl();

    // The value of the indicator may be taken: the registration numbers of another subject are asked about.
    bool CheckCodeValue(int ACodeID, const Variant& AValue);
    // The period a new value of the indicator would fill (0: none).
    bool CalcDatesForCode(int ACodeID, TDateTime& OutBD, TDateTime& OutED);

    // The object kind of the record's register, which the indicators are offered for.
    void UpdateUroven();
    // The indicator chosen from its reference book.
    void actSpCodeExecute();
    void CodeDBLEditPropertiesInitPopup();
    void CodeDBLEditPropertiesCloseUp();
    void CodeDBLEditExit();
    // An indicator the user may not edit, or one the row's value cannot have, is refused.
    bool CodeDBLEditPropertiesValidate(const Variant& AValue, QString& AError);
    bool valDbEditPropertiesValidate(const Variant& AValue, QString& AError);

    int Uroven = 0;
    ui::TOrmelDBLookupComboBox* CodeDBLEdit = nullptr;
    QPushButton* actSpCode = nullptr; // "Выбрать из справочника"
    ui::TOrmelDataEditor *valDbEdit = nullptr, *PrimDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;

protected:
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool RowAllowed() const override;
    QString FirstEditor() const override { return QStringLiteral("CodeDBLEdit"); }
    void AfterOpen() override;
};

// The indicator's work name in upper case; empty for none.
QString CodeWorkName(int ACodeID);
// The participant code of the state payments system is changed only with the administrative right 100.
bool CodeNeedsAdmRight(const QString& AWorkName);

} // namespace ormel::client::details

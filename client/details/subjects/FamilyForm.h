#pragma once
// The family members of a natural person (T_FamilyFrm, alias "Family"): each either typed in (surname,
// name, patronymic, birth date, sex) or, with "Справочник" ticked, a subject of the persons register whose
// name, birth date, passport and address are shown. What a user may change depends on the relation. The
// rows are keyed by the person: on a queue card by its applicant (UrFiz_ID), elsewhere by the host's ID.
#include "client/details/attributes/TimeSlicedForm.h"

class QCheckBox;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

// The surname proposed for a new member: the current member's, or for the first one the host's name up to
// and including its first blank (nothing when it has no blank or is shorter than three characters).
QString ProposedSurname(const QString& AHostName, bool AFirstMember, const QString& ACurrentSurname);

class T_FamilyFrm : public TTimeSlicedForm {
public:
    explicit T_FamilyFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The stand-alone window over working copies of a subject and its family.
    bool Init(int Mode, int Reestr, db::TDataSet* Subject, db::TDataSet* Detail);

    // The member editors for linked (ticked) or typed members, with their grid columns.
    void SetLinkedMode(bool ALinked);
    bool LinkedMode() const;
    // A subject of the register into the current row with its name, birth date, passport and address.
    bool LinkSubject(int AUrFizID);
    void ChooseSubjBtnClick();
    void SubjCardBtnClick();
    void SubjTelBtnClick();
    void ChooseFamilyBtnClick(ui::TOrmelDBLookupComboBox* AEditor);

    bool Flag(const QString& AName) const override;

    QCheckBox* IsSpCB = nullptr;
    QWidget *SpPanel = nullptr, *ManualPanel = nullptr, *PaspPanel = nullptr;
    ui::TOrmelDataEditor *SubjIDEdit = nullptr, *SubjNameDBEdit = nullptr, *AdrDBEdit = nullptr, *PaspDBEdit = nullptr,
                         *UrFizDatRDBEdit = nullptr;
    ui::TOrmelDataEditor *FmDBEdit = nullptr, *ImDBEdit = nullptr, *OtDBEdit = nullptr, *DatRDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox *SpFamilyDBLEdit = nullptr, *FamilyDBLEdit = nullptr, *PolDBLEdit = nullptr;
    QPushButton *ChooseSubjBtn = nullptr, *SubjCardBtn = nullptr, *SubjTelBtn = nullptr, *SpFamilyBtn = nullptr,
                *FamilyBtn = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void BeforeAdd() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override;

private:
    void ValidateRelation(ui::TOrmelDataEditor* AEditor);
    QString FSurname; // proposed for the row being added
};

} // namespace ormel::client::details

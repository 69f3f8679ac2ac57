#pragma once
// The periods of a subject's names (TUrFizNameHistFrm, alias "NameHist"): a person's surname, first name and
// patronymic with the short and full name built from them, an organisation's name and full name, each valid
// from BegDat until EndDat with its basis document. "Выполнить" makes the name valid today the subject's own.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::client::details {

class TUrFizNameHistFrm : public TTimeSlicedForm {
public:
    explicit TUrFizNameHistFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    void SaveExitBtnClick() override;
    // The name valid on ADay of the rows (the first in their order) copied onto the subject where it differs;
    // False when no row is valid that day.
    static bool ApplyNameOfDay(db::TDataSet& ARows, db::TDataSet& ASubject, double ADay, bool AWithParts);

    bool IsUsesFIOFields = false, HideSpFizNameFields = false;
    int DefNamePanelWidth = 0; // the name panel's width as made, kept beside the parts
    QWidget *FIOPanel = nullptr, *NamePanel = nullptr;
    ui::TOrmelDataEditor *SurNameDBEdit = nullptr, *FirstNameDBEdit = nullptr, *PatronymicDBEdit = nullptr, *NameDBEdit = nullptr,
                         *FullNameDBEdit = nullptr, *PrimDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QLabel *NameLabel = nullptr, *FullNameLabel = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override { ApplyLayout(); }
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    Variant OwnerKey() const override;
    QString FirstEditor() const override;

private:
    void ApplyLayout();
    // A name part typed: the row's short and full name built from the three parts.
    void NamePartValidate(ui::TOrmelDataEditor* AEditor, const Variant& AValue);
};

} // namespace ormel::client::details

#pragma once
// The applicants of a queue card (TCMCApplicantFrm, alias "CMCApplicant", caption "Заявители"): the
// persons who filed for the family, each for a period, exactly one of them main. "Выполнить" brings
// the card's own applicant fields into line with the main one.
#include "client/details/attributes/TimeSlicedForm.h"

class QCheckBox;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class TCMCApplicantFrm : public TTimeSlicedForm {
public:
    explicit TCMCApplicantFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The main applicant's data into the card (nothing when it is the card's already); always True.
    bool RefreshIsOsn();
    // The current row the main applicant, every other row not.
    void SetMain(bool AMain);
    bool LinkSubject(int AUrFizID);
    void ChooseSubjBtnClick();
    void ChooseReasonBtnClick();
    void SaveExitBtnClick() override;

    QCheckBox* IsOsnCB = nullptr;
    ui::TOrmelDataEditor *IDEdit = nullptr, *FullNameDBEdit = nullptr, *BegDatEdit = nullptr, *EndDatEdit = nullptr,
                         *PrimDBEdit = nullptr, *NDocInDBEdit = nullptr, *DDocInDBEdit = nullptr, *NDocOutDBEdit = nullptr,
                         *DDocOutDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* ReasonDBLEdit = nullptr;
    QPushButton *ChooseSubjBtn = nullptr, *SubjCardBtn = nullptr, *SubjTelBtn = nullptr, *ReasonBtn = nullptr,
                *DocInBtn = nullptr, *DocInDelBtn = nullptr, *DocOutBtn = nullptr, *DocOutDelBtn = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("IDEdit"); }

private:
    void AfterDelete();
    void RefreshButtons();
};

} // namespace ormel::client::details

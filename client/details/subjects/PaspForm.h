#pragma once
// The identity documents of a person (T_PaspFrm, alias "Pasp"): passports and the like, each valid for a
// period. The subject card shows the form modally; "Выполнить" copies the document valid today into the
// subject's own fields, so that lists and reports read the person's current document from the subject row.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

// The first row in dataset order whose period holds the day (whole days, an empty date open) goes into
// the subject's document fields and its text into Pasp; none: the fields become Null and the text empty.
// A field is assigned only when it differs, so accepting an unchanged set leaves the subject unmodified;
// the text follows a changed document.
// True when anything was assigned.
bool CopyCurrentPasp(db::TDataSet& APasp, db::TDataSet& ASubject, double ADay);

class T_PaspFrm : public TTimeSlicedForm {
public:
    explicit T_PaspFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    void SaveExitBtnClick() override;
    // A typed issuing body that the book knows brings its code.
    void PaspOrgChanged();
    void ChooseOrgBtnClick();
    void ChooseTypeBtnClick();

    ui::TOrmelDBLookupComboBox* PaspTypeDBLEdit = nullptr;
    ui::TOrmelDataEditor *PaspSerDBEdit = nullptr, *PaspNumDBEdit = nullptr, *PaspDatDBEdit = nullptr, *PaspOrgDBEdit = nullptr,
                         *PaspOrgCodeDBEdit = nullptr, *PrimDBEdit = nullptr, *BegDatDBEdit = nullptr, *EndDatDBEdit = nullptr;
    QPushButton *PaspTypeBtn = nullptr, *PaspOrgBtn = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("PaspTypeDBLEdit"); }

private:
    void FillOrgList();
};

} // namespace ormel::client::details

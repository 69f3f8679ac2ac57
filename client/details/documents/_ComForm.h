#pragma once
// The commission decisions about a document (T_ComFrm, alias "Com"): number, date, question and its
// type, content, result, folder number and whether the question left control. On a contract register
// the form may show the commissions of the contract and all its agreements, those of other documents
// read-only.
#include "client/details/attributes/TimeSlicedForm.h"

class QCheckBox;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class T_ComFrm : public TTimeSlicedForm {
public:
    explicit T_ComFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // The contract registers' box of all commissions is shown (query kinds 5 and 8).
    bool AllComShown() const;
    // The rows of this document only, or of all documents of the contract.
    void ApplyAllComFilter();
    void QTypeBtnClick();

    int SysQueryID = 0;
    QCheckBox* AllComCB = nullptr;
    ui::TOrmelDataEditor *NumDBEdit = nullptr, *NKarDBEdit = nullptr, *DatDBEdit = nullptr, *QNumDBEdit = nullptr,
                         *ContentDBEdit = nullptr, *ResultDBEdit = nullptr, *PrimDBEdit = nullptr,
                         *IsRemovedControlDBEdit = nullptr;
    ui::TOrmelDBLookupComboBox* QTypeDBLEdit = nullptr;
    QPushButton* QTypeBtn = nullptr;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool RowAllowed() const override;
    Variant OpenKey() const override;
    QString FirstEditor() const override { return QStringLiteral("NumDBEdit"); }

private:
    int DocumentID() const;
};

} // namespace ormel::client::details

#pragma once
// The acts by which property was handed over to or by a subject (TTransferenceEstateFrm, alias
// "TransferenceEstate"): each act with its name, date, note and basis document, and the objects it
// transferred.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
} // namespace ormel::ui

namespace ormel::client::details {

class TTransferenceEstateFrm : public TTimeSlicedForm {
public:
    explicit TTransferenceEstateFrm(QWidget* AParent = nullptr);
    ~TTransferenceEstateFrm() override;
    static const TTimeSlicedDecl& Decl();

    void AddObjBtnClick();
    void DelObjBtnClick();
    // The object from the property list ("Объект") or a typed code; an object not archived asks first.
    void ChooseObjBtnClick();
    bool AcceptObject(int AObjID);
    void OpenCardBtnClick();

    db::TDataSet* _CDS = nullptr; // the objects of the current act
    ui::TOrmelDataEditor *NameEdit = nullptr, *DatEdit = nullptr, *PrimEdit = nullptr;
    ui::TOrmelDataEditor *ObjIDEdit = nullptr, *ObjNameEdit = nullptr;
    ui::TOrmelGrid* ObjGrid = nullptr;
    ui::TOrmelGridDBTableView* ObjView = nullptr;
    QPushButton *AddObjBtn = nullptr, *DelObjBtn = nullptr, *ChooseObjBtn = nullptr, *OpenCardBtn = nullptr;

protected:
    void AfterOpen() override;
    void FillNewRow(bool) override { }
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    bool CopyRow(const db::TDataSet&) const override { return false; } // acts stay with their subject
    QString FirstEditor() const override { return QStringLiteral("NameEdit"); }

private:
    db::TDataSource* FObjDS = nullptr;
    db::TDataSource* FActDS = nullptr; // the act's row moved: its objects are read
};

} // namespace ormel::client::details

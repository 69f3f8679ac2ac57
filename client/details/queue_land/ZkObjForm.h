#pragma once
// The objects of an inspection (TzkObjFrm, alias "Obj", the inspection card's tab "Объекты"): each land
// plot or premises inspected, with the measurement, the violations ticked in a list of kinds and the
// decisions issued (their sums, execution and revocation). Violations, decisions and photos are the
// nested rows of the objects and reach the server with the card.
#include "client/details/attributes/TimeSlicedForm.h"

#include <memory>

class QGroupBox;
class QLabel;
class QTabWidget;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
class TOrmelDocEdit;
} // namespace ormel::ui

namespace ormel::client {
class TOrmelMemDataSet;
}

namespace ormel::client::details {

class TzkPhotoFrm;

class TzkObjFrm : public TTimeSlicedForm {
public:
    explicit TzkObjFrm(QWidget* AParent = nullptr);
    ~TzkObjFrm() override;
    static const TTimeSlicedDecl& Decl();

    // Adds an inspected object: 0 as the button does (the chooser opens on an empty row), else the object.
    void AddObj(int AObjID);
    // The object of the current row, its data read.
    void SetObject(int AObjID);
    void ChooseObjBtnClick();
    void ReFillObjViolation();
    // Ticks or unticks the kind for the current object (the tick column's double click).
    void TickViolation(int AKindID, bool ATicked);
    void SetPrescriptSumVisible();
    // The object's photos, modal; not confirmed in an edit mode, what changed in them is undone.
    void PhotoBtnClick();
    void AddPrescriptBtnClick();
    void DelPrescriptBtnClick();
    // The decision made of the ticked templates of the list (ID, Name, zkSpPrescript_ID, WithSum, IsChoose);
    // false with the error shown when two of them carry a decision kind.
    bool AddPrescriptFromTemplates(db::TDataSet& ATemplates);

    int ObjQN = 3; // 3 land plots, 2 premises
    db::TDataSet *ViolationCDS = nullptr, *PrescriptCDS = nullptr, *PhotoCDS = nullptr, *DocCDS = nullptr;
    std::unique_ptr<TOrmelMemDataSet> ViolationListCDS;
    std::unique_ptr<db::TDataSource> ViolationListDS, PrescriptDS;
    std::unique_ptr<TzkPhotoFrm> PhotoFrm;

    ui::TOrmelDataEditor *ObjIDEdit = nullptr, *FullKNumEdit = nullptr, *ObjAdrEdit = nullptr, *KatZemEdit = nullptr,
                         *DescriptEdit = nullptr, *SEdit = nullptr, *SComplianceEdit = nullptr, *ViolationTextEdit = nullptr,
                         *FineSumEdit = nullptr, *InspectionPrimEdit = nullptr, *MeasureSEdit = nullptr,
                         *MeasureSpecNotesEdit = nullptr, *PrimEdit = nullptr;
    ui::TOrmelDBLookupComboBox *MeasureMadeEdit = nullptr, *ToolsMeasureEdit = nullptr;
    QLabel *KatZemLabel = nullptr, *DescriptLabel = nullptr;
    QPushButton *ChooseObjBtn = nullptr, *ObjCardBtn = nullptr, *PhotoBtn = nullptr;
    ui::TOrmelGrid* ViolationGrid = nullptr;
    QTabWidget* ObjPages = nullptr;
    QWidget *InspectTab = nullptr, *PrescriptTab = nullptr, *PrimTab = nullptr, *PrescriptPanel = nullptr;

    // the decisions
    ui::TOrmelGrid* PrescriptGrid = nullptr;
    QPushButton *AddPrescriptBtn = nullptr, *DelPrescriptBtn = nullptr;
    ui::TOrmelDBLookupComboBox* PrescriptTypeEdit = nullptr;
    ui::TOrmelDataEditor *PrescriptTextEdit = nullptr, *SumEdit = nullptr, *SumPEdit = nullptr, *ExpiryDatEdit = nullptr,
                         *ExecutionTextEdit = nullptr, *PaySumEdit = nullptr, *PaySumPEdit = nullptr, *ExecutionDatEdit = nullptr,
                         *IsRevokedEdit = nullptr, *RevokedDatEdit = nullptr, *RevokedDocStrEdit = nullptr,
                         *PrescriptPrimEdit = nullptr;
    QWidget *SumPanel = nullptr, *PaySumPanel = nullptr, *RevokedPanel = nullptr;
    ui::TOrmelDocEdit* PrescriptDocEdit = nullptr;
    QPushButton *RevokedDocBtn = nullptr, *RevokedDocDelBtn = nullptr;
    // The decision's document (ARevoked: the base of its revocation) chosen among the card's documents; in view
    // mode the linked one is shown.
    void ChoosePrescriptDoc(bool ARevoked);
    // The revocation's base unlinked, after the question.
    void DelRevokedDocBtnClick();
    void SetValue(const QString& AName, const Variant& AValue) override;

    void RefreshCommands(const QString& AName) override;
    db::TDataSet* DataSet(const QString& AName) override;

protected:
    void BeforeOpen() override;
    void AfterOpen() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("ObjIDEdit"); }

private:
    void FillViolationKinds();
    void SetIsViolation();
    bool FFromButton = false;
    int FPhotoMode = 0;
};

} // namespace ormel::client::details

#pragma once
// The stages of an inspection (TzkEtapFrm, alias "Etap", the inspection card's tab "Этапы"): steps of the
// register's stage book, each with its executor, period, result, descriptions and document. A stage
// finished with a result adds the stage the book's creation conditions name for that result, once per
// inspection.
#include "client/details/attributes/TimeSlicedForm.h"

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

class TzkEtapFrm : public TTimeSlicedForm {
public:
    explicit TzkEtapFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    // A change the user made to the stage, the result or the end of the current row (AField the field,
    // ANew its new value): the next stage the book names for the finished stage, unless the inspection
    // has it already. Rows the program fills (controls off) and view mode never add one.
    void CreateNextEtap(const QString& AField, const Variant& ANew);
    // Another stage for a row whose result belongs to its stage: the user clears the result or keeps the stage.
    bool StageChangeAccepted(const Variant& ANew);
    // The card presses "Добавить этап" itself for the stages its register creates always.
    void PressButton(const QString& AName) override;

    ui::TOrmelDBLookupComboBox *EtapEdit = nullptr, *ResultEdit = nullptr, *ExecutorEdit = nullptr;
    ui::TOrmelDataEditor *BegDatEdit = nullptr, *EndDatEdit = nullptr, *DescriptEdit = nullptr, *ResultTextEdit = nullptr,
                         *PrimEdit = nullptr, *NDocEdit = nullptr, *DDocEdit = nullptr;

protected:
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("EtapEdit"); }
};

} // namespace ormel::client::details

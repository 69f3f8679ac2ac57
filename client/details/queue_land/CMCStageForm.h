#pragma once
// The stages of provision of a queue card (TCMCStageFrm, alias "CMCStage", the card's tab "Этапы"):
// steps of the book SpCMCStage, each with its period, result, incoming and outgoing documents and the
// plot or object concerned. A step added proposes the stage after the latest one, starting the day
// after it ended, on its object.
#include "client/details/attributes/TimeSlicedForm.h"

class QMenu;

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

// The step a new row proposes after the rows' stages (0: none yet, so stage 1); 0 when the book has no
// such stage.
int ProposedStage(const std::vector<int>& ARowStages, const std::vector<int>& ABookStages);

class TCMCStageFrm : public TTimeSlicedForm {
public:
    explicit TCMCStageFrm(QWidget* AParent = nullptr);
    static const TTimeSlicedDecl& Decl();

    void ChooseObjBtnClick(int AAsTableKind = 0);
    void ObjCardBtnClick();
    void ChooseSprBtnClick(ui::TOrmelDBLookupComboBox* AEditor);
    void ChooseDocBtnClick(bool AIncoming);
    void DeleteDocBtnClick(bool AIncoming);
    // A code typed into the object editor: a property object, else a land plot; False when refused.
    bool AcceptObjectCode(const QString& ACode, QString& AError);

    ui::TOrmelDBLookupComboBox *StageEdit = nullptr, *ResultDBLEdit = nullptr;
    ui::TOrmelDataEditor *ObjIDEdit = nullptr, *ObjAdrDBEdit = nullptr, *DescriptDBMemo = nullptr, *BegDatDBEdit = nullptr,
                         *EndDatDBEdit = nullptr, *NDocInDBEdit = nullptr, *DDocInDBEdit = nullptr, *NDocOutDBEdit = nullptr,
                         *DDocOutDBEdit = nullptr;
    QPushButton *StageBtn = nullptr, *ResultBtn = nullptr, *ChooseObjBtn = nullptr, *ObjCardBtn = nullptr, *DocInBtn = nullptr,
                *DocInDelBtn = nullptr, *DocOutBtn = nullptr, *DocOutDelBtn = nullptr;
    QMenu* ObjKindMenu = nullptr;

protected:
    void BeforeOpen() override;
    void BeforeAdd() override;
    void FillNewRow(bool AWasEmpty) override;
    void ApplyEditable(bool ARowEditable, bool AValueEditable) override;
    QString FirstEditor() const override { return QStringLiteral("StageEdit"); }

private:
    // The object into the current row with its address text.
    void SetObject(int AObjID);
    void RefreshButtons();
    struct TProposal {
        int Stage = 0, ObjID = 0;
        QString ObjAdr;
        Variant BegDat;
    } FProposal;
};

} // namespace ormel::client::details

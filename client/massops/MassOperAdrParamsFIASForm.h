#pragma once
// The address card of the mass operations where the address is edited as a whole in the FIAS address
// editor: one address row, and the list of its parts with a tick for each part the run writes. The
// hierarchy (region down to room) is ticked as a chain, so a part is never written without its parents.
// The parts' read-only boxes are laid out by hand, made from the parts table in two columns; the rest is declared.
#include "client/massops/MassOper.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <map>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace ormel::client {
class TOrmelMemDataSet;
}

namespace ormel::client::massops {

class TMassOperAdrParamsFIASFrm : public ui::TOrmelForm {
public:
    explicit TMassOperAdrParamsFIASFrm(QWidget* AParent = nullptr);
    ~TMassOperAdrParamsFIASFrm() override;

    // AObjID: the object whose main address the card starts from; AReestr: the register the extra
    // fields and the editor follow.
    bool Init(const TMassOper& AOper, int AObjID, bool IsSubForm, int AReestr);
    void RunBtnClick();
    void EditBtnClick();
    bool CheckParams();
    // false (after the error) when a row the result needs is missing
    bool FillResultParamList();
    // A tick of the parts list (0-based row): the hierarchy rows tick their parents, clear their children.
    void SetSelected(int ARow, bool AOn);
    bool IsSelected(const QString& AFieldName) const;
    int FieldsRow(const QString& AFieldName) const;
    // The sequence of a corner address is offered only for the corner address type.
    void ApplyCornerRule(int AAdrType);
    // The address part texts shown read-only, read again from the address row.
    void ShowAddress();

    std::unique_ptr<TOrmelMemDataSet> AdrData, FieldsData;
    TMassOperParamList ResultParamList;
    int ReestrID = 0;
    QTableWidget* FieldsGrid = nullptr;
    QPushButton *EditBtn = nullptr, *RunBtn = nullptr, *CancelBtn = nullptr;
    QWidget* DopFieldsPanel = nullptr;
    QLabel *DopField1Label = nullptr, *DopField2Label = nullptr, *SequenceCornerLabel = nullptr;
    QLineEdit *DopField1Edit = nullptr, *DopField2Edit = nullptr;
    QPlainTextEdit* AdrOtherEdit = nullptr;
    QSpinBox* SequenceCornerEdit = nullptr;
    std::map<QString, QLineEdit*> Shown; // the read-only parts by their field

private:
    void FillFieldsGrid();
    void ExtraField(const QString& AField, const QString& AConst, QLabel* ALabel, QLineEdit* AEdit);
    void TakeEditedValues();
    bool FMuted = false;
};

// The address card the run opens: the FIAS card when the system works with FIAS addresses.
bool UseFIASAddressCard();

} // namespace ormel::client::massops

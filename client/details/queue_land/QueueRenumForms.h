#pragma once
// The renumbering of the large-family queue: the dialog that recomputes the whole queue of one kind (with
// the control date that puts families of three and more children first), and the small dialog a queue
// card shows for the note of a renumbering after a change of its queue data.
#include "client/forms/DialogDecl.h"

#include <memory>

namespace ormel::db {
class TClientDataSet;
}

namespace ormel::ui {
class TOrmelDataEditor;
class TOrmelDBLookupComboBox;
} // namespace ormel::ui

namespace ormel::client::details {

// "Переформирование очереди", with " (контрольная дата для многодетных dd.mm.yyyy)" for a control date.
QString ReNumReasonText(const QDate& AControlDate);

class TReNumCMCFrm : public forms::TDialogForm {
public:
    explicit TReNumCMCFrm(QWidget* AParent = nullptr);
    ~TReNumCMCFrm() override;
    static const forms::TDialogDecl& Declaration();
    // A positive kind found among the kinds is chosen and its control date shown.
    bool Init(int QueueKind);
    // The chosen kind's control date into the editor (none: cleared).
    void KindChanged();
    // The checks, the control date saved into the kind, the renumbering; false keeps the dialog open.
    bool Execute();

    std::unique_ptr<db::TClientDataSet> ParamsDS; // SpCMCKind_ID, ControlDate, ReasonPrim
    ui::TOrmelDBLookupComboBox* KindEdit = nullptr;
    ui::TOrmelDataEditor *ControlDateEdit = nullptr, *ReasonPrimEdit = nullptr;

protected:
    bool OkBtnClick() override { return Execute(); }
};

class TCMCRenumReasonFrm : public forms::TDialogForm {
public:
    explicit TCMCRenumReasonFrm(QWidget* AParent = nullptr);
    ~TCMCRenumReasonFrm() override;
    static const forms::TDialogDecl& Declaration();
    bool Init(QString ReasonText);

    std::unique_ptr<db::TClientDataSet> ParamsDS; // ReasonText, ReasonPrim
    ui::TOrmelDataEditor *ReasonTextEdit = nullptr, *ReasonPrimEdit = nullptr;

protected:
    // The note goes back to the opener as the window's property "ReasonPrim".
    bool OkBtnClick() override;
};

} // namespace ormel::client::details

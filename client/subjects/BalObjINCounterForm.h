#pragma once
// The counters of the identification numbers of the objects on a balance holder's balance: the next
// number of an object (ИНОН) or of a movable (ИНОД) is one above its counter. It edits the subject's
// record in place; the card puts the record back when the dialog is not left with OK.
#include "client/forms/DialogDecl.h"

namespace ormel::ui {
class TOrmelDataEditor;
}

namespace ormel::client::subjects {

class TBalObjINCounterFrm : public forms::TDialogForm {
public:
    explicit TBalObjINCounterFrm(QWidget* AParent = nullptr);
    static const forms::TDialogDecl& Declaration();

    void Init(db::TDataSet* CDS, int Mode);

    ui::TOrmelDataEditor *BalObjINCounterDBEdit = nullptr, *BalDIObjINCounterDBEdit = nullptr;
};

} // namespace ormel::client::subjects

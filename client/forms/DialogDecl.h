#pragma once
// The declaration of a small modal window: its caption, its declared body and the OK and cancel buttons
// at the bottom. OkBtnClick decides whether the window closes with OK; the body is built into the class's
// members as every declared window's.
//
//   class TCMCRenumReasonFrm : public forms::TDialogForm {
//   public:
//       TOrmelDataEditor* ReasonEdit = nullptr;
//       TCMCRenumReasonFrm() : TDialogForm(Declaration()) { BuildForm(); }
//       static const forms::TDialogDecl& Declaration();
//   };
#include "client/forms/FormDecl.h"
#include "ui/OrmelForm.h"

#include <memory>

class QPushButton;

namespace ormel::db {
class TDataSource;
}

namespace ormel::client::forms {

struct TDialogDecl {
    QString Caption;
    std::vector<TNode> Body;
    QString OkCaption = QStringLiteral("OK"), CancelCaption = QStringLiteral("Отмена");
    int MinWidth = 0, MinHeight = 0;
};

class TDialogForm : public ui::TOrmelForm {
public:
    explicit TDialogForm(const TDialogDecl& ADecl, QWidget* AParent = nullptr);
    ~TDialogForm() override;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;
    db::TDataSource* DS = nullptr; // the editors' source, when the dialog edits a record
    const TBuiltForm& Built() const { return FBuilt; }
    // Makes the declared body into the class's members; the class calls it in its constructor.
    void BuildForm();

protected:
    // False keeps the window open (a value is missing, the dialog's check refused).
    virtual bool OkBtnClick() { return true; }

private:
    const TDialogDecl& FDecl;
    std::unique_ptr<db::TDataSource> FDS;
    TNode FRoot;
    TBuiltForm FBuilt;
};

} // namespace ormel::client::forms

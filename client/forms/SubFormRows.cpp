#include "client/forms/SubFormRows.h"

#include "client/forms/CardForm.h"
#include "db/ClientDataSet.h"

#include <QDialog>

namespace ormel::client::forms {

bool EditSubFormRows(TCardForm& ACard, const QString& AAlias, const std::function<void(ui::TOrmelCustomForm&)>& AMade)
{
    ui::TOrmelCustomForm* f = ACard.CreateSubForm(AAlias, false);
    if (!f)
        return false;
    // what AMade writes (a preset row) goes back with the rest on anything but OK
    auto* rows = dynamic_cast<db::TClientDataSet*>(ACard.DetailDataSet(AAlias));
    const bool wasOpen = rows && rows->Active();
    const int savePoint = wasOpen ? rows->SavePoint() : 0;
    if (AMade)
        AMade(*f);
    const bool ok = f->ShowModal() == QDialog::Accepted;
    rows = dynamic_cast<db::TClientDataSet*>(ACard.DetailDataSet(AAlias));
    if (!ACard.IsEditMode() || !ACard.CDS || !rows)
        return false;
    if (ok)
        return true;
    // anything but OK leaves the rows as they were
    if (wasOpen)
        rows->SetSavePoint(savePoint);
    else
        rows->CancelUpdates();
    return false;
}

} // namespace ormel::client::forms

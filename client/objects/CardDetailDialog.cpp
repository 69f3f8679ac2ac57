/*
 * Provides the steps that the modal detail windows of a card have in common. DetailDialogCard
 * turns the alias into the card and a working mode, and that mode goes on to DetailDialogDataSet,
 * which makes the window's rows. ShowCardDetailModal runs a sub-form and takes its changes back
 * unless it was accepted, while TCurrentDialog keeps a window registered for as long as the object
 * lives.
 */
#include "client/objects/CardDetailDialog.h"
#include "client/forms/FileChoice.h"

#include "client/forms/CardForm.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/rights/Adm.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/OrmelForm.h"

namespace ormel::client::objects {

// The alias is compared before the cast, so a foreign alias and a card of another class end in the
// same error. While InReInit is set, mode 4 is handed on as 2; other modes pass unchanged.
forms::TCardForm& DetailDialogCard(ui::TOrmelCustomCardForm& ACard, const QString& AAlias, const QString& AOwnAlias, int& AMode)
{
    auto* card = AAlias == AOwnAlias ? dynamic_cast<forms::TCardForm*>(&ACard) : nullptr;
    if (!card)
        throw EOrmelError(QStringLiteral("Недопустимый псевдоним формы"));
    AMode = card->Mode();
    if (card->InReInit && AMode == 4)
        AMode = 2;
    return *card;
}

db::TDataSet* DetailDialogDataSet(forms::TCardForm& ACard, const char* ADataSetName, const QString& AAlias, int AMode)
{
    return ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QString::fromLatin1(ADataSetName)), AAlias, &ACard,
        true, true, true, AMode, false);
}

std::unique_ptr<TOrmelClientDataSet> SourceRows(const char* ADataSetName, int AKey)
{
    // Held by a unique_ptr from the start, so the copy is freed when cloning fails and the error
    // is raised.
    auto rows = std::make_unique<TOrmelClientDataSet>();
    if (!services::CloneClientDataSet(
            0, &services::Services().DataSets().ClientDataSet(QString::fromLatin1(ADataSetName)), rows.get(), false, false))
        throw EOrmelError(QStringLiteral("Ошибка создания провайдера на сервере!"));
    services::OpenDataSetWithParam(rows.get(), Variant(int32_t(AKey)), QStringLiteral("Key_ID"), true);
    return rows;
}

bool ShowCardDetailModal(forms::TCardForm& ACard, const QString& AAlias)
{
    ui::TOrmelCustomForm* form = ACard.CreateSubForm(AAlias, false);
    if (!form)
        return false;
    auto* owning = dynamic_cast<datasets::IOwningWindow*>(form);
    auto* rows = owning ? dynamic_cast<db::TClientDataSet*>(owning->DataSet(QStringLiteral("CDS_"))) : nullptr;
    // The state is noted before the window opens, as the window itself may open the rows.
    const bool wasOpen = rows && rows->Active();
    const int savePoint = wasOpen ? rows->SavePoint() : 0;
    const bool ok = form->ShowModal() == QDialog::Accepted;
    if (!ok && ACard.IsEditMode() && rows) {
        // Going back to the save point keeps edits accepted in an earlier showing of the window.
        // Rows that were closed before had no such edits, so there every change can be cancelled.
        if (wasOpen)
            rows->SetSavePoint(savePoint);
        else
            rows->CancelUpdates();
    }
    return ok;
}

forms::IFileChoiceForm* InitCardFilesFrm(forms::TCardForm& ACard, bool ReInit)
{
    return dynamic_cast<forms::IFileChoiceForm*>(ACard.CreateSubForm(QStringLiteral("Files"), ReInit));
}

void ShowCardFiles(forms::TCardForm& ACard)
{
    // The call needs a variable for the choice; its value is dropped.
    int chosen = 0;
    if (forms::IFileChoiceForm* files = InitCardFilesFrm(ACard, false))
        files->ChooseCardFile(0, false, chosen);
}

bool DetailDialogAvailable(ui::TOrmelCustomCardForm& ACard, const char* ATableName)
{
    bool perRecord = false;
    return services::CheckUserRights(
        ACard.CDS, ACard.OrmelProperties().Reestr(), 1, QString::fromLatin1(ATableName), -1, true, perRecord, false);
}

bool Editing(db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

int FieldInt(db::TDataSet* ADataSet, const char* AField)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return 0;
    const db::TField* f = ADataSet->FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Register is called with FName while the members are being initialised, so FName must stay
// declared before FPrevious.
TCurrentDialog::TCurrentDialog(const char* AName, datasets::IOwningWindow* AWindow)
    : FName(QString::fromLatin1(AName))
    , FWindow(AWindow)
    , FPrevious(services::Services().Windows().Register(FName, AWindow))
{
}

TCurrentDialog::~TCurrentDialog()
{
    services::Services().Windows().Unregister(FName, FWindow);
}

} // namespace ormel::client::objects

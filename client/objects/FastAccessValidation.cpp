/*
 * Connects a card's editors with its validation and with the reference lists. A subject picked
 * from a list takes the same path as a typed code: its number is put into the editor's line and
 * editing is finished, which lets the editor's own check run. Both choosers read their result from
 * the shared SprChoice record, so they clear its Choose flag before opening a list.
 */
#include "client/objects/FastAccessValidation.h"

#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"

namespace ormel::client::objects {

void BindFastAccessValidation(ui::TOrmelDBTextEdit* AEdit, std::function<bool(Variant&)> AValidate, const QString& ARefusal,
    std::function<void(ui::TOrmelDBTextEdit*)> AValidating)
{
    AEdit->OnValidate = [AEdit, AValidate = std::move(AValidate), ARefusal, AValidating = std::move(AValidating)](
                            QObject*, Variant& AValue, QString& AError, bool& AValid) {
        // The mark has to be cleared on both ways out, the throwing one included, or the card
        // would go on treating this editor as the one being validated.
        AValidating(AEdit);
        bool ok = false;
        try {
            ok = AValidate(AValue);
        } catch (...) {
            AValidating(nullptr);
            AEdit->OrmelFastAccessIsValidating = false;
            throw;
        }
        AValidating(nullptr);
        if (!ok) {
            AEdit->OrmelFastAccessIsValidating = false;
            AValid = false;
            AError = ARefusal;
        }
    };
}

bool ChooseSubjectAsTyped(ui::TOrmelDBTextEdit* AEdit, int ACurrentID, bool AChoose, bool& ANoCheckModify)
{
    // The record outlives each list, so a flag left from an earlier choice would otherwise pass
    // for a new one.
    services::SprChoice().Choose = false;
    services::ShowUrFizSpis(
        services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), ACurrentID, AChoose, QString(), QString());
    const services::tSprCommonRecord& c = services::SprChoice();
    if (!AChoose || !c.Choose || c.ID == 0 || AEdit->ReadOnly())
        return false;
    ANoCheckModify = true;
    // The destructor drops the flag however the block is left, even by an exception the handlers
    // below do not catch.
    struct TBack {
        bool& Flag;
        ~TBack() { Flag = false; }
    } back {ANoCheckModify};
    AEdit->Line()->setText(QString::number(c.ID));
    try {
        AEdit->FinishEditing();
    } catch (const EOrmelError& e) {
        ui::ShowErrorMsg(e.Message());
    } catch (const EAbort&) {
    }
    return true;
}

bool ChooseKvartal(QWidget* AOwner, bool AEdit, ui::TOrmelDBLookupComboBox* AKvartal)
{
    services::TSprColumn3 area {
        QStringLiteral("Area"), QStringLiteral("S"), QStringLiteral("Область"), QStringLiteral("Область")};
    services::SprChoice().Choose = false;
    // Outside edit mode the list gets no editor to write to, so it can only be browsed.
    const bool chosen
        = services::ShowSprC3(&services::RefBookDataSet(QStringLiteral("SpKvartalCDS")), QStringLiteral("SpKvartal"),
            QStringLiteral("Классификатор кадастровых кварталов"), area, AEdit, AOwner, AEdit ? AKvartal : nullptr);
    return chosen && services::SprChoice().Choose;
}

} // namespace ormel::client::objects

// The number editors' claim colour and the instalment button of both contract cards.
#include "client/leases/ArCardForm.h"

#include "client/services/checks/IskColor.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Services.h"
#include "client/services/data/TempDataSets.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QPushButton>

namespace ormel::client::leases {

namespace {

QColor FromBgr(int AColor)
{
    return QColor(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
}

void Paint(ui::TOrmelDataEditor* AEditor, const QColor& AColor)
{
    if (!AEditor)
        return;
    QWidget* w = AEditor->InnerWidget() ? AEditor->InnerWidget() : AEditor;
    QPalette p = w->palette();
    p.setColor(QPalette::Base, AColor);
    w->setPalette(p);
    AEditor->setProperty("IskColor", AColor);
}

} // namespace

void TArCardFrm::RefreshDogNumColor()
{
    const QColor edit = FromBgr(services::HasServices() ? services::CheckSettings().EnableControlColor : 0xFFFFFF);
    DogNumColor = services::HasServices() ? services::GetIskColor(CDS, edit) : edit;
    // without a claim the editors keep the colour their read-only state gives them
    if (DogNumColor == edit)
        return;
    Paint(DogNumDbEdit, DogNumColor);
    Paint(zDogNumDbEdit, DogNumColor);
}

void TArCardFrm::RefreshCreditPanel()
{
    if (!CreditPayParamsBtn || !CDS || !CDS->Active())
        return;
    Variant scheme = UNPThremeDBLEdit && UNPThremeDBLEdit->Field() ? UNPThremeDBLEdit->Field()->Value() : Variant::Null();
    if (scheme.IsEmptyOrNull())
        if (const db::TField* f = CDS->FindField(QStringLiteral("SpUNPThreme_ID")))
            scheme = f->Value();
    bool credit = false;
    if (!scheme.IsEmptyOrNull() && scheme.AsInteger() != 0 && services::HasServices())
        credit = services::SprValue(QStringLiteral("SpUNPThreme"), scheme.AsInteger(), QStringLiteral("IsCredit"))
                     .AsString()
                     .trimmed()
                     .toUpper()
            == QLatin1String("Y");
    const db::TField* agreement = CDS->FindField(QStringLiteral("IsDopSogl"));
    CreditPayParamsBtn->setProperty("Tag", credit ? 1 : 0);
    CreditPayParamsBtn->setVisible(credit && !(agreement && !agreement->IsNull() && agreement->AsInteger() == 1));
}

} // namespace ormel::client::leases

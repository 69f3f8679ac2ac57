#include "client/objects/CardAddress.h"

#include "client/forms/CardForm.h"
#include "client/forms/FieldValues.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "db/DataSet.h"

namespace ormel::client::objects {

services::TAdrRec CardMainAddress(forms::TCardForm& ACard)
{
    services::TAdrRec r;
    auto fill = [&r](db::TDataSet* A) {
        auto v = [A](const char* AField) {
            const db::TField* f = A->FindField(QString::fromLatin1(AField));
            return f ? f->Value() : Variant::Null();
        };
        r.ID = A->FieldByName(QStringLiteral("ID")).AsInteger();
        r.AdrType = v("SpAdrType_ID");
        r.Area = v("SpArea_ID");
        r.Gorod = v("SpGorod_ID");
        r.NP = v("SpNP_ID");
        r.PostIndex = v("PostIndex");
        r.Rai = v("SpRai_ID");
        r.Street = v("SpStreet_ID");
        r.Dom = v("Dom");
        r.Litera = v("Litera");
        r.Korpus = v("Korpus");
        r.Kv = v("Kv");
        r.AdrOther = v("AdrOther");
    };
    if (db::TDataSet* adr = ACard.DetailDataSet(QStringLiteral("Adr")); adr && adr->Active()) {
        const Variant id = adr->Lookup(QStringLiteral("SpAdrType_ID"), Variant(int32_t(0)), QStringLiteral("ID"));
        if (!id.IsEmptyOrNull() && adr->Locate(QStringLiteral("ID"), id))
            fill(adr);
        r.IsChanged = adr->State() != db::dsBrowse;
        return r;
    }
    const int id = forms::IntOf(ACard.CDS, "ID");
    if (id == 0 || !services::HasServices())
        return r;
    // the address form was never opened: the stored main address, read whole in one call (each save asks)
    const std::unique_ptr<TOrmelClientDataSet> q = services::ReadRows(
        QStringLiteral("select ID, SpAdrType_ID, SpArea_ID, SpGorod_ID, SpNP_ID, PostIndex, SpRai_ID, SpStreet_ID, Dom, Litera,"
                       " Korpus, Kv, AdrOther from Adr where Key_ID = :ID and SpAdrType_ID = 0 and coalesce(IsDel, 'N') <> 'Y'"),
        {{QStringLiteral("ID"), Variant(int32_t(id))}});
    if (q && q->Active() && !q->IsEmpty())
        fill(q.get());
    return r;
}

db::TDataSet* CardOwnersCDS(forms::TCardForm& ACard)
{
    db::TDataSet* rows = ACard.DetailDataSet(QStringLiteral("Owners"));
    if (!rows)
        rows = ACard.CreateDetailDataSet(&services::Services().DataSets().DataSet(QStringLiteral("OwnerKaznaCDS_")),
            QStringLiteral("Owners"), &ACard, true, true, true, ACard.Mode(), false);
    if (rows && !rows->Active())
        services::OpenDataSetWithParam(
            rows, Variant(int32_t(forms::IntOf(ACard.CDS, "ID"))), QStringLiteral("Key_ID"), true, true);
    return rows;
}

} // namespace ormel::client::objects

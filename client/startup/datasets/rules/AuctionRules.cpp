// Auctions: the excess of the final over the start price, the documents of an auction.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

void AuctionCDS_CalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    db::TField* excess = ds.FindField(QStringLiteral("ExcessPercent"));
    if (!excess)
        return;
    const db::TField& start = ds.FieldByName(QStringLiteral("StartSum"));
    const db::TField& final = ds.FieldByName(QStringLiteral("FinalSum"));
    if (!start.IsNull() && !final.IsNull() && start.AsFloat() > 0 && final.AsFloat() > 0)
        excess->SetAsFloat(final.AsFloat() / start.AsFloat() * 100 - 100);
    else
        excess->Clear();
}

// A document needs its direction and something besides.
void _AuctionDocsCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    Gated(GateWindow(env.Windows, QStringLiteral("Tek_DocFrm"), ds), [&](IOwningWindow* w) {
        if (ds.FieldByName(QStringLiteral("SpDocNapr_ID")).IsNull())
            Refuse(w, dmkWarning, QStringLiteral("Направление документа обязательно должно быть указано!"), "DocNaprDBLEdit");
        for (db::TField* f : ds.Fields())
            if (f->FieldKind() == db::TFieldKind::fkData && !db::SameName(f->FieldName(), QStringLiteral("ID"))
                && !db::SameName(f->FieldName(), QStringLiteral("SpDocNapr_ID")) && !f->IsNull())
                return;
        Refuse(w, dmkWarning, QStringLiteral("Информация по документу не введена!"), "NDocDBEdit");
    });
}

} // namespace

void RegisterAuctionRules(TRuleRegistry& r)
{
    r.Own("AuctionCDS_", deOnCalcFields, "AuctionCDS_CalcFields", &AuctionCDS_CalcFields);
    r.Own("_AuctionDocsCDS", deBeforePost, "_AuctionDocsCDSBeforePost", &_AuctionDocsCDSBeforePost);
}

} // namespace ormel::client::datasets

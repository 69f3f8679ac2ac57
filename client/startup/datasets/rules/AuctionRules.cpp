// Auctions: the excess of the final over the start price, the documents of an auction.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// With a start price of 200 and a final price of 250 the excess is 25; a final price of 150 gives
// -25.
void AuctionCDS_CalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    db::TField* excess = ADataSet.FindField(QStringLiteral("ExcessPercent"));
    // The field is optional in the dataset, so the rule does nothing without it.
    if (!excess)
        return;
    const db::TField& start = ADataSet.FieldByName(QStringLiteral("StartSum"));
    const db::TField& final = ADataSet.FieldByName(QStringLiteral("FinalSum"));
    // The start price is the divisor, so zero must not get through; a missing or non-positive
    // price empties the percentage instead of leaving an earlier one.
    if (!start.IsNull() && !final.IsNull() && start.AsFloat() > 0 && final.AsFloat() > 0)
        excess->SetAsFloat(final.AsFloat() / start.AsFloat() * 100 - 100);
    else
        excess->Clear();
}

// A document needs its direction and something besides.
void _AuctionDocsCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, QStringLiteral("Tek_DocFrm"), ADataSet), [&](IOwningWindow* w) {
        if (ADataSet.FieldByName(QStringLiteral("SpDocNapr_ID")).IsNull())
            Refuse(w, dmkWarning, QStringLiteral("Направление документа обязательно должно быть указано!"), "DocNaprDBLEdit");
        // One filled data field is enough and ends the check. ID and the direction are skipped
        // because they do not count as information entered besides the direction, and neither do
        // lookup or calculated fields.
        for (db::TField* f : ADataSet.Fields())
            if (f->FieldKind() == db::TFieldKind::fkData && !db::SameName(f->FieldName(), QStringLiteral("ID"))
                && !db::SameName(f->FieldName(), QStringLiteral("SpDocNapr_ID")) && !f->IsNull())
                return;
        Refuse(w, dmkWarning, QStringLiteral("Информация по документу не введена!"), "NDocDBEdit");
    });
}

} // namespace

void RegisterAuctionRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("AuctionCDS_", deOnCalcFields, "AuctionCDS_CalcFields", &AuctionCDS_CalcFields);
    ARegistry.Own("_AuctionDocsCDS", deBeforePost, "_AuctionDocsCDSBeforePost", &_AuctionDocsCDSBeforePost);
}

} // namespace ormel::client::datasets

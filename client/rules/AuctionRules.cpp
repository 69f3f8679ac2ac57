// Auctions: their dates and the bidders' deposits within the request period, the bidders' prices,
// numbers and the one winner, the excess of the final over the start price, the documents of an auction.
#include "client/rules/AllRules.h"
#include "client/rules/CommonRoutines.h"
#include "client/rules/RuleTools.h"
#include "shared/CommonUnit.h"

namespace ormel::client::datasets {

namespace {

IOwningWindow* AuctionForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L("Tek_AuctionFrm"), ADataSet);
}

// After a post a row is refused by putting it back into edit, LastAccess now, so that it counts as changed.
void BackIntoEdit(db::TDataSet& ADataSet)
{
    EditDataSet(&ADataSet);
    if (db::TField* f = ADataSet.FindField(L("LastAccess")))
        f->SetAsDateTime(TDateTime::Now());
}

bool Later(const db::TDataSet& AFirst, const char* AFirstField, const db::TDataSet& ASecond, const char* ASecondField)
{
    return !FieldNull(AFirst, AFirstField) && !FieldNull(ASecond, ASecondField)
        && AFirst.FieldByName(L(AFirstField)).AsDateTime() > ASecond.FieldByName(L(ASecondField)).AsDateTime();
}

} // namespace

bool CheckBidderDepositDate(const db::TDataSet& AAuction, const db::TDataSet& ABidder, db::TDataSet& AChecked)
{
    bool result = true;
    const QString bidder = Text("Дата внесения задатка участника № ") + FieldText(ABidder, "BidderNum") + Text(" (")
        + FieldText(ABidder, "BidderName") + Text(") ");
    if (Later(AAuction, "RequestBegDat", ABidder, "PlatDat")) {
        ShowRuleMessage(dmkError, bidder + Text("меньше даты начала приема заявок!"));
        BackIntoEdit(AChecked);
        result = false;
    }
    if (Later(ABidder, "PlatDat", AAuction, "RequestEndDat")) {
        ShowRuleMessage(dmkError, bidder + Text("позже даты окончания приема заявок!"));
        BackIntoEdit(AChecked);
        result = false;
    }
    return result;
}

bool CheckAuctionRequestDates(db::TDataSet& ADataSet, IOwningWindow& AForm)
{
    const auto noPeriod = [](const db::TDataSet& a) { return FieldNull(a, "RequestBegDat") && FieldNull(a, "RequestEndDat"); };
    if (!ADataSet.FindField(L("SpAuctionPravo_ID"))) {
        db::TDataSet* auction = AForm.DataSet(L("CDS_"));
        return !auction || noPeriod(*auction) || CheckBidderDepositDate(*auction, ADataSet, ADataSet);
    }
    db::TDataSet* bidders = AForm.DataSet(L("_BidderCDS"));
    if (noPeriod(ADataSet) || !bidders || !bidders->Active())
        return true;
    TWalkGuard walk(*bidders);
    for (bidders->First(); !bidders->Eof(); bidders->Next())
        if (!CheckBidderDepositDate(ADataSet, *bidders, ADataSet)) {
            walk.Stay(); // on the bidder to mend
            return false;
        }
    return true;
}

namespace {

void AuctionCDS_BeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    OpenBooks(AEnv,
        {"SpAuctionPravoCDS", "SpAuctionStateCDS", "SpAuctionStateReasonCDS", "SpComCDS", "SpAuctionWayToSellCDS", "SpSellerCDS",
            "SpAuctionConsiderResCDS", "SpAuctionDiscReasonCDS"});
}

void AuctionCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(AuctionForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("AuctionCDS_", ADataSet, w);
        if (!CheckAuctionRequestDates(ADataSet, *w))
            Abort();
    });
}

void AuctionCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.DeleteDetails(ADataSet);
}

void AuctionCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_AuctionFrm"), ADataSet, false))
        w->RefreshCommands(L("CanEdit"));
}

void AuctionCDS_CalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    db::TField* excess = ADataSet.FindField(QStringLiteral("ExcessPercent"));
    if (!excess)
        return;
    const db::TField& start = ADataSet.FieldByName(QStringLiteral("StartSum"));
    const db::TField& final = ADataSet.FieldByName(QStringLiteral("FinalSum"));
    if (!start.IsNull() && !final.IsNull() && start.AsFloat() > 0 && final.AsFloat() > 0)
        excess->SetAsFloat(final.AsFloat() / start.AsFloat() * 100 - 100);
    else
        excess->Clear();
}

void _AuctionBidderCDSBeforeOpen(TRuleEnvironment& AEnv, db::TDataSet&)
{
    OpenBooks(AEnv, {"SpPlatDocTypeCDS"});
}

QString DateText(const db::TDataSet& ADataSet, const char* AField)
{
    return DateToText(ADataSet.FieldByName(L(AField)).AsDateTime());
}

void _AuctionBidderCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(AuctionForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        RunCheckRows("_AuctionBidderCDS", ADataSet, w);
        db::TDataSet* auction = w->DataSet(L("CDS_"));
        if (auction && !FieldNull(ADataSet, "FinalSum")) {
            const double final = FieldFloat(ADataSet, "FinalSum");
            const QString price = Text("Окончательная цена (") + FloatText(final);
            if (FieldNull(*auction, "CutSum") && !FieldNull(*auction, "StartSum")
                && FieldFloat(*auction, "StartSum") - final > 0.00001)
                Refuse(w, dmkError,
                    price + Text(") меньше начальной (") + FloatText(FieldFloat(*auction, "StartSum")) + Text(")!"),
                    "FinalSumDBEdit");
            if (!FieldNull(*auction, "CutSum") && FieldFloat(*auction, "CutSum") - final > 0.00001)
                Refuse(w, dmkError,
                    price + Text(") меньше цены отсечения (") + FloatText(FieldFloat(*auction, "CutSum")) + Text(")!"),
                    "FinalSumDBEdit");
        }
        const auto yes = [&](const char* f) { return FieldText(ADataSet, f) == QLatin1String("Y"); };
        if (yes("IsWinner") && yes("IsRecallRequest"))
            Refuse(w, dmkError, Text("Участник не может быть победителем, т.к. заявка отозвана!"), "IsWinnerDBCheckBox");
        if (yes("IsWinner") && yes("IsDeny"))
            Refuse(w, dmkError, Text("Участник, не допущенный к участию в аукционе,\r\nне может быть победителем!"),
                "IsWinnerDBCheckBox");
        if (yes("IsRecallRequest") && FieldText(ADataSet, "IsDeny") == QLatin1String("N"))
            Refuse(w, dmkError, Text("Участник не может быть допущен к участию в аукционе, т.к. заявка отозвана!"),
                "IsWinnerDBCheckBox");
        if (yes("IsWinner") && !FieldNull(ADataSet, "SpAuctionDiscReason_ID"))
            Refuse(w, dmkError, Text("Участник не может быть победителем, т.к. указана причина отказа!"), "IsWinnerDBCheckBox");
        if (!auction)
            return;
        if (Later(ADataSet, "RequestDat", *auction, "Dat"))
            Refuse(w, dmkError,
                Text("Дата заявки (") + DateText(ADataSet, "RequestDat") + Text(") позже даты проведения аукциона (")
                    + DateText(*auction, "Dat") + Text(")!"),
                "RequestDatDBEdit");
        if (Later(ADataSet, "PlatDat", *auction, "Dat"))
            Refuse(w, dmkError,
                Text("Дата платежа задатка (") + DateText(ADataSet, "PlatDat") + Text(") позже даты проведения аукциона (")
                    + DateText(*auction, "Dat") + Text(")!"),
                "PlatDatDBEdit");
    });
}

// Bidder numbers, subjects and the winner are one of a kind in an auction: a second one is cleared
// from the posted row, which goes back into edit.
void _AuctionBidderCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(AuctionForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        const int32_t id = FieldInt(ADataSet, "ID"), number = FieldInt(ADataSet, "BidderNum");
        const Variant bidder = ADataSet.FieldByName(L("Bidder_ID")).Value();
        const QString winner = FieldText(ADataSet, "IsWinner");
        QString text;
        const char* editor = nullptr;
        std::vector<const char*> cleared;
        {
            TWalkGuard walk(ADataSet);
            for (ADataSet.First(); !ADataSet.Eof() && text.isEmpty(); ADataSet.Next()) {
                if (FieldInt(ADataSet, "ID") == id)
                    continue;
                const QString name = FieldText(ADataSet, "BidderName");
                if (!FieldNull(ADataSet, "BidderNum") && FieldInt(ADataSet, "BidderNum") == number) {
                    text = Text("Участник с номером ") + QString::number(number) + Text(" уже имеется:\r\n\"") + name
                        + QLatin1Char('"');
                    editor = "BidderNumDBEdit";
                    cleared = {"BidderNum"};
                } else if (!FieldNull(ADataSet, "Bidder_ID") && ADataSet.FieldByName(L("Bidder_ID")).Value() == bidder) {
                    text = Text("Участник ") + name + Text(" уже имеется!");
                    editor = "BidderDBEdit";
                    cleared = {"Bidder_ID", "BidderName"};
                } else if (!FieldNull(ADataSet, "IsWinner") && FieldText(ADataSet, "IsWinner") == winner
                    && winner.trimmed().toUpper() == QLatin1String("Y")) {
                    text = Text("Участник с признаком \"Победитель\" уже имеется:\r\n\"") + name + QLatin1Char('"');
                    cleared = {"IsWinner"};
                }
            }
        }
        if (!text.isEmpty()) {
            ShowRuleMessage(dmkError, text);
            if (editor)
                w->FocusEditor(L(editor));
            EditDataSet(&ADataSet);
            for (const char* f : cleared)
                ADataSet.FieldByName(L(f)).Clear();
            Abort();
        }
        if (!CheckAuctionRequestDates(ADataSet, *w))
            Abort();
        if (db::TDataSet* auction = w->DataSet(L("CDS_")); auction)
            AEnv.SetAuctionWinnerSum(*auction, ADataSet);
    });
}

void _AuctionBidderCDSAfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(AuctionForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        if (db::TDataSet* auction = w->DataSet(L("CDS_")); auction)
            AEnv.SetAuctionWinnerSum(*auction, ADataSet);
    });
}

// A document needs its direction and something besides.
void _AuctionDocsCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, QStringLiteral("Tek_DocFrm"), ADataSet), [&](IOwningWindow* w) {
        if (ADataSet.FieldByName(QStringLiteral("SpDocNapr_ID")).IsNull())
            Refuse(w, dmkWarning, QStringLiteral("Направление документа обязательно должно быть указано!"), "DocNaprDBLEdit");
        for (db::TField* f : ADataSet.Fields())
            if (f->FieldKind() == db::TFieldKind::fkData && !db::SameName(f->FieldName(), QStringLiteral("ID"))
                && !db::SameName(f->FieldName(), QStringLiteral("SpDocNapr_ID")) && !f->IsNull())
                return;
        Refuse(w, dmkWarning, QStringLiteral("Информация по документу не введена!"), "NDocDBEdit");
    });
}

// The links of the auction form that name the document show its new number, type and date.
void _AuctionDocsCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        auto* w = dynamic_cast<IDocLinksWindow*>(AuctionForm(AEnv, ADataSet));
        if (w && !ADataSet.IsEmpty())
            w->RefreshDocsLinkDisplayStr(FieldInt(ADataSet, "ID"), FieldText(ADataSet, "NDoc"),
                ADataSet.FieldByName(L("SpDocType_ID")).Value(), ADataSet.FieldByName(L("DDoc")).Value());
    });
}

// The valuation document, the basis of the auction and a representative's document stay.
void _AuctionDocsCDSBeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_AuctionFrm"), ADataSet, false, false), [&](IOwningWindow* w) {
        const int32_t doc = FieldInt(ADataSet, "ID");
        db::TDataSet* auction = w->DataSet(L("CDS_"));
        if (auction && !FieldNull(*auction, "StartSumDoc_ID") && FieldInt(*auction, "StartSumDoc_ID") == doc)
            Refuse(nullptr, dmkWarning,
                Text("Удаление документа невозможно, так как он является документом оценки!\r\n\r\n Удаление не выполнено!"),
                nullptr);
        if (db::TDataSet* links = w->DataSet(L("_DocsLinkCDS")); links && links->Active()) {
            bool basis = false;
            {
                TWalkGuard walk(*links);
                for (links->First(); !links->Eof() && !basis; links->Next())
                    basis = !FieldNull(*links, "Docs_ID") && FieldInt(*links, "Docs_ID") == doc;
            }
            if (basis)
                Refuse(nullptr, dmkError,
                    Text("Удаление документа невозможно, так как он является основанием для проведения "
                         "аукциона!\r\n\r\n Удаление не выполнено!"),
                    nullptr);
        }
        db::TDataSet* bidders = w->DataSet(L("_BidderCDS"));
        if (bidders && !AEnv.DocNotReferenced(ADataSet, *bidders, auction, L("EnvoyDocs_ID"), L("Auction_ID")))
            Refuse(nullptr, dmkWarning,
                Text("Удаление документа невозможно, так как он является документом-основанием представителя участника "
                     "аукциона.\r\n\r\nУдаление не выполнено!"),
                nullptr);
    });
}

} // namespace

void RegisterAuctionRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("AuctionCDS_", deBeforeOpen, "AuctionCDS_BeforeOpen", &AuctionCDS_BeforeOpen);
    ARegistry.Own("AuctionCDS_", deBeforePost, "AuctionCDS_BeforePost", &AuctionCDS_BeforePost);
    ARegistry.Own("AuctionCDS_", deBeforeDelete, "AuctionCDS_BeforeDelete", &AuctionCDS_BeforeDelete);
    ARegistry.Own("AuctionCDS_", deAfterScroll, "AuctionCDS_AfterScroll", &AuctionCDS_AfterScroll);
    ARegistry.Own("AuctionCDS_", deOnCalcFields, "AuctionCDS_CalcFields", &AuctionCDS_CalcFields);
    ARegistry.Own("_AuctionBidderCDS", deBeforeOpen, "_AuctionBidderCDSBeforeOpen", &_AuctionBidderCDSBeforeOpen);
    ARegistry.Own("_AuctionBidderCDS", deBeforePost, "_AuctionBidderCDSBeforePost", &_AuctionBidderCDSBeforePost);
    ARegistry.Own("_AuctionBidderCDS", deAfterPost, "_AuctionBidderCDSAfterPost", &_AuctionBidderCDSAfterPost);
    ARegistry.Own("_AuctionBidderCDS", deAfterDelete, "_AuctionBidderCDSAfterDelete", &_AuctionBidderCDSAfterDelete);
    ARegistry.Own("_AuctionDocsCDS", deBeforePost, "_AuctionDocsCDSBeforePost", &_AuctionDocsCDSBeforePost);
    ARegistry.Own("_AuctionDocsCDS", deAfterPost, "_AuctionDocsCDSAfterPost", &_AuctionDocsCDSAfterPost);
    ARegistry.Own("_AuctionDocsCDS", deBeforeDelete, "_AuctionDocsCDSBeforeDelete", &_AuctionDocsCDSBeforeDelete);
}

} // namespace ormel::client::datasets

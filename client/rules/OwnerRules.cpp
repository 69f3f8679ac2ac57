// The right holders of an object or land plot, the treasury's owner rows and periods, and the
// encumbrances: the required fields, the basis document asked about, periods or shares of one owner
// type, the operation of intention before a balance holder, and the current balance holder, land
// user and management company written back into the open cards.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

constexpr int32_t kBalanceHolder = 1, kLandUser = 4;

// A dataset without the owner fields (the distributed objects) fails here unseen.
void OwnerChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* AWindow)
{
    Gated(AWindow, [&](IOwningWindow* w) {
        if (ADataSet.FieldByName(L("SpOwner_ID")).IsNull())
            Refuse(w, dmkError, Text("Субъект обязательно должен быть указан!"), "OwnerIDDBEdit");
        if (ADataSet.FieldByName(L("SpOwnerType_ID")).IsNull())
            Refuse(w, dmkError, Text("Тип субъекта обязательно должен быть указан!"), "OwnerTypeDBLEdit");
        if (FieldInt(ADataSet, "SpOwnerType_ID") == kBalanceHolder && FieldNull(ADataSet, "Docs_ID")
            && (AEnv.Constant(L("DisableCheckOwnerDoc")) != QLatin1String("Y"))
            && !AEnv.AskContinueByDefault(Text("При смене субъекта права необходимо указать документ на изменение!!!")))
            Abort();
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(w, dmkError, Text("Дата начала действия записи не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

void OwnersCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    OwnerChecks(AEnv, ADataSet, GateWindow(AEnv.Windows, L("Tek_OwnerFrm"), ADataSet));
}

void OwnerKaznaCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = FullValidationGate(AEnv.Windows, L("Tek_OwnerKaznaFrm"), ADataSet);
    OwnerChecks(AEnv, ADataSet, w);
    if (w) // the checks passed: the after-post rule learns whether the row is new
        w->SetValue(L("InsertedFlag"), Variant(ADataSet.State() == db::dsInsert));
}

// Holders of a share type may not own more than the whole; the others' periods may not overlap.
void SharesOrPeriods(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* AWindow)
{
    const QString key = L("SpOwnerType_ID");
    if (BookText(AEnv, "SpOwnerTypeCDS", ADataSet.FieldByName(key).Value(), "UseDolja") != QLatin1String("Y")) {
        if (PeriodsOverlap(AEnv, ADataSet, key))
            ReopeningRefusal(
                ADataSet, AWindow, Text("Обнаружено пересечение периодов действия субъектов права!"), "BegDatDBEdit");
    } else if (!AEnv.SharesAtMostWhole(ADataSet, key))
        ReopeningRefusal(ADataSet, AWindow, Text("Суммарная доля собственников превышает 100%!"), "DoljaUPDbEdit");
}

// The holder of an owner type valid today written into the card: its name, INN and subject.
void TakeHolder(TRuleEnvironment& AEnv, db::TDataSet& ACard, db::TDataSet& AOwners, int32_t AType, const char* AName,
    const char* AINN, const char* AID)
{
    const Variant type(AType);
    if (AName)
        TakeActual(AEnv, ACard, AName, AOwners, "OwnerName", "SpOwnerType_ID", type);
    if (AINN)
        TakeActual(AEnv, ACard, AINN, AOwners, "OwnerINN", "SpOwnerType_ID", type);
    TakeActual(AEnv, ACard, AID, AOwners, "SpOwner_ID", "SpOwnerType_ID", type);
}

void TakeLandHolders(TRuleEnvironment& AEnv, db::TDataSet& ALand, db::TDataSet& AOwners, bool AHozVed)
{
    TakeHolder(AEnv, ALand, AOwners, kBalanceHolder, "BalName", "BalINN", "BalID");
    TakeHolder(AEnv, ALand, AOwners, kLandUser, "BalZName", "BalZINN", "BalZID");
    if (AHozVed)
        TakeActual(AEnv, ALand, "SpHozVed_ID", AOwners, "SpHozVed_ID", "SpOwnerType_ID", Variant(kLandUser));
}

void TakeManagementCompany(TRuleEnvironment& AEnv, db::TDataSet& ACard, db::TDataSet& AOwners)
{
    if (const int32_t mc = AEnv.KoefKind(L("ManagementCompany")))
        TakeHolder(AEnv, ACard, AOwners, mc, "MCName", nullptr, "MCID");
}

// The right holders' write-back: the balance holder of the object card, the balance holder and
// land user of the land card.
void OwnersToCards(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Swallowed([&] {
        if (db::TDataSet* card = OwnerCardRecord(AEnv, "Tek_AppartCardFrm", ADataSet))
            TakeHolder(AEnv, *card, ADataSet, kBalanceHolder, "BalName", "BalINN", "BalID");
    });
    Swallowed([&] {
        if (db::TDataSet* land = OwnerCardRecord(AEnv, "Tek_LandCardFrm", ADataSet))
            TakeLandHolders(AEnv, *land, ADataSet, true);
    });
}

void OwnersCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(ShownWindow(AEnv.Windows, "Tek_OwnerFrm", ADataSet), [&](IOwningWindow* w) {
        SharesOrPeriods(AEnv, ADataSet, w);
        OwnersToCards(AEnv, ADataSet);
    });
}

void OwnersCDS_AfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    OwnersToCards(AEnv, ADataSet);
}

void OwnersCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.DeleteDetails(ADataSet);
}

// The subject, type and start of a row that was there before.
bool HolderKept(const db::TDataSet& ADataSet)
{
    for (const char* name : {"SpOwner_ID", "SpOwnerType_ID", "BegDat"}) {
        const db::TField& f = ADataSet.FieldByName(L(name));
        if (Variant::Compare(f.OldValue(), f.Value(), false) != 0)
            return false;
    }
    return true;
}

// A balance holder of the treasury needs its operation of intention: the future balance holder
// named before; once there, that row is ended.
void OperationOfIntention(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* AWindow)
{
    const Variant inserted = AWindow->Value(L("InsertedFlag"));
    if (!(!inserted.IsEmptyOrNull() && inserted.AsBoolean()) && HolderKept(ADataSet))
        return;
    db::TDataSet* card = AWindow->DataSet(L("CDS"));
    const int32_t reestr = card ? AEnv.DataSetReestr(*card, 0) : 0;
    if (!AEnv.FutureBalanceHolderFound(ADataSet, reestr))
        ReopeningRefusal(ADataSet, AWindow, Text("Закрепление объекта на балансе без выполнения операции намерения запрещена!"),
            "OwnerTypeDBLEdit");
    AEnv.CloseFutureBalanceHolders(ADataSet);
}

// The treasury rows' write-back; with AOrNoRows a card takes the empty values once no row is left.
void TreasuryOwnersToCards(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, bool AHozVed, bool AOrNoRows)
{
    Swallowed([&] {
        if (db::TDataSet* card = OwnerCardRecord(AEnv, "Tek_AppartCardFrm", ADataSet, AOrNoRows)) {
            TakeHolder(AEnv, *card, ADataSet, kBalanceHolder, "BalName", "BalINN", "BalID");
            if (AHozVed)
                TakeActual(AEnv, *card, "SpHozVed_ID", ADataSet, "SpHozVed_ID", "SpOwnerType_ID", Variant(kBalanceHolder));
            TakeManagementCompany(AEnv, *card, ADataSet);
        }
    });
    Swallowed([&] {
        if (db::TDataSet* land = OwnerCardRecord(AEnv, "Tek_LandCardFrm", ADataSet, AOrNoRows))
            TakeLandHolders(AEnv, *land, ADataSet, AHozVed);
    });
}

void OwnerKaznaCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = AEnv.Windows.Find(L("Tek_OwnerKaznaFrm"));
    if (!w)
        return;
    // the flag lives for one post, whatever happens in it
    struct TFlagReset {
        IOwningWindow* W;
        ~TFlagReset() { W->SetValue(L("InsertedFlag"), Variant(false)); }
    } reset {w};
    if (ADataSet.ControlsDisabled() || !(w->Visible() || w->Flag(L("UseFullValidate"))))
        return;
    Swallowed([&] {
        OperationOfIntention(AEnv, ADataSet, w);
        SharesOrPeriods(AEnv, ADataSet, w);
        TreasuryOwnersToCards(AEnv, ADataSet, true, false);
    });
}

void OwnerKaznaCDS_AfterDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    TreasuryOwnersToCards(AEnv, ADataSet, false, true);
}

void OwnersCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_OwnerFrm"), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

void OwnerKaznaCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_OwnerKaznaFrm"), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

void _OwnerKaznaServitudeCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(ShownWindow(AEnv.Windows, "Tek_ServitudeFrm", ADataSet), [&](IOwningWindow* w) {
        if (FieldText(ADataSet, "SubjName").trimmed().isEmpty())
            Refuse(w, dmkWarning, Text("Субъект обременения обязательно должен быть указан!"), "SubjIDEdit");
        const db::TField& s = ADataSet.FieldByName(L("S"));
        if (!s.IsNull() && s.AsFloat() < 0)
            Refuse(w, dmkError, Text("Площадь не может быть отрицительна!"), "SEdit");
        // an empty start counts as the earliest day
        const db::TField& beg = ADataSet.FieldByName(L("BegDat"));
        const db::TField& end = ADataSet.FieldByName(L("EndDat"));
        if (!end.IsNull() && !beg.IsNull() && end.AsDateTime() < beg.AsDateTime())
            Refuse(w, dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

void KaznaCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (PeriodsOverlap(AEnv, ADataSet))
        ReopeningRefusal(ADataSet, nullptr,
            Text("Указанный период нахождения объекта в казне пересекается с другим периодом нахождения этого объекта в "
                 "казне!\r\nОперация запрещена"),
            nullptr);
}

} // namespace

void RegisterOwnerRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("OwnersCDS_", deBeforePost, "OwnersCDS_BeforePost", &OwnersCDS_BeforePost);
    ARegistry.Own("OwnersCDS_", deAfterPost, "OwnersCDS_AfterPost", &OwnersCDS_AfterPost);
    ARegistry.Own("OwnersCDS_", deBeforeDelete, "OwnersCDS_BeforeDelete", &OwnersCDS_BeforeDelete);
    ARegistry.Own("OwnersCDS_", deAfterDelete, "OwnersCDS_AfterDelete", &OwnersCDS_AfterDelete);
    ARegistry.Own("OwnersCDS_", deAfterScroll, "OwnersCDS_AfterScroll", &OwnersCDS_AfterScroll);
    ARegistry.Own("OwnerKaznaCDS_", deBeforePost, "OwnerKaznaCDS_BeforePost", &OwnerKaznaCDS_BeforePost);
    ARegistry.Own("OwnerKaznaCDS_", deAfterPost, "OwnerKaznaCDS_AfterPost", &OwnerKaznaCDS_AfterPost);
    ARegistry.Own("OwnerKaznaCDS_", deBeforeDelete, "OwnerKaznaCDS_BeforeDelete", &OwnersCDS_BeforeDelete);
    ARegistry.Own("OwnerKaznaCDS_", deAfterDelete, "OwnerKaznaCDS_AfterDelete", &OwnerKaznaCDS_AfterDelete);
    ARegistry.Own("OwnerKaznaCDS_", deAfterScroll, "OwnerKaznaCDS_AfterScroll", &OwnerKaznaCDS_AfterScroll);
    // the distributed objects share the treasury rows' handlers; on their rows the owner steps find
    // no owner fields and end unseen
    ARegistry.On("DistributionObjCMCCDS", deBeforePost, "OwnerKaznaCDS_BeforePost");
    ARegistry.On("DistributionObjCMCCDS", deAfterPost, "OwnerKaznaCDS_AfterPost");
    ARegistry.On("DistributionObjCMCCDS", deBeforeDelete, "OwnerKaznaCDS_BeforeDelete");
    ARegistry.On("DistributionObjCMCCDS", deAfterDelete, "OwnerKaznaCDS_AfterDelete");
    ARegistry.On("DistributionObjCMCCDS", deAfterScroll, "OwnerKaznaCDS_AfterScroll");
    ARegistry.Own(
        "_OwnerKaznaServitudeCDS", deBeforePost, "_OwnerKaznaServitudeCDSBeforePost", &_OwnerKaznaServitudeCDSBeforePost);
    ARegistry.On("ArServitudeCDS", deBeforePost, "_OwnerKaznaServitudeCDSBeforePost");
    ARegistry.Own("KaznaCDS_", deAfterPost, "KaznaCDS_AfterPost", &KaznaCDS_AfterPost);
}

} // namespace ormel::client::datasets

// Planned sums of property and land leases, base-month sums and credits: the checks of their
// forms, the periods kept apart, and what a posted sum tells the open lease card.
//
// The planned-sum form ("Tek_ArSumFrm") is read by name: its contract "CDS", the contract's check
// marks "CheckCDSForUNachPlat", and the check box "Требует администрирование поступлений" as the
// flags "NeedUNachPlatCBVisible" and "NeedUNachPlatCBChecked".
#include "client/datamodule/LeaseWindows.h"
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"
#include "core/DateTime.h"

namespace ormel::client::datasets {

namespace {

// Property, land and LArNp sums are all edited in the form found under this one reference, which
// is why their handlers share the same checks and the same editor names.
constexpr const char* kSumForm = "Tek_ArSumFrm";

// A missing column and a null value both read as 0.0, so a zero result does not tell an entered 0
// from an empty field. Callers that must know the difference test FieldNull first.
double FloatOf(const db::TDataSet& ADataSet, const char* AField)
{
    const db::TField* f = ADataSet.FindField(L(AField));
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Null does not count as negative: -0.01 gives true, while 0 and an empty field give false. A
// required field therefore needs its own null check beside this one.
bool Negative(const db::TDataSet& ADataSet, const char* AField)
{
    return !FieldNull(ADataSet, AField) && FloatOf(ADataSet, AField) < 0;
}

// The warning question; "Отмена" focuses the editor and aborts.
void AskOrRefuse(TRuleEnvironment& AEnv, IOwningWindow* AWindow, const QString& AText, const char* AEditor)
{
    // Agreeing just returns, and the caller goes on to its next check, so one post can bring
    // several questions in a row. The focus moves before Abort because nothing after Abort runs.
    if (!AEnv.AskContinue(AText)) {
        AWindow->FocusEditor(L(AEditor));
        Abort();
    }
}

// ---- planned sums ----

enum class TSumKind { Property, Land, LandNp };

// Runs one fixed sequence of refusals and questions for all three kinds of sum. AKind changes only
// the wording, the question about the formula text, and the closing look at accruals, which is for
// newly inserted property sums that have a start date.
void PlannedSumChecks(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, TSumKind AKind)
{
    // Land and LandNp fall together here; the two part only after the post.
    const bool property = AKind == TSumKind::Property;
    Gated(GateWindow(AEnv.Windows, L(kSumForm), ADataSet, false), [&](IOwningWindow* w) {
        // Null is refused on its own because FloatOf would turn it into 0.0. It would then pass
        // the negative check and meet only the zero question near the end, which the user may
        // accept.
        if (FieldNull(ADataSet, "ArSum"))
            Refuse(w, dmkWarning,
                property ? Text("Сумма планируемой платы (нормативная) обязательно должна быть указана")
                         : Text("Сумма планируемой платы ВСЕГО обязательно должна быть указана"),
                "ArSumDBEdit");
        const QString negative = Text("Сумма планируемой платы не может быть отрицательным числом");
        if (Negative(ADataSet, "ArSum"))
            Refuse(w, dmkWarning, negative, "ArSumDBEdit");
        // An empty ArLgotSum is not refused anywhere in this sequence: it is not negative, so it
        // goes on to the zero question below.
        if (Negative(ADataSet, "ArLgotSum"))
            Refuse(w, dmkWarning, negative, "ArLgotSumDBEdit");
        if (FieldNull(ADataSet, "ArDatSum"))
            Refuse(w, dmkWarning, Text("Дата расчета обязательно должна быть указана"), "ArLgotSumDBEdit");
        // Property sums are posted without a word about an empty formula text; for land sums the
        // user has to confirm it.
        if (!property && FieldNull(ADataSet, "ArTextSum"))
            AskOrRefuse(AEnv, w, Text("Не заполнен текст формулы расчета!"), "ArTextSumDBEdit");
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(w, dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
        // Null and negative values were refused above, so this question is about an entered zero.
        // A sum of 0.01 passes without it.
        if (FloatOf(ADataSet, "ArSum") == 0)
            AskOrRefuse(AEnv, w,
                property ? Text("Сумма планируемой платы (нормативная) равна 0!")
                         : Text("Сумма планируемой платы ВСЕГО равна 0!"),
                "ArSumDBEdit");
        // This one is asked for an empty field as well as for 0. With ArSum 1000 and ArLgotSum
        // empty the user gets this single question; with both at 0, two in a row.
        if (FloatOf(ADataSet, "ArLgotSum") == 0)
            AskOrRefuse(AEnv, w,
                property ? Text("Сумма планируемой платы (фактическая) равна 0!")
                         : Text("Сумма планируемой платы С УЧЕТОМ ЛЬГОТ равна 0!"),
                "ArLgotSumDBEdit");
        // accruals after the new sum's start are told of; the sum is posted all the same
        if (property && ADataSet.State() == db::dsInsert && !FieldNull(ADataSet, "BegDat"))
            AEnv.NachAfterDat(
                AEnv.UNPReestrForArDogType(115), FieldInt(ADataSet, "Key_ID"), ADataSet.FieldByName(L("BegDat")).AsDateTime());
    });
}

// This handler and the next two are thin entries that give the registry one function per kind; the
// rules themselves belong in PlannedSumChecks.
void ArSumCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    PlannedSumChecks(AEnv, ADataSet, TSumKind::Property);
}

void LArSumCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    PlannedSumChecks(AEnv, ADataSet, TSumKind::Land);
}

void LArNpSumCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    PlannedSumChecks(AEnv, ADataSet, TSumKind::LandNp);
}

// Gives null when no window is open under the reference, when the window is not a lease card, or
// when the card is hidden. The cast of a null pointer is null again, so the one test covers all
// three cases.
ILeaseCardWindow* VisibleCard(TRuleEnvironment& AEnv, const char* AReference)
{
    auto* card = dynamic_cast<ILeaseCardWindow*>(AEnv.Windows.Find(L(AReference)));
    return card && card->Visible() ? card : nullptr;
}

// After a sum is posted: overlapping periods put it back into edit; the open card learns of the new
// sum; the form may ask to mark the contract's receipts for administration. Errors reach the poster.
void PlannedSumAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, TSumKind AKind)
{
    // For land kinds the test of property settles the next condition at once, so cross is true and
    // the constant is not read. For property sums it is true only when CanCrossArSum is exactly
    // "Y".
    const bool property = AKind == TSumKind::Property;
    // with CanCrossArSum the sums of different agreements of one block may overlap
    const bool cross = !property || (AEnv.Constant(L("CanCrossArSum")) == QLatin1String("Y"));
    // Without a window the whole after-post step is left out, the overlap check included, since
    // the focus and the contract's dataset come from the form.
    IOwningWindow* w = GateWindow(AEnv.Windows, L(kSumForm), ADataSet, false);
    if (!w)
        return;
    // With cross set, periods are kept apart by Arenda_ID. With an empty column name that
    // allowance is gone, and sums of different agreements of one block may not overlap either.
    if (!AEnv.PeriodsApart(ADataSet, cross ? L("Arenda_ID") : QString())) {
        ShowRuleMessage(dmkError,
            property ? Text("Обнаружено пересечение периодов действия сумм планируемой платы по договору!")
                     : Text("Обнаружено пересечение периодов действия сумм планируемой платы!"));
        w->FocusEditor(L("BegDatDBEdit"));
        // The row has already been posted, so it has to return to edit state before the fields
        // below can be written and the user can correct the dates.
        EditDataSet(&ADataSet);
        db::TField& text = ADataSet.FieldByName(L("ArTextSum"));
        // The added space makes the reopened row differ from the one just posted: "A*B" becomes
        // "A*B ". Without a changed field the row would hold no edit to post again.
        text.SetAsString(text.AsString() + QLatin1Char(' '));
        // LastAccess is set only where the dataset has that column, hence FindField and not
        // FieldByName.
        if (db::TField* f = ADataSet.FindField(L("LastAccess")))
            f->SetAsDateTime(TDateTime::Now());
        // Leaves before the card is told of the new sum and before the question about receipts, so
        // neither acts on a sum with overlapping dates.
        Abort();
    }
    // LandNp sums take part in the overlap check only; no card is told of them and no question
    // follows.
    if (AKind == TSumKind::LandNp)
        return;
    // Land sums, and property sums that may overlap, only flag the visible card for recalculation.
    // A property sum under the strict rule is instead written to the card's fields directly, and
    // there the card may also be hidden.
    if (!property || cross) {
        if (ILeaseCardWindow* card = VisibleCard(AEnv, property ? "Tek_ArCardFrm" : "Tek_LArCardFrm"))
            card->SetNeedRecalcCardBeforeCreditPayParamsFrm();
    } else if (auto* card = dynamic_cast<ILeaseCardWindow*>(AEnv.Windows.Find(L("Tek_ArCardFrm"))); card && card->CardDataSet()) {
        Swallowed([&] {
            // The target is the source name with "Tek" in front: ArSum goes to TekArSum and
            // ArLgotSum to TekArLgotSum. A card dataset without the target column is passed over.
            for (const char* field : {"ArSum", "ArLgotSum"})
                if (const QString target = L("Tek") + L(field); card->CardDataSet()->FindField(target))
                    AEnv.ActualHistory(*card->CardDataSet(), ADataSet, target, false, QString(), Variant(), L(field));
        });
    }
    db::TDataSet* contract = w->DataSet(L("CDS"));
    // A form without a contract dataset gives state 0, which is not among the states tested below.
    // The question is then not asked, and MarkNeedUNachPlat is never called with a null contract.
    const int32_t state = contract ? FieldInt(*contract, "SpState_ID") : 0;
    // The question stands last in the condition so that the user sees it only when the box is
    // visible, still unticked, and the contract is in state 2, 3 or 21. Keep it last when adding
    // conditions.
    if (w->Flag(L("NeedUNachPlatCBVisible")) && !w->Flag(L("NeedUNachPlatCBChecked")) && (state == 2 || state == 3 || state == 21)
        && AEnv.AskYesNo(Text("Установить признак \"Требует администрирование поступлений\"?")))
        AEnv.MarkNeedUNachPlat(true, w->DataSet(L("CheckCDSForUNachPlat")), contract, false);
}

void ArSumCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    PlannedSumAfterPost(AEnv, ADataSet, TSumKind::Property);
}

void LArSumCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    PlannedSumAfterPost(AEnv, ADataSet, TSumKind::Land);
}

void LArNpSumCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    PlannedSumAfterPost(AEnv, ADataSet, TSumKind::LandNp);
}

// The form's commands follow the current row.
void RefreshFormCommands(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, const char* AForm)
{
    Gated(GateWindow(AEnv.Windows, L(AForm), ADataSet, false), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

void ArSumCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    RefreshFormCommands(AEnv, ADataSet, kSumForm);
}

// ---- base-month sums ----

constexpr const char* kBaseForm = "Tek_ArBaseMSFrm";
// Credits and their periods are edited in the same form, so the handlers of both datasets look for
// this window.
constexpr const char* kCreditForm = "Tek_ArCreditSumFrm";

void ArBaseMSCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    RefreshFormCommands(AEnv, ADataSet, kBaseForm);
}

void ArBaseMSCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L(kBaseForm), ADataSet, false), [&](IOwningWindow* w) {
        // As with planned sums, null is refused before the zero question, which would otherwise
        // let an empty sum through on the user's word.
        if (FieldNull(ADataSet, "ArSum"))
            Refuse(w, dmkWarning, Text("Сумма за Базовый месяц обязательно должна быть указана!"), "ArSumDBEdit");
        if (Negative(ADataSet, "ArSum"))
            Refuse(w, dmkWarning, Text("Сумма за Базовый месяц не может быть отрицательным числом!"), "ArSumDBEdit");
        if (FieldNull(ADataSet, "ArDatSum"))
            Refuse(w, dmkWarning, Text("Дата расчета обязательно должна быть указана"), "ArDatSumDBEdit");
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(w, dmkError, Text("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
        if (FloatOf(ADataSet, "ArSum") == 0)
            AskOrRefuse(AEnv, w, Text("Сумма за Базовый месяц равна 0!"), "ArSumDBEdit");
    });
}

void ArBaseMSCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L(kBaseForm), ADataSet, false);
    // No column is named here, so base-month sums get no allowance for overlaps between
    // agreements, unlike planned sums.
    if (w && !AEnv.PeriodsApart(ADataSet, QString()))
        ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия сумм за Базовый месяц!"), "BegDatDBEdit");
}

// ---- credits ----

void ArCreditSumCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L(kCreditForm), ADataSet), [&](IOwningWindow* w) {
        // The checks kept under this key run first, then the two written out below. The key is
        // matched as text, so its trailing underscore matters.
        RunCheckRows("ArCreditSumCDS_", ADataSet, w);
        if (Negative(ADataSet, "Summa"))
            Refuse(w, dmkWarning, Text("Сумма зачета не может быть отрицательным числом!"), "SummaDBEdit");
        // The refusal stands even when the document editor is read-only; in that case no editor is
        // named, as the user could not type there.
        if (FieldNull(ADataSet, "Docs_ID"))
            Refuse(w, dmkError, Text("Документ-основание обязательно должен быть указан!"),
                w->EditorReadOnly(L("DocsDBEdit")) ? nullptr : "DocsDBEdit");
    });
}

// Details go while the credit's own row is still current, because they are reached through it;
// after the delete that row would be gone.
void ArCreditSumCDS_BeforeDelete(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    AEnv.DeleteDetails(ADataSet);
}

void ArCreditSumCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // This form's command key is "_CanEdit" and the gate takes one more argument, so
    // RefreshFormCommands, with its fixed "CanEdit", does not fit here.
    Gated(GateWindow(AEnv.Windows, L(kCreditForm), ADataSet, false, false),
        [](IOwningWindow* w) { w->RefreshCommands(L("_CanEdit")); });
}

void _ArCreditPeriodCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L(kCreditForm), ADataSet, false), [&](IOwningWindow* w) {
        RunCheckRows("_ArCreditPeriodCDS", ADataSet, w);
        if (Negative(ADataSet, "PercentVal"))
            Refuse(w, dmkWarning, Text("Величина процента не может быть отрицательным числом!"), "PercentValDBEdit");
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(w, dmkError, Text("Дата начала периода не может быть позже даты окончания периода!"), "BegDatDBEdit");
    });
}

void _ArCreditPeriodCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L(kCreditForm), ADataSet, false);
    Gated(w, [&](IOwningWindow*) {
        // Periods are compared within one credit: two credits may both cover January, but two
        // periods of the same credit may not.
        if (!AEnv.PeriodsApart(ADataSet, L("ArCreditSum_ID")))
            ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов!"), "BegDatDBEdit");
    });
}

} // namespace

// Own ties a dataset's event to a handler in one call. Where several datasets share a handler,
// Handler names it once and On links each dataset by that name, so the strings must agree to the
// letter.
void RegisterPlannedSumRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("ArSumCDS_", deBeforePost, "ArSumCDS_BeforePost", &ArSumCDS_BeforePost);
    ARegistry.Own("ArSumCDS_", deAfterPost, "ArSumCDS_AfterPost", &ArSumCDS_AfterPost);
    ARegistry.Own("ArSumCDS_", deAfterScroll, "ArSumCDS_AfterScroll", &ArSumCDS_AfterScroll);
    ARegistry.Handler("LArSumCDS_BeforePost", &LArSumCDS_BeforePost);
    ARegistry.Handler("LArSumCDS_AfterPost", &LArSumCDS_AfterPost);
    // The after-scroll function of the property sums serves land as well, since both refresh the
    // same form.
    ARegistry.Handler("LArSumCDS_AfterScroll", &ArSumCDS_AfterScroll);
    // All three datasets are treated as Land: land wording, overlap judged by Arenda_ID, and the
    // land lease card told of the new sum.
    for (const char* ds : {"LArSumCDS_", "_OwnerKaznaLArSumCDS", "_OwnerKaznaArSumCDS"}) {
        ARegistry.On(ds, deBeforePost, "LArSumCDS_BeforePost");
        ARegistry.On(ds, deAfterPost, "LArSumCDS_AfterPost");
        ARegistry.On(ds, deAfterScroll, "LArSumCDS_AfterScroll");
    }
    // LArNp sums have their own pair of post handlers and get no after-scroll rule in this
    // function.
    ARegistry.Own("LArNpSumCDS_", deBeforePost, "LArNpSumCDS_BeforePost", &LArNpSumCDS_BeforePost);
    ARegistry.Own("LArNpSumCDS_", deAfterPost, "LArNpSumCDS_AfterPost", &LArNpSumCDS_AfterPost);

    // the register's dock links carry the same handlers; they act only while the form is shown
    ARegistry.Handler("ArBaseMSCDSBeforePost", &ArBaseMSCDSBeforePost);
    ARegistry.Handler("ArBaseMSCDSAfterPost", &ArBaseMSCDSAfterPost);
    ARegistry.Handler("ArBaseMSCDSAfterScroll", &ArBaseMSCDSAfterScroll);
    for (const char* ds : {"ArBaseMSCDS", "ReestrDockLinksCDS"}) {
        ARegistry.On(ds, deBeforePost, "ArBaseMSCDSBeforePost");
        ARegistry.On(ds, deAfterPost, "ArBaseMSCDSAfterPost");
        ARegistry.On(ds, deAfterScroll, "ArBaseMSCDSAfterScroll");
    }

    ARegistry.Own("ArCreditSumCDS_", deBeforePost, "ArCreditSumCDS_BeforePost", &ArCreditSumCDS_BeforePost);
    ARegistry.Own("ArCreditSumCDS_", deBeforeDelete, "ArCreditSumCDS_BeforeDelete", &ArCreditSumCDS_BeforeDelete);
    ARegistry.Own("ArCreditSumCDS_", deAfterScroll, "ArCreditSumCDS_AfterScroll", &ArCreditSumCDS_AfterScroll);
    ARegistry.Own("_ArCreditPeriodCDS", deBeforePost, "_ArCreditPeriodCDSBeforePost", &_ArCreditPeriodCDSBeforePost);
    ARegistry.Own("_ArCreditPeriodCDS", deAfterPost, "_ArCreditPeriodCDSAfterPost", &_ArCreditPeriodCDSAfterPost);
}

} // namespace ormel::client::datasets

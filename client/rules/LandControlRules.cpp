// Land-control inspections: the plan's checks and the display texts of plans, inspections,
// objects, prescriptions and reminders.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"
#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/FieldFormat.h"
#include "shared/CommonUnit.h"

namespace ormel::client::datasets {

namespace {

// " от " + the date when it is set.
QString FromDate(const db::TDataSet& ADataSet, const char* ADat)
{
    // The leading space belongs to the text, so callers append it straight after a number; a null
    // date adds nothing, not even that space.
    return FieldNull(ADataSet, ADat) ? QString() : QStringLiteral(" от ") + FieldText(ADataSet, ADat);
}

// Not guarded by a window: a plan is refused whatever edits it, unless filled by code.
void zkPlanCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (ADataSet.ControlsDisabled())
        return;
    // The year 1900 is itself refused, 1901 is the first to pass. The test stands before the
    // setting is asked, so it holds whether or not plan periods are in use. With no window at
    // hand, the refusal names no editor to focus.
    if (ADataSet.FieldByName(L("Year")).AsInteger() <= 1900)
        Refuse(nullptr, dmkError, QStringLiteral("Год должен быть указан!"), nullptr);
    // Where plan periods are not in use, the year is all that is checked here and the check rows
    // of zkPlanCDS are passed over.
    const bool periods = AEnv.ZkPlanPeriodsInUse();
    if (!periods)
        return;
    RunCheckRows("zkPlanCDS", ADataSet, nullptr);
}

// Year 2024, register A and state B give "2024 год A (B)". The brackets are fixed text and stay
// even when the state's text is empty.
void zkPlanCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    ADataSet.FieldByName(L("Name")).SetAsString(FieldText(ADataSet, "Year") + QStringLiteral(" год ")
        + FieldText(ADataSet, "Reestr") + QStringLiteral(" (") + FieldText(ADataSet, "State") + QLatin1Char(')'));
}

void zkMainCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // Number and date are optional each on its own: number 15 without a date gives "№ 15", and
    // with neither the text is empty.
    const QString num = FieldNull(ADataSet, "ResultNDoc") ? QString() : QStringLiteral("№ ") + FieldText(ADataSet, "ResultNDoc");
    ADataSet.FieldByName(L("ResultDocStr")).SetAsString(num + FromDate(ADataSet, "ResultDDoc"));
}

void zkObjCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // The stated area is compared with the measured one within 0.00001, so that 250.5 and
    // 250.500001 count as equal, while 250.5 against 250.6 puts the measured figure into the text.
    // With either area missing there is nothing to compare and the text is cleared.
    const db::TField& s = ADataSet.FieldByName(L("S"));
    const db::TField& measured = ADataSet.FieldByName(L("MeasureS"));
    db::TField& text = ADataSet.FieldByName(L("SComplianceStr"));
    if (s.IsNull() || measured.IsNull())
        text.Clear();
    else if (CompareFloat(s.AsFloat(), measured.AsFloat(), 0.00001) == 0)
        text.SetAsString(QStringLiteral(" соответствует обмеру"));
    else
        text.SetAsString(
            QStringLiteral(" (согласно обмеру: ") + db::FormatFloat(L(",#;-,#"), measured.AsBCD()) + QLatin1Char(')'));
}

void zkPrescriptCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // A stored amount outweighs the flag: WithSum "N" with Sum 5000 still gives "Y". The test is
    // for null, so an amount of 0 counts as present too.
    const bool withSum
        = FieldText(ADataSet, "WithSum") == QLatin1String("Y") || !FieldNull(ADataSet, "Sum") || !FieldNull(ADataSet, "SumP");
    ADataSet.FieldByName(L("CalcWithSum")).SetAsString(withSum ? L("Y") : L("N"));
    // Unlike ResultDocStr of an inspection, these two texts put no number sign before the number.
    ADataSet.FieldByName(L("DocStr")).SetAsString(FieldText(ADataSet, "NDoc") + FromDate(ADataSet, "DDoc"));
    ADataSet.FieldByName(L("RevokedDocStr")).SetAsString(FieldText(ADataSet, "RevokedNDoc") + FromDate(ADataSet, "RevokedDDoc"));
}

void zkUserEtapReminderCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // The condition is lowered because it continues the phrase: 5 and "До срока" give "5 дн. до
    // срока".
    ADataSet.FieldByName(L("ReminderTermStr"))
        .SetAsString(FieldText(ADataSet, "ReminderDay") + QStringLiteral(" дн. ")
            + FieldText(ADataSet, "ReminderConditionTypeStr").toLower());
}

// The window editing a working copy (its Frm), shown and the copy's controls on.
IOwningWindow* CopyForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows.FormOf(ADataSet), ADataSet, false);
}

// The Frm of the dataset's master (the object a prescription belongs to).
IOwningWindow* MasterForm(TRuleEnvironment& AEnv, const db::TDataSet& ADataSet)
{
    // Null when the dataset has no master source or the source has no dataset; the callers take
    // null as no window and do nothing.
    db::TDataSource* src = ADataSet.MasterSource();
    return src && src->DataSet() ? AEnv.Windows.FormOf(*src->DataSet()) : nullptr;
}

// A new inspection goes into the list the card was opened from, so that the list shows it without a
// refresh; the list keeps no change of it. An error here passes on.
void HandOverToInitList(TRuleEnvironment& AEnv, db::TDataSet& ADataSet, IOwningWindow* ACard)
{
    // Only a row still being inserted into the card's main dataset is handed over; edits leave the
    // list alone.
    if (!ACard || ADataSet.State() != db::dsInsert || ACard->DataSet(L("CDS")) != &ADataSet)
        return;
    db::TDataSet* list = ACard->DataSet(L("InitCDS"));
    // When the list is the posted dataset itself, an append would start in the middle of that
    // dataset's own post.
    if (!list || list == &ADataSet || !list->Active())
        return;
    const Variant id = ADataSet.FieldByName(L("ID")).Value();
    // The hand-over precedes the checks, so a post refused by them and tried again comes here
    // twice. If ID 57 is already the list's current row, it is not appended again.
    if (FieldInt(*list, "ID") == id.AsInteger() && !list->IsEmpty())
        return;
    auto* cds = dynamic_cast<db::TClientDataSet*>(list);
    const bool logging = cds && cds->LogChanges();
    EventsOff(*list);
    // Both ways out, success and error, go through this, so the list is not left with its events
    // off or its change log altered.
    auto restore = [&] {
        if (cds && cds->LogChanges() != logging)
            cds->SetLogChanges(logging);
        EventsOn(*list);
    };
    try {
        // With the log off the appended row is no pending change of the list and is not sent to
        // the server a second time.
        if (cds)
            cds->SetLogChanges(false);
        list->Append();
        list->FieldByName(L("ID")).SetValue(id);
        AEnv.CopyRecord(ADataSet, *list);
        PostDataSetWithDetails(list);
        if (list->State() == db::dsInsert) // a list that is not a client dataset
            list->Post();
    } catch (...) {
        // A half-made row is dropped before the events come back on; an already posted one stays.
        if (list->State() == db::dsInsert)
            list->Cancel();
        restore();
        throw;
    }
    restore();
}

void zkMainCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* card = AEnv.Windows.FormOf(ADataSet);
    if (!card)
        return;
    HandOverToInitList(AEnv, ADataSet, card);
    Gated(CopyForm(AEnv, ADataSet), [&](IOwningWindow* w) {
        if (FieldNull(ADataSet, "zkSpReestr_ID"))
            Refuse(w, dmkError, QStringLiteral("Не указан реестр проверки!"), "ReestrEdit");
        // A year is demanded only for registers under rMZKPlanAll. The missing register is dealt
        // with first because this lookup needs its ID.
        if (FieldNull(ADataSet, "Year") && AEnv.ReestrInItem(FieldInt(ADataSet, "zkSpReestr_ID"), L("rMZKPlanAll")))
            Refuse(w, dmkError, QStringLiteral("Не указан год проверки!"), "YearEdit");
        RunCheckRows("zkMainCDS", ADataSet, w);
    });
}

void zkObjCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(CopyForm(AEnv, ADataSet), [&](IOwningWindow* w) { RunCheckRows("zkObjCDS", ADataSet, w); });
}

void zkObjCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // This asks only for a form, not for the conditions of the checks, so the command follows the
    // row even while the window is hidden.
    if (IOwningWindow* w = AEnv.Windows.FormOf(ADataSet))
        w->RefreshCommands(L("ReFillObjViolation"));
}

void zkPrescriptCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The checks report to the window of the object the prescription belongs to; without that
    // window, or while code fills the rows, they do not run.
    IOwningWindow* w = MasterForm(AEnv, ADataSet);
    if (!w || ADataSet.ControlsDisabled())
        return;
    Swallowed([&] { RunCheckRows("zkPrescriptCDS", ADataSet, w); });
}

void zkPrescriptCDSAfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (IOwningWindow* w = MasterForm(AEnv, ADataSet))
        w->RefreshCommands(L("SetPrescriptSumVisible"));
}

void zkEtapCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(CopyForm(AEnv, ADataSet), [&](IOwningWindow* w) { RunCheckRows("zkEtapCDS", ADataSet, w); });
}

} // namespace

void RegisterLandControlRules(TRuleRegistry& ARegistry)
{
    // The handlers are local to this unit, so a rule takes effect only through its line here,
    // which ties it to a dataset name and an event.
    ARegistry.Own("zkPlanCDS", deBeforePost, "zkPlanCDSBeforePost", &zkPlanCDSBeforePost);
    ARegistry.Own("zkPlanCDS", deOnCalcFields, "zkPlanCDSCalcFields", &zkPlanCDSCalcFields);
    ARegistry.Own("zkMainCDS", deBeforePost, "zkMainCDSBeforePost", &zkMainCDSBeforePost);
    ARegistry.Own("zkObjCDS", deBeforePost, "zkObjCDSBeforePost", &zkObjCDSBeforePost);
    ARegistry.Own("zkObjCDS", deAfterScroll, "zkObjCDSAfterScroll", &zkObjCDSAfterScroll);
    ARegistry.Own("zkPrescriptCDS", deBeforePost, "zkPrescriptCDSBeforePost", &zkPrescriptCDSBeforePost);
    ARegistry.Own("zkPrescriptCDS", deAfterScroll, "zkPrescriptCDSAfterScroll", &zkPrescriptCDSAfterScroll);
    ARegistry.Own("zkEtapCDS", deBeforePost, "zkEtapCDSBeforePost", &zkEtapCDSBeforePost);
    ARegistry.Own("zkMainCDS", deOnCalcFields, "zkMainCDSCalcFields", &zkMainCDSCalcFields);
    ARegistry.Own("zkObjCDS", deOnCalcFields, "zkObjCDSCalcFields", &zkObjCDSCalcFields);
    ARegistry.Own("zkPrescriptCDS", deOnCalcFields, "zkPrescriptCDSCalcFields", &zkPrescriptCDSCalcFields);
    ARegistry.Own("zkUserEtapReminderCDS", deOnCalcFields, "zkUserEtapReminderCDSCalcFields", &zkUserEtapReminderCDSCalcFields);
}

} // namespace ormel::client::datasets

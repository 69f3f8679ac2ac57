// The registry numbers of an object and its sub-registers over periods: the required fields, the
// basis document asked about, the periods apart, and the card's current sub-register.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// The checks run in a fixed order: the number, the shared row checks, the basis document, the
// order of the two dates. The lambda uses w without a null test, so this body must be reached only
// through Gated.
void NReestrCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_NReestrFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) {
        if (FieldNull(ADataSet, "NReestr"))
            Refuse(w, dmkError, Text("Номер обязательно должен быть указан!"), "NReestrDbEdit");
        RunCheckRows("NReestrCDS_", ADataSet, w);
        // Constant is asked only for a row with no Docs_ID. Any value other than exactly Y keeps
        // the question on, including the empty text of an unknown constant.
        if (FieldNull(ADataSet, "Docs_ID") && (AEnv.Constant(L("DisableCheckNReestrDoc")) != QLatin1String("Y"))
            && !AEnv.AskContinueByDefault(Text("При изменении данных должен быть указан документ-основание!!!"))) {
            w->FocusEditor(L("DocEdit"));
            Abort();
        }
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat"))
            Refuse(w, dmkError, Text("Дата начала действия записи не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

// The overlap is looked for once the row is posted, so the row itself is among those compared. On
// refusal the row goes back into edit.
void NReestrCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = ShownWindow(AEnv.Windows, "Tek_NReestrFrm", ADataSet);
    if (w && PeriodsOverlap(AEnv, ADataSet))
        ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия номеров!"), "BegDatDBEdit");
}

void PodReestrCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = GateWindow(AEnv.Windows, L("Tek_PodReestrFrm"), ADataSet);
    Gated(w, [&](IOwningWindow*) { RunCheckRows("PodReestrCDS_", ADataSet, w); });
}

// The card's sub-register is the one valid today.
void PodReestrCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = ShownWindow(AEnv.Windows, "Tek_PodReestrFrm", ADataSet);
    if (!w)
        return;
    // ReopeningRefusal ends in Abort, so with overlapping periods the card's field below is not
    // rewritten.
    if (!AEnv.PeriodsApart(ADataSet, QString()))
        ReopeningRefusal(ADataSet, w, Text("Обнаружено пересечение периодов действия!"), "BegDatDBEdit");
    db::TDataSet* card = w->DataSet(L("CDS"));
    if (card && card->FindField(L("SpPodReestr_ID")))
        AEnv.ActualHistory(*card, ADataSet, L("SpPodReestr_ID"), false, QString(), Variant(), L("SpPodReestr_ID"));
}

} // namespace

void RegisterRegistryNumberRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("NReestrCDS_", deBeforePost, "NReestrCDS_BeforePost", &NReestrCDS_BeforePost);
    ARegistry.Own("NReestrCDS_", deAfterPost, "NReestrCDS_AfterPost", &NReestrCDS_AfterPost);
    ARegistry.Own("PodReestrCDS_", deBeforePost, "PodReestrCDS_BeforePost", &PodReestrCDS_BeforePost);
    ARegistry.Own("PodReestrCDS_", deAfterPost, "PodReestrCDS_AfterPost", &PodReestrCDS_AfterPost);
    // Deleting a row can change which sub-register is valid today, so the handler registered above
    // also runs after a delete.
    ARegistry.On("PodReestrCDS_", deAfterDelete, "PodReestrCDS_AfterPost");
}

} // namespace ormel::client::datasets

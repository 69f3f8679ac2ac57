// The land-plot queue of large families: applications, their applicants and stages, and family members.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// The queue's windows have no event flag.
IOwningWindow* QueueForm(TRuleEnvironment& AEnv, const char* AReference, const db::TDataSet& ADataSet)
{
    return GateWindow(AEnv.Windows, L(AReference), ADataSet, false);
}

// Renumbering-protocol rows share the handler and hold neither field: nothing to check for them.
void CitizensManyChildrenCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(QueueForm(AEnv, "Tek_CMCCardFrm", ADataSet), [&](IOwningWindow* w) {
        // The column is looked up before it is tested, here and for the applicant, so that a
        // dataset without it passes while one that has it and left it empty is refused.
        if (ADataSet.FindField(L("SpCMCKind_ID")) && FieldNull(ADataSet, "SpCMCKind_ID"))
            Refuse(w, dmkError, QStringLiteral("Вид обязательно должен быть указан!"), "KindEdit");
        if (ADataSet.FindField(L("UrFiz_ID")) && FieldNull(ADataSet, "UrFiz_ID"))
            Refuse(w, dmkError, QStringLiteral("Заявитель обязательно должен быть указан!"), "CitizenIDEdit");
    });
}

void CMCApplicantCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Nothing is checked by hand here: the rules for an applicant are the rows kept under this
    // key, and the stage handler below works the same way under its own.
    Gated(QueueForm(AEnv, "Tek_CMCApplicantFrm", ADataSet),
        [&](IOwningWindow* w) { RunCheckRows("CMCApplicantCDS", ADataSet, w); });
}

void CMCStageCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(QueueForm(AEnv, "Tek_CMCStageFrm", ADataSet), [&](IOwningWindow* w) { RunCheckRows("CMCStageCDS", ADataSet, w); });
}

// A stage kind other than 1 occurs once in an application; the stages' periods do not overlap.
void CMCStageCDSAfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(QueueForm(AEnv, "Tek_CMCStageFrm", ADataSet), [&](IOwningWindow* w) {
        // Kind 1 may repeat and skips the uniqueness query altogether. Two stages of kind 1 pass,
        // while a second stage of kind 4 is refused.
        if (FieldInt(ADataSet, "SpCMCStage_ID") != 1 && !AEnv.ValueUnique(ADataSet, L("SpCMCStage_ID")))
            Refuse(nullptr, dmkWarning, QStringLiteral("Данный этап уже присутствует среди этапов предоставления!"), nullptr);
        // Reached only when the kind is acceptable, so a repeated stage is reported as such and
        // not as an overlap of dates.
        if (!AEnv.PeriodsApart(ADataSet, QString()))
            ReopeningRefusal(
                ADataSet, w, QStringLiteral("Обнаружено пересечение периодов этапов предоставления!"), "BegDatDBEdit");
    });
}

// A member is either taken from the persons register ("Справочник" ticked) or typed in.
void FamilyCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_FamilyFrm"), ADataSet), [&](IOwningWindow* w) {
        // The tick decides which set of rules applies. A member from the register is checked by
        // the rows under "FamilyCDS_" alone; the return leaves the lambda before the typed-name
        // checks, so Fm and Im are not demanded.
        if (w->Flag(L("IsSpCB"))) {
            RunCheckRows("FamilyCDS_", ADataSet, w);
            return;
        }
        // Trimming makes a name of spaces count as empty. The surname is tested first, so with
        // both names empty the message and the focus go to the surname.
        if (FieldText(ADataSet, "Fm").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Обязательно должена быть указана фамилия члена семьи!"), "FmDBEdit");
        if (FieldText(ADataSet, "Im").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Обязательно должено быть указано имя члена семьи!"), "ImDBEdit");
    });
}

void FamilyCDS_AfterScroll(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(GateWindow(AEnv.Windows, L("Tek_FamilyFrm"), ADataSet), [](IOwningWindow* w) { w->RefreshCommands(L("CanEdit")); });
}

} // namespace

void RegisterQueueRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own(
        "CitizensManyChildrenCDS", deBeforePost, "CitizensManyChildrenCDSBeforePost", &CitizensManyChildrenCDSBeforePost);
    // Links a second dataset to the handler named in the Own call above; the name must stay the
    // same in both places.
    ARegistry.On("CMCCardRNProtocolCDS", deBeforePost, "CitizensManyChildrenCDSBeforePost");
    ARegistry.Own("CMCApplicantCDS", deBeforePost, "CMCApplicantCDSBeforePost", &CMCApplicantCDSBeforePost);
    ARegistry.Own("CMCStageCDS", deBeforePost, "CMCStageCDSBeforePost", &CMCStageCDSBeforePost);
    ARegistry.Own("CMCStageCDS", deAfterPost, "CMCStageCDSAfterPost", &CMCStageCDSAfterPost);
    ARegistry.Own("FamilyCDS_", deBeforePost, "FamilyCDS_BeforePost", &FamilyCDS_BeforePost);
    ARegistry.Own("FamilyCDS_", deAfterScroll, "FamilyCDS_AfterScroll", &FamilyCDS_AfterScroll);
}

} // namespace ormel::client::datasets

// Subjects' detail rows: telephones, bank accounts, bankruptcy cases, former names,
// representatives and transferred estate.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"

namespace ormel::client::datasets {

namespace {

// Passes the gate's answer on unchanged: the window, or null when its checks are not to run. The
// rules below hand it straight to Gated, so a row posted without its window is not checked, and an
// error other than the silent abort lets the post go on. The event flag is wanted unless a caller
// passes false.
IOwningWindow* Form(TRuleEnvironment& AEnv, const char* AReference, const db::TDataSet& ADataSet, bool AIsEvent = true)
{
    return GateWindow(AEnv.Windows, L(AReference), ADataSet, AIsEvent);
}

void TelCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(Form(AEnv, "Tek_TelFrm", ADataSet), [&](IOwningWindow* w) {
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

void BankCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The conditions are not written here: the name picks the dataset's check rows, so it must
    // match theirs exactly.
    Gated(Form(AEnv, "Tek_BankFrm", ADataSet), [&](IOwningWindow* w) { RunCheckRows("BankCDS_", ADataSet, w); });
}

// The periods of one owner's bank details may not overlap.
void BankCDS_AfterPost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    IOwningWindow* w = Form(AEnv, "Tek_BankFrm", ADataSet);
    Gated(w, [&](IOwningWindow*) {
        // Key_ID holds the owner, so details of different owners may share dates. The row is
        // already posted at this point, hence the refusal that puts it back in edit.
        if (!AEnv.PeriodsApart(ADataSet, L("Key_ID")))
            ReopeningRefusal(ADataSet, w, QStringLiteral("Обнаружено пересечение периодов действия реквизитов!"), "BegDatDBEdit");
    });
}

void BankrotMainCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(Form(AEnv, "Tek_BankrotFrm", ADataSet), [&](IOwningWindow* w) { RunCheckRows("BankrotMainCDS_", ADataSet, w); });
}

void __BankrotStepConvCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // Hearings have no window of their own in these rules; they are gated by the form of the
    // bankruptcy case, as the stages are.
    Gated(Form(AEnv, "Tek_BankrotFrm", ADataSet), [&](IOwningWindow* w) {
        // Any one of the three is enough: a date alone passes, while no date with only spaces in
        // both texts is refused.
        if (FieldNull(ADataSet, "ConventionDat") && FieldText(ADataSet, "ConventionQ").trimmed().isEmpty()
            && FieldText(ADataSet, "Prim").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Информация по заседанию не указана!"), "ConventionDatDBEdit");
    });
}

void _BankrotStepCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // The total is written only when it and all three parts exist in the dataset; if one is
    // lacking the method leaves without touching the row.
    db::TField* all = ADataSet.FindField(L("SummNewAll"));
    const char* parts[] = {"SummZadolgFirst", "SummZadolgSecond", "SummZadolgThird"};
    double sum = 0;
    for (const char* p : parts) {
        const db::TField* f = ADataSet.FindField(L(p));
        if (!f || !all)
            return;
        // A null part adds nothing: 100, null and 50 give 150. Three null parts give 0, not null.
        if (!f->IsNull())
            sum += f->AsFloat();
    }
    all->SetAsFloat(sum);
}

void UrFizNameHistCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(Form(AEnv, "Tek_UrFizNameHistFrm", ADataSet), [&](IOwningWindow* w) {
        // Trimmed, so a name of spaces is refused as well.
        if (FieldText(ADataSet, "Name").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Наименование обязательно должно быть указано!"), "NameDBEdit");
    });
}

void UrFizNameHistCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    // Each piece brings its own separator and is left out when empty: type "Приказ" and number 15
    // without a date give "Приказ № 15".
    QString s = FieldText(ADataSet, "DocType");
    if (const QString n = FieldText(ADataSet, "NDoc"); !n.isEmpty())
        s += QStringLiteral(" № ") + n;
    if (const QString d = FieldText(ADataSet, "DDoc"); !d.isEmpty())
        s += QStringLiteral(" от ") + d;
    // The trim removes the leading space left when the type is empty, so a number 15 alone shows
    // as "№ 15".
    ADataSet.FieldByName(L("Doc")).SetAsString(s.trimmed());
}

// The representatives' form has no event flag.
void _RepresentativeCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(Form(AEnv, "Tek_RepresentativeFrm", ADataSet, false), [&](IOwningWindow* w) {
        // The first failure ends the rule, so the user sees one message at a time: subject, kind,
        // then dates. The kind must be there for the after-post overlap check, which keeps periods
        // apart by it.
        if (FieldNull(ADataSet, "UrFiz_ID"))
            Refuse(w, dmkError, QStringLiteral("Субъект обязательно должен быть указан!"), "SubjIDDBEdit");
        if (FieldNull(ADataSet, "SpRepresentativeType_ID"))
            Refuse(
                w, dmkError, QStringLiteral("Вид представительства обязательно должен быть указан!"), "RepresentativeTypeDBEdit");
        if (EndBeforeBegin(ADataSet, "BegDat", "EndDat", true))
            Refuse(
                w, dmkError, QStringLiteral("Дата начала действия не может быть позже даты окончания действия!"), "BegDatDBEdit");
    });
}

void TransferenceEstateCDS_BeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    Gated(Form(AEnv, "Tek_TransferenceEstateFrm", ADataSet), [&](IOwningWindow* w) {
        if (FieldText(ADataSet, "Name").trimmed().isEmpty())
            Refuse(w, dmkError, QStringLiteral("Наименование обязательно должно быть указано!"), "NameEdit");
    });
}

void _TransferedEstateCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    // The transferred items are edited under the window of their transfer, so the gate is the same
    // as in the rule above while the check rows are their own.
    Gated(Form(AEnv, "Tek_TransferenceEstateFrm", ADataSet),
        [&](IOwningWindow* w) { RunCheckRows("_TransferedEstateCDS", ADataSet, w); });
}

} // namespace

// Only checks before a post, calculated fields and the overlap of bank details are tied here;
// RegisterSubjectRecordRules adds further events to some of the same datasets, so look in both
// when changing one.
void RegisterSubjectRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("TelCDS_", deBeforePost, "TelCDS_BeforePost", &TelCDS_BeforePost);
    ARegistry.Own("BankCDS_", deBeforePost, "BankCDS_BeforePost", &BankCDS_BeforePost);
    ARegistry.Own("BankCDS_", deAfterPost, "BankCDS_AfterPost", &BankCDS_AfterPost);
    ARegistry.Own("BankrotMainCDS_", deBeforePost, "BankrotMainCDS_BeforePost", &BankrotMainCDS_BeforePost);
    ARegistry.Own("__BankrotStepConvCDS", deBeforePost, "__BankrotStepConvCDSBeforePost", &__BankrotStepConvCDSBeforePost);
    ARegistry.Own("_BankrotStepCDS", deOnCalcFields, "_BankrotStepCDSCalcFields", &_BankrotStepCDSCalcFields);
    ARegistry.Own("UrFizNameHistCDS", deBeforePost, "UrFizNameHistCDSBeforePost", &UrFizNameHistCDSBeforePost);
    ARegistry.Own("UrFizNameHistCDS", deOnCalcFields, "UrFizNameHistCDSCalcFields", &UrFizNameHistCDSCalcFields);
    ARegistry.Own("_RepresentativeCDS", deBeforePost, "_RepresentativeCDSBeforePost", &_RepresentativeCDSBeforePost);
    // The second list of representatives shares the rule by its registered name, so a change to it
    // affects both datasets.
    ARegistry.On("_LRepresentativeCDS", deBeforePost, "_RepresentativeCDSBeforePost");
    ARegistry.Own("TransferenceEstateCDS_", deBeforePost, "TransferenceEstateCDS_BeforePost", &TransferenceEstateCDS_BeforePost);
    ARegistry.Own("_TransferedEstateCDS", deBeforePost, "_TransferedEstateCDSBeforePost", &_TransferedEstateCDSBeforePost);
}

} // namespace ormel::client::datasets

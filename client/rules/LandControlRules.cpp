// Land-control inspections: the plan's checks and the display texts of plans, inspections,
// objects, prescriptions and reminders.
#include "client/rules/AllRules.h"
#include "client/rules/RuleTools.h"
#include "db/FieldFormat.h"
#include "shared/CommonUnit.h"

namespace ormel::client::datasets {

namespace {

// " от " + the date when it is set.
QString FromDate(const db::TDataSet& ADataSet, const char* ADat)
{
    return FieldNull(ADataSet, ADat) ? QString() : QStringLiteral(" от ") + FieldText(ADataSet, ADat);
}

// Not guarded by a window: a plan is refused whatever edits it, unless filled by code.
void zkPlanCDSBeforePost(TRuleEnvironment& AEnv, db::TDataSet& ADataSet)
{
    if (ADataSet.ControlsDisabled())
        return;
    if (ADataSet.FieldByName(L("Year")).AsInteger() <= 1900)
        Refuse(nullptr, dmkError, QStringLiteral("Год должен быть указан!"), nullptr);
    const bool periods = AEnv.Constant(L("zkPlanSpPeriodTypeID")).toInt() > 0;
    if (!periods)
        return;
    if (FieldNull(ADataSet, "SpPeriod_ID"))
        Refuse(nullptr, dmkError, QStringLiteral("Период должен быть указан!"), nullptr);
    if (FieldNull(ADataSet, "zkSpReestr_ID"))
        Refuse(nullptr, dmkError, QStringLiteral("Реестр должен быть указан!"), nullptr);
}

void zkPlanCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    ADataSet.FieldByName(L("Name")).SetAsString(FieldText(ADataSet, "Year") + QStringLiteral(" год ")
        + FieldText(ADataSet, "Reestr") + QStringLiteral(" (") + FieldText(ADataSet, "State") + QLatin1Char(')'));
}

void zkMainCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    const QString num = FieldNull(ADataSet, "ResultNDoc") ? QString() : QStringLiteral("№ ") + FieldText(ADataSet, "ResultNDoc");
    ADataSet.FieldByName(L("ResultDocStr")).SetAsString(num + FromDate(ADataSet, "ResultDDoc"));
}

void zkObjCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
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
    const bool withSum
        = FieldText(ADataSet, "WithSum") == QLatin1String("Y") || !FieldNull(ADataSet, "Sum") || !FieldNull(ADataSet, "SumP");
    ADataSet.FieldByName(L("CalcWithSum")).SetAsString(withSum ? L("Y") : L("N"));
    ADataSet.FieldByName(L("DocStr")).SetAsString(FieldText(ADataSet, "NDoc") + FromDate(ADataSet, "DDoc"));
    ADataSet.FieldByName(L("RevokedDocStr")).SetAsString(FieldText(ADataSet, "RevokedNDoc") + FromDate(ADataSet, "RevokedDDoc"));
}

void zkUserEtapReminderCDSCalcFields(TRuleEnvironment&, db::TDataSet& ADataSet)
{
    ADataSet.FieldByName(L("ReminderTermStr"))
        .SetAsString(FieldText(ADataSet, "ReminderDay") + QStringLiteral(" дн. ")
            + FieldText(ADataSet, "ReminderConditionTypeStr").toLower());
}

} // namespace

void RegisterLandControlRules(TRuleRegistry& ARegistry)
{
    ARegistry.Own("zkPlanCDS", deBeforePost, "zkPlanCDSBeforePost", &zkPlanCDSBeforePost);
    ARegistry.Own("zkPlanCDS", deOnCalcFields, "zkPlanCDSCalcFields", &zkPlanCDSCalcFields);
    ARegistry.Own("zkMainCDS", deOnCalcFields, "zkMainCDSCalcFields", &zkMainCDSCalcFields);
    ARegistry.Own("zkObjCDS", deOnCalcFields, "zkObjCDSCalcFields", &zkObjCDSCalcFields);
    ARegistry.Own("zkPrescriptCDS", deOnCalcFields, "zkPrescriptCDSCalcFields", &zkPrescriptCDSCalcFields);
    ARegistry.Own("zkUserEtapReminderCDS", deOnCalcFields, "zkUserEtapReminderCDSCalcFields", &zkUserEtapReminderCDSCalcFields);
}

} // namespace ormel::client::datasets

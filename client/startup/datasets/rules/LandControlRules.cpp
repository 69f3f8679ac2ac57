// Land-control inspections: the plan's checks and the display texts of plans, inspections,
// objects, prescriptions and reminders.
#include "client/startup/datasets/rules/RuleRegistry.h"
#include "client/startup/datasets/rules/RuleTools.h"
#include "db/FieldFormat.h"
#include "shared/CommonUnit.h"

namespace ormel::client::datasets {

namespace {

QString L(const char* s)
{
    return QString::fromLatin1(s);
}

// " от " + the date when it is set.
QString FromDate(const db::TDataSet& ds, const char* dat)
{
    // The text carries its own leading space, so it can follow a number directly and vanish whole
    // when the date is empty.
    return FieldNull(ds, dat) ? QString() : QStringLiteral(" от ") + FieldText(ds, dat);
}

// Not guarded by a window: a plan is refused whatever edits it, unless filled by code.
void zkPlanCDSBeforePost(TRuleEnvironment& env, db::TDataSet& ds)
{
    // Disabled controls are taken as the sign that code is filling the plan; such posts skip all
    // the checks below, the year included.
    if (ds.ControlsDisabled())
        return;
    // 1900 is refused and 1901 accepted.
    if (ds.FieldByName(L("Year")).AsInteger() <= 1900)
        Refuse(nullptr, dmkError, QStringLiteral("Год должен быть указан!"), nullptr);
    // The constant switches the period and registry checks on. A missing Constant function, or a
    // value that is not a whole number above 0, leaves them off.
    const bool periods = env.Constant && env.Constant(L("zkPlanSpPeriodTypeID")).toInt() > 0;
    if (!periods)
        return;
    if (FieldNull(ds, "SpPeriod_ID"))
        Refuse(nullptr, dmkError, QStringLiteral("Период должен быть указан!"), nullptr);
    if (FieldNull(ds, "zkSpReestr_ID"))
        Refuse(nullptr, dmkError, QStringLiteral("Реестр должен быть указан!"), nullptr);
}

void zkPlanCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    // Year 2024, registry Основной and state Утвержден give 2024 год Основной (Утвержден).
    ds.FieldByName(L("Name")).SetAsString(FieldText(ds, "Year") + QStringLiteral(" год ") + FieldText(ds, "Reestr")
        + QStringLiteral(" (") + FieldText(ds, "State") + QLatin1Char(')'));
}

void zkMainCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    // Number and date are independent: number 7 gives № 7, the date is added when set, and either
    // may stand alone.
    const QString num = FieldNull(ds, "ResultNDoc") ? QString() : QStringLiteral("№ ") + FieldText(ds, "ResultNDoc");
    ds.FieldByName(L("ResultDocStr")).SetAsString(num + FromDate(ds, "ResultDDoc"));
}

void zkObjCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    const db::TField& s = ds.FieldByName(L("S"));
    const db::TField& measured = ds.FieldByName(L("MeasureS"));
    db::TField& text = ds.FieldByName(L("SComplianceStr"));
    // With one of the areas missing there is nothing to compare, so the text is emptied rather
    // than left from an earlier calculation.
    if (s.IsNull() || measured.IsNull())
        text.Clear();
    else if (CompareFloat(s.AsFloat(), measured.AsFloat(), 0.00001) == 0)
        text.SetAsString(QStringLiteral(" соответствует обмеру"));
    else
        text.SetAsString(
            QStringLiteral(" (согласно обмеру: ") + db::FormatFloat(L(",#;-,#"), measured.AsBCD()) + QLatin1Char(')'));
}

void zkPrescriptCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    // A filled sum outweighs the flag: WithSum N with Sum 0 still gives Y, because only Null
    // counts as no sum.
    const bool withSum = FieldText(ds, "WithSum") == QLatin1String("Y") || !FieldNull(ds, "Sum") || !FieldNull(ds, "SumP");
    ds.FieldByName(L("CalcWithSum")).SetAsString(withSum ? L("Y") : L("N"));
    ds.FieldByName(L("DocStr")).SetAsString(FieldText(ds, "NDoc") + FromDate(ds, "DDoc"));
    ds.FieldByName(L("RevokedDocStr")).SetAsString(FieldText(ds, "RevokedNDoc") + FromDate(ds, "RevokedDDoc"));
}

void zkUserEtapReminderCDSCalcFields(TRuleEnvironment&, db::TDataSet& ds)
{
    // The condition text is lowered because it continues the phrase: 3 and До окончания give 3 дн.
    // до окончания.
    ds.FieldByName(L("ReminderTermStr"))
        .SetAsString(
            FieldText(ds, "ReminderDay") + QStringLiteral(" дн. ") + FieldText(ds, "ReminderConditionTypeStr").toLower());
}

} // namespace

void RegisterLandControlRules(TRuleRegistry& r)
{
    r.Own("zkPlanCDS", deBeforePost, "zkPlanCDSBeforePost", &zkPlanCDSBeforePost);
    r.Own("zkPlanCDS", deOnCalcFields, "zkPlanCDSCalcFields", &zkPlanCDSCalcFields);
    r.Own("zkMainCDS", deOnCalcFields, "zkMainCDSCalcFields", &zkMainCDSCalcFields);
    r.Own("zkObjCDS", deOnCalcFields, "zkObjCDSCalcFields", &zkObjCDSCalcFields);
    r.Own("zkPrescriptCDS", deOnCalcFields, "zkPrescriptCDSCalcFields", &zkPrescriptCDSCalcFields);
    r.Own("zkUserEtapReminderCDS", deOnCalcFields, "zkUserEtapReminderCDSCalcFields", &zkUserEtapReminderCDSCalcFields);
}

} // namespace ormel::client::datasets

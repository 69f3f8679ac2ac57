/*
 * Turns a filled-in inspection filter into one SQL condition on the register's rows and a caption
 * text describing it. BuildInspectionFilter drives the work: criteria become conditions through
 * Add and ListOf, linked rows become Exists conditions or "$M.ID in (select ...)" subqueries, and
 * the main criteria are put last. Captions collect in one string along the way, so their order
 * follows the calls and not the order of the SQL. Pieces may carry a trailing "And", which the
 * small join and cut helpers depend on and tidy up.
 */
#include "client/filters/objects/InspectionFilter.h"

#include "client/filters/framework/FilterUtils.h"

namespace ormel::client::filters::objects {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// A date criterion without a date is dropped unless its operator is one of the two "filled" or
// "not filled" ones, which need no value. Other criteria go to AddFilterCondition even when their
// value is empty.
void Add(const TFilterCriterion& ACr, QString& AWhere, QString& AStr)
{
    if (ACr.IsDate) {
        if (ACr.Date.Value() != 0 || ACr.Operator.toUpper() == QStringLiteral("НЕ ЗАПОЛНЕНО")
            || ACr.Operator.toUpper() == QStringLiteral("ЗАПОЛНЕНО"))
            AddDateCondition(ACr.Column, ACr.Caption, ACr.Operator, ACr.Date, AWhere, AStr, ACr.NullDefault);
        return;
    }
    AddFilterCondition(ACr.Column, ACr.Caption, ACr.Operator, ACr.Value, AWhere, AStr, ACr.IsList);
}

QString ListOf(const std::vector<TFilterCriterion>& ACriteria, QString& AStr)
{
    QString where;
    for (const TFilterCriterion& c : ACriteria)
        Add(c, where, AStr);
    return where;
}

// Trims first, because the pieces end in "And" followed by a space or a line break.
bool EndsWithAnd(const QString& AText)
{
    return AText.trimmed().endsWith(QStringLiteral("and"), Qt::CaseInsensitive);
}

// Adds the joining "And" only where the list lacks one: "A" and "B" give "A And B" with a line
// break between, while "A And " and "B" are simply put together. Blank parts leave the list as it
// was.
void JoinObject(QString& AList, const QString& APart)
{
    if (APart.trimmed().isEmpty())
        return;
    if (!AList.trimmed().isEmpty() && !EndsWithAnd(AList))
        AList += QStringLiteral(" And ") + kCRLF + QStringLiteral("    ");
    AList += APart;
}

// Removes one trailing "And" at most: "A And " is trimmed to "A And", loses three characters and
// is trimmed again to "A".
QString CutAnd(QString AText)
{
    AText = AText.trimmed();
    if (EndsWithAnd(AText))
        AText.chop(3);
    return AText.trimmed();
}

void JoinAnd(QString& AResult, const QString& APart)
{
    if (APart.trimmed().isEmpty())
        return;
    AResult = AResult.trimmed().isEmpty() ? APart : AResult + QStringLiteral(" And ") + kCRLF + APart;
}

} // namespace

// Inside the subquery M is the land or flat row and Obj its zkObj link, while $M outside is the
// register's row. Conditions passed in must use these aliases. Addresses hang on M.ID; violations
// and prescriptions hang on Obj.ID through zkObj_ID.
QString InspectionObjectsCondition(const TInspectionObjectParts& AParts, QString& AFilterStr)
{
    QString ignored, objects;
    if (!AParts.AddressSQL.trimmed().isEmpty()) {
        QString adr;
        AddExistsCondition(AParts.AddressSQL, QStringLiteral("Adr"), adr, ignored, QStringLiteral("Адрес"), QString(),
            TDateTime(), QStringLiteral("M.ID"));
        JoinObject(objects, adr);
    }
    if (!AParts.Violations.trimmed().isEmpty()) {
        QString v;
        AddExistsCondition(AParts.Violations, QStringLiteral("zkViolation"), v, ignored, QStringLiteral("Нарушение"), QString(),
            TDateTime(), QStringLiteral("Obj.ID"), QString(), QString(), QStringLiteral("zkObj_ID"));
        // The "And" is cut and put back so that exactly one stands here whatever the Exists text
        // ended with; if no part follows, the final CutAnd takes it off.
        JoinObject(objects, CutAnd(v) + QStringLiteral(" And ") + kCRLF);
    }
    JoinObject(objects, AParts.Objects);
    if (!AParts.Prescriptions.trimmed().isEmpty()) {
        QString p;
        AddExistsCondition(AParts.Prescriptions, QStringLiteral("zkPrescript"), p, ignored, QStringLiteral("Вынесенное решение"),
            QString(), TDateTime(), QStringLiteral("Obj.ID"), QString(), QString(), QStringLiteral("zkObj_ID"));
        JoinObject(objects, p);
    }
    JoinObject(objects, AParts.SpecialSQL);
    objects = CutAnd(objects);
    // Leaves before the caption is touched, so a filter without object conditions adds neither SQL
    // nor an "Объекты" caption.
    if (objects.isEmpty())
        return {};
    // A nonzero MoreObjQN wins over ObjQN: 2 and 3 give Appart, 0 and 3 give Land, and 0 and 0
    // search both tables.
    const int kind = AParts.MoreObjQN != 0 ? AParts.MoreObjQN : AParts.ObjQN;
    const QString table = kind == 2 ? QStringLiteral("Appart M")
        : kind == 3                 ? QStringLiteral("Land M")
                                    : QStringLiteral("(select ID from Land union all select ID from Appart) M");
    AFilterStr += QStringLiteral("Объекты(") + AParts.SpecialStr + QStringLiteral("),");
    return QStringLiteral("$M.ID in (select Obj.zkMain_ID") + kCRLF + QStringLiteral("from ") + table
        + QStringLiteral(" inner join zkObj Obj on Obj.Obj_ID = m.ID") + kCRLF + QStringLiteral("where ") + kCRLF
        + QStringLiteral("      ") + objects + kCRLF + QStringLiteral("             ) /*---Объекты---*/ ");
}

// AClaimSQL must be a complete, non-empty condition, since it is placed straight after "where";
// the caller checks for blank text. It may use the aliases m, p, ur, r, ur2, t and ur3. The IsMain
// tests stand in the join conditions, not in "where", so a claim without a main plaintiff,
// respondent or third side still stays in the selection.
QString InspectionClaimsCondition(const QString& AClaimSQL)
{
    return QStringLiteral("$M.ID in (select m.zkMain_ID") + kCRLF
        + QStringLiteral(
            "from Isk m left outer join IskPlaintiff p  on m.ID = p.Isk_ID and IsNull(p.IsMain,'N') = 'Y' left outer "
            "join UrFiz ur  on p.Subj_ID = ur.ID")
        + kCRLF
        + QStringLiteral(
            "           left outer join IskRespondent r on m.ID = r.Isk_ID and IsNull(r.IsMain,'N') = 'Y' left outer "
            "join UrFiz ur2 on r.Subj_ID = ur2.ID")
        + kCRLF
        + QStringLiteral(
            "           left outer join IskThirdSide t  on m.ID = t.Isk_ID and IsNull(t.IsMain,'N') = 'Y' left outer "
            "join UrFiz Ur3 on t.Subj_ID = ur3.ID")
        + kCRLF + QStringLiteral("where ") + kCRLF + QStringLiteral("      ") + AClaimSQL + kCRLF
        + QStringLiteral("             ) /*---Особые условия по искам---*/ ");
}

// The starting state criterion is set only on a partial reset with no default preset; a full reset
// leaves the filter empty.
TInspectionFilter ResetInspectionFilter(bool AHasDefaultPreset, bool AFull)
{
    TInspectionFilter f;
    if (!AFull && !AHasDefaultPreset)
        f.Main.push_back(
            {QStringLiteral("$M.zkSpState_ID"), QStringLiteral("Состояние"), QStringLiteral("<>"), QStringLiteral("3"), true});
    return f;
}

TInspectionFilterText BuildInspectionFilter(const TInspectionFilter& AFilter)
{
    TInspectionFilterText r;
    QString main;
    // The brackets keep an "Or" within the preset from mixing with the criteria joined after it.
    if (!AFilter.PresetSQL.trimmed().isEmpty())
        main = QLatin1Char('(') + AFilter.PresetSQL + QStringLiteral(") /*") + AFilter.PresetName + QStringLiteral("*/ And ");
    for (const TFilterCriterion& c : AFilter.Main)
        Add(c, main, r.FilterStr);

    QString result;
    QString ignored;
    // co-executors and stages: one Exists each, however many criteria they have
    const QString cross = ListOf(AFilter.CrossOrg, r.FilterStr);
    // The operator counts only when there are criteria: without them no Exists is made. The
    // caption goes to ignored because ListOf has already written those of the criteria.
    if (!cross.trimmed().isEmpty())
        AddExistsCondition(cross, QStringLiteral("zkCrossOrg"), result, ignored, QStringLiteral("Соисполнители"),
            AFilter.CrossOrgOperator, TDateTime(), QString(), QString(), QString(), QStringLiteral("zkMain_ID"));
    const QString stages = ListOf(AFilter.Stages, r.FilterStr);
    if (!stages.trimmed().isEmpty())
        AddExistsCondition(stages, QStringLiteral("zkEtap"), result, ignored, QStringLiteral("Этапы"), QString(), TDateTime(),
            QString(), QString(), QString(), QStringLiteral("zkMain_ID"));

    TInspectionObjectParts objects;
    objects.AddressSQL = AFilter.AddressSQL;
    objects.Violations = ListOf(AFilter.Violations, r.FilterStr);
    objects.Objects = ListOf(AFilter.Objects, r.FilterStr);
    objects.Prescriptions = ListOf(AFilter.Prescriptions, r.FilterStr);
    objects.SpecialSQL = AFilter.SpecialObjectSQL;
    objects.SpecialStr = AFilter.SpecialObjectStr;
    objects.ObjQN = AFilter.ObjQN;
    objects.MoreObjQN = AFilter.MoreObjQN;
    JoinAnd(result, InspectionObjectsCondition(objects, r.FilterStr));

    // claims: the special conditions switch the presence criterion off
    QString claims = AFilter.Claims;
    if (!AFilter.ClaimSQL.trimmed().isEmpty()) {
        JoinAnd(result, InspectionClaimsCondition(AFilter.ClaimSQL));
        r.FilterStr += QStringLiteral("Иски(") + AFilter.ClaimStr + QStringLiteral("),");
        claims.clear();
    }
    // There are no criteria here, only an operator, so "1=1" serves as the condition and the
    // Exists tests for claim rows alone. Its caption is kept, as nothing else describes it.
    if (!claims.isEmpty()) {
        QString isk;
        AddExistsCondition(QStringLiteral("1=1"), QStringLiteral("Isk"), isk, r.FilterStr, QStringLiteral("Претензионная работа"),
            claims, TDateTime(), QString(), QString(), QString(), QStringLiteral("zkMain_ID"));
        JoinAnd(result, CutAnd(isk));
    }

    main = CutAnd(main);
    if (!main.isEmpty())
        result = result.trimmed().isEmpty() ? main : result + QStringLiteral(" and ") + kCRLF + main;
    result = CutAnd(result);
    // An empty result stays empty even with Negate on, which avoids "NOT ()" and a negation
    // caption with no condition behind it. Otherwise NOT wraps the whole condition, preset and
    // main criteria included.
    if (!result.isEmpty()) {
        result = ResolveFilterPlaceholders(result);
        if (AFilter.Negate) {
            result = QStringLiteral("NOT (") + result + kCRLF + QLatin1Char(')');
            r.FilterStr = QStringLiteral("(отрицание) ") + r.FilterStr;
        }
    }
    r.Where = result;
    return r;
}

} // namespace ormel::client::filters::objects

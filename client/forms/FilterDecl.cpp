/*
 * Turns filter criteria and the values given for them into a WHERE text, its bound parameters and
 * a description for the user. One loop builds them together, so a criterion without a value is
 * missing from all of them. The operator table feeds the SQL and the wording table the
 * description, while like patterns are escaped before they are bound.
 */
#include "client/forms/FilterDecl.h"

#include "core/OrmelError.h"

#include <QStringList>

namespace ormel::client::forms {

namespace {

// Contains and StartsWith share like; they differ only in the pattern ComposeWhere binds.
const char* Operator(TFilterCondition ACondition)
{
    switch (ACondition) {
    case TFilterCondition::Equal: return "=";
    case TFilterCondition::NotEqual: return "<>";
    case TFilterCondition::Less: return "<";
    case TFilterCondition::LessOrEqual: return "<=";
    case TFilterCondition::Greater: return ">";
    case TFilterCondition::GreaterOrEqual: return ">=";
    case TFilterCondition::Contains:
    case TFilterCondition::StartsWith: return "like";
    case TFilterCondition::IsNull: return "is null";
    case TFilterCondition::NotNull: return "is not null";
    }
    return "=";
}

QString Wording(TFilterCondition ACondition)
{
    switch (ACondition) {
    case TFilterCondition::Equal: return QStringLiteral("=");
    case TFilterCondition::NotEqual: return QStringLiteral("<>");
    case TFilterCondition::Less: return QStringLiteral("<");
    case TFilterCondition::LessOrEqual: return QStringLiteral("<=");
    case TFilterCondition::Greater: return QStringLiteral(">");
    case TFilterCondition::GreaterOrEqual: return QStringLiteral(">=");
    case TFilterCondition::Contains: return QStringLiteral("содержит");
    case TFilterCondition::StartsWith: return QStringLiteral("начинается с");
    case TFilterCondition::IsNull: return QStringLiteral("не указано");
    case TFilterCondition::NotNull: return QStringLiteral("указано");
    }
    return QString();
}

// A like pattern matches the user's text literally: its own wildcards are escaped.
QString LikeText(const QString& AText)
{
    QString r;
    for (QChar c : AText) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            r += QLatin1Char('\\');
        r += c;
    }
    return r;
}

} // namespace

TComposedWhere ComposeWhere(const std::vector<TFilterCriterion>& ACriteria, const VariantArray& AValues)
{
    if (AValues.size() != ACriteria.size())
        throw EOrmelError(QStringLiteral("Число значений фильтра не совпадает с числом условий"));
    TComposedWhere w;
    QStringList parts, words;
    for (size_t i = 0; i < ACriteria.size(); ++i) {
        const TFilterCriterion& c = ACriteria[i];
        const Variant& v = AValues[i];
        const bool noValue = c.Condition == TFilterCondition::IsNull || c.Condition == TFilterCondition::NotNull;
        if (noValue) {
            // Here the value is only a switch: false or empty leaves the condition out, and no
            // parameter number is used up.
            if (v.IsEmptyOrNull() || !v.AsBoolean())
                continue;
            parts << QStringLiteral("(%1 %2)").arg(c.Expression, QLatin1String(Operator(c.Condition)));
            words << c.Caption + QLatin1Char(' ') + Wording(c.Condition);
            continue;
        }
        if (v.IsEmptyOrNull() || (v.IsString() && v.AsString().isEmpty()))
            continue;
        // Numbered by the parameters bound so far, not by the criterion: with the second of three
        // values empty, the third is :F2.
        const QString name = QStringLiteral("F%1").arg(w.Params.size() + 1);
        // A Contains value 5% is bound as %5\%%, while the description below formats v itself.
        Variant bound = v;
        if (c.Condition == TFilterCondition::Contains)
            bound = Variant(QLatin1Char('%') + LikeText(v.AsString()) + QLatin1Char('%'));
        else if (c.Condition == TFilterCondition::StartsWith)
            bound = Variant(LikeText(v.AsString()) + QLatin1Char('%'));
        parts << QStringLiteral("(%1 %2 :%3)").arg(c.Expression, QLatin1String(Operator(c.Condition)), name);
        w.Params.emplace_back(name, bound);
        // The three-argument arg fills its places in one pass, so a %1 inside the user's value
        // stays text.
        words
            << QStringLiteral("%1 %2 \"%3\"").arg(c.Caption, Wording(c.Condition), ui::FactoryOf(c.Kind).DisplayText(nullptr, v));
    }
    w.Sql = parts.join(QStringLiteral(" and "));
    w.Description = words.join(QStringLiteral("; "));
    return w;
}

} // namespace ormel::client::forms

#pragma once
// The declaration of a filter: criteria rows (caption, the column's SQL expression, value kind,
// condition) and the one composer of their WHERE text. The expressions come from the declaration, never
// from the user; every value the user gives travels as a bound parameter (:F1, :F2, ...), so no value
// ever changes what the SQL does. The filter windows of the subsystems build on it.
//
//   const std::vector<forms::TFilterCriterion> kLand = {
//       {QStringLiteral("Кадастровый номер"), QStringLiteral("M.KNum"), ui::TValueKind::vkText,
//       forms::TFilterCondition::Contains}, {QStringLiteral("Площадь от"), QStringLiteral("M.S"), ui::TValueKind::vkFixed,
//       forms::TFilterCondition::GreaterOrEqual}};
//   const forms::TComposedWhere w = forms::ComposeWhere(kLand, {Variant(QStringLiteral("0101")), Variant()});
//   // w.Sql "(M.KNum like :F1)", w.Params {{"F1", "%0101%"}}, w.Description "Кадастровый номер содержит \"0101\""
#include "core/Variant.h"
#include "ui/ValueKind.h"

#include <QString>
#include <utility>
#include <vector>

namespace ormel::client::forms {

enum class TFilterCondition : uint8_t {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    StartsWith,
    IsNull, // no value
    NotNull, // no value
};

struct TFilterCriterion {
    QString Caption;
    QString Expression; // the column, as the list's query names it ("M.KNum")
    ui::TValueKind Kind = ui::TValueKind::vkText;
    TFilterCondition Condition = TFilterCondition::Equal;
};

struct TComposedWhere {
    QString Sql; // empty: no condition
    std::vector<std::pair<QString, Variant>> Params;
    QString Description; // the filter's description for the list's caption
};

// The criteria whose value is given (or that need none and are switched on by a true value) joined
// with "and"; AValues follow the criteria one to one.
TComposedWhere ComposeWhere(const std::vector<TFilterCriterion>& ACriteria, const VariantArray& AValues);

} // namespace ormel::client::forms

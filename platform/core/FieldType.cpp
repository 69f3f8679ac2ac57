/*
 * Translates field types to their names and back through one table indexed by the enum's value.
 */
#include "core/FieldType.h"

#include <array>

namespace ormel {

namespace {
// The order must follow TFieldType exactly, as the position is the value.
constexpr std::array<const char*, 25> kNames = {
    "ftUnknown",
    "ftString",
    "ftWideString",
    "ftSmallint",
    "ftInteger",
    "ftWord",
    "ftLargeint",
    "ftAutoInc",
    "ftBoolean",
    "ftFloat",
    "ftCurrency",
    "ftBCD",
    "ftFMTBcd",
    "ftDate",
    "ftTime",
    "ftDateTime",
    "ftTimeStamp",
    "ftMemo",
    "ftWideMemo",
    "ftBlob",
    "ftGraphic",
    "ftBytes",
    "ftVarBytes",
    "ftGuid",
    "ftDataSet",
};
// Catches a missing or extra name, but not two swapped ones; it relies on ftDataSet staying last.
static_assert(kNames.size() == static_cast<size_t>(TFieldType::ftDataSet) + 1);
} // namespace

QString FieldTypeName(TFieldType t)
{
    auto i = static_cast<size_t>(t);
    return i < kNames.size() ? QLatin1String(kNames[i]) : QStringLiteral("ftUnknown");
}

// Ignores case; t is unchanged when no name matches.
bool FieldTypeFromName(const QString& name, TFieldType& t)
{
    for (size_t i = 0; i < kNames.size(); ++i)
        if (name.compare(QLatin1String(kNames[i]), Qt::CaseInsensitive) == 0) {
            t = static_cast<TFieldType>(i);
            return true;
        }
    return false;
}

} // namespace ormel

#pragma once
// The plug-in interface's types on the host side: texts, booleans, values and date-time texts.
#include "core/Variant.h"
#include "plugins/include/OrmelPluginApi.h"

#include <QString>

namespace ormel::client::plugins {

inline QString FromOP(const char16_t* AStr)
{
    return AStr ? QString(reinterpret_cast<const QChar*>(AStr), qsizetype(OPStrLen(AStr))) : QString();
}
inline OPString ToOP(const QString& AStr)
{
    return OPStrAlloc(reinterpret_cast<const char16_t*>(AStr.utf16()), uint32_t(AStr.size()));
}
// Replaces an out text (the old one freed).
inline void SetOut(OPString* AOut, const QString& AValue)
{
    if (!AOut)
        return;
    OPStrFree(*AOut);
    *AOut = ToOP(AValue);
}
inline OPBool ToOPBool(bool AValue)
{
    return AValue ? OP_TRUE : OP_FALSE;
}
inline bool FromOPBool(OPBool AValue)
{
    return AValue != 0;
}

Variant FromOPVariant(const OPVariant* AValue);
// Fills the cleared record; strings and arrays inside are the caller's.
void ToOPVariant(const Variant& AValue, OPVariant* AOut);

// "yyyy-mm-ddThh:nn:ss.zzz" of the host's local date-time.
QString DateTimeToText(TDateTime AValue);
// An XML Schema dateTime (date, "T", time, optional fraction and zone) as a local date-time; raises
// on anything else.
TDateTime TextToDateTime(const QString& AText);

} // namespace ormel::client::plugins

/*
 * Each thread copies the process defaults at its first Current() call; later changes to them don't
 * reach it.
 */
#include "core/FormatSettings.h"

namespace ormel {

FormatSettings& FormatSettings::ProcessDefaults()
{
    static FormatSettings defaults;
    return defaults;
}

FormatSettings& FormatSettings::Current()
{
    thread_local FormatSettings current = ProcessDefaults();
    return current;
}

} // namespace ormel

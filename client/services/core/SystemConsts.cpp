/*
 * Builds one shared constants object on first use, and supplies the fallback title.
 */
#include "client/services/core/SystemConsts.h"

namespace ormel::client::services {

TSystemConsts& SystemConsts()
{
    static TSystemConsts c;
    return c;
}

QString DefaultAppName()
{
    return QStringLiteral("Реестр муниципального имущества");
}

} // namespace ormel::client::services

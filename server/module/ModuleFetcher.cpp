#include "server/module/ModuleFetcher.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/DMComponents.h"
#include "server/handlers/ProviderBehaviour.h"
#include "server/utils/ServerDBUtils.h"

namespace ormel::server {

QString RunModuleFetcher(const TServerSettings& ASettings, const shared::TFetcherUI& AUI)
{
    TDMComponents module(ASettings, ServerProviderBehaviour());
    module.AddCatalogue(ServerQueryTexts());
    SetConnectionParamsText(module.OrmelDB(), GetDBConnectionParamsText(ASettings, {}, true, false));
    if (ConnectionParamsText(module.OrmelDB()).isEmpty())
        throw EOrmelError(QStringLiteral("Неверная настройка подключения к Базе Данных!"));
    module.OrmelDB().Open();
    shared::TOrmelFetcher fetcher([&module] { return module.FetcherComponents(); });
    // the module's definitions hold no persistent fields: what matters is that every text runs
    fetcher.CheckOptions.IncludeTop1 = true;
    fetcher.CheckOptions.ProtocolOnlyWarning = true;
    fetcher.UI = AUI;
    fetcher.SetActive(true);
    return fetcher.Protocol().join(QStringLiteral("\r\n"));
}

} // namespace ormel::server

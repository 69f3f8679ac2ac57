#pragma once
// The dataset definition check of the server's data module: a module's components built from the
// catalogue, connected to the settings' database, checked query by query.
#include "server/utils/ServerSettings.h"
#include "shared/OrmelFetcher.h"

#include <QString>

namespace ormel::server {

// The checker's protocol, one line per remark ("Замечания отсутствуют" when there is none).
QString RunModuleFetcher(const TServerSettings& ASettings, const shared::TFetcherUI& AUI = {});

} // namespace ormel::server

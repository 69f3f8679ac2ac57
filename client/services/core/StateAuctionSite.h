#pragma once
// The state auction site whose lot pages auctions link to; a literal, so captions can be joined to it.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#define ORMEL_STATE_AUCTION_HOST "torgi.gov.ru"

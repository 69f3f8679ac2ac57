#pragma once
// The list a card's register editor offers.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

#include "db/DataSet.h"
#include "db/MemDataSet.h"

namespace ormel::client::services {

// The registers a card's register editor offers (the card's own and those GetReestrIDListFilter gives,
// none deleted), copied from the registers' book into AList.
void FillCardReestrList(db::TDataSet* ACard, db::TMemDataSet& AList);

} // namespace ormel::client::services

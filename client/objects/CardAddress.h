#pragma once
// What the premises and land cards share: the main address (from the card's address rows when the address
// form has read them, else the stored main address of the card's record) and the owner rows.
#include "client/services/core/SprCommonRecord.h"

namespace ormel::client::forms {
class TCardForm;
}
namespace ormel::db {
class TDataSet;
}

namespace ormel::client::objects {

// ID 0 when the object has none; IsChanged while the address rows are being edited.
services::TAdrRec CardMainAddress(forms::TCardForm& ACard);
// The card's copy of its right holders and treasury rows ("Owners"), made and read on first use.
db::TDataSet* CardOwnersCDS(forms::TCardForm& ACard);

} // namespace ormel::client::objects

#pragma once
// The main address of an object card: from the card's address rows when the address form has read them,
// else the stored main address of the card's record.
#include "client/services/core/SprCommonRecord.h"

namespace ormel::client::forms {
class TCardForm;
}

namespace ormel::client::objects {

// ID 0 when the object has none; IsChanged while the address rows are being edited.
services::TAdrRec CardMainAddress(forms::TCardForm& ACard);

} // namespace ormel::client::objects

#pragma once
// What the premises and land cards share: the main address (from the card's address rows when the address
// form has read them, else the stored main address of the card's record), the owner rows, the checks of a
// share before a save and the exclusion data cleared when an object leaves the archive.
#include "client/services/core/SprCommonRecord.h"

namespace ormel::client::forms {
class TCardForm;
}
namespace ormel::db {
class TDataSet;
}

namespace ormel::client::services {
class ICard;
}

namespace ormel::client::objects {

// ID 0 when the object has none; IsChanged while the address rows are being edited.
services::TAdrRec CardMainAddress(forms::TCardForm& ACard);
// The card's copy of its right holders and treasury rows ("Owners"), made and read on first use.
db::TDataSet* CardOwnersCDS(forms::TCardForm& ACard);

// The exclusion dialog over the card's record (its document links made on first use); without showing it
// only reads the record's exclusion data again.
void ShowCardArhFrm(forms::TCardForm& ACard, services::ICard* AAsCard, bool AShow);
// After the inclusion dialog in an edit mode: an object being formed (state 0 or 1) whose inclusion document is
// among the card's documents with direction 1 stamps that document's LastAccess, so it is saved with the card.
void StampCardInclusionDocument(forms::TCardForm& ACard);
// An object leaving the archive forgets it was there: the exclusion date, reason and document are cleared,
// the exclusion data read again and every exclusion document link deleted.
void ClearCardArchiveInfo(forms::TCardForm& ACard, services::ICard* AAsCard);
// A share of a register of shares (the item "sDolja") without its object or its size is saved only after
// "Продолжить"; "Отмена" shows the share form and answers False. AAddShare: a missing size is also told
// and the share form's add button pressed (the premises card); else the share form takes the focus.
bool CheckCardShare(forms::TCardForm& ACard, int AReestr, bool AAddShare);

} // namespace ormel::client::objects

#pragma once
// A 128-bit code of a record's value in one slot, kept beside the record in an index's list: two codes
// either tell the order of their values (as TRecordLayout::Compare gives it, nulls first) or say that
// only the values themselves can. A code never claims an order the values do not have; equal codes
// tell nothing. A text's code holds the alphabet classes of its first eighteen characters (letter case
// and accents aside, as the collation's first level weighs them), as far as they are letters or
// digits; a number's is its value, a decimal's its value to four places.
#include "db/RecordList.h"
#include "db/RecordStore.h"

#include <cstdint>

namespace ormel::db {

TListKey IndexKeyCode(const TRecordLayout& layout, const std::byte* rec, int slot);
TListKey TextKeyCode(QStringView text); // the code of a text that is not null

// -1 or 1 when the codes of two values of the kind order them, 0 when the values must be compared.
int CompareKeyCodes(TSlotKind kind, const TListKey& a, const TListKey& b);

} // namespace ormel::db

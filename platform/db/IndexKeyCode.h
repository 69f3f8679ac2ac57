#pragma once
// A 128-bit code of a record's value in one slot, kept beside the record in an index's list: two codes
// either tell the order of their values (as TRecordLayout::Compare gives it, nulls first) or say that
// only the values themselves can. A code never claims an order the values do not have; equal codes
// tell nothing. A text's code holds the alphabet classes of its first eighteen characters (letter case
// and accents aside, as the collation's first level weighs them), as far as they are letters or
// digits; a number's is its value, a decimal's its value to four places. A short text written as a
// word usually is (a capital or digit, then small letters and digits) has a code that is the whole
// text, so two such texts with equal codes are the same text.
#include "db/RecordList.h"
#include "db/RecordStore.h"

#include <bit>
#include <cstdint>

namespace ormel::db {

TListKey IndexKeyCode(const TRecordLayout& layout, const std::byte* rec, int slot);
TListKey TextKeyCode(QStringView text); // the code of a text that is not null

namespace key_code {
constexpr uint64_t kTextSet = uint64_t {1} << 63; // a text that is not null
constexpr int kGroups = 9, kGroupBits = 7;
constexpr uint64_t kOpen = 127; // a character the code does not weigh: this and every later group
constexpr uint64_t kUnknown = 0, kNull = 1, kLeast = 2; // codes of the other kinds
// The low word of a code of the other kinds that is the whole value: two such codes that are equal
// are of equal values, so a tie needs no look at the records. A text's code never is.
constexpr uint64_t kExact = 1;
// The same for a text, in the one bit of the low word its groups leave free.
constexpr uint64_t kTextExact = uint64_t {1} << 63;

// The order of two words of text groups that differ, past a null flag that is the same
inline int CompareGroups(uint64_t a, uint64_t b)
{
    const int high = 63 - std::countl_zero(a ^ b); // the first bit that differs, in the groups
    const int shift = high / kGroupBits * kGroupBits;
    const uint64_t ga = a >> shift & kOpen, gb = b >> shift & kOpen;
    if (ga == kOpen || gb == kOpen)
        return 0;
    return ga < gb ? -1 : 1;
}
} // namespace key_code

// Two codes of the kind that are equal and say their values are equal.
inline bool SameValueByCodes(TSlotKind kind, const TListKey& a, const TListKey& b)
{
    if (kind == TSlotKind::String)
        return a.Hi == b.Hi && a.Lo == b.Lo && (a.Lo & key_code::kTextExact);
    return a.Hi == b.Hi && (a.Lo & b.Lo & key_code::kExact);
}

// -1 or 1 when the codes of two values of the kind order them, 0 when the values must be compared.
// Inline: a search over millions of records calls it at every step.
inline int CompareKeyCodes(TSlotKind kind, const TListKey& a, const TListKey& b)
{
    using namespace key_code;
    if (kind != TSlotKind::String) {
        if (a.Hi == b.Hi || a.Hi == kUnknown || b.Hi == kUnknown)
            return 0;
        return a.Hi < b.Hi ? -1 : 1;
    }
    if (a.Hi != b.Hi) {
        if ((a.Hi ^ b.Hi) & kTextSet)
            return a.Hi < b.Hi ? -1 : 1; // a null before every text
        return CompareGroups(a.Hi, b.Hi);
    }
    const uint64_t la = a.Lo & ~kTextExact, lb = b.Lo & ~kTextExact;
    return la == lb ? 0 : CompareGroups(la, lb);
}

} // namespace ormel::db

#include "db/IndexKeyCode.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

namespace ormel::db {

namespace {
using namespace key_code;

// The first-level class of each letter and digit, 0 for every other character. The classes are
// read off the collation itself, so they follow it wherever it is built: a character starts a class
// of its own when it orders its text before the next character's whatever follows both.
// A character is plain at the start of a text when it is the first capital or digit of its class,
// and plain after the start when it is the first small letter or digit of its class: a text of
// plain characters is told by its classes alone (Е and Ё share a class: Е is plain, Ё is not).
struct TClasses {
    std::array<uint8_t, 0x460> Of {};
    enum : uint8_t { kPlainFirst = 1, kPlainRest = 2 };
    std::array<uint8_t, 0x460> Plain {};
    TClasses()
    {
        std::vector<char16_t> chars;
        for (char16_t c = u'0'; c <= u'9'; ++c)
            chars.push_back(c);
        for (char16_t c = u'a'; c <= u'z'; ++c) {
            chars.push_back(c);
            chars.push_back(static_cast<char16_t>(c - u'a' + u'A'));
        }
        for (char16_t c = 0x0410; c <= 0x044F; ++c)
            chars.push_back(c);
        chars.push_back(0x0401); // Ё
        chars.push_back(0x0451); // ё
        const auto text = [](char16_t c) { return QStringView(&c, 1).toString(); };
        std::stable_sort(
            chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return CompareText(text(a), text(b), false) < 0; });
        const QString least = text(chars.front()), most = text(chars.back());
        uint8_t cls = 1;
        Of[chars.front()] = cls;
        for (size_t i = 1; i < chars.size(); ++i) {
            if (CompareText(text(chars[i - 1]) + most, text(chars[i]) + least, false) < 0)
                ++cls;
            Of[chars[i]] = cls;
        }
        // the first of each class in the collation's order stands for the class (е, not ё)
        std::array<bool, 256> hasFirst {}, hasRest {};
        for (char16_t c : chars) {
            if (!QChar(c).isLower() && !std::exchange(hasFirst[Of[c]], true))
                Plain[c] |= kPlainFirst;
            if (!QChar(c).isUpper() && !std::exchange(hasRest[Of[c]], true))
                Plain[c] |= kPlainRest;
        }
    }
    uint8_t operator()(char16_t c) const { return c < Of.size() ? Of[c] : 0; }
    bool PlainAt(char16_t c, qsizetype at) const
    {
        return c < Plain.size() && (Plain[c] & (at == 0 ? kPlainFirst : kPlainRest)) != 0;
    }
};

const TClasses& Classes()
{
    static const TClasses classes;
    return classes;
}

uint64_t Biased(int64_t v)
{
    return std::max(static_cast<uint64_t>(v) ^ (uint64_t {1} << 63), kLeast);
}

int64_t Clamped(Int128 v)
{
    constexpr auto lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
    return v < lo ? lo : (v > hi ? hi : static_cast<int64_t>(v));
}

// floor(d * 10^4), clamped to 64 bits: a value that orders before another never gets a larger one
int64_t TenThousandths(const Decimal& d)
{
    const Int128 m = d.Mantissa();
    const int s = d.Scale();
    if (s <= 4) {
        const Int128 bound = std::numeric_limits<int64_t>::max();
        if (m > bound || m < -bound)
            return m > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
        Int128 v = m;
        for (int i = s; i < 4; ++i)
            v *= 10;
        return Clamped(v);
    }
    Int128 div = 1;
    for (int i = 4; i < s; ++i)
        div *= 10;
    Int128 q = m / div;
    if (m % div != 0 && m < 0)
        --q;
    return Clamped(q);
}

// A code above the least is one value's alone; at the least, the few lowest values share it.
TListKey Whole(uint64_t code)
{
    return {code, code > kLeast ? kExact : 0};
}
} // namespace

TListKey TextKeyCode(QStringView text)
{
    const TClasses& classes = Classes();
    uint64_t words[2] = {kTextSet, 0}; // nine groups in each, from the high bits down
    const qsizetype n = text.size();
    // the whole text is in the code when it ends before the last group and every character is plain
    bool exact = n < 2 * kGroups;
    for (int g = 0; g < 2 * kGroups; ++g) {
        if (g >= n)
            break; // the end of the text: groups of 0, before every class
        const uint8_t cls = classes(text[g].unicode());
        exact = exact && classes.PlainAt(text[g].unicode(), g);
        // a letter followed by a mark may be another letter to the collation: it is not weighed either
        const bool open = cls == 0 || (g + 1 < n && classes(text[g + 1].unicode()) == 0);
        for (int r = g; r < (open ? 2 * kGroups : g + 1); ++r)
            words[r / kGroups] |= (open ? kOpen : uint64_t {cls}) << ((kGroups - 1 - r % kGroups) * kGroupBits);
        if (open) {
            exact = false;
            break;
        }
    }
    return {words[0], words[1] | (exact ? kTextExact : 0)};
}

TListKey IndexKeyCode(const TRecordLayout& layout, const std::byte* rec, int slot)
{
    const TSlotKind kind = layout.Slot(slot).Kind;
    if (layout.IsNull(rec, slot))
        return kind == TSlotKind::String ? TListKey {0, kTextExact} : TListKey {kNull, kExact};
    switch (kind) {
    case TSlotKind::Int32: return Whole(Biased(layout.Ref<int32_t>(rec, slot)));
    case TSlotKind::Int64:
    case TSlotKind::Currency: return Whole(Biased(layout.Ref<int64_t>(rec, slot)));
    case TSlotKind::Bool: return Whole(Biased(layout.Ref<bool>(rec, slot) ? 1 : 0));
    case TSlotKind::Double:
    case TSlotKind::DateTime: {
        double d = layout.Ref<double>(rec, slot);
        if (std::isnan(d))
            return {kUnknown, 0};
        if (d == 0)
            d = 0; // -0 compares equal to 0
        const auto bits = std::bit_cast<uint64_t>(d);
        return Whole(std::max(bits >> 63 ? ~bits : bits | (uint64_t {1} << 63), kLeast));
    }
    case TSlotKind::Decimal: {
        const Decimal d = layout.GetDecimal(rec, slot);
        const int64_t v = TenThousandths(d);
        TListKey code = Whole(Biased(v));
        // past four places, or clamped, the code stands for many values
        if (d.Scale() > 4 || v == std::numeric_limits<int64_t>::max())
            code.Lo = 0;
        return code;
    }
    case TSlotKind::String: return TextKeyCode(layout.TextView(rec, slot));
    case TSlotKind::Bytes: return {kUnknown, 0};
    }
    return {kUnknown, 0};
}

} // namespace ormel::db

#pragma once
// Texts that repeat within one load of rows (a status, a kind, a street, a note written the same in
// many rows) share one stored block instead of one block each. While a TTextSharing lives on a
// thread, the short texts that thread stores from UTF-8 (TRecordLayout::SetTextUtf8) are looked up
// among the recent ones first; a column whose texts do not repeat is soon left out of the look-up.
// What is shared is immutable: a text that changes later gets a block of its own.
#include <cstdint>
#include <memory>

namespace ormel::db {

struct TTextBlock;

class TTextSharing {
public:
    TTextSharing();
    ~TTextSharing(); // the recent texts are let go: their records keep them
    TTextSharing(const TTextSharing&) = delete;
    TTextSharing& operator=(const TTextSharing&) = delete;

    // The stored block of the well-formed UTF-8 text (of AUnits UTF-16 units, at most kUnits) for a
    // slot, with a reference for the caller: a recent equal one or a new one. Null when the slot is
    // left out: the caller stores the text itself then.
    TTextBlock* Take(int ASlot, const uint8_t* AUtf8, size_t ASize, int64_t AUnits);
    static constexpr int64_t kUnits = 64;
    // The one of this thread, if any.
    static TTextSharing* Current();

    struct TEntry {
        TTextBlock* Block = nullptr;
        uint64_t Hash = 0;
    };
    struct TSlotStats {
        uint32_t Looks = 0, Hits = 0;
    };

private:
    TTextSharing* FOuter;
    std::unique_ptr<TEntry[]> FEntries; // made at the first text
    std::unique_ptr<TSlotStats[]> FSlots;
};

} // namespace ormel::db

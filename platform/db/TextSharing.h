#pragma once
// Texts that repeat within one load of rows (a status, a kind, a street, a note written the same in
// many rows) share one stored block instead of one block each. While a TTextSharing lives on a
// thread, the short texts that thread stores from UTF-8 (TRecordLayout::SetTextUtf8) are looked up
// among the recent ones first; a column whose texts do not repeat is soon left out of the look-up.
// What is shared is immutable: a text that changes later gets a block of its own.
//
// The blocks a load makes are carved from the chunks of a TTextArena (the dataset's), one after
// another, so that reading many rows does not ask the allocator once per text and closing them does
// not free once per text. A block in a chunk keeps its reference count as any other; the chunk
// counts its blocks still alive and goes with the last of them, whichever store or thread holds
// it, so a text copied elsewhere keeps its chunk. A text written later (an edit, a value set from
// outside) gets a block of its own, as before.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ormel::db {

struct TTextBlock;
struct TTextChunk;

class TTextArena {
public:
    TTextArena() = default;
    ~TTextArena() { Close(); }
    TTextArena(const TTextArena&) = delete;
    TTextArena& operator=(const TTextArena&) = delete;

    // A new block of AUnits UTF-16 units (characters not yet written) with one reference for the
    // caller, in the chunk being filled or a new one. Null for a text too long for a chunk: the
    // caller gives it a block of its own then.
    TTextBlock* New(int64_t AUnits);
    // Stops filling the current chunk: it goes with its last text.
    void Close();

private:
    TTextChunk* FChunk = nullptr;
    size_t FUsed = 0, FSize = 0, FNextSize = 0;
};

class TTextSharing {
public:
    // AArena: where the new blocks of the load go (none: each its own heap block).
    explicit TTextSharing(TTextArena* AArena = nullptr);
    ~TTextSharing(); // the recent texts are let go: their records keep them
    TTextSharing(const TTextSharing&) = delete;
    TTextSharing& operator=(const TTextSharing&) = delete;

    // The stored block of the well-formed UTF-8 text (of AUnits UTF-16 units, at most kUnits) for a
    // slot, with a reference for the caller: a recent equal one or a new one. Null when the slot is
    // left out: the caller stores the text itself then.
    TTextBlock* Take(int ASlot, const uint8_t* AUtf8, size_t ASize, int64_t AUnits);
    // The same for a text already in UTF-16 (a value computed for a record, as a look-up's answer).
    TTextBlock* TakeText(int ASlot, const char16_t* AChars, int64_t AUnits);
    static constexpr int64_t kUnits = 64;
    // The one of this thread, if any.
    static TTextSharing* Current();
    // A new block for a text of the load (see TTextArena::New), never null.
    TTextBlock* NewBlock(int64_t AUnits);

    struct TEntry {
        TTextBlock* Block = nullptr;
        uint64_t Hash = 0;
    };
    struct TSlotStats {
        uint32_t Looks = 0, Hits = 0;
    };

private:
    // False when the slot's texts rarely repeat: it is left out then.
    bool Watched(int ASlot, TSlotStats*& AStats);
    TTextBlock* Keep(uint64_t AHash, const char16_t* AChars, int64_t AUnits, TSlotStats* AStats);

    TTextSharing* FOuter;
    TTextArena* FArena;
    std::unique_ptr<TEntry[]> FEntries; // made at the first text
    std::unique_ptr<TSlotStats[]> FSlots;
};

} // namespace ormel::db

#pragma once
// The kind of card a document belongs to (Docs.KeyKind). Documents name their card by Key_ID, and the
// claims, the queue cards and the inspections are numbered by generators of their own, so the number
// alone would show one card another card's documents.

namespace ormel::shared {

enum TDocsKeyKind : int {
    dkkShared = 0, // accounting objects, subjects and contracts
    dkkClaim = 11,
    dkkQueueCard = 12,
    dkkInspection = 13,
};

// The kind of the documents of a register with that query kind (cfg.SpQueryName).
constexpr int DocsKeyKindOfQuery(int AQueryKind)
{
    switch (AQueryKind) {
    case dkkClaim:
    case dkkQueueCard:
    case dkkInspection: return AQueryKind;
    default: return dkkShared;
    }
}

} // namespace ormel::shared

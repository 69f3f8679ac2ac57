#pragma once
// "Импорт из карточки объекта" of the contract objects' coefficient windows: the contract object's rows of
// one table after another replaced by copies of the object's own rows (or of one of its parts), as far as
// the user may change them, each copy keyed by its table's generator and by the contract object.
#include "core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

namespace ormel::db {
class TDataSet;
} // namespace ormel::db

namespace ormel::client::details {

// One table of the contract object's rows that the import fills from the owner's own rows.
struct TKoefImportSection {
    const char* Source; // the data module's dataset of the owner's own rows, read by Key_ID
    db::TDataSet* Target; // the contract object's rows
    const char* Generator;
    const char* KindField; // the reference value the rights are checked by
    QString Table; // of the per-value rights check
    QString Error; // shown with the exception's text
    const char* OwnerField = "Key_ID"; // the copies' field of their owner
    // Coefficients: the area and the kinds kept on the object's card only are never copied, and only the
    // kinds the owner has are replaced.
    bool Coefficients = false;
    bool Replace = true; // false: the target has no rows of this owner yet (a part just copied)
    std::function<void()> BeforeDelete = {}; // a replaced row's own rows go first (the target stands on it)
    std::function<bool(const db::TDataSet& AOwn)> CopyIf = {}; // an owner's row copied at all (none: every one)
};

class TKoefImport {
public:
    // AObject: the contract object (ID its row, Key_ID the contract, Obj_ID the object, whose documents the
    // copied rows' basis documents are found in); ADocs: the contract's documents (none: copies keep no basis
    // document); AMayUse: the per-value rights check of a table in the import's mode.
    TKoefImport(db::TDataSet* AObject, db::TDataSet* ADocs, std::function<bool(const QString&, const Variant&)> AMayUse);
    ~TKoefImport();

    // The section's rows copied from the rows of ASourceKey, each with its owner field ATargetKey; AAfterRow
    // is given the source and the posted copy. False when nothing was copied. A generator that gives 0 puts
    // the table back where it was and raises EAbort; any other error is shown after the section's text.
    bool Import(const TKoefImportSection& ASection, int ASourceKey, const Variant& ATargetKey,
        const std::function<void(db::TDataSet& AOwn, db::TDataSet& ACopy)>& AAfterRow = {});
    // A new row of the contract object keyed AID, its owner field AOwner.
    void AppendRow(db::TDataSet& ARows, int AID, const char* AOwnerField, const Variant& AOwner);
    // The basis document of a copied row: the contract's document of the same number and direction, added
    // once when the contract has none.
    Variant ContractDocFor(db::TDataSet& AObjDocs, const Variant& ADocID);

    static constexpr int kAreaKind = 1; // the object's own area: never imported nor replaced
    static bool IsReestrOnlyKind(int AKind);
    // The shared texts of the import's questions.
    static const QString& RepeatRefused();
    // Whether the user goes on over rows the contract object has: refused where the constant AConst is 'Y',
    // else asked "Имеющаяся информация будет заменена!".
    static bool MayReplace(const QString& AConst);

private:
    db::TDataSet* ObjectDocs(); // read once

    db::TDataSet* FObject;
    db::TDataSet* FDocs;
    std::function<bool(const QString&, const Variant&)> FMayUse;
    struct TOwnDocs;
    std::unique_ptr<TOwnDocs> FObjectDocs;
};

} // namespace ormel::client::details

#pragma once
// The client data module's datasets as rows: one row per dataset (its provider binding, packet
// size, master link and order) with its field rows, one per persistent field in the dataset's order,
// and its check rows, the simple checks its rule runs before a row is posted. The factory builds the
// datasets from these rows; tests walk the same rows against the datasets it builds and the
// database's tables.
//
//     constexpr TFieldRow kIskCDSFields[] = {{"ID", ftInteger, 0, 0, 0, fkData, 0}, ...};
//     constexpr TCheckRow kIskCDSChecks[] = {
//         {ckRequired, "Name", nullptr, "Описание процесса обязательно должно быть указано!", "IskNameEdit"}, ...};
//     constexpr TDataSetRow kDataSets[] = {{"IskCDS", "IskProv_", ..., kIskCDSFields, kIskCDSChecks}, ...};
#include "core/FieldType.h"
#include "db/Field.h"

#include <cstdint>
#include <span>

namespace ormel::client::datasets {

enum TFieldMark : uint8_t {
    fmKey = 1, // the provider key applied changes find the row by
    fmNotSentBack = 2, // read from the provider, never written back
    fmRequired = 4,
};

struct TFieldRow {
    const char* Name;
    TFieldType Type;
    int Size; // characters of a text
    int Precision; // digits of a fixed-point value; 0: the field's default
    int Scale; // digits after the point
    db::TFieldKind Kind;
    uint8_t Marks; // TFieldMark
    // A lookup: Result of the row of LookupDataSet whose LookupKeyFields equal this row's KeyFields.
    const char* LookupDataSet = nullptr;
    const char* LookupKeyFields = nullptr;
    const char* KeyFields = nullptr;
    const char* LookupResult = nullptr;
    const char* DisplayLabel = nullptr; // UTF-8
    const char* DisplayFormat = nullptr;
};

enum TCheckKind : uint8_t {
    ckRequired, // the field has a value (a text: other than spaces)
    ckDateOrder, // the end date (EndField) is not earlier than the begin date (Field) when both are set
};

// A simple check of a row before it is posted: failing, it shows its message (UTF-8) and focuses
// the editor on the dataset's window.
struct TCheckRow {
    TCheckKind Kind;
    const char* Field;
    const char* EndField; // date order only
    const char* Message;
    const char* Editor; // null: none is focused
    bool Warning = false; // shown as a warning, else as an error
};

struct TDataSetRow {
    const char* Name;
    const char* Provider; // null: filled by code
    // "A;B=0;C=N": the parameters the dataset sends when it opens, with their defaults; a parameter
    // without one is sent as Null.
    const char* Params;
    int PacketRecords; // -1: all rows in one packet
    bool FetchOnDemand;
    const char* MasterSource; // the master's data source, as the link names it ("ArObjDS_")
    const char* MasterDataSet;
    const char* MasterFields;
    const char* DetailKey; // the detail's index: its first field equals the master field
    const char* IndexFieldNames; // order of a dataset that is not a detail
    bool IndexCaseInsensitive;
    bool Memory; // a memory dataset, no provider
    std::span<const TFieldRow> Fields = {}; // in the dataset's order
    std::span<const TCheckRow> Checks = {}; // in the order they run
};

struct TCatalogueArea {
    std::span<const TDataSetRow> DataSets;
};

// One area per field list.
const TCatalogueArea& AdminArea();
const TCatalogueArea& LeaseArea();
const TCatalogueArea& LeaseSumArea();
const TCatalogueArea& ObjectArea();
const TCatalogueArea& ObjectDetailArea();
const TCatalogueArea& SubjectPaymentArea();
const TCatalogueArea& ClaimQueueLandArea();

} // namespace ormel::client::datasets

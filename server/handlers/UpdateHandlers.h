#pragma once
// The update handlers of the providers. Nearly every provider's handler is one of a few kinds built
// of the kit's routines (UpdateHandlerKit.h); such a provider is a ROW of a handler table, keyed by
// the provider's name, holding its kind's values. A handler that is real code is a function in the
// file of its area, named by a provider row's Handler (code handlers) or hooked into a kind's row.
//
// Adding a provider's handler: one row in the table of its area (server/handlers/<Area>HandlerRows.cpp,
// the area's table listed in UpdateHandlers.cpp), with designated initializers, for example
//   {.Provider = "SpTelTypeProv", .Kind = hkRefBook, .Table = "SpTelType", .Refs = "Tel.SpTelType_ID"},
//   {.Provider = "SpGorodProv", .Kind = hkRefBookExt, .Table = "SpGorod", .ExtTable = "SpGorodK",
//    .Refs = "Adr.SpGorod_ID;SpStreet.SpGorod_ID;SpRai.SpGorod_ID", .NoChangeSkip = false},
//   {.Provider = "TelProv_", .Kind = hkDataRecord, .Table = "Tel", .Caption = "Телефоны"},
//   {.Provider = "UrFizProv", .Kind = hkObject, .Table = "UrFiz", .Caption = "Общие", .ChildKind = 0,
//    .RefChecks = kUrFizRefs, .Cascade = "Adr.Key_ID;Files.Key_ID"},
//   {.Provider = "DocsProv", .Kind = hkProcWriter, .Table = "Docs", .Caption = "Документы",
//    .Procedure = "updDocs", .ProcParams = "@UpdateKind=:kind;@ID;@Key_ID;@User_ID=:user",
//    .ErrorPrefix = "Ошибка сохранения данных по документам"},
// Lists are ";"-separated; a reference or cascade item is "Table.Field". The provider's own row in
// the catalogue needs no Handler then. What a kind does, in order:
//   every kind: Before (code) first; when it set Applied nothing more runs, but After;
//   hkRefBook:    CheckNoRefs for each of Refs, SpBeforeUpdateRecord(Table), the no-change skip;
//   hkRefBookExt: CheckNoRefs for each of Refs, SpExtBeforeUpdateRecord(Table, ExtTable), the skip;
//   hkDeleteCheck: CheckNoRefs for each of Refs, then (unless NoChangeSkip is false) the no-change
//                 skip, which stamps the row;
//   hkDataRecord: Applied := SetAuditFields; unless applied AddUpdateTable(Caption) and
//                 AuditRecord(Table, not forced);
//   hkObject:     CheckNoChildObjects(ChildKind) when ChildKind >= 0, CheckNoRefsEx for each of
//                 RefChecks (their own messages), Refs as CheckNoRefs, CascadeDelete for each of Cascade,
//                 then the data record;
//   hkProcWriter: RefChecks and Refs as above, the data record (stamps, caption, audit), then the
//                 procedure with ProcParams, Applied := true; a failure raises ErrorPrefix CR LF the
//                 database's message;
//   hkCode:       only the hooks.
// ProcParams items: "@Param" (the delta's field of the same name), "@Param=Field" (another field),
// "@Param=:user" (the session's user), "@Param=:kind" (1 insert, 2 modify, 3 delete, GetDeltaOperKind),
// "@Param=:state" (the saved state), "@Param=:docs" (the session's OperDocs_ID), "@Param=:now" (the
// server's clock), "@Param='text'" (that text); the field's current
// value (GetDeltaFieldValue) is passed; a missing field raises "Поле <name> не найдено".
// Hooks by name in the row: After runs after the kind's steps; AfterRecord is the provider's
// AfterUpdateRecord; BeforeApply / AfterApply its apply events (the money and lease post-processing
// set the session's TekPlatOperID / TekUPlatOperID / TekArDogID there or in After).
#include "db/DataSet.h"
#include "db/Delta.h"

#include <QString>
#include <functional>
#include <span>

namespace ormel::server {

class TDM;
struct TProviderRow;

// What a handler is given for one changed record.
struct TUpdateRecordContext {
    TDM* Module; // the module the session is attached to now
    const TProviderRow& Provider;
    db::TDataSet& DeltaDS; // positioned on the record
    db::TUpdateKind UpdateKind;
    bool Applied = false; // set by a handler that wrote the record itself
};

enum THandlerKind : uint8_t { hkRefBook, hkRefBookExt, hkDeleteCheck, hkDataRecord, hkObject, hkProcWriter, hkCode };

// A reference with a message of its own (CheckNoRefsEx, the ids added).
struct TRefCheck {
    const char* Table;
    const char* Field; // may be an expression ending in the column compared
    const char* SelectField;
    const char* Message;
};

struct THandlerRow;
using THandlerHook = void (*)(TUpdateRecordContext& c, const THandlerRow& ARow);
using TApplyHook = void (*)(TDM& ADM, const THandlerRow& ARow);
using TBatchTableHook = QString (*)(TDM& ADM, const THandlerRow& ARow);

struct THandlerRow {
    const char* Provider;
    THandlerKind Kind;
    const char* Table = nullptr; // the book's table, or the table audited
    const char* ExtTable = nullptr; // hkRefBookExt
    const char* Refs = nullptr; // "Table.Field;..." that refuse a delete, in order
    const char* Caption = nullptr; // of the data in the save's tables
    bool NoChangeSkip = true; // reference books: a modify that changes nothing is not written
    int ChildKind = -1; // hkObject: 0 object, 1 lease, 2 land lease; -1 no check
    std::span<const TRefCheck> RefChecks = {};
    const char* Cascade = nullptr; // "Table.Field;..." removed on delete, in order
    const char* Procedure = nullptr; // hkProcWriter
    const char* ProcParams = nullptr;
    const char* ErrorPrefix = nullptr;
    THandlerHook Before = nullptr;
    THandlerHook After = nullptr;
    THandlerHook AfterRecord = nullptr;
    TApplyHook BeforeApply = nullptr;
    TApplyHook AfterApply = nullptr;
    bool BatchInserts = false; // new rows written together (db::TDataSetProvider::BatchInserts)
    TBatchTableHook BatchTable = nullptr; // where they are written (db::TProviderEvents::BatchInsertTable)
    // Table holds dated values of rows of this book (by Sp_ID); an extension table's book is Table
    const char* DatedOf = nullptr;
};

struct TCodeHandlerRow {
    const char* Handler;
    void (*Run)(TUpdateRecordContext& AContext);
};

using TUpdateHandler = std::function<void(TUpdateRecordContext&)>;

std::span<const TCodeHandlerRow> CodeHandlerRows();
// Every area's rows, in the order of the areas.
std::vector<std::span<const THandlerRow>> HandlerRowTables();
// The row of the provider (letter case ignored); null when there is none.
const THandlerRow* FindHandlerRow(const QString& AProvider);

// Runs the row's kind for one record.
void RunHandlerRow(const THandlerRow& ARow, TUpdateRecordContext& AContext);

// The row's procedure with its ProcParams (a failure raises ErrorPrefix CR LF the database's message);
// Applied := true. For code hooks of rows that write through a procedure.
void RunRowProcedure(TUpdateRecordContext& c, const THandlerRow& ARow);

// A code handler by its name (letter case ignored); empty when there is none.
TUpdateHandler FindUpdateHandler(const QString& AName);

// The areas' tables (one file each).
std::span<const THandlerRow> AdminHandlerRows();
std::span<const THandlerRow> RefBookHandlerRows();
std::span<const THandlerRow> ObjectHandlerRows();
std::span<const THandlerRow> ConfigHandlerRows();
std::span<const THandlerRow> LeaseHandlerRows();
std::span<const THandlerRow> SubjectHandlerRows();
std::span<const THandlerRow> CapitalRepairHandlerRows();
std::span<const THandlerRow> ClaimQueueLandHandlerRows();
std::span<const THandlerRow> PaymentHandlerRows();
std::span<const THandlerRow> ReportHandlerRows();

} // namespace ormel::server

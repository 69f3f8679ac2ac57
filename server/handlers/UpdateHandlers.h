#pragma once
// The update handlers of the providers (BeforeUpdateRecord), found by the name a provider's row of the
// catalogue gives. A handler that is real code is a function in the file of its area; a handler that
// only runs steps of the update-handler kit (stamps, unique name, cascade, rights) is a row of
// generic handlers, run by one function.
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

struct TGenericHandlerRow;
// One step of the kit as a generic handler runs it.
using TUpdateStep = void (*)(TUpdateRecordContext& AContext, const TGenericHandlerRow& ARow);

struct TGenericHandlerRow {
    const char* Handler;
    const char* Table; // the table the provider's records live in
    std::span<const TUpdateStep> Steps; // in order; none leaves the writing to the provider
};

struct TCodeHandlerRow {
    const char* Handler;
    void (*Run)(TUpdateRecordContext& AContext);
};

using TUpdateHandler = std::function<void(TUpdateRecordContext&)>;

std::span<const TCodeHandlerRow> CodeHandlerRows();
std::span<const TGenericHandlerRow> GenericHandlerRows();

// Runs the row's steps in order; a step that raises ends the record's update with its error.
void RunGenericHandler(const TGenericHandlerRow& ARow, TUpdateRecordContext& AContext);

// The handler of the name (letter case ignored), code first; empty when there is none.
TUpdateHandler FindUpdateHandler(const QString& AName);

} // namespace ormel::server

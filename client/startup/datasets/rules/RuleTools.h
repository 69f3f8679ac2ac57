#pragma once
// The shapes the dataset rules share: a refusal (message, editor focused, silent abort), the
// reopening refusal of an after-post rule, and running a gated block whose errors other than the
// silent abort are swallowed.
#include "client/foundation/DSUnit.h"
#include "client/startup/datasets/rules/OwningWindows.h"
#include "core/OrmelError.h"

namespace ormel::client::datasets {

void ShowRuleMessage(TDSMessageKind kind, const QString& text);

// Shows the message, focuses the editor on the window (when there is one) and raises the silent abort.
[[noreturn]] void Refuse(IOwningWindow* window, TDSMessageKind kind, const QString& text, const char* editor);

// After a post: the message, the editor focused, the row back in edit with LastAccess now, so
// that it counts as changed, and the silent abort.
[[noreturn]] void ReopeningRefusal(db::TDataSet& ds, IOwningWindow* window, const QString& text, const char* editor);

// Runs the block; the silent abort passes on, any other error ends the block unseen.
template <typename F> void Swallowed(F&& block)
{
    try {
        block();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
    }
}

// Runs the checks while the window's gate passed (w not null); errors other than the silent
// abort are swallowed.
template <typename F> void Gated(IOwningWindow* w, F&& checks)
{
    if (w)
        Swallowed([&] { checks(w); });
}

// The field's value as text, empty when the dataset lacks the field.
QString FieldText(const db::TDataSet& ds, const char* name);
bool FieldNull(const db::TDataSet& ds, const char* name); // also true when it lacks the field
// Both dates set (and, with skipZero, neither the zero date) and the end earlier than the begin.
bool EndBeforeBegin(const db::TDataSet& ds, const char* beg, const char* end, bool skipZero = false);

// The full-validation gate: as the form gate, but a hidden form whose UseFullValidate is on passes too.
IOwningWindow* FullValidationGate(const TOwningWindows& windows, const QString& reference, const db::TDataSet& ds);

} // namespace ormel::client::datasets

#pragma once
// The refusal of a post, and the simple checks a dataset's rows declare in the catalogue (a value
// required, dates in order), run by the dataset's rule once its window's gate has passed:
//
//     IOwningWindow* w = GateWindow(AEnv.Windows, QStringLiteral("Tek_IskCardFrm"), ADataSet, true, false);
//     if (!w)
//         return;
//     RunCheckRows(ADataSet, w); // the first failing row refuses the post
#include "client/datamodule/OwningWindows.h"
#include "client/foundation/DSUnit.h"

namespace ormel::client::datasets {

// The message through the module's message hook (shown by the services' boxes in the program).
void ShowRuleMessage(TDSMessageKind AKind, const QString& AText);

// Shows the message, focuses the editor on the window (when there is one) and raises the silent abort.
[[noreturn]] void Refuse(IOwningWindow* AWindow, TDSMessageKind AKind, const QString& AText, const char* AEditor);

// Both dates set (and, with skipZero, neither the zero date) and the end earlier than the begin.
bool EndBeforeBegin(const db::TDataSet& ADataSet, const char* ABeg, const char* AEnd, bool ASkipZero = false);

// The catalogue's check rows of the dataset (by its name) against its current row, in order: the
// first that fails refuses the post with its message and editor.
void RunCheckRows(const db::TDataSet& ADataSet, IOwningWindow* AWindow);

} // namespace ormel::client::datasets

#pragma once
// The refusal of a post, and the simple checks a dataset's rows declare in the catalogue (a value
// required, dates in order), run by the dataset's rule once its window's gate has passed:
//
//     IOwningWindow* w = GateWindow(AEnv.Windows, QStringLiteral("Tek_IskCardFrm"), ADataSet, true, false);
//     if (!w)
//         return;
//     RunCheckRows("IskCDS", ADataSet, w); // the first failing row refuses the post
//
// The rows are named by the catalogue dataset that declares them, not by the dataset at hand: a
// card's detail copy of the rows carries a name of its own and runs the same rule.
#include "client/datamodule/OwningWindows.h"
#include "client/foundation/DSUnit.h"

namespace ormel::client::datasets {

// The message through the module's message hook (shown by the services' boxes in the program).
void ShowRuleMessage(TDSMessageKind AKind, const QString& AText);

// Shows the message, focuses the editor on the window (when there is one) and raises the silent abort.
[[noreturn]] void Refuse(IOwningWindow* AWindow, TDSMessageKind AKind, const QString& AText, const char* AEditor);

// Both dates set (and, with skipZero, neither the zero date) and the end earlier than the begin.
bool EndBeforeBegin(const db::TDataSet& ADataSet, const char* ABeg, const char* AEnd, bool ASkipZero = false);

// The check rows the catalogue declares under ADeclaring, against ADataSet's current row, in order:
// the first that fails refuses the post with its message and editor. A name that declares no
// rows is a fault of the rule and raises, so a misspelt name cannot drop its checks silently.
void RunCheckRows(const char* ADeclaring, const db::TDataSet& ADataSet, IOwningWindow* AWindow);

} // namespace ormel::client::datasets

#pragma once
// The journals of the automatic operations of payment and capital-repair registers, the lists of
// houses of the capital-repair programme and the journal of mass-operation protocols: each opened
// over a working copy of the data module's dataset, freed when the window closes.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(4, "money");

#include <QString>

namespace ormel::client::services {

// Register 240 when an operation is given; whether data changed in the journal.
bool ShowPlatOperJournal(int AReestr, int AInitID, const QString& AWhereSQL, bool AForChoose, const QString& ANewFilterStr);
bool ShowKrPlatOperJournal(int AReestr, int AInitID, const QString& AWhereSQL, bool AForChoose, const QString& ANewFilterStr);
bool ShowKrFixOperJournal(
    int AReestr, int AOperator, int AInitID, bool AForChoose, const QString& ANewFilterStr, const QString& AWhereSQL);
void ShowKrSourceDocList();
void ShowKrSourceDocRevisionList();
// Whether a protocol was chosen.
bool ShowMassOperProtocol(int AInitID, bool AForChoose);

} // namespace ormel::client::services

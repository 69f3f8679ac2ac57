#pragma once
// A register list embedded as a page of a page control, and the modal windows of other parts of
// the client that registers, cards and accounting open: quittance, representatives, the change of
// owner, land-control plans, the queue's renumbering and distribution, the closure of accounting
// periods.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(6, "openers");

#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"

#include <QString>

class QTabWidget;

namespace ormel::client::services {

// A hidden tab with the item's menu name, the kind's list window over a working copy of its
// dataset filling it, then shown and made current; kinds other than 2-5, 8, 10, 12 and 13 do nothing.
void ShowReestrOnPage(const TReestrMenuItem* AItem, const QString& AWhereSQL, const QString& AFilterStr, QTabWidget* APages);

void ShowRepresentatives(db::TDataSet* ASubjects, db::TDataSet* ARepresentatives, db::TDataSet* ADocs, int AMode);
void ShowChangeOwnerMaster(int AReestrID, int AObjID, int AOwnerTypeID, const QString& AText);
// The choice flag the plans' window sets.
bool ShowZkPlanSpis(bool AForChoose);
bool ShowReNumCMC(const TReestrMenuItem* AItem);
void ShowDistributionObjCMC(const TReestrMenuItem* AItem);
void ShowBuhBlockSumFrm();
void ShowBuhBlockFrm();
// The note typed on OK (the window widget's property "ReasonPrim"), else empty.
void AskCMCRenumReason(const QString& AReasonText, QString& ANote);

} // namespace ormel::client::services

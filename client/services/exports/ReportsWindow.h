#pragma once
// Opening the reports window for a card or a list: the register whose reports are offered and the
// record they print; building one report by its code without the window.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include "db/DataSet.h"

#include <QString>
#include <vector>

namespace ormel::client::services {

// The register of the reports of a record: SpRepObj_ID, else by the caller register's table kind
// (117 and 172 for additional agreements of leases and land leases).
int ReportReestrOf(db::TDataSet* AObjCDS, int AReestr);
// ASelectedIDs: the keys of the rows chosen in the caller's grid (a mass run over them).
bool OpenReportsWindow(bool ACheckChanges, int AReestr, db::TDataSet* AObjCDS, const QString& AObjIDField, bool AFromQry,
    bool AUseOwnReportsCopy, bool AForSendToZEREV, bool AZEREVFileForGroup, const std::vector<int>& ASelectedIDs = {});
// Set when a report's preparatory procedure ran: the card that opened the reports window reads its
// record again afterwards and clears it.
bool& ReportProcBeforeExecuted();
// A card's "Печать": the reports of its record (ACDS's ID) for its register; true when a report's preparatory
// procedure ran, so the card reads its record again.
bool OpenCardReports(db::TDataSet* ACDS, int AReestr);
// The report set-up window; the answer is whether a report was chosen. The catalogue gets its
// filter and current report back.
bool ShowManageReports(int AInitID, bool AForChoose);
// The client filter of the report catalogue: from a card the reports of the register (none for register
// 0), else those shown in the catalogue; only the reports the user may use, none deleted. The server
// reads the links and the user's rights.
QString GetReportsFilter(bool AFromCard, int AReestrID);
// False after an error, which is shown.
bool PrintReportByCode(int AReportID, int AObjID, int AMode, const QString& AFileName, int AFormatCode);

} // namespace ormel::client::services

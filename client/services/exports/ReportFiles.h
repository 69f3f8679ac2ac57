#pragma once
// Print-form templates fetched from the server into the local reports folder (sent again only when
// the local copy's CRC-32 differs) and handed out as private copies; the list of linked reports;
// and the windows the menus, cards and checks open for lists, masters, reference books and query
// results.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include "db/DataSet.h"

#include <QString>
#include <functional>

namespace ormel::client::services {

class ICard;

// The per-user data folder of the program for ASubFolder, else the program folder's, made when
// missing; empty when neither can be had.
QString GetWorkDir(const QString& ASubFolder);
// Where the print-form templates come from, kept with the context: their folder when one is set
// (empty: the per-user "Reports"), and a stand-in for the server's sender (SendReportFileToClient;
// unset: the server's).
struct TReportFilesRun {
    QString ReportsDir;
    std::function<int32_t(
        int32_t AReportID, const QString& AExt, const QString& ACrc, bool AOnlyChanged, Variant& AFile, QString& AError)>
        SendReportFile;
};
TReportFilesRun& ReportFilesRun();
// ReportFilesRun's folder when set, else GetWorkDir("Reports").
QString GetReportsDir();

// AFileName: a copy of the template of the report with the extension (".frx", with the dot) in the
// temporary folder. Raises "Ошибка получения файла печатной формы!\r\nКод ошибки: K<step>\r\n" + the
// cause.
void GetReportFile(int AReportID, const QString& AExt, QString& AFileName);
// ID and Name of every report row into the data module's LinkedReportsCDS (made on first use, and
// then always filled).
void FillLinkedReportsCDS(db::TDataSet* AReports, bool AForce);

void ShowObjListByWhere(const QString& AWhere, const QString& ACaption, bool AWithAddress);
// The land plots of the condition in their list; exactly one opens its card instead.
void ShowLandListByWhere(const QString& AWhere, const QString& AFilterStr);
// A land-lease contract made in the block card from the property-lease card's data; its ID, 0 when the
// block card was cancelled.
int CreateLArendaFromArCard(ICard& AArCard);
// A subject's family (saved after OK unless viewing) or contacts; nothing for an unknown subject.
void ShowUrFizFamily(int AUrFizID, int AEditMode);
void ShowUrFizTel(int AUrFizID, int AEditMode);
// The bank details of a subject (T_BankFrm) over working copies, saved after "Выполнить" in a mode
// that edits; in mode 4 the details of AOldDocID are copied first.
void ShowUrFizBank(int AUrFizID, int AEditMode, int AOldDocID = 0);
void ShowChangeReestrMaster(ICard* ACard);
void ShowSpDocsTemplateFrm();
void ShowSpReestrMenuFrm();
// Confirmed with Yes.
bool ShowAdmSpTypeFrm(bool AForChoose, db::TDataSet* AChosen, const QString& AReestrFieldName);
// Through the client's direct connection when the constant DirectQuery is "Y", else the server.
void ShowQueryResult(int AQueryID, const QString& ASQL, const QString& AIDFieldName, const QString& ACaption);
void ShowQueryResultByID(int AQueryID);
void ShowQueryResultBySQL(const QString& ASQL, const QString& AIDFieldName, const QString& ACaption);

// The change audit of a card in the query-result window.
void ShowAuditProtocol(int ACardID);

} // namespace ormel::client::services

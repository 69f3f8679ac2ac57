#pragma once
// The run of a catalogue report and its linked reports: the template fetched through the local cache,
// the report variables, the procedures before and after, the user-operation log, and the file a run
// writes. The window and the plug-ins' builder both run reports through it.
#include "client/reports/BandReport.h"
#include "client/services/core/ServiceUtils.h"
#include "db/DataSet.h"

#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace ormel::client::reports {

class TRePrintReport;

enum TViewMode { vmSingle = 0, vmSelected = 1, vmAll = 2 };
enum TReportExportFormats { refRTF = 0, refPDF = 1 };

// The template formats of the catalogue and their cache extensions (empty for an unknown code).
QString ReportFormatExt(int AFormat);

// The parameters of a mass operation for the report it opens (names unique); emptied by every run.
services::TReportVariableList& OperReportVariables();

// The caller's SQL for the variable SQL: the order-by section emptied, ":FOROBJ_ID" as null (any
// case); AQuoted: as a quoted literal of the template.
QString GetObjSQLText(const QString& AObjSQL, bool AQuoted);
// Folder and file name with %CARD_ID%, %DATE% and %NOW% put in; the folder is made with its parents
// ("Не удалось создать каталог: \"...\"!").
QString ExpandSaveFileName(const QString& AFolder, const QString& AFileName, int AObjID);

// What a run does outside itself; each is the program's own unless a test sets it.
struct TReportRunHooks {
    // the template file of a report (the local cache, then a private copy)
    std::function<QString(int AReportID, const QString& AExt)> TemplateFile;
    // the rows of a template's dataset: a read on the server with the parameters bound
    std::function<db::TDataSet*(const QString& ASQL, const QStringList& ANames, const std::vector<Variant>& AValues)> Rows;
    // a prepared report shown to the user (modal when more follows)
    std::function<void(TBandReport& AReport, bool AModal)> View;
    // a prepared report printed through the print dialog (false: the user cancelled it)
    std::function<bool(TBandReport& AReport)> Print;
    std::function<bool(int AKeyID, int AOper, int AState, const QString& ATables, int AReportID)> WriteOper;
    // a server call by name: ExecProcBeforeReport / ExecProcAfterReport (AResID: the document the
    // procedure after the report made)
    std::function<int(const QString& AMember, const VariantArray& AIn, QString& AResStr, int& AResID)> ProcCall;
    // the server's test of a report procedure's condition (AKind 0 before the report with the object's
    // ID, 1 after it with the session ID): 2 no condition, 1 it holds, 0 it does not
    std::function<int(int AReportID, int AKind, const QString& AValue)> ProcCondition;
    // a file handed to the desktop
    std::function<bool(const QString& AFileName)> OpenDocument;
    // the connection text for outside programs that read the database themselves (office macros)
    std::function<QString()> ConnectionText;
    // whether Word may run on the server (constant EnableBuildReportsOnServer)
    std::function<bool()> BuildOnServer;
    // the outside register's synchronisation library: there at start, its document watch and the
    // registration of a built document
    std::function<bool()> ZerevAvailable;
    std::function<int(int AObjectID)> BeginDetectDocsChange;
    std::function<int()> EndDetectDocsChange;
    std::function<void(int ADocumentID, int AContractCardID, int ASubjectCardID, int ALandCardID, int AUserID,
        const QString& AFileName, bool AAsPDF)>
        RegisterDocument;
    // the register is under the register-tree item of that work name
    std::function<bool(int AReestr, const QString& AWorkName)> ReestrIs;
    // the dialog page of a template asked (false: cancelled); unset: its values as they stand
    std::function<bool(TBandReport& AReport)> Dialog;
    // a mass run's progress text; empty: the run is over
    std::function<void(const QString& AText)> Progress;
    // the user's right to the operation on a report of the theme (42 print, 44 save and export), for
    // what the preview offers; unset: allowed
    std::function<bool(int ATheme, int AOper)> ReportRight;
    // the view of the caller's current row (operation 41 for its register)
    std::function<bool(db::TDataSet* AObjCDS)> ViewRight;
    // a built document handed to the land-lease export to the outside register (the contract, the
    // caller's rows, the file, one file for the group, the template's format, as PDF)
    std::function<void(int AObjID, db::TDataSet* ADataSet, const QString& AFileName, bool AForGroup, int AFormat, bool AAsPDF)>
        HandOverToZEREV;
};
// The program's library calls go in from the integrations (the reports do not link them).
TReportRunHooks& ProgramZerevHooks();
TReportRunHooks ProgramReportRunHooks();

// The report's datasets read through ARowsHook (kept in ARows until the caller frees them) and the
// program's report functions.
void BindReportData(TBandReport& AReport,
    const std::function<db::TDataSet*(const QString&, const QStringList&, const std::vector<Variant>&)>& ARowsHook,
    std::vector<std::unique_ptr<db::TDataSet>>& ARows);
// Datasets kept by BindReportData, given back.
void FreeReportRows(std::vector<std::unique_ptr<db::TDataSet>>& ARows);

class TReportRun {
public:
    TReportRun(db::TDataSet& AReports, TReportRunHooks AHooks);
    ~TReportRun();

    int ObjID = 0;
    db::TDataSet* ObjCDS = nullptr;
    QString ObjSQL;
    int SignerID = 0;
    // the user stopped a mass run (set by the progress panel's cancel); cleared by every build
    bool FIsCancelForAll = false;
    int UserID = 0;
    QString UserName, UserFIO, UserDolg, UserTel;
    // the register of the caller (the outside register's registration depends on it)
    int Reestr = 0;
    // the keys of the rows chosen in the caller's grid, in its order (vmSelected)
    std::vector<int> SelectedIDs;
    // this build registers its document in the outside register; the file of the last export; the
    // object passed there by kind
    bool SyncZEREVActive = false;
    QString SyncZEREVFileName;
    int SyncZEREVDogCardID = 0, SyncZEREVSubjCardID = 0, SyncZEREVLandCardID = 0;

    // Decides SyncZEREVActive and the cards for the current report; false: the user declined.
    bool CheckZEREVRegistration(TViewMode AViewMode);
    // The window's upload mode: the current report written for the caller's contract and handed to
    // the outside register, registered there when the report asks for it and the user agrees.
    bool ForSendToZEREV = false, ZEREVFileForGroup = false;
    bool SendToZEREV(int AVariant);
    // Raises "Ошибка при выполнении выгрузки документа!\r\n" + the cause; true: handed over (operation
    // 91 logged).
    bool UploadReportForZEREV(int AVariant);

    // The current report of the catalogue and its linked reports, viewed (AFileName empty) or written
    // to the file. Raises "Ошибка выполнения операции!\r\n" + the cause; a cycle is shown and ends
    // the chain with the reports built so far. Both variable lists are emptied at the end.
    bool View(TViewMode AMode);
    // The current report and its linked reports printed: a band report straight to the printer (the
    // outside register cannot take a print), another format shown instead when the user wants it.
    // Raises as View; true when at least one report was printed or shown.
    bool Print();
    // AVariant 2: an RTF file with every text at its place (1: the lines in order).
    bool Export(TReportExportFormats AFormat, const QString& AFileName, bool AShowAfter, int AVariant = 1);
    TReportRunHooks& Hooks() { return FHooks; }
    // The names built by the last run, in order.
    QStringList Built;
    // The last prepared report (the one a file was written from).
    TBandReport* LastReport() { return FLast.get(); }

    // A band report of the current row with the variables of this run, prepared (false: its dialog
    // was cancelled).
    bool PrepareReport(TBandReport& AReport, bool AIsMass, const QString& ASessionID);
    // One more object of a mass run appended to the prepared pages; AFirstID: the object prepared
    // first, skipped. False: the object may not be viewed or its preparation failed.
    bool PrepareNextObjectReport(TBandReport& AReport, int APosition, int AFirstID, const QString& ASessionID);
    void SetReportVariables(TBandReport& AReport, bool AIsMass, const QString& ASessionID);

private:
    bool Chain(const std::function<bool()>& ABuildCurrent);
    // False with the warning for a card report without an object.
    bool CheckReportObject() const;
    void PrepareOtherObjects(TBandReport& AReport, TRePrintReport& AReplay, TViewMode AMode, const QString& ASessionID);
    bool BuildReport(TViewMode AMode, const QString& AFileName, TReportExportFormats AFormat, bool AShowAfter);
    // One report of a print chain; false ends the chain. APrinted: it was printed or shown.
    bool PrintReport(bool& APrinted);
    // The templates with their own macro: the Writer template filled by the office suite and opened;
    // Word and Excel, whose macros run nowhere here, refused.
    void BuildOfficeReport(int AFormat, int AReportID);
    void RunProcBeforeReport();
    // whether the procedure of AKind (0 before, 1 after) may run: its condition, when it has one,
    // holds on the server; a failed test is shown and counts as not holding
    bool ProcConditionHolds(int AKind, const QString& AValue) const;
    void RunProcAfterReport(const QString& ASessionID);
    void RegisterInZEREV(bool AByProcedure, int AResID);
    void WriteReportOper(int AOper, const QString& ASuffix);
    db::TDataSet& FReports;
    TReportRunHooks FHooks;
    std::unique_ptr<TBandReport> FLast;
    bool FZEREVDecided = false; // the upload decided the registration itself
    int FExportVariant = 1;
    std::vector<std::unique_ptr<db::TDataSet>> FRows;
};

// "Обнаружена циклическая ссылка в связанных отчетах!\r\nОтчет \"<name>\"."
QString CycleMessage(const QString& AName);

} // namespace ormel::client::reports

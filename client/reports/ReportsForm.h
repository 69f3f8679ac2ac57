#pragma once
// The reports window: the catalogue's reports that apply to the card or list it was opened from,
// built for viewing, printing or into a file, one object or all the caller's rows, with their
// linked reports; the preview of a built report with its print and save buttons.
#include "client/reports/ReportRun.h"
#include "ui/OrmelForm.h"

#include <QDialog>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class QPlainTextEdit;

namespace ormel::db {
class TDataSource;
}
namespace ormel::client::forms {
struct TNode;
}
namespace ormel::ui {
class TOrmelGrid;
class TOrmelGridDBTableView;
} // namespace ormel::ui

namespace ormel::client::reports {

// The built report on screen: its pages painted, print and save to PDF. Laid out by hand: a painted image per page.
class TReportPreviewFrm : public QDialog {
public:
    explicit TReportPreviewFrm(TBandReport& AReport, QWidget* AParent = nullptr);
    void PrintBtnClick();
    void SaveBtnClick();
    QPushButton *PrintBtn = nullptr, *SaveBtn = nullptr, *CloseBtn = nullptr;
    std::vector<QLabel*> PageLabels;

private:
    TBandReport& FReport;
};
// The user's reports settings file (the signer per report); set by the program at start.
QString& ReportSettingsFile();

// How the program shows a built report; a test may put its own look in.
std::function<void(TBandReport& AReport, bool AModal)>& ReportViewer();
// How the program prints a built report: its print dialog, then the printer (false: cancelled); a
// test may put its own printer in.
std::function<bool(TBandReport& AReport)>& ReportPrinter();
// How the program asks a template's dialog page (false: cancelled).
std::function<bool(TBandReport& AReport)>& ReportDialogAsker();

// The plug-ins' builder: the located report of the catalogue for the object; mode 1 viewed, 2 written
// to the file, 3 written and shown; format 3 is PDF, any other RTF.
void MakeReportByID(db::TDataSet* AReports, int AReportID, int AObjID, int AMode, const QString& AFileName, int AFormatCode);

class TReportsFrm : public ui::TOrmelForm {
public:
    explicit TReportsFrm(QWidget* AParent = nullptr);
    ~TReportsFrm() override;

    // The opener's entry: false when the window must not be shown (shown why).
    // SelectedIDs: the keys of the rows chosen in the caller's grid, comma-separated, when it has
    // more than one.
    bool Init(bool CheckChanges, bool ZEREVFileForGroup, bool ForSendToZEREV, bool FromQry, QString ObjIDField, int ObjID,
        int Reestr, QString SelectedIDs, db::TDataSet* Reports, db::TDataSet* ObjCDS);
    Variant WindowValue(const QString& AName) const;

    void CanReports();
    bool MainViewReport(TViewMode AViewMode);
    // AFileName empty: the save dialog's answer (nothing when cancelled).
    bool MainStartExport(TReportExportFormats AFormat, QString AFileName, bool AShowAfter, int AExportVariant = 1);
    void ViewBtnClick();
    void ViewAllBtnClick();
    void PrintBtnClick();
    void ExportBtnClick();
    void ManegeBtnClick();
    void CancelForAllBtnClick();
    // The upload mode's "Выполнить": the current report for the caller's contract, in the variant.
    void SendToZEREVBtnClick();
    bool SendToZEREV(int AVariant);

    bool CloseQuery() override;
    // The list narrowed to the chosen theme ("ВСЕ": every theme).
    void SpReportThemeDBLEditPropertiesChange();
    // The last report and theme of the register, per user.
    void LoadReportID();
    void SaveReportID();
    void ApplyReportID();
    // The signer remembered for the report into the signer box (when it shows).
    void GetReportSigner(int AReportID);
    void SpSignerDBLEditChange();

    db::TDataSet* CDS = nullptr;
    db::TDataSet* ObjCDS = nullptr;
    QString ObjIDField, ObjSQL, DefFilterCDS;
    int ObjID = 0, Reestr = 0;
    int StoredReportID = 0, StoredThemeID = 0;
    bool FromCard = false, FromQry = false, ForSendToZEREV = false, ZEREVFileForGroup = false;
    bool StartFlag = false, IsReportPrepare = false;
    // the keys of the rows chosen in the caller's grid (more than one, else empty)
    std::vector<int> SelectedIDs;
    TReportRunHooks Hooks;

    ui::TOrmelGrid* cxGrid = nullptr;
    ui::TOrmelGridDBTableView* cxGridDBTableView1 = nullptr;
    QPushButton *ViewBtn = nullptr, *ViewAllBtn = nullptr, *PrintBtn = nullptr, *ExportBtn = nullptr, *ManegeBtn = nullptr,
                *CloseBtn = nullptr;
    QWidget* ButtonPanel = nullptr;
    QToolButton* SendToZEREVBtn = nullptr; // its arrow offers the two variants
    QToolButton* ExportMenuBtn = nullptr; // the export's variants beside "Экспорт"
    QAction *ExportVariant1 = nullptr, *ExportVariant2 = nullptr;
    QAction *SendVariant1 = nullptr, *SendVariant2 = nullptr;
    // a mass run's progress with its stop button
    QWidget* ProgressPanel = nullptr;
    QLabel* ProgressLabel = nullptr;
    QPushButton* CancelForAllBtn = nullptr;
    QLabel* LinkedReportLabel = nullptr;
    QComboBox* SpReportThemeDBLEdit = nullptr;
    QAction* actView = nullptr;
    QPlainTextEdit* PrimMemo = nullptr;
    QWidget* SignerPanel = nullptr;
    QComboBox* SpSignerDBLEdit = nullptr;
    // the users' filter before the window narrowed the users to the user's own database
    QString RUsersCDSFilter;

private:
    static const forms::TNode& Layout();
    std::unique_ptr<TReportRun> NewRun();
    void ShowRowInfo();
    int RowInt(const char* AName) const;
    std::unique_ptr<db::TDataSource> FDS;
    TReportRun* FRun = nullptr; // the run in progress
    db::TDataSet* FUsers = nullptr;
    bool FUsersFiltered = false;
};

} // namespace ormel::client::reports

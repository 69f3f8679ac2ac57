/*
 * Shows the report catalogue as a window and starts viewing, printing, export or upload of its
 * current row. Init takes the caller's object and register, filters the catalogue, restores the
 * remembered row and sets the rights; it has to run before the buttons are of use. An action
 * builds a fresh TReportRun through NewRun, which carries the window's state and hooks into the
 * run, and its success is kept in StartFlag. The viewer, printer and dialog asker are replaceable
 * functions shared by the window, its preview and MakeReportByID, which runs a report without the
 * window.
 */
#include "client/reports/ReportsForm.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/reports/BrennicFrx.h"

#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TReportsFrm, &TReportsFrm::Init);

namespace {

// The register number that rights are checked against when the caller gives no register or comes
// from a query.
constexpr int kGeneralReports = 250;

// The millisecond stamp keeps names of successive files apart; used when no save dialog is
// installed.
QString TempPDFName()
{
    return QDir::tempPath() + QStringLiteral("/Отчет_%1.pdf").arg(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

// Empty until set; while it is empty, signers are neither read nor remembered.
QString& ReportSettingsFile()
{
    static QString file;
    return file;
}

// Handed out by reference so that it can be replaced, even by an empty function, which callers
// test for before the call. The default ignores AModal, because exec blocks until the preview is
// closed in either case.
std::function<void(TBandReport& AReport, bool AModal)>& ReportViewer()
{
    static std::function<void(TBandReport&, bool)> viewer = [](TBandReport& AReport, bool) {
        TReportPreviewFrm preview(AReport);
        preview.exec();
    };
    return viewer;
}

// The default prints only after the dialog is accepted; false tells the run that the user
// cancelled.
std::function<bool(TBandReport& AReport)>& ReportPrinter()
{
    static std::function<bool(TBandReport&)> printer = [](TBandReport& AReport) {
        QPrinter device;
        QPrintDialog dialog(&device, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        AReport.Print(device);
        return true;
    };
    return printer;
}

// Replaceable like the viewer; the default shows the template's dialog page over the active
// window.
std::function<bool(TBandReport& AReport)>& ReportDialogAsker()
{
    static std::function<bool(TBandReport&)> asker
        = [](TBandReport& AReport) { return ShowReportDialogPage(AReport, QApplication::activeWindow()); };
    return asker;
}

// Works on the current row of AReports. AMode 1 views the report; another mode writes AFileName,
// and mode 3 also opens it. AFormatCode 3 gives PDF, 2 the RTF with texts at their places,
// anything else the RTF with lines in order. So mode 3 with code 2 becomes Export(refRTF, file,
// true, 2).
void MakeReportByID(db::TDataSet* AReports, int, int AObjID, int AMode, const QString& AFileName, int AFormatCode)
{
    TReportRun run(*AReports, ProgramReportRunHooks());
    run.Hooks().View = [](TBandReport& AReport, bool AModal) {
        if (ReportViewer())
            ReportViewer()(AReport, AModal);
    };
    // With no asker installed the dialog counts as accepted and the template's values stay as they
    // are.
    run.Hooks().Dialog = [](TBandReport& AReport) { return !ReportDialogAsker() || ReportDialogAsker()(AReport); };
    run.ObjID = AObjID;
    run.UserID = services::Services().UserID;
    if (AMode == 1)
        run.View(vmSingle);
    else
        run.Export(AFormatCode == 3 ? refPDF : refRTF, AFileName, AMode == 3, AFormatCode == 2 ? 2 : 1);
}

// Keeps only a reference to the report, which must already be prepared and must outlive the
// dialog, since printing and saving go back to it.
TReportPreviewFrm::TReportPreviewFrm(TBandReport& AReport, QWidget* AParent)
    : QDialog(AParent)
    , FReport(AReport)
{
    setObjectName(QStringLiteral("TReportPreviewFrm"));
    setWindowTitle(QStringLiteral("Просмотр: ") + AReport.Name);
    auto* root = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    PrintBtn = new QPushButton(QStringLiteral("Печать"), this);
    SaveBtn = new QPushButton(QStringLiteral("Сохранить в PDF"), this);
    CloseBtn = new QPushButton(QStringLiteral("Закрыть"), this);
    buttons->addWidget(PrintBtn);
    buttons->addWidget(SaveBtn);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    root->addLayout(buttons);
    auto* area = new QScrollArea(this);
    auto* pages = new QWidget;
    auto* pl = new QVBoxLayout(pages);
    // The pixel size is cut to whole numbers: a page of 210 by 297 mm becomes an image of 735 by
    // 1039 pixels.
    constexpr double dpm = 3.5; // pixels per millimetre of the preview
    for (int p = 0; p < static_cast<int>(AReport.Prepared().size()); ++p) {
        const TPreparedPage& page = AReport.Prepared()[p];
        QImage img(static_cast<int>(page.Width * dpm), static_cast<int>(page.Height * dpm), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        AReport.PaintPage(painter, p, dpm);
        // Painting has to be finished before the image is turned into a pixmap.
        painter.end();
        auto* label = new QLabel(pages);
        label->setPixmap(QPixmap::fromImage(img));
        label->setFrameShape(QFrame::Box);
        pl->addWidget(label);
        PageLabels.push_back(label);
    }
    area->setWidget(pages);
    root->addWidget(area, 1);
    // The report itself says whether it may be printed or saved from the preview; both click
    // handlers test the buttons again.
    PrintBtn->setEnabled(AReport.PreviewPrint);
    SaveBtn->setEnabled(AReport.PreviewSave);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);
    resize(820, 900);
}

// The enabled test also covers a direct call that does not come through the button.
void TReportPreviewFrm::PrintBtnClick()
{
    if (PrintBtn->isEnabled() && ReportPrinter())
        ReportPrinter()(FReport);
}

// A cancelled dialog and a missing one both leave the name empty, and then nothing is written.
void TReportPreviewFrm::SaveBtnClick()
{
    if (!SaveBtn->isEnabled())
        return;
    auto& w = services::MoneyWindows();
    const QString file = w.SaveFileName ? w.SaveFileName(QStringLiteral("Сохранить отчет"), QStringLiteral("PDF (*.pdf)"),
                             QStringLiteral("pdf"), FReport.Name + QStringLiteral(".pdf"))
                                        : QString();
    if (!file.isEmpty())
        FReport.ExportToPDF(file);
}

// The tree is built once and shared by all windows of the class; it names members rather than
// widgets, and forms::Build applies it to one window. The signer panel, the progress panel and the
// upload button start hidden and are shown when their mode needs them.
const forms::TNode& TReportsFrm::Layout()
{
    using namespace forms;
    using Self = TReportsFrm;
    static const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Horizontal, {Label(QStringLiteral("Тема")), Custom(ORMEL_MEMBER(SpReportThemeDBLEdit)).WithStretch(1)})
                .Tight(),
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Custom(ORMEL_MEMBER(LinkedReportLabel)),
            Custom(ORMEL_MEMBER(PrimMemo)),
            Panel(ORMEL_MEMBER(SignerPanel), TLayout::Horizontal,
                {Label(QStringLiteral("Подписывающий")), Custom(ORMEL_MEMBER(SpSignerDBLEdit)).WithStretch(1)})
                .Tight()
                .Hidden(),
            // a mass run's progress with its stop button
            Panel(ORMEL_MEMBER(ProgressPanel), TLayout::Horizontal,
                {Custom(ORMEL_MEMBER(ProgressLabel)).WithStretch(1),
                    Button(ORMEL_MEMBER(CancelForAllBtn), QStringLiteral("Отмена"))})
                .Tight()
                .Hidden(),
            Panel(ORMEL_MEMBER(ButtonPanel), TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(ViewBtn), QStringLiteral("Просмотр")),
                    Button(ORMEL_MEMBER(ViewAllBtn), QStringLiteral("массово")),
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать")),
                    Button(ORMEL_MEMBER(ExportBtn), QStringLiteral("Экспорт")),
                    Custom(ORMEL_MEMBER(ExportMenuBtn)),
                    Button(ORMEL_MEMBER(SendToZEREVBtn), QStringLiteral("Выполнить")).Hidden(),
                    Button(ORMEL_MEMBER(ManegeBtn), QStringLiteral("Настройка")),
                    Stretch(),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть")),
                })
                .Tight(),
        });
    return layout;
}

// Hooks are prepared first, then the layout is built, and only then are signals connected, because
// the connections use the widget members. No catalogue is attached yet; that is left to Init.
TReportsFrm::TReportsFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    setObjectName(QStringLiteral("TReportsFrm"));
    setWindowTitle(QStringLiteral("Отчеты и печатные формы"));
    Hooks = ProgramReportRunHooks();
    Hooks.View = [](TBandReport& AReport, bool AModal) {
        if (ReportViewer())
            ReportViewer()(AReport, AModal);
    };
    // Without a printer function the print counts as cancelled.
    Hooks.Print = [](TBandReport& AReport) { return ReportPrinter() && ReportPrinter()(AReport); };
    forms::Build(*this, Layout(), this);
    connect(SpReportThemeDBLEdit, &QComboBox::currentIndexChanged, this, [this] {
        // Exceptions must not leave a slot and travel through Qt's event loop, so errors are shown
        // here and an abort ends quietly.
        try {
            SpReportThemeDBLEditPropertiesChange();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    cxGridDBTableView1 = cxGrid->ActiveView();
    PrimMemo->setReadOnly(true);
    PrimMemo->setMaximumHeight(70);
    // only what the user picks is remembered, not what the window puts in
    connect(SpSignerDBLEdit, &QComboBox::activated, this, [this] { SpSignerDBLEditChange(); });
    connect(CancelForAllBtn, &QPushButton::clicked, this, [this] { CancelForAllBtnClick(); });
    // Wires a button to a member function with the same error handling as above; the member
    // pointer is captured by value because this helper is gone by the time of a click.
    auto click = [this](QPushButton* AButton, void (TReportsFrm::*AClick)()) {
        connect(AButton, &QPushButton::clicked, this, [this, AClick] {
            try {
                (this->*AClick)();
            } catch (const EAbort&) {
            } catch (const std::exception& e) {
                services::ShowError(QString::fromUtf8(e.what()));
            }
        });
    };
    click(ViewBtn, &TReportsFrm::ViewBtnClick);
    actView = new QAction(QStringLiteral("Просмотр"), this);
    actView->setObjectName(QStringLiteral("actView"));
    actView->setShortcut(QKeySequence(Qt::Key_F5));
    addAction(actView);
    // F5 goes through the button, so a hidden button, as in upload mode, or one disabled for lack
    // of rights blocks the shortcut too.
    connect(actView, &QAction::triggered, ViewBtn, [this] {
        if (ViewBtn->isVisible() && ViewBtn->isEnabled())
            ViewBtn->click();
    });
    click(ViewAllBtn, &TReportsFrm::ViewAllBtnClick);
    click(PrintBtn, &TReportsFrm::PrintBtnClick);
    click(ExportBtn, &TReportsFrm::ExportBtnClick);
    ExportMenuBtn->setPopupMode(QToolButton::InstantPopup);
    ExportMenuBtn->setArrowType(Qt::DownArrow);
    auto* exportMenu = new QMenu(ExportMenuBtn);
    // The empty name makes MainStartExport ask for the file, and true opens the result afterwards.
    auto exportAs = [this](TReportExportFormats AFormat, int AVariant) {
        try {
            MainStartExport(AFormat, QString(), true, AVariant);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    };
    ExportVariant1 = exportMenu->addAction(QStringLiteral("Экспорт в Microsoft Word"), this, [exportAs] { exportAs(refRTF, 1); });
    ExportVariant2 = exportMenu->addAction(
        QStringLiteral("Экспорт в Microsoft Word (фиксированный)"), this, [exportAs] { exportAs(refRTF, 2); });
    exportMenu->addAction(QStringLiteral("Экспорт в PDF"), this, [exportAs] { exportAs(refPDF, 1); });
    ExportMenuBtn->setMenu(exportMenu);
    SendToZEREVBtn->setPopupMode(QToolButton::MenuButtonPopup);
    connect(SendToZEREVBtn, &QToolButton::clicked, this, [this] {
        try {
            SendToZEREVBtnClick();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    auto* sendMenu = new QMenu(SendToZEREVBtn);
    auto variant = [this](int AVariant) {
        try {
            SendToZEREV(AVariant);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    };
    SendVariant1 = sendMenu->addAction(QStringLiteral("Экспорт в Microsoft Word"), this, [variant] { variant(1); });
    SendVariant2
        = sendMenu->addAction(QStringLiteral("Экспорт в Microsoft Word (фиксированный)"), this, [variant] { variant(2); });
    SendToZEREVBtn->setMenu(sendMenu);
    click(ManegeBtn, &TReportsFrm::ManegeBtnClick);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    // A double click does what the main button of the mode does, under the same visibility and
    // enabled conditions.
    connect(cxGridDBTableView1, &QAbstractItemView::doubleClicked, this, [this] {
        QAbstractButton* b = ForSendToZEREV ? static_cast<QAbstractButton*>(SendToZEREVBtn) : ViewBtn;
        if (b->isVisible() && b->isEnabled())
            b->click();
    });
    resize(900, 560);
}

// The users' dataset is found in the shared data sets and outlives the window, so the narrowing
// made by Init must not stay on it.
TReportsFrm::~TReportsFrm()
{
    // the users' filter as it was before the window
    if (FUsers && FUsersFiltered) {
        FUsers->SetFilter(RUsersCDSFilter);
        FUsers->SetFiltered(!RUsersCDSFilter.trimmed().isEmpty());
    }
}

// Zero stands for a closed or empty catalogue, a field it does not have and a null alike, so
// callers can ask without testing first.
int TReportsFrm::RowInt(const char* AName) const
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return 0;
    db::TField* f = CDS->FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// False means the window has nothing to work with: no catalogue, or a card that gives no register.
// The order inside matters: the base filter and the theme list come before the filter is applied,
// and the remembered row is looked up after that.
bool TReportsFrm::Init(bool CheckChanges, bool AZEREVFileForGroup, bool AForSendToZEREV, bool AFromQry, QString AObjIDField,
    int AObjID, int AReestr, QString ASelectedIDs, db::TDataSet* Reports, db::TDataSet* AObjCDS)
{
    SelectedIDs.clear();
    // Empty parts are dropped and blanks trimmed, so "12, 15,,20" gives 12, 15 and 20 in the
    // caller's order; text that is no number becomes 0.
    for (const QString& id : ASelectedIDs.split(QLatin1Char(','), Qt::SkipEmptyParts))
        SelectedIDs.push_back(id.trimmed().toInt());
    FromCard = CheckChanges;
    ZEREVFileForGroup = AZEREVFileForGroup;
    ForSendToZEREV = AForSendToZEREV;
    FromQry = AFromQry;
    ObjIDField = AObjIDField;
    ObjID = AObjID;
    Reestr = AReestr;
    CDS = Reports;
    ObjCDS = AObjCDS;
    StartFlag = false;
    if (!CDS)
        return false;
    // A card's reports are selected by its register, so without one there is no meaningful list.
    if (FromCard && Reestr == 0) {
        services::ShowWarning(QStringLiteral("Тип объекта учета для связи с печатными формами не определен!"));
        return false;
    }
    // the signer: a user of the user's own database, when the system shows one
    if (!isVisible()
        && services::ReadConstValue(QStringLiteral("ShowReportSigner"), QStringLiteral("N"), true).trimmed()
            == QLatin1String("Y")) {
        FUsers = services::Services().DataSets().Find(QStringLiteral("rUsersCDS"));
        if (FUsers) {
            if (!FUsers->Active())
                FUsers->Open();
            // The old filter is saved before it is extended, for the destructor to put back. With
            // user base 3 an empty filter becomes "SpBase_ID=3"; otherwise " and SpBase_ID=3" is
            // added to the text.
            RUsersCDSFilter = FUsers->Filter();
            const QString base = QStringLiteral("SpBase_ID=%1").arg(services::Services().UserBaseID);
            FUsers->SetFilter(RUsersCDSFilter.trimmed().isEmpty() ? base : RUsersCDSFilter + QStringLiteral(" and ") + base);
            FUsers->SetFiltered(true);
            FUsersFiltered = true;
            SpSignerDBLEdit->clear();
            // The blank entry with 0 means no signer, and GetReportSigner falls back to it by its
            // index 0.
            SpSignerDBLEdit->addItem(QString(), 0);
            for (FUsers->First(); !FUsers->Eof(); FUsers->Next())
                SpSignerDBLEdit->addItem(FUsers->FieldByName(QStringLiteral("FullName")).AsString(),
                    FUsers->FieldByName(QStringLiteral("ID")).AsInteger());
            SignerPanel->show();
        }
    }
    // The theme handler appends its conditions to this text, so it must be set before that handler
    // runs.
    DefFilterCDS = services::GetReportsFilter(FromCard, Reestr);
    // The user parameter is bound only while the catalogue is closed, as it has to be there when
    // the query opens.
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(CDS); cds && !CDS->Active())
        if (db::TParam* p = cds->Params().FindParam(QStringLiteral("User_ID")))
            p->SetValue(Variant(int32_t(services::Services().UserID)));
    if (!CDS->Active())
        CDS->Open();
    // the themes of the catalogue; "ВСЕ" first
    SpReportThemeDBLEdit->blockSignals(true);
    SpReportThemeDBLEdit->clear();
    SpReportThemeDBLEdit->addItem(QStringLiteral("ВСЕ"), -1);
    try {
        db::TDataSet& themes = services::RefBookDataSet(QStringLiteral("SpReportThemeCDS"));
        for (themes.First(); !themes.Eof(); themes.Next())
            SpReportThemeDBLEdit->addItem(
                themes.FieldByName(QStringLiteral("Name")).AsString(), themes.FieldByName(QStringLiteral("ID")).AsInteger());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // without the reference book the list keeps every theme
    }
    SpReportThemeDBLEdit->setCurrentIndex(0);
    SpReportThemeDBLEdit->blockSignals(false);
    SpReportThemeDBLEdit->setVisible(!ForSendToZEREV);
    // the upload mode offers "Выполнить" alone
    for (QWidget* b : std::initializer_list<QWidget*> {ViewBtn, ViewAllBtn, PrintBtn, ExportBtn, ExportMenuBtn})
        b->setVisible(!ForSendToZEREV);
    SendToZEREVBtn->setVisible(ForSendToZEREV);
    SpReportThemeDBLEditPropertiesChange();
    // The cursor goes to the first filtered row, so that row stays current when no report is
    // remembered.
    CDS->First();
    if (!CDS->IsEmpty())
        LoadReportID();
    // the columns the list shows
    // the columns the list shows, in this order; a catalogue without the names read beside it shows the rest
    static const forms::TListDecl kReports {.Columns
        = {{"ID", QStringLiteral("Код")}, {"Name", QStringLiteral("Описание отчета")}, {"ReportThreme", QStringLiteral("Тема")},
            {"Prim", QStringLiteral("Примечание")}, {"FormatReport", QStringLiteral("Формат")}}};
    forms::TListDecl decl;
    for (const forms::TListColumn& c : kReports.Columns)
        if (CDS->FindField(QString::fromLatin1(c.Field)))
            decl.Columns.push_back(c);
    forms::ApplyListDecl(decl, *cxGridDBTableView1, *CDS);
    // the data module keeps its own row events on the catalogue: the window follows its grid
    if (QItemSelectionModel* sel = cxGridDBTableView1->selectionModel())
        connect(sel, &QItemSelectionModel::currentChanged, this, [this] {
            ShowRowInfo();
            CanReports();
            GetReportSigner(RowInt("ID"));
        });
    if (ObjCDS && ObjCDS->Active()) {
        auto* cds = dynamic_cast<db::TClientDataSet*>(ObjCDS);
        // The caller's query text is kept for the report variables. A child query's :Parent is
        // replaced by 0 in any letter case; a dataset that is no TClientDataSet gives an empty
        // text.
        ObjSQL = cds ? cds->CommandText() : QString();
        ObjSQL.replace(QStringLiteral(":Parent"), QStringLiteral("0"), Qt::CaseInsensitive);
    }
    // The right to set up reports is asked once for the general register, as it does not depend on
    // the row.
    ManegeBtn->setEnabled(services::CheckReportRight(kGeneralReports, nullptr, 0, 45, false, false));
    // The row was placed before the grid's signal was connected, so the details, rights and signer
    // of the first row are put in here.
    ShowRowInfo();
    CanReports();
    if (CDS->Active())
        GetReportSigner(RowInt("ID"));
    return true;
}

// Lets the opener learn whether a report was produced; an unknown name gives an empty value.
Variant TReportsFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("StartFlag"))
        return Variant(StartFlag);
    return Variant();
}

// Both fields may be absent from the catalogue or null; the text is then cleared so that nothing
// of the former row stays.
void TReportsFrm::ShowRowInfo()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty()) {
        LinkedReportLabel->clear();
        PrimMemo->clear();
        return;
    }
    db::TField* linked = CDS->FindField(QStringLiteral("LinkedReportName"));
    LinkedReportLabel->setText(
        linked && !linked->IsNull() ? QStringLiteral("Связанный отчет: ") + linked->AsString() : QString());
    db::TField* prim = CDS->FindField(QStringLiteral("Prim"));
    PrimMemo->setPlainText(prim && !prim->IsNull() ? prim->AsString() : QString());
}

// Has to be called again whenever the row, the filter or the catalogue's content changes, since
// theme, format and rights belong to the current row.
void TReportsFrm::CanReports()
{
    const bool any = CDS && CDS->Active() && !CDS->IsEmpty();
    // A query always uses 250, even when a register was passed; otherwise the passed register
    // counts, and 250 replaces a zero.
    const int reestr = FromQry ? kGeneralReports : (Reestr ? Reestr : kGeneralReports);
    const int theme = RowInt("SpReportTheme_ID");
    const int format = RowInt("SpFormatReport_ID");
    // With no current row everything is refused before the rights are asked. The operations used
    // are 41 for viewing, 42 for printing and 44 for export.
    auto can = [&](int AOper) { return any && services::CheckReportRight(reestr, ObjCDS, theme, AOper, true, false); };
    const bool view = can(41);
    ViewBtn->setEnabled(view);
    // A mass run needs a format that can take further objects, 2 or 3, and an open caller's
    // dataset with rows to go through.
    ViewAllBtn->setEnabled(view && (format == 2 || format == 3) && ObjCDS && ObjCDS->Active() && !ObjCDS->IsEmpty());
    PrintBtn->setEnabled(can(42) && format != 3 && format != 4 && format != 5);
    // Only format 2 can be exported; the export menu follows the button.
    ExportBtn->setEnabled(can(44) && format == 2);
    ExportMenuBtn->setEnabled(ExportBtn->isEnabled());
    // DefExportType 2 makes the fixed-layout variant the default; any other value, a null or a
    // missing field included, gives the first one.
    if (QMenu* menu = ExportMenuBtn->menu())
        menu->setDefaultAction(RowInt("DefExportType") == 2 ? ExportVariant2 : ExportVariant1);
    SendToZEREVBtn->setEnabled(view);
    // the row's own export variant is the default of the menu
    QMenu* menu = SendToZEREVBtn->menu();
    if (menu)
        menu->setDefaultAction(RowInt("DefExportType") == 2 ? SendVariant2 : SendVariant1);
}

// Dereferences CDS, so callers check it for null first. The run gets its own copy of Hooks, and
// the changes below touch only that copy. Some hooks capture this window, so the run must not
// outlive it.
std::unique_ptr<TReportRun> TReportsFrm::NewRun()
{
    auto run = std::make_unique<TReportRun>(*CDS, Hooks);
    run->ObjID = ObjID;
    run->ObjCDS = ObjCDS;
    run->ObjSQL = ObjSQL;
    run->Reestr = Reestr;
    // Asked relative to the window, so the answer depends on the panel having been shown by Init
    // and not on the window being on screen.
    run->SignerID = SignerPanel->isVisibleTo(this) ? SpSignerDBLEdit->currentData().toInt() : 0;
    services::TSessionUserInfo user;
    // A report can still be built when the session's user data cannot be read; the known user ID
    // then stands in, as it also does when the data come back with 0.
    try {
        services::ReadSessionUserInfo(user);
    } catch (const std::exception&) {
        user.UserID = services::Services().UserID;
    }
    run->UserID = user.UserID ? user.UserID : services::Services().UserID;
    run->UserName = user.UserName;
    run->UserFIO = user.UserFIO;
    run->UserDolg = user.UserDolg;
    run->UserTel = user.UserTel;
    run->SelectedIDs = SelectedIDs;
    run->Hooks().Dialog = [](TBandReport& AReport) { return !ReportDialogAsker() || ReportDialogAsker()(AReport); };
    // An empty text marks the end of a mass run and hides the panel together with its stop button.
    run->Hooks().Progress = [this](const QString& AText) {
        ProgressLabel->setText(AText);
        ProgressPanel->setVisible(!AText.isEmpty());
    };
    // the view of each object of a mass run, by the object's own register
    const int reestr = FromQry ? kGeneralReports : (Reestr ? Reestr : kGeneralReports);
    // The theme is taken from the row the run starts on and captured by value, so moving the
    // catalogue's cursor to linked reports does not change it. ReportRight below gets its theme
    // with the call instead.
    const int theme = RowInt("SpReportTheme_ID");
    run->Hooks().ViewRight
        = [reestr, theme](db::TDataSet* AObjCDS) { return services::CheckReportRight(reestr, AObjCDS, theme, 41, true, false); };
    run->Hooks().ReportRight = [reestr, objects = ObjCDS](int ATheme, int AOper) {
        return services::CheckReportRight(reestr, objects, ATheme, AOper, true, false);
    };
    return run;
}

// Errors are passed on to the click wrapper, but only after the window is usable again. True means
// that a report was shown; a window opened from a card then closes itself.
bool TReportsFrm::MainViewReport(TViewMode AViewMode)
{
    if (!CDS || CDS->IsEmpty())
        return false;
    // While this is set CloseQuery refuses, so the window cannot close under a running report.
    IsReportPrepare = true;
    // the button panel only: the progress panel's "Отмена" stays live
    ButtonPanel->setEnabled(false);
    bool ok = false;
    try {
        auto run = NewRun();
        // Lets the stop button reach the run. The run is destroyed when the try block ends, so the
        // pointer is cleared right after it on both paths.
        FRun = run.get();
        ok = run->View(AViewMode);
    } catch (...) {
        FRun = nullptr;
        IsReportPrepare = false;
        ButtonPanel->setEnabled(true);
        // A failed run may not have sent its closing empty progress text, so the panel is hidden
        // here.
        ProgressPanel->hide();
        throw;
    }
    FRun = nullptr;
    IsReportPrepare = false;
    ButtonPanel->setEnabled(true);
    // Once set the flag stays, so a later failed or cancelled run does not hide an earlier success
    // from the opener.
    StartFlag = StartFlag || ok;
    // Closing comes after IsReportPrepare is reset; before that CloseQuery would refuse it.
    if (ok && FromCard)
        close();
    return ok;
}

// A given AFileName is used as it is; an empty one is asked for, and a cancelled dialog returns
// false without creating a run.
bool TReportsFrm::MainStartExport(TReportExportFormats AFormat, QString AFileName, bool AShowAfter, int AExportVariant)
{
    if (!CDS || CDS->IsEmpty())
        return false;
    if (AFileName.isEmpty()) {
        auto& w = services::MoneyWindows();
        const QString ext = AFormat == refPDF ? QStringLiteral("pdf") : QStringLiteral("rtf");
        db::TField* name = CDS->FindField(QStringLiteral("Name"));
        // The report's name is offered as the file name: a report called "Act" exported to PDF is
        // proposed as "Act.pdf".
        AFileName = w.SaveFileName ? w.SaveFileName(QStringLiteral("Экспорт отчета"),
                        AFormat == refPDF ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("RTF (*.rtf)"), ext,
                        (name ? name->AsString() : QStringLiteral("Отчет")) + QLatin1Char('.') + ext)
                                   : TempPDFName();
        if (AFileName.isEmpty())
            return false;
    }
    auto run = NewRun();
    const bool ok = run->Export(AFormat, AFileName, AShowAfter, AExportVariant);
    StartFlag = StartFlag || ok;
    return ok;
}

void TReportsFrm::ViewBtnClick()
{
    MainViewReport(vmSingle);
}

void TReportsFrm::ViewAllBtnClick()
{
    // Two or more chosen keys limit the run to them; one key or none takes all the caller's rows.
    MainViewReport(SelectedIDs.size() > 1 ? vmSelected : vmAll);
}

void TReportsFrm::SendToZEREVBtnClick()
{
    SendToZEREV(RowInt("DefExportType") == 2 ? 2 : 1);
}

// Works only in upload mode. A run that hands nothing over leaves the window open for another try;
// success sets StartFlag and closes it.
bool TReportsFrm::SendToZEREV(int AVariant)
{
    if (!CDS || CDS->IsEmpty() || !ForSendToZEREV)
        return false;
    auto run = NewRun();
    run->ForSendToZEREV = true;
    run->ZEREVFileForGroup = ZEREVFileForGroup;
    if (!run->SendToZEREV(AVariant))
        return false;
    StartFlag = true;
    close();
    return true;
}

// Only raises the flag, which the run looks at by itself; with no view or print running there is
// nothing to stop.
void TReportsFrm::CancelForAllBtnClick()
{
    if (FRun)
        FRun->FIsCancelForAll = true;
}

// Follows the same locking steps as MainViewReport, but reports a failure here as a warning, so
// success, failure and abort all pass through one common restore below.
void TReportsFrm::PrintBtnClick()
{
    if (!CDS || CDS->IsEmpty())
        return;
    IsReportPrepare = true;
    ButtonPanel->setEnabled(false);
    bool ok = false;
    try {
        // Declared inside the try block, so it ends before the warning is shown.
        services::THourGlass hourGlass;
        auto run = NewRun();
        FRun = run.get();
        ok = run->Print();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowWarning(QString::fromUtf8(e.what()));
    }
    FRun = nullptr;
    IsReportPrepare = false;
    ButtonPanel->setEnabled(true);
    StartFlag = StartFlag || ok;
    if (ok && FromCard)
        close();
}

void TReportsFrm::ExportBtnClick()
{
    // the report's own variant of the Word export
    MainStartExport(refRTF, QString(), true, RowInt("DefExportType") == 2 ? 2 : 1);
}

// The set-up window may change the report's texts, format or theme, so the details and buttons are
// read again.
void TReportsFrm::ManegeBtnClick()
{
    const int id = RowInt("ID");
    services::ShowManageReports(id, false);
    ShowRowInfo();
    CanReports();
}

// The choice is saved only when no report is being built; the form's own check decides after that.
bool TReportsFrm::CloseQuery()
{
    if (IsReportPrepare) {
        services::ShowWarning(QStringLiteral("Дождитесь формирования отчета!"));
        return false;
    }
    SaveReportID();
    return ui::TOrmelForm::CloseQuery();
}

// Rebuilds the catalogue's filter from the base text, never from the current filter, so conditions
// do not pile up. The parts begin with "and", so DefFilterCDS must hold a condition. With theme 7
// the text ends in "and (SpReportTheme_ID = 7)"; upload mode ignores the theme.
void TReportsFrm::SpReportThemeDBLEditPropertiesChange()
{
    if (!CDS)
        return;
    const int theme = SpReportThemeDBLEdit->currentData().isValid() ? SpReportThemeDBLEdit->currentData().toInt() : -1;
    QString filter = DefFilterCDS;
    if (ForSendToZEREV)
        filter += QStringLiteral(" and ((ForQADE = '1') or (ForQADE = '2'))");
    else {
        filter += QStringLiteral(" and ((ForQADE is null) or (ForQADE <> '2'))");
        if (theme != -1)
            filter += QStringLiteral(" and (SpReportTheme_ID = %1)").arg(theme);
    }
    try {
        // An unchanged text is not set again.
        if (CDS->Filter() != filter)
            CDS->SetFilter(filter);
        CDS->SetFiltered(true);
        if (!CDS->Active())
            CDS->Open();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // Going back to "ВСЕ" runs this handler again through the signal, now without the theme
        // condition; the test for -1 keeps it from repeating further.
        if (theme != -1)
            SpReportThemeDBLEdit->setCurrentIndex(0);
        services::ShowError(QString::fromUtf8(e.what()));
    }
    // SaveReportID stores this value; 0 stands for all themes, which ApplyReportID reads as no
    // remembered theme.
    SpReportThemeDBLEdit->setProperty("Tag", theme == -1 ? 0 : theme);
    ShowRowInfo();
    CanReports();
}

namespace {

// The window's remembered report and theme per register, as "key=value" lines under the form's data.
const QString kReportIDStorage = QStringLiteral("Отчеты_и_печатные_формы_доп. инфо");

// "ID5=120" gives the key ID5 with 120. Lines without an equals sign or with nothing before it are
// skipped, and of two lines with one key the later wins.
QMap<QString, QString> ReadVars(ui::TOrmelFormProperties& AProperties)
{
    QByteArray stream;
    AProperties.RestoreCustomFormData(kReportIDStorage, stream);
    QMap<QString, QString> vars;
    for (const QString& line : QString::fromUtf8(stream).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (const int eq = line.indexOf(QLatin1Char('=')); eq > 0)
            vars.insert(line.left(eq), line.mid(eq + 1).trimmed());
    return vars;
}

} // namespace

// The keys carry the register number, so card types remember their choices separately; a missing
// key reads as 0, meaning nothing remembered.
void TReportsFrm::LoadReportID()
{
    try {
        const QMap<QString, QString> vars = ReadVars(OrmelProperties());
        StoredReportID = vars.value(QStringLiteral("ID%1").arg(Reestr)).toInt();
        StoredThemeID = vars.value(QStringLiteral("ThemeID%1").arg(Reestr)).toInt();
        ApplyReportID();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // a remembered choice that cannot be read is no reason to refuse the window
    }
}

// Selects the signer last picked for the report. One that was never stored or is no longer in the
// list falls back to the blank entry. Setting the index from code does not emit activated, so
// nothing is written back.
void TReportsFrm::GetReportSigner(int AReportID)
{
    if (!SignerPanel->isVisibleTo(this) || !FUsers || !FUsers->Active() || ReportSettingsFile().isEmpty())
        return;
    const int signer
        = QSettings(ReportSettingsFile(), QSettings::IniFormat).value(QStringLiteral("Signer/%1").arg(AReportID), 0).toInt();
    const int at = SpSignerDBLEdit->findData(signer);
    SpSignerDBLEdit->setCurrentIndex(at < 0 ? 0 : at);
}

// Stores the pick under the current report's ID; without a current report there is no key to store
// it under.
void TReportsFrm::SpSignerDBLEditChange()
{
    const int report = RowInt("ID");
    if (report == 0 || ReportSettingsFile().isEmpty())
        return;
    QSettings(ReportSettingsFile(), QSettings::IniFormat)
        .setValue(QStringLiteral("Signer/%1").arg(report), SpSignerDBLEdit->currentData().toInt());
}

// The theme goes first, because the report can be found only among rows the filter lets through.
void TReportsFrm::ApplyReportID()
{
    const int themeAt = StoredThemeID > 0 ? SpReportThemeDBLEdit->findData(StoredThemeID) : -1;
    // Index 0 is "ВСЕ" and -1 means not found, so only a real theme is chosen. Changing the index
    // applies the filter through the signal; when the index stays the same no signal comes, and
    // the handler is called directly.
    if (themeAt > 0 && themeAt != SpReportThemeDBLEdit->currentIndex())
        SpReportThemeDBLEdit->setCurrentIndex(themeAt);
    else
        SpReportThemeDBLEditPropertiesChange();
    if (StoredReportID > 0 && CDS && CDS->Active())
        CDS->Locate(QStringLiteral("ID"), Variant(int32_t(StoredReportID)));
    ShowRowInfo();
    CanReports();
}

// An empty or closed list saves nothing, so the earlier choice survives.
void TReportsFrm::SaveReportID()
{
    if (!CDS || !CDS->Active() || CDS->IsEmpty())
        return;
    try {
        // The stored lines are read back first and only this register's two keys replaced, so the
        // choices of other registers are kept.
        QMap<QString, QString> vars = ReadVars(OrmelProperties());
        vars.insert(QStringLiteral("ID%1").arg(Reestr), QString::number(RowInt("ID")));
        vars.insert(QStringLiteral("ThemeID%1").arg(Reestr), QString::number(SpReportThemeDBLEdit->property("Tag").toInt()));
        QString text;
        for (auto it = vars.cbegin(); it != vars.cend(); ++it)
            text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
        QByteArray stream = text.toUtf8();
        OrmelProperties().StoreCustomFormData(kReportIDStorage, stream);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // nothing lost but the convenience
    }
}

} // namespace ormel::client::reports

/*
 * Shows a band report as a column of page pictures in a scroll area. LoadFRXReport replaces the
 * whole report, SetPaperWidth changes the pages of the report now loaded, and PrepareFor fills it
 * for one object and draws its pages into FImages, so a width has to be set after loading and
 * before preparing. The data sets in FRows are needed just while the report is being prepared;
 * between calls the object keeps the report and the finished images. Paint rebuilds the labels
 * from those images.
 */
#include "client/reports/PreviewReport.h"

#include "client/reports/ReportRun.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ormel::client::reports {

namespace {
// the panel's width is four pixels a millimetre of the custom paper
constexpr double kDotsPerMM = 4.0;
} // namespace

TPreviewReport::TPreviewReport(QWidget* AParent)
    : QScrollArea(AParent)
    , FReport(std::make_unique<TBandReport>())
{
    setObjectName(QStringLiteral("frxPreview"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FPages = new QWidget;
    FLayout = new QVBoxLayout(FPages);
    FLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last item of the layout and holds the pages at the top; Paint inserts
    // labels before it and never takes it out.
    FLayout->addStretch(1);
    setWidget(FPages);
}

TPreviewReport::~TPreviewReport()
{
    FreeRows();
}

void TPreviewReport::FreeRows()
{
    // the rows are read only while the pages are laid out
    FReport->DataProvider = nullptr;
    FreeReportRows(FRows);
}

void TPreviewReport::LoadFRXReport(const QString& AText, const QString& AName)
{
    FreeRows();
    // The new report is built aside, so a text that fails to load leaves the former report and its
    // images in place.
    auto report = std::make_unique<TBandReport>();
    report->LoadFromXML(AText.toUtf8());
    report->Name = AName;
    FReport = std::move(report);
    FImages.clear();
    Paint();
}

void TPreviewReport::SetPaperWidth(int AWidth)
{
    // the page with its box fits beside the scroll bar, so that its right edge is never cut off
    const int room = static_cast<int>(AWidth * kDotsPerMM) - 2 * frameWidth() - verticalScrollBar()->sizeHint().width() - 2;
    // Cutting down to whole millimetres keeps the page within the room. With a frame of 1 and a
    // scroll bar of 16, a width of 100 gives 400 - 2 - 16 - 2 = 380 dots, so 95 mm.
    const int width = static_cast<int>(room / kDotsPerMM);
    if (width <= 0)
        return;
    for (TReportPage& p : FReport->Pages)
        p.Width = width;
}

void TPreviewReport::PrepareFor(int AObjID)
{
    FreeRows();
    FReport->SetVariable(QStringLiteral("ObjID"), QString::number(AObjID));
    BindReportData(*FReport, ProgramReportRunHooks().Rows, FRows);
    try {
        FReport->ClearPrepared();
        FReport->Prepare(false);
    } catch (...) {
        // A failed preparation must not leave the report bound to this object's rows; the pictures
        // of the previous object stay on screen.
        FreeRows();
        throw;
    }
    FreeRows();
    FImages.clear();
    for (int i = 0; i < static_cast<int>(FReport->Prepared().size()); ++i) {
        const TPreparedPage& page = FReport->Prepared()[i];
        QImage img(static_cast<int>(page.Width * kDotsPerMM), static_cast<int>(page.Height * kDotsPerMM), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter painter(&img);
        FReport->PaintPage(painter, i, kDotsPerMM);
        painter.end();
        FImages.push_back(std::move(img));
    }
    Paint();
}

void TPreviewReport::Paint()
{
    // The one item left is the stretch. takeAt hands over the layout item but not its widget, so
    // both are deleted.
    while (FLayout->count() > 1) {
        QLayoutItem* item = FLayout->takeAt(0);
        delete item->widget();
        delete item;
    }
    int at = 0;
    for (const QImage& img : FImages) {
        auto* label = new QLabel(FPages);
        label->setPixmap(QPixmap::fromImage(img));
        label->setFrameShape(QFrame::Box);
        FLayout->insertWidget(at++, label);
    }
}

} // namespace ormel::client::reports

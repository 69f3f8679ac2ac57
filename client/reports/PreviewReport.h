#pragma once
// The small report beside the main page's register list: a band report of the preview theme loaded
// once per template, prepared again for every object the user moves to, its pages painted as wide
// as the panel.
#include "client/reports/BandReport.h"

#include <QScrollArea>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace ormel::client::reports {

class TPreviewReport : public QScrollArea {
public:
    explicit TPreviewReport(QWidget* AParent = nullptr);
    ~TPreviewReport() override;

    // The template's text (already stripped of its own connection) as the report; raises for a text
    // that is not a template.
    void LoadFRXReport(const QString& AText, const QString& AName);
    // Custom paper for the report's pages as wide as a panel of that width (millimetres at the
    // preview's four pixels a millimetre) holds beside its scroll bar.
    void SetPaperWidth(int AWidth);
    // The variable ObjID, then the report prepared again and painted.
    void PrepareFor(int AObjID);

    TBandReport& Report() { return *FReport; }
    const std::vector<QImage>& PageImages() const { return FImages; }

private:
    void Paint();
    void FreeRows();
    std::unique_ptr<TBandReport> FReport;
    std::vector<std::unique_ptr<db::TDataSet>> FRows;
    std::vector<QImage> FImages;
    QWidget* FPages = nullptr;
    QVBoxLayout* FLayout = nullptr;
};

} // namespace ormel::client::reports

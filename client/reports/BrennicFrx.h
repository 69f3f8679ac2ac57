#pragma once
// The dialog page of a band report answered once for a mass run: the answers given for the first
// object are captured, the page is hidden, and before each further object the answers go back into
// the controls and the page's own procedures run again, so every object's pages follow the same
// answers. The dialog page itself, as the user sees it, is here too.
#include "client/reports/BandReport.h"
#include "core/Variant.h"

#include <QString>
#include <vector>

class QWidget;

namespace ormel::client::reports {

class TRePrintReport {
public:
    // AReportName: the report with its template loaded; ABodyStr: the template's text.
    TRePrintReport(TBandReport& AReportName, const QString& ABodyStr);
    ~TRePrintReport();
    TRePrintReport(const TRePrintReport&) = delete;
    TRePrintReport& operator=(const TRePrintReport&) = delete;

    // The report's before-print handler: repeatable, it re-applies the same answers each time.
    void GetValueFrxObjects();
    // Hides the dialog page and puts the captured answers back into its controls.
    void SetValueFrxObjects();

    bool FirstReport = true;
    QString DialogPageCaption;
    // one value per control of the dialog page, in the page's order; empty for a control without one
    std::vector<Variant> ArrayObjectsDP;
    int DPIndex = -1;
    QString FOnClickName;
    TBandReport& ReportComponentName;

private:
    void FindDialogPageIndex();
    void ReadOkButtonHandler(const QString& ABodyStr);
};

// Whether the control kind carries an answer the replay keeps.
bool IsAnswerControl(const QString& AKind);

// The dialog page shown to the user, its answers written into the controls; false when cancelled.
bool ShowReportDialogPage(TBandReport& AReport, QWidget* AParent = nullptr);

} // namespace ormel::client::reports

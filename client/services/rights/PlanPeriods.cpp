/*
 * Reads one constant to decide whether plan periods are in use, opens the period book if so, and
 * shows or hides the two controls by that and by the register's place in the tree.
 */
#include "client/services/rights/PlanPeriods.h"

#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/rights/ReestrMenu.h"

#include <QWidget>

namespace ormel::client::services {

bool ShowZkPlanPeriodControls(QWidget* ALabel, QWidget* ACombo, int AReestrID)
{
    bool isNumber = false;
    // Text that is no number counts as not in use, as 0 does: "2" with register 0 shows the
    // controls, "abc" hides them.
    const int kind = ReadConstValue(QStringLiteral("zkPlanSpPeriodTypeID"), QStringLiteral("0"), true).toInt(&isNumber);
    const bool inUse = isNumber && kind > 0;
    if (inUse) {
        try {
            db::TDataSet& periods = Services().RefBook(QStringLiteral("SpPeriodCDS"));
            if (!periods.Active())
                periods.Open();
        } catch (const std::exception&) {
            // the combo then lists nothing; the plan still needs its period
        }
    }
    const bool visible = inUse && (AReestrID == 0 || IsReestrInItem(AReestrID, QStringLiteral("rMZKPlanAll")));
    for (QWidget* w : {ALabel, ACombo})
        if (w)
            w->setVisible(visible);
    return visible;
}

} // namespace ormel::client::services

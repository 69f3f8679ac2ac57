#pragma once
// The plan periods of land control: whether the inspection plans are kept by period, and the
// windows' period label and combo shown accordingly.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(2, "rights");

class QWidget;

namespace ormel::client::services {

// Visible: the constant zkPlanSpPeriodTypeID above 0 and, with a register given, the register in the
// tree item "rMZKPlanAll". The label and combo (either may be null) are shown or hidden to match;
// the period book is opened the first time.
bool ShowZkPlanPeriodControls(QWidget* ALabel, QWidget* ACombo, int AReestrID);

} // namespace ormel::client::services

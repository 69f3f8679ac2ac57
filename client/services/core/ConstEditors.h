#pragma once
// Editors of the windows set up from system constants: the record limit of the filter windows and
// the list columns of the budget-code look-ups.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

class QLineEdit;
class QSpinBox;

namespace ormel::db {
class TDataSet;
}
namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::services {

// The record-limit line of a filter window: emptied, then DefTopRecords decides. Empty leaves the
// line as it is; a negative or non-numeric value (or a failed read) hides it; a number shows it with
// that number. The caller makes the line's label and "Все" button follow its visibility.
void InitTopRecordsCurrencyEdit(QLineEdit* AEdit);
// The same for a spin editor: its value is the number.
void InitTopRecordsSpinEdit(QSpinBox* AEdit);

// A new address row without a town gets the town DefGorod_ID names (letters or a negative number:
// none) and that town's area; a town hidden by the book's filter is found with the filter off.
// Any error leaves the row as it is.
void SetDefaultGorod(db::TDataSet* AAddress);

// The look-up shows the list columns KBKLookupListFieldNames names (its own when the constant is
// empty), each at least 150 pixels wide. Any error leaves the look-up as it was.
void SetKBKLookupListFields(ui::TOrmelDBLookupComboBox* AEdit);

} // namespace ormel::client::services

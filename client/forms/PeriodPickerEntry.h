#pragma once
// The quick entry of a card's look-up editor whose value is kept as dated rows of a sub-form (the
// sub-register, the land category): the key typed becomes a row of the hidden sub-form, so that its checks
// and dates apply as if the user had used it.
#include "core/Variant.h"

#include <functional>

namespace ormel::db {
class TDataSet;
}

namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::forms {

class TCardForm;

struct TPeriodPicker {
    const char* Alias; // the card's sub-form of the rows
    const char* Field; // the rows' field the editor shows
    const char* Question; // asked before a cleared editor deletes its row
    const char* Title; // the question's own window title; none: the program's ordinary question
    bool NeedsReestr; // the rows are of the record's register
};

// The row of the rows valid today; 0 when none is in force.
int TodayRowID(db::TDataSet* ARows);

// The key typed: the row ARow is changed, deleted after the question (an empty key) or, when ARow is 0, added.
// On true AValue is what the record shows (the row valid today, or Null) and ARow the editor's row; AAccepted
// hears the settled value after the sub-form took the row. False when refused: the rows are as they were.
bool ApplyPeriodPickerKey(TCardForm& ACard, ui::TOrmelDBLookupComboBox& AEditor, const TPeriodPicker& APicker, int& ARow,
    Variant& AValue, const std::function<void(const Variant&)>& AAccepted = {});

} // namespace ormel::client::forms

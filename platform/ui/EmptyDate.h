#pragma once
// A plain date editor that may stand empty: the earliest date it takes shows as a blank. Typing into the
// blank starts from today with the first part selected, so a date typed digit by digit (with or without
// its dots) is taken as typed; emptying the whole text makes it blank again.
#include <QDate>

class QDateEdit;

namespace ormel::ui {

void AllowEmptyDate(QDateEdit* AEdit, const QDate& AEmpty = QDate(1899, 12, 30));
bool DateIsEmpty(const QDateEdit* AEdit);
void ClearDate(QDateEdit* AEdit);

} // namespace ormel::ui

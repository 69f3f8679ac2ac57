#pragma once
// The system queries of the main window: per register kind the data module's dataset, the grid view
// that shows it on the main page, its caption and the columns the view shows; and the text a register
// opens with while the server's list texts are not there: every field of the kind's dataset taken
// from the kind's source by name, typed as the field, or as a typed empty column.
#include <QString>
#include <QStringList>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client {

struct TMainSysQueryRow {
    int Kind;
    const char* DataSet;
    const char* GridView; // empty: no view of the main window
    const char* Caption;
    const char* Columns; // the view's columns by field name, ";"-separated
};

// The rows in their order of registration.
const TMainSysQueryRow* MainSysQueryRows(int* ACount);
const TMainSysQueryRow* FindMainSysQueryRow(int AKind);
// Registers every row whose dataset the catalogue holds; the others come with their windows.
void RegisterMainSysQueries();

// The source the kind's rows come from (a table, a view or a bracketed select); empty when none.
QString ReestrListSource(int AKind);
// "select <every data field of ADataSet> from <source> M where <conditions>", each condition in
// brackets, the empty ones left out. Raises when the kind has no source.
QString ReestrListText(int AKind, db::TDataSet& ADataSet, const QStringList& AConditions);

} // namespace ormel::client

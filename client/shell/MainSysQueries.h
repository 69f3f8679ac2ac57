#pragma once
// The system queries of the main window: per register kind the data module's dataset, the grid view
// that shows it on the main page and its caption.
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
};

// The rows in their order of registration.
const TMainSysQueryRow* MainSysQueryRows(int* ACount);
const TMainSysQueryRow* FindMainSysQueryRow(int AKind);
// Registers every row whose dataset the catalogue holds; the others come with their windows.
void RegisterMainSysQueries();

} // namespace ormel::client

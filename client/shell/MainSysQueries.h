#pragma once
// The system queries of the main window: per register kind the data module's dataset, the grid view
// that shows it on the main page and the storage name under which that grid's layouts are kept (the layout
// key is the storage name and the register item's ID).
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
    const char* StorageName; // empty: none (the kind has no grid of the main page)
};

// The rows in their order of registration.
const TMainSysQueryRow* MainSysQueryRows(int* ACount);
const TMainSysQueryRow* FindMainSysQueryRow(int AKind);
// Registers every row whose dataset the catalogue holds; the others come with their windows. A row that
// fails to register is shown as its error and left out: opening its register then says it is not registered.
void RegisterMainSysQueries();

} // namespace ormel::client

#pragma once
// The value of a field of a dataset's current row, as the windows read their records: 0 or an empty text
// where there is none (no dataset, not open, no row, no such field, Null).
#include <QString>

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::forms {

int IntOf(const db::TDataSet* ADataSet, const char* AField);
QString TextOf(const db::TDataSet* ADataSet, const char* AField);

} // namespace ormel::client::forms

#pragma once
// The value of a field of a dataset's current row, as the windows read their records: 0 or an empty text
// where there is none (no dataset, not open, no row, no such field, Null); and as they write them.
#include <QString>

namespace ormel {
class Variant;
}

namespace ormel::db {
class TDataSet;
}

namespace ormel::client::forms {

int IntOf(const db::TDataSet* ADataSet, const char* AField);
QString TextOf(const db::TDataSet* ADataSet, const char* AField);
// An open dataset with a current row, the one being inserted included.
bool HasRow(const db::TDataSet* ADataSet);
// Into the current row, put into edit when it is not: an empty value is written as Null.
void PutValue(db::TDataSet* ADataSet, const char* AField, const Variant& AValue);

} // namespace ormel::client::forms

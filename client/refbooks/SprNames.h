#pragma once
// Book, table and field names as the set-up rows and the data module write them, and the delete
// every book window asks about first.
#include "db/DataSet.h"

#include <QString>

namespace ormel::client::refbooks {

// Names compare without letter case or the spaces around them, as the rows were typed.
inline bool Same(const QString& A, const char* B)
{
    return A.trimmed().compare(QLatin1String(B), Qt::CaseInsensitive) == 0;
}

inline db::TField* Fld(db::TDataSet* ADataSet, const char* AName)
{
    return ADataSet ? ADataSet->FindField(QString::fromLatin1(AName)) : nullptr;
}

// Asks "delete the current record?" and deletes it with its details; false when the user said no,
// the list is empty or a delete guard refused (it said why).
bool AskAndDeleteRecord(db::TDataSet* ACDS);

} // namespace ormel::client::refbooks

#pragma once

#include "db/DataSet.h"

// What the lease windows ask of a dataset and a card mode before they let a row be edited.
namespace ormel::client::leases {

inline bool HasRows(const db::TDataSet* ADataSet)
{
    return ADataSet && ADataSet->Active() && !ADataSet->IsEmpty();
}

inline bool Editing(const db::TDataSet* ADataSet)
{
    return ADataSet && (ADataSet->State() == db::dsEdit || ADataSet->State() == db::dsInsert);
}

// The row put into edit unless it is being edited or added already.
inline void EditRow(db::TDataSet* ADataSet)
{
    if (!Editing(ADataSet))
        ADataSet->Edit();
}

// the card modes that edit: editing, adding and copying
inline bool EditableMode(int AMode)
{
    return AMode == 2 || AMode == 3 || AMode == 4;
}

} // namespace ormel::client::leases

#pragma once
// A dataset whose records live only in memory: caches, selection lists, working copies. Its structure
// comes from FieldDefs (or its persistent fields); Open starts it empty.
#include "db/DataSet.h"

namespace ormel::db {

class TMemDataSet : public TDataSet {
public:
    void CreateDataSet() { Open(); }
    void EmptyDataSet() { EmptyRecords(); }
    // Structure and all records of source (its visible records, in its order); opens this dataset.
    void LoadFromDataSet(TDataSet& source);
};

} // namespace ormel::db

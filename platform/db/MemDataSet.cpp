/*
 * Rebuilds this dataset from another one: takes over the definitions of its data fields, opens
 * empty, then copies the visible records in order with controls disabled until the end.
 */
#include "db/MemDataSet.h"

namespace ormel::db {

void TMemDataSet::LoadFromDataSet(TDataSet& source)
{
    source.CheckActive();
    Close();
    ClearFields();
    FieldDefs().Clear();
    for (TField* f : source.Fields()) {
        if (f->FieldKind() != TFieldKind::fkData)
            continue;
        TFieldDef& d = FieldDefs().Add(f->FieldName(), f->DataType(), f->Size(), f->Required());
        d.Precision = f->Precision();
    }
    Open();
    DisableControls();
    try {
        // Fields are paired by name once, before the record loop, so copying a record needs no
        // name lookups.
        std::vector<std::pair<TField*, TField*>> map;
        for (TField* f : Fields())
            map.emplace_back(f, &source.FieldByName(f->FieldName()));
        for (TRecordId src : source.VisibleRecords()) {
            TRecordId id = LoadRecord();
            for (auto& [dst, from] : map)
                SetRecordValue(id, *dst, source.RecordValue(src, *from));
        }
        Resync();
        First();
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
}

} // namespace ormel::db

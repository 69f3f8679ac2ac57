/*
 * Deletes the detail rows of a master's current row and can go back through save points.
 * DeleteDetailRecords takes the points first, then removes linked details by key through
 * DeleteRowsOf, which calls back into it for the detail's own details, and last empties the nested
 * datasets. If a step throws, the points are restored and the exception goes on to the caller.
 */
#include "client/services/core/DetailRows.h"

#include "client/foundation/DSUnit.h"
#include "shared/OrmelBaseDataSet.h"

namespace ormel::client::services {

namespace {

// A nested dataset is opened before its point is taken, and a parent is stored ahead of its own
// nested ones.
void AddNested(db::TClientDataSet* ADataSet, TCDSSavePointArray& APoints)
{
    for (db::TClientDataSet* n : ADataSet->NestedDataSets()) {
        if (!n->Active())
            n->Open();
        APoints.push_back({n, n->SavePoint()});
        AddNested(n, APoints);
    }
}

void DeleteRowsOf(db::TDataSet* AMaster, db::TDataSet* ADetail, const QString& AMasterField, const QString& ADetailField)
{
    if (!ADetail->Active())
        ADetail->Open();
    if (IsDataSetEmpty(ADetail))
        return;
    // b also picks the matching enable call, on both the normal and the failing path, so the
    // switch-off is paired.
    auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(ADetail);
    b ? b->DisableControlsAndEvents() : ADetail->DisableControls();
    try {
        DeleteDetailRecords(ADetail);
        db::TField* mf = AMaster->FindField(AMasterField);
        db::TField* df = ADetail->FindField(ADetailField);
        if (mf && df) {
            const Variant key = mf->Value();
            ADetail->First();
            while (!ADetail->Eof()) {
                // After Delete the next row is already current, so Next follows just a kept row:
                // with key 5 and rows 5, 5, 7 both 5s go and 7 is stepped over.
                if (df->Value() == key)
                    ADetail->Delete();
                else
                    ADetail->Next();
            }
        }
    } catch (...) {
        b ? b->EnableControlsAndEvents() : ADetail->EnableControls();
        throw;
    }
    b ? b->EnableControlsAndEvents() : ADetail->EnableControls();
}

} // namespace

bool GetCDSSavePoints(db::TDataSet* ADataSet, TCDSSavePointArray& APoints, bool AWithOwn)
{
    APoints.clear();
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    if (!cds)
        return true;
    try {
        if (AWithOwn)
            APoints.push_back({cds, cds->SavePoint()});
        AddNested(cds, APoints);
    } catch (...) {
        APoints.clear();
        throw;
    }
    return true;
}

bool RestoreCDSSavePoints(TCDSSavePointArray& APoints)
{
    try {
        for (const TCDSSavePoint& p : APoints) {
            CancelDataSetWithDetails(p.CDS);
            // A dataset with no logged changes has nothing to go back from and is skipped.
            if (p.CDS->ChangeCount() > 0)
                p.CDS->SetSavePoint(p.CDSSavePoint);
        }
    } catch (...) {
        APoints.clear();
        throw;
    }
    APoints.clear();
    return true;
}

void DeleteDetailRecords(db::TDataSet* ADataSet)
{
    if (IsDataSetEmpty(ADataSet))
        return;
    TCDSSavePointArray points;
    GetCDSSavePoints(ADataSet, points, true);
    try {
        // Only the first field of each link is compared; a detail without DetailFields is taken to
        // be linked by its index fields.
        for (db::TDataSet* d : ADataSet->GetDetailDataSets())
            DeleteRowsOf(ADataSet, d, db::SplitFieldNames(d->MasterFields()).value(0),
                db::SplitFieldNames(d->DetailFields().isEmpty() ? d->IndexFieldNames() : d->DetailFields()).value(0));
        if (auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet))
            for (db::TClientDataSet* n : cds->NestedDataSets())
                if (n->Active() && !IsDataSetEmpty(n)) {
                    // a nested dataset shows only the master row's rows: all of them go
                    n->First();
                    while (!n->IsEmpty())
                        n->Delete();
                }
    } catch (...) {
        RestoreCDSSavePoints(points);
        throw;
    }
}

} // namespace ormel::client::services

#include "client/datamodule/DataModuleHooks.h"

#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"

namespace ormel::client::datasets {

namespace {

// The derived contract datasets and the base whose fields they take.
struct TDerived {
    const char* DataSet;
    const char* Base;
};
constexpr TDerived kDerived[]
    = {{"NalogCDS", "ArendaCDS"}, {"ZalogCDS", "ArendaCDS"}, {"LNalogCDS", "LArendaCDS"}, {"LZalogCDS", "LArendaCDS"}};

// The document links of right-holder rows and claim stages, and what belongs to one right holder alone (its
// coefficients, land-use purposes, planned payment and encumbrances): built with their rows, so that a working copy of
// the rows carries copies of them and the card saves them with the rows.
struct TLinks {
    const char* DataSet;
    const char* Links[8];
};
constexpr TLinks kLinks[]
    = {{"OwnerKaznaCDS_",
           {"_OwnerKaznaDLCDS", "_OwnerKaznaDOLCDS", "_OwnerKaznaServitudeCDS", "_OwnerKaznaKoefCDS", "_OwnerKaznaLKoefCDS",
               "_OwnerKaznaLNaznCDS", "_OwnerKaznaArSumCDS", "_OwnerKaznaLArSumCDS"}},
        {"OwnersCDS_", {"_OwnersDLCDS"}}, {"_IskEtapCardCDS", {"IskEtapDLCDS", "IskEtapDOLCDS"}}};

void Hook(TCatalogueDataSets& ASets, const TDataModuleHooks& AHooks, db::TDataSet& ADataSet)
{
    try {
        for (const TLinks& l : kLinks)
            if (ADataSet.Name().compare(QLatin1String(l.DataSet), Qt::CaseInsensitive) == 0)
                for (const char* links : l.Links)
                    if (links)
                        ASets.DataSet(QString::fromLatin1(links));
    } catch (const std::exception&) {
    }
    // the rules first: a master's own delete handler is one of them
    try {
        if (AHooks.Rules && AHooks.Registry)
            AHooks.Registry->HookDataSet(*AHooks.Rules, ADataSet);
    } catch (const std::exception&) {
    }
    try {
        for (const TDerived& d : kDerived)
            if (ADataSet.Name().compare(QLatin1String(d.DataSet), Qt::CaseInsensitive) == 0)
                CopyMissingFields(&ADataSet, &ASets.DataSet(QString::fromLatin1(d.Base)));
    } catch (const std::exception&) {
    }
    auto* cds = dynamic_cast<TOrmelClientDataSet*>(&ADataSet);
    if (!cds)
        return;
    try {
        if (!cds->OnReconcileError)
            cds->OnReconcileError = ReconcileError;
        db::TDataSource* source = cds->MasterSource();
        db::TDataSet* master = source ? source->DataSet() : nullptr;
        if (master && !master->BeforeDelete && AHooks.OnBeforeDelete_ForMasterCDS)
            master->BeforeDelete = [del = AHooks.OnBeforeDelete_ForMasterCDS](db::TDataSet& AMaster) { del(AMaster); };
    } catch (const std::exception&) {
    }
}

} // namespace

void ReconcileError(
    db::TClientDataSet& ADataSet, const db::EReconcileError& AError, db::TUpdateKind AKind, db::TReconcileAction& AAction)
{
    ShowReconcileErrorMsg(&ADataSet, AError, AKind, ADataSet.Name(), AAction);
}

void DataModuleCreate(TCatalogueDataSets& ASets, TDataModuleHooks AHooks)
{
    for (const char* name : {"AdmReestrMDS", "AdmMenuMDS"}) {
        db::TDataSet& mds = ASets.DataSet(QString::fromLatin1(name));
        if (!mds.Active())
            mds.Open();
    }
    ASets.OnBuilt = [&ASets, AHooks](db::TDataSet& ADataSet) { Hook(ASets, AHooks, ADataSet); };
    const std::vector<db::TDataSet*> built = ASets.Built();
    for (db::TDataSet* ds : built)
        Hook(ASets, AHooks, *ds);
}

} // namespace ormel::client::datasets

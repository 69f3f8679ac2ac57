#pragma once
// Working copies of the data module's datasets: a copy with the same fields, lookups, parameters and
// handlers as its source, on a provider of its own that the server makes for it (CopyProv) and
// frees with it (FreeProv); the same as a query over the client's direct database connection; and
// the plain factories that share a source's provider.
//
//     auto* copy = new TOrmelClientDataSet;
//     if (CloneClientDataSet(0, &Services().DataSets().ClientDataSet("ArendaCDS"), copy, true, false))
//         copy->Open();
//     ...
//     db::TDataSet* ds = copy;
//     FreeCDS(ds); // the server's provider copy goes with it
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(1, "data");

#include "client/foundation/OrmelClientDataSet.h"
#include "shared/OrmelConnection.h"
#include "shared/OrmelQuery.h"

#include <memory>

namespace ormel::client::services {

class TClientServices;

// Mode 7: a card's layout is designed; the copy fetches no rows and keeps no dataset handlers.
inline constexpr int kLayoutDesignMode = 7;

// Makes ATarget a working copy of ASource. A target whose Tag is above 0 is a copy already (True,
// nothing done). AProvName empty: a new provider "_<source>_<sszzz>P<n>" and the copy named after it
// + "_C"; given, for a nested copy of a master copy on that provider. Linked details of the source
// are copied into datasets owned by the target, each on a provider of its own; nested ones share
// their master's. A refused CopyProv shows "Ошибка создания провайдера на сервере!" and answers False.
// AWithFirstRead: the server makes the copy with the copy's first read, in the same call (a copy on the
// data module's providers only); a refused copy then raises that text when the copy opens.
bool CloneClientDataSet(int AMode, db::TClientDataSet* ASource, TOrmelClientDataSet* ATarget, bool ACopyEvents, bool AFoundNest,
    const QString& AProvName = {}, bool AWithFirstRead = false);

// A client dataset of the data module sharing ASource's provider (no copy is made on the server).
std::unique_ptr<TOrmelClientDataSet> CreateCDSFrom(db::TClientDataSet* ASource);

// Frees a dataset the caller owns: a working copy's server provider (and those of its linked
// details) is freed with it. Never raises; False when something failed (the dataset may then
// still exist). The reference is cleared when the dataset is freed.
bool FreeCDS(db::TDataSet*& ADataSet);
// While one lives, the server's copies freed go in one call when the last hold ends (a closing window).
class TProviderFreeHold {
public:
    TProviderFreeHold();
    ~TProviderFreeHold();
    TProviderFreeHold(const TProviderFreeHold&) = delete;
    TProviderFreeHold& operator=(const TProviderFreeHold&) = delete;

private:
    TClientServices* FServices = nullptr;
};
template <typename T> bool FreeCDS(std::unique_ptr<T>& ADataSet)
{
    db::TDataSet* ds = ADataSet.release();
    const bool ok = FreeCDS(ds);
    if (ds) // not freed: the caller keeps it
        ADataSet.reset(static_cast<T*>(ds));
    return ok;
}
inline bool FreeTempDataSet(db::TDataSet*& ADataSet)
{
    return FreeCDS(ADataSet);
}

// A dataset with the field (any with AFieldName empty): among AComponent's linked details, then the
// datasets it owns, then the data module's nested datasets of one named like it.
bool FindClientDataSetByField(db::TDataSet* AComponent, db::TDataSet*& ADataSet, const QString& AFieldName);
bool IsOrmelClientDataSet(const db::TDataSet* ADataSet);

// The names a working copy gets (exposed for the benches and tests).
QString CopyTimeStamp();
QString NestedFieldName(const QString& AProvName, const QString& AFieldName); // last 31 characters

// The copy counter of the working-copy names (kept with the context): the next is 1 .. 998, then 0.
int& CopyCounter();
int NextCopyCounter();

} // namespace ormel::client::services

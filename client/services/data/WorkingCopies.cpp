/*
 * Makes working copies of client datasets, each with its own provider copy on the server, and
 * frees them again. CloneClientDataSet copies settings, fields, nested datasets and details
 * recursively, and the target owns the nested and detail copies it creates. A Tag above 0 marks a
 * finished copy: cloning then does nothing more, and FreeProviders releases only providers of
 * datasets with a Tag. FreeCDS undoes the work in the order master link, server providers, object.
 */
#include "client/services/data/WorkingCopies.h"

#include "client/foundation/DSUnit.h"

#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/StoredProcs.h"
#include "core/OrmelError.h"
#include "shared/TempQuery.h"

#include <QRegularExpression>
#include <optional>

namespace ormel::client::services {

namespace {

// Covers the handlers every TDataSet has. OnReconcileError belongs to client datasets and is
// copied by CloneClientDataSet itself.
void CopyDataSetEvents(const db::TDataSet& ASource, db::TDataSet& ATarget)
{
    ATarget.AfterCancel = ASource.AfterCancel;
    ATarget.AfterClose = ASource.AfterClose;
    ATarget.AfterDelete = ASource.AfterDelete;
    ATarget.AfterEdit = ASource.AfterEdit;
    ATarget.AfterInsert = ASource.AfterInsert;
    ATarget.AfterOpen = ASource.AfterOpen;
    ATarget.AfterPost = ASource.AfterPost;
    ATarget.AfterScroll = ASource.AfterScroll;
    ATarget.BeforeCancel = ASource.BeforeCancel;
    ATarget.BeforeClose = ASource.BeforeClose;
    ATarget.BeforeDelete = ASource.BeforeDelete;
    ATarget.BeforeEdit = ASource.BeforeEdit;
    ATarget.BeforeInsert = ASource.BeforeInsert;
    ATarget.BeforeOpen = ASource.BeforeOpen;
    ATarget.BeforePost = ASource.BeforePost;
    ATarget.BeforeScroll = ASource.BeforeScroll;
    ATarget.OnCalcFields = ASource.OnCalcFields;
    ATarget.OnDeleteError = ASource.OnDeleteError;
    ATarget.OnFilterRecord = ASource.OnFilterRecord;
    ATarget.OnNewRecord = ASource.OnNewRecord;
    ATarget.OnPostError = ASource.OnPostError;
}

// The server's copy of a provider; False when it refused (a silent abort included).
bool CopyProviderOnServer(const QString& ASource, const QString& ANew, bool AFoundNest)
{
    rpc::TAppServer& server = Services().AppServer();
    // Starts as a refusal; only an answer of 0 from CopyProv counts as success.
    int32_t result = 1;
    try {
        // The source may be a copy whose making was put off, and the server must have it before it
        // can copy it.
        Services().Broker().MakeCopy(ASource); // a copy of a copy not read yet
        result = server.Call(QStringLiteral("CopyProv"), ASource, ANew, int32_t(AFoundNest ? 1 : 0)).AsInteger();
    } catch (const EAbort&) {
        result = 1;
    }
    if (result == 0)
        return true;
    // The name is released in case the server kept something under it. A failure of this call is
    // ignored, since the refusal of the copy is what gets reported.
    try {
        server.Call(QStringLiteral("FreeProv"), ANew, QString());
    } catch (const std::exception&) {
    }
    ShowError(QStringLiteral("Ошибка создания провайдера на сервере!"));
    return false;
}

} // namespace

QString CopyTimeStamp()
{
    // "sszzz", written out: a format text is parsed again at every call
    const QTime t = Services().Now();
    // Second 7 and millisecond 45 give "07045". The stamp repeats every minute, so
    // CloneClientDataSet adds the copy counter to its names.
    return QStringLiteral("%1%2").arg(t.second(), 2, 10, QLatin1Char('0')).arg(t.msec(), 3, 10, QLatin1Char('0'));
}

QString NestedFieldName(const QString& AProvName, const QString& AFieldName)
{
    // Keeps the last 31 characters, so a long name loses its beginning and the field name at the
    // end survives: of 40 characters the first 9 go.
    return (AProvName + QLatin1Char('Q') + AFieldName).right(31);
}

bool IsOrmelClientDataSet(const db::TDataSet* ADataSet)
{
    // True for derived classes as well and false for null, unlike the exact typeid tests in this
    // file.
    return dynamic_cast<const TOrmelClientDataSet*>(ADataSet) != nullptr;
}

bool CloneClientDataSet(int AMode, db::TClientDataSet* ASource, TOrmelClientDataSet* ATarget, bool ACopyEvents, bool AFoundNest,
    const QString& AProvName, bool AWithFirstRead)
{
    if (!ATarget)
        return false;
    // Already cloned: success without touching the target, so a repeated call makes no second
    // provider copy.
    if (ATarget->Tag > 0)
        return true;
    if (!ASource)
        return false;
    TClientServices& svc = Services();
    const int counter = NextCopyCounter();
    const bool designing = AMode == kLayoutDesignMode;
    if (!designing && ACopyEvents) {
        // Closed before the handlers change, so this closing does not run the source's handlers on
        // the target.
        ATarget->Close();
        CopyDataSetEvents(*ASource, *ATarget);
        ATarget->OnReconcileError = ASource->OnReconcileError;
    }
    QString provName = AProvName;
    if (provName.isEmpty()) {
        // With the source GMRSCDS, the stamp 07045 and the counter 12 the provider is
        // "_GMRSCDS_07045P12" and the dataset "_GMRSCDS_07045P12_C". A nested copy arrives with
        // its parent's provider name and takes the other branch.
        provName = QLatin1Char('_') + ASource->Name() + QLatin1Char('_') + CopyTimeStamp() + QLatin1Char('P')
            + QString::number(counter);
        ATarget->SetName(provName + QStringLiteral("_C"));
    } else {
        ATarget->SetName(QLatin1Char('_') + ASource->Name() + QLatin1Char('_') + provName + QStringLiteral("P_C"));
    }
    if (ATarget->OwnerName.isEmpty())
        ATarget->OwnerName = svc.DMName;

    // A nested dataset gets its rows through its parent's field and needs no provider, so this
    // part is skipped for it.
    if (!ATarget->DataSetField()) {
        ATarget->SetPacketRecords(designing ? 0 : ASource->PacketRecords());
        // a copy for laying out a window reads field definitions only
        ATarget->SetFetchOnDemand(!designing && ASource->FetchOnDemand());
        if (!ASource->ProviderName().isEmpty()) {
            db::IAppServer* remote = ASource->RemoteServer() ? ASource->RemoteServer() : &svc.Providers();
            // The copying can wait for the first read only when that read goes through the
            // session's broker, which must know of it, and when the source is not itself a copy
            // still waiting. Otherwise the server copies now, and a refusal ends the cloning.
            if (AWithFirstRead && remote == &svc.Providers() && !svc.Broker().IsDeferred(ASource->ProviderName()))
                svc.Broker().DeferCopy(provName, ASource->ProviderName(), AFoundNest);
            else if (!CopyProviderOnServer(ASource->ProviderName(), provName, AFoundNest))
                return false;
            NoteProviderCopy(provName, ASource->ProviderName());
            ATarget->SetRemoteServer(remote);
            ATarget->SetProviderName(provName);
            ATarget->Params().Clear();
            ATarget->Params() = ASource->Params();
        }
    }

    ATarget->Close();
    // The fields are rebuilt from the source's, so the target must be closed and its old ones gone
    // first.
    ATarget->ClearFields();
    const TFieldCopy how {true, false, ACopyEvents};
    bool nestedMissing = false;
    for (db::TField* src : ASource->Fields()) {
        const bool nested = src->DataType() == TFieldType::ftDataSet;
        db::TField& f = CopyField(*src, *ATarget, nested ? NestedFieldName(provName, src->FieldName()) : src->FieldName(), how);
        if (!nested)
            continue;
        bool found = false;
        for (db::TClientDataSet* n : ASource->NestedDataSets()) {
            // Only datasets of exactly this class count, matched to the field by the name of the
            // field they hang on.
            if (typeid(*n) != typeid(TOrmelClientDataSet) || !n->DataSetField()
                || !db::SameName(n->DataSetField()->FieldName(), src->FieldName()))
                continue;
            found = true;
            auto copy = std::make_unique<TOrmelClientDataSet>();
            auto* c = copy.get();
            // The target takes ownership here; c stays a plain pointer to use while the target
            // lives.
            ATarget->OwnDataSet(std::move(copy));
            c->OwnerName = ATarget->OwnerName;
            // Set before the recursive call, which sees by it that the copy is nested and leaves
            // the provider out.
            c->SetDataSetField(&f);
            CloneClientDataSet(AMode, n, c, ACopyEvents, true, provName);
        }
        if (!found)
            nestedMissing = true;
    }
    if (nestedMissing) {
        ShowError(QStringLiteral("Сообщение для программиста!\r\nОшибка поиска вложенного набора данных!"));
        return false;
    }
    ATarget->Close();
    // Set only now, after the fields and nested copies succeeded.
    ATarget->Tag = 1;

    const std::vector<db::TDataSet*> details = ASource->GetDetailDataSets();
    for (size_t i = 0; i < details.size(); ++i) {
        auto* detail = dynamic_cast<db::TClientDataSet*>(details[i]);
        // Nested datasets were copied with their fields above, so only details linked by a data
        // source remain.
        if (!detail || detail->DataSetField())
            continue;
        auto source = std::make_unique<db::TDataSource>();
        db::TDataSource& ds = ATarget->OwnDataSource(std::move(source));
        // The copied detail hangs on a data source of the target, so it follows the copy's current
        // row and not the original's.
        ds.SetDataSet(ATarget);
        auto copy = std::make_unique<TOrmelClientDataSet>();
        auto* c = copy.get();
        ATarget->OwnDataSet(std::move(copy));
        c->OwnerName = ATarget->OwnerName;
        c->SetIndexFieldNames(detail->IndexFieldNames());
        c->SetDetailFields(detail->DetailFields());
        c->SetMasterFields(detail->MasterFields());
        c->SetMasterSource(&ds);
        // The empty name gives the detail a provider copy of its own, and its own details are
        // copied by the same recursion.
        CloneClientDataSet(AMode, detail, c, ACopyEvents, false, {}, AWithFirstRead);
    }
    return true;
}

std::unique_ptr<TOrmelClientDataSet> CreateCDSFrom(db::TClientDataSet* ASource)
{
    auto r = std::make_unique<TOrmelClientDataSet>();
    r->OwnerName = Services().DMName;
    if (ASource) {
        // The provider is shared with the source, not copied, and no Tag is set, so FreeProviders
        // leaves it alone. A null source gives a dataset without a provider.
        r->SetRemoteServer(ASource->RemoteServer());
        r->SetProviderName(ASource->ProviderName());
        r->OnReconcileError = ASource->OnReconcileError;
    }
    return r;
}

namespace {

// The server's provider copies of a working copy and of the copies it owns; false when one failed.
bool FreeProviders(TOrmelClientDataSet& ADataSet)
{
    bool ok = true;
    for (const auto& owned : ADataSet.OwnedDataSets())
        if (auto* c = dynamic_cast<TOrmelClientDataSet*>(owned.get()))
            ok = FreeProviders(*c) && ok;
    if (!ADataSet.ProviderName().isEmpty() && !ADataSet.Name().isEmpty() && ADataSet.Tag != 0) {
        const QString owner = ADataSet.OwnerName.isEmpty() ? Services().DMName : ADataSet.OwnerName;
        ok = Services().Broker().FreeProvider(ADataSet.ProviderName(), owner + QLatin1Char('.') + ADataSet.Name()) && ok;
        ADataSet.SetProviderName(QString()); // freed on the server: no second release
    }
    return ok;
}

} // namespace

TProviderFreeHold::TProviderFreeHold()
{
    // Without services nothing is held, and the destructor has nothing to release.
    if (HasServices()) {
        FServices = &Services();
        FServices->Broker().HoldFrees();
    }
}

TProviderFreeHold::~TProviderFreeHold()
{
    // The hold is lifted only when the same context is still current; the kept pointer is
    // compared, not followed, until that is known.
    if (FServices && HasServices() && &Services() == FServices)
        FServices->Broker().ReleaseFrees();
}

bool FreeCDS(db::TDataSet*& ADataSet)
{
    if (!ADataSet)
        return true;
    // A query of this class has no provider copy on the server and is simply deleted.
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet)) {
        ADataSet = nullptr;
        delete q;
        return true;
    }
    try {
        ADataSet->Close();
        if (db::TDataSource* ms = ADataSet->MasterSource()) {
            // The link is cut before the data source is freed, so the dataset does not refer to a
            // destroyed object. The source belongs to the master's copy, which made it for this
            // detail.
            ADataSet->SetMasterSource(nullptr);
            if (auto* owner = dynamic_cast<TOrmelClientDataSet*>(ms->DataSet()))
                owner->FreeOwnedDataSource(ms);
        }
        bool ok = true;
        // Must come before the delete, which takes along the owned datasets whose provider names
        // are needed here.
        if (auto* c = dynamic_cast<TOrmelClientDataSet*>(ADataSet))
            ok = FreeProviders(*c);
        delete ADataSet;
        ADataSet = nullptr;
        // False here means a provider was not released, yet the dataset is gone and the pointer
        // null.
        return ok;
    } catch (const std::exception&) {
        return false;
    }
}

bool FindClientDataSetByField(db::TDataSet* AComponent, db::TDataSet*& ADataSet, const QString& AFieldName)
{
    ADataSet = nullptr;
    if (!AComponent)
        return false;
    auto has = [&](const db::TDataSet* ds) {
        // An empty field name accepts the first dataset that has fields at all.
        return AFieldName.isEmpty() ? ds->Fields().Count() > 0 : ds->FindField(AFieldName) != nullptr;
    };
    // Details linked to the component come first, then nested copies it owns, then the datasets
    // built in the data module; the first match wins.
    for (db::TDataSet* d : AComponent->GetDetailDataSets())
        if (has(d)) {
            ADataSet = d;
            return true;
        }
    // The parent is compared by name, not by address, so AComponent must carry the name of the
    // dataset that holds the nested field.
    auto nestedOf = [&](const db::TDataSet* ds) {
        const auto* c = dynamic_cast<const db::TClientDataSet*>(ds);
        return c && typeid(*c) == typeid(TOrmelClientDataSet) && c->DataSetField() && c->DataSetField()->DataSet()
            && db::SameName(c->DataSetField()->DataSet()->Name(), AComponent->Name()) && has(c);
    };
    if (auto* own = dynamic_cast<TOrmelClientDataSet*>(AComponent)) {
        const auto& list = own->OwnedDataSets();
        // Searched from the end, so the most recently added of several matches is found.
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (nestedOf(it->get())) {
                ADataSet = it->get();
                return true;
            }
    }
    if (HasServices()) {
        const auto& built = Services().DataSets().Built();
        for (auto it = built.rbegin(); it != built.rend(); ++it)
            if (nestedOf(*it)) {
                ADataSet = *it;
                return true;
            }
    }
    return false;
}

int& CopyCounter()
{
    return Services().Value<struct CopyCounterTag, int>();
}

int NextCopyCounter()
{
    int& c = CopyCounter();
    ++c;
    // The counter runs from 1 to 998 and then 0: after 998 the step to 999 is turned into 0. That
    // keeps it to three digits in provider names.
    if (c >= 999)
        c = 0;
    return c;
}

} // namespace ormel::client::services

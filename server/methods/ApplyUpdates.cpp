#include "server/methods/ApplyUpdates.h"

#include "core/OrmelError.h"
#include "db/AppServer.h"
#include "db/Delta.h"
#include "db/DeltaKinds.h"
#include "server/services/SaveInProgress.h"
#include "server/services/UpdateInfo.h"
#include "server/services/UserLogin.h"

namespace ormel::server {

namespace {

QString ProviderNameOf(const Variant& AVProviderArray, size_t AIndex)
{
    const VariantArray& providers = AVProviderArray.AsArray();
    if (AIndex >= providers.size() || !providers[AIndex].IsArray() || providers[AIndex].AsArray().size() < 2)
        throw EOrmelError(QStringLiteral("Не указан провайдер для пакета изменений %1").arg(AIndex));
    return providers[AIndex].AsArray()[1].AsString();
}

// The user-operation record of the save. A failure of its own must not cost the save: it is undone
// alone, and its message becomes the save's warning.
void SaveUpdateInfoKeepingTheSave(sql::ISqlConnection& ADB, const TQDMItem& ASession, QString& AErStr)
{
    ADB.Execute(QStringLiteral("savepoint ormel_useroper"));
    try {
        SaveUpdateInfo(ADB, ASession);
        ADB.Execute(QStringLiteral("release savepoint ormel_useroper"));
    } catch (const std::exception& e) {
        ADB.Execute(QStringLiteral("rollback to savepoint ormel_useroper"));
        AErStr = QString::fromUtf8(e.what());
    }
}

// A change packet split into its deletes and its other changes; a part without rows is Null, and a
// packet of one kind stays as it came.
std::pair<Variant, Variant> SplitDeletes(const Variant& ADelta)
{
    if (ADelta.Type() != VarType::Bytes)
        return {Variant::Null(), ADelta};
    // a packet of one kind (an import's tens of thousands of new rows) is not decoded to find that out
    const auto [deleted, records] = db::CountDeletes(ADelta.AsBytes());
    if (deleted == 0)
        return {Variant::Null(), ADelta};
    if (deleted == records)
        return {ADelta, Variant::Null()};
    db::TDelta delta = db::TDelta::Decode(ADelta.AsBytes());
    db::TDelta deletes {delta.FieldDefs, {}}, others {delta.FieldDefs, {}};
    for (db::TDeltaRecord& r : delta.Records)
        (r.UpdateKind == db::ukDelete ? deletes : others).Records.push_back(std::move(r));
    return {Variant(deletes.Encode()), Variant(others.Encode())};
}

} // namespace

int32_t ApplyDeltasInTransaction(sql::ISqlConnection& ADB, db::IAppServer& AServer, TQDMItem& ASession, Variant& AvDeltaArray,
    const Variant& AVProviderArray, QString& AErStr)
{
    SettleTransaction(ADB);
    ADB.StartTransaction();
    const TOneCallSave saving(ASession);
    try {
        // The packets come masters before their details. Deletes go first, the last packet's first, so
        // a detail's rows leave before their master's row; then the other changes in the order given,
        // so a new master row is written (and its new key known) before the rows that cite it.
        VariantArray deltas = AvDeltaArray.AsArray();
        std::vector<std::pair<Variant, Variant>> parts(deltas.size());
        std::vector<std::vector<db::TUpdateError>> answers(deltas.size());
        for (size_t i = 0; i < deltas.size(); ++i)
            if (!deltas[i].IsNull() && !deltas[i].IsEmpty())
                parts[i] = SplitDeletes(deltas[i]);
        auto apply = [&](size_t i, const Variant& APart) {
            if (APart.IsNull() || APart.IsEmpty())
                return;
            int32_t errors = 0;
            Variant owner;
            Variant answer = AServer.AS_ApplyUpdates(ProviderNameOf(AVProviderArray, i), APart, 0, errors, owner);
            const bool split = !parts[i].first.IsEmptyOrNull() && !parts[i].second.IsEmptyOrNull();
            if (split) {
                for (db::TUpdateError& e : db::UnpackUpdateErrors(answer))
                    answers[i].push_back(std::move(e));
                deltas[i] = db::PackUpdateErrors(answers[i]);
            } else {
                deltas[i] = std::move(answer); // a packet of one kind: the provider's answer as it is, not repacked
            }
            AvDeltaArray = Variant(deltas); // the client reconciles with what each provider gave back
            if (errors > 0)
                Abort();
        };
        for (size_t i = deltas.size(); i-- > 0;)
            apply(i, parts[i].first);
        for (size_t i = 0; i < deltas.size(); ++i)
            apply(i, parts[i].second);
        const TSaveHooks& hooks = SaveHooks();
        // the payment post-processing runs only for the ids its handlers set
        QString importText;
        bool failed = false;
        if (ASession.TekPlatOperID != 0 && hooks.RunPaymentProtocol)
            failed = !hooks.RunPaymentProtocol(ADB, ASession, ASession.TekPlatOperID, AErStr);
        if (!failed && ASession.TekUPlatOperID != 0) {
            if (hooks.RunED108Import)
                failed = !hooks.RunED108Import(ADB, ASession, ASession.TekUPlatOperID, AErStr);
            if (!failed && hooks.RunPaymentImport)
                failed = !hooks.RunPaymentImport(ADB, ASession, ASession.TekUPlatOperID, importText, AErStr);
        }
        // an import's documents that no post-import step took are written as they came, never dropped
        if (!failed && ASession.TekUPlatOperID != 0)
            ADB.Execute(QStringLiteral("select core.ImportFlushStaged()"));
        ASession.TekPlatOperID = 0;
        ASession.TekUPlatOperID = 0;
        if (failed)
            throw EOrmelError(AErStr);
        QString checkText;
        bool contractsFailed = false;
        if (hooks.CheckSavedContracts) {
            contractsFailed = hooks.CheckSavedContracts(ADB, ASession, checkText);
        } else {
            ASession.TekArDogID = 0;
            ASession.TekLArDogID = 0;
        }
        // a failed contract check fails the save: its operation row would go with the roll-back, and a
        // check that failed in the database has left nothing more to run in this transaction
        if (contractsFailed) {
            AErStr = checkText;
            throw EOrmelError(AErStr);
        }
        SaveUpdateInfoKeepingTheSave(ADB, ASession, AErStr);
        ADB.Commit();
        if (!importText.isEmpty())
            AErStr = importText;
        return 0;
    } catch (const EAbort&) {
        if (ADB.InTransaction())
            ADB.Rollback();
        return 2;
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        if (AErStr != message)
            AppendLine(AErStr, message);
        try {
            if (ADB.InTransaction())
                ADB.Rollback();
        } catch (...) { // a lost connection has rolled back already
        }
        return 1;
    }
}

int32_t ApplyUpdates(sql::ISqlConnection& ADB, db::IAppServer& AServer, TQDMItem& ASession, Variant& AvDeltaArray,
    const Variant& AVProviderArray, QString& AErStr)
{
    struct TClear {
        TQDMItem& Session;
        ~TClear()
        {
            Session.TekCDSState = 0;
            Session.TekPlatOperID = 0;
            Session.TekUPlatOperID = 0;
            Session.UpdateInfoRec = TUpdateInfoRec();
            Session.UpdateList.clear();
            Session.LockGuardedChanges.clear();
            Session.CuratedInspections.clear();
        }
    } clear {ASession};
    // temporary ids given new ones live for one save, across its providers
    ASession.UpdateList.clear();
    ASession.LockGuardedChanges.clear();
    ASession.CuratedInspections.clear();
    return ApplyDeltasInTransaction(ADB, AServer, ASession, AvDeltaArray, AVProviderArray, AErStr);
}

} // namespace ormel::server

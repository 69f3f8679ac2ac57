/*
 * Wires a dataset provider's save events to the update handlers, and answers questions about
 * rights by passing them to free functions of the same names. A provider may have a handler named
 * in its catalogue row, a row of its own among the kit's handler rows, or both. The events fire
 * during a later save, so their closures keep references to the components and the catalogue row,
 * and both must outlive the provider. The module is asked for anew at each event and is not
 * stored.
 */
#include "server/handlers/ProviderBehaviour.h"

#include "core/OrmelError.h"
#include "server/catalogue/ProviderCatalogue.h"
#include "server/handlers/RefBookHandlers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/handlers/UpdateHandlers.h"
#include "server/services/RecordRights.h"
#include "server/services/UserRights.h"

namespace ormel::server {

namespace {

class TServerProviderBehaviour final : public IProviderBehaviour {
public:
    void AttachSaves(TDMComponents& AComponents, const TProviderRow& ARow, db::TDataSetProvider& AProvider) const override;
    QString HandlerTable(const TProviderRow& ARow) const override
    {
        // Only the kit's row gives a table name: a provider served just by a named handler, or by
        // a row with no Table, yields an empty string.
        const THandlerRow* handler = FindHandlerRow(QString::fromLatin1(ARow.Provider));
        return handler && handler->Table ? QString::fromLatin1(handler->Table) : QString();
    }
    bool UserMayChangeTable(
        sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind) const override
    {
        // The server:: prefix is needed here and in the methods below: without it the name would
        // find this method itself and call it without end.
        return server::UserMayChangeTable(ADB, AUserID, ATable, AKind);
    }
    const char* EntryRightField(const QString& ATable) const override { return server::EntryRightField(ATable); }
    bool UserMayChangeEntry(
        sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind, int32_t AEntryID) const override
    {
        return server::UserMayChangeEntry(ADB, AUserID, ATable, AKind, AEntryID);
    }
    bool UserMayChangeRecord(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind,
        const std::function<Variant(const QString& AField, bool AOld)>& AValue) const override
    {
        return server::UserMayChangeRecord(ADB, AUserID, ATable, AKind, AValue);
    }
    QString NoRightsText() const override { return server::NoRightsText(); }
    QString RecordOperRefusal(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, const db::TDelta& ADelta,
        const db::TDeltaRecord& ARec) const override
    {
        return server::RecordOperRefusal(ADB, AUserID, ATable, ADelta, ARec);
    }
};

void TServerProviderBehaviour::AttachSaves(
    TDMComponents& AComponents, const TProviderRow& ARow, db::TDataSetProvider& AProvider) const
{
    // One refused record ends the whole save with its message: nothing of a card is written in part.
    AProvider.Events.OnUpdateError = UniversalProvUpdateError;
    TUpdateHandler handler;
    // A catalogue row that names an unknown handler fails here, while the provider is being set
    // up, and not at the first save.
    if (ARow.Handler) {
        handler = FindUpdateHandler(QString::fromLatin1(ARow.Handler));
        if (!handler)
            throw EOrmelError(
                QStringLiteral("Провайдер \"%1\": нет обработчика \"%2\"").arg(AProvider.Name(), QLatin1String(ARow.Handler)));
    }
    // A named handler takes precedence for the step before each record, but the kit's row still
    // supplies the batch, period and apply events further down.
    const THandlerRow* kind = FindHandlerRow(QString::fromLatin1(ARow.Provider));
    if (kind && !handler) {
        handler = [kind](TUpdateRecordContext& c) { RunHandlerRow(*kind, c); };
        // the kit's stamps leave only the key in the where of the generated statements
        if (kind->Kind != hkCode)
            AProvider.UpdateMode = db::TUpdateMode::upWhereKeyOnly;
    }
    if (handler) {
        // The handler acts for the module the session is attached to when the change arrives.
        AProvider.Events.BeforeUpdateRecord = [&AComponents, &ARow, handler](db::TDataSetProvider&, db::IProviderDataSet&,
                                                  db::TDeltaDataSet& ADelta, db::TUpdateKind AKind, bool& AApplied) {
            TUpdateRecordContext c {AComponents.Module(), ARow, ADelta, AKind};
            handler(c);
            // A handler that changes a field leaves the record in edit state, so it is posted
            // before the provider goes on with it.
            if (ADelta.State() == db::dsEdit || ADelta.State() == db::dsInsert)
                ADelta.Post();
            // True means that the handler has written the record itself, as the procedure calls
            // do.
            AApplied = c.Applied;
        };
    }
    AProvider.BatchInserts = kind && kind->BatchInserts;
    if (kind && kind->BatchTable)
        AProvider.Events.BatchInsertTable = [&AComponents, kind](db::TDataSetProvider&) {
            // With no module the name is empty, which is also what UppJournalBatchTable answers
            // outside an import.
            TDM* m = AComponents.Module();
            return m ? kind->BatchTable(*m, *kind) : QString();
        };
    if (kind && kind->AfterRecord)
        AProvider.Events.AfterUpdateRecord = [&AComponents, &ARow, kind](db::TDataSetProvider&, db::IProviderDataSet&,
                                                 db::TDeltaDataSet& ADelta, db::TUpdateKind AKind) {
            // Applied is not passed back from this context: the record has been dealt with by now.
            TUpdateRecordContext c {AComponents.Module(), ARow, ADelta, AKind};
            kind->AfterRecord(c, *kind);
            if (ADelta.State() == db::dsEdit || ADelta.State() == db::dsInsert)
                ADelta.Post();
        };
    // periods are compared once the rights allowed the change, before anything of it is written
    if (kind)
        AProvider.Events.BeforeApplyDelta = [&AComponents, kind, rights = AProvider.Events.BeforeApplyDelta](
                                                db::TDataSetProvider& AProv, const db::TDelta& ADelta) {
            // The earlier BeforeApplyDelta is copied into the closure before this one replaces it,
            // so it has to be set before AttachSaves runs. If it throws, the periods are not
            // looked at.
            if (rights)
                rights(AProv, ADelta);
            if (TDM* m = AComponents.Module())
                CheckDatedPeriods(*m, *kind, ADelta);
        };
    if (kind && kind->BeforeApply)
        AProvider.Events.BeforeApplyUpdates = [&AComponents, kind](db::TDataSetProvider&, Variant&) {
            if (TDM* m = AComponents.Module())
                kind->BeforeApply(*m, *kind);
        };
    if (kind && kind->AfterApply)
        AProvider.Events.AfterApplyUpdates = [&AComponents, kind](db::TDataSetProvider&, Variant&) {
            if (TDM* m = AComponents.Module())
                kind->AfterApply(*m, *kind);
        };
}

} // namespace

const IProviderBehaviour& ServerProviderBehaviour()
{
    // Built on the first call and shared by all callers, which works because the class holds no
    // state.
    static const TServerProviderBehaviour behaviour;
    return behaviour;
}

} // namespace ormel::server

/*
 * Helpers over datasets for the client: locating a row, bookmarks, posting, cancelling, the test
 * for unsaved changes, and copying field definitions. Work on a master with its details goes
 * through GetDetailDataSetList, which gives one level, and the callers recurse to reach the deeper
 * ones. Messages go out through the shared DSMessageProc. The locating functions return false on
 * failure and the bookmark helpers swallow errors, while posting lets exceptions through to the
 * caller.
 */
#include "client/foundation/DSUnit.h"

#include "shared/OrmelBaseDataSet.h"
#include "shared/OrmelQuery.h"

namespace ormel::client {

using namespace ormel::db;

TDSMessageProc DSMessageProc;

namespace {
void Show(TDSMessageKind kind, const QString& text)
{
    // Without a handler the text is dropped; callers still learn the outcome from the return
    // value.
    if (DSMessageProc)
        DSMessageProc(kind, text);
}

bool Editing(const TDataSet* ds)
{
    return ds->State() == dsEdit || ds->State() == dsInsert;
}

// Locating by key: the part both key kinds share (steps 3 to 5).
bool LocateKey(TDataSet* ds, const QString& fieldName, const Variant& key, const QString& keyText, bool current,
    TLocateOptions options, const QString& message, bool showMessage)
{
    try {
        // Already on the wanted row: no search is run and the cursor and controls stay untouched.
        if (current)
            return true;
        auto* base = dynamic_cast<ormel::shared::IOrmelBaseDataSet*>(ds);
        if (!base)
            throw EOrmelError(QStringLiteral("Набор данных не поддерживает IOrmelBaseDataSet"));
        // Events and controls stay off while the cursor moves; both the normal path and the catch
        // below turn them on again, or the dataset would remain silent.
        base->DisableControlsAndEvents();
        try {
            bool found = ds->Locate(fieldName, key, options);
            if (!found) {
                if (showMessage)
                    Show(dmkWarning,
                        message.isEmpty() ? QStringLiteral("Запись с кодом ") + keyText + QStringLiteral(" не найдена!")
                                          : message);
                // A failed search leaves the cursor on the first row, not where it was, so a
                // caller needing the old position must keep a bookmark.
                ds->First();
            }
            base->EnableControlsAndEvents();
            return found;
        } catch (...) {
            base->EnableControlsAndEvents();
            // Passed on to the outer handler, which turns a standard exception into a warning and
            // false.
            throw;
        }
    } catch (const std::exception& e) {
        if (showMessage)
            Show(dmkWarning, QStringLiteral("Ошибка поиска записи с кодом ") + keyText + QLatin1Char('\n') + ErrorText(e));
        return false;
    }
}
} // namespace

void FreeBookmarkSafe(TDataSet* ADataSet, TBookmark& ABookmark)
{
    try {
        if (ADataSet && ABookmark.Assigned())
            ADataSet->FreeBookmark(ABookmark);
    } catch (...) {
    }
}

void GotoBookmarkSafe(TDataSet* ADataSet, TBookmark& ABookmark, bool AFree)
{
    try {
        // The emptiness test comes first because it also covers a null or closed dataset, which
        // must not be asked about a bookmark.
        if (!IsDataSetEmpty(ADataSet) && ABookmark.Assigned() && ADataSet->BookmarkValid(ABookmark))
            ADataSet->GotoBookmark(ABookmark);
        if (ADataSet && AFree)
            FreeBookmarkSafe(ADataSet, ABookmark);
    } catch (...) {
    }
}

void SetDataSourceDataSet(TDataSource* ASource, TDataSet* ADataSet)
{
    if (ASource && ASource->DataSet() != ADataSet)
        ASource->SetDataSet(ADataSet);
}

bool IsDataSetModified(TDataSet* ADataSet)
{
    if (!ADataSet || !ADataSet->Active())
        return false;
    // a query writes its posts into its records at once and keeps no cache: only an open edit is unsaved
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet))
        return Editing(q) && q->Modified();
    // A dataset that is neither a query nor a client dataset is reported as unmodified.
    auto* cds = dynamic_cast<TClientDataSet*>(ADataSet);
    if (!cds)
        return false;
    // Posted changes wait in the change log and are counted; an edit not yet posted is not in that
    // count, so it is tested by itself.
    if (cds->ChangeCount() > 0 || (Editing(cds) && cds->Modified()))
        return true;
    for (TClientDataSet* nested : cds->NestedDataSets())
        if (IsDataSetModified(nested))
            return true;
    // The recursion makes a master modified when a detail at any depth is, provided the datasets
    // on the way are active.
    for (TDataSet* d : GetDetailDataSetList(cds))
        if (IsDataSetModified(d))
            return true;
    return false;
}

bool IsDataSetEmpty(TDataSet* ADataSet)
{
    try {
        if (!ADataSet || !ADataSet->Active())
            return true;
        // A first row being inserted counts as content, though nothing is posted yet. A null or
        // closed dataset, or one that raises, counts as empty.
        return ADataSet->Bof() && ADataSet->Eof() && ADataSet->State() != dsInsert;
    } catch (...) {
        return true;
    }
}

QString ReconcileErrorMsgText(TDataSet* ADataSet, const QString& AError, const QString& ADataSetName, const QString& AOwnerName)
{
    QString label = ADataSetName;
    if (label.isEmpty() && ADataSet)
        label = ADataSet->Name();
    // The last resort when neither the caller nor the dataset has a name: an owner "CardFrm" gives
    // "CardFrm( Owner)".
    if (label.isEmpty())
        label = AOwnerName + QStringLiteral("( Owner)");
    return AError + QStringLiteral("\nНабор данных: ") + label
        + QStringLiteral("\n\nСохранение не выполнено!\nИсправьте ошибку и попробуйте снова");
}

void ShowReconcileErrorMsg(TClientDataSet* ADataSet, const EReconcileError& E, TUpdateKind, const QString& ADataSetName,
    TReconcileAction&, const QString& AOwnerName)
{
    // Only shows the text. The update kind is not used and the action is left as the caller set
    // it.
    Show(dmkError, ReconcileErrorMsgText(ADataSet, E.Message(), ADataSetName, AOwnerName));
}

std::vector<TDataSet*> GetDetailDataSetList(TDataSet* ADataSet)
{
    std::vector<TDataSet*> r;
    auto* cds = dynamic_cast<TClientDataSet*>(ADataSet);
    if (!cds)
        return r;
    for (TClientDataSet* n : cds->NestedDataSets())
        r.push_back(n);
    // A nested dataset may also be among the details; listing it once keeps callers from handling
    // it twice. Nested ones come first.
    for (TDataSet* d : cds->GetDetailDataSets())
        if (std::find(r.begin(), r.end(), d) == r.end())
            r.push_back(d);
    return r;
}

bool LocateByID(TDataSet* ADataSet, int AID, const QString& AFieldName, const QString& AMessage, bool AShowMessage)
{
    if (IsDataSetEmpty(ADataSet))
        return false;
    // 0 is a real key only in the cities' reference book
    if (AID == 0 && !ADataSet->Name().contains(QLatin1String("SpGorodCDS")))
        return false;
    bool current = false;
    try {
        // A missing field raises here, before any search, and is reported as a search error.
        current = ADataSet->FieldByName(AFieldName).AsInteger() == AID;
    } catch (const EOrmelError& e) {
        if (AShowMessage)
            Show(dmkWarning,
                QStringLiteral("Ошибка поиска записи с кодом ") + QString::number(AID) + QLatin1Char('\n') + e.Message());
        return false;
    }
    // Options 0 ask for a plain match; the number is passed again as text for the messages.
    return LocateKey(ADataSet, AFieldName, Variant(int32_t(AID)), QString::number(AID), current, 0, AMessage, AShowMessage);
}

bool LocateByCode(TDataSet* ADataSet, const QString& ACode, const QString& AFieldName, const QString& AMessage, bool AShowMessage)
{
    // Trimmed before the comparison and the search: " 12 " looks for "12", and blanks alone find
    // nothing.
    const QString code = ACode.trimmed();
    if (IsDataSetEmpty(ADataSet) || code.isEmpty())
        return false;
    bool current = false;
    try {
        // This comparison is case-sensitive while the search below is not: on a row "ab1" with the
        // code "AB1" the search still runs, and may find that same row.
        current = ADataSet->FieldByName(AFieldName).AsString() == code;
    } catch (const EOrmelError& e) {
        if (AShowMessage)
            Show(dmkWarning, QStringLiteral("Ошибка поиска записи с кодом ") + code + QLatin1Char('\n') + e.Message());
        return false;
    }
    return LocateKey(ADataSet, AFieldName, Variant(code), code, current, loCaseInsensitive, AMessage, AShowMessage);
}

void PostDataSetWithDetails(TDataSet* ADataSet)
{
    if (!ADataSet || !dynamic_cast<TClientDataSet*>(ADataSet))
        return;
    // Details are posted before their master, to the deepest level. A failing Post stops the walk,
    // with the datasets before it already posted.
    for (TDataSet* d : GetDetailDataSetList(ADataSet))
        PostDataSetWithDetails(d);
    if (Editing(ADataSet))
        ADataSet->Post();
}

void CancelDataSetWithDetails(TDataSet* ADataSet)
{
    if (!ADataSet || !dynamic_cast<TClientDataSet*>(ADataSet))
        return;
    // The same walk as for posting, but it drops only open edits; changes already posted to the
    // log stay.
    for (TDataSet* d : GetDetailDataSetList(ADataSet))
        CancelDataSetWithDetails(d);
    if (Editing(ADataSet))
        ADataSet->Cancel();
}

void EditDataSet(TDataSet* ADataSet)
{
    // Calling it again during an edit or insert does nothing, so it can stand before each
    // assignment.
    if (ADataSet && !Editing(ADataSet))
        ADataSet->Edit();
}

void SetFieldValue(TField* AField, const Variant& AValue)
{
    // AField must not be null. The dataset is put into edit first, and the record is left
    // unposted.
    EditDataSet(AField->DataSet());
    AField->SetValue(AValue);
}

void CancelDataSetUpdates(TDataSet* ADataSet)
{
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet)) {
        try {
            // A query can give up only its open edit, as its earlier posts are already in its
            // records.
            if (q->Active() && Editing(q))
                q->Cancel();
        } catch (...) {
        }
        return;
    }
    auto* cds = dynamic_cast<TClientDataSet*>(ADataSet);
    if (!cds)
        return;
    try {
        // Each nested call catches its own errors, so one detail that fails does not keep the
        // others or the master from being cancelled.
        for (TDataSet* d : GetDetailDataSetList(cds))
            CancelDataSetUpdates(d);
        if (cds->Active())
            cds->CancelUpdates();
    } catch (...) {
    }
}

void OpenDetailDataSets(TDataSet* ADataSet)
{
    if (!ADataSet || !ADataSet->Active())
        return;
    for (TDataSet* d : GetDetailDataSetList(ADataSet)) {
        // Opened before the recursion, which turns back at a closed dataset.
        d->Open();
        OpenDetailDataSets(d);
    }
}

ormel::db::TField& CopyField(const ormel::db::TField& ASource, ormel::db::TDataSet& ATarget, const QString& AName,
    const TFieldCopy& AHow, std::optional<ormel::db::TFieldKind> AKind)
{
    ormel::db::TField& f = ATarget.AddField(AName, ASource.DataType(), ASource.Size(), AKind.value_or(ASource.FieldKind()));
    f.SetPrecision(ASource.Precision());
    // A label equal to the field name is passed as empty: copying "NAME" as "OWNER_NAME" then does
    // not carry the old name along as a caption.
    f.SetDisplayLabel(ASource.DisplayLabel() == ASource.FieldName() ? QString() : ASource.DisplayLabel());
    f.SetDisplayFormat(ASource.DisplayFormat());
    f.SetEditFormat(ASource.EditFormat());
    f.SetEditMask(ASource.EditMask());
    f.SetDisplayWidth(ASource.DisplayWidth());
    f.SetOrigin(ASource.Origin());
    f.SetRequired(ASource.Required());
    f.SetVisible(ASource.Visible());
    f.Tag = ASource.Tag;
    if (AHow.ReadOnly)
        f.SetReadOnly(ASource.ReadOnly());
    if (AHow.ProviderFlags)
        f.SetProviderFlags(ASource.ProviderFlags());
    f.SetKeyFields(ASource.KeyFields());
    // The copy refers to the same lookup dataset as the source, which must therefore outlive its
    // use by both fields.
    f.SetLookupDataSet(ASource.LookupDataSet());
    f.SetLookupKeyFields(ASource.LookupKeyFields());
    f.SetLookupResultField(ASource.LookupResultField());
    if (AHow.Events) {
        f.OnChange = ASource.OnChange;
        f.OnSetText = ASource.OnSetText;
        f.OnGetText = ASource.OnGetText;
        f.OnValidate = ASource.OnValidate;
    }
    return f;
}

void CopyMissingFields(ormel::db::TDataSet* ADest, ormel::db::TDataSet* ASource)
{
    if (!ADest || !ASource)
        return;
    // Dataset fields and names the target already has are skipped, so a second call adds nothing.
    // The added fields are calculated, whatever their kind in the source.
    for (const ormel::db::TField* src : ASource->Fields())
        if (src->DataType() != TFieldType::ftDataSet && !ADest->FindField(src->FieldName()))
            CopyField(*src, *ADest, src->FieldName(), TFieldCopy {}, ormel::db::TFieldKind::fkCalculated);
}

} // namespace ormel::client

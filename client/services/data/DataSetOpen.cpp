/*
 * Opens, reopens and positions datasets. OpenDataSetIfClosed, FollowMasterRow,
 * OpenDataSetWithParam and RefreshGridDataSet all reopen through RefreshDataSet, which asks about
 * unsaved changes, adapts the SQL text to a grid, closes, opens and puts the cursor back. A detail
 * that holds changes must not be closed, so AddMasterRows appends the rows of a further master to
 * it instead. MastersRead remembers which masters were added to which dataset; FollowMasterRow and
 * ShowRowsOfKey drop that memory before they read the dataset anew.
 */
#include "client/services/data/DataSetOpen.h"

#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/ProviderMissing.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/ExtraFieldColumns.h"
#include "client/services/data/GridSql.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "shared/OrmelQuery.h"
#include "ui/DataSetModel.h"
#include "ui/DataSetProxy.h"
#include "ui/Dialogs.h"
#include "ui/OrmelGrid.h"

#include <unordered_map>
#include <unordered_set>

namespace ormel::client::services {

namespace {

// Looks at the current record only and does not move the cursor. An empty dataset or a null key
// never matches, not even for AID 0.
bool CurrentHasKey(db::TDataSet* ADataSet, db::TField* AKey, int AID)
{
    return !ADataSet->IsEmpty() && !AKey->IsNull() && AKey->AsInteger() == AID;
}

} // namespace

// A dataset that is already open is left as it stands and counts as success. A closed one is
// reopened with ID 0, which LocateByIDPaged takes as "stay", so even with ALocate the cursor
// remains where the open put it.
bool OpenDataSetIfClosed(db::TDataSet* ADataSet, bool ALocate, bool AOpenDetails)
{
    if (!ADataSet)
        return false;
    bool r = true;
    if (!ADataSet->Active())
        r = RefreshDataSet(ADataSet, ALocate, 0, true, 0);
    // The details are opened even if the dataset itself was open before the call.
    if (AOpenDetails && ADataSet->Active() && IsOrmelClientDataSet(ADataSet))
        OpenDetailDataSets(ADataSet);
    return r;
}

namespace {

// The masters whose rows a detail holding changes has read besides its first (a detail read again
// from the server starts over).
std::unordered_map<const db::TClientDataSet*, std::unordered_set<int>>& MastersRead()
{
    static std::unordered_map<const db::TClientDataSet*, std::unordered_set<int>> m;
    return m;
}

// The rows of another master read into a detail whose changes must stay: they join it as read, not as
// changes, and its master range shows them with their master.
void AddMasterRows(db::TClientDataSet& ADetail, const QString& AParamName, int AMasterID)
{
    // The parameter keeps naming the first master, whose rows came with the ordinary read, so that
    // master is skipped, as are key 0 and a master already in the set. With the parameter at 5,
    // calls for 7, 7 and 5 read once, for 7. The insert stands last in the condition so that 0 and
    // the first master are not recorded.
    std::unordered_set<int>& read = MastersRead()[&ADetail];
    const db::TParam& first = ADetail.Params().ParamByName(AParamName);
    if (AMasterID == 0 || (!first.Value().IsEmptyOrNull() && first.Value().AsInteger() == AMasterID)
        || !read.insert(AMasterID).second)
        return;
    // A second dataset with the same provider and parameters, apart from the key, does the
    // reading, so the detail stays open and keeps its changes.
    TOrmelClientDataSet rows;
    rows.SetRemoteServer(ADetail.RemoteServer());
    rows.SetProviderName(ADetail.ProviderName());
    rows.Params() = ADetail.Params();
    rows.Params().ParamByName(AParamName).SetValue(Variant(int32_t(AMasterID)));
    rows.Open();
    if (rows.IsEmpty())
        return;
    ADetail.DisableControls();
    SwitchOffEvents(&ADetail);
    const bool logged = ADetail.LogChanges();
    // With logging on, the appended rows would count as changes, and ChangeCount is what
    // FollowMasterRow and ShowRowsOfKey go by to tell whether there is unsaved work.
    ADetail.SetLogChanges(false);
    try {
        for (rows.First(); !rows.Eof(); rows.Next()) {
            ADetail.Append();
            for (db::TField* f : ADetail.Fields()) {
                const db::TField* from = rows.FindField(f->FieldName());
                if (!from || f->Calculated() || f->Lookup())
                    continue;
                // Read-only is lifted for this one assignment and then put back as it was, since a
                // read-only field has to receive its value here too.
                const bool readOnly = f->ReadOnly();
                f->SetReadOnly(false);
                f->SetValue(from->Value());
                f->SetReadOnly(readOnly);
            }
            ADetail.Post();
        }
    } catch (...) {
        // A half-filled row is cancelled while logging is still off; only then are logging, events
        // and controls restored and the error passed on.
        if (ADetail.State() == db::dsInsert)
            ADetail.Cancel();
        ADetail.SetLogChanges(logged);
        SwitchOnEvents(&ADetail);
        ADetail.EnableControls();
        throw;
    }
    ADetail.SetLogChanges(logged);
    SwitchOnEvents(&ADetail);
    ADetail.EnableControls();
    // The appends left the cursor on the last added row.
    ADetail.First();
}

} // namespace

// Has three outcomes: the master is already the one in the parameter and nothing happens, the
// detail holds changes and the rows are added beside them, or the detail is closed and read again.
// With the parameter at 5, a call for 5 returns at once, and a call for 7 adds or rereads
// depending on ChangeCount. A null parameter counts as another master.
void FollowMasterRow(db::TDataSet* ADetail, const QString& AParamName, int AMasterID)
{
    auto* c = dynamic_cast<db::TClientDataSet*>(ADetail);
    if (!c || c->DataSetField())
        return;
    const db::TParam* p = c->Params().FindParam(AParamName);
    if (!p)
        return;
    const bool other = p->Value().IsEmptyOrNull() || p->Value().AsInteger() != AMasterID;
    if (c->Active() && !other)
        return;
    if (c->Active() && c->ChangeCount() != 0) {
        // a re-read would drop the changes of the rows of the masters shown before; the rows of this
        // master are read beside them (a detail without a master range keeps what it shows)
        if (c->MasterSource() && c->State() == db::dsBrowse)
            AddMasterRows(*c, AParamName, AMasterID);
        return;
    }
    MastersRead().erase(c);
    // closed first, so that the detail keeps the order its master link is on
    c->Close();
    c->Params().ParamByName(AParamName).SetValue(Variant(int32_t(AMasterID)));
    RefreshDataSet(c, false, 0, true, 0);
}

// True means that the dataset was reopened and the reopen succeeded. One that is already open with
// AValue is left alone and gives false, just as a failure does, so callers must not read false as
// an error alone.
bool OpenDataSetWithParam(
    db::TDataSet* ADataSet, const Variant& AValue, const QString& AParamName, bool AForce, bool AOpenDetails)
{
    if (!ADataSet)
        return false;
    bool r = false;
    try {
        // A linked dataset with one of these two fields gets its rows through the master link: it
        // is reopened without its parameter being set, and AValue and AParamName play no part.
        if (ADataSet->MasterSource()
            && (ADataSet->FindField(QStringLiteral("SpAdrType_ID")) || ADataSet->FindField(QStringLiteral("SpBank_ID")))) {
            if (AForce || !ADataSet->Active()) {
                ADataSet->Close();
                r = RefreshDataSet(ADataSet, false, 0, true, 0);
            }
        } else {
            db::TParams* params = nullptr;
            if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet))
                params = &c->Params();
            else if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet))
                params = &q->Params();
            db::TParam* p = params ? params->FindParam(AParamName) : nullptr;
            // An equal value on an open dataset saves the trip to the server. A dataset of neither
            // class above has no parameters to compare and is therefore reopened on each call.
            if (AForce || !ADataSet->Active() || !p || !(p->Value() == AValue)) {
                ADataSet->SetIndexName(QString());
                ADataSet->Close();
                if (params)
                    params->ParamByName(AParamName).SetValue(AValue);
                r = RefreshDataSet(ADataSet, false, 0, true, 0);
            }
        }
    } catch (const std::exception&) {
        r = false;
    }
    if (AOpenDetails && ADataSet->Active())
        OpenDetailDataSets(ADataSet);
    return r;
}

// AParamName serves both as the query parameter and as the field name in the filter, so the two
// must be the same: "Main_ID" with key 7 filters by "Main_ID = 7".
void ShowRowsOfKey(db::TClientDataSet& ACopy, const QString& AParamName, int AKey)
{
    if (ACopy.Active() && ACopy.ChangeCount() > 0) {
        // the filter first: the rows read beside join under it
        ACopy.SetFilter(AParamName + QStringLiteral(" = ") + QString::number(AKey));
        ACopy.SetFiltered(true);
        // Adding rows means appending to the copy, so it waits for browse state; a row being
        // edited is not disturbed, and the filter alone is changed.
        if (ACopy.State() == db::dsBrowse)
            AddMasterRows(ACopy, AParamName, AKey);
        return;
    }
    // Without changes the copy is read for this key alone, so the filter is not needed. The reopen
    // is forced, as the parameter may already hold AKey while the copy was last shown under
    // another filter.
    MastersRead().erase(&ACopy);
    ACopy.SetFiltered(false);
    OpenDataSetWithParam(&ACopy, Variant(int32_t(AKey)), AParamName, true);
}

bool RefreshDataSet(db::TDataSet* ADataSet, bool ALocate, int AQueryKind, bool AAskIfModified, int AID)
{
    return RefreshDataSet(ADataSet, ALocate, AQueryKind, nullptr, AAskIfModified, AID);
}

namespace {

// The grid's sorted columns as the fields they show, in sort order.
std::vector<TSortColumn> SortedColumns(ui::TOrmelGridDBTableView& AView)
{
    std::vector<TSortColumn> r;
    // A sorted column with no field behind it is left out.
    for (const auto& c : AView.DataController().SortColumns())
        if (db::TField* f = AView.Model().Field(c.Column))
            r.push_back({f->FieldName(), c.Order == Qt::DescendingOrder});
    return r;
}

// A dataset without command text, or whose "Parent" is missing or null, counts as no.
bool HasParentOne(db::TDataSet* ADataSet)
{
    auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet);
    if (!c || c->CommandText().isEmpty())
        return false;
    const db::TParam* p = c->Params().FindParam(QStringLiteral("Parent"));
    return p && !p->Value().IsEmptyOrNull() && p->Value().AsInteger() == 1;
}

} // namespace

// The order of steps matters: the question comes before anything is touched, the sorting and the
// SQL are taken from the dataset while it is open, and the key is noted before the close. The
// result is false when the user declines or the reopen fails. After a refusal the dataset is still
// open, after a failure it may be closed, and RefreshGridDataSet tells the two apart by that.
bool RefreshDataSet(
    db::TDataSet* ADataSet, bool ALocate, int AQueryKind, ui::TOrmelGridDBTableView* AView, bool AAskIfModified, int AID)
{
    if (!ADataSet)
        return false;
    THourGlass hg;
    if (AAskIfModified && IsOrmelClientDataSet(ADataSet) && IsDataSetModified(ADataSet)
        && AskButtons(QStringLiteral("Набор данных имеет несохраненные изменения!\r\nПри продолжении операции все изменения "
                                     "будут потеряны!\r\nПродолжить выполнение операции?"),
               ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
        return false;
    // the grid forgets its sorting when its dataset closes
    const std::vector<TSortColumn> sorted = AView && AView->OnSortingChanged ? SortedColumns(*AView) : std::vector<TSortColumn>();
    SwitchOffEvents(ADataSet);
    bool ok = true;
    int id = AID;
    try {
        // the view's columns and the sorting's expressions are read from the open dataset's fields
        if (AView && AQueryKind != 15 && AQueryKind != 26)
            if (const QString sql = GetDataSetSQL(ADataSet); !sql.isEmpty())
                SetDataSetSQL(ADataSet, OptimizeGridQueryFields(sql, AQueryKind, AView, ADataSet));
        // the registered query's column expressions sort the list
        if (!sorted.empty())
            ApplyGridSortingToSQL(
                sorted, *ADataSet, AQueryKind, QString(), RegisteredSysQuerySQL(AQueryKind), SortExpressionTable());
        // The current record's key takes precedence over AID: open on row 12 with AID 40, the
        // dataset comes back on 12. AID is used when the dataset was closed or empty or has no ID
        // field. A null ID becomes 0, which means no locating.
        if (ADataSet->Active()) {
            if (!ADataSet->IsEmpty())
                if (db::TField* f = ADataSet->FindField(QStringLiteral("ID")))
                    id = f->IsNull() ? 0 : f->AsInteger();
            if (IsOrmelClientDataSet(ADataSet))
                ADataSet->SetIndexName(QString());
            ADataSet->Close();
        }
        // Done after the close and before the open, so that the changed text is the one the server
        // gets.
        if (!AView && IsOrmelClientDataSet(ADataSet) && HasParentOne(ADataSet))
            NullMoreFieldsInSQL(ADataSet);
        ADataSet->Open();
        if (AQueryKind == 26)
            for (db::TField* f : ADataSet->Fields())
                f->SetReadOnly(false);
        // When the record is gone or not reached, the cursor goes to the first row rather than
        // staying where the search ended.
        if (ALocate && !LocateByIDPaged(ADataSet, id, 0, QStringLiteral("ID")))
            ADataSet->First();
        if (ALocate && AView && AView->selectionModel())
            AView->selectionModel()->clearSelection();
    } catch (const EProviderMissing& e) {
        // Caught ahead of std::exception, so that its own message appears without the text about
        // the connection.
        ShowWarning(e.Message());
        ok = false;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка соединения с сервером!\r\nНабор данных") + ADataSet->Name() + QStringLiteral("\r\n")
            + QString::fromUtf8(e.what()));
        ok = false;
    }
    // Reached after success and after a reported failure alike, since the handlers above do not
    // rethrow.
    SwitchOnEvents(ADataSet);
    return ok;
}

// The counterpart of RestoreDataSetPosition. With ADisableControls the events stay off after the
// return until the restore is called with AEnableControls, so the two flags must agree. AID is 0
// when there is no current record or its key is null.
void SaveDataSetPosition(db::TDataSet* ADataSet, int& AID, QString& AFilterText, bool& AFiltered, bool ADisableControls)
{
    OpenDataSetIfClosed(ADataSet);
    db::TField* f = ADataSet->FindField(QStringLiteral("ID"));
    AID = f && !ADataSet->IsEmpty() && !f->IsNull() ? f->AsInteger() : 0;
    AFilterText = ADataSet->Filter();
    AFiltered = ADataSet->Filtered();
    if (ADisableControls)
        SwitchOffEvents(ADataSet);
}

// The filter is restored before the search, so that the record is looked for among the same rows
// as when the position was saved. A record that has gone since gives no message and leaves the
// cursor on the first row.
void RestoreDataSetPosition(db::TDataSet* ADataSet, int AID, const QString& AFilterText, bool AFiltered, bool AEnableControls)
{
    OpenDataSetIfClosed(ADataSet);
    if (!AFiltered)
        ADataSet->SetFiltered(false);
    if (ADataSet->Filter() != AFilterText)
        ADataSet->SetFilter(AFilterText);
    if (ADataSet->Filtered() != AFiltered)
        ADataSet->SetFiltered(AFiltered);
    FindRecordByID(ADataSet, AID, QStringLiteral("ID"), false);
    if (AEnableControls)
        SwitchOnEvents(ADataSet);
}

bool LocateByIDPaged(db::TDataSet* ADataSet, int AID, int AMaxSteps, const QString& AKeyField)
{
    if (!ADataSet->Active())
        ADataSet->Open();
    db::TField* key = ADataSet->FindField(AKeyField);
    if (!key) {
        ShowWarning(
            QStringLiteral("Ошибка поиска значения в наборе данных.\r\nПоле ") + AKeyField + QStringLiteral(" не найдено "));
        return false;
    }
    // A key of 0 or less means there is nothing to look for; it counts as success without moving
    // the cursor.
    if (AID <= 0 || CurrentHasKey(ADataSet, key, AID))
        return true;
    const int maxSteps = AMaxSteps == 0 ? 256 : AMaxSteps;
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    // A loaded count below the packet size means that the whole list has arrived, and an ordinary
    // search will do. With packets of 100, 60 loaded rows go to FindRecordByID, while 100 are
    // walked row by row, because further rows may still have to be fetched.
    if (cds && cds->PacketRecords() != -1 && cds->PacketRecords() > 0 && cds->RecordCount() >= cds->PacketRecords()) {
        // The next row is tried before the walk restarts from the top.
        ADataSet->Next();
        if (!ADataSet->Eof() && CurrentHasKey(ADataSet, key, AID))
            return true;
        ADataSet->First();
        // First already provides one row, so 256 rows to examine take 255 moves.
        const int64_t limit = maxSteps < 0 ? 999999998 : maxSteps - 1;
        for (int64_t step = 0; !CurrentHasKey(ADataSet, key, AID) && step < limit; ++step) {
            ADataSet->Next();
            if (ADataSet->Eof())
                break;
        }
    } else {
        FindRecordByID(ADataSet, AID, AKeyField, false);
    }
    // Judged by the record itself: a walk that ran into the limit or the end gives false and
    // leaves the cursor where it stopped.
    return CurrentHasKey(ADataSet, key, AID);
}

// Works in one of two ways. With ATableName the database answers and ADataSet is not used, so it
// may be null; for table "Doc", the default key field and AID 7 the text is "select case when
// exists(select ID from Doc where ID = :ID) then 1 else 0 end" with 7 bound. Without it the
// dataset is opened if necessary and its cursor moved.
bool FindRecordByID(db::TDataSet* ADataSet, int AID, const QString& AKeyField, bool AShowMessage, const QString& AMessage,
    const QString& ATableName, const QString& AWhere)
{
    bool found = false;
    try {
        if (!ATableName.isEmpty()) {
            CheckSQLIdentifier(ATableName);
            CheckSQLIdentifier(AKeyField);
            QString sql = QStringLiteral("select case when exists(select ID from ") + ATableName + QStringLiteral(" where ")
                + AKeyField + QStringLiteral(" = :ID");
            if (!AWhere.trimmed().isEmpty())
                sql += QStringLiteral(" and ") + AWhere;
            sql += QStringLiteral(") then 1 else 0 end");
            found = GetSQLInt(sql, {{QStringLiteral("ID"), Variant(int32_t(AID))}}) == 1;
        } else {
            if (!ADataSet)
                return false;
            // A failure of this first open is ignored, because RefreshDataSet tries again below
            // and shows the warning.
            if (!ADataSet->Active() && IsOrmelClientDataSet(ADataSet)) {
                try {
                    ADataSet->Open();
                } catch (const std::exception&) {
                }
            }
            if (!ADataSet->Active())
                RefreshDataSet(ADataSet, false, 0, true, 0);
            if (IsDataSetEmpty(ADataSet))
                return false;
            // Key 0 means no record, except in datasets with one of these names, where a row with
            // key 0 is searched for like any other.
            if (AID == 0 && !ADataSet->Name().contains(QLatin1String("SpGorodCDS"))
                && !ADataSet->Name().contains(QLatin1String("AdrCDS")))
                return false;
            db::TField* key = ADataSet->FindField(AKeyField);
            SwitchOffEvents(ADataSet);
            try {
                // The current row is checked first, so a cursor that is already right does not
                // move. An unsuccessful search ends on the first row.
                if (key && !key->IsNull() && key->AsInteger() == AID)
                    found = true;
                else if (ADataSet->Locate(AKeyField, Variant(int32_t(AID))))
                    found = true;
                else
                    ADataSet->First();
            } catch (...) {
                SwitchOnEvents(ADataSet);
                throw;
            }
            SwitchOnEvents(ADataSet);
        }
    } catch (const std::exception& e) {
        if (AShowMessage)
            ShowWarning(QStringLiteral("Ошибка поиска записи с кодом %1\r\n").arg(AID) + QString::fromUtf8(e.what()));
        return false;
    }
    // Speaks only after a completed search; the early returns above give false without a message
    // even with AShowMessage.
    if (!found && AShowMessage)
        ShowWarning(AMessage.isEmpty() ? QStringLiteral("Запись с кодом %1 не найдена!").arg(AID) : AMessage);
    return found;
}

// Fills Recno from ID only where Recno is 0 and ID is not, and puts the row into edit only then.
// Errors are swallowed, and the row is not posted here.
void SetRecNoFromID(db::TDataSet* ADataSet)
{
    try {
        if (IsDataSetEmpty(ADataSet))
            return;
        db::TField* recNo = ADataSet->FindField(QStringLiteral("Recno"));
        db::TField* id = ADataSet->FindField(QStringLiteral("ID"));
        if (!recNo || !id || recNo->AsInteger() != 0 || id->AsInteger() == 0)
            return;
        EditDataSet(ADataSet);
        recNo->SetAsInteger(id->AsInteger());
    } catch (const std::exception&) {
    }
}

// Copies the current row of ASource over the current row of ATarget, matching fields by name. The
// target's fields lead, so a field that the source lacks keeps its value. The target is not posted
// here.
void CopyRecordFields(db::TDataSet* ASource, db::TDataSet* ATarget, bool AKeepChangeLogOff, bool AOnlyEmpty, bool ACopyMainParent,
    bool ACopyID, const QString& AExceptFields)
{
    // Commas around both the list and the name make whole names match: "NAME,S" becomes
    // ",NAME,S,", which contains ",S," but not ",SUM,". A blank after a comma in the list would
    // prevent the match.
    const QString except = QLatin1Char(',') + AExceptFields.trimmed() + QLatin1Char(',');
    SwitchOffEvents(ATarget);
    auto* cds = dynamic_cast<db::TClientDataSet*>(ATarget);
    // Remembers whether logging was on, so that a target whose log was already off is not switched
    // on afterwards.
    const bool logOff = AKeepChangeLogOff && cds && cds->LogChanges();
    if (logOff)
        cds->SetLogChanges(false);
    Variant oldID;
    db::TField* idField = ATarget->FindField(QStringLiteral("ID"));
    try {
        EditDataSet(ATarget);
        if (idField)
            oldID = idField->Value();
        for (db::TField* f : ATarget->Fields()) {
            const QString name = f->FieldName().toUpper();
            if (name == QLatin1String("RECNO") || name == QLatin1String("VER"))
                continue;
            // A nonzero Tag keeps a field out of the copy, whatever the flags say.
            if ((AOnlyEmpty && !f->IsNull()) || f->Tag != 0 || f->Calculated() || f->Lookup() || f->ReadOnly())
                continue;
            if ((name == QLatin1String("ID") && !ACopyID)
                || ((name == QLatin1String("MAIN_ID") || name == QLatin1String("PARENT_ID")) && !ACopyMainParent))
                continue;
            if (except.contains(QLatin1Char(',') + name + QLatin1Char(',')))
                continue;
            db::TField* src = ASource->FindField(f->FieldName());
            if (!src)
                continue;
            // A value the target field refuses is skipped, and the remaining fields are still
            // copied.
            try {
                f->SetValue(src->Value());
            } catch (const std::exception&) {
            }
        }
    } catch (...) {
        if (logOff)
            cds->SetLogChanges(true);
        SwitchOnEvents(ATarget);
        throw;
    }
    if (logOff)
        cds->SetLogChanges(true);
    SwitchOnEvents(ATarget);
    // The loop does not write ID unless ACopyID is set, so a difference here is a side effect of
    // the other assignments, and the row gets its own key back.
    if (idField && !ACopyID && !(idField->Value() == oldID)) {
        EditDataSet(ATarget);
        idField->SetValue(oldID);
    }
}

void RefreshGridDataSet(ui::TOrmelGridDBTableView* AView, int AQueryKind)
{
    db::TDataSet* ds = AView ? AView->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    int id = 0;
    if (!ds->IsEmpty())
        if (const db::TField* f = ds->FindField(QStringLiteral("ID")); f && !f->IsNull())
            id = f->AsInteger();
    THourGlass hg;
    AView->setUpdatesEnabled(false);
    SwitchOffEvents(ds);
    // RefreshDataSet rewrites the text for the view, so the old one is kept to fall back on.
    const QString before = GetDataSetSQL(ds);
    try {
        // the refresh reads the grid's sorting and closes the dataset itself: closed before, the grid
        // would have forgotten its sorting and the list come back unsorted
        try {
            // a reopen that fails says so and leaves the list closed: it comes back with the text it
            // had, without the new sorting, rather than empty
            if (!RefreshDataSet(ds, true, AQueryKind, AView, true, id) && !ds->Active() && !before.isEmpty()) {
                // A refused question also gives false but leaves the dataset open; only a closed
                // one has failed. The second try passes no view, so that the columns and sorting
                // are not written into the restored text again, and it does not repeat the
                // question.
                SetDataSetSQL(ds, before);
                RefreshDataSet(ds, true, AQueryKind, nullptr, false, id);
            }
        } catch (const std::exception&) {
            SetDataSetSQL(ds, QString()); // the provider's own query
            RefreshDataSet(ds, true, AQueryKind, AView, true, 0);
        }
    } catch (...) {
        SwitchOnEvents(ds);
        AView->setUpdatesEnabled(true);
        throw;
    }
    SwitchOnEvents(ds);
    AView->setUpdatesEnabled(true);
}

} // namespace ormel::client::services

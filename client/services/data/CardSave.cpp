/*
 * Saves and deletes a card's client datasets through the application server, and counts a
 * dataset's records. A save posts pending edits, flattens masters and details into one list, sends
 * their deltas in a single call and reconciles the answers by position in that list; a deletion
 * removes the main row and goes through the same save. Counting tries the loaded rows, then an
 * answer handed in beforehand, then the provider, then the SQL text. InstallServiceHooks makes the
 * card and count functions reachable from the UI and shared code.
 */
#include "client/services/data/CardSave.h"

#include "client/foundation/DSUnit.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/DBFiles.h"
#include "client/services/data/DataSetHelpers.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/WorkingCopies.h"
#include "shared/OrmelDBCore.h"
#include "shared/ShareKlientServerFunc.h"
#include "sql/PgSqlText.h"
#include "ui/Dialogs.h"
#include "ui/Hooks.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace ormel::client::services {

namespace {

bool IsIntegerType(TFieldType t)
{
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftWord || t == TFieldType::ftAutoInc;
}

// A missing field and a null both come back as 0, which the callers here treat as "not known" or
// "none".
int FieldInt(db::TDataSet& ADataSet, const char* AName)
{
    db::TField* f = ADataSet.FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A master before its details: the server writes new rows in this order and deletes in the reverse one.
void Gather(db::TClientDataSet* ADataSet, std::vector<db::TClientDataSet*>& AList)
{
    // A dataset reached by two paths keeps its first place in the list, so its delta is sent once.
    if (std::find(AList.begin(), AList.end(), ADataSet) == AList.end())
        AList.push_back(ADataSet);
    for (db::TDataSet* d : GetDetailDataSetList(ADataSet))
        if (auto* c = dynamic_cast<db::TClientDataSet*>(d)) {
            // The detail's pending edit is posted before its own details are walked, so that the
            // delta taken later includes it.
            PostDataSetWithDetails(c);
            Gather(c, AList);
        }
}

void CollectMessages(const std::vector<db::TUpdateError>& AErrors, QStringList& AList)
{
    for (const db::TUpdateError& e : AErrors) {
        if (!e.Message.isEmpty() && !AList.contains(e.Message))
            AList.push_back(e.Message);
        // Refusals of nested rows go into the same list, so a text repeated at another level is
        // still shown once.
        for (const auto& n : e.Nested)
            CollectMessages(n.second, AList);
    }
}

// The refusals the providers put into the returned packets, each once.
QString RefusalText(const Variant& ADeltas)
{
    QStringList list;
    if (ADeltas.IsArray())
        for (const Variant& d : ADeltas.AsArray()) {
            // The try is inside the loop: an element that does not unpack is passed over and the
            // messages of the others are still collected.
            try {
                CollectMessages(db::UnpackUpdateErrors(d), list);
            } catch (const std::exception&) { // a packet, not an answer: nothing was refused in it
            }
        }
    return list.join(QStringLiteral("\r\n"));
}

bool IsFilesDataSet(const QString& AName)
{
    return AName.startsWith(QLatin1String("_FilesCDS_")) || AName.startsWith(QLatin1String("__TransferGNGFilesCDS_"))
        || AName.startsWith(QLatin1String("_PictCDS__"));
}

std::vector<db::TClientDataSet*> ClientDataSets(const ui::TCDSArray& AArray)
{
    std::vector<db::TClientDataSet*> r;
    for (db::TDataSet* ds : AArray)
        if (auto* c = dynamic_cast<db::TClientDataSet*>(ds))
            r.push_back(c);
    return r;
}

} // namespace

// Turns a card's mode into the save kind the server call takes. Modes 3 and 4 share kind 1;
// CardDelete's mode 5 becomes 3, and ApplyCDS's mode 0 becomes 0.
int SaveKindOfMode(int AMode)
{
    switch (AMode) {
    case 2: return 2;
    case 3:
    case 4: return 1;
    case 5: return 3;
    default: return 0;
    }
}

// The returned packets are searched for refusals only on result 2. A server text "A" and a refusal
// "B" are shown as two lines, A then B; the general sentence about a rejection is used only when
// both are empty.
QString SaveFailureText(int AResult, const QString& AErStr, const Variant& ADeltas)
{
    QString why = AErStr;
    if (AResult == 2) {
        const QString refused = RefusalText(ADeltas);
        if (!refused.isEmpty())
            why = why.isEmpty() ? refused : why + QStringLiteral("\r\n") + refused;
        else if (why.isEmpty())
            why = QStringLiteral("Сервер отклонил изменения.");
    }
    return QStringLiteral("Ошибка сохранения данных!\r\n") + why + QStringLiteral("\r\n\r\nСохранение не выполнено! ");
}

// Returns true when there was nothing to save or when no dataset is left modified afterwards. A
// zero AID or AState means "not given" and is filled from the first dataset's current row.
bool ApplyCDSArray(const std::vector<db::TClientDataSet*>& ACDSArray, int AMode, int ADocs_ID, int AID, int AState)
{
    bool modified = false;
    // Every entry is posted, even after a modified one has been found: only the modified check is
    // cut short, since a row still being edited must not be left out of the save.
    for (auto it = ACDSArray.rbegin(); it != ACDSArray.rend(); ++it) {
        PostDataSetWithDetails(*it);
        modified = modified || IsDataSetModified(*it);
    }
    // An empty array leaves here as well, which is what makes front() below valid.
    if (!modified)
        return true;

    std::vector<db::TClientDataSet*> gathered;
    for (db::TClientDataSet* ds : ACDSArray)
        if (ds)
            Gather(ds, gathered);

    db::TClientDataSet* main = ACDSArray.front();
    int id = AID, state = AState;
    const bool mainHasRows = main && !IsDataSetEmpty(main);
    if (state == 0 && mainHasRows && main->FindField(QStringLiteral("SpState_ID")))
        state = FieldInt(*main, "SpState_ID");
    // A row with a non-zero Parent_ID in a dataset that has PlanEndDat is sent as state 2, unless
    // its state is already 2, 3 or 21. So state 5 under parent 40 becomes 2, while 21 stays 21.
    if (state != 2 && state != 3 && state != 21 && mainHasRows && main->FindField(QStringLiteral("Parent_ID"))
        && FieldInt(*main, "Parent_ID") != 0 && main->FindField(QStringLiteral("PlanEndDat")))
        state = 2;
    // Only a whole-number ID is taken; with a key of another type the call goes out with ID 0.
    if (id == 0 && mainHasRows)
        if (db::TField* f = main->FindField(QStringLiteral("ID")); f && IsIntegerType(f->DataType()))
            id = f->IsNull() ? 0 : f->AsInteger();
    if (state == 0 && mainHasRows && main->FindField(QStringLiteral("SpState_ID")))
        state = FieldInt(*main, "SpState_ID");

    VariantArray deltas, providers;
    for (db::TClientDataSet* ds : gathered) {
        if (ds->Active())
            ds->CheckBrowseMode();
        // A dataset without changes still gets a null entry. Deltas, providers and gathered must
        // stay the same length and order, because the answers are matched to datasets by index.
        deltas.push_back(ds->Active() && ds->ChangeCount() > 0 ? ds->DeltaVariant() : Variant::Null());
        Services().Broker().MakeCopy(ds->ProviderName());
        providers.push_back(Variant(VariantArray {Variant::Null(), Variant(ds->ProviderName())}));
    }
    // vDeltas and erStr are read again after the call, for the returned packets and the server's
    // text. The deltas array is kept apart to tell later which datasets had sent something.
    Variant vDeltas(deltas), vProviders(providers), erStr {QString()};
    // the save's description goes with its packets: one round trip
    const int32_t result = Services()
                               .AppServer()
                               .Call(QStringLiteral("ApplyUpdatesWithInfo"), int32_t(id), Variant(int32_t(state)),
                                   Variant(int32_t(ADocs_ID)), Variant(int32_t(SaveKindOfMode(AMode))), Variant(int32_t(0)),
                                   Variant(int32_t(0)), Variant(int32_t(0)), vDeltas, vProviders, erStr)
                               .AsInteger();
    const QString text = erStr.AsString();
    // 2: a provider refused a change and the server rolled the whole save back. The changes stay as
    // they are, and the user is told why: the refusals travel in the returned packets.
    if (result == 1 || result == 2) {
        ShowError(SaveFailureText(result, text, vDeltas));
        return false;
    }
    // A text that comes with any other result is only a warning, and the save goes on to
    // reconcile.
    if (!text.isEmpty())
        ShowWarning(QStringLiteral("ПРЕДУПРЕЖДЕНИЕ!!!\r\n\r\n") + text);

    // An answer that is not an array, or is shorter than the list, is padded with empty values, so
    // results[i] exists for each dataset; the loop below turns the empty ones into null.
    VariantArray results = vDeltas.IsArray() ? vDeltas.AsArray() : VariantArray(gathered.size());
    results.resize(gathered.size());
    bool allReconciled = true;
    for (size_t i = 0; i < gathered.size(); ++i) {
        db::TClientDataSet* ds = gathered[i];
        if (!ds->Active() || deltas[i].IsNull())
            continue;
        const Variant answer = results[i].IsEmpty() ? Variant::Null() : results[i];
        // The first dataset that does not reconcile ends the pass. Those after it are left
        // untouched, and the second pass is skipped for all.
        if (!ds->Reconcile(answer)) {
            allReconciled = false;
            break;
        }
    }
    // Runs only after every answer was accepted, from the last dataset to the first, so details
    // come before their masters. It includes the active datasets that had nothing to send.
    if (allReconciled)
        for (auto it = gathered.rbegin(); it != gathered.rend(); ++it)
            if ((*it)->Active())
                (*it)->Reconcile(Variant::Null());
    // The outcome is read from the datasets themselves, not from the server's result: one still
    // holding changes makes the save report false.
    bool saved = true;
    for (db::TClientDataSet* ds : gathered)
        if (IsDataSetModified(ds))
            saved = false;

    // Looks at the datasets the caller passed, not at the details found by Gather, so a files
    // dataset has to be in the caller's array to be stored here.
    for (db::TClientDataSet* ds : ACDSArray)
        if (ds && IsFilesDataSet(ds->Name()))
            SaveFilesToDB(ds, !ds->Name().contains(QLatin1String("_PictCDS__")));
    return saved;
}

bool ApplyCDS(db::TClientDataSet* ADataSet, int AID)
{
    return ApplyCDSArray({ADataSet}, 0, 0, AID, 0);
}

// The card's datasets that are not client datasets are left out, and the first one remaining acts
// as the main one: ID and state go as 0 and are taken from its row. A card with nothing to save
// counts as saved.
bool CardApplyCDS(ui::TOrmelCustomCardForm& ACard)
{
    const std::vector<db::TClientDataSet*> list = ClientDataSets(ACard.GetNeedSaveCDSArray());
    if (list.empty())
        return true;
    return ApplyCDSArray(list, ACard.OrmelProperties().Mode, ACard.TekEditDocID, 0, 0);
}

// Refusals and the question come first, before anything is changed; each of them returns false.
// The first of the card's datasets must be a client dataset standing on the row to delete.
bool CardDelete(ui::TOrmelCustomCardForm& ACard)
{
    const ui::TCDSArray all = ACard.GetAllCDSArray();
    if (all.empty())
        return false;
    auto* main = dynamic_cast<db::TClientDataSet*>(all.front());
    if (!main || IsDataSetEmpty(main))
        return false;
    // The ban by state does not apply to register 127 or to a dataset without SpState_ID.
    if (main->FindField(QStringLiteral("SpState_ID")) && GetDataSetReestrID(main) != 127) {
        const int state = FieldInt(*main, "SpState_ID");
        if (state == 2 || state == 3 || state == 21) {
            ShowWarning(
                QStringLiteral("Нельзя удалить объект со статусом \"АКТУАЛЬНЫЙ\"/\"ЗАРЕГИСТРИРОВАННЫЙ\" или \"АРХИВНЫЙ\""));
            return false;
        }
        if (state == 5) {
            ShowWarning(QStringLiteral("Нельзя удалить объект со статусом \"НАЛОГОВЫЙ ПОТЕНЦИАЛ\""));
            return false;
        }
    }
    if (ObjHasChild(FieldInt(*main, "ID"))) {
        ShowError(QStringLiteral("Объект/подобъект учета не может быть удален так как содержит подобъекты!\r\n"
                                 "Предварительно необходимо удалить все подобъекты."));
        return false;
    }
    // In the selected-records mode the question is skipped. Otherwise its wording follows the
    // fields present: IsDopSogl is tested before INN, so a dataset with both is called a document.
    if (!DeleteSelectedRecordsMode()) {
        const QString what = main->FindField(QStringLiteral("IsDopSogl")) ? QStringLiteral("документу")
            : main->FindField(QStringLiteral("INN"))                      ? QStringLiteral("субъекту")
                                                                          : QStringLiteral("объекту");
        if (AskButtons(QStringLiteral("Вы действительно хотите УДАЛИТЬ всю информацию по данному ") + what + QLatin1Char('?'),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
            return false;
    }
    // Taken while the row still exists, to return to it if the deletion fails.
    db::TBookmark mark = main->GetBookmark();
    // Controls and events must come back on whatever the outcome, so the exceptions of the
    // deletion are caught below instead of passing the second switchAll by.
    auto switchAll = [&](bool AOn) {
        for (db::TDataSet* ds : all)
            if (auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(ds))
                AOn ? b->EnableControlsAndEvents() : b->DisableControlsAndEvents();
    };
    switchAll(false);
    bool ok = false;
    {
        THourGlass hg;
        QString failure;
        try {
            // State and ID are read before Delete, since afterwards the current row is another one
            // or none. Passed on non-zero, they keep ApplyCDSArray from taking a neighbouring
            // row's values.
            const int state = FieldInt(*main, "SpState_ID");
            const int id = FieldInt(*main, "ID");
            main->Delete();
            ok = ApplyCDSArray({main}, 5, 0, id, state);
        } catch (const std::exception& e) {
            failure = QStringLiteral("\r\n") + QString::fromUtf8(e.what());
        }
        if (ok) {
            // Starts from 1: the main dataset stays open, the rest of the card's datasets are
            // closed.
            for (size_t i = 1; i < all.size(); ++i)
                if (all[i]->Active())
                    all[i]->Close();
        } else {
            ShowWarning(QStringLiteral("Удаление не выполнено!") + failure);
            // An exception here is swallowed so that the bookmark is still tried and the controls
            // are switched on again.
            try {
                main->SetSavePoint(ACard.CDSSavePoint);
            } catch (const std::exception&) {
            }
            GotoBookmarkSafe(main, mark, false);
        }
    }
    switchAll(true);
    if (ok)
        FreeBookmarkSafe(main, mark);
    return ok;
}

// The server counts a text with stand-ins for the names it knows (0 for the sub-objects' switch): the list's own
// whole-number values go in first, so the count is of the rows the list reads. Numbers only: no text of a value
// reaches the statement, and the other names keep the server's stand-ins.
QString WithOwnNumberParams(const QString& AText, const db::TParams& AParams)
{
    // With an integer parameter Item = 7, ":Item" is written as 7; with the same parameter null it
    // becomes the word null. For a text parameter, or a name not in AParams, nullopt leaves the
    // name as it is.
    return sql::PgWriteNamedParams(AText, [&](const QString& AName) -> std::optional<QString> {
        const db::TParam* p = AParams.FindParam(AName);
        if (p && p->IsNull() && VarTypeOf(p->DataType()) == VarType::Int32)
            return QStringLiteral("null");
        if (p && p->Value().IsOrdinal())
            return QString::number(p->Value().AsInt64());
        return std::nullopt;
    });
}

// Gives the loaded rows' number only when it is surely the whole count, and -1 when the server has
// to be asked: the text has a Top section, or a limited packet came back full.
int32_t LocalRecordCount(db::TDataSet& ADataSet)
{
    if (IsDataSetEmpty(&ADataSet))
        return 0;
    const QString sql = GetDataSetSQLText(&ADataSet);
    const QString top = sql.isEmpty() ? QString() : shared::GetSQLSection(QStringLiteral("Top"), sql).trimmed();
    auto* cds = dynamic_cast<db::TClientDataSet*>(&ADataSet);
    // With PacketRecords 100, 40 loaded rows are all there are, but 100 may have more behind them.
    // PacketRecords -1 means no limit.
    const bool fullPacket = cds && cds->PacketRecords() != -1 && ADataSet.RecordCount() >= cds->PacketRecords();
    return top.isEmpty() && !fullPacket ? ADataSet.RecordCount() : -1;
}

namespace {

struct TAnsweredCount {
    // Compared by address only and never dereferenced here, so it may outlive the dataset it
    // points to.
    db::TDataSet* DataSet = nullptr;
    int32_t Count = -1;
};
// Needs no definition: it serves only as the key of the slot in Services().
struct TAnsweredCountTag;

} // namespace

void GiveAnsweredCount(db::TDataSet* ADataSet, int32_t ACount)
{
    // There is one slot, so a later answer replaces one not yet taken.
    Services().Value<TAnsweredCountTag, TAnsweredCount>() = {ADataSet, ACount};
}

// A dataset with a provider but no SQL text qualifies too; a Top section rules the provider's
// count out.
bool CountsByProvider(db::TDataSet& ADataSet)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(&ADataSet);
    if (!cds || cds->ProviderName().isEmpty())
        return false;
    const QString sql = GetDataSetSQLText(&ADataSet);
    return sql.isEmpty() || shared::GetSQLSection(QStringLiteral("Top"), sql).trimmed().isEmpty();
}

// Returns -1 when none of the ways gives a count. The cheaper ones come first, and a server call
// is made only when they fail.
int32_t GetFullRecordCount(db::TDataSet& ADataSet)
{
    if (const int32_t local = LocalRecordCount(ADataSet); local != -1)
        return local;
    const QString sql = GetDataSetSQLText(&ADataSet);
    auto* cds = dynamic_cast<db::TClientDataSet*>(&ADataSet);
    const bool byProvider = CountsByProvider(ADataSet);
    if (byProvider) {
        TAnsweredCount& answered = Services().Value<TAnsweredCountTag, TAnsweredCount>();
        // The slot is emptied whether or not the answer fits. It serves one count at most, and an
        // answer meant for another dataset is dropped rather than kept for later.
        const TAnsweredCount given = std::exchange(answered, TAnsweredCount {});
        if (given.DataSet == &ADataSet && given.Count != -1)
            return given.Count;
    }
    THourGlass hg;
    if (byProvider) {
        Services().Broker().MakeCopy(cds->ProviderName());
        const int32_t n = Services().AppServer().Call(QStringLiteral("GetCountCDS"), cds->ProviderName()).AsInteger();
        // A -1 from the provider is not final: the count by SQL text below is tried next.
        if (n != -1)
            return n;
    }
    QString text = sql;
    if (!text.isEmpty() && ADataSet.Filtered() && !ADataSet.Filter().trimmed().isEmpty()) {
        const QString where = shared::GetSQLSection(QStringLiteral("Where"), text).trimmed();
        try {
            // The brackets keep an "or" in either part from changing the sense: "a = 1 or b = 2"
            // with the filter "c = 3" becomes "(a = 1 or b = 2) and (c = 3)".
            shared::SetSQLSection(QStringLiteral("Where"),
                where.isEmpty() ? ADataSet.Filter()
                                : QStringLiteral("(") + where + QStringLiteral(") and (") + ADataSet.Filter() + QLatin1Char(')'),
                text);
        } catch (const std::exception&) {
        }
    }
    if (text.isEmpty())
        return -1;
    // the server counts by the text's sections: a text without them would give its first value
    if (!shared::HasSQLSection(QStringLiteral("Fields"), text)) {
        try {
            shared::AddSQLSectionMarkers(text);
        } catch (const std::exception&) {
            return -1;
        }
        if (!shared::HasSQLSection(QStringLiteral("Fields"), text))
            return -1;
    }
    if (cds)
        text = WithOwnNumberParams(text, cds->Params());
    Variant v(text);
    return Services().AppServer().Call(QStringLiteral("GetCountSQL"), v).AsInteger();
}

QString GetRecordCountStr(db::TDataSet* ADataSet)
{
    // HasServices is asked first, so the system constants are not touched before the services
    // exist.
    if (HasServices() && SystemConsts().NotGetCountSQL.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Подсчет количества записей отключен!");
    if (!ADataSet)
        return QStringLiteral("Не создан!");
    if (!ADataSet->Active())
        return QStringLiteral("Закрыт");
    int32_t n = -1;
    // A dataset with its own way of counting is asked for it; any other goes through
    // GetFullRecordCount.
    if (auto* b = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet))
        n = b->GetRealRecordCount();
    else
        n = GetFullRecordCount(*ADataSet);
    // When the count fails, the loaded rows are shown instead: with 250 of them the text is
    // "Ошибка(250/?)".
    if (n == -1)
        return QStringLiteral("Ошибка(%1/?)").arg(ADataSet->RecordCount());
    return QString::number(n);
}

void InstallServiceHooks()
{
    ui::TOrmelHooks& h = ui::Hooks();
    h.SKF_CustomCardApplyCDS = CardApplyCDS;
    h.SKF_DelCard = CardDelete;
    h.SKF_FreeCDS = [](db::TDataSet*& ADataSet) { return FreeCDS(ADataSet); };
    // The caller gets the hold as a plain shared_ptr<void> and needs no knowledge of its type; the
    // hold is still destroyed properly when the last copy goes.
    h.SKF_HoldProviderFrees = [] { return std::static_pointer_cast<void>(std::make_shared<TProviderFreeHold>()); };
    shared::GlobalGetRecordCountFunc = [](db::TDataSet& ADataSet) { return GetFullRecordCount(ADataSet); };
}

// Returns a reference, so callers switch the mode by assigning to it. It stays as set until
// changed, and CardDelete asks nothing while it is true.
bool& DeleteSelectedRecordsMode()
{
    return Services().Value<struct DeleteSelectedTag, bool>();
}

} // namespace ormel::client::services

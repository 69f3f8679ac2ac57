/*
 * Turns data sets into packets of rows for clients and writes the clients' deltas back to the
 * database. GetRecords opens or continues a read, packs the field descriptions and rows, and keeps
 * the data set open while rows remain, so a later request depends on the text, flags and cut-off
 * state left by the one before. ApplyUpdates decodes a delta, settles who owns the transaction and
 * lets ApplyDelta write it record by record, calling itself for nested deltas and collecting
 * refusals and server-made values in one result list. The application server at the end finds
 * providers by name without regard to case, forwards calls to them, and closes the oldest or idle
 * open reads.
 */
#include "db/DataSetProvider.h"

#include "db/SQLResolver.h"
#include "sql/SqlDriver.h"

#include <algorithm>
#include <optional>

namespace ormel::db {

namespace {
// Packet property set by GetRecords when the data set is not at its end after the rows asked for.
const char* const kMore = "MORE";

// What the client is told of a record written: the values the database read back differently and
// those a handler wrote that the client had not sent; the rest stays empty, as the client holds it
// (a new record's field it left empty is told null, which packs shorter), and the tail with nothing
// to tell is left off. False when nothing is left to tell.
// `values`: the read-back row, as long as its last slot read back (shorter than the delta's `width`
// fields); `sent`: change `change` of dd as the packet brought it.
bool ServerValues(const TDeltaDataSet& dd, size_t change, const TDeltaRecord& written, TPacketRow& values, size_t width)
{
    // One past the last slot with something to tell. With a width of 5, a value read back in slot
    // 1 and a handler's value in slot 3, it ends as 4: slots 0 and 2 stay empty as padding and
    // slot 4 is dropped.
    size_t told = 0;
    for (size_t f = 0; f < width; ++f) {
        // A value read back from the database wins over what the handler wrote in the same field,
        // since it is what the row now holds.
        if (f < values.size() && !values[f].IsEmpty()) {
            told = f + 1;
            continue;
        }
        if (f >= written.NewValues.size() || written.NewValues[f].IsEmpty())
            continue;
        const Variant& c = dd.SentValue(change, f);
        const Variant& w = written.NewValues[f];
        // Empty and null count as equal here, so a handler that writes null into a field the
        // client left out is not reported as a change.
        bool same = c.IsEmptyOrNull() == w.IsEmptyOrNull();
        if (same && !c.IsEmptyOrNull()) {
            try {
                same = Variant::Compare(c, w) == 0;
            } catch (const EOrmelError&) {
                // Values whose types cannot be compared count as different: telling the client too
                // much does no harm, while staying silent would leave it with an old value.
                same = false;
            }
        }
        if (!same) {
            if (values.size() <= f)
                values.resize(f + 1);
            values[f] = w;
            told = f + 1;
        }
    }
    values.resize(told);
    if (written.UpdateKind == ukInsert)
        for (size_t f = 0; f < told; ++f)
            if (values[f].IsEmpty() && dd.SentValue(change, f).IsEmptyOrNull())
                values[f] = Variant::Null();
    return told > 0;
}

// A savepoint around one piece of work inside a transaction, when the work may fail without
// ending the transaction.
class TSavepoint {
public:
    // With `use` false or no connection the object holds no connection and its methods do nothing,
    // so callers need no branches of their own. There is no destructor to finish the work: a
    // savepoint that was really set stays in the transaction until Release or Undo is called or an
    // outer rollback or commit removes it.
    TSavepoint(sql::ISqlConnection* c, const char* name, bool use)
        : FConnection(use ? c : nullptr)
        , FName(QString::fromLatin1(name))
    {
        if (FConnection)
            FConnection->Execute(QStringLiteral("savepoint ") + FName);
    }
    void Release()
    {
        if (FConnection)
            FConnection->Execute(QStringLiteral("release savepoint ") + FName);
        // Forgetting the connection makes a second Release, or an Undo after it, a no-op instead
        // of a statement on a savepoint that no longer exists.
        FConnection = nullptr;
    }
    void Undo()
    {
        if (FConnection) {
            FConnection->Execute(QStringLiteral("rollback to savepoint ") + FName);
            // Rolling back to a savepoint leaves the savepoint itself defined, so it is released
            // as well; otherwise one would pile up for each refused record.
            FConnection->Execute(QStringLiteral("release savepoint ") + FName);
        }
        FConnection = nullptr;
    }

private:
    sql::ISqlConnection* FConnection;
    QString FName;
};

} // namespace

// Counts refusals, not list entries. An entry with code 0 and no message only carries values back
// to the client and counts as nothing, and an entry with nested lists counts only through them: a
// master whose detail refused two rows gives 2, not 3.
int32_t CountUpdateErrors(const std::vector<TUpdateError>& list)
{
    int32_t n = 0;
    for (const TUpdateError& e : list) {
        if (e.Nested.empty() && !(e.ErrorCode == 0 && e.Message.isEmpty()))
            ++n;
        for (const auto& [field, nested] : e.Nested)
            n += CountUpdateErrors(nested);
    }
    return n;
}

// Runs f so that the database itself refuses writes. Without a connection f simply runs; outside a
// transaction it gets a read-only one of its own; inside a caller's transaction it runs under a
// savepoint. The transaction or savepoint is over when this returns, so f must fetch its rows
// before it ends.
void RunReadOnly(sql::ISqlConnection* c, const std::function<void()>& f)
{
    if (!c) {
        f();
        return;
    }
    if (!c->InTransaction()) {
        c->Execute(QStringLiteral("begin transaction isolation level read committed read only"));
        try {
            f();
        } catch (...) {
            // A failing rollback is swallowed so that the caller gets the exception that stopped
            // f, not the one from cleaning up.
            try {
                c->Rollback();
            } catch (...) {
            }
            throw;
        }
        c->Execute(QStringLiteral("commit"));
        return;
    }
    // a savepoint of the open transaction; rolling it back also restores the transaction's mode
    c->Execute(QStringLiteral("savepoint ormel_read_only"));
    auto done = [&] {
        c->Execute(QStringLiteral("rollback to savepoint ormel_read_only"));
        c->Execute(QStringLiteral("release savepoint ormel_read_only"));
    };
    // The mode is switched inside the try, after the savepoint, so a failure of the switch itself
    // is also undone by done().
    try {
        c->Execute(QStringLiteral("set transaction_read_only = on"));
        f();
    } catch (...) {
        try {
            done();
        } catch (...) {
        }
        throw;
    }
    done();
}

QString ProviderNotExportedText(const QString& name)
{
    return QStringLiteral("Provider not exported: %1").arg(name);
}

QString RecordChangedText()
{
    return QStringLiteral("Record not found or changed by another user");
}

// Keeps the bare pointer, so the data set must outlive its use here. The field descriptions belong
// to the former data set and are described afresh at the next need.
void TDataSetProvider::SetDataSet(IProviderDataSet* v)
{
    FDataSet = v;
    FFieldDefsKnown = false;
}

// Links a detail to its master through pairs of parameter and master field: "ID=OrderId;
// Kind=Type" maps id to OrderId and kind to Type. Parameter names are stored in lower case because
// WriteRows looks them up that way. Parts without "=" or with nothing before it are skipped; such
// parameters take the master field of their own name.
void TDataSetProvider::AddDetail(const QString& fieldName, IProviderDataSet* detail, const QString& paramFields)
{
    TDetail d {fieldName, detail, paramFields, {}};
    for (const QString& link : paramFields.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = link.indexOf(QLatin1Char('='));
        if (eq > 0)
            d.MasterFieldOf.insert(link.left(eq).trimmed().toLower(), link.mid(eq + 1).trimmed());
    }
    FDetails.push_back(std::move(d));
    FFieldDefsKnown = false;
}

std::vector<TDataSetProvider::TDetailInfo> TDataSetProvider::Details() const
{
    std::vector<TDetailInfo> r;
    for (const TDetail& d : FDetails)
        r.push_back({d.FieldName, d.DataSet, d.ParamFields});
    return r;
}

void TDataSetProvider::CheckDataSet() const
{
    if (!FDataSet)
        throw EOrmelError(QStringLiteral("Missing data provider or data packet: %1").arg(FName));
}

TPacketFieldDefs TDataSetProvider::WithDetails(TPacketFieldDefs defs)
{
    // The handler runs before the details are appended, so it sees the data set's own fields only.
    // The details then follow in the order of FDetails, the same order in which WriteRows writes
    // their values; the two must stay in step or the values land under the wrong fields.
    if (Events.OnGetFieldDefs)
        Events.OnGetFieldDefs(*this, defs);
    for (const TDetail& d : FDetails) {
        TPacketFieldDef f;
        f.Name = d.FieldName;
        f.DataType = TFieldType::ftDataSet;
        f.Children = d.DataSet->PSDescribe();
        defs.push_back(std::move(f));
    }
    return defs;
}

// Describes the data set on first use and keeps the result until something clears FFieldDefsKnown.
// It returns a reference to the member itself, and ApplyDelta relies on that address.
const TPacketFieldDefs& TDataSetProvider::FieldDefs()
{
    CheckDataSet();
    if (!FFieldDefsKnown)
        SetFieldDefs(WithDetails(FDataSet->PSDescribe()));
    return FFieldDefs;
}

void TDataSetProvider::SetFieldDefs(TPacketFieldDefs defs)
{
    FFieldDefs = std::move(defs);
    FFieldDefsKnown = true;
    // The index refers to positions in the old list, so it goes with it; FieldIndex builds a new
    // one when asked.
    FFieldIndex.clear();
}

const QHash<QString, int>& TDataSetProvider::FieldIndex()
{
    // FieldDefs must come first: if the descriptions are out of date it replaces them and clears
    // the index, which makes the test below see that a rebuild is due.
    const TPacketFieldDefs& defs = FieldDefs();
    if (FFieldIndex.isEmpty() && !defs.empty())
        FFieldIndex = FieldIndexOf(defs);
    return FFieldIndex;
}

QString TDataSetProvider::UpdateTableName()
{
    QString name;
    if (Events.OnGetTableName && FDataSet)
        Events.OnGetTableName(*this, *FDataSet, name);
    return name;
}

// Puts a client's text into the data set after both permissions are checked, so a refused text
// leaves the data set as it was. FCommandTextUsed records that the data set's own text must be
// restored before a call that brings none. Callers check first that there is a data set.
void TDataSetProvider::UseCommandText(const QString& text)
{
    if (!(Options & poAllowCommandText))
        throw EOrmelError(QStringLiteral("Provider %1 does not accept a command text").arg(FName));
    if (CommandTextAllowed && !CommandTextAllowed())
        throw EOrmelError(QStringLiteral("Provider %1 does not accept a command text before log-in").arg(FName));
    FDataSet->PSSetCommandText(text);
    FCommandTextUsed = true;
    FFieldDefsKnown = false;
}

// Writes up to `count` rows, or the rest when it is negative, and returns how many. With details,
// the tail is called for a master row: it fills each detail's parameters from that row, opens the
// detail, packs its rows into a packet of its own and appends the bytes as one field value. The
// nested call gets an empty tail, so a detail's rows carry no further details.
int64_t TDataSetProvider::WriteRows(TPacketWriter& w, int64_t count)
{
    TRowTailWriter tail;
    if (!FDetails.empty())
        tail = [this](TPacketWriter& out, const TRowValueGetter& row) {
            for (const TDetail& d : FDetails) {
                TParams params = d.DataSet->PSGetParams();
                for (int i = 0; i < params.Count(); ++i)
                    params[i].SetValue(row(d.MasterFieldOf.value(params[i].Name().toLower(), params[i].Name())));
                d.DataSet->PSSetParams(params);
                TPacketWriter nested(d.DataSet->PSOpen());
                d.DataSet->PSWriteRows(nested, -1, {});
                d.DataSet->PSClose();
                out.Value(Variant(nested.Finish()));
            }
        };
    return FDataSet->PSWriteRows(w, count, tail);
}

// With a handler the parameters are set even if the client sent none, so the handler can supply
// them from nothing. Without one, an absent value leaves the data set's present parameters alone.
void TDataSetProvider::SetClientParams(IProviderDataSet& ds, const Variant& Params)
{
    if (Events.OnClientParams) {
        TParams params = Params.IsEmptyOrNull() ? TParams() : UnpackParams(Params);
        Events.OnClientParams(*this, params);
        ds.PSSetParams(params);
    } else if (!Params.IsEmptyOrNull())
        ds.PSSetParams(UnpackParams(Params));
}

void TDataSetProvider::CloseRead()
{
    if (FDataSet && FDataSet->PSActive()) {
        FDataSet->PSClose();
        // Remembers that the read ended early. Without this mark the client's next request would
        // open the read again and return its first rows as if they were the following ones.
        FReadCut = true;
    }
}

// Gives the next packet of a read: all remaining rows for a negative Count, no rows but the field
// descriptions for 0, otherwise at most Count rows. A request continues the open read only without
// grReset and with the same command text as the one that opened it; otherwise a new read begins,
// unless grNextOnly forbids that.
Variant TDataSetProvider::GetRecords(
    int32_t Count, int32_t& RecsOut, int32_t Options, const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    CheckDataSet();
    if (Events.BeforeGetRecords)
        Events.BeforeGetRecords(*this, OwnerData);
    IProviderDataSet& ds = *FDataSet;
    const bool ownText = !CommandText.isEmpty();
    // a next packet of a read the server closed meanwhile cannot be given; the first again would
    // look like more rows
    if (FReadCut && !(Options & grReset) && CommandText == FOpenText) {
        // Cleared before raising, so the client hears of the interruption once and its next
        // request is handled normally.
        FReadCut = false;
        throw EOrmelError(QStringLiteral("Чтение списка прервано сервером: список долго не читался или открыто слишком "
                                         "много списков. Откройте список заново."));
    }
    FReadCut = false;
    // the next packet of the open read: the client repeats its text with every request
    const bool continues
        = !(Options & grReset) && ds.PSActive() && (ownText ? FCommandTextUsed && CommandText == FOpenText : !FCommandTextUsed);
    if (!continues && (Options & grNextOnly)) {
        // asked ahead past the read's end: nothing more, and no read begun
        RecsOut = 0;
        return Variant(TPacketWriter(FFieldDefs).Finish());
    }
    if (!continues) {
        if (ownText)
            UseCommandText(CommandText);
        else if (FCommandTextUsed) {
            // a client's text holds for its own read only
            ds.PSResetCommandText();
            FCommandTextUsed = false;
            FFieldDefsKnown = false;
        }
    }
    SetClientParams(ds, Params);
    // A whole read without details goes into the packet while its rows arrive, inside the step that
    // opens it (a client's text reads in a transaction of its own that ends with that step).
    const bool streamed = !continues && Count < 0 && FDetails.empty();
    // Filled inside `open` for a streamed read; still empty below for the others, and that decides
    // whether rows remain to be written.
    std::optional<TPacketWriter> w;
    int64_t n = 0;
    if (!continues) {
        ds.PSClose();
        FOpenText = ownText ? CommandText : QString();
        // a read in packets that no caller's transaction holds may wait for its next packet on the
        // database's side
        sql::ISqlConnection* c = ds.PSConnection();
        ds.PSSetPacketRecords(Count > 0 && c && !c->InTransaction() ? Count : -1);
        ds.PSSetStreamed(streamed);
        TPacketFieldDefs defs;
        auto open = [&] {
            defs = ds.PSOpen();
            if (!streamed)
                return;
            // The writer is built from FFieldDefs, so the descriptions are set before it. If the
            // data set has other descriptions once the rows are through, they replace both the
            // provider's and the packet's.
            SetFieldDefs(WithDetails(std::move(defs)));
            w.emplace(FFieldDefs);
            n = WriteRows(*w, Count);
            if (TPacketFieldDefs final = ds.PSStreamedFieldDefs(); !final.empty()) {
                SetFieldDefs(WithDetails(std::move(final)));
                w->SetFieldDefs(FFieldDefs);
            }
        };
        // A client's text goes through ClientTextRead, or through RunReadOnly if none is set, so
        // by default it cannot write. The provider's own text goes through OwnTextRead or opens
        // directly. Each wrapper receives the same `open`.
        try {
            if (ownText && ClientTextRead)
                ClientTextRead(ds, open);
            else if (ownText)
                RunReadOnly(c, open);
            else if (OwnTextRead)
                OwnTextRead(ds, open);
            else
                open();
        } catch (...) {
            ds.PSClose(); // nothing of a read that failed is continued
            throw;
        }
        if (!w)
            SetFieldDefs(WithDetails(std::move(defs)));
    }
    // The application server goes by this time when it picks reads to close, so a continued read
    // counts as fresh again.
    FLastRead = std::chrono::steady_clock::now();
    if (!w) {
        w.emplace(FFieldDefs);
        // A failure midway has already consumed rows, so the data set is closed: a later request
        // could not tell which rows the client missed.
        try {
            if (Count != 0)
                n = WriteRows(*w, Count);
        } catch (...) {
            ds.PSClose();
            throw;
        }
    }
    RecsOut = static_cast<int32_t>(n);
    if (ds.PSEof())
        ds.PSClose(); // the result's memory goes at once
    else
        w->SetProp(QString::fromLatin1(kMore), Variant(true));
    // Taken after the read, so values the data set changed in its parameters reach the client. If
    // it has none, Params stays as the client sent it.
    const TParams params = ds.PSGetParams();
    if (params.Count() > 0)
        Params = PackParams(params);
    Variant packet(w->Finish());
    if (Events.AfterGetRecords)
        Events.AfterGetRecords(*this, OwnerData);
    return packet;
}

// Writes the changes of one delta in their order and returns refusals together with server-made
// values; errorCount grows by the refusals only. The transaction belongs to the caller. An
// EOrmelError from a record becomes a refusal, while one raised elsewhere, such as in the field
// check, ends the whole apply.
std::vector<TUpdateError> TDataSetProvider::ApplyDelta(IProviderDataSet& ds, const TPacketFieldDefs& serverDefs, TDelta sentDelta,
    int32_t maxErrors, int32_t& errorCount, bool propagate)
{
    std::vector<TUpdateError> results;
    sql::ISqlConnection* c = ds.PSConnection();
    TDeltaDataSet dd;
    dd.SetDelta(std::move(sentDelta)); // a file's thousands of rows are held once
    const TDelta& delta = dd.Delta();
    // the provider's own fields have their index made once; a nested detail's are described for this delta
    QHash<QString, int> detailIndex;
    // The address, not the content, tells whether these are the provider's own fields. A caller
    // that passes a copy gets an index built for this one delta.
    if (&serverDefs != &FFieldDefs)
        detailIndex = FieldIndexOf(serverDefs);
    // a copy of the shared index: a read on this provider while the delta applies describes its fields again
    const QHash<QString, int> serverIndex = &serverDefs == &FFieldDefs ? FieldIndex() : detailIndex;
    std::unique_ptr<TSQLResolver> resolver;
    auto resolverOf = [&]() -> TSQLResolver& {
        // Made on first use, since it dereferences the connection: a delta with nothing to write,
        // or a data set without a connection, never gets here. Only the provider's own data set
        // asks for a table name, not its details.
        if (!resolver)
            resolver = std::make_unique<TSQLResolver>(*c, FName, serverDefs, serverIndex, delta.FieldDefs,
                &ds == FDataSet ? UpdateTableName() : QString(), UpdateMode, (Options & poAllowMultiRecordUpdates) != 0);
        return *resolver;
    };
    // the nested deltas of a record, each with its detail's own fields
    auto applyNested = [&](const TDeltaRecord& rec, std::vector<std::pair<int32_t, std::vector<TUpdateError>>>& refused) {
        for (size_t f = 0; f < delta.FieldDefs.size(); ++f) {
            if (delta.FieldDefs[f].DataType != TFieldType::ftDataSet || f >= rec.NewValues.size()
                || rec.NewValues[f].IsEmptyOrNull())
                continue;
            const TDetail* detail = nullptr;
            for (const TDetail& d : FDetails)
                if (d.FieldName.compare(delta.FieldDefs[f].Name, Qt::CaseInsensitive) == 0)
                    detail = &d;
            // Details are one level deep: while a detail's delta is applied, ds is not FDataSet,
            // so a nested delta inside it is refused.
            if (!detail || &ds != FDataSet)
                throw EOrmelError(QStringLiteral("Field '%1' not found in provider %2").arg(delta.FieldDefs[f].Name, FName));
            int32_t nestedErrors = 0;
            // The nested delta counts its errors from zero, so maxErrors bounds each nested delta
            // separately. Values are not propagated, which means its result list holds refusals
            // only.
            auto list = ApplyDelta(*detail->DataSet, detail->DataSet->PSDescribe(), TDelta::Decode(rec.NewValues[f].AsBytes()),
                maxErrors, nestedErrors, false);
            if (nestedErrors > 0)
                refused.emplace_back(static_cast<int32_t>(f), std::move(list));
        }
    };
    // a field the server does not publish is refused before anything is written
    for (const TPacketFieldDef& f : delta.FieldDefs) {
        const bool known = f.DataType == TFieldType::ftDataSet
            ? std::any_of(FDetails.begin(), FDetails.end(),
                [&](const TDetail& d) { return &ds == FDataSet && d.FieldName.compare(f.Name, Qt::CaseInsensitive) == 0; })
            : serverIndex.contains(f.Name.toCaseFolded());
        if (!known)
            throw EOrmelError(QStringLiteral("Field '%1' not found in provider %2").arg(f.Name, FName));
    }
    // With maxErrors 0 the first counted refusal ends the apply and the transaction is given up
    // anyway, so the cost of a savepoint per record is spared.
    const bool guardEach = maxErrors != 0 && c;
    // a refused change: false when the apply ends
    auto goOn = [&](const EOrmelError& e, int64_t recordId, TUpdateKind kind) {
        TResolverResponse response = TResolverResponse::rrSkip;
        if (Events.OnUpdateError)
            Events.OnUpdateError(*this, dd, e, kind, response); // may raise: that ends the apply
        // An ignored refusal is neither listed nor counted, so it never brings the apply closer to
        // its limit.
        if (response == TResolverResponse::rrIgnore)
            return true;
        results.push_back({recordId, kind, e.Message(), 1, {}, {}});
        ++errorCount;
        // With maxErrors 2 the third refusal gives 3 > 2 and ends the apply; with -1 the count
        // never ends it, only rrAbort does.
        return !(response == TResolverResponse::rrAbort || (maxErrors >= 0 && errorCount > maxErrors));
    };
    // New rows of a provider that writes them together wait, in their order, for a change of another
    // kind or the end of the delta; a refusal of their statement is the first one's.
    const bool batch = BatchInserts && !guardEach && c && !Events.AfterUpdateRecord;
    // Positions in delta.Records of the inserts handed to the resolver, in the same order, so that
    // rows[k] belongs to kept[k]. Batching is off when each record has a savepoint, as one
    // statement cannot be undone row by row, and when AfterUpdateRecord is set, as that handler
    // runs after its record is written.
    std::vector<int> kept;
    auto flush = [&]() {
        if (kept.empty())
            return true;
        std::vector<TPacketRow> rows;
        std::vector<bool> differs;
        if (propagate) {
            // a row's slots only where the database changed something: a file's thousands of rows of
            // every field would be made and dropped for nothing
            rows.resize(kept.size());
            differs.assign(kept.size(), false);
        }
        try {
            resolverOf().SetInsertTable(Events.BatchInsertTable ? Events.BatchInsertTable(*this) : QString());
            resolverOf().FlushInserts(propagate ? &rows : nullptr, propagate ? &differs : nullptr);
        } catch (const EOrmelError& e) {
            const int first = kept.front();
            // Emptied before the refusal is reported, so the next flush does not take these rows
            // for waiting ones. The data set is then put on the first of them, for the error
            // handler to see the record the refusal names; positions there start at 1.
            kept.clear();
            dd.SetRecNo(first + 1);
            return goOn(e, delta.Records[size_t(first)].RecordId, ukInsert);
        }
        for (size_t k = 0; k < kept.size() && propagate; ++k) {
            dd.SetRecNo(kept[k] + 1);
            const TDeltaRecord& written = dd.CurrentChange();
            if (ServerValues(dd, size_t(kept[k]), written, rows[k], delta.FieldDefs.size()))
                results.push_back({written.RecordId, ukInsert, {}, 0, std::move(rows[k]), {}});
        }
        kept.clear();
        return true;
    };
    // A new record that carries nested changes cannot wait in a batch: its details are applied
    // right after it and need the master row to exist.
    auto nestedIn = [&](const TDeltaRecord& rec) {
        for (size_t f = 0; f < delta.FieldDefs.size() && f < rec.NewValues.size(); ++f)
            if (delta.FieldDefs[f].DataType == TFieldType::ftDataSet && !rec.NewValues[f].IsEmptyOrNull())
                return true;
        return false;
    };
    const int count = static_cast<int>(delta.Records.size());
    for (int i = 0; i < count; ++i) {
        const TUpdateKind kind = delta.Records[static_cast<size_t>(i)].UpdateKind;
        const int64_t recordId = delta.Records[static_cast<size_t>(i)].RecordId;
        // Waiting inserts go out before the handler or the statement of another kind of change,
        // which may concern one of those new rows.
        if (kind != ukInsert && !flush())
            return results;
        dd.SetRecNo(i + 1);
        // Set before the handler runs, so what BeforeUpdateRecord wrote to the database is undone
        // together with the refused record.
        TSavepoint sp(c, "ormel_record", guardEach);
        try {
            // Raised inside the try, so a forbidden kind of change is one refused record under
            // maxErrors, not the end of the delta.
            if ((kind == ukInsert && (Options & poDisableInserts)) || (kind == ukModify && (Options & poDisableEdits))
                || (kind == ukDelete && (Options & poDisableDeletes)))
                throw EOrmelError(QStringLiteral("Provider %1 does not allow this change").arg(FName));
            // A handler that sets this has written the record itself. The resolver is then
            // skipped, but nested deltas and AfterUpdateRecord still follow.
            bool applied = false;
            if (Events.BeforeUpdateRecord)
                Events.BeforeUpdateRecord(*this, ds, dd, kind, applied);
            const TDeltaRecord& current = dd.CurrentChange(); // with what the handler wrote into it
            if (batch && kind == ukInsert && !applied && !nestedIn(current)) {
                resolverOf().KeepInsert(current); // a file's rows are many: written from where they are
                kept.push_back(i);
                continue;
            }
            TDeltaRecord rec = current;
            std::vector<std::pair<int32_t, std::vector<TUpdateError>>> refused;
            if (kind == ukDelete)
                applyNested(rec, refused); // details go before their master
            // This record is written at once, so inserts kept before it go first to hold the
            // delta's order.
            if (!flush())
                return results;
            // The flush moves the data set through the kept rows, so it is put back on this record
            // before the handlers and the resolver go on.
            dd.SetRecNo(i + 1);
            TPacketRow values;
            if (!applied) {
                if (!c)
                    throw EOrmelError(QStringLiteral("Provider %1 has no connection to write to").arg(FName));
                if (propagate)
                    values.assign(delta.FieldDefs.size(), Variant());
                resolverOf().Apply(rec, propagate ? &values : nullptr);
            }
            // New and changed masters are written before their details, so that a detail row finds
            // the master it refers to.
            if (kind != ukDelete)
                applyNested(rec, refused);
            if (Events.AfterUpdateRecord)
                Events.AfterUpdateRecord(*this, ds, dd, kind);
            sp.Release();
            if (!refused.empty()) {
                // Counted before `refused` is moved away. The master adds nothing itself: two
                // refused detail rows raise errorCount by 2.
                errorCount += CountUpdateErrors({TUpdateError {recordId, kind, {}, 0, {}, refused}});
                // The front elements exist: applyNested adds a list only when it counted an error,
                // and each counted error left an entry in that list. The first message stands for
                // the whole record.
                TUpdateError e {recordId, kind, refused.front().second.front().Message, 1, {}, std::move(refused)};
                results.push_back(std::move(e));
            } else if (propagate && ServerValues(dd, size_t(i), rec, values, delta.FieldDefs.size())) {
                // no error: what the database and the handler made of the record, for the client to take over
                results.push_back({recordId, kind, {}, 0, std::move(values), {}});
            }
        } catch (const EOrmelError& e) {
            // Undone before the error handler is called: after a failed statement the database may
            // refuse further ones in the transaction until it is rolled back to the savepoint.
            sp.Undo();
            if (!goOn(e, recordId, kind))
                return results;
        }
    }
    // Writes the inserts still waiting at the end. Its answer does not matter, as no change
    // follows, and a refusal is already in the results.
    flush();
    return results;
}

// Applies a client's delta as a whole and returns the packed results, with the number of refusals
// in ErrorCount. A transaction is started and ended here only if none is open; a caller's
// transaction is never committed or rolled back, at most undone to the savepoint set here.
Variant TDataSetProvider::ApplyUpdates(const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData)
{
    CheckDataSet();
    ErrorCount = 0;
    if (Options & poReadOnly)
        throw EOrmelError(QStringLiteral("Cannot apply updates to a ReadOnly provider: %1").arg(FName));
    if (Delta.Type() != VarType::Bytes)
        throw EOrmelError(QStringLiteral("Повреждённый пакет изменений: ожидались байты пакета"));
    TDelta delta = TDelta::Decode(Delta.AsBytes());
    if (Events.BeforeApplyDelta)
        Events.BeforeApplyDelta(*this, delta);
    if (Events.BeforeApplyUpdates)
        Events.BeforeApplyUpdates(*this, OwnerData);
    IProviderDataSet& ds = *FDataSet;
    std::vector<TUpdateError> results;
    if (sql::ISqlConnection* c = ds.PSConnection()) {
        // Must stay a reference to the member: ApplyDelta compares its address to recognise the
        // provider's own fields and use their ready index.
        const TPacketFieldDefs& defs = FieldDefs();
        const bool own = !c->InTransaction();
        if (own)
            c->StartTransaction();
        // inside the caller's transaction the whole delta can still be undone past MaxErrors
        TSavepoint whole(c, "ormel_apply", !own && MaxErrors != 0);
        try {
            results = ApplyDelta(ds, defs, std::move(delta), MaxErrors, ErrorCount, (Options & poPropagateChanges) != 0);
        } catch (...) {
            whole.Undo();
            // The transaction may already be gone when the exception arrives, so it is checked
            // first. A failing rollback is swallowed in favour of the original error.
            if (own && c->InTransaction()) {
                try {
                    c->Rollback();
                } catch (...) {
                }
            }
            throw;
        }
        // With MaxErrors 0 a single refusal takes everything back; with 3, three refusals still
        // commit the accepted records and a fourth undoes them; with -1 the accepted records are
        // kept whatever the count.
        const bool tooMany = MaxErrors >= 0 && ErrorCount > MaxErrors;
        if (tooMany) {
            whole.Undo();
            if (own)
                c->Rollback();
        } else {
            whole.Release();
            if (own)
                c->Commit();
        }
    } else {
        // Without an SQL connection the data set applies the delta by itself, and neither a
        // transaction nor the record events of ApplyDelta are involved here.
        results = ds.PSApplyDelta(delta, MaxErrors, ErrorCount);
    }
    if (Events.AfterApplyUpdates)
        Events.AfterApplyUpdates(*this, OwnerData);
    return PackUpdateErrors(results);
}

Variant TDataSetProvider::GetParams(Variant& OwnerData)
{
    CheckDataSet();
    if (Events.BeforeGetParams)
        Events.BeforeGetParams(*this, OwnerData);
    Variant r = PackParams(FDataSet->PSGetParams());
    if (Events.AfterGetParams)
        Events.AfterGetParams(*this, OwnerData);
    return r;
}

Variant TDataSetProvider::DataRequest(const Variant& Input)
{
    return Events.OnDataRequest ? Events.OnDataRequest(*this, Input) : Variant::Null();
}

// Returns the row as it came, whatever the request type; the handlers get only OwnerData to work
// with.
Variant TDataSetProvider::RowRequest(const Variant& Row, int32_t, Variant& OwnerData)
{
    if (Events.BeforeRowRequest)
        Events.BeforeRowRequest(*this, OwnerData);
    if (Events.AfterRowRequest)
        Events.AfterRowRequest(*this, OwnerData);
    return Row;
}

// Runs the data set's statement without fetching rows. Unlike GetRecords it always overwrites
// Params with the parameters as they stand after execution, so output values come back. A client's
// text stays in the data set until a later call without text restores the original.
void TDataSetProvider::Execute(const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    CheckDataSet();
    if (Events.BeforeExecute)
        Events.BeforeExecute(*this, OwnerData);
    if (!CommandText.isEmpty())
        UseCommandText(CommandText);
    else if (FCommandTextUsed) {
        FDataSet->PSResetCommandText();
        FCommandTextUsed = false;
    }
    SetClientParams(*FDataSet, Params);
    FDataSet->PSExecute();
    Params = PackParams(FDataSet->PSGetParams());
    if (Events.AfterExecute)
        Events.AfterExecute(*this, OwnerData);
}

// ---- the set of providers

void TProviderAppServer::Register(TDataSetProvider& provider)
{
    // Stores the address only, so a provider must be unregistered before it is destroyed. The key
    // is the lower-case name at this moment, and a second provider with the same name replaces the
    // first.
    FProviders[provider.Name().toLower()] = &provider;
}

void TProviderAppServer::Unregister(const QString& name)
{
    FProviders.erase(name.toLower());
}

// Finds providers whether or not they are exported; ProviderByName adds that check for client
// calls and gives the same error for a hidden provider as for an unknown one.
TDataSetProvider* TProviderAppServer::FindProvider(const QString& name)
{
    auto it = FProviders.find(name.toLower());
    return it == FProviders.end() ? nullptr : it->second;
}

TDataSetProvider& TProviderAppServer::ProviderByName(const QString& name)
{
    TDataSetProvider* p = FindProvider(name);
    if (!p || !p->Exported)
        throw EOrmelError(ProviderNotExportedText(name));
    return *p;
}

Variant TProviderAppServer::AS_ApplyUpdates(
    const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant& OwnerData)
{
    return ProviderByName(ProviderName).ApplyUpdates(Delta, MaxErrors, ErrorCount, OwnerData);
}

Variant TProviderAppServer::AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
    const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    TDataSetProvider& p = ProviderByName(ProviderName);
    Variant r = p.GetRecords(Count, RecsOut, Options, CommandText, Params, OwnerData);
    if (p.ReadOpen()) {
        // each open read holds its result: the oldest give way past the bound
        std::vector<TDataSetProvider*> open;
        // The read just served is left out of the list, so it is never the one closed, even with a
        // bound of 0.
        for (const auto& [key, q] : FProviders)
            if (q != &p && q->ReadOpen())
                open.push_back(q);
        if (static_cast<int>(open.size()) >= MaxOpenReads) {
            std::sort(open.begin(), open.end(), [](auto* a, auto* b) { return a->LastRead() < b->LastRead(); });
            // One place is kept for the read just served. With a bound of 3 and four others open,
            // 4 - 2 = 2 of the oldest are closed and three remain in total.
            const size_t excess = open.size() - static_cast<size_t>(std::max(MaxOpenReads - 1, 0));
            for (size_t i = 0; i < excess; ++i)
                open[i]->CloseRead();
        }
    }
    return r;
}

// Closes reads not asked for during at least OpenReadIdle. The time comes from the caller and must
// be of the steady clock, like LastRead. A client that later asks for the next packet gets the
// interruption error from GetRecords.
void TProviderAppServer::CloseIdleReads(std::chrono::steady_clock::time_point now)
{
    for (const auto& [key, p] : FProviders)
        if (p->ReadOpen() && now - p->LastRead() >= OpenReadIdle)
            p->CloseRead();
}

int TProviderAppServer::OpenReadCount() const
{
    int n = 0;
    for (const auto& [key, p] : FProviders)
        n += p->ReadOpen() ? 1 : 0;
    return n;
}

Variant TProviderAppServer::AS_DataRequest(const QString& ProviderName, const Variant& Data)
{
    return ProviderByName(ProviderName).DataRequest(Data);
}

// Lists exported providers only, by their names as given and not by the lower-case keys.
Variant TProviderAppServer::AS_GetProviderNames()
{
    VariantArray names;
    for (const auto& [key, p] : FProviders)
        if (p->Exported)
            names.push_back(Variant(p->Name()));
    return Variant(std::move(names));
}

Variant TProviderAppServer::AS_GetParams(const QString& ProviderName, Variant& OwnerData)
{
    return ProviderByName(ProviderName).GetParams(OwnerData);
}

Variant TProviderAppServer::AS_RowRequest(
    const QString& ProviderName, const Variant& Row, int32_t RequestType, Variant& OwnerData)
{
    return ProviderByName(ProviderName).RowRequest(Row, RequestType, OwnerData);
}

void TProviderAppServer::AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant& OwnerData)
{
    ProviderByName(ProviderName).Execute(CommandText, Params, OwnerData);
}

} // namespace ormel::db

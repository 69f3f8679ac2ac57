/*
 * Serves named in-memory packets through data providers and applies update deltas to their rows.
 * Reading starts with PSOpen, which rewinds, and goes on with PSWriteRows, which writes the next
 * batch from Position. PSApplyDelta runs ApplyDelta on a copy of the packet and keeps the copy
 * only when the errors stay within the limit. ApplyDelta and ApplyNested call each other, so
 * nested datasets are followed as deep as the delta goes.
 */
#include "db/LocalAppServer.h"

#include "db/DBConsts.h"

namespace ormel::db {

namespace {
// Two empty or null values match here, so a row whose key field is null can still be found.
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.IsEmptyOrNull() || b.IsEmptyOrNull())
        return a.IsEmptyOrNull() == b.IsEmptyOrNull();
    return Variant::Compare(a, b) == 0;
}

// Searches by the key fields or, when no field is marked as one, by the pfInWhere fields other
// than nested datasets. The first matching row wins; old values too short to hold a compared field
// match nothing.
int FindRow(const TDataPacket& data, const TPacketRow& old)
{
    std::vector<size_t> keys;
    for (size_t i = 0; i < data.FieldDefs.size(); ++i)
        if (data.FieldDefs[i].ProviderFlags & pfInKey)
            keys.push_back(i);
    if (keys.empty())
        for (size_t i = 0; i < data.FieldDefs.size(); ++i)
            if ((data.FieldDefs[i].ProviderFlags & pfInWhere) && data.FieldDefs[i].DataType != TFieldType::ftDataSet)
                keys.push_back(i);
    for (size_t r = 0; r < data.Rows.size(); ++r) {
        bool match = true;
        for (size_t i : keys)
            match = match && i < old.size() && SameValue(data.Rows[r][i], old[i]);
        if (match)
            return static_cast<int>(r);
    }
    return -1;
}

// A nested delta applied to the nested packet a row holds: what it refuses is added to refused.
Variant ApplyNested(const TDataPacket& data, int row, size_t field, const Variant& nestedDelta,
    std::vector<std::pair<int32_t, std::vector<TUpdateError>>>& refused)
{
    // An inserted row has no nested packet yet (row is -1), so its delta is applied to an empty
    // one with the child field definitions.
    TDataPacket nested
        = row >= 0 ? data.Nested(static_cast<size_t>(row), field) : TDataPacket {data.FieldDefs[field].Children, {}, {}};
    auto errors = TLocalAppServer::ApplyDelta(nested, TDelta::Decode(nestedDelta.AsBytes()));
    if (!errors.empty())
        refused.emplace_back(static_cast<int32_t>(field), std::move(errors));
    return Variant(nested.Encode());
}
} // namespace

std::vector<TUpdateError> TLocalAppServer::ApplyDelta(
    TDataPacket& data, const TDelta& delta, const std::function<void(const TDeltaRecord&)>& before)
{
    std::vector<TUpdateError> errors;
    // Records are applied in order to the same rows, so an update can find a row inserted earlier
    // in the delta. An EOrmelError is noted for its record and the loop goes on.
    for (const TDeltaRecord& rec : delta.Records) {
        int row = -1;
        std::vector<std::pair<int32_t, std::vector<TUpdateError>>> nestedRefused;
        // the row is kept with the nested rows that went through; the refused ones are reported
        auto reportNested = [&](int at) {
            if (nestedRefused.empty())
                return;
            // Both front() calls are valid, as ApplyNested adds an entry only when it has at least
            // one error.
            TUpdateError err {rec.RecordId, rec.UpdateKind, nestedRefused.front().second.front().Message, 1,
                data.Rows[static_cast<size_t>(at)], {}};
            err.Nested = std::move(nestedRefused);
            errors.push_back(std::move(err));
        };
        try {
            if (rec.UpdateKind != ukInsert)
                row = FindRow(data, rec.OldValues);
            // Runs after the lookup, so an EOrmelError thrown by the callback is reported with the
            // current values of the row found.
            if (before)
                before(rec);
            if (rec.UpdateKind == ukInsert) {
                TPacketRow values = rec.NewValues;
                values.resize(data.FieldDefs.size());
                for (size_t i = 0; i < values.size(); ++i)
                    if (data.FieldDefs[i].DataType == TFieldType::ftDataSet)
                        values[i]
                            = values[i].IsEmptyOrNull() ? Variant::Null() : ApplyNested(data, -1, i, values[i], nestedRefused);
                data.Rows.push_back(std::move(values));
                reportNested(static_cast<int>(data.Rows.size()) - 1);
                continue;
            }
            if (row < 0)
                throw EOrmelError(RecordChangedText());
            if (rec.UpdateKind == ukDelete) {
                data.Rows.erase(data.Rows.begin() + row);
                continue;
            }
            // Changes are made on a copy, so an exception halfway leaves the stored row as it was.
            TPacketRow values = data.Rows[static_cast<size_t>(row)];
            for (size_t i = 0; i < values.size() && i < rec.NewValues.size(); ++i) {
                // Empty means the field was not changed; a null is a new value.
                if (rec.NewValues[i].IsEmpty())
                    continue;
                values[i] = data.FieldDefs[i].DataType == TFieldType::ftDataSet
                    ? ApplyNested(data, row, i, rec.NewValues[i], nestedRefused)
                    : rec.NewValues[i];
            }
            data.Rows[static_cast<size_t>(row)] = std::move(values);
            reportNested(row);
        } catch (const EOrmelError& e) {
            TUpdateError err {rec.RecordId, rec.UpdateKind, e.Message(), 1, {}};
            if (row >= 0 && static_cast<size_t>(row) < data.Rows.size())
                err.CurValues = data.Rows[static_cast<size_t>(row)];
            errors.push_back(std::move(err));
        }
    }
    return errors;
}

TLocalAppServer::TProvider& TLocalAppServer::AddProvider(const QString& name, TDataPacket data)
{
    auto& slot = FProviders[name];
    // Must come before the assignment below, which destroys the old provider and ends the
    // references handed out to it.
    if (slot)
        Unregister(name);
    slot = std::make_unique<TProvider>();
    slot->Data = std::move(data);
    slot->FServer = this;
    slot->Provider.SetName(name);
    slot->Provider.Options = poAllowCommandText;
    slot->Provider.Events.OnDataRequest = [this](TDataSetProvider& p, const Variant& input) {
        return OnDataRequest ? OnDataRequest(p.Name(), input) : Variant::Null();
    };
    Register(slot->Provider);
    return *slot;
}

TLocalAppServer::TProvider& TLocalAppServer::Provider(const QString& name)
{
    auto it = FProviders.find(name);
    if (it == FProviders.end())
        throw EOrmelError(ProviderNotExportedText(name));
    return *it->second;
}

TPacketFieldDefs TLocalAppServer::TProvider::PSOpen()
{
    FActive = true;
    Position = 0;
    return Data.FieldDefs;
}

int64_t TLocalAppServer::TProvider::PSWriteRows(TPacketWriter& writer, int64_t count, const TRowTailWriter&)
{
    const size_t total = Data.Rows.size();
    // With 10 rows and a count of 4, successive calls return 4, 4, 2 and then 0; a negative count
    // takes all that remain.
    const size_t end = count < 0 ? total : std::min(total, Position + static_cast<size_t>(count));
    const size_t from = Position;
    for (; Position < end; ++Position)
        writer.AddRow(Data.Rows[Position]);
    return static_cast<int64_t>(end - from);
}

void TLocalAppServer::TProvider::PSExecute()
{
    TParams params = LastParams;
    if (FServer && FServer->OnExecute)
        FServer->OnExecute(Provider.Name(), LastCommandText, params);
    LastParams = params;
    FExecuted = true;
}

std::vector<TUpdateError> TLocalAppServer::TProvider::PSApplyDelta(const TDelta& delta, int32_t maxErrors, int32_t& errorCount)
{
    TDataPacket work = Data;
    auto errors = ApplyDelta(work, delta, [&](const TDeltaRecord& r) {
        if (FServer && FServer->BeforeUpdateRecord)
            FServer->BeforeUpdateRecord(Provider.Name(), r);
    });
    errorCount = CountUpdateErrors(errors);
    // With maxErrors 0 a single counted error drops the whole delta, with 1 the records that went
    // through are kept; a negative value sets no limit. The errors are returned either way.
    if (maxErrors < 0 || errorCount <= maxErrors)
        Data = std::move(work); // otherwise nothing of the delta is kept
    return errors;
}

} // namespace ormel::db

#include "db/LocalAppServer.h"

#include "db/DBConsts.h"

namespace ormel::db {

namespace {
const char* const kRecordChanged = "Record not found or changed by another user";

bool SameValue(const Variant& a, const Variant& b)
{
    if (a.IsEmptyOrNull() || b.IsEmptyOrNull())
        return a.IsEmptyOrNull() == b.IsEmptyOrNull();
    return Variant::Compare(a, b) == 0;
}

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
    for (const TDeltaRecord& rec : delta.Records) {
        int row = -1;
        std::vector<std::pair<int32_t, std::vector<TUpdateError>>> nestedRefused;
        // the row is kept with the nested rows that went through; the refused ones are reported
        auto reportNested = [&](int at) {
            if (nestedRefused.empty())
                return;
            TUpdateError err {rec.RecordId, rec.UpdateKind, nestedRefused.front().second.front().Message, 1,
                data.Rows[static_cast<size_t>(at)], {}};
            err.Nested = std::move(nestedRefused);
            errors.push_back(std::move(err));
        };
        try {
            if (rec.UpdateKind != ukInsert)
                row = FindRow(data, rec.OldValues);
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
                throw EOrmelError(QLatin1String(kRecordChanged));
            if (rec.UpdateKind == ukDelete) {
                data.Rows.erase(data.Rows.begin() + row);
                continue;
            }
            TPacketRow values = data.Rows[static_cast<size_t>(row)];
            for (size_t i = 0; i < values.size() && i < rec.NewValues.size(); ++i) {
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
    TProvider& p = FProviders[name];
    p = TProvider {};
    p.Data = std::move(data);
    return p;
}

TLocalAppServer::TProvider& TLocalAppServer::Provider(const QString& name)
{
    auto it = FProviders.find(name);
    if (it == FProviders.end())
        throw EOrmelError(QStringLiteral("Provider not found: %1").arg(name));
    return it->second;
}

Variant TLocalAppServer::AS_ApplyUpdates(
    const QString& ProviderName, const Variant& Delta, int32_t MaxErrors, int32_t& ErrorCount, Variant&)
{
    TProvider& p = Provider(ProviderName);
    TDataPacket work = p.Data;
    auto errors = ApplyDelta(work, TDelta::Decode(Delta.AsBytes()), [&](const TDeltaRecord& r) {
        if (BeforeUpdateRecord)
            BeforeUpdateRecord(ProviderName, r);
    });
    // a refused nested row counts as an error of its own
    std::function<int32_t(const std::vector<TUpdateError>&)> count = [&](const std::vector<TUpdateError>& list) {
        int32_t n = 0;
        for (const TUpdateError& e : list) {
            if (e.Nested.empty())
                ++n;
            for (const auto& [field, nested] : e.Nested)
                n += count(nested);
        }
        return n;
    };
    ErrorCount = count(errors);
    if (MaxErrors < 0 || ErrorCount <= MaxErrors)
        p.Data = std::move(work); // otherwise nothing of the delta is kept
    return PackUpdateErrors(errors);
}

Variant TLocalAppServer::AS_GetRecords(const QString& ProviderName, int32_t Count, int32_t& RecsOut, int32_t Options,
    const QString& CommandText, Variant& Params, Variant&)
{
    TProvider& p = Provider(ProviderName);
    p.LastCommandText = CommandText;
    p.LastParams = UnpackParams(Params);
    if (Options & grReset)
        p.Position = 0;
    TPacketWriter w(p.Data.FieldDefs);
    const size_t total = p.Data.Rows.size();
    const size_t end = Count < 0 ? total : std::min(total, p.Position + static_cast<size_t>(Count));
    for (; p.Position < end; ++p.Position)
        w.AddRow(p.Data.Rows[p.Position]);
    RecsOut = static_cast<int32_t>(w.RowCount());
    if (p.Position < total)
        w.SetProp(QStringLiteral("MORE"), Variant(true));
    return Variant(w.Finish());
}

Variant TLocalAppServer::AS_DataRequest(const QString& ProviderName, const Variant& Data)
{
    Provider(ProviderName);
    return OnDataRequest ? OnDataRequest(ProviderName, Data) : Variant::Null();
}

Variant TLocalAppServer::AS_GetProviderNames()
{
    VariantArray names;
    for (const auto& [name, p] : FProviders)
        names.push_back(Variant(name));
    return Variant(std::move(names));
}

Variant TLocalAppServer::AS_GetParams(const QString& ProviderName, Variant&)
{
    return PackParams(Provider(ProviderName).Params);
}

Variant TLocalAppServer::AS_RowRequest(const QString& ProviderName, const Variant& Row, int32_t, Variant&)
{
    Provider(ProviderName);
    return Row;
}

void TLocalAppServer::AS_Execute(const QString& ProviderName, const QString& CommandText, Variant& Params, Variant&)
{
    TProvider& p = Provider(ProviderName);
    p.LastCommandText = CommandText;
    TParams params = UnpackParams(Params);
    p.LastParams = params;
    if (OnExecute)
        OnExecute(ProviderName, CommandText, params);
    Params = PackParams(params);
}

} // namespace ormel::db

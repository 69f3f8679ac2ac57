#include "shared/OrmelQuery.h"

#include "db/DBConsts.h"
#include "shared/OrmelParams.h"
#include "shared/SqlSkeleton.h"
#include "sql/PgConnection.h"
#include "sql/PgResult.h"
#include "sql/PgTypes.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>

namespace ormel::shared {

namespace {
// Restores a counter or flag on every way out.
struct TBlockGuard {
    int& Count;
    explicit TBlockGuard(int& c)
        : Count(c)
    {
        ++Count;
    }
    ~TBlockGuard() { --Count; }
};
struct TFlagGuard {
    bool& Flag;
    explicit TFlagGuard(bool& f)
        : Flag(f)
    {
        Flag = true;
    }
    ~TFlagGuard() { Flag = false; }
};

const char* const kNoConnection = "Не указано значение свойства \"Connection\"!";

// A value in the kind of a parameter's type; raises EVariantError when it does not convert.
Variant InKind(const Variant& v, VarType kind)
{
    switch (kind) {
    case VarType::Boolean: return Variant(v.AsBoolean());
    case VarType::Int32: return Variant(v.AsInteger());
    case VarType::Int64: return Variant(v.AsInt64());
    case VarType::Double: return Variant(v.AsFloat());
    case VarType::Currency: return Variant(v.AsCurrency());
    case VarType::Decimal: return Variant(v.AsDecimal());
    case VarType::DateTime: return Variant(v.AsDateTime());
    case VarType::String: return Variant(v.AsString());
    case VarType::Bytes: return Variant(v.AsBytes());
    default: return v;
    }
}
} // namespace

TOrmelQuery::TOrmelQuery() = default;

TOrmelQuery::~TOrmelQuery()
{
    FStream.reset();
    PSClose();
    ClearDataCopy();
    if (FConnection)
        FConnection->UnRegisterLinkDataSet(this);
}

// ---- connection and dialect ----

void TOrmelQuery::SetConnection(TOrmelConnection* Value)
{
    if (Value == FConnection)
        return;
    PSClose(); // a read backend goes back to the connection it came from
    if (FConnection)
        FConnection->UnRegisterLinkDataSet(this);
    FConnection = Value;
    if (Value)
        Value->RegisterLinkDataSet(this);
    ChangeDBType(Value ? Value->DBType() : sqlDefault);
}

void TOrmelQuery::DropConnection()
{
    PSClose();
    Close();
    FConnection = nullptr;
}

void TOrmelQuery::ChangeDBType(TOrmelDBType AType)
{
    if (AType == FDBType)
        return;
    FDBType = AType;
    ApplySQL(false);
}

void TOrmelQuery::ConvertSQL(QString& AText)
{
    if (OnConvertDefaultSQLToPostgreSQL)
        OnConvertDefaultSQLToPostgreSQL(*this, AText);
    else if (FConnection && FConnection->OnConvertDefaultSQLToPostgreSQL)
        FConnection->OnConvertDefaultSQLToPostgreSQL(*this, AText);
}

void TOrmelQuery::ApplySQL(bool /*AForce: only a designer would hold back without it*/)
{
    TBlockGuard block(FBlockActivateCnt);
    TFlagGuard applying(FIsApplySQL);
    if (FDBType == sqlPostgreSQL && !FSQLPostgresPrepared && FSQLPostgres.isEmpty() && !FSQLDefault.isEmpty()) {
        // made once per life: a hand-written PostgreSQL text is never replaced
        QString text = FSQLDefault;
        ConvertSQL(text);
        FSQLPostgres = text;
        FSQLPostgresPrepared = true;
    }
    const QString& chosen = FDBType == sqlDefault ? FSQLDefault : FSQLPostgres;
    // an equal text is left alone, so the parameters keep their values
    if (chosen != FSQL)
        WriteOwnSQL(chosen);
}

void TOrmelQuery::WriteOwnSQL(const QString& AText)
{
    TFlagGuard own(FCanOwnerChangeEvent);
    FSQL = AText;
    SQLChanged();
}

void TOrmelQuery::SetSQL(const QString& Value)
{
    if (FCanOwnerChangeEvent) {
        WriteOwnSQL(Value);
        return;
    }
    FSQL = Value;
    // outside code writes Microsoft SQL Server text: it goes into the list of the current dialect,
    // whose handler puts the text to run back into SQL
    if (FDBType == sqlDefault) {
        SetSQLDefault(FSQL);
    } else {
        QString text = FSQL;
        ConvertSQL(text);
        SetSQLPostgres(text);
    }
}

void TOrmelQuery::SetSQLDefault(const QString& Value)
{
    FSQLDefault = Value;
    SQLDefaultChanged();
}

void TOrmelQuery::SetSQLPostgres(const QString& Value)
{
    FSQLPostgres = Value;
    SQLPostgresChanged();
}

void TOrmelQuery::SQLDefaultChanged()
{
    if (FLoading || FDBType != sqlDefault)
        return; // on PostgreSQL the text is made from it when the query opens
    WriteOwnSQL(FSQLDefault);
}

void TOrmelQuery::SQLPostgresChanged()
{
    if (FLoading || FDBType == sqlDefault)
        return;
    TBlockGuard block(FBlockActivateCnt);
    WriteOwnSQL(FSQLPostgres);
}

void TOrmelQuery::SQLChanged()
{
    Close();
    UpdateParamsFromSQL(FParams, FSQL, FParamsByOccurrence);
}

void TOrmelQuery::SetParamsByOccurrence(bool Value)
{
    if (Value == FParamsByOccurrence)
        return;
    FParamsByOccurrence = Value;
    UpdateParamsFromSQL(FParams, FSQL, Value);
}

void TOrmelQuery::PSSetCommandText(const QString& CommandText)
{
    if (FEliteSQLText.isEmpty())
        FEliteSQLText = FSQL;
    if (CommandText.isEmpty())
        return;
    if (!FClientText) {
        FOwnSQLDefault = FSQLDefault;
        FOwnSQLPostgres = FSQLPostgres;
        FClientText = true;
    }
    SetSQL(CommandText);
}

void TOrmelQuery::PSResetCommandText()
{
    if (!FClientText)
        return;
    FClientText = false;
    FSQLDefault = FOwnSQLDefault;
    FSQLPostgres = FOwnSQLPostgres;
    WriteOwnSQL(FEliteSQLText);
}

void TOrmelQuery::Loaded()
{
    FLoading = false;
    ApplySQL(false);
}

void TOrmelQuery::UnBlockActivate()
{
    if (FBlockActivateCnt > 0)
        --FBlockActivateCnt;
}

// ---- running ----

sql::TSqlExecOptions TOrmelQuery::ExecOptions() const
{
    sql::TSqlExecOptions o;
    o.Caller = Name();
    o.TimeoutMs = SqlTimeoutOf(CmdExecTimeout);
    o.BinaryResults = true; // values are read through the driver's decoding only
    return o;
}

std::unique_ptr<sql::ISqlResult> TOrmelQuery::Run()
{
    if (!FConnection)
        db::DatabaseError(QString::fromUtf8(kNoConnection), this);
    if (!FConnection->Connected())
        FConnection->Open();
    return FConnection->SqlConnection().Execute(FSQL, SqlParamsOf(FParams), ExecOptions());
}

// ---- published by a provider ----

void TOrmelQuery::Prepare()
{
    if (!FIsApplySQL)
        ApplySQL(true);
    if (!FConnection)
        db::DatabaseError(QString::fromUtf8(kNoConnection), this);
    if (!FConnection->Connected())
        FConnection->Open();
}

namespace {

bool IsCursorText(const QString& AText)
{
    const QString word = SqlStatementKeyword(AText);
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH") || word == QLatin1String("VALUES")
        || word == QLatin1String("TABLE");
}

} // namespace

sql::ISqlConnection* TOrmelQuery::PSConnection()
{
    Prepare();
    // a read in packets about to open runs on a backend of its own where the connection lends one
    if (FPSPacket > 0 && !FPSRead && IsCursorText(FSQL) && dynamic_cast<sql::TPgConnection*>(&FConnection->SqlConnection()))
        FPSRead = FConnection->TakeReadBackend();
    return FPSRead ? FPSRead.get() : &FConnection->SqlConnection();
}

sql::ISqlConnection& TOrmelQuery::PSSql()
{
    return FPSRead ? *FPSRead : FConnection->SqlConnection();
}

void TOrmelQuery::PSSetParams(const db::TParams& AParams)
{
    for (int i = 0; i < AParams.Count(); ++i) {
        const db::TParam& from = AParams[i];
        // the n-th parameter of a name sent goes to the n-th of that name here
        int nth = 0;
        for (int j = 0; j < i; ++j)
            nth += AParams[j].Name().compare(from.Name(), Qt::CaseInsensitive) == 0 ? 1 : 0;
        db::TParam* to = FindParamOccurrence(FParams, from.Name(), nth);
        if (!to)
            continue;
        Variant v = from.Value();
        // a value must fit the type the query declares for it
        const VarType kind = VarTypeOf(to->DataType());
        if (!v.IsEmptyOrNull() && to->DataType() != TFieldType::ftUnknown && kind != VarType::Empty && v.Type() != kind) {
            try {
                v = InKind(v, kind);
            } catch (const EOrmelError& e) {
                throw EOrmelError(QStringLiteral("Неверное значение параметра %1: %2").arg(to->Name(), e.Message()));
            }
        }
        // a value sent never declares the type: what the next client is told stays the query's own
        const TFieldType declared = to->DataType();
        to->SetValue(v);
        to->SetDataType(declared);
    }
}

db::TPacketFieldDefs TOrmelQuery::PacketFieldDefsOf(const std::vector<sql::TSqlColumn>& AColumns) const
{
    db::TPacketFieldDefs defs;
    defs.reserve(AColumns.size());
    for (const sql::TSqlColumn& col : AColumns) {
        db::TPacketFieldDef d;
        d.Name = col.Name;
        for (int k = 1; std::any_of(defs.begin(), defs.end(),
                 [&](const db::TPacketFieldDef& o) { return o.Name.compare(d.Name, Qt::CaseInsensitive) == 0; });
             ++k)
            d.Name = col.Name + QLatin1Char('_') + QString::number(k);
        // A date-time column reaches the client as the SQL time stamp its datasets declare.
        d.DataType = col.DataType == TFieldType::ftDateTime ? TFieldType::ftTimeStamp : col.DataType;
        d.Size = col.Size;
        d.Precision = col.Precision;
        d.Scale = col.Scale;
        if (col.OriginTable.isEmpty())
            d.ProviderFlags = kDefaultProviderFlags & ~(pfInUpdate | pfInWhere); // computed
        else
            d.Origin = col.OriginTable + QLatin1Char('.') + col.OriginColumn;
        // what the module declares for the field wins
        if (const db::TField* f = FindField(d.Name); f && f->FieldKind() == db::TFieldKind::fkData) {
            d.ProviderFlags = f->ProviderFlags();
            if (!f->Origin().isEmpty())
                d.Origin = f->Origin();
            d.ReadOnly = f->ReadOnly();
        }
        defs.push_back(std::move(d));
    }
    return defs;
}

namespace {

std::atomic<uint64_t> GCursorCount {0};

// The rows a cursor is asked for at a time to give a packet of APacket rows: one row past the packet, so
// that whether more follow is known without another fetch.
int64_t CursorFetchRows(int64_t APacket)
{
    return std::min<int64_t>(APacket, 1000000) + 1;
}

// A text a cursor cannot hold (a data-modifying WITH, FOR UPDATE, SELECT INTO, more than one
// statement) is read whole.
bool CursorRefused(const sql::ESqlError& AError)
{
    return AError.SqlState() == QLatin1String("0A000") || AError.SqlState() == QLatin1String("42P11")
        || AError.SqlState() == QLatin1String("42601");
}

} // namespace

db::TPacketFieldDefs TOrmelQuery::PSOpen()
{
    // the backend a read in packets took for this opening stays, in the transaction its opener began
    EndRead(FPSPacket > 0);
    Prepare();
    FPSCount = -1;
    FPSFetched = 0;
    if (FPSPacket > 0)
        PSConnection();
    sql::ISqlConnection& c = PSSql();
    const int64_t packet = std::exchange(FPSPacket, -1);
    const bool streamed = std::exchange(FPSStreamed, false);
    FPSStreamColumns.clear();
    if (!OpenCursor(c, packet)) {
        if (auto* pg = streamed ? dynamic_cast<sql::TPgConnection*>(&c) : nullptr) {
            FPSStream = pg->OpenStream(FSQL, SqlParamsOf(FParams), ExecOptions());
            FPSRow = 0;
            return PacketFieldDefsOf(FPSStream->Columns());
        }
        FPSResult = c.Execute(FSQL, SqlParamsOf(FParams), ExecOptions());
        FPSRow = 0;
        CountKnown(FPSResult->RowCount());
    }
    std::vector<sql::TSqlColumn> cols;
    for (int k = 0; k < FPSResult->ColumnCount(); ++k)
        cols.push_back(FPSResult->Column(k));
    return PacketFieldDefsOf(cols);
}

namespace {

// A read that failed gives back the transaction it opened itself; the opener's own stays for the opener.
void RollbackOwnRead(sql::ISqlConnection& AConnection, bool AOwn)
{
    if (AOwn && AConnection.InTransaction()) {
        try {
            AConnection.Rollback();
        } catch (...) {
        }
    }
}

} // namespace

bool TOrmelQuery::OpenCursor(sql::ISqlConnection& AConnection, int64_t APacket)
{
    if (APacket <= 0 || !dynamic_cast<sql::TPgConnection*>(&AConnection) || !IsCursorText(FSQL))
        return false;
    if (FPSRead && &AConnection == FPSRead.get())
        return OpenReadCursor(AConnection, APacket);
    // A transaction open now is the read's own (PSSetPacketRecords), which its opener commits while
    // the cursor is held; without one the cursor gets one of its own, committed at once.
    const bool own = !AConnection.InTransaction();
    const std::string name = "ormel_read_" + std::to_string(++GCursorCount);
    auto forget = [&] {
        FPSCursor.clear();
        FPSResult.reset();
        RollbackOwnRead(AConnection, own);
    };
    if (own)
        AConnection.StartTransaction();
    try {
        // The text runs whole here, in this transaction (as whoever and under the time-out it holds),
        // into the materialized CTE: the commit that keeps the cursor runs with no statement time-out
        // and must only copy rows, never run the text again. SCROLL: the cursor goes to the end and
        // back, which counts the read.
        const QString text = SqlWithoutTrailing(FSQL);
        const QLatin1String cursor(name.c_str());
        AConnection.Execute(
            QStringLiteral("declare %1 scroll cursor with hold for with ormel_read as materialized (\n").arg(cursor) + text
                + QStringLiteral("\n) select * from ormel_read"),
            SqlParamsOf(FParams), ExecOptions());
        FPSCursor = name;
        FPSFetch = CursorFetchRows(APacket);
        FPSFetched = 0;
        FetchFromCursor();
        if (!FPSCursor.empty()) {
            const int64_t after
                = AConnection.Execute(QStringLiteral("move forward all in %1").arg(cursor), {}, ExecOptions())->RowsAffected();
            AConnection.Execute(QStringLiteral("move absolute %1 in %2").arg(FPSFetched).arg(cursor), {}, ExecOptions());
            CountKnown(FPSFetched + after);
        }
        if (own)
            AConnection.Commit(); // the rows not yet sent stay on the database's side from here
    } catch (const sql::ESqlError& e) {
        forget();
        if (own && CursorRefused(e))
            return false;
        throw;
    } catch (...) {
        forget();
        throw;
    }
    return true;
}

bool TOrmelQuery::OpenReadCursor(sql::ISqlConnection& AConnection, int64_t APacket)
{
    // The read's own backend: a plain cursor, run as the rows are fetched, in a transaction that
    // stays open until the read ends (the opener's, as whoever and under the time-out it holds, or
    // one of its own). Every fetch is a statement of that transaction, so the time-out holds for
    // each packet; nothing is copied to be kept.
    const bool own = !AConnection.InTransaction();
    const std::string name = "ormel_read_" + std::to_string(++GCursorCount);
    auto forget = [&] {
        FPSCursor.clear();
        FPSResult.reset();
        RollbackOwnRead(AConnection, own);
    };
    if (own)
        AConnection.Execute(QStringLiteral("begin transaction isolation level repeatable read read only"));
    try {
        // read as fetched: a list sorted by its main table's columns takes that table in order first
        AConnection.Execute(QStringLiteral("declare %1 no scroll cursor for\n").arg(QLatin1String(name.c_str()))
                + SqlWithoutTrailing(MainTableSortedFirst(FSQL)),
            SqlParamsOf(FParams), ExecOptions());
        FPSCursor = name;
        FPSFetch = CursorFetchRows(APacket);
        FPSFetched = 0;
        FetchFromCursor();
        if (FPSCursor.empty() && own)
            AConnection.Rollback(); // read whole in its first packet
    } catch (const sql::ESqlError& e) {
        forget();
        if (own && CursorRefused(e))
            return false;
        throw;
    } catch (...) {
        forget();
        throw;
    }
    return true;
}

QString TOrmelQuery::CountText() const
{
    return ListCountText(FSQL);
}

int TOrmelQuery::PSCountRows()
{
    if (FPSCount < 0 && PSKeepsReadOpen()) {
        // in the read's own transaction: the same rows as the cursor's, as the same reader
        sql::ISqlConnection& c = *FPSRead;
        const bool started = std::exchange(FPSCounting, false);
        try {
            if (!started)
                c.Execute(QStringLiteral("savepoint ormel_count"));
            try {
                // the count sent ahead is taken here, by the same text and values
                const auto r = c.Execute(CountText(), SqlParamsOf(FParams), ExecOptions());
                CountKnown(r->Value(0, 0).AsInt64());
                c.Execute(QStringLiteral("release savepoint ormel_count"));
            } catch (...) {
                c.Execute(QStringLiteral("rollback to savepoint ormel_count"));
                throw;
            }
        } catch (const std::exception&) {
            return -1; // the read itself goes on
        }
    }
    return PSRowCount();
}

int TOrmelQuery::PSCountRowsNoWait()
{
    auto* pg = dynamic_cast<sql::TPgConnection*>(FPSRead.get());
    if (FPSCounting)
        return pg && pg->AheadRunning() ? kCounting : PSCountRows();
    // a fetch ahead holds the backend: counted at once, after it
    if (FPSCount >= 0 || !PSKeepsReadOpen() || !pg || FPSAhead)
        return PSCountRows();
    try {
        pg->Execute(QStringLiteral("savepoint ormel_count"));
        if (!pg->RunAhead(CountText(), SqlParamsOf(FParams), ExecOptions())) {
            pg->Execute(QStringLiteral("release savepoint ormel_count"));
            return PSCountRows();
        }
    } catch (const std::exception&) {
        return -1;
    }
    FPSCounting = true;
    return pg->AheadRunning() ? kCounting : PSCountRows();
}

void TOrmelQuery::TakeCount()
{
    if (FPSCounting)
        PSCountRows();
}

QString TOrmelQuery::CursorFetchText() const
{
    return QStringLiteral("fetch forward %1 from %2").arg(FPSFetch).arg(QLatin1String(FPSCursor.c_str()));
}

void TOrmelQuery::FetchAhead()
{
    // Large packets only: a list read 64 rows at a time would make the database compute rows no one
    // may scroll to, and its count wait for them.
    constexpr int64_t kAheadRows = 1000;
    if (FPSAhead || FPSCursor.empty() || !FPSRead || FPSFetch <= kAheadRows)
        return;
    if (auto* pg = dynamic_cast<sql::TPgConnection*>(FPSRead.get()); pg && !FPSCounting)
        FPSAhead = pg->RunAhead(CursorFetchText(), ExecOptions());
}

void TOrmelQuery::FetchFor(int64_t ACount)
{
    // The cursor gives what its opening's packet asked at a time: a list opened a screen at a time and
    // then read to its end would ask the database for 65 rows at a time, thousands of round trips. A
    // fetch sent ahead keeps its own size, as its result is taken by its text.
    constexpr int64_t kRestRows = 10000; // a packet of every row left, asked in fetches of this
    if (FPSCursor.empty() || FPSAhead)
        return;
    FPSFetch = std::max(FPSFetch, CursorFetchRows(ACount < 0 ? kRestRows : ACount));
}

void TOrmelQuery::FetchFromCursor()
{
    TakeCount(); // the backend runs one statement at a time; a failed count is rolled back first
    sql::ISqlConnection& c = PSSql();
    const QLatin1String name(FPSCursor.c_str());
    FPSAhead = false; // taken here when it was sent
    try {
        FPSResult = c.Execute(CursorFetchText(), {}, ExecOptions());
    } catch (const sql::ESqlError& e) {
        // a later packet of a read kept open runs under the read's time-out too
        if (FPSRead && e.SqlState() == QLatin1String("57014") && e.Kind() == sql::TSqlErrorKind::Server)
            throw EOrmelError(QStringLiteral("Запрос прерван: превышено время его выполнения"));
        throw;
    }
    FPSRow = 0;
    const int rows = FPSResult->RowCount();
    FPSFetched += rows;
    if (rows < FPSFetch) {
        // the end: the cursor goes at once
        CountKnown(FPSFetched);
        c.Execute(QStringLiteral("close %1").arg(name), {}, ExecOptions());
        FPSCursor.clear();
    }
}

void TOrmelQuery::CountKnown(int64_t ACount)
{
    FPSCount = ACount;
    if (RecordCountInTag)
        Tag = static_cast<int32_t>(ACount);
}

int TOrmelQuery::PSRowCount() const
{
    if (FPSStream)
        return -1; // known at the read's end
    if (!FPSResult || (FPSCount < 0 && !FPSCursor.empty()))
        return -1;
    return static_cast<int>(FPSCount >= 0 ? FPSCount : FPSResult->RowCount());
}

db::TPacketFieldDefs TOrmelQuery::PSDescribe()
{
    if (FPSStream)
        return PacketFieldDefsOf(FPSStream->Columns());
    if (FPSResult) {
        std::vector<sql::TSqlColumn> cols;
        for (int c = 0; c < FPSResult->ColumnCount(); ++c)
            cols.push_back(FPSResult->Column(c));
        return PacketFieldDefsOf(cols);
    }
    Prepare();
    return PacketFieldDefsOf(FConnection->SqlConnection().Describe(FSQL));
}

bool TOrmelQuery::PSEof() const
{
    return (!FPSResult || FPSRow >= FPSResult->RowCount()) && FPSCursor.empty() && !FPSStream;
}

void TOrmelQuery::PSClose()
{
    EndRead(false);
}

void TOrmelQuery::EndRead(bool AKeepBackend)
{
    if (std::exchange(FPSCounting, false))
        if (auto* pg = dynamic_cast<sql::TPgConnection*>(FPSRead.get())) {
            // a count no one waits for any more is stopped, not waited for
            if (pg->AheadRunning())
                pg->Cancel();
            pg->DropAhead();
            try {
                if (AKeepBackend)
                    pg->Execute(QStringLiteral("rollback to savepoint ormel_count"));
            } catch (...) {
            }
        }
    if (std::exchange(FPSAhead, false))
        if (auto* pg = dynamic_cast<sql::TPgConnection*>(FPSRead.get()))
            pg->DropAhead();
    if (FPSRead) {
        // the cursor goes with the read's transaction, which the connection rolls back
        FPSCursor.clear();
        if (!AKeepBackend) {
            std::unique_ptr<sql::ISqlConnection> backend = std::move(FPSRead);
            if (FConnection)
                FConnection->GiveBackReadBackend(std::move(backend));
        }
    }
    if (!FPSCursor.empty()) {
        const QString close = QStringLiteral("close %1").arg(QLatin1String(FPSCursor.c_str()));
        FPSCursor.clear();
        try {
            if (FConnection && FConnection->Connected())
                FConnection->SqlConnection().Execute(close);
        } catch (...) {
            // gone with a transaction that failed or with the connection
        }
    }
    FPSStream.reset(); // a stream left unfinished is cancelled, so that the connection is free again
    FPSResult.reset();
    FPSRow = 0;
}

namespace {

// How each column's value goes from the database's bytes into the packet: a text as its bytes, the
// binary form of these types from its bytes without a Variant, the rest decoded.
enum class TDirect : uint8_t { None, Int2, Int4, Int8, Float8, Bool, Bytes, DateTime };
struct TRawColumns {
    std::vector<bool> PlainText;
    std::vector<TDirect> Direct;
};

TRawColumns RawColumnsOf(const std::vector<sql::TSqlColumn>& AColumns, bool ABinary)
{
    TRawColumns how;
    for (const sql::TSqlColumn& col : AColumns) {
        how.PlainText.push_back(VarTypeOf(col.DataType) == VarType::String && col.DataType != TFieldType::ftGuid);
        TDirect d = TDirect::None;
        if (ABinary) {
            namespace oid = sql::pgoid;
            switch (col.TypeOid) {
            case oid::Int2: d = TDirect::Int2; break;
            case oid::Int4: d = TDirect::Int4; break;
            case oid::Int8: d = TDirect::Int8; break;
            case oid::Float8: d = TDirect::Float8; break;
            case oid::Bool: d = TDirect::Bool; break;
            case oid::Bytea: d = TDirect::Bytes; break;
            case oid::Date:
            case oid::Timestamp:
            case oid::Time: d = TDirect::DateTime; break;
            default: break;
            }
        }
        how.Direct.push_back(d);
    }
    return how;
}

// One row of libpq's bytes (a whole result's or a streamed batch's) into the packet.
template <class TRows, class TRow>
void WriteRawRow(const TRows& ARows, TRow ARow, const std::vector<sql::TSqlColumn>& AColumns, bool ABinary,
    const TRawColumns& AHow, db::TPacketWriter& AWriter, const db::TRowTailWriter& ATail)
{
    const auto be = [](const char* p, int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | static_cast<uint8_t>(p[i]);
        return v;
    };
    const int cols = static_cast<int>(AColumns.size());
    AWriter.BeginRow();
    for (int c = 0; c < cols; ++c) {
        if (ARows.IsNull(ARow, c)) {
            AWriter.NullValue();
            continue;
        }
        // texts straight from the server's bytes; only non-text kinds are decoded
        const char* text = ARows.RawText(ARow, c);
        const int length = ARows.RawLength(ARow, c);
        const TDirect how = AHow.Direct[static_cast<size_t>(c)];
        const bool fits = length >= (how == TDirect::Int2 ? 2 : how == TDirect::Int4 ? 4 : how == TDirect::Bool ? 1 : 8);
        const sql::TSqlColumn& col = AColumns[static_cast<size_t>(c)];
        if (AHow.PlainText[static_cast<size_t>(c)])
            AWriter.Utf8Value(text, static_cast<size_t>(length));
        else if (how == TDirect::Int2 && fits)
            AWriter.IntegerValue(static_cast<int16_t>(be(text, 2)));
        else if (how == TDirect::Int4 && fits)
            AWriter.IntegerValue(static_cast<int32_t>(be(text, 4)));
        else if (how == TDirect::Int8 && fits)
            AWriter.IntegerValue(static_cast<int64_t>(be(text, 8)));
        else if (how == TDirect::Float8 && fits)
            AWriter.FloatValue(std::bit_cast<double>(be(text, 8)));
        else if (how == TDirect::Bool && fits)
            AWriter.BoolValue(text[0] != 0);
        else if (how == TDirect::Bytes)
            AWriter.BytesValue(text, static_cast<size_t>(length));
        else if (how == TDirect::DateTime)
            AWriter.FloatValue(sql::PgBinaryDateTime(col.DataType, col.TypeOid, text, length).Value());
        else
            AWriter.Value(sql::PgDecodeValue(col, ABinary, text, length));
    }
    if (ATail)
        ATail(AWriter, [&](const QString& AName) {
            for (int c = 0; c < cols; ++c)
                if (AColumns[static_cast<size_t>(c)].Name.compare(AName, Qt::CaseInsensitive) == 0)
                    return ARows.IsNull(ARow, c) ? Variant::Null()
                                                 : sql::PgDecodeValue(AColumns[static_cast<size_t>(c)], ABinary,
                                                     ARows.RawText(ARow, c), ARows.RawLength(ARow, c));
            return Variant::Null();
        });
    AWriter.EndRow();
}

// Rows from..end-1 of a result into the packet; reserveRows > 0: room is made first for that many
// rows of the result's size.
void WriteResultRows(
    const sql::ISqlResult& r, int from, int end, db::TPacketWriter& AWriter, const db::TRowTailWriter& ATail, int64_t reserveRows)
{
    const int cols = r.ColumnCount();
    const auto* pg = dynamic_cast<const sql::TPgResult*>(&r);
    // one reservation for the rows to come, from the size of the result, so that the packet grows once
    if (reserveRows > 0) {
        const int64_t rows = reserveRows;
        // from a few rows' raw sizes; the rest grows by doubling
        qsizetype perRow = static_cast<qsizetype>(cols) * 6;
        if (pg && end > from) {
            const int sample = std::min(end - from, 16);
            qsizetype bytes = 0;
            for (int k = from; k < from + sample; ++k)
                for (int c = 0; c < cols; ++c)
                    bytes += 3 + pg->RawLength(k, c);
            perRow = 2 + bytes / sample;
        }
        const qsizetype guess = std::min<qsizetype>(perRow * rows, qsizetype(128) << 20);
        AWriter.Reserve(AWriter.Size() + guess + guess / 8 + 64);
    }
    if (pg) {
        std::vector<sql::TSqlColumn> columns;
        for (int c = 0; c < cols; ++c)
            columns.push_back(pg->Column(c));
        const TRawColumns how = RawColumnsOf(columns, pg->Binary());
        for (int row = from; row < end; ++row)
            WriteRawRow(*pg, row, columns, pg->Binary(), how, AWriter, ATail);
        return;
    }
    for (int row = from; row < end; ++row) {
        AWriter.BeginRow();
        for (int c = 0; c < cols; ++c) {
            if (r.IsNull(row, c))
                AWriter.NullValue();
            else
                AWriter.Value(r.Value(row, c));
        }
        if (ATail)
            ATail(AWriter, [&](const QString& AName) {
                const int c = r.ColumnIndex(AName);
                return c < 0 ? Variant::Null() : r.Value(row, c);
            });
        AWriter.EndRow();
    }
}

} // namespace

int64_t TOrmelQuery::WriteStreamedRows(db::TPacketWriter& AWriter, int64_t ACount, const db::TRowTailWriter& ATail)
{
    sql::TPgRowStream& stream = *FPSStream;
    const std::vector<sql::TSqlColumn>& columns = stream.Columns();
    const bool binary = stream.Binary();
    const TRawColumns how = RawColumnsOf(columns, binary);
    // a few rows at a time: their results are freed while their memory is still in the cache
    constexpr int64_t kBatchRows = 32;
    sql::TPgRowBatch batch;
    int64_t written = 0;
    bool more = true;
    while (more && (ACount < 0 || written < ACount)) {
        more = stream.Next(batch, static_cast<int>(ACount < 0 ? kBatchRows : std::min(kBatchRows, ACount - written)));
        for (size_t row = 0; row < batch.size(); ++row)
            WriteRawRow(batch, row, columns, binary, how, AWriter, ATail);
        written += static_cast<int64_t>(batch.size());
        batch.clear();
    }
    if (!more) {
        stream.Finish(); // a failure after the first rows raises here
        FPSStreamColumns = stream.Columns();
        FRowsAffected = stream.RowsAffected();
        CountKnown(stream.RowCount());
        FPSStream.reset();
    }
    return written;
}

db::TPacketFieldDefs TOrmelQuery::PSStreamedFieldDefs()
{
    return FPSStreamColumns.empty() ? db::TPacketFieldDefs() : PacketFieldDefsOf(FPSStreamColumns);
}

int64_t TOrmelQuery::PSWriteRows(db::TPacketWriter& AWriter, int64_t ACount, const db::TRowTailWriter& ATail)
{
    if (FPSStream)
        return WriteStreamedRows(AWriter, ACount, ATail);
    int64_t written = 0;
    bool first = true;
    // the database reads the next rows of a read kept open while these are written
    FetchFor(ACount);
    FetchAhead();
    while (FPSResult && (ACount < 0 || written < ACount)) {
        const int total = FPSResult->RowCount();
        if (FPSRow >= total) {
            if (FPSCursor.empty())
                break;
            FetchFromCursor(); // the next rows of a held read
            if (FPSResult->RowCount() == 0)
                break;
            // the fetch taken had the size it was sent with; the next is the packet's
            FetchFor(ACount);
            FetchAhead();
            continue;
        }
        const int from = FPSRow;
        const int end = ACount < 0 ? total : static_cast<int>(std::min<int64_t>(total, from + (ACount - written)));
        // room once per packet, for the rows asked as far as the read has them
        const int64_t left = total - from + (FPSCursor.empty() ? 0 : std::max<int64_t>(FPSCount - FPSFetched, 0));
        const int64_t reserve = !first ? 0 : ACount >= 0 ? std::min(ACount, left) : left;
        WriteResultRows(*FPSResult, from, end, AWriter, ATail, reserve);
        first = false;
        FPSRow = end;
        written += end - from;
    }
    return written;
}

void TOrmelQuery::Open()
{
    if (Active() || FBlockActivateCnt > 0)
        return;
    if (!FIsApplySQL)
        ApplySQL(true);
    try {
        db::TDataSet::Open();
    } catch (...) {
        // a stream left unfinished is cancelled, so that the connection is free again
        FStream.reset();
        FResult.reset();
        throw;
    }
}

void TOrmelQuery::ExecSQL()
{
    if (!FIsApplySQL)
        ApplySQL(true);
    FRowsAffected = Run()->RowsAffected();
}

sql::ISqlConnection& TOrmelQuery::ReadyConnection()
{
    if (!FConnection)
        db::DatabaseError(QString::fromUtf8(kNoConnection), this);
    if (!FConnection->Connected())
        FConnection->Open();
    return FConnection->SqlConnection();
}

void TOrmelQuery::InternalInitFieldDefs()
{
    // on PostgreSQL the rows are read as they arrive: the whole result is never held beside them
    FStream.reset();
    FResult.reset();
    if (auto* pg = dynamic_cast<sql::TPgConnection*>(&ReadyConnection()))
        FStream = pg->OpenStream(FSQL, SqlParamsOf(FParams), ExecOptions());
    else
        FResult = Run();
    db::TFieldDefs& defs = FieldDefs();
    defs.Clear();
    const int count = FStream ? static_cast<int>(FStream->Columns().size()) : FResult->ColumnCount();
    for (int c = 0; c < count; ++c) {
        const sql::TSqlColumn& col = FStream ? FStream->Columns()[static_cast<size_t>(c)] : FResult->Column(c);
        QString name = col.Name;
        for (int k = 1; defs.IndexOf(name) >= 0; ++k)
            name = col.Name + QLatin1Char('_') + QString::number(k);
        const bool exact = col.DataType == TFieldType::ftBCD || col.DataType == TFieldType::ftFMTBcd;
        // built fields are never required and never read-only: the resolver writes them back
        db::TFieldDef& d = defs.Add(name, col.DataType, exact ? col.Scale : col.Size);
        d.Precision = col.Precision;
    }
}

void TOrmelQuery::ApplyOrigins(const std::vector<sql::TSqlColumn>& AColumns)
{
    const int cols = static_cast<int>(AColumns.size());
    for (db::TField* f : Fields()) {
        if (f->FieldKind() != db::TFieldKind::fkData || f->FieldNo() < 1 || f->FieldNo() > cols)
            continue;
        const sql::TSqlColumn& col = AColumns[static_cast<size_t>(f->FieldNo() - 1)];
        if (!f->Origin().isEmpty())
            continue; // set by the code that built the field
        if (col.OriginTable.isEmpty())
            f->SetProviderFlags(f->ProviderFlags() & ~(pfInUpdate | pfInWhere)); // computed
        else
            f->SetOrigin(col.OriginTable + QLatin1Char('.') + col.OriginColumn);
    }
}

void TOrmelQuery::LoadStreamedRecords()
{
    sql::TPgRowStream& stream = *FStream;
    const std::vector<sql::TSqlColumn>& columns = stream.Columns();
    const int cols = static_cast<int>(columns.size());
    const db::TRecordLayout& layout = Layout();
    const bool binary = stream.Binary();
    // texts go into their slot without a Variant in between; the rest decode by kind (in the binary
    // form only a text column's bytes are its text)
    std::vector<bool> plainText(static_cast<size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        const TFieldType kind = columns[static_cast<size_t>(c)].DataType;
        plainText[static_cast<size_t>(c)] = layout.Slot(c).Kind == db::TSlotKind::String && kind != TFieldType::ftGuid
            && (!binary || VarTypeOf(kind) == VarType::String);
    }
    // Rows are decoded as they arrive, on this thread, each into a record made for it, and a few
    // rows' results are freed at once: their memory is reused for the next rows while it is still
    // in the cache, and the whole result is never held beside the records.
    constexpr int kBatchRows = 32;
    sql::TPgRowBatch batch;
    for (bool more = true; more;) {
        more = stream.Next(batch, kBatchRows);
        for (size_t row = 0; row < batch.size(); ++row) {
            std::byte* rec = MutableStore().Buffer(LoadRecord());
            for (int c = 0; c < cols; ++c) {
                if (batch.IsNull(row, c))
                    continue;
                const char* text = batch.RawText(row, c);
                const int length = batch.RawLength(row, c);
                if (plainText[static_cast<size_t>(c)])
                    layout.SetTextUtf8(rec, c, text, static_cast<size_t>(length));
                else
                    layout.Set(rec, c, sql::PgDecodeValue(columns[static_cast<size_t>(c)], binary, text, length));
            }
        }
        batch.clear();
    }
    stream.Finish();
    ApplyOrigins(stream.Columns());
    FRowsAffected = stream.RowsAffected();
    FStream.reset();
}

void TOrmelQuery::InternalLoadRecords()
{
    if (FStream) {
        LoadStreamedRecords();
        return;
    }
    const sql::ISqlResult& r = *FResult;
    const int cols = r.ColumnCount();
    std::vector<sql::TSqlColumn> columns;
    for (int c = 0; c < cols; ++c)
        columns.push_back(r.Column(c));
    ApplyOrigins(columns);
    const db::TRecordLayout& layout = Layout();
    const int rows = r.RowCount();
    MutableStore().Reserve(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        std::byte* rec = MutableStore().Buffer(LoadRecord());
        for (int c = 0; c < cols; ++c)
            if (!r.IsNull(row, c))
                layout.Set(rec, c, r.Value(row, c));
    }
    FRowsAffected = r.RowsAffected();
    FResult.reset();
}

void TOrmelQuery::InternalClose()
{
    FResult.reset();
    FStream.reset();
}

// ---- shared with the other dataset classes ----

void TOrmelQuery::CreateDataCopy()
{
    if (!FDataCopy) {
        FDataCopy = std::make_unique<db::TMemDataSet>();
        FDataCopy->LoadFromDataSet(*this);
        return;
    }
    // a copy that is there already gets the records once more
    CheckActive();
    std::vector<const db::TField*> from;
    for (db::TField* f : FDataCopy->Fields())
        from.push_back(&FieldByName(f->FieldName()));
    std::vector<Variant> values(from.size());
    for (db::TRecordId id : VisibleRecords()) {
        for (size_t i = 0; i < from.size(); ++i)
            values[i] = RecordValue(id, *from[i]);
        FDataCopy->AppendRecord(values);
    }
}

void TOrmelQuery::ClearDataCopy()
{
    FDataCopy.reset();
}

void TOrmelQuery::DisableControlsAndEvents()
{
    ++FEventsDisableCount;
    DisableControls();
}

void TOrmelQuery::EnableControlsAndEvents()
{
    EnableControls();
    if (FEventsDisableCount > 0)
        --FEventsDisableCount;
}

int32_t TOrmelQuery::GetRealRecordCount()
{
    return GetRealRecordCountCached(*this, FRealRecordCount);
}

void TOrmelQuery::Post()
{
    if (FProcessingType == dbpInPosting)
        return; // a post from the post's own handlers
    FProcessingType = dbpInPosting;
    try {
        db::TDataSet::Post();
    } catch (...) {
        FProcessingType = dbpNone;
        throw;
    }
    FProcessingType = dbpNone;
}

void TOrmelQuery::DoBeforeEdit()
{
    if (FAutoDataCopy)
        CreateDataCopy();
    db::TDataSet::DoBeforeEdit();
}

void TOrmelQuery::DoBeforeInsert()
{
    if (FAutoDataCopy)
        CreateDataCopy();
    db::TDataSet::DoBeforeInsert();
}

void TOrmelQuery::DoAfterPost()
{
    if (FAutoDataCopy)
        ClearDataCopy();
    db::TDataSet::DoAfterPost();
}

void TOrmelQuery::DoAfterClose()
{
    db::TDataSet::DoAfterClose();
    FRealRecordCount = -1;
}

} // namespace ormel::shared

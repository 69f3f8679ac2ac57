/*
 * Runs statements on one libpq connection: whole (Exec), row by row (OpenStream), in cursor
 * batches (Stream) or as a bulk copy (CopyIn). A whole statement goes through RunNamed to Run,
 * where Send starts it, WaitForAnswer polls up to the deadline, drainAnswers reads to the end and
 * ResultError turns a failure into ESqlError. The connection serves one statement at a time;
 * RunAhead may put one on a background thread, and Settle joins that thread before other work
 * touches the connection. What was learned of texts, tables and keys is kept until Close.
 */
#include "sql/PgConnection.h"

#include "sql/PgSqlText.h"

#include <QHash>
#include <QSet>
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <system_error>

#ifdef _WIN32
#include <winsock2.h>
// WSAPoll takes the same three arguments as poll, so WaitForAnswer needs no branch of its own for
// Windows.
#define poll WSAPoll
#else
#include <poll.h>
#endif

namespace ormel::sql {

namespace {

// What every session of ours needs to read values the way PgTypes.cpp expects them.
// JIT stays off: the lists' many correlated subqueries pass its cost threshold at a few thousand
// rows and then spend about a second compiling for a statement that runs in less.
constexpr const char* kSessionOptions
    = "-c DateStyle=ISO,YMD -c IntervalStyle=postgres -c bytea_output=hex -c extra_float_digits=1 -c jit=off";

QString field(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

// libpq ends its messages with a line break, which the trim takes off.
QString libpqText(const char* message)
{
    return QString::fromUtf8(message).trimmed();
}

// SQLSTATE class 08 is the connection exceptions; 57P01, 57P02 and 57P03 are the server shutting
// down, going down after a crash, and not accepting connections yet. After these the session is of
// no more use, whatever PQstatus still says.
bool isConnectionState(const QString& state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03");
}

const char* isolationText(TSqlIsolation i)
{
    switch (i) {
    case TSqlIsolation::ReadCommitted: return "begin isolation level read committed";
    case TSqlIsolation::RepeatableRead: return "begin isolation level repeatable read";
    case TSqlIsolation::Serializable: return "begin isolation level serializable";
    }
    // Reached for a value outside the enumerators; the server's default level then applies.
    return "begin";
}

// The answers of one text, read to the end so that the connection is ready for the next: the first error
// and the last other result are kept, the rest freed. A copy from stdin the text starts is refused with
// ARefusal (the server then answers with an error); a copy to stdout is read off and dropped.
struct TAnswers {
    PGresult* Last = nullptr;
    PGresult* Error = nullptr;
};

// Takes over AFirst and what follows it; the caller must free both results it gets back. The loop
// ends when PQgetResult gives null, which is libpq's sign that the next statement may be sent.
TAnswers drainAnswers(PGconn* AConn, PGresult* AFirst, const char* ARefusal)
{
    TAnswers a;
    for (PGresult* r = AFirst; r; r = PQgetResult(AConn)) {
        const ExecStatusType st = PQresultStatus(r);
        if ((st == PGRES_FATAL_ERROR || st == PGRES_BAD_RESPONSE || st == PGRES_NONFATAL_ERROR) && !a.Error) {
            a.Error = r;
            continue;
        }
        // While a copy is open PQgetResult keeps answering with the same copy state, so the loop
        // would not end without closing it. The refusal text makes the server fail the copy, and
        // that error arrives on a later turn.
        if (st == PGRES_COPY_IN || st == PGRES_COPY_BOTH) {
            PQclear(r);
            PQputCopyEnd(AConn, ARefusal);
            continue;
        }
        if (st == PGRES_COPY_OUT) {
            PQclear(r);
            char* row = nullptr;
            // PQgetCopyData gives a positive length per row and a negative number at the end or on
            // failure. Each row it hands out must be freed.
            while (PQgetCopyData(AConn, &row, 0) > 0)
                PQfreemem(row);
            continue;
        }
        if (a.Last)
            PQclear(a.Last);
        a.Last = r;
    }
    return a;
}

} // namespace

TPgConnection::TPgConnection(TPgConnectParams params)
    : FParams(std::move(params))
{
}

TPgConnection::~TPgConnection()
{
    Close();
}

bool TPgConnection::Connected() const
{
    // The thread of RunAhead may be using FConn, so it has to end before the status is read.
    // PQstatus tells the last known state and does not ask the server.
    Settle();
    return FConn && PQstatus(FConn) == CONNECTION_OK;
}

void TPgConnection::Settle() const
{
    // Joins the read-ahead thread if there is one. The check of the id keeps that thread from
    // joining itself, which would raise an error, should code it runs come through here.
    if (FAheadThread.joinable() && FAheadThread.get_id() != std::this_thread::get_id())
        FAheadThread.join();
}

void TPgConnection::DropAhead()
{
    // The join comes first: the thread writes into FAhead, which must not go away under it.
    Settle();
    FAhead.reset();
}

bool TPgConnection::RunAhead(const QString& sql, const TSqlExecOptions& options)
{
    return RunAhead(sql, {}, options);
}

bool TPgConnection::RunAhead(const QString& sql, const TSqlParams& params, const TSqlExecOptions& options)
{
    // Waits for an earlier read-ahead to end. If its result has not been taken or dropped it keeps
    // the slot, and this call returns false without starting anything.
    Settle();
    if (FAhead || !FConn)
        return false;
    FAhead.emplace();
    FAhead->Text = sql;
    FAhead->Params = params;
    FAheadDone = false;
    // the thread writes only the result's slot, which nobody reads before it has been joined
    TAhead* ahead = &*FAhead;
    try {
        // The text and parameters were copied into FAhead and options is captured by value, so the
        // caller's objects may go before the thread ends. The pointer stays good because FAhead is
        // reset only after a join, or when no thread was started.
        FAheadThread = std::thread([this, ahead, options] {
            try {
                ahead->Result.emplace(RunNamed(ahead->Text, ahead->Params, options));
            } catch (...) {
                // An exception leaving a thread's function would end the program; it is kept here
                // and raised again in TakeAhead.
                ahead->Error = std::current_exception();
            }
            FAheadDone = true;
        });
    } catch (const std::system_error&) {
        FAhead.reset(); // no thread: the statement runs when it is asked for
        return false;
    }
    return true;
}

bool TPgConnection::AheadRunning() const
{
    // Answers without waiting, unlike the methods that call Settle. A finished thread stays
    // joinable until it is joined, hence the second flag.
    return FAheadThread.joinable() && !FAheadDone;
}

namespace {

bool SameParams(const TSqlParams& a, const TSqlParams& b)
{
    // The order of the parameters counts, and names are compared with their case. A list that
    // differs in either makes the statement run afresh. Lists of different length are unequal.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TSqlParam& x, const TSqlParam& y) {
        return x.Name == y.Name && x.DataType == y.DataType && x.WireOid == y.WireOid && x.Value == y.Value;
    });
}

} // namespace

// Gives the read-ahead result once, if text and parameters match; the options are not compared, so
// the result is the one made under RunAhead's options. On a mismatch it stays stored for a later
// call, and the caller runs its own statement.
std::optional<TPgResult> TPgConnection::TakeAhead(const QString& sql, const TSqlParams& params)
{
    Settle();
    if (!FAhead || sql != FAhead->Text || !SameParams(params, FAhead->Params))
        return std::nullopt;
    // Moved out and the slot emptied before a stored error is raised, so a failure is reported
    // once and the next RunAhead finds the slot free.
    TAhead ahead = std::move(*FAhead);
    FAhead.reset();
    if (ahead.Error)
        std::rethrow_exception(ahead.Error);
    return std::move(ahead.Result);
}

void TPgConnection::Open()
{
    Settle();
    if (Connected())
        return;
    // Frees a connection that broke, together with what was learned on it, before a new one is
    // made.
    Close();
    std::vector<const char*> keys, values;
    std::string options;
    for (const auto& [k, v] : FParams.Items()) {
        // Options from the settings are held back to be joined with the session's own, and
        // client_encoding is passed over, so that neither keyword is given twice.
        if (k == "options") {
            options = v + " ";
            continue;
        }
        if (k == "client_encoding")
            continue;
        keys.push_back(k.c_str());
        values.push_back(v.c_str());
    }
    // The session's settings come last and so win over the same setting given before them. The
    // text must be complete before c_str is taken below, as appending could move it.
    options += kSessionOptions;
    keys.push_back("options");
    values.push_back(options.c_str());
    keys.push_back("client_encoding");
    values.push_back("UTF8");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname = 0: a database name is never read as a connection text
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!c)
        throw ESqlError(TSqlErrorKind::ConnectionLost, QStringLiteral("Недостаточно памяти для соединения с базой данных"));
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. A
        // failed PQconnectdbParams still hands back an object that must be finished.
        const QString text = libpqText(PQerrorMessage(c));
        PQfinish(c);
        throw ESqlError(TSqlErrorKind::ConnectionLost, text);
    }
    PQsetNoticeReceiver(c, &TPgConnection::NoticeReceiver, this);
    // The handle and its cancel object appear together under the lock, since Cancel may be called
    // from another thread.
    std::lock_guard lock(FCancelLock);
    FConn = c;
    FCancel = PQgetCancel(c);
}

void TPgConnection::Close()
{
    // Without the cancel, the join in DropAhead would wait for the statement to run to its end.
    if (AheadRunning())
        Cancel(); // its result goes with the connection
    // Has to come before the lock is taken: the read-ahead thread takes the same lock when its
    // time runs out, and joining it while holding the lock would hang.
    DropAhead();
    std::lock_guard lock(FCancelLock);
    if (FCancel)
        PQfreeCancel(FCancel);
    FCancel = nullptr;
    if (FConn)
        PQfinish(FConn);
    FConn = nullptr;
    FTables.clear(); // table ids are per database
    FPrimaryKeys.clear();
    FPrepared.clear(); // prepared statements are the backend's
    FPreparedCount = 0;
}

void TPgConnection::Cancel()
{
    // Does not call Settle, since joining would wait for the very statement that is to be stopped.
    // The lock keeps Close from freeing FCancel during the request. PQcancel only asks; the
    // statement's own answer tells whether it stopped.
    std::lock_guard lock(FCancelLock);
    if (!FCancel)
        return;
    // Lets ResultError tell a requested stop from other causes of the same SQLSTATE. A time-out
    // calls PQcancel directly and leaves this flag alone.
    FCancelRequested = true;
    char err[256];
    PQcancel(FCancel, err, sizeof err);
}

void TPgConnection::NoticeReceiver(void* self, const PGresult* result)
{
    // libpq hands back the pointer given to PQsetNoticeReceiver in Open. The result stays libpq's
    // and is not freed here.
    auto* c = static_cast<TPgConnection*>(self);
    QString text = field(result, PG_DIAG_MESSAGE_PRIMARY);
    if (text.isEmpty())
        text = libpqText(PQresultErrorMessage(result));
    c->FNotices.append(text);
}

TPgConnection::TDeadline TPgConnection::DeadlineOf(int timeoutMs)
{
    // Zero or a negative number means no limit, written as TDeadline::max(), which WaitForAnswer
    // takes as waiting without end.
    return timeoutMs > 0 ? std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs) : TDeadline::max();
}

// Returns once PQgetResult can answer without blocking, or once the connection broke. Running out
// of time does not end the wait: it asks the server to stop and waits on for the error, as the
// answer must still be read off the connection.
void TPgConnection::WaitForAnswer(TDeadline deadline, bool& timedOut)
{
    using Clock = std::chrono::steady_clock;
    const int sock = PQsocket(FConn);
    while (PQisBusy(FConn)) {
        int wait = -1;
        // After the cancel was sent timedOut is true, so the wait has no limit from then on and
        // the cancel is not sent twice.
        if (deadline != TDeadline::max() && !timedOut) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                // the server stops the statement and answers with an error
                timedOut = true;
                std::lock_guard lock(FCancelLock);
                char err[256];
                if (FCancel)
                    PQcancel(FCancel, err, sizeof err);
                continue;
            }
            // If poll returns 0 at the end of this wait, the loop comes round, finds no time left
            // and cancels.
            wait = static_cast<int>(left);
        }
        pollfd p {};
        p.fd = sock;
        p.events = POLLIN;
        const int rc = poll(&p, 1, wait);
        // A signal cut the wait short; the time left is worked out anew.
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc > 0 && !PQconsumeInput(FConn))
            return; // the connection broke; PQgetResult reports it
    }
}

void TPgConnection::Report(const TSqlLogEntry& entry) const
{
    if (FLogHook)
        FLogHook(entry);
}

// Binary is asked for when an earlier run showed that all columns of this text can be read so. An
// unknown text comes as text first, since its column types are not known before it has run.
bool TPgConnection::AsksBinary(const std::string& text, const TSqlExecOptions& options) const
{
    if (!options.BinaryResults)
        return false;
    const auto it = FBinaryForm.find(text);
    return it != FBinaryForm.end() && it->second;
}

// Remembers from a result whether the text may be asked for in binary next time. It returns an
// error when this result came in binary and holds a type that cannot be read so.
std::optional<ESqlError> TPgConnection::LearnForm(
    const std::string& text, const pg_result* result, const TSqlExecOptions& options)
{
    if (!options.BinaryResults || !result)
        return std::nullopt;
    if (const ExecStatusType st = PQresultStatus(result); st != PGRES_TUPLES_OK && st != PGRES_SINGLE_TUPLE)
        return std::nullopt;
    const int n = PQnfields(result);
    // One column without a binary reader makes the whole text go as text, because the format is
    // asked for the whole result. A result without columns counts as not readable.
    bool readable = n > 0;
    for (int c = 0; c < n && readable; ++c)
        readable = PgReadsBinary(PQftype(result, c));
    const bool binary = n > 0 && PQfformat(result, 0) == 1;
    if (FBinaryForm.size() >= 4096 && !FBinaryForm.count(text))
        FBinaryForm.clear(); // the texts of a session are few; a client's generated ones may not be
    // Stored before the check below, so that after the error a repeat of the query asks for text
    // and can be read.
    FBinaryForm[text] = readable;
    if (binary && !readable)
        // the statement's columns changed type since it was learned (a view or table altered)
        return ESqlError(TSqlErrorKind::Client, QStringLiteral("Типы столбцов результата изменились, повторите запрос"));
    return std::nullopt;
}

namespace {

// What a prepared statement can serve: a query or a change of rows; a cursor's declaration, a fetch, a
// transaction's steps and the rest are run as they come.
bool Preparable(const std::string& text)
{
    size_t i = 0;
    for (;;) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (text.compare(i, 2, "--") == 0)
            i = std::min(text.find('\n', i), text.size());
        else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
        } else
            break;
    }
    size_t end = i;
    while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end])))
        ++end;
    const QByteArray word = QByteArray(text.data() + i, static_cast<qsizetype>(end - i)).toLower();
    return word == "select" || word == "with" || word == "insert" || word == "update" || word == "delete" || word == "values";
}

// Prepared statements a connection keeps at most: each holds its plan in the database's backend.
constexpr int kMaxPrepared = 200;
// Texts seen once that a connection remembers: the texts of a session are few, a client's generated ones may not be.
constexpr size_t kMaxSeenTexts = 4096;

} // namespace

// Starts a statement and does not wait for its result, though preparing it may wait. Nothing
// returned means it was sent; otherwise the error comes back for the caller to log and throw. The
// connection must be open and have no unread results.
std::optional<ESqlError> TPgConnection::Send(
    const std::string& text, const std::vector<TPgWireParam>& params, bool binary, bool oneMessage)
{
    const size_t n = params.size();
    // Several statements in one message need the simple query protocol of PQsendQuery, which has
    // no place for parameters.
    if (oneMessage && n > 0)
        return ESqlError(TSqlErrorKind::Client, QStringLiteral("Statements sent as one message take no parameters"));
    std::vector<Oid> types(n);
    std::vector<const char*> values(n);
    std::vector<int> lengths(n), formats(n);
    for (size_t i = 0; i < n; ++i) {
        types[i] = params[i].Oid;
        // These point into params, which must live through the calls below. A null pointer is SQL
        // NULL, while an empty value points to an empty string.
        values[i] = params[i].IsNull ? nullptr : params[i].Data.c_str();
        lengths[i] = static_cast<int>(params[i].Data.size());
        formats[i] = params[i].Binary ? 1 : 0;
    }
    // The second time a text runs it is prepared: a session runs its cards' and books' texts again and
    // again, and planning one of them can take longer than running it.
    TPrepared* prepared = nullptr;
    if (!oneMessage && Preparable(text)) {
        // The key is the text, a zero byte and the parameter types, as in "select $1", zero,
        // "23,". The types belong to it because a statement is prepared for fixed types.
        // ResultError uses the zero byte to find where the text ends.
        std::string key = text;
        key.push_back('\0');
        for (const Oid t : types)
            key.append(std::to_string(t)).push_back(',');
        const auto found = FPrepared.find(key);
        if (found == FPrepared.end()) {
            // Texts without a prepared statement are forgotten when the table is full. The
            // prepared ones stay, as the server still holds them; there are at most 200, so room
            // is made.
            if (FPrepared.size() >= kMaxSeenTexts)
                std::erase_if(FPrepared, [](const auto& AEntry) { return AEntry.second.Name.empty(); });
            if (FPrepared.size() < kMaxSeenTexts)
                FPrepared.emplace(std::move(key), TPrepared {});
        } else if (found->second.Name.empty() && !found->second.Refused && FPreparedCount < kMaxPrepared
            && PQtransactionStatus(FConn) != PQTRANS_INERROR) {
            // Reached on the second run of a text, outside a failed transaction, where the server
            // would refuse to prepare. The count goes down only in Close, so names such as
            // ormel_st_1 do not repeat within a session.
            const std::string name = "ormel_st_" + std::to_string(FPreparedCount + 1);
            PGresult* r = nullptr;
            bool timedOut = false;
            if (PQsendPrepare(FConn, name.c_str(), text.c_str(), static_cast<int>(n), types.data())) {
                // under the connection's time-out, as the statement itself (a table's lock may hold the parse)
                WaitForAnswer(DeadlineOf(FCommandTimeout), timedOut);
                r = PQgetResult(FConn);
                // The results must be read until null, or the statement itself could not be sent
                // on this connection.
                while (PGresult* more = PQgetResult(FConn))
                    PQclear(more);
            }
            // PQresultStatus gives a fatal error for null, so a prepare that was not sent does not
            // pass here. With no result or a lost connection the code goes on to the send below,
            // which reports a lost connection.
            if (PQresultStatus(r) == PGRES_COMMAND_OK) {
                ++FPreparedCount;
                found->second.Name = name;
                prepared = &found->second;
            } else if (r && PQstatus(FConn) == CONNECTION_OK) {
                // refused as it would be when it ran: that error; the text is run as it comes from now on
                const ESqlError e = ResultError(r, text, timedOut, FCommandTimeout);
                PQclear(r);
                // A time-out or a cancel says nothing about the text, so the next run tries to
                // prepare it again. Any other refusal keeps it unprepared.
                found->second.Refused = !timedOut && !FCancelRequested;
                return e;
            }
            PQclear(r);
        } else if (!found->second.Name.empty())
            prepared = &found->second;
    }
    const bool sent = oneMessage ? PQsendQuery(FConn, text.c_str())
        : prepared               ? PQsendQueryPrepared(
                            FConn, prepared->Name.c_str(), static_cast<int>(n), values.data(), lengths.data(), formats.data(), binary ? 1 : 0)
                   : PQsendQueryParams(FConn, text.c_str(), static_cast<int>(n), types.data(), values.data(), lengths.data(),
                       formats.data(), binary ? 1 : 0);
    if (sent)
        return std::nullopt;
    const QString msg = libpqText(PQerrorMessage(FConn));
    // A send can fail with the connection still up, and then libpq's own message is the error.
    // Otherwise the loss is reported, with that message as detail.
    if (PQstatus(FConn) != CONNECTION_OK) {
        ESqlError e(TSqlErrorKind::ConnectionLost, QStringLiteral("Соединение с сервером базы данных потеряно"));
        e.Detail = msg;
        return e;
    }
    return ESqlError(TSqlErrorKind::Server, msg);
}

// Builds the error for a failed statement; a null result means no answer came, and the text is
// then taken from the connection. It is const, yet in the case of a changed result type it alters
// what is remembered of the text.
ESqlError TPgConnection::ResultError(const pg_result* error, const std::string& text, bool timedOut, int timeout) const
{
    const QString state = error ? field(error, PG_DIAG_SQLSTATE) : QString();
    const QString primary = error ? field(error, PG_DIAG_MESSAGE_PRIMARY) : QString();
    const QString fallback = libpqText(error ? PQresultErrorMessage(error) : PQerrorMessage(FConn));
    if (PQstatus(FConn) != CONNECTION_OK || isConnectionState(state)) {
        ESqlError e(TSqlErrorKind::ConnectionLost, QStringLiteral("Соединение с сервером базы данных потеряно"), state);
        e.Detail = primary.isEmpty() ? fallback : primary;
        return e;
    }
    // The entries of this text are found under whatever parameter types they have: for "select *
    // from v" the next character of the key must be the zero byte, so "select * from v2" is not
    // touched. They are marked refused, so later runs go unprepared.
    if (state == QLatin1String("0A000") && primary.contains(QLatin1String("cached plan must not change result type"))) {
        // a view or table of a prepared text was altered: the text is run unprepared, its form learned anew
        for (auto it = FPrepared.begin(); it != FPrepared.end(); ++it)
            if (it->first.compare(0, text.size(), text) == 0 && it->first.size() > text.size() && it->first[text.size()] == '\0')
                it->second = TPrepared {{}, true};
        FBinaryForm.erase(text);
        ESqlError e(TSqlErrorKind::Client, QStringLiteral("Типы столбцов результата изменились, повторите запрос"), state);
        e.Statement = QString::fromStdString(text);
        return e;
    }
    TSqlErrorKind kind = TSqlErrorKind::Server;
    QString message = primary.isEmpty() ? fallback : primary;
    // 57014 is a cancelled query, which the time-out and Cancel both bring about; the flags tell
    // them apart, the time-out first. With neither set it stays a server error with the server's
    // message.
    if (state == QLatin1String("57014") && timedOut) {
        kind = TSqlErrorKind::Timeout;
        message = QStringLiteral("Превышено время ожидания выполнения команды (%1 мс)").arg(timeout);
    } else if (state == QLatin1String("57014") && FCancelRequested) {
        kind = TSqlErrorKind::Cancelled;
        message = QStringLiteral("Выполнение команды прервано");
    }
    ESqlError e(kind, message, state);
    e.Detail = field(error, PG_DIAG_MESSAGE_DETAIL);
    e.Hint = field(error, PG_DIAG_MESSAGE_HINT);
    e.Context = field(error, PG_DIAG_CONTEXT);
    e.Statement = QString::fromStdString(text);
    // A missing field reads as an empty string and becomes 0; PostgreSQL counts positions from 1.
    e.Position = field(error, PG_DIAG_STATEMENT_POSITION).toInt();
    return e;
}

// Runs text whose parameters are already numbered; names serve the log. It does not call Settle,
// because the read-ahead thread itself comes through here, so callers on other threads must have
// done so.
TPgResult TPgConnection::Run(const std::string& text, const QStringList& names, const std::vector<TPgWireParam>& params,
    const TSqlExecOptions& options, bool resolveOrigins)
{
    const auto started = std::chrono::steady_clock::now();
    auto elapsedUs = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    };
    // A failure is logged and then thrown from one place; it does not return.
    auto fail = [&](const ESqlError& e) {
        if (FLogHook) {
            TSqlLogEntry log {QString::fromStdString(text), options.Caller, names, elapsedUs(), 0, true, e.Message()};
            Report(log);
        }
        throw e;
    };
    if (!FConn)
        fail(ESqlError(TSqlErrorKind::ConnectionLost, QStringLiteral("Нет соединения с базой данных")));
    FNotices.clear();
    // A cancel asked for before this statement must not label its failure as cancelled.
    FCancelRequested = false;

    if (std::optional<ESqlError> e = Send(text, params, AsksBinary(text, options), options.OneMessage))
        fail(*e);

    // A negative time-out takes the connection's own, while 0 overrides it with no limit.
    const int timeout = options.TimeoutMs >= 0 ? options.TimeoutMs : FCommandTimeout;
    bool timedOut = false;
    WaitForAnswer(DeadlineOf(timeout), timedOut);

    // All results are read before anything is thrown or another statement run. If the text holds
    // several statements, the last result is kept and the first error decides.
    const auto [last, error] = drainAnswers(FConn, PQgetResult(FConn), "COPY FROM STDIN is not supported");
    TPgResult result(last);
    if (error || !last) {
        TPgResult keep(error);
        fail(ResultError(error, text, timedOut, timeout));
    }
    if (std::optional<ESqlError> e = LearnForm(text, last, options))
        fail(*e);
    // Runs a catalog query of its own on this connection, so it can only come once the answers are
    // drained. That query passes false here, or it would call itself.
    if (resolveOrigins && PQresultStatus(last) == PGRES_TUPLES_OK)
        ResolveOrigins(result);
    if (FLogHook) {
        const int64_t rows = PQresultStatus(last) == PGRES_TUPLES_OK ? result.RowCount() : result.RowsAffected();
        Report({QString::fromStdString(text), options.Caller, names, elapsedUs(), rows, false, {}});
    }
    return result;
}

namespace {

// A list that holds a name more than once binds each occurrence in the text to its own parameter.
bool RepeatsAName(const TSqlParams& AParams)
{
    // most statements name a few: compared pairwise without building a set
    if (AParams.size() <= 8) {
        // Up to 8 names take at most 28 comparisons.
        for (size_t i = 1; i < AParams.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                if (AParams[i].Name.compare(AParams[j].Name, Qt::CaseInsensitive) == 0)
                    return true;
        return false;
    }
    // Case folding makes names that differ only in case equal, as the pairwise comparison above
    // does.
    QSet<QString> names;
    names.reserve(qsizetype(AParams.size()));
    for (const TSqlParam& p : AParams) {
        const QString name = p.Name.toCaseFolded();
        if (names.contains(name))
            return true;
        names.insert(name);
    }
    return false;
}

} // namespace

// Puts the parameters in the order of the statement's names. A name without a parameter raises a
// client error; a parameter that no name asks for is passed over.
std::vector<TPgWireParam> TPgConnection::WireParams(const TPgStatementText& st, const TSqlParams& params) const
{
    std::vector<TPgWireParam> wire;
    wire.reserve(static_cast<size_t>(st.Names.size()));
    // the parameters of each name in their order; a statement of many rows names thousands of them
    QHash<QString, std::vector<size_t>> byName;
    byName.reserve(qsizetype(params.size()));
    for (size_t i = 0; i < params.size(); ++i)
        byName[params[i].Name.toCaseFolded()].push_back(i);
    QHash<QString, size_t> seen; // a name given once per occurrence takes its parameters of that name in order
    for (const QString& name : st.Names) {
        const QString key = name.toCaseFolded();
        const auto found = byName.constFind(key);
        if (found == byName.constEnd())
            throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Parameter '%1' not found").arg(name));
        // Counts how often the name has come up. If it stands three times in Names and was given
        // as 7 and 8, the places get 7, 8 and 8: past the end the last one is used again, which
        // also lets a single value serve all places.
        size_t& n = seen[key];
        const TSqlParam& p = params[found->at(std::min(n, found->size() - 1))];
        ++n;
        // Bytes with a wire type are taken as already in that type's binary form and sent as they
        // are. Other values go through PgEncodeParam.
        if (p.WireOid != 0 && p.Value.Type() == VarType::Bytes) {
            const QByteArray& b = p.Value.Get<QByteArray>();
            wire.push_back({p.WireOid, false, true, std::string(b.constData(), static_cast<size_t>(b.size()))});
        } else
            wire.push_back(PgEncodeParam(p.Value, p.DataType));
    }
    return wire;
}

TPgResult TPgConnection::RunNamed(
    const QString& sql, const TSqlParams& params, const TSqlExecOptions& options, const char* prefix)
{
    // The prefix is put in after the names were rewritten, so it takes no part in that. With a
    // declare in front the text is also no longer one that Preparable accepts.
    TPgStatementText st = PgRewriteNamedParamsKept(sql, RepeatsAName(params));
    if (prefix)
        st.Text.insert(0, prefix);
    return Run(st.Text, st.Names, WireParams(st, params), options, true);
}

// Starts a statement and returns once its columns are known. The stream reads from this
// connection, which must outlive it and can run nothing else until the stream has ended or is
// destroyed.
std::unique_ptr<TPgRowStream> TPgConnection::OpenStream(
    const QString& sql, const TSqlParams& params, const TSqlExecOptions& options)
{
    Settle();
    const TPgStatementText st = PgRewriteNamedParamsKept(sql, RepeatsAName(params));
    const std::vector<TPgWireParam> wire = WireParams(st, params);
    const int timeout = options.TimeoutMs >= 0 ? options.TimeoutMs : FCommandTimeout;
    std::unique_ptr<TPgRowStream> s(new TPgRowStream(*this, st.Text, st.Names, options, timeout));
    std::optional<ESqlError> e;
    if (!FConn)
        e = ESqlError(TSqlErrorKind::ConnectionLost, QStringLiteral("Нет соединения с базой данных"));
    else {
        FNotices.clear();
        FCancelRequested = false;
        s->FBinary = AsksBinary(st.Text, options);
        e = Send(st.Text, wire, s->FBinary);
    }
    if (e) {
        // Nothing was sent, so there is nothing to cancel or read; without these marks the
        // destructor would try to.
        s->FEnded = s->FFinished = true;
        if (FLogHook)
            Report({QString::fromStdString(st.Text), options.Caller, st.Names, 0, 0, true, e->Message()});
        throw *e;
    }
    // libpq accepts single-row mode only right after the send, before the first result is fetched.
    PQsetSingleRowMode(FConn);
    // up to the first row, or the end: the columns come with either
    while (!s->FEnded && !s->FFirstRow && !s->FFinal)
        if (!s->Take(s->Read(), nullptr))
            break;
    // Copies the column descriptions without rows, so the head itself stays in the stream. A query
    // without rows has no first row, and its final result serves instead.
    if (const pg_result* head = s->FFirstRow ? s->FFirstRow : s->FFinal) {
        const TPgResult described(PQcopyResult(head, PG_COPYRES_ATTRS));
        s->FColumns = described.Columns();
        if (std::optional<ESqlError> changed = LearnForm(st.Text, head, options)) {
            s.reset(); // cancels the rest
            if (FLogHook)
                Report({QString::fromStdString(st.Text), options.Caller, st.Names, 0, 0, true, changed->Message()});
            throw *changed;
        }
    }
    // The failure came before the first row. The rest is read off first, so that the connection is
    // free when Finish throws.
    if (s->FError) {
        while (s->Take(s->Read(), nullptr)) { }
        s->Finish(); // raises the statement's failure
    }
    return s;
}

// The deadline is fixed here for the whole stream, so the time the caller spends between calls of
// Next counts towards it.
TPgRowStream::TPgRowStream(TPgConnection& connection, std::string text, QStringList names, TSqlExecOptions options, int timeout)
    : FConnection(connection)
    , FText(std::move(text))
    , FNames(std::move(names))
    , FOptions(std::move(options))
    , FTimeout(timeout)
    , FStarted(std::chrono::steady_clock::now())
    , FDeadline(TPgConnection::DeadlineOf(timeout))
{
}

TPgRowStream::~TPgRowStream()
{
    // The connection must be free for the next statement, so results are read until null. The
    // cancel comes first, or a large query would be sent through to its end. If the connection was
    // closed meanwhile there is nothing to read.
    if (!FEnded && FConnection.FConn) {
        // the rest is not wanted: the server stops, what it sent already is read and dropped
        FConnection.Cancel();
        while (pg_result* r = PQgetResult(FConnection.FConn))
            PQclear(r);
    }
    PQclear(FFirstRow);
    PQclear(FFinal);
    PQclear(FError);
}

pg_result* TPgRowStream::Read()
{
    FConnection.WaitForAnswer(FDeadline, FTimedOut);
    return PQgetResult(FConnection.FConn);
}

// Files one result and takes it over. Rows go to the batch; without a batch the first is kept in
// FFirstRow for Next and later ones are dropped. It returns false at the end alone: an error is
// stored and reading goes on, since the results must be read to null.
bool TPgRowStream::Take(pg_result* r, TPgRowBatch* rows)
{
    if (!r) {
        FEnded = true;
        return false;
    }
    switch (PQresultStatus(r)) {
    case PGRES_SINGLE_TUPLE:
        ++FRows;
        if (rows)
            rows->push_back(r);
        else if (!FFirstRow)
            FFirstRow = r;
        else
            PQclear(r);
        return true;
    case PGRES_FATAL_ERROR:
    case PGRES_BAD_RESPONSE:
    case PGRES_NONFATAL_ERROR:
        if (!FError)
            FError = r;
        else
            PQclear(r);
        return true;
    case PGRES_COPY_IN:
    case PGRES_COPY_BOTH:
        PQclear(r);
        PQputCopyEnd(FConnection.FConn, "COPY FROM STDIN is not supported"); // the server answers with an error
        return true;
    case PGRES_COPY_OUT: {
        PQclear(r);
        char* row = nullptr;
        while (PQgetCopyData(FConnection.FConn, &row, 0) > 0)
            PQfreemem(row);
        return true;
    }
    default:
        // In single-row mode a query ends with a result that has its columns but no rows; other
        // commands give just their status. With several, the last one counts.
        PQclear(FFinal);
        FFinal = r;
        return true;
    }
}

// Adds up to max rows and returns false once the stream has ended, possibly with rows in that same
// call. With 250 rows and max 100 it gives 100, 100, then 50 and false; with 200 rows the third
// call gives none and false. A failure is not raised here but by Finish.
bool TPgRowStream::Next(TPgRowBatch& rows, int max)
{
    size_t taken = 0;
    if (FFirstRow) {
        rows.push_back(std::exchange(FFirstRow, nullptr));
        ++taken;
    }
    while (taken < static_cast<size_t>(max) && !FEnded) {
        const size_t before = rows.size();
        if (!Take(Read(), &rows))
            break;
        // Errors and closing results add no row, so the batch's growth is counted rather than the
        // calls.
        taken += rows.size() - before;
    }
    return !FEnded;
}

// To be called after Next has returned false: it raises the stream's failure, or else sets the
// affected rows and the final columns. A second call does nothing.
void TPgRowStream::Finish()
{
    if (FFinished)
        return;
    // Set before the throw, so a failure is logged and raised once.
    FFinished = true;
    const int64_t elapsedUs
        = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - FStarted).count();
    if (FError || !FFinal) {
        const ESqlError e = FConnection.ResultError(FError, FText, FTimedOut, FTimeout);
        if (FConnection.FLogHook)
            FConnection.Report({QString::fromStdString(FText), FOptions.Caller, FNames, elapsedUs, 0, true, e.Message()});
        throw e;
    }
    const char* affected = PQcmdTuples(FFinal);
    // PQcmdTuples gives an empty string for commands that have no row count.
    FRowsAffected = affected && *affected ? std::strtoll(affected, nullptr, 10) : 0;
    const bool tuples = PQresultStatus(FFinal) == PGRES_TUPLES_OK;
    if (tuples) {
        // Origins are looked up with a query of their own, which had to wait until this statement
        // ended; until now FColumns comes without them. The exchange leaves FFinal null, so the
        // destructor does not free it again.
        TPgResult described(std::exchange(FFinal, nullptr));
        FConnection.ResolveOrigins(described);
        FColumns = described.Columns();
    }
    if (FConnection.FLogHook)
        FConnection.Report(
            {QString::fromStdString(FText), FOptions.Caller, FNames, elapsedUs, tuples ? FRows : FRowsAffected, false, {}});
}

// Uses up a matching read-ahead result, so a second call with the same text goes to the server.
TPgResult TPgConnection::Exec(const QString& sql, const TSqlParams& params, const TSqlExecOptions& options)
{
    if (std::optional<TPgResult> r = TakeAhead(sql, params))
        return std::move(*r);
    return RunNamed(sql, params, options);
}

int64_t TPgConnection::ExecCommand(const QString& sql, const TSqlParams& params, const TSqlExecOptions& options)
{
    return Exec(sql, params, options).RowsAffected();
}

std::unique_ptr<ISqlResult> TPgConnection::Execute(const QString& sql, const TSqlParams& params, const TSqlExecOptions& options)
{
    return std::make_unique<TPgResult>(Exec(sql, params, options));
}

// Feeds data to a "copy ... from stdin" and returns the number of rows. The data goes as it is and
// must already have the format the command names. One deadline covers both waits on the server.
int64_t TPgConnection::CopyIn(const QString& sql, const QByteArray& data, const TSqlExecOptions& options)
{
    Settle();
    const std::string text = sql.toStdString();
    const auto started = std::chrono::steady_clock::now();
    auto elapsedUs = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    };
    auto fail = [&](const ESqlError& e) {
        if (FLogHook)
            Report({QString::fromStdString(text), options.Caller, {}, elapsedUs(), 0, true, e.Message()});
        throw e;
    };
    if (!FConn)
        fail(ESqlError(TSqlErrorKind::ConnectionLost, QStringLiteral("Нет соединения с базой данных")));
    FNotices.clear();
    FCancelRequested = false;
    if (std::optional<ESqlError> e = Send(text, {}))
        fail(*e);
    const int timeout = options.TimeoutMs >= 0 ? options.TimeoutMs : FCommandTimeout;
    const TDeadline deadline = DeadlineOf(timeout);
    bool timedOut = false;
    WaitForAnswer(deadline, timedOut);

    // the answers until the end: the first error, else the last result
    auto finish = [&](PGresult* AFirst) {
        // a second copy in one text is refused
        const auto [last, error] = drainAnswers(FConn, AFirst, "unexpected copy");
        TPgResult result(last);
        if (error || !last) {
            TPgResult keep(error);
            fail(ResultError(error, text, timedOut, timeout));
        }
        return result.RowsAffected();
    };

    PGresult* first = PQgetResult(FConn);
    if (const ExecStatusType st = PQresultStatus(first); st != PGRES_COPY_IN) {
        // The text ran without opening a copy from stdin, so what it did has been done by now. Its
        // answers are read off to free the connection before the error is raised.
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_COPY_OUT) {
            PQclear(first);
            char* row = nullptr;
            if (st == PGRES_COPY_OUT)
                while (PQgetCopyData(FConn, &row, 0) > 0)
                    PQfreemem(row);
            while (PGresult* r = PQgetResult(FConn))
                PQclear(r);
            fail(ESqlError(TSqlErrorKind::Client, QStringLiteral("Текст не является командой copy ... from stdin")));
        }
        // A failed first answer ends here: finish throws the server's error.
        finish(first);
    }
    PQclear(first);
    // PQputCopyData takes its length as an int, so the data goes in pieces of 1048576 bytes:
    // 2500000 bytes go as two full pieces and one of 402848. Rows may be cut anywhere, since the
    // server joins the pieces.
    constexpr qsizetype kChunk = 1 << 20;
    bool sent = true;
    for (qsizetype at = 0; at < data.size() && sent; at += kChunk)
        sent = PQputCopyData(FConn, data.constData() + at, int(std::min(kChunk, data.size() - at))) == 1;
    // a failed send still ends the copy, so that the server's answer says why
    if (PQputCopyEnd(FConn, sent ? nullptr : "the rows could not be sent") != 1 && PQstatus(FConn) != CONNECTION_OK)
        fail(ResultError(nullptr, text, false, timeout));
    WaitForAnswer(deadline, timedOut);
    const int64_t rows = finish(PQgetResult(FConn));
    if (FLogHook)
        Report({QString::fromStdString(text), options.Caller, {}, elapsedUs(), rows, false, {}});
    return rows;
}

// Fills in the table and column each result column comes from. The catalog is asked just for
// tables not yet in FTables, in one query, and the answer is kept until Close.
void TPgConnection::ResolveOrigins(TPgResult& result)
{
    pg_result* r = result.Handle();
    std::set<Oid> missing;
    for (int c = 0; c < result.ColumnCount(); ++c) {
        // A computed column has no table and is passed over here and below.
        const Oid t = PQftable(r, c);
        if (t != InvalidOid && !FTables.count(t))
            missing.insert(t);
    }
    if (!missing.empty()) {
        // Builds an array literal such as "{16384,16390}", so one text serves any number of
        // tables.
        std::string ids = "{";
        for (Oid t : missing)
            ids += (ids.size() > 1 ? "," : "") + std::to_string(t);
        ids += "}";
        TPgWireParam p;
        p.Data = ids;
        const TPgResult cols = Run("select c.oid, n.nspname, c.relname, a.attnum, a.attname, a.attidentity <> ''"
                                   " from pg_catalog.pg_class c"
                                   " join pg_catalog.pg_namespace n on n.oid = c.relnamespace"
                                   " join pg_catalog.pg_attribute a on a.attrelid = c.oid"
                                   " where c.oid = any($1::oid[]) and a.attnum > 0",
            {QStringLiteral("tables")}, {p}, {QStringLiteral("origins")}, false);
        for (Oid t : missing)
            FTables[t]; // tables gone since stay without names
        for (int i = 0; i < cols.RowCount(); ++i) {
            TTableInfo& info = FTables[static_cast<uint32_t>(std::strtoul(cols.RawText(i, 0), nullptr, 10))];
            info.Name = QString::fromUtf8(cols.RawText(i, 1)) + QLatin1Char('.') + QString::fromUtf8(cols.RawText(i, 2));
            const size_t att = std::strtoul(cols.RawText(i, 3), nullptr, 10);
            // Indexed by the server's column number, which starts at 1: column 3 needs a size of
            // 4, and index 0 stays unused.
            if (info.Columns.size() <= att) {
                info.Columns.resize(att + 1);
                info.Identity.resize(att + 1);
            }
            info.Columns[att] = QString::fromUtf8(cols.RawText(i, 4));
            info.Identity[att] = cols.RawText(i, 5)[0] == 't';
        }
    }
    auto& columns = result.MutableColumns();
    for (int c = 0; c < result.ColumnCount(); ++c) {
        const Oid t = PQftable(r, c);
        if (t == InvalidOid)
            continue;
        const TTableInfo& info = FTables[t];
        // System columns such as ctid have negative numbers, which become huge as size_t and fail
        // the bounds check below. They get a table but no column name.
        const auto att = static_cast<size_t>(PQftablecol(r, c));
        TSqlColumn& column = columns[static_cast<size_t>(c)];
        column.OriginTable = info.Name;
        if (att < info.Columns.size()) {
            column.OriginColumn = info.Columns[att];
            // an identity column reads as the auto-increment field it is
            if (info.Identity[att] && column.DataType == TFieldType::ftInteger)
                column.DataType = TFieldType::ftAutoInc;
        }
    }
}

// Reads a query through a server-side cursor and gives the handler one batch at a time; the
// handler stops it by returning false. An empty result does not reach the handler at all.
void TPgConnection::Stream(
    const QString& sql, const TSqlParams& params, int batchRows, const TSqlBatchHandler& handler, const TSqlExecOptions& options)
{
    // Such a cursor lives inside a transaction, so one is opened when the caller has none, and
    // ended here too.
    const bool own = !InTransaction();
    // The running number keeps cursor names apart, for example when a handler starts another
    // Stream in the same transaction.
    const std::string cursor = "ormel_cursor_" + std::to_string(++FCursorCount);
    const std::string fetch = "fetch forward " + std::to_string(std::max(1, batchRows)) + " from " + cursor;
    if (own)
        Run("begin", {}, {}, options, false);
    try {
        const std::string declare = "declare " + cursor + " no scroll cursor for ";
        RunNamed(sql, params, options, declare.c_str());
        std::vector<TSqlColumn> columns;
        for (bool first = true;; first = false) {
            // Origins are looked up for the first batch; later ones get its columns, which saves
            // repeating the work.
            TPgResult batch = Run(fetch, {}, {}, options, first);
            if (first)
                columns = batch.Columns();
            else
                batch.MutableColumns() = columns;
            // A short batch is the last: 250 rows in batches of 100 take three fetches. With 200
            // rows the third fetch comes back empty and ends the loop.
            if (batch.RowCount() == 0 || !handler(batch) || batch.RowCount() < batchRows)
                break;
        }
        Run("close " + cursor, {}, {}, options, false);
        if (own)
            Run("commit", {}, {}, options, false);
    } catch (...) {
        // Ends the transaction begun here. An error of the rollback is swallowed so that the first
        // one reaches the caller.
        if (own && Connected() && InTransaction()) {
            try {
                Run("rollback", {}, {}, options, false);
            } catch (...) {
            }
        } else if (Connected() && PQtransactionStatus(FConn) == PQTRANS_INTRANS) {
            // In the caller's transaction the cursor alone is closed. In a failed transaction the
            // server would refuse that, and its rollback removes the cursor anyway.
            try {
                Run("close " + cursor, {}, {}, options, false);
            } catch (...) {
            }
        }
        throw;
    }
}

std::vector<TSqlColumn> TPgConnection::Describe(const QString& sql)
{
    Settle();
    if (!FConn)
        throw ESqlError(TSqlErrorKind::ConnectionLost, QStringLiteral("Нет соединения с базой данных"));
    const TPgStatementText st = PgRewriteNamedParams(sql);
    // the unnamed statement: the server infers the parameters' types and runs nothing
    auto failed = [&](PGresult* r) {
        const QString primary = field(r, PG_DIAG_MESSAGE_PRIMARY);
        ESqlError e(
            TSqlErrorKind::Server, primary.isEmpty() ? libpqText(PQerrorMessage(FConn)) : primary, field(r, PG_DIAG_SQLSTATE));
        e.Statement = QString::fromStdString(st.Text);
        PQclear(r);
        throw e;
    };
    // Being unnamed, it is replaced by the next one of its kind and does not count among those of
    // FPrepared. This call blocks until the server answers; the command time-out does not apply.
    PGresult* prepared = PQprepare(FConn, "", st.Text.c_str(), 0, nullptr);
    if (PQresultStatus(prepared) != PGRES_COMMAND_OK)
        failed(prepared);
    PQclear(prepared);
    PGresult* described = PQdescribePrepared(FConn, "");
    if (PQresultStatus(described) != PGRES_COMMAND_OK)
        failed(described);
    TPgResult r(described);
    ResolveOrigins(r);
    return r.Columns();
}

// Gives the key's columns, or an empty list when the table has no primary key or is not there.
// Either answer is kept until Close.
QStringList TPgConnection::PrimaryKey(const QString& table)
{
    Settle();
    const QString key = table.toLower();
    auto it = FPrimaryKeys.find(key);
    if (it != FPrimaryKeys.end())
        return it->second;
    // to_regclass reads the name as the server would, quoting and search path included, and gives
    // null for a table that is not there instead of failing
    TPgWireParam p;
    p.Data = table.toStdString();
    // The sort follows the key's own order: for a key on (b, a) it gives b, a even where a comes
    // first in the table.
    const TPgResult r = Run("select a.attname from pg_catalog.pg_index i"
                            " join pg_catalog.pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)"
                            " where i.indrelid = to_regclass($1) and i.indisprimary"
                            " order by array_position(i.indkey::int2[], a.attnum)",
        {QStringLiteral("table")}, {p}, {QStringLiteral("primary key")}, false);
    QStringList columns;
    for (int i = 0; i < r.RowCount(); ++i)
        columns.append(QString::fromUtf8(r.RawText(i, 0)));
    FPrimaryKeys.emplace(key, columns);
    return columns;
}

QString TPgConnection::ProcParamName(const QString& name) const
{
    return PgProcParamName(name);
}

// Calls the function as a query and reads the output values back from its first row.
void TPgConnection::ExecProc(const QString& name, TSqlProcParams& params, const TSqlExecOptions& options)
{
    const QString text = PgFunctionCallText(name, params);
    TSqlParams in;
    for (const TSqlProcParam& p : params)
        if (p.ParamType == TSqlParamType::ptInput || p.ParamType == TSqlParamType::ptInputOutput)
            in.push_back({PgProcParamName(p.Name), p.Value, p.DataType});
    TSqlExecOptions o = options;
    if (o.Caller.isEmpty())
        o.Caller = name;
    // Goes to RunNamed rather than Exec, so a result read ahead cannot stand in for the call; the
    // thread still has to be joined first.
    Settle();
    const TPgResult r = RunNamed(text, in, o);
    for (TSqlProcParam& p : params) {
        if (p.ParamType == TSqlParamType::ptInput)
            continue;
        const int col = r.ColumnIndex(PgProcParamName(p.Name));
        // Without a row the parameter becomes null. If the result has no column of its name, the
        // value it came with stays.
        if (col >= 0)
            p.Value = r.RowCount() > 0 ? r.Value(0, col) : Variant::Null();
    }
}

bool TPgConnection::InTransaction() const
{
    Settle();
    if (!FConn)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(FConn);
    // A failed transaction counts, since it still has to be ended. So does a statement still in
    // progress, such as an open stream, even outside a transaction.
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

void TPgConnection::StartTransaction(TSqlIsolation isolation)
{
    // Rows read ahead before the transaction would otherwise answer a query made inside it.
    DropAhead();
    if (InTransaction())
        throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Транзакция уже начата"));
    Run(isolationText(isolation), {}, {}, {}, false);
}

void TPgConnection::Commit()
{
    DropAhead(); // what was read ahead in the transaction is not wanted past it
    if (!InTransaction())
        throw ESqlError(TSqlErrorKind::Client, QStringLiteral("Транзакция не начата"));
    // The server answers the commit of a failed transaction with a rollback and no error; that
    // must not pass for success.
    const bool failed = PQtransactionStatus(FConn) == PQTRANS_INERROR;
    const TPgResult r = Run("commit", {}, {}, {}, false);
    // The transaction is over when this is thrown, so a Rollback after it finds nothing to do. The
    // command tag also catches a rollback that the state before the commit did not show.
    if (failed || std::strcmp(PQcmdStatus(r.Handle()), "ROLLBACK") == 0)
        throw ESqlError(TSqlErrorKind::Server, QStringLiteral("Транзакция отменена из-за ошибки в ней"), QStringLiteral("25P02"));
}

void TPgConnection::Rollback()
{
    DropAhead();
    // Without a transaction this does nothing, so it can be called in clean-up without asking
    // first. A lost connection reports no transaction either.
    if (!InTransaction())
        return;
    Run("rollback", {}, {}, {}, false);
}

// Rolls back if needed and runs the statements in the same message, which saves a round trip. They
// can take no parameters.
void TPgConnection::RollbackThen(const QString& AStatements)
{
    DropAhead();
    if (!Connected())
        return; // a lost connection has rolled back, and holds nothing more
    TSqlExecOptions one;
    one.OneMessage = true;
    Run((InTransaction() ? QStringLiteral("rollback;\n") + AStatements : AStatements).toStdString(), {}, {}, one, false);
}

} // namespace ormel::sql

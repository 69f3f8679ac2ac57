/*
 * Checks a late-bound call against the interface table, sends it through the current transport and
 * turns the answer into a result, var and out values or an exception. Requests sent ahead wait in
 * one queue in sending order, and reads of their answers go through one routine that matches the
 * next answer to the first unanswered entry. A direct request therefore drains that queue before
 * it is exchanged. A transport or decoding failure during a request closes the connection, empties
 * the queue and surfaces as ESocketConnectionError. Connecting, losing and closing the transport
 * decide which notifications run.
 */
#include "rpc/DispatchConnection.h"

#include "rpc/CallWait.h"
#include "rpc/DispatchEndpoint.h"
#include "rpc/RpcAnswerTaking.h"

#include <QUrl>
#include <algorithm>

namespace ormel::rpc {

namespace {

const QString kNotConnected = QStringLiteral("Нет соединения с сервером приложений");

// Var and out both count, since the server returns a value for each: a member declared (in, var,
// out) gives 2.
int VarOutCount(const TMemberDesc& m)
{
    int n = 0;
    for (const TArgDesc& a : m.Args)
        n += a.Direction != TArgDirection::In ? 1 : 0;
    return n;
}

} // namespace

// --- TAppServer

const TMemberDesc& TAppServer::Resolve(TRequestKind kind, const QString& name, std::size_t argCount) const
{
    const TInterfaceDesc& desc = FConnection.Interface();
    const TMemberDesc* m = desc.Find(name, MemberKindOf(kind));
    if (!m) {
        const QString iface = QString::fromLatin1(desc.Name().data(), static_cast<qsizetype>(desc.Name().size()));
        const auto entries = desc.FindByName(name);
        // The lookup by kind has failed, so a second one by name alone picks the message: unknown
        // name, a method used as a property, or a property without the requested access.
        if (entries.empty())
            throw EOrmelError(QStringLiteral("В интерфейсе %1 нет члена %2").arg(iface, name));
        if (!entries.front()->IsProperty())
            throw EOrmelError(QStringLiteral("%1 - метод интерфейса %2, а не свойство").arg(name, iface));
        throw EOrmelError(kind == TRequestKind::PropertyPut
                ? QStringLiteral("Свойство %1 интерфейса %2 нельзя изменить").arg(name, iface)
                : QStringLiteral("Свойство %1 интерфейса %2 нельзя прочитать").arg(name, iface));
    }
    // Out arguments count too, so the caller passes a place for each. Answered indexes args by
    // declared position and relies on this equality.
    if (argCount != m->Args.size())
        throw EOrmelError(QStringLiteral("Неверное число аргументов %1: нужно %2, передано %3")
                              .arg(m->QName())
                              .arg(m->Args.size())
                              .arg(argCount));
    return *m;
}

TRpcRequest TAppServer::RequestOf(const TMemberDesc& m, const VariantArray& args) const
{
    TRpcRequest request;
    // a method call that reaches a property read goes as the read it is
    request.Kind = m.Kind == TMemberKind::PropertyRead ? TRequestKind::PropertyGet
        : m.Kind == TMemberKind::PropertyWrite         ? TRequestKind::PropertyPut
                                                       : TRequestKind::Call;
    // The name goes out as the table gives it, whatever spelling the caller used.
    request.Member = m.QName();
    request.Args = args;
    return request;
}

Variant TAppServer::Invoke(TRequestKind kind, const QString& name, VariantArray& args)
{
    const TMemberDesc& m = Resolve(kind, name, args.size());
    TRpcAnswer answer = FConnection.Request(RequestOf(m, args));
    return Answered(m, answer, args);
}

// Resolve raises before anything is sent, so a wrong name or count leaves the queue untouched.
uint64_t TAppServer::InvokeAhead(TRequestKind kind, const QString& name, const VariantArray& args)
{
    return FConnection.RequestAhead(RequestOf(Resolve(kind, name, args.size()), args));
}

bool TAppServer::InvokeUnanswered(TRequestKind kind, const QString& name, const VariantArray& args)
{
    const uint64_t ticket = InvokeAhead(kind, name, args);
    // Ticket 0, for a call that was not sent, matches no entry, so this call then does nothing.
    FConnection.ForgetAhead(ticket);
    return ticket != 0;
}

Variant TAppServer::TakeAhead(uint64_t ticket, TRequestKind kind, const QString& name, VariantArray& args)
{
    // Checked before the ticket is used: a wrong name or argument count raises while the answer
    // stays available for another try.
    const TMemberDesc& m = Resolve(kind, name, args.size());
    TRpcAnswer answer = FConnection.TakeAhead(ticket);
    return Answered(m, answer, args);
}

// Unpacks an answer in a fixed order: var and out values, then the server's error, then the check
// of their count. Args may thus change even when this raises, whereas the variants given to the
// Call template stay as they were, because the exception leaves it before its copying loop.
Variant TAppServer::Answered(const TMemberDesc& m, TRpcAnswer& answer, VariantArray& args)
{
    // a failed member may still have written its var and out arguments (an error text, say)
    const bool outsFit = static_cast<int>(answer.OutArgs.size()) == VarOutCount(m);
    if (outsFit) {
        // Returned values are packed without the in arguments, so they need an index of their own:
        // for (in, var, out), value 0 goes to args[1] and value 1 to args[2].
        std::size_t o = 0;
        for (std::size_t i = 0; i < m.Args.size(); ++i)
            if (m.Args[i].Direction != TArgDirection::In)
                args[i] = std::move(answer.OutArgs[o++]);
    }
    if (!answer.Ok) {
        // A failure without text is the server's silent abort and is raised as one here, before
        // the error kind is looked at.
        if (answer.Error.isEmpty())
            Abort();
        if (answer.ErrorKind != TRpcErrorKind::None)
            throw ERpcError(answer.ErrorKind, answer.Error);
        throw EOrmelError(answer.Error);
    }
    // Tested after the error, so a failed call that returned no values reports the server's own
    // text and not a mismatch.
    if (!outsFit)
        throw EOrmelError(QStringLiteral("Сервер приложений ответил на %1 не по описанию: %2 значений вместо %3")
                              .arg(m.QName())
                              .arg(answer.OutArgs.size())
                              .arg(VarOutCount(m)));
    return std::move(answer.Result);
}

Variant TAppServer::Get(const QString& name)
{
    VariantArray none;
    return Invoke(TRequestKind::PropertyGet, name, none);
}

void TAppServer::Set(const QString& name, const Variant& value)
{
    VariantArray args {value};
    Invoke(TRequestKind::PropertyPut, name, args);
}

// --- TDispatchConnection

TDispatchConnection::TDispatchConnection(const TInterfaceDesc& desc)
    : FDesc(desc)
{
}

TDispatchConnection::~TDispatchConnection()
{
    // no notifications from a component that is going away: their owners may be gone already
    if (FTransport)
        FTransport->Close();
}

// Opens or closes with notifications. BeforeConnect and BeforeDisconnect run in the old state,
// AfterConnect and AfterDisconnect in the new one, so a handler sees the matching Connected().
void TDispatchConnection::SetConnected(bool value)
{
    if (value == Connected())
        return;
    if (value) {
        if (FBeforeConnect)
            FBeforeConnect(*this);
        // Held locally until Open succeeds, so a failed attempt leaves FTransport null and the
        // component closed. The timeout is handed over here, so a later SetTimeoutMs applies from
        // the next connect.
        std::unique_ptr<TRpcClientTransport> t = CreateTransport();
        t->SetTimeoutMs(FTimeoutMs);
        try {
            t->Open();
        } catch (const ESocketConnectionError&) {
            throw;
        } catch (const EOrmelError& e) {
            throw ESocketConnectionError(e.Message());
        }
        FAhead.clear(); // the answers of a stream before are not this one's
        // Stored before AfterConnect runs, so that handler can already make calls.
        FTransport = std::move(t);
        if (FAfterConnect)
            FAfterConnect(*this);
    } else {
        if (FBeforeDisconnect)
            FBeforeDisconnect(*this);
        FAhead.clear();
        if (FTransport) { // BeforeDisconnect may have closed it already
            FTransport->Close();
            FTransport.reset();
            if (FAfterDisconnect)
                FAfterDisconnect(*this);
        }
    }
}

// Ends a broken connection: AfterDisconnect runs, BeforeDisconnect does not, and a second call
// finds no transport and returns. It clears FAhead, so iterators into the queue are invalid
// afterwards; the session key survives for the next connection.
void TDispatchConnection::Lost()
{
    FAhead.clear();
    if (!FTransport)
        return;
    FTransport->Close();
    FTransport.reset();
    if (FAfterDisconnect)
        FAfterDisconnect(*this);
}

TRpcAnswer TDispatchConnection::Request(TRpcRequest request)
{
    if (!FTransport)
        throw ESocketConnectionError(kNotConnected);
    // a call from the events a waiting call lets through would mix two answers on one stream
    if (WaitingTransport() == FTransport.get())
        throw EOrmelError(QStringLiteral("Сервер приложений выполняет операцию. Дождитесь ее окончания."));
    // The key travels with FindSession alone, and only once a server has given one or the owner
    // has set it.
    if (!FSessionKey.isEmpty() && request.Member.compare(QLatin1String("FindSession"), Qt::CaseInsensitive) == 0)
        request.SessionKey = FSessionKey;
    // the answers come in the order of the requests
    while (!FAhead.empty() && !FAhead.back().Answered)
        ReceiveAhead();
    // The queue now holds no unanswered entry, so the next answer on the stream belongs to this
    // request.
    return Decoded(Exchanged(EncodeRequest(request)));
}

QByteArray TDispatchConnection::Exchanged(const QByteArray& request)
{
    try {
        return FTransport->Call(request);
    } catch (const EOrmelError& e) {
        // After a failed exchange it is unknown how much of the answer was read, so the stream is
        // given up before the error is passed on.
        Lost();
        throw ESocketConnectionError(e.Message());
    }
}

// Finds a queue entry by ticket; 0 matches nothing, as tickets start at 1. Adding or erasing an
// entry invalidates the iterator, so callers search again after each read.
std::vector<TDispatchConnection::TAhead>::iterator TDispatchConnection::AheadOf(uint64_t ticket)
{
    return std::find_if(FAhead.begin(), FAhead.end(), [ticket](const TAhead& a) { return ticket && a.Ticket == ticket; });
}

void TDispatchConnection::ReceiveAhead()
{
    // Answered entries stand before the unanswered ones, since answers arrive in sending order and
    // new requests join at the end. Testing the last entry is therefore enough to know whether any
    // is still pending.
    const auto next = std::find_if(FAhead.begin(), FAhead.end(), [](const TAhead& a) { return !a.Answered; });
    if (next == FAhead.end())
        return;
    const uint64_t ticket = next->Ticket;
    QByteArray answer;
    try {
        answer = FTransport->Receive();
    } catch (const EOrmelError& e) {
        Lost();
        throw ESocketConnectionError(e.Message());
    }
    // looked for again: a wait that turns the loop may have let an answered one go meanwhile
    const auto first = AheadOf(ticket);
    if (first == FAhead.end())
        return;
    // A forgotten request kept its place only so that this answer would be matched to it; both go
    // now.
    if (!first->Wanted) {
        FAhead.erase(first);
        return;
    }
    first->Answer = std::move(answer);
    first->Answered = true;
}

uint64_t TDispatchConnection::RequestAhead(TRpcRequest request)
{
    // Returns 0 without raising, so the caller can fall back to an ordinary call. Forgotten
    // requests still awaiting their answers count towards kMaxAhead too.
    if (!FTransport || FAhead.size() >= kMaxAhead || WaitingTransport() == FTransport.get())
        return 0;
    try {
        if (!FTransport->Send(EncodeRequest(request)))
            return 0;
    } catch (const EOrmelError& e) {
        Lost();
        throw ESocketConnectionError(e.Message());
    }
    // Recorded only after a successful send, so each entry has an answer to come. The counter is
    // not reset on reconnection, which keeps a ticket of an earlier connection from matching a new
    // request.
    FAhead.push_back(TAhead {++FAheadCount});
    return FAheadCount;
}

// Reads as far as needed: with 1, 2 and 3 pending, taking 3 first reads and keeps 1 and 2, which
// can then be taken without waiting. A ticket can be taken once.
TRpcAnswer TDispatchConnection::TakeAhead(uint64_t ticket)
{
    auto a = AheadOf(ticket);
    if (!FTransport || a == FAhead.end() || !a->Wanted)
        throw ESocketConnectionError(kNotConnected); // the connection that carried it is gone
    if (WaitingTransport() == FTransport.get())
        throw EOrmelError(QStringLiteral("Сервер приложений выполняет операцию. Дождитесь ее окончания."));
    // the answers before its own first; dropping one moves the others, so the ticket is looked for again
    while (!(a = AheadOf(ticket))->Answered)
        ReceiveAhead();
    // Moved out and erased before decoding, because a decoding failure runs Lost, which clears the
    // queue.
    QByteArray answer = std::move(a->Answer);
    FAhead.erase(a);
    return Decoded(std::move(answer));
}

// True means that TakeAhead would return or raise at once, so it is also the answer for an
// unknown, forgotten or lost ticket; AheadKept tells those apart.
bool TDispatchConnection::AheadReady(uint64_t ticket)
{
    auto a = AheadOf(ticket);
    if (!FTransport || a == FAhead.end() || !a->Wanted || a->Answered)
        return true;
    // a call waiting on the stream now reads the answer itself
    if (WaitingTransport() == FTransport.get())
        return false;
    // the whole answers already here are taken off, up to its own
    try {
        while (FTransport->AnswerReady()) {
            ReceiveAhead();
            if ((a = AheadOf(ticket)) == FAhead.end() || a->Answered)
                return true;
        }
    } catch (...) {
        return true; // the connection broke: TakeAhead says so
    }
    return false;
}

bool TDispatchConnection::AheadKept(uint64_t ticket) const
{
    return FTransport
        && std::any_of(FAhead.begin(), FAhead.end(), [ticket](const TAhead& a) { return a.Ticket == ticket && a.Wanted; });
}

// Erases the entry only when its answer has been read or no connection is left. Otherwise it stays
// as a placeholder: if 5 were erased while pending, its answer would be handed to 6.
void TDispatchConnection::ForgetAhead(uint64_t ticket) noexcept
{
    const auto a = AheadOf(ticket);
    if (a == FAhead.end())
        return;
    a->Wanted = false;
    if (a->Answered || !FTransport)
        FAhead.erase(a);
}

// Unlike ForgetAhead, this reads the stream up to the unwanted answer and so may wait for the
// server; earlier answers met on the way are kept if wanted.
void TDispatchConnection::DropAhead(uint64_t ticket) noexcept
{
    const auto a = AheadOf(ticket);
    if (a == FAhead.end())
        return;
    a->Wanted = false;
    if (a->Answered || !FTransport) {
        FAhead.erase(a);
        return;
    }
    // read off the stream and dropped by the next request, where a call waits on the stream now
    if (WaitingTransport() == FTransport.get())
        return;
    // The loop ends when ReceiveAhead erases the unwanted entry. On a broken connection Lost has
    // already emptied the queue, and the exception is swallowed because this method is noexcept.
    try {
        while (AheadOf(ticket) != FAhead.end())
            ReceiveAhead();
    } catch (...) {
    }
}

TRpcAnswer TDispatchConnection::Decoded(QByteArray payload)
{
    TRpcAnswer answer;
    try {
        answer = DecodeAnswerTaking(payload);
    } catch (const EOrmelError& e) {
        // what follows on the stream cannot be trusted either
        Lost();
        throw ESocketConnectionError(e.Message());
    }
    // An answer without a key leaves the stored one in place.
    if (!answer.SessionKey.isEmpty())
        FSessionKey = answer.SessionKey;
    return answer;
}

// --- the three transports

TSocketConnection::TSocketConnection(const TInterfaceDesc& desc)
    : TDispatchConnection(desc)
{
}

// Only stores the setting; an open connection keeps its server until the next connect. Clearing
// the address matters because CreateTransport prefers it to the host.
void TSocketConnection::SetHost(const QString& host)
{
    FHost = host;
    FAddress.clear();
}

void TSocketConnection::SetAddress(const QString& address)
{
    FAddress = address;
    FHost.clear();
}

std::unique_ptr<TRpcClientTransport> TSocketConnection::CreateTransport() const
{
    const QString target = FAddress.isEmpty() ? FHost : FAddress;
    QString host;
    quint16 port = 0;
    SplitHostPort(target, FPort, host, port);
    if (host.isEmpty())
        throw ESocketConnectionError(QStringLiteral("Не указан адрес сервера приложений"));
    return std::make_unique<TRpcSocketClient>(host, port, TTransportKind::Socket);
}

TOrmelDCOMConnection::TOrmelDCOMConnection(const TInterfaceDesc& desc)
    : TDispatchConnection(desc)
{
}

// Uses the same socket client as TSocketConnection, marked with the DCOM kind; an empty computer
// name means this machine instead of an error.
std::unique_ptr<TRpcClientTransport> TOrmelDCOMConnection::CreateTransport() const
{
    QString host;
    quint16 port = 0;
    SplitHostPort(FComputerName, FPort, host, port);
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return std::make_unique<TRpcSocketClient>(host, port, TTransportKind::DCOM);
}

TWebConnection::TWebConnection(const TInterfaceDesc& desc)
    : TDispatchConnection(desc)
{
}

QString TWebConnection::EffectiveURL() const
{
    QUrl u(FURL.trimmed(), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 || u.host().isEmpty())
        throw ESocketConnectionError(QStringLiteral("Неверный адрес сервера приложений: %1").arg(FURL));
    if (u.port() < 0)
        u.setPort(kDefaultHttpPort);
    if (u.path().isEmpty())
        u.setPath(QString::fromLatin1(kHttpPath));
    return u.toString();
}

std::unique_ptr<TRpcClientTransport> TWebConnection::CreateTransport() const
{
    // The URL is checked here, at connect time, since SetURL accepts any text.
    return std::make_unique<TRpcHttpClient>(EffectiveURL());
}

} // namespace ormel::rpc

#pragma once
// The client's connection to the application server: one component per transport with the
// connected state, its notifications and the late-bound calls of the remote interface by name.
//
//   TSocketConnection c;
//   c.SetHost(QStringLiteral("server"));
//   c.SetAfterConnect([](TDispatchConnection& sender) { ... });
//   c.SetConnected(true);
//   Variant err;
//   int32_t r = c.AppServer().Call("Login", user, password, ip, domain, comp, winUser, "", other, err).AsInteger();
//
// Calls are checked against the interface table before they are sent. A call that fails because the
// connection broke raises ESocketConnectionError; the component is then no longer connected and its
// AfterDisconnect has run.
#include "core/OrmelError.h"
#include "rpc/InterfaceDesc.h"
#include "rpc/RpcClientTransport.h"
#include "rpc/RpcDefaults.h"
#include "rpc/RpcMessage.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace ormel::rpc {

// A connection that could not be made or broke: the client reconnects on it, unlike on the
// server's own error answers.
class ESocketConnectionError : public EOrmelError {
public:
    using EOrmelError::EOrmelError;
};

class TDispatchConnection;

// The server's interface as the client calls it: members by name, var and out arguments passed as
// references to the caller's variants, the result as a variant. An error answer raises EOrmelError
// with the server's text, an ERpcError when the server named the kind (EAbort when the server
// aborted silently).
class TAppServer {
public:
    explicit TAppServer(TDispatchConnection& connection)
        : FConnection(connection)
    {
    }

    // Every argument in declared order. A Variant lvalue receives the member's value of a var or
    // out argument; any other argument is passed by value (what the server writes into it is dropped).
    template <typename... A> Variant Call(const QString& name, A&&... args)
    {
        VariantArray values {ToVariant(std::forward<A>(args))...};
        Variant* refs[sizeof...(A) > 0 ? sizeof...(A) : 1] = {RefOf(std::forward<A>(args))...};
        Variant result = Invoke(TRequestKind::Call, name, values);
        if constexpr (sizeof...(A) > 0) {
            for (std::size_t i = 0; i < sizeof...(A); ++i)
                if (refs[i])
                    *refs[i] = std::move(values[i]);
        }
        return result;
    }
    Variant Get(const QString& name);
    void Set(const QString& name, const Variant& value);

    // The same without the templates: args in declared order, the var and out ones replaced by the
    // server's values when the call succeeds (left as they were when it fails).
    Variant Invoke(TRequestKind kind, const QString& name, VariantArray& args);
    // The same call sent ahead (TDispatchConnection::RequestAhead): the ticket, 0 when not sent.
    // TakeAhead gives its result as Invoke would, with the same name and as many args.
    uint64_t InvokeAhead(TRequestKind kind, const QString& name, const VariantArray& args);
    Variant TakeAhead(uint64_t ticket, TRequestKind kind, const QString& name, VariantArray& args);
    // The call sent with no one waiting for its answer, which is dropped when it comes: false when not
    // sent (as InvokeAhead), for the caller to make the call itself.
    bool InvokeUnanswered(TRequestKind kind, const QString& name, const VariantArray& args);
    // The member a call of the kind and name reaches, after the checks a call makes (unknown name,
    // wrong argument count); raises EOrmelError without contacting the server.
    const TMemberDesc& Resolve(TRequestKind kind, const QString& name, std::size_t argCount) const;

private:
    TRpcRequest RequestOf(const TMemberDesc& m, const VariantArray& args) const;
    static Variant Answered(const TMemberDesc& m, TRpcAnswer& answer, VariantArray& args);
    template <typename T> static Variant ToVariant(T&& v) { return Variant(std::forward<T>(v)); }
    template <typename T> static Variant* RefOf(T&& v)
    {
        if constexpr (std::is_same_v<T, Variant&>)
            return &v;
        else
            return nullptr;
    }

    TDispatchConnection& FConnection;
};

class TDispatchConnection {
public:
    using TNotify = std::function<void(TDispatchConnection& sender)>;

    explicit TDispatchConnection(const TInterfaceDesc& desc);
    virtual ~TDispatchConnection();
    TDispatchConnection(const TDispatchConnection&) = delete;
    TDispatchConnection& operator=(const TDispatchConnection&) = delete;

    virtual TTransportKind Kind() const = 0;

    bool Connected() const { return FTransport != nullptr; }
    // true opens the connection (BeforeConnect, connect, AfterConnect), false closes it
    // (BeforeDisconnect, close, AfterDisconnect); setting the current state again does nothing. A
    // failed connect raises ESocketConnectionError and leaves the component closed.
    void SetConnected(bool value);
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }

    void SetBeforeConnect(TNotify f) { FBeforeConnect = std::move(f); }
    void SetAfterConnect(TNotify f) { FAfterConnect = std::move(f); }
    void SetBeforeDisconnect(TNotify f) { FBeforeDisconnect = std::move(f); }
    void SetAfterDisconnect(TNotify f) { FAfterDisconnect = std::move(f); }

    // The late-bound interface; its calls raise ESocketConnectionError while not connected.
    TAppServer& AppServer() { return FAppServer; }
    const TInterfaceDesc& Interface() const { return FDesc; }

    // The server object the client asks for; one per server, so it only travels in the settings.
    const QString& ServerName() const { return FServerName; }
    void SetServerName(const QString& name) { FServerName = name; }

    // The secret the server handed out with the session; kept across reconnections and presented
    // with every FindSession.
    const QByteArray& SessionKey() const { return FSessionKey; }
    void SetSessionKey(const QByteArray& key) { FSessionKey = key; }

    void SetTimeoutMs(int ms) { FTimeoutMs = ms; }
    int TimeoutMs() const { return FTimeoutMs; }

    // The transport's socket to another thread (TRpcClientTransport::MoveToThread).
    void MoveToThread(QThread* AThread)
    {
        if (FTransport)
            FTransport->MoveToThread(AThread);
    }

    // One request and its answer as they are. Error answers come back as they are; a broken
    // connection raises ESocketConnectionError after closing the component.
    TRpcAnswer Request(TRpcRequest request);
    // A request sent ahead: its answer is taken later (TakeAhead) by the ticket it gives, 0 when
    // nothing was sent (the transport waits for every answer, or kMaxAhead requests ahead are not yet
    // taken). The server answers in the order of the requests: a request made meanwhile, or a ticket
    // taken before an earlier one, reads the answers before its own first and keeps them for their tickets.
    uint64_t RequestAhead(TRpcRequest request);
    static constexpr size_t kMaxAhead = 16;
    // The answer of the request ahead of the ticket, as Request gives it; DropAhead: not wanted.
    TRpcAnswer TakeAhead(uint64_t ticket);
    void DropAhead(uint64_t ticket) noexcept;
    // True when TakeAhead of the ticket would not wait for the server (its answer is here, or the
    // ticket is not one ahead, which TakeAhead refuses at once); never waits.
    bool AheadReady(uint64_t ticket);
    // The request ahead not wanted, without waiting for its answer: the read of the stream that
    // reaches it takes it off and drops it.
    void ForgetAhead(uint64_t ticket) noexcept;
    // Whether TakeAhead of the ticket would get its answer: false once taken, dropped, or lost with the connection.
    bool AheadKept(uint64_t ticket) const;

protected:
    // The transport to the configured server; raises EOrmelError for a setting that cannot work.
    virtual std::unique_ptr<TRpcClientTransport> CreateTransport() const = 0;

private:
    void Lost();
    QByteArray Exchanged(const QByteArray& request); // sent, and its answer
    // one request ahead: its answer, once read off the stream, kept while it is wanted
    struct TAhead {
        uint64_t Ticket = 0;
        bool Answered = false, Wanted = true;
        QByteArray Answer;
    };
    std::vector<TAhead>::iterator AheadOf(uint64_t ticket);
    void ReceiveAhead(); // the answer of the first request ahead not yet answered, kept or dropped
    TRpcAnswer Decoded(QByteArray payload);

    const TInterfaceDesc& FDesc;
    TAppServer FAppServer {*this};
    std::unique_ptr<TRpcClientTransport> FTransport;
    TNotify FBeforeConnect, FAfterConnect, FBeforeDisconnect, FAfterDisconnect;
    QString FServerName = QStringLiteral("Ormhost.DM");
    QByteArray FSessionKey;
    int FTimeoutMs = 600000;
    std::vector<TAhead> FAhead; // in the order they were sent
    uint64_t FAheadCount = 0;
};

// The socket transport: Address (an IP address) or Host (a name), each may carry ":port"; Port
// otherwise. Setting one clears the other.
class TSocketConnection : public TDispatchConnection {
public:
    explicit TSocketConnection(const TInterfaceDesc& desc);
    TTransportKind Kind() const override { return TTransportKind::Socket; }

    const QString& Host() const { return FHost; }
    void SetHost(const QString& host);
    const QString& Address() const { return FAddress; }
    void SetAddress(const QString& address);
    quint16 Port() const { return FPort; }
    void SetPort(quint16 port) { FPort = port; }

protected:
    std::unique_ptr<TRpcClientTransport> CreateTransport() const override;

private:
    QString FHost, FAddress;
    quint16 FPort = kDefaultSocketPort;
};

// The DCOM transport: the socket transport to the named computer (the local one when empty); the
// name may carry ":port", Port otherwise (the client's setting).
class TOrmelDCOMConnection : public TDispatchConnection {
public:
    explicit TOrmelDCOMConnection(const TInterfaceDesc& desc);
    TTransportKind Kind() const override { return TTransportKind::DCOM; }

    const QString& ComputerName() const { return FComputerName; }
    void SetComputerName(const QString& name) { FComputerName = name; }
    quint16 Port() const { return FPort; }
    void SetPort(quint16 port) { FPort = port; }

protected:
    std::unique_ptr<TRpcClientTransport> CreateTransport() const override;

private:
    QString FComputerName;
    quint16 FPort = kDefaultSocketPort;
};

// The HTTP transport: URL "http://computer[:port]/httpSrvr.dll"; without a port the server's
// default HTTP port.
class TWebConnection : public TDispatchConnection {
public:
    explicit TWebConnection(const TInterfaceDesc& desc);
    TTransportKind Kind() const override { return TTransportKind::HTTP; }

    const QString& URL() const { return FURL; }
    void SetURL(const QString& url) { FURL = url; }
    // The address the transport posts to, with the default port filled in; raises EOrmelError for a
    // URL that is not an http address of a host.
    QString EffectiveURL() const;

protected:
    std::unique_ptr<TRpcClientTransport> CreateTransport() const override;

private:
    QString FURL;
};

} // namespace ormel::rpc

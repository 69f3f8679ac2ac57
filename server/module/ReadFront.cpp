/*
 * Speaks the database's wire protocol on a listening port and runs each accepted query through
 * RunSessionRead for the session found at log-in. TReadFront owns the threaded server, whose
 * factory makes a TReadWorker for a connection. Bytes collect in FIn, TakeMessage cuts them into
 * whole messages, and FState decides whether Startup, Password or Message gets the body. Replies
 * are framed with TMessage and leave through Send. Finish is the common way out: it drops the
 * module and the session, flushes the socket and quits the thread.
 */
#include "server/module/ReadFront.h"

#include "core/OrmelError.h"
#include "rpc/ThreadedTcpServer.h"
#include "server/components/ClientSqlGuard.h"
#include "server/methods/SessionMembers.h"
#include "server/utils/ServerWorkLog.h"
#include "sql/PgResult.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <atomic>

#include <libpq-fe.h>
#include <openssl/crypto.h>

namespace ormel::server {

namespace {

// The major version sits in the high 16 bits and the minor in the low ones, so 3.0 is 196608.
constexpr qint32 kProtocol3 = 3 << 16;
// The three request codes travel in the place of a version number. Their high half is 1234, so
// Startup has to compare them before it tests for major version 3.
constexpr qint32 kSslRequest = 80877103;
constexpr qint32 kGssRequest = 80877104;
constexpr qint32 kCancelRequest = 80877102;
constexpr qint32 kMaxStartup = 10000;
constexpr qint32 kMaxMessage = 16 * 1024 * 1024; // a query text past this is no report's
constexpr int kLoginTimeoutMs = 30000;
constexpr int kSessionCheckMs = 30000;
const QString kTag = QStringLiteral("ReadPort");

// One backend message as the protocol frames it: type, length (itself included), body.
class TMessage {
public:
    explicit TMessage(char AType)
        : FType(AType)
    {
    }
    TMessage& Int32(qint32 AValue)
    {
        char b[4];
        qToBigEndian(AValue, b);
        FBody.append(b, 4);
        return *this;
    }
    TMessage& Int16(qint16 AValue)
    {
        char b[2];
        qToBigEndian(AValue, b);
        FBody.append(b, 2);
        return *this;
    }
    // Appends the text with a closing zero byte, so the text itself must hold none: the reader
    // would take the first one for the end.
    TMessage& Text(const QByteArray& AText)
    {
        FBody.append(AText).append('\0');
        return *this;
    }
    // Appends raw bytes with no terminator, for one-letter codes, the salt and column values. The
    // overload without arguments is the one that builds the finished message.
    TMessage& Bytes(const char* AData, int ALength)
    {
        FBody.append(AData, ALength);
        return *this;
    }
    QByteArray Bytes() const
    {
        QByteArray r;
        r.reserve(FBody.size() + 5);
        r.append(FType);
        char b[4];
        // The length counts its own four bytes but not the type byte. The one-byte body of
        // ReadyBytes gives a length of 5 and six bytes in all.
        qToBigEndian(static_cast<qint32>(FBody.size() + 4), b);
        r.append(b, 4).append(FBody);
        return r;
    }

private:
    char FType;
    QByteArray FBody;
};

// Each field is a letter followed by a zero-terminated text, and a lone zero byte ends the list.
// The severity goes out twice, under S and under V.
QByteArray ErrorBytes(const char* ASeverity, const char* ACode, const QString& AText)
{
    TMessage m('E');
    m.Bytes("S", 1).Text(ASeverity).Bytes("V", 1).Text(ASeverity).Bytes("C", 1).Text(ACode).Bytes("M", 1).Text(AText.toUtf8());
    m.Bytes("\0", 1);
    return m.Bytes();
}

QByteArray ReadyBytes()
{
    return TMessage('Z').Bytes("I", 1).Bytes();
}

QByteArray Md5Hex(const QByteArray& AData)
{
    return QCryptographicHash::hash(AData, QCryptographicHash::Md5).toHex();
}

// The SQLSTATE of a failed read: the database's own, else what the refusal means.
const char* StateOf(const std::exception& E, QByteArray& AOwn)
{
    if (const auto* s = dynamic_cast<const sql::ESqlError*>(&E); s && !s->SqlState().isEmpty()) {
        // The returned pointer refers to the caller's array, which therefore has to live as long
        // as the state is used, as own does in Query.
        AOwn = s->SqlState().toLatin1();
        return AOwn.constData();
    }
    const auto* o = dynamic_cast<const EOrmelError*>(&E);
    if (o && o->Message() == ClientReadRefusedText())
        return "25006"; // read_only_sql_transaction
    // An interrupted query is known by the opening words of its message. If that wording changes
    // where it is thrown, the client gets XX000 instead of 57014.
    if (o && o->Message().startsWith(QLatin1String("Запрос прерван")))
        return "57014"; // query_canceled
    return "XX000";
}

// Lives on the connection's thread: the start-up, the log-in, then one query after another.
class TReadWorker : public rpc::TThreadWorker {
public:
    TReadWorker(qintptr ADescriptor, const TDMEnvironment& AEnv)
        : FDescriptor(ADescriptor)
        , FEnv(AEnv)
    {
    }

    void Start() override
    {
        // Made here and not in the constructor, so that the socket belongs to the thread that runs
        // Start.
        FSocket = new QTcpSocket(this);
        if (!FSocket->setSocketDescriptor(FDescriptor)) {
            Finish();
            return;
        }
        FPeer = rpc::PeerKey(FSocket->peerAddress());
        connect(FSocket, &QTcpSocket::readyRead, this, [this] { OnRead(); });
        connect(FSocket, &QTcpSocket::disconnected, this, [this] { Finish(); });
        // a connection that does not log in soon goes: it holds a place of the budget
        QTimer::singleShot(kLoginTimeoutMs, this, [this] {
            if (!FSession)
                Finish();
        });
        // The callback only queues Finish to the worker's own event loop, where the socket and the
        // module are used. The pointer is tested again on delivery, as the worker may have gone in
        // between.
        QPointer<TReadWorker> self(this);
        if (Ticket)
            Ticket->SetClose([self] {
                if (self)
                    QMetaObject::invokeMethod(
                        self, [self] { self ? self->Finish() : void(); }, Qt::QueuedConnection);
            });
        // Bytes that are already buffered are handled now instead of waiting for the next
        // readyRead.
        if (FSocket->bytesAvailable() > 0)
            OnRead();
    }

private:
    enum class TState { Startup, Password, Ready };

    // Runs once. The flag is set before anything else because waiting on the socket or
    // disconnecting it can emit disconnected, which leads back here.
    void Finish()
    {
        if (FFinished)
            return;
        FFinished = true;
        // The closing line needs both the module and the session, so it is written before they are
        // released. A connection that never logged in has neither and leaves no such line.
        if (FSession && FModule)
            FModule->Log(QStringLiteral("Порт чтения: подключение пользователя \"%1\" (ID %2) закрыто")
                             .arg(WorkLogText(FSession->UserName))
                             .arg(FSession->UserID));
        FModule.reset();
        FSession.reset();
        if (FSocket) {
            // the last answer (the refusal of a log-in) still goes out before the loop ends
            if (FSocket->state() == QAbstractSocket::ConnectedState && FSocket->bytesToWrite() > 0)
                FSocket->waitForBytesWritten(1000);
            FSocket->disconnectFromHost();
        }
        thread()->quit();
    }

    void Send(const QByteArray& ABytes)
    {
        if (FSocket && !FFinished)
            FSocket->write(ABytes);
    }

    void Fatal(const char* ACode, const QString& AText)
    {
        // The order matters: once Finish has set FFinished, Send drops whatever it is given.
        Send(ErrorBytes("FATAL", ACode, AText));
        Finish();
    }

    void OnRead()
    {
        // A readyRead that arrives while a message is being handled returns at once, so messages
        // are answered one after another in the order they came.
        if (FFinished || FInMessage)
            return;
        FIn.append(FSocket->readAll());
        FInMessage = true;
        // One read may bring several messages or only part of one. The loop takes the whole ones,
        // and the remainder stays in FIn until more bytes arrive.
        while (!FFinished && TakeMessage()) { }
        FInMessage = false;
    }

    // One whole message from the buffer; false when it has none yet.
    bool TakeMessage()
    {
        // The start-up message has no type byte: it opens with its length and a four-byte code,
        // hence the minimum of 8. The state stays Startup after a refused encryption request, so
        // the next message is read in this form too.
        if (FState == TState::Startup) {
            if (FIn.size() < 8)
                return false;
            const qint32 length = qFromBigEndian<qint32>(FIn.constData());
            if (length < 8 || length > kMaxStartup) {
                Fatal("08P01", QStringLiteral("Неверное начальное сообщение"));
                return false;
            }
            if (FIn.size() < length)
                return false;
            const QByteArray body = FIn.mid(4, length - 4);
            FIn.remove(0, length);
            Startup(body);
            return true;
        }
        if (FIn.size() < 5)
            return false;
        const char type = FIn[0];
        const qint32 length = qFromBigEndian<qint32>(FIn.constData() + 1);
        // Checked before the rest is awaited, so a bad length ends the connection at once instead
        // of leaving it to wait. The upper limit also keeps length + 1 below from overflowing.
        if (length < 4 || length > kMaxMessage) {
            Fatal("08P01", QStringLiteral("Неверная длина сообщения"));
            return false;
        }
        if (FIn.size() < length + 1)
            return false;
        // The length leaves out the type byte. For the query text "select 1" with its zero byte
        // the length is 4 + 9 = 13, the message takes 14 bytes, and the body is the 9 bytes from
        // offset 5.
        const QByteArray body = FIn.mid(5, length - 4);
        FIn.remove(0, length + 1);
        if (Ticket)
            Ticket->Touch();
        if (FState == TState::Password)
            Password(type, body);
        else
            Message(type, body);
        return true;
    }

    void Startup(const QByteArray& ABody)
    {
        // The body starts at the code, since TakeMessage has cut off the length; its minimum of 8
        // ensures that these four bytes are there.
        const qint32 code = qFromBigEndian<qint32>(ABody.constData());
        if (code == kSslRequest || code == kGssRequest) {
            // The state is left as it is, so the client can go on with its real start-up message
            // on the same connection.
            Send(QByteArrayLiteral("N")); // the port is as plain as the socket transport
            return;
        }
        if (code == kCancelRequest) {
            Finish();
            return;
        }
        if ((code >> 16) != 3) {
            Fatal("0A000", QStringLiteral("Версия протокола %1.%2 не поддерживается").arg(code >> 16).arg(code & 0xFFFF));
            return;
        }
        // Names and values alternate, each closed by a zero byte, and an empty name ends the list.
        // A body with user and rep1 splits into "user", "rep1", "", "", and the loop stops at the
        // third part.
        const QList<QByteArray> parts = ABody.mid(4).split('\0');
        QList<QByteArray> unknown;
        for (int i = 0; i + 1 < parts.size(); i += 2) {
            if (parts[i].isEmpty())
                break;
            if (parts[i] == "user")
                FUser = QString::fromUtf8(parts[i + 1]);
            else if (parts[i] == "application_name")
                FApplication = parts[i + 1].left(64);
            else if (parts[i].startsWith("_pq_."))
                unknown << parts[i];
        }
        if (FUser.isEmpty()) {
            Fatal("28000", QStringLiteral("Не указано имя входа"));
            return;
        }
        // a newer minor version or protocol options: the client is told what this side speaks
        if ((code & 0xFFFF) != 0 || !unknown.isEmpty()) {
            TMessage v('v');
            v.Int32(kProtocol3).Int32(static_cast<qint32>(unknown.size()));
            for (const QByteArray& o : unknown)
                v.Text(o);
            Send(v.Bytes());
        }
        // Fills one 32-bit number, which gives the four salt bytes sent with the request for an
        // MD5 password. Password computes its expected answer from the same bytes.
        QRandomGenerator::system()->fillRange(FSalt, 1);
        Send(TMessage('R').Int32(5).Bytes(reinterpret_cast<const char*>(FSalt), 4).Bytes());
        FState = TState::Password;
    }

    void Password(char AType, const QByteArray& ABody)
    {
        if (AType != 'p') {
            Fatal("08P01", QStringLiteral("Ожидался пароль"));
            return;
        }
        const QByteArray sent = ABody.left(ABody.indexOf('\0'));
        const QByteArray salt(reinterpret_cast<const char*>(FSalt), 4);
        const QByteArray user = FUser.toUtf8();
        TQDMItemPtr session;
        // The store hands the secret to the lambda, which decides whether the client's answer fits
        // it. Without a store the session stays null and the log-in is refused below.
        if (FEnv.Store)
            session = FEnv.Store->FindByReadLogin(FUser, [&](const QByteArray& ASecret) {
                // The inner digest covers the secret and the user name, the outer one its hex text
                // and the salt, so the same password gives another answer under another salt. The
                // result has 35 characters: "md5" and 32 hex digits.
                const QByteArray expected = "md5" + Md5Hex(Md5Hex(ASecret + user) + salt);
                // The sizes are compared first because CRYPTO_memcmp reads the same number of
                // bytes from both sides.
                return sent.size() == expected.size()
                    && CRYPTO_memcmp(sent.constData(), expected.constData(), static_cast<size_t>(expected.size())) == 0;
            });
        if (!session) {
            WriteWorkLog(QStringLiteral("Порт чтения: вход \"%1\" с адреса %2 отклонен (неверный пароль, неизвестный или "
                                        "истекший вход)")
                             .arg(WorkLogText(FUser, 64), FPeer));
            // One answer covers a wrong password, an unknown name and an expired log-in, so the
            // client cannot tell which of them it was.
            Fatal("28P01", QStringLiteral("Вход для чтения отклонен: неверное имя или пароль, или срок входа истек"));
            return;
        }
        // From here on the log-in timer set in Start finds a session and leaves the connection
        // alone.
        FSession = session;
        rpc::TEndpointContext ctx;
        ctx.Transport = rpc::TTransportKind::Socket;
        ctx.PeerAddress = FPeer;
        QPointer<TReadWorker> self(this);
        ctx.RequestClose = [self] {
            if (self)
                QMetaObject::invokeMethod(
                    self, [self] { self ? self->Finish() : void(); }, Qt::QueuedConnection);
        };
        // The module is made only after the password has passed, so a refused log-in never creates
        // one.
        FModule = std::make_unique<TDM>(FEnv, ctx);
        if (Ticket)
            Ticket->SignIn();
        FModule->Log(QStringLiteral("Порт чтения: вход %1 пользователя \"%2\" (ID %3) с адреса %4")
                         .arg(FUser, WorkLogText(session->UserName))
                         .arg(session->UserID)
                         .arg(FPeer));
        // what the values' text follows is what the server's own connection to the database has set
        QList<QByteArray> settings;
        // The order must match the columns of the select below, because values are paired with
        // names by position alone.
        const char* names[] = {"server_version", "server_encoding", "client_encoding", "DateStyle", "IntervalStyle", "TimeZone",
            "integer_datetimes", "standard_conforming_strings"};
        // This read also proves that the database answers. Nothing has been sent to accept the
        // log-in yet, so a failure can still be reported as a FATAL error in place of the
        // acceptance.
        try {
            RunSessionRead(*FModule, *session, kTag,
                QStringLiteral("select current_setting('server_version'), current_setting('server_encoding'), "
                               "current_setting('client_encoding'), current_setting('DateStyle'), "
                               "current_setting('IntervalStyle'), current_setting('TimeZone'), "
                               "current_setting('integer_datetimes'), current_setting('standard_conforming_strings')"),
                false, [&](const sql::ISqlResult& r) {
                    for (int i = 0; i < r.ColumnCount(); ++i)
                        settings << r.Value(0, i).AsString().toUtf8();
                });
        } catch (const std::exception& e) {
            FModule->Log(
                QStringLiteral("Порт чтения: база данных недоступна (%1)").arg(WorkLogText(QString::fromUtf8(e.what()))));
            Fatal("08006", QStringLiteral("База данных недоступна"));
            return;
        }
        // Code 0 accepts the log-in. The acceptance, the settings, the key and the ready state are
        // gathered and leave in a single write.
        QByteArray out = TMessage('R').Int32(0).Bytes();
        for (int i = 0; i < settings.size() && i < static_cast<int>(std::size(names)); ++i)
            out += TMessage('S').Text(names[i]).Text(settings[i]).Bytes();
        out += TMessage('S').Text("is_superuser").Text("off").Bytes();
        out += TMessage('S').Text("session_authorization").Text(user).Bytes();
        out += TMessage('S').Text("application_name").Text(FApplication).Bytes();
        // no cancel is served: the key only tells the connections apart
        static std::atomic<qint32> next {0};
        out += TMessage('K').Int32(++next).Int32(static_cast<qint32>(QRandomGenerator::system()->generate())).Bytes();
        out += ReadyBytes();
        Send(out);
        FState = TState::Ready;
        // An idle connection sends nothing, so the test in Query would not run for it. The timer
        // closes such a connection after its session has ended, at the next 30-second check.
        auto* check = new QTimer(this);
        connect(check, &QTimer::timeout, this, [this] {
            if (FSession && FSession->Ended())
                Fatal("57P01", QStringLiteral("Сессия пользователя завершена"));
        });
        check->start(kSessionCheckMs);
    }

    void Message(char AType, const QByteArray& ABody)
    {
        switch (AType) {
        case 'Q': Query(QString::fromUtf8(ABody.left(ABody.indexOf('\0')))); return;
        case 'X': Finish(); return;
        case 'S':
            // the end of an extended round: ready again, what came before it was answered with an error
            FDiscard = false;
            Send(ReadyBytes());
            return;
        // Nothing is held back for a flush, as replies are written to the socket when they are
        // made.
        case 'H': return;
        case 'P':
        case 'B':
        case 'D':
        case 'E':
        case 'C':
            // Only the first message of an extended round gets the error. For P, B, D, E, S the
            // client sees one error at P, silence for the next three and the ready state at S.
            if (!FDiscard)
                Send(ErrorBytes("ERROR", "0A000",
                    QStringLiteral("Расширенный протокол запросов не поддерживается: используйте простые запросы")));
            FDiscard = true;
            return;
        case 'F':
            Send(ErrorBytes("ERROR", "0A000", QStringLiteral("Вызов функций протокола не поддерживается")));
            // A function call is complete in itself and no S follows it, so the ready state has to
            // come right after the error.
            Send(ReadyBytes());
            return;
        case 'd':
        case 'c':
        case 'f': return; // copy data outside a copy, as the database ignores it
        default: Fatal("08P01", QStringLiteral("Неверный тип сообщения \"%1\"").arg(QChar::fromLatin1(AType)));
        }
    }

    void Query(const QString& AText)
    {
        // Texts made only of spaces and semicolons, such as " ; ", get the protocol's empty-query
        // answer and do not reach the database.
        static const QRegularExpression empty(QStringLiteral("^[\\s;]*$"));
        // the driver's own first words: the encoding the values already come in
        static const QRegularExpression encoding(
            QStringLiteral("^\\s*set\\s+(session\\s+)?client_encoding\\s*(to|=)\\s*'?(utf8|utf-8|unicode)'?\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        if (FSession->Ended()) {
            Fatal("57P01", QStringLiteral("Сессия пользователя завершена"));
            return;
        }
        if (empty.match(AText).hasMatch()) {
            Send(TMessage('I').Bytes() + ReadyBytes());
            return;
        }
        if (encoding.match(AText).hasMatch()) {
            Send(TMessage('C').Text("SET").Bytes() + TMessage('S').Text("client_encoding").Text("UTF8").Bytes() + ReadyBytes());
            return;
        }
        QByteArray out;
        try {
            // The reply is built inside the callback, while the result is at hand, but is sent
            // only after the whole read has returned. A failure therefore sends the error alone,
            // never part of the rows.
            RunSessionRead(*FModule, *FSession, kTag, AText, false, [&](const sql::ISqlResult& r) { out = Answer(r); });
        } catch (const std::exception& e) {
            QByteArray own;
            const char* state = StateOf(e, own);
            const QString message = QString::fromUtf8(e.what());
            FModule->Log(QStringLiteral("Порт чтения: запрос пользователя \"%1\" (ID %2) не выполнен (%3): %4")
                             .arg(WorkLogText(FSession->UserName))
                             .arg(FSession->UserID)
                             .arg(QLatin1String(state), WorkLogText(message, 200)));
            // The client gets the full message, while the log line above passes 200 as a limit for
            // it. The connection stays open for further queries.
            Send(ErrorBytes("ERROR", state, message) + ReadyBytes());
            return;
        }
        Send(out + ReadyBytes());
    }

    // The rows as the database's text of each value, with the database's own description of the columns.
    static QByteArray Answer(const sql::ISqlResult& AResult)
    {
        const auto* pg = dynamic_cast<const sql::TPgResult*>(&AResult);
        if (!pg || !pg->Handle() || pg->Binary())
            throw EOrmelError(QStringLiteral("Результат запроса не в текстовом виде базы данных"));
        PGresult* r = pg->Handle();
        QByteArray out;
        const int columns = PQnfields(r);
        // Only a result with rows gets the column description and the data. Other statements are
        // answered by the command tag alone.
        if (PQresultStatus(r) == PGRES_TUPLES_OK) {
            // Each column is given by name, table, column number, type, size and modifier. The
            // closing 0 is the text format, which the Binary test above has made sure of.
            TMessage t('T');
            t.Int16(static_cast<qint16>(columns));
            for (int c = 0; c < columns; ++c)
                t.Text(PQfname(r, c))
                    .Int32(static_cast<qint32>(PQftable(r, c)))
                    .Int16(static_cast<qint16>(PQftablecol(r, c)))
                    .Int32(static_cast<qint32>(PQftype(r, c)))
                    .Int16(static_cast<qint16>(PQfsize(r, c)))
                    .Int32(PQfmod(r, c))
                    .Int16(0);
            out += t.Bytes();
            const int rows = PQntuples(r);
            for (int i = 0; i < rows; ++i) {
                TMessage d('D');
                d.Int16(static_cast<qint16>(columns));
                for (int c = 0; c < columns; ++c) {
                    // Null is a length of -1 with no bytes after it, while an empty text has
                    // length 0. A row of "42" and null has a body of 2 + 4 + 2 + 4 = 12 bytes, so
                    // its framed length is 16.
                    if (PQgetisnull(r, i, c)) {
                        d.Int32(-1);
                        continue;
                    }
                    const int length = PQgetlength(r, i, c);
                    d.Int32(length).Bytes(PQgetvalue(r, i, c), length);
                }
                out += d.Bytes();
            }
        }
        // The tag is the database's own, such as "SELECT 3" for three rows.
        out += TMessage('C').Text(PQcmdStatus(r)).Bytes();
        return out;
    }

    qintptr FDescriptor;
    // A copy taken when the worker is made; a later SetEnvironment does not reach connections that
    // already exist.
    TDMEnvironment FEnv;
    QTcpSocket* FSocket = nullptr;
    QString FPeer;
    QByteArray FIn;
    TState FState = TState::Startup;
    QString FUser;
    QByteArray FApplication;
    // Used as raw memory both in the challenge and in the check, so the byte order of the machine
    // makes no difference.
    quint32 FSalt[1] {};
    // Null until the password has been accepted; the log-in timer and Finish both go by that.
    TQDMItemPtr FSession;
    std::unique_ptr<TDM> FModule;
    // True from the first refused extended message until the S that ends the round.
    bool FDiscard = false;
    bool FInMessage = false;
    bool FFinished = false;
};

} // namespace

// The factory reads FEnv when a connection comes, so the environment may be set after
// construction. FEnv is declared before FServer and thus outlives it.
TReadFront::TReadFront()
    : FServer(std::make_unique<rpc::TThreadedTcpServer>(
        [this](qintptr ADescriptor) -> rpc::TThreadWorker* { return new TReadWorker(ADescriptor, FEnv); }, nullptr))
{
}

TReadFront::~TReadFront()
{
    Close();
}

void TReadFront::SetBudget(rpc::TConnectionBudget* ABudget)
{
    // The second argument is a complete protocol message, so a client that receives it can read
    // the refusal as an ordinary FATAL error.
    FServer->SetBudget(ABudget, ErrorBytes("FATAL", "53300", QStringLiteral("Слишком много подключений")));
}

bool TReadFront::Listen(const QHostAddress& AAddress, quint16 APort)
{
    FServer->SetLog([](const QString& s) { WriteWorkLog(s); });
    return FServer->listen(AAddress, APort);
}

void TReadFront::SetEnvironment(const TDMEnvironment& AEnv)
{
    FEnv = AEnv;
}

quint16 TReadFront::Port() const
{
    return FServer->serverPort();
}

QString TReadFront::ErrorString() const
{
    return FServer->errorString();
}

// The destructor calls this again after an explicit Close, so CloseAll has to bear being called
// twice.
void TReadFront::Close()
{
    if (FServer)
        FServer->CloseAll();
}

int TReadFront::LiveConnections() const
{
    return FServer->LiveConnections();
}

} // namespace ormel::server

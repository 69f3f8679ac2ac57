// ormel-call: connects to the application server over any of its transports, calls members of the
// remote interface by name and prints what they answer. Several calls share one connection, so a
// session can be created, found again after a reconnection and closed in one run.
#include "CallLiterals.h"
#include "core/OrmelError.h"
#include "rpc/DispatchConnection.h"
#include "shared/interface/IDMInterface.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTextStream>

using namespace ormel;
using namespace ormel::rpc;

namespace {

enum TExit { kOk = 0, kServerError = 1, kUsage = 2, kNoConnection = 3, kNotLoggedIn = 4, kNotBuilt = 5, kBudget = 6 };

// The exit code of an error answer, by the kind the server named.
int ExitCodeOf(TRpcErrorKind AKind)
{
    switch (AKind) {
    case TRpcErrorKind::NotLoggedIn: return kNotLoggedIn;
    case TRpcErrorKind::NotBuilt: return kNotBuilt;
    case TRpcErrorKind::UnknownMember:
    case TRpcErrorKind::BadArguments: return kUsage;
    case TRpcErrorKind::Budget: return kBudget;
    case TRpcErrorKind::None:
    case TRpcErrorKind::ServerError: break;
    }
    return kServerError;
}

const char* const kUsageText = R"(usage: ormel-call TRANSPORT [--timeout SECONDS] [--script FILE] CALL [-- CALL]...
       ormel-call [TRANSPORT] --list

TRANSPORT   --socket HOST[:PORT]      socket transport (port 8211 when not given)
            --dcom COMPUTER[:PORT]    DCOM transport (port 8211 when not given)
            --http URL|COMPUTER[:PORT]  HTTP transport; a computer means
                                      http://COMPUTER/httpSrvr.dll (port 8280 when not given)
CALL        MEMBER [ARG...]           a method, or a property read
            PROPERTY=VALUE            a property write
            :reconnect                closes the connection and connects again
--script    one CALL a line, after those of the command line; 'single quotes' group words,
            "double quotes" too and stay as the quotes of a text; # starts a comment
--list      prints the interface: every member with its arguments; with a transport, also
            whether the server has built it

ARG         null  empty  out  "text"  [a, b]  str:  int:  dbl:  cur:12.34  dec:  date:2024-01-31
            bool:  hex:0a1b, or a value of the argument's declared type (123, 1.5, true, text);
            $N is the result of call N, $N.NAME its var or out argument NAME

Prints "result = VALUE" and "NAME = VALUE" for every var and out argument, in the same notation.
An error answer prints "error [KIND]: TEXT" with the kind the server names.
Exit codes: 0 done, 1 the member failed (server_error), 2 a bad command line or call (also when
the server answers unknown_member or bad_arguments), 3 no connection, 4 not_logged_in,
5 not_built, 6 budget (the server refused for one of its limits: try later).
)";

// One buffered stream for the whole run, created on first use. main flushes it before it writes to
// Err, so that results stand before the error when both go to one terminal.
QTextStream& Out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& Err()
{
    static QTextStream s(stderr);
    return s;
}

// Has no base class, so main catches it apart from EOrmelError and exits with 2. Prepare and Run
// turn the EOrmelError of a bad literal into it for that reason.
struct TUsageError {
    QString Message;
};

struct TDone {
    Variant Result;
    QList<QPair<QString, Variant>> OutArgs;
};

QString Name(std::string_view s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// state: what the server says of each member ("name/kind" -> built); empty when not asked.
void PrintInterface(const QHash<QString, bool>& state)
{
    const TInterfaceDesc& desc = IDMInterface();
    Out() << "interface " << Name(desc.Name()) << " " << Name(desc.IID()) << ", " << desc.Members().size() << " entries\n";
    for (const TMemberDesc& m : desc.Members()) {
        QStringList args;
        for (const TArgDesc& a : m.Args) {
            QString s = ArgDirectionName(a.Direction) + QLatin1Char(' ');
            if (!a.Name.empty())
                s += Name(a.Name) + QStringLiteral(": ");
            args << s + ArgTypeName(a.Type);
        }
        const char* kind = m.Kind == TMemberKind::Method ? "method" : m.Kind == TMemberKind::PropertyRead ? "get" : "put";
        // A field width stays set until it is changed, so it goes back to 0 right after the
        // DispID; otherwise the later pieces would be padded to 9 as well. The kind is padded by
        // hand to 7 columns: get is followed by four spaces, method by one.
        Out() << qSetFieldWidth(9) << Qt::right << m.DispID << qSetFieldWidth(0) << Qt::left << "  " << kind
              << QString(7 - qstrlen(kind), QLatin1Char(' ')) << m.QName() << "(" << args.join(QStringLiteral(", ")) << ")";
        if (m.Result)
            Out() << ": " << ArgTypeName(*m.Result);
        if (m.Direct)
            Out() << "  [direct]";
        if (!state.isEmpty()) {
            // The key must be built just as in ServerMemberStates: lower-case name, slash, kind
            // number. The kind is part of it because a property's read and write can share a name.
            // A member absent from the answer is told apart from one answered as not built.
            const auto it = state.constFind(m.QName().toLower() + QLatin1Char('/') + QString::number(static_cast<int>(m.Kind)));
            Out() << (it == state.constEnd() ? "  [unknown to the server]" : *it ? "  [built]" : "  [not built]");
        }
        Out() << "\n";
    }
    if (state.isEmpty())
        Out() << "# give a transport to see which members the server has built; a member that is not built "
                 "answers an error naming it\n";
}

// Asks the server which members it has built.
QHash<QString, bool> ServerMemberStates(TDispatchConnection& connection)
{
    // Needs an open connection. The answer is an array of rows of three: name, kind number, built
    // or not; rows of another length are skipped.
    TRpcRequest q;
    q.Kind = TRequestKind::Describe;
    const TRpcAnswer a = connection.Request(std::move(q));
    if (!a.Ok)
        throw EOrmelError(a.Error);
    QHash<QString, bool> state;
    for (const Variant& row : a.Result.AsArray()) {
        const VariantArray& r = row.AsArray();
        if (r.size() == 3)
            state.insert(r[0].AsString().toLower() + QLatin1Char('/') + QString::number(r[1].AsInteger()), r[2].AsBoolean());
    }
    return state;
}

// Runs calls in order over one connection and remembers their answers. Main first calls Prepare
// for all calls, then opens the connection, then calls Run for each; Run prepares its call again,
// since nothing of the first pass is kept.
class TCallRunner {
public:
    explicit TCallRunner(TDispatchConnection& c)
        : FConnection(c)
    {
    }

    struct TPrepared {
        TRequestKind Kind = TRequestKind::Call;
        QString Member;
        QStringList Texts;
        const TMemberDesc* Desc = nullptr; // null for :reconnect
    };

    // The member, the argument count and every literal checked before anything is sent.
    TPrepared Prepare(const QStringList& call) const
    {
        TPrepared p;
        const QString head = call.value(0);
        if (head == QLatin1String(":reconnect")) {
            if (call.size() != 1)
                throw TUsageError {QStringLiteral(":reconnect takes no arguments")};
            return p;
        }
        p.Member = head;
        p.Texts = call.mid(1);
        // Only the first = splits, so Filter=a=b writes a=b to Filter. A word that starts with =
        // is not taken as a property write.
        const qsizetype eq = head.indexOf(QLatin1Char('='));
        if (eq > 0) {
            if (call.size() != 1)
                throw TUsageError {QStringLiteral("a property write takes its value after '=' only")};
            p.Kind = TRequestKind::PropertyPut;
            p.Member = head.left(eq);
            p.Texts = {head.mid(eq + 1)};
        } else if (const TMemberDesc* m = FConnection.Interface().Find(p.Member, TMemberKind::Method);
                   m && m->Kind == TMemberKind::PropertyRead) {
            // The search for a method may come back with a property read. The request kind then
            // follows the entry found, so a property is read by its bare name, like a method
            // without arguments.
            p.Kind = TRequestKind::PropertyGet;
        }
        try {
            // The argument count goes along, so that the loop can index Args by the position of a
            // text.
            p.Desc = &FConnection.AppServer().Resolve(p.Kind, p.Member, static_cast<std::size_t>(p.Texts.size()));
            // The values are thrown away here; only the errors matter. A $ reference can't be
            // checked yet, as the call it names has not run.
            for (qsizetype i = 0; i < p.Texts.size(); ++i)
                if (!p.Texts[i].startsWith(QLatin1Char('$')))
                    call::ParseLiteral(p.Texts[i], p.Desc->Args[static_cast<std::size_t>(i)].Type);
        } catch (const EOrmelError& e) {
            throw TUsageError {e.Message()};
        }
        return p;
    }

    // The call as typed, with the value of every password argument masked: the echo goes to
    // terminals and logs of scripts.
    static QString Echo(const QStringList& call, const TPrepared& p)
    {
        QStringList shown = call;
        if (p.Desc && p.Kind == TRequestKind::Call)
            for (qsizetype i = 0; i < p.Texts.size() && i + 1 < shown.size(); ++i) {
                // Matched by the declared argument name, in any letter case. shown[0] is the
                // member, so argument i stands at i + 1.
                const std::string_view name = p.Desc->Args[static_cast<std::size_t>(i)].Name;
                if (QLatin1String(name.data(), static_cast<qsizetype>(name.size()))
                        .contains(QLatin1String("password"), Qt::CaseInsensitive))
                    shown[i + 1] = QStringLiteral("***");
            }
        return shown.join(QLatin1Char(' '));
    }

    void Run(const QStringList& call, bool header)
    {
        const TPrepared p = Prepare(call);
        if (header)
            Out() << "> " << Echo(call, p) << "\n";
        if (!p.Desc) {
            FConnection.Close();
            FConnection.Open();
            // The empty entry keeps the numbering in step with the calls as typed: after one call
            // and a :reconnect, the next call is number 3, and $1 still names the first.
            FDone.push_back({});
            return;
        }
        const TMemberDesc& m = *p.Desc;
        VariantArray args;
        try {
            // Evaluated only now, because a $ reference needs the answers of the calls before this
            // one. A failure here is still a usage error, although earlier calls have already been
            // carried out.
            for (qsizetype i = 0; i < p.Texts.size(); ++i)
                args.push_back(Argument(p.Texts[i], m.Args[static_cast<std::size_t>(i)].Type));
        } catch (const EOrmelError& e) {
            throw TUsageError {e.Message()};
        }
        TDone done;
        // The loop below reads the var and out values from the same args after the call, so args
        // must hold one entry for each described argument, out ones included.
        done.Result = FConnection.AppServer().Invoke(p.Kind, p.Member, args);
        if (m.Result)
            Out() << "result = " << call::FormatLiteral(done.Result) << "\n";
        for (std::size_t i = 0; i < m.Args.size(); ++i)
            if (m.Args[i].Direction != TArgDirection::In) {
                done.OutArgs.append({Name(m.Args[i].Name), args[i]});
                Out() << Name(m.Args[i].Name) << " = " << call::FormatLiteral(args[i]) << "\n";
            }
        Out().flush();
        FDone.push_back(std::move(done));
    }

private:
    // "$2" or "$2.ErrStr": what an earlier call of the run answered
    Variant Argument(const QString& text, TArgType type) const
    {
        if (!text.startsWith(QLatin1Char('$')))
            return call::ParseLiteral(text, type);
        // $12.ErrStr has its dot at index 3, so mid(1, 2) gives 12; without a dot, the length -1
        // takes the rest. Only a text that begins with $ is a reference: str:$5 and a $1 inside an
        // array are plain texts.
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        bool ok = false;
        const int n = text.mid(1, dot < 0 ? -1 : dot - 1).toInt(&ok);
        // Numbers start at 1. While call 3 runs, FDone holds two entries, so $3 and $4 are
        // refused: a call can't refer to itself or to a later one.
        if (!ok || n < 1 || n > static_cast<int>(FDone.size()))
            throw EOrmelError(QStringLiteral("%1 does not name an earlier call").arg(text));
        const TDone& d = FDone[static_cast<std::size_t>(n - 1)];
        if (dot < 0)
            return d.Result;
        const QString name = text.mid(dot + 1);
        for (const auto& [argName, value] : d.OutArgs)
            if (argName.compare(name, Qt::CaseInsensitive) == 0)
                return value;
        throw EOrmelError(QStringLiteral("call %1 has no var or out argument %2").arg(n).arg(name));
    }

    TDispatchConnection& FConnection;
    // One entry for each finished call, :reconnect included; call N is at index N - 1.
    std::vector<TDone> FDone;
};

// Sets the address only; Main opens the connection later. Whatever is not --socket or --dcom is
// taken as HTTP, and Main passes no transport but these three.
std::unique_ptr<TDispatchConnection> MakeConnection(const QString& transport, const QString& target)
{
    if (transport == QLatin1String("--socket")) {
        auto c = std::make_unique<TSocketConnection>(IDMInterface());
        c->SetHost(target);
        return c;
    }
    if (transport == QLatin1String("--dcom")) {
        auto c = std::make_unique<TOrmelDCOMConnection>(IDMInterface());
        c->SetComputerName(target);
        return c;
    }
    auto c = std::make_unique<TWebConnection>(IDMInterface());
    c->SetURL(
        target.contains(QLatin1String("://")) ? target : QStringLiteral("http://") + target + QString::fromLatin1(kHttpPath));
    return c;
}

// Words of a script line: spaces separate them, 'single quotes' group words and go, "double quotes"
// group words and stay, as they are the quotes of a text literal.
QStringList SplitLine(const QString& line)
{
    QStringList words;
    QString word;
    // Kept apart from word, because '' is a word though it is empty, while a run of spaces makes
    // none.
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quote.isNull() && c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        // A quote may open in the middle of a word: Title='a b' is the single word Title=a b,
        // while "a b" keeps its quotes and reaches ParseLiteral as a quoted text.
        if (quote.isNull() && (c == QLatin1Char('\'') || c == QLatin1Char('"'))) {
            quote = c;
            if (c == QLatin1Char('"'))
                word += c;
        } else if (!quote.isNull() && c == quote) {
            quote = QChar();
            if (c == QLatin1Char('"'))
                word += c;
        } else if (quote == QLatin1Char('"') && c == QLatin1Char('\\') && i + 1 < line.size()) {
            // The escape is copied whole, so \" does not close the quote and the literal parser
            // later sees both characters. Within single quotes a backslash is an ordinary
            // character.
            word += c;
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (!quote.isNull())
        throw TUsageError {QStringLiteral("a quote is not closed: %1").arg(line)};
    if (inWord)
        words << word;
    return words;
}

QList<QStringList> ReadScript(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw TUsageError {QStringLiteral("cannot read %1: %2").arg(path, f.errorString())};
    QList<QStringList> calls;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // # counts only at the start of a line; further on it belongs to a word.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        calls << SplitLine(line);
    }
    return calls;
}

int Main(const QStringList& argv)
{
    QString transport, target, script;
    int timeoutSec = 0;
    bool list = false;
    QList<QStringList> calls;
    QStringList current;
    // Options are recognised until the first call word or the first --. After that a word such as
    // --timeout is an argument, and only -- keeps a meaning, as the separator of calls.
    bool inCalls = false;
    for (qsizetype i = 1; i < argv.size(); ++i) {
        const QString& a = argv[i];
        if (!inCalls && (a == QLatin1String("--socket") || a == QLatin1String("--dcom") || a == QLatin1String("--http"))) {
            if (!transport.isEmpty())
                throw TUsageError {QStringLiteral("only one transport")};
            if (i + 1 >= argv.size())
                throw TUsageError {a + QStringLiteral(" needs an address")};
            transport = a;
            target = argv[++i];
        } else if (!inCalls && (a == QLatin1String("--timeout") || a == QLatin1String("--script"))) {
            if (i + 1 >= argv.size())
                throw TUsageError {a + QStringLiteral(" needs a value")};
            if (a == QLatin1String("--script")) {
                script = argv[++i];
            } else {
                bool ok = false;
                timeoutSec = argv[++i].toInt(&ok);
                // Zero is refused, since 0 stands for no timeout given further down.
                if (!ok || timeoutSec <= 0)
                    throw TUsageError {QStringLiteral("--timeout needs a number of seconds")};
            }
        } else if (!inCalls && a == QLatin1String("--list")) {
            list = true;
        } else if (!inCalls && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            Out() << kUsageText;
            return kOk;
        } else if (a == QLatin1String("--")) {
            if (!current.isEmpty())
                calls << current;
            current.clear();
            inCalls = true;
        } else if (!inCalls && a.startsWith(QLatin1String("--"))) {
            throw TUsageError {QStringLiteral("unknown option %1").arg(a)};
        } else {
            inCalls = true;
            current << a;
        }
    }
    if (!current.isEmpty())
        calls << current;
    // Calls given together with --list are not run. Without a transport the state stays empty and
    // PrintInterface shows the local description alone.
    if (list) {
        QHash<QString, bool> state;
        if (!transport.isEmpty()) {
            std::unique_ptr<TDispatchConnection> connection = MakeConnection(transport, target);
            if (timeoutSec > 0)
                connection->SetTimeoutMs(timeoutSec * 1000);
            connection->Open();
            state = ServerMemberStates(*connection);
            connection->Close();
        }
        PrintInterface(state);
        return kOk;
    }
    // Script calls follow those of the command line, and $N counts across both: with two calls
    // typed, the first call of the script is number 3.
    if (!script.isEmpty())
        calls << ReadScript(script);
    if (transport.isEmpty() || calls.isEmpty())
        throw TUsageError {QStringLiteral("a transport and at least one call are needed")};

    std::unique_ptr<TDispatchConnection> connection = MakeConnection(transport, target);
    if (timeoutSec > 0)
        connection->SetTimeoutMs(timeoutSec * 1000);
    TCallRunner runner(*connection);
    // This pass covers every call, so a misspelt member in the last one ends the run before the
    // first has changed anything on the server.
    for (const QStringList& call : calls)
        runner.Prepare(call);
    connection->Open();
    for (const QStringList& call : calls)
        runner.Run(call, calls.size() > 1);
    connection->Close();
    return kOk;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Handlers are tried from top to bottom, so a handler for a base class has to stay below those
    // for its derived classes.
    try {
        return Main(QCoreApplication::arguments());
    } catch (const TUsageError& e) {
        Out().flush();
        Err() << "ormel-call: " << e.Message << "\n";
        // The usage text follows only two kinds of message, recognised by their first words; when
        // such a message is reworded in Main, this test has to change with it.
        if (e.Message.startsWith(QLatin1String("a transport")) || e.Message.startsWith(QLatin1String("unknown option")))
            Err() << kUsageText;
        return kUsage;
    } catch (const ESocketConnectionError& e) {
        Out().flush();
        Err() << "ormel-call: " << e.Message() << "\n";
        return kNoConnection;
    } catch (const EAbort&) {
        Out().flush();
        Err() << "ormel-call: the server aborted the call without a message\n";
        return kServerError;
    } catch (const ERpcError& e) {
        Out().flush();
        Err() << "error [" << RpcErrorKindName(e.Kind()) << "]: " << e.Message() << "\n";
        return ExitCodeOf(e.Kind());
    } catch (const EOrmelError& e) {
        Out().flush();
        Err() << "error: " << e.Message() << "\n";
        return kServerError;
    }
}

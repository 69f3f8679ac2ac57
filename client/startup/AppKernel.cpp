/*
 * Lets another program on the same computer drive this one through a local socket. Listen opens
 * the socket, Serve cuts the incoming bytes into requests and picks the action by its name, and
 * the action turns its arguments into calls of the functions in Hooks, which do the work on the
 * windows. An action's own failure is shown through Hooks.Error and isn't passed back in the
 * answer; an error answer tells of a request that could not be decoded or a name that is not
 * known. Each hook is tested before use, so an unset one leaves its step out.
 */
#include "client/startup/AppKernel.h"

#include "core/OrmelError.h"
#include "rpc/RpcFrame.h"
#include "rpc/RpcMessage.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace ormel::client {

namespace {

const QString kAttention = QStringLiteral("Внимание!");

bool Given(const Variant& v)
{
    return !v.IsEmptyOrNull();
}

// Stricter than Given: a text of blanks is given but not filled. Search conditions need a filled
// value, while the mass operation passes on what is merely given.
bool Filled(const Variant& v)
{
    return Given(v) && !v.AsString().trimmed().isEmpty();
}

// Callers may leave out trailing arguments; a missing one reads as an empty value.
Variant Arg(const VariantArray& AArgs, size_t AIndex)
{
    return AIndex < AArgs.size() ? AArgs[AIndex] : Variant();
}

// A date given as a date or as its text; year 1900 and before, or no day, is no date.
bool AsDate(const Variant& v, TDateTime& ADate)
{
    if (!Filled(v))
        return false;
    TDateTime dt;
    if (v.Type() == VarType::DateTime)
        dt = v.AsDateTime();
    else if (!TryStrToDateTime(v.AsString().trimmed(), dt))
        return false;
    int y = 0, m = 0, d = 0;
    if (dt.DayNumber() == 0 || !dt.DecodeDate(y, m, d) || y <= 1900)
        return false;
    // The time of day is dropped, so a value with 14:30 compares as its date. ADate is written
    // only on success.
    ADate = dt.DateOf();
    return true;
}

int32_t AsInteger(const Variant& v, const char* AName)
{
    bool ok = false;
    // " 12 " gives 12, while "12.5", an empty text or a number beyond 32 bits throws with the
    // parameter's name.
    const int32_t n = v.AsString().trimmed().toInt(&ok);
    if (!ok)
        throw EOrmelError(QStringLiteral("Значение параметра %1 должно быть целым числом").arg(QLatin1String(AName)));
    return n;
}

enum TArgKind : uint8_t { akText, akDate, akInteger };

// The document arguments from NDoc on, with the column each compares and its kind.
struct TDocArg {
    // Names both the placeholder in the condition and the parameter handed along with it, so the
    // two match even where the column is called otherwise.
    const char* Name;
    const char* Column; // null: not part of the condition
    TArgKind Kind;
};
// Arguments are matched by position, so the order is part of the contract with outside callers.
// SpDocType_ID has index 6: it is argument 8, counted from 0, of MassOperAddDocToObject, which has
// two leading arguments, and argument 7 of ShowObjectWithDoc, which has one.
constexpr TDocArg kDocArgs[]
    = {{"NDoc", "NDoc", akText}, {"DDoc", "DDoc", akDate}, {"EndDat", "EndDat", akDate}, {"OutNDoc", "OutNDoc", akText},
        {"Name", "Name", akText}, {"SpDocNapr_ID", "SpDocNapr_ID", akInteger}, {"SpDocType_ID", "SpDocType_ID", akInteger},
        {"SpDocIst_ID", "SpDocIst_ID", akInteger}, {"SpDocState_ID", "SpDocState_ID", akInteger}, {"Prim", "Prim", akText},
        {"EDOInt_ID", "DELO_ID", akInteger}, {"EDOGUID_ID", "QADE_ID", akText}, {"EDOStr_ID", nullptr, akText}};

} // namespace

// Every method shows its own errors; none reaches the outside caller.
template <typename F> void TAppKernel::Guarded(F&& AAction)
{
    try {
        AAction();
    } catch (const std::exception& e) {
        if (Hooks.Error)
            Hooks.Error(QString::fromUtf8(e.what()));
    }
}

TAppKernel::TAppKernel(QObject* AParent)
    : QObject(AParent)
{
}

TAppKernel::~TAppKernel() = default;

bool TAppKernel::Enabled(const QString& AAppDir)
{
    const QSettings ini(QDir(AAppDir).filePath(QStringLiteral("OLVLogin.ini")), QSettings::IniFormat);
    // Off unless the file says TRUE, in any letter case; a missing file or key, or a value such as
    // "1", leaves it off.
    return ini.value(QStringLiteral("COM/Active"), QStringLiteral("FALSE"))
               .toString()
               .compare(QLatin1String("TRUE"), Qt::CaseInsensitive)
        == 0;
}

QString TAppKernel::SocketPath()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return QDir(dir).filePath(QStringLiteral("ormdesk-appkernel"));
}

bool TAppKernel::Listen(const QString& APath)
{
    // The own server goes first, or the probe below would connect to it and report another
    // workplace.
    delete FServer;
    FServer = nullptr;
    {
        // Probing comes before the removal of the socket file, which would otherwise cut off a
        // running workplace. The block closes the probe before the new server starts.
        QLocalSocket probe;
        probe.connectToServer(APath);
        if (probe.waitForConnected(200))
            return false; // another workplace of the user answers there
    }
    // a socket file left by a workplace that ended without closing it goes
    QLocalServer::removeServer(APath);
    FServer = new QLocalServer(this);
    // Access options take effect only when set before listen().
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!FServer->listen(APath))
        return false;
    QFile::setPermissions(FServer->fullServerName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so they are taken until none is
        // left.
        while (QLocalSocket* s = FServer->nextPendingConnection())
            Serve(s);
    });
    return true;
}

QString TAppKernel::ListeningPath() const
{
    return FServer && FServer->isListening() ? FServer->fullServerName() : QString();
}

void TAppKernel::Serve(QLocalSocket* ASocket)
{
    // One assembler per connection, held by the handler, so a frame that arrives in pieces is
    // completed over several reads.
    auto frames = std::make_shared<rpc::TFrameAssembler>(1024u * 1024);
    connect(ASocket, &QLocalSocket::disconnected, ASocket, &QObject::deleteLater);
    connect(ASocket, &QLocalSocket::readyRead, this, [this, ASocket, frames] {
        frames->Append(ASocket->readAll());
        QByteArray payload;
        // One read may bring several frames or just part of one. Errors are caught inside the
        // loop, so a bad request gets its answer and the next is still handled.
        while (frames->Next(payload)) {
            rpc::TRpcAnswer answer;
            try {
                const rpc::TRpcRequest r = rpc::DecodeRequest(payload);
                const auto is
                    = [&r](const char* AName) { return r.Member.compare(QLatin1String(AName), Qt::CaseInsensitive) == 0; };
                if (is("MassOperAddDocToObject"))
                    MassOperAddDocToObject(r.Args);
                else if (is("ShowObjectWithDoc"))
                    ShowObjectWithDoc(r.Args);
                else if (is("ShowCard"))
                    ShowCard(Arg(r.Args, 0), Arg(r.Args, 1));
                else if (is("ShowCardForDocID"))
                    ShowCardForDocID(Arg(r.Args, 0));
                else {
                    answer.Ok = false;
                    answer.ErrorKind = rpc::TRpcErrorKind::UnknownMember;
                    answer.Error = QStringLiteral("Unknown member: ") + r.Member;
                }
            } catch (const std::exception& e) {
                answer.Ok = false;
                answer.ErrorKind = rpc::TRpcErrorKind::BadArguments;
                answer.Error = QString::fromUtf8(e.what());
            }
            // Written once the action has returned, so the caller waits as long as the hook runs.
            ASocket->write(rpc::EncodeFrame(rpc::EncodeAnswer(answer)));
        }
        // Once the framing is broken the start of the next frame can't be found, so the connection
        // is dropped.
        if (frames->Failed())
            ASocket->abort();
    });
}

bool TAppKernel::MainWindowActive() const
{
    // Without the hook the window counts as not active, and the actions that ask refuse to run.
    return Hooks.MainWindowActive && Hooks.MainWindowActive();
}

// Joins the usable arguments with "and" and adds a parameter for each, so values never enter the
// SQL text. With only EDOInt_ID given as 7 the inner condition is "d.DELO_ID = :EDOInt_ID" and the
// parameter holds 7.
QString TAppKernel::DocCondition(const VariantArray& ADocArgs, TAppKernelParams& AParams)
{
    QStringList parts;
    for (size_t i = 0; i < std::size(kDocArgs); ++i) {
        const TDocArg& a = kDocArgs[i];
        const Variant v = Arg(ADocArgs, i);
        if (!a.Column || !Filled(v))
            continue;
        Variant value;
        TDateTime date;
        switch (a.Kind) {
        case akText: value = Variant(v.AsString()); break;
        case akDate:
            // This continues the loop over the arguments: an unusable date just drops its
            // condition, whereas a bad integer throws and ends the whole action.
            if (!AsDate(v, date))
                continue;
            value = Variant(date);
            break;
        case akInteger: value = Variant(AsInteger(v, a.Name)); break;
        }
        parts << QStringLiteral("d.%1 = :%2").arg(QLatin1String(a.Column), QLatin1String(a.Name));
        AParams.emplace_back(QString::fromLatin1(a.Name), value);
    }
    // An empty result tells the caller that nothing usable was given; otherwise the "where" would
    // stand with no condition after it.
    if (parts.isEmpty())
        return {};
    return QStringLiteral("m.ID in (select d.Key_ID from Docs d where ") + parts.join(QStringLiteral(" and ")) + QLatin1Char(')');
}

void TAppKernel::MassOperAddDocToObject(const VariantArray& AArgs)
{
    Guarded([&] {
        if (!MainWindowActive()) {
            if (Hooks.Info)
                Hooks.Info(
                    QStringLiteral("Для инициализации операции необходимо закрыть все диалоговые окна АС ОЛВ."), kAttention);
            return;
        }
        TAppKernelMassOper oper;
        oper.Caption = QStringLiteral("(связь с внешним приложением)");
        const Variant show = Arg(AArgs, 0), locked = Arg(AArgs, 1);
        // The card is shown when the argument is absent or "1"; "0" or another text turns it off.
        oper.ShowParamsCard = !Given(show) || show.AsString().trimmed() == QLatin1String("1");
        oper.CannotEditParamList = Given(locked) ? locked.AsString() : QString();
        // Values go on as they came, without the date and integer checks of DocCondition, and
        // include the argument that has no column.
        for (size_t i = 0; i < std::size(kDocArgs); ++i) {
            const Variant v = Arg(AArgs, i + 2);
            if (!Given(v))
                continue;
            // An empty text is passed on for the other arguments, but for this one it counts as
            // not given.
            if (QLatin1String(kDocArgs[i].Name) == QLatin1String("EDOGUID_ID") && v.AsString().isEmpty())
                continue;
            oper.Params.emplace_back(QString::fromLatin1(kDocArgs[i].Name), v);
        }
        if (Hooks.StartMassOperAddDoc)
            Hooks.StartMassOperAddDoc(oper);
    });
}

void TAppKernel::ShowObjectWithDoc(const VariantArray& AArgs)
{
    Guarded([&] {
        if (!MainWindowActive()) {
            if (Hooks.Info)
                Hooks.Info(
                    QStringLiteral("Для отображения списка объектов необходимо закрыть все диалоговые окна АС ОЛВ!"), kAttention);
            return;
        }
        const Variant caption = Arg(AArgs, 0);
        TAppKernelParams params;
        const QString condition
            = DocCondition(AArgs.size() > 1 ? VariantArray(AArgs.begin() + 1, AArgs.end()) : VariantArray(), params);
        if (condition.isEmpty()) {
            if (Hooks.Info)
                Hooks.Info(QStringLiteral("Не указаны параметры документа!"), kAttention);
            return;
        }
        if (Hooks.ShowObjectList)
            Hooks.ShowObjectList(Given(caption) ? caption.AsString().trimmed() : QString(), condition, params);
    });
}

void TAppKernel::ShowCard(const Variant& AID, const Variant& AKNum)
{
    Guarded([&] {
        if (Hooks.ShowCard)
            Hooks.ShowCard(AID, AKNum);
    });
}

void TAppKernel::ShowCardForDocID(const Variant& ADocID)
{
    Guarded([&] {
        const int32_t doc = Given(ADocID) ? AsInteger(ADocID, "DocID") : 0;
        // 0 stands for "no object" throughout: no document given, no hook set or nothing found.
        // All end in the error message, which shows code 0 when the argument was empty.
        const int object = doc != 0 && Hooks.DocObjectID ? Hooks.DocObjectID(doc) : 0;
        if (object != 0) {
            if (Hooks.ShowObjectCard)
                Hooks.ShowObjectCard(object);
        } else if (Hooks.Error)
            Hooks.Error(QStringLiteral("Карточка объекта для документа с кодом \"%1\" не определена!").arg(doc));
    });
}

} // namespace ormel::client

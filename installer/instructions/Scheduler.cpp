// Scheduled tasks. A task scheduler of ours keeps folders as folders and each registered task as its
// definition file; a task that runs a program on a time, daily, weekly, monthly, boot or logon trigger is
// also handed to the user's systemd as a timer and a service unit. Whatever systemd cannot carry (the
// e-mail and message actions, the event, idle and session triggers) stays in the definition and is reported.
#include "installer/engine/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QXmlStreamWriter>

namespace ormel::inst {

namespace {
// Marks a log line about something left out. The callers log it and carry on instead of throwing,
// so an unsupported action or trigger does not stop the installation.
QString Skipped(const QString& S)
{
    return S + QStringLiteral(" (пропущено)");
}

// The variable is read afresh on each call, so it has to keep one value while tasks are created
// and later removed; otherwise the paths built from it stop matching the files on disk. The folder
// itself is not created here: opcode 1100 does that when it connects.
QString SchedulerRoot()
{
    QString D = qEnvironmentVariable("ORMEL_INSTALLER_TASKDIR");
    if (D.isEmpty())
        D = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/ormel/tasks";
    return D;
}

// The fallback is the per-user unit folder that the systemd user manager searches. WriteTimer and
// RemoveTimer both build their file names from it, so the two must see the same value.
QString UnitFolder()
{
    QString D = qEnvironmentVariable("ORMEL_INSTALLER_UNITDIR");
    if (D.isEmpty())
        D = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/systemd/user";
    return D;
}

// Returns the exit code of systemctl, or -1 when it cannot be started or ends by a crash, so a
// caller that wants success has to compare with 0. The user manager is addressed, which matches
// the per-user folder the units are written to.
int Systemctl(const QStringList& AArgs)
{
    QString P = qEnvironmentVariable("ORMEL_INSTALLER_SYSTEMCTL");
    QProcess Pr;
    Pr.start(P.isEmpty() ? QStringLiteral("systemctl") : P, QStringList {QStringLiteral("--user")} + AArgs);
    if (!Pr.waitForStarted(5000))
        return -1;
    Pr.waitForFinished(60000);
    return Pr.exitStatus() == QProcess::NormalExit ? Pr.exitCode() : -1;
}

} // namespace

using TProps = QList<QPair<QString, QString>>;

// One action or one trigger. The meaning of Type depends on the list that holds the item: among
// actions 0 runs a program, 6 sends an e-mail and 7 shows a message, while among triggers 7 fires
// on registration, 8 at boot and 9 at log-in.
struct TTaskItem {
    int Type = 0;
    TProps Props;
};

// Property lists keep insertion order, and DefinitionXml writes them in that order, so the order
// of the SetProp calls is the order in the stored file. Values are kept as text, with booleans as
// "true" or "false".
struct TTaskDefinition {
    TProps RegistrationInfo;
    QList<TTaskItem> Actions, Triggers;
    TProps Settings, Principal;
};

namespace {
// "\", "\A\B", "A\B": the parts; a part that would leave the scheduler's folder is refused
QStringList PathParts(const QString& APath)
{
    QStringList R;
    // Both slash styles are accepted and empty parts vanish, so "\A\\B/" gives A and B, while "\"
    // and an empty string both give an empty list. It is up to the caller to decide what an empty
    // list means.
    for (const QString& P : QString(APath).replace('/', '\\').split('\\', Qt::SkipEmptyParts)) {
        if (P == QLatin1String(".") || P == QLatin1String(".."))
            throw EInstallError(QStringLiteral("Неверно указан путь \"%1\"").arg(APath));
        R << P;
    }
    return R;
}

// PT1H30M, P1D, PT45S as systemd's "1h 30min", "1d", "45s"
QString SystemdSpan(const QString& AIso)
{
    // M stands for months before the T and for minutes after it, which is why the pattern has two
    // M groups, the second and the sixth. The groups follow the order of kUnits below, so the two
    // must change together.
    static const QRegularExpression kSpan(
        QStringLiteral("^P(?:(\\d+)Y)?(?:(\\d+)M)?(?:(\\d+)W)?(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"));
    auto M = kSpan.match(AIso.trimmed());
    // Empty input lands here as well, so an absent delay and a malformed one both come back as an
    // empty string, which WriteTimer treats as no delay.
    if (!M.hasMatch())
        return QString();
    static const char* kUnits[] = {"y", "month", "w", "d", "h", "min", "s"};
    QStringList R;
    // Group I + 1 pairs with unit I, and absent groups are passed over. For "P1DT12H" groups 4 and
    // 5 are set, which gives "1d 12h".
    for (int I = 0; I < 7; ++I)
        if (!M.captured(I + 1).isEmpty())
            R << M.captured(I + 1) + QLatin1String(kUnits[I]);
    return R.join(' ');
}

// A missing property and one with an empty value look the same to the caller. Tests such as !=
// "false" build on this: a property that was never set counts as on.
QString Prop(const TProps& P, const QString& AName)
{
    for (const auto& X : P)
        if (X.first == AName)
            return X.second;
    return QString();
}

// Replaces the value in place when the name is present, so a name occurs once per list and keeps
// its position. This lets an instruction run twice on one definition without leaving duplicate
// elements in the XML.
void SetProp(TProps& P, const QString& AName, const QString& AValue)
{
    for (auto& X : P)
        if (X.first == AName) {
            X.second = AValue;
            return;
        }
    P << qMakePair(AName, AValue);
}

// the OnCalendar= lines of a trigger, or nothing when the timer cannot express it
QStringList CalendarLines(const TTaskItem& T)
{
    QString Start = Prop(T.Props, QStringLiteral("StartBoundary"));
    // The first 19 characters are exactly "yyyy-MM-ddTHH:mm:ss"; a fraction or zone suffix after
    // them is cut off, so the clock time is taken as written. An empty or unreadable start yields
    // no lines, and WriteTimer then reports the trigger.
    QDateTime At = QDateTime::fromString(Start.left(19), Qt::ISODate);
    if (!At.isValid())
        return {};
    QString Time = At.toString(QStringLiteral("HH:mm:ss"));
    // The default applies only when the property is absent or empty. Text that is not a number
    // becomes 0, which the interval below raises to 1 and which as a bit mask selects nothing.
    auto Mask = [&](const QString& AName, int ADefault) {
        QString V = Prop(T.Props, AName);
        return V.isEmpty() ? ADefault : V.toInt();
    };
    switch (T.Type) {
    // A full date with no wildcard matches once, which is what makes this a one-time trigger.
    case 1: return {At.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    case 2: {
        // Keeps the step at 1 or more, since it goes after the slash of the calendar expression.
        // With a start on the 5th at 08:30 and an interval of 3 the line is "*-*-5/3 08:30:00",
        // which matches days 5, 8, 11 and so on within a month.
        int N = qMax(1, Mask(QStringLiteral("DaysInterval"), 1));
        return {N == 1 ? QStringLiteral("*-*-* ") + Time : QStringLiteral("*-*-%1/%2 %3").arg(At.date().day()).arg(N).arg(Time)};
    }
    case 3: {
        static const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
        QStringList Days;
        int M = Mask(QStringLiteral("DaysOfWeek"), 1);
        // Bit 0 is Sunday and bit 6 Saturday. A mask of 62 is 2+4+8+16+32, so bits 1 to 5 give
        // "Mon,Tue,Wed,Thu,Fri". A mask with none of the seven bits set gives no line rather than
        // one that would match daily.
        for (int I = 0; I < 7; ++I)
            if (M & (1 << I))
                Days << QLatin1String(kDays[I]);
        return Days.isEmpty() ? QStringList() : QStringList {Days.join(',') + QStringLiteral(" *-*-* ") + Time};
    }
    case 4: {
        QStringList Months, Days;
        int Mm = Mask(QStringLiteral("MonthsOfYear"), 4095), Dm = Mask(QStringLiteral("DaysOfMonth"), 1);
        // Bit 0 is January, so a mask of 5 selects months 1 and 3. The default 4095 has all twelve
        // bits set, and the line is then written with "*" in place of the month list.
        for (int I = 0; I < 12; ++I)
            if (Mm & (1 << I))
                Months << QString::number(I + 1);
        // Bit 0 is the first day of the month, so 16384, which is bit 14, selects day 15. Together
        // with a month mask of 5 and a time of 08:00 this gives "*-1,3-15 08:00:00".
        for (int I = 0; I < 31; ++I)
            if (Dm & (1 << I))
                Days << QString::number(I + 1);
        if (Prop(T.Props, QStringLiteral("RunOnLastDayOfMonth")) == QLatin1String("true"))
            Days << QStringLiteral("~01");
        // With no month or no day selected there is nothing to match, so the trigger is handed
        // back as one that has no calendar form.
        if (Months.isEmpty() || Days.isEmpty())
            return {};
        QStringList R;
        // Each selected day gets a line of its own. systemd accepts several OnCalendar= lines in
        // one timer and fires on whichever matches.
        for (const QString& D : Days)
            R << QStringLiteral("*-%1-%2 %3")
                     .arg(Months.size() == 12 ? QStringLiteral("*") : Months.join(','),
                         D.startsWith('~') ? QStringLiteral("~01") : D, Time);
        return R;
    }
    // Trigger types 0, 5, 6, 7, 8, 9 and 11 have no calendar form here. WriteTimer gives 7, 8 and
    // 9 a relative start instead and logs the rest.
    default: return {};
    }
}

// systemd's quoting of one word of ExecStart
QString ExecWord(const QString& A)
{
    QString E = A;
    // Backslashes are doubled first; done later, the step would also double the ones added in
    // front of the quotes. The percent sign is doubled because systemd expands % specifiers, so
    // 50% has to be written as 50%%.
    E.replace('\\', QLatin1String("\\\\")).replace('"', QLatin1String("\\\"")).replace('%', QLatin1String("%%"));
    return '"' + E + '"';
}

} // namespace

// The scheduler's state: the service, the current folder and the pending definition.
struct TSchedulerState {
    bool Connected = false;
    bool ServiceHeld = false;
    QStringList Folder; // the current folder's parts; empty is the root
    // The definition being built: 1102 creates it, the opcodes for actions, triggers, settings and
    // security fill it, and Registered clears it. At most one exists, and while it is set 1102
    // refuses to start another.
    std::optional<TTaskDefinition> Pending;

    // Starts with a backslash even at the root, so Resolve reads the result as absolute. That is
    // what allows it to be stored in an undo record and opened later from a different current
    // folder.
    QString FolderPath() const { return '\\' + Folder.join('\\'); }
    QString Dir(const QStringList& AParts) const
    {
        // The parts are joined as given, so they should come from Resolve, whose PathParts has
        // refused "." and ".."; parts from elsewhere could point outside the scheduler's root.
        return SchedulerRoot() + (AParts.isEmpty() ? QString() : '/' + AParts.join('/'));
    }
    // A leading slash of either kind makes the path absolute; otherwise it is appended to the
    // current folder. With "\Ormel" open, "Daily" gives Ormel, Daily, while "\Daily" gives Daily
    // alone. An empty path means the current folder.
    QStringList Resolve(const QString& APath) const
    {
        return APath.startsWith('\\') || APath.startsWith('/') ? PathParts(APath) : Folder + PathParts(APath);
    }
    // Throws on a "." or ".." part, as GetTask does, which also throws on a name that resolves to
    // nothing. The branch opcodes 1123 and 1125 catch this.
    bool GetFolder(const QString& APath) const { return QFileInfo(Dir(Resolve(APath))).isDir(); }
    bool GetTask(const QString& AName) const { return QFileInfo::exists(TaskFile(AName)); }
    QString TaskFile(const QString& AName) const
    {
        QStringList P = Resolve(AName);
        // A name without parts, used at the root, would address the root folder itself, so it is
        // refused before the suffix is added.
        if (P.isEmpty())
            throw EInstallError(QStringLiteral("Не указано имя задачи"));
        // The suffix keeps tasks apart from folders, so a task and a folder of the same name can
        // sit side by side.
        return Dir(P) + ".task";
    }
    // one unit name per task path: "ormel-task-" and the path's parts
    QString UnitBase(const QString& AName) const
    {
        // Starts from the resolved path, so a relative and an absolute name for one task give the
        // same unit. "\Ormel\Nightly backup" becomes "ormel-task-Ormel-Nightly_backup": ASCII
        // letters, digits, "-" and "_" stay, and other characters turn into "_". RemoveTimer has
        // to arrive at the same name to find the files, so a change here would orphan timers
        // already installed.
        QString N = Resolve(AName).join('-');
        for (QChar& C : N)
            if (!(C.isLetterOrNumber() && C.unicode() < 128) && C != '-' && C != '_')
                C = '_';
        return QStringLiteral("ormel-task-") + N;
    }
};

namespace {
QString DefinitionXml(const TTaskDefinition& D)
{
    QString Out;
    QXmlStreamWriter W(&Out);
    W.setAutoFormatting(true);
    W.writeStartDocument();
    W.writeStartElement(QStringLiteral("Task"));
    // Writes a property list as flat child elements. Names such as "Repetition.Interval" keep
    // their dot and are not nested, and the writer escapes the values. An empty list still leaves
    // its empty group element in the file.
    auto Group = [&](const QString& AName, const TProps& P) {
        W.writeStartElement(AName);
        for (const auto& X : P)
            W.writeTextElement(X.first, X.second);
        W.writeEndElement();
    };
    Group(QStringLiteral("RegistrationInfo"), D.RegistrationInfo);
    W.writeStartElement(QStringLiteral("Triggers"));
    for (const auto& T : D.Triggers) {
        W.writeStartElement(QStringLiteral("Trigger"));
        W.writeAttribute(QStringLiteral("Type"), QString::number(T.Type));
        for (const auto& X : T.Props)
            W.writeTextElement(X.first, X.second);
        W.writeEndElement();
    }
    W.writeEndElement();
    Group(QStringLiteral("Settings"), D.Settings);
    Group(QStringLiteral("Principal"), D.Principal);
    W.writeStartElement(QStringLiteral("Actions"));
    for (const auto& A : D.Actions) {
        W.writeStartElement(QStringLiteral("Action"));
        W.writeAttribute(QStringLiteral("Type"), QString::number(A.Type));
        for (const auto& X : A.Props)
            W.writeTextElement(X.first, X.second);
        W.writeEndElement();
    }
    W.writeEndElement();
    // Closes the Task element; the end just before it closes Actions. The writer tracks nesting by
    // call order, so the start and end calls have to stay paired.
    W.writeEndElement();
    W.writeEndDocument();
    return Out;
}

// writes the timer and service of a registered task; the lines that systemd cannot carry go to the log
void WriteTimer(TSession& S, const TSchedulerState& St, const QString& AName, const TTaskDefinition& D)
{
    QString Base = St.UnitBase(AName);
    QStringList Exec, Timer;
    QString WorkDir;
    for (const auto& A : D.Actions) {
        // Only type 0 becomes an ExecStart= line. Other actions are logged and skipped here but
        // remain in the definition file, which was written before this call.
        if (A.Type != 0) {
            S.Log(Skipped(A.Type == 6 ? QStringLiteral("Действие \"Отправить e-mail\" не поддерживается этой системой")
                                      : QStringLiteral("Действие \"Показать сообщение\" не поддерживается этой системой")));
            continue;
        }
        // The program path is quoted as a single word, whereas the arguments are passed on as the
        // author wrote them, with only % doubled, so that systemd still splits them into separate
        // words.
        Exec << QStringLiteral("ExecStart=") + ExecWord(Prop(A.Props, QStringLiteral("Path")))
                + (Prop(A.Props, QStringLiteral("Arguments")).isEmpty()
                        ? QString()
                        : ' ' + QString(Prop(A.Props, QStringLiteral("Arguments"))).replace('%', QLatin1String("%%")));
        // A service has one working directory for all its commands, so the first action that names
        // one decides it.
        if (WorkDir.isEmpty())
            WorkDir = Prop(A.Props, QStringLiteral("WorkingDirectory"));
    }
    for (const auto& T : D.Triggers) {
        // A disabled trigger stays in the definition but adds nothing to the timer. If all of them
        // are disabled, Timer stays empty and no unit is written.
        if (Prop(T.Props, QStringLiteral("Enabled")) == QLatin1String("false"))
            continue;
        // Types 7 and up store their wait as Delay and the calendar types as RandomDelay, matching
        // what AddTrigger saves. The first becomes a fixed offset, the second a random spread.
        QString Delay = SystemdSpan(Prop(T.Props, T.Type >= 7 ? QStringLiteral("Delay") : QStringLiteral("RandomDelay")));
        QStringList Cal = CalendarLines(T);
        if (!Cal.isEmpty()) {
            for (const QString& C : Cal)
                Timer << QStringLiteral("OnCalendar=") + C;
            if (!Delay.isEmpty())
                Timer << QStringLiteral("RandomizedDelaySec=") + Delay;
        } else if (T.Type == 8 || T.Type == 9) {
            // the user's manager starts with the first log-in
            Timer << (T.Type == 8 ? QStringLiteral("OnBootSec=") : QStringLiteral("OnStartupSec="))
                    + (Delay.isEmpty() ? QStringLiteral("0") : Delay);
        } else if (T.Type == 7) {
            // OnActiveSec= counts from the moment the timer is activated. The enable --now below
            // does that right after registration, so a delay of 0 runs the task at once.
            Timer << QStringLiteral("OnActiveSec=") + (Delay.isEmpty() ? QStringLiteral("0") : Delay);
        } else {
            // Calendar triggers whose start date cannot be read or whose mask selects nothing also
            // end up here, next to the types that have no timer form.
            S.Log(Skipped(QStringLiteral("Триггер типа %1 не поддерживается этой системой").arg(T.Type)));
        }
    }
    // A service without a command or a timer without a trigger would be of no use to systemd, so
    // both are needed. The task still counts as registered: the caller goes on to write its undo
    // records.
    if (Exec.isEmpty() || Timer.isEmpty()) {
        S.Log(Skipped(QStringLiteral("Задача записана, но не передана планировщику systemd")));
        return;
    }
    QDir().mkpath(UnitFolder());
    QString Title = Prop(D.RegistrationInfo, QStringLiteral("Description"));
    // The file closes when the lambda returns, so its contents are flushed before systemctl is
    // asked to read them. An existing unit of the same name is overwritten.
    auto Write = [&](const QString& AFile, const QStringList& ALines) {
        QFile F(UnitFolder() + '/' + AFile);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EInstallError(QStringLiteral("Не удалось записать файл \"%1\"").arg(F.fileName()));
        F.write(ALines.join('\n').toUtf8() + '\n');
    };
    // Type=oneshot is what permits more than one ExecStart= line; the commands run one after
    // another in the order of the actions. The task name stands in when there is no description.
    QStringList Service = {QStringLiteral("[Unit]"), QStringLiteral("Description=") + (Title.isEmpty() ? AName : Title),
        QString(), QStringLiteral("[Service]"), QStringLiteral("Type=oneshot")};
    Service << Exec;
    if (!WorkDir.isEmpty())
        Service << QStringLiteral("WorkingDirectory=") + WorkDir;
    Write(Base + ".service", Service);
    QStringList TimerFile = {QStringLiteral("[Unit]"), QStringLiteral("Description=") + (Title.isEmpty() ? AName : Title),
        QString(), QStringLiteral("[Timer]")};
    TimerFile << Timer;
    // Persistent=true makes systemd catch up on a calendar run missed while the timer was
    // inactive. An absent StartWhenAvailable counts as yes, the same default that Settings uses.
    if (Prop(D.Settings, QStringLiteral("StartWhenAvailable")) != QLatin1String("false"))
        TimerFile << QStringLiteral("Persistent=true");
    // The [Install] section is what enable acts on: it links the timer into timers.target, so it
    // starts again with the user's manager.
    TimerFile << QString() << QStringLiteral("[Install]") << QStringLiteral("WantedBy=timers.target");
    Write(Base + ".timer", TimerFile);
    // systemd has to reread the unit folder before enable, or it would still work from the
    // previous contents of a unit it had already loaded.
    Systemctl({QStringLiteral("daemon-reload")});
    bool Enabled = Prop(D.Settings, QStringLiteral("Enabled")) != QLatin1String("false");
    // With Enabled set to "false" the units stay on disk but are not started. A failure to enable
    // is logged and not thrown, so the installation also completes where no user manager is
    // running.
    if (Enabled && Systemctl({QStringLiteral("enable"), QStringLiteral("--now"), Base + ".timer"}) != 0)
        S.Log(QStringLiteral("Таймер %1.timer записан, но не запущен").arg(Base));
}

void RemoveTimer(const TSchedulerState& St, const QString& AName)
{
    QString Base = St.UnitBase(AName);
    // Tasks imported from a file and tasks without a usable action or trigger have no timer, so
    // this returns without calling systemctl.
    if (!QFileInfo::exists(UnitFolder() + '/' + Base + ".timer"))
        return;
    // The timer is disabled while its file still exists, because systemctl reads the [Install]
    // section to find the links to remove. The reload at the end makes systemd drop the deleted
    // units.
    Systemctl({QStringLiteral("disable"), QStringLiteral("--now"), Base + ".timer"});
    QFile::remove(UnitFolder() + '/' + Base + ".timer");
    QFile::remove(UnitFolder() + '/' + Base + ".service");
    Systemctl({QStringLiteral("daemon-reload")});
}

// Creates the state on first use, so the opcodes can run in whatever order a script has them. The
// session owns it through a shared pointer, and the returned reference lives as long as that
// pointer is not replaced.
TSchedulerState& State(TSession& S)
{
    if (!S.Family.Scheduler)
        S.Family.Scheduler = std::make_shared<TSchedulerState>();
    return *S.Family.Scheduler;
}

// The reference points into the optional inside the state, so it must not be used after Registered
// has reset it. The caller supplies the message, which lets each instruction report its own
// failure.
TTaskDefinition& Pending(TSession& S, const QString& AMissing)
{
    auto& St = State(S);
    if (!St.Pending)
        throw EInstallError(AMissing);
    return *St.Pending;
}

void NeedConnection(TSession& S, const QString& AText)
{
    if (!State(S).Connected)
        throw EInstallError(AText);
}

QString Bool(bool B)
{
    return B ? QStringLiteral("true") : QStringLiteral("false");
}

void SaveOptions(TSession& S)
{
    // Both results are discarded, so neither option changes how the task is stored.
    const QString Fail = QStringLiteral("Опции сохранения задачи указанны не верно");
    S.OptionInt(QStringLiteral("Mode"), Fail, 6);
    // tasks run as the installing user: another account's password is neither needed nor kept
    S.OptionStr(QStringLiteral("UserID"), Fail, QString());
}

void WriteTaskFile(const TSchedulerState& St, const QString& AName, const QString& AText)
{
    QString File = St.TaskFile(AName);
    // Creates the folders above the task, so a name such as "A\B" works even when A does not exist
    // yet. A task already stored under the name is overwritten.
    QDir().mkpath(QFileInfo(File).absolutePath());
    QFile F(File);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(AText.toUtf8()) < 0)
        throw EInstallError(QStringLiteral("Не удалось сохранить задание \"%1\"").arg(AName));
}

// the task in the current folder, then the records that let the uninstaller delete it there
void Registered(TSession& S, const QString& AName)
{
    auto& St = State(S);
    St.Pending.reset();
    // The folder record is logged after the delete record, so a replay that runs newest first
    // opens the folder before it deletes the task. That order lets the task name stay relative.
    S.LogUndo(1122, AName);
    S.LogUndo(1120, St.FolderPath());
}

void RegisterTaskDefinition(TSession& S, const QString& AName, const TTaskDefinition& ADefinition)
{
    // The definition is written before the timer, and Registered comes last. If either write
    // throws, Pending is kept and no undo record is logged.
    WriteTaskFile(State(S), AName, DefinitionXml(ADefinition));
    WriteTimer(S, State(S), AName, ADefinition);
    Registered(S, AName);
}

// a task written by hand is kept as it is: only a definition of ours is turned into a timer
void RegisterTask(TSession& S, const QString& AName, const QString& AXml)
{
    // Undoing such a task also goes through 1122, where RemoveTimer finds no timer file and does
    // nothing.
    WriteTaskFile(State(S), AName, AXml);
    S.Log(Skipped(QStringLiteral("Задание из файла записано, но не передано планировщику systemd")));
    Registered(S, AName);
}

void AddTrigger(TSession& S, int AType)
{
    S.Log(QStringLiteral("Добавление триггера в создаваемую задачу"));
    auto& D = Pending(S, QStringLiteral("Не удалось добавить триггер в задание, поскольку задание не создано"));
    const QString Fail = QStringLiteral("Опции триггера заполнены неверно");
    TTaskItem T;
    T.Type = AType;
    auto Text = [&](const QString& K) { return S.OptionStr(K, Fail, QString()); };
    // Leaves the property out altogether when the option is empty, so the stored definition does
    // not carry blank elements.
    auto SetIf = [&](const QString& K, const QString& V) {
        if (!V.isEmpty())
            SetProp(T.Props, K, V);
    };
    QString Interval = Text(QStringLiteral("Interval")), Duration = Text(QStringLiteral("Duration"));
    QString Limit = Text(QStringLiteral("ExecutionTimeLimit")), Start = Text(QStringLiteral("StartBoundary")),
            End = Text(QStringLiteral("EndBoundary"));
    bool StopAtEnd = S.GetOption(QStringLiteral("StopAtDurationEnd")) == QLatin1String("Yes");
    QString En = S.GetOption(QStringLiteral("Enabled"));
    // An unset option means enabled, while text other than "Yes" means disabled. StopAtDurationEnd
    // above works the other way round: it is off unless it says "Yes".
    bool Enabled = En.isEmpty() || En == QLatin1String("Yes");
    SetIf(QStringLiteral("Repetition.Interval"), Interval);
    SetIf(QStringLiteral("Repetition.Duration"), Duration);
    SetIf(QStringLiteral("ExecutionTimeLimit"), Limit);
    SetIf(QStringLiteral("StartBoundary"), Start);
    SetIf(QStringLiteral("EndBoundary"), End);
    SetProp(T.Props, QStringLiteral("Repetition.StopAtDurationEnd"), Bool(StopAtEnd));
    SetProp(T.Props, QStringLiteral("Enabled"), Bool(Enabled));
    auto Int = [&](const QString& K, int ADefault) { SetProp(T.Props, K, QString::number(S.OptionInt(K, Fail, ADefault))); };
    auto Yes = [&](const QString& K) { SetProp(T.Props, K, Bool(S.GetOption(K) == QLatin1String("Yes"))); };
    switch (AType) {
    case 0:
        SetIf(QStringLiteral("Delay"), Text(QStringLiteral("Delay")));
        SetProp(T.Props, QStringLiteral("Subscription"), S.Current.Param1);
        break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
        SetIf(QStringLiteral("RandomDelay"), Text(QStringLiteral("RandomDelay")));
        // Runs after the StartBoundary option was stored, so the instruction's own parameter wins
        // when both are given. CalendarLines takes the time of day from this value.
        if (!S.Current.Param1.isEmpty())
            SetProp(T.Props, QStringLiteral("StartBoundary"), S.Current.Param1);
        if (AType == 2)
            Int(QStringLiteral("DaysInterval"), 1);
        if (AType == 3) {
            Int(QStringLiteral("DaysOfWeek"), 1);
            Int(QStringLiteral("WeeksInterval"), 1);
        }
        if (AType == 4) {
            Yes(QStringLiteral("RunOnLastDayOfMonth"));
            Int(QStringLiteral("DaysOfMonth"), 1);
            Int(QStringLiteral("MonthsOfYear"), 4095);
        }
        if (AType == 5) {
            Yes(QStringLiteral("RunOnLastWeekOfMonth"));
            Int(QStringLiteral("DaysOfWeek"), 1);
            Int(QStringLiteral("WeeksOfMonth"), 1);
            Int(QStringLiteral("MonthsOfYear"), 4095);
        }
        break;
    case 6: break;
    case 7:
    case 8:
    case 9:
    case 11:
        SetIf(QStringLiteral("Delay"), Text(QStringLiteral("Delay")));
        if (AType == 9 || AType == 11)
            SetIf(QStringLiteral("UserId"), Text(QStringLiteral("UserId")));
        if (AType == 11) {
            // Only a positive state is stored; with 0 or less the element is left out.
            int Change = S.OptionInt(QStringLiteral("StateChange"), Fail, 1);
            if (Change > 0)
                SetProp(T.Props, QStringLiteral("StateChange"), QString::number(Change));
        }
        break;
    }
    // Appended as the last step, so an exception while the options are read leaves the pending
    // definition without a half-filled trigger.
    D.Triggers << T;
}

void Settings(TSession& S)
{
    S.Log(QStringLiteral("Выполнение настройки создаваемой задачи"));
    auto& D = Pending(S, QStringLiteral("Не удалось настроить задание, поскольку задание не создано"));
    const QString Fail = QStringLiteral("Опции триггера заполнены не верно");
    TProps& P = D.Settings;
    // Switches are stored on each run, defaults included, so they always appear in the definition.
    // The text values handled by T below appear only when given, and an empty one leaves an
    // earlier value in place.
    auto B = [&](const char* K, bool ADefault) {
        SetProp(P, QLatin1String(K), Bool(S.OptionBool(QLatin1String(K), Fail, ADefault)));
    };
    // Takes two names because the option and the stored property can differ: the option
    // NetworkSettings_Name is saved as NetworkSettings.Name, and IdleDuration goes under the
    // IdleSettings prefix.
    auto T = [&](const char* K, const char* AAs) {
        QString V = S.OptionStr(QLatin1String(K), Fail, QString());
        if (!V.isEmpty())
            SetProp(P, QLatin1String(AAs), V);
    };
    B("RunOnlyIfIdle", false);
    T("IdleDuration", "IdleSettings.IdleDuration");
    T("WaitTimeout", "IdleSettings.WaitTimeout");
    SetProp(P, QStringLiteral("IdleSettings.StopOnIdleEnd"), Bool(S.OptionBool(QStringLiteral("StopOnIdleEnd"), Fail, false)));
    SetProp(P, QStringLiteral("IdleSettings.RestartOnIdle"), Bool(S.OptionBool(QStringLiteral("RestartOnIdle"), Fail, false)));
    B("DisallowStartIfOnBatteries", false);
    B("StopIfGoingOnBatteries", false);
    B("WakeToRun", false);
    B("RunOnlyIfNetworkAvailable", false);
    T("NetworkSettings_Name", "NetworkSettings.Name");
    T("NetworkSettings_Id", "NetworkSettings.Id");
    B("AllowDemandStart", true);
    B("StartWhenAvailable", true);
    T("RestartInterval", "RestartInterval");
    int Count = S.OptionInt(QStringLiteral("RestartCount"), Fail, 0);
    // Zero means no restarts were asked for, so the element is left out instead of being stored as
    // 0.
    if (Count > 0)
        SetProp(P, QStringLiteral("RestartCount"), QString::number(Count));
    T("ExecutionTimeLimit", "ExecutionTimeLimit");
    B("AllowHardTerminate", true);
    T("DeleteExpiredTaskAfter", "DeleteExpiredTaskAfter");
    SetProp(P, QStringLiteral("MultipleInstances"), QString::number(S.OptionInt(QStringLiteral("MultipleInstances"), Fail, 0)));
    SetProp(P, QStringLiteral("Priority"), QString::number(S.OptionInt(QStringLiteral("Priority"), Fail, 7)));
    SetProp(P, QStringLiteral("Compatibility"), QString::number(S.OptionInt(QStringLiteral("Compatibility"), Fail, 2)));
    B("Hidden", false);
    B("Enabled", true);
}

// the file's byte-order mark decides its encoding; without one the locale's
QString ReadTaskXml(const QString& AFile)
{
    QFile F(AFile);
    if (!F.open(QIODevice::ReadOnly))
        throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(AFile));
    QByteArray B = F.readAll();
    auto Enc = QStringConverter::encodingForData(B);
    QStringDecoder Dec(Enc ? *Enc : QStringConverter::System);
    QString T = Dec(B);
    // A byte-order mark left in the text would become an ordinary first character and end up in
    // the stored file, which WriteTaskFile writes as UTF-8.
    if (T.startsWith(QChar(0xFEFF)))
        T.remove(0, 1);
    // The longer line ending comes first in the pattern, so "\r\n" is cut as a unit and leaves no
    // stray "\r" behind.
    QStringList Lines = T.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    // Text that ends in a newline splits into one extra empty entry. Dropping it makes "a\nb\n"
    // and "a\nb" both come out as "a\r\nb\r\n"; an empty file becomes a single line ending.
    if (!Lines.isEmpty() && Lines.last().isEmpty())
        Lines.removeLast();
    return Lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
} // namespace

void RegisterSchedulerInstructions(TSession& S)
{
    S.RegisterHandler(1100, [](TSession& S) {
        S.Log(QStringLiteral("Подключение к планировщику заданий"));
        auto& St = State(S);
        // Connecting amounts to making sure the root folder exists. mkpath also succeeds when it
        // is already there, so connecting again only returns the current folder to the root.
        if (!QDir().mkpath(SchedulerRoot()))
            throw EInstallError(QStringLiteral("Не удалось подключиться к планировщику заданий \"%1\". Доп. информация: #5 %2")
                                    .arg(S.Current.Param1, SchedulerRoot()));
        St.ServiceHeld = true;
        St.Connected = true;
        St.Folder.clear();
        // Connecting records a disconnect and 1101 records a connect. Replayed newest first, the
        // pair is mirrored, and the removals in between run while connected, as NeedConnection
        // demands of them.
        S.LogUndo(1101, QString());
    });
    S.RegisterHandler(1101, [](TSession& S) {
        S.Log(QStringLiteral("Отключение от планировщика заданий"));
        auto& St = State(S);
        // Pending is left alone, so a definition begun before the disconnect survives it, but 1119
        // will not save it until the connection is back.
        St.Connected = false;
        St.ServiceHeld = false;
        St.Folder.clear();
        S.LogUndo(1100, QString());
    });
    S.RegisterHandler(1102, [](TSession& S) {
        S.Log(QStringLiteral("Создание новой задачи"));
        auto& St = State(S);
        if (St.Pending)
            throw EInstallError(QStringLiteral("Ошибка при создании задания! Нельзя создать новое задание для планировщика "
                                               "заданий, пока не сохранено предыдущее."));
        NeedConnection(S, QStringLiteral("Не удалось создать задание. Необходимо наличие подключения к планировщику заданий."));
        St.Pending = TTaskDefinition();
    });
    S.RegisterHandler(1103, [](TSession& S) {
        S.Log(QStringLiteral("Заполнение регистрационных данных в создаваемой задаче"));
        auto& D = Pending(S, QStringLiteral("Не удалось сохранить регистрационные данные задания (задание не создано)"));
        const QString Fail = QStringLiteral("Регистрационная информация для задания указана неверно");
        // The description is stored even when empty, while the options in the loop are stored only
        // when they have text. WriteTimer uses the description as the title of the units.
        SetProp(D.RegistrationInfo, QStringLiteral("Description"), S.Current.Param1);
        for (const char* K : {"Author", "Version", "Documentation", "URI", "Source"}) {
            QString V = S.OptionStr(QLatin1String(K), Fail, QString());
            if (!V.isEmpty())
                SetProp(D.RegistrationInfo, QLatin1String(K), V);
        }
    });
    S.RegisterHandler(1104, [](TSession& S) {
        S.Log(QStringLiteral("Добавление дейтсвия \"Открыть программу\" в создаваемую задачу"));
        auto& D = Pending(S, QStringLiteral("Не удалось добавить действие в задание, поскольку задание не создано"));
        const QString Fail = QStringLiteral("Опции действия заполнены неверно");
        // Type stays 0, the value WriteTimer takes as running a program.
        TTaskItem A;
        SetProp(A.Props, QStringLiteral("Path"), NativePath(S.Current.Param1));
        for (const char* K : {"Arguments", "WorkingDirectory"}) {
            QString V = S.OptionStr(QLatin1String(K), Fail, QString());
            if (!V.isEmpty())
                SetProp(A.Props, QLatin1String(K), V);
        }
        D.Actions << A;
    });
    S.RegisterHandler(1105, [](TSession& S) {
        S.Log(QStringLiteral("Добавление дейтсвия \"Отправить e-mail\" в создаваемую задачу"));
        auto& D = Pending(S, QStringLiteral("Не удалось добавить действие в задание, поскольку задание не создано"));
        const QString Fail = QStringLiteral("Опции действия заполнены неверно");
        TTaskItem A;
        // With type 6 the action is kept in the definition, and WriteTimer logs it as an e-mail
        // that is not carried over.
        A.Type = 6;
        SetProp(A.Props, QStringLiteral("Subject"), S.Current.Param1);
        SetProp(A.Props, QStringLiteral("Body"), S.Current.Param2);
        for (const char* K : {"Server", "To", "Cc", "Bcc", "ReplyTo", "From"}) {
            QString V = S.OptionStr(QLatin1String(K), Fail, QString());
            if (!V.isEmpty())
                SetProp(A.Props, QLatin1String(K), V);
        }
        D.Actions << A;
    });
    S.RegisterHandler(1106, [](TSession& S) {
        S.Log(QStringLiteral("Добавление дейтсвия \"Показать сообщение\" в создаваемую задачу"));
        auto& D = Pending(S, QStringLiteral("Не удалось добавить действие в задание, поскольку задание не создано"));
        TTaskItem A;
        A.Type = 7;
        SetProp(A.Props, QStringLiteral("Title"), S.Current.Param1);
        SetProp(A.Props, QStringLiteral("MessageBody"), S.Current.Param2);
        D.Actions << A;
    });
    // the trigger types of the opcodes 1107..1117: session state change is 11, not 10
    const int kTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    for (int I = 0; I < 11; ++I)
        S.RegisterHandler(1107 + I, [Type = kTypes[I]](TSession& S) { AddTrigger(S, Type); });
    S.RegisterHandler(1118, Settings);
    S.RegisterHandler(1119, [](TSession& S) {
        S.Log(QStringLiteral("Сохранение задачи под именем \"%1\"").arg(S.Current.Param1));
        auto& St = State(S);
        // Checks the connection and the definition together, so both cases give the same message.
        if (!St.Connected || !St.Pending)
            throw EInstallError(QStringLiteral("Не удалось сохранить задание, поскольку задание не создано"));
        SaveOptions(S);
        // Works on a copy: Registered resets Pending before RegisterTaskDefinition returns, and a
        // reference into it would dangle from then on.
        TTaskDefinition D = *St.Pending;
        RegisterTaskDefinition(S, S.Current.Param1, D);
    });
    S.RegisterHandler(1126, [](TSession& S) {
        S.Log(QStringLiteral("Импорт задания из файла \"%1\" и сохранение под именем \"%2\"")
                  .arg(S.Current.Param2, S.Current.Param1));
        // An import needs only the connection and no pending definition, since the whole task
        // comes from the file.
        NeedConnection(S, QStringLiteral("Не удалось сохранить задание, поскольку задание не создано"));
        SaveOptions(S);
        S.Log(QStringLiteral("... чтение файла \"%1\"").arg(S.Current.Param2));
        QString Xml = ReadTaskXml(NativePath(S.Current.Param2));
        S.Log(QStringLiteral("... регистрация задания \"%1\"").arg(S.Current.Param1));
        RegisterTask(S, S.Current.Param1, Xml);
    });
    S.RegisterHandler(1120, [](TSession& S) {
        S.Log(QStringLiteral("Открытие папки/папок \"%1\"").arg(S.Current.Param1));
        NeedConnection(S, QStringLiteral("Не удалось изменить папку в планировщике заданий. Необходимо наличие подключения."));
        auto& St = State(S);
        QStringList P = St.Resolve(S.Current.Param1);
        // The target is checked before Folder is assigned, so a failed change leaves the current
        // folder as it was.
        if (!QFileInfo(St.Dir(P)).isDir())
            throw EInstallError(QStringLiteral("Папка \"%1\" не найдена в планировщике заданий").arg(S.Current.Param1));
        St.Folder = P;
    });
    S.RegisterHandler(1121, [](TSession& S) {
        S.Log(QStringLiteral("Удаление папки \"%1\"").arg(S.Current.Param1));
        NeedConnection(S, QStringLiteral("Не удалось удалить папку из планировщика заданий. Необходимо наличие подключения."));
        auto& St = State(S);
        QStringList P = St.Resolve(S.Current.Param1);
        // rmdir removes only an empty folder, so the tasks in it have to be deleted first. An
        // empty list of parts is the scheduler's root, which must stay.
        if (P.isEmpty() || !QDir().rmdir(St.Dir(P)))
            throw EInstallError(
                QStringLiteral("Не удалось удалить папку \"%1\": папка не существует или не пуста").arg(S.Current.Param1));
    });
    S.RegisterHandler(1122, [](TSession& S) {
        S.Log(QStringLiteral("Удаление задачи \"%1\"").arg(S.Current.Param1));
        NeedConnection(S, QStringLiteral("Не удалось удалить задачу из планировщика заданий. Необходимо наличие подключения."));
        auto& St = State(S);
        QString File = St.TaskFile(S.Current.Param1);
        // The definition file decides whether the task exists. If it cannot be removed, the
        // handler throws before the timer is touched.
        if (!QFile::remove(File))
            throw EInstallError(QStringLiteral("Задача \"%1\" не найдена в планировщике заданий").arg(S.Current.Param1));
        RemoveTimer(St, S.Current.Param1);
    });
    S.RegisterHandler(1123, [](TSession& S) {
        S.Log(QStringLiteral("Проверка существования задачи \"%1\"").arg(S.Current.Param1));
        auto T = S.ReadBranchTargets();
        NeedConnection(S,
            QStringLiteral("Не удалось проверить существование задачи в планировщике заданий. Необходимо "
                           "наличие подключения."));
        bool Found = false;
        // A name that is malformed or resolves to nothing throws inside GetTask; here that simply
        // means the task is not there, and the script continues at the second target.
        try {
            Found = State(S).GetTask(S.Current.Param1);
        } catch (const EInstallError&) {
        }
        S.JumpToTarget(Found ? T.first : T.second);
    });
    S.RegisterHandler(1124, [](TSession& S) {
        S.Log(QStringLiteral("Создание папки \"%1\" в планировщике заданий").arg(S.Current.Param1));
        NeedConnection(S, QStringLiteral("Не удалось создать папку в планировщике заданий. Необходимо наличие подключения."));
        auto& St = State(S);
        QStringList P = St.Resolve(S.Current.Param1);
        // The existence check is needed because mkpath reports success for a folder that is
        // already there. Without it a folder this run did not create would get an undo record and
        // could be removed on uninstall.
        if (P.isEmpty() || QFileInfo::exists(St.Dir(P)) || !QDir().mkpath(St.Dir(P)))
            throw EInstallError(QStringLiteral("Не удалось создать папку \"%1\" в планировщике заданий").arg(S.Current.Param1));
        // the uninstaller removes the folder once its tasks are gone (1121 after the tasks' 1122)
        S.LogUndo(1121, '\\' + P.join('\\'));
    });
    S.RegisterHandler(1125, [](TSession& S) {
        S.Log(QStringLiteral("Проверка существования папки \"%1\" в планировщеке заданий").arg(S.Current.Param1));
        auto T = S.ReadBranchTargets();
        NeedConnection(S,
            QStringLiteral("Не удалось проверить существование папки в планировщике заданий. Необходимо "
                           "наличие подключения."));
        bool Found = false;
        // As with 1123, a path refused by PathParts counts as not found. An empty path resolves to
        // the current folder, and "\" to the root.
        try {
            Found = State(S).GetFolder(S.Current.Param1);
        } catch (const EInstallError&) {
        }
        S.JumpToTarget(Found ? T.first : T.second);
    });
    S.RegisterHandler(1127, [](TSession& S) {
        S.Log(QStringLiteral("Выполнение настройки параметров безопасности создаваемой задачи"));
        auto& D = Pending(S, QStringLiteral("Не удалось настроить задание, поскольку задание не создано"));
        const QString Fail = QStringLiteral("Параметры для настройки безопасности заполнены не верно");
        QString Id = S.OptionStr(QStringLiteral("ID"), Fail, QString());
        QString Name = S.OptionStr(QStringLiteral("DisplayName"), Fail, QString());
        QString User = S.OptionStr(QStringLiteral("UserId"), Fail, QString());
        QString Group = S.OptionStr(QStringLiteral("GroupId"), Fail, QString());
        int Logon = S.OptionInt(QStringLiteral("LogonType"), Fail, 3);
        int Level = S.OptionInt(QStringLiteral("RunLevel"), Fail, 0);
        // Replaces the whole list, unlike the SetProp calls elsewhere, so a second run leaves
        // nothing from the first. Empty values are stored too. The principal only goes into the
        // definition file; WriteTimer does not read it.
        D.Principal = {{QStringLiteral("Id"), Id}, {QStringLiteral("DisplayName"), Name}, {QStringLiteral("UserId"), User},
            {QStringLiteral("LogonType"), QString::number(Logon)}, {QStringLiteral("GroupId"), Group},
            {QStringLiteral("RunLevel"), QString::number(Level)}};
    });
}

} // namespace ormel::inst

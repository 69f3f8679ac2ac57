// Firewall rules against a stand-in firewall-cmd that records its calls, and scheduled tasks in a
// temporary scheduler folder with a stand-in systemctl; both undone through the undo log.
#include "InstallerTestKit.h"

#include <QProcess>
#include <QSettings>
#include <QStringEncoder>

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
// a program that prints its arguments joined by "|" into AFile, then runs ABody
QString FakeProgram(TTestSession& T, const QString& AName, const QString& ABody)
{
    QString P = T.Path(AName);
    // Each argument is followed by a bar and echo ends the line, so one call is one line in
    // AName.calls, as in "--reload|". The closing exit 0 makes a call succeed unless ABody exits
    // first with its own code.
    WriteFile(P,
        QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" >> %1\necho >> %1\n%2\nexit 0\n")
            .arg(T.Path(AName + ".calls"), ABody)
            .toUtf8());
    // The file is written as plain data, so it needs the execute bit before a process can be
    // started from it.
    QFile::setPermissions(P, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    return P;
}

struct TFirewallScope {
    TTestSession& T;
    explicit TFirewallScope(TTestSession& AT, bool ARunning = true)
        : T(AT)
    {
        // Only the first argument is examined. The state and zone questions get fixed answers:
        // home and public active, public the default, work absent. A call that changes rules
        // matches no case and simply succeeds. When the service is not running, --state exits with
        // 252 before the script's exit 0.
        QString Body = ARunning ? QStringLiteral("case \"$1\" in\n"
                                                 "--state) echo running ;;\n"
                                                 "--get-active-zones) printf 'home\\n  interfaces: eth0\\npublic\\n  "
                                                 "interfaces: eth1\\n' ;;\n"
                                                 "--get-default-zone) echo public ;;\n"
                                                 "esac")
                                : QStringLiteral("[ \"$1\" = --state ] && { echo 'not running'; exit 252; }");
        qputenv("ORMEL_INSTALLER_FIREWALLCMD", QFile::encodeName(FakeProgram(T, "firewall-cmd", Body)));
        qputenv("ORMEL_INSTALLER_FIREWALL", QFile::encodeName(T.Path("firewall.ini")));
        // TTestSession only sets this path, so the folder is made here, ahead of opening the undo
        // log.
        QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
        T.S->OpenUndoLog();
    }
    ~TFirewallScope()
    {
        qunsetenv("ORMEL_INSTALLER_FIREWALLCMD");
        qunsetenv("ORMEL_INSTALLER_FIREWALL");
    }
    // the calls that changed the firewall, without the state questions
    QStringList Changes() const
    {
        QStringList R;
        // The file is read from its start each time, so the result covers every change since the
        // scope began, not just those since the last look. If the program was never called,
        // ReadFile returns nothing and the list is empty.
        for (const QString& L : QString::fromUtf8(ReadFile(T.Path("firewall-cmd.calls"))).split('\n', Qt::SkipEmptyParts))
            if (!L.startsWith("--state") && !L.startsWith("--get-"))
                R << L;
        return R;
    }
    // Finishes the log into undo.dat and decodes it in the order it was written. The file stays in
    // T's folder, so a second session can replay it afterwards.
    QList<TInstructionRecord> Undo()
    {
        T.S->FinishUndoLog(T.Path("undo.dat"));
        QByteArray B = ReadFile(T.Path("undo.dat"));
        QList<TInstructionRecord> R;
        // Records have a fixed size and no separator, so the file is cut at multiples of
        // kUndoRecordSize; an incomplete tail would be left out.
        for (int I = 0; I + kUndoRecordSize <= B.size(); I += kUndoRecordSize)
            R << DecodeUndoRecord(B.mid(I, kUndoRecordSize));
        // the log's own last record removes the log
        if (!R.isEmpty() && R.last().Instr == 200)
            R.removeLast();
        return R;
    }
};

// Runs one line as a script of its own and returns the failure text. An empty result means the
// line went through, so a comparison with an expected text then fails. State kept in T's session
// carries over from one call to the next.
QString Error(TTestSession& T, const QString& ALine)
{
    try {
        T.Run({ALine});
    } catch (const EInstallError& E) {
        return E.Text();
    }
    return QString();
}
} // namespace

TEST(InstallerFirewall, RulesGoToTheFirewallAndComeOffAgain)
{
    TTestSession T;
    TFirewallScope F(T);
    T.Run({"1000 \"Ormel\"",
        "1000 \"Ormel Server\" \"\" \"LocalPorts=8211,8212;RemoteAddresses=10.0.0.0/8;ProfilePrivate=On;ProfilePublic=On;\"",
        "1000 \"Out\" \"\" \"Direction=Out;LocalPorts=80;\"", "1003 \"Ormel Server\""});
    QStringList C = F.Changes();
    // An assertion rather than an expectation, because the indexing below would run past the end
    // of a shorter list.
    ASSERT_GE(C.size(), 8) << C.join('\n').toStdString();
    EXPECT_EQ(C[0], "--permanent|--add-rich-rule=rule protocol value=\"tcp\" accept|")
        << "no options: an inbound TCP allow rule in the default zone (all profiles)";
    EXPECT_EQ(C[1], "--reload|");
    // The second rule has two ports and two profiles, and each pair becomes a rich rule of its
    // own: 8211 and 8212, in home and in public, make four.
    EXPECT_EQ(C[2],
        "--permanent|--zone=home|--add-rich-rule=rule family=\"ipv4\" source address=\"10.0.0.0/8\" port port=\"8211\" "
        "protocol=\"tcp\" accept|")
        << "private is the home zone";
    EXPECT_TRUE(C.contains(
        "--permanent|--zone=public|--add-rich-rule=rule family=\"ipv4\" source address=\"10.0.0.0/8\" port port=\"8212\" "
        "protocol=\"tcp\" accept|"));
    EXPECT_FALSE(C.join('\n').contains("port=\"80\"")) << "an outbound rule is kept, not applied";
    EXPECT_TRUE(
        T.Ui.Log.filter(QRegularExpression("Правило записано, но не применено: .*входящие.*\\(пропущено\\)")).size() == 1);
    int Disabled = int(C.filter("--remove-rich-rule").size());
    EXPECT_EQ(Disabled, 4) << "disabling takes off the rule's four rich rules (two ports, two zones)";
    auto U = F.Undo();
    // Three records for the three 1000 lines, in script order; the 1003 line that disables a rule
    // adds none. Index 1 is therefore the record that deletes "Ormel Server".
    ASSERT_EQ(U.size(), 3);
    EXPECT_EQ(U[1].Instr, 1001);
    EXPECT_EQ(U[1].Param1, "Ormel Server");
    // the uninstaller removes what the installation made; the disabled rule has nothing left applied
    TTestSession R;
    TFirewallScope G(R);
    qputenv("ORMEL_INSTALLER_FIREWALL", QFile::encodeName(T.Path("firewall.ini")));
    R.S->ReplayUndoLog(T.Path("undo.dat"));
    QStringList Removed = G.Changes().filter("--remove-rich-rule");
    // Of the three rules only "Ormel" is still applied: "Out" never reached the firewall and
    // "Ormel Server" was already taken off. Deleting those two must not call for a removal again.
    EXPECT_EQ(Removed, QStringList({"--permanent|--remove-rich-rule=rule protocol value=\"tcp\" accept|"}));
    EXPECT_THROW(R.Run({"1002 \"Ormel\""}), EInstallError) << "the rule is gone from the book";
}

TEST(InstallerFirewall, OptionErrorsAndScriptValuesThatWouldChangeTheRule)
{
    TTestSession T;
    TFirewallScope F(T);
    // Option values are case-sensitive: "in", "tcp" and "on" are refused, although "Out" and "On"
    // pass in the test above. The two #87 lines carry a quote inside the value, which would end
    // the quoted port or address in the rich rule and turn the rest into rule text.
    struct {
        const char* Line;
        const char* Text;
    } Cases[] = {
        {"1000 \"R\" \"\" \"Direction=in;\"", "Параметры создания правила брандмауэра указаны неверно (Direction)"},
        {"1000 \"R\" \"\" \"Protocol=tcp;\"", "Параметры создания правила брандмауэра указаны неверно (Protocol)"},
        {"1000 \"R\" \"\" \"ProfilePublic=on;\"", "Параметры создания правила брандмауэра указаны неверно (ProfilePublic)"},
        {"1000 \"R\" \"\" \"LocalPorts=80\\\" accept rule port=\\\"22;\"",
            "Не удалось создать правило брандмауэра \"R\". Доп. информация: #87 Неверно указан порт"},
        {"1000 \"R\" \"\" \"LocalPorts=80;RemoteAddresses=1.2.3.4\\\" accept;\"",
            "Не удалось создать правило брандмауэра \"R\". Доп. информация: #87 Неверно указан адрес"},
        {"1004 \"all\"", "Тип профиля брандмауэра указан не верно"},
        {"1050 \"P\" \"http\"", "Неверное значение номера порта"},
        {"1052 \"80\" \"tcp\"", "Неверное значение номера протокола"},
        {"1001 \"никогда не было\"", "Правило брандмауэра \"никогда не было\" не найдено"},
    };
    // Only the start of the text is compared, so details may follow it. The second call to Error
    // runs only when the check fails, to show what came instead.
    for (const auto& C : Cases)
        EXPECT_TRUE(Error(T, QString::fromUtf8(C.Line)).startsWith(QString::fromUtf8(C.Text)))
            << C.Line << " → " << Error(T, QString::fromUtf8(C.Line)).toStdString();
    EXPECT_TRUE(F.Changes().isEmpty()) << "nothing reached the firewall";
}

TEST(InstallerFirewall, ProfilesPortsAndPrograms)
{
    TTestSession T;
    TFirewallScope F(T);
    // Turns a condition into a word. If it holds, the jump goes to the label "yes" and logs "yes";
    // otherwise the run falls through, logs "no" and stops at -3. The log grows over the calls, so
    // only its last entry counts.
    auto Went = [&](const QString& ALine) {
        T.Run({ALine, "-11 \"no\"", "-3", "-23 \"yes\"", "-11 \"yes\""});
        return T.Ui.Log.last();
    };
    EXPECT_EQ(Went("1004 \"PRIVATE\" \"\" \"IfTrue=yes;\""), "yes");
    EXPECT_EQ(Went("1004 \"DOMAIN\" \"\" \"IfTrue=yes;\""), "no") << "the work zone is not active";
    EXPECT_EQ(Went("1004 \"ALL\" \"\" \"IfTrue=yes;\""), "no");
    EXPECT_EQ(Went("1004 \"ANY\" \"\" \"IfTrue=yes;\""), "yes");
    EXPECT_EQ(Went("1056 \"\" \"\" \"IfTrue=yes;\""), "yes") << "the default zone is active";

    // The same port is added twice and the same program twice. The second port line has no ReWrite
    // and is skipped with a message, while the second program line has ReWrite=Yes and replaces
    // the first entry.
    T.Run({"1050 \"Ormel\" \"8211\" \"Scope=0;\"", "1050 \"Ormel again\" \"8211\" \"Scope=0;\"",
        "1051 \"Клиент\" \"/opt/ormel/ormdesk\"", "1051 \"Клиент 2\" \"/opt/ormel/ormdesk\" \"ReWrite=Yes;Scope=2;\""});
    EXPECT_EQ(T.Ui.Log.filter("Правило не добавлено, поскольку оно уже существует").size(), 1);
    EXPECT_EQ(F.Changes().filter("--add-rich-rule=rule port port=\"8211\" protocol=\"tcp\" accept").size(), 1);
    QSettings Book(T.Path("firewall.ini"), QSettings::IniFormat);
    // The path is stored as hex because a slash in a QSettings key separates groups, and the path
    // would otherwise be split into nested ones.
    QString Key = "Programs/" + QString::fromLatin1(QByteArray("/opt/ormel/ormdesk").toHex());
    EXPECT_EQ(Book.value(Key + "/Name").toString(), "Клиент 2") << "rewrite replaced the program entry";
    EXPECT_EQ(Book.value(Key + "/Scope").toInt(), 2);
    auto U = F.Undo();
    ASSERT_EQ(U.size(), 4) << "an existing port entry still writes its undo record";
    EXPECT_EQ(U[0].Instr, 1054);
    EXPECT_EQ(U[0].Param1, "8211");
    // The script named no protocol, so the record carries the default, 6, the protocol number of
    // TCP. Together with the port it is what 1054 needs to find the entry.
    EXPECT_EQ(U[0].Param2, "6");
    EXPECT_EQ(U[3].Instr, 1055);
    EXPECT_EQ(U[3].Param1, "/opt/ormel/ormdesk");
    T.Run({"1052 \"8211\" \"6\" \"Enable=No;\"", "1054 \"8211\" \"6\"", "1055 \"/opt/ormel/ormdesk\""});
    EXPECT_EQ(F.Changes().filter("--remove-rich-rule=rule port port=\"8211\"").size(), 1)
        << "disabled, then removed: taken off once";
    // Book was loaded before the session's last changes, so it has to reread the file before its
    // keys are compared.
    Book.sync();
    EXPECT_TRUE(Book.allKeys().isEmpty()) << Book.allKeys().join(',').toStdString();
}

TEST(InstallerFirewall, WithoutTheServiceEveryInstructionIsSkipped)
{
    TTestSession T;
    TFirewallScope F(T, false);
    // "bad" is no profile name and 1055 names a program that was never added, yet neither fails:
    // the service is checked before the parameters. Four lines therefore give four skip messages.
    T.Run({"1000 \"Ormel\"", "1050 \"P\" \"80\"", "1004 \"bad\"", "1055 \"/x\""});
    EXPECT_EQ(T.Ui.Log.filter("Не запущена служба \"firewalld\" (пропущено)").size(), 4);
    EXPECT_TRUE(F.Changes().isEmpty());
    EXPECT_TRUE(F.Undo().isEmpty()) << "a skipped instruction writes no undo record";
}

namespace {
// Sends task files, unit files and systemctl calls into T's folder while it lives. As with the
// firewall scope, a later scope replaces these process-wide values, and a destructor clears them
// whichever scope set them.
struct TSchedulerScope {
    TTestSession& T;
    explicit TSchedulerScope(TTestSession& AT)
        : T(AT)
    {
        qputenv("ORMEL_INSTALLER_TASKDIR", QFile::encodeName(T.Path("tasks")));
        qputenv("ORMEL_INSTALLER_UNITDIR", QFile::encodeName(T.Path("units")));
        qputenv("ORMEL_INSTALLER_SYSTEMCTL", QFile::encodeName(FakeProgram(T, "systemctl", QString())));
        QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
        T.S->OpenUndoLog();
    }
    ~TSchedulerScope()
    {
        qunsetenv("ORMEL_INSTALLER_TASKDIR");
        qunsetenv("ORMEL_INSTALLER_UNITDIR");
        qunsetenv("ORMEL_INSTALLER_SYSTEMCTL");
    }
};
} // namespace

TEST(InstallerScheduler, ADailyTaskBecomesATimerAndTheUninstallerRemovesIt)
{
    TTestSession T;
    TSchedulerScope Sc(T);
    // The order matters: 1100 connects, 1102 starts a pending task, the lines up to 1118 fill it
    // in, and 1119 saves it under a name. Only then do the task file and the units exist.
    T.Run({"1100 \"локальный\"", "1102", "1103 \"Резервная копия\" \"\" \"Author=Отдел;\"",
        "1104 \"/opt/ormel/backup\" \"\" \"Arguments=--all;WorkingDirectory=/var/tmp;\"",
        "1109 \"2027-01-01T08:30:00\" \"\" \"StartBoundary=2026-01-01T00:00:00;RandomDelay=PT5M;\"", "1118",
        "1119 \"Ormel backup\"", "1101"});
    QString Task = QString::fromUtf8(ReadFile(T.Path("tasks/Ormel backup.task")));
    EXPECT_TRUE(Task.contains("<StartBoundary>2027-01-01T08:30:00</StartBoundary>")) << "Param1 overrides the option";
    EXPECT_TRUE(Task.contains("<Author>Отдел</Author>"));
    // No line of the script gives a priority, so 7 is the default that gets written.
    EXPECT_TRUE(Task.contains("<Priority>7</Priority>")) << Task.toStdString();
    QString Timer = QString::fromUtf8(ReadFile(T.Path("units/ormel-task-Ormel_backup.timer")));
    // The task keeps its name with the space, while the unit names use an underscore. Of the start
    // 2027-01-01T08:30:00 only the time goes into the calendar, with a star for each part of the
    // date, and the delay PT5M becomes 5min.
    EXPECT_TRUE(Timer.contains("OnCalendar=*-*-* 08:30:00\n")) << Timer.toStdString();
    EXPECT_TRUE(Timer.contains("RandomizedDelaySec=5min\n"));
    QString Service = QString::fromUtf8(ReadFile(T.Path("units/ormel-task-Ormel_backup.service")));
    EXPECT_TRUE(Service.contains("ExecStart=\"/opt/ormel/backup\" --all\n")) << Service.toStdString();
    EXPECT_TRUE(Service.contains("WorkingDirectory=/var/tmp\n"));
    EXPECT_TRUE(ReadFile(T.Path("systemctl.calls")).contains("--user|enable|--now|ormel-task-Ormel_backup.timer|"));
    if (QFileInfo::exists("/usr/bin/systemd-analyze")) {
        QProcess P;
        P.start("/usr/bin/systemd-analyze", {"verify", "--man=no", T.Path("units/ormel-task-Ormel_backup.timer")});
        P.waitForFinished(30000);
        // Only unknown keys are looked for. The exit code is not tested, so a complaint that
        // /opt/ormel/backup does not exist cannot fail the test.
        EXPECT_FALSE(P.readAllStandardError().contains("Unknown")) << "the units' keys are systemd's";
    }
    T.S->FinishUndoLog(T.Path("undo.dat"));
    QByteArray B = ReadFile(T.Path("undo.dat"));
    QList<int> Codes;
    QStringList Params;
    for (int I = 0; I + kUndoRecordSize <= B.size(); I += kUndoRecordSize) {
        auto R = DecodeUndoRecord(B.mid(I, kUndoRecordSize));
        Codes << R.Instr;
        Params << R.Param1;
    }
    // A replay goes backwards, so below the closing 200 the records read as connect (1100), select
    // the root folder (1120), delete the task (1122) and disconnect (1101). Each step finds the
    // connection or folder it needs.
    EXPECT_EQ(Codes, QList<int>({1101, 1122, 1120, 1100, 200})) << "the log's own record last";
    EXPECT_EQ(Params[1], "Ormel backup");
    EXPECT_EQ(Params[2], "\\");
    TTestSession R;
    TSchedulerScope Sr(R);
    // Sr has pointed both folders at R's own, so they are set back to T's, where the files to
    // delete are. Done before Sr, this would be overwritten.
    qputenv("ORMEL_INSTALLER_TASKDIR", QFile::encodeName(T.Path("tasks")));
    qputenv("ORMEL_INSTALLER_UNITDIR", QFile::encodeName(T.Path("units")));
    R.S->ReplayUndoLog(T.Path("undo.dat"));
    EXPECT_FALSE(QFileInfo::exists(T.Path("tasks/Ormel backup.task")));
    EXPECT_FALSE(QFileInfo::exists(T.Path("units/ormel-task-Ormel_backup.timer")));
    EXPECT_FALSE(QFileInfo::exists(T.Path("units/ormel-task-Ormel_backup.service")));
}

TEST(InstallerScheduler, StepsNeedAConnectionAndAPendingTask)
{
    TTestSession T;
    TSchedulerScope Sc(T);
    // Nothing is connected or pending yet. The first six lines work on the pending task and
    // complain about that; the last three work on the scheduler itself and complain about the
    // connection.
    struct {
        const char* Line;
        const char* Text;
    } Missing[] = {
        {"1103 \"d\"", "Не удалось сохранить регистрационные данные задания (задание не создано)"},
        {"1104 \"/bin/true\"", "Не удалось добавить действие в задание, поскольку задание не создано"},
        {"1110", "Не удалось добавить триггер в задание, поскольку задание не создано"},
        {"1118", "Не удалось настроить задание, поскольку задание не создано"},
        {"1127", "Не удалось настроить задание, поскольку задание не создано"},
        {"1119 \"x\"", "Не удалось сохранить задание, поскольку задание не создано"},
        {"1122 \"x\"", "Не удалось удалить задачу из планировщика заданий. Необходимо наличие подключения."},
        {"1123 \"x\"", "Не удалось проверить существование задачи в планировщике заданий. Необходимо наличие подключения."},
        {"1124 \"x\"", "Не удалось создать папку в планировщике заданий. Необходимо наличие подключения."},
    };
    for (const auto& C : Missing)
        EXPECT_EQ(Error(T, QString::fromUtf8(C.Line)), QString::fromUtf8(C.Text)) << C.Line;
    // Connection and pending task live in the session, not in the script, so they are still there
    // for the separate runs below. That is why another 1102 is refused.
    T.Run({"1100", "1102"});
    EXPECT_EQ(Error(T, "1102"),
        "Ошибка при создании задания! Нельзя создать новое задание для планировщика заданий, пока не сохранено "
        "предыдущее.");
    EXPECT_FALSE(Error(T, "1124 \"..\"").isEmpty()) << "a folder name may not leave the scheduler's folder";
    // The task does not exist, so IfFalse jumps to the fourth line. Had it been found, -4 would
    // raise an error and end the test.
    T.Run({"1123 \"нет такой\" \"\" \"IfFalse=4;\"", "-4 \"found\"", "-3", "-11 \"not found\""});
    EXPECT_EQ(T.Ui.Log.last(), "not found");
}

TEST(InstallerScheduler, TriggersFoldersAndImport)
{
    TTestSession T;
    TSchedulerScope Sc(T);
    // 1120 selects the folder that 1124 made, so 1119 saves into tasks/Ormel. The selection also
    // outlasts this run, and the import further down lands in the same folder.
    T.Run({"1100", "1124 \"Ormel\"", "1120 \"\\Ormel\"", "1102", "1106 \"Заголовок\" \"Текст\"",
        "1113 \"\" \"\" \"Interval=PT1H;\"", "1117 \"\" \"\" \"StateChange=0;UserId=ivanov;\"", "1119 \"Напоминание\""});
    QString Task = QString::fromUtf8(ReadFile(T.Path("tasks/Ormel/Напоминание.task")));
    // The type number is no fixed distance from the instruction code: 1113 writes type 6 and 1117
    // writes type 11.
    EXPECT_TRUE(Task.contains("<Trigger Type=\"6\">\n")) << Task.toStdString();
    EXPECT_TRUE(Task.contains("<Trigger Type=\"11\">")) << "the session state trigger is type 11";
    EXPECT_TRUE(Task.contains("<Repetition.Interval>PT1H</Repetition.Interval>"));
    EXPECT_TRUE(Task.contains("<UserId>ivanov</UserId>"));
    EXPECT_FALSE(Task.contains("StateChange")) << "StateChange 0 leaves it unset";
    EXPECT_FALSE(T.Ui.Log.filter("Задача записана, но не передана планировщику systemd (пропущено)").isEmpty())
        << "a message on idle: nothing for systemd";
    QStringConverter::Encoding E = QStringConverter::Utf16LE;
    // The source is UTF-16 with a byte order mark and bare LF line ends. The stored task is read
    // back as UTF-8, so the import has to decode it and write it anew, not copy the bytes.
    QStringEncoder Enc(E, QStringConverter::Flag::WriteBom);
    WriteFile(T.Path("task.xml"),
        QByteArray(Enc(QStringLiteral("<Task>\n<RegistrationInfo><URI>\\Другое имя</URI></RegistrationInfo>\n</Task>\n"))));
    T.Run({QStringLiteral("1126 \"Импорт\" \"%1\"").arg(T.Path("task.xml"))});
    QString Imported = QString::fromUtf8(ReadFile(T.Path("tasks/Ormel/Импорт.task")));
    EXPECT_EQ(Imported, "<Task>\r\n<RegistrationInfo><URI>\\Другое имя</URI></RegistrationInfo>\r\n</Task>\r\n")
        << "registered under Param1, the lines joined with CR LF";
    T.Run({"1125 \"\\Ormel\" \"\" \"IfTrue=3;\"", "-4 \"folder missing\"", "1123 \"Импорт\" \"\" \"IfTrue=5;\"",
        "-4 \"task missing\"", "-11 \"both there\""});
    EXPECT_EQ(T.Ui.Log.last(), "both there");
}

// The instruction families against a temporary folder; a failed step rolls back through the undo log.
#include "InstallerTestKit.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <unistd.h>

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
// runs a script with the undo log open, then replays the log as a removal would
void RunAndRollBack(TTestSession& T, const QStringList& AScript, bool AExpectFailure)
{
    // The log is finished whether or not the script failed, so a script that broke off still
    // leaves the records its replay needs. EInstallError alone counts as a failure; another
    // exception leaves the function before the replay. Mode is set to 1 before the replay, as for
    // a removal.
    QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
    T.S->OpenUndoLog();
    bool Failed = false;
    try {
        T.Run(AScript);
    } catch (const EInstallError&) {
        Failed = true;
    }
    EXPECT_EQ(Failed, AExpectFailure);
    T.S->FinishUndoLog(T.Path("undo.dat"));
    T.S->Mode = 1;
    T.S->ReplayUndoLog(T.Path("undo.dat"));
}
} // namespace

TEST(InstallerFiles, FailedScriptRollsBackToTheStateBefore)
{
    TTestSession T;
    WriteFile(T.Path("work/keep.txt"), "keep");
    WriteFile(T.Path("work/src/a.txt"), "A");
    WriteFile(T.Path("work/src/sub/b.txt"), "B");
    WriteFile(T.Path("work/old.txt"), "old");
    auto Before = Snapshot(T.Path("work"));
    QString W = T.Path("work");
    // The steps lean on one another: a.txt goes into the folder made by the first line, and the
    // shortcut names a file inside the copy. The closing -4 raises the error once they are done.
    // In the replay new/deep can go only when a.txt and "one" have left it, since a folder with
    // something in it is not removed.
    RunAndRollBack(T,
        {QStringLiteral("101 \"%1/new/deep\"").arg(W), QStringLiteral("100 \"%1/new/deep/one\"").arg(W),
            QStringLiteral("104 \"%1/src\" \"%1/copy\"").arg(W),
            QStringLiteral("203 \"%1/src/a.txt\" \"%1/new/deep/a.txt\"").arg(W),
            QStringLiteral("204 \"%1/old.txt\" \"%1/renamed.txt\"").arg(W), QStringLiteral("105 \"%1/src\" \"%1/src2\"").arg(W),
            QStringLiteral("202 \"%1/new/App.lnk\" \"%1/copy/a.txt\"").arg(W), "-4 \"broken\""},
        true);
    EXPECT_EQ(Snapshot(T.Path("work")).keys(), Before.keys());
    EXPECT_EQ(Snapshot(T.Path("work")), Before);
}

TEST(InstallerFiles, UserFilesSurviveTheRemoval)
{
    TTestSession T;
    QString W = T.Path("work");
    QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
    T.S->OpenUndoLog();
    T.Run({QStringLiteral("100 \"%1\"").arg(W), QStringLiteral("100 \"%1/made\"").arg(W)});
    // user.txt is written after the script ran, so no undo record knows of it. The replay then
    // finds "made" not empty, logs the failure and goes on without throwing, and the file stays.
    WriteFile(T.Path("work/made/user.txt"), "mine");
    T.S->FinishUndoLog(T.Path("undo.dat"));
    T.S->Mode = 1;
    T.S->ReplayUndoLog(T.Path("undo.dat"));
    EXPECT_EQ(ReadFile(T.Path("work/made/user.txt")), "mine");
    EXPECT_FALSE(T.Ui.Log.filter("ОШИБКА: Не удалось удалить папку").isEmpty());
}

TEST(InstallerFiles, SearchesCountsAndNames)
{
    TTestSession T;
    WriteFile(T.Path("f/one.txt"), "1");
    WriteFile(T.Path("f/two.txt"), "2");
    WriteFile(T.Path("f/sub.txt/three.txt"), "3");
    QString F = T.Path("f");
    T.Run({QStringLiteral("113 \"%1\" \"*.txt\"").arg(F)});
    EXPECT_EQ(T.S->VarDir, "3");
    WriteFile(T.Path("only/x.bin"), "x");
    // VarDir is given a value first so that an empty result can be told from one never written.
    // With no folder found, IfFalse=3 goes to the third script line, counted from 1, which is the
    // -3, and "found" is stepped over.
    T.S->VarDir = "was";
    T.Run({QStringLiteral("110 \"%1\" \"*\" \"IfFalse=3;\"").arg(T.Path("only")), "-11 \"found\"", "-3"});
    EXPECT_EQ(T.S->VarDir, "") << "a folder with only files has no folder to find";
    EXPECT_TRUE(T.Ui.Log.filter("found").isEmpty());
    T.Run({QStringLiteral("206 \"%1\" \"*.txt\"").arg(F)});
    EXPECT_EQ(T.S->VarFile, "one.txt");
    // 207 takes the next match of the search that 206 began. It runs as a script of its own, so
    // the search has to live in the session and not in a single run.
    T.Run({"207"});
    EXPECT_EQ(T.S->VarFile, "two.txt");
    // NoExt takes off the last extension alone: "c.tar.gz" becomes "c.tar". The name goes to
    // VarFile, while the folder part that 109 cuts out goes to VarDir.
    T.Run({"209 \"/a/b/c.tar.gz\" \"\" \"NoExt=Yes;\""});
    EXPECT_EQ(T.S->VarFile, "c.tar");
    T.Run({"109 \"/a/b/c.txt\""});
    EXPECT_EQ(T.S->VarDir, "/a/b");
}

TEST(InstallerFiles, ShortcutIsADesktopEntry)
{
    TTestSession T;
    QDir().mkpath(T.Path("menu"));
    // The .lnk name in the script is turned into a .desktop file, and its base name becomes the
    // Name line. IconFile fills Icon, and Arguments follow the program in Exec.
    T.Run({QStringLiteral(
        "202 \"%1/Клиент.lnk\" \"/opt/app/ormdesk\" \"Arguments=--demo;Comment=Клиент;IconFile=/opt/app/ormdesk.png;\"")
               .arg(T.Path("menu"))});
    QString Text = QString::fromUtf8(ReadFile(T.Path("menu/Клиент.desktop")));
    EXPECT_TRUE(Text.startsWith("[Desktop Entry]\nType=Application\nName=Клиент\n"));
    EXPECT_TRUE(Text.contains("Exec=/opt/app/ormdesk --demo\n"));
    EXPECT_TRUE(Text.contains("Icon=/opt/app/ormdesk.png\n"));
    // An IconID that is no number is an error, while Mode=Skip is a quiet way out: the script runs
    // through and no file appears.
    EXPECT_THROW(T.Run({QStringLiteral("202 \"%1/Третий.lnk\" \"/opt/app/ormdesk\" \"IconID=первый;\"").arg(T.Path("menu"))}),
        EInstallError);
    T.Run({QStringLiteral("202 \"%1/Другой.lnk\" \"/opt/app/ormdesk\" \"Mode=Skip;\"").arg(T.Path("menu"))});
    EXPECT_FALSE(QFile::exists(T.Path("menu/Другой.desktop")));
    ExpectValidDesktopEntry(T.Path("menu/Клиент.desktop"));
}

TEST(InstallerSettings, RegistryWritesAndReplays)
{
    TTestSession T;
    QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
    T.S->OpenUndoLog();
    // The lines build on one another: 600 opens the registry, 602 picks the root, 603 makes the
    // key and 605 makes it current, after which 607 and 615 name the value alone. The second 607
    // asks for 9999, but 8261 is already there.
    T.Run({"600", "602 \"HKEY_LOCAL_MACHINE\"", "603 \"Software\\Ormel\"", "605 \"Software\\Ormel\"", "607 \"Port\" \"8261\"",
        "607 \"Port\" \"9999\" \"ReWrite=No;\"", "615 \"Port\"", "601"});
    EXPECT_EQ(T.S->VarReg, "8261") << "ReWrite=No keeps the value there";
    EXPECT_TRUE(T.S->Registry->ValueExists("HKEY_LOCAL_MACHINE\\Software\\Ormel", "Port"));
    EXPECT_THROW(T.Run({"600", "602 \"HKEY_NOWHERE\""}), EInstallError);
    T.S->FinishUndoLog(T.Path("undo.dat"));
    T.S->Mode = 1;
    // The failed script above ran its 600 and has no 601, so the flag is cleared by hand to let
    // the replay start from a closed registry.
    T.S->Family.RegOpen = false;
    T.S->ReplayUndoLog(T.Path("undo.dat"));
    EXPECT_FALSE(T.S->Registry->KeyExists("HKEY_LOCAL_MACHINE\\Software\\Ormel"));
}

TEST(InstallerSettings, KeysGoToFilesAndBack)
{
    TTestSession T;
    QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
    T.S->OpenUndoLog();
    const QString File = T.Path("ormel.key");
    const QString Ormel = "HKEY_CURRENT_USER\\Software\\Ormel";
    // Doubled and leading backslashes in the script name the same keys as the plain form, and
    // without a 602 the root is HKEY_CURRENT_USER. The file is saved while X is 1; X then becomes
    // 2 and Y is added, so that 611 has one value to put back and one to take away. 612 builds a
    // second key from the same file.
    T.Run({"600", "603 \"Software\\\\Ormel\\\\Sub\"", "605 \"Software\\\\Ormel\"", "607 \"Port\" \"8268\"",
        "605 \"\\\\Software\\\\Ormel\\\\Sub\"", "607 \"X\" \"1\"",
        QStringLiteral("610 \"\\\\Software\\\\Ormel\" \"%1\"").arg(File), "607 \"X\" \"2\"", "607 \"Y\" \"new\"",
        QStringLiteral("611 \"\\\\Software\\\\Ormel\" \"%1\"").arg(File),
        QStringLiteral("612 \"Software\\\\Copy\" \"%1\"").arg(File)});
    auto& R = *T.S->Registry;
    EXPECT_EQ(R.Value(Ormel + "\\Sub", "X"), "1") << "the restore put the saved value back";
    EXPECT_FALSE(R.ValueExists(Ormel + "\\Sub", "Y")) << "and took the later one away";
    EXPECT_EQ(R.Value(Ormel, "Port"), "8268");
    EXPECT_EQ(R.Value("HKEY_CURRENT_USER\\Software\\Copy\\Sub", "X"), "1");
    EXPECT_EQ(R.Value("HKEY_CURRENT_USER\\Software\\Copy", "Port"), "8268");
    // a missing key or file: skipped when asked, else the error
    struct {
        // An empty Error stands for a line that must pass without an exception. For 610 it is the
        // key that is missing, for 611 and 612 the file.
        QString Line, Error;
    } Missing[] = {{"610 \"\\\\Software\\\\None\" \"/x\" \"SkipIfNotExists=Yes;\"", QString()},
        {"610 \"\\\\Software\\\\None\" \"/x\"",
            "Не удалось экспортировать ключ реестра в файл. Ключ для экспорта не существует."},
        {"611 \"\\\\Software\\\\Ormel\" \"/no/file\" \"SkipIfNotExists=Yes;\"", QString()},
        {"611 \"\\\\Software\\\\Ormel\" \"/no/file\"", "Не удалось восстановить ключ реестра из файла. Файл не существует."},
        {"612 \"Software\\\\Other\" \"/no/file\"", "Не удалось создать ключ реестра из файла (/no/file)"}};
    for (const auto& C : Missing) {
        try {
            T.Run({C.Line});
            EXPECT_TRUE(C.Error.isEmpty()) << C.Line.toStdString();
            EXPECT_TRUE(T.Ui.Log.last().endsWith("не найден (пропущено)")) << T.Ui.Log.last().toStdString();
        } catch (const EInstallError& E) {
            EXPECT_EQ(E.Text(), C.Error) << C.Line.toStdString();
        }
    }
    EXPECT_EQ(R.Value(Ormel + "\\Sub", "X"), "1") << "a skipped restore leaves the key";
    T.Run({"601"});
    T.S->FinishUndoLog(T.Path("undo.dat"));
    T.S->Mode = 1;
    T.S->ReplayUndoLog(T.Path("undo.dat"));
    EXPECT_FALSE(R.KeyExists("HKEY_CURRENT_USER\\Software\\Copy")) << "the key made from the file goes with the removal";
    EXPECT_FALSE(R.KeyExists(Ormel + "\\Sub"));
}

TEST(InstallerSettings, IniFileKeepsOtherLines)
{
    TTestSession T;
    QString Ini = T.Path("a.ini");
    WriteFile(Ini, "; a comment\n[Login]\nUser=old\n\n[Other]\nX=1\n");
    // Section and key names match without regard to case: "login" finds [Login] and "src" finds
    // Src. 806 leaves "abc" in VarIni, and the write with FromBuf=Yes takes its value from there,
    // so the read has to come before it; the last 806 then replaces the buffer with its default.
    T.Run({QStringLiteral("800 \"%1\"").arg(Ini), "802 \"login\"", "803 \"Src\" \"abc\"", "806 \"src\"", "802 \"Other\"",
        "803 \"Copy\" \"\" \"FromBuf=Yes;\"", "803 \"X\" \"2\" \"ReWrite=No;\"", "806 \"Missing\" \"\" \"DefaultValue=dflt;\""});
    EXPECT_EQ(T.S->VarIni, "dflt");
    // A new key goes in after the last key of its section and before the blank line, and X keeps
    // its 1 because of ReWrite=No.
    EXPECT_EQ(ReadFile(Ini), "; a comment\n[Login]\nUser=old\nSrc=abc\n\n[Other]\nX=1\nCopy=abc\n");
    // There is no new 800 or 802: the file and the section "Other" are still current from the run
    // before. Removing [Login] takes its keys and the blank line behind them along. 807 then finds
    // no such section, so IfTrue is not followed and "gone" is logged.
    T.Run({"805 \"X\"", "804 \"Login\"", "807 \"Login\" \"\" \"IfTrue=3;\"", "-11 \"gone\"", "-3"});
    EXPECT_EQ(T.Ui.Log.last(), "gone");
    EXPECT_EQ(ReadFile(Ini), "; a comment\n[Other]\nCopy=abc\n");
    TTestSession U;
    // Two orders are refused: choosing a section before a file is opened, and writing a key before
    // a section is chosen.
    EXPECT_THROW(U.Run({"802 \"x\""}), EInstallError);
    EXPECT_THROW(U.Run({QStringLiteral("800 \"%1\"").arg(Ini), "803 \"k\" \"v\""}), EInstallError);
}

TEST(InstallerProcesses, ProgramsServicesAndKills)
{
    TTestSession T;
    // The exit code goes to VarFile as text, and 3 counts as false, so the script continues at its
    // fifth line, past the -3 that closes the "true" part.
    T.Run({"210 \"sh\" \"-c \\\"exit 3\\\"\" \"IfTrue=3;IfFalse=5;\"", "-11 \"none\"", "-11 \"true\"", "-3", "-11 \"false\""});
    EXPECT_EQ(T.S->VarFile, "3");
    EXPECT_EQ(T.Ui.Log.last(), "false");
    // systemctl stand-in: remembers its calls, every unit runs
    QString Fake = T.Path("systemctl");
    WriteFile(Fake,
        QStringLiteral("#!/bin/sh\necho \"$@\" >> %1\ncase \" $* \" in *\" is-active \"*) echo active ;; esac\nexit 0\n")
            .arg(T.Path("calls"))
            .toUtf8());
    QFile::setPermissions(Fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    // Both variables belong to the whole test process and are unset again further down, so that
    // later tests are not led to this session's folder.
    qputenv("ORMEL_INSTALLER_SYSTEMCTL", QFile::encodeName(Fake));
    qputenv("ORMEL_INSTALLER_UNITDIR", QFile::encodeName(T.Path("units")));
    // the program in a folder with a blank, as /opt/Мой сервер would be
    const QString Program = T.Path("app dir/ormhost");
    WriteFile(Program, "#!/bin/sh\n");
    QFile::setPermissions(Program, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    // an account that is there is taken as it is (the package's own is made by the package test)
    T.Run(
        {QStringLiteral("500 \"ormhost\" \"%1 --no-gui\" \"DisplayName=Сервер;User=nobody;\"").arg(Program), "502 \"ormhost\""});
    // root has no user service manager: its units are the system's
    const QString Scope = geteuid() == 0 ? QString() : QStringLiteral("--user ");
    // The comparison is with the whole file: 500 itself calls nothing, and 502 asks for the state
    // once and stops there because the answer is "active".
    EXPECT_EQ(ReadFile(T.Path("calls")), (Scope + "is-active ormhost.service\n").toUtf8()) << "a running unit gets no start";
    QString Unit = QString::fromUtf8(ReadFile(T.Path("units/ormhost.service")));
    // The path comes unquoted with a blank in it, yet the quotes must close right after the
    // program: systemd splits ExecStart at blanks, and --no-gui has to stay an argument of its
    // own.
    EXPECT_TRUE(Unit.contains(QStringLiteral("ExecStart=\"%1\" --no-gui\n").arg(Program))) << Unit.toStdString();
    EXPECT_EQ(Unit.contains("User=nobody\n"), geteuid() == 0) << "only a system unit names its account";
    ExpectValidUnit(T.Path("units/ormhost.service"));
    // a program the script quoted itself, arguments with blanks and a specifier sign, an environment value
    T.Run({QStringLiteral(
        "500 \"second\" \"\\\"%1\\\" --ini \\\"%2/a b%%.ini\\\"\" \"Environment=ORMEL_STATE_DIR=%2/st ate|PGPORT=5433;\"")
               .arg(Program, T.Path("app dir"))});
    Unit = QString::fromUtf8(ReadFile(T.Path("units/second.service")));
    // Qt's arg leaves "%%" as it stands, so the script held two percent signs. The unit must hold
    // four, because systemd reads "%%" as one. The "|" in Environment parts two variables, which
    // get a line each, quoted as a whole because a value may have a blank, as the first one does.
    EXPECT_TRUE(Unit.contains(QStringLiteral("ExecStart=\"%1\" --ini \"%2/a b%%%%.ini\"\n").arg(Program, T.Path("app dir"))))
        << Unit.toStdString();
    EXPECT_TRUE(Unit.contains(QStringLiteral("Environment=\"ORMEL_STATE_DIR=%1/st ate\"\n").arg(T.Path("app dir"))))
        << Unit.toStdString();
    EXPECT_TRUE(Unit.contains("Environment=\"PGPORT=5433\"\n")) << Unit.toStdString();
    ExpectValidUnit(T.Path("units/second.service"));
    qunsetenv("ORMEL_INSTALLER_SYSTEMCTL");
    qunsetenv("ORMEL_INSTALLER_UNITDIR");
    // a sleeper of its own name: ending every "sleep" would end other people's on a shared machine
    QString Sleeper = QStringLiteral("ormel-sleeper-%1").arg(QCoreApplication::applicationPid());
    ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable("sleep"), T.Path(Sleeper)));
    QFile::setPermissions(T.Path(Sleeper), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QProcess Sleep;
    Sleep.start(T.Path(Sleeper), {"300"});
    ASSERT_TRUE(Sleep.waitForStarted());
    T.Run({QStringLiteral("300 \"%1\"").arg(Sleeper)});
    // The sleeper would run for 300 seconds, so its end within 5 shows that the instruction
    // stopped it.
    EXPECT_TRUE(Sleep.waitForFinished(5000));
}

TEST(InstallerProcesses, ServiceStartWaitsForItsStateWithinTheTimeOut)
{
    TTestSession T;
    // a unit that never becomes active
    QString Fake = T.Path("systemctl");
    WriteFile(Fake, QStringLiteral("#!/bin/sh\ncase \" $* \" in *\" is-active \"*) echo inactive ;; esac\nexit 0\n").toUtf8());
    QFile::setPermissions(Fake, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    qputenv("ORMEL_INSTALLER_SYSTEMCTL", QFile::encodeName(Fake));
    qputenv("ORMEL_INSTALLER_UNITDIR", QFile::encodeName(T.Path("units")));
    // The unit file is written by hand so that the service counts as installed; "none" further
    // down has no such file and is treated as missing.
    WriteFile(T.Path("units/ormhost.service"), "[Unit]\n");
    try {
        T.Run({"502 \"ormhost\" \"\" \"Wait=Yes;TimeOut=0;\""});
        ADD_FAILURE() << "a stopped unit with Wait and TimeOut 0 fails at the first check";
    } catch (const EInstallError& E) {
        EXPECT_EQ(E.Text(), "Время ожидания смены состояния службы истекло.");
    }
    T.Run({"502 \"ormhost\""});
    EXPECT_TRUE(T.Ui.Errors.isEmpty()) << "without Wait the start is only asked for";
    // a control code that is no number fails before the action's log line; a missing service with
    // IgnoreErrors is left alone after its first line, without it is an error
    const qsizetype Lines = T.Ui.Log.size();
    EXPECT_THROW(T.Run({"509 \"ormhost\" \"x\""}), EInstallError);
    EXPECT_EQ(T.Ui.Log.size(), Lines);
    T.Run({"503 \"none\" \"\" \"IgnoreErrors=Yes;\""});
    EXPECT_EQ(T.Ui.Log.last(), "Остановка службы \"none\"");
    EXPECT_THROW(T.Run({"503 \"none\""}), EInstallError);
    // IfTrue=3 would lead to the -3, so "stopped" is logged only if the answer for a missing
    // service is false.
    T.Run({"506 \"none\" \"\" \"IfTrue=3;\"", "-11 \"stopped\"", "-3"});
    EXPECT_TRUE(T.Ui.Log.contains("Cлужбa не установлена"));
    EXPECT_EQ(T.Ui.Log.last(), "stopped");
    // marking for deletion takes the unit away
    T.Run({"508 \"ormhost\""});
    EXPECT_FALSE(QFile::exists(T.Path("units/ormhost.service")));
    EXPECT_EQ(T.Ui.Log.last(), "...служба успешно помечена для удаления");
    qunsetenv("ORMEL_INSTALLER_UNITDIR");
    qunsetenv("ORMEL_INSTALLER_SYSTEMCTL");
    // The log line is already written when the error comes, so the log still tells which file was
    // meant and for which word size.
    EXPECT_THROW(T.Run({"0 \"/no/such/library.so\" \"\" \"Arh=64;\""}), EInstallError);
    EXPECT_TRUE(T.Ui.Log.contains("Регистрация файла /no/such/library.so (64-разрядная) (пропущено)"));
}

TEST(InstallerSystem, SkippedStepsAndEnvironment)
{
    TTestSession T;
    QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
    T.S->OpenUndoLog();
    // no firewall service answers here
    qputenv("ORMEL_INSTALLER_FIREWALLCMD", QFile::encodeName(T.Path("no-such-firewall-cmd")));
    // None of these steps stops the script: the restore point and the firewall rule are logged as
    // skipped, and the lines after them still run. 709 sets the variable that 710 reads back into
    // VarWin.
    T.Run({"705 \"точка\" \"0\"", "1000 \"Ormel\" \"\" \"LocalPorts=8261;\"", "709 \"ORMEL_T\" \"v\"", "710 \"ORMEL_T\"",
        "-34 \"a-b-c\" \"\" \"OldValue=-;NewValue=+;\""});
    qunsetenv("ORMEL_INSTALLER_FIREWALLCMD");
    EXPECT_FALSE(T.Ui.Log.filter("пропущено, поскольку сервис не активирован").isEmpty());
    EXPECT_TRUE(T.Ui.Log.contains("Не запущена служба \"firewalld\" (пропущено)"));
    EXPECT_EQ(T.S->VarWin, "v");
    EXPECT_EQ(T.S->VarGlb, "a+b+c");
    T.S->FinishUndoLog(T.Path("undo.dat"));
    // The one record is the log's own, so 709 and -34 left none either.
    EXPECT_EQ(QFileInfo(T.Path("undo.dat")).size(), kUndoRecordSize) << "the skipped rule wrote no undo record";
}

TEST(InstallerArchives, PackAndUnpackRoundTrip)
{
    TTestSession T;
    WriteFile(T.Path("tree/a.txt"), "A");
    WriteFile(T.Path("tree/sub/b.txt"), QByteArray(100000, 'b'));
    T.Run({QStringLiteral("902 \"%1\" \"%2\" \"ArhType=ZIP;CompressMethod=1;\"").arg(T.Path("t.zip"), T.Path("tree")),
        QStringLiteral("900 \"%1\" \"%2\" \"ArhType=ZIP;\"").arg(T.Path("t.zip"), T.Path("back"))});
    EXPECT_EQ(Snapshot(T.Path("back")), Snapshot(T.Path("tree")));
    try {
        // Without ArhType the archive is a 7z. Level 6 is outside the range accepted here, and the
        // error has to name the level rather than come from somewhere else in the packing.
        T.Run({QStringLiteral("901 \"%1\" \"%2\" \"CompressLevel=6;\"").arg(T.Path("x.7z"), T.Path("tree/a.txt"))});
        ADD_FAILURE();
    } catch (const EInstallError& E) {
        EXPECT_TRUE(E.Text().contains("уровень сжатия вне допустимого диапазона")) << E.Text().toStdString();
    }
}

TEST(InstallerArchives, APasswordMethodAndFormatNameAreTaken)
{
    TTestSession T;
    WriteFile(T.Path("tree/a.txt"), "секрет");
    // a zip with a password opens only with it
    T.Run({QStringLiteral("902 \"%1\" \"%2\" \"ArhType=ZIP;Password=p;w;\"").arg(T.Path("p.zip"), T.Path("tree"))});
    EXPECT_FALSE(ReadFile(T.Path("p.zip")).contains("секрет")) << "the content is encrypted";
    EXPECT_THROW(
        T.Run({QStringLiteral("900 \"%1\" \"%2\" \"ArhType=ZIP;\"").arg(T.Path("p.zip"), T.Path("none"))}), EInstallError);
    // The Password option of the packing line ended at its first ";", so the password is "p" and
    // the "w" is no part of it; that is why "p" alone opens the archive.
    T.Run({QStringLiteral("900 \"%1\" \"%2\" \"ArhType=ZIP;Password=p;\"").arg(T.Path("p.zip"), T.Path("back"))});
    EXPECT_EQ(ReadFile(T.Path("back/a.txt")), "секрет");
    // a lower-case name is none of the list and packs as 7z; a method by number
    const struct {
        const char* Options;
        const char* Magic; // nullptr: refused
    } Cases[] = {{"ArhType=zip;", "7z\xBC\xAF"}, {"ArhType=ZIP;CompressMethod=0;", "PK"}, {"CompressMethod=2;", "7z\xBC\xAF"},
        {"CompressMethod=5;", nullptr}, {"ArhType=ZIP;CompressMethod=3;", nullptr}, {"ArhType=GZIP;", "\x1F\x8B"},
        {"ArhType=7Z;Password=x;", nullptr}};
    // The table pins which methods go with which format: 2 is taken by 7z and 5 is not, 0 is taken
    // by ZIP and 3 is not. A password is refused for 7Z. The leading bytes of the result are
    // enough to tell the formats apart.
    for (const auto& C : Cases) {
        const QString Out = T.Path("out.bin");
        QFile::remove(Out);
        try {
            T.Run({QStringLiteral("901 \"%1\" \"%2\" \"%3\"").arg(Out, T.Path("tree/a.txt"), QLatin1String(C.Options))});
            ASSERT_TRUE(C.Magic) << C.Options;
            EXPECT_TRUE(ReadFile(Out).startsWith(C.Magic)) << C.Options;
        } catch (const EInstallError& E) {
            EXPECT_FALSE(C.Magic) << C.Options << ": " << E.Text().toStdString();
        }
    }
}

TEST(InstallerArchives, EntriesLeavingTheTargetAreRefused)
{
    TTestSession T;
    WriteFile(T.Path("x.txt"), "x");
    // Seen from "evil", "../x.txt" is the file written above, so the packer has a real file to
    // read while the entry's name keeps its "..".
    QDir().mkpath(T.Path("evil"));
    // an archive whose entry climbs out of the target folder
    PackToArchive(T.Path("e.tar"), T.Path("evil"), {"../x.txt"}, "tar", -1);
    EXPECT_THROW(ExtractArchiveTo(T.Path("e.tar"), T.Path("out")), EInstallError);
    EXPECT_FALSE(QFileInfo::exists(T.Path("out/x.txt")));
}

TEST(InstallerFiles, AFolderForEveryoneIsReadAndRunByAllAndWrittenByItsOwnerAlone)
{
    // On Unix Qt reports the User flags for the current user next to the Owner ones, so a folder
    // owned by the test's account shows both sets and both have to be expected.
    const QFile::Permissions Owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
        | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    const QFile::Permissions All
        = Owner | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    // Without the option the result is the same as for Yes. No gives the narrow rights even with
    // UserID 1, and Auto goes by UserID: 1 opens the folder to everyone, 0 keeps it to its owner.
    const struct {
        const char* Option;
        int UserID;
        QFile::Permissions Expected;
    } Cases[]
        = {{"ForAll=Yes;", 0, All}, {"", 0, All}, {"ForAll=No;", 1, Owner}, {"ForAll=Auto;", 1, All}, {"ForAll=Auto;", 0, Owner}};
    for (const auto& C : Cases) {
        TTestSession T;
        const QString D = T.Path("prog");
        QDir().mkpath(D);
        T.S->InstSettings.UserID = C.UserID;
        T.Run({QStringLiteral("107 \"%1\" \"\" \"%2\"").arg(D, QLatin1String(C.Option))});
        EXPECT_EQ(QFileInfo(D).permissions(), C.Expected) << C.Option << " user " << C.UserID;
    }
}

TEST(InstallerSettings, WrittenValuesAreConvertedByTheirTypeAndAFailedOneWritesNothing)
{
    // the registry's and the ini file's numberings of ValueType differ
    const struct {
        const char* Line;
        const char* Stored; // nullptr: the conversion error
    } Registry[] = {{"607 \"V\" \"abc\"", "abc"}, {"607 \"V\" \"true\" \"ValueType=3;\"", "1"},
        {"607 \"V\" \"FALSE\" \"ValueType=3;\"", "0"}, {"607 \"V\" \"7\" \"ValueType=3;\"", "1"},
        {"607 \"V\" \"8268\" \"ValueType=4;\"", "8268"}, {"607 \"V\" \"12a\" \"ValueType=4;\"", nullptr},
        {"607 \"V\" \"3.5\" \"ValueType=4;\"", nullptr}, {"607 \"V\" \"2027-01-01\" \"ValueType=5;\"", "46388"},
        {"607 \"V\" \"2027-01-01T12:00:00\" \"ValueType=6;\"", "46388.5"}, {"607 \"V\" \"12.5\" \"ValueType=9;\"", "125000"},
        {"607 \"V\" \"12.34567\" \"ValueType=9;\"", nullptr}, {"607 \"V\" \"x\" \"ValueType=99;\"", ""}};
    // Type 3 takes words in either case and numbers, 7 becoming 1; type 4 refuses 3.5 as well as
    // "12a". Dates are stored as days counted from 30 December 1899: 2027-01-01 is 46388, and noon
    // adds .5. Type 9 stores the value times 10000, so 12.5 is 125000, and a fifth decimal is an
    // error. Type 99 writes nothing, so the read gives an empty text.
    for (const auto& C : Registry) {
        TTestSession T;
        QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
        T.S->OpenUndoLog();
        // three records before the value: the log's own, the opening's and the key's
        T.Run({"600", "603 \"Software\\\\T\"", "605 \"Software\\\\T\""});
        // Finishing the log is what writes undo.dat, so the count is taken once per case, after
        // the value's line has run or failed. Records have a fixed size, and the file's length
        // divided by it is their number.
        auto Records = [&] {
            T.S->FinishUndoLog(T.Path("undo.dat"));
            return QFileInfo(T.Path("undo.dat")).size() / kUndoRecordSize;
        };
        try {
            T.Run({C.Line});
            ASSERT_TRUE(C.Stored) << C.Line;
            EXPECT_EQ(T.S->Registry->Value("HKEY_CURRENT_USER\\Software\\T", "V"), C.Stored) << C.Line;
            EXPECT_EQ(Records(), 5) << "the value's undo records, also for a type that writes nothing: " << C.Line;
        } catch (const EInstallError& E) {
            EXPECT_FALSE(C.Stored) << C.Line;
            EXPECT_EQ(E.Text(), "Не удалось записать параметр в реестр. Ошибка преобразования значения");
            EXPECT_EQ(Records(), 3) << "a failed conversion writes no undo record: " << C.Line;
        }
    }
    const struct {
        const char* Line;
        const char* Written; // nullptr: the conversion error; "" nothing written
    } Ini[] = {{"803 \"K\" \"42\" \"ValueType=2;\"", "K=42"}, {"803 \"K\" \"4x\" \"ValueType=2;\"", nullptr},
        {"803 \"K\" \"True\" \"ValueType=3;\"", "K=1"}, {"803 \"K\" \"x\" \"ValueType=8;\"", ""}};
    for (const auto& C : Ini) {
        TTestSession T;
        const QString File = T.Path("a.ini");
        try {
            T.Run({QStringLiteral("800 \"%1\"").arg(File), "802 \"S\"", C.Line});
            ASSERT_TRUE(C.Written) << C.Line;
            // An empty Written means that the type writes nothing; the file then must not exist at
            // all, since 800 and 802 alone do not create it.
            if (*C.Written) {
                EXPECT_TRUE(QString::fromUtf8(ReadFile(File)).contains(QLatin1String(C.Written))) << C.Line;
            } else {
                EXPECT_FALSE(QFileInfo::exists(File)) << C.Line;
            }
        } catch (const EInstallError& E) {
            EXPECT_FALSE(C.Written) << C.Line;
            EXPECT_EQ(E.Text(), "Не удалось записать параметр в ini-файл. Ошибка преобразования значения");
        }
    }
}

TEST(InstallerSettings, ARenameOntoAnExistingValueLosesNothingAndAClosedRegistryIsRefused)
{
    TTestSession T;
    T.Run({"600", "603 \"Software\\\\T\"", "605 \"Software\\\\T\"", "607 \"Old\" \"a\"", "607 \"New\" \"b\"",
        "609 \"Old\" \"New\""});
    auto& R = *T.S->Registry;
    EXPECT_EQ(R.Value("HKEY_CURRENT_USER\\Software\\T", "New"), "b");
    EXPECT_EQ(R.Value("HKEY_CURRENT_USER\\Software\\T", "Old"), "a");
    // The registry and the key are still open from the run before. With a free name the value
    // moves: "Third" gets "a" and "Old" is gone.
    T.Run({"609 \"Old\" \"Third\""});
    EXPECT_EQ(R.Value("HKEY_CURRENT_USER\\Software\\T", "Third"), "a");
    EXPECT_FALSE(R.ValueExists("HKEY_CURRENT_USER\\Software\\T", "Old"));
    // Each line meets a new session in which 600 has not run, so the error must be about the
    // closed registry and not about the root or the value named in the line.
    for (const char* Line : {"602 \"HKEY_LOCAL_MACHINE\"", "606", "613 \"\" \"\" \"Mode=1;\"", "607 \"V\" \"x\""}) {
        TTestSession U;
        try {
            U.Run({Line});
            ADD_FAILURE() << Line;
        } catch (const EInstallError& E) {
            EXPECT_EQ(E.Text(), "Невозможно выполнить операцию, поскольку реестр не был открыт.") << Line;
        }
    }
}

// Whole runs of the installer program: a test package written by the builder installs into a temporary
// prefix, its removal keeps only what the user added, and a failed installation leaves the machine as
// it found it.
#include "InstallerTestKit.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <unistd.h>

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
// A machine in a temporary folder: a home with its menu folder, a temporary folder, the registry store
// with a key of another program, a folder for service units, and the target folder.
struct TMachine {
    QTemporaryDir Root, Work;
    TMachine()
    {
        QDir().mkpath(Path("home/.local/share/applications"));
        QDir().mkpath(Path("root/usr/share/applications"));
        QDir().mkpath(Path("tmp"));
        QDir().mkpath(Path("units"));
        QDir().mkpath(Path("target"));
        TRegistryStore(Path("registry.ini")).SetValue("HKEY_CURRENT_USER\\Software\\Other", "A", "1");
    }
    QString Path(const QString& P) const { return Root.filePath(P); }
    QString Prefix() const { return Path("target/proba"); }
    // root installs for every user: the system's menu (inside this machine's root) and the machine's
    // uninstall entries, a user his own
    bool ForAll() const { return geteuid() == 0; }
    QString Menu() const { return Path(ForAll() ? "root/usr/share/applications/" : "home/.local/share/applications/"); }
    QString UninstallRoot() const { return ForAll() ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER"; }
    // builds the package from a manifest whose [Package main] holds AScript, plus AMore sections and
    // AHeader lines of its own in [Installer]; AMarker asks for a shared source
    QString Build(const QString& AScript, const QString& AMore = QString(), const QString& AHeader = QString(),
        const QString& AMarker = "___$PGLIB$")
    {
        WriteFile(Work.filePath("src/APPDIR/bin/tool"), "#!/bin/sh\n");
        WriteFile(Work.filePath("src/APPDIR/app.ini"), "[Main]\n");
        WriteFile(Work.filePath("src/APPDIR/lib/" + AMarker), "");
        WriteFile(Work.filePath("shared/PGLIB/libpq.so.5"), "library");
        WriteFile(Work.filePath("shared/PGLIB/__DELETE"), "");
        WriteFile(Work.filePath("m"),
            ("[Installer]\nGUID={PROBA}\nAppName=Проба\nPages=welcome,folder,ready,finish\nInstDir=proba\nMenuDir=Проба\n"
             "SharedSources=shared\nReg.GUID=proba-test\nReg.DisplayName=Проба\n"
                + AHeader + "[Package main]\nGUID=P1\nFolder=src\n" + AScript + AMore)
                .toUtf8());
        TBuildInput In {Work.filePath("m"), INSTALLER_PATH, Work.filePath("setup"), {}};
        BuildInstaller(In);
        return Work.filePath("setup");
    }
    // runs the setup very silently on this machine: the exit code, the output in AOut
    int Install(const QString& ASetup, QString& AOut, const QStringList& AMore = {}, const QByteArray& AInput = {})
    {
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("HOME", Path("home"));
        Env.insert("TMPDIR", Path("tmp"));
        Env.insert("ORMEL_INSTALLER_REGISTRY", Path("registry.ini"));
        Env.insert("ORMEL_INSTALLER_UNITDIR", Path("units"));
        Env.insert("ORMEL_INSTALLER_ROOT", Path("root"));
        Env.insert("ORMEL_INSTALLER_NO_OPEN", "1");
        QProcess P;
        P.setProcessEnvironment(Env);
        P.setProcessChannelMode(QProcess::MergedChannels);
        P.start(ASetup, QStringList({"/VERYSILENT", "/InstDir:" + Prefix()}) + AMore);
        P.write(AInput);
        P.closeWriteChannel();
        if (!P.waitForFinished(60000))
            return -1;
        AOut = QString::fromUtf8(P.readAll());
        return P.exitCode();
    }
};

std::string Names(const QMap<QString, QByteArray>& ASnapshot)
{
    return ASnapshot.keys().join(' ').toStdString();
}

// what the package's script does besides placing its files: a value in its settings file, a menu entry,
// a value in the registry store and a service unit
const QString kScript = "800 \"[APPDIR]/app.ini\"\n802 \"Main\"\n803 \"Key\" \"value\"\n801\n"
                        "202 \"[APPSTMENU]/Проба.lnk\" \"[APPDIR]/bin/tool\"\n"
                        "600\n602 \"HKEY_CURRENT_USER\"\n603 \"Software\\\\Proba\"\n605 \"Software\\\\Proba\"\n"
                        "607 \"Port\" \"8268\"\n601\n"
                        "500 \"proba\" \"[APPDIR]/bin/tool\" \"DisplayName=Проба;\"\n";
} // namespace

TEST(InstallerRuns, ATestPackageInstallsIntoAPrefixAndItsRemovalKeepsOnlyUserFiles)
{
    TMachine M;
    QString Out;
    ASSERT_EQ(M.Install(M.Build(kScript), Out), rsOK) << Out.toStdString();
    const QString P = M.Prefix();
    EXPECT_EQ(ReadFile(P + "/lib/libpq.so.5"), "library") << "the marker received its shared folder";
    EXPECT_FALSE(QFileInfo::exists(P + "/lib/___$PGLIB$"));
    EXPECT_FALSE(QFileInfo::exists(P + "/lib/__DELETE"));
    EXPECT_TRUE(QFileInfo(P + "/bin/tool").isFile());
    EXPECT_EQ(ReadFile(P + "/app.ini"), "[Main]\nKey=value\n");
    EXPECT_TRUE(QFileInfo::exists(M.Menu() + "Проба/Проба.desktop"));
    EXPECT_TRUE(QFileInfo::exists(M.Path("units/proba.service")));
    EXPECT_TRUE(QFileInfo(P + "/uninst000").isExecutable());
    TRegistryStore Reg(M.Path("registry.ini"));
    EXPECT_EQ(Reg.Value("HKEY_CURRENT_USER\\Software\\Proba", "Port"), "8268");
    const QString Entry = M.UninstallRoot() + "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\proba-test";
    EXPECT_EQ(Reg.Value(Entry, "DisplayName"), "Проба");
    EXPECT_TRUE(Snapshot(M.Path("tmp")).isEmpty()) << "the temporary folder is gone";

    // the removal, as the uninstaller's copy runs it, with a file the user put there
    WriteFile(P + "/bin/notes.txt", "mine");
    qputenv("ORMEL_INSTALLER_REGISTRY", QFile::encodeName(M.Path("registry.ini")));
    qputenv("ORMEL_INSTALLER_UNITDIR", QFile::encodeName(M.Path("units")));
    qputenv("ORMEL_INSTALLER_ROOT", QFile::encodeName(M.Path("root")));
    TRecordingUi Ui;
    TSession S(&Ui);
    S.SelfFile = P + "/uninst000";
    QString Err;
    ASSERT_TRUE(PrepareSession(S, Err)) << Err.toStdString();
    ASSERT_EQ(S.Mode, 1);
    EXPECT_NO_THROW(S.RunRemoval()) << Ui.Errors.join('\n').toStdString();
    qunsetenv("ORMEL_INSTALLER_UNITDIR");
    qunsetenv("ORMEL_INSTALLER_ROOT");
    EXPECT_EQ(Names(Snapshot(M.Path("target"))), "proba proba/bin proba/bin/notes.txt");
    EXPECT_TRUE(Ui.Messages.contains("Некоторые файлы не были удалены. Вы можете удалить их вручную."));
    EXPECT_FALSE(QFileInfo::exists(M.Menu() + "Проба"));
    EXPECT_FALSE(QFileInfo::exists(M.Path("units/proba.service")));
    EXPECT_FALSE(Reg.KeyExists("HKEY_CURRENT_USER\\Software\\Proba"));
    EXPECT_FALSE(Reg.KeyExists(Entry));
    EXPECT_EQ(Reg.Value("HKEY_CURRENT_USER\\Software\\Other", "A"), "1");
}

TEST(InstallerRuns, AFailedInstallationLeavesTheMachineAsItWas)
{
    // the failure comes in the second package, after the first one has done all its work; in the middle
    // of a script, after a file copied over one that was there before; and at the very end, when the
    // uninstaller cannot be written after the program was registered
    const struct {
        QString Script, More, Error;
        bool InTheWay;
    } Cases[] = {
        {kScript, "[Package second]\nGUID=P2\n-11 \"второй\"\n-4 \"сломано\"\n", "Ошибка: сломано", false},
        {kScript + "203 \"[APPDIR]/bin/tool\" \"[CURUSR]/keep.txt\"\n-4 \"сломано\"\n", QString(), "Ошибка: сломано", false},
        {kScript, QString(), "Ошибка: Не удалось скопировать файл", true},
    };
    for (const auto& C : Cases) {
        TMachine M;
        WriteFile(M.Path("home/keep.txt"), "the user's own");
        if (C.InTheWay)
            QDir().mkpath(M.Prefix() + "/uninst000/");
        auto Before = Snapshot(M.Root.path());
        QString Out;
        EXPECT_EQ(M.Install(M.Build(C.Script, C.More), Out), rsError) << Out.toStdString();
        EXPECT_TRUE(Out.contains(C.Error)) << Out.toStdString();
        EXPECT_TRUE(Out.contains("Отмена изменений, внесённых установкой...")) << Out.toStdString();
        EXPECT_EQ(Names(Snapshot(M.Root.path())), Names(Before));
        EXPECT_TRUE(Snapshot(M.Root.path()) == Before) << "a file's content differs";
    }
}

TEST(InstallerRuns, PackagesRunInTheirOrderAndTheRunKeepsItsRules)
{
    struct {
        const char* Why;
        QString Script, More, Header, Marker;
        int Exit;
        QStringList Lines; // in this order in the output
    } Cases[] = {
        {"sub-packages marked before run ahead of their package, the others after it, each in list order", "-11 \"шаг main\"\n",
            "[Package b1]\nParent=main\nInstallType=before\n-11 \"шаг b1\"\n[Package a1]\nParent=main\n-11 \"шаг a1\"\n"
            "[Package b2]\nParent=main\nInstallType=before\n-11 \"шаг b2\"\n[Package last]\n-11 \"шаг last\"\n",
            QString(), "___$PGLIB$", rsOK, {"шаг b1", "шаг b2", "шаг main", "шаг a1", "шаг last"}},
        {"a package unpacked on its own is not unpacked again", "-35\n", QString(), QString(), "___$PGLIB$", rsError,
            {"Ошибка: Пакет уже был распакован автоматически"}},
        {"a marker without its closing sign names no shared source", QString(), QString(), QString(), "___$PGLIB", rsError,
            {"Не удалось определенить имя общего ресурса."}},
        {"without an uninstaller the scripts still run", "-11 \"ran\"\n", QString(), "NoUninstall=yes\n", "___$PGLIB$", rsOK,
            {"ran"}},
    };
    for (const auto& C : Cases) {
        TMachine M;
        QString Out;
        EXPECT_EQ(M.Install(M.Build(C.Script, C.More, C.Header, C.Marker), Out), C.Exit) << C.Why << "\n" << Out.toStdString();
        qsizetype At = 0;
        for (const QString& L : C.Lines) {
            At = Out.indexOf(L, At);
            EXPECT_GE(At, 0) << C.Why << ": " << L.toStdString() << "\n" << Out.toStdString();
        }
        if (C.Header.startsWith("NoUninstall")) {
            EXPECT_FALSE(QFileInfo::exists(M.Prefix() + "/uninst000"));
            EXPECT_FALSE(
                TRegistryStore(M.Path("registry.ini"))
                    .KeyExists(M.UninstallRoot() + "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\proba-test"));
            EXPECT_FALSE(QFileInfo::exists(M.Menu() + "Проба")) << "no menu group";
        }
    }
}

TEST(InstallerRuns, TheTemporaryFolderIsMadeAnewWhateverOthersLeftUnderItsName)
{
    // another user may make the folders of the old predictable names first and put a script there
    TMachine M;
    const QStringList Planted = {"tmp/{PROBA}", "tmp/{PROBA}-1", "tmp/{PROBA}-2"};
    for (const QString& D : Planted)
        WriteFile(M.Path(D + "/db/load.sh"), "echo taken\n");
    const auto Before = Snapshot(M.Path("tmp"));
    QString Out;
    ASSERT_EQ(M.Install(M.Build(kScript + "-11 \"папка=[APPTMP]\"\n"), Out), rsOK) << Out.toStdString();
    const qsizetype At = Out.indexOf("папка=");
    ASSERT_GE(At, 0) << Out.toStdString();
    const QString Used = Out.mid(At + 6, Out.indexOf('\n', At) - At - 6).trimmed();
    EXPECT_TRUE(Used.startsWith(M.Path("tmp/{PROBA}-"))) << Used.toStdString();
    for (const QString& D : Planted)
        EXPECT_NE(QDir::cleanPath(Used), QDir::cleanPath(M.Path(D)));
    EXPECT_FALSE(QFileInfo::exists(Used)) << "the folder of the run is gone after it";
    EXPECT_TRUE(Snapshot(M.Path("tmp")) == Before) << "the others' folders are left as they were";
}

TEST(InstallerRuns, WhatOnlyAFailedInstallationTakesBackStaysAtItsRemoval)
{
    // the package's database: made by the installation, dropped when a later step fails, kept by a removal
    for (const bool Fails : {true, false}) {
        TMachine M;
        const QString Mark = M.Path("dropped");
        const QString Undo
            = QStringLiteral("-6 \"210\" \"\" \"Param1=sh;Param2=-c \\\"echo x > '%1'\\\";Options=RollbackOnly=Yes:\"\n")
                  .arg(Mark);
        QString Out;
        const int Exit = M.Install(M.Build(Undo + (Fails ? "-4 \"сломано\"\n" : "")), Out);
        if (Fails) {
            EXPECT_EQ(Exit, rsError) << Out.toStdString();
            EXPECT_TRUE(QFileInfo::exists(Mark)) << Out.toStdString();
            continue;
        }
        ASSERT_EQ(Exit, rsOK) << Out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Mark));
        QProcess P;
        QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
        Env.insert("HOME", M.Path("home"));
        Env.insert("ORMEL_INSTALLER_REGISTRY", M.Path("registry.ini"));
        Env.insert("ORMEL_INSTALLER_UNITDIR", M.Path("units"));
        P.setProcessEnvironment(Env);
        P.setProcessChannelMode(QProcess::MergedChannels);
        P.start(M.Prefix() + "/uninst000", {"/VERYSILENT"});
        ASSERT_TRUE(P.waitForFinished(60000));
        EXPECT_EQ(P.exitCode(), 0) << P.readAll().toStdString();
        EXPECT_FALSE(QFileInfo::exists(M.Prefix() + "/uninst000")) << "the removal ran";
        EXPECT_FALSE(QFileInfo::exists(Mark)) << "a removal keeps what only a failure takes back";
    }
}

TEST(InstallerRuns, TheDatabasePasswordComesFromAFileOrTheInputNeverFromTheCommandLine)
{
    const QString Show = "-11 \"пароль=[DBSERVERPASS]\"\n";
    {
        TMachine M;
        QString Out;
        EXPECT_EQ(M.Install(M.Build(Show), Out, {"/DBSP:secret"}), rsError) << Out.toStdString();
        EXPECT_TRUE(Out.contains("Пароль не указывается в командной строке")) << Out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(M.Prefix())) << "nothing installed";
    }
    {
        TMachine M;
        WriteFile(M.Path("pw"), "из;файла\n");
        QString Out;
        ASSERT_EQ(M.Install(M.Build(Show), Out, {"/DBPASSFILE:" + M.Path("pw")}), rsOK) << Out.toStdString();
        EXPECT_TRUE(Out.contains("пароль=из;файла\n")) << Out.toStdString();
    }
    {
        TMachine M;
        QString Out;
        ASSERT_EQ(M.Install(M.Build(Show), Out, {"/DBSP:-"}, "со входа\n"), rsOK) << Out.toStdString();
        EXPECT_TRUE(Out.contains("пароль=со входа\n")) << Out.toStdString();
    }
}

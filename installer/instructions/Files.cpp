// Folder, file and shortcut instructions. A shortcut here is a desktop entry.
#include "installer/engine/Session.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

namespace ormel::inst {

namespace {
// Marks the log line of an instruction that is accepted but does no work here, so a script using
// codes 103, 213 or 214 goes on instead of failing.
QString Skipped(const QString& S)
{
    return S + QStringLiteral(" (пропущено)");
}

// A native path without slashes at its end: "/opt/app//" becomes "/opt/app", while the size test
// keeps the root "/" from turning into an empty string. GiveFolderTo depends on this, since a
// slash after the name of a link would make lchown resolve the link and change the folder behind
// it.
QString NoSlash(const QString& S)
{
    QString R = NativePath(S);
    while (R.size() > 1 && R.endsWith('/'))
        R.chop(1);
    return R;
}

// Names without their folder, hidden entries included, sorted by name. An empty mask means all
// entries, and a folder that does not exist gives an empty list, not an error. Qt matches the mask
// without regard to case, so "*.TXT" also finds "a.txt".
QStringList Matches(const QString& AFolder, const QString& AMask, QDir::Filters AKind)
{
    QStringList L;
    for (const QFileInfo& E : QDir(NativePath(AFolder))
                                  .entryInfoList({AMask.isEmpty() ? QStringLiteral("*") : AMask},
                                      AKind | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        L << E.fileName();
    return L;
}

// Counts by recursion, and the mask chooses the subfolders to enter as well as the files. With
// "*.txt" a subfolder "docs" does not match, so files inside it are not counted; with an empty
// mask the whole tree is.
int CountFiles(const QString& AFolder, const QString& AMask)
{
    int N = int(Matches(AFolder, AMask, QDir::Files).size());
    for (const QString& D : Matches(AFolder, AMask, QDir::Dirs))
        N += CountFiles(WithSlash(AFolder) + D, AMask);
    return N;
}

// the next match of a search, into the result variable, and the branch
void NextMatch(TSession& S, QStringList& AList, QString& AVar)
{
    // Taken before takeFirst shortens the list. When nothing is left the variable is emptied too,
    // so the name from the previous step does not linger in it.
    bool Found = !AList.isEmpty();
    AVar = Found ? AList.takeFirst() : QString();
    S.Branch(Found);
}

// chown -R without following links: a link inside is changed itself, never what it points to
void GiveFolderTo(const QString& AFolder, const QString& AOwner)
{
    // getpwnam returns null for an unknown account; that is checked before the first lchown, so a
    // wrong name changes nothing on disk.
    const passwd* Pw = getpwnam(AOwner.toLocal8Bit().constData());
    const QString Fail = QStringLiteral("Не удалось передать папку учётной записи %1 (%2)").arg(AOwner, AFolder);
    if (!Pw)
        throw EInstallError(Fail);
    // Sets both the user and that user's primary group. The first failure throws, and entries
    // handled before it keep their new owner.
    auto Give = [&](const QString& APath) {
        if (lchown(QFile::encodeName(APath).constData(), Pw->pw_uid, Pw->pw_gid) != 0)
            throw EInstallError(Fail);
    };
    Give(AFolder);
    // Hidden brings in dot files and System brings in broken links, sockets and pipes, which would
    // otherwise keep their old owner. Without the FollowSymlinks flag the iterator does not
    // descend into linked folders.
    QDirIterator It(AFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (It.hasNext())
        Give(It.next());
}

// Builds the text of the entry line by line from the options of the current instruction and writes
// it in one go. AFile must already carry its final name, as handler 202 prepares it; an existing
// file there is overwritten.
void CreateShortcut(TSession& S, const QString& AFile, const QString& ATarget)
{
    QString Target = NativePath(ATarget);
    S.Log(QStringLiteral("     Ярлык: Путь к файлу = \"%1\"").arg(Target));
    QString Work = S.GetOption(QStringLiteral("WorkDir"));
    // Three cases: no option gives the folder of the target ("/opt/app/run" gives "/opt/app"), the
    // exact word "None" leaves the Path line out, and anything else is written as given.
    if (Work.isEmpty())
        Work = QFileInfo(Target).absolutePath();
    else if (Work == QLatin1String("None"))
        Work.clear();
    QString Name = S.GetOption(QStringLiteral("Name"));
    // completeBaseName cuts just the last suffix: "My.App.desktop" is shown as "My.App".
    if (Name.isEmpty())
        Name = QFileInfo(AFile).completeBaseName();
    const QString Fail = QStringLiteral("Параметры создания ярлыка указаны неверно");
    QString Args = S.GetOption(QStringLiteral("Arguments"));
    QString Comment = S.GetOption(QStringLiteral("Comment"));
    QString Icon = S.GetOption(QStringLiteral("IconFile"));
    // a desktop entry names an icon, not an icon inside a file: the index is read for its errors
    S.OptionInt(QStringLiteral("IconID"), Fail, 0);
    QString Text = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n").arg(Name);
    // A space separates arguments in Exec, so a target containing one is put in quotes; the
    // arguments are appended outside them, as the script wrote them.
    QString Exec = Target.contains(' ') ? '"' + Target + '"' : Target;
    if (!Args.isEmpty()) {
        S.Log(QStringLiteral("     Ярлык: Параметры командной строки = \"%1\"").arg(Args));
        Exec += ' ' + Args;
    }
    Text += "Exec=" + Exec + "\n";
    if (!Work.isEmpty()) {
        S.Log(QStringLiteral("     Ярлык: Рабочая папка = \"%1\"").arg(Work));
        Text += "Path=" + Work + "\n";
    }
    if (!Comment.isEmpty()) {
        S.Log(QStringLiteral("     Ярлык: Комментарий = \"%1\"").arg(Comment));
        Text += "Comment=" + Comment + "\n";
    }
    if (!Icon.isEmpty()) {
        S.Log(QStringLiteral("     Ярлык: Файл иконки = \"%1\"").arg(Icon));
        Text += "Icon=" + NativePath(Icon) + "\n";
    }
    // The script's value is used unchanged, so it has to bring its own closing semicolon, as the
    // default "Office;" does.
    QString Categories = S.GetOption(QStringLiteral("Categories"));
    Text += "Categories=" + (Categories.isEmpty() ? QStringLiteral("Office;") : Categories) + "\n";
    QFile F(AFile);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate) || F.write(Text.toUtf8()) < 0)
        throw EInstallError(QStringLiteral("Не удалось создать ярлык (%1) %2").arg(AFile, F.errorString()));
    // Adds the execute bit to the permissions the new file already has; some desktops refuse to
    // launch an entry without it.
    F.setPermissions(F.permissions() | QFileDevice::ExeOwner);
}

// a desktop entry in AFolder whose Exec starts a given target
QString FindShortcutTo(const QString& ATarget, const QString& AFolder)
{
    // Entries are tried in name order and the first match wins, so when several start the same
    // target the caller learns of one. A file that cannot be opened is passed over.
    for (const QString& N : Matches(AFolder, QStringLiteral("*.desktop"), QDir::Files)) {
        QFile F(WithSlash(AFolder) + N);
        if (!F.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& L : F.readAll().split('\n'))
            if (L.startsWith("Exec=")) {
                // Drops the "Exec=" prefix (5 characters) and cuts at the first space, so
                // "Exec=/opt/app/run -x" is compared as "/opt/app/run". The comparison ignores
                // case.
                QString Exec = QString::fromUtf8(L.mid(5)).section(' ', 0, 0).remove('"');
                if (Exec.toUpper() == NativePath(ATarget).toUpper())
                    return WithSlash(AFolder) + N;
            }
    }
    return QString();
}
} // namespace

// Ties instruction codes to handlers. Each handler reads its parameters from S.Current when it
// runs, not when it is registered, and its own parameter S hides the outer one, so nothing from
// this call is captured.
void RegisterFileInstructions(TSession& S)
{
    S.RegisterHandler(100, [](TSession& S) { S.CreateFolder(S.Current.Param1, QString(), true); });
    S.RegisterHandler(101, [](TSession& S) { S.CreateFolderTree(S.Current.Param1, QString()); });
    S.RegisterHandler(102, [](TSession& S) {
        S.Log(QStringLiteral("Удаление папки ") + S.Current.Param1);
        // Stricter than a plain flag: empty gives the default D, "Yes" and "No" count in any case,
        // and other text such as "1" throws.
        auto Exact = [&](const QString& K, bool D) {
            QString V = S.GetOption(K);
            if (V.isEmpty())
                return D;
            if (V.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
                return true;
            if (V.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
                return false;
            throw EInstallError(QStringLiteral("Параметры удаления папки указаны неверно (") + K + ")");
        };
        // Both options are read outside the try block, so a misspelt option stops the instruction
        // even when errors are to be ignored.
        bool Clear = Exact(QStringLiteral("ClearBefDelete"), true);
        bool Ignore = Exact(QStringLiteral("IgnoreErrors"), false);
        try {
            S.DeleteFolder(S.Current.Param1, Clear, Ignore);
        } catch (const EInstallError& E) {
            if (!Ignore)
                throw;
            S.Log(QStringLiteral("ОШИБКА: ") + E.Text());
        }
    });
    S.RegisterHandler(103, [](TSession& S) { S.Log(Skipped(QStringLiteral("Общий доступ к папке ") + S.Current.Param1)); });
    S.RegisterHandler(104, [](TSession& S) {
        // Switched on before the copy begins, and this handler does not switch it off afterwards.
        S.UndoLogging = true;
        S.CopyFolder(S.Current.Param1, S.Current.Param2, true);
    });
    S.RegisterHandler(105, [](TSession& S) { S.RenameFolder(S.Current.Param1, S.Current.Param2); });
    S.RegisterHandler(106, [](TSession& S) {
        S.Log(QStringLiteral("Показ папки пользователю (%1)").arg(S.Current.Param1));
        // The variable need only exist, even with an empty value, to keep a file manager from
        // opening, as in an unattended run. The result of openUrl is not looked at, so a failure
        // to show the folder does not fail the installation.
        if (!qEnvironmentVariableIsSet("ORMEL_INSTALLER_NO_OPEN"))
            QDesktopServices::openUrl(QUrl::fromLocalFile(NativePath(S.Current.Param1)));
    });
    S.RegisterHandler(107, [](TSession& S) {
        S.Log(QStringLiteral("Установка прав доступа к папке (%1)").arg(S.Current.Param1));
        QString Mode = S.GetOption(QStringLiteral("ForAll"));
        // "No" keeps the folder private, "Auto" opens it to others when UserID is 1, and all other
        // values, an absent option included, open it.
        bool All = Mode == QLatin1String("No") ? false : (Mode == QLatin1String("Auto") ? S.InstSettings.UserID == 1 : true);
        // The Owner and User flags both map to the owner's bits on Unix, so the result is 0700, or
        // 0755 once the group and others are added below. Only the folder itself is changed, not
        // its contents.
        QFile::Permissions P = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ExeUser;
        // everyone may read and run what is there; writing stays the owner's, since a folder others can
        // write holds programs that root and the service run
        if (All)
            P |= QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        if (!QFile::setPermissions(NoSlash(S.Current.Param1), P))
            throw EInstallError(QStringLiteral("Не удалось установить права доступа к папке (%1)").arg(S.Current.Param1));
        // run by root, the folder with all it holds goes to the account named (a service's own); run by
        // a user it stays the user's
        const QString Owner = S.GetOption(QStringLiteral("Owner"));
        // An owner named in a run without root rights is ignored without an error, because such a
        // process may not give files away.
        if (!Owner.isEmpty() && geteuid() == 0)
            GiveFolderTo(NoSlash(S.Current.Param1), Owner);
    });
    S.RegisterHandler(108, [](TSession& S) {
        S.Log(QStringLiteral("Проверка существования папки \"%1\"").arg(S.Current.Param1));
        S.Branch(QFileInfo(NoSlash(S.Current.Param1)).isDir());
    });
    S.RegisterHandler(109, [](TSession& S) {
        QString P = NativePath(S.Current.Param1);
        // The parent folder, by text alone: "/opt/app" gives "/opt", "/opt" gives "/" (the slash
        // is at index 0, where left(0) would be empty), and a name without a slash gives an empty
        // string.
        int I = P.lastIndexOf('/');
        S.VarDir = I < 0 ? QString() : (I == 0 ? QStringLiteral("/") : P.left(I));
    });
    S.RegisterHandler(110, [](TSession& S) {
        // The matches are collected once, so folders created or deleted while the script loops do
        // not disturb the search. Code 111 takes the next name from this list and 112 drops the
        // rest; a new 110 replaces a search still going on.
        S.Family.DirSearch = Matches(S.Current.Param1, S.Current.Param2, QDir::Dirs);
        NextMatch(S, S.Family.DirSearch, S.VarDir);
    });
    S.RegisterHandler(111, [](TSession& S) { NextMatch(S, S.Family.DirSearch, S.VarDir); });
    S.RegisterHandler(112, [](TSession& S) { S.Family.DirSearch.clear(); });
    S.RegisterHandler(113, [](TSession& S) { S.VarDir = QString::number(CountFiles(S.Current.Param1, S.Current.Param2)); });
    S.RegisterHandler(
        114, [](TSession& S) { S.VarDir = QString::number(Matches(S.Current.Param1, S.Current.Param2, QDir::Dirs).size()); });
    S.RegisterHandler(200, [](TSession& S) {
        S.DeleteFileWithRetry(S.Current.Param1,
            S.OptionBool(QStringLiteral("IgnoreErrors"), QStringLiteral("Опции удаления файла указаны не верно"), false));
    });
    S.RegisterHandler(202, [](TSession& S) {
        // Scripts may name a ".lnk" file; the last 4 characters are replaced, so "App.lnk" becomes
        // "App.desktop". Other names stay as they are.
        QString File = NativePath(S.Current.Param1);
        if (File.endsWith(QLatin1String(".lnk"), Qt::CaseInsensitive))
            File = File.left(File.size() - 4) + ".desktop";
        QString Folder = QFileInfo(File).absolutePath();
        // another shortcut to the same target in the folder: Ignore, Rename, Skip or Delete (exactly)
        int Mode = int(QStringList({"Ignore", "Rename", "Skip", "Delete"}).indexOf(S.GetOption(QStringLiteral("Mode"))));
        // indexOf gives -1 for an absent, unknown or differently cased value, and all of these
        // fall back to Ignore.
        if (Mode < 0)
            Mode = 0;
        if (Mode != 0) {
            QString Found = FindShortcutTo(S.Current.Param2, Folder);
            // When the match is the very file to be written there is no second shortcut to deal
            // with, and CreateShortcut simply overwrites it.
            if (!Found.isEmpty() && Found != File) {
                if (Mode == 1) {
                    S.Log(QStringLiteral("Переименовывание существующего ярлыка..."));
                    // QFile::rename does not replace an existing file, so the destination has to
                    // go first. The renamed entry is then rewritten with the new contents below.
                    QFile::remove(File);
                    if (!QFile::rename(Found, File))
                        throw EInstallError(QStringLiteral("Не удалось переименовать ярлык (%1)").arg(Found));
                } else if (Mode == 2) {
                    S.Log(QStringLiteral("Создание ярлыка пропущено, поскольку существует другой ярлык"));
                    // Leaves before LogUndo, so the uninstaller is not told to delete a shortcut
                    // that was not created here.
                    return;
                } else if (Mode == 3) {
                    S.Log(QStringLiteral("Удаление существующего ярлыка..."));
                    S.DeleteFileWithRetry(Found, false);
                }
            }
        }
        CreateShortcut(S, File, S.Current.Param2);
        // Undo is instruction 200, the file deletion registered above, with the converted
        // ".desktop" name and not the name from the script.
        S.LogUndo(200, File);
    });
    S.RegisterHandler(203, [](TSession& S) {
        QString Fail = QStringLiteral("Опции копирования файла заполнены неверно");
        // Both options are parsed before the copy starts, so a malformed value throws with no file
        // touched.
        bool Can = S.OptionBool(QStringLiteral("CanUninstall"), Fail, true);
        bool Re = S.OptionBool(QStringLiteral("ReWrite"), Fail, true);
        S.CopyFileLogged(S.Current.Param1, S.Current.Param2, Can, Re);
    });
    S.RegisterHandler(204, [](TSession& S) { S.RenameFile(S.Current.Param1, S.Current.Param2); });
    S.RegisterHandler(205, [](TSession& S) {
        S.Log(QStringLiteral("Проверка существования файла \"%1\"").arg(S.Current.Param1));
        S.Branch(QFileInfo(NativePath(S.Current.Param1)).isFile());
    });
    S.RegisterHandler(206, [](TSession& S) {
        // The file search has its own list and result variable, apart from the folder search of
        // 110, so a script can loop over files inside a loop over folders.
        S.Family.FileSearch = Matches(S.Current.Param1, S.Current.Param2, QDir::Files);
        NextMatch(S, S.Family.FileSearch, S.VarFile);
    });
    S.RegisterHandler(207, [](TSession& S) { NextMatch(S, S.Family.FileSearch, S.VarFile); });
    S.RegisterHandler(208, [](TSession& S) { S.Family.FileSearch.clear(); });
    S.RegisterHandler(209, [](TSession& S) {
        // The part after the last slash, so a path ending in a slash gives an empty name. With
        // NoExt only the last suffix goes: "a.tar.gz" gives "a.tar", and ".profile" gives an empty
        // string.
        QString N = NativePath(S.Current.Param1).section('/', -1);
        if (S.OptionBool(QStringLiteral("NoExt"), QStringLiteral("Опции получения имени файла указаны не верно"), false)
            && N.contains('.'))
            N = N.left(N.lastIndexOf('.'));
        S.VarFile = N;
    });
    S.RegisterHandler(213, [](TSession& S) {
        S.Log(Skipped(QStringLiteral("Закрепление на панели задач ") + S.Current.Param1));
        // The undo entry is written although nothing was pinned; its handler, 214, does no more
        // than log a line either.
        S.LogUndo(214, S.Current.Param1);
    });
    S.RegisterHandler(
        214, [](TSession& S) { S.Log(Skipped(QStringLiteral("Открепление от панели задач ") + S.Current.Param1)); });
}

} // namespace ormel::inst

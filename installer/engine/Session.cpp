/*
 * Runs an installer's scripted instructions against one session and keeps what is needed to take
 * them back. RunPackageScript walks a script, and ExecuteInstruction copies a record into Current,
 * expands its bracketed variables through Prepare and calls the handler registered for its code;
 * handlers read their options from Current and jump by changing Position. The file and folder
 * routines append undo records as they change the disk, and ReplayUndoLog feeds those records back
 * into ExecuteInstruction, last one first. Records are written only while the log is open, so
 * OpenUndoLog has to come before the work and FinishUndoLog after it. Registry data lives in a
 * text file that is read again for each operation.
 */
#include "installer/engine/Session.h"

#include "shared/CodePages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QLocale>
#include <QSettings>
#include <QStorageInfo>
#include <QSysInfo>
#include <QThread>
#include <QtEndian>

namespace ormel::inst {

// Turns backslashes into slashes and then folds repeated ones, so a path from a Windows-style
// script and one from Qt compare and concatenate alike.
QString NativePath(const QString& S)
{
    QString R = S;
    R.replace('\\', '/');
    // One replace is not enough for longer runs: "a///b" becomes "a//b" on the first turn and
    // "a/b" on the second.
    while (R.contains(QStringLiteral("//")))
        R.replace(QStringLiteral("//"), QStringLiteral("/"));
    return R;
}

// An empty string comes back as "/", the root folder, so callers for whom empty means "no folder"
// must test for that first.
QString WithSlash(const QString& S)
{
    QString R = NativePath(S);
    return R.endsWith('/') ? R : R + '/';
}

namespace {
// Keeps an empty path empty, where WithSlash alone would make it the root.
QString Folder(const QString& S)
{
    return S.isEmpty() ? QString() : WithSlash(S);
}

} // namespace

QString GetLocalComputerName()
{
    return QHostInfo::localHostName();
}

// the first IPv4 address the computer's own name resolves to
QString GetLocalIPAddress()
{
    // fromName does the lookup synchronously, so the caller waits for the resolver. The address
    // may be a loopback one if that is what the name maps to.
    for (const QHostAddress& A : QHostInfo::fromName(QHostInfo::localHostName()).addresses())
        if (A.protocol() == QAbstractSocket::IPv4Protocol)
            return A.toString();
    // Reached when the lookup fails or yields no IPv4 address.
    return QString();
}

// Fills the folder table by joining fixed suffixes to two prefixes that end in a slash: H for the
// user's home and R for the system root. AHome and ARoot replace the real ones when not empty.
// Nothing is created here, and an empty string marks a folder that has no counterpart.
void FillOSInfo(TOSInfoStuct& O, const QString& AHome, const QString& ARoot)
{
    QString H = Folder(AHome.isEmpty() ? QDir::homePath() : AHome);
    QString R = ARoot.isEmpty() ? QStringLiteral("/") : WithSlash(ARoot);
    O.OS.Arch = QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")) ? 1 : 0;
    // A kernel version such as "5.4.17-200.x86_64" gives 5, 4 and 17: the third part is cut at the
    // dash first, because toInt returns 0 for "17-200". Missing parts also become 0, since value()
    // returns an empty string past the end of the list.
    QStringList V = QSysInfo::kernelVersion().split('.');
    O.OS.Major = V.value(0).toInt();
    O.OS.Minor = V.value(1).toInt();
    O.OS.Build = V.value(2).section('-', 0, 0).toInt();
    O.OS.Name = QSysInfo::prettyProductName();
    auto& L = O.Path.Local;
    L.Profile = H;
    L.Desktop = H + "Desktop/";
    L.MyDocuments = H + "Documents/";
    L.MyMusic = H + "Music/";
    L.MyVideo = H + "Videos/";
    L.MyPictures = H + "Pictures/";
    L.Favorites = QString();
    L.AppData = H + ".config/";
    L.LocalAppData = H + ".local/share/";
    L.Programs = H + ".local/share/applications/";
    L.StartMenu = L.Programs;
    L.AdminTools = QString();
    L.Startup = H + ".config/autostart/";
    L.Templates = H + "Templates/";
    L.Recent = L.SendTo = L.NetHood = L.PrintHood = L.BurnArea = QString();
    L.Cookies = QString();
    L.History = QString();
    L.InternetCache = H + ".cache/";
    auto& C = O.Path.Common;
    C.Profile = R + "etc/skel/";
    C.Desktop = QString();
    C.MyDocuments = R + "srv/";
    C.AppData = R + "etc/xdg/";
    C.Programs = R + "usr/share/applications/";
    C.StartMenu = C.Programs;
    C.Startup = R + "etc/xdg/autostart/";
    C.Templates = QString();
    auto& S = O.Path.Sys;
    S.Windows = R + "etc/";
    S.System = S.System_32 = S.System_64 = R + "usr/lib/";
    // The temporary folder and RunDir below come from the running system and do not follow ARoot.
    S.Temp = WithSlash(QDir::tempPath());
    S.ProgramFiles = S.ProgramFiles_32 = R + "opt/";
    S.CommonFiles = S.CommonFiles_32 = R + "usr/local/lib/";
    S.Fonts = R + "usr/share/fonts/";
    O.Path.Inst.RunDir = WithSlash(QCoreApplication::applicationDirPath());
    // A path that does not exist has no volume to ask, so the root prefix is measured when the
    // program folder is absent. FreeSpace of -1 means the size could not be found.
    QStorageInfo Si(QDir(S.ProgramFiles).exists() ? S.ProgramFiles : R);
    O.FreeSpace = Si.isValid() ? Si.bytesAvailable() : -1;
}

// ---- the registry stand-in: one ini-like file, "[key path]" then "name=value" lines

QMap<QString, QMap<QString, QString>> TRegistryStore::Load() const
{
    // A file that is missing or cannot be opened reads as an empty store, so the first write can
    // start from nothing.
    QMap<QString, QMap<QString, QString>> M;
    QFile F(FFile);
    if (!F.open(QIODevice::ReadOnly))
        return M;
    QString Key;
    for (const QByteArray& Raw : F.readAll().split('\n')) {
        QString Line = QString::fromUtf8(Raw);
        if (Line.startsWith('[') && Line.endsWith(']')) {
            Key = Line.mid(1, Line.size() - 2);
            // Indexing inserts the key even when no value line follows, which is how an empty key
            // survives a load.
            M[Key];
        } else if (int Eq = Line.indexOf('='); Eq > 0 && !Key.isEmpty()) {
            // Only the first '=' separates, so "A=b=c" is the value "b=c" under the name "A".
            // Lines with no name, no '=' or no header above them are dropped.
            QString V = Line.mid(Eq + 1);
            V.replace(QLatin1String("\\n"), QLatin1String("\n")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
            M[Key][Line.left(Eq)] = V;
        }
    }
    return M;
}

// Rewrites the whole file from the map, creating its folder first. What is not in M is gone
// afterwards, so callers load, change and save the complete map.
void TRegistryStore::Save(const QMap<QString, QMap<QString, QString>>& M) const
{
    QDir().mkpath(QFileInfo(FFile).absolutePath());
    QFile F(FFile);
    if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInstallError(QStringLiteral("Не удалось записать хранилище реестра (%1)").arg(FFile));
    for (auto K = M.begin(); K != M.end(); ++K) {
        F.write(("[" + K.key() + "]\n").toUtf8());
        for (auto V = K->begin(); V != K->end(); ++V) {
            QString T = V.value();
            T.replace(QLatin1String("\\"), QLatin1String("\\\\")).replace(QLatin1String("\n"), QLatin1String("\\n"));
            F.write((V.key() + "=" + T + "\n").toUtf8());
        }
    }
}

namespace {
// Gives the one spelling under which keys are stored and sought: "/Software/Ormel/" becomes
// "SOFTWARE\ORMEL". Keys are therefore case-insensitive for callers, while value names are left
// alone and stay case-sensitive. Load does not apply this, so headers in the file must already
// have this form.
QString KeyNorm(const QString& K)
{
    QString R = K;
    R.replace('/', '\\');
    while (R.endsWith('\\'))
        R.chop(1);
    while (R.startsWith('\\'))
        R.remove(0, 1);
    return R.toUpper();
}
} // namespace

bool TRegistryStore::KeyExists(const QString& AKey) const
{
    auto M = Load();
    QString K = KeyNorm(AKey);
    // A key also exists when only a deeper one is stored. The added backslash keeps "A\BC" from
    // counting as a child of "A\B".
    for (auto I = M.begin(); I != M.end(); ++I)
        if (I.key() == K || I.key().startsWith(K + '\\'))
            return true;
    return false;
}
void TRegistryStore::CreateKey(const QString& AKey)
{
    auto M = Load();
    // The bare index inserts an empty key if there is none and leaves the values of an existing
    // one as they are.
    M[KeyNorm(AKey)];
    Save(M);
}
void TRegistryStore::DeleteKey(const QString& AKey)
{
    auto M = Load();
    QString K = KeyNorm(AKey);
    // Removes the key with its whole subtree. erase returns the next iterator, so the loop
    // advances only when it keeps an entry.
    for (auto I = M.begin(); I != M.end();)
        I = (I.key() == K || I.key().startsWith(K + '\\')) ? M.erase(I) : std::next(I);
    Save(M);
}
// Tells a value that is stored but empty from one that is missing; Value returns an empty string
// for both.
bool TRegistryStore::ValueExists(const QString& AKey, const QString& AName) const
{
    auto M = Load();
    auto I = M.find(KeyNorm(AKey));
    return I != M.end() && I->contains(AName);
}
QString TRegistryStore::Value(const QString& AKey, const QString& AName) const
{
    return Load().value(KeyNorm(AKey)).value(AName);
}
// Creates the key if it is not there yet and replaces an older value of the same name.
void TRegistryStore::SetValue(const QString& AKey, const QString& AName, const QString& AValue)
{
    auto M = Load();
    M[KeyNorm(AKey)][AName] = AValue;
    Save(M);
}
void TRegistryStore::DeleteValue(const QString& AKey, const QString& AName)
{
    auto M = Load();
    auto I = M.find(KeyNorm(AKey));
    // The key itself stays, even when its last value is removed.
    if (I != M.end())
        I->remove(AName);
    Save(M);
}
// Exports a subtree in the same file format, with the key's own path replaced by "@". Saving
// "HKLM\APP" writes the key itself as "@" and "HKLM\APP\UI" as "@\UI", so RestoreKey can put the
// tree under another key. A key that does not exist gives an empty file.
void TRegistryStore::SaveKey(const QString& AKey, const QString& AFile) const
{
    QString K = KeyNorm(AKey);
    QMap<QString, QMap<QString, QString>> Hive;
    const auto M = Load();
    for (auto I = M.begin(); I != M.end(); ++I)
        if (I.key() == K || I.key().startsWith(K + '\\'))
            Hive['@' + I.key().mid(K.size())] = I.value();
    QFile::remove(AFile);
    TRegistryStore(AFile).Save(Hive);
}

// Replaces the subtree at AKey with the file's content rather than merging the two; an empty file
// thus leaves the key removed. The changes are made in memory and saved last, so a file rejected
// halfway leaves the store as it was.
void TRegistryStore::RestoreKey(const QString& AKey, const QString& AFile)
{
    if (!QFileInfo(AFile).isFile())
        throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(AFile));
    const auto Hive = TRegistryStore(AFile).Load();
    QString K = KeyNorm(AKey);
    auto M = Load();
    for (auto I = M.begin(); I != M.end();)
        I = (I.key() == K || I.key().startsWith(K + '\\')) ? M.erase(I) : std::next(I);
    for (auto I = Hive.begin(); I != Hive.end(); ++I) {
        // Accepts just the names SaveKey writes, "@" alone or "@\" and a path. An ordinary store
        // file fails here because its headers lack the mark.
        if (!I.key().startsWith('@') || (I.key().size() > 1 && I.key()[1] != '\\'))
            throw EInstallError(QStringLiteral("Файл не является файлом ключа реестра (%1)").arg(AFile));
        // KeyNorm strips the leading backslash, so "@\UI" yields "UI" and lands in K\UI, while "@"
        // yields nothing and lands in K itself.
        QString Sub = KeyNorm(I.key().mid(1));
        M[Sub.isEmpty() ? K : K + '\\' + Sub] = I.value();
    }
    Save(M);
}

// Lists the direct children only, in upper case as they are stored.
QStringList TRegistryStore::SubKeys(const QString& AKey) const
{
    QStringList L;
    QString K = KeyNorm(AKey) + '\\';
    for (const QString& Name : Load().keys())
        if (Name.startsWith(K)) {
            // Cuts a deeper path to its first part: under "A", the key "A\B\C" reports "B" even if
            // "A\B" has no entry of its own. Several such keys share that part, hence the test for
            // duplicates.
            QString Sub = Name.mid(K.size()).section('\\', 0, 0);
            if (!L.contains(Sub))
                L << Sub;
        }
    return L;
}

// ---- session

TSession::TSession(IInstallUi* AUi)
    : Ui(AUi)
{
    InstInfo.Pages[7] = true;
    // The variable moves the store to another file; unset and empty both mean the default under
    // the home folder.
    QString Reg = qEnvironmentVariable("ORMEL_INSTALLER_REGISTRY");
    if (Reg.isEmpty())
        Reg = QDir::homePath() + "/.config/ormel/registry.ini";
    Registry = std::make_unique<TRegistryStore>(Reg);
    RegisterAllInstructions(*this);
}

// Adds a variable or changes an existing one in place. Names are kept in upper case and Prepare
// compares case-sensitively, so a script has to write the reference as [$NAME] in capitals.
void TSession::SetUserVar(const QString& AName, const QString& AValue)
{
    if (AName.isEmpty())
        throw EInstallError(QStringLiteral("Не указано имя переменной"));
    QString N = AName.toUpper();
    for (auto& P : UserVars)
        if (P.first == N) {
            P.second = AValue;
            return;
        }
    UserVars.append({N, AValue});
}

// Chooses whose folders the unqualified variables such as [DESKTOP] mean: the common ones for a
// nonzero UserID, else the current user's. SelUser is a copy, so call this again after UserID,
// MenuDir or the folder table changes.
void TSession::SelectUserFolders()
{
    const auto& L = OSInfo.Path.Local;
    // The cast gives both branches the same type; just the part that the local list shares with
    // the common one is copied.
    OSInfo.Path.SelUser = InstSettings.UserID != 0 ? OSInfo.Path.Common : static_cast<const TOSCommonPathList&>(L);
    OSInfo.Path.Inst.AppStartMenu
        = InstSettings.MenuDir.isEmpty() ? QString() : WithSlash(OSInfo.Path.SelUser.Programs + InstSettings.MenuDir);
}

// Expands bracketed variables in a text, and then variables inside the inserted values, until a
// pass changes nothing. With InstDir "/opt/app" and a user variable P holding "[APPDIR]\bin",
// "[$P]" becomes "/opt/app/bin" in the first pass, and the second confirms it. Names that are not
// known stay in the text as written.
QString TSession::Prepare(const QString& AText) const
{
    if (AText.isEmpty())
        return AText;
    struct TVar {
        const char* Name;
        bool Folder;
        QString Value;
    };
    auto Two = [](int V) { return QStringLiteral("%1").arg(V, 2, 10, QLatin1Char('0')); };
    const auto& Sel = OSInfo.Path.SelUser;
    const auto& L = OSInfo.Path.Local;
    const auto& C = OSInfo.Path.Common;
    const auto& Sy = OSInfo.Path.Sys;
    const auto& In = OSInfo.Path.Inst;
    const auto& Db = InstSettings.DB;
    QString Result = AText;
    // The limit ends references that keep growing: a variable A with the value "x[$A]" adds one x
    // per pass and reaches the error below after 64.
    for (int Pass = 0; Pass < 64; ++Pass) {
        QString Before = Result;
        for (const auto& U : UserVars)
            Result.replace("[$" + U.first + "]", U.second);
        // Taken once per pass, so the date and time parts put in by that pass belong to the same
        // moment.
        QDateTime Now = QDateTime::currentDateTime();
        QLocale Loc;
        QList<TVar> Vars = {{"VAR_REG", false, VarReg}, {"VAR_INI", false, VarIni}, {"VAR_GLB", false, VarGlb},
            {"VAR_FILE", false, VarFile}, {"VAR_DIR", false, VarDir}, {"VAR_DB", false, VarDb}, {"VAR_RP", false, VarRp},
            {"VAR_WIN", false, VarWin}, {"VAR_LASTTSKBTN", false, VarLastTskBtn}, {"VAR_INPUTTEXT", false, InputTexts.join('|')}};
        for (const TVar& V : Vars)
            Result.replace(QStringLiteral("[%1]").arg(QLatin1String(V.Name)), V.Value);
        // The texts count from 1 in scripts: [VAR_INPUTTEXT1] is InputTexts[0], while
        // [VAR_INPUTTEXT] without a number is all of them joined with '|'.
        for (int I = 0; I < InputTexts.size(); ++I)
            Result.replace(QStringLiteral("[VAR_INPUTTEXT%1]").arg(I + 1), InputTexts[I]);
        Vars = {{"MAINHANDLE", false, MainHandle}, {"APPDIR", true, InstSettings.InstDir}, {"APPTMP", true, In.TempI},
            {"APPTMPSUPP", true, In.TempISupport}, {"RUNDIR", true, In.RunDir}, {"APPSTMENU", true, In.AppStartMenu},
            {"PROFILE", true, Sel.Profile}, {"DESKTOP", true, Sel.Desktop}, {"DOCUMENTS", true, Sel.MyDocuments},
            {"MUSIC", true, Sel.MyMusic}, {"VIDEO", true, Sel.MyVideo}, {"PICTURES", true, Sel.MyPictures},
            {"FAVORITES", true, Sel.Favorites}, {"APPDATA", true, Sel.AppData}, {"PROGRAMS", true, Sel.Programs},
            {"ADMINTOOLS", true, Sel.AdminTools}, {"STARTUP", true, Sel.Startup}, {"STARTMENU", true, Sel.StartMenu},
            {"TEMPLATES", true, Sel.Templates}, {"DBSERVERNAME", false, Db.ServerName}, {"DBSERVERLOGIN", false, Db.ServerLogin},
            {"DBSERVERPASS", false, Db.ServerPassword}, {"DBNAME", false, Db.DBName}, {"DBLASTERROR", false, DbLastError},
            {"DBCHANGESCNT", false, DbChangesCnt}, {"DBRECORDSCNT", false, DbRecordsCnt},
            {"APPPKGTMP", true,
                CurrentPackageGuid.isEmpty() ? QString() : WithSlash(In.TempI) + CurrentPackageGuid + "/APPPKGTMP"},
            {"SELFFILENAME", false, QFileInfo(SelfFile).fileName()}, {"NULL", false, QString()},
            {"EXCEPTION_MESSAGE", false, ExceptionMessage}, {"WINDOWS", true, Sy.Windows}, {"SYSTEM32", true, Sy.System},
            {"SYSTEM32_32", true, Sy.System_32}, {"SYSTEM32_64", true, Sy.System_64}, {"TEMP", true, Sy.Temp},
            {"PROGFILES", true, Sy.ProgramFiles}, {"PROGFILES_32", true, Sy.ProgramFiles_32}, {"COMMFILES", true, Sy.CommonFiles},
            {"COMMFILES_32", true, Sy.CommonFiles_32}, {"FONTS", true, Sy.Fonts}, {"LOCALIP", false, Sy.LocalIP},
            {"LOCALNAME", false, Sy.LocalName}, {"CURUSR", true, L.Profile}, {"CURDESKTOP", true, L.Desktop},
            {"CURDOCUMENTS", true, L.MyDocuments}, {"CURMUSIC", true, L.MyMusic}, {"CURVIDEO", true, L.MyVideo},
            {"CURPICTURES", true, L.MyPictures}, {"CURFAVORITES", true, L.Favorites}, {"CURAPPDATA", true, L.AppData},
            {"CURPROGRAMS", true, L.Programs}, {"CURADMINTOOLS", true, L.AdminTools}, {"CURSTARTUP", true, L.Startup},
            {"CURRECENT", true, L.Recent}, {"CURSENDTO", true, L.SendTo}, {"CURSTARTMENU", true, L.StartMenu},
            {"CURNETHOOD", true, L.NetHood}, {"CURTEMPLATES", true, L.Templates}, {"CURPRINTHOOD", true, L.PrintHood},
            {"CURCOOKIES", true, L.Cookies}, {"CURLOCAPPDATA", true, L.LocalAppData}, {"CURHISTORY", true, L.History},
            {"CURINTERNETCACHE", true, L.InternetCache}, {"CURCDBURNAREA", true, L.BurnArea}, {"ALLUSR", true, C.Profile},
            {"ALLDESKTOP", true, C.Desktop}, {"ALLDOCUMENTS", true, C.MyDocuments}, {"ALLMUSIC", true, C.MyMusic},
            {"ALLVIDEO", true, C.MyVideo}, {"ALLPICTURES", true, C.MyPictures}, {"ALLFAVORITES", true, C.Favorites},
            {"ALLAPPDATA", true, C.AppData}, {"ALLPROGRAMS", true, C.Programs}, {"ALLADMINTOOLS", true, C.AdminTools},
            {"ALLSTARTUP", true, C.Startup}, {"ALLSTARTMENU", true, C.StartMenu}, {"ALLSTEMPLATES", true, C.Templates},
            {"DATE", false, Loc.toString(Now.date(), QLocale::ShortFormat)},
            {"TIME", false, Loc.toString(Now.time(), QLocale::ShortFormat)},
            {"DATETIME", false, Loc.toString(Now, QLocale::ShortFormat)}, {"YEAR", false, QString::number(Now.date().year())},
            {"MONTH", false, Two(Now.date().month())}, {"DAY", false, Two(Now.date().day())},
            {"HOUR", false, Two(Now.time().hour())}, {"MINUTE", false, Two(Now.time().minute())},
            {"SECOND", false, Two(Now.time().second())},
            {"OSARCH", false, OSInfo.OS.Arch == 0 ? QStringLiteral("32") : QStringLiteral("64")},
            {"OSMAJOR", false, QString::number(OSInfo.OS.Major)}, {"OSMINOR", false, QString::number(OSInfo.OS.Minor)},
            {"OSBUILD", false, QString::number(OSInfo.OS.Build)}, {"OSNAME", false, OSInfo.OS.Name},
            {"OSSPMAJOR", false, QString::number(OSInfo.OS.SPMajor)}, {"OSSPMINOR", false, QString::number(OSInfo.OS.SPMinor)}};
        for (const TVar& V : Vars) {
            QString Ref = QStringLiteral("[%1]").arg(QLatin1String(V.Name));
            if (!Result.contains(Ref))
                continue;
            if (V.Folder) {
                // Folder values end in a slash, so a separator written after the reference is
                // taken along with it. These forms must be replaced before the bare one, or
                // "[APPDIR]\bin" would turn into "/opt/app/\bin". An empty folder expands to "/".
                QString Val = V.Value.isEmpty() ? QStringLiteral("/") : WithSlash(V.Value);
                Result.replace(Ref + '\\', Val);
                Result.replace(Ref + '/', Val);
                Result.replace(Ref, Val);
            } else {
                Result.replace(Ref, V.Value);
            }
        }
        if (Result == Before)
            return Result;
    }
    throw EInstallError(QStringLiteral("Переменные ссылаются друг на друга без конца: %1").arg(AText));
}

// ---- options

QString TSession::GetOption(const QString& AKey) const
{
    // The key is sought in an upper-cased copy, but the value is cut from the original text so
    // that its case survives. In "IfTrue=5; IfFalse=12;" the key IfFalse is found at 10, its value
    // starts at 18 and the semicolon at 20 ends it, giving "12". A value therefore cannot contain
    // a semicolon, and a missing option looks the same as an empty one.
    QString O = Current.Options.toUpper();
    int P = O.indexOf(AKey.toUpper() + '=');
    if (P < 0)
        return QString();
    P += int(AKey.size()) + 1;
    int E = Current.Options.indexOf(';', P);
    return (E < 0 ? Current.Options.mid(P) : Current.Options.mid(P, E - P)).trimmed();
}

QString TSession::OptionStr(const QString& AKey, const QString&, const QString& ADefault) const
{
    QString V = GetOption(AKey);
    return V.isEmpty() ? ADefault : V;
}

int TSession::OptionInt(const QString& AKey, const QString& AFail, int ADefault) const
{
    QString V = GetOption(AKey);
    if (V.isEmpty())
        return ADefault;
    bool Ok = false;
    // A leading '$' marks hexadecimal, so "$1F" is 31. Text that is not a number or does not fit
    // an int raises AFail with the key's name added.
    int R = V.startsWith('$') ? V.mid(1).toInt(&Ok, 16) : V.toInt(&Ok);
    if (!Ok)
        throw EInstallError(AFail + " (" + AKey + ")");
    return R;
}

int TSession::OptionSmallInt(const QString& AKey, const QString& AFail, int ADefault) const
{
    // The range test covers the caller's default too, not just a value from the script.
    int V = OptionInt(AKey, AFail, ADefault);
    if (V < -32768 || V > 32767)
        throw EInstallError(AFail + " (" + AKey + ")");
    return V;
}

bool TSession::OptionBool(const QString& AKey, const QString&, bool ADefault) const
{
    QString V = GetOption(AKey);
    if (V.isEmpty())
        return ADefault;
    QString U = V.toUpper();
    // Other non-empty text, such as "on", counts as false and does not fall back to the default.
    return U == QLatin1String("YES") || U == QLatin1String("TRUE") || V == QLatin1String("1");
}

QPair<QString, QString> TSession::ReadBranchTargets() const
{
    QString F = QStringLiteral("Опции условия указаны не верно");
    return {OptionStr(QStringLiteral("IfTrue"), F, QString()), OptionStr(QStringLiteral("IfFalse"), F, QString())};
}

// Turns a jump target from a script into an instruction number counted from 1, with 0 for "no
// jump". Text that begins with a digit must be a number, so a label cannot start with one.
int TSession::ResolveTarget(const QString& AText) const
{
    if (AText.isEmpty())
        return 0;
    if (AText[0].isDigit()) {
        bool Ok = false;
        int N = AText.toInt(&Ok);
        if (!Ok)
            throw EInstallError(QStringLiteral("Не верно задана инструкция"));
        return N;
    }
    // A label is an instruction with code -23 whose Param1 equals the text exactly, case included.
    // The script's own records are compared, before any variable expansion, and the first match
    // wins.
    if (FScript)
        for (int I = 0; I < FScript->size(); ++I)
            if ((*FScript)[I].Instr == -23 && (*FScript)[I].Param1 == AText)
                return I + 1;
    throw EInstallError(QStringLiteral("Не верно задана инструкция"));
}

// Moves the running script to instruction N, or does nothing for 0 or when no script position is
// set, as during a replay of the undo log.
void TSession::JumpTo(int N)
{
    if (!Position || N == 0)
        return;
    // -9 asks for the end of the script; the -10 it stores is the value on which RunPackageScript
    // leaves its loop.
    if (N == -9) {
        *Position = -10;
        return;
    }
    // Numbers run from 1 to the script's size, while Position holds an index: target 5 stores 4.
    if (!FScript || N < 1 || N > FScript->size())
        throw EInstallError(QStringLiteral("Указаная позиция не существует"));
    *Position = N - 1;
}

void TSession::JumpToTarget(const QString& AText)
{
    // Tested before the target is resolved, because without a script no label could be found and
    // the lookup would throw.
    if (!Position)
        return;
    int N = 0;
    try {
        N = ResolveTarget(AText);
    } catch (const EInstallError&) {
        throw EInstallError(QStringLiteral("Не верно задана конечная точка (") + AText + ")");
    }
    JumpTo(N);
}

// Follows IfTrue or IfFalse of the current instruction. A missing option gives an empty target, so
// the script goes on with the next instruction.
void TSession::Branch(bool ATest)
{
    auto T = ReadBranchTargets();
    JumpToTarget(ATest ? T.first : T.second);
}

// ---- dispatcher and runner

void TSession::PrepareParams()
{
    // Changes the working copy in Current only; the script's record keeps its variables and
    // expands them afresh if a jump runs it again.
    Current.Param1 = Prepare(Current.Param1);
    Current.Param2 = Prepare(Current.Param2);
    Current.Options = Prepare(Current.Options);
}

// Runs one record. APosition points at the caller's index of the next instruction, which a handler
// may change to jump; null means there is nothing to jump in.
void TSession::ExecuteInstruction(const TInstructionRecord& I, int* APosition)
{
    Current = I;
    Position = APosition;
    // An instruction -25 keeps its parameters unexpanded only if this is its entire option text;
    // one more option beside it brings the expansion back. Expansion runs outside the try block,
    // so its errors go to the caller and not to ErrorLabel.
    if (!(I.Instr == -25 && I.Options.toUpper() == QLatin1String("NOPREPARE=YES;")))
        PrepareParams();
    // A code with no handler is passed over without an error.
    auto H = FHandlers.find(I.Instr);
    if (H == FHandlers.end())
        return;
    try {
        (*H)(*this);
    } catch (const EInstallError& E) {
        if (ErrorLabel.isEmpty())
            throw;
        // With a label set, the error becomes a jump: the text is kept for [EXCEPTION_MESSAGE] and
        // the script continues at the label. The label is then cleared, so it covers one error and
        // has to be set again for the next.
        ExceptionMessage = E.Text();
        QString Label = ErrorLabel;
        JumpToTarget(Label);
        ErrorLabel.clear();
        ErrorFlag = true;
        Log(QStringLiteral("Ошибка: ") + E.Text(), true);
    }
}

void TSession::RunPackageScript(const QList<TInstructionRecord>& AScript, const TPackageRecord* APackage)
{
    AutoProgress = true;
    int Pos = 0;
    CurrentPackage = APackage;
    ErrorLabel.clear();
    FScript = &AScript;
    Ui->UpdateProgress(false, AScript.size());
    Ui->UpdateProgress(true, 0);
    while (Pos >= 0 && Pos <= AScript.size() - 1) {
        int Cur = Pos;
        // The next index is set before the instruction runs, so a jump made by the handler
        // overrides it and is not advanced afterwards.
        Pos = Cur + 1;
        if (Cur < 0 || Cur >= AScript.size())
            throw EInstallError(QStringLiteral("Указаная позиция не существует"));
        // Handled here and not by a handler, because unpacking needs the package record. It is
        // allowed only for a package that is not unpacked automatically; having no package raises
        // the same error.
        if (AScript[Cur].Instr == -35) {
            if (!APackage || APackage->AutoExtract)
                throw EInstallError(QStringLiteral("Пакет уже был распакован автоматически"));
            PlacePackage(*this, *APackage, false);
        } else {
            ExecuteInstruction(AScript[Cur], &Pos);
        }
        // Read after each instruction, so the bar stops following the script as soon as the flag
        // is cleared.
        if (AutoProgress)
            Ui->UpdateProgress(true, Cur + 1);
        if (Pos == -10)
            break;
    }
    Position = nullptr;
    FScript = nullptr;
}

// ---- undo log

QByteArray EncodeUndoRecord(const TInstructionRecord& R)
{
    // A record has a fixed size: the code in the first two bytes, two more after it, then from
    // offset 4 three equal fields, each a 16-bit byte count followed by UTF-8 text. The unused
    // rest stays zero. The fixed size is what lets ReplayUndoLog find records from the end.
    QByteArray B(kUndoRecordSize, '\0');
    qToLittleEndian<qint16>(R.Instr, B.data());
    // Extends the sign, so the first four bytes also read as one 32-bit number: code -35 is stored
    // as DD FF FF FF.
    qToLittleEndian<qint16>(R.Instr < 0 ? -1 : 0, B.data() + 2);
    int Off = 4;
    for (const QString* S : {&R.Param1, &R.Param2, &R.Options}) {
        // The limit applies to bytes, not characters; a Cyrillic letter takes two.
        const QByteArray A = S->toUtf8();
        // a cut path would name another file or folder to remove
        if (A.size() > kUndoFieldSize - 2)
            throw EInstallError(QStringLiteral("Слишком длинный текст для журнала отмены: %1").arg(S->left(80)));
        qToLittleEndian<quint16>(quint16(A.size()), B.data() + Off);
        memcpy(B.data() + Off + 2, A.constData(), size_t(A.size()));
        Off += kUndoFieldSize;
    }
    return B;
}

// Expects a complete record in B and reads the code from its first two bytes alone.
TInstructionRecord DecodeUndoRecord(const QByteArray& B)
{
    TInstructionRecord R;
    R.Instr = qFromLittleEndian<qint16>(B.constData());
    int Off = 4;
    for (QString* S : {&R.Param1, &R.Param2, &R.Options}) {
        // Holds the length within its field, so a larger stored count cannot draw text from the
        // next one.
        const int N = qMin(int(qFromLittleEndian<quint16>(B.constData() + Off)), kUndoFieldSize - 2);
        *S = QString::fromUtf8(B.mid(Off + 2, N));
        Off += kUndoFieldSize;
    }
    return R;
}

QString TSession::UndoLogFile() const
{
    return WithSlash(OSInfo.Path.Inst.TempI) + "rollback.dat";
}

// Truncates a log left by an earlier run. Until this has been called, LogUndo returns without
// writing and changes made to the disk leave no record.
void TSession::OpenUndoLog()
{
    if (InstSettings.NoUninstall)
        return;
    FUndo.setFileName(UndoLogFile());
    if (!FUndo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInstallError(QStringLiteral("Ошибка ввода-вывода: ") + FUndo.errorString());
}

// Mode 1 is a removal, whose own deletions and renames must not be recorded as something to undo.
bool TSession::UndoLogActive() const
{
    return !InstSettings.NoUninstall && UndoLogging && Mode != 1 && FUndo.isOpen();
}

void TSession::LogUndo(int ACode, const QString& P1, const QString& P2, const QString& AOptions)
{
    if (!UndoLogActive())
        return;
    TInstructionRecord R {int16_t(ACode), P1, P2, AOptions};
    // Flushed after every record, so that the log does not lag behind the disk in this process's
    // buffer if the installation stops midway.
    if (FUndo.write(EncodeUndoRecord(R)) != kUndoRecordSize || !FUndo.flush())
        throw EInstallError(QStringLiteral("Ошибка ввода-вывода: ") + FUndo.errorString());
}

void TSession::FinishUndoLog(const QString& ATarget)
{
    if (InstSettings.NoUninstall)
        return;
    // The log's own copy is recorded while the file is still open and before it is copied, so the
    // copy contains the record about itself. That is why the copy below is made without logging.
    LogUndo(200, ATarget);
    FUndo.close();
    CopyFileLogged(UndoLogFile(), ATarget, false, true);
}

void TSession::ReplayUndoLog(const QString& AFile)
{
    Status(QStringLiteral("Удаление папок и файлов программы..."));
    Log(QStringLiteral("Удаление папок и файлов программы..."));
    if (InstSettings.NoUninstall)
        return;
    QFile F(AFile);
    if (!F.open(QIODevice::ReadOnly))
        throw EInstallError(QStringLiteral("Ошибка ввода-вывода: ") + F.errorString());
    // Read completely before the replay, since a record may name the log file itself.
    QByteArray All = F.readAll();
    F.close();
    // Integer division drops an incomplete record at the end.
    int N = int(All.size() / kUndoRecordSize);
    Ui->UpdateProgress(false, N);
    int Done = 0;
    // Backwards, because later steps depend on earlier ones: a file copied into a new folder has
    // to go before the folder can.
    for (int I = N - 1; I >= 0; --I) {
        const TInstructionRecord R = DecodeUndoRecord(All.mid(qsizetype(I) * kUndoRecordSize, kUndoRecordSize));
        // what an installation made that is the user's data once it succeeded (its database) goes only
        // with the installation that failed
        if (RollingBack || !R.Options.contains(QLatin1String("RollbackOnly=Yes"), Qt::CaseInsensitive))
            ExecuteInstruction(R, nullptr);
        Ui->UpdateProgress(true, ++Done);
    }
    if (QFile::exists(AFile))
        DeleteFileWithRetry(AFile, true);
}

// ---- file and folder routines

void TSession::CreateFolder(const QString& AFolder, const QString& AFail, bool ALog)
{
    // Makes one level only, so the parent has to exist; CreateFolderTree is the routine for
    // missing parents. A folder that is already there is not an error.
    QString D = WithSlash(AFolder);
    Log(QStringLiteral("Создание папки %1").arg(D));
    if (!QDir(D).exists() && !QDir().mkdir(D)) {
        if (!AFail.isEmpty())
            throw EInstallError(AFail);
        throw EInstallError(QStringLiteral("Не удалось создать папку назначения [%1]").arg(D));
    }
    if (ALog)
        LogUndo(102, D, QString(), QStringLiteral("ClearBefDelete=No; IgnoreErrors=Yes;"));
}

void TSession::CreateFolderTree(const QString& AFolder, const QString& AFail)
{
    QString D = WithSlash(AFolder);
    Log(QStringLiteral("Создание дерева папок %1").arg(D));
    // every folder this call makes gets its record, outermost first, so that a removal takes back
    // exactly what was made
    QStringList Made;
    // Walks up to the first existing folder, and must do so before mkpath makes them all exist.
    // With only "/opt" present, "/opt/a/b/" gives "/opt/a/" and "/opt/a/b/". The final slash is
    // cut off because absolutePath of "/opt/a/b/" would return the same folder and the walk would
    // not rise.
    for (QString P = D; !P.isEmpty() && P != QLatin1String("/") && !QDir(P).exists();) {
        Made.prepend(WithSlash(P));
        P = QFileInfo(P.endsWith('/') ? P.chopped(1) : P).absolutePath();
    }
    if (!QDir(D).exists() && !QDir().mkpath(D)) {
        if (!AFail.isEmpty())
            throw EInstallError(AFail);
        throw EInstallError(QStringLiteral("Не удалось создать папку назначения [%1]").arg(D));
    }
    if (Made.isEmpty())
        Made << D;
    // Outermost first in the log means innermost first in the replay, so each folder is emptied of
    // its subfolders before its own turn.
    for (const QString& M : Made)
        LogUndo(102, M, QString(), QStringLiteral("ClearBefDelete=No; IgnoreErrors=Yes;"));
}

void TSession::CopyFolder(const QString& ASrc, const QString& ADst, bool ALog)
{
    QString S = WithSlash(ASrc), D = WithSlash(ADst);
    if (!QDir(S).exists())
        throw EInstallError(QStringLiteral("Исходная папка не существует (%1)").arg(S));
    if (!QDir(D).exists())
        CreateFolder(D, QString(), true);
    // Hidden and system entries are asked for explicitly, since the default filter would leave
    // them out of the copy.
    const auto Entries = QDir(S).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& E : Entries) {
        // A link to a folder is not entered, so links that point back up the tree cannot make the
        // recursion endless.
        if (E.isDir() && !E.isSymLink())
            CopyFolder(E.filePath(), D + E.fileName(), ALog);
        else
            CopyFileLogged(E.filePath(), D + E.fileName(), ALog, true);
    }
}

void TSession::CopyFileLogged(const QString& ASrc, const QString& ADst, bool ALog, bool AOverwrite)
{
    QString S = NativePath(ASrc), D = NativePath(ADst);
    Log(QStringLiteral("Копирование файла %1").arg(D));
    if (!QFileInfo::exists(S))
        throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(S));
    // Keeping an existing file counts as success: nothing is copied and no undo record is written.
    if (QFileInfo::exists(D) && !AOverwrite)
        return;
    // A file that was there before is kept aside and put back by the removal: deleting the copy alone
    // would lose the file the machine had.
    QString Saved;
    if (ALog && QFileInfo(D).isFile() && UndoLogActive()) {
        QFileInfo Fi(D);
        // "/etc/app.conf" is set aside as "/etc/.app.conf.ormel-saved". Staying in the same folder
        // keeps the rename on one file system.
        Saved = Fi.absolutePath() + "/." + Fi.fileName() + ".ormel-saved";
        // QFile::rename does not replace an existing file, so an older saved copy has to go first.
        QFile::remove(Saved);
        if (!QFile::rename(D, Saved))
            Saved.clear();
    }
    for (;;) {
        // QFile::copy refuses to overwrite, so the target is cleared before each attempt,
        // including what a failed one may have left.
        QFile::remove(D);
        QFile Src(S);
        if (Src.copy(D))
            break;
        QString Text = QStringLiteral("Не удалось скопировать файл в указанное место (%1) [%2]").arg(D, Src.errorString());
        // Any answer but retry gives up; the file set aside above is put back before the error is
        // raised.
        if (Ui->MessageBox(Text, 2, IInstallUi::bRetryClose) != IInstallUi::aRetry) {
            if (!Saved.isEmpty())
                QFile::rename(Saved, D);
            throw EInstallError(Text);
        }
    }
    // This record has to precede the one for the copy: the replay runs backwards, so it meets the
    // copy's record first and the saved file's name is free by the time it is moved back.
    if (!Saved.isEmpty())
        LogUndo(204, Saved, D);
    if (ALog)
        LogUndo(200, D);
}

void TSession::DeleteFileWithRetry(const QString& AFile, bool AIgnore)
{
    QString F = NativePath(AFile);
    Log(QStringLiteral("Удаление файла %1").arg(F));
    QFileInfo Fi(F);
    // exists() follows links and is false for a dangling one, which still has to be deleted; hence
    // the separate link test.
    if (!Fi.exists() && !Fi.isSymLink()) {
        Log(QStringLiteral("... удаление пропущено, поскольку файл не существует"));
        return;
    }
    // Tries N times with a pause after each failure, as another process may hold the file only
    // briefly. A file that has vanished in the meantime counts as deleted.
    auto Attempt = [&](int N) {
        for (int I = 0; I < N; ++I) {
            if (QFile::remove(F) || (!QFileInfo::exists(F) && !QFileInfo(F).isSymLink()))
                return true;
            QThread::msleep(RetryDelayMs);
        }
        return false;
    };
    if (Attempt(20))
        return;
    // Makes one last attempt and then carries on with a log entry, with no question to the user
    // and no error.
    if (AIgnore) {
        Log(QStringLiteral("Не удалось удалить файл"));
        if (!QFile::remove(F))
            Log(QStringLiteral("Не удалось удалить файл"));
        return;
    }
    for (;;) {
        int A = Ui->MessageBox(QStringLiteral("Не удалось удалить файл \"%1\".").arg(F), 1, IInstallUi::bRetryIgnoreClose);
        if (A == IInstallUi::aRetry) {
            if (Attempt(10))
                return;
            continue;
        }
        // Ignoring leaves the file in place and returns normally, so the caller cannot tell this
        // from a deletion.
        if (A == IInstallUi::aIgnore)
            return;
        QFile Q(F);
        throw EInstallError(QStringLiteral("Не удалось удалить файл %1 (%2)").arg(F, Q.errorString()));
    }
}

// Removes a folder, with its contents first if AClearFirst is set. AIgnore applies to the files
// inside only: a file left behind makes the folder non-empty, and that still throws.
void TSession::DeleteFolder(const QString& AFolder, bool AClearFirst, bool AIgnore)
{
    QString D = WithSlash(AFolder);
    if (AClearFirst && QDir(D).exists()) {
        Log(QStringLiteral("Очистка папки %1").arg(D));
        const auto Entries
            = QDir(D).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& E : Entries) {
            // Links to folders are deleted as links, so what they point to keeps its contents.
            if (E.isDir() && !E.isSymLink())
                DeleteFolder(E.filePath(), true, AIgnore);
            else
                DeleteFileWithRetry(E.filePath(), AIgnore);
        }
    }
    CloseFolderWindow(D);
    Log(QStringLiteral("Удаление папки %1").arg(D));
    if (!QDir(D).exists()) {
        Log(QStringLiteral("... удаление пропущено, поскольку папка не существует"));
        return;
    }
    for (int I = 0; I < 20; ++I) {
        QDir Parent;
        if (Parent.rmdir(D))
            return;
        // rmdir removes only empty folders. Waiting cannot help one that has contents, so that
        // fails at once; the retries are for an empty folder that is refused for the moment.
        if (!QDir(D).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            throw EInstallError(QStringLiteral("Не удалось удалить папку %1 (Папка не пуста)").arg(D));
        QThread::msleep(RetryDelayMs);
    }
    throw EInstallError(QStringLiteral("Не удалось удалить папку %1 (отказано в доступе)").arg(D));
}

void TSession::RenameFile(const QString& AOld, const QString& ANew)
{
    QString O = NativePath(AOld), N = NativePath(ANew);
    Log(QStringLiteral("Переименование файла ") + O);
    if (!QFileInfo(O).isFile()) {
        // a removal goes on past a file someone took away, as its deletions do
        if (Mode == 1) {
            Log(QStringLiteral("... переименование пропущено, поскольку файл не существует"));
            return;
        }
        throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(O));
    }
    QFile F(O);
    // Fails if a file named N already exists, since QFile::rename does not overwrite.
    if (!F.rename(N))
        throw EInstallError(QStringLiteral("Не удалось переименовать файл (%1) %2").arg(O, F.errorString()));
    // The names are logged the other way round, new one first, so running the record moves the
    // file back.
    LogUndo(204, N, O);
}

void TSession::RenameFolder(const QString& AOld, const QString& ANew)
{
    QString O = NativePath(AOld), N = NativePath(ANew);
    // Cuts trailing slashes but leaves "/" whole: "/opt/a/" becomes "/opt/a".
    while (O.size() > 1 && O.endsWith('/'))
        O.chop(1);
    while (N.size() > 1 && N.endsWith('/'))
        N.chop(1);
    Log(QStringLiteral("Переименование папки ") + O);
    // Unlike RenameFile, this throws for a missing source during a removal as well.
    if (!QFileInfo(O).isDir())
        throw EInstallError(QStringLiteral("Указанная папка не существует (%1)").arg(O));
    if (!QDir().rename(O, N))
        throw EInstallError(QStringLiteral("Не удалось переименовать папку (%1)").arg(O));
    // Logged with the names swapped, as in RenameFile, but under the folder code.
    LogUndo(105, N, O);
}

TSession::~TSession() = default;

} // namespace ormel::inst

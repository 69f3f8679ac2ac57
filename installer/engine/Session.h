#pragma once
// One installation or removal run: the shared records, the script variables, the interpreter's state,
// the undo log and the window the run talks to. One script runs at a time, on the install thread.
#include "installer/Package.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace ormel::inst {

// The task dialog's values as the install thread hands them to the window.
struct TTaskDlgParams {
    QString Title, Message, FooterText, Caption, ExpandButtonCaption, ExpandedText;
    int DlgIcon = 0, FooterIcon = 0; // 0 none, 1/-1 warning, 2/-2 error, 3/-3 information, 4/-4 shield, -5..-9 banded shields
    int DefaultButtonIndex = 1; // 1-based; outside the buttons marks none
    QStringList ButtonCaptions;
};

// A folder (Kind 0), open (1) or save (2) dialog. Flags holds the dialog flags a script switched on, by
// their names; the window maps those this desktop's dialogs know and ignores the rest.
struct TFileDlgParams {
    int Kind = 0;
    QString Title, Filter, InitialDir, DefaultExt, FileName;
    int FilterIndex = 1;
    QSet<QString> Flags;
};

// The input box's check of its values: the first failing field, or nothing when all pass. The format
// letters: P masked, R required, E not blank, F floating-point, I integer, D date.
struct TInputCheck {
    int Field = -1;
    QString Title, Text;
};
std::optional<TInputCheck> CheckInputValues(const QStringList& APrompts, const QStringList& AFormats, const QStringList& AValues);

// What the run asks of its window. The wizard fills it through blocking calls onto its thread; a
// silent run and the tests fill it with a console or recording stand-in.
class IInstallUi {
public:
    virtual ~IInstallUi() = default;
    virtual void UpdateLog(const QString& Text, bool IsError) = 0;
    virtual void UpdateStatus(const QString& StatusText, bool IsMain) = 0;
    // a plain message (Dlg: with the window's title); the window shows it, a silent run logs it
    virtual void ShowMessage(const QString& Text, bool /*Dlg*/) { UpdateLog(Text, false); }
    // IsPos: the bar's position (-1 one step on), else its maximum
    virtual void UpdateProgress(bool IsPos, int64_t Value) = 0;
    // "NORMAL", "PAUSED", "ERROR" and "NORMAL", "MARQUEE"; a window without a bar ignores them
    virtual void UpdateProgressState(const QString&) { }
    virtual void UpdateProgressStyle(const QString&) { }
    enum TButtons { bOk, bRetryClose, bRetryIgnoreClose, bYesNo, bYesNoCancel, bOkCancel };
    enum TAnswer { aOk = 1, aCancel = 2, aAbort = 3, aRetry = 4, aIgnore = 5, aYes = 6, aNo = 7, aClose = 8 };
    // AKind: 0 no icon, 1 warning, 2 error, 3 information, 4 question
    virtual int MessageBox(const QString& AText, int AKind, TButtons AButtons) = 0;
    // task dialog: the 1-based number of the button pressed, 0 when closed without one
    virtual int TaskMessageDlg(const TTaskDlgParams& AParams) = 0;
    // input box: false when cancelled; AFormats per prompt, AValues in and out
    virtual bool ShowInputBox(
        const QString& ACaption, const QStringList& APrompt, const QStringList& AFormats, QStringList& AValues)
        = 0;
    // the chosen folder or files; empty when cancelled
    virtual QStringList FileDialog(const TFileDlgParams& AParams) = 0;
};

struct TOSCommonPathList {
    QString Profile, Desktop, MyDocuments, MyMusic, MyVideo, MyPictures, Favorites, AppData, Programs, AdminTools, Startup,
        StartMenu, Templates;
};
struct TOSUsersPathList : TOSCommonPathList {
    QString Recent, SendTo, NetHood, PrintHood, Cookies, LocalAppData, History, InternetCache, BurnArea;
};
struct TOSSysPathList {
    QString Windows, System, System_32, System_64, Temp, ProgramFiles, ProgramFiles_32, CommonFiles, CommonFiles_32, Fonts,
        LocalIP, LocalName;
};
struct TOSInstPathList {
    QString TempI, TempISupport, RunDir, AppStartMenu;
};
struct TOS {
    int Arch = 1, Major = 0, Minor = 0, Build = 0, SPMajor = 0, SPMinor = 0;
    QString Name;
};
struct TOSPathList {
    TOSUsersPathList Local;
    TOSCommonPathList Common, SelUser;
    TOSSysPathList Sys;
    TOSInstPathList Inst;
};
struct TOSInfoStuct {
    TOS OS;
    int64_t FreeSpace = -1;
    TOSPathList Path;
};

// The XDG/FHS folders of this system in place of the shell folders; AHome/ARoot let tests move them.
QString GetLocalComputerName();
QString GetLocalIPAddress();
void FillOSInfo(TOSInfoStuct& O, const QString& AHome = QString(), const QString& ARoot = QString());

class TSession;
using THandler = std::function<void(TSession&)>;

// The settings store that stands in for the system registry: root, key path, value name.
class TRegistryStore {
public:
    explicit TRegistryStore(QString AFile)
        : FFile(std::move(AFile))
    {
    }
    bool KeyExists(const QString& AKey) const;
    void CreateKey(const QString& AKey);
    void DeleteKey(const QString& AKey);
    bool ValueExists(const QString& AKey, const QString& AName) const;
    QString Value(const QString& AKey, const QString& AName) const;
    void SetValue(const QString& AKey, const QString& AName, const QString& AValue);
    void DeleteValue(const QString& AKey, const QString& AName);
    QStringList SubKeys(const QString& AKey) const;
    // A key with its subkeys in a file of its own, in the store's format with the key itself named "@":
    // what the system's hive files are to its registry. Restore replaces the key's subtree.
    void SaveKey(const QString& AKey, const QString& AFile) const;
    void RestoreKey(const QString& AKey, const QString& AFile);
    const QString& File() const { return FFile; }

private:
    QMap<QString, QMap<QString, QString>> Load() const;
    void Save(const QMap<QString, QMap<QString, QString>>& M) const;
    QString FFile;
};

class TSession {
public:
    explicit TSession(IInstallUi* AUi);
    ~TSession();

    // shared records
    TInstInfoStruct InstInfo;
    TInstallationSettings InstSettings;
    TOSInfoStuct OSInfo;
    TPackInfoStruct PackInfo;
    QStringList Args; // the program's parameters
    QString SelfFile; // the running program file
    int64_t ContentOffset = 0;
    int64_t PackageEnd = 0; // where the package ends (the trailer starts)
    int Mode = 0; // 0 install, 1 removal
    QString MainHandle = QStringLiteral("0"); // the wizard's number for another installer's status
    int SilentLevel = 0;
    bool System64 = true;
    TPackageHeader Header;

    // variables
    QString VarReg, VarIni, VarGlb, VarFile, VarDir, VarDb, VarRp, VarWin, VarLastTskBtn, DbLastError, DbChangesCnt, DbRecordsCnt,
        ExceptionMessage, CurrentPackageGuid;
    QStringList InputTexts;
    QList<QPair<QString, QString>> UserVars;
    void SetUserVar(const QString& AName, const QString& AValue);
    QString Prepare(const QString& AText) const;
    // the variables substituted in the current instruction's three fields
    void PrepareParams();
    void SelectUserFolders();

    // interpreter state
    TInstructionRecord Current;
    int* Position = nullptr;
    const TPackageRecord* CurrentPackage = nullptr;
    bool UndoLogging = true;
    // a failed installation's own undo, as against a removal: records marked RollbackOnly=Yes run only then
    bool RollingBack = false;
    bool AutoProgress = true;
    bool ResultOk = true;
    QString ErrorLabel;
    bool ErrorFlag = false;
    bool CombinedStatus = false;
    int UserID() const { return InstSettings.UserID; }

    void RegisterHandler(int ACode, THandler H) { FHandlers[ACode] = std::move(H); }
    bool HasHandler(int ACode) const { return FHandlers.contains(ACode); }
    void ExecuteInstruction(const TInstructionRecord& I, int* APosition);
    void RunPackageScript(const QList<TInstructionRecord>& AScript, const TPackageRecord* APackage = nullptr);

    // options and jumps
    QString GetOption(const QString& AKey) const;
    QString OptionStr(const QString& AKey, const QString& AFail, const QString& ADefault) const;
    int OptionInt(const QString& AKey, const QString& AFail, int ADefault) const;
    int OptionSmallInt(const QString& AKey, const QString& AFail, int ADefault) const;
    bool OptionBool(const QString& AKey, const QString& AFail, bool ADefault) const;
    QPair<QString, QString> ReadBranchTargets() const;
    int ResolveTarget(const QString& AText) const;
    void JumpTo(int N);
    void JumpToTarget(const QString& AText);
    void Branch(bool ATest);

    // undo log
    void OpenUndoLog();
    void LogUndo(int ACode, const QString& P1, const QString& P2 = QString(), const QString& AOptions = QString());
    void FinishUndoLog(const QString& ATarget);
    void ReplayUndoLog(const QString& AFile);
    QString UndoLogFile() const;
    bool UndoLogActive() const;

    // file and folder routines
    void CreateFolder(const QString& AFolder, const QString& AFail, bool ALog);
    void CreateFolderTree(const QString& AFolder, const QString& AFail);
    void CopyFolder(const QString& ASrc, const QString& ADst, bool ALog);
    void CopyFileLogged(const QString& ASrc, const QString& ADst, bool ALog, bool AOverwrite);
    void DeleteFileWithRetry(const QString& AFile, bool AIgnore);
    void DeleteFolder(const QString& AFolder, bool AClearFirst, bool AIgnore);
    void RenameFile(const QString& AOld, const QString& ANew);
    // no folder windows to close here: the desktop's file managers follow a removed folder themselves
    void CloseFolderWindow(const QString&) { }
    void RenameFolder(const QString& AOld, const QString& ANew);

    // the window
    IInstallUi* Ui;
    void Log(const QString& S, bool AError = false) { Ui->UpdateLog(S, AError); }
    // UpdLog: the status text is also a log line
    void Status(const QString& StatusText, bool IsMain = false, bool UpdLog = false)
    {
        Ui->UpdateStatus(StatusText, IsMain);
        if (UpdLog)
            Ui->UpdateLog(StatusText, false);
    }
    int RetryDelayMs = 100; // tests shorten the pauses between attempts

    // the registry stand-in and the family states
    std::unique_ptr<TRegistryStore> Registry;
    struct TFamilyState {
        QString RegRoot = QStringLiteral("HKEY_CURRENT_USER");
        bool RegOpen = false;
        QString RegKey;
        QString IniFile, IniSection;
        QStringList DirSearch, FileSearch;
        std::shared_ptr<struct TSchedulerState> Scheduler;
        std::shared_ptr<class TUniDM> Uni;
    } Family;

    // runs
    void RunInstallation();
    // a failed installation takes back, newest first, what its undo log holds so far
    void RollBackInstallation();
    void RunRemoval();
    void InstallPackage(const TPackageRecord& P);

private:
    QHash<int, THandler> FHandlers;
    QFile FUndo;
    const QList<TInstructionRecord>* FScript = nullptr;
};

// Paths in scripts may carry either separator; the file system gets "/".
QString NativePath(const QString& S);
QString WithSlash(const QString& S);

// The families register their handlers; RegisterAllInstructions calls every one.
void RegisterControlInstructions(TSession& S);
void RegisterFileInstructions(TSession& S);
void RegisterSettingsInstructions(TSession& S);
void RegisterProcessInstructions(TSession& S);
void RegisterDialogInstructions(TSession& S);
void RegisterSystemInstructions(TSession& S);
void RegisterArchiveInstructions(TSession& S);
void RegisterFirewallInstructions(TSession& S);
void RegisterSchedulerInstructions(TSession& S);
void RegisterDatabaseInstructions(TSession& S);
void RegisterAllInstructions(TSession& S);
// copies the package's archive out of the installer, unpacks it and places its special folders
void PlacePackage(TSession& S, const TPackageRecord& P, bool AStatus);

// Undo records: the instruction and its three texts in UTF-8, each in a field of 4096 bytes (a 16-bit
// length and the bytes), so that a whole path of this system fits; a longer text is an error, never cut.
constexpr int kUndoFieldSize = 4096;
constexpr int kUndoRecordSize = 4 + 3 * kUndoFieldSize;
QByteArray EncodeUndoRecord(const TInstructionRecord& R);
TInstructionRecord DecodeUndoRecord(const QByteArray& B);

// Archives (libarchive): a package archive is outside input, so extraction refuses entries that leave
// the target folder, links, and more than the bounds allow.
// APassword opens an encrypted archive (zip); a packed one is encrypted with it (AES-256, zip only).
void ExtractArchiveTo(const QString& AArchive, const QString& AFolder, const QString& APassword = QString());
// AFormat: 7Z, ZIP, TAR, GZIP, BZ2 or XZ; ALevel 0-9 or -1 for the format's default; AMethod the compression
// option's value of the format ("lzma1", "deflate", ...), empty for its default.
void PackToArchive(const QString& AArchive, const QString& ABaseFolder, const QStringList& AEntries, const QString& AFormat,
    int ALevel, const QString& AMethod = QString(), const QString& APassword = QString());

// Bar lists of the dialogs: "a||b" three items, "a|" one, "" none.
QStringList SplitBarList(const QString& AText);

// A connection string's "Key=value" lines: a ";" that no "Key=" follows belongs to the value before it, so
// that a password holding ";" stays whole.
QStringList SplitConnectionString(const QString& AText);
// The database plug-in's script loading and its Microsoft SQL Server statements (names as [quoted]
// identifiers, texts as N'' literals, embedded quotes doubled).
QString ScriptForDriver(const QString& AText, const QString& ADriver);
QString MssqlBackupSql(const QString& ADatabase, const QString& AFile, const QString& AMediaName, const QString& AMediaDesc,
    const QString& AName, const QString& ADesc, bool ACompress);
QString MssqlRestoreSql(const QString& ADatabase, const QString& AFile, const QString& AMoveDB, const QString& AMovePath);
QString MssqlShrinkSql(const QString& ADatabase, int APercent, int ATruncType);

} // namespace ormel::inst

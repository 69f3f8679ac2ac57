#pragma once
// What the installer's tests share: a window stand-in that records and answers, a session over a
// temporary folder, and a script written as text.
#include "installer/Startup.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ormel::inst::test {

class TRecordingUi : public IInstallUi {
public:
    QStringList Log, Errors, Status, Messages;
    int64_t Max = -100, Pos = -100;
    int Answer = aClose; // for the message boxes
    int TaskAnswer = 1; // the task dialog's button
    QStringList InputAnswers; // empty: cancelled
    void UpdateLog(const QString& T, bool E) override { (E ? Errors : Log) << T; }
    void UpdateStatus(const QString& T, bool) override { Status << T; }
    void UpdateProgress(bool IsPos, int64_t V) override { (IsPos ? Pos : Max) = V; }
    int MessageBox(const QString& T, int K, TButtons) override
    {
        Messages << T;
        Kinds << K;
        return Answer;
    }
    QList<int> Kinds; // of the message boxes, -1 a plain message
    void ShowMessage(const QString& T, bool) override
    {
        Messages << T;
        Kinds << -1;
    }
    TTaskDlgParams Task; // the last task dialog
    QStringList InputShown, InputFormats; // the last input box's initial values and formats
    TFileDlgParams File; // the last file dialog
    QStringList FileAnswer; // empty: cancelled
    int TaskMessageDlg(const TTaskDlgParams& P) override
    {
        Task = P;
        return TaskAnswer;
    }
    bool ShowInputBox(const QString&, const QStringList&, const QStringList& F, QStringList& A) override
    {
        InputShown = A;
        InputFormats = F;
        if (InputAnswers.isEmpty())
            return false;
        A = InputAnswers;
        return true;
    }
    QStringList FileDialog(const TFileDlgParams& P) override
    {
        File = P;
        return FileAnswer;
    }
};

// A session whose folders all lie in one temporary folder.
struct TTestSession {
    QTemporaryDir Tmp;
    TRecordingUi Ui;
    std::unique_ptr<TSession> S;
    TTestSession()
    {
        qputenv("ORMEL_INSTALLER_REGISTRY", QFile::encodeName(Tmp.filePath("registry.ini")));
        qputenv("ORMEL_INSTALLER_NO_OPEN", "1");
        S = std::make_unique<TSession>(&Ui);
        FillOSInfo(S->OSInfo, Tmp.filePath("home"), Tmp.filePath("root"));
        S->OSInfo.Path.Inst.TempI = Tmp.filePath("tmp") + "/";
        S->OSInfo.Path.Inst.TempISupport = Tmp.filePath("tmp/Initial") + "/";
        S->InstSettings.InstDir = Tmp.filePath("app");
        S->RetryDelayMs = 1;
        S->SelectUserFolders();
    }
    QString Path(const QString& P) const { return Tmp.filePath(P); }
    // runs "CODE "p1" "p2" "options"" lines as one script
    void Run(const QStringList& ALines)
    {
        QList<TInstructionRecord> L;
        for (const QString& Line : ALines)
            L << ParseInstructionLine(Line);
        S->RunPackageScript(L);
    }
};

// every file and folder under ADir with the file contents, to compare two states
inline QMap<QString, QByteArray> Snapshot(const QString& ADir)
{
    QMap<QString, QByteArray> M;
    QDirIterator It(ADir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (It.hasNext()) {
        QString P = It.next();
        QFile F(P);
        M[QDir(ADir).relativeFilePath(P)]
            = It.fileInfo().isDir() ? QByteArray("<dir>") : (F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray());
    }
    return M;
}

inline void WriteFile(const QString& AFile, const QByteArray& AData)
{
    QDir().mkpath(QFileInfo(AFile).absolutePath());
    QFile F(AFile);
    ASSERT_TRUE(F.open(QIODevice::WriteOnly | QIODevice::Truncate));
    F.write(AData);
}

inline QByteArray ReadFile(const QString& AFile)
{
    QFile F(AFile);
    return F.open(QIODevice::ReadOnly) ? F.readAll() : QByteArray();
}

// the system's own checkers, where they are installed: a unit's keys are systemd's, a desktop entry
// follows the desktop entry rules
// (./ormel setup installs both): a missing file, a failed check or a key the checker does not know fails
inline void ExpectValidUnit(const QString& AFile)
{
    ASSERT_TRUE(QFileInfo(AFile).isFile()) << AFile.toStdString();
    if (!QFileInfo::exists("/usr/bin/systemd-analyze"))
        return;
    QProcess P;
    P.start("/usr/bin/systemd-analyze", {"verify", "--man=no", AFile});
    ASSERT_TRUE(P.waitForFinished(30000));
    const QByteArray Err = P.readAllStandardError();
    EXPECT_EQ(P.exitCode(), 0) << AFile.toStdString() << "\n" << Err.toStdString();
    EXPECT_FALSE(Err.contains("Unknown")) << AFile.toStdString() << "\n" << Err.toStdString();
}

inline void ExpectValidDesktopEntry(const QString& AFile)
{
    ASSERT_TRUE(QFileInfo(AFile).isFile()) << AFile.toStdString();
    if (!QFileInfo::exists("/usr/bin/desktop-file-validate"))
        return;
    QProcess P;
    P.start("/usr/bin/desktop-file-validate", {AFile});
    ASSERT_TRUE(P.waitForFinished(30000));
    EXPECT_EQ(P.exitCode(), 0) << AFile.toStdString() << P.readAllStandardOutput().toStdString();
}

} // namespace ormel::inst::test

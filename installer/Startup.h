#pragma once
// The program's start: the start record, the mode, the command line, the checks, then the wizard or a
// silent run. The package builder's manifest reader lives here too.
#include "installer/engine/Session.h"

namespace ormel::inst {

// Log lines to standard output; the questions take their safe answer (a silent run never waits).
class TConsoleUi : public IInstallUi {
public:
    void UpdateLog(const QString& AText, bool AError) override;
    void UpdateStatus(const QString& AText, bool AMain) override;
    void UpdateProgress(bool, int64_t) override { }
    int MessageBox(const QString& AText, int AKind, TButtons AButtons) override;
    int TaskMessageDlg(const TTaskDlgParams&) override { return 1; }
    bool ShowInputBox(const QString&, const QStringList&, const QStringList&, QStringList&) override { return true; }
    // nobody to ask: the folder or file the script proposed
    QStringList FileDialog(const TFileDlgParams& P) override
    {
        QString F = P.Kind == 0 ? P.InitialDir : P.FileName;
        return F.isEmpty() ? QStringList() : QStringList {F};
    }
    QStringList Lines;
};

// reads the start record and the header of SelfFile into the session; false (with the message in
// AError) when the program cannot go on
bool PrepareSession(TSession& S, QString& AError);
// Windows-version, bitness, package list and already-installed checks; the refusal status or rsOK
int CheckCompatibility(TSession& S, QString& AReason);
int UniqueSuffixCount();
// the whole program: returns the exit code
int InstallerMain(int argc, char** argv);

// The builder: a manifest ("[Installer]" and "[Package NAME]" sections of key=value lines, and
// instruction lines "CODE "param1" "param2" "options"") and the folders it names.
struct TBuildInput {
    QString Manifest;
    QString Image;
    QString Output;
    QMap<QString, QString> Defines; // ${NAME} in the manifest
};
void BuildInstaller(const TBuildInput& AIn);
// one instruction line of a manifest
TInstructionRecord ParseInstructionLine(const QString& ALine);

} // namespace ormel::inst

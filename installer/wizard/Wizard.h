#pragma once
// The installer's window: the steps, the install thread beside it, the progress and the finish page.
#include "installer/engine/Session.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocalServer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QTreeWidget>
#include <QWidget>

namespace ormel::inst {

class TfKvrInstMain;

// The task dialog and the multi-value input box on the window's thread (the install thread reaches them
// through TWindowUi). The input box keeps itself open until its values pass their formats' checks.
int ShowTaskDialog(QWidget* AOwner, const TTaskDlgParams& AParams);
// A licence in rich text as the text box's HTML; any other text stays plain (escaped).
QString RtfToHtml(const QByteArray& ARtf);
bool ShowInputDialog(
    QWidget* AOwner, const QString& ACaption, const QStringList& APrompt, const QStringList& AFormats, QStringList& AValues);

// The install thread: runs the installation or the removal and reports the end to the window.
class TInstallingTh : public QThread {
    Q_OBJECT
public:
    TInstallingTh(TSession& S, TfKvrInstMain* W)
        : FS(S)
        , FW(W)
    {
    }

protected:
    void run() override;

private:
    void InitThreadLinks();
    TSession& FS;
    TfKvrInstMain* FW;
};

// The window's side of the run: every call waits on the window's thread.
class TWindowUi : public QObject, public IInstallUi {
    Q_OBJECT
public:
    explicit TWindowUi(TfKvrInstMain* W)
        : FW(W)
    {
    }
    void UpdateLog(const QString& AText, bool AError) override;
    void UpdateStatus(const QString& AText, bool AMain) override;
    void UpdateProgress(bool IsPos, int64_t Value) override;
    void UpdateProgressState(const QString& AState) override;
    void UpdateProgressStyle(const QString& AStyle) override;
    int MessageBox(const QString& AText, int AKind, TButtons AButtons) override;
    int TaskMessageDlg(const TTaskDlgParams& AParams) override;
    bool ShowInputBox(
        const QString& ACaption, const QStringList& APrompt, const QStringList& AFormats, QStringList& AValues) override;
    QStringList FileDialog(const TFileDlgParams& AParams) override;
    void ShowMessage(const QString& Text, bool Dlg) override;
    // the finish page once the thread has ended (queued: the page waits for the thread)
    void ShowFinish(int RS);
    void DisableButtons();

private:
    template <class F> void OnWindow(F&& AFn);
    TfKvrInstMain* FW;
};

class TfKvrInstMain : public QWidget {
    Q_OBJECT
public:
    explicit TfKvrInstMain(TSession& S);
    ~TfKvrInstMain() override;

    // the steps and the wizard state
    int CurrentStep = -1, FirstStep = -1, LastStep = -1;
    bool LicenceRead = false;
    int WizardState = 0;
    int ExitCode = 0;
    bool StepEnabled[8] = {};
    QString StepButton[8];

    void GoToPage(bool AForward);
    void ShowPage_Finish(int AStatus);
    void MyshowMessage(const QString& AText, bool ADlg);
    void UpdateDBStep();
    int64_t SelectedSize() const;

    // the controls, named as the steps use them
    QLabel *FirmLabel, *WelcomeTitle, *MainLabel1, *PageTitle, *PageDesc, *lCurrentStatus, *lCurrentStatusMain;
    QLabel *lNeedSpace_dir, *lAvailableSpace_dir, *lNeedSpace_cmp, *lAvailableSpace_cmp, *lCmpDesc;
    QPushButton *BtnBack, *BtnNext, *BtnCancel, *btnLogDetail, *btnOpenDir;
    QLabel *pPageUserText1, *Label1, *Label5, *Label6, *Label11, *BannerImage;
    QFileDialog* dlgSelDir;
    QTextEdit* RichLicense;
    QRadioButton *rOnlyForMe, *rForAllUsers;
    QLineEdit *eSelectedDir, *eStartMenuFolder, *eDBServerName, *eDBServerLogin, *eDBServerPassword, *eDBName;
    QTreeWidget* TreePackages;
    QListWidget* lStartMenuFolderList;
    QPlainTextEdit* eReadyMemo;
    QTextEdit* mLog;
    QProgressBar* ProgressBar1;
    QStackedWidget* Pages;
    QWidget *PageStart, *PagesSettAndProg, *PageLicense, *PageUsers, *PageDir, *PageSelCmp, *PageMenuFolder, *PageDBConnect,
        *PageReady, *PageProgress;
    QStackedWidget* Steps;

    // the last main and detail status another installer sent this window
    QString FExtMainStatus, FExtDetailStatus;
    // the run's side of the window when a watching program is told the status too
    IInstallUi* RunUi = nullptr;
    // Another installer started with /HandleForStatus and this window's number (MAINHANDLE) sends
    // its status here: 1 detail, 2 main status, 3 bar maximum, 4 position, 5 a log line. 1 when handled.
    int HandleStatusMessage(int ACode, const QByteArray& AData);
    static QString StatusServerName(const QString& AHandle) { return QStringLiteral("ormel-installer-") + AHandle; }

    TSession& Session() { return FS; }
    TWindowUi* Ui() { return FUi; }
    // runs the first step (or the installation at once in a silent mode)
    void Start();
    bool ValidateFolder(const QString& AText);
    static bool HasForbiddenChars(const QString& AText, const QString& AForbidden);
    static int64_t DriveFreeSpace(const QString& AFolder);
    bool NotEnoughSpace() const;

    // the handlers of the window's controls
    void BtnNextClick();
    void BtnBackClick();
    void BtnCancelClick();
    void FormCloseQuery(bool& ACanClose);
    void RichLicenseVerticalScroll(int APosition);
    void rOnlyForMeClick(bool AOn);
    void btnOpenDirClick();
    void eSelectedDirChange(const QString& AText);
    void TreePackagesClick(QTreeWidgetItem* AItem);
    void TreePackagesNodeCheckedChange(QTreeWidgetItem* AItem);
    void lStartMenuFolderListClick(QListWidgetItem* AItem);
    void eStartMenuFolderChange(const QString& AText);
    void eDBServerNameChange();
    void btnLogDetailClick();
    void BannerImageClick();

protected:
    void closeEvent(QCloseEvent* E) override;
    bool eventFilter(QObject* AObject, QEvent* AEvent) override;

private:
    void InitSteps();
    void PreparePages();
    // what entering a step does
    void EnterDirPage();
    void EnterComponentsPage();
    void EnterMenuFolderPage();
    void EnterDBPage();
    void FillReadySummary();
    void FillStartMenuFolders();
    void EnterStep(int AStep);
    void StartInstallation();
    void CheckLicenceRead();
    void CheckLicenceScrolled();
    void TreeChanged(QTreeWidgetItem* AItem);
    TPackageRecord* RecordOf(QTreeWidgetItem* AItem);
    QString Fmt(const QString& S) const { return QString(S).replace(QLatin1String("%s"), FS.InstInfo.AppName); }

    TSession& FS;
    TWindowUi* FUi;
    TInstallingTh* FThread = nullptr;
    QLocalServer* FStatusServer = nullptr;
    void ListenForStatus();
    bool FFirstGo = true;
    bool FTreeBusy = false;
    bool FStepShown = false;
};

} // namespace ormel::inst

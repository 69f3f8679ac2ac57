/*
 * Shows the setup wizard and carries the run behind it. Page handlers write the user's choices
 * into the session; GoToPage walks CurrentStep over the steps enabled in StepEnabled and, past
 * LastStep, starts a worker thread that runs the installation or removal. The thread works on the
 * widgets through TWindowUi, which hands the calls to the window's thread, and ends by queueing
 * ShowPage_Finish. WizardState decides whether the window may close: 0 while choosing, 1 while
 * running, 2 when finished. A local socket lets other processes set the status lines, bar and log.
 */
#include "installer/wizard/Wizard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDataStream>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPixmap>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ormel::inst {

// ---- the install thread

void TInstallingTh::run()
{
    // Failures are turned into a text and a status here, because an exception that leaves a
    // thread's run would end the whole process. Whatever happened, the last act is ShowFinish,
    // without which the window would stay on the progress page.
    auto& S = FS;
    int Status = rsOK;
    QString Failure;
    FW->Ui()->DisableButtons();
    try {
        // The folders depend on the choice between one user and all users. The menu page also
        // selects them, but it may be switched off or passed over in a silent run, so they are
        // selected again before any instruction runs.
        S.SelectUserFolders();
        InitThreadLinks();
        if (S.Mode == 1)
            S.RunRemoval();
        else
            S.RunInstallation();
        // A run can fail without throwing; then there is no message here, just the error status.
        if (!S.ResultOk)
            Status = rsError;
    } catch (const EInstallError& E) {
        Failure = E.Text();
        Status = rsError;
    } catch (const std::exception& E) {
        Failure = QString::fromUtf8(E.what());
        Status = rsError;
    }
    if (!Failure.isEmpty()) {
        S.Log(QStringLiteral("Ошибка: ") + Failure, true);
        // Level 2 logs the failure but opens no box; at the other levels the box holds the thread
        // until the user closes it.
        if (S.SilentLevel != 2)
            S.Ui->ShowMessage(Failure, false);
    }
    FW->Ui()->ShowFinish(Status);
}

// the interpreter reaches the window only through the session's window side; 32-bit file-system
// redirection has no counterpart here
void TInstallingTh::InitThreadLinks()
{
    FS.VarGlb.clear();
}

// ---- the window's side of the run

template <class F> void TWindowUi::OnWindow(F&& AFn)
{
    // A blocking queued call to one's own thread would wait for itself for ever, hence the direct
    // call. From the worker the call returns after the window has run AFn, which is why the
    // callers may pass lambdas that capture their locals by reference.
    if (QThread::currentThread() == FW->thread())
        AFn();
    else
        QMetaObject::invokeMethod(FW, std::forward<F>(AFn), Qt::BlockingQueuedConnection);
}

void TWindowUi::UpdateLog(const QString& AText, bool AError)
{
    if (!FW->Session().InstInfo.LogEnable)
        return;
    OnWindow([&] {
        // The log takes HTML, so the text is escaped first; a path with angle brackets would
        // otherwise be read as tags.
        QString Line = AText.toHtmlEscaped();
        if (AError)
            Line = "<span style='color:#b00000'>" + Line + "</span>";
        FW->mLog->append("<span style='color:#7d7d7d'>"
            + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + ": </span>" + Line);
    });
}

void TWindowUi::UpdateStatus(const QString& AText, bool AMain)
{
    OnWindow([&] {
        if (AMain) {
            FW->lCurrentStatusMain->setText(AText);
            // An empty main status hides its label, so it takes no room above the detail line.
            FW->lCurrentStatusMain->setVisible(!AText.isEmpty());
        } else {
            FW->lCurrentStatus->setText(AText);
        }
    });
}

// The bar runs from 0 to 10000 whatever the maximum, so sizes above 2 GB still show. Without a
// maximum the bar is empty and the position only counts on.
void TWindowUi::UpdateProgress(bool IsPos, int64_t Value)
{
    OnWindow([&] {
        auto* B = FW->ProgressBar1;
        // The true maximum and position live on the bar as 64-bit properties, since the bar itself
        // holds int. Before the first call both read as 0.
        int64_t Max = B->property("fullMax").toLongLong();
        int64_t Pos = B->property("fullPos").toLongLong();
        if (!IsPos)
            Max = Value;
        else
            Pos = Value == -1 ? Pos + 1 : Value;
        B->setProperty("fullMax", qlonglong(Max));
        B->setProperty("fullPos", qlonglong(Pos));
        // This also ends a marquee and replaces a maximum set through the status socket.
        B->setMaximum(10000);
        // A maximum of 4000000000 and a position of 1000000000 give 2500, a quarter of the bar.
        // Positions beyond the maximum are held at 10000.
        if (Max > 0)
            B->setValue(int(qBound(int64_t(0), Pos * 10000 / Max, int64_t(10000))));
        else if (!IsPos)
            B->setValue(0); // no maximum: an empty bar
    });
}

void TWindowUi::UpdateProgressState(const QString& AState)
{
    OnWindow([&] {
        // The state's name counts in any case, and a name other than these two brings the normal
        // colour back.
        QString S = AState.toUpper();
        FW->ProgressBar1->setStyleSheet(S == QLatin1String("ERROR")
                ? QStringLiteral("QProgressBar::chunk { background: #c03030; }")
                : S == QLatin1String("PAUSED") ? QStringLiteral("QProgressBar::chunk { background: #c0a030; }")
                                               : QString());
    });
}

// "MARQUEE" runs the bar without an end; "NORMAL" brings the scaled bar back
void TWindowUi::UpdateProgressStyle(const QString& AStyle)
{
    OnWindow([&] {
        auto* B = FW->ProgressBar1;
        if (AStyle.toUpper() == QLatin1String("MARQUEE"))
            B->setRange(0, 0);
        else
            B->setRange(0, 10000);
    });
}

namespace {
QMessageBox::Icon BoxIcon(int AKind)
{
    switch (AKind) {
    case 1: return QMessageBox::Warning;
    case 2: return QMessageBox::Critical;
    case 3: return QMessageBox::Information;
    case 4: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

// styles here often draw no shield: the warning sign stands for it
QIcon Shield(QStyle* St)
{
    QIcon I = St->standardIcon(QStyle::SP_VistaShield);
    return I.isNull() ? St->standardIcon(QStyle::SP_MessageBoxWarning) : I;
}

// the task dialog's icon numbers; the banded shields colour the title's band
QIcon TaskIcon(int ACode, QColor* ABand = nullptr)
{
    // ABand is written for the codes -5 to -9 alone. The caller passes an invalid colour and tests
    // afterwards whether it has become valid.
    QStyle* St = QApplication::style();
    switch (ACode) {
    case 1:
    case -1: return St->standardIcon(QStyle::SP_MessageBoxWarning);
    case 2:
    case -2: return St->standardIcon(QStyle::SP_MessageBoxCritical);
    case 3:
    case -3: return St->standardIcon(QStyle::SP_MessageBoxInformation);
    case 4:
    case -4: return Shield(St);
    case -5:
    case -6:
    case -7:
    case -8:
    case -9:
        if (ABand) {
            // Code -5 takes the first colour and -9 the fifth: -(-9) - 5 = 4.
            static const QColor kBands[] = {QColor(0x1f, 0x5f, 0xa8), QColor(0xf2, 0xc8, 0x1f), QColor(0xb0, 0x20, 0x20),
                QColor(0x2f, 0x8f, 0x3f), QColor(0x80, 0x80, 0x80)};
            *ABand = kBands[-ACode - 5];
        }
        return Shield(St);
    default: return QIcon();
    }
}
} // namespace

// May be called from the worker: the box opens in the window's thread and the caller waits for the
// answer.
int TWindowUi::MessageBox(const QString& AText, int AKind, TButtons AButtons)
{
    int R = aOk;
    OnWindow([&] {
        QMessageBox M(BoxIcon(AKind), FW->windowTitle(), AText, QMessageBox::NoButton, FW);
        // Pairs each caption with the answer it stands for; the widest button set uses three of
        // the eight places.
        struct {
            QString Text;
            int Answer;
        } Map[8];
        int N = 0;
        auto Add = [&](const QString& T, int A) { Map[N++] = {T, A}; };
        switch (AButtons) {
        case bOk: Add(QStringLiteral("OK"), aOk); break;
        case bRetryClose: Add(QStringLiteral("Повтор"), aRetry), Add(QStringLiteral("Закрыть"), aClose); break;
        case bRetryIgnoreClose:
            Add(QStringLiteral("Повтор"), aRetry), Add(QStringLiteral("Пропустить"), aIgnore),
                Add(QStringLiteral("Закрыть"), aClose);
            break;
        case bYesNo: Add(QStringLiteral("Да"), aYes), Add(QStringLiteral("Нет"), aNo); break;
        case bYesNoCancel:
            Add(QStringLiteral("Да"), aYes), Add(QStringLiteral("Нет"), aNo), Add(QStringLiteral("Отмена"), aCancel);
            break;
        case bOkCancel: Add(QStringLiteral("OK"), aOk), Add(QStringLiteral("Отмена"), aCancel); break;
        }
        QList<QAbstractButton*> Buttons;
        // The buttons share one role, so the role says nothing about the answer; the clicked
        // button is looked up by its position instead.
        for (int I = 0; I < N; ++I)
            Buttons << M.addButton(Map[I].Text, QMessageBox::AcceptRole);
        M.exec();
        // Stays the answer when the box ends without one of the listed buttons.
        R = aClose;
        for (int I = 0; I < N; ++I)
            if (M.clickedButton() == Buttons[I])
                R = Map[I].Answer;
    });
    return R;
}

// Gives the number of the pressed button counted from 1, or 0 for none. It builds widgets, so it
// has to run in the window's thread; TaskMessageDlg sees to that for the worker.
int ShowTaskDialog(QWidget* AOwner, const TTaskDlgParams& P)
{
    QDialog D(AOwner);
    D.setObjectName(QStringLiteral("TaskDialog"));
    D.setWindowTitle(P.Caption);
    auto* L = new QVBoxLayout(&D);
    auto* Head = new QWidget;
    auto* HL = new QHBoxLayout(Head);
    QColor Band;
    QIcon Icon = TaskIcon(P.DlgIcon, &Band);
    // Just the banded shields make the colour valid; for the other icons the head keeps the
    // dialog's own background.
    if (Band.isValid()) {
        Head->setAutoFillBackground(true);
        QPalette Pal = Head->palette();
        Pal.setColor(QPalette::Window, Band);
        Head->setPalette(Pal);
    }
    if (!Icon.isNull()) {
        auto* I = new QLabel;
        I->setObjectName(QStringLiteral("MainIcon"));
        I->setPixmap(Icon.pixmap(32, 32));
        HL->addWidget(I, 0, Qt::AlignTop);
    }
    auto* Texts = new QVBoxLayout;
    if (!P.Title.isEmpty()) {
        auto* T = new QLabel(P.Title);
        T->setObjectName(QStringLiteral("Title"));
        QFont F = T->font();
        F.setPointSizeF(F.pointSizeF() * 1.3);
        F.setBold(true);
        T->setFont(F);
        T->setWordWrap(true);
        Texts->addWidget(T);
    }
    auto* M = new QLabel(P.Message);
    M->setObjectName(QStringLiteral("Message"));
    M->setWordWrap(true);
    Texts->addWidget(M);
    HL->addLayout(Texts, 1);
    L->addWidget(Head);
    if (!P.ExpandedText.isEmpty()) {
        auto* Exp = new QToolButton;
        Exp->setObjectName(QStringLiteral("ExpandButton"));
        Exp->setCheckable(true);
        Exp->setArrowType(Qt::RightArrow);
        Exp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        Exp->setText(P.ExpandButtonCaption.isEmpty() ? QStringLiteral("Подробнее") : P.ExpandButtonCaption);
        auto* Body = new QLabel(P.ExpandedText);
        Body->setObjectName(QStringLiteral("ExpandedText"));
        Body->setWordWrap(true);
        Body->setVisible(false);
        // Hidden text takes no room in the layout, so the dialog starts small and makes place for
        // it when the button is pressed.
        QObject::connect(Exp, &QToolButton::toggled, Body, [Exp, Body](bool On) {
            Body->setVisible(On);
            Exp->setArrowType(On ? Qt::DownArrow : Qt::RightArrow);
        });
        L->addWidget(Exp);
        L->addWidget(Body);
    }
    auto* Box = new QDialogButtonBox;
    QList<QPushButton*> Buttons;
    for (int I = 0; I < P.ButtonCaptions.size(); ++I) {
        // The action role does not close the dialog by itself; the result comes from done() below,
        // which carries the button's number.
        auto* B = Box->addButton(P.ButtonCaptions[I], QDialogButtonBox::ActionRole);
        // With auto-default on, Enter would go to whichever button has the focus; here it belongs
        // to the button named by DefaultButtonIndex.
        B->setAutoDefault(false);
        B->setDefault(I + 1 == P.DefaultButtonIndex);
        QObject::connect(B, &QPushButton::clicked, &D, [&D, I] { D.done(I + 1); });
        Buttons << B;
    }
    L->addWidget(Box);
    if (!P.FooterText.isEmpty()) {
        auto* Foot = new QHBoxLayout;
        QIcon FI = TaskIcon(P.FooterIcon);
        if (!FI.isNull()) {
            auto* I = new QLabel;
            I->setPixmap(FI.pixmap(16, 16));
            Foot->addWidget(I);
        }
        auto* T = new QLabel(P.FooterText);
        T->setObjectName(QStringLiteral("FooterText"));
        T->setWordWrap(true);
        Foot->addWidget(T, 1);
        L->addLayout(Foot);
    }
    // The index counts from 1, so 2 focuses Buttons[1]. An index of 0 or one past the last button
    // focuses none.
    if (P.DefaultButtonIndex >= 1 && P.DefaultButtonIndex <= Buttons.size())
        Buttons[P.DefaultButtonIndex - 1]->setFocus();
    // Esc and the close box: no button
    int R = D.exec();
    return R < 1 ? 0 : R;
}

void TWindowUi::ShowMessage(const QString& Text, bool Dlg)
{
    OnWindow([&] { FW->MyshowMessage(Text, Dlg); });
}

void TWindowUi::ShowFinish(int RS)
{
    // Queued and not blocking, because ShowPage_Finish waits for the thread to end: if the thread
    // waited here for the window, each would wait for the other. The caller does not stay, so the
    // status is captured by value.
    QMetaObject::invokeMethod(
        FW, [W = FW, RS] { W->ShowPage_Finish(RS); }, Qt::QueuedConnection);
}

// the run cannot be cancelled from the window once it has started
void TWindowUi::DisableButtons()
{
    OnWindow([&] {
        FW->BtnBack->hide();
        FW->BtnNext->hide();
        FW->BtnCancel->hide();
    });
}

int TWindowUi::TaskMessageDlg(const TTaskDlgParams& AParams)
{
    int R = 0;
    OnWindow([&] { R = ShowTaskDialog(FW, AParams); });
    return R;
}

// AValues brings the starting texts in and takes the entered ones out, but just after OK with
// valid input; a cancel leaves it as it was. The prompts set the number of fields, and a shorter
// list of values or formats counts as empty for the rest.
bool ShowInputDialog(
    QWidget* AOwner, const QString& ACaption, const QStringList& APrompt, const QStringList& AFormats, QStringList& AValues)
{
    QDialog D(AOwner);
    D.setObjectName(QStringLiteral("InputBox"));
    D.setWindowTitle(ACaption);
    auto* L = new QFormLayout(&D);
    QList<QLineEdit*> Edits;
    for (int I = 0; I < APrompt.size(); ++I) {
        auto* E = new QLineEdit(AValues.value(I), &D);
        E->setObjectName(QStringLiteral("Input%1").arg(I + 1));
        // a secret is never shown, nor copied out of the field
        if (AFormats.value(I).toUpper().contains('P'))
            E->setEchoMode(QLineEdit::Password);
        L->addRow(APrompt[I], E);
        Edits << E;
    }
    auto* Box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &D);
    Box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    L->addRow(Box);
    // OK closes the dialog only after CheckInputValues finds nothing wrong. The references to the
    // locals hold because D.exec() returns before they go out of scope.
    QObject::connect(Box, &QDialogButtonBox::accepted, &D, [&] {
        QStringList V;
        for (auto* E : Edits)
            V << E->text();
        // The message names the first complaint returned, and the focus then goes to that field so
        // that the user can correct it; the other entries keep their text.
        if (auto Bad = CheckInputValues(APrompt, AFormats, V)) {
            TTaskDlgParams P;
            P.Caption = Bad->Title;
            P.Message = Bad->Text;
            P.DlgIcon = -6;
            P.ButtonCaptions = {QStringLiteral("OK")};
            ShowTaskDialog(&D, P);
            Edits[Bad->Field]->setFocus();
            return;
        }
        D.accept();
    });
    QObject::connect(Box, &QDialogButtonBox::rejected, &D, &QDialog::reject);
    if (D.exec() != QDialog::Accepted)
        return false;
    // The starting texts are still in the list and would come before the new ones.
    AValues.clear();
    for (auto* E : Edits)
        AValues << E->text();
    return true;
}

bool TWindowUi::ShowInputBox(
    const QString& ACaption, const QStringList& APrompt, const QStringList& AFormats, QStringList& AValues)
{
    bool Ok = false;
    OnWindow([&] { Ok = ShowInputDialog(FW, ACaption, APrompt, AFormats, AValues); });
    return Ok;
}

// The flags this desktop's dialogs have a counterpart for; the others (network button, long names, help,
// share awareness, notifications, the recent list) belong to the other platform's dialog.
void ApplyFileDialogFlags(QFileDialog& D, const TFileDlgParams& P)
{
    auto On = [&](const char* F) { return P.Flags.contains(QLatin1String(F)); };
    // Kind 0 asks for a folder, 1 for a file to open, other values for a file to save. The flags
    // after this block concern files, so a folder dialog leaves early.
    if (P.Kind == 0) {
        D.setFileMode(QFileDialog::Directory);
        // These two options mean the opposite of the flags: without ShowFiles files are hidden,
        // and without NewFolder the dialog lets the user create nothing.
        D.setOption(QFileDialog::ShowDirsOnly, !On("ShowFiles"));
        D.setOption(QFileDialog::ReadOnly, !On("NewFolder"));
        return;
    }
    D.setAcceptMode(P.Kind == 1 ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // AllowMultiSelect goes before FileMustExist, since a choice of several files implies existing
    // ones. A save dialog keeps its default mode.
    if (P.Kind == 1)
        D.setFileMode(On("AllowMultiSelect") ? QFileDialog::ExistingFiles
                                             : (On("FileMustExist") ? QFileDialog::ExistingFile : QFileDialog::AnyFile));
    // Here too the flag is turned round: Qt asks before overwriting unless it is told not to.
    D.setOption(QFileDialog::DontConfirmOverwrite, !On("OverwritePrompt"));
    D.setOption(QFileDialog::DontResolveSymlinks, On("NoDereferenceLinks"));
    D.setOption(QFileDialog::DontUseNativeDialog, On("OldStyleDialog"));
    D.setSizeGripEnabled(On("EnableSizing"));
    if (On("ForceShowHidden"))
        D.setFilter(D.filter() | QDir::Hidden);
    if (On("ExNoPlacesBar"))
        D.setSidebarUrls({});
    if (!P.DefaultExt.isEmpty())
        D.setDefaultSuffix(P.DefaultExt);
}

// the other platform's filter "Text|*.txt|All|*.*" as Qt's "Text (*.txt);;All (*.*)"
QStringList FileDialogFilters(const QString& AFilter)
{
    QStringList Parts = AFilter.split('|'), R;
    // The pieces are taken in pairs and a last one without a partner is dropped: "A|*.a|B" gives
    // just "A (*.a)". An empty filter gives an empty list. Several patterns are divided by blanks
    // in Qt, so "*.jpg;*.png" becomes "*.jpg *.png".
    for (int I = 0; I + 1 < Parts.size(); I += 2)
        R << QStringLiteral("%1 (%2)").arg(Parts[I], QString(Parts[I + 1]).replace(';', ' '));
    return R;
}

QStringList TWindowUi::FileDialog(const TFileDlgParams& AParams)
{
    QStringList R;
    OnWindow([&] {
        // The folder dialog belongs to the wizard window, the file dialogs have no parent.
        QFileDialog D(AParams.Kind == 0 ? static_cast<QWidget*>(FW) : nullptr, AParams.Title, AParams.InitialDir);
        D.setObjectName(QStringLiteral("FileDialog"));
        ApplyFileDialogFlags(D, AParams);
        QStringList Filters = FileDialogFilters(AParams.Filter);
        if (!Filters.isEmpty()) {
            D.setNameFilters(Filters);
            // FilterIndex counts from 1: 2 selects Filters[1], and an index outside the list
            // selects the first filter.
            D.selectNameFilter(Filters.value(AParams.FilterIndex - 1, Filters.first()));
        }
        if (!AParams.FileName.isEmpty())
            D.selectFile(AParams.FileName);
        // A cancelled dialog leaves the list empty, which is how the caller recognises it.
        if (D.exec() == QDialog::Accepted)
            R = D.selectedFiles();
    });
    return R;
}

// ---- the window

namespace {
// The panel has no parent at first; the stack takes ownership when it is added. AddTo depends on
// the vertical layout made here.
QWidget* StepPanel(QStackedWidget* AStack, const QString& AName)
{
    auto* W = new QWidget;
    W->setObjectName(AName);
    new QVBoxLayout(W);
    AStack->addWidget(W);
    return W;
}
void AddTo(QWidget* APanel, QWidget* AChild)
{
    static_cast<QVBoxLayout*>(APanel->layout())->addWidget(AChild);
}
QLabel* Text(const QString& S)
{
    auto* L = new QLabel(S);
    L->setWordWrap(true);
    return L;
}
} // namespace

// Builds the pages hidden in their stacks and fills them last, when the widgets all exist. Nothing
// is shown or started here: that is left to Start.
TfKvrInstMain::TfKvrInstMain(TSession& S)
    : FS(S)
{
    FUi = new TWindowUi(this);
    ListenForStatus();
    setObjectName(QStringLiteral("TfKvrInstMain"));
    setFixedSize(544, 432);
    setWindowTitle(QStringLiteral("Установка"));
    auto* Root = new QVBoxLayout(this);
    Root->setContentsMargins(0, 0, 0, 0);
    // Two stacks are nested: Pages switches between the start page and the framed one, and Steps,
    // inside the framed one, switches between the step panels and the progress page.
    Pages = new QStackedWidget;
    Root->addWidget(Pages, 1);

    // Serves twice, as the welcome page and, with other texts, as the finish page.
    PageStart = new QWidget;
    PageStart->setObjectName(QStringLiteral("PageStart"));
    PageStart->setStyleSheet(QStringLiteral("background: white"));
    {
        auto* L = new QHBoxLayout(PageStart);
        auto* Big = new QLabel;
        Big->setObjectName(QStringLiteral("BigImage"));
        Big->setFixedSize(185, 380);
        Big->setStyleSheet(QStringLiteral("background: #2d5b8c"));
        QPixmap P;
        // Without a picture that can be decoded the label keeps its plain colour.
        if (P.loadFromData(S.Header.WelcomePicture))
            Big->setPixmap(P.scaled(185, 380));
        L->addWidget(Big);
        auto* V = new QVBoxLayout;
        WelcomeTitle = new QLabel;
        WelcomeTitle->setWordWrap(true);
        WelcomeTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px"));
        MainLabel1 = Text(QString());
        MainLabel1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        V->addWidget(WelcomeTitle);
        V->addWidget(MainLabel1, 1);
        L->addLayout(V, 1);
    }
    Pages->addWidget(PageStart);

    PagesSettAndProg = new QWidget;
    {
        auto* V = new QVBoxLayout(PagesSettAndProg);
        V->setContentsMargins(0, 0, 0, 0);
        auto* Band = new QWidget;
        Band->setStyleSheet(QStringLiteral("background: white"));
        Band->setFixedHeight(65);
        auto* BL = new QHBoxLayout(Band);
        auto* TL = new QVBoxLayout;
        PageTitle = new QLabel;
        PageTitle->setStyleSheet(QStringLiteral("font-weight: bold"));
        PageDesc = new QLabel;
        PageDesc->setStyleSheet(QStringLiteral("color: grey"));
        PageDesc->setWordWrap(true);
        TL->addWidget(PageTitle);
        TL->addWidget(PageDesc);
        BL->addLayout(TL, 1);
        auto* Icon = new QLabel;
        Icon->setObjectName(QStringLiteral("IconImage"));
        QPixmap P;
        if (P.loadFromData(S.Header.Icon))
            Icon->setPixmap(P.scaled(60, 60));
        BL->addWidget(Icon);
        V->addWidget(Band);
        Steps = new QStackedWidget;
        V->addWidget(Steps, 1);
    }
    Pages->addWidget(PagesSettAndProg);

    PageLicense = StepPanel(Steps, QStringLiteral("PageLicense"));
    AddTo(PageLicense, Text(QStringLiteral("Для перемещения по тексту используйте клавиши \"PageUp\" и \"PageDown\"")));
    RichLicense = new QTextEdit;
    RichLicense->setReadOnly(true);
    AddTo(PageLicense, RichLicense);
    AddTo(PageLicense,
        Text(QStringLiteral("Если вы принимаете условия соглашения, нажмите кнопку \"Принимаю\". Чтобы "
                            "установить программу необходимо принять условия соглашение.")));
    // the scroll bar moves for the keys, the wheel and the bar itself alike
    connect(RichLicense->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfKvrInstMain::RichLicenseVerticalScroll);

    PageUsers = StepPanel(Steps, QStringLiteral("PageUsers"));
    pPageUserText1 = Text(Fmt(QStringLiteral("Укажите, хотите ли Вы установить %s только для себя или для всех "
                                             "пользователей этого компьютера. Нажмите кнопку \"Далее\" для продолжения.")));
    pPageUserText1->setObjectName(QStringLiteral("pPageUserText1"));
    AddTo(PageUsers, pPageUserText1);
    rOnlyForMe = new QRadioButton(QStringLiteral("Установить только для меня"));
    rForAllUsers = new QRadioButton(QStringLiteral("Установить для всех пользователей"));
    AddTo(PageUsers, rOnlyForMe);
    AddTo(PageUsers, rForAllUsers);
    // One connection is enough for both buttons: they share a parent and exclude each other, so
    // choosing the other one switches this one off and sends toggled(false).
    connect(rOnlyForMe, &QRadioButton::toggled, this, &TfKvrInstMain::rOnlyForMeClick);

    PageDir = StepPanel(Steps, QStringLiteral("PageDir"));
    Label1 = Text(Fmt(QStringLiteral("Программа установит %s в указанную папку. Чтобы установить приложение в "
                                     "другую папку, нажмите кнопку \"Обзор\" и выберите её. Нажмите кнопку "
                                     "\"Далее\" для продолжения. ")));
    Label1->setObjectName(QStringLiteral("Label1"));
    AddTo(PageDir, Label1);
    {
        auto* G = new QGroupBox(QStringLiteral("Папка установки"));
        auto* L = new QHBoxLayout(G);
        eSelectedDir = new QLineEdit;
        btnOpenDir = new QPushButton(QStringLiteral("Обзор..."));
        btnOpenDir->setObjectName(QStringLiteral("btnOpenDir"));
        L->addWidget(eSelectedDir, 1);
        L->addWidget(btnOpenDir);
        AddTo(PageDir, G);
        dlgSelDir = new QFileDialog(this, Fmt(QStringLiteral("Укажите папку для установки %s")));
        dlgSelDir->setObjectName(QStringLiteral("dlgSelDir"));
        dlgSelDir->setFileMode(QFileDialog::Directory);
        dlgSelDir->setOption(QFileDialog::ShowDirsOnly);
        // The dialog is made once and reused; btnOpenDirClick gives it the current folder each
        // time.
        connect(btnOpenDir, &QPushButton::clicked, this, &TfKvrInstMain::btnOpenDirClick);
        connect(eSelectedDir, &QLineEdit::textChanged, this, &TfKvrInstMain::eSelectedDirChange);
        lNeedSpace_dir = new QLabel;
        lAvailableSpace_dir = new QLabel;
        Label5 = new QLabel(QStringLiteral("Доступно на диске:"));
        Label5->setObjectName(QStringLiteral("Label5"));
        auto* F = new QFormLayout;
        F->addRow(QStringLiteral("Требуется на диске:"), lNeedSpace_dir);
        F->addRow(Label5, lAvailableSpace_dir);
        static_cast<QVBoxLayout*>(PageDir->layout())->addLayout(F);
        static_cast<QVBoxLayout*>(PageDir->layout())->addStretch();
    }

    PageSelCmp = StepPanel(Steps, QStringLiteral("PageSelCmp"));
    AddTo(PageSelCmp,
        Text(QStringLiteral("Выберите компоненты программы, которые Вы хотите установить. Нажмите кнопку "
                            "\"Далее\" для продолжения.")));
    {
        auto* H = new QHBoxLayout;
        TreePackages = new QTreeWidget;
        TreePackages->setHeaderHidden(true);
        H->addWidget(TreePackages, 1);
        auto* G = new QGroupBox(QStringLiteral("Описание"));
        lCmpDesc = Text(QStringLiteral("Нажмите на название компонента, чтобы прочесть его описание"));
        (new QVBoxLayout(G))->addWidget(lCmpDesc);
        H->addWidget(G);
        static_cast<QVBoxLayout*>(PageSelCmp->layout())->addLayout(H, 1);
        lNeedSpace_cmp = new QLabel;
        lAvailableSpace_cmp = new QLabel;
        auto* F = new QFormLayout;
        F->addRow(QStringLiteral("Требуется на диске:"), lNeedSpace_cmp);
        F->addRow(QStringLiteral("Доступно на диске:"), lAvailableSpace_cmp);
        static_cast<QVBoxLayout*>(PageSelCmp->layout())->addLayout(F);
        // This signal also comes when the code sets a check mark, not just on clicks; FTreeBusy
        // tells the two apart.
        connect(TreePackages, &QTreeWidget::itemChanged, this, &TfKvrInstMain::TreePackagesNodeCheckedChange);
        connect(TreePackages, &QTreeWidget::currentItemChanged, this, &TfKvrInstMain::TreePackagesClick);
    }

    PageMenuFolder = StepPanel(Steps, QStringLiteral("PageMenuFolder"));
    Label6 = Text(Fmt(QStringLiteral("Выберите папку в меню \"Пуск\", куда будут помещены ярлыки программы "
                                     "%s. Вы также можете ввести другое имя папки. Нажмите кнопку \"Далее\" "
                                     "для продолжения.")));
    Label6->setObjectName(QStringLiteral("Label6"));
    AddTo(PageMenuFolder, Label6);
    eStartMenuFolder = new QLineEdit;
    lStartMenuFolderList = new QListWidget;
    lStartMenuFolderList->setSortingEnabled(true);
    AddTo(PageMenuFolder, eStartMenuFolder);
    AddTo(PageMenuFolder, lStartMenuFolderList);
    connect(lStartMenuFolderList, &QListWidget::itemClicked, this, &TfKvrInstMain::lStartMenuFolderListClick);
    connect(eStartMenuFolder, &QLineEdit::textChanged, this, &TfKvrInstMain::eStartMenuFolderChange);

    PageDBConnect = StepPanel(Steps, QStringLiteral("PageDBConnect"));
    Label11 = Text(Fmt(QStringLiteral("Для работы %s требуется наличие базы данных. В полях ниже укажите "
                                      "настройки подключения к базе данных. ")));
    Label11->setObjectName(QStringLiteral("Label11"));
    AddTo(PageDBConnect, Label11);
    {
        auto* F = new QFormLayout;
        eDBServerName = new QLineEdit;
        eDBServerLogin = new QLineEdit;
        eDBServerPassword = new QLineEdit;
        eDBServerPassword->setEchoMode(QLineEdit::Password);
        eDBName = new QLineEdit;
        F->addRow(QStringLiteral("Имя сервера:"), eDBServerName);
        F->addRow(QStringLiteral("Логин:"), eDBServerLogin);
        F->addRow(QStringLiteral("Пароль:"), eDBServerPassword);
        F->addRow(QStringLiteral("Имя базы данных:"), eDBName);
        static_cast<QVBoxLayout*>(PageDBConnect->layout())->addLayout(F);
        AddTo(PageDBConnect, Text(QStringLiteral("Все поля обязательны для заполнения")));
        // The four fields share one handler, because the step is complete only when none of them
        // is empty.
        for (auto* E : {eDBServerName, eDBServerLogin, eDBServerPassword, eDBName})
            connect(E, &QLineEdit::textChanged, this, &TfKvrInstMain::eDBServerNameChange);
    }

    PageReady = StepPanel(Steps, QStringLiteral("PageReady"));
    AddTo(PageReady,
        Text(QStringLiteral("Нажмите \"Установить\", чтобы продолжить, или \"Назад\", если вы хотите "
                            "просмотреть или изменить опции установки.")));
    AddTo(PageReady, Text(QStringLiteral("Текущие параметры установки:")));
    eReadyMemo = new QPlainTextEdit;
    eReadyMemo->setReadOnly(true);
    AddTo(PageReady, eReadyMemo);

    PageProgress = StepPanel(Steps, QStringLiteral("PageProgress"));
    lCurrentStatusMain = new QLabel;
    lCurrentStatusMain->hide();
    lCurrentStatus = new QLabel;
    ProgressBar1 = new QProgressBar;
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximum(10000);
    ProgressBar1->setValue(0);
    mLog = new QTextEdit;
    mLog->setReadOnly(true);
    btnLogDetail = new QPushButton(QStringLiteral("Детали..."));
    AddTo(PageProgress, lCurrentStatusMain);
    AddTo(PageProgress, lCurrentStatus);
    AddTo(PageProgress, ProgressBar1);
    AddTo(PageProgress, btnLogDetail);
    BannerImage = new QLabel;
    BannerImage->setObjectName(QStringLiteral("BannerImage"));
    BannerImage->setFixedSize(515, 235);
    {
        QPixmap P;
        if (P.loadFromData(S.Header.Banner))
            BannerImage->setPixmap(P.scaled(515, 235));
        // A missing or broken banner leaves no gap on the progress page.
        BannerImage->setVisible(!P.isNull());
        if (!S.InstSettings.Reg.URLInfoAbout.isEmpty())
            BannerImage->setCursor(Qt::PointingHandCursor);
        // A label has no click signal, so its mouse events are caught in eventFilter.
        BannerImage->installEventFilter(this);
    }
    // The banner and the log are both added; PreparePages decides which of them is visible at the
    // start.
    AddTo(PageProgress, BannerImage);
    AddTo(PageProgress, mLog);
    connect(btnLogDetail, &QPushButton::clicked, this, &TfKvrInstMain::btnLogDetailClick);

    auto* Bottom = new QWidget;
    Bottom->setFixedHeight(40);
    auto* BL = new QHBoxLayout(Bottom);
    FirmLabel = new QLabel(S.InstInfo.LeftBottomText);
    FirmLabel->setObjectName(QStringLiteral("FirmLabel"));
    FirmLabel->setStyleSheet(QStringLiteral("color: grey"));
    BtnBack = new QPushButton(QStringLiteral("<< &Назад"));
    BtnNext = new QPushButton(QStringLiteral("&Далее >>"));
    BtnCancel = new QPushButton(QStringLiteral("&Отмена"));
    BtnBack->hide();
    BL->addWidget(FirmLabel, 1);
    BL->addWidget(BtnBack);
    BL->addWidget(BtnNext);
    BL->addWidget(BtnCancel);
    Root->addWidget(Bottom);
    connect(BtnNext, &QPushButton::clicked, this, &TfKvrInstMain::BtnNextClick);
    connect(BtnBack, &QPushButton::clicked, this, &TfKvrInstMain::BtnBackClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TfKvrInstMain::BtnCancelClick);
    // The order matters: PreparePages ends in UpdateDBStep, which corrects the StepEnabled and
    // LastStep that InitSteps sets.
    InitSteps();
    PreparePages();
}

void TfKvrInstMain::InitSteps()
{
    const auto& S = FS;
    // Steps 0 to 5 have the page setting of the same number, step 7 has setting 6. Step 6, the
    // database, stays off until UpdateDBStep finds a selected package that needs it.
    for (int I = 0; I < 8; ++I)
        StepEnabled[I] = I == 6 ? false : S.InstInfo.Pages[I == 7 ? 6 : I];
    StepButton[1] = QStringLiteral("&Принимаю");
    // Takes the lowest enabled step; with none enabled FirstStep stays negative and GoToPage uses
    // 0 in its place.
    for (int I = 0; I < 8; ++I)
        if (S.InstInfo.Pages[I == 7 ? 6 : I] && FirstStep < 0 && I != 6)
            FirstStep = I;
    // Going down from the top, the first enabled step is the last one the user will see.
    for (int I = 7; I >= 0; --I)
        if (StepEnabled[I]) {
            LastStep = I;
            break;
        }
}

// ---- the window's handlers

void TfKvrInstMain::BtnNextClick()
{
    // After the finish the same button reads "Готово" and closes the window.
    if (WizardState == 2)
        close();
    else
        GoToPage(true);
}

void TfKvrInstMain::BtnBackClick()
{
    GoToPage(false);
}

void TfKvrInstMain::BtnCancelClick()
{
    // Not yet the end: the close event asks FormCloseQuery, which puts the question to the user.
    close();
}

void TfKvrInstMain::RichLicenseVerticalScroll(int)
{
    CheckLicenceScrolled();
}

// the bar's maximum already leaves out the shown page: at it the last line is in view
void TfKvrInstMain::CheckLicenceScrolled()
{
    // Once the end was reached it stays reached. The check for the step matters because the bar
    // can report a value before the page is shown, when its range does not yet fit the text.
    if (LicenceRead || CurrentStep != 1)
        return;
    auto* Bar = RichLicense->verticalScrollBar();
    if (Bar->value() >= Bar->maximum())
        LicenceRead = true, BtnNext->setEnabled(true);
}

void TfKvrInstMain::rOnlyForMeClick(bool AOn)
{
    // The other handlers and pages read 0 as "only for me" and any other number as "for all
    // users".
    FS.InstSettings.UserID = AOn ? 0 : 1;
}

void TfKvrInstMain::btnOpenDirClick()
{
    // The dialog opens where the edit field points, typed text included. Setting the field
    // afterwards sends textChanged, so the chosen folder passes the same check as a typed one.
    dlgSelDir->setDirectory(eSelectedDir->text());
    if (dlgSelDir->exec() == QDialog::Accepted && !dlgSelDir->selectedFiles().isEmpty())
        eSelectedDir->setText(dlgSelDir->selectedFiles().first());
}

void TfKvrInstMain::eSelectedDirChange(const QString& AText)
{
    // PreparePages fills the field before any step is shown; without this test that would already
    // run the check and change the session's folder.
    if (FStepShown)
        BtnNext->setEnabled(ValidateFolder(AText));
}

void TfKvrInstMain::TreePackagesClick(QTreeWidgetItem* AItem)
{
    // There is no current item when the tree loses its selection; the last description then stays.
    if (auto* P = RecordOf(AItem))
        lCmpDesc->setText(P->Desctiption);
}

void TfKvrInstMain::TreePackagesNodeCheckedChange(QTreeWidgetItem* AItem)
{
    TreeChanged(AItem);
}

void TfKvrInstMain::lStartMenuFolderListClick(QListWidgetItem* AItem)
{
    // The clicked group becomes the parent: "Games" with a default folder "App" gives "Games/App".
    // The field's handler then stores the result.
    eStartMenuFolder->setText(AItem->text() + "/" + FS.InstInfo.DefMenuDir);
}

void TfKvrInstMain::eStartMenuFolderChange(const QString& AText)
{
    // An empty field stands for the default folder. The rest brings the path into one form:
    // "\Games\\App\" ends up as "Games/App".
    QString T = (AText.isEmpty() ? FS.InstInfo.DefMenuDir : AText).trimmed();
    T.replace('\\', '/');
    // A single pass is not enough: "///" turns into "//", which needs another one. After the loop
    // there is at most one slash at either end, so one removal each will do.
    while (T.contains(QStringLiteral("//")))
        T.replace(QStringLiteral("//"), QStringLiteral("/"));
    if (T.startsWith('/'))
        T.remove(0, 1);
    if (T.endsWith('/'))
        T.chop(1);
    // The backslash is missing from the list because it has become a slash above.
    bool Ok = !HasForbiddenChars(T, QStringLiteral("*?\"<>|:%"));
    BtnNext->setEnabled(Ok);
    // Bad input does not reach the session, which keeps the last valid folder while Next is off.
    if (Ok)
        FS.InstSettings.MenuDir = T;
}

void TfKvrInstMain::eDBServerNameChange()
{
    // The same condition is tested in EnterDBPage, since this handler does not run when the page
    // is entered without an edit.
    BtnNext->setEnabled(!eDBServerName->text().isEmpty() && !eDBServerLogin->text().isEmpty()
        && !eDBServerPassword->text().isEmpty() && !eDBName->text().isEmpty());
    auto& D = FS.InstSettings.DB;
    D.ServerName = eDBServerName->text();
    D.ServerLogin = eDBServerLogin->text();
    D.ServerPassword = eDBServerPassword->text();
    D.DBName = eDBName->text();
}

void TfKvrInstMain::btnLogDetailClick()
{
    btnLogDetail->hide();
    // the shown log lies over the banner
    BannerImage->hide();
    mLog->show();
}

// the menu groups that exist already, to choose one as the parent of the program's group
void TfKvrInstMain::FillStartMenuFolders()
{
    // The list is filled again on each visit to the page, as another user's folders may apply by
    // then.
    lStartMenuFolderList->clear();
    for (const QString& D : QDir(FS.OSInfo.Path.SelUser.Programs).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        lStartMenuFolderList->addItem(D);
}

void TfKvrInstMain::BannerImageClick()
{
    const QString& Url = FS.InstSettings.Reg.URLInfoAbout;
    // The environment variable lets a run click the banner without starting a browser.
    // fromUserInput also accepts an address without a scheme.
    if (!Url.isEmpty() && !qEnvironmentVariableIsSet("ORMEL_INSTALLER_NO_OPEN"))
        QDesktopServices::openUrl(QUrl::fromUserInput(Url));
}

bool TfKvrInstMain::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == BannerImage && AEvent->type() == QEvent::MouseButtonRelease)
        BannerImageClick();
    // The event goes on to the base class even after a click, so the label's own handling is
    // unchanged.
    return QWidget::eventFilter(AObject, AEvent);
}

void TfKvrInstMain::ListenForStatus()
{
    // one wizard a process: its number is the process's, unique on the machine where window ids of the
    // offscreen and Wayland platforms are not
    FS.MainHandle = QString::number(QCoreApplication::applicationPid());
    FStatusServer = new QLocalServer(this);
    // Restricts connections to processes of the same user.
    FStatusServer->setSocketOptions(QLocalServer::UserAccessOption);
    QString Name = StatusServerName(FS.MainHandle);
    // A process that ended abruptly can leave its socket file behind, and with the file in place
    // listen would fail.
    QLocalServer::removeServer(Name);
    // The wizard works without the server too; it then just takes no status from outside.
    if (!FStatusServer->listen(Name))
        return;
    connect(FStatusServer, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* C = FStatusServer->nextPendingConnection()) {
            // The socket deletes itself at the end of the connection, not at the end of the
            // wizard.
            connect(C, &QLocalSocket::disconnected, C, &QObject::deleteLater);
            connect(C, &QLocalSocket::readyRead, this, [this, C] {
                QDataStream D(C);
                // One arrival can hold several messages or just a part of one. Complete ones are
                // answered in turn; for a partial one the transaction fails, the bytes stay in the
                // socket, and the next readyRead starts from the same place.
                for (;;) {
                    D.startTransaction();
                    qint32 Code = 0;
                    QByteArray Data;
                    D >> Code >> Data;
                    if (!D.commitTransaction())
                        return;
                    // The sender gets one character back for each message: '1' when the code was
                    // known, '0' when it was not.
                    char Answer = HandleStatusMessage(Code, Data) ? '1' : '0';
                    C->write(&Answer, 1);
                    C->flush();
                }
            });
        }
    });
}

// Runs in the window's thread, where the socket lives, so it may use the widgets directly.
int TfKvrInstMain::HandleStatusMessage(int ACode, const QByteArray& AData)
{
    auto Text = [&] {
        QByteArray B = AData;
        // The text may come with a closing zero byte, which must not end up in the label.
        if (B.endsWith('\0'))
            B.chop(1);
        return QString::fromUtf8(B);
    };
    auto Number = [&] {
        // Four bytes in QDataStream's big-endian order; data too short for that counts as 0.
        qint32 V = 0;
        QDataStream(AData) >> V;
        return V;
    };
    auto Combine = [&] {
        // "Copying" and "a.txt" show as "Copying a.txt"; with no main text there is no blank in
        // front.
        lCurrentStatus->setText(FExtMainStatus + (FExtMainStatus.isEmpty() ? QString() : QStringLiteral(" ")) + FExtDetailStatus);
    };
    switch (ACode) {
    case 1:
        // Both texts are kept, because a change of one has to rebuild the joined line from the
        // two.
        FExtDetailStatus = Text();
        if (FS.CombinedStatus)
            Combine();
        else
            lCurrentStatus->setText(FExtDetailStatus);
        return 1;
    case 2:
        FExtMainStatus = Text();
        if (FS.CombinedStatus) {
            Combine();
        } else {
            lCurrentStatusMain->setText(FExtMainStatus);
            lCurrentStatusMain->setVisible(!FExtMainStatus.isEmpty());
            // The detail line steps back to grey while a main line stands above it.
            lCurrentStatus->setStyleSheet(FExtMainStatus.isEmpty() ? QString() : QStringLiteral("color: grey"));
        }
        return 1;
    // At least 1, because a maximum of 0 together with a minimum of 0 would turn the bar into a
    // busy bar.
    case 3: ProgressBar1->setMaximum(qMax(1, int(Number()))); return 1;
    // QProgressBar ignores a value outside its range, so a position that is too high would leave
    // the bar where it was; clamped, it fills it.
    case 4: ProgressBar1->setValue(qBound(ProgressBar1->minimum(), int(Number()), ProgressBar1->maximum())); return 1;
    case 5:
        // Cut to 255 characters before the escaping, so that an entity such as &amp; is never cut
        // in half.
        mLog->append("<span style='color:#7d7d7d'>" + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
            + ": </span>" + Text().left(255).toHtmlEscaped());
        return 1;
    default: return 0;
    }
}

// The rich-text licence: paragraphs, bold, italic and underline, characters by code page or \u; the
// font and colour tables, pictures and the other destinations are passed over.
QString RtfToHtml(const QByteArray& ARtf)
{
    // Data without the RTF header is taken as plain UTF-8 text, and its line feeds become breaks.
    if (!ARtf.startsWith("{\\rtf"))
        return QString::fromUtf8(ARtf).toHtmlEscaped().replace('\n', QLatin1String("<br>"));
    // The state of one group. An opening brace pushes a copy and a closing one goes back, so
    // formatting set inside a group ends with it.
    struct TState {
        bool Skip = false, Bold = false, Italic = false, Underline = false;
        int Uc = 1;
    };
    QList<TState> Stack {TState()};
    QString Out, Run;
    QByteArray Codepage = "windows-1251";
    QByteArray Bytes; // \'hh bytes waiting to be decoded together
    int SkipChars = 0;
    // The bytes are decoded together because a character may take two of them in some code pages;
    // one by one they would give nonsense. An unknown code page falls back to Latin-1.
    auto FlushBytes = [&] {
        if (Bytes.isEmpty())
            return;
        QStringDecoder Dec(Codepage.constData());
        Run += Dec.isValid() ? Dec(Bytes) : QString::fromLatin1(Bytes);
        Bytes.clear();
    };
    // Writes the collected text with the format of the current group. It has to run before each
    // change of format or group, else text already read would get the new format.
    auto FlushRun = [&] {
        FlushBytes();
        if (Run.isEmpty())
            return;
        const TState& St = Stack.last();
        QString T = Run.toHtmlEscaped();
        if (St.Underline)
            T = "<u>" + T + "</u>";
        if (St.Italic)
            T = "<i>" + T + "</i>";
        if (St.Bold)
            T = "<b>" + T + "</b>";
        Out += T;
        Run.clear();
    };
    // Destinations whose content is not licence text: from the word on, the rest of the group is
    // dropped.
    static const QSet<QByteArray> kSkipped = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl",
        "headerr", "footerl", "footerr", "listtable", "listoverridetable", "rsidtbl", "generator", "themedata",
        "colorschememapping", "datastore", "latentstyles", "xmlnstbl", "filetbl", "object", "fldinst"};
    const int N = int(ARtf.size());
    for (int I = 0; I < N; ++I) {
        char C = ARtf[I];
        if (C == '{') {
            FlushRun();
            Stack << Stack.last();
            continue;
        }
        if (C == '}') {
            // Before the pop, while the group's own format is still on top.
            FlushRun();
            // The bottom state always stays, so a surplus closing brace cannot empty the stack
            // that is read below.
            if (Stack.size() > 1)
                Stack.removeLast();
            continue;
        }
        // Raw line ends mean nothing in RTF; breaks come from \par and \line.
        if (C == '\r' || C == '\n')
            continue;
        // Taken anew for each character, since a push or pop above may move or remove the element.
        TState& St = Stack.last();
        if (C != '\\') {
            if (St.Skip)
                continue;
            if (SkipChars > 0) {
                --SkipChars;
                continue;
            }
            // Waiting bytes come earlier in the text and must be added before this character.
            FlushBytes();
            Run += QLatin1Char(C);
            continue;
        }
        if (I + 1 >= N)
            break;
        char D = ARtf[I + 1];
        // Escaped, these three are ordinary characters and neither open nor close a group.
        if (D == '\\' || D == '{' || D == '}') {
            ++I;
            if (!St.Skip)
                FlushBytes(), Run += QLatin1Char(D);
            continue;
        }
        if (D == '\'') {
            bool Ok = false;
            int V = ARtf.mid(I + 2, 2).toInt(&Ok, 16);
            I += 3;
            if (St.Skip || !Ok)
                continue;
            if (SkipChars > 0) {
                --SkipChars;
                continue;
            }
            Bytes += char(V);
            continue;
        }
        if (D == '*') {
            ++I;
            // The star marks a destination that a reader may skip if it does not know it; here the
            // rest of the group is skipped in each case.
            St.Skip = true;
            continue;
        }
        if (D == '~' || D == '-' || D == '_') {
            ++I;
            // \~ is a blank that does not break and \_ a hyphen that does not; \- is just a place
            // where a word may be divided, so it leaves nothing.
            if (!St.Skip && D != '-')
                FlushBytes(), Run += D == '~' ? QChar(0xA0) : QChar('-');
            continue;
        }
        // a control word: letters, an optional signed number, an optional blank
        int J = I + 1;
        while (J < N && std::isalpha(static_cast<unsigned char>(ARtf[J])))
            ++J;
        QByteArray Word = ARtf.mid(I + 1, J - I - 1);
        int K = J;
        if (K < N && (ARtf[K] == '-' || std::isdigit(static_cast<unsigned char>(ARtf[K])))) {
            ++K;
            while (K < N && std::isdigit(static_cast<unsigned char>(ARtf[K])))
                ++K;
        }
        bool HasArg = K > J;
        // A word without a number counts as 1, so "\b" switches bold on and "\b0" off.
        int Arg = HasArg ? ARtf.mid(J, K - J).toInt() : 1;
        I = (K < N && ARtf[K] == ' ') ? K : K - 1;
        if (Word.isEmpty())
            continue;
        // Tested before the skip state: within a skipped group it changes nothing.
        if (kSkipped.contains(Word)) {
            St.Skip = true;
            continue;
        }
        if (St.Skip)
            continue;
        if (Word == "ansicpg") {
            // "\ansicpg1252" gives "windows-1252", the name under which FlushBytes asks for the
            // decoder.
            Codepage = "windows-" + QByteArray::number(Arg);
        } else if (Word == "par" || Word == "line") {
            FlushRun();
            Out += QStringLiteral("<br>");
        } else if (Word == "tab") {
            FlushBytes();
            Run += QLatin1String("    ");
        } else if (Word == "b" || Word == "i" || Word == "ul" || Word == "ulnone" || Word == "plain") {
            FlushRun();
            if (Word == "b")
                St.Bold = Arg != 0;
            else if (Word == "i")
                St.Italic = Arg != 0;
            else if (Word == "ul")
                St.Underline = Arg != 0;
            else if (Word == "ulnone")
                St.Underline = false;
            else
                St.Bold = St.Italic = St.Underline = false;
        } else if (Word == "uc") {
            St.Uc = qMax(0, Arg);
        } else if (Word == "u") {
            FlushBytes();
            Run += QChar(char16_t(Arg < 0 ? Arg + 65536 : Arg));
            SkipChars = St.Uc;
        }
    }
    // Text after the last brace or break is still waiting in Run.
    FlushRun();
    // a closing break adds an empty line that the text box would count
    while (Out.endsWith(QLatin1String("<br>")))
        Out.chop(4);
    return Out;
}

TfKvrInstMain::~TfKvrInstMain()
{
    if (FThread) {
        // Deleting a QThread that is still running ends the process, so its end is awaited.
        FThread->wait();
        delete FThread;
    }
}

// Fills the widgets from the session once, after the constructor has built them. For a removal
// just the title and the welcome texts differ.
void TfKvrInstMain::PreparePages()
{
    const auto& I = FS.InstInfo;
    bool Un = FS.Mode == 1;
    setWindowTitle((Un ? QStringLiteral("Удаление ") : QStringLiteral("Установка ")) + I.DlgCaption);
    if (Un) {
        WelcomeTitle->setText(Fmt(QStringLiteral("Вас приветствует мастер удаления %s")));
        MainLabel1->setText(Fmt(QStringLiteral("Эта программа выполнит удаление %s из Вашего компьютера.\n\nПеред началом "
                                               "удаления убедитесь, что программа %s не запущена.\n\nНажмите кнопку "
                                               "\"Далее\" для продолжения.")));
    } else {
        WelcomeTitle->setText(Fmt(QStringLiteral("Вас приветствует мастер установки %s")));
        QString T = Fmt(QStringLiteral("Эта программа выполнит установку %s на Ваш компьютер."));
        if (!I.DopText.isEmpty())
            T += "\n\n" + I.DopText;
        T += QStringLiteral("\n\nПеред началом установки рекомендуется закрыть все работающие приложения. Это позволит "
                            "программе установки обновить системные файлы без перезагрузки компьютера.");
        MainLabel1->setText(T);
    }
    RichLicense->setHtml(RtfToHtml(FS.Header.Licence));
    (FS.InstSettings.UserID != 0 ? rForAllUsers : rOnlyForMe)->setChecked(true);
    eSelectedDir->setText(NativePath(FS.InstSettings.InstDir));
    lAvailableSpace_dir->setText(SizeToText(FS.OSInfo.FreeSpace));
    lAvailableSpace_cmp->setText(SizeToText(FS.OSInfo.FreeSpace));
    lNeedSpace_dir->setText(SizeToText(SelectedSize()));
    lNeedSpace_cmp->setText(SizeToText(SelectedSize()));
    // Setting the check marks below sends itemChanged; without the flag TreeChanged would take
    // them for clicks and change selections in a half-built tree.
    FTreeBusy = true;
    // The items keep the addresses of these records, so the package lists must not grow, shrink or
    // be replaced while the tree exists.
    for (auto& P : FS.PackInfo.Packages) {
        // Service packages get no item, so the user cannot deselect them; SelectedSize still
        // counts the selected ones.
        if (P.IsServicePackage)
            continue;
        auto* N = new QTreeWidgetItem(TreePackages, {P.Name});
        N->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&P)));
        N->setCheckState(0, P.Selected ? Qt::Checked : Qt::Unchecked);
        if (P.Fixed)
            N->setDisabled(true);
        for (auto& C : P.SubPackages) {
            auto* Ch = new QTreeWidgetItem(N, {C.Name});
            Ch->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(&C)));
            // The children of a package that is fixed as not selected can never be chosen.
            // DefSelected is cleared along with Selected, because TreeChanged takes the state of a
            // locked item from it.
            if (P.Selected || !P.Fixed) {
                Ch->setDisabled(C.Fixed);
            } else {
                Ch->setDisabled(true);
                C.Selected = C.DefSelected = false;
            }
            Ch->setCheckState(0, P.Selected && C.DefSelected ? Qt::Checked : Qt::Unchecked);
            // The record follows the mark that is shown: a component selected by default under an
            // unselected package is not installed.
            C.Selected = Ch->checkState(0) == Qt::Checked;
        }
    }
    TreePackages->expandAll();
    FTreeBusy = false;
    // Setting a non-empty text runs eStartMenuFolderChange, so the cleaned default reaches
    // InstSettings.MenuDir even if the menu page is never shown.
    eStartMenuFolder->setText(I.DefMenuDir);
    FillStartMenuFolders();
    // lsLog shows the log at once in the banner's place, lsButton offers the button that opens it,
    // and without LogEnable neither appears.
    bool ShowLog = I.LogEnable && I.LogShowType == lsLog;
    mLog->setVisible(ShowLog);
    if (ShowLog)
        BannerImage->hide();
    btnLogDetail->setVisible(I.LogEnable && I.LogShowType == lsButton);
    eDBServerName->setText(FS.InstSettings.DB.ServerName);
    eDBServerLogin->setText(FS.InstSettings.DB.ServerLogin);
    eDBServerPassword->setText(FS.InstSettings.DB.ServerPassword);
    eDBName->setText(FS.InstSettings.DB.DBName);
    // Comes after the tree, because it reads the Selected flags that the loop has just settled.
    UpdateDBStep();
}

// A component counts only beneath a selected package; its own flag alone adds nothing.
int64_t TfKvrInstMain::SelectedSize() const
{
    int64_t N = 0;
    for (const auto& P : FS.PackInfo.Packages)
        if (P.Selected) {
            N += P.SpaceSize;
            for (const auto& C : P.SubPackages)
                if (C.Selected)
                    N += C.SpaceSize;
        }
    return N;
}

TPackageRecord* TfKvrInstMain::RecordOf(QTreeWidgetItem* AItem)
{
    return AItem ? static_cast<TPackageRecord*>(AItem->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Keeps marks, records and the Next button in step after a click. Selecting a component selects
// its package, and deselecting a package deselects its components.
void TfKvrInstMain::TreeChanged(QTreeWidgetItem* N)
{
    if (FTreeBusy)
        return;
    // The marks set below send the same signal again; with the flag up those nested calls return
    // at once.
    FTreeBusy = true;
    TPackageRecord* P = RecordOf(N);
    QTreeWidgetItem* Parent = N->parent();
    if (N->isDisabled()) {
        // A locked item is put back to its fixed state: checked when selected by default and, for
        // a component, when its package is checked too.
        bool On = Parent ? (Parent->checkState(0) == Qt::Checked && P->DefSelected) : P->DefSelected;
        N->setCheckState(0, On ? Qt::Checked : Qt::Unchecked);
    } else if (!Parent) {
        for (int I = 0; I < N->childCount(); ++I) {
            auto* C = N->child(I);
            // Checking a package brings back just the locked default components; the free ones
            // keep their mark and wait for the user.
            if (N->checkState(0) != Qt::Checked)
                C->setCheckState(0, Qt::Unchecked);
            else if (C->isDisabled() && RecordOf(C)->DefSelected)
                C->setCheckState(0, Qt::Checked);
            RecordOf(C)->Selected = C->checkState(0) == Qt::Checked;
        }
    } else if (N->checkState(0) == Qt::Checked) {
        // The flag is up, so no nested call will do this for the parent: its mark and its record
        // are both set here.
        Parent->setCheckState(0, Qt::Checked);
        RecordOf(Parent)->Selected = true;
    }
    P->Selected = N->checkState(0) == Qt::Checked;
    FTreeBusy = false;
    int64_t Size = SelectedSize();
    lNeedSpace_cmp->setText(SizeToText(Size));
    // Next needs a selection with some size that fits the disk. A size equal to the free space is
    // too much: 500 of 500 bytes is refused. A negative free space means unknown and does not
    // block.
    BtnNext->setEnabled(!(Size >= FS.OSInfo.FreeSpace && FS.OSInfo.FreeSpace >= 0) && Size > 0);
    if (FS.InstInfo.Pages[9])
        UpdateDBStep();
}

void TfKvrInstMain::UpdateDBStep()
{
    bool Need = false;
    for (const auto& P : FS.PackInfo.Packages)
        if (P.Selected) {
            // One selected package or component that asks for the database is enough.
            Need |= P.SpecPage_DB;
            for (const auto& C : P.SubPackages)
                Need |= C.Selected && C.SpecPage_DB;
        }
    StepEnabled[6] = FS.InstInfo.Pages[9] && Need;
    // LastStep can be 6 only when the summary, step 7, is switched off. When the database step
    // goes away the last step has to be sought below it; when it comes back it becomes the last
    // one again. With the summary on, LastStep is 7 and neither branch applies.
    if (!StepEnabled[6] && LastStep == 6) {
        LastStep = -1;
        for (int I = 5; I >= 0; --I)
            if (StepEnabled[I]) {
                LastStep = I;
                break;
            }
    } else if (StepEnabled[6] && LastStep < 6) {
        LastStep = 6;
    }
    // On the components page the click itself can make this page the last one or stop it being so,
    // and the caption has to follow at once.
    if (CurrentStep == 4)
        BtnNext->setText(LastStep == 4 ? QStringLiteral("&Установить") : QStringLiteral("&Далее >>"));
}

// POSIX rules: an absolute path, names without the characters scripts cannot carry, on a writable
// mounted file system, and not the root itself
bool TfKvrInstMain::ValidateFolder(const QString& AText)
{
    // More than a test: for a well-formed path it refreshes the free space, and on a usable file
    // system it stores the cleaned path in the session. " /opt//app/ " is stored as "/opt/app".
    QString T = AText.trimmed();
    while (T.size() > 1 && T.endsWith('/'))
        T.chop(1);
    while (T.contains(QStringLiteral("//")))
        T.replace(QStringLiteral("//"), QStringLiteral("/"));
    bool Ok = !AText.isEmpty() && T.startsWith('/');
    for (const QString& Part : T.split('/', Qt::SkipEmptyParts))
        if (HasForbiddenChars(Part, QStringLiteral("*?\"<>|:%\\")))
            Ok = false;
    if (Ok && T == QLatin1String("/"))
        Ok = false;
    if (Ok) {
        // The folder usually does not exist yet, so its nearest existing parent tells the file
        // system. For "/opt/a/b" with just /opt present the probe goes to "/opt/a" and then
        // "/opt"; an empty rest stands for the root.
        QString Probe = T;
        while (!QDir(Probe).exists() && Probe.contains('/'))
            Probe = Probe.left(Probe.lastIndexOf('/'));
        QStorageInfo Si(Probe.isEmpty() ? QStringLiteral("/") : Probe);
        // the kernel's own file systems hold no programs, like the drives the wizard refuses
        static const QList<QByteArray> kVirtual = {
            "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs", "tracefs", "pstore", "autofs"};
        Ok = Si.isValid() && Si.isReady() && !Si.isReadOnly() && !kVirtual.contains(Si.fileSystemType());
        // Must precede NotEnoughSpace, which compares with this number and not with the disk
        // itself.
        FS.OSInfo.FreeSpace = DriveFreeSpace(Probe.isEmpty() ? QStringLiteral("/") : Probe);
        lAvailableSpace_dir->setText(SizeToText(FS.OSInfo.FreeSpace));
    }
    if (Ok) {
        FS.InstSettings.InstDir = T;
        if (NotEnoughSpace())
            Ok = false;
    }
    return Ok;
}

bool TfKvrInstMain::HasForbiddenChars(const QString& AText, const QString& AForbidden)
{
    for (QChar C : AForbidden)
        if (AText.contains(C))
            return true;
    return false;
}

// the bytes free to this user on the file system that holds the folder; -1 when unknown
int64_t TfKvrInstMain::DriveFreeSpace(const QString& AFolder)
{
    QStorageInfo Si(AFolder);
    return Si.isValid() ? Si.bytesAvailable() : -1;
}

// an unknown free space does not stop the installation
bool TfKvrInstMain::NotEnoughSpace() const
{
    // Uses the free space last stored by ValidateFolder or the session, and wants at least one
    // byte more than the packages take.
    return FS.OSInfo.FreeSpace >= 0 && SelectedSize() >= FS.OSInfo.FreeSpace;
}

void TfKvrInstMain::CheckLicenceRead()
{
    // Paragraphs are counted, not the lines as wrapped on screen. Up to 19 of them unlock Next at
    // once; from 20 on the user has to reach the end or have passed the page before.
    int Lines = int(RichLicense->toPlainText().split('\n').size());
    BtnNext->setEnabled(Lines < 20 || LicenceRead);
}

// GoToPage enables Next just before this call, and the functions called below may switch it off
// again, so the two must stay in that order.
void TfKvrInstMain::EnterStep(int AStep)
{
    static const char* kTitles[8]
        = {"", "Лицензионное соглашение", "Выбор пользователей", "Выбор папки установки", "Компоненты устанавливаемой программы",
            "Папка в меню \"Пуск\"", "Настройки подключения к базе данных", "Всё готово к установке"};
    static const char* kDescs[8] = {"", "Перед установкой %s ознакомьтесь с лицензионным соглашением",
        "Укажите, для каких пользователей следует установить %s", "Выберите папку для установки %s",
        "Выберите компоненты %s, которые вы хотите установить",
        "Выберите папку в меню \"Пуск\" для размещения ярлыков программы %s", "Укажите настройки подключения к базе данных %s",
        "Программа установки готова начать установку %s на Ваш компьютер."};
    PageTitle->setText(QString::fromUtf8(kTitles[AStep]));
    PageDesc->setText(Fmt(QString::fromUtf8(kDescs[AStep])));
    // The three tables share the step number as index and have to be changed together. Step 0 is
    // the start page: it has no panel, and GoToPage shows it.
    QWidget* Panels[8] = {nullptr, PageLicense, PageUsers, PageDir, PageSelCmp, PageMenuFolder, PageDBConnect, PageReady};
    if (AStep > 0)
        Steps->setCurrentWidget(Panels[AStep]);
    // From now on an edit of the folder field is the user's and is checked.
    FStepShown = true;
    switch (AStep) {
    case 1: CheckLicenceRead(); break;
    case 3: EnterDirPage(); break;
    case 4: EnterComponentsPage(); break;
    case 5: EnterMenuFolderPage(); break;
    case 6: EnterDBPage(); break;
    case 7: FillReadySummary(); break;
    default: break;
    }
}

void TfKvrInstMain::EnterDirPage()
{
    lNeedSpace_dir->setText(SizeToText(SelectedSize()));
    // Checked on each entry, as a change of components since the last visit may have changed the
    // space needed.
    BtnNext->setEnabled(ValidateFolder(eSelectedDir->text()));
}

void TfKvrInstMain::EnterComponentsPage()
{
    int64_t Size = SelectedSize();
    lNeedSpace_cmp->setText(SizeToText(Size));
    BtnNext->setEnabled(Size > 0);
}

void TfKvrInstMain::EnterMenuFolderPage()
{
    // the users' choice of the step before decides whose menu groups are offered
    FS.SelectUserFolders();
    FillStartMenuFolders();
    // Usually the text is the one already there; if it differs, its handler runs and checks it.
    eStartMenuFolder->setText(FS.InstSettings.MenuDir);
}

void TfKvrInstMain::EnterDBPage()
{
    BtnNext->setEnabled(!eDBServerName->text().isEmpty() && !eDBServerLogin->text().isEmpty()
        && !eDBServerPassword->text().isEmpty() && !eDBName->text().isEmpty());
}

void TfKvrInstMain::FillReadySummary()
{
    QStringList L = {QStringLiteral("Папка установки:"), "     " + NativePath(FS.InstSettings.InstDir), QString(),
        QStringLiteral("Выбранные компоненты:")};
    // Service packages are left out of the summary, as the user was never offered them.
    for (const auto& P : FS.PackInfo.Packages)
        if (P.Selected && !P.IsServicePackage) {
            L << "     " + P.Name;
            for (const auto& C : P.SubPackages)
                if (C.Selected)
                    L << "          " + C.Name;
        }
    L << QString() << QStringLiteral("Папка в меню \"Пуск\":") << "     " + FS.InstSettings.MenuDir << QString()
      << QStringLiteral("Пользователи, для которых будет установлена программа:")
      << (FS.InstSettings.UserID != 0 ? QStringLiteral("     Установить для всех пользователей")
                                      : QStringLiteral("     Установить только для меня"));
    eReadyMemo->setPlainText(L.join('\n'));
}

void TfKvrInstMain::GoToPage(bool AForward)
{
    int Old = CurrentStep;
    // Going forward from the licence means accepting it, so a return to the page does not ask for
    // the scrolling again.
    if (Old == 1 && AForward)
        LicenceRead = true;
    // Passes over disabled steps. With 0, 3 and 7 enabled, forward from 0 stops at 3, then at 7,
    // and the next press leaves the loop at 8, beyond any LastStep. Backward below 0 it settles on
    // the first step.
    while (CurrentStep <= 7) {
        CurrentStep += AForward ? 1 : -1;
        if (CurrentStep < 0) {
            CurrentStep = qMax(FirstStep, 0);
            break;
        }
        if (CurrentStep > 7 || StepEnabled[CurrentStep])
            break;
    }
    // No way back from the first step, nor once the run has begun.
    BtnBack->setVisible(CurrentStep > FirstStep && CurrentStep <= LastStep);
    BtnNext->setVisible(true);
    BtnNext->setEnabled(true);
    bool Un = FS.Mode == 1;
    // The last step names the action itself, the licence has its own caption from StepButton, and
    // the others read Next. A removal does not use the special captions.
    QString Caption = CurrentStep == LastStep
        ? (Un ? QStringLiteral("&Удалить") : QStringLiteral("&Установить"))
        : (!Un && CurrentStep >= 0 && CurrentStep <= 7 && !StepButton[CurrentStep].isEmpty() ? StepButton[CurrentStep]
                                                                                             : QStringLiteral("&Далее >>"));
    BtnNext->setText(Caption);
    // Once only: the welcome text ends with the button the user will really see, which is known
    // just now. The removal text has that sentence already.
    if (FFirstGo && !Un) {
        FFirstGo = false;
        if (Caption == QStringLiteral("&Далее >>"))
            MainLabel1->setText(MainLabel1->text() + QStringLiteral("\n\nНажмите кнопку \"Далее\" для продолжения."));
        else if (Caption == QStringLiteral("&Установить"))
            MainLabel1->setText(MainLabel1->text() + QStringLiteral("\n\nНажмите кнопку \"Установить\" для начала установки."));
    }
    // A silent run starts at whatever step the loop has stopped and never shows a page of choices.
    if (CurrentStep > LastStep || FS.SilentLevel > 0) {
        StartInstallation();
        return;
    }
    // The page is filled before it is shown, so the user does not see the old content.
    EnterStep(CurrentStep);
    Pages->setCurrentWidget(CurrentStep > 0 ? PagesSettAndProg : PageStart);
}

void TfKvrInstMain::StartInstallation()
{
    Pages->setCurrentWidget(PagesSettAndProg);
    Steps->setCurrentWidget(PageProgress);
    bool Un = FS.Mode == 1;
    PageTitle->setText(Un ? QStringLiteral("Удаление") : QStringLiteral("Установка"));
    PageDesc->setText(Un ? Fmt(QStringLiteral("Пожалуйста дождитесь завершения процесса удаления %s с Вашего компьютера."))
                         : Fmt(QStringLiteral("Пожалуйста, дождитесь завершения установки %s на Ваш компьютер.")));
    // until the thread hides them
    BtnBack->setEnabled(false);
    BtnNext->setEnabled(false);
    BtnCancel->setEnabled(false);
    // Set before the thread starts, so the window already refuses to close when the first
    // instruction runs.
    WizardState = 1;
    // RunUi, when set, takes the session's messages in place of the window; the finish page still
    // comes through FUi.
    FS.Ui = RunUi ? RunUi : FUi;
    FThread = new TInstallingTh(FS, this);
    FThread->start();
}

void TfKvrInstMain::Start()
{
    if (FS.SilentLevel > 0)
        CurrentStep = 1;
    GoToPage(true);
}

void TfKvrInstMain::MyshowMessage(const QString& AText, bool ADlg)
{
    // ADlg decides just about the title: the window's own or an empty one.
    if (ADlg)
        QMessageBox::information(this, windowTitle(), AText);
    else
        QMessageBox::information(this, QString(), AText);
}

void TfKvrInstMain::ShowPage_Finish(int AStatus)
{
    // The thread has queued this call as its last act, so the wait is short; without it the object
    // could be deleted while still running.
    if (FThread) {
        FThread->wait();
        delete FThread;
        FThread = nullptr;
    }
    // From here on the window may close without a question, which the timer and the button below
    // need.
    WizardState = 2;
    ExitCode = AStatus;
    const auto& I = FS.InstInfo;
    bool Un = FS.Mode == 1;
    // stSave writes the log in each case, stIfError just after rsError, and neither does so when
    // logging is off.
    if (I.LogEnable && (I.LogSaveType == stSave || (I.LogSaveType == stIfError && AStatus == rsError))) {
        QString Dir = FS.OSInfo.Path.Inst.TempISupport;
        // With its own folder the log has a fixed name. In the common temp folder the time goes
        // into the name to keep runs apart, and 10:20:30 becomes 10-20-30, since colons are not
        // allowed in names everywhere.
        QString File = QDir(Dir).exists() ? WithSlash(Dir) + "log.txt"
                                          : WithSlash(FS.OSInfo.Path.Sys.Temp) + "log_"
                + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")).replace(':', '-') + ".txt";
        QFile F(File);
        // A log that cannot be written does not hold up the finish.
        if (F.open(QIODevice::WriteOnly | QIODevice::Truncate))
            F.write(mLog->toPlainText().toUtf8());
    }
    // Without a finish page a short message takes its place, and a silent run goes without that
    // too. The window then closes by itself.
    if (!I.Pages[8] || FS.SilentLevel > 0) {
        if (FS.SilentLevel == 0)
            MyshowMessage(AStatus == rsOK
                    ? (Un ? QStringLiteral("Программа успешно удалена!") : QStringLiteral("Установка успешно завершена!"))
                    : (Un ? QStringLiteral("Произошла ошибка во время удаления программы!")
                          : QStringLiteral("Произошла ошибка во время установки!")),
                false);
        // Through the timer the close happens after this function has returned; a silent run
        // leaves the progress page up for one second.
        QTimer::singleShot(FS.SilentLevel > 0 ? 1000 : 0, this, &QWidget::close);
        return;
    }
    // Not before this point: the saved file above takes its text from the same widget.
    mLog->clear();
    WelcomeTitle->setText(Fmt(
        Un ? QStringLiteral("Завершение работы мастера удаления %s") : QStringLiteral("Завершение работы мастера установки %s")));
    QString Text;
    switch (AStatus) {
    case rsOK: Text = Un ? QStringLiteral("Удаление %s выполнено успешно.") : QStringLiteral("Установка %s выполнена."); break;
    case rsError:
        Text = Un ? QStringLiteral("Удаление %s не было завершено успешно.") : QStringLiteral("Установка %s не была выполнена.");
        break;
    case rsNoCompatible: Text = QStringLiteral("Установка не совместима с Вашей операционной системой."); break;
    // Remaining statuses, rsNeedUnInstall among them, are explained as an older version that has
    // to go first.
    default: Text = QStringLiteral("Для установки программы необходимо удалить существующую версию."); break;
    }
    MainLabel1->setText(Fmt(Text) + QStringLiteral("\n\nНажмите кнопку \"Готово\" для выхода из программы установки."));
    Pages->setCurrentWidget(PageStart);
    BtnBack->hide();
    BtnNext->show();
    BtnNext->setEnabled(true);
    BtnNext->setText(QStringLiteral("Готово"));
    BtnCancel->show();
    // Cancel stays in its place but dead, as there is nothing left to cancel.
    BtnCancel->setEnabled(false);
}

void TfKvrInstMain::closeEvent(QCloseEvent* E)
{
    // The button, the close box and the timer all end up here, so the one rule in FormCloseQuery
    // covers them.
    bool CanClose = true;
    FormCloseQuery(CanClose);
    E->setAccepted(CanClose);
}

// the window closes while the wizard is shown only after the user confirms the cancel (exit code 3),
// never while the installation runs, always once it has finished
void TfKvrInstMain::FormCloseQuery(bool& ACanClose)
{
    if (WizardState != 0) {
        ACanClose = WizardState == 2;
        return;
    }
    QMessageBox Q(QMessageBox::Question, windowTitle(),
        Fmt(FS.Mode == 1 ? QStringLiteral("Вы действительно хотите отменить удаление %s?")
                         : QStringLiteral("Вы действительно хотите отменить установку %s?")),
        QMessageBox::Yes | QMessageBox::No, this);
    Q.setObjectName(QStringLiteral("CancelQuestion"));
    Q.button(QMessageBox::Yes)->setText(QStringLiteral("Да"));
    Q.button(QMessageBox::No)->setText(QStringLiteral("Нет"));
    ACanClose = Q.exec() == QMessageBox::Yes;
    if (ACanClose) {
        ExitCode = rsNeedUnInstall;
        // The question has been answered: a further close event must not ask it again.
        WizardState = 2;
    }
}

} // namespace ormel::inst

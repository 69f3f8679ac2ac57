// The window on the offscreen platform: its steps and checks, the cancel question, and the dialogs a
// script shows from the install thread.
#include "InstallerTestKit.h"

#include "installer/wizard/Wizard.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
// Sets up the session the window reads, so it has to run before the window is constructed. Page 1,
// the licence, stays off here and is switched on by the tests that need it. The package has one
// fixed and one optional child, which is what the tree checks rely on.
void Fill(TTestSession& T)
{
    auto& I = T.S->InstInfo;
    I.AppName = "Проба";
    I.Pages[0] = I.Pages[3] = I.Pages[4] = I.Pages[6] = I.Pages[8] = true;
    TPackageRecord P;
    P.Name = "Сервер";
    P.SpaceSize = 1000;
    TPackageRecord Fixed, Free;
    Fixed.Name = "Обязательный";
    Fixed.Fixed = true;
    Free.Name = "Необязательный";
    P.SubPackages = {Fixed, Free};
    T.S->PackInfo.Packages = {P};
    T.S->InstSettings.InstDir = T.Path("app");
}

// presses the button with the text on the next modal box that opens; AShown gets the box's text
void PressLater(const QString& AText, QString* AShown = nullptr)
{
    // Must be called before the call that opens the box, since that call blocks until the box
    // closes and the timer fires inside its event loop. The text is captured by value because this
    // function has returned by then; AShown has to outlive the box.
    QTimer::singleShot(50, [AText, AShown] {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (W->isVisible() && qobject_cast<QDialog*>(W))
                for (auto* B : W->findChildren<QPushButton*>())
                    if (B->text() == AText) {
                        // Read before the click, because the click closes the box.
                        if (auto* Box = qobject_cast<QMessageBox*>(W); Box && AShown)
                            *AShown = Box->text();
                        B->click();
                        // Stops at the first match; the click may have changed the set of open
                        // windows.
                        return;
                    }
        // Nothing matched yet, so it tries again in 50 ms, for as long as it takes the box to
        // appear.
        PressLater(AText, AShown);
    });
}
} // namespace

TEST(InstallerWizard, StepsFolderAndComponents)
{
    TTestSession T;
    Fill(T);
    TfKvrInstMain W(*T.S);
    W.Start();
    EXPECT_EQ(W.CurrentStep, 0);
    EXPECT_EQ(W.BtnNext->text(), "&Далее >>");
    W.BtnNext->click();
    // Pages 1 and 2 are not switched on in Fill, so one click leads from step 0 to step 3.
    EXPECT_EQ(W.CurrentStep, 3);
    EXPECT_TRUE(W.BtnNext->isEnabled()) << W.eSelectedDir->text().toStdString();
    // Refused are the root, an empty or relative path, a wildcard character and a folder under
    // /proc. The accepted one comes last on purpose, since the check after the loop reads the
    // folder it leaves in the session.
    const QList<QPair<QString, bool>> Folders = {
        {"/", false}, {"", false}, {"relative/x", false}, {T.Path("a*b"), false}, {"/proc/x", false}, {T.Path("ok//x/"), true}};
    for (const auto& F : Folders) {
        W.eSelectedDir->setText(F.first);
        // The button follows each change of the text at once, with no click in between.
        EXPECT_EQ(W.BtnNext->isEnabled(), F.second) << F.first.toStdString();
    }
    // The path is stored cleaned: the double slash and the trailing one are gone.
    EXPECT_EQ(T.S->InstSettings.InstDir, T.Path("ok/x"));
    W.BtnNext->click();
    ASSERT_EQ(W.CurrentStep, 4);
    auto* Root = W.TreePackages->topLevelItem(0);
    ASSERT_EQ(Root->childCount(), 2);
    EXPECT_EQ(Root->child(0)->checkState(0), Qt::Checked);
    // Clearing the parent clears its fixed child too; being fixed does not keep it when the whole
    // package is off.
    Root->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Root->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Root->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(W.BtnNext->isEnabled()) << "nothing chosen";
    Root->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Root->child(0)->checkState(0), Qt::Checked) << "the fixed default child comes back";
    EXPECT_EQ(Root->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(W.BtnNext->isEnabled());
    W.BtnNext->click();
    // Fill sets page flag 6 and leaves 7 alone, yet step 4 is followed by step 7, so a step number
    // cannot be read here as an index into Pages.
    EXPECT_EQ(W.CurrentStep, 7);
    EXPECT_EQ(W.BtnNext->text(), "&Установить");
    // The leading spaces are part of the check: the chosen sub-package is listed indented.
    EXPECT_TRUE(W.eReadyMemo->toPlainText().contains("          Обязательный"));
    // Grabbing paints the window without showing it. The size is in device pixels, so the numbers
    // hold for a scale factor of 1.
    QImage Shot = W.grab().toImage();
    EXPECT_EQ(Shot.size(), QSize(544, 432));
}

TEST(InstallerWizard, LicenceAndCancel)
{
    // 19 lines can be accepted at once, while 25 leave the button disabled at first. The exact
    // limit lies somewhere between and is not tested.
    for (int Lines : {19, 25}) {
        TTestSession T;
        Fill(T);
        T.S->InstInfo.Pages[1] = true;
        QStringList L;
        for (int I = 0; I < Lines; ++I)
            L << QStringLiteral("строка %1").arg(I);
        T.S->Header.Licence = L.join('\n').toUtf8();
        TfKvrInstMain W(*T.S);
        W.Start();
        W.BtnNext->click();
        ASSERT_EQ(W.CurrentStep, 1);
        EXPECT_EQ(W.BtnNext->text(), "&Принимаю");
        EXPECT_EQ(W.BtnNext->isEnabled(), Lines < 20) << Lines;
    }
    TTestSession T;
    Fill(T);
    TfKvrInstMain W(*T.S);
    W.Start();
    W.show();
    QString Asked;
    // Armed before close(), which does not return until the question is answered.
    PressLater("Нет", &Asked);
    W.close();
    EXPECT_EQ(Asked, "Вы действительно хотите отменить установку Проба?");
    EXPECT_TRUE(W.isVisible()) << "Нет keeps the wizard";
    PressLater("Да");
    W.close();
    // Agreeing to cancel closes the window with this exit code, though no installation has
    // started.
    EXPECT_EQ(W.ExitCode, rsNeedUnInstall);
    EXPECT_FALSE(W.isVisible());
}

TEST(InstallerWizard, DialogsFromTheInstallThread)
{
    TTestSession T;
    Fill(T);
    TfKvrInstMain W(*T.S);
    // Sends the dialogs of the script to this window, so that a script on another thread can show
    // them.
    T.S->Ui = W.Ui();
    // Instructions are counted from 1, so IfTrue=3 leads to the input box and IfFalse=4 would skip
    // it. The script names two buttons, and pressing the second stores "2" yet still goes to
    // IfTrue.
    QList<TInstructionRecord> Script
        = {ParseInstructionLine("-36 \"Вопрос\" \"Продолжить?\" \"Btns=Да|Нет;IfTrue=3;IfFalse=4;\""), ParseInstructionLine("-3"),
            ParseInstructionLine("-37 \"Ввод\" \"Первое:|Второе:|Третье:\" \"Values=a|b|c;\""), ParseInstructionLine("-19 \"0\""),
            ParseInstructionLine("-20 \"NEXT\"")};
    // The lambda holds references to T and Script, so both must live until the thread has ended.
    QThread* Worker = QThread::create([&] { T.S->RunPackageScript(Script); });
    PressLater("Нет");
    // Fires once and does not try again, so the question has to be answered and the input box open
    // within these 300 ms.
    QTimer::singleShot(300, [] {
        for (QWidget* D : QApplication::topLevelWidgets())
            if (D->objectName() == "InputBox" && D->isVisible()) {
                // Only the third field is changed; the first two keep a and b from Values.
                D->findChild<QLineEdit*>("Input3")->setText("третий");
                for (auto* B : D->findChildren<QPushButton*>())
                    if (B->text() == "OK")
                        B->click();
            }
    });
    Worker->start();
    // The dialogs need this thread's event loop while the script waits for their answers. A plain
    // wait() would leave both threads waiting for each other.
    while (!Worker->wait(10))
        QApplication::processEvents();
    // A thread made by QThread::create belongs to the caller and may be deleted only after it has
    // finished.
    delete Worker;
    EXPECT_EQ(T.S->VarLastTskBtn, "2");
    EXPECT_EQ(T.S->Prepare("[VAR_INPUTTEXT3]"), "третий") << "pressing Нет still went to IfTrue, the input box ran";
    EXPECT_EQ(W.ProgressBar1->value(), 0);
}

namespace {
// runs AAct on the first visible top-level widget named AName, once it shows
void OnShown(const QString& AName, std::function<void(QWidget*)> AAct)
{
    // Polls every 30 ms and has to be armed before the dialog opens. The action runs inside the
    // dialog's own event loop, so locals it captures by reference are still alive while the test
    // is blocked there.
    QTimer::singleShot(30, [AName, AAct] {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (W->isVisible() && W->objectName() == AName) {
                AAct(W);
                return;
            }
        OnShown(AName, AAct);
    });
}

// Gives null when no button carries exactly this text.
QPushButton* Button(QWidget* W, const QString& AText)
{
    for (auto* B : W->findChildren<QPushButton*>())
        if (B->text() == AText)
            return B;
    return nullptr;
}
} // namespace

TEST(InstallerWizard, TaskDialogShowsItsPartsAndClosingIsNoAnswer)
{
    TTaskDlgParams P;
    P.Title = "Заголовок";
    P.Message = "Текст";
    P.Caption = "Окно";
    P.ButtonCaptions = {"Да", "Нет"};
    // Counted from 1, so 2 marks the second button, Нет.
    P.DefaultButtonIndex = 2;
    P.FooterText = "Подвал";
    P.FooterIcon = 3;
    P.ExpandedText = "Подробности";
    P.ExpandButtonCaption = "Ещё";
    P.DlgIcon = -7;
    bool Checked = false;
    OnShown("TaskDialog", [&](QWidget* D) {
        EXPECT_EQ(D->windowTitle(), "Окно");
        EXPECT_TRUE(Button(D, "Нет")->isDefault());
        EXPECT_FALSE(Button(D, "Да")->isDefault());
        EXPECT_EQ(D->findChild<QLabel*>("FooterText")->text(), "Подвал");
        auto* Exp = D->findChild<QToolButton*>("ExpandButton");
        EXPECT_EQ(Exp->text(), "Ещё");
        // isVisibleTo asks about the label's own state relative to the dialog; it starts folded
        // and the button unfolds it.
        EXPECT_FALSE(D->findChild<QLabel*>("ExpandedText")->isVisibleTo(D));
        Exp->click();
        EXPECT_TRUE(D->findChild<QLabel*>("ExpandedText")->isVisibleTo(D));
        Checked = true;
        static_cast<QDialog*>(D)->reject(); // Esc or the close box
    });
    // 0 stands for no answer, because the buttons return their number from 1: pressing Нет below
    // gives 2.
    EXPECT_EQ(ShowTaskDialog(nullptr, P), 0);
    // Proves that the action ran; otherwise its expectations could have been skipped unnoticed.
    EXPECT_TRUE(Checked);
    P.DefaultButtonIndex = 5;
    OnShown("TaskDialog", [](QWidget* D) {
        EXPECT_FALSE(Button(D, "Да")->isDefault() || Button(D, "Нет")->isDefault()) << "a default outside marks none";
        Button(D, "Нет")->click();
    });
    EXPECT_EQ(ShowTaskDialog(nullptr, P), 2);
}

TEST(InstallerWizard, InputBoxMasksThePasswordAndKeepsOpenUntilTheValuesPass)
{
    // Holds the starting values and receives the answers. The empty login is what provokes the
    // refusal.
    QStringList Values = {"", "секрет"};
    QStringList Refusals;
    OnShown("InputBox", [&](QWidget* D) {
        auto* Login = D->findChild<QLineEdit*>("Input1");
        auto* Password = D->findChild<QLineEdit*>("Input2");
        EXPECT_EQ(Login->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(Password->echoMode(), QLineEdit::Password) << "a P field never shows its text";
        // Armed before OK is pressed at the end of this action, as that click stays blocked in the
        // refusal box until it is closed.
        OnShown("TaskDialog", [&, D, Login](QWidget* Box) {
            Refusals << Box->windowTitle() + ": " + Box->findChild<QLabel*>("Message")->text();
            Button(Box, "OK")->click();
            // Put off to the next turn of the event loop, so the refusal box can close first and
            // the input box is again the one being used. The pointers are captured by value
            // because they are locals of the outer action.
            QTimer::singleShot(0, [D, Login] {
                EXPECT_TRUE(D->isVisible()) << "the refused box stays open";
                Login->setText("admin");
                Button(D, "OK")->click();
            });
        });
        Button(D, "OK")->click();
    });
    // R makes the login required, and P masks the password.
    ASSERT_TRUE(ShowInputDialog(nullptr, "Вход", {"Логин:", "Пароль:"}, {"R", "P"}, Values));
    // The password was never touched and comes back as it was passed in.
    EXPECT_EQ(Values, QStringList({"admin", "секрет"}));
    EXPECT_EQ(Refusals, QStringList({"Пропущено значение: Необходимо указать значение в поле \"Логин:\"!"}));
}

TEST(InstallerWizard, LicenceInRichText)
{
    const QByteArray Rtf = "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil Tahoma;}}{\\colortbl ;\\red0\\green0\\blue0;}"
                           "{\\*\\generator Writer;}\\f0\\fs16 {\\b \\'cb\\'e8\\'f6\\'e5\\'ed\\'e7\\'e8\\'ff}\\par\r\n"
                           "\\uc1\\u1055?\\u1088?\\'e8 \\i italic\\i0  end \\{x\\}\\par\r\n}";
    QString Html = RtfToHtml(Rtf);
    EXPECT_TRUE(Html.contains("<b>Лицензия</b>")) << Html.toStdString();
    EXPECT_TRUE(Html.contains("При ")) << "\\u with its substitute character skipped";
    EXPECT_TRUE(Html.contains("<i>italic</i>"));
    EXPECT_TRUE(Html.contains("end {x}"));
    // The font table, the colour table and the \* group hold no text of the document, so nothing
    // from them may show up.
    EXPECT_FALSE(Html.contains("Tahoma") || Html.contains("Writer") || Html.contains("red0"));
    // Without an RTF start the input is taken as plain text: markup characters are escaped and
    // line breaks become <br>.
    EXPECT_EQ(RtfToHtml("a <b>\nc"), "a &lt;b&gt;<br>c") << "plain text stays text";
    // The same rule as for a plain licence, with the lines now made by \par.
    for (int Lines : {19, 25}) {
        TTestSession T;
        Fill(T);
        T.S->InstInfo.Pages[1] = true;
        QByteArray R = "{\\rtf1\\ansi ";
        for (int I = 0; I < Lines; ++I)
            R += "{\\b line} " + QByteArray::number(I) + "\\par ";
        T.S->Header.Licence = R + "}";
        TfKvrInstMain W(*T.S);
        W.Start();
        W.BtnNext->click();
        ASSERT_EQ(W.CurrentStep, 1);
        EXPECT_EQ(W.BtnNext->isEnabled(), Lines < 20) << Lines;
        EXPECT_TRUE(W.RichLicense->toHtml().contains("font-weight")) << "shown as rich text";
    }
}

TEST(InstallerWizard, ShowsTheStatusOfAnotherInstaller)
{
    QTemporaryDir Tmp;
    WriteFile(Tmp.filePath("src/APPDIR/a.txt"), "A");
    WriteFile(Tmp.filePath("m"),
        "[Installer]\nAppName=Другой\nPages=ready\n"
        "[Package main]\nGUID=P1\nFolder=src\n-33 \"Главный шаг\"\n-10 \"Подробность\"\n-9 \"300\"\n");
    BuildInstaller({Tmp.filePath("m"), INSTALLER_PATH, Tmp.filePath("setup"), {}});
    QFile::setPermissions(Tmp.filePath("setup"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TTestSession T;
    Fill(T);
    TfKvrInstMain W(*T.S);
    ASSERT_NE(T.S->MainHandle, "0");
    EXPECT_EQ(T.S->Prepare("[MAINHANDLE]"), T.S->MainHandle);
    QProcess P;
    // The second installer gets its own home and registry store in the temporary folder, so its
    // run does not touch the user's.
    auto Env = QProcessEnvironment::systemEnvironment();
    Env.insert("HOME", Tmp.filePath("home"));
    Env.insert("XDG_CONFIG_HOME", Tmp.filePath("home/.config"));
    Env.insert("ORMEL_INSTALLER_REGISTRY", Tmp.filePath("registry.ini"));
    P.setProcessEnvironment(Env);
    P.start(Tmp.filePath("setup"),
        {"/VERYSILENT", "/InstDir:" + Tmp.filePath("app"), "/HandleForStatus:" + T.S->Prepare("[MAINHANDLE]")});
    ASSERT_TRUE(P.waitForStarted());
    // The status messages arrive through this window's event loop, so events must be processed
    // while the other program runs.
    while (!P.waitForFinished(10))
        QApplication::processEvents();
    EXPECT_EQ(P.exitCode(), 0) << P.readAllStandardError().toStdString();
    QString Log = W.mLog->toPlainText();
    EXPECT_TRUE(Log.contains("Главный шаг") && Log.contains("Подробность")) << Log.toStdString();
    EXPECT_FALSE(W.FExtMainStatus.isEmpty());
    EXPECT_EQ(W.lCurrentStatusMain->text(), W.FExtMainStatus);
    // The return value tells the sender whether the code was known: 0 here, 1 for the log line
    // below.
    EXPECT_EQ(W.HandleStatusMessage(9, "x"), 0) << "an unknown code is not handled";
    // With combined status, code 2 gives the main part and code 1 the detail, joined by a space in
    // one label.
    T.S->CombinedStatus = true;
    W.HandleStatusMessage(2, "Главный");
    W.HandleStatusMessage(1, "деталь");
    EXPECT_EQ(W.lCurrentStatus->text(), "Главный деталь");
    EXPECT_EQ(W.HandleStatusMessage(5, QByteArray(300, 'z')), 1);
    EXPECT_TRUE(W.mLog->toPlainText().contains(QString(255, 'z') + "\n") || W.mLog->toPlainText().endsWith(QString(255, 'z')))
        << "a log line keeps its first 255 characters";
}

TEST(InstallerWizard, BannerOnTheProgressPage)
{
    QImage Img(20, 10, QImage::Format_RGB32);
    Img.fill(Qt::darkBlue);
    QByteArray Png;
    QBuffer B(&Png);
    B.open(QIODevice::WriteOnly);
    Img.save(&B, "PNG");
    for (int Show : {lsButton, lsLog}) {
        TTestSession T;
        Fill(T);
        // The banner and the log mode are set before the window is built, because the checks
        // follow its construction directly.
        T.S->Header.Banner = Png;
        T.S->InstSettings.Reg.URLInfoAbout = "https://example.invalid/about";
        T.S->InstInfo.LogShowType = Show;
        TfKvrInstMain W(*T.S);
        // The window is never shown, so isVisible() would be false for any child; isHidden() gives
        // the state of the banner itself.
        EXPECT_EQ(!W.BannerImage->isHidden(), Show == lsButton) << "a shown log lies over the banner";
        EXPECT_EQ(W.BannerImage->cursor().shape(), Qt::PointingHandCursor);
        if (Show == lsButton) {
            // Opening the log covers the banner's place, so the banner has to go.
            W.btnLogDetail->click();
            EXPECT_FALSE(!W.BannerImage->isHidden());
        }
    }
    TTestSession T;
    Fill(T);
    TfKvrInstMain W(*T.S);
    EXPECT_FALSE(!W.BannerImage->isHidden()) << "no banner in the header";
}

TEST(InstallerWizard, ProgressCountsWithoutAMaximumAndScalesLargeSizes)
{
    TTestSession T;
    Fill(T);
    TfKvrInstMain W(*T.S);
    IInstallUi* U = W.Ui();
    // With false the number is a new maximum, with true it is an advance, and an advance of -1
    // counts as one step: three of them give position 3.
    U->UpdateProgress(false, 0);
    for (int I = 0; I < 3; ++I)
        U->UpdateProgress(true, -1);
    EXPECT_EQ(W.ProgressBar1->value(), 0) << "no maximum: the bar stays";
    EXPECT_EQ(W.ProgressBar1->property("fullPos").toLongLong(), 3) << "but the position counts on";
    U->UpdateProgress(false, 6'000'000'000LL);
    // 3,000,000,000 of 6,000,000,000 is half, which makes 5000 of 10000 steps. The sizes do not
    // fit the bar's 32-bit int, so the full position is kept apart from the value shown.
    U->UpdateProgress(true, 3'000'000'000LL);
    EXPECT_EQ(W.ProgressBar1->maximum(), 10000);
    EXPECT_EQ(W.ProgressBar1->value(), 5000) << "sizes above 2 GB scale to the bar's 10000 steps";
    // One bar step now stands for 600,000 units, so a single one does not move it.
    U->UpdateProgress(true, -1);
    EXPECT_EQ(W.ProgressBar1->value(), 5000);
    U->UpdateProgressState("paused");
    EXPECT_TRUE(W.ProgressBar1->styleSheet().contains("#c0a030")) << "the state is compared upper-cased";
}

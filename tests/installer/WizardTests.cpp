// The window on the offscreen platform: its steps and checks, the cancel question, and the dialogs a
// script shows from the install thread.
#include "InstallerTestKit.h"

#include "installer/wizard/Wizard.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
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

// presses the button with the text on the next modal box that opens
void PressLater(const QString& AText)
{
    QTimer::singleShot(50, [AText] {
        for (QWidget* W : QApplication::topLevelWidgets())
            if (W->isVisible() && qobject_cast<QDialog*>(W))
                for (auto* B : W->findChildren<QPushButton*>())
                    if (B->text() == AText) {
                        B->click();
                        return;
                    }
        PressLater(AText);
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
    EXPECT_EQ(W.CurrentStep, 3);
    EXPECT_TRUE(W.BtnNext->isEnabled()) << W.eSelectedDir->text().toStdString();
    const QList<QPair<QString, bool>> Folders = {
        {"/", false}, {"", false}, {"relative/x", false}, {T.Path("a*b"), false}, {"/proc/x", false}, {T.Path("ok//x/"), true}};
    for (const auto& F : Folders) {
        W.eSelectedDir->setText(F.first);
        EXPECT_EQ(W.BtnNext->isEnabled(), F.second) << F.first.toStdString();
    }
    EXPECT_EQ(T.S->InstSettings.InstDir, T.Path("ok/x"));
    W.BtnNext->click();
    ASSERT_EQ(W.CurrentStep, 4);
    auto* Root = W.TreePackages->topLevelItem(0);
    ASSERT_EQ(Root->childCount(), 2);
    EXPECT_EQ(Root->child(0)->checkState(0), Qt::Checked);
    Root->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(Root->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Root->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(W.BtnNext->isEnabled()) << "nothing chosen";
    Root->setCheckState(0, Qt::Checked);
    EXPECT_EQ(Root->child(0)->checkState(0), Qt::Checked) << "the fixed default child comes back";
    EXPECT_EQ(Root->child(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(W.BtnNext->isEnabled());
    W.BtnNext->click();
    EXPECT_EQ(W.CurrentStep, 7);
    EXPECT_EQ(W.BtnNext->text(), "&Установить");
    EXPECT_TRUE(W.eReadyMemo->toPlainText().contains("          Обязательный"));
    QImage Shot = W.grab().toImage();
    EXPECT_EQ(Shot.size(), QSize(544, 432));
}

TEST(InstallerWizard, LicenceAndCancel)
{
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
    PressLater("Да");
    W.close();
    EXPECT_EQ(W.ExitCode, rsNeedUnInstall);
    EXPECT_FALSE(W.isVisible());
}

TEST(InstallerWizard, DialogsFromTheInstallThread)
{
    TTestSession T;
    Fill(T);
    TfKvrInstMain W(*T.S);
    T.S->Ui = W.Ui();
    QList<TInstructionRecord> Script
        = {ParseInstructionLine("-36 \"Вопрос\" \"Продолжить?\" \"Btns=Да|Нет;IfTrue=3;IfFalse=4;\""), ParseInstructionLine("-3"),
            ParseInstructionLine("-37 \"Ввод\" \"Первое:|Второе:|Третье:\" \"Values=a|b|c;\""), ParseInstructionLine("-19 \"0\""),
            ParseInstructionLine("-20 \"NEXT\"")};
    QThread* Worker = QThread::create([&] { T.S->RunPackageScript(Script); });
    PressLater("Нет");
    QTimer::singleShot(300, [] {
        for (QWidget* D : QApplication::topLevelWidgets())
            if (D->objectName() == "InputBox" && D->isVisible()) {
                D->findChild<QLineEdit*>("Input3")->setText("третий");
                static_cast<QDialog*>(D)->accept();
            }
    });
    Worker->start();
    while (!Worker->wait(10))
        QApplication::processEvents();
    delete Worker;
    EXPECT_EQ(T.S->VarLastTskBtn, "2");
    EXPECT_EQ(T.S->Prepare("[VAR_INPUTTEXT3]"), "третий") << "pressing Нет still went to IfTrue, the input box ran";
    EXPECT_EQ(W.ProgressBar1->value(), 0);
}

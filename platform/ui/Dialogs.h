#pragma once
// Every message and question of the client: one dialog with a caption, a bold heading, the text, a
// main icon, buttons with free captions, and optionally a footer, an expandable details area and a
// check box. The answer is the 1-based number of the pressed button, 0 when the dialog was closed
// without one (close box or Escape).
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ormel::ui {

// Main icon codes.
enum : int {
    miNone = 0,
    miWarning = -1,
    miError = -2,
    miInformation = -3,
    miShield = -4,
    miShieldBlue = -5,
    miShieldWarning = -6,
    miShieldError = -7,
    miShieldSuccess = -8,
    miShieldGray = -9,
    miConfirmation = 99
};

// The heading an empty title gets for an icon; codes without one give the empty text.
QString DefaultTitleOfIcon(int AMainIcon);

class TOrmelTaskDialog : public QDialog {
public:
    TOrmelTaskDialog(const QString& ATitle, const QString& AText, int AMainIcon, const QStringList& AButtons, int ADefaultButton,
        const QString& AExpandedText, const QString& AExpandButtonCaption, const QString& ACaption,
        const QString& AVerificationText, bool AVerificationChecked, int AFooterIcon, const QString& AFooterText,
        QWidget* AParent = nullptr);

    QLabel* TitleLabel;
    QLabel* TextLabel;
    QLabel* IconLabel;
    QPushButton* ExpandButton = nullptr;
    QLabel* ExpandedLabel = nullptr;
    QCheckBox* VerificationCheck = nullptr;
    QLabel* FooterLabel = nullptr;
    QList<QPushButton*> Buttons;

    int Answer() const { return FAnswer; }

private:
    int FAnswer = 0;
};

int ShowTaskMessageDlg(const QString& ATitle, const QString& AText, int AMainIcon, const QStringList& AButtons,
    int ADefaultButton = 1, const QString& AExpandedText = {}, const QString& AExpandButtonCaption = {},
    const QString& ACaption = {}, const QString& AVerificationText = {}, bool* AVerificationChecked = nullptr,
    int AFooterIcon = 0, const QString& AFooterText = {});
void ShowPlainMessage(const QString& AText, const QString& ATitle = {}, const QString& ACaption = {});
void ShowMessageOK(const QString& AText, int AMainIcon, const QString& ATitle = {}, const QString& ACaption = {});
int MessageDlgButtons(const QString& AText, int AMainIcon, const QStringList& AButtons, int ADefaultButton = 1,
    const QString& ATitle = {}, const QString& ACaption = {});
void ShowErrorMsg(const QString& AText, const QString& ATitle = {});
void ShowWarningMsg(const QString& AText, const QString& ATitle = {});
void ShowInfoMsg(const QString& AText, const QString& ATitle = {});

} // namespace ormel::ui

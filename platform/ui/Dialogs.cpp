/*
 * Builds and runs the client's message dialog. The constructor lays out the parts it is given and
 * leaves out or hides the empty ones, and a button click stores its number before closing.
 * ShowTaskMessageDlg fills in a missing caption and heading, runs the dialog modally and hands
 * back the answer and the check box state. The shorter functions all end up there, differing in
 * the icon, buttons and texts they preset.
 */
#include "ui/Dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ormel::ui {

// The codes without a more specific meaning share the neutral heading, miNone among them, so a
// message without an icon still gets a heading when its title is empty.
QString DefaultTitleOfIcon(int AMainIcon)
{
    switch (AMainIcon) {
    case miNone:
    case miShield:
    case miShieldBlue:
    case miShieldSuccess:
    case miShieldGray: return QStringLiteral("Сообщение");
    case miWarning:
    case miShieldWarning: return QStringLiteral("Предупреждение");
    case miError:
    case miShieldError: return QStringLiteral("Ошибка");
    case miInformation: return QStringLiteral("Информация");
    case miConfirmation: return QStringLiteral("Подтверждение");
    default: return {};
    }
}

namespace {
// Takes the pictures from the current application style. Warning, error and success shields share
// the ordinary message box pictures; the remaining shield codes get the shield. miNone and unknown
// codes fall to the default, a null icon.
QIcon IconOf(int code)
{
    QStyle* s = QApplication::style();
    switch (code) {
    case miWarning:
    case miShieldWarning: return s->standardIcon(QStyle::SP_MessageBoxWarning);
    case miError:
    case miShieldError: return s->standardIcon(QStyle::SP_MessageBoxCritical);
    case miInformation:
    case miShieldSuccess: return s->standardIcon(QStyle::SP_MessageBoxInformation);
    case miShield:
    case miShieldBlue:
    case miShieldGray: return s->standardIcon(QStyle::SP_VistaShield);
    case miConfirmation: return s->standardIcon(QStyle::SP_MessageBoxQuestion);
    default: return {};
    }
}

QLabel* IconLabelOf(int code, int size, QWidget* parent)
{
    auto* l = new QLabel(parent);
    const QIcon icon = IconOf(code);
    if (!icon.isNull())
        l->setPixmap(icon.pixmap(size, size));
    // A hidden widget takes no room in a layout, so without an icon the text moves to the left
    // edge. The label exists either way, and callers can add it unconditionally.
    l->setVisible(!icon.isNull());
    l->setAlignment(Qt::AlignTop);
    return l;
}
} // namespace

// Without a parent the dialog attaches to the active window, if there is one. ExpandButton,
// ExpandedLabel, VerificationCheck and FooterLabel stay null when their text is empty, so test
// them before use.
TOrmelTaskDialog::TOrmelTaskDialog(const QString& ATitle, const QString& AText, int AMainIcon, const QStringList& AButtons,
    int ADefaultButton, const QString& AExpandedText, const QString& AExpandButtonCaption, const QString& ACaption,
    const QString& AVerificationText, bool AVerificationChecked, int AFooterIcon, const QString& AFooterText, QWidget* AParent)
    : QDialog(AParent ? AParent : QApplication::activeWindow())
{
    setWindowTitle(ACaption);
    // Removes the question mark button that Windows may otherwise put in a dialog's title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    IconLabel = IconLabelOf(AMainIcon, 32, this);
    top->addWidget(IconLabel);
    auto* texts = new QVBoxLayout;
    TitleLabel = new QLabel(ATitle, this);
    QFont bold = TitleLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    TitleLabel->setFont(bold);
    TitleLabel->setVisible(!ATitle.isEmpty());
    TextLabel = new QLabel(AText, this);
    TextLabel->setWordWrap(true);
    TextLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    texts->addWidget(TitleLabel);
    texts->addWidget(TextLabel);
    if (!AExpandedText.isEmpty()) {
        const QString caption = AExpandButtonCaption.isEmpty() ? QStringLiteral("Подробнее") : AExpandButtonCaption;
        ExpandButton = new QPushButton(caption, this);
        ExpandButton->setCheckable(true);
        ExpandButton->setFlat(true);
        ExpandButton->setAutoDefault(false);
        ExpandedLabel = new QLabel(AExpandedText, this);
        ExpandedLabel->setWordWrap(true);
        ExpandedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Starts hidden to agree with the unpressed button; from then on the toggled signal passes
        // its state directly to setVisible.
        ExpandedLabel->hide();
        connect(ExpandButton, &QPushButton::toggled, ExpandedLabel, &QWidget::setVisible);
        texts->addWidget(ExpandButton, 0, Qt::AlignLeft);
        texts->addWidget(ExpandedLabel);
    }
    texts->addStretch();
    top->addLayout(texts, 1);
    root->addLayout(top, 1);

    auto* row = new QHBoxLayout;
    if (!AVerificationText.isEmpty()) {
        VerificationCheck = new QCheckBox(AVerificationText, this);
        VerificationCheck->setChecked(AVerificationChecked);
        row->addWidget(VerificationCheck);
    }
    row->addStretch();
    // Button numbers start at 1, and a default outside the list falls back to the first: with
    // three buttons, 0 or 4 becomes 1, while 3 stays 3.
    const int def = ADefaultButton < 1 || ADefaultButton > AButtons.size() ? 1 : ADefaultButton;
    for (qsizetype i = 0; i < AButtons.size(); ++i) {
        auto* b = new QPushButton(AButtons[i], this);
        const int number = static_cast<int>(i) + 1;
        b->setObjectName(QStringLiteral("Button%1").arg(number));
        // Eight pixels per character with a floor of 60: a caption of 2 characters gets 60, one of
        // 10 gets 80.
        b->setMinimumWidth(qMax(60, 8 * static_cast<int>(AButtons[i].size())));
        // Auto-default would let whichever button has the focus take over the Enter key; with it
        // off, the default stays with the button chosen by def.
        b->setAutoDefault(false);
        b->setDefault(number == def);
        // The lambda captures its own copy of number, so each button reports its own position.
        // FAnswer is set before accept; closing by other means leaves it at 0.
        connect(b, &QPushButton::clicked, this, [this, number] {
            FAnswer = number;
            accept();
        });
        row->addWidget(b);
        Buttons << b;
    }
    root->addLayout(row);
    if (!AFooterText.isEmpty()) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        root->addWidget(line);
        auto* foot = new QHBoxLayout;
        foot->addWidget(IconLabelOf(AFooterIcon, 16, this));
        FooterLabel = new QLabel(AFooterText, this);
        FooterLabel->setWordWrap(true);
        foot->addWidget(FooterLabel, 1);
        root->addLayout(foot);
    }
    // With an empty button list def is still 1, so this check keeps the lookup inside the list.
    if (def <= Buttons.size())
        Buttons[def - 1]->setFocus();
    setMinimumWidth(360);
}

// AVerificationChecked works both ways: its value sets the initial tick, and the final state is
// written back. A null pointer starts the box unticked and returns nothing.
int ShowTaskMessageDlg(const QString& ATitle, const QString& AText, int AMainIcon, const QStringList& AButtons,
    int ADefaultButton, const QString& AExpandedText, const QString& AExpandButtonCaption, const QString& ACaption,
    const QString& AVerificationText, bool* AVerificationChecked, int AFooterIcon, const QString& AFooterText)
{
    const QString caption = ACaption.isEmpty() ? QGuiApplication::applicationDisplayName() : ACaption;
    // An icon code without a default heading leaves the title empty, and the constructor then
    // hides the heading label.
    const QString title = ATitle.isEmpty() ? DefaultTitleOfIcon(AMainIcon) : ATitle;
    TOrmelTaskDialog dlg(title, AText, AMainIcon, AButtons, ADefaultButton, AExpandedText, AExpandButtonCaption, caption,
        AVerificationText, AVerificationChecked && *AVerificationChecked, AFooterIcon, AFooterText);
    dlg.exec();
    // Written back however the dialog was closed, Escape included. Without a verification text
    // there is no check box, and the caller's value stays as it was.
    if (AVerificationChecked && dlg.VerificationCheck)
        *AVerificationChecked = dlg.VerificationCheck->isChecked();
    return dlg.Answer();
}

// With a single button there is no choice to report, so the answer (1 for OK, 0 for closing) is
// dropped.
void ShowMessageOK(const QString& AText, int AMainIcon, const QString& ATitle, const QString& ACaption)
{
    ShowTaskMessageDlg(ATitle, AText, AMainIcon, {QStringLiteral("OK")}, 1, {}, {}, ACaption);
}

// With an empty title the heading becomes "Сообщение", the one DefaultTitleOfIcon gives for
// miNone, and no icon is shown.
void ShowPlainMessage(const QString& AText, const QString& ATitle, const QString& ACaption)
{
    ShowMessageOK(AText, miNone, ATitle, ACaption);
}

// Returns the position in AButtons counted from 1: for two buttons, pressing the second gives 2.
// Closing the dialog gives 0, so callers should handle that besides their own buttons.
int MessageDlgButtons(const QString& AText, int AMainIcon, const QStringList& AButtons, int ADefaultButton, const QString& ATitle,
    const QString& ACaption)
{
    return ShowTaskMessageDlg(ATitle, AText, AMainIcon, AButtons, ADefaultButton, {}, {}, ACaption);
}

// The shield code gives the critical icon and, for an empty title, the heading "Ошибка", the same
// result as miError.
void ShowErrorMsg(const QString& AText, const QString& ATitle)
{
    ShowMessageOK(AText, miShieldError, ATitle);
}

void ShowWarningMsg(const QString& AText, const QString& ATitle)
{
    ShowMessageOK(AText, miShieldWarning, ATitle);
}

void ShowInfoMsg(const QString& AText, const QString& ATitle)
{
    ShowMessageOK(AText, miInformation, ATitle);
}

} // namespace ormel::ui

// The message dialog: default titles, buttons and answers, details, footer and the check box.
#include "ui/Dialogs.h"
#include "UiFixture.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace ormel;
using namespace ormel::ui;
using ormel::test::WhenModal;

namespace {

// Each test hands WhenModal a callback first and only then makes the call that opens the dialog,
// because that call returns after the callback has answered it. Inside the callback, Dlg reaches
// the dialog's own widgets, while Press and Escape end it by a button or by the key. What the
// widgets show is copied into the test's locals and compared once the call has returned its
// answer.
TOrmelTaskDialog* Dlg(QWidget* w)
{
    return dynamic_cast<TOrmelTaskDialog*>(w);
}

void Press(QWidget* w, int button)
{
    // Answers count from one and the list from zero: Press(w, 2) clicks Buttons[1], and the call
    // then returns 2.
    Dlg(w)->Buttons[button - 1]->click();
}

void Escape(QWidget* w)
{
    // sendEvent delivers at once and takes no ownership, so the event may live on the stack.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w, &esc);
}

TEST(DialogsTest, YesNoAnswersOneTwoAndZeroOnEscape)
{
    test::EnsureWidgetApp();
    const QStringList yesNo {QStringLiteral("Да"), QStringLiteral("Нет")};
    WhenModal([](QWidget* w) { Press(w, 1); });
    EXPECT_EQ(MessageDlgButtons(QStringLiteral("Удалить запись?"), miConfirmation, yesNo, 2), 1);
    WhenModal([](QWidget* w) { Press(w, 2); });
    EXPECT_EQ(MessageDlgButtons(QStringLiteral("Удалить запись?"), miConfirmation, yesNo, 2), 2);
    QString title;
    bool secondIsDefault = false;
    WhenModal([&](QWidget* w) {
        title = Dlg(w)->TitleLabel->text();
        secondIsDefault = Dlg(w)->Buttons[1]->isDefault();
        Escape(w);
    });
    // Zero lies outside the one-based answers, so Escape stays distinct from "Нет" even though
    // that button is the default here.
    EXPECT_EQ(MessageDlgButtons(QStringLiteral("Удалить запись?"), miConfirmation, yesNo, 2), 0);
    EXPECT_EQ(title, "Подтверждение");
    EXPECT_TRUE(secondIsDefault);
}

TEST(DialogsTest, ShortcutsGiveTheirTitlesUnderTheApplicationTitle)
{
    test::EnsureWidgetApp();
    struct TCase {
        // Kept as a callable so that the loop can register its callback before the dialog opens.
        std::function<void()> Show;
        const char* Title;
    };
    const TCase cases[] = {
        {[] { ShowErrorMsg(QStringLiteral("Нет связи")); }, "Ошибка"},
        {[] { ShowWarningMsg(QStringLiteral("Осторожно")); }, "Предупреждение"},
        {[] { ShowInfoMsg(QStringLiteral("Готово")); }, "Информация"},
        {[] { ShowPlainMessage(QStringLiteral("Текст")); }, "Сообщение"},
        {[] { ShowErrorMsg(QStringLiteral("Нет связи"), QStringLiteral("Сохранение")); }, "Сохранение"},
        {[] { ShowMessageOK(QStringLiteral("Текст"), 5); }, ""}, // a code without a default title
    };
    for (const TCase& c : cases) {
        QString title, caption, button;
        bool headingShown = true;
        WhenModal([&](QWidget* w) {
            title = Dlg(w)->TitleLabel->text();
            // isHidden tells whether the label itself was hidden; isVisible would also depend on
            // its parents.
            headingShown = !Dlg(w)->TitleLabel->isHidden();
            caption = w->windowTitle();
            button = Dlg(w)->Buttons.value(0)->text();
            Press(w, 1);
        });
        c.Show();
        EXPECT_EQ(title, QString::fromUtf8(c.Title));
        EXPECT_EQ(headingShown, *c.Title != 0);
        // A title passed by the caller, as in the "Сохранение" case, changes the heading and
        // leaves the window caption alone.
        EXPECT_EQ(caption, "Реестр имущества");
        EXPECT_EQ(button, "OK");
    }
}

TEST(DialogsTest, DefaultButtonOutOfRangeIsTheFirst)
{
    test::EnsureWidgetApp();
    // Two buttons make 1 and 2 the valid defaults; 3 is just past the end, 0 and -1 lie below the
    // start.
    for (int def : {0, 3, -1}) {
        bool firstDefault = false;
        WhenModal([&](QWidget* w) {
            firstDefault = Dlg(w)->Buttons[0]->isDefault();
            Press(w, 1);
        });
        MessageDlgButtons(QStringLiteral("?"), miNone, {QStringLiteral("Да"), QStringLiteral("Нет")}, def);
        EXPECT_TRUE(firstDefault) << def;
    }
}

TEST(DialogsTest, DetailsFooterAndTheTickedCheckBox)
{
    test::EnsureWidgetApp();
    bool checked = false;
    QString details, footer, caption;
    bool detailsHidden = false;
    WhenModal([&](QWidget* w) {
        TOrmelTaskDialog* d = Dlg(w);
        // Must be read before the click below, which unfolds the details.
        detailsHidden = d->ExpandedLabel->isHidden();
        d->ExpandButton->click();
        details = d->ExpandedLabel->text();
        footer = d->FooterLabel->text();
        caption = w->windowTitle();
        // Ticked before the button is pressed, since the press ends the dialog; the tick comes
        // back through the checked pointer.
        d->VerificationCheck->click();
        Press(w, 3);
    });
    const int r = ShowTaskMessageDlg(QStringLiteral("Заголовок"), QStringLiteral("Текст"), miWarning,
        {QStringLiteral("Раз"), QStringLiteral("Два"), QStringLiteral("Три")}, 1, QStringLiteral("Подробности"),
        QStringLiteral("Показать"), QStringLiteral("Окно"), QStringLiteral("Больше не спрашивать"), &checked, miInformation,
        QStringLiteral("Подвал"));
    EXPECT_EQ(r, 3);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(detailsHidden);
    EXPECT_EQ(details, "Подробности");
    EXPECT_EQ(footer, "Подвал");
    EXPECT_EQ(caption, "Окно");
}

} // namespace

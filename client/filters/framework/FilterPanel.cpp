/*
 * Connects a filter window's buttons, keys and code memo to callbacks and actions, so that the
 * window supplies the work and this code the wiring. The Qt objects made here are children of the
 * button, menu, window or memo they serve and die with them. Enter and double clicks are caught by
 * event filters. The code memo's editor ends in SyncKodMemo, which brings the text and the
 * operator into line.
 */
#include "client/filters/framework/FilterPanel.h"

#include "ui/DBMemoForm.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

namespace ormel::client::filters {

TModeMenu AttachModeMenu(
    QToolButton& AButton, QWidget& AOwner, std::function<void(TFilterType)> ARun, std::function<void()> AOnShow)
{
    TModeMenu m;
    // The button owns the menu and the menu its items; AOwner is the connections' context, so no
    // callback runs after the window is gone.
    m.Menu = new QMenu(&AButton);
    m.Item = m.Menu->addAction(QStringLiteral("Новый поиск"), &AOwner, [ARun] { ARun(TFilterType::FilterNone); });
    m.AndItem = m.Menu->addAction(QStringLiteral("Искать в найденном"), &AOwner, [ARun] { ARun(TFilterType::FilterAnd); });
    m.OrItem = m.Menu->addAction(
        QStringLiteral("Дополнить (добавить к предыдущим результатам)"), &AOwner, [ARun] { ARun(TFilterType::FilterOr); });
    AButton.setMenu(m.Menu);
    // The button is split: its face emits clicked, its arrow opens the menu, and picking an item
    // emits no clicked, so ARun runs once per choice.
    AButton.setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(&AButton, &QToolButton::clicked, &AOwner, [ARun] { ARun(TFilterType::FilterNone); });
    // An empty std::function would throw when called, so it is not connected at all.
    if (AOnShow)
        QObject::connect(m.Menu, &QMenu::aboutToShow, &AOwner, AOnShow);
    return m;
}

TClearMenu AttachClearMenu(QToolButton& AButton, QWidget& AOwner, const QString& AClearCaption, const QString& AFullClearCaption,
    std::function<void(bool AFull)> AClear)
{
    TClearMenu m;
    m.Menu = new QMenu(&AButton);
    m.Item = m.Menu->addAction(AClearCaption, &AOwner, [AClear] { AClear(false); });
    m.FullItem = m.Menu->addAction(AFullClearCaption, &AOwner, [AClear] { AClear(true); });
    AButton.setText(QStringLiteral("Очистить"));
    // The hint promises Ctrl+D, which is bound in AddFilterShortcuts and not here.
    AButton.setToolTip(QStringLiteral("Очистить фильтр (Ctrl+D)"));
    AButton.setMenu(m.Menu);
    AButton.setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(&AButton, &QToolButton::clicked, &AOwner, [AClear] { AClear(false); });
    return m;
}

TFilterShortcuts AddFilterShortcuts(QWidget& AWindow, std::function<void()> AClear, std::function<void()> ACancel)
{
    TFilterShortcuts s;
    s.Clear = new QAction(&AWindow);
    s.Clear->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    QObject::connect(s.Clear, &QAction::triggered, &AWindow, AClear);
    s.Cancel = new QAction(&AWindow);
    s.Cancel->setShortcut(QKeySequence(Qt::Key_F10));
    QObject::connect(s.Cancel, &QAction::triggered, &AWindow, ACancel);
    // An action's shortcut works only once the action is added to a widget.
    AWindow.addActions({s.Clear, s.Cancel});
    return s;
}

namespace {

class TEnterRunsFilter : public QObject {
public:
    TEnterRunsFilter(QDialog& AWindow, QToolButton& AButton)
        : QObject(&AWindow)
        , FButton(&AButton)
    {
    }

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override
    {
        auto* window = static_cast<QDialog*>(parent());
        // A key press reaches the dialog itself only when the focused child has let it through.
        if (AWatched != window)
            return false;
        // Runs at each show, so push buttons made after the filter was installed are covered too.
        // With autoDefault on, a focused push button would take Enter for itself.
        if (AEvent->type() == QEvent::Show) {
            // the buttons made by now, the window's parts among them
            for (QPushButton* b : window->findChildren<QPushButton*>()) {
                b->setAutoDefault(false);
                b->setDefault(false);
            }
            return false;
        }
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        // The keypad's Enter carries KeypadModifier, so it is masked out along with Shift.
        // Ctrl+Enter still has ControlModifier left and goes on to the dialog.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier)
            return false;
        if (FButton && FButton->isVisible() && FButton->isEnabled())
            FButton->click();
        // Enter is swallowed even when the button is hidden, disabled or gone, so the dialog never
        // acts on it.
        return true;
    }

private:
    QPointer<QToolButton> FButton;
};

} // namespace

void RunFilterOnEnter(QDialog& AWindow, QToolButton& AOkButton)
{
    AWindow.installEventFilter(new TEnterRunsFilter(AWindow, AOkButton));
}

namespace {

// A double click on the memo runs its editor.
class TDoubleClickRuns : public QObject {
public:
    TDoubleClickRuns(QObject* AParent, QAction* AAction)
        : QObject(AParent)
        , FAction(AAction)
    {
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        if (AEvent->type() == QEvent::MouseButtonDblClick) {
            FAction->trigger();
            // The event stops here, so the double click does not also select a word in the memo.
            return true;
        }
        return QObject::eventFilter(AObject, AEvent);
    }

private:
    // Not owned: the action has to live as long as the memo receives events.
    QAction* FAction;
};

// The box layout of AParent's tree that holds AWidget.
QBoxLayout* HoldingLayout(QWidget& AWidget)
{
    QWidget* parent = AWidget.parentWidget();
    if (!parent)
        return nullptr;
    // Nested layouts are found as well, while indexOf sees just a layout's direct items. A memo
    // held by a grid layout gives null, and then no glyph button is made.
    QList<QLayout*> layouts = parent->findChildren<QLayout*>();
    if (parent->layout())
        layouts.prepend(parent->layout());
    for (QLayout* l : layouts)
        if (auto* box = qobject_cast<QBoxLayout*>(l); box && box->indexOf(&AWidget) >= 0)
            return box;
    return nullptr;
}

} // namespace

QAction* AttachKodMemoEditor(QWidget& AOwner, ui::TOrmelMemo& AMemo, QComboBox& AOperator, const QString& AStem)
{
    auto* action = new QAction(&AOwner);
    action->setObjectName(QStringLiteral("act") + AStem + QStringLiteral("Memo"));
    action->setText(QStringLiteral("..."));
    action->setIconText(action->text()); // the button shows the dots, which an icon text would drop
    action->setToolTip(QStringLiteral("Элементы группы (список кодов)"));
    ui::TOrmelMemo* memo = &AMemo;
    QComboBox* op = &AOperator;
    // How the editor window was closed is not looked at: the memo is synchronised either way.
    QObject::connect(action, &QAction::triggered, &AOwner, [memo, op] {
        ui::EditMemoInWindow(*memo, QStringLiteral("(значения указываются либо в столбик, либо через запятую)"), true);
        SyncKodMemo(memo, op);
    });
    // Mouse events of a scroll area arrive at its viewport; a filter on the memo itself would miss
    // them.
    memo->viewport()->installEventFilter(new TDoubleClickRuns(memo, action));
    // activated comes from the user's pick and not from setCurrentIndex, so SyncKodMemo changing
    // the operator does not open the editor again.
    QObject::connect(op, qOverload<int>(&QComboBox::activated), &AOwner, [memo, op, action] {
        const QString chosen = op->currentText();
        if ((chosen == QStringLiteral("В группе") || chosen == QStringLiteral("Не в группе"))
            && memo->toPlainText().trimmed().isEmpty())
            action->trigger();
    });
    if (QBoxLayout* row = HoldingLayout(AMemo)) {
        auto* glyph = new QToolButton(memo->parentWidget());
        glyph->setObjectName(AStem + QStringLiteral("MemoBtn"));
        glyph->setDefaultAction(action);
        row->insertWidget(row->indexOf(memo) + 1, glyph);
    }
    return action;
}

} // namespace ormel::client::filters

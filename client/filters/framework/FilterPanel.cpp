#include "client/filters/framework/FilterPanel.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QToolButton>

namespace ormel::client::filters {

TModeMenu AttachModeMenu(
    QToolButton& AButton, QWidget& AOwner, std::function<void(TFilterType)> ARun, std::function<void()> AOnShow)
{
    TModeMenu m;
    m.Menu = new QMenu(&AButton);
    m.Item = m.Menu->addAction(QStringLiteral("Новый поиск"), &AOwner, [ARun] { ARun(TFilterType::FilterNone); });
    m.AndItem = m.Menu->addAction(QStringLiteral("Искать в найденном"), &AOwner, [ARun] { ARun(TFilterType::FilterAnd); });
    m.OrItem = m.Menu->addAction(
        QStringLiteral("Дополнить (добавить к предыдущим результатам)"), &AOwner, [ARun] { ARun(TFilterType::FilterOr); });
    AButton.setMenu(m.Menu);
    AButton.setPopupMode(QToolButton::MenuButtonPopup);
    QObject::connect(&AButton, &QToolButton::clicked, &AOwner, [ARun] { ARun(TFilterType::FilterNone); });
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
    AWindow.addActions({s.Clear, s.Cancel});
    return s;
}

} // namespace ormel::client::filters

#pragma once
// The bottom panel every filter window wires alike: the three ways to run a filter on a menu button,
// the clear button's two kinds of clearing, and the window's Ctrl+D and F10.
#include "client/filters/framework/FilterUtils.h"

#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QMenu;
class QToolButton;
class QWidget;

namespace ormel::ui {
class TOrmelMemo;
}

namespace ormel::client::filters {

struct TModeMenu {
    QMenu* Menu = nullptr;
    QAction *Item = nullptr, *AndItem = nullptr, *OrItem = nullptr;
};

// "Новый поиск", "Искать в найденном" and "Дополнить (добавить к предыдущим результатам)" on AButton's menu: each
// item, and the button's own click as a new search, runs ARun with its mode; AOnShow (when given) runs as the menu opens.
TModeMenu AttachModeMenu(
    QToolButton& AButton, QWidget& AOwner, std::function<void(TFilterType)> ARun, std::function<void()> AOnShow = {});

// The clear button's menu: AClearCaption clears as the window starts, AFullClearCaption clears everything; the
// button's own click is the first. AClear gets whether the clearing is full.
struct TClearMenu {
    QMenu* Menu = nullptr;
    QAction *Item = nullptr, *FullItem = nullptr;
};
TClearMenu AttachClearMenu(QToolButton& AButton, QWidget& AOwner, const QString& AClearCaption, const QString& AFullClearCaption,
    std::function<void(bool AFull)> AClear);

// Ctrl+D clears the window (AClear), F10 cancels it; both actions belong to the window.
struct TFilterShortcuts {
    QAction *Clear = nullptr, *Cancel = nullptr;
};
TFilterShortcuts AddFilterShortcuts(QWidget& AWindow, std::function<void()> AClear, std::function<void()> ACancel);

// Enter runs the filter through AOkButton wherever the focus is, as the button's hint says: a tool button cannot be
// a dialog's default, and the dialog would make its first push button ("Все", which empties the record limit) the
// default instead. An editor that takes Enter itself (a memo) keeps it; Space still presses a focused button.
void RunFilterOnEnter(QDialog& AWindow, QToolButton& AOkButton);

// The code list's editor ("act" + AStem + "Memo", e.g. actKodMemo): the memo's text in a larger window, run by
// the glyph button right of the memo, by a double click on it, and when the user picks "В группе" or "Не в группе"
// while the memo is blank; the list is normalised after it and the operator follows it.
QAction* AttachKodMemoEditor(QWidget& AOwner, ui::TOrmelMemo& AMemo, QComboBox& AOperator, const QString& AStem);

} // namespace ormel::client::filters

#pragma once
// The quick-entry editors of a card's main tab write dated rows through the detail forms of those rows; the
// forms live in a library the cards do not link, so they fill this hook when the program starts.
#include "core/DateTime.h"
#include "core/Variant.h"

#include <QString>
#include <functional>

namespace ormel::ui {
class TOrmelCustomForm;
class TOrmelDBMemo;
class TOrmelDBTextEdit;
} // namespace ormel::ui

namespace ormel::client::forms {

class TCardForm;

struct TQuickEntryHooks {
    // The validation of an editor of the rows of the alias ("Cost", "Code", "Koef", "Owners") for the kind; true accepts the
    // value.
    std::function<bool(ui::TOrmelDBTextEdit& AEdit, Variant& AValue, TCardForm& ACard, const QString& AAlias, int ASpID)>
        Validate;
    // The same for a memo (a land plot's description kept as a classification value of its category).
    std::function<bool(ui::TOrmelDBMemo& AEdit, Variant& AValue, TCardForm& ACard, const QString& AAlias, int ASpID)>
        ValidateMemo;
    // The row of the alias and kind valid today that a memo shows (0: none), for a memo opened without its row.
    std::function<int(ui::TOrmelDBMemo& AEdit, TCardForm& ACard, const QString& AAlias, int ASpID)> CurrentMemoRow;
    // The rows of the kind in their own modal window (the button beside the editor); nothing for kind 0.
    std::function<void(ui::TOrmelDBTextEdit& AEdit, TCardForm& ACard, const QString& AAlias, int ASpID)> Show;
    std::function<void(ui::TOrmelDBMemo& AEdit, TCardForm& ACard, const QString& AAlias, int ASpID)> ShowMemo;
    // The period a new row of a dated rows' form (a card's land categories) is proposed: 0 where none.
    std::function<void(ui::TOrmelCustomForm& AForm, TDateTime& OutBD, TDateTime& OutED)> NewValuePeriod;
};
TQuickEntryHooks& QuickEntryHooks();

} // namespace ormel::client::forms

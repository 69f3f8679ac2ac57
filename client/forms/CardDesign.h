#pragma once
// What a host window needs for the layout design of a card it embeds: the docking unit's saving of the
// default layouts, its dock choice and dock settings dialogs. The program fills them (client/shell);
// unset, the design commands do nothing.
#include <functional>

namespace ormel::ui {
class TOrmelCustomCardForm;
class TOrmelDockPanel;
} // namespace ormel::ui

namespace ormel::client::forms {

struct TCardDesignHooks {
    std::function<bool(ui::TOrmelCustomCardForm&)> SaveDefaultLayouts;
    std::function<void(ui::TOrmelCustomCardForm&)> ShowDockChoicer;
    std::function<void(ui::TOrmelDockPanel&)> ShowDockManager;
    // The attribute groups' panels registered again after the groups were saved.
    std::function<void()> RegisterAttributeDocks;
};
TCardDesignHooks& CardDesignHooks();

} // namespace ormel::client::forms

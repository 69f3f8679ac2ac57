#pragma once
// Conditions a filter window takes whole: the presets an administrator wrote under a name, with the
// user's default among them for a register-tree item or a query kind, and the quick search, every typed
// word in the list's prepared search columns; and the register condition of a sub-register list.
#include "client/services/rights/ReestrMenu.h"
#include "core/Variant.h"

#include <QString>
#include <vector>

class QAction;
class QWidget;

namespace ormel::ui {
class TOrmelCheckComboBox;
class TOrmelComboBox;
} // namespace ormel::ui

namespace ormel::client::filters {

struct TPresetFilter {
    int ID = 0;
    QString Name;
    QString FilterSQL;
};

// The user's default preset of the item (by the item, else by its query kind) as ADefaultID (Null for
// none); with AList, the presets offered: those of the default's key, else the item's, else its kind's.
void LoadDefFilters(const services::TReestrMenuItem& AItem, std::vector<TPresetFilter>* AList, Variant& ADefaultID);
// "(" + condition + ") /*" + name + "*/ And " for the preset of the list; empty for 0 or one not in it.
// The name cannot close its comment.
QString GetPresetFilterSQL(const std::vector<TPresetFilter>& AList, int AID);

// A filter window's preset panel: the item's presets into APresets and ACombo (an empty first entry, then each by
// name with its ID as item data), the user's default chosen, APanel shown only when there are presets; a failed read
// offers none.
void LoadPresetCombo(
    const services::TReestrMenuItem& AItem, std::vector<TPresetFilter>& APresets, ui::TOrmelComboBox& ACombo, QWidget& APanel);
// The chosen preset's ID (0 for none); choosing one by ID (the empty entry when it is not offered).
int ChosenPresetOf(const ui::TOrmelComboBox& ACombo);
void ChoosePresetIn(ui::TOrmelComboBox& ACombo, const Variant& AID);
// The "И"/"ИЛИ" items of a window's two menus: offered only over a previous filter, the search's own not for a
// hand-written query. A window without the build menu passes null for its items.
void UpdateFilterModeItems(
    bool APrevious, bool AManual, QAction* AFilterAnd, QAction* AFilterOr, QAction* ABuildAnd, QAction* ABuildOr);

// Whether the database keeps the quick-search columns filled (Triggers.QuickFilter).
bool IsQuickFilterEnabled();
// "-- Быстрый фильтр --" and every word (blanks or commas between them) in AExpression; a whole number
// other than 0 also finds the row of that ID. Empty for no words.
QString BuildQuickFilterSQL(const QString& AExpression, const QString& AText);
// The register windows' builders over the ticked search columns (M.QFilterMain, M.QFilterPasp,
// M.QFilterAdr, joined by "+"); none ticked: empty.
QString QuickFilterMainAdr(const QString& SearchText, bool InMain, bool InAdr);
QString GetUrFizQuickFilterSQL(const QString& AText, bool AMain, bool APasp, bool AAdr);
QString GetAppartQuickFilterSQL(const QString& AText, bool AMain, bool AAdr);
QString GetLandQuickFilterSQL(const QString& AText, bool AMain, bool AAdr);
QString GetArendaQuickFilterSQL(const QString& AText, bool AMain, bool AAdr);
QString GetLArendaQuickFilterSQL(const QString& AText, bool AMain, bool AAdr);
QString GetIskQuickFilterSQL(const QString& AText, bool AMain, bool AAdr);

// "(Reestr_ID = tag)" of every ticked register joined by " or "; none ticked: ADefault.
QString GetReestrIDCondition(const ui::TOrmelCheckComboBox* ARegisters, const QString& ADefault);

} // namespace ormel::client::filters

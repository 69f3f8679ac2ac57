#pragma once
// The reference lists an editor offers for the record being edited (not deleted, of the user's base, allowed
// for the register): the filter framework narrows them; a window of a subsystem asks through these hooks.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(0, "core");

#include <QString>
#include <functional>

namespace ormel::db {
class TDataSet;
}
namespace ormel::ui {
class TOrmelDBLookupComboBox;
}

namespace ormel::client::services {

struct TLookupListHooks {
    // the editor's list narrowed for the record in the register (0: the record's own) and, for coefficients, their
    // level (0: any), starting from the window's own condition (may be empty); unset: it stays whole
    std::function<void(
        ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestrID, int AUr, const QString& ABaseFilter)>
        SetLookupFilter;
    // the same for a card's detail whose list rows carry rights of their own (document directions, owner
    // types): the card's mode and its rights-per-record flag decide which rows the user may take
    std::function<void(ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestrID, int AMode, bool AAdmWithSp,
        const QString& ABaseFilter)>
        SetRightsLookupFilter;
    // the same for a list whose rows belong to payments registers (accrual schemes): the rows of the record's
    // payments register, in the card's mode
    std::function<void(ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestrID, int AUNPReestr, int AMode)>
        SetPaymentsLookupFilter;
    // the editor's list whole again
    std::function<void(ui::TOrmelDBLookupComboBox* AEditor)> ClearLookupFilter;
    // A list narrowed in place while a plain look-up of a window drops down: the rows the user may offer in the
    // register, starting from the window's condition; the towns of an area, the districts or settlements of a
    // town, the streets of a settlement (none: -1) or else of the town. Unset: the list stays whole.
    std::function<void(db::TDataSet* AList, int AReestrID, const QString& ABaseFilter)> FilterListForReestr;
    std::function<void(db::TDataSet* AList, int AAreaID)> FilterListByArea;
    std::function<void(db::TDataSet* AList, int AGorodID)> FilterListByGorod;
    std::function<void(db::TDataSet* AList, int ANpID, int AGorodID)> FilterListByNpOrGorod;
};
TLookupListHooks& LookupListHooks();

// The editor's list narrowed for the record in the register through the hooks (a failure leaves it whole, still a
// list to choose from), and whole again.
void NarrowLookup(ui::TOrmelDBLookupComboBox* AEditor, db::TDataSet* ARecord, int AReestr, const QString& ABase = {});
void WidenLookup(ui::TOrmelDBLookupComboBox* AEditor);

} // namespace ormel::client::services

#pragma once
// The configuration's handlers that do more than their kind: saves only an administrator may make,
// the panels of attribute groups, attribute values written by their procedure, default filters.
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

// Settings, constants and extra query fields become server SQL, lock-out rules and connection texts:
// only the system's administrator saves them.
void RequireAdministrator(TUpdateRecordContext& c, const THandlerRow& ARow);
// The same for a whole save, before any row: the register tree's conditions and the preset filters
// are SQL conditions that other users' register lists run.
void RequireAdministratorToApply(TDM& ADM, const THandlerRow& ARow);
// An attribute group's panel in design.SpDocks follows the group: made, renamed, removed with its links.
void AttributeGroupPanelAfterRecord(TUpdateRecordContext& c, const THandlerRow& ARow);
// An object's attribute value goes to the table of its kind through UpdateAttributes.
void AttributeBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// Default filters of the catalogue, and their assignments to users (cfg.DefFilter).
void SpDefFilterBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
void DefFilterBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// A user writes his own saved filters only: new rows are his, changed and deleted rows were his.
void SavedFilterBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);
// The object types a reference record applies to: audited only.
void SpTypeIDListBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow);

// A layout of design.UserStorage is the session user's: written, replaced or removed under that user
// whatever the change names.
void UserStorageProvBeforeUpdateRecord(TUpdateRecordContext& c);
// A user's dock sizes are the session user's in the same way, one row per register layout.
void UserDockLayoutsProvBeforeUpdateRecord(TUpdateRecordContext& c);

} // namespace ormel::server

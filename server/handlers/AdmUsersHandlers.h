#pragma once
// The update handlers of the administration: the accounts and groups of the users, the rights and
// the closing of accounting periods.
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

// rUsersProv: only an administrator of the users writes; accounts are never removed but marked
// deleted with who and when; a new or changed password is stored as its salted hash, never as given.
void rUsersProvBeforeUpdateRecord(TUpdateRecordContext& AContext);

// Group memberships and rights are administered by the same administrators as the accounts.
void rUserGroupsProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow& ARow);
// rUserRightsProv and Adm_UserRightsProv: the handler writes every change itself; removing a right a
// group gives writes a personal denial, giving it back removes the denial; withdrawing a user's own
// grant of a right a group also gives leaves it inherited.
void rUserRightsProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow& ARow);
// AdmSpType / AdmSpCategory: only modifications; audited.
void AdmSpTypeProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow& ARow);
void AdmSpCategoryProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow& ARow);
// The session's new login name while rUsersProv applies.
void rUsersProvBeforeApplyUpdates(TDM& ADM, const THandlerRow& ARow);
void rUsersProvAfterApplyUpdates(TDM& ADM, const THandlerRow& ARow);
// SpDocNapr: a new direction is granted; after the apply the rights of removed ones are cleared.
void SpDocNaprAfterUpdateRecord(TUpdateRecordContext& c, const THandlerRow& ARow);
void SpDocNaprAfterApplyUpdates(TDM& ADM, const THandlerRow& ARow);
// BuhBlock and BuhBlockSum: closing a period is the administrative operation 113, granted per budget
// code; both the old and the new code of a changed row are asked.
void BuhBlockBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow& ARow);
// AdmClearRightsForSpID for the session's user.
void AdmClearRightsForSpID(TDM& ADM, const QString& ATableName, const QString& ASpTableName);

} // namespace ormel::server

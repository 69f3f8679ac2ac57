// The administration's handlers as rows: accounts, memberships, rights and the catalogues of types.
#include "server/handlers/AdmUsersHandlers.h"
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

namespace {

constexpr THandlerRow kRows[] = {
    // the record is written by the code handler the provider names; the rows add the apply events
    {.Provider = "rUsersProv",
        .Kind = hkCode,
        .Table = "AdmUsers",
        .BeforeApply = rUsersProvBeforeApplyUpdates,
        .AfterApply = rUsersProvAfterApplyUpdates},
    {.Provider = "rUserGroupsProv", .Kind = hkCode, .Table = "AdmUserGroups", .Before = rUserGroupsProvBeforeUpdateRecord},
    {.Provider = "rUserRightsProv", .Kind = hkCode, .Table = "AdmUserRights", .Before = rUserRightsProvBeforeUpdateRecord},
    {.Provider = "Adm_UserRightsProv", .Kind = hkCode, .Table = "AdmUserRights", .Before = rUserRightsProvBeforeUpdateRecord},
    {.Provider = "AdmSpTypeProv", .Kind = hkCode, .Table = "AdmSpType", .Before = AdmSpTypeProvBeforeUpdateRecord},
    {.Provider = "AdmSpCategoryProv", .Kind = hkCode, .Table = "AdmSpCategory", .Before = AdmSpCategoryProvBeforeUpdateRecord},
};

} // namespace

std::span<const THandlerRow> AdminHandlerRows()
{
    return kRows;
}

} // namespace ormel::server

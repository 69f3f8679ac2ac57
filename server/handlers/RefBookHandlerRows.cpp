// The reference books' handlers as rows (kinds and their values in UpdateHandlers.h).
#include "server/handlers/AdmUsersHandlers.h"
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

namespace {

constexpr THandlerRow kRows[] = {
    {.Provider = "SpTelTypeProv", .Kind = hkRefBook, .Table = "SpTelType", .Refs = "Tel.SpTelType_ID"},
    {.Provider = "SpTelVladProv", .Kind = hkRefBook, .Table = "SpTelVlad", .Refs = "Tel.SpTelVlad_ID"},
    {.Provider = "SpStateProv", .Kind = hkRefBook, .Table = "SpState"},
    {.Provider = "SpUserOperTypeProv", .Kind = hkRefBook, .Table = "SpUserOperType", .Refs = "UserOper.Oper_ID"},
    {.Provider = "SpUserOtdelProv", .Kind = hkRefBook, .Table = "AdmSpUserOtdel", .Refs = "AdmUsers.AdmSpUserOtdel_ID"},
    // a new direction is granted to whoever holds all others; rights of removed ones are cleared
    {.Provider = "SpDocNaprProv",
        .Kind = hkRefBook,
        .Table = "SpDocNapr",
        .Refs = "Docs.SpDocNapr_ID",
        .AfterRecord = SpDocNaprAfterUpdateRecord,
        .AfterApply = SpDocNaprAfterApplyUpdates},
};

} // namespace

std::span<const THandlerRow> RefBookHandlerRows()
{
    return kRows;
}

} // namespace ormel::server

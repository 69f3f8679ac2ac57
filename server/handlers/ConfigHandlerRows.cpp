// The configuration's handlers as rows: settings, constants, attribute groups and values, filters,
// extra query fields, menus and profiles.
#include "server/handlers/ConfigHandlers.h"
#include "server/handlers/UpdateHandlers.h"

namespace ormel::server {

namespace {

// Each row names a provider and gives the update kit what differs for it. Designated initializers
// must follow the order in which THandlerRow declares its members, and a member left out keeps its
// default, so a row states only its exceptions. The administrator check takes two forms: in Before
// it runs with a record, in BeforeApply with the module for the save as a whole.
// cfgSpDefFilterProv and _cfgDefFilterProv already use Before for their own routine, so their
// check can only stand in BeforeApply. A function named here must have the signature of its slot:
// a record context for Before, TDM for BeforeApply.
constexpr THandlerRow kRows[] = {
    {.Provider = "cfgSettingsProv", .Kind = hkRefBook, .Table = "cfg.Settings", .Before = RequireAdministrator},
    // the constants' right is the rights map's (the administration's operation 104, as the menu asks it)
    {.Provider = "ConstProv", .Kind = hkRefBook, .Table = "Const"},
    {.Provider = "SpConstTypeProv", .Kind = hkRefBook, .Table = "SpConstType", .Refs = "Const.SpConstType_ID"},
    {.Provider = "cfgSpAttributeGroupsProv",
        .Kind = hkRefBook,
        .Table = "cfgSpAttributeGroups",
        .Refs = "cfgSpAttributesInGroup.cfgSpAttributeGroups_ID",
        .NoChangeSkip = false,
        .AfterRecord = AttributeGroupPanelAfterRecord},
    {.Provider = "cfgSpAttributesInGroupProv", .Kind = hkRefBook, .Table = "cfgSpAttributesInGroup", .NoChangeSkip = false},
    {.Provider = "AttributeProv",
        .Kind = hkCode,
        .Procedure = "UpdateAttributes",
        .ProcParams = "@UpdateKind=:kind;@ID=Rec_ID;@Key_ID;@SpAttributesKind_ID=sysSpAttributesKind_ID;@Sp_ID;@KoefVal;"
                      "@CodeVal;@Summa;@Dat;@CheckVal;@SpClassification_ID;@Docs_ID;@DocsOut_ID;@BegDat;@EndDat;@Prim;"
                      "@User_ID=:user",
        .ErrorPrefix = "Ошибка сохранения атрибутов!",
        .Before = AttributeBeforeUpdate},
    {.Provider = "SavedFilterProv",
        .Kind = hkDataRecord,
        .Table = "cfg.SavedFilter",
        .Caption = "Сохраненные фильтры",
        .Before = SavedFilterBeforeUpdate},
    {.Provider = "cfgSpDefFilterProv",
        .Kind = hkCode,
        .Table = "cfg.SpDefFilter",
        .Before = SpDefFilterBeforeUpdate,
        .BeforeApply = RequireAdministratorToApply},
    {.Provider = "cfgDefFilterProv", .Kind = hkCode, .Table = "cfg.DefFilter", .Before = DefFilterBeforeUpdate},
    {.Provider = "_cfgDefFilterProv",
        .Kind = hkCode,
        .Table = "cfg.DefFilter",
        .Before = DefFilterBeforeUpdate,
        .BeforeApply = RequireAdministratorToApply},
    {.Provider = "cfgSpMoreFieldsProv", .Kind = hkRefBook, .Table = "cfg.SpMoreFields", .Before = RequireAdministrator},
    {.Provider = "cfgSpMoreFieldsItemsProv", .Kind = hkRefBook, .Table = "cfg.SpMoreFieldsItems", .Before = RequireAdministrator},
    {.Provider = "SpMenuGroupProv",
        .Kind = hkRefBook,
        .Table = "cfg.SpMenuGroup",
        .Refs = "cfg.SpMenu.cfgSpMenuGroup_ID",
        .NoChangeSkip = false,
        .BeforeApply = RequireAdministratorToApply},
    {.Provider = "SpMenuProv",
        .Kind = hkRefBook,
        .Table = "cfg.SpMenu",
        .NoChangeSkip = false,
        .BeforeApply = RequireAdministratorToApply},
    {.Provider = "SpMenuReestrProv", .Kind = hkCode, .Table = "cfg.SpMenuReestr", .BeforeApply = RequireAdministratorToApply},
    {.Provider = "SpReestrMenuProv", .Kind = hkRefBook, .Table = "SpReestrMenu", .NoChangeSkip = false},
    {.Provider = "ProfileReestrMenuProv", .Kind = hkRefBook, .Table = "ProfileReestrMenu", .NoChangeSkip = false},
    {.Provider = "SpProfileProv", .Kind = hkRefBook, .Table = "SpProfile", .NoChangeSkip = false},
    {.Provider = "_SpTypeIDListProv", .Kind = hkCode, .Table = "sysSpTypeIDList", .Before = SpTypeIDListBeforeUpdate},
};

} // namespace

// Hands the rows out as a view: nothing is copied. The array has static storage, so the span and
// the text pointers in its rows stay valid for the whole run of the program. The rows are
// constexpr and cannot be changed through it.
std::span<const THandlerRow> ConfigHandlerRows()
{
    // The span takes its length from the array, so a row added above needs no count changed here
    // or at the caller.
    return kRows;
}

} // namespace ormel::server

/*
 * Runs the configuration's own steps around the saving of a record. The routines with a
 * THandlerRow parameter are named in the rows table, while the two storage handlers take the
 * record context alone. Checks throw before anything is written; the others add audit data, run a
 * procedure or execute named server statements. c.Applied carries the outcome: once true, the
 * record counts as dealt with and is not written again. Who is writing is taken from the session,
 * not from the delta.
 */
#include "server/handlers/ConfigHandlers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"
#include "shared/ShareKlientServerFunc.h"

namespace ormel::server {

namespace {

// True tells the caller to stop. When Applied is already set, SetAuditFields is not called at all.
bool NoChange(TUpdateRecordContext& c)
{
    c.Applied = c.Applied || SetAuditFields(c);
    return c.Applied;
}

} // namespace

void RequireAdministrator(TUpdateRecordContext& c, const THandlerRow&)
{
    // The right comes from the session's flag, so no field of the delta can grant it.
    if (!c.Module->RequireSession().UserGrandAdmin)
        throw EOrmelError(QStringLiteral("Изменять эти настройки системы может только администратор системы!"));
}

void RequireAdministratorToApply(TDM& ADM, const THandlerRow&)
{
    if (!ADM.RequireSession().UserGrandAdmin)
        throw EOrmelError(QStringLiteral("Изменять эти настройки системы может только администратор системы!"));
}

void AttributeGroupPanelAfterRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    const db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    const db::TField* name = c.DeltaDS.FindField(QStringLiteral("Name"));
    // Without an ID the panel cannot be found, so the panels are left as they are.
    if (!id)
        return;
    // An inserted group has its ID only as a new value; a changed or deleted one is found by the
    // ID it had.
    const int32_t group = BlankToInt(c.UpdateKind == db::ukInsert ? id->NewValue() : id->OldValue());
    const Variant dock(int32_t(shared::GetAttributesDockID(group)));
    sql::ISqlConnection& db = c.Module->OrmelDB().SqlConnection();
    const QString newName = name ? BlankToText(c.UpdateKind == db::ukInsert ? name->NewValue() : name->NewValue()) : QString();
    // Shared by the insert and the rename: a group named "Дом" gives Name "Дом" and FullName "Дом
    // (атрибуты)". The delete takes the first entry alone.
    const sql::TSqlParams named {{QStringLiteral("ID"), dock, TFieldType::ftInteger},
        {QStringLiteral("Name"), Variant(newName), TFieldType::ftString},
        {QStringLiteral("FullName"), Variant(newName + QStringLiteral(" (атрибуты)")), TFieldType::ftString}};
    switch (c.UpdateKind) {
    case db::ukInsert:
        // The alias is derived from the group's ID, not its name, so it is passed only here and a
        // rename does not send it.
        db.Execute(ServerStatement("AttributeGroupPanelAfterRecord_InsertSpDocks"),
            {named[0], named[1], named[2],
                {QStringLiteral("Alias"), Variant(shared::GetAttributesFormAlias(group)), TFieldType::ftString}});
        break;
    case db::ukModify:
        // An Empty new value means the name was not touched. Comparing as text also skips a name
        // sent again unchanged.
        if (name && !name->NewValue().IsEmpty() && BlankToText(name->NewValue()) != BlankToText(name->OldValue()))
            db.Execute(ServerStatement("AttributeGroupPanelAfterRecord_UpdateSpDocks"), named);
        break;
    case db::ukDelete:
        db.Execute(ServerStatement("AttributeGroupPanelAfterRecord_DeleteSpDocks"), {named[0]});
        db.Execute(ServerStatement("AttributeGroupPanelAfterRecord_DeleteReestrDockLinks"), {named[0]});
        break;
    }
}

void AttributeBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    // Comes first, so that an attribute with no change neither adds a caption nor runs the
    // procedure named in its row.
    if (NoChange(c))
        return;
    AddUpdateTable(c, QStringLiteral("Атрибуты"));
    RunRowProcedure(c, ARow);
}

void DefFilterBeforeUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    if (NoChange(c))
        return;
    TUpdateInfoRec& info = c.Module->RequireSession().UpdateInfoRec;
    // UpdateInfoRec belongs to the session and not to one record, so the first ID found stays:
    // after records 15 and 16 it holds 15. A deleted row has its ID in the old value.
    if (info.ID == 0)
        if (const db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID")))
            info.ID = BlankToInt(c.UpdateKind == db::ukDelete ? id->OldValue() : id->NewValue());
    // Assigned, not appended: this replaces whatever table list the session's record held.
    info.Tables = QStringLiteral("cfg.DefFilter");
    AuditRecord(c, QStringLiteral("cfg.DefFilter"), true);
}

void SpDefFilterBeforeUpdate(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    // Two kinds of row arrive here, and this field marks an assignment to users. It is tested
    // before NoChange because DefFilterBeforeUpdate makes that check itself.
    if (c.DeltaDS.FindField(QStringLiteral("cfgSpDefFilter_ID"))) {
        DefFilterBeforeUpdate(c, ARow);
        return;
    }
    if (NoChange(c))
        return;
    if (!SpBeforeUpdateRecord(c, QStringLiteral("cfg.SpDefFilter")))
        Abort();
}

void SpTypeIDListBeforeUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    AuditRecord(c, QStringLiteral("sysSpTypeIDList"), false);
}

namespace {

// The logged-in user whose rows a per-user table's change writes, whatever the change names.
int32_t SessionUserOf(TUpdateRecordContext& c)
{
    // An ID of zero or below counts as not logged in, so callers can rely on a positive number.
    const int32_t user = c.Module->RequireSession().UserID;
    if (user <= 0)
        throw EOrmelError(NotLoggedInText());
    return user;
}

} // namespace

void SavedFilterBeforeUpdate(TUpdateRecordContext& c, const THandlerRow&)
{
    // Two checks follow: the owner the delta names, then the owner stored in the table. For user
    // 7, an insert naming owner 9 fails the first; a change that leaves AdmUsers_ID Empty passes
    // it and is decided by the second.
    const int32_t user = SessionUserOf(c);
    const QString refused = QStringLiteral("Сохраненные фильтры другого пользователя изменять нельзя!");
    // a new or handed-over row belongs to the user who writes it
    if (const db::TField* owner = c.DeltaDS.FindField(QStringLiteral("AdmUsers_ID")))
        if ((c.UpdateKind == db::ukInsert || !owner->NewValue().IsEmpty()) && c.UpdateKind != db::ukDelete
            && BlankToInt(owner->NewValue()) != user)
            throw EOrmelError(refused);
    if (c.UpdateKind == db::ukInsert)
        return;
    // a changed or deleted row is checked as it is stored, whatever the delta says it was
    const db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    // The old value is the key under which the row is stored. Without an ID field 0 is looked up.
    const int32_t rowID = id ? BlankToInt(id->OldValue()) : 0;
    const std::unique_ptr<sql::ISqlResult> r
        = c.Module->OrmelDB().SqlConnection().Execute(ServerStatement("SavedFilterBeforeUpdate_OwnerOfSavedFilter"),
            {{QStringLiteral("ID"), Variant(rowID), TFieldType::ftInteger}});
    // A row not found, a blank owner and another user's number all end in the same refusal.
    if (!r || r->RowCount() == 0 || r->IsNull(0, 0) || r->Value(0, 0).AsInteger() != user)
        throw EOrmelError(refused);
}

// The layout's key is user, name and kind, with the user put in from the session. StorageName and
// SpStorageType_ID must be in the delta even for a delete, since GetDeltaFieldValue throws on a
// missing field.
void UserStorageProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    const int32_t user = SessionUserOf(c);
    Variant name, kind, body;
    GetDeltaFieldValue(c.DeltaDS, QStringLiteral("StorageName"), name);
    GetDeltaFieldValue(c.DeltaDS, QStringLiteral("SpStorageType_ID"), kind);
    const sql::TSqlParams key {{QStringLiteral("User_ID"), Variant(user), TFieldType::ftInteger},
        {QStringLiteral("StorageName"), Variant(BlankToText(name)), TFieldType::ftString},
        {QStringLiteral("Kind"), Variant(BlankToInt(kind)), TFieldType::ftInteger}};
    sql::ISqlConnection& db = c.Module->OrmelDB().SqlConnection();
    if (c.UpdateKind == db::ukDelete)
        db.Execute(ServerStatement("UserStorageProvBeforeUpdateRecord_DeleteUserStorage"), key);
    else {
        // Read only here, so a delete need not carry Body. Inserts and changes share the one
        // statement below.
        GetDeltaFieldValue(c.DeltaDS, QStringLiteral("Body"), body);
        db.Execute(ServerStatement("UserStorageProvBeforeUpdateRecord_InsertUserStorage"),
            {key[0], key[1], key[2], {QStringLiteral("Body"), Variant(body.AsBytes()), TFieldType::ftBlob}});
    }
    // The row has been handled by the statement above; without this mark it would be written a
    // second time.
    c.Applied = true;
}

// Works like the storage handler, with a key of user and layout ID only.
void UserDockLayoutsProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    const int32_t user = SessionUserOf(c);
    Variant layoutID, body;
    GetDeltaFieldValue(c.DeltaDS, QStringLiteral("DockLayouts_ID"), layoutID);
    const sql::TSqlParams key {{QStringLiteral("User_ID"), Variant(user), TFieldType::ftInteger},
        {QStringLiteral("DockLayouts_ID"), Variant(BlankToInt(layoutID)), TFieldType::ftInteger}};
    sql::ISqlConnection& db = c.Module->OrmelDB().SqlConnection();
    if (c.UpdateKind == db::ukDelete)
        db.Execute(ServerStatement("UserDockLayoutsProvBeforeUpdateRecord_DeleteUserDockLayouts"), key);
    else {
        GetDeltaFieldValue(c.DeltaDS, QStringLiteral("Layout"), body);
        db.Execute(ServerStatement("UserDockLayoutsProvBeforeUpdateRecord_InsertUserDockLayouts"),
            {key[0], key[1], {QStringLiteral("Layout"), Variant(body.AsBytes()), TFieldType::ftBlob}});
    }
    c.Applied = true;
}

} // namespace ormel::server

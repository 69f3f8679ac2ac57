/*
 * Decides how a client's saved records of users, groups, rights and some catalogues reach the
 * database. The handlers for users, groups, rights and the two Adm catalogues first ask whether
 * the session's user may administer users; then they write the record themselves, fill in audit
 * data or refuse. A user's renaming of himself passes through the session: the before-apply
 * handler clears NewUserName, the record handler fills it, and the after-apply handler moves it
 * into UserName, so these must run in that order.
 */
#include "server/handlers/AdmUsersHandlers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"
#include "server/services/UserRights.h"
#include "server/utils/PasswordHash.h"

#include <QStringList>

namespace ormel::server {

namespace {

// The columns of AdmUsers a client's packet may write; the others of the query are computed.
constexpr const char* kColumns[] = {"ID", "Name", "FullName", "AdmSpUserOtdel_ID", "Dolg", "Tel", "IsUser", "Prim",
    "PreambleText", "SpBase_ID", "ReestrWithoutSections", "AddUser_ID", "AddDat", "ChangeUser_ID", "ChangeDat", "IsDel",
    "DelUser_ID", "DelDat", "IsActive", "ActivateUser_ID", "ActivateDat", "AutoRunqlMain_ID", "LastAutoRunqlMainDat",
    "cfgSpMenuGroup_ID", "IsLocked", "LockedDat", "LockedReason", "EMail", "IsGrandAdmin"};

Variant Now()
{
    return Variant(TDateTime::Now());
}

// A packet without the column is left as it is, so callers need not know which fields a query
// carries.
void Set(db::TDataSet& ADelta, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADelta.FindField(QLatin1String(AField)))
        f->SetValue(AValue);
}

QString TextOf(db::TDataSet& ADelta, const char* AField)
{
    Variant v;
    GetDeltaFieldValue(ADelta, QLatin1String(AField), v);
    return v.IsNull() ? QString() : v.AsString();
}

// Only the answer 1 of AdmUserCanMain counts as permission; any other number is a refusal.
bool IsUserAdmin(TDM& ADM)
{
    TRightQuery right;
    right.SpMainOper_ID = 5;
    right.TableName = QStringLiteral("AdmUsers");
    return AdmUserCanMain(ADM.OrmelDB().SqlConnection(), ADM.RequireSession().UserID, right) == 1;
}

// The client's own check is not enough: the server asks the rights of the session's user.
TDM& RequireUserAdmin(TUpdateRecordContext& c)
{
    // Without a module there is no session whose rights could be asked, so the record is refused.
    if (!c.Module)
        throw EOrmelError(NoRightsText());
    TDM& dm = *c.Module;
    if (!IsUserAdmin(dm))
        throw EOrmelError(NoRightsText());
    return dm;
}

sql::TSqlParam Int(const char* AName, int32_t AValue)
{
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
}

// The record's value read as the handlers read it: in an insert the inserted one, in a delete the
// deleted one.
Variant Current(db::TDataSet& ADelta, const char* AField)
{
    Variant v;
    GetDeltaFieldValue(ADelta, QLatin1String(AField), v);
    return v;
}

// A piece of SQL, put into statement texts as it stands: the database's clock cut to the minute,
// 14:37:52 giving 14:37:00. Now() above takes the clock of this process instead.
const QString kNowMinute = QStringLiteral("date_trunc('minute', localtimestamp)");

} // namespace

void rUsersProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    if (!c.Module)
        throw EOrmelError(NoRightsText());
    TDM& dm = *c.Module;
    TQDMItem& session = dm.RequireSession();
    // his own password a user changes through ChangeOwnPassword, which asks the current one
    if (!IsUserAdmin(dm))
        throw EOrmelError(NoRightsText());
    sql::ISqlConnection& db = dm.OrmelDB().SqlConnection();
    db::TDataSet& d = c.DeltaDS;
    const Variant user(session.UserID);
    const Variant oldID = d.FieldByName(QStringLiteral("ID")).OldValue();

    // A deletion ends here, with one named statement that gets the session's user and the old ID;
    // Applied marks the record as dealt with.
    if (c.UpdateKind == db::ukDelete) {
        db.Execute(ServerStatement("rUsersProvBeforeUpdateRecord_UpdateAdmUsers"),
            {{QStringLiteral("User"), user, TFieldType::ftInteger}, {QStringLiteral("ID"), oldID, TFieldType::ftInteger}});
        c.Applied = true;
        return;
    }
    // An Empty new value means the packet does not change the password. It and an empty text both
    // give an empty hash, and then no Password column is written below, so the stored one stays.
    const QString password = d.FieldByName(QStringLiteral("Password")).NewValue().IsEmpty()
        ? QString()
        : d.FieldByName(QStringLiteral("Password")).NewValue().AsString();
    // The statements below bind this hash; Password is absent from kColumns, so the plain text is
    // not written as a column.
    const QString hash = password.isEmpty() ? QString() : MakePasswordHash(password, dm.Settings().Passwords.Iterations);
    DeltaEdit(d);
    if (c.UpdateKind == db::ukInsert) {
        // Author, date and the live mark overwrite whatever the client sent in these fields.
        Set(d, "AddUser_ID", user);
        Set(d, "AddDat", Now());
        Set(d, "IsDel", Variant(QStringLiteral("N")));
        if (TextOf(d, "IsActive") == QLatin1String("Y")) {
            Set(d, "ActivateUser_ID", user);
            Set(d, "ActivateDat", Now());
        }
    } else {
        const Variant oldDel = d.FieldByName(QStringLiteral("IsDel")).OldValue();
        const Variant oldActive = d.FieldByName(QStringLiteral("IsActive")).OldValue();
        // Only the step from not deleted to deleted gets the deletion marks: N to Y sets
        // DelUser_ID and DelDat, while Y to Y or Y to N counts as an ordinary change.
        if (TextOf(d, "IsDel") == QLatin1String("Y") && oldDel.AsString() != QLatin1String("Y")) {
            Set(d, "DelUser_ID", user);
            Set(d, "DelDat", Now());
        } else {
            Set(d, "ChangeUser_ID", user);
            Set(d, "ChangeDat", Now());
        }
        // Independent of the marks above: one save can both change and activate an account. One
        // that was already active gets no new activation marks.
        if (TextOf(d, "IsActive") == QLatin1String("Y") && oldActive.AsString() != QLatin1String("Y")) {
            Set(d, "ActivateUser_ID", user);
            Set(d, "ActivateDat", Now());
        }
        // The user is saving his own record: the name is only noted here, and UserName itself
        // changes in rUsersProvAfterApplyUpdates.
        if (oldID.AsInteger() == session.UserID)
            session.NewUserName = TextOf(d, "Name");
    }
    d.Post();

    // Names are unique among live accounts whatever their letter case (the index holds it against a
    // save running beside this one).
    const QString name = TextOf(d, "Name");
    const QString taken = QStringLiteral("Пользователь ") + name + QStringLiteral(" уже зарегистрирован в системе!");
    // An update that does not touch Name skips the query.
    if (c.UpdateKind == db::ukInsert || !d.FieldByName(QStringLiteral("Name")).NewValue().IsEmpty()) {
        const auto same = db.Execute(ServerStatement("rUsersProvBeforeUpdateRecord_AdmUsers"),
            {{QStringLiteral("Name"), Variant(name), TFieldType::ftString},
                {QStringLiteral("ID"), c.UpdateKind == db::ukInsert ? Current(d, "ID") : oldID, TFieldType::ftInteger}});
        if (same->RowCount() > 0)
            throw EOrmelError(taken);
    }
    // 23505 is PostgreSQL's code for a unique violation: when a parallel save takes the name
    // between the check above and this write, the user reads the same message. Other errors go on
    // unchanged.
    auto write = [&](const QString& ASQL, const sql::TSqlParams& AParams) {
        try {
            db.Execute(ASQL, AParams);
        } catch (const sql::ESqlError& e) {
            if (e.SqlState() == QLatin1String("23505"))
                throw EOrmelError(taken);
            throw;
        }
    };

    // The record is written here: the password column is never read out, so the packet's own
    // writer would not know it.
    if (c.UpdateKind == db::ukInsert) {
        QStringList columns, values;
        sql::TSqlParams params;
        // Columns, placeholders and parameters grow together and so stay in step: ID and Name give
        // "(ID, Name) values (:ID, :Name)". Null and Empty fields are left out, which lets the
        // table's defaults apply.
        for (const char* column : kColumns) {
            db::TField* f = d.FindField(QLatin1String(column));
            if (!f || f->Value().IsNull() || f->Value().IsEmpty())
                continue;
            columns << QLatin1String(column);
            values << QLatin1Char(':') + QLatin1String(column);
            params.push_back({QLatin1String(column), f->Value(), f->DataType()});
        }
        if (!hash.isEmpty()) {
            columns << QStringLiteral("Password");
            values << QStringLiteral(":Password");
            params.push_back({QStringLiteral("Password"), Variant(hash), TFieldType::ftString});
        }
        write(QStringLiteral("insert into AdmUsers (%1) values (%2)")
                  .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
            params);
    } else {
        QStringList sets;
        sql::TSqlParams params;
        // Here only Empty, an untouched field, is skipped; a Null is written, so a client can
        // clear a field. ID is never set: the row keeps its key.
        for (const char* column : kColumns) {
            db::TField* f = d.FindField(QLatin1String(column));
            if (!f || f->NewValue().IsEmpty() || QLatin1String(column) == QLatin1String("ID"))
                continue;
            sets << QLatin1String(column) + QStringLiteral(" = :") + QLatin1String(column);
            params.push_back({QLatin1String(column), f->NewValue(), f->DataType()});
        }
        if (!hash.isEmpty()) {
            sets << QStringLiteral("Password = :Password");
            params.push_back({QStringLiteral("Password"), Variant(hash), TFieldType::ftString});
        }
        // Without a column to write, "set" would have nothing after it, which is not valid SQL.
        if (!sets.isEmpty()) {
            params.push_back({QStringLiteral("OldID"), oldID, TFieldType::ftInteger});
            write(QStringLiteral("update AdmUsers set %1 where ID = :OldID").arg(sets.join(QStringLiteral(", "))), params);
        }
    }
    c.Applied = true;
}

// Drops a name left by an earlier packet that did not reach the after-apply handler.
void rUsersProvBeforeApplyUpdates(TDM& ADM, const THandlerRow&)
{
    ADM.RequireSession().NewUserName.clear();
}

void rUsersProvAfterApplyUpdates(TDM& ADM, const THandlerRow&)
{
    TQDMItem& session = ADM.RequireSession();
    if (!session.NewUserName.isEmpty())
        session.UserName = session.NewUserName;
    session.NewUserName.clear();
}

void rUserGroupsProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    TDM& dm = RequireUserAdmin(c);
    TQDMItem& session = dm.RequireSession();
    db::TDataSet& d = c.DeltaDS;
    if (c.UpdateKind == db::ukDelete) {
        dm.OrmelDB().SqlConnection().Execute(ServerStatement("rUserGroupsProvBeforeUpdateRecord_UpdateAdmUserGroups"),
            {Int("User", session.UserID), Int("ID", BlankToInt(d.FieldByName(QStringLiteral("ID")).OldValue()))});
        c.Applied = true;
        return;
    }
    if (c.UpdateKind == db::ukInsert) {
        DeltaEdit(d);
        Set(d, "AddUser_ID", Variant(session.UserID));
        Set(d, "AddDat", Now());
        Set(d, "IsDel", Variant(QStringLiteral("N")));
    }
    // SetAuditFields is not called once Applied is true, because || stops at its left side;
    // otherwise its answer decides whether the record counts as applied.
    c.Applied = c.Applied || SetAuditFields(c);
}

void rUserRightsProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    TDM& dm = RequireUserAdmin(c);
    TQDMItem& session = dm.RequireSession();
    sql::ISqlConnection& db = dm.OrmelDB().SqlConnection();
    db::TDataSet& d = c.DeltaDS;
    // Set at once because this handler stores rights by its own statements; a modification is
    // accepted and changes nothing.
    c.Applied = true;
    if (c.UpdateKind == db::ukModify)
        return;
    const int32_t user = BlankToInt(Current(d, "AdmUser_ID"));
    const int32_t right = BlankToInt(Current(d, "AdmSpUserRight_ID"));
    const int32_t base = BlankToInt(Current(d, "SpBase_ID"));
    const int32_t record = BlankToInt(Current(d, "Sp_ID"));
    const bool fromGroup = BlankToText(Current(d, "FromGroup")) == QLatin1String("Y");
    const bool deny = BlankToText(Current(d, "IsDeny")) == QLatin1String("Y");
    // One set of parameters for both statements below, which name the same five.
    const sql::TSqlParams key {
        Int("User", user), Int("Right", right), Int("Base", base), Int("Sp", record), Int("Author", session.UserID)};
    auto insertRight = [&](const char* AIsDeny) {
        db.Execute(QStringLiteral("insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, "
                                  "IsDel, AddUser_ID, AddDat) values (GetGenValue('AdmUserRights'), :User, :Right, :Base, "
                                  ":Sp, '%1', 'N', :Author, %2)")
                       .arg(QLatin1String(AIsDeny), kNowMinute),
            key);
    };
    // Marks live rows as deleted instead of removing them. With no flag it takes grants and
    // denials alike; AOnlyDenials wins over AOnlyGrants, and a row with IsDeny null counts as a
    // grant. Rows already deleted are passed over and keep their deletion marks.
    auto deleteRights = [&](bool AOnlyDenials, bool AOnlyGrants = false) {
        db.Execute(QStringLiteral("update AdmUserRights set IsDel = 'Y', DelUser_ID = :Author, DelDat = %1 where AdmUser_ID = "
                                  ":User and AdmSpUserRight_ID = :Right and SpBase_ID = :Base and Sp_ID = :Sp%2 and "
                                  "coalesce(IsDel, 'N') <> 'Y'")
                       .arg(kNowMinute,
                           AOnlyDenials      ? QStringLiteral(" and IsDeny = 'Y'")
                               : AOnlyGrants ? QStringLiteral(" and coalesce(IsDeny, 'N') <> 'Y'")
                                             : QString()),
            key);
    };
    if (c.UpdateKind == db::ukInsert) {
        // Adding back an inherited right needs no row of its own: while a group still gives it,
        // marking the user's denial as deleted is enough.
        if (fromGroup) {
            if (ISRightFromUserGroup(db, user, right, base, record) == 1)
                deleteRights(true);
        } else if (!deny) {
            insertRight("N");
        }
        return;
    }
    if (!fromGroup && !deny) {
        // the user's own grant withdrawn: a group's grant beside it stays inherited, and a denial
        // stored by the deletion of the inherited row in the same save stays too
        deleteRights(false, true);
        return;
    }
    // Old rows go first: this update takes every live row of the key and would take the new denial
    // with it. Deleting an inherited right thus ends with one live row, IsDeny 'Y', if a group
    // still grants it; deleting a denial ends with none.
    deleteRights(false);
    if (!deny && ISRightFromUserGroup(db, user, right, base, record) == 1)
        insertRight("Y");
}

namespace {

// Lets only changes of existing rows through, raising AMessage for an insert or a deletion, and
// audits them under ATable.
void AdmCatalogue(TUpdateRecordContext& c, const char* ATable, const char* AMessage)
{
    TDM& dm = RequireUserAdmin(c);
    if (c.UpdateKind != db::ukModify)
        throw EOrmelError(QString::fromUtf8(AMessage));
    TUpdateInfoRec& info = dm.RequireSession().UpdateInfoRec;
    const db::TField& id = c.DeltaDS.FieldByName(QStringLiteral("ID"));
    const int32_t old = BlankToInt(id.OldValue());
    // The old ID is preferred; the new one serves when the old one comes out as 0.
    info.ID = old != 0 ? old : BlankToInt(id.NewValue());
    info.Tables = QLatin1String(ATable);
    AuditRecord(c, QLatin1String(ATable), true);
}

} // namespace

void AdmSpTypeProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    AdmCatalogue(c, "AdmSpType",
        "Добавление или удаление типов объектов для системы администрирования может быть произведено только разработчиком "
        "системы!");
}

void AdmSpCategoryProvBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    AdmCatalogue(c, "AdmSpCategory",
        "Добавление или удаление категорий объектов для системы администрирования может быть произведено только "
        "разработчиком системы!");
}

void SpDocNaprAfterUpdateRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    AddSpRights(c, QStringLiteral("SpDocNapr"));
}

// Checks the right for the codes a save touches and writes nothing itself. Moving a record from
// code 5 to 7 asks about both, an insert asks about the new code, a deletion about the old one; a
// single refusal raises and stops the record.
void BuhBlockBeforeUpdateRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    if (!c.Module)
        throw EOrmelError(NoRightsText());
    TDM& dm = *c.Module;
    const db::TField& kbk = c.DeltaDS.FieldByName(QStringLiteral("SpKBK_ID"));
    std::vector<int32_t> codes;
    if (c.UpdateKind != db::ukInsert)
        codes.push_back(BlankToInt(kbk.OldValue()));
    if (c.UpdateKind != db::ukDelete && !kbk.NewValue().IsEmpty())
        codes.push_back(BlankToInt(kbk.NewValue()));
    for (const int32_t code : codes) {
        TRightQuery right;
        right.SpReestr_ID = 253;
        right.SpOper_ID = 113;
        right.Sp_ID = code;
        if (AdmUserCanMain(dm.OrmelDB().SqlConnection(), dm.RequireSession().UserID, right) != 1)
            throw EOrmelError(NoRightsText());
    }
}

// The routine gets the session's user, not one named by the caller.
void AdmClearRightsForSpID(TDM& ADM, const QString& ATableName, const QString& ASpTableName)
{
    sql::TSqlProcParams params {
        {QStringLiteral("@TableName"), Variant(ATableName), sql::TSqlParamType::ptInput, TFieldType::ftString},
        {QStringLiteral("@SpTableName"), Variant(ASpTableName), sql::TSqlParamType::ptInput, TFieldType::ftString},
        {QStringLiteral("@AdmUser_ID"), Variant(ADM.RequireSession().UserID), sql::TSqlParamType::ptInput, TFieldType::ftInteger},
    };
    ADM.OrmelDB().SqlConnection().ExecProc(QStringLiteral("AdmClearRightsForSpID"), params);
}

void SpDocNaprAfterApplyUpdates(TDM& ADM, const THandlerRow&)
{
    AdmClearRightsForSpID(ADM, QStringLiteral("Docs"), QStringLiteral("SpDocNapr"));
}

} // namespace ormel::server

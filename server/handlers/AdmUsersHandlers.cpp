#include "server/handlers/AdmUsersHandlers.h"

#include "core/OrmelError.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/methods/UserRights.h"
#include "server/module/RDM.h"
#include "server/utils/PasswordHash.h"

#include <QStringList>

namespace ormel::server {

namespace {

// The columns of AdmUsers a client's packet may write; the others of the query are computed.
constexpr const char* kColumns[] = {"ID", "Name", "FullName", "AdmSpUserOtdel_ID", "Dolg", "Tel", "IsUser", "Prim",
    "PreambleText", "SpBase_ID", "ReestrWithoutSections", "AddUser_ID", "AddDat", "ChangeUser_ID", "ChangeDat", "IsDel",
    "DelUser_ID", "DelDat", "IsActive", "ActivateUser_ID", "ActivateDat", "AutoRunqlMain_ID", "LastAutoRunqlMainDat",
    "cfgSpMenuGroup_ID", "IsLocked", "LockedDat", "LockedReason", "EMail", "IsGrandAdmin"};

QString RefusedText()
{
    return QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n");
}

Variant Now()
{
    return Variant(TDateTime::Now());
}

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

} // namespace

void rUsersProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    if (!c.Module)
        throw EOrmelError(RefusedText());
    TDM& dm = *c.Module;
    TQDMItem& session = dm.RequireSession();
    sql::ISqlConnection& db = dm.OrmelDB().SqlConnection();
    // The client's own check is not enough: the server asks the rights of the session's user.
    TRightQuery right;
    right.SpMainOper_ID = 5;
    right.TableName = QStringLiteral("AdmUsers");
    if (AdmUserCanMain(db, session.UserID, right) != 1)
        throw EOrmelError(RefusedText());
    db::TDataSet& d = c.DeltaDS;
    const Variant user(session.UserID);
    const Variant oldID = d.FieldByName(QStringLiteral("ID")).OldValue();

    if (c.UpdateKind == db::ukDelete) {
        db.Execute(QStringLiteral("update AdmUsers set IsDel = 'Y', DelUser_ID = :User, DelDat = date_trunc('minute', "
                                  "localtimestamp) where ID = :ID"),
            {{QStringLiteral("User"), user, TFieldType::ftInteger}, {QStringLiteral("ID"), oldID, TFieldType::ftInteger}});
        c.Applied = true;
        return;
    }
    const QString password = d.FieldByName(QStringLiteral("Password")).NewValue().IsEmpty()
        ? QString()
        : d.FieldByName(QStringLiteral("Password")).NewValue().AsString();
    const QString hash = password.isEmpty() ? QString() : MakePasswordHash(password, dm.Settings().Passwords.Iterations);
    DeltaEdit(d);
    if (c.UpdateKind == db::ukInsert) {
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
        if (TextOf(d, "IsDel") == QLatin1String("Y") && oldDel.AsString() != QLatin1String("Y")) {
            Set(d, "DelUser_ID", user);
            Set(d, "DelDat", Now());
        } else {
            Set(d, "ChangeUser_ID", user);
            Set(d, "ChangeDat", Now());
        }
        if (TextOf(d, "IsActive") == QLatin1String("Y") && oldActive.AsString() != QLatin1String("Y")) {
            Set(d, "ActivateUser_ID", user);
            Set(d, "ActivateDat", Now());
        }
    }
    d.Post();

    // The record is written here: the password column is never read out, so the packet's own
    // writer would not know it.
    if (c.UpdateKind == db::ukInsert) {
        QStringList columns, values;
        sql::TSqlParams params;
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
        db.Execute(QStringLiteral("insert into AdmUsers (%1) values (%2)")
                       .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
            params);
    } else {
        QStringList sets;
        sql::TSqlParams params;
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
        if (!sets.isEmpty()) {
            params.push_back({QStringLiteral("OldID"), oldID, TFieldType::ftInteger});
            db.Execute(QStringLiteral("update AdmUsers set %1 where ID = :OldID").arg(sets.join(QStringLiteral(", "))), params);
        }
    }
    c.Applied = true;
}

} // namespace ormel::server

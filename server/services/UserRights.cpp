#include "server/services/UserRights.h"

#include "server/utils/ServerCommonUtils.h"

#include "core/OrmelError.h"

namespace ormel::server {

int32_t AdmUserCanMain(sql::ISqlConnection& ADB, int32_t AUserID, const TRightQuery& ARight)
{
    using sql::TSqlParamType;
    auto integer = [](const char* AName, int32_t AValue) {
        return sql::TSqlProcParam {QLatin1String(AName), Variant(AValue), TSqlParamType::ptInput, TFieldType::ftInteger};
    };
    auto text = [](const char* AName, const QString& AValue) {
        return sql::TSqlProcParam {QLatin1String(AName), Variant(AValue), TSqlParamType::ptInput, TFieldType::ftString};
    };
    sql::TSqlProcParams params {integer("@AdmUser_ID", AUserID), integer("@SpBase_ID", ARight.SpBase_ID),
        integer("@SpReestr_ID", ARight.SpReestr_ID), integer("@SpMainOper_ID", ARight.SpMainOper_ID),
        integer("@SpState_ID", ARight.SpState_ID), integer("@SpOper_ID", ARight.SpOper_ID), text("@TableName", ARight.TableName),
        text("@SpTableName", ARight.SpTableName), integer("@Sp_ID", ARight.Sp_ID),
        {QStringLiteral("@Result"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftInteger}};
    ADB.ExecProc(QStringLiteral("AdmUserCanMainProc"), params);
    return ServerVarToIntNvl(params.back().Value);
}

int32_t ISRightFromUserGroup(
    sql::ISqlConnection& ADB, int32_t AUser_ID, int32_t ASpUserRight_ID, int32_t ASpBase_ID, int32_t ASp_ID)
{
    auto integer = [](const char* AName, int32_t AValue) {
        return sql::TSqlParam {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
    };
    const auto r
        = ADB.Execute(QStringLiteral("select 1 from AdmUserRights r join AdmUserGroups g on g.AdmGroup_ID = r.AdmUser_ID "
                                     "where g.IsDel <> 'Y' and r.IsDel <> 'Y' and g.AdmUser_ID = :User_ID "
                                     "and r.AdmSpUserRight_ID = :Right_ID and r.SpBase_ID = :SpBase_ID "
                                     "and r.Sp_ID = :Sp_ID limit 1"),
            {integer("User_ID", AUser_ID), integer("Right_ID", ASpUserRight_ID), integer("SpBase_ID", ASpBase_ID),
                integer("Sp_ID", ASp_ID)});
    return r->RowCount() > 0 ? 1 : 0;
}

bool UserMayChangeTable(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind)
{
    const char* oper = AKind == db::ukInsert ? "Add" : AKind == db::ukDelete ? "Delete" : "Edit";
    // the catalogue names tables without their schema
    const QString table = ATable.mid(ATable.lastIndexOf(QLatin1Char('.')) + 1);
    const auto r = ADB.Execute(
        QStringLiteral(
            "select case when exists (select 1 from AdmSpUserRights r where lower(r.TableName) = lower(:Table)) "
            "then greatest(AdmUserCanMain(:User, -1, -1, coalesce((select o.ID from AdmSpMainOper o where o.WorkName = :Oper), "
            "-2), -1, -1, :Table, '', -1), AdmUserCanMain(:User, -1, -1, coalesce((select o.ID from AdmSpMainOper o where "
            "o.WorkName = 'Admin'), -2), -1, -1, :Table, '', -1)) "
            "when :User = 1 or core.AdmIsGrandAdmin(:User) then 1 "
            // a live grant of the reference-book right itself, not cancelled by a personal denial
            "when lower(:Table) like 'sp%' then case when exists (select 1 from AdmUserRightsView r "
            "join AdmSpUserRights c on c.ID = r.AdmSpUserRight_ID where r.AdmUser_ID = :User and c.WorkName = 'Sp' "
            "and coalesce(r.IsDeny, 'N') = 'N' and not exists (select 1 from AdmUserRightsView d where d.AdmUser_ID = "
            "r.AdmUser_ID and d.AdmSpUserRight_ID = r.AdmSpUserRight_ID and d.SpBase_ID = r.SpBase_ID and d.Sp_ID = r.Sp_ID "
            "and d.FromGroup = 'N' and d.IsDeny = 'Y')) then 1 else 0 end "
            "else AdmUserCanMain(:User, -1, -1, -1, -1, -1, '', '', -1) end"),
        {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger},
            {QStringLiteral("Table"), Variant(table), TFieldType::ftString},
            {QStringLiteral("Oper"), Variant(QString::fromLatin1(oper)), TFieldType::ftString}});
    return r->RowCount() > 0 && ServerVarToIntNvl(r->Value(0, 0)) == 1;
}

bool UserMayUseFreeSQL(sql::ISqlConnection& ADB, int32_t AUserID)
{
    const auto r = ADB.Execute(
        QStringLiteral("select case when core.AdmIsGrandAdmin(:User) then 1 "
                       "when exists (select 1 from AdmUserRightsView r join AdmSpUserRights c on c.ID = r.AdmSpUserRight_ID "
                       "where r.AdmUser_ID = :User and c.WorkName in ('ReportTheme', 'QueryTheme') "
                       "and coalesce(r.IsDeny, 'N') = 'N' and not exists (select 1 from AdmUserRightsView d where d.AdmUser_ID = "
                       "r.AdmUser_ID and d.AdmSpUserRight_ID = r.AdmSpUserRight_ID and d.SpBase_ID = r.SpBase_ID and d.Sp_ID = "
                       "r.Sp_ID and d.FromGroup = 'N' and d.IsDeny = 'Y')) then 1 else 0 end"),
        {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger}});
    return r->RowCount() > 0 && ServerVarToIntNvl(r->Value(0, 0)) == 1;
}

QString ViewableRowsCondition(sql::ISqlConnection& ADB, int32_t AUserID, const QString& AReestrField,
    const std::function<std::vector<sql::TSqlColumn>()>& AColumns, const QString& ARowsAlias)
{
    const auto all = ADB.Execute(QStringLiteral("select core.AdmSeesAllReestrs(:User)"),
        {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger}});
    if (all->RowCount() > 0 && all->Value(0, 0).AsBoolean())
        return {};
    // a column counts only as the table's own: one the text computes or renames could claim any register
    auto tableColumn = [](const sql::TSqlColumn& c, const QString& AName) {
        return c.Name.compare(AName, Qt::CaseInsensitive) == 0 && !c.OriginTable.isEmpty()
            && c.OriginColumn.compare(AName, Qt::CaseInsensitive) == 0;
    };
    QString reestr, base;
    for (const sql::TSqlColumn& c : AColumns()) {
        if (reestr.isEmpty() && tableColumn(c, AReestrField))
            reestr = c.Name;
        else if (base.isEmpty() && tableColumn(c, QStringLiteral("SpBase_ID")))
            base = c.Name;
    }
    if (reestr.isEmpty())
        throw EOrmelError(QStringLiteral("Список не может быть прочитан: в нем нет колонки реестра \"%1\", по которой "
                                         "проверяются права просмотра.")
                              .arg(AReestrField));
    auto column = [&](const QString& AName) {
        return ARowsAlias + QStringLiteral(".\"") + QString(AName).replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    };
    // the user's ID is the session's, never the client's
    const QString viewable
        = QStringLiteral("(select v.SpReestr_ID, v.SpBase_ID from core.AdmViewableReestrs(%1) v)").arg(AUserID);
    QString condition = QStringLiteral("(%1, -1) in %2").arg(column(reestr), viewable);
    if (!base.isEmpty())
        condition += QStringLiteral(" or (%1, coalesce(%2, -2)) in %3").arg(column(reestr), column(base), viewable);
    return condition;
}

QString NoRightsText()
{
    return QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n");
}

} // namespace ormel::server

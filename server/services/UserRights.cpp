#include "server/services/UserRights.h"

#include "server/utils/ServerCommonUtils.h"

#include "core/OrmelError.h"

#include <QStringList>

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
            "when core.AdmIsGrandAdmin(:User) then 1 "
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

namespace {

struct TEntryRight {
    const char* Table;
    const char* Field;
    const char* SpTable;
};

constexpr TEntryRight kEntryRights[] = {{"Auction", "SpAuctionPravo_ID", "SpAuctionPravo"}};

} // namespace

const char* EntryRightField(const QString& ATable, QString* ASpTable)
{
    const QString table = ATable.mid(ATable.lastIndexOf(QLatin1Char('.')) + 1);
    for (const TEntryRight& r : kEntryRights)
        if (table.compare(QLatin1String(r.Table), Qt::CaseInsensitive) == 0) {
            if (ASpTable)
                *ASpTable = QString::fromLatin1(r.SpTable);
            return r.Field;
        }
    return nullptr;
}

bool UserMayChangeEntry(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind, int32_t AEntryID)
{
    QString spTable;
    if (!EntryRightField(ATable, &spTable))
        return true;
    const char* oper = AKind == db::ukInsert ? "Add" : AKind == db::ukDelete ? "Delete" : "Edit";
    const QString table = ATable.mid(ATable.lastIndexOf(QLatin1Char('.')) + 1);
    const auto r = ADB.Execute(
        QStringLiteral("with o as (select coalesce((select o.ID from AdmSpMainOper o where o.WorkName = :Oper), -2) as ID) "
                       "select case when core.AdmIsGrandAdmin(:User) then 1 "
                       "when not core.AdmUserHasGrant(:User, -1, -1, o.ID, -1, -1, :Table, :SpTable, -1, true, false) "
                       "then 1 else AdmUserCanMain(:User, -1, -1, o.ID, -1, -1, :Table, :SpTable, :Sp) end from o"),
        {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger},
            {QStringLiteral("Table"), Variant(table), TFieldType::ftString},
            {QStringLiteral("SpTable"), Variant(spTable), TFieldType::ftString},
            {QStringLiteral("Sp"), Variant(AEntryID), TFieldType::ftInteger},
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

QString ViewableRowsCondition(sql::ISqlConnection& ADB, int32_t AUserID, const QString& AReestrField, int AQueryKind,
    const std::function<std::vector<sql::TSqlColumn>()>& AColumns,
    const std::function<std::vector<sql::TSqlColumn>()>& AOwnColumns, const QString& ARowsAlias)
{
    const auto all = ADB.Execute(QStringLiteral("select core.AdmSeesAllReestrs(:User)"),
        {{QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger}});
    if (all->RowCount() > 0 && all->Value(0, 0).AsBoolean())
        return {};
    // the user's ID is the session's, never the client's
    const QString user = QString::number(AUserID);
    const QStringList fields = AReestrField.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (fields.isEmpty()) {
        // a list without a register column: all of it or nothing
        if (AQueryKind <= 0)
            throw EOrmelError(QStringLiteral("Права просмотра списка не проверены: список не читается."));
        return QStringLiteral("exists (select 1 from core.AdmViewableReestrs(%1) v join cfg.SpType t on t.ID = v.SpReestr_ID "
                              "where t.cfgSpQueryName_ID = %2)")
            .arg(user, QString::number(AQueryKind));
    }
    // a column counts only as the table's own, of the table the list's own text takes it from: one the
    // text computes, or takes from another column or another joined table, could claim any register
    const QString origin = fields.front().trimmed();
    const std::vector<sql::TSqlColumn> own = AOwnColumns ? AOwnColumns() : std::vector<sql::TSqlColumn> {};
    auto ownTable = [&](const QString& AName) {
        for (const sql::TSqlColumn& c : own)
            if (c.Name.compare(AName, Qt::CaseInsensitive) == 0)
                return c.OriginTable;
        return QString();
    };
    const QString reestrTable = ownTable(origin);
    auto tableColumn = [](const sql::TSqlColumn& c, const QString& AName, const QString& AOrigin, const QString& ATable) {
        return c.Name.compare(AName, Qt::CaseInsensitive) == 0 && !c.OriginTable.isEmpty()
            && c.OriginColumn.compare(AOrigin, Qt::CaseInsensitive) == 0
            && (ATable.isEmpty() || c.OriginTable.compare(ATable, Qt::CaseInsensitive) == 0);
    };
    const std::vector<sql::TSqlColumn> columns = AColumns();
    auto find = [&](const QString& AName, const QString& AOrigin) {
        QString table = ownTable(AName);
        if (table.isEmpty())
            table = reestrTable;
        for (const sql::TSqlColumn& c : columns)
            if (tableColumn(c, AName, AOrigin, table))
                return c.Name;
        return QString();
    };
    auto quoted = [&](const QString& AName) {
        return ARowsAlias + QStringLiteral(".\"") + QString(AName).replace(QLatin1Char('"'), QStringLiteral("\"\""))
            + QLatin1Char('"');
    };
    // the first column is the row's own register; a fallback the text lacks only hides the rows that
    // would need it
    QStringList reestrs;
    for (const QString& f : fields) {
        const QString found = find(f.trimmed(), origin);
        if (found.isEmpty() && !reestrs.isEmpty())
            continue;
        if (found.isEmpty())
            throw EOrmelError(QStringLiteral("Список не может быть прочитан: в нем нет колонки реестра \"%1\", по которой "
                                             "проверяются права просмотра.")
                                  .arg(f.trimmed()));
        reestrs << quoted(found);
    }
    const QString reestr
        = reestrs.size() == 1 ? reestrs.front() : QStringLiteral("coalesce(%1)").arg(reestrs.join(QStringLiteral(", ")));
    if (AQueryKind == 10)
        return QStringLiteral("%1 in (select v.SpUNPReestr_ID from core.AdmViewableUNPReestrs(%2) v)").arg(reestr, user);
    const QString base = find(QStringLiteral("SpBase_ID"), QStringLiteral("SpBase_ID"));
    const QString viewable = QStringLiteral("(select v.SpReestr_ID, v.SpBase_ID from core.AdmViewableReestrs(%1) v)").arg(user);
    QString condition = QStringLiteral("(%1, -1) in %2").arg(reestr, viewable);
    if (!base.isEmpty())
        condition += QStringLiteral(" or (%1, coalesce(%2, -2)) in %3").arg(reestr, quoted(base), viewable);
    return condition;
}

QString NoRightsText()
{
    return QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n");
}

} // namespace ormel::server

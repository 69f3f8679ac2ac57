#include "server/services/UserRights.h"

#include "server/catalogue/QueryTexts.h"
#include "server/catalogue/TableRights.h"
#include "server/utils/ServerCommonUtils.h"

#include "core/OrmelError.h"

#include <QRegularExpression>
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

namespace {

sql::TSqlParam IntParam(const char* AName, int32_t AValue)
{
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
}

sql::TSqlParam TextParam(const char* AName, const QString& AValue)
{
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftString};
}

// Numbers of the database's own answer, written into a text as constants: never a text from outside
QString IdList(const QList<int32_t>& AIDs)
{
    QStringList out;
    out.reserve(AIDs.size());
    for (int32_t id : AIDs)
        out << QString::number(id);
    return out.join(QLatin1Char(','));
}

bool Yes(sql::ISqlConnection& ADB, const QString& AQuestion, const sql::TSqlParams& AParams)
{
    const auto r = ADB.Execute(AQuestion, AParams);
    return r->RowCount() > 0 && ServerVarToIntNvl(r->Value(0, 0)) == 1;
}

const char* MainOperOf(db::TUpdateKind AKind)
{
    return AKind == db::ukInsert ? "Add" : AKind == db::ukDelete ? "Delete" : "Edit";
}

// the catalogue's right on the table for the main operation :Oper, or the table's administration
const char* const kCatalogueRight
    = "greatest(AdmUserCanMain(:User, -1, -1, coalesce((select o.ID from AdmSpMainOper o where o.WorkName = :Oper), -2), -1, "
      "-1, :Table, '', -1), AdmUserCanMain(:User, -1, -1, coalesce((select o.ID from AdmSpMainOper o where o.WorkName = "
      "'Admin'), -2), -1, -1, :Table, '', -1))";

// the table as the rights catalogue names it: without its schema
QString CatalogueName(const QString& ATable)
{
    return ATable.mid(ATable.lastIndexOf(QLatin1Char('.')) + 1);
}

} // namespace

bool UserIsAdministrator(sql::ISqlConnection& ADB, int32_t AUserID)
{
    return Yes(ADB,
        QStringLiteral("select case when core.AdmIsGrandAdmin(:User) then 1 "
                       "else AdmUserCanMain(:User, -1, 254, -1, -1, 100, '', '', -1) end"),
        {IntParam("User", AUserID)});
}

bool UserMayAdmOperation(sql::ISqlConnection& ADB, int32_t AUserID, int32_t AOperation)
{
    TRightQuery q;
    q.SpReestr_ID = 253;
    q.SpOper_ID = AOperation;
    return AdmUserCanMain(ADB, AUserID, q) == 1;
}

bool UserMayChangeTable(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind)
{
    const TTableRightRow* rule = FindTableRight(ATable);
    if (!rule || AUserID <= 0)
        return false;
    const QString table = CatalogueName(ATable);
    const sql::TSqlParams params {
        IntParam("User", AUserID), TextParam("Table", table), TextParam("Oper", QString::fromLatin1(MainOperOf(AKind)))};
    switch (rule->Right) {
    case TTableRight::Catalogue: return Yes(ADB, QStringLiteral("select ") + QLatin1String(kCatalogueRight), params);
    case TTableRight::Card:
        // a card's part the catalogue does not name is changed by one who may change cards of some register
        return Yes(ADB,
            QStringLiteral("select case when exists (select 1 from AdmSpUserRights r where lower(r.TableName) = lower(:Table)) "
                           "then %1 else greatest(AdmUserCanMain(:User, -1, -1, 2, -1, -1, '', '', -1), "
                           "AdmUserCanMain(:User, -1, -1, 3, -1, -1, '', '', -1), "
                           "AdmUserCanMain(:User, -1, -1, 5, -1, -1, '', '', -1)) end")
                .arg(QLatin1String(kCatalogueRight)),
            params);
    case TTableRight::RefBook: {
        TRightQuery q;
        q.SpReestr_ID = 251;
        q.SpTableName = table;
        return AdmUserCanMain(ADB, AUserID, q) == 1;
    }
    case TTableRight::Administrator: return UserIsAdministrator(ADB, AUserID);
    case TTableRight::GrandAdministrator:
        return Yes(ADB, QStringLiteral("select case when core.AdmIsGrandAdmin(:User) then 1 else 0 end"), {params[0]});
    case TTableRight::AdmOperation: {
        TRightQuery q;
        q.SpReestr_ID = rule->Register;
        q.SpMainOper_ID = rule->MainOper;
        q.SpOper_ID = rule->Operation;
        return AdmUserCanMain(ADB, AUserID, q) == 1;
    }
    case TTableRight::CardOperation: {
        // the card's own register is asked for each record (UserMayChangeRecord)
        TRightQuery q;
        q.SpOper_ID = rule->Operation;
        return AdmUserCanMain(ADB, AUserID, q) == 1;
    }
    case TTableRight::OwnRows: return true; // the record's owner is asked of each record (UserMayChangeRecord)
    case TTableRight::BookRows: return true; // the book of each record (UserMayChangeRecord)
    case TTableRight::Nobody: return false;
    }
    return false;
}

namespace {

// A column of the row as it is stored (the change's old values are what the client says they were); Null
// for no such row. The table and the column are the rights map's own names, never a client's.
Variant StoredValue(sql::ISqlConnection& ADB, const QString& ATable, const QString& AColumn, const Variant& AID)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    if (AID.IsEmptyOrNull() || !name.match(ATable).hasMatch() || !name.match(AColumn).hasMatch())
        return Variant::Null();
    const auto r
        = ADB.Execute(QStringLiteral("select %1 from %2 where ID = :ID").arg(AColumn, ATable), {IntParam("ID", AID.AsInteger())});
    return r->RowCount() > 0 ? r->Value(0, 0) : Variant::Null();
}

// A row of the user's own: the owner it is written with, and the owner it is stored with.
bool OwnRecord(sql::ISqlConnection& ADB, int32_t AUserID, const TTableRightRow& ARule, const QString& ATable,
    db::TUpdateKind AKind, const std::function<Variant(const QString& AField, bool AOld)>& AValue)
{
    if (!ARule.Owner)
        return false;
    const QString owner = QLatin1String(ARule.Owner);
    if (AKind != db::ukDelete) {
        const Variant written = AValue(owner, false);
        if (written.IsEmptyOrNull() ? AKind == db::ukInsert : written.AsInteger() != AUserID)
            return false;
    }
    if (AKind == db::ukInsert)
        return true;
    const Variant stored = StoredValue(ADB, ATable, owner, AValue(QStringLiteral("ID"), true));
    return !stored.IsNull() && stored.AsInteger() == AUserID;
}

} // namespace

bool UserMayChangeRecord(sql::ISqlConnection& ADB, int32_t AUserID, const QString& ATable, db::TUpdateKind AKind,
    const std::function<Variant(const QString& AField, bool AOld)>& AValue)
{
    const TTableRightRow* rule = FindTableRight(ATable);
    if (rule && rule->Right == TTableRight::OwnRows)
        return OwnRecord(ADB, AUserID, *rule, ATable, AKind, AValue);
    if (rule && rule->Right == TTableRight::BookRows) {
        // the book the row belongs to as stored and as written: a change of that book
        const QString column = QLatin1String(rule->Owner);
        std::vector<Variant> books;
        if (AKind != db::ukInsert)
            books.push_back(StoredValue(ADB, ATable, column, AValue(QStringLiteral("ID"), true)));
        if (AKind != db::ukDelete)
            books.push_back(AValue(column, false));
        for (const Variant& book : books) {
            const TTableRightRow* own = book.IsEmptyOrNull() ? nullptr : FindTableRight(book.AsString());
            if (!own || own->Right != TTableRight::RefBook || !UserMayChangeTable(ADB, AUserID, book.AsString(), db::ukModify))
                return false;
        }
        return true;
    }
    if (!rule || rule->Right != TTableRight::CardOperation)
        return rule != nullptr;
    // a grand administrator locks any card, one of no register too
    if (Yes(ADB, QStringLiteral("select case when core.AdmIsGrandAdmin(:User) then 1 else 0 end"), {IntParam("User", AUserID)}))
        return true;
    // the card the row names as stored and as written: the operation in that card's register, for its
    // base (or for every base) and state, as the card's window asks it
    std::vector<Variant> cards;
    if (AKind != db::ukInsert)
        cards.push_back(StoredValue(ADB, ATable, QStringLiteral("Key_ID"), AValue(QStringLiteral("ID"), true)));
    if (AKind != db::ukDelete)
        cards.push_back(AValue(QStringLiteral("Key_ID"), false));
    for (const Variant& card : cards) {
        if (card.IsEmptyOrNull())
            return false;
        const auto r = ADB.Execute(ServerStatement("UserMayChangeRecord_CardOperationRight"),
            {IntParam("User", AUserID), IntParam("Key", card.AsInteger()), IntParam("Oper", rule->Operation)});
        if (r->RowCount() == 0)
            return false;
        for (int i = 0; i < r->RowCount(); ++i)
            if (ServerVarToIntNvl(r->Value(i, 0)) != 1)
                return false;
    }
    return true;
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

namespace {

QString OidArray(const std::vector<qint64>& AOids)
{
    QStringList oids;
    for (const qint64 oid : AOids)
        oids << QString::number(oid);
    return QLatin1Char('{') + oids.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

QStringList UnviewableRegisterTables(
    sql::ISqlConnection& ADB, int32_t AUserID, const std::vector<qint64>& ARelations, const std::vector<qint64>& AOwn)
{
    if (ARelations.empty())
        return {};
    // A view reads what its own text names, views again included; what the list's own text names is
    // the list's to read. A table is read whole by a condition, so each register kept in it must be
    // one the user views in every base: a right to some of them does not narrow the condition's read.
    // The queue and the accounting documents keep their rows in tables not named after their query kinds.
    const auto r = ADB.Execute(
        QStringLiteral(
            "with recursive used(oid) as ("
            "   select unnest(cast(:Rels as text)::oid[])"
            "   union"
            "   select d.refobjid from used u join pg_catalog.pg_rewrite w on w.ev_class = u.oid"
            "     join pg_catalog.pg_depend d on d.classid = 'pg_catalog.pg_rewrite'::regclass and d.objid = w.oid"
            "      and d.refclassid = 'pg_catalog.pg_class'::regclass and d.refobjid <> u.oid"
            "    where d.refobjid <> all(cast(:Own as text)::oid[])),"
            " reg as ("
            "   select t.ID, lower(coalesce(tt.TableName, qt.TableName,"
            "            case q.ID when 12 then 'CitizensManyChildren' when 17 then 'DocsAcProperty' else q.WorkName end)) as tbl"
            "     from cfg.SpType t left join cfg.SpQueryName q on q.ID = t.cfgSpQueryName_ID"
            "     left join cfg.SpTableName tt on tt.ID = t.cfgSpTableName_ID"
            "     left join cfg.SpTableName qt on qt.ID = q.cfgSpTableName_ID"
            "    where coalesce(t.IsDel, 'N') <> 'Y'),"
            " viewable as materialized ("
            "   select v.SpReestr_ID from core.AdmViewableReestrs(:User) v where v.SpBase_ID = -1)"
            " select distinct c.relname::text from used u join pg_catalog.pg_class c on c.oid = u.oid"
            "   join pg_catalog.pg_namespace n on n.oid = c.relnamespace and n.nspname = 'public'"
            "   join reg on reg.tbl = lower(c.relname)"
            "  where c.relkind in ('r', 'p') and not core.AdmSeesAllReestrs(:User)"
            "    and reg.ID not in (select SpReestr_ID from viewable)"
            "  order by 1"),
        {{QStringLiteral("Rels"), Variant(OidArray(ARelations)), TFieldType::ftString},
            {QStringLiteral("Own"), Variant(OidArray(AOwn)), TFieldType::ftString},
            {QStringLiteral("User"), Variant(AUserID), TFieldType::ftInteger}});
    QStringList tables;
    for (int i = 0; i < r->RowCount(); ++i)
        tables << r->Value(i, 0).AsString();
    return tables;
}

QString ViewableRowsCondition(sql::ISqlConnection& ADB, int32_t AUserID, const QString& AReestrField, int AQueryKind,
    const std::function<std::vector<sql::TSqlColumn>()>& AColumns,
    const std::function<std::vector<sql::TSqlColumn>()>& AOwnColumns, const QString& ARowsAlias)
{
    const sql::TSqlParams user {IntParam("User", AUserID)};
    if (Yes(ADB, QStringLiteral("select core.AdmSeesAllReestrs(:User)::int"), user))
        return {};
    const QStringList fields = AReestrField.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (fields.isEmpty()) {
        // a list without a register column: all of it or nothing
        if (AQueryKind <= 0)
            throw EOrmelError(QStringLiteral("Права просмотра списка не проверены: список не читается."));
        const bool some = Yes(ADB,
            QStringLiteral("select exists (select 1 from core.AdmViewableReestrs(:User) v join cfg.SpType t on t.ID = "
                           "v.SpReestr_ID where t.cfgSpQueryName_ID = :Kind)::int"),
            {IntParam("User", AUserID), IntParam("Kind", AQueryKind)});
        return some ? QString() : QStringLiteral("false");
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
    // The registers seen are read first and written in as constants: a condition with a sub-select stays
    // above the list's text, which then computes every row of the registers the user may not see before
    // the condition drops them; constants go down to the list's table and its indexes.
    if (AQueryKind == 10) {
        const auto seen = ADB.Execute(QStringLiteral("select v.SpUNPReestr_ID from core.AdmViewableUNPReestrs(:User) v"), user);
        QList<int32_t> ids;
        for (int i = 0; i < seen->RowCount(); ++i)
            ids << seen->Value(i, 0).AsInteger();
        return ids.isEmpty() ? QStringLiteral("false") : QStringLiteral("%1 = any('{%2}'::int[])").arg(reestr, IdList(ids));
    }
    const auto seen
        = ADB.Execute(QStringLiteral("select v.SpReestr_ID, v.SpBase_ID from core.AdmViewableReestrs(:User) v"), user);
    // a register seen in every base (base -1), and the registers seen in a base of their own
    QList<int32_t> everywhere;
    QStringList inBase;
    for (int i = 0; i < seen->RowCount(); ++i) {
        const int32_t id = seen->Value(i, 0).AsInteger(), base = seen->Value(i, 1).AsInteger();
        if (base == -1)
            everywhere << id;
        else
            inBase << QStringLiteral("(%1,%2)").arg(QString::number(id), QString::number(base));
    }
    QStringList condition;
    if (!everywhere.isEmpty())
        condition << QStringLiteral("%1 = any('{%2}'::int[])").arg(reestr, IdList(everywhere));
    const QString base = find(QStringLiteral("SpBase_ID"), QStringLiteral("SpBase_ID"));
    if (!base.isEmpty() && !inBase.isEmpty())
        condition << QStringLiteral("(%1, coalesce(%2, -2)) in (%3)").arg(reestr, quoted(base), inBase.join(QLatin1Char(',')));
    return condition.isEmpty() ? QStringLiteral("false") : condition.join(QStringLiteral(" or "));
}

QString NoRightsText()
{
    return QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n");
}

} // namespace ormel::server

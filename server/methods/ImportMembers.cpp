// The tables a user imports from files and outside databases: made, emptied and filled only here, so
// that nothing of a file's text becomes SQL. An import table lives in the public schema under a name
// beginning with "_" (no table of the register does); its columns are typed here from the file's
// field kinds, and rows go in with their values bound, into columns the catalogue knows the table has.
#include "core/OrmelError.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/UserRights.h"
#include "sql/PgConnection.h"

#include <QRegularExpression>
#include <algorithm>

namespace ormel::server {

namespace {

sql::ISqlConnection& DB(TDM& ADM)
{
    return ADM.OrmelDB().SqlConnection();
}

sql::TSqlParam TextParam(const QString& AName, const QString& AValue)
{
    return {AName, Variant(AValue), TFieldType::ftString};
}

// Imports are the administration's operation 110.
void RequireImportRight(TDM& ADM)
{
    const TQDMItem& session = ADM.RequireSession();
    if (session.UserGrandAdmin)
        return;
    TRightQuery q;
    q.SpReestr_ID = 253;
    q.SpOper_ID = 110;
    if (AdmUserCanMain(DB(ADM), session.UserID, q) != 1)
        throw EOrmelError(NoRightsText());
}

bool IsName(const QString& AName)
{
    static const QRegularExpression name(QStringLiteral("^[\\p{L}\\p{N}_]{1,63}$"));
    return name.match(AName).hasMatch();
}

// The table's name as the catalogue keeps it (PostgreSQL folds an unquoted name to lower case).
QString ImportTableName(const QString& AName)
{
    const QString n = AName.trimmed().toLower();
    if (!n.startsWith(QLatin1Char('_')) || n.size() < 2 || !IsName(n))
        throw EOrmelError(
            QStringLiteral("Недопустимое имя таблицы импорта \"%1\": допустимы буквы, цифры и \"_\", первым должен быть \"_\".")
                .arg(AName));
    return n;
}

QString Quoted(const QString& AName)
{
    return QLatin1Char('"') + QString(AName).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool TableExists(TDM& ADM, const QString& ATable)
{
    const auto r = DB(ADM).Execute(
        QStringLiteral("select 1 from information_schema.tables where table_schema = 'public' and table_name = :Name"),
        {TextParam(QStringLiteral("Name"), ATable)});
    return r->RowCount() > 0;
}

// A value in the copy text form: Null as \N, the text with its backslashes, tabs and line ends escaped.
void AppendCopyValue(QByteArray& AData, const Variant& AValue)
{
    if (AValue.IsNull()) {
        AData += "\\N";
        return;
    }
    const QByteArray text = AValue.AsString().toUtf8();
    for (const char c : text) {
        switch (c) {
        case '\\': AData += "\\\\"; break;
        case '\t': AData += "\\t"; break;
        case '\n': AData += "\\n"; break;
        case '\r': AData += "\\r"; break;
        default: AData += c;
        }
    }
}

// The column's type by the file's field kind, length and decimals.
QString ColumnType(const QString& AName, const QString& AKind, int ALength, int ADecimals)
{
    if (ALength < 0 || ALength > 10485760 || ADecimals < 0 || ADecimals > 100)
        throw EOrmelError(QStringLiteral("Недопустимый размер поля:") + AName);
    const QChar k = AKind.isEmpty() ? QChar() : AKind.at(0).toUpper();
    switch (k.unicode()) {
    case 'C': return QStringLiteral("varchar(%1)").arg(std::max(ALength, 1));
    case 'I': return QStringLiteral("int");
    case 'L': return QStringLiteral("boolean");
    case 'N':
        if (ADecimals == 0 && ALength <= 9)
            return QStringLiteral("int");
        [[fallthrough]];
    case 'F':
    case 'Y': return QStringLiteral("numeric(%1,%2)").arg(std::clamp(ALength + ADecimals, 1, 1000)).arg(ADecimals);
    case 'D':
    case 'T': return QStringLiteral("timestamp");
    case 'M':
    case 'B':
    case 'G': return QStringLiteral("text");
    // the kinds of an outside database's columns beside a file's
    case 'R': return QStringLiteral("double precision");
    case 'V': return QStringLiteral("varchar(16)");
    case 'X': return QStringLiteral("bytea");
    case 'Z': return QStringLiteral("numeric(20,0)");
    default: break;
    }
    throw EOrmelError(QStringLiteral("Не известный тип поля:") + AName);
}

int32_t ImportTableExists(TDM& ADM, const QString& AName)
{
    RequireImportRight(ADM);
    return TableExists(ADM, ImportTableName(AName)) ? 1 : 0;
}

// AColumns: one array per column of its name, field kind, length and decimals.
int32_t ImportCreateTable(TDM& ADM, const QString& AName, const Variant& AColumns, int32_t AReplace)
{
    RequireImportRight(ADM);
    const QString table = ImportTableName(AName);
    if (!AColumns.IsArray() || AColumns.AsArray().empty())
        throw EOrmelError(QStringLiteral("Не указаны поля таблицы импорта"));
    QStringList lines, seen;
    for (const Variant& c : AColumns.AsArray()) {
        const VariantArray& col = c.AsArray();
        if (col.size() != 4)
            throw EOrmelError(QStringLiteral("Неверное описание поля таблицы импорта"));
        // folded as PostgreSQL folds a name written without quotes, so queries need none
        const QString name = col[0].AsString().toLower();
        if (!IsName(name))
            throw EOrmelError(QStringLiteral("Недопустимое имя поля \"%1\"").arg(name));
        if (seen.contains(name.toLower()))
            throw EOrmelError(QStringLiteral("Поле \"%1\" указано дважды").arg(name));
        seen << name.toLower();
        lines << Quoted(name) + QLatin1Char(' ') + ColumnType(name, col[1].AsString(), col[2].AsInteger(), col[3].AsInteger());
    }
    sql::TSqlTransaction t(DB(ADM));
    if (TableExists(ADM, table)) {
        if (AReplace == 0)
            return 0;
        DB(ADM).Execute(QStringLiteral("drop table public.") + Quoted(table), {});
    }
    DB(ADM).Execute(QStringLiteral("create table public.%1 (%2)").arg(Quoted(table), lines.join(QStringLiteral(", "))), {});
    // the library's queries and the view of the import read it as the reader
    DB(ADM).Execute(QStringLiteral("grant select on public.%1 to ormel_reader").arg(Quoted(table)), {});
    t.Commit();
    return 1;
}

// The table's columns as the catalogue has them, in their order.
QStringList TableColumns(TDM& ADM, const QString& ATable)
{
    const auto r = DB(ADM).Execute(QStringLiteral("select column_name from information_schema.columns where table_schema = "
                                                  "'public' and table_name = :Name order by ordinal_position"),
        {TextParam(QStringLiteral("Name"), ATable)});
    QStringList columns;
    for (int i = 0; i < r->RowCount(); ++i)
        columns << r->Value(i, 0).AsString();
    return columns;
}

QString ExistingImportTable(TDM& ADM, const QString& AName)
{
    const QString table = ImportTableName(AName);
    if (!TableExists(ADM, table))
        throw EOrmelError(QStringLiteral("Таблица %1 не существует").arg(table));
    return table;
}

int32_t ImportClearTable(TDM& ADM, const QString& AName)
{
    RequireImportRight(ADM);
    const QString table = ExistingImportTable(ADM, AName);
    return static_cast<int32_t>(DB(ADM).Execute(QStringLiteral("delete from public.") + Quoted(table), {})->RowsAffected());
}

// AColumns: the names of the columns filled; ARows: one array of values per row, in that order, each
// a text (dates as yyyy-mm-dd[Thh:mm:ss], numbers with a point) or Null, cast to the column's type.
int32_t ImportAppendRows(TDM& ADM, const QString& AName, const Variant& AColumns, const Variant& ARows)
{
    RequireImportRight(ADM);
    const QString table = ExistingImportTable(ADM, AName);
    const QStringList known = TableColumns(ADM, table);
    if (!AColumns.IsArray() || AColumns.AsArray().empty())
        throw EOrmelError(QStringLiteral("Не указаны поля таблицы импорта"));
    QStringList names;
    for (const Variant& c : AColumns.AsArray()) {
        const QString wanted = c.AsString();
        auto it = std::find_if(
            known.begin(), known.end(), [&](const QString& k) { return k.compare(wanted, Qt::CaseInsensitive) == 0; });
        if (it == known.end())
            throw EOrmelError(QStringLiteral("В таблице %1 нет поля \"%2\"").arg(table, wanted));
        // the name written is the catalogue's, the value a parameter
        names << Quoted(*it);
    }
    if (!ARows.IsArray())
        return 0;
    // the rows go in as copy data, each value in the copy text form and read by its column's type
    // as a parameter would be: nothing of a value reaches the statement's text
    const VariantArray& rows = ARows.AsArray();
    QByteArray data;
    data.reserve(qsizetype(rows.size()) * names.size() * 16);
    for (size_t r = 0; r < rows.size(); ++r) {
        const VariantArray& v = rows[r].AsArray();
        if (static_cast<int>(v.size()) != names.size())
            throw EOrmelError(QStringLiteral("Число значений строки %1 не совпадает с числом полей").arg(r + 1));
        for (int i = 0; i < names.size(); ++i) {
            if (i)
                data += '\t';
            AppendCopyValue(data, v[size_t(i)]);
        }
        data += '\n';
    }
    if (rows.empty())
        return 0;
    auto* pg = dynamic_cast<sql::TPgConnection*>(&DB(ADM));
    if (!pg)
        throw EOrmelError(QStringLiteral("Загрузка строк импорта требует соединения с PostgreSQL"));
    sql::TSqlTransaction t(*pg);
    const auto count = static_cast<int32_t>(
        pg->CopyIn(QStringLiteral("copy public.%1 (%2) from stdin").arg(Quoted(table), names.join(QStringLiteral(", "))), data));
    t.Commit();
    return count;
}

} // namespace

void BindImportMembers(rpc::TDispatcher& d)
{
    d.Bind("ImportTableExists", ImportTableExists);
    d.Bind("ImportCreateTable", ImportCreateTable);
    d.Bind("ImportClearTable", ImportClearTable);
    d.Bind("ImportAppendRows", ImportAppendRows);
}

} // namespace ormel::server

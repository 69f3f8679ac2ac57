#include "db/SQLResolver.h"

#include "sql/PgConnection.h"
#include "sql/PgTypes.h"
#include "sql/SqlDriver.h"

#include <QHash>
#include <algorithm>

namespace ormel::db {

namespace {

// [A-Za-z_][A-Za-z0-9_]* over [from, to): a name needing no quotes (checked by hand: a save resolves
// every field of its table)
bool IsIdentifier(const QString& s, qsizetype from, qsizetype to)
{
    if (from >= to)
        return false;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = s.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && (i == from || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

// an identifier, or two joined by a point
bool IsPlainName(const QString& s)
{
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    return dot < 0 ? IsIdentifier(s, 0, s.size()) : IsIdentifier(s, 0, dot) && IsIdentifier(s, dot + 1, s.size());
}

// The schema's names are unquoted, so PostgreSQL keeps them folded to lower case: a plain name
// written as the system writes it ("SpState.LastAccess") means its folded form once quoted.
QString Quoted(const QString& part)
{
    QString q = IsIdentifier(part, 0, part.size()) ? part.toLower() : part;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// An exact name from the catalogue ("schema.table") quoted part by part.
QString QuotedPath(const QString& path)
{
    const qsizetype dot = path.indexOf(QLatin1Char('.'));
    return dot < 0 ? Quoted(path) : Quoted(path.left(dot)) + QLatin1Char('.') + Quoted(path.mid(dot + 1));
}

// "schema.table.column" -> table, column; a name without points is a column alone.
void SplitOrigin(const QString& origin, QString& table, QString& column)
{
    const qsizetype dot = origin.lastIndexOf(QLatin1Char('.'));
    table = dot < 0 ? QString() : origin.left(dot);
    column = dot < 0 ? origin : origin.mid(dot + 1);
}

QString Unqualified(const QString& table)
{
    return table.mid(table.lastIndexOf(QLatin1Char('.')) + 1);
}

bool SameTable(const QString& a, const QString& b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // one of them may name the table without its schema
    const bool aq = a.contains(QLatin1Char('.')), bq = b.contains(QLatin1Char('.'));
    return aq != bq && Unqualified(a).compare(Unqualified(b), Qt::CaseInsensitive) == 0;
}

bool NotComparable(TFieldType t)
{
    using F = TFieldType;
    return t == F::ftBlob || t == F::ftMemo || t == F::ftWideMemo || t == F::ftGraphic || t == F::ftDataSet || t == F::ftBytes
        || t == F::ftVarBytes;
}

bool IsTimeStamp(TFieldType t)
{
    return t == TFieldType::ftDateTime || t == TFieldType::ftTimeStamp;
}

// Only dates and times need a hint (which part of the value is sent); the server infers the rest
// from the column.
TFieldType HintOf(TFieldType t)
{
    return t == TFieldType::ftDate || t == TFieldType::ftTime ? t : TFieldType::ftUnknown;
}

// A change's new value of field i, Empty past its values: a reference, as a file's rows are many.
const Variant& NewValueOf(const TDeltaRecord& c, size_t i)
{
    static const Variant none;
    return i < c.NewValues.size() ? c.NewValues[i] : none;
}

bool SameValue(const Variant& a, const Variant& b)
{
    if (a.IsEmptyOrNull() || b.IsEmptyOrNull())
        return a.IsEmptyOrNull() == b.IsEmptyOrNull();
    try {
        return Variant::Compare(a, b) == 0;
    } catch (const EOrmelError&) {
        return false;
    }
}

QString Param(int n)
{
    return QStringLiteral(":p") + QString::number(n);
}

// A column's name as the catalogue holds it: a plain name folded, a quoted one as written.
QString BareName(const QString& column)
{
    if (!column.startsWith(QLatin1Char('"')))
        return column.toLower();
    return column.mid(1, column.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The array element type that keeps a parameter of this type what it is; null for the types sent
// without one (texts take the column's) or not sent in arrays.
const char* ArrayElementType(uint32_t oid)
{
    namespace o = sql::pgoid;
    switch (oid) {
    case o::Bool: return "bool";
    case o::Int2: return "int2";
    case o::Int4: return "int4";
    case o::Int8: return "int8";
    case o::Float8: return "float8";
    case o::Numeric: return "numeric";
    case o::Date: return "date";
    case o::Time: return "time";
    case o::Timestamp: return "timestamp";
    default: return nullptr;
    }
}

// Whether a column of this type (as format_type writes it) takes a text by assignment as it would
// read the text itself.
bool IsTextType(const QString& type)
{
    return type == QLatin1String("text") || type.startsWith(QLatin1String("character varying"))
        || type.startsWith(QLatin1String("character(")) || type == QLatin1String("character") || type == QLatin1String("bpchar");
}

TStoredKind StoredKindOf(const QString& type)
{
    const auto is = [&](const char* name) { return type == QLatin1String(name); };
    if (is("boolean"))
        return TStoredKind::Boolean;
    if (is("integer") || is("bigint") || is("smallint"))
        return TStoredKind::Integer;
    if (is("numeric"))
        return TStoredKind::Numeric;
    if (is("text"))
        return TStoredKind::Text;
    if (is("character varying"))
        return TStoredKind::VarChar;
    if (is("timestamp without time zone"))
        return TStoredKind::Timestamp;
    return TStoredKind::Other;
}

// Whether a column of this kind (its modifier apart) keeps a value exactly as it was sent; false where
// it may round, pad, cut or convert it, or the type is not one of these.
bool StoredAsSent(TStoredKind kind, int32_t modifier, const Variant& v)
{
    using K = TStoredKind;
    switch (v.Type()) {
    case VarType::Boolean: return kind == K::Boolean;
    case VarType::Int32:
    case VarType::Int64: return kind == K::Integer || kind == K::Numeric;
    case VarType::String:
        // varchar(n) cuts spaces beyond n silently; modifier is n + 4
        return kind == K::Text || (kind == K::VarChar && (modifier < 0 || v.Get<QString>().size() <= modifier - 4));
    case VarType::Currency:
    case VarType::Decimal: {
        if (kind != K::Numeric)
            return false;
        if (modifier < 0)
            return true;
        const int scale = (modifier - 4) & 0xffff;
        // money holds four places, so a scale of four or more keeps any of it
        if (v.Type() == VarType::Currency && scale >= 4)
            return true;
        const Decimal d = v.Type() == VarType::Currency ? Decimal::FromCurrency(v.AsCurrency()) : v.AsDecimal();
        return d.Normalized().Scale() <= scale;
    }
    case VarType::DateTime:
        // the client holds times to the millisecond
        return kind == K::Timestamp && (modifier < 0 || modifier >= 3);
    default: return false;
    }
}

// Whether a binary element of this type is the binary form of a column of this type (as format_type
// writes it), so that a copy in binary reads it as the insert's assignment would.
bool CopiesAs(uint32_t oid, const QString& type)
{
    namespace o = sql::pgoid;
    const auto is = [&](const char* name) { return type == QLatin1String(name); };
    switch (oid) {
    case 0: return is("text") || type.startsWith(QLatin1String("character varying"));
    case o::Bool: return is("boolean");
    case o::Int2: return is("smallint");
    case o::Int4: return is("integer");
    case o::Int8: return is("bigint");
    case o::Float8: return is("double precision");
    case o::Numeric: return type.startsWith(QLatin1String("numeric"));
    case o::Date: return is("date");
    case o::Time: return is("time without time zone");
    case o::Timestamp: return is("timestamp without time zone");
    default: return false;
    }
}

} // namespace

TSQLResolver::TSQLResolver(sql::ISqlConnection& connection, const QString& providerName, const TPacketFieldDefs& serverDefs,
    const QHash<QString, int>& serverIndex, const TPacketFieldDefs& deltaDefs, const QString& table, TUpdateMode mode,
    bool allowMultiRecord)
    : FConnection(connection)
    , FProvider(providerName)
    , FMode(mode)
    , FAllowMulti(allowMultiRecord)
    , FDeltaWidth(deltaDefs.size())
{
    struct TFound {
        const TPacketFieldDef* Def;
        QString Table, Column;
    };
    std::vector<TFound> found(deltaDefs.size());
    // the server's fields by name, case-blind; of two of the same name the last counts
    for (size_t i = 0; i < deltaDefs.size(); ++i) {
        const int at = serverIndex.value(deltaDefs[i].Name.toCaseFolded(), -1);
        if (at < 0 || size_t(at) >= serverDefs.size())
            throw EOrmelError(QStringLiteral("Field '%1' not found in provider %2").arg(deltaDefs[i].Name, providerName));
        const TPacketFieldDef* def = &serverDefs[size_t(at)];
        found[i].Def = def;
        SplitOrigin(def->Origin, found[i].Table, found[i].Column);
    }
    // the update table: as given, else where the key or the first written field comes from
    QString origin;
    for (int pass = 0; pass < 2 && origin.isEmpty(); ++pass)
        for (const TFound& f : found)
            if (!f.Table.isEmpty() && f.Def->DataType != TFieldType::ftDataSet
                && (pass == 0 ? (f.Def->ProviderFlags & pfInKey) != 0 : (f.Def->ProviderFlags & pfInUpdate) != 0)) {
                origin = f.Table;
                break;
            }
    if (!table.isEmpty()) {
        if (!IsPlainName(table))
            throw EOrmelError(QStringLiteral("Invalid table name for provider %1: %2").arg(providerName, table));
        FTableText = table;
        origin = table;
    } else if (!origin.isEmpty()) {
        FTableText = QuotedPath(origin);
    } else {
        throw EOrmelError(QStringLiteral("Unable to resolve the changes of provider %1: no table to write to").arg(providerName));
    }
    for (size_t i = 0; i < found.size(); ++i) {
        const TFound& f = found[i];
        if (f.Def->DataType == TFieldType::ftDataSet)
            continue;
        // a column of the update table; a field without an origin is taken as one of its columns
        // unless its flags leave it out of writing altogether (a computed column)
        const TProviderFlags used = f.Def->ProviderFlags & (pfInUpdate | pfInWhere | pfInKey);
        const bool own = f.Table.isEmpty() ? f.Def->Origin.isEmpty() && used != 0 : SameTable(f.Table, origin);
        if (!own)
            continue;
        QString column;
        if (!f.Def->Origin.isEmpty())
            column = Quoted(f.Column);
        else
            column = IsPlainName(f.Def->Name) && !f.Def->Name.contains(QLatin1Char('.')) ? f.Def->Name : Quoted(f.Def->Name);
        const TProviderFlags flags = f.Def->ProviderFlags;
        FColumns.push_back(
            {i, column, f.Def->DataType, (flags & pfInUpdate) != 0, (flags & pfInWhere) != 0, (flags & pfInKey) != 0, true});
        FHasKey = FHasKey || (flags & pfInKey);
    }
    if (!FHasKey) {
        const QStringList pk = FConnection.PrimaryKey(FTableText);
        for (TColumn& c : FColumns) {
            QString bare = c.Column;
            if (bare.startsWith(QLatin1Char('"')))
                bare = bare.mid(1, bare.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
            if (pk.contains(bare, Qt::CaseInsensitive)) {
                c.Key = true;
                FHasKey = true;
            }
        }
    }
}

QString TSQLResolver::BuildWhere(const TDeltaRecord& change, sql::TSqlParams& params, int& n) const
{
    if (!FHasKey)
        throw EOrmelError(
            QStringLiteral("Unable to resolve the changes of provider %1: the table %2 has no key").arg(FProvider, FTableText));
    QStringList parts;
    for (const TColumn& c : FColumns) {
        bool use = c.Key;
        if (!use && FMode != TUpdateMode::upWhereKeyOnly && c.Where && !NotComparable(c.DataType))
            use = FMode == TUpdateMode::upWhereAll || (c.Index < change.NewValues.size() && !change.NewValues[c.Index].IsEmpty());
        if (!use)
            continue;
        const Variant old = c.Index < change.OldValues.size() ? change.OldValues[c.Index] : Variant::Null();
        if (old.IsEmptyOrNull()) {
            parts << c.Column + QStringLiteral(" is null");
            continue;
        }
        params.push_back({QStringLiteral("p") + QString::number(++n), old, HintOf(c.DataType)});
        if (IsTimeStamp(c.DataType) && !c.Key) // the client holds time stamps to the millisecond
            parts << QStringLiteral("%1 between (%2)::timestamp - interval '1 millisecond' and (%2)::timestamp + interval '1 "
                                    "millisecond'")
                         .arg(c.Column, Param(n));
        else
            parts << c.Column + QStringLiteral(" = ") + Param(n);
    }
    return QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QString TSQLResolver::Returning(const std::vector<bool>* back) const
{
    QStringList cols;
    for (size_t k = 0; k < FColumns.size(); ++k)
        if (!back || (*back)[k])
            cols << FColumns[k].Column;
    return cols.isEmpty() ? QString() : QStringLiteral(" returning ") + cols.join(QStringLiteral(", "));
}

bool TSQLResolver::Apply(const TDeltaRecord& change, TPacketRow* values)
{
    sql::TSqlParams params;
    int n = 0;
    QString text;
    auto newValue = [&](size_t i) -> const Variant& { return NewValueOf(change, i); };
    switch (change.UpdateKind) {
    case ukInsert: {
        QStringList cols, vals;
        for (const TColumn& c : FColumns) {
            const Variant v = newValue(c.Index);
            if (!c.Update || v.IsEmptyOrNull())
                continue; // the column's default applies
            params.push_back({QStringLiteral("p") + QString::number(++n), v, HintOf(c.DataType)});
            cols << c.Column;
            vals << Param(n);
        }
        text = cols.isEmpty() ? QStringLiteral("insert into %1 default values").arg(FTableText)
                              : QStringLiteral("insert into %1 (%2) values (%3)")
                                    .arg(FTableText, cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
        break;
    }
    case ukModify: {
        QStringList sets;
        for (const TColumn& c : FColumns) {
            const Variant v = newValue(c.Index);
            if (!c.Update || v.IsEmpty())
                continue;
            params.push_back({QStringLiteral("p") + QString::number(++n), v, HintOf(c.DataType)});
            sets << c.Column + QStringLiteral(" = ") + Param(n);
        }
        if (sets.isEmpty())
            return false; // nothing of this table changed
        text = QStringLiteral("update %1 set %2").arg(FTableText, sets.join(QStringLiteral(", ")));
        text += BuildWhere(change, params, n);
        break;
    }
    case ukDelete: text = QStringLiteral("delete from %1").arg(FTableText) + BuildWhere(change, params, n); break;
    }
    const bool readBack = values && change.UpdateKind != ukDelete;
    if (readBack)
        text += Returning();
    sql::TSqlExecOptions options;
    options.Caller = FProvider;
    const std::unique_ptr<sql::ISqlResult> r = FConnection.Execute(text, params, options);
    const int64_t affected = r->RowsAffected();
    if (change.UpdateKind != ukInsert && affected == 0)
        throw EOrmelError(RecordChangedText());
    if (affected > 1 && !FAllowMulti)
        throw EOrmelError(QStringLiteral("Update of provider %1 changed %2 records instead of one").arg(FProvider).arg(affected));
    if (!readBack || r->RowCount() == 0)
        return false;
    return TakeBack(*r, 0, change, values);
}

bool TSQLResolver::TakeBack(
    const sql::ISqlResult& r, int row, const TDeltaRecord& change, TPacketRow* values, const std::vector<bool>* back) const
{
    bool differs = false;
    int column = 0;
    for (size_t k = 0; k < FColumns.size(); ++k) {
        if (back && !(*back)[k])
            continue;
        const size_t i = FColumns[k].Index;
        const Variant now = r.Value(row, column++);
        const Variant* sent = &NewValueOf(change, i);
        if (sent->IsEmpty() && change.UpdateKind == ukModify && i < change.OldValues.size())
            sent = &change.OldValues[i];
        if (SameValue(now, *sent))
            continue; // the client holds it already: the answer leaves it empty
        differs = true;
        // a batch's rows get slots only up to the last that differs: a file's rows are many and wide
        if (i >= FDeltaWidth)
            continue;
        if (values->size() <= i)
            values->resize(i + 1);
        (*values)[i] = now.IsEmpty() ? Variant::Null() : now;
    }
    return differs;
}

void TSQLResolver::KeepInsert(const TDeltaRecord& change)
{
    FKept.push_back(&change);
}

void TSQLResolver::FlushInserts(std::vector<TPacketRow>* values, std::vector<bool>* differs)
{
    // PostgreSQL takes at most 65 535 bind parameters a statement
    const size_t perRow = std::max<size_t>(1, FColumns.size());
    const size_t rows = std::clamp<size_t>(60000 / perRow, 1, 1000);
    try {
        if (FlushAsArrays(values, differs)) {
            FKept.clear();
            return;
        }
        for (size_t from = 0; from < FKept.size(); from += rows)
            FlushBatch(from, std::min(FKept.size(), from + rows), values, differs);
    } catch (...) {
        FKept.clear();
        throw;
    }
    FKept.clear();
}

void TSQLResolver::FlushBatch(size_t from, size_t to, std::vector<TPacketRow>* values, std::vector<bool>* differs)
{
    auto valueOf = [&](size_t r, size_t i) -> const Variant& { return NewValueOf(*FKept[r], i); };
    // the columns any row of the batch writes
    std::vector<const TColumn*> used;
    for (const TColumn& c : FColumns) {
        if (!c.Update)
            continue;
        for (size_t r = from; r < to; ++r)
            if (!valueOf(r, c.Index).IsEmptyOrNull()) {
                used.push_back(&c);
                break;
            }
    }
    const QString& table = FInsertTable.isEmpty() ? FTableText : FInsertTable;
    const std::vector<bool> back = values ? ReadBackColumns(from, to) : std::vector<bool>();
    sql::TSqlParams params;
    int n = 0;
    QString text;
    if (used.empty()) {
        text = QStringLiteral("insert into %1 select from generate_series(1, %2)").arg(table).arg(to - from);
    } else {
        QStringList cols, rowsText;
        for (const TColumn* c : used)
            cols << c->Column;
        for (size_t r = from; r < to; ++r) {
            QStringList vals;
            for (const TColumn* c : used) {
                const Variant v = valueOf(r, c->Index);
                if (v.IsEmptyOrNull()) {
                    vals << QStringLiteral("default");
                    continue;
                }
                params.push_back({QStringLiteral("p") + QString::number(++n), v, HintOf(c->DataType)});
                vals << Param(n);
            }
            rowsText << QLatin1Char('(') + vals.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        text = QStringLiteral("insert into %1 (%2) values %3")
                   .arg(table, cols.join(QStringLiteral(", ")), rowsText.join(QStringLiteral(", ")));
    }
    if (values)
        text += Returning(&back);
    sql::TSqlExecOptions options;
    options.Caller = FProvider;
    const std::unique_ptr<sql::ISqlResult> r = FConnection.Execute(text, params, options);
    if (!values)
        return;
    TakeBackBatch(*r, from, to, values, differs, back);
}

void TSQLResolver::TakeBackBatch(const sql::ISqlResult& r, size_t from, size_t to, std::vector<TPacketRow>* values,
    std::vector<bool>* differs, const std::vector<bool>& back) const
{
    auto valueOf = [&](size_t row, size_t i) -> const Variant& { return NewValueOf(*FKept[row], i); };
    if (r.RowCount() != int(to - from))
        throw EOrmelError(QStringLiteral("Insert of provider %1 gave back %2 records instead of %3")
                              .arg(FProvider)
                              .arg(r.RowCount())
                              .arg(to - from));
    // a row comes back in its place; a key sent shows it did (keys are always read back)
    int column = 0;
    for (size_t k = 0; k < FColumns.size(); ++k) {
        if (!back[k])
            continue;
        const int at = column++;
        if (!FColumns[k].Key)
            continue;
        for (size_t row = from; row < to; ++row) {
            const Variant sent = valueOf(row, FColumns[k].Index);
            if (!sent.IsEmptyOrNull() && !SameValue(r.Value(int(row - from), at), sent))
                throw EOrmelError(QStringLiteral("Insert of provider %1 gave back its records out of order").arg(FProvider));
        }
    }
    for (size_t row = from; row < to; ++row)
        (*differs)[row] = TakeBack(r, int(row - from), *FKept[row], &(*values)[row], &back);
}

std::vector<bool> TSQLResolver::ReadBackColumns(size_t from, size_t to) const
{
    std::vector<bool> back(FColumns.size(), true);
    const QString& table = FInsertTable.isEmpty() ? FTableText : FInsertTable;
    const auto known = FTableColumns.constFind(table);
    if (known == FTableColumns.constEnd() || known->isEmpty() || FTablesRewriting.contains(table))
        return back;
    // the columns that may be stored as sent, each left out once a row shows it is not; the rows go
    // outer, so that each change's values are read together
    struct TCandidate {
        size_t Column;
        size_t Index;
        const TTableColumn* Table;
        bool EmptyAsSent;
    };
    std::vector<TCandidate> open;
    for (size_t k = 0; k < FColumns.size(); ++k) {
        const TColumn& c = FColumns[k];
        if (c.Key || !c.Update)
            continue;
        const auto column = known->constFind(BareName(c.Column));
        if (column == known->constEnd())
            continue;
        open.push_back({k, c.Index, &*column, column->Default.isEmpty() && !column->Generated});
        back[k] = false;
    }
    for (size_t row = from; row < to && !open.empty(); ++row) {
        const TPacketRow& values = FKept[row]->NewValues;
        for (size_t i = 0; i < open.size();) {
            const TCandidate& c = open[i];
            const bool asSent = c.Index < values.size() && !values[c.Index].IsEmptyOrNull()
                ? StoredAsSent(c.Table->Kind, c.Table->Modifier, values[c.Index])
                : c.EmptyAsSent;
            if (asSent) {
                ++i;
                continue;
            }
            back[c.Column] = true;
            open[i] = open.back();
            open.pop_back();
        }
    }
    return back;
}

const QHash<QString, TSQLResolver::TTableColumn>& TSQLResolver::TableColumns(const QString& table)
{
    const auto known = FTableColumns.constFind(table);
    if (known != FTableColumns.constEnd())
        return *known;
    QHash<QString, TTableColumn>& columns = FTableColumns[table];
    // a domain's default is the column's default where the column has none; an inserted row may be
    // changed by a row trigger before the insert or instead of it, by a rule, or where it is no table
    const std::unique_ptr<sql::ISqlResult> r = FConnection.Execute(
        QStringLiteral("select a.attname::text, format_type(a.atttypid, null), "
                       "coalesce(pg_get_expr(d.adbin, d.adrelid), t.typdefault, ''), a.atttypmod, "
                       "a.attidentity <> '' or a.attgenerated <> '', "
                       "(select c.relkind not in ('r', 'p') "
                       "        or exists (select 1 from pg_trigger g where g.tgrelid = c.oid and g.tgtype & 1 = 1 "
                       "                   and g.tgtype & 66 <> 0 and g.tgtype & 4 = 4) "
                       "        or exists (select 1 from pg_rewrite w where w.ev_class = c.oid and w.ev_type = '3') "
                       "   from pg_class c where c.oid = a.attrelid) "
                       "from pg_attribute a join pg_type t on t.oid = a.atttypid "
                       "left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
                       "where a.attrelid = to_regclass(:t) and a.attnum > 0 and not a.attisdropped"),
        {{QStringLiteral("t"), Variant(table), TFieldType::ftUnknown}});
    for (int i = 0; i < r->RowCount(); ++i) {
        const QString type = r->Value(i, 1).AsString();
        columns.insert(r->Value(i, 0).AsString(),
            {type, StoredKindOf(type), r->Value(i, 2).AsString(), r->Value(i, 3).AsInteger(), r->Value(i, 4).AsBoolean()});
        if (r->Value(i, 5).AsBoolean())
            FTablesRewriting.insert(table);
    }
    return columns;
}

bool TSQLResolver::FlushAsArrays(std::vector<TPacketRow>* values, std::vector<bool>* differs)
{
    if (FKept.size() < 2)
        return false;
    const QString& table = FInsertTable.isEmpty() ? FTableText : FInsertTable;
    const QHash<QString, TTableColumn>& columns = TableColumns(table);
    if (columns.isEmpty())
        return false;
    QStringList cols, arrays, select;
    sql::TSqlParams params;
    // copied in binary where every column goes so and takes its values as they are sent: no rule to
    // run, no default to stand in for a gap, the key to read the rows back by
    auto* pg = dynamic_cast<sql::TPgConnection*>(&FConnection);
    bool copyable = pg && !FTablesRewriting.contains(table);
    int keyParam = -1;
    QString keyElement;
    // the rows are read back by one key column
    if (std::count_if(FColumns.begin(), FColumns.end(), [](const TColumn& c) { return c.Key; }) != 1)
        copyable = copyable && !values;
    for (const TColumn& c : FColumns) {
        if (!c.Update)
            continue;
        const auto column = columns.constFind(BareName(c.Column));
        if (column == columns.constEnd())
            return false;
        const TFieldType hint = HintOf(c.DataType);
        uint32_t oid = 0;
        bool given = false, gap = false;
        // in binary where every value has a binary element the column's type takes as it stands
        sql::TPgBinaryArray binary;
        bool asBinary = true;
        for (size_t row = 0; row < FKept.size() && asBinary; ++row) {
            const TDeltaRecord& change = *FKept[row];
            const Variant& v = NewValueOf(change, c.Index);
            if (v.IsEmptyOrNull()) {
                gap = true;
                binary.AppendNull();
                continue;
            }
            uint32_t valueOid = 0;
            asBinary = binary.Append(v, hint, valueOid) && !(given && valueOid != oid);
            oid = valueOid;
            given = true;
        }
        if (asBinary && given && oid == 0 && !IsTextType(column->Type))
            asBinary = false;
        std::string literal;
        if (!asBinary) {
            literal = "{";
            literal.reserve(FKept.size() * 8);
            oid = 0;
            given = gap = false;
            for (size_t row = 0; row < FKept.size(); ++row) {
                if (row > 0)
                    literal += ',';
                const TDeltaRecord& change = *FKept[row];
                const Variant& v = NewValueOf(change, c.Index);
                if (v.IsEmptyOrNull()) {
                    gap = true;
                    literal += "NULL";
                    continue;
                }
                uint32_t valueOid = 0;
                if (!sql::PgAppendArrayElement(literal, v, hint, valueOid) || (given && valueOid != oid))
                    return false;
                oid = valueOid;
                given = true;
            }
        }
        // a column no row writes takes its default, as in the statement of rows
        if (!given)
            continue;
        // an identity has no default expression to stand in for a row's gap: the statement of rows
        // writes default there
        if (gap && column->Generated)
            return false;
        const char* type = ArrayElementType(oid);
        const QString element = type ? QString::fromLatin1(type)
            : oid != 0               ? QString()
            : asBinary               ? QStringLiteral("text")
                                     : column->Type;
        if (element.isEmpty())
            return false;
        copyable = copyable && asBinary && !(gap && !column->Default.isEmpty()) && CopiesAs(oid, column->Type);
        if (c.Key && !gap) {
            keyParam = int(params.size());
            keyElement = element;
        }
        const QString a = QStringLiteral("a") + QString::number(params.size() + 1);
        if (asBinary) {
            const uint32_t arrayOid = binary.Finish(oid);
            params.push_back({a, Variant(std::move(binary.Bytes())), TFieldType::ftUnknown, arrayOid});
        } else {
            literal += '}';
            params.push_back({a, Variant(QString::fromStdString(literal)), TFieldType::ftUnknown});
        }
        cols << c.Column;
        arrays << QStringLiteral("cast(:%1 as %2[])").arg(a, element);
        // a row that leaves the column empty takes its default there, as the statement of rows writes it
        select << (gap && !column->Default.isEmpty() ? QStringLiteral("coalesce(u.%1, %2)").arg(a, column->Default)
                                                     : QStringLiteral("u.") + a);
    }
    if (cols.isEmpty())
        return false;
    if (copyable && (!values || keyParam >= 0)) {
        CopyArrays(*pg, table, cols, params, keyParam, keyElement, values, differs);
        return true;
    }
    QStringList names;
    for (const sql::TSqlParam& p : params)
        names << p.Name;
    QString text = QStringLiteral("insert into %1 (%2) select %3 from unnest(%4) u(%5)")
                       .arg(table, cols.join(QStringLiteral(", ")), select.join(QStringLiteral(", ")),
                           arrays.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
    const std::vector<bool> back = values ? ReadBackColumns(0, FKept.size()) : std::vector<bool>();
    if (values)
        text += Returning(&back);
    sql::TSqlExecOptions options;
    options.Caller = FProvider;
    const std::unique_ptr<sql::ISqlResult> r = FConnection.Execute(text, params, options);
    if (values)
        TakeBackBatch(*r, 0, FKept.size(), values, differs, back);
    return true;
}

void TSQLResolver::CopyArrays(sql::TPgConnection& pg, const QString& table, const QStringList& cols,
    const sql::TSqlParams& arrays, int keyParam, const QString& keyElement, std::vector<TPacketRow>* values,
    std::vector<bool>* differs)
{
    std::vector<const QByteArray*> columns;
    for (const sql::TSqlParam& p : arrays)
        columns.push_back(&p.Value.Get<QByteArray>());
    sql::TSqlExecOptions options;
    options.Caller = FProvider;
    const int64_t copied
        = pg.CopyIn(QStringLiteral("copy %1 (%2) from stdin with (format binary)").arg(table, cols.join(QStringLiteral(", "))),
            sql::PgCopyRowsOfArrays(columns, FKept.size()), options);
    if (copied != int64_t(FKept.size()))
        throw EOrmelError(
            QStringLiteral("Insert of provider %1 wrote %2 records instead of %3").arg(FProvider).arg(copied).arg(FKept.size()));
    if (!values)
        return;
    // the rows read back in the order sent, as the insert's returning gives them
    const std::vector<bool> back = ReadBackColumns(0, FKept.size());
    QStringList read;
    QString key;
    bool more = false; // a column besides the key, which comes back as it was sent
    for (size_t k = 0; k < FColumns.size(); ++k) {
        if (back[k])
            read << QStringLiteral("t.") + FColumns[k].Column;
        more = more || (back[k] && !FColumns[k].Key);
        if (FColumns[k].Key && key.isEmpty())
            key = FColumns[k].Column;
    }
    if (!more)
        return;
    const sql::TSqlParam& keys = arrays[size_t(keyParam)];
    const QString text = QStringLiteral("select %1 from %2 t join unnest(cast(:k as %3[])) with ordinality k(sent_key, sent_row) "
                                        "on t.%4 = k.sent_key order by k.sent_row")
                             .arg(read.join(QStringLiteral(", ")), table, keyElement, key);
    const std::unique_ptr<sql::ISqlResult> r
        = FConnection.Execute(text, {{QStringLiteral("k"), keys.Value, TFieldType::ftUnknown, keys.WireOid}}, options);
    TakeBackBatch(*r, 0, FKept.size(), values, differs, back);
}

} // namespace ormel::db

/*
 * Reads, caches and rewrites the query texts behind datasets. Text reads go from the dataset's own
 * text to the registered system query and then to the server provider, whose answers stay in a
 * per-session TProviderTexts keyed by design provider. Sorting uses that chain:
 * ApplyGridSortingToSQL finds the texts, GetSortFieldExpr turns each column into an expression,
 * SetSQLOrderBy writes the section and SetDataSetSQL stores the result. The rewriting works on
 * plain text, so it relies on select-list columns standing on lines of their own with a bracketed
 * alias.
 */
#include "client/services/core/SqlText.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/startup/FieldExpressions.h"
#include "core/OrmelError.h"
#include "shared/OrmelQuery.h"
#include "shared/ShareKlientServerFunc.h"

namespace ormel::client::services {

namespace {

// The session's own flag decides the dialect; the shared setting answers while no services exist.
bool PostgreSQLNow()
{
    return HasServices() ? Services().PostgreSQL : shared::UsePostgreSQL();
}

// Makes expressions comparable whatever their case and spacing: "Cast(Null As int)" becomes
// "CAST(NULLASINT)".
QString NormalisedExpr(const QString& AExpr)
{
    QString r = AExpr.toUpper();
    r.remove(QLatin1Char(' '));
    r.remove(QLatin1Char(','));
    return r;
}

// The design texts of the server's providers read this session, by design provider: the server never
// changes them while it runs, and a copy carries its source's.
struct TProviderTexts {
    QHash<QString, QString> ByProvider;
    QHash<QString, QString> SourceOfCopy;

    // through copies of copies; the bound guards against a name noted as its own source
    QString DesignName(const QString& AName) const
    {
        // With B copied from A and C copied from B, the name C resolves to A, so all three share
        // one cached text. A name without a noted source is its own design name.
        QString name = AName;
        for (int depth = 0; depth < 16; ++depth) {
            const auto it = SourceOfCopy.constFind(name);
            if (it == SourceOfCopy.constEnd() || *it == name)
                break;
            name = *it;
        }
        return name;
    }
};

} // namespace

QString GetDataSetSQL(db::TDataSet* ADataSet)
{
    if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet))
        return c->CommandText();
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet))
        return q->SQL();
    return {};
}

// Fills the cache that GetProviderSQL reads. Datasets that are not client datasets, or that have
// no provider name, are passed over.
void ProviderSQLsAhead(const std::vector<db::TDataSet*>& ADataSets)
{
    TClientServices& svc = Services();
    TProviderTexts& known = svc.State<TProviderTexts>();
    QStringList designs;
    std::vector<VariantArray> args;
    for (db::TDataSet* ds : ADataSets) {
        auto* c = dynamic_cast<db::TClientDataSet*>(ds);
        if (!c || c->ProviderName().isEmpty())
            continue;
        const QString design = known.DesignName(c->ProviderName());
        // Skips texts already cached and those queued earlier in this pass, so two copies of one
        // design provider cost one request.
        if (known.ByProvider.contains(design) || designs.contains(design))
            continue;
        try {
            // Same order as in GetProviderSQL: MakeCopy comes before the server is asked for the
            // text by that provider name.
            svc.Broker().MakeCopy(c->ProviderName());
        } catch (const std::exception&) {
            continue; // its own read says what failed
        }
        // The two lists must grow together: the callback below gets only the position of an answer
        // and finds its design name at the same index.
        designs << design;
        args.push_back({Variant(c->ProviderName())});
    }
    CallsAhead(QStringLiteral("GetSQL"), args, [&](size_t AAt, const Variant& AText) {
        known.ByProvider.insert(designs[static_cast<qsizetype>(AAt)], AText.AsString());
    });
}

// A dataset of another class, or null, is left alone without an error, just as GetDataSetSQL
// answers it with an empty text.
void SetDataSetSQL(db::TDataSet* ADataSet, const QString& AText)
{
    if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet))
        c->SetCommandText(AText);
    else if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet))
        q->SetSQL(AText);
}

QString GetProviderSQL(db::TDataSet* ADataSet)
{
    if (auto* c = dynamic_cast<db::TClientDataSet*>(ADataSet)) {
        if (c->ProviderName().isEmpty())
            return {};
        TClientServices& svc = Services();
        TProviderTexts& known = svc.State<TProviderTexts>();
        QHash<QString, QString>& texts = known.ByProvider;
        // The cache key is the design name, while the server is asked by the dataset's current
        // provider name; a copy therefore finds the text its source has already fetched.
        const QString design = known.DesignName(c->ProviderName());
        if (const auto it = texts.constFind(design); it != texts.constEnd())
            return *it;
        svc.Broker().MakeCopy(c->ProviderName());
        const QString text = svc.AppServer().Call(QStringLiteral("GetSQL"), c->ProviderName()).AsString();
        // Stored only after the call has succeeded, so a failed read leaves no entry and the next
        // call asks again.
        texts.insert(design, text);
        return text;
    }
    if (auto* q = dynamic_cast<shared::TOrmelQuery*>(ADataSet)) {
        int kind = 0;
        try {
            kind = DataSetQueryKind(q);
        } catch (const std::exception&) {
            // a register the client does not know has no system query
        }
        if (const QString sys = RegisteredSysQuerySQL(kind); !sys.isEmpty())
            return sys;
        return q->SQL();
    }
    return {};
}

namespace {
// The hook sits in a function-local static, so it exists on first use whatever the initialisation
// order of other translation units.
TDataSetQueryKindFunc& QueryKindFunc()
{
    static TDataSetQueryKindFunc f = nullptr;
    return f;
}
} // namespace

void SetDataSetQueryKindFunc(TDataSetQueryKindFunc AFunc)
{
    QueryKindFunc() = AFunc;
}

// Gives 0 for a null dataset and as long as no function has been set, and 0 means no registered
// query to the callers here.
int DataSetQueryKind(db::TDataSet* ADataSet)
{
    return QueryKindFunc() && ADataSet ? QueryKindFunc()(ADataSet) : 0;
}

// Must be noted before the copy's text is first asked for; otherwise the copy counts as its own
// design and gets a separate cache entry. A second note for the same name replaces the first.
void NoteProviderCopy(const QString& ANew, const QString& ASource)
{
    Services().State<TProviderTexts>().SourceOfCopy.insert(ANew, ASource);
}

QString RegisteredSysQuerySQL(int AQueryKind)
{
    if (AQueryKind == 0 || !HasServices())
        return {};
    const auto& queries = Services().SysQueries;
    auto it = queries.find(AQueryKind);
    return it == queries.end() ? QString() : it->second.EtalonSQL;
}

// The dataset's own text wins because it may already carry rewrites; the server is reached only
// when both other sources are empty.
QString GetDataSetSQLText(db::TDataSet* ADataSet, int AQueryKind)
{
    if (!ADataSet)
        return {};
    if (const QString own = GetDataSetSQL(ADataSet); !own.isEmpty())
        return own;
    if (const QString sys = RegisteredSysQuerySQL(AQueryKind); !sys.isEmpty())
        return sys;
    return GetProviderSQL(ADataSet);
}

// Cuts the expression out of the alias's line step by step: ", O.Name As [Name]" gives "O.NAME",
// and so does ", O.Name As Name --[Name]". Only the first occurrence of the bracketed alias is
// looked at.
QString GetFieldExprFromSQL(const QString& AAlias, const QString& ASQLText)
{
    try {
        QString alias = AAlias.toUpper();
        const QString text = ASQLText.toUpper();
        if (!alias.contains(QLatin1Char('[')))
            alias = QLatin1Char('[') + alias + QLatin1Char(']');
        const qsizetype at = text.indexOf(alias);
        if (at < 0)
            return {};
        QString s = text.left(at + alias.size());
        // Searches backwards from the alias for either kind of line break, so texts with CR LF and
        // with plain LF both yield just the alias's line.
        const qsizetype br = std::max(s.lastIndexOf(QLatin1Char('\n'), at), s.lastIndexOf(QLatin1Char('\r'), at));
        if (br >= 0)
            s = s.mid(br + 1);
        s = s.trimmed();
        // The first comma is taken for the separator that precedes the column, and what stands
        // before it on the line is dropped.
        const qsizetype comma = s.indexOf(QLatin1Char(','));
        if (comma >= 0)
            s = s.mid(comma + 1).trimmed();
        // The last " AS" is the one before the alias; an earlier one may belong to a cast: "CAST(X
        // AS INT) AS [Y]" must give "CAST(X AS INT)".
        const qsizetype as = s.lastIndexOf(QLatin1String(" AS"));
        if (as >= 0)
            s = s.left(as);
        // Needed for a column without AS, such as "M.NAME --[NAME]", where the bracketed alias is
        // still attached as a line comment.
        const qsizetype dash = s.indexOf(QLatin1String("--"));
        if (dash >= 0)
            s = s.left(dash);
        return s.trimmed();
    } catch (...) {
        return {};
    }
}

// Built once, on first use, and kept for the life of the process. A row without an expression of
// its own sorts by its name qualified with M, so "Code" becomes "M.Code".
const std::vector<TSortExprRow>& SortExpressionTable()
{
    static const std::vector<TSortExprRow> rows = [] {
        std::vector<TSortExprRow> r;
        for (const TFieldExpressionRow& f : FieldExpressionRows()) {
            const QString name = QString::fromLatin1(f.FieldName);
            r.push_back({f.QueryKind, name, f.Expression ? QString::fromUtf8(f.Expression) : QStringLiteral("M.") + name});
        }
        return r;
    }();
    return rows;
}

// Picks the source of the expression by query kind: a column number for kind 0, the select list
// for kinds outside tableKinds, and for the rest the select list first and then the sort table. An
// empty result means the column cannot be sorted.
QString GetSortFieldExpr(db::TDataSet& ADataSet, const QString& AFieldName, int AQueryKind, const QString& ASQLText,
    const std::vector<TSortExprRow>& AGivenSortExprs)
{
    const std::vector<TSortExprRow>& ASortExprs = AGivenSortExprs.empty() ? SortExpressionTable() : AGivenSortExprs;
    db::TField* field = ADataSet.FindField(AFieldName);
    // a lookup column sorts by its key field
    const QString name = field && field->Lookup() ? field->KeyFields() : AFieldName;
    // Without a kind the column is named by its position, which ORDER BY accepts: field number 3
    // gives "3". A field that is missing or has no positive number gives nothing.
    if (AQueryKind == 0)
        return field && field->FieldNo() > 0 ? QString::number(field->FieldNo()) : QString();
    // A select-list expression equal to the bare name is replaced by the one qualified with M but
    // still counts as found. When nothing is found the same qualified name is returned with AFound
    // false, so the caller may look further.
    auto fromText = [&](bool& AFound) {
        const QString e = GetFieldExprFromSQL(name, ASQLText);
        AFound = !e.isEmpty();
        if (AFound && e.compare(name, Qt::CaseInsensitive) != 0)
            return e;
        return QStringLiteral("M.") + name;
    };
    static const std::vector<int> tableKinds {1, 2, 3, 4, 5, 8, 10, 11, 12, 14, 20};
    if (std::find(tableKinds.begin(), tableKinds.end(), AQueryKind) == tableKinds.end()) {
        if (name.isEmpty())
            return {};
        bool found = false;
        return fromText(found);
    }
    if (!field)
        return {};
    const bool memo = field->DataType() == TFieldType::ftMemo || field->DataType() == TFieldType::ftWideMemo;
    auto isData = [&](const QString& n) {
        db::TField* f = ADataSet.FindField(n);
        return f && f->FieldKind() == db::TFieldKind::fkData;
    };
    // A memo starts from its unqualified name and skips the select list; only a row of the sort
    // table can replace that name.
    QString result = memo ? name : QString();
    // A lookup field is not a data field itself but passes when its key field is one. If neither
    // holds, the result stays empty unless the table has a row.
    if (!memo && (field->FieldKind() == db::TFieldKind::fkData || isData(name))) {
        bool found = false;
        result = fromText(found);
        if (found)
            return result;
    }
    // kind 1 lists objects and land together; kind 8 shares the rows of kind 5
    std::vector<int> kinds {AQueryKind == 8 ? 5 : AQueryKind};
    if (AQueryKind == 1)
        kinds = {2, 3};
    for (const TSortExprRow& r : ASortExprs)
        if (std::find(kinds.begin(), kinds.end(), r.QueryKind) != kinds.end()
            && r.ColumnName.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return r.Expression;
    return result;
}

// Replaces the "Order By" section of the text in place; a blank AOrderText takes the existing
// order off.
void SetSQLOrderBy(const QString& AOrderText, QString& ASQLText)
{
    if (AOrderText.trimmed().isEmpty()) {
        // a text that orders nothing has no order to take off
        QString marked = ASQLText;
        // The markers are tried on a copy, so ASQLText stays untouched when the attempt raises.
        try {
            shared::AddSQLSectionMarkers(marked, QStringLiteral("Order By"));
        } catch (const EOrmelError&) {
            return;
        }
    }
    shared::SetSQLSection(QStringLiteral("Order By"), AOrderText, ASQLText);
}

// Scans once from the start, keeping a stack of bracket levels, and judges by the level open at
// APos. "Where a = 1 " gives true, "Where a = 1 Group By b" gives false because the later keyword
// replaces "where", and a position just inside "Where (" gives false since the new level has no
// keyword yet.
bool WhereClauseOpenAt(const QString& ASQL, qsizetype APos)
{
    // per bracket level: the last clause keyword and whether anything followed it
    struct TLevel {
        QString Keyword;
        bool Followed = false;
    };
    static const QStringList kClauses = {QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("where"),
        QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("having"), QStringLiteral("join"), QStringLiteral("on"),
        QStringLiteral("union"), QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("limit"),
        QStringLiteral("set"), QStringLiteral("values")};
    std::vector<TLevel> levels(1);
    const qsizetype end = std::min(APos, ASQL.size());
    qsizetype i = 0;
    while (i < end) {
        const QChar c = ASQL.at(i);
        // Comments are skipped without setting Followed, so a marker comment right after "Where"
        // does not count as a condition.
        if (c == QLatin1Char('-') && i + 1 < end && ASQL.at(i + 1) == QLatin1Char('-')) {
            const qsizetype nl = ASQL.indexOf(QLatin1Char('\n'), i);
            i = nl < 0 ? end : nl + 1;
        } else if (c == QLatin1Char('/') && i + 1 < end && ASQL.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = ASQL.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? end : close + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote needs no case of its own: 'it''s' is read as two literals in a row,
            // with the same outcome. Keywords and brackets inside a literal are thus ignored.
            const qsizetype close = ASQL.indexOf(c, i + 1);
            i = close < 0 ? end : close + 1;
            levels.back().Followed = true;
        } else if (c == QLatin1Char('(')) {
            levels.back().Followed = true;
            levels.emplace_back();
            ++i;
        } else if (c == QLatin1Char(')')) {
            // The outermost level is never popped, so levels.back() stays valid even with a
            // surplus closing bracket.
            if (levels.size() > 1)
                levels.pop_back();
            ++i;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < end && (ASQL.at(j).isLetterOrNumber() || ASQL.at(j) == QLatin1Char('_')))
                ++j;
            const QString word = ASQL.mid(i, j - i).toLower();
            if (kClauses.contains(word))
                levels.back() = TLevel {word, false};
            else
                levels.back().Followed = true;
            i = j;
        } else {
            if (!c.isSpace())
                levels.back().Followed = true;
            ++i;
        }
    }
    return levels.back().Keyword == QLatin1String("where") && levels.back().Followed;
}

// Columns Name ascending and Sum descending give, for instance, "ORDER BY M.Name Asc, M.Sum Desc".
// Both texts are taken by value; the dataset changes only in the last statement, so each early
// return leaves it as it was.
void ApplyGridSortingToSQL(const std::vector<TSortColumn>& ASorted, db::TDataSet& ADataSet, int AQueryKind, QString ADataSetSQL,
    QString ASysSQL, const std::vector<TSortExprRow>& ASortExprs)
{
    // The kind has to be settled first because both text fallbacks below depend on it.
    if (AQueryKind == -1)
        AQueryKind = DataSetQueryKind(&ADataSet);
    if (ADataSetSQL.isEmpty())
        ADataSetSQL = GetDataSetSQLText(&ADataSet, AQueryKind);
    if (ASysSQL.isEmpty())
        ASysSQL = RegisteredSysQuerySQL(AQueryKind);
    if (ASysSQL.isEmpty())
        ASysSQL = ADataSetSQL;
    QStringList entries;
    QString last;
    for (const TSortColumn& c : ASorted) {
        db::TField* f = ADataSet.FindField(c.FieldName);
        if (f && f->Calculated())
            return;
        last = GetSortFieldExpr(ADataSet, c.FieldName, AQueryKind, ASysSQL, ASortExprs);
        if (last.isEmpty())
            continue;
        const QString n = NormalisedExpr(last);
        // Recognises the typed empty columns written by NullSelectField, such as "CAST(NULL AS
        // INT)" or "CAST('' AS VARCHAR(50))"; one of them among the sorted columns gives up the
        // whole sorting.
        if (n.startsWith(QLatin1String("CAST(NULLAS")) || n.startsWith(QLatin1String("CAST(''AS")))
            return;
        entries << last + (c.Descending ? QStringLiteral(" Desc") : QStringLiteral(" Asc"));
    }
    if (ASorted.empty() || last.isEmpty())
        return;
    SetSQLOrderBy(entries.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + entries.join(QStringLiteral(", ")), ADataSetSQL);
    SetDataSetSQL(&ADataSet, ADataSetSQL);
}

// A string field Note of size 50 becomes ", cast('' as varchar(50)) As [Note]", and on PostgreSQL
// the ending is "As Note --[Note]". The new line begins with a comma, so the column must not be
// the first of its select list.
void NullSelectField(QStringList& ALines, const QString& AFieldName, db::TDataSet& ADataSet, bool APostgreSQL)
{
    // The bracketed name is kept on PostgreSQL as a line comment, so later searches by alias still
    // find the column.
    const QString alias = APostgreSQL ? AFieldName + QStringLiteral(" --[") + AFieldName + QLatin1Char(']')
                                      : QLatin1Char('[') + AFieldName + QLatin1Char(']');
    db::TField* f = ADataSet.FindField(AFieldName);
    if (!f)
        throw EOrmelError(QStringLiteral("Не удалось найти поле \"%1\" в наборе данных \"%2\"").arg(AFieldName, ADataSet.Name()));
    // a float field without its own precision takes that of a double
    const QString precision = QString::number(f->Precision() > 0 ? f->Precision() : 15);
    const QString size = QString::number(f->Size());
    QString line;
    switch (f->DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftWideString: line = QStringLiteral(", cast('' as varchar(") + size + QStringLiteral(")) As "); break;
    case TFieldType::ftSmallint:
    case TFieldType::ftWord: line = QStringLiteral(", cast(Null as smallint) as "); break;
    case TFieldType::ftInteger: line = QStringLiteral(", cast(Null as int) as "); break;
    case TFieldType::ftBoolean:
        line = APostgreSQL ? QStringLiteral(", cast(False as Boolean) As ") : QStringLiteral(", cast(0 as bit) As ");
        break;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
        line = QStringLiteral(", cast(Null as Numeric(") + precision + QLatin1Char(',') + size + QStringLiteral(")) As ");
        break;
    case TFieldType::ftBCD:
    case TFieldType::ftFMTBcd:
        line = QStringLiteral(", cast(Null as Numeric(") + precision + QLatin1Char(',') + size + QStringLiteral(")) as ");
        break;
    case TFieldType::ftDate: line = QStringLiteral(", cast(Null as date) As "); break;
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp:
        line = APostgreSQL ? QStringLiteral(", cast(Null as timestamp) As ") : QStringLiteral(", cast(Null as datetime) As ");
        break;
    case TFieldType::ftBytes:
        line = APostgreSQL ? QStringLiteral(", cast(Null as ByteA) As ") : QStringLiteral(", cast(Null as varbinary(max)) As ");
        break;
    case TFieldType::ftMemo:
        line = APostgreSQL ? QStringLiteral(", cast('' as text) As ") : QStringLiteral(", cast('' as varchar(max)) As ");
        break;
    // Field types without a typed empty form keep their lines unchanged.
    default: return;
    }
    const QString bracketed = QLatin1Char('[') + AFieldName + QLatin1Char(']');
    // Each line holding the bracketed alias is replaced whole, which also covers the repeated
    // select lists of a union.
    for (QString& l : ALines)
        if (l.contains(bracketed, Qt::CaseInsensitive)) {
            // The text was split at LF only, so a CR left at the end of the line has to be put
            // back to keep the line ends uniform.
            const bool cr = l.endsWith(QLatin1Char('\r'));
            l = line + alias + (cr ? QStringLiteral("\r") : QString());
        }
}

void NullDataSetSQLField(db::TDataSet& ADataSet, const QString& AFieldName)
{
    const QString text = GetDataSetSQL(&ADataSet);
    // A name absent from the text ends here, before NullSelectField could raise for a field the
    // dataset lacks.
    if (!text.contains(AFieldName, Qt::CaseInsensitive))
        return;
    QStringList lines = text.split(QLatin1Char('\n'));
    NullSelectField(lines, AFieldName, ADataSet, PostgreSQLNow());
    SetDataSetSQL(&ADataSet, lines.join(QLatin1Char('\n')));
}

QString ApplyTopRecordsLimit(const QString& ASQL, int ALimit)
{
    QString sql = ASQL;
    if (sql.isEmpty())
        return sql;
    // A limit of 100 writes "100" into the section; 0 or a negative limit writes an empty text,
    // which takes an earlier limit away.
    shared::SetSQLSection(QStringLiteral("Top"), ALimit > 0 ? QString::number(ALimit) : QString(), sql);
    return sql;
}

} // namespace ormel::client::services

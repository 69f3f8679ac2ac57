/*
 * Checks the components of a module against references built anew at each run, writes the
 * differences as protocol lines and corrects the checked component in place where a fix option
 * allows it. DoCheck gets the components, sends each one not skipped to the check of its kind and
 * turns an exception there into a protocol line, so the run goes on. For a query or client dataset
 * CheckParams comes first; only when it returns true does the reference take over the checked
 * parameters and may CheckFields open it. A stored procedure has only its parameters compared,
 * with those in the PostgreSQL catalog.
 */
#include "shared/OrmelFetcher.h"

#include "core/OrmelError.h"
#include "sql/PgTypes.h"

#include <algorithm>
#include <memory>

namespace ormel::shared {

namespace {

// The checked component's value comes first, the reference's second: 4 and 8 give "[текущее: 4,
// необходимое: 8]".
QString Pair(const QString& ACurrent, const QString& ANeeded)
{
    return QStringLiteral("[текущее: ") + ACurrent + QStringLiteral(", необходимое: ") + ANeeded + QLatin1Char(']');
}

QString BoolText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// The suffix tells a corrected difference from one that still stands, so AFixed must be the
// condition under which the caller really writes the value.
QString Fixed(const QString& ALine, bool AFixed)
{
    return AFixed ? ALine + QStringLiteral(" Исправлено") : ALine;
}

bool HasPrecision(TFieldType t)
{
    return t == TFieldType::ftBCD || t == TFieldType::ftFMTBcd || t == TFieldType::ftFloat;
}

// Only the ends of the joined text are trimmed; an empty line between two names survives.
QString TrimmedText(const QStringList& ALines)
{
    return ALines.join(QLatin1Char('\n')).trimmed();
}

// A stored procedure's parameters as the database declares them, named as a run on PostgreSQL names them.
db::TParams PreparedParams(TOrmelStoredProc& AProc)
{
    // A procedure the catalog does not hold gives no rows and so an empty list, which CheckParams
    // reports as a wrong number of parameters if the component declares some.
    TOrmelQuery q;
    q.SetConnection(AProc.Connection());
    // PostgreSQL leaves proallargtypes and proargmodes null when all arguments are input ones,
    // hence the fallbacks to pronargs, proargtypes and 'i'. The index a.n runs from 1, but
    // proargtypes is an oidvector that starts at 0: with two input arguments a.n is 1 and 2, and
    // the types are read at 0 and 1. Where overloads share the name, min(oid) picks one of them,
    // so the arguments of several functions do not mix.
    q.SetSQL(QStringLiteral(
        "select coalesce(p.proargnames[a.n], '') as Name,"
        " coalesce(p.proallargtypes[a.n], p.proargtypes[a.n - 1])::int8 as Typ,"
        " coalesce(p.proargmodes[a.n], 'i')::text as Mode"
        " from pg_proc p cross join lateral generate_series(1, coalesce(array_length(p.proallargtypes, 1), p.pronargs)) a(n)"
        " where p.oid = (select min(f.oid) from pg_proc f join pg_namespace s on s.oid = f.pronamespace"
        " where lower(f.proname) = lower(:ProcName) and s.nspname not in ('pg_catalog', 'information_schema'))"
        " order by a.n"));
    q.ParamByName(QStringLiteral("ProcName")).SetAsString(AProc.StoredProcName());
    q.Open();
    db::TParams r;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString mode = q.FieldByName(QStringLiteral("Mode")).AsString();
        if (mode == QLatin1String("t"))
            continue; // a column of a returned table
        // An oid is an unsigned 32-bit number, so it is read as int8 and narrowed here. The
        // catalog keeps no type modifier for arguments, and -1 means none: size, precision and
        // scale follow from the bare type.
        const sql::TPgTypeInfo t = sql::PgTypeInfo(uint32_t(q.FieldByName(QStringLiteral("Typ")).AsLargeInt()), -1);
        // Modes other than 'o' and 'b', thus 'i' and also the variadic 'v', become input
        // parameters.
        db::TParam& p = r.CreateParam(t.DataType, q.FieldByName(QStringLiteral("Name")).AsString().toLower(),
            mode == QLatin1String("o")       ? db::ptOutput
                : mode == QLatin1String("b") ? db::ptInputOutput
                                             : db::ptInput);
        p.Size = t.Size;
        p.Precision = t.Precision;
        p.NumericScale = t.Scale;
    }
    return r;
}

} // namespace

// CheckFields compares these names instead of the types themselves, so every two types with names
// of their own count as different classes, ftBCD and ftFMTBcd for example.
QString FieldClassName(TFieldType AType)
{
    using F = TFieldType;
    switch (AType) {
    case F::ftString: return QStringLiteral("TStringField");
    case F::ftWideString: return QStringLiteral("TWideStringField");
    case F::ftSmallint: return QStringLiteral("TSmallintField");
    case F::ftInteger: return QStringLiteral("TIntegerField");
    case F::ftWord: return QStringLiteral("TWordField");
    case F::ftLargeint: return QStringLiteral("TLargeintField");
    case F::ftAutoInc: return QStringLiteral("TAutoIncField");
    case F::ftBoolean: return QStringLiteral("TBooleanField");
    case F::ftFloat: return QStringLiteral("TFloatField");
    case F::ftCurrency: return QStringLiteral("TCurrencyField");
    case F::ftBCD: return QStringLiteral("TBCDField");
    case F::ftFMTBcd: return QStringLiteral("TFMTBCDField");
    case F::ftDate: return QStringLiteral("TDateField");
    case F::ftTime: return QStringLiteral("TTimeField");
    case F::ftDateTime: return QStringLiteral("TDateTimeField");
    case F::ftTimeStamp: return QStringLiteral("TSQLTimeStampField");
    case F::ftMemo: return QStringLiteral("TMemoField");
    case F::ftWideMemo: return QStringLiteral("TWideMemoField");
    case F::ftBlob: return QStringLiteral("TBlobField");
    case F::ftGraphic: return QStringLiteral("TGraphicField");
    case F::ftBytes: return QStringLiteral("TBytesField");
    case F::ftVarBytes: return QStringLiteral("TVarBytesField");
    case F::ftGuid: return QStringLiteral("TGuidField");
    case F::ftDataSet: return QStringLiteral("TDataSetField");
    case F::ftUnknown: break;
    }
    // Reached for ftUnknown and for a value that has no case above.
    return QStringLiteral("TField");
}

// Keeps the rule that no other parameter check is on while the name check is off; CheckParams
// relies on it when it returns at once without the name check. Switching the name check on again
// does not bring the others back.
void TOrmelFetcherCheckOptions::SetCheckParamName(bool v)
{
    FParamName = v;
    if (!v)
        FParamDataType = FParamDefaultValue = FParamNumericScale = FParamPrecision = FParamSize = false;
}

// Switching an option off leaves the name check as it is.
void TOrmelFetcherCheckOptions::SetDependent(bool& AOption, bool v)
{
    AOption = v;
    if (v)
        FParamName = true;
}

TOrmelFetcher::TOrmelFetcher(std::function<std::vector<TFetcherComponent>()> AOwnerComponents)
    : FOwnerComponents(std::move(AOwnerComponents))
{
}

void TOrmelFetcher::SetExcludedComponents(const QStringList& ALines)
{
    const QString text = TrimmedText(ALines);
    // Splitting an empty text would give a list of one empty string. As the included list that
    // would count as filled, and every named component would be skipped.
    FExcluded = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TOrmelFetcher::SetIncludedComponents(const QStringList& ALines)
{
    const QString text = TrimmedText(ALines);
    FIncluded = text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TOrmelFetcher::SetActive(bool Value)
{
    if (Value)
        DoCheck();
}

void TOrmelFetcher::Info(const QString& ALine)
{
    if (!CheckOptions.ProtocolOnlyWarning)
        FProtocol << ALine;
}

// An empty included list admits every component, and exclusion wins over inclusion. With "A" and
// "B" included and "b" excluded, A is checked, while B and C are skipped. Case and surrounding
// blanks do not matter.
bool TOrmelFetcher::Skipped(const QString& AName) const
{
    const QString name = AName.trimmed();
    auto holds = [&](const QStringList& AList) {
        for (const QString& s : AList)
            if (s.trimmed().compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    return (!FIncluded.isEmpty() && !holds(FIncluded)) || holds(FExcluded);
}

void TOrmelFetcher::DoCheck()
{
    // The destructor closes the progress window at the end of the inner block, so it is gone
    // before the closing message and also when fetching the components raises.
    struct TCloseProgress {
        TFetcherUI& UI;
        ~TCloseProgress()
        {
            if (UI.Close)
                UI.Close();
        }
    };
    FProtocol.clear();
    {
        TCloseProgress closing {UI};
        if (UI.SetStatus)
            UI.SetStatus(QStringLiteral("Подготовка..."));
        const std::vector<TFetcherComponent> components
            = FOwnerComponents ? FOwnerComponents() : std::vector<TFetcherComponent> {};
        // The first call sets the maximum, the later ones the position, which runs from 1 to that
        // count. Skipped components advance it too.
        if (UI.SetProgress)
            UI.SetProgress(int(components.size()), true);
        int n = 0;
        for (const TFetcherComponent& c : components) {
            ++n;
            if (UI.SetProgress)
                UI.SetProgress(n, false);
            if (UI.SetStatus)
                UI.SetStatus(c.Name);
            if (Skipped(c.Name))
                continue;
            try {
                // A stored procedure takes precedence if both pointers are set. With neither set,
                // or with a dataset of another class, both casts give null and nothing is checked.
                if (c.StoredProc) {
                    if (CheckComponents.OrmelStoredProc)
                        CheckStoredProc(c.Name, *c.StoredProc);
                } else if (auto* q = dynamic_cast<TOrmelQuery*>(c.DataSet)) {
                    if (CheckComponents.OrmelQueries)
                        CheckQuery(c.Name, *q);
                } else if (auto* cds = dynamic_cast<db::TClientDataSet*>(c.DataSet)) {
                    if (CheckComponents.ClientDataSets)
                        CheckClientDataSet(c.Name, *cds);
                }
            } catch (const std::exception& e) {
                // The failed component keeps the lines and corrections made before the exception;
                // this line follows them.
                const QString error = QStringLiteral("ОШИБКА (") + QString::fromUtf8(e.what()) + QLatin1Char(')');
                Warn(c.Name.isEmpty() ? error : c.Name + QLatin1Char('|') + error);
            }
        }
    }
    // Lines written through Info count here as well: with ProtocolOnlyWarning off, a field whose
    // class matches is already enough for the message that points to the protocol.
    const bool any = !FProtocol.join(QString()).isEmpty();
    if (!any)
        FProtocol = QStringList {QStringLiteral("Замечания отсутствуют")};
    if (UI.ShowMessage)
        UI.ShowMessage(any ? QStringLiteral("Обработка завершена. Результаты обработки находятся в свойстве \"Protocol\".")
                           : QStringLiteral("Обработка завершена. Замечания отсутствуют."));
}

// Compares in stages: number, names, properties, then values. A wrong number or name ends the
// check at once, because the later stages pair the parameters by position. A true result lets the
// caller go on to the fields.
bool TOrmelFetcher::CheckParams(const QString& AName, db::TParams& AParams, const db::TParams& ARef, TParamsKind AKind)
{
    // Without the name check no parameter is compared at all, yet the fields still are.
    if (!CheckOptions.CheckParamName())
        return true;
    // a procedure's result parameter is the call's, not the database's
    std::vector<db::TParam*> own;
    // The pointers lead into AParams, so a correction below changes the component's own parameter.
    // Leaving out the result parameter also keeps the positions in step with the reference.
    for (int i = 0; i < AParams.Count(); ++i)
        if (AKind != pkStoredProc || AParams[i].ParamType() != db::ptResult)
            own.push_back(&AParams[i]);
    if (int(own.size()) != ARef.Count()) {
        Warn(AName + QStringLiteral("|НЕВЕРНОЕ ЧИСЛО ПАРАМЕТРОВ ")
            + Pair(QString::number(own.size()), QString::number(ARef.Count())));
        return false;
    }
    // A procedure's "@Id" matches "v_id" of the database: the "@" is replaced by "v_" and case is
    // ignored. Names without "@", and those of the other kinds, must match as they are.
    auto sameName = [&](const QString& AOwn, const QString& ARefName) {
        if (AKind == pkStoredProc && AOwn.startsWith(QLatin1Char('@')))
            return (QStringLiteral("v_") + AOwn.mid(1)).compare(ARefName, Qt::CaseInsensitive) == 0;
        return AOwn.compare(ARefName, Qt::CaseInsensitive) == 0;
    };
    for (size_t i = 0; i < own.size(); ++i)
        if (!sameName(own[i]->Name(), ARef[int(i)].Name())) {
            Warn(AName + QLatin1Char('|') + own[i]->Name() + QStringLiteral("|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (Name) ")
                + Pair(own[i]->Name(), ARef[int(i)].Name()));
            return false;
        }
    // Counts the differences that were left standing; a single one keeps the reference from being
    // opened.
    int unfixed = 0;
    const bool dbKind = AKind != pkClientDataSet;
    for (size_t i = 0; i < own.size(); ++i) {
        db::TParam& p = *own[i];
        const db::TParam& r = ARef[int(i)];
        const QString prefix = AName + QLatin1Char('|') + p.Name();
        if (CheckOptions.CheckParamDataType()) {
            // For a query or procedure, an unknown reference type gives nothing to compare with,
            // and a wide string is accepted where the reference has a plain one.
            const bool compared = !dbKind || r.DataType() != TFieldType::ftUnknown;
            const bool accepted = dbKind && p.DataType() == TFieldType::ftWideString && r.DataType() == TFieldType::ftString;
            if (compared && !accepted && p.DataType() != r.DataType()) {
                const QString line = prefix + QStringLiteral("|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (DataType) ")
                    + Pair(FieldTypeName(p.DataType()), FieldTypeName(r.DataType()));
                if (FixOptions.FixParamDataType)
                    p.SetDataType(r.DataType());
                else
                    ++unfixed;
                Warn(Fixed(line, FixOptions.FixParamDataType));
            }
            // Looks at the type as it stands after the correction above. A query's ftInteger
            // parameter whose reference is ftString is first set to ftString and then to
            // ftWideString, which gives two protocol lines; with the fix off only the first
            // difference is reported and counted.
            if (AKind == pkQuery && p.DataType() == TFieldType::ftString) {
                if (FixOptions.FixParamDataType)
                    p.SetDataType(TFieldType::ftWideString);
                else
                    ++unfixed;
                Warn(Fixed(prefix + QStringLiteral("|РЕКОМЕНДУЕТСЯ ИСПОЛЬЗОВАТЬ ТИП ftWideString вместо ftString"),
                    FixOptions.FixParamDataType));
            }
        }
        // A precision of 0 in a query's or procedure's reference means there is nothing to
        // compare; a client dataset is compared with 0 too. The scale below has no such exception,
        // as 0 is an ordinary scale.
        if (CheckOptions.CheckParamPrecision() && (!dbKind || r.Precision != 0) && p.Precision != r.Precision) {
            const QString line = prefix + QStringLiteral("|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (Precision) ")
                + Pair(QString::number(p.Precision), QString::number(r.Precision));
            if (FixOptions.FixParamPrecision)
                p.Precision = r.Precision;
            else
                ++unfixed;
            Warn(Fixed(line, FixOptions.FixParamPrecision));
        }
        if (CheckOptions.CheckParamNumericScale() && p.NumericScale != r.NumericScale) {
            const QString line = prefix + QStringLiteral("|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (NumericScale) ")
                + Pair(QString::number(p.NumericScale), QString::number(r.NumericScale));
            if (FixOptions.FixParamNumericScale)
                p.NumericScale = r.NumericScale;
            else
                ++unfixed;
            Warn(Fixed(line, FixOptions.FixParamNumericScale));
        }
        if (CheckOptions.CheckParamSize() && (!dbKind || r.Size != 0) && p.Size != r.Size) {
            // A size is taken over only when the reference has a positive one. For a client
            // dataset with 50 against 0, the line is written without the corrected mark, 50 stays,
            // and the difference is not counted, so the field check still follows.
            const bool fix = FixOptions.FixParamSize && r.Size > 0;
            const QString line = prefix + QStringLiteral("|НЕВЕРНОЕ ЗНАЧЕНИЕ СВОЙСТВА ПАРАМЕТРА (Size) ")
                + Pair(QString::number(p.Size), QString::number(r.Size));
            if (fix)
                p.Size = r.Size;
            else if (dbKind)
                ++unfixed;
            Warn(Fixed(line, fix));
        }
    }
    // Comes before the value check, so null values are reported only once no counted difference is
    // left.
    if (unfixed > 0)
        return false;
    // Null parameters are all listed before the check ends, and none of them is given a value
    // here.
    if (CheckOptions.CheckParamDefaultValue()) {
        bool any = false;
        for (db::TParam* p : own)
            if (p->IsNull()) {
                Warn(AName + QLatin1Char('|') + p->Name() + QStringLiteral("|НЕВЕРНОЕ ЗНАЧЕНИЕ ПАРАМЕТРА"));
                any = true;
            }
        if (any)
            return false;
    }
    return true;
}

// Opens only the reference; the checked dataset is read through the fields and definitions it
// already has. Field objects are compared first, field definitions after them.
void TOrmelFetcher::CheckFields(const QString& AName, db::TDataSet& ADataSet, db::TDataSet& ARef)
{
    // Declared before Open, so the reference is closed on every way out, also when opening it or a
    // later comparison raises.
    struct TCloseRef {
        db::TDataSet& Ref;
        ~TCloseRef() { Ref.Close(); }
    } closing {ARef};
    ARef.Open();
    // one property that differs; AFix says whether it was corrected
    const auto property
        = [this](const QString& APrefix, const char* AProperty, const QString& ACurrent, const QString& ANeeded, bool AFix) {
              Warn(Fixed(APrefix + QStringLiteral("|НЕВЕРНО ЗАПОЛНЕНО СВОЙСТВО (") + QLatin1String(AProperty)
                      + QStringLiteral(") ") + Pair(ACurrent, ANeeded),
                  AFix));
          };
    const auto number = [](int v) { return QString::number(v); };
    for (db::TField* f : ADataSet.Fields()) {
        // Fields of other kinds, such as calculated ones, are not looked up in the reference.
        if (f->FieldKind() != db::TFieldKind::fkData)
            continue;
        const QString prefix = AName + QLatin1Char('|') + AName + f->FieldName() + QLatin1Char('|') + f->FieldName();
        db::TField* r = ARef.FindField(f->FieldName());
        if (!r) {
            Warn(prefix + QStringLiteral("|ПОЛЕ НЕ НАЙДЕНО"));
            continue;
        }
        // Stays false when the type check is off, so size and precision, which mean something only
        // within one class, are then not compared either. ReadOnly and Required do not depend on
        // it.
        bool sameClass = false;
        if (CheckOptions.CheckFieldType) {
            const QString own = FieldClassName(f->DataType()), ref = FieldClassName(r->DataType());
            sameClass = own == ref;
            if (sameClass)
                Info(prefix + QStringLiteral("|КЛАСС - OK ") + Pair(own, ref));
            else
                Warn(prefix + QStringLiteral("|НЕВЕРНЫЙ КЛАСС ") + Pair(own, ref));
        }
        if (sameClass && CheckOptions.CheckFieldSize && f->Size() != r->Size()) {
            // The line is built before the value is set; the other way round it would show the new
            // size as the current one.
            property(prefix, "size", number(f->Size()), number(r->Size()), FixOptions.FixFieldSize);
            if (FixOptions.FixFieldSize)
                f->SetSize(r->Size());
        }
        if (CheckOptions.CheckFieldReadOnly && f->ReadOnly() != r->ReadOnly()) {
            property(prefix, "ReadOnly", BoolText(f->ReadOnly()), BoolText(r->ReadOnly()), FixOptions.FixFieldReadOnly);
            if (FixOptions.FixFieldReadOnly)
                f->SetReadOnly(r->ReadOnly());
        }
        if (CheckOptions.CheckFieldRequired && f->Required() != r->Required()) {
            property(prefix, "Required", BoolText(f->Required()), BoolText(r->Required()), FixOptions.FixFieldRequired);
            if (FixOptions.FixFieldRequired)
                f->SetRequired(r->Required());
        }
        if (sameClass && CheckOptions.CheckFieldPrecision && HasPrecision(f->DataType()) && f->Precision() != r->Precision()) {
            property(prefix, "Precision", number(f->Precision()), number(r->Precision()), FixOptions.FixFieldPrecision);
            if (FixOptions.FixFieldPrecision)
                f->SetPrecision(r->Precision());
        }
    }
    // The definitions' data type option governs this whole part: with it off, their precision and
    // size are not compared, whatever their own options say.
    if (!CheckOptions.CheckFieldDefsDataType)
        return;
    db::TFieldDefs& defs = ADataSet.FieldDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        db::TFieldDef& d = defs[i];
        const QString prefix = AName + QLatin1Char('|') + d.Name;
        // Definitions are matched by name, not by position, so a different column order gives no
        // difference.
        const db::TFieldDef* r = ARef.FieldDefs().Find(d.Name);
        if (!r) {
            Warn(prefix + QStringLiteral("|ПОЛЕ НЕ НАЙДЕНО (FieldDef)"));
            continue;
        }
        if (d.DataType != r->DataType) {
            property(prefix, "DataType", FieldTypeName(d.DataType), FieldTypeName(r->DataType), FixOptions.FixfieldDefsDataType);
            if (FixOptions.FixfieldDefsDataType)
                d.DataType = r->DataType;
        }
        // precision and size are taken over only where the reference has them
        const bool fixPrecision = FixOptions.FixfieldDefsPrecision && r->Precision > 0;
        // The difference is reported even where it cannot be taken over: 18 against 0 gives a line
        // without the corrected mark, and 18 stays. The size below follows the same rule.
        if (CheckOptions.CheckFieldDefsPrecision && d.Precision != r->Precision) {
            property(prefix, "Precision", number(d.Precision), number(r->Precision), fixPrecision);
            if (fixPrecision)
                d.Precision = r->Precision;
        }
        const bool fixSize = FixOptions.FixfieldDefsSize && r->Size > 0;
        if (CheckOptions.CheckFieldDefsSize && d.Size != r->Size) {
            property(prefix, "Size", number(d.Size), number(r->Size), fixSize);
            if (fixSize)
                d.Size = r->Size;
        }
    }
}

void TOrmelFetcher::CheckQuery(const QString& AName, TOrmelQuery& AQuery)
{
    TOrmelConnection* connection = AQuery.Connection();
    const bool pg = connection && connection->DBType() == sqlPostgreSQL;
    // On PostgreSQL the default text is enough, as it serves when there is no PostgreSQL text. On
    // the other dialect, and without a connection, only the default text counts. A query with no
    // text to run is left out without a protocol line.
    if (pg ? AQuery.SQLPostgres().isEmpty() && AQuery.SQLDefault().isEmpty() : AQuery.SQLDefault().isEmpty())
        return;
    TOrmelQuery ref;
    ref.SetName(AName + QStringLiteral("_Ref"));
    // The reference converts its text with the fetcher's own handler, not with the one of the
    // checked query.
    ref.OnConvertDefaultSQLToPostgreSQL = OnContertFromPGProc;
    ref.SetConnection(connection);
    ref.SetParamsByOccurrence(AQuery.ParamsByOccurrence());
    ref.BeginLoad();
    // Copies, so the row limit below never reaches the checked query. From here on sqlDefault
    // names this text and no longer the dialect of that name.
    QString sqlDefault = AQuery.SQLDefault(), sqlPostgres = AQuery.SQLPostgres();
    if (CheckOptions.IncludeTop1) {
        if (pg) {
            // Wraps the text that will be used, the default one if there is no PostgreSQL text:
            // "select Id from T" becomes a subquery named Tmp with LIMIT 1 behind it.
            QString& text = sqlPostgres.isEmpty() ? sqlDefault : sqlPostgres;
            text = QStringLiteral("SELECT * FROM (") + text + QStringLiteral(") AS Tmp\rLIMIT 1");
        } else {
            // Replaces the six letters of the first "select" in any case; a text without that word
            // stays as it is.
            const int at = sqlDefault.indexOf(QLatin1String("select"), 0, Qt::CaseInsensitive);
            if (at >= 0)
                sqlDefault.replace(at, 6, QStringLiteral("select top 1 "));
        }
    }
    ref.SetSQLDefault(sqlDefault);
    ref.SetSQLPostgres(sqlPostgres);
    ref.Loaded();
    if (!CheckParams(AName, AQuery.Params(), ref.Params(), pkQuery))
        return;
    // Passes on the parameters after their correction, values included, so the reference is opened
    // with what the checked query would use.
    ref.Params() = AQuery.Params();
    CheckFields(AName, AQuery, ref);
}

void TOrmelFetcher::CheckStoredProc(const QString& AName, TOrmelStoredProc& AProc)
{
    // DoCheck catches this and writes it as the component's protocol line.
    if (!AProc.Connection())
        throw EOrmelError(QStringLiteral("Не указано значение свойства \"Connection\"!"));
    const db::TParams ref = PreparedParams(AProc);
    // The result is not needed, as no field check follows for a procedure.
    CheckParams(AName, AProc.Params(), ref, pkStoredProc);
}

void TOrmelFetcher::CheckClientDataSet(const QString& AName, db::TClientDataSet& ACDS)
{
    db::TClientDataSet ref;
    ref.SetName(AName + QStringLiteral("_Ref"));
    // With the same server and provider, the reference gets its parameters from where the checked
    // dataset gets them. FetchParams has to come before CheckParams, which would otherwise find
    // nothing to compare with.
    ref.SetRemoteServer(ACDS.RemoteServer());
    ref.SetProviderName(ACDS.ProviderName());
    // Opening the reference then asks for packets of 64 records, enough to learn the fields
    // without loading the whole result.
    ref.SetPacketRecords(64);
    ref.FetchParams();
    if (!CheckParams(AName, ACDS.Params(), ref.Params(), pkClientDataSet))
        return;
    // Done even if no field check follows; the reference is opened only inside CheckFields.
    ref.Params() = ACDS.Params();
    // A dataset that declares no field gets its text and its fields at run time (the general query
    // dataset, the universal procedure): the reference would only run its provider's empty text.
    const bool declaresFields = ACDS.FieldDefs().Count() > 0
        || std::any_of(ACDS.Fields().begin(), ACDS.Fields().end(),
            [](const db::TField* f) { return f->FieldKind() == db::TFieldKind::fkData; });
    if (declaresFields)
        CheckFields(AName, ACDS, ref);
}

} // namespace ormel::shared

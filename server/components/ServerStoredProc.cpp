/*
 * Runs stored procedures for one call with typed parameters, and reads from PostgreSQL's catalogue
 * how a routine is declared. DeclaredProcedure turns a name into a declaration and keeps it in a
 * map of the module's components; a TServerStoredProc destroyed without a finished run erases the
 * entry of its name there. ParametersOf makes a declaration searchable by bare name, and
 * SetDeclaredParam uses that to give a call a value of the declared type, converted by ValueFor.
 * The decimal helpers carry numbers between double and exact decimal by way of text.
 */
#include "server/components/ServerStoredProc.h"

#include "core/OrmelError.h"
#include "server/components/DMComponents.h"
#include "server/module/RDM.h"
#include "shared/OrmelParams.h"

#include <QLocale>
#include <QRegularExpression>

namespace ormel::server {

TServerStoredProc::TServerStoredProc(TDM& ADM, const QString& AProcName)
    : FDM(ADM)
{
    FProc.SetConnection(&ADM.OrmelDB());
    FProc.SetStoredProcName(AProcName);
    FProc.CmdExecTimeout = -2;
}

// A call that did not go through (a parameter the declaration lacks, an error of the database) forgets
// the routine's declaration, which may have changed since it was read.
TServerStoredProc::~TServerStoredProc()
{
    // FDone is false after a throwing Execute and also when Execute was never called; both drop
    // the entry. The map's keys look like "public.getokato", so the erase finds one only for a
    // name given with its schema, as TProcDeclaration::Name holds it.
    if (FDone)
        return;
    // An exception leaving a destructor would end the program, so a failed erase is swallowed.
    try {
        FDM.Components().Declarations().erase(FProc.StoredProcName().toLower());
    } catch (...) {
    }
}

void TServerStoredProc::Execute()
{
    FProc.Execute();
    FDone = true;
}

TServerStoredProc& TServerStoredProc::In(const QString& AName, TFieldType AType, const Variant& AValue)
{
    shared::CreateParamWithValue(FProc.Params(), AName, AType, AValue, 0, db::ptInput);
    return *this;
}

TServerStoredProc& TServerStoredProc::InOut(const QString& AName, TFieldType AType, const Variant& AValue)
{
    shared::CreateParamWithValue(FProc.Params(), AName, AType, AValue, 0, db::ptInputOutput);
    return *this;
}

TServerStoredProc& TServerStoredProc::Out(const QString& AName, TFieldType AType)
{
    FProc.Params().CreateParam(AType, AName, db::ptOutput);
    return *this;
}

const Variant& TServerStoredProc::Value(const QString& AName) const
{
    const db::TParam* p = shared::FindParamAnyDialect(FProc.Params(), AName);
    if (!p)
        throw EOrmelError(QStringLiteral("Parameter '%1' not found").arg(AName));
    return p->Value();
}

TProcDeclaration DeclaredProcedure(TDM& ADM, const QString& AProc)
{
    // An optional schema and a name of ASCII letters, digits and underscores: "dbo.GetOKATO"
    // captures "dbo" and "GetOKATO", plain "GetOKATO" an empty schema, while "a.b.c" or a quoted
    // name does not match.
    static const QRegularExpression name(QStringLiteral("^(?:([A-Za-z_][A-Za-z0-9_]*)\\.)?([A-Za-z_][A-Za-z0-9_]*)$"));
    const QString trimmed = AProc.trimmed();
    const QRegularExpressionMatch m = name.match(trimmed);
    if (!m.hasMatch())
        throw EOrmelError(QStringLiteral("Ошибка создания хранимой процедуры\r\nНедопустимое имя процедуры: %1\r\n\r\n"
                                         "Обратитесь к администратору системы.")
                              .arg(AProc));
    const QString schema = m.captured(1);
    const bool own = schema.isEmpty() || schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0
        || schema.compare(QLatin1String("public"), Qt::CaseInsensitive) == 0;
    const auto notFound = [&] {
        return EOrmelError(QStringLiteral("Ошибка создания хранимой процедуры\r\nПроцедура %1 не найдена в базе данных\r\n\r\n"
                                          "Обратитесь к администратору системы.")
                               .arg(AProc));
    };
    // the address register's links keep the schema of their own
    const bool fias = schema.compare(QLatin1String("fias"), Qt::CaseInsensitive) == 0;
    if (!own && !fias)
        throw notFound();
    const QString nsp = fias ? QStringLiteral("fias") : QStringLiteral("public");
    // Lower case, as the query too compares names without case: "GetOKATO", "dbo.getokato" and
    // "public.GETOKATO" share the entry "public.getokato".
    const QString key = nsp + QLatin1Char('.') + m.captured(2).toLower();
    std::map<QString, TProcDeclaration>& known = ADM.Components().Declarations();
    if (const auto found = known.find(key); found != known.end())
        return found->second;
    // The inner select settles on one overload, the most input arguments first and the lowest oid
    // on a tie. PostgreSQL leaves proallargtypes and proargmodes null when all arguments are plain
    // inputs, hence the fallbacks to proargtypes and to an array of 'i'. The left join keeps one
    // row, with a null type, for a routine without arguments, so zero rows can only mean that no
    // such routine was found.
    const auto r = ADM.OrmelDB().SqlConnection().Execute(
        QStringLiteral(
            "select format('%I.%I', n.nspname, p.proname), p.prokind::text,"
            " case when p.prokind = 'f' and p.prorettype not in ('void'::regtype, 'record'::regtype, 'trigger'::regtype)"
            " and not coalesce('o' = any(p.proargmodes) or 'b' = any(p.proargmodes) or 't' = any(p.proargmodes), false)"
            " then format_type(p.prorettype, null) else '' end,"
            " lower(a.name), format_type(a.type, null), a.mode::text"
            " from (select p.oid from pg_proc p join pg_namespace n on n.oid = p.pronamespace"
            " where lower(p.proname) = lower(:Proc) and n.nspname = :Nsp order by p.pronargs desc, p.oid limit 1) f"
            " join pg_proc p on p.oid = f.oid join pg_namespace n on n.oid = p.pronamespace"
            " left join lateral unnest(p.proargnames, coalesce(p.proallargtypes, p.proargtypes::oid[]),"
            " coalesce(p.proargmodes, array_fill('i'::\"char\", array[p.pronargs::int]))) with ordinality a(name, type, mode, "
            "ord)"
            " on true order by a.ord"),
        {{QStringLiteral("Proc"), Variant(m.captured(2)), TFieldType::ftString},
            {QStringLiteral("Nsp"), Variant(nsp), TFieldType::ftString}});
    if (r->RowCount() == 0)
        throw notFound();
    TProcDeclaration d;
    d.CallName = r->Value(0, 0).AsString();
    d.Name = key;
    d.IsProcedure = r->Value(0, 1).AsString() == QLatin1String("p");
    d.ResultType = r->Value(0, 2).AsString();
    for (int i = 0; i < r->RowCount(); ++i) {
        if (r->IsNull(i, 4))
            continue; // no arguments
        const QString mode = r->Value(i, 5).AsString();
        // Mode "t" is a column of a returned table and counts as output; "i" and the variadic "v"
        // fall through to input.
        const db::TParamType kind = mode == QLatin1String("b")         ? db::ptInputOutput
            : mode == QLatin1String("o") || mode == QLatin1String("t") ? db::ptOutput
                                                                       : db::ptInput;
        d.Arguments.push_back({r->IsNull(i, 3) ? QString() : r->Value(i, 3).AsString(), r->Value(i, 4).AsString(), kind});
    }
    // Stored only after a successful read, so a name that was not found is looked up afresh next
    // time.
    known.emplace(key, d);
    return d;
}

std::map<QString, TDeclared> ParametersOf(const TProcDeclaration& AProc)
{
    std::map<QString, TDeclared> params;
    for (const TProcArgument& a : AProc.Arguments) {
        // "v_key_id" becomes "key_id". Unnamed arguments all fall on the empty key, where the last
        // one stays.
        const QString n = a.Name.startsWith(QLatin1String("v_")) ? a.Name.mid(2) : a.Name;
        params[n] = {a.Type, a.Kind != db::ptInput};
    }
    return params;
}

void SetDeclaredParam(TServerStoredProc& AProc, const std::map<QString, TDeclared>& ADeclared, const QString& AName,
    const Variant& AValue, bool ADatesFrom1900)
{
    // AName comes without "@" or "v_"; its letter case does not matter, since the keys are lower
    // case.
    const auto found = ADeclared.find(AName.toLower());
    if (found == ADeclared.end())
        throw EOrmelError(QStringLiteral("Parameter '@%1' not found").arg(AName));
    const TFieldType type = FieldTypeOfDatabaseType(found->second.Type);
    Variant value = ValueFor(type, AValue);
    // Checked after the conversion, so a null stays null: 31.12.1899 is raised to 1.1.1900, while
    // a date held as text passes unchanged.
    if (ADatesFrom1900 && type == TFieldType::ftDateTime && value.Type() == VarType::DateTime
        && value.AsDateTime() < TDateTime::EncodeDate(1900, 1, 1))
        value = Variant(TDateTime::EncodeDate(1900, 1, 1));
    // InOut is also true for a pure output argument, which therefore goes as input-output with the
    // value given.
    if (found->second.InOut)
        AProc.InOut(QLatin1Char('@') + AName, type, value);
    else
        AProc.In(QLatin1Char('@') + AName, type, value);
}

TFieldType FieldTypeOfDatabaseType(const QString& AType)
{
    if (AType == QLatin1String("integer") || AType == QLatin1String("smallint"))
        return TFieldType::ftInteger;
    if (AType == QLatin1String("bigint"))
        return TFieldType::ftLargeint;
    // Compared by prefix, as the timestamps below, since more text may follow: "numeric(18,2)",
    // "timestamp without time zone".
    if (AType.startsWith(QLatin1String("numeric")))
        return TFieldType::ftFMTBcd;
    if (AType == QLatin1String("double precision") || AType == QLatin1String("real"))
        return TFieldType::ftFloat;
    if (AType.startsWith(QLatin1String("timestamp")) || AType == QLatin1String("date"))
        return TFieldType::ftDateTime;
    if (AType == QLatin1String("uuid"))
        return TFieldType::ftGuid;
    if (AType == QLatin1String("boolean"))
        return TFieldType::ftBoolean;
    return TFieldType::ftString;
}

// A floating-point share goes to an exact decimal through its shortest text.
Variant ValueFor(TFieldType AType, const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return Variant::Null();
    if (AType == TFieldType::ftFMTBcd && AValue.Type() == VarType::Double)
        return Variant(DecimalOfDouble(AValue.AsFloat()));
    return AValue;
}

Decimal DecimalOfDouble(double AValue)
{
    Decimal d;
    // The shortest text that reads back as the same double, without an exponent: 0.1 gives "0.1",
    // not 0.1000000000000000055. Text that Decimal cannot parse raises an error.
    if (!Decimal::TryParse(QString::number(AValue, 'f', QLocale::FloatingPointShortest), d))
        throw EOrmelError(QStringLiteral("Число %1 не может быть передано в базу данных").arg(AValue));
    return d;
}

double DoubleOfValue(const Variant& AValue)
{
    // Null and empty become 0, so a caller that must tell them from a real zero has to look before
    // converting.
    if (AValue.IsEmptyOrNull())
        return 0;
    Decimal d;
    if (AValue.TryAsDecimal(d))
        return d.ToString().toDouble();
    return AValue.AsFloat();
}

} // namespace ormel::server

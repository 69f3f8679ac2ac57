/*
 * Keeps a shared table of ten totals columns, each with a caption, a SQL template and run flags,
 * and turns templates into SQL ready to run. Build fills a local table from constants and defaults
 * and swaps it in under GLock; the getters copy entries out under the shared lock and start the
 * build if there was none. GetItogSQL checks the values and fills the placeholders, ItogSQLForRun
 * adapts the text to the server, and the two readers run it. In credit mode columns 1 to 4 bypass
 * the table.
 */
#include "client/services/openers/ItogColumns.h"

#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "shared/ShareKlientServerFunc.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <mutex>
#include <shared_mutex>

namespace ormel::client::services {

namespace {

struct TItogColumn {
    QString Caption;
    QString SQL;
    bool PenaltyRun = false; // the text runs the register's penalty routine, which may write: not read-only
    bool Debt = false; // the text is one line's debt on the date: read with the others in one pass
};

// Must list the same kinds whose KindTemplate text runs UAutoNachPenja: a penalty kind absent here
// would leave PenaltyRun false on PostgreSQL, and its routine would be taken for read-only.
bool IsPenaltyKind(const QString& AKind)
{
    static const QStringList kinds {QStringLiteral("PENJASUM"), QStringLiteral("PENJAONLY"), QStringLiteral("UVONLY"),
        QStringLiteral("PENJASALDOSUM"), QStringLiteral("PENJASALDOSUM4")};
    return kinds.contains(AKind);
}

// Written on the main thread only; the totals thread reads under the shared lock.
std::shared_mutex GLock;
std::array<TItogColumn, 10> GColumns;
bool GBuilt = false;

// The default of columns 1 to 5 in both dialects. The balance line stays a placeholder, so one
// text serves five columns and the caller picks the line through @ForNachStr@.
const QString KDebt = QStringLiteral(
    "Select -1*dbo.UGetDolgOnDat(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@DatStr@,0,@ForNachStr@) As ItogResult");

// Leaves the two penalty sums in @Res1 and @Res2 for the select appended to it; outputs that are
// not needed share @i and @N. The date is dbo.GetTekDate(), so @DatStr@ has no effect on penalty
// columns.
const QString KPenjaBlock = QStringLiteral(
    "Declare @Reestr tinyint, @ForSubjID int, @ForArendaID int, @RDat datetime, @PlatOper_ID int, @User_ID int, @i int,\r\n"
    "  @N numeric(13,2), @Res1 numeric(13,2), @Res2 numeric(13,2), @RDatSum numeric(13,2), @ResStr varchar(4096)\r\n"
    "Select @Reestr = @ReestrIDStr@, @ForSubjID = @SubjIDStr@, @ForArendaID = @ArendaIDStr@, @RDat = dbo.GetTekDate(),\r\n"
    "  @PlatOper_ID = -1, @User_ID = -1\r\n"
    "EXEC [UAutoNachPenja] @ReestrIDStr@,0,@ForSubjID,@ForArendaID,@RDat,@PlatOper_ID,@User_ID,0,@i OUTPUT, @i OUTPUT, @i "
    "OUTPUT,@i OUTPUT,@i OUTPUT,@N OUTPUT ,@N OUTPUT,@ResStr OUTPUT,0,'N',Null,@SpUNPStateIDStr@,@N Output,@N Output,@Res1 "
    "Output, @Res2 Output\r\n");

// The penalty run of the register on today, nothing accrued (v_realnach 0): its sums on the day are the
// estimate. A register may name a routine of its own that keeps scratch tables, so it is not run read-only;
// the reader rolls it back.
const QString KPgPenjaCall = QStringLiteral(
    " From UAutoNachPenja(@ReestrIDStr@,0,@SubjIDStr@,@ArendaIDStr@,Now()::Date,-1,-1,0,0,0,0,0,0,0.0,0.0,''::text,0,'N',"
    "null,@SpUNPStateIDStr@,0.0,0.0,0.0,0.0,null,null,null,null,null,0,null,null)");

QString PenjaSaldoPg()
{
    // Coalesce keeps one null sum from making the whole total null. The leading blank of
    // KPgPenjaCall separates its From from the alias.
    return QStringLiteral("Select -1*(coalesce(V_RDatSumPenja,0) + coalesce(V_RDatSumUV,0) + "
                          "UGetDolgOnDat(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,Now()::Date,0,12) + "
                          "UGetDolgOnDat(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,Now()::Date,0,13)) As ItogResult")
        + KPgPenjaCall;
}

QString PenjaSaldoMs(const QString& AFunc)
{
    // The block has to come first, since the select reads variables declared there. The arg call
    // binds to the select's literal alone and fills both %1 marks.
    return KPenjaBlock
        + QStringLiteral("Select -1*(dbo.%1(@ReestrIDStr@,@ForSubjID,@ForArendaID,@RDat,0,12) + "
                         "dbo.%1(@ReestrIDStr@,@ForSubjID,@ForArendaID,@RDat,0,13) + IsNull(@Res1,0)+IsNull(@Res2,0)) As "
                         "ItogResult")
              .arg(AFunc);
}

// Adds codes 10 and 11 for the period from @BegDatStr@ to the current date; @DatStr@ plays no part
// here.
QString NachOrPlat(const QString& AFunc, bool APg)
{
    if (APg)
        return QStringLiteral("Select %1(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@BegDatStr@,Now()::Date,Null,10) + "
                              "%1(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@BegDatStr@,Now()::Date,Null,11) As ItogResult")
            .arg(AFunc);
    return QStringLiteral("Select dbo.%1(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@BegDatStr@,dbo.GetTekDate(),Null,10) + "
                          "dbo.%1(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@BegDatStr@,dbo.GetTekDate(),Null,11) As ItogResult")
        .arg(AFunc);
}

QString PlanSum(bool APg)
{
    // A nonzero @ArendaIDStr@ takes the plan of that id, zero takes the function for the whole
    // subject.
    const QString t = QStringLiteral("Select Case When @ArendaIDStr@<>0 Then dbo.UGetPlanArSum(@ArendaIDStr@ ,@DatStr@)Else "
                                     "dbo.UGetPlanArSumForSubj(@ReestrIDStr@,@SubjIDStr@,@DatStr@) End As ItogResult");
    return APg ? QString(t).remove(QStringLiteral("dbo.")) : t;
}

// The template of a kind; empty for a kind that is none of them.
QString KindTemplate(const QString& AKind, bool APg)
{
    // Kinds are compared in exact upper case, so the caller trims and upper-cases them first, as
    // Build does.
    if (AKind == QLatin1String("PENJASUM"))
        return APg ? QStringLiteral("Select Coalesce(V_RDatSumPenja,0) + Coalesce(V_RDatSumUV,0)") + KPgPenjaCall
                   : KPenjaBlock + QStringLiteral("Select IsNull(@Res1,0)+IsNull(@Res2,0) As ItogResult");
    if (AKind == QLatin1String("PENJAONLY"))
        return APg ? QStringLiteral("Select Coalesce(V_RDatSumPenja,0)") + KPgPenjaCall
                   : KPenjaBlock + QStringLiteral("Select IsNull(@Res1,0) As ItogResult");
    if (AKind == QLatin1String("UVONLY"))
        return APg ? QStringLiteral("Select Coalesce(V_RDatSumUV,0)") + KPgPenjaCall
                   : KPenjaBlock + QStringLiteral("Select IsNull(@Res2,0) As ItogResult");
    if (AKind == QLatin1String("PENJASALDOSUM"))
        return APg ? PenjaSaldoPg() : PenjaSaldoMs(QStringLiteral("UGetDolgOnDat"));
    if (AKind == QLatin1String("PENJASALDOSUM4"))
        return APg ? PenjaSaldoPg() : PenjaSaldoMs(QStringLiteral("UGetDolgOnDat_FI"));
    if (AKind == QLatin1String("PLANSUM"))
        return PlanSum(APg);
    if (AKind == QLatin1String("NACHSUM"))
        return NachOrPlat(QStringLiteral("UGetNachForPeriod"), APg);
    if (AKind == QLatin1String("PLATSUM"))
        return NachOrPlat(QStringLiteral("UGetPlatForPeriod"), APg);
    // An expression in brackets is wrapped whole: (1+2) gives select (1+2) as ItogResult. This
    // test precedes the comma split, which would tear apart an expression containing commas.
    if (AKind.startsWith(QLatin1Char('(')))
        return QStringLiteral("select ") + AKind + QStringLiteral(" as ItogResult");
    QStringList parts;
    for (const QString& item : AKind.split(QLatin1Char(','))) {
        bool ok = false;
        const int code = item.trimmed().toInt(&ok);
        if (ok)
            parts << QStringLiteral("dbo.UGetDolgOnDat(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@DatStr@,0,%1)").arg(code);
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("select -1 * (") + parts.join(QStringLiteral(" + ")) + QStringLiteral(") as ItogResult");
}

const char* const KDefaultCaptions[]
    = {"Сальдо АП", "Сальдо ПЕ", "Сальдо ФИ", "Сальдо УВ", "Сальдо общ.", "Тек.пеня+УВ", "План. плата"};

void Build(const TConstReader& AReadConst, bool APostgreSQL, bool AItogShowAllNachAP)
{
    // Filled locally, so the constants are read with no lock held and a reader sees either the old
    // table or the complete new one.
    std::array<TItogColumn, 10> columns;
    for (int i = 0; i < 7; ++i)
        columns[std::size_t(i)].Caption = QString::fromUtf8(KDefaultCaptions[i]);
    columns[7].Caption = AItogShowAllNachAP ? QStringLiteral("Всего нач.АП") : QStringLiteral("Нач. с н.г.");
    columns[8].Caption = columns[9].Caption = QStringLiteral("-");
    for (int n = 1; n <= 10; ++n) {
        TItogColumn& c = columns[std::size_t(n - 1)];
        const QString value = AReadConst ? AReadConst(QStringLiteral("ItogShowSaldo_") + QString::number(n)) : QString();
        // A dash changes the caption alone. The second loop still gives columns 1 to 8 a text, so
        // a filled template does not mean that the column is shown.
        if (value == QLatin1String("-"))
            c.Caption = value;
        else if (const int us = value.indexOf(QLatin1Char('_')); us >= 0) {
            // Splits at the first underscore: "План_PLANSUM" gives the caption "План" and the kind
            // PLANSUM. A value with neither a dash alone nor an underscore is ignored and the
            // defaults stay.
            c.Caption = value.left(us);
            const QString kind = value.mid(us + 1).trimmed().toUpper();
            c.SQL = KindTemplate(kind, APostgreSQL);
            c.PenaltyRun = APostgreSQL && IsPenaltyKind(kind);
        }
    }
    // Also serves a column whose kind was not recognised: it keeps the caption from its constant
    // and gets the default text. Columns 9 and 10 have no default, so theirs may stay empty.
    for (int n = 1; n <= 10; ++n) {
        TItogColumn& c = columns[std::size_t(n - 1)];
        if (!c.SQL.isEmpty())
            continue;
        if (n <= 5) {
            c.SQL = KDebt;
            // Marks the default debt text only. A configured list of lines has fixed codes of its
            // own and is read by its own text.
            c.Debt = APostgreSQL;
        } else if (n == 6) {
            c.SQL = KindTemplate(QStringLiteral("PENJASUM"), APostgreSQL);
            c.PenaltyRun = APostgreSQL;
        } else if (n == 7)
            c.SQL = KindTemplate(QStringLiteral("PLANSUM"), APostgreSQL);
        else if (n == 8)
            c.SQL = KindTemplate(QStringLiteral("NACHSUM"), APostgreSQL);
    }
    // Table and flag change under one lock, so a reader that finds GBuilt true also finds a filled
    // table.
    std::unique_lock lock(GLock);
    GColumns = std::move(columns);
    GBuilt = true;
}

Currency ItogCurrency(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return Currency();
    return AValue.Type() == VarType::Double ? Currency::FromDouble(AValue.AsFloat()) : AValue.AsCurrency();
}

// Gives the lock back before returning. A getter must not hold the shared lock while it starts the
// build, because Build takes the same mutex exclusively and the thread would wait for itself.
bool Built()
{
    std::shared_lock lock(GLock);
    return GBuilt;
}

QString CreditTemplate(const QString& AForNach)
{
    auto pair = [](int a, int b) {
        return QStringLiteral("Select -1*dbo.UGetDolgOnDat(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@DatStr@,0,%1) +\r\n       "
                              "-1*dbo.UGetDolgOnDat(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@DatStr@,0,%2)")
            .arg(a)
            .arg(b);
    };
    if (AForNach.trimmed() == QLatin1String("241"))
        return pair(241, 240);
    if (AForNach.trimmed() == QLatin1String("243"))
        return pair(243, 246);
    return QStringLiteral("Select -1*dbo.UGetDolgOnDat(@ReestrIDStr@,@SubjIDStr@,@ArendaIDStr@,@DatStr@,0,@ForNachStr@)");
}

} // namespace

void InitItogSaldoColumns(const TConstReader& AReadConst, bool APostgreSQL, bool AItogShowAllNachAP)
{
    Build(AReadConst, APostgreSQL, AItogShowAllNachAP);
}

void InitItogSaldoColumns()
{
    // Without services the PostgreSQL dialect is assumed.
    const bool pg = !HasServices() || Services().PostgreSQL;
    QStringList names {QStringLiteral("ItogShowAllNachAP")};
    for (int n = 1; n <= 10; ++n)
        names << QStringLiteral("ItogShowSaldo_") + QString::number(n);
    ReadConstsAhead(names);
    // Only an exact Y counts, and it changes just the caption of column 8, not its SQL.
    const bool allNach = ReadConstValue(QStringLiteral("ItogShowAllNachAP"), QStringLiteral("N"), true) == QLatin1String("Y");
    Build([](const QString& AName) { return ReadConstValue(AName); }, pg, allNach);
}

QString GetItogColumnCaption(int AColumn, bool ACreditMode)
{
    static const char* const credit[] = {"Сальдо долг", "Сальдо %", "Сальдо ПЕдлг", "Сальдо ПЕ%"};
    if (AColumn < 1 || AColumn > 10)
        return {};
    // These captions are fixed, so this path neither needs the table nor starts a build.
    if (ACreditMode && AColumn <= 4)
        return QString::fromUtf8(credit[AColumn - 1]);
    if (!Built())
        InitItogSaldoColumns();
    std::shared_lock lock(GLock);
    return GColumns[std::size_t(AColumn - 1)].Caption;
}

bool ResolveRefreshItogThreadPriority()
{
    // A reference into the configuration: the resolved text replaces the user's own, and a later
    // call asks the constant again only if that text is empty or the default wording.
    QString& setting = GlobalInfo().ClientConfig.RefreshItogThreadPriority;
    QString p = setting.trimmed().toUpper();
    if (p.isEmpty() || p == QStringLiteral("ПО УМОЛЧАНИЮ"))
        p = ReadConstValue(QStringLiteral("RefreshItogThreadPriority"), QString(), true).trimmed().toUpper();
    setting = p;
    return true;
}

QString ItogSQLForRun(const QString& ASQL, bool APostgreSQL)
{
    return APostgreSQL ? shared::ConvertDefaultSQLToPostgreSQL(ASQL) : ASQL;
}

bool ItogColumnRunsPenalty(int AColumn, bool ACreditMode)
{
    // Credit columns 1 to 4 run CreditTemplate's text, so the table's flag for the same number
    // would describe another query.
    if (AColumn < 1 || AColumn > 10 || (ACreditMode && AColumn <= 4))
        return false;
    if (!Built())
        InitItogSaldoColumns();
    std::shared_lock lock(GLock);
    return GColumns[std::size_t(AColumn - 1)].PenaltyRun;
}

Currency ReadItogValue(TServerReader& AReader, const QString& ASQL, bool AReadOnly)
{
    // The reader's second argument has the opposite sense of AReadOnly, hence the negation.
    return ItogCurrency(AReader.ReadValue(ASQL, !AReadOnly));
}

bool ItogColumnIsDebt(int AColumn, bool ACreditMode)
{
    if (AColumn < 1 || AColumn > 10 || (ACreditMode && AColumn <= 4))
        return false;
    if (!Built())
        InitItogSaldoColumns();
    std::shared_lock lock(GLock);
    return GColumns[std::size_t(AColumn - 1)].Debt;
}

TItogDebts GetItogDebtsSQL(const QString& AReestrIDStr, const QString& ASubjIDStr, const QString& AArendaIDStr,
    const QString& ADatStr, const std::vector<int>& ALines)
{
    for (const QString* v : {&AReestrIDStr, &ASubjIDStr, &AArendaIDStr, &ADatStr})
        CheckItogPlaceholder(*v);
    TItogDebts r;
    if (ALines.empty())
        return r;
    QStringList lines;
    for (const int line : ALines)
        lines << QString::number(line);
    r.With
        = QStringLiteral("ItogDebts as (select UGetDolgOnDatLines(%1,%2,%3,(%4)::date::timestamp,0,array[%5]::integer[]) as V)")
              .arg(AReestrIDStr, ASubjIDStr, AArendaIDStr, ADatStr, lines.join(QLatin1Char(',')));
    // PostgreSQL arrays count from 1, so the line at index 0 is read as V[1] and Columns keeps the
    // order of ALines.
    for (std::size_t i = 0; i < ALines.size(); ++i)
        r.Columns.push_back(QStringLiteral("select -1*V[%1] from ItogDebts").arg(i + 1));
    return r;
}

std::vector<Currency> ReadItogValues(TServerReader& AReader, const std::vector<QString>& ASQLs, const QString& AWith)
{
    if (ASQLs.empty())
        return {};
    QStringList columns;
    // As a scalar subquery each text may yield one column and at most one row. The line break
    // before the closing bracket keeps a trailing -- comment from swallowing it.
    for (const QString& text : ASQLs)
        columns << QStringLiteral("(") + text.trimmed() + QStringLiteral("\n)");
    const QString sql = (AWith.isEmpty() ? QString() : QStringLiteral("with ") + AWith + QLatin1Char('\n'))
        + QStringLiteral("select ") + columns.join(QStringLiteral(", "));
    const VariantArray row = AReader.ReadRow(sql);
    std::vector<Currency> values;
    // Gives one value per text even if the row is short or empty, so callers can match results to
    // texts by index.
    for (std::size_t i = 0; i < ASQLs.size(); ++i)
        values.push_back(i < row.size() ? ItogCurrency(row[i]) : Currency());
    return values;
}

void CheckItogPlaceholder(const QString& AText)
{
    // Anchored at both ends, so nothing may follow an accepted form: -1 and now()::date pass,
    // while an empty text, null and 1,2 raise.
    static const QRegularExpression allowed(
        QStringLiteral(
            R"(^\s*(-?\d+|'\d{4}-\d{2}-\d{2}'(::(date|timestamp))?|'\d{8}'(::(date|timestamp))?|now\(\)::date|current_date|dbo\.GetTekDate\(\)|GetTekDate\(\))\s*$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!allowed.match(AText).hasMatch())
        throw EOrmelError(QStringLiteral("Недопустимое значение параметра итоговой колонки: ") + AText);
}

QString GetItogColumnSQL(int AColumn, bool ACreditMode, const QString& AForNachStr)
{
    if (AColumn < 1 || AColumn > 10)
        return {};
    if (ACreditMode && AColumn <= 4)
        return CreditTemplate(AForNachStr);
    if (!Built())
        InitItogSaldoColumns();
    std::shared_lock lock(GLock);
    return GColumns[std::size_t(AColumn - 1)].SQL;
}

QString GetItogSQL(int AColumn, const QString& AReestrIDStr, const QString& ASubjIDStr, const QString& AArendaIDStr,
    const QString& ASpUNPStateIDStr, const QString& ADatStr, const QString& ABegDatStr, const QString& AForNachStr,
    bool ACreditMode)
{
    if (AColumn < 1 || AColumn > 10)
        return {};
    // All seven are checked whether or not the template uses them, so even an unused one must be a
    // valid integer or date text.
    for (const QString* v : {&AReestrIDStr, &ASubjIDStr, &AArendaIDStr, &ASpUNPStateIDStr, &ADatStr, &ABegDatStr, &AForNachStr})
        CheckItogPlaceholder(*v);
    QString sql = GetItogColumnSQL(AColumn, ACreditMode, AForNachStr);
    const std::pair<const char*, const QString*> holders[] = {{"@ReestrIDStr@", &AReestrIDStr}, {"@SubjIDStr@", &ASubjIDStr},
        {"@ArendaIDStr@", &AArendaIDStr}, {"@SpUNPStateIDStr@", &ASpUNPStateIDStr}, {"@DatStr@", &ADatStr},
        {"@BegDatStr@", &ABegDatStr}, {"@ForNachStr@", &AForNachStr}};
    // The order of replacement does not matter: @DatStr@ is not found inside @BegDatStr@, which
    // lacks the inner @, and no checked value contains an @ that could form a new placeholder.
    for (const auto& [name, value] : holders)
        sql.replace(QString::fromLatin1(name), *value, Qt::CaseInsensitive);
    return sql;
}

} // namespace ormel::client::services

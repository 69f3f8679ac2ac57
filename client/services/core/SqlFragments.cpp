/*
 * Builds pieces of SQL text, and the small values that go with them: quoted literals, row limits,
 * where conditions, value lists read from a dataset, dates, temporary file names and a passport
 * line. The functions keep no state of their own; the row limits ask the service context for the
 * database kind, and the temporary names take their folder from the global settings. Conditions
 * come back as text for the caller to join, so the helpers that add or cut a joining "and" work on
 * the ends of that text.
 */
#include "client/services/core/SqlFragments.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Services.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"
#include "shared/OrmelBaseDataSet.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace ormel::client::services {

namespace {

// With no context set the answer is PostgreSQL. HasServices must be asked first, because
// Services() raises when there is none.
bool PostgreSQLNow()
{
    return !HasServices() || Services().PostgreSQL;
}

// Looks at the last three characters only, in either case, so callers pass trimmed text: "a=1 and
// " with its space would not match.
bool EndsWithAnd(const QString& AText)
{
    return AText.size() >= 3 && AText.right(3).compare(QLatin1String("AND"), Qt::CaseInsensitive) == 0;
}

} // namespace

// Doubles each inner quote and then wraps the text, so O'Neil becomes 'O''Neil' and an empty text
// becomes ''.
QString SQLQuoted(const QString& AText)
{
    QString t = AText;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Pairs with SQLLimit: for one database kind exactly one of the two is non-empty, so a query can
// carry both, each in its own place.
QString SQLTop(int ACount)
{
    return PostgreSQLNow() ? QString() : QStringLiteral("top %1").arg(ACount);
}

QString SQLLimit(int ACount)
{
    return PostgreSQLNow() ? QStringLiteral("limit %1").arg(ACount) : QString();
}

// A condition that is blank, or already ends in "and", comes back unchanged, so calling this twice
// adds one joiner only.
QString AddAndToWhere(const QString& AWhere)
{
    const QString t = AWhere.trimmed();
    if (t.size() >= 3 && !EndsWithAnd(t))
        return AWhere + QStringLiteral(" And ");
    return AWhere;
}

QString CutTrailingAnd(const QString& AWhere)
{
    const QString t = AWhere.trimmed();
    return EndsWithAnd(t) ? t.left(t.size() - 3) : t;
}

void AppendWhereAndDescription(const QString& ACondition, const QString& ADescription, QString& AWhere, QString& ADescriptionText)
{
    // The parentheses keep an "or" inside one condition from spreading: "(a=1)" plus "b=2 or c=3"
    // gives "(a=1) and (b=2 or c=3)".
    if (!ACondition.trimmed().isEmpty())
        AWhere += (AWhere.isEmpty() ? QString() : QStringLiteral(" and ")) + QLatin1Char('(') + ACondition + QLatin1Char(')');
    if (!ADescription.isEmpty())
        ADescriptionText += (ADescriptionText.isEmpty() ? QString() : QStringLiteral(";  ")) + ADescription;
}

// Walks the whole dataset and joins the field's non-null values, duplicates included. Without
// AKeepPosition, or without an ID field, the cursor is not put back.
QString GetFieldValueList(
    db::TDataSet* ADataSet, const QString& AFieldName, const QString& ASeparator, bool AKeepPosition, TDateTime AToday)
{
    // Tested before the field is looked up, so a missing field raises only when there are rows.
    if (IsDataSetEmpty(ADataSet))
        return {};
    db::TField* f = ADataSet->FindField(AFieldName);
    if (!f)
        throw EOrmelError(
            QStringLiteral("Ошибка получения списка значений поля в наборе данных.\r\nПоле \"%1\" в наборе данных отсутствует.")
                .arg(AFieldName));
    db::TField* beg = ADataSet->FindField(QStringLiteral("BegDat"));
    db::TField* end = ADataSet->FindField(QStringLiteral("EndDat"));
    // Rows are filtered by period only when a date is given and both period fields exist;
    // otherwise each non-null value is listed.
    const bool filter = !IsEmptyDate(AToday) && beg && end;
    const TFieldType t = f->DataType();
    const bool date = t == TFieldType::ftDateTime || t == TFieldType::ftTimeStamp;
    const bool quoted = t == TFieldType::ftString || t == TFieldType::ftMemo || date;
    db::TField* id = ADataSet->FindField(QStringLiteral("ID"));
    // Taken before the loop moves the cursor; finish() uses it to find the row again.
    const Variant keep = AKeepPosition && id ? id->Value() : Variant();
    auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(ADataSet);
    base ? base->DisableControlsAndEvents() : ADataSet->DisableControls();
    QString list;
    // Runs on both the normal and the failing path, so the disabling above is always matched. The
    // row is restored before the controls are enabled, which keeps them from following the walk.
    auto finish = [&] {
        if (AKeepPosition && id && !keep.IsEmpty())
            ADataSet->Locate(QStringLiteral("ID"), keep);
        base ? base->EnableControlsAndEvents() : ADataSet->EnableControls();
    };
    try {
        for (ADataSet->First(); !ADataSet->Eof(); ADataSet->Next()) {
            if (f->IsNull())
                continue;
            if (filter && !DateInPeriod(Variant(AToday), beg->Value(), end->Value()))
                continue;
            // Dates are written without separators and then quoted, for example '20240305'.
            QString v = date ? f->AsDateTime().ToQDateTime().toString(QStringLiteral("yyyyMMdd")) : f->AsString();
            if (quoted)
                v = SQLQuoted(v);
            if (!list.isEmpty())
                list += ASeparator;
            list += v;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return list;
}

// The caller's query must give its table the alias m. For 15 the text starts "(15 in
// (m.MainObj_ID, m.Obj_ID) and m.ID <> 15", which leaves out the object's own row.
QString GetIncludedObjWhere(int AObjID)
{
    const QString id = QString::number(AObjID);
    return QStringLiteral("(") + id + QStringLiteral(" in (m.MainObj_ID, m.Obj_ID) and m.ID <> ") + id
        + QStringLiteral(" and m.SpState_ID in (2,21))");
}

// Returns what follows the first marker line, with line ends rewritten as CRLF. The marker must
// fill its line exactly, apart from case.
QString ExtractFilterParams(const QString& AText)
{
    const QStringList lines = AText.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    const QString marker = QStringLiteral("/* ===========  ПАРАМЕТРЫ ФИЛЬТРАЦИИ ============ */");
    qsizetype at = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].compare(marker, Qt::CaseInsensitive) == 0) {
            at = i;
            break;
        }
    // Also guarantees that the line after the marker exists before it is read below.
    if (at < 0 || at == lines.size() - 1)
        return {};
    qsizetype from = at + 1;
    // A joiner alone on the first line is dropped, so the result starts with the condition itself.
    if (lines[from].trimmed().toUpper() == QLatin1String("AND"))
        ++from;
    QString r;
    for (qsizetype i = from; i < lines.size(); ++i)
        r += lines[i] + QStringLiteral("\r\n");
    return r;
}

// Null bounds count as open and both ends are included. Alias m with 5 March 2024, when that is
// not today, gives ('20240305' BetWeen IsNull(m.BegDat,'19000101') And
// IsNull(m.EndDat,'20790101')).
QString GetPeriodCondSQL(const QString& AAlias, bool AWithAnd, TDateTime ADate, TDateTime AToday)
{
    if (IsEmptyDate(ADate))
        return {};
    // Only the day parts are compared, so any time today selects the server's function instead of
    // a literal.
    const QString date = ADate.DateOf().Value() == AToday.DateOf().Value()
        ? QStringLiteral("dbo.GetTekDate()")
        : QLatin1Char('\'') + ADate.ToQDateTime().toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'');
    return (AWithAnd ? QStringLiteral(" And ") : QString()) + QLatin1Char('(') + date + QStringLiteral(" BetWeen IsNull(")
        + AAlias + QStringLiteral(".BegDat,'19000101') And IsNull(") + AAlias + QStringLiteral(".EndDat,'20790101'))");
}

// Clips a day past the month's end: 2023, 2, 31 gives 28 February. The month must be 1 to 12,
// since an invalid one has no days to clip to.
TDateTime EncodeDateClipped(int AYear, int AMonth, int ADay)
{
    const int last = QDate(AYear, AMonth, 1).daysInMonth();
    return TDateTime::EncodeDate(AYear, AMonth, std::min(ADay, last));
}

// Makes the folder if needed but not the file; the random UUID is what keeps names apart. "txt"
// and ".txt" give the same extension.
QString MakeTempFileName(const QString& AExt, const QString& AFolder)
{
    try {
        QString ext = AExt;
        if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
            ext.prepend(QLatin1Char('.'));
        QString folder = AFolder.isEmpty() ? GlobalInfo().Dirs.TempDir : AFolder;
        if (folder.isEmpty())
            folder = QDir::tempPath();
        if (!QDir().mkpath(folder))
            throw EOrmelError(QStringLiteral("Ошибка создания каталога \"%1\"").arg(folder));
        return QDir(folder).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ext);
    } catch (const std::exception& e) {
        throw EOrmelError(QStringLiteral("Ошибка при создании имени временного файла!\r\n\r\n") + QString::fromUtf8(e.what()));
    }
}

int32_t FileSizeByName(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл \"%1\"").arg(AFileName));
    return int32_t(f.size());
}

// The line is built in a local and assigned last, so when reading a field throws a standard
// exception, AText keeps its former value and the caller sees no error.
void GetPaspStr(db::TDataSet* APasp, QString& AText)
{
    try {
        // A missing field and a null one both read as empty, which leaves out the optional parts
        // together with their labels.
        auto text = [&](const char* AName) {
            const db::TField* f = APasp->FindField(QString::fromLatin1(AName));
            return f && !f->IsNull() ? f->AsString().trimmed() : QString();
        };
        QString r = text("PaspType");
        if (const QString ser = text("PaspSer"); !ser.isEmpty())
            r += QStringLiteral(" серия ") + ser;
        if (const QString num = text("PaspNum"); !num.isEmpty())
            r += QStringLiteral(" номер ") + num;
        if (const db::TField* dat = APasp->FindField(QStringLiteral("PaspDat")); dat && !dat->IsNull())
            r += QStringLiteral(" выдан ") + dat->AsDateTime().DateOf().ToString();
        r += QLatin1Char(' ') + text("PaspOrg");
        if (const QString code = text("PaspOrgCode"); !code.isEmpty())
            r += QStringLiteral(" (") + code + QLatin1Char(')');
        AText = r;
    } catch (const std::exception&) {
    }
}

int32_t GetNPFormSubjTypeID(int)
{
    return 1;
}

} // namespace ormel::client::services

/*
 * Answers reads of system constants from a cache in two parts: a dataset holds the rows, and
 * ConstIndex maps upper-cased names to the same values for quick look-up. A read opens the cache,
 * tries the index, and on a miss calls GetConst and stores the raw answer in both. The float and
 * list readers are built on ReadConstValue and share that cache.
 */
#include "client/services/core/Constants.h"

#include "client/services/core/Services.h"

#include <QLocale>

namespace ormel::client::services {

namespace {

// Opens the cache dataset when needed and rebuilds the index when its size differs from the row
// count. That comparison is the only test, so a row and its index entry must be added and removed
// together.
db::TDataSet& Cache()
{
    TClientServices& svc = Services();
    if (!svc.ConstCache)
        svc.ConstCache = &svc.DataSets().DataSet(QStringLiteral("CacheConstMDS"));
    db::TDataSet& ds = *svc.ConstCache;
    if (!ds.Active())
        ds.Open();
    // the dataset is the cache; the index follows it
    if (svc.ConstIndex.size() != ds.RecordCount()) {
        svc.ConstIndex.clear();
        db::TField& name = ds.FieldByName(QStringLiteral("WorkName"));
        db::TField& val = ds.FieldByName(QStringLiteral("Val"));
        for (ds.First(); !ds.Eof(); ds.Next())
            svc.ConstIndex.insert(name.AsString().toUpper(), val.AsString());
    }
    return ds;
}

// Adds to both parts at once, keeping the sizes equal so that the next Cache call does not rebuild
// the index.
void Keep(db::TDataSet& ACache, const QString& AWorkName, const QString& AValue)
{
    ACache.AppendRecord({Variant(AWorkName), Variant(AValue)});
    Services().ConstIndex.insert(AWorkName.toUpper(), AValue);
}

VariantArray GetConstArgs(const QString& AWorkName)
{
    return {Variant(AWorkName), Variant(QString())};
}

} // namespace

void ReadConstsAhead(const QStringList& AWorkNames)
{
    db::TDataSet& cache = Cache();
    QStringList names;
    std::vector<VariantArray> args;
    // Names differing just in case share one index key; keeping both would give two rows for one
    // entry and a rebuild on each Cache call.
    for (const QString& name : AWorkNames)
        if (!Services().ConstIndex.contains(name.toUpper()) && !names.contains(name, Qt::CaseInsensitive)) {
            names << name;
            args.push_back(GetConstArgs(name));
        }
    // AAt is the position in args, which was filled in step with names.
    CallsAhead(QStringLiteral("GetConst"), args,
        [&](size_t AAt, const Variant& AValue) { Keep(cache, names[static_cast<qsizetype>(AAt)], AValue.AsString()); });
}

QString ReadConstValue(const QString& AWorkName, const QString& ADefault, bool AUpperCase)
{
    QString result = ADefault;
    auto finish = [&] {
        if (result.isEmpty())
            result = ADefault;
        if (AUpperCase)
            result = QLocale().toUpper(result);
    };
    try {
        db::TDataSet& cache = Cache();
        QHash<QString, QString>& index = Services().ConstIndex;
        const QString key = AWorkName.toUpper();
        // A kept empty answer is a hit too, so an empty constant is not asked for again.
        if (auto it = index.constFind(key); it != index.constEnd()) {
            result = *it;
        } else {
            // the raw answer is kept: each reader applies its own default
            result = Services().AppServer().Call(QStringLiteral("GetConst"), AWorkName, QString()).AsString();
            Keep(cache, AWorkName, result);
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return result;
}

double GetConstFloat(const QString& AWorkName, double ADefault)
{
    QString text = ReadConstValue(AWorkName, QString(), false).trimmed();
    if (text.isEmpty())
        return ADefault;
    const QLocale locale;
    const QString sep = locale.decimalPoint();
    // Either mark becomes the locale's own, so "1.234,5" ends up with two decimal marks and is
    // refused.
    text.replace(QLatin1Char('.'), sep).replace(QLatin1Char(','), sep);
    bool ok = false;
    const double v = locale.toDouble(text, &ok);
    if (ok)
        return v;
    ShowError(
        QStringLiteral("Не удалось получить значение константы \"%1\"\r\nПо умолчанию использовано значение \"%2\".\r\n\r\n%3")
            .arg(AWorkName, locale.toString(ADefault), QStringLiteral("\"%1\" is not a valid floating point value").arg(text)));
    return ADefault;
}

bool GetConstStrings(QStringList& AItems, const QString& AWorkName, bool AUpperCase)
{
    AItems.clear();
    const QString text = ReadConstValue(AWorkName, QString(), AUpperCase);
    QString piece;
    for (const QChar c : text) {
        if (c == QLatin1Char('|')) {
            AItems << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    // "|" alone gives one empty item, and an empty constant gives an empty list.
    if (!piece.isEmpty())
        AItems << piece;
    return true;
}

void ClearConstCache()
{
    db::TDataSet& cache = Cache();
    cache.First();
    while (!cache.IsEmpty())
        cache.Delete();
    Services().ConstIndex.clear();
}

} // namespace ormel::client::services

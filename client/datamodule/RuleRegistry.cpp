/*
 * Keeps handlers by name and a list of bindings, and turns the bindings into closures on live
 * datasets. Registration comes first: Handler and FieldHandler fill the two tables, then On and
 * OnChange accept only names already in them, so a misspelt name raises at binding time, not when
 * an event fires. Hook and HookDataSet read this state without changing it, so one registry can
 * serve several sets of datasets, each with its own environment.
 */
#include "client/datamodule/RuleRegistry.h"

#include "core/OrmelError.h"

#include <algorithm>

namespace ormel::client::datasets {

namespace {

// Gives the address of the event slot, so the caller can assign to it. The switch names every
// enumerator; a new event kind needs its case here, or binding it ends in the null below.
db::TDataSetNotifyEvent* EventOf(db::TDataSet& ADataSet, TDataSetEventKind AEvent)
{
    switch (AEvent) {
    case deBeforeOpen: return &ADataSet.BeforeOpen;
    case deAfterOpen: return &ADataSet.AfterOpen;
    case deBeforeInsert: return &ADataSet.BeforeInsert;
    case deAfterInsert: return &ADataSet.AfterInsert;
    case deBeforeEdit: return &ADataSet.BeforeEdit;
    case deBeforePost: return &ADataSet.BeforePost;
    case deAfterPost: return &ADataSet.AfterPost;
    case deBeforeDelete: return &ADataSet.BeforeDelete;
    case deAfterDelete: return &ADataSet.AfterDelete;
    case deBeforeScroll: return &ADataSet.BeforeScroll;
    case deAfterScroll: return &ADataSet.AfterScroll;
    case deOnCalcFields: return &ADataSet.OnCalcFields;
    case deOnNewRecord: return &ADataSet.OnNewRecord;
    }
    return nullptr;
}

[[noreturn]] void Fault(const QString& AText)
{
    throw EOrmelError(AText);
}

} // namespace

void TRuleRegistry::Handler(const char* AName, TDataSetRule ARule)
{
    // emplace leaves an existing entry untouched, so after the error the first function is still
    // the registered one.
    if (!FRules.emplace(QString::fromLatin1(AName), ARule).second)
        Fault(QStringLiteral("Обработчик %1 уже зарегистрирован").arg(QLatin1String(AName)));
}

void TRuleRegistry::FieldHandler(const char* AName, TFieldRule ARule)
{
    if (!FFieldRules.emplace(QString::fromLatin1(AName), ARule).second)
        Fault(QStringLiteral("Обработчик %1 уже зарегистрирован").arg(QLatin1String(AName)));
}

TDataSetRule TRuleRegistry::FindHandler(const QString& AName) const
{
    auto it = FRules.find(AName);
    return it == FRules.end() ? nullptr : it->second;
}

void TRuleRegistry::On(const char* ADataSet, TDataSetEventKind AEvent, const char* AHandler)
{
    const QString ds = QString::fromLatin1(ADataSet), h = QString::fromLatin1(AHandler);
    if (!FRules.count(h))
        Fault(QStringLiteral("Обработчик %1 не зарегистрирован").arg(h));
    if (!FindDataSetRow(ds))
        Fault(QStringLiteral("Набор данных %1 не найден").arg(ds));
    // Field bindings are skipped because they carry deBeforePost as a mere filler, which would
    // otherwise clash with a real BeforePost binding of the same dataset.
    for (const TBinding& b : FBindings)
        if (b.Field.isEmpty() && b.Event == AEvent && b.DataSet == ds)
            Fault(QStringLiteral("Событие набора данных %1 уже назначено").arg(ds));
    FBindings.push_back({ds, AEvent, QString(), h});
}

void TRuleRegistry::OnChange(const char* ADataSet, const char* AField, const char* AHandler)
{
    const QString ds = QString::fromLatin1(ADataSet), f = QString::fromLatin1(AField), h = QString::fromLatin1(AHandler);
    if (!FFieldRules.count(h))
        Fault(QStringLiteral("Обработчик %1 не зарегистрирован").arg(h));
    for (const TBinding& b : FBindings)
        if (b.DataSet == ds && db::SameName(b.Field, f))
            Fault(QStringLiteral("Событие поля %1.%2 уже назначено").arg(ds, f));
    FBindings.push_back({ds, deBeforePost, f, h});
}

void TRuleRegistry::Hook(TCatalogueDataSets& ASets, TRuleEnvironment& AEnv) const
{
    // HookDataSet walks the whole binding list itself, so each dataset name is passed to it once,
    // in order of first appearance.
    std::vector<QString> done;
    for (const TBinding& b : FBindings) {
        if (std::find(done.begin(), done.end(), b.DataSet) != done.end())
            continue;
        done.push_back(b.DataSet);
        HookDataSet(AEnv, ASets.DataSet(b.DataSet));
    }
}

void TRuleRegistry::HookDataSet(TRuleEnvironment& AEnv, db::TDataSet& ADataSet) const
{
    for (const TBinding& b : FBindings) {
        if (!db::SameName(b.DataSet, ADataSet.Name()))
            continue;
        if (b.Field.isEmpty()) {
            // The rule is copied into the closure but the environment is held by reference: it
            // must outlive the events assigned here.
            TDataSetRule rule = FRules.at(b.Handler);
            *EventOf(ADataSet, b.Event) = [rule, &AEnv](db::TDataSet& d) { rule(AEnv, d); };
        } else {
            // a working copy may lack a field its dataset binds
            TFieldRule rule = FFieldRules.at(b.Handler);
            if (db::TField* f = ADataSet.FindField(b.Field))
                f->OnChange = [rule, &AEnv](db::TField& AField) { rule(AEnv, AField); };
        }
    }
}

} // namespace ormel::client::datasets

/*
 * Collects named handlers and their bindings, then turns each binding into a callback on a dataset
 * event or a field change. A handler must be registered before a binding names it; because that is
 * checked at binding time, Hook can look handlers up directly. The callbacks keep a reference to
 * the environment, so it must outlive them.
 */
#include "client/startup/datasets/rules/RuleRegistry.h"

#include "core/OrmelError.h"

namespace ormel::client::datasets {

namespace {

db::TDataSetNotifyEvent* EventOf(db::TDataSet& ds, TDataSetEventKind e)
{
    switch (e) {
    case deBeforeOpen: return &ds.BeforeOpen;
    case deAfterOpen: return &ds.AfterOpen;
    case deBeforeInsert: return &ds.BeforeInsert;
    case deAfterInsert: return &ds.AfterInsert;
    case deBeforeEdit: return &ds.BeforeEdit;
    case deBeforePost: return &ds.BeforePost;
    case deAfterPost: return &ds.AfterPost;
    case deBeforeDelete: return &ds.BeforeDelete;
    case deAfterDelete: return &ds.AfterDelete;
    case deBeforeScroll: return &ds.BeforeScroll;
    case deAfterScroll: return &ds.AfterScroll;
    case deOnCalcFields: return &ds.OnCalcFields;
    case deOnNewRecord: return &ds.OnNewRecord;
    }
    // Reached only by a kind without a case above. Hook dereferences the result unchecked, so a
    // new event kind needs its case here.
    return nullptr;
}

[[noreturn]] void Fault(const QString& text)
{
    throw EOrmelError(text);
}

} // namespace

void TRuleRegistry::Handler(const char* name, TDataSetRule rule)
{
    // Dataset and field handlers live in separate maps, so a name must be unique only within its
    // own kind.
    if (!FRules.emplace(QString::fromLatin1(name), rule).second)
        Fault(QStringLiteral("Обработчик %1 уже зарегистрирован").arg(QLatin1String(name)));
}

void TRuleRegistry::FieldHandler(const char* name, TFieldRule rule)
{
    if (!FFieldRules.emplace(QString::fromLatin1(name), rule).second)
        Fault(QStringLiteral("Обработчик %1 уже зарегистрирован").arg(QLatin1String(name)));
}

TDataSetRule TRuleRegistry::FindHandler(const QString& name) const
{
    auto it = FRules.find(name);
    return it == FRules.end() ? nullptr : it->second;
}

void TRuleRegistry::On(const char* dataSet, TDataSetEventKind event, const char* handler)
{
    const QString ds = QString::fromLatin1(dataSet), h = QString::fromLatin1(handler);
    if (!FRules.count(h))
        Fault(QStringLiteral("Обработчик %1 не зарегистрирован").arg(h));
    if (!FindDataSetRow(ds))
        Fault(QStringLiteral("Набор данных %1 не найден").arg(ds));
    // Hook assigns the event, so a second binding would silently replace the first; it is refused
    // here instead. Field bindings are passed over, as their event kind has no meaning.
    for (const TBinding& b : FBindings)
        if (b.Field.isEmpty() && b.Event == event && b.DataSet == ds)
            Fault(QStringLiteral("Событие набора данных %1 уже назначено").arg(ds));
    FBindings.push_back({ds, event, QString(), h});
}

void TRuleRegistry::OnChange(const char* dataSet, const char* field, const char* handler)
{
    const QString ds = QString::fromLatin1(dataSet), f = QString::fromLatin1(field), h = QString::fromLatin1(handler);
    if (!FFieldRules.count(h))
        Fault(QStringLiteral("Обработчик %1 не зарегистрирован").arg(h));
    for (const TBinding& b : FBindings)
        if (b.DataSet == ds && db::SameName(b.Field, f))
            Fault(QStringLiteral("Событие поля %1.%2 уже назначено").arg(ds, f));
    // The event kind is only a filler: Hook goes by the non-empty field name and never reads it.
    FBindings.push_back({ds, deBeforePost, f, h});
}

void TRuleRegistry::Hook(TRuleEnvironment& env) const
{
    for (const TBinding& b : FBindings) {
        db::TDataSet& ds = env.DataSets.DataSet(b.DataSet);
        if (b.Field.isEmpty()) {
            // The function pointer is copied into the callback, so the callback doesn't depend on
            // the registry afterwards; the environment is captured by reference.
            TDataSetRule rule = FRules.at(b.Handler);
            *EventOf(ds, b.Event) = [rule, &env](db::TDataSet& d) { rule(env, d); };
        } else {
            TFieldRule rule = FFieldRules.at(b.Handler);
            ds.FieldByName(b.Field).OnChange = [rule, &env](db::TField& f) { rule(env, f); };
        }
    }
}

// An area that binds another area's handler has to be registered after it. Running this twice on
// one registry raises on the first repeated name.
void RegisterAllRules(TRuleRegistry& registry)
{
    RegisterAdminRules(registry);
    RegisterDisplayTextRules(registry);
    RegisterObjectCalcRules(registry);
    RegisterObjectDetailRules(registry);
    RegisterAuctionRules(registry);
    RegisterClaimRules(registry);
    RegisterPaymentRules(registry);
    RegisterLandControlRules(registry);
}

} // namespace ormel::client::datasets

/*
 * Binds handlers to interface members and calls them by name. A typed Bind finds the member with
 * ResolveForBind, compares types in CheckSignature and passes a wrapped handler to Store. Invoke
 * finds the member by name and kind, checks the argument count and calls that wrapper, which
 * converts the values with ConvertArg. FHandlers runs parallel to the description's member list
 * and positions come from pointer differences, so that list must stay in place and a member passed
 * in must be an element of it.
 */
#include "rpc/Dispatcher.h"

#include <limits>

namespace ormel::rpc {

namespace detail {

namespace {

template <typename T> bool convertRanged(const Variant& v, T& r)
{
    // Read as int64 first so that the range is tested before the cast: 300 for a uint8_t is
    // refused, where a bare cast would give 44.
    int64_t i;
    if (v.IsNull() || !v.TryAsInt64(i) || i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
        return false;
    r = static_cast<T>(i);
    return true;
}

} // namespace

bool ConvertArg(const Variant& v, QString& r)
{
    if (v.IsNull() || v.IsArray())
        return false;
    r = v.AsString();
    return true;
}

bool ConvertArg(const Variant& v, int32_t& r)
{
    return !v.IsNull() && v.TryAsInteger(r);
}
bool ConvertArg(const Variant& v, int16_t& r)
{
    return convertRanged(v, r);
}
bool ConvertArg(const Variant& v, int8_t& r)
{
    return convertRanged(v, r);
}
bool ConvertArg(const Variant& v, uint8_t& r)
{
    return convertRanged(v, r);
}
bool ConvertArg(const Variant& v, double& r)
{
    return !v.IsNull() && v.TryAsFloat(r);
}
bool ConvertArg(const Variant& v, TDateTime& r)
{
    return !v.IsNull() && v.TryAsDateTime(r);
}
bool ConvertArg(const Variant& v, bool& r)
{
    return !v.IsNull() && v.TryAsBoolean(r);
}

bool ConvertArg(const Variant& v, Variant& r)
{
    r = v;
    return true;
}

bool ConvertArg(const Variant& v, TArgType type, Variant& r)
{
    // The argument only picks the type and serves as the buffer; r is written after success alone.
    // For Int16 the value 40000 is out of range, so r keeps its old content.
    auto as = [&]<typename T>(T value) {
        if (!ConvertArg(v, value))
            return false;
        r = Variant(value);
        return true;
    };
    switch (type) {
    case TArgType::Text: return as(QString());
    case TArgType::Int32:
    case TArgType::Int: return as(int32_t {});
    case TArgType::Int16: return as(int16_t {});
    case TArgType::Int8: return as(int8_t {});
    case TArgType::UInt8: return as(uint8_t {});
    case TArgType::Double: return as(double {});
    case TArgType::Date: return as(TDateTime {});
    case TArgType::Bool: return as(bool {});
    case TArgType::Variant: r = v; return true;
    }
    return false;
}

} // namespace detail

namespace {

// "метода Login", "свойства UserName": the member as the messages name it.
QString memberOf(const TMemberDesc& m)
{
    return (m.IsProperty() ? QStringLiteral("свойства %1") : QStringLiteral("метода %1")).arg(m.QName());
}

// "Аргумент 2 (Password) метода Login"; in mid-sentence with a small letter.
QString argOf(const TMemberDesc& m, std::size_t index, bool midSentence = false)
{
    const TArgDesc& a = m.Args[index];
    if (a.Name.empty())
        return (midSentence ? QStringLiteral("значение %1") : QStringLiteral("Значение %1")).arg(memberOf(m));
    // The number fills %1 first, then the two-string form fills %2 and %3 in one pass, so a
    // percent sign in a name is not taken for a marker.
    return (midSentence ? QStringLiteral("аргумент %1 (%2) %3") : QStringLiteral("Аргумент %1 (%2) %3"))
        .arg(index + 1)
        .arg(QString::fromLatin1(a.Name.data(), static_cast<qsizetype>(a.Name.size())), memberOf(m));
}

QString callKindName(TMemberKind k)
{
    switch (k) {
    case TMemberKind::Method: return QStringLiteral("метод");
    case TMemberKind::PropertyRead: return QStringLiteral("чтение свойства");
    case TMemberKind::PropertyWrite: return QStringLiteral("запись свойства");
    case TMemberKind::PropertyReadWrite: return QStringLiteral("свойство");
    }
    return {};
}

[[noreturn]] void throwUnknownName(const QString& name)
{
    throw ERpcError(TRpcErrorKind::UnknownMember, QStringLiteral("Неизвестное имя \"%1\"").arg(name));
}

} // namespace

// LoadArg calls this before the handler runs, so OutArgs is still empty. The text gives the
// value's type and not its content.
[[noreturn]] void detail::ThrowArgError(const TMemberDesc& m, std::size_t index, const Variant& value)
{
    throw ERpcError(TRpcErrorKind::BadArguments,
        QStringLiteral("%1 сервера приложений: значение типа %2 нельзя преобразовать в %3")
            .arg(argOf(m, index), value.TypeName(), ArgTypeName(m.Args[index].Type)));
}

// The description is held by reference and must outlive the dispatcher. Each member gets an empty
// slot here, which States reports as NotBuilt until Store fills it.
TDispatcher::TDispatcher(const TInterfaceDesc& desc)
    : FDesc(desc)
    , FHandlers(desc.Members().size())
{
}

const TMemberDesc& TDispatcher::ResolveForBind(const QString& name, std::optional<TMemberKind> kind, std::size_t paramCount) const
{
    const std::vector<const TMemberDesc*> entries = FDesc.FindByName(name);
    if (entries.empty())
        throw EOrmelError(QStringLiteral("Нельзя привязать обработчик: в интерфейсе %1 нет члена %2")
                              .arg(QString::fromLatin1(FDesc.Name().data(), static_cast<qsizetype>(FDesc.Name().size())), name));
    for (const TMemberDesc* m : entries) {
        // A given kind must match exactly. Without one, a sole entry is taken whatever its count,
        // and CheckSignature then reports a wrong count with both numbers. Among several entries
        // the count decides: for a property with read and write entries, a handler with one
        // parameter gets the write.
        if (kind ? m->Kind == *kind : (entries.size() == 1 || m->Args.size() == paramCount))
            return *m;
    }
    throw EOrmelError(QStringLiteral("Нельзя привязать обработчик: член %1 не поддерживает %2")
                          .arg(entries.front()->QName(), kind ? callKindName(*kind) : QStringLiteral("такой вызов")));
}

void TDispatcher::CheckSignature(
    const TMemberDesc& m, std::span<const detail::TParamInfo> params, std::optional<TArgType> result) const
{
    // This always throws, so later checks may rely on earlier ones: the loop indexes m.Args only
    // after the counts agree.
    auto refuse = [&](const QString& why) {
        throw EOrmelError(QStringLiteral("Обработчик %1 не соответствует интерфейсу: %2").arg(memberOf(m), why));
    };
    if (params.size() != m.Args.size())
        refuse(QStringLiteral("параметров %1, а аргументов %2").arg(params.size()).arg(m.Args.size()));
    for (std::size_t i = 0; i < params.size(); ++i) {
        const TArgDesc& a = m.Args[i];
        const QString what = argOf(m, i, true);
        // An int32_t parameter always reports Int32, so plain equality would refuse it for an Int
        // argument.
        if (!SameArgType(params[i].Type, a.Type))
            refuse(QStringLiteral("%1 имеет тип %2, а параметр %3").arg(what, ArgTypeName(a.Type), ArgTypeName(params[i].Type)));
        // A var or out argument taken by value would lose what the handler writes; an in argument
        // taken by reference would accept writes that StoreArg never sends back.
        const bool byRef = a.Direction != TArgDirection::In;
        if (byRef && !params[i].ByRef)
            refuse(QStringLiteral("%1 (%2) должен приниматься неконстантной ссылкой").arg(what, ArgDirectionName(a.Direction)));
        if (!byRef && params[i].ByRef)
            refuse(QStringLiteral("%1 (in) должен приниматься значением или константной ссылкой").arg(what));
    }
    if (result.has_value() != m.Result.has_value() || (result && !SameArgType(*result, *m.Result)))
        refuse(QStringLiteral("результат %1, а обработчик возвращает %2")
                   .arg(m.Result ? ArgTypeName(*m.Result) : QStringLiteral("отсутствует"),
                       result ? ArgTypeName(*result) : QStringLiteral("void")));
}

void TDispatcher::NoteTarget(const std::type_info& type, const TMemberDesc& m)
{
    // The first handler with an object sets the class, and later ones must name exactly that
    // class, not a base or derived one. The type_info objects are compared by value, since their
    // addresses may differ between libraries.
    if (FTargetType && *FTargetType != type)
        throw EOrmelError(QStringLiteral("Обработчик %1 не соответствует интерфейсу: он принимает объект другого класса, чем "
                                         "остальные обработчики")
                              .arg(memberOf(m)));
    FTargetType = &type;
}

void TDispatcher::ThrowWrongTarget(const TMemberDesc& m)
{
    throw EOrmelError(QStringLiteral("Обработчик %1 вызван без объекта того класса, для которого он привязан").arg(memberOf(m)));
}

void TDispatcher::Store(const TMemberDesc& m, THandler handler)
{
    const std::size_t i = static_cast<std::size_t>(&m - FDesc.Members().data());
    if (FHandlers[i])
        throw EOrmelError(QStringLiteral("Обработчик %1 уже привязан").arg(memberOf(m)));
    FHandlers[i] = std::move(handler);
}

bool TDispatcher::IsBound(const TMemberDesc& member) const
{
    const std::size_t i = static_cast<std::size_t>(&member - FDesc.Members().data());
    return i < FHandlers.size() && static_cast<bool>(FHandlers[i]);
}

std::vector<TMemberState> TDispatcher::States() const
{
    std::vector<TMemberState> r;
    r.reserve(FHandlers.size());
    // Member points into the description's own list, so the returned states must not outlive it.
    for (std::size_t i = 0; i < FHandlers.size(); ++i)
        r.push_back({&FDesc.Members()[i], FHandlers[i] ? TBindState::Bound : TBindState::NotBuilt});
    return r;
}

TCallResult TDispatcher::Invoke(const QString& name, const std::vector<Variant>& args, TMemberKind kind) const
{
    // If the handler throws, r is lost with its out arguments; callers that need them pass their
    // own result.
    TCallResult r;
    Invoke(name, args, kind, r);
    return r;
}

void TDispatcher::Invoke(
    const TCallTarget& target, const QString& name, const std::vector<Variant>& args, TMemberKind kind, TCallResult& result) const
{
    // Cleared before any check, so a refused call leaves nothing of an earlier one in a reused
    // result.
    result = {};
    const TMemberDesc* m = FDesc.Find(name, kind);
    if (!m) {
        // The call has already failed; this lookup by name alone only chooses between the unknown,
        // read-only and wrong-kind messages.
        const std::vector<const TMemberDesc*> entries = FDesc.FindByName(name);
        if (entries.empty())
            throwUnknownName(name);
        if (kind == TMemberKind::PropertyWrite && entries.front()->Kind == TMemberKind::PropertyRead)
            throw ERpcError(TRpcErrorKind::UnknownMember,
                QStringLiteral("Свойство %1 сервера приложений доступно только для чтения").arg(entries.front()->QName()));
        throw ERpcError(TRpcErrorKind::UnknownMember,
            QStringLiteral("Член %1 сервера приложений нельзя вызвать как %2").arg(entries.front()->QName(), callKindName(kind)));
    }
    // The typed wrapper reads args[I] without a bounds check, so the counts must agree first. Out
    // arguments need a place too, though LoadArg skips their value.
    if (args.size() != m->Args.size())
        throw ERpcError(TRpcErrorKind::BadArguments,
            QStringLiteral("Неверное число аргументов %1 сервера приложений: передано %2, ожидается %3")
                .arg(memberOf(*m))
                .arg(args.size())
                .arg(m->Args.size()));
    const THandler& h = FHandlers[static_cast<std::size_t>(m - FDesc.Members().data())];
    // Calling an empty std::function would throw std::bad_function_call, which names no member. As
    // the count is checked earlier, an unbound member called with too few arguments gives
    // BadArguments, not NotBuilt.
    if (!h)
        throw ERpcError(TRpcErrorKind::NotBuilt,
            m->IsProperty() ? QStringLiteral("Свойство %1 сервера приложений не реализовано").arg(m->QName())
                            : QStringLiteral("Метод %1 сервера приложений не реализован").arg(m->QName()));
    h(target, args, result);
}

} // namespace ormel::rpc

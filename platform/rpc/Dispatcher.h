#pragma once
// Late-bound calls of a remote interface: handlers with typed parameters are bound to the members of an
// interface description and called by member name with variant arguments.
//
//   TDispatcher d(IDMInterface());
//   d.Bind("CheckUserPassword", [&](const QString& user, const QString& password, QString& errStr) -> int32_t {...});
//   TCallResult r = d.Invoke("CheckUserPassword", {"ivanov", "secret", QString()});
//   // r.Result: the status; r.OutArgs: {errStr}
//
// A handler's parameters follow the member's arguments in order: an in argument as a value or a const
// reference, a var or out argument as a non-const reference. Each wire type has one parameter type:
// text QString, int32/int int32_t, int16 int16_t, int8 int8_t, uint8 uint8_t, double double,
// date TDateTime, bool bool, variant ormel::Variant. Bind checks the handler against the member and
// refuses one that does not match, so a wrong handler fails when the dispatcher is built, not when called.
//
// A dispatcher built once for many objects (one data module per connection) binds handlers whose first
// parameter is the object the call is made on, and is invoked on that object:
//
//   d.Bind("CheckConnect", [](TDM& dm) -> int32_t { return dm.CheckConnect(); });
//   d.Bind("Connect", &TDM::Connect);              // a member function: the object is its first parameter
//   d.Invoke(dm, "CheckConnect", {}, TMemberKind::Method, result);
//
// A first parameter that is a non-const reference to a class other than the wire types is that object;
// every such handler of one dispatcher takes the same class.
#include "core/OrmelError.h"
#include "rpc/InterfaceDesc.h"
#include "rpc/RpcError.h"

#include <array>
#include <functional>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace ormel::rpc {

struct TCallResult {
    Variant Result; // empty for a member without a result
    std::vector<Variant> OutArgs; // the var and out arguments after the call, in argument order
};

enum class TBindState : uint8_t {
    Bound,
    NotBuilt, // no handler yet: a call fails naming the member
};

struct TMemberState {
    const TMemberDesc* Member;
    TBindState State;
};

namespace detail {

template <typename T> struct TArgTraits; // the wire type of a parameter type; undefined for others
template <> struct TArgTraits<QString> {
    static constexpr TArgType Type = TArgType::Text;
};
template <> struct TArgTraits<int32_t> {
    static constexpr TArgType Type = TArgType::Int32;
};
template <> struct TArgTraits<int16_t> {
    static constexpr TArgType Type = TArgType::Int16;
};
template <> struct TArgTraits<int8_t> {
    static constexpr TArgType Type = TArgType::Int8;
};
template <> struct TArgTraits<uint8_t> {
    static constexpr TArgType Type = TArgType::UInt8;
};
template <> struct TArgTraits<double> {
    static constexpr TArgType Type = TArgType::Double;
};
template <> struct TArgTraits<TDateTime> {
    static constexpr TArgType Type = TArgType::Date;
};
template <> struct TArgTraits<bool> {
    static constexpr TArgType Type = TArgType::Bool;
};
template <> struct TArgTraits<Variant> {
    static constexpr TArgType Type = TArgType::Variant;
};

template <typename T>
concept CWireType = requires
{
    TArgTraits<T>::Type;
};

// Wire value to parameter; false when the value does not convert (a null converts only to variant).
bool ConvertArg(const Variant& v, QString& r);
bool ConvertArg(const Variant& v, int32_t& r);
bool ConvertArg(const Variant& v, int16_t& r);
bool ConvertArg(const Variant& v, int8_t& r);
bool ConvertArg(const Variant& v, uint8_t& r);
bool ConvertArg(const Variant& v, double& r);
bool ConvertArg(const Variant& v, TDateTime& r);
bool ConvertArg(const Variant& v, bool& r);
bool ConvertArg(const Variant& v, Variant& r);
// The same for a type known only at run time: the value in the kind its parameter type holds.
bool ConvertArg(const Variant& v, TArgType type, Variant& r);

struct TParamInfo {
    TArgType Type;
    bool ByRef; // a non-const lvalue reference: what a var or out argument needs
};

template <typename P> constexpr TParamInfo ParamInfo()
{
    using T = std::remove_cvref_t<P>;
    static_assert(CWireType<T>, "a handler parameter must be one of the wire types");
    static_assert(!std::is_rvalue_reference_v<P>, "a handler parameter cannot be an rvalue reference");
    return {TArgTraits<T>::Type, std::is_lvalue_reference_v<P> && !std::is_const_v<std::remove_reference_t<P>>};
}

template <typename R> constexpr std::optional<TArgType> ResultInfo()
{
    if constexpr (std::is_void_v<R>) {
        return std::nullopt;
    } else {
        static_assert(CWireType<std::remove_cvref_t<R>>, "a handler result must be void or one of the wire types");
        return TArgTraits<std::remove_cvref_t<R>>::Type;
    }
}

template <typename... A> struct TTypeList {
};

template <typename F> struct TCallableTraits : TCallableTraits<decltype(&F::operator())> {
};
template <typename R, typename... A> struct TCallableTraits<R (*)(A...)> {
    using Result = R;
    using Params = TTypeList<A...>;
};
template <typename R, typename... A> struct TCallableTraits<R (*)(A...) noexcept> : TCallableTraits<R (*)(A...)> {
};
template <typename C, typename R, typename... A> struct TCallableTraits<R (C::*)(A...)> : TCallableTraits<R (*)(A...)> {
    using Class = C;
};
template <typename C, typename R, typename... A> struct TCallableTraits<R (C::*)(A...) const> : TCallableTraits<R (*)(A...)> {
    using Class = C;
};
template <typename C, typename R, typename... A> struct TCallableTraits<R (C::*)(A...) noexcept> : TCallableTraits<R (*)(A...)> {
    using Class = C;
};
template <typename C, typename R, typename... A>
struct TCallableTraits<R (C::*)(A...) const noexcept> : TCallableTraits<R (*)(A...)> {
    using Class = C;
};

// Splits a handler's parameters into the object the call is made on (void when there is none) and the
// member's arguments.
template <typename... A> struct TTargetSplit {
    using Target = void;
    using Args = TTypeList<A...>;
};
template <typename P0, typename... A>
requires(
    std::is_lvalue_reference_v<
        P0> && !std::is_const_v<std::remove_reference_t<P0>> && std::is_class_v<std::remove_cvref_t<P0>> && !CWireType<std::remove_cvref_t<P0>>) struct
    TTargetSplit<P0, A...> {
    using Target = std::remove_reference_t<P0>;
    using Args = TTypeList<A...>;
};
template <typename L> struct TSplitOf;
template <typename... A> struct TSplitOf<TTypeList<A...>> : TTargetSplit<A...> {
};

[[noreturn]] void ThrowArgError(const TMemberDesc& m, std::size_t index, const Variant& value);

template <typename T> void LoadArg(const TMemberDesc& m, std::size_t index, const Variant& value, T& param)
{
    if (m.Args[index].Direction == TArgDirection::Out)
        return; // only written by the handler; it starts from the type's zero
    if (!ConvertArg(value, param))
        ThrowArgError(m, index, value);
}

template <typename T> void StoreArg(const TMemberDesc& m, std::size_t index, const T& param, std::vector<Variant>& out)
{
    if (m.Args[index].Direction != TArgDirection::In)
        out.emplace_back(param);
}

} // namespace detail

// The object a call is made on, for handlers bound with one; empty for the others.
struct TCallTarget {
    void* Object = nullptr;
    const std::type_info* Type = nullptr;

    template <typename C> static TCallTarget Of(C& object) { return {&object, &typeid(C)}; }
};

class TDispatcher {
public:
    using THandler = std::function<void(const TCallTarget& target, const std::vector<Variant>& args, TCallResult& result)>;

    explicit TDispatcher(const TInterfaceDesc& desc);

    const TInterfaceDesc& Interface() const { return FDesc; }

    // Binds a handler to the member of the name. For a property with both accessors the handler's
    // parameters choose: none binds the read, one the write (the object the call is made on not counted).
    template <typename F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>>) void Bind(const QString& name, F&& handler)
    {
        BindCallable(name, std::nullopt, std::forward<F>(handler));
    }
    template <typename F> void Bind(const QString& name, TMemberKind kind, F&& handler)
    {
        BindCallable(name, kind, std::forward<F>(handler));
    }
    // A member function of an object that outlives the dispatcher.
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    void Bind(const QString& name, C* object, M method)
    {
        BindMethod(name, object, method, typename detail::TCallableTraits<M>::Params {});
    }
    // A member function of the object the call is made on.
    template <typename M>
    requires std::is_member_function_pointer_v<M>
    void Bind(const QString& name, M method) { BindTargetMethod(name, method, typename detail::TCallableTraits<M>::Params {}); }
    // A handler that takes the arguments as they came, for binders that serve members from rows of a
    // table and check them against the member themselves. Refuses only an unknown or bound member.
    template <typename C>
    void BindRaw(
        const TMemberDesc& member, std::function<void(C& target, const std::vector<Variant>& args, TCallResult& result)> handler)
    {
        NoteTarget(typeid(C), member);
        Store(
            member, [h = std::move(handler), &member](const TCallTarget& t, const std::vector<Variant>& args, TCallResult& res) {
                h(TargetOf<C>(t, member), args, res);
            });
    }

    // Calls the member: a method, or with the kind a property read or write (a method call also
    // reads a property). Raises EOrmelError for an unknown name, a wrong argument count, an argument
    // that does not convert and a member without a handler; an exception of the handler passes
    // through unchanged.
    TCallResult Invoke(const QString& name, const std::vector<Variant>& args, TMemberKind kind = TMemberKind::Method) const;
    // The same; when the handler fails, result still carries what it had written into its var and
    // out arguments, which the caller's variables keep. A call refused before the handler ran leaves
    // OutArgs empty: the caller's variables stay as they were.
    void Invoke(const QString& name, const std::vector<Variant>& args, TMemberKind kind, TCallResult& result) const
    {
        Invoke(TCallTarget {}, name, args, kind, result);
    }
    // On the object handlers bound with one are given; a handler that needs an object of another class
    // (or one when none is given) refuses the call.
    void Invoke(const TCallTarget& target, const QString& name, const std::vector<Variant>& args, TMemberKind kind,
        TCallResult& result) const;
    template <typename C>
    requires(std::is_class_v<C> && !std::is_same_v<std::remove_cv_t<C>, TCallTarget>) void Invoke(
        C& target, const QString& name, const std::vector<Variant>& args, TMemberKind kind, TCallResult& result) const
    {
        Invoke(TCallTarget::Of(target), name, args, kind, result);
    }

    bool IsBound(const TMemberDesc& member) const;
    // Every member in interface order with whether it has a handler.
    std::vector<TMemberState> States() const;

private:
    const TInterfaceDesc& FDesc;
    std::vector<THandler> FHandlers; // by member position
    const std::type_info* FTargetType = nullptr; // the class the handlers with an object take

    const TMemberDesc& ResolveForBind(const QString& name, std::optional<TMemberKind> kind, std::size_t paramCount) const;
    void CheckSignature(const TMemberDesc& m, std::span<const detail::TParamInfo> params, std::optional<TArgType> result) const;
    void Store(const TMemberDesc& m, THandler handler);
    // Every handler with an object takes the same class.
    void NoteTarget(const std::type_info& type, const TMemberDesc& m);
    [[noreturn]] static void ThrowWrongTarget(const TMemberDesc& m);

    template <typename C> static C& TargetOf(const TCallTarget& t, const TMemberDesc& m)
    {
        if (!t.Object || !t.Type || *t.Type != typeid(C))
            ThrowWrongTarget(m);
        return *static_cast<C*>(t.Object);
    }

    template <typename F> void BindCallable(const QString& name, std::optional<TMemberKind> kind, F&& f)
    {
        using Traits = detail::TCallableTraits<std::decay_t<F>>;
        using Split = detail::TSplitOf<typename Traits::Params>;
        BindTyped<typename Traits::Result, typename Split::Target>(name, kind, std::forward<F>(f), typename Split::Args {});
    }

    template <typename C, typename M, typename... A>
    void BindMethod(const QString& name, C* object, M method, detail::TTypeList<A...>)
    {
        using R = typename detail::TCallableTraits<M>::Result;
        BindTyped<R, void>(
            name, std::nullopt, [object, method](A... a) -> R { return (object->*method)(std::forward<A>(a)...); },
            detail::TTypeList<A...> {});
    }

    template <typename M, typename... A> void BindTargetMethod(const QString& name, M method, detail::TTypeList<A...>)
    {
        using R = typename detail::TCallableTraits<M>::Result;
        using C = typename detail::TCallableTraits<M>::Class;
        BindTyped<R, C>(
            name, std::nullopt, [method](C& c, A... a) -> R { return (c.*method)(std::forward<A>(a)...); },
            detail::TTypeList<A...> {});
    }

    template <typename R, typename C, typename F, typename... A>
    void BindTyped(const QString& name, std::optional<TMemberKind> kind, F&& f, detail::TTypeList<A...>)
    {
        const std::array<detail::TParamInfo, sizeof...(A)> params {detail::ParamInfo<A>()...};
        const TMemberDesc& m = ResolveForBind(name, kind, params.size());
        CheckSignature(m, params, detail::ResultInfo<R>());
        if constexpr (!std::is_void_v<C>)
            NoteTarget(typeid(C), m);
        Store(m,
            [f = std::decay_t<F>(std::forward<F>(f)), &m](
                const TCallTarget& t, const std::vector<Variant>& args, TCallResult& res) mutable {
                std::tuple<std::remove_cvref_t<A>...> vals;
                auto load = [&]<std::size_t... I>(std::index_sequence<I...>)
                {
                    (detail::LoadArg(m, I, args[I], std::get<I>(vals)), ...);
                };
                auto collect = [&]<std::size_t... I>(std::index_sequence<I...>)
                {
                    res.OutArgs.clear();
                    (detail::StoreArg(m, I, std::get<I>(vals), res.OutArgs), ...);
                };
                load(std::index_sequence_for<A...> {});
                auto call = [&] {
                    if constexpr (std::is_void_v<C>)
                        return std::apply(f, vals);
                    else
                        return std::apply([&](auto&... a) { return f(TargetOf<C>(t, m), a...); }, vals);
                };
                try {
                    if constexpr (std::is_void_v<R>)
                        call();
                    else
                        res.Result = Variant(call());
                } catch (...) {
                    collect(std::index_sequence_for<A...> {});
                    throw;
                }
                collect(std::index_sequence_for<A...> {});
            });
    }
};

} // namespace ormel::rpc

#pragma once
// A window registers itself with the contract it fills, in one line beside its class:
//
//   ORMEL_REGISTER_WINDOW(TLandCardFrm, &TLandCardFrm::Init);
//   ORMEL_REGISTER_WINDOW_ENTRY(TCardFrm, "FirstInit", &TCardFrm::FirstInit);
//
// The member's parameters are checked against the row of the window contract table (WindowContracts.h)
// when the client starts (CheckWindowRegistrations): their number and each type (bool, int, double,
// QString, TDateTime, Variant, a pointer to a dataset). A registration that does not match stops the
// start naming the window and its contract, as a wrong member binding stops ormhost; so does a row of the
// table that no window registered, by class and entry (an entry is a window of its own). A window that
// matches is opened through the service layer's openers with its arguments by name, and its member is
// called with them typed.
#include "client/services/core/WindowContracts.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/DateTime.h"
#include "db/DataSet.h"
#include "ui/OrmelForm.h"

#include <QStringList>
#include <memory>
#include <tuple>
#include <type_traits>

namespace ormel::client::forms {

namespace detail {

template <typename T> struct TWindowParam; // undefined for a type a contract cannot carry
template <> struct TWindowParam<bool> {
    static constexpr services::TWindowArgType Type = services::TWindowArgType::Bool;
    static bool From(const Variant& v) { return !v.IsEmptyOrNull() && v.AsBoolean(); }
};
template <> struct TWindowParam<int> {
    static constexpr services::TWindowArgType Type = services::TWindowArgType::Int;
    static int From(const Variant& v) { return v.IsEmptyOrNull() ? 0 : v.AsInteger(); }
};
template <> struct TWindowParam<double> {
    static constexpr services::TWindowArgType Type = services::TWindowArgType::Double;
    static double From(const Variant& v) { return v.IsEmptyOrNull() ? 0.0 : v.AsFloat(); }
};
template <> struct TWindowParam<QString> {
    static constexpr services::TWindowArgType Type = services::TWindowArgType::Text;
    static QString From(const Variant& v) { return v.IsEmptyOrNull() ? QString() : v.AsString(); }
};
template <> struct TWindowParam<TDateTime> {
    static constexpr services::TWindowArgType Type = services::TWindowArgType::Date;
    static TDateTime From(const Variant& v) { return v.IsEmptyOrNull() ? TDateTime() : v.AsDateTime(); }
};
template <> struct TWindowParam<Variant> {
    static constexpr services::TWindowArgType Type = services::TWindowArgType::Value;
    static Variant From(const Variant& v) { return v; }
};
template <typename T> using TBare = std::remove_cvref_t<T>;

template <typename T>
constexpr bool IsDataSetParam
    = std::is_pointer_v<TBare<T>>&& std::is_base_of_v<db::TDataSet, std::remove_cv_t<std::remove_pointer_t<TBare<T>>>>;

template <typename TMember> struct TMemberTraits;
template <typename TForm, typename... TArgs> struct TMemberTraits<bool (TForm::*)(TArgs...)> {
    using Form = TForm;
    static std::vector<services::TWindowArgType> Types()
    {
        std::vector<services::TWindowArgType> r;
        (r.push_back(TypeOf<TArgs>()), ...);
        return r;
    }
    template <typename T> static constexpr services::TWindowArgType TypeOf()
    {
        if constexpr (IsDataSetParam<T>)
            return services::TWindowArgType::DataSet;
        else
            return TWindowParam<TBare<T>>::Type;
    }
    // The values in order (the entry's name, when it has one, already taken off) and the datasets in order.
    static bool Call(TForm& AForm, bool (TForm::*AMember)(TArgs...), const VariantArray& AValues,
        const std::vector<db::TDataSet*>& ADataSets, size_t AFirstValue)
    {
        size_t v = AFirstValue, d = 0;
        [[maybe_unused]] auto next = [&]<typename T>(std::type_identity<T>) -> TBare<T> {
            if constexpr (IsDataSetParam<T>) {
                db::TDataSet* ds = d < ADataSets.size() ? ADataSets[d] : nullptr;
                ++d;
                return dynamic_cast<TBare<T>>(ds);
            } else {
                const Variant value = v < AValues.size() ? AValues[v] : Variant();
                ++v;
                return TWindowParam<TBare<T>>::From(value);
            }
        };
        // braced initialisation keeps the order of the arguments
        std::tuple<TBare<TArgs>...> args {next(std::type_identity<TArgs>())...};
        return std::apply([&](auto&... a) { return (AForm.*AMember)(a...); }, args);
    }
};

} // namespace detail

// The registrations made at start, checked against the contracts.
struct TWindowRegistrationInfo {
    QString ClassName, Entry;
    std::vector<services::TWindowArgType> Types;
};
void AddWindowRegistration(TWindowRegistrationInfo AInfo);
const std::vector<TWindowRegistrationInfo>& WindowRegistrations();
// The problems of the registrations, one line each ("TLandCardFrm: …"); empty when all match.
QStringList WindowRegistrationProblems(const std::vector<TWindowRegistrationInfo>& ARegistrations);
// The contracts no registration fills, one line each naming the window and its entry
// ("Окно "TCardFrm.FirstInit" описано в таблице окон, но не зарегистрировано"); empty when every row has its window.
QStringList UnregisteredWindowContracts(const std::vector<TWindowRegistrationInfo>& ARegistrations);
// Raises with the problems of both: a registration that does not match its contract and a contract that no
// window registered. The client's start calls it before the main window is made, over the registrations of
// the whole program (every subsystem is linked whole), so an opener's window or entry that nothing registers
// stops the start of the program and of every test that starts its main window.
void CheckWindowRegistrations();

// The window behind the service layer's opener: made, initialised through its member, shown modally.
template <typename TForm, typename TMember> class TRegisteredWindow : public services::IServiceWindow {
public:
    TRegisteredWindow(TMember AMember, bool AEntryFirst)
        : FForm(std::make_unique<TForm>())
        , FMember(AMember)
        , FEntryFirst(AEntryFirst)
    {
    }
    bool Init(const VariantArray& AArgs, const std::vector<db::TDataSet*>& ADataSets) override
    {
        return detail::TMemberTraits<TMember>::Call(*FForm, FMember, AArgs, ADataSets, FEntryFirst ? 1 : 0);
    }
    int ShowModal() override { return FForm->ShowModal(); }
    QWidget* Widget() override { return FForm.get(); }
    // What the opener reads after the window closed (StartFlag): the form's own answer, when it has one.
    Variant Value(const QString& AName) override
    {
        if constexpr (requires(TForm & f) { f.WindowValue(AName); })
            return FForm->WindowValue(AName);
        else if constexpr (requires(TForm & f) { f.Value(AName); })
            return FForm->Value(AName);
        else
            return Variant();
    }
    TForm& Form() { return *FForm; }

private:
    std::unique_ptr<TForm> FForm;
    TMember FMember;
    bool FEntryFirst;
};

template <typename TMember> struct TWindowRegistration {
    using TForm = typename detail::TMemberTraits<TMember>::Form;
    TWindowRegistration(const char* AClass, const char* AEntry, TMember AMember)
    {
        const QString cls = QString::fromLatin1(AClass), entry = QString::fromLatin1(AEntry);
        AddWindowRegistration({cls, entry, detail::TMemberTraits<TMember>::Types()});
        const services::TWindowContract* row = services::FindWindowContract(cls, entry);
        const bool entryFirst = row && row->EntryFirst;
        const QString key = entry.isEmpty() ? cls : cls + QLatin1Char('.') + entry;
        services::RegisterServiceWindow(key, [AMember, entryFirst]() -> std::unique_ptr<services::IServiceWindow> {
            return std::make_unique<TRegisteredWindow<TForm, TMember>>(AMember, entryFirst);
        });
    }
};

#define ORMEL_REGISTER_WINDOW(AClass, AMember)                                                                                   \
    static const ::ormel::client::forms::TWindowRegistration<decltype(AMember)> ormelWindowRegistration_##AClass(                \
        #AClass, "", AMember)
#define ORMEL_REGISTER_WINDOW_ENTRY(AClass, AEntry, AMember)                                                                     \
    static const ::ormel::client::forms::TWindowRegistration<decltype(AMember)> ormelWindowRegistration_##AClass##_entry(        \
        #AClass, AEntry, AMember)

} // namespace ormel::client::forms

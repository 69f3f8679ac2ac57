/*
 * Lets a window keep answering questions about itself through its own form. A static registration
 * object, built from the form class name and a member of the form, adds the window's entry and a
 * factory to the kit; the factory later makes a window whose Value is forwarded to the form's
 * WindowValue, so the form decides which names it answers.
 */
#pragma once
// A registered window whose opener reads members after it closed (StartFlag): the registration of
// the window kit, with the form's own Value answering.
#include "client/forms/WindowRegistration.h"

namespace ormel::client::reports {

template <typename TForm, typename TMember> class TValuedWindow : public forms::TRegisteredWindow<TForm, TMember> {
public:
    using forms::TRegisteredWindow<TForm, TMember>::TRegisteredWindow;
    Variant Value(const QString& AName) override { return this->Form().WindowValue(AName); }
};

template <typename TMember> struct TValuedWindowRegistration {
    using TForm = typename forms::detail::TMemberTraits<TMember>::Form;
    TValuedWindowRegistration(const char* AClass, TMember AMember)
    {
        const QString cls = QString::fromLatin1(AClass);
        forms::AddWindowRegistration({cls, QString(), forms::detail::TMemberTraits<TMember>::Types()});
        services::RegisterServiceWindow(cls, [AMember]() -> std::unique_ptr<services::IServiceWindow> {
            return std::make_unique<TValuedWindow<TForm, TMember>>(AMember, false);
        });
    }
};

// AClass is both pasted into the variable's name and turned into the registered text, so it must
// be one plain identifier, used once per scope.
#define ORMEL_REGISTER_VALUED_WINDOW(AClass, AMember)                                                                            \
    static const ::ormel::client::reports::TValuedWindowRegistration<decltype(AMember)> ormelWindowRegistration_##AClass(        \
        #AClass, AMember)

} // namespace ormel::client::reports

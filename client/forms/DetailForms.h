#pragma once
// The registry of the detail forms a card embeds or floats, by class: how a form is made and whether it
// serves a card. A detail form registers itself beside its class:
//
//   ORMEL_REGISTER_DETAIL_FORM(T_KatZemFrm);
//
// The aliases that name a class (the card's dock layouts) are the program's docking registry; a card
// that declares a sub-form or a dock panel names its class here.
#include <QString>
#include <functional>

class QWidget;

namespace ormel::ui {
class TOrmelCustomCardForm;
class TOrmelCustomForm;
} // namespace ormel::ui

namespace ormel::client::forms {

using TDetailFormFactory = std::function<ui::TOrmelCustomForm*(QWidget* AOwner)>;
using TDetailFormAvailable = std::function<bool(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)>;

void RegisterDetailFormClass(const QString& AClass, TDetailFormFactory AFactory, TDetailFormAvailable AAvailable = {});
void UnregisterDetailFormClass(const QString& AClass);
bool DetailFormClassRegistered(const QString& AClass);
// Whether the class serves the card (a class without its own test serves every card).
bool DetailFormAvailable(const QString& AClass, ui::TOrmelCustomCardForm& ACard, const QString& AAlias);
// A form of the class owned by AOwner; raises "Форма с псевдонимом "<alias>" не обнаружена в списке
// зарегистрированных классов." for a class nobody registered.
ui::TOrmelCustomForm* CreateDetailFormOf(const QString& AClass, const QString& AAlias, QWidget* AOwner);
// The same form put into a page's panel, not yet shown: an embedded-form panel makes it itself (the form takes
// the card's register); into another panel it is laid as AOwner's.
ui::TOrmelCustomForm* EmbedDetailFormOf(const QString& AClass, const QString& AAlias, QWidget* APanel, QWidget* AOwner);

// A class serves only some cards when it has `static bool FormAvailable(TOrmelCustomCardForm&, const QString&)`.
template <typename TForm> struct TDetailFormRegistration {
    explicit TDetailFormRegistration(const char* AClass)
    {
        TDetailFormAvailable available;
        if constexpr (requires(ui::TOrmelCustomCardForm & c, const QString& a) { TForm::FormAvailable(c, a); })
            available
                = [](ui::TOrmelCustomCardForm& ACard, const QString& AAlias) { return TForm::FormAvailable(ACard, AAlias); };
        RegisterDetailFormClass(
            QString::fromLatin1(AClass), [](QWidget* AOwner) -> ui::TOrmelCustomForm* { return new TForm(AOwner); },
            std::move(available));
    }
};

#define ORMEL_REGISTER_DETAIL_FORM(AClass)                                                                                       \
    static const ::ormel::client::forms::TDetailFormRegistration<AClass> ormelDetailFormRegistration_##AClass(#AClass)

} // namespace ormel::client::forms

/*
 * Keeps one program-wide table from class name to form factory and optional availability test, and
 * makes detail forms from it. Embedding gets its form through CreateDetailFormOf in either kind of
 * panel, so a missing class raises the same error there.
 */
#include "client/forms/DetailForms.h"
#include "client/forms/DetailFormRegistry.h"

#include "core/OrmelError.h"
#include "ui/OrmelCardForm.h"

#include <QHash>
#include <QVBoxLayout>

namespace ormel::client::forms {

namespace {

TDetailFormClassRegistry& Classes()
{
    // Made on the first call, so registrations run by static objects of other units find it ready
    // whatever their order.
    static TDetailFormClassRegistry c;
    return c;
}

} // namespace

void RegisterDetailFormClass(const QString& AClass, TDetailFormFactory AFactory, TDetailFormAvailable AAvailable)
{
    // A second registration under the same name replaces the first, its availability test
    // included.
    Classes().insert(AClass, {std::move(AFactory), std::move(AAvailable)});
}

void UnregisterDetailFormClass(const QString& AClass)
{
    Classes().remove(AClass);
}

TDetailFormClassRegistry SavedDetailFormClasses()
{
    return Classes();
}

void RestoreDetailFormClasses(const TDetailFormClassRegistry& ARegistry)
{
    Classes() = ARegistry;
}

bool DetailFormClassRegistered(const QString& AClass)
{
    return Classes().contains(AClass);
}

bool DetailFormAvailable(const QString& AClass, ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
{
    const auto it = Classes().constFind(AClass);
    // An unregistered class also counts as available, so true does not promise that
    // CreateDetailFormOf will succeed.
    return it == Classes().constEnd() || !it->Available || it->Available(ACard, AAlias);
}

ui::TOrmelCustomForm* CreateDetailFormOf(const QString& AClass, const QString& AAlias, QWidget* AOwner)
{
    const auto it = Classes().constFind(AClass);
    if (it == Classes().constEnd() || !it->Factory)
        throw EOrmelError(
            QStringLiteral("Форма с псевдонимом \"%1\" не обнаружена в списке зарегистрированных классов.").arg(AAlias));
    return it->Factory(AOwner);
}

ui::TOrmelCustomForm* EmbedDetailFormOf(const QString& AClass, const QString& AAlias, QWidget* APanel, QWidget* AOwner)
{
    if (auto* host = dynamic_cast<ui::TOrmelEmbeddedFormPanel*>(APanel)) {
        ui::TOrmelCustomForm* form = nullptr;
        // The panel chooses the parent here; AOwner is not used.
        host->CreateEmbeddedForm(
            form, [&](QWidget* AParent) -> QWidget* { return CreateDetailFormOf(AClass, AAlias, AParent); }, false);
        return form;
    }
    ui::TOrmelCustomForm* form = CreateDetailFormOf(AClass, AAlias, AOwner);
    if (APanel) {
        form->Embed();
        if (!APanel->layout())
            new QVBoxLayout(APanel);
        APanel->layout()->setContentsMargins(0, 0, 0, 0);
        // The layout reparents the form to APanel, which then deletes it; without a panel it stays
        // with AOwner.
        APanel->layout()->addWidget(form);
    }
    return form;
}

} // namespace ormel::client::forms

/*
 * Collects the window registrations made during static initialisation and compares them with the
 * window contract table in both directions. The two comparing functions take the list as an
 * argument and return texts; only CheckWindowRegistrations reads the collected list and raises. It
 * has to run after the registrations are made, since a window added later is not compared.
 */
#include "client/forms/WindowRegistration.h"

#include "core/OrmelError.h"

#include <algorithm>

namespace ormel::client::forms {

namespace {

std::vector<TWindowRegistrationInfo>& Registrations()
{
    // A local static is built on first use, so registering objects in other source files can add
    // to it whatever order they are initialised in.
    static std::vector<TWindowRegistrationInfo> r;
    return r;
}

QString TypesText(const std::vector<services::TWindowArgType>& ATypes)
{
    QStringList r;
    for (services::TWindowArgType t : ATypes)
        r << services::WindowArgTypeName(t);
    return r.join(QStringLiteral(", "));
}

} // namespace

void AddWindowRegistration(TWindowRegistrationInfo AInfo)
{
    Registrations().push_back(std::move(AInfo));
}

const std::vector<TWindowRegistrationInfo>& WindowRegistrations()
{
    return Registrations();
}

QStringList WindowRegistrationProblems(const std::vector<TWindowRegistrationInfo>& ARegistrations)
{
    QStringList problems;
    for (const TWindowRegistrationInfo& r : ARegistrations) {
        const QString title = r.Entry.isEmpty() ? r.ClassName : r.ClassName + QLatin1Char('.') + r.Entry;
        const services::TWindowContract* c = services::FindWindowContract(r.ClassName, r.Entry);
        if (!c) {
            problems << QStringLiteral("Окно \"%1\" зарегистрировано, но не описано в таблице окон").arg(title);
            continue;
        }
        std::vector<services::TWindowArgType> expected;
        for (const services::TWindowArgDesc& a : c->Args)
            expected.push_back(a.Type);
        // Number, order and type must all agree: (int, bool) against a contract of (bool, int) is
        // a problem.
        if (expected != r.Types)
            problems << QStringLiteral("Окно \"%1\": Init (%2) не совпадает с описанием \"%3\" (%4)")
                            .arg(title, TypesText(r.Types), c->Title(), TypesText(expected));
    }
    return problems;
}

QStringList UnregisteredWindowContracts(const std::vector<TWindowRegistrationInfo>& ARegistrations)
{
    QStringList missing;
    for (const services::TWindowContract& c : services::WindowContracts()) {
        const QString cls = QString::fromLatin1(c.ClassName), entry = QString::fromLatin1(c.Entry);
        const bool registered = std::any_of(ARegistrations.begin(), ARegistrations.end(), [&](const TWindowRegistrationInfo& r) {
            // The class is matched without regard to case, the entry exactly, so "firstinit" does
            // not fill "FirstInit".
            return r.ClassName.compare(cls, Qt::CaseInsensitive) == 0 && r.Entry == entry;
        });
        if (!registered)
            missing << QStringLiteral("Окно \"%1\" описано в таблице окон, но не зарегистрировано").arg(c.Title());
    }
    return missing;
}

void CheckWindowRegistrations()
{
    // Both lists are joined before raising, so one start reports every mismatch together.
    const QStringList problems
        = WindowRegistrationProblems(WindowRegistrations()) + UnregisteredWindowContracts(WindowRegistrations());
    if (!problems.isEmpty())
        throw EOrmelError(problems.join(QStringLiteral("\r\n")));
}

} // namespace ormel::client::forms

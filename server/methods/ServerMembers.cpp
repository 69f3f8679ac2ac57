/*
 * Builds the dispatcher for the remote interface by passing one object through a list of binders,
 * each adding its own members. A binding error stops the build, so the caller gets a fully
 * processed dispatcher or an exception.
 */
#include "server/methods/ServerMembers.h"

#include "shared/interface/IDMInterface.h"

#include <array>

namespace ormel::server {

namespace {

// A new group of members takes effect only once its binder is listed here.
constexpr TMemberBinder kBinders[] {
    BindModuleMembers,
    BindSessionMembers,
    BindSettingsMembers,
    BindRoutineMembers,
    BindLoginMembers,
    BindApplyMembers,
    BindLookupMembers,
    BindDataMembers,
    BindNotificationMembers,
    BindLeaseSumMembers,
    BindLeaseNumberMembers,
    BindLeaseChainMembers,
    BindObjectMembers,
    BindSubjectMembers,
    BindCloseInfoMembers,
    BindOuterCallMembers,
    BindMassOperMembers,
    BindServiceMembers,
    BindPaymentRunMembers,
    BindPaymentMembers,
    BindDebtMembers,
    BindReportMembers,
    BindFileBodyMembers,
    BindImportMembers,
};

} // namespace

std::span<const TMemberBinder> ServerMemberBinders()
{
    // The array has static storage, so the span never dangles.
    return kBinders;
}

std::unique_ptr<rpc::TDispatcher> BuildServerDispatcher(std::span<const TMemberBinder> ABinders)
{
    auto d = std::make_unique<rpc::TDispatcher>(rpc::IDMInterface());
    try {
        for (TMemberBinder bind : ABinders)
            bind(*d);
    } catch (const EOrmelError& e) {
        // Only EOrmelError gets the startup text around its message; other exceptions pass through
        // unchanged.
        throw EOrmelError(
            QStringLiteral("Сервер не может быть запущен: ошибка привязки членов интерфейса IDM. %1").arg(e.Message()));
    }
    return d;
}

} // namespace ormel::server

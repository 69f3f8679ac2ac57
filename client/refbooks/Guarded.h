#pragma once
// A button's or an event's handler run so that a refusal (EAbort) ends it quietly and any other error
// is shown in the error box, instead of leaving through the event loop.
#include "client/services/core/Services.h"
#include "core/OrmelError.h"

namespace ormel::client::refbooks {

template <typename F> void Guarded(F&& AHandler)
{
    try {
        AHandler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::refbooks

#include "server/handlers/UpdateHandlers.h"

#include "server/handlers/AdmUsersHandlers.h"

namespace ormel::server {

namespace {

// Reference books whose handler only stamps the change: the kit's steps come with it.
constexpr TGenericHandlerRow kGenericHandlers[] = {
    {"SpStateProvBeforeUpdateRecord", "SpState", {}},
};

bool Same(const char* A, const QString& B)
{
    return B.compare(QLatin1String(A), Qt::CaseInsensitive) == 0;
}

} // namespace

// The handlers written as code, one file per area.
constexpr TCodeHandlerRow kCodeHandlers[] = {
    {"rUsersProvBeforeUpdateRecord", rUsersProvBeforeUpdateRecord},
};

std::span<const TCodeHandlerRow> CodeHandlerRows()
{
    return kCodeHandlers;
}

std::span<const TGenericHandlerRow> GenericHandlerRows()
{
    return kGenericHandlers;
}

void RunGenericHandler(const TGenericHandlerRow& ARow, TUpdateRecordContext& AContext)
{
    for (TUpdateStep step : ARow.Steps)
        step(AContext, ARow);
}

TUpdateHandler FindUpdateHandler(const QString& AName)
{
    for (const TCodeHandlerRow& r : CodeHandlerRows())
        if (Same(r.Handler, AName))
            return r.Run;
    for (const TGenericHandlerRow& r : GenericHandlerRows())
        if (Same(r.Handler, AName))
            return [&r](TUpdateRecordContext& c) { RunGenericHandler(r, c); };
    return {};
}

} // namespace ormel::server

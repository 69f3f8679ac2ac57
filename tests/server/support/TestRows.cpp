// The test build of ormhost with one provider call bound for its test until the server binds the
// provider calls: AS_GetRecords through the module's providers, the user list's provider (the one a
// connection may read before log-in) standing for a real one of the catalogue, SpStateProv.
#include "server/components/DMComponents.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"

namespace ormel::server::test {

namespace {

Variant GetRecords(TDM& dm, const QString& provider, int32_t count, int32_t& recsOut, int32_t options, const QString& commandText,
    Variant& params, Variant& ownerData)
{
    const QString served
        = provider.compare(QLatin1String("rUsersProv"), Qt::CaseInsensitive) == 0 ? QStringLiteral("SpStateProv") : provider;
    return dm.Components().AppServer().AS_GetRecords(served, count, recsOut, options, commandText, params, ownerData);
}

void BindTestRows(rpc::TDispatcher& d)
{
    d.Bind("AS_GetRecords", GetRecords);
}

constexpr TMemberBinder kMembers[] = {BindTestRows};

} // namespace

std::span<const TMemberBinder> TestMembers()
{
    return kMembers;
}

} // namespace ormel::server::test

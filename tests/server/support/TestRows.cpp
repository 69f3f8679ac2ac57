// The test build of ormhost with one provider call served for its test until the providers are
// built: AS_GetRecords of the user list's provider (the one a connection may read before log-in)
// answers the rows of a real query of the catalogue, SpStateQry, opened on the session's connection.
#include "db/LocalAppServer.h"
#include "server/components/DMComponents.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"

namespace ormel::server::test {

namespace {

Variant GetRecords(TDM& dm, const QString& provider, int32_t count, int32_t& recsOut, int32_t options, const QString& commandText,
    Variant& params, Variant& ownerData)
{
    if (provider.compare(QLatin1String("rUsersProv"), Qt::CaseInsensitive) != 0)
        throw EOrmelError(QStringLiteral("Provider not exported: %1").arg(provider));
    shared::TOrmelQuery& q = *dm.Components().ProviderByName(QStringLiteral("SpStateProv")).Query;
    q.Close();
    q.Open();
    db::TDataPacket packet;
    for (const db::TField* f : q.Fields())
        packet.FieldDefs.push_back({f->FieldName(), f->DataType(), f->Size()});
    for (q.First(); !q.Eof(); q.Next()) {
        db::TPacketRow row;
        for (const db::TField* f : q.Fields())
            row.push_back(f->Value());
        packet.Rows.push_back(std::move(row));
    }
    db::TLocalAppServer local;
    local.AddProvider(provider, std::move(packet));
    return local.AS_GetRecords(provider, count, recsOut, options, commandText, params, ownerData);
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

/*
 * Gives run-time detail datasets their ID generation, record memory and filter switching, and
 * creates them either on a provider or through a card. Most methods hand the work to the shared
 * service functions. TableName ties the parts together: the creating functions fill it in, and
 * GetNewID refuses to work without it.
 */
#include "client/forms/OrmelClasses.h"

#include "client/forms/CardDetails.h"
#include "client/foundation/DSUnit.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/ObjectRecords.h"
#include "core/OrmelError.h"

namespace ormel::client::forms {

int TOrmelCDS::GetNewID()
{
    if (TableName.trimmed().isEmpty())
        throw EOrmelError(QStringLiteral("Сообщение для разработчика!\r\n\r\nОшибка получения нового идентификатора (набора "
                                         "данных \"%1\").\r\nНе указано наименование таблицы.")
                              .arg(Name()));
    return services::GetGenValue(TableName, true);
}

bool TOrmelCDS::IsSub()
{
    return services::GetMasterDataSet(this) != nullptr;
}

db::TDataSet* TOrmelCDS::GetMasterCDS()
{
    return services::GetMasterDataSet(this);
}

void TOrmelCDS::EditMe()
{
    EditDataSet(this);
}

void TOrmelCDS::PostMe()
{
    PostDataSetWithDetails(this);
}

void TOrmelCDS::RememberRec()
{
    // A closed or empty dataset, a missing ID field and a NULL ID all store 0, the same value as
    // nothing remembered.
    db::TField* id = Active() && !IsEmpty() ? FindField(QStringLiteral("ID")) : nullptr;
    FMemorizedRecID = id && !id->IsNull() ? id->AsInteger() : 0;
}

void TOrmelCDS::RestoreRec()
{
    services::FindRecordByID(this, FMemorizedRecID, QStringLiteral("ID"), false);
    // The memory serves one restore: a second call without RememberRec in between searches for ID
    // 0.
    FMemorizedRecID = 0;
}

void TOrmelCDS::SetFilter(const QString& AFilterStr)
{
    TOrmelClientDataSet::SetFilter(AFilterStr);
    // The text decides the switch: a condition turns filtering on, while an empty or blank text
    // such as two spaces turns it off.
    SetFiltered(!AFilterStr.trimmed().isEmpty());
}

// The caller owns the result. Only the server and provider name are taken from ASource; the
// dataset is not opened here.
std::unique_ptr<TOrmelCDS> CreateOrmelCDSFrom(db::TClientDataSet* ASource, const QString& ATableName)
{
    auto r = std::make_unique<TOrmelCDS>();
    if (services::HasServices())
        r->OwnerName = services::Services().DMName;
    r->TableName = ATableName;
    if (ASource) {
        r->SetRemoteServer(ASource->RemoteServer());
        r->SetProviderName(ASource->ProviderName());
    }
    return r;
}

void GetCardDetailDataSet(
    TOrmelClientDataSet*& ADataSet, db::TDataSet* ASource, ui::TOrmelCustomCardForm* ACard, const QString& AAlias, bool ACanSave)
{
    if (!ACard)
        return;
    ADataSet = CardCreateDetailDataSet(*ACard, ASource, AAlias, nullptr, ACanSave, true, false, 0, false);
}

void GetCardDetailOrmelCDS(TOrmelCDS*& ADataSet, db::TDataSet* ASource, const QString& ATableName,
    ui::TOrmelCustomCardForm* ACard, const QString& AAlias, bool ACanSave, bool AFill)
{
    if (!ACard)
        return;
    // The cast gives null when the card's dataset for the alias is of another class, so callers
    // must check ADataSet. The card frees the dataset, so they must not delete it.
    ADataSet
        = dynamic_cast<TOrmelCDS*>(CardCreateDetailDataSet(*ACard, ASource, AAlias, nullptr, ACanSave, true, AFill, 0, true));
    if (ADataSet)
        ADataSet->TableName = ATableName;
}

} // namespace ormel::client::forms

/*
 * Saves and restores named blobs of settings through a remote dataset, one row for a name and
 * kind. Both methods open that row through OpenRow, and whether it came back empty decides what
 * they do next.
 */
#include "client/startup/UserStorageStore.h"

#include "core/OrmelError.h"
#include "db/ClientDataSet.h"

#include <memory>

namespace ormel::client {

namespace {

// The user's row of the name and kind (none when nothing is saved); the table keeps the kind + 1.
std::unique_ptr<db::TClientDataSet> OpenRow(db::IAppServer& AServer, const QString& AName, uint8_t AKind)
{
    ui::CheckStorageKind(AKind);
    auto cds = std::make_unique<db::TClientDataSet>();
    cds->SetName(QStringLiteral("UserStorageCDS"));
    cds->SetRemoteServer(&AServer);
    cds->SetProviderName(QStringLiteral("UserStorageProv"));
    cds->Params().CreateParam(TFieldType::ftString, QStringLiteral("StorageName")).SetValue(Variant(AName));
    cds->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("SpStorageType_ID")).SetValue(Variant(int32_t(AKind + 1)));
    cds->Open();
    return cds;
}

} // namespace

void TUserStorageStore::Restore(const QString& AName, QByteArray& AStream, uint8_t AKind)
{
    // Cleared first, so the caller gets an empty stream, not its old content, when nothing is
    // saved.
    AStream.clear();
    auto cds = OpenRow(FServer, AName, AKind);
    if (!cds->IsEmpty())
        AStream = cds->FieldByName(QStringLiteral("Body")).Value().AsBytes();
}

void TUserStorageStore::Store(const QString& AName, const QByteArray& AStream, uint8_t AKind)
{
    auto cds = OpenRow(FServer, AName, AKind);
    // The name and kind are written only into a new row; an existing one was found by them and
    // gets just a new body.
    if (cds->IsEmpty()) {
        cds->Append();
        cds->FieldByName(QStringLiteral("StorageName")).SetValue(Variant(AName));
        cds->FieldByName(QStringLiteral("SpStorageType_ID")).SetValue(Variant(int32_t(AKind + 1)));
    } else
        cds->Edit();
    cds->FieldByName(QStringLiteral("Body")).SetValue(Variant(AStream));
    cds->Post();
    // Zero errors are tolerated, and a count above zero is raised so that a failed save does not
    // pass unnoticed.
    if (cds->ApplyUpdates(0) > 0)
        throw EOrmelError(QStringLiteral("Не удалось сохранить настройки \"%1\"").arg(AName));
}

} // namespace ormel::client

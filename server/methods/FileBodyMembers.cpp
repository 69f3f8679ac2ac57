// The contents of attached files (Files.Body, compressed by the client) and photos (Pict.Pict) travel in
// pieces through these members after the rows were saved through their providers: the client never writes
// them over a connection of its own. Writing asks the user's right to change the table, as a change packet
// of the row would; the table and its column come from the kind, never from the client.
#include "core/OrmelError.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/UserRights.h"

namespace ormel::server {

namespace {

constexpr int32_t kMaxPiece = 131072;

struct TBodyStore {
    const char* Table;
    const char* Column;
};

TBodyStore StoreOf(int32_t AKind)
{
    if (AKind == 1)
        return {"Files", "Body"};
    if (AKind == 2)
        return {"Pict", "Pict"};
    throw EOrmelError(QStringLiteral("Неизвестный вид хранимого файла: %1").arg(AKind));
}

sql::ISqlConnection& DB(TDM& ADM)
{
    if (!ADM.OrmelDB().Connected())
        ADM.OrmelDB().Open();
    return ADM.OrmelDB().SqlConnection();
}

sql::TSqlParam IntParam(const char* AName, int32_t AValue)
{
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
}

QString Text(const char* AFormat, const TBodyStore& AStore)
{
    return QString::fromLatin1(AFormat).arg(QLatin1String(AStore.Table), QLatin1String(AStore.Column));
}

// The stored length; -1 when there is no such row.
int32_t StoredLength(TDM& ADM, const TBodyStore& AStore, int32_t AID)
{
    const auto r = DB(ADM).Execute(Text("select coalesce(length(%2), 0) from %1 where ID = :ID", AStore), {IntParam("ID", AID)});
    return r->RowCount() == 0 ? -1 : r->Value(0, 0).AsInteger();
}

void RequireChange(TDM& ADM, const TBodyStore& AStore, db::TUpdateKind AKind)
{
    const TQDMItem& session = ADM.RequireSession();
    if (!UserMayChangeTable(DB(ADM), session.UserID, QLatin1String(AStore.Table), AKind))
        throw EOrmelError(QStringLiteral("Недостаточно прав для изменения файла"));
}

int32_t FileBodySize(TDM& ADM, int32_t AKind, int32_t AID)
{
    ADM.RequireSession();
    return StoredLength(ADM, StoreOf(AKind), AID);
}

// Up to one piece from AOffset (counted from 0).
Variant ReadFileBody(TDM& ADM, int32_t AKind, int32_t AID, int32_t AOffset, int32_t ALength)
{
    ADM.RequireSession();
    if (AOffset < 0 || ALength <= 0 || ALength > kMaxPiece)
        throw EOrmelError(QStringLiteral("Неверная часть файла"));
    const TBodyStore store = StoreOf(AKind);
    const auto r = DB(ADM).Execute(Text("select substring(%2 from :Pos for :Len) from %1 where ID = :ID", store),
        {IntParam("Pos", AOffset + 1), IntParam("Len", ALength), IntParam("ID", AID)});
    if (r->RowCount() == 0)
        throw EOrmelError(QStringLiteral("Запись с кодом %1 не найдена!").arg(AID));
    const Variant v = r->Value(0, 0);
    return Variant(v.IsEmptyOrNull() ? QByteArray() : v.AsBytes());
}

// A piece at AOffset: 0 starts the contents anew, any other offset must be the stored length (the pieces
// come in order). The stored length after the piece.
int32_t WriteFileBody(TDM& ADM, int32_t AKind, int32_t AID, int32_t AOffset, const Variant& APiece)
{
    const TBodyStore store = StoreOf(AKind);
    RequireChange(ADM, store, db::ukModify);
    const QByteArray piece = APiece.IsEmptyOrNull() ? QByteArray() : APiece.AsBytes();
    if (piece.size() > kMaxPiece)
        throw EOrmelError(QStringLiteral("Неверная часть файла"));
    const int32_t stored = StoredLength(ADM, store, AID);
    if (stored < 0)
        throw EOrmelError(QStringLiteral("Запись с кодом %1 не найдена!").arg(AID));
    if (AOffset != 0 && AOffset != stored)
        throw EOrmelError(QStringLiteral("Не удалось передать файл полностью"));
    const sql::TSqlParams params {{QStringLiteral("P"), Variant(piece), TFieldType::ftBlob}, IntParam("ID", AID)};
    DB(ADM).Execute(AOffset == 0 ? Text("update %1 set %2 = :P where ID = :ID", store)
                                 : Text("update %1 set %2 = %2 || :P where ID = :ID", store),
        params);
    return StoredLength(ADM, store, AID);
}

// The row of a body that could not be stored, so that no empty file stays attached.
void DeleteFileBodyRow(TDM& ADM, int32_t AKind, int32_t AID)
{
    const TBodyStore store = StoreOf(AKind);
    RequireChange(ADM, store, db::ukDelete);
    DB(ADM).Execute(Text("delete from %1 where ID = :ID", store), {IntParam("ID", AID)});
}

} // namespace

void BindFileBodyMembers(rpc::TDispatcher& d)
{
    d.Bind("FileBodySize", FileBodySize);
    d.Bind("ReadFileBody", ReadFileBody);
    d.Bind("WriteFileBody", WriteFileBody);
    d.Bind("DeleteFileBodyRow", DeleteFileBodyRow);
}

} // namespace ormel::server

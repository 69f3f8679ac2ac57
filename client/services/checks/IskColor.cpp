/*
 * Turns a record into the colour of its claims in three steps: IskColorRead builds the query,
 * GetIskColor runs it, and IskColorOfAnswer maps the number. The steps are separate so that a
 * caller can send the read itself and map the answer later.
 */
#include "client/services/checks/IskColor.h"

#include "client/services/data/TempDataSets.h"
#include "db/DataSet.h"

namespace ormel::client::services {

QColor IskColorOfAnswer(int AAnswer, const QColor& ADefault)
{
    // the colours are BGR values of the look settings: $0000FFFF, $00B9AAFD, $00FFC488
    auto bgr = [](unsigned AValue) { return QColor(int(AValue & 0xFF), int((AValue >> 8) & 0xFF), int((AValue >> 16) & 0xFF)); };
    switch (AAnswer) {
    case 1: return bgr(0x0000FFFF);
    // The low byte is red: 0x00B9AAFD gives red 253, green 170, blue 185.
    case 2: return bgr(0x00B9AAFD);
    case 3: return bgr(0x00FFC488);
    default: return ADefault;
    }
}

std::optional<TSqlRead> IskColorRead(db::TDataSet* ADataSet)
{
    if (!ADataSet || !ADataSet->Active() || ADataSet->IsEmpty())
        return std::nullopt;
    const db::TField* main = ADataSet->FindField(QStringLiteral("Main_ID"));
    const db::TField* id = ADataSet->FindField(QStringLiteral("ID"));
    // ID is consulted only when Main_ID is missing or null. A key of 0 means there is nothing to
    // ask.
    const int key = main && !main->IsNull() ? main->AsInteger() : id && !id->IsNull() ? id->AsInteger() : 0;
    if (key == 0)
        return std::nullopt;
    return TSqlRead {QStringLiteral("Select core.GetIskColor(:M)"), {{QStringLiteral("M"), Variant(int32_t(key))}}};
}

QColor GetIskColor(db::TDataSet* ADataSet, const QColor& ADefault)
{
    const std::optional<TSqlRead> read = IskColorRead(ADataSet);
    if (!read)
        return ADefault;
    return IskColorOfAnswer(GetSQLInt(read->SQL, read->Params), ADefault);
}

} // namespace ormel::client::services

// The handlers of the report catalogue, the query library, the mass-operation book and a few
// reference books as rows.
#include "core/OrmelError.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/handlers/UpdateHandlers.h"
#include "server/module/RDM.h"
#include "server/services/UpdateInfo.h"

namespace ormel::server {

namespace {

// The user-operation code of a catalogue record's change: ChangeOper for a modify.
int32_t OperOf(db::TUpdateKind AKind, int32_t AChangeOper)
{
    return AKind == db::ukInsert ? 1 : AKind == db::ukDelete ? 3 : AChangeOper;
}

QString NameOf(TUpdateRecordContext& c, const char* AField)
{
    Variant v;
    GetDeltaFieldValue(c.DeltaDS, QLatin1String(AField), v);
    return BlankToText(v);
}

int32_t OldID(TUpdateRecordContext& c)
{
    if (c.UpdateKind == db::ukInsert)
        return 0;
    const db::TField* f = c.DeltaDS.FindField(QStringLiteral("ID"));
    return f ? BlankToInt(f->OldValue()) : 0;
}

// A catalogue record keyed by ID: its key and table for the save, the forced audit and an operation
// row of its own naming the record (its old ID in the column AIDColumn of the row).
void CatalogueRecord(TUpdateRecordContext& c, const char* ATable, const char* ANameField, int32_t AChangeOper, bool AReport)
{
    TQDMItem& session = c.Module->RequireSession();
    session.UpdateInfoRec.ID = RecordID(c);
    session.UpdateInfoRec.Tables = QLatin1String(ATable);
    AuditRecord(c, QLatin1String(ATable), true);
    const Variant zero(int32_t {0});
    const Variant id(OldID(c));
    WriteUserOper(c.Module->OrmelDB().SqlConnection(), session, 0, Variant(OperOf(c.UpdateKind, AChangeOper)), zero, zero,
        NameOf(c, ANameField), AReport ? id : zero, AReport ? zero : id, zero);
}

void SpReportsBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    if (!CascadeDelete(c, QStringLiteral("RepObj"), QStringLiteral("SpReports_ID"))
        || !CheckUniqueID(c, QStringLiteral("SpReports")))
        Abort();
    c.Applied = c.Applied || SetAuditFields(c);
    if (c.Applied)
        return;
    CatalogueRecord(c, "SpReports", "Name", 45, true);
}

void RepObjBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    if (!CheckUniqueID(c, QStringLiteral("RepObj")))
        Abort();
    c.Applied = c.Applied || SetAuditFields(c);
}

// A query of the library, or one of its parameters (a record without qlSpTheme_ID).
void SpQueryBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    c.Applied = c.Applied || SetAuditFields(c);
    if (c.Applied || !c.DeltaDS.FindField(QStringLiteral("qlSpTheme_ID"))) {
        AuditRecord(c, QStringLiteral("qlParams"), true);
        return;
    }
    if (!CheckNoRefsEx(*c.Module, &c.DeltaDS, c.UpdateKind, QStringLiteral("SpCardsType"), QStringLiteral("qlMain_ID"),
            QStringLiteral("Нельзя удалить запрос, так как он связан с пользовательским типом объектов учета (SpCardsType)!"),
            QStringLiteral("ID"), -1, true)
        || !CascadeDelete(c, QStringLiteral("qlParams"), QStringLiteral("qlMain_ID"))
        || !CheckUniqueID(c, QStringLiteral("qlMain")))
        Abort();
    CatalogueRecord(c, "qlMain", "name", 65, false);
}

void AddRightsAfter(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (!AddSpRights(c, QLatin1String(ARow.Table)))
        Abort();
}

constexpr THandlerRow kRows[] = {
    {.Provider = "SpReportsProv", .Kind = hkCode, .Table = "SpReports", .Before = SpReportsBefore},
    {.Provider = "RepObjProv", .Kind = hkCode, .Table = "RepObj", .Before = RepObjBefore},
    {.Provider = "SpReportThemeProv",
        .Kind = hkRefBook,
        .Table = "SpReportTheme",
        .Refs = "SpReports.SpReportTheme_ID",
        .AfterRecord = AddRightsAfter},
    {.Provider = "SpRepObjProv", .Kind = hkRefBook, .Table = "SpRepObj", .Refs = "RepObj.SpRepObj_ID"},
    {.Provider = "SpProcAfterReportProv", .Kind = hkRefBook, .Table = "SpProcAfterReport", .NoChangeSkip = false},
    {.Provider = "SpProcBeforeReportProv", .Kind = hkRefBook, .Table = "SpProcBeforeReport", .NoChangeSkip = false},
    // the parameters of a library query come with the query or on their own
    {.Provider = "SpQueryProv", .Kind = hkCode, .Table = "qlMain", .Before = SpQueryBefore},
    {.Provider = "SpQueryEditProv", .Kind = hkCode, .Table = "qlMain", .Before = SpQueryBefore},
    {.Provider = "SpQueryParamsProv", .Kind = hkCode, .Table = "qlParams", .Before = SpQueryBefore},
    {.Provider = "SpQueryThemesProv", .Kind = hkCode, .Table = "qlSpTheme", .AfterRecord = AddRightsAfter},
    {.Provider = "SpMassOperProv", .Kind = hkCode, .Table = "SpMassOper", .AfterRecord = AddRightsAfter},
    {.Provider = "_SpMassOperParamsProv", .Kind = hkCode, .Table = "SpMassOper", .AfterRecord = AddRightsAfter},
    // books checked for references, then as any book; the payment system's only for references
    {.Provider = "SpAuctionConsiderResProv",
        .Kind = hkRefBook,
        .Table = "SpAuctionConsiderRes",
        .Refs = "Auction.SpAuctionConsiderRes_ID",
        .NoChangeSkip = false},
    {.Provider = "SpAuctionDiscReasonProv",
        .Kind = hkRefBook,
        .Table = "SpAuctionDiscReason",
        .Refs = "AuctionBidder.SpAuctionDiscReason_ID",
        .NoChangeSkip = false},
    {.Provider = "SpDolgReasonProv",
        .Kind = hkRefBook,
        .Table = "SpDolgReason",
        .Refs = "UrFiz.SpDolgReason_ID",
        .NoChangeSkip = false},
    {.Provider = "sysSpAttributesKindProv",
        .Kind = hkRefBook,
        .Table = "sysSpAttributesKind",
        .Refs = "cfgSpAttributesInGroup.sysSpAttributesKind_ID",
        .NoChangeSkip = false},
    {.Provider = "SpArDescriptProv", .Kind = hkRefBook, .Table = "SpArDescript", .NoChangeSkip = false},
    {.Provider = "SpDocsTemplateProv", .Kind = hkRefBook, .Table = "SpDocsTemplate", .NoChangeSkip = false},
    {.Provider = "UINSpKvitirProv", .Kind = hkDeleteCheck, .Table = "UINSpKvitir", .Refs = "UIN_log.UINSPKvitir_id"},
    {.Provider = "UINSpMainStateProv", .Kind = hkDeleteCheck, .Table = "UINSpMainState", .Refs = "UINSPState.UINSpMainState_id"},
};

} // namespace

std::span<const THandlerRow> ReportHandlerRows()
{
    return kRows;
}

} // namespace ormel::server

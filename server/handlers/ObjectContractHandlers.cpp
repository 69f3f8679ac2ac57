/*
 * Hands each updated record, with a constant row describing its table, caption, cascade or stored
 * procedure, to RunHandlerRow, which does the work. Two of the handlers serve both a master table
 * and its detail and pick the row by looking for a field in the delta. The rows are compile-time
 * constants, so nothing is kept between calls.
 */
#include "server/handlers/ObjectContractHandlers.h"

namespace ormel::server {

namespace {

// Stamps; unless nothing changed, the caption of the save and the audit of the table.
constexpr THandlerRow kObjLand {
    .Provider = "ObjLandProv", .Kind = hkDataRecord, .Table = "ObjLand", .Caption = "Земельные участки"};
constexpr THandlerRow kObjTransferGNG {
    .Provider = "_ObjTransferGNGProv", .Kind = hkDataRecord, .Table = "ObjTransferGNG", .Caption = "Объекты"};
constexpr THandlerRow kServitude {
    .Provider = "ArServitudeProv", .Kind = hkDataRecord, .Table = "Servitude", .Caption = "Обременения"};
constexpr THandlerRow kChanges {.Provider = "ChangesProv_",
    .Kind = hkObject,
    .Table = "Changes",
    .Caption = "Записи об изменениях",
    .Cascade = "ChangesDocsLink.Key_ID"};
constexpr THandlerRow kChangesDocs {.Provider = "_ChangesDLProv",
    .Kind = hkDataRecord,
    .Table = "ChangesDocsLink",
    .Caption = "Записи об изменениях (Документы)"};
constexpr THandlerRow kCredit {.Provider = "ArCreditSumProv_",
    .Kind = hkObject,
    .Table = "ArCreditSum",
    .Caption = "Зачеты",
    .Cascade = "ArCreditPeriod.ArCreditSum_ID"};
constexpr THandlerRow kCreditPeriod {
    .Provider = "_ArCreditPeriodProv", .Kind = hkDataRecord, .Table = "ArCreditPeriod", .Caption = "Периоды зачетов"};
// In the parameter list @UpdateKind and @IsDel carry their own source after the equals sign, and
// IsDel is the fixed text 'N'. The other entries are bare parameter names.
constexpr THandlerRow kDesc {.Provider = "_DescProv",
    .Kind = hkProcWriter,
    .Table = "PartsDesc",
    .Caption = "Благоустройство",
    .Procedure = "updPartsDesc",
    .ProcParams = "@UpdateKind=:kind;@ID;@Parts_ID;@SpPartsHar_ID;@IsDel='N';@ArObj_ID;@Arenda_ID",
    .ErrorPrefix = "Ошибка сохранения данных по благоустройству"};

} // namespace

void ObjLandProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    RunHandlerRow(kObjLand, c);
}

void ObjTransferGNGProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    RunHandlerRow(kObjTransferGNG, c);
}

void ArServitudeProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    RunHandlerRow(kServitude, c);
}

void ChangesProv_BeforeUpdateRecord(TUpdateRecordContext& c)
{
    // The presence of the field decides, not its value, so a change whose Remark is null still
    // takes the master row with its cascade.
    RunHandlerRow(c.DeltaDS.FindField(QStringLiteral("Remark")) ? kChanges : kChangesDocs, c);
}

void ArCreditSumProv_BeforeUpdateRecord(TUpdateRecordContext& c)
{
    // Here the tested field marks the detail, the reverse of the Remark test: ArCreditSum_ID is
    // the column by which kCredit cascades into ArCreditPeriod.
    RunHandlerRow(c.DeltaDS.FindField(QStringLiteral("ArCreditSum_ID")) ? kCreditPeriod : kCredit, c);
}

void DescProvBeforeUpdateRecord(TUpdateRecordContext& c)
{
    RunHandlerRow(kDesc, c);
}

} // namespace ormel::server

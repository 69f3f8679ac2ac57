// The update handlers of the capital-repair block: contributions and the programme written by their
// procedures, the payment journal, source documents and the block's reference books.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"
#include "server/utils/ServerCommonUtils.h"

namespace ormel::server {

namespace {

// A row shown from a linked card is that card's: it is not written here.
void SkipLinkedProgramme(TUpdateRecordContext& c, const THandlerRow&)
{
    if (const db::TField* f = c.DeltaDS.FindField(QStringLiteral("Linked")))
        c.Applied = BlankToInt(f->NewValue().IsEmpty() ? f->OldValue() : f->NewValue()) != 0;
}

// A new journal row without an id takes the next one of its generator; a client's id stays.
void JournalID(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.UpdateKind != db::ukInsert)
        return;
    db::TField* id = c.DeltaDS.FindField(QStringLiteral("ID"));
    if (!id || BlankToInt(id->NewValue()) != 0)
        return;
    const int32_t value = ServerVarToIntNvl(ServerGetSQLValue(*c.Module, ServerStatement("JournalID_GetGenValue")));
    DeltaEdit(c.DeltaDS);
    id->SetValue(Variant(value));
}

constexpr THandlerRow kRows[] = {
    // the operation, state and document of a row belong to the automatic runs: the procedure takes none of them
    {.Provider = "krNachPlatProv_",
        .Kind = hkProcWriter,
        .Table = "krNachPlat",
        .Caption = "Начисления/Платежи капитальный ремонт",
        .Procedure = "updkrNachPlat",
        .ProcParams = "@UpdateKind=:kind;@ID;@Obj_ID;@Subj_ID;@krSpReestr_ID;@krSpSubj_ID;@krSpNPType_ID;@SpPeriod_ID;@God;@Dat;"
                      "@Summa;@SummaPrim;@AddSumma;@AddSummaPrim;@krppJournal_ID;@IsManual;@IsBlocked;@Prim;@AddUser_ID=:user;"
                      "@ChangeUser_ID=:user;@LastAccess",
        .ErrorPrefix = "Ошибка сохранения данных финансово-аналитической подсистемы блока капитального ремонта"},
    {.Provider = "krObjProv_",
        .Kind = hkProcWriter,
        .Table = "krObj",
        .Caption = "Программа капитального ремонта",
        .Procedure = "updkrObj",
        .ProcParams = "@UpdateKind=:kind;@ID;@Obj_ID;@krSpReestr_ID;@krSpSubj_ID;@Docs_ID;@BegDat;@EndDat;@ChangeUser_ID=:user;"
                      "@LastAccess;@Account",
        .ErrorPrefix = "Ошибка сохранения данных по программе капитального ремонта",
        .Before = SkipLinkedProgramme},
    {.Provider = "krppJournalProv",
        .Kind = hkDataRecord,
        .Table = "krppJournal",
        .Caption = "Журнал платежей капитальный ремонт",
        .Before = JournalID},
    {.Provider = "krSourceDocProv", .Kind = hkDataRecord, .Table = "krSourceDoc", .Caption = "Общие"},
    {.Provider = "krSourceDocRevisionProv", .Kind = hkDataRecord, .Table = "krSourceDocRevision", .Caption = "Общие"},
    {.Provider = "krSpNPTypeProv", .Kind = hkRefBook, .Table = "krSpNPType", .Refs = "krNachPlat.krSpNPType_ID"},
    // a register is also refused while a menu register of the configuration points to it
    {.Provider = "krSpReestrProv",
        .Kind = hkRefBook,
        .Table = "krSpReestr",
        .Refs = "krFixOper.krSpReestr_ID;krNachPlat.krSpReestr_ID;krObj.krSpReestr_ID;krPlat.krSpReestr_ID;"
                "krPlatOper.krSpReestr_ID;cfg.SpMenuReestr.cfgSpType_ID"},
    {.Provider = "krSpSourceDocProv",
        .Kind = hkRefBook,
        .Table = "krSpSourceDoc",
        .Refs = "krSourceDocRevision.krSpSourceDoc_ID;krSourceDoc.krSpSourceDocIn_ID;krSourceDoc.krSpSourceDocOut_ID"},
    {.Provider = "krSpSubjProv", .Kind = hkRefBook, .Table = "krSpSubj", .Refs = "krObj.krSpSubj_ID"},
};

} // namespace

std::span<const THandlerRow> CapitalRepairHandlerRows()
{
    return kRows;
}

} // namespace ormel::server

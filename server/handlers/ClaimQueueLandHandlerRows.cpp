// The update handlers of claims and their stages, the large-family land queue, land-control
// inspections and plans, monuments and the reference books of these registers.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"
#include "server/services/SaveInProgress.h"
#include "server/utils/ServerCommonUtils.h"
#include "shared/catalogue/DocsKeyKind.h"

#include <algorithm>

namespace ormel::server {

namespace {

// Ties provider names to table rows that say how a changed record is written and which hooks run
// around it, and supplies the hooks for the cases a row alone cannot express. Each hook gets the
// update context, reads the changed row from its delta, and either throws or aborts to refuse it,
// or lets it through, in some cases with dependants cascaded. The inspection hooks share state
// beyond one call: the session's CuratedInspections list, filled by the inspection's own record
// and by checks already passed, and read when its objects, stages and their details follow in the
// same one-call save. The inspection record therefore has to come before its parts for a new
// inspection to be recognised.
const QString kCRLF = QStringLiteral("\r\n");

// A queue record's register number may be at most one past the end of the queue of its kind; the
// procedure keeps the numbers dense. The documents of a deleted record go with it.
void QueueRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    // A deletion carries no place to validate, so the number is looked at only for inserted and
    // modified records.
    if (c.UpdateKind != db::ukDelete) {
        Variant number;
        GetDeltaFieldValue(c.DeltaDS, QStringLiteral("NReestr"), number);
        // A record without a register number is accepted as it is; the limits below apply only to
        // a number that is present.
        if (!number.IsEmptyOrNull()) {
            const int32_t n = ServerVarToIntNvl(number);
            if (n < 1)
                throw EOrmelError(QStringLiteral("Реестровый номер должен быть положительным числом больше нуля!") + kCRLF);
            // Place 1 is within the limit even in an empty queue, so it needs no query.
            if (n != 1) {
                Variant kind;
                GetDeltaFieldValue(c.DeltaDS, QStringLiteral("SpCMCKind_ID"), kind);
                auto q = CreateServerTempQuery(*c.Module, ServerStatement("QueueRecord_CitizensManyChildren"));
                // The end of the queue is looked up per kind, so the same number can be acceptable
                // in one kind and too large in another.
                q->ParamByName(QStringLiteral("Kind")).SetValue(Variant(ServerVarToIntNvl(kind)));
                q->Open();
                // An empty queue counts as ending at 0, which leaves 1 as the only number it
                // accepts.
                const int32_t last = q->IsEmpty() ? 0 : ServerVarToIntNvl(q->Fields()[0]->Value());
                // With the last number 7, an 8 passes because 7 + 1 is not less than 8, while a 9
                // is refused because it would leave a gap at 8.
                if (last + 1 < n)
                    throw EOrmelError(QStringLiteral("Некорректный номер!") + kCRLF
                        + QStringLiteral("Необходимо указать меньшее значение!") + kCRLF);
            }
        }
    }
    // Stands outside the block above because that block is skipped for deletions; moved inside, it
    // would not be reached for the very records whose documents have to go.
    CascadeDeleteDocs(c, shared::dkkQueueCard);
}

// The claim card's delta holds claims (with SpIskState_ID) and their stages.
void Claim(TUpdateRecordContext& c, const THandlerRow&)
{
    // One provider delivers two kinds of row, and its table row names no table, so the presence of
    // this field decides everything that follows: which checks run, which caption is reported and
    // which table is audited.
    const bool claim = c.DeltaDS.FindField(QStringLiteral("SpIskState_ID")) != nullptr;
    // the claim's children and references; a stage's id is no claim's
    if (claim) {
        // Asked before the cascades, so a claim that still has child objects is refused before any
        // of its stages, parties or documents are touched.
        if (!CheckNoChildObjects(c, 0))
            Abort();
        // The stages hang on the claim through Isk_ID. The same cascade for a stage row would take
        // the stage's id for a claim's and could hit the stages of an unrelated claim, hence the
        // guard around this block.
        CascadeDelete(c, QStringLiteral("IskEtap"), QStringLiteral("Isk_ID"));
        // its parties: a card's delete sends the claim row alone
        for (const char* parties : {"IskPlaintiff", "IskRespondent", "IskThirdSide"})
            CascadeDelete(c, QString::fromLatin1(parties), QStringLiteral("Isk_ID"));
        // The key kind tells the helper that the id is a claim's; queue cards and inspections pass
        // their own kinds to the same helper, so the constant has to match the record being
        // handled.
        CascadeDeleteDocs(c, shared::dkkClaim);
        // Charges and payments are not cascaded like stages and parties: a claim named in
        // UNachPlat.Isk_ID is refused with this message, so financial rows do not lose the claim
        // they point to.
        if (!CheckNoRefsEx(*c.Module, &c.DeltaDS, c.UpdateKind, QStringLiteral("UNachPlat"), QStringLiteral("Isk_ID"),
                QStringLiteral("Нельзя удалить иск, так как он указан в начислениях/платежах в одном или нескольких договорах!"),
                QStringLiteral("Arenda_ID"), -1, true))
            Abort();
    }
    // A row already marked as applied gets no table notice and no audit entry here, since another
    // step has taken charge of it.
    if (!c.Applied) {
        AddUpdateTable(c, claim ? QStringLiteral("Иски") : QStringLiteral("Этапы иска"));
        AuditRecord(c, claim ? QStringLiteral("Isk") : QStringLiteral("IskEtap"), false);
    }
    // The order of the operands matters: when Applied is already true, SetAuditFields is not
    // called at all. Otherwise its result decides whether the row counts as applied, and an
    // earlier true is never turned back to false.
    c.Applied = c.Applied || SetAuditFields(c);
}

// A stage deleted takes its document links along.
void ClaimStage(TUpdateRecordContext& c, const THandlerRow&)
{
    // The links lie in two tables, grounds here and supplements in the next line, both keyed by
    // the stage's id; a new table of stage links needs its own line.
    CascadeDelete(c, QStringLiteral("IskEtapDocsLink"), QStringLiteral("IskEtap_ID"));
    CascadeDelete(c, QStringLiteral("IskEtapDocsOutLink"), QStringLiteral("IskEtap_ID"));
}

// Runs a catalogue statement for one id and returns the first column of its first row. The
// statement must take a parameter named ID and select the wanted number first. No row gives 0,
// which the callers read as "none": no curator, or no inspection to check.
int32_t FirstInt(TUpdateRecordContext& c, const QString& AStatement, int32_t AID)
{
    auto q = CreateServerTempQuery(*c.Module, AStatement);
    q->ParamByName(QStringLiteral("ID")).SetValue(Variant(AID));
    q->Open();
    return q->IsEmpty() ? 0 : ServerVarToIntNvl(q->Fields()[0]->Value());
}

// Someone else's inspection, and anything of it, is changed only by its curator or a grand administrator,
// whatever the register's rights; an inspection without a curator is anyone's the rights let in. Within a
// one-call save an inspection passed once stays passed: its record may have taken another curator before
// its objects and stages come.
void RequireCurator(TUpdateRecordContext& c, int32_t AInspection)
{
    // Zero stands for "belongs to no inspection", which is also what FirstInt returns when an
    // owner row leads nowhere, so there is no curator to ask about.
    if (AInspection == 0)
        return;
    TQDMItem& session = c.Module->RequireSession();
    // Grand administrators leave before the list is touched, so their inspections are not
    // recorded; each later row simply passes here again.
    if (session.UserGrandAdmin)
        return;
    const bool oneCall = InOneCallSave(session);
    // The list counts only during a one-call save. Outside it the curator is read afresh each
    // time, so an entry left from an earlier save cannot stand in for the check.
    if (oneCall && std::ranges::find(session.CuratedInspections, AInspection) != session.CuratedInspections.end())
        return;
    const int32_t curator = FirstInt(c, ServerStatement("Inspection_Curator"), AInspection);
    // With curator 9, user 9 passes and user 4 is refused; with curator 0, both pass.
    if (curator != 0 && curator != session.UserID)
        throw EOrmelError(QStringLiteral("Изменять карточку проверки может только её куратор!"));
    // Reached only after the check has passed, so a refused inspection never enters the list.
    // Example: user 9 hands inspection 40 to user 4 in a one-call save. The record passes and 40
    // is noted; its stages then pass too, although the curator may by now read as 4.
    if (oneCall)
        session.CuratedInspections.push_back(AInspection);
}

// The inspection's record: a new one is the adding user's to go on with in the same save. Its documents go
// with a deleted one.
void InspectionDocs(TUpdateRecordContext& c, const THandlerRow&)
{
    const int32_t id = RecordID(c);
    // Changes and deletions are checked against the present curator. An insert has none to compare
    // with, so in a one-call save its id is noted instead. If user 4 adds inspection 55 with
    // curator 9, the objects that follow find 55 in the list; without the entry they would be
    // refused, as 9 is not 4. Id 0 is not noted, because it means no inspection.
    if (c.UpdateKind != db::ukInsert)
        RequireCurator(c, id);
    else if (TQDMItem& session = c.Module->RequireSession(); InOneCallSave(session) && id != 0)
        session.CuratedInspections.push_back(id);
    // Comes after the curator check, so a refused deletion throws before its documents are
    // reached.
    CascadeDeleteDocs(c, shared::dkkInspection);
}

// A row of an inspection (an object, a stage, a co-executor) or of one of its objects or stages (a
// violation, a decision, a photo, a stage's document), saved with its card or alone: the curator of the
// inspection it belongs to, before and after the change, may change it.
void InspectionPart(TUpdateRecordContext& c, const THandlerRow&)
{
    // Pairs a field that may occur in the delta with the way from its value to an inspection id.
    struct TOwner {
        const char* Field;
        const QString* Statement; // from the owner row to its inspection; none when the field names the inspection
    };
    // The table keeps the addresses of what ServerStatement returns, so that function has to go on
    // returning references to texts that outlive this call. A part hanging on another kind of
    // owner needs an entry here, or its rows pass without a curator check.
    const TOwner kOwners[] = {{"zkMain_ID", nullptr}, {"zkObj_ID", &ServerStatement("Inspection_OfObject")},
        {"zkEtap_ID", &ServerStatement("Inspection_OfStage")}};
    // The loop does not stop at the first field found: a row carrying both zkMain_ID and zkObj_ID
    // has to pass for the inspections reached through each of them.
    for (const TOwner& owner : kOwners) {
        const db::TField* f = c.DeltaDS.FindField(QLatin1String(owner.Field));
        if (!f)
            continue;
        // Holds the owner before the change, the owner after it, or both. An insert has only the
        // new one and a deletion only the old one. Moving an object from inspection 10 to 12 gives
        // 10 and 12, so the user must be allowed in both; otherwise a row could be pulled out of,
        // or pushed into, someone else's inspection.
        QList<int32_t> owners;
        if (c.UpdateKind != db::ukInsert)
            owners << ServerVarToIntNvl(f->OldValue());
        // An empty new value on a modified row adds no second owner, and the old value alone is
        // checked.
        if (c.UpdateKind != db::ukDelete && !f->NewValue().IsEmpty())
            owners << ServerVarToIntNvl(f->NewValue());
        // For zkMain_ID the value is the inspection itself; for the others FirstInt looks it up
        // first. Object 12 lying in inspection 40 thus leads to RequireCurator with 40, not 12.
        // Zero owners are skipped, which spares the lookup.
        for (const int32_t o : owners)
            if (o != 0)
                RequireCurator(c, owner.Statement ? FirstInt(c, *owner.Statement, o) : o);
    }
}

// Runs as the After hook of the stage book, whose Refs first name what forbids a deletion.
// Creation conditions appear in both places through different fields: those owned by the stage
// through zkSpEtap_ID go with it, while those naming it as Initiator_zkSpEtap_ID hold it back.
void CascadeEtapBooks(TUpdateRecordContext& c, const THandlerRow&)
{
    for (const char* table : {"zkSpEtapReminder", "zkSpEtapResult", "zkSpEtapCreateConditions"})
        CascadeDelete(c, QLatin1String(table), QStringLiteral("zkSpEtap_ID"));
}

// The After hook of the reminder book: the rows of zkSpEtapReminderRUL belong to one reminder and
// are removed by its id.
void CascadeReminderUsers(TUpdateRecordContext& c, const THandlerRow&)
{
    CascadeDelete(c, QStringLiteral("zkSpEtapReminderRUL"), QStringLiteral("zkSpEtapReminder_ID"));
}

// A plan is checked through this table instead of a Refs string, which lets the refusal carry its
// own wording. It must keep static storage, because the constexpr rows below refer to it.
constexpr TRefCheck kPlanRefs[] = {
    {"zkMain", "zkPlan_ID", "ID", "Нельзя удалить план, так как на него ссылаются карточки проверки!"},
};

// Kind selects the way of writing, and the other fields feed it; a field left out keeps its
// default, and those given must follow the declaration order of THandlerRow. Provider is what
// tells rows apart, not Table: SpIskStateProv and TempProv both write SpIskState, and IskEtap also
// has two providers. Refs lists Table.Field pairs separated by semicolons, so a new table pointing
// at a reference book has to be added to that book's list. A new provider for a part of an
// inspection needs InspectionPart as its Before hook, or the curator rule does not reach it.
constexpr THandlerRow kRows[] = {
    {.Provider = "CitizensManyChildrenProv",
        .Kind = hkProcWriter,
        .Table = "CitizensManyChildren",
        .Caption = "Реестр граждан, участников очереди",
        .Procedure = "updCitizensManyChildren",
        .ProcParams
        = "@UpdateKind=:kind;@ID;@UrFiz_ID;@Number;@SpState_ID;@DatIn;@DatOut;@SpCMCReasonIn_ID;@SpCMCReasonOut_ID;"
          "@DocCollectionDat;@Prim;@LastAccess;@SpCMCKind_ID;@DocsIn_ID;@DocsOut_ID;@KatLgot;@SpCMCKatLgot_ID;@Obj_ID;"
          "@SpCMCIncomingWay_ID;@SpCMCDocCompleteness_ID;@EGRPSpCMCRequestForm_ID;@EGRPDatOut;@EGRPDatIn;"
          "@ZUSpCMCRequestForm_ID;@ZUDatOut;@ZUDatIn;@NReestr;@FamilyComposition;@ObjS;@User_ID=:user",
        .ErrorPrefix = "Ошибка сохранения данных реестра граждан, участников очереди!",
        .Before = QueueRecord},
    {.Provider = "IskProv_", .Kind = hkCode, .Before = Claim},
    {.Provider = "IskEtapCardProv", .Kind = hkDataRecord, .Table = "IskEtap", .Before = ClaimStage},
    {.Provider = "PredIskNotClosedProv", .Kind = hkDataRecord, .Table = "IskEtap"},
    {.Provider = "zkMainProv",
        .Kind = hkObject,
        .Table = "zkMain",
        .Caption = "Общие",
        .ChildKind = 0,
        .Cascade = "zkEtap.zkMain_ID;zkObj.zkMain_ID;zkCrossOrg.zkMain_ID",
        .Before = InspectionDocs},
    {.Provider = "zkPlanProv",
        .Kind = hkObject,
        .Table = "zkPlan",
        .Caption = "План МЗК",
        .ChildKind = 0,
        .RefChecks = kPlanRefs},
    {.Provider = "FamilyProv_", .Kind = hkObject, .Table = "Family", .Caption = "Семья", .Cascade = "FamilyDocsLink.Family_ID"},
    {.Provider = "IskPlaintiffProv", .Kind = hkDataRecord, .Table = "IskPlaintiff", .Caption = "Истцы по иску"},
    {.Provider = "IskRespondentProv", .Kind = hkDataRecord, .Table = "IskRespondent", .Caption = "Ответчики по иску"},
    {.Provider = "IskThirdSideProv", .Kind = hkDataRecord, .Table = "IskThirdSide", .Caption = "Третьи лица"},
    {.Provider = "IskEtapDLProv", .Kind = hkDataRecord, .Table = "IskEtapDocsLink", .Caption = "Документ-основание"},
    {.Provider = "IskEtapDOLProv", .Kind = hkDataRecord, .Table = "IskEtapDocsOutLink", .Caption = "Документ-дополнение"},
    {.Provider = "IskMeetingProv", .Kind = hkDataRecord, .Table = "IskMeeting", .Caption = "Заседание межведомственной комиссии"},
    {.Provider = "IskMeetingAgendaProv",
        .Kind = hkDataRecord,
        .Table = "IskMeetingAgenda",
        .Caption = "Повестка межведомственной комиссии"},
    {.Provider = "IskMeetingMembersProv",
        .Kind = hkDataRecord,
        .Table = "IskMeetingMembers",
        .Caption = "Члены межведомственной комиссии"},
    {.Provider = "CMCApplicantProv", .Kind = hkDataRecord, .Table = "CMCApplicant", .Caption = "Заявители"},
    {.Provider = "CMCStageProv", .Kind = hkDataRecord, .Table = "CMCStage", .Caption = "Этапы"},
    {.Provider = "FamilyDocsLinkProv", .Kind = hkDataRecord, .Table = "FamilyDocsLink", .Caption = "Документы члена семьи"},
    {.Provider = "zkEtapProv", .Kind = hkDataRecord, .Table = "zkEtap", .Caption = "Этапы", .Before = InspectionPart},
    {.Provider = "_zkEtapDLProv",
        .Kind = hkDataRecord,
        .Table = "zkEtapDocsLink",
        .Caption = "Документ-основание",
        .Before = InspectionPart},
    {.Provider = "zkObjProv", .Kind = hkDataRecord, .Table = "zkObj", .Caption = "Объекты", .Before = InspectionPart},
    {.Provider = "zkViolationProv",
        .Kind = hkDataRecord,
        .Table = "zkViolation",
        .Caption = "Нарушения",
        .Before = InspectionPart},
    {.Provider = "zkPrescriptProv",
        .Kind = hkDataRecord,
        .Table = "zkPrescript",
        .Caption = "Предписания",
        .Before = InspectionPart},
    {.Provider = "zkPhotoProv", .Kind = hkDataRecord, .Table = "Pict", .Caption = "Фотографии", .Before = InspectionPart},
    {.Provider = "zkCrossOrgProv",
        .Kind = hkDataRecord,
        .Table = "zkCrossOrg",
        .Caption = "Соисполнители",
        .Before = InspectionPart},
    {.Provider = "zkUserEtapRemReadProv", .Kind = hkDataRecord, .Table = "zkUserEtapReminderRead"},
    {.Provider = "MemorialProv_", .Kind = hkDataRecord, .Table = "Memorial", .Caption = "Информация по памятнику"},
    {.Provider = "SpIskStateProv", .Kind = hkRefBook, .Table = "SpIskState", .Refs = "Isk.SpIskState_ID"},
    {.Provider = "TempProv", .Kind = hkRefBook, .Table = "SpIskState", .Refs = "Isk.SpIskState_ID"},
    {.Provider = "SpIskResultProv", .Kind = hkRefBook, .Table = "SpIskResult", .Refs = "Isk.SpIskResult_ID"},
    {.Provider = "SpIskEtapProv", .Kind = hkRefBook, .Table = "SpIskEtap", .Refs = "IskEtap.SpIskEtap_ID"},
    {.Provider = "SpIskNameProv", .Kind = hkRefBook, .Table = "SpIskName"},
    {.Provider = "SpIskPrimNameProvider", .Kind = hkRefBook, .Table = "SpIskPrimName"},
    {.Provider = "SpIskKatProv", .Kind = hkRefBook, .Table = "SpIskKat"},
    {.Provider = "SpSudProv", .Kind = hkRefBook, .Table = "SpSud", .Refs = "IskEtap.SpSud_ID"},
    {.Provider = "SpSudKatProv", .Kind = hkRefBook, .Table = "SpSudKat", .Refs = "SpSud.SpSudKat_ID"},
    {.Provider = "SpSudResultProv", .Kind = hkRefBook, .Table = "SpSudResult"},
    {.Provider = "SpIskAgendaResultProv",
        .Kind = hkRefBook,
        .Table = "SpIskAgendaResult",
        .Refs = "IskMeetingAgenda.SpIskAgendaResult_ID"},
    {.Provider = "SpCMCKindProv",
        .Kind = hkRefBook,
        .Table = "SpCMCKind",
        .Refs = "CitizensManyChildren.SpCMCKind_ID;cfg.SpMenuReestr.cfgSpType_ID"},
    {.Provider = "SpCMCKindGroupProv", .Kind = hkDeleteCheck, .Table = "SpCMCKindGroup", .Refs = "SpCMCKind.SpCMCKindGroup_ID"},
    {.Provider = "SpCMCNumOrderByProv", .Kind = hkRefBook, .Table = "SpCMCNumOrderBy", .Refs = "SpCMCKind.SpCMCNumOrderBy_ID"},
    {.Provider = "SpCMCReasonInProv",
        .Kind = hkRefBook,
        .Table = "SpCMCReasonIn",
        .Refs = "CitizensManyChildren.SpCMCReasonIn_ID"},
    {.Provider = "SpCMCReasonOutProv",
        .Kind = hkRefBook,
        .Table = "SpCMCReasonOut",
        .Refs = "CitizensManyChildren.SpCMCReasonOut_ID"},
    {.Provider = "SpCMCIncomingWayProv",
        .Kind = hkRefBook,
        .Table = "SpCMCIncomingWay",
        .Refs = "CitizensManyChildren.SpCMCIncomingWay_ID"},
    {.Provider = "SpCMCDocCompletenessProv",
        .Kind = hkRefBook,
        .Table = "SpCMCDocCompleteness",
        .Refs = "CitizensManyChildren.SpCMCDocCompleteness_ID"},
    // the queue keeps a request form for the state register and one for the land authority
    {.Provider = "SpCMCRequestFormProv",
        .Kind = hkRefBook,
        .Table = "SpCMCRequestForm",
        .Refs = "CitizensManyChildren.EGRPSpCMCRequestForm_ID;CitizensManyChildren.ZUSpCMCRequestForm_ID"},
    {.Provider = "SpCMCKatLgotProv", .Kind = hkRefBook, .Table = "SpCMCKatLgot"},
    {.Provider = "SpCMCStageProv", .Kind = hkRefBook, .Table = "SpCMCStage", .Refs = "CMCStage.SpCMCStage_ID"},
    {.Provider = "SpCMCStageResultProv", .Kind = hkRefBook, .Table = "SpCMCStageResult", .Refs = "CMCStage.SpCMCStageResult_ID"},
    {.Provider = "SpFamilyProv", .Kind = hkRefBook, .Table = "SpFamily", .Refs = "Family.SpFamily_ID"},
    {.Provider = "zkSpReestrProv",
        .Kind = hkRefBook,
        .Table = "zkSpReestr",
        .Refs = "zkPlan.zkSpReestr_ID;SpReestr.zkSpReestr_ID;zkMain.zkSpReestr_ID;cfg.SpMenuReestr.cfgSpType_ID"},
    {.Provider = "zkSpFormProv", .Kind = hkRefBook, .Table = "zkSpForm", .Refs = "zkMain.zkSpForm_ID"},
    {.Provider = "zkSpKatProv", .Kind = hkRefBook, .Table = "zkSpKat", .Refs = "zkMain.zkSpKat_ID"},
    {.Provider = "zkSpStateProv", .Kind = hkRefBook, .Table = "zkSpState", .Refs = "zkMain.zkSpState_ID"},
    {.Provider = "zkSpPlanDurationProv", .Kind = hkRefBook, .Table = "zkSpPlanDuration", .Refs = "zkMain.zkSpPlanDuration_ID"},
    {.Provider = "zkSpNoticeTypeProv", .Kind = hkRefBook, .Table = "zkSpNoticeType", .Refs = "zkMain.zkSpNoticeType_ID"},
    {.Provider = "zkSpResultProv", .Kind = hkRefBook, .Table = "zkSpResult", .Refs = "zkMain.zkSpResult_ID"},
    {.Provider = "zkSpResultTypeProv", .Kind = hkRefBook, .Table = "zkSpResultType", .Refs = "zkSpResult.zkSpResultType_ID"},
    {.Provider = "zkSpPlanStateProv", .Kind = hkRefBook, .Table = "zkSpPlanState", .Refs = "zkPlan.zkSpPlanState_ID"},
    {.Provider = "zkSpEtapProv",
        .Kind = hkRefBook,
        .Table = "zkSpEtap",
        .Refs = "zkEtap.zkSpEtap_ID;zkSpEtapCreateConditions.Initiator_zkSpEtap_ID",
        .After = CascadeEtapBooks},
    {.Provider = "zkSpEtapResultProv",
        .Kind = hkRefBook,
        .Table = "zkSpEtapResult",
        .Refs = "zkEtap.zkSpEtapResult_ID;zkSpEtapCreateConditions.Initiator_zkSpEtapResult_ID"},
    {.Provider = "zkSpEtapCreateConditProv", .Kind = hkRefBook, .Table = "zkSpEtapCreateConditions"},
    {.Provider = "zkSpEtapReminderProv", .Kind = hkRefBook, .Table = "zkSpEtapReminder", .After = CascadeReminderUsers},
    {.Provider = "zkSpEtapReminderRULProv", .Kind = hkRefBook, .Table = "zkSpEtapReminderRUL"},
    {.Provider = "zkSpViolationProv", .Kind = hkRefBook, .Table = "zkSpViolation", .Refs = "zkViolation.zkSpViolation_ID"},
    {.Provider = "zkSpToolsMeasureProv", .Kind = hkRefBook, .Table = "zkSpToolsMeasure", .Refs = "zkObj.zkSpToolsMeasure_ID"},
    {.Provider = "zkSpPrescriptProv",
        .Kind = hkRefBook,
        .Table = "zkSpPrescript",
        .Refs = "zkPrescript.zkSpPrescript_ID;zkSpPrescriptText.zkSpPrescript_ID"},
    {.Provider = "zkSpPrescriptTypeProv",
        .Kind = hkRefBook,
        .Table = "zkSpPrescriptType",
        .Refs = "zkPrescript.zkSpPrescriptType_ID"},
    {.Provider = "zkSpPrescriptTextProv", .Kind = hkRefBook, .Table = "zkSpPrescriptText"},
    {.Provider = "zkSpCrossOrgProv", .Kind = hkRefBook, .Table = "zkSpCrossOrg"},
    {.Provider = "SpIncomeForecastProv",
        .Kind = hkRefBook,
        .Table = "SpIncomeForecast",
        .Refs = "IncomeForecast.SpIncomeForecast_ID"},
    {.Provider = "SpDescriptProv", .Kind = hkRefBook, .Table = "SpDescript"},
    {.Provider = "SpSellerProv", .Kind = hkDeleteCheck, .Table = "SpSeller", .Refs = "Auction.SpSeller_ID"},
    {.Provider = "SpMemorialKatProv", .Kind = hkRefBook, .Table = "SpMemorialKat", .Refs = "Memorial.SpMemorialKat_ID"},
};

} // namespace

// Returns a view of the constant table, not a copy; the table has static storage, so the span and
// the rows in it stay valid for the whole run of the program.
std::span<const THandlerRow> ClaimQueueLandHandlerRows()
{
    return kRows;
}

} // namespace ormel::server

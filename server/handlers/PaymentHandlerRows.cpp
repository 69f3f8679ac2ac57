// The handlers of the accrual and payment providers and of the state payment system's identifiers, as
// rows (kinds and their values in UpdateHandlers.h), with the few steps that are their own.
#include "core/OrmelError.h"
#include "db/DeltaDataSet.h"
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/AdmUsersHandlers.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/handlers/UpdateHandlers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/services/PaymentJournal.h"
#include "server/services/SaveInProgress.h"
#include "server/utils/ServerMoney.h"

#include <algorithm>
#include <initializer_list>

namespace ormel::server {

namespace {

Variant OldOf(db::TDataSet& ADelta, const char* AField)
{
    const db::TField* f = ADelta.FindField(QLatin1String(AField));
    return f ? f->OldValue() : Variant::Null();
}

Variant NewOf(db::TDataSet& ADelta, const char* AField)
{
    const db::TField* f = ADelta.FindField(QLatin1String(AField));
    return f ? f->NewValue() : Variant::Null();
}

void SetDeltaField(db::TDataSet& ADelta, const char* AField, const Variant& AValue)
{
    if (db::TField* f = ADelta.FindField(QLatin1String(AField))) {
        DeltaEdit(ADelta);
        f->SetValue(AValue);
    }
}

// A changed sum of a row that belongs to a payment document must still fit the document. A new row is
// not checked: its document is not assigned before.
void UNachPlatCheckSum(TUpdateRecordContext& c)
{
    db::TDataSet& d = c.DeltaDS;
    if (c.UpdateKind == db::ukDelete || !d.FindField(QStringLiteral("UppJournal_ID")))
        return;
    const int32_t doc = IntOf(OldOf(d, "UppJournal_ID"));
    if (doc == 0)
        return;
    const Currency sum = MoneyFromVariant(NewOf(d, "Summa"), QStringLiteral("Summa"));
    QString msg;
    if (!CheckArPlatSum(*c.Module, IntOf(OldOf(d, "ID")), doc, sum, msg))
        throw EOrmelError(msg);
}

// A contract's row that changes its subject may go only to a main subject, a previous tenant or a
// liquidated tenant of that contract, as the contract stands within this save.
void UNachPlatCheckSubject(TUpdateRecordContext& c)
{
    db::TDataSet& d = c.DeltaDS;
    if (c.UpdateKind != db::ukModify || !d.FindField(QStringLiteral("Subj_ID")))
        return;
    const Variant subj = NewOf(d, "Subj_ID");
    if (subj.IsEmpty() || subj.IsNull() || IntOf(subj) == IntOf(OldOf(d, "Subj_ID")))
        return;
    Variant contract = d.FindField(QStringLiteral("Arenda_ID")) ? NewOf(d, "Arenda_ID") : Variant();
    if (contract.IsEmpty())
        contract = OldOf(d, "Arenda_ID");
    if (IntOf(contract) == 0)
        return;
    const auto r = PaymentExec(*c.Module,
        QStringLiteral("select 1 from ArSubj s where s.Key_ID = :Ar and s.Subj_ID = :Subj and (s.SpSubjType_ID in (1, 10) "
                       "or s.SpSubjType_ID in (select t.ID from SpSubjType t where t.WorkName = 'Liquidated')) limit 1"),
        {IntParam("Ar", IntOf(contract)), IntParam("Subj", IntOf(subj))}, QStringLiteral("UNachPlatProvBeforeUpdateRecord"));
    if (r->RowCount() == 0)
        throw EOrmelError(QStringLiteral("Необходимо выбрать субъекта, являющегося основным субъектом, либо предыдущим "
                                         "арендатором, либо ликвидированным!"));
}

void UNachPlatBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    UNachPlatCheckSubject(c);
    UNachPlatCheckSum(c);
}

// The file names of an import, each in double quotes, must not have been imported this year by an
// operation that stands and owns documents. The operation is then the one the save post-processes.
void UPlatOperBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.UpdateKind != db::ukInsert)
        return;
    TDM& dm = *c.Module;
    db::TDataSet& d = c.DeltaDS;
    const QString files = TextOf(NewOf(d, "FileName"));
    if (!files.isEmpty()) {
        for (qsizetype at = 0;;) {
            const qsizetype open = files.indexOf(QLatin1Char('"'), at);
            if (open < 0)
                break;
            const qsizetype close = files.indexOf(QLatin1Char('"'), open + 1);
            if (close < 0)
                throw EOrmelError(QStringLiteral("Неверный формат имени файла(ов)"));
            const QString name = files.mid(open + 1, close - open - 1);
            at = close + 1;
            // the name is matched as it is: its % and _ are no patterns
            const auto r = PaymentExec(dm, ServerStatement("UPlatOperBefore_UPlatOper"), {TextParam("Name", name)},
                QStringLiteral("UPlatOperProvBeforeUpdateRecord"));
            if (r->RowCount() > 0)
                throw EOrmelError(QStringLiteral("Файл с именем ") + name + QStringLiteral(" уже был импортирован! ") + kCRLF
                    + QStringLiteral("Имя пользователя: ") + TextOf(r->Value(0, 0)) + kCRLF + QStringLiteral("Дата импорта: ")
                    + DateText(r->Value(0, 1)));
        }
        const Variant id = NewOf(d, "ID");
        dm.RequireSession().TekUPlatOperID = IntOf(id.IsEmpty() ? OldOf(d, "ID") : id);
        // the import's documents are posted once its post-import step has done with them
        PaymentExec(dm, QStringLiteral("select core.PpDeferPostings()"), {}, QStringLiteral("UPlatOperProvBeforeUpdateRecord"));
    }
    const TDateTime now = TDateTime::Now();
    dm.RequireSession().TekUPlatOperDat = now;
    SetDeltaField(d, "User_ID", Variant(dm.RequireSession().UserID));
    SetDeltaField(d, "DatOper", Variant(now));
}

// The new documents from this one to the end of the delta.
int NewRecordsFromHere(db::TDataSet& ADelta)
{
    auto* delta = dynamic_cast<db::TDeltaDataSet*>(&ADelta);
    if (!delta)
        return 1;
    const int here = delta->RecNo();
    int count = 0;
    for (int i = here; i <= delta->RecordCount(); ++i) {
        delta->SetRecNo(i);
        count += delta->UpdateKind() == db::ukInsert ? 1 : 0;
    }
    delta->SetRecNo(here);
    return std::max(count, 1);
}

// The stamped fields of the delta being saved, found once for its thousands of rows; the save runs on
// one thread and starts afresh for each delta.
thread_local TAuditFieldSet UppJournalAuditFields;

// A new document takes its id from the generator: the ids of the delta's new documents are taken in
// one call at the first of them (a file's thousands of documents are not a round trip each). A document
// added or moved to another register is stamped as added by the user who did it.
void UppJournalBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    TDM& dm = *c.Module;
    db::TDataSet& d = c.DeltaDS;
    std::vector<int32_t>& ids = dm.RequireSession().NewUppJournalIDs;
    if (c.UpdateKind == db::ukInsert && ids.empty()) {
        ids = PaymentGenValues(dm, QStringLiteral("UppJournal"), NewRecordsFromHere(d));
        std::reverse(ids.begin(), ids.end());
    }
    c.Applied = c.Applied || SetAuditFields(c, UppJournalAuditFields);
    if (c.UpdateKind == db::ukInsert) {
        const int32_t id = ids.empty() ? 0 : ids.back();
        if (id == 0)
            throw EOrmelError(QStringLiteral("Ошибка получения идентификатора журнала платежных документов"));
        ids.pop_back();
        SetDeltaField(d, "ID", Variant(id));
    }
    const Variant oldReestr = OldOf(d, "SpUNPReestr_ID"), newReestr = NewOf(d, "SpUNPReestr_ID");
    const bool moved = c.UpdateKind == db::ukModify && !oldReestr.IsEmpty() && !newReestr.IsEmpty() && !(oldReestr == newReestr);
    if (c.UpdateKind == db::ukInsert || moved) {
        // an import's documents are dated as their operation, which the post-import step would do again
        const TQDMItem& session = dm.RequireSession();
        const bool imported = c.UpdateKind == db::ukInsert && session.TekUPlatOperID != 0;
        SetDeltaField(d, "AddUser_ID", Variant(session.UserID));
        SetDeltaField(d, "AddDat", Variant(imported ? session.TekUPlatOperDat : TDateTime::Now()));
    }
}

// The ids taken for one delta's new documents serve that delta only.
void UppJournalBeforeApply(TDM& ADM, const THandlerRow&)
{
    ADM.RequireSession().NewUppJournalIDs.clear();
    UppJournalAuditFields = TAuditFieldSet {};
}

// An import's new documents are written where its post-import step takes them from: they reach the
// journal once, as the step has recognised them, instead of written and then rewritten.
QString UppJournalBatchTable(TDM& ADM, const THandlerRow&)
{
    const TQDMItem& session = ADM.RequireSession();
    if (session.TekUPlatOperID == 0 || !InOneCallSave(session))
        return {};
    const auto r = PaymentExec(ADM, QStringLiteral("select core.ImportStage()"), {}, QStringLiteral("UppJournalProvBatchTable"));
    return TextOf(r->Value(0, 0));
}

// An import's file is a new row of its own: the client leaves the id to the server.
void UPlatOperFilesTmpBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.UpdateKind != db::ukInsert)
        return;
    const int32_t id = PaymentGenValue(*c.Module, QStringLiteral("UPlatOperFilesTmp"));
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора файла операции"));
    SetDeltaField(c.DeltaDS, "ID", Variant(id));
}

// The grid edits the code's computed text; the stored column is TekKBK.
void SpKBKBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    db::TDataSet& d = c.DeltaDS;
    if (c.UpdateKind == db::ukDelete || !d.FindField(QStringLiteral("TekKBK")) || !d.FindField(QStringLiteral("KBK")))
        return;
    Variant kbk;
    GetDeltaFieldValue(d, QStringLiteral("KBK"), kbk);
    SetDeltaField(d, "TekKBK", kbk);
}

void SpUNPReestrAfter(TUpdateRecordContext& c, const THandlerRow&)
{
    if (!CheckNoRefs(c, QStringLiteral("cfg.SpMenuReestr"), QStringLiteral("cfgSpType_ID")))
        Abort();
}

void SpUNPTypeAfterApplyUpdates(TDM& ADM, const THandlerRow&)
{
    AdmClearRightsForSpID(ADM, QStringLiteral("UNachPlat"), QStringLiteral("SpUNPType"));
}

struct TSettingsField {
    const char* Name;
    TFieldType Type;
};

// The exchange settings are written by their procedure from the session's user and the record's
// fields; nothing is audited.
void RunSettingsProc(TUpdateRecordContext& c, const char* AProc, std::initializer_list<TSettingsField> AFields,
    const char* AErrorPrefix, const char* ACaption)
{
    c.Applied = c.Applied || SetAuditFields(c);
    if (c.Applied)
        return;
    TDM& dm = *c.Module;
    try {
        sql::TSqlProcParams p {
            {QStringLiteral("@UserID"), Variant(dm.RequireSession().UserID), sql::TSqlParamType::ptInput, TFieldType::ftInteger}};
        for (const TSettingsField& f : AFields) {
            Variant v;
            GetDeltaFieldValue(c.DeltaDS, QLatin1String(f.Name), v);
            p.push_back({QStringLiteral("@") + QLatin1String(f.Name), v, sql::TSqlParamType::ptInput, f.Type});
        }
        dm.OrmelDB().SqlConnection().ExecProc(QLatin1String(AProc), p);
    } catch (const std::exception& e) {
        throw EOrmelError(QString::fromUtf8(AErrorPrefix) + kCRLF + QString::fromUtf8(e.what()));
    }
    c.Applied = true;
    AddUpdateTable(c, QString::fromUtf8(ACaption));
}

// The payee organisation's data go to its subject.
void UINSettingsOrgBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    constexpr TFieldType S = TFieldType::ftString;
    RunSettingsProc(c, "updUINSettingsOrg",
        {{"ID", TFieldType::ftInteger}, {"FullName", S}, {"INN", S}, {"KPP", S}, {"OKTMO", S}, {"OGRN", S},
            {"CodeUchasGISGMP", S}, {"LSvUFK", S}, {"TelNum", S}},
        "Ошибка сохранения данных мастера выгрузки в ГИС ГМП (организации)", "Мастер выгрузки в ГИС ГМП (организации)");
}

// The treasury goes to its document source, the rest to the system constants.
void UINSettingsBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    constexpr TFieldType S = TFieldType::ftString;
    RunSettingsProc(c, "updUINSettings",
        {{"KaznachName", S}, {"KaznachCode", S}, {"StartDat", TFieldType::ftDateTime}, {"IsActive", S},
            {"CodeGlavBuhAdmDohod", S}, {"GISGMP_TOFK", S}, {"GISGMP_FOName", S}, {"GISGMP_LSvFO", S},
            {"GISGMP_Version_Dialog", S}},
        "Ошибка сохранения данных мастера выгрузки в ГИС ГМП (общие)", "Мастер выгрузки в ГИС ГМП (общие)");
}

constexpr THandlerRow kRows[] = {
    // accruals and payments are written by the database's procedure, never by the provider
    {.Provider = "UNachPlatProv_",
        .Kind = hkProcWriter,
        .Table = "UNachPlat",
        .Caption = "Начисления/Платежи",
        .Procedure = "updUNachPlat",
        .ProcParams = "@UpdateKind=:kind;@ID;@Arenda_ID;@Subj_ID;@SpUNPReestr_ID;@SpUNPState_ID;@UPlatOper_ID;"
                      "@UPPJournal_ID;@SpUNPType_ID;@SpPlatDocType_ID;@PlatNum;@Dat;@SpPeriod_ID;@God;@Summa;@SpKBK_ID;"
                      "@IsManual;@Docs_ID;@User_ID=:user;@ChangeDat=:now;@Prim;@LastAccess=:now;@Isk_ID;@UseProcent;"
                      "@UsePenja;@UsePenjaStartDat",
        .ErrorPrefix = "Ошибка сохранения данных финансово-аналитического блока",
        .Before = UNachPlatBefore},
    {.Provider = "_UNachPlatDLProv",
        .Kind = hkDataRecord,
        .Table = "UNachPlatDocsLink",
        .Caption = "Начисления/Платежи (Документы)"},
    {.Provider = "UPlatOperProv", .Kind = hkCode, .Before = UPlatOperBefore},
    // an imported file's documents are one statement a batch: the documents' triggers work on sets
    {.Provider = "UppJournalProv",
        .Kind = hkCode,
        .Before = UppJournalBefore,
        .BeforeApply = UppJournalBeforeApply,
        .BatchInserts = true,
        .BatchTable = UppJournalBatchTable},
    {.Provider = "UppJournalUvProv",
        .Kind = hkDataRecord,
        .Table = "UppJournalUv",
        .Caption = "Уведомление об уточнении платежа"},
    {.Provider = "UNPThremeProv", .Kind = hkDataRecord, .Table = "UNPThreme", .Caption = "Схема начисления"},
    {.Provider = "SpBalansPeriodProv", .Kind = hkRefBook, .Table = "SpBalansPeriod", .Refs = "Balans.SpBalansPeriod_ID"},
    {.Provider = "SpPlatDocTypeProv", .Kind = hkRefBook, .Table = "SpPlatDocType", .Refs = "ArPlat.SpPlatDocType_ID"},
    {.Provider = "SpPlatOperTypeProv", .Kind = hkRefBook, .Table = "SpPlatOperType", .Refs = "PlatOper.SpPlatOperType_ID"},
    {.Provider = "SpPlatStateProv",
        .Kind = hkRefBook,
        .Table = "SpPlatState",
        .Refs = "PPJournal.SpPlatState_ID;SpKBK.SpPlatState_ID"},
    {.Provider = "SpKBKProv", .Kind = hkRefBook, .Table = "SpKBK", .Refs = "SpKBKHist.Sp_ID", .Before = SpKBKBefore},
    // history rows are not codes: stamped and audited as data, no rights to remove
    {.Provider = "_SpKBKHistProv", .Kind = hkDataRecord, .Table = "SpKBKHist", .DatedOf = "SpKBK"},
    {.Provider = "SpUNPTypeProv",
        .Kind = hkRefBook,
        .Table = "SpUNPType",
        .Refs = "UNachPlat.SpUNPType_ID",
        .AfterApply = SpUNPTypeAfterApplyUpdates},
    {.Provider = "SpPlatRaiProv", .Kind = hkRefBook, .Table = "SpPlatRai", .Refs = "UrFiz.SpPlatRai_ID;SpRai.SpPlatRai_ID"},
    {.Provider = "SpUNPStateProv", .Kind = hkRefBook, .Table = "SpUNPState", .Refs = "UNachPlat.SpUNPState_ID"},
    {.Provider = "SpPeriodTypeProv",
        .Kind = hkRefBook,
        .Table = "SpPeriodType",
        .Refs = "SpPeriod.SpPeriodType_ID;SpUNPThreme.SpPeriodType_ID"},
    {.Provider = "SpPeriodProv", .Kind = hkRefBook, .Table = "SpPeriod", .Refs = "UPlatOper.SpPeriod_ID;UNachPlat.SpPeriod_ID"},
    {.Provider = "SpUNPReestrProv",
        .Kind = hkRefBook,
        .Table = "SpUNPReestr",
        .Refs = "UNachPlat.SpUNPReestr_ID;UppJournal.SpUNPReestr_ID;UPlatOper.SpUNPReestr_ID",
        .After = SpUNPReestrAfter},
    {.Provider = "SpUNPThremeProv",
        .Kind = hkRefBook,
        .Table = "SpUNPThreme",
        .Refs = "Arenda.SpUNPThreme_ID;LArenda.SpUNPThreme_ID;SpUNPReestr.SpUNPThreme_ID"},
    {.Provider = "BuhBlockProv", .Kind = hkRefBook, .Table = "BuhBlock", .Before = BuhBlockBeforeUpdateRecord},
    {.Provider = "BuhBlockSumProv", .Kind = hkRefBook, .Table = "BuhBlockSum", .Before = BuhBlockBeforeUpdateRecord},
    // the state payment system's identifiers: the journal keeps only its processing state
    {.Provider = "UINProv",
        .Kind = hkProcWriter,
        .Table = "UIN_log",
        .Caption = "Журнал выгрузки УИН",
        .Procedure = "updUIN",
        .ProcParams = "@UpdateKind=:kind;@ID;@UINSpState_ID",
        .ErrorPrefix = "Ошибка сохранения данных журнала выгрузки УИН"},
    {.Provider = "UIPProv", .Kind = hkDataRecord, .Table = "UIP", .Caption = "Журнал поступлений ГИС ГМП"},
    {.Provider = "UINUIPProv",
        .Kind = hkDataRecord,
        .Table = "UIN_UIP",
        .Caption = "Квитирование начислений/поступлений ГИС ГМП"},
    {.Provider = "UINSpStateProv", .Kind = hkDeleteCheck, .Table = "UINSpState", .Refs = "UIN_log.UINSPState_id"},
    {.Provider = "UINSpStatusProv", .Kind = hkDeleteCheck, .Table = "UINSpStatus", .Refs = "UIN_log.UINSPStatus_id"},
    {.Provider = "UINSettingsOrgProv", .Kind = hkCode, .Before = UINSettingsOrgBefore},
    {.Provider = "UINSettingsProv", .Kind = hkCode, .Before = UINSettingsBefore},
    {.Provider = "UPlatOperFilesTmpProv", .Kind = hkDataRecord, .Table = "UPlatOperFilesTmp", .Before = UPlatOperFilesTmpBefore},
    {.Provider = "IncomeForecastProv", .Kind = hkDataRecord, .Table = "IncomeForecast", .Caption = "Общие"},
};

} // namespace

std::span<const THandlerRow> PaymentHandlerRows()
{
    return kRows;
}

} // namespace ormel::server

// The update handlers of subjects and their details, documents, files, bankruptcy cases, councils,
// accounting transactions and the documents of property accounting.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"

namespace ormel::server {

namespace {

// A row shown from a linked card is that card's: it is not written here.
void SkipLinked(TUpdateRecordContext& c, const THandlerRow&)
{
    // A new value that is empty means the change does not touch Linked, so the old value decides.
    // A modify of another field of a linked row is thus still skipped. A new value set to null is
    // not empty: it reads as 0 and the row is written here. Without a Linked field in the delta,
    // Applied keeps the value it came with.
    if (const db::TField* f = c.DeltaDS.FindField(QStringLiteral("Linked")))
        c.Applied = BlankToInt(f->NewValue().IsEmpty() ? f->OldValue() : f->NewValue()) != 0;
}

// A file's references are cleared before the file goes.
void ClearFileRefs(TUpdateRecordContext& c, const THandlerRow&)
{
    // Each of the three calls returns at once unless the record is being deleted, so no test of
    // the update kind is needed here. The referring rows stay; only their link to the file becomes
    // null. A further column that points at Files needs its own call here.
    NullifyRefsOnDelete(c, QStringLiteral("Docs"), QStringLiteral("Files_ID"));
    NullifyRefsOnDelete(c, QStringLiteral("DirCouncilMeeting"), QStringLiteral("PrFiles_ID"));
    NullifyRefsOnDelete(c, QStringLiteral("ShareholdGenMeeting"), QStringLiteral("PrFiles_ID"));
}

// Asks whether the delta has the field at all, not whether it holds a value. A null field still
// counts, which lets the shared handlers below tell records apart by their shape.
bool HasField(TUpdateRecordContext& c, const char* AName)
{
    return c.DeltaDS.FindField(QLatin1String(AName)) != nullptr;
}

// A subject's bankruptcy cases go with it: their steps, the steps' sessions and the creditors'
// meetings first, as they hang on the cases, not on the subject.
void DeleteBankrotCases(TUpdateRecordContext& c, const THandlerRow&)
{
    // On an insert or a modify the subject's cases must stay as they are.
    if (c.UpdateKind != db::ukDelete)
        return;
    const int32_t id = BlankToInt(c.DeltaDS.FieldByName(QStringLiteral("ID")).OldValue());
    // The ID is an integer put straight into the text, so the subquery can be reused in three
    // statements without parameters. For subject 15 it reads "(Select m.ID From BankrotMain m
    // Where m.Key_ID = 15)".
    const QString cases = QStringLiteral("(Select m.ID From BankrotMain m Where m.Key_ID = %1)").arg(id);
    // Sessions are found through their steps, so they have to go before the steps: once the steps
    // were gone, the inner Select would find nothing and the sessions would stay behind.
    ExecServerTempSQL(*c.Module,
        QStringLiteral(
            "Delete From BankrotStepConv Where BankrotStep_ID in (Select s.ID From BankrotStep s Where s.BankrotMain_ID in %1)")
            .arg(cases));
    // This and the next statement find their rows through BankrotMain, so the cases must still
    // exist here. The cases themselves are named in the Cascade list of the UrFizProv row;
    // kCascadeRows has no entry for BankrotMain, which is why its children are removed by hand.
    ExecServerTempSQL(*c.Module, QStringLiteral("Delete From BankrotStep Where BankrotMain_ID in %1").arg(cases));
    ExecServerTempSQL(*c.Module, QStringLiteral("Delete From BankrotSK Where BankrotMain_ID in %1").arg(cases));
}

// One handler for a case, its steps, its creditors' meetings and the sessions of a step, told apart by
// the fields of the delta.
void Bankrot(TUpdateRecordContext& c, const THandlerRow&)
{
    // When Applied is already set, SetAuditFields is not called and the delta gets no stamps.
    // Otherwise its true answer, a modify without any new value, becomes Applied, and the handler
    // ends with nothing deleted or audited.
    c.Applied = c.Applied || SetAuditFields(c);
    if (c.Applied)
        return;
    // A case is tested first and ends the handler, so the tests below see only deltas without this
    // field.
    if (HasField(c, "SpBankrotState_ID")) {
        // Deleting the steps takes their sessions too: the BankrotStep row of kCascadeRows first
        // removes the BankrotStepConv rows of the case's steps. Both calls act on a delete only.
        CascadeDelete(c, QStringLiteral("BankrotStep"), QStringLiteral("BankrotMain_ID"));
        CascadeDelete(c, QStringLiteral("BankrotSK"), QStringLiteral("BankrotMain_ID"));
        AddUpdateTable(c, QStringLiteral("Банкроты"));
        AuditRecord(c, QStringLiteral("BankrotMain"), false);
        return;
    }
    // Here the delta's ID is that of the step, so its sessions are deleted directly by
    // BankrotStep_ID. There is no return after this block: the tests below still run and each acts
    // on its own field.
    if (HasField(c, "SpBankrot_ID")) {
        CascadeDelete(c, QStringLiteral("BankrotStepConv"), QStringLiteral("BankrotStep_ID"));
        AddUpdateTable(c, QStringLiteral("Этапы банкротства"));
        AuditRecord(c, QStringLiteral("BankrotStep"), false);
    }
    if (HasField(c, "Povestka")) {
        AddUpdateTable(c, QStringLiteral("Собрание кредиторов"));
        AuditRecord(c, QStringLiteral("BankrotSK"), false);
    }
    // A session is known by its link to the step. A field added to one of the provider queries
    // under one of these marker names would make the handler treat its records as another table's.
    if (HasField(c, "BankrotStep_ID")) {
        AddUpdateTable(c, QStringLiteral("Заседания этапа банкротства"));
        AuditRecord(c, QStringLiteral("BankrotStepConv"), false);
    }
}

// A council and its members share one handler.
void DirCouncil(TUpdateRecordContext& c, const THandlerRow&)
{
    // The same opening as in Bankrot: a modify that changes nothing is marked applied and leaves
    // no caption and no audit.
    c.Applied = c.Applied || SetAuditFields(c);
    if (c.Applied)
        return;
    // Only a member's delta links to a council. Mind the close names: members are audited under
    // DirectorsCouncil, the council itself under DirCouncil.
    const bool member = HasField(c, "DirCouncil_ID");
    AddUpdateTable(c, member ? QStringLiteral("Члены совета директоров") : QStringLiteral("Совет директоров"));
    AuditRecord(c, member ? QStringLiteral("DirectorsCouncil") : QStringLiteral("DirCouncil"), false);
}

// A transaction that goes is recorded as its deletion by the user: the audit shows who and when.
void BuhTrans(TUpdateRecordContext& c, const THandlerRow&)
{
    // Stamps come first, so on a delete DelUser_ID and DelDat already hold new values in the delta
    // when the lines below read the old ones.
    c.Applied = c.Applied || SetAuditFields(c);
    if (c.Applied)
        return;
    AddUpdateTable(c, QStringLiteral("Проводки"));
    // Inserts and modifies take the usual field by field audit; only a delete needs the special
    // records below.
    if (c.UpdateKind != db::ukDelete) {
        AuditRecord(c, QStringLiteral("BuhTrans"), false);
        return;
    }
    CheckKeyNotChanged(c, QStringLiteral("BuhTrans"));
    const TQDMItem& s = c.Module->RequireSession();
    // The same gate that AuditRecord applies when it is not forced: the session's state must be
    // one that is audited. The range is tested before the cast, because a negative state would
    // turn into a huge index.
    if (s.TekCDSState < 0 || s.TekCDSState > 127 || !s.AuditSet.test(size_t(s.TekCDSState)))
        return;
    const db::TDataSet& d = c.DeltaDS;
    const int32_t id = BlankToInt(d.FieldByName(QStringLiteral("ID")).OldValue());
    // Takes the value from before the change. A column the delta does not carry gives null, which
    // AuditField passes on as null, so a narrower query does not make the delete fail.
    auto old = [&](const char* AName) {
        const db::TField* f = d.FindField(QLatin1String(AName));
        return f ? f->OldValue() : Variant::Null();
    };
    // Operation 2 is the code AuditRecord uses for a modify: the deletion is written as a change
    // of three fields of the transaction, not as the removal of a row with all its values. The
    // records hang on the key in UpdateInfoRec, like those of the other tables saved with it.
    AuditField(*c.Module, QStringLiteral("DelUser_ID"), QStringLiteral("BuhTrans"), 2, id, s.UpdateInfoRec.ID, old("DelUser_ID"),
        Variant(s.UserID));
    AuditField(*c.Module, QStringLiteral("DelDat"), QStringLiteral("BuhTrans"), 2, id, s.UpdateInfoRec.ID, old("DelDat"),
        Variant(TDateTime::Now()));
    AuditField(*c.Module, QStringLiteral("SpUNPState_ID"), QStringLiteral("BuhTrans"), 2, id, s.UpdateInfoRec.ID,
        old("SpUNPState_ID"), Variant(3));
}

// A document of property accounting is only marked deleted.
void DocsAcPropertyDelete(TUpdateRecordContext& c, const THandlerRow&)
{
    // Inserts and modifies go on to the ordinary handling of the row.
    if (c.UpdateKind != db::ukDelete)
        return;
    // The old ID is the stored one, so the statement marks the row that exists in the database.
    ExecWithID(*c.Module, ServerStatement("DocsAcPropertyDelete_UpdateDocsAcProperty"),
        BlankToInt(c.DeltaDS.FieldByName(QStringLiteral("ID")).OldValue()));
    // Setting Applied tells the provider that the record is done. Without it the ordinary delete
    // would follow and remove the row that was just marked.
    c.Applied = true;
}

// Each entry gives the table, the field searched, the column whose values the refusal lists and
// the refusal itself. The field may carry a condition in front: put into CheckNoRefsEx's "Where %3
// = :Value", the first entry becomes "Where not SimpleNumber is null and Key_ID = :Value", so
// register numbers without a SimpleNumber do not hold the subject. Those are removed by the
// cascade, which also lists NReestr. Owners stands in both lists too, but by different columns:
// SpOwner_ID refuses, Key_ID cascades.
constexpr TRefCheck kUrFizRefs[] = {
    {"NReestr", "not SimpleNumber is null and Key_ID", "NReestr",
        "Нельзя удалить субъект, так как у него имеется автоматически присвоенный реестровый номер!"},
    {"Auction", "StartSumComp_ID", "StartSumComp_ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в таблице аукционы!"},
    {"AuctionBidder", "Bidder_ID", "Bidder_ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в таблице участников аукциона!"},
    {"Owners", "SpOwner_ID", "Key_ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в таблице владельцев/балансодержателей объекта учета!"},
    {"ArSubj", "Subj_ID", "Key_ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в таблице арендаторов/субарендаторов!"},
    {"UNachPlat", "Subj_ID", "ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в таблице начислений\\платежей за за аренду земельных "
        "участков!"},
    {"ISK", "Subj_ID", "ID", "Удаление невозможно, так как по данному лицу ведется претензионно-исковая работа!"},
    {"CitizensManyChildren", "UrFiz_ID", "ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в реестре граждан, участников очереди!"},
    {"Family", "UrFiz_ID", "Key_ID", "Нельзя удалить запись, так как cсылка на неё присутствует в таблице \"Семья\"!"},
    {"Servitude", "Subj_ID", "Key_ID", "Нельзя удалить запись, так как cсылка на неё присутствует в таблице \"Обременения\"!"},
    {"TransferGNG", "UrFiz_ID", "ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в реестре перевода объектов (жилой <-> нежилой)!"},
    {"zkMain", "Subj_ID", "ID", "Нельзя удалить запись, так как cсылка на неё присутствует в карточке проверки МЗК!"},
    {"Representative", "UrFiz_ID", "ID",
        "Нельзя удалить запись, так как cсылка на неё присутствует в таблице \"Представители\"!"},
    {"SpArea", "Subj_ID", "ID", "Нельзя удалить запись, так как cсылка на неё присутствует в справочнике регионов!"},
};

// What a document may still be the basis of, in the cards' order of checks; the texts are the cards'
// own, so that a save that reaches the server past a card gets the card's answer.
#define ORMEL_DOC_REFUSED "Удаление документа невозможно, так как "
// The macro's literal and the one after it are joined by the compiler into one text, so the macro
// has to end with a space. The text is shared by the three object tables that keep the document
// they were created from.
constexpr const char* kDocCreated
    = ORMEL_DOC_REFUSED "он является основанием для создания объекта\r\n\r\n Удаление не выполнено!";
constexpr const char* kDocArchived
    = ORMEL_DOC_REFUSED "он является основанием для сдачи объекта в архив.\r\n\r\nУдаление не выполнено!";
constexpr const char* kDocOwnerBasis
    = ORMEL_DOC_REFUSED "на него есть ссылка в таблице субъектов права!\r\n\r\n Удаление не выполнено!";
// A table may appear more than once when several of its columns point at documents, as Owners does
// with DocsOut_ID and Docs_ID, each with its own message. The third column is the link's Key_ID
// where the object that uses the document is more useful in the message than the number of the
// link row. A new table that refers to Docs needs an entry here, which then serves both document
// providers.
constexpr TRefCheck kDocsRefs[] = {
    {"Appart", "DocsIn_ID", "ID", kDocCreated},
    {"Land", "DocsIn_ID", "ID", kDocCreated},
    {"UrFiz", "DocsIn_ID", "ID", kDocCreated},
    {"Appart", "DocsOut_ID", "ID", kDocArchived},
    {"Land", "DocsOut_ID", "ID", kDocArchived},
    {"UrFiz", "DocsOut_ID", "ID", kDocArchived},
    {"Appart", "DocsKNum_ID", "ID",
        ORMEL_DOC_REFUSED "он является основанием для присвоения объекту кадастрового номера\r\n\r\n Удаление не выполнено!"},
    {"Land", "DocsKNum_ID", "ID",
        ORMEL_DOC_REFUSED "он является основанием для присвоения объекту кадастрового номера\r\n\r\n Удаление не выполнено!"},
    {"CreateDocsInLink", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "он является основанием для создания объекта!\r\n\r\n Удаление не выполнено!"},
    {"ArhDocsOutLink", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "он является основанием для сдачи объекта в архив!\r\n\r\n Удаление не выполнено!"},
    {"Owners", "DocsOut_ID", "Key_ID", kDocOwnerBasis},
    {"OwnersDocsLink", "Docs_ID", "ID", kDocOwnerBasis},
    {"OwnersDocsOutLink", "Docs_ID", "ID", kDocOwnerBasis},
    {"Owners", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице субъектов права объектов!\r\n\r\nУдаление не выполнено!"},
    {"NReestr", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице реестровых номеров!\r\n\r\nУдаление не выполнено!"},
    {"Koef", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице коэффициентов уровня объекта!\r\n\r\nУдаление не выполнено!"},
    {"LKoef", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице коэффициентов уровня объекта!\r\n\r\nУдаление не выполнено!"},
    {"Cost", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице экономических показателей!\r\n\r\nУдаление не выполнено!"},
    {"Tel", "Docs_ID", "Key_ID", ORMEL_DOC_REFUSED "на него есть ссылка в таблице телефонов!\r\n\r\nУдаление не выполнено!"},
    {"BankrotStep", "Docs_ID", "ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице стадий банкротства!\r\n\r\nУдаление не выполнено!"},
    {"KatZem", "Docs_ID", "Key_ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице категорий земель!\r\n\r\nУдаление не выполнено!"},
    {"UNachPlat", "Docs_ID", "ID", ORMEL_DOC_REFUSED "на него есть ссылка в таблице платежей!\r\n\r\nУдаление не выполнено!"},
    {"UNachPlatDocsLink", "Docs_ID", "ID",
        ORMEL_DOC_REFUSED "на него есть ссылка в таблице платежей!\r\n\r\nУдаление не выполнено!"},
    {"IskEtap", "Docs_ID", "ID", "Нельзя удалить документ, так как на него есть ссылка в таблице исковых этапов!"},
    {"IskEtapDocsLink", "Docs_ID", "ID", ORMEL_DOC_REFUSED "на него есть ссылка в таблице исков\r\n\r\nУдаление не выполнено!"},
};
#undef ORMEL_DOC_REFUSED

// Both document providers use this one list, so they call updDocs alike. Items are parted by
// semicolons and the literals are joined as they stand: each piece but the last must end with a
// semicolon, or the last name of one line and the first of the next would run together.
constexpr const char* kDocsParams
    = "@UpdateKind=:kind;@ID;@Key_ID;@QADE_ID;@Ndoc;@DDoc;@EndDat;@OutNdoc;@NKar;@SpDocNapr_ID;@SpDocType_ID;@SpDocIst_ID;"
      "@Name;@Prim;@LastAccess;@Delo_ID;@User_ID=:user;@SpDocState_ID;@AddUser_ID=:user;@NReg;@DReg;@ItemNum;@Files_ID;"
      "@SpDocsTemplate_ID;@ForArenda_ID;@KeyKind";

// One row per provider, found by its name, in which the underscores count. Designated initialisers
// must keep the order in which THandlerRow declares its members, and a member left out keeps its
// default. The hkCode rows name no table, since Bankrot, DirCouncil and BuhTrans choose it
// themselves, two of them from the fields of the delta. A new detail table of a subject belongs in
// the Cascade list of UrFizProv, or its rows outlive the subject; if it has children of its own,
// they need an entry in kCascadeRows or code like DeleteBankrotCases.
constexpr THandlerRow kRows[] = {
    {.Provider = "UrFizProv",
        .Kind = hkObject,
        .Table = "UrFiz",
        .Caption = "Общие",
        .ChildKind = 0,
        .RefChecks = kUrFizRefs,
        .Cascade = "Adr.Key_ID;Files.Key_ID;Docs.Key_ID;Pasp.Key_ID;Com.Key_ID;Cost.Key_ID;Pict.Key_ID;Code.Key_ID;Tel.Key_ID;"
                   "Family.Key_ID;Bank.Key_ID;NReestr.Key_ID;PodReestr.Key_ID;Owners.Key_ID;CreateDocsInLink.Key_ID;"
                   "ArhDocsOutLink.Key_ID;Checks.Key_ID;Dates.Key_ID;Changes.Key_ID;Classification.Key_ID;BankrotMain.Key_ID",
        .Before = DeleteBankrotCases},
    {.Provider = "DocsProv",
        .Kind = hkProcWriter,
        .Table = "Docs",
        .Caption = "Документы",
        .RefChecks = kDocsRefs,
        .Procedure = "updDocs",
        .ProcParams = kDocsParams,
        .ErrorPrefix = "Ошибка сохранения данных по документам",
        .Before = SkipLinked},
    {.Provider = "_TransferGNGDocsProv",
        .Kind = hkProcWriter,
        .Table = "Docs",
        .Caption = "Документы",
        .RefChecks = kDocsRefs,
        .Procedure = "updDocs",
        .ProcParams = kDocsParams,
        .ErrorPrefix = "Ошибка сохранения данных по документам",
        .Before = SkipLinked},
    {.Provider = "FilesProv_", .Kind = hkDataRecord, .Table = "Files", .Caption = "Файлы", .Before = ClearFileRefs},
    {.Provider = "_TransferGNGFilesProv", .Kind = hkDataRecord, .Table = "Files", .Caption = "Файлы", .Before = ClearFileRefs},
    {.Provider = "BankrotMainProv_", .Kind = hkCode, .Before = Bankrot},
    {.Provider = "_BankrotStepProv", .Kind = hkCode, .Before = Bankrot},
    {.Provider = "_BankrotSKProv", .Kind = hkCode, .Before = Bankrot},
    {.Provider = "__BankrotStepConvProv", .Kind = hkCode, .Before = Bankrot},
    {.Provider = "DirCouncilProv_", .Kind = hkCode, .Before = DirCouncil},
    {.Provider = "_DirectorsCouncilProv", .Kind = hkCode, .Before = DirCouncil},
    {.Provider = "buhTransProv_", .Kind = hkCode, .Before = BuhTrans},
    {.Provider = "BuhSpAccountProv",
        .Kind = hkRefBook,
        .Table = "buhSpAccount",
        .Refs = "buhSpTrans.DT_ID;buhSpTrans.KT_ID;buhTrans.DT_ID;buhTrans.KT_ID"},
    {.Provider = "buhSpTransProv",
        .Kind = hkRefBook,
        .Table = "buhSpTrans",
        .Refs = "buhTrans.buhSpTrans_ID;SpUNPType.buhSpTrans_ID"},
    {.Provider = "buhSpKOSGUProv",
        .Kind = hkRefBook,
        .Table = "buhSpKOSGU",
        .Refs = "Owners.buhSpKOSGUIN_ID;Owners.buhSpKOSGUOUT_ID"},
    {.Provider = "DocsAccountingPropertyProv",
        .Kind = hkDataRecord,
        .Table = "DocsAcProperty",
        .Caption = "Общие",
        .Before = DocsAcPropertyDelete},
    {.Provider = "TelProv_", .Kind = hkDataRecord, .Table = "Tel", .Caption = "Телефоны"},
    {.Provider = "UrFizNameHistProv", .Kind = hkDataRecord, .Table = "Tel", .Caption = "Телефоны"},
    {.Provider = "BalansProv_", .Kind = hkDataRecord, .Table = "Balans", .Caption = "Финансовые результаты"},
    {.Provider = "BankProv_", .Kind = hkDataRecord, .Table = "Bank", .Caption = "Банк"},
    {.Provider = "DirCouncilMeetingProv",
        .Kind = hkDataRecord,
        .Table = "DirCouncilMeeting",
        .Caption = "Заседание совета директоров"},
    {.Provider = "ShareholdGenMeetingProv",
        .Kind = hkDataRecord,
        .Table = "ShareholdGenMeeting",
        .Caption = "Общее собрание акционеров"},
    {.Provider = "RevComProv_", .Kind = hkDataRecord, .Table = "RevCom", .Caption = "Ревизионная комиссия"},
    {.Provider = "_RevisionComProv", .Kind = hkDataRecord, .Table = "RevisionCom", .Caption = "Члены ревизионной комиссии"},
    {.Provider = "_RepresentativeProv", .Kind = hkDataRecord, .Table = "Representative", .Caption = "Представители"},
    {.Provider = "_LRepresentativeProv", .Kind = hkDataRecord, .Table = "Representative", .Caption = "Представители"},
};

} // namespace

// The span points at a constant array with static storage, so it stays valid for as long as the
// program runs.
std::span<const THandlerRow> SubjectHandlerRows()
{
    return kRows;
}

} // namespace ormel::server

/*
 * Guards and completes the saving of contracts, their objects, subjects, formulas, auctions and
 * rates. One provider often sends several kinds of row, so most handlers first look for a field
 * that only one kind has, and from it choose the table, the caption and the cascade. Contract
 * deletes are driven by constant tables of checks, picked by provider and by whether the contract
 * is an agreement. Refusals leave through EOrmelError or Abort, and c.Applied set to true keeps a
 * record from being written again. Steps that depend on a stored contract, such as copying
 * agreements, run after the record.
 */
#include "server/handlers/LeaseHandlers.h"

#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerTempQuery.h"
#include "server/handlers/DeltaHelpers.h"
#include "server/handlers/ObjectHandlers.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/module/RDM.h"

#include <QStringList>

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// One check of a contract delete: rows of Table whose Field is the contract refuse it with Message,
// the ids of the first of them listed when AddIDs.
struct TContractCheck {
    const char* Table;
    // Usually a plain column, but a condition may stand before it, as in the BuhTrans check. The
    // column holding the contract's ID must then come last.
    const char* Field;
    // The column whose values are listed in the message. Registration links name RegRosreestr_ID
    // here instead of their own ID.
    const char* SelectField;
    const char* Message;
    // The ArSubj checks turn this off, so their message comes without a list of ids.
    bool AddIDs = true;
};

// The checks of one contract provider: children of ChildKind, then Always, then those of an agreement
// (IsDopSogl 1) or of a main contract.
struct TContractChecks {
    // Must equal the provider name in the handler's row letter for letter.
    const char* Provider;
    int ChildKind;
    // Views of the constant arrays below. An empty one, as Always is for the pledges, simply adds
    // no check.
    std::span<const TContractCheck> Always, Agreement, Main;
};

constexpr const char* kRenewal = "Нельзя удалить Договор, так как для него определен договор-потомок (договор на продление)!";
constexpr const char* kClaims = "Удаление невозможно, так как по данному договору ведется претензионно-исковая работа!";
constexpr const char* kRegistration
    = "Нельзя удалить договор, так как cсылка на него присутствует в журнале заявок на регистрацию договоров!";
constexpr const char* kAgreementParties
    = "Нельзя удалить Доп.соглашение, так как cсылка на него присутствует в таблице субъектов договора!";
constexpr const char* kAgreementSums
    = "Нельзя удалить Доп.соглашение, так как cсылка на него присутствует в таблице сумм планируемой платы!";

constexpr TContractCheck kLeaseAlways[] = {{"Arenda", "PredArenda_ID", "ID", kRenewal}};
// Unlike a lease, a land contract is also held by property contracts that point to it through
// LArenda_ID.
constexpr TContractCheck kLandAlways[] = {{"LArenda", "PredArenda_ID", "ID", kRenewal},
    {"Arenda", "LArenda_ID", "ID", "Нельзя удалить Договор, так как ссылка на него присутствует в договоре имущества!"}};
// Shared by leases and land contracts. Pledges have their own list without the accounting check,
// and the tax potentials keep only the claims.
constexpr TContractCheck kMainChecks[]
    = {{"ISK", "Arenda_ID", "ID", kClaims}, {"RegRosreestrDog", "Arenda_ID", "RegRosreestr_ID", kRegistration},
        // transactions on or before the last closed date of their budget code
        {"BuhTrans", "Dat <= (select max(Dat) from BuhBlock where BuhTrans.SpKBK_ID = BuhBlock.SpKBK_ID) and Arenda_ID", "ID",
            "Удаление невозможно, так как по данному договору имеются проводки в закрытом бухгалтерском периоде!"}};
constexpr TContractCheck kLeaseAgreement[]
    = {{"ArSubj", "Arenda_ID", "ID", kAgreementParties, false}, {"ArSum", "Arenda_ID", "ID", kAgreementSums},
        {"BaseMonthSum", "Arenda_ID", "ID",
            "Нельзя удалить Доп.соглашение, так как cсылка на него присутствует в таблице сумм за Базовый месяц!"}};
// Planned sums of land contracts are in LArSum, not ArSum, and there is no base month check as
// there is for leases.
constexpr TContractCheck kLandAgreement[]
    = {{"ArSubj", "Arenda_ID", "ID", kAgreementParties, false}, {"LArSum", "Arenda_ID", "ID", kAgreementSums}};
constexpr TContractCheck kPledgeAgreement[] = {{"ArSubj", "Arenda_ID", "ID",
    "Нельзя удалить Доп.соглашение, так как cсылка на него присутствует в таблице арендаторов объекта учета!", false}};
constexpr TContractCheck kPledgeMain[]
    = {{"ISK", "Arenda_ID", "ID", kClaims}, {"RegRosreestrDog", "Arenda_ID", "RegRosreestr_ID", kRegistration}};

// The tax potentials: contracts of their own kinds, worded as their cards name them.
constexpr const char* kObjectClaims = "Удаление невозможно, так как по данному объекту ведется претензионно-исковая работа!";
constexpr TContractCheck kTaxLandAlways[] = {{"LArenda", "PredArenda_ID", "ID",
    "Нельзя удалить карточку, так как для нее определен договор-потомок (договор на продление)!"}};
constexpr TContractCheck kTaxAgreement[]
    = {{"ArSubj", "Arenda_ID", "ID", "Нельзя удалить Доп.соглашение, так как cсылка на него присутствует в таблице субъектов!",
           false},
        {"ArSum", "Arenda_ID", "ID", kAgreementSums}};
constexpr TContractCheck kTaxLandAgreement[]
    = {{"ArSubj", "Arenda_ID", "ID",
           "Нельзя удалить доп.соглашение, так как cсылка на него присутствует в таблице субъектов права!", false},
        {"LArSum", "Arenda_ID", "ID",
            "Нельзя удалить доп.соглашение, так как cсылка на него присутствует в таблице сумм планируемой плат!"}};
constexpr TContractCheck kTaxMain[] = {{"ISK", "Arenda_ID", "ID", kObjectClaims}};

// A provider whose row uses ContractChecks needs an entry here, or its deletes throw. Deleting a
// main contract through ArendaProv looks in Arenda, ISK, RegRosreestrDog and BuhTrans; deleting an
// agreement looks in Arenda, ArSubj, ArSum and BaseMonthSum.
constexpr TContractChecks kContracts[] = {
    {"ArendaProv", 1, kLeaseAlways, kLeaseAgreement, kMainChecks},
    {"LArendaProv", 2, kLandAlways, kLandAgreement, kMainChecks},
    {"ZalogProv", 1, {}, kPledgeAgreement, kPledgeMain},
    {"LZalogProv", 2, {}, kPledgeAgreement, kPledgeMain},
    {"NalogProv", 1, kLeaseAlways, kTaxAgreement, kTaxMain},
    {"LNalogProv", 2, kTaxLandAlways, kTaxLandAgreement, kTaxMain},
};

QString Text(const char* A)
{
    // Null gives an empty string, so optional texts of a row can be passed on. The constants hold
    // Russian text, hence UTF-8.
    return A ? QString::fromUtf8(A) : QString();
}

bool Has(db::TDataSet& ADelta, const char* AField)
{
    // Tells whether the field is in the packet, not whether it has a value. The handlers below use
    // this to tell kinds of row apart.
    return ADelta.FindField(QLatin1String(AField)) != nullptr;
}

Variant Current(db::TDataSet& ADelta, const char* AField)
{
    Variant v;
    // Throws when the field is missing; use CurrentIfAny for a field the packet may lack.
    GetDeltaFieldValue(ADelta, QLatin1String(AField), v);
    return v;
}

// The record's value when the delta has the field; Null otherwise.
Variant CurrentIfAny(db::TDataSet& ADelta, const char* AField)
{
    return Has(ADelta, AField) ? Current(ADelta, AField) : Variant::Null();
}

// The kit's no-change skip: a record that changes nothing is not written.
bool AppliedCheck(TUpdateRecordContext& c)
{
    // The left side is tested first, so a record already dealt with does not go through
    // SetAuditFields again.
    c.Applied = c.Applied || SetAuditFields(c);
    return c.Applied;
}

void CaptionAndAudit(TUpdateRecordContext& c, const QString& ACaption, const QString& ATable)
{
    AddUpdateTable(c, ACaption);
    AuditRecord(c, ATable, false);
}

void Exec(TDM& ADM, const QString& ASQL, std::initializer_list<std::pair<const char*, Variant>> AArgs)
{
    auto q = CreateServerTempQuery(ADM, ASQL);
    // Names are given without the colon, and each must be a parameter of the statement.
    for (const auto& [name, value] : AArgs)
        q->ParamByName(QLatin1String(name)).SetValue(value);
    q->ExecSQL();
}

} // namespace

namespace {

// A closed contract ("Закрыт") takes no change and no delete from a card: it is opened and closed by its operations,
// which run on the server, so neither the closing mark nor any other field comes in a delta. The stored
// mark decides, not the one the client sent.
void RefuseChangeOfClosedContract(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    const db::TField* mark = c.DeltaDS.FindField(QStringLiteral("IsClosed"));
    // A blank mark counts as "N", so going from Null to "N" is no change, while "N" to "Y" is
    // refused below.
    const auto flag = [](const Variant& v) { return IsBlankValue(v) ? QStringLiteral("N") : BlankToText(v); };
    if (c.UpdateKind == db::ukModify && mark && !mark->NewValue().IsEmpty() && flag(mark->NewValue()) != flag(mark->OldValue()))
        throw EOrmelError(
            QStringLiteral("Признак \"Закрыт\" договора изменяется только операциями закрытия и открытия договора!"));
    // A new contract has no stored mark to look up.
    if (c.UpdateKind == db::ukInsert)
        return;
    Variant id;
    GetDeltaFieldValue(c.DeltaDS, QStringLiteral("ID"), id);
    auto q = CreateServerTempQuery(*c.Module, ServerStatement("ContractChecks_IsClosed"));
    q->ParamByName(QStringLiteral("ID")).SetValue(Variant(BlankToInt(id)));
    // The table goes along with the ID because contracts are stored in more than one table.
    q->ParamByName(QStringLiteral("T")).SetValue(Variant(Text(ARow.Table)));
    q->Open();
    // Only a stored "Y" refuses. No row found or a blank mark counts as open.
    if (!q->IsEmpty() && flag(q->Fields()[0]->Value()) == QLatin1String("Y"))
        throw EOrmelError(QStringLiteral("Договор \"Закрыт\" для внесения изменений!") + kCRLF
            + QStringLiteral("Изменения можно внести после операции \"Открыть\" договор."));
}

// A locked card's state and end dates are its lock's to hold. The same save may lift the lock (its rows come after
// the contract's), so the contract is only noted here and checked once the whole save is written.
void NoteLockGuardedChange(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    // Only a modify can move the state or dates of a card that already exists.
    if (c.UpdateKind != db::ukModify)
        return;
    for (const char* name : {"SpState_ID", "EndDat", "FactEndDat"})
        if (const db::TField* f = c.DeltaDS.FindField(QLatin1String(name));
            f && !f->NewValue().IsEmpty() && !(f->NewValue() == f->OldValue())) {
            Variant id;
            GetDeltaFieldValue(c.DeltaDS, QStringLiteral("ID"), id);
            // Table and ID are kept in the session until the whole save is written. Returning at
            // the first changed field gives one entry per record, even when EndDat and FactEndDat
            // change together.
            c.Module->RequireSession().LockGuardedChanges.emplace_back(Text(ARow.Table), BlankToInt(id));
            return;
        }
}

} // namespace

// The first two steps see each kind of change; the tables of checks matter only for a delete. The
// closed check goes first, so a refused contract is not noted for the lock check.
void ContractChecks(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    RefuseChangeOfClosedContract(c, ARow);
    NoteLockGuardedChange(c, ARow);
    if (c.UpdateKind != db::ukDelete)
        return;
    const TContractChecks* checks = nullptr;
    for (const TContractChecks& r : kContracts)
        if (QLatin1String(r.Provider) == QLatin1String(ARow.Provider))
            checks = &r;
    // A provider without an entry fails here, so a contract is not deleted unchecked because the
    // table was not extended.
    if (!checks)
        throw EOrmelError(QStringLiteral("Провайдер %1: нет проверок договора").arg(Text(ARow.Provider)));
    if (!CheckNoChildObjects(c, checks->ChildKind))
        Abort();
    // IsDopSogl has to be in the delta of a delete, or Current throws. Any value but 1 means a
    // main contract.
    const bool agreement = BlankToInt(Current(c.DeltaDS, "IsDopSogl")) == 1;
    // The common checks run before those of the contract's sort, and the first one that fails ends
    // the delete, so the order of the tables decides which message the user sees.
    for (std::span<const TContractCheck> list : {checks->Always, agreement ? checks->Agreement : checks->Main})
        for (const TContractCheck& r : list)
            if (!CheckNoRefsEx(*c.Module, &c.DeltaDS, c.UpdateKind, Text(r.Table), Text(r.Field), Text(r.Message),
                    Text(r.SelectField), -1, r.AddIDs))
                Abort();
}

// Adds only a caption to the list of what was changed and writes nothing itself.
void DebtorCaption(TUpdateRecordContext& c, const THandlerRow&)
{
    if (c.Applied)
        return;
    const db::TField* f = c.DeltaDS.FindField(QStringLiteral("IsDolg"));
    if (!f || f->NewValue().IsEmpty())
        return;
    // With blank read as "N", Null to "N" adds no caption, "N" to "Y" gives "Закрытие задолжника"
    // and "Y" to "N" the opposite.
    auto flag = [](const Variant& v) { return IsBlankValue(v) ? QStringLiteral("N") : BlankToText(v); };
    const QString was = flag(f->OldValue()), now = flag(f->NewValue());
    if (was != now)
        AddUpdateTable(
            c, now == QLatin1String("Y") ? QStringLiteral("Закрытие задолжника") : QStringLiteral("Открытие задолжника"));
}

void LArendaAfterUpdateRecord(TUpdateRecordContext& c, const THandlerRow&)
{
    TDM& dm = *c.Module;
    db::TDataSet& d = c.DeltaDS;
    // Looks at new values only, so a field the change left alone reads as 0, just like a missing
    // one.
    auto newInt = [&](const char* AField) {
        const db::TField* f = d.FindField(QLatin1String(AField));
        return f ? BlankToInt(f->NewValue()) : 0;
    };
    // the renewal of a municipal contract takes over the agreements of the contract it continues
    if (c.UpdateKind == db::ukInsert && newInt("Parent_ID") == 0 && newInt("PredArenda_ID") != 0
        && newInt("SpLArDogType_ID") == 167)
        Exec(dm, ServerStatement("LArendaAfterUpdateRecord_LCopyDSForMDog"),
            {{"Pred", Variant(newInt("PredArenda_ID"))}, {"ID", Variant(newInt("ID"))}});
    // a contract put into state 3 closes the previous one when that has an end date
    const db::TField* parent = d.FindField(QStringLiteral("Parent_ID"));
    // The state counts only when this very change sets it to 3. A blank Parent_ID limits the step
    // to contracts that are not under another one.
    if (c.UpdateKind != db::ukDelete && newInt("SpState_ID") == 3 && parent && parent->Value().IsEmptyOrNull()) {
        int32_t pred = newInt("PredArenda_ID");
        // A modify that sets only the state leaves PredArenda_ID Empty. If the stored predecessor
        // is 40, the new value reads as 0 and the old value supplies 40.
        if (pred == 0)
            if (const db::TField* f = d.FindField(QStringLiteral("PredArenda_ID")))
                pred = BlankToInt(f->OldValue());
        if (pred != 0)
            Exec(dm, ServerStatement("LArendaAfterUpdateRecord_UpdateLArenda"), {{"P", Variant(pred)}});
    }
}

namespace {

// The detail rows of a leased object, told by a field only they have: caption and table.
struct TObjectDetail {
    // The name of the field whose presence in the delta identifies the detail.
    const char* Marker;
    const char* Caption;
    const char* Table;
};

// Order counts. SpPartsName_ID must stay above SpNazn_ID, or a part that carries both fields would
// be audited under Nazn instead of Parts.
constexpr TObjectDetail kObjectDetails[] = {
    {"Formula_ID", "Формулы", "ArObj_Formula"},
    {"AppartKoef", "Коэффициенты", "Koef"},
    {"LandKoef", "Коэффициенты", "LKoef"},
    {"SpZona_ID", "Зоны градостроительной ценности", "Zona"},
    {"SpLNazn_ID", "Типы использования ЗУ", "LNazn"},
    {"SpPartsName_ID", "Части объекта", "Parts"},
    {"ANazn", "Назначения", "PartsNazn"},
    {"SpNazn_ID", "Назначения частей", "Nazn"},
    {"Dolja_Prim", "Доли объектов аренды", "ArObj_Dolja"},
};

// What goes with a leased object of a contract: its parts with their coefficients, purposes and
// descriptions, its zones, coefficients and land purposes in the contract.
constexpr const char* kObjectDeletes[] = {
    "delete from koef where Key_ID in (select ID from Parts where Key_ID = :O and Arenda_ID = :A)",
    "delete from Zona where Key_ID = :O and ArObj_ID = :R and Arenda_ID = :A",
    "delete from PartsNazn where Parts_ID in (select ID from Parts where Key_ID = :O and Arenda_ID = :A)",
    "delete from PartsDesc where Parts_ID in (select ID from Parts where Key_ID = :O and Arenda_ID = :A)",
    "delete from Parts where Key_ID = :O and Arenda_ID = :A",
    "delete from Koef where Key_ID = :O and Arenda_ID = :A",
    "delete from LKoef where Key_ID = :O and ArObj_ID = :R and Arenda_ID = :A",
    "delete from PartsDesc where Parts_ID = :O and Arenda_ID = :A",
    "delete from PartsNazn where Parts_ID = :O and Arenda_ID = :A",
    "delete from LNazn where Key_ID = :O and ArObj_ID = :R and Arenda_ID = :A",
};

} // namespace

void ArObjBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    db::TDataSet& d = c.DeltaDS;
    // Obj_ID is what marks the object's own row; other rows are details recognized by their
    // markers.
    if (Has(d, "Obj_ID")) {
        CascadeDelete(c, QStringLiteral("ArObj_Formula"), QStringLiteral("Key_ID"));
        CascadeDelete(c, QStringLiteral("ArObj_Dolja"), QStringLiteral("Key_ID"));
        if (c.UpdateKind == db::ukDelete) {
            // Here o is the object, a the contract, taken from the row's Key_ID, and r the ID of
            // the row that links them.
            const Variant o(BlankToInt(Current(d, "Obj_ID"))), a(BlankToInt(CurrentIfAny(d, "Key_ID"))),
                r(BlankToInt(Current(d, "ID")));
            try {
                // The statements run in array order. Those that find their rows through a select
                // from Parts must come before the delete of Parts itself, or they would match
                // nothing and leave rows behind.
                for (const char* sql : kObjectDeletes) {
                    const QString text = QString::fromLatin1(sql);
                    auto q = CreateServerTempQuery(*c.Module, text);
                    q->ParamByName(QStringLiteral("O")).SetValue(o);
                    q->ParamByName(QStringLiteral("A")).SetValue(a);
                    // Only the deletes from Zona, LKoef and LNazn use :R, so it is bound just
                    // where the text has it.
                    if (text.contains(QLatin1String(":R")))
                        q->ParamByName(QStringLiteral("R")).SetValue(r);
                    q->ExecSQL();
                }
            } catch (const EOrmelError& e) {
                // Puts the general explanation first and keeps the original message on the next
                // line.
                throw EOrmelError(
                    QStringLiteral("Ошибка каскадного удаления данных из подчиненных таблиц. Обратитесь к Администратору! ")
                    + kCRLF + e.Message());
            }
        }
        if (!c.Applied)
            CaptionAndAudit(c, QStringLiteral("Объекты"), QStringLiteral("ArObj"));
    } else {
        // the first marker tells the detail: a part's row also shows its purpose's SpNazn_ID
        for (const TObjectDetail& r : kObjectDetails)
            if (Has(d, r.Marker)) {
                CaptionAndAudit(c, Text(r.Caption), Text(r.Table));
                break;
            }
    }
    // The test keeps a true already set from being overwritten by a false from SetAuditFields.
    if (!c.Applied)
        c.Applied = SetAuditFields(c);
}

void ArSubjBefore(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (AppliedCheck(c))
        return;
    // Subj_ID marks the subject's own row. Other rows are details and take caption and table from
    // the handler's row.
    if (Has(c.DeltaDS, "Subj_ID")) {
        // The detail table in the handler's row points back through ArSubj_ID, while
        // representatives use the general Key_ID.
        CascadeDelete(c, Text(ARow.Table), QStringLiteral("ArSubj_ID"));
        CascadeDelete(c, QStringLiteral("Representative"), QStringLiteral("Key_ID"));
        CaptionAndAudit(c, QStringLiteral("Субъекты"), QStringLiteral("ArSubj"));
    } else {
        CaptionAndAudit(c, Text(ARow.Caption), Text(ARow.Table));
    }
}

void FormulaBefore(TUpdateRecordContext& c, const THandlerRow&)
{
    db::TDataSet& d = c.DeltaDS;
    // Name is found on the formula itself; its coefficients and documents come through the same
    // handler without it.
    if (Has(d, "Name")) {
        if (c.UpdateKind == db::ukDelete) {
            const Variant f(BlankToInt(Current(d, "ID")));
            // Runs one delete with the formula's ID as :F and replaces the database's error text
            // with AError.
            auto run = [&](const char* ASQL, const char* AError) {
                try {
                    Exec(*c.Module, QString::fromLatin1(ASQL), {{"F", f}});
                } catch (const EOrmelError&) {
                    throw EOrmelError(QString::fromUtf8(AError));
                }
            };
            // a formula still used keeps its coefficients
            run("delete from Formula_Koef where Key_id = :F and not exists (select 1 from ArObj_Formula where Formula_ID = :F)",
                "Ошибка каскадного удаления Коэфициентов формулы. Обратитесь к Администратору!");
            run("delete from Formula_Docs where Formula_ID = :F",
                "Ошибка каскадного удаления нормативных документов. Обратитесь к Администратору!");
        }
        if (!SpBeforeUpdateRecord(c, QStringLiteral("Formula")))
            Abort();
    } else {
        // Rows without Name are of two sorts: SpKoef_ID marks a coefficient, anything else is a
        // document.
        const QString table = Has(d, "SpKoef_ID") ? QStringLiteral("Formula_Koef") : QStringLiteral("Formula_Docs");
        AuditRecord(c, table, false);
        // the formula's own deletion may have taken the row already
        if (c.UpdateKind == db::ukDelete) {
            // A table name cannot be a parameter, so it is joined in from the two literals above,
            // while the ID is bound. Exec does not look at how many rows went, so a row already
            // gone raises no error here, and Applied then stops the usual delete.
            Exec(*c.Module, QStringLiteral("delete from ") + table + QStringLiteral(" where ID = :ID"),
                {{"ID", Variant(BlankToInt(Current(d, "ID")))}});
            c.Applied = true;
        }
    }
    // Called for its effect on c.Applied; the result is not needed at the end.
    AppliedCheck(c);
}

void AuctionBefore(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (AppliedCheck(c))
        return;
    // an auction of a contract shown on its object's card is that contract's to change
    LinkedRowNotSaved(c, ARow);
    // LinkedRowNotSaved can set Applied, so it is tested again before any cascade or audit.
    if (c.Applied)
        return;
    db::TDataSet& d = c.DeltaDS;
    QString caption, table;
    // The markers are tried in turn: LotNum for the auction, BidderNum for a bidder, SpDocNapr_ID
    // for a document, and whatever is left is a link to a founding document. Only the auction has
    // dependent rows to cascade to.
    if (Has(d, "LotNum")) {
        CascadeDelete(c, QStringLiteral("AuctionBidder"), QStringLiteral("Auction_ID"));
        CascadeDelete(c, QStringLiteral("Docs"), QStringLiteral("Key_ID"));
        CascadeDelete(c, QStringLiteral("AuctionDocsLink"), QStringLiteral("Auction_ID"));
        caption = QStringLiteral("Аукционы");
        table = QStringLiteral("Auction");
    } else if (Has(d, "BidderNum")) {
        caption = QStringLiteral("Участники аукциона");
        table = QStringLiteral("AuctionBidder");
    } else if (Has(d, "SpDocNapr_ID")) {
        caption = QStringLiteral("Аукционы (Документы)");
        table = QStringLiteral("Docs");
    } else {
        caption = QStringLiteral("Документы-основания аукциона");
        table = QStringLiteral("AuctionDocsLink");
    }
    CaptionAndAudit(c, caption, table);
}

void RateMatrixBefore(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    db::TDataSet& d = c.DeltaDS;
    // A stored rate has both dates; lacking either one is enough to treat the row as part of the
    // grid.
    if (!Has(d, "BegDat") || !Has(d, "EndDat")) {
        c.Applied = true; // a row of the grid: computed, not stored
        return;
    }
    db::TField* id = d.FindField(QStringLiteral("ID"));
    // Zero, a negative number or a blank means no real ID yet: -1 is replaced, 25 is kept.
    if (c.UpdateKind == db::ukInsert && id && BlankToInt(id->NewValue()) <= 0) {
        // from the table's generator, so that two saves at once never share an id
        const Variant next = ServerGetSQLValue(*c.Module, QStringLiteral("select gen.GetGenValue('%1')").arg(Text(ARow.Table)));
        // The packet must be in edit state before the field is set. DeltaEdit leaves it alone if
        // it already is.
        DeltaEdit(d);
        id->SetValue(next);
    }
}

// Deletes by the list in the row's Cascade, except for rows carrying Sp_ID, which have no
// dependents of their own to clear.
void CascadeUnlessPeriodRow(TUpdateRecordContext& c, const THandlerRow& ARow)
{
    if (Has(c.DeltaDS, "Sp_ID"))
        return;
    // Items are separated by semicolons. Empty pieces are dropped, so a trailing semicolon does no
    // harm and an empty list does nothing.
    for (const QString& item : Text(ARow.Cascade).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Split at the last dot, since a table may carry its schema: "cfg.SpMenu.Group_ID" gives
        // table "cfg.SpMenu" and field "Group_ID".
        const qsizetype dot = item.lastIndexOf(QLatin1Char('.'));
        CascadeDelete(c, item.left(dot).trimmed(), item.mid(dot + 1).trimmed());
    }
}

} // namespace ormel::server

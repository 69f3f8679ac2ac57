/*
 * Holds the actions lease and land-lease cards share: moving accruals between type codes or
 * subjects, deriving the card lock, building document texts on the contract row, and opening the
 * modal windows around a contract. The routines work on the caller's datasets, mostly on the
 * current row, and reach the card itself through AsLeaseCard, which yields null for other card
 * classes. Windows that edit a dataset take its save point first and go back to it unless the
 * window closes with 1. Some writers post the row and others leave it in edit state, so check
 * which before adding a caller. The ID of the "Liquidated" subject type is kept in the services'
 * state between calls.
 */
#include "client/services/leases/LeaseServices.h"

#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QSet>

namespace ormel::client::services {

namespace {

// The two codes of one kind of operation, AP on one side and FI on the other.
struct TTypePair {
    int AP, FI;
};
// Read in either direction by MoveFinOperOnDogTypeChange: 22 becomes 23 one way and 23 becomes 22
// the other. No code occurs twice, so each has one counterpart; a new pair must keep that.
constexpr TTypePair kTypePairs[] = {{11, 10}, {21, 20}, {22, 23}, {111, 110}, {112, 113}};

// The subject type "Liquidated", read once in a run.
struct TLiquidatedType {
    // Negative means not looked up yet; zero or more is taken as the answer and not read again.
    int ID = -1;
};

// Null for a null card, for another card class, and for a card that does not implement ILeaseCard,
// so callers have one test to make.
ILeaseCard* AsLeaseCard(ICard* ACard)
{
    if (!ACard || (ACard->CardClass() != TCardClass::ArCard && ACard->CardClass() != TCardClass::LArCard))
        return nullptr;
    return dynamic_cast<ILeaseCard*>(ACard);
}

// Empty parts are left out together with their prefix: name "Акт", number 7 and no date give "Акт
// № 7". The final trim drops the blank each part leaves behind.
QString DocText(db::TDataSet* ADocs)
{
    QString t;
    const QString name = FieldStr(ADocs, QStringLiteral("Name")), num = FieldStr(ADocs, QStringLiteral("NDoc"));
    const Variant d = FieldVal(ADocs, QStringLiteral("DDoc"));
    if (!name.isEmpty())
        t += name + QLatin1Char(' ');
    if (!num.isEmpty())
        t += QStringLiteral("№ ") + num + QLatin1Char(' ');
    if (!d.IsEmptyOrNull())
        t += QStringLiteral("от ") + DateText(d.AsDateTime());
    return t.trimmed();
}

// The texts of the documents of the kinds, joined by ", ".
QString DocsOfKinds(db::TDataSet* ADocs, const std::function<bool(int)>& AKindMatches)
{
    QStringList parts;
    TDataSetWalk walk(ADocs);
    for (ADocs->First(); !ADocs->Eof(); ADocs->Next())
        if (AKindMatches(FieldInt(ADocs, QStringLiteral("SpDocNapr_ID"))))
            parts << DocText(ADocs);
    return parts.join(QStringLiteral(", "));
}

// Sets and posts one field with the dataset's events off; an empty text is stored as Null. An
// equal value returns at once, so the row is not posted for nothing.
void WriteQuiet(db::TDataSet* ADataSet, const QString& AField, const QString& AValue)
{
    if (FieldStr(ADataSet, AField) == AValue)
        return;
    SwitchOffEvents(ADataSet);
    TNoChangeLog noLog(ADataSet);
    try {
        WriteField(ADataSet, AField, AValue.isEmpty() ? Variant::Null() : Variant(AValue));
        ADataSet->Post();
    } catch (...) {
        // Events have no guard object here, so they are switched on again by hand on both the
        // failing and the normal path.
        SwitchOnEvents(ADataSet);
        throw;
    }
    SwitchOnEvents(ADataSet);
}

// Both ends are inclusive and an empty end is open. The bounds lose their time but ADay does not,
// so pass a plain date: with ADay at 10:00 on the day of EndDat the row would already count as
// ended.
bool InPeriod(db::TDataSet* ADataSet, TDateTime ADay)
{
    const Variant b = FieldVal(ADataSet, QStringLiteral("BegDat")), e = FieldVal(ADataSet, QStringLiteral("EndDat"));
    return (b.IsEmptyOrNull() || b.AsDateTime().DateOf() <= ADay) && (e.IsEmptyOrNull() || e.AsDateTime().DateOf() >= ADay);
}

} // namespace

// Recodes the accrual rows when the contract changes to a type that keeps them under the other
// code. Does nothing when there was no old type (0), the type is the same, or the card has no open
// accruals.
void MoveFinOperOnDogTypeChange(int ANewType, int AOldType, ICard* ACard)
{
    if (AOldType == 0 || ANewType == AOldType)
        return;
    ILeaseCard* card = AsLeaseCard(ACard);
    if (!card)
        return;
    db::TDataSet* acc = card->CreateUNachPlatTab();
    if (!acc || !acc->Active() || acc->IsEmpty())
        return;
    // The new type alone sets the direction: these four go to the FI codes, any other type to the
    // AP codes.
    const bool toFI = ANewType == 128 || ANewType == 148 || ANewType == 152 || ANewType == 153;
    // The counterpart of a code in the chosen direction, or 0 when the row stays as it is. Towards
    // FI, 11 gives 10, while 10 gives 0 because it is already there.
    auto source = [toFI](int AType) {
        for (const TTypePair& p : kTypePairs)
            if ((toFI ? p.AP : p.FI) == AType)
                return toFI ? p.FI : p.AP;
        return 0;
    };
    TDataSetWalk walk(acc);
    THourGlass hg;
    bool found = false;
    // A first pass that stops at the first row to move, so the user is not asked when there is
    // nothing to do.
    for (acc->First(); !acc->Eof() && !found; acc->Next())
        found = source(FieldInt(acc, QStringLiteral("SpUNPType_ID"))) != 0;
    if (!found)
        return;
    if (!AskYesNo(QStringLiteral("Перенести финансовые операции (начисления и оплаты) с ")
                + (toFI ? QStringLiteral("АП на ФИ") : QStringLiteral("ФИ на АП")) + QLatin1Char('?'),
            99, true))
        return;
    // The settings object is shared, so the penalty check is off only while the rows are posted,
    // and its former value is put back on success and on an exception alike.
    TCheckSettings& s = CheckSettings();
    const bool check = s.CheckNeedRecalcPenja;
    s.CheckNeedRecalcPenja = false;
    bool recalc = false;
    try {
        for (acc->First(); !acc->Eof(); acc->Next()) {
            // Read before the edit, because the test for 12 or 13 below needs the code the row
            // had.
            const int type = FieldInt(acc, QStringLiteral("SpUNPType_ID"));
            if (const int to = source(type)) {
                acc->Edit();
                acc->FieldByName(QStringLiteral("SpUNPType_ID")).SetAsInteger(to);
                acc->Post();
            }
            // Codes 12 and 13 are in no pair: such rows keep their code and only cause the
            // reminder to recalculate at the end.
            if (type == (toFI ? 12 : 13))
                recalc = true;
        }
    } catch (...) {
        s.CheckNeedRecalcPenja = check;
        throw;
    }
    s.CheckNeedRecalcPenja = check;
    if (recalc)
        ShowInfo(QStringLiteral("Необходимо пересчитать пени/проценты по упущенной выгоде!"));
}

// Moves the accruals of the testator in the current subject row to the heir, found as the subject
// whose period begins first after the testator's ends. Every unmet condition ends with a message
// and no change, except an empty or closed subject list, which ends silently; a card of another
// class throws.
void MoveTestatorFinInfo(ICard* ACard)
{
    ILeaseCard* card = AsLeaseCard(ACard);
    if (!card)
        throw EOrmelError(QStringLiteral("Не определен класс карточки договора."));
    db::TDataSet* acc = card->CreateUNachPlatTab();
    db::TDataSet* subj = card->ArSubjCDS();
    if (!subj || !subj->Active() || subj->IsEmpty())
        return;
    const int testator = FieldInt(subj, QStringLiteral("Subj_ID"));
    if (testator == 0) {
        ShowWarning(QStringLiteral("Субъект не указан!"));
        return;
    }
    if (FieldStr(subj, QStringLiteral("IsTestator")) != QStringLiteral("Y")) {
        ShowWarning(QStringLiteral("Данный субъект не является наследодателем!"));
        return;
    }
    // The testator's ID and end date are taken before the walk below, which moves the current row.
    const Variant end = FieldVal(subj, QStringLiteral("EndDat"));
    if (end.IsEmptyOrNull()) {
        ShowWarning(QStringLiteral("Не указана дата окончания периода действия наследодателя!"));
        return;
    }
    int heir = 0;
    QString heirName;
    {
        // Start dates from 01.01.2079 on are not accepted as a real beginning.
        const TDateTime limit = TDateTime::EncodeDate(2079, 1, 1);
        TDateTime best;
        TDataSetWalk walk(subj);
        for (subj->First(); !subj->Eof(); subj->Next()) {
            const int type = FieldInt(subj, QStringLiteral("SpSubjType_ID"));
            // An heir is a row of type 1, or of type 10 that is not itself marked as a testator.
            if (type != 1 && !(type == 10 && FieldStr(subj, QStringLiteral("IsTestator")) != QStringLiteral("Y")))
                continue;
            const Variant b = FieldVal(subj, QStringLiteral("BegDat"));
            if (b.IsEmptyOrNull() || !(b.AsDateTime() > end.AsDateTime()) || !(b.AsDateTime() < limit))
                continue;
            // The earliest start wins, and the first row among equal ones. With the testator
            // ending 31.03.2020 and candidates from 01.06.2020 and 01.04.2020, the second is
            // taken.
            if (heir == 0 || b.AsDateTime() < best) {
                heir = FieldInt(subj, QStringLiteral("Subj_ID"));
                heirName = FieldStr(subj, QStringLiteral("ArName"));
                best = b.AsDateTime();
            }
        }
    }
    if (heir == 0) {
        ShowWarning(QStringLiteral("Наследополучатель не определен!"));
        return;
    }
    // the accruals page may show one subject's rows only: the testator's count, shown or not
    bool has = false;
    if (acc && acc->Active()) {
        TDataSetWalk walk(acc, true);
        for (acc->First(); !acc->Eof() && !has; acc->Next())
            has = FieldInt(acc, QStringLiteral("Subj_ID")) == testator;
    }
    if (!has) {
        ShowWarning(QStringLiteral("По наследодателю финансовая информация отсутствует!"));
        return;
    }
    if (!AskYesNo(QStringLiteral("Финансовая информация будет перенесена на субъекта \"") + heirName + QStringLiteral("\"!")
                + QStringLiteral("\r\n\r\n") + QStringLiteral("Выполнить операцию?"),
            kIconAsk250, true))
        return;
    {
        // The accruals cannot be null here: the flag tested above is set only after they were
        // found open.
        TDataSetWalk walk(acc, true);
        for (acc->First(); !acc->Eof(); acc->Next()) {
            if (FieldInt(acc, QStringLiteral("Subj_ID")) != testator)
                continue;
            acc->Edit();
            acc->FieldByName(QStringLiteral("Subj_ID")).SetAsInteger(heir);
            // The name column is optional; where the dataset has it, it must change together with
            // the ID.
            if (db::TField* f = acc->FindField(QStringLiteral("FullName")))
                f->SetAsString(heirName);
            acc->Post();
        }
    }
    ShowInfo(QStringLiteral("Финансовая информация перенесена!"));
}

// The lock in force on a day, taken from the periods that cover it. There is no early exit, so
// among overlapping periods the last row in the dataset's order supplies the date and reason. A
// null or closed dataset gives the default state. ADay must carry no time, as InPeriod requires.
TCardLockState ComputeCardLockState(db::TDataSet* ALocks, TDateTime ADay)
{
    TCardLockState r;
    if (!ALocks || !ALocks->Active())
        return r;
    TDataSetWalk walk(ALocks);
    for (ALocks->First(); !ALocks->Eof(); ALocks->Next()) {
        if (!InPeriod(ALocks, ADay))
            continue;
        r.Locked = QStringLiteral("Y");
        r.BegDat = FieldVal(ALocks, QStringLiteral("BegDat"));
        r.Reason = FieldVal(ALocks, QStringLiteral("SpCardLockReason_ID"));
    }
    return r;
}

namespace {

constexpr int kModalOK = 1;

// 0 for a dataset that is not a TClientDataSet; BackToSavePoint ignores such a dataset, so the
// pair can be used on either kind.
int SavePointOf(db::TDataSet* ADataSet)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    return cds ? cds->SavePoint() : 0;
}

void BackToSavePoint(db::TDataSet* ADataSet, int ASavePoint)
{
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADataSet);
    if (!cds || cds->SavePoint() == ASavePoint)
        return;
    // An unfinished edit is dropped first, so that the rollback deals with posted changes only.
    if (cds->State() != db::dsBrowse)
        cds->Cancel();
    cds->SetSavePoint(ASavePoint);
}

// Two empty values are equal and an empty one differs from a filled one; == is reached only when
// both hold something.
bool SameValue(const Variant& A, const Variant& B)
{
    if (A.IsEmptyOrNull() || B.IsEmptyOrNull())
        return A.IsEmptyOrNull() == B.IsEmptyOrNull();
    return A == B;
}

} // namespace

// Lets the user edit the lock periods, then copies today's resulting lock into the contract row,
// where the card reads it.
void ShowCardLockFrm(
    ILeaseCard* ACard, db::TDataSet* AContract, db::TDataSet* ALocks, db::TDataSet* ADocs, int AReestr, int AMode)
{
    // Locks are opened by Main_ID, so an agreement shows those of its main contract. The save
    // point is taken after this, so a cancel undoes only what the window did.
    OpenDataSetWithParam(ALocks, FieldVal(AContract, QStringLiteral("Main_ID")), QStringLiteral("Key_ID"));
    const int savePoint = SavePointOf(ALocks);
    int result = 0;
    OpenServiceWindow(QStringLiteral("TCardLockFrm"),
        {{"Mode", AMode}, {"Reestr", AReestr}, {"Contract", AContract}, {"Locks", ALocks}, {"Docs", ADocs}}, &result);
    if (result != kModalOK) {
        BackToSavePoint(ALocks, savePoint);
        return;
    }
    const TCardLockState s = ComputeCardLockState(ALocks, TDateTime::Today());
    // With the same flag, date and reason the contract is not touched and the card is not asked to
    // check again.
    if (FieldStr(AContract, QStringLiteral("CardIsLocked")) == s.Locked
        && SameValue(FieldVal(AContract, QStringLiteral("CardLockBegDat")), s.BegDat)
        && SameValue(FieldVal(AContract, QStringLiteral("SpCardLockReason_ID")), s.Reason))
        return;
    {
        TNoChangeLog noLog(AContract);
        if (AContract->State() != db::dsEdit && AContract->State() != db::dsInsert)
            AContract->Edit();
        AContract->FieldByName(QStringLiteral("CardIsLocked")).SetAsString(s.Locked);
        AContract->FieldByName(QStringLiteral("CardLockBegDat")).SetValue(s.BegDat);
        AContract->FieldByName(QStringLiteral("SpCardLockReason_ID")).SetValue(s.Reason);
        AContract->Post();
    }
    if (ACard)
        ACard->CheckCardLock();
}

// On 1 the contract gets state 3 and stays in edit state, leaving the Post to the caller;
// otherwise the window's changes are rolled back and the state is kept.
bool ShowNPArhReasonFrm(db::TDataSet* AContract)
{
    const int savePoint = SavePointOf(AContract);
    int result = 0;
    OpenServiceWindow(QStringLiteral("T_NPArhReasonFrm"), {{"Contract", AContract}}, &result);
    if (result != kModalOK) {
        BackToSavePoint(AContract, savePoint);
        return false;
    }
    if (AContract->State() != db::dsEdit && AContract->State() != db::dsInsert)
        AContract->Edit();
    AContract->FieldByName(QStringLiteral("SpState_ID")).SetAsInteger(3);
    return true;
}

// Takes the planned sum from the server by Main_ID, so it reflects saved data, not unsaved edits.
// There is no Post: the row is in edit state on return.
void UpdateTekArLgotSum(db::TDataSet* AContract)
{
    TNoChangeLog noLog(AContract);
    if (AContract->State() != db::dsEdit && AContract->State() != db::dsInsert)
        AContract->Edit();
    // The presence of the land type field decides which server routine is called.
    const bool land = HasField(AContract, QStringLiteral("SpLArDogType_ID"));
    const double sum = Services()
                           .AppServer()
                           .Call(land ? QStringLiteral("LGetPlanArSum") : QStringLiteral("GetPlanArSum"),
                               int32_t(FieldInt(AContract, QStringLiteral("Main_ID"))))
                           .AsFloat();
    AContract->FieldByName(QStringLiteral("TekArLgotSum")).SetAsFloat(sum);
}

void ShowKBKChangeWarning()
{
    ShowInfo(QStringLiteral(
        "При смене КБК в договоре КБК у начислений, платежей, списаний, сальдо не изменяется (на вкладке \"Платежи\")!\r\n"
        "После смены КБК договора рекомендуем переначислить начисления, а оплаты вернуть в журнал нераспределенных платежей "
        "и заново распределить на договор.\r\nПри необходимости КБК платежей необходимо уточнить на корректный (например, "
        "используя СУФД)."));
}

// Looks the ID up while the stored one is negative. An ID set through SetLiquidatedSubjTypeID is
// used as it is, and setting a negative one makes the next call read it again.
void InitLiquidatedSubjTypeID()
{
    int& id = Services().State<TLiquidatedType>().ID;
    if (id < 0)
        id = SprIDByWorkName(QStringLiteral("SpSubjType"), QStringLiteral("Liquidated"));
}

int LiquidatedSubjTypeID()
{
    InitLiquidatedSubjTypeID();
    return Services().State<TLiquidatedType>().ID;
}

void SetLiquidatedSubjTypeID(int AID)
{
    Services().State<TLiquidatedType>().ID = AID;
}

// Sets the flag MoveTestatorFinInfo relies on. If the liquidated type were 12, type 12 would get
// "Y", type 10 Null and type 1 "N". When that type has no positive ID the flag is left alone.
void SetArSubjTestatorFlags(db::TDataSet* AArSubj, int ASubjTypeID)
{
    const int L = LiquidatedSubjTypeID();
    if (L > 0) {
        const QString flag = ASubjTypeID == L ? QStringLiteral("Y") : ASubjTypeID == 10 ? QString() : QStringLiteral("N");
        if (FieldStr(AArSubj, QStringLiteral("IsTestator")) != flag)
            WriteField(AArSubj, QStringLiteral("IsTestator"), flag.isEmpty() ? Variant::Null() : Variant(flag));
    }
    // Only an empty field takes the constant's value, so an answer already stored in the row is
    // kept.
    if (ASubjTypeID == 10 && FieldVal(AArSubj, QStringLiteral("IsAssignDatAsEndDat")).IsEmptyOrNull())
        WriteField(AArSubj, QStringLiteral("IsAssignDatAsEndDat"),
            ReadConstValue(QStringLiteral("IsAssignDatAsEndDat"), QStringLiteral("N")));
}

// Only register 131 is checked. Any answer other than "Y", an empty one included, counts as a
// refusal; with AAsk the user may override it by the first button, without it an error is shown.
bool CanChooseUrFizForGPrivat(db::TDataSet* AContract, int ASubjID, bool AAsk)
{
    if (GetDataSetReestrID(AContract) != 131)
        return true;
    const QString can = GetSQLStr(QStringLiteral("select CanChooseUrFizForGPrivatForm(:S, :C) as CanChoose"),
        {{QStringLiteral("S"), Variant(int32_t(ASubjID))},
            {QStringLiteral("C"), Variant(int32_t(FieldInt(AContract, QStringLiteral("ID"))))}});
    if (can == QStringLiteral("Y"))
        return true;
    if (AAsk)
        return AskButtons(QStringLiteral("Данный субъект уже участвовал в приватизации!"), kIconAsk250,
                   {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            == 1;
    ShowError(QStringLiteral(
        "Операция назначения/смены субъекта договора невозможна!\r\nДанный субъект уже участвовал в приватизации!"));
    return false;
}

// Rebuilds the text from the documents whose kind is in the register's list. The current document
// decides whether to do so: if its kind is not listed, the text stays as it was.
void FillDogDocsText(db::TDataSet* AContract, const QString& ATextField, const QString& AListField, db::TDataSet* ADocs)
{
    if (!HasField(AContract, ATextField) || !ADocs || !ADocs->Active() || ADocs->IsEmpty())
        return;
    // Commas around both the list and the number make the match whole: ",15,25," contains "5" but
    // not ",5,". The list must therefore have no blanks.
    const QString list = QLatin1Char(',')
        + SprValue(QStringLiteral("SpAllArDogType"), GetDataSetReestrID(AContract), AListField).AsString() + QLatin1Char(',');
    auto listed = [&list](int AKind) { return list.contains(QLatin1Char(',') + QString::number(AKind) + QLatin1Char(',')); };
    if (!listed(FieldInt(ADocs, QStringLiteral("SpDocNapr_ID"))))
        return;
    WriteQuiet(AContract, ATextField, DocsOfKinds(ADocs, listed));
}

// Like FillDogDocsText, but for the single kind of the current document, recognised by its work
// name in any letter case. The field is written without a Post here.
void FillDocsBuildOnZUList(db::TDataSet* AContract, db::TDataSet* ADocs)
{
    if (!HasField(AContract, QStringLiteral("DocsBuildOnZUList")) || !ADocs || !ADocs->Active() || ADocs->IsEmpty())
        return;
    const int kind = FieldInt(ADocs, QStringLiteral("SpDocNapr_ID"));
    if (SprValue(QStringLiteral("SpDocNapr"), kind, QStringLiteral("WorkName")).AsString().toUpper()
        != QStringLiteral("DOCSBUILDONZU"))
        return;
    const QString text = DocsOfKinds(ADocs, [kind](int AKind) { return AKind == kind; });
    if (FieldStr(AContract, QStringLiteral("DocsBuildOnZUList")) == text)
        return;
    TNoChangeLog noLog(AContract);
    WriteField(AContract, QStringLiteral("DocsBuildOnZUList"), text.isEmpty() ? Variant::Null() : Variant(text));
}

// Once the contract has an actual end date and the constant allows it, offers its subobjects for
// the archive one by one, so each can be refused separately.
void SendArSubObjToArh(db::TDataSet* AContract)
{
    const Variant end = FieldVal(AContract, QStringLiteral("FactEndDat"));
    if (end.IsEmptyOrNull()
        || ReadConstValue(QStringLiteral("SendSubObjToArhUponArTermination"), QStringLiteral("N"), true) != QStringLiteral("Y"))
        return;
    // Picks subobjects in state 0 or 1 that no other contract in state 2 or 21 holds on the end
    // date. Empty period ends count as open: with an end of 30.06.2024, another such contract from
    // 01.01.2024 with no end date keeps the object off the list.
    auto q = ReadRows(QStringLiteral("select m.ID, m.Name from AllReestrTableView m inner join ArObj o on o.Obj_ID = m.ID "
                                     "where m.ID <> m.Main_ID and m.SpState_ID in (0,1) and o.Key_ID = :K and "
                                     "not exists(select 1 from AllArendaTableView a inner join ArObj o2 on o2.Key_ID = a.ID "
                                     "where a.ID <> o.Key_ID and o.Obj_ID = o2.Obj_ID and a.SpState_ID in (2,21) and "
                                     ":D between IsNull(a.BegDat,'19000101') and IsNull(a.EndDat,'20790101') and "
                                     ":D between IsNull(o2.BegDat,'19000101') and IsNull(o2.EndDat,'20790101'))"),
        {{QStringLiteral("K"), Variant(int32_t(FieldInt(AContract, QStringLiteral("ID"))))},
            {QStringLiteral("D"), Variant(end.AsDateTime().DateOf())}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->FieldByName(QStringLiteral("ID")).AsInteger();
        if (AskYesNo(QStringLiteral("Сдать объект договора в архив?\r\nподобъект:\r\n  код ") + QString::number(id)
                    + QStringLiteral("\r\n  наименование \"") + q->FieldByName(QStringLiteral("Name")).AsString()
                    + QLatin1Char('"'),
                99, true))
            Services().AppServer().Call(QStringLiteral("SendObjToArh"), int32_t(id), end.AsDateTime());
    }
}

// Acts on a main contract only, that is where ID equals Main_ID. Blank text, or text that is not a
// date, clears the field to Null.
void SetMainDogDateField(const QString& AValue, db::TDataSet* AContract, const QString& AFieldName)
{
    if (FieldInt(AContract, QStringLiteral("ID")) != FieldInt(AContract, QStringLiteral("Main_ID")))
        return;
    Variant v = Variant::Null();
    TDateTime d;
    if (!AValue.trimmed().isEmpty() && TryStrToDateTime(AValue.trimmed(), d))
        v = Variant(d);
    WriteField(AContract, AFieldName, v);
}

// Counts objects, not rows: two current rows of object 5 with positive shares and one of object 7
// with share 0 give 1.
int CountActiveDoljaObjects(db::TDataSet* AShares)
{
    QSet<int> objs;
    const TDateTime today = TDateTime::Today();
    TDataSetWalk walk(AShares);
    for (AShares->First(); !AShares->Eof(); AShares->Next()) {
        const Variant obj = FieldVal(AShares, QStringLiteral("Obj_ID"));
        const Variant up = FieldVal(AShares, QStringLiteral("Dolja_Up"));
        if (!obj.IsEmptyOrNull() && !up.IsEmptyOrNull() && up.AsFloat() > 0 && InPeriod(AShares, today))
            objs.insert(obj.AsInteger());
    }
    return static_cast<int>(objs.size());
}

namespace {

constexpr int kModalOk = 1;

// In these modes ShowCreditPayParamsFrm takes no save point and rolls nothing back.
bool DesignOrView(int AMode)
{
    return AMode == 1 || AMode == kLayoutDesignMode;
}

} // namespace

bool ShowAssignmentRightsWizard(ICard* ACard, db::TDataSet* AContract, db::TDataSet* ASubjects)
{
    const QString cls = QStringLiteral("TAssignmentRightsWizardFrm");
    std::unique_ptr<IServiceWindow> w = CreateServiceWindow(cls);
    ILeaseCard* card = AsLeaseCard(ACard);
    // Clears the card's wizard flag on every way out, including a failed start and an exception.
    // Being declared after the window, it is destroyed first, so the flag is cleared while the
    // window still exists.
    struct TFlag {
        ILeaseCard* Card;
        ~TFlag()
        {
            if (Card)
                Card->SetAssignmentRightsWizard(false);
        }
    } flag {card};
    // Set before the window is initialised, so the card already knows of the wizard during that
    // step.
    if (card)
        card->SetAssignmentRightsWizard(true);
    w->SetCard(ACard);
    if (!InitServiceWindow(*w, cls, QString(), {{"Contract", AContract}, {"Subjects", ASubjects}}))
        return false;
    return w->ShowModal() == kModalOk;
}

int ShowCreditPayParamsFrm(db::TDataSet* AContract, int AMode, ICard* ACard, TDateTime ARefinancingRateDate)
{
    // Unsaved changes that affect the calculation must be saved first; a refusal or a failed save
    // returns 0 and the window is not opened.
    if (ILeaseCard* card = AsLeaseCard(ACard); card && card->NeedRecalcCardBeforeCreditPayParamsFrm()) {
        if (AskButtons(QStringLiteral("Для продолжения необходимо сохранить произведенные изменения!\rСохранить изменения?"),
                ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1)
                != 1
            || !card->Save())
            return 0;
        UpdateTekArLgotSum(AContract);
    }
    auto* contract = dynamic_cast<db::TClientDataSet*>(AContract);
    const bool undo = contract && contract->Active() && !DesignOrView(AMode);
    // Taken after the save and the refreshed sum, so that a cancel returns to this point and not
    // to one before them.
    const int savePoint = undo ? contract->SavePoint() : 0;
    const QString cls = QStringLiteral("T_CreditPayParamsFrm");
    std::unique_ptr<IServiceWindow> w = CreateServiceWindow(cls);
    w->SetCard(ACard);
    int result = 0;
    if (InitServiceWindow(*w, cls, QString(),
            {{"Mode", AMode}, {"ViewOnly", false}, {"RefinancingRateDate", ARefinancingRateDate}, {"Contract", AContract}}))
        result = w->ShowModal();
    // Also reached when the window could not be initialised, since the result is then still 0.
    if (result != kModalOk && undo)
        contract->SetSavePoint(savePoint);
    return result;
}

bool ShowAutoNachCreditPlatFrm(int AUNPReestr, db::TDataSet* ADataSet, TDateTime ARefinancingRateDate)
{
    const QString cls = QStringLiteral("TAutoNachCreditPlatFrm");
    std::unique_ptr<IServiceWindow> w = CreateServiceWindow(cls);
    if (!InitServiceWindow(*w, cls, QString(),
            {{"UNPReestr", AUNPReestr}, {"RefinancingRateDate", ARefinancingRateDate}, {"DataSet", ADataSet}}))
        return false;
    w->ShowModal();
    // The modal result is not used: what counts is whether the accrual was started, even if the
    // window was then closed another way. An empty value means it was not.
    const Variant started = w->Value(QStringLiteral("StartFlag"));
    return !started.IsEmptyOrNull() && started.AsBoolean();
}

bool ShowApArParts(db::TDataSet* AArObj, int AInitID, bool AForChoose)
{
    // The choice record is shared, so it is cleared first; otherwise an earlier choice would be
    // reported for a window closed without one.
    SprChoice().Choose = false;
    OpenServiceWindow(QStringLiteral("T_ApArPartsFrm"), {{"InitID", AInitID}, {"ForChoose", AForChoose}, {"ArObj", AArObj}});
    return SprChoice().Choose;
}

} // namespace ormel::client::services

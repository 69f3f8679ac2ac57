// The payment-document journal: distributing a document by hand, re-splitting a payment row, the sum
// checks against a document, documents added, corrected and cancelled through the database's
// procedures, and the small look-ups of the payment dialogs. Every sum is in exact cents; a document
// is locked while its sum is checked and its rows are written.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/handlers/UpdateHandlerKit.h"
#include "server/methods/PaymentRuns.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/services/PaymentJournal.h"
#include "server/services/UpdateInfo.h"
#include "server/services/UserLogin.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerMoney.h"

#include <QDate>

namespace ormel::server {

namespace {

// Writes payment rows against payment documents and keeps their total within the document's sum.
// Amounts arrive as doubles or variants and become Currency before they are compared or stored.
// The writing members open a transaction, lock the document through LockedDocSums, check the
// total, insert the rows and commit, in that order, because a check made before the lock could be
// outdated by another call. UppSetSum and SetppSum also gather change information in the session
// record, which is saved before the commit and emptied on success and on failure. Corrections and
// cancellations are left to database procedures run by RunDocProcedure.
const QString kManualTables = QStringLiteral("Платежи(ручное занесение платежей из журнала)");

// Both sums are read under the document's row lock, so they can be relied on until the surrounding
// transaction ends.
struct TDocSums {
    Currency Summa; // of the document
    Currency PSumma; // distributed from it (live rows)
};

// Locks the document and reads its sum and what is distributed from it.
TDocSums LockedDocSums(TDM& ADM, const char* ATable, const char* ARowsTable, int32_t APPID, int32_t AExceptRow = 0)
{
    // The two journals count their rows differently: for UppJournal a catalogue statement is used
    // and ARowsTable is ignored, otherwise the query is built from ARowsTable. Table names are
    // spliced into the text, so they must be literals from the code; ids travel as parameters.
    const bool upp = qstrcmp(ATable, "UppJournal") == 0;
    // The row lock makes calls for the same document queue up. With a document of 100 and two
    // calls for 60, the second waits for the first to finish before it adds up the rows, and the
    // sum check can then see 60 + 60 = 120. The caller must have a transaction open, or the lock
    // ends with this statement.
    const auto doc = PaymentExec(ADM, QStringLiteral("select Summa from %1 where ID = :ID for update").arg(QLatin1String(ATable)),
        {IntParam("ID", APPID)});
    if (doc->RowCount() == 0)
        throw EOrmelError(QStringLiteral("Платежный документ с кодом %1 не найден").arg(APPID));
    const QString rows = upp
        ? ServerStatement("LockedDocSums_UNachPlat")
        : QStringLiteral("select sum(Summa) from %1 where PPJournal_ID = :ID and ID <> :Except").arg(QLatin1String(ARowsTable));
    // An AExceptRow of 0 leaves no row out, because the members here refuse 0 as a new row id.
    const auto sum = PaymentExec(ADM, rows, {IntParam("ID", APPID), IntParam("Except", AExceptRow)});
    return {MoneyOf(doc->Value(0, 0)), MoneyOf(sum->Value(0, 0))};
}

// The distributed total may not pass the document's sum, on either side of zero.
void CheckDocSum(Currency ASumma, Currency ATotal, const QString& AParts)
{
    // For a document of 100, parts of 60+50 give 110 and are refused, while 60+40 passes. AParts
    // is the sum written out for the message; it takes no part in the comparison.
    if (ASumma >= Currency() && ASumma < ATotal)
        throw EOrmelError(QStringLiteral("Сумма по платежному документу (%1 руб.) меньше распределенной суммы (%2=%3 руб.)")
                              .arg(MoneyText(ASumma), AParts, MoneyText(ATotal)));
    // Below zero the comparison turns round: a document of -100 may carry -100 but not -110, as
    // -100 > -110.
    if (ASumma < Currency() && ASumma > ATotal)
        throw EOrmelError(
            QStringLiteral("ОТРИЦАТЕЛЬНАЯ Сумма по платежному документу (%1 руб.) больше распределенной суммы (%2=%3 руб.)")
                .arg(MoneyText(ASumma), AParts, MoneyText(ATotal)));
}

// An id of 0 stands for "not set" and is written to the audit as the word Null; 5 becomes "5".
// With ANullWhenZero false the zero itself is kept.
QString AuditText(int32_t AValue, bool ANullWhenZero = true)
{
    return ANullWhenZero && AValue == 0 ? QStringLiteral("Null") : QString::number(AValue);
}

// The audit rows of a new record (operation 1, no old values).
void AuditNewRow(
    TDM& ADM, const QString& ATable, int32_t ARecID, int32_t AKeyID, const std::vector<std::pair<QString, QString>>& AFields)
{
    for (const auto& [name, value] : AFields)
        AuditField(ADM, name, ATable, 1, ARecID, AKeyID, Variant::Null(), Variant(value));
}

// One part of a document's sum with its payment type and period. A zero Summa means the part was
// not given.
struct TSplit {
    int32_t Type;
    Currency Summa;
    int32_t Period;
    int32_t God;
    const char* GodName;
};

// Distributes a document by hand into up to two payments and one accrual, or passes the work to
// the automatic run. Failures past the amount conversion are put in AWarnStr and then rethrown, so
// a caller gets the exception as well as the text.
int32_t UppSetSum(TDM& ADM, int32_t AUNPReestr, int32_t AppID, int32_t AAuto, int32_t ASubjID, int32_t AArenda_ID,
    int32_t ASpKBK_ID, int32_t ASpUNPType_ID, double ASumma, int32_t ASpPeriod_ID, int32_t AGod, int32_t ASpUNPType_ID1,
    double ASumma1, int32_t ASpPeriod_ID1, int32_t AGod1, int32_t ASpUNPType_IDNach, double ASummaNach, QString& AWarnStr,
    const QString& AComment)
{
    // All three amounts are converted before the session or a transaction is touched, so a
    // malformed one stops the call with nothing begun.
    const Currency summa = MoneyFromWire(ASumma, QStringLiteral("Summa"));
    const Currency summa1 = MoneyFromWire(ASumma1, QStringLiteral("Summa1"));
    const Currency summaNach = MoneyFromWire(ASummaNach, QStringLiteral("SummaNach"));
    // The automatic way needs a contract to distribute onto; with AAuto set but no contract the
    // manual way below is taken. It returns before this method opens its own transaction, and the
    // split amounts are not passed on.
    if (AAuto != 0 && AArenda_ID != 0) {
        try {
            // the run of the register's distribution for this document onto this contract
            rpc::TCallResult r;
            CallRoutineMember(ADM, "UAutoPlatDog",
                {Variant(AUNPReestr), Variant(0), Variant(0), Variant(0), Variant(AppID), Variant(0), Variant(AArenda_ID),
                    Variant(AComment), Variant(0), Variant(0), Variant(0), Variant(0.0), Variant(0), Variant(0),
                    Variant(QString())},
                r);
            // The warning is the last output argument of the called member, so this depends on the
            // order of that member's outputs.
            AWarnStr = r.OutArgs.back().AsString();
        } catch (const std::exception& e) {
            AWarnStr = QString::fromUtf8(e.what());
            throw;
        }
        return 0;
    }
    TQDMItem& session = ADM.RequireSession();
    try {
        TPaymentTransaction tran(ADM);
        // The KBK is looked for in three places: the contract, then the argument, then the
        // document itself. The register comes from the contract when it has one, otherwise from
        // the argument.
        int32_t reestr = AUNPReestr, kbk = ASpKBK_ID;
        if (AArenda_ID != 0) {
            const auto c = PaymentExec(ADM, ServerStatement("UppSetSum_GetUNPReestr"), {IntParam("A", AArenda_ID)});
            // The exception tests the register passed in, not the one taken from the contract two
            // lines further on. With AUNPReestr 245 the KBK argument stays even if the contract
            // has a code.
            if (const int32_t code = IntOf(c->Value(0, 1)); code != 0 && AUNPReestr != 245)
                kbk = code;
            if (const int32_t r = IntOf(c->Value(0, 0)); r != 0)
                reestr = r;
        }
        // This also proves that the document exists, which matters later: the inserts select from
        // it and would add no row, without an error, if it were absent.
        const TDocSums sums = LockedDocSums(ADM, "UppJournal", "UNachPlat", AppID);
        if (kbk == 0) {
            const auto k = PaymentExec(ADM, ServerStatement("UppSetSum_UppJournal"), {IntParam("ID", AppID)});
            if (k->RowCount() == 0 || IntOf(k->Value(0, 1)) == 0) {
                // The register supplies the caption for the missing code, so the user reads the
                // name used there; "КБК" is the fallback when that name is blank.
                const auto label = PaymentExec(ADM, ServerStatement("UppSetSum_SpUNPReestr"), {IntParam("ID", reestr)});
                QString caption = label->RowCount() ? TextOf(label->Value(0, 0)).trimmed() : QString();
                if (caption.isEmpty())
                    caption = QStringLiteral("КБК");
                throw EOrmelError(caption + QStringLiteral(" не указан или не найден в классификаторе!"));
            }
            kbk = IntOf(k->Value(0, 1));
        }
        // The accrual amount is left out of this total: only the two payment parts use up the
        // document. With 70 already distributed from 100, parts of 20 and 10 fit whatever
        // summaNach is.
        const Currency total = sums.PSumma + summa + summa1;
        CheckDocSum(sums.Summa, total,
            MoneyText(sums.PSumma) + QLatin1Char('+') + MoneyText(summa) + QLatin1Char('+') + MoneyText(summa1));

        // Change information and audit rows are filed under the contract when there is one,
        // otherwise under the subject. The state is read from the same object and is 0 when no row
        // is found.
        int32_t key = ASubjID, state = 0;
        const auto st = AArenda_ID != 0 ? PaymentExec(ADM, ServerStatement("UppSetSum_Arenda"), {IntParam("ID", AArenda_ID)})
                                        : PaymentExec(ADM, ServerStatement("UppSetSum_UrFiz"), {IntParam("ID", ASubjID)});
        if (AArenda_ID != 0)
            key = AArenda_ID;
        state = st->RowCount() ? IntOf(st->Value(0, 0)) : 0;

        // Parameters shared by the payment and accrual inserts. Each row works on its own copy, so
        // the values added for one row do not pile up in the next.
        const sql::TSqlParams common {IntParam("PP", AppID), IntParam("Reestr", reestr), IntParam("Subj", ASubjID),
            IntOrNullParam("Arenda", AArenda_ID), IntParam("KBK", kbk), IntParam("User", session.UserID),
            TextParam("Comment", AComment.isEmpty() ? QString() : kCRLF + QStringLiteral("Комментарий: ") + AComment)};
        // This SQL fragment is placed into both inserts. It relies on their alias pp for
        // UppJournal and on the :Comment parameter from the common list; the comment text itself
        // stays a bound value.
        const QString note = QStringLiteral("SetTextStr(pp.PlatNazn, 'Плательщик: ' || coalesce(pp.Name, '') || :Comment)");
        const int32_t currentYear = QDate::currentDate().year();
        auto newID = [&] {
            const int32_t id = PaymentGenValue(ADM, QStringLiteral("UNachPlat"));
            if (id == 0)
                throw EOrmelError(QStringLiteral("Ошибка получения идентификатора таблицы платежей договора аренды"));
            return id;
        };
        for (const TSplit& s : {TSplit {ASpUNPType_ID, summa, ASpPeriod_ID, AGod, "God"},
                 TSplit {ASpUNPType_ID1, summa1, ASpPeriod_ID1, AGod1, "God1"}}) {
            // An unused part is skipped before its type is checked, so amounts of 300 and 0 write
            // one row and need no second type.
            if (s.Summa == Currency())
                continue;
            if (s.Type == 0)
                throw EOrmelError(QStringLiteral("Не определен вид платежа!"));
            // Period and year count only as a pair: a period of 3 with year 0 stores neither. A
            // complete pair must lie between 1995 and next year, so during 2030 the year 2031 is
            // accepted and 2032 refused.
            const bool withPeriod = s.Period != 0 && s.God != 0;
            if (withPeriod && (s.God < 1995 || s.God > currentYear + 1))
                throw EOrmelError(QStringLiteral("Год периода оплаты (%1) лежит вне предела допустимого диапазона").arg(s.God));
            const int32_t id = newID();
            sql::TSqlParams p = common;
            p.insert(p.end(),
                {IntParam("ID", id), IntParam("Type", s.Type), MoneyParam("Summa", s.Summa),
                    IntOrNullParam("Period", withPeriod ? s.Period : 0), IntOrNullParam("God", withPeriod ? s.God : 0)});
            // Number, document type and date are copied from the locked document by the database,
            // with DatForUnachPlat taking precedence over Dat. The caller therefore cannot give a
            // payment other details than its document has.
            PaymentExec(ADM,
                QStringLiteral("insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, SpUNPState_ID, UPPJournal_ID, "
                               "SpUNPType_ID, SpPlatDocType_ID, PlatNum, Dat, Summa, SpPeriod_ID, God, SpKBK_ID, Prim, "
                               "User_ID, ChangeDat, LastAccess) select :ID, :Reestr, :Subj, :Arenda, 2, pp.ID, :Type, "
                               "pp.SpPlatDocType_ID, pp.PlatNum, coalesce(pp.DatForUnachPlat, pp.Dat), :Summa, :Period, "
                               ":God, :KBK, %1, :User, now(), now() from UppJournal pp where pp.ID = :PP")
                    .arg(note),
                p, QStringLiteral("UppSetSum"));
            SetUpdateInfo(session.UpdateInfoRec, key, Variant(state), Variant(), Variant(), Variant(), Variant(), Variant());
            AddUpdateTable(session.UpdateInfoRec, kManualTables);
            AuditNewRow(ADM, QStringLiteral("UNachPlat"), id, key,
                {{"ID", QString::number(id)}, {"SpUNPReestr_ID", QString::number(reestr)},
                    {"SpUNPType_ID", QString::number(s.Type)}, {"Subj_ID", QString::number(ASubjID)},
                    {"Arenda_ID", AuditText(AArenda_ID)}, {"SpUNPState_ID", QStringLiteral("2")},
                    {"Summa", MoneyShortText(s.Summa)}, {"SpPeriod_ID", AuditText(withPeriod ? s.Period : 0)},
                    {"God", AuditText(withPeriod ? s.God : 0)}, {"SpKBK_ID", QString::number(kbk)},
                    {"UppJournal_ID", QString::number(AppID)}});
        }
        // The accrual row takes its date and the payer's name from the document, but its insert
        // sets no document number, document type or period.
        if (summaNach != Currency()) {
            if (ASpUNPType_IDNach == 0)
                throw EOrmelError(QStringLiteral("Не определен вид начисления!"));
            const int32_t id = newID();
            sql::TSqlParams p = common;
            p.insert(p.end(), {IntParam("ID", id), IntParam("Type", ASpUNPType_IDNach), MoneyParam("Summa", summaNach)});
            PaymentExec(ADM,
                QStringLiteral("insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, SpUNPState_ID, SpUNPType_ID, "
                               "Dat, Summa, SpKBK_ID, Prim, User_ID, ChangeDat, LastAccess) select :ID, :Reestr, :Subj, "
                               ":Arenda, 2, :Type, coalesce(pp.DatForUnachPlat, pp.Dat), :Summa, :KBK, %1, :User, now(), "
                               "now() from UppJournal pp where pp.ID = :PP")
                    .arg(note),
                p, QStringLiteral("UppSetSum"));
            SetUpdateInfo(session.UpdateInfoRec, key, Variant(state), Variant(), Variant(), Variant(), Variant(), Variant());
            AddUpdateTable(session.UpdateInfoRec, kManualTables);
            AuditNewRow(ADM, QStringLiteral("UNachPlat"), id, key,
                {{"ID", QString::number(id)}, {"SpUNPReestr_ID", QString::number(reestr)}, {"Subj_ID", QString::number(ASubjID)},
                    {"Arenda_ID", AuditText(AArenda_ID)}, {"SpUNPState_ID", QStringLiteral("2")},
                    {"Summa", MoneyShortText(summaNach)}, {"SpKBK_ID", QString::number(kbk)},
                    {"UppJournal_ID", QString::number(AppID)}});
        }
        // Saved while the transaction is still open and before the record is emptied; the other
        // way round there would be nothing left to save.
        SaveUpdateInfo(PaymentDB(ADM), session);
        session.UpdateInfoRec = TUpdateInfoRec();
        tran.Commit();
        return 0;
    } catch (const std::exception& e) {
        // The record belongs to the session and outlives this call. Without the reset, what a
        // failed call gathered would be saved along with the next one.
        session.UpdateInfoRec = TUpdateInfoRec();
        AWarnStr = QString::fromUtf8(e.what());
        throw;
    }
}

// The same steps as UppSetSum for one amount and the other journal, ppJournal with its ArPlat
// rows: lock, check, insert, save the change information, commit. An error is given in AWarnStr
// and rethrown.
int32_t SetppSum(TDM& ADM, int32_t AppID, int32_t AArDogID, double ASum, QString& AWarnStr)
{
    TQDMItem& session = ADM.RequireSession();
    try {
        const Currency sum = MoneyFromWire(ASum, QStringLiteral("Sum"));
        TPaymentTransaction tran(ADM);
        const TDocSums sums = LockedDocSums(ADM, "ppJournal", "ArPlat", AppID);
        CheckDocSum(sums.Summa, sums.PSumma + sum, MoneyText(sums.PSumma) + QLatin1Char('+') + MoneyText(sum));
        const int32_t id = PaymentGenValue(ADM, QStringLiteral("ArPlat"));
        if (id == 0)
            throw EOrmelError(QStringLiteral("Ошибка получения идентификатора таблицы платежей договора аренды"));
        PaymentExec(ADM, ServerStatement("SetppSum_InsertArPlat"),
            {IntParam("ID", id), IntParam("Dog", AArDogID), MoneyParam("Summa", sum), IntParam("PP", AppID)},
            QStringLiteral("SetppSum"));
        SetUpdateInfo(session.UpdateInfoRec, AArDogID, Variant(), Variant(), Variant(), Variant(), Variant(), Variant());
        AddUpdateTable(session.UpdateInfoRec, kManualTables);
        SaveUpdateInfo(PaymentDB(ADM), session);
        session.UpdateInfoRec = TUpdateInfoRec();
        tran.Commit();
        return 0;
    } catch (const std::exception& e) {
        session.UpdateInfoRec = TUpdateInfoRec();
        AWarnStr = QString::fromUtf8(e.what());
        throw;
    }
}

double GetppJournalPSumma(TDM& ADM, int32_t AppID)
{
    const auto r = PaymentExec(
        ADM, ServerStatement("GetppJournalPSumma_UNachPlat"), {IntParam("ID", AppID)}, QStringLiteral("GetppJournalPSumma"));
    // No row gives 0, so a caller cannot tell a document that was not found from one with nothing
    // distributed.
    if (r->RowCount() == 0)
        return 0;
    const Currency psumma = MoneyOf(r->Value(0, 1));
    // The distributed part is checked against the first column before it is turned back into a
    // double for the caller.
    CheckDistributedPart(MoneyOf(r->Value(0, 0)), psumma);
    return MoneyToWire(psumma);
}

// Splits one payment into up to two new rows, possibly for another subject or contract, and leaves
// the remainder on the old row. From 1000, parts of 300 and 200 leave 500; parts of 300 and 700
// use it up and the old row is deleted. Errors are not thrown on: the result is 1 and the text is
// in AErrStr.
int32_t URePlat(TDM& ADM, int32_t AUNPReestr, int32_t AOldID, int32_t ASubjID, int32_t AArendaID, int32_t AUNPType1, double ASum1,
    int32_t AUNPType2, double ASum2, int32_t& ANewID, QString& AErrStr)
{
    AErrStr.clear();
    try {
        const Currency sum1 = MoneyFromWire(ASum1, QStringLiteral("Sum1"));
        const Currency sum2 = MoneyFromWire(ASum2, QStringLiteral("Sum2"));
        TPaymentTransaction tran(ADM);
        // This first read tells whether the payment exists and which document it belongs to; the
        // values used for the split are read again once the locks are held.
        const auto old
            = PaymentExec(ADM, ServerStatement("URePlat_UNachPlat1"), {IntParam("ID", AOldID)}, QStringLiteral("URePlat"));
        if (old->RowCount() == 0)
            throw EOrmelError(QStringLiteral("Платеж с кодом %1 не найден").arg(AOldID));
        // Called for its lock alone, and before the row is locked, so the order is document first,
        // then row. The sums are not needed: the new parts and the remainder add up to the old
        // amount, so the document's distributed total does not move.
        if (const int32_t doc = IntOf(old->Value(0, 5)); doc != 0)
            LockedDocSums(ADM, "UppJournal", "UNachPlat", doc);
        // the row itself may not change under the split
        PaymentExec(ADM, ServerStatement("URePlat_UNachPlat2"), {IntParam("ID", AOldID)});
        const auto row
            = PaymentExec(ADM, ServerStatement("URePlat_UNachPlat3"), {IntParam("ID", AOldID)}, QStringLiteral("URePlat"));
        const int32_t oldSubj = IntOf(row->Value(0, 0)), oldArenda = IntOf(row->Value(0, 1)), oldType = IntOf(row->Value(0, 2));
        int32_t kbk = IntOf(row->Value(0, 3));
        const Currency oldSum = MoneyOf(row->Value(0, 4));
        int32_t reestr = AUNPReestr;
        // A contract's register and KBK take precedence over the argument and the old row's code.
        // Unlike in UppSetSum, no register is exempt.
        if (AArendaID != 0) {
            const auto c = PaymentExec(ADM, ServerStatement("URePlat_GetUNPReestr"), {IntParam("A", AArendaID)});
            if (const int32_t r = IntOf(c->Value(0, 0)); r != 0)
                reestr = r;
            if (const int32_t code = IntOf(c->Value(0, 1)); code != 0)
                kbk = code;
        }
        // Nothing would change when subject and contract are the same and one part carries the
        // whole amount under the old type. For an old payment of 500 of type 7, the parts 7/500
        // and 9/0 end here with result 0, and ANewID is not set.
        if (ASubjID == oldSubj && AArendaID == oldArenda
            && ((sum1 == oldSum && AUNPType1 == oldType && sum2 == Currency())
                || (sum2 == oldSum && AUNPType2 == oldType && sum1 == Currency()))) {
            tran.Rollback();
            return 0;
        }
        const Currency parts = sum1 + sum2;
        if (oldSum < parts)
            throw EOrmelError(QStringLiteral("Исходная сумма (%1 руб.) меньше общей распределяемой суммы (%2 руб.)")
                                  .arg(MoneyShortText(oldSum), MoneyShortText(parts)));
        // The inserts are given the old row's id, so they run before that row is reduced or
        // deleted. Zero parts are skipped.
        for (const auto& [type, sum] : {std::pair {AUNPType1, sum1}, std::pair {AUNPType2, sum2}}) {
            if (sum == Currency())
                continue;
            const int32_t id = PaymentGenValue(ADM, QStringLiteral("UNachPlat"));
            if (id == 0)
                throw EOrmelError(QStringLiteral("Ошибка получения идентификатора таблицы платежей договора аренды"));
            PaymentExec(ADM, ServerStatement("URePlat_InsertUNachPlat"),
                {IntParam("ID", id), IntParam("Reestr", reestr), IntOrNullParam("Arenda", AArendaID), IntParam("Subj", ASubjID),
                    IntParam("Type", type), MoneyParam("Summa", sum), IntOrNullParam("KBK", kbk > 0 ? kbk : 0),
                    IntParam("User", ADM.RequireSession().UserID), IntParam("Old", AOldID)},
                QStringLiteral("URePlat"));
            // With two new rows the caller receives the id of the second.
            ANewID = id;
        }
        // Exact equality works because the amounts are Currency: 0.10 + 0.20 equals 0.30 here,
        // which it would not in doubles, and a tiny remainder would keep the old row alive.
        if (parts == oldSum)
            PaymentExec(ADM, ServerStatement("URePlat_DeleteUNachPlat"), {IntParam("ID", AOldID)});
        else
            PaymentExec(
                ADM, ServerStatement("URePlat_UpdateUNachPlat"), {MoneyParam("Summa", oldSum - parts), IntParam("ID", AOldID)});
        tran.Commit();
        return 0;
    } catch (const std::exception& e) {
        AErrStr += QString::fromUtf8(e.what());
        return 1;
    }
}

// A corrected or cancelled document: the procedure decides what it writes, and its message is kept.
int32_t RunDocProcedure(TDM& ADM, const QString& AProc, sql::TSqlProcParams AParams, QString& AErrMsg)
{
    AErrMsg.clear();
    try {
        TPaymentTransaction tran(ADM);
        // Appended last because the message is read back through AParams.back(). The list was
        // passed by value, so callers give their own parameters without this one.
        AParams.push_back(
            {QStringLiteral("@ErrMsg"), Variant(QString()), sql::TSqlParamType::ptInputOutput, TFieldType::ftString});
        sql::TSqlExecOptions o;
        o.Caller = AProc;
        PaymentDB(ADM).ExecProc(AProc, AParams, o);
        // The message is taken before the commit and judged after it, so a procedure that returns
        // a message has its writes committed and the result is still 1. If the commit throws, its
        // text is added to the message already taken.
        AErrMsg = TextOf(AParams.back().Value);
        tran.Commit();
        return AErrMsg.isEmpty() ? 0 : 1;
    } catch (const std::exception& e) {
        AppendLine(AErrMsg, QString::fromUtf8(e.what()));
        return 1;
    }
}

sql::TSqlProcParam In(const char* AName, const Variant& AValue, TFieldType AType)
{
    return {QLatin1String(AName), AValue, sql::TSqlParamType::ptInput, AType};
}

// An omitted argument is passed to the procedure as an explicit null.
Variant OrNull(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? Variant::Null() : AValue;
}

// An empty date becomes null, so the procedure does not receive it as a real day.
Variant DateOrNull(TDateTime ADat)
{
    return ServerIsEmptyDate(ADat) ? Variant::Null() : Variant(ADat);
}

} // namespace

// Tells whether a payment row may have the amount ASum. The row's own stored amount is left out of
// the total: in a document of 100 with rows of 60 and 30, changing the 60 to 70 gives 70 + 30 =
// 100 and passes, while 71 is refused. No transaction is opened here, so the document lock lasts
// as long as the caller's.
bool CheckArPlatSum(TDM& ADM, int32_t AUNachPlat_ID, int32_t AUppJournal_ID, Currency ASum, QString& AMsg)
{
    // Without a document, or with a zero amount, there is no limit to check and nothing is locked.
    if (AUppJournal_ID == 0 || ASum == Currency())
        return true;
    try {
        const TDocSums sums = LockedDocSums(ADM, "UppJournal", "UNachPlat", AUppJournal_ID, AUNachPlat_ID);
        const auto doc = PaymentExec(ADM, ServerStatement("CheckArPlatSum_UppJournal"), {IntParam("ID", AUppJournal_ID)});
        const QString which = kCRLF + QStringLiteral("Платежный документ №") + TextOf(doc->Value(0, 0)) + QStringLiteral(" от ")
            + DateText(doc->Value(0, 1));
        const Currency total = ASum + sums.PSumma;
        if (sums.Summa >= Currency() && sums.Summa < total) {
            AMsg = QStringLiteral("Сумма по платежному документу (%1 руб.) меньше распределенной суммы (%2 руб.)")
                       .arg(MoneyText(sums.Summa), MoneyText(total))
                + which;
            return false;
        }
        if (sums.Summa < Currency() && sums.Summa > total) {
            AMsg = QStringLiteral("ОТИРЦАТЕЛЬНАЯ Сумма по платежному документу (%1 руб.) больше распределенной суммы (%2 руб.)")
                       .arg(MoneyText(sums.Summa), MoneyText(total))
                + which;
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        // A check that could not be carried out counts as a refusal, with the cause in AMsg.
        AMsg = QStringLiteral("Не удалось проверить возможность добавления\\изменения суммы платежа") + kCRLF
            + QString::fromUtf8(e.what());
        return false;
    }
}

// Registers the journal's members under the names clients call. The lambdas adapt wire types to
// the procedures and statements, and mostly hold the conversions that are too small for a function
// of their own.
void BindPaymentMembers(rpc::TDispatcher& d)
{
    d.Bind("UppSetSum", UppSetSum);
    d.Bind("SetppSum", SetppSum);
    d.Bind("GetppJournalPSumma", GetppJournalPSumma);
    // The wire result is the reverse of the bool: 0 means the amount is allowed, 1 that it is
    // refused or malformed, and AErrorText is filled in just for the latter cases.
    d.Bind("CheckArPlatSumMetod", [](TDM& dm, int32_t AArPlatID, int32_t AppID, double ASum, QString& AErrorText) -> int32_t {
        QString msg;
        Currency sum;
        try {
            sum = MoneyFromWire(ASum, QStringLiteral("Sum"));
        } catch (const std::exception& e) {
            AErrorText = QString::fromUtf8(e.what());
            return 1;
        }
        if (CheckArPlatSum(dm, AArPlatID, AppID, sum, msg))
            return 0;
        AErrorText = msg;
        return 1;
    });
    d.Bind("URePlat", URePlat);
    d.Bind("IsNachForROppJournalExists",
        [](TDM& dm, int32_t AArenda_ID, int32_t ASpUNPType_ID, const Variant& ASumma, TDateTime ADat,
            const QString& APlatNum) -> int32_t {
            // The answer is 1 as soon as one row matches. An amount that cannot be converted
            // throws and is not reported as "no match".
            const auto r = PaymentExec(dm, ServerStatement("IsNachForROppJournalExists_UNachPlat"),
                {IntParam("A", AArenda_ID), IntParam("T", ASpUNPType_ID),
                    MoneyParam("S", MoneyFromVariant(ASumma, QStringLiteral("Summa"))), DateParam("D", ADat),
                    TextParam("N", APlatNum)},
                QStringLiteral("IsNachForROppJournalExists"));
            return r->RowCount() > 0 ? 1 : 0;
        });
    d.Bind("InsertPlatInJournal",
        [](TDM& dm, int32_t AReestr, int32_t ASubj_ID, const Variant& ASpPlatDocType_ID, const Variant& APlatNum,
            const Variant& ADat, const Variant& ASumma, const Variant& ASpKBK_ID, const Variant& APrim) -> int32_t {
            // Empty and wrong values are kept apart: an omitted date, amount or id goes to the
            // procedure as null, while one that is present but does not convert stops the call, so
            // a typing error is not stored as a missing value.
            Variant dat = Variant::Null();
            if (!ADat.IsEmptyOrNull()) {
                TDateTime t;
                if (!ADat.TryAsDateTime(t))
                    throw EOrmelError(QStringLiteral("Недопустимое значение даты: %1").arg(ADat.AsString()));
                dat = Variant(t);
            }
            const Variant summa = ASumma.IsEmptyOrNull() ? Variant::Null()
                                                         : server::MoneyParam(MoneyFromVariant(ASumma, QStringLiteral("Summa")));
            auto intOrNull = [](const Variant& v, const char* AName) {
                if (v.IsEmptyOrNull())
                    return Variant::Null();
                int32_t i = 0;
                if (!v.TryAsInteger(i))
                    throw EOrmelError(QStringLiteral("Недопустимое значение %1: %2").arg(QLatin1String(AName), v.AsString()));
                return Variant(i);
            };
            // The output @ppJournal_ID has to stay last, because the new document's id is read
            // from p.back(). The user id comes from the session, not from the caller.
            sql::TSqlProcParams p {In("@Reestr", Variant(AReestr), TFieldType::ftInteger),
                In("@Subj_ID", Variant(ASubj_ID), TFieldType::ftInteger),
                In("@SpPlatDocType_ID", intOrNull(ASpPlatDocType_ID, "SpPlatDocType_ID"), TFieldType::ftInteger),
                In("@PlatNum", OrNull(APlatNum), TFieldType::ftString), In("@Dat", dat, TFieldType::ftDateTime),
                In("@Summa", summa, TFieldType::ftBCD), In("@SpKBK_ID", intOrNull(ASpKBK_ID, "SpKBK_ID"), TFieldType::ftInteger),
                In("@Prim", OrNull(APrim), TFieldType::ftString),
                In("@User_ID", Variant(dm.RequireSession().UserID), TFieldType::ftInteger),
                {QStringLiteral("@ppJournal_ID"), Variant(0), sql::TSqlParamType::ptInputOutput, TFieldType::ftInteger}};
            sql::TSqlExecOptions o;
            o.Caller = QStringLiteral("UInsertPlatInJournal");
            PaymentDB(dm).ExecProc(QStringLiteral("UInsertPlatInJournal"), p, o);
            return IntOf(p.back().Value);
        });
    d.Bind("ppCorrect",
        [](TDM& dm, int32_t AID, int32_t ASpUNPReestr_ID, const QString& AKBK, double ASumma, TDateTime ADat, TDateTime ADatePost,
            int32_t ADocs_ID, const QString& AOKTMO, const QString& APoluchINN, const QString& APoluchKPP,
            QString& AErrMsg) -> int32_t {
            // The amount is converted outside RunDocProcedure, so its error is caught here to give
            // the same result 1 and message as a failure of the procedure.
            Currency summa;
            try {
                summa = MoneyFromWire(ASumma, QStringLiteral("Summa"));
            } catch (const std::exception& e) {
                AErrMsg = QString::fromUtf8(e.what());
                return 1;
            }
            return RunDocProcedure(dm, QStringLiteral("uppCorrect"),
                {In("@ID", Variant(AID), TFieldType::ftInteger),
                    In("@SpUNPReestr_ID", Variant(ASpUNPReestr_ID), TFieldType::ftInteger),
                    In("@KBK", Variant(AKBK), TFieldType::ftString),
                    In("@DatePost", DateOrNull(ADatePost), TFieldType::ftDateTime),
                    In("@Dat", DateOrNull(ADat), TFieldType::ftDateTime),
                    In("@Docs_ID", Variant(ADocs_ID), TFieldType::ftInteger),
                    In("@User_ID", Variant(dm.RequireSession().UserID), TFieldType::ftInteger),
                    In("@Summa", server::MoneyParam(summa), TFieldType::ftBCD),
                    In("@OKTMO", Variant(AOKTMO), TFieldType::ftString),
                    In("@PoluchINN", Variant(APoluchINN), TFieldType::ftString),
                    In("@PoluchKPP", Variant(APoluchKPP), TFieldType::ftString)},
                AErrMsg);
        });
    d.Bind("ppCancel", [](TDM& dm, int32_t AID, TDateTime ADat, double ASumma, int32_t ADocs_ID, QString& AErrMsg) -> int32_t {
        Currency summa;
        try {
            summa = MoneyFromWire(ASumma, QStringLiteral("Summa"));
        } catch (const std::exception& e) {
            AErrMsg = QString::fromUtf8(e.what());
            return 1;
        }
        // The single date given for a cancellation goes in as @DatePost; unlike ppCorrect, no @Dat
        // is passed.
        return RunDocProcedure(dm, QStringLiteral("uppCancel"),
            {In("@ID", Variant(AID), TFieldType::ftInteger), In("@DatePost", DateOrNull(ADat), TFieldType::ftDateTime),
                In("@Summa", server::MoneyParam(summa), TFieldType::ftBCD),
                In("@Docs_ID", Variant(ADocs_ID), TFieldType::ftInteger),
                In("@User_ID", Variant(dm.RequireSession().UserID), TFieldType::ftInteger)},
            AErrMsg);
    });
    d.Bind("GetPeriodForPlatNalPeriod",
        [](TDM& dm, int32_t AArenda_ID, TDateTime APlatDat, const QString& ANalPeriod, int32_t& ASpPeriod_ID, int32_t& AGod) {
            // Cleared first, so the outputs do not keep the caller's old values if the procedure
            // call throws.
            ASpPeriod_ID = 0;
            AGod = 0;
            sql::TSqlProcParams p {In("@Arenda_ID", Variant(AArenda_ID), TFieldType::ftInteger),
                In("@PlatDat", DateOrNull(APlatDat), TFieldType::ftDateTime),
                In("@NalPeriod", Variant(ANalPeriod), TFieldType::ftString),
                {QStringLiteral("@SpPeriod_ID"), Variant(0), sql::TSqlParamType::ptInputOutput, TFieldType::ftInteger},
                {QStringLiteral("@God"), Variant(0), sql::TSqlParamType::ptInputOutput, TFieldType::ftInteger}};
            sql::TSqlExecOptions o;
            o.Caller = QStringLiteral("GetPeriodForPlatNalPeriod");
            PaymentDB(dm).ExecProc(QStringLiteral("GetPeriodForPlatNalPeriod"), p, o);
            // Read by position: 3 and 4 are the two output parameters in the list above, and a
            // parameter inserted before them would shift both.
            ASpPeriod_ID = IntOf(p[3].Value);
            AGod = IntOf(p[4].Value);
        });
    d.Bind("GetKBKID", [](TDM& dm, const QString& AKBK, TDateTime ADat, const Variant& ASpBase_ID) -> int32_t {
        Variant base = Variant::Null();
        // An empty string counts as omitted here, just like null; other values must convert to an
        // integer or the call throws.
        if (!ASpBase_ID.IsEmptyOrNull() && !(ASpBase_ID.IsString() && ASpBase_ID.AsString().isEmpty())) {
            int32_t b = 0;
            if (!ASpBase_ID.TryAsInteger(b))
                throw EOrmelError(QStringLiteral("Недопустимое значение SpBase_ID: %1").arg(ASpBase_ID.AsString()));
            base = Variant(b);
        }
        const auto r = PaymentExec(dm, ServerStatement("GetKBKID_GetKBKID_ForSpBase_ID"),
            {TextParam("KBK", AKBK), DateParam("Dat", ADat), ValueParam("Base", base, TFieldType::ftInteger)},
            QStringLiteral("GetKBKID"));
        // 0 means that no code was found for this text, date and base.
        return r->RowCount() ? IntOf(r->Value(0, 0)) : 0;
    });
}

} // namespace ormel::server

/*
 * Carries out the user's operations on payments: distribution, refusal, correction, transfer,
 * rollback and entry into the journal. A typical operation checks the current row, lets the user
 * decide in a dialog hook from MoneyWindows, calls the application server and then brings the
 * local row into line. The server owns the distributed sum; PSumma in the journal is a local
 * mirror, refreshed before decisions that depend on it. The payment-kind and register datasets
 * come from shared sources, so the code here that filters them also has to think of restoring or
 * clearing the filter.
 */
#include "client/services/money/PaymentJournalOps.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/RentCalls.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"

#include <functional>
#include <initializer_list>

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

int IntOfVariant(const Variant& v)
{
    // Null becomes 0, the same value the callers test for as "no ID".
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

double DoubleOfVariant(const Variant& v)
{
    // Goes through Currency, so the double starts from an amount with four decimals at most.
    return v.IsEmptyOrNull() ? 0.0 : MoneyOf(v).ToDouble();
}

QString Msg(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

Currency Abs(Currency c)
{
    return c < Currency() ? -c : c;
}

// 0.009 as ten-thousandths: sums closer than that are the same document sum
const Currency KDocTolerance = Currency::FromUnits(90);

// Writes the distributed sum outside the change log: the server keeps it.
void WritePSumma(db::TDataSet* AJournal, Currency AValue)
{
    // Only a client dataset has a change log; for another kind cds is null and the logging steps
    // are skipped.
    auto* cds = dynamic_cast<db::TClientDataSet*>(AJournal);
    const bool log = cds && cds->LogChanges();
    if (cds)
        cds->SetLogChanges(false);
    try {
        // A field can be assigned only in edit or insert state; calling Edit is needed only when
        // the row is in neither.
        if (AJournal->State() != db::dsEdit && AJournal->State() != db::dsInsert)
            AJournal->Edit();
        AJournal->FieldByName(QStringLiteral("PSumma")).SetAsCurrency(AValue);
        AJournal->Post();
    } catch (...) {
        // Logging returns to its earlier setting before the exception goes on; otherwise the
        // user's later edits would stay out of the change log.
        if (cds)
            cds->SetLogChanges(log);
        throw;
    }
    if (cds)
        cds->SetLogChanges(log);
}

void RefreshPSumma(db::TDataSet* AJournal, const std::function<Currency(int)>& ADistributed)
{
    if (IsDataSetEmpty(AJournal))
        return;
    Currency d = ADistributed(RowInt(AJournal, "ID"));
    const Currency summa = RowMoney(AJournal, "Summa");
    // Snaps a nearly complete distribution to the document sum. With Summa 100.00 and 99.992 from
    // the server the gap is 0.008, so d becomes 100.00; a gap of exactly 0.009 is not snapped.
    if (Abs(d - summa) < KDocTolerance)
        d = summa;
    // The row is posted only when the mirror is off by 0.009 or more. A stored 40.00 against d =
    // 100.00 is rewritten, while a stored 99.992 is left alone.
    if (Abs(RowMoney(AJournal, "PSumma") - d) >= KDocTolerance)
        WritePSumma(AJournal, d);
}

} // namespace

TPlatRec& PlatChoice()
{
    // One record for the whole process, created on the first call. It keeps its contents between
    // operations, so an operation that uses it must clear it first, as CorrectPlat does.
    static TPlatRec rec;
    return rec;
}

int RollbackPlatOper(db::TDataSet* AOperJournal, int AReestr)
{
    if (IsDataSetEmpty(AOperJournal)) {
        ShowWarning(QStringLiteral("Операция невозможна!\r\nЖурнал пуст!"));
        return 0;
    }
    // A nonzero link to a rollback means this operation was already undone, so it is refused
    // before the user is asked anything.
    if (RowInt(AOperJournal, "PlatOperOtkat_ID") != 0) {
        ShowWarning(QStringLiteral("Данная операция уже была откатана!"));
        return 0;
    }
    const int kind = RowInt(AOperJournal, "SpPlatOperType_ID");
    bool allowed = false;
    // The list is closed: an operation kind that is not in it is refused until it is added here.
    for (int k : {30, 40, 41, 110, 130, 135, 136, 137, 138})
        allowed = allowed || k == kind;
    if (!allowed) {
        ShowWarning(
            QStringLiteral("Для данной операции откат не предусмотрен, поскольку данные до проведения операции были удалены!"));
        return 0;
    }
    // Only answer 1, the first button, goes on; another answer ends the call with 0 and without a
    // message.
    if (AskButtons(QStringLiteral(
                       "ВНИМАНИЕ!\r\nОперация отката является необратимой!\r\rВы действительно хотите откатить данную операцию?"),
            2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        return 0;
    QString reason;
    if (!MoneyWindows().RollbackReasonDialog || !MoneyWindows().RollbackReasonDialog(reason))
        return 0;
    // Trimmed before the test, so a reason made only of spaces counts as empty, and the server
    // gets the text without outer blanks.
    reason = reason.trimmed();
    if (reason.isEmpty()) {
        ShowWarning(QStringLiteral("Причина отката должна быть указана!"));
        return 0;
    }
    try {
        THourGlass hourGlass;
        Variant err {QString()};
        const int id = Server()
                           .Call(QStringLiteral("OtkatPlat"), int32_t(AReestr), int32_t(RowInt(AOperJournal, "ID")), reason, err)
                           .AsInteger();
        // For this server method 0 means refusal and err then carries the text. Raising it here
        // sends it through the same error box as a failed call.
        if (id == 0)
            throw EOrmelError(err.AsString());
        return id;
    } catch (const EAbort&) {
        // Caught ahead of the general handler, so an abort travels on to the caller without an
        // error box. The other handlers of EAbort below serve the same end.
        throw;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Откат не выполнен!\r\n\r\n") + Msg(e));
        return 0;
    }
}

Currency GetPlatDistributedSum(int APpID)
{
    return MoneyOf(Server().Call(QStringLiteral("GetppJournalPSumma"), int32_t(APpID)));
}

Currency GetKrPlatDistributedSum(int APpID)
{
    return MoneyOf(Server().Call(QStringLiteral("GetKRppJournalPSumma"), int32_t(APpID)));
}

void RefreshPlatPSumma(db::TDataSet* AJournal, int)
{
    // Both refreshers share RefreshPSumma and differ only in the server method that supplies the
    // sum.
    RefreshPSumma(AJournal, GetPlatDistributedSum);
}

void RefreshKrPlatPSumma(db::TDataSet* AJournal)
{
    RefreshPSumma(AJournal, GetKrPlatDistributedSum);
}

bool CanDistributePlat(db::TDataSet* AJournal)
{
    if (IsDataSetEmpty(AJournal)) {
        ShowInfo(QStringLiteral("В журнале нет записей (платежных документов/платежей) для распределения!"));
        return false;
    }
    try {
        // The mirror is refreshed first, so the tests below judge the server's sum and not one
        // that another user's distribution has made stale.
        RefreshPlatPSumma(AJournal, RowInt(AJournal, "SpUNPReestr_ID"));
        const Currency summa = RowMoney(AJournal, "Summa");
        const Currency psumma = RowMoney(AJournal, "PSumma");
        // For a positive document nothing is left once PSumma reaches Summa: 100 with 100
        // distributed is refused, 100 with 60 goes on. A zero Summa meets neither this test nor
        // the next.
        if (summa > Currency() && psumma >= summa) {
            ShowInfo(QStringLiteral("Сумма К РАСПРЕДЕЛЕНИЮ по данному платежному документу не положительна."));
            return false;
        }
        // The mirrored case for negative documents: -100 with -100 distributed is refused, while
        // -100 with -60 goes on, since -60 is greater than -100.
        if (summa < Currency() && psumma <= summa) {
            ShowInfo(QStringLiteral(
                "Сумма К РАСПРЕДЕЛЕНИЮ по данному платежному документу не отрицательна (сумма платежного документа "
                "отрицательна)."));
            return false;
        }
        return true;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Не удалось проверить возможность распределения данного \r\nплатежного документа!\r\n\r\n")
            + Msg(e) + QStringLiteral("\r\n\r\nОперация отменена. Обратитесь к администратору."));
        return false;
    }
}

bool ChoosePlatDistribution(db::TDataSet* AJournal, TPlatRec& APlatRec, int AReestr)
{
    if (!CanDistributePlat(AJournal) || !MoneyWindows().DistributionDialog)
        return false;
    db::TDataSet* types = nullptr;
    QString filter;
    bool filtered = false;
    // The kinds dataset is optional here. When present, its filter is remembered, so that whatever
    // happens to it during the dialog is undone on both ways out.
    if (MoneyWindows().RefDataSet && (types = MoneyWindows().RefDataSet(QStringLiteral("SpUNPTypeCDS")))) {
        filter = types->Filter();
        filtered = types->Filtered();
    }
    bool ok = false;
    try {
        ok = MoneyWindows().DistributionDialog(AReestr, AJournal, APlatRec);
    } catch (...) {
        if (types) {
            types->SetFilter(filter);
            types->SetFiltered(filtered);
        }
        throw;
    }
    // The text goes back before the flag, so a filter that was on resumes with its own condition.
    if (types) {
        types->SetFilter(filter);
        types->SetFiltered(filtered);
    }
    // Two agreements are needed: the dialog's own result and the Choose mark in the record it
    // filled.
    return ok && APlatRec.Choose;
}

bool SavePlatDistribution(db::TDataSet* AJournal, const TPlatRec& APlatRec)
{
    // When the setting is not Y, period and year go to the server as 0 for both splits, whatever
    // the record holds.
    const bool withPeriod = ReadConstValue(QStringLiteral("ShowPeriodForPlat")) == QLatin1String("Y");
    // a split that cannot be read counts as none
    struct TSplit {
        int Type = 0, Period = 0, God = 0;
        double Sum = 0;
    };
    auto readSplit = [&](const Variant& AType, const Variant& ASum, const Variant& APeriod, const Variant& AGod) {
        TSplit r;
        try {
            r.Type = IntOfVariant(AType);
            r.Sum = DoubleOfVariant(ASum);
            if (withPeriod) {
                r.Period = IntOfVariant(APeriod);
                r.God = IntOfVariant(AGod);
            }
        } catch (const std::exception&) {
            // Also wipes fields already read: a split with type 31 and an unreadable sum goes out
            // as all zeros, not as type 31 with sum 0.
            r = TSplit();
        }
        return r;
    };
    const TSplit s1 = readSplit(APlatRec.SpUNPType_ID, APlatRec.Summa, APlatRec.SpPeriod_ID, APlatRec.God);
    const TSplit s2 = readSplit(APlatRec.SpUNPType_ID1, APlatRec.Summa1, APlatRec.SpPeriod_ID1, APlatRec.God1);
    const bool hasRow = !IsDataSetEmpty(AJournal);
    // The journal row wins over the record when its value is nonzero. A row with register 0 and a
    // record with 245 gives 245; the payment ID below is chosen the same way.
    const int reestr
        = hasRow && RowInt(AJournal, "SpUNPReestr_ID") != 0 ? RowInt(AJournal, "SpUNPReestr_ID") : APlatRec.SpUNPReestr_ID;
    const int ppID = hasRow && RowInt(AJournal, "ID") != 0 ? RowInt(AJournal, "ID") : IntOfVariant(APlatRec.ppJournal_ID);
    int nachType = 0;
    double nachSum = 0;
    // An automatic accrual is considered only with a current row, a given accrual sum and a
    // register listed in the SOppJournal item. Otherwise type and sum stay 0 and the distribution
    // goes on without it.
    if (hasRow && !APlatRec.SummaNach.IsEmptyOrNull() && IsReestrInItemOf(reestr, QStringLiteral("SOppJournal"))) {
        try {
            const int type = IntOfVariant(APlatRec.SpUNPType_IDNach);
            const db::TField* dat = RowField(AJournal, "Dat");
            const db::TField* num = RowField(AJournal, "PlatNum");
            const int exists
                = Server()
                      .Call(QStringLiteral("IsNachForROppJournalExists"), int32_t(APlatRec.ArDogID), int32_t(type),
                          APlatRec.SummaNach, dat ? dat->AsDateTime() : TDateTime(), num ? num->AsString() : QString())
                      .AsInteger();
            // The user is asked only if the server finds no such accrual yet, which guards against
            // a duplicate. An existing accrual or the answer "No" leaves both values at 0 and does
            // not stop the distribution.
            if (exists == 0
                && AskButtons(QStringLiteral("Выполнить автоматическое начисление на сумму ")
                           + MoneyOf(APlatRec.SummaNach).ToString(QLatin1Char(',')) + QStringLiteral("р.?"),
                       3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1)
                    == 1) {
                nachType = type;
                nachSum = DoubleOfVariant(APlatRec.SummaNach);
            }
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            // A failure at this stage returns before UppSetSum is called, so the payment is not
            // distributed without its accrual being settled.
            ShowWarning(QStringLiteral("Ошибка при обработке начисления типа \"Прочие доходы\"!\r\n\r\n") + Msg(e));
            return false;
        }
    }
    try {
        // The checks sit inside the try, so a missing payment or register is reported by the same
        // warning as a server refusal.
        if (ppID == 0)
            throw EOrmelError(QStringLiteral("Не определен код платежа для распределения"));
        if (reestr == 0)
            throw EOrmelError(QStringLiteral("Не определен реестр для распределения"));
        Variant warn {QString()};
        const int r = Server()
                          .Call(QStringLiteral("UppSetSum"), int32_t(reestr), int32_t(ppID), int32_t(APlatRec.Auto ? 1 : 0),
                              int32_t(APlatRec.SubjID), int32_t(APlatRec.ArDogID), int32_t(IntOfVariant(APlatRec.SpKBK_ID)),
                              int32_t(s1.Type), s1.Sum, int32_t(s1.Period), int32_t(s1.God), int32_t(s2.Type), s2.Sum,
                              int32_t(s2.Period), int32_t(s2.God), int32_t(nachType), nachSum, warn,
                              APlatRec.Prim.IsEmptyOrNull() ? QString() : APlatRec.Prim.AsString())
                          .AsInteger();
        // Here a nonzero result is the refusal, with the reason in warn; OtkatPlat in
        // RollbackPlatOper works the other way round.
        if (r != 0)
            throw EOrmelError(warn.AsString());
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Операция не выполнена!\r\n\r\n") + Msg(e));
        return false;
    }
    if (hasRow) {
        try {
            // Adds both splits to the mirror without asking the server again: PSumma 40 with
            // splits of 25 and 10 becomes 75.
            WritePSumma(AJournal, RowMoney(AJournal, "PSumma") + Currency::FromDouble(s1.Sum) + Currency::FromDouble(s2.Sum));
        } catch (const std::exception&) {
            // The server has already accepted the distribution, so a failed local write only
            // causes a reread and the result is still true.
            RefreshDataSet(AJournal, true);
        }
    }
    return true;
}

bool RefusePlat(db::TDataSet* AJournal, int)
{
    if (IsDataSetEmpty(AJournal))
        return false;
    // Settles a pending edit first, so the dialog does not start on a half-edited row.
    AJournal->CheckBrowseMode();
    if (!MoneyWindows().RefusePlatDialog || !MoneyWindows().RefusePlatDialog(AJournal))
        return false;
    try {
        const int id = RowInt(AJournal, "ID");
        // The condition finds the payment and the rows that point back to it: for ID 15, "15 In
        // (M.ID, M.PredppJournal_ID)" matches row 15 and rows whose PredppJournal_ID is 15.
        if (MoneyWindows().ShowppJournal)
            MoneyWindows().ShowppJournal(
                240, QStringLiteral("Поступление"), QString::number(id) + QStringLiteral(" In (M.ID, M.PredppJournal_ID)"));
        RefreshDataSet(AJournal, true);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка выполнения операции\r\n") + Msg(e)
            + QStringLiteral("\r\n\r\nОперация отказа от платежа не произведена!"));
    }
    return true;
}

bool CorrectPlat(db::TDataSet* AJournal, int AReestr)
{
    if (IsDataSetEmpty(AJournal))
        return false;
    bool corrected = false;
    try {
        RefreshPlatPSumma(AJournal, RowInt(AJournal, "SpUNPReestr_ID") != 0 ? RowInt(AJournal, "SpUNPReestr_ID") : AReestr);
        // One unit is 0.0001, the smallest step of Currency, so a refreshed PSumma other than
        // zero, of either sign, blocks the correction.
        if (Abs(RowMoney(AJournal, "PSumma")) >= Currency::FromUnits(1)) {
            ShowWarning(QStringLiteral(
                "Платеж распределен.\r\nУточнение платежа возможно только после возврата всей суммы в журнал\r\nВыполните "
                "возврат платежа и попробуйте снова"));
            return false;
        }
        // The shared record may still hold an earlier choice; without clearing, an old Choose mark
        // could pass the test after the dialog.
        ClearPlatRec(PlatChoice());
        AJournal->CheckBrowseMode();
        if (!MoneyWindows().CorrectPlatDialog || !MoneyWindows().CorrectPlatDialog(AJournal, PlatChoice())
            || !PlatChoice().Choose)
            return false;
        // From here on the correction counts as done: if showing the journal or the refresh fails,
        // the handler still returns true.
        corrected = true;
        const int id = RowInt(AJournal, "ID");
        if (MoneyWindows().ShowppJournal)
            MoneyWindows().ShowppJournal(240, QStringLiteral("Поступление и его уточнение"),
                QString::number(id) + QStringLiteral(" In (M.ID, M.PredppJournal_ID)"));
        RefreshDataSet(AJournal, true);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка выполнения операции\r\n") + Msg(e)
            + QStringLiteral("\r\n\r\nОперация уточнения платежа не произведена!"));
        return corrected;
    }
    return true;
}

bool RePlat(db::TDataSet* AAccrualCard, db::TDataSet* AAccrual, const QString& AComment, int* ANewID)
{
    // Zeroed before the first check, so the caller does not read an old ID after an early return.
    if (ANewID)
        *ANewID = 0;
    if (IsDataSetEmpty(AAccrual))
        return false;
    const int mainType = RowInt(AAccrual, "SpMainNPType_ID");
    if (mainType != 2 && mainType != 200 && mainType != 201) {
        ShowInfo(QStringLiteral("Операция применима только для поступлений!"));
        return false;
    }
    if (RowInt(AAccrual, "SpUNPState_ID") != 2) {
        ShowInfo(QStringLiteral("Операция применима только для АКТУАЛЬНЫХ поступлений!"));
        return false;
    }
    // The register is taken from the payment's journal record, not from the accrual row, and the
    // right checked next depends on it.
    const int reestr = GetSQLInt(QStringLiteral("select SpUNPReestr_ID from UppJournal where ID = :ID"),
        {{QStringLiteral("ID"), Variant(int32_t(RowInt(AAccrual, "UppJournal_ID")))}});
    if (!CheckUNPReestrRight(reestr, 19700))
        return false;
    TRePlatDialog dialog;
    dialog.Source = AAccrualCard;
    dialog.Row = AAccrual;
    db::TDataSet* types = MoneyRefDataSet(QStringLiteral("SpUNPTypeCDS"));
    // The destructor clears the filter on each way out from here: a cancelled dialog, a server
    // refusal that is thrown, or success. The earlier filter is not kept, so callers must not
    // count on it afterwards.
    struct TClearFilter {
        db::TDataSet* DS;
        ~TClearFilter()
        {
            DS->SetFiltered(false);
            DS->SetFilter(QString());
        }
    } clearFilter {types};
    // the kinds are those of the payment's own contract
    const int arendaID = RowInt(AAccrual, "Arenda_ID");
    // The second default comes before the first in this parameter list, hence SpUNPType2 ahead of
    // SpUNPType1. Without a contract the contract type is passed as 0.
    SetPlatUNPTypeFilter(types, reestr, arendaID != 0 ? GetArDogTypeOfArenda(arendaID) : 0, dialog.SpUNPType2, dialog.SpUNPType1);
    if (!MoneyWindows().RePlatDialog || !MoneyWindows().RePlatDialog(dialog))
        return false;
    // err works in both directions: it takes the user's comment to the server and holds the
    // refusal text when the result is nonzero.
    Variant newID {int32_t(0)}, err {AComment};
    const int r = Server()
                      .Call(QStringLiteral("URePlat"), int32_t(reestr), int32_t(RowInt(AAccrual, "ID")), int32_t(dialog.SubjID),
                          int32_t(dialog.ArendaID), int32_t(dialog.UNPType1), dialog.Sum1.ToDouble(), int32_t(dialog.UNPType2),
                          dialog.Sum2.ToDouble(), newID, err)
                      .AsInteger();
    // There is no handler in this function, so a refusal or a failed call reaches the caller as an
    // exception, and false means only that a check failed or the dialog did not confirm.
    if (r != 0)
        throw EOrmelError(err.AsString());
    if (ANewID && !newID.IsEmptyOrNull())
        *ANewID = newID.AsInteger();
    return true;
}

int PutPlatIntoJournal(db::TDataSet* AAccrual)
{
    if (IsDataSetEmpty(AAccrual))
        return 0;
    AAccrual->CheckBrowseMode();
    const int mainType = RowInt(AAccrual, "SpMainNPType_ID");
    // A row that already has a journal ID is turned away without a message, so a repeated call
    // does not enter the same payment twice.
    if ((mainType != 2 && mainType != 200) || RowInt(AAccrual, "UPPJournal_Id") != 0)
        return 0;
    try {
        // A field absent from the dataset is sent as Null, so accrual datasets with fewer columns
        // can be used as well.
        auto v = [&](const char* AName) {
            db::TField* f = RowField(AAccrual, AName);
            return f ? f->Value() : Variant::Null();
        };
        const int id = Server()
                           .Call(QStringLiteral("InsertPlatInJournal"), int32_t(RowInt(AAccrual, "SpUNPReestr_ID")),
                               int32_t(RowInt(AAccrual, "Subj_ID")), v("SpPlatDocType_ID"), v("PlatNum"), v("Dat"), v("Summa"),
                               v("SpKBK_ID"), v("Prim"))
                           .AsInteger();
        if (id == 0)
            throw EOrmelError(QStringLiteral("Ошибка помещения платежа в журнал"));
        if (AAccrual->State() != db::dsEdit && AAccrual->State() != db::dsInsert)
            AAccrual->Edit();
        // The new ID is set but not posted; the row stays in edit or insert state, and posting it
        // is up to the caller.
        AAccrual->FieldByName(QStringLiteral("UppJournal_ID")).SetAsInteger(id);
        return id;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Ошибка выполнения операции.\r\n\r\n") + Msg(e));
        return 0;
    }
}

int GetArReestrForUppJournal(int APpID, int& AArReestr, int& ALArReestr)
{
    // The answers travel through the two reference parameters; 0 in them means not determined,
    // which is also what a failure leaves.
    AArReestr = ALArReestr = 0;
    try {
        Variant ar {int32_t(0)}, lar {int32_t(0)};
        Server().Call(QStringLiteral("GetArReestrForUppJournalID"), int32_t(APpID), ar, lar);
        AArReestr = IntOfVariant(ar);
        ALArReestr = IntOfVariant(lar);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        AArReestr = ALArReestr = 0;
        ShowWarning(QStringLiteral("Не удалось определить реестр договора\r\nОбратитесь к администратору\r\n") + Msg(e));
    }
    return 0;
}

void SetPlatUNPTypeFilter(db::TDataSet* AUNPTypes, int AReestr, int AArDogType, int& ASecondDefault, int& AFirstDefault)
{
    ASecondDefault = AFirstDefault = 0;
    try {
        QString cond = QStringLiteral("(SpMainNPType_ID=2) and ((IsStorn is null) or (IsStorn <> 'Y'))");
        const bool oForm = IsReestrInItemOf(AArDogType, QStringLiteral("sOForm"));
        // The constant comparison works as a switch. With oForm it reads 'Y' = 'Y' and lets all
        // kinds through this part; without it 'N' = 'Y' is false, and only kinds with
        // Use_SpKBK_ID_ForPenja = 'Y' remain.
        if (AReestr == 245)
            cond += QStringLiteral(" And  (('") + (oForm ? QLatin1Char('Y') : QLatin1Char('N'))
                + QStringLiteral("' = 'Y') or (Use_SpKBK_ID_ForPenja = 'Y'))");
        else
            cond += QStringLiteral(" And  (Use_SpKBK_ID_ForPenja is Null Or Use_SpKBK_ID_ForPenja <> 'Y')");
        // reversal kinds (IsStorn) are left out above; the sign of a kind's posting only says how the
        // posting is written, and payment postings are written negative, so it decides nothing here
        AUNPTypes->SetFiltered(false);
        FilterUNPTypesOf(AUNPTypes, AReestr, cond);
        // Finds the smallest ID above 20, whatever the row order: from 12, 21, 25 and 30 the first
        // default is 21.
        for (AUNPTypes->First(); !AUNPTypes->Eof(); AUNPTypes->Next()) {
            const int id = RowInt(AUNPTypes, "ID");
            if (RowInt(AUNPTypes, "SpMainNPType_ID") == 2 && id > 20 && (AFirstDefault == 0 || id < AFirstDefault))
                AFirstDefault = id;
        }
        // Needs its own pass because it compares with the final first default: from 12, 21, 25 and
        // 30 it finds 25. If the first pass found nothing, as with 12 and 15, the first default
        // stays 0 and this one becomes 12.
        for (AUNPTypes->First(); !AUNPTypes->Eof(); AUNPTypes->Next()) {
            const int id = RowInt(AUNPTypes, "ID");
            if (RowInt(AUNPTypes, "SpMainNPType_ID") == 2 && id > 10 && id > AFirstDefault
                && (ASecondDefault == 0 || id < ASecondDefault))
                ASecondDefault = id;
        }
        // Leaves the cursor on the first matching row and the filter in force for the caller's
        // dialog; RePlat removes it through its guard.
        AUNPTypes->First();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // the defaults found so far stand
    }
}

bool HasPenjaUNPTypes()
{
    if (!ReestrEnabledOf(245))
        return false;
    db::TDataSet* types = MoneyRefDataSet(QStringLiteral("SpUNPTypeCDS"));
    const QString filter = types->Filter();
    const bool filtered = types->Filtered();
    // Filtering moves the cursor, so the current row's ID is remembered; an empty dataset gives an
    // empty key and nothing to return to.
    const Variant key = IsDataSetEmpty(types) ? Variant() : types->FieldByName(QStringLiteral("ID")).Value();
    int count = 0;
    try {
        FilterUNPTypesOf(types, 245, QStringLiteral("SpMainNPType_ID=2 And Use_SpKBK_ID_ForPenja='Y'"));
        count = types->RecordCount();
    } catch (const std::exception&) {
        // A failed filter or count is taken as no such kinds, and the restoring steps below still
        // run.
        count = 0;
    }
    types->SetFilter(filter);
    types->SetFiltered(filtered);
    // Done after the old filter is back, since under the temporary one the remembered row could be
    // hidden and not be found.
    if (!key.IsEmptyOrNull())
        types->Locate(QStringLiteral("ID"), key);
    return count > 0;
}

void FillEnabledUNPReestrs(db::TDataSet* ATarget)
{
    db::TDataSet* reestrs = nullptr;
    QString filter;
    bool filtered = false;
    try {
        reestrs = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        filter = reestrs->Filter();
        filtered = reestrs->Filtered();
        reestrs->SetFilter(QStringLiteral("Enabled='Y'"));
        reestrs->SetFiltered(true);
        if (!ATarget->Active())
            ATarget->Open();
        // Rows are appended, so a target that already holds rows keeps them ahead of the new ones.
        for (reestrs->First(); !reestrs->Eof(); reestrs->Next()) {
            ATarget->Append();
            // Fields are paired by name. Calculated and lookup fields of the target are skipped,
            // and a target field with no namesake in the source gets no value from it.
            for (db::TField* f : ATarget->Fields())
                if (db::TField* from = reestrs->FindField(f->FieldName()); from && f->FieldKind() == db::TFieldKind::fkData)
                    f->SetValue(from->Value());
            ATarget->Post();
        }
        ATarget->First();
    } catch (const std::exception&) {
        // Drops only the row being filled when the failure came; rows posted before it stay in the
        // target.
        if (ATarget->State() == db::dsInsert)
            ATarget->Cancel();
    }
    // The pointer is still null if the register dataset itself could not be obtained, and then
    // there is no filter to restore.
    if (reestrs) {
        reestrs->SetFilter(filter);
        reestrs->SetFiltered(filtered);
    }
}

} // namespace ormel::client::services

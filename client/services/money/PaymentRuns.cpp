/*
 * Runs the bulk payment, accrual and balance operations of the server and shows the user their
 * outcome. An Exec function checks the user's right, calls a server procedure by name with
 * variants it fills by reference, copies these into the caller's counters and turns them into a
 * protocol text or a message. A Run function comes earlier in the path: it checks what must hold
 * before a window opens, packs the choices into a dialog request and hands back what the dialog
 * reports. In the calls that return a status, 0 means success and another value a refusal. The
 * counters must be taken over before the status is acted on, because both the refusal text and the
 * protocol are built from them.
 */
#include "client/services/money/PaymentRuns.h"

#include "client/foundation/DSUnit.h"
#include "client/services/checks/ObjectChecks.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/RentCalls.h"
#include "client/services/rights/MoneyRights.h"
#include "client/startup/DM.h"
#include "client/startup/GlobalInfo.h"
#include "core/FormatSettings.h"
#include "core/OrmelError.h"
#include "rpc/CallWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <algorithm>
#include <vector>

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

QString N(int v)
{
    return QString::number(v);
}

// Formats money with the decimal separator of the current format settings, so protocol sums look
// like the rest of the user's locale.
QString S(Currency v)
{
    return v.ToString(FormatSettings::Current().DecimalSeparator);
}

// Reads a variant filled by the server as a number; empty or null counts as 0, so an output that
// was left unset does not stop the protocol from being built.
int I(const Variant& v)
{
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

// The text counterpart of I: empty or null becomes an empty string, which the refusal and protocol
// code treats as having no text.
QString T(const Variant& v)
{
    return v.IsEmptyOrNull() ? QString() : v.AsString();
}

// Opens the warning whose middle is the error's own text and whose end is KNotDone; RunCaught and
// ExecKrOtkatFix build the same message from the pair.
const QString KRunFailed = QStringLiteral("Ошибка выполнения операции! \r\n");

// A run the server refused without raising: its text, where it sent one.
void ShowRefusal(const TRunCounters& C)
{
    // ResStr wins and ErrStr is only the fallback. With both empty nothing is shown, and the
    // caller learns of the refusal only from the False result.
    const QString text = !C.ResStr.isEmpty() ? C.ResStr : C.ErrStr;
    if (!text.isEmpty())
        ShowWarning(text);
}
const QString KNotDone = QStringLiteral("\r\n\r\nОперация не выполнена!");

// One counter of the call by reference: the variant the server fills.
struct TCounterVars {
    // Each variant starts with a value of the type expected back: 32-bit integers for counts,
    // doubles for sums, strings for texts. One that a call does not pass keeps this start value
    // and so reads as 0 or empty afterwards.
    Variant Oper {int32_t(0)}, Work {int32_t(0)}, Plat {int32_t(0)}, Ok {int32_t(0)}, Warn {int32_t(0)}, Err {int32_t(0)},
        Count {int32_t(0)}, Count2 {int32_t(0)}, Sum {0.0}, Sum2 {0.0}, Sum3 {0.0}, Res {QString()}, WarnStr {QString()},
        ErrStr {QString()};

    // The counters every run has; the others each driver names itself.
    void TakeCommon(TRunCounters& C) const
    {
        // Overwrites these fields of the caller's counters, also for outputs the call did not
        // pass: a return run passes no Plat, so AllPlat becomes 0. Count, Count2, Sum2 and Sum3
        // are left out because their meaning differs from run to run.
        C.PlatOper_ID = I(Oper);
        C.AllWork = I(Work);
        C.AllPlat = I(Plat);
        C.AllOk = I(Ok);
        C.AllWarn = I(Warn);
        C.AllErr = I(Err);
        C.AllSum = MoneyOf(Sum);
        C.ResStr = T(Res);
        C.WarnStr = T(WarnStr);
        C.ErrStr = T(ErrStr);
    }
};

// The hourglass over one call of the server.
template <typename Call> int RunCall(Call&& ACall)
{
    // The cursor object lives only as long as the call, so it is gone before the caller shows a
    // message, also when the call throws.
    THourGlass hourGlass;
    return ACall();
}

// The progress window of a long run: the time it has run, and a cancel that asks the server, over
// a connection of its own, to stop the run's statement. The server runs it in one transaction, so a
// stopped run leaves nothing behind. Without a connection that can wait this way, the hourglass.
template <typename Call> int RunCancellable(const QString& ACaption, Call&& ACall)
{
    // The window needs a widget application and a connection other than HTTP; otherwise the call
    // runs under the plain hourglass and cannot be stopped by the user.
    rpc::TDispatchConnection* connection = Services().DM().CurrentConnection();
    if (!connection || !qobject_cast<QApplication*>(QCoreApplication::instance())
        || connection->Kind() == rpc::TTransportKind::HTTP)
        return RunCall(ACall);
    // The range 0 to 0 makes Qt show a busy bar without a percentage, as the length of the run is
    // not known beforehand.
    QProgressDialog progress(ACaption, QStringLiteral("Прервать"), 0, 0, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("RunProgressDialog"));
    progress.setWindowTitle(QStringLiteral("Выполнение операции"));
    // The wait hook handles user events while the call is still under way. Application modality
    // keeps the user from reaching other windows and starting something else in the middle of it.
    progress.setWindowModality(Qt::ApplicationModal);
    // With no minimum duration the window does not wait for an estimate of the run's length, and
    // with auto close and auto reset off it does not hide or reset itself.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QElapsedTimer clock;
    clock.start();
    bool asked = false, stopped = false;
    QElapsedTimer sinceAsked;
    // The session is read before the call starts, since the cancel request has to name the session
    // whose run is to be stopped.
    const QString session = GlobalInfo().RemoteSessionGUID;
    // While the server works this hook is what keeps the window alive: it updates the elapsed
    // time, lets Qt handle events and notices a press of the cancel button. It captures the locals
    // above by reference, so it must not outlive this function.
    rpc::SetCallWaitHook([&] {
        // The time is shown in whole seconds, 2500 ms as 2. Once a cancel was asked for, the label
        // is left alone so that the text about stopping stays.
        if (!asked)
            progress.setLabelText(ACaption + QStringLiteral("\nПрошло %1 с").arg(clock.elapsed() / 1000));
        QCoreApplication::processEvents();
        if (progress.wasCanceled() && !asked) {
            // Set before events are handled again, so the first request is sent once although
            // wasCanceled stays true for the rest of the run.
            asked = true;
            // QProgressDialog hides itself when cancelled. It is shown again because the call is
            // still waiting for the server, now without a button, as there is nothing more to
            // press.
            progress.show();
            progress.setLabelText(QStringLiteral("Операция прерывается..."));
            progress.setCancelButton(nullptr);
            QCoreApplication::processEvents();
            // A True result ends the asking; on False the branch below repeats the request when
            // more than 1000 ms have passed since the last one. The function does not return here
            // in either case: it still waits for ACall to end with a result or an exception.
            stopped = rpc::CancelSessionRun(*connection, session);
            sinceAsked.start();
        } else if (asked && !stopped && sinceAsked.elapsed() > 1000) {
            // asked before the server had started the run: ask again until it hears
            stopped = rpc::CancelSessionRun(*connection, session);
            sinceAsked.restart();
        }
    });
    // Removes the hook on a normal return and on an exception alike. Being declared after the
    // window, the clocks and the flags, it is destroyed before them, so the hook is gone while
    // what it refers to still exists.
    struct TUnhook {
        ~TUnhook() { rpc::SetCallWaitHook({}); }
    } unhook;
    progress.show();
    QCoreApplication::processEvents();
    return ACall();
}

// The payment distribution drivers: a refusal and every error end in the one warning.
template <typename Call> bool RunCaught(Call&& ACall)
{
    // A driver reports a refusal by throwing EOrmelError with the server's text inside ACall, so
    // refusals and failures of the call take the same way: one warning and False. Rights are
    // checked outside, before this is entered.
    try {
        return ACall();
    } catch (const EAbort&) {
        // An abort goes on to the caller without a message; this clause must stand before the
        // general one, which would show a warning.
        throw;
    } catch (const std::exception& e) {
        ShowWarning(KRunFailed + QString::fromUtf8(e.what()) + KNotDone);
        return false;
    }
}

} // namespace

// The parameter name in this condition must match the one RunAutoPlatDog adds to its parameter
// list, PayerINN.
const QString KPayerINNFilter = QStringLiteral("M.INN Like :PayerINN  /*Субъект*/ ");

// Picks the right code a run needs from how narrow its scope is. The Exec functions check this
// code before calling the server, and HoldsAutoRunRight asks it for the possible scopes, so a code
// changed here changes both.
int AutoRunRightCode(TAutoRun ARun, const TRunScope& A)
{
    // One contract takes the base code, one subject the next, the whole register the one after; a
    // contract wins when both are given. An accrual with Regim 1 for a subject only has base 15310
    // and gives 15311.
    auto three = [&](int ABase) { return A.ArendaID != 0 ? ABase : (A.SubjID != 0 ? ABase + 1 : ABase + 2); };
    switch (ARun) {
    case TAutoRun::PlatSubj: return A.ForPlatOperID != 0 ? 15500 : 15501;
    case TAutoRun::PlatDog: return A.ForPlatOperID != 0 || A.ForppJournalID != 0 ? 15500 : 15501;
    case TAutoRun::ReturnPlat:
        // For returns the first scope set decides, in the order journal row, payment operation,
        // subject, contract. A subject therefore comes before a contract here, unlike in the
        // helper above: with both set the code is 19102.
        if (A.ForppJournalID != 0)
            return 19100;
        if (A.ForPlatOperID != 0)
            return 19101;
        if (A.SubjID != 0)
            return 19102;
        return A.ArendaID != 0 ? 19103 : 19104;
    case TAutoRun::NachAP: return three(A.Regim == 0 ? 15300 : 15310);
    case TAutoRun::NachPenja: return three(A.Regim == 1 ? 15710 : 15700);
    case TAutoRun::CalcAP: return three(19800);
    case TAutoRun::NachSaldo: return three(A.Regim == 0 ? 19600 : 19610);
    }
    // Reached only for a value outside the cases above.
    return 0;
}

// Tells whether the user may start the run in at least one scope. One code is enough, so the run
// itself must still check the code of the scope finally chosen.
bool HoldsAutoRunRight(TAutoRun ARun, int AReestr)
{
    // every scope a run's window can pick, each asked once
    std::vector<int> codes;
    for (int doc : {0, 1})
        for (int oper : {0, 1})
            for (int subj : {0, 1})
                for (int arenda : {0, 1})
                    for (int regim : {0, 1, 2}) {
                        // The 48 combinations give few distinct codes. For NachAP they are 15300
                        // to 15302 and 15310 to 15312, since the operation and the journal row
                        // play no part and Regim 1 and 2 count alike. The initializer follows the
                        // field order of TRunScope; its values are plain integers, so a swap would
                        // still compile.
                        const int code = AutoRunRightCode(ARun, TRunScope {oper, doc, subj, arenda, regim});
                        if (std::find(codes.begin(), codes.end(), code) == codes.end())
                            codes.push_back(code);
                    }
    return std::any_of(codes.begin(), codes.end(), [&](int ACode) { return CheckUNPReestrRight(AReestr, ACode, false); });
}

// Builds the text shown after a successful run. It only reads the counters, so a driver must have
// stored its run's own fields, such as AllDogovors or AllNach, before asking for it.
QString AutoRunProtocol(TAutoRun ARun, const TRunCounters& C, const TRunScope& A)
{
    const QString calc = QStringLiteral("Протокол расчета:\r\n");
    // The block of errors, warnings and successes shared by the accrual and calculation protocols;
    // it is built on call, so the cases that do not use it do not pay for it.
    auto counts = [&] {
        return QStringLiteral("\r\n  ОШИБОК:              ") + N(C.AllErr) + QStringLiteral("\r\n  Предупреждений: ")
            + N(C.AllWarn) + QStringLiteral("\r\n  Нормально:           ") + N(C.AllOk) + QStringLiteral("\r\n");
    };
    // The server's own text on a single contract or subject; the cases below append it only when
    // the scope names one.
    const QString individual = QStringLiteral("Результат индивидуального расчета: \r\n") + C.ResStr;
    QString r;
    switch (ARun) {
    case TAutoRun::PlatSubj:
    case TAutoRun::PlatDog:
        r = QStringLiteral("Протокол операции:\r\n\r\nВсего обработано платежных документов: ") + N(C.AllWork)
            + QStringLiteral("\r\nРаспределено платежных документов: ") + N(C.AllPlat) + QStringLiteral("\r\n  на сумму :")
            + S(C.AllSum) + QStringLiteral(" руб.\r\nСформировано предупреждений:  ") + N(C.AllWarn)
            + QStringLiteral("\r\nСформировано ОШИБОК        :  ") + N(C.AllErr);
        // Only a distribution of one journal row adds the server's result text; for a run over an
        // operation or the whole journal the totals stand alone.
        if (ARun == TAutoRun::PlatDog && A.ForppJournalID != 0)
            r += QStringLiteral("\r\n\r\nРЕЗУЛЬТАТ распределения данной суммы:\r\n") + C.ResStr;
        return r;
    case TAutoRun::ReturnPlat:
        return QStringLiteral("Протокол операции:\r\n\r\nВсего обработано возвращено записей: ") + N(C.AllWork)
            + QStringLiteral("\r\n  на сумму :") + S(C.AllSum) + QStringLiteral(" руб.\r\nСформировано предупреждений:  ")
            + N(C.AllWarn) + QStringLiteral("\r\nСформировано ОШИБОК        :  ") + N(C.AllErr);
    case TAutoRun::NachAP:
        r = calc + QStringLiteral("Общее количество обработанных договоров/периодов: ") + N(C.AllDogovors) + counts()
            + QStringLiteral("Всего начислено в ходе выполнения операции: ") + S(C.AllSum)
            + QStringLiteral(" руб.\r\nВсего договоров/периодов, по которым произведено начисление: ") + N(C.AllDogovorsSum)
            + QStringLiteral("\r\n\r\n");
        // The accrual of rent adds the individual result when a contract is given, while the three
        // cases below look at the subject.
        return A.ArendaID != 0 ? r + individual : r;
    case TAutoRun::NachPenja:
        r = calc + QStringLiteral("Общее количество обработанных Субъектов: ") + N(C.AllWork) + counts()
            + QStringLiteral("Всего субъектов, по которым произведено начисление: ") + N(C.AllSubjSum)
            + QStringLiteral("\r\nВсего начислено пени: ") + S(C.AllSum) + QStringLiteral("\r\n\r\n");
        return A.SubjID != 0 ? r + individual : r;
    case TAutoRun::CalcAP:
        r = calc + QStringLiteral("Общее количество обработанных договоров: ") + N(C.AllDogovors) + counts()
            + QStringLiteral("Всего договоров, по которым произведен расчет: ") + N(C.AllDogovorsSum)
            + QStringLiteral("\r\nВсего рассчитано АП: Нормативная - ") + S(C.AllSum) + QStringLiteral("    ФАКТИЧЕСКАЯ -")
            + S(C.AllLgotSum) + QStringLiteral("\r\n\r\n");
        return A.SubjID != 0 ? r + individual : r;
    case TAutoRun::NachSaldo:
        r = calc + QStringLiteral("Общее количество обработанных Субъектов/Договоров : ") + N(C.AllWork) + counts()
            + QStringLiteral("Всего субъектов/Договоров, по которым произведено начисление: ") + N(C.AllNach)
            + QStringLiteral("\r\nВсего начислено Сальдо по АП  : ") + S(C.NachAp)
            + QStringLiteral("\r\nВсего начислено Сальдо по Пене: ") + S(C.NachPenja) + QStringLiteral("\r\n\r\n");
        return A.SubjID != 0 ? r + individual : r;
    }
    return r;
}

// The same kind of text for the capital-repair runs. AForppJournalID matters only for distribution
// and return, where a nonzero value adds the server's text on that payment.
QString KrRunProtocol(TKrRun ARun, const TRunCounters& C, int AForppJournalID)
{
    // The two accrual protocols differ only in the first counter with its label and in the last
    // counter, which are passed in; the rest comes from C.
    const auto counts = [&](int AFirst, const QString& AFirstLabel, int ALast) {
        return QStringLiteral("Протокол расчета:\r\n") + AFirstLabel + N(AFirst) + QStringLiteral("\r\n  ОШИБОК:              ")
            + N(C.AllErr) + QStringLiteral("\r\n  Предупреждений: ") + N(C.AllWarn)
            + QStringLiteral("\r\n  Нормально:           ") + N(C.AllOk)
            + QStringLiteral("\r\nВсего начислено в ходе выполнения операции: ") + S(C.AllSum)
            + QStringLiteral(" руб.\r\nВсего объектов, по которым произведено начисление: ") + N(ALast);
    };
    QString r;
    switch (ARun) {
    case TKrRun::Nach: return counts(C.AllObj, QStringLiteral("Общее количество обработанных объектов: "), C.AllObjSum);
    // The last line, the number of objects with an accrual, is taken from AllOk here, whereas the
    // contribution accrual has AllObjSum for it.
    case TKrRun::NachPenja: return counts(C.AllWork, QStringLiteral("Общее количество обработанных объектов: "), C.AllOk);
    case TKrRun::PlatObj:
        r = QStringLiteral("Протокол операции:\r\n\r\nВсего обработано платежных документов: ") + N(C.AllWork)
            + QStringLiteral("\r\nРаспределено платежных документов: ") + N(C.AllPlat) + QStringLiteral("\r\n  на сумму :")
            + S(C.AllSum) + QStringLiteral(" руб.\r\nСформировано предупреждений:  ") + N(C.AllWarn)
            + QStringLiteral("\r\nСформировано ОШИБОК        :  ") + N(C.AllErr);
        if (AForppJournalID != 0)
            r += QStringLiteral("\r\n\r\nРЕЗУЛЬТАТ распределения данной суммы:\r\n") + C.ResStr;
        return r;
    case TKrRun::ReturnPlat:
        r = QStringLiteral("Протокол операции:\r\n\r\nВозвращены платежи по объектам: ") + N(C.AllWork)
            + QStringLiteral("\r\n  на сумму :") + S(C.AllSum) + QStringLiteral(" руб.\r\nСформировано предупреждений:  ")
            + N(C.AllWarn) + QStringLiteral("\r\nСформировано ОШИБОК        :  ") + N(C.AllErr);
        if (AForppJournalID != 0)
            r += QStringLiteral("\r\n\r\nРЕЗУЛЬТАТ операции:\r\n") + C.ResStr;
        return r;
    }
    return r;
}

// Runs the accrual with its fixed right 15312, after the accounting block check. It returns no
// counters: the operation number the server sends is dropped and only the text is shown, as a
// protocol or as the reason of a refusal.
bool RunUAutoNachCP(int AReestr, int AUNPThreme, int AForArDog_ID, int ASpUNPState_ID, const QString& APrim, int ARealNach)
{
    if (!CheckBuhBlockOf(AReestr) || !CheckUNPReestrRight(AReestr, 15312))
        return false;
    Variant oper {int32_t(0)}, res {QString()};
    int r = -1;
    try {
        const THourGlass wait;
        // The outputs are recognized by position alone, so the arguments must keep the order the
        // server procedure expects; here the text is last.
        r = Server()
                .Call(QStringLiteral("UAutoNachCP"), int32_t(AReestr), int32_t(AUNPThreme), int32_t(AForArDog_ID),
                    int32_t(ASpUNPState_ID), int32_t(ARealNach), APrim, oper, res)
                .AsInteger();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    const QString text = res.IsEmptyOrNull() ? QString() : res.AsString();
    // A refusal arrives as a nonzero status with its reason in the text, and not as an exception,
    // so it needs this check of its own.
    if (r != 0) {
        ShowError(QStringLiteral("Ошибка выполнения операции!\r\n") + text);
        return false;
    }
    ShowInfo(QStringLiteral("Протокол расчета:\r\n") + text);
    return true;
}

// Distributes payments to subjects, for one payment operation or, with 0, without that limit. C is
// filled also when the server refuses; when the call itself throws, C keeps what the caller had in
// it.
bool ExecAutoPlatSubj(int AReestr, int AForPlatOperID, const QString& APrim, TRunCounters& C)
{
    // The scope serves both the right and the protocol, so the text shown belongs to the same
    // selection the right was checked for.
    const TRunScope scope {AForPlatOperID, 0, 0, 0, 0};
    if (!CheckUNPReestrRight(AReestr, AutoRunRightCode(TAutoRun::PlatSubj, scope)))
        return false;
    return RunCaught([&] {
        TCounterVars v;
        const int r = RunCancellable(QStringLiteral("Автоматическое распределение платежей по субъектам..."), [&] {
            return Server()
                .Call(QStringLiteral("UAutoPlatSubj"), int32_t(AReestr), int32_t(AForPlatOperID), APrim, v.Oper, v.Work, v.Plat,
                    v.Sum, v.Warn, v.Err, v.Res)
                .AsInteger();
        });
        // Must come before the status check, since the exception below takes its text from the
        // counters filled here.
        v.TakeCommon(C);
        if (r != 0)
            throw EOrmelError(C.ResStr);
        ShowInfo(AutoRunProtocol(TAutoRun::PlatSubj, C, scope));
        return true;
    });
}

// Distributes payments to contracts. The subject narrows the run on the server but does not change
// the right: only an operation or a journal row lowers the code from 15501 to 15500.
bool ExecAutoPlatDog(int AReestr, bool AWithOKATO, bool AWithPropMode, int AForPlatOperID, int AForppJournalID, int AForSubjID,
    const QString& APrim, TRunCounters& C)
{
    const TRunScope scope {AForPlatOperID, AForppJournalID, AForSubjID, 0, 0};
    if (!CheckUNPReestrRight(AReestr, AutoRunRightCode(TAutoRun::PlatDog, scope)))
        return false;
    return RunCaught([&] {
        TCounterVars v;
        const int r = RunCancellable(QStringLiteral("Автоматическое распределение платежей по договорам..."), [&] {
            return Server()
                .Call(QStringLiteral("UAutoPlatDog"), int32_t(AReestr), int32_t(AWithOKATO ? 1 : 0),
                    int32_t(AWithPropMode ? 1 : 0), int32_t(AForPlatOperID), int32_t(AForppJournalID), int32_t(AForSubjID),
                    int32_t(0), APrim, v.Oper, v.Work, v.Plat, v.Sum, v.Warn, v.Err, v.Res)
                .AsInteger();
        });
        v.TakeCommon(C);
        if (r != 0)
            throw EOrmelError(C.ResStr);
        ShowInfo(AutoRunProtocol(TAutoRun::PlatDog, C, scope));
        return true;
    });
}

bool ExecAutoReturnPlat(
    int AReestr, int AForPlatOperID, int AForppJournalID, int AForSubjID, int AForArendaID, const QString& APrim, TRunCounters& C)
{
    const TRunScope scope {AForPlatOperID, AForppJournalID, AForSubjID, AForArendaID, 0};
    if (!CheckUNPReestrRight(AReestr, AutoRunRightCode(TAutoRun::ReturnPlat, scope)))
        return false;
    // With none of the four limits set, the run would return the payments of the whole journal, so
    // the user is asked first. The right is checked before this question, and an answer other than
    // the first button ends the function without calling the server.
    if (AForppJournalID == 0 && AForPlatOperID == 0 && AForSubjID == 0 && AForArendaID == 0
        && AskButtons(QStringLiteral(
                          "Внимание! \r\nВы выбрали операцию возврата платежей ДЛЯ ВСЕГО ЖУРНАЛА платежных документов.\r\nЭто "
                          "приведет к полному возврату всех платежей из карточек всех субъектов и договоров.\r\n\r\nВы "
                          "уверены, что хотите продолжить операцию???"),
               2, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return false;
    return RunCaught([&] {
        TCounterVars v;
        const int r = RunCancellable(QStringLiteral("Автоматический возврат платежей в журнал..."), [&] {
            return Server()
                .Call(QStringLiteral("UAutoReturnPlat"), int32_t(AReestr), int32_t(AForPlatOperID), int32_t(AForppJournalID),
                    int32_t(AForSubjID), int32_t(AForArendaID), APrim, v.Oper, v.Work, v.Sum, v.Warn, v.Err, v.Res)
                .AsInteger();
        });
        v.TakeCommon(C);
        if (r != 0)
            throw EOrmelError(C.ResStr);
        ShowInfo(AutoRunProtocol(TAutoRun::ReturnPlat, C, scope));
        return true;
    });
}

namespace {

// The accrual drivers: an exception is shown as an error, a refusal silently; no protocol. A run
// over the whole base may take long: the progress window lets the user stop it.
template <typename Call>
bool RunAccrual(TAutoRun ARun, const TRunScope& AScope, int AReestr, TRunCounters& C, const QString& ACaption, Call&& ACall)
{
    // Checked first, so a user without the right sees neither the progress window nor a change in
    // the counters.
    if (!CheckUNPReestrRight(AReestr, AutoRunRightCode(ARun, AScope)))
        return false;
    int r = -1;
    try {
        // ACall must copy the server's outputs into C before it returns the status: both the
        // refusal below and the protocol read them from there.
        r = RunCancellable(ACaption, ACall);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка выполнения операции!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    if (r != 0) {
        ShowRefusal(C);
        return false;
    }
    ShowInfo(AutoRunProtocol(ARun, C, AScope));
    return true;
}

} // namespace

// Accrues rent for the contract, subject or register in the scope. The lambda holds references to
// the parameters, which is sound because RunAccrual finishes the call before it returns.
bool ExecAutoNachAP(int AReestr, int AUNPThreme, int ARegim, int AArenda_ID, int ASubj_ID, int ASpPeriod_ID, int AEndPeriod_ID,
    int AGod, int AEndGod, TDateTime ADat, int ASpUNPState_ID, const QString& APrim, TRunCounters& C)
{
    const TRunScope scope {0, 0, ASubj_ID, AArenda_ID, ARegim};
    return RunAccrual(TAutoRun::NachAP, scope, AReestr, C, QStringLiteral("Автоматическое начисление арендной платы..."), [&] {
        TCounterVars v;
        const int r = Server()
                          .Call(QStringLiteral("UAutoNachAP"), int32_t(AReestr), int32_t(AUNPThreme), int32_t(ARegim),
                              int32_t(AArenda_ID), int32_t(ASubj_ID), int32_t(ASpPeriod_ID), int32_t(AEndPeriod_ID),
                              int32_t(AGod), int32_t(AEndGod), ADat, int32_t(ASpUNPState_ID), APrim, v.Oper, v.Count, v.Ok,
                              v.Warn, v.Err, v.Sum, v.Count2, v.Res)
                          .AsInteger();
        v.TakeCommon(C);
        // Count carries the contracts or periods processed and Count2 those with an accrual;
        // TakeCommon does not know them, so they are stored here for the protocol.
        C.AllDogovors = I(v.Count);
        C.AllDogovorsSum = I(v.Count2);
        return r;
    });
}

bool ExecAutoNachPenja(int AReestr, int AForArendaID, int AForSubjID, int ARegim, TDateTime ARDat, int ASpUNPState_ID,
    const QString& APrim, const QString& AWithKBKManual, int AForSpArDogType_ID, TRunCounters& C)
{
    const TRunScope scope {0, 0, AForSubjID, AForArendaID, ARegim};
    return RunAccrual(
        TAutoRun::NachPenja, scope, AReestr, C, QStringLiteral("Автоматическое начисление пени, процентов..."), [&] {
            TCounterVars v;
            const int r = Server()
                              .Call(QStringLiteral("UAutoNachPenja"), int32_t(AReestr), int32_t(AForArendaID),
                                  int32_t(AForSubjID), int32_t(ARegim), ARDat, int32_t(ASpUNPState_ID), APrim, AWithKBKManual,
                                  int32_t(AForSpArDogType_ID), v.Oper, v.Work, v.Ok, v.Warn, v.Err, v.Count, v.Sum, v.Res)
                              .AsInteger();
            v.TakeCommon(C);
            // In this procedure Count holds the number of subjects with an accrual; the subjects
            // processed came through Work and are already in AllWork.
            C.AllSubjSum = I(v.Count);
            return r;
        });
}

// Calculates the planned rent. The call runs under the hourglass without a way to stop it, and
// nothing is caught here: an exception from the server reaches the caller, while a refusal is
// shown and gives False.
bool ExecAutoCalcAP(int AUNPReestr, int AFormula_ID, int AArendaID, int ASubjID, TDateTime ADat, TDateTime ABegDat,
    TDateTime AEndDat, const QString& APrim, TRunCounters& C)
{
    const TRunScope scope {0, 0, ASubjID, AArendaID, 0};
    if (!CheckUNPReestrRight(AUNPReestr, AutoRunRightCode(TAutoRun::CalcAP, scope)))
        return false;
    TCounterVars v;
    const int r = RunCall([&] {
        return Server()
            .Call(QStringLiteral("UAutoCalcAP"), int32_t(AUNPReestr), int32_t(AFormula_ID), int32_t(AArendaID), int32_t(ASubjID),
                ADat, ABegDat, AEndDat, APrim, v.Oper, v.Count, v.Ok, v.Warn, v.Err, v.Count2, v.Sum, v.Sum2, v.Res)
            .AsInteger();
    });
    v.TakeCommon(C);
    C.AllDogovors = I(v.Count);
    C.AllDogovorsSum = I(v.Count2);
    // This call returns two sums: the normative one, already stored in AllSum, and the second one,
    // which the protocol prints as the actual rent.
    C.AllLgotSum = MoneyOf(v.Sum2);
    if (r != 0) {
        ShowRefusal(C);
        return false;
    }
    ShowInfo(AutoRunProtocol(TAutoRun::CalcAP, C, scope));
    return true;
}

bool ExecAutoNachSaldo(int AReestr, int AForArendaID, int AForSubjID, int ARegim, TDateTime ARDat, int ASpUNPState_ID,
    const QString& APrim, const QString& AWithKBKManual, TRunCounters& C)
{
    const TRunScope scope {0, 0, AForSubjID, AForArendaID, ARegim};
    return RunAccrual(TAutoRun::NachSaldo, scope, AReestr, C, QStringLiteral("Автоматический расчет сальдо..."), [&] {
        TCounterVars v;
        const int r = Server()
                          .Call(QStringLiteral("UAutoNachSaldo"), int32_t(AReestr), int32_t(AForArendaID), int32_t(AForSubjID),
                              int32_t(ARegim), ARDat, int32_t(ASpUNPState_ID), APrim, AWithKBKManual, v.Oper, v.Work, v.Ok,
                              v.Warn, v.Err, v.Count, v.Sum, v.Sum2, v.Res)
                          .AsInteger();
        v.TakeCommon(C);
        C.AllNach = I(v.Count);
        // The first sum is the rent balance and the second the penalty balance. The first is also
        // in AllSum through TakeCommon, but the protocol reads NachAp.
        C.NachAp = MoneyOf(v.Sum);
        C.NachPenja = MoneyOf(v.Sum2);
        return r;
    });
}

// Accrues capital-repair contributions; Regim 0 asks right 16400 and other values 16401.
// Exceptions pass to the caller.
bool ExecKrAutoNach(int AKrReestr, int AKrSpSubj_ID, int AObjID, int ARegim, int ASpPeriod_ID, int AEndPeriod_ID, int AGod,
    int AEndGod, TDateTime ADat, const QString& APrim, bool AAutoFix, bool AShowProtocol, TRunCounters& C)
{
    if (!CheckKrReestrRight(AKrReestr, ARegim == 0 ? 16400 : 16401))
        return false;
    TCounterVars v;
    const int r = RunCall([&] {
        return Server()
            .Call(QStringLiteral("krAutoNach"), int32_t(AKrReestr), int32_t(AKrSpSubj_ID), int32_t(AObjID), int32_t(ARegim),
                int32_t(ASpPeriod_ID), int32_t(AEndPeriod_ID), int32_t(AGod), int32_t(AEndGod), ADat, APrim, v.Oper, v.Count,
                v.Ok, v.Warn, v.Err, v.Sum, v.Count2, v.Res, v.WarnStr, v.ErrStr, int32_t(AAutoFix ? 1 : 0))
            .AsInteger();
    });
    v.TakeCommon(C);
    C.AllObj = I(v.Count);
    C.AllObjSum = I(v.Count2);
    if (r != 0) {
        ShowRefusal(C);
        return false;
    }
    // Switches off only the success message; a refusal is still shown, and the caller finds the
    // figures in C either way.
    if (AShowProtocol)
        ShowInfo(KrRunProtocol(TKrRun::Nach, C));
    return true;
}

bool ExecKrAutoNachPenja(int AKrReestr, int ARegim, int AKrSpSubj_ID, int AObjID, TDateTime ADat, const QString& APrim,
    int ASpUNPState_ID, bool AShowProtocol, TRunCounters& C)
{
    if (!CheckKrReestrRight(AKrReestr, ARegim == 0 ? 16400 : 16401))
        return false;
    TCounterVars v;
    const int r = RunCall([&] {
        return Server()
            .Call(QStringLiteral("krAutoNachPenja"), int32_t(AKrReestr), int32_t(ARegim), int32_t(AKrSpSubj_ID), int32_t(AObjID),
                ADat, int32_t(1), APrim, int32_t(ASpUNPState_ID), v.Oper, v.Work, v.Ok, v.Warn, v.Err, v.Sum2, v.Sum, v.Sum3,
                v.Res)
            .AsInteger();
    });
    v.TakeCommon(C);
    // The number of subjects travels in a sum variant, which starts as a double, so it is read as
    // a floating value and cut to an integer: 3.0 becomes 3. Empty counts as 0.
    C.AllSubjSum = v.Sum2.IsEmptyOrNull() ? 0 : int(v.Sum2.AsFloat());
    C.RDatSum = MoneyOf(v.Sum3);
    if (r != 0) {
        ShowRefusal(C);
        return false;
    }
    if (AShowProtocol)
        ShowInfo(KrRunProtocol(TKrRun::NachPenja, C));
    return true;
}

// Distributes contributions to objects. It reports failures like the payment drivers above but
// runs under the hourglass, without a cancel button.
bool ExecKrAutoPlatObj(int AKrReestr, int AKrSpSubj_ID, int AForppJournal_ID, const QString& APrim, TRunCounters& C)
{
    if (!CheckKrReestrRight(AKrReestr, 16500))
        return false;
    return RunCaught([&] {
        TCounterVars v;
        const int r = RunCall([&] {
            return Server()
                .Call(QStringLiteral("krAutoPlatObj"), int32_t(AKrReestr), int32_t(AKrSpSubj_ID), int32_t(AForppJournal_ID),
                    APrim, v.Oper, v.Work, v.Plat, v.Sum, v.Warn, v.Err, v.Res)
                .AsInteger();
        });
        v.TakeCommon(C);
        if (r != 0)
            throw EOrmelError(C.ResStr);
        ShowInfo(KrRunProtocol(TKrRun::PlatObj, C, AForppJournal_ID));
        return true;
    });
}

// Returns distributed contributions to the journal. Unlike ExecAutoReturnPlat it asks no
// confirmation, whatever the operator and the journal row are, so a caller that wants one must ask
// before calling.
bool ExecKrAutoReturnPlat(int AKrReestr, int AKrSpSubj_ID, int AForppJournal_ID, const QString& APrim, TRunCounters& C)
{
    if (!CheckKrReestrRight(AKrReestr, 16600))
        return false;
    return RunCaught([&] {
        TCounterVars v;
        const int r = RunCall([&] {
            return Server()
                .Call(QStringLiteral("krAutoReturnPlat"), int32_t(AKrReestr), int32_t(AKrSpSubj_ID), int32_t(AForppJournal_ID),
                    APrim, v.Oper, v.Work, v.Sum, v.Warn, v.Err, v.Res)
                .AsInteger();
        });
        v.TakeCommon(C);
        if (r != 0)
            throw EOrmelError(C.ResStr);
        ShowInfo(KrRunProtocol(TKrRun::ReturnPlat, C, AForppJournal_ID));
        return true;
    });
}

// Includes objects in the programme, with ADelMode passed to the server as 1 or 0. The outcome is
// a list of the objects handled in place of a protocol text.
bool ExecKrAutoIncObj(int AKrSpReestr_ID, int AKrSpSubj_ID, const QString& APrim, bool ADelMode, TRunCounters& C)
{
    if (!CheckKrReestrRight(AKrSpReestr_ID, 16900))
        return false;
    return RunCaught([&] {
        TCounterVars v;
        const int r = RunCall([&] {
            return Server()
                .Call(QStringLiteral("krAutoIncObj"), int32_t(AKrSpReestr_ID), int32_t(AKrSpSubj_ID), APrim,
                    int32_t(ADelMode ? 1 : 0), v.Oper, v.Count)
                .AsInteger();
        });
        v.TakeCommon(C);
        C.AllObj = I(v.Count);
        // The call has no output for a text, so a refusal gets this fixed wording; RunCaught shows
        // it.
        if (r != 0)
            throw EOrmelError(QStringLiteral("Ошибка выполнения операции включения объектов в программу"));
        // No objects is still a success: the user is told and the result is True.
        if (C.AllObj == 0)
            ShowInfo(QStringLiteral("Объекты отсутствуют!"));
        else if (MoneyWindows().ShowList)
            MoneyWindows().ShowList(QStringLiteral("sAppart"),
                QStringLiteral("Объекты, обработанные в ходе автоматической операции"),
                QStringLiteral("Exists(Select ID From krProtocol Where krPlatOper_ID=%1 And Obj_ID=M.ID)").arg(C.PlatOper_ID));
        return true;
    });
}

// Forms the fixed data of a period. A refusal is reported only by the False result, without a
// message, and exceptions pass through.
bool ExecKrAutoFix(
    int AKrSpReestr_ID, int AKrSpSubj_ID, TDateTime ABegDat, TDateTime AEndDat, const QString& APrim, int& AKrFixOper_ID)
{
    if (!CheckKrReestrRight(AKrSpReestr_ID, 16100))
        return false;
    // The caller's value goes in as the start value and the variable is overwritten after the
    // call, also on a refusal; an empty answer makes it 0.
    Variant oper {int32_t(AKrFixOper_ID)};
    const int r = RunCall([&] {
        return Server()
            .Call(QStringLiteral("krAutoFix"), int32_t(AKrSpReestr_ID), int32_t(AKrSpSubj_ID), ABegDat, AEndDat, APrim, oper)
            .AsInteger();
    });
    AKrFixOper_ID = I(oper);
    return r == 0;
}

bool ExecKrOtkatFix(int AKrFixOper_ID)
{
    // the right is that of the rollback on the operation's register, which the server checks
    if (!CheckKrReestrRight(0, 16200))
        return false;
    try {
        // A nonzero status gives False without a message; only an exception leads to the warning
        // below.
        return RunCall([&] { return Server().Call(QStringLiteral("krOtkatFix"), int32_t(AKrFixOper_ID)).AsInteger(); }) == 0;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(KRunFailed + QString::fromUtf8(e.what()) + KNotDone);
        return false;
    }
}

bool GetKrLastFixDat(int AKrSpReestr_ID, int AKrSpSubj_ID, TDateTime& ADat)
{
    // Set before the call, so the caller has 01.01.1900 when the server knows no date and also
    // when the call throws. The result is True in both the found and the not found case, so it
    // does not tell them apart.
    ADat = TDateTime::EncodeDate(1900, 1, 1);
    const Variant d = Server().Call(QStringLiteral("krGetLastFixDat"), int32_t(AKrSpReestr_ID), int32_t(AKrSpSubj_ID));
    if (!d.IsEmptyOrNull())
        ADat = d.AsDateTime();
    return true;
}

namespace {

TRunDialogResult ShowRun(const TRunDialogRequest& ARequest)
{
    // Without a registered window the run ends with a default result, which the Run functions read
    // just like that of a dialog.
    if (!MoneyWindows().RunDialog)
        return {};
    return MoneyWindows().RunDialog(ARequest);
}

bool BuhBlockPasses(int AReestr)
{
    return CheckBuhBlockOf(AReestr);
}

// The common start of a dialog request; the fields not set here keep their defaults, and each Run
// function adds only what its own window needs.
TRunDialogRequest Request(const char* AForm, const QString& ACaption, int AReestr)
{
    TRunDialogRequest r;
    r.FormName = QString::fromLatin1(AForm);
    r.Caption = ACaption;
    r.Reestr = AReestr;
    return r;
}

} // namespace

int RunImportPlat(db::TDataSet* AJournal, int AReestr)
{
    // Only a client dataset can hold unsaved changes, so for another kind of dataset, or a null
    // journal, the question is skipped.
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(AJournal); cds && cds->ChangeCount() > 0) {
        if (AskButtons(
                QStringLiteral("В журнале присутствуют несохраненные изменения. При продолжении все изменения будут потеряны!"),
                2, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            != 1)
            return 0;
        // The changes are dropped before the window opens and stay dropped even if the user then
        // leaves the import without running it.
        cds->CancelUpdates();
    }
    // Register 240 is imported under 255; the other registers go through unchanged.
    TRunDialogRequest r = Request(
        "TImportPlatFrm", QStringLiteral("Импорт платежных документов из внешнего файла"), AReestr == 240 ? 255 : AReestr);
    r.DataSet = AJournal;
    return ShowRun(r).OperID;
}

int RunAutoPlatSubj(int AReestr, int AForPlatOperID)
{
    if (!BuhBlockPasses(AReestr))
        return 0;
    // A register that keeps its payments by contract cannot distribute them by subject, so the
    // user is told so and no window opens.
    if (IsUNPReestrByDog(AReestr)) {
        ShowInfo(QStringLiteral("Учет платежей ведется в разрезе договоров.\r\nФункция распределения по субъектам отключена."));
        return 0;
    }
    TRunDialogRequest r
        = Request("TUAutoPlatSubjFrm", QStringLiteral("Автоматическое распределение платежей по субъектам"), AReestr);
    r.OperID = AForPlatOperID;
    return ShowRun(r).OperID;
}

// Opens the distribution to contracts. With AForPayer the user must first pick a subject, proposed
// from the journal's current row; giving up that choice returns 0 and the window does not open.
int RunAutoPlatDog(int AReestr, db::TDataSet* AJournal, bool AForPayer)
{
    if (!BuhBlockPasses(AReestr))
        return 0;
    TRunDialogRequest r
        = Request("TUAutoPlatDogFrm", QStringLiteral("Автоматическое распределение платежей по договорам"), AReestr);
    r.DataSet = AJournal;
    r.Flag = AForPayer;
    if (AForPayer) {
        if (IsDataSetEmpty(AJournal)) {
            ShowWarning(QStringLiteral("Журнал пуст"));
            return 0;
        }
        // The journal may lack the INN field or hold a null in it; both are treated as no number,
        // and the subject is then chosen from an unfiltered list.
        db::TField* innField = AJournal->FindField(QStringLiteral("INN"));
        const QString inn = innField && !innField->IsNull() ? innField->AsString() : QString();
        TChosenSubject chosen;
        std::vector<std::pair<QString, Variant>> params;
        QString filter;
        if (!inn.isEmpty()) {
            filter = KPayerINNFilter;
            // The number is searched as a part of the stored one: 7701 becomes %7701%. It goes in
            // as a parameter, so the text of the condition stays the same for each value.
            params.emplace_back(QStringLiteral("PayerINN"), Variant(QStringLiteral("%") + inn + QStringLiteral("%")));
        }
        // An unset chooser is tested first so that it is not called; it ends the run the same way
        // as a cancelled choice.
        if (!MoneyWindows().ChooseSubject
            || !MoneyWindows().ChooseSubject(filter, params, inn.isEmpty() ? QString() : QStringLiteral("ИНН=") + inn, chosen))
            return 0;
        r.SubjID = chosen.ID;
        r.INN = chosen.INN;
        r.SubjName = chosen.Name;
    }
    return ShowRun(r).OperID;
}

// The return window is opened without a register, so the accounting block is asked for register 0.
bool RunAutoReturnPlat(db::TDataSet* AJournal)
{
    if (!BuhBlockPasses(0))
        return false;
    TRunDialogRequest r = Request("TUAutoReturnPlatFrm", QStringLiteral("Автоматический возврат платежей в журнал"), 0);
    r.DataSet = AJournal;
    return ShowRun(r).Ok;
}

namespace {

// The shared way to the four accrual and calculation windows. The result is the dialog's
// StartFlag, not the success of the run.
bool RunAccrualDialog(const char* AForm, const QString& ACaption, int AReestr, bool ABuhCheck, bool ASpRecInfo, int ASubjID,
    const QString& AArName, int AState = 0, int AArReestr = 0)
{
    if (ABuhCheck && !BuhBlockPasses(AReestr))
        return false;
    TRunDialogRequest r = Request(AForm, ACaption, AReestr);
    r.SubjID = ASubjID;
    r.ArName = AArName;
    r.State = AState;
    r.ArReestr = AArReestr;
    r.Flag = ASpRecInfo; // the contract is the one last chosen
    return ShowRun(r).StartFlag;
}

} // namespace

bool RunAutoNachAP(int AReestr, bool ASpRecInfo, int ASubjID, const QString& AArName)
{
    return RunAccrualDialog("TUAutoNachAPFrm", QStringLiteral("Автоматическое начисление арендной платы, платы за ФИ"), AReestr,
        true, ASpRecInfo, ASubjID, AArName);
}

bool RunAutoNachPenja(int AReestr, bool ASpRecInfo, int ASubjID, int ADefState, const QString& AArName)
{
    return RunAccrualDialog("TUAutoNachPenjaFrm", QStringLiteral("Автоматическое начисление пени, процентов"), AReestr, true,
        ASpRecInfo, ASubjID, AArName, ADefState);
}

// The only one of the four that skips the accounting block check. The 0 before AArReestr is the
// default state, written out because the contract kind comes after it.
bool RunAutoCalcAP(int AReestr, int AArReestr, bool ASpRecInfo, const QString& AArName, int ASubjID)
{
    return RunAccrualDialog("TUAutoCalcAPFrm", QStringLiteral("Автоматический расчет суммы планируемой платы по договору"),
        AReestr, false, ASpRecInfo, ASubjID, AArName, 0, AArReestr);
}

bool RunAutoNachSaldo(int AReestr, bool ASpRecInfo, int ASubjID, const QString& AArName)
{
    return RunAccrualDialog(
        "TUAutoNachSaldoFrm", QStringLiteral("Автоматический расчет сальдо"), AReestr, true, ASpRecInfo, ASubjID, AArName);
}

// The right is checked before the window opens and again in ExecKrAutoPlatObj, so a user without
// 16500 does not fill in the dialog for nothing.
bool RunKrAutoPlatObj(int AKrReestr, db::TDataSet* AJournal)
{
    if (!CheckKrReestrRight(AKrReestr, 16500))
        return false;
    TRunDialogRequest r
        = Request("TkrAutoPlatObjFrm", QStringLiteral("Автоматическое распределение взносов по объектам"), AKrReestr);
    r.DataSet = AJournal;
    return ShowRun(r).Ok;
}

bool RunKrAutoReturnPlat(int AKrReestr, db::TDataSet* AJournal)
{
    TRunDialogRequest r = Request("TkrAutoReturnPlatFrm", QStringLiteral("Автоматический возврат платежей в журнал"), AKrReestr);
    r.DataSet = AJournal;
    return ShowRun(r).Ok;
}

bool RunKrAutoIncObj(int AKrReestr, bool ADelMode)
{
    TRunDialogRequest r = Request("TkrAutoIncObjFrm", QStringLiteral("Автоматическое включение объектов в программу"), AKrReestr);
    r.Flag = ADelMode;
    return ShowRun(r).Ok;
}

// Gives the operation's ID only if the dialog reports a start; otherwise 0, whatever ID the result
// carries.
int RunKrAutoFix(int AKrReestr, int AOperator)
{
    TRunDialogRequest r = Request("TkrAutoFixFrm", QStringLiteral("Формирование данных для выгрузки за период"), AKrReestr);
    r.SubjID = AOperator;
    const TRunDialogResult result = ShowRun(r);
    return result.StartFlag ? result.OperID : 0;
}

bool RunKrAutoNachPenja(int AKrReestr, int AOperator, int AObjID)
{
    // An operator is required, so its absence is reported before the right is even asked.
    if (AOperator == 0) {
        ShowError(QStringLiteral("Необходимо указать оператора!"));
        return false;
    }
    if (!CheckKrReestrRight(AKrReestr, 16400))
        return false;
    TRunDialogRequest r = Request("TkrAutoNachPenjaFrm", QStringLiteral("Автоматическое начисление пени"), AKrReestr);
    r.SubjID = AOperator;
    r.ObjID = AObjID;
    return ShowRun(r).StartFlag;
}

bool RunKrAutoNach(int AKrReestr, int AOperator, int AObjID)
{
    if (!CheckKrReestrRight(AKrReestr, 16300))
        return false;
    TRunDialogRequest r
        = Request("TkrAutoNachFrm", QStringLiteral("Автоматическое начисление взносов на капитальный ремонт"), AKrReestr);
    r.SubjID = AOperator;
    r.ObjID = AObjID;
    // Kept in a variable because the period dataset still has to be cleaned up before returning.
    const bool started = ShowRun(r).StartFlag;
    if (MoneyWindows().RefDataSet)
        if (db::TDataSet* periods = MoneyWindows().RefDataSet(QStringLiteral("SpPeriodCDS"))) {
            // The period reference dataset is left without a filter whether or not the run was
            // started, so a filter set on it while the window was open does not hide periods from
            // later users of that dataset.
            periods->SetFiltered(false);
            periods->SetFilter(QString());
        }
    return started;
}

} // namespace ormel::client::services

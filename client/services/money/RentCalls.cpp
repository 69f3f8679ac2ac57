/*
 * Runs the server's rent calculations and brings their results back into the caller's variables.
 * Values the server may change travel as Variants, which are packed before a call and unpacked
 * after it. Calculations that go through RunRentCall report an exception as error text, while
 * CalcLFullNachPerSum and GetLArCalcInfoSum let it reach the caller. WalkRentPeriods repeats a
 * calculation supplied by the caller over successive periods and returns the collected warnings,
 * which ContinueAfterRentWarnings can put to the user. RentRunFailure turns an exception into the
 * text to show.
 */
#include "client/services/money/RentCalls.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"
#include "ui/Dialogs.h"

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

const QString KConnectError = QStringLiteral("Ошибка подключения к серверу приложения!\r\n");

TDateTime DateOf(const Variant& AValue)
{
    return AValue.IsEmptyOrNull() ? TDateTime() : AValue.AsDateTime();
}

// Gives 0 for no row, no ID column or a null ID; the callers send that 0 to the server as it is.
int IDOf(db::TDataSet* ADataSet)
{
    if (IsDataSetEmpty(ADataSet))
        return 0;
    db::TField* f = ADataSet->FindField(QStringLiteral("ID"));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// One rent calculation member and, when asked, its validity period.
template <typename Call, typename Period> bool RunRentCall(QString& AErrorText, Call&& ACall, Period&& APeriod)
{
    bool ok = false;
    try {
        ok = ACall();
        // Runs whatever the calculation answered. By now ok holds that answer, so an exception in
        // the period query changes only AErrorText.
        APeriod();
    } catch (const EAbort&) {
        // A cancelled operation must not become a connection error, so this handler stays ahead of
        // the general one.
        throw;
    } catch (const std::exception& e) {
        AErrorText = KConnectError + QString::fromUtf8(e.what());
    }
    return ok;
}

// The in/out values of a rent calculation, taken back into the caller's variables.
struct TRentVars {
    // The amounts go out as doubles; MoneyOf accepts them back as doubles or as another numeric
    // type.
    Variant Sum, Lgot, Text, SText, Err;
    TRentVars(Currency ASum, Currency ALgot, const QString& AText, const QString& ASText, const QString& AErr)
        : Sum(ASum.ToDouble())
        , Lgot(ALgot.ToDouble())
        , Text(AText)
        , SText(ASText)
        , Err(AErr)
    {
    }
    void Take(Currency& ASum, Currency& ALgot, QString& AText, QString& ASText, QString& AErr) const;
};

} // namespace

Currency MoneyOf(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return Currency();
    // A double needs the explicit conversion to Currency; an empty or null value has already
    // become zero above.
    return AValue.Type() == VarType::Double ? Currency::FromDouble(AValue.AsFloat()) : AValue.AsCurrency();
}

void TRentVars::Take(Currency& ASum, Currency& ALgot, QString& AText, QString& ASText, QString& AErr) const
{
    ASum = MoneyOf(Sum);
    ALgot = MoneyOf(Lgot);
    AText = Text.AsString();
    ASText = SText.AsString();
    AErr = Err.AsString();
}

bool CalcArSum(db::TDataSet* ADataSet, Currency& AArSum, Currency& AArLgotSum, TDateTime AArDatSum, QString& AArTextSum,
    QString& AArSTextSum, TDateTime& AArBegDat, TDateTime& AArEndDat, QString& AErrorText)
{
    return RunRentCall(
        AErrorText,
        [&] {
            // The contract and the row are sent separately. For a row with ID 70, IsDopSogl 1 and
            // Parent_ID 12, arDogID is 12 and arendaID is 70; for an ordinary row both are its own
            // ID.
            const int reestr = GetRowUNPReestr(ADataSet);
            const int arDogID = GetArDogID(ADataSet);
            const int arendaID = IDOf(ADataSet);
            TRentVars v(AArSum, AArLgotSum, AArTextSum, AArSTextSum, AErrorText);
            const int r = Server()
                              .Call(QStringLiteral("UArCalcSum"), int32_t(reestr), int32_t(arDogID), int32_t(arendaID), AArDatSum,
                                  v.Sum, v.Lgot, v.Text, v.SText, v.Err)
                              .AsInteger();
            // Taken before the answer is checked, so the server's error text reaches the caller on
            // a refusal too.
            v.Take(AArSum, AArLgotSum, AArTextSum, AArSTextSum, AErrorText);
            return r == 0;
        },
        [&] {
            // With the constant set to N the server is not asked, and AArBegDat and AArEndDat keep
            // the values the caller passed in.
            if (ReadConstValue(QStringLiteral("WithGetPossibleSumPeriod"), QStringLiteral("Y")) == QLatin1String("N"))
                return;
            Variant beg {AArBegDat}, end {AArEndDat};
            Server().Call(QStringLiteral("GetPossibleSumPeriod"), int32_t(IDOf(ADataSet)), AArDatSum, beg, end);
            AArBegDat = DateOf(beg);
            AArEndDat = DateOf(end);
        });
}

// Differs from CalcArSum in taking the register from GetDataSetReestrID, passing the formula as
// the last argument and asking for no validity period.
bool CalcArSumByFormula(db::TDataSet* ADataSet, int AFormulaID, Currency& AArSum, TDateTime AArDatSum, Currency& AArLgotSum,
    QString& AArTextSum, QString& AArSTextSum, QString& AErrorText)
{
    return RunRentCall(
        AErrorText,
        [&] {
            TRentVars v(AArSum, AArLgotSum, AArTextSum, AArSTextSum, AErrorText);
            const int r = Server()
                              .Call(QStringLiteral("AllArCalcSum"), int32_t(GetDataSetReestrID(ADataSet)),
                                  int32_t(GetArDogID(ADataSet)), int32_t(IDOf(ADataSet)), AArDatSum, v.Sum, v.Lgot, v.Text,
                                  v.SText, v.Err, int32_t(0), int32_t(AFormulaID))
                              .AsInteger();
            v.Take(AArSum, AArLgotSum, AArTextSum, AArSTextSum, AErrorText);
            return r == 0;
        },
        [] {});
}

bool CalcArSumNLG(int AOwnersID, Currency& AArSum, Currency& AArLgotSum, TDateTime AArDatSum, QString& AArTextSum,
    QString& AArSTextSum, TDateTime& AArBegDat, TDateTime& AArEndDat, QString& AErrorText)
{
    return RunRentCall(
        AErrorText,
        [&] {
            TRentVars v(AArSum, AArLgotSum, AArTextSum, AArSTextSum, AErrorText);
            const int r
                = Server()
                      .Call(QStringLiteral("UCalcSumNLG"), int32_t(AOwnersID), AArDatSum, v.Sum, v.Lgot, v.Text, v.SText, v.Err)
                      .AsInteger();
            v.Take(AArSum, AArLgotSum, AArTextSum, AArSTextSum, AErrorText);
            return r == 0;
        },
        [&] {
            // Asked without consulting the constant that CalcArSum reads. A bound that comes back
            // empty or null becomes a default TDateTime.
            Variant beg {AArBegDat}, end {AArEndDat};
            Server().Call(QStringLiteral("GetPossibleSumPeriodNLG"), int32_t(AOwnersID), AArDatSum, beg, end);
            AArBegDat = DateOf(beg);
            AArEndDat = DateOf(end);
        });
}

// Calculates on AFirstDat, takes the end of the period from the result and goes on from the next
// day until a period reaches AEnd. With AFirstDat 01.01.2024 and AEnd 31.12.2024, a first period
// ending 30.06.2024 leads to a second calculation on 01.07.2024; if that one has no end, the walk
// stops. AWrite has already run for the earlier periods when a later step throws, so undoing them
// is up to the caller.
QString WalkRentPeriods(
    TDateTime AFirstDat, TDateTime AEnd, const TRentCalc& ACalc, const std::function<void(TRentStep&)>& AWrite, TRentStep& ALast)
{
    // Stands for a period without an end, so that ends can be compared as plain dates. AEnd must
    // not be later than this date: the walk could not get past it and would throw.
    const TDateTime openEnd = TDateTime::EncodeDate(2079, 1, 1);
    auto text
        = [](TDateTime ADate) { return IsEmptyDate(ADate) ? QString() : ADate.ToQDate().toString(QStringLiteral("dd.MM.yyyy")); };
    QString warnings;
    TRentStep step;
    step.Dat = AFirstDat;
    // Lies before the first real end, so the progress check below lets the first period through.
    // If AEnd is not later than this, nothing is calculated and ALast stays as passed.
    TDateTime periodEnd = TDateTime::EncodeDate(1900, 1, 1);
    while (periodEnd < AEnd) {
        const TDateTime previous = periodEnd;
        // A fresh result keeps the texts and dates of the previous period out of this one.
        step.Result = TRentCalcResult {};
        // The warnings gathered so far go into the message, since the exception replaces the
        // return value that would have carried them.
        if (!ACalc(step.Dat, step.Result))
            throw EOrmelError(QStringLiteral("Ошибка расчета на дату: ") + text(step.Dat) + QStringLiteral("!\r\n")
                + step.Result.ErrorText + QStringLiteral("\r\n") + warnings);
        // Error text beside a successful calculation counts as a warning: it is collected under
        // its date and the walk goes on.
        if (!step.Result.ErrorText.isEmpty()) {
            if (!warnings.isEmpty())
                warnings += QStringLiteral("\r\n");
            warnings += QStringLiteral("Предупреждения при расчете на дату: ") + text(step.Dat) + QStringLiteral("\r\n")
                + step.Result.ErrorText;
        }
        step.Begin = step.Result.BegDat;
        const TDateTime end = step.Result.EndDat;
        // An empty end and any end in 2079 or later both become openEnd.
        periodEnd = IsEmptyDate(end) || end.ToQDate().year() >= 2079 ? openEnd : end;
        // Each end must be later than the one before, or the loop might never finish. After a
        // period ending 30.06.2024, a calculation on 01.07.2024 that again answers 30.06.2024
        // throws here.
        if (!(previous < periodEnd))
            throw EOrmelError(QStringLiteral("Ошибка определения периодов действия сумм планируемой платы. Обнаружено "
                                             "зацикливание расчета\r\nДата расчета: ")
                + text(step.Dat) + QStringLiteral("\r\nПериод: с ") + text(step.Begin) + QStringLiteral(" по ") + text(end));
        // Not cut to AEnd, so the last step may end after it.
        step.End = periodEnd;
        AWrite(step);
        // Copied after AWrite, so ALast includes what AWrite changed in the step, and before First
        // is cleared, so it keeps the flag its own period had.
        ALast = step;
        step.First = false;
        // DateOf drops the time of day, so an end of 30.06.2024 23:59 still gives 01.07.2024.
        if (periodEnd < AEnd)
            step.Dat = TDateTime(periodEnd.DateOf().Value() + 1);
    }
    return warnings;
}

bool CalcLArPeriodSum(int AArDogID, Currency& ASum, QString& ATextSum, TDateTime ABegDat, TDateTime AEndDat, QString& AErrMsg)
{
    return RunRentCall(
        AErrMsg,
        [&] {
            Variant sum {ASum.ToDouble()}, text {ATextSum}, err {AErrMsg};
            const int r = Server()
                              .Call(QStringLiteral("LFullNachPerCalcSum"), int32_t(AArDogID), ABegDat, AEndDat, sum, text, err)
                              .AsInteger();
            // The sum and both texts are replaced even when the server answers other than 0.
            ASum = MoneyOf(sum);
            ATextSum = text.AsString();
            AErrMsg = err.AsString();
            return r == 0;
        },
        [] {});
}

bool CalcLFullNachPerSum(int AArDogID, bool ACalcFlag, bool AModeFlag, TDateTime& ABegDat, TDateTime& AEndDat, Currency& ASum,
    QString& ATextSum, QString& AWarnStr)
{
    // Without ACalcFlag the mode is 0 and AModeFlag has no effect; with it, AModeFlag chooses 2
    // over 1.
    const int forCalc = !ACalcFlag ? 0 : (AModeFlag ? 2 : 1);
    // Zeroed before the call, so no old sum is left with the caller if the call raises.
    ASum = Currency();
    // Whatever IsEmptyDate counts as empty is sent to the server in one form, the default
    // TDateTime.
    if (IsEmptyDate(ABegDat))
        ABegDat = TDateTime();
    if (IsEmptyDate(AEndDat))
        AEndDat = TDateTime();
    Variant beg {ABegDat}, end {AEndDat}, sum {0.0}, text {ATextSum}, warn {AWarnStr};
    Server().Call(QStringLiteral("LGetFullNachPerSum"), int32_t(AArDogID), int32_t(forCalc), beg, end, sum, text, warn);
    ABegDat = DateOf(beg);
    AEndDat = DateOf(end);
    ASum = MoneyOf(sum);
    ATextSum = text.AsString();
    AWarnStr = warn.AsString();
    // The server's answer is not examined: True means only that the call did not raise.
    return true;
}

bool GetLArCalcInfoSum(
    int AUNPReestr, int AArendaID, int ASubjID, TDateTime ABegDat, TDateTime AEndDat, Currency& ANachSum, Currency& APlatSum)
{
    Variant nach {ANachSum.ToDouble()}, plat {APlatSum.ToDouble()};
    // If this raises, both sums keep the values the caller passed in.
    Server().Call(QStringLiteral("LGetCalcInfoSum"), int32_t(AUNPReestr), int32_t(AArendaID), int32_t(ASubjID), ABegDat, AEndDat,
        nach, plat);
    ANachSum = MoneyOf(nach);
    APlatSum = MoneyOf(plat);
    return true;
}

// Calculates the full sum for the row's contract and writes the sum, its text and its period into
// the row, which is left in edit for the caller to post. The user can stop it at either of two
// questions.
void FillLFullBegSum(db::TDataSet* ADataSet, bool ACalcFlag, bool AModeFlag)
{
    if (IsDataSetEmpty(ADataSet))
        return;
    const int arDogID = GetArDogID(ADataSet);
    auto date = [&](const char* AName) {
        db::TField* f = ADataSet->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
    };
    auto edit = [&] {
        if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
            ADataSet->Edit();
    };
    // One filled bound is enough for the period to count as entered by hand.
    if (!IsEmptyDate(date("FullSumBegDat")) || !IsEmptyDate(date("FullSumEndDat"))) {
        const int answer = AskButtons(
            QStringLiteral("Указан ручной ПЕРИОД расчета суммы, который будет использован в ходе выполнения операции.\r\nДля "
                           "корректного выполнения операции рекомендуем очистить информацию (поля будут заполнены "
                           "автоматически).\r\n\r\nОчистить информацию о начальном использовании?"),
            2, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 2);
        // Yes clears the fields, No keeps the dates as bounds for the calculation, and any other
        // answer leaves the row as it was.
        if (answer != 1 && answer != 2)
            return;
        if (answer == 1) {
            edit();
            for (const char* name : {"FullBegSum", "FullBegTextSum", "FullSumBegDat", "FullSumEndDat"})
                ADataSet->FieldByName(QString::fromLatin1(name)).Clear();
        }
    }
    // Read only after the possible clearing, so that cleared dates go to the server empty.
    TDateTime beg = date("FullSumBegDat"), end = date("FullSumEndDat");
    Currency sum;
    QString text, warn;
    CalcLFullNachPerSum(arDogID, ACalcFlag, AModeFlag, beg, end, sum, text, warn);
    if (!warn.isEmpty()
        && AskButtons(warn + QStringLiteral("\r\n\r\nПродолжить выполнение операции?"), 2,
               {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
            != 1)
        return;
    // The row may still be in browse here, since the earlier edit happens only when the user
    // agrees to clear the fields.
    edit();
    ADataSet->FieldByName(QStringLiteral("FullBegSum")).SetValue(Variant(sum));
    ADataSet->FieldByName(QStringLiteral("FullBegTextSum")).SetAsString(text);
    auto setDate = [&](const char* AName, TDateTime AValue) {
        db::TField& f = ADataSet->FieldByName(QString::fromLatin1(AName));
        // An empty date is stored as null, which date() above reads back as no date on the next
        // run.
        if (IsEmptyDate(AValue))
            f.Clear();
        else
            f.SetAsDateTime(AValue);
    };
    setDate("FullSumBegDat", beg);
    setDate("FullSumEndDat", end);
}

int GetArDogID(db::TDataSet* ADataSet)
{
    if (IsDataSetEmpty(ADataSet))
        return 0;
    // A supplementary agreement (IsDopSogl 1) belongs to the contract in Parent_ID; any other row
    // is its own contract.
    return RowInt(ADataSet, "IsDopSogl") == 1 ? RowInt(ADataSet, "Parent_ID") : RowInt(ADataSet, "ID");
}

// Returns only when there are no warnings or the user chose the first button. Any other answer
// throws, so the caller can simply carry on after the call.
void ContinueAfterRentWarnings(const QString& AWarnings)
{
    if (AWarnings.isEmpty())
        return;
    if (ui::MessageDlgButtons(QStringLiteral("В ходе операции сформированы следующие предупреждения:\r\n") + AWarnings
                + QStringLiteral("\r\n\r\nПродолжить выполнение операции?"),
            ui::miWarning, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2)
        != 1)
        throw EOrmelError(QStringLiteral("Операция прервана пользователем"));
}

QString RentRunFailure(const std::exception& AError)
{
    if (const auto* error = dynamic_cast<const EOrmelError*>(&AError))
        return error->Message();
    // A cancelled operation gives an empty text, so the caller can tell it from a failure that has
    // something to show.
    return dynamic_cast<const EAbort*>(&AError) ? QString() : QString::fromUtf8(AError.what());
}

} // namespace ormel::client::services

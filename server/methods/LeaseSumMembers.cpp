// Lease sums: the rent calculations, the period a computed sum holds for, the sum of an accrual
// period, the accrued and paid totals and the land rates of today. What they compute is the
// database's; the members pass values through and turn errors and warnings into their results.
#include "core/OrmelError.h"
#include "server/components/ServerStoredProc.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/LeaseSums.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/utils/ServerCommonUtils.h"

namespace ormel::server {

namespace {

using F = TFieldType;

// The parts of a calculation's result: what the procedure warned of, and the error that ended it.
struct TCalcOutcome {
    // Warnings do not make a calculation fail; with no error they are the whole text given back.
    QString Warnings;
    // Empty means success: RunCalc decides its result by this text alone, whether the procedure
    // filled it or an exception did.
    QString Error;
};

// Runs a calculation: every error becomes its error text, so the call itself succeeds. Value 0 when
// the error text stays empty; the text given back carries the error, then the warnings.
template <typename Set, typename Read>
int32_t RunCalc(TDM& ADM, const QString& AProc, bool ACheckCode, Set ASet, Read ARead, QString& AText)
{
    TCalcOutcome r;
    try {
        // The order is fixed: ASet declares and fills the parameters, Execute runs the procedure,
        // and then the values are read. ASet must declare @ErrStr and @WarnStr, which SendMessages
        // does, because both are read below for every calculation.
        TServerStoredProc sp(ADM, AProc);
        ASet(sp);
        sp.Execute();
        // Asked for just when ACheckCode is true, and then ASet must have declared @CheckCode. The
        // throw comes before ARead, so after a failed check the caller's sums and texts stay as
        // they were sent.
        if (ACheckCode && ServerVarToIntNvl(sp.Value(QStringLiteral("@CheckCode"))) != kCalcCheckCodeSuccess)
            throw EOrmelError(kNoSuccess);
        // Runs before the error text is looked at, so the caller's sums may be overwritten
        // although the result is 1. A caller has to check the result before it uses them.
        ARead(sp);
        ServerVarToStrNvl(sp.Value(QStringLiteral("@WarnStr")), r.Warnings);
        ServerVarToStrNvl(sp.Value(QStringLiteral("@ErrStr")), r.Error);
    } catch (const std::exception& e) {
        const auto* o = dynamic_cast<const EOrmelError*>(&e);
        // The exception's message becomes the error; warnings read before it are kept and follow
        // it in the text.
        r.Error = o ? o->Message() : QString::fromLocal8Bit(e.what());
    }
    if (r.Error.isEmpty()) {
        AText = r.Warnings;
        return 0;
    }
    // Error E with warning W gives E, a line break, W and result 1. Warning W alone gives W and
    // result 0, so a text that is not empty does not by itself mean failure.
    AText = r.Warnings.isEmpty() ? r.Error : r.Error + kCRLF + r.Warnings;
    return 1;
}

QString TextOf(const Variant& AValue)
{
    QString s;
    ServerVarToStrNvl(AValue, s);
    return s;
}

// The four results of a rent calculation, sent as the caller has them and read back.
struct TRentSums {
    // The members are references to the arguments of the bound function, so Read writes straight
    // into the caller's values and there is nothing to copy back. An object of this type must not
    // outlive the call that made it.
    double& ArSum;
    double& ArLgotSum;
    QString& ArTextSum;
    QString& ArSTextSum;

    // The sums are doubles on the caller's side and decimals in the procedure, hence the
    // conversion here and its counterpart in Read. Declaring them in-out lets the procedure see
    // the sums the caller already has.
    void Send(TServerStoredProc& ASP) const
    {
        ASP.InOut(QStringLiteral("@ArSum"), F::ftFMTBcd, DecimalOfDouble(ArSum))
            .InOut(QStringLiteral("@ArLgotSum"), F::ftFMTBcd, DecimalOfDouble(ArLgotSum))
            .InOut(QStringLiteral("@ArTextSum"), F::ftString, ArTextSum)
            .InOut(QStringLiteral("@ArSTextSum"), F::ftString, ArSTextSum);
    }
    // May run just after Execute. It is const and still changes the sums, since const does not
    // reach through the references.
    void Read(const TServerStoredProc& ASP) const
    {
        ArSum = DoubleOfValue(ASP.Value(QStringLiteral("@ArSum")));
        ArLgotSum = DoubleOfValue(ASP.Value(QStringLiteral("@ArLgotSum")));
        ArTextSum = TextOf(ASP.Value(QStringLiteral("@ArTextSum")));
        ArSTextSum = TextOf(ASP.Value(QStringLiteral("@ArSTextSum")));
    }
};

// Both texts start empty, so that nothing but the procedure itself can put an error or a warning
// there. Each calculation run through RunCalc needs this call in its ASet.
void SendMessages(TServerStoredProc& ASP)
{
    ASP.InOut(QStringLiteral("@ErrStr"), F::ftString, QString()).InOut(QStringLiteral("@WarnStr"), F::ftString, QString());
}

// The one calculation here that asks RunCalc to test @CheckCode, which is why it alone declares
// that parameter.
int32_t UArCalcSum(TDM& ADM, int32_t AReestr, int32_t AArDogID, int32_t AArenda_ID, TDateTime AArDatSum, double& AArSum,
    double& AArLgotSum, QString& AArTextSum, QString& AArSTextSum, QString& AErrorText)
{
    const TRentSums sums {AArSum, AArLgotSum, AArTextSum, AArSTextSum};
    return RunCalc(
        ADM, QStringLiteral("UArCalcSum"), true,
        [&](TServerStoredProc& sp) {
            sp.In(QStringLiteral("@Reestr"), F::ftInteger, AReestr)
                .In(QStringLiteral("@ArDogID"), F::ftInteger, AArDogID)
                .In(QStringLiteral("@Arenda_ID"), F::ftInteger, AArenda_ID)
                .In(QStringLiteral("@ArDatSum"), F::ftDateTime, AArDatSum);
            sums.Send(sp);
            SendMessages(sp);
            // The object id is fixed at 0, as in AllArCalcSum. The check code starts at 0 and is
            // compared after the run with kCalcCheckCodeSuccess.
            sp.In(QStringLiteral("@DogObj_ID"), F::ftInteger, 0).InOut(QStringLiteral("@CheckCode"), F::ftInteger, 0);
        },
        [&](const TServerStoredProc& sp) { sums.Read(sp); }, AErrorText);
}

// The object asked for is not passed on: the calculation prices the whole contract.
int32_t AllArCalcSum(TDM& ADM, int32_t AReestr, int32_t AArDogID, int32_t AArenda_ID, TDateTime AArDatSum, double& AArSum,
    double& AArLgotSum, QString& AArTextSum, QString& AArSTextSum, QString& AErrorText, int32_t /*ADogObj_ID*/,
    int32_t ADefFormulaID)
{
    const TRentSums sums {AArSum, AArLgotSum, AArTextSum, AArSTextSum};
    // No check code for this procedure: success depends on @ErrStr staying empty and on no
    // exception being thrown.
    return RunCalc(
        ADM, QStringLiteral("AllArCalcSum"), false,
        [&](TServerStoredProc& sp) {
            sp.In(QStringLiteral("@Reestr"), F::ftInteger, AReestr)
                .In(QStringLiteral("@ArDogID"), F::ftInteger, AArDogID)
                .In(QStringLiteral("@Arenda_ID"), F::ftInteger, AArenda_ID)
                .In(QStringLiteral("@ArDatSum"), F::ftDateTime, AArDatSum);
            sums.Send(sp);
            SendMessages(sp);
            // ADefFormulaID is what this calculation takes beyond the parameters of UArCalcSum; it
            // is passed on as received.
            sp.In(QStringLiteral("@DogObj_ID"), F::ftInteger, 0)
                .In(QStringLiteral("@DefFormula_ID"), F::ftInteger, ADefFormulaID);
        },
        [&](const TServerStoredProc& sp) { sums.Read(sp); }, AErrorText);
}

// Keyed by an owner's record, with no contract and no register among its parameters. The
// procedure's name differs from the member's, so a search for one does not lead to the other.
int32_t UCalcSumNLG(TDM& ADM, int32_t AOwners_ID, TDateTime AArDatSum, double& AArSum, double& AArLgotSum, QString& AArTextSum,
    QString& AArSTextSum, QString& AErrorText)
{
    const TRentSums sums {AArSum, AArLgotSum, AArTextSum, AArSTextSum};
    return RunCalc(
        ADM, QStringLiteral("LArCalcSumNLG"), false,
        [&](TServerStoredProc& sp) {
            sp.In(QStringLiteral("@Owners_ID"), F::ftInteger, AOwners_ID)
                .In(QStringLiteral("@ArDatSum"), F::ftDateTime, AArDatSum);
            sums.Send(sp);
            SendMessages(sp);
        },
        [&](const TServerStoredProc& sp) { sums.Read(sp); }, AErrorText);
}

// The sum of a contract for a period; AForNachPer 'Y' for the accrual period, when the caller's
// sum and text are sent on, 'N' with both empty.
int32_t SumForPeriod(TDM& ADM, const QString& AForNachPer, int32_t AArDogID, TDateTime ABegDat, TDateTime AEndDat, double& ASum,
    QString& ATextSum, QString& AErrMsg)
{
    // Compared exactly: any value other than a capital Y sends an empty sum and text, while the
    // value itself still goes to the procedure as it is.
    const bool keep = AForNachPer == QLatin1String("Y");
    return RunCalc(
        ADM, QStringLiteral("GetSumForPeriod"), false,
        [&](TServerStoredProc& sp) {
            sp.In(QStringLiteral("@ArDogID"), F::ftInteger, AArDogID)
                .In(QStringLiteral("@BegDat"), F::ftDateTime, ABegDat)
                .In(QStringLiteral("@EndDat"), F::ftDateTime, AEndDat)
                .In(QStringLiteral("@ForNachPer"), F::ftString, AForNachPer)
                .InOut(QStringLiteral("@Sum"), F::ftFMTBcd, keep ? DecimalOfDouble(ASum) : Decimal())
                .InOut(QStringLiteral("@TextSum"), F::ftString, keep ? ATextSum : QString());
            SendMessages(sp);
        },
        [&](const TServerStoredProc& sp) {
            // Read back in both modes, so with 'N' the caller's sum and text are replaced too,
            // though they were not sent.
            ASum = DoubleOfValue(sp.Value(QStringLiteral("@Sum")));
            ATextSum = TextOf(sp.Value(QStringLiteral("@TextSum")));
        },
        AErrMsg);
}

// A period bound as the client takes it: the zero date for none.
TDateTime PeriodDate(const Variant& AValue)
{
    // Two kinds of no date are brought to one: a value that is empty, and a date that counts as
    // empty. The caller has a single case to test for.
    if (ServerVarIsEmptyValue(AValue))
        return TDateTime();
    const TDateTime d = AValue.AsDateTime();
    return ServerIsEmptyDate(d) ? TDateTime() : d;
}

// The period a computed sum holds for; every failure ends as no period (Value 1, zero dates).
int32_t PossibleSumPeriod(TDM& ADM, const QString& AProc, const QString& AKey, int32_t AKeyValue, TDateTime AArDatSum,
    bool ASendDates, TDateTime& AArBegDat, TDateTime& AArEndDat)
{
    // Cleared before anything can fail, so dates the caller held from an earlier question do not
    // pass for an answer.
    AArBegDat = TDateTime();
    AArEndDat = TDateTime();
    try {
        TServerStoredProc sp(ADM, AProc);
        const TDateTime today = TDateTime::Today();
        sp.In(AKey, F::ftInteger, AKeyValue).In(QStringLiteral("@ArDatSum"), F::ftDateTime, AArDatSum);
        // The two procedures declare their dates differently: GetPossibleSumPeriod gets them
        // in-out with today in both, GetPossibleSumPeriodNLG gives them as pure outputs.
        if (ASendDates)
            sp.InOut(QStringLiteral("@BegDat"), F::ftDateTime, today).InOut(QStringLiteral("@EndDat"), F::ftDateTime, today);
        else
            sp.Out(QStringLiteral("@BegDat"), F::ftDateTime).Out(QStringLiteral("@EndDat"), F::ftDateTime);
        sp.Execute();
        // Both bounds are converted into locals before either argument is set, so a bad end date
        // cannot leave a period with just its beginning.
        const TDateTime beg = PeriodDate(sp.Value(QStringLiteral("@BegDat")));
        const TDateTime end = PeriodDate(sp.Value(QStringLiteral("@EndDat")));
        AArBegDat = beg;
        AArEndDat = end;
        return 0;
    } catch (const std::exception&) {
        AArBegDat = TDateTime();
        AArEndDat = TDateTime();
        return 1;
    }
}

// A date sent to the database: none for the zero date.
Variant DateOrNull(TDateTime ADate)
{
    // The way back from PeriodDate: a date that counts as empty goes to the procedure as Null, so
    // it is not taken for a real day far in the past.
    return ServerIsEmptyDate(ADate) ? Variant::Null() : Variant(ADate);
}

// Reads one result; a failure ends the call with its message and the line of the result.
template <typename T, typename Get> void ReadOrFail(T& ATarget, Get AGet, const char* ALine)
{
    // The handler for EOrmelError has to come first: it is derived from std::exception, and the
    // general handler would otherwise catch it and lose its own text. ALine is a literal in UTF-8,
    // while what() is in the local encoding, hence the two conversions.
    try {
        ATarget = AGet();
    } catch (const EOrmelError& e) {
        throw EOrmelError(e.Message() + kCRLF + QString::fromUtf8(ALine));
    } catch (const std::exception& e) {
        throw EOrmelError(QString::fromLocal8Bit(e.what()) + kCRLF + QString::fromUtf8(ALine));
    }
}

// Has neither a result nor an error text, so failures leave as exceptions. The two dates work both
// ways: they go in as the period asked for and come back as the period the procedure settled on.
void LGetFullNachPerSum(TDM& ADM, int32_t AArDogID, int32_t AForCalc, TDateTime& ABegDat, TDateTime& AEndDat, double& ASum,
    QString& ATextSum, QString& AWarnStr)
{
    // The sum and the texts are pure outputs and are cleared at once, while the dates keep their
    // values because they are still to be sent.
    ASum = 0;
    ATextSum.clear();
    AWarnStr.clear();
    TServerStoredProc sp(ADM, QStringLiteral("LGetFullNachPerSum"));
    sp.In(QStringLiteral("@ArDogID"), F::ftInteger, AArDogID)
        .InOut(QStringLiteral("@BegDat"), F::ftDateTime, DateOrNull(ABegDat))
        .InOut(QStringLiteral("@EndDat"), F::ftDateTime, DateOrNull(AEndDat))
        .InOut(QStringLiteral("@ResSum"), F::ftFMTBcd, Decimal())
        .InOut(QStringLiteral("@ResStr"), F::ftString, QString())
        .InOut(QStringLiteral("@WarnStr"), F::ftString, QString())
        .In(QStringLiteral("@ForNachFI"), F::ftBoolean, false)
        .In(QStringLiteral("@ForCalc"), F::ftInteger, AForCalc);
    sp.Execute();
    // A reference into the parameters of sp, not a copy; it stays good because sp lives to the end
    // of the function and is not executed again.
    const Variant& beg = sp.Value(QStringLiteral("@BegDat"));
    // An empty bound leaves the caller's date as it was. A value that cannot be read as a date
    // ends the call, with the line about the beginning of the period added to the message.
    if (!ServerVarIsEmptyValue(beg))
        ReadOrFail(
            ABegDat, [&] { return beg.AsDateTime(); }, "Дата начала периода определена некорректно");
    const Variant& end = sp.Value(QStringLiteral("@EndDat"));
    if (!ServerVarIsEmptyValue(end))
        ReadOrFail(
            AEndDat, [&] { return end.AsDateTime(); }, "Дата Окончания периода определена некорректно");
    try {
        // Unlike the dates and the texts, a sum that cannot be converted does not end the call: it
        // becomes 0 and the remaining results are still read.
        ASum = DoubleOfValue(sp.Value(QStringLiteral("@ResSum")));
    } catch (const std::exception&) {
        ASum = 0;
    }
    ReadOrFail(
        ATextSum, [&] { return TextOf(sp.Value(QStringLiteral("@ResStr"))); }, "Параметр ResStr выход");
    ReadOrFail(
        AWarnStr, [&] { return TextOf(sp.Value(QStringLiteral("@WarnStr"))); }, "Параметр WarnStr выход");
}

// The lease id goes to the procedure under the name @ArDogID. The result is 0 on every normal
// return; a failure is an exception.
int32_t LGetCalcInfoSum(TDM& ADM, int32_t AUNPReestr, int32_t AArendaID, int32_t ASubjID, TDateTime ABegDat, TDateTime AEndDat,
    double& ANachSum, double& APlatSum)
{
    // Both totals are zeroed before the procedure runs, so the arguments do not keep old amounts
    // if it throws.
    ANachSum = 0;
    APlatSum = 0;
    TServerStoredProc sp(ADM, QStringLiteral("LGetCalcInfoSum"));
    sp.In(QStringLiteral("@UNPReestr"), F::ftInteger, AUNPReestr)
        .In(QStringLiteral("@ArDogID"), F::ftInteger, AArendaID)
        .In(QStringLiteral("@SubjID"), F::ftInteger, ASubjID)
        .In(QStringLiteral("@BegDat"), F::ftDateTime, DateOrNull(ABegDat))
        .In(QStringLiteral("@EndDat"), F::ftDateTime, DateOrNull(AEndDat))
        .InOut(QStringLiteral("@NachSum"), F::ftFMTBcd, Decimal())
        .InOut(QStringLiteral("@PlatSum"), F::ftFMTBcd, Decimal());
    sp.Execute();
    ANachSum = DoubleOfValue(sp.Value(QStringLiteral("@NachSum")));
    APlatSum = DoubleOfValue(sp.Value(QStringLiteral("@PlatSum")));
    return 0;
}

// The land rates of today, one row a member: the function, and the two lines its failure adds.
struct TRateRow {
    // The name as the interface knows it. It may differ from the database function, which here
    // begins with an L.
    const char* Member;
    const char* Function;
    const char* FirstLine;
    const char* SecondLine;
};

// A new row is enough for a new member, as the binding loop walks the table. Its function must
// live in the schema dbo and take two integers and a date, the way RateOfToday calls it.
constexpr TRateRow kRates[] = {
    {"GetKvartalNaznVal", "LGetKvartalNaznVal", "Ошибка в ходе обновления информации о кадастровой стоимости!",
        "Кадастровая стоимость может быть отображена некорректно!"},
    {"GetZonaNaznVal", "LGetZonaNaznVal", "Ошибка в ходе обновления информации о базовой САП!",
        "Базовая САП может быть отображена некорректно!"},
    {"GetZonaNaznNlgVal", "LGetZonaNaznNlgVal", "Ошибка в ходе обновления информации о ставке земельного налога!",
        "Ставка земельного налога может быть отображена некорректно!"},
    {"GetZonaNazn1Val", "LGetZonaNazn1Val", "Ошибка в ходе обновления информации показателе среднего уровня КС!",
        "Показатель среднего уровня КС может быть отображен некорректно!"},
};

int32_t RateOfToday(TDM& ADM, const TRateRow& ARow, int32_t AFirst, int32_t ASecond, Variant& AVal)
{
    try {
        // the ids are integers written as numbers: nothing of the caller's reaches the text otherwise
        auto q = CreateServerTempQuery(ADM,
            QStringLiteral("Select dbo.%1(%2,%3,dbo.GetTekDate())").arg(QLatin1String(ARow.Function)).arg(AFirst).arg(ASecond));
        // For GetKvartalNaznVal with 12 and 3 the text is Select
        // dbo.LGetKvartalNaznVal(12,3,dbo.GetTekDate()). The day is supplied by the database and
        // not by the server's clock.
        q->Open();
        // Without a row AVal keeps what the caller sent.
        if (!q->IsEmpty())
            AVal = q->Fields()[0]->Value();
    } catch (const EOrmelError& e) {
        // The database message comes first, then a blank line, then the two lines of the row and
        // the advice to turn to the administrator, so the user learns which value on the card may
        // be stale.
        throw EOrmelError(e.Message() + kCRLF + kCRLF + QString::fromUtf8(ARow.FirstLine) + kCRLF
            + QString::fromUtf8(ARow.SecondLine) + kCRLF + QStringLiteral("Обратитесь к администартору!"));
    }
    return 0;
}

} // namespace

void BindLeaseSumMembers(rpc::TDispatcher& d)
{
    d.Bind("UArCalcSum", UArCalcSum);
    d.Bind("AllArCalcSum", AllArCalcSum);
    d.Bind("UCalcSumNLG", UCalcSumNLG);
    d.Bind("LFullNachPerCalcSum",
        [](TDM& dm, int32_t AArDogID, TDateTime ABeg, TDateTime AEnd, double& ASum, QString& AText, QString& AErr) {
            // 'Y' sends the caller's sum and text along; the member below passes 'N' and shares
            // everything else.
            return SumForPeriod(dm, QStringLiteral("Y"), AArDogID, ABeg, AEnd, ASum, AText, AErr);
        });
    d.Bind("LApCalcSumForPer",
        [](TDM& dm, int32_t AArDogID, TDateTime ABeg, TDateTime AEnd, double& ASum, QString& AText, QString& AErr) {
            return SumForPeriod(dm, QStringLiteral("N"), AArDogID, ABeg, AEnd, ASum, AText, AErr);
        });
    // The contract member and the owner member differ in the procedure, the name of the key
    // parameter and the way the dates are declared; PossibleSumPeriod does the rest for both.
    d.Bind("GetPossibleSumPeriod", [](TDM& dm, int32_t AArenda_ID, TDateTime AArDatSum, TDateTime& ABeg, TDateTime& AEnd) {
        return PossibleSumPeriod(
            dm, QStringLiteral("GetPossibleSumPeriod"), QStringLiteral("@Arenda_ID"), AArenda_ID, AArDatSum, true, ABeg, AEnd);
    });
    d.Bind("GetPossibleSumPeriodNLG", [](TDM& dm, int32_t AOwners_ID, TDateTime AArDatSum, TDateTime& ABeg, TDateTime& AEnd) {
        return PossibleSumPeriod(dm, QStringLiteral("GetPossibleSumPeriodNLG"), QStringLiteral("@Owners_ID"), AOwners_ID,
            AArDatSum, false, ABeg, AEnd);
    });
    d.Bind("LGetFullNachPerSum", LGetFullNachPerSum);
    d.Bind("LGetCalcInfoSum", LGetCalcInfoSum);
    // The handler keeps a reference to the row, which holds because kRates is a constant that
    // lives as long as the program. Looping over copies would leave each handler with a reference
    // to a row that is gone.
    for (const TRateRow& row : kRates)
        d.Bind(QLatin1String(row.Member), [&row](TDM& dm, int32_t AFirst, int32_t ASecond, Variant& AVal) {
            return RateOfToday(dm, row, AFirst, ASecond, AVal);
        });
}

} // namespace ormel::server

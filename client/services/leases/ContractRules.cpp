/*
 * Holds the contract rules that cards and lists share: dates and terms, closing and reopening,
 * archiving, accrual schemes, groups and the properties of contract types. Most functions read the
 * current row of the data set they are given, consult a reference book or a server constant, and
 * leave the lasting change to a server call. Table kind 4 or 5, or the query kind behind it,
 * selects the property-lease or the land-lease books and constants. Functions that walk the
 * caller's data set put its row back afterwards, except where moving to a row is part of their
 * result. Failures are handled per function: some warn, some return a default and some stay
 * silent, so check this before adding a caller.
 */
#include "client/services/leases/ContractRules.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/money/RentCalls.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/FormatSettings.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <optional>

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

bool In(int v, std::initializer_list<int> AList)
{
    for (int x : AList)
        if (x == v)
            return true;
    return false;
}

QString Msg(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Works on the whole day number, so the time of day is lost: 10.03 15:00 and -1 give 09.03 00:00.
TDateTime AddDays(TDateTime ADate, int ADays)
{
    return TDateTime(double(ADate.DayNumber() + ADays));
}

} // namespace

// Works out the keys for opening or adding a card. Take a contract with ID 10, Main_ID 10 and no
// parent: kind 0 gives main 0, parent 0, mode 0; kind 2 gives 10, 10, 1; kind 3 gives 10, 10, 0.
// An additional agreement with ID 12, Parent_ID 10 and Main_ID 10 gives 10, 10, 1 for kind 0. The
// out values are not set when the result is false.
bool GetArCardOpenIDs(db::TDataSet* ADataSet, int AAddKind, int& AMainID, int& AParentID, int& ADopSoglMode)
{
    const bool atEnd = IsDataSetEmpty(ADataSet) || ADataSet->Eof();
    // Kinds 2 and 3 add to an existing contract, so they need a current row.
    if (atEnd && (AAddKind == 2 || AAddKind == 3))
        return false;
    // Kind 4 behaves as kind 1 from here on.
    if (AAddKind == 4)
        AAddKind = 1;
    const bool dopSogl = !atEnd && RowInt(ADataSet, "IsDopSogl") == 1;
    if (atEnd || AAddKind == 1 || (RowIsNull(ADataSet, "Parent_ID") && AAddKind != 2 && AAddKind != 3))
        AMainID = 0;
    else
        AMainID = RowInt(ADataSet, "Main_ID");
    // From an agreement the parent is that agreement's own parent, so a new one hangs on the same
    // level and not under the agreement.
    AParentID = AMainID == 0 ? 0 : (dopSogl ? RowInt(ADataSet, "Parent_ID") : RowInt(ADataSet, "ID"));
    ADopSoglMode = ((AMainID != 0 && AAddKind == 2) || (dopSogl && AAddKind != 1 && AAddKind != 3)) ? 1 : 0;
    return true;
}

int DateDiffYears(TDateTime ALater, TDateTime AEarlier)
{
    // the day count read as a date (day 0 = 30.12.1899) gives its year
    const int64_t days = ALater.DayNumber() - AEarlier.DayNumber();
    int y = 0, m = 0, d = 0;
    // 0 or 1 day decodes to 1899 and gives 0; 2 to 366 days fall in 1900 and give 1; 367 days give
    // 2. A count that cannot be decoded gives 0.
    if (!TDateTime(double(days)).DecodeDate(y, m, d))
        return 0;
    return y - 1899;
}

// Gives the end of a term of AYears from ADate; with AWithoutDay the term ends the day before the
// anniversary. For 5 years, 15.03.2020 gives 14.03.2025 with it and 15.03.2025 without.
TDateTime AddContractYears(int AYears, TDateTime ADate, bool AWithoutDay)
{
    int y = 0, m = 0, d = 0;
    ADate.DecodeDate(y, m, d);
    // A term from 29 February that is no multiple of four years ends on the 28th: 29.02.2020 and 1
    // year give 28.02.2021.
    const bool leapDay = m == 2 && d == 29 && AYears % 4 != 0;
    if (leapDay)
        d = 28;
    TDateTime r;
    // A multiple of four can still land in a common year such as 2100, where 29 February does not
    // exist; the 28th is taken then.
    if (!TDateTime::TryEncodeDate(y + AYears, m, d, r))
        r = TDateTime::EncodeDate(y + AYears, m, 28);
    // The move to the 28th has already shortened the term by a day, so a second day is not taken
    // off.
    if (leapDay)
        return r;
    return AWithoutDay ? AddDays(r, -1) : r;
}

TDateTime LArAddYears(int AYears, TDateTime ADate)
{
    // Read once, at the first call, and kept for the run: a later change of the constant has no
    // effect until the client restarts. Land leases have their own constant, apart from the one
    // ArAddYears uses.
    static const bool withoutDay
        = ReadConstValue(QStringLiteral("LAddYearsWithoutDay"), QStringLiteral("Y")) == QLatin1String("Y");
    return AddContractYears(AYears, ADate, withoutDay);
}

TDateTime ArAddYears(int AYears, TDateTime ADate)
{
    static const bool withoutDay
        = ReadConstValue(QStringLiteral("AddYearsWithoutDay"), QStringLiteral("Y")) == QLatin1String("Y");
    return AddContractYears(AYears, ADate, withoutDay);
}

// Gives an empty start date a value early enough to compare as an open lower bound; DateOrMaxDate
// does the same for the upper end with 01.01.2079.
TDateTime DateOrMinDate(TDateTime ADate)
{
    return IsEmptyDate(ADate) ? TDateTime::EncodeDate(1900, 1, 1) : ADate;
}

TDateTime DateOrMaxDate(TDateTime ADate)
{
    return IsEmptyDate(ADate) ? TDateTime::EncodeDate(2079, 1, 1) : ADate;
}

// Sends the current contract to the server as a pair in which at most one number is non-zero: the
// second for table kind 5, the first for the others. A null data set sends 0 and 0, which clears
// both.
void SetTekArDogID(db::TDataSet* ADataSet)
{
    int ar = 0, lar = 0;
    if (ADataSet) {
        const int id = GetArDogID(ADataSet);
        if (ReestrTableKindOf(GetDataSetReestrID(ADataSet)) == 5)
            lar = id;
        else
            ar = id;
    }
    Server().Call(QStringLiteral("SetTekArDogID"), int32_t(ar), int32_t(lar));
}

// True means that the caller has to reckon with a debt. A failed check also gives true, after a
// warning, so an unreachable server is not taken for a subject without debts.
bool CheckSubjDolg(int AObjID, bool AForLand, const QString& ANote)
{
    Variant res {QString()};
    try {
        const int r = Server().Call(QStringLiteral("IsDolg"), int32_t(AObjID), int32_t(AForLand ? 1 : 0), res).AsInteger();
        // With -1 the text in res is an error message; throwing it here brings it to the warning
        // of the handler below.
        if (r == -1)
            throw EOrmelError(res.AsString());
        if (r == 1) {
            ShowWarning(res.AsString() + QStringLiteral("\r\n\r\n") + ANote);
            return true;
        }
        return false;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Не удалось установить наличие долга у данного субъекта!\r\n\r\n") + Msg(e)
            + QStringLiteral("\r\n\r\n") + ANote);
        return true;
    }
}

int FindNextDogID(int AArendaID, bool AActualOnly)
{
    return Server().Call(QStringLiteral("GetNextDogID"), int32_t(AArendaID), int32_t(AActualOnly ? 1 : 0)).AsInteger();
}

// True gives the day before the new contract begins, false that day itself without its time: for
// 01.07 the result is 30.06 or 01.07.
TDateTime PredDogCloseDate(TDateTime ABegDat, bool ANotDecreaseEndDat)
{
    return ANotDecreaseEndDat ? AddDays(ABegDat, -1) : ABegDat.DateOf();
}

namespace {

// The kind counts as in use when its row exists and is not marked deleted. The search also moves
// the current row of the shared book. A book that cannot be read gives false, which turns the
// re-registration branch of ClosePredDogOnSave off.
bool LandKind167InUse()
{
    try {
        db::TDataSet* kinds = MoneyRefDataSet(QStringLiteral("SpLArDogTypeCDS"));
        const Variant isDel = kinds->Lookup(QStringLiteral("ID"), Variant(int32_t(167)), QStringLiteral("IsDel"));
        return kinds->Locate(QStringLiteral("ID"), Variant(int32_t(167)))
            && (isDel.IsEmptyOrNull() || isDel.AsString() != QLatin1String("Y"));
    } catch (const std::exception&) {
        return false;
    }
}

QString UpperStateName(int AState)
{
    return StateNameOf(AState).toUpper();
}

// Asks without a message, because ClosePredDogOnSave shows a more exact text of its own.
bool MayEditDogOfKind(int AKind, int AState)
{
    TRightQuestion q;
    q.SpReestr_ID = AKind;
    q.AdmSpMainOper_ID = 2;
    q.SpState_ID = AState;
    TRightAsk ask;
    ask.ShowMessage = false;
    return AdmUserCan(q, ask);
}

} // namespace

// Offers to close the contract that the saved one replaces. The result is 0 when there is nothing
// to do, 1 when the previous contract was closed or the new one has no date to close it by, and -1
// when the user declined or the step was refused or failed. One refusal, the missing right to
// correct the date of an already archived contract, gives 0.
int ClosePredDogOnSave(db::TDataSet* ADataSet, int AReestr, int AOwnState, bool AShowErrors)
{
    const int queryKind = GetReestrQueryNameID(AReestr);
    if (queryKind == 6 || queryKind == 9 || IsDataSetEmpty(ADataSet))
        return 0;
    const int predID = RowInt(ADataSet, "PredArenda_ID");
    // Additional agreements do not replace a contract, and in own states 0 and 1 the previous one
    // is left alone.
    if (RowInt(ADataSet, "IsDopSogl") != 0 || predID == 0 || AOwnState == 0 || AOwnState == 1)
        return 0;
    if (!CheckReestrOperRight(ADataSet, AReestr, 2, -1, false, false))
        return 0;
    int result = -1;
    Variant predState, predEnd, predKind;
    try {
        // The three variants are filled by the server; nulls among them become 0 for kind and
        // state, while a null end date later reads as not ended.
        Server().Call(QStringLiteral("GetPredDogInfo"), int32_t(predID), predState, predEnd, predKind);
        const int prevKind = predKind.IsEmptyOrNull() ? 0 : predKind.AsInteger();
        const int prevState = predState.IsEmptyOrNull() ? 0 : predState.AsInteger();
        if (In(prevKind, {130, 131, 132, 135, 162, 169, 173, 174, 178, 179, 182, 184, 188, 189}))
            return -1;
        // Re-registration needs three things: kind 167 in use, a previous kind of the first list
        // and a new register of the second.
        const bool reReg = LandKind167InUse() && In(prevKind, {114, 168, 173}) && In(AReestr, {157, 167, 174});
        QString dateField;
        if (queryKind == 5)
            dateField = ReadConstValue(QStringLiteral("ClosePredDogDat"), QStringLiteral("BegDat"));
        else if (queryKind == 8) {
            // The order of the tests matters: 114 is in this list and in the re-registration one.
            // A move from 114 to 167 therefore takes NachPerBegDat, while 168 to 167 takes BegDat.
            if (In(prevKind, {114, 128, 129, 148, 152}) && !In(AReestr, {169, 178, 179, 184, 189}))
                dateField = QStringLiteral("NachPerBegDat");
            else if (reReg)
                dateField = QStringLiteral("BegDat");
            else
                dateField = ReadConstValue(QStringLiteral("LClosePredDogDat"), QStringLiteral("BegDat"));
        } else
            throw EOrmelError(QStringLiteral("Не определен вид договора (SysQueryID = %1).").arg(queryKind));
        // The charging period may have no start yet; the start of the contract stands in for it
        // then.
        if (dateField.compare(QLatin1String("NachPerBegDat"), Qt::CaseInsensitive) == 0 && RowIsNull(ADataSet, "NachPerBegDat"))
            dateField = QStringLiteral("BegDat");
        Variant dateValue;
        try {
            // The field name can come from a server constant, so the field may be absent from this
            // data set; that ends in a warning and -1.
            dateValue = ADataSet->FieldByName(dateField).Value();
        } catch (const std::exception& e) {
            ShowWarning(QStringLiteral("Не удалось считать значение даты для закрытия предыдущего документа!\r\n") + Msg(e));
            return -1;
        }
        // Without a start date there is no day to close by, so the previous contract stays
        // untouched and the result is 1.
        if (dateValue.IsEmptyOrNull())
            return 1;
        const TDateTime closeDate = PredDogCloseDate(dateValue.AsDateTime(),
            ReadConstValue(QStringLiteral("NotDecreaseEndDat"), QStringLiteral("Y")) == QLatin1String("Y"));
        // Here the previous contract must also change its state, so an end date that already
        // matches is not enough to stop below.
        const bool archive = reReg && AOwnState == 3 && prevState != 3;
        // Days are compared without the time. When the previous contract already ends on the
        // wanted day, the user is not asked.
        if (!predState.IsEmptyOrNull() && !predEnd.IsEmptyOrNull() && predEnd.AsDateTime().DayNumber() == closeDate.DayNumber()
            && !archive)
            return 0;
        const QString endText = predEnd.IsEmptyOrNull() ? QString() : DateText(predEnd.AsDateTime());
        QString question;
        if (reReg)
            question = QStringLiteral("Предыдущий документ (до переоформления) находится в состоянии ")
                + UpperStateName(prevState) + QStringLiteral("\r\nДата Переоформления: ") + endText
                + QStringLiteral("\r\nПереоформить предыдущий договор датой: ") + DateText(closeDate)
                + (archive ? QStringLiteral("; с состоянием: АРХИВНЫЙ") : QString()) + QStringLiteral("?");
        else
            question = QStringLiteral("Предыдущий договор находится в состоянии ") + UpperStateName(prevState)
                + QStringLiteral("\r\nДата Расторжения: ") + endText
                + QStringLiteral("\r\nРасторгнуть предыдущий договор датой: ") + DateText(closeDate) + QStringLiteral("?");
        // Answers other than the first button count as a refusal.
        if (AskButtons(question, 3, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 2) != 1)
            return -1;
        // State 3 is the archive one. An ordinary replacement sets it; a re-registration sets it
        // only when the new contract is itself in state 3, and otherwise sends 0.
        int setState = 3;
        QString reason;
        if (reReg) {
            setState = AOwnState == 3 ? 3 : 0;
            reason = QStringLiteral("Разграничение права собственности на объект");
        } else {
            // The kind for the wording comes from the land type, then the property type, then the
            // register, whichever is non-zero first.
            int kind = RowInt(ADataSet, "SpLArDogType_ID");
            if (kind == 0)
                kind = RowInt(ADataSet, "SpArDogType_ID");
            if (kind == 0)
                kind = AReestr;
            QString name;
            try {
                const Variant v = MoneyRefDataSet(QStringLiteral("SpAllArDogTypeCDS"))
                                      ->Lookup(QStringLiteral("ID"), Variant(int32_t(kind)), QStringLiteral("NameRPadeg"));
                // The name comes from the NameRPadeg column so that it fits after "Заключение"; an
                // unreadable book or an empty name leads to the general wording. The finished
                // reason reads like "Заключение ... № 12 от 01.02.2024".
                name = v.IsEmptyOrNull() ? QString() : v.AsString().trimmed();
            } catch (const std::exception&) {
                name.clear();
            }
            reason = name.isEmpty() ? QStringLiteral("Заключение нового договора") : QStringLiteral("Заключение ") + name;
            const db::TField* num = RowField(ADataSet, "DogNum");
            const db::TField* dat = RowField(ADataSet, "DogDat");
            reason += QStringLiteral(" № ") + (num ? num->AsString() : QString()) + QStringLiteral(" от ")
                + (dat && !dat->IsNull() ? DateText(dat->AsDateTime()) : QString());
            // For an archived contract this would be just a correction of its date, so a missing
            // right is reported and the result is 0, not -1.
            if (prevState == 3 && !MayEditDogOfKind(prevKind, 3)) {
                ShowError(QStringLiteral(
                    "У вас нет прав на корректировку даты расторжения предыдущего договора.\rКорректировка не проведена"));
                return 0;
            }
            if (prevState != 3 && !MayEditDogOfKind(prevKind, prevState)) {
                ShowError(QStringLiteral("У вас нет прав на расторжение предыдущего договора.\rРасторжение не проведено!"));
                return -1;
            }
        }
        Variant err {QString()};
        // A non-zero answer is a refusal with its text in err; it is thrown so that the handler
        // below treats it like a failed call.
        if (Server().Call(QStringLiteral("ClosePredDog"), int32_t(predID), closeDate, reason, int32_t(setState), err).AsInteger()
            != 0)
            throw EOrmelError(err.AsString());
        result = 1;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // AShowErrors silences this warning alone; the result is -1 either way, and the messages
        // shown earlier do not depend on it.
        if (AShowErrors)
            ShowWarning(QStringLiteral("Не удалось переоформить предыдущий документ!\r\n\r\n") + Msg(e)
                + QStringLiteral("\r\n\r\nИсправьте ошибку и попробуйте снова!"));
        return -1;
    }
    return result;
}

double GetDolgOnDat(int AUNPReestr, int ASubj, int AArenda, TDateTime ADat, int ASpKBK, int AForNach)
{
    // An empty date means today.
    const TDateTime dat = IsEmptyDate(ADat) ? TDateTime::Today() : ADat;
    return Server()
        .Call(QStringLiteral("UGetDolgOnDat"), int32_t(AUNPReestr), int32_t(ASubj), int32_t(AArenda), dat, int32_t(ASpKBK),
            int32_t(AForNach))
        .AsFloat();
}

bool IsDogClosed(db::TDataSet* ADataSet)
{
    db::TField* f = RowField(ADataSet, "IsClosed");
    return !IsDataSetEmpty(ADataSet) && f && f->AsString() == QLatin1String("Y");
}

namespace {

// Closes or reopens the head contract of the current row. A rule that is not met is thrown as an
// error, so that one handler shows it together with "Операция не выполнена" and returns false.
bool CloseOrOpen(db::TDataSet* ADataSet, bool AClose)
{
    if (IsDataSetEmpty(ADataSet))
        return false;
    try {
        // A row with a parent is an additional agreement, which cannot be closed or opened by
        // itself.
        if (!RowIsNull(ADataSet, "Parent_ID"))
            throw EOrmelError(QStringLiteral("Операция доступна только для договора"));
        // The right is asked by operation code, 141 to close and 142 to open, in place of the
        // general operation.
        if (!CheckReestrOperRight(ADataSet, GetDataSetReestrID(ADataSet), -1, AClose ? 141 : 142, false, false))
            throw EOrmelError(QStringLiteral("Нет прав на выполнение операции"));
        const int mainID = RowInt(ADataSet, "Main_ID");
        if (AClose) {
            // the balance is exact to the cent; a rest below 0.00001 is none
            const Currency debt = Currency::FromDouble(GetDolgOnDat(0, 0, mainID, TDateTime::Today(), 0, 0));
            // A balance in either direction asks for confirmation: above zero it is a debt, below
            // zero an overpayment, and the amount is shown without its sign. A balance of zero
            // goes straight to closing.
            if (debt != Currency()) {
                const Currency abs = debt < Currency() ? -debt : debt;
                const QString amount = abs.ToString(FormatSettings::Current().DecimalSeparator);
                const QString text = QStringLiteral("По состоянию на текущую дату общая ")
                    + (debt > Currency() ? QStringLiteral("задолженность") : QStringLiteral("переплата"))
                    + QStringLiteral(" по договору составляет ") + amount + QStringLiteral(" руб.\r\n");
                if (AskButtons(text, 2, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2) != 1)
                    return false;
            }
        }
        return Server().Call(AClose ? QStringLiteral("CloseDog") : QStringLiteral("OpenDog"), int32_t(mainID)).AsBoolean();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowWarning(Msg(e) + QStringLiteral("\r\n\r\nОперация не выполнена"));
        return false;
    }
}

} // namespace

bool CloseDogWithDebtCheck(db::TDataSet* ADataSet)
{
    return CloseOrOpen(ADataSet, true);
}

bool ReopenClosedDog(db::TDataSet* ADataSet)
{
    return CloseOrOpen(ADataSet, false);
}

QString GetPredArendaIDs(int AArDogID)
{
    return Server().Call(QStringLiteral("GetPredArendaIDList"), int32_t(AArDogID)).AsString();
}

QString GetNextArendaIDs(int AArDogID)
{
    return Server().Call(QStringLiteral("GetNextArendaIDList"), int32_t(AArDogID)).AsString();
}

TDateTime ArchiveDateForDog(TDateTime ABegDat)
{
    // The last day before the contract starts: 01.03.2024 gives 29.02.2024. An empty date stays
    // empty, and the caller tests for that.
    return IsEmptyDate(ABegDat) ? TDateTime() : AddDays(ABegDat, -1);
}

// Offers to archive the objects of a contract, going from cheap checks of the row to the server
// calls, and leaves without a word as soon as one does not hold. The user sees a question only if
// the server still finds objects to archive.
void OfferArchiveObjectsOfDog(db::TDataSet* ADataSet)
{
    try {
        // Only the head contract has equal ID and Main_ID; its agreements are passed over.
        if (IsDataSetEmpty(ADataSet) || RowInt(ADataSet, "ID") != RowInt(ADataSet, "Main_ID"))
            return;
        const int reestr = GetDataSetReestrID(ADataSet);
        if (!In(reestr, {131, 132, 162, 169, 178, 179, 182, 184, 188, 189}) || !In(RowInt(ADataSet, "SpState_ID"), {2, 3, 21}))
            return;
        if (!CheckReestrOperRight(ADataSet, reestr, 2, -1, false, false))
            return;
        const bool appart = ReestrTableKindOf(reestr) == 4;
        const int reasonID
            = ReadConstValue(appart ? QStringLiteral("SpArhReasonIDForVikup") : QStringLiteral("LSpArhReasonIDForVikup")).toInt();
        // A constant that is missing or not a number converts to 0, which switches the offer off.
        if (reasonID <= 0)
            return;
        db::TDataSet* reasons = MoneyRefDataSet(QStringLiteral("SpArhReasonCDS"));
        // The reason must also exist in the book, because its name is shown in the question.
        if (!reasons->Locate(QStringLiteral("ID"), Variant(int32_t(reasonID))))
            return;
        const QString reasonName = reasons->FieldByName(QStringLiteral("Name")).AsString();
        const QString table = appart ? QStringLiteral("Appart") : QStringLiteral("Land");
        const int id = RowInt(ADataSet, "ID");
        if (Server().Call(QStringLiteral("IsActualObjOfDog"), int32_t(id), table).AsInteger() == 0)
            return;
        const TDateTime arhDat
            = RowIsNull(ADataSet, "BegDat") ? TDateTime() : ArchiveDateForDog(RowField(ADataSet, "BegDat")->AsDateTime());
        QString text = QStringLiteral("В договоре есть реестровые объекты, не сданные в архив\r\nСдать Объекты в архив?");
        if (!IsEmptyDate(arhDat))
            text += QStringLiteral("\r\n\r\nДата сдачи в архив:    ") + DateText(arhDat)
                + QStringLiteral("\r\nПричина сдачи в архив: ") + reasonName;
        if (AskButtons(text, 2, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2) != 1)
            return;
        // The question is asked even without a start date, but archiving needs one, so a consent
        // ends in a warning here.
        if (IsEmptyDate(arhDat)) {
            ShowWarning(QStringLiteral("Не указана дата начала действия договора"));
            return;
        }
        Variant count {int32_t(0)}, err {QString()};
        // The server's answer is the success code; the number of objects archived comes back in
        // count, and a refusal text in err.
        if (Server()
                .Call(QStringLiteral("SetArhForActualObjOfDog"), int32_t(id), arhDat, int32_t(reasonID), table, count, err)
                .AsInteger()
            <= 0) {
            // the server's refusal is shown; every other failure of the offer stays silent
            if (!err.AsString().isEmpty())
                ShowWarning(err.AsString());
            return;
        }
        ShowInfo(QStringLiteral("Объекты договора сданы в архив в количестве %1 единиц").arg(count.AsInteger()));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        // the offer fails silently
    }
}

// Moves the contract's end date forward to that of its additional agreement, if the user agrees.
// True means that the caller may go on, including when there was nothing to change; false means
// cancelled or failed.
bool UpdateDogEndDatFromDopSogl(db::TDataSet* ADataSet)
{
    if (IsDataSetEmpty(ADataSet) || RowInt(ADataSet, "IsDopSogl") == 0 || RowIsNull(ADataSet, "EndDat")
        || RowIsNull(ADataSet, "DogEndDat"))
        return true;
    const TDateTime endDat = RowField(ADataSet, "EndDat")->AsDateTime();
    // An agreement that ends on the same day or earlier leaves the contract as it is.
    if (endDat <= RowField(ADataSet, "DogEndDat")->AsDateTime())
        return true;
    const int answer = AskButtons(
        QStringLiteral(
            "Дата расторжения договора ранее соответсвующей даты доп. соглашения.\r\nИзменить дату расторжения договора?"),
        3, {QStringLiteral("Да"), QStringLiteral("Нет"), QStringLiteral("Отмена")}, 3);
    // "Нет" keeps the contract's date and still lets the caller continue.
    if (answer == 2)
        return true;
    if (answer != 1)
        return false;
    try {
        // The server is written first, so if it refuses, the local field keeps its old value.
        Server().Call(QStringLiteral("SetDogDat"), int32_t(RowInt(ADataSet, "Main_ID")), QStringLiteral("EndDat"), endDat);
        // A row already being edited is not put into edit again. The change is not posted here.
        if (ADataSet->State() != db::dsEdit && ADataSet->State() != db::dsInsert)
            ADataSet->Edit();
        RowField(ADataSet, "DogEndDat")->SetAsDateTime(endDat);
        return true;
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Не удалось выполнить операцию.\r\n") + Msg(e));
        return false;
    }
}

// Copies the source rows in three passes: read the values, draw the keys, append. The target is
// not appended to before the keys are complete.
bool CopyUNPThremeRows(db::TDataSet* ATargetDataSet, db::TDataSet* ASource, int ATargetKeyID, int ATargetArendaID,
    const std::function<int32_t()>& ANewID)
{
    std::vector<std::vector<std::pair<QString, Variant>>> rows;
    for (ASource->First(); !ASource->Eof(); ASource->Next()) {
        std::vector<std::pair<QString, Variant>> row;
        for (int i = 0; i < ASource->Fields().Count(); ++i) {
            db::TField* f = ASource->Fields()[i];
            // Calculated and lookup fields follow from the others, so only stored fields are
            // taken.
            if (f->FieldKind() == db::TFieldKind::fkData)
                row.emplace_back(f->FieldName(), f->Value());
        }
        rows.push_back(std::move(row));
    }
    // every new key first: a failed generator leaves the target without any of the rows
    std::vector<int32_t> ids;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int32_t id = ANewID();
        // Key 0 is the sign of failure. CancelUpdates then drops the target's pending changes,
        // also those made before this call.
        if (id == 0) {
            if (auto* cds = dynamic_cast<db::TClientDataSet*>(ATargetDataSet))
                cds->CancelUpdates();
            return false;
        }
        ids.push_back(id);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ATargetDataSet->Append();
        // This carries over the old keys as well, so the assignments of ID, Key_ID and Arenda_ID
        // must come after it.
        for (const auto& [name, value] : rows[i])
            if (db::TField* f = ATargetDataSet->FindField(name); f && !f->ReadOnly())
                f->SetValue(value);
        ATargetDataSet->FieldByName(QStringLiteral("ID")).SetAsInteger(ids[i]);
        ATargetDataSet->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(ATargetKeyID);
        if (db::TField* f = ATargetDataSet->FindField(QStringLiteral("Arenda_ID")))
            f->SetAsInteger(ATargetArendaID);
        ATargetDataSet->Post();
    }
    ATargetDataSet->First();
    return true;
}

// Opens the target on its own key, clones its structure for a second data set opened on the source
// key, and lets CopyUNPThremeRows do the copying. Errors are shown and not passed on; an abort is.
void CopyUNPThremes(db::TDataSet* ATargetDataSet, int ASourceKeyID, int ATargetKeyID, int ATargetArendaID)
{
    try {
        OpenDataSetWithParam(ATargetDataSet, Variant(int32_t(ATargetKeyID)), QStringLiteral("Key_ID"));
        auto* cds = dynamic_cast<db::TClientDataSet*>(ATargetDataSet);
        // The source is made by cloning, which needs a client data set; another kind is left
        // opened but without copied rows.
        if (!cds)
            return;
        auto source = std::make_unique<TOrmelClientDataSet>();
        if (!CloneClientDataSet(3, cds, source.get(), false, false))
            return;
        try {
            OpenDataSetWithParam(source.get(), Variant(int32_t(ASourceKeyID)), QStringLiteral("Key_ID"), true);
            // Keys come one by one from the UNPThreme generator.
            CopyUNPThremeRows(ATargetDataSet, source.get(), ATargetKeyID, ATargetArendaID,
                [] { return GetGenValue(QStringLiteral("UNPThreme"), true); });
        } catch (...) {
            FreeCDS(source);
            throw;
        }
        FreeCDS(source);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка копирования схем начислений!\r\n") + Msg(e));
    }
}

// Finds the newest row of the scheme history, leaves the history standing on it and writes its
// scheme into the contract where that differs.
void SetArCurUNPThreme(db::TDataSet* AContract, db::TDataSet* AThemeHistory, QWidget* AThemeCombo, int AMode)
{
    if (AThemeCombo) {
        QFont f = AThemeCombo->font();
        f.setBold(true);
        AThemeCombo->setFont(f);
    }
    Variant theme = Variant::Null();
    if (!IsDataSetEmpty(AThemeHistory)) {
        AThemeHistory->DisableControls();
        try {
            // A row without a start date counts as 01.01.1900, so it loses to rows with later
            // dates but can still win when it is alone.
            const int64_t none = TDateTime::EncodeDate(1900, 1, 1).DayNumber();
            int64_t latest = std::numeric_limits<int64_t>::min();
            db::TBookmark row;
            for (AThemeHistory->First(); !AThemeHistory->Eof(); AThemeHistory->Next()) {
                db::TField* beg = AThemeHistory->FindField(QStringLiteral("BegDat"));
                const int64_t day = beg && !beg->IsNull() ? beg->AsDateTime().DayNumber() : none;
                // The comparison includes equality, so of several rows with the same start day the
                // last in row order wins. The first row passes in any case, because latest starts
                // at the smallest number.
                if (day >= latest) {
                    latest = day;
                    row = AThemeHistory->GetBookmark();
                    theme = AThemeHistory->FieldByName(QStringLiteral("SpUNPThreme_ID")).Value();
                }
            }
            // The caller is left on the chosen row, not on the row it had before.
            AThemeHistory->GotoBookmark(row);
        } catch (...) {
            AThemeHistory->EnableControls();
            throw;
        }
        AThemeHistory->EnableControls();
    }
    // In modes 1 and 7 the history is positioned but the contract is not written.
    if (AMode == 1 || AMode == 7 || IsDataSetEmpty(AContract))
        return;
    db::TField& f = AContract->FieldByName(QStringLiteral("SpUNPThreme_ID"));
    // Equal values, two nulls included, end here, so that merely opening a card does not put the
    // contract into edit.
    const bool same = theme.IsEmptyOrNull() ? f.IsNull() : !f.IsNull() && f.AsInteger() == theme.AsInteger();
    if (same)
        return;
    EditDataSet(AContract);
    f.SetValue(theme);
}

namespace {

// Gives the state a new contract starts in: 5 for the query kind passed in, else the value from
// the type's row, else ADefault. An unreadable book also gives ADefault, so this does not throw
// for a missing book.
int DefDogState(int AReestrID, bool AForDS, int ATaxQueryKind, const char* AKinds, int ADefault)
{
    if (GetReestrQueryNameID(AReestrID) == ATaxQueryKind)
        return 5;
    try {
        db::TDataSet* kinds = MoneyRefDataSet(QString::fromLatin1(AKinds));
        // Additional agreements have their own column.
        const Variant v = kinds->Lookup(QStringLiteral("ID"), Variant(int32_t(AReestrID)),
            AForDS ? QStringLiteral("DefSpState_ID_DS") : QStringLiteral("DefSpState_ID"));
        return v.IsEmptyOrNull() ? ADefault : v.AsInteger();
    } catch (const std::exception&) {
        return ADefault;
    }
}

} // namespace

int GetDefArDogState(int AReestrID, bool AForDS)
{
    return DefDogState(AReestrID, AForDS, 6, "SpArDogTypeCDS", 0);
}

int GetDefLArDogState(int AReestrID, bool AForDS)
{
    return DefDogState(AReestrID, AForDS, 9, "SpLArDogTypeCDS", 1);
}

namespace {

// Shared by joining and leaving a group; the two differ in the server method and in what the
// contract key stands for. Success is a server answer of 0.
bool GroupCall(
    const char* AMember, const QString& ATableName, int AOldGroupID, int AContractID, int& ANewGroupID, QString& AErrStr)
{
    try {
        // Both variants go in with the caller's values and come back changed.
        Variant newID {int32_t(ANewGroupID)}, err {AErrStr};
        const int r = Server()
                          .Call(QString::fromLatin1(AMember), ATableName, int32_t(AOldGroupID), int32_t(AContractID), newID, err)
                          .AsInteger();
        // The results are copied back before the answer is judged, so the group and the text are
        // also set after a refusal. If the call throws, ANewGroupID keeps its value and only
        // AErrStr changes.
        ANewGroupID = newID.IsEmptyOrNull() ? 0 : newID.AsInteger();
        AErrStr = err.IsEmptyOrNull() ? QString() : err.AsString();
        return r == 0;
    } catch (const std::exception& e) {
        AErrStr = QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace

bool ServerInGroupDog(const QString& ATableName, int AOldGroupID, int AGroupArDogID, int& ANewGroupID, QString& AErrStr)
{
    return GroupCall("InGroupDog", ATableName, AOldGroupID, AGroupArDogID, ANewGroupID, AErrStr);
}

bool ServerOutGroupDog(const QString& ATableName, int AOldGroupID, int AMainID, int& ANewGroupID, QString& AErrStr)
{
    return GroupCall("OutGroupDog", ATableName, AOldGroupID, AMainID, ANewGroupID, AErrStr);
}

// Brings the quarter and the numbers of the plot into the ANazn row and asks the server for the
// factor, which goes into ATargetField. True also covers the case where nothing changed and the
// server was not asked, so it does not mean that the field was rewritten.
bool RefreshKvartalNaznVal(
    db::TDataSet* APlot, db::TDataSet* ANazn, bool AOnlyWhenChanged, int ALKNaznID, const QString& ATargetField)
{
    if (IsDataSetEmpty(ANazn))
        return false;
    // -1 means the value in the row; another number, 0 included, is used as given.
    const int nazn = ALKNaznID == -1 ? RowInt(ANazn, "SpLKNazn_ID") : ALKNaznID;
    bool changed = true;
    if (APlot) {
        // Without a plot there is nothing to compare, so the factor is asked for regardless of
        // AOnlyWhenChanged.
        changed = !AOnlyWhenChanged;
        db::TField* plotKvartal = APlot->FindField(QStringLiteral("SpKvartal_ID"));
        db::TField* rowKvartal = ANazn->FindField(QStringLiteral("SpKvartal_ID"));
        if (plotKvartal && rowKvartal && plotKvartal->Value() != rowKvartal->Value()) {
            changed = true;
            try {
                EditDataSet(ANazn);
                rowKvartal->SetValue(plotKvartal->Value());
            } catch (const std::exception&) {
                // the factor is asked again all the same
            }
        }
        // These are copied along but do not set changed: with AOnlyWhenChanged, a new number alone
        // does not lead to a server call. They are compared as text, so a null and an empty string
        // count as equal.
        for (const char* name : {"KNum", "KNum2", "KNum3"}) {
            try {
                db::TField* from = APlot->FindField(QString::fromLatin1(name));
                db::TField* to = ANazn->FindField(QString::fromLatin1(name));
                if (from && to && from->AsString() != to->AsString()) {
                    EditDataSet(ANazn);
                    to->SetValue(from->Value());
                }
            } catch (const std::exception&) {
            }
        }
    }
    if (!changed)
        return true;
    ClearSprCommonRecord(SprChoice());
    Variant val;
    const int r = Server()
                      .Call(QStringLiteral("GetKvartalNaznVal"), int32_t(RowInt(ANazn, "SpKvartal_ID")), int32_t(nazn), val)
                      .AsInteger();
    // A non-zero answer is a failure, and the target field keeps its old value.
    if (r != 0)
        return false;
    try {
        EditDataSet(ANazn);
        ANazn->FieldByName(ATargetField).SetValue(val);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

namespace {

// Exact rounding of money units to a step: halves away from zero, or to even for whole units, as
// the program's rounding of doubles does.
Currency RoundUnits(Currency AValue, int64_t AStep, bool AHalfToEven)
{
    // Division cuts toward zero, so the rest has the sign of the amount. With step 100, 12350
    // units give q 123 and rest 50, a half, and become 12400; -12350 becomes -12400. To even,
    // 12250 stays at 12200 because 122 is even, while 12350 still goes to 12400.
    const int64_t u = AValue.Units();
    int64_t q = u / AStep;
    const int64_t r = u % AStep;
    const int64_t twice = std::llabs(r) * 2;
    if (twice > AStep || (twice == AStep && (!AHalfToEven || (q % 2) != 0)))
        q += u < 0 ? -1 : 1;
    return Currency::FromUnits(q * AStep);
}

} // namespace

void LRoundSumVariant(const Variant& ASum, Variant& AOut)
{
    // Set first, so that an empty value comes back unchanged.
    AOut = ASum;
    if (ASum.IsEmptyOrNull() || (ASum.IsString() && ASum.AsString().isEmpty()))
        return;
    try {
        const bool whole = ReadConstValue(QStringLiteral("LRoundS")) == QLatin1String("Y");
        // Exact types are rounded in whole units and never pass through a double, where a half
        // might be stored slightly too low.
        if (ASum.Type() == VarType::Currency || ASum.Type() == VarType::Decimal)
            AOut = Variant(RoundUnits(ASum.AsCurrency(), whole ? Currency::kScale : 100, whole));
        else
            AOut = Variant(RoundToDigits(whole ? 0 : 2, ASum.AsFloat()));
    } catch (const std::exception&) {
        // A value that cannot be converted is returned as it came.
        AOut = ASum;
    }
}

// Writes the number and date of a contract, and its delivery date where it has one, into the
// detail rows that belong to it. Errors are not reported: rows written before a failure keep their
// new values.
void PropagateArDogNumDat(db::TDataSet* AContract, db::TDataSet* ADetail, const Variant& ANumber, const Variant& ADate)
{
    if (IsDataSetEmpty(AContract) || IsDataSetEmpty(ADetail) || !ADetail->FindField(QStringLiteral("Arenda_ID")))
        return;
    auto empty = [](const Variant& v) { return v.IsEmptyOrNull() || (v.IsString() && v.AsString().isEmpty()); };
    // An empty string is stored as null, so that date fields do not get text they cannot convert.
    const Variant number = empty(ANumber) ? Variant::Null() : ANumber;
    const Variant date = empty(ADate) ? Variant::Null() : ADate;
    auto* cds = dynamic_cast<db::TClientDataSet*>(ADetail);
    // With nothing pending, the log is switched off so that these copies do not show up as changes
    // of the user. When changes are pending it stays on and the copies are logged with them.
    const bool logOff = cds && cds->ChangeCount() == 0 && cds->LogChanges();
    if (logOff)
        cds->SetLogChanges(false);
    db::TField* idField = ADetail->FindField(QStringLiteral("ID"));
    const Variant current = idField ? idField->Value() : Variant();
    const Variant contractID = AContract->FieldByName(QStringLiteral("ID")).Value();
    ADetail->DisableControls();
    try {
        for (ADetail->First(); !ADetail->Eof(); ADetail->Next()) {
            if (ADetail->FieldByName(QStringLiteral("Arenda_ID")).Value() != contractID)
                continue;
            auto put = [&](const char* AName, const Variant& AValue, bool AOnlyChanged) {
                db::TField* to = ADetail->FindField(QString::fromLatin1(AName));
                // The field must exist on both sides. AOnlyChanged keeps rows with the right value
                // out of edit.
                if (!to || !AContract->FindField(QString::fromLatin1(AName)) || (AOnlyChanged && to->Value() == AValue))
                    return;
                EditDataSet(ADetail);
                to->SetValue(AValue);
            };
            put("DogNum", number, true);
            put("DogDat", date, true);
            // The delivery date is written even when equal, so with this field on both sides each
            // row of the contract goes through an edit.
            if (db::TField* delivery = AContract->FindField(QStringLiteral("DeliveryDat")))
                put("DeliveryDat", delivery->Value(), false);
            // Posts the row if it was put into edit, before the walk moves on.
            ADetail->CheckBrowseMode();
        }
    } catch (const std::exception&) {
        // what could be written stays
    }
    try {
        // The row is put back while controls are still disabled, so the screen does not follow the
        // walk.
        if (!current.IsEmptyOrNull())
            ADetail->Locate(QStringLiteral("ID"), current);
    } catch (const std::exception&) {
    }
    ADetail->EnableControls();
    if (logOff)
        cds->SetLogChanges(true);
}

int FindNextDogIDOfCDS(db::TDataSet* ADataSet, bool AActualOnly)
{
    return IsDataSetEmpty(ADataSet) ? 0 : FindNextDogID(RowInt(ADataSet, "ID"), AActualOnly);
}

bool WarnNachAfterDat(int AUNPReestr, int AArendaID, TDateTime ADat)
{
    if (Server().Call(QStringLiteral("UIsNachAfterDat"), int32_t(AUNPReestr), int32_t(AArendaID), ADat).AsInteger() == 0)
        return false;
    ShowInfo(QStringLiteral("Найдены начисления позже ") + ADat.ToQDate().toString(QStringLiteral("dd.MM.yyyy"))
        + QStringLiteral("\r\n\r\nВозможно необходимо выполнить переначисление платы по договору!"));
    return true;
}

bool ObjExistsOnServer(int AID)
{
    return Server().Call(QStringLiteral("IsObj"), int32_t(AID)).AsInteger() != 0;
}

void ExtendDogPlanEndDat(db::TDataSet* AContract)
{
    try {
        if (IsDataSetEmpty(AContract))
            return;
        db::TField& plan = AContract->FieldByName(QStringLiteral("PlanEndDat"));
        db::TField& dogPlan = AContract->FieldByName(QStringLiteral("DogPlanEndDat"));
        // The contract's planned end is only ever moved later: with 31.12.2025 in the contract, a
        // plan of 30.06.2025 changes nothing and one of 30.06.2026 is taken over. An empty
        // contract date is filled.
        if (plan.IsNull() || (!dogPlan.IsNull() && dogPlan.AsDateTime().DayNumber() >= plan.AsDateTime().DayNumber()))
            return;
        EditDataSet(AContract);
        dogPlan.SetValue(plan.Value());
    } catch (const std::exception&) {
    }
}

int GetLinkedArendaID(int ALArendaID)
{
    // 0 is no key, so the query is spared. When several rows link to the same land lease, the
    // highest ID is returned.
    if (ALArendaID == 0)
        return 0;
    return GetSQLInt(QStringLiteral("Select Max(ID) From Arenda Where LArenda_ID = :L"),
        {{QStringLiteral("L"), Variant(int32_t(ALArendaID))}});
}

// Looks for another contract in the group of the current one that is no additional agreement and
// has a delivery date. For an agreement the answer is false without a search.
bool HasOtherSignedDogInGroup(db::TDataSet* AContracts)
{
    if (IsDataSetEmpty(AContracts) || RowInt(AContracts, "IsDopSogl") == 1)
        return false;
    const Variant id = AContracts->FieldByName(QStringLiteral("ID")).Value();
    const int group = RowInt(AContracts, "Group_ID");
    bool found = false;
    AContracts->DisableControls();
    try {
        for (AContracts->First(); !AContracts->Eof() && !found; AContracts->Next())
            found = AContracts->FieldByName(QStringLiteral("ID")).Value() != id && RowInt(AContracts, "Group_ID") == group
                && RowInt(AContracts, "IsDopSogl") == 0 && !RowIsNull(AContracts, "DeliveryDat");
    } catch (...) {
        AContracts->EnableControls();
        throw;
    }
    // Positioning comes before the controls are enabled, so that bound controls do not show the
    // row where the search stopped.
    const bool back = AContracts->Locate(QStringLiteral("ID"), id);
    AContracts->EnableControls();
    // If the row cannot be found again the caller would go on with another contract, so this is an
    // error and not a false.
    if (!back)
        throw EOrmelError(QStringLiteral("Не удалось спозиционироваться на текущем договоре в группе."));
    return found;
}

// Starts from the current row's description and type and lets newer signed rows of the same
// Main_ID replace them. Unlike the search in the group, it leaves quietly with what it has found
// when something fails.
void GetLatestLArDescriptAndType(db::TDataSet* AContract, QString& ADescript, int& ASpLArTypeID)
{
    ADescript.clear();
    ASpLArTypeID = 0;
    if (IsDataSetEmpty(AContract))
        return;
    auto dayOf = [&](const char* AName) {
        db::TField* f = AContract->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->AsDateTime().DayNumber() : TDateTime::EncodeDate(1900, 1, 1).DayNumber();
    };
    ADescript = AContract->FieldByName(QStringLiteral("Descript")).AsString();
    ASpLArTypeID = RowInt(AContract, "SpLArType_ID");
    // Text and type are dated separately, so they may come from different rows: an agreement of
    // March with a text alone and one of April with a type alone each supply their part.
    int64_t descriptDay = dayOf("DeliveryDat"), typeDay = descriptDay;
    const Variant id = AContract->FieldByName(QStringLiteral("ID")).Value();
    const Variant mainID = AContract->FieldByName(QStringLiteral("Main_ID")).Value();
    AContract->DisableControls();
    try {
        int n = 0;
        // The walk stops after 101 rows, whatever the size of the data set.
        for (AContract->First(); !AContract->Eof() && n < 101; AContract->Next(), ++n) {
            if (AContract->FieldByName(QStringLiteral("ID")).Value() == id
                || AContract->FieldByName(QStringLiteral("Main_ID")).Value() != mainID || RowIsNull(AContract, "DeliveryDat"))
                continue;
            const int state = RowInt(AContract, "SpState_ID");
            // Rows in states other than 2, 3 and 21 have no say.
            if (state != 2 && state != 3 && state != 21)
                continue;
            const int64_t day = dayOf("DeliveryDat");
            const QString descript = AContract->FieldByName(QStringLiteral("Descript")).AsString();
            // With equal days the later row in order wins; an empty text does not replace an
            // earlier one.
            if (day >= descriptDay && !descript.isEmpty()) {
                ADescript = descript;
                descriptDay = day;
            }
            if (day >= typeDay && RowInt(AContract, "SpLArType_ID") != 0) {
                ASpLArTypeID = RowInt(AContract, "SpLArType_ID");
                typeDay = day;
            }
        }
    } catch (const std::exception&) {
    }
    try {
        AContract->Locate(QStringLiteral("ID"), id);
    } catch (const std::exception&) {
    }
    AContract->EnableControls();
}

bool ArchiveDogOnFactEndDat(db::TDataSet* AContract)
{
    // Additional agreements are excluded by their parent; the flag is looked up for head contracts
    // alone.
    if (IsDataSetEmpty(AContract) || !RowIsNull(AContract, "Parent_ID"))
        return false;
    const int kind = GetDataSetReestrID(AContract);
    const char* book = ReestrTableKindOf(kind) == 5 ? "SpLArDogTypeCDS" : "SpArDogTypeCDS";
    const Variant v = MoneyRefDataSet(QString::fromLatin1(book))
                          ->Lookup(QStringLiteral("ID"), Variant(int32_t(kind)), QStringLiteral("ArhDogOnFactEndDat"));
    return !v.IsEmptyOrNull() && v.AsString() == QLatin1String("Y");
}

// Finds who follows the current subject: among the other rows with SpSubjType_ID 1, the one whose
// start is the earliest after the current end. With an end on 30.06 and starts on 01.07 and 01.09,
// the first is taken. The result is 0 when there is no such row or the current one has no end.
int GetNextSubjAfterEndDat(db::TDataSet* ASubjects)
{
    if (IsDataSetEmpty(ASubjects) || RowIsNull(ASubjects, "EndDat"))
        return 0;
    const int64_t end = ASubjects->FieldByName(QStringLiteral("EndDat")).AsDateTime().DayNumber();
    const Variant current = ASubjects->FieldByName(QStringLiteral("ID")).Value();
    // Starting value of the search for the minimum; a row that begins on or after this day cannot
    // be found.
    int64_t best = TDateTime::EncodeDate(2079, 1, 1).DayNumber();
    int subj = 0;
    ASubjects->DisableControls();
    try {
        for (ASubjects->First(); !ASubjects->Eof(); ASubjects->Next()) {
            if (ASubjects->FieldByName(QStringLiteral("ID")).Value() == current || RowInt(ASubjects, "SpSubjType_ID") != 1
                || RowIsNull(ASubjects, "BegDat"))
                continue;
            const int64_t beg = ASubjects->FieldByName(QStringLiteral("BegDat")).AsDateTime().DayNumber();
            // A start on the end day itself does not count as following.
            if (beg > end && beg < best) {
                best = beg;
                subj = RowInt(ASubjects, "Subj_ID");
            }
        }
    } catch (...) {
        // The caller's row and the controls are restored on failure too, before the exception goes
        // on.
        ASubjects->Locate(QStringLiteral("ID"), current);
        ASubjects->EnableControls();
        throw;
    }
    ASubjects->Locate(QStringLiteral("ID"), current);
    ASubjects->EnableControls();
    return subj;
}

bool IsArDogTypeWithoutMoney(int AArDogType)
{
    db::TDataSet* kinds = MoneyRefDataSet(QStringLiteral("SpAllArDogTypeCDS"));
    const Variant key {int32_t(AArDogType)};
    // Looking up the key itself tells an unknown type from a known one with an empty flag: the
    // first is reported as an error, the second is simply false.
    if (kinds->Lookup(QStringLiteral("ID"), key, QStringLiteral("ID")).IsEmptyOrNull()) {
        ShowError(QStringLiteral("Ошибка определения признака безденежности договора!\r\nДоговор с видом ")
            + QString::number(AArDogType) + QStringLiteral(" не определен."));
        return false;
    }
    const Variant v = kinds->Lookup(QStringLiteral("ID"), key, QStringLiteral("IsWithoutMoney"));
    return !v.IsEmptyOrNull() && v.AsBoolean();
}

bool IsDogKBKOptional(db::TDataSet* AContract)
{
    const int reestr = GetDataSetReestrID(AContract, 0);
    if (reestr == 159 || reestr == 161)
        return true;
    const int kind = GetReestrQueryNameID(reestr);
    // The book is asked last, so for kinds 7 and 30 a type missing from it causes no error
    // message.
    return kind == 7 || kind == 30 || IsArDogTypeWithoutMoney(reestr);
}

bool IsNPDogType(db::TDataSet* ADataSet)
{
    if (ReadConstValue(QStringLiteral("EnableNPForm"), QStringLiteral("N"), true) != QLatin1String("Y"))
        return false;
    const int r = GetDataSetReestrID(ADataSet, 0);
    return r == 131 || r == 132 || r == 162 || r == 169 || r == 178 || r == 179 || r == 188;
}

bool IsMenaDog(db::TDataSet* ADataSet)
{
    if (GetDataSetReestrID(ADataSet, 0) == 183)
        return true;
    // The first of the two fields that exists decides, even when it is null; the land field is
    // read only where SpArType_ID is absent.
    for (const auto& [field, book] : {std::pair {"SpArType_ID", "SpArTypeCDS"}, std::pair {"SpLArType_ID", "SpLArTypeCDS"}}) {
        const db::TField* f = ADataSet ? ADataSet->FindField(QString::fromLatin1(field)) : nullptr;
        if (!f)
            continue;
        const int kind = f->IsNull() ? 0 : f->AsInteger();
        // The comparison ignores case. A type of 0 is answered without a look into the book.
        return kind != 0
            && GetSprWorkName(MoneyRefDataSet(QString::fromLatin1(book)), Variant(int32_t(kind))).toUpper()
            == QLatin1String("MENA");
    }
    return false;
}

bool IsMenaLikeDog(db::TDataSet* ADataSet)
{
    return GetDataSetReestrID(ADataSet, 0) == 184 || IsMenaDog(ADataSet);
}

namespace {

// The field of the type's row in the property-lease book, else the land-lease one; false when neither has it.
bool DogTypeValue(int AArDogType, const char* AField, Variant& AValue)
{
    for (const char* book : {"SpArDogTypeCDS", "SpLArDogTypeCDS"}) {
        db::TDataSet* ds = MoneyRefDataSet(QString::fromLatin1(book));
        const Variant key {int32_t(AArDogType)};
        if (ds->Lookup(QStringLiteral("ID"), key, QStringLiteral("ID")).IsEmptyOrNull())
            continue;
        // A known type whose book lacks the column gives true with a null, so callers can tell it
        // from an unknown type.
        AValue = ds->FindField(QString::fromLatin1(AField)) ? ds->Lookup(QStringLiteral("ID"), key, QString::fromLatin1(AField))
                                                            : Variant::Null();
        return true;
    }
    return false;
}

bool IsYes(const Variant& AValue)
{
    return !AValue.IsEmptyOrNull() && AValue.AsString().trimmed().compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsReassignRightsAllowed(int AArDogType)
{
    Variant disabled;
    // The flag is a prohibition: empty means allowed, while a type found in neither book is not
    // allowed.
    return DogTypeValue(AArDogType, "ReassignRightsDisabled", disabled) && !IsYes(disabled);
}

bool IsArDogTypeWithDolja(int AArDogType)
{
    const int kind = GetReestrQueryNameID(AArDogType);
    // Query kinds 6, 8 and 9 have shares by definition; the others depend on the flag in the book.
    if (kind == 6 || kind == 8 || kind == 9)
        return true;
    db::TDataSet* types = MoneyRefDataSet(QStringLiteral("SpArDogTypeCDS"));
    return IsYes(GetSprFieldValue(types, Variant(int32_t(AArDogType)), QStringLiteral("WithDolja")));
}

// Decides in order, and the first rule that applies ends it: neither bookkeeping nor a list of its
// own, then additional agreement or exchange, then a type without money, where a constant decides.
// What is left is visible.
bool IsDogKBKVisible(db::TDataSet* AContract)
{
    const int reestr = GetDataSetReestrID(AContract, 0);
    const int kind = GetReestrQueryNameID(reestr);
    const Variant list
        = GetSprFieldValue(MoneyRefDataSet(kind == 8 ? QStringLiteral("SpLArDogTypeCDS") : QStringLiteral("SpArDogTypeCDS")),
            Variant(int32_t(reestr)), QStringLiteral("SpKBKIDList"));
    const QString kbkList = list.IsEmptyOrNull() ? QString() : list.AsString().trimmed();
    // A non-empty list keeps the field visible even where bookkeeping is off for the register.
    if (!IsBuhEnabled(GetUNPReestrForArDogType(reestr)) && kbkList.isEmpty())
        return false;
    const db::TField* dop = AContract ? AContract->FindField(QStringLiteral("IsDopSogl")) : nullptr;
    if ((dop && !dop->IsNull() && dop->AsInteger() != 0) || IsMenaDog(AContract))
        return false;
    if (IsArDogTypeWithoutMoney(reestr))
        return ReadConstValue(
                   kind == 8 ? QStringLiteral("LShowKBKInBP") : QStringLiteral("ShowKBKInBP"), QStringLiteral("N"), true)
            == QLatin1String("Y");
    return true;
}

namespace {

QString DocKindList(int AArDogType, const char* AField, const char* ARoutine)
{
    const int table = GetQueryTableNameID(GetReestrQueryNameID(AArDogType));
    // Only tables 4 and 5 have a book of types here; another register is a mistake in the calling
    // code, so it throws with the name of the routine.
    if (table != 4 && table != 5)
        throw EOrmelError(QStringLiteral("Сообщение для разработчика!\r\nВ функции %1 реестр %2 не поддерживается.")
                              .arg(QString::fromLatin1(ARoutine))
                              .arg(AArDogType));
    db::TDataSet* types = MoneyRefDataSet(table == 4 ? QStringLiteral("SpArDogTypeCDS") : QStringLiteral("SpLArDogTypeCDS"));
    const Variant v = GetSprFieldValue(types, Variant(int32_t(AArDogType)), QString::fromLatin1(AField));
    QString list = v.IsEmptyOrNull() ? QString() : v.AsString();
    // White space is removed so that "12, 15" becomes "12,15".
    list.remove(QRegularExpression(QStringLiteral("\\s")));
    return list;
}

Variant FirstNumberOf(const QString& AList)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\d+")).match(AList);
    bool ok = false;
    // Takes the first run of digits: "12,15" gives 12. A list without digits, or a number too
    // large for int, gives null.
    const int n = m.hasMatch() ? m.captured(0).toInt(&ok) : 0;
    return ok ? Variant(int32_t(n)) : Variant::Null();
}

} // namespace

void GetDocRegNaprIDForAdd(int AArDogType, QString& AList)
{
    AList = DocKindList(AArDogType, "DocsRegNaprIDList", "GetDocRegNaprIDForAdd");
}

// The type of the out argument picks the overload: a string receives the whole list, a variant its
// first number.
void GetDocRegNaprIDForAdd(int AArDogType, Variant& AFirst)
{
    AFirst = FirstNumberOf(DocKindList(AArDogType, "DocsRegNaprIDList", "GetDocRegNaprIDForAdd"));
}

void GetDocOsnNaprIDForAdd(int AArDogType, QString& AList)
{
    AList = DocKindList(AArDogType, "DocsOsnNaprIDList", "GetDocOsnNaprIDForAdd");
}

void GetDocOsnNaprIDForAdd(int AArDogType, Variant& AFirst)
{
    AFirst = FirstNumberOf(DocKindList(AArDogType, "DocsOsnNaprIDList", "GetDocOsnNaprIDForAdd"));
}

// Picks the contract type that stands for a payment register within a family, 2 being the land
// types. The user's rights only matter when several types share the register.
int GetUNPReestrDefaultDogType(int AUNPReestr, int AFamily)
{
    const int byDefault = AFamily == 2 ? 170 : 115;
    if (AUNPReestr == 245)
        return byDefault;
    db::TDataSet* types = MoneyRefDataSet(AFamily == 2 ? QStringLiteral("SpLArDogTypeCDS") : QStringLiteral("SpArDogTypeCDS"));
    int rows = 0, lastRow = 0, permitted = 0, lastPermitted = 0;
    {
        TDataSetWalk walk(types, true);
        const db::TField* id = types->FindField(QStringLiteral("ID"));
        const db::TField* reestr = types->FindField(QStringLiteral("SpUNPReestr_ID"));
        const db::TField* isDel = types->FindField(QStringLiteral("IsDel"));
        if (!id || !reestr)
            return 0;
        for (types->First(); !types->Eof(); types->Next()) {
            // Deleted types and those of other registers are not counted.
            if (reestr->IsNull() || reestr->AsInteger() != AUNPReestr || (isDel && IsYes(isDel->Value())))
                continue;
            ++rows;
            lastRow = id->AsInteger();
            bool perRecord = false;
            if (CheckUserRights(nullptr, lastRow, 2, QStringLiteral("UNachPlat"), -1, true, perRecord, false)) {
                ++permitted;
                lastPermitted = lastRow;
            }
        }
    }
    // With no type the result is 0. With one, or when none is permitted, it is the last one met;
    // with exactly one permitted, that one; with two or more permitted, 115 or 170.
    if (rows == 0)
        return 0;
    if (rows == 1 || permitted == 0)
        return lastRow;
    return permitted == 1 ? lastPermitted : byDefault;
}

// Fills the two link columns of the register book with the default types of both families. The
// values are derived, so they are written with the change log off.
void FillUNPReestrLinks()
{
    db::TDataSet* registers = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
    // Declared before the walk, so it is destroyed after it and logging comes back last.
    TNoChangeLog noLog(registers);
    TDataSetWalk walk(registers);
    const db::TField* id = registers->FindField(QStringLiteral("ID"));
    db::TField* ar = registers->FindField(QStringLiteral("ArReestr"));
    db::TField* lar = registers->FindField(QStringLiteral("LArReestr"));
    if (!id || !ar || !lar)
        return;
    for (registers->First(); !registers->Eof(); registers->Next()) {
        const int r = id->AsInteger();
        // These calls walk the books of types, not the registers, so the loop keeps its row.
        const int arType = GetUNPReestrDefaultDogType(r, 1), larType = GetUNPReestrDefaultDogType(r, 2);
        registers->Edit();
        ar->SetAsInteger(arType);
        lar->SetAsInteger(larType);
        registers->Post();
    }
    walk.BackToStart();
    registers->First();
}

bool ReestrMenuItemAllWithoutMoney(const std::vector<int32_t>& AReestrIDList)
{
    // One type with money is enough for false. An empty list gives true.
    for (int32_t reestr : AReestrIDList)
        if (!IsArDogTypeWithoutMoney(reestr))
            return false;
    return true;
}

int GetArDogTypeFormulaID(int AArDogType)
{
    if (AArDogType == 0)
        return 0;
    // An empty formula in the first book does not end the search; the second book is asked as
    // well, unlike in DogTypeValue, where the row's existence decides.
    for (const char* book : {"SpArDogTypeCDS", "SpLArDogTypeCDS"}) {
        const Variant v = MoneyRefDataSet(QString::fromLatin1(book))
                              ->Lookup(QStringLiteral("ID"), Variant(int32_t(AArDogType)), QStringLiteral("Formula_ID"));
        if (!v.IsEmptyOrNull())
            return v.AsInteger();
    }
    return 0;
}

void SetArAddMenuDefault(QMenu* AMenu, db::TDataSet* ADataSet)
{
    try {
        if (!AMenu || !ADataSet || !ADataSet->FindField(QStringLiteral("IsDopSogl")))
            return;
        const QList<QAction*> items = AMenu->actions();
        // The menu is used again for other rows, so items disabled by an earlier call are enabled
        // first.
        for (QAction* a : items)
            a->setEnabled(true);
        AMenu->setDefaultAction(nullptr);
        if (items.size() < 3)
            return;
        // Without a current row the second and third items have nothing to build on, so they are
        // disabled and the first becomes the default. On an additional agreement the default is
        // the second item, on a head contract the first; a row with a parent that is no agreement
        // gets no default.
        if (!ADataSet->Active() || ADataSet->IsEmpty() || ADataSet->Eof()) {
            items[1]->setEnabled(false);
            items[2]->setEnabled(false);
            AMenu->setDefaultAction(items[0]);
        } else if (RowInt(ADataSet, "IsDopSogl") != 0)
            AMenu->setDefaultAction(items[1]);
        else if (RowIsNull(ADataSet, "Parent_ID"))
            AMenu->setDefaultAction(items[0]);
    } catch (const std::exception&) {
    }
}

} // namespace ormel::client::services

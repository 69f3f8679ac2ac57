/*
 * Answers which payment register, budget code, accounting period and payment state apply to a
 * contract or payment row, and guards changes of that state. The facts come from reference books
 * fetched by name through MoneyRefDataSet, from named constants and from calls to the application
 * server. Small readers such as RegisterFlag and KindFlag feed the yes/no questions, while the
 * larger functions build on each other: the period search uses the date arithmetic, and the state
 * check uses the budget accounting flag. Many lookups turn a missing row or an exception into a
 * fixed default, so a caller often cannot tell a default from a stored value. The two functions
 * that filter a book put its old filter back before returning.
 */
#include "client/services/money/PaymentRegisters.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/MoneyRights.h"
#include "client/services/rights/RecordReestr.h"
#include "core/Currency.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"

#include <QDate>
#include <functional>

namespace ormel::client::services {

namespace {

// Marks "no accrual date". FindNachPeriodByType compares against it, so it has to stay equal to
// the date GetPeriodNachDatOf returns for unusable input.
const TDateTime kNoPeriodDate = TDateTime::EncodeDate(1699, 12, 31);

const QString KNotFoundRegister = QStringLiteral("Не найдена информация о разрезе технологии учета платежей и начислений данного "
                                                 "блока.\r\nОбратитесь к администратору системы");

// A missing field and a null one both read as empty text, so callers can ask for columns that a
// given dataset may not have.
QString FieldText(db::TDataSet* ADataSet, const char* AName)
{
    db::TField* f = ADataSet->FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null both become 0, which the callers here treat as "not set".
int FieldInt(db::TDataSet* ADataSet, const char* AName)
{
    db::TField* f = ADataSet->FindField(QString::fromLatin1(AName));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The return value says whether the register was found, AResult whether its flag is Y. Callers
// need both, because a flag that is off and an unknown register lead to different outcomes.
// Register 0 counts as not found whatever the book holds.
bool RegisterFlag(int AUNPReestr, const char* AName, bool& AResult)
{
    db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
    bool found = false;
    AResult = BookRowText(ds, AUNPReestr, AName, &found) == QLatin1String("Y");
    return AUNPReestr != 0 && found;
}

} // namespace

// Takes the contract kind from the row itself. SpLArDogType_ID is asked first, so it wins when the
// row carries both kind fields; 0 comes back for an empty dataset or when neither is set.
int GetDataSetUNPReestr(db::TDataSet* ADataSet)
{
    if (IsDataSetEmpty(ADataSet))
        return 0;
    int kind = FieldInt(ADataSet, "SpLArDogType_ID");
    if (kind == 0)
        kind = FieldInt(ADataSet, "SpArDogType_ID");
    return kind == 0 ? 0 : GetUNPReestrForArDogType(kind);
}

int GetRowUNPReestr(db::TDataSet* ADataSet)
{
    return GetUNPReestrForArDogType(GetDataSetReestrID(ADataSet));
}

// A failed server call is shown as a warning and becomes 0, so callers get no exception from it.
int GetArDogTypeOfArenda(int AArendaID)
{
    try {
        return Services().AppServer().Call(QStringLiteral("GetArDogTypeForArendaID"), int32_t(AArendaID)).AsInteger();
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("Не удалось определить реестр договора\r\nОбратитесь к администратору\r\n")
            + QString::fromUtf8(e.what()));
        return 0;
    }
}

// Tells whether the register is kept per contract. The checks run from the narrowest to the
// widest: the subject row's own flag, then register 240, then the register's flag in the book. An
// unknown register or an exception also gives true.
bool IsUNPReestrByDog(int AUNPReestr, db::TDataSet* ASubjDataSet)
{
    try {
        // The row's own flag counts only while the constant AllowIndUNPAr is Y; it can turn the
        // answer to true but never to false, since otherwise the register decides.
        if (!IsDataSetEmpty(ASubjDataSet) && FieldText(ASubjDataSet, "UNP_Ar") == QLatin1String("Y")
            && ReadConstValue(QStringLiteral("AllowIndUNPAr"), QStringLiteral("N")) == QLatin1String("Y"))
            return true;
        if (AUNPReestr == 240)
            return true;
        bool r = true;
        if (!RegisterFlag(AUNPReestr, "UNP_Ar", r)) {
            ShowWarning(KNotFoundRegister);
            return true;
        }
        return r;
    } catch (const std::exception&) {
        return true;
    }
}

// Either flag is enough: a register with budget accounting needs the code even when WithKBK is
// off. Register 240, an unknown register and a failed read count as needing it.
bool IsUNPReestrWithKBK(int AUNPReestr)
{
    if (AUNPReestr == 240)
        return true;
    try {
        bool withKBK = false, buh = false;
        if (!RegisterFlag(AUNPReestr, "WithKBK", withKBK) || !RegisterFlag(AUNPReestr, "BuhEnabled", buh)) {
            ShowWarning(KNotFoundRegister);
            return true;
        }
        return withKBK || buh;
    } catch (const std::exception&) {
        return true;
    }
}

// The label is configurable per register. The default stands in for registers 0 and 240, a book
// without the KBKLabel column, an empty label and a failed read.
QString GetKBKLabel(int AUNPReestr)
{
    const QString def = QStringLiteral("КБК");
    if (AUNPReestr == 0 || AUNPReestr == 240)
        return def;
    try {
        db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        if (!ds->FindField(QStringLiteral("KBKLabel")))
            return def;
        const QString label = BookRowText(ds, AUNPReestr, "KBKLabel");
        return label.isEmpty() ? def : label;
    } catch (const std::exception&) {
        return def;
    }
}

// The book's own link comes first. Without one, registers 1, 21 and 61 fall back to 101, and any
// other gives 0 or raises, as ARaiseIfNone asks.
int GetKrReestrForReestr(int AReestr, bool ARaiseIfNone)
{
    int r = 0;
    try {
        db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpReestrCDS"));
        r = BookRowInt(ds, AReestr, "krSpReestr_ID");
    } catch (const std::exception&) {
        r = 0;
    }
    if (r == 0 && (AReestr == 1 || AReestr == 21 || AReestr == 61))
        r = 101;
    // Thrown outside the try block above, so the catch there cannot swallow it and the caller gets
    // the message.
    if (r == 0 && ARaiseIfNone)
        throw EOrmelError(QStringLiteral("Не определен реестр для оплаты взносов на капитальный ремонт\r\nОбратитесь к "
                                         "администратору для настройки системы"));
    return r;
}

// Builds the accrual date from the book's month and day. Values out of range return the marker
// date 31.12.1699 instead of raising.
TDateTime GetPeriodNachDatOf(int AMonth, int ADay, int AYear)
{
    const TDateTime none = TDateTime::EncodeDate(1699, 12, 31);
    if (AMonth < 1 || AMonth > 12 || ADay <= 0 || AYear <= 0 || AYear > 9999)
        return none;
    // The day is cut to the length of the month, so day 31 can stand for "end of month": month 2,
    // day 31, year 2023 gives 28.02.2023, and in 2024 it gives 29.02.
    const int last = QDate(AYear, AMonth, 1).daysInMonth();
    return TDateTime::EncodeDate(AYear, AMonth, std::min(ADay, last));
}

// NachApAddYear moves the date into a later year than the period's own: month 1, day 15, add 1 for
// year 2023 gives 15.01.2024. Zero arguments, an unknown period and a failed read give the marker
// date.
TDateTime GetPeriodNachDat(int AUNPReestr, int ASpPeriodID, int AYear)
{
    const TDateTime none = TDateTime::EncodeDate(1699, 12, 31);
    if (AUNPReestr == 0 || ASpPeriodID == 0 || AYear == 0)
        return none;
    try {
        db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpPeriodCDS"));
        int month = 0, day = 0, add = 0;
        const bool found = LocateUnfiltered(ds, QStringLiteral("ID"), ASpPeriodID, [&] {
            month = FieldInt(ds, "NachApMes");
            day = FieldInt(ds, "NachApDay");
            add = FieldInt(ds, "NachApAddYear");
        });
        return found ? GetPeriodNachDatOf(month, day, AYear + add) : none;
    } catch (const std::exception&) {
        return none;
    }
}

TDateTime GetQuarterStartDate(int AQuarter, int AYear)
{
    if (AQuarter < 1 || AQuarter > 4)
        return TDateTime();
    // Quarter 3 gives month (3 - 1) * 3 + 1 = 7, that is 1 July.
    return TDateTime::EncodeDate(AYear, (AQuarter - 1) * 3 + 1, 1);
}

// The stored state is used only when it lies in 1..255 and also exists in the states book;
// everything else, a failed read included, falls back to state 2.
int GetUNPReestrSaldoState(int AUNPReestr)
{
    try {
        db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        const int state = BookRowInt(ds, AUNPReestr, "SpUNPState_ID_Saldo");
        if (state <= 0 || state > 255)
            return 2;
        db::TDataSet* states = MoneyRefDataSet(QStringLiteral("SpUNPStateCDS"));
        return LocateUnfiltered(states, QStringLiteral("ID"), state) ? state : 2;
    } catch (const std::exception&) {
        return 2;
    }
}

bool UNPReestrCanActualSaldo(int AUNPReestr)
{
    try {
        db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        // Only an explicit N forbids it; an empty flag counts as allowed.
        return BookRowText(ds, AUNPReestr, "CanActualSaldo") != QLatin1String("N");
    } catch (const std::exception&) {
        return true;
    }
}

// Register 100 never has budget accounting. For 0, 240 and 255 the question becomes whether at
// least one register has it; for the rest the register's own flag decides, and an unknown register
// gives false.
bool IsBuhEnabled(int AUNPReestr)
{
    if (AUNPReestr == 100)
        return false;
    db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
    if (AUNPReestr == 0 || AUNPReestr == 240 || AUNPReestr == 255) {
        // any register with budget accounting; the dataset's row is put back
        const Variant key = ds->IsEmpty() ? Variant() : ds->FieldByName(QStringLiteral("ID")).Value();
        bool any = false;
        ds->DisableControls();
        for (ds->First(); !ds->Eof() && !any; ds->Next())
            any = FieldText(ds, "BuhEnabled") == QLatin1String("Y");
        if (!key.IsEmptyOrNull())
            ds->Locate(QStringLiteral("ID"), key);
        ds->EnableControls();
        return any;
    }
    bool r = false;
    return RegisterFlag(AUNPReestr, "BuhEnabled", r) && r;
}

// Decides whether a payment may take a new state and tells the user why not. The budget accounting
// rule comes first and holds for undistributed payments too; after it, the sums decide.
bool CanChangePlatState(db::TDataSet* APaymentRow, int ANewStateID, int AUNPReestr)
{
    const int current = FieldInt(APaymentRow, "SpPlatState_ID");
    db::TDataSet* states = MoneyRefDataSet(QStringLiteral("SpPlatStateCDS"));
    auto buh = [&](int AState) { return BookRowText(states, AState, "BuhEnabled") == QLatin1String("Y"); };
    // With budget accounting on, both states must carry the same BuhEnabled flag in the states
    // book; a move between the two groups is refused.
    if (IsBuhEnabled(AUNPReestr) && buh(current) != buh(ANewStateID)) {
        ShowError(QStringLiteral("Состояние у платежей можно менять только в пределах логики состояний!"));
        return false;
    }
    auto sum = [&](const char* AName) {
        db::TField* f = APaymentRow->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->AsCurrency() : Currency();
    };
    // A zero or missing PSumma means nothing has been distributed yet, so every state is still
    // open.
    if (sum("PSumma") == Currency())
        return true;
    if (ANewStateID == current)
        return true;
    // A distributed payment may switch only between states 62 and 1, in either direction, and only
    // with the constant on and a remainder left. With PSumma 100 and OSumma 40 a move from 62 to 1
    // passes; with OSumma 0 it is refused.
    const bool partial = ReadConstValue(QStringLiteral("AllowStateUtPartiallyDistPay")) == QLatin1String("Y");
    if (partial && sum("OSumma") > Currency() && ((current == 62 && ANewStateID == 1) || (current == 1 && ANewStateID == 62)))
        return true;
    ShowError(QStringLiteral("Смена сoстояния возможна только для нераспределенных платежей")
        + (partial ? QStringLiteral(" (а так же частично распределенных для проведения уточнения)") : QString())
        + QStringLiteral(".\rПлатеж уже распределен на договоры.\r\nВерните платеж в журнал и повторите операцию."));
    return false;
}

// Mode 1 gives the code alone, mode 2 the name, a space and the code. Other modes give empty text
// without touching the book.
QString GetKBKText(int AKBKID, int AMode)
{
    if (AMode != 1 && AMode != 2)
        return {};
    db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpKBKCDS"));
    QString text;
    // the dataset is left on the code's row
    LocateUnfiltered(ds, QStringLiteral("ID"), AKBKID,
        [&] { text = AMode == 1 ? FieldText(ds, "KBK") : FieldText(ds, "Name") + QLatin1Char(' ') + FieldText(ds, "KBK"); });
    return text;
}

// The server resolves the code for the given base and date. 0 means an empty or unknown code;
// AShowMessage chooses whether the user hears of it, with the register's own label in the text.
int GetKBKIDByCode(const QString& AKBK, const Variant& ASpBaseID, int AUNPReestr, bool AShowMessage, TDateTime ADat)
{
    const QString label = QStringLiteral("(") + GetKBKLabel(AUNPReestr) + QStringLiteral(")");
    if (AKBK.isEmpty()) {
        if (AShowMessage)
            ShowError(QStringLiteral("Не удалось определить аналитический уровень ") + label
                + QStringLiteral(" в классификаторе, так как код ") + label + QStringLiteral(" не указан"));
        return 0;
    }
    const int id = Services().AppServer().Call(QStringLiteral("GetKBKID"), AKBK, ADat, ASpBaseID).AsInteger();
    if (id == 0 && AShowMessage)
        ShowError(QStringLiteral("Данный код аналитического уровня ") + label + QStringLiteral(" в справочнике не найден!"));
    return id;
}

// Gives the penalty codes both as a comma list in AText and, when there is just one choice, as
// AKBKID. A contract's own code takes precedence; without it, all codes of the register are
// gathered. The result is true on every path, so callers judge by AKBKID and AText.
bool GetKBKForPenja(int AUNPReestr, db::TDataSet* AContract, int& AKBKID, QString& AText)
{
    AKBKID = 0;
    AText.clear();
    int contractKBK = 0;
    if (!IsDataSetEmpty(AContract)) {
        const int kind = ReestrTableKindOf(GetDataSetReestrID(AContract));
        // Only these two table kinds have their SpKBK_ID read; other contracts go on to the
        // register's codes.
        if (kind == 4 || kind == 5)
            contractKBK = FieldInt(AContract, "SpKBK_ID");
    }
    db::TDataSet* kbk = MoneyRefDataSet(QStringLiteral("SpKBKCDS"));
    auto penaltyKBK = [&] {
        // kept as text in the book
        const int p = FieldText(kbk, "SpKBK_ID_ForPenja").trimmed().toInt();
        // A code without a penalty code stands for itself. Text that is not a number converts to 0
        // and is treated the same way.
        return p != 0 ? p : FieldInt(kbk, "ID");
    };
    if (contractKBK != 0) {
        // Set before the lookup so that the contract's code remains when the book has no row for
        // it.
        AKBKID = contractKBK;
        LocateUnfiltered(kbk, QStringLiteral("ID"), contractKBK, [&] { AKBKID = penaltyKBK(); });
        AText = QString::number(AKBKID);
        // With the constant on, the contract's code is listed after its penalty code: code 12 with
        // penalty code 30 gives the text "30,12", while AKBKID stays 30.
        if (ReadConstValue(QStringLiteral("SpKBK_ID_ForPenja")) == QLatin1String("Y"))
            AText += QLatin1Char(',') + QString::number(contractKBK);
        return true;
    }
    const QString filter = kbk->Filter();
    const bool filtered = kbk->Filtered();
    QStringList ids;
    try {
        kbk->SetFilter(QStringLiteral("SpUNPReestr2_ID=") + QString::number(AUNPReestr));
        kbk->SetFiltered(true);
        for (kbk->First(); !kbk->Eof(); kbk->Next()) {
            const QString id = QString::number(penaltyKBK());
            // Several codes can share one penalty code, and it must count once for the
            // single-choice test below.
            if (!ids.contains(id))
                ids << id;
        }
    } catch (const std::exception&) {
        // the codes read so far stand
    }
    // Placed after the catch, so the book gets its old filter back even when the walk broke off.
    kbk->SetFilter(filter);
    kbk->SetFiltered(filtered);
    AText = ids.join(QLatin1Char(','));
    // Codes 30, 30 and 31 give the text "30,31" and an id of 0, as there is no single choice; 30
    // and 30 give "30" and 30.
    AKBKID = ids.size() == 1 ? ids.front().toInt() : 0;
    return true;
}

// The kind's flag has effect only while register 245 is in use.
bool UNPTypeUsesKBKForPenja(int AUNPTypeID)
{
    if (!ReestrEnabledOf(245))
        return false;
    return BookRowText(MoneyRefDataSet(QStringLiteral("SpUNPTypeCDS")), AUNPTypeID, "Use_SpKBK_ID_ForPenja")
        == QLatin1String("Y");
}

// Looks for at least one payment kind with main kind 2 and the penalty flag set. Here the flag is
// compared after trimming and in upper case, so " y" counts too.
bool HasPenjaPlatTypes()
{
    if (!ReestrEnabledOf(245))
        return false;
    db::TDataSet* types = MoneyRefDataSet(QStringLiteral("SpUNPTypeCDS"));
    // A field object shows the value of the dataset's current row, so the two pointers are fetched
    // once and read anew after each Next.
    const db::TField* kind = types->FindField(QStringLiteral("SpMainNPType_ID"));
    const db::TField* penja = types->FindField(QStringLiteral("Use_SpKBK_ID_ForPenja"));
    if (!kind || !penja)
        return false;
    for (types->First(); !types->Eof(); types->Next())
        if (!kind->IsNull() && kind->AsInteger() == 2 && penja->AsString().trimmed().toUpper() == QLatin1String("Y"))
            return true;
    return false;
}

int GetKBKUNPReestr2(int AKBKID)
{
    try {
        return BookRowInt(MoneyRefDataSet(QStringLiteral("SpKBKCDS")), AKBKID, "SpUNPReestr2_ID");
    } catch (const std::exception&) {
        return 0;
    }
}

// Picks the period of this type with the nearest accrual date on or after ADat. For 20 May and
// dates of 15 April, 15 July and 15 October it picks July. AYear gets the year of ADat, also when
// NachApAddYear puts the chosen date in the next year. The result is null when the type has no
// periods or the book cannot be read.
Variant FindNachPeriodByType(int APeriodType, int& AYear, TDateTime ADat)
{
    const TDateTime dat = IsEmptyDate(ADat) ? TDateTime::Today() : ADat.DateOf();
    AYear = YearOfDate(dat);
    db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpPeriodCDS"));
    const QString filter = ds->Filter();
    const bool filtered = ds->Filtered();
    Variant r = Variant::Null();
    try {
        ds->SetFilter(QStringLiteral("SpPeriodType_ID=") + QString::number(APeriodType));
        ds->SetFiltered(true);
        int64_t chosenDay = 0;
        for (ds->First(); !ds->Eof(); ds->Next()) {
            try {
                const TDateTime d = GetPeriodNachDatOf(
                    FieldInt(ds, "NachApMes"), FieldInt(ds, "NachApDay"), AYear + FieldInt(ds, "NachApAddYear"));
                // Unusable dates and those already past are skipped; a date equal to ADat still
                // qualifies.
                if (d == kNoPeriodDate || d.DayNumber() < dat.DayNumber())
                    continue;
                // With equal dates the later row of the book wins, because of the <= comparison.
                if (r.IsNull() || d.DayNumber() <= chosenDay) {
                    r = ds->FieldByName(QStringLiteral("ID")).Value();
                    chosenDay = d.DayNumber();
                }
            } catch (const std::exception&) {
                // a period that cannot be read is passed over
            }
        }
        // All dates of this type have passed, so its last row in the book's order is taken. The
        // filter is still on here, which keeps Last within the type.
        if (r.IsNull() && !ds->IsEmpty()) {
            ds->Last();
            r = ds->FieldByName(QStringLiteral("ID")).Value();
        }
    } catch (const std::exception&) {
        r = Variant::Null();
    }
    ds->SetFilter(filter);
    ds->SetFiltered(filtered && !filter.isEmpty());
    return r;
}

// The chain is contract to theme, theme to period type, type to period. A theme passed in saves
// the server call. When the theme has no period type the result is null and AYear is left
// untouched.
Variant GetNachPeriodForDog(int AUNPReestr, int& AYear, int AArendaID, int AThremeID, TDateTime ADat)
{
    const int threme = AThremeID != 0 ? AThremeID : GetUNPThremeForArDog(AUNPReestr, AArendaID, 0);
    const int type = BookRowInt(MoneyRefDataSet(QStringLiteral("SpUNPThremeCDS")), threme, "SpPeriodType_ID");
    if (type == 0)
        return Variant::Null();
    return FindNachPeriodByType(type, AYear, ADat);
}

// Builds a filter on register ids: the payment's own register, 245, and the registers tied to any
// budget code row with the same code text as the payment. The union drops duplicates.
QString GetUppReestrFilter(db::TDataSet* APaymentRow)
{
    // only numbers taken from the row go into the text
    const QString id = QString::number(FieldInt(APaymentRow, "ID"));
    QString list;
    GetIDListBySQL(QStringLiteral("select ") + QString::number(FieldInt(APaymentRow, "SpUNPReestr_ID"))
            + QStringLiteral(
                " as ID\r\nunion select 245\r\nunion select K.SpUNPReestr2_ID from SpKBK K where K.SpUNPReestr2_ID is not null "
                "and K.KBK = (select J.KBK from UppJournal J where J.ID = ")
            + id + QStringLiteral(")"),
        list);
    return BuildOrEqualsList(list, QStringLiteral("ID"));
}

// Returns the single contract register of a payment register. When both ArReestr and LArReestr are
// set, or neither is, the choice is open and the result is 0; the two out parameters still carry
// what the book holds.
int GetUNPReestrArReestr(int AUNPReestr, int& AArReestr, int& ALArReestr)
{
    AArReestr = ALArReestr = 0;
    LocateUnfiltered(MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS")), QStringLiteral("ID"), AUNPReestr, [&] {
        db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        AArReestr = FieldInt(ds, "ArReestr");
        ALArReestr = FieldInt(ds, "LArReestr");
    });
    if (AArReestr > 0 && ALArReestr == 0)
        return AArReestr;
    if (ALArReestr > 0 && AArReestr == 0)
        return ALArReestr;
    return 0;
}

int GetCDSKrReestrID(db::TDataSet* ADataSet, int ADefault)
{
    if (IsDataSetEmpty(ADataSet))
        return ADefault;
    const int r = FieldInt(ADataSet, "krSpReestr_ID");
    return r != 0 ? r : ADefault;
}

// Returns the operator of the row with the latest BegDat, whatever the order of the rows. A row
// without a date counts as 01.01.1900, and of equal dates the later row wins.
int GetLastKrSpSubjID(db::TDataSet* ARows)
{
    if (IsDataSetEmpty(ARows))
        return 0;
    const int64_t kNoDate = TDateTime::EncodeDate(1900, 1, 1).DayNumber();
    int64_t latest = 0;
    int subject = 0;
    bool any = false;
    // The walk moves the caller's dataset, so its position is kept and controls are switched off
    // until it is back.
    const db::TBookmark at = ARows->GetBookmark();
    ARows->DisableControls();
    for (ARows->First(); !ARows->Eof(); ARows->Next()) {
        const db::TField& beg = ARows->FieldByName(QStringLiteral("BegDat"));
        const int64_t d = beg.IsNull() ? kNoDate : beg.AsDateTime().DayNumber();
        if (!any || d >= latest) {
            any = true;
            latest = d;
            subject = FieldInt(ARows, "krSpSubj_ID");
        }
    }
    ARows->GotoBookmark(at);
    ARows->EnableControls();
    return subject;
}

// Brings the record's operator in line with the latest row. It leaves the record in edit state and
// does not post, which is up to the caller.
void SetLastKrSpSubjID(db::TDataSet* ARecord, db::TDataSet* ARows)
{
    db::TField* field
        = ARecord && ARecord->Active() && !ARecord->IsEmpty() ? ARecord->FindField(QStringLiteral("krSpSubj_ID")) : nullptr;
    if (!field)
        return;
    const int last = GetLastKrSpSubjID(ARows);
    // Nothing is touched when the value already matches, so an unchanged record does not enter
    // edit state. No operator corresponds to null, not to 0.
    if ((last == 0 && field->IsNull()) || (last != 0 && !field->IsNull() && field->AsInteger() == last))
        return;
    if (ARecord->State() != db::dsEdit && ARecord->State() != db::dsInsert)
        ARecord->Edit();
    if (last != 0)
        field->SetAsInteger(last);
    else
        field->Clear();
}

// AOperatorID is matched against Subj_ID, not against the book's own ID.
int GetSubjPeriodTypeID(int AOperatorID)
{
    int type = 0;
    db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("krSpSubjCDS"));
    LocateUnfiltered(ds, QStringLiteral("Subj_ID"), AOperatorID, [&] { type = FieldInt(ds, "SpPeriodType_ID"); });
    return type;
}

namespace {

// Shared by the four "required" questions below. A book without the column or a failed read means
// "not required", so the entry form is not blocked by it.
bool KindFlag(const char* ABook, int AKind, const char* AFlag)
{
    try {
        db::TDataSet* ds = MoneyRefDataSet(QString::fromLatin1(ABook));
        if (!ds->FindField(QString::fromLatin1(AFlag)))
            return false;
        return BookRowText(ds, AKind, AFlag) == QLatin1String("Y");
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

bool ArDogTypeRequiresArType(int AArDogType)
{
    return KindFlag("SpAllArDogTypeCDS", AArDogType, "requiredSpArType_ID");
}

bool ArDogTypeRequiresArForm(int AArDogType)
{
    return KindFlag("SpArDogTypeCDS", AArDogType, "requiredSpArForm_ID");
}

bool LArDogTypeRequiresOblNazn(int ALArDogType)
{
    return KindFlag("SpLArDogTypeCDS", ALArDogType, "requiredSpOblNazn_ID");
}

bool LArDogTypeRequiresLComNazn(int ALArDogType)
{
    return KindFlag("SpLArDogTypeCDS", ALArDogType, "requiredSpLComNazn_ID");
}

// True when the register is kept per contract or has InDogItogForDog on. An unknown register and a
// failed read count as true as well.
bool UNPReestrItogForDog(int AUNPReestr)
{
    try {
        db::TDataSet* ds = MoneyRefDataSet(QStringLiteral("SpUNPReestrCDS"));
        bool found = false;
        const bool byDog = BookRowText(ds, AUNPReestr, "UNP_Ar", &found) == QLatin1String("Y");
        return !found || byDog || BookRowText(ds, AUNPReestr, "InDogItogForDog") == QLatin1String("Y");
    } catch (const std::exception&) {
        return true;
    }
}

int LookupKBKID(db::TDataSet* ADataSet, int AID)
{
    if (!ADataSet)
        return 0;
    // A closed dataset is opened here and stays open for the caller.
    if (!ADataSet->Active())
        ADataSet->Open();
    if (!ADataSet->FindField(QStringLiteral("SpKBK_ID")))
        return 0;
    return BookRowInt(ADataSet, AID, "SpKBK_ID");
}

// The server reads the period text and writes both answers into the Variant arguments. Both
// results are 0 when the text is blank, in which case no call is made; an empty payment date is
// replaced by today.
void GetPlatNalPeriod(int AArendaID, const QString& ANalPeriod, int& ASpPeriodID, int& AGod, TDateTime APlatDat)
{
    ASpPeriodID = AGod = 0;
    if (ANalPeriod.trimmed().isEmpty())
        return;
    Variant period {int32_t(0)}, god {int32_t(0)};
    Services().AppServer().Call(QStringLiteral("GetPeriodForPlatNalPeriod"), int32_t(AArendaID),
        IsEmptyDate(APlatDat) ? TDateTime::Today() : APlatDat, ANalPeriod, period, god);
    ASpPeriodID = period.IsEmptyOrNull() ? 0 : period.AsInteger();
    AGod = god.IsEmptyOrNull() ? 0 : god.AsInteger();
}

void SetUPPJournalUNPReestrForKBK(int ASpKBKID)
{
    Variant count {int32_t(0)};
    {
        THourGlass hourGlass;
        Services().AppServer().Call(QStringLiteral("SetUPPJournalUNPReestrForKBK"), int32_t(ASpKBKID), count);
    }
    ShowInfo(QStringLiteral("Операция выполнена!\r\nИзменено платежей: ")
        + (count.IsEmptyOrNull() ? QStringLiteral("0") : count.AsString()) + QLatin1Char('.'));
}

// Lets the user pick a state and writes it only if CanChangePlatState agrees. The row is left in
// edit state, unposted.
void ChoosePlatState(db::TDataSet* APaymentRow, int AUNPReestr)
{
    if (IsDataSetEmpty(APaymentRow) || !MoneyWindows().ChooseRefBook)
        return;
    tSprCommonRecord& choice = SprChoice();
    // The choice record is shared between dialogs, so an old confirmation has to be cleared before
    // the book opens.
    choice.Choose = false;
    if (!MoneyWindows().ChooseRefBook(MoneyRefDataSet(QStringLiteral("SpPlatStateCDS")), QStringLiteral("SpPlatState"),
            QStringLiteral("Классификатор статусов платежных документов"),
            {QStringLiteral("Litera:c:Сокр.наим.:Сокращенное наименование")})
        || !choice.Choose || !CanChangePlatState(APaymentRow, choice.ID, AUNPReestr))
        return;
    EditDataSet(APaymentRow);
    APaymentRow->FieldByName(QStringLiteral("SpPlatState_ID")).SetAsInteger(choice.ID);
}

// Checks a state typed into the grid. A change that CanChangePlatState refuses is rolled back
// through ARejectEdit, the message having been shown there. State 1 must also suit the payment's
// budget code; that failure is reported through AError and AErrorText.
void ValidatePlatStateEdit(db::TDataSet* APaymentRow, int AUNPReestr, const Variant& AEditValue,
    const std::function<void()>& ARejectEdit, bool& AError, QString& AErrorText)
{
    const int state = AEditValue.IsEmptyOrNull() ? 0 : AEditValue.AsInteger();
    if (!CanChangePlatState(APaymentRow, state, AUNPReestr)) {
        if (ARejectEdit)
            ARejectEdit();
        return;
    }
    if (AError || state != 1)
        return;
    auto dateOf = [&](const char* AName) {
        db::TField* f = APaymentRow->FindField(QString::fromLatin1(AName));
        return f && !f->IsNull() ? f->AsDateTime() : TDateTime();
    };
    // The code is looked up as of the posting date, else the document date, else today.
    TDateTime dat = dateOf("DatePost");
    if (IsEmptyDate(dat))
        dat = dateOf("Dat");
    if (IsEmptyDate(dat))
        dat = TDateTime::Today();
    db::TField* base = APaymentRow->FindField(QStringLiteral("SpBase_ID"));
    // The lookup is silent because the warning below already covers a code that was not found.
    const int kbk = GetKBKIDByCode(FieldText(APaymentRow, "KBK"), base ? base->Value() : Variant(), AUNPReestr, false, dat);
    if (BookRowInt(MoneyRefDataSet(QStringLiteral("SpKBKCDS")), kbk, "SpPlatState_ID") == 1)
        return;
    AErrorText = QStringLiteral("Для платежа с указанным КБК операция недопустима!\r\nДля отмены нажмите Esc");
    ShowWarning(AErrorText);
    AError = true;
}

// Turns a comma list into a filter: "3,245" with the field ID becomes "(ID = 3) or (ID = 245)".
// Values go in unquoted, so the list must hold numbers; a blank list gives an empty filter.
QString BuildOrEqualsList(const QString& AList, const QString& AFieldName)
{
    if (AList.trimmed().isEmpty())
        return {};
    QString list = AList;
    list.remove(QLatin1Char(' '));
    list.replace(QLatin1Char(','), QStringLiteral(") or (") + AFieldName + QStringLiteral(" = "));
    return QStringLiteral("(") + AFieldName + QStringLiteral(" = ") + list + QStringLiteral(")");
}

// The contract's own theme from the server comes first; the default of its contract kind is used
// only when there is no contract or the server returns 0.
int GetUNPThremeForArDog(int AUNPReestr, int AArendaID, int AArDogType)
{
    if (AArendaID != 0) {
        const int r = Services()
                          .AppServer()
                          .Call(QStringLiteral("GetUNPThremeForDog"), int32_t(AUNPReestr), int32_t(AArendaID))
                          .AsInteger();
        if (r != 0)
            return r;
    }
    if (AArDogType == 0)
        return 0;
    // The same kind id is tried in both books, and the first non-zero theme wins, so
    // SpArDogTypeCDS takes precedence.
    for (const char* book : {"SpArDogTypeCDS", "SpLArDogTypeCDS"}) {
        const Variant v = MoneyRefDataSet(QString::fromLatin1(book))
                              ->Lookup(QStringLiteral("ID"), Variant(int32_t(AArDogType)), QStringLiteral("SpUNPThreme_ID"));
        if (!v.IsEmptyOrNull() && v.AsInteger() != 0)
            return v.AsInteger();
    }
    return 0;
}

} // namespace ormel::client::services

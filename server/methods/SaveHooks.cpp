// The post-processing of a save by name: the payment operation's protocol, the payment import (its
// ED108 files first), the saved lease contracts' checks. Each runs in the save's transaction.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/methods/ApplyUpdates.h"
#include "server/services/PaymentCommon.h"

#include <cmath>

namespace ormel::server {

namespace {

using sql::TSqlParamType;

// The exception's bytes are decoded as UTF-8, so Cyrillic text survives only if whoever threw it
// encoded it that way.
QString MessageOf(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Success means only that the procedure returned without an exception. A failure is turned into
// false plus a text, with the cause on its own line, and AErStr is left untouched on success.
bool RunPaymentProtocol(sql::ISqlConnection& ADB, TQDMItem&, int32_t APlatOperID, QString& AErStr)
{
    try {
        sql::TSqlProcParams p {
            {QStringLiteral("@PlatOper_ID"), Variant(APlatOperID), TSqlParamType::ptInput, TFieldType::ftInteger}};
        ADB.ExecProc(QStringLiteral("GenPPJournalProtocol"), p);
        return true;
    } catch (const std::exception& e) {
        AErStr = QStringLiteral("Ошибка формирования протокола операции!") + kCRLF + MessageOf(e);
        return false;
    }
}

// A query on the operation decides whether the import procedure runs at all: 1 in its first column
// starts it under the session's user. Any other value skips it and still returns true, so true
// does not prove that something was imported.
bool RunED108Import(sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t AUPlatOperID, QString& AErStr)
{
    AErStr.clear();
    try {
        const auto r = ADB.Execute(ServerStatement("RunED108Import_UPlatOperFilesTmp"), {IntParam("ID", AUPlatOperID)},
            {QStringLiteral("RunED108Import")});
        if (IntOf(r->Value(0, 0)) == 1) {
            sql::TSqlProcParams p {
                {QStringLiteral("@uPlatOper_id"), Variant(AUPlatOperID), TSqlParamType::ptInput, TFieldType::ftInteger},
                {QStringLiteral("@User_id"), Variant(ASession.UserID), TSqlParamType::ptInput, TFieldType::ftInteger}};
            ADB.ExecProc(QStringLiteral("UppJournal_Import_ED108"), p);
        }
        return true;
    } catch (const std::exception& e) {
        AErStr = QStringLiteral("Ошибка выполнения операции (UppJournal_Import_ED108)!") + kCRLF + MessageOf(e);
        return false;
    }
}

// Looks up the operation's value for @Reestr, runs the import procedure with it and judges the
// outcome by the returned check code, not merely by the absence of an exception.
bool RunPaymentImport(sql::ISqlConnection& ADB, TQDMItem&, int32_t AUPlatOperID, QString& AResultText, QString& AErStr)
{
    try {
        const auto r = ADB.Execute(
            ServerStatement("RunPaymentImport_UPlatOper"), {IntParam("ID", AUPlatOperID)}, {QStringLiteral("RunPaymentImport")});
        // An operation for which the query finds no row goes to the procedure with 0 instead of
        // stopping the import.
        const int32_t reestr = r->RowCount() > 0 ? IntOf(r->Value(0, 0)) : 0;
        // The results are read back by position: p[4] is @CheckCode and p[5] is @ResStr. A
        // parameter inserted before them shifts both indexes below.
        sql::TSqlProcParams p {{QStringLiteral("@Reestr"), Variant(reestr), TSqlParamType::ptInput, TFieldType::ftInteger},
            {QStringLiteral("@PlatOper_ID"), Variant(AUPlatOperID), TSqlParamType::ptInput, TFieldType::ftInteger},
            {QStringLiteral("@UArProtocol_ID"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftInteger},
            {QStringLiteral("@UArProtocol_PoolCount"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftInteger},
            {QStringLiteral("@CheckCode"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftInteger},
            {QStringLiteral("@ResStr"), Variant(QString()), TSqlParamType::ptInputOutput, TFieldType::ftString}};
        ADB.ExecProc(QStringLiteral("UAutoImportPlat"), p);
        // Copied before the check code is tested, so the caller has the procedure's own text even
        // when the run is then treated as failed.
        AResultText = TextOf(p[5].Value);
        // @CheckCode goes in as 0, so a procedure that returns normally without setting it to 1
        // also counts as failed.
        if (IntOf(p[4].Value) != 1)
            throw EOrmelError(kNoSuccess);
        return true;
    } catch (const std::exception& e) {
        AErStr = QStringLiteral("Ошибка формирования протокола операции!") + kCRLF + MessageOf(e);
        return false;
    }
}

// Reads row 0 only, so the result must have a row. A column the query does not return gives an
// empty text, which lets one description serve results with different columns.
QString Trimmed(const sql::ISqlResult& AR, const char* AColumn)
{
    const int c = AR.ColumnIndex(QLatin1String(AColumn));
    return c < 0 ? QString() : TextOf(AR.Value(0, c)).trimmed();
}

// Describes the object in the first row, with Ap_ID as its code when the result has that column
// and Obj_ID otherwise. A read error becomes the description itself, so the message around it is
// still completed.
QString ObjectDescription(const sql::ISqlResult& AR)
{
    try {
        const char* key = AR.ColumnIndex(QStringLiteral("Ap_ID")) >= 0 ? "Ap_ID" : "Obj_ID";
        QStringList parts;
        // Empty parts keep their separators: with only Street "Ленина" and Dom "5" the address
        // reads ", , Ленина, 5, , , , ".
        for (const char* c : {"Gorod", "Rai", "Street", "Dom", "kv", "Litera", "Korpus", "AdrOther"})
            parts << Trimmed(AR, c);
        return QStringLiteral("Код: ") + Trimmed(AR, key) + kCRLF + QStringLiteral("Наименование: ") + Trimmed(AR, "Ap_Name")
            + kCRLF + QStringLiteral("Адрес: ") + parts.join(QStringLiteral(", ")) + kCRLF;
    } catch (const std::exception& e) {
        return QStringLiteral("Ошибка получения данных по объекту") + kCRLF + MessageOf(e);
    }
}

// The text of a date of the area check: far before or after any real date it names the contract's
// start or end.
QString AreaDateText(const Variant& ADat)
{
    const TDateTime d = ADat.IsEmptyOrNull() ? TDateTime() : ADat.AsDateTime();
    int year = 0, month = 0, day = 0;
    d.DecodeDate(year, month, day);
    // Years 1930 to 2070 inclusive are printed as dates. For example, 1900 gives the contract's
    // start, 2070 is still a date and 2071 gives the contract's end.
    if (year < 1930)
        return QStringLiteral("начало действия договора");
    if (year <= 2070)
        return DateText(Variant(d));
    return QStringLiteral("окончание действия договора");
}

// Rounds to hundredths before formatting, and Null shows as 0.00. For example, 12.346 becomes
// 1234.6, then 1235, and is shown as 12.35.
QString Area(const Variant& AValue)
{
    return QString::number(AValue.IsEmptyOrNull() ? 0.0 : std::round(AValue.AsFloat() * 100) / 100, 'f', 2);
}

// False, with the message, when an object of the contract has more area rented than it has.
bool CheckRentedArea(sql::ISqlConnection& ADB, const QString& AProc, int32_t AArID, QString& AErStr)
{
    AErStr.clear();
    // One list serves every procedure passed as AProc, so each must declare these same parameters.
    // The message below picks its values by their position here.
    sql::TSqlProcParams p {{QStringLiteral("@ArID"), Variant(AArID), TSqlParamType::ptInput, TFieldType::ftInteger},
        {QStringLiteral("@Dat"), Variant(TDateTime()), TSqlParamType::ptInputOutput, TFieldType::ftDateTime},
        {QStringLiteral("@ArObj_ID"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftInteger},
        {QStringLiteral("@Obj_ID"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftInteger},
        {QStringLiteral("@LS"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftBCD},
        {QStringLiteral("@LArAllS"), Variant(0), TSqlParamType::ptInputOutput, TFieldType::ftBCD}};
    ADB.ExecProc(AProc, p);
    // @ArObj_ID goes in as 0, and a nonzero value coming back marks the offending object. With @LS
    // 50 and @LArAllS 62.5 the text reports 62.50 rented against 50.00 in total.
    if (IntOf(p[2].Value) == 0)
        return true;
    AErStr = QStringLiteral("По состоянию на ") + AreaDateText(p[1].Value)
        + QStringLiteral(" суммарная АРЕНДУЕМАЯ площадь объекта аренды с кодом ") + TextOf(p[3].Value)
        + QStringLiteral(" составляет ") + Area(p[5].Value)
        + QStringLiteral(" кв.м., что превышает ОБЩУЮ площадь объекта аренды ") + Area(p[4].Value) + QStringLiteral(" кв.м.");
    return false;
}

// The result is inverted against the checks it calls: true means the save failed, with the reason
// in AErStr. Locks are tested first, then the TekArDogID contract, then the TekLArDogID one, and
// the first failure skips the rest.
bool CheckSavedContracts(sql::ISqlConnection& ADB, TQDMItem& ASession, QString& AErStr)
{
    try {
        bool failed = false;
        // A single row from the query means the record is locked. The first locked one ends the
        // loop, since one message covers them all.
        for (const auto& [table, id] : ASession.LockGuardedChanges)
            if (ADB.Execute(ServerStatement("ContractChecks_IsLocked"), {TextParam("T", table), IntParam("ID", id)})->RowCount()
                > 0) {
                AErStr = QStringLiteral("Карточка договора заблокирована: состояние и даты окончания договора не изменяются, "
                                        "пока действует блокировка!");
                failed = true;
                break;
            }
        // Emptied whether or not a lock was found, so these entries are not tested again by the
        // session's next save.
        ASession.LockGuardedChanges.clear();
        // An id of 0 means there is no contract to check. The order matters: CheckRentedArea
        // clears AErStr on entry, so it may run only after CheckContractObjects has passed, or it
        // would erase that check's message.
        if (!failed && ASession.TekArDogID != 0) {
            failed = !CheckContractObjects(ADB, ASession.TekArDogID, AErStr)
                || !CheckRentedArea(ADB, QStringLiteral("CheckArObjS"), ASession.TekArDogID, AErStr);
        }
        if (!failed && ASession.TekLArDogID != 0)
            failed = !CheckRentedArea(ADB, QStringLiteral("CheckLArDogObjects"), ASession.TekLArDogID, AErStr);
        // Reset after a failed check as well as a passed one, so a later save does not check these
        // contracts again.
        ASession.TekArDogID = 0;
        ASession.TekLArDogID = 0;
        return failed;
    } catch (const std::exception& e) {
        // A check that could not be completed counts as failed.
        AErStr = MessageOf(e);
        return true;
    }
}

} // namespace

// Each row of the query is a conflict, so no rows means the contract passes and AErStr stays
// empty. Otherwise the message describes the first row only, however many contracts overlap.
bool CheckContractObjects(sql::ISqlConnection& ADB, int32_t AArID, QString& AErStr)
{
    AErStr.clear();
    const auto r = ADB.Execute(ServerStatement("CheckContractObjects_CheckArDogObjects"), {IntParam("ArID", AArID)},
        {QStringLiteral("CheckArDogObjects")});
    if (r->RowCount() == 0)
        return true;
    // Like Trimmed, gives an empty text for a column the result lacks, but formats the value as a
    // date.
    auto date = [&](const char* AColumn) {
        const int c = r->ColumnIndex(QLatin1String(AColumn));
        return c < 0 ? QString() : DateText(r->Value(0, c));
    };
    AErStr = QStringLiteral("Обнаружен договор/договора аренды/пользования,") + kCRLF
        + QStringLiteral("в котором фигурируют объект/объекты данного договора") + kCRLF
        + QStringLiteral("период действия которого имеет непустое пересечение с данным договором!") + kCRLF + kCRLF
        + QStringLiteral("Код данного договора: ") + QString::number(AArID) + kCRLF + kCRLF
        + QStringLiteral("\"Пересекающийся\" договор:") + kCRLF + QStringLiteral("Код: ") + Trimmed(*r, "Ar_ID") + kCRLF
        + QStringLiteral("Номер: ") + Trimmed(*r, "DogNum") + QStringLiteral(" от ") + date("DogDat") + kCRLF
        + QStringLiteral("Начало срока действия: ") + date("BegDat") + kCRLF
        + QStringLiteral("Планируемое окончание срока действия: ") + date("PlanEndDat") + kCRLF
        + QStringLiteral("Фактическое окончание срока действия: ") + date("EndDat") + kCRLF + kCRLF
        + QStringLiteral("Объект аренды: ") + kCRLF + ObjectDescription(*r);
    return false;
}

const TSaveHooks& SaveHooks()
{
    // Built once, on the first call, so the returned reference stays valid until the program ends.
    // The functions have internal linkage, and this table is how other files reach them.
    static const TSaveHooks hooks {
        .RunPaymentProtocol = RunPaymentProtocol,
        .RunED108Import = RunED108Import,
        .RunPaymentImport = RunPaymentImport,
        .CheckSavedContracts = CheckSavedContracts,
    };
    return hooks;
}

} // namespace ormel::server

/*
 * Decides whether a contract, object or payment may be saved or changed, and keeps the accrual
 * marks of contracts. The uniqueness checks first leave with true wherever the rule does not
 * apply, then ask the server or the database, and only on a clash turn to the user, whose answer
 * becomes the result. The payment checks share one lookup of the payment type, and two of them
 * hand their error text back instead of showing it. The mark methods edit the rows of a checks
 * dataset so that "need" and "done" replace each other, then refresh the open contract card.
 */
#include "client/services/checks/ObjectChecks.h"

#include "client/foundation/DSUnit.h"
#include "client/services/checks/SubjectChecks.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/core/StoredProcs.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/RecordLookups.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"

#include <QFileInfo>

namespace ormel::client::services {

namespace {

rpc::TAppServer& Server()
{
    return Services().AppServer();
}

// Address parts are trimmed here because the query in CheckObjAdrUnique trims the stored side as
// well.
QString TrimmedField(db::TDataSet* ADataSet, const char* AName)
{
    return FieldStr(ADataSet, QString::fromLatin1(AName)).trimmed();
}

// Compares the field's old value with its present one. A missing field counts as unchanged, and so
// does a change between empty and null.
bool ValueChanged(db::TDataSet* ADataSet, const QString& AName)
{
    db::TField* f = ADataSet->FindField(AName);
    if (!f)
        return false;
    const Variant o = f->OldValue(), n = f->Value();
    if (o.IsEmptyOrNull() || n.IsEmptyOrNull())
        return o.IsEmptyOrNull() != n.IsEmptyOrNull();
    return !(o == n);
}

// The document system's program, found once in a run.
struct TDocSystemPath {
    QString Path;
    // Tells "not looked up yet" from "looked up and found empty", so an empty path is not searched
    // for on each call.
    bool Known = false;
};

// The cached path lives in the state of the services object, which is why ResetDocSystemPath asks
// HasServices first.
TDocSystemPath& DocSystemPath()
{
    return Services().State<TDocSystemPath>();
}

} // namespace

// True lets the save go on. A contract with a parent is not checked, nor is a blank number.
bool CheckDogNumUnique(db::TDataSet* AContract, const Variant& ANumber, bool AAsk)
{
    if (!AContract || AContract->IsEmpty() || IsBlank(ANumber) || FieldInt(AContract, QStringLiteral("Parent_ID")) != 0)
        return true;
    const int group = HasField(AContract, QStringLiteral("Group_ID")) ? FieldInt(AContract, QStringLiteral("Group_ID"))
                                                                      : FieldInt(AContract, QStringLiteral("Main_ID"));
    // The presence of this field tells the two contract kinds apart and selects both the type
    // field and the reference book it points into.
    const bool land = HasField(AContract, QStringLiteral("SpLArDogType_ID"));
    const int type = FieldInt(AContract, land ? QStringLiteral("SpLArDogType_ID") : QStringLiteral("SpArDogType_ID"));
    // The way of checking hangs on the contract type: the type names a SpCheckDogNum row, and that
    // row's WorkName is sent to the server as the mode. A type without a mode is not checked.
    const int modeID = SprValue(
        land ? QStringLiteral("SpLArDogType") : QStringLiteral("SpArDogType"), type, QStringLiteral("SpCheckDogNum_ID"))
                           .AsInteger();
    const QString mode
        = modeID ? SprValue(QStringLiteral("SpCheckDogNum"), modeID, QStringLiteral("WorkName")).AsString() : QString();
    if (mode.isEmpty())
        return true;
    const Variant dat = FieldVal(AContract, QStringLiteral("DogDat"));
    const int year = dat.IsEmptyOrNull() ? 0 : YearOfDate(dat.AsDateTime());
    // These three are filled in by the call and describe the contract that already has the number;
    // the values given here only stand until then.
    Variant id {int32_t(0)}, arName {QString()}, objInfo {QString()};
    if (Server()
            .Call(QStringLiteral("CheckDogNum"), int32_t(FieldInt(AContract, QStringLiteral("ID"))), int32_t(group),
                int32_t(type), ANumber.AsString(), int32_t(year), mode, id, arName, objInfo)
            .AsInteger()
        == 0)
        return true;
    QString text = QStringLiteral("Договор с указанным номером в базе уже зарегистрирован!\r\nКод договора: ") + id.AsString()
        + QStringLiteral("\r\n") + QStringLiteral("Субъект: ") + arName.AsString();
    if (!objInfo.AsString().isEmpty())
        text += QStringLiteral("\r\n") + QStringLiteral("Объект: ") + objInfo.AsString();
    // The question is whether to cancel the save, so a yes has to come back as false.
    if (AAsk)
        return !AskYesNo(text + QStringLiteral("\r\n\r\n") + QStringLiteral("Отменить сохранение?"), -1, true);
    ShowWarning(text);
    return false;
}

// Looks for another object of the same register with the same main address. Cheap conditions come
// first and the query last, so most reasons to skip cost no search over addresses.
bool CheckObjAdrUnique(db::TDataSet* AObject, db::TDataSet* AAddresses)
{
    const int reestr = GetDataSetReestrID(AObject);
    const int kind = ReestrTableKindOf(reestr);
    if (kind != 1 && kind != 2)
        return true;
    // movable property has no address of its own to be unique
    if (IsReestrInItemOf(reestr, QStringLiteral("sDvig")))
        return true;
    if (ReadConstValue(kind == 1 ? QStringLiteral("DisableCheckAppartAdr") : QStringLiteral("DisableCheckLandAdr"),
            QStringLiteral("N"), true)
        == QStringLiteral("Y"))
        return true;
    // Only an object without a parent and in state 2 or 21 is checked, the same states the query
    // accepts for the other object.
    const int state = FieldInt(AObject, QStringLiteral("SpState_ID"));
    if (FieldInt(AObject, QStringLiteral("Parent_ID")) != 0 || (state != 2 && state != 21) || !AAddresses
        || !AAddresses->Active())
        return true;
    // The state is looked at besides the addresses, because an object entering state 2 or 21 can
    // clash although its address was not touched.
    if (!client::IsDataSetModified(AAddresses) && !ValueChanged(AObject, QStringLiteral("SpState_ID")))
        return true;
    // Locate below moves the cursor of the address rows, which the card may be showing.
    TDataSetWalk walk(AAddresses);
    if (!AAddresses->Locate(QStringLiteral("SpAdrType_ID"), Variant(int32_t(0))))
        return true;
    // An address without SpGorod_ID or SpStreet_ID, or with neither Dom nor AdrOther, is too
    // incomplete to compare and passes.
    if (FieldInt(AAddresses, QStringLiteral("SpGorod_ID")) == 0 || FieldInt(AAddresses, QStringLiteral("SpStreet_ID")) == 0)
        return true;
    if (TrimmedField(AAddresses, "Dom").isEmpty() && TrimmedField(AAddresses, "AdrOther").isEmpty())
        return true;
    // Each part has to match, with null, blank and padded values made equal on both sides: a
    // stored null Korpus matches an empty one here. The object's own rows are excluded by Key_ID.
    // The lowest matching key is reported, and 0 is read as no match.
    const int other = GetSQLInt(
        QStringLiteral(
            "select a.Key_ID from Adr a join AllReestrTableView o on a.Key_ID = o.ID where o.SpState_ID in (2,21) "
            "and o.SpReestr_ID = :Reestr and a.SpAdrType_ID = 0 and a.Key_ID <> :Key and a.SpGorod_ID = :Gorod "
            "and a.SpStreet_ID = :Street and coalesce(trim(a.Dom), '') = :Dom and coalesce(trim(a.Korpus), '') = :Korpus "
            "and coalesce(trim(a.Litera), '') = :Litera and coalesce(trim(a.AdrOther), '') = :AdrOther "
            "and coalesce(trim(a.Kv), '') = :Kv and coalesce(trim(a.Room), '') = :Room order by a.Key_ID limit 1"),
        {{QStringLiteral("Reestr"), Variant(int32_t(reestr))},
            {QStringLiteral("Key"), Variant(int32_t(FieldInt(AAddresses, QStringLiteral("Key_ID"))))},
            {QStringLiteral("Gorod"), Variant(int32_t(FieldInt(AAddresses, QStringLiteral("SpGorod_ID"))))},
            {QStringLiteral("Street"), Variant(int32_t(FieldInt(AAddresses, QStringLiteral("SpStreet_ID"))))},
            {QStringLiteral("Dom"), Variant(TrimmedField(AAddresses, "Dom"))},
            {QStringLiteral("Korpus"), Variant(TrimmedField(AAddresses, "Korpus"))},
            {QStringLiteral("Litera"), Variant(TrimmedField(AAddresses, "Litera"))},
            {QStringLiteral("AdrOther"), Variant(TrimmedField(AAddresses, "AdrOther"))},
            {QStringLiteral("Kv"), Variant(TrimmedField(AAddresses, "Kv"))},
            {QStringLiteral("Room"), Variant(TrimmedField(AAddresses, "Room"))}});
    if (other == 0)
        return true;
    return AskContinue(
        QStringLiteral("В базе уже зарегистрирован объект с данным адресом!\r\nКод объекта:  ") + QString::number(other));
}

// Builds the full number from Area, Kvartal and the object's own part and asks the server for
// another object with it. Objects with a parent are skipped. On a clash the user decides whether
// to go on.
bool CheckKNumUnique(db::TDataSet* AObject, const Variant& AKNum, bool AOnlyWhenChanged)
{
    if (IsBlank(AKNum) || FieldInt(AObject, QStringLiteral("Parent_ID")) != 0)
        return true;
    if (AOnlyWhenChanged) {
        bool changed = false;
        // A change in one of these fields is enough to repeat the check; once one is found, the
        // remaining fields are not compared.
        for (const char* f : {"SpKvartal_ID", "KNum", "SpBase_ID", "SpState_ID", "KNum2", "KNum3"})
            changed = changed || ValueChanged(AObject, QString::fromLatin1(f));
        if (!changed)
            return true;
    }
    QString num = AKNum.AsString();
    // Underscores go before the zeros: "0056_" becomes "0056" and then "56". With Area "12" and
    // Kvartal "34" the full number is "123456". A part made up only of zeros ends empty and is not
    // checked.
    num.remove(QLatin1Char('_'));
    while (num.startsWith(QLatin1Char('0')))
        num.remove(0, 1);
    if (num.isEmpty() || !HasField(AObject, QStringLiteral("Area")) || !HasField(AObject, QStringLiteral("Kvartal")))
        return true;
    const QString area = FieldStr(AObject, QStringLiteral("Area")), kvartal = FieldStr(AObject, QStringLiteral("Kvartal"));
    if (area.isEmpty() || kvartal.isEmpty())
        return true;
    QString full = area + kvartal + num;
    full.remove(QLatin1Char(' '));
    if (full.isEmpty())
        return true;
    Variant id {int32_t(0)}, name {QString()}, adr {QString()};
    {
        // The block ends the hourglass before the question below is shown.
        THourGlass hg;
        if (Server()
                .Call(QStringLiteral("CheckFullKNum"), int32_t(FieldInt(AObject, QStringLiteral("ID"))),
                    int32_t(FieldInt(AObject, QStringLiteral("SpBase_ID"))), full, id, name, adr)
                .AsInteger()
            == 0)
            return true;
    }
    return AskContinue(QStringLiteral("Данный кадастровый номер в базе уже зарегистрирован.\r\nКОД Объекта:  ") + id.AsString()
        + QStringLiteral("\r\n") + QStringLiteral("Наименование: ") + name.AsString() + QStringLiteral("\r\n")
        + QStringLiteral("Адрес:        ") + adr.AsString());
}

// Checks an object for contracts still in force on its end date before it is archived. The
// constant CanObjArhIfExistsDog decides whether such contracts forbid the step or only lead to a
// question.
bool CheckObjArhActualDogs(db::TDataSet* AObject)
{
    const Variant end = FieldVal(AObject, QStringLiteral("EndDat"));
    // Without an end date today is used; a given one is cut to the whole day.
    const TDateTime d = end.IsEmptyOrNull() ? TDateTime::Today() : end.AsDateTime().DateOf();
    auto q = ReadRows(QStringLiteral("select ID from ActualDogOfObjects(:ID, :D, 0)"),
        {{QStringLiteral("ID"), Variant(int32_t(FieldInt(AObject, QStringLiteral("ID"))))}, {QStringLiteral("D"), Variant(d)}});
    const QString ids = GetFieldValueList(q.get(), QStringLiteral("ID"), QStringLiteral(","), false);
    if (ids.isEmpty())
        return true;
    // The condition is handed to the dialog, which lists the contracts; the alias m has to be one
    // its query knows.
    const QString where = QStringLiteral("m.ID in (") + ids + QLatin1Char(')');
    const QString head = QStringLiteral("На данный объект (либо его подобъекты) имеются действующие договоры!\r\n\r\n");
    if (ReadConstValue(QStringLiteral("CanObjArhIfExistsDog"), QStringLiteral("N"), true) != QStringLiteral("Y")) {
        ShowMessageDlgWithObjList(head + QStringLiteral("Сдача объекта в архив невозможна!"), where, false,
            QStringLiteral("Номер и дата договора"), QStringLiteral("Вид договора"), QStringLiteral("Код договора"));
        return false;
    }
    // Only the result 6 counts as consent, so closing the dialog in another way returns false.
    return ShowMessageDlgWithObjList(head + QStringLiteral("Продолжить выполнение операции?"), where, true,
               QStringLiteral("Номер и дата договора"), QStringLiteral("Вид договора"), QStringLiteral("Код договора"))
        == 6;
}

// Compares the start of a contract with the date from GetObjMunDat for its object and warns when
// the contract starts earlier. Only the five register ids below are concerned. AAsk decides what
// happens when there is no such date: a question, or a plain false.
bool CheckDogObjDelimitation(db::TDataSet* AContract, db::TDataSet* AObjects, int AReestr, bool AAsk, int AObjID)
{
    const int reestr = GetDataSetReestrID(AContract, AReestr);
    if (reestr != 152 && reestr != 157 && reestr != 167 && reestr != 178 && reestr != 179)
        return true;
    int obj = AObjID;
    // The object is taken from the first source that has one: the argument, the current object row
    // if IsOsn is "Y", the contract's Obj_ID, then the current object row whatever its mark. An
    // exception on the way is swallowed, and if nothing was found the contract's own ID is used
    // below.
    try {
        if (!obj && AObjects && AObjects->Active() && FieldStr(AObjects, QStringLiteral("IsOsn")) == QStringLiteral("Y"))
            obj = FieldInt(AObjects, QStringLiteral("Obj_ID"));
        if (!obj)
            obj = FieldInt(AContract, QStringLiteral("Obj_ID"));
        if (!obj && AObjects && AObjects->Active())
            obj = FieldInt(AObjects, QStringLiteral("Obj_ID"));
    } catch (const std::exception&) {
    }
    if (!obj)
        obj = FieldInt(AContract, QStringLiteral("ID"));
    TDateTime mun;
    if (!GetObjMunDat(obj, mun, !AAsk)) {
        if (!AAsk)
            return false;
        return AskContinue(QStringLiteral(
            "Право собственности на объект не разграничено или не определена дата разграничения права собственности."));
    }
    const Variant beg = FieldVal(AContract, QStringLiteral("BegDat")),
                  nach = FieldVal(AContract, QStringLiteral("NachPerBegDat"));
    Variant start = beg.IsEmptyOrNull() ? nach : beg;
    // The later of the two dates counts, and if only one is set, that one. BegDat 1 March with
    // NachPerBegDat 1 April starts on 1 April; with 1 February it stays 1 March.
    if (!beg.IsEmptyOrNull() && !nach.IsEmptyOrNull() && nach.AsDateTime() > beg.AsDateTime())
        start = nach;
    // Whole days are compared and an equal day passes: with the date 10 May, a start on 10 May is
    // accepted and one on 9 May leads to the question. No start date at all passes as well.
    if (start.IsEmptyOrNull() || !(start.AsDateTime().DateOf() < mun.DateOf()))
        return true;
    const Variant typeName = SprValue(QStringLiteral("SpAllArDogType"), reestr, QStringLiteral("Name"));
    if (typeName.IsEmptyOrNull())
        return true;
    return AskButtons(
               QStringLiteral(
                   "Объект разграничен после начала действия документа! \r\nТребуется создание договора аренды с последующим "
                   "переоформлением его датой разграничения в договор с типом \"")
                   + typeName.AsString() + QLatin1Char('"'),
               -2, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
        == 1;
}

// True means that the user agreed to create the card. No question is asked when each object of the
// contract already appears in a contract of type 154 or 155 for the same subject.
bool AskCreateTaxPotentialCard(db::TDataSet* AContract)
{
    // The "is not null" in the subquery is needed: a single null in a "not in" list keeps the
    // condition from being true, and no object would be found.
    if (!SQLHasRecords(
            QStringLiteral("select ID from ArObj where Key_ID = :K and Obj_ID not in (select o.Obj_ID from ArObj o join "
                           "AllArendaView a on a.ID = o.Key_ID where a.SpArDogType_ID in (154,155) and a.Subj_ID = :S "
                           "and o.Obj_ID is not null)"),
            {{QStringLiteral("K"), Variant(int32_t(FieldInt(AContract, QStringLiteral("ID"))))},
                {QStringLiteral("S"), Variant(int32_t(FieldInt(AContract, QStringLiteral("ArID"))))}}))
        return false;
    return AskYesNo(QStringLiteral("Создать карточку налогового потенциала для объекта договора?"), -3, true);
}

// Finds the program's path once and keeps it, but tests on each call that it still exists, since a
// file or network path can disappear during a run.
bool CheckDocSystemPath()
{
    if (CheckSettings().DocsLinkWith != 1) {
        ShowInfo(QStringLiteral(
            "Система документооборота не определена или не поддерживает данную функцию.\r\nОбратитесь к администратору системы"));
        return false;
    }
    TDocSystemPath& doc = DocSystemPath();
    if (!doc.Known) {
        const QString local = CheckSettings().LocalQADEPath;
        // The local setting wins only when it points to an existing file; otherwise the constant
        // QADEPath is read.
        doc.Path = !local.isEmpty() && QFileInfo(local).isFile() ? local : ReadConstValue(QStringLiteral("QADEPath"));
        doc.Known = true;
    }
    if (doc.Path.isEmpty()) {
        ShowWarning(QStringLiteral(
            "Путь к системе документооборота не определен.\r\nВ константы системы необходимо зарегистрировать или заполнить "
            "значение константы QADEPath \r\n\r\nОбратитесь к администратору ситсемы."));
        return false;
    }
    if (QFileInfo::exists(doc.Path))
        return true;
    ShowWarning(QStringLiteral("Система документооборота по указанному пути не найдена!\r\nПуть: ") + doc.Path);
    return false;
}

// Drops the cached path, so the next CheckDocSystemPath looks it up again, for instance after the
// settings have changed.
void ResetDocSystemPath()
{
    if (HasServices())
        DocSystemPath() = {};
}

// ---- payments ----

namespace {

// The main kind of the payment type and the sign of its transaction; false when the type is unknown.
bool UNPTypeInfo(int AType, int& AMainKind, int& ASumSign)
{
    // The left join keeps a type that has no transaction; its sign is then null and comes back as
    // 0. The fields are read by position, so the order of the select list matters.
    auto q = ReadRows(
        QStringLiteral("select t.SpMainNPType_ID, s.SumSign from SpUNPType t left join buhSpTrans s on s.ID = t.buhSpTrans_ID "
                       "where t.ID = :T"),
        {{QStringLiteral("T"), Variant(int32_t(AType))}});
    if (q->IsEmpty())
        return false;
    AMainKind = q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsInteger();
    ASumSign = q->Fields()[1]->IsNull() ? 0 : q->Fields()[1]->AsInteger();
    return true;
}

// The type is one budget accounting restricts.
bool RestrictedType(int AType)
{
    int kind = 0, sign = 0;
    // UNPTypeInfo has to stand before the comparisons, as it fills kind and sign. A type without a
    // sign gives 0 and is therefore restricted when its kind is 2.
    return AType != 0 && UNPTypeInfo(AType, kind, sign) && kind == 2 && sign != -1;
}

bool BuhEnabledOf(int AReestr)
{
    return SprValue(QStringLiteral("SpUNPReestr"), AReestr, QStringLiteral("BuhEnabled")).AsString() == QStringLiteral("Y");
}

} // namespace

// Asks the server whether the payment may carry this sum; 0 is its consent. Nothing is shown here,
// the caller gets the reason in AErrorText. Without a document or with a zero sum the text is left
// as it was.
bool CheckPlatSumAllowed(int APlatID, int APlatDocID, QString& AErrorText, double ASum)
{
    if (APlatDocID == 0 || ASum == 0)
        return true;
    try {
        Variant err {QString()};
        const int r
            = Server().Call(QStringLiteral("CheckArPlatSumMetod"), int32_t(APlatID), int32_t(APlatDocID), ASum, err).AsInteger();
        AErrorText = err.AsString();
        return r == 0;
    } catch (const std::exception& e) {
        // A failed call counts as a refusal, so a sum that could not be checked is not let
        // through.
        AErrorText = QStringLiteral("Не удалось проверить возможность добавления/изменения суммы платежа\r\n")
            + QString::fromUtf8(e.what());
        return false;
    }
}

bool CanManualPlatForType(int AUNPTypeID)
{
    if (!RestrictedType(AUNPTypeID))
        return true;
    return ReadConstValue(QStringLiteral("CanManualPlat"), QStringLiteral("N"), true) == QStringLiteral("Y");
}

// Tells whether work with a payment register may go on as far as budget accounting is concerned.
// The server is asked only for a register with BuhEnabled "Y".
bool CheckBuhBlock(int AUNPReestrID)
{
    // For 255 the meaning differs: the result says whether some register has budget accounting
    // switched on, and the server is not asked.
    if (AUNPReestrID == 255)
        return SQLHasRecords(QStringLiteral("select 1 from SpUNPReestr where BuhEnabled = 'Y'"));
    if (AUNPReestrID == 0 || AUNPReestrID == 100 || !BuhEnabledOf(AUNPReestrID))
        return true;
    try {
        Variant warn {QString()}, err {QString()};
        if (Server().Call(QStringLiteral("CheckBuhEnabled"), int32_t(AUNPReestrID), warn, err).AsInteger() == 1)
            return true;
        // An error text takes precedence over the warning and gets the line that the operation was
        // not carried out; the warning is shown as it is.
        ShowError(err.AsString().isEmpty() ? warn.AsString()
                                           : err.AsString() + QStringLiteral("\r\n") + QStringLiteral("Операция не выполнена!"));
        return false;
    } catch (const std::exception& e) {
        // Unlike a refusal by the server, a call that fails leaves the decision to the user; the
        // first button gives 1 and lets the work go on.
        return AskButtons(
                   QStringLiteral(
                       "Ошибка проверки активности блока бюджетного учета\r\nНастоятельно рекомендуется обратиться к "
                       "администратору!\r\n\r\nСообщение для администратора:\r\nОшибка подключения к серверу приложения\r\n")
                       + QString::fromUtf8(e.what()),
                   -2, {QStringLiteral("Продолжить"), QStringLiteral("Отмена")}, 2)
            == 1;
    }
}

bool CheckGISGMPTriggerSettings(bool AShowMessage)
{
    const bool enabled
        = GetSQLInt(QStringLiteral("select case when exists(select * from Triggers where UNachPlat_UIN = 1) then 1 else 0 end"))
        == 1;
    // Both on and both off count as agreement; only a setting that differs from the trigger table
    // is reported.
    const bool agree = CheckSettings().GISGMPActive == enabled;
    if (!agree && AShowMessage)
        ShowError(QStringLiteral("Внимание!\r\nОбнаружены взаимоисключающие настройки взаимодействия с ГИС ГМП.\r\nОбратитесь к "
                                 "администратору системы."));
    return agree;
}

// For a restricted payment type, requires the payment date to lie before the date on which budget
// accounting starts for the AKBKID row. Payments with a journal id are exempt, as are registers
// without budget accounting. AErrorText is filled only on refusal.
bool CheckPlatDatBuhStart(
    QString& AErrorText, int AUNPTypeID, int AUNPReestrID, TDateTime APlatDat, int AUppJournalID, int AKBKID)
{
    AErrorText.clear();
    if (!RestrictedType(AUNPTypeID))
        return true;
    if (AUNPReestrID == 0 || AUNPReestrID == 100 || !BuhEnabledOf(AUNPReestrID))
        return true;
    if (AUppJournalID != 0)
        return true;
    const Variant start = SprValue(QStringLiteral("SpKBK"), AKBKID, QStringLiteral("BuhStartDat"));
    if (start.IsEmptyOrNull()) {
        AErrorText = QStringLiteral("Не указана дата включения бюджетного учета по КБК!");
        return false;
    }
    // The start day itself is refused: with a start on 1 July, a payment of 30 June passes and one
    // of 1 July does not.
    if (start.AsDateTime() > APlatDat)
        return true;
    AErrorText = QStringLiteral("Дата платежа не может быть позже даты включения бюджетного учета по КБК (")
        + DateText(start.AsDateTime()) + QStringLiteral("г.)!");
    return false;
}

// An unknown type gives false, the same as a type with another sign.
bool IsUNPTypeSumSignNegative(int AUNPTypeID)
{
    int kind = 0, sign = 0;
    return UNPTypeInfo(AUNPTypeID, kind, sign) && sign == -1;
}

bool CheckUppJournalIDExists(int AUppJournalID)
{
    return Server().Call(QStringLiteral("UppJournalIDExists"), int32_t(AUppJournalID)).AsInteger() == 1;
}

namespace {

// On success the cursor stays on the mark found, which DeleteMark relies on.
bool HasMark(db::TDataSet* AChecks, int AKind)
{
    return AChecks->Locate(QStringLiteral("SpCheckName_ID"), Variant(int32_t(AKind)));
}

void AddMark(db::TDataSet* AChecks, db::TDataSet* AContract, int AKind)
{
    // The id is fetched before Append, so that a failure aborts without leaving a half-filled row
    // in the dataset.
    const int id = GetGenValue(QStringLiteral("Checks"), true);
    if (id == 0)
        throw EAbort();
    AChecks->Append();
    AChecks->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    AChecks->FieldByName(QStringLiteral("SpCheckName_ID")).SetAsInteger(AKind);
    AChecks->FieldByName(QStringLiteral("Key_ID")).SetAsInteger(FieldInt(AContract, QStringLiteral("Main_ID")));
    client::PostDataSetWithDetails(AChecks);
}

void DeleteMark(db::TDataSet* AChecks, int AKind)
{
    if (HasMark(AChecks, AKind))
        AChecks->Delete();
}

void RefreshChecks(db::TDataSet* AContract)
{
    // The register's query kind selects which of the two contract cards to refresh. The pointer is
    // null when that card is not there, and then nothing is done.
    ILeaseCard* card = ReestrQueryKind(GetDataSetReestrID(AContract)) == 5 ? OpenCards().ArCard : OpenCards().LArCard;
    if (card)
        card->SetChecks();
}

// Three states count here, one more than the object address check accepts: 3 is included.
bool StateIsActual(db::TDataSet* AContract)
{
    const int s = FieldInt(AContract, QStringLiteral("SpState_ID"));
    return s == 2 || s == 3 || s == 21;
}

} // namespace

// Sets or clears the "need" mark and moves the "done" mark the opposite way. If the "need" kind is
// not defined, nothing happens, not even the callback. Marks are added and deleted only after a
// look at what is there, so repeating a call creates no duplicates.
void MarkNeedUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract, bool AForce)
{
    const int need = SprIDByWorkName(QStringLiteral("SpCheckName"), QStringLiteral("NeedUNachPlat"));
    if (need == 0)
        return;
    const int done = SprIDByWorkName(QStringLiteral("SpCheckName"), QStringLiteral("DoneUnachPlat"));
    if (AValue) {
        // A contract in another state gets no "need" mark unless AForce is set, and its "done"
        // mark then stays too. Clearing, in the other branch, does not look at the state.
        if (AForce || StateIsActual(AContract)) {
            if (!HasMark(AChecks, need)) {
                AddMark(AChecks, AContract, need);
                RefreshChecks(AContract);
            }
            if (done && HasMark(AChecks, done)) {
                DeleteMark(AChecks, done);
                RefreshChecks(AContract);
            }
        }
    } else {
        if (HasMark(AChecks, need)) {
            DeleteMark(AChecks, need);
            RefreshChecks(AContract);
        }
        if (done && !HasMark(AChecks, done)) {
            AddMark(AChecks, AContract, done);
            RefreshChecks(AContract);
        }
    }
    // The marks are already written at this point, so an exception from the callback is swallowed
    // and does not reach the caller.
    try {
        if (OpenCards().SetNeedUNachPlatCB)
            OpenCards().SetNeedUNachPlatCB(AValue);
    } catch (const std::exception&) {
    }
}

// The counterpart of MarkNeedUNachPlat, led by the "done" mark: without that kind nothing happens.
// A missing "need" kind only skips the steps for that mark.
void MarkDoneUNachPlat(bool AValue, db::TDataSet* AChecks, db::TDataSet* AContract)
{
    const int done = SprIDByWorkName(QStringLiteral("SpCheckName"), QStringLiteral("DoneUnachPlat"));
    if (done == 0)
        return;
    const int need = SprIDByWorkName(QStringLiteral("SpCheckName"), QStringLiteral("NeedUNachPlat"));
    if (AValue) {
        if (!HasMark(AChecks, done))
            AddMark(AChecks, AContract, done);
        if (need && HasMark(AChecks, need)) {
            DeleteMark(AChecks, need);
            RefreshChecks(AContract);
        }
    } else {
        if (HasMark(AChecks, done)) {
            DeleteMark(AChecks, done);
            RefreshChecks(AContract);
        }
        // Taking back "done" brings "need" back only for a contract in one of the actual states;
        // there is no way to force it here.
        if (need && !HasMark(AChecks, need) && StateIsActual(AContract)) {
            AddMark(AChecks, AContract, need);
            RefreshChecks(AContract);
        }
    }
    try {
        if (OpenCards().SetDoneUnachPlatCB)
            OpenCards().SetDoneUnachPlatCB(AValue);
    } catch (const std::exception&) {
    }
}

// Gives the id of the "need" mark if it is in use for the register type, otherwise 0: when the
// mark is missing, is flagged IsDel, or does not list the type.
int NeedUNachPlatCheckID(int AReestrTypeID)
{
    // the mark with its register types in one read
    auto q = ReadRows(QStringLiteral("select c.ID, c.IsDel, ") + SprTypeIDListSelect(QStringLiteral("c.ID"))
            + QStringLiteral(" as Types from SpCheckName c where upper(c.WorkName) = 'NEEDUNACHPLAT' order by c.ID limit 1"),
        {{QStringLiteral("T"), Variant(QStringLiteral("SpCheckName"))}});
    if (q->IsEmpty() || q->Fields()[1]->AsString() == QStringLiteral("Y")
        || !TypeListHas(q->Fields()[2]->AsString(), AReestrTypeID))
        return 0;
    return q->Fields()[0]->AsInteger();
}

bool NeedUNachPlatApplies(int AReestrTypeID)
{
    return NeedUNachPlatCheckID(AReestrTypeID) != 0;
}

// A handler installed in MoneyWindows replaces the direct check, so callers that should respect it
// have to come through here.
bool CheckBuhBlockOf(int AReestr)
{
    return MoneyWindows().CheckBuhBlock ? MoneyWindows().CheckBuhBlock(AReestr) : CheckBuhBlock(AReestr);
}

} // namespace ormel::client::services

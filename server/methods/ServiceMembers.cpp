// Single values and short statements the client windows ask of the server about contracts, payments,
// objects and registers: planned rent, contract types of a payment, duplicate contract numbers, freed
// register numbers, the archive of objects, the quick-search index, a register's default layouts, the
// last fixation date and the distributed sum of capital-repair payments. Values go to the database as
// parameters, never into the text.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/PaymentCommon.h"
#include "server/services/UserRights.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerMoney.h"
#include "server/utils/ServerWorkLog.h"

namespace ormel::server {

namespace {

sql::ISqlConnection& DB(TDM& ADM)
{
    return ADM.OrmelDB().SqlConnection();
}

sql::TSqlParam Int(const char* AName, int32_t AValue)
{
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
}

// The first column of the first row; Null without a row.
Variant First(TDM& ADM, const QString& ASQL, const sql::TSqlParams& AParams = {})
{
    const auto r = DB(ADM).Execute(ASQL, AParams);
    return r->RowCount() > 0 && r->ColumnCount() > 0 ? r->Value(0, 0) : Variant::Null();
}

double AsDouble(const Variant& AValue)
{
    if (AValue.IsEmptyOrNull())
        return 0;
    Decimal d;
    return AValue.TryAsDecimal(d) ? d.ToString().toDouble() : AValue.AsFloat();
}

// The contract type of the rows of a payment over one table: several types give the mixed answer.
int32_t DogTypeOfPayment(TDM& ADM, const QString& ATable, const QString& ATypeColumn, int32_t AUppJournal_ID, int32_t AMixed)
{
    // the table and the column come from the two fixed calls below
    const auto r = DB(ADM).Execute(QStringLiteral("select distinct m.%2 from %1 m join UNachPlat u on u.Arenda_ID = m.ID"
                                                  " where u.SpUNPState_ID = 2 and u.UppJournal_ID = :ID")
                                       .arg(ATable, ATypeColumn),
        {Int("ID", AUppJournal_ID)});
    if (r->RowCount() > 1)
        return AMixed;
    return r->RowCount() == 1 && !r->Value(0, 0).IsEmptyOrNull() ? r->Value(0, 0).AsInteger() : 0;
}

int32_t CheckDogNum(TDM& ADM, int32_t AObjID, int32_t AGroupID, int32_t ASpArDogType_ID, const QString& ADogNum,
    int32_t AYearDogDat, const QString& ACheckType, int32_t& AID, QString& AArName, QString& AObjInfo)
{
    const QString check = ACheckType.trimmed().toUpper();
    if (check.isEmpty())
        return 0;
    const bool withinYear = check == QLatin1String("WITHINYEAR");
    if (withinYear && AYearDogDat == 0)
        return 0;
    const auto r = DB(ADM).Execute(ServerStatement("CheckDogNum_AllArendaView"),
        {Int("ObjID", AObjID), Int("GroupID", AGroupID), Int("Type", ASpArDogType_ID),
            {QStringLiteral("DogNum"), Variant(ADogNum), TFieldType::ftString},
            {QStringLiteral("WithinYear"), Variant(withinYear), TFieldType::ftBoolean}, Int("Year", AYearDogDat)});
    if (r->RowCount() == 0)
        return 0;
    AID = r->Value(0, 0).AsInteger();
    AArName = r->Value(0, 1).AsString();
    AObjInfo = r->Value(0, 2).AsString();
    return 1;
}

// A register number goes back for reuse only from a user who may add or change cards in a register
// numbered by that counter, as the card's save that freed it asks.
int32_t WriteNReestrInHole(TDM& ADM, int32_t ACounter, int32_t ASimpleNumber, QString& AErrStr)
{
    try {
        const TQDMItem& session = ADM.RequireSession();
        if (ServerVarToIntNvl(First(
                ADM, ServerStatement("WriteNReestrInHole_UserMayFree"), {Int("User", session.UserID), Int("Counter", ACounter)}))
            != 1) {
            ADM.Log(
                QStringLiteral("DB.WriteNReestrInHole отклонено (нет прав на реестр счетчика %1), пользователь \"%2\" (ID %3)")
                    .arg(QString::number(ACounter), WorkLogText(session.UserName, 64), QString::number(session.UserID)));
            AErrStr = NoRightsText();
            return 1;
        }
        DB(ADM).Execute(ServerStatement("WriteNReestrInHole_InsertReestrCategoryNumHole"),
            {Int("Counter", ACounter), Int("Num", ASimpleNumber), Int("User", ADM.RequireSession().UserID)});
    } catch (const std::exception& e) {
        AErrStr = QString::fromUtf8(e.what());
        return 1;
    }
    return 0;
}

int32_t SendObjToArh(TDM& ADM, int32_t AObjID, TDateTime ADat)
{
    sql::TSqlTransaction t(DB(ADM));
    const Variant dat = ServerIsEmptyDate(ADat) ? Variant::Null() : Variant(ADat);
    // the first of the three tables that holds the object
    for (const char* table : {"Appart", "Land", "UrFiz"}) {
        if (First(ADM, QStringLiteral("select count(*) from %1 where ID = :ID").arg(QLatin1String(table)), {Int("ID", AObjID)})
                .AsInteger()
            == 0)
            continue;
        DB(ADM).Execute(QStringLiteral("update %1 set SpState_ID = 3, EndDat = :Dat, LastAccess = now()"
                                       " where ID = :ID and SpState_ID is distinct from 3")
                            .arg(QLatin1String(table)),
            {Int("ID", AObjID), {QStringLiteral("Dat"), dat, TFieldType::ftDateTime}});
        break;
    }
    DB(ADM).Execute(ServerStatement("SendObjToArh_SendSubObjToArh"), {Int("ID", AObjID)});
    t.Commit();
    return 0;
}

void RestoreDefaultSettingsForReestr(TDM& ADM, int32_t AReestr_ID, int32_t ARestoreType)
{
    if (ARestoreType != 1 && ARestoreType != 2)
        throw EOrmelError(QStringLiteral("Неизвестный идентификатор типа настроек для восстановления!"));
    // a register's shared layouts are the design mode's, which an administrator works in
    const TQDMItem& session = ADM.RequireSession();
    if (!UserIsAdministrator(DB(ADM), session.UserID)) {
        ADM.Log(QStringLiteral("Восстановление макета реестра %1 отклонено: нет прав, пользователь \"%2\" (ID %3)")
                    .arg(QString::number(AReestr_ID), WorkLogText(session.UserName, 64), QString::number(session.UserID)));
        throw EOrmelError(NoRightsText());
    }
    sql::TSqlTransaction t(DB(ADM));
    if (ARestoreType == 1) {
        DB(ADM).Execute(ServerStatement("RestoreDefaultSettingsForReestr_DeletePageLayouts"), {Int("ID", AReestr_ID)});
        DB(ADM).Execute(ServerStatement("RestoreDefaultSettingsForReestr_InsertPageLayouts"), {Int("ID", AReestr_ID)});
    } else {
        DB(ADM).Execute(ServerStatement("RestoreDefaultSettingsForReestr_UpdateDockLayouts"), {Int("ID", AReestr_ID)});
    }
    t.Commit();
}

// The distributed part of a capital-repair payment document, in exact cents: a double comparison would
// let a document a cent short pass, or refuse one that is whole.
double GetKRppJournalPSumma(TDM& ADM, int32_t AppID)
{
    const auto r = DB(ADM).Execute(ServerStatement("GetKRppJournalPSumma_krNachPlat"), {Int("ID", AppID)});
    if (r->RowCount() == 0)
        throw EOrmelError(QStringLiteral("Платежный документ с кодом %1 не найден").arg(AppID));
    const Currency psumma = MoneyOf(r->Value(0, 1));
    CheckDistributedPart(MoneyOf(r->Value(0, 0)), psumma);
    return MoneyToWire(psumma);
}

} // namespace

void BindServiceMembers(rpc::TDispatcher& d)
{
    d.Bind("LGetPlanArSum", [](TDM& dm, int32_t id) -> double {
        return AsDouble(First(dm, ServerStatement("LGetPlanArSum_LGetPlanArSum"), {Int("ID", id)}));
    });
    d.Bind("GetPlanArSum", [](TDM& dm, int32_t id) -> double {
        return AsDouble(First(dm, ServerStatement("GetPlanArSum_GetPlanArSum"), {Int("ID", id)}));
    });
    d.Bind("UppJournalIDExists", [](TDM& dm, int32_t id) -> int32_t {
        return First(dm, ServerStatement("UppJournalIDExists_UppJournal"), {Int("ID", id)}).IsNull() ? 0 : 1;
    });
    d.Bind("GetArDogTypeForArendaID", [](TDM& dm, int32_t id) -> int32_t {
        // answers its failures itself: no type
        try {
            const Variant v = First(dm, ServerStatement("GetArDogTypeForArendaID_AllArendaTableView"), {Int("ID", id)});
            return v.IsEmptyOrNull() ? 0 : v.AsInteger();
        } catch (const std::exception&) {
            return 0;
        }
    });
    d.Bind("GetAutoFillRaiOnChangeStreet", [](TDM& dm) -> QString {
        const bool rai = !First(dm, ServerStatement("GetAutoFillRaiOnChangeStreet_SpRai")).IsNull();
        const bool street = !First(dm, ServerStatement("GetAutoFillRaiOnChangeStreet_SpStreet")).IsNull();
        return rai && street ? QStringLiteral("Y") : QStringLiteral("N");
    });
    d.Bind("GetArReestrForUppJournalID", [](TDM& dm, int32_t id, int32_t& ar, int32_t& lar) {
        ar = DogTypeOfPayment(dm, QStringLiteral("Arenda"), QStringLiteral("SpArDogType_ID"), id, 115);
        lar = DogTypeOfPayment(dm, QStringLiteral("LArenda"), QStringLiteral("SpLArDogType_ID"), id, 170);
    });
    d.Bind("CheckDogNum", &CheckDogNum);
    d.Bind("WriteNReestrInHole", &WriteNReestrInHole);
    d.Bind("SendSubObjToArh",
        [](TDM& dm, int32_t id) { DB(dm).Execute(ServerStatement("SendSubObjToArh_SendSubObjToArh"), {Int("ID", id)}); });
    d.Bind("SendObjToArh", &SendObjToArh);
    d.Bind("IndexingQuickFilter", [](TDM& dm) {
        DB(dm).Execute(ServerStatement("IndexingQuickFilter_QuickFilterEnable1"));
        DB(dm).Execute(ServerStatement("IndexingQuickFilter_QuickFilterEnable2"));
    });
    d.Bind("RestoreDefaultSettingsForReestr", &RestoreDefaultSettingsForReestr);
    d.Bind("krGetLastFixDat", [](TDM& dm, int32_t reestr, int32_t subj) -> TDateTime {
        const Variant v
            = First(dm, ServerStatement("krGetLastFixDat_krGetLastFixDat"), {Int("Reestr", reestr), Int("Subj", subj)});
        return v.IsEmptyOrNull() ? TDateTime() : v.AsDateTime();
    });
    d.Bind("GetKRppJournalPSumma", &GetKRppJournalPSumma);
}

} // namespace ormel::server

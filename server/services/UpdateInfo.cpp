/*
 * Builds the record of one user operation in the session and turns it into a UserOper row.
 * SetUpdateInfo starts the record, AddUpdateTable extends its comma-ended list of tables, and
 * SaveUpdateInfo takes a generated ID and inserts what the record holds at that moment.
 * WriteUserOper fills a record from its own arguments, puts it into the session for SaveUpdateInfo
 * to read, and reports failure as 0 instead of raising.
 */
#include "server/services/UpdateInfo.h"

#include "core/OrmelError.h"
#include "server/utils/ServerCommonUtils.h"

namespace ormel::server {

namespace {

// The integer of a value the client sent; Null is no integer.
bool ToInt(const Variant& AValue, int32_t& AResult)
{
    return !AValue.IsNull() && AValue.TryAsInteger(AResult);
}

} // namespace

void SetUpdateInfo(TUpdateInfoRec& ARec, int32_t AObjID, const Variant& AState, const Variant& ADocs_ID, const Variant& AMode,
    const Variant& ASpReports_ID, const Variant& AqlMain_ID, const Variant& AcfgSpMenu_ID)
{
    ARec = TUpdateInfoRec();
    ARec.ID = AObjID;
    if (AObjID == 0)
        return;
    // Values go into a copy first: if AsInteger raises on the third of them, ARec still holds just
    // its ID and not the first two values.
    TUpdateInfoRec next = ARec;
    const std::pair<const Variant*, int32_t*> values[]
        = {{&AState, &next.State}, {&ADocs_ID, &next.Docs_ID}, {&AMode, &next.Oper}, {&ASpReports_ID, &next.SpReports_ID},
            {&AqlMain_ID, &next.qlMain_ID}, {&AcfgSpMenu_ID, &next.cfgSpMenu_ID}};
    for (const auto& [value, field] : values)
        if (!value->IsNull() && !value->IsEmpty())
            *field = value->AsInteger();
    ARec = next;
}

void AddUpdateTable(TUpdateInfoRec& ARec, const QString& ACaption)
{
    if (!ARec.Tables.contains(ACaption))
        ARec.Tables += ACaption + QLatin1Char(',');
}

void SaveUpdateInfo(sql::ISqlConnection& ADB, const TQDMItem& ASession)
{
    sql::TSqlExecOptions options;
    options.Caller = QStringLiteral("SaveUpdateInfo");
    const auto gen = ADB.Execute(QStringLiteral("select GetGenValue('UserOper')"), {}, options);
    // An empty result counts as 0, so it raises below before anything is inserted.
    const int32_t id = gen->RowCount() ? ServerVarToIntNvl(gen->Value(0, 0)) : 0;
    if (id == 0)
        throw EOrmelError(QStringLiteral("Ошибка получения идентификатора в таблице регистраций операций пользователей "
                                         "(UserOper)! Обратитесь к администратору!"));
    const TUpdateInfoRec& rec = ASession.UpdateInfoRec;
    QString tables = rec.Tables;
    // The list carries a comma after each name: "A,B," is stored as "A,B".
    if (tables.endsWith(QLatin1Char(',')))
        tables.chop(1);
    auto integer = [](const char* AName, int32_t AValue) {
        return sql::TSqlParam {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
    };
    ADB.Execute(QStringLiteral("insert into UserOper (ID, Key_ID, User_ID, Oper_ID, Dat, Docs_ID, SpState_ID, SpReports_ID, "
                               "qlMain_ID, cfgSpMenu_ID, Tables, LastAccess) values (:ID, :Key_ID, :User_ID, :Oper_ID, "
                               "date_trunc('minute', localtimestamp), :Docs_ID, :SpState_ID, :SpReports_ID, :qlMain_ID, "
                               ":cfgSpMenu_ID, left(:Tables, 512), date_trunc('minute', localtimestamp))"),
        {integer("ID", id), integer("Key_ID", rec.ID), integer("User_ID", ASession.UserID), integer("Oper_ID", rec.Oper),
            integer("Docs_ID", rec.Docs_ID), integer("SpState_ID", rec.State), integer("SpReports_ID", rec.SpReports_ID),
            integer("qlMain_ID", rec.qlMain_ID), integer("cfgSpMenu_ID", rec.cfgSpMenu_ID),
            {QStringLiteral("Tables"), Variant(tables), TFieldType::ftString}},
        options);
}

int32_t WriteUserOper(sql::ISqlConnection& ADB, TQDMItem& ASession, int32_t AKey_ID, const Variant& AOper_ID,
    const Variant& ASpState_ID, const Variant& ADocs_ID, const QString& ATables, const Variant& ASpReports_ID,
    const Variant& AqlMain_ID, const Variant& AcfgSpMenu_ID)
{
    TUpdateInfoRec rec;
    rec.ID = AKey_ID;
    rec.Tables = ATables;
    // Stops at the first value that is no integer, while the session is still untouched. Null is
    // refused here, whereas SetUpdateInfo skips it and keeps the default.
    if (!ToInt(AOper_ID, rec.Oper) || !ToInt(ASpState_ID, rec.State) || !ToInt(ADocs_ID, rec.Docs_ID)
        || !ToInt(ASpReports_ID, rec.SpReports_ID) || !ToInt(AqlMain_ID, rec.qlMain_ID)
        || !ToInt(AcfgSpMenu_ID, rec.cfgSpMenu_ID))
        return 0;
    const TUpdateInfoRec before = ASession.UpdateInfoRec;
    // SaveUpdateInfo reads the description from the session, so it has to be in place before the
    // call.
    ASession.UpdateInfoRec = rec;
    try {
        SaveUpdateInfo(ADB, ASession);
    } catch (const std::exception&) {
        ASession.UpdateInfoRec = before;
        return 0;
    }
    // ID alone changes; the other fields keep the values just written.
    ASession.UpdateInfoRec.ID = -1;
    return 1;
}

} // namespace ormel::server

// Contracts in their chains and groups: the summary of a contract, its previous and follow-up
// contracts, ending the previous one, groups, closing a chain, one date, the outside-system id, the
// objects of a sale contract, the codes of the main object, pledges; and the look-ups the contract
// cards make before they remove an object.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/components/ServerStoredProc.h"
#include "server/components/ServerTempQuery.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/UpdateInfo.h"
#include "server/services/UserRights.h"
#include "server/utils/ServerCommonUtils.h"
#include "server/utils/ServerWorkLog.h"
#include "shared/interface/IDMInterface.h"

#include <initializer_list>
#include <utility>

namespace ormel::server {

namespace {

using F = TFieldType;
using TArgs = std::initializer_list<std::pair<const char*, Variant>>;

// A query of the module with its values bound, opened.
std::unique_ptr<shared::TOrmelQuery> Open(TDM& ADM, const QString& ASQL, TArgs AArgs)
{
    // Values are bound by parameter name, so the order of the pairs in AArgs does not matter and
    // no value becomes part of the SQL text.
    auto q = CreateServerTempQuery(ADM, ASQL);
    for (const auto& [name, value] : AArgs)
        q->ParamByName(QLatin1String(name)).SetValue(value);
    // The caller owns the returned query. In a chain such as Open(...)->IsEmpty() the query lives
    // until the end of that full expression, so the answer has to be taken within it.
    q->Open();
    return q;
}

// The counterpart of Open for statements that return no rows. Errors pass through as exceptions,
// and the calling member decides what becomes of them: ClosePredDog turns them into a text,
// SetDogClosed lets them go on to its own caller.
void Exec(TDM& ADM, const QString& ASQL, TArgs AArgs)
{
    auto q = CreateServerTempQuery(ADM, ASQL);
    for (const auto& [name, value] : AArgs)
        q->ParamByName(QLatin1String(name)).SetValue(value);
    q->ExecSQL();
}

// The first value of the first row; Null without a row.
Variant Scalar(TDM& ADM, const QString& ASQL, TArgs AArgs)
{
    auto q = Open(ADM, ASQL, AArgs);
    // A missing row is not an error here, and each caller gives the Null its own meaning:
    // GetNextDogID, for example, turns it into 0.
    return q->IsEmpty() ? Variant::Null() : q->Fields()[0]->Value();
}

// EOrmelError carries its text as a QString, which is taken unchanged. Any other exception offers
// just the bytes of what(), decoded in the local 8-bit encoding. The pointer form of dynamic_cast
// gives null for a foreign type instead of throwing.
QString MessageOf(const std::exception& E)
{
    const auto* o = dynamic_cast<const EOrmelError*>(&E);
    return o ? o->Message() : QString::fromLocal8Bit(E.what());
}

// The id comes from the session and not from an argument of the member, so the rights check and
// the User_ID handed to the statements speak of the same user.
int32_t UserOf(TDM& ADM)
{
    return ADM.RequireSession().UserID;
}

// These members write contracts and objects outside the save path, so they ask the save path's
// question first: may the session's user change that table?
void RequireEditOf(TDM& ADM, const QString& ATable)
{
    // An empty table name is refused without asking for rights at all, so a contract whose table
    // could not be named cannot be changed.
    if (!ATable.isEmpty() && UserMayChangeTable(ADM.OrmelDB().SqlConnection(), UserOf(ADM), ATable, db::ukModify))
        return;
    const TQDMItem& session = ADM.RequireSession();
    // The table and the user go to the log before the throw, because the caller gets just the
    // general text of NoRightsText and could not tell from it what was refused.
    ADM.Log(QStringLiteral("Изменение договора или объекта отклонено: нет прав (таблица \"%1\"), пользователь \"%2\" (ID %3)")
                .arg(WorkLogText(ATable, 64), WorkLogText(session.UserName, 64), QString::number(session.UserID)));
    throw EOrmelError(NoRightsText());
}

// For the members that are given a contract id and no table: the table is looked up first, with
// the same statement SetDogDat uses, and then checked. A refusal is an exception, so this must run
// before the member writes anything.
void RequireEditOfDog(TDM& ADM, int32_t AArDogID)
{
    RequireEditOf(ADM, Scalar(ADM, ServerStatement("SetDogDat_DogTable"), {{"ID", AArDogID}}).AsString());
}

// A table name from the client, taken only from its fixed list.
const QString& AllowedTable(const QString& AName, std::initializer_list<const char*> AAllowed)
{
    // Static, because the function returns a reference to one of these strings and the callers
    // keep it. It also means that the name put into an SQL text is the server's own string and not
    // the one received.
    static const QString kNames[]
        = {QStringLiteral("Arenda"), QStringLiteral("LArenda"), QStringLiteral("Appart"), QStringLiteral("Land")};
    // The name must be in the caller's list and in kNames, and both comparisons are
    // case-sensitive: "arenda" is refused. A table allowed by a caller but absent from kNames ends
    // in the throw below, so a new table has to be added in both places.
    for (const char* a : AAllowed)
        if (AName == QLatin1String(a))
            for (const QString& n : kNames)
                if (n == AName)
                    return n;
    throw EOrmelError(QStringLiteral("Недопустимое имя таблицы: %1").arg(AName));
}

// The summary of a contract: the procedure's columns in the order of the member's var arguments.
constexpr const char* kArCommonColumns[] = {"ArID", "ArName", "INN", "SpOrgF_ID", "BalID", "BalName", "s", "DogNum", "DogDat",
    "DogBegDat", "DogPlanEndDat", "DogEndDat", "TekArSum", "TekArLgotSum", "MainSpArDogType_ID", "SpUNPThreme_ID", "SpAdrType_ID",
    "SpArea_ID", "SpGorod_ID", "SpNP_ID", "PostIndex", "SpRai_ID", "SpStreet_ID", "Dom", "Litera", "Korpus", "Kv", "AdrOther"};
// The position in this list decides which argument gets a value. Moving a name still passes the
// count check in BindCommonInfo but hands the value to the wrong argument. The land list also
// carries columns the other one lacks, and its address parts stand in another order, so the two
// cannot share a common part.
constexpr const char* kLArCommonColumns[] = {"SpKBK_ID", "Obj_ID", "ArID", "ArName", "INN", "SpOrgF_ID", "BalID", "BalName", "s",
    "DogNum", "DogDat", "DogBegDat", "DogPlanEndDat", "DogEndDat", "SpLArDogType_ID", "SpUNPThreme_ID", "TekArSum",
    "TekArLgotSum", "SpKvartal_ID", "KNum", "Dolja_UP", "Dolja_Down", "SpAdrType_ID", "SpGorod_ID", "PostIndex", "SpRai_ID",
    "SpStreet_ID", "Dom", "Litera", "Korpus", "Kv", "AdrOther", "SpArea_ID", "SpNP_ID"};

// N is deduced from the array, so the column list alone sets how many arguments the member must
// have: the contract id and one var argument a column. The list of 28 names needs a member of 29
// arguments, the land list of 34 names one of 35.
template <std::size_t N>
void BindCommonInfo(rpc::TDispatcher& d, const char* AMember, const char* AProc, const char* const (&AColumns)[N])
{
    // The check runs while the members are being bound, so a column list that no longer fits the
    // interface stops the binding with both counts in the message, and does not wait for the first
    // call. The name must also be found exactly once.
    const std::vector<const rpc::TMemberDesc*> m = d.Interface().FindByName(QLatin1String(AMember));
    if (m.size() != 1 || m.front()->Args.size() != N + 1)
        throw EOrmelError(QStringLiteral("Метод %1: столбцов сводки %2, а аргументов у метода %3")
                              .arg(QLatin1String(AMember))
                              .arg(N)
                              .arg(m.empty() ? 0 : m.front()->Args.size()));
    // The text is built once and copied into the handler. AColumns is captured by reference, which
    // holds because both lists are constants at namespace level; an array local to the binding
    // function would be gone by the time of a call.
    const QString sql = QStringLiteral("select * from %1(:ID)").arg(QLatin1String(AProc));
    d.BindRaw<TDM>(*m.front(), [sql, &AColumns](TDM& dm, const std::vector<Variant>& args, rpc::TCallResult& res) {
        // The var arguments start out as the caller sent them, without the leading id: OutArgs[0]
        // is args[1]. When the procedure gives no row, the caller therefore gets its own values
        // back together with result 1.
        res.OutArgs.assign(args.begin() + 1, args.end());
        auto q = Open(dm, sql, {{"ID", Variant(args[0].AsInteger())}});
        if (q->IsEmpty()) {
            res.Result = Variant(int32_t(1));
            return;
        }
        // Fields are found by name, so the procedure may return its columns in any order, and
        // extra columns do no harm.
        for (std::size_t i = 0; i < N; ++i)
            res.OutArgs[i] = q->FieldByName(QLatin1String(AColumns[i])).Value();
        res.Result = Variant(int32_t(0));
    });
}

// The result is 0 whether or not a previous contract exists; a caller learns that there is none
// from the three Nulls.
int32_t GetPredDogInfo(TDM& ADM, int32_t AArenda_ID, Variant& ASpState_ID, Variant& AEndDat, Variant& ASpArDogType_ID)
{
    auto q = Open(ADM, ServerStatement("GetPredDogInfo_ALLArendaTableView"), {{"ID", AArenda_ID}});
    const bool found = !q->IsEmpty();
    // These fields are read by position: the statement must select the state first, the end date
    // second and the contract type third.
    ASpState_ID = found ? q->Fields()[0]->Value() : Variant::Null();
    AEndDat = found ? q->Fields()[1]->Value() : Variant::Null();
    ASpArDogType_ID = found ? q->Fields()[2]->Value() : Variant::Null();
    return 0;
}

// Returns 0 when there is no follow-up contract, so 0 must not be taken for an id. AActualOnly is
// handed to the statement, which does the filtering.
int32_t GetNextDogID(TDM& ADM, int32_t AArenda_ID, int32_t AActualOnly)
{
    const Variant v
        = Scalar(ADM, ServerStatement("GetNextDogID_ALLArendaTableView"), {{"ID", AArenda_ID}, {"Actual", AActualOnly}});
    return v.IsEmptyOrNull() ? 0 : v.AsInteger();
}

// Wraps a conversion that writes into an argument, so that it can stand inside an expression, as
// in the one-line members bound below.
QString TextOf(const Variant& AValue)
{
    QString s;
    ServerVarToStrNvl(AValue, s);
    return s;
}

// The rights check is inside the try, so a refusal comes back like any database error, as -1 with
// the text in AErrMsg. No exception derived from std::exception leaves this member.
int32_t ClosePredDog(
    TDM& ADM, int32_t AArenda_ID, TDateTime AEndDat, const QString& AEndReason, int32_t ASetState, QString& AErrMsg)
{
    // Cleared first, so that a text the caller sent in does not come back beside a successful
    // result.
    AErrMsg.clear();
    try {
        RequireEditOfDog(ADM, AArenda_ID);
        Exec(ADM, ServerStatement("ClosePredDog_ClosePredDog"),
            {{"ID", AArenda_ID}, {"EndDat", AEndDat}, {"EndReason", AEndReason}, {"SetState", ASetState},
                {"User_ID", UserOf(ADM)}});
        return 0;
    } catch (const std::exception& e) {
        AErrMsg = MessageOf(e);
        return -1;
    }
}

// Brings the group AOldGroupID into the group of the contract AGroupArDogID. The move is given two
// group ids and no contract id, so it works on the old group as a whole.
int32_t InGroupDog(
    TDM& ADM, const QString& ATableName, int32_t AOldGroupID, int32_t AGroupArDogID, int32_t& ANewGroupID, QString& AErrStr)
{
    // Stands before the try: a table name outside the list leaves as an exception, while missing
    // rights and database errors end as -1 with AErrStr.
    const QString& table = AllowedTable(ATableName, {"Arenda", "LArenda"});
    try {
        RequireEditOf(ADM, table);
        // A table name cannot be a query parameter, hence the text substitution with the name
        // AllowedTable returned; the id is still bound.
        auto q = Open(ADM, QStringLiteral("select Group_ID from %1 where ID = :ID").arg(table), {{"ID", AGroupArDogID}});
        if (q->IsEmpty()) {
            AErrStr = QStringLiteral("Договор с кодом %1 в базе не найден!").arg(AGroupArDogID);
            return -1;
        }
        ANewGroupID = ServerVarToIntNvl(q->Fields()[0]->Value());
        // A contract already in the target group needs no move and still counts as success. With
        // old group 5 and a target contract in group 5 nothing is executed; with the target in
        // group 9 the statement gets Old 5 and New 9. ANewGroupID is set in both cases.
        if (AOldGroupID != ANewGroupID)
            Exec(ADM, ServerStatement("InGroupDog_MoveDogGroup"),
                {{"T", table}, {"Old", AOldGroupID}, {"New", ANewGroupID}, {"User_ID", UserOf(ADM)}});
        return 0;
    } catch (const std::exception& e) {
        AErrStr = MessageOf(e);
        return -1;
    }
}

// Takes a contract out into a group of its own: count the main contracts, draw a new group id,
// then move. The new id is assigned before the move, so a caller must look at the result before
// using ANewGroupID.
int32_t OutGroupDog(
    TDM& ADM, const QString& ATableName, int32_t AOldGroupID, int32_t AMainID, int32_t& ANewGroupID, QString& AErrStr)
{
    const QString& table = AllowedTable(ATableName, {"Arenda", "LArenda"});
    try {
        RequireEditOf(ADM, table);
        // Counts just the rows that are their own main contract. Contract 10 with an agreement 11
        // whose Main_ID is 10 counts as 1 and is refused; with another main contract 20 in the
        // group the count is 2 and the work goes on.
        const Variant mains = Scalar(ADM,
            QStringLiteral("select count(*) from %1 where Group_ID = :Old and ID = Main_ID").arg(table), {{"Old", AOldGroupID}});
        if (ServerVarToIntNvl(mains) < 2) {
            AErrStr = QStringLiteral("Данный договор не состоит в группе с другими договорами. Операция не требуется!");
            return -1;
        }
        // The new id is drawn for this table before any row is touched. A 0 is treated as a
        // failure, so rows are not moved into group 0.
        ANewGroupID = ServerVarToIntNvl(Scalar(ADM, ServerStatement("OutGroupDog_GetGenValue"), {{"Name", table}}));
        if (ANewGroupID == 0) {
            AErrStr = QStringLiteral("Ошибка получения нового идентификатора для группы");
            return -1;
        }
        Exec(ADM, ServerStatement("OutGroupDog_MoveDogGroup"),
            {{"T", table}, {"Main", AMainID}, {"Old", AOldGroupID}, {"New", ANewGroupID}, {"User_ID", UserOf(ADM)}});
        return 0;
    } catch (const std::exception& e) {
        AErrStr = MessageOf(e);
        return -1;
    }
}

// Serves both CloseDog and OpenDog. There is no try here: a refusal or a database error reaches
// the caller as an exception, and 1 comes back after the change and the journal entry have both
// gone through.
int32_t SetDogClosed(TDM& ADM, int32_t AArDogID, bool AClosed)
{
    RequireEditOfDog(ADM, AArDogID);
    Exec(ADM, ServerStatement("SetDogClosed_SetDogClosed"),
        {{"ID", AArDogID}, {"Closed", QString(AClosed ? QStringLiteral("Y") : QStringLiteral("N"))}, {"User_ID", UserOf(ADM)}});
    // The word is set in quotes inside the journal text: closing a contract is recorded as
    // "Закрытие" договора.
    const QString word = AClosed ? QStringLiteral("Закрытие") : QStringLiteral("Открытие");
    // no document, report or menu: 0 (a null would leave the operation unrecorded)
    WriteUserOper(ADM.OrmelDB().SqlConnection(), ADM.RequireSession(), AArDogID, Variant(int32_t(0)), Variant(int32_t(3)),
        Variant(int32_t(0)), QLatin1Char('"') + word + QStringLiteral("\" договора"), Variant(int32_t(0)), Variant(int32_t(0)),
        Variant(int32_t(0)));
    return 1;
}

// The date columns of the contract tables a card may set one by one.
bool IsDogDateColumn(const QString& ATable, const QString& AColumn)
{
    // Columns accepted for either contract table. The two lists after it hold those that belong to
    // one table alone, so a new date column goes into the list of the tables that really have it.
    static const QStringList kBoth = {QStringLiteral("DogDat"), QStringLiteral("BegDat"), QStringLiteral("PlanEndDat"),
        QStringLiteral("EndDat"), QStringLiteral("NachBegDat"), QStringLiteral("PrintDat"), QStringLiteral("Dolg_Dat"),
        QStringLiteral("Dolg_PrintDat"), QStringLiteral("CreateDat"), QStringLiteral("UstRegDat"), QStringLiteral("DeliveryDat"),
        QStringLiteral("FactEndDat"), QStringLiteral("R_FirstPayDat"), QStringLiteral("R_ManualStartDat"),
        QStringLiteral("ArDatSum"), QStringLiteral("ArBegDatSum"), QStringLiteral("ArEndDatSum"), QStringLiteral("FullSumBegDat"),
        QStringLiteral("FullSumEndDat")};
    static const QStringList kLease = {QStringLiteral("StrahDat"), QStringLiteral("TehDat"), QStringLiteral("BMSumDat"),
        QStringLiteral("BMSumBegDat"), QStringLiteral("BMSumEndDat"), QStringLiteral("ArCreditSumDat")};
    static const QStringList kLand
        = {QStringLiteral("DogRegDat"), QStringLiteral("NachPerBegDat"), QStringLiteral("NachPerEndDat")};
    if (kBoth.contains(AColumn, Qt::CaseInsensitive))
        return true;
    // An empty table name means that the table is not known yet; a column of any of the three
    // lists then passes.
    if (ATable.isEmpty())
        return kLease.contains(AColumn, Qt::CaseInsensitive) || kLand.contains(AColumn, Qt::CaseInsensitive);
    // Every table other than Arenda is judged by the land list. StrahDat passes with no table and
    // with Arenda but is refused for LArenda. Case does not matter, so strahdat is judged the same
    // way.
    return (ATable == QLatin1String("Arenda") ? kLease : kLand).contains(AColumn, Qt::CaseInsensitive);
}

// The column name becomes part of the SQL text, so it is checked twice: before any query against
// all the lists, then against the lists of the contract's own table. Without the second check a
// lease column could be asked of the land table.
void SetDogDat(TDM& ADM, int32_t AArDogID, const QString& ADatFieldName, TDateTime ADat)
{
    if (!IsDogDateColumn(QString(), ADatFieldName))
        throw EOrmelError(QStringLiteral("Поле %1 не является датой договора").arg(ADatFieldName));
    const QString table = Scalar(ADM, ServerStatement("SetDogDat_DogTable"), {{"ID", AArDogID}}).AsString();
    if (!IsDogDateColumn(table, ADatFieldName))
        throw EOrmelError(QStringLiteral("Поле %1 не является датой договора").arg(ADatFieldName));
    RequireEditOf(ADM, table);
    // DateOf drops the time of day: 7 May 14:30 is stored as 7 May 00:00. The date and the id are
    // bound as parameters.
    Exec(ADM, QStringLiteral("update %1 set %2 = :Dat where ID = :ID").arg(table, ADatFieldName),
        {{"Dat", ADat.DateOf()}, {"ID", AArDogID}});
}

int32_t SetArendaGISODID(TDM& ADM, int32_t AArenda_ID, const QString& AZEREV_ID, int32_t ASpState_ID, QString& AResStr)
{
    AResStr.clear();
    // Outside the try, so missing rights are thrown to the caller, while a failure of the write or
    // of the journal ends as 0 with the text in AResStr.
    RequireEditOfDog(ADM, AArenda_ID);
    try {
        Exec(ADM, ServerStatement("SetArendaGISODID_SetDogQADE"), {{"ID", AArenda_ID}, {"Guid", AZEREV_ID}});
        WriteUserOper(ADM.OrmelDB().SqlConnection(), ADM.RequireSession(), AArenda_ID, Variant(int32_t(81)), Variant(ASpState_ID),
            Variant(int32_t(0)), QStringLiteral("Выгрузка в VADAZ"), Variant(int32_t(0)), Variant(int32_t(0)),
            Variant(int32_t(0)));
        return 1;
    } catch (const std::exception& e) {
        // the caller shows why
        AResStr = QString::fromUtf8(e.what());
        return 0;
    }
}

// Has no text argument, so unlike SetArendaGISODID it lets every error through as an exception;
// the one value it returns is 1. Its journal entry differs from that of the setting by the number
// 82 in place of 81 and by the text.
int32_t ClearArendaGISODID(TDM& ADM, int32_t AArenda_ID, int32_t ASpState_ID)
{
    RequireEditOfDog(ADM, AArenda_ID);
    Exec(ADM, ServerStatement("ClearArendaGISODID_SetDogQADE"), {{"ID", AArenda_ID}});
    WriteUserOper(ADM.OrmelDB().SqlConnection(), ADM.RequireSession(), AArenda_ID, Variant(int32_t(82)), Variant(ASpState_ID),
        Variant(int32_t(0)), QStringLiteral("Удаление из VADAZ"), Variant(int32_t(0)), Variant(int32_t(0)), Variant(int32_t(0)));
    return 1;
}

int32_t IsActualObjOfDog(TDM& ADM, int32_t AArDogID, const QString& ATableName)
{
    const QString& table = AllowedTable(ATableName, {"Appart", "Land"});
    // An object counts when a row of ArObj ties it to the contract and its state is 2 or 21. One
    // such row is enough for the answer 1.
    return Open(ADM,
               QStringLiteral("select M.ID from %1 M join ArObj O on O.Obj_ID = M.ID"
                              " where O.Key_ID = :ID and M.SpState_ID in (2, 21)")
                   .arg(table),
               {{"ID", AArDogID}})
               ->IsEmpty()
        ? 0
        : 1;
}

int32_t SetArhForActualObjOfDog(
    TDM& ADM, int32_t AArDogID, TDateTime ADat, int32_t ASpReason_ID, const QString& ATableName, int32_t& AREs, QString& AErrMsg)
{
    // Set before anything can fail, so a caller that gets result 0 also finds 0 here.
    AREs = 0;
    try {
        // AllowedTable is called inside the try here, so even a wrong table name comes back as a
        // text with result 0 and not as an exception, unlike in InGroupDog.
        RequireEditOf(ADM, AllowedTable(ATableName, {"Appart", "Land"}));
        TServerStoredProc sp(ADM, QStringLiteral("SetArhForActualObjOfDog"));
        // Once the name has passed the list, whatever is not Appart is Land, so @ForLand is 0 for
        // Appart and 1 for Land.
        sp.In(QStringLiteral("@ArDogID"), F::ftInteger, AArDogID)
            .In(QStringLiteral("@Dat"), F::ftDateTime, ADat)
            .In(QStringLiteral("@ForLand"), F::ftInteger, ATableName == QLatin1String("Appart") ? 0 : 1)
            .In(QStringLiteral("@SpReason_ID"), F::ftInteger, ASpReason_ID)
            .InOut(QStringLiteral("@Res"), F::ftInteger, 0)
            .In(QStringLiteral("@User_ID"), F::ftInteger, UserOf(ADM));
        sp.Execute();
        AREs = ServerVarToIntNvl(sp.Value(QStringLiteral("@Res")));
        // Here 1 is success and 0 failure, whereas ClosePredDog and the group members return 0 for
        // success and -1 for failure.
        return 1;
    } catch (const std::exception& e) {
        AErrMsg = MessageOf(e);
        return 0;
    }
}

// The second argument belongs to the member's signature and has no influence on the answer.
int32_t IsObjInZalog(TDM& ADM, int32_t AObjID, int32_t /*AReestrID*/)
{
    const TDateTime today = TDateTime::Today();
    // Both bounds lie within the range of SQL Server's smalldatetime, which ends in June 2079, so
    // they can be compared with columns of that type as well.
    const TDateTime from = TDateTime::EncodeDate(1900, 1, 1);
    const TDateTime to = TDateTime::EncodeDate(2079, 1, 1);
    auto q
        = Open(ADM, ServerStatement("IsObjInZalog_ArObj"), {{"Obj", AObjID}, {"Today", today}, {"MinDat", from}, {"MaxDat", to}});
    return q->IsEmpty() ? 0 : 1;
}

} // namespace

// The names bound here must agree with the interface; for the two summaries BindCommonInfo
// verifies that at once and throws if they do not.
void BindLeaseChainMembers(rpc::TDispatcher& d)
{
    BindCommonInfo(d, "GetArCommonInfo", "GetArCommonInfo", kArCommonColumns);
    BindCommonInfo(d, "GetLArCommonInfo", "GetLArCommonInfo", kLArCommonColumns);
    d.Bind("GetPredDogInfo", GetPredDogInfo);
    d.Bind("GetNextDogID", GetNextDogID);
    d.Bind("GetNextArendaIDList", [](TDM& dm, int32_t AArDogID) {
        return TextOf(Scalar(dm, ServerStatement("GetNextArendaIDList_GetNextArendaIDList"), {{"ID", AArDogID}}));
    });
    d.Bind("GetPredArendaIDList", [](TDM& dm, int32_t AArDogID) {
        return TextOf(Scalar(dm, ServerStatement("GetPredArendaIDList_GetPredArendaIDList"), {{"ID", AArDogID}}));
    });
    d.Bind("ClosePredDog", ClosePredDog);
    d.Bind("InGroupDog", InGroupDog);
    d.Bind("OutGroupDog", OutGroupDog);
    d.Bind("CloseDog", [](TDM& dm, int32_t AArDogID) { return SetDogClosed(dm, AArDogID, true); });
    d.Bind("OpenDog", [](TDM& dm, int32_t AArDogID) { return SetDogClosed(dm, AArDogID, false); });
    d.Bind("SetDogDat", SetDogDat);
    d.Bind("SetArendaGISODID", SetArendaGISODID);
    d.Bind("ClearArendaGISODID", ClearArendaGISODID);
    d.Bind("IsActualObjOfDog", IsActualObjOfDog);
    d.Bind("SetArhForActualObjOfDog", SetArhForActualObjOfDog);
    // The code is trimmed on both sides, so blanks around the stored value do not reach the
    // caller; the same holds for GetOKTMOForDog.
    d.Bind("GetOKATOForDog", [](TDM& dm, int32_t AArenda_ID) {
        return TextOf(Scalar(dm, ServerStatement("GetOKATOForDog_GetOKATOForDog"), {{"ID", AArenda_ID}})).trimmed();
    });
    d.Bind("GetOKTMOForDog", [](TDM& dm, int32_t AArenda_ID) {
        return TextOf(Scalar(dm, ServerStatement("GetOKTMOForDog_GetOKTMOForDog"), {{"ID", AArenda_ID}})).trimmed();
    });
    d.Bind("IsObjInZalog", IsObjInZalog);
    // the look-ups before an object is taken out of a contract
    d.Bind("CanDelArObj", [](TDM& dm, int32_t AArObj_ID) {
        // The statement looks for what stands in the way of the removal: no row gives 1, the
        // object may go, and any row gives 0. CanDelLArObj reads its own statement in the same
        // sense.
        return Open(dm, ServerStatement("CanDelArObj_ArObj"), {{"ID", AArObj_ID}})->IsEmpty() ? 1 : 0;
    });
    d.Bind("CanDelLArObj", [](TDM& dm, int32_t AArObj_ID) {
        return Open(dm, ServerStatement("CanDelLArObj_ArObj"), {{"ID", AArObj_ID}})->IsEmpty() ? 1 : 0;
    });
    d.Bind("GetDogArType", [](TDM& dm, int32_t ADogID) {
        return ServerVarToIntNvl(Scalar(dm, ServerStatement("GetDogArType_Arenda"), {{"ID", ADogID}}));
    });
}

} // namespace ormel::server

// The object card's questions that need more than one value back: an object's address and
// summaries, the date it became municipal property, the links of premises to a building, a property
// object or a plot, register numbers from templates and full cadastral numbers. The one-value
// questions are rows of RoutineMembers.cpp.
#include "core/OrmelError.h"
#include "server/catalogue/QueryTexts.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/services/UpdateInfo.h"

#include <array>

namespace ormel::server {

using rpc::TMemberKind;

namespace {

sql::ISqlConnection& DB(TDM& ADM)
{
    return ADM.OrmelDB().SqlConnection();
}

std::unique_ptr<sql::ISqlResult> Query(TDM& ADM, const QString& ASQL, const sql::TSqlParams& AParams)
{
    return DB(ADM).Execute(ASQL, AParams);
}

sql::TSqlParam IntParam(const char* AName, int32_t AValue)
{
    // The type is given explicitly, so the parameter is bound as an integer.
    return {QLatin1String(AName), Variant(AValue), TFieldType::ftInteger};
}

// The address values of the members, in their order, and the columns they come from.
constexpr std::array<const char*, 12> kAdrColumns {"SpAdrType_ID", "SpArea_ID", "SpGorod_ID", "SpNP_ID", "PostIndex", "SpRai_ID",
    "SpStreet_ID", "Dom", "Litera", "Korpus", "Kv", "AdrOther"};
using TAdrOuts = std::array<Variant*, 12>;

// Reads row 0 only, so Summary and GetAdr leave on an empty result before they come here. A column
// missing from the statement raises an error naming it, instead of passing for a null value.
Variant Column(const sql::ISqlResult& AResult, const char* AName)
{
    const int col = AResult.ColumnIndex(QLatin1String(AName));
    if (col < 0)
        throw EOrmelError(QStringLiteral("Поле %1 не найдено").arg(QLatin1String(AName)));
    return AResult.Value(0, col);
}

void FillAdr(const sql::ISqlResult& AResult, const TAdrOuts& AOuts)
{
    // Pairs purely by position: index 0 is SpAdrType_ID, index 7 is Dom, index 11 is AdrOther. A
    // change in the order of kAdrColumns must be made in every address list in BindObjectMembers
    // too, or values land in the wrong outs without an error.
    for (std::size_t i = 0; i < kAdrColumns.size(); ++i)
        *AOuts[i] = Column(AResult, kAdrColumns[i]);
}

// The named columns of the one row of a summary into their outs: 0; no row leaves them, 1.
int32_t Summary(TDM& ADM, const QString& ASQL, int32_t AID, std::initializer_list<std::pair<const char*, Variant*>> AOuts,
    const TAdrOuts& AAdr)
{
    const auto r = Query(ADM, ASQL, {IntParam("ID", AID)});
    // Tested before any out is written, so on 1 the caller still holds its own values; GetAdr
    // differs and nulls them.
    if (r->RowCount() == 0)
        return 1;
    for (const auto& [name, out] : AOuts)
        *out = Column(*r, name);
    // The same row must also carry all twelve address columns, so each statement given to Summary
    // has to select them beside its own.
    FillAdr(*r, AAdr);
    return 0;
}

} // namespace

// Gives 0 with the address filled in, or 1 with all twelve outs set to null, so an earlier address
// cannot be mistaken for this record's.
int32_t GetAdr(TDM& ADM, int32_t AKey_ID, const TAdrOuts& AAdr)
{
    // the address of the lowest kind; a logically deleted one counts too
    const auto r = Query(ADM, ServerStatement("GetAdr_Adr"), {IntParam("ID", AKey_ID)});
    if (r->RowCount() == 0) {
        for (Variant* v : AAdr)
            *v = Variant::Null();
        return 1;
    }
    FillAdr(*r, AAdr);
    return 0;
}

Variant ReadMainAdr(TDM& ADM, int32_t AKey_ID)
{
    // one row of plain values: a card's checks ask it at every save, so no dataset is made for it
    const auto r = Query(ADM, ServerStatement("ReadMainAdr_Adr"), {IntParam("ID", AKey_ID)});
    // No address is a null Variant, not an empty array, so the caller can tell it by one null
    // test.
    if (r->RowCount() == 0)
        return Variant::Null();
    VariantArray row;
    row.reserve(size_t(r->ColumnCount()));
    // The values go out without names, in the statement's column order; reordering its select list
    // changes what the receiver finds at each position.
    for (int c = 0; c < r->ColumnCount(); ++c)
        row.push_back(r->Value(0, c));
    return Variant(std::move(row));
}

int32_t GetObjInfo(TDM& ADM, int32_t AKey_ID, Variant& ANKar, Variant& AReestr, Variant& APodReestr, const TAdrOuts& AAdr)
{
    // The return code and the treatment of a missing row are Summary's: 0 when filled, 1 with the
    // outs untouched.
    return Summary(ADM, ServerStatement("GetObjInfo_AllObjectsView"), AKey_ID,
        {{"NKar", &ANKar}, {"SpReestr_ID", &AReestr}, {"SpPodReestr_ID", &APodReestr}}, AAdr);
}

TDateTime GetMunDatForObj(TDM& ADM, int32_t AID, QString& AErrMsg)
{
    // Cleared at the start, so a text left here afterwards belongs to this call. The caller needs
    // it to tell a failure from a real date.
    AErrMsg.clear();
    try {
        const auto r = Query(ADM, ServerStatement("GetMunDatForObj_GetMunDat"), {IntParam("ID", AID)});
        // An empty result and a null value are treated alike: both give the zero date with no
        // error text.
        const Variant v = r->RowCount() > 0 ? r->Value(0, 0) : Variant::Null();
        return v.IsNull() ? TDateTime(0.0) : v.AsDateTime();
    } catch (const std::exception& e) {
        AErrMsg = QString::fromUtf8(e.what());
        // A failure is returned, not raised: the text goes into AErrMsg and the date is the fixed
        // marker 1 January 2079.
        return TDateTime::EncodeDate(2079, 1, 1);
    }
}

// Premises linked to or parted from a building or a property object, written down as a user operation.
int32_t ChangeAppartLink(TDM& ADM, const char* AColumn, int32_t AAppart_ID, int32_t ATarget, int32_t ALinkOper,
    const QString& ALinkText, const QString& AUnlinkText)
{
    // A column name cannot be bound as a parameter, so it is put into the text. It must come from
    // code, as with the literals Build_ID and Obj_ID in BindObjectMembers; the values themselves
    // are bound.
    DB(ADM).Execute(QStringLiteral("update Appart set %1 = :Target where ID = :ID").arg(QLatin1String(AColumn)),
        {IntParam("Target", ATarget), IntParam("ID", AAppart_ID)});
    // Target 0 means parting, and that 0 is what the update has just stored in the column, not
    // null.
    const bool link = ATarget != 0;
    const Variant zero(int32_t {0});
    // The parting's code is the linking code plus one: ChangeBuild passes 75, so target 0 logs 76,
    // and ChangeAppartObj passes 77, so it logs 78. A new kind of link needs two adjacent codes.
    WriteUserOper(DB(ADM), ADM.RequireSession(), AAppart_ID, Variant(link ? ALinkOper : ALinkOper + 1), zero, zero,
        link ? ALinkText : AUnlinkText, zero, zero, zero);
    return 0;
}

int32_t ChangeLand(TDM& ADM, int32_t AAppart_ID, int32_t ALand_ID, int32_t AForDel)
{
    // Each branch runs two statements that belong together; one transaction covers them and is
    // committed only after the second.
    sql::TSqlTransaction t(DB(ADM));
    // Only the value 1 takes the deleting branch, where ALand_ID is not used; any other value
    // links the plot ALand_ID.
    if (AForDel == 1) {
        DB(ADM).Execute(ServerStatement("ChangeLand_DeleteObjLand"), {IntParam("ID", AAppart_ID)});
        DB(ADM).Execute(ServerStatement("ChangeLand_UpdateAppart1"), {IntParam("ID", AAppart_ID)});
    } else {
        DB(ADM).Execute(ServerStatement("ChangeLand_UpdateAppart2"), {IntParam("Land", ALand_ID), IntParam("ID", AAppart_ID)});
        DB(ADM).Execute(ServerStatement("ChangeLand_InsertObjLand"), {IntParam("Land", ALand_ID), IntParam("ID", AAppart_ID)});
    }
    t.Commit();
    return 0;
}

// The number is drawn for the session's user, whatever user the card names.
int32_t GetReestrCategoryNumber(TDM& ADM, int32_t AObj_ID, int32_t AIsTemporary, int32_t /*AUser_ID*/, QString& AResultNumber,
    int32_t& AResultSimpleNumber, int32_t& ASpReestrCategory_ID, int32_t& ASpReestrCategoryNum_ID, int32_t& AResultCode,
    QString& AErrorStr)
{
    try {
        // The reference arguments work both ways: their incoming values are bound as parameters
        // here and replaced from the result below. A caller must therefore set them before the
        // call.
        const auto r = Query(ADM, ServerStatement("GetReestrCategoryNumber_GetReestrCategoryNumber"),
            {IntParam("Obj", AObj_ID), IntParam("Temp", AIsTemporary), IntParam("User", ADM.RequireSession().UserID),
                {QStringLiteral("Num"), Variant(AResultNumber), TFieldType::ftString}, IntParam("Simple", AResultSimpleNumber),
                IntParam("Cat", ASpReestrCategory_ID), IntParam("Family", ASpReestrCategoryNum_ID), IntParam("Code", AResultCode),
                {QStringLiteral("Err"), Variant(AErrorStr), TFieldType::ftString}});
        // Null columns become an empty string here and 0 in the next helper, since the outs are
        // plain types that cannot hold null.
        auto text = [&](const char* AName) {
            const Variant v = Column(*r, AName);
            return v.IsNull() ? QString() : v.AsString();
        };
        auto number = [&](const char* AName) {
            const Variant v = Column(*r, AName);
            return v.IsNull() ? 0 : v.AsInteger();
        };
        // Read by name, so the order of the result's columns does not matter, but a renamed one
        // raises an error that the catch below turns into -1.
        AResultNumber = text("v_resultnumber");
        AResultSimpleNumber = number("v_resultsimplenumber");
        ASpReestrCategory_ID = number("v_spreestrcategory_id");
        ASpReestrCategoryNum_ID = number("v_spreestrcategorynum_id");
        AResultCode = number("v_resultcode");
        AErrorStr = text("v_errorstr");
        // The code is delivered twice, as the out and as the return value.
        return AResultCode;
    } catch (const std::exception& e) {
        // When the statement itself throws, only the error text is set: AResultCode and the other
        // outs keep what the caller passed, so the return value of -1 is the sign to test.
        AErrorStr = QString::fromUtf8(e.what());
        return -1;
    }
}

int32_t RemoveReestrCategoryNumLock(TDM& ADM, int32_t ASpReestrCategoryNum_ID, int32_t ANumber, int32_t AWithDeleteHole)
{
    try {
        DB(ADM).Execute(ServerStatement("RemoveReestrCategoryNumLock_RemoveReestrCategoryNumLock"),
            {IntParam("Family", ASpReestrCategoryNum_ID), IntParam("Number", ANumber), IntParam("WithHole", AWithDeleteHole)});
        return 0;
    } catch (const std::exception&) {
        // The exception's text is dropped; the caller learns of a failure only from -1.
        return -1;
    }
}

// Another main object of the base holding the full number; the outs stay when there is none.
int32_t CheckFullKNum(
    TDM& ADM, int32_t AObjID, int32_t ASpBase_ID, const QString& AFullKNum, int32_t& AID, QString& ANameStr, QString& AAdrStr)
{
    // The object's own ID is passed along with the base, so that its own number need not count as
    // a duplicate.
    const auto r = Query(ADM, ServerStatement("CheckFullKNum_AppartLandView"),
        {IntParam("Base", ASpBase_ID), IntParam("Obj", AObjID),
            {QStringLiteral("FullKNum"), Variant(AFullKNum), TFieldType::ftString}});
    if (r->RowCount() == 0)
        return 0;
    // Read by position: ID, name, address. If several objects match, only the first row is
    // reported.
    AID = r->Value(0, 0).AsInteger();
    // A null name is turned into an empty string before it is read as text.
    ANameStr = r->IsNull(0, 1) ? QString() : r->Value(0, 1).AsString();
    AAdrStr = r->Value(0, 2).AsString();
    return 1;
}

void BindObjectMembers(rpc::TDispatcher& d)
{
    // The order of a lambda's parameters is the order of the call's arguments. The twelve address
    // outs are gathered into one TAdrOuts in the order of kAdrColumns.
    d.Bind("GetAdr",
        [](TDM& dm, int32_t key, Variant& t, Variant& a, Variant& g, Variant& np, Variant& pi, Variant& rai, Variant& st,
            Variant& dom, Variant& lit, Variant& k, Variant& kv, Variant& o) -> int32_t {
            return GetAdr(dm, key, {&t, &a, &g, &np, &pi, &rai, &st, &dom, &lit, &k, &kv, &o});
        });
    d.Bind("ReadMainAdr", ReadMainAdr);
    d.Bind("GetObjInfo",
        [](TDM& dm, int32_t key, Variant& nkar, Variant& reestr, Variant& podReestr, Variant& t, Variant& a, Variant& g,
            Variant& np, Variant& pi, Variant& rai, Variant& st, Variant& dom, Variant& lit, Variant& k, Variant& kv,
            Variant& o) -> int32_t {
            return GetObjInfo(dm, key, nkar, reestr, podReestr, {&t, &a, &g, &np, &pi, &rai, &st, &dom, &lit, &k, &kv, &o});
        });
    // Building, premises and plot summaries have no function of their own: each lambda gives
    // Summary its statement and its pairs of column and out.
    d.Bind("GetBuildInfo",
        [](TDM& dm, int32_t key, Variant& build, Variant& year, Variant& s, Variant& kterr, Variant& t, Variant& a, Variant& g,
            Variant& np, Variant& pi, Variant& rai, Variant& st, Variant& dom, Variant& lit, Variant& k, Variant& kv,
            Variant& o) -> int32_t {
            return Summary(dm, ServerStatement("GetBuildInfo_GetBuildInfo"), key,
                {{"Build_ID", &build}, {"Build_Year", &year}, {"Total_S", &s}, {"K_Terr", &kterr}},
                {&t, &a, &g, &np, &pi, &rai, &st, &dom, &lit, &k, &kv, &o});
        });
    // The last argument, sm, stands after the address in the call but is an ordinary named column,
    // so it goes into the pairs and not into the address list.
    d.Bind("GetAppartInfo",
        [](TDM& dm, int32_t id, Variant& main, Variant& parent, Variant& reestr, Variant& s, Variant& balID, Variant& balName,
            Variant& location, Variant& land, Variant& year, Variant& t, Variant& a, Variant& g, Variant& np, Variant& pi,
            Variant& rai, Variant& st, Variant& dom, Variant& lit, Variant& k, Variant& kv, Variant& o, Variant& sm) -> int32_t {
            return Summary(dm, ServerStatement("GetAppartInfo_GetAppartInfo"), id,
                {{"Main_ID", &main}, {"Parent_ID", &parent}, {"SpReestr_ID", &reestr}, {"s", &s}, {"BalID", &balID},
                    {"BalName", &balName}, {"Location", &location}, {"Land_ID", &land}, {"Build_Year", &year},
                    {"IsSMBusiness", &sm}},
                {&t, &a, &g, &np, &pi, &rai, &st, &dom, &lit, &k, &kv, &o});
        });
    // Here two arguments follow the address, sm and descript; both are filled by name like the
    // leading ones.
    d.Bind("GetLandInfo",
        [](TDM& dm, int32_t key, Variant& state, Variant& kvartal, Variant& knum, Variant& kadastr, Variant& s, Variant& t,
            Variant& a, Variant& g, Variant& np, Variant& pi, Variant& rai, Variant& st, Variant& dom, Variant& lit, Variant& k,
            Variant& kv, Variant& o, Variant& sm, Variant& descript) -> int32_t {
            return Summary(dm, ServerStatement("GetLandInfo_GetLandInfo"), key,
                {{"SpState_ID", &state}, {"SpKvartal_ID", &kvartal}, {"KNum", &knum}, {"Kadastr", &kadastr}, {"S", &s},
                    {"IsSMBusiness", &sm}, {"Descript", &descript}},
                {&t, &a, &g, &np, &pi, &rai, &st, &dom, &lit, &k, &kv, &o});
        });
    d.Bind("GetMunDatForObj", GetMunDatForObj);
    // This member, ChangeAppartObj and ChangeLand have RecordEdit rows in MemberRights.cpp that
    // find the record by the argument name Appart_ID; the name in the member table has to stay in
    // step with them.
    d.Bind("ChangeBuild", [](TDM& dm, int32_t appart, int32_t build) -> int32_t {
        return ChangeAppartLink(dm, "Build_ID", appart, build, 75, QStringLiteral("Связь Адресного объекта/Здания с ОМС"),
            QStringLiteral("Разрыв связи Адресного объекта/Здания с ОМС"));
    });
    d.Bind("ChangeAppartObj", [](TDM& dm, int32_t appart, int32_t obj) -> int32_t {
        return ChangeAppartLink(dm, "Obj_ID", appart, obj, 77, QStringLiteral("Связь с объектом имущества"),
            QStringLiteral("Разрыв связи с объектом имущества"));
    });
    d.Bind("ChangeLand", ChangeLand);
    d.Bind("GetReestrCategoryNumber", GetReestrCategoryNumber);
    d.Bind("RemoveReestrCategoryNumLock", RemoveReestrCategoryNumLock);
    d.Bind("CheckFullKNum", CheckFullKNum);
    // The flag lives in the session, so a value written by one call is read by later calls of that
    // session; both directions need a session.
    d.Bind(
        "NeedReopenOwners", TMemberKind::PropertyRead, [](TDM& dm) -> int32_t { return dm.RequireSession().NeedReopenOwners; });
    d.Bind("NeedReopenOwners", TMemberKind::PropertyWrite, [](TDM& dm, int32_t v) { dm.RequireSession().NeedReopenOwners = v; });
}

} // namespace ormel::server

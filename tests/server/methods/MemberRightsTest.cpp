// The members that change data outside a save, called by hand through a running ormhost as a client
// speaking the protocol alone would call them: a user without the right the member's window asks is
// refused, nothing is written and the work log names the user; the administrator, and a user who
// holds the right, still does them.
#include "server/methods/MemberRights.h"
#include "LoggedInHost.h"
#include "shared/interface/IDMInterface.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ormel;
using rpc::TArgType;
using rpc::TRpcAnswer;

namespace {

// ivanova (3) keeps her group's rights on the premises register (2) and nothing of the payments,
// the capital repair or the administration. 9601 is a flat (register 1), 9602 premises of hers,
// 9603 the building they may be linked to; 9611 a payment of register 200 and its run 9612.
constexpr const char* kFixture = R"(
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
      (9601, 9601, 2, 1, 1, 'Квартира 9601', 'Квартира 9601'),
      (9602, 9602, 2, 2, 1, 'Помещение 9602', 'Помещение 9602'),
      (9603, 9603, 2, 110, 1, 'Здание 9603', 'Здание 9603');
    insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpBase_ID, DogNum, IsClosed)
      values (9604, 9604, 9604, null, 0, 2, 131, 1, '9604', 'N');
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, PlatNum, Dat, Summa, SpBase_ID) values
      (9611, 200, 1, '9611', '2024-04-02', 10.00, 1);
    insert into UPlatOper (ID, DatOper, SpPlatOperType_ID, Dat, SpUNPReestr_ID, User_ID) values
      (9612, '2024-04-02', 30, '2024-04-02', 200, 1);
    insert into Docs (ID, Key_ID, NDoc) values (9606, 9601, 'Д-9606');
)";

// What the members write: each table's rows as a whole.
constexpr const char* kWritten[] = {"Appart", "UppJournal", "UPlatOper", "UNachPlat", "ArPlat", "krPlatOper", "krFixOper",
    "krNachPlat", "UrFiz", "Arenda", "Land", "MassOper", "CitizensManyChildren"};

struct TCase {
    const char* Member;
    std::vector<std::pair<const char*, Variant>> Args; // the rest as a client leaves them: zero, empty
};

// Every argument of the member in declared order, as a hand-made client fills them.
VariantArray ArgsOf(const TCase& ACase)
{
    const rpc::TMemberDesc* m = rpc::IDMInterface().Find(QLatin1String(ACase.Member), rpc::TMemberKind::Method);
    EXPECT_NE(m, nullptr) << ACase.Member;
    VariantArray args;
    if (!m)
        return args;
    for (const rpc::TArgDesc& a : m->Args) {
        Variant v;
        switch (a.Type) {
        case TArgType::Text: v = Variant(QString()); break;
        case TArgType::Double: v = Variant(0.0); break;
        case TArgType::Date: v = Variant(TDateTime::EncodeDate(2024, 4, 30)); break;
        case TArgType::Variant: v = Variant::Null(); break;
        case TArgType::Bool: v = Variant(false); break;
        default: v = Variant(int32_t(0)); break;
        }
        for (const auto& [name, value] : ACase.Args)
            if (a.Name == name)
                v = value;
        args.push_back(v);
    }
    return args;
}

Variant I(int32_t AValue)
{
    return Variant(AValue);
}

class MemberRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(test::StartHostWith(FHost, FDb, kFixture, kPassword));
        Raw = FDb.Connect();
        FAdmin = test::LoggedInClient(FHost, QStringLiteral("admin"), kPassword);
        FClerk = test::LoggedInClient(FHost, QStringLiteral("ivanova"), kPassword);
    }
    std::string V(const std::string& ASql) { return test::PgValue(Raw.get(), ASql); }
    std::string Written()
    {
        std::string all;
        for (const char* t : kWritten)
            all += std::string(t) + ":"
                + V(std::string("select count(*) || '/' || coalesce(sum(hashtext(t::text)), 0) from ") + t + " t") + " ";
        return all;
    }
    QString ClerkLines(qsizetype AFrom) const { return FHost.LogLinesWith(AFrom, QStringLiteral("\"ivanova\" (ID 3)")); }

    const QString kPassword = QStringLiteral("Пароль 1");
    test::PgTestDatabase FDb;
    test::TOrmhostProcess FHost {FDb.Env(), FDb.Name()};
    test::PgConn Raw {nullptr, &PQfinish};
    std::unique_ptr<rpc::TRpcSocketClient> FAdmin, FClerk;
};

bool IsRightsRefusal(const TRpcAnswer& A)
{
    return !A.Ok
        && (A.Error.contains(QStringLiteral("нет прав на выполненение операции"))
            || A.Error.contains(QStringLiteral("Невозможно определить реестр")));
}

} // namespace

TEST_F(MemberRightsTest, AUserWithoutTheWindowsRightIsRefusedEveryMemberAndNothingIsWrittenOrRead)
{
    const std::vector<TCase> cases = {
        {"UAutoNachAP", {{"Reestr", I(200)}, {"Regim", I(0)}}},
        {"UAutoNachAP", {{"Reestr", I(240)}, {"Regim", I(1)}, {"Arenda_ID", I(9601)}}},
        {"UAutoNachPenja", {{"Reestr", I(200)}}},
        {"UAutoNachSaldo", {{"Reestr", I(200)}, {"ForSubjID", I(9601)}}},
        {"UAutoCalcAP", {{"UNPReestr", I(200)}}},
        {"UAutoNachCP", {{"Reestr", I(200)}}},
        {"UAutoPlatSubj", {{"Reestr", I(200)}}},
        {"UAutoPlatDog", {{"Reestr", I(200)}, {"ForppJournalID", I(9611)}}},
        {"UAutoReturnPlat", {{"Reestr", I(200)}}},
        {"OtkatPlat", {{"Reestr", I(200)}, {"PlatOperID", I(9612)}, {"Prim", Variant("причина")}}},
        {"UppSetSum", {{"UNPReestr", I(200)}, {"ppID", I(9611)}, {"Summa", Variant(5.0)}}},
        {"SetppSum", {{"ppID", I(9611)}, {"ArDogID", I(9601)}, {"Sum", Variant(5.0)}}},
        {"ppCorrect", {{"ID", I(9611)}, {"SpUNPReestr_ID", I(200)}, {"Summa", Variant(7.0)}}},
        {"ppCancel", {{"ID", I(9611)}, {"Summa", Variant(7.0)}}},
        {"URePlat", {{"UNPReestr", I(200)}, {"OldID", I(9611)}}},
        {"InsertPlatInJournal", {{"Reestr", I(200)}, {"Subj_ID", I(9601)}, {"PlatNum", Variant("1")}, {"Summa", Variant(1.0)}}},
        {"krAutoNach", {{"krReestr", I(400)}}},
        {"krAutoNachPenja", {{"krReestr", I(400)}, {"Regim", I(1)}}},
        {"krAutoPlatObj", {{"krReestr", I(400)}}},
        {"krAutoReturnPlat", {{"krReestr", I(400)}}},
        {"krAutoIncObj", {{"krSpReestr_ID", I(400)}}},
        {"krAutoFix", {{"krSpReestr_ID", I(400)}}},
        {"krOtkatFix", {{"krFixOper_ID", I(1)}}},
        {"ChangeBuild", {{"Appart_ID", I(9601)}, {"Build_ID", I(9603)}}},
        {"ChangeAppartObj", {{"Appart_ID", I(9601)}, {"Obj_ID", I(9603)}}},
        {"ChangeLand", {{"Appart_ID", I(9601)}, {"Land_ID", I(9603)}}},
        {"SendObjToArh", {{"ObjID", I(9601)}}},
        {"SendSubObjToArh", {{"ObjID", I(9601)}}},
        {"SyncAdrSubObj", {{"ObjID", I(9601)}}},
        {"SendIncludedObjToArh", {{"ObjID", I(9601)}}},
        {"CreateNP", {{"DogID", I(9601)}}},
        {"ChangeSubjInUNachPlat", {{"ArID", I(9601)}, {"NewArendatorID", I(9602)}}},
        {"ImportRosReestrLandDataIntoObj", {{"ObjID", I(9601)}, {"UsedFields", Variant("S")}, {"S", Variant(1.0)}}},
        {"ImportRosReestrLandDataIntoDog", {{"KeyID", I(9601)}, {"UsedFields", Variant("CadCost")}}},
        {"SetUPPJournalUNPReestrForKBK", {{"SpKBK_ID", I(1)}}},
        {"GetAdr", {{"Key_ID", I(9601)}}},
        {"ReadMainAdr", {{"Key_ID", I(9601)}}},
        {"GetObjInfo", {{"Key_ID", I(9601)}}},
        {"GetBuildInfo", {{"Key_ID", I(9601)}}},
        {"GetAppartInfo", {{"AppartID", I(9601)}}},
        {"GetLandInfo", {{"Key_ID", I(9601)}}},
        {"GetArCommonInfo", {{"ArDogID", I(9604)}}},
        {"GetLArCommonInfo", {{"ArDogID", I(9604)}}},
        {"IndexingQuickFilter", {}},
        {"AdmReFillSpTables", {}},
        {"kprAddOlvDog", {{"Arenda_ID", I(9604)}, {"DogNum", Variant("9604")}}},
        {"ioFullSync", {{"Obj_ID", I(9601)}}},
        {"BuhFutureSum", {{"SpKBK_ID", I(1)}}},
        {"MassOperInsert", {{"SpMassOper_ID", I(3)}}},
        {"ReNumCMC", {{"SpCMCKindID", I(1)}, {"KeyID", I(9601)}, {"RealReNum", I(1)}}},
        {"ReNumCMC", {{"SpCMCKindID", I(1)}, {"RealReNum", I(2)}}},
        {"CalcIncomeForecast", {{"Year", I(2024)}, {"SpIncomeForecast_ID", I(1)}}},
        // the figures of records of registers she does not view, and of a payment register
        {"GetUrFizNames", {{"UrFizID", I(300)}}},
        {"GetUrFizName", {{"UrFizID", I(300)}}},
        {"IsDolg", {{"ObjID", I(9601)}}},
        {"GetPlanArSum", {{"DogMain_ID", I(9604)}}},
        {"LGetPlanArSum", {{"DogMain_ID", I(9604)}}},
        {"GetPredDogInfo", {{"Arenda_ID", I(9604)}}},
        {"GetUNPItog", {{"UNPReestr", I(200)}, {"ArendaID", I(9604)}}},
        {"UGetDolgOnDat", {{"SpUNPReestr_ID", I(200)}, {"Arenda_ID", I(9604)}}},
        {"GetPlatOperInfo", {{"PlatOperID", I(9612)}}},
        {"GetppJournalPSumma", {{"ppID", I(9611)}}},
        {"GetDocInfo", {{"DocID", I(9606)}}},
    };
    QSet<QString> called;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Member);
        called << QLatin1String(c.Member);
        const std::string before = Written();
        const qsizetype mark = FHost.LogText().size();
        const TRpcAnswer a = test::RpcCall(*FClerk, QLatin1String(c.Member), ArgsOf(c));
        EXPECT_TRUE(IsRightsRefusal(a)) << a.Ok << " " << a.Error.toStdString();
        EXPECT_TRUE(a.OutArgs.empty()) << "nothing read comes back";
        EXPECT_EQ(Written(), before);
        const QString lines = ClerkLines(mark);
        EXPECT_TRUE(lines.contains(QStringLiteral("DB.%1 отклонен").arg(QLatin1String(c.Member)))) << lines.toStdString();
    }
    // every member the server asks a right of is tried here
    for (const server::TMemberRightRow& row : server::MemberRightRows())
        EXPECT_TRUE(called.contains(QLatin1String(row.Member))) << row.Member;
}

TEST_F(MemberRightsTest, TheAdministratorAndAHolderOfTheRightStillDoThem)
{
    // the administrator links the flat to the building and runs the service window's indexing
    TRpcAnswer a = test::RpcCall(*FAdmin, QStringLiteral("ChangeBuild"), {I(9601), I(9603)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(V("select Build_ID from Appart where ID = 9601"), "9603");
    a = test::RpcCall(*FAdmin, QStringLiteral("IndexingQuickFilter"));
    EXPECT_TRUE(a.Ok) << a.Error.toStdString();
    // a mass operation's journal row is made for its run
    a = test::RpcCall(*FAdmin, QStringLiteral("MassOperInsert"), ArgsOf({"MassOperInsert", {{"SpMassOper_ID", I(3)}}}));
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(
        V("select count(*) from MassOper where ID = " + std::to_string(a.Result.AsInteger()) + " and SpMassOper_ID = 3"), "1");
    // the runs and journal operations reach their procedures: whatever they answer, it is no refusal
    for (const TCase& c : std::vector<TCase> {{"UAutoNachCP", {{"Reestr", I(200)}}}, {"BuhFutureSum", {{"SpKBK_ID", I(1)}}},
             {"CalcIncomeForecast", {{"Year", I(2024)}, {"SpIncomeForecast_ID", I(1)}}},
             {"OtkatPlat", {{"Reestr", I(200)}, {"PlatOperID", I(9612)}, {"Prim", Variant("причина")}}},
             {"krAutoIncObj", {{"krSpReestr_ID", I(400)}}}}) {
        const TRpcAnswer r = test::RpcCall(*FAdmin, QLatin1String(c.Member), ArgsOf(c));
        EXPECT_FALSE(IsRightsRefusal(r)) << c.Member << " " << r.Error.toStdString();
    }
    // the summaries: the administrator reads any, ivanova those of her register
    a = test::RpcCall(*FAdmin, QStringLiteral("GetObjInfo"), ArgsOf({"GetObjInfo", {{"Key_ID", I(9601)}}}));
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    a = test::RpcCall(*FAdmin, QStringLiteral("GetArCommonInfo"), ArgsOf({"GetArCommonInfo", {{"ArDogID", I(9604)}}}));
    EXPECT_TRUE(a.Ok) << a.Error.toStdString();
    a = test::RpcCall(*FClerk, QStringLiteral("GetObjInfo"), ArgsOf({"GetObjInfo", {{"Key_ID", I(9602)}}}));
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    ASSERT_FALSE(a.OutArgs.empty());
    EXPECT_EQ(a.OutArgs[1].AsInteger(), 2) << "the register of her premises";
    // the figures: the administrator reads a subject's names and a payment's sum, ivanova her premises' debt
    a = test::RpcCall(*FAdmin, QStringLiteral("GetUrFizName"), {I(300)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsString(), QStringLiteral("Администрация города"));
    a = test::RpcCall(*FAdmin, QStringLiteral("GetppJournalPSumma"), {I(9611)});
    EXPECT_TRUE(a.Ok) << a.Error.toStdString();
    a = test::RpcCall(*FClerk, QStringLiteral("IsDolg"), ArgsOf({"IsDolg", {{"ObjID", I(9602)}}}));
    EXPECT_FALSE(IsRightsRefusal(a)) << a.Error.toStdString();
    // ivanova changes her own premises: the right of the record's register is hers
    a = test::RpcCall(*FClerk, QStringLiteral("ChangeBuild"), {I(9602), I(9603)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(V("select Build_ID from Appart where ID = 9602"), "9603");
    // given the run's right in register 200, she runs it there and in no other register
    test::PgExec(Raw.get(), R"(
        insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpOper_ID, WithBase) values
          (19601, 19601, null, 'Начисление', 'Reestr200CP', 200, 15312, 0);
        insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
          (19601, 3, 19601, 0, 'N', 0, 1, now());)");
    const TRpcAnswer own = test::RpcCall(*FClerk, QStringLiteral("UAutoNachCP"), ArgsOf({"UAutoNachCP", {{"Reestr", I(200)}}}));
    EXPECT_FALSE(IsRightsRefusal(own)) << own.Error.toStdString();
    const TRpcAnswer other = test::RpcCall(*FClerk, QStringLiteral("UAutoNachCP"), ArgsOf({"UAutoNachCP", {{"Reestr", I(210)}}}));
    EXPECT_TRUE(IsRightsRefusal(other)) << other.Error.toStdString();
    // given the flats' archive state (a state change to 3), she sends a flat's parts to the archive, and
    // changes nothing else of it
    test::PgExec(Raw.get(), R"(
        insert into AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpOper_ID, WithBase) values
          (19602, 19602, null, 'В архив', 'Reestr1State3', 1, 3, 1);
        insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) values
          (19602, 3, 19602, 0, 'N', 1, 1, now());)");
    a = test::RpcCall(*FClerk, QStringLiteral("SendSubObjToArh"), {I(9601)});
    EXPECT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_TRUE(IsRightsRefusal(test::RpcCall(*FClerk, QStringLiteral("ChangeBuild"), {I(9601), I(9603)})));
}

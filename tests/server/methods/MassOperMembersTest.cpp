// The steps of mass operations called as the client calls them: one procedure for one object in a
// transaction of its own, the status and text handed back, failures rolled back or turned into a
// status, parameters named as the procedure names them; and the journal record of a run.
#include "LeaseModule.h"

using namespace ormel;
using namespace ormel::test;

namespace {

constexpr const char* kFixture = R"(
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name, IsNoReg) values
      (9101, 9101, 2, 1, 1, 'a', 'a', 'N'), (9102, 9102, 2, 1, 1, 'b', 'b', 'N');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel) values (9301, 9102, 500, 3, '2020-01-01', 'N');
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
    create function public.massopertestfail(v_userid integer, v_spmassoper_id integer, v_massoper_id integer,
        v_opertype integer, v_key_id integer, inout v_spoperstatus_id integer, inout v_resstr varchar)
      language plpgsql as $$
    begin
      perform SetMassOperProtocol(v_key_id, 2, 0, v_massoper_id, 'x', null);
      raise exception 'Шаг не выполнен';
    end $$;
    create function public.massopertestwarn(v_userid integer, v_spmassoper_id integer, v_massoper_id integer,
        v_opertype integer, v_key_id integer, inout v_spoperstatus_id integer, inout v_resstr varchar)
      language plpgsql as $$
    begin
      update Appart set Prim = 'warned by ' || v_userid where ID = v_key_id;
      v_spoperstatus_id := 1;
      v_resstr := v_resstr || ' и предупреждение';
    end $$;
)";

class MassOperMembers : public LeaseModule {
protected:
    void SetUp() override
    {
        LeaseModule::SetUp();
        Sql(kFixture);
    }
    // status|text of a call that ran, else the error
    std::string Answer(const char* AMember, VariantArray AArgs)
    {
        const rpc::TRpcAnswer a = Call(AMember, std::move(AArgs));
        if (!a.Ok)
            return "error:" + a.Error.toStdString();
        return std::to_string(a.Result.AsInteger()) + "|" + std::to_string(a.OutArgs.at(0).AsInteger()) + "|"
            + a.OutArgs.at(1).AsString().toStdString();
    }
    static VariantArray Nulls(int ACount) { return VariantArray(static_cast<size_t>(ACount), Variant::Null()); }
    static VariantArray Join(std::initializer_list<VariantArray> AParts)
    {
        VariantArray all;
        for (const VariantArray& p : AParts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    }
    static VariantArray WithoutParams(const char* AProc, int32_t AKey, int32_t AUser = 1)
    {
        return {
            Variant(AUser), Variant(2), Variant(9000), Variant(AProc), Variant(1), Variant(AKey), Variant(0), Variant("было")};
    }
};

} // namespace

TEST_F(MassOperMembers, AStepHandsBackWhatTheProcedureSetAndCommits)
{
    EXPECT_EQ(Answer("MassOperWithoutParams", WithoutParams("massopertestwarn", 9101)), "0|1|было и предупреждение");
    EXPECT_EQ(V("select Prim from Appart where ID = 9101"), "warned by 1");
    // the state change of the frame, its document block and the renamed state parameter
    EXPECT_EQ(Answer("MassOperChangeState",
                  Join({{Variant(1), Variant(2), Variant("massoperchangestate"), Variant(1), Variant(9101), Variant(1),
                            Variant(3), Variant(TDateTime::EncodeDate(2026, 5, 4)), Variant(7), Variant("N-1")},
                      Nulls(13), {Variant(9000), Variant(5), Variant("")}})),
        "0|0|Операция выполнена!");
    EXPECT_EQ(V("select SpState_ID || '|' || EndDat::date from Appart where ID = 9101"), "3|2026-05-04");
}

TEST_F(MassOperMembers, AFailingProcedureLeavesNothingAndTheClientGetsItsMessage)
{
    const std::string a = Answer("MassOperWithoutParams", WithoutParams("massopertestfail", 9101));
    EXPECT_NE(a.find("Шаг не выполнен"), std::string::npos) << a;
    EXPECT_EQ(V("select count(*) from MassOperProtocol where MassOper_ID = 9000"), "0");
    // a procedure lacking a parameter the member sets
    EXPECT_EQ(Answer("MassOperChecks",
                  {Variant(1), Variant(2), Variant("massoperdelobjland"), Variant(1), Variant(9101), Variant(1), Variant::Null(),
                      Variant("N"), Variant(9000), Variant(0), Variant("")}),
        "error:Parameter '@SpCheckName_ID' not found");
    EXPECT_EQ(Answer("MassOperWithoutParams", WithoutParams("no_such_procedure", 9101))
                  .rfind("error:Ошибка создания хранимой процедуры", 0),
        0u);
}

TEST_F(MassOperMembers, ATransactionLeftOpenIsCommittedFirstAndTheSessionsUserActs)
{
    auto& db = DM->OrmelDB().SqlConnection();
    db.StartTransaction();
    db.Execute(QStringLiteral("update Appart set Name = 'left open' where ID = 9102"));
    // the client names a user without rights; the step runs for the session's user
    EXPECT_EQ(Answer("MassOperWithoutParams", WithoutParams("massopertestwarn", 9101, 950)), "0|1|было и предупреждение");
    EXPECT_FALSE(db.InTransaction());
    EXPECT_EQ(V("select Name from Appart where ID = 9102"), "left open");
    EXPECT_EQ(V("select Prim from Appart where ID = 9101"), "warned by 1");
}

TEST_F(MassOperMembers, ARegisterNumberStepTurnsFailuresIntoItsStatus)
{
    const VariantArray args = Join({{Variant(1), Variant(2), Variant("no_such_procedure"), Variant(1), Variant(9101), Variant(1),
                                        Variant("Y"), Variant(0), Variant::Null(), Variant::Null()},
        Nulls(14), {Variant(9000), Variant(0), Variant("")}});
    const std::string a = Answer("MassOperGetReestrNumber", args);
    EXPECT_EQ(a.rfind("0|2|Ошибка на сервере приложения!\r\nОшибка создания хранимой процедуры", 0), 0u) << a;
    VariantArray real = args;
    real[2] = Variant("massopergetreestrnumber");
    EXPECT_EQ(Answer("MassOperGetReestrNumber", real).rfind("0|2|", 0), 0u);
}

TEST_F(MassOperMembers, OwnersChangeOwnerAndDocumentsReachTheirParameters)
{
    // no @OperType for the owners step
    EXPECT_EQ(
        Answer("MassOperOwners",
            Join({{Variant(1), Variant(7), Variant(9000), Variant("massoperowners"), Variant(1), Variant(9102), Variant(600),
                      Variant(TDateTime::EncodeDate(2026, 3, 1)), Variant(3), Variant::Null(), Variant::Null()},
                Nulls(28), {Variant(5), Variant("")}})),
        "0|0|Операция выполнена!");
    // the fixed procedure, a share as floating point
    EXPECT_EQ(Answer("ChangeOwner",
                  Join({{Variant(1), Variant(1), Variant(1), Variant(9102), Variant(700), Variant(3), Variant(1.0), Variant(3.0),
                            Variant(TDateTime::EncodeDate(2026, 4, 1)), Variant::Null()},
                      Nulls(14), {Variant(0), Variant("")}})),
        "0|0|Операция выполнена!");
    EXPECT_EQ(V("select string_agg(SpOwner_ID || ':' || BegDat::date || ':' || coalesce(EndDat::date::text, '-') || ':' ||"
                " coalesce(Dolja_Down::text, '-'), ' ' order by BegDat) from Owners where Key_ID = 9102"),
        "500:2020-01-01:2026-02-28:- 600:2026-03-01:2026-03-31:- 700:2026-04-01:-:3.0000");
    // the document's name goes to @Name
    EXPECT_EQ(Answer("MassOperDocsTable",
                  Join({{Variant(1), Variant(3), Variant("massoperadddoctoobject"), Variant(1), Variant(1), Variant(1),
                            Variant(9101), Variant("D-1"), Variant::Null(), Variant::Null(), Variant::Null(), Variant("Акт")},
                      Nulls(9), {Variant(""), Variant(9000), Variant(0), Variant("")}})),
        "0|0|Операция выполнена!");
    EXPECT_EQ(V("select Name from Docs where Key_ID = 9101 and NDoc = 'D-1'"), "Акт");
}

TEST_F(MassOperMembers, TheJournalOfARunKeepsTheChosenDateToTheMinute)
{
    const rpc::TRpcAnswer none = Call("MassOperInsert", {Variant(2), Variant(TDateTime())});
    ASSERT_TRUE(none.Ok) << none.Error.toStdString();
    EXPECT_EQ(V("select SpMassOper_ID || '|' || User_id || '|' || coalesce(dat::text, 'null') || '|' || (datoper = LastAccess)"
                " from MassOper where ID = "
                  + std::to_string(none.Result.AsInteger())),
        "2|1|null|true");
    const rpc::TRpcAnswer dated
        = Call("MassOperInsert", {Variant(2), Variant(TDateTime::EncodeDateTime(2020, 3, 17, 14, 35, 50))});
    ASSERT_TRUE(dated.Ok);
    EXPECT_EQ(V("select dat from MassOper where ID = " + std::to_string(dated.Result.AsInteger())), "2020-03-17 14:35:00");
}

TEST_F(MassOperMembers, ServiceRunsHandBackTheirValuesOrTheirErrors)
{
    // a closed period: the text comes back, nothing is booked
    Sql("insert into BuhBlock (ID, SpKBK_ID, Dat) values (9001, 3, '2026-06-30')");
    const rpc::TRpcAnswer future = Call("BuhFutureSum",
        {Variant(TDateTime::EncodeDate(2026, 4, 15)), Variant(0), Variant("N"), Variant("N"), Variant("N"), Variant("")});
    ASSERT_TRUE(future.Ok) << future.Error.toStdString();
    EXPECT_EQ(future.Result.AsInteger(), 0);
    EXPECT_EQ(future.OutArgs.at(0).AsString().toStdString().rfind("Проводки не удалось сформировать", 0), 0u);

    // the import: its result code is the result; an unknown plot is named
    const rpc::TRpcAnswer import = Call("ImportRosReestrLandDataIntoObj",
        {Variant(1), Variant(";S;"), Variant(TDateTime::EncodeDate(1800, 1, 1)), Variant(10), Variant::Null(), Variant::Null(),
            Variant::Null(), Variant::Null(), Variant(""), Variant("")});
    ASSERT_TRUE(import.Ok) << import.Error.toStdString();
    EXPECT_EQ(import.Result.AsInteger(), 3);
    EXPECT_EQ(import.OutArgs.at(0).AsString(), QStringLiteral("Объект с кодом \"1\" не найден!"));

    // the queue renumbering reports its own refusal; its success flag is the result
    const rpc::TRpcAnswer renum = Call("ReNumCMC",
        {Variant(99999), Variant(0), Variant(950), Variant(0), Variant(0), Variant(""), Variant(""), Variant(0), Variant(0),
            Variant("")});
    ASSERT_TRUE(renum.Ok) << renum.Error.toStdString();
    EXPECT_EQ(renum.Result.AsInteger(), 0);
    EXPECT_EQ(renum.OutArgs.at(2).AsString(), QStringLiteral("Не определен вид очереди!"));

    // a failure of a run that reports errors as text becomes its error text
    Sql("alter function GetPossibleCreditSum(integer, timestamp, integer, numeric, varchar, varchar, varchar) rename to"
        " GetPossibleCreditSum_away");
    const rpc::TRpcAnswer credit = Call("GetPossibleCreditSum",
        {Variant(1), Variant(TDateTime::EncodeDate(2026, 1, 1)), Variant(0), Variant(0.0), Variant(""), Variant(""),
            Variant("")});
    ASSERT_TRUE(credit.Ok) << credit.Error.toStdString();
    EXPECT_EQ(credit.Result.AsInteger(), 1);
    EXPECT_EQ(credit.OutArgs.at(2).AsString().toStdString().rfind("Ошибка создания хранимой процедуры", 0), 0u);
}

TEST_F(MassOperMembers, AnyProcedureByNameWithItsParametersAndOutputs)
{
    // several names take the array's values in order; the named outputs come back as an array
    const rpc::TRpcAnswer a = Call("ExecStoredProc",
        {Variant("massoperisnoreg"), Variant("v_userid;v_spmassoper_id;v_massoper_id;v_opertype;v_key_id;v_val"),
            Variant(VariantArray {Variant(1), Variant(2), Variant(9000), Variant(1), Variant(9101), Variant("Y")}),
            Variant("v_spoperstatus_id;v_resstr")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    ASSERT_TRUE(a.Result.IsArray());
    EXPECT_EQ(a.Result.AsArray().at(0).AsInteger(), 0);
    EXPECT_EQ(a.Result.AsArray().at(1).AsString(), QStringLiteral("Операция выполнена!"));
    EXPECT_EQ(V("select IsNoReg from Appart where ID = 9101"), "Y");
    // one name takes the value whole; no outputs asked: null
    const rpc::TRpcAnswer one
        = Call("ExecStoredProc", {Variant("SendSubObjToArh"), Variant("v_objid"), Variant(9101), Variant("")});
    ASSERT_TRUE(one.Ok) << one.Error.toStdString();
    EXPECT_TRUE(one.Result.IsNull());
    struct Refusal {
        VariantArray Args;
        const char* Error;
    };
    const std::vector<Refusal> refusals = {
        {{Variant(""), Variant("v_objid"), Variant(1), Variant("")}, "Параметры для процедуры переданы не верно"},
        {{Variant("SendSubObjToArh"), Variant("v_objid;v_x"), Variant(1), Variant("")},
            "Значение в  \"ParamValues\" должно быть массивом"},
        {{Variant("SendSubObjToArh"), Variant("v_objid;v_x"), Variant(VariantArray {Variant(1), Variant(2), Variant(3)}),
             Variant("")},
            "Количество параметров не соответсвует количеству значений для параметров"},
        {{Variant("SendSubObjToArh"), Variant("v_nothing"), Variant(1), Variant("")}, "Parameter 'v_nothing' not found"},
        {{Variant("pg_catalog.pg_read_file"), Variant("filename"), Variant("/etc/passwd"), Variant("")},
            "Недопустимое имя процедуры: pg_catalog.pg_read_file"},
    };
    for (const Refusal& r : refusals) {
        const rpc::TRpcAnswer e = Call("ExecStoredProc", r.Args);
        EXPECT_FALSE(e.Ok);
        EXPECT_EQ(e.Error.toStdString(), r.Error);
    }
}

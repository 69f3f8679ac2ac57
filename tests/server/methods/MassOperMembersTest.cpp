// The steps of mass operations called as the client calls them: one procedure for one object in a
// transaction of its own, the status and text handed back, failures rolled back or turned into a
// status, parameters named as the procedure names them; and the journal record of a run.
#include "LeaseModule.h"
#include "ModuleAppServer.h"
#include "db/ClientDataSet.h"
#include "db/Params.h"

using namespace ormel;
using namespace ormel::test;

namespace {

constexpr const char* kFixture = R"(
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name, IsNoReg) values
      (9101, 9101, 2, 1, 1, 'a', 'a', 'N'), (9102, 9102, 2, 1, 1, 'b', 'b', 'N');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel) values (9301, 9102, 500, 3, '2020-01-01', 'N');
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
    insert into SpMassOper (ID, Name, ProcName, SpReestrIDList) values (9001, 'warn', 'massopertestwarn', '1'),
      (9002, 'fail', 'dbo.MassOperTestFail', '1'), (9003, 'checks', 'massoperdelobjland', '1'),
      (9004, 'numbers', 'MassOperGetReestrNumber', '1'), (9005, 'none', 'no_such_procedure', '1'),
      (7, 'owners', 'MassOperOwners', '1');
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
    // the routines of a plug-in, as the administrator lets clients run them
    void Configure(server::TServerSettings& ASettings) override
    {
        ASettings.ClientRoutines = {QStringLiteral("massoperisnoreg"), QStringLiteral("SendSubObjToArh"),
            QStringLiteral("dbo.UnivTestSum"), QStringLiteral("no_such_function")};
    }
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
    static VariantArray WithoutParams(const char* AProc, int32_t AKey, int32_t AUser = 1, int32_t AOper = 9001)
    {
        return {Variant(AUser), Variant(AOper), Variant(9000), Variant(AProc), Variant(1), Variant(AKey), Variant(0),
            Variant("было")};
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
    const std::string a = Answer("MassOperWithoutParams", WithoutParams("massopertestfail", 9101, 1, 9002));
    EXPECT_NE(a.find("Шаг не выполнен"), std::string::npos) << a;
    EXPECT_EQ(V("select count(*) from MassOperProtocol where MassOper_ID = 9000"), "0");
    // a procedure lacking a parameter the member sets
    EXPECT_EQ(Answer("MassOperChecks",
                  {Variant(1), Variant(9003), Variant("massoperdelobjland"), Variant(1), Variant(9101), Variant(1),
                      Variant::Null(), Variant("N"), Variant(9000), Variant(0), Variant("")}),
        "error:Parameter '@SpCheckName_ID' not found");
    EXPECT_EQ(Answer("MassOperWithoutParams", WithoutParams("no_such_procedure", 9101, 1, 9005))
                  .rfind("error:Ошибка создания хранимой процедуры", 0),
        0u);
}

TEST_F(MassOperMembers, AStepRunsOnlyTheProcedureOfItsOperation)
{
    struct Case {
        const char* Proc;
        int32_t Oper;
        bool Runs;
    };
    const Case cases[] = {
        {"massopertestwarn", 9001, true}, {"dbo.MASSOPERTESTWARN", 9001, true},
        {"massopertestwarn", 2, false}, // the row names another procedure
        {"massopertestwarn", 8888, false}, // no row: only the member's own procedure
        {"massoperwithoutparams", 8888, false}, // the member's own, but no operation to ask the rights of
    };
    for (const Case& c : cases) {
        Sql("update Appart set Prim = null where ID = 9101");
        const std::string a = Answer("MassOperWithoutParams", WithoutParams(c.Proc, 9101, 1, c.Oper));
        if (c.Runs)
            EXPECT_EQ(a, "0|1|было и предупреждение") << c.Proc;
        else if (c.Oper == 8888 && std::string(c.Proc) == "massoperwithoutparams")
            EXPECT_EQ(a, "error:Массовая операция с кодом \"8888\" не найдена!");
        else
            EXPECT_EQ(a, std::string("error:Процедура \"") + c.Proc + "\" в БД не найдена!");
        EXPECT_EQ(V("select coalesce(Prim, '-') from Appart where ID = 9101"), c.Runs ? "warned by 1" : "-") << c.Proc;
    }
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
    const VariantArray args = Join({{Variant(1), Variant(9004), Variant("no_such_procedure"), Variant(1), Variant(9101),
                                        Variant(1), Variant("Y"), Variant(0), Variant::Null(), Variant::Null()},
        Nulls(14), {Variant(9000), Variant(0), Variant("")}});
    const std::string a = Answer("MassOperGetReestrNumber", args);
    EXPECT_EQ(a, "0|2|Ошибка на сервере приложения!\r\nПроцедура \"no_such_procedure\" в БД не найдена!");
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
    EXPECT_EQ(credit.OutArgs.at(3).AsString().toStdString().rfind("Ошибка создания хранимой процедуры", 0), 0u);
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
    // the procedure of an operation the administrator set up runs without a setting of its own
    const rpc::TRpcAnswer step = Call("ExecStoredProc",
        {Variant("dbo.MassOperTestWarn"),
            Variant("v_userid;v_spmassoper_id;v_massoper_id;v_opertype;v_key_id;v_spoperstatus_id;v_resstr"),
            Variant(VariantArray {Variant(1), Variant(9001), Variant(9000), Variant(1), Variant(9102), Variant(0), Variant("x")}),
            Variant("v_resstr")});
    ASSERT_TRUE(step.Ok) << step.Error.toStdString();
    EXPECT_EQ(step.Result.AsString(), QStringLiteral("x и предупреждение"));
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
            "Процедура \"pg_catalog.pg_read_file\" не может быть вызвана из программы.\r\nОбратитесь к администратору системы."},
        // a routine of the schema the client may not name: the rights stay with the administration's members
        {{Variant("AdmAddRightForSpID"), Variant("v_user_id"), Variant(950), Variant("")},
            "Процедура \"AdmAddRightForSpID\" не может быть вызвана из программы.\r\nОбратитесь к администратору системы."},
    };
    for (const Refusal& r : refusals) {
        const rpc::TRpcAnswer e = Call("ExecStoredProc", r.Args);
        EXPECT_FALSE(e.Ok);
        EXPECT_EQ(e.Error.toStdString(), r.Error);
    }
}

TEST_F(MassOperMembers, TheUniversalProcedureIsNamedRunThroughItsProviderAndGivesItsValues)
{
    Sql(R"(create function public.univtestsum(v_a integer, v_b numeric default 1) returns numeric
             language sql as $$ select v_a + v_b $$)");
    TModuleAppServer server(*DM);
    auto sp = std::make_unique<db::TClientDataSet>();
    sp->SetRemoteServer(&server);
    sp->SetProviderName(QStringLiteral("UnivarsalStoredProcProv"));
    // a function giving its outputs: the parameters as the database declares them
    ASSERT_TRUE(Call("SetUniversalStoredProcName", {Variant("MassOperIsNoReg")}).Ok);
    EXPECT_TRUE(Call("GetUniversalStoredProcResult", {}).Result.IsNull());
    sp->FetchParams();
    ASSERT_EQ(sp->Params().Count(), 8);
    EXPECT_EQ(sp->Params()[0].Name(), "v_userid");
    EXPECT_EQ(sp->Params().ParamByName("v_resstr").ParamType(), db::ptInputOutput);
    const std::pair<const char*, Variant> values[] = {{"v_userid", Variant(1)}, {"v_spmassoper_id", Variant(2)},
        {"v_massoper_id", Variant(9000)}, {"v_opertype", Variant(1)}, {"v_key_id", Variant(9102)}, {"v_val", Variant("Y")},
        {"v_spoperstatus_id", Variant(0)}, {"v_resstr", Variant("")}};
    for (const auto& [name, value] : values)
        sp->Params().ParamByName(QString::fromLatin1(name)).SetValue(value);
    sp->Execute();
    EXPECT_EQ(sp->Params().ParamByName("v_resstr").Value().AsString(), QStringLiteral("Операция выполнена!"));
    EXPECT_EQ(V("select IsNoReg from Appart where ID = 9102"), "Y");
    EXPECT_TRUE(Call("GetUniversalStoredProcResult", {}).Result.IsNull());

    // a function giving one value: its result parameter, a floating-point value taken exactly
    ASSERT_TRUE(Call("SetUniversalStoredProcName", {Variant("dbo.UnivTestSum")}).Ok);
    EXPECT_TRUE(Call("GetUniversalStoredProcResult", {}).Result.IsNull());
    sp->Params().Clear();
    sp->FetchParams();
    ASSERT_EQ(sp->Params().Count(), 3);
    EXPECT_EQ(sp->Params()[2].ParamType(), db::ptResult);
    sp->Params()[0].SetValue(Variant(2));
    sp->Params()[1].SetValue(Variant(0.1));
    sp->Execute();
    EXPECT_DOUBLE_EQ(Call("GetUniversalStoredProcResult", {}).Result.AsFloat(), 2.1);

    // a name the client may not run, or one it may that the schema lacks, leaves no procedure
    const std::pair<const char*, const char*> refused[] = {{"pg_catalog.pg_read_file", "не может быть вызвана из программы"},
        {"x; drop table Appart", "не может быть вызвана из программы"},
        {"AdmClearRightsForSpID", "не может быть вызвана из программы"},
        {"no_such_function", "Ошибка создания хранимой процедуры"}};
    for (const auto& [name, error] : refused) {
        ASSERT_TRUE(Call("SetUniversalStoredProcName", {Variant("dbo.UnivTestSum")}).Ok);
        const rpc::TRpcAnswer a = Call("SetUniversalStoredProcName", {Variant(name)});
        EXPECT_FALSE(a.Ok) << name;
        EXPECT_TRUE(a.Error.contains(QString::fromUtf8(error))) << a.Error.toStdString();
        sp->Params().Clear();
        sp->FetchParams();
        EXPECT_EQ(sp->Params().Count(), 0);
        EXPECT_THROW(sp->Execute(), std::exception);
    }
    // the provider takes no statement of the client
    sp->SetCommandText(QStringLiteral("select pg_read_file('/etc/passwd')"));
    EXPECT_THROW(sp->Execute(), std::exception);
}

// A session reads a step's declaration once; a routine the administrator declared anew is read again
// when a run begins, and after a step it failed, so the next step calls it as it now stands. (An object's
// key sent as a number does not reach a routine that now takes it as text.)
TEST_F(MassOperMembers, ARoutineDeclaredAnewIsReadAgainAtTheNextRunAndAfterAFailedStep)
{
    const auto declare = [&](const char* AKeyType, const char* APrim) {
        Sql(std::string("drop function public.massopertestwarn; create function public.massopertestwarn(v_userid integer,"
                        " v_spmassoper_id integer, v_massoper_id integer, v_opertype integer, v_key_id ")
            + AKeyType
            + ", inout v_spoperstatus_id integer, inout v_resstr varchar) language plpgsql as $$ begin"
              " update Appart set Prim = '"
            + APrim + "' where ID = v_key_id::integer; v_spoperstatus_id := 0; end $$;");
    };
    const auto step = [&] { return Answer("MassOperWithoutParams", WithoutParams("massopertestwarn", 9101)); };
    const auto newRun = [&] { ASSERT_TRUE(Call("MassOperInsert", {Variant(9001), Variant(TDateTime())}).Ok); };
    ASSERT_EQ(step(), "0|1|было и предупреждение");

    // declared anew between two runs: the next run calls it so at once
    declare("varchar", "второй");
    newRun();
    EXPECT_EQ(step(), "0|0|было");
    EXPECT_EQ(V("select Prim from Appart where ID = 9101"), "второй");

    // declared anew within a run: the step that meets the change fails and changes nothing, the next one runs
    declare("integer", "третий");
    newRun();
    ASSERT_EQ(step(), "0|0|было");
    declare("varchar", "четвертый");
    EXPECT_EQ(step().rfind("error:", 0), 0u);
    EXPECT_EQ(V("select Prim from Appart where ID = 9101"), "третий");
    EXPECT_EQ(step(), "0|0|было");
    EXPECT_EQ(V("select Prim from Appart where ID = 9101"), "четвертый");
}

/*
 * Gives each test a database copy and a server module that is called by member name, the way a
 * request reaches it, but without a network. SetUp prepares the settings, installs the run
 * procedures over a raw connection and then opens the module's session. Calls go through Call into
 * the module's Execute, while V and X go past it over the raw connection, so a test checks what
 * was committed and not what the module reports. The run procedures are steered and observed
 * through their t_run tables.
 */
#pragma once
// A data module with a logged-in session on a copy of the demo database, for the payment members, and
// procedures of the runs' declared signatures that stand in for the database's own: each writes one
// accrual row per contract it is given (t_run_contracts) and answers the success code of t_run_ctl.
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ormel::test {

// A test sets the one row of t_run_ctl: checkcode is handed back as the result, and a non-null
// fail makes t_run_rows raise an error, which also undoes the entry in t_run_calls. With three
// contracts UAutoNachAP writes three rows of 10.01 and reports 30.03. UAutoNachPenja writes rows
// only when v_realnach is 1, and its 0.1 + 0.2 is exact numeric 0.3. The parameter types must
// match the database's procedures, or PostgreSQL adds an overload instead of replacing them.
inline constexpr const char* kRunProcedures = R"(
create table t_run_ctl (checkcode integer, fail text);
insert into t_run_ctl values (1, null);
create table t_run_calls (proc text, args text);
create table t_run_contracts (id integer primary key);
create function core.t_run_rows(v_platoper_id integer, v_reestr integer, v_user_id integer) returns integer
  language plpgsql as $$
declare n integer;
begin
  if (select fail from t_run_ctl) is not null then raise exception '%', (select fail from t_run_ctl); end if;
  insert into UNachPlat (ID, Arenda_ID, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID, UPlatOper_ID, Dat, Summa, User_ID)
  select gen.GetGenValue('UNachPlat'), c.id, v_reestr, 2, 12, v_platoper_id, localtimestamp, 10.01, v_user_id
    from t_run_contracts c;
  get diagnostics n = row_count;
  return n;
end $$;
create or replace function public.UAutoNachAP(v_reestr integer, v_spunpthreme_id integer, v_regim integer, v_forardogid integer,
  v_forarsubjid integer, v_spperiod_id integer, v_endperiod_id integer, v_god integer, v_dat timestamp,
  v_spunpstate_id integer, v_platoper_id integer, v_user_id integer, v_realnach integer, inout v_alldogovors integer,
  inout v_allok integer, inout v_allwarn integer, inout v_allerr integer, inout v_allsum numeric,
  inout v_alldogovorssum numeric, inout v_resstr text, inout v_unachplat_id integer, inout v_unachplat_poolcount integer,
  inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer, v_endgod integer, inout v_checkcode integer,
  v_unachplatlog_session_id integer default null, v_spbase_id integer default null,
  v_forspardogtype_id integer default null) language plpgsql as $$
begin
  insert into t_run_calls values ('UAutoNachAP', concat_ws('|', v_spperiod_id, v_endperiod_id, v_god, v_endgod, v_realnach));
  v_alldogovors := core.t_run_rows(v_platoper_id, v_reestr, v_user_id);
  v_allok := v_alldogovors; v_allsum := v_alldogovors * 10.01; v_alldogovorssum := 7; v_resstr := 'Начислено';
  v_checkcode := (select checkcode from t_run_ctl);
end $$;
create or replace function public.UAutoNachPenja(v_reestr integer, v_regim integer, v_forsubjid integer, v_forarendaid integer,
  v_rdat timestamp, v_platoper_id integer, v_user_id integer, v_realnach integer, inout v_allwork integer,
  inout v_allok integer, inout v_allwarn integer, inout v_allerr integer, inout v_allsubjsum integer,
  inout v_allsum numeric, inout v_rdatsum numeric, inout v_resstr text, v_protocolsession_id integer,
  v_withkbkmanual text, v_manualstartdat timestamp, v_spunpstate_id integer, inout v_allsumpenja numeric,
  inout v_allsumuv numeric, inout v_rdatsumpenja numeric, inout v_rdatsumuv numeric, inout v_unachplat_id integer,
  inout v_unachplat_poolcount integer, inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer,
  v_unachplatlog_session_id integer, inout v_checkcode integer, v_spbase_id integer, v_forspardogtype_id integer)
  language plpgsql as $$
begin
  insert into t_run_calls values ('UAutoNachPenja', concat_ws('|', v_forsubjid, v_forarendaid, v_realnach, v_platoper_id));
  if v_realnach = 1 then
    v_allwork := core.t_run_rows(v_platoper_id, v_reestr, v_user_id);
  end if;
  v_allsum := 0.1 + 0.2; v_rdatsum := 123.45; v_resstr := 'Пени';
  v_checkcode := (select checkcode from t_run_ctl);
end $$;
create or replace function public.UAutoPlatDog(v_reestr integer, v_withokato integer, v_withpropmode integer,
  v_forplatoperid integer, v_forppjournalid integer, v_forsubjid integer, v_platoperid integer, v_user_id integer,
  inout v_allwork integer, inout v_allplat integer, inout v_allsum numeric, inout v_allwarn integer,
  inout v_allerr integer, inout v_resstr text, v_forardogid integer, inout v_unachplat_id integer,
  inout v_unachplat_poolcount integer, inout v_uarprotocol_id integer, inout v_uarprotocol_poolcount integer,
  inout v_checkcode integer) language plpgsql as $$
begin
  insert into t_run_calls values ('UAutoPlatDog', concat_ws('|', v_forppjournalid, v_forardogid, v_allwork));
  v_allplat := core.t_run_rows(v_platoperid, v_reestr, v_user_id);
  v_resstr := 'Распределено';
  v_checkcode := (select checkcode from t_run_ctl);
end $$;
)";

// Members are destroyed in reverse order, so Module, which is given pointers to the managers and
// FMain, stays last, and Raw stays after FDb so that its connection closes before the database
// object goes.
class PaymentModuleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::EnsureCoreApp();
        server::SetWorkLogFolder(FDir.path());
        // libpq takes PGPORT as the default port when a connection names none. The variable
        // belongs to the whole process, so each SetUp overwrites it with the port of its own
        // database.
        qputenv("PGPORT", FDb.Env().Port.toUtf8());
        // Must come before NewSession, whose module reaches these settings through FMain.
        FMain.SetSettings(test::ServerSettingsFor(FDb));
        Raw = FDb.Connect();
        PgExec(Raw.get(), kRunProcedures);
        Module = NewSession();
    }
    // A module of its own session and connection, logged in as the administrator.
    std::unique_ptr<server::TDM> NewSession()
    {
        // The environment holds plain pointers to members of the fixture, so a module must not
        // outlive the test that made it. All sessions of one test share them.
        server::TDMEnvironment e;
        e.Store = &FStore;
        e.Manager = &FManager;
        e.Main = &FMain;
        e.Dispatcher = &Dispatcher();
        auto m = std::make_unique<server::TDM>(e, rpc::TEndpointContext {});
        // The session has to exist before a user is set on it, and the connection is initialised
        // last. The checks are EXPECT because ASSERT returns without a value and does not compile
        // in a function that returns one.
        EXPECT_TRUE(Call(*m, "CreateSession").Ok);
        m->SetLoggedIn(1);
        EXPECT_EQ(Call(*m, "InitConnection", {Variant("pc")}).Result.AsInteger(), 1);
        return m;
    }
    // Ends the session while the managers, the settings and the database are still alive.
    void TearDown() override { Module.reset(); }

    static const rpc::TDispatcher& Dispatcher()
    {
        // Built on first use and then shared by all tests in the process; C++ guarantees that this
        // happens once even if threads arrive together.
        static const std::unique_ptr<rpc::TDispatcher> d = server::BuildServerDispatcher();
        return *d;
    }
    rpc::TRpcAnswer Call(const char* AMember, VariantArray AArgs = {}) { return Call(*Module, AMember, std::move(AArgs)); }
    // Static and given its module explicitly, so threads can each drive a session of their own;
    // the shorter overload uses Module.
    static rpc::TRpcAnswer Call(server::TDM& AModule, const char* AMember, VariantArray AArgs = {})
    {
        rpc::TRpcRequest r;
        r.Member = QLatin1String(AMember);
        r.Args = std::move(AArgs);
        return AModule.Execute(r);
    }
    // Raw is a connection apart from the module's, so it cannot see changes the module has not
    // committed.
    std::string V(const std::string& ASql) { return PgValue(Raw.get(), ASql); }
    void X(const std::string& ASql) { PgExec(Raw.get(), ASql); }

    QTemporaryDir FDir;
    PgTestDatabase FDb;
    // Empty until SetUp connects it; unique_ptr does not call PQfinish on a null pointer.
    PgConn Raw {nullptr, &PQfinish};
    server::TServerMain FMain;
    server::TQDMManager FStore;
    server::TDMManager FManager;
    std::unique_ptr<server::TDM> Module;
};

} // namespace ormel::test

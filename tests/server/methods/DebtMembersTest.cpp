// Debts and totals: the closing marks of a tenant, its contracts and its founder; the balance summary
// whose single failing figure is reported beside the others; the dry penalty run that writes nothing.
#include "PaymentModule.h"

using namespace ormel;
using ormel::test::PaymentModuleTest;

namespace {

// Seed data for the debt tests. Tenant 9701 carries no mark itself but pays under contracts 9801
// and 9802, which are marked, and 9803, which is not. Tenant 9702 has two founders: 9703 with an
// open-ended row, and 9704 whose row ends at current_date - 1, so it is past on whatever day the
// tests run. The balance functions are replaced by stubs whose results reveal their arguments:
// kind 11 without a payer gives -11.01, while payer 9701 would shift that to -9712.01. Kind 12
// raises an error.
constexpr const char* kDebts = R"(
insert into SpDolgReason (ID, Name) values (9501, 'Долг по аренде');
insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, NIsDolg, LIsDolg) values
  (9701, 9701, 'ООО Арендатор', 'ООО Арендатор', 2, 'N', 'N'),
  (9702, 9702, 'ООО Дочка', 'ООО Дочка', 2, 'N', 'N'),
  (9703, 9703, 'АО Учредитель', 'АО Учредитель', 2, 'N', 'Y'),
  (9704, 9704, 'АО Бывший', 'АО Бывший', 2, 'Y', 'Y');
update UrFiz set LDolg_Dat = '2025-02-01', LSpDolgReason_ID = 9501, LDolg_Prim = 'по решению', LDolg_User_ID = 1
 where ID = 9703;
insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat) values
  (9601, 9702, 9703, 10, '2020-01-01', null), (9602, 9702, 9704, 10, '2019-01-01', current_date - 1);
insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, BegDat, IsDolg, Dolg_Dat, Dolg_Prim)
values (9801, 9801, 9801, 0, 2, 'А-1', '2024-01-01', '2024-01-01', 'Y', '2025-03-01', 'долг'),
       (9802, 9802, 9802, 0, 2, 'А-2', '2024-02-01', '2024-02-01', 'Y', '2025-03-02', null),
       (9803, 9803, 9803, 0, 2, 'А-3', '2024-03-01', '2024-03-01', 'N', null, null);
insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, Arenda_ID, BegDat) values
  (9801, 9801, 9701, 1, 9801, '2024-01-01'), (9802, 9802, 9701, 1, 9802, '2024-02-01'),
  (9803, 9803, 9701, 1, 9803, '2024-03-01'), (9804, 9801, 9701, 1, 9801, '2024-06-01');
-- the balance functions as the database will have them, the penalty kind failing
drop function if exists public.UGetDolgOnDat(integer, integer, integer, timestamp, integer, integer);
create function public.UGetDolgOnDat(v_reestr integer, v_subj integer, v_arenda integer, v_dat timestamp, v_kbk integer,
  v_kind integer) returns numeric language plpgsql as $$
begin
  if v_kind = 12 then raise exception 'нет ставки пени'; end if;
  return -(v_kind + 0.01) - coalesce(v_subj, 0);
end $$;
drop function if exists public.UGetPlanArSum(integer, timestamp);
create function public.UGetPlanArSum(v_arenda integer, v_dat timestamp) returns numeric language sql as $$ select 1200.50 $$;
drop function if exists public.UGetPlanArSumForSubj(integer, integer, timestamp);
create function public.UGetPlanArSumForSubj(v_reestr integer, v_subj integer, v_dat timestamp) returns numeric
  language sql as $$ select 99.00 $$;
drop function if exists public.UGetNachForPeriod(integer, integer, integer, timestamp, timestamp, integer, integer);
create function public.UGetNachForPeriod(v_reestr integer, v_subj integer, v_arenda integer, v_from timestamp,
  v_to timestamp, v_kbk integer, v_kind integer) returns numeric language sql as $$ select 300.25 $$;
update SpUNPReestr set AutoNachPenja = 'Y' where ID = 200;
)";

// Adds the debt rows and the balance stubs to the payment fixture, so each test starts from the
// same marks, contracts and founders.
class DebtMembersTest : public PaymentModuleTest {
protected:
    // The base runs first because the script leans on data it does not create itself, such as
    // register 200, which it updates, and user 1, whom it names as the author of a mark.
    void SetUp() override
    {
        PaymentModuleTest::SetUp();
        X(kDebts);
    }
    // The third argument goes in holding a known text and comes back as OutArgs[0], so a test can
    // tell a message written by the member from one left untouched.
    rpc::TRpcAnswer IsDolg(int32_t AObj, int32_t AForLand)
    {
        return Call("IsDolg", {Variant(AObj), Variant(AForLand), Variant("как было")});
    }
};

} // namespace

TEST_F(DebtMembersTest, TheClosingMarksOfATenantItsContractsAndItsFounder)
{
    // With 2 as the second argument the answer is -1 and the text returns exactly as sent, so -1
    // must not be read as "closed" or "not closed".
    rpc::TRpcAnswer a = IsDolg(9701, 2);
    EXPECT_EQ(a.Result.AsInteger(), -1);
    EXPECT_EQ(a.OutArgs[0].AsString(), "как было");

    // Both of the tenant's own flags are 'N', so this 1 comes from its contracts. Contract 9801
    // has two ArSubj rows for the same tenant, 9801 and 9804, yet it must appear once in the list;
    // 9803 is unmarked and stays out.
    a = IsDolg(9701, 0);
    EXPECT_EQ(a.Result.AsInteger(), 1);
    const QString text = a.OutArgs[0].AsString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Арендатор ООО Арендатор \"закрыт\" по причине наличия долга!\r\n Договор(ы) "
                                               "аренды: 9801, 9802\r\nИнформация по договору с кодом 9801:\r\nНомер: А-1 "
                                               "от 01.01.2024\r\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("ДАТА ЗАКРЫТИЯ: 01.03.2025\r\nПричина закрытия: долг\r\n")));

    // not marked itself, its current founder is; the founder whose row ended yesterday is not looked at
    a = IsDolg(9702, 1);
    // The whole text is compared here, so the order of date, reason, note and user is fixed too.
    // The user's name is read from the database because the script stores just the ID, 1.
    EXPECT_EQ(a.Result.AsInteger(), 1);
    EXPECT_EQ(a.OutArgs[0].AsString().toStdString(),
        "Арендатор ООО Дочка \"закрыт\" в связи с \"закрытием\" его УЧРЕДИТЕЛЯ!\r\nУЧРЕДИТЕЛЬ: АО Учредитель\r\nДАТА "
        "ЗАКРЫТИЯ: 01.02.2025\r\nПричина закрытия: Долг по аренде\r\nПримечание: по решению\r\nПользователь: "
            + V("select Name from AdmUsers where ID = 1"));
    // With 0 the founder 9703 does not count, since its NIsDolg is 'N'. Founder 9704 is 'Y' in
    // both flags, so this 0 also proves that an ownership row which ended yesterday is skipped;
    // were it counted, the answer would be 1.
    a = IsDolg(9702, 0);
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // 9704 is marked directly but has no reason, note or date filled in. The text then goes from
    // the closing mark straight to the date label, and the comparison stops there.
    a = IsDolg(9704, 1);
    EXPECT_EQ(a.Result.AsInteger(), 1);
    EXPECT_TRUE(a.OutArgs[0].AsString().startsWith(QStringLiteral("Арендатор АО Бывший \"закрыт\"!\r\nДАТА ЗАКРЫТИЯ: ")));
}

TEST_F(DebtMembersTest, TheSummaryReportsAFailingFigureBesideTheOthers)
{
    // Row counts taken before the call and compared after it, as the penalty figure has to be
    // worked out without storing charges or operations.
    const std::string rows = V("select count(*) from UNachPlat") + "|" + V("select count(*) from UPlatOper");
    // UNPReestr, ArendaID, SubjID, eight sums, WarnMsg, iIsCredit
    VariantArray args {Variant(200), Variant(9801), Variant(9701)};
    // The eight sums fill args[3] to args[10] and come back as OutArgs[0] to OutArgs[7]; the
    // warning text follows as OutArgs[8]. Adding an argument before them would shift the indexes
    // used below.
    for (int i = 0; i < 8; ++i)
        args.push_back(Variant(0.0));
    args.push_back(Variant(""));
    args.push_back(Variant(0));
    X("insert into t_run_contracts values (9801)");
    // With this flag the stub must be called without a payer. If 9701 were passed on, the first
    // figure would be 9712.01 instead of 11.01.
    Module->RequireSession().InDogItogForAllSubj = true; // a contract's totals over all its payers
    const rpc::TRpcAnswer a = Call("GetUNPItog", args);
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 1);
    // The member turns the sign of the stub's balances: kind 11 returns -11.01 and is reported as
    // 11.01, and kinds 10, 13 and 0 follow suit. The second figure belongs to the failing kind 12
    // and stays 0. The 1200.5 comes from UGetPlanArSum; the per-payer variant would have given 99.
    const double expected[] = {11.01, 0, 10.01, 13.01, 0.01, 123.45, 1200.5, 300.25};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a.OutArgs[i].AsFloat(), expected[i]) << i;
    // The failed figure does not fail the call: its heading and the database's own error text both
    // travel in the warning.
    EXPECT_TRUE(a.OutArgs[8].AsString().startsWith(QStringLiteral("Ошибка вычисления сальдо по ПЕНЕ\r\n")))
        << a.OutArgs[8].AsString().toStdString();
    EXPECT_TRUE(a.OutArgs[8].AsString().contains(QStringLiteral("нет ставки пени")));
    // the dry run got the payer as given and wrote nothing
    EXPECT_EQ(V("select args from t_run_calls"), "9701|9801|0|0");
    EXPECT_EQ(V("select count(*) from UNachPlat") + "|" + V("select count(*) from UPlatOper"), rows);
}

TEST_F(DebtMembersTest, TheFinancesOfAContractMoveToANewTenant)
{
    // The three rows differ from the move's target one condition at a time: 9901 matches contract
    // and payer, 9902 has another payer, 9903 another contract. Just 9901 may change hands, which
    // gives "9703,9702,9701".
    X("insert into UNachPlat (ID, Arenda_ID, Subj_ID, SpUNPState_ID, Summa) values (9901, 9801, 9701, 2, 5), "
      "(9902, 9801, 9702, 2, 6), (9903, 9803, 9701, 2, 7)");
    const rpc::TRpcAnswer a = Call("ChangeSubjInUNachPlat",
        {Variant(9801), Variant(2), Variant(9701), Variant(9703), Variant("ООО Арендатор"), Variant("АО Учредитель"),
            Variant("")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    EXPECT_EQ(
        V("select string_agg(Subj_ID::text, ',' order by ID) from UNachPlat where ID between 9901 and 9903"), "9703,9702,9701");
    EXPECT_EQ(V("select Key_ID || '|' || Tables from UserOper order by ID desc limit 1"),
        "9801|Перенос финансовой информации с ООО Арендатор на АО Учредитель");
    // Row 9903 still belongs to 9701 at this point, but it names a contract and does not block the
    // answer 1. Row 9904 has no Arenda_ID, and adding it turns the answer to 0 with an
    // explanation.
    EXPECT_EQ(Call("CanUNPAr", {Variant(9701), Variant("")}).Result.AsInteger(), 1);
    X("insert into UNachPlat (ID, Subj_ID, SpUNPState_ID, Summa) values (9904, 9701, 2, 1)");
    const rpc::TRpcAnswer refused = Call("CanUNPAr", {Variant(9701), Variant("")});
    EXPECT_EQ(refused.Result.AsInteger(), 0);
    EXPECT_FALSE(refused.OutArgs[0].AsString().isEmpty());
}

// The budget-accounting check of a payment register: a register without budget accounting works, one
// with it works once a budget code says from when; an unknown register is an error.
TEST_F(DebtMembersTest, TheBudgetBlockLetsARegisterWorkOnceItIsSetUp)
{
    // The start date is cleared on every budget code, so register 210 has accounting switched on
    // with no date to start from, whatever the seeded data held.
    X("update SpKBK set BuhStartDat = null; update SpUNPReestr set BuhEnabled = 'Y' where ID = 210");
    const auto check = [&](int32_t AReestr) { return Call("CheckBuhEnabled", {Variant(AReestr), Variant(""), Variant("")}); };
    const rpc::TRpcAnswer off = check(200);
    ASSERT_TRUE(off.Ok) << off.Error.toStdString();
    EXPECT_EQ(off.Result.AsInteger(), 1);
    EXPECT_EQ(off.OutArgs[0].AsString(), "");
    EXPECT_EQ(off.OutArgs[1].AsString(), "");
    // Result 0 is shared by two situations, told apart by the texts: a register not yet set up
    // fills the first and leaves the second empty, while an unknown register fills the second.
    const rpc::TRpcAnswer bare = check(210);
    EXPECT_EQ(bare.Result.AsInteger(), 0);
    EXPECT_TRUE(bare.OutArgs[0].AsString().startsWith(
        QStringLiteral("Для журнала включен бюджетный учет, но ни для одного КБК не задана дата включения")))
        << bare.OutArgs[0].AsString().toStdString();
    EXPECT_EQ(bare.OutArgs[1].AsString(), "");
    // One dated code is enough to let the register work. The code with ID 0 is passed over when
    // picking it.
    X("update SpKBK set BuhStartDat = '2024-01-01' where ID = (select min(ID) from SpKBK where ID <> 0)");
    EXPECT_EQ(check(210).Result.AsInteger(), 1);
    const rpc::TRpcAnswer unknown = check(9999);
    EXPECT_EQ(unknown.Result.AsInteger(), 0);
    EXPECT_EQ(unknown.OutArgs[1].AsString(), QStringLiteral("Журнал начислений и платежей с кодом 9999 не найден!"));
}

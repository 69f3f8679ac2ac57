// Land plots of a period offered to the families of the large-family queue: the proposed pairs one to
// one and by sessions, and the step that records them as consideration stages.
#include "StepCalls.h"

using namespace ormel::test;

namespace {

// Queue 190: families 9101..9105 with numbers 5, 3, 1, 4, 2; plots 9301..9303 of period 9801 with
// cadastral numbers 6144:c, 6144:a, 6144:b (the demo's families leave the queue); period 9802 has no plots. A session takes 2
// families beyond the plots.
constexpr const char* kFixture = R"(
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
    update CitizensManyChildren set SpCMCKind_ID = null where SpCMCKind_ID = 190;
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 1, 1);
    insert into SpClassification (ID, Name, SpClassificationCategory_ID) values (9801, 'I квартал 2026', 3),
      (9802, 'II квартал 2026', 3);
    insert into UrFiz (ID, Main_ID, Name, FullName) values (9201, 9201, 'Семья 1', 'Семья 1'), (9202, 9202, 'Семья 2', 'Семья 2'),
      (9203, 9203, 'Семья 3', 'Семья 3'), (9204, 9204, 'Семья 4', 'Семья 4'), (9205, 9205, 'Семья 5', 'Семья 5');
    insert into CitizensManyChildren (ID, SpCMCKind_ID, UrFiz_ID, Number, SpState_ID) values (9101, 190, 9201, 5, 2),
      (9102, 190, 9202, 3, 2), (9103, 190, 9203, 1, 2), (9104, 190, 9204, 4, 2), (9105, 190, 9205, 2, 2);
    insert into SpKvartal (ID, Name, Area) values (9701, '44', '61');
    insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, SpKvartal_ID, KNum) values (9301, 9301, 2, 5, 1, 9701, 'c'),
      (9302, 9302, 2, 5, 1, 9701, 'a'), (9303, 9303, 2, 5, 1, 9701, 'b');
    insert into Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID) values
      (9401, 9301, 3, 9801), (9402, 9302, 3, 9801), (9403, 9303, 3, 9801);
    delete from Const where WorkName in ('CMCCountSubj', 'CMCStageDays');
    insert into Const (ID, Name, WorkName, Val) values (9501, 'CMCCountSubj', 'CMCCountSubj', '2'),
      (9502, 'CMCStageDays', 'CMCStageDays', '30');
)";

// The first argument is the acting user, which the rights tests replace with 950, 951 and 952.
// Then come the mass operation 9000 whose protocol the tests read, the queue 190, the period 9801
// and the date on which the recorded stages begin.
constexpr const char* kStep = "massoperdistributionobjcmc(1, 1, 9000, 12, 190, 9801, '2026-05-01', null, null, null,"
                              " null, null, null, null, null, null, null, null, null, null, null, 5, 'before')";

// The connection and the rows of kFixture are shared by the suite, and the fixture leaves the
// CMCOneMany constant alone, so each test calls Way first to choose how plots are distributed.
class CmcDistribution : public RolledBack<StepCallSuite> {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // 'Y' pairs plots and families one to one, 'N' distributes by sessions. This is an update, not
    // an insert: it relies on the CMCOneMany row being there already, and without that row it
    // would change nothing and raise no error.
    static void Way(const char* AValue)
    {
        PgExec(Conn->get(), std::string("update Const set Val = '") + AValue + "' where WorkName = 'CMCOneMany'");
    }
    // Lists the offer as plot:cadastral number:family:queue number:name, with pairs parted by
    // spaces. A family without a plot needs the '-' of coalesce: a null would turn its whole entry
    // null, and string_agg would drop it unseen. The outer coalesce makes an empty offer an empty
    // string. The aggregate has no order by, so the expected texts also depend on the order in
    // which DistributionObjCMC returns its rows.
    static std::string Pairs(const char* APeriod = "9801")
    {
        return V(std::string(
                     "select coalesce(string_agg(coalesce(Obj_ID::text, '-') || ':' || coalesce(FullKNum, '-') || ':' || CMC_ID"
                     " || ':' || CMCNumber || ':' || ApplicantName, ' '), '') from DistributionObjCMC(190, ")
            + APeriod + ", '2026-05-01')");
    }
};

} // namespace

// Plots go by cadastral number and families by queue number, not by ID: a, b, c are 9302, 9303,
// 9301, and numbers 1, 2, 3 are 9103, 9105, 9102. With three plots, numbers 4 and 5 get no offer.
TEST_F(CmcDistribution, OneToOneOffersThePlotsToTheSmallestNumbers)
{
    Way("Y");
    EXPECT_EQ(Pairs(), "9302:6144:a:9103:1:Семья 3 9303:6144:b:9105:2:Семья 5 9301:6144:c:9102:3:Семья 2");
    EXPECT_EQ(Step(kStep), "0|Операция выполнена!");
    // The same three pairs, now sorted by family ID. One to one, a stage names its plot and stays
    // open, without an end date.
    EXPECT_EQ(V("select string_agg(s.Key_ID || ':' || s.Obj_ID || ':' || s.BegDat::date || ':' || coalesce(s.EndDat::text, '-'),"
                " ' ' order by s.Key_ID) from CMCStage s where s.Key_ID between 9101 and 9105"),
        "9102:9301:2026-05-01:- 9103:9302:2026-05-01:- 9105:9303:2026-05-01:-");
    // Here the protocol is keyed by plot; by sessions it is keyed by family.
    EXPECT_EQ(V("select string_agg(Key_ID || ':' || SpOperStatus_ID, ' ' order by Key_ID) from MassOperProtocol where "
                "MassOper_ID = 9000"),
        "9301:0 9302:0 9303:0");
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID between 9301 and 9303 and Oper_ID = 400"), "3");
    // the plots are under consideration now
    EXPECT_EQ(Pairs(), "");
    // a consideration that ended without a result frees the plot
    PgExec(Conn->get(), "update CMCStage set EndDat = '2026-04-30', BegDat = '2026-04-01' where Obj_ID = 9301");
    // The stage now ends on 2026-04-30, a day before the date Pairs asks about. The freed plot
    // goes to number 4, not back to family 9102, whose consideration of it has ended.
    EXPECT_EQ(Pairs(), "9301:6144:c:9104:4:Семья 4");
}

TEST_F(CmcDistribution, AMemberWithALaterConsiderationIsSkippedWithARemark)
{
    Way("Y");
    // Family 9103 has number 1 and so is paired with plot 9302. Its stage starts a month after the
    // step's date and names no plot, so all three plots are still free.
    PgExec(Conn->get(), "insert into CMCStage (ID, Key_ID, SpCMCStage_ID, BegDat) values (9601, 9103, 1, '2026-06-01')");
    EXPECT_EQ(Step(kStep), "1|Операция выполнена! Имеются замечания");
    // The remark stands on the plot's protocol row, since the pairing is one to one.
    EXPECT_EQ(V("select SpOperStatus_ID || '|' || Prim from MassOperProtocol where Key_ID = 9302"),
        "2|Имеется этап \"Рассмотрение варианта\" дата начала которого позже либо равна указанной!");
    // The stage inserted above plus the two of the other pairs: one refused pair does not stop the
    // rest.
    EXPECT_EQ(V("select count(*) from CMCStage where Key_ID between 9101 and 9105"), "3");
}

// Three plots plus the 2 of CMCCountSubj make five families, so numbers 4 and 5 are listed too,
// with no plot against them.
TEST_F(CmcDistribution, ASessionTakesThePlotsAndMoreFamilies)
{
    Way("N");
    EXPECT_EQ(Pairs(),
        "9302:6144:a:9103:1:Семья 3 9303:6144:b:9105:2:Семья 5 9301:6144:c:9102:3:Семья 2 -:-:9104:4:Семья 4 -:-:9101:5:Семья 1");
    EXPECT_EQ(Pairs("9802"), "");
    EXPECT_EQ(Step(kStep), "0|Операция выполнена!");
    // The session takes its name from the period's and ends 30 days after it begins, as
    // CMCStageDays says: 2026-05-01 gives 2026-05-31. It holds 3 plots and 5 families, and the 5
    // stages share its end date but name no plot, as a session does not tie a family to one.
    EXPECT_EQ(V("select s.Name || '|' || s.BegDate::date || '|' || s.EndDate::date || '|' || (select count(*) from CMCObj o where"
                " o.CMCSession_ID = s.ID) || '|' || (select count(*) from CMCSubj m where m.CMCSession_ID = s.ID) || '|' ||"
                " (select count(*) from CMCStage t where t.CMCSession_ID = s.ID and t.EndDat = '2026-05-31' and t.Obj_ID is null)"
                " from CMCSession s where s.SpClassification_ID = 9801"),
        "Распределение ЗУ за I квартал 2026|2026-05-01|2026-05-31|3|5|5");
    EXPECT_EQ(V("select count(*) from MassOperProtocol where MassOper_ID = 9000 and Key_ID between 9101 and 9105"), "5");
    // the session is listed again as it is
    EXPECT_EQ(Pairs(),
        "9302:6144:a:9103:1:Семья 3 9303:6144:b:9105:2:Семья 5 9301:6144:c:9102:3:Семья 2 -:-:9104:4:Семья 4 -:-:9101:5:Семья 1");
    // a period without plots makes no session
    EXPECT_EQ(Step("massoperdistributionobjcmc(1, 1, 9000, 12, 190, 9802, '2026-05-01', null, null, null, null, null, null,"
                   " null, null, null, null, null, null, null, null, 5, 'before')"),
        "0|Операция выполнена!");
    // The step still answers 0 for such a period, so only this count shows that nothing was made.
    EXPECT_EQ(V("select count(*) from CMCSession where SpClassification_ID = 9802"), "0");
}

TEST_F(CmcDistribution, RefusalsOfTheWholeStepWriteNothing)
{
    Way("Y");
    // User 950 is no grand admin and is given no rights in the fixture. The last query adds two
    // counts, neither of which can be negative, so a sum of 0 proves that both protocol and stages
    // are empty.
    RunCalls({
        {"massoperdistributionobjcmc(1, 1, 9000, 12, null, 9801, '2026-05-01', null, null, null, null, null, null, null, null,"
         " null, null, null, null, null, null, 5, 'before')",
            "2|Вид очереди не указан!", "", ""},
        {"massoperdistributionobjcmc(1, 1, 9000, 12, 190, null, '2026-05-01', null, null, null, null, null, null, null, null,"
         " null, null, null, null, null, null, 5, 'before')",
            "2|Квартал не указан!", "", ""},
        {"massoperdistributionobjcmc(950, 1, 9000, 12, 190, 9801, '2026-05-01', null, null, null, null, null, null, null, null,"
         " null, null, null, null, null, null, 5, 'before')",
            "2|Отсутствует право на редактирование карточки заявителя, участника очереди!",
            "select (select count(*) from MassOperProtocol where MassOper_ID = 9000) + (select count(*) from CMCStage"
            " where Key_ID between 9101 and 9105)",
            "0"},
    });
}

// The right is asked of the queue's own register: a clerk who may change the cards of queue 190 distributes them,
// one who may change another register's cards is refused and nothing is written.
TEST_F(CmcDistribution, TheQueueCardsRightIsAskedOfTheQueuesOwnRegister)
{
    Way("Y");
    // the other tests' stages are put aside for this one
    PgExec(Conn->get(), R"(
        delete from CMCStage where Key_ID between 9101 and 9105;
        insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (951, 'u951', 'Y', 'N'), (952, 'u952', 'Y', 'N');
        insert into AdmSpUserRights (ID, Main_ID, Name, SpReestr_ID, AdmSpMainOper_ID, SpState_ID)
          values (9851, 9851, 'queue 190 edit', 190, 2, 2), (9852, 9852, 'premises edit', 2, 2, 2);
        insert into AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, SpBase_ID, Sp_ID, IsDeny, IsDel)
          values (9851, 951, 9851, 1, 0, 'N', 'N'), (9852, 952, 9852, 1, 0, 'N', 'N');
    )");
    // Only the user differs between the two calls, so a different answer can come only from the
    // rights.
    const auto call = [](const char* AUser) {
        return std::string("massoperdistributionobjcmc(") + AUser
            + ", 1, 9000, 12, 190, 9801, '2026-05-01', null, null, null, null, null, null, null, null, null, null, null, null,"
              " null, null, 5, 'before')";
    };
    // The refused clerk is listed first: a count of 0 could not hold once 951 has written the
    // three stages, one for each plot.
    RunCalls({
        {call("952"), "2|Отсутствует право на редактирование карточки заявителя, участника очереди!",
            "select count(*) from CMCStage where Key_ID between 9101 and 9105", "0"},
        {call("951"), "0|Операция выполнена!", "select count(*) from CMCStage where Key_ID between 9101 and 9105", "3"},
    });
}

// The due reminders of land-control stages: which rule of each kind is picked for a stage, who gets
// it, the default texts and the marks of reminders already read.
#include "FixtureSuite.h"

using namespace ormel::test;

namespace {

// Stage 9811 began six days ago, its kind 9901 has a term of ten days; 9812 has a result. Rules of
// kind 9901: after the start on days 3, 5 and 7 and before the end on days 5 and 2 for the executor
// (user 1); one after the start on day 0 for the users listed (user 950).
constexpr const char* kFixture = R"(
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
    insert into zkSpEtap (ID, Name, TermExecution) values (9901, 'Проверка', 10);
    insert into zkMain (ID, BegDat, Kurator_ID) values (9801, current_date - 20, 1);
    insert into zkEtap (ID, zkMain_ID, zkSpEtap_ID, BegDat, Executor_ID, zkSpEtapResult_ID) values
      (9811, 9801, 9901, current_date - 6, 1, null), (9812, 9801, 9901, current_date - 6, 1, 1);
    insert into zkSpEtapReminder (ID, zkSpEtap_ID, Day, ReminderConditionType, Message, RecipientIsExecutor,
                                  RecipientIsCurator, RecipientIsInspector, RecipientIsUsersList) values
      (9921, 9901, 3, 1, ' ', true, false, false, false),
      (9922, 9901, 5, 1, 'Пора: [Наименование этапа]', true, false, false, false),
      (9923, 9901, 7, 1, null, true, false, false, false),
      (9924, 9901, 5, 2, null, true, false, false, false),
      (9925, 9901, 2, 2, null, true, false, false, false),
      (9926, 9901, 0, 1, null, false, false, false, true);
    insert into zkSpEtapReminderRUL (ID, zkSpEtapReminder_ID, AdmUsers_ID) values (9931, 9926, 950);
)";

class LandControlReminders : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Reminders(int AUser)
    {
        return V("select coalesce(string_agg(ID || ':' || EtapID || ':' || SpReminderID || ':' || Message || ':'"
                 " || coalesce((EtapRequiredEndDat::date - current_date)::text, '-'), ' | ' order by ID), '')"
                 " from zkUserEtapReminders("
            + std::to_string(AUser) + ", 1, 2)");
    }
};

} // namespace

TEST_F(LandControlReminders, EachKindPicksOneRuleForTheUsersItNames)
{
    // after the start: the largest day reached (5, not 3 or 7); before the end: the only one reached
    EXPECT_EQ(Reminders(1), "1:9811:9922:Пора: \"Проверка\":4 | 2:9811:9924:До завершения этапа \"Проверка\" осталось 4 дн.!:4");
    EXPECT_EQ(Reminders(950), "1:9811:9926:Этап \"Проверка\" не завершен!:4");
    EXPECT_EQ(Reminders(2), "");
    // a stage with a result, or of a finished inspection, reminds nobody
    PgExec(Conn->get(), "update zkMain set EndDat = current_date where ID = 9801");
    EXPECT_EQ(Reminders(1), "");
    PgExec(Conn->get(), "update zkMain set EndDat = null where ID = 9801");
}

TEST_F(LandControlReminders, AReminderReadIsDroppedAndNotReplaced)
{
    PgExec(Conn->get(),
        "insert into zkUserEtapReminderRead (ID, AdmUsers_ID, zkEtap_ID, zkSpEtapReminder_ID) values"
        " (9941, 1, 9811, 9922)");
    EXPECT_EQ(Reminders(1), "1:9811:9924:До завершения этапа \"Проверка\" осталось 4 дн.!:4");
    PgExec(Conn->get(), "delete from zkUserEtapReminderRead where ID = 9941");
}

TEST_F(LandControlReminders, ABeforeTheEndRuleNeedsATermOfExecution)
{
    // without a term (0 or none) the rule "before the end" is never due; the rule "after the start" still is
    for (const char* term : {"0", "null"}) {
        PgExec(Conn->get(), std::string("update zkSpEtap set TermExecution = ") + term + " where ID = 9901");
        EXPECT_EQ(Reminders(1), "1:9811:9922:Пора: \"Проверка\":-") << term;
    }
    PgExec(Conn->get(), "update zkSpEtap set TermExecution = 10 where ID = 9901");
}

// Numbers of the large-family land queue: the order of a whole queue, one card's number while
// automatic renumbering is off, what is written and protocolled, and the refusals.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Kind 9190 (by application date, control date 01.01.2023): 9001 applied in 2022, 9002 earlier,
// 9003 last in 2022 but with three children, 9004 with four children after the control date, 9005
// archived with number 9. Kind 9191 (renumbering off, duplicates allowed): 9011 and 9012 numbered,
// 9013 applied between them. Kind 9192: card 9021 with two applications; 9022 of kind 9191 archived
// with number 5.
constexpr const char* kFixture = R"(
    insert into SpCMCKind (ID, Name, SpCMCNumOrderBy_ID, ControlDateForMC, DisableAutoReNum,
                           AllowDuplicatesBeforeFullReNum, StoredArhNumBeforeFullReNum) values
      (9190, 'q0', 2, '2023-01-01', 'N', 'N', 'Y'), (9191, 'q1', 2, null, 'Y', 'Y', 'N'),
      (9192, 'q2', 2, null, 'N', 'N', 'N');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values
      (9101, 9101, 'Борисов', 'Борисов', 2), (9102, 9102, 'Алексеев', 'Алексеев', 2),
      (9103, 9103, 'Яковлев', 'Яковлев', 2), (9104, 9104, 'Андреев', 'Андреев', 2);
    insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, Number, SpState_ID, DatIn) values
      (9001, 9101, 9190, null, 2, '2022-05-02'), (9002, 9102, 9190, null, 2, '2021-03-02'),
      (9003, 9103, 9190, null, 2, '2022-12-02'), (9004, 9104, 9190, null, 2, '2023-06-02'),
      (9005, 9101, 9190, 9, 3, '2020-01-01'),
      (9011, 9101, 9191, 1, 2, '2022-01-01'), (9012, 9102, 9191, 2, 2, '2022-03-01'),
      (9013, 9103, 9191, null, 2, '2022-02-01'), (9022, 9104, 9191, 5, 3, '2019-01-01'),
      (9021, 9101, 9192, 1, 2, '2022-01-01');
    insert into Docs (ID, Key_ID, SpDocNapr_ID, DDoc, NDoc) values
      (9001, 9001, 7, '2022-05-01', '1'), (9002, 9002, 7, '2021-03-01', '2'), (9003, 9003, 7, '2022-12-01', '3'),
      (9004, 9004, 7, '2023-06-01', '4'), (9005, 9005, 7, '2020-01-01', '5'),
      (9011, 9011, 7, '2022-01-01', '1'), (9012, 9012, 7, '2022-03-01', '2'), (9013, 9013, 7, '2022-02-01', '3'),
      (9021, 9021, 7, '2022-01-01', '1'), (9022, 9021, 7, '2022-01-02', '2');
    insert into Family (ID, Key_ID, SpFamily_ID, DatR) values
      (9001, 9103, 3, '2010-01-01'), (9002, 9103, 4, '2012-01-01'), (9003, 9103, 5, '2015-01-01'),
      (9004, 9104, 3, '2010-01-01'), (9005, 9104, 3, '2011-01-01'), (9006, 9104, 4, '2012-01-01'),
      (9007, 9104, 4, '2014-01-01');
)";

class CmcRenumbering : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // kind, card, user, RealReNum, IsForKeyID -> number|success|error
    static std::string ReNum(const std::string& args)
    {
        return V("select coalesce(v_resultnumber::text, '-') || '|' || v_issuccessful || '|' || v_errorstr"
                 " from renumcmc("
            + args + ", 'причина', 'примечание', null, 0, '')");
    }
    static std::string Numbers(const std::string& kind)
    {
        return V("select string_agg(ID || ':' || coalesce(Number::text, '-'), ' ' order by ID) from CitizensManyChildren"
                 " where SpCMCKind_ID = "
            + kind);
    }
};

} // namespace

TEST_F(CmcRenumbering, WholeQueueOrderWritingAndProtocol)
{
    const std::string before = V("select count(*) from CMCReNumbering");
    // computing only: the would-be number, nothing written
    EXPECT_EQ(ReNum("9190, 9001, 1, 0, 1"), "3|1|");
    EXPECT_EQ(Numbers("9190"), "9001:- 9002:- 9003:- 9004:- 9005:9");
    EXPECT_EQ(V("select count(*) from CMCReNumbering"), before);

    // the large family before the control date first, then by application date
    EXPECT_EQ(ReNum("9190, 9001, 1, 1, 1"), "3|1|");
    EXPECT_EQ(Numbers("9190"), "9001:3 9002:2 9003:1 9004:4 9005:9");
    EXPECT_EQ(V("select r.User_ID || '|' || r.Key_ID || '|' || r.ReasonText || '|' || r.ReasonPrim || '|'"
                " || string_agg(p.Key_ID || ':' || coalesce(p.OldNum::text, '-') || '>' || p.NewNum, ' ' order by p.NewNum)"
                " from CMCReNumbering r join CMCReNumProtocol p on p.CMCReNumbering_ID = r.ID"
                " where r.ID = (select max(ID) from CMCReNumbering) group by r.ID"),
        "1|9001|причина|примечание|9003:->1 9002:->2 9001:->3 9004:->4");
    // the first numbers follow the run's protocol
    EXPECT_EQ(V("select string_agg(ID || ':' || coalesce(FirstNumber::text, '-'), ' ' order by ID) from CitizensManyChildren"
                " where SpCMCKind_ID = 9190"),
        "9001:3 9002:2 9003:1 9004:4 9005:-");

    // nothing changed: no protocol; a full renumbering clears the archived numbers of this kind only
    const std::string after = V("select count(*) from CMCReNumbering");
    EXPECT_EQ(ReNum("9190, 9001, 1, 2, 0"), "-|1|");
    EXPECT_EQ(Numbers("9190"), "9001:3 9002:2 9003:1 9004:4 9005:-");
    EXPECT_EQ(V("select Number from CitizensManyChildren where ID = 9022"), "5");
    EXPECT_EQ(V("select count(*) from CMCReNumbering"), after);

    // an archived card has no number in the queue
    EXPECT_EQ(ReNum("9190, 9005, 1, 0, 1"), "-|0|Номер в очереди для карточки с кодом \"9005\" не определен!\"");
}

TEST_F(CmcRenumbering, OneCardWhileRenumberingIsOffAndTheRefusals)
{
    // duplicates allowed: the number of the first card applying the same day or later
    EXPECT_EQ(ReNum("9191, 9013, 1, 1, 1"), "2|1|");
    EXPECT_EQ(Numbers("9191"), "9011:1 9012:2 9013:2 9022:5");
    // not allowed: the highest number plus one; a numbered card keeps its number
    PgExec(Conn->get(),
        "update CitizensManyChildren set Number = null where ID = 9013;"
        " update SpCMCKind set AllowDuplicatesBeforeFullReNum = 'N' where ID = 9191");
    EXPECT_EQ(ReNum("9191, 9013, 1, 0, 1"), "6|1|");
    EXPECT_EQ(ReNum("9191, 9012, 1, 0, 1"), "2|1|");

    const std::vector<std::pair<std::string, std::string>> refusals = {
        {"null, 9001, 1, 0, 1", "-|0|Не определен вид очереди!"},
        {"9190, 1234567, 1, 0, 1", "-|0|Карточка с кодом \"1234567\" не найдена!"},
        {"9192, 9021, 1, 1, 0",
            "-|0|Обнаружено дублирование документа \"Заявление о постановке в очередь\"!\r\nКод карточки: 9021"},
    };
    for (const auto& [args, expected] : refusals)
        EXPECT_EQ(ReNum(args), expected) << args;
    PgExec(Conn->get(), "update SpCMCKind set SpCMCNumOrderBy_ID = null where ID = 9192");
    EXPECT_EQ(ReNum("9192, 9021, 1, 1, 0"), "-|0|Не определен порядок сортировки!");
    PgExec(Conn->get(), "update SpDocNapr set WorkName = 'x' where WorkName = 'ZayavkaOchered'");
    EXPECT_EQ(ReNum("9190, 9001, 1, 1, 0"),
        "-|0|Не определен код направления документа \"Заявление о предоставлении бесплатного земельного участка\""
        " (ZayavkaOchered)!");
    EXPECT_EQ(Numbers("9192"), "9021:1");
}

TEST_F(CmcRenumbering, ChildrenCountedByTypeAgeAndStudies)
{
    // Applicant 9105 on 01.06.2024: a son of 14; a daughter of 21 studying by a document linked for card
    // 9031; a child linked to subject 9106, who is 22, though the row says 2015; a son born later; a wife.
    PgExec(Conn->get(), R"(
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, DatR) values
          (9105, 9105, 'Заявитель', 'Заявитель', 2, '1980-01-01'), (9106, 9106, 'Старший', 'Старший', 2, '2002-01-01');
        insert into Family (ID, Key_ID, UrFiz_ID, SpFamily_ID, DatR) values
          (9011, 9105, null, 3, '2010-01-01'), (9012, 9105, null, 4, '2003-01-01'), (9013, 9105, 9106, 5, '2015-01-01'),
          (9014, 9105, null, 3, '2025-01-01'), (9015, 9105, null, 2, '1982-01-01');
        insert into Docs (ID, Key_ID, SpDocNapr_ID, DDoc, EndDat) values (9031, 9105, 13, '2021-09-01', '2025-06-30');
        insert into FamilyDocsLink (ID, Key_ID, Family_ID, Docs_ID) values (9031, 9031, 9012, 9031);
    )");
    Check({
        {"select GetChildrenQuantity(9105, '2024-06-01', 1, 9031)", "1"},
        {"select GetChildrenQuantity(9105, '2024-06-01', 3, 9031)", "2"},
        // the study is linked for another card, or ended
        {"select GetChildrenQuantity(9105, '2024-06-01', 3, 9032)", "1"},
        {"select GetChildrenQuantity(9105, '2025-06-30', 3, 9031)", "3"},
        {"select GetChildrenQuantity(9105, '2025-07-01', 3, 9031)", "2"},
        {"select GetChildrenQuantity(9105, '2024-06-01', 0, 9031)", "4"},
    });
}

TEST_F(CmcRenumbering, TheFirstNumberIsTheHighestOfTheFirstNumberingDay)
{
    // card 9041 numbered 4 and then 6 on 01.05.2023, 2 later
    PgExec(Conn->get(), R"(
        insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, Number, SpState_ID) values (9041, 9101, 9192, null, 2);
        insert into CMCReNumbering (ID, Dat, User_ID, Key_ID) values
          (9901, '2023-05-01 10:00', 1, 0), (9902, '2023-05-01 15:00', 1, 0), (9903, '2024-01-01 09:00', 1, 0);
        insert into CMCReNumProtocol (ID, CMCReNumbering_ID, Key_ID, OldNum, NewNum) values
          (9901, 9901, 9041, null, 4), (9902, 9902, 9041, 4, 6), (9903, 9903, 9041, 6, 2);
    )");
    Check({
        {"select GetCMCFirstNum(9041)", "6"},
        {"select GetCMCFirstNum(9042)", "<null>"},
        {"select FirstNumber from CitizensManyChildren where ID = 9041", "6"},
    });
    // recomputed when the number changes, not when another field does
    PgExec(Conn->get(), "update CitizensManyChildren set FirstNumber = null where ID = 9041");
    EXPECT_EQ(V("select FirstNumber from CitizensManyChildren where ID = 9041"), "<null>");
    PgExec(Conn->get(), "update CitizensManyChildren set Number = 7 where ID = 9041");
    EXPECT_EQ(V("select FirstNumber from CitizensManyChildren where ID = 9041"), "6");
}

TEST_F(CmcRenumbering, TwoSessionsNumberingAtOnceNeverShareAPlace)
{
    // kind 9193 numbers one card at a time (the highest number plus one); each round two sessions number a
    // new card each and hold their transactions open a while, so that without a lock both would read the
    // same highest number. The other sessions must see the rows: they are committed, and taken away again
    // whatever the test's outcome.
    PgExec(Conn->get(), "commit");
    struct TCleanUp {
        ~TCleanUp()
        {
            try {
                PgExec(Conn->get(),
                    "delete from CMCReNumProtocol where Key_ID between 9300 and 9309"
                    " or CMCReNumbering_ID in (select ID from CMCReNumbering where Key_ID = 9193);"
                    " delete from CMCReNumbering where Key_ID = 9193; delete from Docs where ID between 9300 and 9309;"
                    " delete from CitizensManyChildren where SpCMCKind_ID = 9193; delete from SpCMCKind where ID = 9193");
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
        }
    } cleanUp;
    PgExec(Conn->get(),
        "insert into SpCMCKind (ID, Name, SpCMCNumOrderBy_ID, DisableAutoReNum, AllowDuplicatesBeforeFullReNum)"
        " values (9193, 'q3', 2, 'Y', 'N')");
    for (int round = 0; round < 5; ++round) {
        const int a = 9300 + 2 * round, b = a + 1;
        PgExec(Conn->get(),
            "insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, Number, SpState_ID) values (" + std::to_string(a)
                + ", 9101, 9193, null, 2), (" + std::to_string(b) + ", 9102, 9193, null, 2);"
                + " insert into Docs (ID, Key_ID, SpDocNapr_ID, DDoc, NDoc) values (" + std::to_string(a) + ", "
                + std::to_string(a) + ", 7, '2023-01-01', 'a'), (" + std::to_string(b) + ", " + std::to_string(b)
                + ", 7, '2023-01-02', 'b')");
        std::string results[2];
        auto run = [&](int ACard, std::string& AResult) {
            try {
                PgConn c = Db->Connect();
                PgExec(c.get(), "begin");
                AResult = PgValue(c.get(),
                    "select v_resultnumber || '|' || v_issuccessful from renumcmc(9193, " + std::to_string(ACard)
                        + ", 1, 1, 1, 'r', null, null, 0, '')");
                PgExec(c.get(), "select pg_sleep(0.2)");
                PgExec(c.get(), "commit");
            } catch (const std::exception& e) {
                AResult = e.what();
            }
        };
        std::thread t1(run, a, std::ref(results[0])), t2(run, b, std::ref(results[1]));
        t1.join();
        t2.join();
        EXPECT_NE(results[0], results[1]) << "round " << round;
        EXPECT_EQ(V("select count(*) - count(distinct Number) from CitizensManyChildren where SpCMCKind_ID = 9193"), "0")
            << "round " << round;
        EXPECT_EQ(V("select max(Number) from CitizensManyChildren where SpCMCKind_ID = 9193"), std::to_string(2 * round + 2));
    }
}

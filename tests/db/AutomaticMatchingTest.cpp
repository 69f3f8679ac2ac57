// The automatic matching of exported accruals with received payments: a distributed document is
// linked to the one received payment that fits it, its sum covers the contract's accepted accruals
// oldest first, and a withdrawn distribution annuls a sent matching and drops an unsent one.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Identifiers and matching on; states 93 (accepted) and 19 (a matching to send) are of group 3. Accruals of contract 1
// (subject 300, rent kind 11, code 1): 99301 600 in January and 99302 700 in February, both accepted;
// 99304 of contract 3 not accepted yet. Received payments 99101..99103 of 1000 on 04.03.2024: two of
// them alike but for the number, one with another payer.
constexpr const char* kFixture = R"(
    update Triggers set UNachPlat_UIN = 1, UnachPlat_UINAutoKvitir = true;
    update Const set Val = '20240101' where WorkName = 'GISGMP_StartDat';
    -- the demo's own identifiers of contracts 1 and 3 stay out of the matching: none of them is accepted
    update UIN_log set UINSpState_ID = 0 where UIN_GUID in (select GUID from UIN where Arenda_ID in (1, 3));
    insert into UINSpMainState (ID, Name) values (3, 'Принят') on conflict do nothing;
    insert into UINSpState (ID, Name, UINSpMainState_ID) values (93, 'Принят', 3), (19, 'Квитирование к отправке', 3)
      on conflict do nothing;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID, User_ID) values
      (99301, 200, 1, 300, 2, 11, '2024-01-31', 600, 1, 1), (99302, 200, 1, 300, 2, 11, '2024-02-29', 700, 1, 1),
      (99304, 200, 3, 302, 2, 11, '2024-01-31', 500, 1, 1);
    update UIN_log set UINSpState_ID = 93, ExportDat = now()
     where UIN_GUID in (select GUID from UIN where Key_ID in (99301, 99302));
    insert into UIP (ID, UIP, Amount, KBK, AccDocNo, AccDocDate, PayerName, Narrative) values
      (99101, 'U1', 1000, '90211105074040000120', '000512', '2024-03-04', 'ООО Альфа', 'аренда за март'),
      (99102, 'U2', 1000, '90211105074040000120', '513', '2024-03-04', 'ООО Альфа', 'аренда за март'),
      (99103, 'U3', 500, '90211105074040000120', '77', '2024-03-04', 'ООО Бета', 'аренда');
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name, PlatNazn) values
      (99001, 200, 1, '2024-03-04', '2024-03-05', 1000, '90211105074040000120', '512', 'ООО Гамма', 'аренда за март'),
      (99002, 200, 1, '2024-03-04', '2024-03-05', 500, '90211105074040000120', '77', 'ООО Бета', 'аренда');
)";

class AutomaticMatching : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void Exec(const std::string& ASql) { PgExec(Conn->get(), ASql); }
    static std::string Matchings(const char* AKeys)
    {
        return V(
            std::string(
                "select coalesce(string_agg(concat_ws(':', u.Key_ID, m.Summa, m.UINSpStatus_ID), ' ' order by u.Key_ID, m.ID),"
                " '-') from UIN_UIP m join UIN u on u.ID = m.UIN_ID where u.Key_ID in (")
            + AKeys + ")");
    }
};

TEST_F(AutomaticMatching, ADistributionIsLinkedAndCoversTheAcceptedAccrualsOldestFirst)
{
    // two payments fit amount, date, code and purpose; the number decides once zeros are ignored
    Exec("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, "
         "Summa, SpKBK_ID, User_ID) values (99303, 200, 1, 300, 2, 21, 99001, '2024-03-05', 1000, 1, 1)");
    EXPECT_EQ(V("select UIP from UppJournal where ID = 99001"), "U1");
    EXPECT_EQ(Matchings("99301, 99302"), "99301:600.00:1 99302:400.00:1");
    EXPECT_EQ(V("select string_agg(distinct concat_ws(':', UIP_ID, FromTrigger, FromUINAutoKvitir, UINSpState_ID), ' ') "
                "from UIN_UIP where UIN_ID in (select ID from UIN where Key_ID in (99301, 99302))"),
        "99101:N:Y:1");

    // what the exchange reports of the contract: each matching in kopecks with its payment
    EXPECT_EQ(V("select string_agg(concat_ws(':', ID, Summa, UIP), ' ' order by ID) "
                "from GISGMP_UIN_UIP(0, 0, 0, 1, null, null, 0, 0, 0, '', '')"),
        "1:60000:U1 2:40000:U1");
    EXPECT_EQ(V("select count(*) from GISGMP_UIN_UIP(99302, 0, 0, 0, null, null, 0, 0, 0, '', '')"), "1");

    // withdrawn: the sent matching becomes an annulment, the unsent one goes
    Exec("update UIN_UIP set ExportDat = now() where UIP_ID = 99101 and Summa = 600");
    Exec("delete from UNachPlat where ID = 99303");
    EXPECT_EQ(Matchings("99301, 99302"), "99301:600.00:3");
}

TEST_F(AutomaticMatching, AnAccrualNotAcceptedTakesNothingAndAHeldPaymentIsNotOfferedAgain)
{
    Exec("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, "
         "Summa, SpKBK_ID, User_ID) values (99305, 200, 3, 302, 2, 21, 99002, '2024-03-05', 500, 1, 1)");
    EXPECT_EQ(V("select UIP from UppJournal where ID = 99002"), "U3");
    EXPECT_EQ(Matchings("99304"), "-");

    // a second document like the first finds its payment held and stays unlinked
    Exec("insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name, PlatNazn) "
         "values (99003, 200, 1, '2024-03-04', '2024-03-05', 500, '90211105074040000120', '77', 'ООО Бета', 'аренда')");
    Exec("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, "
         "Summa, SpKBK_ID, User_ID) values (99306, 200, 3, 302, 2, 21, 99003, '2024-03-05', 500, 1, 1)");
    EXPECT_EQ(V("select coalesce(UIP, '-') from UppJournal where ID = 99003"), "-");
}

TEST_F(AutomaticMatching, TwinDocumentsTakeTwinPaymentsInTheirOrder)
{
    // two payments and two documents alike in amount, code, date and purpose; the payments carry no
    // number and other payers' names, so no rule of one fitting payment applies
    Exec("insert into UIP (ID, UIP, Amount, KBK, AccDocNo, AccDocDate, PayerName, Narrative) values "
         "(99111, 'T2', 800, '90211105074040000120', null, '2024-03-11', 'Банк', 'аренда апрель'), "
         "(99112, 'T1', 800, '90211105074040000120', '', '2024-03-11', 'Банк', 'аренда апрель')");
    Exec("insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name, PlatNazn) values "
         "(99011, 200, 1, '2024-03-11', '2024-03-12', 800, '90211105074040000120', '31', 'ООО Альфа', 'аренда апрель'), "
         "(99012, 200, 1, '2024-03-11', '2024-03-12', 800, '90211105074040000120', '32', 'ООО Альфа', 'аренда апрель')");
    Exec("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, "
         "Summa, SpKBK_ID, User_ID) values (99311, 200, 1, 300, 2, 21, 99011, '2024-03-12', 800, 1, 1), "
         "(99312, 200, 1, 300, 2, 21, 99012, '2024-03-12', 800, 1, 1)");
    // the earlier document takes the smallest identifier, the later one the payment that is left
    EXPECT_EQ(V("select string_agg(concat_ws(':', ID, UIP), ' ' order by ID) from UppJournal where ID in (99011, 99012)"),
        "99011:T1 99012:T2");
}

} // namespace

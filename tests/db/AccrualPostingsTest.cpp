// The budget postings of accrual and payment rows kept by the database: the date of a row's posting
// (accrual date, payment document, closed period), the reversing posting on the document a payment was
// distributed from, the refusals of an insert, and a change or delete of a row whose posting lies in a
// closed period reversed in the open one.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9301 is posted, 9302 is not; the main document kind 9811 has the reversal kind 9814. Types:
// 9301 an accrual, 9302 a payment (sign -1), 9303 an accrual whose kind lacks the debit account. Code
// 9307 is accounted from 2024-01-01; code 9308 is closed to 2024-03-31. Document 9311 came in on 06.05.2024.
constexpr const char* kFixture = R"(
    insert into buhSpTrans (ID, Name, DT_ID, KT_ID, SumSign, buhSpTrans_ID_Storn) values
      (9811, 'Поступление', 1, 2, 1, null), (9812, 'Начисление', 1, 2, 1, null), (9813, 'Оплата', 2, 1, -1, null),
      (9814, 'Возврат', 2, 1, 1, 9811), (9815, 'Без счетов', null, 1, 1, null);
    insert into SpUNPReestr (ID, Name, BuhEnabled, buhSpTrans_ID_ppPlat) values
      (9301, 'Учет', 'Y', 9811), (9302, 'Без учета', 'N', 9811);
    insert into SpUNPType (ID, Name, SpMainNPType_ID, buhSpTrans_ID) values
      (9301, 'Аренда т', 1, 9812), (9302, 'Оплата т', 2, 9813), (9303, 'Без корреспонденции', 1, 9815);
    insert into SpKBK (ID, Name, KBK, BuhStartDat) values
      (9307, 'Учетный', '99900000000000000007', '2024-01-01'), (9308, 'Закрытый', '99900000000000000008', '2020-01-01');
    insert into SpKBKHist (ID, Sp_ID, KBK, BegDat) values (9307, 9307, '99900000000000000007', '2020-01-01');
    insert into BuhBlock (ID, SpKBK_ID, Dat) values (9308, 9308, '2024-03-31');
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK) values
      (9311, 9302, 1, '2024-05-05', '2024-05-06', 500, '99900000000000000007');
)";

class AccrualPostings : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void Exec(const std::string& ASql) { PgExec(Conn->get(), ASql); }
    static std::string Row(int AID, int AReestr, int AType, const char* ADat, const char* ADatNach, const char* ASum, int AKbk,
        const char* ADoc = "null")
    {
        return "insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, SpUNPState_ID, SpUNPType_ID, Dat, DatNach, Summa, "
               "SpKBK_ID, UPPJournal_ID) values ("
            + std::to_string(AID) + ", " + std::to_string(AReestr) + ", 300, 1, 2, " + std::to_string(AType) + ", '" + ADat
            + "', " + ADatNach + ", " + ASum + ", " + std::to_string(AKbk) + ", " + ADoc + ")";
    }
    // key/object:kind:date:sum of the live postings keyed to the row or made for it, in order of making
    static std::string Postings(int AID)
    {
        return V("select coalesce(string_agg(concat_ws(':', Key_ID || coalesce('/' || Obj_ID, ''), buhSpTrans_ID, Dat::date, "
                 "Summa), ' ' order by ID), '-') from buhTrans where SpUNPState_ID = 2 and (Key_ID = "
            + std::to_string(AID) + " or Obj_ID = " + std::to_string(AID) + ")");
    }
};

} // namespace

TEST_F(AccrualPostings, APostingIsDatedByTheAccrualDateTheDocumentAndTheClosedPeriod)
{
    Exec(Row(9701, 9301, 9301, "2024-03-10", "'2024-03-01'", "100", 9307));
    EXPECT_EQ(Postings(9701), "9701:9812:2024-03-01:100.00") << "the accrual date";
    Exec("insert into Const (ID, WorkName, Val) values (9701, 'BuhUseDatNach', 'N')");
    Exec(Row(9702, 9301, 9301, "2024-03-10", "'2024-03-01'", "100", 9307));
    Exec("delete from Const where ID = 9701");
    EXPECT_EQ(Postings(9702), "9702:9812:2024-03-10:100.00") << "the row's own date";
    Exec(Row(9703, 9301, 9301, "2024-03-10", "'2024-03-01'", "100", 9308));
    EXPECT_EQ(Postings(9703), "9703:9812:2024-04-01:100.00") << "the day after the closed period";

    // a payment distributed from a document: its posting on the receipt date, the document's reversal
    Exec(Row(9704, 9301, 9302, "2024-05-07", "null", "500", 9307, "9311"));
    EXPECT_EQ(Postings(9704), "9704:9813:2024-05-06:-500.00 9311/9704:9814:2024-05-06:-500.00");
    EXPECT_EQ(V("select concat_ws(':', Name, IsStorn, SpKBK_ID, SpUNPReestr_ID) from buhTrans where Obj_ID = 9704"),
        "Сторнирование Возврат:Y:9307:9302");

    // nothing for a register that is not posted, a row before the code's accounting starts, a row without code
    Exec(Row(9705, 9302, 9301, "2024-05-07", "null", "10", 9307));
    Exec(Row(9706, 9301, 9301, "2023-12-10", "null", "10", 9307));
    Exec("insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values "
         "(9707, 9301, 1, 2, 9301, '2024-05-07', 10)");
    EXPECT_EQ(Postings(9705) + Postings(9706) + Postings(9707), "---");
}

TEST_F(AccrualPostings, AnInsertIsRefusedWhileTodayIsClosedOrTheKindHasNoAccounts)
{
    const std::string noAccounts = Row(9711, 9301, 9303, "2024-05-07", "null", "5", 9307) + " returning ID";
    const std::string closed = Row(9712, 9302, 9301, "2024-05-07", "null", "5", 9307) + " returning ID";
    Check({{noAccounts.c_str(),
        "Ошибка! Не указана корреспонденция счетов. Обратитесь к администратору системы. Наименование операции: "
        "Без корреспонденции",
        true}});
    // the closed day refuses every row of the code, posted or not
    Exec("insert into BuhBlock (ID, SpKBK_ID, Dat) values (9309, 9307, current_date)");
    Check({{closed.c_str(),
        "Ошибка! Нельзя добавить начисление/платеж, так как текущая дата приходится на закрытый период бухгалтерской "
        "задолженности",
        true}});
    Exec("delete from BuhBlock where ID = 9309");
    EXPECT_EQ(V("select count(*) from UNachPlat where ID in (9711, 9712)"), "0");
}

TEST_F(AccrualPostings, AChangeOrDeleteReversesWhatIsClosedAndReplacesWhatIsOpen)
{
    Exec(Row(9721, 9301, 9301, "2024-03-10", "null", "100", 9307));
    Exec(Row(9722, 9301, 9301, "2024-05-10", "null", "70", 9307));
    Exec(Row(9723, 9301, 9302, "2024-05-07", "null", "200", 9307, "9311"));
    Exec("insert into BuhBlock (ID, SpKBK_ID, Dat) values (9310, 9307, '2024-03-31')");

    Exec("update UNachPlat set Summa = 150 where ID = 9721");
    EXPECT_EQ(Postings(9721), "9721:9812:2024-03-10:100.00 9721:9812:2024-04-01:-100.00 9721:9812:2024-04-01:150.00");
    Exec("update UNachPlat set Summa = 80 where ID = 9722");
    EXPECT_EQ(Postings(9722), "9722:9812:2024-05-10:80.00") << "an open posting is replaced, not reversed";

    // the closed posting stays with the row kept in the archive, balanced by its reversal
    Exec("delete from UNachPlat where ID = 9721");
    EXPECT_EQ(V("select SpUNPState_ID from UNachPlat where ID = 9721"), "3");
    EXPECT_EQ(Postings(9721), "9721:9812:2024-03-10:100.00 9721:9812:2024-04-01:-100.00");
    Exec("delete from UNachPlat where ID in (9722, 9723)");
    EXPECT_EQ(Postings(9722) + Postings(9723), "--");
}

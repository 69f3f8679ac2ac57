// The bank registers' service information in imported documents, each way a site's bank writes it:
// the pieces of the regional office (budget code, rent, penalty as a document of its own), the central
// office's contract number, and its split of one treasury payment over several contracts, which is
// distributed at once when the bank's documents add up to the treasury's.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Operations 99601..99603 of register 255, one a way. The land-lease kind 157 lists the land rent code
// (entry 2); contracts 1 and 3 are the demo's lease contracts of the rent code (entry 1).
constexpr const char* kFixture = R"(
    insert into Const (ID, WorkName, Val) values (9961, 'SberBank_InfoUsl_UG', 'N'), (9962, 'SberBank_InfoUsl_Central', 'N'),
      (9963, 'SberBank_SpPlatState_fr_txt', '');
    update SpLArDogType set SpKBKIDList = '2' where ID = 157;
    insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
      (99601, 255, 1, '2024-03-06', 110, 'ug.txt'), (99602, 255, 1, '2024-03-06', 110, 'central.txt'),
      (99603, 255, 1, '2024-03-06', 110, 'sber.txt'), (99604, 255, 1, '2024-03-07', 110, 'kazna.txt');
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name, INN,
                            InfoUsl, Num_Dok, UIN, PlatBank, Prim, VidPP, OsnPlat, PlatNazn, OKATO) values
      (99611, 255, 99601, null, '2024-03-04', '2024-03-05', 1620.50, null, '1', 'Тихонов', null,
       '12:ЛС:90211105012040000120:1500,50:120.00', '700000001', 'U-99611', null, null, null, null, null, null),
      (99612, 255, 99601, null, '2024-03-04', '2024-03-05', 900, null, '2', 'Никто', '1', '12:ЛС:90211105012040000120:900:0',
       null, null, null, null, null, null, null, null),
      (99621, 255, 99602, null, '2024-03-04', '2024-03-05', 300, '90211105074040000120', '3', 'А', null, '0000001', null, null,
       'Доп. офис 12', 'Филиал 5', 'P1', '777', 'Аренда', null),
      (99622, 255, 99602, null, '2024-03-04', '2024-03-05', 300, '90211105074040000120', '4', 'Б', null, '99999999999', null,
       null, 'Доп. офис 12', null, null, null, 'Аренда', null),
      (99631, 255, 99603, null, '2024-03-04', '2024-03-05', 300, '90211105074040000120', '00123', 'А', null, 'ЛС0000001', null,
       null, 'Доп. офис 12', null, null, null, 'Аренда', '60701000'),
      (99632, 255, 99603, null, '2024-03-04', '2024-03-05', 200, '90211105074040000120', '123.0', 'Б', null, 'ЛС0000003', null,
       null, 'Доп. офис 12', null, null, null, 'Аренда', '60701000');
)";

class BankRegisterInfo : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // AStepOnly: the step alone, the later steps of the import would file the documents by their codes
    static void Import(int AOper, const char* AUG, const char* ACentral, const char* AState, bool AStepOnly = false)
    {
        const std::string oper = std::to_string(AOper);
        PgExec(Conn->get(),
            std::string("update Const set Val = '") + AUG + "' where ID = 9961; update Const set Val = '" + ACentral
                + "' where ID = 9962; update Const set Val = '" + AState + "' where ID = 9963; "
                + (AStepOnly ? "select core.ImportBankRegisterInfo(" + oper + ")"
                             : "select * from LAutoImportPlat(255, " + oper + ", 0, 0, '')"));
    }
    static std::string Doc(int AID, const char* AColumns)
    {
        return V("select concat_ws('|', " + std::string(AColumns) + ") from UppJournal where ID = " + std::to_string(AID));
    }
};

TEST_F(BankRegisterInfo, TheRegionalPiecesGiveCodeRentContractAndAPenaltyDocument)
{
    Import(99601, "Y", "N", "", true);
    EXPECT_EQ(Doc(99611, "SpPlatState_ID, KBK, Arenda_ID, Summa, PlatNazn, SpUNPReestr_ID"),
        "1|90211105012040000120|700000001|1500.50|Арендная плата|210");
    EXPECT_EQ(Doc(99611, "INN"), V("select max(INN) from UrFiz where Name like '%Тихонов%' or FullName like '%Тихонов%'"));
    // the penalty piece is a document of its own, without the identifiers of the rent's
    EXPECT_EQ(V("select concat_ws('|', Summa, PlatNazn, Arenda_ID, KBK, coalesce(UIN, '-')) from UppJournal "
                "where UPlatOper_ID = 99601 and PlatNazn = 'Оплата пени'"),
        "120.00|Оплата пени|700000001|90211105012040000120|-");
    // a penalty of 0 makes none; a payer nobody's name holds keeps its INN
    EXPECT_EQ(V("select count(*) from UppJournal where UPlatOper_ID = 99601"), "3");
    EXPECT_EQ(Doc(99612, "Summa, INN"), "900.00|1");
}

TEST_F(BankRegisterInfo, TheCentralOfficeNamesTheContractOrSaysItCouldNot)
{
    Import(99602, "N", "Y", "1", true);
    EXPECT_EQ(Doc(99621, "SpPlatState_ID, Arenda_ID, Prim, PlatBank, VidPP, OsnPlat"),
        "1|1|Отделение Сбербанка России: Доп. офис 12, Филиал: Филиал 5, Код оператора: P1, Номер операции: 777|"
        "Отделение Сбербанка России: Доп. офис 12||");
    EXPECT_EQ(Doc(99622, "coalesce(Arenda_ID::text, '-'), Prim"),
        "-|Отделение Сбербанка России: Доп. офис 12, Филиал: , Код оператора: , Номер операции: (Код договора не определен)");
}

TEST_F(BankRegisterInfo, ATreasuryPaymentSplitByTheBankIsDistributedOverItsContracts)
{
    Import(99603, "N", "Y", "51");
    EXPECT_EQ(Doc(99631, "SpPlatState_ID, Arenda_ID, PlatNum"), "51|1|123");
    EXPECT_EQ(Doc(99632, "SpPlatState_ID, Arenda_ID, PlatNum"), "51|3|123");
    EXPECT_EQ(Doc(99631, "PlatNazn"), "Аренда(код договора:1)");
    // the treasury's payment comes the next day: no bank document has its sum, so it keeps no contract, and
    // it is distributed over both
    PgExec(Conn->get(),
        "insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, "
        "PlatNum, Name, PlatNazn, OKATO) values (99641, 255, 99604, 1, '2024-03-04', '2024-03-05', 500, "
        "'90211105074040000120', '123', 'Казначейство', 'Арендная плата', '60701000')");
    Import(99604, "N", "Y", "51");
    EXPECT_EQ(Doc(99641, "coalesce(Arenda_ID::text, '-')"), "-");
    EXPECT_EQ(V("select string_agg(concat_ws(':', Arenda_ID, Subj_ID, Summa, SpUNPType_ID, SpUNPState_ID, SpKBK_ID), ' ' "
                "order by Summa) from UNachPlat where UPPJournal_ID = 99641"),
        "3:302:200.00:21:2:1 1:300:300.00:21:2:1");
    EXPECT_EQ(V("select Prim from UNachPlat where UPPJournal_ID = 99641 and Arenda_ID = 1"),
        "Арендная плата (распределение создано автоматически при импорте файла \"kazna.txt\" из Сбербанка с кодом 99631)");
    // once distributed, a second import distributes nothing more
    Import(99604, "N", "Y", "51");
    EXPECT_EQ(V("select count(*) from UNachPlat where UPPJournal_ID = 99641"), "2");
}

} // namespace

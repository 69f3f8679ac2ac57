// The post-import step over the documents of one import: a code the book does not know goes to the
// unknown-code entry in the unrecognised register, a known code files the document into its register,
// the second payment of one treasury GUID becomes erroneous, a document without a number is an error
// of the protocol but keeps its state, and the distribution date follows the constant's columns.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ormel::test;

namespace {

// Import 99500 of register 255 (file "a.txt"): 99501 on the rent code, 99502 on a code nobody knows,
// 99503 and 99504 one GUID and sum (99490 of an earlier import has it too, in state 1), 99505 with no
// number. Code 99 is the book's entry for unknown codes.
constexpr const char* kFixture = R"(
    insert into SpKBK (ID, Name, KBK, TekKBK, SpPlatState_ID) values (99, 'Невыясненные', '90011701040040000180', '', 1);
    insert into SpKBKHist (ID, Sp_ID, KBK, BegDat) values (99, 99, '90011701040040000180', '2020-01-01');
    insert into Const (ID, WorkName, Val) values (9941, 'SpKBKIDForUnknownKBK', '99'),
      (9942, 'DatForUnachPlat', 'DatePlatDoc, DatePost');
    insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
      (99480, 200, 1, '2024-02-01', 110, '"old.txt"'), (99500, 255, 1, '2024-03-06 10:00', 110, '"a.txt"');
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name,
                            UFKGUID, ImportPlatTypeStr, DatePlatDoc) values
      (99490, 200, 99480, 1, '2024-02-01', '2024-02-01', 700, '90211105074040000120', '9', 'ООО Дельта', 'G-1', null, null),
      (99501, 255, 99500, null, '2024-03-04', '2024-03-05', 1000, '90211105074040000120', '11', 'ООО Альфа', null,
       'Платежное поручение', '2024-03-01'),
      (99502, 255, 99500, null, '2024-03-04', null, 200, '10000000000000000000', '12', 'ООО Бета', null,
       'Инкассовое поручение', null),
      (99503, 255, 99500, null, '2024-03-04', '2024-03-05', 700, '90211105074040000120', '13', 'ООО Гамма', 'G-1', null, null),
      (99504, 255, 99500, null, '2024-03-04', '2024-03-05', 700, '90211105074040000120', '14', 'ООО Гамма', 'G-1', null, null),
      (99505, 255, 99500, null, '2024-03-04', '2024-03-05', 300, '90211105074040000120', ' ', 'ООО Эпсилон', null, null, null);
)";

class PaymentImportRecognition : public FixtureSuite {
protected:
    static void SetUpTestSuite()
    {
        Open(kFixture);
        PgExec(Conn->get(), "select * from LAutoImportPlat(255, 99500, 0, 0, '')");
    }
    static std::string Doc(int AID, const char* AColumns)
    {
        return V("select concat_ws('|', " + std::string(AColumns) + ") from UppJournal where ID = " + std::to_string(AID));
    }
};

TEST_F(PaymentImportRecognition, CodesDecideTheStateAndTheRegister)
{
    EXPECT_EQ(Doc(99501, "SpPlatState_ID, SpUNPReestr_ID"), "1|200");
    EXPECT_EQ(V("select Prim from UArProtocol where UppJournal_ID = 99501"),
        "Перемещен из \"Нераспознанные платежи\" в реестр \"Аренда имущества\"");
    // the unknown code takes the book's entry, and the document waits in the unrecognised register
    EXPECT_EQ(Doc(99502, "SpPlatState_ID, SpUNPReestr_ID, KBK, Prim"),
        "10|255|90011701040040000180|Смена КБК для нераспознанного 10000000000000000000");
    // operation's user and time; a kind of bank document the book did not have is added once
    EXPECT_EQ(Doc(99501, "AddUser_ID, AddDat"), "1|2024-03-06 10:00:00");
    EXPECT_EQ(V("select count(*) from SpPlatDocType where Name in ('Платежное поручение', 'Инкассовое поручение')"), "2");
    EXPECT_EQ(V("select count(*) from UppJournal j join SpPlatDocType t on t.ID = j.SpPlatDocType_ID "
                "where j.ID in (99501, 99502) and t.Name = j.ImportPlatTypeStr"),
        "2");
}

TEST_F(PaymentImportRecognition, TheSameTreasuryPaymentTwiceKeepsOnlyTheOldest)
{
    EXPECT_EQ(Doc(99490, "SpPlatState_ID"), "1");
    for (int id : {99503, 99504}) {
        EXPECT_EQ(Doc(id, "SpPlatState_ID, SpUNPReestr_ID"), "10|255") << id;
        EXPECT_NE(Doc(id, "Prim").find("совпадения GUID платежа с платежом с кодом 99490"), std::string::npos) << id;
    }
}

TEST_F(PaymentImportRecognition, TheProtocolHasOneRowADocumentAndAMissingNumberIsAnError)
{
    EXPECT_EQ(V("select count(*) from UArProtocol where UPlatOper_ID = 99500 and Table_ID = 151 and SpArProtocol_ID = 10"), "5");
    const std::string note = V("select to_char(current_date, 'dd.mm.yyyy')") + ": Номер или дата платежного документа не указаны";
    EXPECT_EQ(V("select concat_ws('|', SpOperStatus_ID, Prim, Summa) from UArProtocol where UppJournal_ID = 99505"),
        "2|" + note + "|300.00");
    EXPECT_EQ(Doc(99505, "SpPlatState_ID"), "1");
    EXPECT_EQ(V("select Prim from UppJournal where ID = 99505"), note);
}

// An import's protocol lines name no contract and stay out of the contract index, which a contract's
// protocol read with its key as a parameter (a kept plan) must still use.
TEST_F(PaymentImportRecognition, AContractsProtocolIsReadThroughTheContractIndex)
{
    PgExec(Conn->get(), "set enable_seqscan = off");
    PgExec(Conn->get(), "set plan_cache_mode = force_generic_plan");
    PgExec(Conn->get(),
        "create or replace function pg_temp.explain_lines(q text) returns setof text language plpgsql as "
        "$$ declare l text; begin for l in execute 'explain ' || q loop return next l; end loop; end $$");
    PgExec(Conn->get(), "prepare contract_protocol(integer) as select ID from UArProtocol where Arenda_ID = $1");
    const std::string plan = V("select string_agg(line, ' ') from pg_temp.explain_lines('execute contract_protocol(1)') line");
    PgExec(Conn->get(), "deallocate contract_protocol");
    PgExec(Conn->get(), "reset plan_cache_mode");
    PgExec(Conn->get(), "reset enable_seqscan");
    EXPECT_NE(plan.find("uarprotocol_arenda_id"), std::string::npos) << plan;
    EXPECT_EQ(V("select count(*) from UArProtocol where UPlatOper_ID = 99500 and Arenda_ID is not null"), "0");
}

TEST_F(PaymentImportRecognition, TheDistributionDateFollowsTheConstantsColumns)
{
    // DatePlatDoc first, then DatePost, then the payment date
    EXPECT_EQ(Doc(99501, "DatForUnachPlat"), "2024-03-01 00:00:00");
    EXPECT_EQ(Doc(99503, "DatForUnachPlat"), "2024-03-05 00:00:00");
    EXPECT_EQ(Doc(99502, "DatForUnachPlat"), "2024-03-04 00:00:00");
}

TEST_F(PaymentImportRecognition, ARefundByPurposeIsRecognised)
{
    PgExec(Conn->get(), "insert into Const (ID, WorkName, Val) values (9943, 'VozvratPlatNazn', 'излишне%;ошибочно')");
    PgExec(Conn->get(), "update UppJournal set PlatNazn = 'Возврат излишне уплаченной аренды' where ID = 99501");
    PgExec(Conn->get(), "update UppJournal set PlatNazn = 'Возврат по решению' where ID = 99502");
    EXPECT_EQ(V("select buhPPRecIsVozvrat(99501)"), "1");
    EXPECT_EQ(V("select buhPPRecIsVozvrat(99502)"), "0");
    EXPECT_EQ(V("select buhPPRecIsVozvrat(424242)"), "0");
}

// The constant's list read in its order whatever its spelling, repeats and unknown names; the step run
// again over the import's documents with their dates cleared (99501 has DatePlatDoc 01.03 and DatePost
// 05.03, 99502 neither, 99503 DatePost 05.03 and Date_Dok 20.02; all are dated 04.03).
TEST_F(PaymentImportRecognition, TheDistributionDateTakesTheConstantsFirstColumnWithADate)
{
    PgExec(Conn->get(), "update UppJournal set Date_Dok = '2024-02-20' where ID = 99503");
    const struct {
        const char* Columns;
        const char* Dates; // 99501|99502|99503
    } cases[] = {
        {"DatePlatDoc, DatePost", "2024-03-01|2024-03-04|2024-03-05"},
        {"Foo,datepost, DATEPOST,DatePlatDoc", "2024-03-05|2024-03-04|2024-03-05"},
        {"Date_Dok, DatePlatDoc, Dat, DatePost", "2024-03-01|2024-03-04|2024-02-20"},
        {"Date_Dok,Date_Dok,Date_Dok,Date_Dok,Date_Dok,DatePost", "2024-03-05|2024-03-04|2024-02-20"},
        {"", "2024-03-04|2024-03-04|2024-03-04"},
    };
    for (const auto& c : cases) {
        PgExec(Conn->get(), "update Const set Val = '" + std::string(c.Columns) + "' where ID = 9942");
        PgExec(Conn->get(), "update UppJournal set DatForUnachPlat = null where UPlatOper_ID = 99500");
        PgExec(Conn->get(), "select * from LAutoImportPlat(255, 99500, 0, 0, '')");
        EXPECT_EQ(V("select string_agg(DatForUnachPlat::date::text, '|' order by ID) from UppJournal where ID in (99501, 99502, "
                    "99503)"),
            c.Dates)
            << c.Columns;
    }
}

// Import 99710 against payment 99701 of an earlier one (number 21 of 04.03.2024, 500.00 on the rent
// code) and a payment row of contract 1's tenant 300 entered by hand (number 31, 450.00): 99711 is 99701
// again, 99712 differs from it in the sum only, 99713 and 99714 are one document twice in the file (the
// second without its payer's name), 99715 is the hand-entered payment. 99716-99718 are alike but for their
// purposes (two of them the same), 99719 and 99720 but for their payers' names.
constexpr const char* kDuplicateFixture = R"(
    insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
      (99700, 200, 1, '2024-03-04', 110, '"first.txt"'), (99710, 255, 1, '2024-03-06', 110, '"again.txt"');
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name) values
      (99701, 200, 99700, 1, '2024-03-04', '2024-03-05', 500, '90211105074040000120', '21', 'ООО Альфа'),
      (99711, 255, 99710, null, '2024-03-04', '2024-03-05', 500, '90211105074040000120', '21', 'ООО Альфа'),
      (99712, 255, 99710, null, '2024-03-04', '2024-03-05', 600, '90211105074040000120', '21', 'ООО Альфа'),
      (99713, 255, 99710, null, '2024-03-04', '2024-03-05', 700, '90211105074040000120', '22', 'ООО Бета'),
      (99714, 255, 99710, null, '2024-03-04', '2024-03-05', 700, '90211105074040000120', '22', null),
      (99715, 255, 99710, null, '2024-03-04', '2024-03-05', 450, '90211105074040000120', '31', 'ООО Гамма');
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, Dat, DatePost, Summa, KBK, PlatNum, Name, PlatNazn) values
      (99716, 255, 99710, '2024-03-04', '2024-03-05', 800, '90211105074040000120', '23', 'ООО Дельта', 'аренда за март'),
      (99717, 255, 99710, '2024-03-04', '2024-03-05', 800, '90211105074040000120', '23', 'ООО Дельта', 'аренда за апрель'),
      (99718, 255, 99710, '2024-03-04', '2024-03-05', 800, '90211105074040000120', '23', 'ООО Дельта', 'аренда за март'),
      (99719, 255, 99710, '2024-03-04', '2024-03-05', 900, '90211105074040000120', '24', 'ООО Дельта', 'аренда'),
      (99720, 255, 99710, '2024-03-04', '2024-03-05', 900, '90211105074040000120', '24', 'ООО Эпсилон', 'аренда');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, PlatNum, Summa, SpKBK_ID,
                           User_ID) values (99790, 200, 1, 300, 2, 2, '2024-03-04', '31', 450, 1, 1);
)";

class PaymentImportDuplicates : public FixtureSuite {
protected:
    static void SetUpTestSuite()
    {
        Open(kDuplicateFixture);
        PgExec(Conn->get(), "select * from LAutoImportPlat(255, 99710, 0, 0, '')");
    }
    static void ExpectTwinsNamed();
};

// The same file's documents as a save brings them: waiting outside the journal until the step has
// recognised them, in its transaction.
class PaymentImportDuplicatesStaged : public PaymentImportDuplicates {
protected:
    static void SetUpTestSuite()
    {
        Open(kDuplicateFixture);
        PgExec(Conn->get(),
            "begin; select core.ImportStage(); "
            "with f as (delete from UppJournal where UPlatOper_ID = 99710 returning *) "
            "insert into pg_temp.import_docs select * from f; "
            "select * from LAutoImportPlat(255, 99710, 0, 0, ''); commit");
    }
};

// The two duplicate checks of the file's documents: against the whole journal (the file's own other
// documents too) and against the payment rows; each finding is the document's note and its protocol
// row's error.
TEST_F(PaymentImportDuplicates, EachDocumentNamesTheJournalsAndThePaymentRowsTwins)
{
    ExpectTwinsNamed();
}

TEST_F(PaymentImportDuplicatesStaged, EachDocumentNamesTheJournalsAndThePaymentRowsTwins)
{
    ASSERT_EQ(V("select count(*) from UppJournal where UPlatOper_ID = 99710"), "10");
    ExpectTwinsNamed();
}

void PaymentImportDuplicates::ExpectTwinsNamed()
{
    const std::string today = V("select to_char(current_date, 'dd.mm.yyyy')") + ": ";
    const std::string journal = today
        + "В журнале платежных документов найдены платежные документы с совпадающими номером, датой поступления, КБК и "
          "суммой!!! Идентификаторы: ";
    const std::string payments = today
        + "В таблицах оплат найдены платежные документы с совпадающими номером, датой и суммой!!! Идентификаторы договоров и "
          "субъектов: ";
    const struct {
        int ID;
        std::string Note;
        const char* Status;
    } cases[] = {
        {99711, journal + "99701", "2"},
        {99712, "", "0"},
        {99713, journal + "99714", "2"},
        {99714, journal + "99713", "2"},
        {99715, payments + "1 300", "2"},
        {99716, journal + "99718", "2"},
        {99717, "", "0"},
        {99718, journal + "99716", "2"},
        {99719, "", "0"},
        {99720, "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(V("select coalesce(Prim, '') from UppJournal where ID = " + std::to_string(c.ID)), c.Note);
        EXPECT_EQ(V("select SpOperStatus_ID from UArProtocol where UppJournal_ID = " + std::to_string(c.ID)), c.Status);
    }
    EXPECT_EQ(V("select coalesce(Prim, '') from UppJournal where ID = 99701"), ""); // the earlier one is left as it was
}

} // namespace

namespace {

// Import 99730 of two documents; import 99740 of one, whose operation has an earlier protocol row of a
// key above any the protocol's sequence has given.
constexpr const char* kProtocolFixture = R"(
    insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
      (99730, 255, 1, '2024-03-06', 110, '"p1.txt"'), (99740, 255, 1, '2024-03-06', 110, '"p2.txt"');
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, Dat, DatePost, Summa, KBK, PlatNum) values
      (99731, 255, 99730, '2024-03-04', '2024-03-05', 100, '90211105074040000120', '71'),
      (99732, 255, 99730, '2024-03-04', '2024-03-05', 200, '90211105074040000120', '72'),
      (99741, 255, 99740, '2024-03-04', '2024-03-05', 300, '90211105074040000120', '73');
    insert into UArProtocol (ID, UPlatOper_ID, Table_ID, UppJournal_ID) values (2000000000, 99740, 151, null);
)";

class PaymentImportProtocol : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kProtocolFixture); }
};

// The step answers how many protocol rows it wrote and the operation's last protocol row: the last it
// wrote, or an earlier one of a larger key.
TEST_F(PaymentImportProtocol, TheStepAnswersItsRowsAndTheOperationsLastOne)
{
    const std::string answer
        = V("select concat_ws('|', r.v_uarprotocol_poolcount, r.v_uarprotocol_id) from LAutoImportPlat(255, 99730, 0, 0, '') r");
    EXPECT_EQ(answer, "2|" + V("select max(ID) from UArProtocol where UppJournal_ID in (99731, 99732)"));
    EXPECT_EQ(
        V("select concat_ws('|', r.v_uarprotocol_poolcount, r.v_uarprotocol_id) from LAutoImportPlat(255, 99740, 0, 0, '') r"),
        "1|2000000000");
}

} // namespace

namespace {

// Combined payment 99601 (1500.00 on 05.03.2024) and the two lines of its register in import 99600;
// import 99610 brings the same register again. Payment 99620 of 300.00 (number 55, 10.02.2024) and two
// treasury clarifications of import 99630: 99631 by number and date naming an old code that ends in
// "180" (so any code of the payment is taken), 99632 by a GUID a live payment carries already.
constexpr const char* kSplitFixture = R"(
    insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
      (99480, 200, 1, '2024-02-01', 110, '"old.txt"'), (99600, 255, 1, '2024-03-06', 110, '"ed1.xml"'), (99610, 255, 1, '2024-03-07', 110, '"ed2.xml"'),
      (99630, 255, 1, '2024-03-08', 110, '"uf.txt"');
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, OKATO, PoluchINN,
                            PlatBIK, PlatNum, INN, KPP, UFKGUID, VidPP, PlatNazn, AddUser_ID) values
      (99601, 200, 99480, 1, '2024-03-04', '2024-03-05', 1500, '90211105074040000120', '60000000', '6100000001',
       '046015001', '777', null, null, null, null, null, 1),
      (99620, 200, 99480, 1, '2024-02-10', '2024-02-12', 300, '90211105074040000120', '60000000', '6100000001',
       '046015001', '55', '6100000002', '610001001', 'G-20', null, null, 1),
      (99631, 255, 99630, null, '2024-02-10', '2024-03-07', 300, '90211105012040000120', null, null,
       null, '55', '6100000002', '610001001', 'G-31', 'UF', '90211105074040000180', null),
      (99632, 255, 99630, null, '2024-02-10', '2024-03-07', 300, '90211105012040000120', null, null,
       null, '56', null, null, 'G-20', 'SFDOC', 'G-20', null);
)";

std::string Lines(int AOper)
{
    return "insert into UppJournal_ED108 (ID, UPlatOper_ID, NOM_PP, DATE_PP, SUM_PP, KBK, OKATO, INN_RCV_PP, KPP_RCV_PP, ID_KO, "
           "NOM_LINE, DATE_PAY_DOC, DATE_REESTR_PP, SUM_REESTR_PP, INN_PLAT, NAME_PLAT, PURPOSE, GUID_FK) values "
           "("
        + std::to_string(AOper) + "1, " + std::to_string(AOper)
        + ", '777', '2024-03-05', 150000, '90211105074040000120', '60000000', '6100000001', '610001001', '046015001', '1', "
          "'2024-03-01', '2024-03-05', 100000, '6106103053', 'ООО Северный двор', 'аренда', 'L1'), ("
        + std::to_string(AOper) + "2, " + std::to_string(AOper)
        + ", '777', '2024-03-05', 150000, '90211105074040000120', '60000000', '6100000001', '610001001', '046015001', '2', "
          "'2024-03-02', '2024-03-05', 50000, '6106103054', 'ИП Петров', 'аренда', 'L2'), ("
        + std::to_string(AOper) + "3, " + std::to_string(AOper)
        + ", null, null, 1000, null, null, '6100000001', null, '046015001', '1', null, null, 1000, null, null, null, null)";
}

class PaymentImportSplits : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kSplitFixture); }
    static std::string Run(int AOper)
    {
        return V("select v_resstr from LAutoImportPlat(255, " + std::to_string(AOper) + ", 0, 0, '')");
    }
};

TEST_F(PaymentImportSplits, ARegisterSplitsItsPaymentAndTheSameRegisterAgainReplacesTheSplit)
{
    PgExec(Conn->get(), Lines(99600));
    const std::string text = Run(99600);
    EXPECT_NE(
        text.find("Произошло разбиение платежа 777 с датой поступления 05.03.2024 на сумму 1500.00 (ED-108)"), std::string::npos)
        << text;
    // the line without its payment stays and is told with its blanks
    EXPECT_NE(text.find("Разбиваемый платеж б/н с датой поступления б/д на сумму 10.00 не был найден (КБК=н/у, ОКАТО= н/у"),
        std::string::npos)
        << text;
    EXPECT_EQ(V("select count(*) from UppJournal_ED108 where UPlatOper_ID = 99600"), "1");
    EXPECT_EQ(V("select concat_ws('|', SpPlatState_ID, Prim) from UppJournal where ID = 99601"),
        "12|Смена состояния с \"Обычный\" на \"Справочный\" из-за разбиения платежа (ED-108)");
    EXPECT_EQ(
        V("select string_agg(concat_ws(':', PlatNum, Summa, INN, UFKGUID, SpPlatState_ID, SpUNPReestr_ID), ' ' order by PlatNum) "
          "from UppJournal where PredPPJournal_ID = 99601"),
        "777/1:1000.00:6106103053:L1:1:200 777/2:500.00:6106103054:L2:1:200");

    // a distribution of a part goes with the split when the register comes again
    PgExec(Conn->get(),
        "insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, Summa, "
        "SpKBK_ID, User_ID) select 99690, 200, 1, 300, 2, 21, ID, '2024-03-05', 1000, 1, 1 from UppJournal "
        "where PredPPJournal_ID = 99601 and PlatNum = '777/1'");
    PgExec(Conn->get(), Lines(99610));
    Run(99610);
    EXPECT_EQ(V("select count(*) from UNachPlat where ID = 99690"), "0");
    EXPECT_EQ(V("select string_agg(distinct UPlatOper_ID::text, ',') || ':' || count(*) from UppJournal "
                "where PredPPJournal_ID = 99601"),
        "99610:2");
}

TEST_F(PaymentImportSplits, TreasuryClarificationsFindTheirPaymentOrAreToldOfAsImportedBefore)
{
    const std::string text = Run(99630);
    EXPECT_NE(text.find("Как минимум одно из уточнений уже было раннее импортировано"), std::string::npos) << text;
    // both clarification rows are gone; the payment of the live GUID is not touched by the second
    EXPECT_EQ(V("select count(*) from UppJournal where ID in (99631, 99632)"), "0");
    // the old code ends in 180: the payment is found whatever its code, and corrected onto the new one
    EXPECT_EQ(V("select SpPlatState_ID from UppJournal where ID = 99620"), "62");
    EXPECT_EQ(V("select string_agg(concat_ws(':', Summa, KBK, UPlatOper_ID), ' ' order by ID) from UppJournal "
                "where PredPPJournal_ID = 99620 and Summa > 0"),
        "300.00:90211105012040000120:99630");
    EXPECT_EQ(V("select count(*) from Docs where Key_ID = 99620 and NDoc is null"), "1");
}

TEST_F(PaymentImportSplits, ARefusedCorrectionIsReportedAndItsClarificationKept)
{
    // payment 99640 and a treasury clarification of it whose receipt date lies in the future
    PgExec(Conn->get(), R"(
        insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
          (99650, 255, 1, '2024-03-09', 110, '"uf2.txt"');
        insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, INN,
                                KPP, UFKGUID, VidPP, PlatNazn, AddUser_ID) values
          (99640, 200, 99480, 1, '2024-02-11', '2024-02-12', 400, '90211105074040000120', '57', '6100000003', '610001001',
           'G-40', null, null, 1),
          (99641, 255, 99650, null, '2024-02-11', '2099-01-01', 400, '90211105012040000120', '57', '6100000003', '610001001',
           'G-41', 'UF', '90211105074040000120', null);
    )");
    const std::string text = Run(99650);
    EXPECT_NE(
        text.find("Уточнение платежа с кодом 99640 не выполнено: Дата уточнения не может быть в будущем"), std::string::npos)
        << text;
    EXPECT_EQ(V("select count(*) from UppJournal where ID = 99641"), "1");
    EXPECT_EQ(V("select concat_ws('|', SpPlatState_ID, Summa) from UppJournal where ID = 99640"), "1|400.00");
    EXPECT_EQ(V("select count(*) from UppJournal where PredPPJournal_ID = 99640"), "0");
}

TEST_F(PaymentImportSplits, TheRegistersFileIsReadIntoItsLines)
{
    PgExec(Conn->get(), R"(
        insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
          (99640, 255, 1, '2024-03-09', 110, '"r.xml"'), (99641, 255, 1, '2024-03-09', 110, '"bad.xml"');
        insert into UPlatOperFilesTmp (ID, UPlatOper_ID, Type, Name, Body) values
          (99640, 99640, 'ED108', 'r.xml', convert_to('<Pack><ED108 NOM_PP="900" DATE_PP="2024-03-05" SUM_PP="30000" '
            'KBK="90211105074040000120" OKATO="60000000" INN_RCV_PP="6100000001" ID_KO="046015001">'
            '<Line NOM_LINE="1" SUM_REESTR_PP="10000" NAME_PLAT="ООО Альфа" DATE_PAY_DOC="01.03.2024"/>'
            '<Line NOM_LINE="2" SUM_REESTR_PP="20000" KBK="90211105012040000120"/></ED108></Pack>', 'UTF8')),
          (99641, 99641, 'ED108', 'bad.xml', convert_to('Дата;Сумма', 'UTF8'));
    )");
    PgExec(Conn->get(), "select UppJournal_Import_ED108(99640, 1)");
    EXPECT_EQ(V("select string_agg(concat_ws(':', NOM_LINE, NOM_PP, to_char(DATE_PP, 'DD.MM.YYYY'), SUM_PP, SUM_REESTR_PP, KBK, "
                "NAME_PLAT, to_char(DATE_PAY_DOC, 'DD.MM.YYYY'), User_ID), ' ' order by NOM_LINE) from UppJournal_ED108 "
                "where UPlatOper_ID = 99640"),
        "1:900:05.03.2024:30000:10000:90211105074040000120:ООО Альфа:01.03.2024:1 "
        "2:900:05.03.2024:30000:20000:90211105012040000120:1");
    Check({{"select UppJournal_Import_ED108(99641, 1)", "не является реестром ED108", true}});
}

} // namespace

namespace {

// The documents of import 99800 (file "mix.txt", register 255), written with %T% as the table: the rent
// code with a payment-order date, a code nobody knows, no number, one document twice in the file, the
// twin of 99790 of an earlier import, the twin of a hand-entered payment row, a ZF document, a state the
// scheme gave and a distribution date the file gave; 99810 adds a treasury GUID twin and the unknown-code
// entry, which the steps between have to find in the journal.
constexpr const char* kMixedBase = R"(
    insert into SpKBK (ID, Name, KBK, TekKBK, SpPlatState_ID) values (98, 'Невыясненные', '90011701040040000180', '', 1);
    insert into SpKBKHist (ID, Sp_ID, KBK, BegDat) values (98, 98, '90011701040040000180', '2020-01-01');
    insert into Const (ID, WorkName, Val) values (9951, 'DatForUnachPlat', 'DatePlatDoc, DatePost');
    insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, FileName) values
      (99780, 200, 1, '2024-02-01', 110, '"old.txt"'), (99800, 255, 1, '2024-03-06 10:00', 110, '"mix.txt"'),
      (99810, 255, 1, '2024-03-06 11:00', 110, '"mix2.txt"');
    insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name, UFKGUID)
    values (99790, 200, 99780, 1, '2024-03-04', '2024-03-05', 500, '90211105074040000120', '21', 'ООО Альфа', 'G-9');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, PlatNum, Summa, SpKBK_ID,
                           User_ID) values (99791, 200, 1, 300, 2, 2, '2024-03-04', '31', 450, 1, 1);
)";

constexpr const char* kMixedDocs = R"(
    insert into %T% (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK, PlatNum, Name, VidPP,
                     ImportPlatTypeStr, DatePlatDoc, DatForUnachPlat, SpBase_ID, Prim, UFKGUID, AddUser_ID, AddDat) values
      (99801, 255, 99800, null, '2024-03-04', '2024-03-05', 1000, '90211105074040000120', '11', 'ООО Бета', null,
       'Платежное требование', '2024-03-01', null, null, null, null, 1, '2024-03-06 10:00'),
      (99802, 255, 99800, null, '2024-03-04', null, 200, '10000000000000000000', '12', 'ООО Бета', null, null, null, null,
       null, 'из файла', null, 1, '2024-03-06 10:00'),
      (99803, 255, 99800, null, '2024-03-04', '2024-03-05', 300, '90211105074040000120', ' ', 'ООО Гамма', null, null, null,
       null, null, 'из файла', null, 1, '2024-03-06 10:00'),
      (99804, 255, 99800, null, '2024-03-04', '2024-03-05', 700, '90211105074040000120', '22', 'ООО Дельта', null, null, null,
       null, null, null, null, 1, '2024-03-06 10:00'),
      (99805, 255, 99800, null, '2024-03-04', '2024-03-05', 700, '90211105074040000120', '22', null, null, null, null, null,
       null, null, null, 1, '2024-03-06 10:00'),
      (99806, 255, 99800, null, '2024-03-04', '2024-03-05', 500, '90211105074040000120', '21', 'ООО Альфа', null, null, null,
       null, null, null, null, 1, '2024-03-06 10:00'),
      (99807, 255, 99800, null, '2024-03-04', '2024-03-05', 450, '90211105074040000120', '31', 'ООО Эпсилон', null, null,
       null, null, null, null, null, 1, '2024-03-06 10:00'),
      (99808, 255, 99800, null, '2024-03-04', '2024-03-05', 150, '90211105074040000120', '32', 'ООО Эпсилон', 'ZF_PP', null,
       null, null, null, null, null, 1, '2024-03-06 10:00'),
      (99809, 255, 99800, 60, '2024-03-04', '2024-03-05', 90, '90211105074040000120', '33', 'ООО Эпсилон', null, null, null,
       '2024-02-20', 7, null, null, 1, '2024-03-06 10:00'),
      (99811, 255, 99810, null, '2024-03-04', '2024-03-05', 500, '90211105074040000120', '41', 'ООО Альфа', null, null, null,
       null, null, null, 'G-9', 1, '2024-03-06 11:00'),
      (99812, 255, 99810, null, '2024-03-04', null, 200, '10000000000000000000', '42', 'ООО Бета', null, null, null, null,
       null, null, null, 1, '2024-03-06 11:00');
)";

class PaymentImportWrittenOnce : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kMixedBase); }
    static std::string Docs(const char* ATable)
    {
        std::string text = kMixedDocs;
        text.replace(text.find("%T%"), 3, ATable);
        return text;
    }
    // What an import leaves of its documents, protocol and result, and whether it updated journal rows.
    static std::string Outcome(int AOper)
    {
        const std::string op = std::to_string(AOper);
        std::string r = V(
            "select concat_ws(E'\\n', r.v_uarprotocol_poolcount, r.v_resstr) from LAutoImportPlat(255, " + op + ", 0, 0, '') r");
        r += "\n"
            + V("select string_agg(concat_ws('|', j.ID, j.SpPlatState_ID, j.SpUNPReestr_ID, j.SpBase_ID, j.DatForUnachPlat, "
                "j.KBK, "
                "j.Prim, t.Name, j.AddUser_ID, j.AddDat, j.Summa), E'\\n' order by j.ID) "
                "from UppJournal j left join SpPlatDocType t on t.ID = j.SpPlatDocType_ID where j.UPlatOper_ID = "
                + op);
        return r + "\n"
            + V("select string_agg(concat_ws('|', p.UppJournal_ID, p.SpOperStatus_ID, p.Prim, p.Summa), E'\\n' "
                "order by p.UppJournal_ID) from UArProtocol p where p.UPlatOper_ID = "
                + op);
    }
    static std::string UpdatedJournalRows()
    {
        return V("select n_tup_upd from pg_stat_xact_user_tables where relname = 'uppjournal'");
    }
};

// An import whose documents wait for the post-import step ends exactly as one written first and then
// recognised in the journal: states, registers, notes, kinds, protocol and result; a plain file is
// written once, a file the steps between must find in the journal is written first.
TEST_F(PaymentImportWrittenOnce, TheStagedImportEndsAsTheImportWrittenFirst)
{
    const struct {
        int Oper;
        const char* Consts; // constants of this case
        bool WrittenOnce;
        std::vector<const char*> Found;
    } cases[] = {
        {99800, "", true,
            {"Идентификаторы: 99805", "Идентификаторы: 99804", "Идентификаторы: 99790",
                "Идентификаторы договоров и субъектов: 1 300", "Номер или дата платежного документа не указаны"}},
        {99810, "insert into Const (ID, WorkName, Val) values (9952, 'SpKBKIDForUnknownKBK', '98')", false,
            {"совпадения GUID платежа с платежом с кодом 99790", "Смена КБК для нераспознанного"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Oper);
        PgExec(Conn->get(), "begin");
        PgExec(Conn->get(), std::string(c.Consts) + "; select core.ImportStage();" + Docs("pg_temp.import_docs"));
        PgExec(Conn->get(), "delete from pg_temp.import_docs where UPlatOper_ID <> " + std::to_string(c.Oper));
        EXPECT_EQ(V("select count(*) from UppJournal where UPlatOper_ID = " + std::to_string(c.Oper)), "0");
        const std::string staged = Outcome(c.Oper);
        const std::string updated = UpdatedJournalRows();
        PgExec(Conn->get(), "rollback");

        PgExec(Conn->get(), "begin");
        PgExec(Conn->get(), std::string(c.Consts) + ";" + Docs("UppJournal"));
        PgExec(Conn->get(),
            "delete from UppJournal where UPlatOper_ID between 99800 and 99810 and UPlatOper_ID <> " + std::to_string(c.Oper));
        const std::string written = Outcome(c.Oper);
        PgExec(Conn->get(), "rollback");

        EXPECT_EQ(staged, written);
        EXPECT_EQ(updated == "0", c.WrittenOnce) << updated;
        // the file's twins found among its own waiting documents, the journal's and the payment rows
        for (const char* found : c.Found)
            EXPECT_NE(staged.find(found), std::string::npos) << found << "\n" << staged;
    }
}

// What a closed journal refuses is refused when the file's documents arrive, before anything is recognised.
TEST_F(PaymentImportWrittenOnce, AClosedJournalRefusesTheWaitingDocumentsAsTheJournalDoes)
{
    PgExec(Conn->get(), "begin");
    PgExec(Conn->get(),
        "insert into SpKBK (ID, Name, KBK, BuhStartDat) values (9857, 'Учетный', '99900000000000000007', "
        "'2024-01-01'); insert into SpKBKHist (ID, Sp_ID, KBK, BegDat) values (9857, 9857, "
        "'99900000000000000007', '2020-01-01'); insert into BuhBlock (ID, SpKBK_ID, Dat) values (9857, 9857, "
        "current_date)");
    PgExec(Conn->get(), "select core.ImportStage()");
    std::string error;
    try {
        PgExec(Conn->get(),
            "insert into pg_temp.import_docs (ID, UPlatOper_ID, SpPlatState_ID, Dat, DatePost, Summa, KBK) "
            "values (99870, 99800, 1, current_date, current_date, 10, '99900000000000000007')");
    } catch (const std::runtime_error& e) {
        error = e.what();
    }
    PgExec(Conn->get(), "rollback");
    EXPECT_NE(error.find("Ошибка!Нельзя добавить нераспознанную платежку"), std::string::npos) << error;
}

} // namespace

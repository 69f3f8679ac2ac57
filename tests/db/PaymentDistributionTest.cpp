// The database's distribution of payment documents: onto contracts by tax number, by the contract
// number in the purpose, by the document's contract code, onto the contract asked, in proportion to
// the accruals; and to the tenant of the payer's tax number.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9391 accrues by months. Payer 9731 has contract 9681 ("В-1"); 9732 has 9682 ("А-77/1", 300
// accrued for March 2024) and 9683 ("Б-12", 100, following 9682); 9733 none; 9734 and 9735 share a tax
// number. Documents of 9391: 9541 of 1000 with 400 distributed, 9542 naming "Б-12", 9543, 9549 and 9540
// (April, nothing accrued) naming no number, 9544 of a payer without contracts, 9545 of a shared
// number, 9546 a refund, 9547 coded for 9681, 9548 without a tax number, 9537 of 9731 naming another
// contract number, 9538 and 9539 without a tax number naming an unknown number and 9681's. Register
// 9396 (by payer): 9551 of 9731, 9552 of an unknown number, 9553 without one, 9554 already settled,
// 9555 of 9736 who keeps accounts per contract (9684), 9550 a refund of 9731.
constexpr const char* kFixture = R"(
    -- the fixture's documents in state 2 take distributions: a posting state of its own
    insert into SpPlatState (ID, Name, BuhEnabled) values (2, 'Распознан', 'Y');
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID) values (9397, 'Месяцы', 1);
    insert into SpUNPReestr (ID, Name, UNP_Ar, SpUNPThreme_ID) values (9391, 'Распр', 'N', 9397), (9396, 'По субъектам', 'N', null);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN, UNP_Ar) values
      (9731, 9731, 'ООО Один', 'Один', 2, '7701000001', 'N'), (9732, 9732, 'ООО Два', 'Два', 2, '7701000002', 'N'),
      (9733, 9733, 'ООО Три', 'Три', 2, '7701000003', 'N'), (9734, 9734, 'ООО Четыре', 'Четыре', 2, '7701000004', 'N'),
      (9735, 9735, 'ООО Пять', 'Пять', 2, '7701000004', 'N'), (9736, 9736, 'ООО Шесть', 'Шесть', 2, '7701000006', 'Y');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, SpUNPReestr_ID, IsClosed) values
      (9681, 9681, 9681, 0, 2, 'В-1', '2024-01-01', 9391, 'N'), (9682, 9682, 9682, 0, 2, 'А-77/1', '2024-01-01', 9391, 'N'),
      (9683, 9683, 9683, 0, 2, 'Б-12', '2024-01-01', 9391, 'N'), (9684, 9684, 9684, 0, 2, 'Г-1', '2024-01-01', 9396, 'N');
    update Arenda set PredArenda_ID = 9682 where ID = 9683;
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9691, 9681, 9731, 1, '2024-01-01'),
      (9692, 9682, 9732, 1, '2024-01-01'), (9693, 9683, 9732, 1, '2024-01-01'), (9694, 9684, 9736, 1, '2024-01-01');
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9421, 9391, 135), (9422, 9391, 138),
      (9423, 9391, 137), (9424, 9396, 130);
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, PlatNazn, Arenda_ID) values
      (9541, 9391, 2, '2024-03-15', '2024-03-15', 1000, '7701000001', 'аренда', null),
      (9542, 9391, 2, '2024-03-15', '2024-03-15', 500, '7701000002', 'оплата по договору Б-12 за март', null),
      (9543, 9391, 2, '2024-03-15', '2024-03-15', 1000, '7701000002', 'аренда', null),
      (9544, 9391, 2, '2024-03-15', '2024-03-15', 10, '7701000003', 'аренда', null),
      (9545, 9391, 2, '2024-03-15', '2024-03-15', 10, '7701000004', 'аренда', null),
      (9546, 9391, 2, '2024-03-15', '2024-03-15', -50, '7701000001', 'возврат', null),
      (9547, 9391, 2, '2024-03-15', '2024-03-15', 70, null, 'аренда', 9681),
      (9548, 9391, 2, '2024-03-15', '2024-03-15', 5, '123', 'аренда', null),
      (9549, 9391, 2, '2024-03-15', '2024-03-15', 100, '7701000002', 'аренда', null),
      (9540, 9391, 2, '2024-04-15', '2024-04-15', 90, '7701000002', 'аренда', null),
      (9551, 9396, 1, '2024-03-15', '2024-03-15', 300, '7701000001', 'аренда', null),
      (9552, 9396, 1, '2024-03-15', '2024-03-15', 10, '7701000009', 'аренда', null),
      (9553, 9396, 1, '2024-03-15', '2024-03-15', 10, '77', 'аренда', null),
      (9554, 9396, 2, '2024-03-15', '2024-03-15', 10, '7701000001', 'аренда', null),
      (9555, 9396, 1, '2024-03-15', '2024-03-15', 200, '7701000006', 'аренда', null),
      (9550, 9396, 1, '2024-03-15', '2024-03-15', -30, '7701000001', 'возврат', null);
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, PlatNazn, DogNum) values
      (9537, 9391, 2, '2024-03-15', '2024-03-15', 30, '7701000001', 'аренда', 'В-2'),
      (9538, 9391, 2, '2024-03-15', '2024-03-15', 20, null, 'аренда', 'Х-0'),
      (9539, 9391, 2, '2024-03-15', '2024-03-15', 40, null, 'аренда', 'В-1');
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, UPPJournal_ID, Dat, Summa,
                           SpPeriod_ID, God) values
      (9991, 9391, 9681, 9731, 2, 21, 9541, '2024-03-15', 400, null, null),
      (9992, 9391, 9682, 9732, 2, 11, null, '2024-03-31', 300, 3, 2024),
      (9993, 9391, 9683, 9732, 2, 11, null, '2024-03-31', 100, 3, 2024);
)";

class PaymentDistribution : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

// A distribution of register 9391 as operation AOper: processed, distributed, sum, warnings, errors.
std::string PlatDog(int AOper, int AProp, int ADoc, int ASubj, int AContract)
{
    return "select concat_ws('|', v_allwork, v_allplat, v_allsum, v_allwarn, v_allerr, v_checkcode) from UAutoPlatDog(9391, "
           "0, "
        + std::to_string(AProp) + ", 0, " + std::to_string(ADoc) + ", " + std::to_string(ASubj) + ", " + std::to_string(AOper)
        + ", 1, 0, 0, 0, 0, 0, '', " + std::to_string(AContract) + ", 0, 0, 0, 0, 0)";
}

std::string Note(int AOper, int ADoc)
{
    return "select concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, replace(Prim, E'\\r\\n', '/')) from UArProtocol where "
           "UPlatOper_ID = "
        + std::to_string(AOper) + " and UppJournal_ID = " + std::to_string(ADoc);
}

std::string Rows(int ADoc)
{
    return "select coalesce(string_agg(concat_ws(':', Arenda_ID, Subj_ID, SpUNPType_ID, Summa), ',' order by Arenda_ID, ID), "
           "'-') from UNachPlat where UPPJournal_ID = "
        + std::to_string(ADoc) + " and UPlatOper_ID is not null";
}

} // namespace

TEST_F(PaymentDistribution, EachDocumentFindsItsContractOrSaysWhyNot)
{
    // distributed: 600 of 9541, 500 of 9542, 70 of 9547
    EXPECT_EQ(V(PlatDog(9421, 0, 0, 0, 0)), "13|5|1240.00|6|4|1");
    Check({
        {Rows(9541).c_str(), "9681:9731:21:600.00"},
        {Note(9421, 9541).c_str(),
            "56|1|Распределено по ИНН/ПРЕДУПРЕЖДЕНИЯ:/Данный платеж частично уже \"разнесен\". \"Разнесен\" остаток суммы "
            "600.00 руб. из 1000.00 руб."},
        {Rows(9542).c_str(), "9683:9732:21:500.00"},
        {Note(9421, 9542).c_str(), "56|0|Распределено по номеру договора в примечании и ИНН"},
        {Rows(9543).c_str(), "-"},
        {Note(9421, 9543).c_str(), "51|1|ПРЕДУПРЕЖДЕНИЯ:/У арендатора найдено более 1 (2) договора аренды"},
        {Note(9421, 9544).c_str(), "51|2|ОШИБКИ:/У арендатора нет договоров аренды"},
        {Note(9421, 9545).c_str(), "51|2|ОШИБКИ:/В базе найдено более одного (2) субъекта с ИНН 7701000004"},
        {Note(9421, 9546).c_str(),
            "51|1|ПРЕДУПРЕЖДЕНИЯ:/Невозможно автоматически распределять возвраты на договоры субъекта, воспользуйтесь "
            "функцией распределения на конкретный договор."},
        {Rows(9546).c_str(), "-"},
        {Rows(9547).c_str(), "9681:9731:21:70.00"},
        {Note(9421, 9547).c_str(), "55|0|Распределено по коду в платежном документе"},
        {Note(9421, 9548).c_str(), "51|2|ОШИБКИ:/ИНН плат.документа не указан"},
        {Note(9421, 9537).c_str(),
            "56|1|Распределено по ИНН/ПРЕДУПРЕЖДЕНИЯ:/Платеж распределен на договор с номером В-1, отличным от номера, "
            "указанного в плат.документе В-2"},
        {Note(9421, 9538).c_str(), "51|2|ОШИБКИ:/В базе не найдено договоров с указанным номером договора..."},
        {Rows(9539).c_str(), "9681:9731:21:40.00"},
        {Note(9421, 9539).c_str(), "58|0|Распределено по номеру договора в платежном документе"},
    });
    // a document already distributed is not taken again
    EXPECT_EQ(V(PlatDog(9421, 0, 9542, 0, 0)), "0|0|0|0|0|1");
}

TEST_F(PaymentDistribution, ARefundIsNeverDistributedAutomatically)
{
    // not onto its payer's contract asked by the user, nor onto the payer asked, nor in proportion
    for (const auto& [subj, contract, prop] : {std::tuple {0, 9681, 0}, {9731, 0, 0}, {9731, 9681, 0}, {9731, 0, 1}}) {
        EXPECT_EQ(V(PlatDog(9423, prop, 9546, subj, contract)), "1|0|0|1|0|1") << subj << " " << contract << " " << prop;
        EXPECT_EQ(V(Rows(9546)), "-");
    }
}

TEST_F(PaymentDistribution, InProportionToTheAccrualsOrOntoTheContractAsked)
{
    // 1000 over accruals of 300 and 100: 750 and the rest 250
    EXPECT_EQ(V(PlatDog(9422, 1, 9543, 9732, 0)), "1|1|1000.00|0|0|1");
    EXPECT_EQ(V(Rows(9543)), "9682:9732:21:750.00,9683:9732:21:250.00");
    EXPECT_EQ(V(Note(9422, 9543)),
        "57|0|Распределение на указанного арендатора (Код 9732)/ ДОГОВОР (Кoд 9682, № А-77/1 от 01.01.2024): (Авто "
        "пропорционально) 750.00=1000.00*300.00/400.00/ ДОГОВОР (Кoд 9683, № Б-12 от 01.01.2024): (Авто пропорционально) "
        "ОСТАТОК СУММЫ 250.00=1000.00-750.00");
    EXPECT_EQ(V(PlatDog(9423, 0, 9549, 0, 9682)), "1|1|100.00|0|0|1");
    EXPECT_EQ(V(Rows(9549)), "9682:9732:21:100.00");
    EXPECT_EQ(V(Note(9423, 9549)), "55|0|Распределено на указанный договор");
    // nothing accrued for April: all to the last contract of the chain
    EXPECT_EQ(V(PlatDog(9422, 1, 9540, 9732, 0)), "1|1|90.00|0|0|1");
    EXPECT_EQ(V(Rows(9540)), "9683:9732:21:90.00");
    EXPECT_EQ(V(Note(9422, 9540)),
        "57|0|Распределение на указанного арендатора (Код 9732)/(Авто) НА ПОСЛЕДНИЙ ДОГОВОР (Кoд 9683, № Б-12 от 01.01.2024)");
    EXPECT_EQ(V(PlatDog(9423, 0, 9544, 0, 424242)), "1|0|0|0|1|1");
    EXPECT_EQ(V(Note(9423, 9544)), "51|2|ОШИБКИ:/Договор с указанным кодом, в базе не найден");
}

TEST_F(PaymentDistribution, ByPayerToTheTenantOrOntoItsContract)
{
    EXPECT_EQ(V("select concat_ws('|', v_allwork, v_allplat, v_allsum, v_allwarn, v_allerr, v_checkcode) from "
                "UAutoPlatSubj(9396, 0, 9424, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        "4|2|500.00|0|1|1");
    Check({
        {Rows(9551).c_str(), "9731:21:300.00"}, // the tenant, no contract
        {Note(9424, 9551).c_str(), "50|0|Назначен арендатору"},
        {Note(9424, 9552).c_str(), "51|2|ОШИБКИ:/Субъект с ИНН 7701000009 в базе не найден"},
        {Rows(9554).c_str(), "-"},
        {Rows(9555).c_str(), "9684:9736:21:200.00"},
        {Note(9424, 9555).c_str(), "56|0|Распределение на указанного арендатора (Код 9736)/Распределено по ИНН"},
        // the refund is not taken at all: its payer would get a negative payment row
        {Rows(9550).c_str(), "-"},
        {"select count(*) from UArProtocol where UppJournal_ID = 9550", "0"},
    });
}

// By payer for land leases that keep budget codes (register 9398): a subject of the number who is no tenant
// still gets the payment and hears it has no contracts, a tenant is taken before a subject of the same number
// who is none, and the tenant's contracts are compared with the document's code (2, that of land rent).
TEST_F(PaymentDistribution, ByPayerALandTenantsContractsAreComparedWithTheDocumentsCode)
{
    PgExec(Conn->get(), R"(
        insert into SpUNPReestr (ID, Name, UNP_Ar, WithKBK, KBKLabel, ForLand) values (9398, 'Земля', 'N', 'Y', 'КБК', 'Y');
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN, UNP_Ar) values
          (9741, 9741, 'ООО З1', 'З1', 2, '7701000021', 'N'), (9742, 9742, 'ООО З2', 'З2', 2, '7701000022', 'N'),
          (9743, 9743, 'ООО З3', 'З3', 2, '7701000023', 'N'), (9744, 9744, 'ООО З4', 'З4', 2, '7701000024', 'N'),
          (9745, 9745, 'ООО З5', 'З5', 2, '7701000025', 'N'), (9746, 9746, 'ООО З6', 'З6', 2, '7701000026', 'N'),
          (9747, 9747, 'ООО З7', 'З7', 2, '7701000026', 'N'), (9748, 9748, 'ООО З8', 'З8', 2, '7701000028', 'N'),
          (9749, 9749, 'ООО З9', 'З9', 2, '7701000028', 'N');
        insert into LArenda (ID, Main_ID, Group_ID, SpState_ID, DogNum, SpKBK_ID, IsClosed) values
          (9701, 9701, 9701, 2, 'З-1', 2, 'N'), (9702, 9702, 9702, 2, 'З-2', 1, 'N'), (9703, 9703, 9703, 2, 'З-3', 2, 'N'),
          (9704, 9704, 9704, 2, 'З-4', 1, 'N'), (9705, 9705, 9705, 2, 'З-5', null, 'N'), (9706, 9706, 9706, 2, 'З-6', 2, 'N');
        insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9801, 9701, 9741, 1, '2024-01-01'),
          (9802, 9702, 9742, 1, '2024-01-01'), (9803, 9703, 9743, 1, '2024-01-01'), (9804, 9704, 9743, 1, '2024-01-01'),
          (9805, 9705, 9744, 1, '2024-01-01'), (9806, 9706, 9747, 1, '2024-01-01');
        insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9427, 9398, 130);
        insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, PlatNazn, KBK) values
          (9581, 9398, 1, '2024-03-15', '2024-03-15', 101, '7701000021', 'аренда', '90211105012040000120'),
          (9582, 9398, 1, '2024-03-15', '2024-03-15', 102, '7701000022', 'аренда', '90211105012040000120'),
          (9583, 9398, 1, '2024-03-15', '2024-03-15', 103, '7701000023', 'аренда', '90211105012040000120'),
          (9584, 9398, 1, '2024-03-15', '2024-03-15', 104, '7701000024', 'аренда', '90211105012040000120'),
          (9585, 9398, 1, '2024-03-15', '2024-03-15', 105, '7701000025', 'аренда', '90211105012040000120'),
          (9586, 9398, 1, '2024-03-15', '2024-03-15', 106, '7701000026', 'аренда', '90211105012040000120'),
          (9587, 9398, 1, '2024-03-15', '2024-03-15', 107, '7701000028', 'аренда', '90211105012040000120'),
          (9588, 9398, 1, '2024-03-15', '2024-03-15', 108, '7701000021', 'аренда', '00000000000000000000');
    )");
    EXPECT_EQ(V("select concat_ws('|', v_allwork, v_allplat, v_allsum, v_allwarn, v_allerr, v_checkcode) from "
                "UAutoPlatSubj(9398, 0, 9427, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"),
        "8|6|621.00|4|2|1");
    Check({
        {Rows(9581).c_str(), "9741:21:101.00"},
        {Note(9427, 9581).c_str(), "50|0|Назначен арендатору"},
        {Note(9427, 9582).c_str(), "50|1|Назначен арендатору/ПРЕДУПРЕЖДЕНИЯ:/У арендатора нет договоров с с таким кодом КБК"},
        {Note(9427, 9583).c_str(), "50|1|Назначен арендатору/ПРЕДУПРЕЖДЕНИЯ:/У арендатора есть договоры с другим кодом КБК"},
        {Note(9427, 9584).c_str(), "50|1|Назначен арендатору/ПРЕДУПРЕЖДЕНИЯ:/У арендатора нет договоров с кодом КБК"},
        // no tenant: the payment is his, with the warning
        {Rows(9585).c_str(), "9745:21:105.00"},
        {Note(9427, 9585).c_str(),
            "50|1|Назначен арендатору/ПРЕДУПРЕЖДЕНИЯ:/Платеж \"разнесен\" для субъекта с ИНН 7701000025, однако у данного "
            "субъекта нет договоров аренды ЗУ"},
        // the tenant of the shared number, not the other subject
        {Rows(9586).c_str(), "9747:21:106.00"},
        {Note(9427, 9586).c_str(), "50|0|Назначен арендатору"},
        {Rows(9587).c_str(), "-"},
        {Note(9427, 9587).c_str(), "51|2|ОШИБКИ:/В базе найдено более одного (2) субъекта с ИНН 7701000028"},
        {Rows(9588).c_str(), "-"},
        {Note(9427, 9588).c_str(), "51|2|ОШИБКИ:/КБК 00000000000000000000 не указан или не найден в классификаторе!"},
    });
}

namespace {

// Bank payers (7707083893 is a bank's number), payers' names, the objects' OKATO and OKTMO, and a
// buy-out by instalments. Subject 9737 ("Семь") has contract 9685 ("Е-7") whose object lies in area
// 9751 (OKTMO 45300000, OKATO 45000000000); 9738 ("Восемь") has 9686 ("Ж-55") in 9752; 9739 buys by
// instalments on contract 9687 of register 202: 10000 principal, 1200 interest of which 200 paid, 300
// penalty.
constexpr const char* kSearch = R"(
    insert into Const (ID, WorkName, Val) values (9921, 'INNBankForPlat', '7707083893, 7702070139'),
      (9922, 'FIOForPlat', 'Y'), (9923, 'UppJournal_Name_In_Part', '// 2'), (9924, 'Credit_PlatDistrib', 'Y');
    insert into SpArea (ID, Name, OKATO, OKTMO) values (9751, 'Район 1', '45000000000', '45300000'),
      (9752, 'Район 2', '46000000000', '46000000');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN, UNP_Ar) values
      (9737, 9737, 'Общество с ограниченной ответственностью «Семь»', 'Семь', 2, '7701000007', 'N'),
      (9738, 9738, 'ООО Восемь', 'Восемь', 2, '7701000008', 'N'), (9739, 9739, 'ООО Девять', 'Девять', 2, '7701000011', 'N');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, SpUNPReestr_ID, IsClosed) values
      (9685, 9685, 9685, 0, 2, 'Е-7', '2024-01-01', 9391, 'N'), (9686, 9686, 9686, 0, 2, 'Ж-55', '2024-01-01', 9391, 'N'),
      (9687, 9687, 9687, 0, 2, 'Р-1', '2024-01-01', 202, 'N');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9695, 9685, 9737, 1, '2024-01-01'),
      (9696, 9686, 9738, 1, '2024-01-01'), (9697, 9687, 9739, 1, '2024-01-01');
    insert into ArObj (ID, Key_ID, Obj_ID, IsOsn) values (9761, 9685, 9771, 'Y'), (9762, 9686, 9772, 'Y');
    insert into Adr (ID, Key_ID, SpAdrType_ID, SpArea_ID) values (9781, 9771, 0, 9751), (9782, 9772, 0, 9752);
    insert into UPlatOper (ID, SpUNPReestr_ID, SpPlatOperType_ID) values (9425, 9391, 135), (9426, 202, 135);
    insert into SpUNPReestr (ID, Name, UNP_Ar) values (202, 'Выкуп', 'Y') on conflict (ID) do nothing;
    insert into SpUNPType (ID, Name, SpMainNPType_ID) values (241, 'Основной долг', 1), (242, 'Проценты', 1),
      (243, 'Пени', 1), (251, 'Оплата основного долга', 2), (252, 'Оплата процентов', 2), (253, 'Оплата пени', 2)
      on conflict (ID) do nothing;
    insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa) values
      (9994, 202, 9687, 9739, 2, 241, '2024-01-31', 10000), (9995, 202, 9687, 9739, 2, 242, '2024-01-31', 1200),
      (9996, 202, 9687, 9739, 2, 243, '2024-02-15', 300), (9997, 202, 9687, 9739, 2, 252, '2024-02-01', 200);
    insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, Name, PlatNazn, Arenda_ID, OKATO)
    values
      (9556, 9391, 2, '2024-03-15', '2024-03-15', 11, '7707083893', 'ПАО СБЕРБАНК//ООО "Семь"', 'аренда', null, null),
      (9557, 9391, 2, '2024-03-15', '2024-03-15', 12, '7707083893', 'ПАО СБЕРБАНК', 'аренда по дог. Ж-55 за март', null, null),
      (9558, 9391, 2, '2024-03-15', '2024-03-15', 13, '7702070139', 'ПАО БАНК', 'аренда', null, null),
      (9559, 9391, 2, '2024-03-15', '2024-03-15', 14, '7707083893', 'ПАО СБЕРБАНК//ООО Два', 'аренда Ж-55, Е-7', null, null),
      (9560, 9391, 2, '2024-03-15', '2024-03-15', 15, null, 'ООО "СЕМЬ"', 'аренда', null, null),
      (9561, 9391, 2, '2024-03-15', '2024-03-15', 16, null, 'ИП Неизвестный', 'аренда', null, null),
      (9562, 9391, 2, '2024-03-15', '2024-03-15', 17, '7701000008', 'ООО Восемь', 'аренда', null, '45300000'),
      (9563, 9391, 2, '2024-03-15', '2024-03-15', 18, '7701000007', 'ООО Семь', 'аренда', null, '45300000'),
      (9564, 9391, 2, '2024-03-15', '2024-03-15', 19, null, 'ООО Восемь', 'аренда', 9686, '45300000'),
      (9565, 9391, 2, '2024-03-15', '2024-03-15', 20, '7701000008', 'ООО Восемь', 'аренда', null, '45300000'),
      (9566, 9391, 2, '2024-03-15', '2024-03-15', 21, null, 'ООО Один', 'аренда', 9681, '45300000'),
      (9567, 202, 2, '2024-03-15', '2024-03-15', 5000, '7701000011', 'ООО Девять', 'выкуп', null, null),
      (9568, 202, 2, '2024-03-15', '2024-03-15', 500, '7701000011', 'ООО Девять', 'выкуп', null, null);
)";

// One document's distribution: register, OKATO matching, the contract asked.
std::string PlatDoc(int AReestr, int AOKATO, int ADoc, int AContract = 0)
{
    return "select concat_ws('|', v_allplat, v_allsum, v_allwarn, v_allerr) from UAutoPlatDog(" + std::to_string(AReestr) + ", "
        + std::to_string(AOKATO) + ", 0, 0, " + std::to_string(ADoc) + ", 0, " + (AReestr == 202 ? "9426" : "9425")
        + ", 1, 0, 0, 0, 0, 0, '', " + std::to_string(AContract) + ", 0, 0, 0, 0, 0)";
}

class PaymentSearch : public FixtureSuite {
protected:
    static void SetUpTestSuite()
    {
        Open(kFixture);
        PgExec(Conn->get(), kSearch);
    }
};

} // namespace

TEST_F(PaymentSearch, BankPayersAndPayersWithoutANumberAreFoundByName)
{
    Check({
        // the payer's part of the bank's name holds the tenant's full name
        {PlatDoc(9391, 0, 9556).c_str(), "1|11.00|0|0"},
        {Rows(9556).c_str(), "9685:9737:21:11.00"},
        {Note(9425, 9556).c_str(), "56|0|Распределено по наименованию плательщика как платеж от банка"},
        // no name, the purpose names a number
        {PlatDoc(9391, 0, 9557).c_str(), "1|12.00|0|0"},
        {Note(9425, 9557).c_str(), "56|0|Распределено по номеру договора в примечании как платеж от банка"},
        {Rows(9557).c_str(), "9686:9738:21:12.00"},
        {PlatDoc(9391, 0, 9558).c_str(), "0|0|0|1"},
        {Note(9425, 9558).c_str(),
            "51|2|ОШИБКИ:/(ИНН Банка) Не найден единственный (0) субъект по Наименованию/(ИНН банка) Не найдено совпадений по "
            "номеру договора"},
        {PlatDoc(9391, 0, 9559).c_str(), "0|0|0|1"},
        {Note(9425, 9559).c_str(),
            "51|2|ОШИБКИ:/(ИНН Банка) У найденного по Наименованию арендатора нет единственного договора/(ИНН банка) Найдено "
            "несколько (2) совпадений по номеру договора"},
        // without a tax number: the payer's name alone
        {PlatDoc(9391, 0, 9560).c_str(), "1|15.00|0|0"},
        {Note(9425, 9560).c_str(), "56|0|Распределено по Наименованию плательщика"},
        {Rows(9560).c_str(), "9685:9737:21:15.00"},
        {PlatDoc(9391, 0, 9561).c_str(), "0|0|0|1"},
        {Note(9425, 9561).c_str(), "51|2|ОШИБКИ:/ИНН плат.документа не указан"},
    });
    // without the name search a bank's payer is found by the number only
    PgExec(Conn->get(), "update Const set Val = 'N' where ID = 9922");
    EXPECT_EQ(V("delete from UNachPlat where UPPJournal_ID = 9556 returning 'x'"), "x");
    EXPECT_EQ(V(PlatDoc(9391, 0, 9556)), "0|0|0|1");
    EXPECT_EQ(
        V(Note(9425, 9556) + " order by ID desc limit 1"), "51|2|ОШИБКИ:/(ИНН банка) Не найдено совпадений по номеру договора");
    PgExec(Conn->get(), "update Const set Val = 'Y' where ID = 9922");
}

TEST_F(PaymentSearch, WithOKATOOnlyContractsOfTheDocumentsCodeAreTaken)
{
    Check({
        {PlatDoc(9391, 1, 9562).c_str(), "0|0|0|1"},
        {Note(9425, 9562).c_str(), "51|2|ОШИБКИ:/У арендатора нет договоров аренды с данным ОКТМО/ОКАТО (45300000)"},
        {PlatDoc(9391, 1, 9563).c_str(), "1|18.00|0|0"},
        {Rows(9563).c_str(), "9685:9737:21:18.00"},
        // the code a document names is kept, with a warning
        {PlatDoc(9391, 1, 9564).c_str(), "1|19.00|1|0"},
        {Note(9425, 9564).c_str(),
            "55|1|Распределено по коду в платежном документе/ПРЕДУПРЕЖДЕНИЯ:/ОКТМО/ОКАТО договора (46000000/46000000000) "
            "отличен от ОКТМО/ОКАТО платежного документа (45300000)"},
        {PlatDoc(9391, 1, 9566).c_str(), "1|21.00|1|0"},
        {Note(9425, 9566).c_str(),
            "55|1|Распределено по коду в платежном документе/ПРЕДУПРЕЖДЕНИЯ:/ОКТМО/ОКАТО договора не определен"},
        // the contract asked is refused
        {PlatDoc(9391, 1, 9565, 9686).c_str(), "0|0|0|1"},
        {Note(9425, 9565).c_str(), "51|2|ОШИБКИ:/Договор с указанным кодом имеет ОКАТО/ОКАТМО, отличный от ОКАТО/ОКАТМО платежа"},
        // without the matching the same document goes by its tax number
        {PlatDoc(9391, 0, 9562).c_str(), "1|17.00|0|0"},
        {Rows(9562).c_str(), "9686:9738:21:17.00"},
    });
}

TEST_F(PaymentSearch, AnInstalmentPaymentCoversInterestThenPrincipal)
{
    // 1000 of interest is owed; penalties are not repaid within the split
    EXPECT_EQ(V(PlatDoc(202, 0, 9567)), "1|5000.00|0|0");
    EXPECT_EQ(V(Rows(9567)), "9687:9739:252:1000.00,9687:9739:251:4000.00");
    EXPECT_EQ(V("select string_agg(concat_ws(':', SpUNPType_ID, SummaDolg, SummaProcent), ',' order by ID) from UNachPlat "
                "where UPPJournal_ID = 9567"),
        "252:0.00:1000.00,251:4000.00:0.00");
    // repaid within the split: the penalty first; no interest is owed any more
    PgExec(Conn->get(), "insert into Const (ID, WorkName, Val) values (9925, 'Credit_UseRepaymentPE', 'Y')");
    EXPECT_EQ(V(PlatDoc(202, 0, 9568)), "1|500.00|0|0");
    EXPECT_EQ(V(Rows(9568)), "9687:9739:253:300.00,9687:9739:251:200.00");
    // without the switch the payment is one row of its kind
    PgExec(Conn->get(), "update Const set Val = 'N' where ID = 9924; delete from UNachPlat where UPPJournal_ID = 9568");
    EXPECT_EQ(V(PlatDoc(202, 0, 9568)), "1|500.00|0|0");
    EXPECT_EQ(V(Rows(9568)), "9687:9739:21:500.00");
}

TEST_F(PaymentSearch, TheSwitchesOfContractStatesPurposeNumbersAndTaxPeriods)
{
    // 9740's only lease is archived; 9569 pays for it, 9570 and 9571 pay for "Е-7" of 9737, 9572 names a
    // tax period of March 2024
    PgExec(Conn->get(), R"(
        insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, INN, UNP_Ar) values
          (9740, 9740, 'ООО Десять', 'Десять', 2, '7701000012', 'N');
        insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, SpUNPReestr_ID, IsClosed) values
          (9688, 9688, 9688, 0, 3, 'И-1', '2020-01-01', 9391, 'N');
        insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9698, 9688, 9740, 1, '2020-01-01');
        insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, Name, PlatNazn, NalPeriod)
        values
          (9569, 9391, 2, '2024-03-15', '2024-03-15', 31, '7701000012', 'ООО Десять', 'аренда', null),
          (9570, 9391, 2, '2024-03-15', '2024-03-15', 32, '7701000007', 'ООО Семь', 'аренда', null),
          (9571, 9391, 2, '2024-03-15', '2024-03-15', 33, '7701000007', 'ООО Семь', 'аренда по договору Е-7', null),
          (9572, 9391, 2, '2024-04-15', '2024-04-15', 34, '7701000008', 'ООО Восемь', 'аренда', 'МС.03.2024');
        insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID) values (9699, 9686, 9686, 9397);
        delete from Const where lower(WorkName) in ('nfautoplatdogonlyactualdog', 'lookdognuminplatnazn', 'showperiodforplat');
        insert into Const (ID, WorkName, Val) values (9926, 'NFAutoPlatDogOnlyActualDog', 'Y'),
          (9927, 'LookDogNumInPlatNazn', 'Y'), (9928, 'ShowPeriodForPlat', 'Y');
    )");
    const char* period = "select concat_ws('|', SpPeriod_ID, God) from UNachPlat where UPPJournal_ID = 9572";
    Check({
        // only current contracts: the archived lease is none
        {PlatDoc(9391, 0, 9569).c_str(), "0|0|0|1"},
        {Note(9425, 9569).c_str(), "51|2|ОШИБКИ:/У арендатора нет договоров аренды"},
        // the only contract needs its number in the purpose
        {PlatDoc(9391, 0, 9570).c_str(), "0|0|1|0"},
        {Note(9425, 9570).c_str(), "51|1|ПРЕДУПРЕЖДЕНИЯ:/В назначении платежа не найден номер договора аренды"},
        {PlatDoc(9391, 0, 9571).c_str(), "1|33.00|0|0"},
        {Note(9425, 9571).c_str(), "56|0|Распределено по ИНН и Назначению платежа"},
        {PlatDoc(9391, 0, 9572).c_str(), "0|0|1|0"},
    });
    PgExec(Conn->get(), "update Const set Val = 'N' where ID in (9926, 9927)");
    Check({
        {PlatDoc(9391, 0, 9569).c_str(), "1|31.00|0|0"},
        {Rows(9569).c_str(), "9688:9740:21:31.00"},
        // the row takes the period the payer named, not the payment's month
        {PlatDoc(9391, 0, 9572).c_str(), "1|34.00|0|0"},
        {period, "3|2024"},
    });
}

TEST_F(PaymentSearch, APayerWithSeveralContractsPaysTheOneTheDocumentNumbers)
{
    // 9732 has "А-77/1" and "Б-12"; the documents name one of them, or a number it has none of
    PgExec(Conn->get(), R"(
        insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, DatePost, Summa, INN, Name, PlatNazn, DogNum) values
          (9573, 9391, 2, '2024-03-15', '2024-03-15', 41, '7701000002', 'ООО Два', 'аренда', ' Б-12 '),
          (9574, 9391, 2, '2024-03-15', '2024-03-15', 42, '7701000002', 'ООО Два', 'аренда', 'Х-9');
    )");
    Check({
        {PlatDoc(9391, 0, 9573).c_str(), "1|41.00|0|0"},
        {Rows(9573).c_str(), "9683:9732:21:41.00"},
        {Note(9425, 9573).c_str(), "58|0|Распределено по номеру договора в платежном документе"},
        {PlatDoc(9391, 0, 9574).c_str(), "0|0|1|0"},
        {Note(9425, 9574).c_str(),
            "51|1|ПРЕДУПРЕЖДЕНИЯ:/Договор с номером Х-9 в базе не нaйден, либо договор \"закрыт\"/У арендатора найдено более 1 "
            "(2) договора аренды"},
    });
}

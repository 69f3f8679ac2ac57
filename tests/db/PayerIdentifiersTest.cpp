// Whether a subject can be named to the state payment system as its payer, under the first and the
// second version of the exchange, and the nightly upkeep that queues again the identifiers whose
// subject can now be named and parks those whose subject cannot.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// 99701 an organisation with INN and KPP, 99702 one without KPP, 99703 an entrepreneur without INN,
// 99704 a person whose only document is of a kind the exchange refuses (25), 99705 a person with a
// passport of kind 01, 99706 an entrepreneur with INN.
constexpr const char* kFixture = R"(
    insert into SpPaspType (ID, Name, WorkName) values (9925, 'Иной документ', '25');
    insert into UrFiz (ID, Main_ID, SpReestr_ID, Name, INN, SpPaspType_ID, PaspSer, PaspNum) values
      (99701, 99701, 16, 'ООО Альфа', '6106103053', null, null, null),
      (99702, 99702, 16, 'ООО Бета', '6106103054', null, null, null),
      (99703, 99703, 18, 'ИП Гамма', null, null, null, null),
      (99704, 99704, 17, 'Дельта Д. Д.', null, 9925, '11', '223344'),
      (99705, 99705, 17, 'Эпсилон Э. Э.', null, 1, '6005', '123456'),
      (99706, 99706, 18, 'ИП Дзета', '610610305312', null, null, null);
    insert into Code (ID, Key_ID, SpCode_ID, Val, BegDat) values (99701, 99701, 3, '610601001', '2020-01-01');
)";

class PayerIdentifiers : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Checked(int ASubj)
    {
        return V("select concat_ws('|', v_rescode, v_resstr) from UIN_Check_UIP(" + std::to_string(ASubj) + ", 0, '')");
    }
};

TEST_F(PayerIdentifiers, TheCheckNamesWhatIsMissingAndJudgesTheIdentifiersForm)
{
    const std::pair<int, const char*> first[] = {
        {99701, "1|Все необходимые данные присутствуют, ЕИП 26106103053610601001 корректен."},
        {99702, "0|Отсутствует КПП у юридического лица"},
        {99703, "0|Отсутствует ИНН у ИП."},
        {99704, "0|Отсутствуют ИНН, паспортные данные и СНИЛС у физического лица"},
        // a person's identifier is of the second version's form only
        {99705,
            "0|Все необходимые данные присутствуют, однако единый идентификатор плательщика (ЕИП) 1010000000006005123456 "
            "некорректен."},
        {99706, "1|Все необходимые данные присутствуют, ЕИП 4610610305312 корректен."},
        {424242, "0|Субъект не указан"},
    };
    for (const auto& [subj, expected] : first)
        EXPECT_EQ(Checked(subj), expected) << subj;

    PgExec(Conn->get(), "update Const set Val = '2' where WorkName = 'GISGMP_Version_Dialog'");
    const std::pair<int, const char*> second[] = {
        {99701, "1|Все необходимые данные присутствуют, ЕИП 2006106103053610601001 корректен."},
        {99705, "1|Все необходимые данные присутствуют, ЕИП 1010000000006005123456 корректен."},
        {99706, "1|Все необходимые данные присутствуют, ЕИП 4000000000610610305312 корректен."},
    };
    for (const auto& [subj, expected] : second)
        EXPECT_EQ(Checked(subj), expected) << subj;
    PgExec(Conn->get(), "update Const set Val = '0' where WorkName = 'GISGMP_Version_Dialog'");
}

TEST_F(PayerIdentifiers, TheNightlyUpkeepQueuesWhatCanBeNamedAndParksWhatCannot)
{
    PgExec(Conn->get(), R"(
        insert into UINSpMainState (ID, Name) values (0, 'Новый') on conflict do nothing;
        insert into UINSpState (ID, Name, UINSpMainState_ID) values (5, 'Нет ЕИП', 0), (100, 'Нет ЕИП у субъекта', 0)
          on conflict do nothing;
        insert into UIN (ID, GUID, Subj_ID, UIN) values
          (99801, '00000000-0000-0000-0000-000000099801', 99701, 'U1'),
          (99802, '00000000-0000-0000-0000-000000099802', 99704, 'U2'),
          (99803, '00000000-0000-0000-0000-000000099803', 99702, 'U3');
        insert into UIN_log (ID, UIN_GUID, UINSpState_ID, UINSpStatus_ID) values
          (99801, '00000000-0000-0000-0000-000000099801', 100, 1),
          (99802, '00000000-0000-0000-0000-000000099802', 100, 1),
          (99803, '00000000-0000-0000-0000-000000099803', 1, 1);
    )");
    PgExec(Conn->get(), "select UIN_Log_EIP_UPD_UINSPState_id()");
    EXPECT_EQ(
        V("select string_agg(concat_ws(':', ID, UINSpState_ID), ' ' order by ID) from UIN_log where ID between 99801 and 99803"),
        "99801:1 99802:100 99803:100");
    EXPECT_NE(
        V("select Text_error from UIN_log where ID = 99803").find("Отсутствут ЕИП у субъекта начисления"), std::string::npos);
}

} // namespace

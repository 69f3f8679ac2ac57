// The income forecast of a kind of income: the planned rent of the leases of its budget code within
// each of three years, times the kind's coefficients valued on 1 January of the year.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Budget code 9901 of kind 9901 (coefficients 9901, 9902 and a word that is no coefficient): lease
// 9001 pays 250 a quarter (whole quarters by their days) from 2025 to 01.01.2027; lease 9002 500 a
// year from 1 July 2025 without an end; land lease 700009101 1200 a year (the sum is the year's)
// without an end. Not counted: a closed lease (9003), a lease of another code (9004), a supplementary
// agreement (9005). Coefficient 9901 is 1.1 on 01.01.2026 (and 5 on another day), 9902 is 2 on
// 01.01.2027. Kind 9902 has the same code and no coefficients.
constexpr const char* kFixture = R"(
    update Const set Val = 'N' where WorkName = 'NotDecreaseEndDat';
    insert into SpKBK (ID, Name, KBK) values (9901, 'Прогноз', '99911105074040000120'), (9902, 'Другой', '99911105074040000121');
    insert into SpKoef (ID, Name) values (9901, 'Индекс роста'), (9902, 'Поправка');
    insert into SpKoefK (ID, Sp_ID, Val, BegDat) values (9901, 9901, 1.1, '2026-01-01'), (9902, 9901, 5, '2026-02-01'),
      (9903, 9902, 2, '2027-01-01');
    insert into SpIncomeForecast (ID, Name, SpKBK_ID, SpKoefList) values (9901, 'Аренда', 9901, '9901, 9902, x'),
      (9902, 'Без коэффициентов', 9901, null), (9903, 'Без КБК', null, null);
    insert into SpPeriodType (ID, Name, IsExcreteFullPeriod) values (9801, 'Квартал', 'Y'), (9802, 'Год', 'N');
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes) values (9811, 'I', 9801, 1, 3), (9812, 'II', 9801, 4, 6),
      (9813, 'III', 9801, 7, 9), (9814, 'IV', 9801, 10, 12), (9815, 'Год', 9802, 1, 12);
    insert into SpUNPThreme (ID, Name, SpPeriodType_ID) values (9821, 'Ежеквартально', 9801), (9822, 'Ежегодно', 9802);
    insert into SpArDogType (ID, Name, ApForYear) values (113, 'Аренда', 'N')
      on conflict (ID) do update set ApForYear = excluded.ApForYear;
    insert into SpLArDogType (ID, Name, ApForYear) values (114, 'Аренда ЗУ', 'Y')
      on conflict (ID) do update set ApForYear = excluded.ApForYear;
    insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpKBK_ID, BegDat, EndDat) values
      (9001, 9001, 9001, null, 0, 2, 113, 9901, '2025-01-01', '2027-01-01'),
      (9002, 9002, 9002, null, 0, 21, 113, 9901, '2025-07-01', null),
      (9003, 9003, 9003, null, 0, 3, 113, 9901, '2025-01-01', null),
      (9004, 9004, 9004, null, 0, 2, 113, 9902, '2025-01-01', null),
      (9005, 9001, 9001, 9001, 1, 2, 113, 9901, '2025-01-01', '2027-01-01');
    insert into LArenda (ID, Main_ID, SpState_ID, SpLArDogType_ID, SpKBK_ID, BegDat) values (700009101, 700009101, 2, 114, 9901, '2020-01-01');
    insert into ArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat) values (9001, 9001, 9001, 250, '2025-01-01'),
      (9002, 9002, 9002, 500, '2025-07-01'), (9003, 9003, 9003, 100, '2025-01-01'), (9004, 9004, 9004, 700, '2025-01-01'),
      (9005, 9005, 9005, 900, '2025-01-01');
    insert into LArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat) values (9006, 700009101, 700009101, 1200, '2020-01-01');
    insert into UNPThreme (ID, Key_ID, SpUNPThreme_ID, BegDat) values (9001, 9001, 9821, '2025-01-01'),
      (9002, 9002, 9822, '2025-07-01'), (9003, 9003, 9822, '2025-01-01'), (9004, 9004, 9822, '2025-01-01'),
      (9005, 9005, 9822, '2025-01-01'), (9006, 700009101, 9822, '2020-01-01');
)";

class IncomeForecastCalc : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Calc(int AKind, int AYear, const char* AColumns = "v_summa || '|' || v_summa1 || '|' || v_summa2")
    {
        return V(std::string("select ") + AColumns + " from IncomeForecastCalc(1, " + std::to_string(AYear) + ", '2026-05-06', "
            + std::to_string(AKind) + ", 0, 0, '', 0, 0)");
    }
};

} // namespace

TEST_F(IncomeForecastCalc, TheLeasesPlannedRentWithinEachYearTimesTheYearsCoefficients)
{
    // 2025: 1000 (four quarters) + 252.05 (500 from 1 July by the days) + 1200; 2026: 2700 x 1.1;
    // 2027: the quarterly lease has ended, 1700 x 2
    EXPECT_EQ(Calc(9901, 2025), "2452.05|2970.00|3400.00");
    EXPECT_EQ(Calc(9902, 2025), "2452.05|2700.00|1700.00") << "no coefficients: the planned rent itself";
    EXPECT_EQ(Calc(9901, 2030), "1700.00|1700.00|1700.00") << "the leases without an end run on";
    EXPECT_EQ(Calc(9901, 2010), "0.00|0.00|0.00") << "before every lease";

    const std::string text = Calc(9901, 2025, "v_summatxt");
    for (const char* piece : {"КБК 99911105074040000120 (Аренда)",
             "Год 2025: плановые поступления по договорам (3) = 2452.05; Индекс роста: нет значения на 01.01.2025, не "
             "применяется; Поправка: нет значения на 01.01.2025, не применяется; итого 2452.05",
             "Год 2026: плановые поступления по договорам (3) = 2700.00; Индекс роста = 1.1; Поправка: нет значения на "
             "01.01.2026, не применяется; итого 2970.00",
             "Год 2027: плановые поступления по договорам (2) = 1700.00; Индекс роста: нет значения на 01.01.2027, не "
             "применяется; Поправка = 2; итого 3400.00"})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;

    const int first = std::stoi(Calc(9901, 2025, "v_session_id"));
    EXPECT_EQ(std::stoi(Calc(9901, 2025, "v_session_id")), first + 1) << "every run has an identifier of its own";
    EXPECT_EQ(V("select count(*) from IncomeForecast where SpIncomeForecast_ID in (9901, 9902)"), "0") << "nothing is written";
}

TEST_F(IncomeForecastCalc, AKindWithoutItsCodeOrAYearOutOfRangeIsRefused)
{
    Check({
        {"select v_summa from IncomeForecastCalc(1, 2025, now()::timestamp, 9999, 0, 0, '', 0, 0)",
            "Вид дохода с кодом 9999 не найден!", true},
        {"select v_summa from IncomeForecastCalc(1, 2025, now()::timestamp, 9903, 0, 0, '', 0, 0)",
            "У вида дохода \"Без КБК\" не указан КБК!", true},
        {"select v_summa from IncomeForecastCalc(1, 1800, now()::timestamp, 9901, 0, 0, '', 0, 0)",
            "Недопустимый год прогноза: 1800", true},
    });
}

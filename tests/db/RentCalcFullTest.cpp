// The database's full rent calculations of a contract on a date: premises with contract, object,
// divided and seasonal factors, leased shares, required values, benefits, fixed sums and the minimum;
// land plots priced by their use rows and raised to the land tax; both kinds in one contract; and the
// dispatcher running each by its register.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// Formulas: 9741 base 500 (required) x territory (contract level) x quality (object) / divider x
// area x zone; 9742 a benefit on 20 of 50 m2 with the minimum 100000; 9743 a fixed sum; 9744 a required
// value that is missing; 9745 sub-lease and share without area; 9746 a summer season (1.5 in, 0.5 out);
// 9747 a plot by its use rows (specific cadastral value x rate x area); 9748 the same not below the
// land tax. Contracts: 9781 two objects (one a half share in zone 2) and one that ended; 9782 the
// benefit; 9783 the fixed sum; 9784 a zero share and a share of 3/2; 9785 the missing value; 9786
// ended on 31.03.2024; 9787 the season; 9788 a premises object and a plot; land contracts 9791 (two
// use rows, a quarter and the rest of 1000 m2, 50 m2 sub-let), 9792 (the land-tax floor) and 9793 (a capped
// base rate); 9789 two parts of
// premises (9750), 9790 two indexations from 01.06.2022 (9752), 9794 an object without a formula.
constexpr const char* kFixture = R"(
    insert into SpKoef (ID, Name, Litera, Ur, IsLgotK, CanLgotS, IsFixArSum, WorkName) values
      (9701, 'Базовая ставка', 'Сб', 1, 'N', 'N', 'N', null), (9702, 'Качество', 'Кк', 2, 'N', 'N', 'N', null),
      (9703, 'Льгота', 'Кл', 2, 'Y', 'Y', 'N', null), (9704, 'Фиксированная', 'Ф', 5, 'N', 'N', 'Y', null),
      (9705, 'Делитель', 'Д', 2, 'N', 'N', 'N', 'denominator'), (9706, 'Территория', 'Кт', 10, 'N', 'N', 'N', null),
      (9707, 'В сезон', 'Св', 1, 'N', 'N', 'N', 'Seasonal_IN'), (9708, 'Вне сезона', 'Сн', 1, 'N', 'N', 'N', 'Seasonal_OUT'),
      (9709, 'Обязательный', 'Ко', 2, 'N', 'N', 'N', null), (9710, 'УПКС', 'УПКС', 5, 'N', 'N', 'N', 'UPKS_2'),
      (9711, 'Ставка', 'САП', 5, 'N', 'N', 'N', 'SpLZNazn'), (9714, 'Льгота по налогу', 'Кнл', 2, 'Y', 'N', 'N', null), (9712, 'Не ниже налога', null, 5, 'N', 'N', 'N', 'UpperToNLGStavka')
      on conflict (ID) do nothing;
    insert into SpKoef (ID, Name, Litera, Ur) values (72, 'Зона', 'Кз', 2), (91, 'Минимум', 'Мин', 5),
      (28, 'Субаренда', 'Сa', 2), (38, 'Доля', 'Дл', 2)
      on conflict (ID) do update set Litera = excluded.Litera, Ur = excluded.Ur, Name = excluded.Name;
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, Prim) values (9721, 9701, 500, '2020-01-01', null),
      (9722, 91, 100000, '2020-01-01', 'Принята минимальная ставка'), (9723, 9707, 1.5, '2020-01-01', null),
      (9724, 9708, 0.5, '2020-01-01', null);
    insert into SpZona (ID, Name) values (9731, 'Зона т') on conflict (ID) do nothing;
    insert into SpZonaK (ID, Sp_ID, Val, BegDat) values (9732, 9731, 2, '2020-01-01');
    insert into Formula (ID, Name, IsSeasonal, BegDay, BegMonth, EndDay, EndMonth) values
      (9741, 'Полная', null, null, null, null, null), (9742, 'Льгота', null, null, null, null, null),
      (9743, 'Фикс', null, null, null, null, null), (9744, 'Обязательная', null, null, null, null, null),
      (9745, 'Доля и субаренда', null, null, null, null, null), (9746, 'Летняя', 'Y', 1, 6, 31, 8),
      (9747, 'Земля', null, null, null, null, null), (9748, 'Земля не ниже налога', null, null, null, null, null);
    insert into Formula (ID, Name, ForNalog) values (9749, 'Земельный налог', 'Y');
    insert into Formula_Koef (ID, Key_ID, SpKoef_ID, IsMain) values
      (9751, 9741, 9701, 'Y'), (9752, 9741, 9706, null), (9753, 9741, 9702, null), (9754, 9741, 9705, null),
      (9755, 9741, 1, null), (9756, 9741, 72, null),
      (9757, 9742, 9701, null), (9758, 9742, 1, null), (9759, 9742, 9703, null), (9760, 9742, 91, null),
      (9761, 9743, 9701, null), (9762, 9743, 1, null), (9763, 9743, 9704, null),
      (9764, 9744, 9701, null), (9765, 9744, 9709, 'Y'),
      (9766, 9745, 9701, null), (9767, 9745, 28, null), (9768, 9745, 38, null),
      (9769, 9746, 9701, null), (9770, 9746, 1, null), (9771, 9746, 9707, null), (9772, 9746, 9708, null),
      (9773, 9747, 9710, null), (9774, 9747, 9711, null), (9775, 9747, 1, null),
      (9776, 9748, 9710, null), (9777, 9748, 1, null), (9778, 9748, 9712, null), (9800, 9748, 32, null),
      (9779, 9749, 9710, null), (9780, 9749, 9714, null);
    -- premises contracts
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, BegDat, FactEndDat) values
      (9781, 9781, 9781, 0, 2, 'П-1', '2024-01-01', '2024-01-01', null),
      (9782, 9782, 9782, 0, 2, 'П-2', '2024-01-01', '2024-01-01', null),
      (9783, 9783, 9783, 0, 2, 'П-3', '2024-01-01', '2024-01-01', null),
      (9784, 9784, 9784, 0, 2, 'П-4', '2024-01-01', '2024-01-01', null),
      (9785, 9785, 9785, 0, 2, 'П-5', '2024-01-01', '2024-01-01', null),
      (9786, 9786, 9786, 0, 2, 'П-6', '2024-01-01', '2024-01-01', '2024-03-31'),
      (9787, 9787, 9787, 0, 2, 'П-7', '2024-01-01', '2024-01-01', null),
      (9788, 9788, 9788, 0, 2, 'П-8', '2024-01-01', '2024-01-01', null),
      (9789, 9789, 9789, 0, 2, 'П-9', '2024-01-01', '2024-01-01', null),
      (9790, 9790, 9790, 0, 2, 'П-10', '2022-06-01', '2022-06-01', null),
      (9794, 9794, 9794, 0, 2, 'П-11', '2024-01-01', '2024-01-01', null);
    insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, BegDat) values
      (9791, 9791, 9791, 0, 2, 'З-1', '2024-01-01', '2024-01-01'),
      (9792, 9792, 9792, 0, 2, 'З-2', '2024-01-01', '2024-01-01'),
      (9793, 9793, 9793, 0, 2, 'З-3', '2024-01-01', '2024-01-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat)
      select 9800 + g, k, 300, 1, '2024-01-01'
        from unnest(array[9781, 9782, 9783, 9784, 9785, 9786, 9787, 9788, 9791, 9792, 9789, 9790, 9793, 9794]) with ordinality as t(k, g);
    insert into Land (ID, SpKvartal_ID, SpZona_ID) values (9821, 9831, 9731), (9822, 9831, 9731);
    insert into SpKvartal (ID, Name) values (9831, '01:01:0101');
    insert into SpLKNazn (ID, Name) values (9832, 'Торговля'), (9833, 'Склады');
    insert into SpKvartalNazn (ID, SpKvartal_ID, SpLKNazn_ID) values (9834, 9831, 9832), (9835, 9831, 9833);
    insert into SpKvartalNaznK (ID, Sp_ID, Val, BegDat) values (9836, 9834, 200, '2020-01-01'), (9837, 9835, 100, '2020-01-01');
    insert into SpLZNazn (ID, Name) values (9838, 'Коммерция');
    insert into SpLZNaznK (ID, Sp_ID, Val, BegDat) values (9839, 9838, 0.02, '2020-01-01');
    insert into SpLZNaznNlg (ID, Name) values (9840, 'Прочие');
    insert into SpLZNaznNlgK (ID, Sp_ID, Val, BegDat) values (9841, 9840, 1.5, '2020-01-01');
    -- objects: 9861..9869 premises, 9821/9822 plots
    insert into ArObj (ID, Key_ID, Obj_ID, BegDat, EndDat) values
      (9851, 9781, 9861, null, null), (9852, 9781, 9862, null, null), (9850, 9781, 9869, null, '2023-12-31'),
      (9853, 9782, 9863, null, null), (9854, 9783, 9864, null, null),
      (9855, 9784, 9865, null, null), (9856, 9784, 9866, null, null), (9857, 9785, 9867, null, null),
      (9858, 9786, 9868, null, null), (9859, 9787, 9861, null, null), (9860, 9788, 9864, null, null),
      (9871, 9791, 9821, null, null), (9872, 9792, 9822, null, null), (9873, 9788, 9821, null, null);
    insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat) values
      (9881, 9851, 9741, '2024-01-01'), (9882, 9852, 9741, '2024-01-01'), (9880, 9850, 9741, '2020-01-01'),
      (9883, 9853, 9742, '2024-01-01'), (9884, 9854, 9743, '2024-01-01'), (9885, 9855, 9743, '2024-01-01'),
      (9886, 9856, 9743, '2024-01-01'), (9887, 9857, 9744, '2024-01-01'), (9888, 9858, 9743, '2024-01-01'),
      (9889, 9859, 9746, '2024-01-01'), (9890, 9860, 9743, '2024-01-01'),
      (9891, 9871, 9747, '2024-01-01'), (9892, 9872, 9748, '2024-01-01'), (9893, 9873, 9747, '2024-01-01');
    insert into ArObj_Dolja (ID, Key_ID, Dolja_Up, Dolja_Down, BegDat) values
      (9901, 9852, 1, 2, '2024-01-01'), (9902, 9855, 0, 1, '2024-01-01'), (9903, 9856, 3, 2, '2024-01-01');
    insert into Zona (ID, Key_ID, ArObj_ID, SpZona_ID, BegDat) values (9905, 9862, 9852, 9731, '2024-01-01');
    insert into Koef (ID, Key_ID, Arenda_ID, ArObj_ID, SpKoef_ID, Val, S, BegDat, Prim) values
      (9911, 9861, null, null, 1, 10, null, '2020-01-01', null), (9912, 9862, null, null, 1, 20.5, null, '2020-01-01', null),
      (9913, 9863, null, null, 1, 50, null, '2020-01-01', null), (9914, 9864, null, null, 1, 10, null, '2020-01-01', null),
      (9915, 9861, null, null, 9702, 1.2, null, '2020-01-01', null), (9916, 9862, null, null, 9702, 1.2, null, '2020-01-01', null),
      (9917, 9861, null, null, 9705, 2, null, '2020-01-01', null), (9918, 9862, null, null, 9705, 2, null, '2020-01-01', null),
      (9919, 9861, 9781, 9851, 9706, 1.1, null, '2020-01-01', null),
      (9920, 9863, 9782, 9853, 9703, 0.5, 20, '2020-01-01', null),
      (9921, 9864, 9783, 9854, 9704, 7777, null, '2020-01-01', 'по решению комиссии'),
      (9922, 9868, 9786, 9858, 9704, 1000, null, '2020-01-01', null),
      (9923, 9869, null, null, 1, 99, null, '2020-01-01', null);
    insert into LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat) values
      (9931, 9821, 1, 1000, '2020-01-01'), (9932, 9822, 1, 100, '2020-01-01'), (9933, 9822, 15, 1000000, '2020-01-01');
    insert into LNazn (ID, Key_ID, ArObj_ID, SpLKNazn_ID, SpLZNazn_ID, SpLZNaznNlg_ID, Dolja_Up, Dolja_Down, BegDat) values
      (9941, 9821, 9871, 9832, 9838, null, 1, 4, '2024-01-01'), (9942, 9821, 9871, 9833, 9838, null, null, null, '2024-01-01'),
      (9943, 9822, 9872, 9833, null, 9840, null, null, '2024-01-01'),
      (9944, 9821, 9873, 9833, 9838, null, null, null, '2024-01-01');
    -- an owner of half of plot 9821 with a benefit of 0.5
    insert into Owners (ID, Key_ID, Dolja_Up, Dolja_Down, BegDat) values (9951, 9821, 1, 2, '2020-01-01'),
      (9952, 9822, null, null, '2020-01-01');
    insert into LNazn (ID, Key_ID, Owners_ID, SpLKNazn_ID, SpLZNaznNlg_ID, BegDat) values (9953, 9821, 9951, 9832, 9840, '2024-01-01');
    insert into LKoef (ID, Key_ID, Owners_ID, SpKoef_ID, Val, BegDat) values (9954, 9821, 9951, 9714, 0.5, '2020-01-01');
    -- the quality of 9861 changed on 29.02.2024; the base rate changes on 01.03.2025
    insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat) values (9924, 9861, 9702, 1.3, '2020-01-01', '2024-02-28');
    update Koef set BegDat = '2024-02-29' where ID = 9915;
    update SpKoefK set EndDat = '2025-02-28' where ID = 9721;
    insert into SpKoefK (ID, Sp_ID, Val, BegDat) values (9725, 9701, 600, '2025-03-01');
    -- parts of premises: 9961 (40 m2, finish 1.2, fair state 0.9, a benefit of 0.5 on 10 m2) and 9962
    -- (30 m2, 10 of them sub-let)
    insert into SpKoef (ID, Name, Litera, Ur, WorkName) values (4, 'Льгота части', 'Лч', 3, null),
      (9715, 'Отделка', 'Ко', 3, null), (9716, 'Индекс', 'И', 1, 'Index_AllMulty'),
      (9717, 'Индекс годовой', 'Иг', 1, 'Index_LastAndTek'), (9718, 'Индекс от даты', 'Ид', 1, 'Index_OnDat_AllMulty')
      on conflict (ID) do nothing;
    update SpKoef set Litera = 'Тс' where ID = 20;
    update SpKoef set SpElitKoef_ID = 9716 where ID in (9717, 9718);
    insert into Formula (ID, Name) values (9750, 'Части'), (9751, 'Части с отделкой'), (9752, 'Индексы'), (9753, 'Без даты');
    insert into Formula_Koef (ID, Key_ID, SpKoef_ID, IsMain) values
      (9781, 9750, 9701, null), (9782, 9750, 3, null), (9783, 9750, 4, null), (9784, 9750, 9715, null),
      (9785, 9750, 20, null), (9786, 9750, 28, null), (9787, 9751, 9701, null), (9788, 9751, 3, null),
      (9789, 9751, 9715, 'Y'), (9790, 9752, 9701, null), (9791, 9752, 1, null), (9792, 9752, 9716, null),
      (9793, 9752, 9717, null), (9794, 9753, 9701, null), (9795, 9753, 9718, null);
    insert into SpKoefK (ID, Sp_ID, Val, BegDat) values (9726, 9716, 1.04, '2023-01-01'), (9727, 9716, 1.03, '2023-07-01'),
      (9728, 9716, 1.05, '2024-01-01');
    insert into ArObj (ID, Key_ID, Obj_ID) values (9874, 9789, 9870), (9875, 9790, 9876), (9879, 9794, 9861);
    insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat) values (9894, 9874, 9750, '2024-01-01'),
      (9895, 9875, 9752, '2022-06-01');
    insert into Parts (ID, Key_ID, ArObj_ID, SpPartsName_ID) values (9961, 9870, 9874, 1), (9962, 9870, 9874, 3);
    insert into Koef (ID, Key_ID, SpKoef_ID, Val, S, BegDat) values (9964, 9961, 3, 40, null, '2020-01-01'),
      (9965, 9961, 9715, 1.2, null, '2020-01-01'), (9966, 9961, 4, 0.5, 10, '2020-01-01'), (9967, 9962, 3, 30, null, '2020-01-01'),
      (9968, 9870, 1, 100, null, '2020-01-01'), (9969, 9876, 1, 10, null, '2020-01-01');
    insert into PartsDesc (ID, Parts_ID, SpPartsHar_ID) values (9970, 9961, 2);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9830, 9789, 301, 2, '2024-01-01');
    insert into SubAr (ID, ArSubj_ID, Parts_ID, S, K) values (9971, 9830, 9962, 10, 1);
    -- 50 m2 of the rest of plot 9821 sub-let; plot 9823 with the base rate capped at 0.015
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values (9831, 9791, 301, 2, '2024-01-01');
    insert into LSubAr (ID, ArSubj_ID, ArObj_ID, S, SpLKNazn_ID) values (9972, 9831, 9871, 50, 9833);
    insert into SpKoef (ID, Name, Litera, Ur, WorkName) values (9719, 'Предел ставки', null, 5, 'SpLZNaznMaxK');
    insert into SpKoefK (ID, Sp_ID, Val, BegDat) values (9729, 9719, 0.015, '2020-01-01');
    insert into Formula (ID, Name) values (9754, 'Земля с пределом');
    insert into Formula_Koef (ID, Key_ID, SpKoef_ID) values (9796, 9754, 9710), (9797, 9754, 9711), (9798, 9754, 1),
      (9799, 9754, 9719);
    insert into Land (ID, SpKvartal_ID, SpZona_ID) values (9823, 9831, 9731);
    insert into ArObj (ID, Key_ID, Obj_ID) values (9877, 9793, 9823);
    insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat) values (9896, 9877, 9754, '2024-01-01');
    insert into LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat) values (9934, 9823, 1, 100, '2020-01-01');
    insert into LNazn (ID, Key_ID, ArObj_ID, SpLKNazn_ID, SpLZNazn_ID, BegDat) values (9946, 9823, 9877, 9832, 9838, '2024-01-01');
    insert into SpUNPReestr (ID, Name, ArCalcSum) values (9971, 'Помещения полный', 'aArCalcSum'),
      (9972, 'Земля', 'LArCalcSum'), (9973, 'Смешанный', 'AllArCalcSum');
)";

// The tests share one set of rows, so a value changed for one case moves the expected results of
// others. Premises 9861 are let under contracts 9781, 9787 and 9794, and plot 9821 serves
// contracts 9788 and 9791 as well as owner 9951. A test that adds rows of its own has to remove
// them again.
class RentCalcFull : public FixtureSuite {
protected:
    // GoogleTest calls this once before the first test of the suite, so the script's fixed IDs are
    // inserted a single time. The script depends on its order: quality row 9915 goes in with a
    // start in 2020 and is moved to 29.02.2024 later, beside row 9924, which ends the day before.
    // Coefficients 72, 91, 28 and 38 are overwritten on conflict because the expected texts print
    // their letters.
    static void SetUpTestSuite() { Open(kFixture); }
};

// Builds the query for one calculation and joins the output columns named in AWhat into a single
// string. The contract goes in twice, as the second and third arguments. AExtra is pasted behind
// the last argument and so must open with its own comma: ", 9851" picks one object, while ", 0,
// 9743" leaves the object at 0 and passes a formula. AllArCalcSum takes one more, the plot, as in
// ", 0, null, 9873".
std::string Calc(const char* AProc, int AContract, const char* ADate, const char* AWhat, const char* AExtra = "")
{
    // concat_ws skips nulls together with their separator but keeps empty strings, so "0|0||text"
    // means an empty error followed by a warning, and a bar at the end means an empty last column.
    // Line breaks inside the returned texts become "/", which lets an expected value stand in one
    // plain literal. The string comes back by value: the callers' c_str() pointers hold until the
    // end of the full Check statement, so the rows can't be moved to a named list as they are.
    return std::string("select replace(concat_ws('|', ") + AWhat + "), E'\\r\\n', '/') from " + AProc + "(0, "
        + std::to_string(AContract) + ", " + std::to_string(AContract) + ", '" + ADate + "', 0, 0, '', '', '', ''" + AExtra + ")";
}

// The order is the full sum, the sum after benefits, the error and the warning. A refusal
// therefore reads "0|0|text|", and a priced contract without remarks ends in two bars.
constexpr const char* kSums = "v_arsum, v_arlgotsum, v_errstr, v_warnstr";

} // namespace

// For contract 9781 the common part is 500 x 1.1 x 1.2 / 2 = 330. The first object gives 330 x 1 x
// 10 = 3300; the second has zone 2 and half of 20.5 m2, so 330 x 2 x 10.25 = 6765. Only the second
// has a zone row, hence the warning for 9861 and its factor of 1. The formula holds no benefit, so
// both sums are equal. Quality is 1.2 and not 1.3 because the older value ended on 28.02.2024.
TEST_F(RentCalcFull, PremisesAreMultipliedOutWithTheirTextsBenefitsAndMinimum)
{
    // The two sums part ways as soon as a benefit, a minimum or a fixed sum is involved. For 9782
    // the full sum is 500 x 50 = 25000 and the benefit sum 500 x (20 x 0.5 + 30) = 20000; the
    // minimum of 100000 then overrides the latter, while the text still shows the 20000 it was
    // worked out from. For 9787 both season factors are in the formula, but only the one that fits
    // the date is multiplied and printed: 1.5 in June, 0.5 in December.
    Check({
        // the object that ended before the date is left out; the half share halves the area
        {Calc("aArCalcSum", 9781, "2024-06-01", kSums).c_str(),
            "10065.00|10065.00||Коэффициент зоны градостроительной ценности для объекта с кодом 9861 не указан, принято "
            "значение 1"},
        {Calc("aArCalcSum", 9781, "2024-06-01", "v_artextsum").c_str(),
            "А= Сб x Кт x Кк x Д x Кз x S, *см. примечание/A= Сб(500) x Кт(1.1) x Кк(1.2) x Д(1/2) x Кз(1) x S(10)= 3300.00 "
            "руб. + Сб x Кт x Кк x Д x Кз x S, *см. примечание/A= Сб(500) x Кт(1.1) x Кк(1.2) x Д(1/2) x Кз(2) x S(10.25)= "
            "6765.00 руб./Всего: 10065.00 руб."},
        {Calc("aArCalcSum", 9781, "2024-06-01", "v_arstextsum").c_str(),
            "A= 500 x 1.1 x 1.2 x 1/2 x 1 x 10/= 3300 + A= 500 x 1.1 x 1.2 x 1/2 x 2 x 10.25/= 6765"},
        // one object asked for alone: no total line
        {Calc("aArCalcSum", 9781, "2024-06-01", "v_arsum, v_artextsum", ", 9851").c_str(),
            "3300.00|А= Сб x Кт x Кк x Д x Кз x S, *см. примечание/A= Сб(500) x Кт(1.1) x Кк(1.2) x Д(1/2) x Кз(1) x S(10)= "
            "3300.00 руб."},
        // the minimum replaces the benefit total only
        {Calc("aArCalcSum", 9782, "2024-06-01", "v_arsum, v_arlgotsum, v_artextsum, v_warnstr").c_str(),
            "25000.00|100000.00|А= Сб x (ЛгПл x Кл + ОстПл), *см. примечание/A= Сб(500) x (ЛгПл(20) x Кл(0.5) + ОстПл(30))= "
            "20000.00 руб./Принята минимальная ставка|В связи с тем, что муниципальная ставка арендной платы составляет "
            "25000.00руб., что меньше минимальной ставки арендной платы, принимается ставка арендной платы = 100000"},
        // a fixed sum replaces the benefit sum, not the full one
        {Calc("aArCalcSum", 9783, "2024-06-01", "v_arsum, v_arlgotsum, v_artextsum, v_arstextsum").c_str(),
            "5000.00|7777.00|А= Ф, *см. примечание/A= Ф(7777)/по решению комиссии= 7777.00 руб.|A= 7777"},
        {Calc("aArCalcSum", 9787, "2024-06-01", "v_arsum, v_arstextsum").c_str(), "7500.00|A= 500 x 1.5 x 10/= 7500"},
        {Calc("aArCalcSum", 9787, "2024-12-01", "v_arsum, v_arstextsum").c_str(), "2500.00|A= 500 x 0.5 x 10/= 2500"},
    });
}

// The full sum for 9789 is 500 x 1.2 x 0.9 x 40 = 21600 for the first part, 500 x 20 = 10000 for
// the second and 5000 for the sub-let area, 36600 together. With the benefit the first part counts
// 30 + 5 = 35 m2 and gives 18900, which leads to 33900. The object's own 100 m2 plays no role,
// because formula 9750 reads the area of the parts (coefficient 3) and not that of the object
// (coefficient 1).
TEST_F(RentCalcFull, PartsArePricedOneByOneAndIndexesMultiplyFromTheStart)
{
    // Part 9962 has no finish value. Under formula 9750 the finish is optional, so the factor is
    // simply left out for that part; formula 9751 marks it IsMain = 'Y', and the same gap becomes
    // a refusal naming the part. Indexes 9717 and 9718 have no values of their own and point to
    // 9716 through SpElitKoef_ID. For 9790 this gives 500 x 1.12476 x 1.0815 x 10 = 6082.14, since
    // all three index rows start after the contract does.
    Check({
        // 500 x (1.2 x 0.9 x (30 + 10 x 0.5) + 20) plus the sub-let 10 m2 at 500; the benefit base counts in full
        {Calc("aArCalcSum", 9789, "2024-06-01", "v_arsum, v_arlgotsum, v_artextsum, v_arstextsum").c_str(),
            "36600.00|33900.00|А= Сб x (Ко x Тс x (Sч + Sлг x Лч) + (Sч)) + Суб, *см. примечание/A= Сб(500) x (Ко(1.2) x "
            "Тс(0.9) x (Sч(30) + Sлг(10) x Лч(0.5)) + (Sч(20))) + Суб(5000)= 33900.00 руб.|A= 500 x (1.2 x 0.9 x (30 + 10 "
            "x 0.5) + (20)) + 5000/= 33900"},
        {Calc("aArCalcSum", 9789, "2024-06-01", kSums, ", 0, 9751").c_str(),
            "0|0|Для коэффициента \"Отделка\" на дату расчета для части помещения Подвал объекта 9870 отсутствует "
            "значение|"},
        // every value since the start (1.04 x 1.03 x 1.05), and 2023's last one with today's (1.03 x 1.05)
        {Calc("aArCalcSum", 9790, "2024-06-01", "v_arsum, v_arstextsum").c_str(),
            "6082.14|A= 500 x 1.12476 x 1.0815 x 10/= 6082.14"},
        {Calc("aArCalcSum", 9790, "2024-06-01", kSums, ", 0, 9753").c_str(),
            "0|0|Не определена стартовая дата для индексации (OnDat)|"},
    });
}

// Bad input comes back as a text in v_errstr with both sums at a bare 0, not as an SQL error, so a
// caller has to read the text before using the sums. A computed zero looks different: it has two
// decimals, as in "0.00|1000.00".
TEST_F(RentCalcFull, RefusalsAreReturnedAsTexts)
{
    // A warning gathered before a refusal is kept: in 9784 the share 0/1 of object 9855 gives the
    // warning and the share 3/2 of object 9856 the error. The null contract is written out as SQL
    // because Calc takes an int; its code shows as an empty place in the text. In 9786 the last
    // day, 31.03.2024, still counts as valid. With formula 9743 passed in, its full sum is 0.00
    // because premises 9868 have no area, while the fixed 1000 still becomes the benefit sum.
    Check({
        {Calc("aArCalcSum", 424242, "2024-06-01", kSums).c_str(), "0|0|Договор с кодом 424242 в базе не найден!|"},
        {"select v_errstr from LArCalcSum(0, null, null, '2024-06-01', 0, 0, '', '', '', '')",
            "Договор с кодом  в базе не найден!"},
        {Calc("LArCalcSum", 9781, "2024-06-01", kSums).c_str(),
            "0|0|По состоянию на дату расчета объекты аренды для данного договора не найдены!!!|"},
        {Calc("aArCalcSum", 9784, "2024-06-01", kSums).c_str(),
            "0|0|Для одного из объектов аренды указанная арендуемая доля превышает 1|Внимание! Для объекта аренды с кодом "
            "9855 на дату расчета не определена доля по договору!"},
        {Calc("aArCalcSum", 9794, "2024-06-01", kSums).c_str(),
            "0|0|Для одного из объектов аренды не найдена актуальная на дату расчета формула расчета годовой арендной платы!|"},
        {Calc("aArCalcSum", 9785, "2024-06-01", kSums).c_str(),
            "0|0|Для коэффициента \"Обязательный\" на дату расчета отсутствует значение|"},
        {Calc("aArCalcSum", 9785, "2024-06-01", kSums, ", 0, 9745").c_str(),
            "0|0|Ошибка формулы! Для объектa аренды 9857 в формуле учитывается и субаренда, и доля|"},
        // past its actual end the contract is priced only by a formula passed in
        {Calc("aArCalcSum", 9786, "2024-06-01", kSums).c_str(), "0|0||Договор с кодом 9786 на дату расчета не действителен"},
        {Calc("aArCalcSum", 9786, "2024-06-01", kSums, ", 0, 9743").c_str(),
            "0.00|1000.00||Договор с кодом 9786 на дату расчета не действителен"},
        {Calc("aArCalcSum", 9786, "2024-03-31", "v_arlgotsum, v_warnstr").c_str(), "1000.00|"},
    });
}

// A use row with a share takes that part of the plot, and a row without one takes what is left.
// For 9791 that is 250 m2 x 200 x 0.02 = 1000 and (750 - 50) x 100 x 0.02 = 1400, together 2400.
// The sub-let 50 m2 come off the second row because the sub-lease names the same use, 9833. The
// cadastral value per metre is found by the plot's quarter and the use, the rate by the row's
// SpLZNazn_ID.
TEST_F(RentCalcFull, PlotsArePricedByTheirUseRowsAndNotBelowTheLandTax)
{
    // The cap in 9793 replaces the rate of 0.02 with 0.015 and adds no factor to the text. In 9792
    // the tax lifts only the benefit sum to 15000, and the full sum stays at 100 x 100 = 10000. In
    // 9788 the premises are the same 9864 as in 9783, yet 7777 is not used, because that fixed sum
    // is tied to contract 9783 and its object row. Use rows are tied to the lease row too, so plot
    // 9821 counts here with its whole 1000 m2.
    Check({
        // a quarter of 1000 m2 at 200, the rest at 100 less the 50 m2 sub-let
        {Calc("LArCalcSum", 9791, "2024-06-01", "v_arsum, v_artextsum").c_str(),
            "2400.00|А= ((УПКС x САП x S) + (УПКС x САП x S)), *см. примечание/A= ((УПКС(200) x САП(0.02) x S(250)) + "
            "(УПКС(100) x САП(0.02) x S(700)))= 2400.00 руб."},
        // the formula caps the base rate
        {Calc("LArCalcSum", 9793, "2024-06-01", "v_arsum, v_arstextsum").c_str(), "300.00|A= (200 x 0.015 x 100)/= 300"},
        // 1.5 % of the cadastral value 1 000 000 is above 100 x 100
        {Calc("LArCalcSum", 9792, "2024-06-01", "v_arsum, v_arlgotsum, v_artextsum, v_warnstr").c_str(),
            "10000.00|15000.00|А= (УПКС x S), *см. примечание/A= (УПКС(100) x S(100))= 15000.00 руб./Принята сумма "
            "земельного налога 15000.00 руб.|"},
        // the mixed calculation prices each object by its kind
        {Calc("AllArCalcSum", 9788, "2024-06-01", "v_arsum, v_arlgotsum, v_arstextsum").c_str(),
            "7000.00|7000.00|A= 500 x 10/= 5000 + A= (100 x 0.02 x 1000)/= 2000"},
        {Calc("AllArCalcSum", 9788, "2024-06-01", "v_arsum", ", 0, null, 9873").c_str(), "2000.00"},
    });
}

// The procedure to run is looked up by name in SpUNPReestr.ArCalcSum, so the first argument alone
// decides which calculation prices the contract. Each contract here is paired with a register of
// its own kind.
TEST_F(RentCalcFull, TheDispatcherRunsTheRegistersCalculation)
{
    // The success code is compared inside SQL, so the row shows "t" without the test knowing the
    // code's value. A null code would make the comparison null, concat_ws would drop it and the
    // row would no longer match.
    const auto run = [](int AReestr, int AContract) {
        return "select concat_ws('|', v_arsum, v_arlgotsum, v_checkcode = core.CalcCheckCodeSuccess()) from UArCalcSum("
            + std::to_string(AReestr) + ", " + std::to_string(AContract) + ", " + std::to_string(AContract)
            + ", '2024-06-01', 0, 0, '', '', '', '')";
    };
    // The sums must equal those of the direct calls in the tests above, which shows that the
    // dispatcher passes them through unchanged. Contract 9783 is the telling row, as its two sums
    // differ and a swap would be seen.
    Check({
        {run(9971, 9783).c_str(), "5000.00|7777.00|t"},
        {run(9972, 9791).c_str(), "2400.00|2400.00|t"},
        {run(9973, 9788).c_str(), "7000.00|7000.00|t"},
    });
}

// The period is the span around a date in which the sum can be reused without a new calculation.
// Only values that the contract's formula reads can bound it. Contracts 9781 and 9787 share
// premises 9861, but the quality change of 29.02.2024 cuts only the first, because the seasonal
// formula of 9787 has no quality factor.
TEST_F(RentCalcFull, ThePeriodOfASumIsWhereNothingItReadsChanges)
{
    // An open side is written as "-", since concat_ws would otherwise drop the null and leave a
    // single date that could be either the start or the end.
    const auto period = [](int AContract, const char* ADate) {
        return std::string("select concat_ws('|', coalesce(v_begdat::date::text, '-'), coalesce(v_enddat::date::text, '-')) "
                           "from GetPossibleSumPeriod(")
            + std::to_string(AContract) + ", '" + ADate + "', null, null)";
    };
    // Both bounds are inclusive: a value that starts on 29.02.2024 opens one period on that day
    // and closes the earlier one on 28.02.2024. The frozen year of 9792 likewise runs to
    // 31.12.2024, and the next period opens on 01.01.2025. An unknown contract gives two open
    // sides and no error. The owner's query has no coalesce, so its open end vanishes and only the
    // start is left, the day its use row begins.
    Check({
        // the object's value changed on 29 February, the base rate changes on 1 March 2025
        {period(9781, "2024-06-01").c_str(), "2024-02-29|2025-02-28"},
        {period(9781, "2024-02-28").c_str(), "-|2024-02-28"},
        // the season, the gap before it (from the contract's start) and the gap after it: the next season is
        // past the year, the base rate's change is not
        {period(9787, "2024-06-01").c_str(), "2024-06-01|2024-08-31"},
        {period(9787, "2024-03-01").c_str(), "-|2024-05-31"},
        {period(9787, "2024-12-01").c_str(), "2024-09-01|2025-02-28"},
        // the land sum is frozen for 12 months from the formula's start (01.01.2024)
        {period(9792, "2024-06-01").c_str(), "-|2024-12-31"},
        {period(9792, "2025-03-01").c_str(), "2025-01-01|-"},
        // the contract's actual end is its own bound
        {period(9786, "2024-02-01").c_str(), "-|-"},
        {period(424242, "2024-02-01").c_str(), "-|-"},
        {"select concat_ws('|', v_begdat::date, v_enddat::date) from GetPossibleSumPeriodNLG(9951, '2024-06-01')", "2024-01-01"},
    });
    // a season from 1 December to 29 February: the last day of February in every year
    const auto season = [](const char* ADate) {
        // The last four arguments are the first day and month and then the last day and month, in
        // the order of the BegDay to EndMonth columns of Formula. The outer dates 1900 and 2079
        // lie far enough apart not to cut any of the periods expected here.
        return std::string("select concat_ws('|', v_beg, v_end) from core.SeasonPeriod('1900-01-01', '2079-01-01', '") + ADate
            + "', 1, 12, 29, 2)";
    };
    // The season runs over the new year, so a date in January belongs to the season that began the
    // December before. Its end of 29 February becomes the 28th in 2023, and the gap that follows
    // then starts on 1 March with no day lost. A date outside the season returns that gap:
    // 01.06.2023 lies between 01.03.2023 and 30.11.2023.
    Check({
        {season("2023-06-01").c_str(), "2023-03-01|2023-11-30"},
        {season("2024-01-15").c_str(), "2023-12-01|2024-02-29"},
        {season("2023-01-15").c_str(), "2022-12-01|2023-02-28"},
    });
    // This setting changes how every later period is bounded, so it is switched on only after the
    // unbounded cases have been checked.
    PgExec(Conn->get(), "insert into Const (ID, WorkName, Val) values (9991, 'BoundSumPeriodWithYear', 'Y')");
    // With the setting on, the end is held to the last day of the year asked about: 28.02.2025
    // becomes 31.12.2024 in both rows. The starts stay as they were, since both already lie within
    // 2024.
    Check({
        {period(9781, "2024-06-01").c_str(), "2024-02-29|2024-12-31"},
        {period(9787, "2024-12-01").c_str(), "2024-09-01|2024-12-31"},
    });
    // The row would outlast this test, because the data are loaded once for the whole suite, and
    // period checks run after it would then end at the year's close.
    PgExec(Conn->get(), "delete from Const where ID = 9991");
}

// The tax is asked for by owner and not by contract, and no formula is passed: 9749 is the one
// marked ForNalog = 'Y' and is tied to no object. The rate of 1.5 is a percentage here, unlike the
// lease rate 0.02, which is a plain fraction. Rate and area appear in the text although the
// formula lists only the cadastral value and the benefit.
TEST_F(RentCalcFull, TheLandTaxOfAnOwnerIsTheRateOfItsShareWithBenefits)
{
    // LArCalcSumNLG takes the owner's ID once where the contract calculations take two IDs, so
    // Calc can't build this call. The line breaks are replaced in the same way.
    const auto tax = [](int AOwner, const char* AWhat) {
        return std::string("select replace(concat_ws('|', ") + AWhat + "), E'\\r\\n', '/') from LArCalcSumNLG("
            + std::to_string(AOwner) + ", '2024-06-01', 0, 0, '', '', '', '')";
    };
    // Half of 1000 m2 gives 500, so the tax is 0.015 x 200 x 500 = 1500, and the benefit row tied
    // to owner 9951 brings it to 750. Owner 9952 is refused although plot 9822 has a use row with
    // a tax use: that row belongs to the lease object 9872, and a use row counts for an owner only
    // through Owners_ID.
    Check({
        // 1.5 % of 200 a m2 over half of 1000 m2, halved by the benefit
        {tax(9951, "v_arsum, v_arlgotsum, v_artextsum, v_arstextsum").c_str(),
            "1500.00|750.00|А= (Ст x УПКС x S) x Кнл, *см. примечание/A= (Ст(1.5%) x УПКС(200) x S(500)) x Кнл(0.5)= 750.00 "
            "руб.|A= (1.5% x 200 x 500) x 0.5/= 750"},
        {tax(9952, "v_arsum, v_errstr").c_str(),
            "0|Для правообладателя с кодом 9952 на дату расчета не указан вид использования земельного участка для "
            "земельного налога!"},
        {tax(4242, "v_arsum, v_errstr").c_str(), "0|Запись о правообладателе земельного участка с кодом 4242 в базе не найдена!"},
    });
}

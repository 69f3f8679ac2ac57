// The database's simple premises calculation of a contract's planned rent: the product of the
// formula's coefficients per object with its texts, benefits by area, the zone, a fixed sum, the
// minimum rent, and its refusals; the planned payment run that stores its sums.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Base rate 500 (level 1), quality 1.2 (the object's, level 2), a benefit by area, a fixed sum, the
// zone (72) and the minimum rent of 100000 (91). Contract 9627: objects of 10 (zone unset) and 20.5
// (zone 2) m²; 9628: 50 m² with a benefit of 0.5 on 20 m² and the minimum; 9629: a fixed sum; 9630 no
// objects; 9631 an object without a formula. Register 9383 calculates by this.
constexpr const char* kFixture = R"(
    insert into SpKoef (ID, Name, Litera, Ur, IsLgotK, CanLgotS, IsFixArSum) values
      (9801, 'Базовая ставка', 'Сб', 1, 'N', 'N', 'N'), (9802, 'Качество', 'Кк', 2, 'N', 'N', 'N'),
      (9803, 'Льгота', 'Кл', 2, 'Y', 'Y', 'N'), (9804, 'Фиксированная', 'Ф', 5, 'N', 'N', 'Y')
      on conflict (ID) do nothing;
    insert into SpKoef (ID, Name, Litera, Ur) values (72, 'Зона', 'Кз', 2), (91, 'Минимум', 'Мин', 5)
      on conflict (ID) do update set Litera = excluded.Litera, Ur = excluded.Ur;
    insert into SpKoefK (ID, Sp_ID, Val, BegDat, Prim) values (9821, 9801, 500, '2020-01-01', null),
      (9822, 91, 100000, '2020-01-01', 'Принята минимальная ставка');
    insert into SpZona (ID, Name) values (9831, 'Зона т') on conflict (ID) do nothing;
    insert into SpZonaK (ID, Sp_ID, Val, BegDat) values (9832, 9831, 2, '2020-01-01');
    insert into Formula (ID, Name) values (9811, 'Ставка'), (9812, 'Льгота'), (9813, 'Фикс');
    insert into Formula_Koef (ID, Key_ID, SpKoef_ID) values
      (9841, 9811, 9801), (9842, 9811, 9802), (9843, 9811, 1), (9844, 9811, 72),
      (9845, 9812, 9801), (9846, 9812, 1), (9847, 9812, 9803), (9848, 9812, 91),
      (9849, 9813, 9801), (9850, 9813, 1), (9851, 9813, 9804);
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, BegDat, SpUNPReestr_ID) values
      (9627, 9627, 9627, 0, 2, 'П-1', '2024-01-01', '2024-01-01', 9383),
      (9628, 9628, 9628, 0, 2, 'П-2', '2024-01-01', '2024-01-01', 9383),
      (9629, 9629, 9629, 0, 2, 'П-3', '2024-01-01', '2024-01-01', 9383),
      (9630, 9630, 9630, 0, 2, 'П-4', '2024-01-01', '2024-01-01', 9383),
      (9631, 9631, 9631, 0, 2, 'П-5', '2024-01-01', '2024-01-01', 9383);
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, BegDat) values
      (9661, 9627, 300, 1, '2024-01-01'), (9662, 9628, 300, 1, '2024-01-01'), (9663, 9629, 300, 1, '2024-01-01'),
      (9665, 9631, 300, 1, '2024-01-01');
    insert into ArObj (ID, Key_ID, Obj_ID) values (9671, 9627, 9691), (9672, 9627, 9692), (9673, 9628, 9693),
      (9674, 9629, 9694), (9675, 9631, 9695);
    insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat) values (9676, 9671, 9811, '2024-01-01'),
      (9677, 9672, 9811, '2024-01-01'), (9678, 9673, 9812, '2024-01-01'), (9679, 9674, 9813, '2024-01-01');
    insert into Zona (ID, Key_ID, ArObj_ID, SpZona_ID, BegDat) values (9680, 9692, 9672, 9831, '2024-01-01');
    insert into Koef (ID, Key_ID, Arenda_ID, ArObj_ID, SpKoef_ID, Val, S, BegDat, Prim) values
      (9701, 9691, null, null, 1, 10, null, '2020-01-01', null), (9702, 9692, null, null, 1, 20.5, null, '2020-01-01', null),
      (9703, 9693, null, null, 1, 50, null, '2020-01-01', null), (9704, 9694, null, null, 1, 10, null, '2020-01-01', null),
      (9705, 9691, 9627, 9671, 9802, 1.2, null, '2020-01-01', null),
      (9706, 9692, 9627, 9672, 9802, 1.2, null, '2020-01-01', null),
      (9707, 9693, 9628, 9673, 9803, 0.5, 20, '2020-01-01', null),
      (9708, 9694, 9629, 9674, 9804, 7777, null, '2020-01-01', 'по решению комиссии');
    insert into SpUNPReestr (ID, Name, ArCalcSum) values (9383, 'Помещения т', 'narcalcsum');
)";

class PremisesRentCalc : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

std::string Calc(int AContract, const char* AWhat)
{
    return std::string("select replace(concat_ws('|', ") + AWhat + "), E'\\r\\n', '/') from narcalcsum(9383, "
        + std::to_string(AContract) + ", " + std::to_string(AContract) + ", '2024-06-01', 0, 0, '', '', '', '')";
}

} // namespace

TEST_F(PremisesRentCalc, ObjectsAreMultipliedOutAndJoinedWithTheirTexts)
{
    Check({
        {Calc(9627, "v_arsum, v_arlgotsum, v_errstr, v_warnstr").c_str(),
            "30600.00|30600.00||Коэффициент зоны градостроительной ценности для объекта с кодом 9691 не указан, "
            "принято значение 1"},
        {Calc(9627, "v_artextsum").c_str(),
            "А= Сб x Кк x S x Кз, *см. примечание/A= Сб(500) x Кк(1.2) x S(10) x Кз(1)= 6000.00 руб. + Сб x Кк x S x Кз, "
            "*см. примечание/A= Сб(500) x Кк(1.2) x S(20.5) x Кз(2)= 24600.00 руб./Всего: 30600.00 руб."},
        {Calc(9627, "v_arstextsum").c_str(), "A= 500 x 1.2 x 10 x 1/= 6000 + A= 500 x 1.2 x 20.5 x 2/= 24600"},
        // a benefit on part of the area; the minimum replaces the benefit total only
        {Calc(9628, "v_arsum, v_arlgotsum, v_errstr, v_warnstr").c_str(),
            "25000.00|100000.00||Коэффициентов уровня помещения не обнаружено!!! По умолчанию подставляется значение 1/В "
            "связи с тем, что муниципальная ставка арендной платы составляет 25000.00руб., что меньше минимальной ставки "
            "арендной платы, принимается ставка арендной платы = 100000"},
        {Calc(9628, "v_artextsum").c_str(),
            "А= Сб x (ЛгПл x Кл + ОстПл), *см. примечание/A= Сб(500) x (ЛгПл(20) x Кл(0.5) + ОстПл(30))= 20000.00 руб./"
            "Принята минимальная ставка"},
        // a fixed sum replaces the benefit sum, not the full one
        {Calc(9629, "v_arsum, v_arlgotsum, v_artextsum, v_arstextsum").c_str(),
            "5000.00|7777.00|А= Ф, *см. примечание/A= Ф(7777)/по решению комиссии= 7777.00 руб.|A= 7777"},
        {Calc(424242, "v_arsum, v_errstr").c_str(), "0|Договор с кодом 424242 в базе не найден!"},
        {Calc(9630, "v_errstr").c_str(), "По состоянию на дату расчета объекты аренды для данного договора не найдены!!!"},
        {Calc(9631, "v_errstr").c_str(), "Формула расчета не указана!!!/Укажите формулу расчета!!!"},
        // the register's dispatcher runs it
        {"select concat_ws('|', v_arsum, v_arlgotsum, v_checkcode = core.CalcCheckCodeSuccess()) from UArCalcSum(9383, 9629, "
         "9629, '2024-06-01', 0, 0, '', '', '', '')",
            "5000.00|7777.00|t"},
    });
}

TEST_F(PremisesRentCalc, ThePlannedSumRunStoresTheSumKeepingEqualAndManualOnes)
{
    const auto run = [](int AContract, const char* ABeg, const char* AEnd) {
        return "select concat_ws('|', v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_alllgotsum, "
               "v_alldogovorssum, v_checkcode) from UAutoCalcAP(9383, "
            + std::to_string(AContract) + ", 0, '" + ABeg + "', '" + AEnd
            + "', '2024-06-01', 9431, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0)";
    };
    const char* sums = "select string_agg(concat_ws('|', BegDat::date, EndDat::date, ArSum, ArLgotSum, IsManual), ',' "
                       "order by BegDat) from ArSum where Key_ID = 9629";
    const char* note = "select concat_ws('|', SpArProtocol_ID, SpOperStatus_ID, replace(Prim, E'\\r\\n', '/')) from "
                       "UArProtocol where UPlatOper_ID = 9431 and Arenda_ID = 9629 order by ID desc limit 1";
    // the calculation's own warning (no object coefficients) makes the contract's a warning
    EXPECT_EQ(V(run(9629, "2024-01-01", "2024-12-31")), "1|0|1|0|5000.00|7777.00|1|1");
    EXPECT_EQ(V(sums), "2024-01-01|2024-12-31|5000.00|7777.00|N");
    EXPECT_EQ(V(note),
        "80|1|ПРЕДУПРЕЖДЕНИЯ:/Коэффициентов уровня помещения не обнаружено!!! По умолчанию подставляется значение 1/"
        "7777.00=А= Ф, *см. примечание/A= Ф(7777)/по решению комиссии= 7777.00 руб./Документ № П-3 от 01.01.2024:/"
        "Добавлена рассчитанная сумма");
    // the same sum for a longer range: the row stays, its end moves
    EXPECT_EQ(V(run(9629, "2024-01-01", "2025-06-30")), "1|0|1|0|0|0|0|1");
    EXPECT_EQ(V(sums), "2024-01-01|2025-06-30|5000.00|7777.00|N");
    EXPECT_NE(V(note).find("Предыдущая сумма не изменилась, откорректированы даты"), std::string::npos);
    // a sum entered by hand is never replaced
    PgExec(Conn->get(), "update ArSum set IsManual = 'Y' where Key_ID = 9629; update Koef set Val = 8888 where ID = 9708");
    EXPECT_EQ(V(run(9629, "2024-01-01", "2025-06-30")), "1|0|1|0|0|0|0|1");
    EXPECT_EQ(V(sums), "2024-01-01|2025-06-30|5000.00|7777.00|Y");
    EXPECT_NE(V(note).find("Документ № П-3 от 01.01.2024 - оставлена старая сумма 7777.00 руб., действующая с 01.01.2024 по "
                           "30.06.2025, ЗАФИКСИРОВАННАЯ ПРИЗНАКОМ РУЧНОГО ВВОДА"),
        std::string::npos);
    // a changed sum from July: the old one closes the day before
    PgExec(Conn->get(), "update ArSum set IsManual = 'N' where Key_ID = 9629");
    EXPECT_EQ(V(run(9629, "2024-07-01", "2024-12-31")), "1|0|1|0|5000.00|8888.00|1|1");
    EXPECT_EQ(V(sums), "2024-01-01|2024-06-30|5000.00|7777.00|N,2024-07-01|2024-12-31|5000.00|8888.00|N");
    EXPECT_EQ(V(note).substr(0, 3), "81|");
    // a contract its formula cannot price is an error of the run, not its end
    EXPECT_EQ(V(run(9630, "2024-01-01", "2024-12-31")), "1|0|0|1|0|0|0|1");
}

TEST_F(PremisesRentCalc, AFrozenLandSumIsComputedOnTheFreezeStartUntilTheFreezeEnds)
{
    // t_bydate prices a contract by its calculation date alone. Land contract 9633's formula starts on
    // 01.03.2024 and freezes for the book's 6 months; 9634's formula has no start, its own value is 12.
    PgExec(Conn->get(), R"(
        create function public.t_bydate(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
          inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
          inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0) language plpgsql as $$
        begin
          v_arsum := round((extract(year from v_ardatsum) - 2000) * 1000 + extract(month from v_ardatsum) * 10, 2);
          v_arlgotsum := v_arsum; v_artextsum := 'на ' || to_char(v_ardatsum, 'DD.MM.YYYY'); v_arstextsum := '';
          v_errstr := ''; v_warnstr := '';
        end $$;
        insert into SpUNPReestr (ID, Name, ArCalcSum, ForLand) values (9384, 'Земля т', 't_bydate', 'Y');
        insert into SpLArDogType (ID, Name, SpUNPReestr_ID) values (9386, 'Аренда земли т', 9384);
        insert into SpKoefK (ID, Sp_ID, Val, BegDat) values (9823, 32, 6, '2023-01-01');
        insert into Formula (ID, Name) values (9814, 'Заморозка');
        insert into Formula_Koef (ID, Key_ID, SpKoef_ID) values (9852, 9814, 32);
        insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, BegDat, SpLArDogType_ID) values
          (9633, 9633, 9633, 0, 2, 'З-1', '2024-01-01', '2024-01-01', 9386),
          (9634, 9634, 9634, 0, 2, 'З-2', '2024-01-01', '2024-01-01', 9386);
        insert into ArObj (ID, Key_ID, Obj_ID) values (9686, 9633, 9696), (9687, 9634, 9697);
        insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat) values (9688, 9686, 9814, '2024-03-01'),
          (9689, 9687, 9814, null);
        insert into LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat) values (9709, 9634, 32, 12, '2020-01-01');
    )");
    const auto run = [](int AContract, const char* ABeg = "2024-01-01", const char* AEnd = "2024-12-31") {
        return "select concat_ws('|', v_alldogovors, v_allok, v_allwarn, v_allerr, v_allsum, v_alllgotsum, v_alldogovorssum) "
               "from UAutoCalcAP(9384, "
            + std::to_string(AContract) + ", 0, '" + ABeg + "', '" + AEnd
            + "', '2024-06-01', 9431, 1, 0, 0, 0, 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0)";
    };
    const auto sums = [](int AContract) {
        return "select string_agg(concat_ws('|', BegDat::date, coalesce(EndDat::date::text, '-'), ArLgotSum, ArDatSum::date), "
               "',' order by BegDat) from LArSum where Key_ID = "
            + std::to_string(AContract);
    };
    // frozen until 31.08: the sum of 01.03; from 01.09 the sum of that day, later than the calculation date
    EXPECT_EQ(V(run(9633)), "1|1|0|0|24090.00|24090.00|1");
    EXPECT_EQ(V(sums(9633)), "2024-01-01|2024-08-31|24030.00|2024-03-01,2024-09-01|2024-12-31|24090.00|2024-09-01");
    EXPECT_EQ(V("select replace(Prim, E'\\r\\n', '/') from UArProtocol where UPlatOper_ID = 9431 and Arenda_ID = 9633"),
        "24030.00=на 01.03.2024/Документ № З-1 от 01.01.2024:/Добавлена рассчитанная сумма/24090.00=на 01.09.2024/"
        "Документ № З-1 от 01.01.2024:/Добавлена рассчитанная сумма");
    // a freeze of 12 months from the contract's start covers the whole range
    EXPECT_EQ(V(run(9634)), "1|1|0|0|24010.00|24010.00|1");
    EXPECT_EQ(V(sums(9634)), "2024-01-01|2024-12-31|24010.00|2024-01-01");
    // the range after the freeze: one stretch on the calculation date
    EXPECT_EQ(V(run(9633, "2025-01-01", "2025-12-31")), "1|1|0|0|24060.00|24060.00|1");
    // a formula of the whole contract is kept under the contract's Main_ID and freezes as an object's does
    PgExec(Conn->get(), R"(
        insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, DogDat, BegDat, SpLArDogType_ID) values
          (9636, 9636, 9636, 0, 2, 'З-3', '2024-01-01', '2024-01-01', 9386);
        insert into ArObj (ID, Key_ID, Obj_ID) values (9698, 9636, 9699);
        insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat) values (9700, 9636, 9814, '2024-03-01');
    )");
    EXPECT_EQ(V(run(9636)), "1|1|0|0|24090.00|24090.00|1");
    EXPECT_EQ(V(sums(9636)), "2024-01-01|2024-08-31|24030.00|2024-03-01,2024-09-01|2024-12-31|24090.00|2024-09-01");
}

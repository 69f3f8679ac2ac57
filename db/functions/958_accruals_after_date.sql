-- Whether a contract has accruals of the register dated after the day (1) or not (0); register 0 or
-- null means any. Only current rows count: a draft accrual asks for no new calculation.
create function public.UIsNachAfterDat(v_unpreestr integer, v_arenda_id integer, v_dat timestamp) returns integer
  language sql stable
as $$
  select case when exists (select 1 from UNachPlat n join SpUNPType t on t.ID = n.SpUNPType_ID
                            where n.Arenda_ID = v_arenda_id and t.SpMainNPType_ID in (1, 5)
                              and n.SpUNPState_ID = 2 and n.Dat::date > v_dat::date
                              and (coalesce(v_unpreestr, 0) = 0 or n.SpUNPReestr_ID = v_unpreestr))
              then 1 else 0 end
$$;

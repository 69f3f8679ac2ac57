-- A payment onto a buy-out contract paid by instalments covers what the buyer owes in order: the
-- penalty (only where penalties are repaid within the split), then the interest, then the principal.

-- The code a kind's rows go to: the penalty code the contract's code maps to, for a kind that uses it.
create function core.KindKBK(v_kind integer, v_kbk integer) returns integer
  language sql stable
as $$
  select case when upper(btrim((select t.Use_SpKBK_ID_ForPenja from SpUNPType t where t.ID = v_kind))) = 'Y'
              then coalesce((select case when btrim(k.SpKBK_ID_ForPenja) ~ '^[0-9]{1,9}$'
                                         then btrim(k.SpKBK_ID_ForPenja)::integer end
                               from SpKBK k where k.ID = v_kbk), v_kbk)
              else v_kbk end
$$;

-- The document's sum onto the contract as penalty (253), interest (252) and principal (251) rows;
-- the last row written.
create function public.LAutoPlatDistribution(v_doc integer, v_reestr integer, v_arenda_id integer, v_subj_id integer,
  v_summa numeric, v_kbk integer, v_platoper_id integer, v_user_id integer) returns integer
  language plpgsql
as $$
declare
  v_owed record;
  v_rest numeric := round(v_summa, 2);
  v_part numeric;
  v_kind integer;
  v_row integer;
  v_last integer;
begin
  select coalesce(sum(case when n.SpUNPType_ID = 243 then n.Summa when n.SpUNPType_ID in (253, 257) then -n.Summa end), 0)
           as Penja,
         coalesce(sum(case when n.SpUNPType_ID = 242 then n.Summa when n.SpUNPType_ID in (252, 249) then -n.Summa end), 0)
           as Procent
    into v_owed
    from UNachPlat n
   where n.Arenda_ID = v_arenda_id and n.SpUNPState_ID = 2;
  foreach v_kind in array array[253, 252, 251] loop
    v_part := case v_kind
                when 253 then case when GetConst('Credit_UseRepaymentPE', 'N') = 'Y'
                                   then least(v_rest, greatest(v_owed.Penja, 0)) else 0 end
                when 252 then least(v_rest, greatest(v_owed.Procent, 0))
                else v_rest end;
    continue when v_part <= 0;
    v_row := core.AddPlatRow(v_doc, v_reestr, v_arenda_id, v_subj_id, v_kind, v_part, core.KindKBK(v_kind, v_kbk),
                             v_platoper_id, v_user_id);
    update UNachPlat n
       set SummaDolg = case when v_kind = 251 then v_part else 0 end,
           SummaProcent = case when v_kind = 252 then v_part else 0 end
     where n.ID = v_row;
    v_rest := v_rest - v_part;
    v_last := v_row;
  end loop;
  return v_last;
end
$$;

-- A payment row of a found contract; on an instalment contract of the buy-out register, its split.
create function core.AddContractPlat(v_doc integer, v_reestr integer, v_arenda_id integer, v_subj_id integer,
  v_kind integer, v_summa numeric, v_kbk integer, v_platoper_id integer, v_user_id integer) returns integer
  language plpgsql
as $$
begin
  if v_reestr = 202 and GetConst('Credit_PlatDistrib', 'N') = 'Y'
     and exists (select 1 from UNachPlat n
                  where n.Arenda_ID = v_arenda_id and n.SpUNPType_ID between 241 and 244 and n.SpUNPState_ID = 2) then
    return LAutoPlatDistribution(v_doc, v_reestr, v_arenda_id, v_subj_id, v_summa, v_kbk, v_platoper_id, v_user_id);
  end if;
  return core.AddPlatRow(v_doc, v_reestr, v_arenda_id, v_subj_id, v_kind, v_summa, v_kbk, v_platoper_id, v_user_id);
end
$$;

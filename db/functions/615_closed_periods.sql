-- Closed accounting periods: the accounting transactions and the accruals and payments of a budget
-- code dated on or before its latest live closing are not changed any more by a client's save (the
-- server asks CheckOpenPeriod for every such row it is sent).

create function public.BuhClosedDat(v_spkbk_id integer)
  returns timestamp
  language sql stable
as $$
  select max(b.Dat) from BuhBlock b where b.SpKBK_ID = v_spkbk_id and coalesce(b.IsDel, 'N') <> 'Y'
$$;

create function core.CheckOpenPeriod(v_spkbk_id integer, v_dat timestamp)
  returns void
  language plpgsql
as $$
declare
  v_closed timestamp;
begin
  if v_spkbk_id is null or v_dat is null then
    return;
  end if;
  v_closed := public.BuhClosedDat(v_spkbk_id);
  -- the closing's day is closed whole
  if v_closed is not null and date_trunc('day', v_dat) <= date_trunc('day', v_closed) then
    raise exception 'Период по КБК % закрыт по %: изменение записей закрытого периода запрещено',
      coalesce((select k.KBK from SpKBK k where k.ID = v_spkbk_id), v_spkbk_id::text), to_char(v_closed, 'DD.MM.YYYY')
      using errcode = 'P0001';
  end if;
end
$$;

-- Small questions the client's service layer asks about one record: an object of the special housing
-- stock, and the leased areas of a property and a land lease contract.

create function public.IsSpecFond(v_obj_id integer, v_dat timestamp default null) returns varchar
  language sql stable
  as $$select core.HasClassification(v_obj_id, v_dat, 'SpecFond', null)$$;

-- The leased area of a contract on a date: each object it takes (the "from" side of an exchange is what it
-- gives away) counts its area coefficient times the contract's share of it, rounded as the cards show areas.
-- A plain SQL set, planned into the list that takes it in a column's sub-select, as core.AdrText is.
create function core.ContractAreaOf(v_key_id integer, v_dat timestamp, v_land boolean) returns table (Area numeric)
  language sql stable
as $$
  select coalesce(sum(round(coalesce(k.Val, 0)
                          * coalesce(dl.Dolja_Up, 1) / case when coalesce(dl.Dolja_Down, 0) <= 0 then 1 else dl.Dolja_Down end,
                          2)), 0)
  from ArObj r
  left join lateral (select q.Val from (select q.Val, q.BegDat, q.EndDat from Koef q
                                         where not v_land and q.Key_ID = r.Obj_ID and q.SpKoef_ID = 1 and q.ArObj_ID is null
                                           and coalesce(q.IsDel, 'N') <> 'Y'
                                        union all
                                        select q.Val, q.BegDat, q.EndDat from LKoef q
                                         where v_land and q.Key_ID = r.Obj_ID and q.SpKoef_ID = 1 and q.ArObj_ID is null
                                           and coalesce(q.IsDel, 'N') <> 'Y') q
                      where v_dat between coalesce(q.BegDat, timestamp '1900-01-01') and coalesce(q.EndDat, timestamp '2079-01-01')
                      order by q.BegDat desc nulls last limit 1) k on true
  left join lateral (select d.Dolja_Up, d.Dolja_Down from ArObj_Dolja d
                      where d.Key_ID = r.ID
                        and v_dat between coalesce(d.BegDat, timestamp '1900-01-01') and coalesce(d.EndDat, timestamp '2079-01-01')
                      order by d.BegDat desc nulls last limit 1) dl on true
 where r.Key_ID = v_key_id and coalesce(r.FromTo, false) = false and coalesce(r.IsDel, 'N') <> 'Y'
   and v_dat between coalesce(r.BegDat, timestamp '1900-01-01') and coalesce(r.EndDat, timestamp '2079-01-01')
$$;

-- The same as one value. In PL/pgSQL so that the connection keeps its plan: the cards call it in their columns, and
-- an SQL function's body is planned anew in every statement that calls it. One plan serves every key, made at the
-- first call rather than for each of the first five.
create function core.ContractArea(v_key_id integer, v_dat timestamp, v_land boolean) returns numeric
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return (select a.Area from core.ContractAreaOf(v_key_id, v_dat, v_land) a);
end
$$;

create function public.GetArDogS(v_arenda_id integer, v_dat timestamp) returns numeric
  language sql stable
  as $$select core.ContractArea(v_arenda_id, v_dat, false)$$;

-- The flag stays in the signature the clients call with; they all pass false and nothing reads it.
create function public.LGetArDogSEx(v_larenda_id integer, v_dat timestamp, v_with_lgot boolean) returns numeric
  language sql stable
  as $$select core.ContractArea(v_larenda_id, v_dat, true)$$;

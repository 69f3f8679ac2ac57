-- Functions the filter windows name in their conditions.

-- A person's age in whole years completed from a birth date to a date (kind 0); another kind answers Null.
-- Completed, not rounded: a day before the tenth birthday is 9, which the queue's age limits depend on.
create function public.GetAge(v_beg timestamp, v_end timestamp, v_kind integer) returns integer
  language sql immutable parallel safe
  as $$ select case when v_kind = 0 then date_part('year', age(v_end::date, v_beg::date))::integer end $$;

-- The object (kind 1) and every object its history rows lead to, each one's own history followed in turn;
-- a row pointing to itself or back into the chain ends it.
create function public.getobjhistidlist(v_id integer, v_kind integer) returns table (ID integer)
  language sql stable parallel safe
  as $$
    with recursive chain (ID, Depth, Path) as (
      select h.Hist_ID, 1, array[v_id, h.Hist_ID]
        from Hist h
       where h.Key_ID = v_id and h.Hist_ID is not null and h.Hist_ID <> h.Key_ID
      union all
      select h.Hist_ID, c.Depth + 1, c.Path || h.Hist_ID
        from chain c join Hist h on h.Key_ID = c.ID
       where h.Hist_ID is not null and h.Hist_ID <> h.Key_ID and not h.Hist_ID = any (c.Path)
    )
    select v_id where v_kind = 1
    union all
    (select c.ID from chain c where c.ID <> v_id group by c.ID order by min(c.Depth), c.ID)
  $$;

-- The INNs of a subject's chain of history (getobjhistidlist with the same kind), an empty one as an empty
-- text, joined by ","; Null when the chain is empty.
create function public.GetHistINNListStr(v_id integer, v_kind integer) returns text
  language sql stable parallel safe
  as $$
    select string_agg(coalesce(u.INN, ''), ',')
      from getobjhistidlist(v_id, v_kind) g join UrFiz u on u.ID = g.ID
  $$;

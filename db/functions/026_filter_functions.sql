-- Functions the filter windows name in their conditions.

-- A person's age in whole years from a birth date to a date (kind 0); another kind answers Null.
create function public.GetAge(v_beg timestamp, v_end timestamp, v_kind integer) returns integer
  language sql immutable parallel safe
  as $$ select case when v_kind = 0 then round((v_end::date - v_beg::date) / 365.25)::integer end $$;

-- The INNs a subject had: its own and those of the subjects its history rows point to, joined by ","
-- (kind 1; another kind gives the subject's own INN only).
create function public.GetHistINNListStr(v_id integer, v_kind integer) returns text
  language sql stable parallel safe
  as $$
    select coalesce(string_agg(distinct x.INN, ','), '')
      from (select u.INN from UrFiz u where u.ID = v_id
            union all
            select hu.INN from Hist h join UrFiz hu on hu.ID = h.Hist_ID
             where v_kind = 1 and h.Key_ID = v_id and coalesce(h.IsDel, 'N') <> 'Y') x
     where coalesce(x.INN, '') <> ''
  $$;

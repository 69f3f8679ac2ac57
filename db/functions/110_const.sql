-- System constants: the value for a base, falling back to the value for every base, then to the
-- caller's default. WorkName matches without regard to case.
-- The table is small, so the planner would read it whole, and lower() under the database's collation on each
-- of its rows costs ten times the look-up in its index; every routine reads constants, many of them per row.
create function public.GetConstForBase(v_workname text, v_defval text, v_base integer) returns text
  language plpgsql stable
  set enable_seqscan = off
as $$
declare
  r record;
begin
  select c.Val into r
    from public.Const c
   where lower(c.WorkName) = lower(v_workname)
     and (c.SpBase_ID is null or c.SpBase_ID = 0 or c.SpBase_ID = v_base)
   order by abs(c.SpBase_ID) desc nulls last
   limit 1;
  if not found then
    return v_defval;
  end if;
  return r.Val;
end
$$;

-- The value for every base.
create function public.GetConst(v_workname text, v_defval text) returns text
  language sql stable
  as 'select public.GetConstForBase(v_workname, v_defval, 0)';

-- The claims mark of an object group (the objects sharing a main object): 2 an open claim marked very
-- important, 1 an open claim, 3 only finished claims, 0 none. A claim is open while it has no end date
-- and its state is not a final one.
create function core.GetIskColor(v_mainid integer)
  returns integer
  language sql stable
as $$
  with c as (
    select i.VeryImp, i.EndDat is null and coalesce(s.IsFinal, 'N') <> 'Y' as IsOpen
      from Isk i
      join Appart a on a.ID = i.Obj_ID
      left join SpIskState s on s.ID = i.SpIskState_ID
     where coalesce(a.Main_ID, a.ID) = v_mainid
  )
  select case
           when exists (select 1 from c where IsOpen and coalesce(VeryImp, 0) = 1) then 2
           when exists (select 1 from c where IsOpen) then 1
           when exists (select 1 from c) then 3
           else 0
         end
$$;

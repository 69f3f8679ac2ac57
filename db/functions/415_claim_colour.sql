-- The claims mark of a card's main key. An object group (the objects sharing a main object): 2 an open
-- claim marked very important, 1 an open claim, 3 only finished claims, 0 none; a claim is open while it
-- has no end date and its state is not a final one. A contract with its agreements (the keys of all cards
-- come from distinct ranges, so a key names one of them): 1 any claim of the contract, 2 a claim in
-- state 2, 3 such a claim whose latest stage is the claim stage ("10_isk").
-- In PL/pgSQL the connection keeps the body's plan: as SQL it was planned anew at every card's opening
-- (0.8-1.2 ms of a 0.1 ms read).
create function core.GetIskColor(v_mainid integer)
  returns integer
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return (
  with c as (
    select i.VeryImp, i.EndDat is null and coalesce(s.IsFinal, 'N') <> 'Y' as IsOpen
      from Isk i
      left join SpIskState s on s.ID = i.SpIskState_ID
     -- the group's objects by their indexes (a test on coalesce(Main_ID, ID) reads every object)
     where i.Obj_ID in (select a.ID from Appart a where a.Main_ID = v_mainid
                        union all
                        select a.ID from Appart a where a.ID = v_mainid and a.Main_ID is null)
  ), d as (
    select i.SpIskState_ID,
           (select se.WorkName
              from IskEtap e
              join SpIskEtap se on se.ID = e.SpIskEtap_ID
             where e.Isk_ID = i.ID
             order by e.BegDat desc nulls last, e.ID desc
             limit 1) as LastStage
      from Isk i
     where i.Arenda_ID in (select ID from Arenda where Main_ID = v_mainid
                           union all
                           select ID from LArenda where Main_ID = v_mainid)
  )
  select case
           when exists (select 1 from c where IsOpen and coalesce(VeryImp, 0) = 1) then 2
           when exists (select 1 from c where IsOpen) then 1
           when exists (select 1 from c) then 3
           when exists (select 1 from d where SpIskState_ID = 2 and LastStage = '10_isk') then 3
           when exists (select 1 from d where SpIskState_ID = 2) then 2
           when exists (select 1 from d) then 1
           else 0
         end);
end
$$;

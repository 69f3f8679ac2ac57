-- The claims mark of a card's main key. An object group (the objects sharing a main object): 2 an open
-- claim marked very important, 1 an open claim, 3 only finished claims, 0 none; a claim is open while it
-- has no end date and its state is not a final one. A contract with its agreements (the keys of all cards
-- come from distinct ranges, so a key names one of them): 1 any claim of the contract, 2 a claim in
-- state 2, 3 such a claim whose latest stage is the claim stage ("10_isk").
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
         end
$$;

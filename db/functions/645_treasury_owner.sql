-- The treasury's owner of an object: whether its balance holder (subject type 1) valid today is the
-- municipal owner, the subject the setting Kazna_ID names. Two such rows valid today answer yes, not an
-- error; the setting's default -1 names no owner, so nothing is in the treasury by it.
create function core.HasCurrentMunicipalOwner(v_key_id integer, v_kazna_id integer) returns integer
  language sql stable
as $$
  select case when v_kazna_id is null or v_kazna_id = -1 then 0
              when exists (select 1 from Owners o
                            where o.Key_ID = v_key_id and o.SpOwnerType_ID = 1 and o.SpOwner_ID = v_kazna_id
                              and coalesce(o.IsDel, 'N') <> 'Y'
                              and (o.BegDat is null or o.BegDat::date <= now()::date)
                              and (o.EndDat is null or o.EndDat::date >= now()::date)) then 1
              else 0 end
$$;

-- A matching of an accrual identifier with a received payment made by hand puts the identifier's export
-- records into state 19, in which the exchange sends the matching; those of the exchange's own
-- matchings, and of a withdrawn hand-made one, go back to state 7. Only while the identifiers' switch
-- of the newest Triggers row is on.

create function core.UINSwitchOn() returns boolean
  language sql stable
as $$
  select coalesce((select t.UNachPlat_UIN from Triggers t order by t.ID desc limit 1), 0) <> 0
$$;

create function core.trig_uin_uip_ins() returns trigger
  language plpgsql
as $$
begin
  if not core.UINSwitchOn() then
    return null;
  end if;
  update UIN_log l set UINSpState_ID = 19
    from uu_new n join UIN u on u.ID = n.UIN_ID
   where l.UIN_GUID = u.GUID and coalesce(n.FromTrigger, 'N') <> 'Y' and l.UINSpState_ID <> 19;
  return null;
end
$$;

create function core.trig_uin_uip_upd() returns trigger
  language plpgsql
as $$
begin
  if not core.UINSwitchOn() then
    return null;
  end if;
  update UIN_log l set UINSpState_ID = 7
    from uu_new n join UIN u on u.ID = n.UIN_ID
   where l.UIN_GUID = u.GUID and n.FromTrigger = 'Y' and l.UINSpState_ID = 19;
  update UIN_log l set UINSpState_ID = 19
    from uu_new n join UIN u on u.ID = n.UIN_ID
   where l.UIN_GUID = u.GUID and coalesce(n.FromTrigger, 'N') <> 'Y' and l.UINSpState_ID <> 19;
  return null;
end
$$;

create function core.trig_uin_uip_del() returns trigger
  language plpgsql
as $$
begin
  if not core.UINSwitchOn() then
    return null;
  end if;
  update UIN_log l set UINSpState_ID = 7
    from uu_old o join UIN u on u.ID = o.UIN_ID
   where l.UIN_GUID = u.GUID and coalesce(o.FromTrigger, 'N') <> 'Y' and l.UINSpState_ID = 19;
  return null;
end
$$;

create trigger trig_uin_uip_ins after insert on UIN_UIP referencing new table as uu_new
  for each statement execute function core.trig_uin_uip_ins();
create trigger trig_uin_uip_upd after update on UIN_UIP referencing new table as uu_new
  for each statement execute function core.trig_uin_uip_upd();
create trigger trig_uin_uip_del after delete on UIN_UIP referencing old table as uu_old
  for each statement execute function core.trig_uin_uip_del();

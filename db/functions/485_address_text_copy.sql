-- The main-address text kept on the object, land plot and subject rows (FAdressMask), which the
-- lists show without composing it per row: refreshed from Adr while the switch Triggers.FAdressMask
-- is on, and recomputed for every record by EnableFAdressMask (after a bulk load with it off).

-- The mask of a register, else the one the cards use when the register has none.
create function core.AdrMaskOfReestr(v_spreestr_id integer) returns varchar
  language sql stable
as $$
  select coalesce((select nullif(btrim(r.AdrMask), '') from SpReestr r where r.ID = v_spreestr_id),
                  '{[tG] [G], }{[tS] [S], }{д. [D], }{ [O]}')
$$;

-- One record's text; the key names an object, a land plot or a subject (keys are unique across them).
create function core.RefreshFAdressMask(v_key_id integer) returns void
  language plpgsql
as $$
begin
  update Appart t set FAdressMask = public.GetFAdressMask(t.ID, 0, core.AdrMaskOfReestr(t.SpReestr_ID))
   where t.ID = v_key_id;
  update Land t set FAdressMask = public.GetFAdressMask(t.ID, 0, core.AdrMaskOfReestr(t.SpReestr_ID))
   where t.ID = v_key_id;
  update UrFiz t set FAdressMask = public.GetFAdressMask(t.ID, 0, core.AdrMaskOfReestr(t.SpReestr_ID))
   where t.ID = v_key_id;
end
$$;

create function core.Adr_FAdressMask() returns trigger
  language plpgsql
as $$
begin
  -- without a row of the switches the copy is kept, as by default
  if coalesce((select s.FAdressMask from Triggers s order by s.ID limit 1), true) then
    if tg_op <> 'DELETE' then
      perform core.RefreshFAdressMask(new.Key_ID);
    end if;
    if tg_op <> 'INSERT' and (tg_op = 'DELETE' or old.Key_ID <> new.Key_ID) then
      perform core.RefreshFAdressMask(old.Key_ID);
    end if;
  end if;
  return null;
end
$$;

create trigger Adr_FAdressMask after insert or update or delete on Adr
  for each row execute function core.Adr_FAdressMask();

-- Turns the copy on and recomputes it for every record.
create function public.EnableFAdressMask() returns void
  language plpgsql
as $$
begin
  update Triggers set FAdressMask = true;
  update Appart t set FAdressMask = public.GetFAdressMask(t.ID, 0, core.AdrMaskOfReestr(t.SpReestr_ID));
  update Land t set FAdressMask = public.GetFAdressMask(t.ID, 0, core.AdrMaskOfReestr(t.SpReestr_ID));
  update UrFiz t set FAdressMask = public.GetFAdressMask(t.ID, 0, core.AdrMaskOfReestr(t.SpReestr_ID));
end
$$;

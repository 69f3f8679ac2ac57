-- Distributions and clarification notices name their payment document. Deleting an import's thousands
-- of documents asked each row alone whether anything still named it (a query a row for each table);
-- both references are checked once a statement instead, under the same constraint names and texts, and
-- the documents named are locked as a foreign key locks them.
alter table UNachPlat drop constraint unachplat_uppjournal_id_fkey;
alter table UppJournalUv drop constraint uppjournaluv_key_id_fkey;

create function core.PpJournalCheckPresent(v_table text, v_column text, v_ids integer[]) returns void
  language plpgsql
as $$
declare
  v_id integer;
begin
  perform 1 from UppJournal j where j.ID in (select x from unnest(v_ids) x) for key share of j;
  select x into v_id from unnest(v_ids) x where not exists (select 1 from UppJournal j where j.ID = x) limit 1;
  if found then
    raise foreign_key_violation using
      message = format('insert or update on table "%s" violates foreign key constraint "%s_%s_fkey"', v_table, v_table, v_column),
      detail = format('Key (%s)=(%s) is not present in table "uppjournal".', v_column, v_id);
  end if;
end
$$;

create function core.trig_unachplat_refs_ins() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckPresent('unachplat', 'uppjournal_id',
                                     array(select distinct n.UPPJournal_ID from un_new n where n.UPPJournal_ID is not null));
  return null;
end
$$;

create function core.trig_uppjournaluv_refs_ins() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckPresent('uppjournaluv', 'key_id',
                                     array(select distinct n.Key_ID from uv_new n where n.Key_ID is not null));
  return null;
end
$$;

create function core.trig_journal_named_upd() returns trigger
  language plpgsql
as $$
begin
  if TG_TABLE_NAME = 'unachplat' then
    perform core.PpJournalCheckPresent('unachplat', 'uppjournal_id', array[new.UPPJournal_ID]);
  else
    perform core.PpJournalCheckPresent('uppjournaluv', 'key_id', array[new.Key_ID]);
  end if;
  return null;
end
$$;

-- A document a distribution or a notice still names is neither deleted nor given another id.
create function core.PpJournalCheckNamedBy(v_ids integer[]) returns void
  language plpgsql
as $$
declare
  v_id integer;
  v_table text;
begin
  select x, 'unachplat' into v_id, v_table from unnest(v_ids) x
   where exists (select 1 from UNachPlat u where u.UPPJournal_ID = x) limit 1;
  if not found then
    select x, 'uppjournaluv' into v_id, v_table from unnest(v_ids) x
     where exists (select 1 from UppJournalUv v where v.Key_ID = x) limit 1;
  end if;
  if v_id is not null then
    raise foreign_key_violation using
      message = format('update or delete on table "uppjournal" violates foreign key constraint "%s" on table "%s"',
                       case when v_table = 'unachplat' then 'unachplat_uppjournal_id_fkey' else 'uppjournaluv_key_id_fkey' end,
                       v_table),
      detail = format('Key (id)=(%s) is still referenced from table "%s".', v_id, v_table);
  end if;
end
$$;

create function core.trig_uppjournal_named_del() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckNamedBy(array(select o.ID from pp_old o));
  return null;
end
$$;

create function core.trig_uppjournal_named_id() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckNamedBy(array[old.ID]);
  return null;
end
$$;

create trigger trig_unachplat_a_refs_ins after insert on UNachPlat referencing new table as un_new
  for each statement execute function core.trig_unachplat_refs_ins();
create trigger trig_unachplat_refs_upd after update of UPPJournal_ID on UNachPlat
  for each row when (new.UPPJournal_ID is distinct from old.UPPJournal_ID and new.UPPJournal_ID is not null)
  execute function core.trig_journal_named_upd();
create trigger trig_uppjournaluv_refs_ins after insert on UppJournalUv referencing new table as uv_new
  for each statement execute function core.trig_uppjournaluv_refs_ins();
create trigger trig_uppjournaluv_refs_upd after update of Key_ID on UppJournalUv
  for each row when (new.Key_ID is distinct from old.Key_ID and new.Key_ID is not null)
  execute function core.trig_journal_named_upd();
-- before the statement's clean-up, as the row checks came; a document's distributions went with its row
create trigger trig_uppjournal_a_named_del after delete on UppJournal referencing old table as pp_old
  for each statement execute function core.trig_uppjournal_named_del();
create trigger trig_uppjournal_a_named_id after update of ID on UppJournal
  for each row when (new.ID is distinct from old.ID) execute function core.trig_uppjournal_named_id();

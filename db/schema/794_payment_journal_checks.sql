-- The payment journal takes a file's thousands of documents in one statement. Each index and each
-- row-by-row reference check costs every one of them, so only what a reading query uses is kept:
--  - the payer's INN is looked up with a leading wildcard and the budget code only beside the number
--    and date, which no plain index serves: both go;
--  - contracts, corrections and treasury GUIDs are looked up by value only, and most documents of a
--    file have none: their indexes skip the empty rows.
drop index uppjournal_inn;
drop index uppjournal_kbk;
drop index uppjournal_arenda_id;
create index uppjournal_arenda_id on UppJournal (Arenda_ID) where Arenda_ID is not null;
drop index uppjournal_predppjournal_id;
create index uppjournal_predppjournal_id on UppJournal (PredPPJournal_ID) where PredPPJournal_ID is not null;
drop index uppjournal_ufkguid;
create index uppjournal_ufkguid on UppJournal (UFKGUID) where UFKGUID is not null;

-- The document's operation and the document it corrects are checked once a statement over all its
-- rows instead of one query a row; the rows named are locked as a foreign key locks them, so a
-- concurrent delete waits for the writer and then finds the reference.
alter table UppJournal drop constraint uppjournal_uplatoper_id_fkey;
alter table UppJournal drop constraint uppjournal_predppjournal_id_fkey;

create function core.PpJournalCheckReferences(v_rows UppJournal[]) returns void
  language plpgsql
as $$
declare
  v_id integer;
begin
  perform 1 from UPlatOper o where o.ID in (select r.UPlatOper_ID from unnest(v_rows) r) for key share of o;
  select r.UPlatOper_ID into v_id from unnest(v_rows) r
   where r.UPlatOper_ID is not null and not exists (select 1 from UPlatOper o where o.ID = r.UPlatOper_ID) limit 1;
  if found then
    raise foreign_key_violation using
      message = 'insert or update on table "uppjournal" violates foreign key constraint "uppjournal_uplatoper_id_fkey"',
      detail = format('Key (uplatoper_id)=(%s) is not present in table "uplatoper".', v_id);
  end if;
  perform 1 from UppJournal p
   where p.ID in (select r.PredPPJournal_ID from unnest(v_rows) r where r.PredPPJournal_ID is not null) for key share of p;
  select r.PredPPJournal_ID into v_id from unnest(v_rows) r
   where r.PredPPJournal_ID is not null and not exists (select 1 from UppJournal p where p.ID = r.PredPPJournal_ID) limit 1;
  if found then
    raise foreign_key_violation using
      message = 'insert or update on table "uppjournal" violates foreign key constraint "uppjournal_predppjournal_id_fkey"',
      detail = format('Key (predppjournal_id)=(%s) is not present in table "uppjournal".', v_id);
  end if;
end
$$;

create function core.trig_uppjournal_refs_ins() returns trigger
  language plpgsql
as $$
begin
  if exists (select 1 from pp_new n where n.UPlatOper_ID is not null or n.PredPPJournal_ID is not null) then
    perform core.PpJournalCheckReferences(array(select n::UppJournal from pp_new n
                                                 where n.UPlatOper_ID is not null or n.PredPPJournal_ID is not null));
  end if;
  return null;
end
$$;

create function core.trig_uppjournal_refs_upd() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckReferences(array[new]);
  return null;
end
$$;

-- A document or an operation that documents still name is not deleted, nor its id changed.
create function core.PpJournalCheckStillNamed(v_table text, v_ids integer[]) returns void
  language plpgsql
as $$
declare
  v_id integer;
begin
  if v_table = 'uplatoper' then
    select o.ID into v_id from unnest(v_ids) o(ID) where exists (select 1 from UppJournal j where j.UPlatOper_ID = o.ID) limit 1;
  else
    select o.ID into v_id from unnest(v_ids) o(ID) where exists (select 1 from UppJournal j where j.PredPPJournal_ID = o.ID)
     limit 1;
  end if;
  if found then
    raise foreign_key_violation using
      message = format('update or delete on table "%s" violates foreign key constraint "%s" on table "uppjournal"', v_table,
                       case when v_table = 'uplatoper' then 'uppjournal_uplatoper_id_fkey' else 'uppjournal_predppjournal_id_fkey' end),
      detail = format('Key (id)=(%s) is still referenced from table "uppjournal".', v_id);
  end if;
end
$$;

create function core.trig_uppjournal_refs_del() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckStillNamed(lower(TG_TABLE_NAME), array(select o.ID from pp_old o));
  return null;
end
$$;

create function core.trig_uppjournal_refs_id() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckStillNamed(lower(TG_TABLE_NAME), array[old.ID]);
  return null;
end
$$;

create trigger trig_uppjournal_refs_ins after insert on UppJournal referencing new table as pp_new
  for each statement execute function core.trig_uppjournal_refs_ins();
create trigger trig_uppjournal_refs_upd after update of UPlatOper_ID, PredPPJournal_ID on UppJournal
  for each row when (new.UPlatOper_ID is distinct from old.UPlatOper_ID or new.PredPPJournal_ID is distinct from old.PredPPJournal_ID)
  execute function core.trig_uppjournal_refs_upd();
create trigger trig_uppjournal_refs_del after delete on UppJournal referencing old table as pp_old
  for each statement execute function core.trig_uppjournal_refs_del();
create trigger trig_uppjournal_refs_id after update of ID on UppJournal
  for each row when (new.ID is distinct from old.ID) execute function core.trig_uppjournal_refs_id();
create trigger trig_uplatoper_refs_del after delete on UPlatOper referencing old table as pp_old
  for each statement execute function core.trig_uppjournal_refs_del();
create trigger trig_uplatoper_refs_id after update of ID on UPlatOper
  for each row when (new.ID is distinct from old.ID) execute function core.trig_uppjournal_refs_id();

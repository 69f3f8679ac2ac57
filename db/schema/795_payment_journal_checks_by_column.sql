-- A file's documents are checked for their operation and corrected document by those two columns
-- alone: handing every whole row of the statement to the check copied all their columns four times.
drop function if exists core.PpJournalCheckReferences(UppJournal[]);

create function core.PpJournalCheckReferences(v_opers integer[], v_docs integer[]) returns void
  language plpgsql
as $$
declare
  v_id integer;
begin
  if cardinality(v_opers) > 0 then
    perform 1 from UPlatOper o where o.ID = any (v_opers) for key share of o;
    select r.ID into v_id from unnest(v_opers) r(ID) where not exists (select 1 from UPlatOper o where o.ID = r.ID) limit 1;
    if found then
      raise foreign_key_violation using
        message = 'insert or update on table "uppjournal" violates foreign key constraint "uppjournal_uplatoper_id_fkey"',
        detail = format('Key (uplatoper_id)=(%s) is not present in table "uplatoper".', v_id);
    end if;
  end if;
  if cardinality(v_docs) > 0 then
    perform 1 from UppJournal p where p.ID = any (v_docs) for key share of p;
    select r.ID into v_id from unnest(v_docs) r(ID) where not exists (select 1 from UppJournal p where p.ID = r.ID) limit 1;
    if found then
      raise foreign_key_violation using
        message = 'insert or update on table "uppjournal" violates foreign key constraint "uppjournal_predppjournal_id_fkey"',
        detail = format('Key (predppjournal_id)=(%s) is not present in table "uppjournal".', v_id);
    end if;
  end if;
end
$$;

-- each distinct key once: a file's documents share one operation
create or replace function core.trig_uppjournal_refs_ins() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckReferences(
    array(select distinct n.UPlatOper_ID from pp_new n where n.UPlatOper_ID is not null),
    array(select distinct n.PredPPJournal_ID from pp_new n where n.PredPPJournal_ID is not null));
  return null;
end
$$;

create or replace function core.trig_uppjournal_refs_upd() returns trigger
  language plpgsql
as $$
begin
  perform core.PpJournalCheckReferences(array_remove(array[new.UPlatOper_ID], null), array_remove(array[new.PredPPJournal_ID], null));
  return null;
end
$$;

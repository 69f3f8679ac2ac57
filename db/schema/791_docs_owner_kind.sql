-- The kind of card a document belongs to. Key_ID alone is not enough: the claims, the queue cards and
-- the inspections take their ids from generators of their own, so one number can name a claim, a queue
-- card and an object at once. 0: the accounting objects, subjects and contracts (one id space with their
-- details, as before); 11 claims, 12 queue cards, 13 land and property control inspections (the query
-- kind of their registers).
alter table Docs add column KeyKind smallint not null default 0;
alter table Docs add constraint Docs_KeyKind check (KeyKind in (0, 11, 12, 13));
drop index Docs_Key_ID;
create index Docs_Key_ID on Docs (Key_ID, KeyKind);

-- Rows stored before the column existed: a document of kind 0 takes the kind of the only card its Key_ID
-- names; where an object, subject or contract, or two such cards, have the number it stays as it is.
-- Gives the number of documents moved.
create function core.GiveDocsTheirCardKind() returns integer
  language plpgsql
as $$
declare
  n integer;
begin
  update Docs d
     set KeyKind = k.Kind
    from (select i.ID, 11 as Kind from Isk i
          union all select c.ID, 12 from CitizensManyChildren c
          union all select z.ID, 13 from zkMain z) k
   where k.ID = d.Key_ID
     and d.KeyKind = 0
     and (select count(*) from Isk i where i.ID = d.Key_ID)
         + (select count(*) from CitizensManyChildren c where c.ID = d.Key_ID)
         + (select count(*) from zkMain z where z.ID = d.Key_ID) = 1
     and not exists (select 1 from Appart a where a.ID = d.Key_ID)
     and not exists (select 1 from Land l where l.ID = d.Key_ID)
     and not exists (select 1 from Build b where b.ID = d.Key_ID)
     and not exists (select 1 from Cards c where c.ID = d.Key_ID)
     and not exists (select 1 from UrFiz u where u.ID = d.Key_ID)
     and not exists (select 1 from Arenda r where r.ID = d.Key_ID)
     and not exists (select 1 from LArenda r where r.ID = d.Key_ID);
  get diagnostics n = row_count;
  return n;
end
$$;
select core.GiveDocsTheirCardKind();

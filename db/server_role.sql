-- The login of the application server: the owner of the database and of everything in it, but not
-- a superuser, so that the database's reserved superuser slots stay free for its administrators.
-- psql -v role=NAME -v pw=PASSWORD -d DATABASE -f db/server_role.sql (run as a superuser; again at
-- will: it sets the password and takes over what was created since).
select set_config('ormel.server_role', :'role', false) as server_role \gset
do $$
declare
  r text := current_setting('ormel.server_role');
  o record;
begin
  if not exists (select 1 from pg_roles where rolname = r) then
    execute format('create role %I login nosuperuser nocreatedb nocreaterole noreplication', r);
  end if;
  execute format('alter role %I nosuperuser nocreatedb nocreaterole noreplication login', r);
  -- it frees the number reservations of ended database sessions, so it sees every session's start
  execute format('grant pg_read_all_stats to %I', r);
  -- it runs a client's SQL text as the reader (SET LOCAL ROLE)
  execute format('grant ormel_reader to %I', r);
  -- the client role takes the setter from everybody: the server's own functions keep using it
  execute format('grant execute on function pg_catalog.set_config(text, text, boolean) to %I', r);
  execute format('alter database %I owner to %I', current_database(), r);
  for o in select n.nspname from pg_namespace n
           where n.nspname not like 'pg\_%' and n.nspname <> 'information_schema' loop
    execute format('alter schema %I owner to %I', o.nspname, r);
  end loop;
  -- Tables, views and sequences of their own; a sequence that belongs to a column follows its table.
  for o in select n.nspname, c.relname, c.relkind from pg_class c join pg_namespace n on n.oid = c.relnamespace
           where n.nspname not like 'pg\_%' and n.nspname <> 'information_schema'
             and c.relkind in ('r', 'p', 'v', 'm', 'S', 'f')
             and not (c.relkind = 'S' and exists (select 1 from pg_depend d
                      where d.objid = c.oid and d.classid = 'pg_class'::regclass and d.deptype in ('a', 'i'))) loop
    execute format('alter %s %I.%I owner to %I',
      case o.relkind when 'v' then 'view' when 'm' then 'materialized view' when 'S' then 'sequence'
                     when 'f' then 'foreign table' else 'table' end, o.nspname, o.relname, r);
  end loop;
  for o in select p.oid::regprocedure as f, p.prokind from pg_proc p join pg_namespace n on n.oid = p.pronamespace
           where n.nspname not like 'pg\_%' and n.nspname <> 'information_schema'
             and not exists (select 1 from pg_depend d where d.objid = p.oid and d.deptype = 'e') loop
    execute format('alter %s %s owner to %I', case o.prokind when 'p' then 'procedure' when 'a' then 'aggregate'
                   else 'function' end, o.f, r);
  end loop;
  -- Domains, enums and composite types of their own (a table's row type follows its table).
  for o in select n.nspname, t.typname from pg_type t join pg_namespace n on n.oid = t.typnamespace
           where n.nspname not like 'pg\_%' and n.nspname <> 'information_schema'
             and (t.typtype in ('d', 'e', 'r')
                  or (t.typtype = 'c' and exists (select 1 from pg_class c where c.oid = t.typrelid and c.relkind = 'c'))) loop
    execute format('alter type %I.%I owner to %I', o.nspname, o.typname, r);
  end loop;
end
$$;
alter role :"role" password :'pw';

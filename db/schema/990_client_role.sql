-- The reader: what a clerk may see and nothing secret. The clients' own database connections (the
-- query library, background totals) log in as ormel_client, which reads as the reader and writes only
-- the attached files and pictures; the server runs a client's SQL text as the reader. The application
-- server's login stays on the server; whoever installs the server gives ormel_client its password
-- (never a script).
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'ormel_reader') then
    create role ormel_reader nologin;
  end if;
  if not exists (select 1 from pg_roles where rolname = 'ormel_client') then
    create role ormel_client login;
  end if;
  execute format('grant connect, temporary on database %I to ormel_client', current_database());
end
$$;
grant ormel_reader to ormel_client;

grant usage on schema public, cfg, design, core, gen, fias to ormel_reader;
grant select on all tables in schema public, cfg, design, core, fias to ormel_reader;
-- tables added by a later script are readable too
alter default privileges in schema public, cfg, design, core, fias grant select on tables to ormel_reader;
-- The secrets: the password columns, the server's log-in settings, the connection protocol and the
-- keys that log in to outside services without a password.
revoke select on AdmUsers, Users, cfg.Settings, AdmUserLogs, ioUserLogin from ormel_reader;
do $$
declare
  t text;
begin
  foreach t in array array['admusers', 'users'] loop
    execute format('grant select (%s) on %I to ormel_reader', (
      select string_agg(quote_ident(column_name), ', ' order by ordinal_position)
        from information_schema.columns
       where table_schema = 'public' and table_name = t and column_name <> 'password'), t);
  end loop;
end
$$;

grant insert, update, delete on Files, Pict to ormel_client;
-- new file and picture rows take their ids from the generators, which are made after this script
grant usage, select on all sequences in schema gen to ormel_client;
alter default privileges in schema gen grant usage, select on sequences to ormel_client;
-- a statement of the clients' own connections ends in bounded time; the role is the cluster's, so a
-- database loaded beside another finds it set and leaves the shared row alone
do $$
begin
  if not exists (select 1 from pg_db_role_setting s join pg_roles r on r.oid = s.setrole
                  where r.rolname = 'ormel_client' and s.setdatabase = 0
                    and 'statement_timeout=300s' = any(s.setconfig)) then
    alter role ormel_client set statement_timeout = '300s';
  end if;
end
$$;

-- Nothing a reader runs may change its role or the session's settings (SET LOCAL ROLE holds only
-- while the text cannot set "role" back): the setter is the server's and the administrators'.
revoke execute on function pg_catalog.set_config(text, text, boolean) from public;
-- A read of a list in packets is kept in a cursor by a commit: nothing the reader runs may send a
-- notification with it either.
revoke execute on function pg_catalog.pg_notify(text, text) from public;

-- The reader: what a clerk may see and nothing secret. The server runs a client's SQL text as the
-- reader; the clients have no database login of their own (they read through the server, file bodies
-- and pictures through its file members), and the application server's login stays on the server.
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'ormel_reader') then
    create role ormel_reader nologin;
  end if;
end
$$;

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

-- The bodies of files and pictures are read through the server's file members, under the user's rights.
revoke select on Files, Pict from ormel_reader;
do $$
declare
  t record;
begin
  for t in select * from (values ('files', 'body'), ('pict', 'pict')) v(tab, body) loop
    execute format('grant select (%s) on %I to ormel_reader', (
      select string_agg(quote_ident(column_name), ', ' order by ordinal_position)
        from information_schema.columns
       where table_schema = 'public' and table_name = t.tab and column_name <> t.body), t.tab);
  end loop;
end
$$;

-- The clients' own login of earlier versions, whose password the server handed out: it logs in no more
-- and writes nothing here. The role is the cluster's and may still be named by another database's grants,
-- so it is kept, without a login.
do $$
begin
  if exists (select 1 from pg_roles where rolname = 'ormel_client') then
    alter role ormel_client nologin password null;
    execute format('revoke connect, temporary on database %I from ormel_client', current_database());
    revoke insert, update, delete on Files, Pict from ormel_client;
    revoke usage, select on all sequences in schema gen from ormel_client;
    alter default privileges in schema gen revoke usage, select on sequences from ormel_client;
  end if;
end
$$;

-- Nothing a reader runs may change its role or the session's settings (SET LOCAL ROLE holds only
-- while the text cannot set "role" back): the setter is the server's and the administrators'.
revoke execute on function pg_catalog.set_config(text, text, boolean) from public;
-- A read of a list in packets is kept in a cursor by a commit: nothing the reader runs may send a
-- notification with it either.
revoke execute on function pg_catalog.pg_notify(text, text) from public;

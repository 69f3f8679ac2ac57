-- The role of the clients' own database connections (the query library, background totals): it reads
-- the register and writes only the attached files and pictures. The application server's login stays on
-- the server; whoever installs the server gives this role its password (never a script).
do $$
begin
  if not exists (select 1 from pg_roles where rolname = 'ormel_client') then
    create role ormel_client login;
  end if;
  execute format('grant connect, temporary on database %I to ormel_client', current_database());
end
$$;

grant usage on schema public, cfg, design, core, gen, fias to ormel_client;
grant select on all tables in schema public, cfg, design, core, fias to ormel_client;
grant insert, update, delete on Files, Pict to ormel_client;
-- new file and picture rows take their ids from the generators, which are made after this script
grant usage, select on all sequences in schema gen to ormel_client;
alter default privileges in schema gen grant usage, select on sequences to ormel_client;
-- tables added by a later script are readable too
alter default privileges in schema public, cfg, design, core, fias grant select on tables to ormel_client;

-- Every table with an integer ID gets its generator, so a table added to the schema needs no
-- generator of its own written by hand. Run once more after a later schema change.
create function gen.CreateMissingGenerators() returns integer
  language plpgsql volatile
as $$
declare
  t record;
  made integer := 0;
begin
  for t in
    select distinct gen.GenName(c.table_name) as seqname
      from information_schema.columns c
      join information_schema.tables tb on tb.table_schema = c.table_schema and tb.table_name = c.table_name
     where c.table_schema in ('public', 'cfg', 'design', 'core', 'fias')
       and tb.table_type = 'BASE TABLE'
       and c.column_name = 'id'
       and c.data_type in ('integer', 'smallint', 'bigint')
  loop
    if to_regclass(format('gen.%I', t.seqname)) is null then
      execute format('create sequence gen.%I as integer minvalue 1 no cycle', t.seqname);
      made := made + 1;
    end if;
  end loop;
  return made;
end
$$;

select gen.CreateMissingGenerators();

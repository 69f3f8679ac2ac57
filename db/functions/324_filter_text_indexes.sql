-- Trigram indexes over the subjects' name columns as the filter windows compare them
-- (IsNull(column,'') ilike '%...%', whatever the case): the large subjects' list is searched by these
-- without reading every row. Without the trigram extension the search still works, by scanning.
do $$
begin
  begin
    create extension if not exists pg_trgm with schema public;
  exception when others then
    raise notice 'pg_trgm is not available: the text criteria scan the list';
    return;
  end;
  create index if not exists urfiz_filter_surname on UrFiz using gin ((IsNull(SurName, '')) public.gin_trgm_ops);
  create index if not exists urfiz_filter_name on UrFiz using gin ((IsNull(Name, '')) public.gin_trgm_ops);
  create index if not exists urfiz_filter_fullname on UrFiz using gin ((IsNull(FullName, '')) public.gin_trgm_ops);
  create index if not exists urfiz_filter_names on UrFiz
    using gin ((IsNull(IsNull(Name, '') + '#' + IsNull(FullName, ''), '')) public.gin_trgm_ops);
end
$$;

-- The register types a reference-book row applies to, as the lists and filters read them: each type
-- preceded by "|" and the whole closed by "|" ("|3|17|"), the empty text when the row applies to all.
-- In PL/pgSQL so that the connection keeps its plan: the lists and cards call it in their columns, and an
-- SQL function's body is planned anew in every statement that calls it. One plan serves every key, made
-- at the first call rather than for each of the first five.
create function public.GetSpTypeIDList(v_sptablename varchar, v_sp_id integer)
returns varchar(2048)
  language plpgsql stable
  set plan_cache_mode = force_generic_plan
as $$
begin
  return (
    select cast(coalesce('|' || string_agg(cast(l.AdmSpType_ID as varchar), '|' order by l.AdmSpType_ID) || '|', '')
                as varchar(2048))
      from sysSpTypeIDList l
     where lower(l.SpTableName) = lower(v_sptablename) and l.Sp_ID = v_sp_id);
end
$$;
